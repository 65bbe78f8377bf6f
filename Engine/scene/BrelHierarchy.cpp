/*
 * Keeps the tree's parent and child links consistent while nodes are added, removed, deleted or
 * updated. Attaching and detaching go through AddChild and RemoveChild, which also raise the
 * structure stamps up to the root. Deleting a node unlinks it from its parent first, and the loops
 * that delete children rely on this to shrink the list. Update walks the children by an index that
 * RemoveChild corrects.
 */
#include "Engine/scene/BrelHierarchy.h"

#include <algorithm>

#include "Engine/scene/BrelNode.h"

BrelHierarchy::BrelHierarchy(const BrelString& name) : name_(name) {}

BrelHierarchy::~BrelHierarchy() {
  Detach();
  // Children detach themselves as they go; take them from the back.
  while (!children_.empty()) {
    BrelHierarchy* c = children_.back();
    if (c->dependent_) {
      delete c;  // its destructor removes it from children_
    } else {
      c->parent_ = nullptr;
      children_.pop_back();
    }
  }
}

bool BrelHierarchy::Update(float dt, bool force, bool recurse) {
  if (!update_ && !force) return false;
  UpdateSelf(dt);
  if (recurse) {
    // Saves the position of an enclosing loop over this same node, or -1 when there is none.
    const std::ptrdiff_t outer = visiting_;
    for (visiting_ = 0; visiting_ < static_cast<std::ptrdiff_t>(children_.size()); ++visiting_)
      children_[static_cast<size_t>(visiting_)]->Update(dt, false, true);
    visiting_ = outer;
  }
  FinishSelf(dt);
  return true;
}

void BrelHierarchy::UpdateSelf(float) {}
void BrelHierarchy::FinishSelf(float) {}

bool BrelHierarchy::IsAncestorOf(const BrelHierarchy* other) const {
  for (const BrelHierarchy* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

bool BrelHierarchy::AddChild(BrelHierarchy* child) {
  // Taking in an ancestor would close a loop, and the walks along parent_ would not end.
  if (!child || child == this || child->IsAncestorOf(this)) return false;
  // A node that is already a child keeps its place in the order, and no stamp changes.
  if (child->parent_ == this) return true;
  child->Detach();
  child->parent_ = this;
  children_.push_back(child);
  Touch();
  return true;
}

bool BrelHierarchy::RemoveChild(BrelHierarchy* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return false;
  // If child 2 removes itself while visited, the index drops to 1 and the loop's increment returns
  // it to 2, where the next sibling now stands. Outside the loop it is -1 and stays so.
  if (it - children_.begin() <= visiting_) --visiting_;
  children_.erase(it);
  child->parent_ = nullptr;
  Touch();
  return true;
}

void BrelHierarchy::Touch() {
  for (BrelHierarchy* h = this; h; h = h->parent_) ++h->stamp_;
}

void BrelHierarchy::Detach() {
  if (parent_) parent_->RemoveChild(this);
}

BrelHierarchy* BrelHierarchy::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)];
}

BrelHierarchy* BrelHierarchy::GetChild(std::string_view name) const {
  for (BrelHierarchy* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

BrelHierarchy* BrelHierarchy::GetSubHierarchy(std::string_view name) const {
  for (BrelHierarchy* c : children_) {
    if (c->name_ == name) return c;
    if (BrelHierarchy* d = c->GetSubHierarchy(name)) return d;
  }
  return nullptr;
}

BrelNode* BrelHierarchy::GetSubNode(std::string_view name) const {
  BrelHierarchy* h = GetSubHierarchy(name);
  // Only the first match by name counts: if it is not a BrelNode the result is null, even if a
  // later one would be.
  return h ? h->AsNode() : nullptr;
}

BrelHierarchy* BrelHierarchy::CloneSelf() const {
  auto* h = new BrelHierarchy(name_);
  h->update_ = update_;
  h->dependent_ = dependent_;
  return h;
}

// The copy has no parent, so it belongs to the caller until it is added to a tree.
BrelHierarchy* BrelHierarchy::DuplicateHierarchies() const {
  BrelHierarchy* copy = CloneSelf();
  for (const BrelHierarchy* c : children_) copy->AddChild(c->DuplicateHierarchies());
  return copy;
}

void BrelHierarchy::ReleaseChildren() {
  while (!children_.empty()) {
    BrelHierarchy* c = children_.back();
    if (c->dependent_)
      delete c;  // its destructor removes it from children_
    else
      c->Detach();
  }
}
