// The match characters: action framework, command drain rules, the record
// quantisation, attribute and fury arithmetic, body and ground contact on a
// small collision fixture, root-motion movement from a fixture animation,
// and the snapshot (save, step, restore, step == step, step by hash).
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "mode/ActorWorldBuilder.h"
#include "Source/actor/MiniBall.h"
#include "actor/Player.h"
#include "actor/PlayerActions.h"
#include "game/MatchWorld.h"
#include "net/lockstep/MatchRandom.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A test action family: "A" ends after `ticks` updates, queueing `next`.
struct SLog {
  std::vector<std::string> lines;
};
SLog g_log;

class CTestAction : public CAction {
 public:
  explicit CTestAction(CActionList* owner, const char* name) : CAction(owner), m_name(name) {}
  const char* GetName() const override { return m_name; }
  void Enter() override { g_log.lines.push_back(std::string("enter ") + m_name); }
  void Update(float) override {
    g_log.lines.push_back(std::string("update ") + m_name);
    if (!Parameter().empty()) ActionQuitNext(Parameter());
  }
  void Exit() override { g_log.lines.push_back(std::string("exit ") + m_name); }

 private:
  const char* m_name;
};
CAction* MakeA(CActionList* o) { return new CTestAction(o, "A"); }
CAction* MakeB(CActionList* o) { return new CTestAction(o, "B"); }
CAction* MakeB2(CActionList* o) { return new CTestAction(o, "B2"); }

struct ActionFramework : ::testing::Test {
  void SetUp() override {
    g_log.lines.clear();
    reg.Register("A", &MakeA);
    reg.Register("B", &MakeB);
    list.SetActionRegistry(&reg);
  }
  CActionRegistry reg;
  CActionList list;
};

TEST_F(ActionFramework, RegistryKeepsFirstCreatorAndComparesExactly) {
  EXPECT_FALSE(reg.Register("B", &MakeB2));
  CAction* b = reg.Create("B", &list);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->GetName(), "B");
  delete b;
  EXPECT_EQ(reg.Create("a", &list), nullptr);
  EXPECT_EQ(list.GetOrCreate("nothing"), nullptr);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ActionFramework, FollowersSwapInPlaceOrVanish) {
  CAction* a = list.GetOrCreate("A");
  CAction* b = list.GetOrCreate("B");
  ASSERT_EQ(list.GetOrCreate("A"), a);
  // A queues A: the new instance takes slot 0 and runs in the same update.
  a->SetParameter("A");
  list.Update(kStep);
  EXPECT_NE(list.GetAction(0), a);
  EXPECT_STREQ(list.GetAction(0)->GetName(), "A");
  EXPECT_EQ(list.GetAction(1), b);
  EXPECT_EQ(g_log.lines, (std::vector<std::string>{"enter A", "update A", "exit A", "enter A", "update A",
                                                    "enter B", "update B"}));
  // A queues B, which slot 1 holds: A and its follower go, B moves up.
  list.GetAction(0)->SetParameter("B");
  list.Update(kStep);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAction(0), b);
  EXPECT_EQ(list.Find("B"), b);
  EXPECT_EQ(list.GetAction(-1), nullptr);
  EXPECT_EQ(list.GetAction(1), nullptr);
  list.StopAll();
  list.Update(kStep);
  EXPECT_EQ(list.GetCount(), 0);
}

// An action that ends on its first update and names a follower of its own
// kind, as a data file's actions can: one update runs a bounded number of
// them in the slot, the rest wait for the next update, the other slots run.
int g_loops = 0;
class CLoopAction : public CAction {
 public:
  using CAction::CAction;
  const char* GetName() const override { return "Loop"; }
  void Update(float) override {
    ++g_loops;
    ActionQuitNext("Loop");
  }
};
CAction* MakeLoop(CActionList* o) { return new CLoopAction(o); }

