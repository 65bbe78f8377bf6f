// The field player's ball commands (kick charge, pass direction, shot,
// pass, the kick button, the call for the ball), the kick modifiers that
// give a launch its power and deviation, and body contact between players.
// Random draws come from the match generator only; their number and order
// are part of the match.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"
#include "actor/Kick.h"
#include "actor/Player.h"
#include "data/GameSetting.h"
#include "game/MatchWorld.h"
#include "data/SettingTable.h"

namespace {

// Turns commands into state on the player and a queued action. Starting a charge resumes the power
// action on layer 2; the commands that release it pause that action, store target, power and kick
// origin, and queue a turn, pass or attack on layer 0. When the queued kick reaches its moment it
// calls ApplyKickModifiers, which combines the stored power with attributes and tuning values.
// Separately, ResolveBodyContacts applies effects to neighbours, pushes overlapping bodies apart
// and updates the unmarked state.
float Abs(float v) { return v < 0.0f ? -v : v; }

// A kick or pass command that becomes an attack: its dash is heard where
// the player starts it (the event list is presentation only).
void NoteAttack(const CPlayer& p) {
  if (CMatchWorld* world = p.Context().world) {
    SMatchEvent e;
    e.kind = EMatchEvent::kAttack;
    e.actorId = static_cast<int32_t>(p.Id());
    e.at = p.Position();
    world->Events().Add(e);
  }
}

// Built-in kick and pass tuning: the values this client ships with when no
// tuning table is loaded (headless matches, tests). Sorted by id; a plain
// table so the first kick of a match allocates nothing.
struct STuningValue {
  int id;
  float value;
};
constexpr STuningValue kBuiltInTuning[] = {
    {101, 0.05f}, {102, 0.0f},  {103, 0.0f},  {104, 2.4f},  {105, 2.4f},  {112, 0.0f},  {113, 1.0f},
    {114, 2.0f},  {115, 4.0f},  {116, 6.0f},  {131, 1.0f},  {132, 0.01f}, {133, 0.0f},  {201, 0.05f},
    {202, 0.0f},  {203, 0.0f},  {204, 2.0f},  {205, 2.0f},  {206, 30.0f}, {207, 12.0f}, {211, 0.0f},
    {212, 1.0f},  {213, 2.0f},  {214, 3.0f},  {215, 4.0f},  {216, 6.0f},  {231, 1.0f},  {232, 0.01f},
    {233, 0.0f},  {301, 0.05f}, {302, 0.0f},  {303, 0.0f},  {304, 2.0f},  {305, 2.0f},  {311, 0.0f},
    {312, 1.0f},  {313, 2.0f},  {314, 3.0f},  {315, 4.0f},  {316, 6.0f},  {331, 1.0f},  {332, 0.01f},
    {333, 0.0f},  {501, 2.5f},  {502, 0.6f},  {503, 2.0f},  {511, 1.0f},  {512, 0.01f}, {513, 0.0f},
    {514, 1.0f},  {515, 0.01f}, {516, 0.0f},  {635, 1.5f},  {801, 5.0f},  {802, 10.0f}, {803, 15.0f},
    {804, 20.0f}, {805, 25.0f}, {807, 30.0f}, {808, 0.3f},  {809, 1.0f},  {810, 110.0f}, {811, 3.0f},
    {812, 0.3f},
};
// KickTuning searches this table by halving, so an entry out of order could be missed and read as
// 0. The check stops the build instead.
static_assert(std::is_sorted(std::begin(kBuiltInTuning), std::end(kBuiltInTuning),
                             [](const STuningValue& a, const STuningValue& b) { return a.id < b.id; }));

}  // namespace

SKickSettings SKickSettings::Current() {
  SKickSettings s;
  // Without a settings object the member defaults stand. The values are read anew on each call, so
  // a changed setting counts from the next call.
  if (g_pGameSetting == nullptr) return s;
  const CGameSetting& g = *g_pGameSetting;
  s.kickPowerMin = g.KickPowerMin;
  s.playerPowerSpeed = g.PlayerPowerSpeed;
  s.taskKickDelay = g.TaskKickDelay;
  s.taskPassDelay = g.TaskPassDelay;
  s.passAreaLimit = g.PassAreaLimit;
  s.passPowerLimit = g.PassPowerLimit;
  s.nearDistance = g.NearDistance;
  return s;
}

