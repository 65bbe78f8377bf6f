#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelBubble.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelHud.h"

namespace {

// A camera at the origin looking down +Z; a target node placed in front.
struct Stage {
  BrelCamera camera;
  BrelNode target{"target"};
  Stage() {
    camera.SetFov(90.0f);
    camera.SetAspect(800.0f / 600.0f);
    camera.SetClip(0.1f, 1000.0f);
    camera.Update(0.0f, true, true);
    BrelCamera::SetCurrent(&camera);
  }
  ~Stage() { BrelCamera::SetCurrent(nullptr); }
  void Place(float x, float y, float z) {
    target.Identity();
    target.Translate(x, y, z);
    target.Update(0.0f, true, true);
  }
};

std::string CellText(const Brel2DRect& r) {
  const brelhud::SCell c = brelhud::GetCell(r);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g,%g,%g,%g", c.a, c.b, c.c, c.d);
  return buf;
}

}  // namespace

TEST(BrelHud, NdcToScreenMapsEdgesAndFarPointsOffScreen) {
  struct Case {
    float px, py, sx, sy;
  } cases[] = {
      {-1, 1, 0, 0}, {1, -1, 800, -600}, {0, 0, 400, -300}, {150, 0, 2000, -300}, {0, -101, 400, 2000},
      {100, -100, 40400, -30300},
  };
  for (const Case& c : cases) {
    const BrelVec2 s = brelhud::NdcToScreen(c.px, c.py, 800, 600);
    EXPECT_FLOAT_EQ(s.x, c.sx) << c.px;
    EXPECT_FLOAT_EQ(s.y, c.sy) << c.py;
  }
}

TEST(BrelHud, TextLabelFollowsTheHeadPoint) {
  Stage st;
  // The head point 1.5 above the origin of a node at (0, -1.5, 10) is the
  // screen centre.
  st.Place(0, -1.5f, 10);
  CHudText label(&st.target, "Kim", BrelColor(0, 0, 1, 1), 20);
  EXPECT_EQ(label.GetFont(), brelhud::Screen().font);
  EXPECT_FLOAT_EQ(label.GetSize().x, 20);
  label.RenderBegin();
  EXPECT_NEAR(label.GetPosition().x, 370.0f, 1e-3);
  EXPECT_NEAR(label.GetPosition().y, -260.0f, 1e-3);
  // Far behind the camera the projected coordinates blow up: off screen.
  st.Place(0.001f, -1.5f, -1e-6f);
  label.RenderBegin();
  EXPECT_FLOAT_EQ(label.GetPosition().x, 1970.0f);
}

TEST(BrelHud, NumberSpriteKeepsItsCellsAndBlanksUnknownGlyphs) {
  Brel2DView view("first");
  CNumberSprite sprite(&view, "Complete Stat", "mission_stat_number.png");
  ASSERT_EQ(sprite.Cells().size(), 10u);
  EXPECT_EQ(view.GetChildCount(), 10);
  EXPECT_EQ(CellText(*sprite.Cells()[9]), "164,55,204,109");
  // Moving the origin moves nothing until the next text.
  sprite.SetOrigin(650, -30);
  EXPECT_FLOAT_EQ(sprite.Cells()[0]->GetXY().x, 0);
  sprite.SetText("12345");
  sprite.SetText("7");
  EXPECT_EQ(sprite.Cells().size(), 10u);
  EXPECT_EQ(CellText(*sprite.Cells()[0]), "82,55,122,109");
  EXPECT_EQ(sprite.Cells()[0]->GetXY(), BrelVec4(650, -30, 680, -60));
  for (size_t i = 1; i < 10; ++i) EXPECT_EQ(CellText(*sprite.Cells()[i]), "0,0,0,0") << i;
  // A letter leaves a blank cell; the next characters keep their places.
  sprite.SetText("2a:1");
  EXPECT_EQ(CellText(*sprite.Cells()[1]), "0,0,0,0");
  EXPECT_EQ(CellText(*sprite.Cells()[2]), "205,81,245,135");
  EXPECT_FLOAT_EQ(sprite.Cells()[3]->GetXY().x, 650 + 90);
  // Longer than ever: new cells, appended to the parent.
  sprite.SetText("10/10:10/10.");
  EXPECT_EQ(sprite.Cells().size(), 12u);
  EXPECT_EQ(view.GetChildCount(), 12);
  sprite.Show(false);
  EXPECT_FALSE(sprite.Cells()[11]->IsRender());
}

