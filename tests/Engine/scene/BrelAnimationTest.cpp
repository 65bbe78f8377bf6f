#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelStack.h"
#include "GoldenBits.h"

namespace {

const float kDt = 1.0f / 60.0f;  // the match's fixed step: 0.5 animation frames

BrelModelPtr Runner() {
  static BrelModelPtr m = BrelModelManager::GetSingleton().GetByName(std::string(YB_TEST_DATA_DIR) + "/runner.model");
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

// A model node's state as the match snapshot keeps it: its matrix and the
// name and playing state of every controller, in creation order.
struct SavedNode {
  BrelMat4 matrix;
  std::vector<std::pair<BrelString, BrelAnimationController::State>> controllers;
};

SavedNode Save(const BrelNode& node) {
  SavedNode s;
  s.matrix = node.GetMatrix();
  for (int i = 0; i < node.GetAnimationCount(); ++i) {
    const BrelAnimationController* c = node.GetAnimationAt(i);
    s.controllers.emplace_back(c->GetName(), c->GetState());
  }
  return s;
}

// Back onto `node`: the controllers it holds are kept when their names are
// the saved ones, in order; otherwise they are made anew.
void Restore(const SavedNode& s, BrelNode& node) {
  node.SetMatrix(s.matrix);
  bool same = node.GetAnimationCount() == static_cast<int>(s.controllers.size());
  for (size_t i = 0; same && i < s.controllers.size(); ++i)
    same = node.GetAnimationAt(static_cast<int>(i))->GetName() == s.controllers[i].first;
  if (!same) {
    node.RemoveAllAnimations();
    for (const auto& [name, state] : s.controllers) node.CreateAnimation(name);
  }
  for (size_t i = 0; i < s.controllers.size(); ++i)
    node.GetAnimationAt(static_cast<int>(i))->SetState(s.controllers[i].second);
}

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
  BrelModelPtr bad = mgr.GetByName(std::string(YB_TEST_DATA_DIR) + "/bad_bone.model");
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

TEST(BrelAnimationTest, AdvanceWithoutMotionMovesTheClockAlike) {
  // A controller whose motion nobody counts skips sampling its track; its
  // clock, fade, stop and return must be those of one that samples it.
  struct Case {
    const char* what;
    const char* anim;
    bool loop;
    float start, speed;
    bool fadeOut;
  };
  const Case cases[] = {
      {"loop inside", "run", true, 1.0f, 1.0f, false},
      {"loop wraps", "run", true, 19.0f, 1.0f, false},
      {"loop wraps many times", "run", true, 3.0f, 170.0f, false},
      {"loop backward wraps", "run", true, 0.2f, -1.0f, false},
      {"loop backward many times", "run", true, 5.0f, -90.0f, false},
      {"once to its end", "kick", false, 11.6f, 1.0f, false},
      {"once backward to its start", "kick", false, 0.4f, -1.0f, false},
      {"fading out", "run", true, 2.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    World with, without;
    BrelAnimationController* a = with.node->CreateAnimation(c.anim);
    BrelAnimationController* b = without.node->CreateAnimation(c.anim);
    for (BrelAnimationController* x : {a, b}) {
      x->Play(c.start)->Loop(c.loop)->Speed(c.speed);
      if (c.fadeOut) x->FadeOut(4.0f, false);
    }
    for (int step = 0; step < 12; ++step) {
      BrelVec3 ma, mb(1.0f, 1.0f, 1.0f);
      const bool movedA = a->Advance(kDt, ma, true);
      const bool movedB = b->Advance(kDt, mb, false);
      EXPECT_EQ(movedA, movedB) << c.what << " step " << step;
      EXPECT_EQ(mb, BrelVec3::ZERO) << c.what << " step " << step;
      const BrelAnimationController::State sa = a->GetState(), sb = b->GetState();
      EXPECT_EQ(std::bit_cast<uint32_t>(sa.time), std::bit_cast<uint32_t>(sb.time)) << c.what << " step " << step;
      EXPECT_EQ(std::bit_cast<uint32_t>(sa.weight), std::bit_cast<uint32_t>(sb.weight)) << c.what << " step " << step;
      EXPECT_EQ(sa.fadeRate, sb.fadeRate) << c.what << " step " << step;
      EXPECT_EQ(sa.stopped, sb.stopped) << c.what << " step " << step;
      EXPECT_EQ(sa.playing, sb.playing) << c.what << " step " << step;
    }
  }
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

// A removed controller is used again by a later CreateAnimation (of any
// node): it starts exactly as a new one would, and its bone poses match a
// node that never reused one.
// A controller marked to go once faded out goes however the mark came: a
// fade-out, a restored state, a copied node, or a reused controller.
TEST(BrelAnimationTest, MarkedControllersGoByEveryPath) {
  {
    World w;
    BrelAnimationController* a = w.node->CreateAnimation("run");
    a->Play(0);
    w.Step(2);
    BrelAnimationController::State s = a->GetState();
    s.removeWhenDone = true;
    s.weight = 0.0f;
    s.fadeRate = 0.0f;
    a->SetState(s);
    w.Step(1);
    EXPECT_EQ(w.node->GetAnimationCount(), 0);
  }
  {
    World src, dst;
    src.node->CreateAnimation("kick")->Play(0);
    src.node->CreateAnimation("run")->Play(0)->FadeOut(4.0f, true);
    Restore(Save(*src.node), *dst.node);
    ASSERT_EQ(dst.node->GetAnimationCount(), 2);
    dst.Step(10);
    EXPECT_EQ(dst.node->GetAnimationCount(), 1);
    EXPECT_EQ(dst.node->GetAnimation("run"), nullptr);
  }
  {
    // Steps while nothing is marked leave the rest alone; a mark made later
    // still counts.
    World w;
    w.node->CreateAnimation("kick")->Play(0);
    w.node->CreateAnimation("run")->Play(0);
    w.Step(5);
    EXPECT_EQ(w.node->GetAnimationCount(), 2);
    w.node->GetAnimation("kick")->FadeOut(2.0f, true);
    w.Step(5);
    EXPECT_EQ(w.node->GetAnimationCount(), 1);
    w.node->GetAnimation("run")->FadeOut(0.0f, true);
    w.Step(1);
    EXPECT_EQ(w.node->GetAnimationCount(), 0);
  }
}

TEST(BrelAnimationTest, ReusedControllersStartAsNewOnes) {
  World w, fresh;
  BrelAnimationController* a = w.node->CreateAnimation("run");
  a->Weight(0.25f)->Loop(true)->Play(3.0f)->Speed(2.0f)->FadeOut(5.0f, true);
  w.Step(20);
  ASSERT_EQ(w.node->GetAnimationCount(), 0);
  w.node->CreateAnimation("idle")->Play(0);
  w.node->RemoveAllAnimations();
  BrelAnimationController* b = w.node->CreateAnimation("kick");
  BrelAnimationController* f = fresh.node->CreateAnimation("kick");
  const BrelAnimationController::State sb = b->GetState(), sf = f->GetState();
  EXPECT_EQ(sb.time, sf.time);
  EXPECT_EQ(sb.speed, sf.speed);
  EXPECT_EQ(sb.weight, sf.weight);
  EXPECT_EQ(sb.fadeTarget, sf.fadeTarget);
  EXPECT_EQ(sb.fadeRate, sf.fadeRate);
  EXPECT_EQ(sb.loop, sf.loop);
  EXPECT_EQ(sb.playing, sf.playing);
  EXPECT_EQ(sb.removeWhenDone, sf.removeWhenDone);
  EXPECT_EQ(b->GetName(), "kick");
  b->Play(0);
  f->Play(0);
  w.Step(7);
  fresh.Step(7);
  ASSERT_EQ(w.node->GetChildCount(), fresh.node->GetChildCount());
  for (int i = 0; i < w.node->GetChildCount(); ++i) {
    const auto* x = dynamic_cast<const BrelNode*>(w.node->GetChild(i));
    const auto* y = dynamic_cast<const BrelNode*>(fresh.node->GetChild(i));
    ASSERT_TRUE(x != nullptr && y != nullptr);
    EXPECT_TRUE(x->GetMatrix() == y->GetMatrix()) << i;
  }
}

TEST(BrelAnimationTest, SnapshotRestoreGivesTheSameNextStates) {
  World w;
  w.node->CreateAnimation("run")->Weight(0)->Loop(true)->FadeIn(5.0f, false)->Play(0);
  w.Step(7);
  w.node->GetAnimation("run")->FadeOut(5.0f, true);
  w.node->CreateAnimation("kick")->Weight(0)->FadeIn(5.0f, false)->Play(0)->Speed(1.5f);
  w.Step(3);  // mid-fade, mid-animation

  // The model node alone: its bones' poses follow from its controllers.
  const SavedNode saved = Save(*w.node);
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
      // Bone poses and what hangs under them follow the restored state too.
      for (const char* bone : {"Origin", "top", "head", "ball"}) {
        const BrelMat4& b = w.node->GetSubNode(bone)->GetWorldMatrix();
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) out.push_back(b.m[r][c]);
      }
    }
    return out;
  };
  const std::vector<float> first = record(30);
  // Something else happens in between.
  w.node->CreateAnimation("idle")->Play(0);
  w.node->Translate(5, 0, 5);
  Restore(saved, *w.node);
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
      {"ybmodel 1\nbone \"Bone (1) - 0 0 0\n", "unknown record"},  // unclosed quote
      {"ybmodel 1\nanim a 10 0\npose 0 0 0 0\nend\n", "pose before any track"},
      {"ybmodel 1\nanim a 10 0\ntrack\nend\n", "expected: track <bone>"},
      {"ybmodel 1\nanim a 10 0\ntrack b\ntrack b\nend\n", "two tracks"},
      {"ybmodel 1\nanim a 10 0\ntrack b\npose 0 0 0\nend\n", "expected: pose"},
      {"ybmodel 1\nanim a 10 0\ntrack b\npose 0 0 0 0 1 2\nend\n", "expected: pose"},
      {"ybmodel 1\nanim a 10 0\ntrack b\npose 0 0 0 x\nend\n", "expected: pose"},
      {"ybmodel 1\nanim a 10 0\ntrack b\npose 5 0 0 0\npose 4 0 0 0\nend\n", "must not decrease"},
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
  // Names with blanks stand in quotes: bones, parents, meshes and weights.
  BrelModelPtr quoted = BrelModel::Parse("q", "",
                                         "ybmodel 1\nbone \"Bone (1)\" - 0 0 0\nbone \"Bone (2)\" \"Bone (1)\" 0 0 1\n"
                                         "mesh \"Bone (2)\" m mat\nvert 0 0 0 0 1 0 0 0 \"Bone (1)\" 1\ntri 0 0 0 0\n",
                                         "q.model", err);
  ASSERT_TRUE(quoted) << err;
  EXPECT_EQ(quoted->FindBone("Bone (2)"), 1);
  EXPECT_EQ(quoted->GetBones()[1].parent, 0);
  EXPECT_EQ(quoted->GetMeshes()[0].bone, 1);
  // Comments, blank lines and CR line ends are fine.
  EXPECT_TRUE(BrelAnimationLibrary::Parse("l", "", "ybanim 1\r\n\r\n# c\r\nanim a 1 1 # x\r\nend\r\n", "l.anim", err)) << err;
}

namespace {

BrelMat4 PoseMatrix(float pitch, float yaw, float roll, const BrelVec3& t) {
  return BrelMat4::FromMat3(BrelMat3::FromAngles(BrelAngles(pitch, yaw, roll)), t);
}

void ExpectNearMatrix(const BrelMat4& got, const BrelMat4& want, float eps, const char* what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], eps) << what << " [" << r << "][" << c << "]";
}

}  // namespace

