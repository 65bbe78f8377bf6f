// What items and specials show: lasting effects that follow the running
// actions (also through a rollback), one-shots and afterimages from
// confirmed steps, the start sounds, the goal-box camera hint of a kicking special, and none
// of it in the match hash.
#include <gtest/gtest.h>

#include <string>

#include "ItemPitch.h"
#include "actor/ItemPresentation.h"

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
  EXPECT_EQ(look.OneShotsMade(), std::vector<std::string>{"eff_get_an_item"});
  // A loop kick asks for the goal-box view when it starts.
  ball->PlaceAt(BrelVec3(p->HoldPoint().x, 0.2f, p->HoldPoint().z));
  ball->OnPlayerTouch(*p);
  p->SetHoldState(1);
  p->SetFury(1000.0f);
  p->UseSpecialAction(2000);
  Step(look, 2);
  EXPECT_EQ(hints, 1);
  // Each start sounded once, in order.
  EXPECT_EQ(look.StartSounds(), (std::vector<std::string>{"DodgeRight", "LoopKick"}));
}

}  // namespace
