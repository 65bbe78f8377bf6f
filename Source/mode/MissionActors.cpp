#include "mode/MissionActors.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "Engine/scene/BrelMath.h"
#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "actor/TeamKit.h"
#include "data/GameDataManager.h"
#include "game/MatchState.h"
#include "game/MatchWorld.h"
#include "mode/MissionMode.h"
#include "npc/MissionNpc.h"

namespace {
// The coach walks at this pace (metres a second) times its animation speed.
constexpr float kWalkSpeed = 2.0f;
// A loose ball this close to a team mate waiting for it, and this slow, is
// his to fetch: a pass that died just short of him is still a pass.
constexpr float kTakeReach = 3.5f;
constexpr float kTakeSpeed = 1.5f;
// Slower than this (units a frame) the ball lies still.
constexpr float kStillBall = 0.002f;
// A team mate waiting for a pass at his place, pushed farther off it than
// this (a person run through it), walks back to it: a body standing by his
// place (0.8 off, pressed by a person beside it) stays where it is.
constexpr float kPlaceSlack = 1.0f;
// He sets off back once no body stands this close to his.
constexpr float kPlaceClear = 1.5f;

bool IsBall(const BrelString& n) { return n == "BALL" || n == "ball"; }
bool IsSelfName(const BrelString& n) { return n == "REALPLAYER" || n == "realplayer" || n == "SelfPlayer"; }
bool IsCoachName(const BrelString& n) { return n == "COACH" || n == "Coach" || n == "coach"; }

// The figure a script names: the self player or a process's scripted
// player by its script name.
CMissionFigure* Named(CMissionMode& mode, const BrelString& n) {
  CMissionFigures* figures = mode.Figures();
  if (!figures || IsCoachName(n)) return nullptr;
  if (IsSelfName(n)) return figures->Find("realplayer");
  return figures->Find(std::string(n.c_str()));
}

// The coach or a process's mission NPC.
CMissionNPC* NamedNpc(CMissionMode& mode, const BrelString& n) { return mode.FindNpc(std::string(n.c_str())); }
}  // namespace

CMissionFigure::CMissionFigure(CMissionMode& mode, std::string scriptName, bool guide, CPlayer* body,
                               const BrelVec3& start, float startYaw)
    : m_mode(mode),
      m_scriptName(std::move(scriptName)),
      m_guide(guide),
      m_body(body),
      m_start(start),
      m_position(start),
      m_startYaw(startYaw),
      m_yaw(startYaw) {}

// A goal's end belongs to the script that saw the goal: a script loaded or
// cleared after it (the next process, the next mission) starts without it.
bool CMissionFigure::LoadScript(const std::string& path) {
  m_flow.ResetStacks();
  m_moving = 0;
  m_charging = 0;
  m_goalOver = 0;
  if (m_script.Load(path)) return true;
  m_script.Clear();
  return false;
}

void CMissionFigure::ClearScript() {
  m_script.Clear();
  m_flow.ResetStacks();
  m_moving = 0;
  m_charging = 0;
  m_goalOver = 0;
}

void CMissionFigure::ResetToStart() {
  m_moving = 0;
  m_charging = 0;
  m_goalOver = 0;
  SetAnimationSpeed(1.0f);
  Place(m_start, m_startYaw);
}

BrelVec3 CMissionFigure::Position() const { return m_body ? m_body->Position() : m_position; }

void CMissionFigure::Place(const BrelVec3& p, float yaw) {
  if (m_body) {
    m_body->MoveBy(p - m_body->Position());
    m_body->TurnBy(yaw - m_body->Yaw());
    return;
  }
  m_position = p;
  m_yaw = yaw;
}

void CMissionFigure::Step(int32_t fps) {
  if (m_body) {
    StepCharge();
    if (!TakeBallInReach()) KeepWaitingPlace();
  } else if (m_moving) {
    // A bodiless figure walks by itself.
    const BrelVec3 here = Position();
    const BrelVec3 d(m_target.x - here.x, 0.0f, m_target.z - here.z);
    const float dist = BrelMath::Sqrt(d.x * d.x + d.z * d.z);
    const float step = kWalkSpeed * (m_animSpeed > 0.0f ? m_animSpeed : 1.0f) / static_cast<float>(fps);
    if (dist <= step) {
      Place({m_target.x, here.y, m_target.z}, m_yaw);
      m_moving = 0;
    } else {
      const float k = step / dist;
      const float yaw = BrelMath::Atan2(d.x, d.z);
      Place({here.x + d.x * k, here.y, here.z + d.z * k}, yaw);
    }
  }
  RunPlayerScriptStep(*this);
}

