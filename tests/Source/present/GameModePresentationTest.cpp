// The mode's presentation of a running match: the scene with the current
// camera and the characters under the world node, the actor queries of the
// running match, the goal camera through a goal and its shots, and a
// release that leaves the world's characters alone.
#include "present/GameModePresentation.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/render/ImageFile.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelScene.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/Ball.h"
#include "actor/Character.h"
#include "actor/Player.h"
#include "game/MapInfo.h"
#include "game/MatchEvents.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "mode/OwnControl.h"
#include "present/ImpactPresentation.h"
#include "Source/present/ImpactPresentationAccess.h"
#include "present/ItemPresentation.h"
#include "Source/net/lockstep/FakeInput.h"
#include "Source/mode/PresentedMatch.h"

namespace {


TEST_F(PresentedMatch, SceneCamerasQueriesAndCharacters) {
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(mode.Presentation(), p);
  ASSERT_NE(p->Scene(), nullptr);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  EXPECT_EQ(p->Scene()->GetCamera(), p->Cameras()->Current());
  EXPECT_EQ(p->Cameras()->Current()->GetParent(), p->Scene()->GetRoot());
  EXPECT_EQ(p->WorldNode()->GetParent(), p->Cameras()->Current());
  EXPECT_EQ(Characters(), 6);  // four players, two keepers
  ASSERT_NE(p->Map(), nullptr);  // the embedded map, for the cameras
  EXPECT_STREQ(p->Map()->m_goalEffect.c_str(), "eff_goal_net");
  ASSERT_EQ(RunningActorQueries(), p->Queries());
  const IMatchActor* self = RunningActorQueries()->GetSelfPlayer();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->Id(), 2);
  Step(10);
  EXPECT_EQ(p->Cameras()->Current()->GetTargetState(), 1);  // it follows the own player
  // ... where the own character stands: the view is centred on him.
  const auto* own = dynamic_cast<const CCharacter*>(self);
  ASSERT_NE(own, nullptr);
  Step(60);
  // (On his line down the pitch: in his own half the view looks on a few
  // strides ahead of him, towards the goal he attacks.)
  const BrelVec3 d = p->Cameras()->Current()->m_vPivot - own->Position();
  EXPECT_LT(std::fabs(d.z), 0.5f);
  EXPECT_LT(std::fabs(d.x), CGameCamera::kMostLead);
  EXPECT_GT(own->Position().Length(), 1.0f);  // not the pitch's centre
}

TEST_F(PresentedMatch, GoalCameraThroughAGoalAndItsShots) {
  std::vector<std::string> sounds;
  p->SetSoundSink([&](const char* g, const char* n, const BrelVec3&) { sounds.push_back(std::string(g) + "/" + n); });
  Step(300);  // intro and kick-off
  const int lines = p->CourseLines();
  mode.OnGoal(1);
  Step(1);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamGoal);
  EXPECT_EQ(p->Scene()->GetCamera(), p->Cameras()->Get(kCamGoal));
  // Its shots stand off the gate and the shooter, never at the pitch's
  // centre on the ground.
  const CGameCamera* goalCam = p->Cameras()->Get(kCamGoal);
  Step(20);
  const BrelMat4& view = goalCam->GetWorldMatrix();
  EXPECT_GT(view.GetTranslation().y, 0.5f);
  EXPECT_GT(view.GetTranslation().Length(), 3.0f);
  EXPECT_GT(p->CourseLines(), lines);  // the goal's line
  Step(25);                            // past 1 s of the celebration
  EXPECT_EQ(p->Cameras()->Get(kCamGoal)->GetShot(), 1);
  Step(30);
  EXPECT_EQ(p->Cameras()->Get(kCamGoal)->GetShot(), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "system/ACA_BulletCam"), 2);  // one per shot
  Step(5 * 30);  // the celebration is over
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  // Only the current camera hangs in the scene.
  int inScene = 0;
  for (int k = 0; k < kCamSlots; ++k)
    if (CGameCamera* c = p->Cameras()->Get(k)) inScene += c->GetParent() == p->Scene()->GetRoot();
  EXPECT_EQ(inScene, 1);
}

TEST_F(PresentedMatch, ReleaseLeavesTheWorldsCharacters) {
  Step(5);
  mode.ReleasePresentation();
  EXPECT_FALSE(p->Built());
  EXPECT_EQ(RunningActorQueries(), nullptr);
  EXPECT_EQ(p->Scene(), nullptr);
  size_t characters = 0;
  for (size_t i = 0; i < mode.World().ActorCount(); ++i)
    if (auto* c = dynamic_cast<CCharacter*>(&mode.World().Actor(i))) {
      ++characters;
      EXPECT_EQ(c->GetParent(), nullptr);
    }
  EXPECT_EQ(characters, 6u);
  StepFrame(mode, &input, true);  // the world runs on without it
  // Built again for the same world, and then the world goes first.
  p = mode.BuildPresentation();
  EXPECT_EQ(Characters(), 6);
  mode.ReleaseWorld();
  EXPECT_EQ(Characters(), 0);
  mode.ReleasePresentation();
}

TEST(ModeCameras, ActionEntriesZoomTheFollowCamera) {
  SCameraZooms z;
  z.normal = -25.0f;
  z.in1 = -10.0f;
  z.in2 = -15.0f;
  struct Case {
    const char* action;
    int modeKind;
    bool zoom;
    float distance;
    bool pick;
  };
  const Case cases[] = {
      {"Breathing", 1, true, -10.0f, false}, {"Breathing", 3, true, -10.0f, false},  // in every mode
      {"Running", 1, true, -25.0f, false},   {"Running", 3, false, 0.0f, false},     // not in missions
      {"Win", 4, true, -10.0f, false},       {"Win", 3, false, 0.0f, false},
      {"Loss", 3, true, -10.0f, false},      {"Push", 3, true, -15.0f, false},
      {"Missed", 1, true, -15.0f, true},     {"Pushed", 2, true, -15.0f, true},
      {"Pushed", 3, false, 0.0f, false},     {"KickBall", 1, true, -10.0f, true},
      {"FrontPass", 1, true, -10.0f, true},  {"RightPass", 4, true, -10.0f, true},
      {"FallOver", 1, false, 0.0f, true},    {"BackPass", 3, false, 0.0f, false},
      {"LoopKick", 1, false, 0.0f, true},    {"ThroughPassKick", 2, false, 0.0f, true},
      {"Rush", 1, false, 0.0f, false},       {"", 1, false, 0.0f, false},
  };
  for (const Case& c : cases) {
    const SActionCamera a = ActionCameraFor(c.action, c.modeKind, z);
    EXPECT_EQ(a.zoom, c.zoom) << c.action << " " << c.modeKind;
    if (c.zoom) { EXPECT_EQ(a.distance, c.distance) << c.action; }
    EXPECT_EQ(a.pickGoalBox, c.pick) << c.action << " " << c.modeKind;
  }
  EXPECT_FALSE(ActionCameraFor(nullptr, 1, z).zoom);
}

TEST_F(PresentedMatch, OwnActionZoomsAndTheChosenCameraIsCurrent) {
  CGameCamera* follow = p->Cameras()->Get(kCamFollow);
  ASSERT_NE(follow, nullptr);
  follow->SetZoomDistance(-20.0f);
  Step(2);
  EXPECT_EQ(follow->GetZoomDistance(), -10.0f);  // the own player breathes: cameraZoomIn1
  // The camcorder's and the camera keys' choice: current in the scene,
  // the old kind kept, the world node carried over.
  ASSERT_TRUE(p->SelectCamera(kCamTop));
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTop);
  EXPECT_EQ(p->Cameras()->KeptKind(), kCamTeamSide);
  EXPECT_EQ(p->Scene()->GetCamera(), p->Cameras()->Get(kCamTop));
  EXPECT_EQ(p->WorldNode()->GetParent(), p->Cameras()->Get(kCamTop));
  EXPECT_EQ(p->Cameras()->Get(kCamTeamSide)->GetParent(), nullptr);
  EXPECT_FALSE(p->SelectCamera(9));  // no camera in that slot
  EXPECT_FALSE(p->SelectCamera(kCamNone));
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTop);
}

