#pragma once
// Named resource groups, each a list of file-system locations. Managers ask
// it for the file of a resource name: a name that is itself the path of an
// existing file (system form, backslashes allowed) is taken as it is;
// otherwise the groups are searched (the named group, or every group in
// creation order for an empty group name), each group's locations in the
// order added, each recursive location depth first with folder entries in
// byte order, for a file called exactly `name` or `name` + the manager's
// default extension. Destroying a group makes every manager drop the
// resources it loaded from that group.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/scene/BrelString.h"

class BrelResourceGroupManager {
 public:
  static BrelResourceGroupManager& GetSingleton();

  bool CreateResourceGroup(const BrelString& name);  // false when it exists
  bool IsExistsResourceGroup(const BrelString& name) const;
  // false when the group does not exist.
  bool AddResourceLocation(const BrelString& path, const BrelString& type, const BrelString& group,
                           bool recursive = true);
  // Marks the group loaded (resources load on first use); false when absent.
  bool LoadResourceGroup(const BrelString& name, bool loadMainResources = true, bool loadWorldGeometry = false);
  bool IsResourceGroupLoaded(const BrelString& name) const;
  // Drops every resource loaded from the group and marks it not loaded;
  // the group and its locations stay. False when absent.
  bool UnloadResourceGroup(const BrelString& name);
  // Drops the group and every resource loaded from it; false when absent.
  bool DestroyResourceGroup(const BrelString& name);
  std::vector<BrelString> GetResourceGroups() const;
  std::vector<BrelString> GetLocations(const BrelString& group) const;

  // Resolves a resource file. `foundGroup` receives the group it was found
  // in (empty for a direct path).
  bool FindResourceFile(const BrelString& name, const BrelString& group, const char* defaultExtension,
                        BrelString& path, BrelString& foundGroup) const;
  // False only when FindResourceFile would surely find nothing for that name
  // in any group: a plain file name with no such file in the working folder
  // nor in the locations. Asks without making a string (once the locations
  // were listed), so a lookup of a name that has no file allocates nothing.
  bool MayHaveFile(std::string_view name, const char* defaultExtension) const;

  // Managers register to hear of destroyed and unloaded groups.
  using GroupListener = std::function<void(const BrelString& group)>;
  void AddGroupListener(GroupListener l) { listeners_.push_back(std::move(l)); }

  void Reset();  // tests: drops every group

  // Changes whenever a group or location is added or a group destroyed, so
  // managers know when a name that had no file may have one now.
  uint64_t GetGeneration() const { return generation_; }

 private:
  struct Location {
    BrelString path;
    bool recursive = true;
  };
  struct Group {
    BrelString name;
    std::vector<Location> locations;
    bool loaded = false;
  };
  const Group* Find(const BrelString& name) const;
  // Every file of the locations by its name, listed once per generation:
  // where it lies first in each group's search order. A search by a plain
  // name is then one look-up, not a walk of the folders.
  struct Hit {
    size_t group;
    uint64_t order;  // the folder's place in the whole search
    std::string path;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using FileIndex = std::unordered_map<std::string, std::vector<Hit>, NameHash, std::equal_to<>>;
  const FileIndex& Index() const;
  std::vector<Group> groups_;
  mutable FileIndex index_;
  mutable uint64_t indexGeneration_ = ~uint64_t{0};
  std::vector<GroupListener> listeners_;
  uint64_t generation_ = 0;
};
