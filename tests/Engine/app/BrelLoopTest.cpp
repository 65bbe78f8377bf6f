/*
 * Drives the application loop, its event mailboxes and its window record without a real window, on
 * a clock that the loop's own pacing moves. Each test builds its own TestApp, or a type derived
 * from it, and the frame counters start from zero with it. The loop tests set rates, tasks or
 * hooks through the global BREL_ functions, then call RunFrames or Run, and last read counters,
 * averages or the app's log. The mailbox tests need the app only to exist: they post, peek and
 * delete with no frame run.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Engine/app/BrelFrameRoutine.h"
#include "Engine/app/BrelGuiHooks.h"
#include "Engine/app/BrelMailbox.h"
#include "Engine/app/BrelRate.h"
#include "Engine/app/BrelTask.h"
#include "Engine/app/BrelWindow.h"
#include "EngineTestApp.h"

namespace {

TEST(BrelMailbox, EventsComeBackInPostingOrderUnchanged) {
  TestApp app;
  int box = BREL_ApplyEventMailbox(2);
  ASSERT_GE(box, 0);
  int other = BREL_ApplyEventMailbox(2);
  ASSERT_NE(other, box);
  int payload = 0;
  // The index travels in ptr1, so a lost, doubled or swapped event shows up as a wrong pointer.
  // For i = 3 the event carries intValue 2 and a null ptr2; for i = 4 it carries intValue 0 and
  // the address of payload.
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(BREL_PostUserEventToMailboxS(box, 2, 26, i % 2 ? 2 : 0, reinterpret_cast<void*>(intptr_t{i}),
                                             i == 4 ? &payload : nullptr));
  EXPECT_EQ(BREL_GetMailboxEventCount(box), 5);
  EXPECT_EQ(BREL_PeekMailboxEvent(other), nullptr);
  for (int i = 0; i < 5; ++i) {
    BREL_UEvent* e = BREL_PeekMailboxEvent(box);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, BREL_EVT_USER);
    EXPECT_EQ(e->userType, 2);
    EXPECT_EQ(e->userId, 26);
    EXPECT_EQ(e->intValue, i % 2 ? 2 : 0);
    EXPECT_EQ(e->ptr1, reinterpret_cast<void*>(intptr_t{i}));
    EXPECT_EQ(e->ptr2, i == 4 ? &payload : nullptr);
    EXPECT_EQ(BREL_PeekMailboxEvent(box), e);  // peeking does not remove
    EXPECT_TRUE(BREL_DelMailboxEvent(box));
  }
  EXPECT_EQ(BREL_PeekMailboxEvent(box), nullptr);
  EXPECT_FALSE(BREL_DelMailboxEvent(box));
}

TEST(BrelMailbox, UnknownAndFreedIdsAreRefused) {
  TestApp app;
  int box = BREL_ApplyEventMailbox(2);
  // This event is still waiting when its mailbox is freed, so the count of 0 after the id is
  // reused shows that the next owner does not inherit it.
  EXPECT_TRUE(BREL_PostUserEventToMailboxS(box, 2, 26, 0, nullptr, nullptr));
  EXPECT_TRUE(BREL_FreeEventMailbox(box));
  EXPECT_FALSE(BREL_FreeEventMailbox(box));
  for (int id : {box, -1, 5000}) {
    EXPECT_FALSE(BREL_PostUserEventToMailboxS(id, 2, 26, 0, nullptr, nullptr));
    EXPECT_EQ(BREL_PeekMailboxEvent(id), nullptr);
    EXPECT_FALSE(BREL_DelMailboxEvent(id));
  }
  // A freed id is given out again, empty.
  EXPECT_EQ(BREL_ApplyEventMailbox(2), box);
  EXPECT_EQ(BREL_GetMailboxEventCount(box), 0);
}

TEST(BrelMailbox, HoldsMoreThanThreeThousandFrames) {
  TestApp app;
  int box = BREL_ApplyEventMailbox(2);
  for (int i = 0; i < 3001; ++i) ASSERT_TRUE(BREL_PostUserEventToMailboxS(box, 2, 26, 0, nullptr, nullptr));
  int n = 0;
  while (BREL_PeekMailboxEvent(box) && BREL_DelMailboxEvent(box)) ++n;
  EXPECT_EQ(n, 3001);
}

TEST(BrelMailbox, ThePeekedEventStaysPutWhileManyMorePostAndOrderHolds) {
  // The queue keeps its events in fixed blocks and reuses emptied ones:
  // several blocks' worth, drained and refilled, come back in order, and a
  // peeked event is not moved by posts behind it.
  TestApp app;
  int box = BREL_ApplyEventMailbox(2);
  // These counters run on across the rounds, so one sequence checks the order over each refill.
  // Round 0 posts 1000 + 700 and drains 1400, leaving 300; rounds 1 and 2 start from those 300,
  // reach 2000 and drain 1700. After 5100 posts the last loop removes events 4800 to 5099.
  intptr_t next = 0, expected = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 1000; ++i)
      ASSERT_TRUE(BREL_PostUserEventToMailboxS(box, 2, 26, 0, reinterpret_cast<void*>(next++), nullptr));
    BREL_UEvent* front = BREL_PeekMailboxEvent(box);
    ASSERT_NE(front, nullptr);
    // Taken before the further posts: comparing pointers shows the event was not moved, and this
    // copy shows its content was not overwritten.
    const BREL_UEvent copy = *front;
    for (int i = 0; i < 700; ++i)
      ASSERT_TRUE(BREL_PostUserEventToMailboxS(box, 2, 26, 0, reinterpret_cast<void*>(next++), nullptr));
    EXPECT_EQ(BREL_PeekMailboxEvent(box), front);
    EXPECT_EQ(front->ptr1, copy.ptr1);
    // Leave 300 waiting into the next round.
    const int drain = BREL_GetMailboxEventCount(box) - 300;
    for (int i = 0; i < drain; ++i) {
      BREL_UEvent* e = BREL_PeekMailboxEvent(box);
      ASSERT_NE(e, nullptr);
      ASSERT_EQ(e->ptr1, reinterpret_cast<void*>(expected++));
      ASSERT_TRUE(BREL_DelMailboxEvent(box));
    }
    EXPECT_EQ(BREL_GetMailboxEventCount(box), 300);
  }
  while (BREL_UEvent* e = BREL_PeekMailboxEvent(box)) {
    ASSERT_EQ(e->ptr1, reinterpret_cast<void*>(expected++));
    BREL_DelMailboxEvent(box);
  }
  EXPECT_EQ(expected, next);
}

TEST(BrelLoop, ManualClockRunsExactlyNFramesAtTheRenderRate) {
  struct Case {
    float renderRate;
    int frames;
  };
  for (Case c : {Case{30, 1}, Case{30, 90}, Case{60, 600}, Case{20, 7}}) {
    TestApp app;
    BREL_SetRenderFrmPerSec(c.renderRate);
    BREL_SetFrmPerSec(c.renderRate);
    int64_t start = app.clock.NowUs();
    EXPECT_EQ(app.RunFrames(c.frames), c.frames);
    EXPECT_EQ(BREL_GetRenderFrameCount(), c.frames);
    EXPECT_EQ(BREL_GetGameFrameCount(), c.frames);
    // The first frame runs at once, each later one a period after the last.
    int64_t period = static_cast<int64_t>(1e6 / c.renderRate);
    // The period is cut to whole microseconds: a rate of 30 gives 33333, so 90 frames move the
    // clock by 89 * 33333 = 2966637. A single frame leaves it where it was.
    EXPECT_EQ(app.clock.NowUs() - start, (c.frames - 1) * period);
    // An average needs intervals to measure. From ten frames on it must match the rate within
    // 0.01; one frame has no interval, so the set rate comes back exactly. The seven-frame case
    // checks only counts and clock.
    if (c.frames >= 10) {
      EXPECT_NEAR(BREL_GetAveRenderFrmPerSec(), c.renderRate, 0.01f);
      EXPECT_NEAR(BREL_GetAveFrmPerSec(), c.renderRate, 0.01f);
    } else if (c.frames == 1) {
      EXPECT_EQ(BREL_GetAveRenderFrmPerSec(), c.renderRate);  // not measurable yet: expected
    }
  }
}

TEST(BrelLoop, AverageGameRateFollowsTheGameFramesRun) {
  TestApp app;
  BREL_SetRenderFrmPerSec(30);
  BREL_SetFrmPerSec(30);
  app.gameFramesPerRender = 2;
  app.RunFrames(61);
  EXPECT_NEAR(BREL_GetAveFrmPerSec(), 60.0f, 0.01f);
  EXPECT_NEAR(BREL_GetAveRenderFrmPerSec(), 30.0f, 0.01f);
  EXPECT_EQ(BREL_GetExpectedFrmPerSec(), 30.0f);
  app.gameFramesPerRender = 0;
  app.RunFrames(31);  // a second without game frames: the window empties
  // With no game frame left in the window, the average falls back to the expected rate of 30
  // instead of dropping to 0.
  EXPECT_EQ(BREL_GetAveFrmPerSec(), 30.0f);
  // Many seconds at a rate whose second holds more frames than the meter
  // first had room for, then a slower rate: the window follows each.
  BREL_SetRenderFrmPerSec(250);
  app.gameFramesPerRender = 3;
  // Four seconds of 250 rendered frames with three game frames each make 750 a second. The
  // expected game rate is still 30, so 750 can come only from counting.
  app.RunFrames(250 * 4);
  EXPECT_NEAR(BREL_GetAveRenderFrmPerSec(), 250.0f, 0.5f);
  EXPECT_NEAR(BREL_GetAveFrmPerSec(), 750.0f, 1.5f);
  BREL_SetRenderFrmPerSec(40);
  app.gameFramesPerRender = 1;
  app.RunFrames(40 * 3);
  EXPECT_NEAR(BREL_GetAveRenderFrmPerSec(), 40.0f, 0.05f);
  EXPECT_NEAR(BREL_GetAveFrmPerSec(), 40.0f, 0.05f);
}

TEST(BrelLoop, WithoutRenderFrameControlTheClockStands) {
  TestApp app;
  BREL_EnableRenderFrmCtl(false);
  EXPECT_FALSE(BREL_IsEnabledRenderFrmCtl());
  app.RunFrames(50);
  EXPECT_EQ(app.clock.NowUs(), 0);
  EXPECT_EQ(BREL_GetRenderFrameCount(), 50);
}

TEST(BrelLoop, QuitEndsTheLoopAfterTheFrameAndCallsOnQuitOnce) {
  TestApp app;
  struct QuitTask : BREL_CTask {
    int runs = 0;
    int Execute() override {
      // The request does not cut the current frame short: the log holds three renders for three
      // runs of this task, and no fourth frame starts.
      if (++runs == 3) BREL_QuitApp();
      return 0;
    }
  } quitter;
  BREL_ScheduleTaskS(BREL_TASK_RENDER, &quitter, 0, 0, 1, nullptr);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(quitter.runs, 3);
  EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "render"), 3);
  EXPECT_EQ(app.log.front(), "entry");
  EXPECT_EQ(app.log.back(), "quit");
  EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "quit"), 1);
  EXPECT_TRUE(app.HasQuit());
  EXPECT_EQ(app.RunFrames(5), 0);
}

TEST(BrelLoop, FrameLimitStopsRun) {
  TestApp app;
  app.SetFrameLimit(12);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(BREL_GetRenderFrameCount(), 12);
  EXPECT_EQ(app.log.back(), "quit");
}

TEST(BrelLoop, FrameRoutinesAndGuiHooksRunOncePerRenderedFrame) {
  TestApp app;
  BREL_SetRenderFrmPerSec(25);
  struct Routine : BREL_CFrameRoutine {
    int initial = 0, final = 0, frames = 0;
    void Initial() override { ++initial; }
    void Final() override { ++final; }
    void OnFrame() override { ++frames; }
  } routine;
  struct GuiUpdate : BREL_CGUIUpdate {
    int calls = 0;
    float last = -1;
    void Update(float s) override {
      ++calls;
      last = s;
    }
  } update;
  struct GuiRender : BREL_CGUIRenderer {
    int calls = 0;
    void Render() override { ++calls; }
  } render;
  EXPECT_TRUE(routine.Register());
  EXPECT_FALSE(routine.Register());
  BREL_SetupGUIUpdate(&update);
  BREL_SetupGUIRenderer(&render);
  // If the hooks followed game frames they would be called 12 times; the four calls expected below
  // tie them to rendering. The GUI update is given the render period in seconds, 1 / 25 = 0.04.
  app.gameFramesPerRender = 3;
  app.RunFrames(4);
  EXPECT_EQ(routine.initial, 1);
  EXPECT_EQ(routine.frames, 4);
  EXPECT_EQ(update.calls, 4);
  EXPECT_EQ(render.calls, 4);
  EXPECT_FLOAT_EQ(update.last, 0.04f);
  // The routine counts as unregistered at once and gets no further OnFrame. Final is checked only
  // after two more frames, so its exact moment is left open.
  routine.RequestUnregister();
  EXPECT_FALSE(routine.IsRegistered());
  app.RunFrames(2);
  EXPECT_EQ(routine.frames, 4);
  EXPECT_EQ(routine.final, 1);
}

// A failing OnEntry hands its result to Run and no frame is run, yet the quit handler is still
// called and leaves the only log entry.
TEST(BrelLoop, OnEntryFailureSkipsTheLoop) {
  struct FailApp : TestApp {
    int OnEntry(BREL_UEvent*) override { return -3; }
  } app;
  EXPECT_EQ(app.Run(), -3);
  EXPECT_EQ(BREL_GetRenderFrameCount(), 0);
  EXPECT_EQ(app.log, (std::vector<std::string>{"quit"}));
}

TEST(BrelWindow, HeadlessWindowKeepsWhatItIsTold) {
  TestApp app;
  BREL_CInitArg arg(nullptr);
  arg.SetCrWinArg(BREL_CCrWinArg(nullptr, 0xCA0000, 0, 217));
  EXPECT_TRUE(arg.Register(false, false));
  BREL_SetGameWinTitle("Vora 1.0.0.1");
  BREL_SetGameWinPos(10, 20, 1024, 768);
  BREL_SetGameWinClientSize(1024, 768);
  BREL_SetCursorShow(false);
  const BrelWindowRecord& w = BREL_GetWindowRecord();
  EXPECT_TRUE(w.registered);
  EXPECT_EQ(w.style, 0xCA0000u);
  EXPECT_EQ(w.icon, 217);
  EXPECT_EQ(w.title, "Vora 1.0.0.1");
  EXPECT_EQ(w.left, 10);
  EXPECT_EQ(w.clientWidth, 1024);
  EXPECT_FALSE(w.cursorShown);
  BREL_Rect r;
  ASSERT_TRUE(BREL_GetGameWinRect(&r));
  EXPECT_EQ(r.right, 1034);
  EXPECT_EQ(r.bottom, 788);
  BREL_Point p{5, 6};
  ASSERT_TRUE(BREL_ClientToScreen(&p));
  // The client area starts at the window's own corner, with no border or title bar added: 5 + 10
  // and 6 + 20.
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 26);
  ASSERT_NE(BREL_GetMainRenderWindow(), nullptr);
  EXPECT_EQ(BREL_GetMainRenderWindow()->width, 1024);
  EXPECT_NE(BREL_GetGameWindow(), nullptr);
  // No window, no IME or debug windows.
  EXPECT_FALSE(BREL_SetupOutputWin("Brel/FacMultiLineEditbox", "DebugOutputWin", false, true, 100));
  EXPECT_FALSE(BREL_SetupImeReadingWin("Brel/FacEditbox", "ImeReadingWin"));
}

int g_wndCalls = 0;
// Returning 0 uses the message up, while 1 lets the default handling go on and request the quit.
// wParam picks the answer, so one callback serves both halves of the test.
int ConsumeClose(const BREL_WndMsg& m) {
  ++g_wndCalls;
  return m.wParam == 1 ? 0 : 1;
}

TEST(BrelWindow, CloseMessageQuitsUnlessTheCallbackConsumesIt) {
  TestApp app;
  BREL_SetGameWndProcCB(ConsumeClose);
  BREL_WndMsg close;
  close.message = 0x0010;
  close.wParam = 1;
  EXPECT_EQ(BREL_SendGameWndMessage(close), 0);
  EXPECT_FALSE(BREL_IsQuitRequested());
  close.wParam = 0;
  EXPECT_EQ(BREL_SendGameWndMessage(close), 1);
  EXPECT_TRUE(BREL_IsQuitRequested());
  EXPECT_EQ(g_wndCalls, 2);
}

}  // namespace
