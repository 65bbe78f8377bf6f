// The temple monks on the temple sample map: the chief monk's ride, the
// defending monk's path and kicks, the monk shooter, the training monk's
// spots and the sleeping monk's seats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/MapNpcGroup.h"
#include "npc/TempleMonks.h"
#include "NpcTestKit.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using npctest::DrawsBetween;
using npctest::StateOf;

// The temple sample map's monks with the full ball.
class Temple : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_inSource.ok);
    random.SetSeed(5);
    world.Flow().worldRun = 1;
    ctx.world = &world;
    ball = std::make_unique<CBall>(ctx, SBallSetup::DefaultMap());
    ctx.ball = ball.get();
    items.SetGroup(&boxes);
    ctx.items = &items;
    map = npctest::SampleMap("./Resource/map/temple/");
    ctx.mapInfo = map.get();
  }
  void TearDown() override {
    group.reset();
    ctx.players.clear();
  }
  void Load(std::initializer_list<const char*> types) {
    std::vector<MapNpcRecord> records;
    for (const MapNpcRecord& r : map->m_mapNpcs)
      for (const char* t : types)
        if (r.name == t) records.push_back(r);
    group = std::make_unique<CMapNpcGroup>(ctx);
    group->CreateNpcs(records);
  }
  template <typename T>
  T& Get(const char* name) {
    return *dynamic_cast<T*>(group->FindByName(name));
  }
  CPlayer* AddPlayer(uint32_t id, const BrelVec3& at, float yaw = 0.0f) {
    SPlayerSetup s;
    s.id = id;
    s.model = "fixture";
    s.name = "p" + std::to_string(id);
    s.start[0] = at.x;
    s.start[1] = at.y;
    s.start[2] = at.z;
    s.startYaw = yaw;
    m_players.push_back(std::make_unique<CPlayer>(ctx, s));
    CPlayer* p = m_players.back().get();
    p->UpdateWorldMatrix();
    ctx.players[id] = p;
    return p;
  }
  // The ball at `at`, moving, last touched by `toucher`.
  void BallAt(const BrelVec3& at, float speed, int32_t toucher = -1) {
    ball->PlaceAt(at);
    ball->SetVelocity(BrelVec3(speed, 0.0f, 0.0f));
    ball->SetLastToucher(toucher);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < group->Size(); ++k) static_cast<CMapNpc*>(group->GetAt(k))->UpdateNpc(kDt);
  }

  CMatchRandom random;
  CMatchWorld world{&random};
  SActorContext ctx;
  std::unique_ptr<CBall> ball;
  CMatchItems items;
  CItemGroup boxes;
  std::unique_ptr<CMapInfo> map;
  std::unique_ptr<CMapNpcGroup> group;
  std::vector<std::unique_ptr<CPlayer>> m_players;
  npctest::CInSourceTree m_inSource;
};

