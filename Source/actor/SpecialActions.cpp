// The special actions a field player owns as items and triggers with fury:
// the start (checks, cost, statistic) and the specials that work on the
// ball or with teammates.
#include <cmath>
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/Ball.h"
#include "actor/Kick.h"
#include "actor/Player.h"
#include "actor/SpecialAction.h"

namespace {

}  // namespace

// ---- Shared steps ----

const SSpecialSettings& CSpecialAction::Tuning() const {
  // Default settings stand in when the match has no item system. Being static, they outlive the
  // call, so the returned reference stays valid.
  static const SSpecialSettings fallback;
  const CMatchItems* items = P().Context().items;
  return items != nullptr ? items->Tuning() : fallback;
}

float CSpecialAction::AnimClock() const {
  const BrelAnimationController* c = P().AnimController();
  return c != nullptr ? c->GetTime() : 0.0f;
}

// Without a controller the animation counts as stopped, so an action that waits for its end leaves
// at its next update instead of hanging.
bool CSpecialAction::AnimStopped() const {
  const BrelAnimationController* c = P().AnimController();
  return c == nullptr || c->IsStop();
}

bool CSpecialAction::Crosses(float t) const {
  const BrelAnimationController* c = P().AnimController();
  return c != nullptr && P().AnimTime() <= t && c->GetTime() > t;
}

// A level unit vector: yaw 0 gives (0, 0, 1) and a quarter turn gives (1, 0, 0).
BrelVec3 CSpecialAction::Forward() const {
  const float yaw = P().Yaw();
  return BrelVec3(BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw));
}

// Falls back to the player's own position when there is no ball, so that callers can add a
// direction to it without a check.
BrelVec3 CSpecialAction::BallPosition() const {
  const IActorBall* ball = P().Context().ball;
  return ball != nullptr ? ball->SimPosition() : P().Position();
}

void CSpecialAction::KickStep(float power, float angle, int32_t type, const BrelVec3& target) const {
  CPlayer& p = P();
  IActorBall* ball = p.Context().ball;
  // Returns before the player is touched: without a ball, his kick power and hold state stay as
  // they were.
  if (ball == nullptr) return;
  ball->SetSuperDrift(power, angle, type, nullptr);
  p.kickPower = 0.0f;
  // The hold state stays 2 after this step; the calling action sets it to 0 itself, at once or
  // when it ends.
  p.SetHoldState(2);
  p.SetHoldDistance(p.Context().settings.nearDistance);
  ball->KickTowards(target);
  ball->ResetSuperEffect();
}

void CSpecialAction::DropCarriedBall() const {
  CPlayer& p = P();
  IActorBall* ball = p.Context().ball;
  // Only the holder may detach the ball. Once it is free or with someone else, an action's Exit
  // can call this without effect.
  if (ball == nullptr || ball->Holder() != &p) return;
  ball->DetachFrom(p);
  ball->ResetSuperEffect();
}

namespace {

// ---- Kicks ----

// LoopKick and SuddenKick: a kick at the animation's moment, straight
// ahead at the player's height.
class CForwardKick : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  void Enter() override {
    CPlayer& p = P();
    p.SetStateWord(2);
    p.PlayAnimation(Animation(), false, kActionFade);
  }
  void Update(float) override {
    CPlayer& p = P();
    // The end is tested before the kick moment, so the delay must lie within the animation: an
    // update that finds it stopped returns without kicking.
    if (AnimStopped()) {
      p.SetHoldState(0);
      SendLayer(1, "Cool");
      SwitchAction("Breathing");
      return;
    }
    if (Crosses(Delay())) {
      if (p.Context().debugLog && Sudden() == 0)
        BREL_Print("@ LoopKick Ball Time: %f\n", static_cast<double>(AnimClock()));
      NoteKickContact(p, "player_weak_kick", "ACA_WeakKick");
      const BrelVec3 at = p.Position() + Forward() * 10.0f;
      // Attribute 2 is the base power. With a value of 20 and a rate of 1.5, SuddenKick sends the
      // ball with 30 and kick type 10, LoopKick with 20 and type 2.
      const float power = p.GetAttribute(2) * (Sudden() ? Tuning().suddenKickRate : 1.0f);
      KickStep(power, 0.0f, Sudden() ? 10 : 2, at);
    }
    // Must come after Crosses, which compares against the time kept here.
    KeepAnimTime();
  }

