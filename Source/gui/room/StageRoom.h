#pragma once
// The room screen (slot 4, layout root "gui_room"): the six positions of
// the current room with their members and computer players, the room title,
// the ready / start / change / exit buttons, auto-ready, the game start and
// its hand-over to the loading state, the peer latency per member, and the
// game-info, role and player-info panels. The network client's room
// handlers reach it as its room view; everything outside the GUI goes
// through an IRoomWorld (the program's by default).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/room/RoomScene.h"
#include "gui/room/RoomWorld.h"
#include "gui/Stage.h"
#include "net/client/RoomScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

struct SRoomSlot {
  uint8_t occupied = 0;
  uint8_t state = 0;  // 0 not ready, 1 ready
  uint8_t ai = 0;
  int32_t role = 3;
  uint32_t playerId = 0;
  int32_t captain = 0;
  int32_t clientSlot = -1;
  std::array<uint8_t, RoomSlotInfo::kBlockSize> look{};
  std::array<uint32_t, 4> icons{};  // rank icon, emblems of kinds 1, 2, 3
  int32_t rankTier = 2;
  int32_t clickGuard = 30;
  int32_t peerGrace = 15;

  uint32_t CharacterId() const;
  std::u16string Name() const;  // the look block's name field, bounded
  uint8_t Sex() const { return look[164]; }
};

struct SRoomInfo {
  int32_t valid = 0;
  std::u16string name;
  uint8_t password = 0;
  uint16_t roomId = 0;
  int32_t userLimit = 0;
  int32_t memberCount = 0;
  int16_t mapId = 0;
  uint16_t mode = 0;
};

struct SPeerLatency {
  int32_t ping = -1;
  int32_t samples = 0;
  int32_t countdown = 0;
};

// What SRoomPlayerInfo carries for invitations and player pages.
struct SRoomPlayerInfo {
  uint32_t rankIcon = 0;
  char16_t name[32] = {};
  uint8_t password = 0;
  uint16_t roomId = 0;
  uint32_t userLimit = 0;
  int16_t mapId = 0;
  uint16_t mode = 0;
};

// One player of the match set-up the game start fills.
struct SRoomMatchPlayer {
  int32_t team = 0;
  int32_t position = 0;
  uint32_t id = 0;  // player id of a computer player, client slot of a human
  int32_t role = 0;
  std::array<uint8_t, RoomSlotInfo::kBlockSize> look{};
  std::array<uint32_t, 4> icons{};
  int32_t rankTier = 3;
  uint8_t ai = 0;
};

struct SRoomMatchSetup {
  int16_t mapId = 0;
  uint16_t roomId = 0;
  std::u16string roomName;
  int32_t ownPosition = -1;
  uint16_t mode = 0;
  uint32_t startValue = 0;
  uint32_t lobbyKind = 0;
  int32_t eventId = -1;
  std::map<int, SRoomMatchPlayer> humans;
  std::map<int, SRoomMatchPlayer> computers;
  int32_t peers[6] = {-1, -1, -1, -1, -1, -1};
};

class CStageRoom : public CStage, public IStageRoomView, public IStageRoomEvents {
 public:
  static constexpr int kSlot = 4;
  static constexpr int kPositions = 6;
  static constexpr int kAutoReadyFrames = 450;
  // The updates the start's count takes as one second, in its chat lines
  // and in the line the person sees.
  static constexpr int kCountUpdatesPerSecond = 30;
  // The countdown's chat lines begin this many updates before the start.
  static constexpr int kCountdownChatFrames = 5 * kCountUpdatesPerSecond;
  static constexpr int kEventLobbyKind = 6;
  static constexpr int kTitleMaxChars = 127;

  CStageRoom();
  ~CStageRoom() override;

  // The world the screen talks to; null restores the program's.
  void SetWorld(IRoomWorld* world);
  IRoomWorld& World() { return *m_pWorld; }

