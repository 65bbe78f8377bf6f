// The control states: style 3 (the standard one every controller is built
// with) and the three other rows of the style table, which differ in what
// the holder looks for, how supporters and defenders press and how a loose
// ball is chased. Every draw sits where the decision needs it and happens
// whatever the tests after it decide.
#include <algorithm>

#include "Ai/AIManager.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Player.h"

using aigeo::DistSq;

// Turns the current ball situation into commands for one computer player, with one state per style
// and situation. A state's Execute first goes through Situation, which records the player as the
// manager's current one and hands the controller to another state when the ball has changed hands.
// Otherwise the state queries the manager, draws from the match generator and issues a command
// through the controller, followed by a wait. Some Enter methods also switch the team machine to
// attack or defence. The state objects are shared and keep nothing but an id and a style or step
// fixed at construction, so changing data stays in the controller, team machine and manager.
// Adding, dropping or reordering a draw changes every later decision in the match.
CAIControlState& TeamAttackState();
CAIControlState& TeamDefendState();

namespace {

// A null character gives a default point, so the result of a query that found nobody can be passed
// straight in.
SAIPoint P2(const CCharacter* c) { return c ? SAIPoint{c->Position().x, c->Position().z} : SAIPoint{}; }
// Unit vector on the ground plane: yaw 0 gives (0, 1), facing along +z.
SAIPoint Facing(const CCharacter* c) {
  return c ? SAIPoint{BrelMath::Sin(c->Yaw()), BrelMath::Cos(c->Yaw())} : SAIPoint{};
}
// With a unit vector b, k is the distance travelled: Add({1, 2}, {0, 1}, 3) gives (1, 5).
SAIPoint Add(SAIPoint a, SAIPoint b, float k = 1.0f) { return {a.x + b.x * k, a.z + b.z * k}; }
SAIPoint Sub(SAIPoint a, SAIPoint b) { return {a.x - b.x, a.z - b.z}; }
float Dot(SAIPoint a, SAIPoint b) { return a.x * b.x + a.z * b.z; }

// The team's wait is dropped before the change, so a wait set under the old team state does not
// carry into the new one. A controller without a team machine is left alone.
void TeamTo(CAIControler& c, CAIControlState& s) {
  if (c.teamMachine == nullptr) return;
  c.teamMachine->ClearWait();
  c.teamMachine->ChangeState(&s, c.Manager());
}

// The common start of every Execute: false when the situation changed.
bool Situation(CAIControler& c, int own) {
  CAIManager& m = c.Manager();
  // The manager answers its queries for its current player, so this must be set before
  // GetBallSituation and before the queries the caller makes afterwards.
  m.current = &c.Player();
  const int s = m.GetBallSituation();
  if (s == own) return true;
  // The caller returns at once on false, so the old state adds no draw or command after the
  // hand-over.
  c.ChangeSituation(s);
  return false;
}

// ---- Self states ----

enum class ESelfStep4 { Standard, StandardAnySupport, Help, Style2 };

// Moves the holder towards its shooting point while avoiding the nearest opponent. Under enough
// threat it first tries a dash, a pass or a clearing kick; when none of their conditions hold,
// control falls through to the movement below, which issues exactly one MoveTo.
void Evasion(CAIControler& c) {
  CAIManager& m = c.Manager();
  const SAIConfig& k = c.config;
  const SAIPoint me = c.Pos();
  const CPlayer* n = m.GetNearestOpponent();
  const SAIPoint np = P2(n);
  const SAIPoint d = Sub(np, me);
  const SAIPoint t = Sub(c.shootingPoint, me);
  // Positive when the opponent lies ahead on the way to the shooting point. Neither vector is
  // normalised, so the value grows with both distances: with t = (0, 10), an opponent at d = (1,
  // 2) gives 20 and one at d = (1, -2) gives -20.
  const float dot = Dot(t, d);
  const float s2 = DistSq(me, np);
  const int32_t threat = m.GetThreat();
  if (threat >= k.nSelfAutoPassThreat) {
    const int32_t w[2] = {k.nSelfAutoPassProbability, k.nSelfDashProbability};
    const int pick = aigeo::WeightedPick(c.Draw(), w, 2);
    if (pick == 1) {
      if (c.Fury() > static_cast<float>(k.nSelfUseDashMinFury) && k.bUseDash && k.bUseSpecial) {
        c.Dash(c.shootingPoint);
        c.SetWait(k.nSelfUseDashWaitFrames);
        return;
      }
    } else {
      // A named support is the sole candidate for the pass: if its lane is blocked or it stands
      // too close, the other teammates are not tried. Without a support, the first teammate in
      // list order that meets the conditions gets the ball, not the nearest one.
      CAIControler* g = c.teamMachine ? c.teamMachine->support : nullptr;
      if (g != nullptr) {
        if (m.IsLaneClear(&g->Player()) && DistSq(me, g->Pos()) > k.fSelfThreatAutoPassMinDisSq && k.bUseAutoPass) {
          c.PassToPlayer(&g->Player());
          c.SetWait(k.nSelfThreatAutoPassWaitFrames);
          return;
        }
      } else {
        for (CPlayer* p : m.Teammates()) {
          if (p == &c.Player()) continue;
          if (m.IsLaneClear(p) && DistSq(P2(p), me) > k.fSelfThreatAutoPassMinDisSq && k.bUseAutoPass) {
            c.PassToPlayer(p);
            c.SetWait(k.nSelfThreatAutoPassWaitFrames);
            return;
          }
        }
        // Clears the ball directly away from the opponent, at five times its offset: from (0, 0)
        // with the opponent at (1, 2) the kick goes to (-5, -10). This draw happens only when
        // there is no support and no teammate qualified.
        if (c.Draw() % 31 == 1) {
          c.Kick(Sub(me, {5.0f * d.x, 5.0f * d.z}));
          c.SetWait(k.nSelfThreatAutoPassWaitFrames);
          return;
        }
      }
    }
  }
  // The opponent is beside or behind the run. If it is far enough away the holder keeps going;
  // otherwise it veers off its line.
  if (dot <= k.fSelfFrontAngle) {
    if (s2 >= k.fSelfBehindShirkMinDis) {
      c.MoveTo(c.shootingPoint);
      c.SetWait(k.nSelfBehindNoShirkWaitFrames);
    } else {
      const SAIPoint tn = aigeo::Normalised(t);
      // The vector (-tn.z, tn.x) is the run direction turned by a quarter, and SideTest uses it to
      // tell on which side the opponent stands. That side selects the rotation angle.
      const int side = aigeo::SideTest(np, me, {-tn.z, tn.x});
      const SAIPoint r = aigeo::Rotate(
          tn, aigeo::DegToRad(side == 1 ? k.fSelfBehindShirkLeftRotateDeg : k.fSelfBehindShirkRightRotateDeg));
      // The rotated vector still has unit length, so fSelfBehindShirkMoveDis is the real length of
      // the step.
      c.MoveTo(Add(me, r, k.fSelfBehindShirkMoveDis));
      c.SetWait(k.nSelfBehindShirkMovWaitFrames);
    }
  } else if (s2 <= k.fSelfPayAttentionMinDis) {
    const SAIPoint tn = aigeo::Normalised(t);
    const int side = aigeo::SideTest(np, me, {-tn.z, tn.x});
    const SAIPoint r =
        aigeo::Rotate(d, aigeo::DegToRad(side == 1 ? k.fSelfShirkLeftRotateDeg : k.fSelfShirkRightRotateDeg));
    c.MoveTo(Add(me, r, k.fSelfShirkMoveDis));
    c.SetWait(k.nSelfShirkWaitFrames);
  } else {
    c.MoveTo(c.shootingPoint);
    c.SetWait(k.nSelfPayAttentionWaitFrames);
  }
}

// Step 5: the sub-action of the nearest reference.
void NearestReference(CAIControler& c, bool anyItemCount) {
  CAIManager& m = c.Manager();
  const SAIPoint me = c.Pos();
  const CCharacter* g = m.GetOpposingGoalKeeper();
  const CPlayer* n = m.GetNearestOpponent();
  float best = CAIManager::kMaxFloat;
  int pick = 0;
  // The strict comparison lets the earlier candidate win a tie, so the order of the calls below
  // matters. With squared distances of 9 to the keeper, 4 to the opponent and 4 to the shooting
  // point, the opponent wins and Evasion runs.
  auto consider = [&](float d, int which) {
    if (d < best) best = d, pick = which;
  };
  consider(DistSq(me, P2(g)), 0);
  consider(DistSq(me, P2(n)), 2);
  consider(DistSq(me, c.shootingPoint), 1);
  // Unless anyItemCount is set, a player already holding three items ignores the boxes.
  if (m.HasItemBox() && (anyItemCount || c.Player().GetItemCount() < 3)) consider(m.GetItemBoxDistSq(), 3);
  switch (pick) {
    case 0:
      c.Kick(m.GetShootTarget(c));
      c.SetWait(c.config.nSelfKickBallClosestGKWaitFrames);
      break;
    case 1:
      c.MoveTo(c.shootingPoint);
      c.SetWait(c.config.nSelfKickBallClosestShootPointWaitFrames);
      break;
    case 2: Evasion(c); break;
    default:
      c.MoveTo(m.GetNearestItemBox());
      c.SetWait(c.config.nSelfMoveToItemBoxWaitFrames);
      break;
  }
}

// Steps 1 to 3; true when they acted.
bool ShootingSteps(CAIControler& c) {
  CAIManager& m = c.Manager();
  m.GetNearestOpponent();
  // Drawn before the fury test, so the generator advances equally whether or not the ultimate is
  // available.
  const int32_t r = c.Draw();
  if (c.Fury() >= 1000.0f && r % 11 == 1 && m.IsLaneClear(m.GetOpposingGoalKeeper()) && c.config.bUseUltimate) {
    c.UseUltimate(m.GetShootTarget(c));
    c.SetWait(60);
    return true;
  }
  // Squared distance: the holder shoots once it is within 1.5 units of its shooting point.
  if (DistSq(c.Pos(), c.shootingPoint) < 2.25f) {
    const SAIPoint t = m.GetShootTarget(c);
    const int32_t r2 = c.Draw();
    if (r2 % 2 == 1 && c.Fury() >= 710.0f && c.config.bUseSpecial) {
      c.OverheadKick(t);
      c.SetWait(60);
    } else {
      c.Shoot(t);
      c.SetWait(c.config.nSelfShootingWaitFrames);
    }
    return true;
  }
  return false;
}

// Step 4 of the standard style; true when it acted.
bool PassToSupport(CAIControler& c, bool requireOther) {
  CAIManager& m = c.Manager();
  const SAIConfig& k = c.config;
  CAIControler* g = c.teamMachine ? c.teamMachine->support : nullptr;
  // Even without requireOther, a support that is c itself is turned down further on: its distance
  // to the shooting point equals c's own, and the comparison there is strict.
  if (g == nullptr || (requireOther && g == &c) || g->teamMachine == nullptr) return false;
  const SAIFieldCell* cell = m.FindCell(m.GetCellAt(c.Pos()));
  // The holder must stand in the half that matches the support's side: a cell with half set for
  // side 0, and one without it for the other side.
  if (cell == nullptr || cell->half != (g->teamMachine->side == 0)) return false;
  const SAIPoint me = c.Pos(), gp = g->Pos();
  // The pass must be long enough and must gain ground, with the support closer than the holder to
  // the holder's own shooting point.
  if (!(DistSq(me, gp) > k.fSelfAutoPassMinDisSq) || !(DistSq(gp, c.shootingPoint) < DistSq(me, c.shootingPoint)))
    return false;
  // Drawn ahead of the lane test although only the blocked case reads it, so both outcomes use up
  // the same number of draws here.
  const int32_t a = c.DrawInt(0, 4);
  if (m.IsLaneClear(&g->Player())) {
    c.PassToPlayer(&g->Player());
    c.SetWait(k.nSelfAutoPassWaitFrames);
    return true;
  }
  if (a == 1) {
    SAIPoint d = Sub(gp, me);
    const float l = aigeo::Length(d.x, d.z);
    d = aigeo::Normalised(d);
    const CPlayer* n2 = m.GetNearestOpponent();
    const int side = aigeo::SideTest(P2(n2), me, {-d.z, d.x});
    // The turn is 35 radians, as the original tuning has it.
    d = aigeo::Rotate(d, side == 1 ? -35.0f : 35.0f);
    // d is a unit vector and l the distance to the support, so the ball is aimed as far as the
    // support stands, but in the turned direction.
    c.Shoot(Add(me, d, l));
    c.SetWait(6);
    return true;
  }
  return false;
}

// Searches the current player's team and may return that player itself, which callers test for to
// learn whether they are the closest. Returns null for an empty list; on a tie the earlier entry
// wins.
CPlayer* NearestTeammateTo(CAIManager& m, SAIPoint p) {
  CPlayer* best = nullptr;
  float bd = CAIManager::kMaxFloat;
  for (CPlayer* q : m.Teammates()) {
    const float d = DistSq(P2(q), p);
    if (d < bd) bd = d, best = q;
  }
  return best;
}

// State of the ball holder. The styles share the situation check and the shooting steps and differ
// in step 4, which m_step4 selects.
class CSelfState : public CAIControlState {
 public:
  CSelfState(int32_t id, ESelfStep4 step4) : m_id(id), m_step4(step4) {}
  int32_t Id() const override { return m_id; }
  void Enter(CAIControler& c) override {
    TeamTo(c, TeamAttackState());
    // Kept in the controller because the shooting steps, the pass test and Evasion all measure
    // against the same point while the player holds the ball.
    c.shootingPoint = c.Manager().GetRandomShootPoint(c);
  }
  void Execute(CAIControler& c) override {
    // The order matters: after a change of situation, ShootingSteps must neither draw nor issue a
    // command.
    if (!Situation(c, BALL_SELF) || ShootingSteps(c)) return;
    CAIManager& m = c.Manager();
    const SAIConfig& k = c.config;
    switch (m_step4) {
      case ESelfStep4::Standard:
        if (!PassToSupport(c, true)) NearestReference(c, false);
        return;
      case ESelfStep4::StandardAnySupport:
        if (!PassToSupport(c, false)) NearestReference(c, true);
        return;
      case ESelfStep4::Help: {
        // Looks for the teammate furthest forward, taken as the one nearest the opposing keeper.
        // If that is someone else, the holder runs on in lateral zone 0 and elsewhere passes when
        // the distance allows; a teammate that is too close leaves this step without a command or
        // a wait.
        CPlayer* p = NearestTeammateTo(m, P2(m.GetOpposingGoalKeeper()));
        if (p != &c.Player()) {
          if (m.GetLateralZone(c.Pos()) == 0) {
            c.MoveTo(c.shootingPoint);
            c.SetWait(15);
          } else if (DistSq(c.Pos(), P2(p)) > k.fSelfThreatAutoPassMinDisSq) {
            c.PassToPlayer(p);
            c.SetWait(k.nSelfThreatAutoPassWaitFrames);
          }
          return;
        }
        if (k.bUseAutoPass && m.IsLaneClear(p) && 0.0f > k.fSelfThreatAutoPassMinDisSq) {
          c.PassToPlayer(p);
          c.SetWait(k.nSelfThreatAutoPassWaitFrames);
          return;
        }
        NearestReference(c, true);
        return;
      }
      case ESelfStep4::Style2: {
        CPlayer* p = NearestTeammateTo(m, P2(m.GetOpposingGoalKeeper()));
        // This pass depends on distance alone; neither the lane nor bUseAutoPass is consulted.
        if (p != &c.Player() && DistSq(c.Pos(), P2(p)) > k.fSelfThreatAutoPassMinDisSq) {
          c.PassToPlayer(p);
          c.SetWait(k.nSelfThreatAutoPassWaitFrames);
          return;
        }
        if (p == &c.Player() && m.GetLateralZone(c.Pos()) == 0) {
          c.MoveTo(c.shootingPoint);
          c.SetWait(15);
          return;
        }
        if (k.bUseAutoPass && p != nullptr && m.IsLaneClear(p) && DistSq(P2(p), c.Pos()) > k.fSelfThreatAutoPassMinDisSq) {
          c.PassToPoint(P2(p));
          c.SetWait(k.nSelfThreatAutoPassWaitFrames);
          return;
        }
        NearestReference(c, true);
        return;
      }
    }
  }

