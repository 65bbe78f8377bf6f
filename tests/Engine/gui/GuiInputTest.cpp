#include "GuiTestFixture.h"

#include <algorithm>
#include <vector>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWidgets.h"

using BRELGUIX::CWidget;

namespace {
struct SHandlers {
  int clicks = 0;
  int mouseClicks = 0;
  int lastButton = -2;
  std::string lastName;
  bool OnClicked(const BRELGUI::CEventArgs& a) {
    ++clicks;
    lastName = BRELGUIX::GetWidget(a).GetName();
    return true;
  }
  bool OnMouseClick(const BRELGUI::CEventArgs& a) {
    ++mouseClicks;
    lastButton = static_cast<const BRELGUIX::CWidgetEventArgs&>(a).GetMouseButton();
    return true;
  }
};
}  // namespace

TEST_F(GuiTest, ClickByNameRunsTheHandler) {
  SHandlers h;
  CMemberEventFunctor<SHandlers> clicked(&h, &SHandlers::OnClicked);
  CMemberEventFunctor<SHandlers> mouse(&h, &SHandlers::OnMouseClick);
  CWidget b = Make("Brel/FacButton", "ok", root, 0.4f, 0.4f, 0.2f, 0.1f);
  b.SubscribeEvent("Clicked", clicked);
  b.SubscribeEvent("MouseClick", mouse);
  EXPECT_TRUE(GuiQuery::Click("ok"));
  EXPECT_EQ(h.clicks, 1);
  EXPECT_EQ(h.mouseClicks, 1);
  EXPECT_EQ(h.lastButton, 0);
  EXPECT_EQ(h.lastName, "ok");
  // Right button: a mouse click, but no "Clicked".
  EXPECT_TRUE(GuiQuery::Click("ok", 1));
  EXPECT_EQ(h.clicks, 1);
  EXPECT_EQ(h.mouseClicks, 2);
  EXPECT_EQ(h.lastButton, 1);
}

TEST_F(GuiTest, HitTestingFollowsWhatIsOnScreen) {
  SHandlers h;
  CMemberEventFunctor<SHandlers> clicked(&h, &SHandlers::OnClicked);
  CWidget b = Make("Brel/FacButton", "under", root, 0.4f, 0.4f, 0.2f, 0.1f);
  b.SubscribeEvent("Clicked", clicked);
  // A full-screen container lets the mouse through; a cover does not.
  CWidget layer = Make("DefaultWindow", "layer", root, 0, 0, 1, 1);
  EXPECT_EQ(GuiQuery::HitAtCentre("under"), "under");
  CWidget cover = Make("Brel/FacStaticImage", "cover", layer, 0.3f, 0.3f, 0.4f, 0.4f);
  EXPECT_FALSE(GuiQuery::Click("under"));
  EXPECT_EQ(h.clicks, 0);
  cover.SetVisible(false);
  EXPECT_TRUE(GuiQuery::Click("under"));
  EXPECT_EQ(h.clicks, 1);
  // Disabled: hit, but no events.
  b.SetEnabled(false);
  EXPECT_TRUE(GuiQuery::Click("under"));
  EXPECT_EQ(h.clicks, 1);
  b.SetEnabled(true);
  // Pressed on one widget and released on another: no click.
  float x, y;
  GuiQuery::GetCentre("under", x, y);
  BRELGUIX::InjectMousePosition(x, y);
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMousePosition(1.0f, 1.0f);
  EXPECT_FALSE(BRELGUIX::InjectMouseButtonUp(0));
  EXPECT_EQ(h.clicks, 1);
  // Outside the root, nothing takes the click.
  EXPECT_FALSE(BRELGUIX::InjectMouseButtonDown(0));
}

// A pop-up of a higher render group is drawn over the screens below it
// wherever it stands in the tree; it must take the clicks it covers too,
// also after a screen below was raised by a click of its own.
TEST_F(GuiTest, HitTestingFollowsRenderGroups) {
  CWidget popup = Make("Brel/FacStaticImage", "popup", root, 0.25f, 0.1f, 0.5f, 0.7f);
  CWidget field = Make("Brel/FacEditbox", "field", popup, 0.1f, 0.1f, 0.8f, 0.1f);
  CWidget screen = Make("DefaultWindow", "screen", root, 0, 0, 1, 1);
  CWidget row = Make("Brel/FacButton", "row", screen, 0.05f, 0.15f, 0.5f, 0.1f);
  CWidget far = Make("Brel/FacButton", "far", screen, 0.8f, 0.9f, 0.1f, 0.05f);
  const BRELGUI::SRect r = field.GetWindow()->GetAbsRect();
  const float x = r.x + 4.0f, y = r.y + r.h * 0.5f;  // over both the field and the row
  auto& gui = BRELGUI::CGuiSystem::Get();
  // One group: the later sibling lies over the earlier one.
  EXPECT_EQ(gui.GetWindowAt(x, y), row.GetWindow());
  popup.SetRenderGroup(1);
  struct SCase {
    const char* what;
    bool raise;
    int screenGroup;
    const char* want;
  } cases[] = {
      {"the pop-up's group above the screen's", false, -1, "field"},
      {"the screen raised in the tree", true, -1, "field"},
      {"the screen given the same group", false, 1, "row"},
  };
  for (const SCase& c : cases) {
    if (c.raise) screen.Rise();
    screen.SetRenderGroup(c.screenGroup);
    BRELGUI::CWindow* hit = gui.GetWindowAt(x, y);
    EXPECT_EQ(hit ? hit->GetName() : std::string(), c.want) << c.what;
  }
  // Outside the pop-up the screen below still takes the pointer.
  screen.SetRenderGroup(-1);
  EXPECT_EQ(GuiQuery::HitAtCentre("far"), "far");
  // A click where the field covers the row focuses the field: the typing
  // lands there.
  BRELGUIX::InjectMousePosition(x, y);
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMouseButtonUp(0);
  BRELGUIX::InjectChar(u'G');
  EXPECT_EQ(field.GetTextW(), u"G");
}