// Only while his script waits for the ball (a WHILE NOBALL), standing, and
// only for the self player's ball: his own shot gone wide stays the
// person's to fetch, and a ball the person carries is not taken off him.
bool CMissionFigure::WaitsForTheBall() const {
  const SActorCommand& at = m_script.Current();
  if (at.command != kActWhile || RemoveWideChar(at.text, u' ') != u"NOBALL") return false;
  return std::string_view(m_body->BodyActionName() ? m_body->BodyActionName() : "") == "Breathing";
}

bool CMissionFigure::TakeBallInReach() {
  const CBall* ball = m_mode.Ball();
  const CPlayer* self = m_mode.SelfPlayer();
  if (!ball || !self || ball->Holder() != nullptr || ball->LastToucherId() != self->Id()) return false;
  if (!WaitsForTheBall()) return false;
  const BrelVec3 v = ball->Velocity();
  if (v.x * v.x + v.z * v.z > kTakeSpeed * kTakeSpeed) return false;
  const BrelVec3 b = ball->SimPosition();
  const BrelVec3 here = m_body->Position();
  const float dx = b.x - here.x, dz = b.z - here.z;
  if (dx * dx + dz * dz > kTakeReach * kTakeReach) return false;
  const float p[3] = {b.x, here.y, b.z};
  m_body->MoveToPosition(p, 0);
  return true;
}

bool CMissionFigure::BallOutOfReach() const {
  const CBall* ball = m_mode.Ball();
  const CPlayer* self = m_mode.SelfPlayer();
  if (!m_body || !ball || !self || ball->Holder() != nullptr || ball->LastToucherId() != self->Id()) return false;
  if (!WaitsForTheBall()) return false;
  const BrelVec3 v = ball->Velocity();
  if (v.x * v.x + v.z * v.z > kStillBall * kStillBall || std::abs(v.y) > kStillBall) return false;
  const BrelVec3 b = ball->SimPosition();
  const BrelVec3 here = m_body->Position();
  const float dx = b.x - here.x, dz = b.z - here.z;
  return dx * dx + dz * dz > kTakeReach * kTakeReach;
}

// He waits where his script placed him, turned as it turned him: pushed
// well off it he runs back, and once there faces the play again.
void CMissionFigure::KeepWaitingPlace() {
  if (!WaitsForTheBall() || m_body->HasEffectFlag(0x20)) return;
  BrelVec3 place;
  float yawDegrees = 0.0f;
  if (!LastOwnPlace(m_script, m_script.CurrentLine(), place, yawDegrees)) return;
  const BrelVec3 here = m_body->Position();
  const float dx = place.x - here.x, dz = place.z - here.z;
  if (dx * dx + dz * dz > kPlaceSlack * kPlaceSlack) {
    // Not while a body still presses on his: he would run into it.
    for (const auto& [id, o] : m_body->Context().players) {
      if (o == m_body) continue;
      const float ox = o->Position().x - here.x, oz = o->Position().z - here.z;
      if (ox * ox + oz * oz < kPlaceClear * kPlaceClear) return;
    }
    const float p[3] = {place.x, here.y, place.z};
    m_body->MoveToPosition(p, 0);
    return;
  }
  const float turn = std::remainder(yawDegrees * (BrelMath::PI / 180.0f) - m_body->Yaw(), 2.0f * BrelMath::PI);
  if (std::abs(turn) > 0.01f) m_body->TurnBy(turn);
}

void CMissionFigure::StepCharge() {
  if (!m_charging) return;
  if (!(m_chargePower > 0.0f)) {
    m_charging = 0;
    return;
  }
  if (m_chargePower > m_body->kickPower) return;
  m_charging = 0;
  const float p[3] = {m_chargeTarget.x, m_chargeTarget.y, m_chargeTarget.z};
  m_body->ChoosePassDirection(p, 1);
}

// ---- IScriptCharacter ----

int32_t CMissionFigure::ScriptHoldState() const {
  const CBall* ball = m_mode.Ball();
  return m_body && ball && ball->HolderId() == m_body->Id() ? 1 : 0;
}

BrelString CMissionFigure::ScriptBodyAction() const {
  if (m_body && m_body->BodyActionName()) return m_body->BodyActionName();
  return m_moving ? "Walk" : "Breathing";
}

