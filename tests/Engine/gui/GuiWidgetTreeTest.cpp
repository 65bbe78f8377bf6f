/*
 * Exercises the widget tree from three sides: CWidget handles that create or look up a window by
 * name, GuiQuery calls that reach the same window by name alone, and the draw list CGuiSystem
 * builds from the tree. Make places a widget under a parent with position and size as fractions of
 * that parent. Among siblings a higher child index lies on top, so the tests on rising read the
 * stacking from root's child order. Layers belong to render groups and outrank that order in the
 * draw list.
 */
#include "GuiTestFixture.h"

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWidgets.h"

using BRELGUIX::CWidget;

TEST_F(GuiTest, NamesAreUniqueAndUnknownTypesRefused) {
  CWidget a("Brel/FacButton", "btn");
  EXPECT_TRUE(a.IsValid());
  // A refused creation does not throw or hand back the existing widget: it logs a message and
  // leaves the handle empty.
  CWidget again("Brel/FacButton", "btn");
  EXPECT_FALSE(again.IsValid());
  EXPECT_TRUE(Logged("already exists"));
  CWidget bad("Brel/NoSuchType", "x");
  EXPECT_FALSE(bad.IsValid());
  EXPECT_TRUE(Logged("unknown widget type \"Brel/NoSuchType\""));
  // Once destroyed, the name is free again and old handles go empty.
  a.Destroy();
  // With a name alone the constructor looks a widget up and creates none, so this proves the name
  // is gone before it is used again.
  CWidget stale("btn");
  EXPECT_FALSE(stale.IsValid());
  CWidget fresh("Brel/FacButton", "btn");
  EXPECT_TRUE(fresh.IsValid());
}

TEST_F(GuiTest, DestroyTakesTheSubtreeAndHandlesGoEmpty) {
  CWidget panel = Make("DefaultWindow", "panel", root, 0, 0, 1, 1);
  CWidget child = Make("Brel/FacEditbox", "panel_edit", panel, 0, 0, 0.5f, 0.1f);
  CWidget multi = Make("Brel/FacMultiLineEditbox", "panel_multi", panel, 0, 0.5f, 0.5f, 0.5f);
  // The box made this scrollbar itself, named after its owner plus a suffix; it has to go with the
  // owner, or its name would stay taken.
  EXPECT_TRUE(GuiQuery::Exists("panel_multi__auto_vscrollbar__"));
  panel.Destroy();
  EXPECT_FALSE(child.IsValid());
  EXPECT_FALSE(multi.IsValid());
  EXPECT_FALSE(GuiQuery::Exists("panel_multi__auto_vscrollbar__"));
  // Calls on an emptied handle are harmless: setters do nothing and GetText gives an empty string.
  child.SetText("nothing happens");
  EXPECT_EQ(child.GetText(), "");
}

