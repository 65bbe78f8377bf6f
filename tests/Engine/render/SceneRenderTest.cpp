// A scene frame of the embedded art read back: the pitch and a player at
// their projected positions, skinning following a bone's pose.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelEffectNode.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelShaderManager.h"
#include "RenderFixture.h"

namespace {

const std::string kStadium = std::string(YB_RESOURCE_DIR) + "/map/default/model/default_stadium.model";
const std::string kPlayer = std::string(YB_RESOURCE_DIR) + "/character/player/player.model";

class SceneRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    camera.SetFov(45);
    camera.SetAspect(320.0f / 240.0f);
    camera.SetClip(0.5f, 200);
    camera.LookAt(BrelVec3(0, 12, -14), BrelVec3(0, 0, 0), BrelVec3(0, 1, 0));
    scene.SetCamera(&camera);
    scene.AddChild(new BrelModelNode(BrelString(kStadium)));
    player = new BrelModelNode(BrelString(kPlayer));
    player->SetPosition(BrelVec3(0, 0, 0));
    scene.AddChild(player);
    BrelCamera::SetCurrent(&camera);
  }
  void TearDown() override {
    BrelCamera::SetCurrent(nullptr);
    RenderTest::TearDown();
  }
  yb::render::Image Frame() {
    camera.Update(0, true, true);
    scene.Update(1.0f / 60.0f, true, true);
    yb::render::Image img;
    front.Renderer().BeginFrame(320, 240, yb::render::Rgba{0, 0, 0, 1});
    front.Renderer().DrawScene(scene);
    front.Renderer().EndFrame();
    EXPECT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    return img;
  }
  // Window pixel of a world point through the camera.
  void Project(const BrelVec3& p, int& x, int& y) {
    const BrelVec4 v = camera.GetViewProjection().Transform(BrelVec4(p, 1));
    x = static_cast<int>(std::lround((v.x / v.w * 0.5f + 0.5f) * 320.0f));
    y = static_cast<int>(std::lround((0.5f - v.y / v.w * 0.5f) * 240.0f));
  }
  // How much each channel of a world point's pixel rose between two frames.
  std::array<int, 3> Gain(const yb::render::Image& before, const yb::render::Image& after, const BrelVec3& p) {
    int x = 0, y = 0;
    Project(p, x, y);
    const Px was = At(before, x, y), now = At(after, x, y);
    return std::array<int, 3>{now.r - was.r, now.g - was.g, now.b - was.b};
  }
  BrelScene scene;
  BrelCamera camera;
  BrelModelNode* player = nullptr;
};

bool Greenish(const Px& p) { return p.g > p.r + 40 && p.g > p.b + 40; }
bool Reddish(const Px& p) { return p.r > p.g + 60 && p.r > p.b + 60; }

TEST_F(SceneRenderTest, PitchAndPlayerAppearAtTheirProjectedPositions) {
  ASSERT_TRUE(player->GetModel());
  ASSERT_FALSE(player->GetModel()->GetMeshes().empty());
  yb::render::Image img = Frame();
  EXPECT_EQ(front.Renderer().GetMeshesDrawn(), 5u);  // pitch, two goals, body, face (the stands are map objects)
  int x = 0, y = 0;
  // Grass well away from the player and the lines.
  Project(BrelVec3(6, 0, 5), x, y);
  ASSERT_TRUE(x >= 0 && x < 320 && y >= 0 && y < 240);
  EXPECT_TRUE(Greenish(At(img, x, y))) << x << "," << y << ": " << At(img, x, y).r << " " << At(img, x, y).g << " " << At(img, x, y).b;
  // The player's shirt (the red upper body) at the chest.
  Project(BrelVec3(0, 1.3f, 0), x, y);
  ASSERT_TRUE(x >= 0 && x < 320 && y >= 0 && y < 240);
  EXPECT_TRUE(Reddish(At(img, x, y))) << At(img, x, y).r << " " << At(img, x, y).g << " " << At(img, x, y).b;
}

TEST_F(SceneRenderTest, TheMeshFollowsTheNodeAndItsBones) {
  player->SetPosition(BrelVec3(5, 0, 5));
  yb::render::Image img = Frame();
  int x = 0, y = 0;
  Project(BrelVec3(5, 1.3f, 5), x, y);
  EXPECT_TRUE(Reddish(At(img, x, y)));
  Project(BrelVec3(0, 1.3f, 0), x, y);
  EXPECT_FALSE(Reddish(At(img, x, y)));
  // Raise the spine bone: the shirt moves up with it, the legs stay.
  BrelNode* spine = player->GetSubNode("Bip01_Spine");
  ASSERT_NE(spine, nullptr);
  spine->Translate(0, 1.0f, 0);
  img = Frame();
  Project(BrelVec3(5, 2.3f, 5), x, y);
  EXPECT_TRUE(Reddish(At(img, x, y)));
}

