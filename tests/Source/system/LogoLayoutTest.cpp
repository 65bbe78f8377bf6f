/*
 * Checks the logo screen's layout functions against worked numbers: how the picture is cropped for
 * a window's shape, and where the gauge, picture and movie rectangles lie. Screen rectangles count
 * y downwards as negative values, while texture rectangles use positive ones. The functions keep
 * no state between calls here, so the order of the checks does not matter.
 */
#include "system/LogoLayout.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const LogoRect& r, float l, float t, float rt, float b, const char* what) {
  EXPECT_FLOAT_EQ(r.left, l) << what;
  EXPECT_FLOAT_EQ(r.top, t) << what;
  EXPECT_FLOAT_EQ(r.right, rt) << what;
  EXPECT_FLOAT_EQ(r.bottom, b) << what;
}

TEST(LogoLayoutTest, PictureCropKeepsWindowAspect) {
  const struct {
    int w, h;
    float l, t, r, b;
  } cases[] = {
      {1024, 768, 0, 0, 800, 600},         // ratio 0.75: the whole picture
      {800, 600, 0, 0, 800, 600},
      {1280, 720, 0, 100, 800, 500},       // wider: v = (960 - 720) * 600 / 720 * 0.5
      {1280, 1024, 26.66667f, 0, 773.33333f, 600},  // taller: u = (1365.33 - 1280) * 800 / 1280 * 0.5
  };
  for (const auto& c : cases) {
    // The crop trims only one axis, equally on both sides: 1280 x 720 loses 100 at the top and 100
    // at the bottom.
    const LogoRect crop = LogoPictureCrop(c.w, c.h);
    EXPECT_NEAR(crop.left, c.l, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(crop.top, c.t, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(crop.right, c.r, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(crop.bottom, c.b, 1e-3) << c.w << "x" << c.h;
  }
}

// The gauge grows to the right with the percentage: 581 + 208 = 789 on screen and 409 + 206 = 615
// in the texture at 100.
TEST(LogoLayoutTest, GaugeGeometryOnTheReferenceScreen) {
  ExpectRect(LogoGaugeBgRect(800, 600), 581, -554, 789, -587, "bg");
  ExpectRect(LogoGaugeCoverRect(800, 600), 581, -554, 789, -587, "cover");
  ExpectRect(LogoGaugeRect(800, 600, 0), 581, -554, 581, -587, "gauge 0");
  ExpectRect(LogoGaugeRect(800, 600, 100), 581, -554, 789, -587, "gauge 100");
  ExpectRect(LogoGaugeTexture(0), 409, 635, 409, 668, "tex 0");
  ExpectRect(LogoGaugeTexture(100), 409, 635, 615, 668, "tex 100");
  ExpectRect(LogoGaugeBgTexture(), 409, 669, 615, 702, "bg tex");
  ExpectRect(LogoGaugeCoverTexture(), 409, 601, 615, 634, "cover tex");
  ExpectRect(LogoPictureRect(800, 600), 0, 0, 800, -600, "pic");
  ExpectRect(LogoMovieRect(), 0, 0, 800, -600, "movie");
  // Scaled screens scale the geometry; the window size does not enter it.
  ExpectRect(LogoGaugeBgRect(1600, 1200), 1162, -1108, 1578, -1174, "bg x2");
}

}  // namespace
