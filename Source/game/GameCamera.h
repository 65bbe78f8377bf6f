#pragma once
// The match cameras. Every view is an orbit camera (pivot, yaw, pitch,
// height, distance along its own Z); CGameCamera moves one fifth of the
// remaining way to its kind's target values each update, turns the short
// way round, shakes, follows a target actor and fades the scene objects
// between itself and what it looks at. The kind of a camera is the index
// of its slot in the game mode's 18 camera slots (CGameCameraSet).
//
// The target is kept as the actor's kind and id and found again in the
// match world on every update, so a rollback that rebuilds an actor never
// leaves a camera holding a dead one.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelCamera.h"
#include "game/MatchActor.h"

class CMapInfo;
class CMatchWorld;

// What the cameras need from the game mode.
class ICameraHost {
 public:
  virtual ~ICameraHost() = default;
  virtual const CMatchWorld* World() const = 0;
  virtual int32_t OwnPlayerId() const = 0;
  virtual const CMapInfo* Map() const { return nullptr; }
  // The map's fixed view (pitch and yaw in radians); false without one.
  virtual bool MapView(float& /*pitch*/, float& /*yaw*/, BrelVec3& /*pivot*/) const { return false; }
  // The follow camera's view tells the input map how movement keys turn.
  virtual void SetInputView(int32_t /*view*/) {}
  // 0 until the second half starts, then 1 (to the end): the half whose
  // ends the team-side views take.
  virtual int32_t Half() const { return 0; }
  // Whether the half-time break runs (the teams lined up by the touch
  // lines, no one playing).
  virtual bool HalfTimeBreak() const { return false; }
  virtual void PlayGoalCameraSound(const BrelVec3& /*at*/) {}
  virtual BrelNode* CameraAnimationNode() const { return nullptr; }
  virtual void OnCameraAnimationEnd() {}
  virtual int32_t Fps() const { return 60; }
  // Where an actor stands and faces; false without a place. The base knows
  // actors with a view; the mode's host knows its characters and ball.
  virtual bool PlaceOf(const IMatchActor* actor, BrelVec3& pos, float& yaw) const;
  // The ball's holder (null while it is free).
  virtual const IMatchActor* BallHolder() const;
};

// The host a game mode fills in: its world, own id and map, the map's
// fixed view and the mode's reactions.
class CWorldCameraHost : public ICameraHost {
 public:
  const CMatchWorld* World() const override { return world; }
  int32_t OwnPlayerId() const override { return ownId; }
  const CMapInfo* Map() const override { return map; }
  bool MapView(float& pitch, float& yaw, BrelVec3& pivot) const override {
    if (!hasMapView) return false;
    pitch = mapViewPitch;
    yaw = mapViewYaw;
    pivot = mapViewPivot;
    return true;
  }
  void SetInputView(int32_t view) override {
    if (onInputView) onInputView(view);
  }
  int32_t Half() const override { return half ? half() : 0; }
  bool HalfTimeBreak() const override { return halfTimeBreak && halfTimeBreak(); }
  void PlayGoalCameraSound(const BrelVec3& at) override {
    if (onGoalSound) onGoalSound(at);
  }
  BrelNode* CameraAnimationNode() const override { return animationNode; }
  void OnCameraAnimationEnd() override {
    if (onAnimationEnd) onAnimationEnd();
  }
  int32_t Fps() const override { return fps; }
  bool PlaceOf(const IMatchActor* actor, BrelVec3& pos, float& yaw) const override {
    return placeOf ? placeOf(actor, pos, yaw) : ICameraHost::PlaceOf(actor, pos, yaw);
  }
  const IMatchActor* BallHolder() const override { return ballHolder ? ballHolder() : ICameraHost::BallHolder(); }

  const CMatchWorld* world = nullptr;
  int32_t ownId = -1;
  const CMapInfo* map = nullptr;
  bool hasMapView = false;
  float mapViewPitch = 0.0f;
  float mapViewYaw = 0.0f;
  BrelVec3 mapViewPivot;
  BrelNode* animationNode = nullptr;
  int32_t fps = 60;
  std::function<void(int32_t)> onInputView;
  std::function<int32_t()> half;
  std::function<bool()> halfTimeBreak;
  std::function<void(const BrelVec3&)> onGoalSound;
  std::function<void()> onAnimationEnd;
  std::function<bool(const IMatchActor*, BrelVec3&, float&)> placeOf;
  std::function<const IMatchActor*()> ballHolder;
};

