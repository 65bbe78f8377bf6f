#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Engine/render/ImageFile.h"
#include "Engine/scene/BrelCamera.h"
#include "FakeHudView.h"
#include "gui/hud/MatchHud.h"

namespace {

std::string Cell(const Brel2DRect& r) {
  const brelhud::SCell c = brelhud::GetCell(r);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g,%g,%g,%g", c.a, c.b, c.c, c.d);
  return buf;
}

struct Views {
  Brel2DView hud{"hud_view"}, first{"first_view"};
};

// The current camera at the origin looking down +z, 90 degrees wide, for
// as long as the test runs.
struct FrontCamera {
  BrelCamera cam;
  FrontCamera() {
    cam.SetFov(90);
    cam.SetAspect(800.0f / 600);
    cam.SetClip(0.1f, 1000);
    cam.Update(0, true, true);
    BrelCamera::SetCurrent(&cam);
  }
  ~FrontCamera() { BrelCamera::SetCurrent(nullptr); }
};

// A match HUD under that camera with a ball node the view hands it.
struct BallHud {
  FrontCamera cam;
  BrelNode ball{"ball"};
  Views v;
  CFakeHudView m = WithBall(&ball);
  CMatchHud hud{&v.hud, &v.first, &m};
  static CFakeHudView WithBall(BrelNode* ball) {
    CFakeHudView view;
    view.ball = ball;
    return view;
  }
  // The ball 10 in front where it shows at screen pixel (sx, sy) (from the
  // top left, y up, on the 800 x 600 screen).
  void BallAtPixel(float sx, float sy) {
    ball.Identity();
    ball.Translate(1, 1, 10);
    ball.Update(0, true, true);
    const BrelVec4 unit = ball.ProjectVector(BrelVec4(0, 0, 0, 1));
    ball.Identity();
    ball.Translate((sx - 400.0f) / 400.0f / unit.x, (sy + 300.0f) / 300.0f / unit.y, 10);
    ball.Update(0, true, true);
  }
};

// The ball `x, y` off the middle, 10 in front; the HUD updated, its pointer.
const CBallPointer* PointAt(BallHud& f, float x, float y) {
  f.ball.Identity();
  f.ball.Translate(x, y, 10);
  f.ball.Update(0, true, true);
  f.hud.Update(0.0f);
  return f.hud.Pointer();
}

// A view of a timed match at 10 frames a second.
CFakeHudView Timed(int32_t period, int32_t breakFrames, int32_t total) {
  CFakeHudView m;
  m.fps = 10;
  m.period = period;
  m.breakFrames = breakFrames;
  m.total = total;
  return m;
}

// A match HUD's kick gauge with the shared blink toggle at its start.
struct KickHud {
  Views v;
  CFakeHudView m;
  CMatchHud hud{&v.hud, &v.first, &m};
  CKickGauge* k = hud.Kick();
  KickHud() { CKickGauge::SharedToggle() = 1; }
};

}  // namespace

TEST(MatchHud, CompositionByModeKindAndReplay) {
  struct Case {
    int kind;
    bool replay;
    bool countersShown, plate, clock, fury, kick;
  } cases[] = {
      {1, false, true, true, true, true, true},   {1, true, true, true, true, false, false},
      {2, false, false, false, false, true, true}, {2, true, false, false, false, false, false},
      {3, false, false, false, false, true, true}, {3, true, false, false, false, true, true},
      {4, false, true, true, true, true, true},   {4, true, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    Views v;
    CFakeHudView m;
    m.kind = c.kind;
    m.replay = c.replay;
    CMatchHud hud(&v.hud, &v.first, &m);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " replay " << c.replay);
    EXPECT_EQ(hud.Counter(0)->IsRender(), c.countersShown);
    EXPECT_EQ(hud.Counter(1)->IsUpdate(), c.countersShown);
    EXPECT_EQ(hud.ScorePlate() != nullptr, c.plate);
    EXPECT_EQ(hud.Clock() != nullptr, c.clock);
    EXPECT_EQ(hud.Fury() != nullptr, c.fury);
    EXPECT_EQ(hud.Kick() != nullptr, c.kick);
    EXPECT_EQ(hud.Camera() != nullptr, c.kick);
    EXPECT_NE(hud.Pointer(), nullptr);
    EXPECT_NE(hud.Hint(), nullptr);
    if (c.clock) { EXPECT_EQ(hud.Clock()->GetParent(), &v.first); }
    if (c.fury) { EXPECT_EQ(hud.Fury()->GetParent(), hud.Node()); }
  }
}

// The mission's process counter on the first view: hidden until the
// process shows it, a fraction capped at its target, or the goals text.
TEST(MatchHud, MissionCounterFollowsTheProcess) {
  Views v;
  CFakeHudView m;
  m.kind = 1;
  EXPECT_EQ(CMatchHud(&v.hud, &v.first, &m).MissionStat(), nullptr);
  m.kind = 3;
  CMatchHud hud(&v.hud, &v.first, &m);
  CNumberSprite* stat = hud.MissionStat();
  ASSERT_NE(stat, nullptr);
  EXPECT_EQ(stat->Name(), "Complete Stat");
  ASSERT_FALSE(stat->Cells().empty());
  EXPECT_EQ(stat->Cells()[0]->GetParent(), &v.first);
  hud.Update(0.0f);
  for (const Brel2DRect* c : stat->Cells()) EXPECT_FALSE(c->IsRender());
  struct Case {
    SHudCounter counter;
    const char* shows;
  } cases[] = {
      {{false, 3, 5, ""}, "3/5"},
      {{false, 40, 30, ""}, "30/30"},
      {{false, 7, 0, ""}, "7"},
      {{true, 0, 0, "1:0"}, "1:0"},
  };
  for (const Case& c : cases) {
    m.counterShown = true;
    m.counter = c.counter;
    hud.Update(0.0f);
    SCOPED_TRACE(c.shows);
    const std::string text = c.shows;
    for (size_t i = 0; i < stat->Cells().size(); ++i) {
      const Brel2DRect& cell = *stat->Cells()[i];
      EXPECT_TRUE(cell.IsRender());
      Brel2DRect want;
      brelhud::SetCell(want, i < text.size() ? CNumberSprite::GlyphCell(text[i]) : brelhud::kEmptyCell);
      EXPECT_EQ(Cell(cell), Cell(want)) << i;
    }
    const BrelVec4 first = stat->Cells()[0]->GetXY();
    EXPECT_FLOAT_EQ(first.x, 650.0f);
    EXPECT_FLOAT_EQ(first.y, -30.0f);
  }
  m.counterShown = false;
  hud.Update(0.0f);
  for (const Brel2DRect* c : stat->Cells()) EXPECT_FALSE(c->IsRender());
}