// The movement axes turn with the shown camera: the side (tracking) view
// moves along the pitch's width, the team side by team and half, the top
// view keeps what was there, the follow camera takes its own view's axes.
TEST_F(PresentedMatch, TheMovementAxesTurnWithTheShownCamera) {
  const CInputMap* map = mode.InputMap();
  ASSERT_NE(map, nullptr);
  struct Case {
    int32_t kind;
    int32_t mode;
    float right[3], up[3];
  } cases[] = {
      {kCamTracking, 1, {16, 0, 0}, {0, 0, 16}},
      {kCamTop, kCamTop, {16, 0, 0}, {0, 0, 16}},  // kept
      {kCamTeamSide, 0, {0, 0, -16}, {16, 0, 0}},  // own team 0, first half
      {kCamFollow, 0, {0, 0, -16}, {16, 0, 0}},    // its first view: the team side's
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(p->SelectCamera(c.kind));
    Step(2);
    EXPECT_EQ(map->m_nAxisMode, c.mode) << c.kind;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(map->m_rightAxis[i], c.right[i], 1e-4f) << c.kind << " right " << i;
      EXPECT_NEAR(map->m_upAxis[i], c.up[i], 1e-4f) << c.kind << " up " << i;
    }
  }
  // The follow camera's side view.
  p->Cameras()->Get(kCamFollow)->SetView(1);
  Step(2);
  EXPECT_EQ(map->m_nAxisMode, 1);
}

// The keyboard and the pad, and a host whose frames give the control type.
struct SHeldInput : IOwnControlHost {
  SFakeInput buffers;
  int32_t type = 1;
  void ReadFrame(SOwnControlFrame& f) override { f.controlType = type; }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3&) override { return false; }
};

// Where a world point stands in the shown picture: x right, y up, both in
// the picture's height.
BrelVec2 OnPicture(const BrelCamera& cam, const BrelVec3& at) {
  const BrelVec4 c = cam.GetViewProjection().Transform(BrelVec4(at.x, at.y, at.z, 1.0f));
  return BrelVec2(c.x / c.w * cam.GetAspect(), c.y / c.w);
}

// Up on the arrow keys and the pad runs the own player towards the top of
// the picture, right towards its right, and the pointer at the screen's
// right and top edges slides the view that way, under each camera the
// camera key offers, for either team in either half; the person's records
// go through the match as the network gives them back.
struct KeyedView : PresentedMatch, ::testing::WithParamInterface<int> {
  void SetUp() override {
    setup.ownId = GetParam() == 0 ? 2 : 3;
    setup.matchFrames = 2 * 1500;  // room in each half for every camera's moves
    PresentedMatch::SetUp();
    if (HasFatalFailure()) return;
    mode.SetControlHost(&held);
    mode.InputMap()->SetBuffers(held.buffers.Buffers());
    for (size_t i = 0; i < setup.slots.size(); ++i)
      if (setup.slots[i].playerId == setup.ownId) slot = static_cast<int>(i);
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      mode.UpdateOwnControl();
      mode.SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
        EXPECT_TRUE(mode.OnChannelData(slot, channel, data, size));
      });
      held.buffers.NextFrame();
      StepFrame(mode, nullptr, true);
      p->AfterStep();
      p->AfterConfirmedFrame();
      p->Scene()->Update(1.0f / 30.0f, false, true);
    }
  }
  BrelVec3 OwnAt() const {
    const auto* own = dynamic_cast<const CCharacter*>(mode.World().FindPlayer(setup.ownId));
    return own ? own->Position() : BrelVec3();
  }
  SHeldInput held;
  int slot = 0;
};

TEST_P(KeyedView, UpAndRightGoThePicturesWay) {
  struct Case {
    int32_t half, camera;
  };
  const Case cases[] = {{0, kCamTeamSide}, {0, kCamFollow}, {0, kCamTracking},
                        {1, kCamTeamSide}, {1, kCamFollow}, {1, kCamTracking}};
  struct Move {
    const char* what;
    bool pad;
    int code;
    bool up;  // else across
    float sign;  // +1 up or right, -1 down or left
  };
  // Each there and back, so he stays clear of the pitch's edges.
  const Move moves[] = {{"right arrow", false, 205, false, 1},        {"left arrow", false, 203, false, -1},
                        {"up arrow", false, 200, true, 1},           {"down arrow", false, 208, true, -1},
                        {"pad right", true, BREL_JOY_RIGHT, false, 1}, {"pad left", true, BREL_JOY_LEFT, false, -1},
                        {"pad up", true, BREL_JOY_UP, true, 1},        {"pad down", true, BREL_JOY_DOWN, true, -1}};
  Play(300);  // intro and kick-off
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "team " << GetParam() << ", half " << c.half << ", camera " << c.camera);
    const int32_t phase = c.half == 1 ? kPhaseSecondHalf : kPhaseFirstHalf;
    for (int i = 0; i < 4000 && !(mode.Phase() == phase && mode.World().Flow().playInput); ++i) Play(1);
    ASSERT_EQ(mode.Phase(), phase);
    ASSERT_TRUE(mode.World().Flow().playInput);
    ASSERT_TRUE(p->SelectCamera(c.camera));
    Play(45);  // the view settles
    for (const Move& m : moves) {
      held.type = m.pad ? 2 : 1;
      const BrelVec3 from = OwnAt();
      held.buffers.Set(m.pad ? 'j' : 'k', m.code, true);
      Play(12);
      const BrelVec3 to = OwnAt();
      held.buffers.Set(m.pad ? 'j' : 'k', m.code, false);
      Play(12);  // he stops
      const BrelCamera& cam = *p->Cameras()->Current();
      const BrelVec2 d = OnPicture(cam, to) - OnPicture(cam, from);
      const float along = (m.up ? d.y : d.x) * m.sign, across = m.up ? d.x : d.y;
      EXPECT_GT((to - from).Length(), 0.5f) << m.what;
      // The way asked, well ahead of any sideways drift (a side view's
      // turn skews up a little, depth shortens it).
      EXPECT_GT(along, 0.0f) << m.what << ": " << d.x << ", " << d.y;
      EXPECT_GT(along, 0.5f * std::abs(across)) << m.what << ": " << d.x << ", " << d.y;
    }
    if (c.camera == kCamFollow) continue;  // no scrolling from the follow view
    struct Edge {
      int32_t x, y;
      bool up;
    };
    for (const Edge& e : {Edge{799, 300, false}, Edge{400, 0, true}}) {
      const BrelMat4 before = p->Cameras()->Current()->GetWorldMatrix();
      const BrelVec3 pivot = p->Cameras()->Current()->m_vPivot;
      p->ScrollByPointer(e.x, e.y, 800, 600);
      ASSERT_EQ(p->Cameras()->CurrentKind(), kCamScroll);
      Play(3);
      // The view slides: its pivot goes the edge's way in the old picture.
      BrelVec3 way = before.Row(e.up ? 2 : 0);
      way.y = 0.0f;
      EXPECT_GT((p->Cameras()->Current()->m_vPivot - pivot).Dot(way), 0.5f) << (e.up ? "top edge" : "right edge");
      p->ScrollByPointer(400, 300, 800, 600);
      Play((mode.Setup().fps * 600 + 999) / 1000 + 1);
      ASSERT_EQ(p->Cameras()->CurrentKind(), c.camera);
      Play(30);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Teams, KeyedView, ::testing::Values(0, 1));

TEST_F(PresentedMatch, FollowingCameraLooksAtALaunchedBallUntilItSlows) {
  Step(2);
  auto* ball = dynamic_cast<CBall*>(mode.World().Ball());
  ASSERT_NE(ball, nullptr);
  CGameCamera* cam = p->Cameras()->Current();
  struct Case {
    bool autoFocus;
    BrelVec3 dir;
    float speed;
    int32_t target;  // 1 the own player, 2 the ball
  };
  const Case cases[] = {{false, BrelVec3(0, 0, 1), 0.5f, 1},  // not following: stays on the player
                        {true, BrelVec3(1, 0, 0), 0.5f, 2},   // a new kick: the ball
                        {true, BrelVec3(1, 0, 0), 0.3f, 2},   // flying on
                        {true, BrelVec3(1, 0, 0), 0.015f, 1}, // slowed down: the player again
                        {true, BrelVec3(0, 0, -1), 0.01f, 1}}; // too slow to be a launch
  for (const Case& c : cases) {
    cam->SetAutoFocus(c.autoFocus);
    ball->SetKickDirection(c.dir);
    ball->SetVelocity(c.dir * c.speed);
    p->AfterStep();
    EXPECT_EQ(cam->GetTargetState(), c.target) << c.autoFocus << " " << c.speed;
  }
}