TEST_F(ActionFramework, FollowersThatEndAtOnceAreBoundedPerUpdate) {
  reg.Register("Loop", &MakeLoop);
  list.GetOrCreate("Loop");
  list.GetOrCreate("B");
  g_loops = 0;
  list.Update(kStep);
  EXPECT_EQ(g_loops, static_cast<int>(CActionList::kMaxFollowersPerUpdate));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_STREQ(list.GetAction(0)->GetName(), "Loop");
  EXPECT_EQ(g_log.lines, (std::vector<std::string>{"enter B", "update B"}));
  list.Update(kStep);
  EXPECT_EQ(g_loops, 2 * static_cast<int>(CActionList::kMaxFollowersPerUpdate));
}

TEST_F(ActionFramework, WaitEndAndQuitRules) {
  CAction* a = list.GetOrCreate("A");
  a->Process(kStep);
  a->Wait(0.0f);
  a->Wait(0.0f);
  EXPECT_EQ(a->GetSavedState(), kActRunning);  // a second wait keeps it
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a->Process(kStep), kActWaiting);
  a->Resume();
  EXPECT_EQ(a->GetState(), kActRunning);
  a->Wait(2.5f * kStep);
  EXPECT_EQ(a->Process(kStep), kActWaiting);
  EXPECT_EQ(a->Process(kStep), kActWaiting);
  g_log.lines.clear();
  EXPECT_EQ(a->Process(kStep), kActRunning);  // restored and updated in one call
  EXPECT_EQ(g_log.lines, std::vector<std::string>{"update A"});
  // A second follower replaces the first; the empty name leaves none.
  ASSERT_NE(a->ActionQuitNext("B"), nullptr);
  EXPECT_EQ(a->ActionQuitNext(""), nullptr);
  EXPECT_EQ(a->GetNextAction(), nullptr);
  EXPECT_EQ(a->GetSavedState(), kActRunning);  // End twice keeps the saved state
}

