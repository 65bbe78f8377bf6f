#pragma once
// The computer-player list of co-op rooms and quests, and the ten quest
// tables (computer-player and player loadouts, allowed actions, objectives),
// keyed by the decimal text of their "Index".
#include <cstdint>
#include <map>
#include <string>

#include "Engine/scene/BrelString.h"

struct SAIListInfo {
  BrelString Name;
  BrelString Commet;
  int32_t Attribute_Index = -1;
  int32_t Avatar_Index = -1;
  int32_t Item_Index = -1;
  int32_t Skill_Index = -1;
  int32_t Emblem_Index = -1;
  int32_t Style = -1;
  int32_t Level = -1;
  int32_t Position = 0;
};

struct SQuestAttribute {
  std::string Index;
  float value[12] = {};
  int32_t level[12] = {};
  int32_t Type = 0;
};

struct SQuestAvatar {
  std::string Index;
  int32_t Sex = 0;
  int32_t value[13] = {};
  int32_t Type = 0;
};

struct SQuestItem {
  std::string Index;
  int32_t value[3] = {};
  int32_t Type = 0;
};

struct SQuestSkill {
  std::string Index;
  int32_t special[4] = {};  // node slots -4 to -1
  int32_t value[20] = {};
  int32_t Type = 0;
};

// Slots: 0 move, 1 normal shot, 2 auto shot, 3 auto pass, 4 steal, 5 push,
// 6 item, 7 special action, 8 ultra action, 9 skills menu.
struct SQuestFunction {
  static constexpr int kActionCount = 10;
  std::string Index;
  bool allowed[kActionCount] = {};
  int32_t Type = 0;  // 0 allows every action
};

struct SQuestObjectives {
  static constexpr int kCount = 25;
  std::string Index;
  int32_t Formula[kCount];  // -1: the objective does not count
  int32_t value[kCount] = {};
  SQuestObjectives() {
    for (int32_t& f : Formula) f = -1;
  }
};

struct SQuestEmblem {
  std::string Index;
  int32_t value[4] = {};
  int32_t Type = 0;
};

// Keyed assignment by "AI_Index". False when the file does not parse.
bool LoadAIList(const std::string& path, std::map<int32_t, SAIListInfo>& out);

// Each: keyed assignment by the "Index" text; a "Node" whose "Type" lies
// outside its table's slots is skipped and logged. False when the file does
// not parse.
bool LoadQuestAttributes(const std::string& path, const char* root, const char* entry,
                         std::map<std::string, SQuestAttribute>& out);
bool LoadQuestAvatars(const std::string& path, const char* root, const char* entry,
                      std::map<std::string, SQuestAvatar>& out);
bool LoadQuestItems(const std::string& path, const char* root, const char* entry,
                    std::map<std::string, SQuestItem>& out);
bool LoadQuestSkills(const std::string& path, std::map<std::string, SQuestSkill>& out);
bool LoadQuestFunctions(const std::string& path, std::map<std::string, SQuestFunction>& out);
// Whether the player-function record `f` allows `action` (no record: no).
bool QuestFunctionAllows(const SQuestFunction* f, int action);
bool LoadQuestObjectives(const std::string& path, std::map<std::string, SQuestObjectives>& out);
bool LoadQuestEmblems(const std::string& path, std::map<std::string, SQuestEmblem>& out);