float KickTuning(int id) {
  const std::map<int, float>& cache = SettingCache();
  if (const auto it = cache.find(id); it != cache.end()) return it->second;
  // Finds the first id not below the one asked for, so the id must still be compared: 206 is found
  // and gives 30, while 106 lands on 112 and gives 0. An unknown id thus acts as a zero in the
  // formulas.
  const auto it = std::lower_bound(std::begin(kBuiltInTuning), std::end(kBuiltInTuning), id,
                                   [](const STuningValue& v, int key) { return v.id < key; });
  return it != std::end(kBuiltInTuning) && it->id == id ? it->value : 0.0f;
}

const CCharacter* FindGoalKeeper(const SActorContext& ctx, int32_t team) {
  if (ctx.world == nullptr) return nullptr;
  // The first keeper of the team wins. Callers must handle null, which also covers a match without
  // a keeper.
  for (IMatchActor* a : ctx.world->ActorsOf(EMatchActorKind::GoalKeeper))
    if (a->Team() == team) return a->AsCharacter();
  return nullptr;
}

// ---- Commands ----

bool CPlayer::BallCarried() const {
  // A ball on the head (effect bit 6) rides on the body, not at the feet.
  const IActorBall* ball = m_ctx.ball;
  return ball != nullptr && ball->Holder() == this && HasEffectFlag(0x40);
}

void CPlayer::StartKickCharge(const float*, uint8_t) {
  // With the ball on the head the charge command starts no charge; it queues "Breathing" on layer
  // 0 and "HoldBall" on layer 1 instead.
  if (HasEffectFlag(0x40)) {
    if (CAction* a = Layer(0)) a->ActionQuitNext("Breathing");
    if (CAction* a = Layer(1)) a->ActionQuitNext("HoldBall");
    return;
  }
  if (BallCarried()) return;
  CAction* power = Layer(2);
  // The charge starts from the minimum just when the power action is waiting, so repeating the
  // command during a charge does not set it back.
  if (power != nullptr && power->GetState() == kActWaiting) {
    kickPower = SKickSettings::Current().kickPowerMin;
    power->Resume();
  }
}

void CPlayer::ChoosePassDirection(const float* p, uint8_t flag) {
  // Pauses the meter first, so the power compared below no longer grows.
  if (CAction* power = Layer(2)) power->Wait(0.0f);
  // A power under the minimum, such as the 0 left by a launch, means there is no charge to
  // release, and the command is ignored.
  if (SKickSettings::Current().kickPowerMin > kickPower) return;
  float dx = BrelMath::Sin(m_yaw), dz = BrelMath::Cos(m_yaw);
  if (flag) {
    dx = p[0] - m_position.x;
    dz = p[2] - m_position.z;
  }
  // Scales the direction to length 1 and sets the target 10 units away. From (2, 0) with an offset
  // of (3, 4) the target is about (8, 8), so how far away the point was does not matter.
  const float inv = BrelMath::FastInvSqrt(dx * dx + dz * dz);
  targetX = m_position.x + 10.0f * dx * inv;
  targetZ = m_position.z + 10.0f * dz * inv;
  if (m_ctx.debugLog) BREL_Print("TARGET: %f, %f\n", static_cast<double>(targetX), static_cast<double>(targetZ));
  if (BallCarried()) {
    if (CAction* a = Layer(0)) a->ActionQuitNext("Running");
    return;
  }
  m_stateWord = 2;
  if (m_holdState == 1) {
    const IActorBall* ball = m_ctx.ball;
    // The hold state can outlast the actual hold. The ball's own holder decides, and a stale state
    // is cleared along with the charge.
    if (ball == nullptr || ball->Holder() != this) {
      m_holdState = 0;
      kickPower = 0.0f;
      return;
    }
    const char* next = "KickPrepare";
    // A charge up to attribute 0 is a pass, and anything above it stays a shot through
    // "KickPrepare".
    if (kickPower <= GetAttribute(0)) {
      const float r = BrelMath::WrapPi(BrelMath::Atan2(p[0] - m_position.x, p[2] - m_position.z) - m_yaw);
      // Splits the pass by angle from the facing direction: over 90 degrees is back, under 30 is
      // front, and between them the sign picks the side. A point 60 degrees toward the positive
      // side gives "RightPass".
      if (Abs(r) > BrelMath::HALF_PI) {
        next = "BackPass";
      } else if (Abs(r) < BrelMath::PI * 0.16666667f) {
        next = "FrontPass";
      } else {
        next = r > 0.0f ? "RightPass" : "LeftPass";
      }
    }
    if (CAction* a = Layer(0)) a->ActionQuitNext(next);
  } else if (m_holdState == 0) {
    // Without the ball the same release becomes an attack if it is enabled and the quest permits
    // it; otherwise the charge is dropped.
    if (attackEnabled && QuestAllows(5)) {
      if (CAction* a = Layer(0)) a->ActionQuitNext("Attack");
      NoteAttack(*this);
    } else {
      kickPower = 0.0f;
    }
  }
}

