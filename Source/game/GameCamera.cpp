#include "game/GameCamera.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "game/ActorQueries.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"
#include "net/lockstep/InputMap.h"

namespace {

constexpr float kDeg = BrelMath::M_DEG2RAD;

float Setting(float CGameSetting::*field, float fallback) {
  return g_pGameSetting ? g_pGameSetting->*field : fallback;
}

// A goal's way into the pitch along the ground, a unit step; false for a
// gate without one.
bool IntoThePitch(const GoalGateRecord& gate, BrelVec3& n) {
  n = BrelVec3(gate.direction.x, 0.0f, gate.direction.z);
  const float length = n.Length();
  if (!(length > 0.0f)) return false;
  n = n * (1.0f / length);
  return true;
}

}  // namespace

// ---- COrbitCamera ----

void COrbitCamera::CopyFrom(const COrbitCamera& o) {
  m_fDistance = o.m_fDistance;
  m_fPitch = o.m_fPitch;
  m_fYaw = o.m_fYaw;
  m_fHeight = o.m_fHeight;
  m_vPivot = o.m_vPivot;
}

void COrbitCamera::UpdateTransform() {
  Identity();
  Translate(m_vPivot);
  RotateY(m_fYaw);
  RotateX(m_fPitch);
  WTranslate(0.0f, m_fHeight, 0.0f);
  TranslateZ(m_fDistance);
  if (m_nShakeLeft > 0) {
    const float total = static_cast<float>(m_nShakeTotal > 0 ? m_nShakeTotal : 1);
    WTranslate(0.0f, m_fShakeAmplitude * BrelMath::Cos(m_fShakePhase) * static_cast<float>(m_nShakeLeft) / total, 0.0f);
    --m_nShakeLeft;
    m_fShakePhase += BrelMath::HALF_PI;
    BREL_Print("--update--m_iShakeFrame%d\n", m_nShakeLeft);
  }
}

bool COrbitCamera::Update(float dt, bool force, bool recurse) {
  UpdateTransform();
  return BrelCamera::Update(dt, force, recurse);
}

// ---- CGameCamera ----

CGameCamera::CGameCamera(ICameraHost* host) : m_pHost(host) {
  m_fZoomDistance = Setting(&CGameSetting::cameraDistance, -20.0f);
  const float w = g_pGameSetting && SETTINGS.screenWidth > 0 ? static_cast<float>(SETTINGS.screenWidth) : 800.0f;
  const float h = g_pGameSetting && SETTINGS.screenHeight > 0 ? static_cast<float>(SETTINGS.screenHeight) : 600.0f;
  SetAspect(w / h);
  SetFov(m_fOwnFov);
}

CGameCamera::~CGameCamera() = default;

float CGameCamera::GetTargetPitch() { return Setting(&CGameSetting::cameraPitch, 25.0f) * kDeg; }
float CGameCamera::GetTargetHeight() { return Setting(&CGameSetting::cameraTranY, 0.0f); }

void CGameCamera::TakeOver(const CGameCamera& previous) {
  CopyFrom(previous);
  m_fZoomDistance = previous.m_fZoomDistance;
  m_bAutoFocus = previous.m_bAutoFocus;
  SetFov(previous.GetFov());
}

bool CGameCamera::StepZoom(int32_t notches) {
  const float step = Setting(&CGameSetting::cameraDistanceStep, 2.0f);
  float furthest = Setting(&CGameSetting::cameraDistanceMin, -30.0f);
  float nearest = Setting(&CGameSetting::cameraDistanceMax, -10.0f);
  if (furthest > nearest) std::swap(furthest, nearest);
  const float was = m_fZoomDistance;
  const float d = m_fZoomDistance + step * static_cast<float>(notches);
  m_fZoomDistance = d < furthest ? furthest : d > nearest ? nearest : d;
  return m_fZoomDistance != was;
}

const IMatchActor* CGameCamera::GetTarget() const {
  if (!m_bHasTarget || !m_pHost || !m_pHost->World()) return nullptr;
  return m_pHost->World()->FindActor(m_targetKind, m_nTargetId);
}

void CGameCamera::SetTarget(const IMatchActor* actor, bool onlyWhenAuto) {
  if (onlyWhenAuto && !m_bAutoFocus) return;
  m_bHasTarget = actor != nullptr;
  if (actor) {
    m_targetKind = actor->Kind();
    m_nTargetId = actor->Id();
  }
}

int32_t CGameCamera::GetTargetState() const {
  const IMatchActor* t = GetTarget();
  return t ? static_cast<int32_t>(t->Kind()) : 0;
}

BrelVec3 CGameCamera::TargetActorPosition() const {
  BrelVec3 pos;
  float yaw = 0.0f;
  return m_pHost && m_pHost->PlaceOf(GetTarget(), pos, yaw) ? pos : BrelVec3();
}

const IMatchActor* CGameCamera::OwnPlayer() const {
  if (!m_pHost || !m_pHost->World()) return nullptr;
  return m_pHost->World()->FindPlayer(m_pHost->OwnPlayerId());
}

int32_t CGameCamera::OwnTeam() const {
  const IMatchActor* own = OwnPlayer();
  return own ? own->Team() : 0;
}

float CGameCamera::TeamSideYaw() const { return CInputMap::AttackYaw(OwnTeam(), m_pHost ? m_pHost->Half() : 0); }

float CGameCamera::TrackingYaw() {
  const float limit = 30.0f * kDeg;
  const float yaw = BrelMath::Atan2(m_vTargetPivot.x, -m_fTarget[0]);
  return yaw > limit ? limit : yaw < -limit ? -limit : yaw;
}