TEST(MatchHud, CornerPlateTextureFollowsTheTeam) {
  const struct {
    int kind, team;
    const char* texture;
  } cases[] = {{1, 0, "new_blue.png"}, {1, 1, "256psd02.png"}, {1, -1, nullptr}, {3, 1, "new_blue.png"}};
  for (const auto& c : cases) {
    Views v;
    CFakeHudView m;
    m.kind = c.kind;
    m.team = c.team;
    CMatchHud hud(&v.hud, &v.first, &m);
    if (!c.texture) {
      EXPECT_EQ(hud.CornerPlate(), nullptr);
      continue;
    }
    ASSERT_NE(hud.CornerPlate(), nullptr);
    auto* piece = static_cast<CHudRect*>(hud.CornerPlate()->Elements()[0]);
    EXPECT_EQ(piece->GetTexture(), c.texture) << c.kind << " " << c.team;
  }
}

// The screen points the corner plate covers (its clicks are its own): both
// pieces on an 800 x 600 screen, their edges, the gap above the wing, the
// rest of the screen; none while the plate is hidden or was never built.
TEST(MatchHud, CornerPlateHoldsItsOwnScreenPoints) {
  Views v;
  CFakeHudView m;
  m.kind = 1;
  m.team = 0;
  CMatchHud hud(&v.hud, &v.first, &m);
  const struct {
    int32_t x, y;
    bool held;
  } points[] = {{700, 500, true},  {797, 597, true},  {620, 455, true},  {526, 486, true},  {600, 550, true},
                {526, 480, false}, {798, 550, false}, {700, 598, false}, {500, 550, false}, {400, 300, false}};
  for (const auto& p : points) EXPECT_EQ(hud.CornerPlateHolds(p.x, p.y, 800, 600), p.held) << p.x << "," << p.y;
  hud.EnableIndicator(CMatchHud::kCornerPlate, false);
  EXPECT_FALSE(hud.CornerPlateHolds(700, 500, 800, 600));
  Views v2;
  m.team = -1;
  CMatchHud none(&v2.hud, &v2.first, &m);
  EXPECT_FALSE(none.CornerPlateHolds(700, 500, 800, 600));
}

// The minimap on the corner plate: one dot per figure in his team's colour
// and one for the ball, placed along the goals' line with the local team's
// own goal on the left, the local player ringed, dots past the pitch kept
// on its edge.
TEST(MatchHud, MiniMapShowsEveryFigureAndTheBallOwnGoalLeft) {
  Views v;
  CFakeHudView m;
  m.mapGoals = {{BrelVec3(0, 0, -20), BrelVec3(0, 0, 1), 0}, {BrelVec3(0, 0, 20), BrelVec3(0, 0, -1), 1}};
  m.marks = {{BrelVec3(0, 0, -10), 0, true}, {BrelVec3(3, 0, 10), 1, false}, {BrelVec3(0, 0, 0), -1, false},
             {BrelVec3(0, 0, 60), 1, false}};
  CMatchHud hud(&v.hud, &v.first, &m);
  CMiniMap* map = hud.MiniMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetParent(), hud.CornerPlate());
  hud.Update(1.0f / 60);
  ASSERT_EQ(map->DotsShown(), 4);
  const auto centre = [](const Brel2DRect* r) {
    const BrelVec4 xy = r->GetXY();
    return BrelVec2((xy.x + xy.z) * 0.5f, (xy.y + xy.w) * 0.5f);
  };
  const float midX = (CMiniMap::kPitch[0] + CMiniMap::kPitch[2]) * 0.5f;
  const float midY = (CMiniMap::kPitch[1] + CMiniMap::kPitch[3]) * 0.5f;
  // Own player in his own half (left), the opponent right, the ball at the
  // centre spot, the far one on the pitch's right edge.
  EXPECT_LT(centre(map->Dot(0)).x, midX);
  EXPECT_GT(centre(map->Dot(1)).x, midX);
  EXPECT_NEAR(centre(map->Dot(2)).x, midX, 0.01f);
  EXPECT_NEAR(centre(map->Dot(2)).y, midY, 0.01f);
  EXPECT_NEAR(centre(map->Dot(3)).x, CMiniMap::kPitch[2], 0.01f);
  // Colours: blue, red, white.
  EXPECT_GT(map->Dot(0)->GetColor().b, map->Dot(0)->GetColor().r);
  EXPECT_GT(map->Dot(1)->GetColor().r, map->Dot(1)->GetColor().b);
  EXPECT_EQ(map->Dot(2)->GetColor().g, 1.0f);
  // The ring round the own player.
  EXPECT_EQ(Cell(*map->Ring()), "242,242,256,256");
  EXPECT_NEAR(centre(map->Ring()).x, centre(map->Dot(0)).x, 0.01f);
  // A local player of the other team has his own goal (z = 20) on the
  // left: the pitch turns round, the z = -10 mark goes right.
  m.team = 1;
  hud.Update(1.0f / 60);
  EXPECT_GT(centre(map->Dot(0)).x, midX);
  EXPECT_LT(centre(map->Dot(1)).x, midX);
  EXPECT_NEAR(centre(map->Dot(3)).x, CMiniMap::kPitch[0], 0.01f);
  // Goals that swap ends (the second half) swap the picture with them.
  std::swap(m.mapGoals[0].team, m.mapGoals[1].team);
  hud.Update(1.0f / 60);
  EXPECT_LT(centre(map->Dot(0)).x, midX);
  // Goals whose teams no longer tell them apart (the match over) leave
  // the ends where they were, whichever goal comes first.
  m.team = 0;
  hud.Update(1.0f / 60);
  EXPECT_GT(centre(map->Dot(0)).x, midX);
  m.mapGoals[0].team = m.mapGoals[1].team = -1;
  hud.Update(1.0f / 60);
  EXPECT_GT(centre(map->Dot(0)).x, midX);
  // Fewer marks: the spare dots hide, no ring without the own player.
  m.marks = {{BrelVec3(0, 0, 0), -1, false}};
  hud.Update(1.0f / 60);
  EXPECT_EQ(map->DotsShown(), 1);
  EXPECT_TRUE(map->Dot(0)->IsRender());
  EXPECT_FALSE(map->Dot(1)->IsRender());
  EXPECT_EQ(Cell(*map->Ring()), "0,0,0,0");
  // Without goals the minimap shows nothing.
  m.mapGoals.clear();
  hud.Update(1.0f / 60);
  EXPECT_EQ(map->DotsShown(), 0);
}

