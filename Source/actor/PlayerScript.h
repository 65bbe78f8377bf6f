#pragma once
// The field player's script executor: how a player starts, steps and runs
// an actor command script. Most commands reuse the player's own control
// handlers (move, shoot, pass), so a scripted player kicks and runs by the
// same rules as a controlled one. IScriptPlayer is what the executor needs
// of the player and the match around it; the player implements it, tests
// use stand-ins.
#include <cstdint>
#include <vector>

#include "actor/ActorScript.h"

class IScriptPlayer : public IScriptCharacter {
 public:
  // The player's IF / WHILE state.
  virtual SScriptFlow& Flow() = 0;
  // True while idle or running (the next command may start).
  virtual bool ReadyForCommand() const = 0;
  virtual void SetAnimationSpeed(float speed) = 0;

  // Actors by name ("REALPLAYER": the local player, "BALL": the ball; empty:
  // this player). Kind 0 when there is no such actor.
  virtual int32_t ActorKind(const BrelString& name) const = 0;
  virtual bool ActorPosition(const BrelString& name, BrelVec3& position) const = 0;
  // Back to its start placement.
  virtual void ResetActor(const BrelString& name) = 0;
  // Node reset, translated to the point and turned about y by yaw radians.
  virtual void PlaceActor(const BrelString& name, const BrelVec3& position, float yaw) = 0;
  // MOVE by the actor's kind: a field player runs there, the ball is placed
  // there, a map NPC walks there.
  virtual void MoveActor(const BrelString& name, const BrelVec3& point) = 0;

  virtual void ApplyAppearance(const uint32_t (&ids)[12]) = 0;
  virtual void MoveToPosition(const BrelVec3& point) = 0;
  virtual void ShootAt(const BrelVec3& point) = 0;
  virtual void PowerPass(const BrelVec3& point, float power) = 0;
  virtual void PassBall(const BrelVec3& target) = 0;
  virtual void AutoShoot() = 0;
  virtual void HoldBall() = 0;
  // The facing yaw in degrees and the positions of the teammates in the
  // player map's key order.
  virtual float YawDegrees() const = 0;
  virtual std::vector<BrelVec3> TeammatePositions() const = 0;
  // TALK: string-table id, in the mission's speech window or a bubble; an
  // empty parameter only hides the bubble (id -1).
  virtual void Talk(int32_t textId, bool window) = 0;
  // The script stopped for a speech; the mission restarts it.
  virtual void OnTalkStop() = 0;
  virtual void ScreenEffect(const BrelString& name) = 0;
  virtual void AddDropItem(int32_t itemId) = 0;
  virtual void AddItem(int32_t itemId, int32_t count) = 0;
  // ADDSCORE BALL: counts as this player hitting the ball.
  virtual void ReportBallHit() = 0;
  virtual void UseItem(int32_t itemId) = 0;
  virtual void UseSpecialAction(int32_t actionId) = 0;
  virtual void UseUltimateAction() = 0;
  // END: bubble emptied, script cleared, speed 1, body back to breathing.
  virtual void ResetForScript() = 0;
};

// Runs one step: the next command when the player is ready.
void RunPlayerScriptStep(IScriptPlayer& player);
// The place (and yaw in degrees) of the last POSITION before `line` that
// places the script's own player; false when none does.
bool LastOwnPlace(const CActorScript& script, int32_t line, BrelVec3& place, float& yawDegrees);
// Executes one command (control flow first).
void ExecutePlayerCommand(IScriptPlayer& player, const SActorCommand& command);
