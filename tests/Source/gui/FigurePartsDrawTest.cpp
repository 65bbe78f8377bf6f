// A dressed menu figure: the shipped item part models hang on its bones
// with vertex data, and the renderer's draw list holds them with the item
// textures the figure's skin gave them.
#include <gtest/gtest.h>

#include "actor/Appearance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Source/gui/community/CommunityFixture.h"
#include "../../Engine/render/RenderFixture.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWindow.h"
#include "Engine/render/HungParts.h"
#include "Engine/render/ImageFile.h"
#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelMesh.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/render/WindowFrontEnd.h"
#include "Engine/scene/BrelShaderManager.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "actor/Appearance.h"
#include "actor/FigureSkin.h"
#include "gui/GuiPrevRoot.h"
#include "gui/room/RoomScene.h"
#include "gui/front/StageCharacter.h"
#include "gui/front/StageCloth.h"
#include "gui/shop/ShopCommon.h"
#include "gui/shop/StageLottery.h"
#include "gui/StageModel.h"
#include "gui/hud/StageResult.h"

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
  // The face strip of the face item shows the expression frame picked.
  const std::string& face = (*byMesh.at("1_hair_01")->materials)[2];
  EXPECT_EQ(yb::render::MaterialTextureName(face), "1_face_01_0.dds");
  EXPECT_TRUE(std::filesystem::exists("./Resource/model/1_face_01_0/1_face_01_0.dds"));
  figure->SetShaderFrame(7);
  float u0 = 0, du = 0;
  yb::render::MaterialFrameSpan(face, u0, du);
  EXPECT_FLOAT_EQ(du, 0.1f);
  EXPECT_FLOAT_EQ(u0, 0.7f);
  yb::render::MaterialFrameSpan((*byMesh.at("1_top_01")->materials)[1], u0, du);
  EXPECT_FLOAT_EQ(u0, 0.0f);
  EXPECT_FLOAT_EQ(du, 1.0f);
  // A hidden part is not drawn.
  auto* gloves = const_cast<BrelEntity*>(byMesh.at("1_gloves_01")->entity);
  gloves->EnableRender(false);
  bool glovesListed = false;
  for (const auto& p : yb::render::CollectHungParts(*figure)) glovesListed |= p.entity == gloves;
  EXPECT_FALSE(glovesListed);
}

// The match's figures (and the result screen's) show their side: the side's colour
// falls on the shirt and the shorts only, not on the skin of the arms and
// legs, the hair or the boots.
TEST_F(FigurePartsDrawTest, TheSidesColourFallsOnTheShirtAndShortsOnly) {
  const uint32_t look[12] = {1101, 1801, 1201, 1301, 1401, 0, 0, 0, 0, 0, 0, 0};
  std::unique_ptr<CGuiCharacter> figure(CGuiCharacter::Create(nullptr, look, nullptr));
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(WearSideColourOnFigure(*figure, 0x2850C8u), 2);
  const std::array<float, 4> blue = RgbColour(0x2850C8u);
  // The part's mesh entity (below its copied model root of the same name).
  const auto entity = [](const auto& self, const BrelHierarchy* h, const std::string& name) -> const BrelEntity* {
    if (const auto* e = dynamic_cast<const BrelEntity*>(h); e && h->GetName() == name) return e;
    for (int i = 0; h && i < h->GetChildCount(); ++i)
      if (const BrelEntity* e = self(self, h->GetChild(i), name)) return e;
    return nullptr;
  };
  const auto recolour = [&](const char* mesh, size_t sub) {
    const BrelEntity* e = entity(entity, figure.get(), mesh);
    const BrelShaderPtr s = e && e->GetMesh() ? e->GetMesh()->GetShader(static_cast<int>(sub)) : nullptr;
    return s ? s->GetBestTechnique()->GetPass(0)->GetRecolour() : BrelColor(0, 0, 0, -1);
  };
  const struct {
    const char* mesh;
    size_t sub;
    bool sided;
  } cases[] = {{"1_top_01", 1, true}, {"1_bottom_01", 1, true}, {"1_top_01", 0, false},
               {"1_hair_01", 1, false}, {"1_shoes_01L", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mesh) + " " + std::to_string(c.sub));
    const BrelColor got = recolour(c.mesh, c.sub);
    ASSERT_GE(got.a, 0.0f);  // the part and its copy exist
    if (c.sided) EXPECT_EQ(got, BrelColor(blue[0], blue[1], blue[2], blue[3]));
    else EXPECT_EQ(got.a, 0.0f);
  }
}