TEST(MatchHud, TheOwnDotStandsOutAmongItsTeamMates) {
  Views v;
  CFakeHudView m;
  m.mapGoals = {{BrelVec3(0, 0, -20), BrelVec3(0, 0, 1), 0}, {BrelVec3(0, 0, 20), BrelVec3(0, 0, -1), 1}};
  // The own player with a team-mate listed after him on the same spot, the
  // ball at his feet.
  m.marks = {{BrelVec3(0, 0, -5), 0, true}, {BrelVec3(0, 0, -5), 0, false}, {BrelVec3(0, 0, -5), -1, false}};
  CMatchHud hud(&v.hud, &v.first, &m);
  CMiniMap* map = hud.MiniMap();
  ASSERT_NE(map, nullptr);
  const auto side = [](const Brel2DRect* r) { return r->GetXY().z - r->GetXY().x; };
  // The own dot and its ring over every figure, the ball's dot over them.
  const auto drawnLast = [&](const Brel2DRect* self, const Brel2DRect* ball) {
    const int n = map->GetChildCount();
    return n >= 3 && map->GetChild(n - 3) == self && map->GetChild(n - 2) == map->Ring() && map->GetChild(n - 1) == ball;
  };
  hud.Update(1.0f / 60);
  ASSERT_EQ(map->DotsShown(), 3);
  // Drawn over the mate, under the ball at his feet, larger than the
  // mate's dot, its ring in a colour neither team nor the ball has.
  EXPECT_TRUE(drawnLast(map->Dot(0), map->Dot(2)));
  EXPECT_GT(side(map->Dot(0)), side(map->Dot(1)));
  const BrelColor ring = map->Ring()->GetColor();
  for (int i = 0; i < 3; ++i) EXPECT_NE(ring, map->Dot(i)->GetColor()) << i;
  EXPECT_GT(ring.r, ring.b);
  EXPECT_GT(ring.g, ring.b);
  // The ring swells and shrinks with time, round the own dot.
  float least = 1e9f, most = 0.0f;
  for (int f = 0; f < 60; ++f) {
    hud.Update(1.0f / 60);
    least = std::min(least, side(map->Ring()));
    most = std::max(most, side(map->Ring()));
  }
  EXPECT_GT(most - least, 2.0f);
  EXPECT_GT(least, side(map->Dot(0)));
  // More figures later (new dots made after the ring): the own mark is
  // still drawn last, now as the third mark.
  m.marks = {{BrelVec3(0, 0, 5), 1, false}, {BrelVec3(0, 0, -5), 0, false}, {BrelVec3(0, 0, -5), 0, true},
             {BrelVec3(2, 0, -5), 0, false}, {BrelVec3(0, 0, -5), 1, false}, {BrelVec3(0, 0, -4), -1, false}};
  hud.Update(1.0f / 60);
  ASSERT_EQ(map->DotsShown(), 6);
  EXPECT_TRUE(drawnLast(map->Dot(2), map->Dot(5)));
  EXPECT_EQ(side(map->Dot(0)), side(map->Dot(1)));
  // The ball listed first (its dot one a player had): still drawn over all,
  // the own mark under it.
  m.marks = {{BrelVec3(0, 0, -4), -1, false}, {BrelVec3(0, 0, -5), 0, false}, {BrelVec3(0, 0, -5), 0, true},
             {BrelVec3(0, 0, -4), 1, false}};
  hud.Update(1.0f / 60);
  ASSERT_EQ(map->DotsShown(), 4);
  EXPECT_TRUE(drawnLast(map->Dot(2), map->Dot(0)));
  // No own player on the pitch: the ball alone is drawn last.
  m.marks = {{BrelVec3(0, 0, -5), 0, false}, {BrelVec3(0, 0, -4), -1, false}, {BrelVec3(0, 0, -4), 1, false}};
  hud.Update(1.0f / 60);
  EXPECT_EQ(map->GetChild(map->GetChildCount() - 1), map->Dot(1));
}

TEST(MatchHud, CounterDigitsMoveAtTenAndStopAt99) {
  Views v;
  CFakeHudView m;
  m.goals[1] = 9;
  CMatchHud hud(&v.hud, &v.first, &m);
  CTeamQiCounter* blue = hud.Counter(0);
  CTeamQiCounter* red = hud.Counter(1);
  EXPECT_EQ(red->Count(), 9u);
  EXPECT_FALSE(red->Tens()->IsRender());
  EXPECT_EQ(red->Units()->GetXY(), BrelVec4(58, -11, 98, -65));
  hud.OnGoal(1);
  EXPECT_EQ(red->Units()->GetXY(), BrelVec4(82, -11, 122, -65));
  EXPECT_TRUE(red->Tens()->IsRender());
  EXPECT_EQ(Cell(*red->Tens()), "41,0,81,54");
  EXPECT_EQ(Cell(*red->Units()), "0,0,40,54");
  blue->SetCount(10);
  EXPECT_EQ(blue->Units()->GetXY(), BrelVec4(-83, -11, -43, -65));
  blue->SetCount(7);
  EXPECT_EQ(blue->Units()->GetXY(), BrelVec4(-100, -11, -60, -65));
  EXPECT_FALSE(blue->Tens()->IsRender());
  EXPECT_EQ(Cell(*blue->Units()), "82,55,122,109");
  blue->SetCount(99);
  blue->Increment();
  EXPECT_EQ(blue->Count(), 99u);
  EXPECT_EQ(hud.ScoreDifference(), 89);
}

TEST(MatchHud, PossessionGlowOnlyInMatchAndQuest) {
  for (int kind : {1, 2, 3, 4}) {
    Views v;
    CFakeHudView m;
    m.kind = kind;
    m.holderTeam = 1;
    CMatchHud hud(&v.hud, &v.first, &m);
    hud.Update(1.0f / 60);
    const bool glow = kind == 1 || kind == 4;
    EXPECT_EQ(hud.Counter(1)->PossessionEffect()->IsRender(), glow) << kind;
    EXPECT_EQ(hud.Counter(0)->IdleEffect()->IsRender(), glow) << kind;
    EXPECT_FALSE(hud.Counter(0)->PossessionEffect()->IsRender());
    EXPECT_FALSE(hud.Counter(1)->IdleEffect()->IsRender());
  }
}

