/*
 * Checks that master volumes are clamped to 0 through 255, and that the effect volume returns to
 * 255 after the application ends.
 */
#include <gtest/gtest.h>

#include "Engine/app/BrelSound.h"
#include "EngineTestApp.h"

namespace {

TEST(BrelSound, MasterVolumesAreClampedAndResetByTerm) {
  {
    TestApp app;
    BREL_SetSeVolAllEx(0);
    BREL_SetBgmVolAllEx(300);
    EXPECT_EQ(BREL_GetSeVolAllEx(), 0);
    EXPECT_EQ(BREL_GetBgmVolAllEx(), 255);
    BREL_SetBgmVolAllEx(-5);
    EXPECT_EQ(BREL_GetBgmVolAllEx(), 0);
  }
  EXPECT_EQ(BREL_GetSeVolAllEx(), 255);
}

}  // namespace
