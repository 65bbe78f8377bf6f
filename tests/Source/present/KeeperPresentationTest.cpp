// A goalkeeper's display parts: the label and foot ring by team, following
// the keeper, and the knock-down effect of its shove.
#include <gtest/gtest.h>

#include "present/KeeperPresentation.h"
#include "present/PlayerPresentation.h"

namespace {
// The id comes from the team: side 0 gets 10, side 1 gets 11, so the two keepers differ.
SKeeperLook Keeper(int32_t team, float x, float z) {
  SKeeperLook l;
  l.id = 10 + team;
  l.team = team;
  l.position = BrelVec3(x, 0, z);
  return l;
}
}  // namespace

TEST(KeeperPresentation, LabelAndFootRingByTeamFollowTheKeeper) {
  // Declared before the keepers, so both roots outlive the presentations that hold pointers to
  // them.
  BrelNode world{"world"};
  Brel2DView hud{"hud"};
  CKeeperPresentation blue(Keeper(0, 0, -18), "Keeper A", &world, &hud);
  CKeeperPresentation red(Keeper(1, 0, 18), "Keeper B", &world, &hud);
  // The same colour as the field players of the side.
  EXPECT_EQ(blue.NameLabel()->GetColor(), TeamLabelColour(0));
  EXPECT_EQ(red.NameLabel()->GetColor(), TeamLabelColour(1));
  // Without this, the two checks above would also pass if both sides shared one colour.
  EXPECT_FALSE(TeamLabelColour(0) == TeamLabelColour(1));
  EXPECT_EQ(blue.NameLabel()->GetRenderLayer(), 790);
  EXPECT_STREQ(blue.FootRing()->GetEffectName().c_str(), "play_teammate_blue");
  EXPECT_STREQ(red.FootRing()->GetEffectName().c_str(), "play_teammate_red");
  // Moves from (0, 0, 18), so the positions below can't be left over from construction.
  red.Update(Keeper(1, 2, 17));
  // The ring sits 0.01 above the keeper's position, the anchor exactly on it.
  EXPECT_EQ(red.FootRing()->GetPosition(), BrelVec3(2, 0.01f, 17));
  EXPECT_EQ(red.Anchor()->GetPosition(), BrelVec3(2, 0, 17));
  EXPECT_EQ(hud.GetChildCount(), 2);
}

TEST(KeeperPresentation, ShoveLeavesTheTeamsKnockDownEffect) {
  BrelNode world{"world"}, effects{"effects"};
  CKeeperPresentation k(Keeper(1, 0, 18), "Keeper", &world, nullptr);
  struct Case {
    const char* action;
    float z;
    int32_t team;
    bool effects;
    const char* name;
  };
  // The keeper stands at z 18: 1.8 away on either side counts, 3.0 does not, and "Breathing" or
  // "Running" gives nothing even within that reach. The keeper is side 1 throughout, so the blue
  // row shows the colour follows the team argument.
  const Case cases[] = {{"Pushed", 16.2f, 0, true, "eff_blue_down"}, {"LostBall", 19.8f, 1, true, "eff_red_down"},
                        {"Pushed", 15.0f, 0, false, ""},             {"Breathing", 16.2f, 0, false, ""},
                        {"Running", 17.0f, 1, false, ""}};
  for (const Case& c : cases) {
    while (effects.GetChildCount() > 0) delete effects.GetChild(0);
    const SShovedLook p{1, BrelVec3(0, 0, c.z), c.action};
    EXPECT_EQ(k.OfferShoved(Keeper(1, 0, 18), p, c.team, &effects), c.effects) << c.action << " " << c.z;
    // Must stop the test on a mismatch, since the next line reads child 0.
    ASSERT_EQ(effects.GetChildCount(), c.effects ? 1 : 0);
    if (c.effects) { EXPECT_STREQ(static_cast<BrelEffectNode*>(effects.GetChild(0))->GetEffectName().c_str(), c.name); }
  }
  // The mission mode hands no effect root: nothing is placed.
  EXPECT_FALSE(k.OfferShoved(Keeper(1, 0, 18), SShovedLook{1, BrelVec3(0, 0, 16.2f), "Pushed"}, 0, nullptr));
}
