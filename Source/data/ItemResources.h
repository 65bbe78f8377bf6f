#pragma once
// The shared resources of item records: each item's icon is a small GUI
// scheme built in memory on first use, each item's model folder an engine
// resource group. Both are loaded once and reference counted in two name
// tables, so screens load and unload them freely. The counts are the game
// data manager's (m_SchemeRefs, m_ModelGroupRefs); the free functions below
// work on those, the class on any pair of tables.
//
// After a successful LoadStageScheme a widget shows the icon with the image
// property "set:<Icon> image:<Icon>".
#include <string>

#include "data/ItemRecord.h"
#include "data/StringHashIndex.h"

class CItemResources {
 public:
  static constexpr const char* kIconGroup = "__sys_ptr_mgr__";
  static constexpr const char* kImagesetFile = "Test";

  CItemResources(StringHashIndex& schemeRefs, StringHashIndex& modelGroupRefs)
      : m_schemeRefs(schemeRefs), m_modelGroupRefs(modelGroupRefs) {}

  // The name argument is not used (every caller passes it empty); the keys
  // come from the record.
  bool LoadStageScheme(const SItemRecord& item, const char* name = "");
  bool UnloadStageScheme(const SItemRecord& item, const char* name = "");
  // Unloads the icon scheme whatever its count (the GUI state, when left).
  bool UnloadSchemeByName(const SItemRecord& item, const char* name = "");
  bool LoadStageModelGroup(const SItemRecord& item, const char* name = "");
  bool UnloadStageModelGroup(const SItemRecord& item, const char* name = "");

  // "<Icon>_scheme.xml", the key of the icon's count and its memory file.
  static std::string SchemeKey(const SItemRecord& item);
  // "<Icon>_scheme", the scheme's name.
  static std::string SchemeName(const SItemRecord& item);
  // root + "/model/" + Model + "/", root the localized data root for a
  // "Local" item, else "./Resource".
  static std::string ModelKey(const SItemRecord& item);
  // The two generated XML texts.
  static std::string SchemeText(const std::string& schemeName, const std::string& icon);
  static std::string ImagesetText(const std::string& icon);

 private:
  bool UnloadScheme(const SItemRecord& item, bool whateverCount);

  StringHashIndex& m_schemeRefs;
  StringHashIndex& m_modelGroupRefs;
};

// The same through the game data manager's tables; false without one.
bool LoadStageScheme(const SItemRecord& item, const char* name = "");
bool UnloadStageScheme(const SItemRecord& item, const char* name = "");
bool UnloadSchemeByName(const SItemRecord& item, const char* name = "");
bool LoadStageModelGroup(const SItemRecord& item, const char* name = "");
bool UnloadStageModelGroup(const SItemRecord& item, const char* name = "");