 protected:
  virtual const char* Animation() const = 0;
  // In units of the animation clock, since Crosses compares it with the controller's time.
  virtual float Delay() const = 0;
  virtual int Sudden() const = 0;
};

class CSA_Player_LoopKick : public CForwardKick {
 public:
  using CForwardKick::CForwardKick;
  const char* GetName() const override { return "LoopKick"; }

 protected:
  const char* Animation() const override { return "loop_kick"; }
  float Delay() const override { return Tuning().taskLoopKickDelay; }
  int Sudden() const override { return 0; }
};

class CSA_Player_SuddenKick : public CForwardKick {
 public:
  using CForwardKick::CForwardKick;
  const char* GetName() const override { return "SuddenKick"; }

 protected:
  const char* Animation() const override { return "sudden_kick"; }
  float Delay() const override { return Tuning().taskSuddenKickDelay; }
  int Sudden() const override { return 1; }
};

class CSA_Player_OverHead : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "OverHead"; }
  void Enter() override {
    CPlayer& p = P();
    m_pending = 1;
    p.PlayAnimation("over_kick", false, kActionFade);
    p.SetStateWord(2);
    // The direction is fixed at the start, so a turn during the animation does not change where
    // the ball goes. It is saved in the snapshot for the same reason.
    m_direction = Forward();
  }
  void Update(float) override {
    CPlayer& p = P();
    if (AnimStopped()) SwitchAction("Breathing");
    // The flag makes the kick happen once, although the clock stays past this mark for the rest of
    // the animation. There is no return after the switch above, so this test still runs in the
    // update that finds the animation stopped.
    if (m_pending && AnimClock() >= 104.0f) {
      m_pending = 0;
      KickStep(p.GetAttribute(2), 0.0f, 5, BallPosition() + m_direction);
      p.SetHoldState(0);
    }
  }
  void Exit() override {
    // Matters when the action is cut short before the kick: the ball he still holds goes back into
    // the scene. The cooldown starts either way.
    DropCarriedBall();
    SendLayer(1, "Cool");
  }

 protected:
  // The bytes carry no field names, so save and restore must list the same fields in the same
  // order. The member's type picks the Put overload and with it the width.
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_pending, m_direction); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_pending, m_direction); }

 private:
  int32_t m_pending = 1;
  BrelVec3 m_direction;
};

// ---- The ball on the head ----

class CSA_Player_HeadHolding : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "HeadHolding"; }
  void Enter() override {
    CPlayer& p = P();
    p.PlayAnimation("stir_up_stand", false, kActionFade);
    p.SetStateWord(2);
    p.SetEffectBits(0x40, true);
  }
  void Update(float) override {
    if (!AnimStopped()) return;
    // The hold itself goes on in layer 1 as HoldingCount, which leaves the body free for
    // Breathing.
    SendLayer(1, "HoldingCount");
    SwitchAction("Breathing");
  }
  void Exit() override {
    // Cut short, the ball comes down from the head to the feet (it stays
    // the player's); a normal end leaves it on the head for HoldingCount.
    if (!AnimStopped()) P().SetEffectBits(0x40, false);
  }
};

