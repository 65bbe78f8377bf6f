// The chat panel's widgets: placement, the per-frame update with its pairs
// of wanted and applied values, the handler keys, the keyboard, the history
// and the recent whisper partners. The lines that enter and leave the panel
// are in ChatPanelMessages.cpp.
#include "gui/community/ChatPanel.h"

#include <algorithm>
#include <array>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWidgets.h"
#include "data/AccountData.h"
#include "gui/community/ChatPanelServices.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"

using BRELGUIX::CWidget;
using community::Button;
using community::Data;
using community::Name;

namespace {

// The index is the channel number, so slot 0 is a filler that keeps 1 to 6 in step with
// kChannelButtons. Relayout builds image names from these words: channel 4 gives
// "chatting_club_big_normal" and "chatting_club_big_on". Changing a word therefore changes which
// picture is looked up.
constexpr const char* kChannelNames[] = {"", "normal", "team", "whisper", "club", "official", "yelling"};
constexpr const char* kChannelButtons[] = {"", "gui_chat_button_n", "gui_chat_button_t", "gui_chat_button_w",
                                           "gui_chat_button_c", "gui_chat_button_o", "gui_chat_button_y"};
// Indexed by the function numbers that Reset puts in m_aFunctionButtons and RunPlayerFunction
// switches on. The words are also image name stems: 2 gives "block_normal", "block_on" and
// "block_gray".
constexpr const char* kFunctionNames[] = {"", "add", "block", "info", "invite", "join", "memo", "whisper"};
// The "all" view first, then the five channel views.
constexpr const char* kViews[] = {"gui_chat_output",   "gui_chat_output_n", "gui_chat_output_w",
                                  "gui_chat_output_t", "gui_chat_output_c", "gui_chat_output_co"};
constexpr const char* kGameView = "gui_chat_game_output";
// The text inputs that say when they are full.
constexpr const char* kInputs[] = {"gui_chat_input", "gui_chat_yelling_input"};

bool Exists(const char* name) { return BRELGUIX::IsExistentWidget(name); }

}  // namespace

// Bind registers the handlers under a key. The last three functors have no key because OnLoaded
// subscribes them straight to widgets, and they stay in members so that the destructor can
// unsubscribe the same pointers. All of them also go into m_functors, which owns them.
CChatPanel::CChatPanel() {
  Bind("IMEOn", &CChatPanel::OnImeOn);
  Bind("IMEOff", &CChatPanel::OnImeOff);
  Bind("ListOff", &CChatPanel::OnListOff);
  Bind("SelectChatMode", &CChatPanel::OnSelectChatMode);
  Bind("ChatModeSelect", &CChatPanel::OnChatModeSelect);
  Bind("FriendSelect", &CChatPanel::OnFriendSelect);
  Bind("FriendSelectClear", &CChatPanel::OnFriendSelectClear);
  Bind("ChatListOn", &CChatPanel::OnChatListOn);
  Bind("SendText", &CChatPanel::OnSendText);
  Bind("EmotionSelect", &CChatPanel::OnEmotionSelect);
  Bind("EmotionEnter", &CChatPanel::OnEmotionEnter);
  Bind("EmotionLeave", &CChatPanel::OnEmotionLeave);
  Bind("EmotionOn", &CChatPanel::OnEmotionOn);
  Bind("EmotionPrior", &CChatPanel::OnEmotionPrior);
  Bind("EmotionNext", &CChatPanel::OnEmotionNext);
  Bind("OptionOn", &CChatPanel::OnOptionOn);
  Bind("OptionClose", &CChatPanel::OnOptionClose);
  Bind("OptionChange", &CChatPanel::OnOptionChange);
  Bind("LabChange", &CChatPanel::OnLabChange);
  Bind("NoList", &CChatPanel::OnNoList);
  Bind("ShowFunctionList", &CChatPanel::OnShowFunctionList);
  Bind("FunctionList", &CChatPanel::OnFunctionList);
  Bind("TipsEnter", &CChatPanel::OnTipsEnter);
  Bind("TipsLeave", &CChatPanel::OnTipsLeave);
  Bind("TipsMove", &CChatPanel::OnTipsMove);
  m_pThumbStarted = new CMemberEventFunctor<CChatPanel>(this, &CChatPanel::OnThumbTrackStarted);
  m_pThumbEnded = new CMemberEventFunctor<CChatPanel>(this, &CChatPanel::OnThumbTrackEnded);
  m_pInputFull = new CMemberEventFunctor<CChatPanel>(this, &CChatPanel::OnInputFull);
  m_functors.push_back(m_pThumbStarted);
  m_functors.push_back(m_pThumbEnded);
  m_functors.push_back(m_pInputFull);
  // The list keeps kPartners slots from the start, and an empty string marks a free one.
  // AddRecentPartner looks for such a slot before it pushes out the oldest name.
  m_partners.assign(kPartners, std::u16string());
}

CChatPanel::~CChatPanel() {
  // The thumbs may outlive the panel: they let go of its handlers first.
  for (const char* v : kViews) {
    // The name must match the one OnLoaded subscribed: for the view "gui_chat_output_n" it is
    // "gui_chat_output_n__auto_vscrollbar____auto_thumb__".
    const std::string thumb = std::string(v) + "__auto_vscrollbar____auto_thumb__";
    if (!Exists(thumb.c_str())) continue;
    if (BRELGUI::CWindow* w = CWidget(thumb).GetWindow()) {
      w->UnsubscribeAll(m_pThumbStarted);
      w->UnsubscribeAll(m_pThumbEnded);
    }
  }
  for (const char* box : kInputs)
    if (Exists(box))
      if (BRELGUI::CWindow* w = CWidget(box).GetWindow()) w->UnsubscribeAll(m_pInputFull);
  for (SChatLine* l : m_yelling) delete l;
  for (SChatLine* l : m_yellingQueue) delete l;
  // This comes last because the loops above still pass the thumb and input functors to
  // UnsubscribeAll. Those three are in m_functors too, so deleting them through their own members
  // as well would free them twice.
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

// The functor is stored in m_functors before it is registered, and that list frees it in the
// destructor. Whoever looks the key up must not delete it.
void CChatPanel::Bind(const char* key, Handler h) {
  auto* f = new CMemberEventFunctor<CChatPanel>(this, h);
  m_functors.push_back(f);
  RegisterHandler(key, f);
}

void CChatPanel::SetServices(IChatPanelServices* services) { m_pServices = services; }

// Without a service object of its own the panel uses the program's. The pointer given to
// SetServices is not owned, so that object must live as long as the panel may call it.
IChatPanelServices& CChatPanel::S() const { return m_pServices ? *m_pServices : ProgramChatServices(); }

// The path is held in a member because the caller gets a pointer into it. The pointer is good
// until the next call rebuilds the string or the panel is destroyed.
const char* CChatPanel::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/GlobalGUI/gui_layout_chatting.xml";
  return m_strPath.c_str();
}

// ---- Layout and placement ----