TEST_F(ActionFramework, SnapshotRebuildsActionsAndFollowers) {
  CAction* a = list.GetOrCreate("A");
  list.GetOrCreate("B")->Wait(0.5f);
  list.Update(kStep);
  a->SetNextAction("B")->SetParameter("x");
  CStateWriter out;
  list.SaveActions(out);
  CActionList other;
  other.SetActionRegistry(&reg);
  other.GetOrCreate("B");
  CStateReader in(out.Bytes());
  ASSERT_TRUE(other.RestoreActions(in));
  ASSERT_EQ(other.GetCount(), 2);
  EXPECT_STREQ(other.GetAction(0)->GetName(), "A");
  ASSERT_NE(other.GetAction(0)->GetNextAction(), nullptr);
  EXPECT_EQ(other.GetAction(0)->GetNextAction()->Parameter(), "x");
  EXPECT_EQ(other.GetAction(1)->GetState(), kActWaiting);
  EXPECT_FLOAT_EQ(other.GetAction(1)->GetWaitTime(), 0.5f - kStep);
  CStateWriter again;
  other.SaveActions(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
  // Bytes that do not come from a save are refused.
  std::vector<uint8_t> bad = out.Bytes();
  bad.resize(bad.size() / 2);
  CStateReader badIn(bad);
  EXPECT_FALSE(other.RestoreActions(badIn));
}

// ---- Players on a fixture pitch ----

class Pitch : public ::testing::Test {
 protected:
  void SetUp() override {
    BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
    if (!g.IsExistsResourceGroup("ActorTest")) {
      g.CreateResourceGroup("ActorTest");
      g.AddResourceLocation(YB_TEST_DATA_DIR, "FileSystem", "ActorTest", true);
    }
    map = std::make_shared<BrelPhyMap>();
    const int ground = map->AddObject("pitch", 1, "grass");
    map->AddQuad(ground, BrelVec3(-10, 0, -10), BrelVec3(10, 0, -10), BrelVec3(10, 0, 10), BrelVec3(-10, 0, 10));
    const int wall = map->AddObject("wall", 2);
    // A wall across x = 5.
    map->AddQuad(wall, BrelVec3(5, 0, -10), BrelVec3(5, 4, -10), BrelVec3(5, 4, 10), BrelVec3(5, 0, 10));
    map->Prepare();
    ctx.world = &world;
    ctx.collision = map;
  }
  void TearDown() override { world.Reset(); }

  CPlayer* AddPlayer(uint32_t id, int team, float x, float z, float yaw = 0.0f) {
    SPlayerSetup s;
    s.id = id;
    s.team = team;
    s.model = "fixture";
    s.name = "p" + std::to_string(id);
    s.start[0] = x;
    s.start[2] = z;
    s.startYaw = yaw;
    auto p = std::make_unique<CPlayer>(ctx, s);
    CPlayer* raw = p.get();
    ctx.players[id] = raw;
    world.AddActor(std::move(p));
    return raw;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.StepActors();
  }
  static SMatchCommand Cmd(uint8_t kind, float x = 0, float z = 0, uint8_t flag = 0) {
    SMatchCommand c;
    c.kind = kind;
    const float p[3] = {x, 0.0f, z};
    c.SetPoint(p);
    c.flag = flag;
    return c;
  }

  CMatchWorld world;
  SActorContext ctx;
  BrelSharedPtr<BrelPhyMap> map;
};

TEST_F(Pitch, QuantisationAtTheEdges) {
  struct Row {
    float in;
    int16_t packed;
  } rows[] = {{0.0f, 0}, {-0.001f, 0}, {0.003f, 0}, {0.0031f, 1}, {1.0f, 327}, {-1.0f, -327},
              {100.0f, 32767}, {150.0f, 32767}, {-100.0f, -32767}, {1e30f, 32767}};
  for (const Row& r : rows) {
    const SMatchCommand c = Cmd(0, r.in, 0);
    EXPECT_EQ(c.packed[0], r.packed) << r.in;
    EXPECT_EQ(c.point[0], static_cast<float>(r.packed) * 0.0030518507f) << r.in;
  }
}

TEST_F(Pitch, CommandDrainRules) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  Steps(1);
  // Two records of one frame both run, in order; the body action they ask
  // for takes over only in the next action-list update.
  p->AddControl(Cmd(kCmdMoveTo, 0, 8));
  p->AddControl(Cmd(kCmdRunTo, 3, 0));
  Steps(1);
  EXPECT_EQ(p->QueuedControls(), 0u);
  EXPECT_STREQ(p->BodyActionName(), "Breathing");
  EXPECT_NEAR(p->targetX, 10.0f, 1e-3f);  // 10 toward (3, 0) from the origin
  Steps(1);
  EXPECT_STREQ(p->BodyActionName(), "Running");
  // Handler indexes outside the table and the empty record do nothing.
  const float before = p->speedFactor;
  p->AddControl(Cmd(200));
  p->AddControl(Cmd(0xFF));
  p->AddControl(Cmd(17));
  Steps(1);
  EXPECT_EQ(p->speedFactor, before);
  EXPECT_FALSE(p->RunHandler(-1, nullptr, 0));
  EXPECT_FALSE(p->RunHandler(17, nullptr, 0));
  // A non-looping animation still playing drops the whole frame's records.
  p->Layer(0)->ActionQuitNext("Brake");
  p->runSpeed = 5.0f;
  Steps(1);
  ASSERT_STREQ(p->BodyActionName(), "Brake");
  ASSERT_FALSE(p->AnimController()->IsLoop());
  p->AddControl(Cmd(kCmdStop));
  Steps(1);
  EXPECT_NE(p->targetX, p->Position().x);
  // Effect bit 5 drops control records too.
  p->SetEffectFlags(0x20);
  p->AddControl(Cmd(kCmdMoveTo, -5, -5));
  const float tx = p->targetX;
  Steps(1);
  EXPECT_EQ(p->targetX, tx);
  EXPECT_EQ(p->QueuedControls(), 0u);
}

TEST_F(Pitch, MoveToPositionNearKeepsDirection) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  Steps(1);
  p->targetX = 0.0f;
  p->targetZ = 4.0f;
  const float one[3] = {1.0f, 0.0f, 0.0f};
  p->MoveToPosition(one, 0);
  EXPECT_NEAR(p->targetZ, 10.0f, 1e-3f);
  Steps(1);
  EXPECT_STREQ(p->BodyActionName(), "Breathing");  // d2 = 1 is not above 1
  const float em[3] = {2.6f, 0, 0};
  p->ShowEmote(em, 0);
  const float em2[3] = {-0.4f, 0, 0};
  p->ShowEmote(em2, 0);
}