// A model freed and another made where it lay (the next match's, the next
// screen's) is drawn from its own vertices, not from what the renderer put
// on the card for the one before.
TEST_F(SceneRenderTest, AGeometryMadeAtAFreedOnesAddressIsDrawnFromItsOwnVertices) {
  const yb::render::Image before = Frame();
  int x = 0, y = 0;
  Project(BrelVec3(0, 2.3f, 0), x, y);
  EXPECT_FALSE(Reddish(At(before, x, y)));
  // Each mesh of the figure ends and a copy one metre higher is made in its
  // storage, as the allocator hands a freed block out again.
  std::vector<BrelMeshGeometry> kept;
  for (const auto& mesh : player->GetModel()->GetMeshes()) {
    BrelMeshGeometry* g = mesh.geometry.get();
    ASSERT_NE(g, nullptr);
    kept.push_back(*g);
    BrelMeshGeometry raised = *g;
    for (BrelVertex& v : raised.vertices) v.position[1] += 1.0f;
    std::destroy_at(g);
    std::construct_at(g, raised);
  }
  const yb::render::Image img = Frame();
  // The shared models go back as they were for the other tests.
  size_t i = 0;
  for (const auto& mesh : player->GetModel()->GetMeshes()) {
    std::destroy_at(mesh.geometry.get());
    std::construct_at(mesh.geometry.get(), kept[i++]);
  }
  EXPECT_TRUE(Reddish(At(img, x, y))) << At(img, x, y).r << " " << At(img, x, y).g << " " << At(img, x, y).b;
}

TEST_F(SceneRenderTest, AHiddenNodeIsNotDrawn) {
  player->EnableRender(false);
  Frame();
  EXPECT_EQ(front.Renderer().GetMeshesDrawn(), 3u);
}

// A node that shows a hidden prototype's model at its own place (a map's
// flags and boards): drawn there, posed as the prototype is.
TEST_F(SceneRenderTest, AnInstanceDrawsItsPrototypesModelAtItsOwnPlace) {
  struct Instance : BrelNode {
    const BrelNode* proto = nullptr;
    const BrelNode* GetRenderPrototype() const override { return proto; }
  };
  auto* store = new BrelNode(BrelString("Resource"));
  store->EnableRender(false);
  scene.AddChild(store);
  player->Detach();
  store->AddChild(player);
  player->SetPosition(BrelVec3(-5, 0, 5));
  auto* at = new Instance;
  at->proto = player;
  at->SetPosition(BrelVec3(5, 0, 5));
  scene.AddChild(at);
  yb::render::Image img = Frame();
  int x = 0, y = 0;
  Project(BrelVec3(5, 1.3f, 5), x, y);
  EXPECT_TRUE(Reddish(At(img, x, y)));
  Project(BrelVec3(-5, 1.3f, 5), x, y);
  EXPECT_FALSE(Reddish(At(img, x, y)));  // the prototype itself stays hidden
  // The instance's own colour tints what it shows: faded (a map object a
  // camera fades in front of its target), the grass behind shows through.
  Project(BrelVec3(5, 1.3f, 5), x, y);
  const Px solid = At(img, x, y);
  at->SetColor(1.0f, 1.0f, 1.0f, 0.2f);
  img = Frame();
  const Px faded = At(img, x, y);
  EXPECT_LT(faded.r, solid.r - 60);
  EXPECT_FALSE(Reddish(faded));
}

// A match hangs its game camera into its scene and names it nowhere else:
// the frame is drawn through that camera node.
TEST_F(SceneRenderTest, ASceneWithoutANamedCameraIsSeenThroughItsCameraNode) {
  scene.SetCamera(nullptr);
  BrelCamera::SetCurrent(nullptr);
  auto* game = new BrelCamera(BrelString("GameCamera"));
  game->SetFov(45);
  game->SetAspect(320.0f / 240.0f);
  game->SetClip(0.5f, 200);
  game->LookAt(BrelVec3(0, 12, -14), BrelVec3(0, 0, 0), BrelVec3(0, 1, 0));
  scene.AddChild(game);
  EXPECT_EQ(yb::render::GlRenderer::SceneCamera(scene), game);
  game->Update(0, true, true);
  yb::render::Image img = Frame();
  EXPECT_EQ(front.Renderer().GetMeshesDrawn(), 5u);
  int x = 0, y = 0;
  Project(BrelVec3(0, 1.3f, 0), x, y);  // the same view as the fixture's camera
  EXPECT_TRUE(Reddish(At(img, x, y)));
  game->EnableRender(false);  // a hidden camera shows nothing
  EXPECT_EQ(yb::render::GlRenderer::SceneCamera(scene), nullptr);
}