void CGameCamera::SetFadeOccluders(bool on) {
  m_bFadeOccluders = on;
  if (!on)
    for (SCameraOccluder& o : m_occluders)
      if (o.node) o.node->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CGameCamera::StartShake(int32_t frames, float amplitude) {
  m_nShakeLeft = m_nShakeTotal = frames;
  m_fShakeAmplitude = amplitude;
  m_fShakePhase = 0.0f;
}

void CGameCamera::StartGoalShake() {
  StartShake((m_pHost ? m_pHost->Fps() : 60) / 2, 0.5f);
  m_nShot = 0;
}

void CGameCamera::NextShot() {
  ++m_nShot;
  if (m_pHost) m_pHost->PlayGoalCameraSound(GetWorldPosition());
}

void CGameCamera::PickGoalBoxView() {
  const IMatchActor* own = OwnPlayer();
  const CMapInfo* map = m_pHost ? m_pHost->Map() : nullptr;
  BrelVec3 p;
  float yaw = 0.0f;
  if (!map || !m_pHost->PlaceOf(own, p, yaw)) return;
  for (int i = 0; i < 2; ++i) {
    const BrelAABB box(map->m_goalAreas[i].min, map->m_goalAreas[i].max);
    if (box.Contains(p)) {
      m_nView = map->m_goalAreaViews[i][i == own->Team() ? 0 : 1];
      return;
    }
  }
}

void CGameCamera::ComputeTargets() {
  // The pivot first: the tracking yaw reads the target pivot and distance.
  m_fTarget[0] = GetTargetDistance();
  m_vTargetPivot = GetTargetPosition();
  m_fTarget[1] = GetTargetPitch();
  m_fTarget[3] = GetTargetHeight();
  m_fTarget[2] = GetTargetYaw();
  if (FollowsOnThePitch()) {
    if (FramesThePlay()) {
      FrameTheBall();
      ShowTheGoalAheadUnderThePlates();
    }
    StandOverTheGround();
    KeepTheGoalUnderTheBars();
    LeadOffTheLines();
    // Across the view only, on the view those give.
    FrameTheLineUp();
    KeepTargetUnderThePlates();
  }
  float* value[4] = {&m_fDistance, &m_fPitch, &m_fYaw, &m_fHeight};
  for (int i = 0; i < 4; ++i) {
    float difference = m_fTarget[i] - *value[i];
    if (i == 2) difference = BrelMath::WrapPi(difference);  // the short way round
    if (BrelMath::Abs(difference) < BrelMath::Abs(m_fStep[i])) {
      *value[i] = m_fTarget[i];
      m_fStep[i] = 0.0f;
      difference = 0.0f;
    }
    if (difference != 0.0f) m_fStep[i] = difference * 0.2f;
  }
  float* pv[3] = {&m_vPivot.x, &m_vPivot.y, &m_vPivot.z};
  float* ps[3] = {&m_vPivotStep.x, &m_vPivotStep.y, &m_vPivotStep.z};
  const float* pt[3] = {&m_vTargetPivot.x, &m_vTargetPivot.y, &m_vTargetPivot.z};
  bool differs = false;
  for (int a = 0; a < 3; ++a) {
    if (BrelMath::Abs(*pv[a] - *pt[a]) < BrelMath::Abs(*ps[a])) {
      *pv[a] = *pt[a];
      *ps[a] = 0.0f;
    }
    differs = differs || *pv[a] != *pt[a];
  }
  if (differs) {
    const float fifth = BrelMath::RcpNewton(5.0f);
    for (int a = 0; a < 3; ++a) *ps[a] = (*pt[a] - *pv[a]) * fifth;
  }
}

void CGameCamera::StepAfterWorld(float dt) {
  m_bStepping = true;
  Update(dt, false, false);
  m_bStepping = false;
  m_bStepped = m_bActive;
  // The picture of this step, whatever the matrix stack held.
  SetWorldMatrixCache(ComputeWorldMatrix());
}

void CGameCamera::UpdateTransform() {
  if (!m_bActive) return;
  if (m_bStepped && !m_bStepping) {
    m_bStepped = false;
    return;
  }
  ComputeTargets();
  if (m_bSmooth) {
    m_fDistance += m_fStep[0];
    m_fPitch += m_fStep[1];
    m_fYaw += m_fStep[2];
    m_fHeight += m_fStep[3];
    m_vPivot = m_vPivot + m_vPivotStep;
    // The lens as the other values: a fifth of the way, then settled.
    const float lens = m_fOwnFov - GetFov();
    SetFov(BrelMath::Abs(lens) < 0.05f ? m_fOwnFov : GetFov() + lens * 0.2f);
    // A glide that would pass through a body cuts to where it was going.
    if (SmoothedEyeBlocked()) {
      m_fDistance = m_fTarget[0];
      m_fPitch = m_fTarget[1];
      m_fYaw = m_fTarget[2];
      m_fHeight = m_fTarget[3];
      m_vPivot = m_vTargetPivot;
      for (float& step : m_fStep) step = 0.0f;
      m_vPivotStep = BrelVec3();
    }
  } else {
    SetFov(m_fOwnFov);
    m_fDistance = m_fTarget[0];
    m_fPitch = m_fTarget[1];
    m_fYaw = m_fTarget[2];
    m_fHeight = m_fTarget[3];
    m_vPivot = m_vTargetPivot;
    m_bSmooth = true;
  }
  if (FollowsOnThePitch()) KeepTargetOverBars();
  COrbitCamera::UpdateTransform();
  KeepTheEyeOutOfTheStands();
  if (m_bFadeOccluders) FadeOccluders();
}

void CGameCamera::KeepTheEyeOutOfTheStands() {
  if (m_occluders.empty()) return;
  const BrelVec3 look = m_vPivot + BrelVec3(0.0f, m_fHeight, 0.0f);
  BrelVec3 eye = GetMatrix().GetTranslation();
  bool moved = false;
  // A push may land the eye in the next box round a corner: a few rounds.
  for (int round = 0; round < 4; ++round) {
    bool inside = false;
    for (const SCameraOccluder& o : m_occluders) {
      if (!o.node) continue;
      BrelAABB box = BrelAABB::FromTransformedAABB(o.box, o.node->GetWorldMatrix());
      const BrelVec3 room(kStandRoom, kStandRoom, kStandRoom);
      box = BrelAABB(box.min - room, box.max + room);
      if (!box.Contains(eye) || box.Contains(look)) continue;
      // Out over its top and towards the side that faces what the camera
      // looks at, along one slant: the way out moves with the eye, so an
      // eye that glides into a wall glides along its face and over it.
      const bool alongX = box.max.x - box.min.x <= box.max.z - box.min.z;
      const float centre = alongX ? 0.5f * (box.min.x + box.max.x) : 0.5f * (box.min.z + box.max.z);
      const float side = (alongX ? look.x : look.z) < centre ? -1.0f : 1.0f;
      constexpr float s = 0.70710678f;  // half up, half across
      const float face = alongX ? (side < 0.0f ? box.min.x - eye.x : box.max.x - eye.x)
                                : (side < 0.0f ? box.min.z - eye.z : box.max.z - eye.z);
      const float t = std::min(BrelMath::Abs(face) / s, (box.max.y - eye.y) / s);
      const BrelVec3 out = alongX ? BrelVec3(side * s, s, 0.0f) : BrelVec3(0.0f, s, side * s);
      eye = eye + out * t;
      inside = moved = true;
    }
    if (!inside) break;
  }
  if (!moved) return;
  // The same look at the same point, from there.
  const BrelVec3 f = look - eye;
  const float flat = BrelMath::Sqrt(f.x * f.x + f.z * f.z);
  if (!(flat > 0.0f)) return;
  Identity();
  Translate(eye);
  RotateY(BrelMath::Atan2(f.x, f.z));
  RotateX(BrelMath::Atan2(-f.y, flat));
}

namespace {

// A sight from the camera's origin: its direction and, for a point, how far.
struct SSight {
  BrelVec3 dir;
  float length = -1.0f;  // up to the point seen; -1 the whole ray
};

SSight SightTo(const BrelVec3& origin, const BrelVec3& to, bool bounded) {
  BrelVec3 dir = to - origin;
  const float sq = dir.LengthSq();
  const float inv = sq > 0.0f ? BrelMath::FastInvSqrt(sq) : 0.0f;
  if (sq > 0.0f) dir = dir * inv;
  return {dir, bounded ? sq * inv : -1.0f};
}

bool Crosses(const SCameraOccluder& o, const BrelVec3& origin, const SSight& sight) {
  const BrelAABB box = BrelAABB::FromTransformedAABB(o.box, o.node->GetWorldMatrix());
  float t = 0.0f;
  return box.RayIntersection(origin, sight.dir, &t) && (sight.length < 0.0f || t < sight.length);
}

// The lower part of the picture shows the pitch in front of the pivot,
// where the own player and the ball are as often as at the pivot: a stand
// between the camera and that ground (the near touchline's, under a camera
// standing off the pitch behind it) would cover a band of the picture
// while the sight to the pivot still passes over it. Sights through that
// band, each up to where it meets the ground, find it. The band starts
// over the HUD's bars (the lowest sixth of the picture, the minimap's plate
// a quarter up at the right): a stand only under them hides nothing the
// bars leave to be seen, and faded it would draw a see-through strip there.
constexpr float kGroundRows[] = {0.2f, 0.3f, 0.4f};  // from the picture's bottom
constexpr float kGroundColumns[] = {0.2f, 0.5f, 0.8f};
constexpr int kGroundSights = 9;
static_assert(kGroundSights == std::size(kGroundRows) * std::size(kGroundColumns));

struct SGroundSight {
  SSight sight;
  BrelVec3 at;  // where it meets the ground
};

int GroundSights(const BrelCamera& camera, SGroundSight* out) {
  int n = 0;
  for (float row : kGroundRows)
    for (float column : kGroundColumns) {
      const BrelRay ray = camera.CaptureRay(column, row);
      // A sight level with or above the horizon looks at no ground.
      if (!(ray.direction.y < 0.0f) || ray.origin.y <= 0.0f) continue;
      const float reach = ray.origin.y / -ray.direction.y;
      out[n++] = {{ray.direction, reach}, ray.origin + ray.direction * reach};
    }
  return n;
}

// An occluder stands over the ground a sight meets when it crosses the
// sight before the ground and the ground lies on the pivot's side of it:
// ground past a stand, seen from the pivot, is the world outside the
// stadium, which the stand hides from nobody.
// (That sight runs half a metre up, under the top of a board a metre high.)
constexpr float kBackSightHeight = 0.5f;

bool HidesGround(const SCameraOccluder& o, const BrelVec3& origin, const SGroundSight& g, const BrelVec3& pivot) {
  if (!Crosses(o, origin, g.sight)) return false;
  const BrelVec3 up(0.0f, kBackSightHeight, 0.0f);
  return !Crosses(o, g.at + up, SightTo(g.at + up, pivot + up, true));
}

}  // namespace

void CGameCamera::FadeOccluders() {
  if (m_occluders.empty()) return;
  // The ray from the camera to the pivot, with this frame's matrix.
  SetWorldMatrixCache(ComputeWorldMatrix());
  const BrelVec3 origin = CaptureRay(0.5f, 0.5f).origin;
  SSight sights[3];
  int count = 0;
  sights[count++] = SightTo(origin, m_vPivot, false);
  SGroundSight grounds[kGroundSights];
  const int groundCount = GroundSights(*this, grounds);
  // The pivot lags behind a moving target and is only one of what the
  // camera shows: the ball and the own player get sights of their own (to
  // where each stands, as the pivot of a camera following him), so
  // neither is hidden behind what stands in front of him whichever the
  // camera follows; what stands behind them stays solid.
  if (m_pHost && m_pHost->World()) {
    BrelVec3 at;
    float yaw = 0.0f;
    if (m_pHost->PlaceOf(m_pHost->World()->Ball(), at, yaw)) sights[count++] = SightTo(origin, at, true);
    if (m_pHost->PlaceOf(OwnPlayer(), at, yaw)) sights[count++] = SightTo(origin, at, true);
  }
  const bool fast = processortier::Above1450();
  for (SCameraOccluder& o : m_occluders) {
    if (!o.node) continue;
    bool hit = false;
    for (int i = 0; i < count && !hit; ++i) hit = Crosses(o, origin, sights[i]);
    for (int i = 0; i < groundCount && !hit; ++i) hit = HidesGround(o, origin, grounds[i], m_vPivot);
    if (fast) o.node->SetColor(1.0f, 1.0f, 1.0f, hit ? 0.2f : 1.0f);
    else o.node->EnableRender(!hit);
  }
}

BrelNode* CGameCamera::OccluderBefore(const BrelVec3& at) const {
  const BrelVec3 origin = CaptureRay(0.5f, 0.5f).origin;
  const SSight sight = SightTo(origin, at, true);
  for (const SCameraOccluder& o : m_occluders)
    if (o.node && Crosses(o, origin, sight)) return o.node;
  return nullptr;
}

BrelNode* CGameCamera::OccluderOverGround() const {
  const BrelVec3 origin = CaptureRay(0.5f, 0.5f).origin;
  SGroundSight grounds[kGroundSights];
  const int count = GroundSights(*this, grounds);
  for (const SCameraOccluder& o : m_occluders)
    for (int i = 0; i < count; ++i)
      if (o.node && HidesGround(o, origin, grounds[i], m_vPivot)) return o.node;
  return nullptr;
}

namespace {
// The first field player or keeper whose body (a box round where he
// stands, grown by `clearance` on every side) `meets` accepts.
template <class Meets>
const IMatchActor* FirstBody(const ICameraHost* host, float clearance, Meets meets) {
  const CMatchWorld* world = host ? host->World() : nullptr;
  if (!world) return nullptr;
  const float r = CGameCamera::kBodyHalfWidth + clearance;
  for (size_t i = 0; i < world->ActorCount(); ++i) {
    const IMatchActor& a = world->Actor(i);
    if (a.Kind() != EMatchActorKind::Player && a.Kind() != EMatchActorKind::GoalKeeper) continue;
    BrelVec3 at;
    float yaw = 0.0f;
    if (!host->PlaceOf(&a, at, yaw)) continue;
    if (meets(BrelAABB(at + BrelVec3(-r, -clearance, -r), at + BrelVec3(r, CGameCamera::kBodyHeight + clearance, r))))
      return &a;
  }
  return nullptr;
}
}  // namespace

const IMatchActor* CGameCamera::FigureAt(const BrelVec3& eye, float clearance) const {
  return FirstBody(m_pHost, clearance, [&](const BrelAABB& body) { return body.Contains(eye); });
}

void CGameCamera::KeepTargetOverBars() {
  BrelVec3 at;
  float yaw = 0.0f;
  if (!m_pHost || !m_pHost->PlaceOf(GetTarget(), at, yaw)) return;
  // The orbit's own steps at this frame's values.
  BrelNode place("bars view");
  place.Translate(m_vPivot);
  place.RotateY(m_fYaw);
  place.RotateX(m_fPitch);
  place.WTranslate(0.0f, m_fHeight, 0.0f);
  place.TranslateZ(m_fDistance);
  const BrelMat4& m = place.GetMatrix();
  const BrelVec3 eye = m.GetTranslation();
  const float ty = BrelMath::Tan(GetFov() * 0.5f * kDeg);
  const BrelVec3 local = m.AffineInverse().TransformPoint(at);
  if (!(local.z > 0.0f) || !(ty > 0.0f)) return;
  const float row = 0.5f + 0.5f * local.y / (local.z * ty);
  if (row >= kLowestRow) return;
  const BrelVec3 dir = m.TransformVector(BrelVec3(0.0f, (kLowestRow * 2.0f - 1.0f) * ty, 1.0f)).Normalized();
  BrelVec3 ahead(dir.x, 0.0f, dir.z);
  const float flat = ahead.Length();
  if (!(dir.y < 0.0f) || !(eye.y > at.y) || !(flat > 0.0f)) return;
  ahead = ahead * (1.0f / flat);
  // Shifting the pivot along the ground carries the whole view with it:
  // the target comes up to that row where its ground meets the row's sight.
  const BrelVec3 meets = eye + dir * ((eye.y - at.y) / -dir.y);
  const float shift = (at - meets).Dot(ahead);
  if (shift < 0.0f) m_vPivot = m_vPivot + ahead * shift;
}

BrelVec3 CGameCamera::InTargetView(const BrelVec3& pivot, const BrelVec3& point) const {
  BrelNode place("target view");
  place.Translate(pivot);
  place.RotateY(m_fTarget[2]);
  place.RotateX(m_fTarget[1]);
  place.WTranslate(0.0f, m_fTarget[3], 0.0f);
  place.TranslateZ(m_fTarget[0]);
  return place.GetMatrix().AffineInverse().TransformPoint(point);
}

bool CGameCamera::InOpenPart(const BrelVec3& pivot, const BrelVec3& point) const {
  const BrelVec3 local = InTargetView(pivot, point);
  const float ty = BrelMath::Tan(GetOwnFov() * 0.5f * kDeg);
  const float tx = ty * GetAspect();
  if (!(local.z > 0.0f) || !(ty > 0.0f) || !(tx > 0.0f)) return false;
  const float x = local.x / (local.z * tx);
  const float row = 0.5f + 0.5f * local.y / (local.z * ty);
  return x >= -kOpenSide && x <= kOpenSide && row >= kLowestRow && row <= kOpenTop;
}

void CGameCamera::FrameTheBall() {
  if (GetKind() == kCamScroll || GetKind() == kCamTracking || !m_pHost || !m_pHost->World()) return;
  const IMatchActor* own = OwnPlayer();
  if (!own || GetTarget() != own) return;
  BrelVec3 ball;
  float yaw = 0.0f;
  if (!m_pHost->PlaceOf(m_pHost->World()->Ball(), ball, yaw)) return;
  BrelVec3 to = ball - m_vTargetPivot;
  to.y = 0.0f;
  const float reach = to.Length();
  if (!(reach > 0.0f) || reach >= kFrameFar || InOpenPart(m_vTargetPivot, ball)) return;
  // The least share of the way that brings it in (the picture moves with
  // the pivot), found by halving; the most allowed when none does.
  float lo = 0.0f, hi = std::min(0.5f, kMostFrameShift / reach);
  if (InOpenPart(m_vTargetPivot + to * hi, ball)) {
    for (int i = 0; i < 12; ++i) {
      const float mid = (lo + hi) * 0.5f;
      (InOpenPart(m_vTargetPivot + to * mid, ball) ? hi : lo) = mid;
    }
  }
  const float weight = reach <= kFrameNear ? 1.0f : (kFrameFar - reach) / (kFrameFar - kFrameNear);
  m_vTargetPivot = m_vTargetPivot + to * (hi * weight);
}

void CGameCamera::FrameTheLineUp() {
  const CMapInfo* map = m_pHost ? m_pHost->Map() : nullptr;
  if (!map || !m_pHost->HalfTimeBreak() || GetKind() == kCamScroll || GetKind() == kCamTracking) return;
  if (map->m_goalGates.size() < 2) return;
  const IMatchActor* own = OwnPlayer();
  BrelVec3 at;
  float facing = 0.0f;
  if (!own || GetTarget() != own || !m_pHost->PlaceOf(own, at, facing)) return;
  const float ty = BrelMath::Tan(GetOwnFov() * 0.5f * kDeg);
  const float tx = ty * GetAspect();
  if (!(tx > 0.0f)) return;
  // Across the view (on the ground), how far the pivot stands from the
  // line through both goals.
  const float yaw = m_fTarget[2];
  const BrelVec3 side(BrelMath::Cos(yaw), 0.0f, -BrelMath::Sin(yaw));
  const BrelVec3 a = map->m_goalGates[0].position, b = map->m_goalGates[1].position;
  BrelVec3 length(b.x - a.x, 0.0f, b.z - a.z);
  if (!(length.Length() > 0.0f)) return;
  length = length.Normalized();
  BrelVec3 off = m_vTargetPivot - a;
  off.y = 0.0f;
  off = off - length * off.Dot(length);
  const float across = off.Dot(side);
  if (BrelMath::Abs(across) < 0.01f) return;
  const BrelVec3 toLine = side * -across;
  const auto placed = [&](float share) {
    const BrelVec3 local = InTargetView(m_vTargetPivot + toLine * share, at);
    return local.z > 0.0f && BrelMath::Abs(local.x / (local.z * tx)) <= kLineUpSide;
  };
  if (!placed(0.0f)) return;
  float lo = 0.0f, hi = 1.0f;
  if (!placed(hi)) {
    for (int i = 0; i < 20; ++i) {
      const float mid = 0.5f * (lo + hi);
      (placed(mid) ? lo : hi) = mid;
    }
    hi = lo;
  }
  m_vTargetPivot = m_vTargetPivot + toLine * hi;
}

void CGameCamera::StandOverTheGround() {
  const CMapInfo* map = m_pHost ? m_pHost->Map() : nullptr;
  if (!map || !(m_fTarget[0] < 0.0f)) return;
  const float yaw = m_fTarget[2];
  const BrelVec3 forward(BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw));
  // How far behind the pivot (along the view's ground direction) the
  // picture may reach over its bottom bars, the tightest line deciding.
  float allowed = -1.0f;
  for (const GoalGateRecord& gate : map->m_goalGates) {
    BrelVec3 n;
    if (!IntoThePitch(gate, n)) continue;
    float room = (m_vTargetPivot - gate.position).Dot(n);
    if (room < 0.0f) {
      // Past the line (in the net): the view looks at the line before him.
      m_vTargetPivot = m_vTargetPivot - n * room;
      room = 0.0f;
    }
    // How squarely the view backs towards this line.
    const float k = forward.Dot(n);
    if (k <= 0.05f) continue;
    const float reach = (room + kGroundPastLine) / k;
    if (allowed < 0.0f || reach < allowed) allowed = reach;
  }
  if (allowed < 0.0f) return;
  // The sight over the bars' top, at t below the picture's middle: the
  // ground it meets lies t(b^2 + h^2) / (h + t b) behind the pivot for a
  // camera b back and h up.
  const float t = (1.0f - 2.0f * kBarsRow) * BrelMath::Tan(GetOwnFov() * 0.5f * kDeg);
  const float d = -m_fTarget[0];
  const float h = d * BrelMath::Sin(m_fTarget[1]);
  const float b = d * BrelMath::Cos(m_fTarget[1]);
  if (!(h > 0.0f) || !(b > 0.0f)) return;
  const auto behind = [t](float back, float up) { return t * (back * back + up * up) / (up + t * back); };
  if (behind(b, h) <= allowed) return;
  const float steepBack = h / BrelMath::Tan(kSteepest);
  if (steepBack < b && behind(steepBack, h) <= allowed) {
    // At the same height, nearer: the larger root of
    // t b^2 - allowed t b + t h^2 - allowed h = 0.
    const float disc = allowed * allowed * t * t - 4.0f * t * (t * h * h - allowed * h);
    float back = disc > 0.0f ? (allowed * t + BrelMath::Sqrt(disc)) / (2.0f * t) : steepBack;
    back = back < steepBack ? steepBack : back > b ? b : back;
    m_fTarget[1] = BrelMath::Atan2(h, back);
    m_fTarget[0] = -BrelMath::Sqrt(back * back + h * h);
    return;
  }
  // At the steepest, nearer: the ground over the bars lies distance x
  // sin(atan t) / sin(pitch + atan t) behind the pivot.
  const float under = BrelMath::Atan2(t, 1.0f);
  const float pitch = std::max(m_fTarget[1], kSteepest);
  const float most = d * BrelMath::Sin(under) / BrelMath::Sin(pitch + under);
  const float scale = most > 0.0f ? allowed / most : 1.0f;
  const float nearer = std::max(std::min(d, d * scale), std::min(d, kNearestOverLine));
  m_fTarget[1] = pitch;
  m_fTarget[0] = -nearer;
}