// In the room each figure wears his own clothes as his look gives them (a
// green tracksuit shows green there): no side's colour falls on any garment,
// on either side's places.
TEST_F(FigurePartsDrawTest, TheRoomsFiguresWearTheirOwnClothes) {
  CRoomScene scene;
  std::unique_ptr<BrelNode> root(CRoomScene::BuildTree());
  SRoomSceneMember m;
  m.occupied = true;
  m.sex = 1;
  m.name = u"Me";
  m.appearance = {1101, 1801, 1201, 1301, 1401, 0, 0, 0, 0, 0, 0, 0};
  const auto recoloured = [](const auto& self, const BrelHierarchy* h) -> int {
    int n = 0;
    if (const auto* e = dynamic_cast<const BrelEntity*>(h); e && e->GetMesh())
      for (size_t i = 0; i < e->GetMesh()->GetMaterials().size(); ++i)
        if (const BrelShaderPtr sh = e->GetMesh()->GetShader(static_cast<int>(i)))
          n += sh->GetBestTechnique() && sh->GetBestTechnique()->GetPass(0) &&
               sh->GetBestTechnique()->GetPass(0)->GetRecolour().a > 0.0f;
    for (int i = 0; h && i < h->GetChildCount(); ++i) n += self(self, h->GetChild(i));
    return n;
  };
  for (int place : {0, 1}) {
    SCOPED_TRACE(place);
    scene.DrawMember(root.get(), place, m, false);
    const CGuiCharacter* figure = scene.Figure(place);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(recoloured(recoloured, figure), 0);
  }
  scene.Clear(root.get());
}

