#include <gtest/gtest.h>

#include <limits>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelStack.h"

namespace {

const float kDt = 1.0f / 60.0f;  // the match's fixed step: 0.5 animation frames

BrelModelPtr Runner() {
  static BrelModelPtr m = BrelModelManager::GetSingleton().GetByName(YB_TEST_DATA_DIR "/runner.model");
  return m;
}

// A linked runner under a scene root.
struct World {
  BrelScene scene;
  BrelModelNode* node;
  World() {
    node = new BrelModelNode(Runner());
    node->LinkOrigin("Origin", "XZ");
    scene.AddChild(node);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) scene.Update(kDt, false, true);
  }
};

}  // namespace

TEST(BrelAnimationTest, ModelFileGivesBonesAnimationsAndBounds) {
  BrelModelPtr m = Runner();
  ASSERT_TRUE(m->IsLoaded());
  EXPECT_EQ(m->GetBones().size(), 4u);
  EXPECT_EQ(m->GetBounds().max.y, 1.8f);
  ASSERT_TRUE(m->FindAnimation("run"));
  EXPECT_EQ(m->FindAnimation("run")->GetLength(), 20.0f);
  EXPECT_TRUE(m->FindAnimation("run")->IsLoop());
  EXPECT_FALSE(m->FindAnimation("kick")->IsLoop());
  EXPECT_TRUE(m->FindAnimation("idle"));
  BrelModelNode n(m);
  ASSERT_TRUE(n.GetSubHierarchy("ball"));
  ASSERT_TRUE(n.GetSubHierarchy("head"));
  EXPECT_EQ(n.GetSubHierarchy("head")->GetParent()->GetName(), "top");
  EXPECT_TRUE(n.GetSubHierarchy("10020"));  // the entity of the mesh line
}

TEST(BrelAnimationTest, BadFilesAreRefusedWhole) {
  auto& mgr = BrelModelManager::GetSingleton();
  BrelModelPtr bad = mgr.GetByName(YB_TEST_DATA_DIR "/bad_bone.model");
  ASSERT_TRUE(bad);  // a named empty object, never null
  EXPECT_FALSE(bad->IsLoaded());
  EXPECT_TRUE(bad->GetBones().empty());
  BrelModelPtr none = mgr.GetByName("no_such_model");
  EXPECT_FALSE(none->IsLoaded());
  BrelModelNode n(none);
  EXPECT_EQ(n.GetChildCount(), 0);
  // An unknown animation gives a controller on an empty animation that
  // stops at once unless looped.
  BrelScene scene;
  auto* node = new BrelModelNode(none);
  scene.AddChild(node);
  BrelAnimationController* c = node->CreateAnimation("no_such_anim");
  ASSERT_TRUE(c);
  c->Play(0);
  scene.Update(kDt, false, true);
  EXPECT_TRUE(c->IsStop());
}

TEST(BrelAnimationTest, TimeLoopStopAndSpeed) {
  World w;
  BrelAnimationController* run = w.node->CreateAnimation("run");
  run->Play(0);
  run->Loop(true);
  w.Step(10);
  EXPECT_EQ(run->GetTime(), 5.0f);
  w.Step(35);  // 22.5 frames: wrapped once
  EXPECT_EQ(run->GetTime(), 2.5f);
  EXPECT_FALSE(run->IsStop());

  BrelAnimationController* kick = w.node->CreateAnimation("kick");
  kick->Play(0)->Loop(false)->Speed(2.0f);
  w.Step(11);  // 11 frames at speed 2: 11.0 of 12
  EXPECT_EQ(kick->GetTime(), 11.0f);
  EXPECT_FALSE(kick->IsStop());
  w.Step(1);
  EXPECT_EQ(kick->GetTime(), 12.0f);
  EXPECT_TRUE(kick->IsStop());
  EXPECT_EQ(kick->GetTimeMax(), 12.0f);
  w.Step(5);
  EXPECT_EQ(kick->GetTime(), 12.0f);

  kick->Play(3.0f);
  EXPECT_FALSE(kick->IsStop());
  kick->Pause();
  w.Step(4);
  EXPECT_EQ(kick->GetTime(), 3.0f);
  kick->Resume();
  w.Step(1);
  EXPECT_EQ(kick->GetTime(), 4.0f);

  // Absurd speeds neither hang nor leave the loop's range; a non-finite
  // speed leaves the clock where it is.
  run->Speed(1e7f);
  w.Step(1);
  EXPECT_GE(run->GetTime(), 0.0f);
  EXPECT_LT(run->GetTime(), 20.0f);
  run->Speed(-3e6f);
  w.Step(1);
  EXPECT_GE(run->GetTime(), 0.0f);
  EXPECT_LT(run->GetTime(), 20.0f);
  const float before = run->GetTime();
  run->Speed(std::numeric_limits<float>::quiet_NaN());
  w.Step(1);
  EXPECT_EQ(run->GetTime(), before);
}

