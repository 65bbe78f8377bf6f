#include "game/GameCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/scene/BrelMath.h"
#include "data/GameSetting.h"
#include "game/ActorQueries.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"
#include "net/lockstep/InputMap.h"
#include "ProcessorTierAccess.h"
#include "StandInFigure.h"

namespace {

constexpr float kDeg = BrelMath::M_DEG2RAD;

using Mover = StandInFigure;

class Host : public CWorldCameraHost {
 public:
  Host() : mapInfo(SMapLoadSetup{}) {
    own = static_cast<Mover*>(matchWorld.AddActor(std::make_unique<Mover>(EMatchActorKind::Player, 7, 0, BrelVec3{})));
    ball = static_cast<Mover*>(matchWorld.AddActor(std::make_unique<Mover>(EMatchActorKind::Ball, 0, -1, BrelVec3{})));
    world = &matchWorld;
    ownId = 7;
    map = &mapInfo;
    onInputView = [this](int32_t view) { inputView = view; };
    onGoalSound = [this](const BrelVec3&) { ++sounds; };
  }
  CMatchWorld matchWorld;
  CMapInfo mapInfo;
  Mover* own;
  Mover* ball;
  int32_t inputView = -1;
  int sounds = 0;
};

// A goal camera serves as a camera with freely set targets (shot 0).
template <class Camera = CGoalCamera>
struct AimedAt {
  explicit AimedAt(Host& host) : cam(&host) { cam.SetActive(true); }
  void Aim(float distance, float pitch, float yaw, float height, BrelVec3 pivot) {
    cam.m_aDistance[0] = distance;
    cam.m_aPitch[0] = pitch;
    cam.m_aYaw[0] = yaw;
    cam.m_aHeight[0] = height;
    cam.m_aPoint[0] = pivot;
  }
  Camera cam;
};
using Aimed = AimedAt<>;

// The shipped maps, and one's description (without a level) as the match
// loads it.
constexpr const char* kShippedMaps[] = {"default", "river", "temple", "beach", "street", "training"};
std::unique_ptr<CMapInfo> ShippedMap(const char* name) {
  SMapLoadSetup setup;
  setup.gameModeKind = 2;
  setup.mapFolder = std::string(YB_SOURCE_DIR) + "/Resource/map/" + name + "/";
  auto map = std::make_unique<CMapInfo>(setup);
  map->Load();
  return map;
}

// A team-side, follow or mission play camera on the own player, settled
// at once.
std::unique_ptr<CGameCamera> SettledOnHim(Host& host, int kind) {
  std::unique_ptr<CGameCamera> cam;
  if (kind == kCamTeamSide) cam = std::make_unique<CTeamSideCamera>(&host);
  else if (kind == kCamMissionSide) cam = std::make_unique<CMissionSideCamera>(&host);
  else cam = std::make_unique<CFollowCamera>(&host);
  cam->SetActive(true);
  cam->SetTarget(host.own, false);
  cam->SetSmooth(false);
  cam->Update(0.0f, false, true);
  cam->SetWorldMatrixCache(cam->ComputeWorldMatrix());
  return cam;
}

TEST(GameCamera, SmoothingMovesAFifthOfTheWayAndSettles) {
  Host host;
  Aimed a(host);
  a.Aim(-20.0f, 0.5f, 0.0f, 2.0f, {10, 0, -5});
  a.cam.Update(0.0f, false, true);
  EXPECT_FLOAT_EQ(a.cam.m_fDistance, -4.0f);
  EXPECT_FLOAT_EQ(a.cam.m_fPitch, 0.1f);
  EXPECT_FLOAT_EQ(a.cam.m_fHeight, 0.4f);
  EXPECT_NEAR(a.cam.m_vPivot.x, 2.0f, 1e-5f);  // a fifth through the reciprocal estimate
  EXPECT_NEAR(a.cam.m_vPivot.z, -1.0f, 1e-5f);
  a.cam.Update(0.0f, false, true);
  EXPECT_FLOAT_EQ(a.cam.m_fDistance, -7.2f);
  for (int i = 0; i < 400; ++i) a.cam.Update(0.0f, false, true);
  EXPECT_NEAR(a.cam.m_fDistance, -20.0f, 1e-5f);
  EXPECT_NEAR(a.cam.m_vPivot.x, 10.0f, 1e-5f);

  // A target reached exactly stays put: no step left, no drift.
  a.cam.SetSmooth(false);
  a.cam.Update(0.0f, false, true);
  for (int i = 0; i < 3; ++i) {
    a.cam.Update(0.0f, false, true);
    EXPECT_EQ(a.cam.m_fDistance, -20.0f);
    EXPECT_EQ(a.cam.m_fPitch, 0.5f);
    EXPECT_EQ(a.cam.m_fHeight, 2.0f);
    EXPECT_EQ(a.cam.m_vPivot.x, 10.0f);
    EXPECT_EQ(a.cam.m_vPivot.z, -5.0f);
    for (float st : a.cam.m_fStep) EXPECT_EQ(st, 0.0f);
    EXPECT_EQ(a.cam.m_vPivotStep.x, 0.0f);
  }

  // Without smoothing the camera jumps once, then smooths again.
  a.Aim(-8.0f, 0.0f, 0.0f, 0.0f, {1, 1, 1});
  a.cam.SetSmooth(false);
  a.cam.Update(0.0f, false, true);
  EXPECT_EQ(a.cam.m_fDistance, -8.0f);
  EXPECT_EQ(a.cam.m_vPivot.y, 1.0f);
  EXPECT_TRUE(a.cam.IsSmooth());

  // An inactive camera does not move.
  a.Aim(-30.0f, 0.0f, 0.0f, 0.0f, {});
  a.cam.SetActive(false);
  a.cam.Update(0.0f, false, true);
  EXPECT_EQ(a.cam.m_fDistance, -8.0f);
}

TEST(GameCamera, YawTurnsTheShortWay) {
  struct Case {
    float from, to, firstStep;
  };
  const Case cases[] = {{170, -170, 4}, {-170, 170, -4}, {10, 50, 8}, {179, -179, 0.4f}};
  for (const Case& c : cases) {
    Host host;
    Aimed a(host);
    a.cam.m_fYaw = c.from * kDeg;
    a.Aim(0, 0, c.to * kDeg, 0, {});
    a.cam.Update(0.0f, false, true);
    EXPECT_NEAR(a.cam.m_fYaw, (c.from + c.firstStep) * kDeg, 1e-4f) << c.from << " -> " << c.to;
    for (int i = 0; i < 400; ++i) a.cam.Update(0.0f, false, true);
    EXPECT_NEAR(BrelMath::WrapPi(a.cam.m_fYaw - c.to * kDeg), 0.0f, 1e-5f);
  }
}

TEST(GameCamera, ShakeFadesOverItsFrames) {
  Host host;
  Aimed a(host);
  a.cam.StartShake(30, 0.5f);
  for (int f = 0; f <= 30; ++f) {
    a.cam.Update(0.0f, false, true);
    const float left = static_cast<float>(30 - f);
    const float expected = f < 30 ? 0.5f * BrelMath::Cos(f * BrelMath::HALF_PI) * left / 30.0f : 0.0f;
    EXPECT_NEAR(a.cam.GetMatrix().GetTranslation().y, expected, 1e-6f) << "frame " << f;
  }
  EXPECT_FLOAT_EQ(Aimed(host).cam.m_fShakeAmplitude, 0.0f);
  host.fps = 30;
  a.cam.NextShot();
  a.cam.StartGoalShake();  // half a second of frames, back to the first shot
  EXPECT_EQ(a.cam.m_nShakeTotal, 15);
  EXPECT_EQ(a.cam.m_fShakeAmplitude, 0.5f);
  EXPECT_EQ(a.cam.GetShot(), 0);
  EXPECT_EQ(host.sounds, 1);
}

TEST(GameCamera, TargetsAndFocus) {
  Host host;
  CTeamSideCamera cam(&host);
  EXPECT_EQ(cam.GetTargetState(), 0);
  cam.SetTarget(host.ball, true);  // auto focus off: unchanged
  EXPECT_EQ(cam.GetTargetState(), 0);
  cam.SetTarget(host.own, false);
  EXPECT_EQ(cam.GetTargetState(), 1);
  cam.SetAutoFocus(true);
  cam.SetTarget(host.ball, true);
  EXPECT_EQ(cam.GetTargetState(), 2);
  host.ball->at = BrelVec3(3, 0, 4);
  EXPECT_EQ(cam.GetTargetPosition().x, 3.0f);
  // Along the own team's attack: team 0 towards +x in the first half and
  // back in the second, team 1 the other way; no host half is the first.
  int32_t half = 0;
  struct Case {
    int32_t team, half;
    float yaw;
  };
  for (const Case& c : {Case{0, 0, 90}, Case{1, 0, -90}, Case{0, 1, -90}, Case{1, 1, 90}}) {
    host.own->team = c.team;
    host.half = [&half] { return half; };
    half = c.half;
    EXPECT_FLOAT_EQ(cam.GetTargetYaw(), c.yaw * kDeg) << "team " << c.team << " half " << c.half;
    host.half = nullptr;
    EXPECT_FLOAT_EQ(cam.GetTargetYaw(), (c.team == 1 ? -90.0f : 90.0f) * kDeg);
  }
}

TEST(GameCamera, KindTargets) {
  Host host;
  host.own->at = BrelVec3(40, 0, 0);
  host.ball->holder = 7;
  host.own->yaw = -90.0f * kDeg;
  struct Case {
    const char* what;
    std::unique_ptr<CGameCamera> cam;
    float distance, pitch, yaw, height;
  };
  Case cases[] = {
      {"top", std::make_unique<CTopCamera>(&host), -60, 90 * kDeg, 0, 0},
      // holder heading -90 less 135 wraps to +135
      {"holder", std::make_unique<CHolderCamera>(&host), -7, 0, 135 * kDeg, 1},
      {"mission orbit", std::make_unique<CMissionOrbitCamera>(&host), -20, 30 * kDeg, -0.1f, 0},
      {"mission", std::make_unique<CMissionCamera>(&host), -25, 15 * kDeg, 0, 0},
      {"mission side", std::make_unique<CMissionSideCamera>(&host), -20, 25 * kDeg, 90 * kDeg, 0},
      {"scene 2", std::make_unique<CSceneCamera>(&host, 2), -12, 20 * kDeg, 45 * kDeg, 3},
      {"map view", std::make_unique<CMapViewCamera>(&host), 0, 0, 0, 0},
  };
  host.mapInfo.m_sceneCameras[2] = SceneCameraRecord{true, -12.0f, 20.0f, 45.0f, 3.0f, BrelVec3(1, 2, 3)};
  for (Case& c : cases) {
    EXPECT_FLOAT_EQ(c.cam->GetTargetDistance(), c.distance) << c.what;
    EXPECT_FLOAT_EQ(c.cam->GetTargetPitch(), c.pitch) << c.what;
    EXPECT_NEAR(c.cam->GetTargetYaw(), c.yaw, 1e-5f) << c.what;
    EXPECT_FLOAT_EQ(c.cam->GetTargetHeight(), c.height) << c.what;
  }
  EXPECT_EQ(cases[1].cam->GetTargetPosition().x, 40.0f);  // the holder
  EXPECT_EQ(cases[5].cam->GetTargetPosition().z, 3.0f);   // the map's record
  host.hasMapView = true;
  host.mapViewPitch = 0.25f;
  host.mapViewPivot = BrelVec3(0, 0, 9);
  EXPECT_EQ(cases[6].cam->GetTargetPitch(), 0.25f);
  EXPECT_EQ(cases[6].cam->GetTargetPosition().z, 9.0f);

  // The tracking yaw follows the target sideways within 30 degrees.
  CTrackingCamera track(&host);
  track.SetActive(true);
  track.SetTarget(host.own, false);
  track.Update(0.0f, false, true);
  EXPECT_FLOAT_EQ(track.GetTargetYaw(), 30.0f * kDeg);
  host.own->at = BrelVec3(-5, 0, 0);
  track.Update(0.0f, false, true);
  EXPECT_NEAR(track.GetTargetYaw(), BrelMath::Atan2(-5.0f, 20.0f), 1e-6f);

  CMissionCamera zoom(&host);
  for (int i = 0; i < 400; ++i) zoom.ZoomStep();
  EXPECT_GT(zoom.m_fOwnDistance, -10.0f);
  EXPECT_LT(zoom.m_fOwnDistance, -9.8f);
}

TEST(GameCamera, TheViewFromAboveShowsTheOwnGoalLeftAsTheMinimapDoes) {
  // For each side and half: the goal the own team defends on the left of
  // the picture, the one it attacks on the right, and the minimap's "up"
  // (across the goals' line, turned left of the attack) up in the picture.
  for (int32_t half : {0, 1})
    for (int32_t team : {0, 1}) {
      Host host;
      host.own->team = team;
      host.half = [half] { return half; };
      CTopCamera cam(&host);
      cam.SetActive(true);
      cam.SetSmooth(false);
      cam.Update(0.0f, false, true);
      const float a = CInputMap::AttackYaw(team, half);
      const BrelVec3 attack(BrelMath::Sin(a), 0.0f, BrelMath::Cos(a));
      const BrelVec3 up(-attack.z, 0.0f, attack.x);
      const BrelMat4 view = cam.GetWorldMatrix().AffineInverse();
      const BrelVec3 own = view.TransformPoint(attack * -20.0f), other = view.TransformPoint(attack * 20.0f);
      const BrelVec3 above = view.TransformPoint(up * 10.0f);
      EXPECT_LT(own.x, -15.0f) << "team " << team << ", half " << half;
      EXPECT_GT(other.x, 15.0f) << "team " << team << ", half " << half;
      EXPECT_GT(above.y, 8.0f) << "team " << team << ", half " << half;
      EXPECT_GT(own.z, 0.0f);  // in front: looking down on the pitch
    }
}

TEST(GameCamera, FollowViewByGoalBox) {
  Host host;
  host.mapInfo.m_goalAreas[0] = {BrelVec3(-30, -1, -5), BrelVec3(-20, 5, 5)};
  host.mapInfo.m_goalAreas[1] = {BrelVec3(20, -1, -5), BrelVec3(30, 5, 5)};
  host.mapInfo.m_goalAreaViews[0][0] = 1;  // home
  host.mapInfo.m_goalAreaViews[0][1] = 2;  // away
  host.mapInfo.m_goalAreaViews[1][0] = 3;
  host.mapInfo.m_goalAreaViews[1][1] = 4;
  CFollowCamera cam(&host);
  struct Case {
    BrelVec3 at;
    int32_t team;
    int32_t view;
  };
  const Case cases[] = {{{-25, 0, 0}, 0, 1}, {{-25, 0, 0}, 1, 2}, {{25, 0, 5}, 1, 3},
                        {{30, 5, -5}, 0, 4}, {{0, 0, 0}, 0, 4}};  // outside both: the view stays
  for (const Case& c : cases) {
    host.own->at = c.at;
    host.own->team = c.team;
    cam.PickGoalBoxView();
    EXPECT_EQ(cam.GetView(), c.view) << c.at.x;
  }
  cam.SetView(0);
  EXPECT_FLOAT_EQ(cam.GetTargetYaw(), 90.0f * kDeg - 180.0f * kDeg * (host.own->team == 1));
  EXPECT_EQ(host.inputView, 0);
  cam.SetView(5);
  EXPECT_EQ(cam.GetTargetYaw(), 0.0f);
}

// Every shipped map's goal boxes give either side the same views: in his
// own box the side view (play coming at him from either end is in the
// picture, and the camera is not off behind his own net), in the other
// side's box the view down the pitch at the goal he attacks.
TEST(GameCamera, TheShippedGoalBoxesGiveBothSidesTheSameViews) {
  for (const char* name : {"default", "river", "temple"}) {
    Host host;
    host.mapInfo.LoadScene((std::string(YB_SOURCE_DIR) + "/Resource/map/" + name + "/xml/scene.xml").c_str());
    CFollowCamera cam(&host);
    for (int32_t team : {0, 1}) {
      const float own = team == 0 ? -18.0f : 18.0f;
      host.own->team = team;
      host.own->at = BrelVec3(own, 0, 0);
      cam.PickGoalBoxView();
      EXPECT_EQ(cam.GetView(), 1) << name << ", team " << team << " in his own box";
      host.own->at = BrelVec3(-own, 0, 0);
      cam.PickGoalBoxView();
      EXPECT_EQ(cam.GetView(), 0) << name << ", team " << team << " in the other side's box";
    }
  }
}

// The replay controls' blue and red goal views are the maps' first two
// scene cameras: each stands on the pitch's side of its end's goal (the
// -x end's first, team 0's in the first half) and looks out at it, the
// goal in the middle of the picture.
TEST(GameCamera, TheShippedSceneCamerasShowEachEndsGoalFromThePitch) {
  for (const char* name : {"default", "river", "temple"}) {
    Host host;
    host.mapInfo.LoadScene((std::string(YB_SOURCE_DIR) + "/Resource/map/" + name + "/xml/scene.xml").c_str());
    for (int32_t index : {0, 1}) {
      CSceneCamera cam(&host, index);
      cam.SetActive(true);
      cam.SetSmooth(false);
      cam.Update(0.0f, false, true);
      const std::string what = std::string(name) + ", scene camera " + std::to_string(index);
      const BrelVec3 pivot = cam.GetTargetPosition();
      const BrelVec3 eye = cam.GetWorldPosition();
      EXPECT_LT(pivot.x * (index == 0 ? 1.0f : -1.0f), -15.0f) << what;  // at its end
      EXPECT_LT(std::fabs(eye.x), std::fabs(pivot.x) - 5.0f) << what;     // on the pitch's side
      EXPECT_GT(eye.y, 2.0f) << what;
      const BrelVec3 local = cam.GetWorldMatrix().AffineInverse().TransformPoint(pivot);
      EXPECT_GT(local.z, 5.0f) << what;
      EXPECT_LT(std::fabs(local.x), 0.1f) << what;
    }
  }
}

TEST(GameCamera, ScrollStaysNearItsTarget) {
  Host host;
  host.own->at = BrelVec3(2, 0, 1);
  CScrollCamera cam(&host);
  cam.SetTarget(host.own, false);
  cam.StartAt(host.own->at);
  cam.m_vVelocity = BrelVec3(0.5f, 0.1f, -0.5f);
  BrelVec3 p;
  for (int i = 0; i < 100; ++i) p = cam.GetTargetPosition();
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.z, -4.0f);
  EXPECT_NEAR(p.y, 10.0f, 1e-3f);  // height is not limited
}