TEST(BrelHud, NumberSpriteFractions) {
  Brel2DView view;
  CNumberSprite sprite(&view, "n", "t.png");
  const struct {
    int a, b;
    const char* cells;
  } cases[] = {{7, 5, "5/5"}, {3, 0, "3"}, {0, 4, "0/4"}, {7, 10, "7/10"}};
  for (const auto& c : cases) {
    sprite.SetFraction(c.a, c.b);
    const std::string want = c.cells;
    for (size_t i = 0; i < want.size(); ++i) {
      const brelhud::SCell g = CNumberSprite::GlyphCell(want[i]);
      const brelhud::SCell got = brelhud::GetCell(*sprite.Cells()[i]);
      EXPECT_TRUE(got.a == g.a && got.b == g.b && got.c == g.c && got.d == g.d) << c.a << "/" << c.b << " @" << i;
    }
    EXPECT_EQ(CellText(*sprite.Cells()[want.size()]), "0,0,0,0");
  }
}

TEST(BrelHud, HudNodeRecordsElementsAndPrintsCounts) {
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  Brel2DView view;
  CHudNode node(&view, "hud");
  EXPECT_EQ(node.GetParent(), &view);
  for (int i = 0; i < 3; ++i) node.AddChild(new BrelNode());
  node.AddElement(new CHudRect("score", "256psd01.png", brelhud::kTopCentre, 0.5f));
  BREL_SetPrintCapture(nullptr);
  ASSERT_EQ(node.Elements().size(), 1u);
  auto* r = static_cast<CHudRect*>(node.Elements()[0]);
  EXPECT_EQ(r->GetAlignment(), 3);
  EXPECT_EQ(r->GetTexture(), "256psd01.png");
  EXPECT_FLOAT_EQ(r->GetPosition().z, 0.5f);
  std::string all;
  for (auto& l : lines) all += l;
  EXPECT_NE(all.find("add: 3,"), std::string::npos);
  EXPECT_NE(all.find("ok: 4\n"), std::string::npos);
  node.Detach();
}

TEST(BrelBubble, TextAppendsOffsetsAddUpAndHideEmpties) {
  Stage st;
  st.Place(0, -1.5f, 10);
  CSpeechBubble bubble("256psd01.png", &st.target, "", BrelColor(0, 0, 0, 1), 20, 1.0f);
  EXPECT_FALSE(bubble.IsShown());
  EXPECT_FALSE(bubble.IsUpdate());
  EXPECT_EQ(bubble.SetText("Hi", false), 2);
  EXPECT_EQ(bubble.SetText("!", false), 1);
  EXPECT_EQ(bubble.GetText(), "Hi!");
  bubble.Show();
  bubble.Update(0, false, true);
  EXPECT_TRUE(bubble.IsRender());
  bubble.Hide();
  EXPECT_EQ(bubble.GetText(), "");
  EXPECT_FALSE(bubble.IsRender());
  // Hidden, the update is off: the bubble stays hidden until shown.
  bubble.Update(0, false, true);
  EXPECT_FALSE(bubble.IsRender());
  bubble.Show();
  bubble.Update(0, false, true);
  EXPECT_TRUE(bubble.IsRender());
  EXPECT_EQ(bubble.GetText(), "");
  // Text offsets are relative: (8, 40) from the constructor, twice (20, 65).
  bubble.SetTextOffset(20, 65);
  bubble.SetTextOffset(20, 65);
  EXPECT_FLOAT_EQ(bubble.TextNode()->GetPosition().x, 48);
  EXPECT_FLOAT_EQ(bubble.TextNode()->GetPosition().y, 170);
}

