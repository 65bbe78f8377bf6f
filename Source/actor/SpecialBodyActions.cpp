// The special actions that act on the player's own body or on an area
// around him: the run boost, might, the dodges, the distraction, the
// dances, the quake, the wall, the shout and the gravity well.
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/ActorGroup.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "actor/SpecialAction.h"
#include "actor/SpecialObjects.h"
#include "game/MatchWorld.h"

namespace {

// An action counting ticks of 1/60 s (in the snapshot).
class CTickAction : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;

 protected:
  // Derived actions with fields of their own call this first and then append theirs, so the tick
  // count leads the bytes. RestoreFields has to read in the same order.
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_ticks); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_ticks); }
  int32_t m_ticks = 0;
};

// A boost counted in ticks: Enter raises the effect bit and clears the count, Update sets the
// running speed and the colour pulse, and Exit takes back the bit and the colour.
class CSA_Player_SuperRunning : public CTickAction {
 public:
  using CTickAction::CTickAction;
  const char* GetName() const override { return "SuperRunning"; }
  void Enter() override {
    P().SetEffectBits(0x2, true);
    m_ticks = 0;
  }
  void Update(float dt) override {
    CPlayer& p = P();
    // The test comes before the count moves on. At one tick per update the first 61 updates see
    // counts 0 to 60, and the 62nd sees 61, resets the speed and ends.
    if (m_ticks > 60) {
      p.SetAnimSpeed(1.0f);
      End();
      return;
    }
    // Read anew on each update, because the mask can change while the boost lasts.
    p.SetAnimSpeed((p.ActionMask() & 0x10000) ? 2.5f : 1.0f);
    m_ticks += Ticks(dt);
    // The remainder picks the step of the pulse. At one tick per update it runs 10, 5, 0 and round
    // again, so the sine is taken of 1.0, 0.5 and 0, and c becomes about 0.92, 0.74 and 0.5. Blue
    // stays at 1, which makes the player flicker between near white and blue.
    const float c = (BrelMath::Sin(static_cast<float>((m_ticks * 10) % 15) * 0.1f) + 1.0f) * 0.5f;
    p.SetColor(c, c, 1.0f, 1.0f);
  }
  void Exit() override {
    P().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    P().SetEffectBits(0x2, false);
  }
};

class CSA_Player_Might : public CTickAction {
 public:
  using CTickAction::CTickAction;
  const char* GetName() const override { return "Might"; }
  void Enter() override {
    m_ticks = 0;
    P().SetEffectBits(0x1, true);
  }
  void Update(float dt) override {
    m_ticks += Ticks(dt);
    // Here the count moves on before the test, so the action ends on the update that brings it to
    // 151, about two and a half seconds in.
    if (m_ticks > 150) End();
  }
  void Exit() override { P().SetEffectBits(0x1, false); }
};

// The dodges: a quarter turn and a dash; a held ball travels along.
class CSA_Player_Dodge : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  void Enter() override {
    CPlayer& p = P();
    // Direction 0 turns by minus a quarter turn, anything else by plus a quarter turn. Exit makes
    // the opposite turn, so m_direction must not change in between or the player would be left
    // facing the wrong way.
    p.TurnBy(m_direction == 0 ? -BrelMath::HALF_PI : BrelMath::HALF_PI);
    p.PlayAnimation("rush", false, kActionFade);
  }
  void Update(float) override { EndWhenStopped(); }
  void Exit() override {
    CPlayer& p = P();
    p.TurnBy(m_direction == 0 ? BrelMath::HALF_PI : -BrelMath::HALF_PI);
  }

 protected:
  // The direction is saved because Exit needs it to undo the very turn that Enter made.
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_direction); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_direction); }
  uint8_t m_direction = 0;
};

class CSA_Player_DodgeRight : public CSA_Player_Dodge {
 public:
  // Set in the constructor, so the direction is ready before Enter reads it.
  explicit CSA_Player_DodgeRight(CActionList* owner) : CSA_Player_Dodge(owner) { m_direction = 1; }
  const char* GetName() const override { return "DodgeRight"; }
};