  // ---- Screen hooks ----
  int OnKeyboardKeyUp(const BREL_UEvent& event) override;
  int OnMouseClick(const BREL_UEvent& event) override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  void ShutCB() override;
  void SuspendCB() override;
  void ResumeCB() override;
  void OnClose() override;
  const char* GetName() override { return "gui_room"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_room.xml"; }

  // ---- The network client's room view ----
  void OnMSG_RoomInfo(const SBrelRoomInfo* info) override;
  void OnMSG_RoomNameUpdate(uint16_t room, const char16_t* name) override;
  void OnMSG_RoomPasswordUpdate(uint16_t room, uint8_t value) override;
  // The room-data update: the settings block (map id, mode).
  void OnMSG_SlotChange(uint16_t room, CNetBytes data) override;
  void OnMSG_RoomUserLimitUpdate(uint16_t room, uint8_t limit) override;
  void OnRoomPositionChanged(int32_t seat) override;
  void OnRoomMemberJoin(int32_t slot) override;
  void OnRoomMemberUpdate(int32_t slot) override;
  void OnRoomMemberLeft(int32_t slot) override;
  void OnCaptainChanged(int32_t slot) override;
  void OnMSG_Room_KickOut(uint16_t room) override;
  void DeferKickOut(uint16_t room) override;
  void OnMSG_GameStart(uint32_t value) override;
  void OnAIInfo(uint16_t count, uint16_t mode, CNetBytes list) override;
  void OnAIJoin(CNetBytes record) override;
  void OnAIUpdate(CNetBytes record) override;
  void OnAILeft(uint32_t id) override;
  void OnAIOperError(uint16_t operation, uint16_t code) override;
  // ---- Use-item replies ----
  void OnMSG_UseItemOK(uint32_t a, uint32_t b) override;
  void OnMSG_UseItemToCharOK(uint32_t a, uint32_t b, uint32_t c) override;
  void OnMSG_UseItemToCharError(uint32_t a, uint32_t b, uint32_t c, uint16_t d) override;

  // ---- Services for other screens and states ----
  void GetSlotMemberIds(int32_t (&ids)[6]) const;
  void GetMyRoomPlayerInfo(SRoomPlayerInfo* out) const;
  void EnableAutoReady(bool on);
  // Room command 13 when the local player is marked ready.
  void Unready() { WithdrawReady(); }
  bool IsP2PLatencyReady() const;
  void CalPing();
  int CountHumanMembers() const;
  void CloseGameInfoPanel();
  void RequestPositionChange();
  // The title line as the update writes it (its whole text; the line
  // shortens the name to fit).
  std::u16string FormatTitle() const;
  // The title's parts round the room's name: its number, then its mode,
  // places and secret mark.
  void TitleParts(std::u16string& before, std::u16string& after) const;

  // ---- Computer players ----
  struct SAiEntry {
    uint32_t id = 0;
    uint16_t listIndex = 0;
    uint16_t position = 0;
  };
  bool SetAiInfo(const SAiEntry& entry);
  void RequestAIChange(const std::vector<SAiEntry>& entries, uint16_t mode);

  // ---- State the tests and the loading state read ----
  const SRoomSlot& GetSlot(int position) const { return m_aSlots[position]; }
  const SRoomInfo& GetRoomInfo() const { return m_RoomInfo; }
  const SRoomInfo& GetEditRoomInfo() const { return m_EditRoomInfo; }
  const std::map<uint32_t, SPeerLatency>& GetPeerLatency() const { return m_PeerLatency; }
  const SRoomMatchSetup& GetMatchSetup() const { return m_MatchSetup; }
  const CRoomScene& GetScene() const { return m_scene; }
  CRoomScene& GetScene() { return m_scene; }
  const std::vector<uint32_t>& GetPendingAiChanges() const { return m_vPendingAiChanges; }
  bool IsAutoReady() const { return m_bAutoReady != 0; }
  int GetAutoReadyCountdown() const { return m_nAutoReadyCountdown; }
  bool IsPeerFailed() const { return m_bPeerFailed != 0; }
  bool IsKickOutPending() const { return m_bKickOutPending != 0; }
  bool IsInMatch() const { return m_bInMatch != 0; }
  // The person pressed Exit and the leave is on its way: no ready and no
  // match start may follow it, whatever the count, a pop-up or the server
  // sends before the answer (the leave comes first).
  bool IsLeaving() const { return m_bLeaveSent != 0; }
  uint32_t GetRole() const { return m_nRole; }
  int GetReadyCount() const { return m_nReadyCount; }
  bool IsGameInfoOpen() const { return m_bGameInfoOpen != 0; }
  int32_t GetInfoPanelPlayer() const { return m_nInfoPanelPlayerId; }
  // Opens the player-info panel on the member at a position.
  void OpenPlayerInfo(int position);
  void ClosePlayerInfo();
  // The role card of the role under the pointer (shown while it is there).
  void RefreshRolePanel();
  // The role buttons' labels by the local position's role and readiness.
  void RefreshRoleButtons();
  // Each team's club name and emblem when all its members share one club.
  void RefreshClubs();
  // The club of a team (0 left: positions 0, 2, 4; 1 right): -1 no member,
  // -2 mixed or someone without a club, else the shared club id.
  int32_t TeamClub(int team) const;
  // Marker i + 1 of the four co-op creation markers, shown for `index` only.
  void ShowCoopCreateMarker(int index, bool show);
  // The speech bubble of a computer player at a position (shown: true when
  // one shows), with a game tip that also goes into the chat.
  bool RefreshCoopSlots(int position, bool show);
  void CoopTipStep();
  // The red, yellow and green card buttons of the cards the character owns.
  void RefreshCardButtons(bool show);
  // The first bag key of category 17 holding a card of that item id, or -1.
  int32_t FindCardSlot(uint32_t itemId);
  // Takes `count` uses of an owned item at a key of a category.
  void ConsumeCard(int32_t key, uint32_t serial, int category, int count);
  // Uses the card of that item id on the player shown in the panel.
  void UseCard(uint32_t itemId);
  bool IsRoleHover() const { return m_bRoleHover != 0; }
  // The map preview of the room's map (release: only free it).
  void LoadMapPreview(bool release);
  // The two goalkeepers in the team kits of the room's map (release: only free them).
  void LoadGoalkeepers(bool release);
  // Private copies of a goalkeeper's kit materials showing the kit number.
  static void ApplyCostume(CGuiCharacter& model, const std::string& prefix, int kit);
  CGuiCharacter* GetGoalkeeper(int i) const { return m_apGoalkeepers[static_cast<size_t>(i)]; }
  int GetGroundInfoAnim() const { return m_nGroundInfoAnim; }
  uint32_t GetCardItem() const { return m_nCardItemId; }

  // Reads what is there of a settings block (map id, mode; at most 4 bytes)
  // over `info`; false when it held fewer than 4 bytes.
  static bool ReadSettingsBlock(const uint8_t* data, uint32_t length, int16_t& mapId, uint16_t& mode);
  // The room position an AI position takes in a co-op mode (-1 none, -2
  // another mode, -3 a position above 5).
  static int AiRoomPosition(int mode, int aiPosition);
  // Places a co-op mode's match fills: its people's and its computer
  // players' room positions.
  static int CoopMatchSeats(int mode);
  // Places a co-op mode keeps for people (0 for other modes).
  static int CoopPeoplePlaces(int mode);
  static bool IsCoopMode(int mode) { return mode >= 16 && mode <= 20; }
  // The user limit of a player-count text (0 unknown) and the co-op mode of
  // a limit.
  static int UserLimitOfText(const std::u16string& text);
  static int CoopModeOfLimit(int limit);
  // The players a room of a user limit plays with outside co-op: a room
  // for one plays on every place (its computer players fill the others).
  static int MatchLimitOf(int limit) { return limit == 1 ? kPositions : limit; }
  // The "people/places" a room shows, in its title and on its row of the
  // room list alike: the co-op modes' computer players (one in mode 16,
  // two in 17 and 18) on both sides; those modes play two people, so a room
  // for one counts the free person's place too.
  static void ShownPlaces(int mode, int people, int limit, int& count, int& places);

 private:
  // The tests count the map preview's models in place.
  friend struct CStageRoomTestAccess;
  bool IsEventChannel() const;
  bool GuiActive() const;
  SRoomSlot* OwnRecord();
  const SRoomSlot* OwnRecord() const;
  uint8_t OwnState() const;
  void BuildMember(SRoomSlot& out, const RoomSlotInfo& slot, int position) const;
  void WithdrawReady();
  void RequestReady();
  void UpdateRoomScene(int position);
  // The own member's base look and worn instance ids from the account's
  // record; false when it does not apply (another character, the club's
  // uniform shown, no record).
  bool OwnWear(const SRoomSlot& s, std::array<uint32_t, 12>& base, std::array<uint32_t, 12>& owned) const;
  // What the own figure wears, compared each frame; none: his member record.
  using WearKey = std::optional<std::array<uint32_t, 24>>;
  static WearKey OwnWearKey(const std::array<uint32_t, 12>& base, const std::array<uint32_t, 12>& owned);
  void FollowOwnWear();
  void ApplyButtons();
  // Shows the one reason widget named (none: hides them all).
  void ShowStartReason(const char* reason);
  const char* m_pStartReason = nullptr;  // the reason shown under the start button
  void AutoReadyStep();
  // The pointer rests on an enabled, shown Exit button.
  static bool ExitPointedAt();
  // The count to the automatic ready or start, under the buttons: the
  // string id and the seconds it names, 0 hides it.
  void ShowStartCount(int textId, int seconds);
  std::u16string m_strShownCount;  // the count's text last shown, empty when hidden
  void SystemText(int id, const std::u16string& name);
  // A line of the room's own in the chat (entries, captain, settings): it
  // is the room's news and goes from the chat with the room.
  void RoomLine(const std::u16string& text);
  std::vector<std::u16string> m_vRoomLines;
  void ResetRoomInfo();
  void StartGroundChange();
  void GroundChangeStep();
  void RefreshCreateSettings();
  // With the player-count lists' texts only when the whole panel is redrawn.
  void RefreshGameInfo(bool comboTexts = false);
  void InitPlayerNumCombo();
  void LeaveRoom();
  // The chat lines of the start countdown, one a second it can announce.
  std::vector<std::u16string> CountdownTexts();
  // The room chat's "Game starts in N seconds." for N.
  std::u16string StartsInText(int seconds);
  void BreakOffAnnouncedCount();
  std::vector<uint32_t> CountRecipients() const;  // the room's people, the count's chat lines go to
  // The room stands on the screen: shown, the menus' cover gone.
  bool RoomInSight() const;
  // Closes the pop-ups open over the room (by their flag bits).
  void ClosePopups();
  static SAiEntry ReadAiEntry(const uint8_t* p);
  // Clears the computer player's old place and puts it at the entry's.
  void ReplaceAi(const SAiEntry& e);

  // Layout events.
  bool MC_exit(const BRELGUI::CEventArgs& a);
  bool MC_ready(const BRELGUI::CEventArgs& a);
  bool MC_start(const BRELGUI::CEventArgs& a);
  bool MC_pi_close(const BRELGUI::CEventArgs& a);
  bool MC_change(const BRELGUI::CEventArgs& a);
  bool MC_updateAI(const BRELGUI::CEventArgs& a);
  // The role picker's ground, labels and buttons shown or hidden together.
  void ShowRolePicker(bool on);
  bool MC_pi_kickout(const BRELGUI::CEventArgs& a);
  bool MC_gi(const BRELGUI::CEventArgs& a);
  bool MC_gi_close(const BRELGUI::CEventArgs& a);
  bool MC_gi_change(const BRELGUI::CEventArgs& a);
  bool MC_gi_map_l(const BRELGUI::CEventArgs& a);
  bool MC_gi_map_r(const BRELGUI::CEventArgs& a);
  bool MC_gi_pw(const BRELGUI::CEventArgs& a);
  bool MC_pi_change(const BRELGUI::CEventArgs& a);
  bool MC_gi_mode_l(const BRELGUI::CEventArgs& a);
  bool MC_gi_mode_r(const BRELGUI::CEventArgs& a);
  bool MC_gi_map_random(const BRELGUI::CEventArgs& a);
  bool LSA_change_num(const BRELGUI::CEventArgs& a);
  bool MBU_attacker(const BRELGUI::CEventArgs& a);
  bool MBU_helper(const BRELGUI::CEventArgs& a);
  bool MBU_defender(const BRELGUI::CEventArgs& a);
  bool ChooseRole(const BRELGUI::CEventArgs& a, uint32_t role);
  // Role hover, co-op markers, IME, invitation, friend, whisper and cards.
  bool ME_attacker(const BRELGUI::CEventArgs& a);
  bool ME_helper(const BRELGUI::CEventArgs& a);
  bool ME_defender(const BRELGUI::CEventArgs& a);
  bool ML_attacker(const BRELGUI::CEventArgs& a);
  bool CoopTipsEnter(const BRELGUI::CEventArgs& a);
  bool CoopTipsLeave(const BRELGUI::CEventArgs& a);
  // The tooltip of a widget whose user data's high half names its text
  // (the role icons, Move): shown under the pointer, following it.
  bool TipsEnter(const BRELGUI::CEventArgs& a);
  bool TipsLeave(const BRELGUI::CEventArgs& a);
  bool TipsMove(const BRELGUI::CEventArgs& a);
  bool IMEOn(const BRELGUI::CEventArgs& a);
  bool IMEOff(const BRELGUI::CEventArgs& a);
  bool MBU_invite(const BRELGUI::CEventArgs& a);
  bool MBU_pi_add(const BRELGUI::CEventArgs& a);
  bool MC_pi_whisper(const BRELGUI::CEventArgs& a);
  bool MC_pi_usecard(const BRELGUI::CEventArgs& a);
  void HoverRole(int role);

  std::vector<std::unique_ptr<CMemberEventFunctor<CStageRoom>>> m_functors;
  IRoomWorld* m_pWorld;
  CRoomScene m_scene;
  std::array<SRoomSlot, kPositions> m_aSlots{};
  SRoomInfo m_RoomInfo;
  SRoomInfo m_EditRoomInfo;
  int32_t m_nInfoPanelPlayerId = -1;
  uint8_t m_bGameInfoOpen = 0;
  uint8_t m_bKickOutPending = 0;
  uint8_t m_bLeaveAtOnce = 0;  // the deferred leave of a match's return
  int32_t m_nKickOutRoomId = 0;
  uint8_t m_bAutoReady = 0;
  int32_t m_nAutoReadyCountdown = kAutoReadyFrames;
  int32_t m_nPlayerNumRefresh = -1;
  uint8_t m_bPeerFailed = 0;
  std::map<uint32_t, SPeerLatency> m_PeerLatency;
  uint8_t m_bInMatch = 0;
  uint32_t m_nRole = 1;
  std::vector<uint32_t> m_vPendingAiChanges;
  int32_t m_nExitLock = 0;
  // Back from a room match: the count starts once the room is in sight.
  uint8_t m_bCountAwaitsRoom = 0;
  uint8_t m_bCountAnnounced = 0;  // the room's chat heard the count's seconds and no start went out yet
  uint8_t m_bExitHold = 0;  // the count stood still last frame for the pointer on Exit
  uint8_t m_bLeaveSent = 0;  // Exit pressed: the leave request waits for its answer
  uint8_t m_bRoleHover = 0;
  int32_t m_nCoopTipDelay = 0, m_nCoopTipPeriod = 0;
  std::array<BrelNode*, 5> m_apPreviewNodes{};
  std::array<CGuiCharacter*, 2> m_apGoalkeepers{};
  std::array<uint32_t, 4> m_aClubIcons{};  // the emblem icons the club panel holds
  int32_t m_nGroundInfoAnim = 0;  // 0 idle, 1 closing, 2 opening
  uint8_t m_bAutoReadySaved = 0, m_bSavedAutoReady = 0;
  // The next co-op map this screen drew and asked for after a match, until
  // the room's settings next change.
  uint8_t m_bOwnMapDraw = 0;
  int16_t m_nOwnDrawnMap = 0;
  int32_t m_nHoverRole = 0;
  uint32_t m_nCardItemId = 0;
  int32_t m_nCardSlot = -1;
  uint32_t m_nCardTargetCharId = 0;
  int32_t m_nCardTargetIndex = -1;
  int m_nReadyCount = 0;
  SRoomMatchSetup m_MatchSetup;
  // The menus' camera where the match found it, put back on the return.
  float m_matSavedCamera[16] = {};
  uint8_t m_bCameraSaved = 0;
  std::u16string m_strShownTitle;  // the title line last written
  std::u16string m_strFittedTitle;  // that line as fitted to its widget
  WearKey m_ownWornDrawn;  // what the own figure was drawn wearing
  std::u16string m_strShownAiNote;  // the computer players' line last shown (empty: hidden)
};

// The room screen's peer readiness, for the loading state's gauge: false
// without a room screen.
bool RoomPeerLatencyReady();
