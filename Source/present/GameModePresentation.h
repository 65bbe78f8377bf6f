#pragma once
// What a running match shows around its world: the match scene (the
// current camera under its root, the world node under the camera, the
// characters under the world node), the eighteen camera slots with the
// switch on goals and their end, the own player's markers and foot effect,
// the actor queries the match's items and scripts look actors up with, and
// the console lines of the match's course (kick-off, goals, half time,
// the end).
//
// Nothing here is part of the match state: the characters only hang in
// the node tree (their own update stays off, the world step moves them),
// the cameras and markers read the world and write nothing back, so a
// client with and without it runs the same hash trace.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ActorQueries.h"
#include "game/GameCamera.h"
#include "game/MapInfo.h"
#include "game/PlayerMarker.h"
#include "game/MatchSound.h"
#include "mode/PresentationView.h"

class BrelScene;
class CAction;
class CMapInfo;
class CGameModeBase;
class CImpactPresentation;
class CItemPresentation;
class CNpcPresentation;
class CTrackedEffectNode;

// The three zoom distances of the follow camera (the map's settings).
struct SCameraZooms {
  float normal = -25.0f;  // cameraZoomNormal
  float in1 = -10.0f;     // cameraZoomIn1
  float in2 = -15.0f;     // cameraZoomIn2
  // The loaded game settings where present.
  static SCameraZooms FromSettings();
};

// What the own player's newly entered body action does to the cameras: a
// zoom distance for the follow camera, and whether a follow camera that is
// current picks its goal-box view first.
struct SActionCamera {
  bool zoom = false;
  float distance = 0.0f;
  bool pickGoalBox = false;
};
SActionCamera ActionCameraFor(const char* action, int modeKind, const SCameraZooms& zooms);

class CModePresentation : public IMarkerOwner, public IModePresentation {
 public:
  CModePresentation();
  ~CModePresentation() override;
  CModePresentation(const CModePresentation&) = delete;
  CModePresentation& operator=(const CModePresentation&) = delete;

  // Builds everything for the mode's freshly created world.
  void Build(CGameModeBase& mode) override;
  // Takes the characters out of the node tree and frees the rest; the
  // world must still be alive.
  void Release() override;
  bool Built() const { return m_mode != nullptr; }
  CModePresentation* Shown() override { return this; }
  void ToggleShadow(int32_t value) override { m_shadows = value == -1 ? !m_shadows : value != 0; }
  void SetToonRendering(bool on) override { m_toon = on; }
  bool ShadowsOn() const override { return m_shadows; }
  bool ToonOn() const override { return m_toon; }
  void SetCameraMap(const CMapInfo* map) override {
    if (!m_map) m_cameraHost.map = map;
  }

  // After each game step (confirmed or predicted): characters a step made
  // join the world node, markers follow the own player, the camera kind
  // follows goals.
  void AfterStep();
  // After each confirmed frame: console lines for the course of the match.
  void AfterConfirmedFrame();
  // Makes a camera kind current (the camcorder's and the camera keys'
  // choice): the old kind is remembered and the new camera glides on from
  // the old one's view. False for an empty slot.
  bool SelectCamera(int32_t kind) override;
  // Screen-edge scrolling, from the pointer's moves (window pixels): at
  // an edge of the window the scroll camera takes over from the team-side
  // or tracking view and drifts that way; off the edges it stops, and
  // 600 ms later (counted in game steps) the view returns. The window's
  // size is the screen's (`width` x `height`) over the GUI's pixel factor
  // (GUI pixels per window pixel).
  void ScrollByPointer(int32_t x, int32_t y, float width, float height, float pixelFactor = 1.0f);
  // The edge under the pointer in a window of `width` x `height` pixels
  // whose corners reach `margin` pixels along each edge: 0 right, 1 left,
  // 2 bottom, 3 top, 4 top right, 5 top left, 6 bottom right, 7 bottom
  // left, 8 none.
  static int ScreenEdgeDirection(int32_t x, int32_t y, int32_t width, int32_t height, int32_t margin = 150);
  // Where the presentation's sounds go (the sound manager unless set).
  void SetSoundSink(MatchSoundSink sink) { m_sound = std::move(sink); }