TEST_F(GuiTest, MouseEnterLeaveAndBubbling) {
  struct S {
    std::vector<std::string> seen;
    bool Enter(const BRELGUI::CEventArgs& a) {
      seen.push_back("enter " + BRELGUIX::GetWidget(a).GetName());
      return true;
    }
    bool Leave(const BRELGUI::CEventArgs& a) {
      seen.push_back("leave " + BRELGUIX::GetWidget(a).GetName());
      return true;
    }
    bool ParentClick(const BRELGUI::CEventArgs& a) {
      seen.push_back("parent click from " + BRELGUIX::GetWidget(a).GetName());
      return true;
    }
  } s;
  CMemberEventFunctor<S> enter(&s, &S::Enter), leave(&s, &S::Leave), pclick(&s, &S::ParentClick);
  CWidget panel = Make("Brel/FacStaticImage", "panel", root, 0, 0, 0.5f, 0.5f);
  CWidget b = Make("Brel/FacButton", "b", panel, 0, 0, 0.5f, 0.5f);
  b.SubscribeEvent("MouseEnter", enter);
  b.SubscribeEvent("MouseLeave", leave);
  panel.SubscribeEvent("MouseClick", pclick);
  BRELGUIX::InjectMousePosition(10, 10);
  BRELGUIX::InjectMousePosition(12, 12);
  BRELGUIX::InjectMousePosition(350, 250);
  ASSERT_EQ(s.seen.size(), 2u);
  EXPECT_EQ(s.seen[0], "enter b");
  EXPECT_EQ(s.seen[1], "leave b");
  // The button has no MouseClick subscriber: the click bubbles to the panel.
  GuiQuery::Click("b");
  ASSERT_EQ(s.seen.size(), 4u);
  EXPECT_EQ(s.seen[3], "parent click from panel");
}

TEST_F(GuiTest, KeysGoToTheFocusedEditBox) {
  CWidget e = Make("Brel/FacEditbox", "name", root, 0.1f, 0.1f, 0.3f, 0.05f);
  CWidget other = Make("Brel/FacEditbox", "other", root, 0.1f, 0.3f, 0.3f, 0.05f);
  // No focus: keys go nowhere.
  EXPECT_FALSE(BRELGUIX::InjectChar(u'x'));
  EXPECT_TRUE(GuiQuery::Type("name", u"abc"));
  EXPECT_EQ(e.GetText(), "abc");
  EXPECT_EQ(other.GetText(), "");
  EXPECT_TRUE(e.IsActive());
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyBackspace);
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyHome);
  BRELGUIX::InjectChar(u'X');
  EXPECT_EQ(e.GetText(), "Xab");
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyDelete);
  EXPECT_EQ(e.GetText(), "Xb");
  // Max length and read-only.
  BRELGUIX::CEditboxWidget eb("name");
  eb.SetMaxTextLen(3);
  BRELGUIX::InjectChar(u'1');
  BRELGUIX::InjectChar(u'2');
  EXPECT_EQ(e.GetText(), "X1b");
  eb.SetReadOnly(true);
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyBackspace);
  EXPECT_EQ(e.GetText(), "X1b");
  // Masked text shows mask characters only.
  eb.SetTextMasked(true);
  auto* w = static_cast<BRELGUI::CEditboxWindow*>(GuiQuery::FindWidget("name"));
  EXPECT_EQ(w->GetDisplayText(), u"***");
  // Enter fires TextAccepted.
  struct A {
    int n = 0;
    bool On(const BRELGUI::CEventArgs&) { return ++n > 0; }
  } acc;
  CMemberEventFunctor<A> f(&acc, &A::On);
  e.SubscribeEvent("TextAccepted", f);
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyEnter);
  EXPECT_EQ(acc.n, 1);
  // Clicking elsewhere takes the focus away.
  BRELGUIX::InjectMousePosition(790, 590);
  BRELGUIX::InjectMouseButtonDown(0);
  EXPECT_FALSE(e.IsActive());
}

