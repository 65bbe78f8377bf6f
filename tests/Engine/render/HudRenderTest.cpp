// The HUD's 2D views read back: anchors, transforms down the tree, fans,
// empty cells, inherited render layers and bubbles at their target's head
// point; faces among a text's words.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/gui/GuiFont.h"
#include "Engine/scene/Brel2DString.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelBubble.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelScene.h"
#include "Platform/TextConvert.h"
#include "RenderFixture.h"

namespace {

constexpr int kW = 320, kH = 240;

class HudRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    saved = brelhud::Screen();
    brelhud::Screen().width = kW;
    brelhud::Screen().height = kH;
    view = new Brel2DView(BrelString("HUD_VIEW"));
    scene.AddChild(view);
  }
  void TearDown() override {
    BrelCamera::SetCurrent(nullptr);
    if (!IsSkipped()) brelhud::Screen() = saved;
    RenderTest::TearDown();
  }
  yb::render::Image Frame() {
    yb::render::Image img;
    front.Renderer().BeginFrame(kW, kH, yb::render::Rgba{0, 0, 0, 1});
    front.Renderer().DrawScene(scene);
    front.Renderer().EndFrame();
    EXPECT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    return img;
  }
  // A plain rectangle (no picture: white tinted by its colour).
  Brel2DRect* Rect(BrelHierarchy* parent, int alignment, float l, float t, float r, float b, const BrelColor& c) {
    auto* rect = new Brel2DRect();
    rect->SetAlignment(alignment);
    rect->SetXY(l, t, r, b);
    rect->SetColor(c);
    parent->AddChild(rect);
    return rect;
  }
  // A camera 10 m behind the centre spot, looking at head height.
  static void LookAtPitch(BrelCamera& camera) {
    camera.SetFov(45);
    camera.SetAspect(static_cast<float>(kW) / kH);
    camera.SetClip(0.5f, 200);
    camera.LookAt(BrelVec3(0, 2, -10), BrelVec3(0, 1.5f, 0), BrelVec3(0, 1, 0));
    camera.Update(0, true, true);
  }
  static bool Is(const Px& p, int r, int g, int b) {
    return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40;
  }
  brelhud::SScreen saved;
  BrelScene scene;
  Brel2DView* view = nullptr;
};

TEST_F(HudRenderTest, RectanglesSitAtTheirAlignmentAnchor) {
  // Each a 10 x 10 square just inside its anchor; (px, py) a window pixel
  // that must be red.
  struct Case {
    int alignment;
    float l, t, r, b;
    int px, py;
  } cases[] = {
      {brelhud::kTopLeft, 2, -2, 12, -12, 7, 7},
      {brelhud::kTopCentre, -5, -2, 5, -12, kW / 2, 7},
      {brelhud::kCentre, -5, 5, 5, -5, kW / 2, kH / 2},
      {brelhud::kBottomCentre, -5, 12, 5, 2, kW / 2, kH - 7},
      {brelhud::kBottomRight, -12, 12, -2, 2, kW - 7, kH - 7},
  };
  for (const Case& c : cases) {
    while (view->GetChildCount() > 0) delete view->GetChild(0);
    Rect(view, c.alignment, c.l, c.t, c.r, c.b, BrelColor(1, 0, 0, 1));
    const yb::render::Image img = Frame();
    EXPECT_TRUE(Is(At(img, c.px, c.py), 255, 0, 0)) << "alignment " << c.alignment;
    // Nothing else: the opposite corner stays dark.
    EXPECT_TRUE(Is(At(img, kW - 1 - c.px, kH - 1 - c.py), 0, 0, 0) || c.alignment == brelhud::kCentre)
        << "alignment " << c.alignment;
  }
}

TEST_F(HudRenderTest, ViewUnitsAreTheHudScreensStretchedToTheFrame) {
  // A HUD laid out for half the window's size fills it all the same.
  brelhud::Screen().width = kW / 2;
  brelhud::Screen().height = kH / 2;
  Rect(view, brelhud::kBottomRight, -20, 20, 0, 0, BrelColor(1, 0, 0, 1));
  const yb::render::Image img = Frame();
  EXPECT_TRUE(Is(At(img, kW - 2, kH - 2), 255, 0, 0));
  EXPECT_TRUE(Is(At(img, kW - 38, kH - 38), 255, 0, 0));  // 20 units: 40 pixels
  EXPECT_TRUE(Is(At(img, kW - 42, kH - 42), 0, 0, 0));
}

TEST_F(HudRenderTest, ChildrenFollowTheirParentsTranslationAndRotation) {
  // A clock hand: a parent moved to (100, -100), the hand a tall thin bar
  // turned a quarter turn so it lies flat.
  auto* clock = new CHudBase(BrelString("clock"));
  view->AddChild(clock);
  clock->Translate(100, -100, 0);
  Brel2DRect* hand = Rect(clock, brelhud::kTopLeft, -2, 30, 2, 0, BrelColor(0, 1, 0, 1));
  hand->RotateZ(1.5707964f);
  const yb::render::Image img = Frame();
  // Lying along x to the left of the pivot (y up: +y turns to -x).
  EXPECT_TRUE(Is(At(img, 80, 100), 0, 255, 0));
  EXPECT_TRUE(Is(At(img, 100, 80), 0, 0, 0));
}