  BrelScene* Scene() const { return m_scene.get(); }
  CGameCameraSet* Cameras() const override { return m_cameras.get(); }
  CActorQueries* Queries() const { return m_queries.get(); }
  BrelNode* WorldNode() const override { return m_worldNode.get(); }
  // The node the intro's camera animation moves ("camera_Null").
  BrelNode* CameraAnimationNode() const { return m_cameraAnimation.get(); }
  CModelMarker* ChargeMarker() const { return m_pChargeMarker; }
  // The own player's foot ring, under his drawn figure.
  const BrelNode* FootEffect() const { return m_pFootEffect; }
  // The own player's side arrow over his head, in his team's colour.
  const BrelModelNode* SideArrow() const { return m_pSideArrow; }
  // The own player's move target on the pitch (the mouse control's click):
  // the marker stays there, seen while the player runs to it.
  void PlaceTargetMarker(const BrelVec3& at);
  const BrelNode* TargetMarker() const;
  // The match map's description as the cameras read it (goal boxes, scene
  // cameras, the goal effect); null in a mission, which has its own.
  const CMapInfo* Map() const { return m_map.get(); }
  // How many console lines of the match's course were written.
  int CourseLines() const { return m_courseLines; }
  CItemPresentation* Items() const { return m_items.get(); }
  CImpactPresentation* Impacts() const { return m_impacts.get(); }
  CNpcPresentation* Npcs() const { return m_npcs.get(); }

  // ---- IMarkerOwner (the own player) ----
  float GetHeading() const override;
  int32_t GetCharacterState() const override;
  bool IsMarkerOff() const override;
  float GetStoredPower() const override;
  float GetMaxPower() const override;
  // Charging a kick with his back to the camera, the own player is drawn
  // see-through, so the ball at his feet and the charge arrow show.
  void SetFade(float alpha) override;
  void RestoreOwnColor() override;
  int32_t GetHoldState() const override;
  int32_t GetActionState(int32_t action) const override;

 private:
  const IMatchActor* OwnPlayer() const;
  void AttachCharacters();
  // Every model's pose lists under `node` sized before play.
  static void ReadyPoses(BrelHierarchy& node);
  // The intro's fly-over on the animation camera, when the match has one.
  void PlayIntro();
  // The own player's body action as the cameras see it.
  void FollowOwnAction();
  // A following camera looks at a launched ball and back at the own
  // player when the ball slows down.
  void FollowBall();
  // Half time's cameras: the team-side view at the kick-off reset under
  // the fade's black and again when the second half starts.
  void FollowHalfTime();
  // Figures standing between a camera that follows play and the own
  // player are drawn see-through, so he is never lost behind a crowd in
  // front of him.
  void FadeFiguresBeforeOwn();
  static constexpr float kFrontFigureAlpha = 0.35f;
  // The own player standing between the camera and the ball (a process
  // that puts the ball a step before him, looked at from behind him; his
  // dribble away from the camera) is drawn see-through as the figures in
  // front of him are, so the ball never goes from the picture: as faint as
  // while he charges a kick, the small ball at his feet was still lost in
  // his legs.
  void FadeOwnBeforeBall();
  static constexpr float kOwnBeforeBallAlpha = kFrontFigureAlpha;
  bool m_ownBeforeBall = false;
  int m_ownBeforeBallTold = 0;
  // The drawn colour of the own figure, only while no item gives it one of
  // its own (solid white or this fade's).
  CCharacter* OwnFigure() const;
  // His parts' colours from `was` (or solid) to `alpha`.
  static void TintOwnParts(BrelHierarchy& node, float was, float alpha);
  float m_ownFade = 1.0f;
  // The goal camera's three shots on the gate the ball went into and its
  // shooter.
  void PlaceGoalCamera(CGoalCamera& camera);
  void HookCurrentCamera();
  // The shadow and toon switches onto the scene.
  void ApplyRenderSwitches();
  // As the options hold them when the match is built, then as the
  // options' page and F8 / F5 set them.
  bool m_shadows = false, m_toon = false;
  // The eight drifts of the edges along the movement axes (the built-in
  // ones off the team-side and tracking views).
  BrelVec3 EdgeDrift(int direction) const;
  void Course(const char* format, ...);

