/*
 * Runs one footballer from construction to snapshot. Incoming records only queue; a later update
 * advances the actions, rebuilds the mask from the body action and effect flags, and then drains
 * the queues, so a record is judged by the state after that frame's actions have moved. Movement
 * handlers mostly write shared targets such as targetX and targetZ and ask layer 0 for another
 * action. Counters also change on unconfirmed steps, while the sink hears of confirmed ones alone.
 * SaveOwn and RestoreOwn walk the same fields in the same order, so a change to one needs the same
 * change to the other.
 */
#include "actor/Player.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyGeomCreator.h"
#include "actor/ActorState.h"
#include "game/MatchWorld.h"

namespace {

struct SMaskRow {
  const char* name;
  uint32_t mask;
};
// "ActionEnd" must stay the last row, because the index stops reading there and a row after it
// would not be found. Bit 0x1000 holds back queued special actions: "Running" (0x70000) lacks it,
// "Rush" (0x61a3c) has it.
constexpr SMaskRow kActionMaskTable[36] = {
    {"Running", 0x70000},      {"Rush", 0x61a3c},          {"Push", 0x21a3e},        {"Pushed", 0xe7bfe},
    {"FallOver", 0xc7bfe},     {"KickBall", 0x21a3e},      {"FrontPass", 0x21a3e},   {"SuperKick", 0x1a3f},
    {"TornadoKick", 0xda3f},   {"UltraRush", 0x87abf},     {"LoopKick", 0x21a3e},    {"HeadHolding", 0x29a3b},
    {"PassSign", 0x21a3c},     {"SuddenKick", 0x21a3e},    {"HeadKick", 0x21a3c},    {"Dance", 0x61a02},
    {"ALLDancePose", 0x1a32},  {"ALLDanceAction", 0x1a32}, {"OverHead", 0x29abf},    {"Earthquake", 0x5a3e},
    {"ThroughPass", 0x1a3e},   {"SABackPass", 0x1a3e},     {"WallDefense", 0x45b3e}, {"DodgeRight", 0x21a3d},
    {"DodgeLeft", 0x21a3d},    {"DodgeRandom", 0x21a3d},   {"Shout", 0x1a3e},        {"Magnet", 0x61a3e},
    {"Gravity", 0x61a3e},      {"LookHere", 0x61a3e},      {"Tornado", 0x1a3f},      {"CheerUp", 0x61800},
    {"Might", 0x63bd},         {"SuperRunning", 0x20000},  {"HoldingCount", 0x69a03}, {"ActionEnd", 0x60000},
};

using Handler = void (CPlayer::*)(const float*, uint8_t);
// The position is the record's kind: 0 runs RunToward, 2 StopMoving, 16 UltimateCommand. Inserting
// an entry in the middle would change the meaning of every later kind.
constexpr Handler kHandlers[CPlayer::kHandlerCount] = {
    &CPlayer::RunToward,     &CPlayer::SetMoveAngle, &CPlayer::StopMoving, &CPlayer::StartKickCharge,
    &CPlayer::ChoosePassDirection, &CPlayer::DashOn, &CPlayer::DashOff,    &CPlayer::MoveToPosition,
    &CPlayer::AimStraightAhead, &CPlayer::FaceTowards, &CPlayer::ShootAt,  &CPlayer::PassBall,
    &CPlayer::DoKick,        &CPlayer::ShowEmote,    &CPlayer::PassToActor, &CPlayer::FillFury,
    &CPlayer::UltimateCommand,
};

// A zero length gives 0 instead of a division by zero, so a caller that scales an offset by it
// ends up at the player's own position.
float InvLen(float d2) { return d2 > 0.0f ? BrelMath::FastInvSqrt(d2) : 0.0f; }

using actorstate::ReadVec;
using actorstate::WriteVec;

}  // namespace

namespace {

// The table by name, read once: the rows before the "ActionEnd" row (the
// first row of a name counts), and the mask of that row for every other
// name. Asked every frame for every player.
struct SMaskIndex {
  // The keys view the table's string literals, which live as long as the program, so neither
  // building nor looking up copies a name.
  std::unordered_map<std::string_view, uint32_t> byName;
  uint32_t fallback = CPlayer::kDefaultMask;
  SMaskIndex() {
    for (const SMaskRow& r : kActionMaskTable) {
      if (std::strcmp(r.name, "ActionEnd") == 0) {
        fallback = r.mask;
        break;
      }
      byName.emplace(r.name, r.mask);
    }
  }
};

}  // namespace

uint32_t ActionMaskOf(const char* name) {
  static const SMaskIndex index;
  // Must come before the lookup, since a string_view may not be built from a null pointer.
  if (name == nullptr) return index.fallback;
  const auto it = index.byName.find(std::string_view(name));
  return it != index.byName.end() ? it->second : index.fallback;
}

