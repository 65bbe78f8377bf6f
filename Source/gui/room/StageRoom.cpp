#include "gui/room/StageRoom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelShaderManager.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "actor/TeamKit.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/DataTextOps.h"
#include "data/GameDataManager.h"
#include "game/RoomTeam.h"
#include "gui/community/ChatPanel.h"
#include "gui/GUISystem.h"
#include "gui/GuiCharacter.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/StageWidgets.h"
#include "gui/community/StageMailbox.h"
#include "gui/front/CharacterProfile.h"
#include "net/client/GameRuleTable.h"
#include "net/lockstep/RoomCommandStream.h"

namespace {

constexpr int kKeyEnter = 28;
constexpr int kKeyPadEnter = 156;
constexpr size_t kLookNameOffset = 4;
constexpr size_t kLookCommentOffset = 68;
constexpr size_t kLookTextChars = 32;  // each wide text field: 64 bytes
constexpr size_t kLookExperienceOffset = 340;
constexpr size_t kAiEntrySize = 8;

// String-table texts.
constexpr int kTextEntered = 2165;
constexpr int kTextCaptainChanged = 2167;
constexpr int kTextGroundNameChanged = 2163;
constexpr int kTextGroundSettingChanged = 2162;
constexpr int kTextGroundChanged = 2161;  // "Captain changed the map to %s."
constexpr int kTextNextCoopMap = 2375;    // the captain's own draw of the next co-op map
constexpr int kTextModeChanged = 2160;
constexpr int kTextLimitChanged = 2164;
constexpr int kTextStartsIn = 2168;
constexpr int kTextStartsInOneSecond = 4360;  // the count's last second, in the singular
constexpr int kTextSecret = 2169;
constexpr int kTextCannotChangeVs = 2170;
constexpr int kTextComputersCoopOnly = 2361;
constexpr int kTextComputersFillTheMatch = 2342;
constexpr int kTextComputersFillPeoplesPlaces = 2362;
constexpr int kTextKeeper = 4640;
constexpr int kTextStartsByItself = 2365;
constexpr int kTextReadyByItself = 2366;
constexpr int kTextCountHeldOnExit = 2367;
constexpr int kTextCountStopped = 5012;  // the announced count broken off before its start
// Tooltips: the three role icons (attacker, helper, defender), Move.
constexpr int kTextRoleTips = 2369;
constexpr int kTextMoveTip = 2372;

bool LeftButton(const BRELGUI::CEventArgs& args) {
  const auto* a = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&args);
  return a && a->GetMouseButton() == 0;
}

// A text's first "%s" (or "%d") replaced; the text is never a format.
std::u16string Replace(std::u16string text, const char16_t* mark, const std::u16string& with) {
  const size_t at = text.find(mark);
  if (at != std::u16string::npos) text.replace(at, 2, with);
  return text;
}

std::u16string Number(long long v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// A wide text field of a block, cut at its first zero and never past it.
std::u16string ReadField(const uint8_t* block, size_t offset, size_t chars) {
  std::u16string s;
  for (size_t i = 0; i < chars; ++i) {
    const char16_t c = yb::LoadLE<uint16_t>(block + offset + 2 * i);
    if (!c) break;
    s.push_back(c);
  }
  return s;
}

// Writes a text into a field of `chars` units, cut to leave its zero.
void WriteField(uint8_t* block, size_t offset, size_t chars, const std::u16string& text) {
  const size_t n = std::min(text.size(), chars - 1);
  for (size_t i = 0; i < chars; ++i) yb::StoreLE<uint16_t>(block + offset + 2 * i, i < n ? text[i] : 0);
}

std::u16string Wide(const std::string& utf8) { return yb::Utf8ToUtf16(utf8); }

std::u16string ModeText(IRoomWorld& w, int mode) {
  switch (mode) {
    case 1: case 8: return w.Text(2100);
    case 2: case 9: return w.Text(2101);
    case 3: case 10: return w.Text(2102);
    case 4: return w.Text(2103);
    case 6: return w.Text(2112);
    default: return CStageRoom::IsCoopMode(mode) ? w.Text(2118) : std::u16string();
  }
}

const char16_t* const kVsTexts[] = {u" 1 v 1", u" 2 v 1", u" 2 v 2", u" 3 v 2", u" 3 v 3"};

const char16_t* LimitText(int limit) { return limit >= 2 && limit <= 6 ? kVsTexts[limit - 2] : nullptr; }

const char16_t* CoopText(int mode) {
  switch (mode) {
    case 17: return u" 2 v 2";
    case 18: return u" 1 v 1";
    default: return u" 2 v 1";
  }
}

// The settings panel's player counts, one list per mode family (normal
// modes, friendly, co-op); the panel shows the list that fits the mode.
struct SFamilyCombo {
  const char* name;
  std::initializer_list<int> texts;  // indices into kVsTexts
};
const SFamilyCombo kFamilyCombos[] = {{"gui_room_gi_map_player", {0, 2, 4}},
                                      {"gui_room_gi_map_player_friend", {0, 1, 2, 3, 4}},
                                      {"gui_room_gi_map_player_coop", {0, 1, 2}}};

// The family list of a mode: 1 friendly, 2 co-op, 0 the others.
int FamilyOfMode(int mode) { return mode == 6 ? 1 : CStageRoom::IsCoopMode(mode) ? 2 : 0; }

}  // namespace

uint32_t SRoomSlot::CharacterId() const { return yb::LoadLE<uint32_t>(look.data()); }

std::u16string SRoomSlot::Name() const { return ReadField(look.data(), kLookNameOffset, kLookTextChars); }

CStageRoom::CStageRoom() : m_pWorld(&ProgramRoomWorld()) {
  using H = bool (CStageRoom::*)(const BRELGUI::CEventArgs&);
  auto bind = [this](const char* name, H handler) {
    m_functors.push_back(std::make_unique<CMemberEventFunctor<CStageRoom>>(this, handler));
    RegisterHandler(name, m_functors.back().get());
  };
  bind("MC_exit", &CStageRoom::MC_exit);
  bind("MC_ready", &CStageRoom::MC_ready);
  bind("MC_start", &CStageRoom::MC_start);
  bind("MC_pi_close", &CStageRoom::MC_pi_close);
  bind("MC_change", &CStageRoom::MC_change);
  bind("MC_updateAI", &CStageRoom::MC_updateAI);
  bind("MC_pi_kickout", &CStageRoom::MC_pi_kickout);
  bind("MC_gi", &CStageRoom::MC_gi);
  bind("MC_gi_close", &CStageRoom::MC_gi_close);
  bind("MC_gi_change", &CStageRoom::MC_gi_change);
  bind("MC_gi_map_l", &CStageRoom::MC_gi_map_l);
  bind("MC_gi_map_r", &CStageRoom::MC_gi_map_r);
  bind("MC_gi_pw", &CStageRoom::MC_gi_pw);
  bind("MC_pi_change", &CStageRoom::MC_pi_change);
  bind("MC_gi_mode_l", &CStageRoom::MC_gi_mode_l);
  bind("MC_gi_mode_r", &CStageRoom::MC_gi_mode_r);
  bind("MC_gi_map_random", &CStageRoom::MC_gi_map_random);
  bind("LSA_change_num", &CStageRoom::LSA_change_num);
  bind("MBU_attacker", &CStageRoom::MBU_attacker);
  bind("MBU_helper", &CStageRoom::MBU_helper);
  bind("MBU_defender", &CStageRoom::MBU_defender);
  bind("MC_pi_whisper", &CStageRoom::MC_pi_whisper);
  bind("MBU_pi_add", &CStageRoom::MBU_pi_add);
  bind("MBU_invite", &CStageRoom::MBU_invite);
  bind("IMEOn", &CStageRoom::IMEOn);
  bind("IMEOff", &CStageRoom::IMEOff);
  bind("MC_pi_usecard", &CStageRoom::MC_pi_usecard);
  bind("ME_attacker", &CStageRoom::ME_attacker);
  bind("ML_attacker", &CStageRoom::ML_attacker);
  bind("ME_helper", &CStageRoom::ME_helper);
  bind("ML_helper", &CStageRoom::ML_attacker);
  bind("ME_defender", &CStageRoom::ME_defender);
  bind("ML_defender", &CStageRoom::ML_attacker);
  bind("CoopTipsEnter", &CStageRoom::CoopTipsEnter);
  bind("CoopTipsLeave", &CStageRoom::CoopTipsLeave);
  bind("TipsEnter", &CStageRoom::TipsEnter);
  bind("TipsLeave", &CStageRoom::TipsLeave);
  bind("TipsMove", &CStageRoom::TipsMove);
}

CStageRoom::~CStageRoom() {
  for (CGuiCharacter* gk : m_apGoalkeepers) {
    if (gk && gk->GetParent()) gk->GetParent()->RemoveChild(gk);
    delete gk;
  }
  for (BrelNode* node : m_apPreviewNodes) {
    if (node && node->GetParent()) node->GetParent()->RemoveChild(node);
    delete node;
  }
}

void CStageRoom::SetWorld(IRoomWorld* world) { m_pWorld = world ? world : &ProgramRoomWorld(); }

const char* CStageRoom::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_room.xml";
  return m_strPath.c_str();
}

bool CStageRoom::IsEventChannel() const { return m_pWorld->LobbyKind() == kEventLobbyKind; }

bool CStageRoom::GuiActive() const { return g_pGUISystem && g_pGUISystem->m_bActive; }

SRoomSlot* CStageRoom::OwnRecord() {
  const int seat = m_pWorld->LocalSeat();
  return seat >= 0 && seat < kPositions ? &m_aSlots[seat] : nullptr;
}

const SRoomSlot* CStageRoom::OwnRecord() const {
  const int seat = m_pWorld->LocalSeat();
  return seat >= 0 && seat < kPositions ? &m_aSlots[seat] : nullptr;
}

uint8_t CStageRoom::OwnState() const {
  const int seat = m_pWorld->LocalSeat();
  return seat >= 0 && seat < kPositions ? m_pWorld->SeatState(seat) : 0;
}

void CStageRoom::WithdrawReady() {
  if (m_pWorld->LocalSeat() >= 0 && OwnState() == 1) m_pWorld->SendUnready();
}

void CStageRoom::RequestReady() {
  if (m_bLeaveSent) return;
  if (m_pWorld->LocalSeat() >= 0 && OwnState() == 0) {
    m_pWorld->SendReady();
    // The start the count announced is on its way: nothing to take back.
    m_bCountAnnounced = 0;
  }
}

void CStageRoom::BreakOffAnnouncedCount() {
  if (!m_bCountAnnounced) return;
  m_bCountAnnounced = 0;
  // The room heard "Game starts in N seconds." and the start will not come
  // then: one line says the count stopped, so the chat never holds a
  // promise the line under the buttons (the count begun afresh) denies.
  BREL_Print("room: the announced start count stopped at %d\n", m_nAutoReadyCountdown);
  m_pWorld->SendRoomChat(CountRecipients(), m_pWorld->Text(kTextCountStopped));
}

std::vector<uint32_t> CStageRoom::CountRecipients() const {
  int32_t ids[6] = {0, 0, 0, 0, 0, 0};
  GetSlotMemberIds(ids);
  std::vector<uint32_t> to;
  for (int32_t id : ids)
    if (id) to.push_back(static_cast<uint32_t>(id));
  return to;
}

void CStageRoom::SystemText(int id, const std::u16string& name) { RoomLine(Replace(m_pWorld->Text(id), u"%s", name)); }

