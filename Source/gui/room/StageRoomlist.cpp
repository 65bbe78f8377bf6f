/*
 * Drives the lobby's room list: it polls pages of rooms for the chosen mode, draws them as rows
 * and handles joining, quick start, the password box and the panel that creates a room. SetState
 * is the hub, and OnCameraAnimaionOver completes the changes that wait for a camera flight. Update
 * runs the page countdown, or the automatic rooms of an event channel, and steps the sliding
 * ground preview. A clicked row becomes a serial through m_anRowRooms, and m_isJoiningRoom blocks
 * a second join until an answer or a state change clears it. SetupLabels has to run before
 * RefreshRoomList, which reads its labels and mode.
 */
#include "gui/room/StageRoomlist.h"

#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "gui/GuiCharacter.h"
#include "gui/GUISystem.h"
#include "gui/community/ChatPanel.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/shop/ShopCommon.h"
#include "gui/StageModel.h"
#include "gui/StageWidgets.h"
#include "gui/front/StageLobby.h"
#include "gui/front/StageLobbyClient.h"
#include "gui/front/StageLobbyHelpers.h"
#include "gui/front/StageLogon.h"
#include "gui/room/StageRoom.h"
#include "gui/TipsPanel.h"
#include "data/ChannelInfo.h"
#include "data/GameDataManager.h"
#include "net/client/MOGLobbyLists.h"
#include "Platform/ByteOrder.h"
#include "Platform/ProfileFile.h"
#include "Platform/TextConvert.h"
#include "Engine/scene/BrelStringConverter.h"

namespace {
using namespace lobby_screens;
constexpr int kKeyEnter = 28;
constexpr int kKeyPadEnter = 156;
// Channel kinds, compared with LobbyKind(). Kind 6 shows no list and has its rooms opened by
// Update; kind 2 gets the co-op label alone.
constexpr int kEventKind = 6;
constexpr int kCoopKind = 2;
// The same bit is cleared as a bare 0x2 in OnMSG_GetMissionResult, so a change of this value has
// to be made there too.
constexpr uint32_t kFlagWaiting = 0x2;
constexpr const char* kEmptyImage = "set:Default image:image";
// The tip of the co-op channel's greyed label bar and the words of a page
// with no rooms (our own ids beside the table's).
constexpr int kCoopOnlyTip = 210;
constexpr int kTextNoRooms = 2373;

void SetModeKind(int kind) {
  // The callback is optional and is skipped when unset.
  if (GuiServices().SetGameModeKind) GuiServices().SetGameModeKind(kind);
}

void SetWaiting(bool on) {
  if (!g_pGUISystem) return;
  if (on) {
    g_pGUISystem->m_nFlags |= kFlagWaiting;
  } else {
    g_pGUISystem->m_nFlags &= ~kFlagWaiting;
  }
}

bool GuiActive() { return g_pGUISystem && g_pGUISystem->m_bActive; }

// Null means that the mode has no label picture, as for 4, 5 and 16 to 20. SetupLabels then hides
// the widget and leaves its image alone. BigLabel covers the same modes, so a new mode needs an
// entry in both.
const char* SmallLabel(int mode) {
  switch (mode) {
    case 0: return "set:roomlist_03 image:label_s_text_all";
    case 1: return "set:roomlist_03 image:label_s_text_normal";
    case 2: return "set:roomlist_03 image:label_s_text_item";
    case 3: return "set:roomlist_03 image:label_s_text_extreme";
    case 6: return "set:roomlist_03 image:label_s_text_friendly";
    case 15: return "set:roomlist_03 image:label_s_text_coop";
    default: return nullptr;
  }
}

const char* BigLabel(int mode) {
  switch (mode) {
    case 0: return "set:roomlist_04 image:label_b_text_all";
    case 1: return "set:roomlist_04 image:label_b_text_normal";
    case 2: return "set:roomlist_04 image:label_b_text_item";
    case 3: return "set:roomlist_04 image:label_b_text_extreme";
    case 6: return "set:roomlist_04 image:label_b_text_friendly";
    case 15: return "set:roomlist_04 image:label_b_text_coop";
    default: return nullptr;
  }
}

// Item and goalkeeper boxes of a row by mode: {item shown, item selected,
// goalkeeper selected}; false from `known` leaves them as they were.
bool RowChecks(int mode, bool& itemShown, bool& itemSelected, bool& keeperSelected) {
  // All three are reset before the mode is looked at, so they are false for an unknown mode too.
  // The caller must test the result before it applies them.
  itemShown = itemSelected = keeperSelected = false;
  switch (mode) {
    case 1: case 6: keeperSelected = true; return true;
    case 2: case 4: case 5: itemShown = itemSelected = keeperSelected = true; return true;
    case 3: itemShown = true; return true;
    case 0: return true;
    default:
      // Co-op rooms do not carry 15 once made: CreateRoom sends 16, 17 or 18 from CoopModeOfText,
      // so the row has to accept the range and not just the label's own mode.
      if (mode >= 15 && mode <= 20) {
        itemShown = itemSelected = keeperSelected = true;
        return true;
      }
      return false;
  }
}
}  // namespace

SMapNameLines SplitMapName(const std::u16string& name) {
  // Either single is filled or first and second are, never both forms at once. "Old\r\nHarbour"
  // gives first "Old" and second "Harbour" with single empty; "Harbour" alone gives only single.
  // The carriage return is dropped so that it is not drawn at the end of the first line.
  SMapNameLines lines;
  const size_t lf = name.find(u'\n');
  if (lf == std::u16string::npos) {
    lines.single = name;
    return lines;
  }
  lines.first = name.substr(0, lf);
  if (!lines.first.empty() && lines.first.back() == u'\r') lines.first.pop_back();
  lines.second = name.substr(lf + 1);
  return lines;
}

constexpr int kTextCreateNoComputers = 4720;
constexpr int kTextCreateComputersOutOfLevel = 5013;
constexpr int kCoopLobbyKind = 2;  // the lobby's TOWN channels, where co-op rooms are made

int PlayerCodeOfText(const std::u16string& text) {
  // The code is the number of players on both sides together: " 2 v 1" gives 3, " 3 v 2" gives 5.
  // The match is on the exact text, leading space included, so it must stay equal to the items of
  // kCreateBoxes. Text that is not listed counts as three against three, code 6.
  if (text == u" 1 v 1") return 2;
  if (text == u" 2 v 1") return 3;
  if (text == u" 2 v 2") return 4;
  if (text == u" 3 v 2") return 5;
  return 6;
}

namespace {

// The create panel's three player-count boxes, one per mode family: the
// team sizes a room of that family may be made with.
struct SCreateBox {
  const char* name;
  std::vector<const char16_t*> items;
};
// The order is fixed by CreatePlayerBox, which picks 0 for the ordinary modes, 1 for mode 6 and 2
// for mode 15.
const SCreateBox kCreateBoxes[] = {{"gui_roomlist_create_player", {u" 1 v 1", u" 2 v 2", u" 3 v 3"}},
                                   {"gui_roomlist_create_player_friend", {u" 1 v 1", u" 2 v 1", u" 2 v 2", u" 3 v 2", u" 3 v 3"}},
                                   {"gui_roomlist_create_player_coop", {u" 1 v 1", u" 2 v 1", u" 2 v 2"}}};

void SetupCreatePlayerBoxes() {
  for (const SCreateBox& b : kCreateBoxes) {
    BRELGUIX::CComboboxWidget box(b.name);
    box.SetProperty("EditboxBorderWidthX", "12");
    box.SetProperty("DropListBorderWidthX", "11");
    // The boxes are set up again each time the create panel opens; without emptying them first the
    // sizes would be listed twice on the second visit.
    box.RemoveAllItems();
    box.SetEnabled(true);
    box.SetReadOnly(true);
    box.SetCurItemTextCol("ff000000");
    box.SetCurItemSelBrushImage("set:Default image:text_select_bg");
    box.SetCurItemSelTextCol("ffffffff");
    for (const char16_t* item : b.items) box.AddItem(std::u16string(item));
  }
  BRELGUIX::CListboxWidget("gui_roomlist_create_player__auto_droplist__").SetCurTextFormat(BRELGUIX::TF_CENTRED);
}

// The create panel's player-count box of a mode's family.
const SCreateBox& CreatePlayerBox(int mode) { return kCreateBoxes[mode == 6 ? 1 : mode == 15 ? 2 : 0]; }

}  // namespace

int CoopModeOfText(const std::u16string& text) {
  // In co-op the team size travels in the mode and not in the player code: " 2 v 2" is 17, " 1 v
  // 1" is 18, and " 2 v 1" or other text is 16.
  if (text == u" 2 v 2") return 17;
  if (text == u" 1 v 1") return 18;
  return 16;
}

