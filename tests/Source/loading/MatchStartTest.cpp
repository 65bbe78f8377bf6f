#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "loading/MatchStart.h"
#include "net/client/RoomHandlers.h"

namespace {

// Room slots whose members carry other ids than the match records.
class Slots : public IRoomSlotSource {
 public:
  RoomSlotInfo slots[6];
  const RoomSlotInfo* GetRoomSlot(int slot) const override { return slot >= 0 && slot < 6 ? &slots[slot] : nullptr; }
  const RoomSlotInfo* GetRoomSlotBySeat(int) const override { return nullptr; }
};

TEST(MatchStart, TheRoomsMatchItemsComeFromItsGameTypeMapAndRecords) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  CMatchSetup setup;
  setup.Player(0).playerId = 0;
  setup.Player(0).character.SetInt(SMatchCharacterBlock::kUltimateOffset, 5001);
  setup.Player(3).playerId = 3;
  setup.Player(3).character.SetInt(SMatchCharacterBlock::kUltimateOffset, 5003);
  MatchPlayerMap computers;
  computers[1].playerId = 9001;
  computers[1].character.SetInt(SMatchCharacterBlock::kUltimateOffset, 5002);
  Slots room;
  room.slots[0].occupied = 1;
  room.slots[0].playerId = 3;  // the network id of slot 0 is another record's
  room.slots[3].occupied = 1;
  room.slots[3].playerId = 4711;
  struct Row {
    int32_t gameType;
    bool dropper;
  };
  // Game type 1 drops boxes (the map's dropper is for it), 3 has no items.
  for (const Row r : {Row{1, true}, Row{3, false}}) {
    setup.gameType = r.gameType;
    const SMatchItemSetup own = RoomMatchItems(setup, computers);
    EXPECT_TRUE(own.enabled);
    EXPECT_EQ(own.roomRule & 0xF, r.gameType);
    EXPECT_FALSE(own.dropList.empty());
    EXPECT_EQ(own.dropperRule.empty(), !r.dropper);
    ASSERT_NE(own.Find(3), nullptr);
    EXPECT_EQ(own.Find(3)->ultimateId, 5003);
    EXPECT_EQ(own.Find(9001)->ultimateId, 5002);
    const SMatchItemSetup named = RoomMatchItems(setup, computers, &room);
    ASSERT_EQ(named.players.size(), 3u);
    EXPECT_EQ(named.Find(3)->ultimateId, 5001);
    EXPECT_EQ(named.Find(4711)->ultimateId, 5003);
    EXPECT_EQ(named.Find(9001)->ultimateId, 5002);
    EXPECT_EQ(ToWorldSetup(setup, computers, 0, 1, SMatchTiming{}).items.dropperRule, own.dropperRule);
  }
  ASSERT_EQ(chdir(old), 0);
}

TEST(MatchStart, WorldSetUpTakesEveryPlayerBySlot) {
  CMatchSetup setup;
  setup.mapId = 0xFFFF;
  setup.introFlags = 1;
  setup.Player(4).playerId = 40;
  setup.Player(4).team = 0;
  setup.Player(0).playerId = 10;
  MatchPlayerMap computers;
  computers[1].playerId = 9001;
  computers[1].team = 1;
  SMatchTiming timing;
  timing.fps = 30;
  timing.matchFrames = 900;
  const SMatchSetup w = ToWorldSetup(setup, computers, 10, 77, timing);
  EXPECT_EQ(w.mapId, -1);  // a random map
  EXPECT_TRUE(w.intro);
  EXPECT_EQ(w.seed, 77u);
  EXPECT_EQ(w.ownId, 10);
  EXPECT_EQ(w.fps, 30);
  EXPECT_EQ(w.matchFrames, 900);
  ASSERT_EQ(w.slots.size(), 3u);
  EXPECT_EQ(w.slots[0].playerId, 10);
  EXPECT_EQ(w.slots[1].playerId, 9001);
  EXPECT_EQ(w.slots[1].team, 1);
  EXPECT_EQ(w.slots[2].playerId, 40);
  // Each label's name: the record's character, a computer player's too.
  EXPECT_EQ(w.LabelName(10), "player10");  // nameless records
  const auto name = [](SMatchPlayerInfo& p, const char* n) {
    for (size_t i = 0; n[i]; ++i) p.character.bytes[SMatchCharacterBlock::kNameOffset + 2 * i] = static_cast<uint8_t>(n[i]);
  };
  name(setup.Player(0), "Ann");
  name(computers[1], "Computer 2");
  const SMatchSetup named = ToWorldSetup(setup, computers, 10, 77, timing);
  EXPECT_EQ(named.LabelName(10), "Ann");
  EXPECT_EQ(named.LabelName(9001), "Computer 2");
  EXPECT_EQ(named.LabelName(40), "player40");
  // By the room slots' ids, as the world numbers the people: a person's
  // record is kept under his room place, his player id is his room slot
  // (Bea joined in slot 1 and sits at place 2).
  Slots room;
  room.slots[0].occupied = 1;
  room.slots[0].playerId = 4242;
  room.slots[1].occupied = 1;
  room.slots[1].playerId = 4343;
  CMatchSetup seated = setup;
  seated.Player(0).playerId = 0;
  seated.Player(2).playerId = 1;
  name(seated.Player(2), "Bea");
  SMatchSetup byRoom;
  byRoom.looks = MatchPlayerLooks(seated, computers, &room);
  EXPECT_EQ(byRoom.LabelName(4242), "Ann");
  EXPECT_EQ(byRoom.LabelName(4343), "Bea");
  EXPECT_EQ(byRoom.LabelName(9001), "Computer 2");
  setup.mapId = 7;
  setup.introFlags = 0x100;  // only the first byte is the intro flag
  const SMatchSetup v = ToWorldSetup(setup, {}, 10, 77, SMatchTiming{});
  EXPECT_EQ(v.mapId, 7);
  EXPECT_FALSE(v.intro);
  EXPECT_EQ(v.slots.size(), 2u);
}