TEST_F(HudRenderTest, FansDrawTheirPolygonAndEmptyCellsHideRectangles) {
  auto* fan = new Brel2DEntity(BrelString("fury"));
  fan->SetPrimitiveType(yb::render::GlRenderer::kPrimitiveTriangleFan);
  fan->SetPrimitiveCount(1);
  fan->SetColor(0, 0, 1, 1);
  const BrelVec2 tri[3] = {{20, -20}, {120, -20}, {20, -120}};
  brelhud::SetFan(*fan, tri, 3, 0, 0);
  view->AddChild(fan);
  Brel2DRect* hidden = Rect(view, brelhud::kTopLeft, 200, -20, 300, -120, BrelColor(1, 1, 1, 1));
  brelhud::SetCell(*hidden, brelhud::kEmptyCell);
  const yb::render::Image img = Frame();
  EXPECT_TRUE(Is(At(img, 40, 40), 0, 0, 255));   // inside the triangle
  EXPECT_TRUE(Is(At(img, 100, 100), 0, 0, 0));   // beyond its long edge
  EXPECT_TRUE(Is(At(img, 250, 70), 0, 0, 0));    // the empty cell
}

// A fan with a clip box (the fury fill on its card) shows only where it
// and the box meet, whole across the box where it covers it.
TEST_F(HudRenderTest, AFanWithAClipBoxIsCutToIt) {
  auto* fan = new Brel2DEntity(BrelString("fury"));
  fan->SetPrimitiveType(yb::render::GlRenderer::kPrimitiveTriangleFan);
  fan->SetPrimitiveCount(2);
  fan->SetColor(0, 0, 1, 1);
  // A centre above the box, as the fury fan's turns above its card.
  const BrelVec2 quad[4] = {{70, -5}, {20, -100}, {120, -100}, {120, -40}};
  brelhud::SetFan(*fan, quad, 4, 0, 0);
  fan->SetClipBox(BrelVec4(30, -30, 110, -90));
  view->AddChild(fan);
  const yb::render::Image img = Frame();
  const struct {
    int x, y;
    bool blue;
    const char* where;
  } points[] = {
      {70, 60, true, "in both"},           {40, 85, true, "a corner of the box"},
      {105, 45, true, "the box's top right"}, {70, 20, false, "the fan above the box"},
      {25, 95, false, "the fan left of the box"}, {115, 70, false, "the fan right of the box"},
      {70, 96, false, "the fan under the box"},
  };
  for (const auto& p : points) EXPECT_EQ(Is(At(img, p.x, p.y), 0, 0, 255), p.blue) << p.where;
}

TEST_F(HudRenderTest, ChildrenTakeTheirParentsRenderLayer) {
  // A marker on layer 790 with a child square, and a later sibling on layer
  // 100 over the same place: the marker's child is drawn on top.
  Brel2DRect* marker = Rect(view, brelhud::kTopLeft, 0, 0, 0, 0, BrelColor(1, 1, 1, 1));
  marker->SetRenderLayer(790);
  Rect(marker, brelhud::kTopLeft, 50, -50, 90, -90, BrelColor(1, 0, 0, 1));
  Rect(view, brelhud::kTopLeft, 40, -40, 100, -100, BrelColor(0, 1, 0, 1))->SetRenderLayer(100);
  const yb::render::Image img = Frame();
  EXPECT_TRUE(Is(At(img, 70, 70), 255, 0, 0));
  EXPECT_TRUE(Is(At(img, 45, 45), 0, 255, 0));
}

TEST_F(HudRenderTest, BubblesFollowTheirTargetsHeadPointAndHideWhenHidden) {
  BrelCamera camera;
  LookAtPitch(camera);
  BrelCamera::SetCurrent(&camera);
  BrelNode target(BrelString("player"));
  target.SetPosition(BrelVec3(2, 0, 0));
  target.Update(0, true, true);
  // The marker's rectangle (-40, 5)-(5, -40) from 30 px left of and 50 px
  // above the head point, plus its offset, scaled 1.
  auto* marker = new CCharacterMarker(BrelString(), &target, 1.0f, 20, 0, 0, BrelString(), BrelColor(1, 1, 1, 1), 20, 1);
  marker->SetColor(1, 1, 0, 1);
  view->AddChild(marker);
  auto* bubble = new CSpeechBubble(BrelString(), &target, BrelString(), BrelColor(1, 1, 1, 1), 20, 1);
  bubble->SetColor(0, 1, 1, 1);
  view->AddChild(bubble);
  scene.Update(0, true, true);
  const BrelVec2 head = brelhud::HeadPointOnScreen(target);
  ASSERT_GT(head.x, 60);
  ASSERT_LT(head.x, kW - 60);
  // Marker centre in 2D units: x = head.x - 30 + 20 - 17.5, y = head.y + 50 - 17.5.
  const int mx = static_cast<int>(std::lround(head.x - 27.5f));
  const int my = static_cast<int>(std::lround(-(head.y + 32.5f)));
  yb::render::Image img = Frame();
  ASSERT_TRUE(mx > 0 && mx < kW && my > 0 && my < kH) << mx << "," << my;
  EXPECT_TRUE(Is(At(img, mx, my), 255, 255, 0)) << mx << "," << my;
  // The speech bubble starts hidden; shown, it stands where its geometry
  // (0, 61)-(62, -10) puts it: centre 31 right of and 25.5 above the corner.
  const int bx = static_cast<int>(std::lround(head.x - 30 + 31));
  const int by = static_cast<int>(std::lround(-(head.y + 50 + 25.5f)));
  EXPECT_FALSE(Is(At(img, bx, by), 0, 255, 255));
  bubble->Show();
  scene.Update(0, true, true);
  img = Frame();
  EXPECT_TRUE(Is(At(img, bx, by), 0, 255, 255)) << bx << "," << by;
  // The target moves: the marker goes with it.
  target.SetPosition(BrelVec3(-2, 0, 0));
  target.Update(0, true, true);
  img = Frame();
  EXPECT_FALSE(Is(At(img, mx, my), 255, 255, 0));
  const BrelVec2 moved = brelhud::HeadPointOnScreen(target);
  EXPECT_TRUE(Is(At(img, static_cast<int>(std::lround(moved.x - 27.5f)), my), 255, 255, 0));
}

