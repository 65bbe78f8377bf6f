// The embedded data set ships models, animation libraries and collision
// maps in the engine's formats: every one of them must parse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelPhyMap.h"

namespace fs = std::filesystem;

// Runs the engine's own parsers over the files under YB_RESOURCE_DIR, and skips when that folder
// is absent. One test walks the tree and picks the parser by file extension; the other opens two
// named figures and looks up bones by name. Both read a file whole into a string and hand it to
// Parse, whose error text becomes the failure message.
TEST(BrelDataFilesTest, EveryShippedSceneFileParses) {
  const fs::path root(YB_RESOURCE_DIR);
  if (!fs::exists(root)) GTEST_SKIP() << "no Resource folder";
  int checked = 0;
  for (const auto& e : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    // The match is exact and case sensitive; other files are passed over and not counted.
    if (ext != ".model" && ext != ".anim" && ext != ".col") continue;
    // Binary mode keeps the bytes as stored; text mode would translate line ends on Windows.
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const BrelString path = e.path().string();
    BrelString error;
    bool ok = false;
    if (ext == ".model") ok = BrelModel::Parse("check", "", text, path, error) != nullptr;
    else if (ext == ".anim") ok = BrelAnimationLibrary::Parse("check", "", text, path, error) != nullptr;
    else {
      BrelPhyMap map;
      // A collision map that parses but holds no triangle fails too.
      ok = map.Parse(text, path, error) && map.GetTriangleCount() > 0;
    }
    // EXPECT, not ASSERT, so one bad file does not hide the ones after it.
    EXPECT_TRUE(ok) << error;
    ++checked;
  }
  RecordProperty("files", checked);
}

TEST(BrelDataFilesTest, ShippedFiguresHaveTheBonesTheGameHangsThingsOn) {
  const fs::path root(YB_RESOURCE_DIR);
  if (!fs::exists(root)) GTEST_SKIP() << "no Resource folder";
  struct Figure {
    const char* file;
    std::vector<const char*> bones;
  } figures[] = {
      {"character/player/player.model",
       {"PlayerOrigin", "ball", "head", "top", "shoesL", "shoesR", "item", "shouzhiR7", "shangbiL", "qianjiaozhangL",
        "first"}},
      {"goalkeeper/default/gk_default.model", {"Origin", "ball"}},
  };
  for (const Figure& f : figures) {
    const fs::path p = root / f.file;
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    BrelString error;
    auto model = BrelModel::Parse("check", "", ss.str(), p.string(), error);
    // This must be an ASSERT, since the model is dereferenced below.
    ASSERT_TRUE(model) << error;
    // Index 0 is a valid bone, so only a negative result counts as not found.
    for (const char* b : f.bones) EXPECT_GE(model->FindBone(b), 0) << f.file << ": " << b;
    // Every bone track of its animations names one of its bones.
    for (const auto& a : model->GetAnimations())
      for (const auto& t : a->GetTracks()) EXPECT_GE(model->FindBone(t.bone), 0) << a->GetName() << ": " << t.bone;
  }
}