TEST(MatchHud, ClockWaitsSixSecondsThenTurnsAndSwitchesLabels) {
  Views v;
  CFakeHudView m = Timed(100, 50, 250);
  CMatchHud hud(&v.hud, &v.first, &m);
  CMatchClock* clock = hud.Clock();
  ASSERT_NE(clock, nullptr);
  EXPECT_FLOAT_EQ(clock->Step(), -6.28318f / 100);
  for (int i = 0; i < 60; ++i) {
    ++m.frame;
    clock->Update(0.1f, false, true);
  }
  EXPECT_EQ(clock->FrameCounter(), 0u);
  EXPECT_FLOAT_EQ(clock->HandAngle(), 0);
  // It counts match frames, not its updates: an update without a new frame
  // moves nothing, one after three frames counts all three, and frames
  // rolled back and run again count once.
  clock->Update(0.1f, false, true);
  EXPECT_EQ(clock->FrameCounter(), 0u);
  m.frame += 3;
  clock->Update(0.1f, false, true);
  EXPECT_EQ(clock->FrameCounter(), 3u);
  m.frame -= 2;
  clock->Update(0.1f, false, true);
  m.frame += 2;
  clock->Update(0.1f, false, true);
  EXPECT_EQ(clock->FrameCounter(), 3u);
  std::vector<std::string> labels;
  for (int n = 4; n <= 260; ++n) {
    m.state = n > 100 && n <= 150 ? 2 : 0;
    ++m.frame;
    clock->Update(0.1f, false, true);
    if (n == 129 || n == 130 || n == 150) labels.push_back(Cell(*clock->Label()));
  }
  EXPECT_EQ(labels[0], "48,0,88,26");
  EXPECT_EQ(labels[1], "0,0,0,0");      // P + fps x fadeTime with a break
  EXPECT_EQ(labels[2], "88,0,128,26");  // P + B: second period
  EXPECT_FLOAT_EQ(clock->Step(), 0);    // past S + L
  // Turned in the 100 + 101 frames outside the break: the frame past S + L
  // still turns before the hand stops.
  EXPECT_NEAR(clock->HandAngle(), -6.28318f / 100 * 201, 1e-3);
}

TEST(MatchHud, ClockWithoutTimeLimitAndInQuest) {
  Views v;
  CFakeHudView m;
  m.total = -1;
  m.kind = 4;
  CMatchHud hud(&v.hud, &v.first, &m);
  EXPECT_FLOAT_EQ(hud.Clock()->Step(), 0);
  EXPECT_EQ(Cell(*hud.Clock()->Label()), "0,0,0,0");
}

// The clock's time in numbers: the whole seconds left of the running
// period (as the last seconds' count shows them), the first period's end
// through half time, the time played without a limit, a quest's time to
// its end.
TEST(MatchHud, ClockShowsItsTimeInNumbers) {
  struct Case {
    int64_t n;
    int32_t period, breakFrames, total;
    bool halfTime;
    int kind;
    int32_t seconds;
    const char* what;
  } cases[] = {
      {0, 100, 50, 250, true, 1, 10, "the first period's start"},
      {1, 100, 50, 250, true, 1, 9, "a started second is gone"},
      {9, 100, 50, 250, true, 1, 9, "9.1 s left"},
      {10, 100, 50, 250, true, 1, 9, "9.0 s left"},
      {11, 100, 50, 250, true, 1, 8, "8.9 s left"},
      {91, 100, 50, 250, true, 1, 0, "the last second"},
      {100, 100, 50, 250, true, 1, 0, "half time: the first period's end"},
      {149, 100, 50, 250, true, 1, 0, "half time's last frame"},
      {150, 100, 50, 250, true, 1, 10, "the second period's start"},
      {160, 100, 50, 250, true, 1, 9, "the second period"},
      {161, 100, 50, 250, true, 1, 8, "the second period, 8.9 s left"},
      {260, 100, 50, 250, true, 1, 0, "past the end"},
      {120, 200, 0, 200, false, 1, 8, "one period"},
      {250, 100, 0, -1, false, 1, 25, "no limit: the time played"},
      {30, 100, 0, 100, false, 4, 7, "a quest"},
      {31, 100, 0, 100, false, 4, 6, "a quest, 6.9 s left"},
  };
  for (const Case& c : cases) {
    CFakeHudView m = Timed(c.period, c.breakFrames, c.total);
    m.halfTime = c.halfTime;
    m.kind = c.kind;
    EXPECT_EQ(CMatchClock::ShownSeconds(c.n, m), c.seconds) << c.what;
  }
  // Through the clock's own frames, on its plate right of the dial and
  // clear of the score's counters.
  Views v;
  CFakeHudView m = Timed(1200, 50, 2400);
  CMatchHud hud(&v.hud, &v.first, &m);
  CMatchClock* clock = hud.Clock();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->TimeText()->GetText(), "2:00");
  for (int i = 0; i < 60 + 15; ++i) {  // the start delay, then 1.5 s
    ++m.frame;
    clock->Update(0.1f, false, true);
  }
  EXPECT_EQ(clock->TimeText()->GetText(), "1:58");
  EXPECT_EQ(clock->TimeText()->GetParent(), clock);
  EXPECT_EQ(clock->TimePlate()->GetParent(), clock);
  hud.Update(0.0f);
  const SHudBox counter = [&] {
    for (const SHudBox& b : hud.Plates())
      if (b.top >= -12.0f && b.left > 150.0f && b.left < 400.0f) return b;
    return SHudBox{};
  }();
  bool plateSeen = false;
  for (const SHudBox& b : hud.Plates())
    if (b.left >= 107.0f && b.right <= 170.0f && b.top <= -19.0f && b.bottom >= -47.0f) {
      plateSeen = true;
      EXPECT_LT(b.right, counter.left) << "the time's plate on the score's counter";
    }
  EXPECT_TRUE(plateSeen) << "the time's plate right of the dial";
}

