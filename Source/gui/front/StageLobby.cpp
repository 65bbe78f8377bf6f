/*
 * Lists the channels under tabs of channel kinds and joins one through the lobby client. Server
 * messages fill m_aChannels, a map per kind keyed by channel number; input handlers change the
 * tab, highlight or page and then call RefreshList, which paints the rows and has RefreshHeader
 * set the title, level texts and Join button. The highlight is a channel number, -1 for none,
 * rather than a pointer, so it can outlast a replaced list. JoinSelected sets m_bJoinPending,
 * which blocks tab and row clicks until the answer clears it; a confirmed join copies the channel
 * to the client and opens the room list.
 */
#include "gui/front/StageLobby.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "gui/community/ChatPanel.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "gui/front/StageLobbyClient.h"
#include "gui/front/StageLobbyHelpers.h"
#include "gui/front/StageLogon.h"
#include "gui/front/StageMenu.h"
#include "net/client/MOGLobbyLists.h"

namespace {
using namespace lobby_screens;
// Keyboard codes as they arrive in the event's code field; they are the DirectInput scan codes of
// these keys.
constexpr int kKeyEnter = 28;
constexpr int kKeyPadEnter = 156;
constexpr int kKeyUp = 200;
constexpr int kKeyDown = 208;
constexpr int kTextFull = 401;
constexpr int kTextLevelOutside = 2340;
// Join's tips: what it does, and why it is greyed.
constexpr int kTipJoin = 4992, kTipJoinLevelOutside = 5127, kTipJoinChooseFirst = 5128;
constexpr int kTextEventKindName = 2363;
constexpr int kTextTitle = 4600;  // "%s channels"
constexpr int kTextLevelWayForward = 2364;
constexpr int kTextTabNames = 2384;
// A tab of a kind without channels says so (the event tab has its own words).
constexpr int kTextNoChannels = 2374;

struct SKindLook {
  int header;
  const char* title;
};
// Indexed by kind - 1. The sixth entry has no title image, and RefreshHeader reads an entry for
// kinds 1 to 5 only.
const SKindLook kLooks[6] = {{1002, "set:lobby_02 image:title_0"}, {1003, "set:lobby_02 image:title_1"},
                             {1004, "set:lobby_04 image:title_2"}, {1005, "set:lobby_04 image:title_3"},
                             {1006, "set:lobby_05 image:title_4"}, {0, nullptr}};

// A lobby kind's name on the tabs and the title: the lobby's own names
// (the table's kind names of the other screens call the fourth kind by a
// word that is none), the event kind last.
std::u16string KindName(int kind) {
  // Names lie in a row from 2384, so kind 3 takes text 2386. A number outside 1 to 5 gets the
  // event kind's name.
  if (kind >= 1 && kind <= 5) return GuiServices().GetResString(kTextTabNames + kind - 1);
  return GuiServices().GetResString(kTextEventKindName);
}

// Turns the two characters backslash and n, as typed in a rule text, into one line break. A
// backslash at the very end or before another character is kept.
std::u16string WithLineBreaks(std::u16string text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
      out += u'\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// Reads little-endian 16-bit units up to a zero unit or the end of the block. An odd last byte is
// ignored, so 5 bytes give at most 2 characters; a null block gives an empty text.
std::u16string WireText(CNetBytes bytes) {
  std::u16string s;
  for (uint32_t i = 0; i + 1 < bytes.size && bytes.data; i += 2) {
    const char16_t c = yb::LoadLE<uint16_t>(bytes.data + i);
    if (!c) break;
    s += c;
  }
  return s;
}

CStageLobby::CStageLobby()
    : m_fnJoin(this, &CStageLobby::MBU_join),
      m_fnItem(this, &CStageLobby::MBU_item),
      m_fnItemDbl(this, &CStageLobby::MDC_item),
      m_fnType(this, &CStageLobby::MBU_type),
      m_fnCancel(this, &CStageLobby::MBU_cancel),
      m_fnMsgOk(this, &CStageLobby::MBU_msg_ok),
      m_fnLeft(this, &CStageLobby::MBU_left),
      m_fnRight(this, &CStageLobby::MBU_right) {
  RegisterHandler("MBU_join", &m_fnJoin);
  RegisterHandler("MBU_item", &m_fnItem);
  RegisterHandler("MDC_item", &m_fnItemDbl);
  RegisterHandler("MBU_type", &m_fnType);
  RegisterHandler("MBU_cancel", &m_fnCancel);
  RegisterHandler("MBU_msg_ok", &m_fnMsgOk);
  RegisterHandler("MBU_left", &m_fnLeft);
  RegisterHandler("MBU_right", &m_fnRight);
}

const char* CStageLobby::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_lobby.xml";
  return m_strPath.c_str();
}

// Both ends belong to the range, and neighbouring ranges share a level: level 16 fits kinds 3 and
// 4. A kind outside the table gets 0 to 0, which no player of level 1 or more fits.
void CStageLobby::LevelRange(int kind, int& lower, int& upper) {
  static const int kRange[kKinds][2] = {{0, 0}, {1, 50}, {1, 3}, {3, 16}, {16, 36}, {36, 50}, {1, 50}};
  lower = kind >= 0 && kind < kKinds ? kRange[kind][0] : 0;
  upper = kind >= 0 && kind < kKinds ? kRange[kind][1] : 0;
}

// Gives a light from 1 to 10, measured against the capacity less ten places, the same margin
// JoinSelected keeps. With capacity 100, 45 players give 450 / 90 + 1 = 6, and 81 or more give 10.
int CStageLobby::LoadLight(uint16_t players, uint16_t capacity) {
  // Ten or fewer places would make the divisor below zero or negative, so such a channel shows as
  // full.
  if (capacity < 11) return 10;
  const int l = players * 10 / (capacity - 10) + 1;
  return l < 10 ? l : 10;
}

void CStageLobby::Init() {
  CStage::Init();
  for (int i = 0; i < 6; ++i) {
    // Tab i stands for kind i + 1. The kind is stored as user data, where MBU_type and the cover
    // painting in RefreshList look for it.
    const int kind = i + 1;
    BRELGUIX::CWidget tab(Name("gui_lobby_lab%d", i));
    tab.SetVisible(true);
    tab.SetUserData(static_cast<uint32_t>(kind));
    tab.SetProperty("NormalImage", Name("set:lobby_04 image:%d_normal", i).c_str());
    tab.SetProperty("HoverImage", Name("set:lobby_04 image:%d_on", i).c_str());
    tab.SetProperty("PushedImage", Name("set:lobby_04 image:%d_on", i).c_str());
    // The tab says its kind: the kinds' names of the other screens, the
    // event kind last.
    tab.SetTextW(KindName(kind));
    BRELGUIX::CWidget cover(Name("gui_lobby_lab%d_cover", i));
    cover.SetVisible(true);
    cover.SetUserData(static_cast<uint32_t>(kind));
    // The chosen tab's face rims the tab's own label, which shows through.
    cover.SetProperty("Image", Name("set:lobby_05 image:%d", i).c_str());
  }
  m_iLobbyKind = 0;
  BRELGUIX::CMultiLineEditboxWidget("gui_lobby_event_info").SetReadOnly(true);
  BRELGUIX::CMultiLineEditboxWidget("gui_lobby_event_rule").SetReadOnly(true);
}

// The pointers lead into m_aChannels and hold until a new list clears the maps, so callers use
// them at once and do not store them. The order is by channel number, which the page offset and
// the row numbers rely on.
std::vector<CChannelInfo*> CStageLobby::ShownChannels() {
  std::vector<CChannelInfo*> shown;
  if (m_iLobbyKind < 0 || m_iLobbyKind >= kKinds) return shown;
  if (m_iLobbyKind != kAllKind) {
    for (auto& [number, ch] : m_aChannels[m_iLobbyKind]) shown.push_back(&ch);
    return shown;
  }
  // The ALL tab is where a person looks for any channel: the channels of
  // every level kind, by number (a number in two kinds counts once, in the
  // lower kind), the event channels keeping their own tab.
  std::map<uint32_t, CChannelInfo*> all;
  // emplace leaves an existing number alone, so going up through the kinds makes the lower kind
  // win.
  for (int kind = kAllKind; kind < kEventKind; ++kind)
    for (auto& [number, ch] : m_aChannels[kind]) all.emplace(number, &ch);
  for (auto& [number, ch] : all) shown.push_back(ch);
  return shown;
}

// Null when nothing is highlighted or when the number is not on the chosen tab. The comparison is
// in 64 bits, so -1 can never equal a large unsigned channel number.
CChannelInfo* CStageLobby::HighlightedChannel() {
  for (CChannelInfo* ch : ShownChannels())
    if (static_cast<int64_t>(ch->m_uChannelNumber) == m_iHighlighted) return ch;
  return nullptr;
}

int CStageLobby::HighlightedKind() {
  // On the ALL tab a channel keeps the levels and rates of its own kind.
  if (m_iLobbyKind == kAllKind)
    if (const CChannelInfo* ch = HighlightedChannel()) return static_cast<int>(ch->m_uId);
  return m_iLobbyKind;
}

// Depends on the chosen tab, so m_iLobbyKind must be set before this is called.
void CStageLobby::HighlightFirst() {
  const auto shown = ShownChannels();
  m_iHighlighted = shown.empty() ? -1 : static_cast<int64_t>(shown.front()->m_uChannelNumber);
}

// An offset past the end, as after a shorter list, highlights nothing.
void CStageLobby::HighlightPageFirst() {
  const auto shown = ShownChannels();
  m_iHighlighted = m_iPageOffset >= 0 && m_iPageOffset < static_cast<int>(shown.size())
                       ? static_cast<int64_t>(shown[static_cast<size_t>(m_iPageOffset)]->m_uChannelNumber)
                       : -1;
}

// Opens the lobby afresh whatever the state number: it announces the player, picks the tab for the
// level and returns to the first page. Without a client the level counts as 1.
void CStageLobby::SetState(int state) {
  BREL_Print(1, "CStageLobby::SetState %d\n", state);
  CStage::SetState(state);
  ILobbyScreenClient* c = LobbyScreenClient();
  if (c) c->SendEnterLobby();
  m_iPlayerLevel = c ? c->PlayerLevel() : 1;
  const int level = m_iPlayerLevel;
  // Where two ranges share a level the higher tab opens: level 3 fits kinds 2 and 3 and gets 3,
  // level 16 gets 4.
  m_iLobbyKind = level <= 2 ? 2 : level <= 15 ? 3 : level <= 35 ? 4 : 5;
  // A tab without channels gives way to kind 1. This must come before HighlightFirst, which looks
  // at the chosen tab.
  if (m_aChannels[m_iLobbyKind].empty()) m_iLobbyKind = 1;
  HighlightFirst();
  BRELGUIX::CWidget("gui_lobby").Rise();
  m_iPageOffset = 0;
  m_bJoinPending = false;
  RefreshList();
}

void CStageLobby::OnMSG_LobbyList(MOGGameChannelInfo* channels) {
  // The old list goes even when the message holds no channels, and pointers from ShownChannels die
  // here.
  for (auto& m : m_aChannels) m.clear();
  // Until this is set an empty tab stays silent, since the list may still be on its way;
  // RefreshList says "no channels" only afterwards.
  m_bListArrived = true;
  ILobbyScreenClient* c = LobbyScreenClient();
  if (channels && channels->GetCount() > 0) {
    if (const MOGChannelEntry* entry = channels->GetDefaultChannel()) {
      for (const auto& [key, rec] : entry->lobbies) {
        (void)key;
        CChannelInfo info;
        info.m_uId = rec.m_uId;
        info.m_strName = rec.m_strName;
        info.m_wPlayerCount = rec.m_wPlayerCount;
        info.m_wCapacity = rec.m_wCapacity;
        info.m_uChannelNumber = rec.m_uChannelNumber;
        // A kind outside 0..6 has no map: the record is logged and left out.
        if (info.m_uId >= kKinds) {
          BREL_Print(1, "Lobby: channel %u has kind %u, left out\n", info.m_uChannelNumber, info.m_uId);
          continue;
        }
        m_aChannels[info.m_uId][info.m_uChannelNumber] = info;
        if (c) {
          // The details are asked for channel by channel and arrive later in their own messages,
          // which look the channel up by number. It must therefore be in its map first.
          c->SendLobbyEventRequest(static_cast<uint16_t>(info.m_uChannelNumber));
          if (info.m_uId == kEventKind) c->SendLobbyEventRequest2(static_cast<uint16_t>(info.m_uChannelNumber));
        }
      }
    }
  }
  if (g_pGUISystem && g_pGUISystem->m_bActive) RefreshList();
}

// Repaints the page from the current tab, highlight and offset, and does nothing while the GUI is
// inactive. Call it after changing any of these, as the widgets do not follow by themselves.
void CStageLobby::RefreshList() {
  if (!g_pGUISystem || !g_pGUISystem->m_bActive) return;
  const bool event = m_iLobbyKind == kEventKind;
  SetWidgetVisible("gui_lobby_event", event);
  const auto shown = ShownChannels();
  const bool none = m_bListArrived && !event && shown.empty();
  if (none) BRELGUIX::CWidget("gui_lobby_empty").SetTextW(GuiServices().GetResString(kTextNoChannels));
  SetWidgetVisible("gui_lobby_empty", none);
  auto it = shown.begin();
  for (int i = 0; i < m_iPageOffset && it != shown.end(); ++i) ++it;
  for (int row = 0; row < kRows; ++row) {
    if (it == shown.end()) {
      SetWidgetVisible(Name("gui_lobby_list_%d", row), false);
      // The event panel would otherwise keep the texts of a channel no longer highlighted, so
      // general texts take their place.
      if (event && m_iHighlighted < 0) {
        BRELGUIX::CWidget("gui_lobby_event_name").SetTextW(GuiServices().GetResString(1013));
        BRELGUIX::CWidget("gui_lobby_event_info").SetTextW(GuiServices().GetResString(1014));
        BRELGUIX::CWidget("gui_lobby_event_rule").SetTextW(u"");
      }
      continue;
    }
    CChannelInfo& ch = **it;
    ++it;
    SetWidgetVisible(Name("gui_lobby_list_%d", row), true);
    const int light = LoadLight(ch.m_wPlayerCount, ch.m_wCapacity);
    // Counts through the pages: the first row at offset 0 is 001, and the first row of the next
    // page continues where the last one stopped.
    ch.m_iListNumber = m_iPageOffset + row + 1;
    char number[16];
    snprintf(number, sizeof number, "%03d    ", ch.m_iListNumber);
    BRELGUIX::CWidget(Name("gui_lobby_room%d_text", row)).SetTextW(Ascii(number) + ch.m_strName.c_str());
    BRELGUIX::CWidget status(Name("gui_lobby_status%d", row));
    status.SetVisible(true);
    status.SetProperty("Image", Name("set:lobby_02 image:light_%02d", light).c_str());
    const bool highlighted = static_cast<int64_t>(ch.m_uChannelNumber) == m_iHighlighted;
    SetWidgetVisible(Name("gui_lobby_select%d_bg", row), highlighted);
    BRELGUIX::CWidget comment(Name("gui_lobby_comment%d", row));
    if (event) {
      comment.SetVisible(false);
      if (highlighted) {
        BRELGUIX::CWidget("gui_lobby_event_name").SetTextW(ch.m_strName.c_str());
        BRELGUIX::CWidget("gui_lobby_event_info").SetTextW(ch.m_strEventRule.c_str());
        BRELGUIX::CWidget("gui_lobby_event_rule").SetTextW(ch.m_strJoinRule.c_str());
      }
    } else if (ch.m_fStarRate >= 2.0f) {
      // A star rate of 2 or more shows its mark on the row whether highlighted or not, and takes
      // the place of the load comment.
      comment.SetVisible(true);
      comment.SetProperty("Image", "set:lobby_03 image:mod_double");
    } else {
      comment.SetVisible(highlighted);
      // Lights 1 to 6 read as good, 7 and 8 as busy, 9 and 10 as full.
      comment.SetProperty("Image", light <= 6   ? "set:lobby_03 image:mod_good"
                                   : light <= 8 ? "set:lobby_03 image:mod_busy"
                                                : "set:lobby_03 image:mod_full");
    }
    // MBU_item and MDC_item read the channel number from here, so a click finds its channel
    // whatever page is shown.
    BRELGUIX::CWidget(Name("gui_lobby_select%d", row)).SetUserData(ch.m_uChannelNumber);
  }
  for (int i = 0; i < 6; ++i) {
    BRELGUIX::CWidget cover(Name("gui_lobby_lab%d_cover", i));
    cover.SetVisible(static_cast<int>(BRELGUIX::CWidget(Name("gui_lobby_lab%d", i)).GetUserData()) == m_iLobbyKind);
  }
  RefreshHeader();
  const int count = static_cast<int>(shown.size());
  BRELGUIX::CWidget left("gui_lobby_arrow_l"), right("gui_lobby_arrow_r");
  // Exactly one full page needs no arrows; they appear from one channel more.
  left.SetVisible(count > kRows);
  right.SetVisible(count > kRows);
  if (count > kRows) {
    left.SetEnabled(m_iPageOffset > 7);
    right.SetEnabled(m_iPageOffset < count - kRows);
  }
}

void CStageLobby::RefreshHeader() {
  // The title follows the tab, but the header text and level range follow this kind. On the ALL
  // tab they change with the highlighted channel.
  const int kind = HighlightedKind();
  if (m_iLobbyKind >= 1 && m_iLobbyKind <= 5) {
    const SKindLook& look = kLooks[m_iLobbyKind - 1];
    const int header = kind >= 1 && kind <= 5 ? kLooks[kind - 1].header : look.header;
    BRELGUIX::CWidget("gui_lobby_info_text").SetTextW(GuiServices().GetResString(header));
    BRELGUIX::CWidget("gui_lobby_title").SetProperty("Image", look.title);
  }
  // The event kind keeps the last title image and header text, but the
  // title's words name the tab chosen, the event tab too.
  if (m_iLobbyKind >= 1 && m_iLobbyKind <= kEventKind) {
    const std::u16string title = FormatLocalized(GuiServices().GetResString(kTextTitle), {KindName(m_iLobbyKind)});
    BRELGUIX::CWidget("gui_lobby_title").SetTextW(title);
    // The list is repainted often, so the title is logged only when it differs from the last one.
    if (title != m_strTitle) BREL_Print(1, "lobby: title %s\n", yb::Utf16ToUtf8(title).c_str());
    m_strTitle = title;
  }
  int lower = 0, upper = 0;
  LevelRange(kind, lower, upper);
  const std::u16string text = FillNumbers(GuiServices().GetResString(1000), {lower, upper});
  BRELGUIX::CWidget("gui_lobby_emblem_text").SetTextW(text);
  BRELGUIX::CWidget("gui_lobby_emblem_text_on").SetTextW(text);
  // The level of the player as read in SetState, tested against the same range as in JoinSelected,
  // so button and join agree.
  const bool levelFits = lower <= m_iPlayerLevel && m_iPlayerLevel <= upper;
  BRELGUIX::CWidget join("gui_lobby_join");
  join.SetEnabled(levelFits && m_iHighlighted >= 0 && !m_bJoinPending);
  // A greyed Join's tip tells why, not what it would do.
  const int tip = m_iHighlighted < 0 ? kTipJoinChooseFirst : !levelFits ? kTipJoinLevelOutside : kTipJoin;
  join.SetProperty("TipText", std::to_string(tip).c_str());
  // A Join greyed by the level says so beside it: the player's level and
  // the kind's range.
  BRELGUIX::CWidget why("gui_lobby_join_level");
  const bool shown = !levelFits && m_iHighlighted >= 0;
  const std::u16string reason =
      shown ? FillNumbers(GuiServices().GetResString(kTextLevelOutside), {m_iPlayerLevel, lower, upper}) : u"";
  why.SetVisible(shown);
  why.SetTextW(reason);
  // A level never goes down: the way into such a channel is another
  // character, chosen at the character selection.
  BRELGUIX::CWidget way("gui_lobby_join_way");
  way.SetVisible(shown);
  way.SetTextW(shown ? FillNumbers(GuiServices().GetResString(kTextLevelWayForward), {lower, upper}) : u"");
  if (reason != m_strJoinReason && shown)
    BREL_Print(1, "lobby: Join greyed: %s %s\n", yb::Utf16ToUtf8(reason).c_str(),
               yb::Utf16ToUtf8(way.GetTextW()).c_str());
  m_strJoinReason = reason;
}

void CStageLobby::SetEnabledButtons(bool on) {
  BRELGUIX::CWidget("gui_lobby_join").SetEnabled(on);
  BRELGUIX::CWidget("gui_lobby_cancel").SetEnabled(on);
}

// The event tab has its own wording, so the message depends on the tab chosen at the time of the
// call.
void CStageLobby::ShowLimitMessage() { Message(m_iLobbyKind == kEventKind ? 1012 : 1001); }

// Joins the highlighted channel after checking level and room. The level is tested here although
// Join is greyed for it, because a double click on a row comes here without passing the button.
void CStageLobby::JoinSelected() {
  if (m_bJoinPending || m_iHighlighted < 0) return;
  int lower = 0, upper = 0;
  LevelRange(HighlightedKind(), lower, upper);
  if (m_iPlayerLevel < lower || m_iPlayerLevel > upper) {
    ShowLimitMessage();
    return;
  }
  const CChannelInfo* found = HighlightedChannel();
  if (!found) return;
  ILobbyScreenClient* c = LobbyScreenClient();
  const CChannelInfo& ch = *found;
  // Ten places are held back: with capacity 100, 89 players still leave room and 90 do not. A
  // privileged player passes this test but not the level test above.
  const bool room = ch.m_wPlayerCount + 10 < ch.m_wCapacity;
  if (room || (c && c->LobbyPrivileged())) {
    if (room && GuiServices().SetGameModeKind) GuiServices().SetGameModeKind(1);
    // The number is kept apart from the highlight, which the arrow keys can still move before the
    // answer arrives.
    m_uPendingChannel = ch.m_uChannelNumber;
    BREL_Print(1, "CStageLobby: joining channel %u\n", ch.m_uChannelNumber);
    if (c) c->SendJoinLobby(static_cast<uint16_t>(ch.m_uChannelNumber));
    m_bJoinPending = true;
    SetEnabledButtons(false);
    return;
  }
  // Removing the highlight greys Join at the next repaint, so the player has to choose a channel
  // again.
  m_iHighlighted = -1;
  Message(kTextFull);
}

void CStageLobby::OnMSG_JoinLobbyOK() {
  // Only the answer to a join sent from here moves on to the room list.
  if (!m_bJoinPending) {
    BREL_Print(1, "Lobby: a join confirmation without a join sent, ignored\n");
    return;
  }
  m_bJoinPending = false;
  if (g_pGUISystem && g_pGUISystem->m_bNewAchievement) {
    if (auto* menu = dynamic_cast<CStageMenu*>(g_pGUISystem->GetStage(GUI_STAGE_MENU))) menu->m_nAchieveState = 15;
    g_pGUISystem->m_bNewAchievement = 0;
  }
  ILobbyScreenClient* c = LobbyScreenClient();
  // Sent with the first confirmed join of this object; later joins skip it.
  if (!m_bEntered) {
    if (c) c->SendMsg3042();
    m_bEntered = true;
  }
  if (c) {
    // The channel asked for, by the number kept with the join (a channel of
    // the ALL tab with its own kind): a number the list no longer holds gets
    // a default record of that number and the tab's kind.
    const CChannelInfo* joined = nullptr;
    for (const CChannelInfo* ch : ShownChannels())
      if (ch->m_uChannelNumber == m_uPendingChannel) joined = ch;
    if (!joined) {
      CChannelInfo rec;
      rec.m_uId = static_cast<uint32_t>(m_iLobbyKind);
      rec.m_uChannelNumber = m_uPendingChannel;
      joined = &m_aChannels[m_iLobbyKind].emplace(m_uPendingChannel, rec).first->second;
    }
    // The client holds its own copy of the channel, so later changes to the list do not reach it.
    // SetChannelValue updates both for that reason.
    c->CurrentChannel() = *joined;
  }
  if (g_pGUISystem) {
    g_pGUISystem->m_nInviteSerial = -1;
    BREL_Print(1, "---SetInviteSerial%d\n", -1);
  }
  SetEnabledButtons(true);
  // A channel joined starts the chat afresh: views, history and partners.
  if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) {
    chat->ClearOutput();
    chat->ResetLists();
  }
  if (!g_pGUISystem) return;
  // After a join from the event tab the menu stage is not opened.
  if (m_iLobbyKind != kEventKind) {
    g_pGUISystem->SetStageFlag(GUI_STAGE_MENU, true);
    g_pGUISystem->OpenStage(GUI_STAGE_MENU, 0);
  }
  g_pGUISystem->OpenStage(GUI_STAGE_CHARACTER, 3);
  g_pGUISystem->SetStageFlag(GUI_STAGE_LOBBY, false);
  g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 0);
  char anim[48];
  snprintf(anim, sizeof anim, "camera_player%d_list", c ? c->CurrentCharacter() : 0);
  g_pGUISystem->PlayCameraAnimation(0, anim, true);
  g_pGUISystem->PlayCameraAnimation(1, "camera_star", true);
}