void CChatPanel::OnLoaded() {
  // The language chooses the text limits: 50 and 30 characters when this is true, 90 and 50
  // otherwise. The yelling limit is the smaller in both cases, so text taken over from the yelling
  // box in UpdateChannel fits the ordinary input.
  const bool simplified = S().LanguageCode() == 2052;
  m_nMaxInput = simplified ? 50 : 90;
  m_nMaxYelling = simplified ? 30 : 50;
  BRELGUIX::CEditboxWidget("gui_chat_input").SetMaxTextLen(static_cast<size_t>(m_nMaxInput));
  BRELGUIX::CEditboxWidget("gui_chat_yelling_input").SetMaxTextLen(static_cast<size_t>(m_nMaxYelling));
  BRELGUIX::CEditboxWidget("gui_chat_friend_name").SetMaxTextLen(31);
  for (const char* box : kInputs) {
    CWidget(box).SubscribeEvent("EditboxFull", *m_pInputFull);
    BRELGUIX::CEditboxWidget(box).SetFullEdge(true);
  }
  for (const char* v : kViews) BRELGUIX::CMultiLineEditboxWidget(v).SetReadOnly(true);
  BRELGUIX::CMultiLineEditboxWidget(kGameView).SetReadOnly(true);
  // An emotion code stands in the text as U+E000 + n; it is drawn as the
  // face of the emotion window's cell n + 1 wherever text shows it.
  BRELGUI::CInlinePictures::Set(kEmotionBase, kEmotions, "set:face_all image:%03d_0", 1);
  for (const char* v : kViews) {
    CWidget thumb(std::string(v) + "__auto_vscrollbar____auto_thumb__");
    thumb.SubscribeEvent("ThumbTrackStarted", *m_pThumbStarted);
    thumb.SubscribeEvent("ThumbTrackEnded", *m_pThumbEnded);
  }
  // These are the same bits, in the same order, as in UpdateTabs, where they drive the tick marks.
  // OnOptionChange reads them back from the widget and flips them in m_uOptions, so the tables
  // must change together.
  const uint32_t optionBits[] = {0x02, 0x08, 0x10, 0x04};
  for (int k = 1; k <= 4; ++k) CWidget(Name("gui_chat_option_check%d", k)).SetUserData(optionBits[k - 1]);
  // User data packs two numbers: the tip in the upper 16 bits, read by OnTipsEnter, and a value
  // for the handler in the lower 16. Cell 5 gets tip 44 and index 4, and OnEmotionEnter takes that
  // 4 as the hovered cell.
  for (int k = 1; k <= 30; ++k)
    CWidget(Name("gui_chat_emotion_check_%d", k)).SetUserData(static_cast<uint32_t>((39 + k) << 16 | (k - 1)));
  // The lower half is the tab filter that OnLabChange stores. Tab 0 gets 74 << 16 | 0xFFFF =
  // 0x004AFFFF, so the tip reads 74 and the filter 0xFFFF, which shows the "all" view. The big
  // tabs carry a tip and a zero lower half.
  const uint32_t labTips[] = {74, 75, 76, 78, 77}, labBits[] = {0xFFFF, 0x02, 0x08, 0x10, 0x04};
  for (int k = 0; k < 5; ++k) {
    CWidget(Name("gui_chat_lab%d", k)).SetUserData(labTips[k] << 16 | labBits[k]);
    CWidget(Name("gui_chat_biglab%d", k)).SetUserData(labTips[k] << 16);
  }
  // The club row has its own order: all, whisper, club, official. UpdateTabs relies on it when it
  // pairs 0x08, 0x10 and 0x20 with big club tabs 1, 2 and 3.
  const uint32_t clubTips[] = {74, 76, 78, 211}, clubBits[] = {0xFFFF, 0x08, 0x10, 0x20};
  for (int k = 0; k < 4; ++k) {
    CWidget(Name("gui_chat_club_lab%d", k)).SetUserData(clubTips[k] << 16 | clubBits[k]);
    CWidget(Name("gui_chat_club_biglab%d", k)).SetUserData(clubTips[k] << 16);
  }
  CWidget("gui_chat_button_send").SetUserData(72u << 16);
  CWidget("gui_chat_button_emotion").SetUserData(73u << 16);
  BRELGUIX::CListboxWidget("gui_chat_friend_list").RemoveAllItems();
}

// In the room, the room list and the screens it opens the layout's frame
// (at the bottom left, (0, 372) to (336, 600)) is lifted so that its input
// row stands above the menu bar's money and star figures, which take the
// bottom row from (0, 573) to (333, 597), and lies wholly under a full
// panel (the status screen's reaches 558).
constexpr int kOverFigures = -36;

// Puts the panel into the starting state of m_nPlacement. Each applied value is set to something
// other than the wanted one (channel 1 against 0, page 0 against 1, hover -1 against 0), because
// the update functions touch widgets only where the two differ. An equal pair would leave a widget
// as the last placement left it.
void CChatPanel::Reset() {
  m_bChatOpen = true;
  m_bAppliedChatOpen = false;
  m_bChannelList = m_bOptions = m_bEmotion = m_bFunctionList = false;
  m_bYellingBar = true;
  // The wanted flags of the lists and windows start false, so true here makes the next update see
  // a change and hide each widget.
  m_aApplied.fill(true);
  m_nChannel = 1;
  m_nAppliedChannel = 0;
  m_bNameBoxRequest = m_bPickRequest = m_bClearSelection = false;
  m_nPage = 0;
  m_nAppliedPage = 1;
  m_nHover = -1;
  m_nAppliedHover = 0;
  m_nOffsetX = m_nOffsetY = 0;
  m_bTeamTab = m_bClubTab = true;
  m_bInputEnabled = true;
  m_bClubLayout = false;
  m_uAppliedOptions = 0;
  m_nAppliedFilter = 2;
  // Counted in updates, not seconds: at 60 frames a second this is 1800 calls of FadeGameView
  // before the timer drops its first line.
  m_nGameViewTimer = 30 * S().FrameRate();
  m_aChannelButtons = {1, 3, 0, 0, 0};
  m_aFunctionButtons[5] = 0;
  switch (m_nPlacement) {
    case PLACE_ROOM:
      m_aChannelButtons[2] = 6, m_aChannelButtons[3] = 4, m_aChannelButtons[4] = 2;
      m_aFunctionButtons = {6, 2, 7, 4, 1, 0};
      // Kept inside the window: the room's left side is free below its
      // role panel.
      m_nOffsetY = kOverFigures;
      m_nTabFilter = 0xFFFF;
      m_uOptions = 0xFFFF;
      m_bInputEnabled = S().ChannelId() != 6;
      break;
    case PLACE_MATCH:
      m_aChannelButtons[2] = 4, m_aChannelButtons[3] = 2;
      m_aFunctionButtons = {7, 1, 2, 0, 0, 0};
      // The match keeps its left side from (6, 254) to (330, 504) for the
      // chat (no ground pick under it): the layout's frame, at the bottom
      // left (0, 372), and the game view over it are lifted there.
      m_nOffsetX = 6, m_nOffsetY = -118;
      // Filter 0 makes UpdateTabs hide both tab rows and fall back to the "all" view, so a match
      // shows its chat without tabs.
      m_nTabFilter = 0;
      // This is 0xFFFF without bit 6 (0x40). Bit n belongs to channel n, as OnLabChange shows, so
      // the bit of channel 6, yelling, starts cleared and the others start set.
      m_uOptions = 0xFFBF;
      m_bChatOpen = false;
      break;
    case PLACE_CLUB:
      m_aChannelButtons[2] = 4, m_aChannelButtons[3] = 5;
      m_aFunctionButtons = {6, 2, 7, 4, 1, 0};
      // The club screen keeps its information panel's lower part, from
      // (8, 318) to (344, 546) under the tabs at (24, 296), for the chat:
      // the layout's frame, at the bottom left (0, 372), is lifted there.
      m_nOffsetX = 8, m_nOffsetY = -54;
      m_nTabFilter = 0xFFFF;
      m_uOptions = 0xFFFF;
      m_bClubLayout = true;
      break;
    default:
      m_aChannelButtons[2] = 6, m_aChannelButtons[3] = 4;
      m_aFunctionButtons = {6, 2, 7, 4, 1, 0};
      m_nOffsetY = kOverFigures;
      m_nTabFilter = 0xFFFF;
      m_uOptions = 0xFFFF;
      // The flag hides tab 4, the team tab, in UpdateTabs. The channel buttons above leave out
      // channel 2 as well, so team is offered neither as a tab nor as a channel here.
      m_bTeamTab = false;
      break;
  }
  m_bInputActive = m_bChatOpen;
  m_bOpeningEnterDown = false;
  // Showing the panel shows all its children: the next update puts the
  // full panel or the game view back, whichever the placement wants.
  m_bAppliedChatOpen = !m_bChatOpen;
  Relayout();
}