bool CMissionFigure::ReadyForCommand() const {
  if (!m_body) return !m_moving;
  // Idle or running: a kick, a pass or a fall holds the script.
  const std::string_view action = m_body->BodyActionName();
  return (action == "Breathing" && !m_body->HasEffectFlag(0x20)) || action == "Running";
}

void CMissionFigure::SetAnimationSpeed(float speed) {
  m_animSpeed = speed;
  if (m_body) m_body->SetAnimSpeed(speed);
}

bool CMissionFigure::ScriptGoalScored() const { return m_mode.World().Flow().goalInProgress != 0; }

bool CMissionFigure::ScriptTakeGoalOver() {
  const bool v = m_goalOver != 0;
  m_goalOver = 0;
  return v;
}

int32_t CMissionFigure::ScriptControlType() const { return m_mode.ControlType(); }

bool CMissionFigure::ScriptBallKickerIs(const BrelString& name, bool passer) const {
  const CBall* ball = m_mode.Ball();
  if (!ball) return false;
  int32_t id = passer ? ball->AssistPasserId() : ball->LastToucherId();
  if (id < 0) id = m_mode.GoalToucherId(passer);
  const CPlayer* self = m_mode.SelfPlayer();
  if (IsSelfName(name)) return self && id >= 0 && id == self->Id();
  return false;
}

bool CMissionFigure::ScriptBallKickType(int32_t&) const { return false; }

// ---- IScriptPlayer ----

int32_t CMissionFigure::ActorKind(const BrelString& name) const {
  if (name.empty()) return ScriptActorKind();
  if (IsBall(name)) return m_mode.Ball() ? 2 : 0;
  if (IsSelfName(name)) return m_mode.SelfPlayer() ? 1 : 0;
  if (const CMissionFigure* f = Named(m_mode, name)) return f->ScriptActorKind();
  return NamedNpc(m_mode, name) ? 6 : 0;
}

bool CMissionFigure::ActorPosition(const BrelString& name, BrelVec3& p) const {
  if (name.empty()) return p = Position(), true;
  return m_mode.ActorPosition(name, p);
}

void CMissionFigure::ResetActor(const BrelString& name) {
  if (name.empty()) return ResetToStart();
  if (IsBall(name)) {
    if (CBall* ball = m_mode.Ball()) ball->ResetBall(-1);
  } else if (CMissionFigure* f = Named(m_mode, name)) {
    f->ResetToStart();
  } else if (CMissionNPC* n = NamedNpc(m_mode, name)) {
    n->ResetToStart();
  }
}

void CMissionFigure::PlaceActor(const BrelString& name, const BrelVec3& p, float yawDegrees) {
  const float yaw = yawDegrees * (BrelMath::PI / 180.0f);
  if (name.empty()) return Place(p, yaw);
  if (IsBall(name)) {
    m_mode.MoveBall(p);
  } else if (CMissionFigure* f = Named(m_mode, name)) {
    f->Place(p, yaw);
  } else if (CMissionNPC* n = NamedNpc(m_mode, name)) {
    n->PlaceAt(p, yaw);
  }
}

void CMissionFigure::MoveActor(const BrelString& name, const BrelVec3& point) {
  if (name.empty()) return MoveToPosition(point);
  if (IsBall(name)) {
    m_mode.MoveBall(point);
  } else if (CMissionFigure* f = Named(m_mode, name); f && f != this) {
    f->MoveToPosition(point);
  } else if (CMissionNPC* n = NamedNpc(m_mode, name)) {
    n->SetScriptMoveTarget(point);
    n->GetOrCreate("MissionNPCMove");
  }
}

void CMissionFigure::MoveToPosition(const BrelVec3& point) {
  if (m_body) {
    const float p[3] = {point.x, point.y, point.z};
    m_body->MoveToPosition(p, 0);
    return;
  }
  m_target = point;
  m_moving = 1;
}

void CMissionFigure::ShootAt(const BrelVec3& point) {
  if (!m_body) return;
  const float p[3] = {point.x, point.y, point.z};
  m_body->ShootAt(p, 1);
}

void CMissionFigure::PowerPass(const BrelVec3& point, float power) {
  if (!m_body) return;
  m_body->StartKickCharge(nullptr, 0);
  m_charging = 1;
  m_chargeTarget = point;
  m_chargePower = power;
}

void CMissionFigure::PassBall(const BrelVec3& target) {
  if (!m_body) return;
  const float p[3] = {target.x, target.y, target.z};
  m_body->PassBall(p, 0);
}

// The aimed kick at the opposing goal.
void CMissionFigure::AutoShoot() {
  if (m_body) m_body->DoKick(nullptr, 0);
}