TEST(MatchStart, TheWayBackAfterANormalMatch) {
  struct Case {
    const char* name;
    int gameType;
    int players;
    int computers;  // kept beside the set-up's players
    bool validResult;
    int32_t reason;
    bool replay;
    int type;
    int variant;
  };
  const Case cases[] = {
      {"normal end, three players", 1, 3, 0, true, 1, false, 3, 1},
      {"normal end, two players", 1, 2, 0, true, 1, false, 3, 2},
      {"normal end, one person and five computer players", 1, 1, 5, true, 1, false, 3, 1},
      {"normal end, one person and one computer player", 1, 1, 1, true, 1, false, 3, 2},
      {"no result screen game type (low bits 5)", 6, 3, 0, true, 1, false, 2, 2},
      {"replay", 1, 3, 0, true, 1, true, 2, 2},
      {"a player left, empty result", 1, 3, 0, false, 2, false, 2, 2},
      {"server result with first byte 0 (reason 6)", 1, 3, 0, false, 6, false, 2, 2},
      {"a player left, valid result", 1, 3, 0, true, 2, false, 3, 2},
      {"a player left, valid result, with computer players", 1, 1, 5, true, 2, false, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMatchSetup setup;
    setup.gameType = c.gameType;
    for (int i = 0; i < c.players; ++i) setup.Player(i);
    setup.result[0] = c.validResult ? 1 : 0;
    int variant = 0;
    EXPECT_EQ(NormalMatchExitType(setup, c.reason, c.replay, variant, c.computers), c.type);
    EXPECT_EQ(variant, c.variant);
  }
}

}  // namespace

// The world counts a person under his room slot's id (his look's), his
// record and result row name him by his row: the counts follow the look to
// the record. A computer player's id is the same in both; an id no look
// names, or a look without a record, stays as it was.
TEST(MatchStart, TheWorldsCountsGoToTheRecordsIds) {
  MatchPlayerMap players;
  players[0].playerId = 0;  // the person in room slot 0
  players[1].playerId = 0x7E000001;  // a computer player
  std::vector<SMatchPlayerLook> looks(3);
  looks[0].playerId = 4242;
  looks[0].slot = 0;
  looks[1].playerId = 0x7E000001;
  looks[1].slot = 1;
  looks[2].playerId = 4243;
  looks[2].slot = 4;  // no record in slot 4
  const std::vector<SMatchPlayerStats> stats = {{4242, 1, 0}, {0x7E000001, 2, 1}, {4243, 3, 3}, {99, 4, 4}};
  const std::vector<SMatchPlayerStats> named = StatsOfRecords(stats, looks, players);
  ASSERT_EQ(named.size(), stats.size());
  const int32_t wantIds[] = {0, 0x7E000001, 4243, 99};
  for (size_t i = 0; i < named.size(); ++i) {
    EXPECT_EQ(named[i].playerId, wantIds[i]) << i;
    EXPECT_EQ(named[i].goals, stats[i].goals) << i;
    EXPECT_EQ(named[i].assists, stats[i].assists) << i;
  }
}