void CGameCamera::LeadOffTheLines() {
  const CMapInfo* map = m_pHost ? m_pHost->Map() : nullptr;
  if (!map || GetKind() == kCamScroll || GetKind() == kCamTracking || !(m_fTarget[0] < 0.0f)) return;
  BrelVec3 feet;
  float facing = 0.0f;
  if (!m_pHost->PlaceOf(GetTarget(), feet, facing)) return;
  const float yaw = m_fTarget[2];
  const BrelVec3 forward(BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw));
  // The ground over the bars, behind the pivot (StandOverTheGround's sight).
  const float t = (1.0f - 2.0f * kBarsRow) * BrelMath::Tan(GetOwnFov() * 0.5f * kDeg);
  const float d = -m_fTarget[0];
  const float h = d * BrelMath::Sin(m_fTarget[1]);
  const float b = d * BrelMath::Cos(m_fTarget[1]);
  if (!(h > 0.0f) || !(b > 0.0f) || !(h + t * b > 0.0f)) return;
  const float behind = t * (b * b + h * h) / (h + t * b);
  // The most it may reach behind the pivot, the tightest line deciding.
  float excess = 0.0f;
  for (const GoalGateRecord& gate : map->m_goalGates) {
    BrelVec3 n;
    if (!IntoThePitch(gate, n)) continue;
    const float k = forward.Dot(n);
    if (k <= 0.05f) continue;
    const float room = std::max((m_vTargetPivot - gate.position).Dot(n), 0.0f);
    // Each metre ahead gives a metre more of it.
    excess = std::max(excess, behind - (room + kGroundPastLine) / k);
  }
  if (!(excess > 0.0f)) return;
  const auto over = [&](float lead) { return TargetRow(m_vTargetPivot + forward * lead, feet) >= kLowestRow + kLeadRoom; };
  float lead = std::min(excess, kMostLead);
  if (!over(0.0f)) return;
  if (!over(lead)) {
    float lo = 0.0f, hi = lead;
    for (int i = 0; i < 16; ++i) {
      const float mid = 0.5f * (lo + hi);
      (over(mid) ? lo : hi) = mid;
    }
    lead = lo;
  }
  m_vTargetPivot = m_vTargetPivot + forward * lead;
}