TEST(GameCamera, SelectHandsOverToTheNextCamera) {
  Host host;
  CGameCameraSet set(&host);
  set.CreateMatchCameras();
  for (int k : {8, 9, 10, 11}) EXPECT_EQ(set.Get(k), nullptr);
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 17}) ASSERT_NE(set.Get(k), nullptr);
  auto* world = new BrelNode(BrelString("world"));
  set.SetWorldNode(world);
  set.Select(0, true, true);
  EXPECT_EQ(world->GetParent(), set.Get(0));
  EXPECT_EQ(set.Get(0)->GetTargetState(), 1);
  for (int i = 0; i < 30; ++i) set.Current()->Update(0.0f, false, true);
  set.Get(0)->SetZoomDistance(-14.0f);
  const float distance = set.Get(0)->m_fDistance;
  set.Select(2, true, true);
  CGameCamera* top = set.Get(2);
  EXPECT_EQ(set.KeptKind(), 0);
  EXPECT_EQ(world->GetParent(), top);
  EXPECT_FALSE(set.Get(0)->IsActive());
  EXPECT_FALSE(set.Get(0)->IsRender());
  EXPECT_TRUE(top->IsActive());
  EXPECT_EQ(top->m_fDistance, distance);  // continues from the old picture
  EXPECT_EQ(top->GetZoomDistance(), -14.0f);
  set.Restore(false);
  EXPECT_EQ(set.CurrentKind(), 0);
  set.Select(42, true, true);  // no such slot
  EXPECT_EQ(set.CurrentKind(), 0);
  set.Clear();
  EXPECT_EQ(world->GetParent(), nullptr);
  delete world;
}

