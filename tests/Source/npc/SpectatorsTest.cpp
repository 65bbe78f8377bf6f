// The crowds: both files loaded from fixtures, seats and the seat register,
// random actions with their weights, catching and throwing back, the dog's
// chase, and the common crowd's wandering.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>

#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/Spectators.h"
#include "NpcTestKit.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using npctest::DrawsBetween;
using npctest::StateOf;

class Crowds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_inSource.ok);
    mapPtr = npctest::SampleMap("./Resource/map/npc_sample/");
    ball.pos = BrelVec3(0.0f, 0.2f, 0.0f);
    random.SetSeed(17);
    world.Flow().worldRun = 1;
    ctx.world = &world;
    ctx.ball = &ball;
    ASSERT_EQ(map().m_spectatorLocations.size(), 6u);
    ctx.mapInfo = mapPtr.get();
  }
  CMapInfo& map() { return *mapPtr; }
  void Steps(CActorGroup& g, int n) {
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < g.Size(); ++k) static_cast<CMapNpc*>(g.GetAt(k))->UpdateNpc(kDt);
  }
  CMatchRandom random;
  CMatchWorld world{&random};
  SActorContext ctx;
  npctest::CRecordingBall ball;
  std::unique_ptr<CMapInfo> mapPtr;
  npctest::CInSourceTree m_inSource;
};

TEST_F(Crowds, MapCrowdFromItsFile) {
  CSpectatorGroup group(ctx);
  group.Load(std::string(YB_TEST_DATA_DIR) + "/map_crowd.xml");
  ASSERT_EQ(group.Size(), 3);
  auto& boy = *dynamic_cast<CSpectator*>(group.GetAt(0));
  auto& dog = *dynamic_cast<CSpectator*>(group.GetAt(1));
  EXPECT_EQ(boy.GetActorKind(), 5);
  // Ratio 3 cheers, 1 walk; unknown kinds and Ratio 0 add nothing.
  ASSERT_EQ(boy.Actions().size(), 4u);
  int cheers = 0;
  for (const SSpectatorAction& a : boy.Actions()) cheers += a.kind == 3 ? 1 : 0;
  EXPECT_EQ(cheers, 3);
  EXPECT_EQ(boy.Actions()[0].animations, (std::vector<std::string>{"cheer_a", "cheer_b"}));
  // Three different seats, each registered.
  std::set<int32_t> seats;
  for (int i = 0; i < group.Size(); ++i) {
    const int32_t s = dynamic_cast<CSpectator*>(group.GetAt(i))->SeatIndex();
    EXPECT_TRUE(group.IsSeatTaken(s));
    seats.insert(s);
  }
  EXPECT_EQ(seats.size(), 3u);
  EXPECT_NEAR(NpcFlatDistance(boy.Position(), map().m_spectatorLocations[static_cast<size_t>(boy.SeatIndex())].m_position),
              0.0f, 1e-4f);
  // The dog never acts at random: nothing drawn.
  const uint32_t before = random.GetSeed();
  dog.DoRandomAction();
  EXPECT_EQ(random.GetSeed(), before);
  // A walk takes a free seat 5 away and frees the old one.
  const int32_t old = boy.SeatIndex();
  boy.StartMove("fastwalking_P");
  EXPECT_NE(boy.SeatIndex(), old);
  EXPECT_FALSE(group.IsSeatTaken(old));
  EXPECT_TRUE(boy.Busy());
  std::set<std::string> seen;
  for (int i = 0; i < 2000 && !(seen.count("StopRun") && StateOf(boy) == "RotateWaist"); ++i) {
    Steps(group, 1);
    seen.insert(StateOf(boy));
  }
  for (const char* s : {"Run", "StopRun", "RotateWaist"}) EXPECT_TRUE(seen.count(s)) << s;
  EXPECT_FALSE(boy.Busy());
  // More figures than seats: the ones without a seat stay out.
  map().m_spectatorLocations.resize(2);
  CSpectatorGroup small(ctx);
  small.Load(std::string(YB_TEST_DATA_DIR) + "/map_crowd.xml");
  EXPECT_EQ(small.Size(), 2);
}

TEST_F(Crowds, DropTableByRuleAndTeamSize) {
  // The manager makes itself the global as it is built: the one before it
  // comes back at the end (a dangling global misleads later builds).
  CGameDataManager* saved = g_pGameDataManager;
  CGameDataManager data;
  g_pGameDataManager = &data;
  data.m_mapItemDropRatioTypes[1] = {{6001, {6001, 2}}, {6002, {6002, 0}}, {6003, {6003, 1}}};
  map().m_filterList = {BrelString("06003")};
  struct Case {
    int32_t rule;
    int perTeam;
    int32_t autoType;
    size_t pool;
  } cases[] = {{1, 2, 7, 2u}, {2, 2, 9, 2u}, {2, 4, 8, 2u}, {2, 3, 8, 2u}, {3, 2, -1, 0u}};
  for (const Case& c : cases) {
    CMatchItems items;
    items.MutableSetup().roomRule = c.rule;
    ctx.items = &items;
    ctx.players.clear();
    std::vector<std::unique_ptr<CPlayer>> players;
    for (int i = 0; i < 2 * c.perTeam; ++i) {
      SPlayerSetup s;
      s.id = static_cast<uint32_t>(i + 1);
      s.team = i % 2;
      s.model = "fixture";
      players.push_back(std::make_unique<CPlayer>(ctx, s));
      ctx.players[s.id] = players.back().get();
    }
    CSpectatorGroup group(ctx);
    group.Load(std::string(YB_TEST_DATA_DIR) + "/map_crowd.xml");
    auto& woman = *dynamic_cast<CSpectator*>(group.GetAt(2));
    EXPECT_EQ(woman.AutoDropType(), c.autoType) << c.rule << " " << c.perTeam;
    EXPECT_EQ(woman.DropPool().size(), c.pool) << c.rule << " " << c.perTeam;
    ctx.players.clear();
    ctx.items = nullptr;
  }
  g_pGameDataManager = saved;
}