TEST_F(GuiTest, RelativeAndAbsoluteGeometry) {
  BRELGUIX::UpdateDisplayArea(800, 600);
  CWidget panel = Make("DefaultWindow", "panel", root, 0.25f, 0.5f, 0.5f, 0.5f);
  CWidget b = Make("Brel/FacButton", "b", panel, 0.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(b.GetAbsPosition().x, 200.0f + 200.0f);
  EXPECT_FLOAT_EQ(b.GetAbsPosition().y, 300.0f + 150.0f);
  EXPECT_FLOAT_EQ(b.GetAbsSize().x, 200.0f);
  EXPECT_FLOAT_EQ(b.GetAbsSize().y, 150.0f);
  // Absolute positions count from the display's corner, not the parent's: 210, 310 lies 10 pixels
  // inside the panel, which starts at 200, 300.
  b.SetAbsPosition(210.0f, 310.0f);
  EXPECT_FLOAT_EQ(b.GetAbsPosition().x, 210.0f);
  EXPECT_FLOAT_EQ(b.GetAbsPosition().y, 310.0f);
  b.SetAbsSize(30.0f, 20.0f);
  EXPECT_FLOAT_EQ(b.GetAbsSize().x, 30.0f);
  // The display area scales everything relative.
  BRELGUIX::UpdateDisplayArea(1600, 1200);
  EXPECT_FLOAT_EQ(panel.GetAbsSize().x, 800.0f);
}

TEST_F(GuiTest, VisibilityEnabledTextPropertiesUserDataGroups) {
  CWidget panel = Make("DefaultWindow", "panel", root, 0, 0, 1, 1);
  CWidget b = Make("Brel/FacButton", "b", panel, 0, 0, 0.1f, 0.1f);
  panel.SetVisible(false);
  // IsVisible answers for the whole parent chain, as IsEnabled does below; b's own flag was not
  // touched.
  EXPECT_FALSE(b.IsVisible());
  EXPECT_FALSE(GuiQuery::IsVisible("b"));
  panel.SetVisible(true);
  EXPECT_TRUE(GuiQuery::IsVisible("b"));
  panel.SetEnabled(false);
  EXPECT_FALSE(b.IsEnabled());
  panel.SetEnabled(true);

  b.SetTextW(u"Start \u00e9");
  EXPECT_EQ(b.GetText(), "Start \xc3\xa9");
  EXPECT_EQ(GuiQuery::GetText("b"), "Start \xc3\xa9");
  b.SetProperty("Image", "set:common image:ok");
  EXPECT_EQ(GuiQuery::GetProperty("b", "Image"), "set:common image:ok");
  // The "Text" and "Visible" properties reach the same state as the direct setters, so either way
  // of writing shows in either way of reading.
  b.SetProperty("Text", "via property");
  EXPECT_EQ(b.GetText(), "via property");
  b.SetProperty("Visible", "False");
  EXPECT_FALSE(b.IsVisible());
  EXPECT_EQ(b.GetProperty("Visible"), "False");

  b.SetUserData(0x00AB0001u);
  EXPECT_EQ(b.GetUserData() >> 16, 0xABu);

  EXPECT_EQ(b.GetRenderGroup(), 0);
  panel.SetRenderGroup(1);
  EXPECT_EQ(b.GetRenderGroup(), 1);  // inherited
  // A group set explicitly, even 0, ends the inheritance; 0 is not the same as unset.
  b.SetRenderGroup(0);
  EXPECT_EQ(b.GetRenderGroup(), 0);

  // Draw list: render group 1 lies above group 0 whatever the tree order.
  BRELGUIX::SetBrelGLLayerForRenderGrpEx(0, 820);
  BRELGUIX::SetBrelGLLayerForRenderGrpEx(1, 830);
  // b was hidden through its property above, and hidden widgets are left out of the list.
  b.SetVisible(true);
  const auto list = BRELGUI::CGuiSystem::Get().CollectDrawList();
  ASSERT_GE(list.size(), 3u);
  // The last entry is drawn on top. The panel in group 1 (layer 830) therefore comes after its own
  // child b in group 0 (layer 820).
  EXPECT_EQ(list.back()->GetName(), "panel");
}

TEST_F(GuiTest, RiseOnClickAndAlwaysOnTop) {
  CWidget a = Make("DefaultWindow", "a", root, 0, 0, 1, 1);
  CWidget b = Make("DefaultWindow", "b", root, 0, 0, 1, 1);
  CWidget abtn = Make("Brel/FacButton", "a_btn", a, 0.0f, 0.0f, 0.5f, 0.5f);
  CWidget bbtn = Make("Brel/FacButton", "b_btn", b, 0.5f, 0.5f, 0.5f, 0.5f);
  // With their own z-ordering off, the buttons do not rise themselves; the click raises the window
  // that holds them.
  abtn.SetZOrderingEnabled(false);
  bbtn.SetZOrderingEnabled(false);
  ASSERT_EQ(root.GetChild(1).GetName(), "b");
  // Clicking a's button raises its layout root a above b.
  EXPECT_TRUE(GuiQuery::Click("a_btn"));
  EXPECT_EQ(root.GetChild(1).GetName(), "a");
  // An always-on-top sibling stays above a raised one.
  b.SetAlwaysOnTop(true);
  // Setting the flag reorders at once, without a rise.
  EXPECT_EQ(root.GetChild(1).GetName(), "b");
  a.Rise();
  EXPECT_EQ(root.GetChild(1).GetName(), "b");
  // No z-ordering: a rise does not reorder.
  b.SetAlwaysOnTop(false);
  a.SetZOrderingEnabled(false);
  b.Rise();
  a.Rise();
  EXPECT_EQ(root.GetChild(1).GetName(), "b");
}

// A window kept beside a sibling goes back beside it whatever reorders
// their parent's children: the sibling raised by a click, the window added
// again, the side changed; not across always-on-top, nor beside nothing.
TEST_F(GuiTest, AWindowKeptBesideASiblingFollowsItThroughEveryRise) {
  CWidget a = Make("DefaultWindow", "a", root, 0, 0, 1, 1);
  CWidget b = Make("DefaultWindow", "b", root, 0, 0, 1, 1);
  CWidget c = Make("DefaultWindow", "c", root, 0, 0, 1, 1);
  // The handle is dropped at once, but the button stays in the tree and is clicked by name later.
  Make("Brel/FacButton", "a_btn", a, 0.0f, 0.0f, 0.5f, 0.5f).SetZOrderingEnabled(false);
  Make("Brel/FacButton", "b_btn", b, 0.5f, 0.5f, 0.5f, 0.5f).SetZOrderingEnabled(false);
  c.SetZOrderingEnabled(false);
  // Joins the names from bottom to top, so "acb" means b is topmost.
  auto order = [&] {
    std::string s;
    for (size_t i = 0; i < root.GetChildCount(); ++i) s += root.GetChild(i).GetName();
    return s;
  };
  c.KeepBeside("a");
  // By default the kept window goes directly above its sibling: "abc" becomes "acb".
  EXPECT_EQ(order(), "acb");
  EXPECT_TRUE(GuiQuery::Click("b_btn"));
  EXPECT_EQ(order(), "acb");
  EXPECT_TRUE(GuiQuery::Click("a_btn"));
  // a moves to the end and c is put back after it; without the tie the result would be "cba".
  EXPECT_EQ(order(), "bac");
  root.AddChild(c);  // added again: back beside a, not at the end
  root.AddChild(b);
  EXPECT_EQ(order(), "acb");
  // With false as second argument c goes directly below a instead.
  c.KeepBeside("a", false);
  EXPECT_EQ(order(), "cab");
  // An always-on-top sibling is no place for it; nor is a missing one.
  a.SetAlwaysOnTop(true);
  EXPECT_EQ(order(), "cba");
  a.SetAlwaysOnTop(false);
  c.KeepBeside("nobody");
  EXPECT_TRUE(GuiQuery::Click("b_btn"));
  EXPECT_EQ(order(), "cab");
  c.KeepBeside("");
  EXPECT_TRUE(GuiQuery::Click("a_btn"));
  // Were c still tied to a, it would have followed the click, giving "bca" or "bac".
  EXPECT_EQ(order(), "cba");
}

TEST_F(GuiTest, ChildrenCannotFormCycles) {
  CWidget a = Make("DefaultWindow", "a", root, 0, 0, 1, 1);
  CWidget b = Make("DefaultWindow", "b", a, 0, 0, 1, 1);
  // b is already inside a, so this would make a its own ancestor; the refusal leaves a under its
  // old parent.
  b.AddChild(a);  // refused
  EXPECT_EQ(a.GetParent().GetName(), "test_root");
  a.AddChild(a);
  // The one child is b, so adding a to itself changed nothing.
  EXPECT_EQ(a.GetChildCount(), 1u);
}

TEST_F(GuiTest, DrawListOrdersByLayerThenTreeOrderAndFollowsEachChange) {
  BRELGUIX::SetBrelGLLayerForRenderGrpEx(0, 820);
  BRELGUIX::SetBrelGLLayerForRenderGrpEx(1, 830);
  CWidget p = Make("DefaultWindow", "p", root, 0, 0, 1, 1);
  CWidget p1 = Make("DefaultWindow", "p1", p, 0, 0, 1, 1);
  CWidget q = Make("DefaultWindow", "q", root, 0, 0, 1, 1);
  CWidget q1 = Make("DefaultWindow", "q1", q, 0, 0, 1, 1);
  CWidget q2 = Make("DefaultWindow", "q2", q, 0, 0, 1, 1);
  // p1 has no group of its own and inherits this one, so both move from layer 820 to 830.
  p.SetRenderGroup(1);  // p and p1 above everything of group 0
  // Keeps only names of up to two characters, which drops test_root from the comparison.
  auto names = [] {
    std::vector<std::string> out;
    for (const auto* w : BRELGUI::CGuiSystem::Get().CollectDrawList())
      if (w->GetName().size() <= 2) out.push_back(w->GetName());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"q", "q1", "q2", "p", "p1"}));
  // The list is built afresh each time, in the same kept storage.
  q.SetVisible(false);
  // Hiding q also takes q1 and q2 out, though their own flags are unchanged.
  EXPECT_EQ(names(), (std::vector<std::string>{"p", "p1"}));
  q.SetVisible(true);
  p.SetRenderGroup(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"p", "p1", "q", "q1", "q2"}));
  BRELGUI::CGuiSystem::Get().Render();
  // The five are p, p1, q, q1 and q2, all visible again; a lower bound leaves room for root.
  EXPECT_GE(BRELGUI::CGuiSystem::Get().GetRenderedCount(), 5u);
}
