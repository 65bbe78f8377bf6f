// Using match items: the result codes, the table-driven half (targets,
// fury, timed attribute effects and their expiry, goalkeepers' save
// chances), its restore through a rollback, the id-driven actions, and the
// item actions' timing.
#include <gtest/gtest.h>

#include <array>

#include "ItemPitch.h"
#include "actor/GoalKeeper.h"

namespace {

// Runs match items end to end on real players: most tests write a setting into the fixture's
// `items` table, hand a player a carried item, call `ApplyItemEffect` and read back fury,
// attributes, effect records, actions or random draws. The setting has to be in place before the
// use, and the used item has to be the first one carried. Effects and actions then advance through
// `Steps`, while seeds and world flow fields are set directly so that each expectation is exact.
class ItemEffects : public ItemPitch {};

TEST_F(ItemEffects, ResultCodes) {
  // 6001 is the one id given a setting here, which is what the "no setting" row with 6002 relies
  // on.
  Setting(6001, 0, 1, 60, 0.0f);
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  struct Row {
    const char* what;
    std::vector<int32_t> carried;
    int32_t use;
    int32_t rule;
    uint8_t goal;
    int32_t result;
  };
  const Row rows[] = {
      {"applied", {6001, 6005}, 6001, 1, 0, 0},
      {"nothing carried", {}, 6001, 1, 0, 2},
      {"not the first item", {6005, 6001}, 6001, 1, 0, 3},
      {"the goal pause", {6001}, 6001, 1, 1, 3},
      // A peer's id without an item setting is refused before anything is read.
      {"no setting", {6002}, 6002, 1, 0, 3},
      {"a room without items", {6001}, 6001, 3, 0, 1},
  };
  for (const Row& r : rows) {
    // The "applied" row uses up 6001 and leaves 6005 behind, so without clearing, the "nothing
    // carried" row would not start empty.
    p->ClearItems();
    for (int32_t id : r.carried) p->AddItem(SCarriedItem{id, 3});
    items.MutableSetup().roomRule = r.rule;
    world.Flow().goalInProgress = r.goal;
    const int before = p->GetItemCount();
    EXPECT_EQ(p->ApplyItemEffect(r.use), r.result) << r.what;
    // Only result 0 uses up an item: the first row goes from two carried to one, and a refused use
    // leaves the count as it was.
    EXPECT_EQ(p->GetItemCount(), r.result == 0 ? before - 1 : before) << r.what;
  }
}

TEST_F(ItemEffects, EffectRaisesAttributesUntilItsFramesRunOut) {
  Setting(6000, 0, 1, 30, 50.0f, {4, 0.5f});
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  p->SetFury(100.0f);
  const float base = p->GetAttribute(4);
  p->AddItem(SCarriedItem{6000, 3});
  ASSERT_EQ(p->ApplyItemEffect(6000), 0);
  // The modifier is a share of the base value, so 0.5 on attribute 4 gives 1.5 times the base,
  // while the setting's fury of 50 is added outright: 100 + 50 = 150.
  EXPECT_FLOAT_EQ(p->GetAttribute(4), base + base * 0.5f);
  EXPECT_FLOAT_EQ(p->Fury(), 150.0f);
  EXPECT_EQ(p->CountEffects(6000), 1);
  // A second use finds the amount reached: no fury, no effect.
  p->AddItem(SCarriedItem{6000, 3});
  ASSERT_EQ(p->ApplyItemEffect(6000), 0);
  EXPECT_EQ(p->CountEffects(6000), 1);
  EXPECT_FLOAT_EQ(p->GetAttribute(4), base * 1.5f);
  // A rollback from inside the effect brings it back after it expired.
  Steps(10);
  const CStateWriter saved = Save();
  const uint64_t hash = world.Hash();
  // Together with the 10 steps before the save this makes 35, past the 30 frames of the setting,
  // so the effect has expired.
  Steps(25);
  EXPECT_EQ(p->CountEffects(6000), 0);
  EXPECT_FLOAT_EQ(p->GetAttribute(4), base);
  ASSERT_TRUE(Restore(saved));
  EXPECT_EQ(world.Hash(), hash);
  EXPECT_EQ(p->CountEffects(6000), 1);
  EXPECT_FLOAT_EQ(p->GetAttribute(4), base * 1.5f);
  // The snapshot was taken 10 frames into the effect, so about 20 remain after the restore and 25
  // steps outlast them. This shows that the remaining time is restored along with the attribute.
  Steps(25);
  EXPECT_FLOAT_EQ(p->GetAttribute(4), base);
}

TEST_F(ItemEffects, TargetsFuryAndKeepersByTheTable) {
  CPlayer* user = Player(1, 0, 0.0f, 0.0f);
  CPlayer* mate = Player(2, 0, 2.0f, 0.0f);
  CPlayer* foe = Player(3, 1, 4.0f, 0.0f);
  auto keeper = std::make_unique<CGoalKeeper>(ctx, SKeeperSetup::DefaultMap(1));
  // Ownership moves to the world on the next line, so the raw pointer is taken first for the
  // checks at the end.
  CGoalKeeper* k = keeper.get();
  world.AddActor(std::move(keeper));
  struct Row {
    int32_t id, target, frames;
    float fury;
    float expected[3];  // fury change of user, mate, foe
    bool effect[3];
  };
  const Row rows[] = {
      {6100, 3, 60, 100.0f, {100.0f, 100.0f, 0.0f}, {true, true, false}},  // own team
      {6101, 4, 60, -50.0f, {0.0f, 0.0f, -50.0f}, {false, false, true}},   // other team
      {6102, 2, 0, 20.0f, {0.0f, 20.0f, 20.0f}, {false, false, false}},    // others, no time: fury only
      {6103, 1, -1, 0.0f, {0.0f, 0.0f, 0.0f}, {true, true, true}},         // everybody, until reset
  };
  CPlayer* players[3] = {user, mate, foe};
  for (const Row& r : rows) {
    // Every row has its own id because the effects of earlier rows are still running: no step is
    // made in this test, and a reused id with an amount of 1 would find that amount already
    // reached.
    Setting(r.id, r.target, 1, r.frames, r.fury, {2, 0.1f});
    float before[3];
    for (int i = 0; i < 3; ++i) {
      // Starting each row from 200 lets the loss show in full: the foe goes from 200 to 150 in the
      // 6101 row.
      players[i]->SetFury(200.0f);
      before[i] = players[i]->Fury();
    }
    user->ClearItems();
    user->AddItem(SCarriedItem{r.id, 3});
    ASSERT_EQ(user->ApplyItemEffect(r.id), 0) << r.id;
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(players[i]->Fury() - before[i], r.expected[i]) << r.id << " player " << i;
      EXPECT_EQ(players[i]->CountEffects(r.id), r.effect[i] ? 1 : 0) << r.id << " player " << i;
    }
  }
  // The other team's keeper: the three save chances, for the item's time.
  SActionItemSetting s;
  s.Index = 7000;
  s.Effects[0].UserTargetType = 202;
  s.Effects[0].EffectedAmount = 1;
  s.Effects[0].Time = 90;
  s.Effects[0].Catch = 0;
  s.Effects[0].Punch = 10;
  s.Effects[0].Miss = 90;
  items.SetSetting(s);
  user->ClearItems();
  user->AddItem(SCarriedItem{7000, 3});
  ASSERT_EQ(user->ApplyItemEffect(7000), 0);
  // Slot 2 carries the Miss chance, 90 here, against 0 for Catch and 10 for Punch.
  ASSERT_EQ(k->SaveBonuses(2).size(), 1u);
  EXPECT_EQ(k->SaveBonuses(2)[0].value, 90);
  EXPECT_EQ(k->SaveBonuses(2)[0].frames, 90);
  EXPECT_EQ(k->CountEffects(7000), 1);
}

