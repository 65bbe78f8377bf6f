#include <gtest/gtest.h>

#include "Engine/app/BrelSound.h"
#include "EngineTestApp.h"

namespace {

TEST(BrelSound, GroupsAndMusicKeepWhatWasAsked) {
  TestApp app;
  int g = BREL_CreateSeGroup();
  EXPECT_EQ(BREL_RegisterSe(g, "Resource\\sound\\A.wav", nullptr, -1, 15, false), -1);  // not set up
  ASSERT_TRUE(BREL_SetSeGroup3D(g, false));
  ASSERT_TRUE(BREL_SetupSeGroup(g, 2));
  int a = BREL_RegisterSe(g, "Resource\\sound\\A.wav", nullptr, -1, 15, false);
  int b = BREL_RegisterSe(g, "Resource\\sound\\B.wav", nullptr, -1, 15, false);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(BREL_RegisterSe(g, "Resource\\sound\\C.wav", nullptr, -1, 15, false), -1);  // full
  EXPECT_TRUE(BREL_SetSe3DPos(g, b, 1, 2, 3));
  EXPECT_TRUE(BREL_CommitSe3DPara(-1, false));
  EXPECT_TRUE(BREL_PlaySeEx(g, b, 200, false, 0, -1));
  EXPECT_FALSE(BREL_PlaySeEx(g, -1, 200, false, 0, -1));
  EXPECT_FALSE(BREL_PlaySeEx(g + 1, 0, 200, false, 0, -1));
  const BrelSoundState& s = BREL_GetSoundState();
  EXPECT_FALSE(s.groups[0].is3D);
  EXPECT_EQ(s.groups[0].sounds[1].plays, 1);
  EXPECT_EQ(s.groups[0].sounds[1].volume, 200);
  EXPECT_EQ(s.groups[0].sounds[1].pos[2], 3.0f);

  ASSERT_TRUE(BREL_SetupBgm(3));
  int m = BREL_RegisterBgm("Resource\\sound\\SYS_Globe.wav", nullptr, -1);
  ASSERT_GE(m, 0);
  EXPECT_FALSE(BREL_PlayBgmEx(m, 255, true, 0, -1));  // not open
  EXPECT_TRUE(BREL_OpenBgm(m, false));
  EXPECT_TRUE(BREL_PlayBgmEx(m, 255, true, 0, -1));
  EXPECT_TRUE(s.bgm[0].playing);
  EXPECT_TRUE(BREL_StopBgm(m));
  EXPECT_FALSE(s.bgm[0].playing);

  BREL_SetSeVolAllEx(0);
  BREL_SetBgmVolAllEx(300);
  EXPECT_EQ(BREL_GetSeVolAllEx(), 0);
  EXPECT_EQ(BREL_GetBgmVolAllEx(), 255);
  BREL_FreeAllSeGroup();
  BREL_ReleaseBgm();
  EXPECT_TRUE(s.groups.empty());
  EXPECT_FALSE(BREL_OpenBgm(m, false));
}

}  // namespace