void CStageRoom::RoomLine(const std::u16string& text) {
  if (text.empty()) return;
  if (std::find(m_vRoomLines.begin(), m_vRoomLines.end(), text) == m_vRoomLines.end()) m_vRoomLines.push_back(text);
  m_pWorld->SystemLine(text);
}

void CStageRoom::EnableAutoReady(bool on) {
  BREL_Print("----EnableAutoReady:%d\n", on ? 1 : 0);
  m_bAutoReady = on ? 1 : 0;
  // Off, the count starts again from its beginning, as the room's next
  // update would set it: a screen that stops the room's updates while it
  // is open (and turns auto-ready on as it closes) finds no count run
  // down nearly to the start.
  if (!on) {
    m_nAutoReadyCountdown = kAutoReadyFrames;
    ShowStartCount(0, 0);
  }
}

// ---- Screen hooks ----

void CStageRoom::Init() {
  CStage::Init();
  m_nInfoPanelPlayerId = -1;
  // The room scene ships no scene file: the screen builds its named nodes.
  if (!GetScenePart(0).root) GetScenePart(0).root = CRoomScene::BuildTree();
  BRELGUIX::CEditboxWidget("gui_room_gi_master_pw_text").SetMaxTextLen(31);
  BRELGUIX::CEditboxWidget("gui_room_gi_master_name_text").SetMaxTextLen(31);
  BRELGUIX::CWidget("gui_room_event").SetVisible(false);
  // The tooltips' texts, in the high half of the widgets' user data.
  const char* const roleIcons[] = {"gui_room_role_label_attacker", "gui_room_role_label_helper",
                                   "gui_room_role_label_defender"};
  for (int role = 0; role < 3; ++role)
    BRELGUIX::CWidget(roleIcons[role]).SetUserData(static_cast<uint32_t>(kTextRoleTips + role) << 16);
  BRELGUIX::CWidget("gui_room_main_change").SetUserData(static_cast<uint32_t>(kTextMoveTip) << 16);
}

void CStageRoom::SetState(int state) {
  // Chat from the room goes to the room's members (placement 1).
  CChatPanel::Place(CChatPanel::PLACE_ROOM, false);
  BREL_Print("CStageRoom:SetState %d\n", state);
  CStage::SetState(state);
  if (g_pGUISystem) {
    // The empty stars' figure (bit 24) stays: the bar shows the same
    // balances in the room as on the screens around it.
    g_pGUISystem->m_nFlags &= ~((1u << 21) | (1u << 26));
    g_pGUISystem->m_nFlags |= 1u << 27;
  }
  if (GuiActive()) RefreshCoopSlots(1, false);
  m_nCoopTipDelay = m_nCoopTipPeriod = 0;
  if (state == 0) {
    SetWidgetChildrenVisible("gui_room", false);
    for (const char* w : {"gui_room_event", "gui_room_pi", "gui_room_gi"}) SetWidgetVisible(w, false);
    m_nGroundInfoAnim = 0;
    m_bKickOutPending = 0;
    m_bRoleHover = 0;
    m_bOwnMapDraw = 0;
    m_pWorld->ReArmGameStart();
    m_nPlayerNumRefresh = -1;
    m_bInMatch = 0;
    m_bCountAwaitsRoom = 0;
    m_bLeaveSent = 0;
    m_nExitLock = 30;
    InitPlayerNumCombo();
    const bool event = IsEventChannel();
    m_nRole = event ? m_pWorld->EventRole() : m_pWorld->ReadRole(m_pWorld->CurrentCharacterId());
    ShowRolePicker(!event);
    for (const char* w : {"gui_room_main_change", "gui_room_main_info", "gui_room_main_invite"})
      SetWidgetVisible(w, !event);
    SetWidgetVisible("gui_room_main_event", event);
    m_pWorld->SendRole(m_nRole);
  } else if (state == 3) {
    SetWidgetChildrenVisible("gui_room", true);
    SetWidgetVisible("gui_room_pi", false);
    SetWidgetVisible("gui_room_gi", false);
    // Shown with the screen, the start's three reasons would stand one
    // over another: the buttons say again which one holds.
    ApplyButtons();
    // The co-op bubbles and the create markers show only on their own cue
    // (a greeting, a pointer over an empty place), not with the screen.
    RefreshCoopSlots(-1, false);
    ShowCoopCreateMarker(-1, false);
    // The role card shows only while the pointer rests on a role button.
    RefreshRolePanel();
    m_bGameInfoOpen = 0;
    if (g_pGUISystem) g_pGUISystem->m_nFlags |= 1u << 25;
    CChatPanel::Place(CChatPanel::PLACE_ROOM, true);
  }
  SetWidgetVisible("gui_room_event", false);
}

void CStageRoom::OnCameraAnimaionOver(int camera) {
  if (camera != 0) return;
  BREL_Print("---CStageRoom:OnCameraAnimaionOver %d\n", GetState());
  if (GetState() == 0) {
    EnableAutoReady(true);
    m_nAutoReadyCountdown = kAutoReadyFrames;
    if (g_pGUISystem) {
      // The room list hands over (its create preview goes) and is no longer
      // shown: left open, every later room redraw would hide "gui_room",
      // the title and the buttons with it.
      g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 19);
      g_pGUISystem->SetStageFlag(GUI_STAGE_ROOMLIST, false);
      g_pGUISystem->OpenStage(kSlot, 3);
      g_pGUISystem->RefreshStages();
    } else {
      SetState(3);
    }
    // The computer players of a co-op room greet at once.
    if (IsCoopMode(m_RoomInfo.mode)) RefreshCoopSlots(m_RoomInfo.mode == 18 ? 2 : 1, true);
  } else if (GetState() == 1) {
    LoadMapPreview(true);
    LoadGoalkeepers(true);
    m_PeerLatency.clear();
  }
}

void CStageRoom::Update() {
  GroundChangeStep();
  CalPing();
  CoopTipStep();
  for (SRoomSlot& s : m_aSlots)
    if (s.occupied && !s.ai && s.clickGuard > 0) --s.clickGuard;
  AutoReadyStep();
  FollowOwnWear();
  if (GuiActive()) {
    const std::u16string title = FormatTitle();
    // On its one line: a long name gives way, the mode and count stay whole.
    // Fitted again only when the title or the widget's text changed (the
    // fit measures the line once per character it cuts).
    BRELGUIX::CWidget titleWidget("gui_room_title");
    if (title != m_strShownTitle || titleWidget.GetTextW() != m_strFittedTitle) {
      std::u16string before, after;
      TitleParts(before, after);
      m_strFittedTitle = stagewidgets::FitLineCutting("gui_room_title", before, m_RoomInfo.name, after);
    }
    if (title != m_strShownTitle) BREL_Print("room: title %s\n", yb::Utf16ToUtf8(title).c_str());
    m_strShownTitle = title;
  }
  if (m_nPlayerNumRefresh >= 0 && m_nPlayerNumRefresh-- == 0) InitPlayerNumCombo();
  if (GuiActive()) {
    BRELGUIX::CWidget exitButton("gui_room_main_exit");
    if (IsEventChannel()) {
      if (m_nExitLock > 0) --m_nExitLock;
      exitButton.SetEnabled(m_nExitLock <= 0 && m_RoomInfo.memberCount != m_RoomInfo.userLimit);
    } else {
      exitButton.SetEnabled(true);
    }
  }
}

void CStageRoom::ShutCB() {
  if (m_bPeerFailed || m_bKickOutPending) {
    if (g_pGUISystem) g_pGUISystem->NextStep();
    return;
  }
  CalPing();
}

namespace {
BrelNode* MenuCameraNode() {
  return g_pGUISystem && g_pGUISystem->GetSceneModel() ? g_pGUISystem->GetSceneModel()->GetSubNode("camera0_node")
                                                       : nullptr;
}
}  // namespace

void CStageRoom::SuspendCB() {
  if (GuiServices().GetGameModeKind() != 1) return;
  if (BrelNode* camera = MenuCameraNode()) {
    const BrelMat4& m = camera->GetMatrix();
    static_assert(sizeof m_matSavedCamera == sizeof(BrelMat4), "a camera matrix is 16 floats");
    std::memcpy(m_matSavedCamera, &m, sizeof m_matSavedCamera);
    m_bCameraSaved = 1;
  }
  EnableAutoReady(false);
}

void CStageRoom::ResumeCB() {
  BREL_Print("CStageRoom::ResumeCB\n");
  m_pWorld->ReArmGameStart();
  if (GuiServices().GetGameModeKind() == 1 && !GuiServices().GetReplayFlag() && m_bInMatch) {
    m_bInMatch = 0;
    if (g_pGUISystem) g_pGUISystem->OpenStage(kSlot, 3);
    BrelNode* camera = MenuCameraNode();
    if (m_bCameraSaved && camera) {
      BrelMat4 m;
      std::memcpy(&m, m_matSavedCamera, sizeof m_matSavedCamera);
      camera->SetMatrix(m);
      BREL_Print("room: the menu camera is back where the match found it\n");
    }
    m_bCameraSaved = 0;
    UpdateRoomScene(-1);
    RefreshCreateSettings();
    InitPlayerNumCombo();
    LoadMapPreview(false);
    LoadGoalkeepers(false);
    EnableAutoReady(true);
    m_nAutoReadyCountdown = kAutoReadyFrames;
    // The person is still on the result's way back (the cover over the
    // menus): the count waits to start until he sees the room.
    m_bCountAwaitsRoom = 1;
    if (m_bKickOutPending) {
      m_bKickOutPending = 0;
      // Back from a match whose room is gone: the room list shows at once,
      // not after the menu camera's flight over an empty floor.
      m_bLeaveAtOnce = 1;
      OnMSG_Room_KickOut(static_cast<uint16_t>(m_nKickOutRoomId));
      m_bLeaveAtOnce = 0;
    } else if (const SRoomSlot* own = OwnRecord();
               own && own->captain && IsCoopMode(m_RoomInfo.mode) && m_pWorld->LobbyKind() == 2) {
      // A co-op captain's room plays its next match on another of the
      // co-op maps.
      const std::vector<int32_t> maps = m_pWorld->MapList(4);
      if (!maps.empty()) {
        m_EditRoomInfo = m_RoomInfo;
        m_EditRoomInfo.mapId = static_cast<int16_t>(maps[static_cast<size_t>(std::rand()) % maps.size()]);
        m_pWorld->SendSettings(m_EditRoomInfo.mapId, m_EditRoomInfo.mode);
        m_bOwnMapDraw = 1;
        m_nOwnDrawnMap = m_EditRoomInfo.mapId;
      }
    }
    if (g_pGUISystem) g_pGUISystem->m_bReturnedFromMatch = true;
  }
  if (g_pGUISystem && g_pGUISystem->m_nCurrentStage == kSlot) CChatPanel::Place(CChatPanel::PLACE_ROOM, true);
}

void CStageRoom::OnClose() {
  m_scene.Clear(GetScenePart(0).root);
  LoadMapPreview(true);
  LoadGoalkeepers(true);
  m_nGroundInfoAnim = 0;
}

int CStageRoom::OnKeyboardKeyUp(const BREL_UEvent& event) {
  if (IsEventChannel() || GetState() != 3) return 1;
  if (event.code != kKeyEnter && event.code != kKeyPadEnter) return 1;
  for (const char* w : {"gui_room_gi", "gui_room_pi", "gui_room_player_num_combox__auto_droplist__"})
    if (BRELGUIX::CWidget(w).IsVisible()) return 1;
  // The chat panel opens its input line on its next update.
  if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->m_bInputPending = true;
  return 1;
}

// ---- Members ----