void CPlayer::ShootAt(const float* p, uint8_t flag) {
  if (CAction* power = Layer(2)) power->Wait(0.0f);
  if (!QuestAllows(1)) return;
  if (flag) {
    targetX = p[0];
    targetZ = p[2];
  } else {
    targetX = m_position.x + 10.0f * BrelMath::Sin(m_yaw);
    targetZ = m_position.z + 10.0f * BrelMath::Cos(m_yaw);
  }
  if (BallCarried()) {
    kickPower = 0.0f;
    return;
  }
  if (m_holdState == 1 || m_holdState == 2) {
    // Origin 10 makes FrontPass use modifier kind 1, whose speed comes from tuning value 206
    // rather than from the charge.
    kickOrigin = 10;
    const float min = SKickSettings::Current().kickPowerMin;
    // Lifts a short press to the minimum, so an uncharged command still plays as a full kick.
    if (kickPower < min) kickPower = min;
    if (CAction* a = Layer(0)) a->ActionQuitNext("Kick");
  } else if (attackEnabled && QuestAllows(5)) {
    kickPower = KickTuning(207);
    if (CAction* a = Layer(0)) a->ActionQuitNext("Attack");
    NoteAttack(*this);
  } else {
    kickPower = 0.0f;
  }
}

void CPlayer::PassBall(const float* p, uint8_t flag) {
  if (!QuestAllows(3)) return;
  CPlayer* receiver = nullptr;
  // With the flag set, p[0] is a match index and not a coordinate. It is resolved before the
  // player is changed, so a refused index leaves charge, origin and target untouched.
  if (flag) {
    receiver = m_ctx.PlayerAtIndex(matchindex::FromCoordinate(p[0]));
    if (receiver == nullptr) {
      RefuseIndex("pass", p[0]);
      return;
    }
  }
  if (BallCarried()) {
    kickPower = 0.0f;
    return;
  }
  kickOrigin = 11;
  if (CAction* power = Layer(2)) power->Wait(0.0f);
  const float min = SKickSettings::Current().kickPowerMin;
  if (kickPower < min) kickPower = min;
  if (receiver != nullptr) {
    targetX = receiver->Position().x;
    targetZ = receiver->Position().z;
    // The chosen receiver is a feature of CBall. For another kind of ball the cast gives null and
    // the pass is simply aimed at the mate's present position.
    if (auto* ball = dynamic_cast<CBall*>(m_ctx.ball)) ball->SetChosenReceiver(receiver->Id());
  } else {
    const float dx = p[0] - m_position.x, dz = p[2] - m_position.z;
    const float d2 = dx * dx + dz * dz;
    // A point closer than 1.5 units (1.5 squared is 2.25) serves as a direction and is moved out
    // to 10 units: an offset of (0.6, 0.8) becomes about (6, 8). Farther points are used as they
    // are.
    if (d2 < 2.25f) {
      const float inv = BrelMath::FastInvSqrt(d2);
      targetX = m_position.x + 10.0f * dx * inv;
      targetZ = m_position.z + 10.0f * dz * inv;
    } else {
      targetX = p[0];
      targetZ = p[2];
    }
  }
  if (CAction* a = Layer(0)) a->ActionQuitNext("Kick");
}

