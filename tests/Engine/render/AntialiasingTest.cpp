// The anti-aliasing option's samples: a slanted edge drawn with them has
// blended pixels along it, one drawn without only the two colours.
#include <set>

#include "RenderFixture.h"

namespace {

class AntialiasingTest : public RenderTest {
 protected:
  // The distinct grey levels along a white triangle's slanted edge on black.
  size_t EdgeShades(int samples) {
    yb::render::GlRenderer& r = front.Renderer();
    r.SetSamples(samples);
    r.BeginFrame(320, 240, {0, 0, 0, 1});
    const yb::render::GlRenderer::Vertex2D fan[3] = {{20, 20, 0, 0}, {300, 40, 0, 0}, {40, 220, 0, 0}};
    r.DrawFan(fan, 3, {1, 1, 1, 1});
    r.EndFrame();
    yb::render::Image img;
    EXPECT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    std::set<int> shades;
    for (int y = 60; y < 180; ++y)
      for (int x = 0; x < 320; ++x) shades.insert(At(img, x, y).g / 8);
    return shades.size();
  }
};

TEST_F(AntialiasingTest, SamplesBlendTheEdgesAndOffDrawsThemHard) {
  EXPECT_LE(EdgeShades(0), 2u);
  EXPECT_EQ(front.Renderer().GetSamples(), 0);
  const size_t blended = EdgeShades(4);
  if (front.Renderer().GetSamples() == 0) GTEST_SKIP() << "this GL offers no multisampled frames";
  EXPECT_EQ(front.Renderer().GetSamples(), 4);
  EXPECT_GT(blended, 2u);
  // Back to none: the frames are drawn straight into the window again.
  EXPECT_LE(EdgeShades(0), 2u);
  EXPECT_EQ(front.Renderer().GetSamples(), 0);
}

}  // namespace
