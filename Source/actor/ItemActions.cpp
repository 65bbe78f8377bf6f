// The actions that carry the lasting part of a match item: ink, ice,
// magnet, invisibility, the goalkeeper's incitement, the dance of all and
// the map NPC call. Each reads its item id from its parameter text and its
// duration from the item's first target group; the counters count
// updates (one a frame).
#include <cstdlib>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyGeomCreator.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemNpcs.h"
#include "actor/Kick.h"
#include "actor/Player.h"
#include "actor/SpecialAction.h"
#include "actor/SpecialObjects.h"
#include "game/MatchWorld.h"

namespace {

// Distance over the ground, ignoring height. d2 times its inverse root is the root of d2; the test
// for zero keeps the inverse root from being taken of 0 when both points coincide.
float Flat(const BrelVec3& a, const BrelVec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  const float d2 = dx * dx + dz * dz;
  return d2 > 0.0f ? d2 * BrelMath::FastInvSqrt(d2) : 0.0f;
}

// Item id and duration from the parameter, and a frame counter.
class CItemAction : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;

 protected:
  // An unknown item, or a context without items, gives item 0 and duration 0. Count then returns
  // true at the first update of a fresh counter, so the action ends at once instead of running
  // without a limit.
  void ReadItem() {
    m_item = std::atoi(Parameter().c_str());
    const CMatchItems* items = P().Context().items;
    const SActionItemSetting* s = items != nullptr ? items->Setting(m_item) : nullptr;
    if (s == nullptr) {
      m_item = 0;
      m_duration = 0;
      return;
    }
    m_duration = s->Effects[0].Time;
  }
  // One more update; true when the duration has run out.
  bool Count() {
    ++m_counter;
    // The comparison is strict: with a duration of 3, updates one to three return false and the
    // fourth returns true.
    return m_duration < m_counter;
  }
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_counter, m_item, m_duration); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_counter, m_item, m_duration); }
  int32_t m_counter = 0;
  int32_t m_item = 0;
  int32_t m_duration = 0;
};

// Darkens the carrier and lowers its fury while the item lasts. Effect bit 0x200 marks the state
// from Enter to Exit, and Exit restores the plain colour that Update overwrites every frame.
class CIA_Player_Ink : public CItemAction {
 public:
  using CItemAction::CItemAction;
  const char* GetName() const override { return "Ink"; }
  void Enter() override {
    m_counter = 0;
    P().SetEffectBits(0x200, true);
    ReadItem();
  }
  void Update(float) override {
    CPlayer& p = P();
    if (Count()) {
      End();
      return;
    }
    p.SetColor(0.2f, 0.2f, 0.2f, 1.0f);
    const int32_t key = Argument();
    const int32_t frames = 5 * p.Context().settings.fps;
    for (const auto& [id, other] : p.Context().players) {
      if (other == nullptr || other == &p || Flat(other->Position(), p.Position()) > 3.0f) continue;
      if (other->FuryModifiers().count(key) == 0) other->AddFuryModifier(SFuryModifier{0, -0.0f, frames});
    }
    // The look-up by key stops the update from stacking a new modifier every frame; one is added
    // again only when the key is no longer present. At 60 frames a second it is given 300 frames.
    if (p.FuryModifiers().count(key) == 0) p.AddFuryModifier(SFuryModifier{key, -0.3f, frames});
  }
  void Exit() override {
    CPlayer& p = P();
    p.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    p.SetAnimSpeed(1.0f);
    p.SetEffectBits(0x200, false);
    p.TakeEffect(Argument(), nullptr);
  }
};

