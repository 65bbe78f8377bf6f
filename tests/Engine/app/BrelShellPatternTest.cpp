// The way the client's shell drives the engine: the application schedules
// its first state in OnEntry, the state's step 0 sets the ready flag, and
// from then on each rendered frame runs as many game frames as the frame
// source posted to a mailbox.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelEvent.h"
#include "Engine/app/BrelMailbox.h"
#include "Engine/app/BrelRate.h"
#include "Engine/app/BrelState.h"

namespace {

struct Shell;

struct Logo : BREL_CState {
  Shell* app = nullptr;
  int progress = 0;
  std::vector<std::string> steps;
  void EntryCB() override;
  void OpenCB() override {
    steps.push_back("create" + std::to_string(progress));
    if (progress == 3) NextStep();
    ++progress;
  }
  void MainCB() override {
    steps.push_back("gui" + std::to_string(progress));
    if (progress == 6) NextStep();
    ++progress;
  }
  void ShutCB() override { NextStep(); }
  void ExitCB() override { steps.push_back("start gui"); }
};

struct Render : BREL_CTask {
  int renders = 0;
  int Execute() override { return ++renders; }
};

struct Shell : BREL_CApp {
  BrelManualClock clock;
  Logo logo;
  Render render;
  BREL_CClickGrp clicks;
  bool ready = false;
  int mailbox = -1;
  int postsPerFrame = 1;
  std::vector<int> gameFramesPerRender;

  Shell() {
    BREL_SetClock(&clock);
    logo.app = this;
    Init(false, false, 2, false, 800, 600, nullptr);
    mailbox = BREL_ApplyEventMailbox(2);
  }
  ~Shell() override { Term(); }
  int OnEntry(BREL_UEvent* e) override {
    BREL_ScheduleTaskS(BREL_TASK_FRAME, &logo, 2, 0, 1, nullptr);
    int r = BREL_CApp::OnEntry(e);
    clicks.Setup(1, 1);
    clicks.RegisterToMouse();
    BREL_ScheduleTaskS(BREL_TASK_RENDER, &render, 0, 0, 1, nullptr);
    return r;
  }
  int FrameUpdate() {
    for (int i = 0; i < postsPerFrame; ++i) BREL_PostUserEventToMailboxS(mailbox, 2, 26, 0, nullptr, nullptr);
    int n = 0;
    while (BREL_UEvent* e = BREL_PeekMailboxEvent(mailbox)) {
      if (e->intValue == 0) ++n;
      BREL_DelMailboxEvent(mailbox);
    }
    return n;
  }
  void FrameRoutine() override {
    if (!ready) {
      gameFramesPerRender.push_back(-1);
      return;
    }
    int n = FrameUpdate();
    gameFramesPerRender.push_back(n);
    for (int i = 0; i < n; ++i) BREL_CApp::FrameRoutine();
  }
};

void Logo::EntryCB() {
  steps.push_back("load system");
  BREL_SetFrmPerSec(30);
  BREL_SetRenderFrmPerSec(30);
  app->ready = true;
}

TEST(BrelShellPattern, LogoStateWalksItsStepsPacedByPostedFrames) {
  Shell app;
  app.RunFrames(1);
  // Step 0 ran before the first rendered frame's game frames, so the first
  // frame already ran one game frame (step 1 at progress 0).
  EXPECT_EQ(app.gameFramesPerRender, (std::vector<int>{1}));
  app.postsPerFrame = 2;
  app.RunFrames(5);
  EXPECT_EQ(app.logo.steps,
            (std::vector<std::string>{"load system", "create0", "create1", "create2", "create3", "gui4", "gui5",
                                      "gui6", "start gui"}));
  EXPECT_FALSE(app.logo.IsScheduled());
  EXPECT_EQ(app.render.renders, 6);
  EXPECT_EQ(BREL_GetGameFrameCount(), 11);
  app.postsPerFrame = 0;
  app.RunFrames(3);  // nothing posted: no game frame, rendering goes on
  EXPECT_EQ(BREL_GetGameFrameCount(), 11);
  EXPECT_EQ(app.render.renders, 9);
  EXPECT_EQ(BREL_GetExpectedFrmPerSec(), 30.0f);
}

}  // namespace