TEST_F(Pitch, RunningByRootMotion) {
  CPlayer* p = AddPlayer(1, 0, 0, -8);
  Steps(1);
  p->AddControl(Cmd(kCmdMoveTo, 0, 8, 1));
  Steps(2);
  ASSERT_STREQ(p->BodyActionName(), "Running");
  // Past the cross-fade from "breathing" (5 animation frames), run speed
  // 1.1 (attribute 6) moves 0.5 frames a step times 1.1 times 0.1.
  Steps(20);
  const float z0 = p->Position().z;
  Steps(60);
  EXPECT_NEAR(p->Position().z - z0, 60.0f * 0.5f * 1.1f * 0.1f, 0.02f);
  EXPECT_NEAR(p->Position().x, 0.0f, 1e-4f);
  // Close to the target it stops (squared distance below 0.8).
  Steps(400);
  EXPECT_STREQ(p->BodyActionName(), "Breathing");
  EXPECT_LT((p->Position() - BrelVec3(0, 0, 8)).Dot(p->Position() - BrelVec3(0, 0, 8)), 1.0f);
}

TEST_F(Pitch, RunningTurnsInPlaceForATargetBehind) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  Steps(1);
  p->AddControl(Cmd(kCmdMoveTo, -3, -3, 1));
  Steps(2);
  ASSERT_STREQ(p->BodyActionName(), "Running");
  EXPECT_EQ(p->runSpeed, 0.0f);  // more than a right angle off: no speed
  // The negative side turns whole in one frame.
  const BrelMat4& m = p->GetMatrix();
  EXPECT_NEAR(BrelMath::Atan2(m.m[2][0], m.m[2][2]), BrelMath::Atan2(-3.0f, -3.0f), 1e-3f);
}

TEST_F(Pitch, WallPushesOutAndGroundHolds) {
  CPlayer* p = AddPlayer(1, 0, 4.7f, 0, BrelMath::HALF_PI);
  Steps(4);
  // The lower ring (radius 0.5) overlapped the wall at x = 5 by 0.2.
  EXPECT_NEAR(p->Position().x, 4.5f, 1e-3f);
  EXPECT_EQ(p->GroundMaterial(), "grass");
  EXPECT_NEAR(p->Position().y, 0.0f, 1e-5f);
  // Contacts: a push along the motion is dropped, the same direction keeps
  // the deeper one.
  CPlayer::SContact c;
  c.direction = BrelVec3(-1, 0, 0);
  c.depth = 0.1f;
  p->AddContact(c);
  c.depth = 0.3f;
  p->AddContact(c);
  ASSERT_EQ(p->ContactCount(), 1);
  EXPECT_FLOAT_EQ(p->ContactAt(0).depth, 0.3f);
  p->ApplyContacts();
  EXPECT_EQ(p->ContactCount(), 0);
}

// Bodies crowding one spot by the wall part on their own turns: the later
// ones push the first across the wall after its own wall test. A wall has
// no thickness and parts a ring on the side of its centre, so without the
// step being taken back he would stand beyond it for good.
TEST_F(Pitch, BodiesPushedAcrossAWallAreTakenBack) {
  CPlayer* first = AddPlayer(1, 0, 4.5f, 0, BrelMath::HALF_PI);
  CPlayer* second = AddPlayer(2, 0, 4.5f, 0, BrelMath::HALF_PI);
  CPlayer* third = AddPlayer(3, 1, 4.5f, 0, BrelMath::HALF_PI);
  for (int i = 0; i < 8; ++i) {
    Steps(1);
    for (const CPlayer* p : {first, second, third}) EXPECT_LT(p->Position().x, 5.0f) << "step " << i;
  }
}