void CPlayer::PassToActor(const float* p, uint8_t) {
  if (!QuestAllows(3)) return;
  CPlayer* mate = m_ctx.PlayerAtIndex(matchindex::FromCoordinate(p[0]));
  if (mate == nullptr) {
    RefuseIndex("call for the ball", p[0]);
    return;
  }
  const IActorBall* ball = m_ctx.ball;
  // The call works on another player of the same team who holds the ball and is run by the
  // computer, so it cannot take a pass decision from a human player.
  if (mate == this || mate->Team() != Team() || ball == nullptr || ball->Holder() != mate ||
      !mate->ControlledByComputer())
    return;
  const int32_t own = m_ctx.PlayerIndex(m_id);
  if (own < 0) return;
  if (m_ctx.world == nullptr || m_ctx.world->Confirmed())
    BREL_Print("pass on call: %s to %s\n", mate->GetDisplayName().c_str(), GetDisplayName().c_str());
  const auto me = static_cast<float>(own);
  // Hands over the caller's own index in the form PassBall expects with its flag set: index 3
  // becomes {3, 3, 3}. PassBall then runs on the mate and applies the mate's own quest check.
  const float point[3] = {me, me, me};
  mate->PassBall(point, 1);
}

void CPlayer::RefuseIndex(const char* what, float x) const {
  // A negative index names nobody (a call while nobody holds the ball).
  if (x < 0.0f) return;
  if (m_ctx.world == nullptr || m_ctx.world->Confirmed())
    BREL_Print("%s of player %s refused: no player at match index %g\n", what, GetDisplayName().c_str(),
               static_cast<double>(x));
}

void CPlayer::DoKick(const float*, uint8_t) {
  if (CAction* power = Layer(2)) power->Wait(0.0f);
  if (HasEffectFlag(0x40)) {
    if (CAction* a = Layer(0)) a->ActionQuitNext("Breathing");
    if (CAction* a = Layer(1)) a->ActionQuitNext("HoldBall");
    return;
  }
  if (BallCarried()) {
    kickPower = 0.0f;
    return;
  }
  // Without the ball the button starts a dash straight ahead, with 60 percent of attribute 2 as
  // its power.
  if (m_holdState == 0) {
    if (QuestAllows(5) && attackEnabled) {
      // Ahead along the forward axis of the world matrix of this frame.
      targetX = m_position.x + 10.0f * BrelMath::Sin(m_yaw);
      targetZ = m_position.z + 10.0f * BrelMath::Cos(m_yaw);
      if (CAction* a = Layer(0)) a->ActionQuitNext("Attack");
      NoteAttack(*this);
      kickPower = GetAttribute(2) * 0.6f;
    } else {
      kickPower = 0.0f;
    }
    return;
  }
  if (!QuestAllows(2)) return;
  // KickBall recognises origin 12 and uses modifier kind 4, which does not read the charge.
  kickOrigin = 12;
  const float closeLimit = KickTuning(811);
  // Stays true while no opponent, keeper included, is closer than tuning value 811 (3 units built
  // in). An open shot is aimed farther from the keeper below.
  bool open = true;
  for (const auto& [id, other] : m_ctx.players) {
    if (other->Team() == Team()) continue;
    const BrelVec3 d = other->Position() - m_position;
    if (BallLength(d) < closeLimit) {
      open = false;
      break;
    }
  }
  const int32_t otherTeam = Team() == 0 ? 1 : 0;
  if (const CCharacter* k = FindGoalKeeper(m_ctx, otherTeam); open && k != nullptr) {
    if (BallLength(k->Position() - m_position) < closeLimit) open = false;
  }
  const auto* ball = dynamic_cast<const CBall*>(m_ctx.ball);
  const SBallGate* gate = nullptr;
  int32_t gateTeam = -1;
  if (ball != nullptr) {
    // Takes the first gate that does not belong to the player's team as the one to shoot at.
    for (size_t i = 0; i < ball->Gates().size(); ++i) {
      if (ball->GateTeam(i) != Team()) {
        gate = &ball->Gates()[i];
        gateTeam = ball->GateTeam(i);
        break;
      }
    }
  }
  // Without a gate there is nothing to aim at, so the kick goes to the target already stored. No
  // random number is drawn on this path.
  if (gate == nullptr) {
    if (CAction* a = Layer(0)) a->ActionQuitNext("KickPrepare");
    return;
  }
  const BrelVec3 a = gate->postA, b = gate->postB;
  const BrelVec3 d = b - a;
  // Without a keeper (practice, missions) the aim starts from the middle of
  // the goal; the draws below are the same.
  const CCharacter* keeper = FindGoalKeeper(m_ctx, gateTeam);
  float t = 0.5f;
  // The keeper's place along the goal line, 0 at post A and 1 at post B. With posts at z -4 and 4
  // and the keeper at z 2 it is 8 * 2 / 64 + 0.5 = 0.75. The 0.5 fits a goal whose middle lies at
  // zero along that line. The value is not clamped, so a keeper outside the posts falls outside 0
  // to 1.
  if (keeper != nullptr) t = d.Dot(keeper->Position()) / d.Dot(d) + 0.5f;
  const BrelVec3 p = a + d * t;
  // How far the aim lies from the keeper toward a post, 0 at the keeper and 1 at the post. The
  // built-in exponent of 1.5 pulls draws toward the keeper: 0.25 becomes 0.125.
  float s = BrelMath::Pow(m_ctx.RandFloat(), KickTuning(635));
  if (open) {
    // An open shot keeps at least this share of the way to the post, 0.3 built in.
    if (s < KickTuning(812)) s = KickTuning(812);
    const float v[6] = {KickTuning(801), KickTuning(802), KickTuning(803),
                        KickTuning(804), KickTuning(805), KickTuning(807)};
    const float chance = static_cast<int32_t>(KickTuning(809)) != 0 ? 1.0f - KickTuning(808) : GetAttribute(3);
    // Adds 5 to 30 percent with the built-in values. The sum may pass 1, which puts the aim
    // outside the post: 0.9 + 0.3 = 1.2 lies a fifth of the keeper-to-post distance beyond it. The
    // second draw happens just when the first exceeds the chance.
    if (m_ctx.RandFloat() > chance) s = s + v[m_ctx.Rand() % 6] * 0.01f;
  }
  // Drawn even where the next lines replace it, so the sequence of random numbers stays the same.
  // Under pressure the draw picks A's part when it is below t, giving the wider part the greater
  // chance; an open shot takes the wider part outright.
  float side = m_ctx.RandFloat();
  if (open) side = t < 0.5f ? 1.0f : 0.0f;
  // Nobody in goal: the half of post B. The launch always turns the ball
  // toward post A's side (its angle below is never negative), so from there
  // it crosses back over the mouth; aimed at A's half it left wide of A
  // from nearly anywhere, or along the goal line from close in.
  if (keeper == nullptr) side = 1.0f;
  // With A at -4, the keeper at 2, B at 4 and s 0.5, A's side gives -4 + 6 * 0.5 = -1 and B's side
  // gives 2 + 2 * 0.5 = 3.
  const BrelVec3 aim = side < t ? a + (p - a) * (1.0f - s) : p + (b - p) * s;
  targetX = aim.x;
  targetZ = aim.z;
  if (CAction* act = Layer(0)) act->ActionQuitNext("KickPrepare");
}