CPlayer::CPlayer(SActorContext& ctx, const SPlayerSetup& s)
    : CCharacter(ctx, SCharacterSetup{s.model, "PlayerOrigin", s.team, 3, false, 0}), m_id(s.id), m_statId(s.statId) {
  SetActionRegistry(&PlayerActionRegistry());
  ActionMaskOf(nullptr);  // the mask table is built with the first player, not on a match frame
  ReadyItemTargetScratch();
  m_itemTargets.reserve(kItemTargetRoom);
  Rename(BrelString(s.name));
  SetName(s.name);
  for (int i = 0; i < 12; ++i) {
    float v = s.attributes[i];
    // With percentages on, a 50 at index 1 becomes 0.5, while the other indexes are taken as they
    // are.
    if (s.percentages && (i == 1 || i == 3 || i == 5 || i == 7)) v *= 0.01f;
    // Current and base start equal; effects later shift current by a fraction of base.
    m_attributes[static_cast<size_t>(i)] = SPlayerAttribute{v, v, s.byteRow1[i], s.byteRow2[i]};
  }
  std::memcpy(m_slotWords, s.slotWords, sizeof m_slotWords);
  m_computer = s.computer ? 1 : 0;
  m_level = s.level;
  m_configId = s.configId;
  m_experience = s.experience;
  // m_firstStart keeps the original spot, from which the second half is mirrored; m_start changes
  // with the period.
  m_firstStart = m_start = BrelVec3(s.start[0], s.start[1], s.start[2]);
  m_firstYaw = m_startYaw = s.startYaw;
  m_placed = s.placed;
  std::memcpy(m_placements, s.placements, sizeof m_placements);
  // The "First" placement below flips this once, so a player of team 0 begins with side 1 and
  // returns to 0 at "Second".
  m_attackSide = s.team;
  m_lowerRing = BrelPhyGeomCreator::CreateHorizRound(m_radius);
  m_upperRing = BrelPhyGeomCreator::CreateHorizRound(m_radius);
  m_probe = BrelPhyGeomCreator::CreateSegment(BrelVec3(), BrelVec3(0.0f, -10.0f, 0.0f));
  // Has to follow the attribute loop, since attribute 11 is the starting fury.
  m_fury = GetAttribute(11);
  SetBoundsOffsets(BrelVec3(-0.5f, 0.0f, -0.5f), BrelVec3(0.5f, 1.2f, 0.5f));
  m_controls.reserve(64);  // commands also queue up while play is stopped
  m_saQueue.reserve(16);
  m_itemQueue.reserve(16);
  m_contacts.reserve(16);
  m_groundMaterial.reserve(32);
  // The body animation, then the placement.
  m_animName = "breathing";
  m_controller = CreateAnimation(BrelString(m_animName));
  m_controller->Weight(0.0f)->FadeIn(5.0f, false)->Loop(true)->Play(0.0f);
  // Sets m_start and m_startYaw, which the transform calls below read, so it has to run before
  // them.
  PlaceForHalfName("First");
  Identity();
  WTranslate(m_start);
  RotateY(m_startYaw);
  UpdateWorldMatrix();
  m_prevPosition = m_position;
  m_prevYaw = m_yaw;
  SnapToGround();
  UpdateCollisionShapes();
  // Carried items: none in a room without match items; practice draws
  // three from the match generator (every client the same draws).
  if (!ctx.itemsForbidden) {
    m_ultimateId = s.ultimateId;
    if (ctx.modeKind == 2) {
      for (int i = 0; i < 3; ++i) AddItem(SCarriedItem{6000 + static_cast<int16_t>(ctx.Rand()) % 13, 3});
    } else if (ctx.modeKind == 1) {
      for (int i = 0; i < 3; ++i)
        if (s.defaultItems[i] != 0) AddItem(SCarriedItem{s.defaultItems[i], i});
    }
    for (int32_t id : s.initialItems) AddItem(SCarriedItem{id, 3});
  }
  // The three layers: body, ball control, kick power (idle until used).
  GetOrCreate("Breathing");
  // The creation order matters: the other methods reach the body as Layer(0), ball control as
  // Layer(1) and kick power as Layer(2).
  GetOrCreate("GetBall");
  if (CAction* power = GetOrCreate("Power")) power->Wait(0.0f);
}

CPlayer::~CPlayer() {
  // The player's actions let go through the player (a slowed target is
  // freed), so they leave while it is still one.
  ClearActions();
  // The item lookup is borrowed, not owned, so it has to outlive the player.
  if (m_appearanceScene && m_appearanceItems != nullptr) m_appearance.Undress(*m_appearanceItems, *m_appearanceScene);
}

// Takes over the scene but keeps just a pointer to the item lookup. A null scene leaves the
// present outfit as it is.
void CPlayer::ApplyAppearance(const AppearanceSlots& slots, const IAppearanceItems& items,
                              std::unique_ptr<IAppearanceScene> scene) {
  if (!scene) return;
  // A second dressing first gives back what the first one loaded.
  if (m_appearanceScene && m_appearanceItems != nullptr) m_appearance.Undress(*m_appearanceItems, *m_appearanceScene);
  m_appearanceItems = &items;
  m_appearanceScene = std::move(scene);
  m_appearance.Dress(slots, items, *m_appearanceScene, true);
  // Comes after dressing because the shirt and shorts shaders belong to the outfit just put on.
  if (m_sideColour != 0) RecolourKit();
}

void CPlayer::WearSideColour(uint32_t rgb) {
  // Bit 24 marks a colour as set, so black is stored as 0x1000000 and still differs from 0, which
  // means his own clothes. Before the first dressing the value just waits for ApplyAppearance.
  m_sideColour = (rgb & 0xFFFFFFu) | 0x1000000u;
  if (m_appearanceScene) RecolourKit();
}