void CStageLobby::OnMSG_JoinLobbyFailed(uint8_t code) {
  // Must be cleared whatever the code, or the tabs, rows and Join would stay blocked.
  m_bJoinPending = false;
  SetEnabledButtons(true);
  switch (code) {
    case 0: Message(401); break;
    case 1: Message(402); break;
    case 3: Message(403); break;
    // Runs before the tab may fall back to kind 1 below, so the wording still fits the tab the
    // join was made from.
    case 2: ShowLimitMessage(); break;
    default:
      ErrorCodeMessage(code);
  }
  if (m_aChannels[m_iLobbyKind].empty()) m_iLobbyKind = 1;
  HighlightFirst();
}

// Has two ways out: back to the lobby, or to the character selection when the client asks for it.
// Both clear bits 20 to 28 of the GUI flags.
void CStageLobby::OnMSG_LeaveLobby() {
  ILobbyScreenClient* c = LobbyScreenClient();
  if (c) c->SendEnterLobby();
  if (!g_pGUISystem) return;
  if (c && c->BackToCharacterSelection()) {
    // The options' change of character: every screen closes, the character
    // selection opens and the chat panel goes with the channel.
    for (int s = 0; s < GUI_STAGE_COUNT; ++s) g_pGUISystem->SetStageFlag(s, false);
    g_pGUISystem->m_nFlags &= ~0x1FF00000u;
    g_pGUISystem->OpenStage(GUI_STAGE_CHARACTER, 2);
    // The wish is used up here; left set, the next ordinary leave would end at the character
    // selection as well.
    c->SetBackToCharacterSelection(false);
    if (g_pGlobalGUI) g_pGlobalGUI->ShowPanel(0, false);
    return;
  }
  g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 1);
  g_pGUISystem->SetStageFlag(GUI_STAGE_MENU, false);
  g_pGUISystem->m_nFlags &= ~0x1FF00000u;
  g_pGUISystem->OpenStage(GUI_STAGE_CHARACTER, 1);
  g_pGUISystem->RefreshStages();
}