TEST_F(ItemEffects, ItemsStartTheirActions) {
  CPlayer* user = Player(1, 0, 0.0f, 0.0f);
  CPlayer* foe = Player(2, 1, 0.0f, 3.0f);
  struct Row {
    int32_t id;
    int32_t target;
    CPlayer* on;
    const char* action;
    int layer;  // -1: beside the body
  };
  const Row rows[] = {
      {6010, 9, foe, "Ice", 0},       {6011, 9, foe, "Ink", -1},         {6017, 0, user, "Magnet", 0},
      {6018, 0, user, "Invisible", -1}, {6009, 0, user, "ALLDance", -1}, {6012, 0, user, "GKIncitant", -1},
  };
  for (const Row& r : rows) {
    Setting(r.id, r.target, 1, 120, 0.0f);
    user->ClearItems();
    user->AddItem(SCarriedItem{r.id, 3});
    ASSERT_EQ(user->ApplyItemEffect(r.id), 0) << r.action;
    // An action for the body layer is still queued right after the use and so is read as the
    // layer's next action; the others run beside the body and are found by name.
    CAction* a = r.layer == 0 ? r.on->Layer(0)->GetNextAction() : r.on->Find(r.action);
    ASSERT_NE(a, nullptr) << r.action;
    EXPECT_STREQ(a->GetName(), r.action);
    EXPECT_EQ(a->Parameter(), std::to_string(r.id));
    Steps(1);
    r.on->StopAll();
    // Clearing removes every action, so the ones created again below give the next row on this
    // player a usable set to start from.
    r.on->ClearActions();
    r.on->GetOrCreate("Breathing");
    r.on->GetOrCreate("GetBall");
    r.on->GetOrCreate("Power")->Wait(0.0f);
    // Flags belong to the player and not to the action list; Ink, for one, sets 0x200, which must
    // not reach the next row.
    r.on->SetEffectFlags(0);
  }
}