TEST(BrelAnimationTest, QuaternionsRoundTripEveryBranch) {
  // Angles that reach each branch of the matrix conversion (positive
  // trace, and each of the three largest diagonals near a half turn).
  const BrelAngles cases[] = {{0, 0, 0}, {10, 30, -20}, {179, 0, 0}, {0, 179, 0}, {0, 0, 179},
                              {-90, 45, 90}, {170, -160, 175}, {45, 180, 0}};
  for (const BrelAngles& a : cases) {
    const BrelMat3 m = BrelMat3::FromAngles(a);
    const BrelMat3 back = BrelQuat::FromMat3(m).ToMat3();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.m[r][c], m.m[r][c], 2e-6f) << a.pitch << " " << a.yaw << " " << a.roll;
  }
  // Halfway between no turn and a quarter turn is an eighth turn.
  const BrelQuat q0 = BrelQuat::FromMat3(BrelMat3::FromAngles({0, 0, 0}));
  const BrelQuat q90 = BrelQuat::FromMat3(BrelMat3::FromAngles({0, 90, 0}));
  EXPECT_NEAR(BrelQuat::Nlerp(q0, q90, 0.5f).ToMat3().ToAngles().yaw, 45.0f, 1e-4f);
  // Nlerp takes the shorter way whatever sign the second end has.
  EXPECT_NEAR(BrelQuat::Nlerp(q0, -q90, 0.5f).ToMat3().ToAngles().yaw, 45.0f, 1e-4f);
  EXPECT_EQ((BrelQuat{0, 0, 0, 0}.Normalized()), BrelQuat());
}