void CGameCamera::KeepTheGoalUnderTheBars() {
  const CMapInfo* map = m_pHost ? m_pHost->Map() : nullptr;
  if (!map || !(m_fTarget[0] < 0.0f)) return;
  const float yaw = m_fTarget[2];
  const BrelVec3 forward(BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw));
  const BrelVec3 side(forward.z, 0.0f, -forward.x);
  // How far under the picture's middle its bottom edge looks: the HUD's
  // bottom band is not solid all across (the frame showed between its
  // plates), so the frame stays under the picture.
  const float under = GetOwnFov() * 0.5f * kDeg;
  for (const GoalGateRecord& gate : map->m_goalGates) {
    BrelVec3 n;
    if (!IntoThePitch(gate, n)) continue;
    const float k = forward.Dot(n);
    if (k <= 0.05f) continue;
    // Only the line's part that holds the goal: the view's middle column
    // reaching the line between its posts (and a stride more).
    const BrelVec3 off = m_vTargetPivot - gate.position;
    const float halfWidth = (gate.postA - gate.position).Length();
    const float room = off.Dot(n);
    if (room < 0.0f) continue;
    const float line = room / k;  // along the view, behind the pivot
    const BrelVec3 crossing = off - forward * line;
    if (BrelMath::Abs(crossing.Dot(side)) > halfWidth + kGoalSideRoom) continue;
    // The sight along the picture's bottom edge passes the line over the
    // crossbar (the goal then stands under the picture), or the eye stands
    // before the line.
    const auto clear = [&](float back, float up) {
      if (back <= line) return true;
      const float down = BrelMath::Atan2(up, back) + under;
      if (down >= BrelMath::HALF_PI) return true;
      return up - (back - line) * BrelMath::Tan(down) >= kGoalFrameTop;
    };
    const float d = -m_fTarget[0];
    const float h = d * BrelMath::Sin(m_fTarget[1]);
    const float b = d * BrelMath::Cos(m_fTarget[1]);
    if (!(h > 0.0f) || !(b > 0.0f) || clear(b, h)) continue;
    // Nearer at the same height, more steeply, up to kSteepest; then in at
    // that pitch, no nearer than kNearestOverLine: the least of that way
    // that clears the goal (each part of it raises the sight at the line),
    // all of it when none does.
    const float steepBack = std::min(b, h / BrelMath::Tan(kSteepest));
    const float steepDistance = BrelMath::Sqrt(steepBack * steepBack + h * h);
    const float nearest = std::min(steepDistance, kNearestOverLine);
    const float pitchThere = BrelMath::Atan2(h, steepBack);
    const auto place = [&](float s, float& back, float& up) {
      if (s <= 0.5f) {
        back = b + (steepBack - b) * (2.0f * s);
        up = h;
      } else {
        const float dist = steepDistance + (nearest - steepDistance) * (2.0f * s - 1.0f);
        back = dist * BrelMath::Cos(pitchThere);
        up = dist * BrelMath::Sin(pitchThere);
      }
    };
    float lo = 0.0f, hi = 1.0f, back = b, up = h;
    for (int i = 0; i < 24; ++i) {
      const float mid = 0.5f * (lo + hi);
      place(mid, back, up);
      if (clear(back, up)) hi = mid;
      else lo = mid;
    }
    place(hi, back, up);
    m_fTarget[1] = BrelMath::Atan2(up, back);
    m_fTarget[0] = -BrelMath::Sqrt(back * back + up * up);
  }
}