// A face among the words of a chat bubble (a picture character) is drawn
// as its scheme image in the text's run, and the words after it move on by
// its width; without the pictures set the same character draws no face.
TEST_F(HudRenderTest, PictureCharactersInA2DTextShowTheirImages) {
  const auto dir = std::filesystem::temp_directory_path() / ("yb_hud_faces_" + std::to_string(getpid()));
  ASSERT_TRUE(LoadGreenImageScheme(dir, "hud_faces", "f2"));
  auto* text = new Brel2DString(BrelString("bubble_text"));
  text->Font("arial_12");
  text->Size(20.0f, 20.0f, -1.0f);
  text->SetColor(1, 0, 0, 1);
  // Emotion 1 of a chat line: image f2 (the pictures count from 1).
  text->SetText(BrelString(yb::Utf16ToUtf8(std::u16string(u"MM") + char16_t(0xE001) + u"MM")));
  text->Translate(20.0f, -100.0f, 0.0f);
  view->AddChild(text);
  struct SSpan {
    int greens = 0, firstGreen = kW, lastRed = -1;
  };
  const auto scan = [&] {
    const yb::render::Image img = Frame();
    SSpan s;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Px p = At(img, x, y);
        if (Is(p, 0, 255, 0)) ++s.greens, s.firstGreen = std::min(s.firstGreen, x);
        if (Is(p, 255, 0, 0)) s.lastRed = std::max(s.lastRed, x);
      }
    return s;
  };
  BRELGUI::CInlinePictures::Clear();
  const SSpan plain = scan();
  BRELGUI::CInlinePictures::Set(0xE000, 27, "set:hud_faces image:f%d", 1);
  const SSpan faced = scan();
  BRELGUI::CInlinePictures::Clear();
  EXPECT_EQ(plain.greens, 0);
  // A square of about the line's height (20 px text: over 15 x 15).
  EXPECT_GT(faced.greens, 15 * 15);
  ASSERT_GT(faced.lastRed, 0);
  EXPECT_GT(faced.lastRed, faced.firstGreen);  // the words after the face
  EXPECT_GT(faced.lastRed, plain.lastRed + 10);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// A text with line feeds is drawn a line under the other: a two-line
// label stands about twice as tall as the one-line one, its lines as wide.
TEST_F(HudRenderTest, LineFeedsStartNewLines) {
  BrelCamera camera;
  LookAtPitch(camera);
  BrelCamera::SetCurrent(&camera);
  BrelNode target(BrelString("player"));
  target.Update(0, true, true);
  // The rows and columns the red text covers.
  const auto extent = [&](const char* text, int& rows, int& cols) {
    auto* label = new CHudText(&target, BrelString(text), BrelColor(1, 0, 0, 1), 20);
    view->AddChild(label);
    const yb::render::Image img = Frame();
    int top = kH, bottom = -1, left = kW, right = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Is(At(img, x, y), 255, 0, 0)) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    rows = bottom - top + 1;
    cols = right - left + 1;
    view->RemoveChild(label);
    delete label;
  };
  int oneRows = 0, oneCols = 0, twoRows = 0, twoCols = 0;
  extent("Striker", oneRows, oneCols);
  extent("Striker\nStriker", twoRows, twoCols);
  ASSERT_GT(oneRows, 5);
  EXPECT_GT(twoRows, oneRows * 17 / 10);
  EXPECT_NEAR(twoCols, oneCols, 2);
}

