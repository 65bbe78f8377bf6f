#pragma once
// What a quest gives the players of its match. The single player takes the
// quest's first "Player" entry: its avatar, attribute, skill and item
// records each replace the player's own when their mode value is 1. Every
// computer player takes its "AI" entry: a look (the record's, the local
// player's, or the built-in one), attributes (the settings' defaults, the
// record's, the local player's, or the local player's scaled and
// shifted), emblems and items (the record's or the local player's), and
// its style. A record name the tables do not hold leaves that part as the
// mode value 0 would.
#include <cstdint>
#include <functional>
#include <string>

#include "data/QuestListRecords.h"
#include "data/QuestTables.h"

struct SQuestLocal {
  int32_t sex = 1;  // 1 male, else female
  int32_t look[12] = {};
  float attributes[12] = {};
  int32_t items[3] = {};
  int32_t emblems[4] = {};
};

struct SQuestLoadout {
  int32_t sex = 1;
  bool lookSet = false;
  int32_t look[12] = {};
  bool attributesSet = false;
  float attributes[12] = {};
  bool itemsSet = false;
  int32_t items[3] = {};
  bool emblemsSet = false;
  int32_t emblems[4] = {};
  // The three special actions (Z, X, C) and the ultimate action.
  bool skillsSet = false;
  int32_t specials[3] = {};
  int32_t ultimate = 0;
  int32_t style = 1001;
};

// The record tables by name (null for a name they do not hold).
struct SQuestLoadoutTables {
  std::function<const SQuestAvatar*(const std::string&)> playerAvatar, aiAvatar;
  std::function<const SQuestAttribute*(const std::string&)> playerAttribute, aiAttribute;
  std::function<const SQuestSkill*(const std::string&)> playerSkill;
  std::function<const SQuestItem*(const std::string&)> playerItem, aiItem;
  std::function<const SQuestEmblem*(const std::string&)> aiEmblem;
};
// The game data manager's tables.
SQuestLoadoutTables GameDataLoadoutTables();

SQuestLoadout QuestPlayerLoadout(const CQuestPlayerInfo& entry, const SQuestLoadoutTables& tables,
                                 const SQuestLocal& local);
// `defaults`: the settings' attribute defaults; `draw`: the C library's
// generator (the built-in look's variations are presentation only).
SQuestLoadout QuestAILoadout(const CQuestAIInfo& entry, const SQuestLoadoutTables& tables, const SQuestLocal& local,
                             const float (&defaults)[12], const std::function<int()>& draw);
// The look a computer player gets without an avatar record of mode 1 or 2.
void BuiltInQuestLook(int32_t sex, const std::function<int()>& draw, int32_t (&look)[12]);
// Decimal text of a record field; `fallback` when it is not a plain number.
int32_t QuestDecimalOr(const std::string& text, int32_t fallback);
