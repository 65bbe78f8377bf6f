// Every map of the embedded data runs headless with the NPCs and car tasks
// its description names, two clients (one of them rolling back and
// predicting) hash-identical frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "NpcFixtures.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "data/MapTable.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "npc/MapNpcGroup.h"
#include "npc/NpcBase.h"

using namespace npctest;

namespace {

// What each map's group holds at the start: NPC types in order, and car
// tasks. A map without any has no group.
struct SExpected {
  std::vector<std::string> npcs;
  int carTasks = 0;
};

TEST_F(InSource, EveryShippedMapRunsItsNpcsInStep) {
  std::map<int32_t, SMapEntry> maps;
  MapLists lists;
  ASSERT_TRUE(LoadMaps("./Resource/1033/maps.xml", maps, lists));
  const std::map<int32_t, SExpected> expected = {
      {2, {{"MexicoChief", "SandMan", "DanceGuy", "DanceGuy", "GuitarMan", "PlayBoy", "ScubaBoy"}, 0}},
      {3, {{"ShaolinGang", "ChiefMonk", "DefenceMonk", "MonkShooter", "TraningMonk", "SleepMonk"}, 0}},
      {6, {{"BackAunt", "BicycleRider", "Couple", "SlipBoy", "TourShip", "BigMama"}, 1}},
      {7, {{"BigMama"}, 1}},
      {10, {{"Coach", "Ballman", "Passers", "Passers"}, 0}},
  };
  for (const auto& [id, entry] : maps) {
    SCOPED_TRACE("map " + std::to_string(id));
    const SMatchSetup setup = FourPlayerSetup(id, 7 + static_cast<uint32_t>(id));
    SNpcClient a(setup), b(setup);
    ASSERT_TRUE(a.ok && b.ok);
    const auto want = expected.find(id);
    CMapNpcGroup* npcs = a.Npcs();
    if (want == expected.end()) {
      EXPECT_EQ(npcs, nullptr);
    } else {
      ASSERT_NE(npcs, nullptr);
      ASSERT_EQ(npcs->Size(), static_cast<int>(want->second.npcs.size()));
      for (int i = 0; i < npcs->Size(); ++i) EXPECT_EQ(npcs->GetAt(i)->CharacterName(), want->second.npcs[static_cast<size_t>(i)]);
      EXPECT_EQ(npcs->CarTaskCount(), want->second.carTasks);
    }
    CActorInputGenerator gen(11);
    SMatchFrameInput input;
    int mostMembers = npcs != nullptr ? npcs->Size() : 0;
    std::set<std::string> states;
    for (uint32_t f = 1; f <= 900; ++f) {
      // BigMama is summoned against a keeper on both clients alike.
      if (f == 400 && npcs != nullptr && npcs->FindByName("BigMama") != nullptr) {
        for (SNpcClient* c : {&a, &b}) {
          const auto* keeper = dynamic_cast<const CGoalKeeper*>(c->mode.World().FindActor(EMatchActorKind::GoalKeeper, 1));
          ASSERT_NE(keeper, nullptr);
          c->Npcs()->SummonNpc("BigMama", keeper->Position() - BrelVec3(4.0f, 0.0f, 0.0f), 0.0f, keeper->Id(), 7000);
        }
      }
      ASSERT_NO_FATAL_FAILURE(StepBoth(a, b, gen, f, input));
      if (npcs == nullptr) continue;
      mostMembers = std::max(mostMembers, npcs->Size());
      for (int i = 0; i < npcs->Size(); ++i)
        if (const CAction* s = npcs->GetAt(i)->GetAction(0)) states.insert(s->GetName());
    }
    if (want == expected.end()) continue;
    // Cars came on the car maps; BigMama ran.
    if (want->second.carTasks > 0) {
      EXPECT_GT(mostMembers, static_cast<int>(want->second.npcs.size()));
      EXPECT_TRUE(states.count("BigMamaRun"));
    }
    if (id == 6) {
      for (const char* s : {"BackAuntMove", "BicycleRiderMove", "CoupleSitdown", "SlipBoySlip", "TourShipMove"})
        EXPECT_TRUE(states.count(s)) << s;
    }
  }
}

}  // namespace

