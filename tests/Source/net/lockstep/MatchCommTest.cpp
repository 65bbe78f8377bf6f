#include "net/lockstep/MatchComm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "Platform/ByteOrder.h"
#include "Source/net/lockstep/MatchCommTestSupport.h"

using namespace matchtest;

namespace {

// A one-command entry payload: count 1, channel, size, bytes.
std::vector<uint8_t> OneCommand(uint8_t channel, const std::string& bytes) {
  std::vector<uint8_t> d(4, 0);
  yb::StoreLE<uint32_t>(d.data(), 1);
  d.push_back(channel);
  d.push_back(static_cast<uint8_t>(bytes.size()));
  d.insert(d.end(), bytes.begin(), bytes.end());
  return d;
}

std::vector<uint8_t> SP(uint8_t owner, const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& entries) {
  std::vector<uint8_t> buf(match::kPacketSize);
  CSPWriter w;
  w.Begin(buf.data(), owner);
  for (const auto& e : entries) EXPECT_TRUE(w.Add(e.first, static_cast<uint8_t>(e.second.size()), e.second.data()));
  buf.resize(w.Length());
  return buf;
}

std::vector<uint32_t> GPFrames(const std::vector<uint8_t>& packet) {
  SGPView gp;
  std::vector<uint32_t> out;
  if (!ReadGP(packet.data(), packet.size(), gp)) return out;
  for (size_t i = 0; i < gp.count; ++i) out.push_back(gp.Frame(i));
  return out;
}

// Two players: node 0 under test (id 100, seat 0), peer 101 (seat 1) only
// as an address; the test speaks for the peer by hand.
struct TwoPlayers : ::testing::Test {
  FakeMatchNet net{7};
  MatchNode* me = nullptr;
  void SetUp() override {
    net.Build(2);
    me = net.nodes[0].get();
    ASSERT_EQ(me->comm.Start(0, 0), CMatchComm::kOk);
    me->recordSent = true;
  }
  void FromPeer(const std::vector<uint8_t>& p) {
    me->comm.OnMatchPacket(p.data(), static_cast<uint32_t>(p.size()), 101, 0);
  }
  void PeerFrames(uint32_t from, uint32_t to) {
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> e;
    for (uint32_t f = from; f < to; ++f) e.push_back({f, {}});
    FromPeer(SP(1, e));
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) me->comm.Tick();
  }
};

TEST(MatchCommStateTest, StatesAndCodes) {
  FakeMatchNet net{1};
  MatchNode node(&net, 100, 0);
  CMatchComm& c = node.comm;
  c.SetManualTick(true);
  EXPECT_EQ(c.GetState(), CMatchComm::kUnbound);
  EXPECT_EQ(c.SetPlayers(1, nullptr), CMatchComm::kNotBound);
  EXPECT_EQ(c.Start(0, 0), CMatchComm::kStartRefused);
  EXPECT_FALSE(c.Init(nullptr));
  EXPECT_TRUE(c.Init(nullptr, &node));
  EXPECT_EQ(c.GetState(), CMatchComm::kBound);
  // The login's unbinding keeps the host for the next match.
  EXPECT_FALSE(c.Init(nullptr));
  EXPECT_EQ(c.Host(), &node);
  EXPECT_EQ(c.GetState(), CMatchComm::kUnbound);
  EXPECT_TRUE(c.Init(nullptr, &node));
  EXPECT_EQ(c.Start(0, 0), CMatchComm::kStartRefused);  // players not set
  EXPECT_EQ(c.RequestFinish(), CMatchComm::kNotRunning);
  EXPECT_EQ(c.Stop(), CMatchComm::kNotRunning);
  EXPECT_EQ(c.SetPlayers(1, nullptr), CMatchComm::kOk);
  EXPECT_EQ(c.PlayerId(0), -1);
  EXPECT_EQ(c.RegisterChannel(26, &node), CMatchComm::kOk);
  EXPECT_EQ(c.RegisterChannel(126, &node), CMatchComm::kChannelTaken);  // same slot modulo 100
  EXPECT_EQ(c.Start(0, 0), CMatchComm::kOk);
  EXPECT_EQ(c.SetPlayers(1, nullptr), CMatchComm::kRunning);
  EXPECT_EQ(c.Start(0, 0), CMatchComm::kStartRefused);  // a second start stops the match
  EXPECT_EQ(c.GetState(), CMatchComm::kStopped);
  EXPECT_EQ(c.Start(0, 0), CMatchComm::kOk);  // from 5
  EXPECT_EQ(c.RequestFinish(), CMatchComm::kOk);
  EXPECT_EQ(c.Update(), CMatchComm::kNotRunning);
  EXPECT_EQ(c.Start(0, 0), CMatchComm::kOk);  // from 4
  int32_t frames[6];
  EXPECT_EQ(c.GetPlayerFrames(frames), 0);
  EXPECT_EQ(c.Stop(), CMatchComm::kOk);
  EXPECT_EQ(c.GetPlayerFrames(frames), -1);
  g_pMatchComm = nullptr;
}