// The wheel's zoom: a step of "cameraDistanceStep" a notch between
// "cameraDistanceMin" and "cameraDistanceMax", from the built-in values and
// from a map's own (which may give the limits either way round); the
// team-side camera's picture goes with it, and a camera taken over keeps it.
TEST(GameCamera, WheelZoomStepsWithinTheDistanceLimits) {
  struct Case {
    float start;
    int32_t notches;
    float expected;
    bool changed;
  };
  const Case builtIn[] = {
      {-20.0f, -1, -22.0f, true},  {-20.0f, -5, -30.0f, true}, {-20.0f, -9, -30.0f, true},
      {-20.0f, 3, -14.0f, true},   {-20.0f, 7, -10.0f, true},  {-30.0f, -1, -30.0f, false},
      {-10.0f, 1, -10.0f, false},  {-25.0f, 0, -25.0f, false}, {-11.0f, 1, -10.0f, true},
  };
  Host host;
  CTeamSideCamera cam(&host);
  for (const Case& c : builtIn) {
    cam.SetZoomDistance(c.start);
    EXPECT_EQ(cam.StepZoom(c.notches), c.changed) << c.start << " " << c.notches;
    EXPECT_FLOAT_EQ(cam.GetZoomDistance(), c.expected) << c.start << " " << c.notches;
  }
  CGameSetting* const saved = g_pGameSetting;
  auto settings = std::make_unique<CGameSetting>();  // SETTINGS while it lives
  settings->cameraDistanceStep = 5.0f;
  settings->cameraDistanceMin = -12.0f;  // the limits given the other way round
  settings->cameraDistanceMax = -40.0f;
  const Case own[] = {{-20.0f, -1, -25.0f, true}, {-20.0f, -9, -40.0f, true}, {-20.0f, 2, -12.0f, true}};
  for (const Case& c : own) {
    cam.SetZoomDistance(c.start);
    EXPECT_EQ(cam.StepZoom(c.notches), c.changed) << c.start << " " << c.notches;
    EXPECT_FLOAT_EQ(cam.GetZoomDistance(), c.expected) << c.start << " " << c.notches;
  }
  settings.reset();
  g_pGameSetting = saved;
  // The picture: the team-side camera settles at the zoom distance, and the
  // camera selected after it carries the zoom on.
  CGameCameraSet set(&host);
  set.CreateMatchCameras();
  set.Select(kCamTeamSide, true, true);
  set.Current()->SetZoomDistance(-20.0f);
  set.Current()->StepZoom(-5);
  for (int i = 0; i < 200; ++i) set.Current()->Update(0.0f, false, true);
  EXPECT_FLOAT_EQ(set.Current()->m_fDistance, -30.0f);
  set.Select(kCamTracking, true, true);
  EXPECT_FLOAT_EQ(set.Current()->GetZoomDistance(), -30.0f);
  for (int k = 0; k < kCamSlots; ++k)
    EXPECT_EQ(CGameCamera::UsesZoom(k), k == 0 || k == 1 || k == 6 || k == 7 || k == 11) << k;
}

// The goal camera's tables without its closing in on what stands behind
// it: the fading of any camera with something between it and its pivot.
struct SPlainShotCamera : CGoalCamera {
  using CGoalCamera::CGoalCamera;
  float GetTargetDistance() override { return m_aDistance[0]; }
  float GetTargetYaw() override { return m_aYaw[0]; }
  float GetTargetPitch() override { return m_aPitch[0]; }
  float GetTargetHeight() override { return m_aHeight[0]; }
};

TEST(GameCamera, OccludersFadeOrHide) {
  Host host;
  AimedAt<SPlainShotCamera> a(host);
  a.Aim(-20.0f, 0.0f, 0.0f, 0.0f, {});
  a.cam.SetSmooth(false);
  BrelNode between(BrelString("pillar")), aside(BrelString("tree"));
  between.SetWorldMatrixCache(BrelMat4::Translation(BrelVec3(0, 0, -10)));
  aside.SetWorldMatrixCache(BrelMat4::Translation(BrelVec3(30, 0, -10)));
  const BrelAABB box(BrelVec3(-1, -1, -1), BrelVec3(1, 1, 1));
  a.cam.Occluders() = {{&between, box}, {&aside, box}};
  for (bool fast : {true, false}) {
    const CProcessorTierStandIn tier(fast, true);
    a.cam.Update(0.0f, false, true);
    if (fast) {
      EXPECT_FLOAT_EQ(between.GetColor().a, 0.2f);
      EXPECT_FLOAT_EQ(aside.GetColor().a, 1.0f);
    } else {
      EXPECT_FALSE(between.IsRender());
      EXPECT_TRUE(aside.IsRender());
    }
  }
  between.SetColor(1, 1, 1, 0.2f);
  a.cam.SetFadeOccluders(false);
  EXPECT_FLOAT_EQ(between.GetColor().a, 1.0f);
}

}  // namespace