// A camera node carries what hangs under it without moving it: the figure
// stays where it stands in the world and a camera move changes where it
// shows. A second shown camera shows its own tree through itself.
TEST_F(SceneRenderTest, WhatHangsUnderACameraIsSeenThroughItAndStaysPut) {
  scene.SetCamera(nullptr);
  BrelCamera::SetCurrent(nullptr);
  const auto place = [](BrelCamera& c, float x) {
    c.SetFov(45);
    c.SetAspect(320.0f / 240.0f);
    c.SetClip(0.5f, 200);
    c.LookAt(BrelVec3(x, 12, -14), BrelVec3(x, 0, 0), BrelVec3(0, 1, 0));
  };
  auto* menu = new BrelCamera(BrelString("MenuCamera"));
  place(*menu, 0);
  scene.AddChild(menu);
  player->Detach();
  menu->AddChild(player);
  player->SetPosition(BrelVec3(-4, 0, 0));
  const auto pixel = [&](const BrelCamera& c, const BrelVec3& p, int& x, int& y) {
    const BrelVec4 v = c.GetViewProjection().Transform(BrelVec4(p, 1));
    x = static_cast<int>(std::lround((v.x / v.w * 0.5f + 0.5f) * 320.0f));
    y = static_cast<int>(std::lround((0.5f - v.y / v.w * 0.5f) * 240.0f));
  };
  yb::render::Image img = Frame();
  EXPECT_EQ(player->GetWorldMatrix().GetTranslation(), BrelVec3(-4, 0, 0));
  int x0 = 0, y0 = 0;
  pixel(*menu, BrelVec3(-4, 1.3f, 0), x0, y0);
  EXPECT_TRUE(Reddish(At(img, x0, y0)));
  // The camera moves 4 to the left: the figure shows in the middle, its old
  // spot is empty.
  place(*menu, -4);
  img = Frame();
  EXPECT_EQ(player->GetWorldMatrix().GetTranslation(), BrelVec3(-4, 0, 0));
  int x1 = 0, y1 = 0;
  pixel(*menu, BrelVec3(-4, 1.3f, 0), x1, y1);
  EXPECT_GT(x1, x0 + 40);
  EXPECT_TRUE(Reddish(At(img, x1, y1)));
  EXPECT_FALSE(Reddish(At(img, x0, y0)));

  auto* other = new BrelCamera(BrelString("OtherCamera"));
  place(*other, 8);
  scene.AddChild(other);
  auto* second = new BrelModelNode(BrelString(kPlayer));
  second->SetPosition(BrelVec3(12, 0, 0));
  other->AddChild(second);
  img = Frame();
  int x2 = 0, y2 = 0;
  pixel(*other, BrelVec3(12, 1.3f, 0), x2, y2);
  EXPECT_GT(x2, x1 + 40);
  EXPECT_TRUE(Reddish(At(img, x2, y2)));
  other->EnableRender(false);  // a hidden camera's tree is not drawn
  img = Frame();
  EXPECT_TRUE(Reddish(At(img, x1, y1)));
  EXPECT_FALSE(Reddish(At(img, x2, y2)));
}

int Brightness(const Px& p) { return p.r + p.g + p.b; }

// Effects have no files: a glow of the effect's colour, brighter where it
// adds over the pitch, in the 3D scene and in a 2D view.
TEST_F(SceneRenderTest, EffectNodesGlowWhereTheyStand) {
  const yb::render::Image before = Frame();
  auto* glow = new BrelEffectNode(BrelString("eff_qi_blue"), false);
  glow->SetPosition(BrelVec3(4, 0.5f, 4));
  scene.AddChild(glow);
  auto* view = new Brel2DView(BrelString("HUD_VIEW"));
  scene.AddChild(view);
  auto* hud = new BrelEffectNode(BrelString("eff_qi_red"), true);  // no announcement: those stand on a plate
  hud->SetStrength(30);
  hud->Translate(BrelVec3(60, -60, 0));  // 2D units: x right, y up from the top
  view->AddChild(hud);
  const brelhud::SScreen saved = brelhud::Screen();
  brelhud::Screen().width = 320;
  brelhud::Screen().height = 240;
  const yb::render::Image after = Frame();
  brelhud::Screen() = saved;
  EXPECT_EQ(front.Renderer().GetEffectsDrawn(), 2u);
  int x = 0, y = 0;
  Project(BrelVec3(4, 0.5f, 4), x, y);
  const Px was = At(before, x, y), now = At(after, x, y);
  EXPECT_GT(Brightness(now), Brightness(was) + 60);
  EXPECT_GT(now.b, now.r);  // blue
  EXPECT_GT(Brightness(At(after, 60, 60)), Brightness(At(before, 60, 60)) + 100);
  // Far from both nothing changed.
  EXPECT_EQ(Brightness(At(after, 300, 20)), Brightness(At(before, 300, 20)));
  // A one-shot effect is gone once it has run out.
  hud->Update(4.0f, true, true);
  Frame();
  EXPECT_EQ(front.Renderer().GetEffectsDrawn(), 1u);
}

// The marks on the ground lie flat where they stand, none a bright dot
// that reads as the ball: a shadow darkens the grass, a run's destination
// is a ring with the grass showing in its middle, the arrow at a player's
// feet a head along its own forward axis; made as one-shot effects or not,
// they stay while they are shown.
TEST_F(SceneRenderTest, GroundMarksLieFlatWhereTheyStand) {
  const yb::render::Image before = Frame();
  auto* shadow = new BrelEffectNode(BrelString("eff_ball_shadow"), true);
  shadow->SetPosition(BrelVec3(4, 0, 2));
  auto* ring = new BrelEffectNode(BrelString("eff_mouse_point_blue"), false);
  ring->SetPosition(BrelVec3(-4, 0, 2));
  auto* arrow = new BrelEffectNode(BrelString("play_ball_arrow"), true);
  arrow->SetPosition(BrelVec3(0, 0, 4));
  arrow->RotateY(BrelMath::HALF_PI);  // towards +x
  for (BrelEffectNode* e : {shadow, ring, arrow}) scene.AddChild(e);
  // Marks stay past the three seconds of a one-shot glow.
  shadow->Update(4.0f, true, true);
  arrow->Update(4.0f, true, true);
  const yb::render::Image after = Frame();
  EXPECT_EQ(front.Renderer().GetEffectsDrawn(), 3u);
  const auto at = [&](const yb::render::Image& img, const BrelVec3& p) {
    int x = 0, y = 0;
    Project(p, x, y);
    return At(img, x, y);
  };
  const auto brighter = [&](const BrelVec3& p) { return Brightness(at(after, p)) - Brightness(at(before, p)); };
  EXPECT_LT(brighter(BrelVec3(4, 0, 2)), -30) << "the shadow darkens";
  EXPECT_EQ(brighter(BrelVec3(-4, 0, 2)), 0) << "the ring's middle is grass";
  EXPECT_GT(brighter(BrelVec3(-4.48f, 0, 2)), 40) << "the ring";
  EXPECT_GT(brighter(BrelVec3(0.15f, 0, 4)), 40) << "the arrow's head, ahead of its foot";
  EXPECT_EQ(brighter(BrelVec3(-0.45f, 0, 4)), 0) << "nothing behind its foot";
  EXPECT_EQ(brighter(BrelVec3(0, 0, 4.6f)), 0) << "nor beside it";
}