void CGameCamera::ShowTheGoalAheadUnderThePlates() {
  const CMapInfo* map = m_pHost ? m_pHost->Map() : nullptr;
  // Not the person's scrolled view, nor the tracking view, whose look
  // across the pitch turns with him rather than looking at that goal.
  if (!map || GetKind() == kCamScroll || GetKind() == kCamTracking || !(m_fTarget[0] < 0.0f)) return;
  const IMatchActor* own = OwnPlayer();
  BrelVec3 feet;
  float facing = 0.0f;
  if (!own || GetTarget() != own || !m_pHost->PlaceOf(own, feet, facing)) return;
  const float ty = BrelMath::Tan(GetOwnFov() * 0.5f * kDeg);
  const float tx = ty * GetAspect();
  if (!(ty > 0.0f) || !(tx > 0.0f)) return;
  const float yaw = m_fTarget[2];
  const BrelVec3 forward(BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw));
  // The goal ahead: before him and the eye, within the picture's width
  // (his own goal stands before the eye too when it looks over it).
  const GoalGateRecord* ahead = nullptr;
  for (const GoalGateRecord& gate : map->m_goalGates) {
    const BrelVec3 local = InTargetView(m_vTargetPivot, gate.position + BrelVec3(0.0f, kGoalFrameTop, 0.0f));
    if ((gate.position - m_vTargetPivot).Dot(forward) > 0.0f && local.z > 0.0f &&
        BrelMath::Abs(local.x / (local.z * tx)) <= kOpenSide)
      ahead = &gate;
  }
  if (!ahead) return;
  const BrelVec3 bar = ahead->position + BrelVec3(0.0f, kGoalFrameTop, 0.0f);
  if (TargetRow(m_vTargetPivot, bar) <= kOpenTop) return;
  const float settingsPitch = m_fTarget[1], settingsDistance = m_fTarget[0];
  const BrelVec3 settingsPivot = m_vTargetPivot;
  // The view at a pitch with the pivot `lead` ahead, after the goal lines'
  // own corrections (which only ever look steeper and come nearer).
  const auto view = [&](float pitch, float lead) {
    m_fTarget[0] = settingsDistance;
    m_fTarget[1] = pitch;
    m_vTargetPivot = settingsPivot + forward * lead;
    StandOverTheGround();
    KeepTheGoalUnderTheBars();
  };
  const auto kept = [&](float pitch) {
    return BrelMath::Abs(m_fTarget[1] - pitch) < 1e-5f && BrelMath::Abs(m_fTarget[0] - settingsDistance) < 1e-4f;
  };
  // The most lead that keeps him clear over the bars at a pitch.
  const auto mostLead = [&](float pitch) {
    m_fTarget[0] = settingsDistance;
    m_fTarget[1] = pitch;
    const auto over = [&](float lead) { return TargetRow(settingsPivot + forward * lead, feet) >= kLowestRow + kLeadRoom; };
    if (!over(0.0f)) return 0.0f;
    if (over(kMostLead)) return kMostLead;
    float lo = 0.0f, hi = kMostLead;
    for (int i = 0; i < 16; ++i) {
      const float mid = 0.5f * (lo + hi);
      (over(mid) ? lo : hi) = mid;
    }
    return lo;
  };
  // At a pitch, the least lead (up to `bound`) that the goal lines'
  // corrections leave alone: by his own goal line the view stood over the
  // ground past it, or over the own goal's frame, and looked steeply down.
  const auto leadFor = [&](float pitch, float bound) {
    view(pitch, 0.0f);
    if (kept(pitch)) return 0.0f;
    view(pitch, bound);
    if (!kept(pitch)) return bound;
    float lo = 0.0f, hi = bound;
    for (int i = 0; i < 16; ++i) {
      const float mid = 0.5f * (lo + hi);
      view(pitch, mid);
      (kept(pitch) ? hi : lo) = mid;
    }
    return hi;
  };
  // The view of a share of the flattening: where the lead it needs would
  // drop him under the bars, the flattening and the lead fade out over
  // kLeadFade of that want, back to the settings' view and its corrections.
  struct SLeant {
    float pitch, lead;
  };
  const auto leant = [&](float share) {
    const float pitch = std::max(settingsPitch - kMostFlatter * share, 0.0f);
    const float most = mostLead(pitch);
    const float need = leadFor(pitch, most + kLeadFade);
    const float fade = std::clamp(1.0f - (need - most) / kLeadFade, 0.0f, 1.0f);
    return SLeant{settingsPitch + (pitch - settingsPitch) * fade, std::min(need, most) * fade};
  };
  const auto shows = [&](float share) {
    const SLeant v = leant(share);
    view(v.pitch, v.lead);
    return TargetRow(m_vTargetPivot, bar) <= kOpenTop;
  };
  // The least flattening that shows the bar; all of it when none does.
  float lo = 0.0f, hi = 1.0f;
  if (shows(hi)) {
    for (int i = 0; i < 16; ++i) {
      const float mid = 0.5f * (lo + hi);
      (shows(mid) ? hi : lo) = mid;
    }
  }
  const SLeant v = leant(hi);
  // The corrections run again after this, on this view.
  m_fTarget[0] = settingsDistance;
  m_fTarget[1] = v.pitch;
  m_vTargetPivot = settingsPivot + forward * v.lead;
}

float CGameCamera::TargetRow(const BrelVec3& pivot, const BrelVec3& point) const {
  const BrelVec3 local = InTargetView(pivot, point);
  const float ty = BrelMath::Tan(GetOwnFov() * 0.5f * kDeg);
  if (!(local.z > 0.0f) || !(ty > 0.0f)) return 2.0f;
  return 0.5f + 0.5f * local.y / (local.z * ty);
}

