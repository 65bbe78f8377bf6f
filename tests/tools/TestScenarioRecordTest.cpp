// The scenario reader's match record of a character: every game is won,
// lost or drawn, so the record the status screen shows adds up (the
// server's own refusal of one that does not is among its malformed lines).
// And a character's birthday: a real day, in the one form every screen
// shows.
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

TEST(TestScenarioRecord, BirthdayIsARealDay) {
  struct Case {
    const char* value;
    bool taken;
  } const cases[] = {
      {"1994-03-17", true},  {"2000-02-29", true},  {"1999-12-31", true},  {"2001-02-29", false},
      {"1900-02-29", false}, {"1994-06-31", false}, {"1994-13-01", false}, {"1994-00-10", false},
      {"94-03-17", false},   {"1994/03/17", false}, {"1994-3-17", false},  {"1994- 3-17", false},
      {"+994-03-17", false},
  };
  for (const Case& c : cases) {
    TestScenario s;
    std::string error;
    const bool parsed =
        s.Parse(std::string("account tester\npassword letmein\ncharacter 7001 born ") + c.value + "\n", error);
    EXPECT_EQ(parsed, c.taken) << c.value << " " << error;
    if (parsed) EXPECT_EQ(s.CharacterOf(7001).birthday, c.value);
  }
}

// The play world's people carry birthdays of their own, not the placeholder
// every unset character shares.
TEST(TestScenarioRecord, PlayWorldCharactersHaveTheirOwnBirthdays) {
  TestScenario world;
  std::string error;
  ASSERT_TRUE(world.Load(std::string(YB_SOURCE_DIR) + "/tools/testserver/scenarios/world.scn", error)) << error;
  const std::string placeholder = TestScenario::Character().birthday;
  ASSERT_FALSE(world.characterValues.empty());
  for (const auto& [id, c] : world.characterValues) EXPECT_NE(c.birthday, placeholder) << "character " << id;
}

}  // namespace
