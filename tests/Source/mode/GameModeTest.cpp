// The normal match mode's own parts: where its computer players go, the
// server's result it keeps, and what the room handlers see of it.
#include "mode/GameMode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Teams(const SMatchSetup& s) {
  std::vector<int32_t> t;
  for (const SMatchSlot& slot : s.slots) t.push_back(slot.team);
  return t;
}

TEST(GameMode, ComputerPlayersGoAfterThePeopleOnTheSmallerSide) {
  struct Case {
    std::vector<int32_t> people;  // their teams
    std::vector<int32_t> seats;   // the seats' own teams (-1: none)
    std::vector<int32_t> teams;   // every slot's team after the people
  };
  const Case cases[] = {
      {{0}, {-1, -1, -1, -1, -1}, {0, 1, 1, 0, 1, 0}},
      {{0, 1}, {-1, -1}, {0, 1, 1, 0}},  // a tie goes to team 1
      {{0, 0, 0}, {-1, -1, -1}, {0, 0, 0, 1, 1, 1}},
      {{1}, {1, 0, -1}, {1, 1, 0, 0}},  // a seat's own team stands
      {{0}, {}, {0}},
  };
  for (const Case& c : cases) {
    CGameMode mode;
    std::vector<SAISeat> seats;
    for (size_t i = 0; i < c.seats.size(); ++i) {
      SAISeat s;
      s.playerId = 100 + static_cast<int32_t>(i);
      s.team = c.seats[i];
      seats.push_back(s);
    }
    mode.SetComputerSeats(seats);
    SMatchSetup setup;
    for (size_t i = 0; i < c.people.size(); ++i) setup.slots.push_back({static_cast<int32_t>(i + 1), c.people[i]});
    mode.AddComputerSlots(setup);
    EXPECT_EQ(Teams(setup), c.teams);
    for (size_t i = 0; i < c.seats.size(); ++i) EXPECT_EQ(setup.slots[c.people.size() + i].playerId, 100 + static_cast<int32_t>(i));
  }
}

TEST(GameMode, KeepsTheServersResultOfTheMatchItRuns) {
  CGameMode mode;
  EXPECT_EQ(g_pGameMode, &mode);
  EXPECT_EQ(mode.MatchPhase(), 0);  // not running: the room handlers leave it alone
  mode.EnterMatch();
  EXPECT_EQ(mode.m_bActive, 1);
  EXPECT_EQ(mode.MatchPhase(), kMatchPhasePlaying);
  std::vector<uint8_t> result(CGameMode::kResultSize, 0);
  result[0] = 1;
  result[338] = 2;
  mode.OnMatchResult(result.data(), static_cast<uint32_t>(result.size() - 1));  // short: refused
  EXPECT_TRUE(mode.ServerResult().empty());
  mode.OnMatchResult(nullptr, 400);
  EXPECT_TRUE(mode.ServerResult().empty());
  result.push_back(7);  // longer than a result: the record's own bytes are kept
  mode.OnMatchResult(result.data(), static_cast<uint32_t>(result.size()));
  ASSERT_EQ(mode.ServerResult().size(), CGameMode::kResultSize);
  EXPECT_EQ(mode.ServerResult()[338], 2);
  mode.ExitMatch();
  EXPECT_EQ(mode.m_bActive, 0);
  EXPECT_EQ(mode.ServerResult().size(), CGameMode::kResultSize);  // kept for the way back
  mode.EnterMatch();
  EXPECT_TRUE(mode.ServerResult().empty());  // a new match starts without one
}

}  // namespace
