#pragma once
// The field player's movement and ball-control actions: standing, running,
// braking, the fixed stances, taking, receiving, holding and losing the
// ball, the cool-down after a touch, and body contact (the tackle turn, the
// charge, pushing, being pushed, the failed tackle, falling over). The body
// moves by the animations' root motion; the actions set the animation, its
// playback speed and the facing.
#include "actor/Action.h"

class CPlayer;

// Base of the field player's actions: bound to the player registry.
class CPlayerAction : public CAction {
 public:
  explicit CPlayerAction(CActionList* owner);
  CPlayer& P() const;

 protected:
  // ActionQuitNext, then the owner's allowed-action mask.
  CAction* SwitchAction(const char* name);
  void SuspendLayer(int n) const;
  void ResumeLayer(int n) const;
  void SendLayer(int n, const char* name) const;
  // "Ends when the animation stops": Breathing when stopped, else the
  // animation clock is kept as the last animation time.
  bool EndWhenStopped();
  void KeepAnimTime() const;
};

// Fills `registry` with the actions of this family.
void RegisterPlayerMovementActions(CActionRegistry& registry);