// A mission's target box lies on the grass as a yellow frame over a light
// wash, its size along its own axes (turned a quarter, its depth runs
// along x): the frame at its edges, the wash inside, the grass beyond.
TEST_F(SceneRenderTest, ATargetBoxIsAFrameOnTheGrass) {
  const yb::render::Image before = Frame();
  auto* box = new BrelEffectNode(BrelString("eff_target_box"), false);
  box->SetPosition(BrelVec3(0, 0, 3));
  box->RotateY(BrelMath::HALF_PI);
  scene.AddChild(box);
  const yb::render::Image after = Frame();
  EXPECT_EQ(front.Renderer().GetEffectsDrawn(), 1u);
  const auto gain = [&](const BrelVec3& p) { return Gain(before, after, p); };
  const float deep = yb::render::kTargetBoxHalfDeep, across = yb::render::kTargetBoxHalfAcross;
  // The wash inside: lighter, yet far less than the frame.
  const int wash = gain(BrelVec3(0, 0, 3))[0];
  EXPECT_GE(wash, 10);
  struct Case {
    const char* what;
    BrelVec3 at;
    bool frame;
  } cases[] = {
      {"its far edge", BrelVec3(deep - 0.1f, 0, 3), true},
      {"its near edge", BrelVec3(-deep + 0.1f, 0, 3), true},
      {"a side edge", BrelVec3(0, 0, 3 + across - 0.1f), true},
      {"beyond its depth", BrelVec3(deep + 0.4f, 0, 3), false},
      {"beyond its side", BrelVec3(0, 0, 3 + across + 0.4f), false},
  };
  for (const Case& c : cases) {
    const auto g = gain(c.at);
    if (c.frame) {
      EXPECT_GE(g[0], wash + 20) << c.what;
      // Yellow: red and green rise over blue.
      EXPECT_GT(g[1], g[2]) << c.what;
    } else {
      EXPECT_EQ(g[0], 0) << c.what;
    }
  }
}

// The two sides' run destinations are rings in their colours: team 0's
// "eff_mouse_point_blue" blue, team 1's "eff_mouse_point" red.
TEST_F(SceneRenderTest, EachSidesRunDestinationIsARingInItsColour) {
  const yb::render::Image before = Frame();
  auto* blue = new BrelEffectNode(BrelString("eff_mouse_point_blue"), false);
  blue->SetPosition(BrelVec3(-4, 0, 2));
  auto* red = new BrelEffectNode(BrelString("eff_mouse_point"), false);
  red->SetPosition(BrelVec3(4, 0, 2));
  for (BrelEffectNode* e : {blue, red}) scene.AddChild(e);
  const yb::render::Image after = Frame();
  const auto gain = [&](const BrelVec3& p) { return Gain(before, after, p); };
  const auto b = gain(BrelVec3(-4.48f, 0, 2)), r = gain(BrelVec3(4.48f, 0, 2));
  EXPECT_GT(b[2], b[0] + 30) << "team 0's ring is blue";
  EXPECT_GT(r[0], r[2] + 30) << "team 1's ring is red";
}

// Each side's ring round a player ("play_teammate_blue" / "_red") is a
// broad band in its colour outside his feet, wider than the own player's
// thin ring inside it; his feet (the middle) keep the grass.
TEST_F(SceneRenderTest, TeamRingsAreBroadBandsInTheirSidesColour) {
  const yb::render::Image before = Frame();
  auto* blue = new BrelEffectNode(BrelString("play_teammate_blue"), false);
  blue->SetPosition(BrelVec3(-4, 0, 2));
  auto* red = new BrelEffectNode(BrelString("play_teammate_red"), false);
  red->SetPosition(BrelVec3(4, 0, 2));
  auto* own = new BrelEffectNode(BrelString("play_me_blue02"), false);
  own->SetPosition(BrelVec3(0, 0, 2));
  for (BrelEffectNode* e : {blue, red, own}) scene.AddChild(e);
  const yb::render::Image after = Frame();
  const auto gain = [&](const BrelVec3& p) { return Gain(before, after, p); };
  for (float r : {0.66f, 0.72f, 0.78f}) {
    const auto b = gain(BrelVec3(-4 - r, 0, 2)), d = gain(BrelVec3(4 + r, 0, 2));
    EXPECT_GT(b[2], b[0] + 60) << "team 0's band is blue at " << r;
    EXPECT_GT(d[0], d[2] + 60) << "team 1's band is red at " << r;
  }
  EXPECT_EQ(gain(BrelVec3(-4, 0, 2)), (std::array<int, 3>{0, 0, 0})) << "his feet keep the grass";
  EXPECT_EQ(gain(BrelVec3(0.72f, 0, 2)), (std::array<int, 3>{0, 0, 0})) << "the own ring is the thin one";
}