CStageRoomlist::CStageRoomlist() {
  using H = bool (CStageRoomlist::*)(const BRELGUI::CEventArgs&);
  const std::pair<const char*, H> handlers[] = {
      {"MBU_label", &CStageRoomlist::MBU_label},
      {"MC_btn", &CStageRoomlist::MC_btn},
      {"MDC_btn", &CStageRoomlist::MDC_btn},
      {"A_ground", &CStageRoomlist::A_ground},
      {"SPC_scroll", &CStageRoomlist::SPC_scroll},
      {"MBU_enter", &CStageRoomlist::MBU_enter},
      {"MBU_quickstart", &CStageRoomlist::MBU_quickstart},
      {"MC_new", &CStageRoomlist::MC_new},
      {"MC_create_back", &CStageRoomlist::MC_create_back},
      {"MC_create_room", &CStageRoomlist::MC_create_room},
      {"MC_create_map_left", &CStageRoomlist::MC_create_map_left},
      {"MC_create_map_right", &CStageRoomlist::MC_create_map_right},
      {"MC_random", &CStageRoomlist::MC_random},
      {"MC_create_mode_left", &CStageRoomlist::MC_create_mode_left},
      {"MC_create_mode_right", &CStageRoomlist::MC_create_mode_right},
      {"MC_create_pw", &CStageRoomlist::Nothing},
      {"TC_pw", &CStageRoomlist::TC_pw},
      {"MC_pw_enter", &CStageRoomlist::MC_pw_enter},
      {"MC_pw_cancel", &CStageRoomlist::MC_pw_cancel},
      {"MBU_back", &CStageRoomlist::MBU_back},
      {"TipsEnter", &CStageRoomlist::TipsEnter},
      {"TipsLeave", &CStageRoomlist::TipsLeave},
      {"TipsMove", &CStageRoomlist::TipsMove},
      {"MBU_invite", &CStageRoomlist::MBU_invite},
      {"MC_practice_yes", &CStageRoomlist::MC_practice_yes},
      {"MC_practice_no", &CStageRoomlist::MC_practice_no},
  };
  // RegisterHandler is given the address of each element. The space is reserved for the whole
  // table first, because a vector that grew during the loop would move its elements and leave the
  // addresses already registered pointing at freed memory.
  m_functors.reserve(std::size(handlers));
  for (const auto& [name, handler] : handlers) {
    m_functors.emplace_back(this, handler);
    RegisterHandler(name, &m_functors.back());
  }
  m_anLabels.fill(kNoLabel);
}

const char* CStageRoomlist::GetLayoutFile() {
  // The path is kept in a member because the pointer returned has to outlive this call. It stays
  // good until the next call builds the string anew.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_roomlist.xml";
  return m_strPath.c_str();
}

int CStageRoomlist::LobbyKind() const {
  ILobbyScreenClient* c = LobbyScreenClient();
  // The channel's m_uId serves as its kind here. Without a client the kind is 0, which matches
  // neither the event nor the co-op kind.
  return c ? static_cast<int>(c->CurrentChannel().m_uId) : 0;
}

void CStageRoomlist::Init() {
  CStage::Init();
  BRELGUIX::CEditboxWidget("gui_roomlist_list_edt_ground").SetMaxTextLen(4);
  BRELGUIX::CScrollbarWidget scroll("gui_roomlist_list_scroll");
  scroll.SetPageSize(2.0f);
  scroll.SetStepSize(1.0f);
  BRELGUIX::CEditboxWidget pw("gui_roomlist_pw_text");
  pw.SetMaxTextLen(31);
  pw.SetTextMasked(true);
  BRELGUIX::CEditboxWidget("gui_roomlist_create_pw_text").SetMaxTextLen(31);
  // The high half of a widget's user data is the id of its tip, which TipsEnter reads back with a
  // shift of 16. Row 0 gets tip 10, row 3 gets tip 13; RefreshRoomList gives the row's button the
  // same tip with the row number in the low half.
  for (int i = 0; i < kRows; ++i)
    BRELGUIX::CWidget(Name("gui_roomlist_list_room%d_mapframe", i)).SetUserData(static_cast<uint32_t>(10 + i) << 16);
  BRELGUIX::CWidget("gui_roomlist_list_lobby_tips").SetUserData(172u << 16);
  BRELGUIX::CWidget("gui_roomlist_list_label_false").SetUserData(static_cast<uint32_t>(kCoopOnlyTip) << 16);
}

void CStageRoomlist::RefreshPlayerModel() {
  if (!g_pGUISystem || !g_pGUISystem->m_bActive) {
    stage_model::Delete(m_pPlayerModel);
    return;
  }
  const SCharacterRecord* me = shop::Character();
  if (!me) return;  // an empty slot changes nothing
  // Taken before the build so that the line is printed only when a model first appears, not at
  // each later refresh.
  const bool fresh = m_pPlayerModel == nullptr;
  m_pPlayerModel = stage_model::BuildBeside(*this, m_pPlayerModel, me, "player_roomlist_node");
  if (fresh && m_pPlayerModel) BREL_Print("room list: the own character stands beside the list\n");
  ShowPlayerModel();
}

void CStageRoomlist::Rebuild3DScene() {
  if (g_pGUISystem && g_pGUISystem->m_bActive) RefreshPlayerModel();
}

void CStageRoomlist::OnClose() {
  stage_model::Delete(m_pPlayerModel);
  LoadCreatePreview(true);
}

void CStageRoomlist::ClearRoomMaps() {
  for (auto& m : m_aRoomMaps) m.clear();
}

void CStageRoomlist::SetupLabels(int lobbyKind) {
  // Labels hold modes, not positions: outside co-op the second label is mode 2 and the third is
  // mode 1. The create panel steps through this same array, so its order is also the order of the
  // modes there.
  m_anLabels.fill(kNoLabel);
  SetWidgetVisible("gui_roomlist_list_label_false", false);
  if (lobbyKind == kCoopKind) {
    m_anLabels[0] = 15;
    SetWidgetVisible("gui_roomlist_list_label_false", true);
  } else {
    m_anLabels = {0, 2, 1, 3, 6, kNoLabel};
  }
  // The first label becomes the chosen mode, and a countdown of 0 makes the next Update ask for
  // its page. m_bPageArrived goes back to false so that the words for an empty list wait until a
  // page has really come.
  m_nRoomMode = m_anLabels[0];
  m_nPage = m_nPageCount = 0;
  m_nPageCountdown = 0;
  m_bPageRequestAllowed = true;
  m_bPageArrived = false;
  // A single label, as in co-op, leaves nothing to step to, so the create panel loses its mode
  // arrows.
  const bool arrows = m_anLabels[1] != kNoLabel;
  SetWidgetVisible("gui_roomlist_create_mode_left", arrows);
  SetWidgetVisible("gui_roomlist_create_mode_right", arrows);
  for (int i = 0; i < kRows; ++i) {
    const int mode = m_anLabels[static_cast<size_t>(i)];
    BRELGUIX::CWidget small(Name("roomlist_label_s_text%d", i));
    small.SetVisible(SmallLabel(mode) != nullptr);
    if (SmallLabel(mode)) small.SetProperty("Image", SmallLabel(mode));
    BRELGUIX::CWidget bg(Name("roomlist_label_s_bg%d", i));
    bg.SetVisible(true);
    if (i > 0) bg.SetProperty("Image", mode == kNoLabel ? "set:roomlist_02 image:label_s_bg2" : "set:roomlist_02 image:label_s_bg1");
    BRELGUIX::CWidget big(Name("roomlist_label_b_text%d", i));
    big.SetVisible(BigLabel(mode) != nullptr);
    if (BigLabel(mode)) big.SetProperty("Image", BigLabel(mode));
    BRELGUIX::CWidget label(Name("gui_roomlist_list_label%d", i));
    label.SetVisible(mode != kNoLabel);
    // The low half is the mode that MBU_label reads, the high half the tip: mode 2 carries 2 below
    // and tip 183 above.
    label.SetUserData(static_cast<uint32_t>(mode) | (static_cast<uint32_t>(181 + mode) << 16));
  }
  // The preview models hang in the scene: dropped, not just let go of.
  LoadCreatePreview(true);
  m_isJoiningRoom = false;
}

