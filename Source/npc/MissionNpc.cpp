/*
 * Plays a mission character from a script. While the game runs, UpdateNpc updates the current
 * actions and then lets RunScriptStep take at most one command, which ExecuteCommand either
 * carries out at once or turns into one of the MissionNPC states. A state in the action list holds
 * the script back until it ends, and that is how one command waits for the one before. States find
 * their target through their parameter or through m_vMoveTarget, and handle the ball with methods
 * such as GrabBall, KickBallTo and ThrowBallTo. The script, its flow stacks, the look target and
 * the hold are all saved, so a restored NPC goes on in the middle of its script.
 */
#include "npc/MissionNpc.h"

#include <cmath>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Engine/scene/BrelStringUtil.h"
#include "Platform/TextConvert.h"
#include "actor/ActorState.h"
#include "actor/Appearance.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"
#include "npc/MapNpcActions.h"
#include "npc/MapNpcGroup.h"
#include "npc/NpcReactions.h"
#include "data/AppResources.h"
#include "data/DataTextOps.h"

namespace {
// Marks the record in SaveType and is compared in RestoreType; changing it makes records saved
// earlier fail to restore.
constexpr uint32_t kMissionNpcMagic = 0x4D4E5043u ^ 0x00AA0000u;
constexpr float kTaskKickDelay = 24.0f;  // the kick's keyframe
constexpr float kThrowFrame = 35.0f;
constexpr float kHeadlessOnce = 60.0f;
constexpr float kMovePace = 0.06f;

CMissionNPC& Mission(const CMapNpcAction& a) { return *static_cast<CMissionNPC*>(a.Npc()); }

BrelVec3 Point(const SActorCommand& c) { return {c.values[0], c.values[1], c.values[2]}; }

// "[actor>]rest".
void SplitActor(const std::string& text, std::string& actor, std::string& rest) {
  const auto parts = BrelStringUtil::Split(BrelString(text), ">");
  if (parts.size() >= 2) {
    actor = parts[0];
    rest = parts[1];
  } else {
    actor.clear();
    rest = text;
  }
}

// Up to `n` numbers separated by spaces; missing ones are 0.
void Numbers(const std::string& text, float* out, size_t n) {
  // Zeroed first, so "3 4" read as three numbers gives 3, 4, 0, and numbers past n are ignored.
  for (size_t i = 0; i < n; ++i) out[i] = 0.0f;
  const auto parts = BrelStringUtil::Split(BrelString(text), " ");
  for (size_t i = 0; i < parts.size() && i < n; ++i) out[i] = BrelStringConverter::ToFloat(parts[i]);
}

// Base of the six states: the owner's idle animation comes back when
// another one was playing.
class CMissionNpcAction : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  ~CMissionNpcAction() override = default;

 protected:
  // The name is compared first so that an idle animation already playing is not started again from
  // its beginning.
  void BackToIdle() {
    CMissionNPC& m = Mission(*this);
    if (!m.DefaultAnimation().empty() && m.AnimationName() != m.DefaultAnimation())
      m.PlayAnimation(m.DefaultAnimation(), true, 5.0f);
  }
  bool Stopped() { return NpcOnceStopped(*Npc(), m_steps, kHeadlessOnce); }
};

