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
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ActorQueries.h"
#include "game/GameCamera.h"
#include "game/PlayerMarker.h"

class BrelScene;
class CGameModeBase;
class CItemPresentation;
class CTrackedEffectNode;

class CModePresentation : public IMarkerOwner {
 public:
  CModePresentation();
  ~CModePresentation() override;
  CModePresentation(const CModePresentation&) = delete;
  CModePresentation& operator=(const CModePresentation&) = delete;

  // Builds everything for the mode's freshly created world.
  void Build(CGameModeBase& mode);
  // Takes the characters out of the node tree and frees the rest; the
  // world must still be alive.
  void Release();
  bool Built() const { return m_mode != nullptr; }

  // After each game step (confirmed or predicted): characters a step made
  // join the world node, markers follow the own player, the camera kind
  // follows goals.
  void AfterStep();
  // After each confirmed frame: console lines for the course of the match.
  void AfterConfirmedFrame();

  BrelScene* Scene() const { return m_scene.get(); }
  CGameCameraSet* Cameras() const { return m_cameras.get(); }
  CActorQueries* Queries() const { return m_queries.get(); }
  BrelNode* WorldNode() const { return m_worldNode.get(); }
  // How many console lines of the match's course were written.
  int CourseLines() const { return m_courseLines; }
  CItemPresentation* Items() const { return m_items.get(); }

  // ---- IMarkerOwner (the own player) ----
  float GetHeading() const override;
  int32_t GetCharacterState() const override;
  bool IsMarkerOff() const override;
  float GetStoredPower() const override;
  float GetMaxPower() const override;
  void SetFade(float) override {}
  void RestoreOwnColor() override {}
  int32_t GetHoldState() const override;
  int32_t GetActionState(int32_t action) const override;

 private:
  const IMatchActor* OwnPlayer() const;
  void AttachCharacters();
  void Course(const char* format, ...);

  CGameModeBase* m_mode = nullptr;
  std::unique_ptr<BrelScene> m_scene;
  std::unique_ptr<BrelNode> m_worldNode;
  CWorldCameraHost m_cameraHost;
  std::unique_ptr<CGameCameraSet> m_cameras;
  std::unique_ptr<CActorQueries> m_queries;
  CEffectMarker* m_pMouseMarker = nullptr;  // under the world node
  CArrowMarker* m_pArrow = nullptr;         // under the world node
  CTrackedEffectNode* m_pFootEffect = nullptr;
  std::unique_ptr<CItemPresentation> m_items;  // effects of items and specials
  // The flow as the last confirmed frame left it.
  int32_t m_seenScore[2] = {0, 0};
  int32_t m_seenPhase = -1;
  uint8_t m_seenPlayInput = 0;
  int32_t m_seenResult = -1;
  bool m_goalCamera = false;
  int m_courseLines = 0;
};

// The running match's actor queries (null between matches): the items and
// scripts of the match find actors and item targets through them.
CActorQueries* RunningActorQueries();