class CSA_Player_DodgeLeft : public CSA_Player_Dodge {
 public:
  explicit CSA_Player_DodgeLeft(CActionList* owner) : CSA_Player_Dodge(owner) { m_direction = 0; }
  const char* GetName() const override { return "DodgeLeft"; }
};

class CSA_Player_DodgeRandom : public CSA_Player_Dodge {
 public:
  // One synchronised draw when made (also when a restore makes it again:
  // the restore's bytes then replace the direction, and the draw is
  // undone by the generator's own restore).
  explicit CSA_Player_DodgeRandom(CActionList* owner) : CSA_Player_Dodge(owner) {
    // The draw is signed and % 2 can give -1, so 2 is added and the remainder taken again: -3
    // gives -1, then 1, then 1. The result is 0 or 1 for any draw.
    m_direction = static_cast<uint8_t>((P().Context().Rand() % 2 + 2) % 2);
  }
  const char* GetName() const override { return "DodgeRandom"; }
};

// Enter turns the player to the opposing keepers, tries to anger those in range and gives up a
// held ball. m_failed carries the outcome to the choice of clip and to Exit, which calms the
// keepers again after a success.
class CSA_Player_LookHere : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "LookHere"; }
  void Enter() override {
    CPlayer& p = P();
    SActorContext& ctx = p.Context();
    if (ctx.world != nullptr) {
      for (size_t i = 0; i < ctx.world->ActorCount(); ++i) {
        // The cast picks the goalkeepers out of all the world's actors; those of the player's own
        // team are passed over.
        auto* k = dynamic_cast<CGoalKeeper*>(&ctx.world->Actor(i));
        if (k == nullptr || k->Team() == p.Team()) continue;
        const BrelVec3 v = k->Position() - p.Position();
        const float d2 = v.x * v.x + v.y * v.y + v.z * v.z;
        // Multiplying the squared length by its inverse root gives the length: 25 * 0.2 = 5. Zero
        // is kept away from the inverse root.
        const float d = d2 > 0.0f ? d2 * BrelMath::FastInvSqrt(d2) : 0.0f;
        // Drawn for each opposing keeper before the distance is tested, so the number of draws
        // does not depend on who is in range. Moving it into the condition below would shift the
        // sequence for all later draws.
        const int32_t r = ctx.Rand();
        // The turn is made for keepers out of range too; with several of them, the last one in the
        // list has the final say.
        p.TurnBy(p.GetRelativeAngle(k->Position()));
        if (d <= 10.0f && (r & 1)) {
          // One success is enough: a later keeper who is too far off, or gets an even draw, does
          // not set the flag back.
          m_failed = 0;
          // The angered keeper watches this player, named by id (never by
          // address: the text is part of the keeper's saved state).
          if (CAction* body = k->GetAction(0))
            if (CAction* angry = body->ActionQuitNext("Angry")) angry->SetParameter(std::to_string(p.Id()));
        }
      }
    }
    // A held ball is given up whether or not a keeper was angered. It is detached before the kick,
    // and the old super effect is reset before the new drift is set, so that the reset cannot undo
    // it. The kick aims at a point 10 units ahead of the player.
    if (p.HoldState() == 1 && ctx.ball != nullptr) {
      IActorBall* ball = ctx.ball;
      ball->DetachFrom(p);
      ball->ResetSuperEffect();
      ball->PrepareKeeperChances();
      ball->ClearAssistPasser();
      ball->SetSuperDrift(20.0f, 0.0f, 1, nullptr);
      ball->KickTowards(p.Position() + Forward() * 10.0f);
    }
    // Must stay after the keeper loop, which decides m_failed and with it the clip.
    p.PlayAnimation(m_failed ? "look_here_fail" : "look_here", true, kActionFade);
    p.SetEffectBits(0x20, true);
  }
  void Update(float dt) override {
    m_elapsed += dt;
    // Ended by time and not by the clip: the pose lasts until more than 2 seconds of dt have added
    // up.
    if (m_elapsed > 2.0f) SwitchAction("Breathing");
  }
  void Exit() override {
    CPlayer& p = P();
    SActorContext& ctx = p.Context();
    // The angered keepers go back to their guard (the break's stance at
    // half time).
    if (!m_failed && ctx.world != nullptr) {
      // The angered keepers are not remembered one by one. The whole world is searched again, and
      // an opposing keeper is sent back if an Angry action is found in him.
      for (size_t i = 0; i < ctx.world->ActorCount(); ++i) {
        auto* k = dynamic_cast<CGoalKeeper*>(&ctx.world->Actor(i));
        if (k == nullptr || k->Team() == p.Team()) continue;
        if (CAction* angry = k->Find("Angry")) {
          angry->ActionQuitNext(ctx.Phase() == 2 ? "Half" : "GoalKeeping");
          k->FaceActor(p);
        }
      }
    }
    p.SetEffectBits(0x20, false);
  }

 protected:
  // Exit depends on m_failed. Without it in the bytes, a restored action would hold the default 1
  // and leave the angered keepers as they are.
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_elapsed, m_failed); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_elapsed, m_failed); }

 private:
  float m_elapsed = 0.0f;
  // Failure is assumed until a keeper in range gets an odd draw.
  uint8_t m_failed = 1;
};

