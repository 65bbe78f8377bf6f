// The ultimate actions a player triggers with a full fury bar: the turn
// before the two ultimate kicks, the kicks, the ultra rush and the team
// cheer.
#include "Engine/scene/BrelMath.h"
#include "actor/Kick.h"
#include "actor/Player.h"
#include "actor/SpecialAction.h"

namespace {

// The power factor of an ultimate kick (tuning 401 and 402; 1.5 when the
// table has none).
float PowerFactor(int id) {
  // An id without a positive table value still gives a kick stronger than the player's plain
  // attribute.
  const float f = KickTuning(id);
  return f > 0.0f ? f : 1.5f;
}

// The item record's fury change for an ultimate, sign included. Without an item table or a record
// it is 0, and the kick or rush then starts at no cost.
float ItemFury(const CPlayer& p, int32_t id) {
  const CMatchItems* items = p.Context().items;
  const SMatchItemRecord* r = items != nullptr ? items->Record(id) : nullptr;
  return r != nullptr ? r->fury : 0.0f;
}

// The kick ultimates' shared start: the cost and the statistic.
void PayUltimate(CPlayer& p, int32_t id) {
  const float fury = ItemFury(p, id);
  p.ChangeFury(fury, 0);
  const CMatchItems* items = p.Context().items;
  const float divisor = items != nullptr ? items->Tuning().usingUAPointDivisor : 20.0f;
  // Event 6 carries the size of the cost in divisor units, rounded to the nearest whole: a fury of
  // -50 with divisor 20 gives 2.5 + 0.5, so 3. A divisor of 0 counts as 1 to keep the division
  // defined.
  p.SendEvent(6, static_cast<int32_t>(AbsOf(fury) / (divisor != 0.0f ? divisor : 1.0f) + 0.5f));
  if (items != nullptr) items->RaiseMissionEvent(p.Context().modeKind, 103, 1, id);
}

// Turns the player to the target point that UseUltimateAction set, then hands over to the kick his
// ultimate id names. The fury is not paid here but on entering the kick, so leaving this action
// early costs nothing.
class CUA_Player_SuperKickPrepare : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "SuperKickPrepare"; }
  void Enter() override { P().SetStateWord(2); }
  void Update(float) override {
    CPlayer& p = P();
    const float a = p.GetRelativeAngle(BrelVec3(p.targetX, 0.0f, p.targetZ));
    // More than 90 degrees off the target he stops; between 45 and 90 his speed is capped at
    // attribute 4, and a slower run is left as it is.
    if (AbsOf(a) > BrelMath::HALF_PI) {
      p.runSpeed = 0.0f;
    } else if (AbsOf(a) > BrelMath::PI / 4.0f && p.GetAttribute(4) < p.runSpeed) {
      p.runSpeed = p.GetAttribute(4);
    }
    if (a >= BrelMath::PI / 8.0f) {
      p.TurnBy(a * 0.33333334f);
      return;
    }
    p.TurnBy(a);
    // The id is read anew here, not handed on by UseUltimateAction. Any value but these two makes
    // no switch, and this action simply goes on.
    const int32_t id = p.GetUltimateActionId();
    if (id == 5000) SwitchAction("SuperKick");
    else if (id == 5001) SwitchAction("TornadoKick");
  }
};

// Pays on entry, kicks once the animation reaches the tuned delay, and leaves for Breathing when
// the animation stops. The stop is tested first, so an update that finds the animation ended no
// longer kicks.
class CUA_Player_SuperKick : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "SuperKick"; }
  void Enter() override {
    CPlayer& p = P();
    PayUltimate(p, 5000);
    p.PlayAnimation("superkick", false, kActionFade);
  }
  void Update(float) override {
    CPlayer& p = P();
    if (AnimStopped()) {
      p.SetHoldState(0);
      SendLayer(1, "Cool");
      SwitchAction("Breathing");
      return;
    }
    if (Crosses(Tuning().taskSuperKickDelay) && p.Context().ball != nullptr) {
      p.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
      // Aims at the target point as it stands in this update, while the tornado kick keeps the
      // direction it took on entry.
      KickStep(p.GetAttribute(2) * PowerFactor(401), 0.0f, 3, BrelVec3(p.targetX, 0.0f, p.targetZ));
    }
    KeepAnimTime();
  }
};

// A kick in two timed steps on the animation clock: the effect ends at 95, the ball goes at 135. A
// pending flag for each step makes it happen once, even when an update jumps past the mark, as
// from 134.2 to 135.6.
class CUA_Player_TornadoKick : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "TornadoKick"; }
  void Enter() override {
    CPlayer& p = P();
    PayUltimate(p, 5001);
    // Taken once, so a change of facing during the animation does not change where the ball goes.
    m_direction = Forward();
    p.PlayAnimation("tomado_kick", false, kActionFade);
    m_kickPending = 1;
    m_effectPending = 1;
    p.SetEffectBits(0x100, true);
  }
  void Update(float) override {
    CPlayer& p = P();
    if (AnimStopped()) SwitchAction("Breathing");
    const float t = AnimClock();
    if (m_effectPending && t >= 95.0f) {
      m_effectPending = 0;
      p.SetEffectBits(0x100, false);
    }
    if (m_kickPending && t >= 135.0f) {
      m_kickPending = 0;
      // The aim point lies one direction vector beyond the ball itself, so the line of the kick
      // does not depend on where the player stands beside it.
      KickStep(p.GetAttribute(2) * PowerFactor(402), 0.0f, 3, BallPosition() + m_direction);
      p.SetHoldState(0);
    }
  }
  void Exit() override {
    DropCarriedBall();
    SendLayer(1, "Cool");
    // Cleared again here because the action can be left before the clock reaches 95.
    P().SetEffectBits(0x100, false);
  }

 protected:
  // Both lists must name the same fields in the same order; a new field that changes over the
  // action belongs in both.
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_direction, m_effectPending, m_kickPending); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_direction, m_effectPending, m_kickPending); }

 private:
  BrelVec3 m_direction;
  int32_t m_effectPending = 1;
  int32_t m_kickPending = 1;
};