class CMissionNPC_Get : public CMissionNpcAction {
 public:
  using CMissionNpcAction::CMissionNpcAction;
  const char* GetName() const override { return "MissionNPCGet"; }
  void Update(float /*dt*/) override {
    CMissionNPC& m = Mission(*this);
    IActorBall* ball = m.Context().ball;
    if (ball == nullptr) {
      End();
      return;
    }
    const BrelVec3 b = ball->SimPosition();
    const float above = b.y - m.Position().y;
    // The state keeps waiting, and the script with it, until the ball is free, between 0 and 1.2
    // above the NPC's position and within farDistance.
    if (ball->Holder() != nullptr || above < 0.0f || above > 1.2f ||
        NpcFastDistance(b, m.Position()) > m.Context().settings.farDistance)
      return;
    BrelVec3 to = b - m.Position();
    const float l = to.Length();
    if (l > 0.0f) to = to * (1.0f / l);
    const float fx = BrelMath::Sin(m.Yaw()), fz = BrelMath::Cos(m.Yaw());
    // Dot product of the facing and the direction to the ball, compared with the cosine of the
    // catch angle. At yaw 0 he faces +z: a level ball at x 1, z 1 gives about 0.71 and passes the
    // default cone of about 0, while one at x 1, z -1 gives -0.71. That one only counts as a
    // contact, and the state goes on waiting.
    if (to.x * fx + to.z * fz < m.CatchCone()) {
      ball->AddContactPlayer(m);
      return;
    }
    // Only ball mode 2 takes the ball; in mode 1 the state ends here as soon as the ball has come
    // within the cone.
    if (m.BallMode() == 2) {
      m.TakeBall();
      m.SetHoldFlag(1);
      const CBall* real = NpcRealBall(m.Context());
      // The parameter is "1" when the script's get command carried a nonzero number. The hit then
      // counts only if somebody has touched the ball before.
      if (Parameter() == "1" && real != nullptr && real->LastToucherId() >= 0) m.OnBallHit();
    }
    End();
  }
  void Exit() override { BackToIdle(); }
};

class CMissionNPC_HoldBall : public CMissionNpcAction {
 public:
  using CMissionNpcAction::CMissionNpcAction;
  const char* GetName() const override { return "MissionNPCHoldBall"; }
  void Enter() override {
    CMissionNPC& m = Mission(*this);
    m.SuspendLook();
    // The mode is kept, and saved, because Update picks its end and Exit decides on the release by
    // the mode the state began with.
    m_nMode = m.BallMode();
    m_steps = 0;
    if (m_nMode == 2 && m.PlayerBody()) {
      m.TakeBall();
      m.SetHoldFlag(1);
    } else {
      m.PlayAnimation("catchball_stop_P", false, 5.0f);
      m.GrabBall();
    }
  }
  void Update(float /*dt*/) override {
    ++m_steps;
    // Frames counted: a looping hold animation has no end to wait for.
    if (m_nMode == 2 ? m_steps >= 2 * Npc()->Context().settings.fps : Stopped()) End();
  }
  void Exit() override {
    CMissionNPC& m = Mission(*this);
    m.RestoreLook();
    // In mode 2 the NPC keeps the ball after the state, so a later command can kick or throw it.
    if (m_nMode != 2) m.ReleaseBall();
    BackToIdle();
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CMissionNpcAction::SaveFields(out);
    out.I32(m_nMode);
  }
  void RestoreFields(CStateReader& in) override {
    CMissionNpcAction::RestoreFields(in);
    m_nMode = in.I32();
  }

 private:
  int32_t m_nMode = 1;
};

