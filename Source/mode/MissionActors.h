#pragma once
// The players of a mission that run actor command scripts (the self
// player and a process's scripted players). The real CPlayer is the body:
// its script commands go through the player's own control handlers, so a
// scripted player runs, kicks, passes and uses items by the rules of a
// controlled one, and takes its next command only while idle or running.
// The coach and the mission NPCs are map NPCs of their own. Each keeps its script and its IF / WHILE
// state; all of them live in one match actor that steps their scripts once
// a frame and saves scripts and bodies with the match state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actor/Appearance.h"
#include "actor/PlayerScript.h"
#include "game/MatchActor.h"

class CMissionMode;
class CPlayer;

// Dresses a mission's player in twelve look ids with the game data's
// items; without them (headless runs) there is nothing to hang.
void DressMissionPlayer(CPlayer& body, const AppearanceSlots& look);

class CMissionFigure : public IScriptPlayer {
 public:
  // `body` null: a bodiless figure standing at `start`.
  CMissionFigure(CMissionMode& mode, std::string scriptName, bool guide, CPlayer* body, const BrelVec3& start,
                 float startYaw);

  const std::string& ScriptName() const { return m_scriptName; }
  bool Guides() const { return m_guide; }
  CPlayer* Body() const { return m_body; }
  // While he waits at his place for the person's ball, that ball lies
  // still out of his reach: nothing brings it to him.
  bool BallOutOfReach() const;
  // Loads the script file (false, with no script, when it is missing).
  bool LoadScript(const std::string& path);
  void StopScript() { m_script.Stop(); }
  void ClearScript();
  // Back to the start placement, script state kept.
  void ResetToStart();
  void SetGoalOver() { m_goalOver = 1; }
  void Step(int32_t fps);
  int32_t LastTalk() const { return m_talkId; }
  void Place(const BrelVec3& position, float yaw);
  BrelVec3 Position() const;

  void Save(CStateWriter& out) const;
  bool Restore(CStateReader& in);
  void Describe(std::string& out) const;

  // ---- IScriptCharacter ----
  CActorScript& Script() override { return m_script; }
  int32_t ScriptHoldState() const override;
  int32_t ScriptActorKind() const override { return m_body ? 1 : 6; }
  BrelString ScriptBodyAction() const override;
  BrelVec3 ScriptPosition() const override { return Position(); }
  bool ScriptGoalScored() const override;
  bool ScriptTakeGoalOver() override;
  int32_t ScriptControlType() const override;
  bool ScriptBallKickerIs(const BrelString& name, bool passer) const override;
  bool ScriptBallKickType(int32_t& type) const override;

  // ---- IScriptPlayer ----
  SScriptFlow& Flow() override { return m_flow; }
  bool ReadyForCommand() const override;
  void SetAnimationSpeed(float speed) override;
  int32_t ActorKind(const BrelString& name) const override;
  bool ActorPosition(const BrelString& name, BrelVec3& position) const override;
  void ResetActor(const BrelString& name) override;
  void PlaceActor(const BrelString& name, const BrelVec3& position, float yaw) override;
  void MoveActor(const BrelString& name, const BrelVec3& point) override;
  void ApplyAppearance(const uint32_t (&ids)[12]) override;
  void MoveToPosition(const BrelVec3& point) override;
  void ShootAt(const BrelVec3& point) override;
  void PowerPass(const BrelVec3& point, float power) override;
  void PassBall(const BrelVec3& target) override;
  void AutoShoot() override;
  void HoldBall() override;
  float YawDegrees() const override;
  std::vector<BrelVec3> TeammatePositions() const override;
  void Talk(int32_t textId, bool window) override;
  void OnTalkStop() override;
  void ScreenEffect(const BrelString& name) override;
  void AddDropItem(int32_t itemId) override;
  void AddItem(int32_t itemId, int32_t count) override;
  void ReportBallHit() override;
  void UseItem(int32_t itemId) override;
  void UseSpecialAction(int32_t actionId) override;
  void UseUltimateAction() override;
  void ResetForScript() override;

 private:
  CMissionMode& m_mode;
  std::string m_scriptName;
  bool m_guide;
  CPlayer* m_body;
  CActorScript m_script;
  SScriptFlow m_flow;
  // The coach's body (the players' bodies are the players).
  BrelVec3 m_start, m_position;
  float m_startYaw = 0.0f, m_yaw = 0.0f;
  BrelVec3 m_target;
  uint8_t m_moving = 0;
  uint8_t m_goalOver = 0;
  float m_animSpeed = 1.0f;
  int32_t m_talkId = -1;
  // POWERPASS: the charge runs until the body's kick power reaches the
  // power given, then the pass leaves towards the point.
  uint8_t m_charging = 0;
  BrelVec3 m_chargeTarget;
  float m_chargePower = 0.0f;
  void StepCharge();
  // Standing at his script's WHILE NOBALL.
  bool WaitsForTheBall() const;
  // True when it sent him running at the ball.
  bool TakeBallInReach();
  void KeepWaitingPlace();
};

// The actor kind of the scripted characters in the match snapshot.
constexpr EMatchActorKind kMissionFiguresKind = static_cast<EMatchActorKind>(1006);

class CMissionFigures : public IMatchActor {
 public:
  explicit CMissionFigures(CMissionMode& mode) : m_mode(mode) {}
  CMissionFigure* Add(std::unique_ptr<CMissionFigure> figure);
  CMissionFigure* Find(const std::string& scriptName) const;
  // A process player's figure goes with its body.
  void RemoveWithBody(const CPlayer* body);
  size_t Count() const { return m_figures.size(); }
  CMissionFigure& At(size_t i) const { return *m_figures[i]; }

  EMatchActorKind Kind() const override { return kMissionFiguresKind; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

 private:
  CMissionMode& m_mode;
  std::vector<std::unique_ptr<CMissionFigure>> m_figures;
};