 private:
  int32_t m_id;
  ESelfStep4 m_step4;
};

// ---- Teammate states ----

void SupportCellRun(CAIControler& c) {
  SAIPoint p{};
  // When no cell is found, no command is given and no wait is set, so the player is not held back
  // from deciding again.
  if (c.Manager().FindSupportCell(p)) {
    c.MoveTo(p);
    c.SetWait(c.config.nTeammateCalcBestSupportSpotWaitFrames);
  }
}

// Press on the opponent nearest to r (plain distance).
void PressOn(CAIControler& c, SAIPoint r) {
  CAIManager& m = c.Manager();
  CPlayer* best = nullptr;
  float bd = CAIManager::kMaxFloat;
  // r is a reference point, not the target: the opponent nearest to r is the one pressed, and the
  // distance kept in bd runs from r to that opponent, not from this player.
  for (CPlayer* q : m.Opponents()) {
    const SAIPoint d = Sub(P2(q), r);
    const float l = aigeo::Length(d.x, d.z);
    if (l < bd) bd = l, best = q;
  }
  if (best == nullptr) return;
  // Made before the push conditions, so pushing and running cost the same single draw. With no
  // opponents the method has already returned without drawing.
  const int32_t draw = c.Draw();
  if (bd < 3.0f && c.config.bUsePush && draw % 3 == 1 && c.Fury() > c.config.fOppTeamUsePushMinfury) {
    c.Push(P2(best));
    c.SetWait(c.config.nOppTeamUsePushWaitFrames);
  } else {
    c.MoveTo(P2(best));
    c.SetWait(15);
  }
}

// State of a player whose teammate has the ball. Style 3 acts by the role stored in the
// controller; the other styles choose by pairing their own style with the holder's.
class CTeammateState final : public CAIControlState {
 public:
  CTeammateState(int32_t id, int style) : m_id(id), m_style(style) {}
  int32_t Id() const override { return m_id; }
  void Enter(CAIControler& c) override {
    // Styles 1 and 2 keep a wait that is still running and leave the team machine's state as it
    // is.
    if (m_style == 1 || m_style == 2) return;
    c.ClearWait();
    TeamTo(c, TeamAttackState());
  }
  void Execute(CAIControler& c) override {
    if (!Situation(c, BALL_TEAMMATE)) return;
    CAIManager& m = c.Manager();
    CCharacter* h = m.GetBall();
    CAIControler* hc = m.ControllerOf(h);
    if (m_style == 3) return Standard(c, h, hc);
    const int hs = hc ? hc->style : -1;
    // The holder has no computer controller, so there is no style to pair with and the ball's
    // position decides instead.
    if (hc == nullptr) {
      if (m_style == 0 && m.GetLateralZone(m.GetBallPosition()) == 1)
        SupportCellRun(c);
      else
        PressOn(c, m.GetBallPosition());
      return;
    }
    if (m_style == 0) {
      if (hs == 0)
        PressOn(c, P2(h));
      else if (hs >= 1 && hs <= 3)
        SupportCellRun(c);
    } else if (m_style == 1) {
      // Passing the opposing keeper's position presses the opponent who stands nearest to that
      // keeper. A style 3 holder matches none of these cases, so the player gets no command.
      if (hs == 0)
        PressOn(c, P2(h));
      else if (hs == 1)
        PressOn(c, P2(m.GetOpposingGoalKeeper()));
      else if (hs == 2)
        SupportCellRun(c);
    } else {
      if (hs == 0 || hs == 1)
        PressOn(c, P2(m.GetOpposingGoalKeeper()));
      else if (hs == 2)
        PressOn(c, P2(h));
    }
  }