// A figure's name label shows only while the figure is on screen: no name
// for one beside, behind or far off the view (none piled at an edge), and
// one whose head stands near an edge moves in to stand whole inside the
// window (cut by it, "Away Keepe" read as no one's name).
TEST_F(HudRenderTest, NameLabelsShowOnlyForFiguresOnScreen) {
  BrelCamera camera;
  LookAtPitch(camera);
  BrelCamera::SetCurrent(&camera);
  const auto red = [&](const yb::render::Image& img, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) n += Is(At(img, x, y), 255, 0, 0);
    return n;
  };
  struct Case {
    const char* what;
    BrelVec3 at;
    bool drawn;
  };
  const Case cases[] = {
      {"in the middle", BrelVec3(0, 0, 0), true},
      {"far to the right", BrelVec3(30, 0, 0), false},
      {"far to the left", BrelVec3(-30, 0, 0), false},
      {"behind the camera", BrelVec3(0, 0, -20), false},
  };
  for (const Case& c : cases) {
    BrelNode target(BrelString("player"));
    target.SetPosition(c.at);
    target.Update(0, true, true);
    auto* label = new CHudText(&target, BrelString("Striker"), BrelColor(1, 0, 0, 1), 20);
    view->AddChild(label);
    const yb::render::Image img = Frame();
    EXPECT_EQ(red(img, 0, kW) > 0, c.drawn) << c.what;
    if (c.drawn) {
      // 30 px left of the head point, its glyphs to the right of that.
      const BrelVec2 head = brelhud::HeadPointOnScreen(target);
      EXPECT_GT(red(img, static_cast<int>(head.x) - 34, static_cast<int>(head.x) + 80), 0) << c.what;
    }
    view->RemoveChild(label);
    delete label;
  }
  // Heads just inside the right, the left and the top edges: the whole
  // name is drawn, as much of it as in the middle, inside the window, and
  // as near its head as that leaves it.
  BrelNode middle(BrelString("player"));
  middle.Update(0, true, true);
  auto* whole = new CHudText(&middle, BrelString("Striker"), BrelColor(1, 0, 0, 1), 20);
  view->AddChild(whole);
  const int wholeRed = red(Frame(), 0, kW);
  view->RemoveChild(whole);
  delete whole;
  ASSERT_GT(wholeRed, 0);
  const struct {
    const char* what;
    BrelVec3 step;  // moved along it until the head nears the edge
  } edges[] = {{"by the right edge", {0.05f, 0, 0}}, {"by the left edge", {-0.05f, 0, 0}}, {"under the top", {0, 0.05f, 0}}};
  for (const auto& e : edges) {
    BrelNode edge(BrelString("player"));
    BrelVec3 at;
    for (int i = 0; i < 800; ++i, at = at + e.step) {
      edge.SetPosition(at);
      edge.Update(0, true, true);
      const BrelVec2 h = brelhud::HeadPointOnScreen(edge);
      if (h.x > kW - 12 || h.x < 12 || h.y > -12) break;
    }
    const BrelVec2 h = brelhud::HeadPointOnScreen(edge);
    ASSERT_TRUE(h.x >= 0 && h.x <= kW && h.y <= 0 && h.y >= -kH) << e.what;
    auto* label = new CHudText(&edge, BrelString("Striker"), BrelColor(1, 0, 0, 1), 20);
    view->AddChild(label);
    const yb::render::Image img = Frame();
    EXPECT_GT(red(img, 0, kW), wholeRed * 9 / 10) << e.what;
    ASSERT_EQ(yb::render::GlRenderer::DrawnLabelCount(), 1u) << e.what;
    const auto& box = yb::render::GlRenderer::DrawnLabelAt(0).box;
    EXPECT_GE(box[0], -0.5f) << e.what;
    EXPECT_LE(box[2], kW + 0.5f) << e.what;
    EXPECT_GE(box[1], -0.5f) << e.what;
    // Only as far in as it must: touching the edge it would have crossed.
    const bool atEdge = std::abs(box[2] - kW) < 1.0f || std::abs(box[0]) < 1.0f || std::abs(box[1]) < 1.0f;
    EXPECT_TRUE(atEdge) << e.what;
    view->RemoveChild(label);
    delete label;
  }
}

// A figure's name in its team's colour over a ground of that same colour
// (the blue keeper before a blue stand) still reads: a dark rim runs round
// its glyphs.
TEST_F(HudRenderTest, NameLabelsReadOverAGroundOfTheirOwnColour) {
  BrelCamera camera;
  LookAtPitch(camera);
  BrelCamera::SetCurrent(&camera);
  const BrelColor blue(0x28 / 255.0f, 0x50 / 255.0f, 0xC8 / 255.0f, 1);
  Rect(view, 0, 0, 0, kW, -kH, blue);
  BrelNode target(BrelString("keeper"));
  target.Update(0, true, true);
  auto* label = new CHudText(&target, BrelString("Home Keeper"), blue, 20);
  view->AddChild(label);
  const yb::render::Image img = Frame();
  // The head point in view units: x right, y up from the top edge.
  const BrelVec2 head = brelhud::HeadPointOnScreen(target);
  const int hy = static_cast<int>(-head.y);
  int dark = 0, ground = 0;
  for (int y = std::max(0, hy - 40); y < std::min(kH, hy + 10); ++y)
    for (int x = std::max(0, static_cast<int>(head.x) - 40); x < std::min(kW, static_cast<int>(head.x) + 90); ++x) {
      const Px p = At(img, x, y);
      dark += p.r < 30 && p.g < 30 && p.b < 60;
      ground += Is(p, 0x28, 0x50, 0xC8);
    }
  EXPECT_GT(dark, 40);
  EXPECT_GT(ground, dark);  // the rim, not a plate over the ground
  view->RemoveChild(label);
  delete label;
}

