// The normal match mode's own parts: where its computer players go, the
// server's result it keeps, and what the room handlers see of it.
#include "mode/GameMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "Ai/AIManager.h"
#include "Platform/ByteOrder.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelMesh.h"
#include "Engine/scene/BrelShader.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "actor/TeamKit.h"
#include "data/GameDataManager.h"
#include "loading/MatchStart.h"

namespace {

std::vector<int32_t> Teams(const SMatchSetup& s) {
  std::vector<int32_t> t;
  for (const SMatchSlot& slot : s.slots) t.push_back(slot.team);
  return t;
}

TEST(GameMode, ComputerPlayersGoAfterThePeopleOnTheSmallerSide) {
  struct Case {
    std::vector<int32_t> people;  // their teams
    std::vector<int32_t> seats;   // the seats' own teams (-1: none)
    std::vector<int32_t> teams;   // every slot's team after the people
  };
  const Case cases[] = {
      {{0}, {-1, -1, -1, -1, -1}, {0, 1, 1, 0, 1, 0}},
      {{0, 1}, {-1, -1}, {0, 1, 1, 0}},  // a tie goes to team 1
      {{0, 0, 0}, {-1, -1, -1}, {0, 0, 0, 1, 1, 1}},
      {{1}, {1, 0, -1}, {1, 1, 0, 0}},  // a seat's own team stands
      {{0}, {}, {0}},
  };
  for (const Case& c : cases) {
    CGameMode mode;
    std::vector<SAISeat> seats;
    for (size_t i = 0; i < c.seats.size(); ++i) {
      SAISeat s;
      s.playerId = 100 + static_cast<int32_t>(i);
      s.team = c.seats[i];
      seats.push_back(s);
    }
    mode.SetComputerSeats(seats);
    SMatchSetup setup;
    for (size_t i = 0; i < c.people.size(); ++i) setup.slots.push_back({static_cast<int32_t>(i + 1), c.people[i]});
    mode.AddComputerSlots(setup);
    EXPECT_EQ(Teams(setup), c.teams);
    for (size_t i = 0; i < c.seats.size(); ++i) EXPECT_EQ(setup.slots[c.people.size() + i].playerId, 100 + static_cast<int32_t>(i));
  }
}

TEST(GameMode, KeepsTheServersResultOfTheMatchItRuns) {
  CGameMode mode;
  EXPECT_EQ(g_pGameMode, &mode);
  EXPECT_EQ(mode.MatchPhase(), 0);  // not running: the room handlers leave it alone
  mode.EnterMatch();
  EXPECT_EQ(mode.m_bActive, 1);
  EXPECT_EQ(mode.MatchPhase(), kMatchPhasePlaying);
  std::vector<uint8_t> result(CGameMode::kResultSize, 0);
  result[0] = 1;
  result[338] = 2;
  mode.OnMatchResult(result.data(), static_cast<uint32_t>(result.size() - 1));  // short: refused
  EXPECT_TRUE(mode.ServerResult().empty());
  mode.OnMatchResult(nullptr, 400);
  EXPECT_TRUE(mode.ServerResult().empty());
  result.push_back(7);  // longer than a result: the record's own bytes are kept
  mode.OnMatchResult(result.data(), static_cast<uint32_t>(result.size()));
  ASSERT_EQ(mode.ServerResult().size(), CGameMode::kResultSize);
  EXPECT_EQ(mode.ServerResult()[338], 2);
  mode.ExitMatch();
  EXPECT_EQ(mode.m_bActive, 0);
  EXPECT_EQ(mode.ServerResult().size(), CGameMode::kResultSize);  // kept for the way back
  mode.EnterMatch();
  EXPECT_TRUE(mode.ServerResult().empty());  // a new match starts without one
}

// The save question comes to a character whose ticket places hold the
// replay ticket (in any of the sixteen), never in an event channel; the
// official replay ticket alone does not bring it.
TEST(GameMode, TheReplayOfferFollowsTheReplayTicketInUse) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CGameDataManager* saved = g_pGameDataManager;
  {
    CGameDataManager data;
    struct Case {
      const char* what;
      int slot;                  // the current slot, -1 none
      std::vector<uint16_t> places;
      uint32_t channel;
      bool offered;
    };
    const Case cases[] = {
        {"in the first place", 0, {9008}, 1, true},
        {"in the last place", 1, {9001, 9007, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9008}, 3, true},
        {"only the official ticket", 0, {9007}, 1, false},
        {"no ticket", 2, {}, 1, false},
        {"an event channel", 0, {9008}, 6, false},
        {"no character chosen", -1, {9008}, 1, false},
    };
    for (const Case& c : cases) {
      for (SCharacterRecord& r : data.m_Account.m_aCharacters) std::fill(std::begin(r.m_aData), std::end(r.m_aData), 0);
      data.m_Account.m_iCurCharacter = c.slot;
      for (size_t i = 0; c.slot >= 0 && i < c.places.size(); ++i)
        yb::StoreLE<uint16_t>(data.m_Account.m_aCharacters[c.slot].m_aData + 958 + 2 * i, c.places[i]);
      // The other slots hold the ticket too: only the current one counts.
      if (c.slot < 0) yb::StoreLE<uint16_t>(data.m_Account.m_aCharacters[0].m_aData + 958, 9008);
      data.m_Account.m_CurChannel.m_uId = c.channel;
      EXPECT_EQ(CGameMode::HoldsReplayTicket(), c.offered) << c.what;
    }
  }
  g_pGameDataManager = saved;
}