TEST(MatchHud, FuryFanFillsAlongTheEdges) {
  Views v;
  CFakeHudView m;
  CMatchHud hud(&v.hud, &v.first, &m);
  CFuryBar* bar = hud.Fury();
  const auto vertex = [&](int i) { return bar->Fill()->GetPositions()[static_cast<size_t>(i)]; };
  // Empty: every outer vertex on P1.
  for (int i = 2; i <= 4; ++i) EXPECT_NEAR(vertex(i).y, 31, 1e-3);
  // Full: the whole outline and the flash becomes a child.
  m.fury = 1000;
  bar->ComputeFill();
  EXPECT_EQ(bar->Flash()->GetParent(), bar);
  EXPECT_EQ(vertex(4), BrelVec3(-33, 49, 0));
  EXPECT_EQ(vertex(3), BrelVec3(-33, 11, 0));
  // The texture coordinate of a vertex comes from its position.
  EXPECT_FLOAT_EQ(bar->Fill()->GetTextureCoords(0)[4].x, (-33 + 212) / 256.0f);
  EXPECT_FLOAT_EQ(bar->Fill()->GetTextureCoords(0)[4].y, (198 - 49) / 256.0f);
  // Just below the first corner: the fill ends on the left edge.
  m.fury = 1000 * (bar->Angle(2) / bar->Angle(4)) * 0.99f;
  bar->ComputeFill();
  EXPECT_EQ(bar->Flash()->GetParent(), nullptr);
  EXPECT_FLOAT_EQ(vertex(4).x, -119);
  EXPECT_GT(vertex(4).y, 11);
  EXPECT_LT(vertex(4).y, 31);
  // Across the bottom, then up the right edge.
  m.fury = 500;
  bar->ComputeFill();
  EXPECT_FLOAT_EQ(vertex(4).y, 11);
  EXPECT_GT(vertex(4).x, -119);
  EXPECT_LT(vertex(4).x, -33);
  m.fury = 900;
  bar->ComputeFill();
  EXPECT_FLOAT_EQ(vertex(4).x, -33);
  EXPECT_GT(vertex(4).y, 11);
  // A zero maximum is an empty gauge, not a division by zero.
  m.furyMax = 0;
  bar->ComputeFill();
  EXPECT_NEAR(vertex(4).y, 31, 1e-3);
  EXPECT_EQ(bar->Flash()->GetParent(), nullptr);
}

TEST(MatchHud, FuryRecomputesOncePerSecondAndFlashCycles) {
  Views v;
  CFakeHudView m;
  CMatchHud hud(&v.hud, &v.first, &m);
  CFuryBar* bar = hud.Fury();
  m.fury = 1000;
  m.frame = 61;
  bar->Update(0, false, true);
  EXPECT_EQ(bar->Flash()->GetParent(), nullptr);
  m.frame = 120;
  bar->Update(0, false, true);
  EXPECT_EQ(bar->Flash()->GetParent(), bar);
  std::vector<std::string> cells;
  for (int i = 0; i < 3; ++i) {
    bar->Update(0, false, true);
    cells.push_back(Cell(*bar->Flash()));
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"0,0,0,0", "0,88,172,176", "0,0,172,88"}));
}

TEST(MatchHud, KickGaugeOverflowAndBlink) {
  KickHud f;
  CFakeHudView& m = f.m;
  CKickGauge* k = f.k;
  m.power = 25;
  k->Update(0, false, true);
  EXPECT_EQ(k->Bar()->GetXY(), BrelVec4(-139, 27, 75.5f - 139, 17));
  m.power = 50;
  for (int i = 0; i < 11; ++i) k->Update(0, false, true);
  EXPECT_EQ(k->Overflow(), 33);
  EXPECT_FLOAT_EQ(k->Bar()->GetXY().z - k->Bar()->GetXY().x, 184);
  EXPECT_TRUE(k->Full());
  std::vector<std::string> cells;
  for (int i = 0; i < 6; ++i) {
    k->Update(0, false, true);
    cells.push_back(Cell(*k->Indicator()));
  }
  // Every third full frame takes the shared toggle's cell and flips it.
  EXPECT_EQ(cells[1], "82,100,163,148");
  EXPECT_EQ(cells[3], "82,100,163,148");
  EXPECT_EQ(cells[4], "0,100,81,148");
  m.power = 10;
  k->Update(0, false, true);
  EXPECT_EQ(k->Overflow(), 0);
  EXPECT_EQ(Cell(*k->Indicator()), "82,100,163,148");
  // A zero maximum shows an empty bar.
  m.powerMax = 0;
  k->Update(0, false, true);
  EXPECT_FLOAT_EQ(k->Bar()->GetXY().z, -139);
}

// The kick gauge's full-power mark in its sheet as the match draws it: the
// cell it shows whenever the kick is not held at full power lets the pitch
// through (no solid block at the bar's end through the whole match), and
// the cell it blinks to at full power is lit.
TEST(MatchHud, TheKickGaugesMarkIsLitOnlyAtFullPower) {
  KickHud f;
  CFakeHudView& m = f.m;
  CKickGauge* k = f.k;
  yb::render::Image sheet;
  std::string why;
  ASSERT_TRUE(yb::render::LoadImageFile(std::string(YB_RESOURCE_DIR) + "/interface/common/" +
                                            static_cast<const std::string&>(k->Indicator()->GetTexture()),
                                        sheet, why))
      << why;
  // Of the indicator's current cell: the share of texels drawn nearly
  // opaque, and of bright ones.
  const auto look = [&](double& opaque, double& bright) {
    const brelhud::SCell c = brelhud::GetCell(*k->Indicator());
    const int x0 = static_cast<int>(c.a * sheet.width / 256), x1 = static_cast<int>(c.c * sheet.width / 256);
    const int y0 = static_cast<int>(c.b * sheet.height / 256), y1 = static_cast<int>(c.d * sheet.height / 256);
    int all = 0, o = 0, b = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const uint8_t* p = &sheet.rgba[(static_cast<size_t>(y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(x)) * 4];
        o += p[3] > 200;
        b += p[3] > 200 && p[0] + p[1] > 400;
      }
    opaque = all > 0 ? static_cast<double>(o) / all : 1.0;
    bright = all > 0 ? static_cast<double>(b) / all : 1.0;
  };
  double opaque = 0, bright = 0;
  for (float power : {0.0f, 25.0f}) {
    m.power = power;
    k->Update(0, false, true);
    look(opaque, bright);
    EXPECT_LT(opaque, 0.05) << "power " << power;
  }
  m.power = 50;
  bool lit = false;
  for (int i = 0; i < 20 && !lit; ++i) {
    k->Update(0, false, true);
    look(opaque, bright);
    lit = opaque > 0.9 && bright > 0.5;
  }
  EXPECT_TRUE(lit) << "no lit cell while held at full power";
}

