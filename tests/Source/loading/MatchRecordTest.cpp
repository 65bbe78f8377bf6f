#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ByteOrder.h"
#include "game/MatchRecord.h"

namespace {

SRoomAiSlot Slot(int32_t playerId, uint8_t kind = 0) {
  SRoomAiSlot s(kind);
  s.occupied = 1;
  s.playerId = playerId;
  s.networkId = 9000 + playerId;
  s.position = 2;
  s.itemSlots = 2;
  s.character.SetInt(0, 40 + playerId);
  s.character.bytes[4] = 'A';
  s.character.bytes[6] = static_cast<uint8_t>('0' + playerId);
  return s;
}

TEST(MatchRecord, DefaultsAndMapSubscript) {
  CMatchSetup setup;
  EXPECT_TRUE(setup.players.empty());
  SMatchPlayerInfo& p = setup.Player(4);
  EXPECT_EQ(p.playerId, -1);
  EXPECT_EQ(p.specialActionId, 1001);
  EXPECT_EQ(p.itemSlots, 3);
  EXPECT_EQ(p.position, 1);
  EXPECT_EQ(setup.PlayerCount(), 1);
  SRoomAiSlot s(5);
  EXPECT_EQ(s.kind, 5);
  EXPECT_EQ(s.position, 3);
  EXPECT_EQ(s.limits[0], 30);
  EXPECT_EQ(s.limits[1], 15);
}

// Slots 0, 1 and 4 keep their room index as key and get teams 0, 1, 0; a
// computer player goes to its own map with three item slots and its
// network id; a random map reads 65535 and -1.
TEST(MatchRecord, NormalMatchFromTheRoomSlots) {
  SRoomAiSlot slots[kMatchRoomSlots];
  slots[0] = Slot(1);
  slots[1] = Slot(2);
  slots[3] = Slot(3, 2);
  slots[4] = Slot(4);
  SNormalMatchRoom room;
  room.mapId = 0xFFFF;
  room.roomNumber = 12;
  room.name = u"room";
  room.gameTypeIndex = 3;
  room.startValue = 777;
  CMatchSetup setup;
  setup.result[0] = 1;
  setup.Player(5);  // left over from before: emptied
  MatchPlayerMap computers;
  FillNormalMatchSetup(setup, computers, room, slots, {1, 2.0f, 0.5f});
  EXPECT_EQ(setup.mapId, 65535);
  EXPECT_EQ(setup.requestedMapId, -1);
  EXPECT_EQ(setup.startValue, 777);
  EXPECT_EQ(setup.flags[0], 1);
  EXPECT_EQ(setup.flags[1], 0);
  EXPECT_EQ(setup.flags[2], 1);
  EXPECT_FALSE(setup.HasValidResult());
  ASSERT_EQ(setup.players.size(), 3u);
  const int keys[] = {0, 1, 4};
  const int teams[] = {0, 1, 0};
  int i = 0;
  for (const auto& [key, p] : setup.players) {
    EXPECT_EQ(key, keys[i]);
    EXPECT_EQ(p.slot, keys[i]);
    EXPECT_EQ(p.team, teams[i]);
    EXPECT_EQ(p.present, 1);
    EXPECT_EQ(p.itemSlots, 2);
    EXPECT_EQ(p.position, 2);
    EXPECT_EQ(p.attackZoneOn, 1);
    EXPECT_FLOAT_EQ(p.attackZoneAngle, 0.5f);
    ++i;
  }
  EXPECT_EQ(setup.players.at(4).character.Name(), u"A4");
  EXPECT_EQ(setup.players.at(4).character.CharacterNumber(), 44);
  ASSERT_EQ(computers.size(), 1u);
  EXPECT_EQ(computers.at(3).playerId, 9003);
  EXPECT_EQ(computers.at(3).itemSlots, 3);
  EXPECT_EQ(computers.at(3).computer, 1);
}

// Wire data: a block of the wrong size is an all-zero block; a name without
// its terminator stops at 32 characters; a short result is refused.
TEST(MatchRecord, BoundedReadsOfWireFields) {
  SMatchCharacterBlock block;
  uint8_t full[464];
  std::memset(full, 'x', sizeof full);
  EXPECT_TRUE(block.Assign(full, sizeof full));
  EXPECT_EQ(block.Name().size(), 32u);
  EXPECT_FALSE(block.Assign(full, 463));
  EXPECT_EQ(block.CharacterNumber(), 0);
  EXPECT_TRUE(block.Name().empty());
  EXPECT_FALSE(block.Assign(nullptr, 464));
  EXPECT_EQ(block.Part(12), 0);
  EXPECT_EQ(block.Counter(-1), 0);
  CMatchSetup setup;
  uint8_t result[400] = {1};
  EXPECT_FALSE(setup.SetResult(result, 351));
  EXPECT_FALSE(setup.HasValidResult());
  EXPECT_TRUE(setup.SetResult(result, 400));
  EXPECT_TRUE(setup.HasValidResult());
}

TEST(MatchRecord, SinglePlayKeepsTheMissionsGameTypeAndStartValue) {
  SSingleRoomRecord room;
  room.mapId = 30;
  room.gameTypeIndex = 7;
  SRoomAiSlot own = Slot(-2);
  for (int kind : {2, 3, 4}) {
    SCOPED_TRACE(kind);
    CMatchSetup setup;
    setup.gameType = 99;
    setup.startValue = 98;
    setup.finishedType = 5;
    FillSinglePlaySetup(setup, kind, room, own, 0, 1234, {});
    EXPECT_EQ(setup.gameType, kind == 3 ? 99 : 7);
    EXPECT_EQ(setup.startValue, kind == 3 ? 98 : 1234);
    EXPECT_EQ(setup.finishedType, 0);
    ASSERT_EQ(setup.players.size(), 1u);
    const SMatchPlayerInfo& p = setup.players.at(0);
    EXPECT_EQ(p.playerId, -2);
    EXPECT_EQ(p.present, 0);
    EXPECT_EQ(p.position, 1);
    EXPECT_EQ(p.itemSlots, 3);
  }
}

}  // namespace

