#pragma once
// The room list (slot 3): the rooms of the current channel page by page,
// filtered by room mode; room creation, quick start and joining a listed
// room, a room by its number or a password room; the automatic rooms of
// event channels.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/RoomScreenInterfaces.h"

struct SRoomListEntry {
  int32_t state = 0;  // 0, 1 waiting; 2 playing
  std::u16string name;
  bool hasPassword = false;
  int32_t serial = 0;
  int32_t maxPlayers = 0;
  int32_t players = 0;
  uint16_t mapId = 0;
  uint16_t mode = 0;
};

// A ground's display name split for the two-line name widgets: no line
// feed gives {name, "", ""}; otherwise {"", before the first line feed,
// after it}. The room list and the room's game-info panel split alike.
struct SMapNameLines {
  std::u16string single, first, second;
};
SMapNameLines SplitMapName(const std::u16string& name);

// The player code of a player-count text (" 1 v 1" 2 ... " 3 v 3" 6, any
// other text 6), and a co-op room's mode (16, 17, 18) by its text.
int PlayerCodeOfText(const std::u16string& text);
int CoopModeOfText(const std::u16string& text);

class CGuiCharacter;

class CStageRoomlist : public CStage, public IStageRoomlistRooms, public IStageRoomlistView {
 public:
  static constexpr int kModes = 22;
  static constexpr int kNoLabel = 22;
  static constexpr int kRows = 6;
  static constexpr int kPageInterval = 100;
  static constexpr int kEventInterval = 200;

  CStageRoomlist();
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  void ResumeCB() override;
  void OnClose() override;
  void Rebuild3DScene() override;
  const char* GetName() override { return "gui_roomlist"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_roomlist.xml"; }

  // IStageRoomlistRooms
  void OnMSG_RoomPage(MOGLobbyWaitRoomPageInfo* page) override;
  void OnMSG_Room_JoinFailed(uint16_t code, uint8_t value) override;
  void OnMSG_AddRoomOK(uint32_t room) override;
  // The character's mission results outside a mission match: the beginner
  // practice is offered until the six tutorial missions are done, to a
  // character that has played no game.
  void OnMSG_GetMissionResult(uint32_t value, uint16_t count, CNetBytes entries) override;
  bool PracticeOffered() const { return m_bPracticeOffer; }
  const CGuiCharacter* PlayerModel() const { return m_pPlayerModel; }
  const CGuiCharacter* CreatePreview(int i) const { return m_apCreatePreview[static_cast<size_t>(i)]; }

  void SetupLabels(int lobbyKind);
  void RequestRoomPage(int mode, int page);
  void RefreshRoomList();
  void JoinRoom();
  void QuickStart();
  void CreateRoom();
  void RefreshCreateMode();
  void RefreshCreateMap();
  // The k-th room of the current mode in serial order, or null.
  const SRoomListEntry* GetRoomOfRow(int row) const;
  const SRoomListEntry* FindRoom(int32_t serial) const;
  int LobbyKind() const;

  std::map<int32_t, SRoomListEntry> m_aRoomMaps[kModes];
  int m_nRoomMode = 0;
  int m_nPage = 0;
  int m_nPageCount = 0;
  int32_t m_nSelectedRoom = 0;
  int32_t m_nTypedRoom = 0;
  int m_nCreateMap = -1;
  int m_nMapListType = 0;
  int m_nMapListPos = 0;
  int m_nMapSwitchState = 0;  // 0 still; 1, 2 sliding left; 3, 4 sliding right
  int m_nCreateModeIndex = 0;
  int m_nPageCountdown = 0;
  bool m_bPageRequestAllowed = true;
  bool m_bPageArrived = false;  // a page came since the labels were set up
  bool m_bEmptyShown = false;   // the empty page's words stand on the list
  bool m_bPracticeOffer = false;
  // The own character in its idle cycle beside the list (null: none).
  CGuiCharacter* m_pPlayerModel = nullptr;
  // The create panel's ground preview: the pitch and the land under it.
  std::array<CGuiCharacter*, 2> m_apCreatePreview{};
  void RefreshPlayerModel();
  // The figure is drawn only while the list's grounds are away.
  void ShowPlayerModel();
  void RefreshPracticeOffer();
  bool m_isJoiningRoom = false;
  std::array<int32_t, kRows> m_anRowRooms{};
  bool m_bCreatePwChecked = false;
  std::array<int, kRows> m_anLabels{};
  int m_nEventCountdown = 0;

 private:
  bool MBU_label(const BRELGUI::CEventArgs& a);
  bool MC_btn(const BRELGUI::CEventArgs& a);
  bool MDC_btn(const BRELGUI::CEventArgs& a);
  bool A_ground(const BRELGUI::CEventArgs& a);
  bool SPC_scroll(const BRELGUI::CEventArgs& a);
  bool MBU_enter(const BRELGUI::CEventArgs& a);
  bool MBU_quickstart(const BRELGUI::CEventArgs& a);
  bool MC_new(const BRELGUI::CEventArgs& a);
  bool MC_create_back(const BRELGUI::CEventArgs& a);
  bool MC_create_room(const BRELGUI::CEventArgs& a);
  bool MC_create_map_left(const BRELGUI::CEventArgs& a);
  bool MC_create_map_right(const BRELGUI::CEventArgs& a);
  bool MC_random(const BRELGUI::CEventArgs& a);
  bool MC_create_mode_left(const BRELGUI::CEventArgs& a);
  bool MC_create_mode_right(const BRELGUI::CEventArgs& a);
  bool TC_pw(const BRELGUI::CEventArgs& a);
  bool MC_pw_enter(const BRELGUI::CEventArgs& a);
  bool MC_pw_cancel(const BRELGUI::CEventArgs& a);
  bool MBU_back(const BRELGUI::CEventArgs& a);
  // The channel's user list: the player list in its plain mode (no invite
  // from here, there is no room to invite to).
  bool MBU_invite(const BRELGUI::CEventArgs& a);
  // The beginner offer: no hides it; yes remembers the answer in info.ini
  // and hands over to the single-player room's missions.
  bool MC_practice_yes(const BRELGUI::CEventArgs& a);
  bool MC_practice_no(const BRELGUI::CEventArgs& a);
  bool Nothing(const BRELGUI::CEventArgs& a);
  bool TipsEnter(const BRELGUI::CEventArgs& a);
  bool TipsLeave(const BRELGUI::CEventArgs& a);
  bool TipsMove(const BRELGUI::CEventArgs& a);
  // Choosing a known room: full, password box or join.
  void ChooseRoom(const SRoomListEntry& room);
  void StepCreateMode(int direction);
  void StepCreateMap(int direction);
  // The create panel's ground slides out and the next one in: one of its
  // two moves on "roomlist_create_node", forward from the start or back
  // from the end; the carousel state steps on once it stops.
  void SlideCreatePreview(const char* move, bool forward);
  void StepMapCarousel();
  // Drops the ground preview (models and their resource group); unless
  // only removing, loads the chosen map's from its preview folder.
  void LoadCreatePreview(bool removeOnly);
  // Renders and updates one of the scene's two views, or neither.
  void ShowSceneNode(const char* node, bool on);
  std::vector<int> CreateMapList() const;
  int CreateMode() const;
  void ClearRoomMaps();

  std::vector<CMemberEventFunctor<CStageRoomlist>> m_functors;
};