namespace {

// How many characters of an edit box's shown text fit in its text area
// from the first on, by the font's advances.
size_t FittingCharCount(const BRELGUI::CEditboxWindow& box) {
  const BRELGUI::CFont* f = box.GetFont();
  const std::u16string shown = box.GetDisplayText();
  if (!f) return shown.size();
  const float width = box.GetTextArea().w;
  float w = 0.0f;
  for (size_t i = 0; i < shown.size(); ++i) {
    w += f->GetCharAdvance(shown[i]);
    if (w > width) return i;
  }
  return shown.size();
}

}  // namespace

// A one-line box whose text outgrows it slides the text so that the caret
// stays in the field: typing at the end, moving the caret back and forth,
// deleting (the text slides back, leaving no empty room at the right) and
// clicking (the character under the pointer, slid text counted).
TEST_F(GuiTest, AOneLineBoxKeepsItsCaretInTheField) {
  CWidget e = Make("Brel/FacEditbox", "e", root, 0, 0, 0, 0);
  e.SetAbsPosition(100.0f, 100.0f);
  e.SetAbsSize(80.0f, 20.0f);
  e.SetFont("DejaVuSans_12");
  BRELGUIX::CEditboxWidget eb("e");
  auto* w = static_cast<BRELGUI::CEditboxWindow*>(GuiQuery::FindWidget("e"));
  const BRELGUI::CFont* font = w->GetFont();
  ASSERT_TRUE(font && font->IsValid());
  const float room = 80.0f - 2.0f * BRELGUI::CEditboxWindow::kTextInset - 1.0f;
  // The caret's place in the field, from its left text edge.
  auto caretX = [&] { return font->GetTextExtent(w->GetDisplayText().substr(0, w->GetCaretIndex())) - w->GetTextOffset(); };
  auto inField = [&](const char* step) {
    EXPECT_GE(caretX(), 0.0f) << step;
    EXPECT_LE(caretX(), room + 0.01f) << step;
    const float full = font->GetTextExtent(w->GetDisplayText());
    EXPECT_LE(w->GetTextOffset(), std::max(0.0f, full - room) + 0.01f) << step << ": empty room at the right";
  };
  const std::u16string text = u"the quick brown fox jumps over the lazy dog";
  ASSERT_GT(font->GetTextExtent(text), 2.0f * room);
  ASSERT_TRUE(GuiQuery::Type("e", u"short"));
  EXPECT_FLOAT_EQ(eb.GetTextOffset(), 0.0f);  // what fits does not move
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyHome);
  for (int i = 0; i < 5; ++i) BRELGUIX::InjectKeyDown(BRELGUI::kKeyDelete);
  for (char16_t c : text) {
    BRELGUIX::InjectChar(c);
    inField("typing");
  }
  EXPECT_GT(eb.GetTextOffset(), 0.0f);
  EXPECT_NEAR(caretX(), room, 0.01f);  // typing at the end: the caret at the right edge
  const struct {
    int key;
    int times;
    const char* step;
  } keys[] = {{BRELGUI::kKeyLeft, 12, "left"}, {BRELGUI::kKeyHome, 1, "home"}, {BRELGUI::kKeyRight, 30, "right"},
              {BRELGUI::kKeyEnd, 1, "end"},    {BRELGUI::kKeyBackspace, 20, "backspace"}};
  for (const auto& k : keys) {
    for (int i = 0; i < k.times; ++i) BRELGUIX::InjectKeyDown(k.key);
    inField(k.step);
  }
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyHome);
  EXPECT_FLOAT_EQ(eb.GetTextOffset(), 0.0f);
  // Set by the program, the caret is followed too; and a click picks the
  // character drawn under the pointer.
  eb.SetTextW(text);
  eb.SetCaretIndex(text.size());
  inField("set");
  const float offset = eb.GetTextOffset();
  ASSERT_GT(offset, 0.0f);
  const float at = 100.0f + BRELGUI::CEditboxWindow::kTextInset + 10.0f;
  BRELGUIX::InjectMousePosition(at, 110.0f);
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMouseButtonUp(0);
  EXPECT_EQ(w->GetCaretIndex(), font->GetCharAtPixel(text, offset + 10.0f));
  EXPECT_FLOAT_EQ(eb.GetTextOffset(), offset);  // a caret inside the field moves nothing
  // Turned off, the text stays where it is.
  w->SetCaretKeptVisible(false);
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyHome);
  EXPECT_FLOAT_EQ(eb.GetTextOffset(), offset);
}

TEST_F(GuiTest, TextFittingAndMultiLineBreaking) {
  CWidget e = Make("Brel/FacEditbox", "e", root, 0, 0, 0, 0);
  e.SetAbsSize(60.0f, 20.0f);
  e.SetFont("DejaVuSans_12");
  e.SetText("a fairly long line of text");
  auto* ew = static_cast<BRELGUI::CEditboxWindow*>(GuiQuery::FindWidget("e"));
  const size_t fit = FittingCharCount(*ew);
  EXPECT_GT(fit, 0u);
  EXPECT_LT(fit, 26u);
  BRELGUI::CFont* font = ew->GetFont();
  EXPECT_LE(font->GetTextExtent(ew->GetText().substr(0, fit)), 60.0f);
  EXPECT_GT(font->GetTextExtent(ew->GetText().substr(0, fit + 1)), 60.0f);

  BRELGUIX::CMultiLineEditboxWidget m(Make("Brel/FacMultiLineEditbox", "m", root, 0, 0, 0, 0).GetWindow());
  // Lines keep the text inset free at both sides.
  m.SetAbsSize(font->GetTextExtent(u"word word") + 1.0f + 2.0f * BRELGUI::CEditboxWindow::kTextInset, 100.0f);
  m.SetFont("DejaVuSans_12");
  m.SetText("word word word word word");
  EXPECT_EQ(m.GetLineCount(), 3u);
  const auto lines = static_cast<BRELGUI::CMultiLineEditboxWindow*>(GuiQuery::FindWidget("m"))->GetFormattedLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], u"word word");
  EXPECT_EQ(lines[2], u"word");
  // The widest line is the text extent.
  m.SetText("ab\nabcdef");
  EXPECT_FLOAT_EQ(m.GetTextExtent(), font->GetTextExtent(u"abcdef"));
}