// Hair worn on a look that names no face (a character whose base look the
// server left empty): the head model's face wears the skin tone, not the
// untextured template, which drew a white square over the face.
TEST_F(FigurePartsDrawTest, HairOnALookWithoutAFaceKeepsASkinColouredFace) {
  const uint32_t look[12] = {1101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::unique_ptr<CGuiCharacter> figure(CGuiCharacter::Create(nullptr, look, nullptr));
  ASSERT_NE(figure, nullptr);
  figure->Update(0.0f, true, true);
  const std::vector<yb::render::HungPart> parts = yb::render::CollectHungParts(*figure);
  const yb::render::HungPart* hair = nullptr;
  for (const auto& p : parts) hair = p.entity->GetName() == "1_hair_01" ? &p : hair;
  ASSERT_NE(hair, nullptr);
  ASSERT_GT(hair->materials->size(), 2u);
  // Head skin (0) and face (2) in the first tone, the hair its number.
  EXPECT_EQ(yb::render::MaterialTextureName((*hair->materials)[0]), "bodyW.dds");
  EXPECT_EQ(yb::render::MaterialTextureName((*hair->materials)[2]), "bodyW.dds");
  EXPECT_EQ(yb::render::MaterialTextureName((*hair->materials)[1]), "00001");
}

TEST_F(FigurePartsDrawTest, TheShippedIdleMoveBendsTheShirtWithTheArms) {
  const uint32_t look[12] = {1101, 1801, 1201, 1301, 1401, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<SAnimEntry> idle = {{0, "rest_w", 0}};
  std::unique_ptr<CGuiCharacter> figure(CGuiCharacter::Create(nullptr, look, &idle));
  ASSERT_NE(figure, nullptr);
  // The sleeve's vertices weighted wholly to the right hand, and one to the hips.
  auto where = [&](const char* bone) {
    figure->Update(0.0f, true, true);
    for (const auto& p : yb::render::CollectHungParts(*figure)) {
      if (p.entity->GetName() != "1_top_01") continue;
      for (const BrelVertex& v : p.geometry->vertices) {
        const size_t slot = v.bones[0];
        const size_t i = slot - static_cast<size_t>(p.geometry->skinBase);
        if (v.weights[0] == 1.0f && slot >= static_cast<size_t>(p.geometry->skinBase) &&
            i < p.geometry->skinBones.size() && p.geometry->skinBones[i].name == bone)
          return yb::render::SkinPosition(v, p.skin);
      }
    }
    ADD_FAILURE() << "no shirt vertex on " << bone;
    return BrelVec3(0, 0, 0);
  };
  const BrelVec3 hand0 = where("Bip01_R_Hand"), hip0 = where("Bip01");
  // A quarter of the move (15 of its 60 frames): the arm has swung forward.
  for (int i = 0; i < 30; ++i) figure->Update(1.0f / 60.0f, true, true);
  const BrelVec3 hand1 = where("Bip01_R_Hand"), hip1 = where("Bip01");
  EXPECT_GT((hand1 - hand0).Length(), 0.02f);
  EXPECT_LT((hip1 - hip0).Length(), 1e-4f);
}

TEST_F(FigurePartsDrawTest, EveryMoveTheMenuScreensAskForShipsAndPlaysOnADressedFigure) {
  std::vector<std::vector<SAnimEntry>> lists = {stage_model::IdleCycle(), RoomAnimations(),
                                                CStageResult::AnimationTable(), CStageCharacter::Animations()};
  std::set<std::string> names;
  for (const auto& list : lists)
    for (const SAnimEntry& e : list) names.insert(e.name);
  // Moves the figure's own model carries (the match's standing still).
  const std::set<std::string> ownModel = {"breathing"};
  const uint32_t look[12] = {1101, 1801, 1201, 1301, 1401, 0, 0, 0, 0, 0, 0, 0};
  const char* const bones[] = {"Bip01", "Bip01_Spine", "Bip01_Head", "head", "Bip01_R_Hand", "shouzhiR7",
                               "Bip01_L_Hand", "Bip01_R_Foot", "Bip01_L_Foot"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    if (!ownModel.count(name)) {
      EXPECT_TRUE(std::filesystem::exists("./Resource/gui/3d/" + name + ".anim"));
    }
    const std::vector<SAnimEntry> one = {{0, name, 0}};
    std::unique_ptr<CGuiCharacter> figure(CGuiCharacter::Create(nullptr, look, &one));
    ASSERT_NE(figure, nullptr);
    BrelAnimationController* c = figure->GetAnimationAt(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetName(), name);
    EXPECT_GT(c->GetTimeMax(), 0.0f);
    if (ownModel.count(name)) continue;
    figure->Update(0.0f, true, true);
    std::vector<BrelMat4> rest;
    for (const char* b : bones) rest.push_back(figure->GetSubNode(b)->GetWorldMatrix());
    // Within the move's first second the skeleton leaves its bind pose.
    float moved = 0.0f;
    for (int f = 0; f < 30; ++f) {
      figure->Update(1.0f / 30.0f, true, true);
      for (size_t i = 0; i < std::size(bones); ++i) {
        const BrelMat4 now = figure->GetSubNode(bones[i])->GetWorldMatrix();
        for (int r = 0; r < 4; ++r)
          for (int k = 0; k < 4; ++k) moved = std::max(moved, std::fabs(now.m[r][k] - rest[i].m[r][k]));
      }
    }
    EXPECT_GT(moved, 0.02f);
  }
}

// The chosen character's move (the character screen's id 1) loops while it
// stays chosen: through the whole loop its feet stay on its stand and its
// hands below its head, so no moment of it reads as a figure left floating
// with its arms up.
TEST_F(FigurePartsDrawTest, TheChosenCharactersHopKeepsItsFeetOnTheStand) {
  std::string chosen;
  for (const SAnimEntry& e : CStageCharacter::Animations())
    if (e.id == 1) chosen = e.name;
  ASSERT_FALSE(chosen.empty());
  const uint32_t look[12] = {1101, 1801, 1201, 1301, 1401, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<SAnimEntry> one = {{0, chosen, 0}};
  std::unique_ptr<CGuiCharacter> figure(CGuiCharacter::Create(nullptr, look, &one));
  ASSERT_NE(figure, nullptr);
  BrelAnimationController* c = figure->GetAnimationAt(0);
  ASSERT_NE(c, nullptr);
  auto y = [&](const char* bone) { return figure->GetSubNode(bone)->GetWorldMatrix().m[3][1]; };
  // An arm hangs from its hand bone (at the shoulder) down along the bone's
  // own y axis: its reach is half a unit down that axis.
  auto reach = [&](const char* bone) {
    const BrelMat4 m = figure->GetSubNode(bone)->GetWorldMatrix();
    return m.m[3][1] - 0.5f * m.m[1][1];
  };
  figure->Update(0.0f, true, true);
  const float foot0 = y("Bip01_R_Foot");
  float lowest = foot0, highest = foot0, handOverHead = -1.0f;
  // The whole loop at 30 frames a second, and a little more.
  const int frames = static_cast<int>(c->GetTimeMax()) + 10;
  for (int f = 0; f < frames; ++f) {
    figure->Update(1.0f / 30.0f, true, true);
    lowest = std::min({lowest, y("Bip01_R_Foot"), y("Bip01_L_Foot")});
    highest = std::max({highest, y("Bip01_R_Foot"), y("Bip01_L_Foot")});
    handOverHead =
        std::max({handOverHead, reach("Bip01_R_Hand") - y("Bip01_Head"), reach("Bip01_L_Hand") - y("Bip01_Head")});
  }
  EXPECT_LT(highest - foot0, 0.06f);
  EXPECT_LT(foot0 - lowest, 0.06f);
  EXPECT_LT(handOverHead, 0.0f);
}

TEST_F(FigurePartsDrawTest, EveryWearableItemHangsAPartModelWithItsTextureAndPreview) {
  // The first woman's and man's default looks (DefaultCharacter.xml).
  const std::map<int, std::vector<uint32_t>> looks = {
      {2, {1102, 1801, 1201, 1301, 1402, 0, 0, 0, 0, 0, 0, 0}},
      {1, {1101, 1801, 1201, 1301, 1402, 0, 0, 0, 0, 0, 0, 0}}};
  std::vector<const SItemRecord*> wearable;
  data->m_apItems.ForEach([&](const SItemRecord& r) {
    // Faces are a texture, sets spread their members, the body effect is no model.
    if (r.Equip != 0 && r.Type != 1 && r.SubType != 100 && r.Equip != (1u << 7)) wearable.push_back(&r);
  });
  ASSERT_GE(wearable.size(), 14u);
  std::vector<std::string> printed;
  BREL_SetPrintCapture([&](int, const std::string& line) { printed.push_back(line); });
  for (const SItemRecord* item : wearable) {
    const std::string model = item->Model;
    for (const auto& [sex, base] : looks) {
      if (item->ReqSex != 0 && item->ReqSex != sex) continue;
      SCOPED_TRACE(model + " sex " + std::to_string(sex));
      std::vector<uint32_t> look = base;
      int first = -1;
      for (int slot = 0; slot < 12; ++slot)
        if (item->Equip & (1u << slot)) {
          look[static_cast<size_t>(slot)] = static_cast<uint32_t>(item->Index);
          if (first < 0) first = slot;
        }
      printed.clear();
      std::unique_ptr<CGuiCharacter> figure(CGuiCharacter::Create(nullptr, look.data(), nullptr));
      ASSERT_NE(figure, nullptr);
      figure->Update(0.0f, true, true);
      EXPECT_TRUE(printed.empty()) << printed.front();
      // Shoes and ankle bands hang a half on each foot.
      const bool pair = first == 4 || first == 10;
      const std::vector<std::string> meshes = pair ? std::vector<std::string>{model + "L", model + "R"}
                                                   : std::vector<std::string>{model};
      const auto parts = yb::render::CollectHungParts(*figure);
      char number[16];
      std::snprintf(number, sizeof number, "%05d", std::atoi(model.c_str()) + item->TextureOffset);
      for (const std::string& mesh : meshes) {
        const yb::render::HungPart* part = nullptr;
        for (const auto& p : parts) part = p.entity->GetName() == mesh ? &p : part;
        ASSERT_NE(part, nullptr) << mesh;
        ASSERT_NE(part->geometry, nullptr);
        EXPECT_FALSE(part->geometry->Empty());
        // Weighted over the figure's bones.
        EXPECT_FALSE(part->geometry->skinBones.empty());
        bool numbered = false;
        for (const BrelString& m : *part->materials) numbered |= yb::render::MaterialTextureName(m) == number;
        EXPECT_TRUE(numbered) << mesh << " wears no " << number;
        EXPECT_TRUE(std::filesystem::exists(part->folder + "/" + number + ".bmp")) << part->folder;
      }
    }
    // The turntable shows the same part's shapes.
    CGUIPrevRoot turntable;
    printed.clear();
    turntable.ShowItem(static_cast<uint32_t>(item->Index));
    ASSERT_NE(turntable.Model(), nullptr) << model;
    ASSERT_TRUE(turntable.Model()->GetModel());
    const auto& previewMeshes = turntable.Model()->GetModel()->GetMeshes();
    ASSERT_EQ(previewMeshes.size(), 1u) << model;
    ASSERT_TRUE(previewMeshes[0].geometry);
    EXPECT_FALSE(previewMeshes[0].geometry->Empty()) << model;
    EXPECT_TRUE(printed.empty()) << printed.front();
  }
  BREL_SetPrintCapture(nullptr);
}

// A dressed figure in the game window through the whole idle move: the
// skeleton's own bare body (its shirt-red arms and torso) never shows
// through the blue clothes. It bent straight from hand to shoulder under the
// sleeves, which bend at their ends, and flickered out of the forearms as a
// red band.
TEST_F(FigurePartsDrawTest, TheBareBodyUnderADressedFigureNeverShowsThroughItsClothes) {
  std::string why;
  if (!PrepareDisplay(&why)) GTEST_SKIP() << "no display for a GL 3.3 window: " << why;
  yb::render::WindowFrontEnd front;
  yb::WindowOptions o;
  o.width = 240;
  o.height = 320;
  o.hidden = true;
  ASSERT_TRUE(front.Open(o)) << front.GetError();
  // Spiky hair, a face, the blue jersey, shorts and boots; and a club
  // uniform's look, which leaves hair and face to the bare head.
  const uint32_t dressed[12] = {1101, 1801, 1202, 1302, 1402, 0, 0, 0, 0, 0, 0, 0};
  const uint32_t uniform[12] = {0, 0, 1202, 1302, 1402, 0, 0, 0, 0, 0, 0, 0};
  BrelScene scene;
  BrelCamera camera;
  camera.SetFov(30);
  camera.SetAspect(240.0f / 320.0f);
  camera.SetClip(0.5f, 50);
  scene.SetCamera(&camera);
  BrelCamera::SetCurrent(&camera);
  for (const uint32_t* look : {dressed, uniform}) {
    SCOPED_TRACE(look == dressed ? "dressed" : "uniform");
    const std::vector<SAnimEntry> idle = {{0, "rest_w", 0}};
    CGuiCharacter* figure = CGuiCharacter::Create(nullptr, look, &idle);
    ASSERT_NE(figure, nullptr);
    scene.AddChild(figure);
    int worst = 0, worstFrame = -1;
    // From the front and from the figure's right, a frame every 4 of the move.
    for (const BrelVec3 eye : {BrelVec3(0, 1.1f, 4.2f), BrelVec3(4.2f, 1.1f, 0.3f)}) {
      camera.LookAt(eye, BrelVec3(0, 0.95f, 0), BrelVec3(0, 1, 0));
      for (int frame = 0; frame < 64; ++frame) {
        camera.Update(0, true, true);
        scene.Update(frame == 0 ? 0.0f : 4.0f / 60.0f, true, true);
        front.Renderer().BeginFrame(240, 320, yb::render::Rgba{0, 0, 0, 1});
        front.Renderer().DrawScene(scene);
        front.Renderer().EndFrame();
        yb::render::Image img;
        ASSERT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
        // Below the chin (the face's mouth is red as well): the screen row of
        // the neck's height.
        const BrelVec4 neck = camera.GetViewProjection().Transform(BrelVec4(BrelVec3(0, 1.5f, 0), 1));
        const int top = static_cast<int>((0.5f - neck.y / neck.w * 0.5f) * 320.0f);
        int red = 0;
        for (int y = std::max(top, 0); y < img.height; ++y)
          for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
            red += p[0] > p[1] + 70 && p[0] > p[2] + 70;
          }
        if (red > worst) worst = red, worstFrame = frame;
      }
    }
    EXPECT_EQ(worst, 0) << "red pixels of the bare body in frame " << worstFrame;
    scene.RemoveChild(figure);
    delete figure;
  }
  BrelCamera::SetCurrent(nullptr);
  front.Close();
}

// A figure's private material copies leave the shader table with it, so
// rebuilding a figure look after look leaves the table as it was; a copy of
// the same name that a newer figure holds stays while that figure lives.
TEST_F(FigurePartsDrawTest, AFiguresMaterialCopiesLeaveTheShaderTableWithIt) {
  BrelShaderManager& shaders = BrelShaderManager::GetSingleton();
  const uint32_t a[12] = {1101, 1801, 1201, 1301, 1401, 0, 1601, 0, 1501, 1511, 1521, 0};
  const uint32_t b[12] = {1103, 1802, 1202, 1302, 1402, 0, 0, 0, 0, 0, 0, 0};
  {
    std::unique_ptr<CGuiCharacter> warm(CGuiCharacter::Create(nullptr, a, nullptr));
    warm.reset(CGuiCharacter::Create(warm.release(), b, nullptr));
  }
  const size_t before = shaders.GetCount();
  CGuiCharacter* figure = CGuiCharacter::Create(nullptr, a, nullptr);
  ASSERT_NE(figure, nullptr);
  EXPECT_TRUE(shaders.Find("1_hair_01/hair") != nullptr);
  EXPECT_TRUE(shaders.Find("1_armband_01/ACC_ARM") != nullptr);
  for (int i = 0; i < 10; ++i) figure = CGuiCharacter::Create(figure, i % 2 ? a : b, nullptr);
  // The same look twice: the older one goes, the newer one's copies stay.
  CGuiCharacter* twin = CGuiCharacter::Create(nullptr, a, nullptr);
  delete figure;
  EXPECT_TRUE(shaders.Find("1_hair_01/hair") != nullptr);
  delete twin;
  EXPECT_TRUE(shaders.Find("1_hair_01/hair") == nullptr);
  EXPECT_TRUE(shaders.Find("1_armband_01/ACC_ARM") == nullptr);
  EXPECT_EQ(shaders.GetCount(), before);
  // The turntable's preview as well.
  {
    CGUIPrevRoot turntable;
    turntable.ShowItem(1202);
    ASSERT_NE(turntable.Model(), nullptr);
    EXPECT_GT(shaders.GetCount(), before);
  }
  EXPECT_EQ(shaders.GetCount(), before);
}

// A worn piece's icon shows it in the colour its texture gives it on the
// figure (a blue jersey's icon blue, not a white outline on a plate).
TEST_F(FigurePartsDrawTest, EveryWearablePiecesIconWearsItsTexturesColour) {
  const auto pixel = [](const yb::render::Image& img, int x, int y) {
    return &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
  };
  int checked = 0;
  data->m_apItems.ForEach([&](const SItemRecord& r) {
    if (r.Equip == 0 || r.Type == 1 || r.SubType == 100 || r.Model.empty() || r.Icon.empty()) return;
    const std::string model = r.Model, icon = r.Icon;
    SCOPED_TRACE(model + " icon " + icon);
    char number[16];
    std::snprintf(number, sizeof number, "%05d", std::atoi(model.c_str()) + r.TextureOffset);
    yb::render::Image texture, picture;
    std::string why;
    ASSERT_TRUE(yb::render::LoadImageFile(std::string(YB_RESOURCE_DIR) + "/model/" + model + "/" + number + ".bmp",
                                          texture, why)) << why;
    ASSERT_TRUE(yb::render::LoadImageFile(std::string(YB_RESOURCE_DIR) + "/gui/" + icon + "i.png", picture, why)) << why;
    const uint8_t* cloth = pixel(texture, 0, 0);
    int near = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* p = pixel(picture, x, y);
        near += std::abs(p[0] - cloth[0]) <= 24 && std::abs(p[1] - cloth[1]) <= 24 && std::abs(p[2] - cloth[2]) <= 24;
      }
    // At least a sixteenth of the 64 x 64 picture is the piece itself.
    EXPECT_GE(near, 256) << "of the texture's " << int{cloth[0]} << "," << int{cloth[1]} << "," << int{cloth[2]};
    ++checked;
  });
  EXPECT_GT(checked, 0);
}

// A card the game names by a colour is drawn in it: the bag's yellow and
// green cards are told apart from the other cards at a glance.
TEST_F(FigurePartsDrawTest, CardsNamedByAColourShowThatColour) {
  const struct {
    uint32_t item;
    uint8_t rgb[3];
  } cases[] = {{8506, {250, 205, 40}}, {8507, {60, 175, 80}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const SItemRecord* r = data->GetItem(static_cast<int32_t>(c.item));
    ASSERT_NE(r, nullptr);
    yb::render::Image picture;
    std::string why;
    ASSERT_TRUE(yb::render::LoadImageFile(std::string(YB_RESOURCE_DIR) + "/gui/" + r->Icon + "i.png", picture, why)) << why;
    int near = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
      near += std::abs(picture.rgba[i] - c.rgb[0]) <= 24 && std::abs(picture.rgba[i + 1] - c.rgb[1]) <= 24 &&
              std::abs(picture.rgba[i + 2] - c.rgb[2]) <= 24;
    EXPECT_GE(near, 256) << r->Name;
  }
}

}  // namespace

namespace {

struct CClothClientStub : IClothClient {
  void SendEquip(uint16_t, uint32_t) override {}
  void SendUnload(uint16_t, uint16_t) override {}
  void SendOpen(uint32_t) override {}
  void SendDrop(uint32_t) override {}
  void SendMove(uint32_t, uint16_t) override {}
  void SendFix(uint32_t, uint8_t, float, uint16_t) override {}
  void SendSeparateSet(uint32_t, const ClothParts&) override {}
  void SendCombineSet(uint32_t, uint32_t, const ClothParts&) override {}
  int32_t StarPoints() const override { return 0; }
  int64_t ServerSeconds() const override { return 1700000000; }
};

// A box of the 800 x 600 GUI.
struct SGuiBox {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(float x, float y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
  void Add(const SGuiBox& b) { Add(b.x0, b.y0), Add(b.x1, b.y1); }
  bool Empty() const { return x1 < x0; }
  bool Meets(const SGuiBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const BRELGUI::SRect& r) const { return x0 >= r.x && y0 >= r.y && x1 <= r.x + r.w && y1 <= r.y + r.h; }
};

std::ostream& operator<<(std::ostream& o, const SGuiBox& b) {
  return o << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1;
}

SGuiBox BoxOfRect(const BRELGUI::SRect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

// Where a box in a node's space shows through the camera.
void AddShown(const BrelCamera& cam, const BrelAABB& local, const BrelMat4& world, SGuiBox& box) {
  const BrelAABB b = BrelAABB::FromTransformedAABB(local, world);
  for (int k = 0; k < 8; ++k) {
    const BrelVec3 p((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z);
    const BrelVec4 v = cam.GetViewProjection().Transform(BrelVec4(p, 1.0f));
    box.Add((v.x / v.w + 1.0f) * 400.0f, (1.0f - v.y / v.w) * 300.0f);
  }
}

// The meshes at and below a node: each entity's box in its world place.
void AddShownMeshes(const BrelCamera& cam, const BrelHierarchy* h, SGuiBox& box) {
  if (!h) return;
  if (const auto* e = dynamic_cast<const BrelEntity*>(h); e && e->GetMesh())
    AddShown(cam, e->GetMesh()->GetAABB(), e->ComputeWorldMatrix(), box);
  for (int i = 0; i < h->GetChildCount(); ++i) AddShownMeshes(cam, h->GetChild(i), box);
}

// A figure as it shows: 0.9 wide (its sleeves) and 1.8 high from its feet.
SGuiBox FigureRoom(const BrelCamera& cam, const BrelNode* figure) {
  SGuiBox box;
  if (figure)
    AddShown(cam, BrelAABB(BrelVec3{-0.45f, 0.0f, 0.0f}, BrelVec3{0.45f, 1.8f, 0.0f}), figure->ComputeWorldMatrix(), box);
  return box;
}

}  // namespace

// Seen from where the shop scene's show camera comes to rest, each shop
// screen's selected item turns inside the window its layout draws for it,
// beside the figure (level with its body, not over its head) and clear of
// it through a whole turn; in the wardrobe it stays so once the piece is
// worn, and the lottery's prize turns clear of its prize panel.
TEST_F(FigurePartsDrawTest, TheShopScreensTurnTheirItemInItsWindowBesideTheFigure) {
  CGUICamera* cam = gui->GetCamera(2);
  ASSERT_NE(cam, nullptr);
  const auto frame = [&] {
    gui->MainCB();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  };
  const auto settle = [&] {
    for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frame();
    gui->PlayCameraAnimation(2, "camera_show", true);
    for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frame();
    frame();
  };
  // The preview's boxes through a whole turn of the turntable.
  const auto turning = [&](CGUIPrevRoot& root) {
    SGuiBox all;
    for (int i = 0; i < 64; ++i) {
      root.Update(0.0f, true, true);
      SGuiBox now;
      AddShownMeshes(*cam, root.Model(), now);
      all.Add(now);
    }
    return all;
  };
  const auto expectBeside = [&](const SGuiBox& item, const SGuiBox& figure, const char* window) {
    ASSERT_FALSE(item.Empty());
    ASSERT_FALSE(figure.Empty());
    ASSERT_NE(GuiQuery::FindWidget(window), nullptr) << window;
    EXPECT_TRUE(item.Inside(GuiQuery::FindWidget(window)->GetAbsRect())) << item << " in " << window;
    EXPECT_FALSE(item.Meets(figure)) << item << " over the figure " << figure;
    // Level with the body: its middle below the head (a figure's top sixth).
    const float head = figure.y0 + (figure.y1 - figure.y0) / 6.0f;
    EXPECT_GT((item.y0 + item.y1) / 2, head) << "the item hangs over the figure's head";
  };

  // The wardrobe: a tracksuit in the list, selected on opening, then worn.
  CClothClientStub client;
  auto* cloth = dynamic_cast<CStageCloth*>(gui->GetStage(GUI_STAGE_CLOTH));
  ASSERT_NE(cloth, nullptr);
  cloth->SetServices(&client, nullptr);
  cloth->SetMode(31);
  Own(40, 1701, 1, 2, 100);
  Me().m_mapInventory[40].m_aBlock[35] = 1;  // opened
  gui->OpenStage(GUI_STAGE_CLOTH, 3);
  cloth->Update();
  settle();
  ASSERT_EQ(cloth->Preview().Item(), 1701u);
  {
    SCOPED_TRACE("wardrobe");
    const SGuiBox figure = FigureRoom(*cam, cloth->Figure());
    expectBeside(turning(const_cast<CGUIPrevRoot&>(cloth->Preview().Root())), figure, "gui_cloth_preview_frame");
  }
  // Worn: the figure wears it and the worn slot keeps it turning beside it.
  Me().m_aContainers[0][2].erase(100);
  Me().m_aContainers[0][2][2] = 40;
  Me().m_mapInventory[40].SetPosition(2);
  yb::StoreLE<uint32_t>(Me().m_aData + 268 + 4 * 2, 40);
  cloth->OnGameEquipOK(7001, 2, 40);
  cloth->Update();
  frame();
  {
    SCOPED_TRACE("wardrobe, worn");
    EXPECT_EQ(cloth->Preview().Item(), 1701u);
    const SGuiBox figure = FigureRoom(*cam, cloth->Figure());
    expectBeside(turning(const_cast<CGUIPrevRoot&>(cloth->Preview().Root())), figure, "gui_cloth_preview_frame");
  }
  cloth->SetState(4);
  cloth->SetServices(nullptr, nullptr);

  // The other screens hang their turntable at their node and their figure at
  // the shop's; the longest previews (boots, the tracksuit) and a shirt.
  const uint32_t look[12] = {1101, 1801, 1701, 1701, 1401, 0, 0, 0, 0, 0, 0, 0};
  const uint32_t owned[12] = {};
  struct Screen {
    int slot;
    const char* node;
    const char* window;
  };
  for (const Screen& sc : {Screen{GUI_STAGE_COMMON_SHOP, "show_shop_node", "common_shop_preview_frame"},
                           Screen{GUI_STAGE_BACKPACK, "show_node", "backpack_preview_frame"},
                           Screen{GUI_STAGE_ITEMSTORE, "show_node", "itemstore_preview_frame"},
                           Screen{GUI_STAGE_LOTTERY, "show_shop_node", "lottery_prize_frame"}}) {
    SCOPED_TRACE(sc.node);
    CStage* stage = gui->GetStage(sc.slot);
    ASSERT_NE(stage, nullptr);
    CGuiCharacter* body = shop::BuildShopCharacter(*stage, nullptr, owned, look);
    ASSERT_NE(body, nullptr);
    body->Update(0.0f, true, true);
    const SGuiBox figure = FigureRoom(*cam, body);
    for (uint32_t item : {1401u, 1701u, 1201u}) {
      SCOPED_TRACE(item);
      CItemTurntable turntable;
      ASSERT_TRUE(turntable.Hang(*stage, sc.node));
      turntable.Show(item);
      ASSERT_NE(turntable.Root().Model(), nullptr);
      const SGuiBox shown = turning(turntable.Root());
      expectBeside(shown, figure, sc.window);
      if (sc.slot == GUI_STAGE_LOTTERY) {
        EXPECT_FALSE(shown.Meets(BoxOfRect(GuiQuery::FindWidget("gui_rotate_msg_01")->GetAbsRect())))
            << "under the prize panel";
      }
    }
    stage_model::Delete(body);
  }
}

namespace {

// The shop scene's show camera once its move has ended, as the shop screens
// show it.
CGUICamera* SettledShowCamera(CGUISystem& gui) {
  CGUICamera* cam = gui.GetCamera(2);
  if (!cam) return nullptr;
  const auto settle = [&] {
    for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) {
      gui.MainCB();
      gui.GetScene()->Update(1.0f / 60.0f, false, true);
    }
  };
  settle();
  gui.PlayCameraAnimation(2, "camera_show", true);
  settle();
  return cam;
}

// Where a dressed figure stands on a screen of the shop scene.
SGuiBox ShopFigureRoom(const BrelCamera& cam, CStage& stage) {
  const uint32_t look[12] = {1101, 1801, 1701, 1701, 1401, 0, 0, 0, 0, 0, 0, 0};
  const uint32_t owned[12] = {};
  CGuiCharacter* body = shop::BuildShopCharacter(stage, nullptr, owned, look);
  if (!body) return {};
  body->Update(0.0f, true, true);
  const SGuiBox room = FigureRoom(cam, body);
  stage_model::Delete(body);
  return room;
}

}  // namespace

// The emblem screen shares the shop scene's figure: the selected emblem's
// text, its buttons and the level panel stand clear of it (the text box is
// a white field that would hide its head), and Back stays off the menu
// bar's coin caption at the bottom left and its star-point plate.
TEST_F(FigurePartsDrawTest, TheEmblemScreensPanelsStandClearOfItsFigure) {
  CGUICamera* cam = SettledShowCamera(*gui);
  ASSERT_NE(cam, nullptr);
  CStage* stage = gui->GetStage(GUI_STAGE_EMBLEM);
  ASSERT_NE(stage, nullptr);
  const SGuiBox figure = ShopFigureRoom(*cam, *stage);
  ASSERT_FALSE(figure.Empty());
  for (const char* name : {"emblem_info_text", "emblem_Use", "emblem_Remove", "emblem_now", "emblem_next",
                           "emblem_exp_name0", "emblem_exp_name1", "emblem_general_name", "emblem_back"}) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_FALSE(BoxOfRect(w->GetAbsRect()).Meets(figure)) << name << " over the figure " << figure;
  }
  const BRELGUI::CWindow* caption = GuiQuery::FindWidget("gui_menu_money_caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(BoxOfRect(GuiQuery::FindWidget("emblem_back")->GetAbsRect()).Meets(BoxOfRect(caption->GetAbsRect())));
  for (const char* plate : {"gui_menu_bigstar_caption", "gui_menu_bigstar_figure"}) {
    const BRELGUI::CWindow* p = GuiQuery::FindWidget(plate);
    ASSERT_NE(p, nullptr) << plate;
    EXPECT_FALSE(BoxOfRect(GuiQuery::FindWidget("emblem_back")->GetAbsRect()).Meets(BoxOfRect(p->GetAbsRect()))) << plate;
  }
}

// The lottery's ball rolls in its own place, clear of the prize window
// beside the figure: the won item turns there once the ball has stopped, and
// a ball left in that window hid the prize after every draw.
TEST_F(FigurePartsDrawTest, TheLotterysBallRollsClearOfThePrizeWindowAndTheFigure) {
  gui->OpenStage(GUI_STAGE_LOTTERY, 3);
  CGUICamera* cam = SettledShowCamera(*gui);
  ASSERT_NE(cam, nullptr);
  auto* lottery = dynamic_cast<CStageLottery*>(gui->GetStage(GUI_STAGE_LOTTERY));
  ASSERT_NE(lottery, nullptr);
  ASSERT_NE(lottery->Ball(), nullptr);
  // The ball as it shows: its sphere (radius 0.5 under the node's scale)
  // from the height it drops in from down to where it rolls.
  SGuiBox ball;
  AddShown(*cam, BrelAABB(BrelVec3{-0.5f, -0.5f, -0.5f}, BrelVec3{0.5f, 1.5f, 0.5f}), lottery->Ball()->ComputeWorldMatrix(),
           ball);
  ASSERT_FALSE(ball.Empty());
  const SGuiBox figure = ShopFigureRoom(*cam, *lottery);
  ASSERT_FALSE(figure.Empty());
  EXPECT_FALSE(ball.Meets(figure)) << ball << " over the figure " << figure;
  for (const char* window : {"lottery_prize_frame", "lottery_rotate", "lottery_label_empty", "exchange_label_empty"})
    EXPECT_FALSE(ball.Meets(BoxOfRect(GuiQuery::FindWidget(window)->GetAbsRect()))) << ball << " over " << window;
  EXPECT_TRUE(ball.Inside(BRELGUI::SRect{0, 0, 800, 600})) << ball;
}

// The creation's row of default figures, as the character screen builds it
// from the shipped DefaultCharacter.xml: each figure hangs the hair, shirt and
// shorts its own record names and wears their textures, so a girl's hair is
// not a boy's and a blue kit is not drawn red.
TEST_F(FigurePartsDrawTest, TheCreationRowsFiguresEachWearTheirOwnRecordsParts) {
  auto* screen = dynamic_cast<CStageCharacter*>(gui->GetStage(GUI_STAGE_CHARACTER));
  ASSERT_NE(screen, nullptr);
  // The fixture's GUI was built before its data manager came: the screen
  // builds its row again, as the program does with the items known.
  screen->Init();
  std::set<std::string> hairOfSex[3], shirtFolders;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const SCreateRequest& record = screen->Defaults()[static_cast<size_t>(i)];
    CGuiCharacter* figure = screen->DefaultModel(i);
    ASSERT_NE(figure, nullptr);
    figure->Update(0.0f, true, true);
    std::map<std::string, const yb::render::HungPart*> byMesh;
    const std::vector<yb::render::HungPart> parts = yb::render::CollectHungParts(*figure);
    for (const auto& p : parts) byMesh[p.entity->GetName()] = &p;
    // Hair, shirt and shorts: the record's item's model, from its own folder,
    // with the item's numbered texture.
    for (int slot : {0, 2, 3}) {
      const SItemRecord* item = data->GetItem(static_cast<int32_t>(record.Part(slot)));
      ASSERT_NE(item, nullptr) << "slot " << slot;
      const std::string model(item->Model);
      auto it = byMesh.find(model);
      ASSERT_NE(it, byMesh.end()) << model;
      EXPECT_NE(it->second->folder.find("model/" + model), std::string::npos) << it->second->folder;
      const std::string want = NumberedTexture(model, item->TextureOffset);
      bool worn = false;
      for (const BrelString& m : *it->second->materials) worn |= yb::render::MaterialTextureName(m) == want;
      EXPECT_TRUE(worn) << model << " without " << want;
      const int sex = static_cast<int8_t>(record.bytes[64]);
      if (slot == 0 && sex >= 1 && sex <= 2) hairOfSex[sex].insert(model);
      if (slot == 2) shirtFolders.insert(it->second->folder);
    }
  }
  // Both sexes and both kits stand in the row, and no hair is worn by both.
  ASSERT_FALSE(hairOfSex[1].empty());
  ASSERT_FALSE(hairOfSex[2].empty());
  for (const std::string& hair : hairOfSex[1]) EXPECT_EQ(hairOfSex[2].count(hair), 0u) << hair;
  EXPECT_GE(shirtFolders.size(), 2u);
}