TEST_F(Temple, ChiefMonkRidesWithItsPlayerAndGoesHomeOnItsGoal) {
  Load({"ChiefMonk", "TraningMonk"});
  auto& monk = Get<CChiefMonk>("ChiefMonk");
  auto& trainer = Get<CTraningMonk>("TraningMonk");
  trainer.SetArmed(false);
  EXPECT_FALSE(monk.IsRender());
  const BrelVec3 home = monk.Position();
  CPlayer* first = AddPlayer(1, BrelVec3(14.0f, 0.0f, 0.0f));
  CPlayer* second = AddPlayer(2, BrelVec3(8.0f, 0.0f, 6.0f));
  BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f);
  ASSERT_TRUE(group->SummonNpc("ChiefMonk", BrelVec3(5.0f, 0.0f, -5.0f), 1.0f, 1, CChiefMonk::kEffectId));
  EXPECT_TRUE(monk.IsRender());
  EXPECT_TRUE(monk.GateOpen());
  EXPECT_NEAR(monk.GetMatrix().GetTranslation().x, home.x, 1e-4f);  // from home, whatever the position given
  int steps = 0;
  for (; steps < 400 && StateOf(monk) != "ChiefMonkAttach"; ++steps) Steps(1);
  ASSERT_EQ(StateOf(monk), "ChiefMonkAttach");
  Steps(1);
  EXPECT_EQ(first->CountEffects(CChiefMonk::kEffectId), 1);
  // One unit behind the player.
  monk.UpdateWorldMatrix();
  EXPECT_NEAR(NpcFlatDistance(monk.Position(), first->Position()), 1.0f, 1e-3f);

  // Slow, or last touched by his own player: he stays.
  BallAt(monk.Position(), 0.01f, 2);
  Steps(2);
  BallAt(monk.Position(), 0.5f, 1);
  Steps(2);
  EXPECT_EQ(StateOf(monk), "ChiefMonkAttach");
  // Fast and last touched by another: he flies over, the effect moves only
  // when he gets there.
  BallAt(monk.Position(), 0.5f, 2);
  Steps(2);
  EXPECT_EQ(StateOf(monk), "ChiefMonkFly");
  EXPECT_EQ(first->CountEffects(CChiefMonk::kEffectId), 0);
  EXPECT_EQ(second->CountEffects(CChiefMonk::kEffectId), 0);
  BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f, 2);
  for (int i = 0; i < 400 && StateOf(monk) != "ChiefMonkAttach"; ++i) Steps(1);
  Steps(1);
  EXPECT_EQ(second->CountEffects(CChiefMonk::kEffectId), 1);

  // A second summons by the first player: one ride, one effect.
  ASSERT_TRUE(group->SummonNpc("ChiefMonk", BrelVec3(), 0.0f, 1, CChiefMonk::kEffectId));
  Steps(1);
  EXPECT_EQ(second->CountEffects(CChiefMonk::kEffectId), 0);
  EXPECT_EQ(monk.Find("ChiefMonkAttach"), nullptr);
  for (int i = 0; i < 400 && StateOf(monk) != "ChiefMonkAttach"; ++i) Steps(1);
  Steps(1);
  EXPECT_EQ(first->CountEffects(CChiefMonk::kEffectId), 1);

  // A goal last touched by another player leaves him riding; his player's
  // goal sends him home and arms the training monk.
  BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f, 2);
  group->NotifyNpcs(1);
  EXPECT_TRUE(monk.IsRender());
  ball->SetLastToucher(1);
  group->NotifyNpcs(1);
  EXPECT_FALSE(monk.IsRender());
  EXPECT_FALSE(monk.GateOpen());
  EXPECT_EQ(first->CountEffects(CChiefMonk::kEffectId), 0);
  EXPECT_TRUE(trainer.Armed());
}

TEST_F(Temple, DefendingMonkWalksOutOnItsGroundAndKicksBallsAway) {
  Load({"DefenceMonk"});
  auto& monk = Get<CDefenceMonk>("DefenceMonk");
  EXPECT_EQ(monk.Path().size(), 3u);
  EXPECT_EQ(monk.Materials(), std::vector<std::string>{"wall"});
  EXPECT_NEAR(monk.Position().z, 12.75f, 1e-4f);
  BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f);
  group->SetSurfaceName("grass");
  Steps(200);
  EXPECT_EQ(StateOf(monk), "DefenceMonkStand");
  EXPECT_EQ(monk.PointIndex(), 0);
  group->SetSurfaceName("wall");
  std::set<std::string> seen;
  for (int i = 0; i < 2000 && StateOf(monk) != "DefenceMonkDefence"; ++i) {
    Steps(1);
    seen.insert(StateOf(monk));
  }
  ASSERT_EQ(StateOf(monk), "DefenceMonkDefence");
  EXPECT_TRUE(seen.count("DefenceMonkRunning"));
  EXPECT_EQ(monk.PointIndex(), 2);
  // A ball within 1.0: cleared, aimed ahead, two draws (offset, power).
  monk.UpdateWorldMatrix();
  BallAt(monk.Position() + BrelVec3(0.5f, 0.2f, 0.0f), 0.0f);
  const uint32_t before = random.GetSeed();
  Steps(1);
  EXPECT_EQ(StateOf(monk), "DefenceMonkKick");
  EXPECT_EQ(DrawsBetween(before, random.GetSeed()), 2);
  EXPECT_GT(ball->GetSpeed(), 0.0f);
  // Sixty seconds in all, then home to point 0 and standing.
  BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f);
  group->SetSurfaceName("grass");
  for (int i = 0; i < 6000 && !(StateOf(monk) == "DefenceMonkStand" && monk.PointIndex() == 0); ++i) Steps(1);
  EXPECT_EQ(StateOf(monk), "DefenceMonkStand");
  EXPECT_EQ(monk.PointIndex(), 0);
}