// A multi-line box's bar appears once its lines overflow and scrolls them:
// a text or caret change brings the caret's line into view unless that is
// turned off; the wheel scrolls either way.
TEST_F(GuiTest, MultiLineBoxScrollsToItsCaret) {
  BRELGUIX::CMultiLineEditboxWidget m(Make("Brel/FacMultiLineEditbox", "m", root, 0, 0, 0, 0).GetWindow());
  m.SetFont("DejaVuSans_12");
  auto* w = static_cast<BRELGUI::CMultiLineEditboxWindow*>(GuiQuery::FindWidget("m"));
  BRELGUI::CFont* font = w->GetFont();
  ASSERT_TRUE(font && font->GetLineSpacing() > 0.0f);
  m.SetAbsPosition(100.0f, 100.0f);
  m.SetAbsSize(200.0f, font->GetLineSpacing() * 3.5f);
  ASSERT_EQ(w->GetVisibleLineCount(), 3u);
  auto lines = [](int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += (i > 1 ? "\n" : "") + std::to_string(i);
    return t;
  };
  CWidget bar("m__auto_vscrollbar__");
  auto* sb = static_cast<BRELGUI::CScrollbarWindow*>(bar.GetWindow());
  m.SetText(lines(3).c_str());
  EXPECT_FALSE(bar.IsVisible());
  m.SetText(lines(10).c_str());
  m.SetCaretIndex(m.GetText().size());
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_FLOAT_EQ(sb->GetDocumentSize(), 10.0f);
  EXPECT_FLOAT_EQ(sb->GetPageSize(), 3.0f);
  EXPECT_EQ(m.GetFirstVisibleLine(), 7u);
  // The text area leaves the bar's width free.
  EXPECT_FLOAT_EQ(w->GetTextArea().w, 200.0f - sb->GetAbsRect().w);
  m.SetCaretIndex(0);
  EXPECT_EQ(m.GetFirstVisibleLine(), 0u);

  m.SetCaretIndex(m.GetText().size());
  m.SetCaretKeptVisible(false);
  m.SetText(lines(12).c_str());
  m.SetCaretIndex(m.GetText().size());
  EXPECT_EQ(m.GetFirstVisibleLine(), 7u);
  EXPECT_FLOAT_EQ(sb->GetDocumentSize(), 12.0f);
  BRELGUIX::InjectMousePosition(150.0f, 110.0f);
  BRELGUIX::InjectMouseWheelChange(1.0f);
  EXPECT_EQ(m.GetFirstVisibleLine(), 6u);
  m.SetCaretKeptVisible(true);
  EXPECT_EQ(m.GetFirstVisibleLine(), 6u);
  m.SetText(lines(13).c_str());
  m.SetCaretIndex(m.GetText().size());
  EXPECT_EQ(m.GetFirstVisibleLine(), 10u);
  // Fitting again, the bar goes and the first line shows.
  m.SetText(lines(2).c_str());
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(m.GetFirstVisibleLine(), 0u);
}

// Lines are drawn from the text inset at the box's left: broken so that
// each stops that inset short of the bar, none runs under it.
TEST_F(GuiTest, AMultiLineBoxsLinesStopShortOfItsBar) {
  BRELGUIX::CMultiLineEditboxWidget m(Make("Brel/FacMultiLineEditbox", "m", root, 0, 0, 0, 0).GetWindow());
  m.SetFont("DejaVuSans_12");
  auto* w = static_cast<BRELGUI::CMultiLineEditboxWindow*>(GuiQuery::FindWidget("m"));
  const BRELGUI::CFont* font = w->GetFont();
  ASSERT_TRUE(font && font->GetLineSpacing() > 0.0f);
  m.SetAbsPosition(100.0f, 100.0f);
  m.SetAbsSize(160.0f, font->GetLineSpacing() * 3.5f);
  // One long word of narrow letters: cut where it overflows, each line
  // fills its width to within a letter.
  m.SetText(std::string(400, 'i').c_str());
  const auto* bar = GuiQuery::FindWidget("m__auto_vscrollbar__");
  ASSERT_TRUE(bar && bar->IsVisibleSelf());
  const float inset = BRELGUI::CEditboxWindow::kTextInset;
  const float barLeft = bar->GetAbsRect().x - 100.0f;
  float widest = 0.0f;
  for (const std::u16string& line : w->GetFormattedLines()) {
    const float right = inset + font->GetTextExtent(line);
    EXPECT_LE(right, barLeft - inset + 0.01f) << "a line of " << line.size() << " characters";
    widest = std::max(widest, right);
  }
  EXPECT_GT(widest, barLeft - 2.5f * inset) << "no line came near the bar";
}

