/*
 * Drives the player's charge and effect markers through a settable owner and checks what they
 * show. On each update a marker reads the owner's state and stored power, and the arrow also
 * writes back to the owner by fading it or restoring its colour. The model marker carries a flat
 * arrow of its own and shows one of the two, or neither. Bend settings and the current camera are
 * set outside the markers, so the tests that change them put them back at the end.
 */
#include "game/PlayerMarker.h"

#include <gtest/gtest.h>

#include "Engine/scene/BrelMath.h"
#include "Platform/ByteOrder.h"
#include "game/GameCamera.h"
#include "data/SettingTable.h"

namespace {

class Owner : public IMarkerOwner {
 public:
  float GetHeading() const override { return heading; }
  int32_t GetCharacterState() const override { return state; }
  bool IsMarkerOff() const override { return off; }
  float GetStoredPower() const override { return power; }
  float GetMaxPower() const override { return maxPower; }
  void SetFade(float a) override { alpha = a; }
  void RestoreOwnColor() override { alpha = 1.0f; }
  int32_t GetHoldState() const override { return hold; }
  // Only action 2 can be set by a test; other actions report 0.
  int32_t GetActionState(int32_t action) const override { return action == 2 ? action2 : 0; }
  float heading = 0.0f, power = 0.0f, maxPower = 100.0f, alpha = 1.0f;
  int32_t state = 1, hold = 0, action2 = 1;
  bool off = false;
};

TEST(PlayerMarker, ArrowImageFollowsTheCharge) {
  Owner owner;
  BrelNode parent;
  auto* arrow = new CArrowMarker(&owner, &parent);
  EXPECT_EQ(arrow->GetRect()->GetTexture(), BrelString("arrow.png"));
  EXPECT_EQ(arrow->GetRenderState(2), 0u);
  struct Step {
    float charge;
    int32_t stage;
    float shown;
  };
  // "WeakKickLimit" is 0.5 without settings.
  const Step steps[] = {{0.2f, 0, 0.2f}, {0.7f, 1, 0.7f}, {1.0f, 2, 1.0f}, {1.5f, 2, 1.0f}, {1.5f, 2, 1.0f},
                        {0.5f, 2, 0.5f}, {0.4f, 0, 0.4f}, {0.5f, 0, 0.5f}, {0.9f, 1, 0.9f}};
  // The steps run in order on one arrow, because the stage depends on the one before. Below 0.5 it
  // is 0, between 0.5 and 1.0 it is 1, and from 1.0 it is 2, but exactly 0.5 keeps the current
  // stage: 2 after a full charge, 0 after 0.4. The shown charge is capped at 1.0, so 1.5 gives a
  // height of 1.3.
  for (const Step& s : steps) {
    arrow->SetCharge(s.charge);
    EXPECT_EQ(arrow->GetStage(), s.stage) << s.charge;
    EXPECT_FLOAT_EQ(arrow->GetRect()->GetXY().y, s.shown * 1.3f) << s.charge;
    EXPECT_EQ(arrow->GetRect()->GetUV().x, CArrowMarker::kStageUV[s.stage][0]);
  }
  // The update takes the charge from the owner's stored power.
  owner.power = 80.0f;
  arrow->Update(0.0f, false, true);
  EXPECT_FLOAT_EQ(arrow->GetCharge(), 0.8f);
  // Switching the marker off drops the charge to 0 although the stored power is still 80, and
  // gives the owner its full alpha back from 0.6.
  owner.off = true;
  owner.alpha = 0.6f;
  arrow->Update(0.0f, false, true);
  EXPECT_EQ(arrow->GetCharge(), 0.0f);
  EXPECT_EQ(owner.alpha, 1.0f);
}

// The six bend values of the marker's bones (ids 1000 to 1005), for the
// test's life.
struct BendSettings {
  BendSettings() {
    // Each record is 8 bytes, a little-endian id followed by its float value; the fourth, for
    // example, is id 1003 with 30.0.
    uint8_t block[6 * 8];
    for (int i = 0; i < 6; ++i) {
      yb::StoreLE<int32_t>(block + 8 * i, 1000 + i);
      yb::StoreLE<float>(block + 8 * i + 4, 10.0f * static_cast<float>(i));
    }
    RestoreSettingValues(block, sizeof block);
  }
  ~BendSettings() { RestoreSettingValues(nullptr, 0); }
};

TEST(PlayerMarker, ModelMarkerShowsModelOrArrow) {
  BendSettings bend;
  Owner owner;
  BrelNode parent;
  auto* marker = new CModelMarker(&owner, &parent, BrelString("jiantou3D"), BrelString("jiantou3D"));
  CArrowMarker* arrow = marker->GetArrow();
  EXPECT_EQ(arrow->GetParent(), &parent);
  struct Case {
    float power;
    int32_t hold, action2;
    bool model, flat;
  };
  const Case cases[] = {{0.0f, 1, 1, false, false},  // no charge: hidden
                        {50.0f, 1, 1, true, false},  // holding the ball: the 3D marker
                        {50.0f, 0, 1, false, true},  // without the ball: the flat arrow
                        {50.0f, 1, 0, false, false}};
  // The last case has charge and ball, but action 2 is in state 0, which hides both the model and
  // the arrow.
  for (const Case& c : cases) {
    owner.power = c.power;
    owner.hold = c.hold;
    owner.action2 = c.action2;
    marker->Update(0.0f, false, true);
    EXPECT_EQ(marker->IsRender(), c.model) << c.power << " " << c.hold << " " << c.action2;
    if (c.power > 0.0f) { EXPECT_EQ(arrow->IsRender(), c.flat); }
  }
  marker->SetCharge(0.00005f);
  EXPECT_FALSE(marker->IsRender());
  // The arrow hangs on the parent node and not on the marker, so the marker has to remove it
  // itself; a child count of 0 shows that neither is left behind.
  delete marker;  // takes its arrow along
  EXPECT_EQ(parent.GetChildCount(), 0);
}

// The embedded marker model: its three bones ("Bone (1)" ... "Bone (3)",
// names with blanks) are found and bend with the charge.
TEST(PlayerMarker, TheEmbeddedChargeArrowBendsItsBones) {
  BendSettings bend;
  Owner owner;
  owner.power = 50.0f;
  owner.hold = 1;
  owner.action2 = 1;
  BrelNode parent;
  auto* marker = new CModelMarker(&owner, &parent, BrelString(std::string(YB_RESOURCE_DIR) + "/character/indicator/jiantou3D.model"),
                                  BrelString("jiantou3D"));
  ASSERT_TRUE(marker->GetModel());
  EXPECT_FALSE(marker->GetModel()->GetMeshes().empty());
  BrelNode* second = marker->GetSubNode("Bone (1)") ? marker->GetSubNode("Bone (1)")->GetSubNode("Bone (2)") : nullptr;
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->GetSubNode("Bone (3)"), nullptr);
  // Taken before the update as the unbent pose. The power of 50 out of 100 then bends the bones at
  // half charge.
  const BrelMat4 rest = second->GetMatrix();
  marker->Update(0.0f, false, true);
  EXPECT_TRUE(marker->IsRender());
  EXPECT_FALSE(second->GetMatrix() == rest);  // bent by 20 to 30 degrees
  delete marker;
}