enum EGameCameraKind : int32_t {
  kCamTeamSide = 0,
  kCamTracking = 1,
  kCamTop = 2,
  kCamHolder = 3,
  kCamGoal = 4,
  kCamMapView = 5,
  kCamFollow = 6,
  kCamScroll = 7,
  kCamMissionOrbit = 8,
  kCamMission = 10,
  kCamMissionSide = 11,
  kCamAnimation = 12,
  kCamScene0 = 13,
  kCamSlots = 18,
  kCamNone = 19,
};

class COrbitCamera : public BrelCamera {
 public:
  explicit COrbitCamera(const BrelString& name = BrelString("Camera")) : BrelCamera(name) {}
  const char* GetRuntimeClass() const override { return "COrbitCamera"; }
  // The orbit values of another camera (not its shake).
  virtual void CopyFrom(const COrbitCamera& other);
  virtual int32_t GetKind() const = 0;
  virtual void UpdateTransform();
  bool Update(float dt, bool force, bool recurse) override;

  float m_fDistance = 0.0f;
  float m_fPitch = 0.0f;
  float m_fYaw = 0.0f;
  float m_fHeight = 0.0f;
  BrelVec3 m_vPivot;
  int32_t m_nShakeLeft = 0;
  int32_t m_nShakeTotal = 0;
  float m_fShakePhase = 0.0f;
  float m_fShakeAmplitude = 0.0f;
};

struct SCameraOccluder {
  BrelNode* node = nullptr;  // not owned
  BrelAABB box;              // in the node's own space
};

class CGameCamera : public COrbitCamera {
 public:
  explicit CGameCamera(ICameraHost* host);
  ~CGameCamera() override;
  const char* GetRuntimeClass() const override { return "CGameCamera"; }

  virtual void TakeOver(const CGameCamera& previous);
  virtual float GetTargetDistance() { return m_fZoomDistance; }
  virtual float GetTargetPitch();
  virtual float GetTargetHeight();
  virtual float GetTargetYaw() { return 0.0f; }
  virtual BrelVec3 GetTargetPosition() { return TargetActorPosition(); }
  void UpdateTransform() override;

  void SetTarget(const IMatchActor* actor, bool onlyWhenAuto);
  // The target's actor kind (1 player, 2 ball, ...), 0 without one.
  int32_t GetTargetState() const;
  const IMatchActor* GetTarget() const;
  void SetFadeOccluders(bool on);
  bool IsFadingOccluders() const { return m_bFadeOccluders; }
  // The first occluder between the camera (as last placed) and `at`, by
  // the fading's own test; null when none is.
  BrelNode* OccluderBefore(const BrelVec3& at) const;
  // The first occluder between the camera and the ground that the lower
  // part of its picture shows; null when none is.
  BrelNode* OccluderOverGround() const;
  // The field player or keeper whose body (a box round where he stands,
  // grown by `clearance` on every side) holds `eye`; null when none does.
  const IMatchActor* FigureAt(const BrelVec3& eye, float clearance = 0.0f) const;
  // A figure's body as the cameras keep clear of it: half its width each
  // side of where he stands and his height.
  static constexpr float kBodyHalfWidth = 0.45f;
  static constexpr float kBodyHeight = 1.8f;
  // The pivot trails a running target by a few steps: one put back nearer
  // the camera, or running at it, dropped under the HUD's bars before it
  // caught up. Under this row from the picture's bottom (his feet) the
  // cameras that follow a figure carry the pivot back at once.
  static constexpr float kLowestRow = 0.32f;
  // By the goal lines (StandOverTheGround): the ground that runs past a
  // line, the steepest look down, the nearest view; the top of the HUD's
  // bottom bars, from the picture's bottom.
  static constexpr float kGroundPastLine = 1.5f;
  static constexpr float kSteepest = 40.0f * 0.0174532925199432957692f;
  // (40 degrees and 12: by his own line the view still shows the play round
  // him; at 60 and 8 it looked down on a heap of heads, their names stacked
  // and the ball a few strides off under the plates. The ground over the
  // bars may then reach a stride or two further, up to the end stand's
  // board behind him.)
  static constexpr float kNearestOverLine = 12.0f;
  static constexpr float kBarsRow = 1.0f / 6.0f;
  // A goal's crossbar with room over it, and the stride past its posts
  // where the frame still stands in the view's middle (KeepTheGoalUnderTheBars).
  static constexpr float kGoalFrameTop = 3.0f, kGoalSideRoom = 1.5f;
  // Framing the ball near the followed own player (FrameTheBall).
  static constexpr float kFrameNear = 10.0f, kFrameFar = 15.0f, kMostFrameShift = 5.0f;
  static constexpr float kOpenSide = 0.85f, kOpenTop = 0.85f;
  // Where the half-time line-up's own player stands, of the way from the
  // picture's middle to its side edge (FrameTheLineUp).
  static constexpr float kLineUpSide = 0.7f;
  // The most a view looks flatter to show the goal ahead under the plates,
  // the most its pivot goes ahead of him then, and the room he keeps over
  // the bars' row when it does.
  static constexpr float kMostFlatter = 10.0f * 0.0174532925199432957692f;
  static constexpr float kMostLead = 7.0f;
  static constexpr float kLeadRoom = 0.04f;
  // Where more lead than that would be wanted, both fade out over this
  // much more of it (by his own goal line no lead shows that goal).
  static constexpr float kLeadFade = 6.0f;
  void StartShake(int32_t frames, float amplitude);
  // Follow cameras: the view of the goal box the own player stands in.
  void PickGoalBoxView();
  // Goal camera shots.
  void ResetShot() { m_nShot = 0; }
  void StartGoalShake();
  void NextShot();

