// With creation switched off no advertising system exists and every hook
// answers at once.
#include "system/AdvertisementSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"

namespace {

TEST(AdvertisementSystemTest, HooksWithoutASystem) {
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  AdvertStart();
  EXPECT_EQ(g_pAdvertSystem, nullptr);
  EXPECT_TRUE(AdvertInit(&AdvertLog, "AdvertRoot", 0, 5, 5, false));
  EXPECT_EQ(AdvertUpdate(), 0);
  EXPECT_FALSE(AdvertSwitchZone("Zone_UI_0", 0));
  EXPECT_TRUE(AdvertSwitchZone("", 1));
  EXPECT_FALSE(AdvertOpenNetwork(500, 9000));
  EXPECT_FALSE(AdvertCloseNetwork());
  AdvertRelease();
  EXPECT_EQ(AdvertZoneCount(), 0);
  EXPECT_TRUE(lines.empty());  // nothing failed, nothing printed
  AdvertLog("sdk says");
  BREL_SetPrintCapture(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"\nsdk says\n"}));
}

}  // namespace