// A mission may bring walls of its own layer that only its players meet:
// the mission's flags join the walls' layer in the wall test, in the
// mission mode only.
TEST_F(Pitch, AMissionsOwnWallLayerHoldsItsPlayersOnly) {
  struct CFlags : IMissionTargets {
    int32_t TargetLayer() const override { return -1; }
    int32_t BallCollisionMask() const override { return 3; }
    int32_t PlayerCollisionFlags() const override { return flags; }
    void OnTargetHit(const std::string&) override {}
    int32_t flags = 0;
  } mission;
  const int own = map->AddObject("mission_wall", 16);
  // A wall of layer 16 across x = -5.
  map->AddQuad(own, BrelVec3(-5, 0, -10), BrelVec3(-5, 4, -10), BrelVec3(-5, 4, 10), BrelVec3(-5, 0, 10));
  map->Prepare();
  struct Case {
    int32_t modeKind, flags;
    bool held;
  };
  for (const Case& c : {Case{3, 16, true}, Case{3, 0, false}, Case{1, 16, false}}) {
    ctx.modeKind = c.modeKind;
    mission.flags = c.flags;
    ctx.mission = &mission;
    CPlayer* p = AddPlayer(static_cast<uint32_t>(10 + c.flags + c.modeKind), 0, -4.7f, 0, -BrelMath::HALF_PI);
    Steps(4);
    EXPECT_NEAR(p->Position().x, c.held ? -4.5f : -4.7f, 1e-3f) << c.modeKind << " " << c.flags;
    world.Reset();
    ctx.players.clear();
  }
  ctx.mission = nullptr;
}

TEST_F(Pitch, SegmentAgainstTheBody) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  Steps(1);
  float t = -1.0f;
  EXPECT_TRUE(p->IntersectSegment(BrelVec3(-2, 1.2f, 0), BrelVec3(2, 1.2f, 0), t));
  EXPECT_NEAR(t, (2.0f - 0.7f) / 4.0f, 1e-4f);
  EXPECT_FALSE(p->IntersectSegment(BrelVec3(-2, 1.3f, 0), BrelVec3(2, 1.3f, 0), t));
  EXPECT_FALSE(p->IntersectSegment(BrelVec3(-2, 1.0f, 1.0f), BrelVec3(2, 1.0f, 1.0f), t));
  EXPECT_FALSE(p->IntersectSegment(BrelVec3(1, 1, 1), BrelVec3(1, 1, 1), t));
}

TEST_F(Pitch, AttributeAndFuryArithmetic) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  // Percentages: attribute 1 is 50 % in the data.
  EXPECT_FLOAT_EQ(p->GetAttribute(1), 0.5f);
  p->SetAttributeBase(4, 1.8f);  // 0.9 / 0.9 * 1.8
  EXPECT_FLOAT_EQ(p->GetAttribute(4), 1.8f);
  p->SetAttributeBase(11, 30.0f);  // old base 0: the new base is the value
  EXPECT_FLOAT_EQ(p->GetAttribute(11), 30.0f);
  p->SetAttributeBase(12, 5.0f);
  p->SetAttributeBase(-1, 5.0f);
  SItemEffectRecord e;
  e.id = 6020;
  e.mods[0] = {6, 0.5f};   // run speed + base x 0.5
  e.mods[1] = {12, 9.0f};  // outside 0..11: ignored
  p->AddEffect(e);
  EXPECT_FLOAT_EQ(p->GetAttribute(6), 1.1f + 0.55f);
  EXPECT_EQ(p->ArrowSource(), 6020);
  EXPECT_TRUE(p->ArrowsUp());
  SItemEffectRecord out;
  p->TakeEffect(6020, &out);
  EXPECT_EQ(out.id, 6020);
  EXPECT_FLOAT_EQ(p->GetAttribute(6), 1.1f);
  p->TakeEffect(6020, nullptr);  // nothing left: nothing changes
  EXPECT_FLOAT_EQ(p->GetAttribute(6), 1.1f);

  // Fury stays in [0, furyMax]; a source key shows arrows.
  p->SetFury(10.0f);
  p->ChangeFury(-50.0f, 0);
  EXPECT_EQ(p->Fury(), 0.0f);
  p->ChangeFury(5000.0f, 77);
  EXPECT_EQ(p->Fury(), 1000.0f);
  EXPECT_EQ(p->ArrowSource(), 77);
  p->UpdateFury(kStep);
  EXPECT_TRUE(p->MaxFuryShown());
  EXPECT_EQ(p->ExpressionFrame(), 8);
  p->ChangeFury(-1.0f, 0);
  p->UpdateFury(0.0f);
  EXPECT_FALSE(p->MaxFuryShown());
  // Fury gain: attribute 10 a second.
  p->SetFury(0.0f);
  p->UpdateFury(1.0f);
  EXPECT_FLOAT_EQ(p->Fury(), 5.0f);
}