TEST_F(Temple, StandingDefenderCatchesOrBouncesByOneDraw) {
  for (int attempt = 0; attempt < 6; ++attempt) {
    random.SetSeed(100 + attempt);
    Load({"DefenceMonk"});
    auto& monk = Get<CDefenceMonk>("DefenceMonk");
    CMatchRandom peek;
    peek.SetSeed(random.GetSeed());
    const bool even = peek.Rand() % 2 == 0;
    BallAt(monk.Position() + BrelVec3(0.69f, 0.2f, 0.0f), 0.006f);
    const uint32_t before = random.GetSeed();
    Steps(1);
    EXPECT_EQ(DrawsBetween(before, random.GetSeed()), 1);
    EXPECT_EQ(StateOf(monk), even ? "DefenceMonkStand" : "DefenceMonkHoldBall") << attempt;
    if (!even) {
      EXPECT_TRUE(monk.HoldsBall());
      EXPECT_EQ(ball->HolderKind(), 6);
    }
  }
  // Without a path he stands idle, whatever the ground.
  MapNpcRecord bare;
  bare.name = "DefenceMonk";
  group = std::make_unique<CMapNpcGroup>(ctx);
  group->CreateNpcs({bare});
  group->SetSurfaceName("wall");
  BallAt(BrelVec3(5.0f, 0.2f, 5.0f), 0.0f);
  Steps(100);
  EXPECT_EQ(StateOf(*group->GetAt(0)), "DefenceMonkStand");
}

// Counts the console lines holding `text` while it lives.
class CLineCount {
 public:
  explicit CLineCount(std::string text) : m_text(std::move(text)) {
    BREL_SetPrintCapture([this](int, const std::string& l) {
      if (l.find(m_text) != std::string::npos) ++count;
    });
  }
  ~CLineCount() { BREL_SetPrintCapture(nullptr); }
  int count = 0;

 private:
  std::string m_text;
};

TEST_F(Temple, MonkShooterCatchesTurnsAndThrows) {
  Load({"MonkShooter"});
  auto& monk = Get<CMonkShooter>("MonkShooter");
  CLineCount throws("map NPC MonkShooter: the monk shooter throws the ball");
  BallAt(monk.Position() + BrelVec3(0.3f, 0.2f, 0.0f), 0.05f);
  Steps(2);
  EXPECT_EQ(StateOf(monk), "MonkShooterHoldBall");
  EXPECT_TRUE(monk.HoldsBall());
  std::set<std::string> seen;
  for (int i = 0; i < 1000 && !(seen.count("MonkShooterThrow") && StateOf(monk) == "MonkShooterStand"); ++i) {
    Steps(1);
    seen.insert(StateOf(monk));
    if (seen.count("MonkShooterThrow") && !monk.HoldsBall() && ball->GetSpeed() > 0.0f) {
      EXPECT_EQ(ball->HolderKind(), 0);
      BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f);  // the throw carried it away
    }
  }
  EXPECT_TRUE(seen.count("MonkShooterRotate"));
  EXPECT_EQ(throws.count, 1);
  EXPECT_EQ(StateOf(monk), "MonkShooterStand");
  EXPECT_FALSE(monk.HoldsBall());
  monk.UpdateWorldMatrix();
  EXPECT_NEAR(NpcWrapAngle(monk.Yaw() + 135.0f * BrelMath::M_DEG2RAD), 0.0f, 0.011f);
}

