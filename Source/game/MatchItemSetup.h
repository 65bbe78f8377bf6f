#pragma once
// What a match needs to know about match items and special actions: the
// room's rule (random drops, no items), the map's drop list and item
// dropper, and per player the carried items at the start and the ultimate
// action. Every client builds its world from the same set-up, so nothing
// here may come from one client's own inventory.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SMatchPlayerItems {
  int32_t playerId = -1;
  int32_t ultimateId = 0;  // 5000..5003, 0 none
  int32_t items[3] = {0, 0, 0};
};

struct SMatchItemSetup {
  // Items, boxes, droppers and specials in play at all.
  bool enabled = false;
  // Low nibble 1: boxes drop in front of players as they are made; 3: a
  // room without match items.
  int32_t roomRule = 1;
  // The map's drop list (ids repeated by their ratio) and how far in front
  // of a player a box lands.
  std::vector<int32_t> dropList;
  float dropDistance = 2.0f;
  // The item dropper's rule file and position text ("" rule: no dropper).
  std::string dropperRule;
  std::string dropperPosition = "0 0 0";
  // Where the item and action-item tables are read from when no data
  // manager holds them (headless tools).
  std::string dataRoot = ".";
  std::vector<SMatchPlayerItems> players;

  const SMatchPlayerItems* Find(int32_t playerId) const {
    for (const SMatchPlayerItems& p : players)
      if (p.playerId == playerId) return &p;
    return nullptr;
  }
};

class CMapInfo;
struct CMatchSetup;
struct SMatchPlayerInfo;

// The ids of the match items (the ones a player can carry into a match).
bool IsMatchItemId(int32_t id);

// The item set-up of a match from its room: the room's rule code, the
// map's drop list and first item dropper, and each player's ultimate action
// and carried items from his match record (the set-up every client shares, never one
// client's own inventory). `map` may be null (no drops, no dropper).
SMatchItemSetup MatchItemsFromRoom(const CMatchSetup& setup, const std::map<int32_t, SMatchPlayerInfo>& computers,
                                   const CMapInfo* map);