 private:
  // Role 2 works on its mark target and role 1 supports the attack; other roles get no command
  // here.
  static void Standard(CAIControler& c, CCharacter* h, CAIControler* hc) {
    CAIManager& m = c.Manager();
    const SAIConfig& k = c.config;
    if (c.role == 2) {
      CPlayer* mt = c.markTarget;
      if (mt == nullptr) return;
      // This draw comes before the weighted pick and is used up even if the pick leads to a push;
      // swapping the two would change the outcome.
      const float f = static_cast<float>(c.Draw());
      SAIPoint s = Sub(P2(mt), P2(h));
      const float l = aigeo::Length(s.x, s.z);
      s = aigeo::Normalised(s);
      const int32_t w[2] = {k.nTeammatePushProbability, k.nTeammateGazeProbability};
      if (aigeo::WeightedPick(c.Draw(), w, 2) == 1) {
        // Picks a point on the line from the holder to the marked opponent. A draw of 16384 is
        // half of 32768, so with l = 8 the point lies 4 units from the holder before the scatter.
        c.MoveTo(c.Scatter(Add(P2(h), s, l * f * (1.0f / 32768.0f)), k.fTeammateInShootZoneNoise));
        c.SetWait(k.nTeammateKeepMoveWaitFrames);
      } else if (DistSq(P2(mt), c.Pos()) < k.fTeammatePushMinDis &&
                 c.Fury() > static_cast<float>(k.nTeammatePushMinFury) && k.bUsePush) {
        c.Push(P2(mt));
        c.SetWait(k.nTeammatePushWaitFrames);
      }
      return;
    }
    if (c.role != 1) return;
    if (hc != nullptr && DistSq(P2(h), hc->shootingPoint) < k.fTeammateShootZoneMinDisSq) {
      CPlayer* me = m.current;
      // GetNearestOpponent answers for the current player, so the holder is put in that place for
      // one query. The previous player must be restored straight after, or later queries in this
      // step would answer for the holder.
      m.current = dynamic_cast<CPlayer*>(h);
      const CPlayer* q = m.GetNearestOpponent();
      m.current = me;
      const int32_t kk = c.DrawInt(0, k.nTeammateInShootZonePushProbability);
      if (DistSq(P2(q), c.Pos()) < k.fTeammateInShootZonePushMinDis && kk == 1 && k.bUsePush) {
        // Facing has unit length, so the push aims one unit in front of the opponent.
        c.Push(Add(P2(q), Facing(q)));
        c.SetWait(k.nTeammateInShootZonePushWaitFrames);
      } else {
        c.MoveTo(c.Scatter(P2(q), k.fTeammateInShootZoneNoise));
        c.SetWait(k.nTeammateSupportAttackWaitFrames);
      }
      return;
    }
    // Outside the holder's shooting zone, or when the holder has no controller, the supporter
    // looks for a good cell.
    SupportCellRun(c);
  }
  int32_t m_id;
  int m_style;
};

// ---- Opponent states ----

void Steal(CAIControler& c) {
  CAIManager& m = c.Manager();
  const SAIConfig& k = c.config;
  const CCharacter* holder = m.GetBall();
  const SAIPoint h = P2(holder), f = Facing(holder);
  SAIPoint l = Sub(h, c.Pos());
  // Squared distance to the holder, taken before l is normalised; the thresholds compared with u
  // are therefore squared as well.
  const float u = Dot(l, l);
  l = aigeo::Normalised(l);
  // Tells from which side the holder is approached. With the holder facing (0, 1) and this player
  // 4 units behind it, l is (0, 1) and cdot is 1; from directly in front cdot is -1.
  const float cdot = Dot(f, l);
  // Close to 1 when both players face the same way, which the push below requires.
  const float j = Dot(Facing(&c.Player()), f);
  const int32_t r = c.Draw();
  // A setting of 4 gives draw mod 5, so a draw of 11 leaves 1 and passes. A setting of 0 gives mod
  // 1, which never leaves 1 and so turns the push off. Widening to 64 bits keeps the + 1 from
  // overflowing.
  if (aigeo::Mod(r, int64_t{k.nOppTeamUsePushProbability} + 1) == 1 && c.Fury() > k.fOppTeamUsePushMinfury && u < k.fOppTeamUsePushMinDis &&
      j > k.fOppTeamUsePushAngle && k.bUsePush) {
    c.Push(Add(h, f));
    c.SetWait(k.nOppTeamUsePushWaitFrames);
    return;
  }
  if (cdot > k.fOppTeamStealingAngle) {
    if (u < k.fOppTeamStealingMinDisSq) {
      const int32_t r2 = c.Draw();
      if (r2 % 7 == 1 && c.Fury() > k.fOppTeamUsePushMinfury && k.bUsePush && k.bUseSpecial) {
        c.Dash(h);
        c.SetWait(k.nOppTeamStealingKeepMoveWaitFrames);
      } else {
        // A point 3 units ahead of the holder shows to which side of the approach line it is
        // heading. The run then aims past the holder on the side chosen from that.
        const SAIPoint p = Add(h, f, 3.0f);
        const int side = aigeo::SideTest(p, h, {-l.z, l.x});
        const SAIPoint rl = aigeo::Rotate(
            l, aigeo::DegToRad(side == 1 ? k.fOppTeamStealingRightRotateDeg : k.fOppTeamStealingLeftRotateDeg));
        c.MoveTo(Add(h, rl, k.fOppTeamStealingMoveSideDis));
        c.SetWait(k.nOppTeamStealingWaitFrames);
      }
    } else {
      // For draws of zero or more, n lies between 9 and 30. It is compared with a squared
      // distance, so a dash needs a gap of more than 3 to about 5.5 units. Both draws are made
      // before any test.
      const int32_t n = c.Draw() % 22 + 9;
      const int32_t r3 = c.Draw();
      if (u > static_cast<float>(n) && r3 % 9 == 1 && c.Fury() > static_cast<float>(k.nSelfUseDashMinFury) && k.bUseDash &&
          k.bUseSpecial)
        c.Dash(h);
      else
        c.MoveTo(h);
      c.SetWait(k.nOppTeamStealingKeepMoveWaitFrames);
    }
    return;
  }
  // The holder is not being approached from behind, so the player heads for a spot in front of it
  // to block its way.
  c.MoveTo(Add(h, f, k.fOppTeamStealingMoveFrontOppPlayerDis));
  c.SetWait(k.nOppTeamStealingMoveFrontOppPlayerWaitFrames);
}

// Lane marking of the alternative styles; mode 0: push attempt, then the
// lane run when it did not push; mode 1: the push attempt only.
void LaneMarking(CAIControler& c, int pushMode) {
  CAIManager& m = c.Manager();
  const SAIConfig& k = c.config;
  CPlayer* mt = c.markTarget;
  // Without a mark target the method ends before its two draws.
  if (mt == nullptr) return;
  const SAIPoint b = m.GetBallPosition();
  SAIPoint s = Sub(P2(mt), b);
  const float l = aigeo::Length(s.x, s.z);
  s = aigeo::Normalised(s);
  const float f = static_cast<float>(c.Draw());
  const SAIPoint lane = Add(b, s, l * f * (1.0f / 32768.0f));
  const int32_t w[2] = {k.nTeammatePushProbability, k.nTeammateGazeProbability};
  const int pick = aigeo::WeightedPick(c.Draw(), w, 2);
  auto laneRun = [&] {
    c.MoveTo(c.Scatter(lane, k.fTeammateInShootZoneNoise));
    c.SetWait(k.nTeammateKeepMoveWaitFrames);
  };
  // A pick of 1 runs the lane in both modes. pushMode matters only after a push attempt whose
  // conditions failed: mode 0 then runs the lane, mode 1 does nothing more.
  if (pick == 1) return laneRun();
  if (DistSq(P2(mt), c.Pos()) < k.fTeammatePushMinDis && c.Fury() > static_cast<float>(k.nTeammatePushMinFury) &&
      k.bUsePush) {
    c.Push(P2(mt));
    c.SetWait(k.nTeammatePushWaitFrames);
    return;
  }
  if (pushMode == 0) laneRun();
}

// Push at the ball or run to it; true when it pushed.
bool BallContest(CAIControler& c, const CPlayer* n) {
  const SAIConfig& k = c.config;
  const SAIPoint b = c.Manager().GetBallPosition();
  const int32_t draw = c.Draw();
  // The distance is measured from n, the teammate closest to the ball, who need not be the player
  // that c controls.
  const SAIPoint d = Sub(P2(n), b);
  if (aigeo::Length(d.x, d.z) < 3.0f && k.bUsePush && draw % 3 == 1 && c.Fury() > k.fOppTeamUsePushMinfury) {
    c.Push(b);
    c.SetWait(k.nOppTeamUsePushWaitFrames);
    return true;
  }
  c.MoveTo(b);
  c.SetWait(15);
  // False means that it ran rather than pushed. Style 2 then continues with LaneMarking in the
  // same step.
  return false;
}

// State of a player while the opponents hold the ball. Style 3 acts by role; the others first ask
// whether this player is the teammate closest to the ball.
class COpponentState final : public CAIControlState {
 public:
  COpponentState(int32_t id, int style) : m_id(id), m_style(style) {}
  int32_t Id() const override { return m_id; }
  void Enter(CAIControler& c) override {
    if (m_style == 0) c.ClearWait();
    TeamTo(c, TeamDefendState());
    if (m_style != 3) c.Manager().current = &c.Player();
  }
  void Execute(CAIControler& c) override {
    if (!Situation(c, BALL_OPPONENT)) return;
    CAIManager& m = c.Manager();
    if (m_style == 3) return Standard(c);
    const CPlayer* n = NearestTeammateTo(m, m.GetBallPosition());
    const bool mine = n == &c.Player();
    if (m_style == 0) {
      const int zone = m.GetLateralZone(m.GetBallPosition());
      // In lateral zone 1 the whole team contests the ball, elsewhere just the closest player. The
      // rest mark lanes in zone 0 and get no command in other zones.
      if (mine || zone == 1) {
        BallContest(c, n);
        return;
      }
      if (zone == 0) LaneMarking(c, 0);
    } else if (m_style == 1) {
      if (mine) Steal(c);
      LaneMarking(c, 1);
    } else {
      if (mine && BallContest(c, n)) return;
      LaneMarking(c, 0);
    }
  }