TEST_F(PresentedMatch, ChargeMarkerRidesOnTheOwnPlayer) {
  CModelMarker* marker = p->ChargeMarker();
  ASSERT_NE(marker, nullptr);
  const IMatchActor* own = mode.World().FindPlayer(2);
  EXPECT_EQ(marker->GetParent(), dynamic_cast<const CCharacter*>(own));
  EXPECT_EQ(marker->GetArrow()->GetParent(), marker->GetParent());
  Step(3);
  EXPECT_FALSE(marker->IsRender());  // nothing charged
  auto* node = dynamic_cast<const CCharacter*>(own);
  const int children = node->GetChildCount();
  mode.ReleasePresentation();  // takes both off the player, which stays
  EXPECT_EQ(node->GetChildCount(), children - 2);
  for (int i = 0; i < node->GetChildCount(); ++i) {
    EXPECT_EQ(dynamic_cast<CModelMarker*>(node->GetChild(i)), nullptr);
    EXPECT_EQ(dynamic_cast<CArrowMarker*>(node->GetChild(i)), nullptr);
  }
}

// A right press without the ball charges a kick with nothing to kick: the
// flat arrow on the ground shows the charge, drawn from a shipped picture
// whose cell for the shown stage has the arrow in it.
TEST_F(PresentedMatch, ChargingWithoutTheBallShowsTheFlatArrow) {
  CModelMarker* marker = p->ChargeMarker();
  ASSERT_NE(marker, nullptr);
  const auto* own = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(2));
  ASSERT_NE(own, nullptr);
  int slot = 0;
  while (slot < mode.World().SlotCount() && mode.World().Slot(slot).playerId != 2) ++slot;
  ASSERT_LT(slot, mode.World().SlotCount());
  Step(4 * setup.fps);  // past the kick-off's count
  ASSERT_NE(own->HoldState(), 1) << "the case needs him without the ball";
  SSlotInput& in = input.slots[slot];
  in.controlCount = 1;
  in.control[0] = SMatchCommand{};
  in.control[0].kind = kCmdHoldBall;
  in.control[0].playerId = 2;
  in.control[0].flag = 1;
  const float ahead[3] = {own->Position().x, 0.0f, own->Position().z + 8.0f};
  in.control[0].SetPoint(ahead);
  Step(1);
  input.slots[slot].Clear();
  bool shown = false;
  for (int i = 0; i < setup.fps && !shown; ++i) {
    Step(1);
    shown = marker->GetArrow()->IsRender() && marker->GetArrow()->GetCharge() > 0.0f;
  }
  ASSERT_TRUE(shown) << "no flat arrow while he charged";
  EXPECT_FALSE(marker->IsRender());  // the 3D one is for a held ball
  const Brel2DRect* rect = marker->GetArrow()->GetRect();
  const std::string file = "./Resource/interface/common/" + std::string(rect->GetTexture().c_str());
  yb::render::Image image;
  std::string error;
  ASSERT_TRUE(yb::render::LoadImageFile(file, image, error)) << file << ": " << error;
  const BrelVec4 uv = rect->GetUV();
  int drawn = 0, cell = 0;
  for (int y = static_cast<int>(uv.y * image.height); y < static_cast<int>(uv.w * image.height); ++y)
    for (int x = static_cast<int>(uv.x * image.width); x < static_cast<int>(uv.z * image.width); ++x, ++cell)
      drawn += image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > 128;
  EXPECT_GT(drawn, cell / 5) << "the stage's cell of " << file << " is nearly empty";
}

// Charging a kick with his back to the camera, the own player is drawn
// see-through (the ball at his feet and the arrow show through him); facing
// it, or once the kick is gone, solid.
TEST_F(PresentedMatch, ChargingWithHisBackToTheCameraSeesThroughTheOwnPlayer) {
  auto* own = dynamic_cast<CPlayer*>(mode.World().FindPlayer(2));
  ASSERT_NE(own, nullptr);
  int slot = 0;
  while (slot < mode.World().SlotCount() && mode.World().Slot(slot).playerId != 2) ++slot;
  ASSERT_LT(slot, mode.World().SlotCount());
  Step(4 * setup.fps);  // past the kick-off's count
  // Without fury a release without the ball is a short tackle, not a rush
  // that would last into the next charge.
  own->SetFury(0.0f);
  // He charges (and releases) towards a point the way he faces.
  const auto charge = [&](int32_t kind) {
    SSlotInput& in = input.slots[slot];
    in.controlCount = 1;
    in.control[0] = SMatchCommand{};
    in.control[0].kind = kind;
    in.control[0].playerId = 2;
    in.control[0].flag = 1;
    const float yaw = own->Yaw();
    const float point[3] = {own->Position().x + 8.0f * std::sin(yaw), 0.0f, own->Position().z + 8.0f * std::cos(yaw)};
    in.control[0].SetPoint(point);
    Step(1);
    input.slots[slot].Clear();
    Step(setup.fps);
  };
  // The team-side camera looks down the pitch the way he faces at the
  // kick-off, the top view across it.
  for (const int32_t kind : {kCamTeamSide, kCamTop}) {
    SCOPED_TRACE(kind == kCamTeamSide ? "his back to the camera" : "across the view");
    ASSERT_TRUE(p->SelectCamera(kind));
    Step(setup.fps / 2);
    charge(kCmdHoldBall);
    ASSERT_GT(p->GetStoredPower(), 10.0f);
    EXPECT_FLOAT_EQ(own->GetColor().a, kind == kCamTeamSide ? 0.6f : 1.0f);
    // The kick goes (the release ends the hold) and he is solid again.
    charge(kCmdPassDirection);
    EXPECT_FLOAT_EQ(own->GetColor().a, 1.0f);
  }
}

// The own player's foot ring stands under his figure as it is drawn, where
// the step has moved him, not where the step found him: running, the two
// are a step's move apart.
TEST_F(PresentedMatch, TheFootRingStandsUnderTheDrawnFigure) {
  const auto* own = dynamic_cast<const CCharacter*>(mode.World().FindPlayer(2));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(p->FootEffect(), nullptr);
  int slot = 0;
  while (slot < mode.World().SlotCount() && mode.World().Slot(slot).playerId != 2) ++slot;
  ASSERT_LT(slot, mode.World().SlotCount());
  // Told every step to run to a point far off (play starts after the
  // kick-off's count).
  const float far[3] = {own->Position().x + 12.0f, 0.0f, own->Position().z + 12.0f};
  float most = 0.0f;
  for (int i = 0; i < 150; ++i) {
    SSlotInput& in = input.slots[slot];
    in.controlCount = 1;
    in.control[0] = SMatchCommand{};
    in.control[0].kind = kCmdRunTo;
    in.control[0].playerId = 2;
    in.control[0].SetPoint(far);
    Step(1);
    const BrelVec3 ring = p->FootEffect()->GetMatrix().GetTranslation();
    EXPECT_LT((ring - own->DrawnPosition()).Length(), 1e-4f) << "step " << i;
    const BrelVec3 lag = own->DrawnPosition() - own->Position();
    most = std::max(most, BrelVec3(lag.x, 0.0f, lag.z).Length());
  }
  input.slots[slot].Clear();
  EXPECT_GT(most, 0.05f) << "he never ran: the case shows nothing";
}

