// The game system's frame update: network-paced game frames, the 3000-frame
// limit, and the game and render rate adaptation.
#include "system/GameSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelMailbox.h"
#include "Engine/app/BrelRate.h"
#include "Engine/app/BrelSound.h"
#include "data/GameSetting.h"
#include "net/client/GameClient.h"
#include "net/lockstep/InputMap.h"
#include "net/lockstep/MatchComm.h"
#include "Engine/app/BrelWindow.h"
#include "system/GameWindowHooks.h"
#include "system/NetChannel.h"
#include "system/NetMatchSession.h"
#include "system/RenderRateState.h"
#include "TempInstall.h"

namespace {

// A game system on a manual clock, with the application, settings and match communication it works
// with but no match session or client. Start is left to the tests, since several check the state
// before it.
struct GameSystemTest : ::testing::Test {
  TempInstall install;
  BrelManualClock clock;
  std::unique_ptr<BREL_CApp> app;
  std::unique_ptr<CGameSetting> setting;
  std::unique_ptr<CGameSystem> system;
  std::unique_ptr<CMatchComm> comm;

  void SetUp() override {
    install.Enter();
    BREL_SetClock(&clock);
    app = std::make_unique<BREL_CApp>();
    setting = std::make_unique<CGameSetting>();
    // Can only be set once the settings object exists. Start takes this value as the upper limit
    // of the game rate.
    SETTINGS.fps = 30;
    comm = std::make_unique<CMatchComm>();
    system = std::make_unique<CGameSystem>();
  }
  // Objects go in the reverse order of their creation, and each global pointer is cleared by hand
  // so the next test does not see a stale one. The clock is a member of the fixture, so the engine
  // must let go of it last.
  void TearDown() override {
    system.reset();
    g_pGameSystem = nullptr;
    comm.reset();
    g_pMatchComm = nullptr;
    setting.reset();
    g_pGameSetting = nullptr;
    app->Term();
    app.reset();
    BREL_SetClock(nullptr);
  }
  void Post(int n) {
    for (int i = 0; i < n; ++i) system->PostGameFrames(i % 2);  // 0 and 1 both add one frame
  }
};

TEST_F(GameSystemTest, RunsExactlyThePostedFrames) {
  system->Start(nullptr);
  EXPECT_EQ(system->FrameUpdate(), 0);  // nothing posted: no game frame
  const int counts[] = {1, 2, 29, 30, 0, 7};
  // Each update empties the mailbox, so the counts do not add up from one round to the next. The 0
  // after 30 shows that nothing is left over.
  for (int n : counts) {
    Post(n);
    EXPECT_EQ(system->FrameUpdate(), n);
    EXPECT_EQ(BREL_GetMailboxEventCount(system->m_nMailbox), 0);
  }
  // A kind-2 event carries its count.
  BREL_PostUserEventToMailboxS(system->m_nMailbox, 2, 26, 2, reinterpret_cast<void*>(std::intptr_t{5}), nullptr);
  // The count travels in the event's pointer argument: the number 5 cast to a pointer, not an
  // address. One event thus yields five frames.
  EXPECT_EQ(system->FrameUpdate(), 5);
}

TEST_F(GameSystemTest, ThreeThousandFramesAreCountedAndOneMoreQuits) {
  BoxCapture boxes;
  system->Start(nullptr);
  // Exactly 3000 is still allowed: all frames run, with no message box and no quit.
  Post(3000);
  EXPECT_EQ(system->FrameUpdate(), 3000);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(BREL_IsQuitRequested());

  // Both volumes start at a value other than 0, so the zeros checked below can only come from the
  // quit path silencing the sound.
  BREL_SetSeVolAllEx(200);
  BREL_SetBgmVolAllEx(200);
  // The update runs 3000 frames and then finds event 3001 still waiting. It leaves that event in
  // the mailbox, shows the box, stops the match communication once and asks the program to quit,
  // yet still returns 3000.
  Post(3001);
  EXPECT_EQ(system->FrameUpdate(), 3000);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Network delay over 3000 frames");
  EXPECT_EQ(BREL_GetMailboxEventCount(system->m_nMailbox), 1);  // the waiting event stays
  EXPECT_TRUE(BREL_IsQuitRequested());
  EXPECT_EQ(BREL_GetSeVolAllEx(), 0);
  EXPECT_EQ(BREL_GetBgmVolAllEx(), 0);
  EXPECT_EQ(comm->StopCount(), 1);
}

TEST_F(GameSystemTest, GameRateMovesInStepsBetweenTenAndFps) {
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int level, const std::string& l) {
    if (level == 9999) lines.push_back(l);
  });
  // Before Start nothing moves.
  system->RaiseFrameRate();
  system->LowerFrameRate();
  EXPECT_EQ(system->m_fGameRate, 0.0f);
  system->Start(nullptr);
  EXPECT_EQ(system->m_fGameRateMax, 30.0f);
  EXPECT_EQ(system->m_fGameRateMin, 10.0f);

  // 99 is a marker the game system would never choose: if UpdateFPS applied a rate, it would be
  // overwritten.
  BREL_SetFrmPerSec(99);
  system->RaiseFrameRate();  // at the maximum: unchanged, nothing applied
  system->UpdateFPS();
  EXPECT_EQ(system->m_fGameRate, 30.0f);
  EXPECT_EQ(BREL_GetExpectedFrmPerSec(), 99.0f);

  // One step is 2 frames per second, so 30 becomes 28. The engine learns of it only through
  // UpdateFPS.
  system->LowerFrameRate();
  system->UpdateFPS();
  EXPECT_EQ(BREL_GetExpectedFrmPerSec(), 28.0f);
  // Twenty more steps from 28 would end at -12; the rate stops at the minimum of 10.
  for (int i = 0; i < 20; ++i) system->LowerFrameRate();
  EXPECT_EQ(system->m_fGameRate, 10.0f);
  system->UpdateFPS();
  BREL_SetFrmPerSec(99);
  system->LowerFrameRate();  // at the minimum: unchanged
  system->UpdateFPS();
  EXPECT_EQ(BREL_GetExpectedFrmPerSec(), 99.0f);
  system->RaiseFrameRate();
  EXPECT_EQ(system->m_fGameRate, 12.0f);
  system->ResetFrameRate();
  EXPECT_EQ(system->m_fGameRate, 30.0f);
  BREL_SetPrintCapture(nullptr);
  // Just two lines, because UpdateFPS prints only when it applies a changed rate. The last raise
  // and the reset are not followed by an UpdateFPS.
  EXPECT_EQ(lines, (std::vector<std::string>{"CGameSystem::UpdateFPS ==>> 28.000000\n",
                                             "CGameSystem::UpdateFPS ==>> 10.000000\n"}));
}