void CStageRoomlist::SetState(int state) {
  // The list's own placement (the club screen's or the room's must not
  // stick to the chat sent from here).
  CChatPanel::Place(CChatPanel::PLACE_ROOMLIST, false);
  BREL_Print(1, "CStageRoomlist:SetState %d\n", state);
  CStage::SetState(state);
  // The other states, such as the return from a room (10), the flights to and from the create
  // panel (17, 18) and the panels themselves (21, 22), keep the model that is already there.
  if (state == 0 || (state >= 2 && state <= 8) || (state >= 11 && state <= 16) || state == 20) RefreshPlayerModel();
  const bool event = LobbyKind() == kEventKind;
  auto eventPicture = [event] {
    if (!event) return;
    SetWidgetVisible("gui_roomlist_event", true);
    BREL_Print(1, "roomlist event pic on.\n");
  };
  // State 20 is the list, 21 the create panel and 22 the password box. States 17 and 18 cover the
  // camera's flight to the create panel and back, and 10 the way back from a room;
  // OnCameraAnimaionOver ends these three and goes on to 21 or 20.
  switch (state) {
    case 0:
      // The value -1 tells Update to try one quick start in the event channel. It is set only on
      // entry by state 0, not by the states that share the code below.
      if (event) m_nEventCountdown = -1;
      m_isJoiningRoom = false;
      [[fallthrough]];
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 11: case 12: case 13: case 14: case 15: case 16:
      SetWidgetChildrenVisible("gui_roomlist", false);
      eventPicture();
      m_bPageRequestAllowed = true;
      m_nPageCountdown = 0;
      break;
    case 1:
      SetWidgetChildrenVisible("gui_roomlist", false);
      eventPicture();
      break;
    case 10:
      if (GuiActive()) {
        ShowSceneNode("roomlist_create_node", false);
        ShowSceneNode("roomlist_list_node", true);
      }
      SetWidgetChildrenVisible("gui_roomlist", false);
      eventPicture();
      // The pages kept are those from before the room: the room left still
      // counts its leaver there. The list shows none until the fresh page.
      ClearRoomMaps();
      m_nPageCountdown = 0;
      m_isJoiningRoom = false;
      break;
    case 17:
    case 18:
      SetWidgetVisible("gui_roomlist", false);
      if (state == 17) {
        for (int i = 1; i <= 3; ++i) SetWidgetVisible(Name("gui_roomlist_create_coop%d", i), false);
        // Index 0 is mode 0 outside the co-op channels, which no room can be made with;
        // RefreshCreateMode moves on to index 1 when the panel opens.
        m_nCreateModeIndex = 0;
        m_nMapListPos = 0;
        // This must agree with the type RefreshCreateMode works out from the mode. If it did not,
        // opening the panel would count as a change of map list, and a slide could start at once.
        m_nMapListType = m_anLabels[0] == 15 ? 4 : 0;
        const std::vector<int> maps = CreateMapList();
        m_nCreateMap = maps.empty() ? -1 : maps.front();
        LoadCreatePreview(false);
      }
      break;
    case 19:
      LoadCreatePreview(true);
      break;
    case 20: {
      if (!event) {
        CChatPanel::Place(CChatPanel::PLACE_ROOMLIST, true);
        SetWidgetVisible("gui_roomlist", true);
        SetWidgetChildrenVisible("gui_roomlist", false);
        SetWidgetVisible("gui_roomlist_bg", true);
        SetWidgetVisible("gui_roomlist_bg_low", true);
        // The header names the channel: its kind's plate, then its number.
        BRELGUIX::CWidget("gui_roomlist_bg_kuang_roomlist_temp")
            .SetProperty("Image", Name("set:star_temp image:kuang%d", LobbyKind()).c_str());
        int n = 0;
        if (ILobbyScreenClient* c = LobbyScreenClient()) n = c->CurrentChannel().m_iListNumber;
        // The number is split into three digits, lowest first: channel 127 puts 7 on __2, 2 on __1
        // and 1 on __0.
        BRELGUIX::CWidget("gui_roomlist__2").SetProperty("Image", Name("set:star_temp image:%d", n % 10).c_str());
        BRELGUIX::CWidget("gui_roomlist__1").SetProperty("Image", Name("set:star_temp image:%d", (n - n % 10) / 10 % 10).c_str());
        BRELGUIX::CWidget("gui_roomlist__0").SetProperty("Image", Name("set:star_temp image:%d", n / 100).c_str());
        SetWidgetVisible("gui_roomlist_list", true);
        SetWidgetChildrenVisible("gui_roomlist_list_label", true);
      } else {
        eventPicture();
      }
      // Has to come before RefreshRoomList below, which compares each label with m_nRoomMode and
      // draws the rooms of that mode.
      SetupLabels(LobbyKind());
      m_nSelectedRoom = m_nTypedRoom = 0;
      if (GuiActive()) {
        ShowSceneNode("roomlist_list_node", true);
        ShowSceneNode("roomlist_create_node", false);
      }
      RefreshRoomList();
      // The same three bits are cleared again when the create panel opens in state 21.
      if (g_pGUISystem) g_pGUISystem->m_nFlags |= 0x200000u | 0x4000000u | 0x8000000u;
      SetWidgetVisible("gui_roomlist_practice", false);
      break;
    }
    case 21: {
      SetWidgetVisible("gui_roomlist", true);
      SetWidgetVisible("gui_roomlist_create", true);
      SetWidgetVisible("gui_roomlist_list", false);
      // The list's ground lies under the whole panel: the ground preview
      // shows through the panel's window only with it out of the way
      // (the list's state shows it again).
      SetWidgetVisible("gui_roomlist_bg", false);
      SetWidgetVisible("gui_roomlist_bg_low", false);
      ShowSceneNode("roomlist_create_node", true);
      BRELGUIX::CCheckboxWidget("gui_roomlist_create_pw").SetSelected(false);
      SetupCreatePlayerBoxes();
      BRELGUIX::CEditboxWidget name("gui_roomlist_create_name_text");
      // One of five table texts, 2150 to 2154, is offered as the room's name, and the player may
      // type over it.
      name.SetTextW(GuiServices().GetResString(2150 + std::rand() % 5));
      name.SetMaxTextLen(31);
      name.Rise();
      BRELGUIX::CWidget("gui_roomlist_create_pw_text").SetTextW(u"");
      SetWidgetVisible("gui_roomlist_create_pw_disable", true);
      SetWidgetVisible("gui_roomlist_create_pw_text", false);
      // The empty stars' figure (bit 24) stays with the bar's other balances.
      if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~(0x200000u | 0x4000000u | 0x8000000u);
      // Must be 0 before RefreshCreateMap, which otherwise takes the ground for sliding and
      // disables the buttons. RefreshCreateMode comes last because it can start a slide of its
      // own.
      m_nMapSwitchState = 0;
      RefreshCreateMap();
      RefreshCreateMode();
      break;
    }
    case 22:
      CChatPanel::Place(CChatPanel::PLACE_ROOMLIST, true);
      SetWidgetVisible("gui_roomlist_pw", true);
      BRELGUIX::CWidget("gui_roomlist_pw_text").SetTextW(u"");
      // The password starts empty, so there is nothing to send yet. TC_pw enables the button again
      // once there is text.
      BRELGUIX::CWidget("gui_roomlist_pw_enter").SetEnabled(false);
      BRELGUIX::CWidget("gui_roomlist_pw_text").Rise();
      break;
    default:
      if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", true);
  }
  // Stored as the opposite of the box's real state on purpose: the next Update sees a difference
  // and sets the password field's visibility afresh, whatever the code above showed or hid.
  m_bCreatePwChecked = !BRELGUIX::CCheckboxWidget("gui_roomlist_create_pw").IsSelected();
  ShowPlayerModel();
}

void CStageRoomlist::ShowPlayerModel() {
  // The list's grounds (and any screen it opens over them) cover the
  // figure's place: it is not drawn behind them, only while they are away.
  const int state = GetState();
  if (m_pPlayerModel) m_pPlayerModel->EnableRender(state != 20 && state != 22);
}

void CStageRoomlist::OnCameraAnimaionOver(int camera) {
  // The end of a flight is acted on by the state the flight began in, so SetState must have been
  // called with that state before the flight ends.
  if (camera != 0) return;
  const int state = GetState();
  BREL_Print(1, "---CStageRoomlist:OnCameraAnimaionOver %d\n", state);
  if (!g_pGUISystem) return;
  // The first arrival: the list is opened first, and only then is the character screen switched
  // off.
  if (state == 0) {
    SetState(20);
    g_pGUISystem->SetStageFlag(GUI_STAGE_CHARACTER, false);
    g_pGUISystem->RefreshStages();
    g_pGUISystem->m_nFlags |= 0xdf00000u;
  } else if (state == 10) {
    // An event channel has no list to come back to, so the player who leaves its room also leaves
    // the channel, with the same request MBU_back sends.
    if (LobbyKind() == kEventKind) {
      ClearRoomMaps();
      if (ILobbyScreenClient* c = LobbyScreenClient()) c->SendLeaveToChannel();
    }
    g_pGUISystem->SetStageFlag(GUI_STAGE_ROOM, false);
    g_pGUISystem->RefreshStages();
    SetState(20);
  } else if (state == 17) {
    // Both scene nodes were drawn during the flight; the one left behind is switched off only now
    // that the camera has moved away. State 18 does the same for the other node and also drops the
    // preview models.
    ShowSceneNode("roomlist_list_node", false);
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 21);
  } else if (state == 18) {
    ShowSceneNode("roomlist_create_node", false);
    LoadCreatePreview(true);
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 20);
  } else if (state >= 2 && state <= 16) {
    SetState(20);
  }
}

