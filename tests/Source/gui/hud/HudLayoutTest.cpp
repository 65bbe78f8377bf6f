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

TEST(HudLayouts, BuildWithTheirManifestNames) {
  std::vector<std::string> problems;
  BREL_SetPrintCapture([&](int, const std::string& l) { problems.push_back(l); });
  int layouts = 0;
  for (const char* dir : {"gamegui", "loading"}) {
    const auto root = std::filesystem::path(YB_RESOURCE_DIR) / "1033" / dir;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".xml" || e.path().filename().string().rfind("gui_layout_", 0) != 0) continue;
      ++layouts;
      BRELGUI::CGuiSystem::Get().Reset();
      BRELGUIX::CWidget top("DefaultWindow", "gui_hud_root");
      SLayoutOptions opt;
      opt.parentName = "gui_hud_root";
      opt.lookup = [](const std::string&) -> BRELGUI::CEventFunctor* {
        static BRELGUI::CEventFunctor any;
        return &any;
      };
      const SLayoutResult r = LoadStageLayoutFile(e.path().string(), opt);
      EXPECT_TRUE(r.parsed) << e.path();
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