TEST_F(Pitch, FuryModifierOncePerSecond) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  p->SetFury(100.0f);
  p->AddFuryModifier(SFuryModifier{9, -0.3f, 5 * 60});
  EXPECT_FALSE(p->ArrowsUp());
  // Frames 1 .. 360: the modifier lives 300 frames; the whole seconds
  // 60 .. 300 each take 30 %.
  float expected = 100.0f;
  for (uint32_t f = 1; f <= 360; ++f) {
    world.SetFrame(f);
    const bool alive = f <= 300;
    p->StepFuryModifiers();
    if (alive && f % 60 == 0) expected += -0.3f * expected;
    EXPECT_FLOAT_EQ(p->Fury(), expected) << f;
  }
  EXPECT_TRUE(p->FuryModifiers().empty());
  // Rate 0 shows arrows but never changes fury.
  p->AddFuryModifier(SFuryModifier{10, 0.0f, 120});
  world.SetFrame(420);
  p->StepFuryModifiers();
  EXPECT_FLOAT_EQ(p->Fury(), expected);
}

TEST(PlayerTables, LevelBandsAndMasks) {
  struct Row {
    int32_t level, band;
  } rows[] = {{0, 9}, {-3, 9}, {1, 1}, {5, 1}, {6, 2}, {20, 4}, {21, 5}, {40, 8}, {41, 9}};
  for (const Row& r : rows) EXPECT_EQ(CPlayer::LevelBand(r.level), r.band) << r.level;
  EXPECT_EQ(ActionMaskOf("Breathing"), 0x60000u);
  EXPECT_EQ(ActionMaskOf("Running"), 0x70000u);
  EXPECT_EQ(ActionMaskOf("Pushed"), 0xe7bfeu);
  EXPECT_EQ(ActionMaskOf("running"), 0x60000u);
  EXPECT_EQ(ActionMaskOf("HoldingCount"), 0x69a03u);
}

TEST_F(Pitch, MaskWidensWithEffectBits) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  Steps(1);
  p->SetEffectFlags(0x1);
  p->UpdateActionMask();
  EXPECT_EQ(p->ActionMask(), 0x663bdu);
}

TEST_F(Pitch, StatisticsCountAndReport) {
  struct Sink : IPlayerEventSink {
    std::vector<std::pair<int, SStatRecord>> sent;
    std::vector<std::pair<int32_t, bool>> events;
    void SendStatistic(int c, const SStatRecord& r) override { sent.emplace_back(c, r); }
    void MatchEvent(int32_t e, bool v) override { events.emplace_back(e, v); }
  } sink;
  CPlayer* p = AddPlayer(1, 1, 0, 0);
  p->SetEventSink(&sink);
  p->SendEvent(0, 1);
  p->SendEvent(0, 0);
  p->SendEvent(4, 0);
  p->SendEvent(6, 3);
  p->SendEvent(8, 1);  // unlisted: no record
  EXPECT_EQ(p->Stats()[0], 1);
  EXPECT_EQ(p->Stats()[1], 1);
  EXPECT_EQ(p->Stats()[5], 1);
  EXPECT_FLOAT_EQ(p->StatKind6Sum(), 3.0f);
  ASSERT_EQ(sink.sent.size(), 4u);
  EXPECT_EQ(sink.sent[0].first, 22);
  EXPECT_EQ(sink.sent[3].second.value, 3);
  // Team 1: own goal (flag 0) is code 1, a goal 13; push 17; kind 8 is 31.
  EXPECT_EQ(sink.events[0], (std::pair<int32_t, bool>{13, true}));
  EXPECT_EQ(sink.events[1], (std::pair<int32_t, bool>{1, true}));
  EXPECT_EQ(sink.events[2], (std::pair<int32_t, bool>{17, true}));
  EXPECT_EQ(sink.events[4], (std::pair<int32_t, bool>{31, false}));
  // Predicted steps count but send nothing.
  world.SetConfirmed(false);
  p->SendEvent(1, 1);
  EXPECT_EQ(sink.sent.size(), 4u);
  EXPECT_EQ(p->Stats()[2], 1);
}