TEST_F(ItemEffects, InkAndMagnetCountTheirFrames) {
  CPlayer* owner = Player(1, 0, 0.0f, 0.0f);
  CPlayer* near = Player(2, 1, 3.0f, 0.0f);
  // At distance 5 this player is outside the ink's reach of 3 and serves the magnet half of the
  // test.
  CPlayer* pulled = Player(3, 1, 0.0f, 5.0f);
  Setting(6011, 0, 1, 20, 0.0f);
  owner->AddItem(SCarriedItem{6011, 3});
  ASSERT_EQ(owner->ApplyItemEffect(6011), 0);
  Steps(2);
  // Neighbours within exactly 3 get the arrows without fury loss; the owner
  // loses fury at each whole second.
  ASSERT_EQ(near->FuryModifiers().count(0), 1u);
  EXPECT_EQ(near->FuryModifiers().at(0).rate, 0.0f);
  EXPECT_FLOAT_EQ(owner->FuryModifiers().at(0).rate, -0.3f);
  EXPECT_TRUE(owner->HasEffectFlag(0x200));
  // 2 + 25 = 27 steps exceed the ink's 20 frames, so both the action and its flag must be gone
  // before the magnet starts.
  Steps(25);
  EXPECT_EQ(owner->Find("Ink"), nullptr);
  EXPECT_FALSE(owner->HasEffectFlag(0x200));
  // The magnet pulls nobody in its first 14 updates, then 0.1 a frame.
  Setting(6017, 0, 1, 40, 0.0f);
  owner->AddItem(SCarriedItem{6017, 3});
  ASSERT_EQ(owner->ApplyItemEffect(6017), 0);
  const float z0 = pulled->Position().z;
  Steps(14);
  EXPECT_FLOAT_EQ(pulled->Position().z, z0);
  Steps(1);
  // The owner stands at the origin, so the pull runs towards smaller z: from 5 to 4.9 on the
  // fifteenth update.
  EXPECT_NEAR(pulled->Position().z, z0 - 0.1f, 1e-5f);
}

TEST_F(ItemEffects, RandomMatchItemsStayBelow6013) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  // Samples 199 seeds, one item each; both ends of 6000 to 6012 are allowed.
  for (uint32_t seed = 1; seed < 200; ++seed) {
    world.Random().SetSeed(seed);
    p->ClearItems();
    p->AddRandomMatchItem();
    ASSERT_EQ(p->GetItemCount(), 1);
    EXPECT_GE(p->GetItemAt(0)->id, 6000);
    EXPECT_LE(p->GetItemAt(0)->id, 6012);
  }
}

}  // namespace

namespace {

TEST_F(ItemEffects, ResetFlagsEndEffectsAtGoalsAndPeriods) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  const float base = p->GetAttribute(2);
  struct Row {
    bool goalReset, halftimeReset;
    uint8_t goal;
    int32_t phase;
    bool ends;
  };
  const Row rows[] = {
      {true, false, 1, 1, true},   {true, false, 0, 1, false}, {false, true, 0, 2, true},
      {false, true, 1, 3, false},  {false, false, 1, 2, false},
  };
  for (const Row& r : rows) {
    SActionItemSetting s;
    s.Index = 6200;
    s.GoalReset = r.goalReset;
    s.HalftimeReset = r.halftimeReset;
    items.SetSetting(s);
    SItemEffectRecord e;
    e.id = 6200;
    // -1 means no time limit, so nothing but the reset flags can end the effect.
    e.remaining = -1;
    e.mods[0] = SItemEffectRecord::Mod{2, 0.5f};
    p->AddEffect(e);
    world.Flow().goalInProgress = r.goal;
    world.Flow().phase = r.phase;
    // Called directly without stepping the world, so goal and phase are exactly those of the row.
    // A goal reset needs a goal in progress, and a halftime reset ends the effect in phase 2 but
    // not in phase 3.
    p->DropPhaseEffects();
    EXPECT_EQ(p->CountEffects(6200), r.ends ? 0 : 1);
    EXPECT_FLOAT_EQ(p->GetAttribute(2), r.ends ? base : base * 1.5f);
    // Removes the effect in the rows where it survived; otherwise the next row would begin with
    // one already on the player and both the count and the attribute would be off.
    p->TakeEffect(6200, nullptr);
  }
}

}  // namespace