namespace {

// The ball tells the group the surface it touched last and bounces off an
// NPC that put itself on its contact list.
TEST_F(InSource, BallReportsSurfacesAndBouncesOffNpcs) {
  SMatchSetup setup = FourPlayerSetup(6, 3);
  setup.slots.resize(1);
  SNpcClient c(setup);
  ASSERT_TRUE(c.ok);
  CMapNpcGroup* npcs = c.Npcs();
  ASSERT_NE(npcs, nullptr);
  CBall* ball = c.builder.Ball();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(npcs->SurfaceName(), "");
  ball->PlaceAt(BrelVec3(5.0f, 0.5f, 5.0f));
  ball->SetVelocity(BrelVec3(0.0f, -0.2f, 0.0f));
  for (int i = 0; i < 5; ++i) ball->Update(1.0f / 60.0f);
  EXPECT_EQ(npcs->SurfaceName(), "grass");

  CNpcBase* couple = nullptr;
  for (int i = 0; i < npcs->Size(); ++i)
    if (npcs->GetAt(i)->CharacterName() == "Couple") couple = dynamic_cast<CNpcBase*>(npcs->GetAt(i));
  ASSERT_NE(couple, nullptr);
  const BrelVec3 at = couple->Position();
  ball->PlaceAt(BrelVec3(at.x - 0.5f, at.y + 0.6f, at.z));
  // Falling a little: a level path hits only at height 0.
  ball->SetVelocity(BrelVec3(0.3f, -0.01f, 0.0f));
  ball->AddContactPlayer(*couple);
  ball->Update(1.0f / 60.0f);
  // Off the couple's body (its normal points up from the feet): most of
  // the speed toward them is gone.
  EXPECT_LT(ball->Velocity().x, 0.1f);
}

// The map people as the program's builder makes them: each one's node goes
// by its type name under the group's node (the defending monk's keeps the
// map's name), and its collision geometry is its ground probe, from half a
// unit above it straight down to y = -10, which meets the ground it was put
// on where the map's collision has ground: on the temple's pitch, where
// the training and defending monks stand, not beside the touch lines or
// behind the walls (the river's stand seats, where the aunt starts, the
// river, the training ground's coach, feeder and passers-by, the other
// monks).
TEST_F(InSource, MapNpcsMakeTheirGroundProbes) {
  struct SCase {
    int32_t map;
    const char* type;
    bool onGround;
    bool renamed = true;
  };
  const SCase cases[] = {
      {6, "BackAunt", false},   {6, "BicycleRider", true}, {6, "Couple", true},      {6, "SlipBoy", true},
      {6, "TourShip", false},   {3, "ChiefMonk", false},   {3, "DefenceMonk", true, false},
      {3, "TraningMonk", true}, {3, "SleepMonk", false},   {10, "Coach", false},     {10, "Ballman", false},
      {10, "Passers", false},
  };
  for (const int32_t map : {6, 3, 10}) {
    SMatchSetup setup = FourPlayerSetup(map, 3);
    SNpcClient c(setup);
    ASSERT_TRUE(c.ok);
    CMapNpcGroup* npcs = c.Npcs();
    ASSERT_NE(npcs, nullptr);
    BrelPhyMap* ground = c.builder.Context().PhyMap(1);
    ASSERT_NE(ground, nullptr);
    for (const SCase& k : cases) {
      if (k.map != map) continue;
      SCOPED_TRACE(std::string(k.type) + " on map " + std::to_string(map));
      auto* npc = dynamic_cast<CMapNpc*>(npcs->FindByName(k.type));
      ASSERT_NE(npc, nullptr);
      EXPECT_EQ(npcs->Node().GetChild(k.type) == npc, k.renamed);
      const BrelVec3 at = npc->Position();
      const BrelPhySegment& probe = npc->CollisionGeom();
      EXPECT_EQ(probe.GetWorldFrom(), BrelVec3(at.x, at.y + 0.5f, at.z));
      EXPECT_EQ(probe.GetWorldTo(), BrelVec3(at.x, -10.0f, at.z));
      EXPECT_EQ(npc->SavedMatrix().GetTranslation(), probe.GetWorldFrom());
      BrelTriColResBuf hits(8);
      const int n = ground->Collide(probe, hits, 8);
      float nearest = 100.0f;
      for (int i = 0; i < n; ++i) {
        const float d = std::fabs(at.y - hits.GetData(i)->point.y);
        if (d < nearest) nearest = d;
      }
      EXPECT_EQ(nearest < 1e-3f, k.onGround) << n << " hits, the first at height "
                                             << (n > 0 ? hits.GetData(0)->point.y : 0.0f);
    }
  }
}

// The temple's monks by the side walls stand between the touch line and the
// wall, where a ball rolled along the wall (or, for the defending monk, whom
// a ball off the wall sends to the goal, along the touch line) comes within
// their reach; behind the wall, the ball's centre stops 0.7 short of them
// and they never react. The defending monk catches the ball or lets it
// bounce off him back the way it came, by one draw.
TEST_F(InSource, TempleWallMonksMeetABallAlongTheWall) {
  struct SCase {
    const char* npc;
    const char* standing;
    const char* reaction;
    float z, vz;  // where the ball rolls and its speed toward the wall
    bool mayBounce;
  } cases[] = {{"TraningMonk", "TraningMonkStand", "TraningMonkBeat", -12.8f, -0.02f, false},
               {"MonkShooter", "MonkShooterStand", "MonkShooterHoldBall", -12.8f, -0.02f, false},
               {"DefenceMonk", "DefenceMonkStand", "DefenceMonkHoldBall", 12.6f, 0.0f, true}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.npc);
    SMatchSetup setup = FourPlayerSetup(3, 7);
    setup.slots.resize(1);
    SNpcClient c(setup);
    ASSERT_TRUE(c.ok);
    ASSERT_NE(c.Npcs(), nullptr);
    CCharacter* monk = c.Npcs()->FindByName(k.npc);
    ASSERT_NE(monk, nullptr);
    CBall* ball = c.builder.Ball();
    ASSERT_NE(ball, nullptr);
    SMatchFrameInput none;
    bool rolled = false;
    bool reacted = false;
    for (int f = 0; f < 60 * 30 && !reacted; ++f) {
      StepFrame(c.mode, &none, true);
      if (!rolled && c.builder.Context().Running() && StateOf(*monk) == k.standing) {
        // From 1.5 before him, rolling along the wall or the touch line.
        ball->PlaceAt(BrelVec3(monk->Position().x - 1.5f, 0.2f, k.z));
        ball->SetVelocity(BrelVec3(0.1f, 0.0f, k.vz));
        rolled = true;
      }
      reacted = rolled && (StateOf(*monk) == k.reaction || (k.mayBounce && ball->Velocity().x < 0.0f));
    }
    EXPECT_TRUE(rolled);
    EXPECT_TRUE(reacted);
  }
}

}  // namespace

