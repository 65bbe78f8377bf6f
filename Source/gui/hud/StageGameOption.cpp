/*
 * Runs the in-match menu, its pages and the message box over them, finding every widget by name.
 * Opening a page copies the host's options into members, the handlers change those members and
 * redraw, and confirming writes them back; the open page's number decides which options a handler
 * may touch. SetState stores a button index or option kind in each widget's user data, and the
 * click and scroll handlers rely on it, so it has to run before the menu is used. The message box
 * keeps its question's id in the same way, for Yes, No and Esc to read.
 */
#include "gui/hud/StageGameOption.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiScheme.h"
#include "Platform/TextConvert.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/front/StageLogon.h"
#include "gui/hud/InMatchPanels.h"

namespace {
using BRELGUIX::CWidget;
// Builds a widget name from a pattern with one %d. Names are cut at 79 characters, the buffer less
// its terminator.
std::string N(const char* f, int a) {
  char b[80];
  std::snprintf(b, sizeof b, f, a);
  return b;
}
// The same for two numbers: 0 and 1 in "game_option_optiontype%d_type%d" give
// "game_option_optiontype0_type1".
std::string N(const char* f, int a, int c) {
  char b[80];
  std::snprintf(b, sizeof b, f, a, c);
  return b;
}
// The number SetState stored in the clicked widget; an event that is not a widget event reads as
// 0.
uint32_t UserData(const BRELGUI::CEventArgs& a) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  return w ? w->GetUserData() : 0;
}
// The property is text, so it has to match "True" exactly.
bool Selected(const std::string& name) { return CWidget(name).GetProperty("Selected") == "True"; }
void Select(const std::string& name, bool on) { CWidget(name).SetProperty("Selected", on ? "True" : "False"); }
constexpr int kShortMessages = 9;
constexpr int kTextLeaveMatch = 4140;     // the quit button's label in a room match
constexpr int kTextLeaveQuestion = 4141;  // what leaving a room match costs, asked yes or no
// Ids kept as the message layer's user data. A plain notice passes -1, which matches neither once
// cast to unsigned.
constexpr uint32_t kQuestionQuit = 1, kQuestionLeaveRoom = 2;
// A room match (not a replay) is left through its room: the quit asks that.
bool RoomMatch(const IInMatchHost& h) { return h.ModeKind() == 1 && !h.IsReplay(); }
}  // namespace

CStageGameOption::CStageGameOption(CInMatchPanels& panels)
    : m_panels(panels),
      m_fnMain(this, &CStageGameOption::OnMainMenu),
      m_fnConfirm(this, &CStageGameOption::OnConfirm),
      m_fnCancel(this, &CStageGameOption::OnCancel),
      m_fnDefault(this, &CStageGameOption::OnDefault),
      m_fnCheck(this, &CStageGameOption::OnCheckBox),
      m_fnType(this, &CStageGameOption::OnOptionType),
      m_fnYes(this, &CStageGameOption::OnMsgYes),
      m_fnNo(this, &CStageGameOption::OnMsgNo),
      m_fnScroll(this, &CStageGameOption::OnScroll),
      m_fnDefaultMsg(this, &CStageGameOption::OnDefaultMessage),
      m_fnSaveMsg(this, &CStageGameOption::OnSaveMessages),
      m_fnImeOn(this, &CStageGameOption::OnImeOn),
      m_fnImeOff(this, &CStageGameOption::OnImeOff),
      m_fnTypeEnter(this, &CStageGameOption::OnOptionTypeEnter),
      m_fnTypeLeave(this, &CStageGameOption::OnOptionTypeLeave) {
  RegisterHandler("OnMouseClickMainMenu", &m_fnMain);
  RegisterHandler("OnMouseClickConfirm", &m_fnConfirm);
  RegisterHandler("OnMouseClickCancel", &m_fnCancel);
  // Shares Cancel's functor: both names lead to OnCancel, which closes the page without applying
  // it.
  RegisterHandler("CloseMessage", &m_fnCancel);
  RegisterHandler("OnMouseClickDefault", &m_fnDefault);
  RegisterHandler("OnMouseClickCheckBox", &m_fnCheck);
  RegisterHandler("OnMouseClickOptionType", &m_fnType);
  RegisterHandler("OnMouseEnterOptionType", &m_fnTypeEnter);
  RegisterHandler("OnMouseLeaveOptionType", &m_fnTypeLeave);
  RegisterHandler("OnMouseClickMsgBoxYes", &m_fnYes);
  RegisterHandler("OnMouseClickMsgBoxNo", &m_fnNo);
  RegisterHandler("OnSmallBlueScrollbarPosChanged", &m_fnScroll);
  RegisterHandler("DefaultMessage", &m_fnDefaultMsg);
  RegisterHandler("ConfirmMessage", &m_fnSaveMsg);
  RegisterHandler("IMEOn", &m_fnImeOn);
  RegisterHandler("IMEOff", &m_fnImeOff);
}

