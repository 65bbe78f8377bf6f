// The tooltip numbers: star-point share, box placement, durations.
#include <gtest/gtest.h>

#include "gui/TipsText.h"

namespace {

TEST(TipsText, StarPointShare) {
  EXPECT_FLOAT_EQ(StarPointShare(30000), 100.0f);
  EXPECT_FLOAT_EQ(StarPointShare(14999), 49.9f);
  EXPECT_FLOAT_EQ(StarPointShare(0), 0.0f);
  EXPECT_FLOAT_EQ(StarPointShare(2147483647), static_cast<float>(2147483647LL * 1000 / 30000) * 0.1f);  // no overflow
}

TEST(TipsText, SimpleBoxGoesAboveLeftOfTheCursorUnlessItLeavesTheScreen) {
  struct Row {
    float mx, my, x, y;
  };
  for (const Row& r : {Row{300, 300, 300 - 100 - 12, 300 - 40 - 12}, Row{10, 10, 42, 10}, Row{50, 300, 50, 248},
                       Row{300, 20, 188, 20}}) {
    float x = 0, y = 0;
    PlaceTipBox(r.mx, r.my, 100, 40, x, y);
    EXPECT_FLOAT_EQ(x, r.x) << r.mx << "," << r.my;
    EXPECT_FLOAT_EQ(y, r.y) << r.mx << "," << r.my;
  }
}

TEST(TipsText, ItemBoxEdges) {
  EXPECT_FLOAT_EQ(Tips2X(530, 800, false), 256);
  EXPECT_FLOAT_EQ(Tips2X(510, 800, false), 544);
  EXPECT_FLOAT_EQ(Tips2X(510, 800, true), 236);
  EXPECT_FLOAT_EQ(Tips2Y(100, 50), 14);
  EXPECT_FLOAT_EQ(Tips2Y(80, 50), 114);
}

TEST(TipsText, Durations) {
  const double day = 86400.0, now = 100 * day;
  EXPECT_EQ(DurationText({30, false, true, now - 3 * day - 10}, now), "27/30");
  EXPECT_EQ(DurationText({30, true, true, now - 3 * day}, now), "0/30");
  EXPECT_EQ(DurationText({30, false, false, 0}, now), "-/-");
  EXPECT_EQ(DurationText({30, false, true, 0}, now), "30/30");
  EXPECT_EQ(DurationText({0, false, true, now}, now), "-/-");
}

}  // namespace