// Names of figures standing together (the kick-off's line-up, a crowd far
// off) stay readable: the nearest figure's name is drawn whole where its
// head puts it, whichever label the view holds first, and a farther one
// lying on it goes up by whole rows to the first clear one, a few rows at
// most, never into a tall column away from the group.
TEST_F(HudRenderTest, NamesOfFiguresStandingTogetherStackAboveTheNearest) {
  BrelCamera camera;
  LookAtPitch(camera);
  BrelCamera::SetCurrent(&camera);
  const auto count = [&](const yb::render::Image& img, int r, int g, int b, double* meanRow) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Is(At(img, x, y), r, g, b)) sum += y, ++n;
    if (meanRow) *meanRow = n > 0 ? sum / n : -1.0;
    return n;
  };
  constexpr float kRow = 20.0f + 3.0f;  // a label's height and the gap between two
  const struct {
    const char* what;
    BrelVec3 nearer, farther;
  } cases[] = {
      {"side by side", BrelVec3(0, 0, 0), BrelVec3(0.3f, 0, 0.05f)},
      {"one behind the other", BrelVec3(0, 0, 0), BrelVec3(0.1f, 0, 1.0f)},
      {"far off, one behind the other", BrelVec3(0, 0, 40), BrelVec3(0.2f, 0, 42)},
  };
  int wholeAtCentre = 0;  // the nearer name's pixels drawn alone at the centre
  for (const auto& c : cases) {
    BrelNode a(BrelString("player")), b(BrelString("player"));
    a.SetPosition(c.nearer);
    b.SetPosition(c.farther);
    a.Update(0, true, true);
    b.Update(0, true, true);
    auto* nearer = new CHudText(&a, BrelString("Striker"), BrelColor(1, 0, 0, 1), 20);
    view->AddChild(nearer);
    const int alone = count(Frame(), 255, 0, 0, nullptr);
    ASSERT_GT(alone, 0) << c.what;
    if (c.nearer.z == 0.0f) wholeAtCentre = alone;
    // Held after the nearer one: in the view's own order it would be
    // drawn over it.
    auto* farther = new CHudText(&b, BrelString("Wing Back"), BrelColor(0, 1, 0, 1), 20);
    view->AddChild(farther);
    const yb::render::Image img = Frame();
    double red = 0, green = 0;
    EXPECT_GT(count(img, 255, 0, 0, &red), alone * 9 / 10) << c.what << ": the nearer name is covered";
    ASSERT_GT(count(img, 0, 255, 0, &green), 0) << c.what;
    // Rows grow downwards: the farther name a row or more over the nearer,
    // and no more than three rows over where its own head puts it.
    const float headGap = brelhud::HeadPointOnScreen(a).y - brelhud::HeadPointOnScreen(b).y;
    EXPECT_GT(red - green, kRow - 4.0) << c.what;
    EXPECT_LT(red - green, headGap + 3 * kRow + 4.0) << c.what;
    view->RemoveChild(nearer);
    view->RemoveChild(farther);
    delete nearer;
    delete farther;
  }
  // Five in one place: three rows over the nearest fill, the fifth name
  // stays at its head under them (drawn first); the nearest still whole.
  std::vector<std::unique_ptr<BrelNode>> crowd;
  std::vector<CHudText*> names;
  for (int k = 0; k < 5; ++k) {  // the nearest held first
    crowd.push_back(std::make_unique<BrelNode>(BrelString("player")));
    crowd.back()->SetPosition(BrelVec3(0.02f * static_cast<float>(k), 0, 0.2f * static_cast<float>(k)));
    crowd.back()->Update(0, true, true);
    const BrelColor colour = k == 0 ? BrelColor(1, 0, 0, 1) : BrelColor(0, 0, 1, 1);
    names.push_back(new CHudText(crowd.back().get(), BrelString("Striker"), colour, 20));
    view->AddChild(names.back());
  }
  const yb::render::Image img = Frame();
  double red = 0;
  EXPECT_GT(count(img, 255, 0, 0, &red), wholeAtCentre * 9 / 10) << "the nearest of five is covered";
  // The bands of rows holding blue above the nearest name's top.
  const int top = static_cast<int>(red) - 10;
  int bands = 0, highest = top;
  bool in = false;
  for (int y = top - 1; y >= 0; --y) {
    bool blue = false;
    for (int x = 0; x < kW && !blue; ++x) blue = Is(At(img, x, y), 0, 0, 255);
    if (blue && !in) ++bands;
    if (blue) highest = y;
    in = blue;
  }
  EXPECT_EQ(bands, 3) << "a name in each of the three rows over the nearest";
  EXPECT_GT(highest, top - 3 * kRow - 4) << "no name higher than three rows";
  // The fifth, that no row clears, stays at its head faded under the
  // nearest: none of its full blue in the nearest's rows.
  int fullBlue = 0;
  for (int y = std::max(top, 0); y < std::min(top + 20, kH); ++y)
    for (int x = 0; x < kW; ++x) fullBlue += Is(At(img, x, y), 0, 0, 255) ? 1 : 0;
  EXPECT_EQ(fullBlue, 0) << "a name drawn solid under the nearest";
  for (CHudText* n : names) {
    view->RemoveChild(n);
    delete n;
  }
}

