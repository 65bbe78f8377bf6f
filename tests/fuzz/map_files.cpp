// A map's XML files: the first byte picks the map description (read with
// the goalkeeper, scene and tuning files it leads to), the scene file, the
// map tuning file or the material table; the rest is the file's text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/MapInfo.h"
#include "game/MaterialTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  static const std::string folder = fuzz::ScratchDir() + "/map/";
  SMapLoadSetup setup;
  setup.mapId = 1;
  setup.levelKind = 2;     // level 2, no draw
  setup.gameModeKind = 2;  // practice: the description is xml/map.xml
  const int pick = data[0] % 4;
  const char* names[4] = {"xml/map.xml", "xml/scene.xml", "xml/setting.xml", "xml/material.xml"};
  const std::string path = folder + names[pick];
  if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
  switch (pick) {
    case 0: {
      setup.mapFolder = folder;
      setup.settingsPath = folder + "xml/setting.xml";
      CMapInfo map(setup);
      for (int32_t id : {0, 1, 1000}) map.IsFiltered(id);
      map.GetGoalGatePosition(1);
      break;
    }
    case 1:
      CMapInfo(setup).LoadScene(path.c_str());
      break;
    case 2:
      CMapInfo(setup).LoadSettings(path.c_str());
      break;
    default: {
      CMaterialTable table;
      if (table.LoadMaterials(path.c_str())) table.GetMaterial("grass");
      break;
    }
  }
  fuzz::RemoveFile(path);
  return 0;
}