void CStageRoom::BuildMember(SRoomSlot& out, const RoomSlotInfo& slot, int position) const {
  out = SRoomSlot();
  out.occupied = 1;
  out.state = m_pWorld->SeatState(position);
  out.role = m_pWorld->SeatRole(position);
  out.playerId = slot.playerId;
  out.captain = slot.captain;
  out.clientSlot = slot.slotIndex;
  if (slot.hasLook) std::memcpy(out.look.data(), slot.block, out.look.size());
  int32_t rank[2] = {0, 2};
  CGameDataManager::GetRankIconByExp(yb::LoadLE<int32_t>(out.look.data() + kLookExperienceOffset), rank);
  out.icons[0] = static_cast<uint32_t>(rank[0]);
  out.rankTier = rank[1];
  for (int kind = 1; kind <= 3; ++kind) out.icons[kind] = static_cast<uint32_t>(GetPlayerEmblemId(kind, out.look.data()));
}

void CStageRoom::OnRoomMemberJoin(int32_t slot) {
  const RoomSlotInfo* s = m_pWorld->Slot(slot);
  if (!s || !s->occupied) return;
  std::u16string name = ReadField(s->block, kLookNameOffset, kLookTextChars);
  if (s->seat >= 0 && s->seat < kPositions) {
    SRoomSlot& record = m_aSlots[s->seat];
    SRoomSlot built;
    BuildMember(built, *s, s->seat);
    if (record.occupied) built.clickGuard = record.clickGuard;
    record = built;
    UpdateRoomScene(s->seat);
  }
  SystemText(kTextEntered, name);
  if (s->characterId != m_pWorld->CurrentCharacterId()) m_PeerLatency[s->characterId] = SPeerLatency();
  m_RoomInfo.memberCount = CountHumanMembers();
}

void CStageRoom::OnRoomPositionChanged(int32_t seat) {
  if (seat < 0 || seat >= kPositions) return;
  SRoomSlot& record = m_aSlots[seat];
  const RoomSlotInfo* s = m_pWorld->SlotAtSeat(seat);
  if (s && s->occupied && s->hasLook) {
    SRoomSlot built;
    BuildMember(built, *s, seat);
    if (record.occupied) built.clickGuard = record.clickGuard;
    else if (seat == m_pWorld->LocalSeat() && OwnState() != 0) m_pWorld->SendUnready();
    record = built;
  } else {
    record.occupied = 0;
    record.captain = 0;
  }
  m_RoomInfo.memberCount = CountHumanMembers();
  UpdateRoomScene(seat);
  if (GuiActive()) RefreshGameInfo();
}

void CStageRoom::OnRoomMemberUpdate(int32_t slot) {
  const RoomSlotInfo* s = m_pWorld->Slot(slot);
  if (!s || !s->occupied || s->seat < 0 || s->seat >= kPositions) return;
  SRoomSlot& record = m_aSlots[s->seat];
  if (s->hasLook) {
    SRoomSlot built;
    BuildMember(built, *s, s->seat);
    if (record.occupied) built.clickGuard = record.clickGuard;
    record = built;
  } else {
    record.occupied = 0;
  }
  m_RoomInfo.memberCount = CountHumanMembers();
  UpdateRoomScene(s->seat);
}

void CStageRoom::OnRoomMemberLeft(int32_t slot) {
  const RoomSlotInfo* s = m_pWorld->Slot(slot);
  if (!s || !s->occupied || s->seat < 0 || s->seat >= kPositions) return;
  SRoomSlot& record = m_aSlots[s->seat];
  record.occupied = 0;
  record.captain = 0;
  if (m_nInfoPanelPlayerId >= 0 && static_cast<uint32_t>(m_nInfoPanelPlayerId) == s->playerId) ClosePlayerInfo();
  m_RoomInfo.memberCount = CountHumanMembers();
  UpdateRoomScene(s->seat);
  if (s->characterId != m_pWorld->CurrentCharacterId()) m_PeerLatency.erase(s->characterId);
}

void CStageRoom::OnCaptainChanged(int32_t slot) {
  const RoomSlotInfo* s = m_pWorld->Slot(slot);
  if (s && s->occupied && s->seat >= 0 && s->seat < kPositions) {
    for (int p = 0; p < kPositions; ++p)
      if (p != s->seat) m_aSlots[p].captain = 0;
    m_aSlots[s->seat].captain = s->captain;
    UpdateRoomScene(-1);
    SystemText(kTextCaptainChanged, ReadField(s->block, kLookNameOffset, kLookTextChars));
  }
  InitPlayerNumCombo();
  if (GuiActive()) {
    const SRoomSlot* own = OwnRecord();
    BRELGUIX::CWidget("gui_room_main_changestars").SetEnabled(own && own->captain);
  }
}

int CStageRoom::CountHumanMembers() const {
  int n = 0;
  for (const SRoomSlot& s : m_aSlots) n += s.occupied && !s.ai;
  return n;
}

void CStageRoom::GetSlotMemberIds(int32_t (&ids)[6]) const {
  for (int p = 0; p < kPositions; ++p)
    if (m_aSlots[p].occupied && !m_aSlots[p].ai) ids[p] = static_cast<int32_t>(m_aSlots[p].CharacterId());
}

void CStageRoom::GetMyRoomPlayerInfo(SRoomPlayerInfo* out) const {
  if (!out) return;
  *out = SRoomPlayerInfo();
  if (g_pGameDataManager)
    if (const SCharacterRecord* c = g_pGameDataManager->GetCurCharacter()) {
      int32_t rank[2] = {0, 0};
      CGameDataManager::GetRankIconByExp(yb::LoadLE<int32_t>(c->m_aData + kLookExperienceOffset), rank);
      out->rankIcon = static_cast<uint32_t>(rank[0]);
    }
  const size_t n = std::min<size_t>(m_RoomInfo.name.size(), 31);
  std::copy_n(m_RoomInfo.name.begin(), n, out->name);
  out->password = m_RoomInfo.password;
  out->roomId = m_RoomInfo.roomId;
  out->userLimit = static_cast<uint32_t>(m_RoomInfo.userLimit);
  out->mapId = m_RoomInfo.mapId;
  out->mode = m_RoomInfo.mode;
}

// ---- Room info ----

bool CStageRoom::ReadSettingsBlock(const uint8_t* data, uint32_t length, int16_t& mapId, uint16_t& mode) {
  // A short block sets only the fields it holds whole.
  if (data && length >= 2) mapId = yb::LoadLE<int16_t>(data);
  if (data && length >= 4) mode = yb::LoadLE<uint16_t>(data + 2);
  return data && length >= 4;
}

void CStageRoom::ResetRoomInfo() { m_RoomInfo = SRoomInfo(); }

void CStageRoom::OnMSG_RoomInfo(const SBrelRoomInfo* info) {
  ResetRoomInfo();
  if (!info) return;
  m_RoomInfo.name.assign(info->name, std::find(info->name, info->name + 32, u'\0'));
  m_RoomInfo.userLimit = static_cast<int32_t>(info->f48 & 0xFF);
  m_RoomInfo.valid = 1;
  m_RoomInfo.password = info->f44;
  m_RoomInfo.roomId = info->f46;
  if (!ReadSettingsBlock(info->data.data, info->data.size, m_RoomInfo.mapId, m_RoomInfo.mode))
    BREL_Print(1, "Room info: settings block of %u bytes, the missing part is left 0\n", info->data.size);
  WithdrawReady();
  RefreshCreateSettings();
  LoadMapPreview(false);
  LoadGoalkeepers(false);
  UpdateRoomScene(-1);
  InitPlayerNumCombo();
}

void CStageRoom::OnMSG_RoomNameUpdate(uint16_t room, const char16_t* name) {
  if (!m_RoomInfo.valid || room != m_RoomInfo.roomId || !name) return;
  std::u16string text(name, std::find(name, name + 32, u'\0'));
  if (text == m_RoomInfo.name) return;
  m_RoomInfo.name = text;
  RefreshCreateSettings();
  RoomLine(m_pWorld->Text(kTextGroundNameChanged));
}

void CStageRoom::OnMSG_RoomPasswordUpdate(uint16_t room, uint8_t value) {
  if (!m_RoomInfo.valid || room != m_RoomInfo.roomId || value == m_RoomInfo.password) return;
  m_RoomInfo.password = value;
  RefreshCreateSettings();
  RoomLine(m_pWorld->Text(kTextGroundSettingChanged));
  WithdrawReady();
}

void CStageRoom::OnMSG_SlotChange(uint16_t room, CNetBytes data) {
  if (!m_RoomInfo.valid || room != m_RoomInfo.roomId) return;
  int16_t mapId = m_RoomInfo.mapId;
  uint16_t mode = m_RoomInfo.mode;
  ReadSettingsBlock(data.data, data.size, mapId, mode);
  if (GuiActive()) {
    if (mapId != m_RoomInfo.mapId) {
      StartGroundChange();
      // The line names the map the room goes to; the one the captain's own
      // room drew after a co-op match says it is the next one of the round.
      std::u16string name = m_pWorld->Text(mapId == -1 ? 8999 : 9000 + mapId);
      std::replace(name.begin(), name.end(), u'\n', u' ');
      const bool drawn = m_bOwnMapDraw && mapId == m_nOwnDrawnMap;
      RoomLine(Replace(m_pWorld->Text(drawn ? kTextNextCoopMap : kTextGroundChanged), u"%s", name));
    }
    if (mode != m_RoomInfo.mode) RoomLine(m_pWorld->Text(kTextModeChanged));
  }
  m_RoomInfo.mapId = mapId;
  m_RoomInfo.mode = mode;
  m_bOwnMapDraw = 0;
  if (GuiActive()) {
    RefreshCreateSettings();
    WithdrawReady();
  }
  InitPlayerNumCombo();
  UpdateRoomScene(-1);
}

void CStageRoom::OnMSG_RoomUserLimitUpdate(uint16_t room, uint8_t limit) {
  if (!m_RoomInfo.valid || room != m_RoomInfo.roomId || limit == m_RoomInfo.userLimit) return;
  m_RoomInfo.userLimit = limit;
  UpdateRoomScene(-1);
  RefreshCreateSettings();
  RoomLine(m_pWorld->Text(kTextLimitChanged));
  WithdrawReady();
  InitPlayerNumCombo();
}

// ---- Ground change and map preview ----

namespace {
constexpr const char* kPreviewGroup = "map_preview_room";
constexpr const char* kGroundAnimation = "room_groundinfo";

// The ground animation on "room_node" has run out (an animation the scene
// lacks has no length and counts as run out at once).
bool GroundAnimationOver(BrelNode* room) {
  BrelAnimationController* c = room ? room->GetAnimation(kGroundAnimation) : nullptr;
  return !c || c->GetTimeMax() <= 0.0f || c->IsStop();
}
}  // namespace

void CStageRoom::StartGroundChange() {
  if (!GuiActive() || m_nGroundInfoAnim != 0) return;
  m_bSavedAutoReady = m_bAutoReady;
  m_bAutoReadySaved = 1;
  EnableAutoReady(false);
  m_nGroundInfoAnim = 1;
  if (BrelNode* room = CRoomScene::Node(GetScenePart(0).root, "room_node", 0)) {
    room->RemoveAllAnimations();
    room->CreateAnimation(kGroundAnimation)->Play(0.0f)->Speed(0.5f);
  }
}

