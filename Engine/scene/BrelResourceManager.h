#pragma once
// A name -> resource table of one kind, shared by the concrete managers.
// GetByName returns the resource of that name, loading it on first use
// from the file the resource groups find; a name with no file (or a file
// that fails to load) gives a named empty object, which is kept too so the
// failure is reported once. The search for such a name is only repeated
// after the resource groups changed. Kinds without data files (a null
// default extension) never search. Remove/RemoveAll drop the manager's
// reference; a resource dies (and counts as unloaded) when its last holder
// lets go.
#include <map>
#include <memory>
#include <string_view>

#include "Engine/scene/BrelResource.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelSharedPtr.h"

template <typename T>
class BrelResourceManager {
 public:
  BrelSharedPtr<T> GetByName(const BrelString& name, const BrelString& group = BrelString()) {
    BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
    auto it = table_.find(name);
    if (it != table_.end()) {
      const bool retry = it->second && it->second->IsEmptyObject() && DefaultExtension() &&
                         emptyGeneration_[name] != groups.GetGeneration();
      if (!retry) return it->second;
    }
    BrelString path, found;
    BrelSharedPtr<T> res;
    if (DefaultExtension() && groups.FindResourceFile(name, group, DefaultExtension(), path, found))
      res = LoadFile(name, found, path);
    if (!res) {
      if (it != table_.end()) {
        emptyGeneration_[name] = groups.GetGeneration();
        return it->second;  // still nothing: keep the one empty object
      }
      res = MakeEmpty(name, group);
      emptyGeneration_[name] = groups.GetGeneration();
    }
    table_[name] = res;
    return res;
  }
  BrelSharedPtr<T> Load(const BrelString& name, const BrelString& group = BrelString()) {
    return GetByName(name, group);
  }
  // What GetByName gives without a search or a load, looked up by a view
  // (no string made); null when GetByName has to be asked.
  BrelSharedPtr<T> FindStanding(std::string_view name) const {
    auto it = table_.find(name);
    if (it == table_.end()) return nullptr;
    if (it->second && it->second->IsEmptyObject() && DefaultExtension()) {
      const auto e = emptyGeneration_.find(name);
      if ((e == emptyGeneration_.end() ? 0 : e->second) != BrelResourceGroupManager::GetSingleton().GetGeneration())
        return nullptr;  // a search is due again
    }
    return it->second;
  }
  // Only what is already in the table; null otherwise.
  BrelSharedPtr<T> Find(const BrelString& name) const {
    auto it = table_.find(name);
    return it == table_.end() ? nullptr : it->second;
  }
  // Puts a resource made elsewhere (tests, generated content) in the table.
  void Add(const BrelSharedPtr<T>& res) {
    if (res) table_[res->GetName()] = res;
  }
  bool Remove(const BrelString& name) {
    emptyGeneration_.erase(name);
    return table_.erase(name) > 0;
  }
  // Releases a resource (the manager's reference; the caller's stays).
  bool Release(const BrelSharedPtr<T>& res) { return res && Remove(res->GetName()); }
  void RemoveAll() {
    table_.clear();
    emptyGeneration_.clear();
  }
  void RemoveGroup(const BrelString& group) {
    for (auto it = table_.begin(); it != table_.end();) {
      if (it->second && it->second->GetGroup() == group) it = table_.erase(it);
      else ++it;
    }
  }
  size_t GetCount() const { return table_.size(); }
  virtual ~BrelResourceManager() = default;

 protected:
  BrelResourceManager() {
    BrelResourceGroupManager::GetSingleton().AddGroupListener([this](const BrelString& g) { RemoveGroup(g); });
  }
  virtual const char* DefaultExtension() const = 0;
  virtual BrelSharedPtr<T> LoadFile(const BrelString& name, const BrelString& group, const BrelString& path) = 0;
  virtual BrelSharedPtr<T> MakeEmpty(const BrelString& name, const BrelString& group) = 0;

 private:
  std::map<BrelString, BrelSharedPtr<T>, BrelStringLess> table_;
  std::map<BrelString, uint64_t, BrelStringLess> emptyGeneration_;
};
