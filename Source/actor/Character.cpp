/*
 * Keeps a character's per-step state and turns it into bytes and back for the world's snapshots.
 * UpdateWorldMatrix takes position and heading from the node's matrix, and the hold point, bounds
 * and relative angle are computed from these cached values rather than from the node. Effects and
 * carried items live in plain lists, which the timer and phase methods walk from the back so that
 * they can erase on the way. SaveCharacter and RestoreCharacter must agree field by field, since
 * the stream carries no field names; a derived class adds its own part after theirs.
 */
#include "actor/Character.h"

#include <bit>
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStack.h"
#include "actor/ActorState.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "game/MapInfo.h"

namespace {
constexpr uint32_t kCharacterMagic = 0x52484359;  // "YCHR"
// Upper limit for text lengths and list counts read from a snapshot, so that a damaged count
// cannot ask for a huge allocation.
constexpr uint32_t kMaxList = 4096;

using actorstate::ReadVec;
using actorstate::WriteText;
using actorstate::WriteVec;
bool ReadText(CStateReader& in, std::string& s) { return actorstate::ReadText(in, s, kMaxList); }
// Call this before each resize: a false return means that n must not be used, either because the
// stream ran out or because the count is over the limit.
bool ReadCount(CStateReader& in, uint32_t& n) {
  n = in.U32();
  return in.Ok() && n <= kMaxList;
}
}  // namespace

CCharacter::CCharacter(SActorContext& ctx, const SCharacterSetup& setup)
    : BrelModelNode(BrelString(setup.model)),
      m_ctx(ctx),
      m_animName(BrelRecycleBin<std::string>::Take(kAnimNameRoom)) {
  SetListOwner(this);
  // The gravity setting is a positive amount; the minus sign makes it pull down along y.
  m_acceleration = BrelVec3(0.0f, -ctx.settings.gravity, 0.0f);
  m_itemLimit = setup.itemLimit;
  m_team = setup.team;
  m_dropEnabled = setup.dropEnabled ? 1 : 0;
  m_dropVelocityMode = setup.dropVelocityMode;
  m_holdDistance = ctx.settings.nearDistance;
  LinkOrigin(BrelString(setup.origin), BrelString("XZ"));
  // Only the world's step moves a character (StepNode forces the update).
  EnableUpdate(false);
}

// The room passed here is the same one the constructor asks for when it takes its name string, so
// stocked strings already have the capacity.
void CCharacter::StockStorage(size_t characters) { CActionList::StockStorage(characters, characters, kAnimNameRoom); }

CCharacter::~CCharacter() {
  // The actions go first, while the members they may reach through their owner still exist; the
  // base class destructors run only after those members are gone.
  ClearActions();
  BrelRecycleBin<std::string>::Give(m_animName);
}

// The figure's own node only: its animations advance and move it (root
// motion is match state); no bone enters the state, so the bones are posed
// where the figure is drawn.
void CCharacter::StepNode(float dt) { StepWithoutBones(dt); }

void CCharacter::UpdateWorldMatrix() {
  m_boundsFrozen = 0;
  // The old values must be kept before the new ones are read. Calling this twice in one step would
  // make the previous position equal the current one and lose the step's movement.
  m_prevPosition = m_position;
  m_prevYaw = m_yaw;
  // The node's matrix is combined with the one on top of the matrix stack, so the stack must hold
  // the parent's transform when this is called.
  const BrelMat4 world = GetMatrix() * BrelStack<BrelMat4A16>::GetCurrent();
  m_position = world.GetTranslation();
  // For a pure turn about y these two terms are the sine and cosine of the heading: s = 1 and c =
  // 0 give a yaw of PI / 2, facing +x. A common positive scale cancels out in the arctangent.
  const float s = world.m[2][0], c = world.m[2][2];
  // Compared by their bits: -0 and 0, or a NaN, are never taken for another.
  if (!m_yawKnown || std::bit_cast<uint32_t>(s) != std::bit_cast<uint32_t>(m_yawSin) ||
      std::bit_cast<uint32_t>(c) != std::bit_cast<uint32_t>(m_yawCos)) {
    m_yawSin = s;
    m_yawCos = c;
    m_yawOf = BrelMath::Atan2(s, c);
    m_yawKnown = true;
  }
  m_yaw = m_yawOf;
}

void CCharacter::MoveBy(const BrelVec3& d) { WTranslate(d); }

void CCharacter::TurnBy(float radians) { RotateY(radians); }

