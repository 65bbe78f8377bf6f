/*
 * Loads and unloads the icon scheme and model resource group of an item, counting users so that
 * the engine sees one load and one unload however many screens share them. A first load generates
 * or registers the resource and sets its count to 1; later loads only raise the count. Unloading
 * lowers it and releases the resource when the last user goes. The class works on count tables
 * passed in by reference, and the free functions at the end bind it to the game data manager's
 * tables.
 */
#include "data/ItemResources.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "data/AppResources.h"
#include "data/GameDataManager.h"

std::string CItemResources::SchemeKey(const SItemRecord& item) { return item.Icon + "_scheme.xml"; }

std::string CItemResources::SchemeName(const SItemRecord& item) { return item.Icon + "_scheme"; }

// A non-local item with Model "ball01" gives "./Resource/model/ball01/". The result is both the
// count's key and the folder handed to the engine.
std::string CItemResources::ModelKey(const SItemRecord& item) {
  const std::string root = item.Local ? std::string(GetResourceRoot()) : std::string("./Resource");
  return root + "/model/" + item.Model + "/";
}

// The Filename written here is the name under which LoadStageScheme registers the imageset text,
// so the two must stay the same.
std::string CItemResources::SchemeText(const std::string& schemeName, const std::string& icon) {
  return "<?xml version=\"1.0\" ?>\n"
         "<GUIScheme Name=\"" + schemeName + "\">\n"
         "\t<ImageSet Name=\"" + icon + "\" Filename=\"" + kImagesetFile + "\" ResourceGroup=\"" + kIconGroup +
         "\"/>\n"
         "</GUIScheme>\n";
}

// The image file is the icon name plus "i.png": Icon "cap" refers to "capi.png", shown as one 64
// by 64 image at the top left corner.
std::string CItemResources::ImagesetText(const std::string& icon) {
  return "<?xml version=\"1.0\" ?>\n"
         "<ImageSet Name=\"" + icon + "\" Imagefile=\"" + icon +
         "i.png\" NativeHorzRes=\"800\" NativeVertRes=\"600\" AutoScaled=\"true\" >\n"
         "<Image Name=\"" + icon + "\" XPos=\"0\" YPos=\"0\" Width=\"64\" Height=\"64\"/>\n"
         "</ImageSet>\n";
}

bool CItemResources::LoadStageScheme(const SItemRecord& item, const char*) {
  if (item.Icon.empty()) return false;
  const std::string key = SchemeKey(item);
  // An entry in the table means the scheme is already loaded, so another user only raises the
  // count.
  if (m_schemeRefs.Find(key) >= 0) {
    m_schemeRefs.Add(key) += 1;
    return true;
  }
  const std::string scheme = SchemeText(SchemeName(item), item.Icon);
  const std::string imageset = ImagesetText(item.Icon);
  // Both texts must be registered before LoadScheme, since the scheme refers to the imageset by
  // name. The sizes include the terminating zero.
  BRELGUIX::SetPointer(key.c_str(), scheme.c_str(), scheme.size() + 1);
  BRELGUIX::SetPointer(kImagesetFile, imageset.c_str(), imageset.size() + 1);
  const bool loaded = BRELGUIX::LoadScheme(key.c_str(), kIconGroup);
  // The texts served their one load either way.
  BRELGUIX::DelPointer(nullptr);
  if (!loaded) return false;
  // Counted only after success, so a failed load leaves no entry and the next call tries again.
  m_schemeRefs.Add(key) = 1;
  return true;
}

bool CItemResources::UnloadScheme(const SItemRecord& item, bool whateverCount) {
  if (item.Icon.empty()) return false;
  const std::string name = SchemeName(item);
  const std::string key = SchemeKey(item);
  // Both the GUI system and the count table must know the scheme; if either does not, nothing is
  // changed.
  if (!BRELGUIX::IsExistentScheme(name.c_str()) || m_schemeRefs.Find(key) < 0) return false;
  int32_t& count = m_schemeRefs.Add(key);
  if (whateverCount) {
    count = 0;
  } else {
    if (count > 0) count -= 1;
    // Other users remain, which still counts as success: a count of 3 becomes 2 and the scheme
    // stays loaded.
    if (count > 0) return true;
  }
  // The reference count points into the table, so it must not be used after this removal.
  m_schemeRefs.Remove(key);
  BREL_Print("********Remove source********\n");
  return BRELGUIX::UnloadScheme(name.c_str());
}

bool CItemResources::UnloadStageScheme(const SItemRecord& item, const char*) { return UnloadScheme(item, false); }

bool CItemResources::UnloadSchemeByName(const SItemRecord& item, const char*) { return UnloadScheme(item, true); }

bool CItemResources::LoadStageModelGroup(const SItemRecord& item, const char*) {
  if (item.Model.empty()) return false;
  const std::string key = ModelKey(item);
  // The location is added to the group before the group is loaded, so that the load has a folder
  // to work on.
  if (m_modelGroupRefs.Find(key) < 0) {
    m_modelGroupRefs.Add(key) = 1;
    BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
    const BrelString group(item.Model);
    groups.CreateResourceGroup(group);
    groups.AddResourceLocation(BrelString(key), BrelString("FileSystem"), group, true);
    groups.LoadResourceGroup(group, true);
  } else {
    m_modelGroupRefs.Add(key) += 1;
  }
  return true;
}

bool CItemResources::UnloadStageModelGroup(const SItemRecord& item, const char*) {
  if (item.Model.empty()) return false;
  const std::string key = ModelKey(item);
  if (m_modelGroupRefs.Find(key) < 0) return false;
  int32_t& count = m_modelGroupRefs.Add(key);
  const int32_t was = count;
  count -= 1;
  // True is returned only when this call destroyed the group. Going from 2 to 1 returns false,
  // unlike UnloadScheme, which returns true while users remain.
  if (was != 1) return false;
  BrelResourceGroupManager::GetSingleton().DestroyResourceGroup(BrelString(item.Model));
  m_modelGroupRefs.Remove(key);
  return true;
}

namespace {
// The CItemResources built here is temporary, but it holds references to the manager's tables, so
// the counts last from call to call.
template <typename F>
bool WithManager(F f) {
  if (!g_pGameDataManager) return false;
  CItemResources r(g_pGameDataManager->m_SchemeRefs, g_pGameDataManager->m_ModelGroupRefs);
  return f(r);
}
}  // namespace

bool LoadStageScheme(const SItemRecord& item, const char* name) {
  return WithManager([&](CItemResources& r) { return r.LoadStageScheme(item, name); });
}
bool UnloadStageScheme(const SItemRecord& item, const char* name) {
  return WithManager([&](CItemResources& r) { return r.UnloadStageScheme(item, name); });
}
bool UnloadSchemeByName(const SItemRecord& item, const char* name) {
  return WithManager([&](CItemResources& r) { return r.UnloadSchemeByName(item, name); });
}
bool LoadStageModelGroup(const SItemRecord& item, const char* name) {
  return WithManager([&](CItemResources& r) { return r.LoadStageModelGroup(item, name); });
}
bool UnloadStageModelGroup(const SItemRecord& item, const char* name) {
  return WithManager([&](CItemResources& r) { return r.UnloadStageModelGroup(item, name); });
}