// A marked text (one kept after a refusal) is replaced by the next typed
// character and cleared by Backspace; a caret key only drops the mark.
TEST_F(GuiTest, AMarkedTextGivesWayToWhatIsTypedNext) {
  CWidget e = Make("Brel/FacEditbox", "e", root, 0.1f, 0.1f, 0.5f, 0.05f);
  BRELGUIX::CEditboxWidget box("e");
  const struct {
    int key;  // 0: a character
    std::u16string after;
  } steps[] = {{0, u"x"}, {BRELGUI::kKeyBackspace, u""}, {BRELGUI::kKeyDelete, u""}, {BRELGUI::kKeyEnd, u"refusedx"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(GuiQuery::Type("e", u""));
    box.SetTextW(u"refused");
    box.SetCaretIndex(7);
    box.SelectAll();
    ASSERT_TRUE(box.IsAllSelected());
    if (step.key != 0) BRELGUIX::InjectKeyDown(step.key);
    if (step.key == 0 || step.key == BRELGUI::kKeyEnd) BRELGUIX::InjectChar(u'x');
    EXPECT_EQ(box.GetTextW(), step.after) << step.key;
    EXPECT_FALSE(box.IsAllSelected());
  }
  // A new text from the program drops the mark; an empty box takes none.
  box.SetTextW(u"kept");
  box.SelectAll();
  box.SetTextW(u"other");
  EXPECT_FALSE(box.IsAllSelected());
  box.SetTextW(u"");
  box.SelectAll();
  EXPECT_FALSE(box.IsAllSelected());
}

TEST_F(GuiTest, CheckListComboAndScrollbar) {
  struct S {
    int changes = 0;
    bool On(const BRELGUI::CEventArgs&) { return ++changes > 0; }
  } s;
  CMemberEventFunctor<S> f(&s, &S::On);

  BRELGUIX::CCheckboxWidget cb(Make("Brel/FacCheckbox", "cb", root, 0, 0, 0.1f, 0.1f).GetWindow());
  cb.SubscribeEvent("CheckStateChanged", f);
  GuiQuery::Click("cb");
  EXPECT_TRUE(cb.IsSelected());
  EXPECT_EQ(GuiQuery::GetProperty("cb", "Selected"), "True");
  GuiQuery::Click("cb");
  EXPECT_FALSE(cb.IsSelected());
  EXPECT_EQ(s.changes, 2);
  // A screen that sets its cells' selection on the release (a grid whose
  // pressed cell becomes the selected one) has the last word: the box has
  // turned over before the release reaches the handler.
  struct Sel {
    BRELGUIX::CCheckboxWidget* box;
    bool want = true;
    bool seenBefore = false;
    bool On(const BRELGUI::CEventArgs&) {
      seenBefore = box->IsSelected();
      box->SetSelected(want);
      return true;
    }
  };
  BRELGUIX::CCheckboxWidget cell(Make("Brel/FacCheckbox", "cell", root, 0.2f, 0, 0.1f, 0.1f).GetWindow());
  Sel sel{&cell};
  CMemberEventFunctor<Sel> fs(&sel, &Sel::On);
  cell.SubscribeEvent("MouseButtonUp", fs);
  for (bool want : {true, true, false, true}) {
    sel.want = want;
    const bool was = cell.IsSelected();
    GuiQuery::Click("cell");
    EXPECT_EQ(sel.seenBefore, !was);
    EXPECT_EQ(cell.IsSelected(), want);
  }

  BRELGUIX::CListboxWidget lb(Make("Brel/FacListbox", "lb", root, 0.5f, 0, 0.5f, 0.5f).GetWindow());
  lb.SetFont("DejaVuSans_12");
  for (const char16_t* t : {u"zero", u"one", u"two"}) lb.AddItem(t);
  auto* lw = static_cast<BRELGUI::CListboxWindow*>(GuiQuery::FindWidget("lb"));
  // A selection changed by a click carries the click's button (handlers that
  // act on the left button only take it); one the program makes carries none.
  struct Pick {
    std::vector<int> buttons;
    bool On(const BRELGUI::CEventArgs& e) {
      buttons.push_back(static_cast<const BRELGUIX::CWidgetEventArgs&>(e).GetMouseButton());
      return true;
    }
  } pick;
  CMemberEventFunctor<Pick> fp(&pick, &Pick::On);
  lb.SubscribeEvent("SelectionChanged", fp);
  const float rowH = lw->GetItemHeight();
  BRELGUIX::InjectMousePosition(450.0f, rowH * 1.5f);
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMouseButtonUp(0);
  EXPECT_EQ(lb.GetSelectedIndex(), 1);
  BRELGUIX::InjectMousePosition(450.0f, rowH * 10.0f);  // below the last row
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMouseButtonUp(0);
  EXPECT_EQ(lb.GetSelectedIndex(), 1);
  lb.SetSelectedIndex(2);
  EXPECT_EQ(pick.buttons, (std::vector<int>{0, -1}));

  BRELGUIX::CComboboxWidget combo(Make("Brel/FacCombobox", "combo", root, 0, 0.5f, 0.3f, 0.05f).GetWindow());
  combo.SubscribeEvent("ListSelectionAccepted", f);
  combo.AddItem("first");
  combo.AddItem("second");
  EXPECT_FALSE(GuiQuery::IsVisible("combo__auto_droplist__"));
  GuiQuery::Click("combo");
  EXPECT_TRUE(GuiQuery::IsVisible("combo__auto_droplist__"));
  // The drop list opens right under the read-only box's one-line field,
  // as tall as its two rows, and is hittable.
  auto* list = static_cast<BRELGUI::CListboxWindow*>(GuiQuery::FindWidget("combo__auto_droplist__"));
  const BRELGUI::SRect box = GuiQuery::FindWidget("combo")->GetAbsRect(), drop = list->GetAbsRect();
  const float line = GuiQuery::FindWidget("combo")->GetFont() ? GuiQuery::FindWidget("combo")->GetFont()->GetLineSpacing() : 16.0f;
  EXPECT_NEAR(drop.y, box.y + std::min(box.h, line + 4.0f), 0.01f);
  EXPECT_NEAR(drop.h, 2.0f * list->GetItemHeight() + 2.0f, 0.01f);
  const BRELGUI::SRect r = list->GetTextArea();
  BRELGUIX::InjectMousePosition(r.x + 5.0f, r.y + list->GetItemHeight() * 1.5f);
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMouseButtonUp(0);
  EXPECT_EQ(combo.GetSelectedIndex(), 1);
  EXPECT_EQ(combo.GetText(), "second");
  EXPECT_FALSE(GuiQuery::IsVisible("combo__auto_droplist__"));
  EXPECT_EQ(s.changes, 3);
  // Read-only (the default), the box takes no typing; opened for typing it
  // takes characters up to its limit and Backspace, and keeps a picked
  // item's text as the start of what is typed.
  GuiQuery::Click("combo");
  EXPECT_TRUE(GuiQuery::IsVisible("combo__auto_droplist__"));
  EXPECT_FALSE(BRELGUIX::InjectChar(u'x'));
  GuiQuery::Click("combo");
  EXPECT_FALSE(GuiQuery::IsVisible("combo__auto_droplist__"));
  EXPECT_EQ(combo.GetText(), "second");
  combo.SetReadOnly(false);
  BRELGUIX::CEditboxWidget("combo").SetMaxTextLen(8);
  GuiQuery::Click("combo");
  GuiQuery::Click("combo");
  for (char16_t c : std::u16string(u"ary hand")) BRELGUIX::InjectChar(c);
  EXPECT_EQ(combo.GetText(), "secondar");
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyBackspace);
  BRELGUIX::InjectKeyDown(BRELGUI::kKeyBackspace);
  BRELGUIX::InjectChar(u'\t');  // no control characters
  EXPECT_EQ(combo.GetText(), "second");
  // An empty list does not drop: a click only gives the box the focus.
  combo.RemoveAllItems();
  GuiQuery::Click("combo");
  EXPECT_FALSE(GuiQuery::IsVisible("combo__auto_droplist__"));
  EXPECT_TRUE(BRELGUIX::InjectChar(u'K'));
  EXPECT_EQ(combo.GetText(), "K");

  BRELGUIX::CScrollbarWidget bar(Make("Brel/FacVScrollbarSmallBlue", "bar", root, 0.9f, 0.5f, 0.05f, 0.5f).GetWindow());
  bar.SetDocumentSize(10.0f);
  bar.SetPageSize(4.0f);
  bar.SetStepSize(1.0f);
  bar.SetScrollPosition(100.0f);
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 6.0f);
  float x, y;
  GuiQuery::GetCentre("bar", x, y);
  BRELGUIX::InjectMousePosition(x, y);
  BRELGUIX::InjectMouseWheelChange(2.0f);
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 4.0f);
  bar.SetScrollPosition(-3.0f);
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 0.0f);
}