// Needs a scene; both callers make sure of one first.
void CPlayer::RecolourKit() {
  // Shirt and shorts both: his own shorts might wear the other side's colour.
  m_appearanceScene->SetRecolour(m_appearance.ShirtShader(), m_sideColour & 0xFFFFFFu);
  m_appearanceScene->SetRecolour(m_appearance.ShortsShader(), m_sideColour & 0xFFFFFFu);
}

const char* CPlayer::BodyActionName() const {
  const CAction* a = Layer(0);
  return a != nullptr ? a->GetName() : "";
}

void CPlayer::Step(CMatchWorld& world) {
  (void)world;
  // The step length comes from the configured frame rate, not from a clock, so each step advances
  // by the same amount: 30 fps gives 1/30 s, and a rate of 0 or less counts as 60.
  UpdatePlayer(1.0f / static_cast<float>(m_ctx.settings.fps > 0 ? m_ctx.settings.fps : 60));
}

void CPlayer::AddControl(const SMatchCommand& r) { m_controls.push_back(r); }

void CPlayer::AddSAControl(const SActionRecord& r) {
  if (m_ctx.debugLog)
    BREL_Print(" ADD SAControl %d, %d, %d, %d\n", static_cast<int>(m_ctx.Frame()), r.id, r.playerId, 0);
  m_saQueue.push_back(r);
}

void CPlayer::AddItemControl(const SActionRecord& r) {
  if (m_ctx.debugLog)
    BREL_Print(" ADD ItemControl %d, %d, %d, %d\n", static_cast<int>(m_ctx.Frame()), r.id, r.playerId, 0);
  m_itemQueue.push_back(r);
}

// Reset sends layer 1 to "Cool", so the switch to "ReceiveBall" has to come after it or it would
// be replaced.
void CPlayer::ResetForKickOff(CMatchWorld& /*world*/, bool withBall) {
  Reset();
  // The kick-off holder takes the ball at once (the ball is given to it by
  // the mode's ball reset).
  if (withBall)
    if (CAction* a = Layer(1)) a->ActionQuitNext("ReceiveBall");
}

// Passing his own position and yaw makes both movements zero; what remains is ending the actions,
// the kick charge and the emote.
void CPlayer::OnMatchEnd() { ResetPose(m_position, m_yaw); }

// ---- Update ----

void CPlayer::UpdatePlayer(float dt) {
  // While play is stopped only the node advances; the queues are left alone and wait for a running
  // update.
  if (!m_ctx.Running()) {
    StepNode(dt);
    return;
  }
  UpdateWorldMatrix();
  CActionList::Update(dt);
  // Runs after the action list, so a body action that changed this frame is judged by its own mask
  // when the queues are drained.
  UpdateActionMask();
  UpdateEffectTimers();
  // In phase 4 actions and effect timers go on, but the queues, fury, contacts and body physics
  // stand still.
  if (m_ctx.Phase() == 4) {
    StepNode(dt);
    return;
  }
  if (m_ctx.debugLog)
    BREL_Print("Control List Size: %d, %d, %d, %f, %f, %f, %f, %f\n", static_cast<int>(m_ctx.Frame()),
               static_cast<int>(m_controls.size()), static_cast<int>(m_effectFlags), static_cast<double>(m_position.x),
               static_cast<double>(m_position.y), static_cast<double>(m_position.z), static_cast<double>(m_yaw),
               static_cast<double>(m_fury));
  DrainQueues();
  UpdateFury(dt);
  StepFuryModifiers();
  ResolveBodyContacts();
  // The first test keeps the count at 0 once it has run out, so the emote is cleared once and not
  // on every frame.
  if (m_bubbleCountdown > 0 && --m_bubbleCountdown == 0) m_emoteText = -1;
  StepBodyPhysics(m_bodyPhysics != 0);
  StepNode(dt);
}

// A break drops the rest of its queue, because all three are emptied at the end and nothing is
// retried next frame. Effect flag 0x20 discards controls and special actions, yet items are still
// applied.
void CPlayer::DrainQueues() {
  if (!(m_effectFlags & 0x20)) {
    for (const SMatchCommand& c : m_controls) {
      // Kind 0xFF is an empty record and is passed over without stopping the queue.
      const int index = c.kind == 0xFF ? -1 : c.kind;
      if (index == -1) continue;
      const BrelAnimationController* anim = m_controller;
      // Tested again for each record because a handler may have started a one-shot animation.
      // Until such an animation stops, or while flag 0x08 or 0x80 is set, the remaining controls
      // are dropped.
      if ((anim != nullptr && !anim->IsLoop() && !anim->IsStop()) || (m_effectFlags & 0x88)) break;
      if (RunHandler(index, c.point, c.flag) && m_ctx.debugLog)
        BREL_Print("Used Control ID: %d, %d, %d\n", static_cast<int>(m_ctx.Frame()), 0, index);
    }
    for (const SActionRecord& r : m_saQueue) {
      if (m_actionMask & 0x1000) break;
      // Special 1001 is refused while effect bit 1 is set, and 1000 while bit 2 is; the refusal
      // also ends the queue for this frame.
      if ((r.id == 1001 && (m_effectFlags & 1)) || (r.id == 1000 && (m_effectFlags & 2))) break;
      if (m_ctx.debugLog) BREL_Print("Used SA ID: %d, %d\n", static_cast<int>(m_ctx.Frame()), r.id);
      UseSpecialAction(r.id);
    }
  }
  // Requests made in phase 2 are thrown away rather than kept until play goes on.
  if (m_ctx.Phase() == 2) m_itemQueue.clear();
  for (const SActionRecord& r : m_itemQueue) {
    const int32_t result = ApplyItemEffect(r.id);
    if (m_ctx.debugLog) BREL_Print("Used Item ID: %d, %d, %d\n", static_cast<int>(m_ctx.Frame()), r.id, result);
  }
  // Cleared only after the loops, which hold references into the queues. For the same reason
  // nothing called from a loop may append to the queue being walked.
  m_itemQueue.clear();
  m_controls.clear();
  m_saQueue.clear();
}