void CStageRoomlist::Update() {
  if (!GuiActive()) return;
  if (LobbyKind() != kEventKind) {
    // A countdown of 0 fires in any state, so setting it to 0 is how other methods ask for a page
    // at once. The steady counting goes on only in state 20. If RequestRoomPage refuses because an
    // answer is still due, the next try comes after a full interval.
    if (m_nPageCountdown == 0) {
      RequestRoomPage(m_nRoomMode, m_nPage & 0xFF);
      m_nPageCountdown = kPageInterval;
    } else if (m_nPageCountdown < 0) {
      m_nPageCountdown = kPageInterval;
    } else if (GetState() == 20) {
      --m_nPageCountdown;
    }
  } else if (GetState() != 1) {
    // The automatic rooms of an event channel.
    ILobbyScreenClient* c = LobbyScreenClient();
    // The countdown has special values: -1 starts one quick start, -2 waits for its answer, 0
    // opens a room from the channel's data, and a positive number counts down to that. Both
    // answers, OnMSG_Room_JoinFailed and OnMSG_AddRoomOK, set the full interval, so a failed quick
    // start leads to a room of the player's own.
    if (m_nEventCountdown == -1) {
      if (!m_isJoiningRoom) {
        QuickStart();
        m_nEventCountdown = -2;
      }
    } else if (m_nEventCountdown == 0) {
      if (c) {
        const uint8_t* d = c->CurrentChannel().m_EventRoomData;
        // The name field runs from byte 10 to the role word at byte 76: a
        // name without a terminator stops at the field's end.
        std::u16string name;
        // The last character read starts at byte 74, so a name has at most 33 characters. The
        // bound is tested as at + 1 because each character takes two bytes.
        for (size_t at = 10; at + 1 < 76; at += 2) {
          const char16_t ch = yb::LoadLE<uint16_t>(d + at);
          if (!ch) break;
          name += ch;
        }
        // The arguments follow the order CreateRoom uses: name, password, player code, map, mode.
        // The data stores the code one lower, so a stored 3 becomes 4, two against two. The room
        // never has a password.
        c->SendRoomRequest(name.c_str(), nullptr, yb::LoadLE<int32_t>(d + 4) + 1, yb::LoadLE<uint16_t>(d + 8),
                           static_cast<uint16_t>(yb::LoadLE<int32_t>(d)));
      }
      SetModeKind(1);
      m_nEventCountdown = kEventInterval;
    } else if (m_nEventCountdown > 0) {
      --m_nEventCountdown;
    }
  }
  // Called on each pass because nothing reports the end of a slide; it is found by asking the node
  // whether its animations have stopped.
  StepMapCarousel();
  BRELGUIX::CCheckboxWidget pw("gui_roomlist_create_pw");
  const bool checked = pw.IsSelected();
  // The tick is watched here because the box's click handler, Nothing, does no work. Only a change
  // touches the widgets, so the text field is not raised again on each pass.
  if (checked != m_bCreatePwChecked) {
    m_bCreatePwChecked = checked;
    SetWidgetVisible("gui_roomlist_create_pw_disable", !checked);
    SetWidgetVisible("gui_roomlist_create_pw_text", checked);
    if (checked) BRELGUIX::CWidget("gui_roomlist_create_pw_text").Rise();
  }
}

void CStageRoomlist::OnMSG_GetMissionResult(uint32_t, uint16_t count, CNetBytes entries) {
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~0x2u;
  // 20-byte entries, the mission id their second field; a count past the
  // bytes sent reads only the whole entries there are.
  const uint32_t whole = entries.data ? entries.size / 20 : 0;
  int tutorials = 0;
  for (uint32_t i = 0; i < count && i < whole; ++i) {
    const uint32_t mission = yb::LoadLE<uint32_t>(entries.data + 20 * i + 4);
    // The ids counted are 0, 5, 10, 15, 20 and 25, six in all, which is where the limit of six in
    // the offer below comes from.
    if (mission <= 25 && mission % 5 == 0) ++tutorials;
  }
  // Games played, the value the character screen stops its offers by.
  constexpr size_t kGamesOffset = 116;
  const SCharacterRecord* me = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  // The practice is offered only to a known character with no games played who has not finished
  // all six. Without a character there is no offer.
  m_bPracticeOffer = me && yb::LoadLE<uint32_t>(me->m_aData + kGamesOffset) == 0 && tutorials < 6;
  BREL_Print(1, "CStageRoomlist: %d tutorial missions done, practice %s\n", tutorials, m_bPracticeOffer ? "offered" : "not offered");
  RefreshPracticeOffer();
}

void CStageRoomlist::RefreshPracticeOffer() {
  // The answer can come while the screen's widgets do not exist. The flag in m_bPracticeOffer is
  // kept all the same; only the drawing is skipped.
  if (!BRELGUIX::IsExistentWidget("gui_roomlist_practice")) return;
  SetWidgetVisible("gui_roomlist_practice", m_bPracticeOffer);
  if (m_bPracticeOffer) BRELGUIX::CWidget("gui_roomlist_practice").Rise();
  if (g_pGUISystem) {
    if (m_bPracticeOffer)
      g_pGUISystem->m_nFlags |= 0x8u;
    else
      g_pGUISystem->m_nFlags &= ~0x8u;
  }
}

void CStageRoomlist::ResumeCB() {
  m_nPageCountdown = 0;
  // A request that was never answered would otherwise keep the gate shut, and no page would be
  // asked for again.
  m_bPageRequestAllowed = true;
  // Back from a room's match: the menus were built anew with this screen's
  // widgets shown; the room stands in front, so they stay hidden as the
  // join left them.
  if (g_pGUISystem && g_pGUISystem->m_nCurrentStage == GUI_STAGE_ROOM) SetWidgetChildrenVisible("gui_roomlist", false);
}

void CStageRoomlist::RequestRoomPage(int mode, int page) {
  // One request is out at a time. The gate shuts at the end of this method and OnMSG_RoomPage
  // opens it; SetState, SetupLabels and ResumeCB open it too when they start the list afresh.
  if (!m_bPageRequestAllowed) return;
  m_nPageCountdown = kPageInterval;
  if (ILobbyScreenClient* c = LobbyScreenClient())
    c->SendRequestRoomPage(static_cast<uint8_t>(mode), static_cast<uint8_t>(page), 0);
  m_bPageRequestAllowed = false;
}

void CStageRoomlist::OnMSG_RoomPage(MOGLobbyWaitRoomPageInfo* page) {
  // Opened before the null test, so that an answer without a page still lets the next request go
  // out.
  m_bPageRequestAllowed = true;
  if (!page) return;
  // The answer decides which mode and page are shown, even if the player has clicked another label
  // since. The mode is an index into m_aRoomMaps, so one outside the range becomes 0.
  m_nRoomMode = page->value1 < kModes ? page->value1 : 0;
  m_nPageCount = page->value3;
  m_nPage = page->value2;
  m_bPageArrived = true;
  auto& map = m_aRoomMaps[m_nRoomMode];
  map.clear();
  for (const auto& [key, rec] : page->rooms) {
    SRoomListEntry e;
    e.state = rec.index;
    e.name = rec.name;
    e.hasPassword = rec.value != 0;
    // The serial comes from the record's roomKey and not from the key of the page's own map. It is
    // the number the row shows, the player types and the join request carries.
    e.serial = rec.roomKey;
    e.maxPlayers = rec.value2;
    e.players = static_cast<int32_t>(rec.playerCount);
    // The first two bytes are the map, the next two the mode. With fewer than four bytes neither
    // is read.
    if (rec.roomData && rec.roomDataLength >= 4) {
      e.mapId = yb::LoadLE<uint16_t>(rec.roomData);
      e.mode = yb::LoadLE<uint16_t>(rec.roomData + 2);
    }
    map[e.serial] = e;
  }
  RefreshRoomList();
}

const SRoomListEntry* CStageRoomlist::FindRoom(int32_t serial) const {
  // Only the page last received for the current mode is searched, so null means "not on this page"
  // and not that the room does not exist. The pointer is good only until the next page clears the
  // map.
  const auto& map = m_aRoomMaps[m_nRoomMode];
  auto it = map.find(serial);
  return it == map.end() ? nullptr : &it->second;
}

const SRoomListEntry* CStageRoomlist::GetRoomOfRow(int row) const {
  const auto& map = m_aRoomMaps[m_nRoomMode];
  // Rows count in the map's own order, the same order RefreshRoomList draws them in.
  if (row < 0 || static_cast<size_t>(row) >= map.size()) return nullptr;
  auto it = map.begin();
  std::advance(it, row);
  return &it->second;
}