// The program's set-up of a normal match on the default pitch (map 1):
// records with their start entries and formation rows, as the room gives
// them, through the world set-up into the mode's own builder.
TEST(GameMode, PlayersStartAtTheMapsFormationCellsAndChangePlacesWithThePeriods) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CMatchSetup room;
  room.mapId = 1;
  struct Seat {
    int32_t slot, id, team, row;
  };
  // Team 0: two in row 0 (cells 0 and 2); team 1: one in row 1, one in
  // row 2 (cells 4 and 8).
  for (const Seat& s : {Seat{0, 1, 0, 0}, Seat{2, 2, 0, 0}, Seat{3, 3, 1, 1}, Seat{4, 4, 1, 2}}) {
    SMatchPlayerInfo& p = room.Player(s.slot);
    p.playerId = s.id;
    p.team = s.team;
    p.slot = s.slot;
    p.position = s.row;
  }
  SMatchTiming timing;
  timing.matchFrames = 60 * 60;
  const SMatchSetup setup = ToWorldSetup(room, {}, 1, 5, timing);
  CGameMode mode;
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(setup, *mode.WorldBuilder()));
  const auto player = [&](int32_t id) { return dynamic_cast<CPlayer*>(mode.World().FindPlayer(id)); };
  struct Want {
    int32_t id;
    BrelVec3 first, half, second;
    float firstYaw;
  };
  const Want wants[] = {
      {1, {-3, 0, 6}, {-2, 0, 12}, {3, 0, -6}, BrelMath::HALF_PI},      // H0
      {2, {-3, 0, -6}, {-6, 0, 12}, {3, 0, 6}, BrelMath::HALF_PI},      // H2
      {3, {9, 0, 0}, {10, 0, -12}, {-9, 0, 0}, BrelMath::PI + BrelMath::HALF_PI},    // A4
      {4, {15, 0, 6}, {18, 0, -12}, {-15, 0, -6}, BrelMath::PI + BrelMath::HALF_PI},  // A8
  };
  const auto expectAt = [](const BrelVec3& got, const BrelVec3& want, int32_t id, const char* period) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << id << " " << period;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << id << " " << period;
  };
  for (const Want& w : wants) {
    ASSERT_NE(player(w.id), nullptr);
    expectAt(player(w.id)->Position(), w.first, w.id, "First");
    EXPECT_NEAR(player(w.id)->StartYaw(), w.firstYaw, 1e-4f);
  }
  // The ball comes from the map's records: its position, the two goal
  // gates with their sides in each half and their posts, the materials of
  // the map's material file.
  const auto* ball = dynamic_cast<const CBall*>(mode.World().Ball());
  ASSERT_NE(ball, nullptr);
  EXPECT_NEAR(ball->SimPosition().y, 0.2f + ball->Radius(), 1e-5f);
  ASSERT_EQ(ball->Gates().size(), 2u);
  const SBallGate& home = ball->Gates()[0];
  EXPECT_EQ(home.position.x, -20.0f);
  EXPECT_EQ(home.firstTeam, 0);
  EXPECT_EQ(home.secondTeam, 1);
  EXPECT_NEAR(home.postA.z, 2.0f, 1e-3f);
  EXPECT_NEAR(home.postB.z, -2.0f, 1e-3f);
  EXPECT_EQ(ball->Gates()[1].firstTeam, 1);
  bool known = false;
  EXPECT_EQ(ball->MaterialOf("model/goalnet", &known).spring, 0.1f);
  EXPECT_TRUE(known);
  const auto* ai = dynamic_cast<const CAIManager*>(mode.World().FindActor(kAIManagerKind, 0));
  ASSERT_NE(ai, nullptr);
  const bool halfBefore = ai->Grid().front().half;
  // The break lines them up; its kick-off reset puts them there and
  // changes the computer players' field halves; the second half swaps
  // ends.
  mode.StartHalfTime();
  mode.ResetForKickOff();
  for (const Want& w : wants) expectAt(player(w.id)->Position(), w.half, w.id, "Half");
  EXPECT_NE(ai->Grid().front().half, halfBefore);
  mode.StartSecondHalf();
  for (const Want& w : wants) expectAt(player(w.id)->StartPosition(), w.second, w.id, "Second");
  // The match's resource groups hold its map's folder, once a match, and
  // go with the match.
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  EXPECT_EQ(groups.GetLocations("Map"), std::vector<BrelString>{BrelString("./Resource/map/default/")});
  mode.ExitMatch();
  EXPECT_FALSE(groups.IsExistsResourceGroup("Map"));
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(setup, *mode.WorldBuilder()));
  EXPECT_EQ(groups.GetLocations("Map").size(), 1u);
  mode.ExitMatch();
}