// A goal of a special kick counts once more by the ball's kick kind: the
// scorer's team 0 gets the kick's own code, team 1 (and own goals of team
// 0) the common 25.
TEST_F(Pitch, SpecialKickGoalsReportTheirOwnCode) {
  struct Sink : IPlayerEventSink {
    std::vector<int32_t> events;
    void SendStatistic(int, const SStatRecord&) override {}
    void MatchEvent(int32_t e, bool) override { events.push_back(e); }
  };
  struct KickBall : CMiniBall {
    using CMiniBall::CMiniBall;
    int32_t KickType() const override { return kind; }
    int32_t kind = 0;
  };
  auto ball = std::make_unique<KickBall>(ctx);
  KickBall* b = ball.get();
  ctx.ball = b;
  world.AddActor(std::move(ball));
  CPlayer* blue = AddPlayer(1, 0, 0, 0);
  CPlayer* red = AddPlayer(2, 1, 0, 2);
  struct Row {
    int32_t kick, team0, team1;
  } rows[] = {{3, 11, 25}, {5, 9, 25}, {9, 12, 25}, {10, 10, 25}};
  for (const Row& r : rows) {
    b->kind = r.kick;
    Sink s0, s1;
    blue->SetEventSink(&s0);
    red->SetEventSink(&s1);
    blue->SendEvent(0, 1);
    red->SendEvent(0, 1);
    EXPECT_EQ(s0.events, (std::vector<int32_t>{1, r.team0})) << r.kick;
    EXPECT_EQ(s1.events, (std::vector<int32_t>{13, r.team1})) << r.kick;
  }
  b->kind = 8;  // a strong shot is an ordinary goal
  Sink s;
  blue->SetEventSink(&s);
  blue->SendEvent(0, 1);
  blue->SendEvent(1, 0);
  EXPECT_EQ(s.events, (std::vector<int32_t>{1, 3}));
  blue->SetEventSink(nullptr);
  red->SetEventSink(nullptr);
}

TEST_F(Pitch, TakeDribbleAndLoseTheBall) {
  CPlayer* a = AddPlayer(1, 0, 0, -0.7f);
  auto ball = std::make_unique<CMiniBall>(ctx);
  CMiniBall* b = ball.get();
  ctx.ball = b;
  world.AddActor(std::move(ball));
  Steps(3);
  ASSERT_EQ(b->HolderId(), 1);
  EXPECT_EQ(a->HoldState(), 1);
  EXPECT_STREQ(a->Layer(1)->GetName(), "HoldBall");
  a->AddControl(Cmd(kCmdMoveTo, 0, 6, 1));
  Steps(40);
  EXPECT_GT(b->SimPosition().z, 0.0f);  // carried ahead of the runner
  EXPECT_NEAR(b->SimPosition().z - a->Position().z, a->HoldDistance(), 0.05f);
  // Falling over kicks the ball loose.
  a->Layer(0)->ActionQuitNext("FallOver");
  Steps(2);
  EXPECT_EQ(b->HolderId(), -1);
  EXPECT_EQ(a->HoldState(), 0);
  EXPECT_GT(b->Velocity().z, 0.0f);
}

