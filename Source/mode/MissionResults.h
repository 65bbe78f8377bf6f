#pragma once
// The server's mission replies applied to the mission records: the own
// results of every mission (message 0x8069, 20-byte entries) and the server
// best of one mission (message 0x806a, 76-byte entries). A reply whose
// count of entries does not fit its payload is refused whole and logged.
#include <cstddef>
#include <cstdint>

class CMissionTable;

constexpr size_t kMissionResultEntrySize = 20;
constexpr size_t kMissionRecordEntrySize = 76;
// The name field of a record entry: from byte 8 to the entry's end.
constexpr size_t kMissionRecordNameChars = (kMissionRecordEntrySize - 8) / 2;

// Each entry of a real mission sets its best score, its completed flag and
// its best medal (gold byte first). -1 when refused, else the entries
// applied.
int ApplyMissionResultEntries(CMissionTable& table, uint32_t count, const uint8_t* data, size_t size);

// The last entry's value and name become the mission's server best. False
// when refused or the mission is not a real record.
bool ApplyMissionRecordEntries(CMissionTable& table, int32_t missionId, uint32_t count, const uint8_t* data,
                               size_t size);