// Freezes the player inside a solid block. Enter pauses the animation, suspends layer 1, turns
// body physics off and stands the obstacle; Exit undoes each of these, so a new change in one
// needs its counterpart in the other. The item supplies only the id of the effect taken off at the
// end: the time comes from the number of players, not from the item's duration.
class CIA_Player_Ice : public CItemAction {
 public:
  explicit CIA_Player_Ice(CActionList* owner) : CItemAction(owner), m_block(P().Context(), CBallObstacle::kIce) {
    m_block.SetOwner(&P());
  }
  const char* GetName() const override { return "Ice"; }
  void Enter() override {
    CPlayer& p = P();
    ReadItem();
    if (BrelAnimationController* c = p.AnimController()) c->Pause();
    p.SetEffectBits(0x20, true);
    SuspendLayer(1);
    p.SetBodyPhysics(false);
    const auto n = p.Context().players.size();
    // Two or three players use 900, four or five 901, six 902. Any other number keeps id 0 and
    // zero seconds, which ends the freeze at the first update.
    const int id = n == 2 || n == 3 ? 900 : n == 4 || n == 5 ? 901 : n == 6 ? 902 : 0;
    // Seconds the block lasts by the number of players (the tuning table's
    // when it has them).
    float seconds = id != 0 ? KickTuning(id) : 0.0f;
    if (id != 0 && !(seconds > 0.0f)) seconds = id == 900 ? 5.0f : id == 901 ? 4.0f : 3.0f;
    // The cast drops the fraction before the multiplication: 4.5 seconds at 60 frames a second
    // give 240 frames, not 270.
    m_lifetime = static_cast<int32_t>(seconds) * p.Context().settings.fps;
    StandBlock();
  }
  void Update(float) override {
    // The countdown comes before the test in PushOthers, so a lifetime of 240 ends the action on
    // the 240th update.
    --m_lifetime;
    if (PushOthers()) SwitchAction("Breathing");
  }
  // The block around the frozen player, in the ball's way.
  void StandBlock() {
    m_block.MakeBox(1.9f, 1.9f, 1.9f);
    PlaceBlock();
    m_block.Join();
  }
  // The box stands on the frozen player's feet, where the block is drawn
  // (a box raised off the ground let a rolling ball pass under it).
  void PlaceBlock() {
    BrelMat4 at;
    at.SetTranslation(P().Position() + BrelVec3(0.0f, 1.0f, 0.0f));
    m_block.Place(at);
  }
  // Moves the other players out of the block and returns true when the freeze must end, either
  // because the lifetime is used up or because a player in contact is rushing.
  bool PushOthers() {
    if (m_lifetime < 1) return true;
    CPlayer& p = P();
    // The block is set to the player's current position before the contacts are taken, so they are
    // measured where it stands this frame.
    PlaceBlock();
    // The centre is raised by the same 0.5 as the radius, so the sphere just reaches down to the
    // other player's position.
    BrelPhySphere sphere(0.5f);
    // Scratch, cleared for every player: a buffer a frame would allocate.
    static thread_local BrelTriColResBuf contacts(8);
    for (const auto& [id, other] : p.Context().players) {
      if (other == nullptr || other == &p) continue;
      BrelMat4 s;
      s.SetTranslation(other->Position() + BrelVec3(0.0f, 0.5f, 0.0f));
      sphere.SetMatrix(s);
      contacts.Clear();
      const int n = BrelPhyBaseGeom::Collide(sphere, m_block.Box(), contacts);
      if (n <= 0) continue;
      for (int i = 0; i < n; ++i) {
        const BrelTriColData* c = contacts.GetData(i);
        // A depth below zero or beyond the sphere's radius drops the rest of this player's
        // contacts, not just this one.
        if (c->depth < 0.0f || c->depth > 0.5f) break;
        const BrelVec3 d(-c->normal.x, 0.0f, -c->normal.z);
        const float l2 = d.x * d.x + d.z * d.z;
        // The reversed normal is flattened and brought to length one, so the push is purely
        // sideways and as long as the depth. A normal of (-0.6, 0.8, 0) with depth 0.1 moves the
        // player 0.1 along x; a vertical normal moves nobody.
        if (l2 > 0.0f) other->MoveBy(d * (BrelMath::FastInvSqrt(l2) * c->depth));
      }
      // A rushing player breaks the ice.
      if (std::string_view(other->BodyActionName()) == "Rush") return true;
    }
    return false;
  }
  void Exit() override {
    CPlayer& p = P();
    if (BrelAnimationController* c = p.AnimController()) c->Resume();
    p.SetEffectBits(0x20, false);
    ResumeLayer(1);
    p.SetBodyPhysics(true);
    p.TakeEffect(m_item, nullptr);
    m_block.Leave();
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CItemAction::SaveFields(out);
    SaveAll(out, m_lifetime);
  }
  void RestoreFields(CStateReader& in) override {
    CItemAction::RestoreFields(in);
    RestoreAll(in, m_lifetime);
    // The state carries only the countdown, so a block that still has time left is built again
    // around the player.
    if (m_lifetime >= 1) StandBlock();
  }

 private:
  int32_t m_lifetime = 0;
  CBallObstacle m_block;
};