namespace {

TEST(GameCamera, AnimationCameraFollowsTheCameraNodeUntilItStops) {
  Host host;
  BrelNode node(BrelString("camera_Null"));
  int ended = 0;
  host.animationNode = &node;
  host.onAnimationEnd = [&ended] { ++ended; };
  CAnimationCamera cam(&host);
  EXPECT_EQ(cam.GetFov(), 67.0f);
  EXPECT_EQ(cam.GetRenderState(3), BrelMath::Bits(0.02f));
  cam.SetActive(true);
  node.SetMatrix(BrelMat4::Translation(BrelVec3(4, 5, 6)));
  BrelAnimationController* c = node.CreateAnimation(BrelString("intro"));
  c->Play(0.0f);
  cam.Update(0.0f, false, true);
  EXPECT_TRUE(cam.IsPlaying());
  EXPECT_EQ(cam.GetMatrix().GetTranslation().y, 5.0f);
  c->Pause();
  node.SetMatrix(BrelMat4::Translation(BrelVec3(7, 8, 9)));
  cam.Update(0.0f, false, true);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(cam.IsPlaying());
  EXPECT_EQ(cam.GetMatrix().GetTranslation().y, 8.0f);  // the last matrix once more
  cam.Update(0.0f, false, true);
  EXPECT_EQ(ended, 1);
}

// The fly-over's end hands the picture on: the team-side camera selected
// then starts from where the animation left the view (not from the centre
// spot at the grass's height, which cut the picture and swung it round)
// and moves on to its own view from there.
TEST(GameCamera, TheTeamSideCameraGoesOnFromTheFlyOversLastPicture) {
  Host host;
  host.own->at = BrelVec3(3, 0, -2);
  BrelNode node(BrelString("camera_Null"));
  host.animationNode = &node;
  CGameCameraSet set(&host);
  set.CreateMatchCameras();
  host.onAnimationEnd = [&set] { set.Select(kCamTeamSide, true, true); };
  set.Select(kCamAnimation, false, false);
  // The fly-over ends high over one goal, looking down the pitch's length
  // (+Z) and a little down.
  const BrelVec3 eye(0, 9, -30);
  const BrelVec3 look = BrelVec3(0, -0.3f, 1).Normalized();
  node.SetMatrix(BrelMat4::LookAt(eye, eye + look, BrelVec3(0, 1, 0)));
  BrelAnimationController* c = node.CreateAnimation(BrelString("intro"));
  c->Play(0.0f);
  for (int i = 0; i < 30; ++i) set.Current()->Update(0.0f, false, true);
  c->Pause();
  set.Current()->Update(0.0f, false, true);
  ASSERT_EQ(set.CurrentKind(), kCamTeamSide);
  CGameCamera* side = set.Current();
  // Where the team-side camera will stand, settled.
  CTeamSideCamera settled(&host);
  settled.SetActive(true);
  settled.SetTarget(host.own, false);
  for (int i = 0; i < 300; ++i) settled.Update(0.0f, false, true);
  const BrelVec3 goal = settled.GetMatrix().GetTranslation();
  // Its first pictures lie on the way from the fly-over's last one, a fifth
  // of the remaining way a step.
  BrelVec3 was = eye;
  for (int i = 0; i < 3; ++i) {
    side->Update(0.0f, false, true);
    const BrelVec3 at = side->GetMatrix().GetTranslation();
    EXPECT_LT((at - was).Length(), 0.35f * (goal - was).Length() + 0.5f) << "step " << i;
    was = at;
  }
  // It started looking along the fly-over's +Z (yaw 0) and settles at its own view.
  for (int i = 0; i < 300; ++i) side->Update(0.0f, false, true);
  EXPECT_NEAR(BrelMath::WrapPi(side->m_fYaw - settled.m_fYaw), 0.0f, 1e-3f);
  EXPECT_LT((side->GetMatrix().GetTranslation() - goal).Length(), 1e-2f);
}


// The fly-over's wide lens hands over too: the team-side camera starts at
// the fly-over's field of view and narrows to its own like its other
// values, so the picture never jumps in scale as play begins; a camera
// selected to jump takes its own lens at once.
TEST(GameCamera, TheLensNarrowsFromTheFlyOversInsteadOfJumping) {
  Host host;
  CGameCameraSet set(&host);
  set.CreateMatchCameras();
  set.Select(kCamAnimation, false, false);
  set.Current()->Update(0.0f, false, true);
  EXPECT_EQ(set.Current()->GetFov(), 67.0f);
  set.Select(kCamTeamSide, true, true);
  CGameCamera* side = set.Current();
  EXPECT_EQ(side->GetOwnFov(), 40.0f);
  float was = side->GetFov();
  EXPECT_EQ(was, 67.0f);
  for (int i = 0; i < 3; ++i) {
    side->Update(0.0f, false, true);
    const float now = side->GetFov();
    EXPECT_LT(now, was) << "step " << i;
    EXPECT_NEAR(was - now, (was - 40.0f) * 0.2f, 1e-3f) << "step " << i;
    was = now;
  }
  for (int i = 0; i < 100; ++i) side->Update(0.0f, false, true);
  EXPECT_EQ(side->GetFov(), 40.0f);  // settled exactly
  set.Select(kCamAnimation, false, false);
  set.Select(kCamTracking, false, false);
  set.Current()->Update(0.0f, false, true);
  EXPECT_EQ(set.Current()->GetFov(), 40.0f);
}

// The celebration's last shot looks at the ball's holder; with the ball
// in the net (no holder) it stays on the scorer where he stands now, not
// on the empty centre spot; without a scorer it keeps the point it was
// given.
TEST(GameCamera, TheLastGoalShotStaysOnTheScorerWhileNoOneHoldsTheBall) {
  Host host;
  auto* scorer = static_cast<Mover*>(
      host.matchWorld.AddActor(std::make_unique<Mover>(EMatchActorKind::Player, 9, 1, BrelVec3(6, 0, 14))));
  struct Case {
    const char* what;
    bool withScorer;
    int32_t holder;
    BrelVec3 expected;
  } cases[] = {
      {"the holder", true, 7, BrelVec3(-3, 0, 2)},
      {"the scorer", true, -1, BrelVec3(6.5f, 0, 15)},
      {"the given point", false, -1, BrelVec3(5, 0, 12)},
  };
  host.own->at = BrelVec3(-3, 0, 2);
  for (const Case& c : cases) {
    CGoalCamera cam(&host);
    cam.SetActive(true);
    for (int i = 0; i < 3; ++i) cam.m_aPoint[i] = BrelVec3(5, 0, 12);
    cam.SetScorer(c.withScorer ? scorer : nullptr);
    host.ball->holder = c.holder;
    scorer->at = BrelVec3(6, 0, 14);
    cam.NextShot();
    cam.NextShot();
    scorer->at = BrelVec3(6.5f, 0, 15);  // he runs off to celebrate
    cam.Update(0.0f, false, true);
    const BrelVec3 d = cam.GetTargetPosition() - c.expected;
    EXPECT_LT(d.Length(), 1e-4f) << c.what;
  }
}

// A shot's place in a figure, just behind one, or with a body across its
// sight of the point, closes in along the shot's line to the first place
// clear of all of them; when nothing on that line is clear further out
// than a share of its distance it turns round the point, and when no level
// view is clear it looks down over the heads;
// a shot with its place and sight clear, or a stand closer than the figure,
// keeps its place. The camera, placed there, stands in no body.
TEST(GameCamera, AGoalShotStandsClearOfTheFigures) {
  struct Case {
    const char* what;
    std::vector<BrelVec3> figures;  // besides the own player under the point looked at
    float distance;                 // expected, along the shot's line
    bool turned, overHeads;
  } cases[] = {
      {"nobody there", {}, -8.0f, false, false},
      {"one team mate on the place", {{0, 0, -8}}, -7.0f, false, false},
      {"a row of them", {{0, 0, -8}, {0, 0, -7}, {0, 0, -6.2f}}, -5.0f, false, false},
      {"shoulder to shoulder all the way in", {{0, 0, -8}, {0, 0, -7}, {0, 0, -6}, {0, 0, -5}, {0, 0, -4}, {0, 0, -3}, {0, 0, -2}},
       -8.0f, true, false},
      {"beside the line, clear of it", {{1.5f, 0, -8}}, -8.0f, false, false},
      // Just behind a body the picture would be its back: the shot comes
      // in past him.
      {"a team mate a stride in front of the place", {{0, 0, -6.5f}}, -5.5f, false, false},
      {"a team mate two strides in front of the place", {{0, 0, -6}}, -5.0f, false, false},
      // Past it the shot would stand three from the point, the figures
      // filling the picture: it turns round the point at its distance.
      {"one further in, across the sight", {{0, 0, -4}}, -8.0f, true, false},
            // The first turns' places taken too: a turned one closes in past
      // them, still further out than the line's place in front of the crowd.
      {"a crowd in on the line and both first turns", {{0, 0, -4}, {3.4f, 0, -6.9f}, {-3.4f, 0, -6.9f}}, -6.5f, true, false},
      {"a ring round the point", {}, -8.0f, false, true},
  };
  for (const Case& c : cases) {
    Host host;
    int id = 20;
    std::vector<BrelVec3> figures = c.figures;
    if (figures.empty() && c.overHeads)
      for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * BrelMath::TWO_PI / 12.0f;
        figures.push_back(BrelVec3(1.2f * BrelMath::Sin(a), 0.0f, 1.2f * BrelMath::Cos(a)));
      }
    for (const BrelVec3& at : figures)
      host.matchWorld.AddActor(std::make_unique<Mover>(EMatchActorKind::GoalKeeper, id++, 1, at));
    Aimed a(host);
    // Level, looking along +Z at the own player's chest from 8 behind.
    a.Aim(-8.0f, 0.0f, 0.0f, 1.0f, {0, 0, 0});
    EXPECT_FLOAT_EQ(a.cam.GetTargetDistance(), c.distance) << c.what;
    EXPECT_EQ(a.cam.GetTargetYaw() != 0.0f, c.turned) << c.what;
    a.cam.SetSmooth(false);
    a.cam.Update(0.0f, false, true);
    EXPECT_EQ(a.cam.FigureAt(a.cam.GetWorldPosition()), nullptr) << c.what;
    EXPECT_EQ(a.cam.GetWorldPosition().y > CGameCamera::kBodyHeight, c.overHeads) << c.what;
    // The same figures, the same place.
    EXPECT_FLOAT_EQ(a.cam.GetTargetDistance(), c.distance) << c.what;
  }
}