void CStageRoom::GroundChangeStep() {
  if (m_nGroundInfoAnim == 0) return;
  BrelNode* room = CRoomScene::Node(GetScenePart(0).root, "room_node", 0);
  if (!GroundAnimationOver(room)) return;
  if (m_nGroundInfoAnim == 1) {
    // The ground has closed: the new map comes in while it opens again.
    LoadMapPreview(false);
    LoadGoalkeepers(false);
    if (room) {
      room->RemoveAllAnimations();
      BrelAnimationController* c = room->CreateAnimation(kGroundAnimation);
      c->Play(c->GetTimeMax())->Speed(-0.5f);
    }
    m_nGroundInfoAnim = 2;
    return;
  }
  m_nGroundInfoAnim = 0;
  EnableAutoReady(m_bAutoReadySaved ? m_bSavedAutoReady != 0 : true);
  m_bAutoReadySaved = 0;
  RefreshCreateSettings();
}

void CStageRoom::LoadGoalkeepers(bool release) {
  if (!GuiActive()) return;
  for (CGuiCharacter*& gk : m_apGoalkeepers) {
    if (gk && gk->GetParent()) gk->GetParent()->RemoveChild(gk);
    delete gk;
    gk = nullptr;
  }
  m_scene.ClearKeeperPlates();
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (groups.IsExistsResourceGroup("GoalKeeper")) groups.DestroyResourceGroup("GoalKeeper");
  std::string model, folder;
  if (release || !m_RoomInfo.valid || !m_pWorld->MapGoalkeeper(m_RoomInfo.mapId, model, folder) || model.empty()) return;
  groups.CreateResourceGroup("GoalKeeper");
  groups.AddResourceLocation("./Resource/goalkeeper/common", "FileSystem", "GoalKeeper");
  if (!folder.empty()) groups.AddResourceLocation(folder, "FileSystem", "GoalKeeper");
  groups.LoadResourceGroup("GoalKeeper");
  static const std::vector<SAnimEntry> kStill = {{0, "GK_noaction", 0}};
  for (int i = 0; i < 2; ++i) {
    auto* gk = new CGuiCharacter(BrelString(model), &kStill);
    ApplyCostume(*gk, model, i);
    // Keeper i stands on team i's side and wears its colours, as in the match.
    WearSideColour(*gk, "body", "skinUpper", ShippedTeamKits().KeeperColour(i));
    WearSideColour(*gk, "body", "skinTrousers", ShippedTeamKits().Colour(i));
    m_apGoalkeepers[static_cast<size_t>(i)] = gk;
    if (BrelNode* at = CRoomScene::Node(GetScenePart(0).root, "goalkeeper%d_node", i)) {
      at->AddChild(gk);
      at->EnableUpdate(true);
      at->EnableRender(true);
    }
    // Named as the members are: no figure in the room goes unnamed.
    m_scene.DrawKeeperPlate(GetScenePart(0).root, i, m_pWorld->Text(kTextKeeper));
  }
}

void CStageRoom::ApplyCostume(CGuiCharacter& model, const std::string& prefix, int kit) {
  auto* body = dynamic_cast<BrelEntity*>(model.GetSubHierarchy(prefix + "_body"));
  BrelMeshPtr mesh = body ? body->CloneMesh(BrelString(), false) : BrelMeshPtr();
  if (!mesh) return;
  static const char* const kParts[3][2] = {
      {"_body/clothesout", "skinClothSet"}, {"_body/shoe", "skinShoes"}, {"_body/trousers", "skinTrousers"}};
  for (const auto& part : kParts) {
    BrelShaderPtr clone = mesh->CloneShader(BrelString(prefix + part[0]), BrelString(part[1]), false, BrelString());
    if (!clone) continue;
    clone->SetCurrentFrame(kit);
    // Out of the manager: the other goalkeeper clones its own.
    BrelShaderManager::GetSingleton().Remove(clone->GetName());
  }
}

void CStageRoom::LoadMapPreview(bool release) {
  if (!GuiActive()) return;
  for (BrelNode*& node : m_apPreviewNodes) {
    if (!node) continue;
    if (node->GetParent()) node->GetParent()->RemoveChild(node);
    delete node;
    node = nullptr;
  }
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (groups.IsExistsResourceGroup(kPreviewGroup)) groups.DestroyResourceGroup(kPreviewGroup);
  if (release) return;
  const std::string folder = m_pWorld->MapPreviewFolder(m_RoomInfo.mapId);
  if (folder.empty()) return;
  groups.CreateResourceGroup(kPreviewGroup);
  groups.AddResourceLocation(folder, "FileSystem", kPreviewGroup);
  groups.LoadResourceGroup(kPreviewGroup);
  static const struct {
    const char* model;
    const char* holder;
    const char* node;
  } kParts[5] = {{"land_map_l.tsm", "l_node", "land_l_node"},
                 {"land_map_m.tsm", "m_node", "land_m_node"},
                 {"land_map_r.tsm", "r_node", "land_r_node"},
                 {"room_map_l.tsm", "l_node", "map_l_node"},
                 {"room_map_r.tsm", "r_node", "map_r_node"}};
  BrelNode* root = GetScenePart(0).root;
  for (size_t i = 0; i < 5; ++i) {
    BrelNode* holder = CRoomScene::Node(root, kParts[i].holder, 0);
    BrelNode* at = holder ? holder->GetSubNode(kParts[i].node) : nullptr;
    if (!at) continue;
    auto* model = new BrelModelNode(BrelString(kParts[i].model));
    // The screen frees its previews; a torn-down scene only lets them go.
    model->Dependent(false);
    model->SetRenderState(2, 1);
    at->AddChild(model);
    m_apPreviewNodes[i] = model;
  }
}

// ---- Leaving ----

bool CStageRoom::MC_exit(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  // The person is on the way out: no automatic ready or start may follow
  // the leave request while its answer is on the way.
  if (!m_bLeaveSent)
    BREL_Print("room: Exit pressed with the count at %d: the leave goes before any start\n", m_nAutoReadyCountdown);
  m_bLeaveSent = 1;
  EnableAutoReady(false);
  ShowStartCount(0, 0);
  m_pWorld->SendLeaveRoom();
  return true;
}

void CStageRoom::DeferKickOut(uint16_t room) {
  BREL_Print("CStageRoom::OnMSG_Room_KickOut\n");
  m_bKickOutPending = 1;
  m_nKickOutRoomId = room;
  m_nGroundInfoAnim = 0;
}

void CStageRoom::OnMSG_Room_KickOut(uint16_t room) {
  // A GUI state that is not running, or has run its way out already (step
  // 4), leaves on its return; one handing over to a match (step 3) leaves
  // now and stays in the menus (the leave takes it a step back).
  if (!GuiActive() || g_pGUISystem->CheckStep() >= 4) {
    DeferKickOut(room);
    return;
  }
  if (!m_RoomInfo.valid || room != m_RoomInfo.roomId) return;
  LeaveRoom();
}

void CStageRoom::ClosePopups() {
  if (!g_pGUISystem) return;
  // The status screen, the room's costume, skill and item pop-ups, the
  // mailbox, the attribute message and the player list belong to the room.
  static constexpr int kPopups[] = {GUI_STAGE_STATUS,  GUI_STAGE_ROOM_CLOTH,        GUI_STAGE_ROOM_SKILL,
                                    GUI_STAGE_ROOM_ITEM, GUI_STAGE_MAILBOX, GUI_STAGE_MESSAGE_ATTRIBUTE,
                                    GUI_STAGE_PLAYERLIST};
  for (int slot : kPopups) {
    if (!(g_pGUISystem->m_nFlags & CGUISystem::StageFlagBit(slot))) continue;
    if (slot == GUI_STAGE_MAILBOX) {
      if (auto* mailbox = dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(slot))) mailbox->CloseMailbox();
    }
    g_pGUISystem->SetStageFlag(slot, false);
    BREL_Print("room left: pop-up %s closed\n", CGUISystem::StageLayoutName(slot));
  }
}

std::vector<std::u16string> CStageRoom::CountdownTexts() {
  // Every second the countdown can announce, 5 down to 0, and its stop.
  std::vector<std::u16string> texts;
  if (const std::u16string stopped = m_pWorld->Text(kTextCountStopped); !stopped.empty()) texts.push_back(stopped);
  if (m_pWorld->Text(kTextStartsIn).empty()) return texts;
  for (int seconds = 0; seconds <= kCountdownChatFrames / kCountUpdatesPerSecond; ++seconds)
    texts.push_back(StartsInText(seconds));
  return texts;
}

std::u16string CStageRoom::StartsInText(int seconds) {
  if (seconds == 1) {
    const std::u16string one = m_pWorld->Text(kTextStartsInOneSecond);
    if (!one.empty()) return one;
  }
  return Replace(m_pWorld->Text(kTextStartsIn), u"%d", Number(seconds));
}

void CStageRoom::LeaveRoom() {
  m_bLeaveSent = 0;
  for (SRoomSlot& s : m_aSlots) {
    s.occupied = 0;
    s.captain = 0;
  }
  UpdateRoomScene(-1);
  m_pWorld->ResetRoomSlots();
  SetWidgetChildrenVisible("gui_room", false);
  if (g_pGlobalGUI) g_pGlobalGUI->ShowPanel(0, false);
  ClosePopups();
  ResetRoomInfo();
  m_vPendingAiChanges.clear();
  m_PeerLatency.clear();
  m_bCountAnnounced = 0;
  EnableAutoReady(false);
  // The chat keeps what people said: the room list shows the same panel,
  // and its views are emptied only when a channel is joined or a match
  // begins. The room's own lines go with the room, though: its start
  // countdown ("Game starts in 3 seconds." would be a stale promise out of
  // it) and its news (who entered, the captain, the settings).
  std::vector<std::u16string> gone = CountdownTexts();
  gone.insert(gone.end(), m_vRoomLines.begin(), m_vRoomLines.end());
  m_vRoomLines.clear();
  m_pWorld->DropChatLines(gone);
  if (g_pGUISystem) {
    g_pGUISystem->m_nFlags &= ~(1u << 25);
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 10);
    g_pGUISystem->SetStageFlag(kSlot, false);
    g_pGUISystem->RefreshStages();
  }
  SetState(1);
  if (IsEventChannel()) SetWidgetVisible("gui_room_event", true);
  // The room list waits in its leaving state for this move's end.
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, "camera_list_room", true, m_bLeaveAtOnce != 0);
  if (m_bLeaveAtOnce) BREL_Print("room left on the way back from the match: the room list shows at once\n");
  // A GUI state already shutting down for a match stays in the menus.
  if (g_pGUISystem && g_pGUISystem->CheckStep() == 3) g_pGUISystem->PriorStep();
}

// ---- Readiness and start ----

bool CStageRoom::MC_ready(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a) || IsEventChannel()) return true;
  if (OwnState() != 0) {
    BRELGUIX::CWidget("gui_room_main_change").SetEnabled(true);
    WithdrawReady();
  } else {
    BRELGUIX::CWidget("gui_room_main_change").SetEnabled(false);
    RequestReady();
  }
  return true;
}

bool CStageRoom::MC_start(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  RequestReady();
  BRELGUIX::CWidget("gui_room_main_start").SetEnabled(false);
  return true;
}

void CStageRoom::RequestPositionChange() {
  if (!m_RoomInfo.valid) return;
  const int32_t own = m_pWorld->LocalSlotIndex();
  if (own >= 0 && own < kPositions) m_pWorld->SendPositionChange(static_cast<uint8_t>(own));
}

bool CStageRoom::MC_change(const BRELGUI::CEventArgs& a) {
  if (LeftButton(a)) RequestPositionChange();
  return true;
}