// Computes speed and deviation from the stored power without changing the player. The kinds differ
// in how many random numbers they use: one or two for 0 to 2, none for 3, one for 4. Moving or
// adding a draw would shift the later ones in the match.
void CPlayer::ApplyKickModifiers(int32_t kind, SKickResult& result) {
  const float a0 = GetAttribute(0), a2 = GetAttribute(2), a3 = GetAttribute(3), a6 = GetAttribute(6);
  const float power = kickPower;
  const auto S = KickTuning;
  bool straight = false;
  const auto accuracy = [&](int first, int entries) {
    const float r = m_ctx.RandFloat();
    // Attribute 3 is the share of kicks that go straight, and those use a single draw.
    straight = r <= a3;
    if (straight) return 0.0f;
    // Gives each entry four of the possible remainders. With 5 entries a draw of 13 gives 13 / 4 =
    // 3, so id 112 + 3 = 115, which is 4 degrees built in.
    const int index = m_ctx.Rand() % (entries * 4) / 4;
    return S(first + index) * (BrelMath::PI / 180.0f);
  };
  float v = 0.0f, angle = 0.0f;
  switch (kind) {
    case 0:
      // With the built-in values this is 0.05 * a2 * power. For a2 30 and power 40 that is 60,
      // below the cap of 2.4 * 30 = 72; with a6 50 the last line adds 0.5, giving 60.5.
      v = (S(101) * a2 - S(102) * a0) * power + S(103) * a0;
      if (v > S(104) * a2) v = S(105) * a2;
      v = S(131) * v + S(132) * a6 + S(133);
      angle = accuracy(112, 5);
      // A shot dead straight: the kicker's surprise over his head.
      if (straight && m_ctx.world != nullptr) {
        SMatchEvent e;
        e.kind = EMatchEvent::kKick;
        e.actorId = static_cast<int32_t>(Id());
        e.at = Position() + BrelVec3(0.0f, 1.5f, 0.0f);
        e.other = Position();
        e.SetName("palay_surprise");
        e.SetMaterial("ACA_Exclamation");
        m_ctx.world->Events().Add(e);
      }
      break;
    case 1:
      // Tuning value 206 stands in for the charge, so the length of the press has no influence.
      // For a2 30 the built-in values give 0.05 * 30 * 30 = 45, under the cap of 60.
      v = (S(201) * a2 - S(202) * a0) * S(206) + S(203) * a0;
      if (v > S(204) * a2) v = S(205) * a2;
      v = S(231) * v + S(232) * a6 + S(233);
      angle = accuracy(211, 6);
      break;
    case 2:
      v = (S(301) * a2 - S(302) * a0) * power + S(303) * a0;
      if (v > S(304) * a2) v = S(305) * a2;
      v = S(331) * v + S(332) * a6 + S(333);
      angle = accuracy(311, 6);
      break;
    case 3: {
      bool mate = false;
      for (const auto& [id, other] : m_ctx.players)
        if (other != this && other->Team() == Team()) mate = true;
      // With a teammate on the field the charge counts: power 20 gives 2.5 * 20 = 50, capped at
      // twice a2. Alone, the speed is 0.6 of a2 whatever the charge. The angle stays 0 either way,
      // so the ball goes straight at the target.
      if (mate) {
        v = S(501) * power;
        if (v > S(503) * a2) v = S(503) * a2;
        v = S(511) * v + S(512) * a6 + S(513);
      } else {
        v = S(502) * a2;
        v = S(514) * v + S(515) * a6 + S(516);
      }
      break;
    }
    case 4: {
      v = S(810);
      const float table[6] = {S(801), S(802), S(803), S(804), S(805), S(807)};
      // Each of the six entries gets four of the 24 remainders; a draw of 21 gives 21 / 4 = 5, the
      // last entry, 30 degrees built in.
      angle = table[m_ctx.Rand() % 24 / 4] * (BrelMath::PI / 180.0f);
      break;
    }
    // An unknown kind gives speed 0 and angle 0 and uses no random number.
    default: break;
  }
  result.power = v;
  result.angle = angle;
}

