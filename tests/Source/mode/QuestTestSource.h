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
  return src;
}

// A quest client that sends nothing and has every refresh in.
struct CQuietQuestClient : IQuestClient {
  int32_t CurrentCharacterId() override { return 42; }
  int32_t OnlineFrames() override { return -1; }
  void SendQuestStart(int32_t, int32_t) override {}
  void SendQuestUpdate(int32_t, int32_t, int32_t) override {}
  void SendQuestFailed(int32_t, int32_t) override {}
  void SendQuestGiveUp(int32_t, int32_t) override {}
};