void CStageRoom::ShowStartReason(const char* reason) {
  for (const char* w : {"gui_room_start_wait_players", "gui_room_start_wait_ready", "gui_room_start_wait_ai"})
    BRELGUIX::CWidget(w).SetVisible(reason != nullptr && std::strcmp(w, reason) == 0);
  if (reason != m_pStartReason && reason)
    BREL_Print("room: the start waits: %s\n", yb::Utf16ToUtf8(BRELGUIX::CWidget(reason).GetTextW()).c_str());
  m_pStartReason = reason;
}

void CStageRoom::ApplyButtons() {
  if (!GuiActive()) return;
  BRELGUIX::CWidget start("gui_room_main_start"), ready("gui_room_main_ready"), change("gui_room_main_change");
  const int seat = m_pWorld->LocalSeat();
  const uint8_t own = OwnState();
  if (IsEventChannel()) {
    start.SetVisible(false);
    ready.SetVisible(seat >= 0);
    if (seat >= 0) {
      ready.SetEnabled(true);
      BRELGUIX::CCheckboxWidget("gui_room_main_ready").SetSelected(own != 0);
    }
    return;
  }
  if (seat < 0) {
    start.SetVisible(false);
    ready.SetVisible(false);
    change.SetEnabled(false);
    return;
  }
  if (m_aSlots[seat].captain) {
    start.SetVisible(true);
    // Why a captain cannot start yet, under the button.
    const char* reason = nullptr;
    if (!m_RoomInfo.valid) {
      start.SetEnabled(false);
    } else if (m_RoomInfo.memberCount != m_RoomInfo.userLimit || m_nReadyCount != m_RoomInfo.memberCount - 1) {
      start.SetEnabled(false);
      WithdrawReady();
      reason = m_RoomInfo.memberCount != m_RoomInfo.userLimit ? "gui_room_start_wait_players" : "gui_room_start_wait_ready";
    } else {
      start.SetEnabled(m_vPendingAiChanges.empty());
      if (!m_vPendingAiChanges.empty()) reason = "gui_room_start_wait_ai";
    }
    ShowStartReason(reason);
    change.SetEnabled(true);
    ready.SetVisible(false);
    SetWidgetVisible("gui_room_player_num_tital", true);
  } else {
    ShowStartReason(nullptr);
    start.SetVisible(false);
    ready.SetVisible(true);
    ready.SetEnabled(true);
    BRELGUIX::CCheckboxWidget("gui_room_main_ready").SetSelected(own != 0);
    change.SetEnabled(own == 0);
    SetWidgetVisible("gui_room_player_num_tital", false);
  }
}

bool CStageRoom::ExitPointedAt() {
  const BRELGUI::CGuiSystem& gui = BRELGUI::CGuiSystem::Get();
  const BRELGUI::CWindow* exit = gui.GetWindow("gui_room_main_exit");
  if (!exit || !exit->IsVisible() || !exit->IsEnabled()) return false;
  for (const BRELGUI::CWindow* w = gui.GetHoverWindow(); w; w = w->GetParent())
    if (w == exit) return true;
  return false;
}

void CStageRoom::ShowStartCount(int textId, int seconds) {
  std::u16string text;
  if (textId) text = Replace(m_pWorld->Text(textId), u"%d", Number(seconds));
  if (GuiActive()) {
    BRELGUIX::CWidget count("gui_room_start_count");
    count.SetTextW(text);
    count.SetVisible(!text.empty());
  }
  if (text != m_strShownCount && !text.empty()) BREL_Print("room: count %s\n", yb::Utf16ToUtf8(text).c_str());
  m_strShownCount = text;
}

bool CStageRoom::RoomInSight() const {
  if (!g_pGUISystem) return true;
  return g_pGUISystem->m_bActive && !g_pGUISystem->IsFading() && g_pGUISystem->IsStageVisible(kSlot) && GetState() == 3;
}

void CStageRoom::AutoReadyStep() {
  if (m_bCountAwaitsRoom && m_bAutoReady) {
    if (!RoomInSight()) {
      m_nAutoReadyCountdown = kAutoReadyFrames;
      ShowStartCount(0, 0);
      return;
    }
    m_bCountAwaitsRoom = 0;
    m_nAutoReadyCountdown = kAutoReadyFrames;
    BREL_Print("room: back from the match and in sight: the count starts from its beginning\n");
  }
  if (!m_bAutoReady || OwnState() != 0 || m_bLeaveSent) {
    // Switched off (a panel over the room) the count starts afresh later;
    // ready or leaving, the start went out or the room's lines go with it.
    if (!m_bAutoReady && OwnState() == 0 && !m_bLeaveSent) BreakOffAnnouncedCount();
    m_bCountAnnounced = 0;
    m_nAutoReadyCountdown = kAutoReadyFrames;
    ShowStartCount(0, 0);
    return;
  }
  const SRoomSlot* own = OwnRecord();
  const bool occupied = own && own->occupied;
  const bool captain = occupied && own->captain;
  const bool event = IsEventChannel();
  BRELGUIX::CWidget start("gui_room_main_start");
  // The count the person sees: a captain's only while it leads to a start
  // (a disabled start holds it), a member's to his own ready.
  const bool counting = occupied && !event && m_nAutoReadyCountdown >= 0 && (!captain || start.IsEnabled());
  // A person on the way out, the pointer on Exit, is never started into a
  // match by the count: it stands still (no ready, no countdown line) until
  // the pointer leaves Exit or the click takes him out of the room.
  if (ExitPointedAt()) {
    if (!m_bExitHold) BREL_Print("room: the pointer on Exit holds the start's count at %d\n", m_nAutoReadyCountdown);
    m_bExitHold = 1;
    ShowStartCount(counting ? kTextCountHeldOnExit : 0, 0);
    return;
  }
  m_bExitHold = 0;
  if (counting) {
    // The seconds the room's chat announces and the start keeps to: the
    // count's own 30 updates to a second, so the line under the buttons
    // never says another time than the chat beside it.
    ShowStartCount(captain ? kTextStartsByItself : kTextReadyByItself,
                   (m_nAutoReadyCountdown + kCountUpdatesPerSecond - 1) / kCountUpdatesPerSecond);
  } else {
    ShowStartCount(0, 0);
  }
  if (m_nAutoReadyCountdown == 0 && occupied) {
    if (captain && event) {
      RequestReady();
    } else if (captain) {
      if (start.IsEnabled()) {
        RequestReady();
        start.SetEnabled(false);
      }
    } else {
      BRELGUIX::CWidget("gui_room_main_change").SetEnabled(false);
      RequestReady();
    }
  }
  if (m_nAutoReadyCountdown % kCountUpdatesPerSecond == 0 && m_nAutoReadyCountdown <= kCountdownChatFrames &&
      !event && captain && start.IsEnabled()) {
    const int seconds = m_nAutoReadyCountdown / kCountUpdatesPerSecond;
    BREL_Print("--------------------------------%d\n", seconds);
    m_pWorld->SendRoomChat(CountRecipients(), StartsInText(seconds));
    m_bCountAnnounced = seconds > 0;
  }
  if (m_nAutoReadyCountdown < 0) return;
  if (!occupied) {
    m_nAutoReadyCountdown = kAutoReadyFrames;
  } else if (captain && event) {
    if (--m_nAutoReadyCountdown < 0) m_nAutoReadyCountdown = kAutoReadyFrames;
  } else if (captain) {
    if (!start.IsEnabled()) m_nAutoReadyCountdown = 9000;
    else --m_nAutoReadyCountdown;
  } else {
    --m_nAutoReadyCountdown;
  }
  // Set back (the start greyed, the seat left) after the room heard it.
  if (m_nAutoReadyCountdown > kCountdownChatFrames) BreakOffAnnouncedCount();
}

void CStageRoom::OnMSG_GameStart(uint32_t value) {
  // A start that crossed the person's leave on its way (the count's ready,
  // or the server's own start, sent before the leave reached it): the room
  // is being left, and the leave's answer takes him to the room list.
  if (m_bLeaveSent) {
    BREL_Print("room: the game start came after Exit was pressed: no match, the room is left\n");
    return;
  }
  SRoomMatchSetup& m = m_MatchSetup;
  m = SRoomMatchSetup();
  // The room's mode is a game type index: its rule code's category 6 (the
  // co-op games) numbers the peers by room slot, the others by position.
  const bool bySlot = (GameRuleCode(m_RoomInfo.mode) & 0xF000) == 0x6000;
  for (int i = 0; i < kPositions; ++i) {
    const RoomSlotInfo* s = bySlot ? m_pWorld->Slot(i) : m_pWorld->SlotAtSeat(i);
    m.peers[i] = s && s->occupied ? static_cast<int32_t>(s->playerId) : -1;
  }
  m_pWorld->SendPlayerState(3);
  m.mapId = m_RoomInfo.mapId;
  m.roomId = m_RoomInfo.roomId;
  m.roomName = m_RoomInfo.name;
  BREL_Print(" Game Map ID %d \n ", m.mapId);
  m.ownPosition = m_pWorld->LocalSeat();
  m.mode = m_RoomInfo.mode;
  m.startValue = value;
  m.lobbyKind = m_pWorld->LobbyKind();
  m.eventId = IsEventChannel() ? m_pWorld->EventId() : -1;
  for (int p = 0; p < kPositions; ++p) {
    const SRoomSlot& s = m_aSlots[p];
    if (!s.occupied) continue;
    SRoomMatchPlayer player;
    player.team = TeamOfRoomPlace(p);
    player.position = p;
    player.id = s.ai ? s.playerId : static_cast<uint32_t>(s.clientSlot);
    player.role = s.role;
    player.look = s.look;
    player.icons = s.icons;
    player.rankTier = s.ai ? 3 : s.rankTier;
    player.ai = s.ai;
    (s.ai ? m.computers : m.humans)[p] = player;
    BREL_Print("[%d]%s:UA:%d\n", p, yb::Utf16ToUtf8(s.Name()).c_str(), yb::LoadLE<int32_t>(s.look.data() + 220));
  }
  m_bPeerFailed = 0;
  m_pWorld->StartGameWhenPeersReady();
  m_pWorld->WriteRole(m_pWorld->CurrentCharacterId(), m_nRole);
  m_pWorld->SetCoopFlag(IsCoopMode(m_RoomInfo.mode));
  m_pWorld->SetGameModeKind(1);
  m_bKickOutPending = 0;
  m_pWorld->ClearMatchFlags();
  // The seats of the match: the room's user limit, except that a room for
  // one person is a match against computer players on every other seat
  // (with a single seat it would be one player on an empty pitch), and a
  // co-op room plays on the places of its mode's people and computer
  // players (a person's place left open takes a computer player).
  const int seats = IsCoopMode(m_RoomInfo.mode)       ? CoopMatchSeats(m_RoomInfo.mode)
                    : m_RoomInfo.userLimit == 1 ? kPositions
                                                : m_RoomInfo.userLimit;
  m_pWorld->PrepareMatch(m, seats);
  m_pWorld->HandOverToMatch();
  m_bInMatch = 1;
  // Team size: players per team less one (1 v 1 is 0).
  const uint32_t teamSize = static_cast<uint32_t>(std::max(0, (seats + 1) / 2 - 1));
  m_pWorld->SetMatchPlayers(teamSize, m.peers);
}

// ---- Room scene ----