void CCharacter::PlayAnimation(std::string_view name, bool loop, float fade) {
  // Asking for the running animation again neither restarts nor fades it, so callers may repeat
  // the request every step.
  if (name == m_animName && m_controller != nullptr) {
    m_controller->Loop(loop)->Resume();
    return;
  }
  if (m_controller != nullptr) {
    // Faded-out controllers stay on the node (weight 0: no pose, no root
    // motion) and are reset in place when their animation plays again, so
    // animation changes allocate nothing once each was met.
    m_controller->FadeOut(fade, false);
  } else if (!m_animName.empty()) {
    // A fresh character has no controller yet: its first animation is no
    // fault. Only a named animation without its controller is.
    BREL_Print("\n*******************************************\n");
    BREL_Print("\nError:\n");
    BREL_Print("NULL POINTER ACCESS TO ANIMCTRL.\n");
    BREL_Print("*******************************************\n\n");
  }
  m_animName = name;
  // A kept controller of that name starts over in place (its bone table
  // stays); otherwise the node makes one.
  if (BrelAnimationController* kept = GetAnimation(name)) {
    kept->SetState(BrelAnimationController::State{});
    m_controller = kept;
  } else {
    m_controller = CreateAnimation(name);
  }
  // The new animation starts at weight 0 and gains weight while the old one fades out over the
  // same time. The speed is handed over here; a later SetAnimSpeed only changes the stored value.
  m_controller->Weight(0.0f)->Loop(loop)->FadeIn(fade, false)->Play(0.0f)->Speed(m_animSpeed);
  m_animTime = 0.0f;
}

// Yaw 0 faces +z: with a hold distance of 0.6 the point lies at z + 0.6 with x unchanged, and at
// yaw PI / 2 it lies at x + 0.6. The height stays that of the position.
BrelVec3 CCharacter::HoldPoint() const {
  return BrelVec3(m_position.x + BrelMath::Sin(m_yaw) * m_holdDistance, m_position.y,
                  m_position.z + BrelMath::Cos(m_yaw) * m_holdDistance);
}

float CCharacter::GetSpeed() const {
  const float d = m_velocity.Dot(m_velocity);
  // The inverse square root has no finite value at 0, so a standing character leaves here.
  // Otherwise d / sqrt(d) is the length: velocity (3,0,4) gives d = 25 and a speed of about 5.
  if (d <= 0.0f) return 0.0f;
  return d * BrelMath::FastInvSqrt(d);
}

// While the frozen byte is set, the last computed box is returned even if the position or offsets
// have changed. UpdateWorldMatrix clears the byte, so a freeze lasts until its next call.
void CCharacter::GetBounds(BrelVec3& mn, BrelVec3& mx) {
  if (!m_boundsFrozen) {
    m_boundsMin = m_position + m_boundsOffMin;
    m_boundsMax = m_position + m_boundsOffMax;
  }
  mn = m_boundsMin;
  mx = m_boundsMax;
}

// Zero means straight ahead. With yaw 0, a point directly on the +x side gives PI / 2; wrapping
// keeps the difference from jumping by a full turn when the heading crosses the PI border.
float CCharacter::GetRelativeAngle(const BrelVec3& p) const {
  return BrelMath::WrapPi(BrelMath::Atan2(p.x - m_position.x, p.z - m_position.z) - m_yaw);
}

// Only the sign of the value matters, not its size: 0.01 and 3.0 both give PI / 8, and zero counts
// as positive.
float CCharacter::SnapAngleEighth(float value) {
  return value >= 0.0f ? BrelMath::PI / 8.0f : -BrelMath::PI / 8.0f;
}

// ---- Effects ----

void CCharacter::AddEffect(const SItemEffectRecord& e) { m_effects.push_back(e); }

// An index out of range leaves both the list and *out untouched. The record is copied out before
// the erase, which shifts the later effects down by one.
void CCharacter::RemoveEffectAt(int index, SItemEffectRecord* out) {
  if (index < 0 || index >= EffectCount()) return;
  if (out != nullptr) *out = m_effects[static_cast<size_t>(index)];
  m_effects.erase(m_effects.begin() + index);
}

// Removes one effect at most, the one added last among those with this id. If none matches, *out
// keeps its old content, so callers cannot tell from it alone that nothing was found.
void CCharacter::TakeEffect(int32_t id, SItemEffectRecord* out) {
  for (int i = EffectCount() - 1; i >= 0; --i) {
    if (m_effects[static_cast<size_t>(i)].id == id) {
      RemoveEffectAt(i, out);
      return;
    }
  }
}

int CCharacter::CountEffects(int32_t id) const {
  int n = 0;
  for (const SItemEffectRecord& e : m_effects) n += e.id == id ? 1 : 0;
  return n;
}