// Kick and throw: turn to the target by eighths of pi, then act at the
// animation's keyframe.
template <bool Kick>
class CMissionNPC_Aim : public CMissionNpcAction {
 public:
  using CMissionNpcAction::CMissionNpcAction;
  const char* GetName() const override { return Kick ? "MissionNPCKick" : "MissionNPCThrowBall"; }
  void Enter() override {
    CMissionNPC& m = Mission(*this);
    m.SuspendLook();
    m_steps = 0;
    if (Kick && m.PlayerBody()) m.PlayAnimation("running", true, 5.0f);
    if (!Kick) {
      if (!m.PlayerBody()) m.PlayAnimation("catchball_stop_P", true, 5.0f);
      m.GrabBall();
    }
    // An empty or unknown name finds nobody, and the aim falls back to the move target, which the
    // commands with a position set before they start this state.
    CCharacter* target = m.FindActor(Parameter());
    m_fTurnLeft = m.GetRelativeAngle(target != nullptr ? target->Position() : m.MoveTarget());
  }
  void Update(float /*dt*/) override {
    CMissionNPC& m = Mission(*this);
    if (Kick && m.Context().ball == nullptr) {
      End();
      return;
    }
    if (m_bTurning != 0) {
      const float step = CCharacter::SnapAngleEighth(m_fTurnLeft);
      // When the step is larger than what is left, the exact remainder is turned instead, so he
      // does not swing past the target: with 0.3 left and a step of 0.39 he turns by 0.3 and the
      // turning phase ends.
      if (std::fabs(step) > std::fabs(m_fTurnLeft)) {
        m.TurnBy(m_fTurnLeft);
        m_fTurnLeft = 0.0f;
        m_bTurning = 0;
        // Time and step count start again here, so that the keyframe is measured from the start of
        // the kick or throw and not from the start of the turn.
        m.SetAnimTime(0.0f);
        m_steps = 0;
        if (Kick && m.PlayerBody()) m.PlayAnimation("kick", false, 5.0f);
        if (!Kick && !m.PlayerBody()) m.PlayAnimation("throwball2_P", false, 5.0f);
      } else {
        m.TurnBy(step);
        m_fTurnLeft -= step;
      }
      return;
    }
    const float t = NpcAnimationTime(m, ++m_steps);
    const float frame = Kick ? kTaskKickDelay : kThrowFrame;
    // AnimTime still holds the time before this update and t the new one, so the keyframe may fall
    // between the two; that is why t is stored only at the end of Update. m_bDone keeps the ball
    // from being sent twice.
    if (m_bDone == 0 && NpcPassed(m.AnimTime(), t, frame)) {
      // Looked up again because the target may have moved or gone since Enter; the ball goes to
      // where it stands now.
      CCharacter* target = m.FindActor(Parameter());
      if (Kick)
        m.KickBallTo(target, m.MoveTarget());
      else
        m.ThrowBallTo(target, m.MoveTarget());
      m_bDone = 1;
    } else if (Stopped()) {
      End();
    }
    m.SetAnimTime(t);
  }
  void Exit() override {
    CMissionNPC& m = Mission(*this);
    m.RestoreLook();
    if (!Kick) m.ReleaseBall();
    // Clears the used target so that it does not carry over into a later command.
    m.SetScriptMoveTarget(BrelVec3());
    BackToIdle();
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CMissionNpcAction::SaveFields(out);
    out.F32(m_fTurnLeft);
    out.U8(m_bTurning);
    out.U8(m_bDone);
  }
  void RestoreFields(CStateReader& in) override {
    CMissionNpcAction::RestoreFields(in);
    m_fTurnLeft = in.F32();
    m_bTurning = in.U8();
    m_bDone = in.U8();
  }

 private:
  float m_fTurnLeft = 0.0f;
  uint8_t m_bTurning = 1;
  uint8_t m_bDone = 0;
};

class CMissionNPC_Move : public CMissionNpcAction {
 public:
  using CMissionNpcAction::CMissionNpcAction;
  const char* GetName() const override { return "MissionNPCMove"; }
  void Enter() override {
    CMissionNPC& m = Mission(*this);
    m.SuspendLook();
    m.PlayAnimation(m.PlayerBody() ? "running" : "fastwalking_P", true, 5.0f);
  }
  void Update(float /*dt*/) override {
    CMissionNPC& m = Mission(*this);
    // Turns first and then tests the distance, so on arrival the state ends without another step
    // of travel.
    if (m.StepTowardMoveTarget()) {
      End();
      return;
    }
    m.CheckBallHit();
    m.TravelToward(m.MoveTarget(), kMovePace);
  }
  void Exit() override {
    CMissionNPC& m = Mission(*this);
    m.RestoreLook();
    // A move another NPC's script called resumes this one's script.
    m.Script().Resume();
    BackToIdle();
  }
};

class CMissionNPC_Play : public CMissionNpcAction {
 public:
  using CMissionNpcAction::CMissionNpcAction;
  const char* GetName() const override { return "MissionNPCPlay"; }
  void Enter() override {
    const auto parts = BrelStringUtil::Split(BrelString(Parameter()), ",");
    m_steps = 0;
    // "wave,true" loops the animation "wave"; plain "wave" plays it once, after which the state
    // ends.
    m_bLoop = parts.size() > 1 && BrelStringConverter::ToBool(parts[1]) ? 1 : 0;
    if (!parts.empty()) Npc()->PlayAnimation(parts[0], m_bLoop != 0, 5.0f);
  }
  void Update(float /*dt*/) override {
    ++m_steps;
    // A looping animation never stops: the script waits on this line.
    if (m_bLoop == 0 && Stopped()) End();
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CMissionNpcAction::SaveFields(out);
    out.U8(m_bLoop);
  }
  void RestoreFields(CStateReader& in) override {
    CMissionNpcAction::RestoreFields(in);
    m_bLoop = in.U8();
  }

