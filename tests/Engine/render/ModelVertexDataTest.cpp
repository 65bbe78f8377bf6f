// Vertex data of the model format: weights, defaults, and the records that
// refuse a file.
#include <gtest/gtest.h>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"
#include "Engine/scene/BrelModel.h"

namespace {

// Puts `body` behind a fixed header: two bones (Hip is bone 0, Foot bone 1) and one open mesh on
// Hip with two sub-meshes. The records in `body` therefore belong to that mesh, and a tri may
// start with 0 or 1 but not 2. A refused file gives a null pointer and fills `error`.
BrelModelPtr Parse(const std::string& body, BrelString& error) {
  const std::string text = "ybmodel 1\nbone Hip - 0 1 0\nbone Foot Hip 0 -1 0\nmesh Hip legs matA matB\n" + body;
  return BrelModel::Parse(BrelString("m"), BrelString(), text, BrelString("m.model"), error);
}

TEST(ModelVertexDataTest, VerticesCarryNormalisedWeightsAndTheirMeshBoneByDefault) {
  BrelString error;
  // A vert record is eight numbers, then optional pairs of bone name and weight.
  BrelModelPtr m = Parse(
      "vert 0 0 0 0 1 0 0 0\n"
      "vert 1 0 0 0 1 0 1 0 Hip 0.2 Foot 0.6\n"
      "vert 0 1 0 0 1 0 0 1 Foot 0.5\n"
      "tri 1 0 1 2\n",
      error);
  ASSERT_TRUE(m) << static_cast<const std::string&>(error);
  const auto& g = m->GetMeshes()[0].geometry;
  // Stops here on a null geometry, since the lines below dereference it.
  ASSERT_TRUE(g);
  ASSERT_EQ(g->vertices.size(), 3u);
  // Slot 0 the model root, slot n + 1 bone n: the mesh is on Hip (bone 0).
  EXPECT_EQ(g->vertices[0].bones[0], 1);
  EXPECT_FLOAT_EQ(g->vertices[0].weights[0], 1.0f);
  EXPECT_EQ(g->vertices[1].bones[0], 1);
  EXPECT_EQ(g->vertices[1].bones[1], 2);
  // The given weights sum to 0.8, so 0.2 / 0.8 = 0.25 and 0.6 / 0.8 = 0.75.
  EXPECT_FLOAT_EQ(g->vertices[1].weights[0], 0.25f);
  EXPECT_FLOAT_EQ(g->vertices[1].weights[1], 0.75f);
  // A lone weight of 0.5 is divided by itself and becomes 1.
  EXPECT_FLOAT_EQ(g->vertices[2].weights[0], 1.0f);
  EXPECT_EQ(g->indices, (std::vector<uint32_t>{0, 1, 2}));
  // One entry per triangle: the tri record's first number, the other three being the indices.
  EXPECT_EQ(g->subMesh, (std::vector<uint16_t>{1}));
  // The bind pose of Foot in model space.
  EXPECT_FLOAT_EQ(m->GetBindMatrix(1).GetTranslation().y, 0.0f);
}

TEST(ModelVertexDataTest, SkeletonBonesTakeTheSlotsAfterTheModelsOwn) {
  BrelString error;
  BrelModelPtr m = Parse(
      "skinbone Spine 0 0.5 0\n"
      "skinbone Arm 0.3 0.4 0 0 0 90\n"
      "vert 0 0 0 0 1 0 0 0 Arm 3e-1 Spine 0.1 Foot 0.4\n",
      error);
  ASSERT_TRUE(m) << static_cast<const std::string&>(error);
  const auto& g = *m->GetMeshes()[0].geometry;
  // Root, Hip, Foot, then Spine and Arm.
  EXPECT_EQ(g.skinBase, 3);
  ASSERT_EQ(g.skinBones.size(), 2u);
  EXPECT_EQ(g.skinBones[1].name, "Arm");
  // Spine is bound at y 0.5, so its inverse bind moves by -0.5.
  EXPECT_NEAR(g.skinBones[0].inverseBind.GetTranslation().y, -0.5f, 1e-6f);
  // Influences keep the record's order, not slot order: Arm is 3 + 1 = 4, Spine 3 + 0 = 3, Foot 1
  // + 1 = 2, and the unused fourth stays 0.
  EXPECT_EQ(g.vertices[0].bones, (std::array<uint8_t, 4>{4, 3, 2, 0}));
  EXPECT_FLOAT_EQ(g.vertices[0].weights[0] + g.vertices[0].weights[1] + g.vertices[0].weights[2], 1.0f);
  // The sum is 0.3 + 0.1 + 0.4 = 0.8, so Foot gets 0.4 / 0.8.
  EXPECT_FLOAT_EQ(g.vertices[0].weights[2], 0.5f);
}

TEST(ModelVertexDataTest, BadVertexRecordsRefuseTheFile) {
  // The capture is global and swallows what the refusals print. The checks below are EXPECTs,
  // which do not return early, so the reset at the end is reached.
  BREL_SetPrintCapture([](int, const std::string&) {});
  struct Case {
    const char* body;
    const char* why;
  };
  // Records are resolved in file order, so a bone or vertex must come before its first use. A
  // single weight of 0 is in range; it fails only because the whole sum is 0.
  const Case cases[] = {
      {"vert 0 0 0 0 1 0 0\n", "expected: vert"},
      {"vert 0 0 0 0 1 0 0 0 Hip\n", "expected: vert"},
      {"vert 0 0 0 0 1 0 0 0 Knee 1\n", "unknown bone"},
      {"vert 0 0 0 0 1 0 0 0 Hip 2\n", "from 0 to 1"},
      {"vert 0 0 0 0 1 0 0 0 Hip 0\n", "sum to 0"},
      {"vert 0 0 0 0 1 0 0 x\n", "bad number"},
      {"vert 0 0 0 0 1 0 0 0\ntri 0 0 0 1\n", "not given yet"},
      {"vert 0 0 0 0 1 0 0 0\ntri 2 0 0 0\n", "sub-mesh"},
      {"vert 0 0 0 0 1 0 0 0\ntri 0 0 0 -1\n", "bad index"},
      {"vert 0 0 0 0 1 0 0 0 Spine 1\nskinbone Spine 0 0 0\n", "unknown bone"},
      {"skinbone Spine 0 0\n", "expected: skinbone"},
      {"skinbone Spine 0 0 zero\n", "bad number in skinbone"},
      {"skinbone Foot 0 0 0\n", "named like a bone"},
      {"skinbone Spine 0 0 0\nskinbone Spine 0 1 0\n", "named like a bone"},
      {"skinbone Spine 0 0 0\nbone Knee Hip 0 0 0\n", "bone after a skinbone"},
      {"skinbone Spine 0 0 0\nvert 0 0 0 0 1 0 0 0 Spine -0.5\n", "from 0 to 1"},
  };
  for (const Case& c : cases) {
    BrelString error;
    EXPECT_FALSE(Parse(c.body, error)) << c.body;
    // Looks for a fragment, so the message may carry more text around it.
    EXPECT_NE(static_cast<const std::string&>(error).find(c.why), std::string::npos)
        << c.body << " -> " << static_cast<const std::string&>(error);
  }
  BrelString error;
  // Calls the parser directly because the helper's header always opens a mesh.
  EXPECT_FALSE(BrelModel::Parse(BrelString("m"), BrelString(), "ybmodel 1\nvert 0 0 0 0 1 0 0 0\n",
                                BrelString("m.model"), error));
  EXPECT_NE(static_cast<const std::string&>(error).find("before any mesh"), std::string::npos);
  BREL_SetPrintCapture(nullptr);
}

TEST(ModelVertexDataTest, EmbeddedModelsHaveVertexDataOnEveryMesh) {
  for (const char* file : {"/character/player/player.model", "/character/ball/ball.model",
                           "/goalkeeper/default/gk_default.model", "/map/default/model/default_stadium.model"}) {
    std::string text;
    const std::string path = std::string(YB_RESOURCE_DIR) + file;
    ASSERT_TRUE(BrelReadDataFile(path.c_str(), text)) << path;
    BrelString error;
    BrelModelPtr m = BrelModel::Parse(BrelString("m"), BrelString(), text, BrelString(path), error);
    ASSERT_TRUE(m) << static_cast<const std::string&>(error);
    for (const auto& mesh : m->GetMeshes()) {
      // Names the file and mesh on failure, and guards the dereference below.
      ASSERT_TRUE(mesh.geometry) << file << " " << static_cast<const std::string&>(mesh.meshName);
      EXPECT_FALSE(mesh.geometry->Empty());
    }
  }
}

}  // namespace