TEST(MatchHud, CameraIconsByKindFocusAndTarget) {
  Views v;
  CFakeHudView m;
  CMatchHud hud(&v.hud, &v.first, &m);
  CCameraTypeIndicator* c = hud.Camera();
  const struct {
    int kind;
    bool autoFocus;
    int target;
    const char* camera;
    const char* look;
  } cases[] = {
      {0, false, 1, "198,35,207,44", "212,36,247,71"}, {1, false, 2, "188,35,197,44", "212,0,247,35"},
      {6, true, 2, "178,35,187,44", "212,72,247,107"}, {9, false, 0, "178,35,187,44", "212,72,247,107"},
  };
  for (const auto& t : cases) {
    m.cameraKind = t.kind;
    m.autoFocus = t.autoFocus;
    m.targetState = t.target;
    c->Update(0, false, true);
    EXPECT_EQ(Cell(*c->CameraIcon()), t.camera) << t.kind;
    EXPECT_EQ(Cell(*c->LookAtIcon()), t.look) << t.kind;
  }
}

TEST(MatchHud, BallPointerOnlyForABallOffScreen) {
  BallHud f;
  BrelNode& ball = f.ball;
  CFakeHudView& m = f.m;
  CMatchHud& hud = f.hud;
  CBallPointer* p = hud.Pointer();
  const struct {
    float x, y, z;
    int holder;
    bool shown;
    const char* cell;
  } cases[] = {
      {0, 0, 10, -1, false, "0,212,37,256"},  {100, 0, 10, 0, true, "76,212,113,256"},
      {0, -80, 10, 1, true, "38,212,75,256"}, {100, 0, -10, 0, false, "76,212,113,256"},
  };
  for (const auto& c : cases) {
    ball.Identity();
    ball.Translate(c.x, c.y, c.z);
    ball.Update(0, true, true);
    m.holderTeam = c.holder;
    p->Update(0, false, true);
    EXPECT_EQ(p->IsRender(), c.shown) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(Cell(*p), c.cell);
  }
  // Off to the right: the arrow sits on the right edge, turned to point there.
  ball.Identity();
  ball.Translate(100, 0, 10);
  ball.Update(0, true, true);
  p->Update(0, false, true);
  EXPECT_NEAR(p->GetPosition().x, 400, 1e-2);
  EXPECT_NEAR(p->Rotation(), -1.5707963f, 1e-4);
  m.ballRendered = false;
  p->Update(0, false, true);
  EXPECT_FALSE(p->IsRender());
}

// The arrow towards a ball off the picture never lies over a plate of the
// HUD: below the screen it stands over the kick gauge (not on its bar),
// above it under the score plates, at the right clear of a bar the owner
// names; each just clear, still at the edge's band, and along the ball's
// line from the centre.
TEST(MatchHud, BallPointerKeepsClearOfTheHudsPlates) {
  BallHud f;
  CMatchHud& hud = f.hud;
  // A bar of slots at the right edge, under the middle (the view's units:
  // y up from the top edge).
  const SHudBox bar{700, -400, 800, -520};
  hud.SetPanelPlates({bar});
  const struct {
    const char* what;
    float x, y;
    // The plate the arrow would lie on at the border.
    SHudBox plate;
  } cases[] = {
      // The kick gauge's frame and bar, bottom centre.
      {"below", 0, -80, {400 - 139, -600 + 27, 400 + 45, -600 + 17}},
      // The score plate between the counters, top centre.
      {"above", 0, 80, {400 - 33, -11, 400 + 35, -79}},
      {"right, low", 100, -40, bar},
  };
  for (const auto& c : cases) {
    const CBallPointer* p = PointAt(f, c.x, c.y);
    ASSERT_TRUE(p->IsRender()) << c.what;
    const SHudBox b = p->Box();
    EXPECT_FALSE(b.Meets(c.plate)) << c.what;
    for (const SHudBox& plate : hud.Plates()) EXPECT_FALSE(b.Meets(plate)) << c.what;
    // Along the ball's line: its position turned the way the ball lies.
    const BrelVec3 at = p->GetPosition();
    EXPECT_NEAR(std::atan2(at.x, at.y), std::atan2(c.x, c.y), 0.02) << c.what;
    // Just clear of the plate's edge, within a few steps of it.
    const float gap = std::max({c.plate.left - b.right, b.left - c.plate.right, b.bottom - c.plate.top,
                                c.plate.bottom - b.top});
    EXPECT_GE(gap, 0.0f) << c.what;
    EXPECT_LT(gap, 80.0f) << c.what;
  }
}

// Off the picture by any border, the arrow stands inside its open part:
// never in the score plates' band along the top nor in the bars' band
// along the bottom, even where no plate of its own stands there, and
// still on the ball's line from the centre.
TEST(MatchHud, BallPointerStaysInThePicturesOpenPart) {
  BallHud f;
  CMatchHud& hud = f.hud;
  // No plate at the borders: only the bands hold the arrow in.
  hud.SetPanelPlates({});
  const float w = brelhud::Screen().width, h = brelhud::Screen().height;
  const struct {
    const char* what;
    float x, y;
  } cases[] = {
      {"straight below", 0, -80}, {"below, left", -30, -80}, {"straight above", 0, 80},
      {"above, right", 40, 80},   {"low right", 100, -45},  {"far left", -100, 5},
  };
  for (const auto& c : cases) {
    const CBallPointer* p = PointAt(f, c.x, c.y);
    ASSERT_TRUE(p->IsRender()) << c.what;
    const SHudBox b = p->Box();
    EXPECT_LE(b.top, -h * CBallPointer::kTopBand + 0.5f) << c.what;
    EXPECT_GE(b.bottom, -h * (1.0f - CBallPointer::kBottomBand) - 0.5f) << c.what;
    EXPECT_GE(b.left, -0.5f) << c.what;
    EXPECT_LE(b.right, w + 0.5f) << c.what;
    const BrelVec3 at = p->GetPosition();
    EXPECT_NEAR(std::atan2(at.x, at.y), std::atan2(c.x, c.y), 0.02) << c.what;
  }
}