void CStageRoomlist::RefreshRoomList() {
  if (!GuiActive()) return;
  for (int i = 0; i < kRows; ++i)
    SetWidgetVisible(Name("gui_roomlist_list_b_label%d", i), m_anLabels[static_cast<size_t>(i)] == m_nRoomMode);
  BRELGUIX::CScrollbarWidget scroll("gui_roomlist_list_scroll");
  if (m_nPageCount < 2) {
    scroll.SetVisible(false);
  } else {
    scroll.SetVisible(true);
    scroll.SetDocumentSize(static_cast<float>(m_nPageCount));
    scroll.SetPageSize(1.0f);
    scroll.SetStepSize(1.0f);
    scroll.SetScrollPosition(static_cast<float>(m_nPage));
  }
  // Rows that stay empty keep serial 0, which stands for no room throughout the selection code.
  m_anRowRooms.fill(0);
  // A page that came without rooms says so, in words of the table (not
  // the list still waiting for its first page).
  const bool none = m_bPageArrived && m_aRoomMaps[m_nRoomMode].empty();
  BRELGUIX::CWidget empty("gui_roomlist_list_empty");
  // Pages come again and again, so the words are set and printed only when the list turns empty,
  // not on each empty page after that.
  if (none && !m_bEmptyShown) {
    empty.SetTextW(GuiServices().GetResString(kTextNoRooms));
    BREL_Print("room list: no rooms of mode %d\n", m_nRoomMode);
  }
  m_bEmptyShown = none;
  empty.SetVisible(none);
  auto it = m_aRoomMaps[m_nRoomMode].begin();
  const auto end = m_aRoomMaps[m_nRoomMode].end();
  for (int row = 0; row < kRows; ++row) {
    const std::string base = Name("gui_roomlist_list_room%d", row);
    // Rooms past the last row are not drawn, and rows past the last room are hidden with all their
    // parts.
    if (it == end) {
      SetWidgetChildrenVisible(base, false);
      continue;
    }
    const SRoomListEntry& r = it->second;
    ++it;
    const int mode = r.mode;
    BRELGUIX::CWidget(base + "_roombg")
        .SetProperty("Image", mode == 2   ? "set:roomlist_02 image:room_green"
                              : mode == 3 ? "set:roomlist_02 image:room_orange"
                              : mode == 6 ? "set:roomlist_02 image:room_blue"
                                          : "set:roomlist_02 image:room_normal");
    // A room's name as its card has room for: cut with "..." when long.
    stagewidgets::FitLine(base + "_name", r.name);
    char text[32];
    snprintf(text, sizeof text, "%03d", r.serial);
    BRELGUIX::CWidget(base + "_serial").SetTextW(Ascii(text));
    BRELGUIX::CWidget number(base + "_number");
    if (r.state == 0 || r.state == 1) {
      // This shows each part of the row, so whatever should stay hidden for this room has to be
      // switched off after it, as the lines below do.
      SetWidgetChildrenVisible(base, true);
      const bool selected = r.serial == m_nSelectedRoom;
      SetWidgetVisible(base + "_bg_select", selected);
      SetWidgetVisible(base + "_bg_unselect", !selected);
      // The numbers the room's title shows once in (less the one joining).
      int count = 0, places = 0;
      CStageRoom::ShownPlaces(mode, r.players, r.maxPlayers, count, places);
      snprintf(text, sizeof text, "%d/%d", count, places);
      number.SetTextW(Ascii(text));
      number.SetVisible(true);
      SetWidgetVisible(base + "_gaming", false);
    } else if (r.state == 2) {
      SetWidgetChildrenVisible(base, true);
      SetWidgetVisible(base + "_bg_select", false);
      SetWidgetVisible(base + "_bg_unselect", true);
      snprintf(text, sizeof text, "%d/%d", r.players, r.maxPlayers);
      number.SetTextW(Ascii(text));
      number.SetVisible(false);
      SetWidgetVisible(base + "_gaming", true);
    }
    SetWidgetVisible(base + "_password", r.hasPassword);
    if (ILobbyScreenClient* c = LobbyScreenClient()) {
      const std::string icon = c->MapIcon(r.mapId);
      if (!icon.empty()) BRELGUIX::CWidget(base + "_map").SetProperty("Image", icon.c_str());
    }
    bool itemShown, itemSelected, keeperSelected;
    // For a mode RowChecks does not know, and for mode 0, the boxes stay as they are. That is why
    // the loop below asks each box whether it is visible instead of going by these flags.
    if (RowChecks(mode, itemShown, itemSelected, keeperSelected) && mode != 0) {
      BRELGUIX::CCheckboxWidget item(base + "_item");
      item.SetVisible(itemShown);
      item.SetSelected(itemSelected);
      BRELGUIX::CCheckboxWidget keeper(base + "_goalkeeper");
      keeper.SetVisible(true);
      keeper.SetSelected(keeperSelected);
    }
    // Each rule box's name stands beside it while it shows.
    for (const char* box : {"_item", "_goalkeeper"}) {
      const BRELGUI::CWindow* shown = BRELGUI::CGuiSystem::Get().GetWindow(base + box);
      SetWidgetVisible(base + box + "_label", shown && shown->IsVisibleSelf());
    }
    // Row 3 carries 3 in the low half for MC_btn and tip 13 in the high half.
    BRELGUIX::CWidget(base + "_btn").SetUserData(static_cast<uint32_t>(row) | (static_cast<uint32_t>(10 + row) << 16));
    // Links a click to its room: MC_btn looks the serial up by row, so this table must match what
    // was just drawn.
    m_anRowRooms[static_cast<size_t>(row)] = r.serial;
  }
}

bool CStageRoomlist::MBU_label(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  const int mode = static_cast<int>(WidgetData(a) & 0xFFFF);
  // The upper bound matters because m_nRoomMode indexes m_aRoomMaps and m_anLabels supplies modes,
  // not indices.
  if (mode == kNoLabel || mode == m_nRoomMode || mode >= kModes) return true;
  m_nRoomMode = mode;
  // Only the request is triggered here. The rows change when the page arrives and OnMSG_RoomPage
  // redraws them.
  m_nPageCountdown = 0;
  return true;
}

bool CStageRoomlist::SPC_scroll(const BRELGUI::CEventArgs&) {
  // Rounded to the nearest page: 1.6 gives page 2, 1.4 gives page 1.
  const int page = static_cast<int>(BRELGUIX::CScrollbarWidget("gui_roomlist_list_scroll").GetScrollPosition() + 0.5f);
  // The page already shown is not asked for again, so the position RefreshRoomList itself puts
  // into the bar causes no request.
  if (page >= m_nPageCount || page == m_nPage) return true;
  RequestRoomPage(m_nRoomMode, page);
  return true;
}

bool CStageRoomlist::MC_btn(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  const uint32_t row = WidgetData(a) & 0xFFFF;
  if (row >= kRows) return true;
  const int32_t room = m_anRowRooms[row];
  if (room != m_nSelectedRoom) {
    const SRoomListEntry* r = FindRoom(room);
    // Clicking a room in play clears the selection instead of choosing it, which also keeps a
    // double click from trying to join it.
    m_nSelectedRoom = r && r->state == 2 ? 0 : room;
    RefreshRoomList();
  }
  return true;
}

bool CStageRoomlist::A_ground(const BRELGUI::CEventArgs&) {
  if (m_nSelectedRoom != 0) {
    m_nSelectedRoom = m_nTypedRoom = 0;
    RefreshRoomList();
  }
  return true;
}

void CStageRoomlist::ChooseRoom(const SRoomListEntry& room) {
  // A full room is turned away before the password is asked for. The record only decides the way:
  // JoinRoom works from m_nSelectedRoom, so the caller must have selected this same room first.
  if (room.players >= room.maxPlayers) {
    Message(501);
  } else if (room.hasPassword) {
    SetState(22);
  } else {
    JoinRoom();
  }
}

bool CStageRoomlist::MDC_btn(const BRELGUI::CEventArgs& a) {
  // The double click acts on the selection made by MC_btn and does not look at the row in its own
  // event.
  if (!IsLeftButton(a) || m_nSelectedRoom == 0) return true;
  // A selection that a page refresh removed is a room that is gone.
  if (const SRoomListEntry* r = FindRoom(m_nSelectedRoom)) {
    ChooseRoom(*r);
  } else {
    Message(507);
  }
  return true;
}

bool CStageRoomlist::MBU_enter(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  const std::string typed = BRELGUIX::CWidget("gui_roomlist_list_edt_ground").GetText();
  char* end = nullptr;
  const unsigned long number = std::strtoul(typed.c_str(), &end, 10);
  // Text without leading digits gives 0, no number, while "12abc" gives 12. A number above 65535
  // is dropped as well, because the join request carries the serial in 16 bits and would name
  // another room.
  m_nTypedRoom = end != typed.c_str() && number <= 0xFFFF ? static_cast<int32_t>(number) : 0;
  if (m_nTypedRoom != 0) {
    m_nSelectedRoom = m_nTypedRoom;
    RefreshRoomList();
    // A typed number wins over the selected row. If it is not on the page its places and password
    // are unknown, so the join is sent straight away and OnMSG_Room_JoinFailed deals with a
    // refusal.
    if (!FindRoom(m_nSelectedRoom)) {
      JoinRoom();
      return true;
    }
  } else if (m_nSelectedRoom == 0) {
    Message(506);
    return true;
  } else if (!FindRoom(m_nSelectedRoom)) {
    Message(507);
    return true;
  }
  // Reached only when the room is on the page: the cases above have left for a null result, so the
  // pointer can be followed.
  ChooseRoom(*FindRoom(m_nSelectedRoom));
  return true;
}

bool CStageRoomlist::TC_pw(const BRELGUI::CEventArgs&) {
  BRELGUIX::CWidget("gui_roomlist_pw_enter").SetEnabled(!BRELGUIX::CWidget("gui_roomlist_pw_text").GetTextW().empty());
  return true;
}

bool CStageRoomlist::MC_pw_enter(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a) && m_nSelectedRoom != 0) JoinRoom();
  return true;
}

bool CStageRoomlist::MC_pw_cancel(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  SetWidgetVisible("gui_roomlist_pw", false);
  // Back to the full list state, which runs SetupLabels and so clears the selection and returns to
  // the first label's mode.
  SetState(20);
  return true;
}

int CStageRoomlist::OnKeyboardKeyUp(const BREL_UEvent& e) {
  const bool enter = e.code == kKeyEnter || e.code == kKeyPadEnter;
  // Enter in the list brings the typing back to the chat's input (a click
  // elsewhere took it), unless the room number box has it.
  if (enter && GetState() == 20 && !m_bPracticeOffer && !BRELGUIX::CWidget("gui_roomlist_list_edt_ground").IsActive())
    if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->RequestFocus();
  // Enter in the password box does what its button does: JoinRoom reads the password from the
  // field itself.
  if (enter && GetState() == 22 && m_nSelectedRoom != 0) JoinRoom();
  return 1;
}