namespace {

// Counts draws by replaying a second generator from the same seed until its state equals the
// world's. The comparison comes before the draw, so an untouched generator gives 0; -1 means no
// match within 200 comparisons and fails every check made on it here.
int Draws(const CMatchWorld& world, uint32_t seed) {
  CMatchRandom r;
  r.SetSeed(seed);
  for (int n = 0; n < 200; ++n) {
    if (r.GetSeed() == world.Random().GetSeed()) return n;
    r.Rand();
  }
  return -1;
}

TEST_F(ItemEffects, OpponentDrawsAreBoundedWithNobodyOnTheOtherTeam) {
  CPlayer* user = Player(1, 0, 0.0f, 0.0f);
  Player(2, 0, 2.0f, 0.0f);
  Player(3, 0, 4.0f, 0.0f);
  struct Row {
    int32_t id, target;
    int draws;
  };
  // 6004's chase target walks a fixed 32 draws; a kind-5 target takes one.
  const Row rows[] = {{6004, 0, 32}, {6120, 5, 1}};
  for (const Row& r : rows) {
    Setting(r.id, r.target, 1, 0, 0.0f);
    user->ClearItems();
    user->AddItem(SCarriedItem{r.id, 3});
    // Seeded right before the use, so the count covers the draws of `ApplyItemEffect` alone.
    world.Random().SetSeed(77);
    // The use succeeds even though no opponent can be found.
    ASSERT_EQ(user->ApplyItemEffect(r.id), 0);
    EXPECT_EQ(Draws(world, 77), r.draws) << r.id;
  }
  // With an opponent the walk stops at him.
  CPlayer* foe = Player(4, 1, 6.0f, 0.0f);
  (void)foe;
  user->ClearItems();
  user->AddItem(SCarriedItem{6004, 3});
  world.Random().SetSeed(77);
  ASSERT_EQ(user->ApplyItemEffect(6004), 0);
  const int n = Draws(world, 77);
  EXPECT_GE(n, 1);
  // The exact count depends on the seed, so the test asks for at least one draw and fewer than the
  // full walk of 32.
  EXPECT_LT(n, 32);
}

}  // namespace

namespace {

TEST_F(ItemEffects, MissionsHearOfPickUpsItemsAndSpecials) {
  std::vector<std::array<int32_t, 3>> heard;
  items.SetMissionEvents([&](int32_t e, int32_t a, int32_t b) { heard.push_back({e, a, b}); });
  items.SetRecord(1000, SMatchItemRecord{-100.0f, 0});
  Setting(6001, 0, 1, 60, 0.0f);
  CPlayer* p = Player(1, 0, 0.0f, 3.0f);
  // The same sequence runs in both modes; mode kind 3, a mission, reports events, and kind 1 must
  // leave `heard` empty.
  for (int32_t kind : {1, 3}) {
    ctx.modeKind = kind;
    heard.clear();
    // Already settled and placed where the player stands, so a single step is enough for him to
    // take it.
    auto box = std::make_unique<CItemBox>(ctx, -1, 6001, BrelVec3(), true);
    box->PlaceAt(BrelVec3(0.0f, 0.2f, 3.0f));
    group->Attach(std::move(box));
    Steps(1);
    ASSERT_EQ(p->GetItemAt(0)->id, 6001);
    ASSERT_EQ(p->ApplyItemEffect(6001), 0);
    p->SetFury(500.0f);
    p->UseSpecialAction(1000);
    // Each triple is the event, the player's id and a value: 101 for the pick-up with 0, 102 for
    // the item used with 6001, 103 for the special with 1000. The order follows the calls above.
    const std::vector<std::array<int32_t, 3>> expected =
        kind == 3 ? std::vector<std::array<int32_t, 3>>{{101, 1, 0}, {102, 1, 6001}, {103, 1, 1000}}
                  : std::vector<std::array<int32_t, 3>>{};
    EXPECT_EQ(heard, expected) << kind;
    // Outlasts the item's 60 frames, so the second round does not meet the first one's effect.
    Steps(80);
  }
}

}  // namespace