void CChatPanel::Relayout() {
  // n is the number of channels on offer, and the list grows upwards with it while its lower edge
  // stays put. With n = 5 the background is 60 high at y 104, with n = 4 it is 40 high at y 124:
  // both end at 164. The top piece sits 24 above, at 80 or 100.
  int n = 0;
  for (int c : m_aChannelButtons) n += c != 0;
  CWidget("gui_chat_common").SetPosition(0, 0);
  CWidget("gui_chat_game").SetPosition(0, 0);
  CWidget bg1("gui_chat_list_bg1");
  bg1.SetSize(bg1.GetSize().x, (20.0f * n - 40.0f) / 600.0f);
  bg1.SetYPosition((204.0f - 20.0f * n) / 600.0f);
  CWidget("gui_chat_list_bg0").SetYPosition((180.0f - 20.0f * n) / 600.0f);
  for (int k = 1; k <= 5; ++k) {
    CWidget b(Name("gui_chat_list_%d", k));
    const int ch = m_aChannelButtons[k - 1];
    // A free slot holds 0 and its button is hidden. The range test also keeps ch inside
    // kChannelNames, which is indexed below.
    if (ch < 1 || ch > 6) {
      b.SetVisible(false);
      continue;
    }
    b.SetUserData(static_cast<uint32_t>(ch));
    const std::string normal = std::string("set:roomlist_11 image:chatting_") + kChannelNames[ch] + "_big_normal";
    const std::string on = std::string("set:roomlist_11 image:chatting_") + kChannelNames[ch] + "_big_on";
    b.SetProperty("NormalImage", normal.c_str());
    b.SetProperty("HoverImage", on.c_str());
    b.SetProperty("PushedImage", on.c_str());
    b.SetVisible(true);
  }
  for (int k = 1; k <= 6; ++k) {
    CWidget b(Name("gui_chat_function_%d", k));
    const int f = m_aFunctionButtons[k - 1];
    if (f < 1 || f > 7) {
      b.SetVisible(false);
      continue;
    }
    b.SetUserData(static_cast<uint32_t>(f));
    const std::string base = std::string("set:chatting_02 image:") + kFunctionNames[f];
    b.SetProperty("NormalImage", (base + "_normal").c_str());
    b.SetProperty("HoverImage", (base + "_on").c_str());
    b.SetProperty("PushedImage", (base + "_on").c_str());
    b.SetProperty("DisabledImage", (base + "_gray").c_str());
    b.SetVisible(true);
  }
  // The offsets are in units of the 800 x 600 layout and become fractions of the screen. In a
  // match -118 lifts the frame's top from 372 to 254, and on the club screen -54 lifts it to 318.
  // The full panel and the game view move together, so switching between them does not shift the
  // chat.
  CWidget("gui_chat_common").SetPosition(m_nOffsetX / 800.0f, m_nOffsetY / 600.0f);
  CWidget("gui_chat_game").SetPosition(m_nOffsetX / 800.0f, m_nOffsetY / 600.0f);
  // UpdateChannel tests the same flag before it activates the input box, so a covered input is not
  // given the keyboard there either.
  CWidget("gui_chat_input_cover").SetVisible(!m_bInputEnabled);
  CWidget common("gui_chat_common");
  // On the club screen the tab row sits above the chat box, outside its
  // frame: unclipped, so that its tabs still take their clicks.
  if (BRELGUI::CWindow* tabs = CWidget("gui_chat_club_lab").GetWindow()) tabs->SetClippedByParent(!m_bClubLayout);
  // The chat frame changes parent with the placement: into the club screen while that root exists,
  // and back under "gui_chatting" for the others. The parent's name is checked first so that a
  // repeated Relayout does not add the frame again where it already is.
  if (m_bClubLayout && Exists("gui_club_club_common_info_chat_root")) {
    CWidget("gui_chat_club_lab").SetAbsPosition(24, 296);
    CWidget("gui_club_club_common_info_chat_root").AddChild(common);
  } else if (common.GetParent().GetName() != "gui_chatting") {
    CWidget("gui_chatting").AddChild(common);
  }
  Update();
}

// Does nothing as long as the global GUI or its chat panel does not exist, so screens may call it
// without a check. The placement is set before the panel is shown or hidden.
void CChatPanel::Place(int placement, bool shown) {
  CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr;
  if (!chat) return;
  chat->SetPlacement(placement);
  g_pGlobalGUI->ShowPanel(0, shown);
}

// Takes effect at most once after each Update that sets m_bInputPending, and later calls in the
// same frame fall through. With enterHeld the Enter that opened the chat is still down, and
// OnKeyboardKeyUp swallows its release instead of treating it as a submit.
void CChatPanel::ActivateInput(bool on, bool enterHeld) {
  if (!m_bInputPending) return;
  m_bChatOpen = m_bInputActive = on;
  m_bInputActive2 = on;
  m_bInputPending = false;
  m_bOpeningEnterDown = on && enterHeld;
}

// Numbers the hovered face from 1 over all pages: page 1 and cell index 4 give 1 * 30 + 4 + 1 =
// 35. The result is -1 when no face is hovered.
int CChatPanel::GetHoverEmotionNumber() const { return m_nHover < 0 ? -1 : m_nPage * 30 + m_nHover + 1; }

// The name goes into the box at once, while the channel change waits for the next update.
// UpdateChannel then finds the name filled in and gives the keyboard to the message input, not to
// the name box.
void CChatPanel::SetWhisperTarget(const std::u16string& name) {
  m_nChannel = 3;
  m_bInputActive2 = true;
  CWidget("gui_chat_friend_name").SetTextW(name);
}

void CChatPanel::ClearOutput() {
  for (const char* v : kViews) {
    m_views[v].clear();
    CWidget(v).SetTextW(u"");
  }
  m_views[kGameView].clear();
  CWidget(kGameView).SetTextW(u"");
}