void CCharacter::UpdateEffectTimers() {
  m_itemUseAllowed = 1;
  for (int i = EffectCount() - 1; i >= 0; --i) {
    SItemEffectRecord& e = m_effects[static_cast<size_t>(i)];
    // While this effect runs, players whose next item is the same may not
    // use it.
    for (const auto& [id, p] : m_ctx.players) {
      const SCarriedItem* first = p->GetItemAt(0);
      if (first != nullptr && first->id == e.id) p->m_itemUseAllowed = 0;
    }
    // Only positive counts run down, so -1 lasts until it is removed by other means. An effect
    // with 1 left still blocks above in this call and is then erased; the reference e is dead
    // after that.
    if (e.remaining > 0 && --e.remaining == 0) RemoveEffectAt(i, nullptr);
  }
  const int32_t phase = m_ctx.Phase();
  // This stands after the loop so that a goal or these phases override the permission given at the
  // top.
  if (m_ctx.GoalFlag() || phase == 2 || phase == 4) m_itemUseAllowed = 0;
}

void CCharacter::DropPhaseEffects() {
  // Which effects end at a goal or a period comes from the action-item
  // settings table, which the match items bring; without it nothing ends.
  m_dropReady = 1;
  if (m_ctx.items == nullptr) return;
  const bool goal = m_ctx.GoalFlag();
  const int32_t phase = m_ctx.Phase();
  for (int i = EffectCount() - 1; i >= 0; --i) {
    const SActionItemSetting* s = m_ctx.items->Setting(m_effects[static_cast<size_t>(i)].id);
    // An effect without a settings entry has no reset rules and stays.
    if (s == nullptr) continue;
    if ((goal && s->GoalReset) || (phase == 2 && s->HalftimeReset) || (phase == 3 && s->SecondReset))
      RemoveEffectAt(i, nullptr);
  }
}

// ---- Items ----

bool CCharacter::AddItem(const SCarriedItem& item) {
  // Id 0 stands for no item and is refused like a full list. AddDropItem tests neither, as the
  // drop pool has no limit of its own.
  if (m_itemsForbidden || m_ctx.itemsForbidden || IsItemListFull() || item.id == 0) return false;
  if (m_ctx.mapInfo != nullptr && m_ctx.mapInfo->IsFiltered(item.id)) return false;
  m_items.push_back(item);
  return true;
}

bool CCharacter::AddDropItem(int32_t id) {
  if (m_itemsForbidden || m_ctx.itemsForbidden) return false;
  if (m_ctx.mapInfo != nullptr && m_ctx.mapInfo->IsFiltered(id)) return false;
  m_dropPool.push_back(id);
  return true;
}

// Takes the front item, the same one GetItemAt(0) shows and the effect timers compare; the rest
// move up.
bool CCharacter::PopItem() {
  if (m_items.empty()) return false;
  m_items.erase(m_items.begin());
  return true;
}

// The pointer goes into the vector, so adding or removing an item can invalidate it; use it at
// once.
const SCarriedItem* CCharacter::GetItemAt(int i) const {
  if (i < 0 || i >= GetItemCount()) return nullptr;
  return &m_items[static_cast<size_t>(i)];
}

void CCharacter::GetDropVelocity(BrelVec3& v, BrelVec3& second) {
  v = BrelVec3();
  second = BrelVec3();
  if (m_dropVelocityMode != 1) return;
  // The draws are separate declarators, so they run strictly in this order, and all five are
  // always taken. Changing their number or order would shift each later value of the shared random
  // sequence.
  const int32_t r1 = m_ctx.Rand(), r2 = m_ctx.Rand(), r3 = m_ctx.Rand(), r4 = m_ctx.Rand(), r5 = m_ctx.Rand();
  const float sx = (r1 & 1) ? -1.0f : 1.0f;
  const float sz = (r4 & 1) ? -1.0f : 1.0f;
  // For example r1 = 3 and r2 = 13 give 13 % 9 + 1 = 5, so 0.05, and the odd r1 makes it -0.05.
  // The upward part gets no sign and thus stays positive for non-negative draws.
  v.x = static_cast<float>(r2 % 9 + 1) * 0.01f * sx;
  v.y = static_cast<float>(r3 % 9 + 1) * 0.01f;
  v.z = static_cast<float>(r5 % 9 + 1) * 0.01f * sz;
}

void CCharacter::AddSpawnedId(int32_t groupId) { m_spawnedIds.push_back(groupId); }