// True means the handler was called, not that it changed anything: a handler may still return
// early, for instance when a quest forbids moving. The point must have three readable floats.
bool CPlayer::RunHandler(int index, const float point[3], uint8_t flag) {
  // A peer's record may carry any byte: only the table's indexes run.
  if (index < 0 || index >= kHandlerCount) return false;
  const Handler handler = kHandlers[static_cast<size_t>(index)];
  if (handler == nullptr) return false;
  (this->*handler)(point, flag);
  return true;
}

void CPlayer::UpdateActionMask() {
  const CAction* body = Layer(0);
  const ActionId id = body != nullptr ? body->Id() : nullptr;
  const char* name = BodyActionName();
  // Looks the mask up again only when the body action changes. Names are compared by address, so
  // equal text stored elsewhere costs one extra lookup but gives the same mask.
  if (id == nullptr || id != m_maskActionId || name != m_maskActionName) {
    m_maskOfAction = ActionMaskOf(name);
    m_maskActionId = id;
    m_maskActionName = name;
  }
  // Works on a copy, so the bits of an effect vanish with its flag on the next update. Flags can
  // only add bits: "Running" (0x70000) with flag 0x010 gives 0x71a3e, which now contains 0x1000
  // and holds back special actions.
  uint32_t m = m_maskOfAction;
  if (m_effectFlags & 0x001) m |= 0x63bd;
  if (m_effectFlags & 0x002) m |= 0x20000;
  if (m_effectFlags & 0x010) m |= 0x1a3e;
  if (m_effectFlags & 0x040) m |= 0x69a03;
  if (m_effectFlags & 0x800) m |= 0x61800;
  m_actionMask = m;
}

bool CPlayer::QuestAllows(int code) const {
  // A quest restricts the person it is played by; the computer players and
  // every other mode are free. The notice goes out once, on the confirmed
  // step.
  if (m_ctx.modeKind != 4 || !m_ctx.questRules || static_cast<int32_t>(Id()) != m_ctx.localPlayerId) return true;
  // The rules answer on unconfirmed steps as well; the second argument merely tells them whether
  // the step is confirmed, and having no world counts as confirmed.
  return m_ctx.questRules(code, m_ctx.world == nullptr || m_ctx.world->Confirmed());
}

// Changes the stored start and the attack side but does not move the body; Reset does that. Any
// name except "Half", null included, flips the side, so it should be called once per period. The
// result tells whether the side was flipped.
bool CPlayer::PlaceForHalfName(const char* half) {
  const bool differs = half == nullptr || std::strcmp(half, "Half") != 0;
  if (differs) m_attackSide = (m_attackSide + 1) % 2;
  if (m_placed && half != nullptr) {
    // The map's placement of the period ("Half": the line-up of the break).
    static constexpr const char* kHalves[3] = {"First", "Half", "Second"};
    for (int i = 0; i < 3; ++i) {
      if (std::strcmp(half, kHalves[i]) != 0) continue;
      const SPlayerSetup::SPlacement& p = m_placements[i];
      m_start = BrelVec3(p.position[0], p.position[1], p.position[2]);
      m_startYaw = p.yaw;
    }
    return differs;
  }
  // Without map placements the second half swaps ends.
  if (half != nullptr && std::strcmp(half, "Second") == 0) {
    // Mirrors the first start, not the current one, so repeating the call gives the same spot: (3,
    // 0, -10) facing 0 becomes (-3, 0, 10) facing half a turn. "Half" without placements leaves
    // the start unchanged.
    m_start = BrelVec3(-m_firstStart.x, m_firstStart.y, -m_firstStart.z);
    m_startYaw = BrelMath::WrapPi(m_firstYaw + BrelMath::PI);
  } else if (half != nullptr && std::strcmp(half, "First") == 0) {
    m_start = m_firstStart;
    m_startYaw = m_firstYaw;
  }
  return differs;
}

// Puts the player at the start of the current period with idle actions and no effect flags. The
// fields set here do not include fury or the match counters.
void CPlayer::Reset() {
  Identity();
  WTranslate(m_start);
  RotateY(m_startYaw);
  UpdateWorldMatrix();
  SnapToGround();
  kickPower = 0.0f;
  // Taken after the body has been placed; otherwise he would still have the old spot as his
  // target.
  targetX = m_position.x;
  targetZ = m_position.z;
  passTarget = 0;
  m_animName = "breathing";
  SetHoldDistance(m_ctx.settings.nearDistance);
  RemoveAllAnimations();
  m_controller = CreateAnimation(BrelString(m_animName));
  m_controller->Weight(0.0f)->FadeIn(5.0f, false)->Play(0.0f)->Loop(true);
  m_animTime = 0.0f;
  if (CAction* a = Layer(0)) a->ActionQuitNext("Breathing");
  if (CAction* a = Layer(1)) a->ActionQuitNext("Cool");
  if (CAction* a = Layer(2)) a->Wait(0.0f);
  // Layers from 3 up are extra actions and are ended, whereas the three fixed ones stay and go
  // idle.
  for (int i = 3; i < GetCount(); ++i) GetAction(i)->End();
  runSpeed = 0.0f;
  holdStep = 0.0f;
  m_stateWord = 0;
  m_stateBytes[0] = 0;
  // Made equal to the new position, so the jump to the start does not look like movement in the
  // next step.
  m_prevPosition = m_position;
  m_holdState = 0;
  unmarked = 0;
  designatedReceiver = 0;
  m_controls.clear();
  m_effectFlags = 0;
  CCharacter::Reset();
}