void CMissionFigure::HoldBall() {
  CBall* ball = m_mode.Ball();
  if (!ball || !m_body) return;
  // Whoever holds it goes back to his start; the ball rests at this
  // player's feet and he takes it.
  if (CCharacter* holder = ball->Holder()) {
    const int32_t kind = holder->GetActorKind();
    if (kind == 1 || kind == 3 || kind == 6) holder->Reset();
  }
  ball->Reset(m_body);
  if (CAction* control = m_body->Layer(1); control && std::string_view(control->GetName()) == "Cool")
    control->ActionQuitNext("GetBall");
}

float CMissionFigure::YawDegrees() const { return (m_body ? m_body->Yaw() : m_yaw) * (180.0f / BrelMath::PI); }

// The other players of the body's team, in the world's order.
std::vector<BrelVec3> CMissionFigure::TeammatePositions() const {
  std::vector<BrelVec3> out;
  if (!m_body) return out;
  const CMatchWorld& world = m_mode.World();
  for (size_t i = 0; i < world.ActorCount(); ++i)
    if (const auto* p = dynamic_cast<const CPlayer*>(&world.Actor(i)); p && p != m_body && p->Team() == m_body->Team())
      out.push_back(p->Position());
  return out;
}

void CMissionFigure::Talk(int32_t textId, bool window) {
  m_talkId = textId;
  if (window) m_mode.ShowTalk(textId, this);
}

void CMissionFigure::OnTalkStop() { m_script.Stop(); }

void CMissionFigure::AddItem(int32_t itemId, int32_t count) {
  if (m_body) m_body->AddItem(SCarriedItem{itemId, count});
}

void DressMissionPlayer(CPlayer& body, const AppearanceSlots& look) {
  if (g_pGameDataManager == nullptr) return;
  // A set-up that names nothing wears his side's kit, as a match's computer
  // player without clothes of his own does (the bare body's own shirt
  // stood red under a blue label); his shirt and shorts then show his
  // side's colour, the one his label and ring show.
  const bool none = std::all_of(look.begin(), look.end(), [](uint32_t id) { return id == 0; });
  int32_t parts[kAppearanceSlotCount] = {};
  const AppearanceSlots worn = none ? ShippedTeamKits().Dress(parts, body.Team()) : look;
  body.ApplyAppearance(worn, GameDataAppearanceItems(), MakeShellAppearanceScene(body));
  body.WearSideColour(ShippedTeamKits().Colour(body.Team()));
}

void CMissionFigure::ApplyAppearance(const uint32_t (&ids)[12]) {
  if (!m_body) return;
  AppearanceSlots slots{};
  std::copy(std::begin(ids), std::end(ids), slots.begin());
  DressMissionPlayer(*m_body, slots);
}

void CMissionFigure::ScreenEffect(const BrelString& name) {
  // Shown by the presentation from the confirmed step: the mode's effect
  // roots are emptied, then the named effect (if any) shows.
  SMatchEvent e;
  e.kind = EMatchEvent::kScriptEffect;
  e.actorId = m_body ? static_cast<int32_t>(m_body->Id()) : -1;
  e.SetName(name.c_str());
  m_mode.World().Events().Add(e);
}

void CMissionFigure::AddDropItem(int32_t itemId) {
  if (m_body) m_body->AddDropItem(itemId);
}

void CMissionFigure::ReportBallHit() {
  // A process player by its number (the self player is number 0), hit by
  // the ball (actor kind 2).
  if (!m_body) return;
  const int32_t id = m_body->Id();
  m_mode.OnActorHit(id >= CMissionMode::kProcessPlayerBase ? id - CMissionMode::kProcessPlayerBase : 0, 2);
}

void CMissionFigure::UseItem(int32_t itemId) {
  // Used as a person uses it: the first carried item, whose effect reports
  // the use to the process itself (once, and only when it was used). A
  // world without match items has no effect to report it: the script's use
  // counts here then.
  if (m_body && m_body->Context().items != nullptr) {
    m_body->ApplyItemEffect(itemId);
    return;
  }
  if (m_body) m_body->ApplyItemEffect(itemId);
  m_mode.OnMissionEvent(kMissionEventItemUse, {1, itemId});
}

void CMissionFigure::UseSpecialAction(int32_t actionId) {
  if (m_body) m_body->UseSpecialAction(actionId);
  m_mode.OnMissionEvent(kMissionEventAction, {1, actionId});
}