void CStageRoom::UpdateRoomScene(int position) {
  m_nReadyCount = 0;
  for (int p = 0; p < kPositions; ++p)
    m_nReadyCount += m_aSlots[p].occupied && !m_aSlots[p].ai && m_pWorld->SeatState(p) != 0;
  if (!m_RoomInfo.valid) return;
  BrelNode* root = GetScenePart(0).root;
  const bool event = IsEventChannel();
  const uint32_t local = m_pWorld->LocalPlayerId();
  for (int p = 0; p < kPositions; ++p) {
    if (position != -1 && p != position) continue;
    const SRoomSlot& s = m_aSlots[p];
    if (s.occupied) {
      SRoomSceneMember m;
      m.occupied = true;
      m.ai = s.ai;
      m.ready = s.ai ? true : m_pWorld->SeatState(p) != 0;
      m.captain = s.captain != 0;
      m.local = !s.ai && s.playerId == local;
      m.sex = s.Sex();
      m.role = s.role;
      m.name = s.Name();
      m.icons = s.icons;
      m.ping = s.ai ? 0 : m_pWorld->PeerPing(s.playerId);
      for (int i = 0; i < 12; ++i) m.appearance[i] = yb::LoadLE<uint32_t>(s.look.data() + 168 + 4 * i);
      if (m.local) {
        m.ownItems = OwnWear(s, m.appearance, m.owned);
        m_ownWornDrawn = m.ownItems ? OwnWearKey(m.appearance, m.owned) : WearKey();
      }
      m_scene.DrawMember(root, p, m, event);
    } else {
      const int mode = m_RoomInfo.mode;
      const bool recruit = (mode == 16 || mode == 17) ? (p == 0 || p == 2) : p < m_RoomInfo.userLimit;
      m_scene.DrawEmpty(root, p, recruit);
    }
  }
  ApplyButtons();
  RefreshRoleButtons();
  RefreshClubs();
  if (GuiActive())
    BRELGUIX::CWidget("gui_room").SetVisible(!g_pGUISystem->IsStageVisible(GUI_STAGE_ROOMLIST));
}

// The member record's look is what the room saw when he came in; the own
// figure wears what the account's record says he wears now (the room's
// clothes pop-up changes it), over his base look. A shown club uniform
// stays as the member record draws it, and so does a record whose
// character data never came (no base look in it).
bool CStageRoom::OwnWear(const SRoomSlot& s, std::array<uint32_t, 12>& base, std::array<uint32_t, 12>& owned) const {
  const SCharacterRecord* r = m_pWorld->CurrentRecord();
  if (!r || static_cast<uint32_t>(r->GetCharacterId()) != s.CharacterId() || r->m_aData[profile::kClubUniformShown])
    return false;
  std::array<uint32_t, 12> recordBase{};
  for (size_t i = 0; i < 12; ++i) {
    recordBase[i] = yb::LoadLE<uint32_t>(r->m_aData + profile::kDefaultParts + 4 * i);
    owned[i] = yb::LoadLE<uint32_t>(r->m_aData + profile::kEquipped + 4 * i);
  }
  if (recordBase == std::array<uint32_t, 12>{}) return false;
  base = recordBase;
  return true;
}

CStageRoom::WearKey CStageRoom::OwnWearKey(const std::array<uint32_t, 12>& base,
                                          const std::array<uint32_t, 12>& owned) {
  std::array<uint32_t, 24> key{};
  std::copy(base.begin(), base.end(), key.begin());
  std::copy(owned.begin(), owned.end(), key.begin() + 12);
  return key;
}

// Redraws the own place when what he wears changed since it was drawn.
void CStageRoom::FollowOwnWear() {
  if (!m_RoomInfo.valid) return;
  for (int p = 0; p < kPositions; ++p) {
    const SRoomSlot& s = m_aSlots[p];
    if (!s.occupied || s.ai || s.playerId != m_pWorld->LocalPlayerId()) continue;
    std::array<uint32_t, 12> base{}, owned{};
    const WearKey key = OwnWear(s, base, owned) ? OwnWearKey(base, owned) : WearKey();
    if (key != m_ownWornDrawn) {
      BREL_Print("room: the own figure at place %d changes clothes\n", p);
      UpdateRoomScene(p);
    }
    return;
  }
}

// ---- Peer latency ----

void CStageRoom::CalPing() {
  const bool event = IsEventChannel();
  BrelNode* root = GetScenePart(0).root;
  for (auto& [characterId, entry] : m_PeerLatency) {
    if (entry.countdown != 0) {
      if (entry.countdown > 0) --entry.countdown;
      continue;
    }
    for (int p = 0; p < kPositions; ++p) {
      SRoomSlot& s = m_aSlots[p];
      if (s.occupied && !s.ai && s.CharacterId() == characterId) {
        // Each measurement of the member spends one of its grace, so a peer
        // that never answers is found failed instead of holding the loading
        // state forever.
        if (s.peerGrace > 0) --s.peerGrace;
        const int32_t raw = m_pWorld->PeerPing(s.playerId);
        if (raw >= 1) {
          entry.ping = entry.ping <= 0 ? raw : (raw + entry.ping * entry.samples) / (entry.samples + 1);
          ++entry.samples;
        } else {
          entry.ping = raw;
          if (s.peerGrace == 0) m_bPeerFailed = 1;
        }
        if (!event) m_scene.SetPing(root, p, entry.ping);
        BREL_Print("CalPing:Player[%d]P2PLatency:%03d,Ping:%03d\n", p, raw, entry.ping);
      }
      // A grace that ran out is spent: the member is judged once.
      if (s.peerGrace == 0) s.peerGrace = -1;
    }
    entry.countdown = 10;
    --entry.countdown;
  }
}

bool CStageRoom::IsP2PLatencyReady() const {
  if (!m_pWorld->PeerToPeer()) return false;
  const uint32_t own = m_pWorld->CurrentCharacterId();
  for (const auto& [characterId, entry] : m_PeerLatency) {
    if (characterId == own) continue;
    for (int p = 0; p < kPositions; ++p) {
      const SRoomSlot& s = m_aSlots[p];
      if (s.occupied && !s.ai && s.CharacterId() == characterId) {
        BREL_Print("******************P2PLatency[%d]%d\n", p, entry.ping);
        if (entry.ping < 0) return false;
      }
    }
  }
  return true;
}

// ---- Title ----

void CStageRoom::ShownPlaces(int mode, int people, int limit, int& count, int& places) {
  const int extra = mode == 16 ? 1 : (mode == 17 || mode == 18) ? 2 : 0;
  count = people + extra;
  // These co-op modes play two people with their computer players: a room
  // for one still plays the match of two, a computer player in the free
  // person's place, so its places are counted in full.
  places = (extra ? std::max(limit, 2) : limit) + extra;
}

void CStageRoom::TitleParts(std::u16string& before, std::u16string& after) const {
  int count = 0, limit = 0;
  ShownPlaces(m_RoomInfo.mode, m_RoomInfo.memberCount, m_RoomInfo.userLimit, count, limit);
  before = u"[" + Number(m_RoomInfo.roomId) + u"]";
  after = u"[" + ModeText(*m_pWorld, m_RoomInfo.mode) + u"][" + Number(count) + u"/" + Number(limit) + u"]";
  if (m_RoomInfo.password) after += m_pWorld->Text(kTextSecret);
}

std::u16string CStageRoom::FormatTitle() const {
  std::u16string before, after;
  TitleParts(before, after);
  std::u16string t = before + m_RoomInfo.name + after;
  // The title line has a fixed room: a long name or text is cut, never run on.
  if (t.size() > kTitleMaxChars) t.resize(kTitleMaxChars);
  return t;
}

// ---- Computer players ----

int CStageRoom::AiRoomPosition(int mode, int aiPosition) {
  static const int kLayout[5][6] = {{-1, -1, 1, -1, -1, -1},
                                    {-1, -1, 1, 3, -1, -1},
                                    {-1, -1, 2, 3, -1, -1},
                                    {-1, -1, -1, 1, 3, 5},
                                    {-1, 2, 4, 1, 3, 5}};
  if (!IsCoopMode(mode)) return -2;
  if (aiPosition < 0 || aiPosition > 5) return -3;
  return kLayout[mode - 16][aiPosition];
}

int CStageRoom::CoopPeoplePlaces(int mode) {
  if (!IsCoopMode(mode)) return 0;
  int places = 0;
  for (int p = 0; p < kPositions; ++p) places += CRoomCommandStream::MapSeat(p, mode) >= 0;
  return places;
}

int CStageRoom::CoopMatchSeats(int mode) {
  int seats = 0;
  for (int p = 0; p < kPositions; ++p) {
    bool used = CRoomCommandStream::MapSeat(p, mode) >= 0;
    for (int a = 0; a < kPositions && !used; ++a) used = AiRoomPosition(mode, a) == p;
    seats += used;
  }
  return seats;
}

CStageRoom::SAiEntry CStageRoom::ReadAiEntry(const uint8_t* p) {
  SAiEntry e;
  e.id = yb::LoadLE<uint32_t>(p);
  e.listIndex = yb::LoadLE<uint16_t>(p + 4);
  e.position = yb::LoadLE<uint16_t>(p + 6);
  return e;
}

bool CStageRoom::SetAiInfo(const SAiEntry& e) {
  const SRoomAiTables t = m_pWorld->AiTables(e.listIndex);
  if (!t.entry) return BREL_Print("No ai index:%d\n", e.listIndex), false;
  if (!t.attribute) return BREL_Print("No ai attr index:%d\n", t.entry->Attribute_Index), false;
  if (!t.avatar) return BREL_Print("No ai avatar index:%d\n", t.entry->Avatar_Index), false;
  if (!t.item) return BREL_Print("No ai item index:%d\n", t.entry->Item_Index), false;
  if (!t.emblem) return BREL_Print("No ai emblem index:%d\n", t.entry->Emblem_Index), false;
  SAiSlotRecord record;
  uint8_t* r = record.bytes;
  r[0] = 1;
  yb::StoreLE<uint32_t>(r + 4, e.id);
  yb::StoreLE<int32_t>(r + 8, -2);
  r[12] = 255;
  r[13] = 255;
  r[15] = 1;
  uint8_t* look = r + 16;
  yb::StoreLE<uint32_t>(look, static_cast<uint32_t>(e.listIndex));
  // The list's texts are converted within their fields.
  WriteField(look, kLookNameOffset, kLookTextChars, Wide(t.entry->Name));
  WriteField(look, kLookCommentOffset, kLookTextChars, Wide(t.entry->Commet));
  look[164] = static_cast<uint8_t>(t.avatar->Sex);
  static const uint32_t kDefault[12][2] = {{10000, 15000}, {50000, 51000}, {20000, 25000}, {30000, 35000},
                                           {40000, 45000}, {60000, 60000}, {76010, 76010}, {78010, 78010},
                                           {75010, 75010}, {0, 0},         {79010, 79010}, {0, 0}};
  for (int i = 0; i < 12; ++i) {
    const uint32_t id = t.avatar->Type == 1 ? static_cast<uint32_t>(t.avatar->value[i])
                                            : kDefault[i][t.avatar->Sex == 1 ? 0 : 1];
    yb::StoreLE<uint32_t>(look + 168 + 4 * i, id);
  }
  yb::StoreLE<int32_t>(look + 260, t.entry->Attribute_Index);
  const int32_t position = m_pWorld->SetAiSlotInfo(m_RoomInfo.mode, e.position, record);
  if (position < 0 || position >= kPositions) {
    BREL_Print("SetAiInfo Error:%d\n", position);
    return false;
  }
  SRoomSlot& slot = m_aSlots[position];
  SRoomSlot built;
  built.occupied = 1;
  built.state = 1;
  built.ai = 1;
  built.role = t.entry->Position;
  built.playerId = e.id;
  built.clientSlot = -1;
  std::memcpy(built.look.data(), look, built.look.size());
  for (int i = 0; i < 4; ++i) built.icons[i] = static_cast<uint32_t>(t.emblem->value[i]);
  if (slot.occupied) built.clickGuard = slot.clickGuard;
  slot = built;
  return true;
}

