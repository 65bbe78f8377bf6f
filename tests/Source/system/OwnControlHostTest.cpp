// The cursor's ground point: the ray through the screen point from where the
// camera stands now, met with the map's collision or the plane y = 0.
#include "system/OwnControlHost.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/app/BrelInput.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/hud/InMatchPanels.h"
#include "gui/hud/MatchPresentation.h"
#include "mode/ActorWorldBuilder.h"
#include "mode/GameModeBase.h"
#include "Engine/app/BrelScriptedInput.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelPhyMap.h"
#include "Engine/scene/BrelRenderable.h"
#include "Source/mode/PresentedMatch.h"

TEST(OwnControlHostTest, TheCursorRayMeetsThePitchPlane) {
  BrelCamera camera;
  BrelVec3 p;
  // Above the pitch looking at (0, 0, 4): the screen centre is that point,
  // though the matrix of the last scene update is still the identity.
  camera.SetMatrix(BrelMat4::LookAt(BrelVec3(0.0f, 10.0f, -6.0f), BrelVec3(0.0f, 0.0f, 4.0f), BrelVec3(0.0f, 1.0f, 0.0f)));
  ASSERT_TRUE(PickPitchPoint(&camera, 0.5f, 0.5f, p));
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.z, 4.0f, 1e-3f);
  EXPECT_EQ(p.y, 0.0f);
  // Lower on the screen is nearer the camera; right of the centre is +x.
  ASSERT_TRUE(PickPitchPoint(&camera, 0.8f, 0.9f, p));
  EXPECT_LT(p.z, 4.0f);
  EXPECT_GT(p.x, 0.0f);
  // Looking up, or standing on the plane, meets nothing; no camera neither.
  camera.SetMatrix(BrelMat4::LookAt(BrelVec3(0.0f, 1.0f, 0.0f), BrelVec3(0.0f, 5.0f, 10.0f), BrelVec3(0.0f, 1.0f, 0.0f)));
  EXPECT_FALSE(PickPitchPoint(&camera, 0.5f, 0.5f, p));
  camera.SetMatrix(BrelMat4::Identity());
  EXPECT_FALSE(PickPitchPoint(&camera, 0.5f, 0.2f, p));
  EXPECT_FALSE(PickPitchPoint(nullptr, 0.5f, 0.5f, p));
}

// With the map's collision the cursor picks the first surface on the ray: a
// raised stand in front of the pitch point; where the ray misses it there
// is no point (the plane beyond is no ground of the map).
TEST(OwnControlHostTest, TheCursorPicksTheMapsCollisionBeforeThePlane) {
  BrelCamera camera;
  camera.SetMatrix(BrelMat4::LookAt(BrelVec3(0.0f, 10.0f, -6.0f), BrelVec3(0.0f, 0.0f, 4.0f), BrelVec3(0.0f, 1.0f, 0.0f)));
  BrelPhyMap map;
  map.AddBox(map.AddObject("stand", 1), BrelVec3(-2.0f, 0.0f, 2.0f), BrelVec3(2.0f, 3.0f, 6.0f));
  map.Prepare();
  map.SetCollideLayer(1);
  BrelVec3 p;
  ASSERT_TRUE(PickGroundPoint(&camera, 0.5f, 0.5f, &map, p));
  EXPECT_NEAR(p.z, 2.0f, 1e-3f);  // the stand's front face, 2 above the pitch
  EXPECT_NEAR(p.y, 2.0f, 1e-3f);
  EXPECT_FALSE(PickGroundPoint(&camera, 0.95f, 0.5f, &map, p));
  // A layer the map's surfaces are not in: nothing either.
  map.SetCollideLayer(8);
  EXPECT_FALSE(PickGroundPoint(&camera, 0.5f, 0.5f, &map, p));
}

