#pragma once
// A hidden window with the renderer, or a skip when no display can be had
// (an X display such as xvfb-run's, else SDL's offscreen driver with Mesa).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/gui/GuiScheme.h"
#include "Engine/render/WindowFrontEnd.h"

inline bool PrepareDisplay(std::string* why) {
  const char* d = std::getenv("DISPLAY");
  if ((!d || !*d) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return yb::CanOpenGameWindow(why);
}

// A GUI scheme `name` holding the one image `image`: a 4 x 4 green picture
// written into `dir` (the face a picture character of a text stands for).
inline bool LoadGreenImageScheme(const std::filesystem::path& dir, const std::string& name, const std::string& image) {
  std::filesystem::create_directories(dir);
  const std::string tga = (dir / (name + ".tga")).string();
  {
    std::vector<uint8_t> v = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 32, 8};
    for (int i = 0; i < 16; ++i) v.insert(v.end(), {0, 255, 0, 255});
    std::ofstream(tga, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  }
  BRELGUI::CSchemeManager& schemes = BRELGUI::CSchemeManager::Get();
  schemes.SetMemoryFile("imageset_" + name + ".xml", "<ImageSet Name=\"" + name + "\" Imagefile=\"" + tga +
                                                         "\"><Image Name=\"" + image +
                                                         "\" XPos=\"0\" YPos=\"0\" Width=\"4\" Height=\"4\"/></ImageSet>");
  schemes.SetMemoryFile(name + "_scheme.xml", "<GUIScheme Name=\"" + name + "\"><ImageSet Name=\"" + name +
                                                  "\" Filename=\"imageset_" + name + ".xml\"/></GUIScheme>");
  return schemes.LoadScheme(name + "_scheme.xml");
}

struct Px {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!PrepareDisplay(&why)) GTEST_SKIP() << "no display for a GL 3.3 window: " << why;
    ASSERT_TRUE(front.Open(Options())) << front.GetError();
  }
  void TearDown() override { front.Close(); }
  // One window per test at the size the test draws: a second context in the
  // same process leaves the leak checker racing the first one's GL threads.
  virtual yb::WindowOptions Options() const {
    yb::WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.hidden = true;
    return o;
  }

  Px At(const yb::render::Image& img, int x, int y) const {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels inside the rect darker than `limit` on every channel.
  int CountDark(const yb::render::Image& img, int x0, int y0, int x1, int y1, int limit) const {
    int n = 0;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, img.width);
    y1 = std::min(y1, img.height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Px p = At(img, x, y);
        if (p.r < limit && p.g < limit && p.b < limit) ++n;
      }
    return n;
  }

  yb::render::WindowFrontEnd front;
};