 private:
  uint8_t m_bLoop = 0;
};

}  // namespace

// These names are the ones StartOn asks for, and each must equal the GetName of its class. Kick
// and throw share one template, told apart by its bool.
void RegisterMissionNpcActions(CActionRegistry& r) {
  r.Register("MissionNPCGet", &MakeMapNpcAction<CMissionNPC_Get>);
  r.Register("MissionNPCHoldBall", &MakeMapNpcAction<CMissionNPC_HoldBall>);
  r.Register("MissionNPCKick", &MakeMapNpcAction<CMissionNPC_Aim<true>>);
  r.Register("MissionNPCMove", &MakeMapNpcAction<CMissionNPC_Move>);
  r.Register("MissionNPCPlay", &MakeMapNpcAction<CMissionNPC_Play>);
  r.Register("MissionNPCThrowBall", &MakeMapNpcAction<CMissionNPC_Aim<false>>);
}

std::unique_ptr<CMapNpc> CreateMissionNPC(const CNpcSpawnInfo& spawn) { return std::make_unique<CMissionNPC>(spawn); }

// The spawn yaw comes in degrees and is kept in radians for ResetToStart. Any ball mode other than
// 2 becomes 1, so the states need to tell only two cases apart.
CMissionNPC::CMissionNPC(const CNpcSpawnInfo& spawn, const SSetup& setup)
    : CNpcBallHolder(spawn),
      m_name(spawn.typeName),
      m_scriptName(setup.scriptName),
      m_nActorId(setup.actorId),
      m_start(spawn.position),
      m_startYaw(spawn.angles.y * BrelMath::M_DEG2RAD),
      m_strDefaultAnimation(setup.defaultAnimation),
      m_bBlocksMission(setup.blocksMission ? 1 : 0),
      m_nId(setup.id),
      m_nBallMode(setup.ballMode == 2 ? 2 : 1) {
  m_nRingTeam = setup.team;
  // The catch cone: the cosine of the default 90-degree catch angle.
  m_fCatchCone = BrelMath::Cos(90.0f * BrelMath::M_DEG2RAD);
  if (!m_strDefaultAnimation.empty()) PlayAnimation(m_strDefaultAnimation, true, 5.0f);
  if (!setup.look.empty()) AttachItemsToBones(setup.look);
  UpdateWorldMatrix();
}

// An appearance text also switches the NPC to the player body, and from then on the states choose
// player animations such as "running" in place of the "_P" ones.
void CMissionNPC::AttachItemsToBones(const std::u16string& text) {
  m_bPlayerBody = 1;
  const AppearanceSlots slots = ParseAppearanceText(text);
  for (size_t i = 0; i < m_look.size(); ++i) m_look[i] = slots[i];
}

CCharacter* CMissionNPC::FindActor(const std::string& name) const {
  if (name.empty()) return nullptr;
  // When this hook is set its answer is final, even null; the group and the players are searched
  // only without it. A group member wins over a player of the same name.
  if (m_findActor) return m_findActor(name);
  if (m_pOwnerGroup != nullptr)
    for (int i = 0; i < m_pOwnerGroup->Size(); ++i)
      if (m_pOwnerGroup->GetAt(i)->CharacterName() == name) return m_pOwnerGroup->GetAt(i);
  for (const auto& [id, p] : m_ctx.players)
    if (p != nullptr && p->GetDisplayName() == name) return p;
  return nullptr;
}

// Drops the look, the move target and the first action, but leaves the script and its flow stacks
// alone; ResetForScript clears those.
void CMissionNPC::Reset() {
  Identity();
  m_nLookMode = -1;
  m_lookPoint = BrelVec3();
  m_lookActor.clear();
  m_vMoveTarget = BrelVec3();
  if (CAction* a = GetAction(0)) a->End();
  CNpcBallHolder::Reset();
}

void CMissionNPC::ResetToStart() {
  Reset();
  PlaceAt(m_start, m_startYaw);
}

