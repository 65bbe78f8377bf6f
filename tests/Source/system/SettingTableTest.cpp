// Tuning values from the tuning-value library are read in the "C" locale,
// whatever locale the process runs in: every client must read the same bits.
#include <gtest/gtest.h>

#include <memory>

#include "DecimalCommaLocale.h"
#include "Engine/scene/BrelMath.h"
#include "system/GameApp.h"
#include "data/SettingTable.h"
#include "TempInstall.h"

TEST(SettingTableTest, ValuesReadTheSameInADecimalCommaLocale) {
  DecimalCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had here";
  TempInstall install;
  BoxCapture capture;
  install.AddDefaultData();
  install.Write("Settings.dll", "101\t1.25\n102\t-0.5e1\n9000\t7,5\n");
  install.Enter();
  auto app = std::make_unique<CGameApp>();
  EXPECT_EQ(BrelMath::Bits(GetSettingValue(101)), BrelMath::Bits(1.25f));  // cached at start-up
  EXPECT_EQ(GetSettingValue(102), -5.0f);
  // Read on demand, and a comma is no decimal point: 7.
  EXPECT_EQ(GetSettingValue(9000), 7.0f);
}
