#pragma once
// Tuning values of the kick and ball physics: read from the tuning library
// (Settings.dll) of the installed application by id and cached at start-up. Replays store the cache as a
// block of 8-byte entries {int32 id, float32 value} in ascending id order,
// so that a replay plays with the values it was recorded with.
#include <cstdint>
#include <map>
#include <vector>

// The ids cached at start-up, in load order (104 of them).
const std::vector<int>& SettingTableIds();

// Empties the cache and fills it with every id of the list.
void LoadSettingTable();
// The cached value, else the library's text as a float (not cached), else a
// warning box and 0.
float GetSettingValue(int id);
// Writes min(capacity, 8 x cache size) bytes of the tuning block.
int SaveSettingValues(void* buffer, int capacity);
// Replaces the cache from a tuning block; uses whole entries only and
// returns the bytes used.
int RestoreSettingValues(const void* data, int length);

const std::map<int, float>& SettingCache();