// A crowd in one place with more names than rows: the own player's name
// and the ball holder's are placed first, whoever stands nearer (the own
// at its head, lowest of all), the others nearest first; the names no row
// clears are not drawn, and no two drawn ones meet.
TEST_F(HudRenderTest, ACrowdShowsTheOwnAndTheHoldersNamesFirst) {
  BrelCamera camera;
  LookAtPitch(camera);
  BrelCamera::SetCurrent(&camera);
  const struct {
    const char* what;
    int own, holder;  // places in the crowd, 0 nearest; -1 none
  } cases[] = {
      {"own and holder the farthest", 5, 4},
      {"own nearest, holder farthest", 0, 5},
      {"the own holding the ball", 3, 3},
      {"neither in the crowd", -1, -1},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<BrelNode>> crowd;
    std::vector<CHudText*> names;
    for (int k = 0; k < 6; ++k) {
      crowd.push_back(std::make_unique<BrelNode>(BrelString("player")));
      crowd.back()->SetPosition(BrelVec3(0.02f * static_cast<float>(k), 0, 0.2f * static_cast<float>(k)));
      crowd.back()->Update(0, true, true);
      names.push_back(new CHudText(crowd.back().get(), BrelString("Name " + std::to_string(k)), BrelColor(0, 0, 1, 1), 20));
      names.back()->SetPrecedence(k == c.own      ? CHudText::kFirstOwn
                                  : k == c.holder ? CHudText::kFirstHolder
                                                  : CHudText::kFirstNone);
      view->AddChild(names.back());
    }
    Frame();
    std::map<std::string, std::array<float, 4>> drawn;
    for (size_t i = 0; i < yb::render::GlRenderer::DrawnLabelCount(); ++i) {
      const auto& l = yb::render::GlRenderer::DrawnLabelAt(i);
      EXPECT_FALSE(l.faded) << c.what << ": " << l.text;
      drawn[l.text] = {l.box[0], l.box[1], l.box[2], l.box[3]};
    }
    // Four rows: the head's and three over it; two names find none.
    EXPECT_EQ(drawn.size(), 4u) << c.what;
    for (auto a = drawn.begin(); a != drawn.end(); ++a)
      for (auto b = std::next(a); b != drawn.end(); ++b)
        EXPECT_FALSE(a->second[0] < b->second[2] && b->second[0] < a->second[2] && a->second[1] < b->second[3] &&
                     b->second[1] < a->second[3])
            << c.what << ": " << a->first << " on " << b->first;
    // Who was placed first keeps the lowest row (y grows downwards).
    const std::string first = "Name " + std::to_string(c.own >= 0 ? c.own : c.holder >= 0 ? c.holder : 0);
    ASSERT_TRUE(drawn.count(first)) << c.what << ": " << first << " not drawn";
    for (const auto& [text, box] : drawn) EXPECT_LE(box[1], drawn[first][1] + 0.5f) << c.what << ": " << text;
    if (c.holder >= 0) {
      EXPECT_TRUE(drawn.count("Name " + std::to_string(c.holder))) << c.what << ": holder";
    }
    // Of the others the nearest comes first.
    int nearestPlain = 0;
    while (nearestPlain == c.own || nearestPlain == c.holder) ++nearestPlain;
    EXPECT_TRUE(drawn.count("Name " + std::to_string(nearestPlain))) << c.what;
    for (CHudText* n : names) {
      view->RemoveChild(n);
      delete n;
    }
  }
}

// The view's label plates (a HUD's score plate, gauges and bars, given in
// the view's units): a name whose place meets one is not drawn at all, not
// half under it; one clear of them all is; and a farther figure's name is
// never lifted off a nearer one's onto a plate.
TEST_F(HudRenderTest, NameLabelsAreNotDrawnOnTheViewsPlates) {
  BrelCamera camera;
  LookAtPitch(camera);
  BrelCamera::SetCurrent(&camera);
  const auto count = [&](const yb::render::Image& img, int r, int g, int b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) n += Is(At(img, x, y), r, g, b);
    return n;
  };
  BrelNode a(BrelString("player"));
  a.Update(0, true, true);
  // The label's place: 30 px left of the head point, its 20 px row 40 px
  // over it (view units, y up).
  const BrelVec2 head = brelhud::HeadPointOnScreen(a);
  const float left = head.x - 30.0f, top = head.y + 40.0f;
  auto* label = new CHudText(&a, BrelString("Striker"), BrelColor(1, 0, 0, 1), 20);
  view->AddChild(label);
  const struct {
    const char* what;
    std::vector<Brel2DView::SBox> plates;
    bool drawn;
  } cases[] = {
      {"no plate", {}, true},
      {"a plate elsewhere", {{0, 0, 40, -30}}, true},
      {"a plate just under its row", {{left, top - 22.0f, left + 80.0f, top - 60.0f}}, true},
      {"a plate over all of it", {{left - 10.0f, top + 10.0f, left + 120.0f, top - 30.0f}}, false},
      {"a plate over its right end", {{left + 30.0f, top + 5.0f, left + 200.0f, top - 5.0f}}, false},
      {"a plate over its lowest rows", {{left - 40.0f, top - 15.0f, left + 10.0f, top - 60.0f}}, false},
  };
  for (const auto& c : cases) {
    view->SetLabelPlates(c.plates);
    EXPECT_EQ(count(Frame(), 255, 0, 0, 0, 0, kW, kH) > 0, c.drawn) << c.what;
  }
  // A farther figure's name on the nearer one's, a plate on the row over
  // them: the farther name stays in its own row (drawn first, under the
  // nearer), nothing of it on the plate.
  view->SetLabelPlates({});
  BrelNode b(BrelString("player"));
  b.SetPosition(BrelVec3(0.1f, 0, 1.0f));
  b.Update(0, true, true);
  auto* farther = new CHudText(&b, BrelString("Wing Back"), BrelColor(0, 1, 0, 1), 20);
  view->AddChild(farther);
  const BrelVec2 fh = brelhud::HeadPointOnScreen(b);
  const float ftop = fh.y + 40.0f;
  // Rows grow downwards in the picture: the plate's pixel rows.
  const int px0 = static_cast<int>(fh.x - 40.0f), px1 = static_cast<int>(fh.x + 120.0f);
  const int py0 = static_cast<int>(-(ftop + 60.0f)), py1 = static_cast<int>(-(ftop + 2.0f));
  ASSERT_GT(count(Frame(), 0, 255, 0, px0, py0, px1, py1), 0) << "lifted over the nearer name";
  view->SetLabelPlates({{fh.x - 40.0f, ftop + 60.0f, fh.x + 120.0f, ftop + 2.0f}});
  const yb::render::Image img = Frame();
  EXPECT_EQ(count(img, 0, 255, 0, px0, py0, px1, py1), 0) << "lifted onto the plate";
  EXPECT_GT(count(img, 255, 0, 0, 0, 0, kW, kH), 0) << "the nearer name";
  view->SetLabelPlates({});
  for (CHudText* l : {label, farther}) {
    view->RemoveChild(l);
    delete l;
  }
}