bool CStageGameOption::OnImeOn(const BRELGUI::CEventArgs& e) {
  const auto* a = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  if (g_pGUISystem && a) {
    CWidget w(a->GetWidgetName());
    g_pGUISystem->SetImeActive(true, &w);
  }
  return true;
}

bool CStageGameOption::OnImeOff(const BRELGUI::CEventArgs&) {
  if (g_pGUISystem) g_pGUISystem->SetImeActive(false, nullptr);
  return true;
}

const char* CStageGameOption::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Common/gui_layout_game_option.xml";
  return m_strPath.c_str();
}

void CStageGameOption::Init() {
  CStage::Init();
  // The menus' schemes are put away for the match: the pictures of the
  // options' pages and buttons come with a scheme of their own then.
  if (!BRELGUI::CSchemeManager::Get().GetImageset("panel_01"))
    BRELGUIX::LoadScheme((GuiServices().GetResourceRoot() + "/gamegui/Common/GUI_scheme_game_option.xml").c_str());
  CWidget(GetName()).SetProperty("BasePoint", "5");
}

bool CStageGameOption::IsMainVisible() const {
  CWidget w("game_option_main");
  return w.IsValid() && w.IsVisible();
}

// Takes an option into the working copy by its kind; the host is not written here. Control accepts
// 0 to 1, the volumes 0 to 9 and antialiasing 0 to 4, and anything outside becomes the host's
// default: a music volume of 12 turns into DefaultOption("BGMSound"). Shadow is kept as given, and
// cartoon rendering is reduced to on or off.
void CStageGameOption::SetValue(int kind, int32_t v) {
  IInMatchHost& h = m_panels.Host();
  switch (kind) {
    case 0: m_control = v > 1 || v < 0 ? h.DefaultOption("ControlType") : v; break;
    case 1: m_shadow = v; break;
    case 2: m_bgm = v > 9 || v < 0 ? h.DefaultOption("BGMSound") : v; break;
    case 3: m_se = v > 9 || v < 0 ? h.DefaultOption("SESound") : v; break;
    case 4: m_toon = v != 0; break;
    case 5: m_aa = v > 4 || v < 0 ? h.DefaultOption("GraphicAntialiasing") : v; break;
    default: break;
  }
}

// Reads the working copy with the same kind numbers as SetValue; the array order must follow them.
// An unknown kind gives 0.
int32_t CStageGameOption::Value(int kind) const {
  const int32_t v[6] = {m_control, m_shadow, m_bgm, m_se, m_toon ? 1 : 0, m_aa};
  return kind >= 0 && kind < 6 ? v[kind] : 0;
}

