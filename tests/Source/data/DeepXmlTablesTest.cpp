// Tables and setting.xml nested far too deep are refused with a log line;
// the loaders keep their defaults and nothing overflows the stack.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DataTestSupport.h"
#include "data/GameSetting.h"
#include "data/MapTable.h"

namespace {

// <root><X><X>...<row .../>...</X></X></root>, `depth` elements deep.
std::string Deep(const std::string& root, const std::string& row, size_t depth) {
  std::string s = "<" + root + ">";
  for (size_t i = 2; i < depth; ++i) s += "<X>";
  s += row;
  for (size_t i = 2; i < depth; ++i) s += "</X>";
  return s + "</" + root + ">";
}

}  // namespace

TEST(DeepXmlTables, FiftyThousandLevelsAreRefusedWithALogLine) {
  datatest::ScratchDir dir;
  datatest::LogCapture log;
  const std::string settingPath = dir.File("setting.xml");
  std::ofstream(settingPath) << Deep("Setting", "<Item name=\"fps\" value=\"99\"/>", 50000);
  delete g_pGameSetting;
  g_pGameSetting = nullptr;
  new CGameSetting();
  const uint32_t fps = SETTINGS.fps;
  SETTINGS.LoadSettingXml(settingPath.c_str());
  EXPECT_EQ(SETTINGS.fps, fps);
  EXPECT_EQ(log.Count({"built-in defaults kept", "nested 50000 deep"}), 1);
  EXPECT_EQ(log.Count({"setting.xml refused"}), 1);
  delete g_pGameSetting;
  g_pGameSetting = nullptr;

  const std::string mapsPath = dir.File("maps.xml");
  std::ofstream(mapsPath) << Deep("List", "<Map Id=\"1\"/>", 50000);
  std::map<int32_t, SMapEntry> maps;
  MapLists lists;
  EXPECT_FALSE(LoadMaps(mapsPath, maps, lists));
  EXPECT_TRUE(maps.empty());
  EXPECT_EQ(log.Count({"maps.xml refused"}), 1);
}