void CPlayer::ResetPose(const BrelVec3& position, float yaw) {
  MoveBy(position - m_position);
  // Wrapped to take the short way round: from yaw 3.0 to -3.0 the difference of -6.0 becomes a
  // turn of about 0.28.
  TurnBy(BrelMath::WrapPi(yaw - m_yaw));
  if (CAction* a = Layer(0)) a->ActionQuitNext("Breathing");
  if (CAction* a = Layer(1)) a->Wait(0.0f);
  if (CAction* a = Layer(2)) a->Wait(0.0f);
  kickPower = 0.0f;
  m_emoteText = -1;
}

// ---- Handlers ----

void CPlayer::RunToward(const float* p, uint8_t) {
  if (!QuestAllows(0)) return;
  const float dx = p[0] - m_position.x, dz = p[2] - m_position.z;
  // The target lies about 10 units away in the point's direction, however near the point is: an
  // offset of (3, 4) has an inverse length of 0.2 and gives (6, 8).
  const float inv = InvLen(dx * dx + dz * dz);
  targetX = m_position.x + 10.0f * dx * inv;
  targetZ = m_position.z + 10.0f * dz * inv;
  // In state 1 only the target changes and the body action is left to go on.
  if (m_stateWord != 1)
    if (CAction* a = Layer(0)) a->ActionQuitNext("Running");
}

void CPlayer::SetMoveAngle(const float* p, uint8_t) {
  if (!QuestAllows(0)) return;
  // x comes first and z second, so angle 0 looks along +z, matching the Sin for x and Cos for z in
  // AimStraightAhead.
  moveAngle = BrelMath::Atan2(p[0] - m_position.x, p[2] - m_position.z);
}

void CPlayer::StopMoving(const float*, uint8_t) {
  if (!QuestAllows(0)) return;
  const float own[3] = {m_position.x, m_position.y, m_position.z};
  // Flag 1 makes his own position the target as it stands; the distance is then 0, so no run is
  // started.
  MoveToPosition(own, 1);
}

void CPlayer::DashOn(const float*, uint8_t) { speedFactor = 1.15f; }
void CPlayer::DashOff(const float*, uint8_t) { speedFactor = 1.0f; }

void CPlayer::MoveToPosition(const float* p, uint8_t flag) {
  if (!QuestAllows(0)) return;
  const float dx = p[0] - m_position.x, dz = p[2] - m_position.z;
  const float d2 = dx * dx + dz * dz;
  // Within 1.5 units (2.25 squared) and with flag 0 the new point is not used as the target. The
  // old target's direction is stretched to 10 units instead, so he keeps running rather than
  // stopping short.
  if (flag == 0 && d2 <= 2.25f) {
    const float tx = targetX - m_position.x, tz = targetZ - m_position.z;
    const float inv = InvLen(tx * tx + tz * tz);
    targetX = m_position.x + 10.0f * tx * inv;
    targetZ = m_position.z + 10.0f * tz * inv;
  } else {
    targetX = p[0];
    targetZ = p[2];
  }
  // Uses the distance to the given point, not to the stretched target. A point 1.2 away starts a
  // run from "Breathing", one 0.5 away does not, and other body actions are not interrupted.
  if (Find("Breathing") != nullptr && d2 > 1.0f)
    if (CAction* a = Layer(0)) a->ActionQuitNext("Running");
}

void CPlayer::AimStraightAhead(const float*, uint8_t) {
  if (!QuestAllows(0)) return;
  targetX = m_position.x + 5.0f * BrelMath::Sin(m_yaw);
  targetZ = m_position.z + 5.0f * BrelMath::Cos(m_yaw);
}

void CPlayer::FaceTowards(const float* p, uint8_t) {
  if (!QuestAllows(0)) return;
  // His own position becomes the target, so he turns on the spot without running on to the old
  // one.
  targetX = m_position.x;
  targetZ = m_position.z;
  TurnBy(BrelMath::Atan2(p[0] - m_position.x, p[2] - m_position.z) - m_yaw);
}

void CPlayer::ShowEmote(const float* p, uint8_t) {
  // The emote number travels as a float; adding 0.5 rounds it, so 2.98 becomes 3 and shows text
  // 3703.
  const int n = static_cast<int>(p[0] + 0.5f);
  m_emoteText = 3700 + n;
  // Three seconds in frames, 90 at 30 fps. A new emote replaces the one shown and restarts the
  // time.
  m_bubbleCountdown = m_ctx.settings.fps * 3;
}

void CPlayer::FillFury(const float*, uint8_t) {
  if (m_ctx.debugLog) BREL_Print("PlayerFuryFull\n");
  // Adds the whole maximum and relies on the clamp in ChangeFury, so the result is full from any
  // level; key 0 shows no arrows.
  ChangeFury(m_ctx.settings.furyMax, 0);
}

