// The room's mode reaches the normal match as its game type, and with it
// the rule that puts items on the pitch.
#include <gtest/gtest.h>

#include "game/MatchItemSetup.h"
#include "game/MatchRecord.h"
#include "gui/room/RoomWorld.h"
#include "gui/room/StageRoom.h"
#include "net/client/GameRuleTable.h"

namespace {

TEST(RoomMatchMode, TheMatchPlaysByTheRoomsModeRule) {
  const struct {
    uint16_t mode;
    uint16_t rule;
  } rows[] = {{0, 0x0000}, {1, 0x1001}, {5, 0x2002}, {8, 0x4001}, {13, 0x5002}, {16, 0x6102}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    SRoomMatchSetup m;
    m.mapId = 7;
    m.roomId = 1001;
    m.roomName = u"Room";
    m.mode = row.mode;
    m.startValue = 9;
    const SNormalMatchRoom room = NormalMatchRoomOf(m, 6);
    CMatchSetup setup;
    MatchPlayerMap computers;
    const SRoomAiSlot slots[kMatchRoomSlots];
    FillNormalMatchSetup(setup, computers, room, slots, SAttackZoneSettings{});
    EXPECT_EQ(setup.gameType, row.mode);
    EXPECT_EQ(setup.mapId, 7);
    EXPECT_EQ(setup.startValue, 9);
    EXPECT_EQ(MatchItemsFromRoom(setup, computers, nullptr).roomRule, row.rule);
  }
}

}  // namespace