// Every field player is dressed from his record's ids, on the shipped item
// table: the clothes he bought, whichever team he plays for (the room and
// the wardrobe show him in them), and the team's whole look for a record
// without ids.
TEST(GameMode, PlayersWearTheirRecordsLook) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CGameDataManager* saved = g_pGameDataManager;
  {
    CGameDataManager data;  // the shipped tables, as the program loads them
    CMatchSetup room;
    room.mapId = 1;
    struct Seat {
      int32_t slot, id, team;
      std::array<int32_t, 12> parts;
    };
    const Seat seats[] = {
        {0, 1, 0, {1101, 1802, 1201, 1301, 1401, 0, 0, 0, 0, 0, 0, 0}},  // the red jersey, on team 0
        {3, 2, 1, {1101, 1801, 1701, 1701, 1402, 0, 0, 0, 0, 0, 0, 0}},  // a tracksuit
        {4, 3, 1, {}},                                                     // no character
        {1, 4, 1, {1102, 0, 1202, 1302, 1402, 0, 0, 0, 0, 0, 0, 0}},      // no face named
    };
  for (const Seat& s : seats) {
      SMatchPlayerInfo& p = room.Player(s.slot);
      p.playerId = s.id;
      p.team = s.team;
      p.slot = s.slot;
      for (int i = 0; i < 12; ++i) p.character.SetInt(SMatchCharacterBlock::kPartsOffset + 4 * static_cast<size_t>(i), s.parts[static_cast<size_t>(i)]);
    }
    SMatchTiming timing;
    timing.matchFrames = 60 * 60;
    CGameMode mode;
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(ToWorldSetup(room, {}, 1, 5, timing), *mode.WorldBuilder()));
    const auto slots = [&](int32_t id) {
      const auto* p = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(id));
      return p != nullptr ? p->Appearance().Slots() : AppearanceSlots{};
    };
    using S = AppearanceSlots;
    EXPECT_EQ(slots(1), (S{1101, 1802, 1201, 1301, 1401, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slots(2), (S{1101, 1801, 1701, 1701, 1402, 0, 0, 0, 0, 0, 0, 0}));
    // Team 1's look (the red away kit), and its face where none is named.
    EXPECT_EQ(slots(3), (S{1101, 1801, 1201, 1301, 1402, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slots(4), (S{1102, 1801, 1202, 1302, 1402, 0, 0, 0, 0, 0, 0, 0}));
    // The jersey and the shorts hang under the body's "top" bone.
    auto* home = dynamic_cast<CPlayer*>(mode.World().FindPlayer(1));
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->GetSubHierarchy("top"), nullptr);
    EXPECT_EQ(home->GetSubHierarchy("top")->GetChildCount(), 2);
    mode.ExitMatch();  // the players give their model groups back while the tables stand
  }
  g_pGameDataManager = saved;
}

// The colour a figure's garment is drawn in: the first private shader copy
// under the node whose name ends in `suffix` (alpha 0: none found, or the
// texture's own colours).
BrelColor GarmentColour(const BrelHierarchy& node, const std::string& suffix) {
  if (const auto* e = dynamic_cast<const BrelEntity*>(&node); e != nullptr && e->GetMesh())
    for (size_t i = 0; i < e->GetMesh()->GetMaterials().size(); ++i) {
      const BrelShaderPtr s = e->GetMesh()->GetShader(static_cast<int>(i));
      const std::string name = s ? std::string(s->GetName()) : std::string();
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return s->GetBestTechnique()->GetPass(0)->GetRecolour();
    }
  for (int i = 0; i < node.GetChildCount(); ++i) {
    const BrelColor c = GarmentColour(*node.GetChild(i), suffix);
    if (c.a > 0.0f) return c;
  }
  return BrelColor(0, 0, 0, 0);
}

// In their own clothes the sides still read apart: every field player's
// shirt and shorts are drawn in his side's colour (the one of his label,
// ring and plates), the red jersey and shorts on team 0 blue; each keeper
// wears his shirt in the side's light shade and his shorts in its colour.
// The record's clothes stay his.
TEST(GameMode, KitsAndKeepersShowTheSidesColour) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CGameDataManager* saved = g_pGameDataManager;
  {
    CGameDataManager data;
    CMatchSetup room;
    room.mapId = 1;
    const std::array<int32_t, 12> red = {1101, 1802, 1201, 1301, 1401, 0, 0, 0, 0, 0, 0, 0};
    const std::array<int32_t, 12> blue = {1101, 1801, 1202, 1302, 1402, 0, 0, 0, 0, 0, 0, 0};
    const struct {
      int32_t slot, id, team;
      const std::array<int32_t, 12>* parts;
    } seats[] = {{0, 1, 0, &red}, {1, 2, 1, &blue}, {2, 3, 0, &blue}, {3, 4, 1, &red}};
    for (const auto& st : seats) {
      SMatchPlayerInfo& p = room.Player(st.slot);
      p.playerId = st.id;
      p.team = st.team;
      p.slot = st.slot;
      for (int i = 0; i < 12; ++i)
        p.character.SetInt(SMatchCharacterBlock::kPartsOffset + 4 * static_cast<size_t>(i),
                           (*st.parts)[static_cast<size_t>(i)]);
    }
    SMatchTiming timing;
    timing.matchFrames = 60 * 60;
    CGameMode mode;
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(ToWorldSetup(room, {}, 1, 5, timing), *mode.WorldBuilder()));
    const auto side = [](int32_t team) {
      const std::array<float, 4> c = RgbColour(ShippedTeamKits().Colour(team));
      return BrelColor(c[0], c[1], c[2], c[3]);
    };
    for (const auto& st : seats) {
      SCOPED_TRACE(st.id);
      const auto* p = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(st.id));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Appearance().Slots()[kSlotUpper], static_cast<uint32_t>((*st.parts)[kSlotUpper]));
      EXPECT_EQ(GarmentColour(*p, "/upper"), side(st.team));
      EXPECT_EQ(GarmentColour(*p, "/lower"), side(st.team));
    }
    int keepers = 0;
    for (size_t i = 0; i < mode.World().ActorCount(); ++i)
      if (const auto* k = dynamic_cast<const CGoalKeeper*>(&mode.World().Actor(i))) {
        SCOPED_TRACE(k->Team());
        ++keepers;
        EXPECT_EQ(GarmentColour(*k, "skinTrousers"), side(k->Team()));
        const std::array<float, 4> light = RgbColour(ShippedTeamKits().KeeperColour(k->Team()));
        EXPECT_EQ(GarmentColour(*k, "skinUpper"), BrelColor(light[0], light[1], light[2], light[3]));
        EXPECT_NE(ShippedTeamKits().KeeperColour(k->Team()), ShippedTeamKits().Colour(k->Team()));
      }
    EXPECT_EQ(keepers, 2);
    mode.ExitMatch();
  }
  g_pGameDataManager = saved;
}

}  // namespace