// The shot's place is clear, but the glide to it from the last view went
// through a team mate standing between: each frame's eye stays out of
// every body and off the near part of the sight behind one (it cuts to
// the clear place instead), and it ends at that place.
TEST(GameCamera, TheGlideToAGoalShotNeverPassesThroughABody) {
  Host host;
  host.matchWorld.AddActor(std::make_unique<Mover>(EMatchActorKind::Player, 21, 0, BrelVec3(0, 0, -8)));
  Aimed a(host);
  a.Aim(-4.0f, 0.0f, 0.0f, 1.0f, {0, 0, 0});
  // The last view stood 14 behind, level: its way in crosses the figure at -8.
  a.cam.m_fDistance = -14.0f;
  a.cam.m_fHeight = 1.0f;
  for (int frame = 0; frame < 40; ++frame) {
    a.cam.Update(0.0f, false, true);
    const BrelVec3 eye = a.cam.GetWorldPosition();
    EXPECT_EQ(a.cam.FigureAt(eye, 0.4f), nullptr) << "frame " << frame << ", eye z " << eye.z;
    EXPECT_FALSE(eye.z < -8.0f + 0.45f + 0.4f + 3.0f && eye.z > -8.0f - 0.45f - 0.4f) << "frame " << frame << ", eye z " << eye.z;
  }
  EXPECT_FLOAT_EQ(a.cam.m_fDistance, -4.0f);
}

// The goal lines at x = -20 (team 0's in the first half) and 20, each
// goal facing the pitch.
void GoalLinesAtTwenty(Host& host) {
  host.mapInfo.m_goalGates.clear();
  for (float x : {-20.0f, 20.0f}) {
    GoalGateRecord gate;
    gate.position = BrelVec3(x, 0, 0);
    gate.direction = BrelVec3(x < 0 ? 1.0f : -1.0f, 0, 0);
    host.mapInfo.m_goalGates.push_back(gate);
  }
}

// A shot whose own place stands just beside a goal's side, clear of its
// mesh by less than the frame's room (a post filled half the picture),
// stands further off: outside the frame's box grown by that room, and
// still looking at its point through nothing.
TEST(GameCamera, AGoalShotStandsClearOfTheGoalsFrame) {
  Host host;
  GoalLinesAtTwenty(host);
  host.mapInfo.m_goalHalfWidth = 2.0f;
  const float r = CGoalCamera::kFrameRoom;
  const struct {
    const char* what;
    BrelVec3 point;  // looked at, level, from 5.8 back along -x
  } cases[] = {
      {"beside the side of the net, behind the line", {-15.0f, 1.0f, 2.7f}},
      {"at the post, on the line", {-14.2f, 1.0f, -2.6f}},
      {"clear of the frame", {-15.0f, 1.0f, 4.0f}},
  };
  for (const auto& c : cases) {
    Aimed a(host);
    // Yaw 90 degrees: the orbit backs away along -x.
    a.Aim(-5.8f, 0.0f, 90.0f * kDeg, 0.0f, c.point);
    a.cam.SetSmooth(false);
    a.cam.Update(0.0f, false, true);
    const BrelVec3 eye = a.cam.GetWorldPosition();
    const bool nearFrame = eye.x > -20.0f - 1.6f - r && eye.x < -20.0f + r && BrelMath::Abs(eye.z) < 2.0f + r;
    EXPECT_FALSE(nearFrame) << c.what << ": eye " << eye.x << " " << eye.z;
  }
  // Clear of the frame, the shot keeps its own place.
  Aimed clear(host);
  clear.Aim(-5.8f, 0.0f, 90.0f * kDeg, 0.0f, {-15.0f, 1.0f, 4.0f});
  EXPECT_FLOAT_EQ(clear.cam.GetTargetDistance(), -5.8f);
}

// The team-side view keeps the settings' view on the own player over the
// pitch (nothing stands round this one): 20 back at 25 degrees, its yaw
// along his attack, its pivot on him, so he stands in the picture's middle
// and a ball three strides behind him in the picture, clear of the HUD's
// bottom sixth. Near his own goal line the settings' view would back over
// the line and show the ground past it (then the void) above the bars:
// there the view keeps its yaw and comes nearer over the line, more
// steeply, so the picture over the bars never reaches further than the
// ground past the line, he stays in the picture over the bars, the eye
// above the ground, never nearer than the closest such view; past the
// line (beside the goal) it looks at the line before him.
TEST(GameCamera, TheTeamSideViewStaysOverTheGroundByTheGoalLines) {
  Host host;
  GoalLinesAtTwenty(host);
  // The ball far off: only the own player decides the view.
  host.ball->at = BrelVec3(0, 0, 200);
  const struct {
    const char* what;
    int32_t team;
    float x, z;
    bool settings;  // the settings' view
  } cases[] = {
      {"midfield", 0, 0.0f, 0.0f, true},
      {"before the other goal", 0, 15.0f, 3.0f, true},
      {"a few strides before his own goal", 0, -5.0f, 0.0f, true},
      {"in his own goal box", 0, -14.0f, -4.0f, false},
      {"a stride before his own goal line", 0, -17.0f, 0.0f, false},
      {"on his own goal line", 0, -20.0f, 1.0f, false},
      {"past his own goal line, beside the goal", 0, -21.0f, 6.0f, false},
      {"the other team, before its own goal", 1, 5.0f, 0.0f, true},
      {"the other team, a stride before its own goal line", 1, 17.0f, -2.0f, false},
  };
  for (const auto& c : cases) {
    host.own->at = BrelVec3(c.x, 0, c.z);
    host.own->team = c.team;
    CTeamSideCamera cam(&host);
    cam.SetActive(true);
    cam.SetTarget(host.own, false);
    cam.SetSmooth(false);
    cam.Update(0.0f, false, true);
    const float line = c.team == 0 ? -20.0f : 20.0f;  // his own goal line
    const float back = c.team == 0 ? -1.0f : 1.0f;    // towards it
    EXPECT_FLOAT_EQ(cam.m_fYaw, c.team == 0 ? 90.0f * kDeg : -90.0f * kDeg) << c.what;
    EXPECT_FLOAT_EQ(cam.m_fHeight, 0.0f) << c.what;
    const auto at = [&](float x, float z) {
      const BrelVec4 p = cam.GetViewProjection().Transform(BrelVec4(x, 0.0f, z, 1.0f));
      return BrelVec3(p.x / p.w, p.y / p.w, p.w);
    };
    const BrelVec3 feet = at(c.x, c.z);
    const float feetRow = (1.0f - feet.y) * 0.5f;  // from the top
    EXPECT_GT(feet.z, 0.0f) << c.what;
    EXPECT_LT(std::fabs(feet.x), 0.5f) << c.what;
    EXPECT_GT(feetRow, 0.12f) << c.what;
    EXPECT_LT(feetRow, 5.0f / 6.0f) << c.what;
    if (c.settings) {
      // The settings' view, a little flatter where that shows the goal
      // ahead under the top plates.
      EXPECT_FLOAT_EQ(cam.m_fDistance, -20.0f) << c.what;
      EXPECT_LE(cam.m_fPitch, 25.0f * kDeg) << c.what;
      EXPECT_GE(cam.m_fPitch, 25.0f * kDeg - CGameCamera::kMostFlatter - 1e-5f) << c.what;
      EXPECT_NEAR(cam.GetWorldPosition().y, 20.0f * std::sin(cam.m_fPitch), 1e-3f) << c.what;
      EXPECT_NEAR(feet.x, 0.0f, 1e-3f) << c.what;
      EXPECT_NEAR(feet.y, 0.0f, 1e-3f) << c.what;
      const BrelVec3 behind = at(c.x + 3.0f * back, c.z);
      EXPECT_GT(behind.z, 0.0f) << c.what;
      EXPECT_GT((1.0f - behind.y) * 0.5f, 0.0f) << c.what;
      EXPECT_LT((1.0f - behind.y) * 0.5f, 5.0f / 6.0f) << c.what;
    } else {
      EXPECT_GT(cam.m_fDistance, -20.0f) << c.what;
      EXPECT_LE(cam.m_fDistance, -CGameCamera::kNearestOverLine + 1e-4f) << c.what;
      EXPECT_GT(cam.m_fPitch, 25.0f * kDeg) << c.what;
      EXPECT_LE(cam.m_fPitch, CGameCamera::kSteepest + 1e-4f) << c.what;
      EXPECT_GT(cam.GetWorldPosition().y, 2.0f) << c.what;
    }
    // The ground over the bars, in the picture's middle column, lies on the
    // stadium's ground: no further past his line than it runs (the
    // shipped stadium's, 2 past each goal line; half a metre more when he
    // stands past it, the view carried back to keep him over the bars).
    cam.SetWorldMatrixCache(cam.ComputeWorldMatrix());
    const BrelRay ray = cam.CaptureRay(0.5f, CGameCamera::kBarsRow);
    ASSERT_LT(ray.direction.y, 0.0f) << c.what;
    const BrelVec3 ground = ray.origin + ray.direction * (ray.origin.y / -ray.direction.y);
    // A view held at its nearest and steepest reaches a little further, to
    // the end stand's board behind him.
    const bool held = cam.m_fDistance >= -CGameCamera::kNearestOverLine - 1e-3f && cam.m_fPitch >= CGameCamera::kSteepest - 1e-4f;
    const float past = held ? 1.6f : (c.x - line) * back > 0.0f ? 0.5f : 0.05f;
    EXPECT_LE((ground.x - line) * back, 2.0f + past) << c.what;
  }
}