TEST(BrelAnimationTest, RootMotionFollowsTheOriginTrackExactly) {
  World w;
  w.node->RotateY(BrelMath::HALF_PI);  // facing +X: forward motion goes along +X
  BrelAnimationController* run = w.node->CreateAnimation("run");
  run->Play(0);
  // N steps of 0.5 frames: the track gives z = 0.1 per frame.
  for (int n = 1; n <= 60; ++n) {
    w.Step(1);
    const float t = run->GetTime();
    const BrelVec3 p = w.node->GetPosition();
    // 60 steps = 30 frames = one and a half cycles (2 m per cycle).
    const float expectForward = (n <= 40 ? 0.0f : 2.0f) + (n <= 40 ? 0.05f * n : 0.05f * (n - 40));
    (void)t;
    EXPECT_NEAR(p.x, expectForward, 1e-5f) << n;
    EXPECT_NEAR(p.z, 0.0f, 1e-6f) << n;
    EXPECT_EQ(p.y, 0.0f) << n;  // XZ link: no vertical motion of the node
  }
  EXPECT_NEAR(w.node->GetPosition().x, 3.0f, 1e-5f);
  // The origin bone keeps the track's height.
  BrelNode* origin = w.node->GetOriginNode();
  ASSERT_TRUE(origin);
  EXPECT_NEAR(origin->GetPosition().y, run->GetAnimation()->OriginAt(run->GetTime()).y, 1e-7f);
  EXPECT_EQ(origin->GetPosition().x, 0.0f);

  // XYZ moves on all three axes; no link moves nothing.
  World w3;
  w3.node->LinkOrigin("Origin", "XYZ");
  w3.node->CreateAnimation("kick")->Play(0)->Loop(false);
  w3.Step(30);
  EXPECT_NEAR(w3.node->GetPosition().x, 1.0f, 1e-6f);
  EXPECT_NEAR(w3.node->GetPosition().y, 0.5f, 1e-6f);
  World w0;
  EXPECT_FALSE(w0.node->LinkOrigin("Origin", "YZ"));
  w0.node->CreateAnimation("run")->Play(0);
  w0.Step(10);
  EXPECT_EQ(w0.node->GetPosition(), BrelVec3::ZERO);
}

TEST(BrelAnimationTest, FadesCrossAndRemoveTheOldController) {
  World w;
  BrelAnimationController* a = w.node->CreateAnimation("run");
  a->Weight(0)->Loop(true)->FadeIn(5.0f, false)->Play(0)->Speed(1.0f);
  w.Step(4);  // 2 frames of a 5-frame fade
  EXPECT_FLOAT_EQ(a->GetWeight(), 0.4f);
  w.Step(6);
  EXPECT_EQ(a->GetWeight(), 1.0f);
  a->FadeOut(5.0f, true);
  BrelAnimationController* b = w.node->CreateAnimation("kick");
  b->Weight(0)->Loop(false)->FadeIn(5.0f, false)->Play(0);
  w.Step(5);
  EXPECT_FLOAT_EQ(a->GetWeight(), 0.5f);
  EXPECT_FLOAT_EQ(b->GetWeight(), 0.5f);
  EXPECT_EQ(w.node->GetAnimationCount(), 2);
  w.Step(5);
  EXPECT_EQ(w.node->GetAnimationCount(), 1);  // the faded-out one is gone
  EXPECT_EQ(w.node->GetAnimation("run"), nullptr);
  EXPECT_EQ(w.node->GetAnimation("kick"), b);
}

TEST(BrelAnimationTest, SnapshotRestoreGivesTheSameNextStates) {
  World w;
  w.node->CreateAnimation("run")->Weight(0)->Loop(true)->FadeIn(5.0f, false)->Play(0);
  w.Step(7);
  w.node->GetAnimation("run")->FadeOut(5.0f, true);
  w.node->CreateAnimation("kick")->Weight(0)->FadeIn(5.0f, false)->Play(0)->Speed(1.5f);
  w.Step(3);  // mid-fade, mid-animation

  BrelNode saved;
  BrelNode savedOrigin;
  w.node->CopyNodeTo(&saved);
  w.node->GetOriginNode()->CopyNodeTo(&savedOrigin);
  auto record = [&](int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      w.Step(1);
      const BrelMat4& m = w.node->GetMatrix();
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.push_back(m.m[r][c]);
      for (int k = 0; k < w.node->GetAnimationCount(); ++k) {
        out.push_back(w.node->GetAnimationAt(k)->GetTime());
        out.push_back(w.node->GetAnimationAt(k)->GetWeight());
        out.push_back(w.node->GetAnimationAt(k)->IsStop() ? 1.0f : 0.0f);
      }
      out.push_back(w.node->GetOriginNode()->GetPosition().y);
    }
    return out;
  };
  const std::vector<float> first = record(30);
  // Something else happens in between.
  w.node->CreateAnimation("idle")->Play(0);
  w.node->Translate(5, 0, 5);
  saved.CopyNodeTo(w.node);
  savedOrigin.CopyNodeTo(w.node->GetOriginNode());
  const std::vector<float> second = record(30);
  EXPECT_EQ(first, second);
  EXPECT_EQ(w.node->GetAnimation("idle"), nullptr);
}