void CStageLobby::SetChannelValue(uint16_t channel, uint32_t value) {
  float rate;
  // The value is the bit pattern of a float, not a number to convert: 0x40000000 means 2.0, the
  // rate from which RefreshList shows the double mark.
  std::memcpy(&rate, &value, sizeof rate);
  // A channel number can stand in more than one kind, so the search does not stop at the first
  // map.
  for (auto& map : m_aChannels) {
    auto it = map.find(channel);
    if (it != map.end()) it->second.m_fStarRate = rate;
  }
  if (ILobbyScreenClient* c = LobbyScreenClient())
    if (c->CurrentChannel().m_uChannelNumber == channel) c->CurrentChannel().m_fStarRate = rate;
}

// Looks in the event kind alone and gives null for another channel, so the event messages below
// pass over numbers that are not event channels.
CChannelInfo* CStageLobby::EventChannel(uint16_t channel) {
  auto it = m_aChannels[kEventKind].find(channel);
  return it == m_aChannels[kEventKind].end() ? nullptr : &it->second;
}

void CStageLobby::SetChannelStatus(uint16_t channel, CNetBytes status) {
  // The block is taken only whole: a shorter one would leave stale bytes
  // under the mode, map and room name that the room list reads.
  if (status.size < CChannelInfo::kEventRoomDataSize || !status.data) {
    BREL_Print(1, "Lobby: event room data of channel %u has %u bytes, not %zu: ignored\n", channel, status.size,
               CChannelInfo::kEventRoomDataSize);
    return;
  }
  // A longer block is accepted, but no more than the record's fixed size is copied.
  if (CChannelInfo* ch = EventChannel(channel)) std::memcpy(ch->m_EventRoomData, status.data, CChannelInfo::kEventRoomDataSize);
}