// A ball in the picture but whole under a plate (a bar along the bottom)
// gets the arrow just clear of that plate, pointing down at it; a ball in
// the open, or one only touching a plate's edge, gets none.
TEST(MatchHud, BallPointerShowsABallHiddenUnderAPlate) {
  BallHud f;
  BrelNode& ball = f.ball;
  CMatchHud& hud = f.hud;
  // A bar along the bottom's middle (the view's units: y up from the top).
  const SHudBox bar{250, -540, 550, -600};
  hud.SetPanelPlates({bar});
  // Screen pixels (from the top left, y up) to a ball 10 in front.
  ball.Identity();
  ball.Translate(1, 1, 10);
  ball.Update(0, true, true);
  const BrelVec4 unit = ball.ProjectVector(BrelVec4(0, 0, 0, 1));
  ASSERT_GT(unit.x, 0.0f);
  const auto place = [&](float sx, float sy) {
    ball.Identity();
    ball.Translate((sx - 400.0f) / 400.0f / unit.x, (sy + 300.0f) / 300.0f / unit.y, 10);
    ball.Update(0, true, true);
  };
  const struct {
    const char* what;
    float x, y;
    bool shown;
  } cases[] = {
      {"under the bar", 420, -575, true},
      {"under the bar's left end", 258, -590, true},
      {"in the open above it", 420, -400, false},
      {"across the bar's top edge", 420, -541, false},
      {"in the middle", 400, -300, false},
  };
  for (const auto& c : cases) {
    place(c.x, c.y);
    hud.Update(0.0f);
    const CBallPointer* p = hud.Pointer();
    EXPECT_EQ(p->IsRender(), c.shown) << c.what;
    if (!c.shown || !p->IsRender()) continue;
    const SHudBox b = p->Box();
    for (const SHudBox& plate : hud.Plates()) EXPECT_FALSE(b.Meets(plate)) << c.what;
    // Over the bar, a little above its top, turned to point down.
    EXPECT_GE(b.bottom, bar.top) << c.what;
    EXPECT_LT(b.bottom - bar.top, 60.0f) << c.what;
    EXPECT_GT(std::fabs(p->Rotation()), 2.3f) << c.what;
  }
}

// Two plates laid against each other (the minimap and its key in the
// bottom-right corner) hide a ball across their seam as one plate would:
// the arrow shows; a ball half past the pair's outer edge is still seen.
TEST(MatchHud, BallPointerShowsABallUnderTheSeamOfTwoPlates) {
  BallHud f;
  CMatchHud& hud = f.hud;
  const SHudBox key{520, -460, 620, -600}, map{620, -440, 800, -600};
  hud.SetPanelPlates({key, map});
  const struct {
    const char* what;
    float x, y;
    bool shown;
  } cases[] = {
      {"across the seam", 621, -520, true},
      {"under the key alone", 570, -520, true},
      {"across the key's left edge", 521, -520, false},
      {"above the key, beside the map", 580, -450, false},
  };
  for (const auto& c : cases) {
    f.BallAtPixel(c.x, c.y);
    hud.Update(0.0f);
    EXPECT_EQ(hud.Pointer()->IsRender(), c.shown) << c.what;
  }
}

// The pointer and the minimap tell the same way to the ball under a
// match's team-side view (above the near touchline, looking down across the
// pitch): a ball beyond the far side points up and lies in the minimap's
// upper half, one off the near side below the picture points down and lies
// in its lower half, one off the right points right; a ball behind the
// camera hides the pointer (its projection puts it behind, not below).
TEST(MatchHud, BallPointerAgreesWithTheMiniMapUnderATeamSideView) {
  BrelCamera cam;
  cam.SetFov(40);
  cam.SetAspect(800.0f / 600);
  cam.SetClip(0.1f, 1000);
  cam.LookAt(BrelVec3(0, 12, -25), BrelVec3(0, 0, 0), BrelVec3(0, 1, 0));
  cam.Update(0, true, true);
  BrelCamera::SetCurrent(&cam);
  BrelNode ball("ball");
  Views v;
  CFakeHudView m;
  m.ball = &ball;
  m.mapGoals = {{BrelVec3(-20, 0, 0), BrelVec3(1, 0, 0), 0}, {BrelVec3(20, 0, 0), BrelVec3(-1, 0, 0), 1}};
  CMatchHud hud(&v.hud, &v.first, &m);
  const float midX = (CMiniMap::kPitch[0] + CMiniMap::kPitch[2]) * 0.5f;
  const float midY = (CMiniMap::kPitch[1] + CMiniMap::kPitch[3]) * 0.5f;
  const struct {
    const char* what;
    BrelVec3 at;
    bool shown;
    int right, up;  // the way it lies: -1, 0 or 1
  } cases[] = {
      {"beyond the far side", {0, 0, 200}, true, 0, 1},
      {"off the near side", {0, 0, -20}, true, 0, -1},
      {"off the right", {60, 0, 0}, true, 1, 0},
      {"behind the camera", {0, 0, -60}, false, 0, -1},
  };
  for (const auto& c : cases) {
    ball.Identity();
    ball.Translate(c.at);
    ball.Update(0, true, true);
    m.marks = {{c.at, -1, false}};
    hud.Update(0.0f);
    const CBallPointer* p = hud.Pointer();
    EXPECT_EQ(p->IsRender(), c.shown) << c.what;
    const BrelVec4 dot = hud.MiniMap()->Dot(0)->GetXY();
    const float dx = (dot.x + dot.z) * 0.5f - midX, dy = (dot.y + dot.w) * 0.5f - midY;
    if (c.up != 0) EXPECT_GT(dy * static_cast<float>(c.up), 1.0f) << c.what;
    if (c.right != 0) EXPECT_GT(dx * static_cast<float>(c.right), 1.0f) << c.what;
    if (!c.shown) continue;
    // The arrow's tip (its anchor, turned by its rotation) points the same
    // way from the screen's centre as it stands.
    const BrelVec3 at = p->GetPosition();
    const float tipX = -std::sin(p->Rotation()), tipY = std::cos(p->Rotation());
    if (c.up != 0) {
      EXPECT_GT(at.y * static_cast<float>(c.up), 0.0f) << c.what;
      EXPECT_GT(tipY * static_cast<float>(c.up), 0.9f) << c.what;
    }
    if (c.right != 0) {
      EXPECT_GT(at.x * static_cast<float>(c.right), 0.0f) << c.what;
      EXPECT_GT(tipX * static_cast<float>(c.right), 0.9f) << c.what;
    }
  }
  BrelCamera::SetCurrent(nullptr);
}