namespace {
// The shipped pitch's collision, as the cursor picks on it.
void ShippedPitchCollision(BrelPhyMap& map) {
  std::ifstream f(std::string(YB_RESOURCE_DIR) + "/map/default/model/default_atari.col", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  BrelString error;
  ASSERT_TRUE(map.Parse(text, BrelString("default_atari.col"), error)) << error;
  map.SetCollideLayer(COwnControlHost::kCursorLayers);
}
}  // namespace

// On the shipped pitch a click is a point a run can reach: on the ground,
// on the far wall or on a goal's net, never the ground plane beyond them
// (where the own player would run into the wall and stay there running);
// over the wall, into the stands, it is no point at all.
TEST(OwnControlHostTest, TheCursorMeetsTheShippedPitchsWallsAndNets) {
  BrelPhyMap map;
  ASSERT_NO_FATAL_FAILURE(ShippedPitchCollision(map));
  struct Case {
    const char* what;
    BrelVec3 eye, at;  // the screen centre's ray from eye through at
    bool hit;
    BrelVec3 point;
  } cases[] = {
      {"the pitch", {0, 9, 10}, {4, 0, -3}, true, {4, 0, -3}},
      {"the far side wall", {0, 9, 10}, {1, 2, -13}, true, {1, 2, -13}},
      {"over the wall, the stands", {0, 9, 10}, {0, 5, -20}, false, {}},
      {"the outside of a goal's side net", {12, 6, -8}, {21, 1, -2}, true, {21, 1, -2}},
      {"into the goal mouth, its back net", {10, 6, 0}, {21.5f, 1, -0.5f}, true, {21.5f, 1, -0.5f}},
  };
  for (const Case& c : cases) {
    BrelCamera camera;
    camera.SetMatrix(BrelMat4::LookAt(c.eye, c.at, BrelVec3(0.0f, 1.0f, 0.0f)));
    BrelVec3 p;
    ASSERT_EQ(PickGroundPoint(&camera, 0.5f, 0.5f, &map, p), c.hit) << c.what;
    if (!c.hit) continue;
    EXPECT_NEAR(p.x, c.point.x, 1e-3f) << c.what;
    EXPECT_NEAR(p.y, c.point.y, 1e-3f) << c.what;
    EXPECT_NEAR(p.z, c.point.z, 1e-3f) << c.what;
  }
}

// A press with the pointer where its ray meets no ground (the sky over the
// horizon, the stands over the far wall) still sends him somewhere: over
// the ground the ray's way, from what the picture's middle shows, to a
// stride short of the wall that closes the pitch there (ahead, or to the
// pointer's side of the picture's middle); over the bare plane a run's
// reach. A ray with a ground point keeps it.
TEST(OwnControlHostTest, APressOverTheHorizonRunsTowardsThePitchUnderThePointer) {
  BrelPhyMap map;
  ASSERT_NO_FATAL_FAILURE(ShippedPitchCollision(map));
  // Looking along -z over the pitch from beyond its +z touchline (the
  // picture's right is -x), low enough that the picture's top is sky; its
  // middle shows (0, 0, -8).
  const BrelVec3 eye(0, 5, 10), middle(0, 0, -8);
  struct Case {
    const char* what;
    float fx, fy;  // the pointer, over the horizon
    bool plane;    // the pitch plane alone, no map
    float side;    // the sign of the point's x
  } cases[] = {
      {"the sky straight ahead", 0.5f, 0.02f, false, 0.0f},
      {"the sky, right of the middle", 0.9f, 0.02f, false, -1.0f},
      {"the sky, left of the middle", 0.1f, 0.02f, false, 1.0f},
      {"the sky over the bare plane", 0.5f, 0.02f, true, 0.0f},
  };
  for (const Case& c : cases) {
    BrelCamera camera;
    camera.SetMatrix(BrelMat4::LookAt(eye, middle, BrelVec3(0.0f, 1.0f, 0.0f)));
    BrelPhyMap* ground = c.plane ? nullptr : &map;
    BrelVec3 p;
    ASSERT_FALSE(PickGroundPoint(&camera, c.fx, c.fy, ground, p)) << c.what;
    ASSERT_TRUE(PickRunPoint(&camera, c.fx, c.fy, ground, p)) << c.what;
    EXPECT_EQ(p.y, 0.0f) << c.what;
    EXPECT_LT(p.z, middle.z) << c.what;  // ahead, as the pointer
    if (c.side == 0.0f) EXPECT_NEAR(p.x, 0.0f, 1e-3f) << c.what;
    else EXPECT_GT(p.x * c.side, 1.0f) << c.what;
    const float from = BrelVec3(p.x - middle.x, 0.0f, p.z - middle.z).Length();
    if (c.plane) {
      EXPECT_NEAR(from, 30.0f, 1e-3f) << c.what;
    } else {
      // A stride short of the far wall (z = -13) or the end wall beside it.
      EXPECT_GE(p.z, -13.0f) << c.what;
      EXPECT_LT(from, 30.0f) << c.what;
      if (c.side == 0.0f) EXPECT_NEAR(p.z, -12.5f, 1e-3f) << c.what;
    }
  }
  BrelCamera camera;
  // Where the ray meets the ground, that point.
  camera.SetMatrix(BrelMat4::LookAt(eye, BrelVec3(4, 0, -3), BrelVec3(0.0f, 1.0f, 0.0f)));
  BrelVec3 p;
  ASSERT_TRUE(PickRunPoint(&camera, 0.5f, 0.5f, &map, p));
  EXPECT_NEAR(p.x, 4.0f, 1e-3f);
  EXPECT_NEAR(p.z, -3.0f, 1e-3f);
  // A camera looking straight up has no way over the ground.
  camera.SetMatrix(BrelMat4::LookAt(eye, BrelVec3(0, 100, 10.0f), BrelVec3(0.0f, 0.0f, 1.0f)));
  EXPECT_FALSE(PickRunPoint(&camera, 0.5f, 0.5f, &map, p));
  EXPECT_FALSE(PickRunPoint(nullptr, 0.5f, 0.5f, &map, p));
}

// The joystick from a script through the engine's buffers: held aim follows
// the stick pushed along one axis, and the pass goes where the stick points.
TEST(OwnControlHostTest, JoystickAimFollowsTheScriptedStick) {
  uint8_t joyState[176] = {}, joyTrigger[176] = {};
  BREL_SetJoystickStateBuffer(joyState);
  BREL_SetJoystickTriggerBuffer(joyTrigger);
  BrelScriptedInputSource script;
  ASSERT_TRUE(script.LoadText("1 joy_down 7\n2 joy_axis 0 32767\n4 joy_up 7\n")) << script.GetError();
  BREL_SetInputSource(&script);
  CInputMap map(0);
  map.UpdateAxes(0);
  map.BindJoystick();
  SInputBuffers b;
  b.joystick = {joyState, joyTrigger, sizeof joyState};
  map.SetBuffers(b);
  COwnControl control;
  control.Begin();
  COwnControlHost host;
  SOwnControlFrame frame;
  frame.controlType = 2;
  frame.playControl = true;
  frame.hasOwn = true;
  frame.ownId = 1;
  std::vector<SMatchCommand> records;
  for (int64_t f = 0; f <= 5; ++f) {
    BREL_PumpInput(f);
    control.Update(frame, map, map.Buffers(), host, [&](const SMatchCommand& c) {
      records.push_back(c);
      return true;
    });
  }
  BREL_SetInputSource(nullptr);
  BREL_SetJoystickStateBuffer(nullptr);
  BREL_SetJoystickTriggerBuffer(nullptr);
  const SMatchCommand* pass = nullptr;
  for (const SMatchCommand& c : records)
    if (c.kind == kCmdPassDirection) pass = &c;
  ASSERT_NE(pass, nullptr);
  // Facing +z at the press; the stick pushed right aims along the right axis.
  EXPECT_NEAR(pass->point[0], map.m_rightAxis[0], 0.01f);
  EXPECT_NEAR(pass->point[2], map.m_rightAxis[2], 0.01f);
}

// The mouse control's move target lands on the presentation's marker and
// stays there while the match steps; it shows only while the own player
// runs to it (idle here).
TEST_F(PresentedMatch, TheTargetMarkerStaysWhereTheControlPutsIt) {
  COwnControlHost host;
  host.SetMarkers(p);
  ASSERT_NE(p->TargetMarker(), nullptr);
  host.MoveTargetMarker(BrelVec3(3.0f, 0.0f, 4.0f));
  Step(5);
  const BrelVec3 at = p->TargetMarker()->GetPosition();
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  EXPECT_FLOAT_EQ(at.z, 4.0f);
  EXPECT_FALSE(dynamic_cast<const BrelRenderable*>(p->TargetMarker())->IsRender());
  host.ShowTargetMarker(false, BrelVec3(-1.0f, 0.0f, 2.0f));
  EXPECT_FLOAT_EQ(p->TargetMarker()->GetPosition().x, -1.0f);
}

// A practice match on the default pitch with its presentation (its
// in-match panels and screens), handed to `play`.
class PracticeOnThePitch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
  }
  void TearDown() override { BRELGUI::CGuiSystem::Get().Reset(); }
  template <typename F>
  void Play(F&& play) {
    SMatchSetup s;
    s.ownId = 1;
    s.mapId = 1;
    s.fps = 30;
    s.matchFrames = 60 * 30;
    s.seed = 3;
    s.slots = {{1, 0}, {2, 1}};
    CActorWorldBuilder builder;
    CGameModeBase mode{2};
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(s, builder));
    mode.LinkScene();
    CMatchPresentation pres;
    pres.Begin(mode);
    COwnControlHost host;
    play(mode, pres, host);
    mode.SetControlHost(nullptr);
    pres.End();
  }
};

