// The scenario reader's match record of a character: every game is won,
// lost or drawn, so the record the status screen shows adds up (the
// server's own refusal of one that does not is among its malformed lines).
#include <gtest/gtest.h>

#include <string>

#include "TestScenario.h"

namespace {

TEST(TestScenarioRecord, GamesAreTheWinsLossesAndDraws) {
  struct Case {
    const char* lines;
    uint32_t games, wins, losses, draws;
  } const cases[] = {
      {"character 7001 games 10 wins 6 losses 3 draws 1\n", 10, 6, 3, 1},
      // Left out, the games are counted from the outcomes.
      {"character 7001 wins 6 losses 3 draws 1\n", 10, 6, 3, 1},
      {"character 7001 wins 6\n", 6, 6, 0, 0},
      {"character 7001 name Striker\n", 0, 0, 0, 0},
      // A later line of the same character changes its values; the sum holds
      // over both.
      {"character 7001 games 10 wins 6 losses 4\ncharacter 7001 games 11 draws 1\n", 11, 6, 4, 1},
      {"character 7001 games 10 wins 6 losses 4\ncharacter 7001 exp 5\n", 10, 6, 4, 0},
  };
  for (const Case& c : cases) {
    TestScenario s;
    std::string error;
    ASSERT_TRUE(s.Parse(std::string("account tester\npassword letmein\n") + c.lines, error)) << c.lines << error;
    const TestScenario::Character r = s.CharacterOf(7001);
    EXPECT_EQ(r.games, c.games) << c.lines;
    EXPECT_EQ(r.wins, c.wins) << c.lines;
    EXPECT_EQ(r.losses, c.losses) << c.lines;
    EXPECT_EQ(r.draws, c.draws) << c.lines;
  }
}

}  // namespace
