// The result loading screen's scene read back: the shipped turning earth
// seen from the screen's camera at the origin, the cloud shaders' pictures
// behind it and the fade cover's shader as a plain cover over everything.
#include <cmath>

#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelScene.h"
#include "RenderFixture.h"

namespace {

constexpr int kW = 320, kH = 240;
constexpr const char* kGroup = "ResultSceneRenderTest";

class ResultSceneRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    saved = brelhud::Screen();
    brelhud::Screen().width = kW;
    brelhud::Screen().height = kH;
    BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
    groups.CreateResourceGroup(kGroup);
    groups.AddResourceLocation(std::string(YB_RESOURCE_DIR) + "/loading/", "FileSystem", kGroup, true);
    groups.LoadResourceGroup(kGroup);
    // As the loading screen builds it: the 2D view first, the camera at
    // rest with the scene model under it.
    view = new Brel2DView(BrelString("loading"));
    view->SetProjectionMode(3);
    scene.AddChild(view);
    camera = new BrelCamera(BrelString("GUI_CAMERA"));
    camera->SetAspect(static_cast<float>(kW) / kH);
    camera->SetFov(40.0f);
    scene.AddChild(camera);
    model = new BrelModelNode(BrelString(std::string(YB_RESOURCE_DIR) + "/loading/scene.tsm"));
    camera->AddChild(model);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      brelhud::Screen() = saved;
      BrelResourceGroupManager::GetSingleton().DestroyResourceGroup(kGroup);
    }
    RenderTest::TearDown();
  }
  Brel2DRect* Rect(const char* shader, float top, float bottom, int layer) {
    auto* r = new Brel2DRect(BrelString(shader));
    r->SetShader(BrelString(shader));
    r->SetXY(0, -top, kW, -bottom);
    r->SetRenderLayer(layer);
    view->AddChild(r);
    return r;
  }
  yb::render::Image Frame() {
    scene.Update(0.0f, true, true);
    yb::render::Image img;
    front.Renderer().BeginFrame(kW, kH, yb::render::Rgba{0.0f, 0.58f, 0.96f, 1});
    front.Renderer().DrawScene(scene);
    front.Renderer().EndFrame();
    EXPECT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    return img;
  }
  static int Whitish(const Px& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  static bool Sky(const Px& p) { return std::abs(p.r - 0) < 12 && std::abs(p.g - 148) < 12 && std::abs(p.b - 245) < 12; }
  int CountWhitish(const yb::render::Image& img, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kW; ++x) n += Whitish(At(img, x, y));
    return n;
  }
  brelhud::SScreen saved;
  BrelScene scene;
  Brel2DView* view = nullptr;
  BrelCamera* camera = nullptr;
  BrelModelNode* model = nullptr;
};

TEST_F(ResultSceneRenderTest, TheEarthTurnsInFrontOfTheCloudsUnderTheCover) {
  ASSERT_NE(model->GetSubNode("earth"), nullptr);
  model->GetSubNode("earth")->CreateAnimation("earth")->Loop(true)->Play(0.0f);
  // The earth alone: its top shows in the lower half, the sky above it.
  yb::render::Image img = Frame();
  EXPECT_EQ(front.Renderer().GetMeshesDrawn(), 1u);
  int top = -1;
  for (int y = 0; y < kH && top < 0; ++y)
    if (!Sky(At(img, kW / 2, y))) top = y;
  ASSERT_GT(top, kH / 2) << "the earth's top";
  ASSERT_LT(top, kH * 7 / 8);
  const Px ground = At(img, kW / 2, top + 12);
  EXPECT_FALSE(Sky(ground));
  EXPECT_EQ(CountWhitish(img, 0, top - 2), 0);
  // A quarter turn later (500 frames) other lands face the camera.
  scene.Update(500.0f / 30.0f, true, true);
  const yb::render::Image turned = Frame();
  int changed = 0;
  for (int y = top + 4; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Px a = At(img, x, y), b = At(turned, x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }
  EXPECT_GT(changed, kW * (kH - top) / 10) << "the earth turns";

  // The clouds' shaders over the whole screen: their pictures show in the
  // sky, and behind the earth, which covers them.
  Rect("gui/cloud0", 0, kH, 0);
  Rect("gui/cloud1", 0, kH, 0);
  img = Frame();
  EXPECT_GT(CountWhitish(img, 0, top - 2), kW * 4) << "the clouds in the sky";
  int earth = 0, clouded = 0;
  for (int y = top; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Px a = At(turned, x, y), b = At(img, x, y);
      if (Sky(a)) continue;
      ++earth;
      clouded += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
    }
  EXPECT_GT(earth, kW * 10);
  EXPECT_LT(clouded, earth / 50) << "the earth in front of the clouds";
  const Px overCloud = At(img, kW / 2, top + 12);

  // The fade cover's shader: a plain cover in its colour over everything.
  Brel2DRect* cover = Rect("common/fade_in_out", 0, kH, 850);
  cover->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
  img = Frame();
  EXPECT_EQ(CountDark(img, 0, 0, kW, kH, 8), kW * kH);
  cover->SetColor(0.0f, 0.0f, 0.0f, 0.5f);
  img = Frame();
  const Px half = At(img, kW / 2, top + 12);
  EXPECT_LT(half.r + half.g + half.b, (overCloud.r + overCloud.g + overCloud.b) * 3 / 4);
  EXPECT_GT(half.r + half.g + half.b, 0);
}

}  // namespace
