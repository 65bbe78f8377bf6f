// The goalkeeper on the default map: its configuration, one draw per save
// decision and the chance bands, the zone classification, the save bonus
// lists, the push-away, the ball path test, each save kind from a fixture
// shot, the hold and release, and the snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "BallPitch.h"
#include "Engine/scene/BrelMath.h"
#include "actor/GoalKeeper.h"
#include "game/MapInfo.h"

namespace {

// A configuration with the same chances in every class and bucket.
std::string Config(int catching, int punching, int holdTime = 30) {
  std::string rows;
  for (int b = 0; b < 10; ++b)
    rows += "<Action Catching=\"" + std::to_string(catching) + "\" Punching=\"" + std::to_string(punching) +
            "\" Missing=\"0\"/>";
  std::string x = "<C><GoalKeeper><General Level=\"1\" AttrModifyIndex=\"0\" MoveSpeed=\"1\" CatchRadius=\"1.2\" "
                  "CatchHeight=\"2.2\" HoldTime=\"" +
                  std::to_string(holdTime) +
                  "\" ThrowTime=\"10\" KickTime=\"12\" HandPunchRadius=\"0.6\" HeadPunchRadius=\"0.35\" "
                  "BodyPunchRadius=\"0.45\" FootPunchRadius=\"0.35\"/>";
  for (const char* len : {"1.6", "0.8", "2.4"}) x += "<CatchAction Length=\"" + std::string(len) + "\">" + rows + "</CatchAction>";
  for (const char* len : {"2.6", "2.6", "2.6", "1.0", "1.0"})
    x += "<JumpCatchAction Length=\"" + std::string(len) + "\">" + rows + "</JumpCatchAction>";
  return x + "</GoalKeeper></C>";
}

class KeeperPitch : public BallPitch {
 protected:
  void SetUp() override {
    BallPitch::SetUp();
    BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
    if (!g.IsExistsResourceGroup("GoalKeeper")) {
      g.CreateResourceGroup("GoalKeeper");
      g.AddResourceLocation(std::string(YB_RESOURCE_DIR) + "/goalkeeper/default", "FileSystem", "GoalKeeper", true);
    }
    SKeeperSetup s = SKeeperSetup::DefaultMap(1);  // guards the x = 20 goal
    s.configFile = std::string(YB_RESOURCE_DIR) + "/goalkeeper/xml/default_gk";
    auto k = std::make_unique<CGoalKeeper>(ctx, s);
    keeper = k.get();
    world.AddActor(std::move(k));
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.StepActors();
  }
  // The keeper at home, the ball on its way at its chest, not too fast.
  void ShootAtKeeper(const CPlayer& shooter) {
    keeper->Reset();
    const BrelVec3 k = keeper->HomePosition();
    ball->Reset(nullptr);
    ball->PlaceAt(BrelVec3(k.x - 6.0f, 0.2f, k.z - 0.3f));
    ball->SetSuperDrift(60.0f, 0.0f, 0, nullptr);
    ball->KickTowards(BrelVec3(k.x, 0.0f, k.z - 0.3f));
    ball->SetLastToucher(static_cast<int32_t>(shooter.Id()));
  }
  CGoalKeeper* keeper = nullptr;
};

TEST_F(KeeperPitch, ConfigurationOfTheDefaultMap) {
  EXPECT_EQ(keeper->GetAttr(1), 1.2f);
  EXPECT_EQ(keeper->HoldTime(), 60.0f);
  EXPECT_EQ(keeper->CatchHeight(1), 0.8f);
  EXPECT_EQ(keeper->JumpHeight(4), 1.0f);
  EXPECT_EQ(keeper->CatchEntry(0, 0).catching, 92);
  EXPECT_EQ(keeper->GetAttr(7), 0.0f);  // no such attribute
  // Chances outside 0..100 read as 100; a broken file changes nothing.
  EXPECT_TRUE(keeper->LoadConfigText(Config(150, -5)));
  EXPECT_EQ(keeper->CatchEntry(2, 9).catching, 100);
  EXPECT_EQ(keeper->JumpEntry(4, 9).punching, 100);
  EXPECT_FALSE(keeper->LoadConfigText("<not xml"));
  EXPECT_EQ(keeper->CatchEntry(2, 9).catching, 100);
  EXPECT_FALSE(keeper->LoadConfig("/nonexistent/keeper.xml"));
}

TEST_F(KeeperPitch, OneDrawPerDecisionAndTheChanceBands) {
  ASSERT_TRUE(keeper->LoadConfigText(Config(70, 50)));
  // A slow ball in front of the keeper at chest height.
  const BrelVec3 k = keeper->Position();
  std::set<std::string> seen;
  for (uint32_t seed = 1; seed < 400; ++seed) {
    ball->Reset(nullptr);
    ball->PlaceAt(BrelVec3(k.x - 0.5f, 1.0f, k.z));
    keeper->GetAction(0)->DeleteNextChain();
    world.Random().SetSeed(seed);
    CMatchRandom probe;
    probe.SetSeed(seed);
    const int32_t d = probe.Rand() % 100 + 1;
    keeper->ChooseSaveAction();
    EXPECT_EQ(DrawsSince(world, seed), 1);
    ASSERT_NE(keeper->GetAction(0)->GetNextAction(), nullptr);
    const std::string name = keeper->GetAction(0)->GetNextAction()->GetName();
    // Catch below 70, punch below 100 (70 + 50 capped), the draw 100 misses.
    EXPECT_EQ(name, d < 70 ? "CatchBall" : d < 100 ? "PunchBall" : "MissBall") << d;
    seen.insert(name);
    if (name == "CatchBall") {
      EXPECT_EQ(ball->Holder(), keeper);
      EXPECT_TRUE(ball->Disabled());
      keeper->ReleaseBall(0.0f);
    }
  }
  EXPECT_EQ(seen.size(), 3u);
  // The diving decision draws once too; a ball on the facing line below the
  // catch height starts nothing and draws nothing.
  keeper->GetAction(0)->DeleteNextChain();
  ball->Reset(nullptr);
  ball->PlaceAt(BrelVec3(k.x, 0.5f, k.z - 1.5f));
  world.Random().SetSeed(7);
  keeper->ChooseJumpSaveAction();
  EXPECT_EQ(DrawsSince(world, 7), 1);
  keeper->GetAction(0)->DeleteNextChain();
  keeper->SetFacing(0.0f);  // sin 0 is exactly 0: the ball lies on the line
  ball->PlaceAt(BrelVec3(k.x, 0.5f, k.z + 1.0f));
  world.Random().SetSeed(7);
  keeper->ChooseJumpSaveAction();
  EXPECT_EQ(DrawsSince(world, 7), 0);
  EXPECT_EQ(keeper->GetAction(0)->GetNextAction(), nullptr);
}

TEST_F(KeeperPitch, BallZone) {
  const BrelVec3 k = keeper->Position();
  struct Row {
    float x, y, z;
    int zone;
  };
  const Row rows[] = {
      {8.0f, 0.2f, 0.0f, 0},         // far out
      {k.x - 1.0f, 0.2f, 0.0f, 2},   // inside the goal box
      {k.x - 11.0f, 0.2f, 0.0f, 0},  // more than 10 away
  };
  for (const Row& r : rows) {
    ball->PlaceAt(BrelVec3(r.x, r.y, r.z));
    EXPECT_EQ(keeper->GetBallZone(), r.zone) << r.x;
  }
  ball->SetCarrier(keeper);
  ball->SetDisabled(true);
  EXPECT_EQ(keeper->GetBallZone(), -1);
}

TEST_F(KeeperPitch, SaveBonusesCountDown) {
  EXPECT_TRUE(keeper->AddSaveBonus(0, SSaveBonus{10, 6001, -1}));
  EXPECT_TRUE(keeper->AddSaveBonus(1, SSaveBonus{5, 6002, 1}));
  EXPECT_TRUE(keeper->AddSaveBonus(2, SSaveBonus{5, 6003, 3}));
  EXPECT_FALSE(keeper->AddSaveBonus(3, SSaveBonus{5, 6004, 3}));
  Steps(1);
  EXPECT_EQ(keeper->SaveBonuses(0).size(), 1u);  // lasts the whole match
  EXPECT_EQ(keeper->SaveBonuses(1).size(), 0u);
  EXPECT_EQ(keeper->SaveBonuses(2).size(), 1u);
  Steps(2);
  EXPECT_EQ(keeper->SaveBonuses(2).size(), 0u);
  EXPECT_EQ(keeper->SaveBonuses(0).size(), 1u);
}

TEST_F(KeeperPitch, PlayersArePushedToOnePointEight) {
  const BrelVec3 k = keeper->Position();
  CPlayer* p = AddPlayer(1, 0, k.x + 0.5f, k.z);
  p->UpdateWorldMatrix();
  keeper->Update(1.0f / 60.0f);
  p->UpdateWorldMatrix();
  EXPECT_NEAR(p->Position().x - k.x, 1.8f, 1e-4f);
  EXPECT_NEAR(p->Position().y, 0.0f, 1e-4f);
}

TEST_F(KeeperPitch, BallPathTestUsesTheBodySlab) {
  const BrelVec3 k = keeper->Position();
  struct Row {
    float y0, y1;
    bool hit;
  };
  const Row rows[] = {{0.5f, 0.5f, true}, {1.0f, 0.9f, true}, {1.5f, 1.5f, false}, {2.0f, 1.9f, false}};
  for (const Row& r : rows) {
    float t = 2.0f;
    EXPECT_EQ(keeper->IntersectBallPath(BrelVec3(k.x - 2.0f, r.y0, k.z), BrelVec3(k.x + 2.0f, r.y1, k.z), t), r.hit)
        << r.y0;
    if (r.hit) { EXPECT_LT(t, 1.0f); }
  }
}

TEST_F(KeeperPitch, EachSaveKindFromAShot) {
  CPlayer* shooter = AddPlayer(1, 0, 12, 0);
  struct Row {
    int catching, punching;
    const char* first;  // the save action the shot meets
    bool holds;
  };
  // In its own goal box the keeper dives (the standing saves come from the
  // decision test above).
  const Row rows[] = {{100, 0, "JumpCatchBall", true}, {0, 100, "JumpPunchBall", false}, {0, 0, "JumpMissBall", false}};
  for (const Row& r : rows) {
    ASSERT_TRUE(keeper->LoadConfigText(Config(r.catching, r.punching, 20)));
    world.Flow().goalInProgress = 0;
    ShootAtKeeper(*shooter);
    std::set<std::string> actions;
    bool held = false;
    for (int i = 0; i < 400; ++i) {
      Steps(1);
      actions.insert(keeper->GetAction(0)->GetName());
      held = held || keeper->HoldState() == 1;
    }
    std::string all;
    for (const auto& a : actions) all += a + " ";
    EXPECT_TRUE(actions.count(r.first)) << r.first << ": " << all;
    EXPECT_EQ(held, r.holds) << r.first;
    if (r.holds) {
      // Held, then thrown or kicked out: the ball is free again.
      EXPECT_TRUE(actions.count("HoldBall"));
      EXPECT_TRUE(actions.count("ThrowBall") || actions.count("KickBall"));
      EXPECT_EQ(keeper->HoldState(), 0);
      EXPECT_FALSE(ball->Disabled());
    }
  }
}

// The keeper's sounds and effects are the presentation's: a save and the
// throw or kick out are heard once each, rollbacks or not (the same sounds
// as a run without them), and noting them changes nothing.
TEST_F(KeeperPitch, SaveSoundsOnceThroughRollbacks) {
  CPlayer* shooter = AddPlayer(1, 0, 12, 0);
  ASSERT_TRUE(keeper->LoadConfigText(Config(100, 0, 20)));
  ShootAtKeeper(*shooter);
  CStateWriter start;
  world.Save(start);
  std::vector<std::string> effects;
  const std::vector<std::string> rolled = PresentedSteps(400, 3, &effects);
  const uint64_t hash = world.Hash();
  const auto count = [](const std::vector<std::string>& v, const char* s) { return std::count(v.begin(), v.end(), s); };
  // The dive, the kick or throw out (and, once the ball comes back, the
  // next dive).
  ASSERT_FALSE(rolled.empty());
  EXPECT_EQ(rolled.front(), "GKP_SideCatch");
  EXPECT_EQ(count(rolled, "GKP_Throw") + count(rolled, "GKP_Kick"), 1);
  EXPECT_EQ(count(effects, "eff_fury_out"), 1);
  ASSERT_TRUE(world.Restore(start.Bytes().data(), start.Size()));
  EXPECT_EQ(PresentedSteps(400, 0), rolled);
  EXPECT_EQ(world.Hash(), hash);
}

TEST_F(KeeperPitch, SnapshotKeepsBonusesAndFacing) {
  keeper->AddSaveBonus(0, SSaveBonus{10, 6001, 50});
  keeper->SetFacing(keeper->Facing() + BrelMath::PI);
  Steps(5);
  CStateWriter saved;
  keeper->SaveState(saved);
  Steps(100);
  CStateWriter after;
  keeper->SaveState(after);
  CStateReader in(saved.Bytes());
  ASSERT_TRUE(keeper->RestoreState(in));
  Steps(100);
  CStateWriter again;
  keeper->SaveState(again);
  EXPECT_EQ(after.Bytes(), again.Bytes());
  EXPECT_EQ(keeper->SaveBonuses(0).size(), 0u);  // 50 frames ran out
}

// A goalkeeper AI table for the keeper's entry (attribute modify index 0).
CGoalkeeperAITable AdjustmentTable() {
  CGoalkeeperAITable t;
  SAntiAIInfo& e = t.m_mapAntiAI[0];
  SAntiAIParams person{};  // level band 1
  person.Catch = 20;
  person.Punch = 5;
  person.MoveSpeed = 0.5f;
  person.CatchRadius = 0.25f;
  e.RealVuge[1] = person;
  SAntiAIParams computer{};  // computer level 3
  computer.Catch = -30;
  computer.MoveSpeed = 0.25f;
  e.AI[3] = computer;
  SAntiAIParams behind{};  // the keeper's team one goal down
  behind.Catch = 7;
  behind.MoveSpeed = 0.5f;
  e.Goals[-1] = behind;
  SAntiAIParams ahead{};
  ahead.MoveSpeed = 0.5f;
  e.Goals[1] = ahead;
  return t;
}

// The table's catch and punch adjustments: only in the normal match (and
// quest), for a shot of speed bucket 2 or more whose last toucher is a
// field player; a person's level band, a computer player's level while the
// play input is on, and the keeper's team's score difference.
TEST_F(KeeperPitch, SaveDecisionTakesTheTableAdjustment) {
  const CGoalkeeperAITable table = AdjustmentTable();
  ctx.antiAI = &table;
  ASSERT_TRUE(keeper->LoadConfigText(Config(40, 10)));
  CPlayer* person = AddPlayer(1, 0, 0, 0);  // level 1: band 1
  SPlayerSetup cs;
  cs.id = 2;
  cs.model = "fixture";
  cs.computer = true;
  cs.level = 3;
  auto c = std::make_unique<CPlayer>(ctx, cs);
  CPlayer* computer = c.get();
  ctx.players[2] = computer;
  world.AddActor(std::move(c));
  struct Row {
    const char* what;
    int mode;
    float speed;  // units per frame; bucket = 40 x speed
    CPlayer* toucher;
    uint8_t playInput;
    int32_t score0, score1;  // the keeper plays for team 1
    int32_t catching, total;
  };
  const Row rows[] = {
      {"person", 1, 0.06f, person, 1, 0, 0, 60, 75},
      {"quest", 4, 0.06f, person, 1, 0, 0, 60, 75},
      {"practice", 2, 0.06f, person, 1, 0, 0, 40, 50},
      {"slow shot", 1, 0.04f, person, 1, 0, 0, 40, 50},
      {"no toucher", 1, 0.06f, nullptr, 1, 0, 0, 40, 50},
      {"computer", 1, 0.06f, computer, 1, 0, 0, 10, 20},
      {"computer, play input off", 1, 0.06f, computer, 0, 0, 0, 40, 50},
      {"person, one goal down", 1, 0.06f, person, 1, 1, 0, 67, 82},
  };
  const BrelVec3 k = keeper->Position();
  for (const Row& r : rows) {
    ctx.modeKind = r.mode;
    world.Flow().playInput = r.playInput;
    world.Flow().score[0] = r.score0;
    world.Flow().score[1] = r.score1;
    for (uint32_t seed = 1; seed < 120; ++seed) {
      ball->Reset(nullptr);
      ball->PlaceAt(BrelVec3(k.x - 0.5f, 1.0f, k.z));
      ball->SetVelocity(BrelVec3(r.speed, 0.0f, 0.0f));
      ball->SetLastToucher(r.toucher != nullptr ? static_cast<int32_t>(r.toucher->Id()) : -1);
      keeper->GetAction(0)->DeleteNextChain();
      CMatchRandom probe;
      probe.SetSeed(seed);
      const int32_t d = probe.Rand() % 100 + 1;
      world.Random().SetSeed(seed);
      keeper->ChooseSaveAction();
      ASSERT_EQ(DrawsSince(world, seed), 1) << r.what;
      ASSERT_NE(keeper->GetAction(0)->GetNextAction(), nullptr) << r.what;
      const std::string name = keeper->GetAction(0)->GetNextAction()->GetName();
      EXPECT_EQ(name, d < r.catching ? "CatchBall" : d < r.total ? "PunchBall" : "MissBall") << r.what << " " << d;
      if (keeper->HoldState() == 1) keeper->ReleaseBall(0.0f);
    }
  }
}

// A touch moves the toucher's share into every keeper's attributes and the
// previous toucher's out; a keeper taking the ball takes the last share out;
// the practice match leaves the attributes alone.
TEST_F(KeeperPitch, TouchSharesMoveTheAttributes) {
  const CGoalkeeperAITable table = AdjustmentTable();
  ctx.antiAI = &table;
  CPlayer* person = AddPlayer(1, 0, 0, -1.0f);
  person->UpdateWorldMatrix();
  ball->Reset(nullptr);
  ball->PlaceAt(BrelVec3(0.0f, 0.2f, 0.0f));
  ASSERT_EQ(keeper->GetAttr(0), 1.0f);
  ball->OnPlayerTouch(*person);
  ASSERT_EQ(ball->HolderId(), 1);
  EXPECT_EQ(keeper->GetAttr(0), 1.5f);   // 1 + 1 x 0.5
  EXPECT_EQ(keeper->GetAttr(1), 1.5f);   // 1.2 + 1.2 x 0.25
  EXPECT_EQ(keeper->GetAttr(2), 2.2f);   // factor 0
  ball->PrepareKeeperChances();
  EXPECT_EQ(keeper->GetAttr(0), 0.75f);  // 1.5 - 1.5 x 0.5
  EXPECT_EQ(ball->LastToucherId(), -1);
  ball->PrepareKeeperChances();  // nobody's share is left to take out
  EXPECT_EQ(keeper->GetAttr(0), 0.75f);

  // The kick-off taker gets the ball at the feet: a touch of its own.
  ball->ResetBall(1);
  EXPECT_EQ(keeper->GetAttr(0), 1.125f);  // 0.75 + 0.75 x 0.5
  ball->PrepareKeeperChances();
  EXPECT_EQ(keeper->GetAttr(0), 0.5625f);

  ctx.modeKind = 2;
  ball->Reset(nullptr);
  ball->PlaceAt(BrelVec3(0.0f, 0.2f, 0.0f));
  ball->OnPlayerTouch(*person);
  ball->PrepareKeeperChances();
  ball->ResetBall(1);
  EXPECT_EQ(keeper->GetAttr(0), 0.5625f);
}

// The score's correction as the goal handling applies it: off with the old
// difference, on with the new one (a keeper outside teams 0 and 1 reads
// difference 0, which has no row).
TEST_F(KeeperPitch, GoalsCorrectTheAttributes) {
  const CGoalkeeperAITable table = AdjustmentTable();
  ctx.antiAI = &table;
  auto goal = [&](int team) {
    keeper->CorrectForScore(-1.0f);
    ++world.Flow().score[team];
    keeper->CorrectForScore(1.0f);
  };
  goal(1);  // the keeper's team scores
  EXPECT_EQ(keeper->GetAttr(0), 1.5f);  // no row for 0, then + 1 x 0.5 for +1
  goal(0);  // level again
  EXPECT_EQ(keeper->GetAttr(0), 0.75f);  // - 1.5 x 0.5 for +1, no row for 0
  goal(0);
  EXPECT_EQ(keeper->GetAttr(0), 1.125f);  // + 0.75 x 0.5 for -1
}

// The keepers of the embedded map's description stand exactly where the
// built-in placements put them, in both halves, with the map's configuration
// file of the mode.
TEST(KeeperPlacementTest, FromTheMapDescription) {
  for (int mode : {1, 2}) {
    SMapLoadSetup load;
    load.levelKind = 2;
    load.gameModeKind = mode;
    load.mapFolder = std::string(YB_RESOURCE_DIR) + "/map/default/";
    load.settingsPath = std::string(YB_RESOURCE_DIR) + "/map/default/xml/setting.xml";
    const CMapInfo map(load);
    const std::vector<SKeeperSetup> keepers = SKeeperSetup::FromMap(map);
    ASSERT_EQ(keepers.size(), 2u) << mode;
    for (const SKeeperSetup& k : keepers) {
      const SKeeperSetup d = SKeeperSetup::DefaultMap(k.team);
      EXPECT_EQ(k.name, d.name);
      EXPECT_EQ(k.model, d.model);
      EXPECT_EQ(k.configFile, mode == 2 ? "./Resource/goalkeeper/xml/default_gk.xml"
                                        : "./Resource/goalkeeper/xml/default_gk_2.xml");
      EXPECT_EQ(k.hActiveLength, d.hActiveLength);
      EXPECT_EQ(k.vActiveLength, d.vActiveLength);
      EXPECT_EQ(k.affectRadius, d.affectRadius);
      EXPECT_EQ(k.throwMaxPower, d.throwMaxPower);
      EXPECT_EQ(k.kickMaxPower, d.kickMaxPower);
      for (int h = 0; h < 2; ++h) {
        const SKeeperHalf& a = h == 0 ? k.first : k.second;
        const SKeeperHalf& b = h == 0 ? d.first : d.second;
        EXPECT_TRUE(a.position == b.position) << k.team << h;
        EXPECT_EQ(a.angle, b.angle) << k.team << h;
        EXPECT_EQ(a.throwAngleMin, b.throwAngleMin);
        EXPECT_EQ(a.throwAngleMax, b.throwAngleMax);
        EXPECT_EQ(a.passRadiusMin, b.passRadiusMin);
        EXPECT_EQ(a.passRadiusMax, b.passRadiusMax);
        EXPECT_EQ(a.throwKickRadius, b.throwKickRadius);
        EXPECT_EQ(a.defenceRadius, b.defenceRadius);
        EXPECT_TRUE(a.boxMin == b.boxMin && a.boxMax == b.boxMax) << k.team << h;
        EXPECT_TRUE(a.goalDirection == b.goalDirection) << k.team << h;
      }
    }
  }
  // A description without goalkeepers has none.
  SMapLoadSetup none;
  none.mapFolder = "/nonexistent/";
  none.levelKind = 2;
  EXPECT_TRUE(SKeeperSetup::FromMap(CMapInfo(none)).empty());
}

// Item effects change only the keeper's seven attributes, by base x rate,
// and come off again; the caller's record of a removal is left alone.
// The kick-off resets the ball before the keepers: a keeper that held it
// holds nothing afterwards, and its next dive takes the ball.
TEST_F(KeeperPitch, ResetAfterTheBallEmptiesTheKeepersHands) {
  ball->Reset(nullptr);
  ball->PlaceAt(keeper->Position() + BrelVec3(-0.3f, 1.0f, 0.0f));
  keeper->StartCatch(0);
  ASSERT_EQ(ball->Holder(), keeper);
  ASSERT_EQ(keeper->HoldState(), 1);
  ball->ResetBall(-1);
  keeper->Reset();
  EXPECT_EQ(keeper->HoldState(), 0);
  EXPECT_EQ(ball->Holder(), nullptr);
  Steps(1);
  ball->PlaceAt(keeper->Position() + BrelVec3(-0.5f, 0.3f, 0.0f));
  keeper->StartJumpCatch(0);
  for (int i = 0; i < 5 && ball->Holder() != keeper; ++i) Steps(1);
  EXPECT_EQ(ball->Holder(), keeper);
  EXPECT_EQ(keeper->HoldState(), 1);
}

TEST_F(KeeperPitch, ItemEffectsOnTheSevenAttributes) {
  SItemEffectRecord e;
  e.id = 6010;
  e.mods[0] = {1, 0.5f};   // catch radius
  e.mods[1] = {7, 2.0f};   // no such keeper attribute
  e.mods[2] = {11, 1.0f};  // neither
  keeper->AddEffect(e);
  EXPECT_FLOAT_EQ(keeper->GetAttr(1), 1.8f);
  EXPECT_EQ(keeper->GetAttr(0), 1.0f);
  EXPECT_EQ(keeper->GetAttr(7), 0.0f);
  SItemEffectRecord out;
  out.id = 77;
  keeper->TakeEffect(6010, &out);
  EXPECT_FLOAT_EQ(keeper->GetAttr(1), 1.2f);
  EXPECT_EQ(out.id, 77);
  EXPECT_EQ(keeper->EffectCount(), 0);
  keeper->TakeEffect(6010, &out);  // nothing left to take
  EXPECT_FLOAT_EQ(keeper->GetAttr(1), 1.2f);
}

// BigMama's hit: the keeper turns to her, a held ball flies off forward and
// the hit plays with her value.
TEST_F(KeeperPitch, HitByBigMamaDropsTheBall) {
  const BrelVec3 k = keeper->Position();
  ball->Reset(nullptr);
  ball->PlaceAt(BrelVec3(k.x - 0.5f, 1.0f, k.z));
  keeper->TakeBall(true);
  ASSERT_EQ(keeper->HoldState(), 1);
  ASSERT_TRUE(ball->Disabled());
  keeper->OnHitByBigMama(3, BrelVec3(k.x, 0.0f, k.z - 5.0f));
  EXPECT_EQ(keeper->HoldState(), 0);
  EXPECT_FALSE(ball->Disabled());
  EXPECT_EQ(ball->Holder(), nullptr);
  EXPECT_GT(ball->GetSpeed(), 0.0f);
  keeper->UpdateWorldMatrix();
  EXPECT_NEAR(keeper->Yaw(), BrelMath::PI, 1e-4f);  // toward -z
  CAction* next = keeper->GetAction(0)->GetNextAction();
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->GetName(), "HittedbyBigMama");
  EXPECT_EQ(next->Parameter(), "3");
}

}  // namespace