// The open tutorial book owns the clicks: with it shown by the practice
// screen's button, a click anywhere is no click on the pitch; closed by its
// own button, the pitch takes clicks again.
TEST_F(PracticeOnThePitch, TheOpenTutorialBookKeepsClicksFromThePitch) {
  Play([](CGameModeBase&, CMatchPresentation&, COwnControlHost& host) {
    SOwnControlFrame f;
    host.ReadFrame(f);
    EXPECT_FALSE(f.cursorOverHud);
    ASSERT_TRUE(GuiQuery::Click("game_practice_tutorial"));
    ASSERT_TRUE(GuiQuery::IsVisible("gui_game_tutorial"));
    for (const char* w : {"tutorial_book", "tutorial_next", "tutorial_label_item"}) {
      ASSERT_TRUE(GuiQuery::Click(w)) << w;
      host.ReadFrame(f);
      EXPECT_TRUE(f.cursorOverHud) << "after a click on " << w;
    }
    ASSERT_TRUE(GuiQuery::Click("tutorial_close"));
    host.ReadFrame(f);
    EXPECT_FALSE(f.cursorOverHud);
  });
}

// The in-match message box owns the person's input as the options do:
// while it asks (a quest's give-up question, yes and no) the own player
// takes no runs, shots or keys; its answer gives them back.
TEST_F(PracticeOnThePitch, TheMessageBoxHoldsThePlayInputWhileItAsks) {
  Play([](CGameModeBase& mode, CMatchPresentation& pres, COwnControlHost& host) {
    mode.SetControlHost(&host);
    ASSERT_NE(pres.Panels(), nullptr);
    // Play input handed out, as it is once the kick-off is taken.
    mode.World().Flow().playInput = 1;
    SOwnControlFrame f = mode.OwnControlFrame();
    ASSERT_TRUE(f.playControl);
    pres.Panels()->ShowNotice(u"Do you really want to quit this quest?", 7, "", 1);
    ASSERT_TRUE(pres.Panels()->IsShown(CInMatchPanels::kMessage));
    f = mode.OwnControlFrame();
    EXPECT_TRUE(f.optionShown);
    EXPECT_FALSE(f.playControl);
    pres.Panels()->CloseNotice(7);
    f = mode.OwnControlFrame();
    EXPECT_FALSE(f.optionShown);
    EXPECT_TRUE(f.playControl);
  });
}