TEST(MatchCommStateTest, RateCorrectionAndRunCounts) {
  struct Case {
    uint32_t c, l, h;
    int32_t a;
  } cases[] = {
      {0, 10, 10, -2}, {0, 30, 30, -5}, {0, 4, 4, 0},   {10, 10, 40, 10},
      {10, 10, 14, 2}, {0, 30, 40, -1}, {0, 0, 1, 0},   {5, 5, 5, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(CMatchComm::RateCorrection(k.c, k.l, k.h), k.a) << k.c << " " << k.l << " " << k.h;
  for (uint32_t n : {8u, 9u, 12u}) EXPECT_EQ(CMatchComm::FramesToRun(n, 12), 3u);
  for (uint32_t n : {4u, 7u}) EXPECT_EQ(CMatchComm::FramesToRun(n, 12), 2u);
  for (uint32_t n : {1u, 3u}) EXPECT_EQ(CMatchComm::FramesToRun(n, 12), 1u);
}

TEST_F(TwoPlayers, RunsThreeTwoOrOneFramesPerUpdate) {
  struct Case {
    uint32_t complete, ran;
  } cases[] = {{12, 3}, {8, 3}, {7, 2}, {4, 2}, {3, 1}, {1, 1}};
  for (const Case& k : cases) {
    const uint32_t c0 = me->comm.CurrentFrame();
    Ticks(static_cast<int>(k.complete));
    PeerFrames(c0, c0 + k.complete);
    ASSERT_EQ(me->comm.Update(), CMatchComm::kOk);
    EXPECT_EQ(me->comm.CurrentFrame() - c0, k.ran) << k.complete;
    // Work off the rest before the next case.
    while (me->comm.Update() == CMatchComm::kOk) {
    }
    ASSERT_EQ(me->comm.CurrentFrame(), c0 + k.complete);
  }
}

TEST_F(TwoPlayers, StallsAtThirtyUnconfirmedFrames) {
  Ticks(50);
  EXPECT_EQ(me->comm.LocalFrame(), 30u);
  EXPECT_EQ(me->comm.Update(), CMatchComm::kNoCompleteFrame);
  PeerFrames(0, 1);
  EXPECT_EQ(me->comm.Update(), CMatchComm::kOk);
  EXPECT_EQ(me->comm.CurrentFrame(), 1u);
  Ticks(5);
  EXPECT_EQ(me->comm.LocalFrame(), 31u);
}

TEST_F(TwoPlayers, EachEntryGoesOutInTwoConsecutivePackets) {
  Ticks(1);
  me->comm.Update();
  EXPECT_TRUE(me->sent.empty());  // one entry waits for a second
  Ticks(2);
  me->comm.Update();
  Ticks(2);
  me->comm.Update();
  ASSERT_EQ(me->sent.size(), 2u);
  CSPReader r;
  ASSERT_TRUE(r.Open(me->sent[0].second.data(), me->sent[0].second.size()));
  EXPECT_EQ(r.Count(), 3);
  ASSERT_TRUE(r.Open(me->sent[1].second.data(), me->sent[1].second.size()));
  EXPECT_EQ(r.Count(), 5);
  uint32_t f = 0;
  uint8_t n = 0;
  const uint8_t* d = nullptr;
  std::vector<uint32_t> frames;
  while (r.Next(f, n, d)) frames.push_back(f);
  EXPECT_EQ(frames, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST_F(TwoPlayers, AsksOnlyForTheFramesItLacks) {
  Ticks(10);
  PeerFrames(0, 4);
  while (me->comm.Update() == CMatchComm::kOk) {
  }
  ASSERT_EQ(me->comm.CurrentFrame(), 4u);
  FromPeer(SP(1, {{5, {}}}));
  me->sent.clear();
  FromPeer(SP(1, {{7, {}}}));
  ASSERT_EQ(me->sent.size(), 1u);
  EXPECT_EQ(me->sent[0].first, 101u);
  EXPECT_EQ(GPFrames(me->sent[0].second), (std::vector<uint32_t>{4, 6}));
}

TEST_F(TwoPlayers, ResendRequestEveryFourStalledUpdates) {
  Ticks(6);
  me->sent.clear();
  int gp = 0;
  for (int i = 0; i < 12; ++i) {
    me->comm.Update();
    for (auto& s : me->sent)
      if (match::KindOf(s.second.data(), s.second.size()) == match::PacketKind::GP) ++gp;
    me->sent.clear();
  }
  EXPECT_EQ(gp, 3);
}

TEST_F(TwoPlayers, AnswersResendRequestsSplitToFitAndEmptyWhenOverwritten) {
  // 30 local entries of 250 bytes each.
  std::string big(244, 'x');
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(me->comm.AddCommand(26, reinterpret_cast<const uint8_t*>(big.data()), static_cast<uint32_t>(big.size())),
              CMatchComm::kOk);
    me->comm.Tick();
  }
  uint32_t frames[30];
  for (uint32_t i = 0; i < 30; ++i) frames[i] = i;
  uint8_t gp[1024];
  size_t len = WriteGP(gp, sizeof gp, 0, frames, 30);
  me->sent.clear();
  me->comm.OnMatchPacket(gp, static_cast<uint32_t>(len), 101, 0);
  size_t entries = 0;
  for (auto& s : me->sent) {
    EXPECT_LE(s.second.size(), match::kPacketSize);
    EXPECT_EQ(s.first, 101u);
    CSPReader r;
    ASSERT_TRUE(r.Open(s.second.data(), s.second.size()));
    entries += r.Count();
  }
  EXPECT_GT(me->sent.size(), 1u);
  EXPECT_EQ(entries, 30u);

  // A frame the ring does not hold gets an answer with no entries.
  uint32_t gone = 500;
  len = WriteGP(gp, sizeof gp, 0, &gone, 1);
  me->sent.clear();
  me->comm.OnMatchPacket(gp, static_cast<uint32_t>(len), 101, 0);
  ASSERT_EQ(me->sent.size(), 1u);
  EXPECT_EQ(me->sent[0].second.size(), 4u);
  // A count that runs past the packet is dropped unanswered.
  gp[3] = 200;
  me->sent.clear();
  me->comm.OnMatchPacket(gp, static_cast<uint32_t>(len), 101, 0);
  EXPECT_TRUE(me->sent.empty());
}

TEST_F(TwoPlayers, RefusesPacketsThatDoNotBelongToTheSender) {
  // An SP naming the peer's slot, from someone else.
  const auto p = SP(1, {{0, {}}});
  me->comm.OnMatchPacket(p.data(), static_cast<uint32_t>(p.size()), 999, 0);
  EXPECT_FALSE(me->comm.Holds(1, 0));
  // The peer naming the local slot.
  FromPeer(SP(0, {{0, {}}}));
  EXPECT_FALSE(me->comm.Holds(0, 0));
  // An entry that runs past the end drops the whole packet.
  auto bad = SP(1, {{0, {}}, {1, OneCommand(26, "ab")}});
  bad.pop_back();
  FromPeer(bad);
  EXPECT_FALSE(me->comm.Holds(1, 0));
  // Entries outside the ring window are ignored, also for the highest frame.
  FromPeer(SP(1, {{100, {}}, {5000, {}}}));
  EXPECT_FALSE(me->comm.Holds(1, 100));
  EXPECT_EQ(me->comm.HighestFrame(), 0u);
  FromPeer(SP(1, {{0, {}}}));
  EXPECT_TRUE(me->comm.Holds(1, 0));
}

TEST_F(TwoPlayers, AddCommandLimits) {
  const uint8_t b[255] = {};
  EXPECT_EQ(me->comm.AddCommand(26, b, 0), CMatchComm::kEmptyCommand);
  EXPECT_EQ(me->comm.AddCommand(26, b, 250), CMatchComm::kEntryFull);  // 4 + 2 + 250 > 255
  EXPECT_EQ(me->comm.AddCommand(26, b, 249), CMatchComm::kOk);
  EXPECT_EQ(me->comm.AddCommand(26, b, 1), CMatchComm::kEntryFull);
  me->comm.Tick();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(me->comm.AddCommand(26, b, 1), CMatchComm::kOk);
  EXPECT_EQ(me->comm.AddCommand(26, b, 1), CMatchComm::kEntryFull);  // 21st command
  me->comm.Tick();
  // What every receiver would remove is not sent: an unregistered channel;
  // sizes that would wrap the room check.
  EXPECT_EQ(me->comm.AddCommand(29, b, 1), CMatchComm::kNoHandler);
  for (uint32_t huge : {0xFFFFFFFFu, 0xFFFFFFFCu, 256u})
    EXPECT_EQ(me->comm.AddCommand(26, b, huge), CMatchComm::kEntryFull) << huge;
  EXPECT_EQ(me->comm.AddCommand(126, b, 1), CMatchComm::kOk);  // channel slot 26
}

// An entry's commands as bytes: count, then {channel, size, bytes}.
std::vector<uint8_t> Commands(int32_t count, const std::vector<std::pair<uint8_t, std::string>>& cmds) {
  std::vector<uint8_t> d(4, 0);
  yb::StoreLE<int32_t>(d.data(), count);
  for (const auto& c : cmds) {
    d.push_back(c.first);
    d.push_back(static_cast<uint8_t>(c.second.size()));
    d.insert(d.end(), c.second.begin(), c.second.end());
  }
  return d;
}

TEST(MatchCommRefusalTest, BadCommandsAreRefusedAlikeAndTheFrameRuns) {
  // Slot 1 sends the same malformed entry for frame 0 to both other
  // players: both remove the same commands and run the frame with the rest.
  struct Case {
    const char* what;
    std::vector<uint8_t> entry;
    const char* runs;
  } cases[] = {
      {"size 0 last", Commands(2, {{26, "a"}, {26, ""}}), "1:a;"},
      {"size 0 first", Commands(2, {{26, ""}, {26, "b"}}), "1:b;"},
      {"unregistered channel last", Commands(2, {{26, "a"}, {29, "b"}}), "1:a;"},
      {"unregistered channel only", Commands(1, {{29, "b"}}), ""},
      {"channel id of the same slot", Commands(1, {{126, "x"}}), "1:x;"},
      {"21 commands", Commands(21, {{26, "a"}}), ""},
      {"negative count", Commands(-1, {{26, "a"}}), ""},
      {"count runs past the entry", Commands(2, {{26, "a"}}), ""},
      {"shorter than its count", {1, 0}, ""},
      {"good", Commands(2, {{26, "a"}, {26, "b"}}), "1:a;1:b;"},
  };
  for (const Case& k : cases) {
    FakeMatchNet net{5};
    net.Build(3);
    net.StartAll();
    const auto sp = SP(1, {{0, k.entry}, {1, {}}});
    for (int i : {0, 2}) {
      MatchNode& n = *net.nodes[i];
      n.comm.Tick();
      n.comm.Tick();
      n.comm.Update();  // sends frames 0 and 1
    }
    for (int i : {0, 2}) net.nodes[i]->comm.OnMatchPacket(sp.data(), static_cast<uint32_t>(sp.size()), 101, 0);
    net.Pump();
    for (int i : {0, 2}) {
      MatchNode& n = *net.nodes[i];
      EXPECT_EQ(n.comm.Update(), CMatchComm::kOk) << k.what;
      ASSERT_GE(n.Frames().size(), 1u) << k.what << " node " << i;
      EXPECT_EQ(n.Frames()[0], k.runs) << k.what << " node " << i;
    }
    g_pMatchComm = nullptr;
  }
}

TEST_F(TwoPlayers, UnregisteredChannelInTheMiddleIsSkipped) {
  std::vector<uint8_t> d(4, 0);
  yb::StoreLE<uint32_t>(d.data(), 2);
  for (uint8_t ch : {29, 26}) {
    d.push_back(ch);
    d.push_back(1);
    d.push_back('q');
  }
  Ticks(1);
  FromPeer(SP(1, {{0, d}}));
  EXPECT_EQ(me->comm.Update(), CMatchComm::kOk);
  ASSERT_EQ(me->Frames().size(), 1u);
  EXPECT_EQ(me->Frames()[0], "1:q;");
}

TEST_F(TwoPlayers, FinishEntryAndAnswer) {
  SFrameEntry e;
  e.player = 1;
  e.frame = 0;
  uint8_t dp[300];
  size_t len = WriteDP(dp, sizeof dp, e);
  me->sent.clear();
  me->comm.OnMatchPacket(dp, static_cast<uint32_t>(len), 999, 0);  // not the slot's player
  EXPECT_TRUE(me->sent.empty());
  EXPECT_EQ(me->comm.GetPlayerState(1), CMatchComm::kActive);
  me->comm.OnMatchPacket(dp, static_cast<uint32_t>(len), 101, 0);
  EXPECT_EQ(me->comm.GetPlayerState(1), CMatchComm::kFinished);
  EXPECT_TRUE(me->comm.Holds(1, 0));
  ASSERT_EQ(me->sent.size(), 1u);
  uint8_t index = 9;
  ASSERT_TRUE(ReadRD(me->sent[0].second.data(), me->sent[0].second.size(), index));
  EXPECT_EQ(index, 0);
  // A finished player's entries are no longer taken.
  FromPeer(SP(1, {{1, {}}}));
  EXPECT_FALSE(me->comm.Holds(1, 1));
  // "RD" only for the sender's own slot.
  uint8_t rd[8];
  WriteRD(rd, 8, 1);
  me->comm.OnMatchPacket(rd, 8, 999, 0);
  EXPECT_EQ(me->comm.GetPlayerState(1), CMatchComm::kFinished);
  me->comm.OnMatchPacket(rd, 8, 101, 0);
  EXPECT_EQ(me->comm.GetPlayerState(1), CMatchComm::kAcknowledged);
}

TEST(MatchCommFinishTest, HandshakeCompletesWithTheLocalSlotAndDropsAfterTheFinalFrame) {
  FakeMatchNet net{9};
  net.Build(3);
  net.StartAll();
  MatchNode& me = *net.nodes[0];
  auto from = [&](uint32_t id, const std::vector<uint8_t>& p) {
    me.comm.OnMatchPacket(p.data(), static_cast<uint32_t>(p.size()), id, 0);
  };
  // Slot 1 plays frames 0 to 2 and finishes with its final entry at 3.
  from(101, SP(1, {{0, {}}, {1, {}}, {2, {}}}));
  SFrameEntry e;
  e.player = 1;
  e.frame = 3;
  const auto bye = OneCommand(26, "bye");
  e.length = static_cast<uint8_t>(bye.size());
  std::memcpy(e.data, bye.data(), bye.size());
  std::vector<uint8_t> dp(300);
  dp.resize(WriteDP(dp.data(), dp.size(), e));
  from(101, dp);
  EXPECT_EQ(me.comm.GetPlayerState(1), CMatchComm::kFinished);
  EXPECT_EQ(me.comm.DropFrame(1), 4u);
  // The other player's answer completes the handshake: the local slot,
  // which nobody answers for, does not hold it up.
  std::vector<uint8_t> rd(8);
  WriteRD(rd.data(), rd.size(), 2);
  from(102, rd);
  EXPECT_EQ(me.comm.GetPlayerState(1), CMatchComm::kDropped);
  EXPECT_EQ(me.comm.GetPlayerState(2), CMatchComm::kAcknowledged);
  EXPECT_EQ(me.comm.GetPlayerState(0), CMatchComm::kActive);
  // Frames up to the final one need slot 1; later ones run without it.
  for (int i = 0; i < 8; ++i) me.comm.Tick();
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> two;
  for (uint32_t f = 0; f < 8; ++f) two.push_back({f, {}});
  from(102, SP(2, two));
  while (me.comm.Update() == CMatchComm::kOk) {
  }
  EXPECT_EQ(me.comm.CurrentFrame(), 8u);
  ASSERT_GE(me.Frames().size(), 4u);
  EXPECT_EQ(me.Frames()[3], "1:bye;");
  g_pMatchComm = nullptr;
}

TEST_F(TwoPlayers, PlayerFrames) {
  int32_t f[6];
  Ticks(3);
  ASSERT_EQ(me->comm.GetPlayerFrames(f), 0);
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[1], -1);
  EXPECT_EQ(f[2], -1);
}

// ---- Whole matches over the in-memory network ----

struct MatchRun {
  uint32_t players;
  NetConditions cond;
  uint32_t seed;
};

// Returns the number of resend requests sent.
int RunMatch(const MatchRun& run, size_t frames) {
  FakeMatchNet net(run.seed, run.cond);
  net.Build(run.players);
  net.StartAll();
  std::mt19937 commands(run.seed * 31 + 1);
  size_t steps = 0;
  auto minFrame = [&] {
    uint32_t m = UINT32_MAX;
    for (auto& n : net.nodes) m = std::min(m, n->comm.CurrentFrame());
    return m;
  };
  while (minFrame() < frames && steps < 20000) {
    ++steps;
    for (auto& n : net.nodes) {
      if (commands() % 3 == 0) {
        const std::string text = std::to_string(n->id()) + "@" + std::to_string(steps);
        n->comm.AddCommand(26, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
      }
      // Nodes tick at slightly different rates, as real clocks do.
      if (commands() % 10 != 0) n->comm.Tick();
      n->comm.Update();
    }
    net.Pump();
  }
  EXPECT_GE(minFrame(), frames) << "stalled after " << steps << " steps";
  ExpectSameFrames(net, frames);
  for (auto& n : net.nodes) EXPECT_TRUE(n->lost.empty()) << "node " << n->id();
  // Every player's commands appear in the run.
  const auto f = net.nodes[0]->Frames();
  for (uint32_t p = 0; p < run.players; ++p) {
    bool seen = false;
    for (size_t i = 0; i < frames && i < f.size() && !seen; ++i) seen = f[i].find(std::to_string(p) + ":" + std::to_string(100 + p)) != std::string::npos;
    EXPECT_TRUE(seen) << "player " << p;
  }
  return net.resendRequests;
}

TEST(MatchCommNetworkTest, ThreePlayersOnACleanNetwork) { RunMatch({3, {}, 11}, 300); }

TEST(MatchCommNetworkTest, ThreePlayersUnderLossDuplicationAndReordering) {
  RunMatch({3, {0.3, 0.2, 6}, 12}, 300);
}

TEST(MatchCommNetworkTest, SixPlayersUnderLossDuplicationAndReordering) {
  RunMatch({6, {0.25, 0.2, 8}, 13}, 300);
}

TEST(MatchCommNetworkTest, SixPlayersUnderHeavyLoss) { RunMatch({6, {0.6, 0.1, 3}, 14}, 150); }

TEST(MatchCommNetworkTest, ResendRecoversFromABlackout) {
  // Everything sent for a while is lost, both copies of every entry among
  // it: only "GP" and its answers can fill the gap.
  NetConditions c;
  c.blackoutFrom = 40;
  c.blackoutTo = 70;
  EXPECT_GT(RunMatch({3, c, 15}, 200), 0);
  c.drop = 0.2;
  c.maxDelay = 4;
  EXPECT_GT(RunMatch({6, c, 16}, 200), 0);
}

// ---- A peer that goes silent ----

struct LostRun {
  uint32_t players;
  NetConditions cond;
  uint32_t seed;
  uint64_t at;          // the step from which the last slot is silent
  bool towardsFirstOnly;  // it still talks to everyone but node 0
};

// The last slot goes silent; the others must drop it at the same frame and
// play on with the same frames.
void RunLostMatch(const LostRun& run, size_t frames) {
  FakeMatchNet net(run.seed, run.cond);
  net.Build(run.players);
  net.StartAll();
  const uint32_t lost = run.players - 1;
  const uint32_t lostId = 100 + lost;
  std::mt19937 commands(run.seed * 7 + 3);
  auto minFrame = [&] {
    uint32_t m = UINT32_MAX;
    for (uint32_t i = 0; i < lost; ++i) m = std::min(m, net.nodes[i]->comm.CurrentFrame());
    return m;
  };
  uint64_t step = 0;
  while (minFrame() < frames && step < 20000) {
    ++step;
    if (step == run.at) net.Cut(lostId, run.towardsFirstOnly ? 100 : 0);
    for (auto& n : net.nodes) {
      const bool crashed = n->id() == lostId && step >= run.at && !run.towardsFirstOnly;
      if (crashed) continue;
      if (commands() % 3 == 0) {
        const std::string text = std::to_string(n->id()) + "@" + std::to_string(step);
        n->comm.AddCommand(26, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
      }
      if (commands() % 10 != 0) n->comm.Tick();
      n->comm.Update();
    }
    net.Pump();
  }
  ASSERT_GE(minFrame(), frames) << "stalled after " << step << " steps";
  ExpectSameFrames(net, frames, lost);
  const uint32_t d = net.nodes[0]->comm.DropFrame(lost);
  EXPECT_NE(d, match::kNoFrame);
  for (uint32_t i = 0; i < lost; ++i) {
    MatchNode& n = *net.nodes[i];
    EXPECT_EQ(n.comm.DropFrame(lost), d) << "node " << i;
    EXPECT_EQ(n.comm.GetPlayerState(lost), CMatchComm::kDropped) << "node " << i;
    ASSERT_EQ(n.lost.size(), 1u) << "node " << i;
    EXPECT_EQ(n.lost[0], std::make_pair(lost, d)) << "node " << i;
    for (uint32_t j = 0; j < lost; ++j) EXPECT_EQ(n.comm.DropFrame(j), match::kNoFrame);
  }
  // The lost slot's commands stop at the drop frame on every client.
  const auto f = net.nodes[0]->Frames();
  const std::string mark = std::to_string(lost) + ":";
  bool before = false;
  for (size_t i = 0; i < d && i < frames; ++i) before = before || f[i].find(mark) != std::string::npos;
  EXPECT_TRUE(before) << "drop frame " << d;
  for (size_t i = d; i < frames; ++i) EXPECT_EQ(f[i].find(mark), std::string::npos) << "frame " << i;
  // Once dropped, the lost player is sent nothing more while the others
  // play on.
  const int toLost = net.sentTo[lostId];
  for (int extra = 0; extra < 300; ++extra) {
    for (uint32_t i = 0; i < lost; ++i) {
      net.nodes[i]->comm.Tick();
      net.nodes[i]->comm.Update();
    }
    net.Pump();
  }
  EXPECT_EQ(net.sentTo[lostId], toLost);
}

TEST(MatchCommLostPeerTest, ReportsAreCheckedAndTheHighestFrontierWins) {
  FakeMatchNet net{37};
  net.Build(3);
  net.StartAll();
  MatchNode& me = *net.nodes[0];
  me.recordSent = true;
  auto lp = [&](uint32_t sender, uint8_t reporter, uint8_t lost, uint32_t frontier, uint8_t heard) {
    SLostPlayer l;
    l.reporter = reporter;
    l.lost = lost;
    l.frontier = frontier;
    l.heard = heard;
    std::vector<uint8_t> b(kLostPlayerSize);
    WriteLP(b.data(), b.size(), l);
    me.comm.OnMatchPacket(b.data(), static_cast<uint32_t>(b.size()), sender, 0);
  };
  lp(999, 1, 2, 5, 0x02);   // not the reporter's player
  lp(101, 1, 0, 5, 0x02);   // this client reported lost: nothing to agree on here
  lp(101, 1, 1, 5, 0x02);   // a reporter naming itself
  lp(101, 1, 2, 500, 0x02); // a frontier no ring reaches
  for (uint32_t slot = 0; slot < 3; ++slot) EXPECT_FALSE(me.comm.IsLost(slot)) << slot;
  EXPECT_TRUE(me.sent.empty());
  // Slot 1 holds slot 2's frames up to 6; this client holds none of them.
  lp(101, 1, 2, 7, 0x02);
  EXPECT_TRUE(me.comm.IsLost(2));
  // Both remaining players have reported: dropped from the higher frontier,
  // and this client's own report went out.
  EXPECT_EQ(me.comm.DropFrame(2), 7u);
  ASSERT_EQ(me.lost.size(), 1u);
  EXPECT_EQ(me.lost[0], std::make_pair(2u, 7u));
  ASSERT_FALSE(me.sent.empty());
  SLostPlayer mine;
  ASSERT_TRUE(ReadLP(me.sent[0].second.data(), me.sent[0].second.size(), mine));
  EXPECT_EQ(mine.reporter, 0);
  EXPECT_EQ(mine.lost, 2);
  EXPECT_EQ(mine.frontier, 0u);
  // Frames before the drop still need slot 2, asked of slot 1; entries of
  // slot 2 come only from slot 1 now, never from slot 2 itself.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> late;
  for (uint32_t f = 0; f < 7; ++f) late.push_back({f, OneCommand(26, "s2")});
  const auto fromTwo = SP(2, late);
  me.comm.OnMatchPacket(fromTwo.data(), static_cast<uint32_t>(fromTwo.size()), 102, 0);
  EXPECT_FALSE(me.comm.Holds(2, 0));
  me.comm.OnMatchPacket(fromTwo.data(), static_cast<uint32_t>(fromTwo.size()), 101, 0);
  EXPECT_TRUE(me.comm.Holds(2, 6));
  g_pMatchComm = nullptr;
}

TEST(MatchCommLostPeerTest, CrashedPeerIsDroppedAtTheSameFrameEverywhere) {
  RunLostMatch({3, {}, 31, 100, false}, 400);
  RunLostMatch({6, {0.2, 0.2, 4}, 32, 200, false}, 400);
  RunLostMatch({4, {0.4, 0.1, 6}, 33, 150, false}, 300);
}

TEST(MatchCommLostPeerTest, PeerSilentTowardsOneClientIsDroppedByAll) {
  RunLostMatch({4, {}, 34, 120, true}, 400);
  RunLostMatch({5, {0.2, 0.1, 3}, 35, 200, true}, 400);
}

TEST(MatchCommLostPeerTest, SlowStarterIsWaitedForAndSilenceNeedsTheLimit) {
  FakeMatchNet net(36);
  net.Build(3);
  net.StartAll();
  // Slot 2 takes 30 s to load: nothing from it, and it is not dropped.
  for (int step = 0; step < 3000; ++step) {
    for (int i = 0; i < 2; ++i) {
      net.nodes[i]->comm.Tick();
      net.nodes[i]->comm.Update();
    }
    net.Pump();
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(net.nodes[i]->comm.CurrentFrame(), 0u);
    EXPECT_FALSE(net.nodes[i]->comm.IsLost(2));
  }
  for (int step = 0; step < 200; ++step) {
    for (auto& n : net.nodes) {
      n->comm.Tick();
      n->comm.Update();
    }
    net.Pump();
  }
  for (auto& n : net.nodes) {
    EXPECT_GE(n->comm.CurrentFrame(), 100u);
    EXPECT_TRUE(n->lost.empty());
  }
  ExpectSameFrames(net, 100);
}

// ---- The worker thread ----

TEST(MatchCommThreadTest, ThreadedMatchRunsAndFinishesCleanly) {
  FakeMatchNet net(21, {0.1, 0.1, 2});
  net.Build(3, /*manualTick=*/false);
  net.StartAll();
  for (auto& n : net.nodes) EXPECT_TRUE(n->comm.HasWorker());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int step = 0;
  auto minFrame = [&] {
    uint32_t m = UINT32_MAX;
    for (auto& n : net.nodes) m = std::min(m, n->comm.CurrentFrame());
    return m;
  };
  while (minFrame() < 40 && std::chrono::steady_clock::now() < deadline) {
    ++step;
    for (auto& n : net.nodes) {
      const std::string text = std::to_string(n->id()) + "#" + std::to_string(step);
      if (step % 3 == 0)
        n->comm.AddCommand(26, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
      n->comm.Update();
    }
    net.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(minFrame(), 40u);
  for (auto& n : net.nodes) {
    EXPECT_EQ(n->strayUpdates, 0);
    EXPECT_FALSE(n->comm.SceneMayAdvance());  // a scene update from outside a frame run
  }
  for (auto& n : net.nodes) EXPECT_EQ(n->comm.RequestFinish(), CMatchComm::kOk);
  for (auto& n : net.nodes) EXPECT_EQ(n->comm.Update(), CMatchComm::kNotRunning);
  for (auto& n : net.nodes) {
    EXPECT_TRUE(n->comm.SceneMayAdvance());
    EXPECT_EQ(n->comm.Stop(), CMatchComm::kOk);
    EXPECT_FALSE(n->comm.HasWorker());
  }
  ExpectSameFrames(net, 40);
}

// The threads of this process, as the kernel lists them.
size_t ThreadCount() {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory();
  return n;
}

// Waits for a condition, checking about every millisecond, up to ms.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(MatchCommThreadTest, DestroyingARunningManagerJoinsItsWorker) {
  FakeMatchNet net(22);
  net.Build(2, false);
  const size_t before = ThreadCount();
  net.StartAll();
  EXPECT_EQ(ThreadCount(), before + 2);
  ASSERT_TRUE(WaitUntil([&] { return net.nodes[0]->comm.LocalFrame() > 0 && net.nodes[1]->comm.LocalFrame() > 0; }));
  net.nodes.clear();  // destructors stop and join
  // A joined worker has ended: the destructor did not leave it running. (The
  // kernel may list an ended thread for a moment after the join returns.)
  EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == before; }, 2000)) << ThreadCount() << " threads, " << before
                                                                        << " before";
}

TEST(MatchCommThreadTest, ThreadModeZeroRunsNoWorkerAndNeverAdvances) {
  const std::string file = std::string(YB_BINARY_DIR) + "/lockstep_T_Setting.ini";
  {
    std::ofstream out(file);
    out << "[Communicate]\nThreadMode=0\n";
  }
  FakeMatchNet net(23);
  net.Build(1, false);
  MatchNode& n = *net.nodes[0];
  n.comm.SetSettingFile(file);
  ASSERT_EQ(n.comm.Start(0, 0), CMatchComm::kOk);
  EXPECT_FALSE(n.comm.ThreadMode());
  EXPECT_FALSE(n.comm.HasWorker());
  const uint8_t b = 1;
  EXPECT_EQ(n.comm.AddCommand(26, &b, 1), CMatchComm::kOk);  // dropped
  // No thread exists that could sample: updates find nothing, ever.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(n.comm.Update(), CMatchComm::kNoCompleteFrame);
  EXPECT_EQ(n.comm.LocalFrame(), 0u);
  EXPECT_EQ(n.comm.CurrentFrame(), 0u);
  // Without the thread the frame asked for is the one before the current:
  // none yet, and the ring's empty mark is not mistaken for it.
  int32_t frames[6];
  ASSERT_EQ(n.comm.GetPlayerFrames(frames), 0);
  EXPECT_EQ(frames[0], -1);
  std::remove(file.c_str());
}

TEST(MatchCommThreadTest, SinglePlayerMatchAdvancesAlone) {
  FakeMatchNet net(24);
  net.Build(1);
  net.StartAll();
  MatchNode& n = *net.nodes[0];
  for (int i = 0; i < 10; ++i) {
    n.comm.Tick();
    n.comm.Update();
  }
  EXPECT_EQ(n.comm.CurrentFrame(), 10u);
}

}  // namespace