// Effects whose names say what they are keep that shape, no round glow: a
// knock-down ("eff_blue_down" under a shoved player) is a star burst lying
// on the ground, its middle lit, the grass between its spikes not, gone
// once its three seconds are out; the coach's shooting hint on the HUD is a
// target sign (red centre, gold rings, nothing between them).
TEST_F(SceneRenderTest, ShapedEffectsKeepTheirShapeAndAreNoGlows) {
  const yb::render::Image before = Frame();
  auto* down = new BrelEffectNode(BrelString("eff_blue_down"), true);
  down->SetPosition(BrelVec3(4, 0, 2));
  scene.AddChild(down);
  auto* view = new Brel2DView(BrelString("HUD_VIEW"));
  scene.AddChild(view);
  auto* hint = new BrelEffectNode(BrelString("eff_coach_shooting"), false);
  hint->SetStrength(50);
  hint->Translate(BrelVec3(100, -100, 0));
  view->AddChild(hint);
  const brelhud::SScreen saved = brelhud::Screen();
  brelhud::Screen().width = 320;
  brelhud::Screen().height = 240;
  const yb::render::Image after = Frame();
  EXPECT_EQ(front.Renderer().GetEffectsDrawn(), 2u);
  const auto brighter = [&](const BrelVec3& p) {
    int x = 0, y = 0;
    Project(p, x, y);
    return Brightness(At(after, x, y)) - Brightness(At(before, x, y));
  };
  EXPECT_GT(brighter(BrelVec3(4, 0, 2)), 40) << "the burst's middle";
  // Between the spikes along x and along the diagonal, past the core.
  EXPECT_EQ(brighter(BrelVec3(4 + 0.65f * 0.924f, 0, 2 + 0.65f * 0.383f)), 0) << "grass between its spikes";
  EXPECT_EQ(brighter(BrelVec3(4 + 1.3f, 0, 2)), 0) << "nothing past its reach";
  // The hint's sign at (100, 100) of the picture, radius 35.
  const Px centre = At(after, 100, 100), ring = At(after, 100 + 22, 100 - 22), between = At(after, 100 + 17, 100 - 17);
  const Px under = At(before, 100, 100);
  EXPECT_GT(centre.r - under.r, 2 * (centre.g - under.g) + 40) << "the red centre";
  EXPECT_GT(ring.r + ring.g, At(before, 122, 78).r + At(before, 122, 78).g + 150) << "the gold ring";
  EXPECT_EQ(Brightness(between), Brightness(At(before, 117, 83))) << "no glow between the rings";
  down->Update(4.0f, true, true);
  Frame();
  brelhud::Screen() = saved;
  EXPECT_EQ(front.Renderer().GetEffectsDrawn(), 1u) << "the one-shot burst is out";
}

// Toon shading bands the light and rims the shapes; a shadow caster darkens
// the ground beside it along the light while the scene's technique is on.
TEST_F(SceneRenderTest, ToonAndShadowSwitchesChangeThePicture) {
  const yb::render::Image lit = Frame();
  player->SetRenderState(BrelRenderable::RENDER_STATE_TOON, 1);
  const yb::render::Image toon = Frame();
  player->SetRenderState(BrelRenderable::RENDER_STATE_TOON, 0);
  int changed = 0;
  for (int yy = 0; yy < 240; ++yy)
    for (int xx = 0; xx < 320; ++xx) changed += Brightness(At(lit, xx, yy)) != Brightness(At(toon, xx, yy));
  EXPECT_GT(changed, 20);
  // The pitch far from the player is not toon (the state holds for the
  // node's own subtree).
  int x = 0, y = 0;
  Project(BrelVec3(6, 0, 5), x, y);
  EXPECT_EQ(Brightness(At(toon, x, y)), Brightness(At(lit, x, y)));

  player->SetRenderState(BrelRenderable::RENDER_STATE_CAST_SHADOW, 1);
  const yb::render::Image noTechnique = Frame();
  EXPECT_EQ(front.Renderer().GetShadowsDrawn(), 0u);
  scene.SetShadowTechnique(1);
  const yb::render::Image shadowed = Frame();
  EXPECT_GT(front.Renderer().GetShadowsDrawn(), 0u);
  EXPECT_EQ(front.Renderer().GetMeshesDrawn(), 5u);
  // The light slants to +x and +z: the chest's shadow falls on the grass there.
  const float k = 1.3f / 0.8f;
  Project(BrelVec3(0.3f * k, 0, 0.5f * k), x, y);
  EXPECT_LT(Brightness(At(shadowed, x, y)), Brightness(At(noTechnique, x, y)) - 40);
  Project(BrelVec3(-3, 0, -3), x, y);
  EXPECT_EQ(Brightness(At(shadowed, x, y)), Brightness(At(noTechnique, x, y)));
}