// The thumb follows the pointer from its press to its release, also off
// the bar, and tells its listeners when the track starts and ends.
TEST_F(GuiTest, ScrollThumbDragsBetweenPressAndRelease) {
  struct S {
    std::vector<std::string> events;
    BRELGUIX::CScrollbarWidget* bar = nullptr;
    bool Start(const BRELGUI::CEventArgs&) { return events.emplace_back("start"), true; }
    bool End(const BRELGUI::CEventArgs&) { return events.emplace_back("end"), true; }
    bool Moved(const BRELGUI::CEventArgs&) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "pos %g", static_cast<double>(bar->GetScrollPosition()));
      return events.emplace_back(buf), true;
    }
  } s;
  CMemberEventFunctor<S> start(&s, &S::Start), end(&s, &S::End), moved(&s, &S::Moved);
  // 720..760 x 60..360: a 300-pixel track, a fifth of it the thumb.
  BRELGUIX::CScrollbarWidget bar(Make("Brel/FacVScrollbarBigBlue", "bar", root, 0.9f, 0.1f, 0.05f, 0.5f).GetWindow());
  s.bar = &bar;
  bar.SetDocumentSize(10.0f);
  bar.SetPageSize(2.0f);
  bar.SubscribeEvent("ScrollPosChanged", moved);
  CWidget thumb("bar__auto_thumb__");
  ASSERT_TRUE(thumb.GetWindow() && thumb.GetWindow()->GetParent() == bar.GetWindow());
  thumb.SubscribeEvent("ThumbTrackStarted", start);
  thumb.SubscribeEvent("ThumbTrackEnded", end);
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().GetWindowAt(740.0f, 90.0f), thumb.GetWindow());

  BRELGUIX::InjectMousePosition(740.0f, 90.0f);  // 30 pixels into the thumb
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMousePosition(100.0f, 210.0f);  // half the free track, off the bar
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 4.0f);
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().GetWindowAt(740.0f, 210.0f), thumb.GetWindow());
  BRELGUIX::InjectMousePosition(740.0f, 900.0f);  // past the end
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 8.0f);
  BRELGUIX::InjectMousePosition(740.0f, 150.0f);
  BRELGUIX::InjectMouseButtonUp(0);
  BRELGUIX::InjectMousePosition(740.0f, 330.0f);  // released: no longer follows
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 2.0f);
  EXPECT_EQ(s.events, (std::vector<std::string>{"start", "pos 4", "pos 8", "pos 2", "end"}));

  // A click on the thumb leaves the position; before or after it pages.
  auto clickAt = [](float x, float y) {
    BRELGUIX::InjectMousePosition(x, y);
    BRELGUIX::InjectMouseButtonDown(0);
    BRELGUIX::InjectMouseButtonUp(0);
  };
  EXPECT_TRUE(GuiQuery::Click("bar__auto_thumb__"));
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 2.0f);
  clickAt(740.0f, 350.0f);
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 4.0f);
  clickAt(740.0f, 62.0f);
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 2.0f);

  // A fixed thumb length: a twentieth of the track, so 285 free pixels.
  bar.GetWindow()->SetProperty("ThumbHeightRatio", "0.05");
  bar.SetScrollPosition(0.0f);
  BRELGUIX::InjectMousePosition(740.0f, 61.0f);
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMousePosition(740.0f, 61.0f + 285.0f / 2.0f);
  BRELGUIX::InjectMouseButtonUp(0);
  EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 4.0f);
}