void CGameCamera::KeepTargetUnderThePlates() {
  BrelVec3 at;
  float yaw = 0.0f;
  if (!m_pHost || !m_pHost->PlaceOf(GetTarget(), at, yaw)) return;
  const BrelVec3 head = at + BrelVec3(0.0f, kBodyHeight, 0.0f);
  if (TargetRow(m_vTargetPivot, head) <= kOpenTop) return;
  // Past a line (in an end stand) the pivot held at the line left him up
  // under the score plates: it goes his way by as little as brings his
  // head under them, all the way to him when nothing less does.
  BrelVec3 to = at - m_vTargetPivot;
  to.y = 0.0f;
  if (!(to.Length() > 0.0f)) return;
  float lo = 0.0f, hi = 1.0f;
  for (int i = 0; i < 24; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (TargetRow(m_vTargetPivot + to * mid, head) <= kOpenTop) hi = mid;
    else lo = mid;
  }
  m_vTargetPivot = m_vTargetPivot + to * hi;
}

// ---- The camera kinds ----

float CTopCamera::GetTargetDistance() { return Setting(&CGameSetting::cameraTopDistance, -60.0f); }
float CTopCamera::GetTargetPitch() { return Setting(&CGameSetting::cameraTopPitch, 90.0f) * kDeg; }
float CTopCamera::GetTargetHeight() { return Setting(&CGameSetting::cameraTopTranY, 0.0f); }
float CTopCamera::GetTargetYaw() {
  // The setting's turn from the picture the minimap shows: the own team's
  // goal on the left and its attack to the right in either half, so the
  // view from above and the corner plate's pitch read the same way (the
  // setting's yaw alone turned it half round for one side).
  return Setting(&CGameSetting::cameraTopYaw, 0.0f) * kDeg + TeamSideYaw() - BrelMath::HALF_PI;
}

bool ICameraHost::PlaceOf(const IMatchActor* actor, BrelVec3& pos, float& yaw) const {
  const IMatchActorView* v = ViewOf(actor);
  if (!v) return false;
  pos = v->GetPosition();
  yaw = v->GetYaw();
  return true;
}

const IMatchActor* ICameraHost::BallHolder() const {
  const CMatchWorld* world = World();
  const IMatchActorView* ball = world ? ViewOf(world->Ball()) : nullptr;
  return ball && ball->GetHolderId() >= 0 ? world->FindPlayer(ball->GetHolderId()) : nullptr;
}

namespace {
// Where the ball's holder stands and faces; false while the ball is free.
bool HolderPlace(const ICameraHost* host, BrelVec3& pos, float& yaw) {
  return host && host->PlaceOf(host->BallHolder(), pos, yaw);
}
}  // namespace

float CHolderCamera::GetTargetYaw() {
  BrelVec3 pos;
  float heading = 0.0f;
  if (!HolderPlace(m_pHost, pos, heading)) return m_fYaw;
  float yaw = heading - 135.0f * kDeg;
  while (yaw > BrelMath::PI) yaw -= BrelMath::TWO_PI;
  while (yaw <= -BrelMath::PI) yaw += BrelMath::TWO_PI;
  return yaw;
}

BrelVec3 CHolderCamera::GetTargetPosition() {
  BrelVec3 pos;
  float yaw = 0.0f;
  return HolderPlace(m_pHost, pos, yaw) ? pos : m_vPivot;
}

float CGameCamera::ClearOfTheStands(const BrelVec3& from, const BrelVec3& back, float reach) const {
  float clear = reach;
  for (const SCameraOccluder& o : m_occluders) {
    if (!o.node) continue;
    const BrelAABB box = BrelAABB::FromTransformedAABB(o.box, o.node->GetWorldMatrix());
    float t = 0.0f;
    if (box.Contains(from) || !box.RayIntersection(from, back, &t) || t >= clear) continue;
    clear = t;
  }
  if (clear >= reach) return reach;
  constexpr float kMargin = 0.5f;
  return clear - kMargin > kMargin ? clear - kMargin : kMargin;
}

float CGoalCamera::StandClearDistance(const BrelVec3& from, const BrelVec3& back) const {
  return ClearOfTheStands(from, back, BrelMath::Abs(m_aDistance[Shot()]));
}

CGoalCamera::SShotPlace CGoalCamera::Place() const {
  const int shot = Shot();
  const float distance = m_aDistance[shot];
  const float height = m_aHeight[shot];
  if (distance == 0.0f) return {distance, height, m_aYaw[shot], m_aPitch[shot]};
  const float sign = distance < 0.0f ? -1.0f : 1.0f;
  // Where the shot looks from and along which line it backs away: the
  // orbit's own steps, at the distances 0 and 1 (the height is a move
  // along world Y, so it only lifts that line).
  const auto line = [&](float yaw, float pitch, BrelVec3& from, BrelVec3& back) {
    BrelNode place("goal shot");
    place.Translate(m_aPoint[shot]);
    place.RotateY(yaw);
    place.RotateX(pitch);
    place.WTranslate(0.0f, height, 0.0f);
    from = place.GetMatrix().GetTranslation();
    place.TranslateZ(sign);
    back = place.GetMatrix().GetTranslation() - from;
  };
  // The shot's own line first, then turned round its point and tilted
  // over the heads, always in this order: the first place on one of these
  // lines, from the shot's own distance inwards, with nobody on it and a
  // clear sight of the point; the same figures give the same place every
  // time. A place nearer than kReadableShare of the shot's distance comes
  // only when no line has one further out: closed in (a stand cutting the
  // line short, a crowd on it) the figures filled the picture, where a
  // turn round the point kept it readable.
  constexpr float kTurns[] = {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f};
  constexpr float kLifts[] = {0.0f, 0.35f, 0.7f, 1.0f, 1.3f};
  constexpr size_t kNearTurns = 5;
  float nearest = kNearestShot;
  const auto tryLine = [&](float turn, float lift, SShotPlace& out) {
    const float yaw = m_aYaw[shot] + turn * kDeg;
    const float pitch = std::min(m_aPitch[shot] - lift * sign, 1.4f);  // up over the point
    BrelVec3 from, back;
    line(yaw, pitch, from, back);
    const float reach = StandClearDistance(from, back);
    if (reach < nearest && nearest > kNearestShot) return false;
    const int steps = reach > nearest ? static_cast<int>((reach - nearest) / kCloseInStep) : 0;
    for (int i = 0; i <= steps; ++i) {
      const float t = reach - kCloseInStep * static_cast<float>(i);
      const BrelVec3 eye = from + back * t;
      if (FigureAt(eye, kFigureClearance) || FigureBeforeEye(eye, from, t) || SightBlocked(eye, from)) continue;
      out = {sign * t, height, yaw, pitch};
      return true;
    }
    return false;
  };
  SShotPlace found{};
  for (const float least : {std::max(kNearestShot, kReadableShare * BrelMath::Abs(distance)), kNearestShot}) {
    nearest = least;
    for (int pass = 0; pass < 3; ++pass) {
      // Level and tilted views from the shot's side, then from the others,
      // then steeply from anywhere.
      const size_t first = pass == 1 ? kNearTurns : 0, last = pass == 0 ? kNearTurns : std::size(kTurns);
      const size_t liftFirst = pass == 2 ? 3 : 0, liftLast = pass == 2 ? std::size(kLifts) : 3;
      for (size_t l = liftFirst; l < liftLast; ++l)
        for (size_t k = first; k < last; ++k)
          if (tryLine(kTurns[k], kLifts[l], found)) return found;
    }
  }
  // Crowded all round: the shot's own place, over the heads there (each
  // figure lifted over is lower than the place, so this ends).
  BrelVec3 from, back;
  line(m_aYaw[shot], m_aPitch[shot], from, back);
  const float reach = StandClearDistance(from, back);
  BrelVec3 eye = from + back * reach;
  const float low = eye.y;
  while (const IMatchActor* f = FigureAt(eye, kFigureClearance)) {
    BrelVec3 at;
    float yaw = 0.0f;
    if (!m_pHost->PlaceOf(f, at, yaw)) break;
    eye.y = at.y + kBodyHeight + kFigureClearance + 0.01f;
  }
  return {sign * reach, height + (eye.y - low), m_aYaw[shot], m_aPitch[shot]};
}

