// A node written as a model file and read back: its nodes become bones at
// their present poses, a model's meshes keep their vertices where the
// scene shows them now, and names become single unique tokens.
#include <gtest/gtest.h>

#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelModelWriter.h"

namespace {

BrelModelPtr Legs() {
  BrelString error;
  BrelModelPtr m = BrelModel::Parse(BrelString("legs"), BrelString(),
                                    "ybmodel 1\nbone Hip - 0 1 0\nbone Foot Hip 0 -1 0\nmesh Hip shin cloth\n"
                                    "vert 0 0 0 0 1 0 0.25 0.5\nvert 1 0 0 0 1 0 1 0 Foot 1\n"
                                    "vert 0 1 0 0 1 0 0 1 Hip 0.5 Foot 0.5\ntri 0 0 1 2\n",
                                    BrelString("legs.model"), error);
  EXPECT_TRUE(m) << static_cast<const std::string&>(error);
  return m;
}

TEST(BrelModelWriterTest, NodesBecomeBonesAndMeshesKeepTheirPresentPose) {
  BrelModelPtr legs = Legs();
  ASSERT_TRUE(legs);
  BrelNode world("world");
  auto* team = new BrelNode("team one");
  team->SetPosition(BrelVec3(5, 0, 0));
  world.AddChild(team);
  auto* player = new BrelModelNode(legs);
  team->AddChild(player);
  BrelNode* foot = player->GetSubNode("Foot");
  ASSERT_NE(foot, nullptr);
  foot->SetPosition(BrelVec3(0, -0.5f, 0));  // the foot lifted by half a metre
  world.AddChild(new BrelNode("team one"));  // a second node of the same name

  std::string text, error;
  ASSERT_TRUE(WriteNodeModel(&world, text, error));
  BrelString parseError;
  BrelModelPtr back = BrelModel::Parse(BrelString("dump"), BrelString(), text, BrelString("kjp_000.tsm"), parseError);
  ASSERT_TRUE(back) << static_cast<const std::string&>(parseError) << "\n" << text;

  // Names keep their blanks (written quoted).
  for (const char* bone : {"team one", "legs", "Hip", "Foot", "team one_2"}) EXPECT_GE(back->FindBone(bone), 0) << bone;
  EXPECT_EQ(back->GetBindMatrix(back->FindBone("Foot")).GetTranslation().y, 0.5f);
  ASSERT_EQ(back->GetMeshes().size(), 1u);
  const auto& mesh = back->GetMeshes()[0];
  EXPECT_EQ(mesh.bone, back->FindBone("Hip"));
  ASSERT_EQ(mesh.materials.size(), 1u);
  EXPECT_EQ(static_cast<const std::string&>(mesh.materials[0]), "cloth");
  ASSERT_TRUE(mesh.geometry);
  const auto& v = mesh.geometry->vertices;
  ASSERT_EQ(v.size(), 3u);
  // Hip did not move: its vertex only follows the team node; the foot's
  // vertex rose with the foot; the shared one rose half as much.
  const float want[3][3] = {{5, 0, 0}, {6, 0.5f, 0}, {5, 1.25f, 0}};
  for (size_t i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[i].position[k], want[i][k], 1e-5f) << i << "," << k;
  EXPECT_FLOAT_EQ(v[0].uv[0], 0.25f);
  EXPECT_FLOAT_EQ(v[0].uv[1], 0.5f);
  EXPECT_EQ(v[1].bones[0], back->FindBone("Foot") + 1);
  EXPECT_EQ(mesh.geometry->indices, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(BrelModelWriterTest, NoNodeWritesNothing) {
  std::string text, error;
  EXPECT_FALSE(WriteNodeModel(nullptr, text, error));
  EXPECT_FALSE(error.empty());
  BrelNode alone("alone");
  ASSERT_TRUE(WriteNodeModel(&alone, text, error));
  EXPECT_EQ(text, "ybmodel 1\n");
}

}  // namespace