void CStageRoom::OnAIInfo(uint16_t count, uint16_t mode, CNetBytes list) {
  BREL_Print("OnAIInfo:num:%d\n", count);
  for (SRoomSlot& s : m_aSlots)
    if (s.ai) s.occupied = 0;
  UpdateRoomScene(-1);
  const uint32_t whole = list.data ? list.size / kAiEntrySize : 0;
  if (count > whole) {
    BREL_Print(1, "AI list: %u entries announced, %u present; the rest is not read\n", count, whole);
    count = static_cast<uint16_t>(whole);
  }
  std::vector<SAiEntry> entries;
  bool unchosen = false;
  for (uint32_t i = 0; i < count; ++i) {
    const SAiEntry e = ReadAiEntry(list.data + i * kAiEntrySize);
    entries.push_back(e);
    BREL_Print("AI %d: id:%d, pos%d, para:%d\n", i, e.id, e.position, e.listIndex);
    if (e.listIndex == 0) {
      unchosen = true;
    } else if (!SetAiInfo(e)) {
      BREL_Print("Setai_infoError.AI ID:%d, INDEX:%d, POS:%d\n", e.id, e.listIndex, e.position);
    }
  }
  const SRoomSlot* own = OwnRecord();
  if (unchosen && own && own->captain) RequestAIChange(entries, mode);
  UpdateRoomScene(-1);
}

void CStageRoom::OnAIJoin(CNetBytes record) {
  if (!record.data || record.size < kAiEntrySize) return;
  const SAiEntry e = ReadAiEntry(record.data);
  BREL_Print("OnAIJoin:id:%d, pos:%d, para:%d\n", e.id, e.position, e.listIndex);
  if (e.listIndex != 0) ReplaceAi(e);
}

void CStageRoom::OnAIUpdate(CNetBytes record) {
  if (!record.data || record.size < kAiEntrySize) return;
  const SAiEntry e = ReadAiEntry(record.data);
  BREL_Print("OnAIUpdate:id:%d, pos:%d, para:%d\n", e.id, e.position, e.listIndex);
  auto it = std::find(m_vPendingAiChanges.begin(), m_vPendingAiChanges.end(), e.id);
  if (it != m_vPendingAiChanges.end()) m_vPendingAiChanges.erase(it);
  if (e.listIndex != 0) ReplaceAi(e);
  else UpdateRoomScene(-1);
}

void CStageRoom::ReplaceAi(const SAiEntry& e) {
  for (SRoomSlot& s : m_aSlots)
    if (s.occupied && s.ai && s.playerId == e.id) s.occupied = 0;
  UpdateRoomScene(-1);
  if (!SetAiInfo(e)) BREL_Print("Setai_infoError.AI ID:%d, INDEX:%d, POS:%d\n", e.id, e.listIndex, e.position);
  UpdateRoomScene(-1);
}

void CStageRoom::OnAILeft(uint32_t id) {
  BREL_Print("OnAILeft:id:%d\n", id);
  for (SRoomSlot& s : m_aSlots)
    if (s.occupied && s.ai && s.playerId == id) s.occupied = 0;
  UpdateRoomScene(-1);
}

void CStageRoom::OnAIOperError(uint16_t operation, uint16_t code) {
  BREL_Print("OnAIOperError.aiOper:%d ErrCode:%d\n", operation, code);
}

void CStageRoom::RequestAIChange(const std::vector<SAiEntry>& entries, uint16_t mode) {
  std::vector<int32_t> pool = m_pWorld->AiListIndices();
  // Nothing to draw from: no request at all rather than a draw over nothing.
  if (pool.empty()) {
    BREL_Print(1, "RequestAIChange: the computer-player list is empty\n");
    return;
  }
  auto take = [&pool](size_t i) {
    const int32_t v = pool[i];
    pool.erase(pool.begin() + static_cast<long>(i));
    return v;
  };
  std::vector<int32_t> chosen;
  for (size_t k = 0; k < entries.size(); ++k) {
    if (pool.empty()) {
      chosen.push_back(0);
      continue;
    }
    if (mode != 17 || k == 0) {
      chosen.push_back(take(static_cast<size_t>(std::rand()) % pool.size()));
      continue;
    }
    const int32_t base = chosen[0] % 100;
    int32_t got = 0;
    size_t tried = 0;
    for (int32_t value = base;; value += 100) {
      if (value > 10000) {
        got = take(static_cast<size_t>(std::rand()) % pool.size());
        break;
      }
      auto it = std::find(pool.begin(), pool.end(), value);
      if (it != pool.end()) {
        got = take(static_cast<size_t>(it - pool.begin()));
        break;
      }
      if (++tried >= pool.size()) break;
    }
    chosen.push_back(got);
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    const SAiEntry& e = entries[k];
    m_pWorld->SendAiChange(m_RoomInfo.roomId, e.id, static_cast<uint16_t>(chosen[k]), static_cast<uint8_t>(e.position));
    BREL_Print("RequestAIChange: id:%d, pos:%d, para:%d\n", e.id, e.position, chosen[k]);
    m_vPendingAiChanges.push_back(e.id);
  }
}

bool CStageRoom::MC_updateAI(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  // The settings sent again make the server draw new computer players; their
  // bubbles go with the old ones.
  m_pWorld->SendSettings(m_RoomInfo.mapId, m_RoomInfo.mode);
  RefreshCoopSlots(0, false);
  return true;
}

// ---- Role panel ----

bool CStageRoom::ChooseRole(const BRELGUI::CEventArgs& a, uint32_t role) {
  // A ready player keeps the role he readied with.
  if (!LeftButton(a) || IsEventChannel() || OwnState() == 1) return true;
  m_nRole = role;
  m_pWorld->SendRole(role);
  return true;
}
bool CStageRoom::MBU_attacker(const BRELGUI::CEventArgs& a) { return ChooseRole(a, 0); }
bool CStageRoom::MBU_helper(const BRELGUI::CEventArgs& a) { return ChooseRole(a, 1); }
bool CStageRoom::MBU_defender(const BRELGUI::CEventArgs& a) { return ChooseRole(a, 2); }

// ---- Player-info panel ----

void CStageRoom::OpenPlayerInfo(int position) {
  if (position < 0 || position >= kPositions || !m_aSlots[position].occupied) return;
  const SRoomSlot& s = m_aSlots[position];
  m_nInfoPanelPlayerId = static_cast<int32_t>(s.playerId);
  SetWidgetVisible("gui_room_pi", true);
  BRELGUIX::CWidget("gui_room_pi_name").SetTextW(s.Name());
  const SRoomSlot* own = OwnRecord();
  const bool captain = own && own->captain && !s.ai && &s != own;
  BRELGUIX::CWidget("gui_room_pi_kickout").SetEnabled(captain);
  BRELGUIX::CWidget("gui_room_pi_change").SetEnabled(captain);
  m_nCardTargetIndex = s.clientSlot;
  m_nCardTargetCharId = s.CharacterId();
  // One's own entry has no cards, friend or whisper buttons.
  const bool self = s.clientSlot == m_pWorld->LocalSlotIndex();
  RefreshCardButtons(!self);
  for (const char* w : {"gui_room_pi_add", "gui_room_pi_whisper"}) {
    BRELGUIX::CWidget button(w);
    button.SetVisible(!self);
    button.SetUserData(static_cast<uint32_t>(position));
  }
}

void CStageRoom::ClosePlayerInfo() {
  RefreshCardButtons(false);
  m_nInfoPanelPlayerId = -1;
  SetWidgetVisible("gui_room_pi", false);
}

bool CStageRoom::MC_pi_close(const BRELGUI::CEventArgs& a) {
  if (LeftButton(a)) ClosePlayerInfo();
  return true;
}

bool CStageRoom::MC_pi_kickout(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a) || m_nInfoPanelPlayerId < 0) return true;
  const SRoomSlot* own = OwnRecord();
  if (!own || !own->captain) return true;
  for (const SRoomSlot& s : m_aSlots)
    if (s.occupied && !s.ai && s.playerId == static_cast<uint32_t>(m_nInfoPanelPlayerId)) {
      m_pWorld->SendKick(s.clientSlot);
      ClosePlayerInfo();
      break;
    }
  return true;
}

bool CStageRoom::MC_pi_change(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a) || m_nInfoPanelPlayerId < 0) return true;
  for (const SRoomSlot& s : m_aSlots)
    if (s.occupied && !s.ai && s.playerId == static_cast<uint32_t>(m_nInfoPanelPlayerId) && s.clientSlot >= 0)
      m_pWorld->SendPositionChange(static_cast<uint8_t>(s.clientSlot));
  return true;
}

// ---- Game-info panel ----

int CStageRoom::UserLimitOfText(const std::u16string& text) {
  for (int i = 0; i < 5; ++i)
    if (text == kVsTexts[i]) return i + 2;
  return 0;
}

int CStageRoom::CoopModeOfLimit(int limit) {
  switch (limit) {
    case 3: return 16;
    case 4: return 17;
    case 2: return 18;
    default: return 16;
  }
}

void CStageRoom::ShowRolePicker(bool on) {
  for (const char* w : {"gui_room_role_ground", "gui_room_role_label_attacker", "gui_room_role_label_helper",
                        "gui_room_role_label_defender", "gui_room_role_button_attacker", "gui_room_role_button_helper",
                        "gui_room_role_button_defender"})
    SetWidgetVisible(w, on);
}

void CStageRoom::CloseGameInfoPanel() {
  m_bGameInfoOpen = 0;
  EnableAutoReady(true);
  SetWidgetVisible("gui_room_gi", false);
  ShowRolePicker(!IsEventChannel());
}

bool CStageRoom::MC_gi(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  SetWidgetVisible("gui_room_gi", true);
  // The settings panel covers the role picker's place: it goes while they are open.
  ShowRolePicker(false);
  WithdrawReady();
  EnableAutoReady(false);
  RefreshCreateSettings();
  m_bGameInfoOpen = 1;
  return true;
}

bool CStageRoom::MC_gi_close(const BRELGUI::CEventArgs& a) {
  if (LeftButton(a)) CloseGameInfoPanel();
  return true;
}

void CStageRoom::RefreshCreateSettings() {
  m_EditRoomInfo = m_RoomInfo;
  if (!GuiActive()) return;
  BRELGUIX::CWidget("gui_room_gi_number_text").SetTextW(Number(m_RoomInfo.roomId));
  const SRoomSlot* own = OwnRecord();
  const bool captain = own && own->captain;
  for (const SFamilyCombo& f : kFamilyCombos) {
    BRELGUIX::CComboboxWidget combo(f.name);
    combo.RemoveAllItems();
    for (int i : f.texts) combo.AddItem(std::u16string(kVsTexts[i]));
    combo.SetEnabled(captain);
  }
  SetWidgetVisible("gui_room_gi_master", captain);
  SetWidgetVisible("gui_room_gi_player", !captain);
  BRELGUIX::CWidget(captain ? "gui_room_gi_master_name_text" : "gui_room_gi_player_name_text")
      .SetTextW(m_RoomInfo.name);
  if (captain) BRELGUIX::CCheckboxWidget("gui_room_gi_master_pw").SetSelected(m_EditRoomInfo.password != 0);
  RefreshGameInfo(true);
}

