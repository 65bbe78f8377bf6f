#pragma once
// What a goalkeeper shows: its name label over the head (blue for team 0,
// red for team 1), the team's ring at its feet, and the knock-down effect
// where it shoves a field player off its spot. Presentation only: it reads
// the keeper and the players once per frame and writes nothing back.
#include <cstdint>
#include <string>

#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelEffectNode.h"
#include "Engine/scene/BrelHud.h"

class CGoalKeeper;

struct SKeeperLook {
  int32_t id = -1;
  int32_t team = 0;
  BrelVec3 position;
  float yaw = 0.0f;
  bool holdsBall = false;
};
SKeeperLook LookOf(const CGoalKeeper& keeper);

// A field player near the keeper as the knock-down test reads it.
struct SShovedLook {
  int32_t id = -1;
  BrelVec3 position;
  const char* bodyActionName = "";
};

class CKeeperPresentation {
 public:
  // The keeper's shove leaves a player this far away (1.8) at most.
  static constexpr float kShoveReach = 1.85f;

  CKeeperPresentation(const SKeeperLook& look, const std::string& name, BrelNode* worldParent, Brel2DView* hudView);
  ~CKeeperPresentation();
  CKeeperPresentation(const CKeeperPresentation&) = delete;
  CKeeperPresentation& operator=(const CKeeperPresentation&) = delete;

  // One frame; `effectRoot` takes the knock-down effects (null: none, as
  // in the mission mode).
  void Update(const SKeeperLook& look);
  // The label and the ring moved to where the keeper's figure is now.
  void Follow(const BrelVec3& position, float yaw);
  // A player whose body action has just become "Pushed" or "LostBall"
  // within the keeper's reach was shoved by it: the team's knock-down
  // effect at the player. True when one was placed.
  bool OfferShoved(const SKeeperLook& keeper, const SShovedLook& player, int32_t playerTeam, BrelNode* effectRoot);

  BrelNode* Anchor() { return &m_anchor; }
  CHudText* NameLabel() const { return m_label; }
  BrelEffectNode* FootRing() const { return m_footRing; }

 private:
  BrelNode m_anchor{"KeeperPresentation"};
  BrelNode m_effectRoot{"KeeperEffects"};
  BrelNode m_2dRoot{"KeeperHud"};
  CHudText* m_label = nullptr;
  BrelEffectNode* m_footRing = nullptr;
};