TEST(BrelAnimationTest, BonesFollowTheirTracksAndCarryWhatHangsOnThem) {
  World w;
  BrelNode* top = w.node->GetSubNode("top");
  BrelNode* head = w.node->GetSubNode("head");
  BrelNode* ball = w.node->GetSubNode("ball");
  ASSERT_TRUE(top && head && ball);
  const BrelMat4 headBind = head->GetMatrix();
  const BrelMat4 ballBind = ball->GetMatrix();
  // Something hung under the ball bone, as a carried ball is.
  auto* carried = new BrelNode("carried");
  carried->Translate(0, 0.2f, 0);
  ball->AddChild(carried);
  auto* hat = new BrelNode("hat");
  head->AddChild(hat);

  BrelAnimationController* run = w.node->CreateAnimation("run");
  run->Play(0);
  for (int n = 1; n <= 40; ++n) {
    w.Step(1);
    const float t = run->GetTime();
    // The track: yaw -30 -> 30 and pitch 0 -> 10 over frames 0..10, back by 20.
    const float f = t <= 10.0f ? t / 10.0f : (20.0f - t) / 10.0f;
    const BrelAngles a = top->GetMatrix().GetRotation().ToAngles();
    EXPECT_NEAR(a.pitch, 10.0f * f, 0.8f) << n;  // normalised linear: near, not equal, to the angle's line
    EXPECT_NEAR(a.yaw, -30.0f + 60.0f * f, 2.0f) << n;
    EXPECT_NEAR(top->GetPosition().y, 1.2f, 1e-6f);
    // Untracked bones keep their bind pose and follow their parent.
    EXPECT_EQ(head->GetMatrix(), headBind);
    EXPECT_EQ(ball->GetMatrix(), ballBind);
    // World = local * parent world, with the pose of this very update.
    EXPECT_EQ(top->GetWorldMatrix(), top->GetMatrix() * w.node->GetSubNode("Origin")->GetWorldMatrix()) << n;
    EXPECT_EQ(head->GetWorldMatrix(), head->GetMatrix() * top->GetWorldMatrix()) << n;
    EXPECT_EQ(hat->GetWorldMatrix(), hat->GetMatrix() * head->GetWorldMatrix()) << n;
    EXPECT_EQ(carried->GetWorldMatrix(), carried->GetMatrix() * ball->GetWorldMatrix()) << n;
  }
  // At a key time the pose is the key's.
  run->SetTime(9.5f);
  w.Step(1);
  ASSERT_EQ(run->GetTime(), 10.0f);
  ExpectNearMatrix(top->GetMatrix(), PoseMatrix(10, 30, 0, {0, 1.2f, 0}), 1e-6f, "key pose");

  // The kick lifts the ball bone: what hangs on it rises with it.
  w.node->RemoveAllAnimations();
  BrelAnimationController* kick = w.node->CreateAnimation("kick");
  kick->Play(0);
  w.Step(12);  // 6 frames: half way
  EXPECT_NEAR(ball->GetPosition().y, 0.11f + (1.8f - 0.11f) * 0.5f, 1e-6f);
  EXPECT_NEAR(ball->GetPosition().z, 0.4f, 1e-6f);
  const BrelVec3 carriedWorld = carried->GetWorldPosition();
  const BrelVec3 want = (BrelMat4::Translation({0, 0.2f, 0}) * ball->GetWorldMatrix()).GetTranslation();
  EXPECT_NEAR(carriedWorld.x, want.x, 1e-6f);
  EXPECT_NEAR(carriedWorld.y, want.y, 1e-6f);
  EXPECT_NEAR(carriedWorld.z, want.z, 1e-6f);
  // The linked origin bone turns by its track; its place follows the origin
  // rule (x and z stay, y is the origin track's).
  BrelNode* origin = w.node->GetOriginNode();
  EXPECT_NEAR(origin->GetAngles().roll, 10.0f, 1e-3f);
  EXPECT_EQ(origin->GetPosition().x, 0.0f);
  EXPECT_EQ(origin->GetPosition().z, 0.0f);
  EXPECT_NEAR(origin->GetPosition().y, 0.25f, 1e-6f);
  // The run no longer drives "top": back to its bind pose.
  EXPECT_EQ(top->GetMatrix(), Runner()->GetBones()[static_cast<size_t>(Runner()->FindBone("top"))].local);

  // Blending: a controller without a track for a bone gives its bind pose.
  kick->SetTime(12.0f);
  BrelAnimationController* idle = w.node->CreateAnimation("idle");
  idle->Play(0);  // weight 1, as the kick's
  w.Step(1);
  EXPECT_NEAR(ball->GetPosition().y, (0.11f + 1.8f) * 0.5f, 1e-6f);
  EXPECT_NEAR(origin->GetAngles().roll, 10.0f, 1e-3f);  // half of 20
  idle->Weight(3.0f);
  w.Step(1);
  EXPECT_NEAR(ball->GetPosition().y, 0.11f * 0.75f + 1.8f * 0.25f, 1e-6f);
  // Weight 0 drives nothing; all gone: every bone is back in its bind pose.
  kick->Weight(0.0f);
  w.Step(1);
  EXPECT_EQ(ball->GetMatrix(), ballBind);
  kick->Weight(1.0f);
  w.Step(1);
  EXPECT_NE(ball->GetMatrix(), ballBind);
  w.node->RemoveAllAnimations();
  w.Step(1);
  EXPECT_EQ(ball->GetMatrix(), ballBind);
  EXPECT_EQ(origin->GetMatrix(), BrelMat4());

  // Bones moved to another place, or gone, are looked for again.
  w.node->CreateAnimation("kick")->Play(0);
  ball->Detach();
  w.Step(2);
  EXPECT_EQ(ball->GetMatrix(), ballBind);  // no longer in the figure
  delete ball;
  w.Step(2);  // no stale bone is touched (ASan would say)
}