class CSA_Player_HoldingCount : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "HoldingCount"; }
  void Enter() override {
    CPlayer& p = P();
    m_held = 0.0f;
    p.SetEffectBits(0x40, true);
    p.kickPower = 0.0f;
    SuspendLayer(2);
  }
  void Update(float dt) override {
    CPlayer& p = P();
    // Counts ticks of 1/60 s as a float, so fractions add up: an update of 0.05 s adds 3. The
    // tuning limit is in the same ticks.
    m_held += dt * 60.0f;
    // Set on each update, so the faster pace also holds after another action has changed the
    // speed. Exit puts it back to 1.
    p.SetAnimSpeed(1.5f);
    if (m_held > Tuning().taskHeadHoldContinue) SwitchAction("HoldBall");
  }
  void Exit() override {
    CPlayer& p = P();
    p.SetAnimSpeed(1.0f);
    // The ball comes down to the hold point; the player keeps it.
    p.SetEffectBits(0x40, false);
    // Plays the animation that belongs to the body action now present; with neither of the two,
    // the current animation is left alone.
    if (p.Find("Breathing") != nullptr) p.PlayAnimation("breathing", true, kActionFade);
    else if (p.Find("Running") != nullptr) p.PlayAnimation("running", true, kActionFade);
  }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_held); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_held); }

 private:
  float m_held = 0.0f;
};

// ---- Passes ----

class CSA_Player_ThroughPass : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "ThroughPass"; }
  void Enter() override {
    m_ticks = 0;
    // The kick is a body action of its own in layer 0, while this one stays beside it and holds up
    // the other players.
    SendLayer(0, "ThroughPassKick");
  }
  void Update(float dt) override {
    m_ticks += Ticks(dt);
    if (m_ticks > 60) End();
    // Repeated on each update, so an action that enters another player's layer 1 during the pass
    // is made to wait too. Both teams are affected, only the passer is not.
    for (const auto& [id, other] : P().Context().players)
      if (other != &P())
        if (CAction* a = other->Layer(1)) a->Wait(0.0f);
  }
  void Exit() override {
    // Runs however the action ends and undoes the waits set in Update; without it the others would
    // stay held.
    for (const auto& [id, other] : P().Context().players)
      if (other != &P())
        if (CAction* a = other->Layer(1)) a->Resume();
  }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_ticks); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_ticks); }

 private:
  int32_t m_ticks = 0;
};

class CSA_Player_ThroughPassKick : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "ThroughPassKick"; }
  void Enter() override {
    CPlayer& p = P();
    p.PlayAnimation("kick", false, kActionFade);
    p.SetStateWord(2);
  }
  void Update(float) override {
    CPlayer& p = P();
    if (AnimStopped()) {
      SwitchAction("Breathing");
      return;
    }
    if (Crosses(Tuning().taskKickDelay)) {
      const int32_t r = p.Context().Rand();
      // Spreads the pass by whole degrees: a draw of 17 gives 7 - 5 = 2 degrees to the side. Draws
      // from 0 up give -5 to 4.
      const float side = static_cast<float>(r % 10 - 5) * BrelMath::M_DEG2RAD;
      p.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
      // Aims one unit ahead of the ball rather than of the player, so the line of flight is his
      // facing even when the ball lies beside him.
      KickStep(p.GetAttribute(2), side, 1, BallPosition() + Forward());
    }
    KeepAnimTime();
  }
  void Exit() override {
    P().SetHoldState(0);
    SendLayer(1, "Cool");
  }
};

class CSA_Player_SABackPass : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "SABackPass"; }
  void Enter() override {
    m_ticks = 0;
    m_pending = 1;
    P().PlayAnimation("back_pass", false, kActionFade);
  }
  void Update(float dt) override {
    CPlayer& p = P();
    if (AnimStopped()) SwitchAction("Breathing");
    KeepAnimTime();
    m_ticks += Ticks(dt);
    // Timed by ticks, not by the animation clock: at 60 updates a second the kick falls in the
    // 15th. The flag is needed because the count stays above 14 afterwards.
    if (m_ticks > 14 && m_pending) {
      // The draw below is thrown away, yet it moves the match's random sequence on; removing it
      // would shift the later draws.
      m_pending = 0;
      (void)p.Context().Rand();
      CPlayer::SKickResult k;
      p.ApplyKickModifiers(2, k);
      p.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
      // Subtracting the facing puts the target one unit behind the ball.
      KickStep(k.power, k.angle, 1, BallPosition() - Forward());
    }
  }
  void Exit() override {
    // Cut short before the kick, the player keeps his hold state and no cooldown starts.
    if (m_pending) return;
    P().SetHoldState(0);
    SendLayer(1, "Cool");
  }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_ticks, m_pending); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_ticks, m_pending); }

 private:
  int32_t m_ticks = 0;
  uint8_t m_pending = 1;
};