// Puts the screen back to the bare main menu on each show. Option values are not read here but in
// ShowPage, when their page opens.
void CStageGameOption::SetState(int state) {
  CStage::SetState(state);
  // No page is open: ShowPage, RefreshWidgets and ApplySettings all do nothing at -1.
  m_page = -1;
  for (int i = 0; i <= 6; ++i) {
    // The index is what OnMainMenu switches on when the button is clicked.
    CWidget(N("game_option_main_optiontype%d_button", i)).SetUserData(static_cast<uint32_t>(i));
    CWidget(N("game_option_optiontype%d", i)).SetVisible(false);
  }
  CWidget("game_option_main").SetVisible(true);
  // Each control choice carries its own option value, which OnOptionType hands straight to
  // SetValue.
  for (int i = 0; i < 2; ++i) CWidget(N("game_option_optiontype%d_type%d", 0, i)).SetUserData(static_cast<uint32_t>(i));
  // One row per scrollbar: its mute box if it has one, its option kind, and its number of steps,
  // 10 for volumes 0 to 9 and 5 for antialiasing 0 to 4.
  const struct {
    const char* bar;
    const char* mute;
    int kind;
    float doc;
  } bars[] = {{"game_option_optiontype2_scrollbar0", "game_option_optiontype2_bgmmute", 2, 10},
              {"game_option_optiontype2_scrollbar1", "game_option_optiontype2_semute", 3, 10},
              {"game_option_optiontype1_scrollbar", nullptr, 5, 5}};
  for (const auto& b : bars) {
    BRELGUIX::CScrollbarWidget bar(b.bar);
    bar.SetDocumentSize(b.doc);
    bar.SetPageSize(1);
    bar.SetStepSize(1);
    // The bar and its mute box carry the same kind, so OnScroll and OnCheckBox both reach the
    // right volume.
    bar.SetUserData(static_cast<uint32_t>(b.kind));
    // Bars are switched apart from their page: ShowPage must show and enable them, and hide them
    // again.
    bar.SetVisible(false);
    bar.SetEnabled(false);
    if (b.mute) {
      Select(b.mute, false);
      CWidget(b.mute).SetUserData(static_cast<uint32_t>(b.kind));
    }
  }
  Select("game_option_optiontype1_cartoon_v", false);
  // User data 4 and 1 are the SetValue kinds for cartoon rendering and shadow.
  CWidget("game_option_optiontype1_cartoon_v").SetUserData(4);
  Select("game_option_optiontype1_shadow_v", false);
  CWidget("game_option_optiontype1_shadow_v").SetUserData(1);
  CWidget("game_option_msgbox_hidelayer").SetVisible(false);
  CWidget("game_option_main_applied").SetVisible(false);
  // Raised with its screen on every show: the options stand over every
  // other screen of the match, also one loaded after them (a mission's).
  CWidget("game_option_hidelayer").Rise();
  // Quitting from here: a mission's quit, or a room match left with its
  // room (the note under the button says what that costs). Under the
  // greyed button of the other modes their own way out says why (a
  // practice's Stop, a quest's Give up).
  const int kind = m_panels.Host().ModeKind();
  CWidget quit("game_option_main_optiontype4_button");
  quit.SetEnabled(kind == 3 || RoomMatch(m_panels.Host()));
  if (RoomMatch(m_panels.Host()) && !m_panels.Host().Text(kTextLeaveMatch).empty())
    quit.SetTextW(m_panels.Host().Text(kTextLeaveMatch));
  // The notes are keyed by mode kind. Kind 3 has no entry, so all three stay hidden there and the
  // note text remains empty.
  const std::pair<int, const char*> notes[] = {
      {1, "game_option_main_quit_room"}, {2, "game_option_main_quit_practice"}, {4, "game_option_main_quit_quest"}};
  std::string note;
  for (const auto& [k, name] : notes) {
    CWidget w(name);
    w.SetVisible(k == kind);
    if (k == kind && w.IsValid()) note = w.GetText();
  }
  // The menu as it opens: its shown buttons' labels, top to bottom.
  std::vector<std::pair<float, std::string>> shown;
  // Collects the labels for the log line only. The quit button, index 4, also carries its note:
  // "Quit (note)" when enabled, "Quit (greyed: note)" when not; other disabled buttons just get
  // "(greyed)".
  for (int i = 0; i <= 6; ++i) {
    CWidget b(N("game_option_main_optiontype%d_button", i));
    if (b.IsValid() && b.GetProperty("Visible") == "True")
      shown.emplace_back(b.GetPosition().y,
                         b.GetText() + (b.IsEnabled() && i == 4 && !note.empty() ? " (" + note + ")"
                                        : b.IsEnabled()                          ? ""
                                        : i == 4 && !note.empty()                ? " (greyed: " + note + ")"
                                                                                 : " (greyed)"));
  }
  // Buttons at the same height keep their index order.
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string labels;
  for (const auto& [y, text] : shown) labels += (labels.empty() ? "" : " | ") + (text.empty() ? "(no label)" : text);
  BREL_Print("in-match options: the main menu shows %s\n", labels.c_str());
}

