#include <gtest/gtest.h>

#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelShaderManager.h"
#include "Engine/scene/BrelTextureManager.h"

namespace {
const BrelString kRes = YB_TEST_DATA_DIR "/res";
}

TEST(BrelResourceTest, GroupsResolveNamesAndLoadsBalance) {
  auto& groups = BrelResourceGroupManager::GetSingleton();
  auto& models = BrelModelManager::GetSingleton();
  const int64_t loads0 = BrelResourceStats::Loads(BrelResourceKind::Model);
  const int64_t unloads0 = BrelResourceStats::Unloads(BrelResourceKind::Model);

  ASSERT_TRUE(groups.CreateResourceGroup("Player"));
  EXPECT_FALSE(groups.CreateResourceGroup("Player"));
  ASSERT_TRUE(groups.CreateResourceGroup("Ball"));
  EXPECT_TRUE(groups.AddResourceLocation(kRes + "/player", "FileSystem", "Player", true));
  EXPECT_TRUE(groups.AddResourceLocation(kRes + "/ball", "FileSystem", "Ball", true));
  EXPECT_FALSE(groups.AddResourceLocation(kRes, "FileSystem", "NoGroup", true));
  EXPECT_TRUE(groups.LoadResourceGroup("Player"));

  {
    // Found recursively in a sub-folder, by name plus the default extension.
    BrelModelPtr p = models.GetByName("PlayerOrigin");
    ASSERT_TRUE(p->IsLoaded());
    EXPECT_EQ(p->GetGroup(), "Player");
    EXPECT_EQ(models.GetByName("PlayerOrigin"), p);  // loaded once
    BrelModelPtr b = models.GetByName("ball", "Ball");
    EXPECT_TRUE(b->IsLoaded());
    // Asked in the wrong group: a named empty object.
    BrelModelPtr wrong = models.GetByName("ball_in_player", "Player");
    EXPECT_FALSE(wrong->IsLoaded());
    EXPECT_EQ(wrong->GetName(), "ball_in_player");
    EXPECT_EQ(BrelResourceStats::Loads(BrelResourceKind::Model) - loads0, 2);

    // Animations by name from a library file in the groups.
    BrelModelNode n(p);
    auto* c = n.CreateAnimation("breathing");
    EXPECT_EQ(c->GetTimeMax(), 40.0f);
    EXPECT_TRUE(c->IsLoop());
  }
  // Destroying a group drops what was loaded from it.
  EXPECT_TRUE(groups.DestroyResourceGroup("Player"));
  EXPECT_FALSE(groups.DestroyResourceGroup("Player"));
  EXPECT_FALSE(groups.IsExistsResourceGroup("Player"));
  EXPECT_EQ(models.Find("PlayerOrigin"), nullptr);
  EXPECT_TRUE(models.Find("ball"));
  EXPECT_TRUE(groups.DestroyResourceGroup("Ball"));
  models.Remove("ball_in_player");
  EXPECT_EQ(BrelResourceStats::Loads(BrelResourceKind::Model) - loads0,
            BrelResourceStats::Unloads(BrelResourceKind::Model) - unloads0);
}

TEST(BrelResourceTest, ANameAskedBeforeItsGroupLoadsOnceTheGroupExists) {
  auto& groups = BrelResourceGroupManager::GetSingleton();
  auto& models = BrelModelManager::GetSingleton();
  const int64_t empties = BrelResourceStats::EmptyCreated(BrelResourceKind::Model);
  EXPECT_FALSE(models.GetByName("ball")->IsLoaded());
  EXPECT_FALSE(models.GetByName("ball")->IsLoaded());  // one empty object, not one per ask
  EXPECT_EQ(BrelResourceStats::EmptyCreated(BrelResourceKind::Model) - empties, 1);
  ASSERT_TRUE(groups.CreateResourceGroup("LateBall"));
  groups.AddResourceLocation(kRes + "/ball", "FileSystem", "LateBall", true);
  EXPECT_TRUE(models.GetByName("ball")->IsLoaded());
  groups.DestroyResourceGroup("LateBall");
  models.Remove("ball");
}

TEST(BrelResourceTest, SkinsCloneMeshesAndShaders) {
  BrelModelPtr m = BrelModelManager::GetSingleton().GetByName(YB_TEST_DATA_DIR "/runner.model");
  BrelModelNode figure(m);
  auto* part = dynamic_cast<BrelEntity*>(figure.GetSubHierarchy("10020"));
  ASSERT_TRUE(part);
  BrelModelNode other(m);
  auto* otherPart = dynamic_cast<BrelEntity*>(other.GetSubHierarchy("10020"));
  ASSERT_EQ(part->GetMesh(), otherPart->GetMesh());  // shared until cloned
  BrelMeshPtr mine = part->CloneMesh("", false);
  EXPECT_NE(mine, otherPart->GetMesh());
  BrelShaderPtr cloth = mine->CloneShader("10020/upper", "skinCloth", false, "");
  ASSERT_TRUE(cloth);
  EXPECT_FALSE(mine->CloneShader("10020/hair", "skinHair", false, ""));  // no such sub-mesh
  cloth->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->SetTexture("10023", 1, -1);
  EXPECT_EQ(mine->GetShader(1)->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->GetTextureName(), "10023");
  EXPECT_EQ(otherPart->GetMesh()->GetMaterials()[1], "skinCloth");
  auto& shaders = BrelShaderManager::GetSingleton();
  EXPECT_EQ(shaders.Find("10020/upper"), cloth);
  EXPECT_TRUE(shaders.Release(shaders.GetByName("skinCloth")));
  EXPECT_EQ(shaders.Find("skinCloth"), nullptr);
  // Textures: a missing file is a named empty texture.
  EXPECT_FALSE(BrelTextureManager::GetSingleton().GetByName("bodyW.dds")->IsLoaded());
}