// A node stepped without its bones (a match figure, or a shown figure the
// scene's traversal steps with DeferBones) moves as a fully updated one
// does; its bones and what hangs on them keep their last pose until
// RefreshBones, which gives the very pose and world matrices the full
// update gives.
TEST(BrelAnimationTest, BonesOnDemandMatchTheFullUpdate) {
  for (const bool bySceneTraversal : {false, true}) {
    SCOPED_TRACE(bySceneTraversal ? "scene traversal" : "step without bones");
    World full, stepped;
    for (World* w : {&full, &stepped}) {
      auto* carried = new BrelNode("carried");
      carried->Translate(0, 0.2f, 0);
      w->node->GetSubNode("ball")->AddChild(carried);
      w->node->CreateAnimation("run")->Play(0);
      w->node->CreateAnimation("kick")->Play(0);
    }
    stepped.node->DeferBones(bySceneTraversal);
    const BrelMat4 topBind = stepped.node->GetSubNode("top")->GetMatrix();
    const BrelMat4 carriedWorld = stepped.node->GetSubNode("carried")->GetWorldMatrix();
    for (int n = 1; n <= 30; ++n) {
      full.Step(1);
      if (bySceneTraversal)
        stepped.Step(1);
      else
        stepped.node->StepWithoutBones(kDt);
      EXPECT_EQ(stepped.node->GetWorldMatrix(), full.node->GetWorldMatrix()) << n;  // root motion as before
      if (n == 1) {
        EXPECT_EQ(stepped.node->GetSubNode("top")->GetMatrix(), topBind);  // not posed yet
        EXPECT_EQ(stepped.node->GetSubNode("carried")->GetWorldMatrix(), carriedWorld);  // nor placed
      }
      if (n % 7 != 0) continue;
      stepped.node->RefreshBones();
      for (const char* bone : {"Origin", "top", "head", "ball", "carried"}) {
        EXPECT_EQ(stepped.node->GetSubNode(bone)->GetMatrix(), full.node->GetSubNode(bone)->GetMatrix()) << bone << n;
        EXPECT_EQ(stepped.node->GetSubNode(bone)->GetWorldMatrix(), full.node->GetSubNode(bone)->GetWorldMatrix())
            << bone << n;
      }
    }
    // Nothing stepped since: a second refresh changes nothing.
    stepped.node->RefreshBones();
    const BrelMat4 was = stepped.node->GetSubNode("carried")->GetWorldMatrix();
    stepped.node->RefreshBones();
    EXPECT_EQ(stepped.node->GetSubNode("carried")->GetWorldMatrix(), was);
  }
}

