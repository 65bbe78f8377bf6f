// The radar chart's corners, clamping and rebuilt polygon.
#include <gtest/gtest.h>

#include "Engine/scene/Brel2DEntity.h"
#include "gui/front/PolygonChartNode.h"

TEST(PolygonChartNode, CornersLieOnTheirAxesAtTheirValuesShare) {
  float values[4] = {1.0f, 0.5f, 2.0f, -1.0f};
  // The constructor writes the clamped values back into the caller's array, so the array must be
  // writable: 2 becomes 1 and -1 becomes 0.
  CPolygonChartNode chart(values, 110, "statue", "status_self.png", 4);
  // Clamped in place.
  EXPECT_EQ(values[2], 1.0f);
  EXPECT_EQ(values[3], 0.0f);
  const auto& p = chart.Positions();
  ASSERT_EQ(p.size(), 4u);
  // Axes start straight up and turn clockwise by 360 / 4 = 90 degrees. A corner lies at (sin, cos)
  // times its value times half the size, 55, so 0.5 on the second axis gives (27.5, 0).
  struct Corner {
    float x, y;
  } expected[] = {{0.0f, 55.0f}, {27.5f, 0.0f}, {0.0f, -55.0f}, {0.0f, 0.0f}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(p[k].x, expected[k].x, 1e-3f) << k;
    EXPECT_NEAR(p[k].y, expected[k].y, 1e-3f) << k;
    EXPECT_EQ(p[k].z, 0.0f);
  }
  EXPECT_NEAR(chart.TextureCoords()[0].y, 1.0f, 1e-6f);  // a value of 1 reaches the texture's edge
  EXPECT_NEAR(chart.TextureCoords()[3].x, 0.5f, 1e-6f);
  Brel2DEntity* e = chart.Entity();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetParent(), &chart);
  // A polygon of n corners takes n - 2 triangles.
  EXPECT_EQ(e->GetPrimitiveCount(), 2);
  EXPECT_EQ(std::string(e->GetTexture().c_str()), "status_self.png");
  EXPECT_EQ(e->GetPositions().size(), 4u);
}

TEST(PolygonChartNode, FewAxesCountAsThreeAndUnevenStepsLeaveTheLastGapWider) {
  float two[3] = {1.0f, 1.0f, 1.0f};
  // A count of 2 is raised to 3, and the array has a third value to match.
  CPolygonChartNode tri(two, 2, "t", "x.png", 2);
  EXPECT_EQ(tri.AxisCount(), 3u);
  EXPECT_EQ(tri.Entity()->GetPrimitiveCount(), 1);
  float seven[7] = {1, 1, 1, 1, 1, 1, 1};
  // Size 2 makes the radius 1, so corners equal plain sine and cosine. 360 / 7 is cut to 51,
  // leaving 54 degrees for the closing gap.
  CPolygonChartNode chart(seven, 2, "s", "x.png", 7);
  // Six steps of 51 degrees: the last corner sits at 306 degrees.
  const float rad = 306.0f * BrelMath::M_DEG2RAD;
  EXPECT_NEAR(chart.Positions()[6].x, BrelMath::Sin(rad), 1e-4f);
  EXPECT_NEAR(chart.Positions()[6].y, BrelMath::Cos(rad), 1e-4f);
  // New values replace the polygon; the look carries over.
  chart.SetLook(824, BrelColor(1.0f, 1.0f, 1.0f, 0.5f));
  float four[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  chart.SetValues(four, 2, "s", "y.png", 4);
  chart.BuildEntity();
  // One child means the old polygon of five triangles was replaced, not joined.
  EXPECT_EQ(chart.GetChildCount(), 1);
  EXPECT_EQ(chart.Entity()->GetRenderLayer(), 824);
  EXPECT_EQ(chart.Entity()->GetColor().a, 0.5f);
  EXPECT_EQ(chart.Entity()->GetPrimitiveCount(), 2);
}
