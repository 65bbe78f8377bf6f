#pragma once
// The one object through which the game plays sound effects and background
// music. It registers every effect file with the engine's sound service in
// fixed groups, keeps one engine handle per sound under a fixed member,
// reads the music table bgm.xml and offers play, move, stop and volume
// operations. Main thread only.
#include <cstdint>
#include <map>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"
#include "common/Singleton.h"

class CSoundManager;
extern CSoundManager* g_pSoundManager;

struct SBgmInfo {
  int handle = -1;
  BrelString name;
  BrelString file;
};

class CSoundManager : public CSingleton<CSoundManager> {
 public:
  static constexpr const char* kBgmTable = "./Resource/xml/bgm.xml";
  static constexpr int kWorldGroupCapacity = 256;

  // `fromRes` selects sound files from packed resources (start-up: false).
  explicit CSoundManager(int fromRes);
  ~CSoundManager() override;
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  bool Init();
  bool IsInitialised() const { return m_bInitialised; }
  bool LoadBgmList(const char* path = kBgmTable);

  // Per-match groups.
  void CreateMaterialSeGroup(int capacity);
  int RegisterMaterialSe(const char* path);
  void CreateWorldSeGroup3D();
  int RegisterSe(const char* path);
  void CreateWorldSeGroup();
  int RegisterWorldSe(const char* path);
  // Frees the engine group; returns -1 for the caller to store.
  int FreeSeGroup(int group);
  // Frees the three per-match groups (material, world 3D, world) that
  // exist and clears their handles.
  void FreeMatchSeGroups();

  // A sound of the system group by its file path (the folder and the
  // ".wav" ending included), played at the origin; false, and nothing
  // plays, for a path that is not one of the group's sounds.
  bool PlaySystemSe(const char* path);
  // The system group's handle of that path, -1 when it has none.
  int SystemSeHandle(const char* path) const;

  // Effects.
  void PlaySe3D(int group, int handle, float x, float y, float z, bool loop);
  void PlaySe3DEx(int group, int handle, float x, float y, float z, bool loop);
  void PlaySe3D(int group, int handle, const BrelVec3& p, bool loop) { PlaySe3D(group, handle, p.x, p.y, p.z, loop); }
  void PlaySe3DEx(int group, int handle, const BrelVec3& p, bool loop) {
    PlaySe3DEx(group, handle, p.x, p.y, p.z, loop);
  }
  void MoveSe3D(int group, int handle, float x, float y, float z);
  void StopSe(int group, int handle);
  void ToggleSe3D();

  // Music.
  void PlayBgmByName(const BrelString& name);
  void PlayCurrentBgm(bool loop);
  void PlayBgm(int handle, bool loop);
  void StopBgm(int handle);
  void ToggleSound(bool force);
  // The music hot key's name for ToggleSound.
  void EnableBgm(bool force) { ToggleSound(force); }

  // Volumes by level 0..9 (the option file's and the option screen's).
  void SetSeVolume(int level);
  void SetBgmVolume(int level);
  static int VolumeOfLevel(int level);

  const std::map<BrelString, SBgmInfo>& BgmTable() const { return m_mapBgm; }

  // Music streams registered at start.
  int m_nGlobeBgm = -1;
  int m_nRollingBgm = -1;
  uint8_t m_bBgmSetup = 0;
  int m_nCurrentBgm = -1;

  int m_nActionGroup = -1;
  int ACB_FallingDown = -1, ACG_FallingDown = -1, ACA_ClickGround = -1, ACA_GetItem = -1, ACA_Exclamation = -1,
      ACA_RunPush = -1, ACB_Push = -1, ACG_Push = -1, ACA_SuddenStop = -1, ACA_FullFury = -1, ACA_StrongKick = -1,
      ACA_WeakKick = -1, ACA_RefGround = -1, ACA_RefWall = -1, ACA_PassCombo = -1, ACA_WallBroken = -1,
      ACA_CameraChange = -1, ACA_CameraFlyview = -1, ACA_CarExplosion = -1, ACA_CarRunning = -1,
      ACA_ShortMessage = -1;

  int m_nSystemGroup = -1;
  int SYS_GameStart = -1, SYS_GameWin = -1, SYS_GameLose = -1, SYS_GameDraw = -1, SYS_Ceremony = -1,
      ACA_TimeStop = -1, SYS_Half = -1, ACA_BulletCam = -1, SYS_EmptyStar = -1, SYS_FillStar = -1,
      SYS_FullStar = -1, SYS_Count = -1, SYS_Clock_1 = -1, SYS_Clock_2 = -1, SYS_NewMessage = -1,
      SYS_Invitation = -1, SYS_Medal = -1, SYS_MagicOption = -1, SYS_ResultBoard = -1, SYS_Boardcast = -1;

