#pragma once
// The program's side of the own control in a match: the control type
// option, the cursor and its ground point under the current camera, the
// match chat's input, the in-match option panel, the sounds and quick chat.
#include "mode/OwnControl.h"

class BrelCamera;
class BrelPhyMap;
class CModePresentation;

class COwnControlHost : public IOwnControlHost {
 public:
  void ReadFrame(SOwnControlFrame& frame) override;
  bool PickGroundAtCursor(int32_t x, int32_t y, BrelVec3& out) override;
  // A goal's mouth under the cursor (the map's goal triggers), else the
  // ground point (PickRunPoint's, as a run's).
  bool PickAimAtCursor(int32_t x, int32_t y, BrelVec3& out) override;
  // The kind of the match camera the cursor picks through.
  int32_t ViewKind() override;
  // The side, tracking and follow views while they look at him.
  bool ViewFollows(int32_t ownId) override;
  void PlaySound(const char* name, const BrelVec3& at) override;
  void SendQuickChat(int n) override;
  // A hint on the cursor's notice bar: the arrows run under keyboard control.
  void TellArrowsNeedKeyboard() override;
  // The call over the own player's head in his speech bubble; with no team mate
  // holding the ball the notice bar also says who answers a call.
  void TellBallCalled(int32_t ownId, bool mateHolds, int32_t mateAtLooseBall) override;
  // The same bar at a normal match's first kick-off: how the mouse runs
  // and where the arrows are switched on.
  void TellMouseControl() override;
  // Under keyboard control: the keys that run, kick, pass and call.
  void TellKeyboardControl(const CInputMap& map) override;
  bool JoystickAxes(int32_t& x, int32_t& y) override;
  // The target marker is the match presentation's (shown by its own rule:
  // mouse control, the own player running to it).
  void MoveTargetMarker(const BrelVec3& at) override;
  void ShowTargetMarker(bool show, const BrelVec3& at) override;
  void SetMarkers(CModePresentation* presentation) { m_pMarkers = presentation; }
  // The match's current camera (the engine's current one when null).
  void SetCamera(const BrelCamera* camera) { m_pCamera = camera; }
  // The shown map's collision the cursor picks on (null: the pitch plane),
  // set to kCursorLayers by its caller.
  void SetGround(BrelPhyMap* ground) { m_pGround = ground; }
  // What a person points at: the ground and the walls and nets that stand
  // on it. A click on the far wall or on a net is a point on it, one he
  // can run to, never ground beyond it that no run reaches.
  static constexpr int32_t kCursorLayers = 1 | 2;
  // The goal triggers' layer; its surfaces named "hit..." fill the mouths.
  static constexpr int32_t kGoalMouthLayer = 4;

 private:
  const BrelCamera* m_pCamera = nullptr;
  BrelPhyMap* m_pGround = nullptr;
  CModePresentation* m_pMarkers = nullptr;
};

// The point of the pitch plane (y = 0) on the camera ray through a screen
// point given as fractions (0, 0 top left); false without a camera or for a
// ray that never meets the plane in front of the camera.
bool PickPitchPoint(const BrelCamera* camera, float fx, float fy, BrelVec3& out);
// The same ray's first point on the map's collision (its current collide
// layer); false when the ray hits nothing there (over the stands, outside
// the walls: no ground point on the ray).
bool PickGroundPoint(const BrelCamera* camera, float fx, float fy, BrelPhyMap* ground, BrelVec3& out);
// Where a press at that screen point sends the own player: its ground
// point, or where it has none (the pointer on the sky over the horizon, or
// on the stands over the walls) the pitch point the pointer's way: from the
// ground the picture's middle shows along the ray's direction over the
// ground, a stride short of the wall that closes the pitch there (a run's
// reach over the bare plane), so a press always answers.
bool PickRunPoint(const BrelCamera* camera, float fx, float fy, BrelPhyMap* ground, BrelVec3& out);
// What a shot or pass at that screen point aims at: where the ray first
// crosses a goal's mouth (a "hit" surface of the goal triggers), put on the
// ground below, so the ball goes into the goal where the person sees the
// pointer; a ray through no mouth aims at the ground point. Seen from the
// side, the goal's middle lies behind its near side net, and the net or
// the grass the ray meets there is wide of the goal. The map's collide
// layer is as it was afterwards.
bool PickAimPoint(const BrelCamera* camera, float fx, float fy, BrelPhyMap* ground, BrelVec3& out);

// The one host the program installs in its match modes.
COwnControlHost& ProgramOwnControlHost();
// Samples the running match's input once a rendered frame (idempotent).
void InstallOwnInputSampler();
