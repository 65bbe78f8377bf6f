#include <gtest/gtest.h>

#include <vector>

#include "Engine/app/EngineTestApp.h"
#include "loading/LoadingHost.h"
#include "loading/LoadingState.h"
#include "loading/SingleRoom.h"
#include "mode/GameModeBase.h"

namespace {

// The end of a mode the loading state started: what the mode did on its
// return runs first, then the way back is scheduled.
TEST(ModeReturn, NormalMatchGoesBackThroughTheLoadingState) {
  TestApp app;
  CLoadingState loading;
  struct Case {
    int32_t reason;
    bool validResult;
    int players;
    int type;
  };
  const Case cases[] = {{1, true, 3, 3}, {1, true, 2, 3}, {2, false, 3, 2}, {5, false, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    CMatchSetup& setup = MatchSetupOfKind(1);
    setup = CMatchSetup();
    for (int i = 0; i < c.players; ++i) setup.Player(i);
    setup.result[0] = c.validResult ? 1 : 0;
    CGameModeBase mode(1);
    std::vector<int32_t> seen;
    mode.onReturn = [&](int32_t r) { seen.push_back(r); };
    ChainModeReturn(mode, 1);
    mode.onReturn(c.reason);
    EXPECT_EQ(seen, std::vector<int32_t>{c.reason});
    EXPECT_EQ(loading.LoadingType(), c.type);
    EXPECT_TRUE(loading.HasScene());
    app.RunFrames(1);
    EXPECT_TRUE(loading.IsEntered());
    BREL_TerminateFrameTask(-1);
  }
}

TEST(ModeReturn, SinglePlayGoesBackThroughTheSingleRoom) {
  TestApp app;
  CSingleRoom room;
  const std::pair<int32_t, int> cases[] = {{1, 3}, {2, 3}, {3, 4}, {4, 4}, {5, 3}};
  for (const auto& [reason, step] : cases) {
    SCOPED_TRACE(reason);
    CGameModeBase mode(2);
    ChainModeReturn(mode, 2);
    mode.onReturn(reason);
    EXPECT_EQ(room.Step(), step);
    BREL_TerminateFrameTask(-1);
  }
}

}  // namespace