// A dance of two rounds that changes the fury as it goes. Layer 1 is suspended for its whole
// length, so each way out has to pass through Exit.
class CSA_Player_Dance : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "Dance"; }
  void Enter() override {
    CPlayer& p = P();
    p.PlayAnimation(p.sex == 1 ? "dance_m" : "dance_w", false, kActionFade);
    p.SetStateWord(2);
    SuspendLayer(1);
  }
  void Update(float dt) override {
    CPlayer& p = P();
    if (AnimStopped()) {
      // The first stop uses up m_replay and starts the clip again from 0; the second stop finds it
      // 0 and goes back to breathing.
      if (m_replay) {
        m_replay = 0;
        if (BrelAnimationController* c = p.AnimController()) c->Play(0.0f);
      } else {
        SwitchAction("Breathing");
      }
    }
    // Scales with the ticks passed, so the total follows the time danced and not the number of
    // updates. It also runs on the update that asks for the switch.
    p.ChangeFury(static_cast<float>(Ticks(dt)), 0);
    KeepAnimTime();
  }
  void Exit() override { ResumeLayer(1); }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_replay); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_replay); }

 private:
  uint8_t m_replay = 1;
};

// The dancers of the ALLDance item: until the item action sends them back.
class CSA_Player_ALLDanceAction : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "ALLDanceAction"; }
  void Enter() override {
    CPlayer& p = P();
    // This class has no Update of its own, so nothing here watches the clip or the time.
    p.PlayAnimation(p.sex == 1 ? "dance_m" : "dance_w", true, kActionFade);
    p.SetStateWord(2);
    SuspendLayer(1);
  }
  void Exit() override { ResumeLayer(1); }
};

// A held pose: the clip is started again each time it stops, and nothing in the class ends the
// action.
class CSA_Player_ALLDancePose : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "ALLDancePose"; }
  void Enter() override {
    CPlayer& p = P();
    p.PlayAnimation("dance_pose", false, kActionFade);
    p.SetStateWord(2);
    SuspendLayer(1);
  }
  void Update(float) override {
    if (AnimStopped())
      if (BrelAnimationController* c = P().AnimController()) c->Play(0.0f);
    KeepAnimTime();
  }
  void Exit() override { ResumeLayer(1); }
};