  // The match moves its figures after the scene's update has run: the
  // owner steps the current camera once the world has moved, and the
  // scene update that follows keeps that picture instead of stepping it
  // again, so the view centres where its target stands this step, not
  // where he stood the step before. Not recursive: the camera's children
  // (the match world) have their own update.
  void StepAfterWorld(float dt);

  void SetActive(bool on) {
    m_bActive = on;
    if (!on) m_bStepped = false;
  }
  bool IsActive() const { return m_bActive; }
  void SetSmooth(bool on) { m_bSmooth = on; }
  bool IsSmooth() const { return m_bSmooth; }
  void SetAutoFocus(bool on) { m_bAutoFocus = on; }
  bool IsAutoFocus() const { return m_bAutoFocus; }
  float GetZoomDistance() const { return m_fZoomDistance; }
  void SetZoomDistance(float d) { m_fZoomDistance = d; }
  // The person's zoom, a notch of the mouse wheel at a time: each notch
  // moves the zoom distance by "cameraDistanceStep", no further than
  // "cameraDistanceMin" (the furthest, -30) and no nearer than
  // "cameraDistanceMax" (-10); notches forward come nearer. True when the
  // distance changed.
  bool StepZoom(int32_t notches);
  // The kinds whose distance is the zoom distance (team side, tracking,
  // follow, scroll and the mission's side camera).
  static bool UsesZoom(int32_t kind) {
    return kind == kCamTeamSide || kind == kCamTracking || kind == kCamFollow || kind == kCamScroll ||
           kind == kCamMissionSide;
  }
  // A camera key pressed while this camera stays (the top view has no
  // next camera): the caption names it again, so the press is answered.
  void AskName() { ++m_nNameAsked; }
  uint32_t NameAsked() const { return m_nNameAsked; }
  int32_t GetView() const { return m_nView; }
  void SetView(int32_t view) { m_nView = view; }
  int32_t GetShot() const { return m_nShot; }
  std::vector<SCameraOccluder>& Occluders() { return m_occluders; }
  // The field of view this kind shows (degrees); a camera that takes over
  // starts at its predecessor's and widens or narrows to it like its other
  // values, so a hand-over between views of different lenses (the intro's
  // wide fly-over, then the team-side view) never jumps in scale.
  float GetOwnFov() const { return m_fOwnFov; }

  // Steps per frame of distance, pitch, yaw, height and the pivot.
  float m_fStep[4] = {0, 0, 0, 0};
  BrelVec3 m_vPivotStep;

