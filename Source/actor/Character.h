#pragma once
// CCharacter: the base of everything that stands or moves on the pitch. It
// is a model node (its root motion moves it), carries the action list, the
// frame-state fields, the active match-item effects, the carried items and
// the drop pool, and is a match actor of the world: its whole state,
// running actions and animation controllers included, goes into the
// world's byte snapshot.
//
// The character is stepped by its match world only (its node's own update
// switch is off, the world's step forces it), so the scene traversal never
// steps the simulation twice.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/scene/BrelModelNode.h"
#include "actor/Action.h"
#include "actor/ActorContext.h"
#include "game/MatchActor.h"
#include "game/MatchPool.h"

// One active effect: id, remaining frames (-1 unlimited), five modifiers
// {attribute index or type (-1 none), factor or value}.
struct SItemEffectRecord {
  int32_t id = 0;
  int32_t remaining = -1;
  struct Mod {
    int32_t type = -1;
    float value = 0.0f;
  } mods[5];
  void Reset() { *this = SItemEffectRecord(); }
};
static_assert(sizeof(SItemEffectRecord) == 48);

struct SCarriedItem {
  int32_t id = 0;
  int32_t uses = 3;
};

struct SCharacterSetup {
  std::string model;
  std::string origin = "Origin";
  int32_t team = -1;
  int32_t itemLimit = 3;
  bool dropEnabled = false;
  int32_t dropVelocityMode = 0;
};

class CCharacter : public BrelModelNode, public CActionList, public IMatchActor {
 public:
  CCharacter(SActorContext& ctx, const SCharacterSetup& setup);
  ~CCharacter() override;
  // The recycled storage of `characters` characters made ahead: those made
  // in play (item actors) take theirs from it.
  static void StockStorage(size_t characters);
  const char* GetRuntimeClass() const override { return "CCharacter"; }

  SActorContext& Context() const { return m_ctx; }
  int32_t Team() const override { return m_team; }

  // ---- Frame state ----
  const BrelVec3& Position() const { return m_position; }
  const BrelVec3& PrevPosition() const { return m_prevPosition; }
  // Where the figure is drawn: its node's place once the step's moves are
  // done. Position() is taken as a step begins, so it lags a running figure
  // by that step's move; what is drawn at his feet goes by this one.
  BrelVec3 DrawnPosition() const { return GetMatrix().GetTranslation(); }
  float Yaw() const { return m_yaw; }
  void UpdateWorldMatrix();
  // Moves the node (world translation) and the cached positions with it.
  void MoveBy(const BrelVec3& d);
  void TurnBy(float radians);

  const std::string& AnimationName() const { return m_animName; }
  void SetAnimationName(const std::string& n) { m_animName = n; }
  BrelAnimationController* AnimController() const { return m_controller; }
  void SetAnimController(BrelAnimationController* c) { m_controller = c; }
  float AnimTime() const { return m_animTime; }
  void SetAnimTime(float t) { m_animTime = t; }
  float AnimSpeed() const { return m_animSpeed; }
  void SetAnimSpeed(float s) { m_animSpeed = s; }

  // Cross-fades to the named animation (a name already playing only takes
  // the loop flag and resumes).
  void PlayAnimation(std::string_view name, bool loop, float fade);

  int32_t HoldState() const { return m_holdState; }
  void SetHoldState(int32_t s) { m_holdState = s; }
  int32_t StateWord() const { return m_stateWord; }
  void SetStateWord(int32_t s) { m_stateWord = s; }
  uint8_t StateByte(int i) const { return m_stateBytes[i & 1]; }
  void SetStateByte(int i, uint8_t v) { m_stateBytes[i & 1] = v; }
  uint8_t ClassByte(int i) const { return m_classBytes[i & 1]; }
  void SetClassByte(int i, uint8_t v) { m_classBytes[i & 1] = v; }
  float HoldDistance() const { return m_holdDistance; }
  void SetHoldDistance(float d) { m_holdDistance = d; }
  // Where a held ball sits: the hold distance ahead of the feet.
  BrelVec3 HoldPoint() const;
  const BrelVec3& Velocity() const { return m_velocity; }
  BrelVec3& VelocityRef() { return m_velocity; }
  const BrelVec3& Acceleration() const { return m_acceleration; }
  float GetSpeed() const;
  bool Keep() const { return m_keep != 0; }
  void SetKeep(bool k) { m_keep = k ? 1 : 0; }
  int32_t GroupId() const { return m_groupId; }
  void SetGroupId(int32_t id) { m_groupId = id; }

  const std::string& GetDisplayName() const { return m_displayName; }
  virtual const std::string& CharacterName() const { return m_displayName; }
  void SetName(const std::string& n) { m_displayName = n; }

  // Box around the position (frozen when the frozen byte is set).
  void GetBounds(BrelVec3& mn, BrelVec3& mx);
  void SetBoundsOffsets(const BrelVec3& mn, const BrelVec3& mx) {
    m_boundsOffMin = mn;
    m_boundsOffMax = mx;
  }

  float GetRelativeAngle(const BrelVec3& point) const;
  static float SnapAngleEighth(float value);

