#include "data/MapTable.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Platform/TextConvert.h"
#include "data/DataServices.h"
#include "data/DataText.h"

using yb::data::TextToInt;

bool LoadMaps(const std::string& path, std::map<int32_t, SMapEntry>& maps, MapLists& lists) {
  BREL_CXmlElemList doc;
  if (!doc.ParseFile(path.c_str())) return false;
  BREL_CXmlElemList entries;
  doc.GetChildElemList("List", "Map", entries);
  for (int i = 0; i < entries.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    entries.GetElem(i, e);
    SMapEntry m;
    m.Id = TextToInt(e["Id"]);
    if (m.Id < 0) {
      BREL_Print(1, "%s: Map %d has Id %d below 0, skipped", path.c_str(), i, m.Id);
      continue;
    }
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
  }
  BREL_CXmlElemList types;
  doc.GetChildElemList("Configuration", "Type", types);
  for (int i = 0; i < types.GetElemNum(); ++i) {
    BREL_CXmlElem t;
    types.GetElem(i, t);
    const int32_t type = TextToInt(t["Id"]);
    if (type >= 5) break;  // the rest of the configuration is not read
    if (type < 0) {
      BREL_Print(1, "%s: Configuration Type %d has Id %d below 0, skipped", path.c_str(), i, type);
      continue;
    }
    std::vector<int32_t>& list = lists[static_cast<size_t>(type)];
    list.clear();
    BREL_CXmlElemList ids;
    types.GetChildElemList(i, "Map", ids);
    for (int j = 0; j < ids.GetElemNum(); ++j) {
      BREL_CXmlElem m;
      ids.GetElem(j, m);
      list.push_back(TextToInt(m["Id"]));
    }
  }
  return true;
}
