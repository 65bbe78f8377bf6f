/*
 * Loads stage and panel layouts from XML fixtures and checks the resulting widget tree, scene
 * parts and logged messages. The test fixture resets the global GUI system around each test, makes
 * a root widget named gui_root to hang layouts under, and collects printed lines so that Logged
 * can search them. Stage tests describe a layout through CFixtureStage, call LoadLayout, then look
 * widgets up by name through GuiQuery. Since widgets are found by name alone, a test that loads
 * the same layout twice has to destroy the first tree, unless the clash itself is being tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "gui/GlobalPanel.h"
#include "gui/Stage.h"

namespace {

// Stage whose layout file, deferral and scene file are chosen per test. It handles one function
// name, MC_ok, by counting calls, so a test can tell how many bound events reached it. It hands
// out this and the address of m_fn, so keep the object in place while its widgets can fire events.
class CFixtureStage : public CStage {
 public:
  // An empty scene stays empty instead of becoming the bare data directory, so that GetSceneFile
  // can tell "no scene" from a path and return null.
  CFixtureStage(std::string file, bool defer = false, std::string scene = "")
      : m_file(std::string(YB_TEST_DATA_DIR) + "/" + file), m_defer(defer),
        m_scene(scene.empty() ? "" : std::string(YB_TEST_DATA_DIR) + "/" + scene), m_fn(this, &CFixtureStage::OnOk) {
    RegisterHandler("MC_ok", &m_fn);
  }
  int DefersLayout() override { return m_defer ? 1 : 0; }
  const char* GetLayoutFile() override { return m_file.c_str(); }
  const char* GetSceneFile() override { return m_scene.empty() ? nullptr : m_scene.c_str(); }
  const char* GetName() override { return "gui_fixture"; }
  int clicks = 0;

 private:
  bool OnOk(const BRELGUI::CEventArgs&) {
    ++clicks;
    return true;
  }
  std::string m_file;
  bool m_defer;
  std::string m_scene;
  CMemberEventFunctor<CFixtureStage> m_fn;
};

class LayoutLoaderTest : public ::testing::Test {
 protected:
  // Reset comes first, so widgets left by an earlier test cannot clash with gui_root. The capture
  // is set before anything is built, so messages from there on land in log.
  void SetUp() override {
    BRELGUI::CGuiSystem::Get().Reset();
    BREL_SetPrintCapture([this](int, const std::string& l) { log.push_back(l); });
    root = BRELGUIX::CWidget("DefaultWindow", "gui_root");
    root.SetRoot();
  }
  void TearDown() override {
    // The capture lambda holds this, so it must be detached before the fixture object is
    // destroyed.
    BREL_SetPrintCapture(nullptr);
    BRELGUI::CGuiSystem::Get().Reset();
  }
  // Substring match over all lines since the last clear, so a test that loads more than once must
  // clear log to tie a message to one load.
  bool Logged(const std::string& part) const {
    for (const auto& l : log) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> log;
  BRELGUIX::CWidget root;
};

}  // namespace

TEST_F(LayoutLoaderTest, BuildsTheTreeAsTheFileSays) {
  CFixtureStage s("layout_good.xml");
  s.LoadLayout(false, "gui_root");
  EXPECT_EQ(GuiQuery::GetParentName("gui_fixture"), "gui_root");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_fixture"));  // the root starts hidden
  EXPECT_EQ(BRELGUIX::CWidget("gui_fixture").GetRenderGroup(), 1);
  EXPECT_EQ(GuiQuery::GetParentName("fixture_panel"), "gui_fixture");
  EXPECT_EQ(GuiQuery::GetParentName("fixture_ok"), "fixture_panel");
  // A control whose parent is the root lands under it wherever it stands.
  EXPECT_EQ(GuiQuery::GetParentName("fixture_late"), "gui_fixture");
  EXPECT_EQ(GuiQuery::GetType("fixture_ok"), "Brel/FacButton");
  EXPECT_EQ(GuiQuery::GetProperty("fixture_ok", "Image"), "set:message_01 image:ok_normal");
  EXPECT_EQ(GuiQuery::GetText("fixture_ok"), "OK");
  EXPECT_EQ(BRELGUIX::CWidget("fixture_ok").GetFont(), "times_12");
  EXPECT_EQ(BRELGUIX::CWidget("fixture_ok").GetRenderGroup(), 0);
  // Rise-on-click by type; z-ordering only for edit boxes.
  EXPECT_TRUE(GuiQuery::FindWidget("fixture_ok")->IsRiseOnClick());
  EXPECT_FALSE(GuiQuery::FindWidget("fixture_ok")->IsZOrderingEnabled());
  EXPECT_TRUE(GuiQuery::FindWidget("fixture_edit")->IsZOrderingEnabled());
  EXPECT_TRUE(GuiQuery::FindWidget("fixture_multi_h")->IsRiseOnClick());
  EXPECT_FALSE(GuiQuery::FindWidget("fixture_image")->IsRiseOnClick());
  BRELGUIX::CWidget("gui_fixture").SetVisible(true);
  const BRELGUIX::SGuiPoint p = BRELGUIX::CWidget("fixture_ok").GetAbsPosition();
  // 0.25 of a 0.8 wide span starting at 0.1 gives 0.3, so with a width of 800 the button begins at
  // 240.
  EXPECT_FLOAT_EQ(p.x, 800.0f * (0.1f + 0.8f * 0.25f));
  // A click on the button runs the screen's handler (two events bound to it).
  EXPECT_TRUE(GuiQuery::Click("fixture_ok"));
  EXPECT_EQ(s.clicks, 2);
  // A function the screen does not handle binds nothing and says so.
  EXPECT_TRUE(Logged("\"fixture_image\" binds \"MouseClick\" to \"MC_unknown\""));
  EXPECT_FALSE(GuiQuery::FindWidget("fixture_image")->IsSubscribed("MouseClick"));
}

TEST_F(LayoutLoaderTest, BrokenFilesAreLoggedAndLeaveNoWidgets) {
  struct Case {
    const char* file;
    const char* logPart;
  };
  const Case cases[] = {
      {"layout_missing.xml", "layout_missing.xml"},
      {"layout_malformed.xml", "no widgets made"},
      {"layout_wrong_root.xml", "the root element is not <layout>"},
      {"layout_no_name.xml", "<layout> has no name"},
  };
  for (const Case& c : cases) {
    // Cleared per case, since a line left by the previous file could satisfy the next check. The
    // GUI is not reset between cases, because each one must leave gui_fixture unmade.
    log.clear();
    CFixtureStage s(c.file);
    s.LoadLayout(false, "gui_root");
    EXPECT_FALSE(GuiQuery::Exists("gui_fixture")) << c.file;
    EXPECT_TRUE(Logged(c.logPart)) << c.file;
    EXPECT_TRUE(Logged(c.file)) << c.file;
  }
}

TEST_F(LayoutLoaderTest, BadControlsAreSkippedTheRestIsBuilt) {
  CFixtureStage s("layout_bad_controls.xml");
  s.LoadLayout(false, "gui_root");
  EXPECT_TRUE(GuiQuery::Exists("gui_fixture"));
  EXPECT_TRUE(Logged("control 0 has no type or name"));
  EXPECT_TRUE(Logged("unknown widget type \"Brel/NoSuchWidget\""));
  EXPECT_FALSE(GuiQuery::Exists("bad_type"));
  EXPECT_TRUE(Logged("names parent \"nowhere\", which does not exist"));
  EXPECT_FALSE(GuiQuery::Exists("orphan"));
  // The clash is reported with the type of the refused control, FacButton, not that of the widget
  // already holding the name.
  EXPECT_TRUE(Logged("\"dup\" of type \"Brel/FacButton\" could not be made"));
  EXPECT_EQ(GuiQuery::GetType("dup"), "Brel/FacStaticImage");  // the first one stays
  EXPECT_TRUE(GuiQuery::Exists("fine"));
  // Loading again while the first tree exists: the root is refused, no crash.
  log.clear();
  s.LoadLayout(false, "gui_root");
  EXPECT_TRUE(Logged("root widget \"gui_fixture\" could not be made"));
}

// LoadLayout's first argument overrides deferral: with false only the hidden root is made, with
// true the controls and scene parts follow as well.
TEST_F(LayoutLoaderTest, DeferredLayoutBuildsOnlyTheRootUnlessForced) {
  CFixtureStage s("layout_good.xml", true, "scene_parts.xml");
  s.LoadLayout(false, "gui_root");
  EXPECT_TRUE(GuiQuery::Exists("gui_fixture"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_fixture"));
  EXPECT_FALSE(GuiQuery::Exists("fixture_ok"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.GetScenePart(i).root, nullptr);
  // A second load is refused while a widget named gui_fixture exists, so the bare root has to go
  // before the forced load.
  BRELGUIX::CWidget("gui_fixture").Destroy();
  s.LoadLayout(true, "gui_root");
  EXPECT_TRUE(GuiQuery::Exists("fixture_ok"));
  EXPECT_NE(s.GetScenePart(0).root, nullptr);
}

TEST_F(LayoutLoaderTest, SceneFileDescriptions) {
  CFixtureStage s("layout_good.xml", false, "scene_parts.xml");
  s.LoadLayout(false, "gui_root");
  const SStageScenePart& p0 = s.GetScenePart(0);
  ASSERT_NE(p0.root, nullptr);
  EXPECT_EQ(p0.model, "no_such_model.tsm");
  EXPECT_EQ(p0.root->GetName(), "no_such_model.tsm");
  EXPECT_EQ(s.GetScenePart(1).root, nullptr);
  ASSERT_NE(s.GetScenePart(2).root, nullptr);
  // The later of two descriptions of one name wins.
  const SStageNodeDesc& figure = p0.nodes.at("player_shop_node");
  EXPECT_EQ(figure.type, 3);
  EXPECT_EQ(figure.face, 4u);
  EXPECT_TRUE(figure.render);
  EXPECT_FALSE(figure.update);
  // Checking the first and last of the twelve slots, 10001 and 10012, catches a shifted or
  // cut-short list.
  EXPECT_EQ(figure.parts[0], 10001u);
  EXPECT_EQ(figure.parts[11], 10012u);
  ASSERT_EQ(figure.animations.size(), 2u);
  EXPECT_EQ(figure.animations[0].name, "rest_w");
  EXPECT_EQ(figure.animations[0].next, 1);
  EXPECT_EQ(figure.animations[1].id, 5);
  // Not exactly twelve part ids: all stay 0.
  const SStageNodeDesc& eleven = p0.nodes.at("eleven_parts");
  for (uint32_t id : eleven.parts) EXPECT_EQ(id, 0u);
  EXPECT_FLOAT_EQ(p0.nodes.at("eleven_parts").toon, -1.0f);
  EXPECT_TRUE(Logged("Camera type 7 is not 0, 1 or 2"));
}

TEST_F(LayoutLoaderTest, PanelLayoutsSkipRenderGroupsAndCallOnLoaded) {
  struct CPanel : CGlobalPanel {
    std::string file;
    int loaded = 0;
    int shown = 0;
    const char* GetLayoutFile() override { return file.c_str(); }
    const char* GetName() override { return "gui_fixture"; }
    void OnLoaded() override { ++loaded; }
    void OnShow() override { ++shown; }
  } panel;
  panel.file = std::string(YB_TEST_DATA_DIR) + "/layout_good.xml";
  panel.LoadLayout(root);
  EXPECT_EQ(panel.loaded, 1);
  // Same file as the stage tests, different results: the root stays in group 0, and
  // fixture_multi_h does not rise on click, though a stage load makes it do so.
  EXPECT_EQ(BRELGUIX::CWidget("gui_fixture").GetRenderGroup(), 0);
  EXPECT_FALSE(GuiQuery::FindWidget("fixture_multi_h")->IsRiseOnClick());
  panel.SetVisible(true);
  EXPECT_EQ(panel.shown, 1);
  EXPECT_TRUE(GuiQuery::IsVisible("fixture_panel"));
  panel.SetVisible(false);
  // Hiding must not call OnShow, so the count stays at 1.
  EXPECT_EQ(panel.shown, 1);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_fixture"));
  // A file that does not parse still ends in OnLoaded.
  BRELGUIX::CWidget("gui_fixture").Destroy();
  panel.file = std::string(YB_TEST_DATA_DIR) + "/layout_malformed.xml";
  panel.LoadLayout(root);
  EXPECT_EQ(panel.loaded, 2);
}

TEST_F(LayoutLoaderTest, SceneNodesFollowTheModelAndTheDescriptions) {
  BrelResourceGroupManager& rg = BrelResourceGroupManager::GetSingleton();
  rg.CreateResourceGroup("GuiLayoutTest");
  rg.AddResourceLocation(YB_TEST_DATA_DIR, "FileSystem", "GuiLayoutTest", false);
  CFixtureStage s("layout_good.xml", false, "scene_model.xml");
  s.LoadLayout(false, "gui_root");
  BrelNode* root = s.GetScenePart(1).root;
  ASSERT_NE(root, nullptr);
  // No description: a plain node, identity matrix.
  BrelNode* plain = root->GetSubNode("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->GetPosition().x, 0.0f);
  // Type 1 keeps the model node's transform; its children hang below it.
  BrelNode* kept = root->GetSubNode("kept");
  ASSERT_NE(kept, nullptr);
  EXPECT_FLOAT_EQ(kept->GetPosition().y, 5.0f);
  ASSERT_NE(kept->GetSubNode("kept_child"), nullptr);
  // Type 3: a figure's place with the description's switches and toon state.
  BrelNode* figure = root->GetSubNode("figure");
  ASSERT_NE(figure, nullptr);
  EXPECT_TRUE(figure->IsRender());
  EXPECT_FALSE(figure->IsUpdate());
  EXPECT_NE(figure->GetRenderState(3), 0u);
  // Another type makes no node, nor its children.
  EXPECT_EQ(root->GetSubNode("odd"), nullptr);
  // Looked up from the same root, so a child hung there in place of its missing parent would be
  // noticed.
  EXPECT_EQ(root->GetSubNode("odd_child"), nullptr);
  // Show: drawn but not updated.
  s.Show(true, false);
  EXPECT_TRUE(root->IsRender());
  EXPECT_FALSE(root->IsUpdate());
  EXPECT_TRUE(GuiQuery::IsVisible("gui_fixture"));
  // Show's first argument drives both the scene root's rendering and the layout's visibility;
  // false turns both off again.
  s.Show(false, false);
  EXPECT_FALSE(root->IsRender());
  EXPECT_FALSE(GuiQuery::IsVisible("gui_fixture"));
  // The group manager is a singleton, so the group is removed to keep it out of later tests.
  rg.DestroyResourceGroup("GuiLayoutTest");
}