void CStageRoomlist::JoinRoom() {
  const int invite = g_pGUISystem ? g_pGUISystem->m_nInviteSerial : -1;
  BREL_Print(1, "---GetInviteSerial%d\n", invite);
  // An invite serial of -1 means that no invitation is open. While one is, or while a join is
  // under way, nothing is sent and the typed password stays in its field.
  if (invite != -1 || m_isJoiningRoom) return;
  BRELGUIX::CWidget pwText("gui_roomlist_pw_text");
  const std::u16string password = pwText.GetTextW();
  ILobbyScreenClient* c = LobbyScreenClient();
  bool sent = false;
  // A room on the page goes first and the typed number is the fallback. If the selected room has
  // vanished and nothing was typed, no request is sent and neither the waiting flag nor
  // m_isJoiningRoom is set.
  if (FindRoom(m_nSelectedRoom)) {
    if (c) c->SendJoinRoom(static_cast<uint16_t>(m_nSelectedRoom), password.c_str());
    sent = true;
  } else if (m_nTypedRoom != 0) {
    if (c) c->SendJoinRoom(static_cast<uint16_t>(m_nTypedRoom), password.c_str());
    sent = true;
  }
  if (sent) {
    SetWaiting(true);
    m_isJoiningRoom = true;
    BREL_Print(1, "CStageRoomlist::JoinRoom\n");
    BREL_Print(1, "m_isJoiningRoom = true\n");
  }
  // Emptied on each attempt, so that a password typed for one room is not sent with the next.
  pwText.SetTextW(u"");
  SetModeKind(1);
}

void CStageRoomlist::QuickStart() {
  ILobbyScreenClient* c = LobbyScreenClient();
  BREL_Print(1, "CStageRoomlist::MBU_quickstart,frameIndex:%d\n", c ? c->FrameIndex() : 0);
  // Tested here and not in the button's handler because Update also calls this method for event
  // channels.
  if (m_isJoiningRoom) return;
  SetModeKind(1);
  if (c) c->SendQuickStart(static_cast<uint16_t>(m_nRoomMode));
  SetWaiting(true);
  m_isJoiningRoom = true;
  BREL_Print(1, "m_isJoiningRoom = true\n");
}

bool CStageRoomlist::MBU_quickstart(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) QuickStart();
  return true;
}

void CStageRoomlist::OnMSG_Room_JoinFailed(uint16_t code, uint8_t) {
  SetWaiting(false);
  // No message is shown in an event channel. The countdown is started instead, and when it runs
  // out Update opens a room.
  if (LobbyKind() == kEventKind) {
    m_nEventCountdown = kEventInterval;
  } else {
    switch (code) {
      case 0: Message(501); break;
      case 1:
        // A typed room may have been tried without knowing that it has a password, so code 1 opens
        // the password box for it. For a room picked from the list the player gets a message.
        if (m_nTypedRoom != 0) {
          SetState(22);
        } else {
          Message(502);
        }
        break;
      case 2: Message(503); break;
      case 3: Message(504); break;
      case 4: Message(505); break;
      default:
        ErrorCodeMessage(code);
    }
  }
  // The invitation is ended by a failure too. If it stayed set, JoinRoom would refuse each later
  // attempt.
  if (g_pGUISystem) g_pGUISystem->m_nInviteSerial = -1;
  BREL_Print(1, "---SetInviteSerial%d\n", -1);
  m_isJoiningRoom = false;
  ILobbyScreenClient* c = LobbyScreenClient();
  BREL_Print(1, "CStageRoomlist::OnMSG_Room_JoinFailed,frameIndex:%d\n", c ? c->FrameIndex() : 0);
  BREL_Print(1, "m_isJoiningRoom = false\n");
}

void CStageRoomlist::OnMSG_AddRoomOK(uint32_t room) {
  SetWaiting(false);
  BREL_Print(1, "Add Room ok,%d\n", static_cast<int>(room));
  if (g_pGUISystem) {
    // Three ways in: the automatic room of an event channel, a room reached by invitation, and a
    // room joined or made from the list. They differ in what is closed and in the camera's flight.
    if (LobbyKind() == kEventKind) {
      m_nEventCountdown = kEventInterval;
      g_pGUISystem->OpenStage(GUI_STAGE_ROOM, 0);
      SetWidgetChildrenVisible("gui_roomlist", false);
      SetWidgetVisible("gui_roomlist_event", true);
      BREL_Print(1, "roomlist event pic on.\n");
      g_pGUISystem->PlayCameraAnimation(0, "camera_create_room", true);
    } else if (static_cast<int64_t>(room) == g_pGUISystem->m_nInviteSerial) {
      // An invitation can be accepted from another screen, so each stage except the menu is
      // switched off, and two of them are first put into state 4. The room's own flag is cleared
      // along with the rest, which is why OpenStage has to come after the loop.
      for (int i = 0; i < GUI_STAGE_COUNT; ++i) {
        if (i == GUI_STAGE_MENU) continue;
        if (i == GUI_STAGE_SKILL || i == GUI_STAGE_ACTIONCOACH)
          if (CStage* s = g_pGUISystem->GetStage(i)) s->SetState(4);
        g_pGUISystem->SetStageFlag(i, false);
      }
      g_pGUISystem->OpenStage(GUI_STAGE_ROOM, 0);
      g_pGUISystem->PlayCameraAnimation(0, "camera_room", true);
      g_pGUISystem->m_nInviteSerial = -1;
      BREL_Print(1, "---SetInviteSerial%d\n", -1);
    } else {
      g_pGUISystem->OpenStage(GUI_STAGE_ROOM, 0);
      SetWidgetChildrenVisible("gui_roomlist", false);
      g_pGUISystem->PlayCameraAnimation(0, "camera_create_room", true);
    }
    // The new room counts down to its own ready only once its camera has
    // flown in, never on a flag a previous room left on.
    if (auto* room = dynamic_cast<CStageRoom*>(g_pGUISystem->GetStage(GUI_STAGE_ROOM))) room->EnableAutoReady(false);
  }
  // Comes after OpenStage, so that what opening the room may have shown is hidden again while the
  // camera flies.
  SetWidgetChildrenVisible("gui_room", false);
  SetModeKind(1);
  m_isJoiningRoom = false;
  BREL_Print(1, "m_isJoiningRoom = false\n");
}

// ---- Creation ----

std::vector<int> CStageRoomlist::CreateMapList() const {
  // Type 4 is asked for in co-op and 0 for the other modes. Without a client the list is empty,
  // and the callers take an empty list to mean that no room can be made.
  ILobbyScreenClient* c = LobbyScreenClient();
  return c ? c->MapList(CreateMode() == 15 ? 4 : 0) : std::vector<int>{};
}

int CStageRoomlist::CreateMode() const {
  // The index counts labels and the result is a mode: index 1 is mode 2 outside co-op. An index
  // out of range falls back to the first label.
  const int index = m_nCreateModeIndex >= 0 && m_nCreateModeIndex < kRows ? m_nCreateModeIndex : 0;
  return m_anLabels[static_cast<size_t>(index)];
}

bool CStageRoomlist::MC_new(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  SetState(17);
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, "camera_list_create", true);
  // Switched on while the list's node is still drawn, because the camera sees both during its
  // flight. The list's node goes off when the flight ends.
  ShowSceneNode("roomlist_create_node", true);
  return true;
}

bool CStageRoomlist::MC_create_back(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  SetState(18);
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, "camera_list_create", false);
  ShowSceneNode("roomlist_list_node", true);
  return true;
}

