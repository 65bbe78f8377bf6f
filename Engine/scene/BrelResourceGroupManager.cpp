/*
 * Resolves resource names to files through named groups of folders. Adding or destroying a group
 * and adding a location raise generation_, and the file index is listed again at the next search
 * that needs it. FindResourceFile and MayHaveFile both try a plain name as a direct path first and
 * then look in that shared index. Unloading and destroying a group call the listeners with its
 * name, after the group's own state has changed.
 */
#include "Engine/scene/BrelResourceGroupManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "Platform/PlatformPath.h"

namespace fs = std::filesystem;

BrelResourceGroupManager& BrelResourceGroupManager::GetSingleton() {
  static BrelResourceGroupManager m;
  return m;
}

// The pointer goes into groups_, so it holds only until a group is added or erased.
// CreateResourceGroup refuses a name already taken, which makes the first match the only one.
const BrelResourceGroupManager::Group* BrelResourceGroupManager::Find(const BrelString& name) const {
  for (const Group& g : groups_)
    if (g.name == name) return &g;
  return nullptr;
}

bool BrelResourceGroupManager::CreateResourceGroup(const BrelString& name) {
  if (Find(name)) return false;
  groups_.push_back({name, {}, false});
  ++generation_;
  return true;
}

bool BrelResourceGroupManager::IsExistsResourceGroup(const BrelString& name) const { return Find(name) != nullptr; }

bool BrelResourceGroupManager::AddResourceLocation(const BrelString& path, const BrelString&, const BrelString& group,
                                                   bool recursive) {
  for (Group& g : groups_) {
    if (g.name == group) {
      g.locations.push_back({path, recursive});
      ++generation_;
      return true;
    }
  }
  return false;
}

bool BrelResourceGroupManager::LoadResourceGroup(const BrelString& name, bool, bool) {
  for (Group& g : groups_) {
    if (g.name == name) {
      g.loaded = true;
      return true;
    }
  }
  return false;
}

bool BrelResourceGroupManager::IsResourceGroupLoaded(const BrelString& name) const {
  const Group* g = Find(name);
  return g && g->loaded;
}

bool BrelResourceGroupManager::UnloadResourceGroup(const BrelString& name) {
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.name == name; });
  if (it == groups_.end()) return false;
  // The locations stay as they are, so generation_ is not raised and the index remains in use.
  it->loaded = false;
  for (auto& l : listeners_) l(name);
  return true;
}

bool BrelResourceGroupManager::DestroyResourceGroup(const BrelString& name) {
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.name == name; });
  if (it == groups_.end()) return false;
  groups_.erase(it);
  ++generation_;
  for (auto& l : listeners_) l(name);
  return true;
}

std::vector<BrelString> BrelResourceGroupManager::GetResourceGroups() const {
  std::vector<BrelString> out;
  for (const Group& g : groups_) out.push_back(g.name);
  return out;
}

std::vector<BrelString> BrelResourceGroupManager::GetLocations(const BrelString& group) const {
  std::vector<BrelString> out;
  if (const Group* g = Find(group))
    for (const Location& l : g->locations) out.push_back(l.path);
  return out;
}

namespace {

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

const BrelResourceGroupManager::FileIndex& BrelResourceGroupManager::Index() const {
  // indexGeneration_ starts at the largest value, so the first search lists the folders even at
  // generation 0. A file put into a folder later is not in the index until the generation changes.
  if (indexGeneration_ == generation_) return index_;
  index_.clear();
  uint64_t order = 0;
  // A folder's plain files under its order, then its sub-folders.
  std::function<void(const fs::path&, size_t, bool)> list = [&](const fs::path& dir, size_t group, bool recursive) {
    // Numbered before its sub-folders, which gives depth-first order: a first folder holding b and
    // c gets 0, b gets 1, the folders inside b come next and c follows them.
    const uint64_t here = order++;
    std::error_code ec;
    std::vector<fs::path> subdirs;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code ec2;
      if (it->is_directory(ec2)) {
        if (recursive) subdirs.push_back(it->path());
        continue;
      }
      if (!it->is_regular_file(ec2)) continue;
      std::vector<Hit>& hits = index_[it->path().filename().string()];
      // Only the first place in each group can ever be found.
      bool seen = false;
      for (const Hit& h : hits) seen = seen || h.group == group;
      if (!seen) hits.push_back({group, here, it->path().string()});
    }
    // directory_iterator gives entries in no fixed order; without the sort the winner among equal
    // names could differ between machines.
    std::sort(subdirs.begin(), subdirs.end(), [](const fs::path& x, const fs::path& y) {
      return x.filename().string() < y.filename().string();
    });
    for (const fs::path& d : subdirs) list(d, group, true);
  };
  // A hit keeps the group's position in groups_, which stays right because erasing a group raises
  // the generation and forces a new listing.
  for (size_t g = 0; g < groups_.size(); ++g)
    for (const Location& l : groups_[g].locations) list(fs::path(yb::ToNativePath(l.path)), g, l.recursive);
  indexGeneration_ = generation_;
  return index_;
}