void CMissionNPC::PlaceAt(const BrelVec3& position, float yaw) {
  Identity();
  WTranslate(position);
  if (yaw != 0.0f) RotateY(yaw);
  UpdateWorldMatrix();
  // The previous pose is set equal to the new one, so the jump does not look like movement between
  // two updates.
  m_prevPosition = m_position;
  m_prevYaw = m_yaw;
}

// Flow stacks and running actions belong to the old script, so they go before the new one is
// loaded. An empty path counts as success and loads nothing.
bool CMissionNPC::ResetScriptStacks(const std::string& path) {
  m_flow = SScriptFlow();
  StopAll();
  if (path.empty()) return true;
  // A file that is missing leaves no script (nothing to wait for).
  const bool ok = m_script.Load(path);
  if (!ok) m_script.Clear();
  m_nLookMode = -1;
  m_lookPoint = BrelVec3();
  m_lookActor.clear();
  m_bSpeechShown = 0;
  m_fAnimSpeed = 1.0f;
  return ok;
}

void CMissionNPC::ResetForScript() {
  StopAll();
  m_bSpeechShown = 0;
  m_script.Clear();
  m_flow = SScriptFlow();
  m_fAnimSpeed = 1.0f;
}

// Needs both a running script and an empty action list; any state still in the list blocks the
// next command.
bool CMissionNPC::CanRunScript() const {
  return m_script.StopFlag() == CActorScript::kRunning && GetCount() == 0;
}

void CMissionNPC::RunScriptStep() {
  if (CanRunScript()) {
    // Held as a copy, since a command may clear the script it came from, as kActEnd does through
    // ResetForScript.
    const SActorCommand c = m_script.NextCommand();
    ExecuteCommand(c);
  }
  // Looking runs on every update in look mode 1, also while a state blocks the script, so the NPC
  // keeps facing an actor that moves.
  if (m_nLookMode != 1) return;
  BrelVec3 p = m_lookPoint;
  if (CCharacter* a = FindActor(m_lookActor)) p = a->Position();
  TurnBy(GetRelativeAngle(p));
}

void CMissionNPC::StartOn(CCharacter& actor, const char* state, const std::string& parameter) {
  // The parameter arrives after the state has been built, so a state can read it in Enter or
  // Update but not in its constructor.
  if (CAction* a = actor.GetOrCreate(state)) a->SetParameter(parameter);
}