void CStageRoomlist::RefreshCreateMode() {
  BRELGUIX::CWidget("gui_roomlist_create_mode_left").SetEnabled(true);
  BRELGUIX::CWidget("gui_roomlist_create_mode_right").SetEnabled(true);
  // Mode 0 is a filter for the list and not a mode a room can have. It is the first label, so one
  // step forward reaches mode 2.
  if (CreateMode() == 0) ++m_nCreateModeIndex;
  const int mode = CreateMode();
  // Each mode owns three texts in a row: mode 2 uses 2507 to 2509, mode 15 uses 2546 to 2548.
  for (int i = 1; i <= 3; ++i)
    BRELGUIX::CWidget(Name("gui_roomlist_coop_tips_%d_text", i)).SetTextW(GuiServices().GetResString(2501 + 3 * mode + i - 1));
  // The boxes go back to their defaults with each mode. StepCreateMode puts the player's earlier
  // choice back afterwards if the new box offers it.
  BRELGUIX::CWidget("gui_roomlist_create_player").SetTextW(u" 2 v 2");
  BRELGUIX::CWidget("gui_roomlist_create_player_friend").SetTextW(u" 2 v 2");
  BRELGUIX::CWidget("gui_roomlist_create_player_coop").SetTextW(u" 1 v 1");
  SetWidgetVisible("gui_roomlist_create_player_friend", mode == 6);
  SetWidgetVisible("gui_roomlist_create_player_coop", mode == 15);
  SetWidgetVisible("gui_roomlist_create_player", mode != 6 && mode != 15);
  SetWidgetVisible("gui_roomlist_create_random", mode != 15);
  SetWidgetVisible("gui_roomlist_create_coop", mode != 1);
  // Rooms made here get no computer players but in the co-op mode: said
  // where the team size is chosen, with where they are found.
  // The co-op channels take only their level range: a player outside it
  // is told so, and sent where his level plays with computer players.
  int lower = 0, upper = 0;
  CStageLobby::LevelRange(kCoopLobbyKind, lower, upper);
  const ILobbyScreenClient* client = LobbyScreenClient();
  // Without a client the level counts as the lower end of the range, so the ordinary note is shown
  // and not the one about the level.
  const int level = client ? client->PlayerLevel() : lower;
  BRELGUIX::CWidget aiNote("gui_roomlist_create_ai_note");
  aiNote.SetTextW(level >= lower && level <= upper
                      ? FillNumbers(GuiServices().GetResString(kTextCreateNoComputers), {lower, upper})
                      : FillNumbers(GuiServices().GetResString(kTextCreateComputersOutOfLevel), {lower, upper, level}));
  aiNote.SetVisible(mode != 15);
  struct SModeText {
    int mode, name, text;
    bool usable;
  };
  static const SModeText kTexts[] = {{1, 2100, 2114, true}, {2, 2101, 2115, true}, {3, 2102, 2116, false},
                                     {6, 2112, 2117, true}, {15, 2118, 2119, true}};
  // Stays null for a mode missing from the table. The name and text are then emptied and both sets
  // of rule marks are hidden.
  const SModeText* t = nullptr;
  for (const auto& e : kTexts)
    if (e.mode == mode) t = &e;
  BRELGUIX::CWidget("gui_roomlist_create_mode_name").SetTextW(t ? GuiServices().GetResString(t->name) : u"");
  BRELGUIX::CWidget("gui_roomlist_create_mod_text").SetTextW(t ? GuiServices().GetResString(t->text) : u"");
  // The o marks show for modes flagged usable and the x marks for the others; of the modes listed
  // only 3 shows the x marks.
  SetWidgetVisible("gui_roomlist_create_itemo", t && t->usable);
  SetWidgetVisible("gui_roomlist_create_gko", t && t->usable);
  SetWidgetVisible("gui_roomlist_create_itemx", t && !t->usable);
  SetWidgetVisible("gui_roomlist_create_gkx", t && !t->usable);
  SetWidgetVisible("gui_roomlist_create_stake", false);
  const int type = mode == 15 ? 4 : 0;
  // True when the step crosses between co-op and the other modes, and also after a random choice,
  // which leaves the type at 1. Otherwise the ground chosen so far is kept without a slide.
  if (type != m_nMapListType) {
    m_nMapListType = type;
    const std::vector<int> maps = CreateMapList();
    const auto kept = std::find(maps.begin(), maps.end(), m_nCreateMap);
    if (kept != maps.end()) {
      m_nMapListPos = static_cast<int>(kept - maps.begin());
    } else {
      // The chosen ground is not one of this mode's: the first slides in.
      m_nMapListPos = 0;
      m_nCreateMap = maps.empty() ? -1 : maps.front();
      // Phase 1 has to be set before RefreshCreateMap, so that it locks the buttons for the slide.
      // StepMapCarousel loads the new ground once the old one is out of view.
      m_nMapSwitchState = 1;
      SlideCreatePreview("roomlist_creat_l_mid", false);
      RefreshCreateMap();
    }
  }
}

void CStageRoomlist::RefreshCreateMap() {
  if (m_nMapSwitchState != 0) {
    // Sliding: nothing is chosen or left until the new ground stands.
    for (const char* w : {"gui_roomlist_create_map_right", "gui_roomlist_create_map_left", "gui_roomlist_create_create",
                          "gui_roomlist_create_random", "gui_roomlist_create_back"})
      BRELGUIX::CWidget(w).SetEnabled(false);
    return;
  }
  // Without a ground to offer nothing can be created: the panel offers only
  // the way back.
  const bool noMaps = CreateMapList().empty();
  BRELGUIX::CWidget("gui_roomlist_create_map_right").SetEnabled(!noMaps);
  BRELGUIX::CWidget("gui_roomlist_create_map_left").SetEnabled(!noMaps);
  BRELGUIX::CWidget("gui_roomlist_create_create").SetEnabled(!noMaps);
  // Type 1 means that the random ground is already chosen, so its button is off until an arrow or
  // a change of mode sets another type.
  BRELGUIX::CWidget("gui_roomlist_create_random").SetEnabled(!noMaps && m_nMapListType != 1);
  BRELGUIX::CWidget("gui_roomlist_create_back").SetEnabled(true);
  SetWidgetVisible("gui_roomlist_mapname", !noMaps);
  // The random ground has no entry: its picture and title are empty.
  ILobbyScreenClient* c = LobbyScreenClient();
  const std::string image = c && m_nCreateMap >= 0 ? c->MapImage(m_nCreateMap) : std::string();
  const std::string title = c && m_nCreateMap >= 0 ? c->MapTitle(m_nCreateMap) : std::string();
  BRELGUIX::CWidget("gui_roomlist_create_map").SetProperty("Image", image.empty() ? kEmptyImage : image.c_str());
  BRELGUIX::CWidget("gui_roomlist_create_maptital_text").SetText(title.c_str());
  BREL_Print("room list: the create panel shows map %d (picture \"%s\", title \"%s\")\n", m_nCreateMap, image.c_str(),
             title.c_str());
  // Map 12 has its name in text 9012. The random ground, -1, uses 8999, just below the range.
  const SMapNameLines lines = SplitMapName(GuiServices().GetResString(m_nCreateMap < 0 ? 8999 : 9000 + m_nCreateMap));
  BRELGUIX::CWidget("gui_roomlist_gi_mapname_1").SetTextW(lines.single);
  BRELGUIX::CWidget("gui_roomlist_gi_mapname_2_0").SetTextW(lines.first);
  BRELGUIX::CWidget("gui_roomlist_gi_mapname_2_1").SetTextW(lines.second);
}

void CStageRoomlist::StepCreateMode(int direction) {
  int n = 0;
  for (int l : m_anLabels)
    if (l != kNoLabel) ++n;
  if (n == 0) return;
  // The team size chosen stays when the next mode's box offers it.
  const std::u16string chosen = BRELGUIX::CWidget(CreatePlayerBox(CreateMode()).name).GetTextW();
  // Two tries are enough, as only one label is mode 0. With five labels, a step left from index 1
  // lands on 0, is refused and goes on to 4; a step right from 4 passes 0 and ends on 1. In co-op
  // there is one label, and the index stays where it is.
  for (int step = 0; step < 2; ++step) {
    m_nCreateModeIndex = (m_nCreateModeIndex + direction + n) % n;
    if (CreateMode() != 0) break;
  }
  RefreshCreateMode();
  const SCreateBox& box = CreatePlayerBox(CreateMode());
  // " 2 v 2" is in each box and survives the change. " 3 v 2" is only in the friendly box, so
  // leaving that mode falls back to the new box's default.
  for (const char16_t* item : box.items)
    if (chosen == item) BRELGUIX::CWidget(box.name).SetTextW(chosen);
}

bool CStageRoomlist::MC_create_mode_left(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) StepCreateMode(-1);
  return true;
}

bool CStageRoomlist::MC_create_mode_right(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) StepCreateMode(1);
  return true;
}

void CStageRoomlist::StepCreateMap(int direction) {
  const std::vector<int> maps = CreateMapList();
  // A second step during a slide is ignored, so the models are never changed for a ground other
  // than the one being slid in.
  if (maps.empty() || m_nMapSwitchState != 0) return;
  // Also takes the type away from 1 after a random choice, which lets the random button be used
  // again.
  m_nMapListType = CreateMode() == 15 ? 4 : 0;
  const int n = static_cast<int>(maps.size());
  // Wraps at both ends. The added n is needed because % keeps the sign in C++: from position 0 of
  // 5 a step left gives -1, then 4. MC_random does not touch the position, so the arrows go on
  // from the ground before it.
  m_nMapListPos = ((m_nMapListPos + direction) % n + n) % n;
  m_nCreateMap = maps[static_cast<size_t>(m_nMapListPos)];
  // Left: the shown ground goes back to the left; right: it goes on to the right.
  m_nMapSwitchState = direction < 0 ? 1 : 3;
  if (direction < 0)
    SlideCreatePreview("roomlist_creat_l_mid", false);
  else
    SlideCreatePreview("roomlist_creat_mid_r", true);
  RefreshCreateMap();
}

void CStageRoomlist::SlideCreatePreview(const char* move, bool forward) {
  BrelNode* n = stage_model::FindSceneNode(*this, "roomlist_create_node");
  if (!n) return;
  // Older animations are taken off first, since StepMapCarousel waits until all animations on the
  // node have stopped.
  n->RemoveAllAnimations();
  BrelAnimationController* c = n->CreateAnimation(BrelString(move));
  // Two animations serve four moves. Played backwards, the one from left to middle takes the
  // ground out to the left, and the one from middle to right brings it in from the right. A
  // backward run starts at the animation's end with a negative speed.
  if (forward)
    c->Play(0.0f)->Speed(0.5f);
  else
    c->Play(c->GetTimeMax())->Speed(-0.5f);
  BREL_Print("room list: the ground preview slides %s %s\n", move, forward ? "forward" : "backward");
}