// The new rate starts from the measured average render rate, not from the current setting: an
// average of 50 gives 54 even though 60 is expected. Limits apply afterwards, so 58 + 4 is cut to
// 60 and 3 - 4 is lifted to 1. In the last row a game rate of 20 meets the target of 20 and raises
// 40 to 44; without a target the threshold would be 28 and the rate would fall to 36.
TEST_F(GameSystemTest, RenderRateAdaptation) {
  system->Start(nullptr);
  const struct {
    float target, expectedGame, averageGame, averageRender, expectedRender, want;
  } cases[] = {
      {0, 30, 27.5f, 60, 60, 56},  // below expected - 2: lower by 4
      {0, 30, 28, 50, 60, 54},     // at the threshold: raise by 4
      {0, 30, 28, 58, 60, 60},     // raised at most to the expected render rate
      {0, 30, 10, 3, 60, 1},       // lowered at least to 1
      {20, 30, 19.9f, 40, 60, 36}, // a target replaces the threshold
      {20, 30, 20, 40, 60, 44},
  };
  BREL_EnableRenderFrmCtl(true);
  system->SetFrameRateControl(true);
  ASSERT_NE(g_pRenderRateState, nullptr);
  for (const auto& c : cases) {
    CRenderRateState& r = *g_pRenderRateState;
    r.m_fTargetGameRate = c.target;
    r.m_fExpectedGameRate = c.expectedGame;
    r.m_fAverageGameRate = c.averageGame;
    r.m_fAverageRenderRate = c.averageRender;
    r.m_fExpectedRenderRate = c.expectedRender;
    // No case can produce -1, so the wanted value must come from this update, and the change is
    // what makes the system call the engine.
    system->m_fRenderRate = -1;
    system->FrameUpdate();
    EXPECT_EQ(system->m_fRenderRate, c.want) << c.averageGame;
    EXPECT_EQ(BREL_GetExpectedRenderFrmPerSec(), c.want) << c.averageGame;
    // The same result again does not call the engine.
    BREL_SetRenderFrmPerSec(77);
    system->FrameUpdate();
    EXPECT_EQ(BREL_GetExpectedRenderFrmPerSec(), 77.0f);
  }
  // Without render-rate control nothing adapts.
  system->SetFrameRateControl(false);
  system->m_fRenderRate = -1;
  system->FrameUpdate();
  EXPECT_EQ(system->m_fRenderRate, -1.0f);
}

