/*
 * Turns a filled match set-up, the computer-player map and an optional map into the plain item
 * set-up a match world starts from, reading only its arguments and the rule table.
 */
#include "game/MatchItemSetup.h"

#include "game/MapInfo.h"
#include "game/MatchRecord.h"
#include "net/client/GameRuleTable.h"

bool IsMatchItemId(int32_t id) {
  return (id >= 6000 && id <= 6018) || (id >= 8001 && id <= 8018) || id == 7000 || id == 7001;
}

SMatchItemSetup MatchItemsFromRoom(const CMatchSetup& setup, const std::map<int32_t, SMatchPlayerInfo>& computers,
                                   const CMapInfo* map) {
  SMatchItemSetup s;
  s.enabled = true;
  s.roomRule = GameRuleCode(setup.gameType);
  if (map != nullptr) {
    for (uint32_t id : map->m_itemDropList) s.dropList.push_back(static_cast<int32_t>(id));
    s.dropDistance = map->m_itemDropDistance;
    if (!map->m_transports.empty()) {
      const TransportRecord& t = map->m_transports.front();
      s.dropperRule = t.rule.c_str();
      s.dropperPosition = t.position.c_str();
    }
  }
  // Reads `p.character` alone, so persons and computer players go through the same path.
  auto add = [&s](const SMatchPlayerInfo& p) {
    SMatchPlayerItems items;
    items.playerId = p.playerId;
    items.ultimateId = p.character.UltimateAction();
    // The items worn in the open item slots, packed from the first; what is
    // not a match item carries nothing.
    int n = 0;
    // Bounded by both the array and the player's open slots; carried 6001, 0, 8002 with three open
    // slots become 6001, 8002, 0.
    for (int i = 0; i < 3 && i < p.itemSlots; ++i)
      if (const int32_t id = p.character.MatchItem(i); IsMatchItemId(id)) items.items[n++] = id;
    s.players.push_back(items);
  };
  for (const auto& [slot, p] : setup.players) add(p);
  // Persons go in first, so a computer player whose id is already listed is left out and `Find`
  // gives the person's entry.
  for (const auto& [slot, p] : computers)
    if (s.Find(p.playerId) == nullptr) add(p);
  return s;
}