// ---- Body contact ----

namespace {

void LoseBall(CPlayer& o) {
  IActorBall* ball = o.Context().ball;
  if (ball == nullptr) return;
  // The ball is released before it is launched, and then rolls off toward a point 10 units ahead
  // of the player who lost it.
  ball->DetachFrom(o);
  if (CAction* a = o.Layer(0))
    if (CAction* next = a->ActionQuitNext("LostBall")) next->SetParameter("true");
  ball->ResetSuperEffect();
  ball->SetSuperDrift(20.0f, 0.0f, 1, nullptr);
  const BrelVec3& p = o.Position();
  ball->KickTowards(BrelVec3(p.x + 10.0f * BrelMath::Sin(o.Yaw()), p.y, p.z + 10.0f * BrelMath::Cos(o.Yaw())));
}

// Pushes two bodies apart by `push` (from o toward p) each; a body with
// effect bit 3 (the wall defence) stands and the other one moves twice.
void Separate(CPlayer& p, CPlayer& o, const BrelVec3& push) {
  // The gap grows by twice the push in each case where a body moves, so a standing wall does not
  // leave the two overlapping. Two walls both stay put.
  const bool wallP = p.HasEffectFlag(0x8), wallO = o.HasEffectFlag(0x8);
  if (wallP && wallO) return;
  if (wallO) {
    p.MoveBy(push * 2.0f);
  } else if (wallP) {
    o.MoveBy(-(push * 2.0f));
  } else {
    p.MoveBy(push);
    o.MoveBy(-push);
  }
}

bool Holds(const CPlayer& o) {
  const IActorBall* ball = o.Context().ball;
  return ball != nullptr && ball->Holder() == &o;
}

}  // namespace

