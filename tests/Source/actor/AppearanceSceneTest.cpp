// Dressing the player model with the sample item models of the embedded
// data: the copies hang under their bones, the cloned shaders carry the
// textures, the meshes are private, and undressing gives the groups back.
#include <gtest/gtest.h>

#include "InSourceDir.h"
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelShader.h"
#include "Engine/scene/BrelShaderManager.h"
#include "actor/Appearance.h"
#include "data/ItemRecord.h"
#include "data/ItemTable.h"

namespace {

// Reference-counted item groups "./Resource/model/<Model>/", as the
// shell's item resources keep them.
std::map<std::string, int> g_groups;
// Takes one reference on the item's group. Just the first reference creates the group, adds its
// folder and loads it; later calls raise the count and still return true. An item with an empty
// model is refused before the map is touched, so it leaves no entry behind.
bool LoadGroup(void*, const SItemRecord& item) {
  if (item.Model.empty()) return false;
  BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
  if (g_groups[item.Model]++ == 0) {
    g.CreateResourceGroup(item.Model);
    g.AddResourceLocation("./Resource/model/" + std::string(item.Model) + "/", "FileSystem", item.Model, true);
    g.LoadResourceGroup(item.Model);
  }
  return true;
}
// Drops one reference and returns true just when that was the last one and the group was
// destroyed. An unknown group or one already at 0 returns false, so the count can't go negative.
// The entry stays in the map at 0, which lets the test check it after undressing.
bool UnloadGroup(void*, const SItemRecord& item) {
  auto it = g_groups.find(item.Model);
  if (it == g_groups.end() || it->second == 0) return false;
  if (--it->second == 0) BrelResourceGroupManager::GetSingleton().DestroyResourceGroup(item.Model);
  return it->second == 0;
}

// Fills the item table with one record per sample model and resets the model and shader singletons
// after the test. The ids are local to this fixture; what ties a record to the embedded data is
// its model name.
class SampleFigure : public InSourceDir {
 protected:
  void SetUp() override {
    InSourceDir::SetUp();
    BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
    // The resource manager is a singleton and TearDown leaves this group in place, so the group
    // may already exist when another test on this fixture starts.
    if (!g.IsExistsResourceGroup("Player")) {
      g.CreateResourceGroup("Player");
      g.AddResourceLocation("./Resource/character/player", "FileSystem", "Player", true);
    }
    const struct {
      int32_t id;
      const char* model;
    } items[] = {{1101, "1_hair_01"}, {1001, "1_face_01_0"}, {1201, "1_top_01"},
                 {1301, "1_bottom_01"}, {1401, "1_shoes_01"}, {1601, "1_glasses_01"}};
    for (const auto& i : items) {
      auto r = std::make_unique<SItemRecord>();
      r->Index = i.id;
      r->Model = i.model;
      m_table.Put(std::move(r));
    }
  }
  void TearDown() override {
    // Shaders are looked up by name in a singleton, so clones left over from one test could
    // satisfy the lookups of the next. The figure is a local of the test body and is already gone
    // by this point.
    BrelModelManager::GetSingleton().RemoveAll();
    BrelShaderManager::GetSingleton().RemoveAll();
    InSourceDir::TearDown();
  }
  // Name of the texture in the first stage of the first pass. A shader that isn't found gives an
  // empty string, so the comparison fails with a readable message instead of dereferencing null.
  // The empty string is static because the function returns a reference.
  static const BrelString& Texture(const char* shader) {
    static const BrelString none;
    BrelShaderPtr s = BrelShaderManager::GetSingleton().Find(shader);
    if (!s) return none;
    return s->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->GetTextureName();
  }
  CItemTable m_table;
};

TEST_F(SampleFigure, DressedPlayerShowsItsItems) {
  BrelModelNode figure("player");
  ASSERT_NE(figure.GetSubHierarchy("head"), nullptr);
  CItemTableAppearance items(m_table);
  CSceneAppearance scene(figure, &LoadGroup, &UnloadGroup, nullptr);
  CAppearance look;
  // Slots go by position: hair, face, upper, lower, shoes, then glasses at index 6. An id of 0
  // leaves its slot empty.
  look.Dress(AppearanceSlots{1101, 1001, 1201, 1301, 1401, 0, 1601, 0, 0, 0, 0, 0}, items, scene, true);

  EXPECT_NE(figure.GetSubHierarchy("head")->GetChild("1_hair_01"), nullptr);
  EXPECT_NE(figure.GetSubHierarchy("top")->GetChild("1_top_01"), nullptr);
  EXPECT_NE(figure.GetSubHierarchy("top")->GetChild("1_bottom_01"), nullptr);
  // One shoes record yields two children, the model name with L and with R, each under its own
  // bone.
  EXPECT_NE(figure.GetSubHierarchy("shoesL")->GetChild("1_shoes_01L"), nullptr);
  EXPECT_NE(figure.GetSubHierarchy("shoesR")->GetChild("1_shoes_01R"), nullptr);
  const BrelNode* glasses = figure.GetSubHierarchy("head")->GetChild("1_glasses_01")->AsNode();
  ASSERT_NE(glasses, nullptr);
  EXPECT_EQ(glasses->GetRenderState(2), 0u);

  // Skin tone 0 from the face model's last character; garments by number.
  EXPECT_EQ(Texture("1_hair_01/body"), "bodyW.dds");
  EXPECT_EQ(Texture("1_hair_01/hair"), "00001");
  EXPECT_EQ(Texture("1_top_01/body"), "bodyW.dds");
  EXPECT_EQ(Texture("1_bottom_01/lower"), "00001");
  EXPECT_EQ(Texture("1_shoes_01L/body"), "bodyW.dds");
  EXPECT_EQ(Texture("1_shoes_01R/shoes"), "00001");
  EXPECT_EQ(Texture("1_glasses_01/ACC_FACE_B"), "00001");
  // The face item hangs no model of its own. Its texture goes onto the face shader of the hair
  // model, as the model name plus ".dds" with 10 frames.
  BrelShaderPtr face = BrelShaderManager::GetSingleton().Find("1_hair_01/face");
  ASSERT_TRUE(face);
  EXPECT_EQ(face->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->GetTextureName(), "1_face_01_0.dds");
  EXPECT_EQ(face->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->GetFrameCount(), 10);
  EXPECT_GE(look.ExpressionShader(), 0);

  // The hung copy has a mesh of its own; the item model keeps its own.
  const auto* hung = dynamic_cast<const BrelEntity*>(
      figure.GetSubHierarchy("head")->GetChild("1_hair_01")->GetSubHierarchy("1_hair_01"));
  // The cast gives null when the node is missing or isn't an entity, and the mesh comparison below
  // dereferences both pointers, hence ASSERT rather than EXPECT.
  ASSERT_NE(hung, nullptr);
  const BrelModelPtr model = BrelModelManager::GetSingleton().GetByName("1_hair_01");
  const auto* proto = dynamic_cast<const BrelEntity*>(model->GetRoot()->GetSubHierarchy("1_hair_01"));
  ASSERT_NE(proto, nullptr);
  EXPECT_NE(hung->GetMesh(), proto->GetMesh());

  EXPECT_EQ(g_groups["1_top_01"], 1);
  look.Undress(items, scene);
  // Emptied groups keep their map entries, so this loop covers every group the dressing loaded.
  // The check after it asks the resource manager itself, not just the counter.
  for (const auto& [name, count] : g_groups) EXPECT_EQ(count, 0) << name;
  EXPECT_FALSE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup("1_top_01"));
}

}  // namespace