// Swaps the menu for a page and takes away the line left by an earlier confirm. The page number
// has to be set before ShowPage, which works on it.
void CStageGameOption::OpenPage(int page) {
  m_hover.clear();
  m_page = page;
  CWidget("game_option_main").SetVisible(false);
  CWidget("game_option_main_applied").SetVisible(false);
  ShowPage(true);
}

// Shows or hides the open page with its scrollbars, and on showing loads its options from the
// host.
void CStageGameOption::ShowPage(bool visible) {
  if (m_page < 0 || m_page > 6) return;
  CWidget(N("game_option_optiontype%d", m_page)).SetVisible(visible);
  if (m_page == 2)
    for (const char* b : {"game_option_optiontype2_scrollbar0", "game_option_optiontype2_scrollbar1"}) {
      CWidget(b).SetVisible(visible);
      CWidget(b).SetEnabled(visible);
    }
  if (m_page == 1) {
    CWidget("game_option_optiontype1_scrollbar").SetVisible(visible);
    CWidget("game_option_optiontype1_scrollbar").SetEnabled(visible);
  }
  // Hiding ends here, and so do pages above 2, which have no option values to load; the quick-chat
  // texts are filled in before their page opens.
  if (!visible || m_page > 2) return;
  IInMatchHost& h = m_panels.Host();
  // Loading through SetValue replaces an out-of-range stored option with its default. It also
  // overwrites edits left from a cancelled visit, which is how Cancel discards them.
  if (m_page == 0) SetValue(0, h.GetOption(0));
  if (m_page == 1) {
    SetValue(1, h.GetOption(1));
    SetValue(4, h.GetOption(4));
    SetValue(5, h.GetOption(5));
  }
  if (m_page == 2) {
    SetValue(2, h.GetOption(2));
    SetValue(3, h.GetOption(3));
  }
  RefreshWidgets();
}

// Only visibility changes: the page number and the edited copies stay as they were until the next
// opening.
void CStageGameOption::ClosePage() {
  ShowPage(false);
  CWidget("game_option_main").SetVisible(true);
}

// Draws the working copy onto the open page's widgets; the handlers that edit a value call it
// afterwards so that bars and check boxes agree with it.
void CStageGameOption::RefreshWidgets() {
  if (m_page == 0) {
    for (int i = 0; i < 2; ++i) {
      Select(N("game_option_optiontype%d_type%d", 0, i), i == m_control);
      CWidget(N("game_option_optiontype%d_type%d_bg", 0, i)).SetVisible(i == m_control);
    }
  } else if (m_page == 1) {
    BRELGUIX::CScrollbarWidget("game_option_optiontype1_scrollbar").SetScrollPosition(static_cast<float>(m_aa));
    BREL_Print("Antialiasing_Scrollbar val=%d\n\n", m_aa);
    Select("game_option_optiontype1_cartoon_v", m_toon);
    Select("game_option_optiontype1_shadow_v", m_shadow != 0);
  } else if (m_page == 2) {
    BRELGUIX::CScrollbarWidget("game_option_optiontype2_scrollbar0").SetScrollPosition(static_cast<float>(m_bgm));
    BREL_Print("\nBGMSound_ScrollBar val=%d\n\n", m_bgm);
    // Mute is not stored on its own: the box is ticked exactly when the volume is 0.
    Select("game_option_optiontype2_bgmmute", m_bgm == 0);
    BRELGUIX::CScrollbarWidget("game_option_optiontype2_scrollbar1").SetScrollPosition(static_cast<float>(m_se));
    BREL_Print("\nSESound_ScrollBar val=%d\n\n", m_se);
    Select("game_option_optiontype2_semute", m_se == 0);
  }
}

// Writes the open page's working copy to the host and puts graphics or sound into effect. Other
// pages are left alone, and the quick-chat page goes through SaveShortMessages instead.
void CStageGameOption::ApplySettings() {
  IInMatchHost& h = m_panels.Host();
  if (m_page == 0) {
    h.SetOption(0, m_control);
    BREL_Print("in-match options: control type %d applied\n", m_control);
  } else if (m_page == 1) {
    h.SetOption(1, m_shadow);
    h.SetOption(4, m_toon ? 1 : 0);
    h.SetOption(5, m_aa);
    // Antialiasing is stored by the SetOption above but is not part of this call.
    h.ApplyGraphics(m_shadow, m_toon);
  } else if (m_page == 2) {
    // A ticked mute box wins over the bar: the volume is stored and applied as 0.
    const int32_t bgm = Selected("game_option_optiontype2_bgmmute") ? 0 : m_bgm;
    const int32_t se = Selected("game_option_optiontype2_semute") ? 0 : m_se;
    h.SetOption(2, bgm);
    h.SetOption(3, se);
    h.ApplyVolumes(bgm, se);
  }
}

