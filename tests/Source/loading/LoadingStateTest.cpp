#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/EngineTestApp.h"
#include "loading/LoadingState.h"

namespace {

// A recording host on a manual performance counter (frequency 1000).
class FakeLoadingHost : public ILoadingHost {
 public:
  int sceneSteps = 12;  // steps 0..11, then -1
  int sceneStep = 0;
  int guiSteps = 100;
  int guiStep = 0;
  int kind = 1;
  uint32_t onlineCounter = 0;
  int flags = 0;
  int64_t counter = 0;
  std::vector<std::pair<int32_t, int>> sent;
  std::vector<std::string> starts;
  int frameResets = 0;
  int32_t ids[6] = {11, 12, -1, -1, 15, -1};

  int ModeSceneStep(int modeKind) override {
    lastKind = modeKind;
    return sceneStep < sceneSteps ? sceneStep++ : -1;
  }
  int64_t guiStepCost = 0;  // clock units (ms) one menus' build step takes
  int GuiBuildStep() override {
    counter += guiStepCost;
    return guiStep < guiSteps ? guiStep++ : -1;
  }
  int ModeKind() override { return kind; }
  uint32_t OnlineTimeCounter() override { return onlineCounter; }
  int32_t Fps() override { return 60; }
  bool PeerLatencyReady() override { return false; }
  void SendLoadingProgress(int32_t seconds, uint8_t ready) override { sent.emplace_back(seconds, ready); }
  int RoomFlagsSet() override { return flags; }
  void ResetFrameIndex() override { ++frameResets; }
  bool modeStarts = true;
  bool StartMode(int k) override {
    starts.push_back("mode" + std::to_string(k));
    return modeStarts;
  }
  void StartGui(bool cover) override { starts.push_back(cover ? "gui cover" : "gui"); }
  int64_t Counter() override { return counter; }
  int64_t Frequency() override { return 1000; }
  std::u16string PlayerName(int slot) override { return ids[slot] >= 0 ? u"P" + std::u16string(1, u'0' + slot) : u""; }
  bool PlayerIdOfSlot(int slot, int32_t& id) override {
    if (ids[slot] < 0) return false;
    id = ids[slot];
    return true;
  }
  std::u16string Text(int id) override { return id == CLoadingState::kWaitingText ? u"W" : u"L"; }
  bool runsResultCodes = false;  // a result screen that finishes its codes at once
  std::vector<int> resultCodes;
  bool RunResultCode(int code) override {
    resultCodes.push_back(code);
    return runsResultCodes;
  }
  int lastKind = 0;
};

struct LoadingFixture : ::testing::Test {
  TestApp app;
  FakeLoadingHost host;
  CLoadingState state;
  void Start(int type) {
    state.SetHost(&host);
    state.SetLoadingType(type);
    state.BuildScene(true);
    state.Schedule();
  }
  // Frames until the state ends, at most `limit`.
  int RunUntilEnd(int limit) {
    for (int i = 1; i <= limit; ++i) {
      app.RunFrames(1);
      if (state.IsFinished()) return i;
    }
    return -1;
  }
};

// The match-start types: the mode of the type loads step by step (0..11,
// -1, -2), the gauge is full the frame the mode is done, the end of the
// load is reported (not for a replay), and room command 4 starts the mode.
TEST_F(LoadingFixture, MatchStartTypesLoadTheirModeAndWaitForEveryone) {
  struct Case {
    int type;
    int kind;
    bool reports;
    uint8_t ready;
    bool endsItself;
  };
  const Case cases[] = {{1, 1, true, 0, false}, {4, 2, true, 1, false}, {6, 3, true, 1, false},
                        {10, 4, true, 1, false}, {8, 1, false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FakeLoadingHost fresh;
    host = fresh;
    host.onlineCounter = 60 * 12000;  // 12000 s
    Start(c.type);
    std::vector<int> progress;
    for (int i = 0; i < 15 && !state.IsFinished(); ++i) {
      app.RunFrames(1);
      progress.push_back(state.LoadProgress());
      if (state.LoadProgress() == 11) { EXPECT_FLOAT_EQ(state.Screen().gauge, 1.0f); }
    }
    EXPECT_EQ(host.lastKind, c.kind);
    // The first frame is the entry; then one step a frame.
    ASSERT_GE(progress.size(), 14u);
    EXPECT_EQ(progress[1], 0);
    EXPECT_EQ(progress[12], 11);
    EXPECT_EQ(progress[13], CLoadingState::kProgressWaiting);  // -1 is the finishing frame's own value
    EXPECT_EQ(state.OnlineTime(), 12000);
    EXPECT_EQ(state.OnlineTimeLevel(), 1);
    if (c.reports) {
      ASSERT_EQ(host.sent.size(), 1u);
      EXPECT_EQ(host.sent[0], std::make_pair(12000, static_cast<int>(c.ready)));
    } else {
      EXPECT_TRUE(host.sent.empty());
    }
    if (!c.endsItself) {
      app.RunFrames(5);
      EXPECT_FALSE(state.IsFinished());  // waits for everyone
      if (c.type == 1 || c.type == 4 || c.type == 10) { EXPECT_TRUE(state.Screen().waitingCaption); }
      state.AdvanceTwoSteps();
    }
    EXPECT_GT(RunUntilEnd(3), 0);
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0], "mode" + std::to_string(c.kind));
    EXPECT_GE(host.frameResets, 1);
  }
}