TEST_F(Temple, TrainingMonkSpotsJumpsAndHits) {
  struct Split {
    const char* text;
    std::vector<std::string> names;
  } splits[] = {{"a,,b", {"a", "b"}}, {"a, b", {"a", " b"}}, {",", {}}, {"", {}}, {"one", {"one"}}};
  for (const Split& s : splits) EXPECT_EQ(CTraningMonk::SplitNames(s.text, ','), s.names) << s.text;

  Load({"TraningMonk"});
  auto& monk = Get<CTraningMonk>("TraningMonk");
  EXPECT_EQ(monk.Spots().size(), 3u);
  EXPECT_EQ(monk.DropPool(), (std::vector<int32_t>{6001, 6004, 6004, 7001, 7001}));
  EXPECT_NEAR(NpcFlatDistance(monk.Position(), monk.CurrentSpot().position), 0.0f, 1e-4f);
  // A ball 1.3 above his feet passes over him.
  monk.UpdateWorldMatrix();
  BallAt(monk.Position() + BrelVec3(0.5f, 1.3f, 0.0f), 0.05f);
  Steps(2);
  EXPECT_EQ(StateOf(monk), "TraningMonkStand");
  {
    CLineCount box("map NPC TraningMonk: the training monk throws an item box");
    BallAt(monk.Position() + BrelVec3(0.5f, 0.5f, 0.0f), 0.05f);
    Steps(1);
    EXPECT_EQ(box.count, 1);
  }
  EXPECT_EQ(StateOf(monk), "TraningMonkBeat");
  EXPECT_EQ(boxes.Size(), 1);
  EXPECT_FALSE(monk.Armed());
  // He jumps on: short or long by the distance, and lands on the spot.
  BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f);
  std::string jump;
  for (int i = 0; i < 600 && jump.empty(); ++i) {
    Steps(1);
    if (StateOf(monk) == "TraningMonkJump") jump = monk.GetAction(0)->Parameter();
  }
  monk.UpdateWorldMatrix();
  const float d = (monk.CurrentSpot().position - monk.Position()).Length();
  EXPECT_EQ(jump, d < 5.0f ? "sl_jump0" : "sl_jump45");
  for (int i = 0; i < 600 && StateOf(monk) != "TraningMonkStand"; ++i) Steps(1);
  monk.UpdateWorldMatrix();
  EXPECT_NEAR(NpcFlatDistance(monk.Position(), monk.CurrentSpot().position), 0.0f, 1e-4f);
  EXPECT_NEAR(NpcWrapAngle(monk.Yaw() - monk.CurrentSpot().yaw), 0.0f, 0.011f);
  // Disarmed, a further hit only knocks him out of his stance.
  CLineCount box("map NPC TraningMonk: the training monk throws an item box");
  BallAt(monk.Position() + BrelVec3(0.5f, 0.5f, 0.0f), 0.05f);
  Steps(1);
  EXPECT_EQ(StateOf(monk), "TraningMonkBeat");
  EXPECT_EQ(box.count, 0);
  EXPECT_EQ(boxes.Size(), 1);
}

TEST_F(Temple, SleepingMonkKeepsItsSeatsAndFightsOnItsGround) {
  Load({"SleepMonk"});
  auto& monk = Get<CSleepMonk>("SleepMonk");
  const CNpcSeats seats(monk);
  ASSERT_EQ(seats.Count(), static_cast<int>(map->m_spectatorLocations.size()) + 1);
  EXPECT_EQ(monk.HeldSeat(), seats.Count() - 1);  // his home, his from the start
  EXPECT_TRUE(seats.IsTaken(monk.HeldSeat()));
  EXPECT_EQ(map->m_spectatorLocations.size(), 6u);  // the map's list is left as it was
  // The ball wakes him: a free seat 5 or more away, the home freed.
  BallAt(monk.Position() + BrelVec3(0.3f, 0.2f, 0.0f), 0.05f);
  Steps(2);
  EXPECT_EQ(StateOf(monk), "SleepMonkStart");
  EXPECT_NE(monk.HeldSeat(), seats.Count() - 1);
  EXPECT_GE((monk.Seat().position - monk.Home().position).Length(), 5.0f);
  BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f);
  for (int i = 0; i < 60 && StateOf(monk) != "SleepMonkRunning"; ++i) Steps(1);
  ASSERT_EQ(StateOf(monk), "SleepMonkRunning");
  // The wall's kung-fu replaces the walk and hands back to it.
  group->SetSurfaceName("wall");
  Steps(3);
  EXPECT_EQ(StateOf(monk), "SleepMonkKongfu");
  EXPECT_EQ(monk.GetAction(0)->Parameter(), "SleepMonkRunning");
  monk.UpdateWorldMatrix();
  BallAt(monk.Position() + BrelVec3(0.5f, 0.0f, 0.0f), 0.0f);
  Steps(1);
  EXPECT_GT(ball->GetSpeed(), 0.0f);
  BallAt(BrelVec3(0.0f, 0.2f, 0.0f), 0.0f);
  group->SetSurfaceName("grass");
  Steps(3602);
  EXPECT_NE(StateOf(monk), "SleepMonkKongfu");
  for (int i = 0; i < 3000 && StateOf(monk) != "SleepMonkSleep"; ++i) Steps(1);
  EXPECT_EQ(StateOf(monk), "SleepMonkSleep");
  EXPECT_TRUE(monk.HasArrived());

  // A map whose only seat is his own: the search ends and he sleeps on.
  map->m_spectatorLocations.clear();
  Load({"SleepMonk"});
  auto& alone = Get<CSleepMonk>("SleepMonk");
  BallAt(alone.Position() + BrelVec3(0.3f, 0.2f, 0.0f), 0.05f);
  Steps(3);
  EXPECT_EQ(StateOf(alone), "SleepMonkSleep");
  EXPECT_EQ(alone.HeldSeat(), 0);
}

}  // namespace