// Copies the lines of the channel views, not those of the game view, and leaves the views as they
// are. They need to be emptied, as ClearOutput does, before RestoreMenuLines: it puts the copies
// in front of whatever the views hold then, so lines still there would appear twice.
void CChatPanel::HoldMenuLines() {
  m_heldViews.clear();
  for (const char* v : kViews) m_heldViews[v] = m_views[v];
  m_bMenuLinesHeld = true;
}

void CChatPanel::RestoreMenuLines() {
  if (!m_bMenuLinesHeld) return;
  m_bMenuLinesHeld = false;
  size_t lines = 0;
  for (const char* v : kViews) {
    // The held lines are older and go first, then those that came in since. Trimming takes lines
    // from the front, so the oldest go: with a limit of 100, 80 held and 30 new lines keep the
    // last 70 held ones and all 30 new.
    std::deque<SViewLine> kept = std::move(m_heldViews[v]);
    for (SViewLine& l : m_views[v]) kept.push_back(std::move(l));
    while (kept.size() > static_cast<size_t>(kViewLines)) kept.pop_front();
    lines += kept.size();
    m_views[v] = std::move(kept);
    BRELGUIX::CMultiLineEditboxWidget(v).SetCaretIndex(ShowView(v));
  }
  m_heldViews.clear();
  BREL_Print("chat: the menus' views show their %zu line(s) again\n", lines);
}

void CChatPanel::DropLines(const std::vector<std::u16string>& texts) {
  // Compares what follows the first ":>" of a line with the given texts, so the speaker's name in
  // front does not matter: "[Ann]:>hello" is matched by "hello". Lines without that mark, and
  // lines where the rest differs in any character, stay.
  auto said = [&](const SViewLine& l) {
    const size_t at = l.text.find(u":>");
    return at != std::u16string::npos && std::find(texts.begin(), texts.end(), l.text.substr(at + 2)) != texts.end();
  };
  for (auto& [view, lines] : m_views) {
    const size_t before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(), said), lines.end());
    if (lines.size() == before) continue;
    BREL_Print("chat: %zu line(s) taken out of %s\n", before - lines.size(), view.c_str());
    ShowView(view);
  }
}

void CChatPanel::ResetLists() {
  m_history.clear();
  m_nHistoryCursor = 0;
  m_partners.assign(kPartners, std::u16string());
  BRELGUIX::CListboxWidget("gui_chat_friend_list").RemoveAllItems();
}

void CChatPanel::CloseLists() { m_bChannelList = m_bPartnerList = m_bOptions = m_bEmotion = m_bFunctionList = false; }

// Unused slots hold 0, so asking for channel 0 finds a match in placements that leave a slot free.
// Pass 1 to 6.
bool CChatPanel::IsChannelButton(int channel) const {
  return std::find(m_aChannelButtons.begin(), m_aChannelButtons.end(), channel) != m_aChannelButtons.end();
}

// Goes by what is on show, which UpdateChannel switches with the channel. That is why
// UpdateChannel sets the visibility of both boxes before it asks for this name.
std::string CChatPanel::InputBoxName() const {
  return CWidget("gui_chat_input").IsVisible() ? "gui_chat_input" : "gui_chat_yelling_input";
}

// ---- Per-frame update ----

void CChatPanel::Update() {
  // This tests the applied state, not the wanted one, so an opening or closing takes hold one
  // update later. After Reset in a room the first update runs the closed branch and then shows the
  // full panel, and the second applies channel, tabs and lists. In a match the first update
  // settles those widgets and then hides them.
  if (m_bAppliedChatOpen) {
    UpdateChannel();
    if (m_bChannelList != m_aApplied[0]) {
      m_aApplied[0] = m_bChannelList;
      CWidget("gui_chat_list").SetVisible(m_bChannelList);
      if (m_bChannelList) {
        std::string offers;
        for (int ch : m_aChannelButtons)
          if (ch >= 1 && ch <= 6) offers += std::string(offers.empty() ? "" : ", ") + kChannelNames[ch];
        LogOpened("channel list", "gui_chat_list", offers);
      }
    }
    UpdateWhisper();
    UpdateTabs();
    UpdateEmotion();
    UpdateYelling();
    UpdateFunctionList();
  } else {
    // Closing the wanted flags here means that no list or window is still open when the chat is
    // opened again.
    CloseLists();
    FadeGameView();
  }
  // Under a panel that covers its place the chat is put away, not left to
  // show its edges round the panel; it comes back as it was.
  const bool covered = S().ChatCovered();
  // Being covered affects visibility and leaves m_bChatOpen alone, so the same view returns once
  // the covering panel is gone.
  if (m_bChatOpen != m_bAppliedChatOpen || covered != m_bAppliedCovered) {
    m_bAppliedChatOpen = m_bChatOpen;
    m_bAppliedCovered = covered;
    CWidget("gui_chat_common").SetVisible(m_bChatOpen && !covered);
    CWidget("gui_chat_game").SetVisible(!m_bChatOpen && !covered);
  }
  UpdateStacking();
  m_bInputActive = m_bChatOpen;
  // Not armed again in the frame whose Enter closed the chat: a press and
  // release that came in one frame still reads as pressed to the match,
  // which would open it again at once.
  m_bInputPending = m_closedFrame != S().InputFrame();
}

// The chat lies in front of the screen it serves and behind whatever comes
// over that screen (the screens and pop-ups opened later, the mailbox, the
// messages): it moves with that screen's root, which a click on any of its
// buttons raises. While a dialog of that screen that reaches over the chat
// is up (the room list's password box and beginners' offer, the room's
// settings), the chat lies behind the screen instead.
void CChatPanel::UpdateStacking() {
  if (!g_pGlobalGUI) return;
  const char* screen = "";
  std::array<const char*, 2> dialogs{};
  switch (m_nPlacement) {
    case PLACE_ROOMLIST:
      screen = "gui_roomlist";
      dialogs = {"gui_roomlist_practice", "gui_roomlist_pw"};
      break;
    case PLACE_ROOM:
      screen = "gui_room";
      dialogs = {"gui_room_gi", nullptr};
      break;
    case PLACE_CLUB: screen = "gui_club"; break;
    default: break;
  }
  // One visible dialog is enough to put the chat behind. The names are checked for existence
  // first, and the null entries stand for placements with fewer than two such dialogs. In a match
  // no case applies and the screen name stays empty.
  bool inFront = true;
  for (const char* dialog : dialogs)
    if (dialog && Exists(dialog) && CWidget(dialog).IsVisible()) inFront = false;
  g_pGlobalGUI->KeepRootBeside(screen, inFront);
}