void CStageLobby::OnMSG_LobbyEventLobbyInfo(uint16_t channel, CNetBytes text) {
  if (CChannelInfo* ch = EventChannel(channel)) ch->m_strLobbyInfo = WireText(text).c_str();
}

void CStageLobby::OnMSG_LobbyEventEventRule(uint16_t channel, CNetBytes text) {
  if (CChannelInfo* ch = EventChannel(channel)) ch->m_strEventRule = WithLineBreaks(WireText(text)).c_str();
}

void CStageLobby::OnMSG_LobbyEventJoinRule(uint16_t channel, CNetBytes text) {
  if (CChannelInfo* ch = EventChannel(channel)) ch->m_strJoinRule = WithLineBreaks(WireText(text)).c_str();
}

// Searches from the lowest kind up, so a number held by two kinds gives the lower one, as on the
// ALL tab.
const CChannelInfo* CStageLobby::FindChannel(uint32_t channelNumber) const {
  for (const auto& map : m_aChannels) {
    auto it = map.find(channelNumber);
    if (it != map.end()) return &it->second;
  }
  return nullptr;
}

int CStageLobby::OnKeyboardKeyUp(const BREL_UEvent& e) {
  const int key = e.code;
  if (key == kKeyEnter || key == kKeyPadEnter) {
    // Enter follows the button's state, so the level, highlight and pending conditions set in
    // RefreshHeader apply to the key too.
    if (BRELGUIX::CWidget("gui_lobby_join").IsEnabled()) JoinSelected();
  } else if (key == kKeyUp || key == kKeyDown) {
    int row = -1;
    // The current row is read from the painted highlight. With none on this page the arrow keys do
    // nothing.
    for (int r = 0; r < kRows && row < 0; ++r)
      if (BRELGUIX::CWidget(Name("gui_lobby_select%d_bg", r)).IsVisible()) row = r;
    if (row >= 0) {
      // The keys stay within the page: up from row 0 remains there, and down stops at the last
      // row.
      const int target = key == kKeyUp ? (row > 0 ? row - 1 : 0) : (row < kRows - 1 ? row + 1 : kRows - 1);
      const auto shown = ShownChannels();
      const size_t index = static_cast<size_t>(m_iPageOffset + target);
      // A short last page has fewer channels than rows. With 3 channels at offset 0, down from row
      // 2 asks for index 3 and is held at 2.
      if (!shown.empty()) m_iHighlighted = shown[std::min(index, shown.size() - 1)]->m_uChannelNumber;
      RefreshList();
    }
  }
  return 0;
}

