// The frame stepper's speeds and states with a host that counts calls.
#include "game/SceneUpdater.h"

#include <gtest/gtest.h>

namespace {

struct CountingHost : ISceneStepHost {
  void EnableGuiUpdate(bool on) override { guiOn += on ? 1 : 0; }
  void EnableEffectUpdate(bool) override {}
  void EnableWorldUpdate(bool on) override { worldOn += on ? 1 : 0; }
  void AdvanceFrameCounter() override { ++frames; }
  void UpdateScene() override { ++scenes; }
  void UpdateTasks(bool step) override { step ? ++taskSteps : ++taskSkips; }
  void SyncFrame() override { ++syncs; }
  int guiOn = 0, worldOn = 0, frames = 0, scenes = 0, taskSteps = 0, taskSkips = 0, syncs = 0;
};

TEST(SceneUpdaterTest, StepsPerCallBySpeed) {
  struct Case {
    int32_t speed;
    int calls;
    int frames;
    int scenes;
  };
  const Case cases[] = {
      {CSceneUpdater::kQuarter, 8, 2, 8},  {CSceneUpdater::kHalf, 6, 3, 6},   {CSceneUpdater::kNormal, 3, 3, 3},
      {CSceneUpdater::kDouble, 3, 6, 6},   {CSceneUpdater::kFourfold, 1, 4, 4}, {CSceneUpdater::kEightfold, 1, 8, 8},
      {9, 3, 0, 3},  // outside 0..5: passes without a game step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    CSceneUpdater u;
    CountingHost h;
    u.SetHost(&h);
    u.Start();
    u.SetSpeed(c.speed);
    for (int i = 0; i < c.calls; ++i) EXPECT_EQ(u.Step(), CSceneUpdater::kRunning);
    EXPECT_EQ(h.frames, c.frames);
    EXPECT_EQ(h.taskSteps, c.frames);
    EXPECT_EQ(h.syncs, c.frames);
    EXPECT_EQ(h.scenes, c.scenes);
    EXPECT_EQ(h.taskSkips, c.scenes - c.frames);
    EXPECT_EQ(h.guiOn, c.calls);  // the HUD once per call, whatever the speed
    // How many match frames a drawn frame runs: only the fast speeds more
    // than one, and none of them once paused or stopped.
    const int perCall = c.speed >= CSceneUpdater::kDouble && c.speed <= CSceneUpdater::kEightfold ? c.frames / c.calls : 1;
    EXPECT_EQ(u.StepsPerCall(), perCall);
    u.Pause();
    EXPECT_EQ(u.StepsPerCall(), 1);
    u.Resume();
    u.Stop();
    EXPECT_EQ(u.StepsPerCall(), 1);
  }
}

TEST(SceneUpdaterTest, QuarterSpeedStepsOnEveryFourthCall) {
  CSceneUpdater u;
  CountingHost h;
  u.SetHost(&h);
  u.Start();
  u.SetSpeed(CSceneUpdater::kQuarter);
  for (int call = 1; call <= 12; ++call) {
    u.Step();
    EXPECT_EQ(h.frames, call / 4) << call;
  }
}

TEST(SceneUpdaterTest, StatesPauseStopAndIdle) {
  CSceneUpdater u;
  CountingHost h;
  u.SetHost(&h);
  EXPECT_EQ(u.Step(), CSceneUpdater::kIdle);
  EXPECT_EQ(h.scenes, 0);  // idle touches nothing
  u.Start();
  u.Pause();
  u.SetSpeed(CSceneUpdater::kDouble);  // ignored while paused
  EXPECT_EQ(u.Step(), CSceneUpdater::kPaused);
  EXPECT_EQ(h.frames, 0);
  EXPECT_EQ(h.scenes, 1);
  u.Resume();
  EXPECT_EQ(u.GetSpeed(), CSceneUpdater::kNormal);
  u.SetWorldRun(false);  // frozen world: frames go on, the world does not
  u.Step();
  EXPECT_EQ(h.frames, 1);
  EXPECT_EQ(h.worldOn, 0);
  u.Stop();
  u.Resume();
  u.SetSpeed(CSceneUpdater::kEightfold);
  EXPECT_EQ(u.Step(), CSceneUpdater::kStopped);
  EXPECT_EQ(h.frames, 1);
  EXPECT_EQ(u.Deactivate(), CSceneUpdater::kIdle);
}

}  // namespace