class CSA_Player_HeadKick : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "HeadKick"; }
  void Enter() override {
    CPlayer& p = P();
    p.SetStateWord(2);
    p.PlayAnimation("heading", false, kActionFade);
    p.kickPower = 0.0f;
    // Layer 1 rests during the header; Exit resumes it however the action ends, so the two calls
    // must stay paired.
    SuspendLayer(1);
  }
  void Update(float) override {
    CPlayer& p = P();
    if (AnimStopped()) {
      SwitchAction("Breathing");
      return;
    }
    IActorBall* ball = p.Context().ball;
    if (ball == nullptr) return;
    const BrelVec3 b = ball->SimPosition();
    const float dy = b.y - p.Position().y;
    // The ball can be met from the player's base height up to 1.2 above it.
    if (dy >= 0.0f && dy <= 1.2f) {
      const float dx = b.x - p.Position().x, dz = b.z - p.Position().z;
      const float d2 = dx * dx + dz * dz;
      // d2 times its inverse root is the distance: 25 * 0.2 = 5. The test for zero keeps a ball
      // straight above him away from the inverse root.
      const float d = d2 > 0.0f ? d2 * BrelMath::FastInvSqrt(d2) : 0.0f;
      // Only registers the player as a contact of the ball; no kick is made here.
      if (d < p.Context().settings.nearDistance) ball->AddContactPlayer(p);
      KeepAnimTime();
    }
  }
  void Exit() override { ResumeLayer(1); }
};

class CSA_Player_PassSign : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "PassSign"; }
  void Enter() override {
    CPlayer& p = P();
    p.SetEffectBits(0x20, true);
    p.SetStateWord(2);
    p.PlayAnimation("pass_sign", false, kActionFade);
  }
  void Update(float) override {
    CPlayer& p = P();
    if (AnimStopped()) {
      SwitchAction("Breathing");
      return;
    }
    if (Crosses(Tuning().taskPassSignDelay)) {
      for (const auto& [id, holder] : p.Context().players) {
        // Looks for the teammate with hold state 1, the one to ask for the pass, and passes over a
        // holder whose action mask has 0x200 set.
        if (holder == nullptr || holder->Team() != p.Team() || holder->HoldState() != 1 ||
            (holder->ActionMask() & 0x200))
          continue;
        const BrelVec3 v = p.Position() - holder->Position();
        const float l2 = v.x * v.x + v.y * v.y + v.z * v.z;
        // Unit direction from the holder to the signalling player, or zero when both stand on one
        // spot.
        const BrelVec3 d = l2 > 0.0f ? v * BrelMath::FastInvSqrt(l2) : BrelVec3();
        if (CAction* body = holder->Layer(0))
          if (CAction* next = body->ActionQuitNext("SignPass")) {
            // Action parameters are text, so the direction is written out here and read back by
            // SignPass with ToVec3.
            char text[BrelStringConverter::kVec3TextRoom];
            next->SetParameter(std::string_view(text, BrelStringConverter::WriteText(text, d)));
          }
        // The ball gets the full offset, not the unit direction. The cast gives null for a ball of
        // another class, which is then left alone.
        if (auto* ball = dynamic_cast<CBall*>(p.Context().ball)) ball->SetKickDirection(v);
      }
    }
    KeepAnimTime();
  }
  void Exit() override { P().SetEffectBits(0x20, false); }
};

