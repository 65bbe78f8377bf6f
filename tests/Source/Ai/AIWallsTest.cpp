// Whole matches of computer players on the shipped pitches: every frame,
// every field player and keeper stands inside the walls, no body crosses a
// net between two frames, and no computer player keeps standing inside a
// goal. The pitch is walled at z = +-13 and x = +-22; each goal's net has
// its sides at z = +-2 and its back 1.5 behind the goal line at x = +-20.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "MatchSim.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"

namespace {

struct SPanel {
  float x0, z0, x1, z1;
};

// The nets' sides and backs in the pitch plane.
const SPanel kNets[] = {
    {20.0f, -2.0f, 21.5f, -2.0f},   {20.0f, 2.0f, 21.5f, 2.0f},   {21.5f, -2.0f, 21.5f, 2.0f},
    {-20.0f, -2.0f, -21.5f, -2.0f}, {-20.0f, 2.0f, -21.5f, 2.0f}, {-21.5f, -2.0f, -21.5f, 2.0f},
};

float Cross(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

// Whether the step a -> b meets the panel (touching counts).
bool Crosses(float ax, float az, float bx, float bz, const SPanel& p) {
  const float d1 = Cross(p.x1 - p.x0, p.z1 - p.z0, ax - p.x0, az - p.z0);
  const float d2 = Cross(p.x1 - p.x0, p.z1 - p.z0, bx - p.x0, bz - p.z0);
  const float d3 = Cross(bx - ax, bz - az, p.x0 - ax, p.z0 - az);
  const float d4 = Cross(bx - ax, bz - az, p.x1 - ax, p.z1 - az);
  return ((d1 < 0.0f && d2 > 0.0f) || (d1 > 0.0f && d2 < 0.0f)) && ((d3 <= 0.0f && d4 >= 0.0f) || (d3 >= 0.0f && d4 <= 0.0f));
}

bool InGoal(float x, float z) { return std::abs(z) < 2.0f && std::abs(x) > 20.0f && std::abs(x) < 21.5f; }

struct SWatch {
  std::map<int32_t, std::pair<float, float>> last;
  std::map<int32_t, int> inGoalFor;  // computer players' frames in a row inside a goal
  std::ostringstream faults;
  int faultCount = 0;
  int longestInGoal = 0;

  void Fault(uint32_t frame, int32_t id, const char* what, float x, float z) {
    if (++faultCount <= 8) faults << "frame " << frame << " figure " << id << " " << what << " at " << x << ", " << z << "\n";
  }

  void See(const CMatchWorld& w, uint32_t frame) {
    for (size_t i = 0; i < w.ActorCount(); ++i) {
      const IMatchActor& a = w.Actor(i);
      const CCharacter* c = a.AsCharacter();
      const auto* player = dynamic_cast<const CPlayer*>(c);
      if (player == nullptr && dynamic_cast<const CGoalKeeper*>(c) == nullptr) continue;
      const int32_t id = player ? player->Id() : 1000 + c->Team();
      const float x = c->Position().x, z = c->Position().z;
      if (!(std::abs(z) < 13.0f && std::abs(x) < 22.0f)) Fault(frame, id, "beyond a wall", x, z);
      if (auto it = last.find(id); it != last.end()) {
        const auto [px, pz] = it->second;
        // A kick-off places the players on their spots: no step.
        const float step2 = (x - px) * (x - px) + (z - pz) * (z - pz);
        if (step2 < 2.5f * 2.5f)
          for (const SPanel& p : kNets)
            if (Crosses(px, pz, x, z, p)) Fault(frame, id, "through a net", x, z);
      }
      last[id] = {x, z};
      if (player != nullptr && player->IsComputer()) {
        int& n = inGoalFor[id];
        n = InGoal(x, z) ? n + 1 : 0;
        if (n > longestInGoal) longestInGoal = n;
      }
    }
  }
};

SMatchSimOptions Computers(int32_t map, uint32_t seed) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  SMatchSimOptions o;
  o.computers = true;
  o.mapId = map;
  o.seed = seed;
  ParsePlayers("1:0,2:0,3:0,4:1,5:1,6:1", o.players);
  o.hashEvery = 0;
  return o;
}

}  // namespace

TEST(AIWallsTest, NoFigureLeavesThePitchOrCrossesANetInWholeMatches) {
  struct Case {
    int32_t map;
    uint32_t seed;
    int people;
    bool items;
    int32_t seconds;
  } cases[] = {
      {1, 20261240, 0, false, 180}, {1, 3, 0, true, 180}, {2, 11, 2, true, 180}, {3, 12, 0, false, 180},
      {6, 13, 2, false, 180},       {7, 14, 0, true, 180}, {1, 15, 2, true, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " seed " + std::to_string(c.seed));
    SMatchSimOptions o = Computers(c.map, c.seed);
    o.matchSeconds = c.seconds;
    o.people = c.people;
    o.items = c.items;
    SWatch watch;
    o.afterFrame = [&](const CMatchWorld& w, uint32_t frame) { watch.See(w, frame); };
    SMatchSimResult r;
    ASSERT_TRUE(RunMatchSim(o, r)) << r.error;
    EXPECT_GT(r.frames, static_cast<uint32_t>(c.seconds) * 60u);
    EXPECT_EQ(watch.faultCount, 0) << watch.faults.str();
    // A computer player may be carried into a goal (chasing the ball, by a
    // keeper), but never stays there: nothing sends it in.
    EXPECT_LT(watch.longestInGoal, 120) << "frames in a row inside a goal";
  }
}