// A copy of another model's root hung on a bone (a figure's shirt) is drawn
// with that model's vertex data where the bone is, over the bare body.
TEST_F(SceneRenderTest, APartTreeHungOnABoneIsDrawnThere) {
  BrelModelPtr shirt = BrelModelManager::GetSingleton().GetByName(
      BrelString(std::string(YB_RESOURCE_DIR) + "/model/1_top_01/1_top_01.model"));
  ASSERT_TRUE(shirt && shirt->GetRoot());
  BrelNode* top = player->GetSubNode("top");
  ASSERT_NE(top, nullptr);
  top->AddChild(shirt->GetRoot()->DuplicateHierarchies());
  player->SetPosition(BrelVec3(3, 0, 2));
  yb::render::Image img = Frame();
  EXPECT_EQ(front.Renderer().GetMeshesDrawn(), 6u);  // the shirt besides the five
  int x = 0, y = 0;
  Project(BrelVec3(3, 1.3f, 2), x, y);
  // No shirt texture lies beside the model: plain white, lit, over the red body.
  const Px p = At(img, x, y);
  EXPECT_FALSE(Reddish(p)) << p.r << " " << p.g << " " << p.b;
  EXPECT_GT(p.g, 60);
  EXPECT_NEAR(p.r, p.b, 12);
}

// The shirt hung on the figure's "top" bone with a private copy of its
// cloth showing `texture` (null when the figure or the shirt lacks a part).
BrelShaderPtr HangShirtCopy(BrelModelNode& figure, const BrelModelPtr& shirt, const std::string& texture) {
  BrelNode* top = figure.GetSubNode("top");
  if (top == nullptr || !top->AddChild(shirt->GetRoot()->DuplicateHierarchies())) return nullptr;
  // The copied root and its mesh entity carry the model's name.
  std::function<BrelEntity*(BrelHierarchy*)> entity = [&](BrelHierarchy* h) -> BrelEntity* {
    if (auto* e = dynamic_cast<BrelEntity*>(h); e && e->GetMesh()) return e;
    for (int i = 0; h && i < h->GetChildCount(); ++i)
      if (BrelEntity* e = entity(h->GetChild(i))) return e;
    return nullptr;
  };
  BrelEntity* cloth = entity(top->GetSubNode("1_top_01"));
  BrelMeshPtr mesh = cloth != nullptr ? cloth->CloneMesh(BrelString(), false) : nullptr;
  BrelShaderPtr copy = mesh ? mesh->CloneShader("1_top_01/upper", "skinCloth", false, BrelString()) : nullptr;
  if (copy) copy->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->SetTexture(texture.c_str());
  return copy;
}

// Two figures wearing the same shirt give its cloth their own copies under
// the same name (the skin rules name a copy after the part): each shirt
// shows its own copy's texture, not the one the shader table kept last.
TEST_F(SceneRenderTest, FiguresWhoseCopiesShareANameEachShowTheirOwnTexture) {
  BrelModelPtr shirt = BrelModelManager::GetSingleton().GetByName(
      BrelString(std::string(YB_RESOURCE_DIR) + "/model/1_top_01/1_top_01.model"));
  ASSERT_TRUE(shirt && shirt->GetRoot());
  auto* other = new BrelModelNode(BrelString(kPlayer));
  scene.AddChild(other);
  struct SFigure {
    BrelModelNode* node;
    float x;
    std::string texture;
  };
  const SFigure figures[] = {{player, 3, std::string(YB_RESOURCE_DIR) + "/model/1_top_01/00001"},
                             {other, -3, std::string(YB_RESOURCE_DIR) + "/model/2_top_02/00002"}};
  for (const SFigure& f : figures) {
    ASSERT_TRUE(HangShirtCopy(*f.node, shirt, f.texture));
    f.node->SetPosition(BrelVec3(f.x, 0, 2));
  }
  yb::render::Image img = Frame();
  int x = 0, y = 0;
  Project(BrelVec3(3, 1.3f, 2), x, y);
  const Px red = At(img, x, y);
  EXPECT_TRUE(Reddish(red)) << red.r << " " << red.g << " " << red.b;
  Project(BrelVec3(-3, 1.3f, 2), x, y);
  const Px blue = At(img, x, y);
  EXPECT_TRUE(blue.b > blue.r + 60 && blue.b > blue.g + 40) << blue.r << " " << blue.g << " " << blue.b;
  BrelShaderManager::GetSingleton().Remove("1_top_01/upper");
}

