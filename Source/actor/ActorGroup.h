#pragma once
// CActorGroup: actors that come and go during a match (item actors and
// boxes, map NPCs, spectators). The group owns them, hangs them under its
// own node, numbers them as they join (ids are never reused), removes the
// ones that cleared their keep flag, and forwards the whole-match
// operations to each. It is one match actor of the world: its step steps
// the members in order, its snapshot holds every member (kind, id, group
// id, bytes), and a restore rebuilds members that left during prediction
// through the group's creator and drops members that joined.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/scene/BrelNode.h"
#include "actor/Character.h"

class CActorGroup : public IMatchActor {
 public:
  // Makes a member again from its kind and id on a restore (null: cannot).
  using Creator = std::function<std::unique_ptr<CCharacter>(int32_t kind, int32_t id)>;

  CActorGroup(const char* nodeName, EMatchActorKind kind, int32_t id = 0);
  ~CActorGroup() override;

  BrelNode& Node() { return m_node; }
  void SetCreator(Creator c) { m_creator = std::move(c); }

  virtual void ResetAll();
  // A null actor is ignored.
  virtual void Attach(std::unique_ptr<CCharacter> actor);
  // Deletes every actor whose keep flag is clear (item actors and boxes are
  // first handed back to their owner's lists), the rest keep their order.
  virtual void RemoveActors();
  CCharacter* GetAt(int index) const;
  CCharacter* FindByName(const std::string& name) const;
  int Size() const { return static_cast<int>(m_actors.size()); }
  int32_t NextGroupId() const { return m_nextId; }
  // Room for `count` members, so attaching up to them allocates nothing.
  void Reserve(size_t count) {
    m_actors.reserve(count);
    m_node.ReserveChildren(count);
  }

  // IMatchActor
  EMatchActorKind Kind() const override { return m_kind; }
  const CActorGroup* AsGroup() const override { return this; }
  int32_t Id() const override { return m_id; }
  void Step(CMatchWorld& world) override;
  void ResetForKickOff(CMatchWorld& world, bool withBall) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

 private:
  BrelNode m_node;
  std::vector<std::unique_ptr<CCharacter>> m_actors;
  int32_t m_nextId = 0;
  EMatchActorKind m_kind;
  int32_t m_id;
  Creator m_creator;
};

class CMatchWorld;
// The character of that actor kind and id: a world actor itself or a member
// of one of the world's groups (map NPCs and spectators live in groups, so
// the group's own kind and id never name them). Null: none.
CCharacter* FindWorldCharacter(const CMatchWorld& world, int32_t kind, int32_t id);

// The item group ("ItemActorRoot"): item actors are not reset at kick-off.
class CItemGroup : public CActorGroup {
 public:
  // Room for the item actors and boxes a match holds at once (several
  // for each player, the dropper's boxes).
  static constexpr size_t kRoom = 64;
  explicit CItemGroup(int32_t id = 0) : CActorGroup("ItemActorRoot", EMatchActorKind::ItemActor, id) { Reserve(kRoom); }
  void ResetAll() override {}
};
