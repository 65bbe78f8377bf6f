// The NPC maps in the game window: a short match on the temple and beach
// maps, presented and drawn every frame, shows the NPC figures in their own
// shirt colours where they stand on screen, and the props at their bones
// (the chief's goal board on his sign bone is drawn there). Skips without a
// display for a GL 3.3 window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../../Engine/render/RenderFixture.h"
#include "NpcFixtures.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelScene.h"
#include "game/GameCamera.h"
#include "gui/hud/MatchPresentation.h"
#include "present/GameModePresentation.h"
#include "present/NpcFigures.h"
#include "present/NpcPresentation.h"
#include "Source/present/NpcFiguresAccess.h"
#include "Source/mode/GameModeBaseAccess.h"

using namespace npctest;

namespace {

constexpr int kWidth = 320, kHeight = 240;

// The first pixel of a figure's shirt texture (a solid 32-bit BMP beside
// the model); false when it has none (cars, boats, the dog).
bool ShirtColour(const std::string& model, int rgb[3]) {
  std::ifstream in("./Resource/model/npc/" + model + "_upper.bmp", std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 58 || b[0] != 'B' || b[1] != 'M' || b[28] != 32) return false;
  const size_t at = b[10] | (b[11] << 8);
  if (at + 3 > b.size()) return false;
  rgb[0] = b[at + 2];
  rgb[1] = b[at + 1];
  rgb[2] = b[at];
  return true;
}

// The same colour lit or in shade: the shares of the channels agree.
bool SameHue(const Px& p, const int want[3]) {
  const float s = static_cast<float>(p.r + p.g + p.b), t = static_cast<float>(want[0] + want[1] + want[2]);
  if (s < 30.0f || t <= 0.0f) return false;
  const float d[3] = {p.r / s - want[0] / t, p.g / s - want[1] / t, p.b / s - want[2] / t};
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < 0.004f;
}

bool ToScreen(const BrelVec3& p, int& x, int& y) {
  const BrelCamera* cam = BrelCamera::GetCurrent();
  if (cam == nullptr) return false;
  const BrelVec4 v = cam->GetViewProjection().Transform(BrelVec4(p, 1));
  if (v.w <= 0.1f) return false;
  x = static_cast<int>((v.x / v.w * 0.5f + 0.5f) * kWidth);
  y = static_cast<int>((0.5f - v.y / v.w * 0.5f) * kHeight);
  return x >= 2 && y >= 2 && x < kWidth - 2 && y < kHeight - 2;
}

// Where a bone (or what hangs on it) of an NPC's body stands in the match:
// its place in the body, put where the NPC stands and turned as it faces.
BrelVec3 PlaceOf(const BrelNode& node, const BrelHierarchy& body, const CCharacter& npc) {
  BrelMat4 m;
  for (const BrelHierarchy* h = &node; h != nullptr && h != &body; h = h->GetParent())
    if (const BrelNode* n = h->AsNode()) m = m * n->GetMatrix();
  BrelNode stand;
  stand.Translate(npc.Position());
  stand.RotateY(npc.Yaw());
  return stand.GetMatrix().TransformPoint(m.GetTranslation());
}

class NpcMapWindow : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
  }
  void TearDown() override {
    BRELGUI::CGuiSystem::Get().Reset();
    RenderTest::TearDown();
  }
  yb::render::Image Draw(CModePresentation& scene) {
    scene.Scene()->Update(1.0f / 60.0f, true, true);
    front.Renderer().BeginFrame(kWidth, kHeight, yb::render::Rgba{0.5f, 0.5f, 0.5f, 1});
    front.Renderer().DrawScene(*scene.Scene());
    front.Renderer().EndFrame();
    yb::render::Image img;
    EXPECT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    return img;
  }
  // Any pixel of the 5 x 5 square around (x, y) in that colour.
  bool HueNear(const yb::render::Image& img, int x, int y, const int want[3]) const {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (SameHue(At(img, x + dx, y + dy), want)) return true;
    return false;
  }
};

TEST_F(NpcMapWindow, TempleAndBeachShowTheirFiguresAndProps) {
  struct Case {
    int32_t map;
    const char* name;
  } cases[] = {{3, "temple"}, {2, "beach"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SNpcClient c(FourPlayerSetup(k.map, 11));
    ASSERT_TRUE(c.ok);
    CModePresentation* scene = c.mode.BuildPresentation();
    ASSERT_NE(scene, nullptr);
    CMatchPresentation pres;
    pres.Begin(c.mode);
    // The camera over the whole pitch.
    ASSERT_TRUE(scene->SelectCamera(kCamTop));
    CActorInputGenerator gen(5);
    SMatchFrameInput input;
    yb::render::Image img;
    // A few seconds of frames, every one drawn.
    for (uint32_t f = 1; f <= 150; ++f) {
      gen.Generate(c.mode.World(), f, input);
      StepFrame(c.mode, &input, true);
      scene->AfterStep();
      pres.Frame();
      img = Draw(*scene);
    }
    const CNpcFigures& figures = scene->Npcs()->Figures();
    EXPECT_TRUE(figures.Problems().empty());
    int onScreen = 0, seen = 0;
    std::string missed;
    for (size_t i = 0; i < c.mode.World().ActorCount(); ++i) {
      const auto* g = dynamic_cast<const CActorGroup*>(&c.mode.World().Actor(i));
      const int32_t kind = g != nullptr ? static_cast<int32_t>(g->Kind()) : 0;
      if (kind != 5 && kind != 6 && kind != 8) continue;
      for (int n = 0; n < g->Size(); ++n) {
        const CCharacter& npc = *g->GetAt(n);
        const BrelNode* body = figures.Body(kind, npc.GroupId());
        ASSERT_NE(body, nullptr) << npc.CharacterName();
        int shirt[3];
        const BrelNode* spine = dynamic_cast<const BrelNode*>(figures.Bone(kind, npc.GroupId(), "Bip01_Spine"));
        if (!npc.IsRender() || spine == nullptr || !ShirtColour(npc.GetModelName().c_str(), shirt)) continue;
        int x = 0, y = 0;
        if (!ToScreen(PlaceOf(*spine, *body, npc) + BrelVec3(0, 0.1f, 0), x, y)) continue;
        ++onScreen;
        if (HueNear(img, x, y, shirt))
          ++seen;
        else
          missed += " " + npc.CharacterName();
      }
    }
    // Some stand behind a player or the map's walls; most show.
    EXPECT_GT(onScreen, 0);
    EXPECT_GE(2 * seen, onScreen) << "not drawn:" << missed;
    EXPECT_GT(seen, 0);

    // The chief's board on his sign bone, drawn there: hiding it changes
    // the picture around its place.
    if (CCharacter* chief = c.Npcs() ? c.Npcs()->FindByName("MexicoChief") : nullptr) {
      auto* board = CNpcFiguresTestAccess::Prop(figures, 6, chief->GroupId(), "Nme_goal");
      ASSERT_NE(board, nullptr);
      EXPECT_EQ(board->GetParent(), figures.Bone(6, chief->GroupId(), "biaopai"));
      int x = 0, y = 0;
      if (chief->IsRender() && ToScreen(PlaceOf(*board, *figures.Body(6, chief->GroupId()), *chief), x, y)) {
        board->EnableRender(false);
        const yb::render::Image without = Draw(*scene);
        board->EnableRender(true);
        int changed = 0;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) {
            const Px a = At(img, x + dx, y + dy), b = At(without, x + dx, y + dy);
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
          }
        EXPECT_GT(changed, 0);
      }
    }
    pres.End();
    c.mode.ReleasePresentation();
  }
}

}  // namespace
