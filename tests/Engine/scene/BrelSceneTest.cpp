/*
 * Builds small node trees, steps them with Update and checks the state, projections, transforms
 * and call order that come out. Nodes made with new are handed to AddChild, and their parent then
 * deletes them unless Dependent(false) was set. A moved node is followed by an Update before its
 * projection is read. The current camera is shared by all scenes, so the projection test begins
 * with none set and deletes its own at the end, which leaves none behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelEffectNode.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelScene.h"

TEST(BrelSceneTest, TwoDimensionalNodesKeepTheirState) {
  BrelScene scene;
  scene.SetAmbientLight(BrelColor(1, 1, 1, 1));
  EXPECT_EQ(scene.GetAmbientLight(), BrelColor(1, 1, 1, 1));
  auto* view = new Brel2DView("Preloading");
  scene.AddChild(view);
  auto* pic = new Brel2DRect("pic");
  view->AddChild(pic);
  // The last value is negative, yet GetHeight reports 600 below: the size is read back without its
  // sign.
  pic->SetXY(0, 0, 800, -600);
  pic->SetUV(0, 0, 1, 1);
  pic->SetTexture("logo_00.png");
  pic->SetRenderLayer(805);
  pic->EnableRender(false);
  auto* text = new Brel2DString("name");
  view->AddChild(text);
  EXPECT_EQ(text->SetText("Yardball"), 8);
  text->Font("DejaVuSans");
  text->Size(12, 12, -1);
  EXPECT_TRUE(scene.Update(1.0f / 60.0f, false, true));
  scene.Render();
  EXPECT_EQ(pic->GetWidth(), 800.0f);
  EXPECT_EQ(pic->GetHeight(), 600.0f);
  EXPECT_EQ(pic->GetRenderLayer(), 805);
  EXPECT_FALSE(pic->IsRender());
  EXPECT_EQ(view->GetSubHierarchy("name"), text);
  // A duplicate keeps the 2D state.
  std::unique_ptr<BrelHierarchy> copy(view->DuplicateHierarchies());
  // The children of the copy are found by name, and the cast fails unless the duplicate kept the
  // derived type as well as the values.
  auto* pic2 = dynamic_cast<Brel2DRect*>(copy->GetChild("pic"));
  ASSERT_TRUE(pic2);
  EXPECT_EQ(pic2->GetXY(), pic->GetXY());
  EXPECT_EQ(pic2->GetTexture(), "logo_00.png");
  EXPECT_EQ(dynamic_cast<Brel2DString*>(copy->GetChild("name"))->GetText(), "Yardball");
}

TEST(BrelSceneTest, ProjectionFollowsTheCurrentCamera) {
  BrelScene scene;
  auto* cam = new BrelCamera("cam");
  cam->SetFov(90.0f);
  cam->SetAspect(1.0f);
  scene.AddChild(cam);
  auto* target = new BrelNode("target");
  scene.AddChild(target);
  target->SetPosition({0, 0, 10});
  // Without a camera the projection reports "behind".
  EXPECT_LT(target->ProjectVector({0, 0, 0, 1}).w, 0.0f);
  // Setting the camera is not enough by itself here: the Update that follows runs before the
  // projection is read.
  BrelCamera::SetCurrent(cam);
  scene.Update(0.0f, false, true);
  BrelVec4 p = target->ProjectVector({0, 0, 0, 1});
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, 0.0f, 1e-6f);
  EXPECT_GT(p.w, 0.0f);
  // 5 up at distance 10 with a 90 degree view: half way to the top edge.
  p = target->ProjectVector({5, 5, 0, 1});
  // Half of 90 degrees is 45, so at distance 10 the view reaches 10 to each side and 5 / 10 gives
  // 0.5. The aspect of 1 makes x come out like y.
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y, 0.5f, 1e-5f);
  // Behind the camera: negative w.
  target->SetPosition({0, 0, -10});
  scene.Update(0.0f, false, true);
  EXPECT_LT(target->ProjectVector({0, 0, 0, 1}).w, 0.0f);
  // A node under another camera is seen through that one.
  auto* side = new BrelCamera("side");
  side->SetFov(90.0f);
  side->SetAspect(1.0f);
  side->SetPosition({5, 0, 0});
  scene.AddChild(side);
  auto* held = new BrelNode("held");
  held->SetPosition({5, 0, 10});
  side->AddChild(held);
  scene.Update(0.0f, false, true);
  p = held->ProjectVector({0, 0, 0, 1});
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_GT(p.w, 0.0f);
  const BrelRay r = cam->CaptureRay(0.5f, 0.5f);
  EXPECT_NEAR(r.direction.z, 1.0f, 1e-6f);
  // The centre of the picture is (0.5, 0.5) and its edge is 1. At the edge this view leans 45
  // degrees sideways, so the direction has as much x as z.
  const BrelRay corner = cam->CaptureRay(1.0f, 1.0f);
  EXPECT_NEAR(corner.direction.x, corner.direction.z, 1e-6f);
  // The camera is still a child of the scene here, so its destructor has to take it out of the
  // tree, and the current camera has to become null instead of dangling.
  delete cam;
  EXPECT_EQ(BrelCamera::GetCurrent(), nullptr);
}

TEST(BrelSceneTest, EffectNodesRecordStrengthAndTime) {
  BrelScene scene;
  auto* e = new BrelEffectNode("eff_reset", true);
  scene.AddChild(e);
  e->SetStrength(80);
  scene.Update(0.5f, false, true);
  scene.Update(0.25f, false, true);
  // 0.5 + 0.25 is exact in binary floating point, so the sum can be compared without a tolerance.
  EXPECT_EQ(e->GetRunTime(), 0.75f);
  EXPECT_EQ(e->GetStrength(), 80.0f);
  EXPECT_TRUE(e->GetEffect());
  EXPECT_EQ(e->GetEffect()->GetName(), "eff_reset");
  EXPECT_TRUE(e->GetFlag());
}

TEST(BrelSceneTest, RelativeAndWorldTransforms) {
  BrelNode n;
  n.RotateY(BrelMath::HALF_PI);  // face +X
  n.Translate(0, 0, 2);          // along the node's own forward axis
  // A quarter turn about y carries the node's forward +Z onto +X, so a step of (0, 0, 2) lands at
  // (2, 0, 0).
  EXPECT_NEAR(n.GetPosition().x, 2.0f, 1e-6f);
  EXPECT_NEAR(n.GetPosition().z, 0.0f, 1e-6f);
  n.WTranslate(0, 0, 2);  // along the parent's axes
  EXPECT_NEAR(n.GetPosition().z, 2.0f, 1e-6f);
  EXPECT_NEAR(n.GetAngles().yaw, 90.0f, 1e-4f);
  n.Identity();
  EXPECT_EQ(n.GetMatrix(), BrelMat4());
  // Rotation products apply the left operand first.
  const BrelRotation yaw(BrelVec3(0, 1, 0), 90.0f), pitch(BrelVec3(1, 0, 0), 90.0f);
  // This vector tells the two orders apart: yaw first puts +Z on the x axis, where pitch leaves
  // it, while pitch first would put it on the y axis, where yaw leaves it.
  const BrelVec3 v = (yaw * pitch).Rotate(BrelVec3::UNIT_Z);
  const BrelVec3 w = pitch.Rotate(yaw.Rotate(BrelVec3::UNIT_Z));
  EXPECT_NEAR(v.x, w.x, 1e-6f);
  EXPECT_NEAR(v.y, w.y, 1e-6f);
  EXPECT_NEAR(v.z, w.z, 1e-6f);
  // Two zero turns give no direction to work an axis out from, so the product must still come back
  // with a usable axis and an angle of exactly 0.
  const BrelRotation none = BrelRotation(BrelVec3(0, 0, 1), 0.0f) * BrelRotation(BrelVec3(0, 0, 1), 0.0f);
  EXPECT_EQ(none.angle, 0.0f);
  EXPECT_EQ(none.axis, BrelVec3(0, 0, 1));
  // A world box of a turned local box, and a ray test against it.
  const BrelAABB box = BrelAABB::FromTransformedAABB(BrelAABB({-1, 0, -2}, {1, 1, 2}),
                                                     BrelMat4::FromMat3(BrelMat3::RotationY(BrelMath::HALF_PI), {5, 0, 0}));
  // The quarter turn swaps the half sizes 1 and 2 of x and z, so x reaches 2 to each side of the
  // new centre 5: from 3 to 7.
  EXPECT_NEAR(box.min.x, 3.0f, 1e-5f);
  EXPECT_NEAR(box.max.x, 7.0f, 1e-5f);
  float t = 0.0f;
  EXPECT_TRUE(box.RayIntersection({0, 0.5f, 0}, {1, 0, 0}, &t));
  // The ray starts at x = 0 with a direction of length 1, so t is the distance to the near face at
  // 3. Turned round, the box lies behind it and is missed.
  EXPECT_NEAR(t, 3.0f, 1e-5f);
  EXPECT_FALSE(box.RayIntersection({0, 0.5f, 0}, {-1, 0, 0}, &t));
}

// Every case runs the same four siblings twice: the first pass changes the tree while the parent
// is looping over it, the second shows that the tree left behind is whole.
TEST(BrelSceneTest, NodesThatLeaveDuringTheirUpdateSkipNoSibling) {
  // Each node logs its update and then does one thing to the tree.
  enum class Act { None, DeleteSelf, DetachSelf, DeleteEarlier, DeleteLater, AddSibling };
  struct Actor : BrelNode {
    std::vector<std::string>* log;
    Act act;
    BrelHierarchy* other = nullptr;
    Actor(const char* n, std::vector<std::string>* l, Act a) : BrelNode(n), log(l), act(a) {}
    bool Update(float dt, bool force, bool recurse) override {
      log->push_back(GetName());
      BrelHierarchy* parent = GetParent();
      // The base update runs before the act, and its result is kept in a local because the object
      // may be gone by the time of the return. After delete this no member may be touched.
      const bool r = BrelNode::Update(dt, force, recurse);
      switch (act) {
        case Act::DeleteSelf: delete this; break;
        case Act::DetachSelf: act = Act::None; Detach(); delete this; break;
        case Act::DeleteEarlier: delete other; break;
        case Act::DeleteLater: delete other; break;
        // The act is cleared first, otherwise the second pass would add one more sibling.
        case Act::AddSibling: act = Act::None; parent->AddChild(new Actor("added", log, Act::None)); break;
        case Act::None: break;
      }
      return r;
    }
  };
  struct Case {
    Act act;
    int otherIndex;  // for DeleteEarlier / DeleteLater
    // The names expected in the log of each pass. When b deletes c, c is never reached and the
    // first pass logs a, b, d; a sibling appended by b is still reached in that same pass.
    std::vector<std::string> first, second;
  } cases[] = {
      {Act::DeleteSelf, -1, {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {Act::DetachSelf, -1, {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {Act::DeleteEarlier, 0, {"a", "b", "c", "d"}, {"b", "c", "d"}},
      {Act::DeleteLater, 2, {"a", "b", "d"}, {"a", "b", "d"}},
      {Act::AddSibling, -1, {"a", "b", "c", "d", "added"}, {"a", "b", "c", "d", "added"}},
  };
  for (const Case& k : cases) {
    BrelScene scene;
    std::vector<std::string> log;
    const char* names[] = {"a", "b", "c", "d"};
    Actor* nodes[4];
    for (int i = 0; i < 4; ++i) {
      // Only b, at index 1, acts, so there is a sibling before it and two after it.
      nodes[i] = new Actor(names[i], &log, i == 1 ? k.act : Act::None);
      scene.AddChild(nodes[i]);
    }
    if (k.otherIndex >= 0) nodes[1]->other = nodes[k.otherIndex];
    scene.Update(1.0f / 60.0f, false, true);
    EXPECT_EQ(log, k.first) << static_cast<int>(k.act);
    // In these two cases b survives but its other pointer now names a deleted node, so a second
    // act would delete it twice.
    if (k.act == Act::DeleteLater || k.act == Act::DeleteEarlier) nodes[1]->act = Act::None;
    log.clear();
    scene.Update(1.0f / 60.0f, false, true);
    EXPECT_EQ(log, k.second) << static_cast<int>(k.act);
  }
  // A node removed inside a nested subtree leaves its parent's loop sound
  // and the outer loop goes on too.
  BrelScene scene;
  std::vector<std::string> log;
  auto* outer = new Actor("outer", &log, Act::None);
  scene.AddChild(outer);
  // inner1 deletes itself while outer loops over its children, and outer is itself being visited
  // by the scene's loop.
  outer->AddChild(new Actor("inner1", &log, Act::DeleteSelf));
  outer->AddChild(new Actor("inner2", &log, Act::None));
  scene.AddChild(new Actor("next", &log, Act::None));
  scene.Update(1.0f / 60.0f, false, true);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner1", "inner2", "next"}));
}

// Emptying a node deletes what it owns and hands back what it does not.
TEST(BrelSceneTest, ReleasingChildrenDeletesOnlyTheDependentOnes) {
  struct CCounted : BrelNode {
    explicit CCounted(int* gone) : BrelNode("counted"), m_gone(gone) {}
    ~CCounted() override { ++*m_gone; }
    int* m_gone;
  };
  int gone = 0;
  BrelNode parent("parent");
  // This one lives on the stack, so ReleaseChildren must not delete it: Dependent(false) has to be
  // set before then.
  CCounted kept(&gone);
  kept.Dependent(false);
  parent.AddChild(new CCounted(&gone));
  parent.AddChild(&kept);
  parent.AddChild(new CCounted(&gone));
  parent.ReleaseChildren();
  EXPECT_EQ(parent.GetChildCount(), 0);
  // Two of the three were deleted. The third counts itself only when the test's scope ends, after
  // this check.
  EXPECT_EQ(gone, 2);
  EXPECT_EQ(kept.GetParent(), nullptr);
}