// Applies a change of channel, then serves the request for keyboard focus. The order matters: the
// change decides which input box is visible and whether the name box should have the focus
// instead, and the focus step below uses both in the same frame.
void CChatPanel::UpdateChannel() {
  if (m_nChannel != m_nAppliedChannel) {
    // A channel number without a button of its own falls back to the normal one, so one of the six
    // buttons is always visible.
    const int shown = m_nChannel >= 2 && m_nChannel <= 6 ? m_nChannel : 1;
    for (int c = 1; c <= 6; ++c) CWidget(kChannelButtons[c]).SetVisible(c == shown);
    CWidget("gui_chat_input").SetVisible(m_nChannel != 6);
    CWidget("gui_chat_yelling_input").SetVisible(m_nChannel == 6);
    if (m_nChannel == 6) {
      AddSystemLine(community::Text(1164, {static_cast<int64_t>(CountYellingCards()),
                                           static_cast<int64_t>(m_nMaxYelling)}));
      CWidget("gui_chat_input").SetTextW(u"");
      CWidget("gui_chat_yelling_input").SetTextW(u"");
    } else if (m_nAppliedChannel == 6) {
      CWidget("gui_chat_input").SetTextW(CWidget("gui_chat_yelling_input").GetTextW());
    }
    m_bWhisperBar = m_nChannel == 3;
    // Whispering with no name typed sends the keyboard to the name box first. Otherwise
    // m_bInputActive2 is set below and the message input takes it.
    m_bNameBoxRequest = m_bWhisperBar && CWidget("gui_chat_friend_name").GetTextW().empty();
    m_nAppliedChannel = m_nChannel;
    m_bInputActive2 = !m_bNameBoxRequest;
    m_bPartnerList = false;
  }
  // A one-time request: handlers set it and it is cleared here, so the focus is not grabbed again
  // in every frame. The caret goes to the end so that typing goes on after text already there,
  // such as an emotion just added.
  if (m_bInputActive2) {
    m_bInputActive2 = false;
    if (m_bInputEnabled) {
      BRELGUIX::CEditboxWidget box(InputBoxName());
      box.Activate();
      box.SetCaretIndex(box.GetTextW().size());
    }
    // These windows are raised after the input was activated, so that they end up in front if they
    // are open at that moment.
    for (const char* other : {"gui_roomlist_practice", "gui_quest"})
      if (Exists(other) && CWidget(other).IsVisible()) CWidget(other).Rise();
    if (Exists("gui_roomlist_pw") && CWidget("gui_roomlist_pw").IsVisible() && Exists("gui_roomlist_pw_text"))
      CWidget("gui_roomlist_pw_text").Rise();
  }
}

void CChatPanel::UpdateWhisper() {
  if (m_bWhisperBar != m_aApplied[1]) {
    m_aApplied[1] = m_bWhisperBar;
    CWidget("gui_chat_whisper").SetVisible(m_bWhisperBar);
    if (!m_bWhisperBar) m_bPartnerList = false;
    // Sizes of the 800 x 600 screen: the views lie inside the chat frame,
    // so they are given in the display's pixels.
    const BRELGUI::CGuiSystem& gs = BRELGUI::CGuiSystem::Get();
    // The whisper row takes 15 of the layout's 600 units from the views. On a display 1200 pixels
    // high they are 296 pixels tall with the row and 326 without it. The caret is then set to the
    // end again so that the newest line is on show.
    const float h = (m_bWhisperBar ? 148.0f : 163.0f) / 600.0f * gs.GetDisplayHeight();
    for (const char* v : kViews) {
      CWidget(v).SetAbsSize(0.3925f * gs.GetDisplayWidth(), h);
      CaretToEnd(v);
    }
  }
  if (m_bWhisperBar) {
    BRELGUIX::CListboxWidget list("gui_chat_friend_list");
    if (m_bPartnerList && m_bClearSelection) {
      m_bClearSelection = false;
      // The largest size_t stands for no row. OnFriendSelectClear asks for this, and the request
      // waits until the list is open.
      list.SetSelectedIndex(static_cast<size_t>(-1));
    }
    // A click on a name leaves a request, and the selected row is read here. Without a selection
    // the list stays open and the name box keeps its text. This stands before the visibility check
    // below, so a list closed by a pick disappears in the same update.
    if (m_bPickRequest) {
      m_bPickRequest = false;
      const int row = list.GetSelectedIndex();
      if (row >= 0) {
        m_bPartnerList = false;
        CWidget("gui_chat_friend_name").SetTextW(list.GetItemText(static_cast<size_t>(row)));
      }
    }
    if (m_bNameBoxRequest) {
      m_bNameBoxRequest = false;
      CWidget("gui_chat_friend_name").Activate();
    }
  }
  if (m_bPartnerList != m_aApplied[2]) {
    m_aApplied[2] = m_bPartnerList;
    CWidget("gui_chat_whisper_list").SetVisible(m_bPartnerList);
  }
}

void CChatPanel::UpdateTabs() {
  if (m_bOptions != m_aApplied[3]) {
    m_aApplied[3] = m_bOptions;
    CWidget("gui_chat_option").SetVisible(m_bOptions);
    if (m_bOptions) {
      std::string ticked;
      const char* kinds[] = {"normal", "whisper", "club", "team"};  // bits 0x02, 0x08, 0x10, 0x04
      const uint32_t bits[] = {0x02, 0x08, 0x10, 0x04};
      for (int k = 0; k < 4; ++k)
        if (m_uOptions & bits[k]) ticked += std::string(ticked.empty() ? "" : ", ") + kinds[k];
      LogOpened("options panel", "gui_chat_option", "ticked " + (ticked.empty() ? std::string("none") : ticked));
    }
  }
  if (m_uOptions != m_uAppliedOptions) {
    m_uAppliedOptions = m_uOptions;
    const uint32_t bits[] = {0x02, 0x08, 0x10, 0x04};
    for (int k = 1; k <= 4; ++k) CWidget(Name("gui_chat_option_v%d", k)).SetVisible((m_uOptions & bits[k - 1]) != 0);
  }
  // Everything below runs when the tab filter has changed. A change to m_bClubLayout, m_bTeamTab
  // or m_bClubTab alone would not reach the widgets, so Reset also sets the applied filter to 2,
  // which differs from both filters it can start with.
  if (m_nTabFilter == m_nAppliedFilter) return;
  m_nAppliedFilter = m_nTabFilter;
  CWidget("gui_chat_lab").SetVisible(!m_bClubLayout);
  CWidget("gui_chat_club_lab").SetVisible(m_bClubLayout);
  if (!m_bClubLayout) {
    CWidget("gui_chat_lab4").SetVisible(m_bTeamTab);
    CWidget("gui_chat_lab3").SetVisible(m_bClubTab);
  }
  const char* view = kViews[0];
  const char* big = "gui_chat_biglab0";
  const char* clubBig = "gui_chat_club_biglab0";
  switch (m_nTabFilter) {
    case 0:
      CWidget("gui_chat_lab").SetVisible(false);
      CWidget("gui_chat_club_lab").SetVisible(false);
      // Null means that no tab is to be drawn and skips the block below, which compares names with
      // these pointers. The empty string is different: it matches no name, so it releases all the
      // club tabs when the filter has no counterpart in that row.
      big = clubBig = nullptr;
      break;
    case 0x02: view = "gui_chat_output_n", big = "gui_chat_biglab1", clubBig = ""; break;
    case 0x04: view = "gui_chat_output_t", big = "gui_chat_biglab4", clubBig = ""; break;
    case 0x08: view = "gui_chat_output_w", big = "gui_chat_biglab2", clubBig = "gui_chat_club_biglab1"; break;
    case 0x10: view = "gui_chat_output_c", big = "gui_chat_biglab3", clubBig = "gui_chat_club_biglab2"; break;
    case 0x20: view = "gui_chat_output_co", big = "gui_chat_biglab3", clubBig = "gui_chat_club_biglab3"; break;
    default: break;
  }
  if (big) {
    // The tab of the shown big tab is drawn held down as well.
    for (int k = 0; k < 5; ++k) {
      const bool shown = Name("gui_chat_biglab%d", k) == big;
      CWidget(Name("gui_chat_biglab%d", k)).SetVisible(shown);
      CWidget(Name("gui_chat_lab%d", k)).SetProperty("MandatoryStateImagery", shown ? "Pushed" : "");
    }
    for (int k = 0; k < 4; ++k) {
      const bool shown = Name("gui_chat_club_biglab%d", k) == clubBig;
      CWidget(Name("gui_chat_club_biglab%d", k)).SetVisible(shown);
      CWidget(Name("gui_chat_club_lab%d", k)).SetProperty("MandatoryStateImagery", shown ? "Pushed" : "");
    }
  }
  for (const char* v : kViews) CWidget(v).SetVisible(std::string(v) == view);
  CaretToEnd(view);
}