// A jump whose landing shakes the ground. The timing comes from the animation's clock, so the
// quake keeps step with the clip, and m_quake keeps the action alive until the shaking is switched
// off.
class CSA_Player_Earthquake : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "Earthquake"; }
  void Enter() override {
    CPlayer& p = P();
    SuspendLayer(1);
    p.PlayAnimation("jumpheight", false, kActionFade);
    m_time = 0.0f;
    m_jumpDown = 1;
    m_quakePending = 1;
    m_quake = 0;
    // The body's physics stay off for the whole action, and Exit is where they come back.
    p.SetBodyPhysics(false);
  }
  void Update(float) override {
    CPlayer& p = P();
    m_time = AnimClock();
    // m_quake still holds the value of the previous update here, so a stopped clip alone does not
    // end the action while the quake is on.
    if (AnimStopped() && m_quake == 0) {
      SwitchAction("Breathing");
      return;
    }
    // At most one of the two marks is cleared per update. If the clock jumps from 30 to 50, this
    // update clears m_jumpDown and the next one m_quakePending.
    if (m_jumpDown && m_time >= 37.0f) m_jumpDown = 0;
    else if (m_quakePending && m_time >= 49.0f) m_quakePending = 0;
    // The quake runs from 49 up to, but not including, 79. At exactly 79 neither branch is taken
    // and the state stays as it was until the clock moves on.
    if (m_time >= 49.0f && m_time < 79.0f) {
      p.SetEffectBits(0x4, true);
      m_quake = 1;
    } else if (m_time > 79.0f) {
      p.SetEffectBits(0x4, false);
      m_quake = 0;
    }
  }
  void Exit() override {
    CPlayer& p = P();
    // Cleared here as well, since the action may be replaced in the middle of the quake.
    p.SetEffectBits(0x4, false);
    p.SetBodyPhysics(true);
    ResumeLayer(1);
  }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_time, m_jumpDown, m_quakePending, m_quake); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_time, m_jumpDown, m_quakePending, m_quake); }

 private:
  float m_time = 0.0f;
  int32_t m_jumpDown = 1, m_quakePending = 1, m_quake = 0;
};

// The wall stands from the action's start until its end (or its own
// lifetime, should the action be cut off without its exit); the action
// keeps the wall's group id (its bytes name it, never a pointer).
class CSA_Player_WallDefense : public CTickAction {
 public:
  using CTickAction::CTickAction;
  const char* GetName() const override { return "WallDefense"; }
  void Enter() override {
    CPlayer& p = P();
    CItemGroup* group = p.Context().items != nullptr ? p.Context().items->Group() : nullptr;
    // An id already held means that a wall was made, so entering again does not put up a second
    // one.
    if (group != nullptr && m_wallId < 0) {
      auto wall = std::make_unique<CDefenseWall>(p.Context(), &p);
      wall->SetMatrix(p.GetMatrix());
      wall->UpdateWorldMatrix();
      // The id is asked for just before Attach, with nothing attached in between, so that it is
      // the one this wall gets. Attach then takes ownership and the local pointer is empty.
      m_wallId = group->NextGroupId();
      group->Attach(std::move(wall));
    }
    p.SetEffectBits(0x8, true);
    m_ticks = 0;
    SuspendLayer(1);
    p.PlayAnimation("wall", true, kActionFade);
  }
  void Update(float dt) override {
    CPlayer& p = P();
    // The collision box is made in the first update, while the count is still 0; Enter only places
    // the wall.
    if (m_ticks == 0)
      if (CDefenseWall* w = Wall()) w->Setup();
    // Frames at the match's own rate, rounded to the nearest: at 60 fps a dt of 0.0167 gives 1.002
    // + 0.5, cut to 1. The limit of fps * 3 is then 180 frames, three seconds.
    m_ticks += static_cast<int32_t>(static_cast<float>(p.Context().settings.fps) * dt + 0.5f);
    if (m_ticks >= p.Context().settings.fps * 3) SwitchAction("Breathing");
  }
  void Exit() override {
    ResumeLayer(1);
    P().SetEffectBits(0x8, false);
    // The group owns the wall, so it is told not to stay instead of being deleted. It may have
    // gone already, hence the null test.
    if (CDefenseWall* w = Wall()) w->SetKeep(false);
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CTickAction::SaveFields(out);
    SaveAll(out, m_wallId);
  }
  void RestoreFields(CStateReader& in) override {
    CTickAction::RestoreFields(in);
    RestoreAll(in, m_wallId);
  }

