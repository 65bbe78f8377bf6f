// Every screen layout shipped under the localized root builds, and holds
// every widget its manifest names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/StageLayoutLoader.h"
#include "LayoutManifest.h"


// Each layout is built from scratch in a reset GUI system under a fresh gui_root, then checked
// against the manifest beside it. The printed lines are gathered over the whole run and must add
// up to none.
TEST(LayoutManifest, EveryLayoutBuildsWithTheNamesItsManifestLists) {
  const std::filesystem::path local = std::filesystem::path(YB_RESOURCE_DIR) / "1033";
  int layouts = 0;
  std::vector<std::string> problems;
  BREL_SetPrintCapture([&](int, const std::string& l) { problems.push_back(l); });
  std::vector<std::filesystem::directory_entry> entries;
  for (const auto& dir : {local / "gui", local / "loading" / "common", local / "loading" / "Result"})
    for (const auto& entry : std::filesystem::directory_iterator(dir)) entries.push_back(entry);
  for (const auto& entry : entries) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("gui_layout_", 0) != 0 || entry.path().extension() != ".xml") continue;
    ++layouts;
    BRELGUI::CGuiSystem::Get().Reset();
    BRELGUIX::CWidget root("DefaultWindow", "gui_root");
    SLayoutOptions opt;
    opt.parentName = "gui_root";
    opt.riseOnClickTypes = &StageRiseOnClickTypes();
    // Every function name resolves to one shared functor, so no binding lacks a handler and adds a
    // line to problems for it. The functor is static because its address outlives the call.
    opt.lookup = [](const std::string&) -> BRELGUI::CEventFunctor* {
      static BRELGUI::CEventFunctor any;
      return &any;
    };
    const SLayoutResult r = LoadStageLayoutFile(entry.path().string(), opt);
    EXPECT_TRUE(r.parsed) << file;
    // Drops the 11 characters of "gui_layout_" and the 4 of ".xml": gui_layout_abc.xml gives abc,
    // so the root must be gui_abc.
    const std::string name = file.substr(11, file.size() - 11 - 4);
    EXPECT_EQ(r.rootName, "gui_" + name) << file;
    std::filesystem::path manifest = entry.path();
    manifest.replace_extension(".manifest");
    ASSERT_TRUE(std::filesystem::exists(manifest)) << manifest;
    for (const std::string& w : ManifestWidgets(manifest)) {
      EXPECT_TRUE(GuiQuery::Exists(w)) << file << ": " << w;
    }
  }
  BREL_SetPrintCapture(nullptr);
  BRELGUI::CGuiSystem::Get().Reset();
  // An exact count, so a layout that is added or lost in the scanned directories shows up; change
  // it together with the files.
  EXPECT_EQ(layouts, 32);
  // The message, and with it front(), is evaluated only when the check fails, so the list has an
  // entry by then.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(LayoutManifest, TheInMatchOptionsSchemeHoldsEveryPictureTheirLayoutNames) {
  // In a match the menus' schemes are put away: the in-match options'
  // own scheme must bring every set their layout names, each beside its
  // picture.
  BRELGUI::CSchemeManager::Get().Clear();
  const std::filesystem::path common = std::filesystem::path(YB_RESOURCE_DIR) / "1033" / "gamegui" / "Common";
  ASSERT_TRUE(BRELGUIX::LoadScheme((common / "GUI_scheme_game_option.xml").string().c_str()));
  std::ifstream in(common / "gui_layout_game_option.xml");
  const std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int named = 0;
  for (size_t at = layout.find("value=\"set:"); at != std::string::npos; at = layout.find("value=\"set:", at + 1)) {
    // Skips the 7 characters of value=" so that the reference starts at set: and ends before the
    // closing quote.
    const size_t from = at + 7, to = layout.find('"', from);
    std::string set, image;
    ASSERT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(layout.substr(from, to - from), set, image));
    // References to the set named Default are not looked up here and do not count towards named.
    if (set == "Default") continue;
    ++named;
    BRELGUI::SImageRect r;
    EXPECT_TRUE(BRELGUI::CSchemeManager::Get().GetImage(set, image, r)) << set << " " << image;
    const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset(set);
    ASSERT_NE(s, nullptr) << set;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(s->folder) / s->imageFile)) << set;
  }
  // Without this floor, an unreadable or empty layout would pass with nothing checked.
  EXPECT_GT(named, 5);
  BRELGUI::CSchemeManager::Get().Clear();
}
