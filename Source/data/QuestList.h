#pragma once
// The quest list of the quest mode, read at start-up from "QuestList.xml"
// under the localized data root: every quest's texts, rules, grade bonuses,
// computer players and player slots, keyed by quest index.
#include <cstdint>
#include <map>
#include <string>

#include "data/QuestListRecords.h"

class CQuestList {
 public:
  static constexpr int kObjectiveCount = 25;
  static constexpr int kActionCount = 10;
  static constexpr int kGameModeQuest = 4;
  // String-table id of the notice refusing action n is kFirstActionNotice + n.
  static constexpr int kFirstActionNotice = 45007;

  // The file under a data root ("<root>/QuestList.xml").
  static std::string PathUnder(const std::string& dataRoot);

  // Adds the file's quests by keyed assignment: a later quest with the same
  // index replaces the earlier one whole. False only when the file does not
  // parse; the list then stays as it was.
  bool Load(const std::string& path);

  const CQuestData* Find(int32_t questIndex) const;
  CQuestData* Find(int32_t questIndex);
  // Every quest back to state -1, progress 0.
  void ResetStates();

  std::map<int32_t, CQuestData> m_mapQuestList;
};

// Whether the player's counters meet every used objective. `formula`,
// `target` and `player` hold kObjectiveCount values each (operator codes and
// targets of the quest's objectives record, the player's counters); `results`
// (optional) receives one byte per objective. Operator codes: 0 >, 1 >=,
// 2 <, 3 <=, 4 ==, 5 !=; -1 marks an objective that does not count, any
// other code fails. Without an objectives record (`formula` null) the quest
// is not won and every result byte is 1.
bool EvaluateQuestObjectives(const int32_t* formula, const int32_t* target, const int32_t* player, uint8_t* results);

// UTF-8 to UTF-16 into one shared buffer of 1024 units, overwritten by the
// next call; null for a null text or one that needs more room. Copy the
// result at once.
const char16_t* Utf8ToWide(const char* text);
