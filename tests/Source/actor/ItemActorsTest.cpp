// Item actors on the default map: the box's fall, bounce and settling, the
// pick-up rules, the banana, gas trap and fake box, the item dropper's
// rule and schedule, the random drops, and the group's restore of actors
// that left during a prediction.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ItemPitch.h"

namespace {

class ItemActors : public ItemPitch {
 protected:
  CItemBox* Box(int32_t item, const BrelVec3& at, bool settled, int32_t lifetime = -1) {
    auto b = std::make_unique<CItemBox>(ctx, lifetime, item, BrelVec3(), settled);
    b->PlaceAt(at);
    CItemBox* raw = b.get();
    group->Attach(std::move(b));
    return raw;
  }
  std::string RuleFile(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("yb_rule_" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path) << text;
    files.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (const auto& f : files) std::filesystem::remove(f);
    ItemPitch::TearDown();
  }
  std::vector<std::filesystem::path> files;
};

TEST_F(ItemActors, BounceKeepsSixTenthsAndSettlesOnlyOnLevelGround) {
  CItemBox* box = Box(6000, BrelVec3(0.0f, 3.0f, 0.0f), false);
  struct Row {
    BrelVec3 velocity, normal;
    float speedAfter;
    bool settled;
  };
  const float s = 0.70710677f;
  const Row rows[] = {
      {{0.0f, -0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.3f, false},
      {{0.0f, -0.06f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, true},
      // Sliding on a slope steeper than the limit never settles, however slow.
      {{0.0f, -0.01f, 0.0f}, {s, s, 0.0f}, -1.0f, false},
      // Moving away from the surface: nothing.
      {{0.0f, 0.2f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.2f, false},
  };
  for (const Row& r : rows) {
    box->VelocityRef() = r.velocity;
    box->Bounce(r.normal);
    if (r.speedAfter >= 0.0f) {
      EXPECT_NEAR(box->GetSpeed(), r.speedAfter, 1e-5f);
    }
    EXPECT_EQ(box->Settled(), r.settled);
    if (r.settled) break;
  }
}

TEST_F(ItemActors, FallingBoxComesToRestOnThePitch) {
  CItemBox* box = Box(6000, BrelVec3(1.0f, 2.0f, 1.0f), false);
  int frames = 0;
  while (!box->Settled() && frames < 600) {
    Steps(1);
    ++frames;
  }
  ASSERT_TRUE(box->Settled()) << box->Position().y;
  // Resting on the grass: the sphere's radius above it.
  EXPECT_NEAR(box->Position().y, 0.22f, 0.05f);
  EXPECT_EQ(box->GetSpeed(), 0.0f);
}

TEST_F(ItemActors, PickUpGoesToTheFirstPlayerThatMayTakeIt) {
  struct Row {
    const char* what;
    int fullItems;       // items the first player carries before
    uint32_t maskBit;    // forced into the first player's mask
    uint32_t expectedId;  // 0: nobody
  };
  const Row rows[] = {
      {"the first in id order wins", 0, 0, 1},
      {"a full carrier passes through", 3, 0, 2},
  };
  for (const Row& r : rows) {
    world.Reset();
    SetUp();
    CPlayer* a = Player(1, 0, 0.0f, 0.0f);
    CPlayer* b = Player(2, 1, 0.05f, 0.0f);
    for (int i = 0; i < r.fullItems; ++i) a->AddItem(SCarriedItem{6001, 3});
    CItemBox* box = Box(6010, BrelVec3(0.0f, 0.0f, 0.0f), true);
    a->UpdateWorldMatrix();
    b->UpdateWorldMatrix();
    box->UpdateWorldMatrix();
    if (r.maskBit) {
      // The mask comes from the body action: "Pushed" forbids picking up.
      ASSERT_NE(ActionMaskOf("Pushed") & r.maskBit, 0u);
      a->Layer(0)->ActionQuitNext("Pushed");
      a->CActionList::Update(0.0f);
      a->UpdateActionMask();
    }
    const int before = a->GetItemCount();
    ASSERT_TRUE(box->TryPickUp(*a) || box->TryPickUp(*b)) << r.what;
    CPlayer* got = r.expectedId == 1 ? a : b;
    EXPECT_EQ(got->GetItemAt(got->GetItemCount() - 1)->id, 6010) << r.what;
    EXPECT_EQ(a->GetItemCount(), r.expectedId == 1 ? before + 1 : before) << r.what;
    EXPECT_FALSE(box->Keep());
    EXPECT_EQ(box->Used(), 1);
  }
}

TEST_F(ItemActors, BananaGasTrapAndFakeBoxReactToPlayers) {
  CPlayer* own = Player(1, 0, 0.0f, 0.0f);
  CPlayer* other = Player(2, 1, 2.5f, 0.0f);
  CPlayer* far = Player(3, 1, 8.0f, 0.0f);
  Steps(1);
  // Gas trap of team 0: the first player in reach gets its modifier.
  auto trap = std::make_unique<CGasTrapObject>(ctx, 600, 0, 6006);
  trap->UpdateWorldMatrix();
  CGasTrapObject* t = trap.get();
  group->Attach(std::move(trap));
  Steps(2);
  ASSERT_EQ(own->FuryModifiers().count(6006), 1u);
  EXPECT_FLOAT_EQ(own->FuryModifiers().at(6006).rate, 0.1f);
  EXPECT_EQ(own->FuryModifiers().at(6006).remaining, 5 * 60 - 2);
  EXPECT_FLOAT_EQ(other->FuryModifiers().at(6006).rate, -0.1f);
  EXPECT_EQ(far->FuryModifiers().count(6006), 0u);
  EXPECT_TRUE(t->Keep());
  // The fake box under player 1 fells everybody closer than 3.
  auto fake = std::make_unique<CItemModelObject>(ctx, 600, 6015);
  fake->UpdateWorldMatrix();
  group->Attach(std::move(fake));
  Steps(1);
  EXPECT_STREQ(own->Layer(0)->GetName(), "FallOver");
  EXPECT_STREQ(other->Layer(0)->GetName(), "FallOver");
  EXPECT_STRNE(far->Layer(0)->GetName(), "FallOver");
  // The banana under the far player fells him and goes.
  auto banana = std::make_unique<CBananaObject>(ctx, 600, 6016);
  banana->WTranslate(far->Position());
  banana->UpdateWorldMatrix();
  group->Attach(std::move(banana));
  const int before = group->Size();
  Steps(1);
  EXPECT_STREQ(far->Layer(0)->GetName(), "FallOver");
  EXPECT_EQ(group->Size(), before - 1);
}

TEST_F(ItemActors, LifetimeEndsTheActor) {
  CItemBox* box = Box(6000, BrelVec3(5.0f, 0.3f, 5.0f), true, 3);
  Steps(2);
  EXPECT_TRUE(box->Keep());
  EXPECT_EQ(group->Size(), 1);
  Steps(1);
  EXPECT_EQ(group->Size(), 0);
}

TEST_F(ItemActors, DropperRuleWeightsAndFilters) {
  const std::string rule = RuleFile(
      "<Transport Freq=\"20\"><ITEM ID=\"6000\" Ratio=\"3\"/><ITEM ID=\"6010\" Ratio=\"1\"/>"
      "<ITEM ID=\"6011\" Ratio=\"0\"/><ITEM ID=\"6012\" Ratio=\"-2\"/></Transport>");
  CTransport d(ctx, "0 0 6", rule);
  ASSERT_EQ(d.DropPool().size(), 4u);
  EXPECT_EQ(std::count(d.DropPool().begin(), d.DropPool().end(), 6000), 3);
  EXPECT_EQ(d.Interval(), 20);
  EXPECT_FLOAT_EQ(d.DropPosition().y, 0.0f);
  // A file that does not parse leaves the pool empty: no drops ever.
  CTransport bad(ctx, "0 0 6", RuleFile("<Transport Freq="));
  EXPECT_TRUE(bad.DropPool().empty());
}

TEST_F(ItemActors, DropperKeepsOneBoxAndCountsDownAfterItLeaves) {
  const std::string rule = RuleFile("<Transport Freq=\"5\"><ITEM ID=\"6010\" Ratio=\"1\"/></Transport>");
  auto dropper = std::make_unique<CTransport>(ctx, "0 0 6", rule);
  CTransport* d = dropper.get();
  world.AddActor(std::move(dropper));
  world.Random().SetSeed(7);
  Steps(1);
  // The first update spawns, with one draw.
  EXPECT_EQ(DrawsSince(world, 7), 1);
  ASSERT_EQ(group->Size(), 1);
  EXPECT_EQ(d->NextStep(), CTransport::kStepNone);
  Steps(30);
  ASSERT_EQ(group->Size(), 1);
  const auto* box = static_cast<CItemBox*>(group->GetAt(0));
  EXPECT_TRUE(box->Settled()) << box->Position().y;
  // Picked up: the countdown of interval F spawns on the (F + 3)-th update.
  CPlayer* p = Player(1, 0, 0.0f, 6.0f);
  p->UpdateWorldMatrix();
  Steps(1);
  ASSERT_EQ(group->Size(), 0);
  EXPECT_EQ(p->GetItemAt(0)->id, 6010);
  EXPECT_EQ(d->NextStep(), CTransport::kStepCountDown);
  p->ClearItems();
  p->ResetPose(BrelVec3(8.0f, 0.0f, 0.0f), 0.0f);
  int updates = 0;
  while (group->Size() == 0 && updates < 50) {
    Steps(1);
    ++updates;
  }
  // The dropper steps after the group: its first count ran in the frame of
  // the pick-up.
  EXPECT_EQ(1 + updates, 5 + 3);
}

TEST_F(ItemActors, MissionsNeverSpawnFromDroppers) {
  ctx.modeKind = 3;
  const std::string rule = RuleFile("<Transport Freq=\"5\"><ITEM ID=\"6010\" Ratio=\"1\"/></Transport>");
  world.AddActor(std::make_unique<CTransport>(ctx, "0 0 6", rule));
  Steps(20);
  EXPECT_EQ(group->Size(), 0);
}

// A box meets every layer of the map, in a mission only the layers of the
// mission's ball: the goal mouth's trigger plane (layer 4) stops a box in a
// match and lets it through in a mission.
TEST_F(ItemActors, AMissionsBoxesMeetTheLayersOfItsBall) {
  struct CMask : IMissionTargets {
    int32_t TargetLayer() const override { return 4; }
    int32_t BallCollisionMask() const override { return 3; }
    void OnTargetHit(const std::string&) override {}
  } mission;
  ctx.mission = &mission;
  for (const int32_t kind : {1, 3}) {
    ctx.modeKind = kind;
    // In the goal mouth at x = 20, just in front of the trigger at 20.2.
    CItemBox* box = Box(6000, BrelVec3(20.1f, 1.2f, 0.0f), true);
    EXPECT_EQ(box->CollideWithMap(), kind == 1) << kind;
    EXPECT_EQ(box->GetMatrix().GetTranslation().x != 20.1f, kind == 1) << kind;  // pushed off the plane
  }
  ctx.mission = nullptr;
}

TEST_F(ItemActors, RandomDropsFollowTheRoomRule) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  p->UpdateWorldMatrix();
  struct Row {
    int32_t rule;
    std::vector<int32_t> list;
    bool drops;
  };
  const Row rows[] = {{1, {6000, 6010}, true}, {0x11, {6000}, true}, {3, {6000}, false}, {2, {6000}, false},
                      {1, {}, false}};
  for (const Row& r : rows) {
    items.MutableSetup().roomRule = r.rule;
    items.MutableSetup().dropList = r.list;
    items.MutableSetup().dropDistance = 3.0f;
    world.Random().SetSeed(11);
    const int before = group->Size();
    EXPECT_EQ(DropRandomItemBox(*p), r.drops) << r.rule;
    EXPECT_EQ(group->Size(), before + (r.drops ? 1 : 0));
    EXPECT_EQ(DrawsSince(world, 11), r.drops ? 1 : 0);
    if (r.drops) {
      // In front of the player, on the ground, for 15 seconds.
      const auto* box = static_cast<CItemBox*>(group->GetAt(group->Size() - 1));
      EXPECT_NEAR(box->Position().z, 3.0f, 1e-4f);
      EXPECT_EQ(box->Lifetime(), 15 * 60);
    }
  }
}

TEST_F(ItemActors, RestoreBringsBackABoxPickedDuringPrediction) {
  CItemBox* box = Box(6010, BrelVec3(0.0f, 0.0f, 3.0f), true);
  box->SetOwner(nullptr);
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  Steps(1);
  const CStateWriter saved = Save();
  const uint64_t hash = world.Hash();
  // Predicted: the player stands on the box and takes it (the group steps
  // before the player has moved there).
  p->ResetPose(BrelVec3(0.0f, 0.0f, 3.0f), 0.0f);
  Steps(2);
  ASSERT_EQ(group->Size(), 0);
  ASSERT_EQ(p->GetItemCount(), 1);
  ASSERT_TRUE(Restore(saved));
  EXPECT_EQ(world.Hash(), hash);
  ASSERT_EQ(group->Size(), 1);
  EXPECT_EQ(static_cast<CItemBox*>(group->GetAt(0))->ItemId(), 6010);
  EXPECT_EQ(p->GetItemCount(), 0);
}

}  // namespace

namespace {

TEST_F(ItemActors, DamagedSnapshotBytesAreRefused) {
  Box(6010, BrelVec3(0.0f, 0.3f, 3.0f), true);
  auto trap = std::make_unique<CGasTrapObject>(ctx, 600, 1, 6006);
  group->Attach(std::move(trap));
  Player(1, 0, 0.0f, 0.0f);
  Steps(2);
  const CStateWriter saved = Save();
  const uint64_t hash = world.Hash();
  // Cut short anywhere, the bytes are refused (never read past their end).
  const auto& bytes = saved.Bytes();
  for (size_t n = 0; n + 1 < bytes.size(); n += 37) {
    EXPECT_FALSE(world.Restore(bytes.data(), n)) << n;
  }
  // The whole bytes still bring the state back.
  ASSERT_TRUE(Restore(saved));
  EXPECT_EQ(world.Hash(), hash);
}

}  // namespace