void CCharacter::RemoveFromLists(const CCharacter* actor) {
  if (actor == nullptr) return;
  std::erase(m_spawnedIds, actor->GroupId());
}

// ---- Snapshot ----

void CCharacter::SaveCharacter(CStateWriter& out) const {
  out.U32(kCharacterMagic);
  WriteText(out, m_animName);
  out.U8(m_keep);
  out.U8(m_stateBytes[0]);
  out.U8(m_stateBytes[1]);
  out.I32(m_holdState);
  WriteVec(out, m_acceleration);
  out.F32(m_animTime);
  WriteVec(out, m_velocity);
  out.I32(m_stateWord);
  WriteText(out, m_displayName);
  out.U8(m_boundsFrozen);
  out.I32(m_words[0]);
  out.I32(m_words[1]);
  out.F32(m_holdDistance);
  out.U8(m_classBytes[0]);
  out.U8(m_spareByte);
  out.U8(m_classBytes[1]);
  out.F32(m_animSpeed);
  WriteVec(out, m_secondVector);
  out.U8(m_spareFlag);
  out.I32(m_spareWord);
  WriteVec(out, m_boundsMin);
  WriteVec(out, m_boundsMax);
  out.U32(static_cast<uint32_t>(m_effects.size()));
  for (const SItemEffectRecord& e : m_effects) {
    out.I32(e.id);
    out.I32(e.remaining);
    for (const auto& m : e.mods) {
      out.I32(m.type);
      out.F32(m.value);
    }
  }
  out.U8(m_itemUseAllowed);
  out.U32(static_cast<uint32_t>(m_items.size()));
  for (const SCarriedItem& i : m_items) {
    out.I32(i.id);
    out.I32(i.uses);
  }
  out.U8(m_dropReady);
  out.I32(m_itemLimit);
  out.U8(m_dropEnabled);
  out.I32(m_dropVelocityMode);
  out.U32(static_cast<uint32_t>(m_dropPool.size()));
  for (int32_t id : m_dropPool) out.I32(id);
  out.U32(static_cast<uint32_t>(m_spawnedIds.size()));
  for (int32_t id : m_spawnedIds) out.I32(id);
  // The node: matrix and every animation controller in creation order.
  const BrelMat4& m = GetMatrix();
  for (const auto& row : m.m) out.F32s(row, 4);
  const int animations = GetAnimationCount();
  out.U32(static_cast<uint32_t>(animations));
  for (int i = 0; i < animations; ++i) {
    const BrelAnimationController* c = GetAnimationAt(i);
    WriteText(out, c->GetName());
    const BrelAnimationController::State s = c->GetState();
    // Five floats of 4 bytes plus one byte of flags make 21; a new state field needs a larger
    // claim. A looping, playing controller stores 2 + 4 = 6 in the last byte.
    uint8_t* p = out.Claim(21);
    CStateWriter::StoreF32(p, s.time);
    CStateWriter::StoreF32(p + 4, s.speed);
    CStateWriter::StoreF32(p + 8, s.weight);
    CStateWriter::StoreF32(p + 12, s.fadeTarget);
    CStateWriter::StoreF32(p + 16, s.fadeRate);
    p[20] = static_cast<uint8_t>((s.removeWhenDone ? 1 : 0) | (s.loop ? 2 : 0) | (s.playing ? 4 : 0) |
                                 (s.paused ? 8 : 0) | (s.stopped ? 16 : 0));
  }
  WriteVec(out, m_prevPosition);
  WriteVec(out, m_position);
  out.F32(m_prevYaw);
  out.F32(m_yaw);
  SaveActions(out);
}