TEST(MatchHud, ShootingHintNeedsBallGameTypeAndTheOpponentsGoal) {
  Views v;
  CFakeHudView m;
  m.mapGoals = {{BrelVec3(0, 0, 20), BrelVec3(0, 0, -1), 1}, {BrelVec3(0, 0, -20), BrelVec3(0, 0, 1), 0}};
  CMatchHud hud(&v.hud, &v.first, &m);
  CShootingHint* h = hud.Hint();
  const struct {
    int32_t gameType;
    bool holds;
    float z;
    bool zone;
  } cases[] = {
      {0x2001, true, 14, true},   // in front of the red goal, 6 away
      {0x6000, true, 14, true},
      {0x1000, true, 14, false},  // another game type
      {0x2001, false, 14, false}, // without the ball
      {0x2001, true, -14, false}, // near the own goal
      {0x2001, true, 5, false},   // too far
  };
  for (const auto& c : cases) {
    m.gameType = c.gameType;
    m.holds = c.holds;
    m.pos = BrelVec3(0, 0, c.z);
    EXPECT_EQ(h->InZone(), c.zone) << std::hex << c.gameType << " " << c.z;
    h->Update(0, false, true);
    EXPECT_EQ(h->IsRender(), c.zone);
  }
}

// The notice bar (27 rows to the right edge) and the screenshot line (400
// by 25 from its origin) stand where no plate of the HUD does: in a match
// under the score plate and right of the clock, in a practice under its
// goal count, in a mission under its control bar at the top left (the
// bar on it had covered the bar's Pause, Stop, Skip and Guide) and its
// clock.
TEST(MatchHud, TheNoticesStandClearOfTheTopPlates) {
  const struct {
    int kind;
    std::vector<SHudBox> panels;  // the in-match screens' plates
    SNoticePlace want;
  } cases[] = {
      {1, {}, {111, 83, 111, 114}},
      {2, {{336, -12, 464, -72}}, {0, 76, 0, 107}},
      {3, {{0, 0, 288, -48}}, {0, 52, 0, 83}},
      // With its clock's digits along the top beside the control bar.
      {3, {{0, 0, 288, -48}, {300, -20, 578, -60}}, {0, 64, 0, 95}},
  };
  for (const auto& c : cases) {
    Views v;
    CFakeHudView m;
    m.kind = c.kind;
    CMatchHud hud(&v.hud, &v.first, &m);
    hud.SetPanelPlates(c.panels);
    hud.Update(1.0f / 60.0f);
    const SNoticePlace p = hud.NoticePlace();
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    EXPECT_EQ(p, c.want) << p.barLeft << " " << p.barTop << " " << p.shotLeft << " " << p.shotTop;
    const SHudBox bar{p.barLeft, -p.barTop, brelhud::Screen().width, -p.barTop - CMatchHud::kNoticeBarRows};
    const SHudBox shot{p.shotLeft, -p.shotTop, p.shotLeft + 400.0f, -p.shotTop - 25.0f};
    ASSERT_FALSE(hud.Plates().empty());
    for (const SHudBox& b : hud.Plates()) {
      EXPECT_FALSE(bar.Meets(b)) << "bar over " << b.left << " " << b.top << " " << b.right << " " << b.bottom;
      EXPECT_FALSE(shot.Meets(b)) << "screenshot line over " << b.left << " " << b.top << " " << b.right << " "
                                  << b.bottom;
    }
  }
}

// The figures' names hang under the HUD view: every plate the HUD shows
// (the score plate, the counters, the clock, the corner plate, the kick
// gauge) and every bar the owner gives are the view's label plates, where
// no name is drawn; plates not shown (a practice's counters) are not.
TEST(MatchHud, TheHudsPlatesKeepTheFiguresNamesOff) {
  const auto holds = [](const std::vector<Brel2DView::SBox>& plates, const SHudBox& want) {
    return std::any_of(plates.begin(), plates.end(), [&](const Brel2DView::SBox& p) {
      return std::fabs(p.left - want.left) < 0.5f && std::fabs(p.top - want.top) < 0.5f &&
             std::fabs(p.right - want.right) < 0.5f && std::fabs(p.bottom - want.bottom) < 0.5f;
    });
  };
  const float w = brelhud::Screen().width, h = brelhud::Screen().height;
  const SHudBox bar{700, -400, 800, -520};
  const SHudBox scorePlate{w / 2 - 33, -11, w / 2 + 35, -79}, counter0{w / 2 - 228, -11, w / 2 - 48, -67},
      wing{w - 274, -h + 114, w - 180, -h + 3}, kickFrame{w / 2 - 139, -h + 27, w / 2 + 45, -h + 17};
  const struct {
    int kind;
    bool scoreShown;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    Views v;
    CFakeHudView m;
    m.kind = c.kind;
    CMatchHud hud(&v.hud, &v.first, &m);
    hud.SetPanelPlates({bar});
    hud.Update(1.0f / 60.0f);
    const std::vector<Brel2DView::SBox>& plates = v.hud.GetLabelPlates();
    EXPECT_EQ(plates.size(), hud.Plates().size());
    EXPECT_TRUE(holds(plates, bar));
    EXPECT_TRUE(holds(plates, wing));
    EXPECT_TRUE(holds(plates, kickFrame));
    EXPECT_EQ(holds(plates, scorePlate), c.scoreShown);
    EXPECT_EQ(holds(plates, counter0), c.scoreShown);
    // The clock's dial, on the first view, at the top left.
    EXPECT_EQ(std::any_of(plates.begin(), plates.end(), [](const Brel2DView::SBox& p) { return p.left < 10 && p.top > -10; }),
              c.scoreShown);
    // A bar the owner no longer shows is no plate at the next update.
    hud.SetPanelPlates({});
    hud.Update(1.0f / 60.0f);
    EXPECT_FALSE(holds(v.hud.GetLabelPlates(), bar));
    // The notice bar and the screenshot line keep the names off while they
    // show, where the HUD places them; they are no plates of the HUD's own.
    for (int lines : {1, 2, 3}) {
      SGuiServices s;
      s.NoticeLinesShown = [lines] { return lines; };
      SetGuiServices(s);
      hud.Update(1.0f / 60.0f);
      const SNoticePlace p = hud.NoticePlace();
      const SHudBox noticeBar{p.barLeft, -p.barTop, w, -p.barTop - CMatchHud::kNoticeBarRows};
      const SHudBox shotLine{p.shotLeft, -p.shotTop, p.shotLeft + 400.0f, -p.shotTop - 25.0f};
      EXPECT_EQ(holds(v.hud.GetLabelPlates(), noticeBar), (lines & 1) != 0) << lines;
      EXPECT_EQ(holds(v.hud.GetLabelPlates(), shotLine), (lines & 2) != 0) << lines;
      EXPECT_EQ(v.hud.GetLabelPlates().size(), hud.Plates().size() + (lines == 3 ? 2u : 1u));
      ResetGuiServices();
    }
  }
}
