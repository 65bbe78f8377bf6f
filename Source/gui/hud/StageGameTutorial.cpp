/*
 * Drives a 28-page book shown as spreads of two facing pages, where m_page is the even number of
 * the left page. Entering a state rewinds everything through Reset, which also stores each
 * section's start page on its tab and fills in the control lessons. The arrow keys and the
 * previous and next buttons start an animated turn that Update advances one step a frame, while a
 * tab click swaps the spread at once. Corner and hint timers run only between turns. Page changes
 * go through ShowPage, which also keeps the highlighted tab in line with the page on view.
 */
#include "gui/hud/StageGameTutorial.h"

#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"

#include "gui/GuiServices.h"
#include "gui/hud/ControlLessons.h"
#include "gui/front/StageLogon.h"
#include "gui/hud/InMatchPanels.h"

namespace {
using BRELGUIX::CWidget;
// One name per spread, indexed by page / 2; PageWidget adds the side.
const char* const kPageNames[14] = {"cover01", "control01", "control02", "control03", "fury01", "action01", "action02",
                                    "item01",  "sp01",      "npc01",     "camera01",  "ground01", "ground02", "ground03"};
// Runs parallel to kPageNames, so both pages of a spread share a section: pages 4 and 5 both read
// entry 2, section 1.
constexpr int kPageSections[14] = {0, 1, 1, 1, 2, 3, 3, 4, 5, 6, 7, 8, 8, 8};
const char* const kTabs[10] = {"None",               "tutorial_label_control", "tutorial_label_fury",
                               "tutorial_label_action", "tutorial_label_item",   "tutorial_label_sp",
                               "tutorial_label_npc",    "tutorial_label_camera", "tutorial_label_ground", "None"};
// Left page of each section's first spread, so it must follow kPageSections: section 2 first
// appears at entry 4, which is page 8.
constexpr int kSectionStart[10] = {0, 2, 8, 10, 14, 16, 18, 20, 22, 26};
const char* const kCorners[4] = {"tutorial_pageleft_nor01", "tutorial_pageleft_nor02", "tutorial_pageright_nor01",
                                 "tutorial_pageright_nor02"};
// Sections 0 and 9 have no tab and are passed over, so callers need not check for them.
void Tab(int section, const char* imagery) {
  if (section < 0 || section > 9 || std::string(kTabs[section]) == "None") return;
  CWidget(kTabs[section]).SetProperty("MandatoryStateImagery", imagery);
}
}  // namespace

CStageGameTutorial::CStageGameTutorial(CInMatchPanels& panels)
    : m_panels(panels),
      m_fnMark(this, &CStageGameTutorial::OnBookMark),
      m_fnClose(this, &CStageGameTutorial::OnCloseClick),
      m_fnPrev(this, &CStageGameTutorial::OnPrev),
      m_fnNext(this, &CStageGameTutorial::OnNext),
      m_fnEnter(this, &CStageGameTutorial::OnEnter),
      m_fnLeave(this, &CStageGameTutorial::OnLeave) {
  RegisterHandler("OnBookMarkClick", &m_fnMark);
  RegisterHandler("OnCloseClick", &m_fnClose);
  RegisterHandler("OnPrevClick", &m_fnPrev);
  RegisterHandler("OnNextClick", &m_fnNext);
  RegisterHandler("OnMouseEnter", &m_fnEnter);
  RegisterHandler("OnMouseLeave", &m_fnLeave);
}

const char* CStageGameTutorial::PageWidget(int page) {
  // The names are kept in static storage because callers receive a bare pointer. Page 7 gives
  // entry 3 and the right side: "gui_tutorial_control03_right".
  static std::string names[kPages];
  if (page < 0 || page >= kPages) return "";
  if (names[page].empty())
    names[page] = std::string("gui_tutorial_") + kPageNames[page / 2] + (page % 2 ? "_right" : "_left");
  return names[page].c_str();
}

int CStageGameTutorial::PageSection(int page) { return page >= 0 && page < kPages ? kPageSections[page / 2] : 0; }

const char* CStageGameTutorial::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Practise/gui_layout_game_tutorial.xml";
  return m_strPath.c_str();
}

namespace {
// The spread now shown and its two pictures, as a console line.
void PrintSpread(int left) {
  const std::string l = CWidget(std::string(CStageGameTutorial::PageWidget(left)) + "_picture").GetProperty("Image");
  const std::string r = CWidget(std::string(CStageGameTutorial::PageWidget(left + 1)) + "_picture").GetProperty("Image");
  BREL_Print("tutorial book: pages %d and %d, \"%s\" and \"%s\"\n", left, left + 1, l.c_str(), r.c_str());
}
}  // namespace