  // ---- Effects ----
  virtual void AddEffect(const SItemEffectRecord& e);
  virtual void RemoveEffectAt(int index, SItemEffectRecord* out);
  virtual void TakeEffect(int32_t id, SItemEffectRecord* out);
  int CountEffects(int32_t id) const;
  int EffectCount() const { return static_cast<int>(m_effects.size()); }
  const SItemEffectRecord& EffectAt(int i) const { return m_effects[static_cast<size_t>(i)]; }
  void UpdateEffectTimers();
  bool CanUseItemBase() const { return m_itemUseAllowed != 0; }

  // ---- Carried items and drops ----
  // Rooms without match items (rule nibble 3) refuse; the map filter is the
  // caller's (not built here).
  void SetItemsForbidden(bool f) { m_itemsForbidden = f; }
  virtual bool AddItem(const SCarriedItem& item);
  bool AddDropItem(int32_t id);
  virtual bool PopItem();
  virtual void ClearItems() { m_items.clear(); }
  const SCarriedItem* GetItemAt(int i) const;
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  bool HasNoItems() const { return m_items.empty(); }
  bool IsItemListFull() const { return static_cast<int32_t>(m_items.size()) >= m_itemLimit; }
  int32_t ItemLimit() const { return m_itemLimit; }
  int GetDropPoolSize() const { return static_cast<int>(m_dropPool.size()); }
  // The item actors this character put on the pitch, by group id.
  void AddSpawnedId(int32_t groupId);
  void ReserveSpawnedIds(size_t count) { m_spawnedIds.reserve(count); }
  int SpawnedCount() const { return static_cast<int>(m_spawnedIds.size()); }
  virtual void RemoveFromLists(const CCharacter* actor);
  // The character told when this one leaves its actor group (null: none).
  virtual CCharacter* GroupOwner() const { return nullptr; }
  // Five synchronised draws in drop-velocity mode 1, none otherwise.
  void GetDropVelocity(BrelVec3& velocity, BrelVec3& second);

  // ---- Lifecycle ----
  virtual void Reset() { DropPhaseEffects(); }
  void DropPhaseEffects();
  virtual void SnapToGround() = 0;
  virtual int32_t GetActorKind() const = 0;
  EMatchActorKind Kind() const override { return static_cast<EMatchActorKind>(GetActorKind()); }
  const CCharacter* AsCharacter() const override { return this; }
  // Its actions let go of the actors they touch.
  void ReleaseHold() override { ClearActions(); }

  // The node's engine update (animations, root motion), forced: the world's
  // step is the only one that moves a character.
  void StepNode(float dt);

  // ---- Snapshot ----
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

 protected:
  void SaveCharacter(CStateWriter& out) const;
  bool RestoreCharacter(CStateReader& in);
  virtual void SaveOwn(CStateWriter& /*out*/) const {}
  virtual bool RestoreOwn(CStateReader& /*in*/) { return true; }

  SActorContext& m_ctx;
  BrelVec3 m_prevPosition, m_position;
  float m_prevYaw = 0.0f, m_yaw = 0.0f;
  // The last heading's terms and its angle: a character that did not turn
  // takes the same angle without the arctangent (the same bits).
  float m_yawSin = 0.0f, m_yawCos = 0.0f, m_yawOf = 0.0f;
  bool m_yawKnown = false;
  // Room for the longest animation name: a first long name later
  // allocates nothing (the storage is recycled with the character).
  static constexpr size_t kAnimNameRoom = 48;
  std::string m_animName;
  float m_animTime = 0.0f;
  float m_animSpeed = 1.0f;
  BrelAnimationController* m_controller = nullptr;
  int32_t m_holdState = 0;
  int32_t m_stateWord = 0;
  uint8_t m_stateBytes[2] = {0, 0};
  BrelVec3 m_acceleration;
  BrelVec3 m_velocity;
  BrelVec3 m_secondVector;
  uint8_t m_keep = 1;
  uint8_t m_spareFlag = 0;
  std::string m_displayName;
  int32_t m_spareWord = 0;
  BrelVec3 m_boundsMin, m_boundsMax, m_boundsOffMin, m_boundsOffMax;
  uint8_t m_boundsFrozen = 0;
  // Item effects come and go while a match runs: their storage is the
  // match pool's.
  std::vector<SItemEffectRecord, SMatchPoolAllocator<SItemEffectRecord>> m_effects;
  uint8_t m_itemUseAllowed = 1;
  std::vector<SCarriedItem> m_items;
  int32_t m_itemLimit = 3;
  int32_t m_words[2] = {0, 0};
  int32_t m_team = -1;
  uint8_t m_classBytes[2] = {0, 0};
  uint8_t m_spareByte = 1;
  std::vector<int32_t> m_dropPool;
  uint8_t m_dropReady = 1;
  uint8_t m_dropEnabled = 0;
  int32_t m_dropVelocityMode = 0;
  std::vector<int32_t> m_spawnedIds;
  int32_t m_groupId = 0;
  float m_holdDistance = 0.6f;
  bool m_itemsForbidden = false;
};
