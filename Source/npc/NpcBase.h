#pragma once
// The NPC bases. CNpcBase adds to the match character what every NPC shares:
// the ball can hit it, a hit throws an item box out of its drop pool, and a
// drop is reported to the room. CMapNpc is the base of the types the NPC type
// registry makes: it belongs to a map NPC group, keeps itself on the ground
// and can be placed, shown and hidden by the group.
//
// NPCs are match actors: every draw comes from the world's synced generator
// in a fixed order, and all they change is in their snapshot bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelPhyBaseGeom.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "Engine/scene/BrelVec3.h"
#include "actor/Character.h"

class BREL_CXmlElemList;
class CMapNpcGroup;
class IPlayerEventSink;

// x and z distance with the table-driven inverse square root the match uses.
float NpcFlatDistance(const BrelVec3& a, const BrelVec3& b);
// The length of `d` the same way.
float NpcLength(const BrelVec3& d);
// The plain 3D distance (the seat and spot choices' test).
float NpcDistance(const BrelVec3& a, const BrelVec3& b);
struct CNpcSpawnInfo;

class CNpcBase : public CCharacter {
 public:
  CNpcBase(SActorContext& ctx, const SCharacterSetup& setup, const std::string& group);
  const char* GetRuntimeClass() const override { return "CNpcBase"; }
  int32_t Id() const override { return GroupId(); }

  // Kind 8 (an item dropped) with a nonzero value goes to the room, from
  // confirmed steps only; practice and mission matches send nothing.
  virtual void SendEvent(int32_t kind, int32_t value);
  // Throws an item box out of the drop pool (five draws, six with a choice).
  virtual bool DropItem();
  // Close-range hit by a free moving ball (NPCs without ball states).
  virtual void CheckBallHit();
  // The character's marker hook: the markers and labels themselves are the
  // presentation's, so all that stays here is the state some types create
  // (and return) on it; the others return null.
  virtual CAction* AttachMarkersToHud() { return nullptr; }
  virtual void OnBallEvent(int32_t code) = 0;
  // A console line for what the NPC did ("map NPC <name>: <what>"), from
  // confirmed steps only, so a replayed prediction logs nothing twice.
  void LogEvent(const char* what) const;

  // The ball's flight from `from` to `to` against the NPC's cylinder.
  bool IntersectBallPath(const BrelVec3& from, const BrelVec3& to, float& t) const;
  // A free ball moving faster than 0.005 within 0.7 (x and z).
  bool IsBumpedByBall() const;

  float HitRadius() const { return m_fHitRadius; }
  const std::string& GroupName() const { return m_strGroup; }
  bool Armed() const { return m_dropReady != 0; }
  void SetArmed(bool on) { m_dropReady = on ? 1 : 0; }
  bool DropsEnabled() const { return m_dropEnabled != 0; }
  void SetDropsEnabled(bool on) { m_dropEnabled = on ? 1 : 0; }
  const std::vector<int32_t>& DropPool() const { return m_dropPool; }
  // Where the sink for the room events is kept (the group's).
  virtual IPlayerEventSink* EventSink() const { return nullptr; }

 protected:
  void SaveOwn(CStateWriter& out) const override;
  bool RestoreOwn(CStateReader& in) override;
  // The NPC type's own fields after the base's.
  virtual void SaveNpc(CStateWriter& /*out*/) const {}
  virtual bool RestoreNpc(CStateReader& /*in*/) { return true; }
  float StepTime() const;
  // An item box with that id and throw velocity, 1.2 above the NPC, in the
  // item group; the drop is reported.
  void ThrowBox(int32_t id, const BrelVec3& velocity);
  // The "Item" children of the data file's "Drop": each id Ratio times,
  // unless Ratio is 0 or the map filters the id.
  void ReadDropPool(const BREL_CXmlElemList& doc);
  // The same over a list of "Item" elements.
  void ReadDropPoolFrom(const BREL_CXmlElemList& items);

  float m_fHitRadius = 0.5f;
  std::string m_strGroup;
};

class CMapNpc : public CNpcBase {
 public:
  explicit CMapNpc(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CMapNpc"; }
  int32_t GetActorKind() const override { return 6; }
  // Every type reports its registry name.
  const std::string& CharacterName() const override = 0;

  // One game step: the type's update (UpdateWithActions for most).
  void Step(CMatchWorld& world) override;
  virtual void UpdateNpc(float dt) { UpdateWithActions(dt); }
  // While the match runs: frame state, then the action states; always the
  // base update after.
  void UpdateWithActions(float dt);
  // Copies the surface, keeps to the ground, steps the node.
  void UpdateMapNpc(float dt);

  void OnBallEvent(int32_t /*code*/) override {}
  virtual void OnExtraEvent(int32_t /*value*/) {}
  void SnapToGround() override;
  void TickGround(bool enabled);
  // The start of a physics step: the world matrix is kept with its
  // translation raised by 0.5, the origin of the ground probe. (The types
  // move by their animations and steering, never by a pending displacement
  // of forces, so there is none to apply first.)
  void BeginPhysicsStep();
  // A physics step's start, then the collision geometry becomes the ground
  // probe: a segment from the kept origin straight down to y = -10.
  void MakeGroundProbe();
  const BrelPhySegment& CollisionGeom() const { return m_collisionGeom; }
  const BrelMat4& SavedMatrix() const { return m_matSaved; }
  void Show();
  void Hide(bool stopActions);
  virtual void Place(const BrelVec3& position, float yaw, int32_t targetId, int32_t id);
  // Steering of the route followers: face the point; travel along the
  // facing by `pace`, no further than the point (the travel the walking
  // and riding animations give).
  void TurnToward(const BrelVec3& target);
  void TravelToward(const BrelVec3& target, float pace);
  // A once-played animation has ended: its controller stopped, and at least
  // a second of steps counted in `steps` (a headless match has no animation
  // lengths).
  bool OnceAnimationDone(int32_t& steps) const;

  CMapNpcGroup* OwnerGroup() const { return m_pOwnerGroup; }
  IPlayerEventSink* EventSink() const override;
  const std::string& Surface() const { return m_strSurface; }
  int32_t PlaceId() const { return m_nPlaceId; }
  // The character a summoned NPC is aimed at, by id (resolved when used).
  int32_t PlaceTargetId() const { return m_nPlaceTargetId; }
  bool KeepOnGround() const { return m_bKeepOnGround != 0; }

 protected:
  void SaveNpc(CStateWriter& out) const override;
  bool RestoreNpc(CStateReader& in) override;
  virtual void SaveType(CStateWriter& /*out*/) const {}
  virtual bool RestoreType(CStateReader& /*in*/) { return true; }

  CMapNpcGroup* m_pOwnerGroup;
  // Until a type makes its ground probe, a segment through the node from 1
  // below to 1 above. Both are set when the NPC is built and no step
  // changes them, so the snapshot leaves them out.
  BrelPhySegment m_collisionGeom{BrelVec3(0.0f, -1.0f, 0.0f), BrelVec3(0.0f, 1.0f, 0.0f)};
  BrelMat4 m_matSaved;
  uint8_t m_bKeepOnGround = 0;
  std::string m_strSurface;
  int32_t m_nPlaceTargetId = -1;
  int32_t m_nPlaceId = 0;
  int32_t m_nGroundTick = 0;
  std::string m_dataFile;
  BrelTriColResBuf m_groundHits{8};  // the ground probe's contacts, kept from one tick to the next
};