bool BrelResourceGroupManager::FindResourceFile(const BrelString& name, const BrelString& group,
                                                const char* defaultExtension, BrelString& path,
                                                BrelString& foundGroup) const {
  if (name.empty()) return false;
  const std::string native = yb::ToNativePath(name);
  const std::string withExt = defaultExtension && *defaultExtension ? native + defaultExtension : std::string();
  // A direct path wins even when a group was asked for, and the cleared foundGroup marks it as
  // belonging to none.
  if (IsRegularFile(native)) {
    path = native;
    foundGroup.clear();
    return true;
  }
  if (!withExt.empty() && IsRegularFile(withExt)) {
    path = withExt;
    foundGroup.clear();
    return true;
  }
  // A name is a file name inside the locations; anything with a folder part
  // is only ever a direct path.
  const std::string fileA = fs::path(native).filename().string();
  const std::string fileB = withExt.empty() ? std::string() : fileA + defaultExtension;
  if (fileA != native) return false;
  // The first place in the search order; in one folder the name as it is
  // before the name with the extension.
  const FileIndex& index = Index();
  const Hit* best = nullptr;
  for (const std::string* file : {&fileA, &fileB}) {
    if (file->empty()) continue;
    const auto it = index.find(*file);
    if (it == index.end()) continue;
    for (const Hit& h : it->second) {
      if (!group.empty() && groups_[h.group].name != group) continue;
      // The strict comparison keeps the earlier hit on a tie, and fileA is tried first. With name
      // "a" and extension ".col", a.col in folder 0 beats a in folder 1, but within one folder a
      // wins.
      if (best == nullptr || h.order < best->order) best = &h;
    }
  }
  if (best == nullptr) return false;
  path = best->path;
  foundGroup = groups_[best->group].name;
  return true;
}

bool BrelResourceGroupManager::MayHaveFile(std::string_view name, const char* defaultExtension) const {
  if (name.empty()) return false;
  const std::string_view ext = defaultExtension != nullptr ? defaultExtension : "";
  // A folder part, or too long for the buffer: only the full search can tell.
  char file[512];
  // The extra 1 is for the closing zero: with ".col" a name of 507 characters just fits the 512
  // bytes, while one of 508 answers true.
  if (name.find_first_of("/\\") != std::string_view::npos || name.size() + ext.size() + 1 > sizeof file) return true;
  name.copy(file, name.size());
  file[name.size()] = '\0';
  struct stat st{};
  // stat also succeeds for a folder; such a true only costs the caller a full search.
  if (::stat(file, &st) == 0) return true;
  const FileIndex& index = Index();
  if (index.find(name) != index.end()) return true;
  if (ext.empty()) return false;
  ext.copy(file + name.size(), ext.size());
  file[name.size() + ext.size()] = '\0';
  if (::stat(file, &st) == 0) return true;
  return index.find(std::string_view(file, name.size() + ext.size())) != index.end();
}

// Works on a copy of the names because each call erases from groups_; the listeners hear of each
// group and stay registered.
void BrelResourceGroupManager::Reset() {
  std::vector<BrelString> names = GetResourceGroups();
  for (const BrelString& n : names) DestroyResourceGroup(n);
}