// A copy recoloured to a side's colour draws its garment's texture in that
// hue (each texel's brightness in it), whatever the garment's own colour; a
// copy without one keeps its texture's colours.
TEST_F(SceneRenderTest, ARecolouredCopyDrawsItsGarmentInThatHue) {
  BrelModelPtr shirt = BrelModelManager::GetSingleton().GetByName(
      BrelString(std::string(YB_RESOURCE_DIR) + "/model/1_top_01/1_top_01.model"));
  ASSERT_TRUE(shirt && shirt->GetRoot());
  const std::string red = std::string(YB_RESOURCE_DIR) + "/model/1_top_01/00001";
  const std::string blue = std::string(YB_RESOURCE_DIR) + "/model/2_top_02/00002";
  const struct {
    std::string texture;
    BrelColor recolour;  // alpha 0: none
    bool wantBlue;
  } cases[] = {{red, BrelColor(0x28 / 255.0f, 0x50 / 255.0f, 0xC8 / 255.0f, 1), true},
               {blue, BrelColor(0xC8 / 255.0f, 0x28 / 255.0f, 0x28 / 255.0f, 1), false},
               {red, BrelColor(0, 0, 0, 0), false},
               {blue, BrelColor(0, 0, 0, 0), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.texture << " " << c.recolour.a);
    auto* figure = new BrelModelNode(BrelString(kPlayer));
    scene.AddChild(figure);
    player->EnableRender(false);
    BrelShaderPtr copy = HangShirtCopy(*figure, shirt, c.texture);
    ASSERT_TRUE(copy);
    copy->GetBestTechnique()->GetPass(0)->SetRecolour(c.recolour);
    figure->SetPosition(BrelVec3(3, 0, 2));
    yb::render::Image img = Frame();
    int x = 0, y = 0;
    Project(BrelVec3(3, 1.3f, 2), x, y);
    const Px p = At(img, x, y);
    if (c.wantBlue)
      EXPECT_TRUE(p.b > p.r + 60 && p.b > p.g + 40) << p.r << " " << p.g << " " << p.b;
    else
      EXPECT_TRUE(Reddish(p)) << p.r << " " << p.g << " " << p.b;
    scene.GetRoot()->RemoveChild(figure);
    delete figure;
    BrelShaderManager::GetSingleton().Remove("1_top_01/upper");
  }
}

TEST_F(SceneRenderTest, AnNpcFigureIsDrawnInItsOwnColours) {
  // The Mexico chief's figure: its textures lie beside it; his shirt is red.
  auto* chief = new BrelModelNode(BrelString(std::string(YB_RESOURCE_DIR) + "/model/npc/npc_mexico_chief.model"));
  ASSERT_TRUE(chief->GetModel() && !chief->GetModel()->IsEmptyObject());
  ASSERT_NE(chief->GetSubNode("biaopai"), nullptr);
  chief->SetPosition(BrelVec3(-3, 0, 2));
  scene.AddChild(chief);
  player->EnableRender(false);
  yb::render::Image img = Frame();
  EXPECT_EQ(front.Renderer().GetMeshesDrawn(), 4u);  // the stadium's three and the figure
  int x = 0, y = 0;
  Project(BrelVec3(-3, 1.45f, 2), x, y);
  const Px p = At(img, x, y);
  EXPECT_TRUE(Reddish(p)) << p.r << " " << p.g << " " << p.b;
}

// The shirt is weighted over the player's arms: turning an arm's bone takes
// the sleeve's part of the picture with it.
TEST_F(SceneRenderTest, ASleeveWeightedToTheArmLeavesWithTheArmsBone) {
  BrelModelPtr shirt = BrelModelManager::GetSingleton().GetByName(
      BrelString(std::string(YB_RESOURCE_DIR) + "/model/1_top_01/1_top_01.model"));
  ASSERT_TRUE(shirt && shirt->GetRoot());
  ASSERT_NE(player->GetSubNode("top"), nullptr);
  player->GetSubNode("top")->AddChild(shirt->GetRoot()->DuplicateHierarchies());
  scene.GetRoot()->GetChild(0)->AsNode()->EnableRender(false);  // no pitch behind
  camera.LookAt(BrelVec3(0, 1.2f, 3.5f), BrelVec3(0, 1.1f, 0), BrelVec3(0, 1, 0));
  auto lit = [](const Px& p) { return p.r + p.g + p.b > 120; };
  // The outer face of the shirt's right forearm piece, in front of the body's arm.
  const BrelVec3 forearm(0.35f, 1.0f, 0.07f);
  yb::render::Image before = Frame();
  int x = 0, y = 0;
  Project(forearm, x, y);
  ASSERT_TRUE(x >= 0 && x < 320 && y >= 0 && y < 240) << x << " " << y;
  EXPECT_TRUE(lit(At(before, x, y)));
  // The arm swings out: a quarter turn of the right hand's bone about z.
  BrelNode* hand = player->GetSubNode("Bip01_R_Hand");
  ASSERT_NE(hand, nullptr);
  const BrelVec3 local = forearm - hand->GetWorldMatrix().GetTranslation();
  hand->SetMatrix(BrelMat4::RotationZ(1.5707964f) * hand->GetMatrix());
  yb::render::Image after = Frame();
  // Nothing of the shirt (nor of the body) stays where the forearm hung...
  EXPECT_FALSE(lit(At(after, x, y))) << At(after, x, y).r << " " << At(after, x, y).g;
  // ...it is where the turned bone carries it.
  const BrelVec3 moved = hand->GetWorldMatrix().TransformPoint(local);
  int mx = 0, my = 0;
  Project(moved, mx, my);
  EXPECT_GT(std::abs(mx - x) + std::abs(my - y), 8);
  ASSERT_TRUE(mx >= 0 && mx < 320 && my >= 0 && my < 240) << mx << " " << my;
  EXPECT_TRUE(lit(At(after, mx, my))) << moved.x << " " << moved.y;
}
}  // namespace

