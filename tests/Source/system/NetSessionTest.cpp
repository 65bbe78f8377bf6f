#include "system/NetSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelSerialize.h"
#include "Source/net/lockstep/MatchCommTestSupport.h"
#include "net/lockstep/CommandRecord.h"
#include "net/lockstep/FramePacer.h"
#include "net/client/GameClient.h"
#include "system/NetChannel.h"
#include "system/NetLocalSession.h"
#include "system/NetMatchSession.h"

namespace {

struct RoomHost : IRoomCommandHost {
  std::vector<std::vector<uint8_t>> sent;
  void SendRoomData(const uint8_t* d, uint32_t n) override { sent.emplace_back(d, d + n); }
};

struct Listener : INetChannelListener {
  std::vector<std::string> calls;
  void OnChannelCommand(int player, const uint8_t* data, uint8_t size) override {
    calls.push_back(std::to_string(player) + ":" + std::string(reinterpret_cast<const char*>(data), size));
  }
};

// A serialized batch of n command records.
std::vector<uint8_t> Batch(int n) {
  BREL_CSerializeX s;
  std::vector<CCommandRecord> r(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float p[3] = {1.0f * i, 0.0f, 0.0f};
    r[static_cast<size_t>(i)].Set(i, 7, 3, p, 0);
    s.AddSerialObject(&r[static_cast<size_t>(i)]);
  }
  std::vector<uint8_t> out(s.GetSize());
  s.Write(out.data(), out.size());
  return out;
}

struct NetSessionTest : ::testing::Test {
  std::unique_ptr<CNetChannelA> a = std::make_unique<CNetChannelA>();
  std::unique_ptr<CNetChannelB> b = std::make_unique<CNetChannelB>();
  std::unique_ptr<CNetChannelC> c = std::make_unique<CNetChannelC>();
  std::unique_ptr<CGameClient> client = std::make_unique<CGameClient>();
  RoomHost roomHost;
  CRoomCommandStream stream{&roomHost};
  matchtest::FakeMatchNet net{5};
  void TearDown() override {
    client.reset();
    g_pGameClient = nullptr;
    a.reset();
    b.reset();
    c.reset();
    g_pNetChannelA = nullptr;
    g_pNetChannelB = nullptr;
    g_pNetChannelC = nullptr;
    g_pNetMatchSession = nullptr;
    g_pNetLocalSession = nullptr;
  }
};

TEST_F(NetSessionTest, AttachCreatesPoolsAndHandsTheLinksToTheRoomStream) {
  CNetMatchSession s;
  s.SetRoomCommandStream(&stream);
  s.Attach();
  EXPECT_EQ(a->Capacity(), 3000);
  EXPECT_EQ(b->Capacity(), 30);
  EXPECT_EQ(c->Capacity(), 30);
  EXPECT_EQ(s.Link(0).m_pChannel, a.get());
  EXPECT_EQ(s.Link(3).m_pChannel, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Link(i).GetId(), 26 + i);
  // A command of the room stream's frame reaches the link's listener.
  Listener l;
  s.SetChannelListener(&l, 3);
  const uint8_t start[7] = {4, 0, 0, 0, 0, 0, 0};
  stream.OnRoomUserData(start, 7);
  const uint8_t bundle[] = {2, 0, 1, 4, 5, 0, 0, 2, 29, 3, 'z'};
  stream.OnRoomUserData(bundle, sizeof bundle);
  stream.CountReceivedFrames();
  stream.DispatchFrameCommands();
  EXPECT_EQ(l.calls, std::vector<std::string>{"4:z"});
}

TEST_F(NetSessionTest, CommandsGoByTheMatchLinkMode) {
  CNetMatchSession s;
  s.SetRoomCommandStream(&stream);
  s.Attach();
  net.Build(2);
  CMatchComm& comm = net.nodes[0]->comm;
  // Commands go only on channels the match registered.
  s.RegisterChannels(&comm);
  net.StartAll();
  g_pMatchComm = &comm;
  const uint8_t d[3] = {1, 2, 3};

  client->m_nMatchLinkMode = 0;
  s.SendCommand(d, 3, 0);
  EXPECT_TRUE(roomHost.sent.empty());

  client->m_nMatchLinkMode = 2;
  s.SendCommand(d, 3, 0);  // lockstep only
  EXPECT_TRUE(roomHost.sent.empty());
  s.SendCommand(d, 3, 1);  // lockstep and the server
  ASSERT_EQ(roomHost.sent.size(), 1u);
  EXPECT_EQ(roomHost.sent[0], (std::vector<uint8_t>{27, 5, 1, 2, 3}));
  comm.Tick();
  SFrameEntry e;
  uint32_t n = 0;
  ASSERT_EQ(comm.GetEntry(0, 0, e, n), CMatchComm::kOk);
  EXPECT_EQ(e.data[0], 2);  // two commands in the entry
  EXPECT_EQ(e.data[4], 26);
  EXPECT_EQ(e.data[9], 27);

  client->m_nMatchLinkMode = 1;
  s.SendCommand(d, 3, 2);
  EXPECT_EQ(roomHost.sent.back(), (std::vector<uint8_t>{28, 5, 1, 2, 3}));
  g_pMatchComm = nullptr;
}

TEST_F(NetSessionTest, LockstepDispatchReachesTheRegisteredLinksOnly) {
  CNetMatchSession s;
  s.Attach();
  net.Build(1);
  CMatchComm& comm = net.nodes[0]->comm;
  comm.Init(nullptr, net.nodes[0].get());  // no test handler: the session's links
  comm.SetPlayers(1, nullptr);
  s.RegisterChannels(&comm);
  ASSERT_EQ(comm.Start(0, 0), CMatchComm::kOk);
  Listener l0, l3;
  s.SetChannelListener(&l0, 0);
  s.SetChannelListener(&l3, 3);
  const uint8_t x = 'x';
  comm.AddCommand(26, &x, 1);
  comm.Tick();
  EXPECT_EQ(comm.Update(), CMatchComm::kOk);
  EXPECT_EQ(l0.calls, std::vector<std::string>{"0:x"});
  // Channel 29 is not registered: the command is refused at once and the
  // frame runs without it instead of stalling the match.
  EXPECT_NE(comm.AddCommand(29, &x, 1), CMatchComm::kOk);
  comm.Tick();
  EXPECT_EQ(comm.Update(), CMatchComm::kOk);
  EXPECT_EQ(comm.CurrentFrame(), 2u);
  EXPECT_TRUE(l3.calls.empty());
  EXPECT_EQ(l0.calls, std::vector<std::string>{"0:x"});
}

TEST_F(NetSessionTest, EnabledLinksQueueRecordsWithFrameMarkers) {
  CNetMatchSession s;
  s.Attach();
  s.EnableChannels(true);
  const std::vector<uint8_t> two = Batch(2);
  CNetChannelLink& link = s.LinkAt(0);
  client->m_nFrameIndex = 1;
  link.OnReceive(0, two.data(), static_cast<uint8_t>(two.size()));
  link.OnReceive(1, two.data(), static_cast<uint8_t>(two.size()));
  client->m_nFrameIndex = 2;
  link.OnReceive(0, two.data(), static_cast<uint8_t>(two.size()));
  ASSERT_EQ(a->Count(), 7u);  // 2 + 2, a marker, 2
  EXPECT_EQ(a->At(0)->flag, 1);
  EXPECT_EQ(a->At(1)->position, 1);
  EXPECT_EQ(a->At(1)->batchSize, 2);
  EXPECT_EQ(a->At(4)->flag, 0);
  EXPECT_EQ(a->At(4)->frameIndex, 2);
  EXPECT_NEAR(a->At(6)->record.m_vPosition[0], 1.0f, 0.01f);
  // A malformed batch is dropped whole.
  std::vector<uint8_t> bad = two;
  bad[0] = 9;
  link.OnReceive(0, bad.data(), static_cast<uint8_t>(bad.size()));
  EXPECT_EQ(a->Count(), 7u);
  while (!a->IsEmpty()) a->PopFront();
  // A batch the pool has no room for is dropped whole too.
  const std::vector<uint8_t> ten = Batch(10);
  for (int i = 0; i < 300; ++i) a->Receive(ten.data(), static_cast<uint32_t>(ten.size()), 0);
  EXPECT_EQ(a->Count(), 3000u);
  EXPECT_FALSE(a->Receive(ten.data(), static_cast<uint32_t>(ten.size()), 0));
  a->PopFront();
  EXPECT_FALSE(a->Receive(ten.data(), static_cast<uint32_t>(ten.size()), 0));
  EXPECT_EQ(a->Count(), 2999u);
}

// With a record pool set, each queued message holds one of its records:
// popping gives it back, and a batch the record pool has no room for is
// dropped whole although the channel has room.
TEST_F(NetSessionTest, QueuedMessagesHoldRecordsOfTheRecordPool) {
  std::vector<ListnNode> storage(3);
  ListnPool records;
  ASSERT_TRUE(records.Create(storage.data(), 3));
  CNetMatchSession s;
  s.SetRecordPool(&records);
  s.Attach();
  const std::vector<uint8_t> two = Batch(2);
  ASSERT_TRUE(a->Receive(two.data(), static_cast<uint32_t>(two.size()), 1));
  EXPECT_EQ(records.UsedCount(), 2);
  EXPECT_EQ(records.UsedList().Head()->userPtr, a->At(0));
  EXPECT_FALSE(a->Receive(two.data(), static_cast<uint32_t>(two.size()), 1));
  EXPECT_EQ(a->Count(), 2u);
  EXPECT_EQ(records.UsedCount(), 2);
  a->PopFront();
  EXPECT_EQ(records.UsedCount(), 1);
  EXPECT_TRUE(a->Receive(nullptr, 0, 2));  // a frame marker takes one too
  EXPECT_EQ(records.UsedCount(), 2);
  a->Clear();
  EXPECT_EQ(records.UsedCount(), 0);
  EXPECT_EQ(records.HighWaterMark(), 2);
}

struct StepHost : IFramePacingHost {
  std::string trace;
  void OnSyncBegin() override { trace += 'B'; }
  void OnSceneUpdate() override { trace += 'S'; }
  uint32_t CountReceivedFrames() override { return 0; }
  void DispatchFrameCommands() override {}
  void FlushRoomCommands() override {}
  void MarkFrame() override {}
  void UpdateNetwork() override {}
  bool IsMatchRunning() override { return false; }
  bool IsPeerToPeer() override { return false; }
};

TEST_F(NetSessionTest, LocalSessionRunsOneFramePerPollAndDeliversAtOnce) {
  CNetLocalSession s;
  StepHost host;
  s.SetFrameHost(&host);
  s.Poll();
  EXPECT_EQ(host.trace, "BS");
  s.m_bActive = 0;
  s.Poll();
  EXPECT_EQ(host.trace, "BS");
  Listener l;
  s.SetChannelListener(&l, 2);
  const uint8_t d[2] = {'h', 'i'};
  s.SendCommand(d, 2, 2);
  EXPECT_EQ(l.calls, std::vector<std::string>{"-1:hi"});
}

}  // namespace

// The polls of a server-paced match's life: frames of their own before
// it, none while it runs (the lockstep paces them, and the stream may run
// on after the world ended), frames again once it went back to the menus
// with the link mode still set, so the loading state can bring the GUI
// back; a new match under the same link stops them again.
TEST(NetMatchSessionFrames, PollsPostFramesOutsideAMatchOnly) {
  struct Poll {
    int linkMode;
    bool started, lockstep;
    bool posts;
  };
  const Poll polls[] = {
      {0, false, false, true},  // the menus before any match
      {1, false, true, false},  // the game start: the lockstep runs, the world not yet
      {1, true, true, false},   // the match
      {1, false, true, false},  // the world ended, the stream not yet
      {1, false, false, true},  // back to the menus, link mode still 1: the loading state needs frames
      {1, true, false, false},  // the next match of the same link
      {1, false, false, true},
      {0, false, false, true},  // the link is gone
      {1, false, false, false}, // a new link before its match: no match played since
  };
  bool played = false;
  for (size_t i = 0; i < std::size(polls); ++i) {
    const Poll& p = polls[i];
    EXPECT_EQ(CNetMatchSession::PostsOwnFrame(p.linkMode, p.started, p.lockstep, played), p.posts) << "poll " << i;
  }
}