// An animation played on a bone node itself (a menu camera node) moves
// that node by its own track over time and leaves it at the track's end;
// a camera following it carries its children without moving them.
TEST(BrelAnimationTest, ANodesOwnTrackMovesItAndACameraCarriesItsTreeInPlace) {
  World w;
  BrelNode* top = w.node->GetSubNode("top");
  ASSERT_NE(top, nullptr);
  auto* cam = new BrelCamera("cam");
  w.scene.AddChild(cam);
  auto* figure = new BrelNode("figure");
  figure->Translate(1, 0, 5);
  cam->AddChild(figure);
  BrelAnimationController* run = top->CreateAnimation("run");
  run->Play(0);
  for (int n = 1; n <= 16; ++n) {
    w.Step(1);
    cam->SetMatrix(top->GetMatrix());
    const float t = run->GetTime();
    const float f = t <= 10.0f ? t / 10.0f : (20.0f - t) / 10.0f;
    EXPECT_NEAR(top->GetMatrix().GetRotation().ToAngles().yaw, -30.0f + 60.0f * f, 2.0f) << n;
    EXPECT_EQ(figure->GetWorldMatrix().GetTranslation(), BrelVec3(1, 0, 5)) << n;
    EXPECT_EQ(figure->ComputeWorldMatrix().GetTranslation(), BrelVec3(1, 0, 5)) << n;
  }
  EXPECT_NE(cam->GetWorldMatrix(), BrelMat4());
  top->RemoveAllAnimations();
  const BrelMat4 left = top->GetMatrix();
  w.Step(3);
  EXPECT_EQ(top->GetMatrix(), left);
}

