// A part hung on a model node's bone and weighted over the node's skeleton
// bones: where its vertices land as the bones move (what the renderer draws).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Engine/render/HungParts.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"

namespace {

namespace fs = std::filesystem;

// A host with a hip and a knee below it, and a part hung on the hip whose
// vertices are weighted to the hip, the knee, both, the hip's absent
// sibling, or nothing (the hip it hangs on).
class HungPartSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("yb_hungpart_" + std::to_string(getpid()));
    fs::create_directories(dir);
    Write("host.model",
          "ybmodel 1\nbone Hip - 0 1 0\nbone Knee Hip 0 -0.5 0\nbone Waist Hip 0 0 0\n"
          "mesh Hip body mat\nvert 0 0 0 0 1 0 0 0\ntri 0 0 0 0\n");
    // The part's space is the hip's: the knee sits 0.5 below it.
    Write("part.model",
          "ybmodel 1\nskinbone Hip 0 0 0\nskinbone Knee 0 -0.5 0\nskinbone Ankle 0 -1 0\n"
          "mesh - part mat\n"
          "vert 0.1 -1 0 0 1 0 0 0 Knee 1\n"
          "vert 0.1 -1 0 0 1 0 0 0 Hip 1 Knee 1\n"
          "vert 0.1 -1 0 0 1 0 0 0\n"
          "vert 0.1 -1 0 0 1 0 0 0 Ankle 1\n"
          "tri 0 0 1 2\n");
    host = std::make_unique<BrelModelNode>(BrelString((dir / "host.model").string()));
    BrelModelPtr part = BrelModelManager::GetSingleton().GetByName(BrelString((dir / "part.model").string()));
    ASSERT_TRUE(part && part->GetRoot() && host->GetModel());
    ASSERT_TRUE(host->GetSubNode("Hip")->AddChild(part->GetRoot()->DuplicateHierarchies()));
    host->SetPosition(BrelVec3(5, 0, 0));
  }
  void TearDown() override {
    host.reset();
    fs::remove_all(dir);
  }
  void Write(const char* name, const std::string& text) { std::ofstream(dir / name) << text; }
  const yb::render::HungPart& Part() {
    host->Update(0.0f, true, true);
    parts = yb::render::CollectHungParts(*host);
    EXPECT_EQ(parts.size(), 1u);
    return parts.at(0);
  }
  fs::path dir;
  std::unique_ptr<BrelModelNode> host;
  std::vector<yb::render::HungPart> parts;
};

void ExpectAt(const BrelVec3& got, float x, float y, float z) {
  EXPECT_NEAR(got.x, x, 1e-4f);
  EXPECT_NEAR(got.y, y, 1e-4f);
  EXPECT_NEAR(got.z, z, 1e-4f);
}

TEST_F(HungPartSkinTest, AtTheBindPoseEveryWeightingLandsWhereTheModelPutsIt) {
  const yb::render::HungPart& p = Part();
  ASSERT_EQ(p.skin.size(), static_cast<size_t>(yb::render::kSkinSlots));
  for (const BrelVertex& v : p.geometry->vertices) ExpectAt(yb::render::SkinPosition(v, p.skin), 5.1f, 0.0f, 0);
}

TEST_F(HungPartSkinTest, AVertexOverTwoBonesLandsBetweenTheirTransforms) {
  // The knee swings the shin: a quarter turn about x.
  BrelNode* knee = host->GetSubNode("Knee");
  knee->SetMatrix(BrelMat4::RotationX(1.5707964f) * knee->GetMatrix());
  const yb::render::HungPart& p = Part();
  const auto& v = p.geometry->vertices;
  // The point in the knee's own space (0.5 below it), and in the hip's.
  const BrelVec3 byKnee = knee->GetWorldMatrix().TransformPoint(BrelVec3(0.1f, -0.5f, 0));
  const BrelVec3 byHip = host->GetSubNode("Hip")->GetWorldMatrix().TransformPoint(BrelVec3(0.1f, -1, 0));
  ExpectAt(byHip, 5.1f, 0.0f, 0);
  EXPECT_GT(std::fabs(byKnee.z), 0.4f);  // it did swing
  const BrelVec3 onKnee = yb::render::SkinPosition(v[0], p.skin);
  ExpectAt(onKnee, byKnee.x, byKnee.y, byKnee.z);
  // Weights 1 and 1, normalised to halves: half way.
  const BrelVec3 mid = (byKnee + byHip) * 0.5f;
  ExpectAt(yb::render::SkinPosition(v[1], p.skin), mid.x, mid.y, mid.z);
  // Unweighted: the bone the part hangs on.
  ExpectAt(yb::render::SkinPosition(v[2], p.skin), byHip.x, byHip.y, byHip.z);
}

TEST_F(HungPartSkinTest, ABoneTheHostLacksFollowsTheBoneThePartHangsOn) {
  host->GetSubNode("Hip")->SetMatrix(BrelMat4::Translation(BrelVec3(0, 2, 0)));
  const yb::render::HungPart& p = Part();
  // "Ankle" is no bone of the host: the hip carries it, with the part.
  ExpectAt(yb::render::SkinPosition(p.geometry->vertices[3], p.skin), 5.1f, 1.0f, 0);
  ExpectAt(yb::render::SkinPosition(p.geometry->vertices[0], p.skin), 5.1f, 1.0f, 0);
}

}  // namespace