// Fields are overwritten as they are read, so a false return leaves the character partly restored
// and not fit to go on with.
bool CCharacter::RestoreCharacter(CStateReader& in) {
  if (in.U32() != kCharacterMagic) return false;
  if (!ReadText(in, m_animName)) return false;
  m_keep = in.U8();
  m_stateBytes[0] = in.U8();
  m_stateBytes[1] = in.U8();
  m_holdState = in.I32();
  m_acceleration = ReadVec(in);
  m_animTime = in.F32();
  m_velocity = ReadVec(in);
  m_stateWord = in.I32();
  if (!ReadText(in, m_displayName)) return false;
  m_boundsFrozen = in.U8();
  m_words[0] = in.I32();
  m_words[1] = in.I32();
  m_holdDistance = in.F32();
  m_classBytes[0] = in.U8();
  m_spareByte = in.U8();
  m_classBytes[1] = in.U8();
  m_animSpeed = in.F32();
  m_secondVector = ReadVec(in);
  m_spareFlag = in.U8();
  m_spareWord = in.I32();
  m_boundsMin = ReadVec(in);
  m_boundsMax = ReadVec(in);
  uint32_t n = 0;
  if (!ReadCount(in, n)) return false;
  m_effects.resize(n);
  for (SItemEffectRecord& e : m_effects) {
    e.id = in.I32();
    e.remaining = in.I32();
    for (auto& m : e.mods) {
      m.type = in.I32();
      m.value = in.F32();
    }
  }
  m_itemUseAllowed = in.U8();
  if (!ReadCount(in, n)) return false;
  m_items.resize(n);
  for (SCarriedItem& i : m_items) {
    i.id = in.I32();
    i.uses = in.I32();
  }
  m_dropReady = in.U8();
  m_itemLimit = in.I32();
  m_dropEnabled = in.U8();
  m_dropVelocityMode = in.I32();
  if (!ReadCount(in, n)) return false;
  m_dropPool.resize(n);
  for (int32_t& id : m_dropPool) id = in.I32();
  if (!ReadCount(in, n)) return false;
  m_spawnedIds.resize(n);
  for (int32_t& id : m_spawnedIds) id = in.I32();
  BrelMat4 m;
  for (auto& row : m.m)
    for (float& f : row) f = in.F32();
  SetMatrix(m);
  // The fixed array below has 64 places, so a larger count must be refused before the loop fills
  // it.
  if (!ReadCount(in, n) || n > 64) return false;
  // Keep the controllers when the same animations are held in the same
  // order (the usual case): no allocation on a rollback.
  bool same = static_cast<int>(n) == GetAnimationCount();
  struct Saved {
    std::string name;
    BrelAnimationController::State s;
  };
  Saved saved[64];
  for (uint32_t i = 0; i < n; ++i) {
    if (!ReadText(in, saved[i].name)) return false;
    BrelAnimationController::State& s = saved[i].s;
    s.time = in.F32();
    s.speed = in.F32();
    s.weight = in.F32();
    s.fadeTarget = in.F32();
    s.fadeRate = in.F32();
    const uint8_t b = in.U8();
    s.removeWhenDone = b & 1;
    s.loop = b & 2;
    s.playing = b & 4;
    s.paused = b & 8;
    s.stopped = b & 16;
    // If the counts differ, same is already false and the index is never used, so it cannot run
    // past the held controllers.
    if (same && GetAnimationAt(static_cast<int>(i))->GetName() != saved[i].name) same = false;
  }
  // Checked before the controllers are touched, so a stream that ended early does not rebuild them
  // from default values.
  if (!in.Ok()) return false;
  if (!same) {
    RemoveAllAnimations();
    for (uint32_t i = 0; i < n; ++i) CreateAnimation(BrelString(saved[i].name));
  }
  for (uint32_t i = 0; i < n; ++i) GetAnimationAt(static_cast<int>(i))->SetState(saved[i].s);
  // Looked up again because a rebuild has replaced the controllers and the old pointer would no
  // longer belong to one of them.
  m_controller = GetAnimation(m_animName);
  m_prevPosition = ReadVec(in);
  m_position = ReadVec(in);
  m_prevYaw = in.F32();
  m_yaw = in.F32();
  if (!RestoreActions(in)) return false;
  return in.Ok();
}

void CCharacter::SaveState(CStateWriter& out) const {
  SaveCharacter(out);
  SaveOwn(out);
}

// Mirrors the order in SaveState; the && stops at the first failure, so the derived part is never
// read from a misplaced stream.
bool CCharacter::RestoreState(CStateReader& in) { return RestoreCharacter(in) && RestoreOwn(in) && in.Ok(); }

void CCharacter::Describe(std::string& out) const {
  char line[256];
  // Each piece is formatted into the fixed buffer and cut at 255 characters if longer; the actions
  // are appended one by one, so their number is not bound by it.
  std::snprintf(line, sizeof line, "%s %d team %d pos %.6f %.6f %.6f yaw %.6f anim %s hold %d state %d actions",
                MatchActorKindName(Kind()), Id(), m_team, static_cast<double>(m_position.x),
                static_cast<double>(m_position.y), static_cast<double>(m_position.z), static_cast<double>(m_yaw),
                m_animName.c_str(), m_holdState, m_stateWord);
  out += line;
  for (int i = 0; i < GetCount(); ++i) {
    const CAction* a = GetAction(i);
    std::snprintf(line, sizeof line, " %s/%d", a->GetName(), a->GetState());
    out += line;
  }
  out += '\n';
}