TEST_F(HudRenderTest, WithoutACurrentCameraMarkersProjectThroughTheFramesCamera) {
  BrelCamera camera;
  LookAtPitch(camera);
  BrelNode target(BrelString("player"));
  target.SetPosition(BrelVec3(2, 0, 0));
  target.Update(0, true, true);
  BrelCamera::SetCurrent(&camera);
  const BrelVec2 head = brelhud::HeadPointOnScreen(target);
  BrelCamera::SetCurrent(nullptr);
  scene.SetCamera(&camera);
  auto* marker = new CCharacterMarker(BrelString(), &target, 1.0f, 20, 0, 0, BrelString(), BrelColor(1, 1, 1, 1), 20, 1);
  marker->SetColor(1, 1, 0, 1);
  view->AddChild(marker);
  const yb::render::Image img = Frame();
  EXPECT_TRUE(Is(At(img, static_cast<int>(std::lround(head.x - 27.5f)), static_cast<int>(std::lround(-(head.y + 32.5f)))),
                 255, 255, 0));
  EXPECT_EQ(BrelCamera::GetCurrent(), nullptr);  // left as it was
  scene.SetCamera(nullptr);
}

// Name plates: 2D pieces hung under a 3D node, not in any 2D view.
TEST_F(HudRenderTest, PlatesUnder3DNodesFaceTheScreenStayOnItAndKeepApart) {
  BrelCamera camera;
  LookAtPitch(camera);
  scene.SetCamera(&camera);
  // A plate node at `at` with a square of 0.4 m (40 units scaled 0.01).
  const auto plate = [&](const BrelVec3& at, const BrelColor& c) {
    auto* node = new BrelNode(BrelString("name_node"));
    node->SetPosition(at);
    scene.AddChild(node);
    Rect(node, 0, -20, 20, 20, -20, c)->Scale(0.01f);
    return node;
  };
  const auto count = [&](const yb::render::Image& img, int x0, int x1, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = x0; x < x1; ++x) n += Is(At(img, x, y), r, g, b);
    return n;
  };
  plate(BrelVec3(0, 1.5f, 0), BrelColor(1, 0, 0, 1));
  scene.Update(0, true, true);
  yb::render::Image img = Frame();
  // At the projected point (the centre), the size 0.4 m has at 10 m.
  EXPECT_TRUE(Is(At(img, kW / 2, kH / 2), 255, 0, 0));
  const int alone = count(img, 0, kW, 255, 0, 0);
  EXPECT_GT(alone, 80);
  EXPECT_LT(alone, 300);
  // A second plate at the same point keeps clear of the first: both whole
  // (a square at another sub-pixel place covers a few pixels fewer).
  plate(BrelVec3(0, 1.5f, 0), BrelColor(0, 1, 0, 1));
  // Plates far to either side stand at the window's edges, whole.
  plate(BrelVec3(30, 1.5f, 0), BrelColor(0, 0, 1, 1));
  plate(BrelVec3(-30, 1.5f, 0), BrelColor(0, 0, 1, 1));
  scene.Update(0, true, true);
  img = Frame();
  EXPECT_EQ(count(img, 0, kW, 255, 0, 0), alone);
  EXPECT_GE(count(img, 0, kW, 0, 255, 0), alone * 9 / 10);
  EXPECT_GE(count(img, 0, kW / 4, 0, 0, 255), alone * 9 / 10);
  EXPECT_GE(count(img, kW - kW / 4, kW, 0, 0, 255), alone * 9 / 10);
  // Behind the camera nothing shows (and nothing breaks).
  plate(BrelVec3(0, 1.5f, -20), BrelColor(1, 1, 0, 1));
  scene.Update(0, true, true);
  img = Frame();
  EXPECT_EQ(count(img, 0, kW, 255, 255, 0), 0);
  scene.SetCamera(nullptr);
}

