#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelShaderManager.h"
#include "Engine/scene/BrelTextureManager.h"

namespace {
const BrelString kRes = std::string(YB_TEST_DATA_DIR) + "/res";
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
  BrelModelPtr m = BrelModelManager::GetSingleton().GetByName(std::string(YB_TEST_DATA_DIR) + "/runner.model");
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
  // A copy of the copy (a second garment recoloured) keeps drawing the
  // private shader: its sub-mesh's material names no manager entry once
  // the copy is taken out of the manager.
  BrelMeshPtr again = part->CloneMesh("", false);
  EXPECT_NE(again, mine);
  EXPECT_EQ(again->GetMaterials()[1], "10020/upper");
  EXPECT_EQ(again->GetShader(1), cloth);
  auto& shaders = BrelShaderManager::GetSingleton();
  EXPECT_EQ(shaders.Find("10020/upper"), cloth);
  EXPECT_TRUE(shaders.Release(shaders.GetByName("skinCloth")));
  EXPECT_EQ(shaders.Find("skinCloth"), nullptr);
  // Textures: a missing file is a named empty texture.
  EXPECT_FALSE(BrelTextureManager::GetSingleton().GetByName("bodyW.dds")->IsLoaded());
}

// The search's order, with the files listed once: each folder before its
// sub-folders, sub-folders in byte order, in one folder the name as it is
// before the name with the extension; a group's own files when named.
TEST(BrelResourceTest, ASearchTakesTheFirstFileInTheGroupsOrder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("yb_resource_order_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto touch = [&](const std::string& rel) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << "x";
  };
  for (const char* f : {"one/b/x.anim", "one/a/x.anim", "one/a/deep/y.anim", "one/b/y.anim", "one/c/w", "one/c/w.anim",
                        "one/v.anim", "two/v.anim", "flat/sub/u.anim"})
    touch(f);
  auto& groups = BrelResourceGroupManager::GetSingleton();
  ASSERT_TRUE(groups.CreateResourceGroup("OrderOne"));
  ASSERT_TRUE(groups.CreateResourceGroup("OrderTwo"));
  ASSERT_TRUE(groups.CreateResourceGroup("OrderFlat"));
  groups.AddResourceLocation((root / "one").string(), "FileSystem", "OrderOne", true);
  groups.AddResourceLocation((root / "two").string(), "FileSystem", "OrderTwo", true);
  groups.AddResourceLocation((root / "flat").string(), "FileSystem", "OrderFlat", false);
  struct SCase {
    const char* name;
    const char* group;
    const char* found;  // under root; null: none
  };
  const SCase cases[] = {
      {"x", "", "one/a/x.anim"},       {"y", "", "one/a/deep/y.anim"}, {"w", "", "one/c/w"},
      {"v", "", "one/v.anim"},         {"v", "OrderTwo", "two/v.anim"}, {"u", "", nullptr},
      {"x", "OrderTwo", nullptr},      {"nothing", "", nullptr},
  };
  for (const SCase& c : cases) {
    BrelString path, group;
    const bool found = groups.FindResourceFile(c.name, c.group, ".anim", path, group);
    EXPECT_EQ(found, c.found != nullptr) << c.name << " in " << c.group;
    if (found && c.found) {
      EXPECT_EQ(fs::path(path.c_str()), root / c.found) << c.name;
    }
    // Only a name with no file anywhere is said to have none.
    EXPECT_EQ(groups.MayHaveFile(c.name, ".anim"), c.found != nullptr || std::string(c.name) == "x") << c.name;
  }
  EXPECT_TRUE(groups.MayHaveFile("sub/u", ".anim"));  // a folder part: only the full search can tell
  // A location added later is searched too.
  touch("late/nothing.anim");
  groups.AddResourceLocation((root / "late").string(), "FileSystem", "OrderTwo", true);
  EXPECT_TRUE(groups.MayHaveFile("nothing", ".anim"));
  for (const char* g : {"OrderOne", "OrderTwo", "OrderFlat"}) groups.DestroyResourceGroup(g);
  fs::remove_all(root);
}