// Opens the box with the buttons picked by mask: 1 is OK, 2 Yes, 4 No, so 6 asks yes or no. The
// question id is kept on the layer for the answer handlers.
void CStageGameOption::ShowMessageBox(const std::u16string& text, int mask, int question) {
  CWidget layer("game_option_msgbox_hidelayer");
  // A box already on screen is kept: a second call changes neither its text nor its question.
  if (!layer.IsValid() || layer.IsVisible()) return;
  layer.SetVisible(true);
  layer.SetUserData(static_cast<uint32_t>(question));
  BRELGUIX::CMultiLineEditboxWidget box("game_option_msgbox_text");
  box.SetReadOnly(true);
  box.SetFont(m_panels.Host().Font().c_str());
  box.SetTextW(text);
  CWidget("game_option_msgbox_ok").SetVisible((mask & 1) != 0);
  CWidget("game_option_msgbox_yes").SetVisible((mask & 2) != 0);
  CWidget("game_option_msgbox_no").SetVisible((mask & 4) != 0);
}

// Fills the nine boxes from the saved texts. Messages count from 1 and boxes from 0, so message 1
// goes to box 0, with text 3701 as its default.
void CStageGameOption::LoadShortMessages() {
  IInMatchHost& h = m_panels.Host();
  for (int i = 1; i <= kShortMessages; ++i) {
    std::u16string t = h.ShortMessage(i);
    // A missing text, or one over 12 UTF-16 units, is replaced by the default as a whole, not
    // shortened.
    if (t.empty() || t.size() > 12) t = h.Text(3700 + i);
    BRELGUIX::CEditboxWidget box(N("game_option_shortmsg_text%d", i - 1));
    box.SetTextW(t);
    box.SetMaxTextLen(12);
  }
}

// Saves all nine texts or none: each one is cut and filtered first, and a single refusal leaves
// the page open with a notice and returns false.
bool CStageGameOption::SaveShortMessages() {
  IInMatchHost& h = m_panels.Host();
  bool clean = true;
  std::u16string texts[kShortMessages];
  for (int i = 0; i < kShortMessages; ++i) {
    CWidget box(N("game_option_shortmsg_text%d", i));
    texts[i] = box.GetTextW().substr(0, 12);
    // The filter call stands first in the && so that it runs for every text, even after one was
    // refused.
    clean = h.FilterText(texts[i]) && clean;
    // The box then shows the text as it would be saved, after the cut and the filter call.
    box.SetTextW(texts[i]);
  }
  if (!clean) {
    // Mask 1 shows OK alone; -1 marks a notice, so closing it does not bring the main menu up over
    // this page.
    ShowMessageBox(h.Text(2500), 1, -1);
    return false;
  }
  // The texts are already copied out of the boxes, so the page can close before they are saved.
  ClosePage();
  for (int i = 0; i < kShortMessages; ++i) h.SaveShortMessage(i + 1, texts[i]);
  ShowAccepted();
  return true;
}

