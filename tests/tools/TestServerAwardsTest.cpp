// The test server's match awards: who is named first and second for each
// award, and that nobody is named for what he did not do.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ByteOrder.h"
#include "tools/testserver/TestServerAwards.h"

namespace aw = testserver_awards;

namespace {
struct Row {
  int16_t goals, assists, passes, steals, pushes, specials;
};
struct Winners {
  int16_t first, second;
};
// Awards in the order attacker, assist, defender, player.
std::array<Winners, 4> Award(const std::vector<Row>& rows, const std::array<uint8_t, 6>& outcome, std::vector<uint8_t>& block) {
  std::array<int32_t, 6> ids{};
  aw::RowCounts counts{};
  for (size_t i = 0; i < rows.size(); ++i) {
    ids[i] = static_cast<int32_t>(100 + i);
    counts[i][aw::kGoals] = rows[i].goals;
    counts[i][aw::kAssists] = rows[i].assists;
    counts[i][aw::kPasses] = rows[i].passes;
    counts[i][aw::kSteals] = rows[i].steals;
    counts[i][aw::kPushes] = rows[i].pushes;
    counts[i][aw::kSpecials] = rows[i].specials;
  }
  block.assign(352, 0xEE);
  aw::Write(block.data(), ids, counts, outcome);
  static constexpr size_t kFirstAt[4] = {322, 326, 324, 328};
  std::array<Winners, 4> w{};
  for (size_t a = 0; a < 4; ++a)
    w[a] = {yb::LoadLE<int16_t>(block.data() + kFirstAt[a]), yb::LoadLE<int16_t>(block.data() + kFirstAt[a] + 8)};
  return w;
}
}  // namespace

TEST(TestServerAwards, PlacesGoOnlyToRowsThatDidWhatTheAwardIsFor) {
  const std::array<uint8_t, 6> draw{2, 2, 2, 2, 2, 2};
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::array<Winners, 4> want;
  };
  const Case cases[] = {
      // The play-tester's match: passes but no assist anywhere, special
      // actions but the goals by two rows only.
      {"passes without an assist name no best assist",
       {{0, 0, 1, 0, 0, 3}, {4, 0, 1, 5, 0, 2}, {0, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 2, 9}},
       {{{3, 1}, {-1, -1}, {1, 3}, {1, 3}}}},
      // Nor do they outweigh the goal in the player's award.
      {"special actions without a goal name no best attacker",
       {{0, 0, 0, 0, 0, 40}, {1, 0, 0, 0, 0, 0}},
       {{{1, -1}, {-1, -1}, {-1, -1}, {1, 0}}}},
      {"one assist beats many passes, a second place needs its own assist",
       {{0, 0, 30, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 0, 9, 0, 0, 0}},
       {{{-1, -1}, {1, -1}, {-1, -1}, {1, 0}}}},
      {"a push alone earns the defender's award",
       {{0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}},
       {{{-1, -1}, {-1, -1}, {0, -1}, {0, -1}}}},
      {"a tie goes to the earlier row",
       {{1, 1, 0, 1, 0, 0}, {1, 1, 0, 1, 0, 0}, {1, 1, 0, 1, 0, 0}},
       {{{0, 1}, {0, 1}, {0, 1}, {0, 1}}}},
      // The play-tester's match: three goals of the human against two
      // goals and many special actions of a computer player.
      {"goals decide the attacker's award before special actions",
       {{3, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 27}, {2, 0, 0, 0, 0, 5}},
       {{{0, 1}, {-1, -1}, {-1, -1}, {0, 1}}}},
      {"assists decide before passes, balls won before pushes",
       {{0, 1, 40, 0, 12, 0}, {0, 2, 0, 1, 0, 0}},
       {{{-1, -1}, {1, 0}, {1, 0}, {1, 0}}}},
      {"a match where nobody did anything names nobody", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
       {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> block;
    const auto got = Award(c.rows, draw, block);
    for (size_t a = 0; a < 4; ++a) {
      EXPECT_EQ(got[a].first, c.want[a].first) << "award " << a;
      EXPECT_EQ(got[a].second, c.want[a].second) << "award " << a;
    }
  }
}

TEST(TestServerAwards, ValuesStayForEveryRowAndAWinAddsToThePlayersOnly) {
  // Row 0 won with one pass: its assist value is written though it wins
  // no assist place; its player value carries the win's 50.
  std::vector<uint8_t> block;
  const auto got = Award({{0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, {0, 1, 0, 0, 0, 0}, block);
  EXPECT_EQ(yb::LoadLE<int16_t>(block.data() + 286), 10);
  EXPECT_EQ(yb::LoadLE<int16_t>(block.data() + 310), 60);
  EXPECT_EQ(yb::LoadLE<int16_t>(block.data() + 310 + 2), 0);
  EXPECT_EQ(got[1].first, -1);
  EXPECT_EQ(got[3].first, 0);
  // A huge count stops at the 16-bit limit.
  const auto big = Award({{INT16_MAX, 0, 0, 0, 0, 0}}, {2, 2, 2, 2, 2, 2}, block);
  EXPECT_EQ(yb::LoadLE<int16_t>(block.data() + 274), INT16_MAX);
  EXPECT_EQ(big[0].first, 0);
}
