/*
 * Reads map entries and per-type map lists from an XML file, and turns a map id into the folder
 * and settings file of a match. PlayedMapFiles prefers the global data manager's table and
 * otherwise uses one it filled itself through LoadMaps. List ids are not checked against the
 * entries.
 */
#include "data/MapTable.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Platform/TextConvert.h"
#include "common/XmlEntries.h"
#include "data/DataServices.h"
#include "data/DataText.h"
#include "data/GameDataManager.h"

using yb::data::TextToInt;

SMapFiles PlayedMapFiles(int32_t mapId) {
  // Read on the first call even if the global table is loaded. A failed read is not retried and
  // leaves this table empty.
  static const std::map<int32_t, SMapEntry> embedded = [] {
    std::map<int32_t, SMapEntry> maps;
    MapLists lists;
    if (!LoadMaps("./Resource/1033/maps.xml", maps, lists)) BREL_Print("map table ./Resource/1033/maps.xml not read\n");
    return maps;
  }();
  const bool loaded = g_pGameDataManager != nullptr && !g_pGameDataManager->m_mapMaps.empty();
  const std::map<int32_t, SMapEntry>& maps = loaded ? g_pGameDataManager->m_mapMaps : embedded;
  SMapFiles files;
  // An entry without a Location takes both defaults, even if it names a settings file.
  if (auto it = maps.find(mapId); it != maps.end() && !it->second.Location.empty()) {
    files.folder = std::string(it->second.Location);
    if (!it->second.Settings.empty()) files.settings = std::string(it->second.Settings);
  }
  return files;
}

bool LoadMaps(const std::string& path, std::map<int32_t, SMapEntry>& maps, MapLists& lists) {
  BREL_CXmlElemList doc;
  if (!doc.ParseFile(path.c_str())) return false;
  yb::ForEachXmlChild(doc, "List", "Map", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList&, int i) {
    SMapEntry m;
    m.Id = TextToInt(e["Id"]);
    if (m.Id < 0) {
      BREL_Print(1, "%s: Map %d has Id %d below 0, skipped", path.c_str(), i, m.Id);
      return;
    }
    // The bound keeps the sum within int32_t: map 16 asks for string 9016, while an id above
    // 2147474647 asks for string 0.
    m.Name = yb::Utf16ToUtf8(DataServices().GetResString(m.Id <= 0x7fffffff - 9000 ? m.Id + 9000 : 0));
    m.Settings = e["Settings"];
    m.Icon = e["Icon"];
    m.Image = e["Image"];
    m.Location = e["Location"];
    m.PreViewCreate = e["PreViewCreate"];
    m.PreViewRoom = e["PreViewRoom"];
    m.GKModel = e["GKModel"];
    m.GKModelDir = e["GKModelDir"];
    m.Igad = e["Igad"];
    maps[m.Id] = std::move(m);
  });
  bool pastLists = false;  // the configuration from the first Type of Id 5 or more on is not read
  yb::ForEachXmlChild(doc, "Configuration", "Type", [&](const BREL_CXmlElem& t, const BREL_CXmlElemList& types, int i) {
    // Order in the file matters: with types 0, 1, 5, 2 the last is ignored too.
    if (pastLists) return;
    const int32_t type = TextToInt(t["Id"]);
    if (type >= 5) {
      pastLists = true;
      return;
    }
    if (type < 0) {
      BREL_Print(1, "%s: Configuration Type %d has Id %d below 0, skipped", path.c_str(), i, type);
      return;
    }
    std::vector<int32_t>& list = lists[static_cast<size_t>(type)];
    // A repeated type replaces its earlier list; a type absent from the file keeps its old one.
    list.clear();
    yb::ForEachXmlChildAt(types, i, "Map", [&](const BREL_CXmlElem& m) { list.push_back(TextToInt(m["Id"])); });
  });
  return true;
}
