#include "net/lockstep/MatchLinkHandlers.h"

#include <gtest/gtest.h>

#include <string>

#include "Source/net/lockstep/MatchCommTestSupport.h"
#include "net/lockstep/MatchRandom.h"

namespace {

// Acts as game and snapshot at once: CurrentMode returns this object, so snapshot calls land in
// saves and restores and leave the trace alone.
struct Game : IMatchLinkGame, IMatchSnapshot {
  std::string trace;
  bool replay = false;
  int updaterResult = 0;
  int saves = 0, restores = 0;
  void PostGameFrames(int kind) override { trace += "P" + std::to_string(kind); }
  void StepScene() override { trace += 'S'; }
  void UpdateTasks(bool) override { trace += 'T'; }
  void RaiseFrameRate() override { trace += '+'; }
  void LowerFrameRate() override { trace += '-'; }
  void ResetFrameRate() override { trace += '='; }
  bool IsReplay() override { return replay; }
  int SceneUpdaterStep() override {
    trace += 'U';
    return updaterResult;
  }
  void ModeSyncFrame() override { trace += 'M'; }
  IMatchSnapshot* CurrentMode() override { return this; }
  void SaveMatchState() override { ++saves; }
  void RestoreMatchState() override { ++restores; }
  // Swapping with an empty string clears the trace, so each expectation covers only the calls made
  // since the previous Take.
  std::string Take() {
    std::string t;
    t.swap(trace);
    return t;
  }
};

struct MatchLinkHandlersTest : ::testing::Test {
  Game game;
  CMatchRandom random;
  CMatchLinkHandlers h{&game, &random};
  void SetUp() override {
    h.m_bGameReady = 1;
    h.m_nMatchLinkMode = 1;
  }
};

TEST_F(MatchLinkHandlersTest, ServerStreamStepsPostAndAdvance) {
  h.OnFrameConfirm(true);
  h.OnSceneUpdate();
  EXPECT_EQ(game.Take(), "P1ST");
  EXPECT_EQ(h.m_nFrameIndex, 1);
  // An unconfirmed step: kind 0, no frame index, no task.
  h.OnFrameConfirm(false);
  h.OnFrameConfirm(false);
  h.OnSceneUpdate();
  EXPECT_EQ(game.Take(), "P0S");
  EXPECT_EQ(h.m_nFrameIndex, 1);
  EXPECT_EQ(game.saves, 1);  // two unconfirmed steps, one save
  h.OnFrameConfirm(true);
  EXPECT_EQ(game.restores, 1);
  // Not ready: nothing.
  h.m_bGameReady = 0;
  h.OnSceneUpdate();
  EXPECT_EQ(game.Take(), "");
}

TEST_F(MatchLinkHandlersTest, ReplayStepCanEndBeforeAnyFrameIsPosted) {
  game.replay = true;
  // A nonzero updater result ends the step right after U; with zero the same call goes on to post,
  // step, run tasks and finish with M.
  game.updaterResult = 1;
  h.OnSceneUpdate();
  EXPECT_EQ(game.Take(), "U");
  game.updaterResult = 0;
  h.OnSceneUpdate();
  EXPECT_EQ(game.Take(), "UP1STM");
}

TEST_F(MatchLinkHandlersTest, FrameRateByLinkMode) {
  h.RaiseFrameRate();
  h.LowerFrameRate();
  h.ResetFrameRate();
  EXPECT_EQ(game.Take(), "+-=");
  h.m_nMatchLinkMode = 2;
  h.RaiseFrameRate();
  h.LowerFrameRate();
  h.ResetFrameRate();
  EXPECT_EQ(game.Take(), "");
  h.m_nMatchLinkMode = 0;  // before any match start: only the reset applies
  h.RaiseFrameRate();
  h.ResetFrameRate();
  EXPECT_EQ(game.Take(), "=");
}

TEST_F(MatchLinkHandlersTest, PeerMatchAdvancesOnlyFromTheManagersFrameRun) {
  matchtest::FakeMatchNet net(3);
  net.Build(2);
  net.StartAll();
  CMatchComm& comm = net.nodes[0]->comm;
  h.SetMatchComm(&comm);
  h.m_nMatchLinkMode = 2;
  h.OnSceneUpdate();  // the pacing step's own signal: posted, not advanced
  EXPECT_EQ(game.Take(), "P1");
  // Match data reaches the manager only in link mode 2.
  const uint8_t sp[8] = {'S', 'P', 1, 1, 0, 0, 0, 0};
  h.m_nMatchLinkMode = 1;
  // Build numbers its nodes from 100, so sender 101 is the player in seat 1, which is the slot
  // Holds is asked about.
  h.OnRoomData(101, sp, 8, 0);
  EXPECT_FALSE(comm.Holds(1, 0));
  h.m_nMatchLinkMode = 2;
  h.OnRoomData(101, sp, 8, 0);
  EXPECT_TRUE(comm.Holds(1, 0));
  h.OnPeerPing(1, 101);  // looked up, nothing changes
  comm.Stop();
  h.OnSceneUpdate();  // a stopped manager no longer holds the scene back
  EXPECT_EQ(game.Take(), "P1ST");
  h.OnUdpLoginOK();
  EXPECT_EQ(h.m_bUdpReady, 1);
  h.OnUdpLoginFailed();
  EXPECT_EQ(h.m_bUdpReady, 0);
}

}  // namespace