 protected:
  BrelVec3 TargetActorPosition() const;
  const IMatchActor* OwnPlayer() const;
  int32_t OwnTeam() const;
  // Looking along the own team's attack in the host's half, the input
  // map's view yaw for it, so the movement keys go the picture's way.
  float TeamSideYaw() const;
  // atan2(target x, -distance), within +-30 degrees.
  float TrackingYaw();
  void ComputeTargets();
  void FadeOccluders();
  // Cameras that follow a figure round the pitch: the settings' view on
  // him wherever he runs (what stands in the way fades), and he kept over
  // the HUD's bars while the pivot trails.
  virtual bool FollowsOnThePitch() const { return false; }
  // Of those, the ones that also move the view for the play round him
  // (the ball near him framed, the goal ahead shown under the plates).
  virtual bool FramesThePlay() const { return FollowsOnThePitch(); }
  void KeepTargetOverBars();
  // The same cameras, following the own player (the person's scrolled
  // view and the tracking view apart: its yaw follows the pivot sideways,
  // so moving the pivot would turn it too, and the keys' way with it),
  // bring the ball near him into the picture when it would
  // stand outside its open part (off an edge, under the HUD's bars, under
  // the top plates): the pivot moves towards the ball by as little as does
  // it, no further than half the way nor kMostFrameShift, and less and
  // less as the ball gets from kFrameNear out to kFrameFar from him. The
  // settings' view is kept otherwise.
  void FrameTheBall();
  // The same cameras in the half-time break: the own player lined up on a
  // touch line had the stand behind it fill half the picture. The pivot
  // goes across the view towards the line through both goals, until he
  // stands kLineUpSide of the way to the picture's side edge, never past
  // that line; the view's yaw and pitch stay the settings'.
  void FrameTheLineUp();
  // Whether `point` stands in the open part of the picture the target
  // distance, pitch, yaw and height show round `pivot`.
  bool InOpenPart(const BrelVec3& pivot, const BrelVec3& point) const;
  // The same cameras keep the picture on the stadium's ground at the goal
  // lines: the ground ends a little past each line (under the end stand),
  // and a view that backed over it showed the void there over half the
  // picture, the play squeezed into its top. The pivot stays on the pitch's side of
  // every line; where the settings' view would show ground further than
  // kGroundPastLine behind a line above the HUD's bottom bars, the camera
  // keeps its height and comes nearer over the line, looking down more
  // steeply, up to kSteepest; then it comes in at that pitch, no nearer
  // than kNearestOverLine. Each value follows the pivot's place smoothly
  // (no step, nothing held), so the ground under a held pointer moves with
  // the view as it does anywhere on the pitch.
  void StandOverTheGround();
  // The same cameras never look at the play over a goal's frame: with the
  // eye behind a goal line, where the view's middle reaches that line
  // between its posts, the crossbar (kGoalFrameTop high) stays under the
  // picture's bottom edge; else the view comes nearer and steeper on the
  // way StandOverTheGround takes, as little as does it.
  void KeepTheGoalUnderTheBars();
  // Where those still leave the ground over the bars further past a line
  // behind the view than kGroundPastLine (at its nearest and steepest, he
  // a stride or two past his own line, in the corner by his goal: the void
  // past the ground and a faded band of the end stand over the picture's
  // lower half), the pivot goes ahead of him by that much, no further than
  // keeps him over the bars (kLowestRow and kLeadRoom) nor than kMostLead:
  // the eye comes forward off the stand with it and he stands lower in the
  // picture. Not the person's scrolled view nor the tracking view.
  void LeadOffTheLines();
  // The same cameras (the scrolled and tracking views apart), following
  // the own player, show a goal the view looks
  // towards under the top plates: its crossbar (with kGoalFrameTop's room)
  // stood behind the score plates at the picture's top, where a right
  // click at it was one on the HUD. The view looks a little flatter, by as
  // little as brings the bar under the open part's top, no more than
  // kMostFlatter. From his own half the goal lines' corrections (by his
  // own line the view looked steeply down) took that back: there the pivot
  // also goes ahead of him towards that goal, by as little as leaves the
  // view to the settings' distance and this pitch, never so far that he
  // drops under the bars (kLowestRow and kLeadRoom) nor beyond kMostLead.
  void ShowTheGoalAheadUnderThePlates();
  // Every camera with stands and boards in its occluder list keeps its eye
  // kStandRoom out of them (a glide or a near view had it in a stand's
  // wall, which faded and showed the figures behind it at arm's length):
  // an eye that would stand in one is carried out over its top and
  // towards the side that faces what it looks at, and looks at the same
  // point from there. Only the picture moves; the orbit's values glide on.
  void KeepTheEyeOutOfTheStands();
  static constexpr float kStandRoom = 0.2f;
  // Whether the smoothed values of this frame put the eye in a body or
  // just behind one (the goal's shots); the glide then cuts to its target.
  virtual bool SmoothedEyeBlocked() const { return false; }
  // And they keep the followed figure's head under the top plates (the
  // open part's top, kOpenTop), where the view held at a line left him.
  void KeepTargetUnderThePlates();
  // The row (from the picture's bottom, 0 to 1 inside it) where `point`
  // shows under the target values round `pivot`; 2 behind the eye.
  float TargetRow(const BrelVec3& pivot, const BrelVec3& point) const;
  // `point` in the camera's own space under the target values round `pivot`.
  BrelVec3 InTargetView(const BrelVec3& pivot, const BrelVec3& point) const;
  // How far from `from` along `back` (a unit step) an eye may stand, up to
  // `reach`: half a unit short of the first stand or board in the way (one
  // round `from` itself, a figure by a board, is not), never nearer than
  // that half unit to `from`.
  float ClearOfTheStands(const BrelVec3& from, const BrelVec3& back, float reach) const;