  int m_nKeeperGroup = -1;
  int GKP_Throw = -1, GKP_Kick = -1, GKP_LowCatch = -1, GKP_MidCatch = -1, GKP_HighCatch = -1, GKP_SideCatch = -1,
      GKP_sidepunch = -1, gkp_midpunch = -1, gkp_lowpunch = -1, gkp_highpunch = -1;

  int m_nItemGroup = -1;
  int ACA_UseItem = -1, ACA_UseSA = -1, ITM_BirdEgg = -1, ITM_MamaCall = -1, ITM_BigMama = -1, ITM_Spicy = -1,
      ITM_Banana = -1, ITM_ItemBoxPop = -1, ITM_Dglasses = -1, ITM_Gas = -1, ITM_Itemdog_1 = -1,
      ITM_Itemdog_2 = -1, ITM_Itemdog_3 = -1, m_nItemEmpty = -1, ITM_BlackInk = -1, ITM_IceCream = -1;

  int m_nSpecialGroup = -1;
  int SAB_General = -1, SAG_General = -1, SAB_HeadTravel = -1, SAG_HeadTravel = -1, SAA_Dash = -1,
      SAB_PassSign = -1, SAG_PassSign = -1, UAA_HawkKick = -1,
      m_nMightySe = -1,  // the slot the Might special action plays; never registered
      SAB_Dance = -1, SAG_Dance = -1, saa_alldance = -1, sab_overhead = -1, sag_overhead = -1,
      m_nSpecialEmpty = -1, SAG_Mighty = -1, SAB_EarthQuake = -1, SAG_EarthQuake = -1, SAB_Dodge = -1,
      SAG_Dodge = -1, SAB_WallDefense = -1, SAG_WallDefense = -1, SAB_Lion = -1, SAG_Lion = -1,
      UAA_TornadoKick = -1;

  int m_nSpectatorGroup = -1;
  int SPT_BoyCatch = -1, SPT_ManCatch = -1, SPT_GrandfaCatch = -1, SPT_GirlCatch = -1, SPT_WomanCatch = -1,
      SPT_GrandmaCatch = -1, SPT_BoyThrow = -1, SPT_ManThrow = -1, SPT_GrandfaThrow = -1, SPT_GirlThrow = -1,
      SPT_WomanThrow = -1, SPT_GrandmaThrow = -1, SPT_BoyHit = -1, SPT_ManHit = -1, SPT_GrandfaHit = -1,
      SPT_GirlHit = -1, SPT_WomanHit = -1, SPT_GrandmaHit = -1, SPT_DogPlaying = -1, SPT_Crowd = -1;

  int m_nMiscGroup = -1;
  int ITM_Balloon = -1, SYS_Mcompleted_A = -1, SYS_Mcompleted_B = -1, SYS_Mcompleted_C = -1, SYS_Mfailed_A = -1,
      SYS_Mfailed_B = -1, SYS_Mfailed_C = -1;

  int m_nMaterialGroup = -1;
  int m_nWorld3DGroup = -1;
  int m_nWorldGroup = -1;

  uint8_t m_bSeOn = 1;
  int m_nBgmVolume = 255;
  int m_nSeVolume = 255;

  // One sound slot: its file's base name under Resource\sound\ (null for
  // an empty slot, never registered) and the member that keeps its handle.
  struct SSlot {
    const char* file;
    int CSoundManager::*member;
  };

 private:
  // Creates a group, sets 3D off when asked, sets its capacity and
  // registers the slots in the order given.
  int RegisterGroup(int capacity, bool threeDOff, const SSlot* slots, int count);
  void RegisterActionSe();
  void RegisterSpecialActionSe();
  void RegisterSystemSe();
  void RegisterSpectatorSe();
  void RegisterKeeperSe();
  void RegisterItemSe();
  void RegisterMiscSe();
  void PlaySe(int group, int handle, float x, float y, float z, bool loop, float minDistance, bool rangeFirst);

  std::map<BrelString, SBgmInfo> m_mapBgm;
  bool m_bInitialised = false;
  bool m_b3D = true;
  bool m_bSoundToggle = false;
  bool m_bBgmRunning = true;
};