// Draws the other players towards the carrier while its looping animation plays, then returns the
// body to Breathing. Effect bit 0x20 is held from Enter to Exit.
class CIA_Player_Magnet : public CItemAction {
 public:
  using CItemAction::CItemAction;
  const char* GetName() const override { return "Magnet"; }
  void Enter() override {
    m_counter = 0;
    ReadItem();
    P().SetEffectBits(0x20, true);
    P().PlayAnimation("magnet", true, kActionFade);
  }
  void Update(float) override {
    CPlayer& p = P();
    if (Count()) {
      SwitchAction("Breathing");
      return;
    }
    // The first 14 updates only show the animation; the pull starts with the 15th.
    if (m_counter < 15) return;
    for (const auto& [id, other] : p.Context().players) {
      if (other == nullptr || other == &p) continue;
      const BrelVec3 v(p.Position().x - other->Position().x, 0.0f, p.Position().z - other->Position().z);
      const float d2 = v.x * v.x + v.z * v.z;
      const float d = d2 > 0.0f ? d2 * BrelMath::FastInvSqrt(d2) : 0.0f;
      // Dividing by d makes the step 0.1 long at any distance: from 4 units away, v is scaled by
      // 0.025. The lower limit stops the pull short of the carrier and also keeps d above zero for
      // the division. Only players whose mask has bit 0x20000 are moved.
      if (d > 1.2f && d < 10.0f && (other->ActionMask() & 0x20000)) other->MoveBy(v * (0.1f / d));
    }
  }
  void Exit() override { P().SetEffectBits(0x20, false); }
};