void CMissionNPC::ExecuteCommand(const SActorCommand& c) {
  // The end of the script: the idle animation loops from here on.
  if (c.command == kActNone) {
    // The end may be reached inside an if or while whose innermost condition is false; the idle
    // animation is then not started.
    const bool skipped = (!m_flow.ifStack.empty() && !m_flow.ifStack.back()) ||
                         (!m_flow.whileStack.empty() && !m_flow.whileStack.back());
    if (!skipped) StartOn(*this, "MissionNPCPlay", m_strDefaultAnimation + ",true");
    m_fAnimSpeed = 1.0f;
    return;
  }
  // The gate works on the flow stacks and decides whether the command runs; when it says no, not
  // even the command's speed is taken over.
  if (!ScriptFlowGate(m_flow, *this, c)) return;
  // A speed near 0 means none was given, and the last one stays in force until another command
  // sets it or the script ends.
  if (std::fabs(c.speed) > 0.01f) m_fAnimSpeed = c.speed;
  const std::string text = c.text.ToString();
  std::string actor, rest;
  switch (c.command) {
    case kActInit: {
      CCharacter* a = text.empty() ? this : FindActor(text);
      if (a != nullptr) a->Reset();
      return;
    }
    case kActSetup:
      AttachItemsToBones(yb::Utf8ToUtf16(text));
      return;
    case kActPosition: {
      SplitActor(text, actor, rest);
      CCharacter* a = actor.empty() ? this : FindActor(actor);
      if (a == nullptr) return;
      float v[4];
      // Four numbers: x, y, z and the yaw in degrees, so "1 0 2 90" puts the actor at (1, 0, 2)
      // turned by about 1.57 radians. Missing ones count as 0.
      Numbers(rest, v, 4);
      a->Identity();
      a->WTranslate(BrelVec3(v[0], v[1], v[2]));
      a->RotateY(v[3] * BrelMath::M_DEG2RAD);
      a->UpdateWorldMatrix();
      return;
    }
    case kActMove:
    case kActCallActorMove: {
      SplitActor(text, actor, rest);
      if (c.command == kActCallActorMove && actor.empty()) return;  // needs "name>x y z"
      float v[3];
      Numbers(rest, v, 3);
      const BrelVec3 point(v[0], v[1], v[2]);
      CCharacter* a = actor.empty() ? this : FindActor(actor);
      // The ball may be named without being found as an actor, so "BALL" gets past this null
      // check, but only for kActMove.
      if (a == nullptr && !(c.command == kActMove && actor == "BALL")) return;
      if (c.command == kActMove && (actor == "BALL" || (a != nullptr && a->GetActorKind() == 2))) {
        if (m_ctx.modeKind == 3)
          if (CBall* b = NpcRealBall(m_ctx)) b->PlaceAt(point);
        return;
      }
      // Players and mission NPCs are moved in different ways, and a character that is neither
      // stays where it is.
      if (auto* p = dynamic_cast<CPlayer*>(a)) {
        const float xyz[3] = {point.x, point.y, point.z};
        p->MoveToPosition(xyz, 0);
      } else if (auto* n = dynamic_cast<CMissionNPC*>(a)) {
        n->SetScriptMoveTarget(point);
        // The called NPC's own script is paused so that it gives no commands during the walk; the
        // Exit of its move state resumes it.
        if (c.command == kActCallActorMove && n != this) n->Script().Pause();
        StartOn(*n, "MissionNPCMove", "");
      }
      return;
    }
    case kActKick2Pos:
      // The empty parameter makes the kick aim at this point, so it must be set before the state
      // starts.
      m_vMoveTarget = Point(c);
      StartOn(*this, "MissionNPCKick", "");
      return;
    case kActKick2Actor:
      if (FindActor(text) != nullptr) StartOn(*this, "MissionNPCKick", text);
      return;
    case kActPlay:
      StartOn(*this, "MissionNPCPlay", text);
      return;
    case kActGet:
      StartOn(*this, "MissionNPCGet", c.number != 0 ? "1" : "0");
      return;
    case kActEnd:
      ResetForScript();
      return;
    case kActTalk:
      Talk(c);
      return;
    case kActEffect:
      // Shown by the presentation: the effect shown before goes, the named
      // one (if any) takes its place.
      if (m_ctx.world != nullptr) {
        SMatchEvent e;
        e.kind = EMatchEvent::kScriptEffect;
        e.actorId = static_cast<int32_t>(Id());
        e.SetName(text.c_str());
        m_ctx.world->Events().Add(e);
      }
      return;
    case kActHoldBall:
      StartOn(*this, "MissionNPCHoldBall", "");
      return;
    case kActThrow2Pos:
      m_vMoveTarget = Point(c);
      StartOn(*this, "MissionNPCThrowBall", "");
      return;
    case kActThrow2Actor:
      // Unlike the kick, a throw to an unknown actor still starts; the empty name sends it to the
      // current move target.
      StartOn(*this, "MissionNPCThrowBall", FindActor(text) != nullptr ? text : std::string());
      return;
    case kActLookAtPos:
      m_nLookMode = 1;
      m_lookPoint = Point(c);
      // The name must be cleared, because RunScriptStep prefers an actor it can find over the
      // point.
      m_lookActor.clear();
      return;
    case kActLookAtActor:
      if (FindActor(text) == nullptr) return;
      m_nLookMode = 1;
      m_lookPoint = BrelVec3();
      m_lookActor = text;
      return;
    case kActAddDropItems:
      for (const BrelString& id : BrelStringUtil::Split(BrelString(text), " ")) AddDropItem(BrelStringConverter::ToInt(id));
      return;
    case kActAddEquipItems:
      for (const BrelString& id : BrelStringUtil::Split(BrelString(text), " "))
        AddItem(SCarriedItem{BrelStringConverter::ToInt(id), 3});
      return;
    case kActAddScore:
      if (text == "BALL") OnBallHit();
      return;
    case kActMoveToTarget:
      if (CCharacter* a = FindActor(text)) {
        // The position is copied once, so the NPC walks to where the actor stood at this moment
        // and does not follow it.
        m_vMoveTarget = a->Position();
        StartOn(*this, "MissionNPCMove", "");
      }
      return;
    case kActEnum: {
      // An entry without "=" takes its place in the list, not the value before it plus one:
      // "A,B=5,C" gives A 0, B 5 and C 2.
      const auto items = BrelStringUtil::Split(RemoveWideChar(c.text, u' ').ToString(), ",");
      for (size_t i = 0; i < items.size(); ++i) {
        const auto kv = BrelStringUtil::Split(items[i], "=");
        if (kv.empty()) continue;
        m_script.AddEnumValue(kv[0].ToWString(),
                              kv.size() > 1 ? BrelStringConverter::ToInt(kv[1]) : static_cast<int32_t>(i));
      }
      return;
    }
    case kActDefineValue: {
      const auto parts = BrelStringUtil::Split(BrelString(text), "@");
      if (parts.size() >= 2) m_script.DefineValue(parts[0].ToWString(), parts[1].ToWString());
      return;
    }
    case kActSetValue: {
      const auto parts = BrelStringUtil::Split(BrelString(text), "=");
      if (parts.size() >= 2) m_script.AssignValue(parts[0].ToWString(), parts[1].ToWString());
      return;
    }
    default:
      return;  // the commands this NPC does nothing for
  }
}