// At a kick-off spot a few strides before his own goal (either half) the
// settings' view stood behind the goal: its frame and the keeper in it
// filled the picture's bottom over the HUD. The view comes in over the
// line until the crossbar lies under the picture (or the eye before the
// line), and he stays in the picture's open part. Nearer his line no view
// that still shows the play round him keeps the frame out (it stands just
// behind him): there the view comes in no further than its nearest and
// steepest.
TEST(GameCamera, TheTeamSideViewNeverLooksOverTheOwnGoalsFrame) {
  const struct {
    int32_t team, half;
    float x;
    bool framed;  // the frame under the picture
  } cases[] = {{0, 0, -12.7f, true}, {1, 0, 12.7f, true}, {0, 1, 12.7f, true}, {1, 1, -12.7f, true}, {0, 0, -15.5f, false}};
  for (const auto& c : cases) {
    Host host;
    GoalLinesAtTwenty(host);
    for (GoalGateRecord& g : host.mapInfo.m_goalGates) {
      g.postA = g.position + BrelVec3(0, 0, 2);
      g.postB = g.position - BrelVec3(0, 0, 2);
    }
    host.ball->at = BrelVec3(0, 0, 200);
    host.half = [h = c.half] { return h; };
    host.own->team = c.team;
    host.own->at = BrelVec3(c.x, 0, 0);
    CTeamSideCamera cam(&host);
    cam.SetActive(true);
    cam.SetTarget(host.own, false);
    cam.SetSmooth(false);
    cam.Update(0.0f, false, true);
    const float line = c.x < 0.0f ? -20.0f : 20.0f;
    const std::string what = "team " + std::to_string(c.team) + ", half " + std::to_string(c.half) + ", x " + std::to_string(c.x);
    cam.SetWorldMatrixCache(cam.ComputeWorldMatrix());
    const BrelVec3 eye = cam.GetWorldPosition();
    const BrelRay ray = cam.CaptureRay(0.5f, 0.0f);
    ASSERT_LT(ray.direction.y, 0.0f) << what;
    if (!c.framed) {
      EXPECT_NEAR(cam.m_fDistance, -CGameCamera::kNearestOverLine, 1e-3f) << what;
      EXPECT_NEAR(cam.m_fPitch, CGameCamera::kSteepest, 1e-4f) << what;
    } else if ((eye.x - line) * (line < 0.0f ? -1.0f : 1.0f) > 0.0f) {
      // Behind the line: the sight along the picture's bottom edge crosses
      // it over the bar.
      const float t = (line - ray.origin.x) / ray.direction.x;
      EXPECT_GE(ray.origin.y + ray.direction.y * t, CGameCamera::kGoalFrameTop - 1e-3f) << what;
    }
    const BrelVec4 p = cam.GetViewProjection().Transform(BrelVec4(c.x, 0.0f, 0.0f, 1.0f));
    const float feetRow = (1.0f - p.y / p.w) * 0.5f;
    EXPECT_GT(feetRow, 0.12f) << what;
    EXPECT_LT(feetRow, 5.0f / 6.0f) << what;
    EXPECT_GT(cam.m_fPitch, 25.0f * kDeg) << what;  // the settings' view would have shown it
    EXPECT_LE(cam.m_fPitch, CGameCamera::kSteepest + 1e-4f) << what;
  }
}

// Deep in the end stand past the goal he attacks, the view held at the
// line had him up under the score plates: the pivot goes his way until
// his head stands under them, for each view that follows him; on the
// pitch before that line nothing changes.
TEST(GameCamera, AFollowedPlayerInTheEndStandStaysUnderThePlates) {
  const struct {
    float x, y;
    bool moved;
  } cases[] = {{40.0f, 0.0f, true}, {45.0f, 3.0f, true}, {32.0f, 1.0f, false}, {10.0f, 0.0f, false}};
  for (const auto& c : cases)
    for (int kind : {kCamTeamSide, kCamFollow}) {
      Host host;
      GoalLinesAtTwenty(host);
      host.ball->at = BrelVec3(0, 0, 200);
      host.own->team = 0;
      host.own->at = BrelVec3(c.x, c.y, 1.0f);
      const std::unique_ptr<CGameCamera> cam = SettledOnHim(host, kind);
      const std::string what = "kind " + std::to_string(kind) + " at x " + std::to_string(c.x);
      const BrelVec4 head = cam->GetViewProjection().Transform(BrelVec4(c.x, c.y + 1.8f, 1.0f, 1.0f));
      ASSERT_GT(head.w, 0.0f) << what;
      EXPECT_GE((1.0f - head.y / head.w) * 0.5f, 1.0f - CGameCamera::kOpenTop - 1e-3f) << what;
      EXPECT_LT(std::fabs(head.x / head.w), 0.5f) << what;
      if (!c.moved) EXPECT_FLOAT_EQ(cam->m_vPivot.x, std::min(c.x, 20.0f)) << what;
    }
}

// Walking in to his own goal line the view comes in and steepens by small
// steps as he goes: no jump, no swing back and forth (a view that did
// swung the ground under a held pointer, turning the run). The flatter,
// led look that showed the goal ahead from the kick-off place fades into
// it the same way: the distance only comes in, and once past the kick-off
// place's stride the pitch only rises.
TEST(GameCamera, TheViewByAGoalLineChangesSmoothlyWithThePlayersPlace) {
  Host host;
  GoalLinesAtTwenty(host);
  host.ball->at = BrelVec3(0, 0, 200);
  host.own->team = 0;
  float distance = 0.0f, pitch = 0.0f;
  for (float x = -8.0f; x >= -21.0f; x -= 0.05f) {
    SCOPED_TRACE(testing::Message() << "at " << x);
    host.own->at = BrelVec3(x, 0, 0);
    CTeamSideCamera cam(&host);
    cam.SetActive(true);
    cam.SetTarget(host.own, false);
    cam.SetSmooth(false);
    cam.Update(0.0f, false, true);
    if (x == -8.0f) {
      distance = cam.m_fDistance;
      pitch = cam.m_fPitch;
      continue;
    }
    EXPECT_GE(cam.m_fDistance, distance - 1e-4f);
    EXPECT_LT(cam.m_fDistance - distance, 0.25f);
    if (x < -11.0f) EXPECT_GE(cam.m_fPitch, pitch - 1e-5f);
    EXPECT_LT(std::fabs(cam.m_fPitch - pitch), 0.03f);
    distance = cam.m_fDistance;
    pitch = cam.m_fPitch;
  }
  EXPECT_NEAR(pitch, CGameCamera::kSteepest, 1e-4f);
  EXPECT_NEAR(distance, -CGameCamera::kNearestOverLine, 0.2f);
}

}  // namespace