// The own player's side arrow hangs over his drawn figure, in his team's
// colour whatever he wears: team 0's blue arrow here, team 1's red below.
// Its tip (the model's origin) stands just over his head (1.8 high), not so
// high that the view from behind puts it over a figure further off.
void ExpectSideArrowOver(CModePresentation& p, const CCharacter& own, const char* material) {
  const BrelModelNode* arrow = p.SideArrow();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->IsRender());
  ASSERT_NE(arrow->GetModel(), nullptr);
  ASSERT_FALSE(arrow->GetModel()->GetMeshes().empty()) << "the arrow's model did not load";
  ASSERT_FALSE(arrow->GetModel()->GetMeshes()[0].materials.empty());
  EXPECT_EQ(std::string(arrow->GetModel()->GetMeshes()[0].materials[0]), material);
  const BrelVec3 at = arrow->GetMatrix().GetTranslation() - own.DrawnPosition();
  EXPECT_NEAR(at.x, 0.0f, 1e-4f);
  EXPECT_GT(at.y, 1.9f);
  EXPECT_LE(at.y, 2.2f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

TEST_F(PresentedMatch, TheSideArrowOfTeamZeroIsBlueOverTheOwnPlayer) {
  Step(5);
  const auto* own = dynamic_cast<const CCharacter*>(mode.World().FindPlayer(2));
  ASSERT_NE(own, nullptr);
  ExpectSideArrowOver(*p, *own, "mat_room_arrow_blue");
}

// From the play views the arrow keeps its size; a camera nearer than the
// wheel's nearest view (a goal's shot a few metres off) draws it smaller,
// as big on the screen as from there: at a shot's distance it filled a
// quarter of the picture.
TEST_F(PresentedMatch, TheSideArrowStaysASaneSizeUnderANearCamera) {
  Step(5);
  ASSERT_NE(p->SideArrow(), nullptr);
  ASSERT_TRUE(p->SelectCamera(kCamFollow));
  CGameCamera* follow = p->Cameras()->Get(kCamFollow);
  ASSERT_NE(follow, nullptr);
  const struct {
    float zoom;
    bool full;
  } cases[] = {{-20.0f, true}, {-10.5f, true}, {-5.0f, false}, {-3.0f, false}};
  for (const auto& c : cases) {
    follow->SetZoomDistance(c.zoom);
    follow->SetSmooth(false);
    Step(3);
    const BrelModelNode* arrow = p->SideArrow();
    const float scale = arrow->GetMatrix().Row(0).Length();
    const float away = (follow->GetWorldMatrix().GetTranslation() - arrow->GetMatrix().GetTranslation()).Length();
    if (c.full) {
      EXPECT_NEAR(scale, 1.0f, 1e-4f) << c.zoom;
    } else {
      // As big on the screen as from 10 m, within a step's move of the eye.
      EXPECT_LT(scale, 0.8f) << c.zoom;
      EXPECT_NEAR(scale, away / 10.0f, 0.1f) << c.zoom;
    }
  }
}

struct PresentedRedMatch : PresentedMatch {
  PresentedRedMatch() { setup.ownId = 3; }
};

TEST_F(PresentedRedMatch, TheSideArrowOfTeamOneIsRed) {
  Step(5);
  const auto* own = dynamic_cast<const CCharacter*>(mode.World().FindPlayer(3));
  ASSERT_NE(own, nullptr);
  ExpectSideArrowOver(*p, *own, "mat_room_arrow_red");
}

// Two clients of one match, one of them presented (intro fly-over, markers,
// cameras on live, predicted and rolled-back frames): the same hash trace.
// Two clients of one six-player match on the embedded map, one with the
// mode's presentation built, not yet linked.
struct SShownAndBare {
  SShownAndBare(uint32_t seed, bool intro) {
    std::filesystem::current_path(YB_SOURCE_DIR);
    setup.ownId = 1;
    setup.fps = 30;
    setup.matchFrames = 60 * 30;
    setup.seed = seed;
    setup.intro = intro;
    for (int i = 0; i < 6; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 3 ? 0 : 1});
    for (CGameModeBase* m : {&shown, &bare}) m->EnterMatch();
    ok = shown.CreateWorld(setup, b1) && bare.CreateWorld(setup, b2);
    p = ok ? shown.BuildPresentation() : nullptr;
    ok = ok && p != nullptr;
  }
  // After the confirmed frame `f`: the presentation follows it, and every
  // fifth frame three steps predicted past it are shown and rolled back.
  void PresentWithRollbacks(uint32_t f) {
    p->AfterStep();
    p->AfterConfirmedFrame();
    if (f % 5 != 0) return;
    shown.SaveMatchState();
    for (int k = 0; k < 3; ++k) {
      StepFrame(shown, nullptr, false);
      p->AfterStep();
      p->AfterConfirmedFrame();
    }
    shown.RestoreMatchState();
  }
  SMatchSetup setup;
  CActorWorldBuilder b1, b2;
  CGameModeBase shown{1}, bare{1};
  CModePresentation* p = nullptr;
  bool ok = false;
};

TEST(ModePresentationHash, PresentedAndBareClientsStepAlike) {
  SShownAndBare c(11, true);  // the embedded map's fly-over
  ASSERT_TRUE(c.ok);
  CGameModeBase &shown = c.shown, &bare = c.bare;
  CModePresentation* p = c.p;
  std::vector<std::string> sounds;
  p->SetSoundSink([&](const char*, const char* n, const BrelVec3&) { sounds.push_back(n); });
  for (CGameModeBase* m : {&shown, &bare}) m->LinkScene();
  // The intro flies the animation camera along the map's path first.
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamAnimation);
  ASSERT_NE(p->CameraAnimationNode()->GetSubNode("camera"), nullptr);

  CActorInputGenerator gen(3);
  SMatchFrameInput input;
  bool flew = false;
  for (uint32_t f = 1; f <= 400; ++f) {
    gen.Generate(shown.World(), f, input);
    StepFrame(shown, &input, true);
    StepFrame(bare, &input, true);
    if (f % 7 == 0) {
      shown.SaveMatchState();
      for (int k = 0; k < 3; ++k) {
        StepFrame(shown, nullptr, false);
        p->AfterStep();
      }
      shown.RestoreMatchState();
    }
    p->AfterStep();
    p->AfterConfirmedFrame();
    p->Scene()->Update(1.0f / 30.0f, false, true);
    if (p->Cameras()->CurrentKind() == kCamAnimation) {
      // The matrix the picture is drawn through, not only the local one.
      const BrelMat4& view = p->Cameras()->Current()->GetWorldMatrix();
      const BrelVec3 at = view.GetTranslation();
      flew = flew || at.y > 9.0f;  // high over the pitch on its way round
      // Looking down at the pitch, never level with it or up into the sky.
      if (f > 1) { EXPECT_LT(view.Row(2).y, -0.3f) << "frame " << f; }
    }
    ASSERT_EQ(shown.World().Hash(), bare.World().Hash()) << "frame " << f;
  }
  EXPECT_TRUE(flew);
  // 135 animation frames at 0.75 speed: the team-side view after 6 s.
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  shown.ReleasePresentation();
}

}  // namespace

