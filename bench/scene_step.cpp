// One simulation step of a small match world: 8 running bodies with root
// motion, a posed upper body and a node hung on the ball bone, wall rings and
// ground probes, and a ball with its path segment, sphere and body tests, all
// against a pitch-like collision map.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelPhyGeomCreator.h"
#include "Engine/scene/BrelPhyResource.h"
#include "Engine/scene/BrelScene.h"

namespace {

// A 40 x 60 pitch of 2 x 2 ground quads, walls round it, goal mouths as
// "hit" triggers and posts as "miss".
BrelSharedPtr<BrelPhyMap> BuildPitch() {
  // The number after each object's name is the layer Step picks with SetCollideLayer: 1 for
  // ground, 2 for walls, 4 for goal mouths and posts. Change one here and the queries there must
  // change too.
  auto map = std::make_shared<BrelPhyMap>();
  const int grass = map->AddObject("ground/grass", 1, "grass");
  // 20 columns by 30 rows, so 600 quads; the last ones start at x 18 and z 28 and end flush with
  // the walls.
  for (int x = -20; x < 20; x += 2)
    for (int z = -30; z < 30; z += 2)
      map->AddQuad(grass, BrelVec3(float(x), 0, float(z)), BrelVec3(float(x), 0, float(z + 2)),
                   BrelVec3(float(x + 2), 0, float(z + 2)), BrelVec3(float(x + 2), 0, float(z)));
  const int wall = map->AddObject("wall", 2);
  map->AddQuad(wall, {-20, 0, -30}, {-20, 5, -30}, {-20, 5, 30}, {-20, 0, 30});
  map->AddQuad(wall, {20, 0, -30}, {20, 5, -30}, {20, 5, 30}, {20, 0, 30});
  map->AddQuad(wall, {-20, 0, -30}, {20, 0, -30}, {20, 5, -30}, {-20, 5, -30});
  map->AddQuad(wall, {-20, 0, 30}, {20, 0, 30}, {20, 5, 30}, {-20, 5, 30});
  const int hit = map->AddObject("hit", 4);
  map->AddQuad(hit, {-3, 0, 29.5f}, {3, 0, 29.5f}, {3, 2.4f, 29.5f}, {-3, 2.4f, 29.5f});
  map->AddQuad(hit, {-3, 0, -29.5f}, {3, 0, -29.5f}, {3, 2.4f, -29.5f}, {-3, 2.4f, -29.5f});
  const int miss = map->AddObject("miss", 4);
  map->AddBox(miss, {3, 0, 29.4f}, {3.2f, 2.4f, 29.6f});
  map->AddBox(miss, {-3.2f, 0, 29.4f}, {-3, 2.4f, 29.6f});
  map->Prepare();
  return map;
}

BrelModelPtr BuildRunner() {
  auto m = std::make_shared<BrelModel>("bench_runner", "");
  m->AddBone("Origin", -1, BrelMat4());
  m->AddBone("top", 0, BrelMat4::Translation({0, 1.2f, 0}));
  m->AddBone("ball", 0, BrelMat4::Translation({0, 0.11f, 0.6f}));
  auto run = std::make_shared<BrelAnimation>("run", 20.0f, true);
  // The root moves one unit along z over the 20 frames, rising 0.1 at the middle.
  run->AddKey(0, {0, 0, 0});
  run->AddKey(10, {0, 0.1f, 0.5f});
  run->AddKey(20, {0, 0, 1.0f});
  // The upper body swings: bone poses are part of every step.
  const int top = run->AddTrack("top");
  // Same offset as the bone "top" was added with, so the poses only turn it. The first and last
  // poses are equal, which keeps the loop free of a jump.
  const BrelVec3 topAt(0, 1.2f, 0);
  run->AddPose(top, 0, {topAt, BrelQuat::FromMat3(BrelMat3::FromAngles({0, -10, 0}))});
  run->AddPose(top, 10, {topAt, BrelQuat::FromMat3(BrelMat3::FromAngles({5, 10, 0}))});
  run->AddPose(top, 20, {topAt, BrelQuat::FromMat3(BrelMat3::FromAngles({0, -10, 0}))});
  m->AddAnimation(run);
  m->BuildRoot();
  return m;
}

struct Body {
  BrelModelNode* node;
  BrelSharedPtr<BrelPhyBaseGeom> lower, upper, probe;
};

// The embedded map's collision when it is there, else the built pitch.
BrelSharedPtr<BrelPhyMap> EmbeddedOrBuilt(bool embedded) {
  if (embedded) {
    auto r = BrelPhyResourceManager::GetSingleton().GetByName(std::string(YB_RESOURCE_DIR) + "/map/default/model/default_atari.col");
    if (r->Load(-1) && r->GetPhyMap()->GetTriangleCount() > 0) return r->GetPhyMap();
  }
  return BuildPitch();
}

// Everything one benchmark steps. The one result buffer serves all queries, so a result has to be
// used before the next query is made.
struct World {
  BrelScene scene;
  BrelSharedPtr<BrelPhyMap> map;
  std::vector<Body> bodies;
  BrelSharedPtr<BrelPhyBaseGeom> ballSphere = BrelPhyGeomCreator::CreateSphere(0.22f);
  BrelVec3 ball{0, 1.5f, 0}, ballVel{0.05f, 0.0f, 0.08f};
  BrelTriColResBuf buf{8};
  int frame = 0;