namespace {

// The river map's east end opens onto the street the cars cross: its end
// wall stops the ball but not a player's step, the street holds the
// players' ground up to its far wall, and each car start finds exactly
// one road surface under it.
TEST_F(InSource, RiverStreetIsOpenToThePlayersNotTheBall) {
  SNpcClient c(FourPlayerSetup(6, 3));
  ASSERT_TRUE(c.ok);
  SActorContext& ctx = c.builder.Context();
  BrelTriColResBuf hits(8);
  const auto count = [&](int32_t mask, const BrelVec3& from, const BrelVec3& to) {
    BrelPhyMap* map = ctx.PhyMap(mask);
    if (map == nullptr) return -1;
    const BrelPhySegment s(from, to);
    return map->Collide(s, hits, 8);
  };
  const struct {
    const char* what;
    int32_t mask;
    BrelVec3 from, to;
    int hits;
  } cases[] = {
      {"a player's step over the end line", 2, {21.8f, 0.5f, -8.0f}, {22.2f, 0.5f, -8.0f}, 0},
      {"the ball over the end line", CBall::kBallMask, {21.8f, 0.2f, -8.0f}, {22.2f, 0.2f, -8.0f}, 1},
      {"a player's step beside the end goal", 2, {21.8f, 0.5f, 8.0f}, {22.2f, 0.5f, 8.0f}, 0},
      {"a player's step off the street's far side", 2, {36.3f, 0.5f, 0.0f}, {36.7f, 0.5f, 0.0f}, 1},
      {"a player's step off the street's south side", 2, {30.0f, 0.5f, -12.8f}, {30.0f, 0.5f, -13.2f}, 1},
      {"the players' ground on the street", 1, {33.5f, 0.5f, -12.0f}, {33.5f, -10.0f, -12.0f}, 1},
      {"the road under the north start", 8, {32.0f, -8.8f, 65.0f}, {32.0f, 11.2f, 65.0f}, 1},
      {"the road under the south start", 8, {35.0f, -2.8f, -165.0f}, {35.0f, 17.2f, -165.0f}, 1},
      {"the road beside the pitch", 8, {35.0f, -10.0f, 0.0f}, {35.0f, 10.0f, 0.0f}, 1},
  };
  for (const auto& k : cases) EXPECT_EQ(count(k.mask, k.from, k.to), k.hits) << k.what;
}

}  // namespace