// Placing the caret behind the last character scrolls the view to its newest line.
void CChatPanel::CaretToEnd(const char* view) {
  BRELGUIX::CMultiLineEditboxWidget(view).SetCaretIndex(CWidget(view).GetTextW().size());
}

namespace {

// The view a thumb of one of the views' bars belongs to.
std::string ViewOfThumb(const BRELGUI::CEventArgs& e) {
  const std::string name = BRELGUIX::GetWidget(e).GetName();
  const size_t at = name.find("__auto_vscrollbar__");
  return at == std::string::npos ? name : name.substr(0, at);
}

}  // namespace

// While a thumb is dragged the views stop scrolling to keep their caret visible. The caret stands
// at the end of the text, so the views would otherwise be pulled away from the older lines being
// read. OnThumbTrackEnded turns this on again for all of them.
bool CChatPanel::OnThumbTrackStarted(const BRELGUI::CEventArgs& e) {
  for (const char* v : kViews) BRELGUIX::CMultiLineEditboxWidget(v).SetCaretKeptVisible(false);
  const std::string view = m_strHeldView = ViewOfThumb(e);
  BREL_Print("chat: %s held from line %zu while its thumb is dragged\n", view.c_str(),
             BRELGUIX::CMultiLineEditboxWidget(view.c_str()).GetFirstVisibleLine());
  return true;
}

bool CChatPanel::OnThumbTrackEnded(const BRELGUI::CEventArgs& e) {
  for (const char* v : kViews) BRELGUIX::CMultiLineEditboxWidget(v).SetCaretKeptVisible(true);
  const std::string view = ViewOfThumb(e);
  m_strHeldView.clear();
  BREL_Print("chat: %s thumb released at line %zu of %zu\n", view.c_str(),
             BRELGUIX::CMultiLineEditboxWidget(view.c_str()).GetFirstVisibleLine(),
             BRELGUIX::CMultiLineEditboxWidget(view.c_str()).GetLineCount());
  return true;
}

bool CChatPanel::OnInputFull(const BRELGUI::CEventArgs& e) {
  const std::string box = BRELGUIX::GetWidget(e).GetName();
  const std::u16string text = CWidget(box).GetTextW();
  // The same full text is reported once, so a further event for it adds no second line. The notice
  // names the limit of the box that raised the event.
  if (text == m_strFullText) return true;
  m_strFullText = text;
  const int limit = box == "gui_chat_yelling_input" ? m_nMaxYelling : m_nMaxInput;
  AddSystemLine(community::Text(1166, {static_cast<int64_t>(limit)}));
  return true;
}

void CChatPanel::UpdateEmotion() {
  bool opened = false;
  if (m_bEmotion != m_aApplied[4]) {
    m_aApplied[4] = m_bEmotion;
    CWidget("gui_chat_emotion").SetVisible(m_bEmotion);
    opened = m_bEmotion;
  }
  if (!m_bEmotion) return;
  if (m_nPage != m_nAppliedPage) {
    m_nAppliedPage = m_nPage;
    for (int k = 1; k <= 30; ++k) {
      const std::string image = m_nPage * 30 + k - 1 > kEmotions - 1 ? std::string("set:Default image:image")
                                                                     : Name("set:face_all image:%03d_0", k);
      CWidget(Name("gui_chat_emotion_text_%d", k)).SetProperty("Image", image.c_str());
    }
  }
  if (opened) LogOpened("emotion window", "gui_chat_emotion", std::to_string(std::min(30, kEmotions - m_nPage * 30)) + " faces");
  if (m_nHover != m_nAppliedHover) {
    m_nAppliedHover = m_nHover;
    for (int k = 1; k <= 30; ++k) CWidget(Name("gui_chat_emotion_%d", k)).SetVisible(k == m_nHover + 1);
  }
}

// The position is set on every update while the list is open, because a click on another name
// moves it without closing it first. The log line is tied to the step from closed to open.
void CChatPanel::UpdateFunctionList() {
  CWidget f("gui_chat_function");
  if (m_bFunctionList) {
    f.SetPosition(m_fFunctionX / 800.0f, m_fFunctionY / 600.0f);
    // The second background belongs to the buttons from the fourth on. A match offers three
    // functions, leaves slot 4 at 0 and so hides it.
    CWidget("gui_chat_function2_bg").SetVisible(m_aFunctionButtons[3] != 0);
  }
  f.SetVisible(m_bFunctionList);
  if (m_bFunctionList && !m_bFunctionListShown) {
    std::string offers;
    for (int fn : m_aFunctionButtons)
      if (fn >= 1 && fn <= 7) offers += std::string(offers.empty() ? "" : ", ") + kFunctionNames[fn];
    LogOpened("function list", "gui_chat_function", offers);
  }
  m_bFunctionListShown = m_bFunctionList;
}

void CChatPanel::LogOpened(const char* what, const char* widget, const std::string& offers) const {
  const auto at = CWidget(widget).GetAbsPosition();
  const auto size = CWidget(widget).GetAbsSize();
  BREL_Print("chat: the %s shows at %d,%d %dx%d: %s\n", what, static_cast<int>(at.x), static_cast<int>(at.y),
             static_cast<int>(size.x), static_cast<int>(size.y), offers.c_str());
}

// Runs while the full panel is closed and takes lines off the front, oldest first. A visible
// scroll bar means too many lines, and one goes per update until the bar is gone. Apart from that,
// one line goes each time the timer runs out, then again after about 5 seconds: 300 updates at 60
// frames a second.
void CChatPanel::FadeGameView() {
  auto& lines = m_views[kGameView];
  auto erase = [&] {
    if (lines.empty()) return;
    lines.pop_front();
    ShowView(kGameView);
  };
  if (Exists("gui_chat_game_output__auto_vscrollbar__") &&
      CWidget("gui_chat_game_output__auto_vscrollbar__").IsVisible())
    erase();
  if (m_nGameViewTimer > 0) {
    --m_nGameViewTimer;
  } else {
    erase();
    m_nGameViewTimer = 5 * S().FrameRate();
  }
}