namespace {

// Kicks, shots and passes of a generated match on the screen: each kick
// moment of a confirmed step sounds its strong or weak kick (or a straight
// shot's exclamation) once and shows its contact effect, through a client
// that predicts and rolls back, and the match steps as a bare one does.
TEST(ModePresentationKicks, EachKickSoundsAndShowsOnce) {
  SShownAndBare c(4, false);
  ASSERT_TRUE(c.ok);
  CGameModeBase &shown = c.shown, &bare = c.bare;
  CModePresentation* p = c.p;
  std::map<std::string, int> heard;
  p->SetSoundSink([&](const char* g, const char* n, const BrelVec3&) { ++heard[std::string(g) + "/" + n]; });
  for (CGameModeBase* m : {&shown, &bare}) m->LinkScene();
  // What the bare client's steps noted: each kick's effect and sound.
  std::map<std::string, int> effects, sounds;
  CActorInputGenerator gen(9);
  SMatchFrameInput input;
  for (uint32_t f = 1; f <= 1200; ++f) {
    gen.Generate(shown.World(), f, input);
    // Now and then the holder kicks: one of team 0 with the kick button (a
    // shot from his feet), one of team 1 with a shot command (a pass at
    // the goal).
    const auto* ball = dynamic_cast<const CBall*>(shown.World().Ball());
    for (int slot = 0; ball != nullptr && f % 20 == 0 && slot < shown.World().SlotCount(); ++slot) {
      const SMatchSlot& who = shown.World().Slot(slot);
      if (ball->HolderKind() != 1 || ball->HolderId() != who.playerId) continue;
      SSlotInput& in = input.slots[slot];
      in.controlCount = 1;
      SMatchCommand& c = in.control[0];
      c = SMatchCommand{};
      c.kind = who.team == 0 ? kCmdKick : kCmdShoot;
      c.playerId = static_cast<uint8_t>(who.playerId);
      c.flag = 1;
      const float goal[3] = {0.0f, who.team == 0 ? 0.5f : 0.0f, who.team == 0 ? 20.0f : -20.0f};
      c.SetPoint(goal);
    }
    StepFrame(shown, &input, true);
    StepFrame(bare, &input, true);
    for (const SMatchEvent& e : bare.World().Events())
      if (e.kind == EMatchEvent::kKick) {
        ++effects[e.name];
        ++sounds[std::string("action/") + e.material];
      } else if (e.kind == EMatchEvent::kStealMissed) {
        // A failed steal's surprise, besides a straight shot's.
        ++sounds["action/ACA_Exclamation"];
        ++effects["palay_surprise"];
      }
    // Steps predicted past it and rolled back: shown, never heard.
    c.PresentWithRollbacks(f);
    ASSERT_EQ(shown.World().Hash(), bare.World().Hash()) << "frame " << f;
  }
  // Shots and passes both happened.
  EXPECT_GT(sounds["action/ACA_StrongKick"], 0);
  EXPECT_GT(sounds["action/ACA_WeakKick"], 0);
  EXPECT_EQ(effects["player_weak_kick"], sounds["action/ACA_WeakKick"]);
  EXPECT_EQ(effects["player_strong_kick"] + effects["player_max_kick"], sounds["action/ACA_StrongKick"]);
  for (const auto& [name, count] : sounds) EXPECT_EQ(heard[name], count) << name;
  const std::vector<std::string> made = CImpactPresentationTestAccess::EffectsMade(*p->Impacts());
  for (const auto& [name, count] : effects)
    EXPECT_EQ(std::count(made.begin(), made.end(), name), count) << name;
  shown.ReleasePresentation();
}

// A kick, shot or pass-direction command of a player without the ball is
// an attack: its dash sounds once (special group, "SAA_Dash") where he
// starts it, never for a predicted step rolled back; the presented client
// steps as the bare one.
TEST(ModePresentationKicks, AnAttackDashesOnceWhereItStarts) {
  SShownAndBare c(4, false);
  ASSERT_TRUE(c.ok);
  CGameModeBase &shown = c.shown, &bare = c.bare;
  CModePresentation* p = c.p;
  std::vector<BrelVec3> heard;
  p->SetSoundSink([&](const char* g, const char* n, const BrelVec3& at) {
    if (std::string(g) == "special" && std::string(n) == "SAA_Dash") heard.push_back(at);
  });
  for (CGameModeBase* m : {&shown, &bare}) m->LinkScene();
  // Every 30 frames one of team 0 without the ball gets the next command;
  // a pass direction needs a charge (the hold command) first.
  const uint8_t kinds[] = {kCmdKick, kCmdShoot, kCmdPassDirection};
  std::map<int, int> attacks;  // by command kind
  std::vector<BrelVec3> noted;
  int sent = -1;
  int32_t attacker = -1;
  SMatchFrameInput input;
  for (uint32_t f = 1; f <= 900; ++f) {
    input = SMatchFrameInput{};
    const auto* ball = dynamic_cast<const CBall*>(shown.World().Ball());
    if (ball != nullptr && (f % 30 == 0 || f % 30 == 20)) {
      for (int slot = 0; slot < shown.World().SlotCount(); ++slot) {
        const SMatchSlot& who = shown.World().Slot(slot);
        if (who.team != 0 || (ball->HolderKind() == 1 && ball->HolderId() == who.playerId)) continue;
        const uint8_t kind = kinds[(f + 10) / 30 % std::size(kinds)];  // the next command's
        if (f % 30 == 20 && kind != kCmdPassDirection) break;
        SSlotInput& in = input.slots[slot];
        in.controlCount = 1;
        SMatchCommand& cmd = in.control[0];
        cmd = SMatchCommand{};
        cmd.kind = f % 30 == 20 ? static_cast<uint8_t>(kCmdHoldBall) : kind;
        cmd.playerId = static_cast<uint8_t>(who.playerId);
        const float ahead[3] = {0.0f, 0.0f, 10.0f};
        cmd.SetPoint(ahead);
        if (f % 30 == 0) {
          sent = kind;
          attacker = who.playerId;
        }
        break;
      }
    }
    // Where the attacker stands as the step begins (he attacks within it).
    const auto* who = dynamic_cast<const CPlayer*>(bare.World().FindPlayer(attacker));
    const BrelVec3 stood = who != nullptr ? who->Position() : BrelVec3();
    StepFrame(shown, &input, true);
    StepFrame(bare, &input, true);
    for (const SMatchEvent& e : bare.World().Events())
      if (e.kind == EMatchEvent::kAttack) {
        EXPECT_EQ(e.actorId, attacker) << "frame " << f;
        EXPECT_LT((e.at - stood).Length(), 0.5f) << "frame " << f;  // at most a step's run on
        ++attacks[sent];
        noted.push_back(e.at);
      }
    c.PresentWithRollbacks(f);
    ASSERT_EQ(shown.World().Hash(), bare.World().Hash()) << "frame " << f;
  }
  for (uint8_t kind : kinds) EXPECT_GT(attacks[kind], 0) << "command " << int{kind};
  EXPECT_EQ(heard, noted);
  shown.ReleasePresentation();
}

// The pointer at the screen's edges: each edge and corner, and the middle.
TEST(ModeCameras, ScreenEdgeDirections) {
  struct Row {
    int32_t x, y, d;
  };
  const Row rows[] = {{799, 300, 0}, {0, 300, 1}, {400, 599, 2}, {400, 0, 3}, {799, 0, 4}, {0, 0, 5},
                      {799, 599, 6}, {0, 599, 7}, {400, 300, 8}, {649, 0, 3}, {651, 0, 4}};
  for (const Row& r : rows)
    EXPECT_EQ(CModePresentation::ScreenEdgeDirection(r.x, r.y, 800, 600), r.d) << r.x << "," << r.y;
  // The top edge ends at 650 whatever the width: on a wider screen the
  // stretch up to the top-right corner is no edge.
  EXPECT_EQ(CModePresentation::ScreenEdgeDirection(700, 0, 1024, 768), 8);
}

// At an edge the scroll camera takes over and drifts, held near the own
// player; off the edges the view returns 600 ms later.
TEST_F(PresentedMatch, ScreenEdgeScrollsTheView) {
  Step(300);  // intro and kick-off
  ASSERT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  const int lines = p->CourseLines();
  // In a 1024 x 768 window over the 800 x 600 screen (0.78125 GUI pixels
  // a window pixel) the edges are the window's: 962 across, past the
  // screen's 800 but short of the window's edge, is no edge.
  p->ScrollByPointer(962, 384, 800, 600, 0.78125f);
  p->ScrollByPointer(799, 384, 800, 600, 0.78125f);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  EXPECT_EQ(p->CourseLines(), lines);
  p->ScrollByPointer(1023, 384, 800, 600, 0.78125f);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamScroll);
  p->ScrollByPointer(512, 384, 800, 600, 0.78125f);
  Step((mode.Setup().fps * 600 + 999) / 1000 + 1);
  ASSERT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  p->ScrollByPointer(799, 300, 800, 600);
  ASSERT_EQ(p->Cameras()->CurrentKind(), kCamScroll);
  EXPECT_GT(p->CourseLines(), lines);
  auto* scroll = dynamic_cast<CScrollCamera*>(p->Cameras()->Get(kCamScroll));
  ASSERT_NE(scroll, nullptr);
  // It looks from the side the team-side view looked from: no swing round.
  EXPECT_FLOAT_EQ(scroll->GetTargetYaw(), p->Cameras()->Get(kCamTeamSide)->GetTargetYaw());
  const BrelVec3 start = scroll->m_vScrolled;
  EXPECT_GT(scroll->m_vVelocity.Length(), 0.0f);
  Step(30);
  const BrelVec3 moved = scroll->m_vScrolled - start;
  EXPECT_GT(moved.Length(), 1.0f);
  EXPECT_LE(std::abs(moved.x), 8.5f);
  EXPECT_LE(std::abs(moved.z), 5.5f);
  p->ScrollByPointer(400, 300, 800, 600);
  EXPECT_EQ(scroll->m_vVelocity.Length(), 0.0f);
  const int wait = (mode.Setup().fps * 600 + 999) / 1000;
  Step(wait - 1);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamScroll);
  Step(2);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
}