void CStageRoomlist::StepMapCarousel() {
  if (m_nMapSwitchState == 0) return;
  BrelNode* n = stage_model::FindSceneNode(*this, "roomlist_create_node");
  // Without the stage's node there is nothing to wait for.
  if (n && !n->AreAllAnimationsStopped()) return;
  // A step left runs through 1, 2 and 0; a step right or a random choice through 3, 4 and 0. In 1
  // and 3 the old ground slides out, in 2 and 4 the new one slides in, and at 0 the buttons work
  // again. The models are exchanged between the two halves, when the node is out of the middle.
  switch (m_nMapSwitchState) {
    case 1:
      m_nMapSwitchState = 2;
      LoadCreatePreview(false);
      SlideCreatePreview("roomlist_creat_mid_r", false);
      // With a node the second slide has to finish first, so the method returns and is called
      // again later. Without one it falls through to the end at once, which keeps the panel from
      // staying locked.
      if (n) return;
      [[fallthrough]];
    case 3:
      if (m_nMapSwitchState == 3) {
        m_nMapSwitchState = 4;
        LoadCreatePreview(false);
        SlideCreatePreview("roomlist_creat_l_mid", true);
        if (n) return;
      }
      [[fallthrough]];
    default:
      // Set to 0 before the refresh, because RefreshCreateMap enables the buttons only when
      // nothing slides.
      m_nMapSwitchState = 0;
      RefreshCreateMap();
      BREL_Print("room list: the ground preview shows map %d\n", m_nCreateMap);
      break;
  }
}

void CStageRoomlist::ShowSceneNode(const char* node, bool on) {
  if (BrelNode* n = stage_model::FindSceneNode(*this, node)) {
    n->EnableRender(on);
    n->EnableUpdate(on);
  }
}

void CStageRoomlist::LoadCreatePreview(bool removeOnly) {
  static constexpr const char* kGroup = "map_preview_create";
  // The models go before the resource group their files were loaded from. The group has to go as
  // well: each map's folder uses the same file names, map.tsm and land_map.tsm, under the same
  // group name, so the last map's files must not remain registered.
  for (CGuiCharacter*& m : m_apCreatePreview) stage_model::Delete(m);
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (groups.IsExistsResourceGroup(kGroup)) groups.DestroyResourceGroup(kGroup);
  if (removeOnly) return;
  ILobbyScreenClient* c = LobbyScreenClient();
  // The random ground (-1) and a map without a preview folder show none.
  const std::string folder = c && m_nCreateMap >= 0 ? c->MapCreatePreview(m_nCreateMap) : std::string();
  if (folder.empty()) return;
  groups.CreateResourceGroup(kGroup);
  groups.AddResourceLocation(folder, "FileSystem", kGroup);
  groups.LoadResourceGroup(kGroup);
  BrelNode* root = stage_model::FindSceneNode(*this, "roomlist_create_node");
  static const struct {
    const char* model;
    const char* place;
  } kParts[2] = {{"map.tsm", "map_create_node"}, {"land_map.tsm", "land_create_node"}};
  int shown = 0;
  for (size_t i = 0; i < 2; ++i) {
    auto* m = new CGuiCharacter(BrelString(kParts[i].model));
    if (root) root->AddChild(m);
    // The place is a child of the same node: its own matrix puts the model there.
    if (BrelNode* at = stage_model::FindSceneNode(*this, kParts[i].place)) m->SetMatrix(at->GetMatrix());
    m->SetRenderState(2, 0);
    m_apCreatePreview[i] = m;
    // Counted only for the printed line. A part whose model is empty still keeps its place in the
    // array and is deleted with the other.
    if (m->GetModel() && !m->GetModel()->IsEmptyObject()) ++shown;
  }
  BREL_Print("room list: the ground preview of map %d stands (%d of map.tsm, land_map.tsm from %s)\n", m_nCreateMap,
             shown, folder.c_str());
}

bool CStageRoomlist::MC_create_map_left(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) StepCreateMap(-1);
  return true;
}

bool CStageRoomlist::MC_create_map_right(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) StepCreateMap(1);
  return true;
}

bool CStageRoomlist::MC_random(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a) || CreateMapList().empty() || m_nMapSwitchState != 0) return true;
  // The value -1 stands for the random ground: it has no picture, title or preview folder. Type 1
  // marks the choice for RefreshCreateMap, and phase 3 slides the old ground out to the right.
  m_nCreateMap = -1;
  m_nMapListType = 1;
  m_nMapSwitchState = 3;
  SlideCreatePreview("roomlist_creat_mid_r", true);
  RefreshCreateMap();
  return true;
}

void CStageRoomlist::CreateRoom() {
  // The create button is already disabled without grounds; the test is repeated here so that no
  // request can carry a map when there is none to offer.
  if (CreateMapList().empty()) {
    BREL_Print(1, "CStageRoomlist: no ground to create a room on\n");
    return;
  }
  const std::u16string name = BRELGUIX::CWidget("gui_roomlist_create_name_text").GetTextW();
  int mode = CreateMode();
  const std::u16string count = BRELGUIX::CWidget(CreatePlayerBox(mode).name).GetTextW();
  int code = PlayerCodeOfText(count);
  // For co-op the size moves into the mode: " 2 v 2" is sent as mode 17 with player code 2, where
  // an ordinary room would send code 4. The box has to be read before this, since CreatePlayerBox
  // knows only the label's mode, 15.
  if (mode == 15) {
    mode = CoopModeOfText(count);
    code = 2;
  }
  const bool pw = BRELGUIX::CCheckboxWidget("gui_roomlist_create_pw").IsSelected();
  const std::u16string password = BRELGUIX::CWidget("gui_roomlist_create_pw_text").GetTextW();
  // An unticked box sends a null password, even if text was left in the hidden field. The random
  // ground's -1 becomes 65535 in the 16-bit map field.
  if (ILobbyScreenClient* c = LobbyScreenClient())
    c->SendRoomRequest(name.c_str(), pw ? password.c_str() : nullptr, code, static_cast<uint16_t>(m_nCreateMap),
                       static_cast<uint16_t>(mode));
  SetModeKind(1);
}

bool CStageRoomlist::MC_create_room(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) CreateRoom();
  return true;
}

bool CStageRoomlist::MBU_back(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  // While this bit is set the button does nothing, and neither the rooms nor the channel are given
  // up.
  if (g_pGUISystem && (g_pGUISystem->m_nFlags & 0x10u)) return true;
  ClearRoomMaps();
  if (ILobbyScreenClient* c = LobbyScreenClient()) c->SendLeaveToChannel();
  if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(GUI_STAGE_MENU, false);
    g_pGUISystem->RefreshStages();
  }
  return true;
}

bool CStageRoomlist::MBU_invite(const BRELGUI::CEventArgs&) {
  if (g_pGUISystem) g_pGUISystem->OpenStage(GUI_STAGE_PLAYERLIST, 0);
  return true;
}

bool CStageRoomlist::MC_practice_no(const BRELGUI::CEventArgs&) {
  // The flag is cleared first because RefreshPracticeOffer takes both the widget's visibility and
  // the 0x8 bit from it. Declining is not written to info.ini; only accepting is.
  m_bPracticeOffer = false;
  RefreshPracticeOffer();
  BREL_Print("room list: the practice declined\n");
  return true;
}

bool CStageRoomlist::MC_practice_yes(const BRELGUI::CEventArgs&) {
  if (!g_pGUISystem) return true;
  CGUISystem& gui = *g_pGUISystem;
  gui.m_nPreviousStage = gui.m_nCurrentStage;
  gui.m_nCurrentStage = gui.m_nReturnStage;
  m_bPracticeOffer = false;
  RefreshPracticeOffer();
  // The character is offered the practice no more.
  const SCharacterRecord* me = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  const SGuiServices& svc = GuiServices();
  // The answer is written under the character's id, so the characters on one computer are kept
  // apart. A failed write is only printed, and the practice starts all the same.
  if (me && svc.GetAppDataFolder && !svc.GetAppDataFolder().empty()) {
    const std::string key = std::to_string(me->GetCharacterId());
    if (yb::WritePrivateProfileString("ShowInfo", key, BrelStringConverter::ToString(false),
                                      yb::Utf16ToUtf8(gui.GetInfoIniPath())))
      BREL_Print("room list: the practice accepted; info.ini ShowInfo %s=%s\n", key.c_str(),
                 BrelStringConverter::ToString(false).c_str());
    else
      BREL_Print(1, "room list: could not write the practice answer of %s into info.ini\n", key.c_str());
  }
  if (svc.SetGameModeKind) svc.SetGameModeKind(3);
  gui.SuspendStages();
  gui.NextStep();
  gui.NextStep();
  return true;
}

bool CStageRoomlist::Nothing(const BRELGUI::CEventArgs&) { return true; }

// The widget's tip (the high half of its user data) at the pointer.
bool CStageRoomlist::TipsEnter(const BRELGUI::CEventArgs& a) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr;
  if (w && tips) {
    const BRELGUIX::SGuiPoint p = w->GetMousePosition();
    // The user data's high half is the tip's id: a label of mode 2 gives 183. The low half, a row
    // or a mode, is for the click handlers and is shifted away.
    tips->SetTip(static_cast<int>(w->GetUserData() >> 16), static_cast<int>(p.x), static_cast<int>(p.y));
    // The box leaves the widget it explains in sight (a room's card, a label).
    if (const BRELGUI::CWindow* window = w->GetWindow()) {
      const BRELGUI::SRect r = window->GetAbsRect();
      tips->KeepClearOf(r.x, r.y, r.w, r.h);
    }
  }
  return true;
}
bool CStageRoomlist::TipsLeave(const BRELGUI::CEventArgs&) {
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr) tips->ClearTip();
  return true;
}
bool CStageRoomlist::TipsMove(const BRELGUI::CEventArgs& a) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr;
  // Only the position changes here; the tip's text was set on entering the widget. An event
  // without widget data, or a missing panel, is passed over.
  if (w && tips) {
    const BRELGUIX::SGuiPoint p = w->GetMousePosition();
    tips->MoveTip(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}
