#include <gtest/gtest.h>

#include <cmath>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyGeomCreator.h"
#include "Engine/scene/BrelPhyResource.h"

namespace {

BrelSharedPtr<BrelPhyMap> Pitch() {
  static BrelSharedPtr<BrelPhyResource> res = [] {
    auto r = BrelPhyResourceManager::GetSingleton().GetByName(std::string(YB_TEST_DATA_DIR) + "/pitch.col");
    r->Load(-1);
    return r;
  }();
  return res->GetPhyMap();
}

BrelSharedPtr<BrelPhyBaseGeom> At(BrelSharedPtr<BrelPhyBaseGeom> g, const BrelVec3& p) {
  g->SetPosition(p);
  return g;
}

void ExpectVec(const BrelVec3& got, const BrelVec3& want, const char* what, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace

TEST(BrelCollisionTest, MapLoadsWithObjectsAndLayers) {
  auto map = Pitch();
  ASSERT_EQ(map->GetTriangleCount(), 10);
  ASSERT_EQ(map->GetObjects().size(), 5u);
  EXPECT_EQ(map->GetObjects()[0].material, "grass");
  EXPECT_EQ(map->GetObjects()[2].material, "wall");  // defaults to the name
  EXPECT_EQ(map->GetObjects()[3].layers, 4u);
}

TEST(BrelCollisionTest, ShapesAgainstTheMap) {
  auto map = Pitch();
  struct Case {
    const char* what;
    BrelSharedPtr<BrelPhyBaseGeom> shape;
    int32_t mask;
    int max;
    int count;
    const char* name;       // first contact
    const char* material;
    BrelVec3 point, normal;
    float depth;
  };
  const Case cases[] = {
      // A ball resting slightly in the grass: ground contact, normal down
      // (into the surface), depth = radius - height.
      {"sphere on grass", At(BrelPhyGeomCreator::CreateSphere(0.22f), {1, 0.2f, -5}), 1, 8, 1, "ground/grass", "grass",
       {1, 0, -5}, {0, -1, 0}, 0.02f},
      {"sphere on mud", At(BrelPhyGeomCreator::CreateSphere(0.22f), {1, 0.2f, 5}), 1, 8, 1, "ground/mud", "mud",
       {1, 0, 5}, {0, -1, 0}, 0.02f},
      {"sphere above ground", At(BrelPhyGeomCreator::CreateSphere(0.22f), {1, 0.3f, 5}), -1, 8, 0, "", "", {}, {}, 0},
      // On the seam one triangle of each half touches: grass first (file order).
      {"sphere on the seam", At(BrelPhyGeomCreator::CreateSphere(0.5f), {0, 0.25f, 0}), 1, 8, 2, "ground/grass",
       "grass", {0, 0, 0}, {0, -1, 0}, 0.25f},
      {"seam, at most 1", At(BrelPhyGeomCreator::CreateSphere(0.5f), {0, 0.25f, 0}), 1, 1, 1, "ground/grass", "grass",
       {0, 0, 0}, {0, -1, 0}, 0.25f},
      // Ground-only mask ignores the wall the sphere also touches.
      {"sphere at wall, walls", At(BrelPhyGeomCreator::CreateSphere(0.5f), {9.7f, 1, 0}), 2, 8, 1, "wall", "wall",
       {10, 1, 0}, {1, 0, 0}, 0.2f},
      {"sphere at wall, ground", At(BrelPhyGeomCreator::CreateSphere(0.5f), {9.7f, 1, 0}), 1, 8, 0, "", "", {}, {}, 0},
      // A player's ring 0.5 above the feet, 0.3 from the wall.
      {"ring at wall", At(BrelPhyGeomCreator::CreateHorizRound(0.5f), {9.7f, 0.5f, 3}), 2, 8, 1, "wall", "wall",
       {10, 0.5f, 3}, {1, 0, 0}, 0.2f},
      {"ring on flat ground", At(BrelPhyGeomCreator::CreateHorizRound(0.5f), {0, 0, 3}), 1, 8, 0, "", "", {}, {}, 0},
      {"box on ground", At(BrelPhyGeomCreator::CreateBox(1, 1, 1), {-5, 0.4f, -5}), 1, 8, 1, "ground/grass", "grass",
       {-5, 0, -5}, {0, -1, 0}, 0.1f},
  };
  for (const Case& c : cases) {
    map->SetCollideLayer(c.mask);
    BrelTriColResBuf buf(8);
    const int n = map->Collide(*c.shape, buf, c.max);
    ASSERT_EQ(n, c.count) << c.what;
    if (!n) continue;
    const BrelTriColData* d = buf.GetData(0);
    EXPECT_EQ(d->name, c.name) << c.what;
    EXPECT_EQ(d->material, c.material) << c.what;
    ExpectVec(d->point, c.point, c.what);
    ExpectVec(d->normal, c.normal, c.what);
    EXPECT_NEAR(d->depth, c.depth, 1e-5f) << c.what;
    for (int i = 1; i < n; ++i) EXPECT_LT(buf.GetData(i - 1)->triangle, buf.GetData(i)->triangle) << c.what;
  }
  map->SetCollideLayer(-1);
}

TEST(BrelCollisionTest, SegmentsThroughTheGoal) {
  auto map = Pitch();
  BrelTriColResBuf buf(8);
  auto seg = [](BrelVec3 a, BrelVec3 b) { return BrelPhyGeomCreator::CreateSegment(a, b); };
  // Through the goal mouth: the "hit" trigger; the normal points from the
  // segment's start into the surface (+Z here), t and depth along it.
  map->SetCollideLayer(4);
  ASSERT_EQ(map->Collide(*seg({-1, 1, 9}, {-1, 1, 11}), buf), 1);
  EXPECT_EQ(buf.GetData(0)->name, "hit");
  ExpectVec(buf.GetData(0)->point, {-1, 1, 9.9f}, "goal point");
  ExpectVec(buf.GetData(0)->normal, {0, 0, 1}, "goal normal");
  EXPECT_NEAR(buf.GetData(0)->t, 0.45f, 1e-5f);
  EXPECT_NEAR(buf.GetData(0)->depth, 1.1f, 1e-5f);
  // Coming back the other way the normal turns round.
  ASSERT_EQ(map->Collide(*seg({-1, 1, 11}, {-1, 1, 9}), buf), 1);
  ExpectVec(buf.GetData(0)->normal, {0, 0, -1}, "goal normal back");
  // Past the post: only the "miss" trigger.
  map->SetCollideLayer(4);
  ASSERT_EQ(map->Collide(*seg({3, 1.5f, 9}, {3, 1.5f, 11}), buf), 1);
  EXPECT_EQ(buf.GetData(0)->name, "miss");
  map->SetCollideLayer(-5);  // everything but the goal triggers
  ASSERT_EQ(map->Collide(*seg({-1, 1, 9}, {-1, 1, 11}), buf), 0);
  // A segment across the quad's diagonal meets both of its triangles.
  map->SetCollideLayer(4);
  ASSERT_EQ(map->Collide(*seg({0, 1, 9}, {0, 1, 11}), buf), 2);
  EXPECT_LT(buf.GetData(0)->triangle, buf.GetData(1)->triangle);
  map->SetCollideLayer(-5);
  // A ground probe finds the ground under a point.
  map->SetCollideLayer(1);
  ASSERT_EQ(map->Collide(*seg({2, 10, -3}, {2, -10, -3}), buf), 1);
  ExpectVec(buf.GetData(0)->point, {2, 0, -3}, "probe");
  ExpectVec(buf.GetData(0)->normal, {0, -1, 0}, "probe normal");
  // A segment lying in the ground plane does not cross it.
  ASSERT_EQ(map->Collide(*seg({-1, 0, -3}, {1, 0, -3}), buf), 0);
  // Outside the map nothing is found.
  map->SetCollideLayer(-1);
  ASSERT_EQ(map->Collide(*At(BrelPhyGeomCreator::CreateSphere(1), {100, 0, 100}), buf), 0);
}

TEST(BrelCollisionTest, ShapesAgainstShapes) {
  struct Case {
    const char* what;
    BrelSharedPtr<BrelPhyBaseGeom> a, b;
    bool hit;
    BrelVec3 normal;
    float depth;
  };
  auto sph = [](float r, BrelVec3 p) { return At(BrelPhyGeomCreator::CreateSphere(r), p); };
  auto box = [](BrelVec3 s, BrelVec3 p) { return At(BrelPhyGeomCreator::CreateBox(s.x, s.y, s.z), p); };
  auto rnd = [](float r, BrelVec3 p) { return At(BrelPhyGeomCreator::CreateHorizRound(r), p); };
  auto seg = [](BrelVec3 a, BrelVec3 b) { return BrelPhyGeomCreator::CreateSegment(a, b); };
  const Case cases[] = {
      {"sphere sphere", sph(1, {0, 0, 0}), sph(1, {1.5f, 0, 0}), true, {1, 0, 0}, 0.5f},
      {"sphere sphere apart", sph(1, {0, 0, 0}), sph(1, {2.0f, 0, 0}), false, {}, 0},
      {"sphere box", sph(0.5f, {0, 0.9f, 0}), box({2, 1, 2}, {0, 0, 0}), true, {0, -1, 0}, 0.1f},
      {"box sphere", box({2, 1, 2}, {0, 0, 0}), sph(0.5f, {0, 0.9f, 0}), true, {0, 1, 0}, 0.1f},
      {"sphere inside box", sph(0.5f, {0.8f, 0, 0}), box({2, 1, 2}, {0, 0, 0}), true, {-1, 0, 0}, 0.7f},
      {"round round, heights ignored", rnd(0.5f, {0, 0, 0}), rnd(0.5f, {0, 3, 0.6f}), true, {0, 0, 1}, 0.4f},
      {"round sphere", rnd(0.5f, {0, 1, 0}), sph(0.5f, {0.8f, 1, 0}), true, {1, 0, 0}, 0.2f},
      {"round sphere, other height", rnd(0.5f, {0, 1, 0}), sph(0.5f, {0.8f, 1.6f, 0}), false, {}, 0},
      {"round box", rnd(0.5f, {0, 0.5f, -1.7f}), box({3, 1, 3}, {0, 0.5f, 0}), true, {0, 0, 1}, 0.3f},
      {"segment sphere", seg({-3, 0, 0}, {3, 0, 0}), sph(1, {0, 0, 0}), true, {1, 0, 0}, 4.0f},
      {"segment misses sphere", seg({-3, 2, 0}, {3, 2, 0}), sph(1, {0, 0, 0}), false, {}, 0},
      {"segment box", seg({0, 0, -5}, {0, 0, 5}), box({6.5f, 3.9f, 2.6f}, {0, 0, 0}), true, {0, 0, 1}, 6.3f},
      {"segment round", seg({0, 5, 0}, {0, -5, 0}), rnd(0.5f, {0.2f, 1, 0}), true, {0, -1, 0}, 6.0f},
      {"sphere segment", sph(1, {0, 0, 0}), seg({-3, 0, 0}, {3, 0, 0}), true, {-1, 0, 0}, 4.0f},
      {"segment segment", seg({-1, 0, 0}, {1, 0, 0}), seg({0, -1, 0}, {0, 1, 0}), false, {}, 0},
      {"box box", box({2, 2, 2}, {0, 0, 0}), box({2, 2, 2}, {1.5f, 0.2f, 0}), true, {1, 0, 0}, 0.5f},
  };
  for (const Case& c : cases) {
    c.b->SetName("other");
    BrelTriColResBuf buf(8);
    const int n = BrelPhyBaseGeom::Collide(*c.a, *c.b, buf);
    ASSERT_EQ(n, c.hit ? 1 : 0) << c.what;
    if (!n) continue;
    ExpectVec(buf.GetData(0)->normal, c.normal, c.what);
    EXPECT_NEAR(buf.GetData(0)->depth, c.depth, 1e-5f) << c.what;
    EXPECT_EQ(buf.GetData(0)->name, "other") << c.what;
  }
}

TEST(BrelCollisionTest, RotatedBoxesAndBufferLimits) {
  BrelPhyMap map;
  const int o = map.AddObject("block", 2);
  map.AddBox(o, {-1, 0, -1}, {1, 2, 1});
  EXPECT_FALSE(map.AddTriangle(o, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}));  // degenerate
  EXPECT_FALSE(map.AddTriangle(7, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}));  // no such object
  EXPECT_EQ(map.GetTriangleCount(), 12);
  map.Prepare();
  // A box turned 45 degrees with a corner into the block's +X face.
  auto b = BrelPhyGeomCreator::CreateBox(1, 1, 1);
  b->SetMatrix(BrelMat4::FromMat3(BrelMat3::RotationY(BrelMath::PI / 4), {1.6f, 1, 0}));
  BrelTriColResBuf buf(8);
  ASSERT_GE(map.Collide(*b, buf), 1);
  ExpectVec(buf.GetData(0)->normal, {-1, 0, 0}, "corner push", 1e-4f);
  EXPECT_NEAR(buf.GetData(0)->depth, 0.7071068f - 0.6f, 1e-4f);
  // The buffer's capacity caps the contacts.
  BrelTriColResBuf one(1);
  auto big = At(BrelPhyGeomCreator::CreateSphere(3), {0, 1, 0});
  EXPECT_EQ(map.Collide(*big, one), 1);
  EXPECT_EQ(one.GetData(1), nullptr);
  EXPECT_EQ(map.Collide(*big, buf, 0), 0);
}