// Crowds of plates: each keeps whole and at least two blank pixels from
// every other, however tightly their points stack.
TEST_F(HudRenderTest, CrowdedPlatesKeepAGapBetweenThem) {
  BrelCamera camera;
  LookAtPitch(camera);
  scene.SetCamera(&camera);
  const BrelColor colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
  const int rgb[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
  struct Box {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1, n = 0;
  };
  const auto boxOf = [&](const yb::render::Image& img, const int* c) {
    Box b;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Is(At(img, x, y), c[0], c[1], c[2])) {
          b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
          ++b.n;
        }
    return b;
  };
  // Plates of 0.4 m (about 14 pixels at 10 m) at the given points, in order.
  const auto show = [&](const std::vector<BrelVec3>& points) {
    std::vector<BrelNode*> nodes;
    for (size_t i = 0; i < points.size(); ++i) {
      auto* node = new BrelNode(BrelString("name_node"));
      node->SetPosition(points[i]);
      scene.AddChild(node);
      Rect(node, 0, -20, 20, 20, -20, colours[i])->Scale(0.01f);
      nodes.push_back(node);
    }
    scene.Update(0, true, true);
    yb::render::Image img = Frame();
    for (BrelNode* n : nodes) {
      n->Detach();
      delete n;
    }
    return img;
  };
  const Box alone = boxOf(show({BrelVec3(0, 1.5f, 0)}), rgb[0]);
  ASSERT_GT(alone.n, 80);
  struct Case {
    const char* what;
    std::vector<BrelVec3> points;
  };
  const Case cases[] = {
      {"five at one point", {{0, 1.5f, 0}, {0, 1.5f, 0}, {0, 1.5f, 0}, {0, 1.5f, 0}, {0, 1.5f, 0}}},
      {"steps smaller than a plate", {{0, 1.5f, 0}, {0, 1.55f, 0}, {0, 1.6f, 0}, {0, 1.65f, 0}, {0, 1.7f, 0}}},
      {"pushed down from the top edge", {{0, 6, 0}, {0, 6, 0}, {0.1f, 6, 0}, {0, 5.9f, 0}}},
      {"side by side, just touching", {{0, 1.5f, 0}, {0.4f, 1.5f, 0}, {-0.4f, 1.5f, 0}, {0.8f, 1.52f, 0}}},
      {"a narrow slot between two", {{0, 1.5f, 0}, {0, 1.95f, 0}, {0, 1.7f, 0}, {0.05f, 1.6f, 0}}},
      {"six up against the bottom edge", {{0, -1.6f, 0}, {0, -1.6f, 0}, {0, -1.6f, 0}, {0, -1.6f, 0}, {0, -1.6f, 0},
                                          {0, -1.6f, 0}}},
  };
  for (const Case& c : cases) {
    const yb::render::Image img = show(c.points);
    std::vector<Box> boxes;
    for (size_t i = 0; i < c.points.size(); ++i) {
      boxes.push_back(boxOf(img, rgb[i]));
      // Whole: as wide and tall as a lone plate, but for the pixel a
      // sub-pixel place can take off each side.
      const Box& b = boxes.back();
      EXPECT_TRUE(b.x1 - b.x0 >= alone.x1 - alone.x0 - 1 && b.y1 - b.y0 >= alone.y1 - alone.y0 - 1)
          << c.what << ": plate " << i << " not whole, " << b.x0 << "," << b.y0 << "-" << b.x1 << "," << b.y1;
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = 0; j < i; ++j) {
        const Box &a = boxes[i], &b = boxes[j];
        const int apart = std::max(std::max(a.x0 - b.x1, b.x0 - a.x1), std::max(a.y0 - b.y1, b.y0 - a.y1)) - 1;
        EXPECT_GE(apart, 2) << c.what << ": plates " << j << " and " << i << " " << apart << " pixels apart";
      }
  }
  scene.SetCamera(nullptr);
}

}  // namespace

namespace {

// A few red frames at the window's size, the window's events taken between
// them; the last one read back.
bool RedFrames(yb::render::WindowFrontEnd& front, yb::render::Image& img) {
  for (int i = 0; i < 3; ++i) {
    std::vector<BrelInputEvent> events;
    front.Input().Poll(i, events);
    front.Renderer().BeginFrame(front.Window().GetWidth(), front.Window().GetHeight(), yb::render::Rgba{1, 0, 0, 1});
    front.Renderer().EndFrame();
    if (!front.Window().ReadPixels(img.rgba, img.width, img.height)) return false;
    front.Window().Swap();
  }
  return true;
}

// A window that takes a new size draws the whole of it.
TEST_F(RenderTest, AResizedWindowIsDrawnToItsNewEdges) {
  for (const bool full : {false, true}) {
  front.Window().SetMode(400, 300, full);
  yb::render::Image img;
  ASSERT_TRUE(RedFrames(front, img));
  ASSERT_EQ(img.width, 400);
  ASSERT_EQ(img.height, 300);
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{397, 2}, std::pair{2, 297}, std::pair{397, 297}})
    EXPECT_GT(At(img, x, y).r, 200) << x << "," << y << (full ? " full screen" : "");
  front.Window().SetMode(320, 240, false);
  }
}

}  // namespace

namespace {

// Without a window manager a full-screen request is never granted: the
// window keeps its asked size while SDL reports the whole screen, and a
// frame drawn at SDL's size would lose its right and bottom edges.
TEST(FullScreenWindow, IsDrawnAtItsRealSurfaceSize) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X server (xvfb-run)";
  std::string why;
  if (!PrepareDisplay(&why)) GTEST_SKIP() << why;
  yb::render::WindowFrontEnd front;
  yb::WindowOptions o;
  o.width = 400;
  o.height = 300;
  o.fullScreen = true;
  ASSERT_TRUE(front.Open(o)) << front.GetError();
  yb::render::Image img;
  ASSERT_TRUE(RedFrames(front, img));
  const auto red = [&](int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return p[0] > 200 && p[1] < 50;
  };
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{img.width - 3, img.height - 3}, std::pair{img.width - 3, 2}})
    EXPECT_TRUE(red(x, y)) << x << "," << y << " of " << img.width << "x" << img.height;
  front.Close();
}

}  // namespace
