#include <gtest/gtest.h>

#include <vector>

#include "Engine/app/EngineTestApp.h"
#include "loading/LoadingHost.h"
#include "loading/LoadingState.h"
#include "loading/SingleRoom.h"
#include "mode/GameMode.h"

namespace {

// The managers these tests make live on their stacks: the globals that name
// them are cleared when they go, so later tests of the binary find none.
struct ForgetManagers {
  ~ForgetManagers() {
    g_pLoadingState = nullptr;
    g_pSingleRoom = nullptr;
    g_pGameMode = nullptr;
  }
};

// The end of a mode the loading state started: what the mode did on its
// return runs first, then the way back is scheduled.
TEST(ModeReturn, NormalMatchGoesBackThroughTheLoadingState) {
  TestApp app;
  ForgetManagers forget;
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
  ForgetManagers forget;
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

// The server's result that the normal mode kept reaches the match set-up
// on the way back, with the score: a valid result shows the result screen
// even after a player left; one the server marks invalid (first byte 0)
// goes back without it, whatever the end. Only a valid result counts the
// match in the people's career counters.
TEST(ModeReturn, TheServersResultDecidesTheWayBack) {
  TestApp app;
  ForgetManagers forget;
  CLoadingState loading;
  struct Case {
    int32_t reason;
    uint8_t valid;
    int type;
  };
  const Case cases[] = {{1, 1, 3}, {2, 1, 3}, {1, 0, 2}, {2, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason * 10 + c.valid);
    CMatchSetup& setup = MatchSetupOfKind(1);
    setup = CMatchSetup();
    for (int i = 0; i < 2; ++i) setup.Player(i).playerId = i;
    CGameMode mode;
    ChainModeReturn(mode, 1);
    std::vector<int32_t> seen;
    mode.onReturn = [&, previous = mode.onReturn](int32_t r) {
      seen.push_back(r);
      previous(c.reason);
    };
    mode.EnterMatch();
    mode.World().Flow().score[0] = 2;
    mode.World().Flow().score[1] = 1;
    std::vector<uint8_t> result(CGameMode::kResultSize, 0);
    result[0] = c.valid;
    result[338] = 0;  // row 0 won, row 1 lost, 30 experience for row 0
    result[339] = 1;
    result[244] = 30;
    mode.OnMatchResult(result.data(), static_cast<uint32_t>(result.size()));
    mode.ExitMatch();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(setup.HasValidResult(), c.valid != 0);
    EXPECT_EQ(setup.teamScore[0], 2);
    EXPECT_EQ(setup.teamScore[1], 1);
    EXPECT_EQ(loading.LoadingType(), c.type);
    const SMatchCharacterBlock& winner = setup.Player(0).character;
    EXPECT_EQ(winner.Counter(0), c.valid);       // matches
    EXPECT_EQ(winner.Counter(1), c.valid);       // wins
    EXPECT_EQ(winner.Counter(2), 30 * c.valid);  // experience
    EXPECT_EQ(setup.Player(1).character.Counter(1), 0);
    BREL_TerminateFrameTask(-1);
    g_pGameMode = nullptr;  // the mode object goes with this case
  }
}

// The program's computer player on an empty seat, and the seats the normal
// mode gets from a computer-player map.
TEST(ModeReturn, EmptySeatComputersBecomeTheModesSeats) {
  const SRoomAiSlot a = EmptySeatComputer(4);
  EXPECT_EQ(a.occupied, 1);
  EXPECT_NE(a.kind, 0);
  EXPECT_EQ(a.networkId, kComputerIdBase + 4);
  EXPECT_EQ(a.character.Name(), u"Computer 5");
  EXPECT_EQ(a.character.AttributeIndex(), 1);
  EXPECT_EQ(a.character.CharacterNumber(), 1001);
  SRoomAiSlot slots[kMatchRoomSlots];
  slots[0].occupied = 1;
  slots[0].playerId = 7;
  for (int s : {3, 4}) slots[s] = EmptySeatComputer(s);
  CMatchSetup setup;
  MatchPlayerMap computers;
  FillNormalMatchSetup(setup, computers, SNormalMatchRoom{}, slots, {});
  ASSERT_EQ(computers.size(), 2u);
  EXPECT_EQ(computers[3].team, 1);
  EXPECT_EQ(computers[4].team, 0);
  CGameMode mode;
  SetComputerSeatsFromMap(mode, computers);
  const std::vector<SAISeat>& seats = mode.Builder().Seats();
  ASSERT_EQ(seats.size(), 2u);
  EXPECT_EQ(seats[0].playerId, kComputerIdBase + 3);
  EXPECT_EQ(seats[1].playerId, kComputerIdBase + 4);
  EXPECT_EQ(seats[0].attrIndex, 1);
  EXPECT_EQ(seats[0].configId, 1001);
  g_pGameMode = nullptr;  // the mode object goes with this test
}

}  // namespace