void CStageGameTutorial::SetState(int state) {
  CStage::SetState(state);
  Reset();
}

// Sets the children as well as the page itself. Only showing a page can move the section; hiding
// one leaves the tab alone.
void CStageGameTutorial::ShowPage(int page, bool visible) {
  CWidget w(PageWidget(page));
  for (size_t i = 0; i < w.GetChildCount(); ++i) w.GetChild(i).SetVisible(visible);
  w.SetVisible(visible);
  const int section = PageSection(page);
  if (visible && section != m_section) {
    // The old tab is released before m_section is overwritten, since its number is needed to find
    // it.
    Tab(m_section, "");
    m_section = section;
    Tab(m_section, "Pushed");
  }
}

void CStageGameTutorial::Reset() {
  m_page = m_prev = 0;
  m_flipping = false;
  m_cornerPhase = false;
  m_cornerBlink = true;
  m_frame = 0;
  m_cornerToggles = 0;
  m_cornerCountdown = 5;
  m_hintPhase = false;
  m_hintCountdown = 30;
  m_hintBlink = 5;
  // Every page is hidden first because the last session may have ended on any spread. Showing page
  // 0 then brings m_section back to 0 and releases the old tab.
  for (int p = 0; p < kPages; ++p) ShowPage(p, false);
  ShowPage(0, true);
  ShowPage(1, true);
  CWidget(kCorners[0]).SetVisible(false);
  CWidget(kCorners[1]).SetVisible(false);
  CWidget(kCorners[2]).SetVisible(true);
  CWidget(kCorners[3]).SetVisible(false);
  for (const char* h : {"tutorial_back0", "tutorial_back1", "tutorial_back2", "tutorial_next0", "tutorial_next1", "tutorial_next2"})
    CWidget(h).SetVisible(false);
  CWidget("tutorial_bg_mask").SetAlwaysOnTop(true);
  // OnBookMark reads this number back as the page to open.
  for (int s = 1; s <= 8; ++s) CWidget(kTabs[s]).SetUserData(static_cast<uint32_t>(kSectionStart[s]));
  FillControlPages();
}

void CStageGameTutorial::FillControlPages() {
  // The pictures as the layout gives them: the first control spread the
  // mouse's, the second the keyboard's.
  if (m_mousePictures[0].empty()) {
    // Read only while nothing is stored: the fill below overwrites these same Image properties, so
    // a later Reset would otherwise pick up pictures already swapped.
    for (int i = 0; i < 2; ++i) {
      m_mousePictures[i] = CWidget(std::string(PageWidget(2 + i)) + "_picture").GetProperty("Image");
      m_keyboardPictures[i] = CWidget(std::string(PageWidget(4 + i)) + "_picture").GetProperty("Image");
    }
  }
  // The spread the book turns to teaches the control in use; the other
  // control keeps the spread behind it, each marked with its control.
  const int32_t inUse = control_lessons::ControlTypeInUse() == control_lessons::kKeyboard
                            ? control_lessons::kKeyboard
                            : control_lessons::kMouse;
  // Anything but the keyboard counted as the mouse above, so the two spreads always teach
  // different controls.
  const int32_t other = inUse == control_lessons::kKeyboard ? control_lessons::kMouse : control_lessons::kKeyboard;
  const SControlKeys keys = control_lessons::KeysInUse();
  const auto fill = [&](int left, int32_t control) {
    const control_lessons::SBookPages pages = control_lessons::BookPages(control, keys);
    const std::string* pictures = control == control_lessons::kKeyboard ? m_keyboardPictures : m_mousePictures;
    const std::u16string* texts[2] = {&pages.run, &pages.kick};
    for (int i = 0; i < 2; ++i) {
      const std::string page = PageWidget(left + i);
      CWidget(page + "_picture").SetProperty("Image", pictures[i].c_str());
      // An empty text leaves the words already on the page.
      if (!texts[i]->empty()) CWidget(page + "_text").SetTextW(*texts[i]);
    }
  };
  fill(2, inUse);
  fill(4, other);
  const std::u16string pass = control_lessons::BookPassPage(keys);
  if (!pass.empty()) CWidget(std::string(PageWidget(6)) + "_text").SetTextW(pass);
  m_controlTaught = inUse;
  BREL_Print("tutorial book: the control pages teach the %s control: %s\n",
             inUse == control_lessons::kKeyboard ? "keyboard" : "mouse",
             yb::Utf16ToUtf8(CWidget(std::string(PageWidget(2)) + "_text").GetTextW()).c_str());
}