namespace {

// The feet's row from the picture's top.
float FeetRow(const CGameCamera& cam, const BrelVec3& at) {
  const BrelVec4 c = cam.GetViewProjection().Transform(BrelVec4(at.x, at.y, at.z, 1.0f));
  return c.w > 0.0f ? (1.0f - c.y / c.w) * 0.5f : 2.0f;
}

TEST(GameCamera, AFollowedPlayerNeverDropsUnderTheBars) {
  // The pivot's smoothing trails him: one put back nearer the camera (a
  // kick-off's places) or sprinting at it came down under the HUD's bars
  // for a few frames before the pivot caught up.
  struct Case {
    const char* what;
    float jump;  // metres towards the camera at once
    float run;   // then metres a step towards it
  } cases[] = {
      {"put back eight metres nearer", 8.0f, 0.0f},
      {"sprinting at the camera", 0.0f, 0.6f},
  };
  for (const Case& c : cases) {
    Host host;
    host.mapInfo.m_goalGates.clear();
    host.ball->at = BrelVec3(0, 0, 200);  // far off: nothing to frame
    host.own->team = 0;
    host.own->at = BrelVec3(10.0f, 0, 0);
    CTeamSideCamera cam(&host);
    cam.SetActive(true);
    cam.SetTarget(host.own, false);
    for (int i = 0; i < 100; ++i) cam.Update(0.0f, false, true);
    const float settled = FeetRow(cam, host.own->at);
    EXPECT_LT(settled, 1.0f - CGameCamera::kLowestRow) << c.what;
    host.own->at.x -= c.jump;
    float lowest = 0.0f;
    for (int i = 0; i < 30; ++i) {
      host.own->at.x -= c.run;
      cam.Update(0.0f, false, true);
      lowest = std::max(lowest, FeetRow(cam, host.own->at));
    }
    EXPECT_LE(lowest, 1.0f - CGameCamera::kLowestRow + 1e-3f) << c.what;
    // The clamp only carries the pivot: at rest he is back where the
    // settings' view puts him.
    for (int i = 0; i < 100; ++i) cam.Update(0.0f, false, true);
    EXPECT_NEAR(FeetRow(cam, host.own->at), settled, 1e-3f) << c.what;
  }
}

}  // namespace

namespace {

// Where a point stands in a camera's picture: column from the left, row
// from the bottom (w <= 0: behind it).
BrelVec3 Seen(const CGameCamera& cam, const BrelVec3& at) {
  const BrelVec4 c = cam.GetViewProjection().Transform(BrelVec4(at.x, at.y, at.z, 1.0f));
  return BrelVec3((c.x / c.w + 1.0f) * 0.5f, (c.y / c.w + 1.0f) * 0.5f, c.w);
}

bool InOpen(const BrelVec3& s) {
  return s.z > 0.0f && s.x >= 0.5f - 0.5f * CGameCamera::kOpenSide - 1e-3f &&
         s.x <= 0.5f + 0.5f * CGameCamera::kOpenSide + 1e-3f && s.y >= CGameCamera::kLowestRow - 1e-3f &&
         s.y <= CGameCamera::kOpenTop + 1e-3f;
}

// The ball near the own player but outside the picture's open part (under
// the bars behind him, off an edge beside him) comes into it, he staying
// in it too; a ball in the picture, or far from him, leaves the pivot on
// him, and so does a view following the ball or scrolled by the person.
TEST(GameCamera, TheViewFramesTheBallNearTheOwnPlayer) {
  const struct {
    const char* what;
    BrelVec3 ball;  // from him; his attack runs along +x
    bool moves;
  } cases[] = {
      {"at his feet", {0.5f, 0, 0}, false},
      {"a stride before him", {3, 0, 1}, false},
      {"behind him, under the bars", {-6, 0, 0}, true},
      {"beside him, off the picture's edge", {0, 0, 9.5f}, true},
      {"behind and beside him", {-5, 0, -8}, true},
      {"far off behind him", {-16, 0, 0}, false},
  };
  for (const auto& c : cases) {
    Host host;
    host.mapInfo.m_goalGates.clear();
    host.own->team = 0;
    host.own->at = BrelVec3(2, 0, 1);
    host.ball->at = host.own->at + c.ball;
    CTeamSideCamera cam(&host);
    cam.SetActive(true);
    cam.SetTarget(host.own, false);
    cam.SetSmooth(false);
    cam.Update(0.0f, false, true);
    const float moved = (cam.m_vPivot - host.own->at).Length();
    if (c.moves) {
      EXPECT_GT(moved, 0.1f) << c.what;
      EXPECT_LE(moved, CGameCamera::kMostFrameShift + 1e-3f) << c.what;
      EXPECT_TRUE(InOpen(Seen(cam, host.ball->at))) << c.what;
    } else {
      EXPECT_LT(moved, 1e-4f) << c.what;
    }
    const BrelVec3 him = Seen(cam, host.own->at);
    EXPECT_GT(him.z, 0.0f) << c.what;
    EXPECT_GT(him.x, 0.05f) << c.what;
    EXPECT_LT(him.x, 0.95f) << c.what;
    EXPECT_GE(him.y, CGameCamera::kLowestRow - 1e-3f) << c.what;
    // The settings' view all the same.
    EXPECT_FLOAT_EQ(cam.m_fDistance, -20.0f) << c.what;
    EXPECT_FLOAT_EQ(cam.m_fPitch, 25.0f * kDeg) << c.what;
  }
  // Following the ball, the view looks at it; the person's scrolled view
  // stays where he scrolled it.
  Host host;
  host.mapInfo.m_goalGates.clear();
  host.own->at = BrelVec3(0, 0, 0);
  host.ball->at = BrelVec3(-6, 0, 0);
  CTeamSideCamera onBall(&host);
  onBall.SetActive(true);
  onBall.SetTarget(host.ball, false);
  onBall.SetSmooth(false);
  onBall.Update(0.0f, false, true);
  EXPECT_LT((onBall.m_vPivot - host.ball->at).Length(), 1e-4f);
  CScrollCamera scroll(&host);
  scroll.SetActive(true);
  scroll.SetTarget(host.own, false);
  scroll.StartAt(BrelVec3(0, 0, 0));
  scroll.SetSmooth(false);
  scroll.Update(0.0f, false, true);
  EXPECT_LT(scroll.m_vPivot.Length(), 1e-4f);
}

// As the ball rolls away from him the shift fades out by small steps and
// is gone past kFrameFar: no jump where framing ends.
TEST(GameCamera, TheBallsFramingFadesOutWithItsDistance) {
  Host host;
  host.mapInfo.m_goalGates.clear();
  host.own->team = 0;
  host.own->at = BrelVec3(0, 0, 0);
  float was = -1.0f;
  for (float z = 9.0f; z <= CGameCamera::kFrameFar + 1.0f; z += 0.05f) {
    SCOPED_TRACE(testing::Message() << "ball at " << z);
    host.ball->at = BrelVec3(0, 0, z);
    CTeamSideCamera cam(&host);
    cam.SetActive(true);
    cam.SetTarget(host.own, false);
    cam.SetSmooth(false);
    cam.Update(0.0f, false, true);
    const float moved = cam.m_vPivot.Length();
    if (was >= 0.0f) EXPECT_LT(std::fabs(moved - was), 0.2f);
    if (z >= CGameCamera::kFrameFar) EXPECT_LT(moved, 1e-4f);
    was = moved;
  }
}

}  // namespace

