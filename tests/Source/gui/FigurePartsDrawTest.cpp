// A dressed menu figure: the shipped item part models hang on its bones
// with vertex data, and the renderer's draw list holds them with the item
// textures the figure's skin gave them.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "CommunityFixture.h"
#include "Engine/render/HungParts.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelResourceGroupManager.h"

namespace {

class FigurePartsDrawTest : public CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
    groups.CreateResourceGroup("FigureSkeleton");
    groups.AddResourceLocation("./Resource/gui/3d/", "FileSystem", "FigureSkeleton", true);
    groups.LoadResourceGroup("FigureSkeleton", true);
  }
};

TEST_F(FigurePartsDrawTest, DressedFigureDrawsItsPartsWithTheItemTextures) {
  // Hair, face, shirt, shorts, boots, glasses and gloves.
  const uint32_t look[12] = {1101, 1801, 1201, 1301, 1401, 0, 1601, 0, 1501, 0, 0, 0};
  std::unique_ptr<CGuiCharacter> figure(CGuiCharacter::Create(nullptr, look, nullptr));
  ASSERT_NE(figure, nullptr);
  figure->SetPosition(BrelVec3(2, 0, 3));
  figure->Update(0.0f, true, true);

  struct Want {
    const char* mesh;
    const char* bone;      // the figure's bone the part hangs on
    const char* folder;    // the item's model folder
    size_t sub;            // a sub-mesh that wears the item's numbered texture
  };
  const Want wants[] = {{"1_hair_01", "head", "1_hair_01", 1},        {"1_top_01", "top", "1_top_01", 1},
                        {"1_bottom_01", "top", "1_bottom_01", 1},    {"1_shoes_01L", "shoesL", "1_shoes_01", 0},
                        {"1_shoes_01R", "shoesR", "1_shoes_01", 0},  {"1_glasses_01", "head", "1_glasses_01", 0},
                        {"1_gloves_01", "shouzhiR7", "1_gloves_01", 0}};
  const std::vector<yb::render::HungPart> parts = yb::render::CollectHungParts(*figure);
  std::map<std::string, const yb::render::HungPart*> byMesh;
  for (const auto& p : parts) byMesh[p.entity->GetName()] = &p;
  // The figure's own body and face are its model's meshes, drawn with it.
  EXPECT_EQ(byMesh.count("body"), 0u);
  EXPECT_EQ(byMesh.count("face"), 0u);
  for (const Want& w : wants) {
    SCOPED_TRACE(w.mesh);
    auto it = byMesh.find(w.mesh);
    ASSERT_NE(it, byMesh.end());
    const yb::render::HungPart& p = *it->second;
    ASSERT_NE(p.geometry, nullptr);
    EXPECT_FALSE(p.geometry->Empty());
    EXPECT_NE(p.folder.find(std::string("model/") + w.folder), std::string::npos) << p.folder;
    ASSERT_LT(w.sub, p.materials->size());
    // Every listed item's number is 1 with no offset: "00001" beside it.
    EXPECT_EQ(yb::render::MaterialTextureName((*p.materials)[w.sub]), "00001") << (*p.materials)[w.sub];
    // The part's space is its bone's, where the figure stands.
    const BrelNode* bone = figure->GetSubNode(w.bone);
    ASSERT_NE(bone, nullptr);
    const BrelVec3 at = p.world.GetTranslation(), want = bone->GetWorldMatrix().GetTranslation();
    EXPECT_NEAR(at.x, want.x, 1e-4f);
    EXPECT_NEAR(at.y, want.y, 1e-4f);
    EXPECT_NEAR(at.z, want.z, 1e-4f);
  }
  // A skin tone on the shirt's bare arms (the face record ends in 0).
  EXPECT_EQ(yb::render::MaterialTextureName((*byMesh.at("1_top_01")->materials)[0]), "bodyW.dds");
  // A hidden part is not drawn.
  auto* gloves = const_cast<BrelEntity*>(byMesh.at("1_gloves_01")->entity);
  gloves->EnableRender(false);
  bool glovesListed = false;
  for (const auto& p : yb::render::CollectHungParts(*figure)) glovesListed |= p.entity == gloves;
  EXPECT_FALSE(glovesListed);
}

}  // namespace
