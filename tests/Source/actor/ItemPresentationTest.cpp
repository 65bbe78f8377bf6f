// What items and specials show: lasting effects that follow the running
// actions (also through a rollback), one-shots and afterimages from
// confirmed steps, the start sounds, the goal-box camera hint of a kicking special, the
// players' item looks and the ice block, the own player's screen effects
// and item sounds, and none of it in the match hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ItemPitch.h"
#include "present/BallPresentation.h"
#include "actor/GoalKeeper.h"
#include "present/ItemPresentation.h"
#include "present/PlayerPresentation.h"

namespace {

class ItemLooks : public ItemPitch {
 protected:
  void SetUp() override {
    ItemPitch::SetUp();
    for (int32_t id : {1001, 1003, 2000}) items.SetRecord(id, SMatchItemRecord{-100.0f, id == 2000 ? 1 : 0});
  }
  // One step with the presentation after it (confirmed, as the program's).
  void Step(CItemPresentation& look, int n = 1) {
    for (int i = 0; i < n; ++i) {
      world.StepActors();
      const uint64_t hash = world.Hash();
      look.AfterStep(world);
      look.AfterConfirmedStep(world);
      ASSERT_EQ(world.Hash(), hash);
    }
  }
  BrelNode root{"MatchWorld"};
};

TEST_F(ItemLooks, LastingEffectsFollowTheRunningActionsThroughARollback) {
  CItemPresentation look(&root, 60, 0);
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  Step(look);
  p->SetFury(1000.0f);
  p->UseSpecialAction(1001);
  Step(look, 2);
  EXPECT_TRUE(look.Shows(1, 1, "eff_mighty"));
  const CStateWriter saved = Save();
  Step(look, 200);  // Might ends after 150 ticks
  EXPECT_FALSE(look.Shows(1, 1, "eff_mighty"));
  EXPECT_EQ(look.LastingCount(), 0);
  ASSERT_TRUE(Restore(saved));
  look.AfterStep(world);
  EXPECT_TRUE(look.Shows(1, 1, "eff_mighty"));
}

// A faded afterimage and an ended effect show again, from their start and
// where the player stands now, on the nodes they had (the model is not
// copied again), and nothing of the last round is left under the anchor.
TEST_F(ItemLooks, AfterimagesAndEffectsShowAgainOnTheirNodes) {
  CItemPresentation look(&root, 60, 0);
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  Step(look);
  const BrelHierarchy* anchor = root.GetChild("ItemPresentation");
  ASSERT_NE(anchor, nullptr);
  const CAfterimageNode* first = nullptr;
  for (int round = 0; round < 2; ++round) {
    p->SetFury(1000.0f);
    p->UseSpecialAction(1003);  // a dodge
    for (int i = 0; i < 10 && look.AfterimageCount() == 0; ++i) Step(look);
    ASSERT_EQ(look.AfterimageCount(), 1) << round;
    const CAfterimageNode* copy = look.AfterimageAt(0);
    if (round == 0) first = copy;
    EXPECT_EQ(copy, first) << round;
    EXPECT_FLOAT_EQ(copy->Alpha(), 1.0f) << round;
    const BrelVec3 at = copy->GetMatrix().GetTranslation();
    const BrelVec3 stands = p->GetWorldMatrix().GetTranslation();
    EXPECT_NEAR(at.x, stands.x, 1e-4f) << round;
    EXPECT_NEAR(at.z, stands.z, 1e-4f) << round;
    EXPECT_EQ(anchor->GetChildCount(), 1) << round;
    Step(look, 125);
    EXPECT_EQ(look.AfterimageCount(), 0) << round;
    p->SetFury(1000.0f);
    p->UseSpecialAction(1001);  // might: a lasting effect
    Step(look, 2);
    EXPECT_TRUE(look.Shows(1, 1, "eff_mighty")) << round;
    const auto* effect = dynamic_cast<const BrelEffectNode*>(anchor->GetChild(anchor->GetChildCount() - 1));
    ASSERT_NE(effect, nullptr) << round;
    EXPECT_EQ(effect->GetEffectName(), BrelString("eff_mighty")) << round;
    EXPECT_LT(effect->GetRunTime(), 0.1f) << round;
    root.Update(0.5f, false, true);  // the effect plays on
    EXPECT_GE(effect->GetRunTime(), 0.5f) << round;
    Step(look, 200);
    EXPECT_EQ(look.LastingCount(), 0) << round;
    EXPECT_EQ(anchor->GetChildCount(), 0) << round;
    p->MoveBy(BrelVec3(3.0f, 0.0f, 2.0f));
    Step(look);
  }
}

TEST_F(ItemLooks, OneShotsAfterimagesAndTheCameraHint) {
  CItemPresentation look(&root, 60, 0);
  int hints = 0;
  look.SetGoalBoxHint([&hints] { ++hints; });
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  Step(look);
  // A dodge leaves a fading copy that is gone after two seconds.
  p->SetFury(1000.0f);
  p->UseSpecialAction(1003);
  Step(look, 2);
  EXPECT_EQ(look.AfterimageCount(), 1);
  EXPECT_EQ(hints, 0);
  Step(look, 125);
  EXPECT_EQ(look.AfterimageCount(), 0);
  // A picked-up box: the pick-up effect once.
  auto box = std::make_unique<CItemBox>(ctx, -1, 6001, BrelVec3(), true);
  box->PlaceAt(p->Position());
  group->Attach(std::move(box));
  Step(look, 3);
  ASSERT_EQ(p->GetItemCount(), 1);
  EXPECT_EQ(look.OneShotsMade(), std::vector<std::string_view>{"eff_get_an_item"});
  // A loop kick asks for the goal-box view when it starts.
  ball->PlaceAt(BrelVec3(p->HoldPoint().x, 0.2f, p->HoldPoint().z));
  ball->OnPlayerTouch(*p);
  p->SetHoldState(1);
  p->SetFury(1000.0f);
  p->UseSpecialAction(2000);
  Step(look, 2);
  EXPECT_EQ(hints, 1);
  // Each start sounded once, in order.
  EXPECT_EQ(look.StartSounds(), (std::vector<std::string_view>{"DodgeRight", "LoopKick"}));
}


// The figures an item tints or hides follow the running actions, the ice
// block stands around a frozen player, and everything is as it was when
// the items are over; a rollback takes the looks along.
TEST_F(ItemLooks, TintsHidingAndTheIceBlockFollowTheItems) {
  CItemPresentation look(&root, 60, 0);  // the own side is team 0
  CPlayer* mate = Player(1, 0, 0.0f, 0.0f);
  CPlayer* foe = Player(2, 1, 6.0f, 6.0f);
  CPlayer* inked = Player(3, 1, -6.0f, 6.0f);
  Setting(6018, 0, 1, 300, 0.0f);  // invisible: the user
  Setting(6011, 0, 1, 30, 0.0f);   // ink on the user
  Setting(6010, 9, 1, 60, 0.0f);   // ice on the nearest opponent
  for (CPlayer* p : {mate, foe}) {
    p->AddItem(SCarriedItem{6018, 3});
    ASSERT_EQ(p->ApplyItemEffect(6018), 0);
  }
  inked->AddItem(SCarriedItem{6011, 3});
  ASSERT_EQ(inked->ApplyItemEffect(6011), 0);
  Step(look, 2);
  // The own side sees its invisible mate half, the other side not at all
  // (but on the flash frames).
  EXPECT_TRUE(mate->IsRender());
  EXPECT_FLOAT_EQ(mate->GetColor().a, 0.5f);
  ASSERT_NE(world.Frame() % 180, 0u);
  EXPECT_FALSE(foe->IsRender());
  EXPECT_FLOAT_EQ(inked->GetColor().r, 0.2f);
  // The hidden opponent's name label and foot effects go with him.
  CPlayerPresentation parts(LookOf(*foe), &root, nullptr);
  SPresentationContext pc;
  parts.Update(LookOf(*foe), nullptr, pc);
  EXPECT_FALSE(static_cast<const BrelNode*>(parts.NameLabel()->GetParent())->IsRender());
  parts.Update(LookOf(*mate), nullptr, pc);
  EXPECT_TRUE(static_cast<const BrelNode*>(parts.NameLabel()->GetParent())->IsRender());
  const CStateWriter hidden = Save();
  Step(look, 40);  // the ink is over
  EXPECT_FLOAT_EQ(inked->GetColor().r, 1.0f);
  Step(look, 300);  // the invisibility too
  EXPECT_TRUE(foe->IsRender());
  EXPECT_FLOAT_EQ(mate->GetColor().a, 1.0f);
  ASSERT_TRUE(Restore(hidden));
  look.AfterStep(world);
  EXPECT_FALSE(foe->IsRender());
  // The ball he holds hides with him.
  ball->PlaceAt(BrelVec3(foe->HoldPoint().x, 0.2f, foe->HoldPoint().z));
  ball->OnPlayerTouch(*foe);
  ASSERT_EQ(ball->Holder(), foe);
  EXPECT_TRUE(LookOf(*ball, world).hidden);
  // On his flash frame he and the ball leave fading copies where they are.
  for (int i = 0; i < 200 && world.Frame() % 180 != 0; ++i) Step(look);
  ASSERT_EQ(ball->Holder(), foe);
  ASSERT_GE(look.AfterimageCount(), 2);
  const BrelVec3 copy = look.AfterimageAt(look.AfterimageCount() - 1)->GetMatrix().GetTranslation();
  const BrelVec3 centre = ball->SimPosition();
  EXPECT_NEAR(copy.x, centre.x, 1e-4f);
  EXPECT_NEAR(copy.y, centre.y - ball->Radius(), 1e-4f);
  EXPECT_NEAR(copy.z, centre.z, 1e-4f);
  const BrelVec3 figure = look.AfterimageAt(look.AfterimageCount() - 2)->GetMatrix().GetTranslation();
  EXPECT_NEAR(figure.x, foe->GetWorldMatrix().GetTranslation().x, 1e-4f);
  ASSERT_TRUE(Restore(hidden));
  EXPECT_FALSE(LookOf(*ball, world).hidden);
  Step(look, 340);
  EXPECT_TRUE(foe->IsRender());

  // Ice: the block around the frozen opponent, then the melt.
  mate->AddItem(SCarriedItem{6010, 3});
  ASSERT_EQ(mate->ApplyItemEffect(6010), 0);
  Step(look, 2);
  ASSERT_NE(foe->Find("Ice"), nullptr);
  EXPECT_TRUE(look.ShowsIce(foe->Id()));
  EXPECT_FALSE(look.ShowsIce(mate->Id()));
  for (int i = 0; i < 600 && foe->Find("Ice") != nullptr; ++i) Step(look);
  EXPECT_FALSE(look.ShowsIce(foe->Id()));
  // The shipped block model reads, with its bone.
  const BrelModelNode block(BrelString(std::string(YB_RESOURCE_DIR) + "/model/eff_ice/eff_ice.model"));
  EXPECT_NE(block.GetSubNode("ice"), nullptr);
  const auto& made = look.OneShotsMade();
  EXPECT_EQ(std::count(made.begin(), made.end(), std::string("eff_ice_cream_over")), 1);
}

// The own player's screen effects stand as long as the item's timed effect
// on him and are made once, however often predicted frames were stepped
// and rolled back before the frame was confirmed; the hashes of the
// predicted and the confirmed run are the same.
TEST_F(ItemLooks, ScreenEffectsLastTheItemsDurationAndShowOnce) {
  CItemPresentation look(&root, 60, 1);
  BrelNode hud{"HUD"};
  look.SetHudRoot(&hud);
  Player(1, 1, 0.0f, 0.0f);  // the local player, on the other side
  CPlayer* foe = Player(2, 0, 0.0f, 4.0f);
  ctx.localPlayerId = 1;
  Setting(6005, 4, 1, 30, 0.0f);  // glasses on the other side, half a second
  Setting(6003, 2, 1, 20, 0.0f);  // the mama call on the others
  Step(look);
  const CStateWriter before = Save();
  std::vector<uint64_t> predicted;
  for (int pass = 0; pass < 2; ++pass) {
    foe->ClearItems();
    foe->AddItem(SCarriedItem{6005, 3});
    foe->AddItem(SCarriedItem{6003, 3});
    ASSERT_EQ(foe->ApplyItemEffect(6005), 0);
    ASSERT_EQ(foe->ApplyItemEffect(6003), 0);
    for (int i = 0; i < 10; ++i) {
      if (pass == 0) {
        world.StepActors();  // predicted: the lasting part only
        look.AfterStep(world);
        predicted.push_back(world.Hash());
      } else {
        Step(look);
        EXPECT_EQ(world.Hash(), predicted[static_cast<size_t>(i)]) << i;
      }
    }
    if (pass == 0) {
      EXPECT_TRUE(look.Screen().Made().empty());
      ASSERT_TRUE(Restore(before));
    }
  }
  EXPECT_EQ(look.Screen().Made(), (std::vector<std::string>{"eff_mama_call", "eff_dizzy_glasses"}));
  EXPECT_EQ(look.Screen().Sounds(), std::vector<std::string>{"ITM_Dglasses"});
  // The glasses land on their target once, as a mark in the world.
  const auto& made = look.OneShotsMade();
  EXPECT_EQ(std::count(made.begin(), made.end(), std::string("eff_eat_glasses")), 1);
  EXPECT_TRUE(look.Screen().Showing("eff_dizzy_glasses"));
  ASSERT_EQ(hud.GetChildCount(), 1);
  EXPECT_EQ(hud.GetChild(0)->GetChildCount(), 2);
  Step(look, 12);  // the mama call (20 frames) is over, the glasses (30) not
  EXPECT_FALSE(look.Screen().Showing("eff_mama_call"));
  EXPECT_TRUE(look.Screen().Showing("eff_dizzy_glasses"));
  Step(look, 10);
  EXPECT_FALSE(look.Screen().Showing("eff_dizzy_glasses"));
  EXPECT_EQ(hud.GetChild(0)->GetChildCount(), 0);
  EXPECT_EQ(look.Screen().Made().size(), 2u);
}

// The big mama sounds for each keeper she goes after and shows the picture
// of the own player's side; a laid gas trap hisses once. A HUD that goes
// first takes the screen effects with it.
TEST_F(ItemLooks, BigMamaAndGasSoundOnceAndShowTheSidesPicture) {
  auto hud = std::make_unique<BrelNode>("HUD");
  CPlayer* user = Player(1, 0, 0.0f, 0.0f);
  Player(2, 1, 0.0f, 4.0f);
  auto keeper = std::make_unique<CGoalKeeper>(ctx, SKeeperSetup::DefaultMap(1));
  world.AddActor(std::move(keeper));
  Setting(7000, 202, 1, 30, 0.0f);
  Setting(6006, 30001, 1, 30, 0.0f);
  struct Row {
    int32_t local;
    const char* picture;
  };
  for (const Row r : {Row{2, "eff_bigmama_05"}, Row{1, "eff_bigmama_04"}}) {
    CItemPresentation look(&root, 60, r.local == 1 ? 0 : 1);
    look.SetHudRoot(hud.get());
    ctx.localPlayerId = r.local;
    Step(look);
    user->ClearItems();
    user->AddItem(SCarriedItem{7000, 3});
    Step(look);  // carried, then used
    ASSERT_EQ(user->ApplyItemEffect(7000), 0);
    Step(look, 3);
    EXPECT_EQ(look.Screen().Made(), std::vector<std::string>{r.picture});
    EXPECT_EQ(look.Screen().Sounds(), std::vector<std::string>{"ITM_BigMama"});
    Step(look, 30);
    EXPECT_FALSE(look.Screen().Showing(r.picture));
  }
  CItemPresentation look(&root, 60, 0);
  look.SetHudRoot(hud.get());
  Step(look);
  user->AddItem(SCarriedItem{6006, 3});
  ASSERT_EQ(user->ApplyItemEffect(6006), 0);
  user->AddItem(SCarriedItem{7000, 3});
  ASSERT_EQ(user->ApplyItemEffect(7000), 0);
  Step(look, 5);
  EXPECT_EQ(look.Screen().Sounds(), (std::vector<std::string>{"ITM_BigMama", "ITM_Gas"}));
  hud.reset();  // the HUD's nodes go before the presentation
  Step(look, 40);
  EXPECT_FALSE(look.Screen().Showing("eff_bigmama_04"));
}

}  // namespace