namespace {

// At the kick-off and wherever he runs in his own half the settings' view
// behind him had the goal he attacks at the picture's top, behind the
// score plates. On each shipped map, for either team and half, from the
// centre spot, a stride behind it and his kick-off place (11 before his
// own line, where the views by that line had looked steeply down), the
// views that follow him look a little flatter and, where that alone does
// not do, go a little ahead of him, until that goal's mouth (its posts up
// to the crossbar with its room) shows whole under the plates, he and the
// ball on the centre spot staying in the open part; near that goal the
// settings' view shows it already and is kept.
TEST(GameCamera, TheAttackedGoalShowsUnderThePlates) {
  for (const char* name : kShippedMaps) {
    Host host;
    const std::unique_ptr<CMapInfo> map = ShippedMap(name);
    const CMapInfo& shipped = *map;
    host.map = map.get();
    ASSERT_GE(shipped.m_goalGates.size(), 2u) << name;
    for (int32_t team : {0, 1})
      for (int32_t half : {0, 1})
        for (int kind : {kCamTeamSide, kCamFollow})
          for (const char* where : {"centre", "a stride back", "kick-off place"}) {
            host.own->team = team;
            host.half = [half] { return half; };
            // The attacked end: team 0 attacks +x in the first half.
            const float ahead = (team == 0) == (half == 0) ? 1.0f : -1.0f;
            const bool first = shipped.m_goalGates[0].position.x * ahead > 0.0f;
            const GoalGateRecord& gate = shipped.m_goalGates[first ? 0 : 1];
            const GoalGateRecord& own = shipped.m_goalGates[first ? 1 : 0];
            const float x = where[0] == 'c' ? 0.0f : where[0] == 'a' ? -3.0f * ahead : own.position.x + 11.0f * ahead;
            host.own->at = BrelVec3(x, 0, 0);
            host.ball->at = where[0] == 'k' ? BrelVec3(0, 0, 0) : BrelVec3(0, 0, 200);
            const std::unique_ptr<CGameCamera> cam = SettledOnHim(host, kind);
            const std::string what = std::string(name) + ", team " + std::to_string(team) + ", half " +
                                     std::to_string(half) + ", kind " + std::to_string(kind) + ", " + where;
            for (const BrelVec3& post : {gate.postA, gate.postB})
              for (float up : {0.0f, CGameCamera::kGoalFrameTop}) {
                const BrelVec3 corner = Seen(*cam, post + BrelVec3(0, up, 0));
                ASSERT_GT(corner.z, 0.0f) << what;
                EXPECT_GE(corner.x, 0.0f) << what;
                EXPECT_LE(corner.x, 1.0f) << what;
                EXPECT_GE(corner.y, 0.0f) << what;
                EXPECT_LE(corner.y, CGameCamera::kOpenTop + 1e-3f) << what;
              }
            EXPECT_TRUE(InOpen(Seen(*cam, host.own->at))) << what;
            EXPECT_TRUE(InOpen(Seen(*cam, host.own->at + BrelVec3(0, CGameCamera::kBodyHeight, 0)))) << what;
            if (where[0] == 'k') EXPECT_TRUE(InOpen(Seen(*cam, host.ball->at))) << what;
            EXPECT_NEAR(cam->m_fDistance, -20.0f, 1e-3f) << what;
            EXPECT_GE(cam->m_fPitch, 25.0f * kDeg - CGameCamera::kMostFlatter - 1e-4f) << what;
            EXPECT_LT(cam->m_fPitch, 25.0f * kDeg) << what;  // the settings' view hid it
          }
    host.ball->at = BrelVec3(0, 0, 200);
    // A few strides before that goal the settings' view shows it.
    host.own->team = 0;
    host.half = [] { return 0; };
    const float line = std::max(shipped.m_goalGates[0].position.x, shipped.m_goalGates[1].position.x);
    host.own->at = BrelVec3(line - 10.0f, 0, 0);
    CTeamSideCamera near(&host);
    near.SetActive(true);
    near.SetTarget(host.own, false);
    near.SetSmooth(false);
    near.Update(0.0f, false, true);
    EXPECT_FLOAT_EQ(near.m_fPitch, 25.0f * kDeg) << name;
  }
}

// In the half-time break the teams stand lined up by the touch lines:
// following the own player there, the views keep their yaw and pitch but
// carry the pivot across towards the line between the goals, so the pitch
// fills the picture beside him (the stand behind his line filled half of
// it) while he stays in its open part; out of the break the pivot is his.
TEST(GameCamera, TheHalfTimeLineUpIsSeenOverThePitch) {
  for (const char* name : kShippedMaps) {
    Host host;
    const std::unique_ptr<CMapInfo> map = ShippedMap(name);
    const CMapInfo& shipped = *map;
    host.map = map.get();
    ASSERT_GE(shipped.m_goalGates.size(), 2u) << name;
    host.ball->at = shipped.m_ballStartPosition;
    const BrelVec3 a = shipped.m_goalGates[0].position, b = shipped.m_goalGates[1].position;
    const BrelVec3 along = BrelVec3(b.x - a.x, 0, b.z - a.z).Normalized();
    // How far a point stands off the line between the goals.
    const auto offLine = [&](const BrelVec3& p) {
      BrelVec3 d(p.x - a.x, 0, p.z - a.z);
      return (d - along * d.Dot(along)).Length();
    };
    int lined = 0;
    for (int32_t team : {0, 1})
      for (int32_t i = 0; i < shipped.m_teamLocations[team].GetCount(); ++i) {
        const CNpcPlacement* half = shipped.m_teamLocations[team].GetValue(i).FindPlacement(BrelString("Half"));
        if (!half) continue;
        for (int kind : {kCamTeamSide, kCamFollow}) {
          float inPlay = 0.0f;  // the pivot's way off the line in play
          for (bool inBreak : {false, true}) {
            host.own->team = team;
            host.own->at = half->position;
            host.halfTimeBreak = [inBreak] { return inBreak; };
            const std::unique_ptr<CGameCamera> cam = SettledOnHim(host, kind);
            const std::string what = std::string(name) + ", team " + std::to_string(team) + ", place " +
                                     std::to_string(i) + ", kind " + std::to_string(kind) +
                                     (inBreak ? ", break" : ", play");
            const BrelVec3 him = Seen(*cam, host.own->at);
            EXPECT_TRUE(InOpen(him)) << what;
            const float across = offLine(host.own->at);
            if (!inBreak) {
              inPlay = offLine(cam->m_vPivot);
              continue;
            }
            EXPECT_FLOAT_EQ(cam->m_fYaw, cam->GetTargetYaw()) << what;
            // By a touch line: he stands out to the side (the pitch filling
            // the rest) or the pivot reached the line between the goals.
            if (across < 8.0f) continue;
            ++lined;
            const float side = std::abs(him.x - 0.5f) * 2.0f;
            EXPECT_TRUE(side > CGameCamera::kLineUpSide - 0.02f || offLine(cam->m_vPivot) < 0.05f)
                << what << ": at " << side << " of the way to the side, pivot " << offLine(cam->m_vPivot)
                << " off the line, he " << across;
            EXPECT_LE(side, CGameCamera::kLineUpSide + 1e-3f) << what;
            EXPECT_LT(offLine(cam->m_vPivot), std::min(across, inPlay) - 2.0f) << what;
          }
        }
      }
    EXPECT_GT(lined, 0) << name << ": no line-up by a touch line";
  }
}

}  // namespace

namespace {

// At the own goal line, in the corners past the flags at either end, the
// match's team-side view and the missions' play view (which looks the same
// way whatever the team) keep him and the ball a few strides off towards
// the pitch's middle in the picture's open part, and the picture's ground
// over the HUD's bars on the stadium's ground: the missions' view stood
// behind the goal and the end stand there, the net and a faded band of
// stand over the picture's lower half and the ball under the HUD.
TEST(GameCamera, TheViewsKeepHimAndTheBallInViewAtTheGoalLinesAndCorners) {
  const std::unique_ptr<CMapInfo> map = ShippedMap("default");
  const struct {
    const char* what;
    BrelVec3 at;
  } places[] = {
      {"on his own goal line", {-20.0f, 0, 0.5f}},
      {"past the corner flag by his own goal", {-20.8f, 0, 12.2f}},
      {"past the other corner flag by his own goal", {-20.8f, 0, -12.2f}},
      {"past a corner flag at the far end", {20.8f, 0, 12.2f}},
  };
  for (const auto& p : places)
    for (int kind : {kCamTeamSide, kCamMissionSide}) {
      Host host;
      host.map = map.get();
      host.own->team = 0;
      host.own->at = p.at;
      BrelVec3 middle = BrelVec3(0, 0, 0) - p.at;
      middle.y = 0.0f;
      host.ball->at = p.at + middle.Normalized() * 4.0f;
      const std::unique_ptr<CGameCamera> cam = SettledOnHim(host, kind);
      const std::string what = std::string(p.what) + ", kind " + std::to_string(kind);
      EXPECT_FLOAT_EQ(cam->m_fYaw, 90.0f * kDeg) << what;
      EXPECT_TRUE(InOpen(Seen(*cam, host.own->at))) << what;
      EXPECT_TRUE(InOpen(Seen(*cam, host.own->at + BrelVec3(0, CGameCamera::kBodyHeight, 0)))) << what;
      EXPECT_TRUE(InOpen(Seen(*cam, host.ball->at))) << what;
      // The middle column's ground over the bars: no further behind the
      // line (or him, past it) than the ground the view keeps past a line
      // and a stride: held at its nearest and steepest the view reached the
      // end stand behind him, its band over the picture and the void under
      // it; the pivot goes ahead of him instead, as far as keeps him over
      // the bars.
      const BrelRay ray = cam->CaptureRay(0.5f, CGameCamera::kBarsRow);
      ASSERT_LT(ray.direction.y, 0.0f) << what;
      const BrelVec3 ground = ray.origin + ray.direction * (ray.origin.y / -ray.direction.y);
      EXPECT_GE(ground.x, std::min(p.at.x, -20.0f) - CGameCamera::kGroundPastLine - 0.5f) << what;
      EXPECT_GT(cam->GetWorldPosition().y, 2.0f) << what;
    }
}

}  // namespace