void CMissionNPC::Talk(const SActorCommand& c) {
  if (c.text.empty()) {
    m_bSpeechShown = 0;
    return;
  }
  // The text is "id@panel@stop". Empty parts are kept, so the stop flag stays third even when the
  // panel part is left blank.
  const auto parts = BrelStringUtil::SplitKeepEmpty(c.text.ToString(), "@");
  const int32_t id = parts.empty() ? 0 : BrelStringConverter::ToInt(parts[0]);
  const bool panel = parts.size() > 1 && BrelStringConverter::ToInt(parts[1]) != 0;
  const bool stop = parts.size() > 2 && BrelStringConverter::ToInt(parts[2]) != 0;
  const char16_t* raw = GetResString(id);
  const std::u16string whole = raw != nullptr ? std::u16string(raw) : std::u16string();
  std::u16string joined, bubble;
  size_t start = 0;
  // Each "^" ends a line: "ab^cd" gives "abcd" for the panel and the group, and "ab", "cd" with a
  // line break after each for the bubble. The start moves past the end after the last piece, which
  // ends the loop.
  while (start <= whole.size()) {
    size_t end = whole.find(u'^', start);
    if (end == std::u16string::npos) end = whole.size();
    const std::u16string line = whole.substr(start, end - start);
    joined += line;
    bubble += line + u"\n";
    start = end + 1;
  }
  if (panel) {
    if (m_ctx.modeKind == 3 && m_talkPanel) m_talkPanel(id, joined);
  } else {
    m_speech = bubble;
    m_bSpeechShown = 1;
  }
  // The group hears the line only in a confirmed step, or when there is no world; the bubble and
  // the panel do not wait for that.
  const bool confirmed = m_ctx.world == nullptr || m_ctx.world->Confirmed();
  if (m_pOwnerGroup != nullptr && confirmed && !joined.empty())
    m_pOwnerGroup->Say(yb::Utf8ToUtf16(m_name), joined);
  if (stop) {
    // With the script stopped, CanRunScript stays false and no further command is taken until the
    // script runs again.
    m_script.Stop();
    if (m_talkStop) m_talkStop(*this);
  }
}

void CMissionNPC::GrabBall() {
  TakeBall();
  // ThrowBallTo looks for this value to know that it must release the ball before sending it off.
  m_nHold = 1;
  if (IActorBall* ball = m_ctx.ball) {
    ball->PrepareKeeperChances();
    ball->ClearAssistPasser();
  }
}

void CMissionNPC::ThrowBallTo(CCharacter* target, const BrelVec3& point) {
  // The release comes before the null check on the ball, so the hold is given up even when there
  // is no ball to throw.
  if (m_nHold == 1) {
    ReleaseBall();
    m_nHold = 0;
  }
  IActorBall* ball = m_ctx.ball;
  if (ball == nullptr) return;
  const BrelVec3 at = target != nullptr ? target->Position() : point;
  // The drift grows with the flat distance: a target 6 away gets 5 * 6 = 30, where KickBallTo
  // gives 7 * 6 = 42. It is set before the ball is sent.
  ball->SetSuperDrift(5.0f * NpcFlatDistance(at, m_position), 0.0f, 0, nullptr);
  ball->KickTowards(at);
}