TEST_F(GameSystemTest, FrameRateControlSwitch) {
  system->Start(nullptr);
  BREL_SetRenderFrmPerSec(45);
  system->m_fRenderRate = 12;
  system->SetFrameRateControl(false);  // already off: the render rate is not touched
  EXPECT_EQ(system->m_fRenderRate, 12.0f);
  EXPECT_EQ(BREL_GetExpectedRenderFrmPerSec(), 45.0f);
  // Switching on schedules the measuring task and takes over the engine's current render rate, so
  // 45 replaces the 12 set above.
  system->SetFrameRateControl(true);
  EXPECT_TRUE(g_pRenderRateState->IsScheduled());
  EXPECT_EQ(g_pRenderRateState->GetTaskType(), 1);
  EXPECT_EQ(system->m_fRenderRate, 45.0f);
  system->SetFrameRateControl(false);
  g_pRenderRateState->Terminate(true);
  EXPECT_FALSE(g_pRenderRateState->IsScheduled());
}

// The layers below reach the game system's input and render rate through
// the hooks it installs, and nothing once it is gone.
TEST_F(GameSystemTest, HooksFollowTheSystemsLife) {
  ASSERT_EQ(SystemHooks(), system.get());
  // The buffers point at the system's own arrays and are not copies, so they are valid only as
  // long as the system lives. They have to be fetched again after it is gone, as the end of this
  // test does.
  const SInputBuffers in = SInputBuffers::FromGameSystem();
  EXPECT_EQ(in.keyboard.trigger, system->m_keyboardTrigger);
  EXPECT_EQ(in.mouse.size, sizeof system->m_mouseState);
  SystemHooks()->SetRenderRateTarget(17.0f);
  EXPECT_EQ(g_pRenderRateState->m_fTargetGameRate, 17.0f);
  // TearDown resets the same pointer again, which does nothing on an empty one.
  system.reset();
  EXPECT_EQ(SystemHooks(), nullptr);
  EXPECT_EQ(SInputBuffers::FromGameSystem().keyboard.trigger, nullptr);
}

// The system's start hands its record pool to the session's channels.
TEST_F(GameSystemTest, StartHandsTheRecordPoolToTheSessionsChannels) {
  // The channel and the session exist before Start, because Start is the moment the pool is handed
  // over.
  CNetChannelA channel;
  CNetMatchSession session;
  system->Start(&session);
  ASSERT_EQ(channel.Capacity(), CNetChannelA::kPoolSize);
  // Even an empty message takes one record from the shared pool, and PopFront gives it back.
  ASSERT_TRUE(channel.Receive(nullptr, 0, 1));
  EXPECT_EQ(system->m_recordPool.UsedCount(), 1);
  channel.PopFront();
  EXPECT_EQ(system->m_recordPool.UsedCount(), 0);
  g_pNetMatchSession = nullptr;
  g_pNetChannelA = nullptr;
}

TEST_F(GameSystemTest, OutsideAMatchEachNetworkPollPostsOneFrame) {
  CNetMatchSession session;
  system->Start(&session);
  EXPECT_TRUE(session.IsAttached());
  EXPECT_EQ(session.Link(0).m_bEnabled, 0);
  // The poll posts a frame and the same update consumes it, so each call returns 1 and nothing
  // piles up.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(system->FrameUpdate(), 1);
  CGameClient client;
  EXPECT_EQ(system->FrameUpdate(), 1);
  // The count is 1, not 4, since the first three updates ran before the client existed.
  EXPECT_EQ(client.m_nPollCount, 1);  // the poll reached the client
  client.m_nMatchLinkMode = 1;        // in a match the network paces the frames
  EXPECT_EQ(system->FrameUpdate(), 0);
  g_pGameClient = nullptr;
  g_pNetMatchSession = nullptr;
}