void CPlayer::ResolveBodyContacts() {
  // Starts as 1 for a player without the ball whose indicator is on. The loops below replace it
  // with designatedReceiver once another player or a keeper stands within attribute 9.
  unmarked = markingIndicator && m_holdState == 0 ? 1 : 0;
  const float mark = GetAttribute(9);
  for (const auto& [id, o] : m_ctx.players) {
    if (o == this) continue;
    float dx = m_position.x - o->Position().x;
    float dz = m_position.z - o->Position().z;
    const float d2 = dx * dx + dz * dz;
    // Only these effect bits act on a neighbour (the other bits' turns of
    // the walk over all 32 did nothing); mostly none is set.
    if (m_effectFlags & 0x105u) {
      // Bits 0, 2 and 8 make up the mask 0x105 (1 + 4 + 256). More than one may be set, and they
      // are applied in this order.
      for (const uint32_t bit : {0u, 2u, 8u}) {
        if (!(m_effectFlags & (1u << bit))) continue;
        if (bit == 0) {
          // Distances are squared: 4 means 2 units here, and the 9 and 25 below mean 3 and 5. A
          // bit in the neighbour's action mask, a different one for each effect, exempts it.
          if (d2 > 4.0f || (o->ActionMask() & 0x2000)) continue;
          const std::string_view body = o->BodyActionName();
          if (body == "Earthquake" && !o->HasEffectFlag(0x4)) continue;
          if (body == "OverHead" && Holds(*o)) continue;
          if (Holds(*o)) {
            LoseBall(*o);
          } else if (o->HoldState() == 0) {
            if (CAction* a = o->Layer(0)) a->ActionQuitNext("Pushed");
          }
        } else if (bit == 2) {
          if (d2 > 9.0f || (o->ActionMask() & 0x4)) continue;
          if (Holds(*o)) {
            LoseBall(*o);
          } else if (o->HoldState() == 0) {
            if (CAction* a = o->Layer(0))
              if (CAction* next = a->ActionQuitNext("Pushed")) next->SetParameter("jumpheight_down");
          }
        } else if (bit == 8) {
          if (d2 > 25.0f || (o->ActionMask() & 0x80000)) continue;
          // The offset runs from the neighbour to this player, so the angle is the direction in
          // which the neighbour faces this player. It is turned that way before being knocked
          // down.
          const float face = BrelMath::Atan2(dx, dz) * BrelMath::M_RAD2DEG;
          const float now = o->Yaw() * BrelMath::M_RAD2DEG;
          o->TurnBy((face - now) * (BrelMath::PI / 180.0f));
          if (CAction* a = o->Layer(0))
            if (CAction* next = a->ActionQuitNext("Pushed")) next->SetParameter("tomado_kick_down");
        }
      }
    }
    if (d2 < mark * mark) unmarked = designatedReceiver;
    // Bodies overlap when closer than 0.8 units. The positions of this pass are current: a push
    // changes where this player stands for the neighbours still to come.
    if (d2 < 0.64f) {
      BrelVec3 push;
      if (d2 == 0.0f) {
        // Two bodies on the same spot part along x, the lower id toward +x,
        // the same on every client.
        push = BrelVec3(Id() < o->Id() ? 0.4f : -0.4f, 0.0f, 0.0f);
      } else {
        const float d = d2 * BrelMath::FastInvSqrt(d2);
        // Each body moves half of the overlap: at distance 0.6 the push is 0.4 - 0.3 = 0.1 each,
        // which brings them to 0.8 apart.
        push = BrelVec3(dx / d, 0.0f, dz / d) * (0.4f - d / 2.0f);
      }
      Separate(*this, *o, push);
    }
  }
  if (m_ctx.world == nullptr) return;
  // Keepers count for marking alone in this loop; they are neither pushed nor affected by the
  // effect bits.
  for (IMatchActor* a : m_ctx.world->ActorsOf(EMatchActorKind::GoalKeeper)) {
    const CCharacter* k = a->AsCharacter();
    if (k == nullptr) continue;
    const float kx = m_position.x - k->Position().x, kz = m_position.z - k->Position().z;
    if (kx * kx + kz * kz < mark * mark) unmarked = designatedReceiver;
  }
}