// Room flags end the wait; several in one frame end it once, and a late
// "everyone loaded" after the end changes nothing.
TEST_F(LoadingFixture, SeveralRoomFlagsInOneFrameEndTheWaitOnce) {
  Start(1);
  app.RunFrames(15);
  ASSERT_EQ(state.LoadProgress(), CLoadingState::kProgressWaiting);
  host.flags = 3;  // kicked, room left and connection lost together
  EXPECT_GT(RunUntilEnd(3), 0);
  EXPECT_EQ(host.frameResets, 1);
  state.AdvanceTwoSteps();
  EXPECT_EQ(host.frameResets, 1);
  ASSERT_EQ(host.starts.size(), 1u);
  EXPECT_EQ(host.starts[0], "mode1");  // the mode handles the situation
}

// A replay whose mode cannot start does not leave the program without a
// running state.
TEST_F(LoadingFixture, AModeThatCannotStartHandsBackToTheGui) {
  host.modeStarts = false;
  state.SetNextState(8);
  EXPECT_EQ(state.LoadingType(), 8);
  Start(8);
  EXPECT_GT(RunUntilEnd(20), 0);
  ASSERT_EQ(host.starts.size(), 2u);
  EXPECT_EQ(host.starts[0], "mode1");
  EXPECT_EQ(host.starts[1], "gui");
}

// The menus' build runs as many steps a frame as fit in 15 ms of the
// clock: slow steps one a frame, quick ones several, the -1 in the frame
// of the last step when it fits.
TEST_F(LoadingFixture, GuiReturnTypesRebuildTheGuiThenHandBack) {
  struct Case {
    int64_t stepCost;
    int frames;
  };
  const Case cases[] = {
      {20, 43},  // entry, 40 steps, the -1 frame, the exit
      {15, 43},  // a step that uses the whole budget: still one a frame
      {5, 16},   // three a frame: 14 frames, the last with the -1
      {0, 3},    // entry, every step and the -1, the exit
  };
  for (int type : {2, 5, 7, 9, 11}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", steps of " << c.stepCost << " ms");
      FakeLoadingHost fresh;
      host = fresh;
      host.guiSteps = 40;
      host.guiStepCost = c.stepCost;
      Start(type);
      EXPECT_EQ(RunUntilEnd(60), c.frames);
      EXPECT_EQ(host.guiStep, 40);
      EXPECT_TRUE(host.sent.empty());
      ASSERT_EQ(host.starts.size(), 1u);
      EXPECT_EQ(host.starts[0], "gui");
    }
  }
}

TEST_F(LoadingFixture, PlayerListMarksLoadedPlayersOfTheNormalMatchOnly) {
  Start(1);
  app.RunFrames(1);
  EXPECT_TRUE(state.Screen().listShown);
  EXPECT_EQ(state.Screen().names[4], u"P4");
  EXPECT_EQ(state.Screen().states[4], u"L");
  EXPECT_TRUE(state.Screen().names[2].empty());
  state.SetPlayerLoaded(15);
  EXPECT_EQ(state.Screen().states[4], u"W");
  EXPECT_EQ(state.Screen().states[0], u"L");
  state.SetPlayerLoaded(-1);  // nobody
  EXPECT_EQ(state.Screen().states[0], u"L");
  // As the room handlers report it (room data kind 8).
  ILoadingStateView& view = state;
  view.SetPlayerLoaded(static_cast<int8_t>(11));
  EXPECT_EQ(state.Screen().states[0], u"W");
}

