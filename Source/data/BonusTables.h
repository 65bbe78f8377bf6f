#pragma once
// Reward tables: bonus definitions, star points per game mode and team
// size, bonus-set group texts and achievement tips.
#include <cstdint>
#include <map>
#include <string>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelWString.h"

struct SBonusInfo {
  int32_t Index = 0;
  int32_t Type = 0;
  int32_t Plus = 0;
  BrelString Description;
};

struct SBonusStarPoint {
  static constexpr int kGroupCount = 4;
  static constexpr int kValuesPerGroup = 12;
  static constexpr int kValueCount = kGroupCount * kValuesPerGroup;
  enum Group { BestAttacker, BestHelper, BestDefender, BestPlayer };
  // The attribute of value i: group i / 12, then the six places
  // First1v1 ... Second3v3, then the same six with "Bonus" in front.
  static std::string AttributeName(int i);

  int32_t values[kValueCount] = {};
  int32_t Get(int group, int place) const { return values[group * kValuesPerGroup + place]; }
};

struct SAchieveTip {
  int32_t type = 0;
  int32_t min = 0;
  int32_t max = 0;
  int32_t Value = 0;
  int32_t reserved = 0;
};

// Keyed assignment by "Index".
bool LoadBonus(const std::string& path, std::map<int32_t, SBonusInfo>& out);
// Emptied first; keyed assignment by "mode".
bool LoadBonusStarPoint(const std::string& path, std::map<int32_t, SBonusStarPoint>& out);
// Emptied once the file parsed; "\n" in a text becomes a line feed.
bool LoadBonusSetGroup(const std::string& path, std::map<int32_t, BrelWString>& out);
// Keyed assignment by "id".
bool LoadAchieveTips(const std::string& path, std::map<int32_t, SAchieveTip>& out);
