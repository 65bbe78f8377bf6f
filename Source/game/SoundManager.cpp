/*
 * Compile-time slot tables tie each fixed effect to the member that holds its engine handle. Init
 * reads the music table, then walks the slot tables group by group, so the handles stay -1 until
 * it has run. Playing then takes a group and a handle from those members and passes through
 * PlaySe, which drops the call when effects are off or the handle is negative. The three per-match
 * groups are created, filled and freed apart from this, between matches. Music has one current
 * stream, which is selected first and started by a separate call; volume and toggle calls act on
 * that stream.
 */
#include "game/SoundManager.h"

#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSound.h"
#include "Engine/app/BrelSoundService.h"
#include "Engine/app/BrelXml.h"

// Null before a manager is constructed and again after its destructor, so code that can run
// outside that span has to test it.
CSoundManager* g_pSoundManager = nullptr;

namespace {

// Relative to the working directory. SystemSeHandle compares whole paths, so a change here also
// changes which strings PlaySystemSe accepts.
constexpr const char* kSoundFolder = "Resource\\sound\\";

std::string SoundPath(const char* base) { return std::string(kSoundFolder) + base + ".wav"; }

using M = CSoundManager;

// Slot tables in registration order (which differs from the member order
// in two places: the dance pair of the special group and the ink/ice cream
// pair of the item group).
using Slot = CSoundManager::SSlot;

// A row binds a file name to a member by pointer, so renaming a sound file means editing only the
// string. The row order is the order of registration with the engine.
const Slot kActionSlots[] = {
    {"ACB_FallingDown", &M::ACB_FallingDown}, {"ACG_FallingDown", &M::ACG_FallingDown},
    {"ACA_ClickGround", &M::ACA_ClickGround}, {"ACA_GetItem", &M::ACA_GetItem},
    {"ACA_Exclamation", &M::ACA_Exclamation}, {"ACA_RunPush", &M::ACA_RunPush},
    {"ACB_Push", &M::ACB_Push},               {"ACG_Push", &M::ACG_Push},
    {"ACA_SuddenStop", &M::ACA_SuddenStop},   {"ACA_FullFury", &M::ACA_FullFury},
    {"ACA_StrongKick", &M::ACA_StrongKick},   {"ACA_WeakKick", &M::ACA_WeakKick},
    {"ACA_RefGround", &M::ACA_RefGround},     {"ACA_RefWall", &M::ACA_RefWall},
    {"ACA_PassCombo", &M::ACA_PassCombo},     {"ACA_WallBroken", &M::ACA_WallBroken},
    {"ACA_CameraChange", &M::ACA_CameraChange}, {"ACA_CameraFlyview", &M::ACA_CameraFlyview},
    {"ACA_CarExplosion", &M::ACA_CarExplosion}, {"ACA_CarRunning", &M::ACA_CarRunning},
    {"ACA_ShortMessage", &M::ACA_ShortMessage},
};
const Slot kSystemSlots[] = {
    {"SYS_GameStart", &M::SYS_GameStart},   {"SYS_GameWin", &M::SYS_GameWin},
    {"SYS_GameLose", &M::SYS_GameLose},     {"SYS_GameDraw", &M::SYS_GameDraw},
    {"SYS_Ceremony", &M::SYS_Ceremony},     {"ACA_TimeStop", &M::ACA_TimeStop},
    {"SYS_Half", &M::SYS_Half},             {"ACA_BulletCam", &M::ACA_BulletCam},
    {"SYS_EmptyStar", &M::SYS_EmptyStar},   {"SYS_FillStar", &M::SYS_FillStar},
    {"SYS_FullStar", &M::SYS_FullStar},     {"SYS_Count", &M::SYS_Count},
    {"SYS_Clock_1", &M::SYS_Clock_1},       {"SYS_Clock_2", &M::SYS_Clock_2},
    {"SYS_NewMessage", &M::SYS_NewMessage}, {"SYS_Invitation", &M::SYS_Invitation},
    {"SYS_Medal", &M::SYS_Medal},           {"SYS_MagicOption", &M::SYS_MagicOption},
    {"SYS_ResultBoard", &M::SYS_ResultBoard}, {"SYS_Boardcast", &M::SYS_Boardcast},
};
const Slot kKeeperSlots[] = {
    {"GKP_Throw", &M::GKP_Throw},         {"GKP_Kick", &M::GKP_Kick},
    {"GKP_LowCatch", &M::GKP_LowCatch},   {"GKP_MidCatch", &M::GKP_MidCatch},
    {"GKP_HighCatch", &M::GKP_HighCatch}, {"GKP_SideCatch", &M::GKP_SideCatch},
    {"GKP_sidepunch", &M::GKP_sidepunch}, {"gkp_midpunch", &M::gkp_midpunch},
    {"gkp_lowpunch", &M::gkp_lowpunch},   {"gkp_highpunch", &M::gkp_highpunch},
};
// The row with a null name takes one of the 16 places counted for the group, but nothing is
// registered for it and its member stays -1.
const Slot kItemSlots[] = {
    {"ACA_UseItem", &M::ACA_UseItem},     {"ACA_UseSA", &M::ACA_UseSA},
    {"ITM_BirdEgg", &M::ITM_BirdEgg},     {"ITM_MamaCall", &M::ITM_MamaCall},
    {"ITM_BigMama", &M::ITM_BigMama},     {"ITM_Spicy", &M::ITM_Spicy},
    {"ITM_Banana", &M::ITM_Banana},       {"ITM_ItemBoxPop", &M::ITM_ItemBoxPop},
    {"ITM_Dglasses", &M::ITM_Dglasses},   {"ITM_Gas", &M::ITM_Gas},
    {"ITM_Itemdog_1", &M::ITM_Itemdog_1}, {"ITM_Itemdog_2", &M::ITM_Itemdog_2},
    {"ITM_Itemdog_3", &M::ITM_Itemdog_3}, {nullptr, &M::m_nItemEmpty},
    {"ITM_IceCream", &M::ITM_IceCream},   {"ITM_BlackInk", &M::ITM_BlackInk},
};
// Two rows have null names here, so 25 rows yield 23 registered sounds. PlaySe ignores the two
// members that stay at -1.
const Slot kSpecialSlots[] = {
    {"SAB_General", &M::SAB_General},         {"SAG_General", &M::SAG_General},
    {"SAB_HeadTravel", &M::SAB_HeadTravel},   {"SAG_HeadTravel", &M::SAG_HeadTravel},
    {"SAA_Dash", &M::SAA_Dash},               {"SAB_PassSign", &M::SAB_PassSign},
    {"SAG_PassSign", &M::SAG_PassSign},       {"UAA_HawkKick", &M::UAA_HawkKick},
    {nullptr, &M::m_nMightySe},               {"saa_alldance", &M::saa_alldance},
    {"sab_overhead", &M::sab_overhead},       {"sag_overhead", &M::sag_overhead},
    {"SAB_Dance", &M::SAB_Dance},             {"SAG_Dance", &M::SAG_Dance},
    {nullptr, &M::m_nSpecialEmpty},           {"SAG_Mighty", &M::SAG_Mighty},
    {"SAB_EarthQuake", &M::SAB_EarthQuake},   {"SAG_EarthQuake", &M::SAG_EarthQuake},
    {"SAB_Dodge", &M::SAB_Dodge},             {"SAG_Dodge", &M::SAG_Dodge},
    {"SAB_WallDefense", &M::SAB_WallDefense}, {"SAG_WallDefense", &M::SAG_WallDefense},
    {"SAB_Lion", &M::SAB_Lion},               {"SAG_Lion", &M::SAG_Lion},
    {"UAA_TornadoKick", &M::UAA_TornadoKick},
};
const Slot kSpectatorSlots[] = {
    {"SPT_BoyCatch", &M::SPT_BoyCatch},       {"SPT_ManCatch", &M::SPT_ManCatch},
    {"SPT_GrandfaCatch", &M::SPT_GrandfaCatch}, {"SPT_GirlCatch", &M::SPT_GirlCatch},
    {"SPT_WomanCatch", &M::SPT_WomanCatch},   {"SPT_GrandmaCatch", &M::SPT_GrandmaCatch},
    {"SPT_BoyThrow", &M::SPT_BoyThrow},       {"SPT_ManThrow", &M::SPT_ManThrow},
    {"SPT_GrandfaThrow", &M::SPT_GrandfaThrow}, {"SPT_GirlThrow", &M::SPT_GirlThrow},
    {"SPT_WomanThrow", &M::SPT_WomanThrow},   {"SPT_GrandmaThrow", &M::SPT_GrandmaThrow},
    {"SPT_BoyHit", &M::SPT_BoyHit},           {"SPT_ManHit", &M::SPT_ManHit},
    {"SPT_GrandfaHit", &M::SPT_GrandfaHit},   {"SPT_GirlHit", &M::SPT_GirlHit},
    {"SPT_WomanHit", &M::SPT_WomanHit},       {"SPT_GrandmaHit", &M::SPT_GrandmaHit},
    {"SPT_DogPlaying", &M::SPT_DogPlaying},   {"SPT_Crowd", &M::SPT_Crowd},
};
const Slot kMiscSlots[] = {
    {"ITM_Balloon", &M::ITM_Balloon},           {"SYS_Mcompleted_A", &M::SYS_Mcompleted_A},
    {"SYS_Mcompleted_B", &M::SYS_Mcompleted_B}, {"SYS_Mcompleted_C", &M::SYS_Mcompleted_C},
    {"SYS_Mfailed_A", &M::SYS_Mfailed_A},       {"SYS_Mfailed_B", &M::SYS_Mfailed_B},
    {"SYS_Mfailed_C", &M::SYS_Mfailed_C},
};

// Takes the array by reference so that the row count comes from its type; a new row is picked up
// without touching a number here. The group capacities passed to RegisterGroup are separate
// literals and must be raised by hand.
template <size_t N>
constexpr int Count(const Slot (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

CSoundManager::CSoundManager(int fromRes) : CSingleton<CSoundManager>(g_pSoundManager, this) {
  BREL_SetSndFileFromRes(fromRes != 0);
}

// Music is released and every effect group freed while the engine handles are still known; after
// this no handle kept elsewhere may be used.
CSoundManager::~CSoundManager() {
  BREL_ReleaseBgm();
  BREL_FreeAllSeGroup();
  m_mapBgm.clear();
  // No one may reach a manager that is gone.
  if (g_pSoundManager == this) g_pSoundManager = nullptr;
}

int CSoundManager::VolumeOfLevel(int level) {
  // Ten steps from silent to full: level x 255 / 9, truncated.
  const float v = static_cast<float>(level) * 28.333334f;
  // Truncation gives level 1 volume 28, level 5 volume 141 (from 141.67) and level 9 volume 255.
  // The clamp covers levels outside 0 to 9: -1 gives 0 and 10 gives 255, so the result fits the
  // uint8_t casts made when playing.
  const int volume = static_cast<int>(v);
  return volume < 0 ? 0 : (volume > 255 ? 255 : volume);
}

// Returns true whatever LoadBgmList reports: without a readable music table the effects are still
// registered and the game runs without the named tracks.
bool CSoundManager::Init() {
  LoadBgmList();
  m_nCurrentBgm = -1;
  m_nWorld3DGroup = -1;
  m_nWorldGroup = -1;
  BREL_SetSeVolAllEx(m_nSeVolume);
  RegisterActionSe();
  RegisterSpecialActionSe();
  RegisterSystemSe();
  RegisterSpectatorSe();
  RegisterKeeperSe();
  RegisterItemSe();
  RegisterMiscSe();
  m_bInitialised = true;
  return true;
}

// The result tells only whether the table was read and had its BGM list. The stream setup and the
// two fixed streams below happen in either case.
bool CSoundManager::LoadBgmList(const char* path) {
  BREL_CXmlElemList doc;
  bool parsed = false;
  if (doc.ParseFile(path)) {
    BREL_CXmlElemList list;
    if (doc.GetChildElemList("ROOT", "BGM", list)) {
      parsed = true;
      for (int i = 0; i < list.GetElemNum(); ++i) {
        BREL_CXmlElem e;
        if (!list.GetElem(i, e)) continue;
        SBgmInfo info;
        info.name = BrelString(e["Name"]);
        info.file = BrelString(e["File"]);
        // Keyed by name, so a repeated name keeps the last entry's file. The handle is still -1
        // here and is filled in after the setup below.
        m_mapBgm[info.name] = info;
      }
    }
  }
  // The setup needs the final number of streams, so it comes after parsing and before the first
  // registration. The 2 extra places are for the globe and rolling streams: 10 table entries ask
  // for 12.
  m_bBgmSetup = BREL_SetupBgm(static_cast<int>(m_mapBgm.size()) + 2) ? 1 : 0;
  for (auto& [name, info] : m_mapBgm) info.handle = BREL_RegisterBgm(info.file.c_str(), nullptr, -1);
  m_nGlobeBgm = BREL_RegisterBgm(SoundPath("SYS_Globe").c_str(), nullptr, -1);
  // The two fixed streams are opened at once, so PlayBgm can start them by handle; table tracks
  // are opened only when PlayBgmByName selects them.
  BREL_OpenBgm(m_nGlobeBgm, false);
  m_nRollingBgm = BREL_RegisterBgm(SoundPath("SYS_Rolling").c_str(), nullptr, -1);
  BREL_OpenBgm(m_nRollingBgm, false);
  return parsed;
}

int CSoundManager::RegisterGroup(int capacity, bool threeDOff, const SSlot* slots, int count) {
  const int group = BREL_CreateSeGroup();
  // Done before the sounds are registered. When the flag is false the group is left with the
  // engine's own default rather than being switched to 3D.
  if (threeDOff) BREL_SetSeGroup3D(group, false);
  BREL_SetupSeGroup(group, capacity);
  for (int i = 0; i < count; ++i) {
    if (!slots[i].file) continue;  // an empty slot keeps -1
    // The temporary path string lives until the end of this statement, so its c_str() is valid
    // only for the duration of the call.
    this->*(slots[i].member) = BREL_RegisterSe(group, SoundPath(slots[i].file).c_str(), nullptr, -1, 15, false);
  }
  return group;
}

// The capacity of each group equals its table's row count, empty rows included: 21 here. Keep the
// two in step when adding a sound.
void CSoundManager::RegisterActionSe() { m_nActionGroup = RegisterGroup(21, true, kActionSlots, Count(kActionSlots)); }
void CSoundManager::RegisterSpecialActionSe() {
  m_nSpecialGroup = RegisterGroup(25, true, kSpecialSlots, Count(kSpecialSlots));
}
void CSoundManager::RegisterSystemSe() { m_nSystemGroup = RegisterGroup(20, false, kSystemSlots, Count(kSystemSlots)); }
void CSoundManager::RegisterSpectatorSe() {
  m_nSpectatorGroup = RegisterGroup(20, true, kSpectatorSlots, Count(kSpectatorSlots));
}
void CSoundManager::RegisterKeeperSe() { m_nKeeperGroup = RegisterGroup(10, true, kKeeperSlots, Count(kKeeperSlots)); }
void CSoundManager::RegisterItemSe() { m_nItemGroup = RegisterGroup(16, false, kItemSlots, Count(kItemSlots)); }
void CSoundManager::RegisterMiscSe() { m_nMiscGroup = RegisterGroup(7, false, kMiscSlots, Count(kMiscSlots)); }

void CSoundManager::CreateMaterialSeGroup(int capacity) {
  // A second table (a new match before the last one's groups were freed)
  // replaces the group instead of leaking it.
  if (m_nMaterialGroup >= 0) m_nMaterialGroup = FreeSeGroup(m_nMaterialGroup);
  m_nMaterialGroup = BREL_CreateSeGroup();
  BREL_SetupSeGroup(m_nMaterialGroup, capacity);
}

// Belongs after CreateMaterialSeGroup, which supplies the group. The caller must keep the returned
// handle, as the manager does not store it.
int CSoundManager::RegisterMaterialSe(const char* path) {
  return BREL_RegisterSe(m_nMaterialGroup, path, nullptr, -1, 15, false);
}

// Call it while m_nWorld3DGroup is -1, as after Init or FreeMatchSeGroups, because the new group's
// handle simply replaces the stored one.
void CSoundManager::CreateWorldSeGroup3D() {
  m_nWorld3DGroup = BREL_CreateSeGroup();
  BREL_SetSeGroup3D(m_nWorld3DGroup, true);
  BREL_SetupSeGroup(m_nWorld3DGroup, kWorldGroupCapacity);
}

int CSoundManager::RegisterSe(const char* path) {
  return BREL_RegisterSeV(m_nWorld3DGroup, path, nullptr, -1, 15, false);
}

void CSoundManager::CreateWorldSeGroup() {
  m_nWorldGroup = BREL_CreateSeGroup();
  BREL_SetSeGroup3D(m_nWorldGroup, false);
  BREL_SetupSeGroup(m_nWorldGroup, kWorldGroupCapacity);
}

int CSoundManager::RegisterWorldSe(const char* path) {
  return BREL_RegisterSe(m_nWorldGroup, path, nullptr, -1, 15, false);
}

// Changes no member itself; the returned -1 lets a caller free and clear its handle in one
// assignment.
int CSoundManager::FreeSeGroup(int group) {
  BREL_FreeSeGroup(group);
  return -1;
}

// Can be called repeatedly, since a freed group is at -1 and is skipped. Sound handles that
// callers got from these groups go out of use with them.
void CSoundManager::FreeMatchSeGroups() {
  for (int* group : {&m_nMaterialGroup, &m_nWorld3DGroup, &m_nWorldGroup}) {
    if (*group >= 0) *group = FreeSeGroup(*group);
  }
}

int CSoundManager::SystemSeHandle(const char* path) const {
  if (!path) return -1;
  for (const Slot& slot : kSystemSlots) {
    // The match is exact, case included: "Resource\sound\SYS_Count.wav" finds SYS_Count, while the
    // bare name finds nothing. Before Init even a matching path gives -1.
    if (slot.file && SoundPath(slot.file) == path) return this->*slot.member;
  }
  return -1;
}

bool CSoundManager::PlaySystemSe(const char* path) {
  const int handle = SystemSeHandle(path);
  if (handle < 0) {
    BREL_Print(1, "System sound %s: not a sound of the system group\n", path ? path : "");
    return false;
  }
  // True means the path was found; with effects switched off, PlaySe still plays nothing.
  PlaySe3D(m_nSystemGroup, handle, 0.0f, 0.0f, 0.0f, false);
  return true;
}

void CSoundManager::PlaySe(int group, int handle, float x, float y, float z, bool loop, float minDistance,
                           bool rangeFirst) {
  // A negative handle is an empty slot or a sound that is not registered, so callers may pass slot
  // members without testing them.
  if (handle < 0 || !m_bSeOn) return;
  // The flag only decides whether the distance range goes to the engine before or after the
  // position. The outer distance is 20 both ways; PlaySe3D uses an inner distance of 1 and
  // PlaySe3DEx one of 0.
  if (rangeFirst) BREL_SetSe3DDistance(group, handle, minDistance, 20.0f);
  BREL_SetSe3DPos(group, handle, x, y, z);
  if (!rangeFirst) BREL_SetSe3DDistance(group, handle, minDistance, 20.0f);
  BREL_CommitSe3DPara(-1, false);
  BREL_PlaySeEx(group, handle, static_cast<uint8_t>(m_nSeVolume), loop, 0, -1);
}

void CSoundManager::PlaySe3D(int group, int handle, float x, float y, float z, bool loop) {
  PlaySe(group, handle, x, y, z, loop, 1.0f, false);
}

void CSoundManager::PlaySe3DEx(int group, int handle, float x, float y, float z, bool loop) {
  PlaySe(group, handle, x, y, z, loop, 0.0f, true);
}

void CSoundManager::MoveSe3D(int group, int handle, float x, float y, float z) {
  BREL_SetSe3DPos(group, handle, x, y, z);
  BREL_CommitSe3DPara(-1, false);
}

void CSoundManager::StopSe(int group, int handle) {
  if (!BREL_IsSePlaying(group, handle, -1)) return;
  BREL_ResetSe(group, handle, -1);
  BREL_StopSe(group, handle, -1);
}

// Flips the four groups that are registered with their 3D flag turned off; system, item, misc and
// per-match groups keep their setting.
void CSoundManager::ToggleSe3D() {
  m_b3D = !m_b3D;
  BREL_SetSeGroup3D(m_nActionGroup, m_b3D);
  BREL_SetSeGroup3D(m_nSpecialGroup, m_b3D);
  BREL_SetSeGroup3D(m_nSpectatorGroup, m_b3D);
  BREL_SetSeGroup3D(m_nKeeperGroup, m_b3D);
}

void CSoundManager::PlayBgmByName(const BrelString& name) {
  // The old track is stopped and closed before the lookup, so an unknown name leaves no current
  // track at all, and asking for the current name reopens it.
  if (m_nCurrentBgm != -1) {
    BREL_StopBgm(m_nCurrentBgm);
    BREL_CloseBgm(m_nCurrentBgm);
    m_nCurrentBgm = -1;
  }
  auto it = m_mapBgm.find(name);
  if (it == m_mapBgm.end()) {
    BREL_Print("BGM NOT FOUND!\n");
    return;
  }
  m_nCurrentBgm = it->second.handle;
  // Only opens the stream; PlayCurrentBgm has to follow for it to be heard.
  BREL_OpenBgm(m_nCurrentBgm, false);
}

void CSoundManager::PlayCurrentBgm(bool loop) {
  if (m_nBgmVolume == 0) return;
  BREL_Print("Play BGM Vol:%d\n", m_nBgmVolume);
  BREL_PlayBgmEx(m_nCurrentBgm, static_cast<uint8_t>(m_nBgmVolume), loop, 0, -1);
}

void CSoundManager::PlayBgm(int handle, bool loop) {
  BREL_SetBgmVol(m_nBgmVolume, handle);
  BREL_PlayBgmEx(handle, static_cast<uint8_t>(m_nBgmVolume), loop, 0, -1);
}

void CSoundManager::StopBgm(int handle) {
  BREL_StopBgm(handle);
  BREL_ResetBgm(handle);
}

void CSoundManager::ToggleSound(bool force) {
  // Forcing always ends in the on state; otherwise the state flips, and as the flag starts false
  // the first call turns sound on. Effects and music follow together.
  const bool on = force ? true : !m_bSoundToggle;
  m_bSoundToggle = on;
  m_bSeOn = on ? 1 : 0;
  if (on)
    BREL_PlayBgmEx(m_nCurrentBgm, static_cast<uint8_t>(m_nBgmVolume), true, 0, -1);
  else
    BREL_StopBgm(m_nCurrentBgm);
}

void CSoundManager::SetSeVolume(int level) {
  m_nSeVolume = VolumeOfLevel(level);
  BREL_SetSeVolAll(m_nSeVolume);
  // Level 0 also closes the gate in PlaySe, so effects are not started at all. ToggleSound writes
  // the same flag, and the later call wins.
  m_bSeOn = m_nSeVolume != 0 ? 1 : 0;
}

void CSoundManager::SetBgmVolume(int level) {
  m_nBgmVolume = VolumeOfLevel(level);
  BREL_SetBgmVol(m_nBgmVolume, m_nCurrentBgm);
  // Music stops or starts only when the volume crosses zero. Going from level 9 to 0 stops it, 0
  // to 3 restarts it looped at 85, and 3 to 5 just changes the volume.
  if (m_nBgmVolume == 0 && m_bBgmRunning) {
    if (m_nCurrentBgm != -1) BREL_StopBgm(m_nCurrentBgm);
    m_bBgmRunning = false;
  } else if (m_nBgmVolume != 0 && !m_bBgmRunning) {
    BREL_PlayBgmEx(m_nCurrentBgm, static_cast<uint8_t>(m_nBgmVolume), true, 0, -1);
    m_bBgmRunning = true;
  }
  BREL_SetBgmVolAllEx(m_nBgmVolume);
}