TEST(LoadingOnlineTime, CounterAndLevels) {
  EXPECT_EQ(CLoadingState::OnlineSeconds(0xFFFFFFFFu, 60), -1);
  EXPECT_EQ(CLoadingState::OnlineSeconds(600, 60), 10);
  EXPECT_EQ(CLoadingState::OnlineLevel(10800), 0);
  EXPECT_EQ(CLoadingState::OnlineLevel(10801), 1);
  EXPECT_EQ(CLoadingState::OnlineLevel(18000), 1);
  EXPECT_EQ(CLoadingState::OnlineLevel(18001), 2);
}

// The result screen: the script paces the GUI build with waits on the
// manual counter, and code 29 ends the state with the cover on.
TEST_F(LoadingFixture, ResultScriptsPaceTheGuiBuildOnTheClock) {
  for (int variant : {1, 2}) {
    SCOPED_TRACE(variant);
    FakeLoadingHost fresh;
    host = fresh;
    host.guiSteps = 70;
    state.SetResultVariant(variant);
    Start(3);
    int frames = 0;
    // Let the result screen's own codes pass at once, and the clock run 100 ms a frame.
    while (!state.IsFinished() && frames < 5000) {
      const int code = state.ScriptCode();
      const bool own = code == 0 || code == 2 || code == 3 || code == 7 || code == 11 || code == 13 ||
                       code == 16 || code == 20 || code == 21 || code == 27 || code == 28 || code == 29 || code < 0;
      if (!own) state.NextScriptStep();
      host.counter += 100;
      app.RunFrames(1);
      ++frames;
    }
    EXPECT_TRUE(state.IsFinished());
    EXPECT_EQ(host.guiStep, 70);  // the whole build ran inside the script
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0], "gui cover");
    // Script A waits 5 + 4 x 2 + 5 s, script B 9 + 9 s, plus the fades.
    const int waitedMs = frames * 100;
    EXPECT_GE(waitedMs, variant == 2 ? 18000 : 18000);
  }
}

// The person goes on from the result screen: wherever the script stands,
// the menus behind it are built to the end (one step a frame, no waits),
// then the closing fade runs and the state hands over to the GUI; pressed
// again, or once the fade has begun, nothing more happens.
TEST_F(LoadingFixture, ContinueBuildsTheMenusThenClosesTheResultAtOnce) {
  struct SCase {
    int variant;
    int pressAtCode;  // the script code the press comes at
  } cases[] = {{1, 1}, {1, 8}, {1, 20}, {2, 4}, {2, 21}, {2, 24}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << ", code " << c.pressAtCode);
    FakeLoadingHost fresh;
    host = fresh;
    host.guiSteps = 70;
    state.SetResultVariant(c.variant);
    Start(3);
    int frames = 0, pressedAt = -1;
    // The screen's own codes stand still (a screen that is slow to settle);
    // the clock does not move, so only the press can end the state.
    while (!state.IsFinished() && frames < 3000) {
      if (pressedAt < 0 && state.ScriptCode() == c.pressAtCode) {
        state.ContinueResult();
        state.ContinueResult();
        pressedAt = frames;
      }
      const int code = state.ScriptCode();
      const bool own = code == 0 || code == 2 || code == 3 || code == 7 || code == 11 || code == 13 ||
                       code == 16 || code == 20 || code == 21 || code == 27 || code == 28 || code == 29 || code < 0;
      if (!own && pressedAt < 0) state.NextScriptStep();
      // Before the press the clock runs so the waits pass; after it, never.
      if (pressedAt < 0) host.counter += 1000;
      app.RunFrames(1);
      ++frames;
    }
    ASSERT_GE(pressedAt, 0);
    EXPECT_TRUE(state.IsFinished());
    EXPECT_EQ(host.guiStep, 70);  // the menus are whole before the hand-over
    EXPECT_EQ(host.starts, std::vector<std::string>{"gui cover"});
    // At most the build's 70 steps, the 30 frames of the fade and the end.
    EXPECT_LE(frames - pressedAt, 70 + 1 + 30 + 3);
  }
}