// ---- Keyboard ----

int CChatPanel::OnKeyboardKeyUp(const BREL_UEvent& e) {
  const int key = e.code;
  // This is the release of the Enter that opened the chat. Without this step it would go on to the
  // submit below, although the player had typed nothing yet.
  if ((key == 28 || key == 156) && m_bOpeningEnterDown) {
    m_bOpeningEnterDown = false;
    return m_bChatOpen ? 0 : 1;
  }
  std::string active;
  if (m_bChatOpen)
    for (const char* box : {"gui_chat_yelling_input", "gui_chat_input", "gui_chat_friend_name"})
      if (Exists(box) && CWidget(box).IsActive() && CWidget(box).IsVisible()) {
        active = box;
        break;
      }
  if (active.empty()) {
    // Enter with the chat open but no box active closes it in a match. Noting the frame keeps
    // Update from arming m_bInputPending again in that frame. The key is still passed on.
    if ((key == 28 || key == 156) && m_bChatOpen && m_nPlacement == PLACE_MATCH && m_bInputPending) {
      m_bChatOpen = m_bInputActive = m_bInputActive2 = m_bInputPending = false;
      m_closedFrame = S().InputFrame();
    }
    return 1;
  }
  switch (key) {
    case 1:
      CWidget("gui_chat_output").Activate();
      // An empty input in the menus holds no typing to leave: the screen's
      // own Escape (the options) answers the same key, none goes unanswered.
      if (m_nPlacement != PLACE_MATCH && CWidget(active).GetTextW().empty()) return 1;
      break;
    case 28:
    case 156:
      // Enter in the name box moves on to the message input and sends nothing.
      if (active == "gui_chat_friend_name") {
        m_bInputActive2 = true;
      } else if (SubmitInput() && m_nPlacement == PLACE_MATCH && m_bInputPending) {
        ActivateInput(false);
        m_closedFrame = S().InputFrame();
      }
      break;
    case 200:
    case 208: {
      // The cursor runs from 0, the oldest line, to the size of the history, which stands for an
      // empty input. With three lines it starts at 3: key 200 moves it to 2 and shows the newest,
      // key 208 moves it back to 3 and clears the box. It stops at both ends.
      if (m_history.empty()) break;
      if (key == 200 && m_nHistoryCursor > 0) --m_nHistoryCursor;
      if (key == 208 && m_nHistoryCursor < m_history.size()) ++m_nHistoryCursor;
      const std::u16string text = m_nHistoryCursor < m_history.size() ? m_history[m_nHistoryCursor] : u"";
      BRELGUIX::CEditboxWidget box(InputBoxName());
      box.SetTextW(text);
      box.SetCaretIndex(text.size());
      break;
    }
    default: break;
  }
  return 0;
}

// Finds the visible chat view under the mouse and tries to open the function list there. It
// returns 0 when the list opens and 1 otherwise, so a click on an empty spot or on a line without
// a usable name stays free for others.
int CChatPanel::OnMouseClick(const BREL_UEvent& e) {
  if (e.code != 1 || !m_bChatOpen) return 1;
  for (const char* v : kViews) {
    CWidget w(v);
    if (!w.IsVisible()) continue;
    const auto pos = w.GetAbsPosition();
    const auto size = w.GetAbsSize();
    const float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
    if (x < pos.x || y < pos.y || x >= pos.x + size.x || y >= pos.y + size.y) continue;
    return OpenFunctionList(v, x, y) ? 0 : 1;
  }
  return 1;
}

// ---- History and partners ----

void CChatPanel::AddHistory(const std::u16string& text) {
  if (!m_history.empty() && m_history.back() == text) return;
  m_history.push_back(text);
  if (m_history.size() > static_cast<size_t>(kHistory)) m_history.erase(m_history.begin());
  m_nHistoryCursor = m_history.size();
}

// A name already listed keeps its place. A new one takes the first free slot, or pushes out the
// first entry when all are taken. The list box is filled again from m_partners in full, free slots
// included, so its rows match the slots.
void CChatPanel::AddRecentPartner(const std::u16string& name) {
  if (std::find(m_partners.begin(), m_partners.end(), name) != m_partners.end()) return;
  auto free = std::find(m_partners.begin(), m_partners.end(), std::u16string());
  if (free != m_partners.end()) {
    *free = name;
  } else {
    m_partners.erase(m_partners.begin());
    m_partners.push_back(name);
  }
  BRELGUIX::CListboxWidget list("gui_chat_friend_list");
  list.RemoveAllItems();
  for (const std::u16string& p : m_partners) list.AddItem(p);
}

// ---- Handlers ----

