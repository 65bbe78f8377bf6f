#pragma once
// The scripted NPC of missions and practice scenes: walks, talks in its
// speech bubble, takes, holds, throws and kicks the ball and drives other
// actors, one actor-script command a frame while no action of its own runs.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "actor/ActorScript.h"
#include "npc/NpcBallHolder.h"

class CActionRegistry;

// What the mission mode gives its NPCs (the registry's defaults here).
struct SMissionNpcSetup {
  int32_t id = 1000;
  std::string defaultAnimation = "breathing";
  bool blocksMission = false;
  int32_t ballMode = 1;  // 1 in the hand, 2 at the feet
  // The actor id the NPC answers to (-1: its group id).
  int32_t actorId = -1;
  // The name its guide and process scripts are found by.
  std::string scriptName;
  // The side its ring under the feet shows (0 blue, 1 red, other: none).
  int32_t team = -1;
  // Twelve look ids to dress it in at once (empty: none).
  std::u16string look;
};

class CMissionNPC : public CNpcBallHolder, public IScriptCharacter {
 public:
  using SSetup = SMissionNpcSetup;
  // Actors by script name (null: none); the mission mode supplies its own.
  using FindActorFn = std::function<CCharacter*(const std::string& name)>;
  // TALK with the panel part, in mission matches: the line for the panel.
  using TalkPanelFn = std::function<void(int32_t textId, const std::u16string& text)>;
  // TALK with the stop part: the mission waits for this NPC's speech.
  using TalkStopFn = std::function<void(CMissionNPC& npc)>;
  // ADDSCORE BALL and a catch after a player's kick.
  using HitFn = std::function<void(CMissionNPC& npc)>;

  explicit CMissionNPC(const CNpcSpawnInfo& spawn, const SSetup& setup = SSetup());
  const char* GetRuntimeClass() const override { return "CMissionNPC"; }
  const std::string& CharacterName() const override { return m_name; }
  int32_t Id() const override { return m_nActorId >= 0 ? m_nActorId : CMapNpc::Id(); }
  const std::string& ScriptName() const { return m_scriptName; }
  // A guide: the mission waits for its script to end.
  bool Guides() const { return m_bBlocksMission != 0; }
  // Where ResetToStart puts it (yaw in radians).
  void SetStart(const BrelVec3& position, float yaw) {
    m_start = position;
    m_startYaw = yaw;
  }
  void ResetToStart();
  // Placed at once (yaw in radians).
  void PlaceAt(const BrelVec3& position, float yaw);
  void UpdateNpc(float dt) override;
  void Reset() override;

  // Loads the script (an empty path only resets); false when it is missing.
  bool ResetScriptStacks(const std::string& path);
  void ResetForScript();
  bool CanRunScript() const;
  void RunScriptStep();
  void ExecuteCommand(const SActorCommand& c);

  void SetFindActor(FindActorFn f) { m_findActor = std::move(f); }
  void SetTalkPanel(TalkPanelFn f) { m_talkPanel = std::move(f); }
  void SetTalkStop(TalkStopFn f) { m_talkStop = std::move(f); }
  void SetHit(HitFn f) { m_hit = std::move(f); }
  CCharacter* FindActor(const std::string& name) const;

  // The ball.
  void GrabBall();
  void ThrowBallTo(CCharacter* target, const BrelVec3& point);
  void KickBallTo(CCharacter* target, const BrelVec3& point);
  bool StepTowardMoveTarget();
  void SetScriptMoveTarget(const BrelVec3& p) { m_vMoveTarget = p; }
  const BrelVec3& MoveTarget() const { return m_vMoveTarget; }
  int32_t BallMode() const { return m_nBallMode; }
  int32_t HoldFlag() const { return m_nHold; }
  void SetHoldFlag(int32_t f) { m_nHold = f; }
  float CatchCone() const { return m_fCatchCone; }
  bool PlayerBody() const { return m_bPlayerBody != 0; }
  // Dresses it as a player from twelve look ids separated by spaces (a
  // missing or bad id is 0): what SETUP does, also for the mission's set-up
  // text. The ids are state (a restore shows the look it had); the item
  // models on its bones are the presentation's.
  void AttachItemsToBones(const std::u16string& text);
  const std::array<uint32_t, 12>& LookIds() const { return m_look; }
  int32_t RingTeam() const { return m_nRingTeam; }
  const std::string& DefaultAnimation() const { return m_strDefaultAnimation; }
  float AnimSpeedSetting() const { return m_fAnimSpeed; }
  void OnBallHit() {
    if (m_hit) m_hit(*this);
  }

  // Look-at: -1 none, 1 active, 0 suspended while an action runs.
  int32_t LookMode() const { return m_nLookMode; }
  void SuspendLook() {
    if (m_nLookMode == 1) m_nLookMode = 0;
  }
  void RestoreLook() {
    if (m_nLookMode == 0) m_nLookMode = 1;
  }
  const std::u16string& SpeechText() const { return m_speech; }
  bool SpeechShown() const { return m_bSpeechShown != 0; }
  SScriptFlow& Flow() { return m_flow; }

  // ---- IScriptCharacter ----
  CActorScript& Script() override { return m_script; }
  int32_t ScriptHoldState() const override { return m_nHold; }
  int32_t ScriptActorKind() const override { return 6; }
  BrelString ScriptBodyAction() const override;
  BrelVec3 ScriptPosition() const override { return m_position; }
  bool ScriptGoalScored() const override { return m_ctx.GoalFlag(); }
  bool ScriptTakeGoalOver() override { return false; }
  int32_t ScriptControlType() const override { return 0; }
  bool ScriptBallKickerIs(const BrelString& name, bool passer) const override;
  bool ScriptBallKickType(int32_t& type) const override;

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  friend struct CMissionNPCTestAccess;
  void Talk(const SActorCommand& c);
  void StartOn(CCharacter& actor, const char* state, const std::string& parameter);

  std::string m_name;
  std::string m_scriptName;
  int32_t m_nActorId = -1;
  BrelVec3 m_start;
  float m_startYaw = 0.0f;
  BrelVec3 m_vMoveTarget;
  std::string m_strDefaultAnimation;
  uint8_t m_bPlayerBody = 0;
  std::array<uint32_t, 12> m_look{};
  int32_t m_nRingTeam = -1;
  float m_fAnimSpeed = 1.0f;
  int32_t m_nLookMode = -1;
  BrelVec3 m_lookPoint;
  std::string m_lookActor;
  uint8_t m_bBlocksMission = 0;
  int32_t m_nId = 1000;
  int32_t m_nBallMode = 1;
  int32_t m_nHold = 0;  // 0 none, 1 holding, 2 has just kicked
  float m_fCatchCone = 0.0f;
  CActorScript m_script;
  SScriptFlow m_flow;
  std::u16string m_speech;
  uint8_t m_bSpeechShown = 0;
  FindActorFn m_findActor;
  TalkPanelFn m_talkPanel;
  TalkStopFn m_talkStop;
  HitFn m_hit;
};

std::unique_ptr<CMapNpc> CreateMissionNPC(const CNpcSpawnInfo& spawn);
void RegisterMissionNpcActions(CActionRegistry& r);
