#include "Engine/scene/BrelResourceGroupManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Platform/PlatformPath.h"

namespace fs = std::filesystem;

BrelResourceGroupManager& BrelResourceGroupManager::GetSingleton() {
  static BrelResourceGroupManager m;
  return m;
}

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

// Depth first, entries in byte order, so every client finds the same file.
bool SearchFolder(const fs::path& dir, const std::string& a, const std::string& b, bool recursive, fs::path& out) {
  if (IsRegularFile(dir / a)) {
    out = dir / a;
    return true;
  }
  if (!b.empty() && IsRegularFile(dir / b)) {
    out = dir / b;
    return true;
  }
  if (!recursive) return false;
  std::error_code ec;
  std::vector<fs::path> subdirs;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    if (it->is_directory(ec2)) subdirs.push_back(it->path());
  }
  std::sort(subdirs.begin(), subdirs.end(), [](const fs::path& x, const fs::path& y) {
    return x.filename().string() < y.filename().string();
  });
  for (const fs::path& d : subdirs)
    if (SearchFolder(d, a, b, true, out)) return true;
  return false;
}

}  // namespace

bool BrelResourceGroupManager::FindResourceFile(const BrelString& name, const BrelString& group,
                                                const char* defaultExtension, BrelString& path,
                                                BrelString& foundGroup) const {
  if (name.empty()) return false;
  const std::string native = yb::ToNativePath(name);
  const std::string withExt = defaultExtension && *defaultExtension ? native + defaultExtension : std::string();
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
  for (const Group& g : groups_) {
    if (!group.empty() && g.name != group) continue;
    for (const Location& l : g.locations) {
      fs::path hit;
      if (SearchFolder(fs::path(yb::ToNativePath(l.path)), fileA, fileB, l.recursive, hit)) {
        path = hit.string();
        foundGroup = g.name;
        return true;
      }
    }
  }
  return false;
}

void BrelResourceGroupManager::Reset() {
  std::vector<BrelString> names = GetResourceGroups();
  for (const BrelString& n : names) DestroyResourceGroup(n);
}