TEST(BrelAnimationTest, UpdateOrderAndWorldMatrices) {
  BrelScene scene;
  auto* a = new BrelNode("a");
  auto* b = new BrelNode("b");
  auto* c = new BrelNode("c");
  scene.AddChild(a);
  a->AddChild(b);
  a->AddChild(c);
  a->Translate(1, 0, 0);
  a->RotateY(BrelMath::HALF_PI);
  b->Translate(0, 0, 2);  // 2 ahead of a: a faces +X
  // Children in insertion order; world = local * parent world.
  struct Probe : BrelNode {
    std::vector<std::string>* log;
    BrelMat4 seen;
    Probe(const char* n, std::vector<std::string>* l) : BrelNode(n), log(l) {}
    bool Update(float dt, bool force, bool recurse) override {
      log->push_back(GetName());
      seen = BrelStack<BrelMat4A16>::GetCurrent();
      return BrelNode::Update(dt, force, recurse);
    }
  };
  std::vector<std::string> log;
  auto* p1 = new Probe("p1", &log);
  auto* p2 = new Probe("p2", &log);
  b->AddChild(p1);
  c->AddChild(p2);
  scene.Update(kDt, false, true);
  EXPECT_EQ(log, (std::vector<std::string>{"p1", "p2"}));
  const BrelVec3 wb = b->GetWorldPosition();
  EXPECT_NEAR(wb.x, 3.0f, 1e-6f);
  EXPECT_NEAR(wb.z, 0.0f, 1e-6f);
  EXPECT_EQ(p1->seen, b->GetWorldMatrix());
  EXPECT_EQ(b->ComputeWorldMatrix(), b->GetWorldMatrix());
  EXPECT_EQ(BrelStack<BrelMat4A16>::Depth(), 0u);
  // Update switch off: the subtree is skipped.
  b->EnableUpdate(false);
  log.clear();
  scene.Update(kDt, false, true);
  EXPECT_EQ(log, (std::vector<std::string>{"p2"}));
  // Deleting a node detaches it; deleting a parent deletes dependents only.
  auto* keep = new BrelNode("keep");
  keep->Dependent(false);
  c->AddChild(keep);
  delete c;
  EXPECT_EQ(a->GetChildCount(), 1);
  EXPECT_EQ(keep->GetParent(), nullptr);
  delete keep;
}

TEST(BrelAnimationTest, MalformedModelsAndLibrariesAreRefused) {
  struct Case {
    const char* text;
    const char* error;
  } models[] = {
      {"ybmodel 2\n", "not a model"},
      {"ybmodel 1\nbone a - 0 0\n", "expected: bone"},
      {"ybmodel 1\nbone a - 0 0 x\n", "bad number"},
      {"ybmodel 1\nbone a - 0 0 0\nbone a - 0 0 0\n", "defined twice"},
      {"ybmodel 1\nmesh nowhere m mat\n", "unknown bone"},
      {"ybmodel 1\nanim a 10 2\nend\n", "loop 0|1"},
      {"ybmodel 1\nanim a -1 0\nend\n", "length >= 0"},
      {"ybmodel 1\nanim a 10 0\nkey 5 0 0 0\nkey 4 0 0 0\nend\n", "must not decrease"},
      {"ybmodel 1\nanim a 10 0\nkey 5 0 0 0\n", "without end"},
      {"ybmodel 1\nanims no_such_library.anim\n", "library missing"},
      {"ybmodel 1\nsphere 1\n", "unknown record"},
  };
  for (const Case& c : models) {
    BrelString err;
    EXPECT_FALSE(BrelModel::Parse("m", "", c.text, "m.model", err)) << c.text;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(err.rfind("m.model:", 0), 0u) << err;
  }
  BrelString err;
  EXPECT_FALSE(BrelAnimationLibrary::Parse("l", "", "ybanim 1\nkey 0 0 0 0\n", "l.anim", err));
  EXPECT_NE(err.find("l.anim:2:"), std::string::npos) << err;
  EXPECT_FALSE(BrelAnimationLibrary::Parse("l", "", "ybmodel 1\n", "l.anim", err));
  // Comments, blank lines and CR line ends are fine.
  EXPECT_TRUE(BrelAnimationLibrary::Parse("l", "", "ybanim 1\r\n\r\n# c\r\nanim a 1 1 # x\r\nend\r\n", "l.anim", err)) << err;
}
