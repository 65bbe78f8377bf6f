#pragma once
// Tables about player characters: the level-up costs of the twelve
// trainable attributes and the body values per level, the profile texts of
// the selectable characters, and the super-star presets.
#include <cstdint>
#include <array>
#include <map>
#include <string>

#include "Engine/scene/BrelString.h"

struct SLevelupEntry {
  uint32_t first = 0;
  uint32_t second = 0;
  int32_t kind = 1;  // payment kind: 1 own points, 2 account star points
};

struct SLevelupTable {
  static constexpr int kLevelCount = 50;
  static constexpr int kAttributeCount = 12;
  // Attribute names in array order.
  static const char* const kAttributeNames[kAttributeCount];
  enum Attribute {
    KICKPOWER, PASSPOWER, STARPOINTUP, KICKPREISION, DRIBBLESPEED, RUNNINGSPEED,
    KEEPING, BALANCE, INITFURY, FURYINC, AZONEACT, AZONEEFF,
  };

  SLevelupEntry attributes[kAttributeCount][kLevelCount];
  int32_t heart[kLevelCount] = {};
  int32_t brain[kLevelCount] = {};
  int32_t leg[kLevelCount] = {};
  int32_t foot[kLevelCount] = {};
};

struct SCharInfo {
  BrelString Name;
  BrelString Sex;
  BrelString Hobby;
  BrelString Dream;
  BrelString Favorite;
  BrelString Discribe;
};

struct SSuperStar {
  BrelString name;
  int32_t heart = 0;
  int32_t brain = 0;
  int32_t leg = 0;
  int32_t foot = 0;
};

// Level slot n from the n-th "Level" element; elements beyond the 50 slots
// are skipped and logged. False when the file does not parse.
bool LoadLevelup(const std::string& path, SLevelupTable& out);
// Keyed assignment by "Index".
bool LoadChars(const std::string& path, std::map<int32_t, SCharInfo>& out);
// The twelve look parts (hair, face, upper, lower, shoes, pr and the six
// accessories) of the first default character of each sex: [0] boy (sex
// 1), [1] girl (sex 2), from the creation's DefaultCharacter.xml. A sex
// without a character there keeps its look. False when the file does not
// parse.
using DefaultLooks = std::array<std::array<uint32_t, 12>, 2>;
bool LoadDefaultLooks(const std::string& path, DefaultLooks& out);
// Emptied first, then keyed by position counted from 1.
bool LoadSuperStars(const std::string& path, std::map<int32_t, SSuperStar>& out);