// Half time brings the team-side view back whatever view the person chose:
// at the reset under the start fade's black it stands there at once (no
// glide across the pitch while the screen is dark), and when the second
// half starts it turns, gliding, to look along the own team's new attack.
// The chosen view is remembered.
struct HalfTimeCamera : PresentedMatch {
  void SetUp() override {
    setup.halfTime = true;
    PresentedMatch::SetUp();
  }
};

TEST_F(HalfTimeCamera, TheTeamSideViewAtTheResetAndTheSecondHalf) {
  const auto stepUntil = [&](auto cond) {
    for (int i = 0; i < 4000 && !cond(); ++i) Step(1);
    return cond();
  };
  const CGameCamera* side = p->Cameras()->Get(kCamTeamSide);
  ASSERT_TRUE(stepUntil([&] { return mode.World().Flow().playInput != 0; }));
  const float firstYaw = p->Cameras()->Current()->GetTargetYaw();
  for (int32_t kind : {kCamFollow, kCamTracking}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(p->SelectCamera(kind));
    Step(5);
    ASSERT_EQ(p->Cameras()->CurrentKind(), kind);
  }
  ASSERT_TRUE(stepUntil([&] { return mode.Phase() == kPhaseHalfTime; }));
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTracking);  // the break itself keeps it
  ASSERT_TRUE(stepUntil([&] { return mode.World().Flow().playInput != 0; }));
  ASSERT_EQ(mode.Phase(), kPhaseHalfTime);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  EXPECT_EQ(p->Cameras()->KeptKind(), kCamTracking);
  // Jumped: on its own view of the own player on the step of the reset
  // (on his line along the view, ahead of him by no more than the lead
  // that shows the goal he attacks).
  const auto* own = dynamic_cast<const CCharacter*>(mode.World().FindPlayer(2));
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(side->m_fYaw, firstYaw);
  const BrelVec3 forward(BrelMath::Sin(side->m_fYaw), 0.0f, BrelMath::Cos(side->m_fYaw));
  BrelVec3 off = side->m_vPivot - own->Position();
  off.y = 0.0f;
  const float along = off.Dot(forward);
  EXPECT_LT((off - forward * along).Length(), 0.01f);
  EXPECT_GT(along, -0.01f);
  EXPECT_LT(along, CGameCamera::kMostLead + 0.01f);
  // The person picks another view during the break; the second half takes
  // it back to the team side, which turns a step at a time.
  ASSERT_TRUE(p->SelectCamera(kCamFollow));
  ASSERT_TRUE(stepUntil([&] { return mode.Phase() == kPhaseSecondHalf; }));
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  EXPECT_EQ(p->Cameras()->KeptKind(), kCamFollow);
  const float secondYaw = p->Cameras()->Current()->GetTargetYaw();
  EXPECT_NEAR(std::fabs(secondYaw - firstYaw), BrelMath::PI, 1e-4f);  // the ends changed
  EXPECT_GT(std::fabs(BrelMath::WrapPi(side->m_fYaw - secondYaw)), 0.5f);
  Step(60);
  EXPECT_NEAR(BrelMath::WrapPi(side->m_fYaw - secondYaw), 0.0f, 1e-3f);
}

// The program updates its scene before the world's step and the
// presentation after it: the picture of a step centres the own player
// where that step put him, a fifth of the way there on the first step, and
// the scene update that follows does not step the camera twice.
TEST_F(PresentedMatch, TheCameraTakesTheOwnPlayersPlaceOfThisStep) {
  Step(300);  // intro and kick-off, the view settled on him
  auto* own = dynamic_cast<CCharacter*>(mode.World().FindPlayer(2));
  ASSERT_NE(own, nullptr);
  for (int32_t kind : {kCamTeamSide, kCamFollow}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(p->SelectCamera(kind));
    const CGameCamera* cam = p->Cameras()->Current();
    Step(60);
    const BrelVec3 start = own->Position();
    // Across the view (which runs down the pitch, along x) on him; along
    // it a few strides ahead in his own half.
    ASSERT_LT(std::fabs(cam->m_vPivot.z - start.z), 0.05f);
    ASSERT_LT(std::fabs(cam->m_vPivot.x - start.x), CGameCamera::kMostLead);
    const BrelVec3 eye = cam->GetWorldPosition();
    // One step as the program runs it: the scene, the world (which moves
    // him two to the side), then the presentation.
    p->Scene()->Update(1.0f / 30.0f, false, true);
    StepFrame(mode, &input, true);
    own->SetMatrix(BrelMat4::Translation(start + BrelVec3(0.0f, 0.0f, 2.0f)));
    p->AfterStep();
    p->AfterConfirmedFrame();
    EXPECT_NEAR(cam->m_vPivot.z - start.z, 0.4f, 0.05f);
    EXPECT_NEAR(cam->GetWorldPosition().z - eye.z, 0.4f, 0.05f);  // drawn so
    const BrelVec3 drawn = cam->m_vPivot;
    p->Scene()->Update(1.0f / 30.0f, false, true);
    EXPECT_LT((cam->m_vPivot - drawn).Length(), 1e-5f);
    own->SetMatrix(BrelMat4::Translation(start));
    Step(60);
  }
}

// A match that ends before its second half (here the other player left)
// plays none of it: neither the break's start fade nor the 3-2-1 wait
// brings a kick-off after the end, for as long as the end is held.
struct EarlyEnd : PresentedMatch, ::testing::WithParamInterface<int> {
  void SetUp() override {
    setup.halfTime = GetParam() == 1;
    PresentedMatch::SetUp();
  }
};

