// The mission and quest modes' program clients report the account's online
// time that the login gave (the mission result's "Online Time", a quest's
// 0x807c value), never the match's frame index.
#include <gtest/gtest.h>

#include <memory>

#include "mode/MissionMode.h"
#include "mode/QuestMode.h"
#include "net/client/GameClient.h"

TEST(ModeClientsTest, MissionAndQuestTakeTheOnlineTimeOfTheLogin) {
  struct Row {
    int32_t loginSeconds;  // as the login's online-time message gives it
    int32_t frames;        // what the modes read
  };
  const Row rows[] = {{3600, 3600 * 30}, {0, 0}, {-1, -1}};
  auto client = std::make_unique<CGameClient>();
  for (const Row& r : rows) {
    client->OnMSG_BREL_F2C_LOGINONLINETIME(r.loginSeconds);
    client->m_nFrameIndex = 1110;  // 37 s into a match at 30 frames a second
    EXPECT_EQ(DefaultMissionClient().OnlineFrames(), r.frames) << r.loginSeconds;
    EXPECT_EQ(DefaultQuestClient().OnlineFrames(), r.frames) << r.loginSeconds;
  }
  client.reset();
  g_pGameClient = nullptr;
  // No client: unknown.
  EXPECT_EQ(DefaultMissionClient().OnlineFrames(), -1);
  EXPECT_EQ(DefaultQuestClient().OnlineFrames(), -1);
}