// ---- Attributes and fury ----

void CPlayer::SetAttributeBase(int index, float base) {
  if (index < 0 || index > 11) return;
  SPlayerAttribute& a = m_attributes[static_cast<size_t>(index)];
  // An old base of 0 cannot be scaled from: the new base is the value.
  a.current = a.base == 0.0f ? base : a.current / a.base * base;
  a.base = base;
}

void CPlayer::AddEffect(const SItemEffectRecord& e) {
  CCharacter::AddEffect(e);
  float sum = 0.0f;
  for (const auto& m : e.mods)
    if (m.type == 4 || m.type == 6) sum += m.value;
  if (sum != 0.0f) ShowAttributeArrows(e.id, 2, sum > 0.0f);
  for (const auto& m : e.mods) {
    if (m.type < 0 || m.type >= 12) continue;
    SPlayerAttribute& a = m_attributes[static_cast<size_t>(m.type)];
    // The change is a share of the base, not of the current value, so effects can end in any
    // order: with base 50, +0.2 and -0.1 give 55, and ending the first leaves 45.
    a.current += a.base * m.value;
  }
}

void CPlayer::RemoveEffectAt(int index, SItemEffectRecord* out) {
  SItemEffectRecord removed;
  const int before = EffectCount();
  CCharacter::RemoveEffectAt(index, &removed);
  // An unchanged count means that nothing was removed, so the attributes and the caller's record
  // stay untouched.
  if (EffectCount() == before) return;
  for (const auto& m : removed.mods) {
    if (m.type < 0 || m.type >= 12) continue;
    SPlayerAttribute& a = m_attributes[static_cast<size_t>(m.type)];
    a.current -= a.base * m.value;
  }
  if (out != nullptr) *out = removed;
}

void CPlayer::TakeEffect(int32_t id, SItemEffectRecord* out) {
  // Searches from the newest and takes out one effect at most, even if several share the id. Going
  // through RemoveEffectAt also gives the attribute changes back.
  for (int i = EffectCount() - 1; i >= 0; --i) {
    if (EffectAt(i).id == id) {
      RemoveEffectAt(i, out);
      return;
    }
  }
}

// Keeps fury between 0 and the maximum. Arrows follow the requested amount, so they appear even
// when the clamp swallowed the change; a source key of 0 keeps it silent.
void CPlayer::ChangeFury(float amount, int32_t sourceKey) {
  const float max = m_ctx.settings.furyMax;
  m_fury += amount;
  if (m_fury < 0.0f) m_fury = 0.0f;
  if (m_fury > max) m_fury = max;
  if (sourceKey != 0 && amount != 0.0f) ShowAttributeArrows(sourceKey, 1, amount > 0.0f);
}

void CPlayer::UpdateFury(float dt) {
  const float max = m_ctx.settings.furyMax;
  if (m_ctx.debugLog) BREL_Print("Fury Up, %f \n", static_cast<double>(m_fury));
  if (m_fury >= max) {
    m_fury = max;
  } else {
    // Attribute 10 is the gain per second: 5 at 60 fps adds about 0.083 a frame.
    float gain = GetAttribute(10);
    if (m_ctx.modeKind == 2) gain = gain * m_ctx.settings.practiseFuryIncMultiple;
    ChangeFury(dt * gain, 0);
  }
  if (m_fury < max) {
    m_maxFuryShown = 0;
    return;
  }
  m_maxFuryShown = 1;
  if (m_expressionFrame != 8) m_expressionFrame = 8;
}

void CPlayer::AddFuryModifier(const SFuryModifier& m) {
  // A key already present keeps its old rate and remaining time, so adding it again does not
  // prolong it; the arrows are shown all the same.
  m_furyModifiers.try_emplace(m.key, m);
  ShowAttributeArrows(m.key, 1, m.rate > 0.0f);
}

void CPlayer::StepFuryModifiers() {
  float sum = 0.0f;
  for (auto it = m_furyModifiers.begin(); it != m_furyModifiers.end();) {
    // Tested before the rate is counted, so a modifier with 3 remaining takes part in exactly
    // three steps and is erased on the fourth.
    if (it->second.remaining == 0) {
      it = m_furyModifiers.erase(it);
      continue;
    }
    sum += it->second.rate;
    --it->second.remaining;
    ++it;
  }
  const uint32_t fps = static_cast<uint32_t>(m_ctx.settings.fps > 0 ? m_ctx.settings.fps : 60);
  // Applied once a second, on frames divisible by the rate, as a share of the present fury: a sum
  // of 0.1 at fury 40 adds 4. A short modifier may run out between two such frames without effect.
  if (sum != 0.0f && m_ctx.Frame() % fps == 0) ChangeFury(sum * m_fury, 0);
}

void CPlayer::ShowAttributeArrows(int32_t sourceKey, uint32_t kindBits, bool up) {
  // The arrows are presentation; what they show is kept for the HUD.
  if (sourceKey != m_arrowSource) {
    m_arrowKinds = 0;
    m_arrowSource = sourceKey;
  }
  // Bits gather while the source stays the same, fury using 1 and attributes 2; the direction is
  // that of the latest call.
  m_arrowKinds |= kindBits & 0x3F;
  m_arrowsUp = up ? 1 : 0;
}