TEST(BrelAnimationTest, BonePosesGoldenBits) {
  // Cross-fades, speeds, loop wraps and a one-shot over 400 steps: the
  // world matrices of every bone and of a node on the ball bone.
  World w;
  auto* carried = new BrelNode("carried");
  carried->Translate(0, 0.11f, 0);
  w.node->GetSubNode("ball")->AddChild(carried);
  w.node->RotateY(0.3f);
  uint64_t h = kFnvStart;
  w.node->CreateAnimation("run")->Loop(true)->Play(0)->Speed(1.3f);
  for (int n = 0; n < 400; ++n) {
    if (n == 50) w.node->CreateAnimation("kick")->Weight(0)->FadeIn(6.0f, true)->Play(0);
    if (n == 90) w.node->CreateAnimation("run")->Weight(0)->Loop(true)->FadeIn(4.0f, true)->Play(3.0f)->Speed(0.7f);
    if (n == 160) w.node->CreateAnimation("kick")->Weight(0.4f)->Play(2.0f);
    if (n == 250) w.node->GetAnimation("kick")->FadeOut(8.0f, true);
    if (n == 300) w.node->GetAnimation("run")->Speed(-1.1f);
    w.Step(1);
    for (const char* bone : {"Origin", "top", "head", "ball", "carried"}) {
      const BrelMat4& m = w.node->GetSubNode(bone)->GetWorldMatrix();
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) h = FnvFloat(h, m.m[r][c]);
    }
  }
  CheckGolden("BonePoses", h, 0xA5DC13BADA0DD26Full);
}