bool CChatPanel::OnImeOn(const BRELGUI::CEventArgs& e) { return community::ImeOn(e); }
bool CChatPanel::OnImeOff(const BRELGUI::CEventArgs& e) { return community::ImeOff(e); }
bool CChatPanel::OnListOff(const BRELGUI::CEventArgs&) {
  m_bPartnerList = m_bChannelList = m_bOptions = m_bFunctionList = false;
  return true;
}
bool CChatPanel::OnSelectChatMode(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // The wanted state is read before CloseLists clears the flag. The other way round it would come
  // out true every time, and a second click could not close the list. The other buttons that
  // toggle a list do the same.
  const bool open = !m_bChannelList;
  CloseLists();
  m_bChannelList = open;
  return true;
}
bool CChatPanel::OnChatModeSelect(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_nChannel = static_cast<int>(Data(e) & 0xFF);
  m_bChannelList = m_bFunctionList = false;
  // Asked for here because picking the channel that is already active changes nothing in
  // UpdateChannel, yet the input should still get the keyboard back.
  m_bInputActive2 = true;
  return true;
}
bool CChatPanel::OnFriendSelect(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_bPickRequest = m_bInputActive2 = true;
  m_bFunctionList = false;
  return true;
}
bool CChatPanel::OnFriendSelectClear(const BRELGUI::CEventArgs&) {
  m_bClearSelection = true;
  m_bFunctionList = false;
  return true;
}
bool CChatPanel::OnChatListOn(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const bool open = !m_bPartnerList;
  CloseLists();
  m_bPartnerList = open;
  return true;
}
bool CChatPanel::OnSendText(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_bFunctionList = false;
  if (SubmitInput() && m_nPlacement == PLACE_MATCH && m_bInputPending)
    m_bChatOpen = m_bInputActive = m_bInputActive2 = m_bInputPending = false;
  return true;
}
bool CChatPanel::OnEmotionSelect(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0 || m_nHover < 0) return true;
  // The emotion goes into the text as a single character: page 0 and cell index 4 append U+E004.
  // OnLoaded registered this range to be drawn as pictures. A page's blank cells are refused by
  // the range check.
  const int emotion = m_nPage * 30 + m_nHover;
  if (emotion >= kEmotions) return true;
  const std::string box = CWidget("gui_chat_yelling_input").IsVisible() ? "gui_chat_yelling_input" : "gui_chat_input";
  CWidget w(box);
  w.SetTextW(w.GetTextW() + static_cast<char16_t>(0xE000 + emotion));
  m_bInputActive2 = true;
  return true;
}
bool CChatPanel::OnEmotionEnter(const BRELGUI::CEventArgs& e) {
  const int index = static_cast<int>(Data(e) & 0xFFFF);
  // A cell past the last emotion counts as not hovered, so a click on it does nothing in
  // OnEmotionSelect. The index is the lower half of the cell's user data, and OnTipsEnter then
  // reads the tip from the upper half of the same event.
  m_nHover = m_nPage * 30 + index > kEmotions - 1 ? -1 : index;
  return OnTipsEnter(e);
}
bool CChatPanel::OnEmotionLeave(const BRELGUI::CEventArgs&) {
  m_nHover = -1;
  if (g_pGlobalGUI && g_pGlobalGUI->GetTipsPanel()) g_pGlobalGUI->GetTipsPanel()->ClearTip();
  return true;
}
bool CChatPanel::OnEmotionOn(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const bool open = !m_bEmotion;
  CloseLists();
  m_bEmotion = open;
  return true;
}
bool CChatPanel::OnEmotionPrior(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0 && m_nPage > 0) --m_nPage;
  return true;
}
bool CChatPanel::OnEmotionNext(const BRELGUI::CEventArgs& e) {
  // Turns the page when at least one emotion lies on the next one. With 45 emotions page 0 passes
  // (30 < 45) and page 1 does not (60 < 45).
  if (Button(e) == 0 && m_nPage * 30 + 30 < kEmotions) ++m_nPage;
  return true;
}
bool CChatPanel::OnOptionOn(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const bool open = !m_bOptions;
  CloseLists();
  m_bOptions = open;
  return true;
}
bool CChatPanel::OnOptionClose(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bOptions = false;
  return true;
}
bool CChatPanel::OnOptionChange(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const uint32_t bits = Data(e) & 0xFFFF;
  if (m_uOptions & bits)
    m_uOptions &= ~bits;
  else
    m_uOptions |= bits;
  return true;
}
bool CChatPanel::OnLabChange(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_nTabFilter = static_cast<int>(Data(e) & 0xFFFF);
  if (m_nTabFilter == 0xFFFF) {
    m_nChannel = 1;
  } else {
    // Bit n of the filter is channel n, so choosing a tab also chooses where the next line is
    // sent: 0x10 is bit 4 and gives the club channel. The "all" tab has several bits and is
    // handled above as channel 1.
    for (int bit = 0; bit <= 12; ++bit)
      if (m_nTabFilter == (1 << bit)) m_nChannel = bit;
  }
  m_bEmotion = m_bOptions = m_bChannelList = m_bFunctionList = false;
  return true;
}
bool CChatPanel::OnNoList(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bEmotion = m_bOptions = m_bChannelList = m_bFunctionList = false;
  return true;
}
bool CChatPanel::OnShowFunctionList(const BRELGUI::CEventArgs& e) {
  // Button 1 is the right one. The widget's name serves as the key into m_views, so a widget that
  // is not a view opens nothing.
  if (Button(e) != 1) return true;
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  if (w) OpenFunctionList(w->GetWidgetName(), w->GetMousePosition().x, w->GetMousePosition().y);
  return true;
}
bool CChatPanel::OnFunctionList(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  RunPlayerFunction(static_cast<int>(Data(e) & 0xFFFF));
  m_bFunctionList = false;
  return true;
}
bool CChatPanel::OnTipsEnter(const BRELGUI::CEventArgs& e) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  if (w && g_pGlobalGUI && g_pGlobalGUI->GetTipsPanel())
    g_pGlobalGUI->GetTipsPanel()->SetTip(static_cast<int>(w->GetUserData() >> 16), static_cast<int>(w->position.x),
                                         static_cast<int>(w->position.y));
  return true;
}
bool CChatPanel::OnTipsLeave(const BRELGUI::CEventArgs&) {
  if (g_pGlobalGUI && g_pGlobalGUI->GetTipsPanel()) g_pGlobalGUI->GetTipsPanel()->ClearTip();
  return true;
}
bool CChatPanel::OnTipsMove(const BRELGUI::CEventArgs& e) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  if (w && g_pGlobalGUI && g_pGlobalGUI->GetTipsPanel())
    g_pGlobalGUI->GetTipsPanel()->MoveTip(static_cast<int>(w->position.x), static_cast<int>(w->position.y));
  return true;
}

// ---- Player functions ----

bool CChatPanel::OpenFunctionList(const std::string& view, float x, float y) {
  // The line drawn under the mouse, from the first line on show (the view
  // may be scrolled back); each chat line is one paragraph of the view.
  auto it = m_views.find(view);
  if (it == m_views.end() || it->second.empty()) return false;
  const auto* box = dynamic_cast<const BRELGUI::CMultiLineEditboxWindow*>(CWidget(view).GetWindow());
  const BRELGUI::CFont* font = box ? box->GetFont() : nullptr;
  // The line spacing is a divisor further down, so a missing font or a spacing of zero ends the
  // search here.
  if (!font || font->GetLineSpacing() <= 0.0f) return false;
  const BRELGUI::SRect area = box->GetTextArea();
  // The lines are drawn from two pixels below the view's top.
  const float down = y - area.y - 2.0f;
  if (x < area.x || x >= area.x + area.w || down < 0.0f || y >= area.y + area.h) return false;
  std::vector<size_t> paragraphs;
  box->GetFormattedLines(&paragraphs);
  // With a spacing of 16, a point 40 pixels down is two rows below the first visible one. If that
  // is row 10, the result is row 12.
  const size_t row = box->GetFirstVisibleLine() + static_cast<size_t>(down / font->GetLineSpacing());
  if (row >= paragraphs.size() || paragraphs[row] >= it->second.size()) return false;
  const std::u16string& line = it->second[paragraphs[row]].text;
  const size_t open = line.find(u'['), close = line.find(u']');
  // Refuses lines without both brackets, an empty pair, and a closing bracket that stands before
  // the opening one. In "[Ann]:>hi" they are at 0 and 4, so the three characters from 1 on are the
  // name.
  if (open == std::u16string::npos || close == std::u16string::npos || close <= open + 1) return false;
  const std::u16string name = line.substr(open + 1, close - open - 1);
  const int32_t id = S().CacheReceiverId(name, 0);
  const SCharacterRecord* me = S().Character();
  // Ids 0 and -1 count as no player, and the player's own name opens no list. The id and name
  // stored below are what RunPlayerFunction later works on.
  if (id == 0 || id == -1 || (me && id == me->GetCharacterId())) return false;
  m_uPickedId = static_cast<uint32_t>(id);
  m_strPickedName = name;
  m_fFunctionX = x;
  m_fFunctionY = y;
  m_bFunctionList = true;
  return true;
}

// The numbers follow kFunctionNames. The button tables in Reset hand out 1, 2, 4, 6 and 7, and
// each has its case here. A new number in those tables needs a case as well, or its button will
// just close the list.
void CChatPanel::RunPlayerFunction(int function) {
  switch (function) {
    case 1: S().RequestAddFriend(m_uPickedId); break;
    case 2: S().RequestAddEnemy(m_uPickedId); break;
    case 4: S().InviteToRoom(m_uPickedId); break;
    case 6: S().OpenMailTo(m_strPickedName, m_uPickedId); break;
    case 7: SetWhisperTarget(m_strPickedName); break;
    default: break;
  }
}
