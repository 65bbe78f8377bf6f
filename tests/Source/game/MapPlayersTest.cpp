/*
 * Checks how the match start list is filled from the formation and how ApplyHalf moves goals,
 * keepers and players to their places for a half. The maps are built in memory, with coordinates
 * that encode team, cell and half, so a position read back tells where it came from.
 * BuildMatchPlayerList has to run first: it gives the slots their placements, and ApplyHalf then
 * copies the one of the named half into the current position and angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include "Engine/scene/BrelMath.h"

#include "Engine/app/BrelOutput.h"
#include "game/MapInfo.h"
#include "MapInfoAccess.h"

namespace {

// A map with nine team-0 and nine team-1 locations (cell i of team t at
// x = 10 t + i) and two goals, built without files.
std::unique_ptr<CMapInfo> NineCellMap(int team1Cells = 9) {
  SMapLoadSetup s;
  // Kind 2 has a fixed level, so the load needs no random source, and none is set here.
  s.levelKind = 2;
  s.mapFolder = "/nonexistent/";
  auto map = std::make_unique<CMapInfo>(s);
  for (int team = 0; team < 2; ++team) {
    const int cells = team == 0 ? 9 : team1Cells;
    for (int i = 0; i < cells; ++i) {
      // Cells are found by their place in the list, so the order of creation gives them their
      // numbers 0 to 8.
      CNpcInfo& info = map->m_teamLocations[team].FindOrCreate(BrelString("L" + std::to_string(i)));
      info.m_team = team;
      // z is 1, 2 or 3 and the angle 0.5, 1.5 or 2.5 depending on the half, so the tests can tell
      // which placement was copied.
      info.GetPlacement("First") = CNpcPlacement{BrelVec3(10.0f * team + i, 0, 1), 0.5f};
      info.GetPlacement("Half") = CNpcPlacement{BrelVec3(10.0f * team + i, 0, 2), 1.5f};
      info.GetPlacement("Second") = CNpcPlacement{BrelVec3(10.0f * team + i, 0, 3), 2.5f};
    }
  }
  return map;
}

// The cell each slot got, read back from its "First" x position (-1: none).
std::vector<int> Cells(CMapInfo& map) {
  std::vector<int> cells;
  for (CNpcInfo& e : map.m_playerList) {
    const CNpcPlacement* p = e.FindPlacement("First");
    // The remainder by 10 removes the team: x = 14 is cell 4 of team 1. It holds as long as a team
    // has at most ten cells.
    cells.push_back(p == nullptr ? -1 : static_cast<int>(p->position.x) % 10);
  }
  return cells;
}

}  // namespace

TEST(Formation, MaskTable) {
  // The decimal digits count the players of rows 0, 1 and 2, hundreds first, and each row owns
  // three bits. One player takes the middle bit, two the outer ones, three all of them. So 120 is
  // 0x002 for the single player plus 0x028 for the pair, which makes 0x02a. Codes with no entry,
  // like 5 and 0x1ff, come back unchanged.
  const int32_t table[][2] = {{0, 0x000},   {1, 0x080},   {2, 0x140},   {3, 0x1c0},   {10, 0x010},
                              {11, 0x110},  {12, 0x150},  {20, 0x028},  {21, 0x0a8},  {30, 0x038},
                              {100, 0x002}, {101, 0x102}, {102, 0x142}, {110, 0x00a}, {111, 0x10a},
                              {120, 0x02a}, {200, 0x005}, {201, 0x085}, {210, 0x015}, {300, 0x007},
                              {5, 5},       {0x1ff, 0x1ff}};
  for (const auto& row : table) EXPECT_EQ(CMapInfo::GetFormationMask(row[0]), row[1]) << row[0];
}

TEST(Formation, StartListCases) {
  struct Case {
    const char* what;
    std::map<int32_t, SFormationPlayer> players;
    std::vector<int> cells;  // per slot 0 to 5
  };
  // Each player is given as team, slot, row. The players of a team form the code, and each then
  // takes the lowest free cell of its row in the mask. For rows 0, 1 and 2 the code is 111, the
  // mask 0x10a, and the cells are 1, 3 and 8. In the row-3 case the code is 100 with the single
  // cell 1; the row-3 player comes first and takes it, so the row-0 player is left without one.
  const std::vector<Case> cases = {
      {"code 200: two row-0 players take the outer cells", {{0, {0, 0, 0}}, {2, {0, 2, 0}}}, {0, -1, 2, -1, -1, -1}},
      {"code 11 for team 1", {{1, {1, 1, 1}}, {3, {1, 3, 2}}}, {-1, 4, -1, 8, -1, -1}},
      {"code 111 for team 1", {{1, {1, 1, 0}}, {3, {1, 3, 1}}, {5, {1, 5, 2}}}, {-1, 1, -1, 3, -1, 8}},
      {"row 3 takes the lowest cell of the whole mask", {{0, {0, 0, 3}}, {2, {0, 2, 0}}}, {1, -1, -1, -1, -1, -1}},
      {"code 0: a row-3 player keeps the origin", {{0, {0, 0, 3}}}, {-1, -1, -1, -1, -1, -1}},
      {"team values other than 0 count as team 1", {{4, {7, 4, 1}}}, {-1, -1, -1, -1, 4, -1}},
      {"three row-1 players", {{0, {0, 0, 1}}, {2, {0, 2, 1}}, {4, {0, 4, 1}}}, {3, -1, 4, -1, 5, -1}},
  };
  for (const Case& c : cases) {
    // A new map for each case, so that no slot keeps a cell from the case before.
    auto map = NineCellMap();
    map->BuildMatchPlayerList(c.players);
    ASSERT_EQ(map->m_playerList.size(), 6u) << c.what;
    EXPECT_EQ(Cells(*map), c.cells) << c.what;
  }
}

TEST(Formation, ShortTableAndLogLine) {
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  auto map = NineCellMap(2);
  // One row-1 player gives code 10 and mask 0x010, which is cell 4, but team 1 has only the cells
  // 0 and 1. The slot stays empty and the failure is printed.
  map->BuildMatchPlayerList({{1, {1, 1, 1}}});  // cell 4 of a two-entry table
  // The capture holds a reference to the local lines, so it is removed before they go out of
  // scope.
  BREL_SetPrintCapture(nullptr);
  EXPECT_EQ(map->m_playerList[1].FindPlacement("First"), nullptr);
  EXPECT_EQ(map->m_playerList[1].m_team, -1);
  bool logged = false;
  for (const std::string& l : lines) logged |= l.find("m_playerList.Append(loc),4,1") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(Formation, SlotOutsideTheListIsRefused) {
  auto map = NineCellMap();
  // Only the third player counts, which gives code 100 and cell 1. Had all three counted, the code
  // would be 300 and the cells 0, 1 and 2 would be in play.
  map->BuildMatchPlayerList({{0, {0, 6, 0}}, {1, {0, -1, 0}}, {2, {0, 2, 0}}});
  ASSERT_EQ(map->m_playerList.size(), 6u);
  // The refused players take no cell: the one in slot 2 still gets the middle.
  EXPECT_EQ(Cells(*map), (std::vector<int>{-1, -1, 1, -1, -1, -1}));
}

TEST(ApplyHalf, PostsSidesAndPlacements) {
  auto map = NineCellMap();
  GoalGateRecord gate;
  gate.position = BrelVec3(0, 0, 10);
  gate.direction = BrelVec3(0, 0, 1);
  gate.sideTeamByHalf["First"] = 0;
  gate.sideTeamByHalf["Second"] = 1;
  map->m_goalGates.push_back(gate);
  CNpcInfo keeper;
  // The six numbers after the angle run from throwAngleMin to defenceRadius. The second half has
  // them reversed, so a field copied from the wrong half or the wrong place shows.
  keeper.GetPlacement("First") = CNpcPlacement{BrelVec3(0, 0, 9), 3.0f, 1, 2, 3, 4, 5, 6};
  keeper.GetPlacement("Second") = CNpcPlacement{BrelVec3(0, 0, -9), 0.0f, 6, 5, 4, 3, 2, 1};
  map->m_goalKeeperLocations.push_back(keeper);
  // A single row-0 player gets the middle cell 1, hence x = 1 in the positions below.
  map->BuildMatchPlayerList({{0, {0, 0, 0}}});

  map->ApplyHalf("First");
  const GoalGateRecord& g = map->m_goalGates[0];
  EXPECT_EQ(g.sideTeam, 0);
  // The posts stand 2 to either side of the gate, across its direction: (0, 0, 1) turned in the
  // ground plane is (-1, 0, 0), which puts post A at x = -2 and post B at x = 2.
  EXPECT_EQ(g.postA, BrelVec3(-2, 0, 10));  // exact: the fast inverse square root of 1 is 1
  EXPECT_EQ(g.postB, BrelVec3(2, 0, 10));
  EXPECT_EQ(map->m_playerList[0].m_position, BrelVec3(1, 0, 1));
  EXPECT_EQ(map->m_playerList[0].m_angle, 0.5f);
  EXPECT_EQ(map->m_goalKeeperLocations[0].m_position, BrelVec3(0, 0, 9));
  EXPECT_EQ(map->m_goalKeeperLocations[0].m_defenceRadius, 6.0f);
  EXPECT_EQ(CMapInfoTestAccess::GoalPosition(*map, 0), BrelVec3(0, 0, 10));
  EXPECT_EQ(CMapInfoTestAccess::GoalPosition(*map, 1), BrelVec3::ZERO);

  // The break moves only the start list.
  map->ApplyHalf("Half");
  EXPECT_EQ(map->m_goalGates[0].sideTeam, 0);
  EXPECT_EQ(map->m_goalKeeperLocations[0].m_position, BrelVec3(0, 0, 9));
  EXPECT_EQ(map->m_playerList[0].m_position, BrelVec3(1, 0, 2));
  EXPECT_EQ(map->m_playerList[1].m_position, BrelVec3::ZERO);  // empty slot: zeros added

  map->ApplyHalf("Second");
  EXPECT_EQ(map->m_goalGates[0].sideTeam, 1);
  // Searches by the half that is passed in, not by the current one, so the first half can still be
  // asked about after the change of sides.
  EXPECT_EQ(map->GetGoalDirection(1, "Second"), BrelVec3(0, 0, 1));
  EXPECT_EQ(map->GetGoalDirection(1, "First"), BrelVec3::ZERO);  // team 1 defends no gate in the first half
  EXPECT_EQ(map->m_goalKeeperLocations[0].m_position, BrelVec3(0, 0, -9));
  EXPECT_EQ(map->m_goalKeeperLocations[0].m_throwAngleMin, 6.0f);
  EXPECT_EQ(map->m_playerList[0].m_angle, 2.5f);

  // An unknown name adds side 0 and gives the origin.
  map->ApplyHalf("Extra");
  EXPECT_EQ(map->m_goalGates[0].sideTeam, 0);
  EXPECT_EQ(map->m_playerList[0].m_position, BrelVec3::ZERO);
}

TEST(ApplyHalf, DegenerateDirectionsGiveFinitePosts) {
  auto map = NineCellMap();
  // The first two have no length in the ground plane, the others are not finite. In each case both
  // posts fall back to the gate's own position.
  const BrelVec3 dirs[] = {BrelVec3(0, 0, 0), BrelVec3(0, 1, 0), BrelVec3(NAN, 0, 1), BrelVec3(INFINITY, 0, 0)};
  for (const BrelVec3& d : dirs) {
    GoalGateRecord gate;
    gate.position = BrelVec3(4, 0, 0);
    gate.direction = d;
    map->m_goalGates.push_back(gate);
  }
  map->ApplyHalf("First");
  for (const GoalGateRecord& g : map->m_goalGates) {
    EXPECT_EQ(g.postA, BrelVec3(4, 0, 0));
    EXPECT_EQ(g.postB, BrelVec3(4, 0, 0));
  }
}

TEST(ApplyHalf, PostsUseTheEngineInverseSquareRoot) {
  auto map = NineCellMap();
  GoalGateRecord gate;
  gate.direction = BrelVec3(3, 0, 4);
  map->m_goalGates.push_back(gate);
  map->ApplyHalf("First");
  const float inv = BrelMath::FastInvSqrt(25.0f);
  // Compared bit for bit, so the expectation repeats the order of the operations: scale by the
  // inverse length first, then by the half width 2. The gate has no position set, so the post is
  // the bare offset.
  EXPECT_EQ(map->m_goalGates[0].postA.x, (-4.0f * inv) * 2.0f);
  EXPECT_EQ(map->m_goalGates[0].postA.z, (3.0f * inv) * 2.0f);
  // The exact result for (3, 0, 4) is -4 / 5 x 2 = -1.6; the engine's root has to come this close
  // to it.
  EXPECT_NEAR(map->m_goalGates[0].postA.x, -1.6f, 1e-6f);
}