TEST_F(Crowds, CatchesHoldsAndThrowsBack) {
  CSpectatorGroup group(ctx);
  group.Load(std::string(YB_TEST_DATA_DIR) + "/map_crowd.xml");
  auto& boy = *dynamic_cast<CSpectator*>(group.GetAt(0));
  // Until the boy catches it (odd draw), the ball is put against him.
  std::set<std::string> seen;
  for (int i = 0; i < 2000 && ball.kicks == 0; ++i) {
    if (StateOf(boy) == "RotateWaist") ball.pos = boy.Position() + BrelVec3(0.3f, 1.0f, 0.0f);
    Steps(group, 1);
    seen.insert(StateOf(boy));
  }
  for (const char* s : {"CatchBall", "HoldBall", "ThrowBall"}) EXPECT_TRUE(seen.count(s)) << s;
  EXPECT_EQ(ball.kicks, 1);
  EXPECT_EQ(boy.HoldFlag(), 0);
  ball.pos = BrelVec3(0.0f, 0.2f, 0.0f);
  Steps(group, 300);
  EXPECT_EQ(StateOf(boy), "RotateWaist");
  // The waist turns toward the ball, no more than 0.8.
  EXPECT_LE(std::abs(boy.WaistAngle()), 0.8f);

  // The dog is sent after a player; walking, it refuses a second chase.
  auto& dog = *dynamic_cast<CSpectator*>(group.GetAt(1));
  SPlayerSetup ps;
  ps.id = 4;
  ps.model = "fixture";
  ps.start[2] = 0.0f;
  CPlayer victim(ctx, ps);
  victim.UpdateWorldMatrix();
  ctx.players[4] = &victim;
  EXPECT_FALSE(dog.RunToTargetActor(nullptr, 9));
  EXPECT_TRUE(dog.RunToTargetActor(&victim, 9));
  EXPECT_FALSE(dog.RunToTargetActor(&victim, 9));
  std::set<std::string> chase;
  for (int i = 0; i < 3000 && !(chase.count("Attack") && StateOf(dog) == "RotateWaist"); ++i) {
    Steps(group, 1);
    chase.insert(StateOf(dog));
  }
  for (const char* s : {"Run", "Attack", "StopRun", "RotateWaist"}) EXPECT_TRUE(chase.count(s)) << s;
  EXPECT_EQ(dog.TargetActor(), nullptr);
  ctx.players.clear();
}

TEST_F(Crowds, CommonCrowdWandersInItsAreaAndActsOnItsTime) {
  CCommonSpectatorGroup group(ctx);
  const uint32_t before = random.GetSeed();
  group.Load(std::string(YB_TEST_DATA_DIR) + "/common_crowd.xml");
  ASSERT_EQ(group.Size(), 2);
  // Team draw then two placement draws; team draw then one.
  EXPECT_EQ(DrawsBetween(before, random.GetSeed()), 5);
  auto& walker = *dynamic_cast<CCommonSpectator*>(group.GetAt(0));
  auto& liner = *dynamic_cast<CCommonSpectator*>(group.GetAt(1));
  EXPECT_EQ(walker.GetActorKind(), 8);
  EXPECT_EQ(walker.Actions().size(), 3u);  // the fourth group and the unknown kind are left out
  EXPECT_EQ(walker.DefaultAnimation(), "noaction_P");
  EXPECT_GE(walker.Position().z, 30.0f);
  EXPECT_LE(walker.Position().z, 34.0f);
  EXPECT_NEAR(liner.Position().z, -30.0f, 1e-4f);
  EXPECT_EQ(liner.DefaultActionTime(), -1.0f);
  // The ball never reaches the common crowd.
  ball.pos = walker.Position();
  walker.CatchBall();
  walker.TouchBall();
  EXPECT_EQ(ball.contacts, 0);
  // Two seconds idle, then random actions until one starts.
  std::set<std::string> seen;
  for (int i = 0; i < 600; ++i) {
    Steps(group, 1);
    seen.insert(StateOf(walker));
  }
  EXPECT_GT(seen.size(), 1u);
  EXPECT_EQ(StateOf(liner), "DefaultAction");
  EXPECT_EQ(liner.AnimationName(), "wave");
}

}  // namespace