// Acts on the button index from SetState: 0 to 2 open option pages, 4 asks before quitting, 5
// returns to the match and 6 opens the quick-chat texts. Other indexes do nothing.
bool CStageGameOption::OnMainMenu(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  switch (UserData(a)) {
    case 0: case 1: case 2: OpenPage(static_cast<int>(UserData(a))); break;
    case 4:
      // A room match asks its own question under its own id, so that Yes leaves the room instead
      // of calling Quit.
      if (RoomMatch(m_panels.Host())) {
        ShowMessageBox(m_panels.Host().Text(kTextLeaveQuestion), 6, kQuestionLeaveRoom);
        BREL_Print("in-match options: the leave question is asked: %s\n",
                   yb::Utf16ToUtf8(m_panels.Host().Text(kTextLeaveQuestion)).c_str());
      } else {
        ShowMessageBox(m_panels.Host().Text(1900), 6, kQuestionQuit);
        BREL_Print("in-match options: the quit question is asked\n");
      }
      // The question stands alone: the menu under it goes until No.
      if (CWidget("game_option_msgbox_hidelayer").IsVisible()) CWidget("game_option_main").SetVisible(false);
      break;
    case 5:
      // Returning takes all three steps: hide the panel, give input back to the world and tell the
      // host that the options are gone. The Yes to leaving a room repeats them.
      m_panels.Show(CInMatchPanels::kOptions, false);
      m_panels.Host().SetWorldInput(true);
      m_panels.Host().OptionsShown(false);
      break;
    case 6:
      // Must come before OpenPage, as ShowPage loads nothing for page 6.
      LoadShortMessages();
      OpenPage(6);
      break;
    default: break;
  }
  return true;
}

bool CStageGameOption::OnConfirm(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  // Applied while the page is still up, since ApplySettings reads the mute boxes themselves. The
  // accepted line comes last, on the menu that ClosePage brought back.
  ApplySettings();
  ClosePage();
  ShowAccepted();
  return true;
}

// Confirm comes back to the main menu, as Cancel does: a line under the
// menu says the page's values were taken (string 3909), so the way on is
// plainly the menu's "Back to the game".
void CStageGameOption::ShowAccepted() {
  const std::u16string text = m_panels.Host().Text(3909);
  // Without a text for 3909 the menu returns with no line.
  if (text.empty()) return;
  CWidget("game_option_main_applied_text").SetTextW(text);
  CWidget("game_option_main_applied").SetVisible(true);
  CWidget("game_option_main_applied").Rise();
  BREL_Print("in-match options: back on the main menu, which says \"%s\"\n", yb::Utf16ToUtf8(text).c_str());
}

bool CStageGameOption::OnCancel(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) ClosePage();
  return true;
}

// Puts the defaults into the working copy and redraws; the host's options stay unchanged until
// Confirm. Pages above 2 return false, the quick-chat page having its own default handler.
bool CStageGameOption::OnDefault(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  IInMatchHost& h = m_panels.Host();
  if (m_page == 0) {
    m_control = h.DefaultOption("ControlType");
  } else if (m_page == 1) {
    m_shadow = h.DefaultOption("GraphicShadow");
    m_toon = h.DefaultOption("GraphicCartoonRendering") != 0;
    m_aa = h.DefaultOption("GraphicAntialiasing");
  } else if (m_page == 2) {
    m_bgm = h.DefaultOption("BGMSound");
    m_se = h.DefaultOption("SESound");
  } else {
    return false;
  }
  RefreshWidgets();
  return true;
}

// Flips a check box's value in the working copy. The kind must belong to the open page: 1 and 4 on
// graphics, 2 and 3 on sound.
bool CStageGameOption::OnCheckBox(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  const std::string name = w ? w->GetWidgetName() : std::string();
  const uint32_t d = UserData(a);
  IInMatchHost& h = m_panels.Host();
  if (m_page == 1 && (d == 1 || d == 4)) {
    // Any non-zero value turns to 0, and 0 turns to 1.
    SetValue(static_cast<int>(d), Value(static_cast<int>(d)) ? 0 : 1);
  } else if (m_page == 2 && d == 2) {
    // Unmuting brings back the default volume, not the one before: a bar at 7 goes to 0 on the
    // first click and to DefaultOption("BGMSound") on the next.
    m_bgm = m_bgm == 0 ? h.DefaultOption("BGMSound") : 0;
  } else if (m_page == 2 && d == 3) {
    m_se = m_se == 0 ? h.DefaultOption("SESound") : 0;
  }
  RefreshWidgets();
  return true;
}

// Picks a control type on page 0. The user data is the value itself, and SetValue swaps anything
// but 0 or 1 for the default.
bool CStageGameOption::OnOptionType(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  if (m_page != 0) return false;
  SetValue(0, static_cast<int32_t>(UserData(a)));
  RefreshWidgets();
  return true;
}

bool CStageGameOption::OnOptionTypeEnter(const BRELGUI::CEventArgs& a) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  m_hover = w ? w->GetWidgetName() : std::string();
  BREL_Print("%s Enter....\n", m_hover.c_str());
  return true;
}