TEST(PlayerMarker, FadeWhileAimingAwayFromTheCamera) {
  struct Cam : CGameCamera {
    using CGameCamera::CGameCamera;
    int32_t GetKind() const override { return 0; }
  } cam(nullptr);
  cam.m_fYaw = 1.0f;
  BrelCamera::SetCurrent(&cam);
  Owner owner;
  BrelNode parent;
  auto* arrow = new CArrowMarker(&owner, &parent);
  struct Case {
    float heading, power, alpha;
  };
  // The camera's yaw is 1.0. Headings within 0.4 of it on either side fade the owner to 0.6, while
  // 2.0 is too far off and a power of 5 too weak. The full-alpha cases follow a faded one, so they
  // also show that the fade is undone.
  const Case cases[] = {{1.2f, 20.0f, 0.6f}, {1.2f, 5.0f, 1.0f}, {2.0f, 20.0f, 1.0f}, {0.6f, 20.0f, 0.6f}};
  for (const Case& c : cases) {
    owner.heading = c.heading;
    owner.power = c.power;
    arrow->UpdatePlayerFade();
    EXPECT_EQ(owner.alpha, c.alpha) << c.heading << " " << c.power;
  }
  // The camera is a local of this test, so the current camera must not keep pointing at it after
  // the test returns.
  BrelCamera::SetCurrent(nullptr);
  BrelNode node;
  node.RotateY(1.0f);
  // PlaceNodeAt replaces the whole matrix, not just the position: the earlier turn about Y is
  // gone, hence the 1.0 in m[0][0].
  PlaceNodeAt(&node, BrelVec3(1, 2, 3));
  EXPECT_EQ(node.GetMatrix().GetTranslation().z, 3.0f);
  EXPECT_EQ(node.GetMatrix().m[0][0], 1.0f);
}

TEST(PlayerMarker, EffectMarkerShowsForAWalkingPlayer) {
  Owner owner;
  CEffectMarker red(&owner, true), blue(&owner, false);
  EXPECT_EQ(red.GetEffectName(), BrelString("eff_mouse_point"));
  EXPECT_EQ(blue.GetEffectName(), BrelString("eff_mouse_point_blue"));
  // A new marker stays hidden until its first update, which shows it for the owner's starting
  // state 1; state 3 hides it again.
  EXPECT_FALSE(red.IsRender());
  red.Update(0.0f, false, true);
  EXPECT_TRUE(red.IsRender());
  owner.state = 3;
  red.Update(0.0f, false, true);
  EXPECT_FALSE(red.IsRender());
}

}  // namespace