TEST_P(EarlyEnd, NoKickOffAfterTheEnd) {
  std::string log;
  BREL_SetPrintCapture([&log](int, const std::string& l) { log += l; });
  const auto stepUntil = [&](auto cond) {
    for (int i = 0; i < 4000 && !cond(); ++i) Step(1);
    return cond();
  };
  switch (GetParam()) {
    case 0:  // the first kick-off's wait
      Step(10);
      break;
    case 1:  // the break
      ASSERT_TRUE(stepUntil([&] { return mode.Phase() == kPhaseHalfTime; }));
      break;
    case 2:  // the second half's wait
      ASSERT_TRUE(stepUntil([&] { return mode.Phase() == kPhaseSecondHalf; }));
      Step(10);
      break;
  }
  ASSERT_EQ(mode.World().Flow().playInput, 0);
  const std::string period = mode.World().Flow().period;
  mode.SetExitBlocked(true);  // the presentation goes with the exit
  log.clear();
  mode.OnPeerLeft();
  Step(mode.Setup().fps * 20);
  BREL_SetPrintCapture(nullptr);
  EXPECT_EQ(mode.Result(), kResultPeerLeft);
  EXPECT_EQ(mode.World().Flow().playInput, 0);
  EXPECT_EQ(mode.World().Flow().period, period);
  EXPECT_EQ(log.find("kick-off"), std::string::npos) << log;
  EXPECT_NE(log.find("match over (reason 2)"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Moments, EarlyEnd, ::testing::Values(0, 1, 2));

}  // namespace

// Each script EFFECT of a confirmed step (a mission NPC's or a scripted
// player's named effect, or the mission's bare one that only empties the
// roots) clears the one-shots shown before it, the items' and the ball's
// and keepers' alike; one of a predicted step (which may be stepped again)
// clears nothing.
TEST_F(PresentedMatch, EveryScriptEffectClearsTheMatchsOneShots) {
  ASSERT_NE(p->Items(), nullptr);
  ASSERT_NE(p->Impacts(), nullptr);
  Step(2);
  auto* player = dynamic_cast<CPlayer*>(mode.World().FindPlayer(1));
  ASSERT_NE(player, nullptr);
  // One step in which the actors noted `noted`.
  const auto step = [&](bool confirmed, const std::vector<SMatchEvent>& noted) {
    StepFrame(mode, &input, confirmed);
    for (const SMatchEvent& e : noted) mode.World().Events().Add(e);
    p->AfterStep();
    p->AfterConfirmedFrame();
  };
  SMatchEvent punch;
  punch.kind = EMatchEvent::kKeeperPunch;
  for (const char* name : {"eff_gate_pass", "", "eff_gate_pass"}) {
    SCOPED_TRACE(name);
    // An item picked up and a keeper's punch: two one-shots.
    ASSERT_TRUE(player->AddItem(SCarriedItem{6001, 3}));
    step(true, {punch});
    ASSERT_GT(p->Items()->OneShotCount(), 0);
    ASSERT_EQ(p->Impacts()->LiveEffects(), 1);
    SMatchEvent effect;
    effect.kind = EMatchEvent::kScriptEffect;
    effect.SetName(name);
    step(false, {effect});
    EXPECT_GT(p->Items()->OneShotCount(), 0);
    EXPECT_EQ(p->Impacts()->LiveEffects(), 1);
    step(true, {effect});
    EXPECT_EQ(p->Items()->OneShotCount(), 0);
    EXPECT_EQ(p->Impacts()->LiveEffects(), 0);
  }
}

namespace {

// A figure standing between the camera and the own player is drawn
// see-through while it stands there, and solid again once it stepped out
// of the way; a figure with a look of its own (an item's dark tint) keeps it.
TEST_F(PresentedMatch, FiguresInFrontOfTheOwnPlayerAreSeenThrough) {
  Step(90);
  auto* own = dynamic_cast<CCharacter*>(mode.World().FindPlayer(2));
  auto* mate = dynamic_cast<CCharacter*>(mode.World().FindPlayer(1));
  auto* other = dynamic_cast<CCharacter*>(mode.World().FindPlayer(3));
  ASSERT_TRUE(own && mate && other);
  const BrelVec3 eye = p->Cameras()->Current()->GetWorldPosition();
  const BrelVec3 at = own->DrawnPosition();
  BrelVec3 toCamera(eye.x - at.x, 0.0f, eye.z - at.z);
  toCamera = toCamera.Normalized();
  const BrelVec3 side(toCamera.z, 0.0f, -toCamera.x);
  const auto stand = [](CCharacter* c, const BrelVec3& where) { c->SetMatrix(BrelMat4::Translation(where)); };
  stand(mate, at + toCamera * 1.5f);
  stand(other, at + toCamera * 1.5f + side * 0.2f);
  other->BrelRenderable::SetColor(BrelColor(0.2f, 0.2f, 0.2f, 1.0f));
  p->AfterStep();
  EXPECT_LT(mate->GetColor().a, 0.5f);
  EXPECT_EQ(other->GetColor().r, 0.2f);
  EXPECT_EQ(other->GetColor().a, 1.0f);
  EXPECT_EQ(own->GetColor().a, 1.0f);
  // Behind him, or off to a side, it is solid.
  for (const BrelVec3& where : {at - toCamera * 2.0f, at + side * 4.0f}) {
    stand(mate, at + toCamera * 1.5f);
    p->AfterStep();
    ASSERT_LT(mate->GetColor().a, 0.5f);
    stand(mate, where);
    p->AfterStep();
    EXPECT_EQ(mate->GetColor().a, 1.0f);
  }
  // The goal's shots show the scene as it is.
  stand(mate, at + toCamera * 1.5f);
  p->AfterStep();
  ASSERT_LT(mate->GetColor().a, 0.5f);
  ASSERT_TRUE(p->SelectCamera(kCamGoal));
  p->AfterStep();
  EXPECT_EQ(mate->GetColor().a, 1.0f);
}

// The own player standing between the camera and the ball is drawn
// see-through while he hides it, as a mission's process that puts the ball
// a step before him under the view from behind him starts; solid again
// once the ball lies beside him, and solid under the goal's shots.
TEST_F(PresentedMatch, TheOwnPlayerBeforeTheBallIsSeenThrough) {
  Step(90);
  auto* own = dynamic_cast<CCharacter*>(mode.World().FindPlayer(2));
  ASSERT_NE(own, nullptr);
  BrelVec3 ball;
  float yaw = 0.0f;
  ASSERT_TRUE(PlaceOf(mode.World().Ball(), ball, yaw));
  const BrelVec3 eye = p->Cameras()->Current()->GetWorldPosition();
  BrelVec3 toCamera(eye.x - ball.x, 0.0f, eye.z - ball.z);
  toCamera = toCamera.Normalized();
  const BrelVec3 side(toCamera.z, 0.0f, -toCamera.x);
  const auto stand = [&](const BrelVec3& where) {
    own->SetMatrix(BrelMat4::Translation(where));
    p->AfterStep();
  };
  struct Case {
    const char* what;
    BrelVec3 at;
    float alpha;
  } cases[] = {
      {"a step before it", ball + toCamera * 1.0f, 0.35f},
      {"beside it", ball + side * 2.0f, 1.0f},
      {"behind it", ball - toCamera * 2.0f, 1.0f},
      {"before it again", ball + toCamera * 1.0f, 0.35f},
      // The ball at his feet, inside his body (he carries it): drawn solid
      // he hides it, wherever the view stands.
      {"over it", ball + side * 0.15f, 0.35f},
      {"beside it once more", ball + side * 2.0f, 1.0f},
  };
  // His clothes on his bones are models of their own: they fade with him.
  std::vector<const BrelRenderable*> parts;
  const std::function<void(const BrelHierarchy&)> collect = [&](const BrelHierarchy& n) {
    for (int i = 0; i < n.GetChildCount(); ++i) {
      const BrelHierarchy* ch = n.GetChild(i);
      if (ch == nullptr || dynamic_cast<const IMatchActor*>(ch) != nullptr) continue;
      if (const auto* m = dynamic_cast<const BrelRenderable*>(ch)) parts.push_back(m);
      collect(*ch);
    }
  };
  collect(*own);
  for (const Case& c : cases) {
    stand(c.at);
    // The charge marker's update in the scene's own (nothing charged).
    p->RestoreOwnColor();
    EXPECT_FLOAT_EQ(own->GetColor().a, c.alpha) << c.what;
    for (const BrelRenderable* part : parts) EXPECT_FLOAT_EQ(part->GetColor().a, c.alpha) << c.what;
  }
  ASSERT_TRUE(p->SelectCamera(kCamGoal));
  p->AfterStep();
  EXPECT_FLOAT_EQ(own->GetColor().a, 1.0f) << "under the goal's shots";
  // A replay's viewer watches every figure: the recorder's own stays solid
  // before the ball, and so does a team mate before him.
  ASSERT_TRUE(p->SelectCamera(kCamTeamSide));
  for (int i = 0; i < 30; ++i) p->AfterStep();
  stand(ball + toCamera * 1.0f);
  ASSERT_FLOAT_EQ(own->GetColor().a, 0.35f);
  struct SNoRecords : IMatchPlaybackSource {
    bool ReadFrame(uint32_t, SMatchFrameInput&) override { return false; }
  } records;
  mode.SetPlayback(&records);
  stand(ball + toCamera * 1.0f);
  EXPECT_FLOAT_EQ(own->GetColor().a, 1.0f) << "in a replay";
  for (const BrelRenderable* part : parts) EXPECT_FLOAT_EQ(part->GetColor().a, 1.0f) << "in a replay";
  auto* mate = dynamic_cast<CCharacter*>(mode.World().FindPlayer(1));
  ASSERT_NE(mate, nullptr);
  mate->SetMatrix(BrelMat4::Translation(own->DrawnPosition() + toCamera * 1.5f));
  p->AfterStep();
  EXPECT_FLOAT_EQ(mate->GetColor().a, 1.0f) << "a team mate before him in a replay";
  mode.SetPlayback(nullptr);
}

// Play restarts after a goal on the step the shots hand the view back: a
// figure standing between that view and the own player is seen through on
// that very step, not one step later. The view handed back starts from the
// last shot's place and has made its first fifth of the way back when the
// step is drawn, so the figure stands towards that shot.
TEST_F(PresentedMatch, TheStepTheGoalsShotsEndFadesAgainstTheViewHandedBack) {
  Step(300);  // intro and kick-off
  mode.OnGoal(1);
  Step(1);
  ASSERT_EQ(p->Cameras()->CurrentKind(), kCamGoal);
  auto* own = dynamic_cast<CCharacter*>(mode.World().FindPlayer(2));
  auto* mate = dynamic_cast<CCharacter*>(mode.World().FindPlayer(1));
  ASSERT_TRUE(own && mate);
  for (int i = 0; i < 10 * 30 && mode.World().Flow().goalInProgress; ++i) {
    StepFrame(mode, &input, true);
    if (!mode.World().Flow().goalInProgress) {
      const BrelVec3 eye = p->Cameras()->Current()->GetWorldPosition();
      const BrelVec3 at = own->DrawnPosition();
      const BrelVec3 toCamera = BrelVec3(eye.x - at.x, 0.0f, eye.z - at.z).Normalized();
      mate->SetMatrix(BrelMat4::Translation(at + toCamera * 1.5f));
    }
    p->AfterStep();
    p->AfterConfirmedFrame();
    if (!mode.World().Flow().goalInProgress) break;
    p->Scene()->Update(1.0f / 30.0f, false, true);
  }
  ASSERT_FALSE(mode.World().Flow().goalInProgress);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  EXPECT_LT(mate->GetColor().a, 0.5f);
}

// A figure standing where a goal shot stands (a team mate run into the
// shot's place) never has the camera in his body: the shot closes in in
// front of him, on the line it looked along, and goes on showing its point.
TEST_F(PresentedMatch, AGoalShotStandsInFrontOfAFigureOnItsPlace) {
  Step(300);  // intro and kick-off
  // Where the first shot stands with nobody there.
  const auto firstShot = [&] {
    mode.OnGoal(1);
    Step(20);  // settled, its shake over
    const CGameCamera* shot = p->Cameras()->Current();
    EXPECT_EQ(shot->GetKind(), kCamGoal);
    EXPECT_EQ(shot->GetShot(), 0);
    return shot;
  };
  const BrelVec3 was = firstShot()->GetWorldPosition();
  // The point it looks at (the gate): its pivot is still gliding in.
  const auto gate = [&] { return dynamic_cast<const CGoalCamera&>(*p->Cameras()->Get(kCamGoal)).Gate(); };
  const BrelVec3 point = gate();
  ASSERT_LT((p->Cameras()->Get(kCamGoal)->m_vPivot - point).Length(), 0.25f);
  ASSERT_EQ(p->Cameras()->Get(kCamGoal)->FigureAt(was), nullptr);
  Step(6 * 30);  // the celebration over, play on
  ASSERT_FALSE(mode.World().Flow().goalInProgress);
  // A team mate on that place for the next goal.
  auto* mate = dynamic_cast<CPlayer*>(mode.World().FindPlayer(1));
  ASSERT_NE(mate, nullptr);
  mate->ResetPose(BrelVec3(was.x, 0.0f, was.z), 0.0f);
  StepFrame(mode, &input, true);
  const CGameCamera* shot = firstShot();
  ASSERT_LT((gate() - point).Length(), 0.01f);  // the same shot
  // (Its glide in would have passed through him: it cut to the shot.)
  EXPECT_LT((shot->m_vPivot - point).Length(), 0.25f);
  ASSERT_EQ(shot->FigureAt(was), mate);
  const BrelVec3 now = shot->GetWorldPosition();
  EXPECT_EQ(shot->FigureAt(now, 0.3f), nullptr);
  EXPECT_LT((now - point).Length(), (was - point).Length() - 0.5f);  // nearer its point
  EXPECT_GT((now - point).Length(), 1.5f);
}

// A scorer by the goal with every other figure packed round him: each of
// the celebration's shots looks at its point along a sight that passes no
// other body (the figures' width) and no goal's net, and its eye stands in
// neither.
TEST_F(PresentedMatch, GoalShotsSeeTheirPointPastBodiesAndNets) {
  Step(300);  // intro and kick-off
  auto* ball = dynamic_cast<CBall*>(mode.World().Ball());
  ASSERT_NE(ball, nullptr);
  ASSERT_FALSE(ball->Gates().empty());
  const SBallGate gate = ball->Gates()[0];
  const BrelVec3 out = BrelVec3(gate.direction.x, 0.0f, gate.direction.z).Normalized();
  const BrelVec3 across(-out.z, 0.0f, out.x);
  const float halfWidth = (gate.postA - gate.position).Length();
  // Scorer 1 two strides out, just off the middle, turned so that the shot
  // beside him would stand behind the net; his mate and both foes a body's
  // width round him (one on the line back from the goal through him, where
  // the shot behind the shooter stands off) and a keeper on his goal line,
  // across the first shot's sight.
  const BrelVec3 shooter = gate.position + out * 2.5f + across * 0.8f;
  const BrelVec3 back = (shooter - gate.position).Normalized();
  const std::pair<int, BrelVec3> places[] = {
      {1, shooter}, {2, shooter + back * 4.0f}, {3, shooter + across * 1.0f}, {4, shooter - across * 1.0f}};
  for (const auto& [id, at] : places) {
    auto* who = dynamic_cast<CPlayer*>(mode.World().FindPlayer(id));
    ASSERT_NE(who, nullptr);
    who->ResetPose(at, id == 1 ? -135.0f * BrelMath::M_DEG2RAD : 0.0f);
  }
  Step(1);
  // His shot goes in by the far post.
  ball->ResetBall(-1);
  ball->PlaceAt(gate.position + out * 1.0f + across * 1.2f + BrelVec3(0.0f, 0.3f, 0.0f));
  ball->SetVelocity(out * -0.5f);
  ball->SetLastToucher(1);
  for (int i = 0; i < 30 && !mode.World().Flow().goalInProgress; ++i) Step(1);
  ASSERT_TRUE(mode.World().Flow().goalInProgress);
  ASSERT_EQ(ball->LastGoalGate(), 0);
  const auto figures = [&] {
    std::vector<BrelVec3> at;
    for (size_t i = 0; i < mode.World().ActorCount(); ++i)
      if (const auto* c = mode.World().Actor(i).AsCharacter()) at.push_back(c->DrawnPosition());
    return at;
  };
  // Inside the net: behind the goal line, between the posts, under the bar.
  const auto inANet = [&](const BrelVec3& q) {
    for (const SBallGate& g : ball->Gates()) {
      const BrelVec3 n = BrelVec3(g.direction.x, 0.0f, g.direction.z).Normalized();
      const BrelVec3 d = q - g.position;
      const float u = d.Dot(n), v = d.Dot(BrelVec3(-n.z, 0.0f, n.x));
      if (u < -0.05f && u > -1.5f && std::fabs(v) < halfWidth && q.y < 2.4f) return true;
    }
    return false;
  };
  for (int shot = 0; shot < 3; ++shot) {
    SCOPED_TRACE(shot);
    Step(shot == 0 ? 26 : 30);
    const CGameCamera* cam = p->Cameras()->Current();
    ASSERT_EQ(cam->GetKind(), kCamGoal);
    ASSERT_EQ(cam->GetShot(), shot);
    const BrelVec3 eye = cam->GetWorldPosition();
    const BrelVec3 seen = cam->m_vPivot + BrelVec3(0.0f, cam->m_fHeight, 0.0f);
    EXPECT_FALSE(inANet(eye));
    for (const BrelVec3& f : figures()) {
      const auto flat = [&](const BrelVec3& q) { return BrelVec3(q.x - f.x, 0.0f, q.z - f.z).Length(); };
      if (flat(seen) < 0.5f) continue;  // the figure the shot shows
      for (int k = 0; k <= 100; ++k) {
        const BrelVec3 q = eye + (seen - eye) * (static_cast<float>(k) / 100.0f);
        const bool inBody = flat(q) < 0.4f && q.y > f.y && q.y < f.y + 1.7f;
        ASSERT_FALSE(inBody) << "through the body at " << f.x << "," << f.z << " from " << eye.x << "," << eye.y
                             << "," << eye.z;
        ASSERT_FALSE(inANet(q)) << "through a net from " << eye.x << "," << eye.y << "," << eye.z;
      }
    }
  }
}

}  // namespace