 private:
  // Role 3 goes for an item box or the holder, role 2 covers the line between the holder and its
  // mark target, and other roles stay without a command.
  static void Standard(CAIControler& c) {
    CAIManager& m = c.Manager();
    const SAIConfig& k = c.config;
    const CCharacter* h = m.GetBall();
    if (c.role == 3) {
      const SAIPoint d = Sub(P2(h), c.Pos());
      const float dist = aigeo::Length(d.x, d.z);
      if (m.HasItemBox() && m.GetItemBoxDistSq() < dist) {
        c.MoveTo(c.Scatter(m.GetNearestItemBox(), k.fOppTeamMoveToItemBoxNoise));
        c.SetWait(k.nOppTeamMoveToItemBoxWaitFrames);
      } else {
        Steal(c);
      }
    } else if (c.role == 2) {
      const CPlayer* mt = c.markTarget;
      if (mt == nullptr) return;
      SAIPoint s = Sub(P2(mt), P2(h));
      const float l = aigeo::Length(s.x, s.z);
      s = aigeo::Normalised(s);
      const float f = c.DrawFraction();
      c.MoveTo(c.Scatter(Add(P2(h), s, l * f), k.fOppTeamSupportMoveNoise));
      c.SetWait(k.nOppTeamSupportMoveWaitFrames);
    }
  }
  int32_t m_id;
  int m_style;
};

// ---- Goalkeeper state (every style) ----

class CGoalKeeperState final : public CAIControlState {
 public:
  int32_t Id() const override { return kGoalKeeper; }
  void Enter(CAIControler& c) override { c.Manager().current = &c.Player(); }
  void Execute(CAIControler& c) override {
    if (!Situation(c, BALL_GOALKEEPER)) return;
    CAIManager& m = c.Manager();
    const CCharacter* keeper = m.GetBall();
    const int side = c.teamMachine ? c.teamMachine->side : 0;
    // With the ball at its own keeper the player goes near its mark target. With the other keeper
    // it moves to a field cell near the ball, in the half chosen by its side. A controller without
    // a team machine counts as side 0.
    if (keeper != nullptr && keeper->Team() == side) {
      if (c.markTarget == nullptr) return;
      c.MoveTo(c.Scatter(P2(c.markTarget), c.config.fGoalKeeperMoveToGazeNoise));
      c.SetWait(c.config.nGoalKeeperMoveToGazePlayerWaitFrames);
      return;
    }
    SAIPoint p{};
    m.FindCellNear(c, m.GetBallPosition(), side != 1, p);
    c.MoveTo(p);
    c.SetWait(c.config.nNobodyMoveWaitFrames);
  }
};

// ---- Nobody states ----

class CNoBodyState final : public CAIControlState {
 public:
  CNoBodyState(int32_t id, int style) : m_id(id), m_style(style) {}
  int32_t Id() const override { return m_id; }
  void Enter(CAIControler& c) override {
    if (m_style == 0) c.ClearWait();
    if (m_style != 3) return;
    TeamTo(c, TeamDefendState());
    // A random delay before the first reaction to a loose ball, which keeps players from all
    // setting off in the same step.
    c.SetWait(c.DrawInt(c.config.nNoBodyEnterWaitFramesMin, c.config.nNoBodyEnterWaitFramesMax));
  }
  void Execute(CAIControler& c) override {
    if (!Situation(c, BALL_NOBODY)) return;
    CAIManager& m = c.Manager();
    const SAIConfig& k = c.config;
    const SAIPoint b = m.GetBallPosition();
    const float s = DistSq(c.Pos(), b);
    // Stays at the maximum when there is no other teammate, so a lone player counts as the closest
    // and goes for the ball itself.
    float nearest = CAIManager::kMaxFloat;
    for (const CPlayer* p : m.Teammates())
      if (p != &c.Player()) nearest = std::min(nearest, DistSq(P2(p), b));
    if (m_style != 3) return Alternative(c, s, nearest);
    // Someone else is strictly closer, so this player takes up a position instead of chasing. At
    // equal distances both go for the ball.
    if (nearest < s) {
      SAIPoint p{};
      m.FindCellNear(c, b, c.teamMachine == nullptr || c.teamMachine->side != 0, p);
      c.MoveTo(p);
      c.SetWait(k.nNobodyMoveWaitFrames);
      return;
    }
    if (aigeo::Mod(c.Draw(), int64_t{k.nNobobyDashProbability} + 1) == 1) {
      for (const CPlayer* q : m.Opponents()) {
        // Drawn for every opponent visited, including those skipped below, so the number of draws
        // depends on the order of the list.
        const int32_t bd = c.Draw();
        const float h = DistSq(P2(q), b);
        // Only an opponent closer to the ball than this player counts, and the first one found
        // decides the action and ends the loop.
        if (!(h < s) || m.IsBallPastShootLine()) continue;
        // The same draw separates the choices: a remainder of 1 allows the dash, 2 allows the
        // push, and whatever fails its other conditions becomes a plain run.
        if (h > k.fNobobyPushMinDisSq && c.Fury() > static_cast<float>(k.nSelfUseDashMinFury) && k.bUseDash &&
            k.bUseSpecial && bd % 3 == 1)
          c.Dash(b);
        else if (h > k.fNobobyPushMinDisSq && k.bUsePush && c.Fury() > static_cast<float>(k.nTeammatePushMinFury) &&
                 bd % 3 == 2)
          c.Push(b);
        else
          c.MoveTo(b);
        c.SetWait(k.nNobodyMoveWaitFrames);
        return;
      }
      // The draw asked for a contest but no opponent qualified, so this step ends without a
      // command or a new wait.
      return;
    }
    c.MoveTo(c.Scatter(b, 0.3f));
    c.SetWait(k.nNobodyMoveWaitFrames);
  }