void CMissionNPC::KickBallTo(CCharacter* target, const BrelVec3& point) {
  IActorBall* ball = m_ctx.ball;
  if (ball == nullptr) return;
  const BrelVec3 at = target != nullptr ? target->Position() : point;
  ball->SetSuperDrift(7.0f * NpcFlatDistance(at, m_position), 0.0f, 0, nullptr);
  ball->KickTowards(at);
  ball->ResetSuperEffect();
  m_nHold = 2;
  SetHoldDistance(m_ctx.settings.nearDistance);
}

bool CMissionNPC::StepTowardMoveTarget() {
  const BrelVec3& t = m_vMoveTarget;
  TurnBy(GetRelativeAngle(t));
  return NpcFastDistance(t, m_position) < 1.0f;
}

BrelString CMissionNPC::ScriptBodyAction() const {
  const CAction* a = GetAction(0);
  return a != nullptr ? BrelString(a->GetName()) : BrelString();
}

bool CMissionNPC::ScriptBallKickerIs(const BrelString& name, bool passer) const {
  const CBall* ball = NpcRealBall(m_ctx);
  if (ball == nullptr) return false;
  // The same test serves the passer and the last toucher. A negative id means nobody, and it must
  // be ruled out before the cast to unsigned in the player lookup below.
  int32_t id = passer ? ball->AssistPasserId() : ball->LastToucherId();
  // After a goal the ball may name nobody: the mission remembers the goal's.
  if (id < 0 && m_ctx.mission != nullptr) id = m_ctx.mission->GoalToucherId(passer);
  if (id < 0) return false;
  // "REALPLAYER" is compared by id with the local player, so that player's display name does not
  // matter.
  if (name == "REALPLAYER") return id == m_ctx.localPlayerId;
  auto it = m_ctx.players.find(static_cast<uint32_t>(id));
  return it != m_ctx.players.end() && it->second != nullptr && it->second->GetDisplayName() == name;
}

bool CMissionNPC::ScriptBallKickType(int32_t& /*type*/) const { return false; }

// Actions go before the script, so a state started by a command gets its first update in a later
// step. The speed is set last, so a new one counts at once. UpdateMapNpc runs even when the game
// is not running.
void CMissionNPC::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    CActionList::Update(dt);
    if (m_script.StopFlag() == CActorScript::kRunning) RunScriptStep();
    SetAnimSpeed(m_fAnimSpeed);
  }
  UpdateMapNpc(dt);
}

// The order and width of these fields must match RestoreType exactly, since the record holds no
// field names; a new field has to go into both at the same place.
void CMissionNPC::SaveType(CStateWriter& out) const {
  out.U32(kMissionNpcMagic);
  SaveHold(out);
  actorstate::WriteVec(out, m_vMoveTarget);
  out.U8(m_bPlayerBody);
  out.F32(m_fAnimSpeed);
  out.I32(m_nLookMode);
  actorstate::WriteVec(out, m_lookPoint);
  actorstate::WriteText(out, m_lookActor);
  out.I32(m_nHold);
  out.U8(m_bSpeechShown);
  m_script.Save(out);
  m_flow.Save(out);
  for (const uint32_t id : m_look) out.U32(id);
}

bool CMissionNPC::RestoreType(CStateReader& in) {
  if (in.U32() != kMissionNpcMagic) return false;
  RestoreHold(in);
  m_vMoveTarget = actorstate::ReadVec(in);
  m_bPlayerBody = in.U8();
  m_fAnimSpeed = in.F32();
  m_nLookMode = in.I32();
  m_lookPoint = actorstate::ReadVec(in);
  if (!actorstate::ReadText(in, m_lookActor, 256)) return false;
  m_nHold = in.I32();
  m_bSpeechShown = in.U8();
  // The script and its flow stacks are restored as a pair, because the stacks only make sense for
  // the script position they were saved with.
  if (!m_script.Restore(in) || !m_flow.Restore(in)) return false;
  for (uint32_t& id : m_look) id = in.U32();
  return in.Ok();
}