class CSA_Player_SignPass : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "SignPass"; }
  void Enter() override {
    CPlayer& p = P();
    p.SetStateWord(2);
    // Stretches the unit direction to a point 10 units away: (0.6, 0, 0.8) seen from x 1, z 2
    // gives the target x 7, z 10. Height is ignored.
    const BrelVec3 d = BrelStringConverter::ToVec3(Parameter()) * 10.0f;
    p.targetX = p.Position().x + d.x;
    p.targetZ = p.Position().z + d.z;
    p.PlayAnimation("running", true, kActionFade);
    m_remaining = p.GetRelativeAngle(BrelVec3(p.targetX, 0.0f, p.targetZ));
    // A sharp turn costs speed: beyond 90 degrees he stops, between 45 and 90 he is held to
    // attribute 4, and below that he keeps his pace. A player already slower than attribute 4 is
    // not sped up.
    if (AbsOf(m_remaining) > BrelMath::HALF_PI) {
      p.runSpeed = 0.0f;
    } else if (AbsOf(m_remaining) > BrelMath::PI / 4.0f && p.GetAttribute(4) < p.runSpeed) {
      p.runSpeed = p.GetAttribute(4);
    }
    p.SetEffectBits(0x20, true);
  }
  void Update(float) override {
    CPlayer& p = P();
    const float step = CCharacter::SnapAngleEighth(m_remaining);
    // A step larger than what is left would overshoot, so he turns by the exact rest and, now
    // facing the target, goes on to FrontPass.
    if (AbsOf(step) > AbsOf(m_remaining)) {
      p.TurnBy(m_remaining);
      m_remaining = 0.0f;
      SwitchAction("FrontPass");
      return;
    }
    m_remaining -= step;
    p.TurnBy(step);
  }
  void Exit() override { P().SetEffectBits(0x20, false); }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_remaining); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_remaining); }

 private:
  float m_remaining = 0.0f;
};

// ---- The identity table ----

struct SSpecialRow {
  int32_t id;
  const char* name;  // null: the team pass
  bool body;         // body action, else beside it
  int32_t ball;      // required hold state, -1 none
};

// The names are the keys under which actions are started. Row 2000 starts LoopKick as a body
// action and needs hold state 1; row 1001 starts Might beside the body in any hold state. Ids must
// be unique, because the look-up takes the first match.
constexpr SSpecialRow kSpecials[] = {
    {1000, "SuperRunning", false, -1}, {1001, "Might", false, -1},     {1003, "DodgeRight", true, -1},
    {1004, "DodgeLeft", true, -1},     {1005, "DodgeRandom", true, -1}, {1006, "LookHere", true, -1},
    {2000, "LoopKick", true, 1},       {2001, "HeadHolding", true, 1},  {2002, "SuddenKick", true, 1},
    {2003, "OverHead", true, 1},       {2004, "ThroughPass", false, 1}, {2005, "SABackPass", true, 1},
    {2006, nullptr, true, 1},          {3000, "HeadKick", true, 0},     {3001, "PassSign", true, 0},
    {3002, "Dance", true, 0},          {3003, "Earthquake", true, 0},   {3004, "WallDefense", true, 0},
    {3005, "Shout", true, 0},          {3006, "Gravity", true, -1},
};