// The result rows count in the people's character blocks: a person's row
// is its player id; the outcome, the experience gained (signed) and the
// player's own goals and assists add up; a record without a row (a player
// id outside 0 to 5) keeps its counters.
TEST(MatchRecord, TheResultCountsInTheCareerCounters) {
  MatchPlayerMap players;
  const int32_t ids[] = {0, 3, 7};
  for (int slot = 0; slot < 3; ++slot) {
    SMatchPlayerInfo& p = players[slot];
    p.slot = slot;
    p.playerId = ids[slot];
    for (int i = 0; i < 5; ++i) p.character.SetInt(SMatchCharacterBlock::kCountersOffset + 4 * i, 100 * (i + 1));
  }
  uint8_t result[kMatchResultBlockSize] = {};
  result[0] = 1;
  result[338 + 0] = 0;  // won
  result[338 + 3] = 2;  // drawn
  yb::StoreLE<int16_t>(result + 244 + 0, 25);
  yb::StoreLE<int16_t>(result + 244 + 6, -4);
  const std::vector<SMatchPlayerStats> stats = {{0, 2, 1}, {3, 0, 4}, {7, 9, 9}};
  CountMatchInRecords(players, result, stats);
  struct Want {
    int slot;
    int32_t counters[5];  // matches, wins, experience, goals, assists
  };
  const Want wants[] = {
      {0, {101, 201, 325, 402, 501}},
      {1, {101, 200, 296, 400, 504}},
      {2, {100, 200, 300, 400, 500}},
  };
  for (const Want& w : wants)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(players[w.slot].character.Counter(i), w.counters[i]) << w.slot << ":" << i;
}