// The pool is complete and entirely free, and the mailbox open, as soon as the system is
// constructed; Start is not called here.
TEST_F(GameSystemTest, RecordPoolAndInputBuffers) {
  EXPECT_EQ(system->m_recordPool.Capacity(), CGameSystem::kRecordCount);
  EXPECT_EQ(system->m_recordPool.FreeList().Count(), 102400);
  EXPECT_EQ(system->m_nMailbox >= 0, true);
}

using GameSystemDeathTest = GameSystemTest;

// The alias reuses the fixture under a suite name ending in DeathTest, which googletest runs ahead
// of the other suites. The threadsafe style starts the test program anew for the child, so SetUp
// runs there too, and the bad event never enters the parent's mailbox.
TEST_F(GameSystemDeathTest, UnknownEventKindIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        BREL_PostUserEventToMailboxS(system->m_nMailbox, 2, 26, 7, nullptr, nullptr);
        system->FrameUpdate();
      },
      ::testing::ExitedWithCode(255), "Fatal Error \\[ File:Source/system/CGameSystem, Line:");
}

}  // namespace

namespace {

TEST_F(GameSystemTest, ReleasedButtonEndsACaptionDrag) {
  ASSERT_TRUE(app->Init(false, false, 2, false, 800, 600, nullptr));
  system->Start(nullptr);
  // The window's corner is at (100, 100), so the press at (150, 110) below falls inside it, near
  // the top edge.
  BREL_SetGameWinPos(100, 100, 800, 600);
  GameWndMessage down;
  down.message = WM_NCLBUTTONDOWN_;
  down.wParam = HTCAPTION_;
  down.lParam = MakePointParam(150, 110);
  GameWndProcHook(down);
  ASSERT_TRUE(IsCaptionDragging());
  // The frame update reads the button from the first byte of the mouse state, so the test writes
  // that byte instead of sending a button-up message.
  system->m_mouseState[0] = 0x80;  // still held: the drag goes on
  system->FrameUpdate();
  EXPECT_TRUE(IsCaptionDragging());
  system->m_mouseState[0] = 0;
  system->FrameUpdate();
  EXPECT_FALSE(IsCaptionDragging());
  // The caption state lies outside the fixture and would otherwise carry over into later tests.
  ResetCaptionState();
}

}  // namespace

namespace {

// The task's callbacks are called by hand, without scheduling it. Initial and Final both set the
// averages to the expected rates, so an adaptation outside the measuring time does not see old
// measurements.
TEST_F(GameSystemTest, RenderRateStateMeasuresWhileScheduled) {
  CRenderRateState& r = *g_pRenderRateState;
  r.m_fExpectedGameRate = 30;
  r.m_fExpectedRenderRate = 60;
  r.Initial();
  EXPECT_EQ(r.m_fAverageGameRate, 30.0f);
  EXPECT_EQ(r.m_fAverageRenderRate, 60.0f);
  BREL_SetFrmPerSec(25);
  BREL_SetRenderFrmPerSec(50);
  r.MainCB();  // no frames measured yet: the engine reports its expected rates
  EXPECT_EQ(r.m_fAverageGameRate, BREL_GetAveFrmPerSec());
  EXPECT_EQ(r.m_fAverageRenderRate, BREL_GetAveRenderFrmPerSec());
  r.Final();
  EXPECT_EQ(r.m_fAverageGameRate, 30.0f);
}

// The fixture never calls Init on the application, so there is no window here. Opening must leave
// the flag at 0, and closing must cope with windows that were never opened.
TEST_F(GameSystemTest, DebugAndImeWindowsNeedARealWindow) {
  system->OpenDebugWindows();
  EXPECT_EQ(system->m_bDebugWindowsOpen, 0);  // the engine could not set them up
  system->CloseDebugWindows();
  system->SetupImeWindows();
  system->CloseImeWindows();
  EXPECT_EQ(BREL_GetWindowRecord().imeCandWinAdjWidth, 12);
}

}  // namespace