int32_t CPlayer::LevelBand(int32_t level) {
  // Bands are five levels wide: 1 to 5 give 1, 6 gives 2, 40 gives 8, and anything outside 1 to 40
  // gives 9.
  if (level < 1 || level > 40) return 9;
  return (level - 1) / 5 + 1;
}

int32_t CPlayer::GetLevelBand() const { return LevelBand(m_level); }

void CPlayer::SendEvent(int32_t kind, int32_t value) {
  // Called before the mode test, so match events go out even where statistics are not kept.
  ReportMatchEvent(kind, value);
  if (m_ctx.modeKind == 2 || m_ctx.modeKind == 3 || !m_statisticsOn) return;
  SStatRecord r;
  r.statId = m_statId;
  r.frame = static_cast<uint16_t>(m_ctx.Frame() & 0xFFFF);
  r.kind = static_cast<uint16_t>(kind);
  switch (kind) {
    case 0:
      ++m_stats[value != 0 ? 0 : 1];
      r.value = value != 0 ? 1 : 0;
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      // Kinds 1 to 4 use counters 2 to 5. Kinds 5 and 6 below are crossed: 5 counts in slot 7 and
      // 6 in slot 6.
      ++m_stats[kind + 1];
      r.value = 1;
      break;
    case 5:
      ++m_stats[7];
      r.value = 1;
      break;
    case 6:
      ++m_stats[6];
      m_statKind6Sum += static_cast<float>(value);
      r.value = value;
      break;
    case 7:
      // Kind 7 only adds to a sum and has no counter of its own.
      m_statKind7Sum += value;
      r.value = value;
      break;
    case 9:
      ++m_stats[8];
      r.value = value;
      break;
    default:
      return;
  }
  // The counters above are part of the snapshot and go back with it, but a sent record cannot be
  // recalled, so it waits for a confirmed step.
  const bool confirmed = m_ctx.world == nullptr || m_ctx.world->Confirmed();
  if (m_sink != nullptr && confirmed) m_sink->SendStatistic(m_computer ? 23 : 22, r);
}

int CPlayer::BroadcastStat(int index) {
  static constexpr int kStat[9] = {0, -1, 1, 2, 3, 4, -1, 5, -1};
  return index >= 0 && index < 9 ? kStat[index] : -1;
}

int32_t CPlayer::MatchEventCode(int32_t kind, int32_t flag, int32_t team, bool* valid) {
  const int32_t t = team;
  // For kind 0 a zero flag swaps the sides: team 0 with flag 1 gives code 1, while team 0 with
  // flag 0 gives 13, the same as team 1 with flag 1.
  const bool k = flag != 0 ? t != 0 : t == 0;
  int32_t e = 31;
  bool v = true;
  switch (kind) {
    case 0: e = k ? 13 : 1; break;
    case 1: e = t == 0 ? 3 : 15; break;
    case 2: e = t == 0 ? 2 : 14; break;
    case 3: e = t == 0 ? 4 : 16; break;
    case 4: e = t == 0 ? 5 : 17; break;
    case 5: e = t == 0 ? 7 : 25; break;
    case 6: e = t == 0 ? 8 : 26; break;
    case 9: e = t == 0 ? 6 : 18; break;
    default: v = false; break;
  }
  if (valid) *valid = v;
  return e;
}

void CPlayer::ReportMatchEvent(int32_t kind, int32_t flag) {
  bool v = true;
  const int32_t e = MatchEventCode(kind, flag, m_team, &v);
  const bool confirmed = m_ctx.world == nullptr || m_ctx.world->Confirmed();
  if (m_sink == nullptr || !confirmed) return;
  // Kinds without a code are passed on too, as 31 with the valid flag false, so the sink has to
  // look at the flag.
  m_sink->MatchEvent(e, v);
  // A goal of a special kick counts once more, by the ball's kick kind.
  if (kind != 0 || m_ctx.ball == nullptr) return;
  const bool k = flag != 0 ? m_team != 0 : m_team == 0;
  int32_t special = -1;
  switch (m_ctx.ball->KickType()) {
    case 3: special = 11; break;
    case 5: special = 9; break;
    case 9: special = 12; break;
    case 10: special = 10; break;
    default: return;
  }
  m_sink->MatchEvent(k ? 25 : special, true);
}

// ---- Snapshot ----

