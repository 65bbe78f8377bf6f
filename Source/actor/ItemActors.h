#pragma once
// The match items on the pitch: item actors (small characters without
// actions that react when a field player touches them) and the item
// dropper. Item boxes fall, bounce, settle and are picked up by the first
// player who touches them; the banana fells a runner; the gas trap changes
// the fury rate of players near it; the fake box explodes and fells every
// player close by. The dropper keeps one box at a time on the pitch, drawn
// from a weighted list with the match generator.
//
// The actors live in the match's item group; their id is their type, so
// the group's creator can make one again on a restore and its bytes fill
// the rest. Owners are kept as actor kind and id, never as pointers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelPhyBaseGeom.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "actor/Character.h"
#include "game/MatchPool.h"

class CPlayer;

enum EItemActorType : int32_t {
  kItemTypeBox = 0,
  kItemTypeBanana = 1,
  kItemTypeGasTrap = 2,
  kItemTypeFakeBox = 3,
  kItemTypeShoutWord = 4,
  kItemTypeWall = 5,
};

// The models of the item actors a match makes while it runs.
inline constexpr const char* kItemBoxModel = "eff_box";
inline constexpr const char* kBananaModel = "eff_banana";
inline constexpr const char* kGasTrapModel = "sanjiao_O";
inline constexpr const char* kFakeBoxModel = "06015";
inline constexpr const char* kShoutWordModel = "ahhh";
inline constexpr const char* kDefenseWallModel = "wall";
// When a match's world is built: reads those models into the model table,
// so the first item of each kind in play reads no file, and keeps blocks
// for as many item actors of each kind as there are players.
void PrepareItemActors();
// Room for `count` item boxes at once beyond the players' (the boxes the map
// NPCs throw, a burst of them at times), made with the map.
void PrepareThrownBoxes(size_t count);

class CItemActor : public CCharacter, public CMatchPooled {
 public:
  CItemActor(SActorContext& ctx, int32_t type, const std::string& model, int32_t team, int32_t lifetime,
             bool settled, int32_t itemId);
  const char* GetRuntimeClass() const override { return "CItemActor"; }
  int32_t GetActorKind() const override { return 1000; }
  int32_t Id() const override { return m_type; }
  void SnapToGround() override {}
  void Step(CMatchWorld& world) override;
  // One frame of `dt` seconds (the subclasses' reactions, then the
  // lifetime count).
  virtual void UpdateItem(float dt);

  void SetOwner(const CCharacter* owner);
  CCharacter* OwnerCharacter() const;
  CCharacter* GroupOwner() const override { return OwnerCharacter(); }
  int32_t ItemId() const { return m_itemId; }
  int32_t Used() const { return m_used; }
  bool Settled() const { return m_settled != 0; }
  int32_t FrameCounter() const { return m_frameCounter; }
  int32_t Lifetime() const { return m_lifetime; }
  void Describe(std::string& out) const override;

 protected:
  void SaveOwn(CStateWriter& out) const override;
  bool RestoreOwn(CStateReader& in) override;
  virtual void SaveItem(CStateWriter& /*out*/) const {}
  virtual bool RestoreItem(CStateReader& /*in*/) { return true; }
  // The lifetime count (the last step of every item actor's update).
  void CountLifetime(float dt);
  // Bounds overlap on all three axes, touching included.
  bool Touches(CCharacter& other);
  // Keep flag cleared, used = how (0 expired, 1 triggered).
  void Finish(int32_t how);
  float FrameTime() const;

  int32_t m_type;
  int32_t m_frameCounter = 0;
  uint8_t m_settled;
  int32_t m_used = -1;
  int32_t m_lifetime;
  int32_t m_ownerKind = 0;
  int32_t m_ownerId = -1;
  int32_t m_itemId;
};

class CItemBox : public CItemActor {
 public:
  static constexpr float kSphereRadius = 0.22f;
  CItemBox(SActorContext& ctx, int32_t lifetime, int32_t itemId, const BrelVec3& velocity, bool settled);
  const char* GetRuntimeClass() const override { return "CItemBox"; }
  int32_t GetActorKind() const override { return 1002; }
  void UpdateItem(float dt) override;
  void SnapToGround() override;

  bool TryPickUp(CPlayer& player);
  void IntegrateMotion();
  bool CollideWithMap();
  void Bounce(const BrelVec3& n);
  void PlaceAt(const BrelVec3& p);
  void SetCollide(bool on) { m_collide = on ? 1 : 0; }
  // A console line about the box ("dropped before", "picked up by" a
  // character, or "from the item dropper" without one), from confirmed
  // steps and the world's build only: a predicted step may be undone.
  void Tell(const char* what, const CCharacter* who) const;

 protected:
  void SaveItem(CStateWriter& out) const override;
  bool RestoreItem(CStateReader& in) override;

 private:
  BrelSharedPtr<BrelPhyBaseGeom> m_sphere;
  BrelTriColResBuf m_contacts{8};
  uint8_t m_collide = 1;
};

class CBananaObject : public CItemActor {
 public:
  CBananaObject(SActorContext& ctx, int32_t lifetime, int32_t itemId);
  void UpdateItem(float dt) override;
};

class CGasTrapObject : public CItemActor {
 public:
  CGasTrapObject(SActorContext& ctx, int32_t lifetime, int32_t team, int32_t trapId);
  void UpdateItem(float dt) override;
};

// The fake item box.
class CItemModelObject : public CItemActor {
 public:
  CItemModelObject(SActorContext& ctx, int32_t lifetime, int32_t itemId);
  void UpdateItem(float dt) override;
  void Explode();
};

// The item dropper of a map.
class CTransport : public CCharacter {
 public:
  enum ENextStep : int32_t { kStepNone = 0, kStepCountDown = 1, kStepSpawn = 2 };
  CTransport(SActorContext& ctx, const std::string& position, const std::string& rulePath);
  const char* GetRuntimeClass() const override { return "CTransport"; }
  int32_t GetActorKind() const override { return 7; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void UpdateDropper(float dt);
  void SnapToGround() override;
  void RemoveFromLists(const CCharacter* actor) override;

  // False (empty pool) when the file does not parse.
  bool LoadRule(const std::string& path);
  void CountDown();
  void SpawnItemBox();
  const std::vector<int32_t>& DropPool() const { return m_dropPool; }
  void SetDropPool(std::vector<int32_t> pool) { m_dropPool = std::move(pool); }
  int32_t NextStep() const { return m_next; }
  int32_t Countdown() const { return m_countdown; }
  int32_t Interval() const { return m_interval; }
  const BrelVec3& DropPosition() const { return m_at; }

 protected:
  void SaveOwn(CStateWriter& out) const override;
  bool RestoreOwn(CStateReader& in) override;

 private:
  int32_t m_next = kStepSpawn;
  BrelVec3 m_at;
  int32_t m_interval = 0;
  int32_t m_countdown = 100;
  BrelTriColResBuf m_hits{8};
};

// A box with a random item of the map's drop list in front of `p` when the
// room allows random drops (one synchronised draw when it does).
bool DropRandomItemBox(CPlayer& p);