bool CGoalCamera::SightBlocked(const BrelVec3& eye, const BrelVec3& seen) const {
  const BrelVec3 to = seen - eye;
  const float length = to.Length();
  if (!(length > 0.0f)) return false;
  const BrelVec3 dir = to * (1.0f / length);
  // The figure the shot looks at (the scorer, the holder, a keeper on his
  // line) is what it shows.
  const bool body = FirstBody(m_pHost, 0.0f, [&](const BrelAABB& b) {
                      float hit = 0.0f;
                      return !b.Contains(seen) && b.RayIntersection(eye, dir, &hit) && hit < length;
                    }) != nullptr;
  return body || SightCrossesANet(eye, seen);
}

bool CGoalCamera::SightCrossesANet(const BrelVec3& eye, const BrelVec3& seen) const {
  const CMapInfo* map = m_pHost ? m_pHost->Map() : nullptr;
  if (!map) return false;
  for (const GoalGateRecord& gate : map->m_goalGates) {
    BrelVec3 n(gate.direction.x, 0.0f, gate.direction.z);
    const float flat = n.Length();
    if (!(flat > 0.0f)) continue;
    n = n * (1.0f / flat);
    const BrelVec3 side(-n.z, 0.0f, n.x);
    // In the goal's own frame: out of the mouth, across it, up.
    const auto local = [&](const BrelVec3& p) {
      const BrelVec3 d = p - gate.position;
      return BrelVec3(d.Dot(n), d.Dot(side), p.y - gate.position.y);
    };
    const BrelVec3 e = local(eye), s = local(seen);
    const float w = map->m_goalHalfWidth, c = kFrameRoom;
    // An eye in the net or near it sees the mesh or a post first, filling
    // a side of the picture.
    if (BrelAABB(BrelVec3(-kNetDepth - c, -w - c, -1.0f), BrelVec3(c, w + c, kNetTop + c)).Contains(e)) return true;
    const BrelVec3 to = s - e;
    const float length = to.Length();
    if (!(length > 0.0f)) continue;
    const BrelVec3 dir = to * (1.0f / length);
    // The back, both sides with their posts, and the roof with the bar:
    // only the open mouth lets a sight in.
    const float t = kNetPanel;
    const BrelAABB panels[] = {
        BrelAABB(BrelVec3(-kNetDepth - t, -w - t, 0.0f), BrelVec3(-kNetDepth, w + t, kNetTop)),
        BrelAABB(BrelVec3(-kNetDepth, w, 0.0f), BrelVec3(t, w + t, kNetTop)),
        BrelAABB(BrelVec3(-kNetDepth, -w - t, 0.0f), BrelVec3(t, -w, kNetTop)),
        BrelAABB(BrelVec3(-kNetDepth - t, -w - t, kNetTop - t), BrelVec3(t, w + t, kNetTop)),
    };
    for (const BrelAABB& panel : panels) {
      float hit = 0.0f;
      if (panel.Contains(e) || (panel.RayIntersection(e, dir, &hit) && hit < length)) return true;
    }
  }
  return false;
}

bool CGoalCamera::FigureBeforeEye(const BrelVec3& eye, const BrelVec3& seen, float length) const {
  if (!(length > 0.0f)) return false;
  // The stretch of the sight that a body would fill the picture from; the
  // figure at the point looked at (the scorer) stays beyond it.
  const float reach = std::min(kBodyBeforeEye, length - kNearestShot * 0.5f);
  if (!(reach > 0.0f)) return false;
  const BrelVec3 dir = (seen - eye) * (1.0f / length);
  return FirstBody(m_pHost, kFigureClearance, [&](const BrelAABB& body) {
           float hit = 0.0f;
           return body.RayIntersection(eye, dir, &hit) && hit < reach;
         }) != nullptr;
}

bool CGoalCamera::SmoothedEyeBlocked() const {
  if (m_fDistance == 0.0f) return false;
  BrelNode place("goal glide");
  place.Translate(m_vPivot);
  place.RotateY(m_fYaw);
  place.RotateX(m_fPitch);
  place.WTranslate(0.0f, m_fHeight, 0.0f);
  const BrelVec3 from = place.GetMatrix().GetTranslation();
  place.TranslateZ(m_fDistance);
  const BrelVec3 eye = place.GetMatrix().GetTranslation();
  return FigureAt(eye, kFigureClearance) || FigureBeforeEye(eye, from, BrelMath::Abs(m_fDistance));
}

float CGoalCamera::GetTargetDistance() { return Place().distance; }
float CGoalCamera::GetTargetHeight() { return Place().height; }
float CGoalCamera::GetTargetYaw() { return Place().yaw; }
float CGoalCamera::GetTargetPitch() { return Place().pitch; }

void CGoalCamera::AimAtGoal(const BrelVec3& gate, const BrelVec3& facing, const BrelVec3& shooter, float yaw) {
  const float distance[3] = {-8.0f, -10.0f, -5.0f}, pitch[3] = {0.0f, 0.2f, 0.0f};
  float turn = yaw - 135.0f * kDeg;
  if (turn < -BrelMath::PI) turn += BrelMath::TWO_PI;
  if (turn > BrelMath::PI) turn -= BrelMath::TWO_PI;
  const float yaws[3] = {BrelMath::Atan2(-facing.x, -facing.z), BrelMath::Atan2(gate.x - shooter.x, gate.z - shooter.z), turn};
  const BrelVec3 points[3] = {gate, shooter, shooter};
  for (int i = 0; i < 3; ++i) {
    m_aDistance[i] = distance[i];
    m_aPitch[i] = pitch[i];
    m_aHeight[i] = 1.0f;
    m_aYaw[i] = yaws[i];
    m_aPoint[i] = points[i];
  }
}

void CGoalCamera::SetScorer(const IMatchActor* scorer) {
  m_bHasScorer = scorer != nullptr;
  if (scorer) {
    m_scorerKind = scorer->Kind();
    m_nScorerId = scorer->Id();
  }
}

const IMatchActor* CGoalCamera::Scorer() const {
  return m_bHasScorer && m_pHost && m_pHost->World() ? m_pHost->World()->FindActor(m_scorerKind, m_nScorerId) : nullptr;
}

bool CGoalCamera::Update(float dt, bool force, bool recurse) {
  if (m_nShot == 2) {
    float yaw = 0.0f;
    BrelVec3 at;
    // The centre spot with no one on it would be a picture of grass and
    // the far stand.
    if (HolderPlace(m_pHost, at, yaw))
      m_aPoint[2] = at;
    else if (m_pHost && m_pHost->PlaceOf(Scorer(), at, yaw))
      m_aPoint[2] = at;
  }
  return CGameCamera::Update(dt, force, recurse);
}

float CMapViewCamera::GetTargetPitch() {
  float pitch = 0, yaw = 0;
  BrelVec3 pivot;
  return m_pHost && m_pHost->MapView(pitch, yaw, pivot) ? pitch : 0.0f;
}

float CMapViewCamera::GetTargetYaw() {
  float pitch = 0, yaw = 0;
  BrelVec3 pivot;
  return m_pHost && m_pHost->MapView(pitch, yaw, pivot) ? yaw : 0.0f;
}

BrelVec3 CMapViewCamera::GetTargetPosition() {
  float pitch = 0, yaw = 0;
  BrelVec3 pivot;
  return m_pHost && m_pHost->MapView(pitch, yaw, pivot) ? pivot : BrelVec3();
}

float CFollowCamera::GetTargetYaw() {
  if (m_nView == 0 || m_nView == 1) {
    if (m_pHost) m_pHost->SetInputView(m_nView);
    return m_nView == 0 ? TeamSideYaw() : TrackingYaw();
  }
  return 0.0f;
}

BrelVec3 CScrollCamera::GetTargetPosition() {
  m_vScrolled = m_vScrolled + m_vVelocity;
  if (GetTarget()) {
    const BrelVec3 t = TargetActorPosition();
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; };
    m_vScrolled.x = clamp(m_vScrolled.x, t.x - 8.0f, t.x + 8.0f);
    m_vScrolled.z = clamp(m_vScrolled.z, t.z - 5.0f, t.z + 5.0f);
  }
  return m_vScrolled;
}

float CMissionOrbitCamera::GetTargetPitch() { return 30.0f * kDeg; }
float CMissionCamera::GetTargetPitch() { return 15.0f * kDeg; }

