/*
 * Copies little-endian server reply entries into the mission table's records. Both functions check
 * the entry count against the payload before reading a byte, then walk fixed-size entries by
 * offset.
 */
#include "mode/MissionResults.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/ByteOrder.h"
#include "data/MissionTable.h"

namespace {
bool Fits(uint32_t count, size_t entry, size_t size, const uint8_t* data, const char* what) {
  if (count == 0) return true;
  // The product is taken in 64 bits, since a large count times 76 would wrap in 32. Three result
  // entries need 60 bytes, and surplus bytes are accepted.
  if (data && static_cast<uint64_t>(count) * entry <= size) return true;
  std::fprintf(stderr, "mission: %s refused: %u entries of %zu bytes in %zu bytes\n", what, count, entry, size);
  return false;
}

float LoadFloat(const uint8_t* p) {
  const uint32_t bits = yb::LoadLE<uint32_t>(p);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
}  // namespace

int ApplyMissionResultEntries(CMissionTable& table, uint32_t count, const uint8_t* data, size_t size) {
  if (!Fits(count, kMissionResultEntrySize, size, data, "mission results")) return -1;
  int applied = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = data + static_cast<size_t>(i) * kMissionResultEntrySize;
    SMissionInfo* m = table.GetMissionById(yb::LoadLE<int32_t>(e + 4));
    if (!m || m->IsNullMission()) continue;
    m->OwnResult = LoadFloat(e + 12);
    m->StateReceived = 1;
    // Bytes 18, 17 and 16 stand for medals 0, 1 and 2, so with 17 and 16 both set the medal is 1.
    m->Medal = e[18] ? 0 : e[17] ? 1 : e[16] ? 2 : -1;
    ++applied;
  }
  return applied;
}

bool ApplyMissionRecordEntries(CMissionTable& table, int32_t missionId, uint32_t count, const uint8_t* data,
                               size_t size) {
  if (!Fits(count, kMissionRecordEntrySize, size, data, "mission record")) return false;
  SMissionInfo* m = table.GetMissionById(missionId);
  if (!m || m->IsNullMission()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = data + static_cast<size_t>(i) * kMissionRecordEntrySize;
    m->ServerBest = LoadFloat(e + 4);
    std::u16string name;
    // The name ends at the first zero or after 34 characters, so a full field needs no terminator.
    for (size_t c = 0; c < kMissionRecordNameChars; ++c) {
      const char16_t ch = yb::LoadLE<uint16_t>(e + 8 + 2 * c);
      if (ch == 0) break;
      name += ch;
    }
    m->ServerBestHolder = BrelWString(name);
  }
  return true;
}
