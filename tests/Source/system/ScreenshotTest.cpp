// Screenshot numbering: the first free number, a full folder, a folder
// that cannot be made, and a name that is not a plain file name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelTextureManager.h"
#include "system/Screenshot.h"

namespace fs = std::filesystem;

namespace {

// Runs the numbering code on a real temporary folder, with an exporter that only writes a small
// text file and notes its name. Each test prepares files, takes a picture through the fixture and
// compares the returned path's file name with the number expected to be free. Exporter, print
// capture and resource groups belong to the whole process, so the fixture sets them up and takes
// them down around each test.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("yb_shots_" + std::to_string(getpid()));
    // A run that broke off could have left files under the same process id, and these would shift
    // the numbers.
    fs::remove_all(dir);
    // A stand-in for the renderer's export: writes the name it was given.
    BrelTextureManager::GetSingleton().SetExporter([this](const BrelString& name, const BrelString& path) {
      exported.push_back(name);
      std::ofstream(static_cast<const std::string&>(path)) << "jpeg";
      return true;
    });
    BREL_SetPrintCapture([](int, const std::string&) {});
  }
  void TearDown() override {
    // The exporter holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    BREL_SetPrintCapture(nullptr);
    BrelTextureManager::GetSingleton().SetExporter(nullptr);
    // The groups are registered in a singleton and would otherwise carry over into the next test,
    // whose folder is made anew.
    BrelResourceGroupManager::GetSingleton().DestroyResourceGroup(BrelString("Screenshot"));
    BrelResourceGroupManager::GetSingleton().DestroyResourceGroup(BrelString("ModelDump"));
    fs::remove_all(dir);
  }
  // Takes a number by creating its file; the three-digit padding must match the names the
  // numbering looks for.
  void Touch(int n) {
    fs::create_directories(dir / "VORA");
    char name[32];
    std::snprintf(name, sizeof name, "VORA_%03d.jpg", n);
    std::ofstream(dir / "VORA" / name) << "old";
  }
  // The ready flag is passed on from shot to shot within a test, so the second shot sees the
  // folder as already made.
  std::string Shoot() { return TakeScreenshotIn((dir / "VORA").string(), "VORA", ready); }
  fs::path dir;
  unsigned char ready = 0;
  std::vector<std::string> exported;
};

TEST_F(ScreenshotTest, TheFirstFreeNumberIsTakenAndTheFolderMadeOnce) {
  EXPECT_EQ(fs::path(Shoot()).filename(), "VORA_000.jpg");
  EXPECT_TRUE(ready);
  EXPECT_TRUE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup(BrelString("Screenshot")));
  EXPECT_EQ(fs::path(Shoot()).filename(), "VORA_001.jpg");
  for (int n = 2; n <= 4; ++n) Touch(n);
  // Files 0, 1, 3 and 4 remain, so the gap at 2 is filled first; the next shot then passes 3 and 4
  // and lands on 5.
  fs::remove(dir / "VORA" / "VORA_002.jpg");
  EXPECT_EQ(fs::path(Shoot()).filename(), "VORA_002.jpg");
  EXPECT_EQ(fs::path(Shoot()).filename(), "VORA_005.jpg");
  EXPECT_EQ(exported, (std::vector<std::string>{"VORA_000.jpg", "VORA_001.jpg", "VORA_002.jpg", "VORA_005.jpg"}));
}

TEST_F(ScreenshotTest, AThousandFilesSaveNothing) {
  for (int n = 0; n < 1000; ++n) Touch(n);
  EXPECT_EQ(FreeScreenshotNumber((dir / "VORA").string(), "VORA"), -1);
  EXPECT_EQ(Shoot(), "");
  EXPECT_TRUE(exported.empty());
  // 999 is the last number there is, so the search must reach it and not stop one short.
  fs::remove(dir / "VORA" / "VORA_999.jpg");
  EXPECT_EQ(fs::path(Shoot()).filename(), "VORA_999.jpg");
}

TEST_F(ScreenshotTest, NoFolderOrNoPlainNameSavesNothing) {
  fs::create_directories(dir);
  // A plain file stands where the parent folder would be, so making the folder below it fails, and
  // the flag must stay clear.
  std::ofstream(dir / "file") << "x";
  EXPECT_EQ(TakeScreenshotIn((dir / "file" / "VORA").string(), "VORA", ready), "");
  EXPECT_FALSE(ready);
  for (const char* bad : {"../VORA", "a/b", "a\\b", "..", ""})
    EXPECT_EQ(TakeScreenshotIn((dir / "VORA").string(), bad, ready), "") << bad;
  EXPECT_TRUE(exported.empty());
}

TEST_F(ScreenshotTest, AFailedExportLeavesTheNumberFree) {
  BrelTextureManager::GetSingleton().SetExporter(nullptr);  // headless: no renderer
  EXPECT_EQ(Shoot(), "");
  // No file was written, so number 0 is still on offer.
  EXPECT_EQ(FreeScreenshotNumber((dir / "VORA").string(), "VORA"), 0);
}

// The picture goes to the documents folder, the model to its own folder,
// whichever comes first; each takes its own first free number.
TEST_F(ScreenshotTest, ScreenshotsAndModelDumpsKeepTheirFoldersAndNumbers) {
  BrelNode world("world");
  world.AddChild(new BrelNode("ball"));
  // The dump has its own flag, because its folder and resource group are separate from the
  // picture's.
  unsigned char dumpReady = 0;
  const fs::path models = dir / "Screenshot";
  EXPECT_EQ(fs::path(DumpNodeModelIn(models.string(), &world, dumpReady)).filename(), "kjp_000.tsm");
  EXPECT_TRUE(dumpReady);
  EXPECT_TRUE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup(BrelString("ModelDump")));
  EXPECT_EQ(fs::path(Shoot()).filename(), "VORA_000.jpg");
  EXPECT_EQ(fs::path(DumpNodeModelIn(models.string(), &world, dumpReady)).filename(), "kjp_001.tsm");
  EXPECT_EQ(fs::path(Shoot()).filename(), "VORA_001.jpg");
  // Only number 0 is freed while 1 stays, so the dump goes back to 0 and writes the file read
  // below.
  fs::remove(models / "kjp_000.tsm");
  EXPECT_EQ(fs::path(DumpNodeModelIn(models.string(), &world, dumpReady)).filename(), "kjp_000.tsm");
  std::ifstream in(models / "kjp_000.tsm");
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "ybmodel 1");
  // The child's line comes straight after the heading; the root passed in is not listed before it.
  EXPECT_EQ(second.rfind("bone ball - ", 0), 0u) << second;
  EXPECT_FALSE(fs::exists(dir / "VORA" / "kjp_000.tsm"));
  EXPECT_FALSE(fs::exists(models / "VORA_000.jpg"));
  // No node, or all 1000 names taken: nothing saved.
  EXPECT_EQ(DumpNodeModelIn(models.string(), nullptr, dumpReady), "");
  for (int n = 0; n < 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "kjp_%03d.tsm", n);
    std::ofstream(models / name) << "old";
  }
  EXPECT_EQ(DumpNodeModelIn(models.string(), &world, dumpReady), "");
}

}  // namespace
