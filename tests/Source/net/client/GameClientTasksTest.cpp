// The game client's network task list, its server clock, the quest result
// request, the room join's commands and the lockstep flags that logging in,
// disconnecting and connecting clear.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "InventoryTestSupport.h"
#include "net/client/GameClient.h"
#include "net/client/GameClientBase.h"
#include "net/client/GameTask.h"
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

// A task that logs its updates and its deletion; `finishAt` updates in, it
// finishes with the given flag.
class CLogTask : public CGameTask {
 public:
  CLogTask(const char* name, std::vector<std::string>& log, int finishAt = -1)
      : CGameTask(0, name), m_log(log), m_finishAt(finishAt) {}
  ~CLogTask() override { m_log.push_back("~" + GetName()); }
  void Update(float seconds) override {
    m_log.push_back(GetName() + std::to_string(static_cast<int>(seconds * 3000.0f + 0.5f)));
    if (--m_finishAt == 0) Finish(false);
    CGameTask::Update(seconds);
  }

 private:
  std::vector<std::string>& m_log;
  int m_finishAt;
};

template <typename T>
T* Add(CGameClientBase& client, T* task) {
  client.AddTask(task);
  return task;
}

TEST(GameClientTasks, OnePassUpdatesRunningTasksAndDeletesDeadOnes) {
  std::vector<std::string> log;
  CTestClient client;
  CLogTask* a = Add(client, new CLogTask("a", log, 1));         // dies in its own update
  CLogTask* b = Add(client, new CLogTask("b", log));            // stays inactive
  CLogTask* c = Add(client, new CLogTask("c", log));            // finishing: one more update
  CLogTask* d = Add(client, new CLogTask("d", log));            // dead before the pass
  a->Start(5);
  c->Start(0);
  c->Finish(true);
  d->Start(0);
  d->Finish(false);
  EXPECT_EQ(a->GetCounter(), 5);
  EXPECT_EQ(b->GetStatus(), TASK_INACTIVE);

  // No game setting: 30 frames a second, 1/30 s (100 in three-thousandths).
  client.UpdateTasks(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a100", "~a", "c100", "~c", "~d"}));
  EXPECT_EQ(client.TaskCount(), 1u);
  EXPECT_EQ(client.FindTask("b"), b);

  // Unconfirmed steps run no task and only say so.
  b->Start(0);
  log.clear();
  {
    LogCapture capture;
    client.UpdateTasks(false);
    EXPECT_TRUE(capture.Has("false logic,Task Skip"));
  }
  EXPECT_TRUE(log.empty());
}

TEST(GameClientTasks, FindTaskByNameAndClear) {
  std::vector<std::string> log;
  CTestClient client;
  CLogTask* first = Add(client, new CLogTask("Goal", log));
  Add(client, new CLogTask("Goal", log));
  Add(client, new CLogTask("WaitTask", log));
  EXPECT_EQ(client.FindTask("Goal"), first);
  EXPECT_EQ(client.FindTask("goal"), nullptr);
  EXPECT_EQ(client.FindTask("AnimTask"), nullptr);
  client.ClearTasks();
  EXPECT_EQ(client.TaskCount(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"~Goal", "~Goal", "~WaitTask"}));
}

// A task that clears the list from its update, as a new match world does.
class CClearingTask : public CGameTask {
 public:
  CClearingTask(CGameClientBase& client, int& deleted) : CGameTask(0, "Clear"), m_client(client), m_deleted(deleted) {}
  ~CClearingTask() override { ++m_deleted; }
  void Update(float) override { m_client.ClearTasks(); }

 private:
  CGameClientBase& m_client;
  int& m_deleted;
};

TEST(GameClientTasks, ClearingFromInsideAnUpdateEmptiesTheListAfterThePass) {
  int deleted = 0;
  std::vector<std::string> log;
  CTestClient client;
  Add(client, new CClearingTask(client, deleted))->Start(0);
  Add(client, new CLogTask("after", log))->Start(0);
  client.UpdateTasks(true);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(client.TaskCount(), 0u);
  EXPECT_EQ(log, std::vector<std::string>{"~after"});  // never updated once the clear was asked
}

TEST(GameClientTasks, TaskStatesFollowStartFinishPauseResume) {
  std::vector<std::string> log;
  CLogTask t("t", log);  // no game client: the creator owns it
  EXPECT_FALSE(t.Resume());
  EXPECT_TRUE(t.Start(3));
  EXPECT_TRUE(t.Pause());
  EXPECT_EQ(t.GetStatus(), TASK_INACTIVE);
  EXPECT_TRUE(t.Resume());
  EXPECT_EQ(t.GetStatus(), TASK_RUNNING);
  EXPECT_TRUE(t.Finish(true));
  EXPECT_FALSE(t.Finish(false));  // a finishing task is never revived or killed twice
  EXPECT_EQ(t.GetStatus(), TASK_FINISHING);
}

TEST(GameClientTasks, EveryPollOutsideAMatchRunsTheTaskList) {
  std::vector<std::string> log;
  CTestClient client;
  Add(client, new CLogTask("t", log))->Start(0);
  client.RunPacedPoll();
  EXPECT_TRUE(log.empty());  // the game is not ready: no scene step, no task
  client.m_bGameReady = 1;
  client.RunPacedPoll();
  client.RunPacedPoll();
  EXPECT_EQ(log, (std::vector<std::string>{"t100", "t100"}));
}

TEST(GameClientTasks, TasksRegisterWithTheGameClientAndDieWithIt) {
  std::vector<std::string> log;
  {
    CGameClient client;
    new CLogTask("MissionTask", log);
    ASSERT_NE(client.FindTask("MissionTask"), nullptr);
  }
  EXPECT_EQ(log, std::vector<std::string>{"~MissionTask"});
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
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    CGameClient client;
    client.OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes{start.data(), static_cast<uint32_t>(start.size())});
    ASSERT_TRUE(client.IsMatchRunning());
    ASSERT_TRUE(client.RoomCommandStream().IsMatchRunning());
    client.RoomCommandStream().PushRoomCommand(30, nullptr, 0);
    ASSERT_FALSE(client.RoomCommandStream().Batch().empty());
    if (way == 0) client.Login(u"a", u"b", nullptr);
    if (way == 1) client.Disconnect();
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