  explicit World(bool embedded) : map(EmbeddedOrBuilt(embedded)) {
    BrelModelPtr model = BuildRunner();
    for (int i = 0; i < 8; ++i) {
      Body b;
      b.node = new BrelModelNode(model);
      b.node->LinkOrigin("Origin", "XZ");
      // Spreads the runners over x -10.5 to 10.5 in three rows; runner 4 starts at (1.5, 0, 0).
      b.node->SetPosition({float(i) * 3.0f - 10.5f, 0, float((i % 3) * 6 - 6)});
      b.node->RotateY(0.7f * float(i));
      b.node->CreateAnimation("run")->Loop(true)->Play(0);
      b.node->GetSubNode("ball")->AddChild(new BrelNode("carried"));
      scene.AddChild(b.node);
      b.lower = BrelPhyGeomCreator::CreateHorizRound(0.5f);
      b.upper = BrelPhyGeomCreator::CreateHorizRound(0.5f);
      // Placeholder ends; Step sets the real ones before each ground query.
      b.probe = BrelPhyGeomCreator::CreateSegment({0, 0, 0}, {0, 0, 0});
      bodies.push_back(b);
    }
  }

  void Step() {
    const float dt = 1.0f / 60.0f;
    scene.Update(dt, false, true);
    int contacts = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
      Body& b = bodies[i];
      b.node->RotateY(0.01f * float(i + 1));  // run in circles
      const BrelVec3 p = b.node->GetWorldPosition();
      b.lower->SetPosition({p.x, p.y + 0.5f, p.z});
      b.upper->SetPosition({p.x, p.y + 1.5f, p.z});
      // The layer stays set on the map, and the probe below switches it to 1, so it is set again
      // for each body.
      map->SetCollideLayer(2);
      contacts += map->Collide(*b.lower, buf, 8);
      contacts += map->Collide(*b.upper, buf, 8);
      // Starts half a unit above the feet so that ground at foot height lies inside the segment,
      // not at its end.
      static_cast<BrelPhySegment&>(*b.probe).Set({p.x, p.y + 0.5f, p.z}, {p.x, -10, p.z});
      map->SetCollideLayer(1);
      contacts += map->Collide(*b.probe, buf, 8);
    }
    // The ball: path segment, then sphere, then the bodies.
    const BrelVec3 from = ball;
    // Velocities are per step, not per second: this is 9.8 / 3600, gravity at 60 steps a second.
    ballVel.y -= 0.0027222224f;
    ball += ballVel;
    // The segment finds a surface crossed between two steps, which a sphere tested only at the end
    // point could miss.
    auto path = BrelPhyGeomCreator::CreateSegment(from, ball);
    // As a bit set, -5 is everything but 4, the layer of the goal mouths and posts.
    map->SetCollideLayer(-5);
    if (map->Collide(*path, buf, 8) == 0) {
      ballSphere->SetPosition(ball);
      contacts += map->Collide(*ballSphere, buf, 8);
      for (int i = 0; i < buf.GetCount(); ++i) ball -= buf.GetData(i)->normal * buf.GetData(i)->depth;
      // Abs sends the ball up whichever way it was moving: -0.1 becomes 0.07.
      if (buf.GetCount() > 0) ballVel.y = BrelMath::Abs(ballVel.y) * 0.7f;
    } else {
      // Puts the centre one ball radius back from the hit point, taking the normal as pointing
      // into the surface.
      ball = buf.GetData(0)->point - buf.GetData(0)->normal * 0.22f;
      ballVel = ballVel * -0.5f;
    }
    for (Body& b : bodies) contacts += BrelPhyBaseGeom::Collide(*ballSphere, *b.lower, buf);
    buf.Clear();
    // Keeps the contact count in use, so the compiler can't drop it.
    benchmark::DoNotOptimize(contacts);
    ++frame;
  }
};

void BM_SceneStep(benchmark::State& state) {
  World w(false);
  for (auto _ : state) w.Step();
  state.counters["triangles"] = w.map->GetTriangleCount();
}
BENCHMARK(BM_SceneStep);

void BM_SceneStepEmbeddedMap(benchmark::State& state) {
  World w(true);
  for (auto _ : state) w.Step();
  // Shows which map was measured: the same count as BM_SceneStep points to the built pitch.
  state.counters["triangles"] = w.map->GetTriangleCount();
}
BENCHMARK(BM_SceneStepEmbeddedMap);

}  // namespace