void CMissionFigure::UseUltimateAction() {
  if (m_body) m_body->UseUltimateAction();
}

void CMissionFigure::ResetForScript() {
  m_talkId = -1;
  SetAnimationSpeed(1.0f);
  m_charging = 0;
  ClearScript();
}

// ---- Snapshot ----

void CMissionFigure::Save(CStateWriter& out) const {
  m_script.Save(out);
  m_flow.Save(out);
  const float body[] = {m_position.x,     m_position.y,     m_position.z,     m_yaw,        m_target.x,
                        m_target.y,       m_target.z,       m_animSpeed,      m_chargeTarget.x, m_chargeTarget.y,
                        m_chargeTarget.z, m_chargePower};
  for (float v : body) out.F32(v);
  out.U8(m_charging);
  out.U8(m_moving);
  out.U8(m_goalOver);
  out.I32(m_talkId);
}

bool CMissionFigure::Restore(CStateReader& in) {
  if (!m_script.Restore(in) || !m_flow.Restore(in)) return false;
  float* body[] = {&m_position.x,     &m_position.y,     &m_position.z,     &m_yaw,        &m_target.x,
                   &m_target.y,       &m_target.z,       &m_animSpeed,      &m_chargeTarget.x, &m_chargeTarget.y,
                   &m_chargeTarget.z, &m_chargePower};
  for (float* v : body) *v = in.F32();
  m_charging = in.U8();
  m_moving = in.U8();
  m_goalOver = in.U8();
  m_talkId = in.I32();
  return in.Ok();
}

void CMissionFigure::Describe(std::string& out) const {
  const BrelVec3 p = Position();
  out += BrelString::Format("figure %s line %d stop %d at %.3f %.3f moving %d talk %d\n", m_scriptName.c_str(),
                            m_script.CurrentLine(), m_script.StopFlag(), p.x, p.z, m_moving, m_talkId);
}

CMissionFigure* CMissionFigures::Add(std::unique_ptr<CMissionFigure> f) {
  m_figures.push_back(std::move(f));
  return m_figures.back().get();
}

CMissionFigure* CMissionFigures::Find(const std::string& name) const {
  for (const auto& f : m_figures)
    if (f->ScriptName() == name) return f.get();
  return nullptr;
}

void CMissionFigures::RemoveWithBody(const CPlayer* body) {
  std::erase_if(m_figures, [body](const std::unique_ptr<CMissionFigure>& f) { return f->Body() == body; });
}

void CMissionFigures::Step(CMatchWorld& world) {
  // The scripts reach the mission's screens and scoring: confirmed steps.
  if (!world.Confirmed()) return;
  for (size_t i = 0; i < m_figures.size(); ++i) {
    CMissionFigure& f = *m_figures[i];
    f.Step(m_mode.Fps());
  }
}

// Each figure's name before its state; a restore matches them by name and
// body (the players' bodies come and go on confirmed steps only).
void CMissionFigures::SaveState(CStateWriter& out) const {
  out.U32(static_cast<uint32_t>(m_figures.size()));
  for (const auto& f : m_figures) {
    out.Block(f->ScriptName().data(), f->ScriptName().size());
    out.U32(f->Body() ? static_cast<uint32_t>(f->Body()->Id()) : 0u);
    f->Save(out);
  }
}

bool CMissionFigures::RestoreState(CStateReader& in) {
  const uint32_t n = in.U32();
  if (!in.Ok() || n > 256) return false;
  std::vector<std::unique_ptr<CMissionFigure>> rebuilt;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t len = 0;
    const uint8_t* name = in.Block(len);
    if (!name || len > 255) return false;
    const std::string scriptName(reinterpret_cast<const char*>(name), len);
    const uint32_t body = in.U32();
    if (!in.Ok()) return false;
    std::unique_ptr<CMissionFigure> f;
    for (auto& old : m_figures)
      if (old && old->ScriptName() == scriptName &&
          (old->Body() ? static_cast<uint32_t>(old->Body()->Id()) : 0u) == body) {
        f = std::move(old);
        break;
      }
    // A figure keeps its body: one the world no longer has cannot come back.
    if (!f || !f->Restore(in)) {
      for (auto& r : rebuilt) m_figures.push_back(std::move(r));
      std::erase(m_figures, nullptr);
      return false;
    }
    rebuilt.push_back(std::move(f));
  }
  m_figures = std::move(rebuilt);
  return in.Ok();
}

void CMissionFigures::Describe(std::string& out) const {
  for (const auto& f : m_figures) f->Describe(out);
}