void CStageGameTutorial::HideCorners() {
  for (const char* c : kCorners) CWidget(c).SetVisible(false);
}

void CStageGameTutorial::StartFlip(bool forward) {
  m_prev = m_page;
  m_forward = forward;
  // Going forward the right page folds away first, going back the left one.
  m_flipWidget = PageWidget(forward ? m_prev + 1 : m_prev);
  CWidget w(m_flipWidget);
  const auto size = w.GetAbsSize();
  const auto pos = w.GetAbsPosition();
  // Size and position are kept because the steps change the widget itself; StepFlip and OnClose
  // put them back.
  m_saved[0] = size.x;
  m_saved[1] = size.y;
  m_saved[2] = pos.x;
  m_saved[3] = pos.y;
  m_step = 0.1f * size.x;
  if (forward) {
    // The spread of pages 4 and 5 is never reached by turning.
    m_page = m_prev == 2 ? 6 : m_prev + 2;
    // The new page on the folding side is shown now, so that it is there as the old one narrows.
    ShowPage(m_page + 1, true);
  } else {
    m_page = m_prev == 6 ? 2 : m_prev - 2;
    ShowPage(m_page, true);
  }
  m_flipping = true;
  // Update skips the hint timers during a turn, so a hint left visible would stay up until the
  // turn ended.
  m_hintPhase = false;
  if (!m_hint.empty()) CWidget(m_hint).SetVisible(false);
  HideCorners();
}

// A request during a turn or on the first spread turns nothing, but the corners are still hidden
// if asked.
void CStageGameTutorial::PrevPage(bool hideCorners) {
  if (m_page > 0 && !m_flipping) StartFlip(false);
  if (hideCorners) HideCorners();
}

void CStageGameTutorial::NextPage(bool hideCorners) {
  if (m_page < kLastSpread && !m_flipping) StartFlip(true);
  if (hideCorners) HideCorners();
}

// A turn takes 20 frames: the old page narrows in frames 1 to 9, is swapped at 10, and the new one
// widens in 11 to 19. At a width of 300 the step is 30, so the old page is down to 30 when swapped
// and the new one reaches 270 before frame 20 sets it to full size.
void CStageGameTutorial::StepFlip() {
  const int k = ++m_frame;
  CWidget w(m_flipWidget);
  const auto size = w.GetAbsSize();
  const auto pos = w.GetAbsPosition();
  if (k < 10) {
    // Moving right by what the width loses keeps the left page's inner edge still.
    if (!m_forward) w.SetAbsPosition(pos.x + m_step, pos.y);
    w.SetAbsSize(size.x - m_step, size.y);
  } else if (k > 10 && k < 20) {
    if (m_forward) w.SetAbsPosition(pos.x - m_step, pos.y);
    w.SetAbsSize(size.x + m_step, size.y);
  } else if (k == 10) {
    // The old page gets its full size back before it is hidden, as a later turn measures the
    // widget again.
    w.SetAbsSize(m_saved[0], m_saved[1]);
    w.SetAbsPosition(m_saved[2], m_saved[3]);
    ShowPage(m_forward ? m_prev + 1 : m_prev, false);
    m_flipWidget = PageWidget(m_forward ? m_page : m_page + 1);
    ShowPage(m_forward ? m_page : m_page + 1, true);
    CWidget n(m_flipWidget);
    const auto s2 = n.GetAbsSize();
    const auto p2 = n.GetAbsPosition();
    // From here the saved values belong to the second page, which frame 20 or OnClose restores.
    m_saved[0] = s2.x;
    m_saved[1] = s2.y;
    m_saved[2] = p2.x;
    m_saved[3] = p2.y;
    n.SetAbsSize(0.0f, s2.y);
    // Going forward the new left page starts at its own right edge and grows leftwards.
    if (m_forward) n.SetAbsPosition(p2.x + s2.x, p2.y);
  }
  if (k >= 20) {
    w.SetAbsSize(m_saved[0], m_saved[1]);
    w.SetAbsPosition(m_saved[2], m_saved[3]);
    // Half of the old spread is still showing at this point, so both its pages are hidden before
    // the new spread is shown.
    ShowPage(m_prev, false);
    ShowPage(m_prev + 1, false);
    ShowPage(m_page, true);
    ShowPage(m_page + 1, true);
    CWidget(kCorners[1]).SetVisible(m_page != 0);
    CWidget(kCorners[3]).SetVisible(m_page != kLastSpread);
    m_flipping = false;
    m_frame = 0;
    PrintSpread(m_page);
  }
}