  ICameraHost* m_pHost;
  float m_fTarget[4] = {0, 0, 0, 0};
  BrelVec3 m_vTargetPivot;
  EMatchActorKind m_targetKind = EMatchActorKind::Player;
  int32_t m_nTargetId = -1;
  bool m_bHasTarget = false;
  bool m_bAutoFocus = false;
  bool m_bActive = false;
  float m_fZoomDistance = -20.0f;
  std::vector<SCameraOccluder> m_occluders;
  bool m_bFadeOccluders = true;
  bool m_bSmooth = true;
  int32_t m_nView = 0;
  int32_t m_nShot = 0;
  uint32_t m_nNameAsked = 0;
  float m_fOwnFov = 40.0f;
  bool m_bStepped = false;   // stepped after the world; the next scene update keeps it
  bool m_bStepping = false;  // inside StepAfterWorld
};

class CTeamSideCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  bool FollowsOnThePitch() const override { return true; }
  int32_t GetKind() const override { return kCamTeamSide; }
  float GetTargetYaw() override { return TeamSideYaw(); }
};

class CTrackingCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  bool FollowsOnThePitch() const override { return true; }
  int32_t GetKind() const override { return kCamTracking; }
  float GetTargetYaw() override { return TrackingYaw(); }
};

// The whole pitch from straight above, turned as the minimap draws it.
class CTopCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  int32_t GetKind() const override { return kCamTop; }
  float GetTargetDistance() override;
  float GetTargetPitch() override;
  float GetTargetHeight() override;
  float GetTargetYaw() override;
  BrelVec3 GetTargetPosition() override { return BrelVec3(); }
};

class CHolderCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  int32_t GetKind() const override { return kCamHolder; }
  float GetTargetDistance() override { return -7.0f; }
  float GetTargetPitch() override { return 0.0f; }
  float GetTargetHeight() override { return 1.0f; }
  float GetTargetYaw() override;
  BrelVec3 GetTargetPosition() override;
};

