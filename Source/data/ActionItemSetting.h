#pragma once
// Action-item settings (up to three timed effects of a usable item on
// players and goalkeepers) and the two item-drop tables of the crowds.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/GrowArray.h"

struct SActionItemAttribute {
  int32_t AttributeId = 0;
  float Value = 0.0f;
};

// One effect; a UserTargetType still -1 after loading means "no effect".
struct SActionItemEffect {
  static constexpr int32_t kNoTarget = -1;

  int32_t UserTargetType = kNoTarget;
  int32_t EffectedAmount = 0;
  int32_t Time = 0;  // game frames, or -1
  CGrowArray<SActionItemAttribute> Attributes{16};
  float Fury = 0.0f;
  int32_t Catch = 0;  // target types 200 to 202 only
  int32_t Punch = 0;
  int32_t Miss = 0;

  bool IsPresent() const { return UserTargetType != kNoTarget; }
  static bool IsGoalkeeperTarget(int32_t type) { return type >= 200 && type <= 202; }
};

struct SActionItemSetting {
  int32_t Index = 0;
  bool GoalReset = false;
  bool HalftimeReset = false;
  bool SecondReset = false;
  SActionItemEffect Effects[3];
};

struct SItemDropRatio {
  int32_t ItemId = 0;
  int32_t Ratio = 0;
};

using ActionItemSettingMap = std::map<int32_t, SActionItemSetting>;
using ItemDropRatioTypeMap = std::map<int32_t, std::map<int32_t, SItemDropRatio>>;
// Type id -> pool of item counts, each count standing as often as its weight.
using ItemAutoDropTypeMap = std::map<int32_t, std::vector<int32_t>>;

// Each adds the file's entries to the map (first entry of a key stays);
// false when the file does not parse. Times in seconds become frames of `fps`.
bool LoadActionItemSettings(const std::string& path, uint32_t fps, ActionItemSettingMap& out);
bool LoadItemDropRatioTypes(const std::string& path, ItemDropRatioTypeMap& out);
bool LoadItemAutoDropTypes(const std::string& path, ItemAutoDropTypeMap& out);
// The pairs of an "Attribute" text: "id_value" parts separated by ';', at
// most five; a part without '_' is skipped and logged with `where`.
void ParseActionItemAttributes(const std::string& text, CGrowArray<SActionItemAttribute>& out, const char* where);
