// The room's item set-up of a match: the rule code of the room's game
// type, the embedded map's drop list and item dropper (only in rooms whose
// rule nibble is 1), and every player's ultimate action from the match
// records, computer players included.
#include <gtest/gtest.h>

#include "InSourceDir.h"
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "Source/game/TestRandom.h"
#include "data/MapTable.h"
#include "game/MapInfo.h"
#include "game/MatchItemSetup.h"
#include "game/MatchRecord.h"

namespace {

class MatchItemSetup : public InSourceDir {
 protected:
  void SetUp() override {
    InSourceDir::SetUp();
    ASSERT_TRUE(LoadMaps("./Resource/1033/maps.xml", m_maps, m_lists));
  }
  std::unique_ptr<CMapInfo> Map(int32_t ruleIndex) {
    SMapLoadSetup s;
    s.mapId = 1;
    s.ruleIndex = ruleIndex;
    s.UseMapTable(m_maps);
    s.random = &m_random;
    return std::make_unique<CMapInfo>(s);
  }
  static SMatchPlayerInfo Player(int32_t id, int32_t ultimate) {
    SMatchPlayerInfo p;
    p.playerId = id;
    p.character.SetInt(SMatchCharacterBlock::kUltimateOffset, ultimate);
    return p;
  }

  std::map<int32_t, SMapEntry> m_maps;
  MapLists m_lists;
  SeededRandom m_random{3};
};

TEST_F(MatchItemSetup, FromRoomMapAndRecords) {
  CMatchSetup room;
  room.players[0] = Player(1, 5000);
  room.players[1] = Player(2, 5003);
  MatchPlayerMap computers;
  computers[2] = Player(7, 5002);
  struct Row {
    int32_t gameType;
    uint16_t rule;
    bool dropper;
  };
  // Index 1 is rule 0x1001 (random drops), 3 is 0x1003 (no match items).
  const Row rows[] = {{1, 0x1001, true}, {3, 0x1003, false}};
  for (const Row& r : rows) {
    room.gameType = r.gameType;
    const auto map = Map(r.gameType);
    const SMatchItemSetup s = MatchItemsFromRoom(room, computers, map.get());
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.roomRule, r.rule);
    EXPECT_FALSE(s.dropList.empty());
    EXPECT_FLOAT_EQ(s.dropDistance, 3.0f);
    EXPECT_EQ(s.dropperRule.empty(), !r.dropper) << r.gameType;
    if (r.dropper) {
      EXPECT_EQ(s.dropperPosition, "6 0 0");
    }
    ASSERT_EQ(s.players.size(), 3u);
    EXPECT_EQ(s.Find(1)->ultimateId, 5000);
    EXPECT_EQ(s.Find(2)->ultimateId, 5003);
    EXPECT_EQ(s.Find(7)->ultimateId, 5002);
  }
  // Without a map: no drops and no dropper.
  const SMatchItemSetup bare = MatchItemsFromRoom(room, {}, nullptr);
  EXPECT_TRUE(bare.dropList.empty());
  EXPECT_TRUE(bare.dropperRule.empty());
  EXPECT_EQ(bare.players.size(), 2u);
}

}  // namespace
