// The whole start-up load of the embedded data set: the settings dictionary
// with setting.xml, then the data manager with every table and the option
// file (written back when the manager goes), both reading from the working
// folder as the program does. Beside it the floor: pugixml's own read and
// parse of the same table files by the same paths.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <pugixml.hpp>

#include <filesystem>
#include <string>

#include "data/GameDataManager.h"
#include "data/GameSetting.h"

namespace {

// Every iteration frees all it made. Left to itself the C library hands the
// heap's top back to the kernel and faults it in again on the next
// iteration, as often or as rarely as the heap's layout happens to make it;
// neither side's figure should depend on that, so the heap is kept.
const int g_keepHeap = mallopt(M_TRIM_THRESHOLD, 256 << 20);

struct Scratch {
  Scratch() {
    char tmpl[] = "/tmp/yb_bench_data_XXXXXX";
    path = mkdtemp(tmpl) ? tmpl : "";
    std::filesystem::create_directory_symlink(YB_RESOURCE_DIR, path + "/Resource");
    old = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~Scratch() {
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
  std::filesystem::path old;
};

void BM_LoadEmbeddedData(benchmark::State& state) {
  Scratch dir;
  size_t items = 0;
  for (auto _ : state) {
    new CGameSetting();
    auto* m = new CGameDataManager();
    items = m->m_apItems.Count();
    benchmark::DoNotOptimize(m);
    delete m;
    g_pGameDataManager = nullptr;
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_LoadEmbeddedData)->Unit(benchmark::kMillisecond);

void BM_LoadSettingsOnly(benchmark::State& state) {
  Scratch dir;
  for (auto _ : state) {
    new CGameSetting();
    benchmark::DoNotOptimize(g_pGameSetting->fps);
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
  }
}
BENCHMARK(BM_LoadSettingsOnly)->Unit(benchmark::kMicrosecond);

// The files the settings and the data manager read (the option file aside).
const char* const kTableFiles[] = {
    "xml/setting.xml", "xml/expression.xml", "xml/ItemDropRatioTypes.xml", "xml/ItemAutoDropRatioTypes.xml",
    "1033/Export/ItemInfo.xml", "1033/Export/ItemPriceInfo.xml", "1033/maps.xml", "1033/Export/Bonus.xml",
    "1033/Export/Levelup_C.xml", "xml/Export/ActionItemSettingInfo.xml", "1033/Export/AchieveTips.xml",
    "1033/Export/Char.xml", "xml/DefaultCharacter.xml", "1033/Export/SuperStar.xml", "1033/QuestList.xml", "1033/Export/AI_List.xml",
    "xml/Quest/AI_Attribute.xml", "xml/Quest/AI_Avatar.xml", "xml/Quest/AI_Item.xml",
    "xml/Quest/Player_Attribute.xml", "xml/Quest/Player_Avatar.xml", "xml/Quest/Player_Item.xml",
    "xml/Quest/Player_Skill.xml", "xml/Quest/Player_Function.xml", "xml/Quest/Objectives.xml",
    "xml/Quest/AI_Emblem.xml", "goalkeeper/xml/AntiAI.xml", "xml/BonusStarPoint.xml", "xml/CreateClubData.xml",
    "1033/Export/GUILD_Avatar.xml", "1033/Export/GUILD_Duty.xml", "1033/Export/GUILD_Level.xml",
    "1033/Export/GUILD_Power.xml", "1033/Export/ChatCmd.xml", "1033/Export/BonusSetGroup.xml",
    "xml/Export/ItemSet.xml", "xml/Export/SetCombine.xml",
};

void BM_PugixmlReadOfTheTables(benchmark::State& state) {
  Scratch dir;
  for (auto _ : state) {
    for (const char* f : kTableFiles) {
      pugi::xml_document doc;
      const pugi::xml_parse_result r = doc.load_file((std::string("Resource/") + f).c_str());
      if (!r) state.SkipWithError(f);
      benchmark::DoNotOptimize(doc.first_child());
    }
  }
  state.counters["files"] = static_cast<double>(std::size(kTableFiles));
}
BENCHMARK(BM_PugixmlReadOfTheTables)->Unit(benchmark::kMillisecond);

}  // namespace