void CStageGameTutorial::UpdateCorners() {
  // Blinking is off while OnEnter has stopped it; the corners then keep their present look.
  if (!m_cornerBlink) return;
  if (m_page != 0) {
    CWidget(kCorners[0]).SetVisible(m_cornerPhase);
    CWidget(kCorners[1]).SetVisible(!m_cornerPhase);
  }
  if (m_page != kLastSpread) {
    CWidget(kCorners[2]).SetVisible(m_cornerPhase);
    CWidget(kCorners[3]).SetVisible(!m_cornerPhase);
  }
}

void CStageGameTutorial::PickHint() {
  // A presentation choice: the C generator, never the match's.
  const int r = std::rand() % 6;
  // A roll of 3 to 5 asks for a next hint and 0 to 2 for a back hint, unless that direction has no
  // page: a 4 on page 26 gives "tutorial_back1".
  const bool next = r >= 3 ? m_page != kLastSpread : m_page == 0;
  m_hint = std::string(next ? "tutorial_next" : "tutorial_back") + static_cast<char>('0' + r % 3);
}

void CStageGameTutorial::Update() {
  if (m_flipping) {
    StepFlip();
    return;
  }
  if (--m_cornerCountdown <= 0) {
    m_cornerPhase = !m_cornerPhase;
    // Four toggles five frames apart, then a rest of 120 frames; the even count ends each burst in
    // the phase it began with.
    const bool rest = m_cornerToggles == 3;
    m_cornerToggles = rest ? 0 : m_cornerToggles + 1;
    m_cornerCountdown = rest ? 120 : 5;
    UpdateCorners();
  }
  if (--m_hintCountdown <= 0) {
    // Hidden before PickHint replaces the name, or the old hint could no longer be found and would
    // stay on screen.
    if (m_hintPhase && !m_hint.empty()) CWidget(m_hint).SetVisible(false);
    m_hintPhase = !m_hintPhase;
    m_hintCountdown = 30;
    PickHint();
  }
  if (m_hintPhase && --m_hintBlink <= 0) {
    m_hintBlink = 5;
    CWidget h(m_hint);
    h.SetVisible(!h.IsVisible());
  }
}

void CStageGameTutorial::OnClose() {
  if (!m_flipWidget.empty()) {
    CWidget w(m_flipWidget);
    if (m_flipping) {
      // Closing in mid-turn would otherwise leave the page narrowed for the next opening.
      w.SetAbsSize(m_saved[0], m_saved[1]);
      w.SetAbsPosition(m_saved[2], m_saved[3]);
    }
  }
  Tab(m_section, "");
  m_flipping = false;
}

int CStageGameTutorial::OnKeyboardKeyDown(const BREL_UEvent& e) {
  // Escape closes the book, as its close button does.
  if (e.code == 1) {
    m_panels.Host().ShowTutorial(false);
    return 0;
  }
  // On the first spread the argument is false, so a key press that cannot turn the page leaves the
  // corners alone.
  if (e.code == 203) PrevPage(m_page != 0);
  if (e.code == 205) NextPage(m_page != kLastSpread);
  return 0;
}

bool CStageGameTutorial::OnBookMark(const BRELGUI::CEventArgs& a) {
  if (m_flipping || !IsLeftButton(a)) return true;
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  if (!w) return true;
  // Turned on first because UpdateCorners returns at once without it.
  m_cornerBlink = true;
  ShowPage(m_page, false);
  ShowPage(m_page + 1, false);
  m_page = static_cast<int>(w->GetUserData());
  if (m_page < 0 || m_page > kLastSpread) m_page = 0;
  ShowPage(m_page, true);
  ShowPage(m_page + 1, true);
  UpdateCorners();
  PrintSpread(m_page);
  return true;
}

bool CStageGameTutorial::OnCloseClick(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) m_panels.Host().ShowTutorial(false);
  return true;
}

bool CStageGameTutorial::OnPrev(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) PrevPage();
  return true;
}

bool CStageGameTutorial::OnNext(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) NextPage();
  return true;
}

// Only the flag changes: the corner timer keeps counting, and the blinking resumes at its next
// toggle after OnLeave.
bool CStageGameTutorial::OnEnter(const BRELGUI::CEventArgs&) {
  m_cornerBlink = false;
  return true;
}

bool CStageGameTutorial::OnLeave(const BRELGUI::CEventArgs&) {
  m_cornerBlink = true;
  return true;
}