float CMissionCamera::GetTargetDistance() {
  const float distance = m_fOwnDistance;
  if (distance == 0.0f || m_occluders.empty()) return distance;
  // The line the orbit backs along from the target, at distances 0 and 1.
  BrelNode place("mission view");
  place.Translate(GetTargetPosition());
  place.RotateY(GetTargetYaw());
  place.RotateX(GetTargetPitch());
  place.WTranslate(0.0f, GetTargetHeight(), 0.0f);
  const BrelVec3 from = place.GetMatrix().GetTranslation();
  const float sign = distance < 0.0f ? -1.0f : 1.0f;
  place.TranslateZ(sign);
  const BrelVec3 back = place.GetMatrix().GetTranslation() - from;
  return sign * ClearOfTheStands(from, back, BrelMath::Abs(distance));
}
float CMissionSideCamera::GetTargetYaw() { return 90.0f * kDeg; }

CAnimationCamera::CAnimationCamera(ICameraHost* host) : CGameCamera(host) {
  const float edge = 0.02f;
  uint32_t bits;
  std::memcpy(&bits, &edge, sizeof bits);
  SetRenderState(2, g_pGameDataManager ? static_cast<uint32_t>(g_pGameDataManager->m_Options.Get(GameOptions::RENDER_FLAGS)) : 0u);
  SetRenderState(3, bits);
  m_fOwnFov = 67.0f;
  SetFov(m_fOwnFov);
  m_fPitch = 35.0f * kDeg;
  m_fDistance = -20.0f;
}

void CAnimationCamera::UpdateTransform() {
  CGameCamera::UpdateTransform();
  BrelNode* node = m_pHost ? m_pHost->CameraAnimationNode() : nullptr;
  if (!node) return;
  // A camera model's bone "camera" carries the path; a plain node its own.
  const BrelNode* bone = node->GetSubNode("camera");
  const BrelMat4& m = bone ? bone->GetWorldMatrix() : node->GetMatrix();
  if (!node->AreAllAnimationsStopped()) {
    TakeMatrix(m);
    m_bPlaying = true;
  } else if (m_bPlaying) {
    m_bPlaying = false;
    TakeMatrix(m);
    m_bEnded = true;
  }
}

void CAnimationCamera::TakeMatrix(const BrelMat4& m) {
  SetMatrix(m);
  // The orbit values of that picture, which the camera selected after the
  // animation copies: it goes on from where the fly-over ended instead of
  // from the centre spot at the grass's height. The orbit looks along its
  // +Z: (sin yaw cos pitch, -sin pitch, cos yaw cos pitch); the pivot is
  // the zoom distance ahead.
  const BrelVec3 forward = m.TransformVector(BrelVec3(0.0f, 0.0f, 1.0f)).Normalized();
  const float flat = BrelMath::Sqrt(forward.x * forward.x + forward.z * forward.z);
  if (flat <= 0.0f) return;  // straight up or down: no yaw to take
  m_fYaw = BrelMath::Atan2(forward.x, forward.z);
  m_fPitch = BrelMath::Atan2(-forward.y, flat);
  m_fHeight = 0.0f;
  m_fDistance = m_fZoomDistance;
  m_vPivot = m.GetTranslation() - forward * m_fDistance;
  m_fStep[0] = m_fStep[1] = m_fStep[2] = m_fStep[3] = 0.0f;
  m_vPivotStep = BrelVec3();
}

bool CAnimationCamera::Update(float dt, bool force, bool recurse) {
  const bool result = CGameCamera::Update(dt, force, recurse);
  // The mode's answer switches cameras (and moves the match world): only
  // once this camera's own update is done.
  if (m_bEnded) {
    m_bEnded = false;
    if (m_pHost) m_pHost->OnCameraAnimationEnd();
  }
  return result;
}

namespace {
const SceneCameraRecord* SceneRecord(const ICameraHost* host, int32_t index) {
  const CMapInfo* map = host ? host->Map() : nullptr;
  return map && index >= 0 && index < 5 ? &map->m_sceneCameras[index] : nullptr;
}
}  // namespace

float CSceneCamera::GetTargetDistance() {
  const SceneCameraRecord* r = SceneRecord(m_pHost, m_nIndex);
  return r ? r->distance : 0.0f;
}
float CSceneCamera::GetTargetPitch() {
  const SceneCameraRecord* r = SceneRecord(m_pHost, m_nIndex);
  return r ? r->pitch * kDeg : 0.0f;
}
float CSceneCamera::GetTargetHeight() {
  const SceneCameraRecord* r = SceneRecord(m_pHost, m_nIndex);
  return r ? r->tranY : 0.0f;
}
float CSceneCamera::GetTargetYaw() {
  const SceneCameraRecord* r = SceneRecord(m_pHost, m_nIndex);
  return r ? r->yaw * kDeg : 0.0f;
}
BrelVec3 CSceneCamera::GetTargetPosition() {
  const SceneCameraRecord* r = SceneRecord(m_pHost, m_nIndex);
  return r ? r->position : BrelVec3();
}

// ---- CGameCameraSet ----

CGameCameraSet::~CGameCameraSet() { Clear(); }

void CGameCameraSet::Put(std::unique_ptr<CGameCamera> camera) {
  camera->Dependent(false);  // the set owns its cameras, whatever parent they hang under
  camera->EnableUpdate(false);
  camera->EnableRender(false);
  // A switch hands the current camera's children (the world, the
  // listener) to the next one: room for them now, not at the first switch.
  camera->ReserveChildren(8);
  const int32_t kind = camera->GetKind();
  m_slots[static_cast<size_t>(kind)] = std::move(camera);
}

void CGameCameraSet::CreateMatchCameras() {
  Put(std::make_unique<CTeamSideCamera>(m_pHost));
  Put(std::make_unique<CTrackingCamera>(m_pHost));
  Put(std::make_unique<CTopCamera>(m_pHost));
  Put(std::make_unique<CHolderCamera>(m_pHost));
  Put(std::make_unique<CGoalCamera>(m_pHost));
  Put(std::make_unique<CMapViewCamera>(m_pHost));
  Put(std::make_unique<CFollowCamera>(m_pHost));
  Put(std::make_unique<CScrollCamera>(m_pHost));
  Put(std::make_unique<CAnimationCamera>(m_pHost));
  for (int32_t i = 0; i < 5; ++i) Put(std::make_unique<CSceneCamera>(m_pHost, i));
}

void CGameCameraSet::CreateMissionCameras() {
  Put(std::make_unique<CMissionOrbitCamera>(m_pHost));
  Put(std::make_unique<CMissionCamera>(m_pHost));
  Put(std::make_unique<CMissionSideCamera>(m_pHost));
}

CGameCamera* CGameCameraSet::Get(int32_t kind) const {
  return kind >= 0 && kind < kCamSlots ? m_slots[static_cast<size_t>(kind)].get() : nullptr;
}

void CGameCameraSet::Select(int32_t kind, bool rememberOld, bool handOver) {
  CGameCamera* next = Get(kind);
  if (!next) return;
  CGameCamera* old = m_pCurrent;
  if (old && old != next) {
    if (rememberOld) m_nKeptKind = old->GetKind();
    old->EnableUpdate(false);
    old->EnableRender(false);
    old->SetActive(false);
    while (old->GetChildCount() > 0) next->AddChild(old->GetChild(0));
    next->TakeOver(*old);
    next->SetMatrix(old->GetMatrix());
  } else if (!old && m_pWorld) {
    next->AddChild(m_pWorld);
  }
  next->SetSmooth(handOver);
  m_pCurrent = next;
  m_nCurrentKind = kind;
  next->EnableUpdate(true);
  next->EnableRender(true);
  next->SetActive(true);
  if (m_pHost && m_pHost->World()) next->SetTarget(m_pHost->World()->FindPlayer(m_pHost->OwnPlayerId()), false);
}

void CGameCameraSet::Clear() {
  // The world node belongs to the mode: take it off the camera first.
  if (m_pWorld && m_pWorld->GetParent()) m_pWorld->Detach();
  m_pWorld = nullptr;
  m_pCurrent = nullptr;
  m_nCurrentKind = m_nKeptKind = kCamNone;
  for (auto& slot : m_slots) slot.reset();
}