class CIA_Player_Invisible : public CItemAction {
 public:
  using CItemAction::CItemAction;
  const char* GetName() const override { return "Invisible"; }
  void Enter() override {
    m_counter = 0;
    ReadItem();
    P().SetEffectBits(0x400, true);
  }
  void Update(float) override {
    CPlayer& p = P();
    if (Count()) {
      End();
      return;
    }
    // What this client shows: team-mates of the local player see a half
    // transparent player, opponents a flash every third second.
    const auto local = p.Context().players.find(static_cast<uint32_t>(p.Context().localPlayerId));
    // A local id that is not among the players counts as an opponent. The colour therefore differs
    // between clients, while the counter and the effect bit do not depend on the local player.
    const bool ownTeam = local != p.Context().players.end() && local->second->Team() == p.Team();
    const int32_t period = 3 * p.Context().settings.fps;
    const bool visible = ownTeam || (period > 0 && m_counter % period == 0);
    // At 60 frames a second the period is 180, so opponents see the player for the single updates
    // 180, 360 and so on, and nothing in between.
    p.SetColor(1.0f, 1.0f, 1.0f, ownTeam ? 0.5f : visible ? 1.0f : 0.0f);
  }
  void Exit() override {
    P().SetEffectBits(0x400, false);
    P().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
};

// Only times the effect: nothing happens to the keeper while it runs, and Exit takes the item's
// effect off again.
class CIA_Player_GKIncitant : public CItemAction {
 public:
  using CItemAction::CItemAction;
  const char* GetName() const override { return "GKIncitant"; }
  void Enter() override { ReadItem(); }
  void Update(float) override {
    if (Count()) End();
  }
  void Exit() override {
    CPlayer& p = P();
    // In mode 2 the keeper of team 1 is meant, whichever team the player is in.
    const int32_t team = p.Context().modeKind == 2 ? 1 : p.Team();
    if (auto* k = const_cast<CCharacter*>(FindGoalKeeper(p.Context(), team))) k->TakeEffect(m_item, nullptr);
  }
};

class CIA_Player_ALLDance : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "ALLDance"; }
  void Enter() override {
    CPlayer& p = P();
    m_elapsed = 0;
    m_light = 1;
    m_level = 1.0f;
    m_phase = 0;
    m_item = std::atoi(Parameter().c_str());
    for (const auto& [id, other] : p.Context().players) {
      if (other == nullptr) continue;
      if (other == &p) {
        if (CAction* body = p.Layer(0)) body->ActionQuitNext("ALLDancePose");
      } else if (other->ActionMask() & 0x40000) {
        KnockOut(*other);
      }
    }
  }
  void Update(float dt) override {
    CPlayer& p = P();
    m_elapsed += Ticks(dt);
    // Through tick 119 the others are kept knocked out. The first update after that sends every
    // other player into the dance without testing the mask; m_phase makes this happen once, even
    // if the ticks jump past 299. Through tick 299 those whose mask shows bit 0x40000 are sent
    // back into the dance, and later updates end it.
    if (m_elapsed <= 119) {
      for (const auto& [id, other] : p.Context().players)
        if (other != nullptr && other != &p && (other->ActionMask() & 0x40000)) KnockOut(*other);
    } else if (m_phase == 0) {
      m_phase = 1;
      if (CAction* body = p.Layer(0)) body->ActionQuitNext("Breathing");
      for (const auto& [id, other] : p.Context().players)
        if (other != nullptr && other != &p) Dance(*other);
    } else if (m_elapsed <= 299) {
      for (const auto& [id, other] : p.Context().players)
        if (other != nullptr && other != &p && (other->ActionMask() & 0x40000)) Dance(*other);
    } else {
      End();
    }
    if (m_light == 0 && m_elapsed >= 299) {
      m_light = 2;
      m_level = 0.5f;
    }
    // Phase 2 or a goal cuts the dance short at any tick.
    if (p.Context().Phase() == 2 || p.Context().GoalFlag()) {
      End();
      m_light = 2;
      m_level = 0.5f;
    }
    if (m_light == 1) {
      m_level -= 0.5f;
      if (m_level <= 0.5f) m_level = 0.5f, m_light = 0;
    } else if (m_light == 2) {
      m_level += 0.5f;
      if (m_level >= 1.0f) m_level = 1.0f, m_light = 0;
    }
  }
  void Exit() override {
    CPlayer& p = P();
    for (const auto& [id, other] : p.Context().players) {
      if (other == nullptr) continue;
      // Only bodies still dancing are sent back to Breathing, so a player who has moved on to
      // another action keeps it. The effect bit and the item's effect are taken off everyone, the
      // carrier included.
      if (std::string(other->BodyActionName()) == "ALLDanceAction")
        if (CAction* body = other->Layer(0)) body->ActionQuitNext("Breathing");
      other->SetEffectBits(0x20, false);
      other->TakeEffect(m_item, nullptr);
    }
  }

 protected:
  void SaveFields(CStateWriter& out) const override { SaveAll(out, m_elapsed, m_light, m_level, m_phase, m_item); }
  void RestoreFields(CStateReader& in) override { RestoreAll(in, m_elapsed, m_light, m_level, m_phase, m_item); }

 private:
  static void KnockOut(CPlayer& o) {
    o.SetEffectBits(0x40, false);
    if (CAction* l1 = o.Layer(1)) l1->ActionQuitNext("Cool");
    o.SetEffectBits(0x20, true);
    KnockBallAway(o, 1);
    if (CAction* body = o.Layer(0)) body->ActionQuitNext("Breathing");
    o.SetStateWord(0);
    // Layer 1 is looked up again because the change to Cool above may have put another action in
    // place of the one l1 named there.
    if (CAction* l1 = o.Layer(1)) l1->Wait(0.0f);
  }
  static void Dance(CPlayer& o) {
    if (CAction* body = o.Layer(0)) body->ActionQuitNext("ALLDanceAction");
    o.SetEffectBits(0x20, true);
  }
  int32_t m_elapsed = 0;
  int32_t m_light = 1;
  float m_level = 1.0f;
  int32_t m_phase = 0;
  int32_t m_item = 0;
};

// Summons the map NPC of the summon id in its parameter (7000 BigMama,
// 7001 ChiefMonk) and ends at once.
class CIA_Player_CallMapNPC : public CSpecialAction {
 public:
  using CSpecialAction::CSpecialAction;
  const char* GetName() const override { return "CallMapNPC"; }
  void Enter() override {
    const auto id = static_cast<int32_t>(std::strtoul(Parameter().c_str(), nullptr, 10));
    SummonItemNpc(P().Context(), id, P());
  }
  void Update(float) override { ActionQuitReturn(); }
};

}  // namespace

// Each name equals the GetName of its class. Keep the two in step, since actions are switched to
// and compared by name.
void RegisterPlayerItemActions(CActionRegistry& r) {
  r.Register("Ink", &MakeAction<CIA_Player_Ink>);
  r.Register("Ice", &MakeAction<CIA_Player_Ice>);
  r.Register("Magnet", &MakeAction<CIA_Player_Magnet>);
  r.Register("Invisible", &MakeAction<CIA_Player_Invisible>);
  r.Register("GKIncitant", &MakeAction<CIA_Player_GKIncitant>);
  r.Register("ALLDance", &MakeAction<CIA_Player_ALLDance>);
  r.Register("CallMapNPC", &MakeAction<CIA_Player_CallMapNPC>);
}