bool CStageGameOption::OnOptionTypeLeave(const BRELGUI::CEventArgs&) {
  BREL_Print("%s Leave____\n", m_hover.c_str());
  m_hover.clear();
  return true;
}

// Closes the box and carries out the question it held. A notice holds neither id, so for it this
// only closes the box.
bool CStageGameOption::OnMsgYes(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  CWidget layer("game_option_msgbox_hidelayer");
  // Visibility and question are both read before the layer is hidden; a hidden layer still holds
  // its last question, so the id alone would not prove that one was asked.
  const bool asked = layer.IsVisible();
  const uint32_t question = layer.GetUserData();
  layer.SetVisible(false);
  if (asked && question == kQuestionQuit) m_panels.Host().Quit();
  if (asked && question == kQuestionLeaveRoom) {
    // Back to the pitch while the leave's answer comes: the end's notice
    // then stands over the match, not under the options.
    BREL_Print("in-match options: the leave question answered Yes: the room is left\n");
    m_panels.Show(CInMatchPanels::kOptions, false);
    m_panels.Host().SetWorldInput(true);
    m_panels.Host().OptionsShown(false);
    m_panels.Host().LeaveRoomMatch();
  }
  return true;
}

bool CStageGameOption::OnMsgNo(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  AnswerNo();
  return true;
}

// Returns true only if a quit or leave question was up and has now been answered No; a notice
// stays open and gives false, leaving the key to the caller.
bool CStageGameOption::BackFromQuestion() {
  CWidget layer("game_option_msgbox_hidelayer");
  if (!layer.IsValid() || !layer.IsVisible()) return false;
  if (layer.GetUserData() != kQuestionQuit && layer.GetUserData() != kQuestionLeaveRoom) return false;
  AnswerNo();
  return true;
}

// Closes the box, and brings the main menu back only after a quit or leave question, which had
// hidden it. A notice stands over the quick-chat page, which is still open beneath it.
void CStageGameOption::AnswerNo() {
  CWidget layer("game_option_msgbox_hidelayer");
  if (layer.IsVisible() && layer.GetUserData() == kQuestionQuit)
    BREL_Print("in-match options: the quit question answered No\n");
  if (layer.IsVisible() && layer.GetUserData() == kQuestionLeaveRoom)
    BREL_Print("in-match options: the leave question answered No\n");
  if (layer.IsVisible() && (layer.GetUserData() == kQuestionQuit || layer.GetUserData() == kQuestionLeaveRoom))
    CWidget("game_option_main").SetVisible(true);
  // Hidden last, because the checks above ask whether the layer is still visible.
  layer.SetVisible(false);
}

// Turns a bar's position into a whole option value, choosing the option by the kind in the bar's
// user data.
bool CStageGameOption::OnScroll(const BRELGUI::CEventArgs& a) {
  if (m_page != 1 && m_page != 2) return false;
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  if (!w) return true;
  const float pos = BRELGUIX::CScrollbarWidget(w->GetWidgetName()).GetScrollPosition();
  // Positions from the step count upwards are ignored: 5 on the graphics page, 10 on the sound
  // page.
  if (pos < (m_page == 1 ? 5.0f : 10.0f)) {
    // Rounded to the nearest step: 6.4 gives 6 and 6.6 gives 7. The redraw then moves the bar onto
    // that step.
    SetValue(static_cast<int>(w->GetUserData()), static_cast<int32_t>(std::lround(pos)));
    RefreshWidgets();
  }
  return true;
}

// Fills the boxes with texts 3701 to 3709, the same defaults LoadShortMessages uses. Nothing is
// saved until the page is confirmed.
bool CStageGameOption::OnDefaultMessage(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  for (int i = 0; i < kShortMessages; ++i)
    CWidget(N("game_option_shortmsg_text%d", i)).SetTextW(m_panels.Host().Text(3701 + i));
  return true;
}

bool CStageGameOption::OnSaveMessages(const BRELGUI::CEventArgs& a) {
  // The result can be dropped: on a refusal SaveShortMessages has already put up the notice and
  // kept the page open.
  if (IsLeftButton(a)) SaveShortMessages();
  return true;
}
