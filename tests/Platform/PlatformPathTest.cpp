/*
 * Checks that a path with backslashes or the wrong letter case still reaches its file on a
 * case-sensitive file system.
 */
#include "Platform/PlatformPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>


TEST(PlatformPath, FindsFilesWhateverTheCaseOfTheirFolders) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(::testing::TempDir()) / "yb_path_case";
  fs::remove_all(base);
  fs::create_directories(base / "gui" / "3d");
  std::ofstream(base / "gui" / "3d" / "scn_shop.xml") << "<Scene/>";
  const std::string b = base.string();
  struct Row {
    std::string asked;
    bool found;
  };
  // The last row lacks a separator: "gui3D" must not be taken for "gui/3d".
  for (const Row& r : {Row{b + "/gui/3d/scn_shop.xml", true}, Row{b + "/gui/3D/scn_shop.xml", true},
                       Row{b + "\\GUI\\3D\\SCN_SHOP.XML", true}, Row{b + "/gui/./3D/scn_shop.xml", true},
                       Row{b + "/gui/3D/scn_missing.xml", false}, Row{b + "/gui3D/scn_shop.xml", false}}) {
    // A path that leads to no file leaves the stream unopened and the text empty, hence the ""
    // expected below.
    std::ifstream f(yb::FindNativePath(r.asked));
    std::string text;
    std::getline(f, text);
    EXPECT_EQ(text, r.found ? "<Scene/>" : "") << r.asked;
  }
  // Nothing matches: the exact spelling comes back.
  EXPECT_EQ(yb::FindNativePath(b + "\\none\\x"), b + "/none/x");
  fs::remove_all(base);
}
