// What match items do to map NPCs: the BigMama and ChiefMonk summons (from
// the item and from the call action), the NPC targets, the chase after a
// drawn opponent, and the training monk armed again by a summon box that
// nobody took.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ItemPitch.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemNpcs.h"
#include "npc/MapNpcGroup.h"
#include "npc/NpcBase.h"

namespace {

// A map NPC of a given type name, with an action registry that may know
// "Run".
class CNamedNpc : public CMapNpc {
 public:
  CNamedNpc(const CNpcSpawnInfo& spawn, std::string name) : CMapNpc(spawn), m_name(std::move(name)) {}
  const std::string& CharacterName() const override { return m_name; }

 private:
  std::string m_name;
};

class CRunAction : public CAction {
 public:
  using CAction::CAction;
  const char* GetName() const override { return "Run"; }
};

CAction* MakeRun(CActionList* owner) { return new CRunAction(owner); }

class ItemNpcs : public ItemPitch {
 protected:
  void SetUp() override {
    ItemPitch::SetUp();
    m_run.Register("Run", &MakeRun);
  }
  void AddKeepers() {
    for (int team : {0, 1}) {
      auto k = std::make_unique<CGoalKeeper>(ctx, SKeeperSetup::DefaultMap(team));
      keepers[team] = k.get();
      world.AddActor(std::move(k));
    }
  }
  CNamedNpc* AddNpc(const char* name) {
    if (npcs == nullptr) {
      auto g = std::make_unique<CMapNpcGroup>(ctx);
      npcs = g.get();
      world.AddActor(std::move(g));
    }
    CNpcSpawnInfo spawn;
    spawn.ctx = &ctx;
    spawn.owner = npcs;
    spawn.model = "npc";
    spawn.position = BrelVec3(8.0f, 0.0f, 8.0f);
    auto n = std::make_unique<CNamedNpc>(spawn, name);
    CNamedNpc* raw = n.get();
    npcs->Attach(std::move(n));
    return raw;
  }
  CActionRegistry m_run;
  CMapNpcGroup* npcs = nullptr;
  CGoalKeeper* keepers[2] = {nullptr, nullptr};
};

TEST_F(ItemNpcs, SummonsPlaceTheirNpcForTheUser) {
  Setting(7000, 202, 3, 300, 0.0f);
  Setting(7001, 0, 1, 0, 0.0f);
  AddKeepers();
  CPlayer* user = Player(1, 0, 0.0f, 0.0f);
  // Without a map NPC group the items still apply and summon nothing.
  for (int32_t id : {7000, 7001}) {
    user->AddItem(SCarriedItem{id, 3});
    EXPECT_EQ(user->ApplyItemEffect(id), 0);
  }
  CNamedNpc* mama = AddNpc("BigMama");
  CNamedNpc* chief = AddNpc("ChiefMonk");
  user->AddItem(SCarriedItem{7000, 3});
  ASSERT_EQ(user->ApplyItemEffect(7000), 0);
  // In front of the other side's keeper, aimed at him.
  const CGoalKeeper& g = *keepers[1];
  mama->UpdateWorldMatrix();
  EXPECT_EQ(mama->PlaceId(), 7000);
  EXPECT_EQ(mama->PlaceTargetId(), g.Id());
  EXPECT_FLOAT_EQ(mama->Position().x, g.HomePosition().x);
  EXPECT_FLOAT_EQ(mama->Position().z, g.HomePosition().z - 4.0f);
  EXPECT_EQ(chief->PlaceId(), 0);
  user->AddItem(SCarriedItem{7001, 3});
  const CStateWriter before = Save();
  const uint64_t hash = world.Hash();
  ASSERT_EQ(user->ApplyItemEffect(7001), 0);
  EXPECT_EQ(chief->PlaceId(), 7001);
  // The summon is match state: a rollback takes it back.
  ASSERT_TRUE(Restore(before));
  EXPECT_EQ(world.Hash(), hash);
  EXPECT_EQ(chief->PlaceId(), 0);
  ASSERT_EQ(user->ApplyItemEffect(7001), 0);
  EXPECT_EQ(chief->PlaceId(), 7001);
  EXPECT_EQ(chief->PlaceTargetId(), 1);
  chief->UpdateWorldMatrix();
  EXPECT_FLOAT_EQ(chief->Position().x, 0.0f);
  EXPECT_FLOAT_EQ(chief->Position().z, 0.0f);

  // The call action summons by the id in its parameter, on the owner's
  // team: a team-1 caller brings BigMama before the team-0 keeper.
  CPlayer* caller = Player(2, 1, 3.0f, 0.0f);
  struct Row {
    const char* parameter;
    int32_t placed;
  };
  for (const Row r : {Row{"7000", 7000}, Row{"6000", 0}}) {
    mama->Place(BrelVec3(), 0.0f, -1, 0);
    CAction* call = caller->GetOrCreate("CallMapNPC");
    ASSERT_NE(call, nullptr);
    call->SetParameter(r.parameter);
    Steps(2);
    EXPECT_EQ(caller->Find("CallMapNPC"), nullptr) << r.parameter;
    EXPECT_EQ(mama->PlaceId(), r.placed) << r.parameter;
    if (r.placed != 0) {
      EXPECT_EQ(mama->PlaceTargetId(), keepers[0]->Id());
      mama->UpdateWorldMatrix();
      EXPECT_FLOAT_EQ(mama->Position().z, keepers[0]->HomePosition().z - 4.0f);
    }
  }
}

TEST_F(ItemNpcs, ChaseSendsTheTargetNpcAfterADrawnOpponent) {
  CPlayer* user = Player(1, 0, 0.0f, 0.0f);
  Player(2, 0, 2.0f, 0.0f);
  Player(3, 1, 4.0f, 0.0f);
  CNamedNpc* mama = AddNpc("BigMama");
  CNamedNpc* other = AddNpc("Coach");
  // The NPC target kinds find their NPC by name (none: no target).
  std::vector<CCharacter*> found;
  EXPECT_TRUE(CollectNpcTargets(ctx, 10000, found));
  EXPECT_TRUE(CollectNpcTargets(ctx, 10001, found));
  EXPECT_TRUE(CollectNpcTargets(ctx, 100, found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], mama);
  EXPECT_FALSE(CollectNpcTargets(ctx, 7, found));
  (void)other;

  Setting(6004, 10000, 1, 0, 0.0f);
  // A family without "Run": the draw is taken, the NPC stays.
  user->AddItem(SCarriedItem{6004, 3});
  uint32_t seed = world.Random().GetSeed();
  ASSERT_EQ(user->ApplyItemEffect(6004), 0);
  EXPECT_GE(DrawsSince(world, seed), 1);
  EXPECT_EQ(mama->Find("Run"), nullptr);
  // With one it runs after the opponent (the only player of team 1).
  mama->SetActionRegistry(&m_run);
  user->AddItem(SCarriedItem{6004, 3});
  ASSERT_EQ(user->ApplyItemEffect(6004), 0);
  const CAction* run = mama->Find("Run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Parameter(), "3 6004");
}

TEST_F(ItemNpcs, AnUntakenSummonBoxArmsTheTrainingMonk) {
  CNamedNpc* monk = AddNpc("TraningMonk");
  struct Row {
    const char* what;
    int32_t item;
    bool pickedUp;
    bool armed;
  };
  const Row rows[] = {
      {"expired summon box", 7001, false, true},
      {"summon box picked up", 7001, true, false},
      {"other box expired", 6001, false, false},
  };
  CPlayer* p = Player(10, 0, 6.0f, 0.0f);
  for (const Row& r : rows) {
    monk->SetArmed(false);
    p->ClearItems();
    auto box = std::make_unique<CItemBox>(ctx, 20, r.item, BrelVec3(), true);
    box->PlaceAt(r.pickedUp ? p->Position() : BrelVec3(-6.0f, 0.0f, 0.0f));
    group->Attach(std::move(box));
    Steps(25);
    EXPECT_EQ(group->Size(), 0) << r.what;
    EXPECT_EQ(p->GetItemCount(), r.pickedUp ? 1 : 0) << r.what;
    EXPECT_EQ(monk->Armed(), r.armed) << r.what;
  }
}

}  // namespace