 private:
  // Searched by id on each call, because the group may drop the wall at any time and a kept
  // pointer would dangle. Gives null without an id or a group, when the wall is gone, or when the
  // id belongs to another kind of object.
  CDefenseWall* Wall() const {
    if (m_wallId < 0) return nullptr;
    const CMatchItems* items = P().Context().items;
    CItemGroup* group = items != nullptr ? items->Group() : nullptr;
    if (group == nullptr) return nullptr;
    for (int i = 0; i < group->Size(); ++i) {
      CCharacter* c = group->GetAt(i);
      if (c->GroupId() == m_wallId) return dynamic_cast<CDefenseWall*>(c);
    }
    return nullptr;
  }
  // -1 until a wall has been made.
  int32_t m_wallId = -1;
};

// Roars with the clip and sends out a flying word at tick 50. The word belongs to the item group
// from then on, so it flies on after the action has ended.
class CSA_Player_Shout : public CTickAction {
 public:
  using CTickAction::CTickAction;
  const char* GetName() const override { return "Shout"; }
  void Enter() override {
    P().PlayAnimation("lionroaring", false, kActionFade);
    m_ticks = 0;
    m_phase = 0;
    SuspendLayer(1);
  }
  void Update(float dt) override {
    CPlayer& p = P();
    if (AnimStopped()) SwitchAction("Breathing");
    m_ticks += Ticks(dt);
    // At most one phase passes per update, in order. If a long frame takes the count from 10 to
    // 55, this update reaches phase 1, the next one 2, and the word leaves on the one after.
    if (m_ticks >= 20 && m_phase < 1) {
      m_phase = 1;
    } else if (m_ticks >= 48 && m_phase < 2) {
      m_phase = 2;
    } else if (m_ticks >= 50 && m_phase < 3) {
      m_phase = 3;
      CItemGroup* group = p.Context().items != nullptr ? p.Context().items->Group() : nullptr;
      // The phase is already 3, so a missing group means no word for this shout and no second try.
      if (group == nullptr) return;
      auto word = std::make_unique<CShoutWord>(p.Context(), p.Team());
      word->Identity();
      // The word starts at the player's place but at a fixed height of 0.8, whatever his own
      // height. Its heading is his yaw at this moment; later turns do not steer it.
      word->WTranslate(BrelVec3(p.Position().x, 0.8f, p.Position().z));
      word->RotateY(p.Yaw());
      word->UpdateWorldMatrix();
      word->SetOwner(&p);
      group->Attach(std::move(word));
      if (p.Context().debugLog)
        BREL_Print("player shout start. frame:%d, pos:x %f y %f z %f\n", static_cast<int>(p.Context().Frame()),
                   static_cast<double>(p.Position().x), static_cast<double>(p.Position().y),
                   static_cast<double>(p.Position().z));
    }
  }
  void Exit() override { ResumeLayer(1); }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CTickAction::SaveFields(out);
    // Without the phase, a shout restored after tick 50 would send out a second word.
    SaveAll(out, m_phase);
  }
  void RestoreFields(CStateReader& in) override {
    CTickAction::RestoreFields(in);
    RestoreAll(in, m_phase);
  }

 private:
  uint8_t m_phase = 0;  // the effects shown so far (three phases)
};