void CStageRoom::RefreshGameInfo(bool comboTexts) {
  if (!GuiActive()) return;
  const SRoomSlot* own = OwnRecord();
  const bool captain = own && own->captain;
  const int mode = captain ? m_EditRoomInfo.mode : m_RoomInfo.mode;
  const bool arrows = captain && mode >= 1 && mode <= 3;
  SetWidgetVisible("gui_room_gi_mode_l", arrows);
  SetWidgetVisible("gui_room_gi_mode_r", arrows);
  // New computer players are for co-op rooms, asked by the captain.
  SetWidgetVisible("gui_room_main_changestars", IsCoopMode(m_RoomInfo.mode));
  BRELGUIX::CWidget("gui_room_main_changestars").SetEnabled(captain);
  // Elsewhere the room says, where New AI would stand, that no computer
  // player is chosen here (a room for one plays against them all the same).
  // A co-op room for fewer people than its mode has places for them (a
  // room for one) says who takes the free ones: its player count counts
  // the people's places, more than stand in the room.
  BRELGUIX::CWidget note("gui_room_main_ai_note");
  const bool coop = IsCoopMode(m_RoomInfo.mode);
  const bool fewPeople = coop && m_RoomInfo.userLimit < CoopPeoplePlaces(m_RoomInfo.mode);
  const bool noteShown = (!coop || fewPeople) && !IsEventChannel();
  note.SetVisible(noteShown);
  const std::u16string noteText = m_pWorld->Text(coop                          ? kTextComputersFillPeoplesPlaces
                                                 : m_RoomInfo.userLimit == 1 ? kTextComputersFillTheMatch
                                                                             : kTextComputersCoopOnly);
  note.SetTextW(noteText);
  const std::u16string shownNote = noteShown ? noteText : u"";
  if (shownNote != m_strShownAiNote && !shownNote.empty())
    BREL_Print("room: computer players' line: %s\n", yb::Utf16ToUtf8(shownNote).c_str());
  m_strShownAiNote = shownNote;
  const std::u16string name = ModeText(*m_pWorld, mode);
  if (!name.empty()) BRELGUIX::CWidget("gui_room_gi_mode_name").SetTextW(name);
  const int16_t map = captain ? m_EditRoomInfo.mapId : m_RoomInfo.mapId;
  for (const char* arrow : {"gui_room_gi_map_l", "gui_room_gi_map_r"}) BRELGUIX::CWidget(arrow).SetEnabled(captain);
  BRELGUIX::CWidget("gui_room_gi_map_random").SetEnabled(captain && !IsCoopMode(m_EditRoomInfo.mode));
  const std::string image = m_pWorld->MapImage(map);
  if (!image.empty()) BRELGUIX::CWidget("gui_room_gi_map_map").SetProperty("Image", image.c_str());
  // The map's name, on two lines when it holds a line break.
  const std::u16string mapName = m_pWorld->Text(map == -1 ? 8999 : 9000 + map);
  const size_t cut = mapName.find(u'\n');
  // Between the map arrows the map goes by its name too, on one line, as
  // the mode does between its arrows.
  std::u16string oneLine = mapName;
  std::replace(oneLine.begin(), oneLine.end(), u'\n', u' ');
  BRELGUIX::CWidget("gui_room_gi_map_text").SetTextW(oneLine);
  BRELGUIX::CWidget("gui_room_gi_mapname_1").SetTextW(cut == std::u16string::npos ? mapName : u"");
  BRELGUIX::CWidget("gui_room_gi_mapname_2_0").SetTextW(cut == std::u16string::npos ? u"" : mapName.substr(0, cut));
  BRELGUIX::CWidget("gui_room_gi_mapname_2_1").SetTextW(cut == std::u16string::npos ? u"" : mapName.substr(cut + 1));
  for (int f = 0; f < 3; ++f) SetWidgetVisible(kFamilyCombos[f].name, FamilyOfMode(mode) == f);
  // Only a redraw of the whole panel sets the lists' texts: the arrows
  // keep what the captain picked. The normal list has no " 2 v 1" nor
  // " 3 v 2": it keeps its text then.
  if (!comboTexts) return;
  const int shownLimit = MatchLimitOf(m_EditRoomInfo.userLimit);
  if (const char16_t* limit = LimitText(shownLimit)) {
    if (shownLimit % 2 == 0) BRELGUIX::CWidget(kFamilyCombos[0].name).SetTextW(limit);
    BRELGUIX::CWidget(kFamilyCombos[1].name).SetTextW(limit);
  }
  BRELGUIX::CWidget(kFamilyCombos[2].name).SetTextW(CoopText(m_EditRoomInfo.mode));
}

void CStageRoom::InitPlayerNumCombo() {
  if (!GuiActive()) return;
  BRELGUIX::CComboboxWidget combo("gui_room_player_num_combox");
  combo.RemoveAllItems();
  const SRoomSlot* own = OwnRecord();
  const bool captain = own && own->captain;
  combo.SetEnabled(!IsEventChannel() && captain && m_nPlayerNumRefresh < 1);
  const int mode = m_RoomInfo.mode;
  if (mode >= 1 && mode <= 4) {
    for (int i : {0, 2, 4}) combo.AddItem(std::u16string(kVsTexts[i]));
  } else if (mode == 6) {
    for (const char16_t* t : kVsTexts) combo.AddItem(std::u16string(t));
  } else if (IsCoopMode(mode)) {
    for (int i : {0, 1, 2}) combo.AddItem(std::u16string(kVsTexts[i]));
  }
  if (mode >= 16 && mode <= 18) combo.SetTextW(CoopText(mode));
  else if (const char16_t* t = LimitText(MatchLimitOf(m_RoomInfo.userLimit))) combo.SetTextW(t);
}

bool CStageRoom::LSA_change_num(const BRELGUI::CEventArgs&) {
  const int limit = UserLimitOfText(BRELGUIX::CWidget("gui_room_player_num_combox").GetTextW());
  if (IsCoopMode(m_RoomInfo.mode)) {
    const int coop = CoopModeOfLimit(limit);
    if (coop != m_RoomInfo.mode) m_pWorld->SendSettings(m_RoomInfo.mapId, static_cast<uint16_t>(coop));
    return true;
  }
  // The size shown chosen again is no change (a room for one shows the
  // whole pitch its match fills).
  if (limit == m_RoomInfo.userLimit || limit == MatchLimitOf(m_RoomInfo.userLimit)) return true;
  m_nPlayerNumRefresh = 30;
  InitPlayerNumCombo();
  if (limit < m_RoomInfo.memberCount) {
    RoomLine(m_pWorld->Text(kTextCannotChangeVs));
    return true;
  }
  WithdrawReady();
  m_pWorld->SendUserLimit(static_cast<uint8_t>(limit));
  return true;
}

bool CStageRoom::MC_gi_mode_l(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  uint16_t& m = m_EditRoomInfo.mode;
  if (m == 1) m = 3;
  else if (m == 3) m = 2;
  else if (m == 2) m = 1;
  RefreshGameInfo();
  return true;
}

bool CStageRoom::MC_gi_mode_r(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  uint16_t& m = m_EditRoomInfo.mode;
  if (m == 1) m = 2;
  else if (m == 2) m = 3;
  else if (m == 3) m = 1;
  RefreshGameInfo();
  return true;
}

// The last place of the map id in the mode's list, stepped by one with
// wrap-around; a map not in the list goes to the list's end (left) or
// start (right).
static int16_t StepMap(const std::vector<int32_t>& list, int16_t mapId, bool right) {
  if (list.empty()) return mapId;
  const auto last = std::find(list.rbegin(), list.rend(), mapId);
  if (last == list.rend()) return static_cast<int16_t>(right ? list.front() : list.back());
  const size_t at = static_cast<size_t>(list.rend() - last - 1);
  if (right) return static_cast<int16_t>(at + 1 < list.size() ? list[at + 1] : list.front());
  return static_cast<int16_t>(at == 0 ? list.back() : list[at - 1]);
}

bool CStageRoom::MC_gi_map_l(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  m_EditRoomInfo.mapId = StepMap(m_pWorld->MapList(IsCoopMode(m_EditRoomInfo.mode) ? 4 : 0), m_EditRoomInfo.mapId, false);
  RefreshGameInfo();
  return true;
}
bool CStageRoom::MC_gi_map_r(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  m_EditRoomInfo.mapId = StepMap(m_pWorld->MapList(IsCoopMode(m_EditRoomInfo.mode) ? 4 : 0), m_EditRoomInfo.mapId, true);
  RefreshGameInfo();
  return true;
}

bool CStageRoom::MC_gi_map_random(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  m_EditRoomInfo.mapId = -1;
  RefreshGameInfo();
  return true;
}

bool CStageRoom::MC_gi_pw(const BRELGUI::CEventArgs&) { return true; }

bool CStageRoom::MC_gi_change(const BRELGUI::CEventArgs& a) {
  if (!LeftButton(a)) return true;
  SRoomInfo& e = m_EditRoomInfo;
  // The box holds at most 31 characters; the command carries 32 units.
  e.name = BRELGUIX::CWidget("gui_room_gi_master_name_text").GetTextW().substr(0, 31);
  if (e.name != m_RoomInfo.name) m_pWorld->SendRoomName(e.name);
  // Limit from the combo of the edit mode's family.
  const char* comboName = e.mode == 6 ? "gui_room_gi_map_player_friend"
                          : IsCoopMode(e.mode) ? "gui_room_gi_map_player_coop"
                                               : "gui_room_gi_map_player";
  // A room for one keeps its limit while the list shows the size it plays.
  if (const int limit = UserLimitOfText(BRELGUIX::CWidget(comboName).GetTextW());
      limit && limit != MatchLimitOf(e.userLimit))
    e.userLimit = limit;
  // Both steps take the co-op modes as 16 to 20: a mode 15 room is no
  // co-op room and keeps its mode and limit.
  if (e.mode != m_RoomInfo.mode || e.mapId != m_RoomInfo.mapId) {
    if (IsCoopMode(e.mode)) {
      e.mode = static_cast<uint16_t>(CoopModeOfLimit(e.userLimit));
      e.userLimit = 2;
    }
    m_pWorld->SendSettings(e.mapId, e.mode);
  }
  if (e.userLimit != m_RoomInfo.userLimit) {
    if (IsCoopMode(e.mode)) {
      e.mode = static_cast<uint16_t>(CoopModeOfLimit(e.userLimit));
      e.userLimit = 2;
      m_pWorld->SendSettings(e.mapId, e.mode);
      m_pWorld->SendUserLimit(static_cast<uint8_t>(e.userLimit));
    } else if (e.userLimit < m_RoomInfo.memberCount) {
      // The server keeps a room that would hold fewer than its members:
      // say so here, as the main view's box does, instead of a silent no.
      RoomLine(m_pWorld->Text(kTextCannotChangeVs));
    } else {
      m_pWorld->SendUserLimit(static_cast<uint8_t>(e.userLimit));
    }
  }
  // An unchecked box clears the password; a checked one sends a typed one.
  e.password = BRELGUIX::CCheckboxWidget("gui_room_gi_master_pw").IsSelected() ? 1 : 0;
  if (!e.password) {
    m_pWorld->SendRoomPassword(u"");
  } else {
    const std::u16string pw = BRELGUIX::CWidget("gui_room_gi_master_pw_text").GetTextW().substr(0, 31);
    if (!pw.empty()) m_pWorld->SendRoomPassword(pw);
  }
  CloseGameInfoPanel();
  return true;
}


bool RoomPeerLatencyReady() {
  auto* room = g_pGUISystem ? dynamic_cast<CStageRoom*>(g_pGUISystem->GetStage(CStageRoom::kSlot)) : nullptr;
  return room && room->IsP2PLatencyReady();
}
