#pragma once
// A named node of the scene tree with ordered children.
//
// Ownership: a parent owns its dependent children (the default) and deletes
// them when it is deleted; a child marked Dependent(false) is only detached.
// Deleting a node detaches it from its parent first, so objects may be
// deleted by whoever made them.
//
// Update traversal (the simulation's, run with the fixed simulation step):
// Update (dt, force, recurse) does nothing and returns false when the
// node's update switch is off, unless `force`; otherwise it runs UpdateSelf
// (a BrelNode advances its animations, applies root motion, computes its
// world matrix and pushes it on BrelStack<BrelMat4A16>), then, when
// `recurse`, calls Update (dt, false, true) on each child in insertion order,
// then FinishSelf (pops the matrix), and returns true. Children added during
// the traversal are updated in the same traversal; a child that removes
// itself (or an earlier sibling) during it does not make the next sibling
// miss its update.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelString.h"

class BrelNode;

class BrelHierarchy {
 public:
  explicit BrelHierarchy(const BrelString& name = BrelString());
  virtual ~BrelHierarchy();
  BrelHierarchy(const BrelHierarchy&) = delete;
  BrelHierarchy& operator=(const BrelHierarchy&) = delete;

  virtual const char* GetRuntimeClass() const { return "BrelHierarchy"; }
  virtual bool Update(float dt, bool force, bool recurse);
  // Appends a child (detaching it from its old parent). Null or self or an
  // ancestor is refused (false).
  virtual bool AddChild(BrelHierarchy* child);
  BrelHierarchy& operator+=(BrelHierarchy* child) { AddChild(child); return *this; }
  // Detaches a direct child (not deleted); false when it is not one.
  bool RemoveChild(BrelHierarchy* child);
  void Detach();
  // Empties the node: dependent children are deleted, the others detached.
  void ReleaseChildren();

  const BrelString& GetName() const { return name_; }
  void Rename(const BrelString& name) {
    name_ = name;
    Touch();
  }
  BrelHierarchy* GetParent() const { return parent_; }
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  // Room for `count` children, so nodes that take children during a match
  // (cameras, effect anchors) do not grow the list then.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  BrelHierarchy* GetChild(int index) const;
  BrelHierarchy* GetChild(std::string_view name) const;  // direct child
  // First descendant of that name, depth first in child order (the node
  // itself is not considered).
  BrelHierarchy* GetSubHierarchy(std::string_view name) const;
  BrelNode* GetSubNode(std::string_view name) const;  // GetSubHierarchy as a BrelNode
  bool IsAncestorOf(const BrelHierarchy* other) const;
  // Changes whenever a node is added to, removed from or renamed in this
  // subtree, so caches of nodes found by name know when to look again.
  uint32_t GetStructureStamp() const { return stamp_; }

  void EnableUpdate(bool on) { update_ = on; }
  bool IsUpdate() const { return update_; }
  void Dependent(bool on) { dependent_ = on; }
  bool IsDependent() const { return dependent_; }

  // A deep copy of this node and its children (same classes where the class
  // supports copying, else plain nodes of the same name and matrix).
  BrelHierarchy* DuplicateHierarchies() const;

  virtual BrelNode* AsNode() { return nullptr; }
  virtual const BrelNode* AsNode() const { return nullptr; }

 protected:
  // Copies this node alone (no children); subclasses that can be copied
  // override it.
  virtual BrelHierarchy* CloneSelf() const;
  virtual void UpdateSelf(float dt);
  virtual void FinishSelf(float dt);

 private:
  void Touch();  // this node and its ancestors: the subtree changed
  BrelString name_;
  BrelHierarchy* parent_ = nullptr;
  std::vector<BrelHierarchy*> children_;
  bool update_ = true;
  bool dependent_ = true;
  uint32_t stamp_ = 0;
  // Index of the child being updated (-1 outside the child loop); removals
  // at or before it move it back so no sibling is skipped.
  std::ptrdiff_t visiting_ = -1;
};