// For about six seconds the player who holds the ball within 10 units carries effect 3006. One
// player at most is affected at a time, and m_target names him so that the effect can be taken
// back.
class CSA_Player_Gravity : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "Gravity"; }
  void Enter() override {
    P().PlayAnimation("gravity", true, kActionFade);
    P().SetEffectBits(0x20, true);
  }
  void Update(float dt) override {
    CPlayer& p = P();
    if (m_elapsed > 6.0f) {
      SwitchAction("Breathing");
      return;
    }
    IActorBall* ball = p.Context().ball;
    if (ball != nullptr) {
      CCharacter* h = ball->Holder();
      if (h != nullptr && h->GetActorKind() == 1) {
        auto* holder = static_cast<CPlayer*>(h);
        // Measured on the ground, without the height: dx 3 and dz 4 give 25 and so a distance of
        // 5.
        const float dx = holder->Position().x - p.Position().x, dz = holder->Position().z - p.Position().z;
        const float d2 = dx * dx + dz * dz;
        const float d = d2 > 0.0f ? d2 * BrelMath::FastInvSqrt(d2) : 0.0f;
        if (d <= 10.0f) {
          // The effect is added only when the holder changes, not on each update. The previous
          // target is released first, because m_target can name just one player and his effect
          // would otherwise stay on.
          if (holder->Id() != m_target) {
            Release();
            m_target = holder->Id();
            SItemEffectRecord e;
            // Release takes the effect off by this same id, so the two numbers must stay equal.
            e.id = 3006;
            e.remaining = -1;
            e.mods[0] = SItemEffectRecord::Mod{4, -0.6f};
            e.mods[1] = SItemEffectRecord::Mod{2, -0.7f};
            holder->AddEffect(e);
          }
        } else {
          Release();
        }
      } else if (h == nullptr) {
        // A free ball releases the target. A holder of another actor kind reaches neither branch
        // and leaves the target as he is.
        Release();
      }
    }
    m_elapsed += dt;
  }
  void Exit() override {
    P().SetEffectBits(0x20, false);
    Release();
  }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_target, m_elapsed); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_target, m_elapsed); }

 private:
  // Also the action list's release when it is cleared: the slowed player
  // recovers.
  void Release() override {
    // Does nothing without a target, so Exit can follow a clearing of the list without taking the
    // effect off twice. The player is looked up by id because he may have left since; the target
    // is forgotten either way.
    if (m_target < 0) return;
    const auto it = P().Context().players.find(static_cast<uint32_t>(m_target));
    if (it != P().Context().players.end() && it->second != nullptr) it->second->TakeEffect(3006, nullptr);
    m_target = -1;
  }
  int32_t m_target = -1;  // the player id slowed now
  float m_elapsed = 0.0f;
};

}  // namespace

// Ties each name to the function that makes its action. The strings are the ones GetName returns
// and must be kept in step with them; the shared bases CTickAction and CSA_Player_Dodge are not
// registered.
void RegisterPlayerBodySpecialActions(CActionRegistry& r) {
  r.Register("SuperRunning", &MakeAction<CSA_Player_SuperRunning>);
  r.Register("Might", &MakeAction<CSA_Player_Might>);
  r.Register("DodgeRight", &MakeAction<CSA_Player_DodgeRight>);
  r.Register("DodgeLeft", &MakeAction<CSA_Player_DodgeLeft>);
  r.Register("DodgeRandom", &MakeAction<CSA_Player_DodgeRandom>);
  r.Register("LookHere", &MakeAction<CSA_Player_LookHere>);
  r.Register("Dance", &MakeAction<CSA_Player_Dance>);
  r.Register("ALLDanceAction", &MakeAction<CSA_Player_ALLDanceAction>);
  r.Register("ALLDancePose", &MakeAction<CSA_Player_ALLDancePose>);
  r.Register("Earthquake", &MakeAction<CSA_Player_Earthquake>);
  r.Register("WallDefense", &MakeAction<CSA_Player_WallDefense>);
  r.Register("Shout", &MakeAction<CSA_Player_Shout>);
  r.Register("Gravity", &MakeAction<CSA_Player_Gravity>);
}