 private:
  // Loose-ball behaviour of styles 0 to 2. d is this player's squared distance to the ball and m
  // that of its closest teammate, so the limits 5 and 2 stand for about 2.24 and 1.41 units.
  void Alternative(CAIControler& c, float d, float m) const {
    CAIManager& mgr = c.Manager();
    const SAIConfig& k = c.config;
    const SAIPoint b = mgr.GetBallPosition();
    const bool dashable = d > 5.0f && k.bUseDash && c.Fury() > 500.0f;
    if (m_style == 0) {
      // A teammate is closer, so style 0 spreads out to a random offset rather than crowding the
      // ball.
      if (d > m)
        c.MoveTo(mgr.GetRandomOffset(c, 0));
      else if (d > 5.0f && k.bUseDash && c.Fury() > 500.0f)
        c.Dash(b);
      else
        c.MoveTo(b);
      c.SetWait(20);
      return;
    }
    if (d < 2.0f && c.Fury() > static_cast<float>(k.nTeammatePushMinFury) && k.bUsePush) {
      c.Push(b);
      c.SetWait(k.nTeammatePushWaitFrames);
      return;
    }
    if (m_style == 1) {
      if (d > m && dashable)
        c.Dash(b);
      else
        c.MoveTo(b);
    } else if (d > m) {
      if (dashable)
        c.Dash(b);
      else
        c.MoveTo(b);
    } else {
      // Style 2 leaves the ball alone outside lateral zone 1, even though no teammate is closer,
      // and moves to a random offset instead.
      c.MoveTo(mgr.GetLateralZone(c.Pos()) != 1 ? mgr.GetRandomOffset(c, 0) : b);
    }
    c.SetWait(20);
  }
  int32_t m_id;
  int m_style;
};

// Style 2 with situation 1 gives 121. The base of 100 keeps these ids apart from the fixed ids 1
// to 3, and AIStateById reverses the sum, so both must change together.
constexpr int32_t StateId(int style, int situation) { return 100 + 10 * style + situation; }

// The array index, the style inside the id and the second constructor argument must agree in each
// row. Otherwise a state restored by its id would differ from the one saved. The keeper state is a
// single object used by all styles.
struct STable {
  CSelfState self[4] = {{StateId(0, 0), ESelfStep4::StandardAnySupport},
                        {StateId(1, 0), ESelfStep4::Help},
                        {StateId(2, 0), ESelfStep4::Style2},
                        {StateId(3, 0), ESelfStep4::Standard}};
  CTeammateState mate[4] = {{StateId(0, 1), 0}, {StateId(1, 1), 1}, {StateId(2, 1), 2}, {StateId(3, 1), 3}};
  COpponentState opp[4] = {{StateId(0, 2), 0}, {StateId(1, 2), 1}, {StateId(2, 2), 2}, {StateId(3, 2), 3}};
  CGoalKeeperState keeper;
  CNoBodyState nobody[4] = {{StateId(0, 4), 0}, {StateId(1, 4), 1}, {StateId(2, 4), 2}, {StateId(3, 4), 3}};
};

STable& Table() {
  // Built on first use and then shared by every controller and match in the process, which is why
  // the states must not store match data.
  static STable t;
  return t;
}

}  // namespace

CAIControlState* AIStateTable(int style, int situation) {
  STable& t = Table();
  // The mask wraps any style into the four rows: 4 becomes 0 and -1 becomes 3. An unknown
  // situation is not wrapped but gives null.
  const auto s = static_cast<size_t>(style & 3);
  switch (situation) {
    case 0: return &t.self[s];
    case 1: return &t.mate[s];
    case 2: return &t.opp[s];
    case 3: return &t.keeper;
    case 4: return &t.nobody[s];
    default: return nullptr;
  }
}

CAIControlState* AIStateById(int32_t id) {
  if (id == kTeamAttack) return &TeamAttackState();
  if (id == kTeamDefend) return &TeamDefendState();
  if (id == kGoalKeeper) return AIStateTable(3, 3);
  // Id 121 splits into style 2 and situation 1. A last digit of 3 leads to the shared keeper
  // state, and digits 5 to 9 give null, as do ids outside the known ranges, including kStateNone.
  if (id >= 100 && id < 140) return AIStateTable((id - 100) / 10, (id - 100) % 10);
  return nullptr;
}