// Shapes over one cell of the map's grid and over many give the contacts a
// walk over every triangle gives, in the same order: the same triangles in
// a map whose grid has one cell for them all (two far-off triangles
// stretch its bounds) are the reference.
TEST(BrelCollisionTest, QueriesOverManyCellsFindWhatAWalkOverAllFinds) {
  BrelPhyMap fine, coarse;
  for (BrelPhyMap* m : {&fine, &coarse}) {
    const int ground = m->AddObject("ground", 1);
    const int wall = m->AddObject("wall", 2);
    // A bumpy 40 m square of quads, and walls across it.
    for (int x = -20; x < 20; x += 2)
      for (int z = -20; z < 20; z += 2) {
        const auto h = [](int a, int b) { return 0.1f * static_cast<float>((a * 7 + b * 13) % 5); };
        const float fx = static_cast<float>(x), fz = static_cast<float>(z);
        m->AddQuad(ground, {fx, h(x, z), fz}, {fx, h(x, z + 2), fz + 2}, {fx + 2, h(x + 2, z + 2), fz + 2},
                   {fx + 2, h(x + 2, z), fz});
      }
    for (int k = -3; k <= 3; ++k)
      m->AddBox(wall, {static_cast<float>(k * 5) - 0.2f, 0, -7.0f + k}, {static_cast<float>(k * 5) + 0.2f, 2, 3.0f + k});
  }
  const int far = coarse.AddObject("far", 4);
  ASSERT_TRUE(coarse.AddTriangle(far, {-1e6f, 0, -1e6f}, {-1e6f, 0, -1e6f + 1}, {-1e6f + 1, 0, -1e6f}));
  ASSERT_TRUE(coarse.AddTriangle(far, {1e6f, 0, 1e6f}, {1e6f, 0, 1e6f + 1}, {1e6f + 1, 0, 1e6f}));
  fine.Prepare();
  coarse.Prepare();
  uint32_t seed = 12345;
  const auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int contacts = 0;
  for (int i = 0; i < 600; ++i) {
    const BrelVec3 at(next(-22, 22), next(-0.5f, 2.5f), next(-22, 22));
    BrelSharedPtr<BrelPhyBaseGeom> shape;
    switch (i % 4) {
      case 0: shape = At(BrelPhyGeomCreator::CreateSphere(next(0.1f, 4.5f)), at); break;
      case 1: shape = At(BrelPhyGeomCreator::CreateHorizRound(next(0.1f, 3.0f)), at); break;
      case 2: shape = BrelPhyGeomCreator::CreateSegment(at, at + BrelVec3(next(-6, 6), next(-3, 1), next(-6, 6))); break;
      default:
        shape = BrelPhyGeomCreator::CreateBox(next(0.2f, 6), next(0.2f, 3), next(0.2f, 6));
        shape->SetMatrix(BrelMat4::FromMat3(BrelMat3::RotationY(next(0, 3)), at));
    }
    for (const int32_t mask : {-1, 1, 2}) {
      fine.SetCollideLayer(mask);
      coarse.SetCollideLayer(mask);
      BrelTriColResBuf a(64), b(64);
      const int n = fine.Collide(*shape, a);
      ASSERT_EQ(coarse.Collide(*shape, b), n) << "query " << i << " mask " << mask;
      for (int k = 0; k < n; ++k) {
        EXPECT_EQ(a.GetData(k)->triangle, b.GetData(k)->triangle) << i << " " << k;
        EXPECT_EQ(a.GetData(k)->depth, b.GetData(k)->depth) << i << " " << k;
        EXPECT_EQ(a.GetData(k)->normal, b.GetData(k)->normal) << i << " " << k;
      }
      contacts += n;
    }
  }
  EXPECT_GT(contacts, 600);  // the queries do touch the ground and the walls
}