const SSpecialRow* SpecialRow(int32_t id) {
  for (const SSpecialRow& r : kSpecials)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace

void CPlayer::UseSpecialAction(int32_t id) {
  if (!QuestAllows(7)) return;
  if (CAction* power = Layer(2)) power->Wait(0.0f);
  // Ids from a peer are checked before any record is read: outside the
  // table or without an item record, nothing starts, on every client.
  const SSpecialRow* row = SpecialRow(id);
  // A match without items also ends with a null record, so the code after the check may use
  // m_ctx.items freely.
  const SMatchItemRecord* record = m_ctx.items != nullptr ? m_ctx.items->Record(id) : nullptr;
  if (row == nullptr || record == nullptr) return;
  const float cost = record->fury;
  // The record's cost may be negative, so its size is compared: -30 needs at least 30 fury.
  // ChangeFury later gets the signed value.
  if (m_fury < AbsOf(cost)) return;
  if (row->ball >= 0 && m_holdState != row->ball) return;
  if (row->name == nullptr) {
    TeamPass();
  } else if (row->body) {
    if (CAction* body = Layer(0)) body->ActionQuitNext(row->name);
  } else {
    GetOrCreate(row->name);
  }
  ChangeFury(cost, 0);
  const float divisor = m_ctx.items->Tuning().usingSAPointDivisor;
  // Rounds to the nearest whole number: a cost of -30 with divisor 4 is 7.5 and is sent as 8. A
  // divisor of 0 counts as 1.
  SendEvent(6, static_cast<int32_t>(AbsOf(cost) / (divisor != 0.0f ? divisor : 1.0f) + 0.5f));
  m_ctx.items->RaiseMissionEvent(m_ctx.modeKind, 103, 1, id);
}

// One loop does two jobs: it finds the teammate most nearly ahead and gives each teammate the
// boost, whether or not he receives the ball. The player himself is skipped and gets none.
void CPlayer::TeamPass() {
  const float yaw = m_yaw;
  const BrelVec3 f(BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw));
  float best = -2.0f;
  int32_t bestId = -1;
  for (const auto& [key, mate] : m_ctx.players) {
    if (mate == nullptr || mate == this || mate->Team() != m_team) continue;
    const BrelVec3 v = mate->Position() - m_position;
    const float l2 = v.x * v.x + v.y * v.y + v.z * v.z;
    // A mate on the same spot gets a zero direction and scores 0, so he still beats mates behind
    // the player.
    const BrelVec3 d = l2 > 0.0f ? v * BrelMath::FastInvSqrt(l2) : BrelVec3();
    const float score = d.z * f.z + d.x * f.x;
    if (score > best) {
      best = score;
      bestId = static_cast<int32_t>(key);
    }
    SItemEffectRecord boost;
    boost.id = 2006;
    // Five seconds counted in frames: 300 at 60 frames a second.
    boost.remaining = m_ctx.settings.fps * 5;
    boost.mods[0] = SItemEffectRecord::Mod{3, 0.3f};
    mate->AddEffect(boost);
  }
  // The pass is this player's own, made here in the simulation: every
  // client passes for the player who used the special.
  if (best >= -1.0f) {
    // With flag 1 the target carries the receiver's player index in all three values instead of a
    // point.
    const auto index = static_cast<float>(m_ctx.PlayerIndex(static_cast<uint32_t>(bestId)));
    const float target[3] = {index, index, index};
    PassBall(target, 1);
  } else {
    // With no teammate at all the pass goes to a real point, flag 0: from (2, 0, 3) at yaw 0 that
    // is (2, 0, 8).
    const float target[3] = {m_position.x + 5.0f * f.x, m_position.y, m_position.z + 5.0f * f.z};
    PassBall(target, 0);
  }
}

void RegisterPlayerSpecialActions(CActionRegistry& r) {
  // These strings tie the actions together: kSpecials and the SwitchAction, SendLayer and
  // ActionQuitNext calls above name actions by them, so a renamed key must change in all those
  // places.
  r.Register("LoopKick", &MakeAction<CSA_Player_LoopKick>);
  r.Register("SuddenKick", &MakeAction<CSA_Player_SuddenKick>);
  r.Register("OverHead", &MakeAction<CSA_Player_OverHead>);
  r.Register("HeadHolding", &MakeAction<CSA_Player_HeadHolding>);
  r.Register("HoldingCount", &MakeAction<CSA_Player_HoldingCount>);
  r.Register("ThroughPass", &MakeAction<CSA_Player_ThroughPass>);
  r.Register("ThroughPassKick", &MakeAction<CSA_Player_ThroughPassKick>);
  r.Register("SABackPass", &MakeAction<CSA_Player_SABackPass>);
  r.Register("HeadKick", &MakeAction<CSA_Player_HeadKick>);
  r.Register("PassSign", &MakeAction<CSA_Player_PassSign>);
  r.Register("SignPass", &MakeAction<CSA_Player_SignPass>);
}
