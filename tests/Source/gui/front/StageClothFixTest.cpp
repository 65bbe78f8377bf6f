// The wardrobe's fix prices.
#include <gtest/gtest.h>

#include "gui/front/StageClothFix.h"

namespace {

TEST(ClothFix, FactorRowsAreHeldToTheTable) {
  struct Row {
    int16_t value;
    int kind;
    float factor;
  };
  // Values past either end take the end row's factor: -5 prices like 0, and 300 like 6.
  for (const Row& r : {Row{0, 2, 0.5f}, Row{1, 2, 1.0f}, Row{2, 1, 2.0f}, Row{4, 1, 6.0f}, Row{5, 2, 10.0f},
                       Row{6, 1, 20.0f}, Row{7, 2, 10.0f}, Row{300, 1, 20.0f}, Row{-5, 2, 0.5f}, Row{3, 0, 1.0f}}) {
    // No row expects -1, so a call that returns true without setting the factor still fails.
    float f = -1;
    ASSERT_TRUE(FixPriceFactor(r.value, r.kind, f)) << r.value;
    EXPECT_FLOAT_EQ(f, r.factor) << r.value << " kind " << r.kind;
  }
  float f = 0;
  // Unlike the value, an out-of-range kind is refused, not clamped.
  EXPECT_FALSE(FixPriceFactor(0, 4, f));
  EXPECT_FALSE(FixPriceFactor(0, -1, f));
}

TEST(ClothFix, PriceMap) {
  float f = 0;
  ASSERT_TRUE(FixPriceFactor(0, 2, f));
  // Entries read price/days and the map is keyed by days: at factor 0.5, 250/30 becomes 30 -> 125.
  auto m = FixPriceMap("100/7;250/30", f);
  EXPECT_EQ(m, (std::map<int32_t, int32_t>{{7, 50}, {30, 125}}));
  ASSERT_TRUE(FixPriceFactor(5, 2, f));
  EXPECT_EQ(FixPriceMap("100/7;250/30", f).at(7), 1000);
  EXPECT_TRUE(FixPriceMap("", f).empty());
  EXPECT_EQ(FixPriceMap("100/7\n90", 1.0f), (std::map<int32_t, int32_t>{{7, 100}}));  // a last price without days
}

}  // namespace