TEST_F(Pitch, SnapshotRestoreStepsLikeNeverPredicted) {
  AddPlayer(1, 0, 0, -3);
  AddPlayer(2, 0, 3, -3);
  AddPlayer(3, 1, 0, 3, BrelMath::PI);
  auto ball = std::make_unique<CMiniBall>(ctx);
  ctx.ball = ball.get();
  world.AddActor(std::move(ball));
  const auto input = [&](uint32_t f) {
    SMatchFrameInput in;
    in.frame = f;
    SMatchSlot slots[3] = {{1, 0}, {2, 0}, {3, 1}};
    world.SetSlots(slots, 3);
    if (f % 17 == 0) {
      in.slots[f % 3].control[0] = Cmd(kCmdMoveTo, static_cast<float>(f % 7) - 3.0f, static_cast<float>(f % 5) - 2.0f);
      in.slots[f % 3].control[0].playerId = static_cast<uint8_t>(f % 3 + 1);
      in.slots[f % 3].controlCount = 1;
    }
    return in;
  };
  for (uint32_t f = 1; f <= 200; ++f) {
    world.ApplyInput(input(f));
    world.StepActors();
  }
  CStateWriter saved;
  world.Save(saved);
  // Predict ahead with other input, then restore and run the real frames.
  for (uint32_t f = 201; f <= 260; ++f) {
    SMatchFrameInput other = input(f + 5);
    world.ApplyInput(other);
    world.StepActors();
  }
  ASSERT_TRUE(world.Restore(saved.Bytes().data(), saved.Size()));
  CStateWriter again;
  world.Save(again);
  ASSERT_EQ(again.Bytes(), saved.Bytes());
  std::vector<uint64_t> afterRestore;
  for (uint32_t f = 201; f <= 260; ++f) {
    world.ApplyInput(input(f));
    world.StepActors();
    afterRestore.push_back(world.Hash());
  }
  // The same frames from the saved bytes in a fresh restore.
  ASSERT_TRUE(world.Restore(saved.Bytes().data(), saved.Size()));
  for (uint32_t f = 201; f <= 260; ++f) {
    world.ApplyInput(input(f));
    world.StepActors();
    ASSERT_EQ(world.Hash(), afterRestore[f - 201]) << f;
  }
}

}  // namespace

namespace {

TEST_F(Pitch, CarriedItemsAndTheEffectBlock) {
  ctx.modeKind = 2;
  world.Random().SetSeed(5);
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  ASSERT_EQ(p->GetItemCount(), 3);
  // The same three draws of the match generator.
  CMatchRandom check;
  check.SetSeed(5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p->GetItemAt(i)->id, 6000 + check.Rand() % 13);
  EXPECT_FALSE(p->AddItem(SCarriedItem{6001, 3}));  // the list is full
  EXPECT_TRUE(p->PopItem());
  EXPECT_FALSE(p->AddItem(SCarriedItem{0, 3}));
  // An effect of the same id as a player's next item blocks its use.
  SItemEffectRecord e;
  e.id = p->GetItemAt(0)->id;
  e.remaining = 2;
  p->AddEffect(e);
  p->UpdateEffectTimers();
  EXPECT_FALSE(p->CanUseItemBase());
  p->UpdateEffectTimers();  // the effect ends
  EXPECT_EQ(p->EffectCount(), 0);
  p->UpdateEffectTimers();
  EXPECT_TRUE(p->CanUseItemBase());
  // A room without match items: nothing is carried.
  ctx.itemsForbidden = true;
  CPlayer* q = AddPlayer(2, 1, 3, 0);
  EXPECT_TRUE(q->HasNoItems());
  EXPECT_FALSE(q->AddItem(SCarriedItem{6001, 3}));
}

}  // namespace

namespace {

TEST_F(Pitch, TruncatedOrForeignBytesAreRefused) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  p->AddControl(Cmd(kCmdMoveTo, 3, 3, 1));
  Steps(5);
  CStateWriter out;
  p->SaveState(out);
  CPlayer* q = AddPlayer(2, 1, 2, 2);
  for (size_t cut = 0; cut < out.Size(); cut += 7) {
    CStateReader in(out.Bytes().data(), cut);
    EXPECT_FALSE(q->RestoreState(in)) << cut;
  }
  std::vector<uint8_t> junk(out.Size(), 0xFF);
  CStateReader j(junk);
  EXPECT_FALSE(q->RestoreState(j));
  // The whole bytes restore, and the copy saves the same bytes.
  CStateReader whole(out.Bytes());
  ASSERT_TRUE(q->RestoreState(whole));
  CStateWriter again;
  q->SaveState(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

}  // namespace