// A screen's widgets keep their order, so a combo box's drop list lies
// under the later siblings it overlaps (a text box below the receiver box):
// while open it is still the window hit and the last drawn.
TEST_F(GuiTest, AnOpenDropListIsAboveTheSiblingsItOverlaps) {
  CWidget panel = Make("DefaultWindow", "panel", root, 0, 0, 1, 1);
  BRELGUIX::CComboboxWidget combo(Make("Brel/FacCombobox", "receiver", panel, 0.1f, 0.1f, 0.3f, 0.05f).GetWindow());
  CWidget text = Make("Brel/FacMultiLineEditbox", "text", panel, 0.1f, 0.14f, 0.6f, 0.3f);
  for (BRELGUI::CWindow* w : {combo.GetWindow(), text.GetWindow()}) w->SetZOrderingEnabled(false);
  combo.AddItem("Keeper");
  GuiQuery::Click("receiver");
  auto* list = static_cast<BRELGUI::CListboxWindow*>(GuiQuery::FindWidget("receiver__auto_droplist__"));
  ASSERT_TRUE(list && list->IsVisible());
  const BRELGUI::SRect r = list->GetTextArea();
  ASSERT_TRUE(text.GetWindow()->GetAbsRect().Contains(r.x + 5.0f, r.y + 2.0f));
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().GetWindowAt(r.x + 5.0f, r.y + 2.0f), list);
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().CollectDrawList().back(), list);
  BRELGUIX::InjectMousePosition(r.x + 5.0f, r.y + 2.0f);
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMouseButtonUp(0);
  EXPECT_EQ(combo.GetText(), "Keeper");
  EXPECT_FALSE(list->IsVisible());
  // Closed, the text box under that point is hit again.
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().GetWindowAt(r.x + 5.0f, r.y + 2.0f), text.GetWindow());
}

TEST_F(GuiTest, AHandlerMayDestroyTheWidgetItFiredOn) {
  struct S {
    int calls = 0;
    bool Kill(const BRELGUI::CEventArgs& a) {
      ++calls;
      BRELGUIX::GetWidget(a).GetParent().Destroy();
      return true;
    }
  } s;
  CMemberEventFunctor<S> kill(&s, &S::Kill);
  CWidget panel = Make("DefaultWindow", "panel", root, 0, 0, 1, 1);
  CWidget b = Make("Brel/FacButton", "b", panel, 0.4f, 0.4f, 0.2f, 0.2f);
  b.SubscribeEvent("MouseButtonDown", kill);
  b.SubscribeEvent("MouseClick", kill);
  b.SubscribeEvent("Clicked", kill);
  GuiQuery::Click("b");
  EXPECT_EQ(s.calls, 1);
  EXPECT_FALSE(GuiQuery::Exists("panel"));
  EXPECT_FALSE(GuiQuery::Exists("b"));
}