// A rush measured in updates, not by its animation: whenever the animation stops it is started
// again in a new direction, until the frame limit ends the action.
class CUA_Player_UltraRush : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "UltraRush"; }
  void Enter() override {
    CPlayer& p = P();
    PayUltimate(p, 5003);
    p.SetEffectBits(0x21, true);
    p.PlayAnimation("rush_05003", false, kActionFade);
    m_frames = 0;
    // Six seconds at one update a frame, 360 updates at 60 fps. The limit is fixed on entry and
    // saved with the count.
    m_limit = p.Context().settings.fps * 6;
    // Layer 1 stays suspended for the whole rush; Exit must resume it, however the action ends.
    SuspendLayer(1);
  }
  void Update(float) override {
    CPlayer& p = P();
    ++m_frames;
    if (m_frames == m_limit) {
      SwitchAction("Breathing");
      return;
    }
    if (AnimStopped()) {
      if (BrelAnimationController* c = p.AnimController()) c->Play(0.0f);
      const int32_t r = p.Context().Rand();
      // The double remainder keeps the value in 0 to 89 even for a negative draw, so he turns by
      // 135 to 224 degrees, roughly about. A draw of 100 gives 10 and a turn of 145 degrees; a
      // draw of -5 gives 85 and 220.
      p.TurnBy(static_cast<float>((r % 90 + 90) % 90 + 135) * BrelMath::M_DEG2RAD);
    }
  }
  void Exit() override {
    P().SetEffectBits(0x21, false);
    ResumeLayer(1);
  }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_frames, m_limit); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_frames, m_limit); }

 private:
  int32_t m_frames = 0;
  int32_t m_limit = 0;
};

// Gives fury to the team for five seconds at the cheering player's expense. There is no
// PayUltimate here: the cost is the 200 he loses on each beat, while each teammate gains 200.
class CUA_Player_CheerUp : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "CheerUp"; }
  void Enter() override { P().SetEffectBits(0x800, true); }
  void Update(float dt) override {
    CPlayer& p = P();
    if (m_elapsed >= 5.0f) {
      End();
      return;
    }
    // The fallback keeps the remainder below from dividing by zero.
    const auto fps = static_cast<uint32_t>(p.Context().settings.fps > 0 ? p.Context().settings.fps : 60);
    // The beat follows the match's frame counter, not the start of the cheer: at 60 fps a cheer
    // begun at frame 130 first pays at frame 180.
    if (p.Context().Frame() % fps == 0) {
      for (const auto& [id, other] : p.Context().players) {
        // The player himself is matched before the team test, or he would count as his own
        // teammate and gain.
        if (other == &p) other->ChangeFury(-200.0f, 5002);
        else if (other != nullptr && other->Team() == p.Team()) other->ChangeFury(200.0f, 5002);
      }
    }
    m_elapsed += dt;
  }
  void Exit() override { P().SetEffectBits(0x800, false); }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_elapsed); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_elapsed); }

 private:
  float m_elapsed = 0.0f;
};

}  // namespace

// Checks the quest, the full bar, the chosen ultimate and the hold state, then requests the
// action. No fury is taken here: the kicks and the rush pay on entry, the cheer as it runs.
void CPlayer::UseUltimateAction() {
  if (!QuestAllows(8)) return;
  if (m_fury < m_ctx.settings.furyMax) return;
  const int32_t id = GetUltimateActionId();
  if (id == 0) return;
  if ((id == 5000 || id == 5001) && m_holdState != 1) return;
  if (id == 5003 && m_holdState != 0) return;
  switch (id) {
    case 5002:
      // The cheer asks nothing of layer 0, so the body's current action is not told to quit.
      GetOrCreate("CheerUp");
      return;
    case 5003:
      if (CAction* body = Layer(0)) body->ActionQuitNext("UltraRush");
      return;
    case 5000:
    case 5001: {
      // With the ball carried, the request only leads to Running; the kick is not started and the
      // bar stays full.
      if (BallCarried()) {
        if (CAction* body = Layer(0)) body->ActionQuitNext("Running");
        return;
      }
      if (CAction* power = Layer(2)) power->Wait(0.0f);
      // A point 10 units straight ahead: at yaw 0 it is (x, z + 10). The prepare action turns to
      // it and the super kick aims at it.
      targetX = m_position.x + 10.0f * BrelMath::Sin(m_yaw);
      targetZ = m_position.z + 10.0f * BrelMath::Cos(m_yaw);
      if (CAction* body = Layer(0)) body->ActionQuitNext("SuperKickPrepare");
      return;
    }
    default:
      return;
  }
}

void CPlayer::UltimateCommand(const float*, uint8_t) { UseUltimateAction(); }

// These names are the keys that SwitchAction, ActionQuitNext and GetOrCreate are given above, so a
// renamed action must change in all these places.
void RegisterPlayerUltimateActions(CActionRegistry& r) {
  r.Register("SuperKickPrepare", &MakeAction<CUA_Player_SuperKickPrepare>);
  r.Register("SuperKick", &MakeAction<CUA_Player_SuperKick>);
  r.Register("TornadoKick", &MakeAction<CUA_Player_TornadoKick>);
  r.Register("UltraRush", &MakeAction<CUA_Player_UltraRush>);
  r.Register("CheerUp", &MakeAction<CUA_Player_CheerUp>);
}
