// The game client's network task list, its server clock, the quest result
// request, the room join's commands and the lockstep flags that logging in,
// disconnecting and connecting clear.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "InventoryTestSupport.h"
#include "net/client/GameClient.h"
#include "net/client/GameClientBase.h"
#include "game/MatchTask.h"
#include "net/transport/NetMessage.h"

using invtest::LogCapture;

namespace {

class CTestClient : public CGameClientBase {
 public:
  std::vector<CNetMessage> sent;
  int64_t now = 0;

 protected:
  void QueueRequest(const CNetMessage& message) override { sent.push_back(message); }
  int64_t ReadCounter() const override { return now; }
};

// Counts the passes the client hands to the game mode.
class CCountingRunner : public IMatchTaskRunner {
 public:
  std::vector<bool> passes;
  void RunMatchTasks(bool confirmed) override { passes.push_back(confirmed); }
};

TEST(GameClientTasks, TheBoundListsModeRunsThePassesAndWithoutAMatchTheyDoNothing) {
  CTestClient client;
  CMatchTaskList list;
  CCountingRunner runner;
  client.UpdateTasks(true);
  client.BindTaskList(&list, &runner);
  client.UpdateTasks(true);
  {
    // Unconfirmed steps run no task and only say so.
    LogCapture capture;
    client.UpdateTasks(false);
    EXPECT_TRUE(capture.Has("false logic,Task Skip"));
  }
  EXPECT_EQ(runner.passes, (std::vector<bool>{true}));
  // Unbound when the world goes: the mode is no longer asked.
  client.BindTaskList(nullptr, &runner);
  client.UpdateTasks(true);
  EXPECT_EQ(runner.passes.size(), 1u);
}

TEST(GameClientTasks, ServerTimeRunsOnTheCounterFromTheFrontEndsHello) {
  CTestClient client;
  // Before a login: the local clock.
  const int64_t local = static_cast<int64_t>(std::time(nullptr));
  EXPECT_LE(std::abs(client.GetServerTime64() - local), 2);

  const uint8_t hello[8] = {0x00, 0x10, 0, 0, 0, 0, 0, 0};  // 4096 s
  client.now = 5'000'000;
  client.OnFrontEndHello(nullptr, hello, sizeof hello);
  client.OnLoginAccepted();
  client.now = 5'000'000 + 2'999'999;  // 2.999999 s later: two whole seconds
  EXPECT_EQ(client.GetServerTime64(), 4098);
  client.now = 0;  // a counter that went back counts no time
  EXPECT_EQ(client.GetServerTime64(), 4096);

  // A server time at the top of the range saturates instead of wrapping.
  const uint8_t top[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f};
  client.OnFrontEndHello(nullptr, top, sizeof top);
  client.now = 10'000'000;
  EXPECT_EQ(client.GetServerTime64(), INT64_MAX);
}

TEST(GameClientTasks, QuestResultGoesOutAsTheQuestUpdate) {
  CTestClient client;
  client.SendQuestResult(3, 4, 5);
  ASSERT_EQ(client.sent.size(), 1u);
  EXPECT_EQ(client.sent[0].id, 0x807c);
}

// The room-command stream's messages (0x300c) the client sent, as bytes.
std::vector<std::vector<uint8_t>> RoomData(const CTestClient& client) {
  std::vector<std::vector<uint8_t>> out;
  for (const CNetMessage& m : client.sent) {
    if (m.id != 0x300c || !m.data.Data()) continue;
    out.emplace_back(m.data.Data(), m.data.Data() + m.data.Size());
  }
  return out;
}

TEST(GameClientTasks, RoomJoinPushesCommandsFourteenAndFifteen) {
  CTestClient client;
  // Through the join's registered receive callback, room number at +4.
  invtest::Deliver(0x201e, invtest::Payload().At<uint16_t>(4, 321));
  EXPECT_EQ(client.GetRoomNumber(), 321u);
  const auto sent = RoomData(client);
  ASSERT_EQ(sent.size(), 2u);
  // Each alone, at once: {14, 2} and {15, 2} behind the request's header.
  EXPECT_EQ(sent[0][sent[0].size() - 2], 14);
  EXPECT_EQ(sent[1][sent[1].size() - 2], 15);
}

TEST(GameClientTasks, LoginAndDisconnectEndLockstepAndConnectStartsTheStreamAfresh) {
  const std::vector<uint8_t> start = {4, 0, 9, 0, 0, 0, 0};  // match start, server stream
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    CGameClient client;
    client.OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(1);
    client.OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes{start.data(), static_cast<uint32_t>(start.size())});
    ASSERT_TRUE(client.IsMatchRunning());
    ASSERT_TRUE(client.RoomCommandStream().IsMatchRunning());
    client.RoomCommandStream().PushRoomCommand(30, nullptr, 0);
    ASSERT_FALSE(client.RoomCommandStream().Batch().empty());
    if (way == 0) client.Login(u"a", u"b", nullptr);
    if (way == 1) client.Disconnect();
    if (way == 3) {
      // The game end command leaves lockstep on the stream; the next poll
      // takes the client's flag with it.
      client.RoomCommandStream().SendGameEnd();
      client.RunPacedPoll();
    }
    if (way == 2) {
      client.Connect("127.0.0.1", 9, 0, 3, 0, 0.7f);
      // A new connection: nothing of the old match is left to send.
      EXPECT_TRUE(client.RoomCommandStream().Batch().empty());
      EXPECT_EQ(client.RoomCommandStream().FrameCounter(), 0);
      continue;
    }
    EXPECT_FALSE(client.IsMatchRunning());
    EXPECT_FALSE(client.HasRoomCommandContent());
    // Back to immediate sends: the stream batches nothing any more.
    EXPECT_FALSE(client.RoomCommandStream().IsMatchRunning());
  }
}

}  // namespace
