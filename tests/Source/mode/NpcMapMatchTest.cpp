// A room match on each map with NPCs, built as the program builds it: the
// room's records give the match items (the played map's drop list and each
// player's carried items), the normal mode's computer-player builder the
// world on the room's map. The world's characters see that map, and a
// second client predicting and rolling back every fifth frame stays
// hash-identical to the first on every frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "mode/AIWorldBuilder.h"
#include "actor/Player.h"
#include "game/MapInfo.h"
#include "loading/MatchStart.h"
#include "npc/MapNpcGroup.h"
#include "Source/npc/NpcFixtures.h"

namespace {

struct SRoomMap {
  int32_t mapId;
  const char* folder;
  int32_t carried;  // the test character's first item slot
};

// The room's records: one person wearing `carried` in item slot 17 and
// five computer players, on `mapId`.
CMatchSetup RoomRecords(int32_t mapId, int32_t carried, MatchPlayerMap& computers) {
  CMatchSetup records;
  records.mapId = mapId;
  records.gameType = 1;
  records.Player(0).playerId = 1;
  records.Player(0).team = 0;
  records.Player(0).itemSlots = 2;
  records.Player(0).character.SetInt(SMatchCharacterBlock::kMatchItemsOffset, carried);
  // The third slot is not open: what stands there stays home.
  records.Player(0).character.SetInt(SMatchCharacterBlock::kMatchItemsOffset + 8, 6002);
  for (int32_t i = 1; i < 6; ++i) {
    computers[i].playerId = 10 + i;
    computers[i].team = i < 3 ? 0 : 1;
  }
  return records;
}

struct SClient {
  explicit SClient(const SMatchSetup& s) {
    std::vector<SAISeat> seats;
    for (const SMatchSlot& slot : s.slots)
      if (slot.playerId != 1) seats.push_back(SAISeat{slot.playerId, 0, 1001, slot.team});
    builder.SetSeats(std::move(seats));
    mode.EnterMatch();
    ok = mode.CreateWorld(s, builder);
    mode.LinkScene();
  }
  CAIWorldBuilder builder{1};
  CGameModeBase mode{1};
  bool ok = false;
};

}  // namespace

TEST(NpcMapMatch, RoomMatchesOnTheNpcMapsSeeTheirMapAndAgreeAcrossRollback) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  const SRoomMap maps[] = {{2, "./Resource/map/beach/", 6001},
                           {3, "./Resource/map/temple/", 7001},
                           {6, "./Resource/map/river/", 7000},
                           {7, "./Resource/map/street/", 7000},
                           {10, "./Resource/map/training/", 6003}};
  for (const SRoomMap& m : maps) {
    SCOPED_TRACE(m.folder);
    MatchPlayerMap computers;
    const CMatchSetup records = RoomRecords(m.mapId, m.carried, computers);
    SMatchTiming timing;
    timing.matchFrames = 60 * 60;
    SMatchSetup setup = ToWorldSetup(records, computers, 1, 77, timing);
    setup.intro = false;
    setup.items = ModeMatchItems(1, records, computers);
    // The played map's own drop list (the river and street maps hold
    // BigMama's call).
    const bool bigMama = m.mapId == 6 || m.mapId == 7;
    EXPECT_EQ(std::count(setup.items.dropList.begin(), setup.items.dropList.end(), 7000) > 0, bigMama);
    ASSERT_NE(setup.items.Find(1), nullptr);
    EXPECT_EQ(setup.items.Find(1)->items[0], m.carried);
    EXPECT_EQ(setup.items.Find(1)->items[1], 0);

    SClient a(setup), b(setup);
    ASSERT_TRUE(a.ok && b.ok);
    const SActorContext& ctx = a.builder.Actors().Context();
    ASSERT_NE(ctx.mapInfo, nullptr);
    EXPECT_EQ(std::string(ctx.mapInfo->m_mapFolder), m.folder);
    const auto* npcs = dynamic_cast<const CMapNpcGroup*>(a.mode.World().FindActor(EMatchActorKind::MapNpcs, 0));
    ASSERT_NE(npcs, nullptr);
    EXPECT_GT(npcs->Size(), 0);
    // Every map's crowd loads (the map's seats, or its common crowd).
    EXPECT_TRUE(a.mode.World().FindActor(EMatchActorKind::Spectators, 0) != nullptr ||
                a.mode.World().FindActor(static_cast<EMatchActorKind>(8), 0) != nullptr);
    const auto it = ctx.players.find(1u);
    ASSERT_NE(it, ctx.players.end());
    ASSERT_GT(it->second->GetItemCount(), 0);
    EXPECT_EQ(it->second->GetItemAt(0)->id, m.carried);

    CActorInputGenerator gen(5);
    gen.SetItems(true);
    SMatchFrameInput input;
    for (uint32_t f = 1; f <= 1200; ++f) ASSERT_NO_FATAL_FAILURE(npctest::StepBoth(a, b, gen, f, input));
  }
}
