// The in-match and result layouts build, with every widget their
// manifests name and nothing logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/StageLayoutLoader.h"
#include "Source/gui/LayoutManifest.h"

namespace {

// A layout loaded on a fresh GUI under the HUD's root, every event bound.
struct HudLayout {
  explicit HudLayout(const std::string& path) {
    SLayoutOptions opt;
    opt.parentName = "gui_hud_root";
    opt.lookup = [](const std::string&) -> BRELGUI::CEventFunctor* {
      static BRELGUI::CEventFunctor any;
      return &any;
    };
    result = LoadStageLayoutFile(path, opt);
  }
  struct FreshGui {
    FreshGui() { BRELGUI::CGuiSystem::Get().Reset(); }
  } fresh;  // first: the root is made on the fresh GUI
  BRELGUIX::CWidget top{"DefaultWindow", "gui_hud_root"};
  SLayoutResult result;
};

}  // namespace

TEST(HudLayouts, BuildWithTheirManifestNames) {
  std::vector<std::string> problems;
  BREL_SetPrintCapture([&](int, const std::string& l) { problems.push_back(l); });
  int layouts = 0;
  for (const char* dir : {"gamegui", "loading"}) {
    const auto root = std::filesystem::path(YB_RESOURCE_DIR) / "1033" / dir;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".xml" || e.path().filename().string().rfind("gui_layout_", 0) != 0) continue;
      ++layouts;
      const HudLayout layout(e.path().string());
      EXPECT_TRUE(layout.result.parsed) << e.path();
      auto manifest = e.path();
      manifest.replace_extension(".manifest");
      ASSERT_TRUE(std::filesystem::exists(manifest)) << manifest;
      for (const std::string& name : ManifestWidgets(manifest))
        EXPECT_TRUE(GuiQuery::Exists(name)) << e.path().filename() << ": " << name;
    }
  }
  BREL_SetPrintCapture(nullptr);
  BRELGUI::CGuiSystem::Get().Reset();
  EXPECT_GE(layouts, 3);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// The in-match panels a person reads while his player stands still (the
// mission's Guide and coach's line, the practice's buttons and question)
// keep off the middle of the view, where the cameras hold the own player:
// from above his head to below his feet when the view looks at the goal.
TEST(HudLayouts, PanelsOverTheMatchLeaveTheOwnPlayerInView) {
  struct Case {
    const char* layout;
    const char* widget;
  };
  const Case cases[] = {
      {"gamegui/Mission/gui_layout_mission.xml", "gui_mission_description"},
      {"gamegui/Mission/gui_layout_mission.xml", "gui_mission_say"},
      {"gamegui/Practise/gui_layout_game_practice.xml", "game_practice_buttons"},
      {"gamegui/Practise/gui_layout_game_practice.xml", "game_practice_message"},
  };
  BRELGUI::CGuiSystem::Get().Reset();
  BRELGUI::CGuiSystem::Get().SetDisplaySize(800.0f, 600.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    const HudLayout layout(std::string(YB_RESOURCE_DIR) + "/1033/" + c.layout);
    ASSERT_TRUE(layout.result.parsed);
    BRELGUI::CWindow* w = GuiQuery::FindWidget(c.widget);
    ASSERT_NE(w, nullptr);
    const BRELGUI::SRect r = w->GetAbsRect();
    ASSERT_GT(r.w, 0.0f);
    // The middle band: 42% to 58% across, 20% to 80% down.
    const bool overlaps = r.x < 0.58f * 800.0f && r.x + r.w > 0.42f * 800.0f && r.y < 0.80f * 600.0f &&
                          r.y + r.h > 0.20f * 600.0f;
    EXPECT_FALSE(overlaps) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  BRELGUI::CGuiSystem::Get().Reset();
}

// The coach's words of a mission keep off the HUD the mission shows: the
// special-action slots, the kick gauge and the item bar along the bottom
// sixth, the clock and counter along the top; under the bars they could
// not be read.
TEST(HudLayouts, TheMissionsWordsKeepOffItsHud) {
  BRELGUI::CGuiSystem::Get().Reset();
  BRELGUI::CGuiSystem::Get().SetDisplaySize(800.0f, 600.0f);
  const HudLayout layout(std::string(YB_RESOURCE_DIR) + "/1033/gamegui/Mission/gui_layout_mission.xml");
  ASSERT_TRUE(layout.result.parsed);
  for (const char* name : {"gui_mission_say", "gui_mission_say_text"}) {
    BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    ASSERT_NE(w, nullptr) << name;
    const BRELGUI::SRect r = w->GetAbsRect();
    ASSERT_GT(r.h, 0.0f) << name;
    EXPECT_LE(r.y + r.h, 600.0f * 5.0f / 6.0f) << name;
    EXPECT_GE(r.y, 600.0f * 0.12f) << name;
  }
  BRELGUI::CGuiSystem::Get().Reset();
}