bool CStageLobby::MBU_join(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  JoinSelected();
  // Needed after a refusal too: a full channel loses its highlight, which the rows and the button
  // must show.
  RefreshList();
  return true;
}

bool CStageLobby::MBU_item(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a) || m_bJoinPending) return true;
  m_iHighlighted = WidgetData(a);
  RefreshList();
  return true;
}

bool CStageLobby::MDC_item(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a) || m_bJoinPending) return true;
  // Set first, because JoinSelected takes its channel from the highlight.
  m_iHighlighted = WidgetData(a);
  JoinSelected();
  RefreshList();
  return true;
}

bool CStageLobby::MBU_type(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a) || m_bJoinPending) return true;
  const uint32_t kind = WidgetData(a);
  // The user data is unsigned and becomes an index into m_aChannels, so this one test covers the
  // whole range.
  if (kind >= kKinds) return true;
  m_iLobbyKind = static_cast<int>(kind);
  HighlightFirst();
  m_iPageOffset = 0;
  RefreshList();
  return true;
}

bool CStageLobby::MBU_cancel(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  // A forgotten highlight means Join has no channel until one is chosen again. Nothing is sent to
  // the server here.
  m_iHighlighted = -1;
  if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(GUI_STAGE_LOBBY, false);
    g_pGUISystem->RefreshStages();
  }
  return true;
}

bool CStageLobby::MBU_msg_ok(const BRELGUI::CEventArgs&) { return true; }

bool CStageLobby::MBU_left(const BRELGUI::CEventArgs& a) {
  // A step back of less than a whole page is refused, which keeps the offset from falling below 0.
  if (!IsLeftButton(a) || m_iPageOffset < kRows) return true;
  m_iPageOffset -= kRows;
  HighlightPageFirst();
  RefreshList();
  return true;
}

bool CStageLobby::MBU_right(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  // Moves on while channels remain beyond the page, so the last page may be partly filled. The
  // highlight goes to its first channel, since the old one is no longer in view.
  if (m_iPageOffset < static_cast<int>(ShownChannels().size()) - kRows) {
    m_iPageOffset += kRows;
    HighlightPageFirst();
    RefreshList();
  }
  return true;
}