  CGameModeBase* m_mode = nullptr;
  std::unique_ptr<BrelScene> m_scene;
  std::unique_ptr<BrelNode> m_worldNode;
  CWorldCameraHost m_cameraHost;
  std::unique_ptr<CGameCameraSet> m_cameras;
  std::unique_ptr<CActorQueries> m_queries;
  std::unique_ptr<BrelNode> m_cameraAnimation;
  std::unique_ptr<CMapInfo> m_map;
  CEffectMarker* m_pMouseMarker = nullptr;  // under the world node
  CModelMarker* m_pChargeMarker = nullptr;  // under the world node, with its flat arrow
  CTrackedEffectNode* m_pFootEffect = nullptr;
  BrelModelNode* m_pSideArrow = nullptr;  // under the world node
  std::unique_ptr<CItemPresentation> m_items;  // effects of items and specials
  std::unique_ptr<CImpactPresentation> m_impacts;  // the ball's and keepers' one-shots
  std::unique_ptr<CNpcPresentation> m_npcs;    // the crowds' sounds and effects
  // The flow as the last confirmed frame left it.
  int32_t m_seenScore[2] = {0, 0};
  int32_t m_seenPhase = -1;
  uint8_t m_seenPlayInput = 0;
  int32_t m_seenResult = -1;
  // The flow as the last step (confirmed or predicted) left it.
  int32_t m_stepPhase = -1;
  uint8_t m_stepPlayInput = 0;
  bool m_goalCamera = false;
  int32_t m_seenCameraKind = -1;
  int32_t m_scrollReturnKind = -1;  // the view the scroll camera took over from
  int32_t m_scrollEndSteps = -1;    // steps until that view returns (-1: not counting)
  int m_courseLines = 0;
  // Steps since the intro's fly-over node had no animation playing.
  int32_t m_restedSteps = 0;
  // The own player as last looked up, and for what.
  struct SOwnPlayer {
    const CMatchWorld* world = nullptr;
    uint64_t version = 0;
    int32_t id = 0;
    const IMatchActor* actor = nullptr;
  };
  mutable SOwnPlayer m_own;
  // The world node's structure when its characters were last set to cast
  // shadows.
  uint32_t m_castersStamp = 0;
  bool m_castersValid = false;
  // The own player's body action last seen (by address and name).
  const CAction* m_seenAction = nullptr;
  const char* m_seenActionName = nullptr;
  SCameraZooms m_zooms;
  // The ball as the last step left it.
  int32_t m_seenHolderKind = 0;
  BrelVec3 m_seenKickDir;
  bool m_seenBall = false;
  MatchSoundSink m_sound;
};

// Whether a figure drawn at `figure` stands between a camera at `eye` and
// the own player drawn at `own`: a sight to his feet, chest or head
// crosses the figure's body (`halfWidth` each side of it, 1.8 high) well
// before it reaches him.
// Whether the own player's body (standing at `own`) covers the ball from `eye`.
bool OwnHidesBall(const BrelVec3& eye, const BrelVec3& own, const BrelVec3& ball, float halfWidth = 0.3f);
bool FigureHidesOwn(const BrelVec3& eye, const BrelVec3& own, const BrelVec3& figure, float halfWidth = 0.45f);

// How the screen reads a match's map: the map table's folder and settings
// for the id (the game data's table, else the embedded one), and the
// embedded default map for an id it lacks or a map without a scene of its
// own (said once on the console). Nothing the match reads.
SMapLoadSetup PresentedMapLoad(int32_t mapId, int32_t modeKind);

// The running match's actor queries (null between matches): the items and
// scripts of the match find actors and item targets through them.
CActorQueries* RunningActorQueries();
// The running match's players by team, as the match chat addresses them:
// team 0 in places 0, 2 and 4, team 1 in 1, 3 and 5 (zeros between
// matches and for empty places).
std::array<uint32_t, 6> RunningPlayerIdsByTeam();

// Gives every game mode this presentation (the program's start-up).
void InstallModePresentation();
