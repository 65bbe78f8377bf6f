/*
 * Checks how the frame pacer turns arriving frames into simulation steps, and how unconfirmed
 * steps are undone afterwards. A scripted host feeds one arrival count per poll and records the
 * pacer's callbacks as letters, so a test can compare the exact order of a step. SetState puts the
 * pacer directly into a given delay, window, buffer depth and idle count. The second half drives
 * CFrameConfirmSwitch with a small simulation: the first unconfirmed step saves the match and the
 * random seed, and the next confirmed one restores both.
 */
#include "net/lockstep/FramePacer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "net/lockstep/FrameConfirmSwitch.h"
#include "net/lockstep/MatchRandom.h"

namespace {

// Records every call of one step as a letter: B begin, C/U confirmed or
// unconfirmed, S scene, E end, + raise, - lower, = reset, D dispatch, F
// flush, N network, M mark, R count.
struct TraceHost : IFramePacingHost {
  std::string trace;
  std::deque<uint32_t> arrivals;  // frames received per poll
  bool match = true;
  bool p2p = false;
  void OnSyncBegin() override { trace += 'B'; }
  void OnFrameConfirm(bool c) override { trace += c ? 'C' : 'U'; }
  void OnSceneUpdate() override { trace += 'S'; }
  void OnSyncEnd() override { trace += 'E'; }
  void RaiseFrameRate() override { trace += '+'; }
  void LowerFrameRate() override { trace += '-'; }
  void ResetFrameRate() override { trace += '='; }
  uint32_t CountReceivedFrames() override {
    trace += 'R';
    // Outside a match one frame arrives per poll and the script is left alone, so the buffer
    // cannot run dry.
    if (!match) return 1;
    // An exhausted script means that nothing more arrives, which lets a test keep polling while
    // the buffer drains.
    if (arrivals.empty()) return 0;
    const uint32_t n = arrivals.front();
    arrivals.pop_front();
    return n;
  }
  void DispatchFrameCommands() override { trace += 'D'; }
  void FlushRoomCommands() override { trace += 'F'; }
  void MarkFrame() override { trace += 'M'; }
  void UpdateNetwork() override { trace += 'N'; }
  bool IsMatchRunning() override { return match; }
  bool IsPeerToPeer() override { return p2p; }
  std::string Take() {
    // Taking the trace also empties it, so the next comparison covers only the calls made since.
    std::string t;
    t.swap(trace);
    return t;
  }
  size_t Count(char c) const { return std::count(trace.begin(), trace.end(), c); }
};

struct FramePacerTest : ::testing::Test {
  TraceHost host;
  // Declared after host, because members are built in order and the pacer is given the host's
  // address.
  CFramePacer pacer{&host};
  void SetUp() override {
    pacer.SetTuning(3, 0, 0.7f);
    pacer.Reset();
  }
};

TEST_F(FramePacerTest, OutsideAMatchEveryPollRunsOneConfirmedFrame) {
  host.match = false;
  for (int i = 0; i < 3; ++i) {
    pacer.SyncFrame();
    EXPECT_EQ(host.Take(), "BR=CDSEFN");
    EXPECT_EQ(pacer.Delay(), 3u);
    EXPECT_EQ(pacer.Window(), 6u);
    EXPECT_EQ(pacer.PendingFrames(), 0u);
  }
}

TEST_F(FramePacerTest, FrameRateIsResetOnceTheServerPacedMatchEnds) {
  // The match ends slowed down, with a burst still buffered.
  pacer.SyncFrame();  // empty: lowered
  host.arrivals.push_back(20);
  pacer.SyncFrame();
  // 18 frames are left against a window of 6, deep enough that a running match would raise the
  // rate. The polls below must reset it all the same.
  ASSERT_GT(pacer.PendingFrames(), pacer.Window() + 1);
  host.Take();
  host.match = false;
  for (int i = 0; i < 3; ++i) {
    pacer.SyncFrame();
    const std::string t = host.Take();
    EXPECT_NE(t.find('='), std::string::npos) << i << " " << t;
    EXPECT_EQ(t.find('+'), std::string::npos) << i << " " << t;
    EXPECT_EQ(t.find('-'), std::string::npos) << i << " " << t;
  }
}

TEST_F(FramePacerTest, SteadyArrivalsRunOneFramePerPoll) {
  for (int i = 0; i < 6; ++i) host.arrivals.push_back(1);
  for (int i = 0; i < 6; ++i) pacer.SyncFrame();
  EXPECT_EQ(host.Count('C'), 6u);
  EXPECT_EQ(host.Count('U'), 0u);
  EXPECT_EQ(host.Count('M'), 6u);
}

TEST_F(FramePacerTest, EmptyBufferRunsAnUnconfirmedFrameWithoutCommands) {
  pacer.SyncFrame();
  // With nothing buffered the step is unconfirmed: the scene still updates, but no D appears, as
  // there are no frame commands to dispatch.
  EXPECT_EQ(host.Take(), "BR-USEFNM");
  EXPECT_EQ(pacer.IdlePolls(), 1u);
}

TEST_F(FramePacerTest, BurstsOfTwoUntilTheBufferIsBackToOneWindow) {
  host.arrivals.push_back(20);
  pacer.SyncFrame();
  EXPECT_EQ(pacer.Window(), 6u);
  EXPECT_EQ(pacer.CatchUpCount(), 2u);  // excess 14 is below 5 x P
  EXPECT_EQ(host.Take(), "BR+CDS+CDSEFNM");
  EXPECT_EQ(pacer.PendingFrames(), 18u);
  // Starts at 1 because the poll above already ran the first burst. The depth then goes 18, 16,
  // 14, 12, 10, 8, 6, which makes seven polls.
  int polls = 1;
  while (pacer.PendingFrames() > 7) {
    pacer.SyncFrame();
    ++polls;
    EXPECT_EQ(host.Count('+'), 2u);
    host.Take();
  }
  EXPECT_EQ(pacer.PendingFrames(), 6u);
  EXPECT_EQ(polls, 7);
}

TEST_F(FramePacerTest, ExcessOfFortyPackFramesRunsAtOnce) {
  host.arrivals.push_back(126);  // excess 120 over window 6
  pacer.SyncFrame();
  // 120 is 40 times the pack size of 3, the point from which the whole excess runs in one poll.
  EXPECT_EQ(pacer.CatchUpCount(), 120u);
  EXPECT_EQ(pacer.PendingFrames(), 6u);
  EXPECT_EQ(host.Count('S'), 120u);
  // With window 0 the burst stops at one pending frame.
  TraceHost h2;
  CFramePacer p2(&h2);
  p2.SetTuning(3, 0, 0.7f);
  // The arguments are delay, window, buffered frames and idle polls. The excess here is all 200
  // frames, yet one has to stay in the buffer.
  p2.SetState(3, 0, 200, 0);
  h2.arrivals.push_back(0);
  p2.SyncFrame();
  EXPECT_EQ(p2.PendingFrames(), 1u);
}

TEST_F(FramePacerTest, CatchUpSteps) {
  struct Case {
    uint32_t excess, steps;
  } cases[] = {{14, 2}, {15, 3}, {29, 3}, {30, 6}, {59, 6}, {60, 12}, {119, 12}, {120, 120}, {300, 300}};
  // With a pack size of 3 the steps change at 5, 10, 20 and 40 packs, that is at 15, 30, 60 and
  // 120 frames. The rows sit on both sides of these limits.
  for (const Case& c : cases) EXPECT_EQ(CFramePacer::CatchUpSteps(c.excess, 3), c.steps) << c.excess;
}

TEST_F(FramePacerTest, DelayAdaptsToTheGapBetweenArrivals) {
  for (int i = 0; i < 5; ++i) host.arrivals.push_back(0);
  host.arrivals.push_back(1);
  for (int i = 0; i < 6; ++i) pacer.SyncFrame();
  EXPECT_EQ(pacer.Delay(), 5u);  // 5 idle polls is not below D = 3
  // The window is twice the delay, so a delay of 5 gives 10.
  EXPECT_EQ(pacer.Window(), 10u);

  pacer.SetState(10, 20, 5, 2);
  host.arrivals.push_back(1);
  pacer.SyncFrame();
  // Two idle polls are below the delay of 10, so the delay is smoothed instead of replaced: 0.6 +
  // 7 = 7.6, cut to 7. The 0.7 from SetTuning is the weight of the old delay.
  EXPECT_EQ(pacer.Delay(), 7u);  // trunc(0.3 x 2 + 0.7 x 10)
  EXPECT_EQ(pacer.Window(), 14u);
}

TEST_F(FramePacerTest, RateFollowsTheBufferDepth) {
  // Buffer shallow and nothing new: slower. Buffer at a full window: faster.
  pacer.SetState(3, 6, 1, 0);
  host.arrivals.push_back(0);
  pacer.SyncFrame();
  EXPECT_EQ(host.Take(), "BR-CDSEFNM");
  pacer.SetState(3, 6, 5, 0);
  host.arrivals.push_back(1);
  pacer.SyncFrame();
  // Five buffered frames and one arrival reach the window of 6. That raises the rate, but there is
  // no excess yet, so a single frame runs.
  EXPECT_EQ(host.Take(), "BR+CDSEFNM");
}

TEST_F(FramePacerTest, PeerToPeerSignalsOneSceneUpdatePerPoll) {
  host.p2p = true;
  host.arrivals.push_back(5);
  pacer.SyncFrame();
  EXPECT_EQ(host.Take(), "BSEFNM");
  EXPECT_EQ(host.arrivals.size(), 1u);  // bundles not counted
}

// ---- Saving and restoring around unconfirmed frames ----

// A toy simulation: its state is a sum of random draws.
struct ToyMatch : IMatchSnapshot {
  // Held by reference and not part of the saved state: the switch has to put the seed back itself.
  CMatchRandom& random;
  int64_t state = 0, saved = 0;
  int saves = 0, restores = 0;
  explicit ToyMatch(CMatchRandom& r) : random(r) {}
  // The factor 31 makes the result depend on the order of the draws, not just on their total.
  void Step() { state = state * 31 + random.Rand(); }
  void SaveMatchState() override {
    saved = state;
    ++saves;
  }
  void RestoreMatchState() override {
    state = saved;
    ++restores;
  }
};

TEST(FrameConfirmSwitchTest, UnconfirmedStepsAreUndoneWithTheirRandomDraws) {
  CMatchRandom random;
  random.SetSeed(99);
  ToyMatch game(random);
  CFrameConfirmSwitch sw;
  // Reference: four confirmed steps.
  CMatchRandom refRandom;
  refRandom.SetSeed(99);
  ToyMatch ref(refRandom);
  for (int i = 0; i < 4; ++i) ref.Step();

  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(sw.OnFrameConfirm(true, 1, random, &game), CFrameConfirmSwitch::Change::None);
    game.Step();
  }
  // Two unconfirmed steps: saved once.
  const uint32_t seedAtSave = random.GetSeed();
  EXPECT_EQ(sw.OnFrameConfirm(false, 1, random, &game), CFrameConfirmSwitch::Change::Saved);
  game.Step();
  // A second save here would overwrite the last confirmed state with an unconfirmed one.
  EXPECT_EQ(sw.OnFrameConfirm(false, 1, random, &game), CFrameConfirmSwitch::Change::None);
  game.Step();
  EXPECT_EQ(game.saves, 1);
  EXPECT_EQ(random.GetBackup(), seedAtSave);
  // Confirmed again: restored, and the confirmed steps replay identically.
  EXPECT_EQ(sw.OnFrameConfirm(true, 1, random, &game), CFrameConfirmSwitch::Change::Restored);
  EXPECT_EQ(game.restores, 1);
  game.Step();
  game.Step();
  // Two confirmed steps, two undone and two more confirmed ones must equal the four steps of the
  // reference.
  EXPECT_EQ(game.state, ref.state);
  EXPECT_EQ(random.GetSeed(), refRandom.GetSeed());
}

TEST(FrameConfirmSwitchTest, RandomIsRestoredBeforeTheRestoreRuns) {
  CMatchRandom random;
  random.SetSeed(5);
  struct Probe : IMatchSnapshot {
    CMatchRandom& r;
    uint32_t seedAtRestore = 0;
    explicit Probe(CMatchRandom& rr) : r(rr) {}
    void SaveMatchState() override {}
    void RestoreMatchState() override { seedAtRestore = r.GetSeed(); }
  } probe(random);
  CFrameConfirmSwitch sw;
  sw.OnFrameConfirm(false, 1, random, &probe);
  random.Rand();
  sw.OnFrameConfirm(true, 1, random, &probe);
  // The draw above moved the seed away from 5. Seeing 5 here shows that the seed was put back
  // before the callback ran.
  EXPECT_EQ(probe.seedAtRestore, 5u);
  // Peer to peer: the lockstep manager paces, nothing is saved.
  EXPECT_EQ(sw.OnFrameConfirm(false, 2, random, &probe), CFrameConfirmSwitch::Change::None);
  EXPECT_TRUE(sw.IsConfirmed());
}

}  // namespace