// A speech bubble (the mission NPC's geometry: 20 to 280 across, 110 up
// to 40 down) sits 30 px left of and 50 px above its target's head point,
// pushed back inside the 800 x 600 screen when that would cut it off; a
// target far behind the camera keeps it off screen.
TEST(BrelBubble, SpeechBubbleStaysInsideTheScreenWhileItsTargetIsOnIt) {
  Stage st;
  CSpeechBubble bubble("CoachSay_bg.png", &st.target, "", BrelColor(0, 0, 0, 1), 20, 1.0f);
  bubble.SetXY(20, 110, 280, -40);
  const struct {
    float x, y;  // the target's place (head point 1.5 above it)
    bool pushedX, pushedY;
  } cases[] = {
      {0, -1.5f, false, false},   // the middle: where the head point puts it
      {12, -1.5f, true, false},   // near the right edge
      {-13, -1.5f, false, false}, // near the left edge: the picture starts 20 px right of its place
      {0, 8, false, true},        // near the top
      {0, -11, false, false},     // near the bottom: it stands above the head point
      {12, 8, true, true},        // a corner
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x * 100 + c.y);
    st.Place(c.x, c.y, 10);
    const BrelVec2 head = brelhud::HeadPointOnScreen(st.target);
    ASSERT_TRUE(head.x >= 0 && head.x <= 800 && head.y <= 0 && head.y >= -600);
    bubble.RenderBegin();
    const BrelVec3 at = bubble.GetPosition();
    EXPECT_GE(at.x + 20, -1e-3);
    EXPECT_LE(at.x + 280, 800 + 1e-3);
    EXPECT_LE(at.y + 110, 1e-3);
    EXPECT_GE(at.y - 40, -600 - 1e-3);
    EXPECT_EQ(std::abs(at.x - (head.x - 30)) > 1e-3f, c.pushedX);
    EXPECT_EQ(std::abs(at.y - (head.y + 50)) > 1e-3f, c.pushedY);
  }
  st.Place(0.001f, -1.5f, -1e-6f);
  bubble.RenderBegin();
  EXPECT_FLOAT_EQ(bubble.GetPosition().x, 1970.0f);
}

// A bubble kept clear of the figures around its speaker goes beside him,
// over neither his label nor another figure: above to the right, to the
// left when a figure stands there, under his feet near the screen's top.
// The coach's bubble as the mission NPCs' labels build it, kept clear of
// one player.
struct SpeakerStage : Stage {
  BrelNode player{"player"};
  CSpeechBubble bubble{"CoachSay_bg.png", &target, "", BrelColor(0, 0, 0, 1), 20, 1.0f};
  SpeakerStage() {
    bubble.SetXY(20, 110, 280, -40);
    bubble.KeepClearOf({&player});
  }
  // The speaker at `at` (z 10) and the player `by` from him.
  void Stand(const float (&at)[2], const float (&by)[2]) {
    Place(at[0], at[1], 10);
    player.Identity();
    player.Translate(at[0] + by[0], at[1] + by[1], 10);
    player.Update(0.0f, true, true);
  }
  // Where the speaker and the player stand on the screen: the player right
  // beside him, above, below, the pair at an edge or in a corner.
  static constexpr float kSpeakers[][2] = {{0, -3}, {11, -3}, {-12, -3}, {0, 6}, {0, -10}, {11, 6}, {-12, -10}};
  static constexpr float kNear[][2] = {{1, 0}, {-1, 0}, {0, 1.5f}, {0, -1.5f}, {2, 2}, {-2, -2}, {3, 0.5f}, {0.5f, 0}};
};

namespace {

// A figure's box on the 800x600 screen, from its feet to its head.
brelhud::SScreenBox FigureOnScreen(const BrelNode& n) {
  const auto at = [&n](float up) {
    const BrelVec4 p = n.ProjectVector(BrelVec4(0.0f, up, 0.0f, 1.0f));
    return brelhud::NdcToScreen(p.x, p.y, 800, 600);
  };
  return brelhud::FigureBox(at(1.5f), at(0.0f));
}

// The bubble's box as this frame places it, which must lie inside the screen.
brelhud::SScreenBox BubbleBoxInsideTheScreen(CSpeechBubble& bubble) {
  bubble.RenderBegin();
  const BrelVec3 at = bubble.GetPosition();
  const brelhud::SScreenBox b{at.x + 20, at.y + 110, at.x + 280, at.y - 40};
  EXPECT_GE(b.left, -1e-3);
  EXPECT_LE(b.right, 800 + 1e-3);
  EXPECT_LE(b.top, 1e-3);
  EXPECT_GE(b.bottom, -600 - 1e-3);
  return b;
}

}  // namespace