void CPlayer::SaveOwn(CStateWriter& out) const {
  // The fixed arrays in one go each (written every frame for the hash).
  uint8_t* p = out.Claim(8 * std::size(m_attributes));
  // Writes exactly the 8 bytes per attribute claimed above, 96 in all. byte1 and byte2 are left
  // out because they are set at construction alone.
  for (const SPlayerAttribute& a : m_attributes) {
    CStateWriter::StoreF32(p, a.current);
    CStateWriter::StoreF32(p + 4, a.base);
    p += 8;
  }
  out.F32(m_fury);
  out.U32(static_cast<uint32_t>(m_furyModifiers.size()));
  // The map walks in key order, so the same modifiers give the same bytes, and the same hash,
  // whatever order they were added in.
  for (const auto& [key, m] : m_furyModifiers) {
    out.I32(m.key);
    out.F32(m.rate);
    out.I32(m.remaining);
  }
  out.U8(m_maxFuryShown);
  out.I32(m_expressionFrame);
  out.I32(m_arrowSource);
  out.U32(m_arrowKinds);
  out.U8(m_arrowsUp);
  p = out.Claim(4 * std::size(m_stats));
  for (int32_t s : m_stats) {
    yb::StoreLE<uint32_t>(p, static_cast<uint32_t>(s));
    p += 4;
  }
  out.F32(m_statKind6Sum);
  out.I32(m_statKind7Sum);
  out.U32(m_effectFlags);
  out.U32(m_actionMask);
  out.F32s(m_slotWords, std::size(m_slotWords));
  WriteVec(out, m_start);
  out.F32(m_startYaw);
  out.I32(m_attackSide);
  out.I32(m_bubbleCountdown);
  out.I32(m_emoteText);
  out.F32(targetX);
  out.F32(targetZ);
  out.F32(moveAngle);
  out.F32(speedFactor);
  out.F32(kickPower);
  out.F32(runSpeed);
  out.F32(holdStep);
  out.U8(unmarked);
  out.U8(designatedReceiver);
  out.U8(passTarget);
  out.F32(m_radius);
  WriteVec(out, m_bodyPos);
  out.I32(m_groundCounter);
  out.Block(m_groundMaterial.data(), m_groundMaterial.size());
  out.U8(m_bodyPhysics);
  // The queues are empty between frames; kept for completeness.
  out.U32(static_cast<uint32_t>(m_controls.size()));
  for (const SMatchCommand& c : m_controls) {
    out.U8(c.kind);
    out.U8(c.playerId);
    // The packed integers are stored instead of the float point, so the record comes back without
    // rounding.
    for (int16_t p : c.packed) out.U16(static_cast<uint16_t>(p));
    out.U8(c.flag);
  }
  out.U32(static_cast<uint32_t>(m_saQueue.size()));
  for (const SActionRecord& r : m_saQueue) {
    out.U8(r.playerId);
    out.U8(r.value);
    out.I32(r.id);
  }
  out.U32(static_cast<uint32_t>(m_itemQueue.size()));
  for (const SActionRecord& r : m_itemQueue) {
    out.U8(r.playerId);
    out.U8(r.value);
    out.I32(r.id);
  }
  out.I32(kickOrigin);
  out.U8(attackEnabled);
  out.U8(markingIndicator);
}

// Reads straight into the members, so after a false result the player holds a mixture of old and
// new values and needs a complete restore.
bool CPlayer::RestoreOwn(CStateReader& in) {
  for (SPlayerAttribute& a : m_attributes) {
    a.current = in.F32();
    a.base = in.F32();
  }
  m_fury = in.F32();
  uint32_t n = in.U32();
  // The count is checked before it is used, so a damaged snapshot cannot drive a huge loop; the
  // queue and text lengths below are limited likewise.
  if (!in.Ok() || n > 1024) return false;
  m_furyModifiers.clear();
  for (uint32_t i = 0; i < n; ++i) {
    SFuryModifier m;
    m.key = in.I32();
    m.rate = in.F32();
    m.remaining = in.I32();
    m_furyModifiers[m.key] = m;
  }
  m_maxFuryShown = in.U8();
  m_expressionFrame = in.I32();
  m_arrowSource = in.I32();
  m_arrowKinds = in.U32();
  m_arrowsUp = in.U8();
  for (int32_t& s : m_stats) s = in.I32();
  m_statKind6Sum = in.F32();
  m_statKind7Sum = in.I32();
  m_effectFlags = in.U32();
  m_actionMask = in.U32();
  for (float& w : m_slotWords) w = in.F32();
  m_start = ReadVec(in);
  m_startYaw = in.F32();
  m_attackSide = in.I32();
  m_bubbleCountdown = in.I32();
  m_emoteText = in.I32();
  targetX = in.F32();
  targetZ = in.F32();
  moveAngle = in.F32();
  speedFactor = in.F32();
  kickPower = in.F32();
  runSpeed = in.F32();
  holdStep = in.F32();
  unmarked = in.U8();
  designatedReceiver = in.U8();
  passTarget = in.U8();
  const float radius = in.F32();
  // Goes through the setter instead of assigning, since the ring shapes are created for a
  // particular radius.
  if (radius != m_radius) SetCollisionRadius(radius);
  m_bodyPos = ReadVec(in);
  m_groundCounter = in.I32();
  uint32_t len = 0;
  const uint8_t* mat = in.Block(len);
  if (!in.Ok() || len > 256) return false;
  m_groundMaterial.assign(reinterpret_cast<const char*>(mat), len);
  m_bodyPhysics = in.U8();
  n = in.U32();
  if (!in.Ok() || n > 64) return false;
  m_controls.resize(n);
  for (SMatchCommand& c : m_controls) {
    c.kind = in.U8();
    c.playerId = in.U8();
    int16_t p[3];
    for (int16_t& v : p) v = static_cast<int16_t>(in.U16());
    c.SetPacked(p[0], p[1], p[2]);
    c.flag = in.U8();
  }
  for (std::vector<SActionRecord>* q : {&m_saQueue, &m_itemQueue}) {
    n = in.U32();
    if (!in.Ok() || n > 64) return false;
    q->resize(n);
    for (SActionRecord& r : *q) {
      r.playerId = in.U8();
      r.value = in.U8();
      r.id = in.I32();
    }
  }
  kickOrigin = in.I32();
  attackEnabled = in.U8();
  markingIndicator = in.U8();
  // Contacts are not in the snapshot, so those of the abandoned step are dropped rather than
  // applied to the restored body.
  m_contacts.clear();
  // Catches a snapshot that ended within the fields read after the last check.
  return in.Ok();
}
