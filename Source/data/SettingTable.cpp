/*
 * Keeps tuning values by id in one cache and converts that cache to and from a byte block.
 * LoadSettingTable fills it through GetSettingValue, which looks in the cache first and then asks
 * the application's resources. SaveSettingValues and RestoreSettingValues share the 8-byte entry
 * layout, and after a restore the lookups answer from the restored values.
 */
#include "data/SettingTable.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Platform/ByteOrder.h"
#include "data/AppResources.h"

namespace {

// An ordered map, because SaveSettingValues gets its ascending id order simply by walking it.
std::map<int, float> g_cache;

// Both ends are included: {101, 105} adds five ids and {701, 701} adds one.
void AddRange(std::vector<int>& ids, int first, int last) {
  for (int i = first; i <= last; ++i) ids.push_back(i);
}

}  // namespace

const std::vector<int>& SettingTableIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    const int ranges[][2] = {{101, 105}, {111, 116}, {121, 122}, {131, 133}, {201, 207}, {211, 216},
                             {221, 222}, {231, 233}, {301, 305}, {311, 316}, {321, 322}, {331, 333},
                             {401, 402}, {501, 503}, {511, 516}, {521, 522}, {601, 603}, {611, 616},
                             {621, 622}, {631, 635}, {701, 701}, {801, 805}, {807, 812}, {900, 902},
                             {1000, 1005}, {1101, 1104}};
    for (const auto& r : ranges) AddRange(v, r[0], r[1]);
    return v;
  }();
  return ids;
}

const std::map<int, float>& SettingCache() { return g_cache; }

void LoadSettingTable() {
  // Emptied first, since GetSettingValue would otherwise return the old values.
  g_cache.clear();
  // C++17 evaluates the right side first, so the lookup misses and reads the source; had the entry
  // been created before, it would find its own 0. A value that cannot be read is cached as 0, so
  // later calls return it without another warning.
  for (int id : SettingTableIds()) g_cache[id] = GetSettingValue(id);
}

float GetSettingValue(int id) {
  const auto it = g_cache.find(id);
  if (it != g_cache.end()) return it->second;
  if (const IAppResources* app = AppResources()) {
    char buffer[1024] = {};
    if (app->LoadTuningStringA(id, buffer, sizeof buffer) > 0)
      return BrelStringConverter::ToFloat(buffer);  // "C" locale, whatever the process's
  }
  const std::string text = "Error Configuration Type [#" + std::to_string(id) + "].";
  BREL_ShowMessageBox(text, "Warning", BREL_MB_ICONWARNING);
  return 0.0f;
}

int SaveSettingValues(void* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  std::vector<std::uint8_t> block(g_cache.size() * 8);
  std::size_t at = 0;
  for (const auto& [id, value] : g_cache) {
    std::uint32_t bits;
    // The bits are copied unchanged, and the fixed little-endian order makes the block independent
    // of the machine.
    std::memcpy(&bits, &value, 4);
    yb::StoreLE<std::int32_t>(block.data() + at, id);
    yb::StoreLE<std::uint32_t>(block.data() + at + 4, bits);
    at += 8;
  }
  // A small capacity can cut an entry: 20 bytes hold two entries and half of a third.
  // RestoreSettingValues rounds such a length down to 16.
  const int n = std::min<int>(capacity, static_cast<int>(block.size()));
  std::memcpy(buffer, block.data(), static_cast<std::size_t>(n));
  return n;
}

int RestoreSettingValues(const void* data, int length) {
  // Happens before the arguments are checked, so null or empty data leaves an empty cache and
  // lookups go back to the application's resources.
  g_cache.clear();
  if (!data || length <= 0) return 0;
  const int used = length / 8 * 8;
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (int at = 0; at < used; at += 8) {
    const auto id = yb::LoadLE<std::int32_t>(p + at);
    const auto bits = yb::LoadLE<std::uint32_t>(p + at + 4);
    float value;
    std::memcpy(&value, &bits, 4);
    g_cache[id] = value;
  }
  return used;
}