TEST(BrelCollisionTest, ASphereOnAFlatFloorTakesOnlyItsFacesContact) {
  // A floor quad cut along its diagonal (-5, -5) to (5, 5), a roof ridge
  // along z beside it and a kerb 0.1 high: the edge a sphere meets in the
  // plane of a face it also touches gives no contact of its own (the face's
  // push covers it), and every face contact has the plane's exact normal.
  BrelPhyMap map;
  const int floor = map.AddObject("floor", 1);
  map.AddQuad(floor, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
  const int roof = map.AddObject("roof", 1);
  map.AddQuad(roof, {20, -1, -5}, {25, 0, -5}, {25, 0, 5}, {20, -1, 5});
  map.AddQuad(roof, {25, 0, -5}, {30, -1, -5}, {30, -1, 5}, {25, 0, 5});
  const int kerb = map.AddObject("kerb", 1);
  map.AddBox(kerb, {5, 0, -5}, {6, 0.1f, 5});
  map.Prepare();
  const float d = 0.03f / std::sqrt(2.0f);  // 0.03 across the diagonal
  struct Case {
    const char* what;
    BrelVec3 centre;
    int flat;  // contacts of the floor and the roof, each with a normal straight down
    bool kerb;  // and contacts of the kerb
  };
  const Case cases[] = {
      {"0.03 beside the seam", {d, 0.19f, -d}, 1, false},
      {"0.03 beside it, other side", {-d, 0.19f, d}, 1, false},
      {"on the seam", {0, 0.19f, 0}, 2, false},
      {"far from the seam", {-3, 0.19f, 2}, 1, false},
      // Over a ridge each slope touches at the ridge line: both stay.
      {"on the ridge", {25, 0.19f, 0}, 2, false},
      // The kerb's top edge is 0.1 above the floor's plane: a real contact
      // (its foot at floor level is not).
      {"against the kerb", {4.95f, 0.19f, 0}, 1, true},
  };
  BrelTriColResBuf buf(8);
  for (const Case& c : cases) {
    const int n = map.Collide(*At(BrelPhyGeomCreator::CreateSphere(0.2f), c.centre), buf);
    int flat = 0, kerbs = 0;
    for (int i = 0; i < n; ++i) {
      const BrelTriColData& h = *buf.GetData(i);
      if (h.name == "kerb") {
        ++kerbs;
        EXPECT_GT(h.point.y, 0.05f) << c.what;  // on the top edge
        EXPECT_GT(h.normal.x, 0.0f) << c.what;  // toward the kerb
        continue;
      }
      ++flat;
      EXPECT_EQ(h.normal, BrelVec3(0, -1, 0)) << c.what << " contact " << i;
    }
    EXPECT_EQ(flat, c.flat) << c.what;
    EXPECT_EQ(kerbs > 0, c.kerb) << c.what;
  }
  // A limit counts the contacts that are kept.
  EXPECT_EQ(map.Collide(*At(BrelPhyGeomCreator::CreateSphere(0.2f), {d, 0.19f, -d}), buf, 1), 1);
  EXPECT_EQ(buf.GetData(0)->depth, 0.2f - 0.19f);
}

TEST(BrelCollisionTest, MalformedMapsAreRefused) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"ybcol 2\n", "not a collision map"},
      {"ybcol 1\ntri 0 0 0 1 0 0 0 0 1\n", "before any object"},
      {"ybcol 1\nobject a 1\ntri 0 0 0 1 0 0 0 0\n", "wrong number"},
      {"ybcol 1\nobject a 1\ntri 0 0 0 1 0 nan 0 0 1\n", "bad number"},
      {"ybcol 1\nobject a zz\n", "expected: object"},
      {"ybcol 1\nobject a 1\nbox 1 0 0 0 1 1\n", "minimum above"},
      {"ybcol 1\nsphere 1 2 3\n", "unknown record"},
  };
  for (const Case& c : cases) {
    BrelPhyMap map;
    BrelString err;
    EXPECT_FALSE(map.Parse(c.text, "m.col", err)) << c.text;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(err.rfind("m.col:", 0), 0u) << err;
    EXPECT_EQ(map.GetTriangleCount(), 0);
  }
  // A missing file gives an empty map, never a null one.
  auto r = BrelPhyResourceManager::GetSingleton().GetByName("no_such_map.col");
  EXPECT_FALSE(r->Load(-1));
  ASSERT_TRUE(r->GetPhyMap());
  EXPECT_EQ(r->GetPhyMap()->GetTriangleCount(), 0);
}
