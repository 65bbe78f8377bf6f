#pragma once
// Quest records for tests: the quest list and objectives as loaded from
// the shipped tables, and record tables looked up by name.
#include <functional>
#include <map>
#include <string>

#include "mode/QuestMode.h"

template <typename R>
std::function<const R*(const std::string&)> In(const std::map<std::string, R>& table) {
  return [&table](const std::string& k) -> const R* {
    auto it = table.find(k);
    return it == table.end() ? nullptr : &it->second;
  };
}

// The quests of `list` with their objectives records from `objectives`.
inline SQuestSource ListSource(CQuestList& list, const std::map<std::string, SQuestObjectives>& objectives) {
  SQuestSource src;
  src.quest = [&list](int32_t id) -> const CQuestData* { return list.Find(id); };
  src.objectives = [&list, &objectives](int32_t id) -> const SQuestObjectives* {
    const CQuestData* q = list.Find(id);
    auto it = q ? objectives.find(q->m_strObjective) : objectives.end();
    return it == objectives.end() ? nullptr : &it->second;
  };
  src.objectivesMet = [find = src.objectives](int32_t id, const int32_t* counters, uint8_t* results) {
    const SQuestObjectives* o = find(id);
    return EvaluateQuestObjectives(o ? o->Formula : nullptr, o ? o->value : nullptr, counters, results);
  };
  return src;
}

// The shipped quest tables under Resource, as the program loads them: the
// quest list, the objectives and the records the quests' entries name.
struct SShippedQuestTables {
  CQuestList list;
  std::map<std::string, SQuestObjectives> objectives;
  std::map<std::string, SQuestAttribute> attributes, aiAttributes;
  std::map<std::string, SQuestItem> items, aiItems;
  std::map<std::string, SQuestAvatar> avatars, aiAvatars;
  std::map<std::string, SQuestSkill> skills;
  std::map<std::string, SQuestEmblem> emblems;
  std::map<std::string, SQuestFunction> functions;
  // False when a table does not load.
  bool Load() {
    const std::string root = YB_RESOURCE_DIR, quest = root + "/xml/Quest/";
    return list.Load(CQuestList::PathUnder(root + "/1033")) &&
           LoadQuestObjectives(quest + "Objectives.xml", objectives) &&
           LoadQuestAttributes(quest + "Player_Attribute.xml", "Player_AttributeInfo", "Player_Attribute",
                               attributes) &&
           LoadQuestAttributes(quest + "AI_Attribute.xml", "AI_AttributeInfo", "AI_Attribute", aiAttributes) &&
           LoadQuestItems(quest + "Player_Item.xml", "Player_ItemInfo", "Player_Item", items) &&
           LoadQuestItems(quest + "AI_Item.xml", "AI_ItemInfo", "AI_Item", aiItems) &&
           LoadQuestAvatars(quest + "Player_Avatar.xml", "Player_AvatarInfo", "Player_Avatar", avatars) &&
           LoadQuestAvatars(quest + "AI_Avatar.xml", "AI_AvatarInfo", "AI_Avatar", aiAvatars) &&
           LoadQuestSkills(quest + "Player_Skill.xml", skills) && LoadQuestEmblems(quest + "AI_Emblem.xml", emblems) &&
           LoadQuestFunctions(quest + "Player_Function.xml", functions);
  }
  // The quest mode's source over these tables.
  SQuestSource Source() {
    SQuestSource src = ListSource(list, objectives);
    src.tables = {In(avatars), In(aiAvatars), In(attributes), In(aiAttributes),
                  In(skills),  In(items),     In(aiItems),    In(emblems)};
    src.actionAllowed = [this](int32_t id, int code, bool) {
      const CQuestData* q = list.Find(id);
      auto it = q ? functions.find(q->m_strFunction) : functions.end();
      return QuestFunctionAllows(it == functions.end() ? nullptr : &it->second, code);
    };
    return src;
  }
};

// A quest client that sends nothing and has every refresh in.
struct CQuietQuestClient : IQuestClient {
  int32_t CurrentCharacterId() override { return 42; }
  int32_t OnlineFrames() override { return -1; }
  void SendQuestStart(int32_t, int32_t) override {}
  void SendQuestUpdate(int32_t, int32_t, int32_t) override {}
  void SendQuestFailed(int32_t, int32_t) override {}
  void SendQuestGiveUp(int32_t, int32_t) override {}
};
