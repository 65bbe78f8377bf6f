// The texture export of the open window: the frame as a JPEG file that
// decodes to the window's size and colours.
#include <unistd.h>

#include <filesystem>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"
#include "Engine/scene/BrelTextureManager.h"
#include "RenderFixture.h"

namespace {

using ExportTest = RenderTest;

TEST_F(ExportTest, TheTextureExportWritesTheWindowAsJpeg) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("yb_export_" + std::to_string(getpid()) + ".jpg")).string();
  BREL_SetBackgroundColor("test", 0.0f, 0.0f, 1.0f, 1.0f);
  ASSERT_TRUE(BrelTextureManager::GetSingleton().Export(BrelString("VORA_000.jpg"), BrelString(path)));
  yb::render::Image img;
  std::string error;
  ASSERT_TRUE(yb::render::LoadImageFile(path, img, error)) << error;
  EXPECT_EQ(img.width, 320);
  EXPECT_EQ(img.height, 240);
  Px p = At(img, 160, 120);
  EXPECT_GT(p.b, 200);
  EXPECT_LT(p.r + p.g, 40);
  std::filesystem::remove(path);
  BREL_SetBackgroundColor("test", 0, 0, 0, 1);
  // Only JPEG names are written; without the window nothing is.
  BREL_SetPrintCapture([](int, const std::string&) {});
  EXPECT_FALSE(BrelTextureManager::GetSingleton().Export(BrelString("x.bmp"), BrelString(path + ".bmp")));
  front.Close();
  EXPECT_FALSE(BrelTextureManager::GetSingleton().Export(BrelString("x.jpg"), BrelString(path)));
  BREL_SetPrintCapture(nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