// The celebration's shots stand off the gate and the shooter; a shot that
// would stand in or beyond one of the map's stands and boards in its
// occluder list closes in to stand in front of it. A shot whose place
// falls in a figure (the keeper in his net, team mates round the scorer),
// just behind one, or whose sight of its point passes through another
// body or a goal's net, closes in along its line to the first place clear
// of all of them; when none on that line is, it turns round its point and
// tilts over the heads, in a fixed order, and only when nothing anywhere
// is clear rises over the heads on its own line: the picture is never a
// body's inside nor the play behind a net. The last shot looks at the
// ball's holder; while the ball lies in the net (no holder) it stays on
// the scorer, where he stands now, and only without a scorer at the point
// it was given.
class CGoalCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  // The scorer the last shot falls back to (null: none).
  void SetScorer(const IMatchActor* scorer);
  const IMatchActor* Scorer() const;
  // The gate the first shot looks at.
  const BrelVec3& Gate() const { return m_aPoint[0]; }
  // The three shots of a goal through the gate at `gate` (facing `facing`,
  // out of its mouth) by a shooter standing at `shooter` and facing `yaw`:
  // in front of the net, then behind the shooter looking at the gate, then
  // beside the shooter.
  void AimAtGoal(const BrelVec3& gate, const BrelVec3& facing, const BrelVec3& shooter, float yaw);
  int32_t GetKind() const override { return kCamGoal; }
  float GetTargetDistance() override;
  float GetTargetPitch() override;
  float GetTargetHeight() override;
  float GetTargetYaw() override;
  BrelVec3 GetTargetPosition() override { return m_aPoint[Shot()]; }
  bool Update(float dt, bool force, bool recurse) override;
  bool SmoothedEyeBlocked() const override;

  float m_aDistance[3] = {0, 0, 0};
  float m_aPitch[3] = {0, 0, 0};
  float m_aHeight[3] = {0, 0, 0};
  float m_aYaw[3] = {0, 0, 0};
  BrelVec3 m_aPoint[3];

  // The share of its own distance a shot keeps before it turns round its
  // point (Place).
  static constexpr float kReadableShare = 0.6f;
 private:
  // Where the shot stands: its turn, tilt, distance along its line and
  // height, clear of the stands, the figures and the goals' nets.
  struct SShotPlace {
    float distance;
    float height;
    float yaw;
    float pitch;
  };
  SShotPlace Place() const;
  // Whether the sight from `eye` to `seen` passes through a body other
  // than the one standing on `seen`, or through a goal's net or frame, or
  // the eye stands in a net.
  bool SightBlocked(const BrelVec3& eye, const BrelVec3& seen) const;
  bool SightCrossesANet(const BrelVec3& eye, const BrelVec3& seen) const;
  // The shipped goals' measures behind and over the goal line, each with a
  // little room.
  static constexpr float kNetDepth = 1.6f, kNetTop = 2.5f, kNetPanel = 0.15f;
 public:
  // The room an eye keeps round a goal's frame and net: nearer, a post or
  // the mesh filled a side of the picture (a shot stood inside a post).
  static constexpr float kFrameRoom = 1.2f;
 private:
  // The shot's distance short of the stands and boards in its way.
  float StandClearDistance(const BrelVec3& from, const BrelVec3& back) const;
  // Whether a field player or keeper stands across the first
  // kBodyBeforeEye of the sight from `eye` towards `seen` (`length` away):
  // just behind a body, the shot showed nothing but its back.
  bool FigureBeforeEye(const BrelVec3& eye, const BrelVec3& seen, float length) const;
  static constexpr float kBodyBeforeEye = 3.0f;
  // Room left round a body: the lens's near plane and a little more, so no
  // limb reaches into the picture's front.
  static constexpr float kFigureClearance = 0.4f;
  // Nearer than this the shot would stand in the figure it looks at.
  static constexpr float kNearestShot = 2.0f;
  static constexpr float kCloseInStep = 0.5f;

  EMatchActorKind m_scorerKind = EMatchActorKind::Player;
  int32_t m_nScorerId = -1;
  bool m_bHasScorer = false;
  int Shot() const { return m_nShot < 0 ? 0 : m_nShot > 2 ? 2 : m_nShot; }
};

class CMapViewCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  int32_t GetKind() const override { return kCamMapView; }
  float GetTargetDistance() override { return 0.0f; }
  float GetTargetHeight() override { return 0.0f; }
  float GetTargetPitch() override;
  float GetTargetYaw() override;
  BrelVec3 GetTargetPosition() override;
};

class CFollowCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  bool FollowsOnThePitch() const override { return true; }
  int32_t GetKind() const override { return kCamFollow; }
  float GetTargetYaw() override;
};

class CScrollCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  bool FollowsOnThePitch() const override { return true; }
  int32_t GetKind() const override { return kCamScroll; }
  float GetTargetYaw() override { return m_fYawValue; }
  BrelVec3 GetTargetPosition() override;
  void StartAt(const BrelVec3& point) { m_vScrolled = point; }

  BrelVec3 m_vVelocity;
  BrelVec3 m_vScrolled;
  float m_fPitchValue = 45.0f * 0.0174532925199432957692f;
  float m_fYawValue = 0.0f;
  int32_t m_aLimit[2] = {22, 13};
};

class CMissionOrbitCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  int32_t GetKind() const override { return kCamMissionOrbit; }
  float GetTargetDistance() override { return -20.0f; }
  float GetTargetPitch() override;
  float GetTargetHeight() override { return 0.0f; }
  float GetTargetYaw() override { return m_fYaw - 0.1f; }
};

class CMissionCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  int32_t GetKind() const override { return kCamMission; }
  // Its own distance, or nearer, in front of a stand or board that stands
  // behind the target on the view's line: the mission's closing view stood
  // behind the mission map's side stand and showed its grey wall.
  float GetTargetDistance() override;
  float GetTargetPitch() override;
  float GetTargetHeight() override { return 0.0f; }
  void ZoomStep() {
    if (m_fOwnDistance <= -10.0f) m_fOwnDistance += 0.1f;
  }
  float m_fOwnDistance = -25.0f;
};

// The missions' play view follows the own player round the mission's
// pitch as the match's views do by the goal lines: held off the ground
// past them and over the goals' frames (at his own goal line it stood
// behind the goal and the end stand, the net and a faded band of stand
// filling the picture, the ball under the HUD). Elsewhere it keeps the
// settings' view on him, where the missions' places are pointed at.
class CMissionSideCamera : public CGameCamera {
 public:
  using CGameCamera::CGameCamera;
  bool FollowsOnThePitch() const override { return true; }
  bool FramesThePlay() const override { return false; }
  int32_t GetKind() const override { return kCamMissionSide; }
  float GetTargetYaw() override;
};

class CAnimationCamera : public CGameCamera {
 public:
  explicit CAnimationCamera(ICameraHost* host);
  int32_t GetKind() const override { return kCamAnimation; }
  float GetTargetDistance() override { return 0.0f; }
  float GetTargetPitch() override { return 0.0f; }
  float GetTargetHeight() override { return 0.0f; }
  BrelVec3 GetTargetPosition() override { return BrelVec3(); }
  // The animation's matrix replaces the orbit's before the camera's world
  // matrix is taken from it, so the picture is the animation's.
  void UpdateTransform() override;
  bool Update(float dt, bool force, bool recurse) override;
  bool IsPlaying() const { return m_bPlaying; }

 private:
  void TakeMatrix(const BrelMat4& m);

  bool m_bPlaying = false;
  bool m_bEnded = false;  // the animation stopped in this update
};

class CSceneCamera : public CGameCamera {
 public:
  CSceneCamera(ICameraHost* host, int32_t index) : CGameCamera(host), m_nIndex(index) {}
  int32_t GetKind() const override { return kCamScene0 + m_nIndex; }
  float GetTargetDistance() override;
  float GetTargetPitch() override;
  float GetTargetHeight() override;
  float GetTargetYaw() override;
  BrelVec3 GetTargetPosition() override;

 private:
  int32_t m_nIndex;
};

// The 18 camera slots of a game mode and the switch between them.
class CGameCameraSet {
 public:
  explicit CGameCameraSet(ICameraHost* host) : m_pHost(host) {}
  ~CGameCameraSet();
  // The normal match's cameras: kinds 0 to 7, 12 and 13 to 17.
  void CreateMatchCameras();
  // The mission mode's: kinds 8, 10 and 11 beside the normal ones it uses.
  void CreateMissionCameras();
  CGameCamera* Get(int32_t kind) const;
  CGameCamera* Current() const { return m_pCurrent; }
  int32_t CurrentKind() const { return m_nCurrentKind; }
  int32_t KeptKind() const { return m_nKeptKind; }
  // The current camera carries the match world node.
  void SetWorldNode(BrelNode* world) { m_pWorld = world; }
  // Makes a slot's camera current; the new one copies the old one's orbit
  // values and moves on from there (smoothly unless `handOver` is false:
  // then it jumps to its own values once). Kinds above 17 or empty slots
  // are ignored.
  void Select(int32_t kind, bool rememberOld, bool handOver);
  void Restore(bool rememberOld) { Select(m_nKeptKind, rememberOld, true); }
  // Deletes the cameras; the world node is taken off and forgotten.
  void Clear();

 private:
  void Put(std::unique_ptr<CGameCamera> camera);

  ICameraHost* m_pHost;
  std::array<std::unique_ptr<CGameCamera>, kCamSlots> m_slots;
  CGameCamera* m_pCurrent = nullptr;
  int32_t m_nCurrentKind = kCamNone;
  int32_t m_nKeptKind = kCamNone;
  BrelNode* m_pWorld = nullptr;
};