// Once the closing fade has begun, or outside a result, the press does
// nothing.
TEST_F(LoadingFixture, ContinueOutsideTheResultOrDuringItsCloseChangesNothing) {
  host.guiSteps = 3;
  Start(5);
  state.ContinueResult();
  EXPECT_FALSE(state.ContinuingResult());
  EXPECT_GT(RunUntilEnd(50), 0);
  FakeLoadingHost fresh;
  host = fresh;
  host.guiSteps = 70;
  state.SetResultVariant(2);
  Start(3);
  int frames = 0;
  while (state.ScriptCode() != 28 && frames < 5000) {
    const int code = state.ScriptCode();
    if (code == 1 || code == 4 || code == 5 || code == 19 || (code >= 22 && code <= 26)) state.NextScriptStep();
    host.counter += 1000;
    app.RunFrames(1);
    ++frames;
  }
  ASSERT_EQ(state.ScriptCode(), 28);
  state.ContinueResult();
  EXPECT_FALSE(state.ContinuingResult());
  EXPECT_GT(RunUntilEnd(100), 0);
}

// A host whose result screen finishes its codes: the script runs through
// on its own, each of the screen's codes handed over once; without one
// (the default) the script waits on the first of them.
TEST_F(LoadingFixture, ResultScreenCodesAreTheHostsToFinish) {
  for (bool runs : {true, false}) {
    SCOPED_TRACE(runs);
    FakeLoadingHost fresh;
    host = fresh;
    host.guiSteps = 70;
    host.runsResultCodes = runs;
    state.SetResultVariant(2);
    Start(3);
    int frames = 0;
    while (!state.IsFinished() && frames < 2000) {
      host.counter += 100;
      app.RunFrames(1);
      ++frames;
    }
    if (runs) {
      EXPECT_TRUE(state.IsFinished());
      // Script B's own codes of the result screen, each once.
      EXPECT_EQ(host.resultCodes, (std::vector<int>{1, 4, 5, 19, 22, 23, 24, 25, 26}));
      EXPECT_EQ(host.starts, std::vector<std::string>{"gui cover"});
    } else {
      EXPECT_FALSE(state.IsFinished());
      ASSERT_FALSE(host.resultCodes.empty());
      EXPECT_EQ(host.resultCodes.front(), 1);
      EXPECT_EQ(host.resultCodes.back(), 1);
      BREL_TerminateFrameTask(-1);
    }
  }
}

}  // namespace

// What the result screen reads of the script's pace every frame, the state's
// own codes included: the codes still ahead from the current one, and the
// seconds the current wait has left on the clock (none at other codes).
TEST_F(LoadingFixture, TheResultScreenSeesTheScriptAheadAndTheWaitLeftEveryFrame) {
  struct CFrames : ILoadingResultScreen {
    int frames = 0;
    std::vector<float> waitLeft;  // at code 2
    void Open(CLoadingState&) override {}
    void Run(CLoadingState& s) override { s.NextScriptStep(); }
    void Close() override {}
    void Frame(CLoadingState& s) override {
      ++frames;
      const std::vector<int> ahead = s.ScriptAhead();
      ASSERT_FALSE(ahead.empty());
      EXPECT_EQ(ahead.front(), s.ScriptCode());
      EXPECT_EQ(ahead.back(), 29);
      if (s.ScriptCode() == 2) waitLeft.push_back(s.WaitSecondsLeft());
      else if (s.ScriptCode() != 7 && s.ScriptCode() != 11 && s.ScriptCode() != 13 && s.ScriptCode() != 16 &&
               s.ScriptCode() != 20) EXPECT_EQ(s.WaitSecondsLeft(), 0.0f) << s.ScriptCode();
    }
  } screen;
  state.SetResultScreen(&screen);
  state.SetResultVariant(1);
  Start(3);
  int frames = 0;
  while (!state.IsFinished() && frames < 5000) {
    host.counter += 100;
    app.RunFrames(1);
    ++frames;
  }
  state.SetResultScreen(nullptr);
  EXPECT_TRUE(state.IsFinished());
  EXPECT_GT(screen.frames, 0);
  // Code 2 waits 5 s from its start: 100 ms a frame off what is left, down to none.
  ASSERT_GE(screen.waitLeft.size(), 2u);
  EXPECT_NEAR(screen.waitLeft.front(), 5.0f, 0.11f);
  for (size_t i = 1; i < screen.waitLeft.size(); ++i) EXPECT_LT(screen.waitLeft[i], screen.waitLeft[i - 1]);
  EXPECT_NEAR(screen.waitLeft.back(), 0.0f, 0.11f);
}
