// The normal match set up from the room: people stand at the room places
// they sit at and the mode's computer players at theirs, whatever room
// slots the people joined in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "loading/LoadingHost.h"
#include "game/RoomTeam.h"
#include "net/client/GameClient.h"
#include "net/client/MOGLobbyLists.h"

namespace {

struct Person {
  int slot;
  int seat;  // -1: no seat table told it yet
};

struct Case {
  const char* what;
  int mode;
  int seats;
  std::vector<Person> people;
  std::vector<int> computers;   // room places of the mode's computer players
  std::vector<int> wantPeople;  // the people's places, in the people's order
  std::vector<int> wantComputers;
};

std::vector<int> Keys(const MatchPlayerMap& m) {
  std::vector<int> keys;
  for (const auto& [key, p] : m) keys.push_back(key);
  return keys;
}

TEST(RoomMatchPlaces, PeopleStandAtTheirRoomPlaces) {
  const Case cases[] = {
      // Two people against one computer player: the second person joined
      // in slot 1 and sits at place 2, beside the first; the computer
      // player keeps place 1.
      {"2 v 1", 16, 3, {{0, 0}, {1, 2}}, {1}, {0, 2}, {1}},
      // Each person with a computer partner: people at 0 and 1.
      {"1 v 1 with partners", 18, 4, {{0, 0}, {1, 1}}, {2, 3}, {0, 1}, {2, 3}},
      // Two against two computer players.
      {"2 v 2", 17, 4, {{0, 0}, {1, 2}}, {1, 3}, {0, 2}, {1, 3}},
      // A normal room whose members swapped places.
      {"normal, moved", 1, 2, {{0, 1}, {1, 0}}, {}, {1, 0}, {}},
      // No seat table yet: the slot's place.
      {"normal, no seats told", 1, 2, {{0, -1}, {1, -1}}, {}, {0, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto client = std::make_unique<CGameClient>();
    for (const Person& p : c.people) {
      RoomSlotInfo* s = client->RoomSlotAt(p.slot);
      s->occupied = 1;
      s->playerId = 500 + static_cast<uint32_t>(p.slot);
      s->slotIndex = static_cast<uint8_t>(p.slot);
      s->seat = static_cast<int8_t>(p.seat);
    }
    SRoomAiSlot computers[kMatchRoomSlots];
    for (int place : c.computers) {
      computers[place].occupied = 1;
      computers[place].kind = 1;
      computers[place].networkId = 0x7D000000 + place;
    }
    SNormalMatchRoom room;
    room.gameTypeIndex = c.mode;
    room.seats = c.seats;
    ASSERT_TRUE(PrepareNormalMatch(room, &computers));
    const MatchPlayerMap& people = MatchSetupOfKind(1).players;
    const MatchPlayerMap& placed = ComputerPlayersOfKind(1);
    std::vector<int> wantKeys = c.wantPeople;
    std::sort(wantKeys.begin(), wantKeys.end());
    EXPECT_EQ(Keys(people), wantKeys);
    EXPECT_EQ(Keys(placed), c.wantComputers);
    // Each person keeps his room slot as player id, at his own place.
    for (size_t i = 0; i < c.people.size() && i < c.wantPeople.size(); ++i) {
      const auto it = people.find(c.wantPeople[i]);
      ASSERT_NE(it, people.end());
      EXPECT_EQ(it->second.playerId, c.people[i].slot);
      EXPECT_EQ(it->second.team, c.wantPeople[i] % 2);
    }
    // No stand-in took a place the mode gives a computer player or a person.
    for (const auto& [place, p] : placed) EXPECT_EQ(p.playerId, 0x7D000000 + place);
    client.reset();
    g_pGameClient = nullptr;
  }
}

// The own side of the match is the side of the place he sits at, by the
// rule the room screen colours and counts its teams by (even places blue,
// odd red), not the first or second half of the six places; his own record
// plays for the same side.
TEST(RoomMatchPlaces, TheOwnSideIsTheSideOfHisPlace) {
  const struct {
    int seat;
    int wantTeam;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seat);
    auto client = std::make_unique<CGameClient>();
    client->SetLocalPlayerId(4242);
    MOGGameRoomPlayerList list;
    auto me = std::make_unique<MOGPlayerInfo>();
    me->slot = 0;
    me->value1 = 4242;
    list.players[0] = std::move(me);
    client->OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(&list);
    client->RoomSlotAt(0)->seat = static_cast<int8_t>(c.seat);
    SNormalMatchRoom room;
    room.gameTypeIndex = 1;
    room.seats = 6;
    ASSERT_TRUE(PrepareNormalMatch(room));
    const CMatchSetup& setup = MatchSetupOfKind(1);
    EXPECT_EQ(setup.localTeam, c.wantTeam);
    EXPECT_EQ(TeamOfRoomPlace(c.seat), c.wantTeam);
    if (c.seat >= 0) {
      const auto own = setup.players.find(c.seat);
      ASSERT_NE(own, setup.players.end());
      EXPECT_EQ(own->second.team, setup.localTeam);
    }
    client.reset();
    g_pGameClient = nullptr;
  }
}

}  // namespace