TEST(BrelBubble, SpeechKeptClearCoversNoFigureNorTheSpeakersLabel) {
  SpeakerStage st;
  BrelNode& player = st.player;
  CSpeechBubble& bubble = st.bubble;
  const struct {
    float x, y, px, py;  // speaker's and player's places (at z 10)
    const char* side;    // "above right", "above left" or "below"
  } cases[] = {
      {0, -3, -6, -3, "above right"},  // open screen
      {0, -3, 3, -1, "above left"},    // the player stands up and right of him
      {-2, 5.5f, 4, -6, "below"},      // near the top
      {0, 5.5f, 2, 3.5f, "below"},     // near the top, the player close below-right
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    st.Place(c.x, c.y, 10);
    player.Identity();
    player.Translate(c.px, c.py, 10);
    player.Update(0.0f, true, true);
    const brelhud::SScreenBox b = BubbleBoxInsideTheScreen(bubble);
    const brelhud::SScreenBox own = FigureOnScreen(st.target);
    EXPECT_FALSE(b.Overlaps(own));
    EXPECT_FALSE(b.Overlaps(FigureOnScreen(player)));
    const std::string side = b.bottom >= own.top ? (b.left >= own.left ? "above right" : "above left") : "below";
    EXPECT_EQ(side, c.side);
  }
}

// With the screen's top band kept clear too (the HUD's clock and counters),
// a speaker high on the screen has his bubble below his feet instead of
// over the band; low on the screen it stays above his head.
TEST(BrelBubble, SpeechKeptClearOfTheTopBand) {
  SpeakerStage st;
  CSpeechBubble& bubble = st.bubble;
  bubble.KeepClearOfTop(0.14f);
  st.player.Translate(-6, -3, 10);
  st.player.Update(0.0f, true, true);
  for (const auto& [y, above] : {std::pair{0.5f, false}, {-3.0f, true}}) {
    SCOPED_TRACE(y);
    st.Place(0, y, 10);
    bubble.RenderBegin();
    const BrelVec3 at = bubble.GetPosition();
    EXPECT_LE(at.y + 110, -0.14f * 600 + 1e-3);
    const BrelVec4 head = st.target.ProjectVector(BrelVec4(0.0f, 1.5f, 0.0f, 1.0f));
    EXPECT_EQ(at.y - 40 > brelhud::NdcToScreen(head.x, head.y, 800, 600).y, above);
  }
}

// Wherever the speaker and the player stand on the screen (the player
// right beside him, above, below, the pair at an edge or in a corner,
// where no place beside the speaker is clear of the player), the bubble
// stays inside the screen and never covers the player with his label; a
// band along the top is given way to where it can be.
TEST(BrelBubble, SpeechNeverCoversTheKeptClearPlayer) {
  SpeakerStage st;
  CSpeechBubble& bubble = st.bubble;
  bubble.KeepClearOfTop(0.14f);
  for (const auto& sp : SpeakerStage::kSpeakers)
    for (const auto& d : SpeakerStage::kNear) {
      SCOPED_TRACE(testing::Message() << sp[0] << "," << sp[1] << " +" << d[0] << "," << d[1]);
      st.Stand(sp, d);
      EXPECT_FALSE(BubbleBoxInsideTheScreen(bubble).Overlaps(FigureOnScreen(st.player)));
    }
}