TEST_F(GuiTest, AnUnsetMemberFunctorAnswersFalse) {
  CMemberEventFunctor<SHandlers> empty;
  BRELGUIX::CWidgetEventArgs args;
  EXPECT_FALSE(empty(args));
  BRELGUI::CEventFunctor base;
  EXPECT_FALSE(base(args));
}

TEST_F(GuiTest, EngineEventsDriveTheWidgets) {
  SHandlers h;
  CMemberEventFunctor<SHandlers> clicked(&h, &SHandlers::OnClicked);
  CWidget b = Make("Brel/FacButton", "ok", root, 0.5f, 0.5f, 0.25f, 0.25f);
  b.SubscribeEvent("Clicked", clicked);
  BRELGUIX::SetCurrentPixelFactor(0.5f);  // window pixels are twice the GUI's
  BREL_UEvent down;
  down.kind = BREL_EVT_MOUSE_BTN_DOWN;
  down.code = 0;
  down.x = 1000;  // GUI 500
  down.y = 800;   // GUI 400
  BREL_UEvent up = down;
  up.kind = BREL_EVT_MOUSE_BTN_UP;
  BREL_UEvent click = down;
  click.kind = BREL_EVT_MOUSE_CLICK;
  EXPECT_TRUE(BRELGUIX::InjectEvent(down));
  EXPECT_TRUE(BRELGUIX::InjectEvent(up));
  EXPECT_TRUE(BRELGUIX::InjectEvent(click));
  EXPECT_EQ(h.clicks, 1);
  click.x = click.y = 10;
  EXPECT_FALSE(BRELGUIX::InjectEvent(click));
  // A button whose release hides it (a dialog's OK) still took the click
  // the release makes: what lies behind it does not get that click too.
  struct SHides {
    bool OnClicked(const BRELGUI::CEventArgs& a) {
      BRELGUIX::GetWidget(a).SetVisible(false);
      return true;
    }
  } hides;
  CMemberEventFunctor<SHides> hide(&hides, &SHides::OnClicked);
  CWidget ok = Make("Brel/FacButton", "hides", root, 0.0f, 0.0f, 0.25f, 0.25f);
  ok.SubscribeEvent("Clicked", hide);
  for (BREL_UEvent* ev : {&down, &up, &click}) ev->x = ev->y = 100;  // GUI 50
  EXPECT_TRUE(BRELGUIX::InjectEvent(down));
  EXPECT_TRUE(BRELGUIX::InjectEvent(up));
  EXPECT_FALSE(ok.IsVisible());
  EXPECT_TRUE(BRELGUIX::InjectEvent(click));
  // That press counts once: the next click there, pressed on nothing, is
  // the scene's.
  EXPECT_FALSE(BRELGUIX::InjectEvent(click));
  ok.Destroy();
  // Over a plain picture (a screen's full-size backdrop) a click lands on
  // nothing that takes it (what lies behind gets it); over a control or a
  // window listening to the buttons, itself or by a parent, it does.
  const struct {
    const char* type;
    const char* listens;  // an event the window subscribes to ("" none)
    bool inButton;
    bool takes;
  } kCases[] = {{"Brel/FacStaticImage", "", false, false},         {"Brel/FacStaticImage", "MouseEnter", false, false},
                {"Brel/FacStaticImage", "MouseButtonUp", false, true}, {"Brel/FacStaticImage", "Clicked", false, true},
                {"DefaultWindow", "MouseClick", false, true},       {"Brel/FacStaticImage", "", true, true},
                {"Brel/FacCheckbox", "", false, true}};
  int n = 0;
  for (const auto& c : kCases) {
    const std::string name = "case" + std::to_string(n++);
    const std::string button = name + "_button";
    CWidget parent = c.inButton ? Make("Brel/FacButton", button.c_str(), root, 0, 0.5f, 0.4f, 0.4f) : root;
    CWidget w = Make(c.type, name.c_str(), parent, 0.0f, c.inButton ? 0.0f : 0.5f, c.inButton ? 1.0f : 0.4f,
                     c.inButton ? 1.0f : 0.4f);
    if (*c.listens) w.SubscribeEvent(c.listens, clicked);
    click.x = 100;   // GUI 50, inside the case's window
    click.y = 1000;  // GUI 500
    EXPECT_EQ(BRELGUIX::InjectEvent(click), c.takes) << c.type << " " << c.listens << (c.inButton ? " in a button" : "");
    (c.inButton ? parent : w).Destroy();
  }
  // Characters reach the focused edit box.
  Make("Brel/FacEditbox", "e", root, 0, 0, 0.25f, 0.25f);
  GuiQuery::Click("e");
  BREL_UEvent ch;
  ch.kind = BREL_EVT_CHAR;
  ch.ch = u'z';
  EXPECT_TRUE(BRELGUIX::InjectEvent(ch));
  EXPECT_EQ(GuiQuery::GetText("e"), "z");
}