// A model on a render layer above 0 is drawn in the 2D draws' layer order:
// over an opaque panel of a lower layer (a menu figure over its screen),
// under one of a higher layer; on layer 0 it stays under every panel. Its
// parts take its layer, and the scene's hidden depth does not cut into it.
TEST_F(SceneRenderTest, AModelOnARenderLayerIsDrawnInItsTurnAmongThePanels) {
  Frame();  // the camera placed
  int x = 0, y = 0;
  Project(BrelVec3(0, 1.3f, 0), x, y);
  const auto frameWithPanel = [&](int panelLayer) {
    camera.Update(0, true, true);
    scene.Update(1.0f / 60.0f, true, true);
    yb::render::GlRenderer& r = front.Renderer();
    r.BeginFrame(320, 240, yb::render::Rgba{0, 0, 0, 1});
    r.DrawScene(scene);
    r.SetLayer(panelLayer);
    r.DrawRect(0, 0, 320, 240, yb::render::Rgba{0.1f, 0.2f, 0.9f, 1});
    r.SetLayer(0);
    r.EndFrame();
    yb::render::Image img;
    EXPECT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    return img;
  };
  const auto bluish = [](const Px& p) { return p.b > p.r + 100 && p.b > p.g + 100; };
  EXPECT_TRUE(bluish(At(frameWithPanel(820), x, y)));  // layer 0: under the panel
  // The player's parent carries the layer; a wall in front of him on layer
  // 0, hidden under the panel, leaves him whole.
  player->Detach();
  auto* holder = new BrelNode(BrelString("figure_holder"));
  holder->AddChild(player);
  scene.AddChild(holder);
  auto* wall = new BrelModelNode(BrelString(kPlayer));
  wall->SetPosition(BrelVec3(0, 2.6f, -3));  // on the line from the eye to his chest
  wall->SetColor(0, 1, 0, 1);                // a green body, not his red shirt
  scene.AddChild(wall);
  EXPECT_FALSE(Reddish(At(Frame(), x, y)));  // the wall hides him in the scene
  holder->SetRenderLayer(825);
  const yb::render::Image over = frameWithPanel(820);
  EXPECT_TRUE(Reddish(At(over, x, y))) << At(over, x, y).r << " " << At(over, x, y).g << " " << At(over, x, y).b;
  EXPECT_TRUE(bluish(At(over, 5, 5)));  // the panel round him
  EXPECT_TRUE(bluish(At(frameWithPanel(830), x, y)));  // a higher panel covers him
}

// A screen's figure hung in the GUI's 2D view (a club's uniform beside its
// pages) stands where the view's units place it, stretched with the view
// to the window, turned to face out, and takes its render layer's turn
// among the panels.
TEST_F(SceneRenderTest, AFigureInA2DViewStandsWhereTheViewsUnitsPlaceIt) {
  player->EnableRender(false);
  auto* view = new Brel2DView(BrelString("GUI_3D_VIEW"));
  view->SetProjectionMode(3);
  scene.AddChild(view);
  auto* root = new BrelNode(BrelString("2d view"));
  view->AddChild(root);
  auto* figure = new BrelModelNode(BrelString(kPlayer));
  root->AddChild(figure);
  figure->Scale(150.0f);
  figure->RotateY(BrelMath::PI);
  figure->SetPosition(BrelVec3(400.0f, -500.0f, 0.0f));  // feet at 400,500 of 800 x 600
  figure->SetRenderLayer(810);
  const brelhud::SScreen saved = brelhud::Screen();
  brelhud::Screen().width = 800;
  brelhud::Screen().height = 600;
  const auto frameWithPanel = [&](int panelLayer) {
    camera.Update(0, true, true);
    scene.Update(1.0f / 60.0f, true, true);
    yb::render::GlRenderer& r = front.Renderer();
    r.BeginFrame(320, 240, yb::render::Rgba{0, 0, 0, 1});
    r.DrawScene(scene);
    if (panelLayer != 0) {
      r.SetLayer(panelLayer);
      r.DrawRect(0, 0, 320, 240, yb::render::Rgba{0.1f, 0.2f, 0.9f, 1});
      r.SetLayer(0);
    }
    r.EndFrame();
    yb::render::Image img;
    EXPECT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    return img;
  };
  const auto reddish = [&](const yb::render::Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Reddish(At(img, x, y)) ? 1 : 0;
    return n;
  };
  // His shirt about 1.3 units up: 195 view units above his feet, y 305 of
  // 600, pixel row 122 of 240; x 400 of 800 is pixel column 160.
  const yb::render::Image alone = frameWithPanel(0);
  EXPECT_GT(reddish(alone, 150, 110, 170, 135), 60);
  EXPECT_EQ(reddish(alone, 0, 0, 100, 240), 0);    // nothing of him to the left
  EXPECT_EQ(reddish(alone, 150, 205, 170, 240), 0);  // or below his feet
  // Under a panel of a higher layer, over one of a lower.
  EXPECT_EQ(reddish(frameWithPanel(820), 150, 110, 170, 135), 0);
  EXPECT_GT(reddish(frameWithPanel(800), 150, 110, 170, 135), 60);
  brelhud::Screen() = saved;
}