// The coach's bubble points at him wherever it stands (above him, beside
// him, under his feet, in a corner when nothing beside him is clear): its
// tail leaves the balloon's rim, 24 px wide along one edge, and ends at his
// head; none while his head is off the screen or under the balloon.
TEST(BrelBubble, SpeechTailRunsFromTheBalloonToTheSpeakersHead) {
  SpeakerStage st;
  CSpeechBubble& bubble = st.bubble;
  const BrelVec4 balloon(24, 106, 276, 7);
  bubble.PointTail(balloon, {8, 228, 24, 244}, {32, 228, 48, 244});
  bubble.KeepClearOfTop(0.14f);
  for (const auto& sp : SpeakerStage::kSpeakers)
    for (const auto& d : SpeakerStage::kNear) {
      SCOPED_TRACE(testing::Message() << sp[0] << "," << sp[1] << " +" << d[0] << "," << d[1]);
      st.Stand(sp, d);
      bubble.RenderBegin();
      BrelVec2 a, b, tip;
      ASSERT_TRUE(bubble.TailOnScreen(a, b, tip));
      const BrelVec4 head = st.target.ProjectVector(BrelVec4(0.0f, 1.5f, 0.0f, 1.0f));
      const BrelVec2 h = brelhud::NdcToScreen(head.x, head.y, 800, 600);
      EXPECT_NEAR(tip.x, h.x, 1e-3);
      EXPECT_NEAR(tip.y, h.y + 10.0f, 1e-3);
      const BrelVec3 at = bubble.GetPosition();
      const float l = at.x + balloon.x, t = at.y + balloon.y, r = at.x + balloon.z, bo = at.y + balloon.w;
      const bool onTopOrBottom = a.y == b.y && (std::abs(a.y - t) < 1e-3f || std::abs(a.y - bo) < 1e-3f) &&
                                 a.x >= l - 1e-3f && b.x <= r + 1e-3f && std::abs(b.x - a.x - 24.0f) < 1e-3f;
      const bool onASide = a.x == b.x && (std::abs(a.x - l) < 1e-3f || std::abs(a.x - r) < 1e-3f) &&
                           a.y >= bo - 1e-3f && b.y <= t + 1e-3f && std::abs(b.y - a.y - 24.0f) < 1e-3f;
      EXPECT_TRUE(onTopOrBottom || onASide);
      // The tip lies outside the balloon, so the tail is seen.
      EXPECT_FALSE(tip.x > l && tip.x < r && tip.y > bo && tip.y < t);
    }
  // Off the screen: no tail.
  st.Place(40, 0, 10);
  bubble.RenderBegin();
  BrelVec2 a, b, tip;
  EXPECT_FALSE(bubble.TailOnScreen(a, b, tip));
  // Pushed down over his head by the screen's top edge (no figures to keep
  // clear of): the balloon covers the head, no tail.
  CSpeechBubble plain{"CoachSay_bg.png", &st.target, "", BrelColor(0, 0, 0, 1), 20, 1.0f};
  plain.SetXY(20, 110, 280, -40);
  plain.PointTail(balloon, {8, 228, 24, 244}, {32, 228, 48, 244});
  st.Place(0, 7.5f, 10);
  plain.RenderBegin();
  EXPECT_FALSE(plain.TailOnScreen(a, b, tip));
  // Over a speaker in the open, 30 px left of and 50 px above his head
  // point as every bubble stands, the tail hangs
  // from the balloon's bottom down to his head.
  st.Place(0, -3, 10);
  plain.RenderBegin();
  ASSERT_TRUE(plain.TailOnScreen(a, b, tip));
  EXPECT_NEAR(a.y, plain.GetPosition().y + balloon.w, 1e-3);
  EXPECT_LT(tip.y, a.y);
}

TEST(BrelBubble, MarkersSitAtTheHeadPointPlusOffsetScaled) {
  Stage st;
  st.Place(0, -1.5f, 10);
  CCharacterMarker icon("06003i.png", &st.target, 0.75f, 15 + 25 * 2, 20, 0, "", BrelColor(), 20, 1.0f);
  EXPECT_TRUE(icon.IsShown());
  EXPECT_EQ(CellText(icon), "36,36,216,216");
  icon.RenderBegin();
  EXPECT_NEAR(icon.GetPosition().x, 400 - 30 + 65, 1e-3);
  EXPECT_NEAR(icon.GetPosition().y, -300 + 50 + 20, 1e-3);
  EXPECT_NEAR(icon.GetMatrix().m[0][0], 0.75f, 1e-6);
  // Chat states 0..2 pick their cells; another keeps the texture's area.
  const char* want[] = {"111,217,149,255", "150,217,188,255", "189,217,227,255"};
  for (int s = 0; s < 3; ++s) {
    CChatIcon chat("gui_chatting_01.png", &st.target, s, 0.6f, 0, -15, 0, "", BrelColor(), 20, 1.0f);
    EXPECT_EQ(CellText(chat), want[s]);
  }
  CChatIcon other("gui_chatting_01.png", &st.target, 5, 0.6f, 0, -15, 0, "", BrelColor(), 20, 1.0f);
  EXPECT_EQ(CellText(other), "0,0,256,256");
  // Behind the camera: 2000 in the affected coordinate, not mirrored.
  st.Place(0.001f, -1.5f, -1e-6f);
  icon.RenderBegin();
  EXPECT_NEAR(icon.GetPosition().x, 2000 - 30 + 65, 1e-3);
}
