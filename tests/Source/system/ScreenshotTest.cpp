// Screenshot numbering: the first free number, a full folder, a folder
// that cannot be made, and a name that is not a plain file name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelTextureManager.h"
#include "system/Screenshot.h"

namespace fs = std::filesystem;

namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("yb_shots_" + std::to_string(getpid()));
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
    BREL_SetPrintCapture(nullptr);
    BrelTextureManager::GetSingleton().SetExporter(nullptr);
    BrelResourceGroupManager::GetSingleton().DestroyResourceGroup(BrelString("Screenshot"));
    fs::remove_all(dir);
  }
  void Touch(int n) {
    fs::create_directories(dir / "VORA");
    char name[32];
    std::snprintf(name, sizeof name, "VORA_%03d.jpg", n);
    std::ofstream(dir / "VORA" / name) << "old";
  }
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
  fs::remove(dir / "VORA" / "VORA_999.jpg");
  EXPECT_EQ(fs::path(Shoot()).filename(), "VORA_999.jpg");
}

TEST_F(ScreenshotTest, NoFolderOrNoPlainNameSavesNothing) {
  fs::create_directories(dir);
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
  EXPECT_EQ(FreeScreenshotNumber((dir / "VORA").string(), "VORA"), 0);
}

}  // namespace
