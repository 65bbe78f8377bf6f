// The lobby and room lists: full lists rebuild the kept lists (first record
// of a key kept, entries stepped past their ids and data, the walk kept
// inside the body), single records reach their handlers only, and the four
// guarded handlers have their exceptions reported.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "net/client/MOGClient.h"
#include "LobbyListsAccess.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Assembles a message body byte by byte. Fields are packed in call order with no alignment
// padding, so a test writes each gap of the wire layout itself with Zeros.
struct Builder {
  Bytes b;
  // T fixes the width on the wire, so callers name it: Put<uint16_t>(3) appends 03 00, while a
  // bare Put(3) would append four bytes.
  template <typename T>
  Builder& Put(T v) {
    uint8_t x[sizeof(T)];
    yb::StoreLE<T>(x, v);
    b.insert(b.end(), x, x + sizeof(T));
    return *this;
  }
  Builder& Zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  // A name field is always 32 UTF-16 units, 64 bytes. Shorter text is padded with zeros and longer
  // text is cut, so 32 or more characters leave no terminator.
  Builder& Text(const std::u16string& s) {
    for (size_t i = 0; i < 32; ++i) Put<char16_t>(i < s.size() ? s[i] : 0);
    return *this;
  }
  Builder& Raw(const Bytes& r) {
    b.insert(b.end(), r.begin(), r.end());
    return *this;
  }
};

// A room entry, list form (listForm) or message form.
Bytes Room(uint8_t index, uint16_t key, const std::vector<uint32_t>& ids, const Bytes& data, bool listForm = true) {
  // Both forms start alike up to the key at 0x44. The list form has two gaps of two bytes that the
  // message form lacks, so its ids start at 0x50 instead of 0x4C. Mixing up the forms would shift
  // the id count and the data length.
  Builder r;
  r.Put<uint8_t>(index).Zeros(1).Text(u"room").Put<uint8_t>(7).Zeros(1).Put<uint16_t>(key);
  if (listForm)
    r.Zeros(2).Put<uint8_t>(9).Put<uint8_t>(static_cast<uint8_t>(ids.size())).Zeros(2);
  else
    r.Put<uint8_t>(9).Put<uint8_t>(static_cast<uint8_t>(ids.size()));
  // The length counts the data only, not the ids in front of it, so a reader has to add four bytes
  // per id to find where the entry ends.
  r.Put<uint32_t>(static_cast<uint32_t>(data.size()));
  for (uint32_t id : ids) r.Put<uint32_t>(id);
  return r.Raw(data).b;
}

// A 16-byte head ending in the data length, then the data: Player(5, {1, 2}) gives 18 bytes.
Bytes Player(uint32_t id, const Bytes& data) {
  return Builder().Put<uint32_t>(id).Put<uint32_t>(1).Put<uint32_t>(2).Put<uint32_t>(static_cast<uint32_t>(data.size())).Raw(data).b;
}

// Stands in for the screens. Whole-list handlers are only counted, since the tests read the lists
// the client keeps, while single records are written to calls because their handler is where the
// tests see them.
class ListClient : public MOGClient {
 public:
  int playerLists = 0, roomLists = 0, pages = 0, roomPlayerLists = 0;
  std::vector<std::string> calls;
  Bytes addedRoomData;
  // A flag stays set until the test clears it, so each later call of that handler throws as well.
  bool throwOnAdd = false, throwOnUpdate = false;
  void OnMSG_BREL_B2F2C_LOBBY_PLAYERLIST(MOGGameLobbyPlayerInfoList*) override { ++playerLists; }
  void OnMSG_BREL_B2F2C_LOBBY_ROOMLIST(MOGGameLobbyRoomInfo*) override { ++roomLists; }
  void OnMSG_BREL_B2F2C_ROOMPAGE(MOGLobbyWaitRoomPageInfo*) override { ++pages; }
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(MOGGameRoomPlayerList*) override { ++roomPlayerLists; }
  void OnMSG_BREL_B2F2C_LOBBY_ROOM_ADD(MOGRoomRecord* r) override {
    calls.push_back("add " + std::to_string(r->roomKey));
    // Copied before the throw, so a test can check what arrived even when the handler fails, and
    // need not rely on the record after the call.
    addedRoomData.assign(r->roomData, r->roomData + r->roomDataLength);
    if (throwOnAdd) throw std::runtime_error("screen failed");
  }
  void OnMSG_BREL_B2F2C_LOBBY_ROOM_UPDATE(MOGRoomRecord* r) override {
    calls.push_back("update " + std::to_string(r->roomKey));
    if (throwOnUpdate) throw std::runtime_error("screen failed");
  }
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(MOGPlayerInfo* p) override {
    calls.push_back("join " + std::to_string(p->slot) + " master " + std::to_string(p->master));
  }
  void OnMSG_BREL_B2F2C_LOBBY_PLAYER_ADD(MOGLobbyPlayerInfo* p) override {
    calls.push_back("player " + std::to_string(p->playerId) + " data " + std::to_string(p->data.size()));
  }
};

// Collects message boxes as "text | caption" and answers each with 1, so a reported exception
// becomes a string to compare.
class LobbyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BREL_SetMessageBoxCapture([this](const BrelMessageBoxRecord& r) {
      boxes.push_back(r.text + " | " + r.caption);
      return 1;
    });
  }
  // The capture holds this fixture's address, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { BREL_SetMessageBoxCapture(nullptr); }
  ListClient client;
  std::vector<std::string> boxes;
};

TEST_F(LobbyListTest, ChannelListsKeepOneChannelAndIgnoreLobbiesBeforeIt) {
  Builder lobbies;
  // Two records of 140 bytes follow the count: 64 zero bytes, the name, three 16-bit numbers, a
  // gap and the id. The second one carries channel number 4 and id 701.
  lobbies.Put<uint16_t>(2);
  for (uint16_t i = 0; i < 2; ++i)
    lobbies.Zeros(64).Text(i ? u"Second" : u"First").Put<uint16_t>(i + 3).Put<uint16_t>(10).Put<uint16_t>(50).Zeros(2)
        .Put<uint32_t>(700u + i);
  // Lobbies before any channel list change nothing.
  OnMSG_Channel_LobbyInfoUpdate(client, lobbies.b.data(), static_cast<uint32_t>(lobbies.b.size()));
  EXPECT_EQ(client.GetChannelInfo().GetCount(), 0u);
  Builder names;
  names.Put<uint16_t>(3).Text(u"One").Text(u"Two").Text(u"Three");
  OnMSG_Channel_GameInfoUpdate(client, names.b.data(), static_cast<uint32_t>(names.b.size()));
  // Three names were sent but one channel is kept, the first.
  ASSERT_EQ(client.GetChannelInfo().GetCount(), 1u);
  const MOGChannelEntry* channel = client.GetChannelInfo().GetDefaultChannel();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->name, u"One");
  // The same body that was ignored above is now taken, so the channel's presence is what made the
  // difference.
  OnMSG_Channel_LobbyInfoUpdate(client, lobbies.b.data(), static_cast<uint32_t>(lobbies.b.size()));
  ASSERT_NE(MOGLobbyListsTestAccess::LobbyAt(*channel, 1), nullptr);
  // Nothing at place 2 means exactly two lobbies were kept.
  EXPECT_EQ(MOGLobbyListsTestAccess::LobbyAt(*channel, 2), nullptr);
  const CChannelInfo* second = MOGLobbyListsTestAccess::LobbyAt(*channel, 1);
  EXPECT_EQ(std::u16string(second->GetName()), u"Second");
  EXPECT_EQ(second->GetId(), 701u);
  EXPECT_EQ(second->GetChannelNumber(), 4u);
  EXPECT_EQ(second->GetPlayerCount(), 10);
  EXPECT_EQ(second->GetCapacity(), 50);
  // A count the body cannot hold changes nothing.
  names.b[0] = 9;
  // The body is still 194 bytes, enough for three names of 64 after the count, while nine would
  // need 578. The two lobbies still being there shows that the refused list did not replace the
  // channel.
  OnMSG_Channel_GameInfoUpdate(client, names.b.data(), static_cast<uint32_t>(names.b.size()));
  EXPECT_EQ(client.GetChannelInfo().GetDefaultChannel()->lobbies.size(), 2u);
}

TEST_F(LobbyListTest, RoomListsStepPastIdsAndDataAndKeepTheFirstOfAKey) {
  Builder page;
  page.Zeros(4).Put<uint16_t>(1).Put<uint8_t>(2).Put<uint8_t>(3).Put<uint8_t>(4).Put<uint8_t>(3).Zeros(2);
  const Bytes first = Room(1, 40, {7, 8}, {0xA1, 0xA2, 0xA3});
  // 80 bytes of head, 8 of ids and 3 of data make 91, which pins the builder to the list layout
  // before the client reads it.
  EXPECT_EQ(first.size(), 0x50u + 4 * 2 + 3);
  // The third entry repeats key 40 with other ids and data, so the checks below can tell whether
  // it replaced the first. Reaching key 41 needs the right step over the ids and data of the first
  // entry.
  page.Raw(first).Raw(Room(2, 41, {}, {})).Raw(Room(3, 40, {9}, {0xEE}));
  OnMSG_Lobby_RoomPage(client, page.b.data(), static_cast<uint32_t>(page.b.size()));
  EXPECT_EQ(client.pages, 1);
  const auto& rooms = client.GetRoomPageInfo().rooms;
  ASSERT_EQ(rooms.size(), 2u);
  const MOGRoomRecord& r = rooms.at(40);
  EXPECT_EQ(r.index, 1u);  // the first record of key 40 is kept
  EXPECT_EQ(r.name, u"room");
  EXPECT_EQ(r.value, 7);
  EXPECT_EQ(r.value2, 9u);
  EXPECT_EQ(r.playerIds, (std::set<uint32_t>{7, 8}));
  // Must stop the test on a mismatch, because the next line reads three bytes through the pointer.
  ASSERT_EQ(r.roomDataLength, 3u);
  EXPECT_EQ(Bytes(r.roomData, r.roomData + 3), (Bytes{0xA1, 0xA2, 0xA3}));
  // An entry without data has a null pointer, so code using roomData has to look at the length
  // first.
  EXPECT_EQ(rooms.at(41).roomData, nullptr);
  // A room count past the body: the walk ends at the body's end, the list
  // holds what was whole, the handler still runs.
  Builder list;
  // The last number is the announced room count, 5, though only two entries follow and the second
  // is cut short.
  list.Zeros(4).Text(u"a").Text(u"b").Put<uint16_t>(1).Put<uint16_t>(2).Put<uint16_t>(3).Put<uint16_t>(5);
  list.Raw(Room(1, 50, {1}, {0x10}));
  // Whole, this entry is 80 + 12 + 40 = 132 bytes. Without the last 10 its head and ids are
  // complete, but only 30 of the 40 announced data bytes remain, so it must not be kept.
  Bytes cut = Room(2, 51, {1, 2, 3}, Bytes(40, 0x20));
  cut.resize(cut.size() - 10);
  list.Raw(cut);
  OnMSG_Lobby_RoomList(client, list.b.data(), static_cast<uint32_t>(list.b.size()));
  EXPECT_EQ(client.roomLists, 1);
  // The count is kept as sent, so it can exceed the number of rooms held; loops should go by
  // rooms.
  EXPECT_EQ(client.GetLobbyRoomInfo().roomCount, 5u);
  EXPECT_EQ(client.GetLobbyRoomInfo().text2, u"b");
  EXPECT_EQ(client.GetLobbyRoomInfo().rooms.size(), 1u);
}

TEST_F(LobbyListTest, PlayerListsRebuildAndMarkTheMaster) {
  Builder empty;
  empty.Zeros(4).Put<uint16_t>(0).Zeros(2);
  OnMSG_Lobby_PlayerList(client, empty.b.data(), static_cast<uint32_t>(empty.b.size()));
  // An empty list is a valid message and still reaches its handler.
  EXPECT_EQ(client.playerLists, 1);
  EXPECT_TRUE(client.GetLobbyPlayerList().players.empty());
  Builder players;
  players.Zeros(4).Put<uint16_t>(2).Zeros(2).Raw(Player(5, {1, 2})).Raw(Player(6, {}));
  OnMSG_Lobby_PlayerList(client, players.b.data(), static_cast<uint32_t>(players.b.size()));
  ASSERT_EQ(client.GetLobbyPlayerList().players.size(), 2u);
  EXPECT_EQ(client.GetLobbyPlayerList().players.at(5)->data, (Bytes{1, 2}));
  OnMSG_Lobby_PlayerList(client, empty.b.data(), static_cast<uint32_t>(empty.b.size()));
  // Two players drop to none, so a full list replaces the kept one instead of being merged into
  // it.
  EXPECT_TRUE(client.GetLobbyPlayerList().players.empty());

  Builder room;
  // After the room number come the master's slot, 1, and the player count, 2.
  room.Zeros(4).Put<uint16_t>(77).Put<uint8_t>(1).Put<uint8_t>(2);
  // The two records differ only in their slot, so the master flag can come only from the header.
  for (uint8_t slot = 0; slot < 2; ++slot)
    room.Put<uint8_t>(slot).Zeros(3).Put<uint32_t>(10).Put<uint32_t>(11).Put<uint32_t>(1).Put<uint8_t>(0x30);
  OnMSG_Room_PlayerList(client, room.b.data(), static_cast<uint32_t>(room.b.size()));
  const auto& list = client.GetRoomPlayerList();
  EXPECT_EQ(list.roomNumber, 77u);
  ASSERT_EQ(list.players.size(), 2u);
  EXPECT_EQ(list.players.at(0)->master, 0);
  EXPECT_EQ(list.players.at(1)->master, 1);
  // A join record never carries the master flag.
  Builder join;
  // Uses slot 1, the master's slot in the list just taken, to show that the flag is not carried
  // over from there.
  join.Zeros(4).Put<uint32_t>(1).Put<uint32_t>(2).Zeros(4).Put<uint8_t>(1).Zeros(3).Put<uint32_t>(0);
  OnMSG_Room_PlayerJoin(client, join.b.data(), static_cast<uint32_t>(join.b.size()));
  EXPECT_EQ(client.calls, std::vector<std::string>{"join 1 master 0"});
}

TEST_F(LobbyListTest, SingleRecordsReachHandlersWithGuardedExceptions) {
  // Single records use the message form, whose ids start at 0x4C.
  const Bytes add = Room(1, 60, {3}, {0x5A, 0x5B}, false);
  client.throwOnAdd = true;
  OnMSG_Lobby_RoomAdd(client, add.data(), static_cast<uint32_t>(add.size()));
  // Comparing the whole vector also proves that the exception was reported once and did not leave
  // the routine.
  EXPECT_EQ(boxes, std::vector<std::string>{"error in function OnMSG_Lobby_RoomAdd() | BrelNet Client ERROR"});
  EXPECT_EQ(client.addedRoomData, (Bytes{0x5A, 0x5B}));
  EXPECT_TRUE(client.GetLobbyRoomInfo().rooms.empty());  // the kept list is not touched
  client.throwOnUpdate = true;
  // The update routine is not guarded: its handler's exception passes through to the caller.
  EXPECT_THROW(OnMSG_Lobby_RoomUpdate(client, add.data(), static_cast<uint32_t>(add.size())), std::runtime_error);
  const Bytes player = Player(9, {4, 4, 4});
  OnMSG_Lobby_PlayerAdd(client, player.data(), static_cast<uint32_t>(player.size()));
  EXPECT_EQ(client.calls.back(), "player 9 data 3");
  // A record whose data runs past the body reaches no handler.
  const size_t before = client.calls.size();
  // With 18 of 19 bytes the head is whole, but the 3 data bytes it announces no longer fit.
  OnMSG_Lobby_PlayerAdd(client, player.data(), static_cast<uint32_t>(player.size() - 1));
  EXPECT_EQ(client.calls.size(), before);
}

TEST_F(LobbyListTest, RandomBodiesNeverReadPastTheirEnd) {
  // Every routine over bodies of every short length with counts and lengths
  // from the wire; the sanitizer build catches any read past the copy.
  using Routine = void (*)(MOGClient&, const uint8_t*, uint32_t);
  const Routine routines[] = {OnMSG_Channel_GameInfoUpdate, OnMSG_Channel_LobbyInfoUpdate, OnMSG_Lobby_PlayerList,
                              OnMSG_Room_PlayerList,        OnMSG_Lobby_RoomList,          OnMSG_Lobby_RoomPage,
                              OnMSG_Lobby_PlayerAdd,        OnMSG_Lobby_PlayerUpdate,      OnMSG_Room_PlayerJoin,
                              OnMSG_Room_PlayerUpdate,      OnMSG_Lobby_RoomAdd,           OnMSG_Lobby_RoomUpdate};
  // Besides, two fresh clients get each body, one followed by zeros and one
  // by 0xFF bytes: what lies after a body never changes the lists or calls
  // it gives. (The sanitizer build also sees reads past an exact-size copy.)
  auto state = [](ListClient& c) {
    // Sums up a client as its calls, its handler counts and its list sizes. Contents of kept
    // records are not compared.
    std::string s;
    for (const std::string& call : c.calls) s += call + ";";
    for (int n : {c.playerLists, c.roomLists, c.pages, c.roomPlayerLists}) s += std::to_string(n) + ",";
    for (size_t n : {c.GetLobbyRoomInfo().rooms.size(), c.GetLobbyPlayerList().players.size(),
                     c.GetRoomPlayerList().players.size(), c.GetChannelInfo().channels.size(),
                     c.GetRoomPageInfo().rooms.size()})
      s += std::to_string(n) + ",";
    return s;
  };
  ListClient untouched;
  const std::string empty = state(untouched);
  // The fixed seed gives the same bodies on each run, so a failure can be repeated from the round
  // and size it prints.
  std::mt19937 random(4);
  int accepted = 0;
  for (int round = 0; round < 300; ++round) {
    const size_t size = random() % 400;
    std::vector<uint8_t> body(size);
    // About three bytes in four are 0, 1 or 2. Evenly random bytes would make nearly all counts
    // and lengths too large for the body, and the routines would seldom get past their first
    // checks.
    for (auto& b : body) b = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 3);
    for (Routine r : routines) {
      std::vector<uint8_t> copy(body);  // exactly the body's bytes on the heap
      // This client lives through all rounds, so routines also run on lists left by earlier
      // bodies, such as lobbies arriving once a channel is kept. An empty body is passed as null
      // with length 0.
      r(client, copy.empty() ? nullptr : copy.data(), static_cast<uint32_t>(copy.size()));
      std::vector<uint8_t> zeros(body), ones(body);
      zeros.resize(size + 64, 0x00);
      ones.resize(size + 64, 0xFF);
      // Fresh for each routine, so any difference between the two can come only from the bytes
      // after the body.
      ListClient a, b;
      // The length passed is the body's own, not that of the padded buffer; the 64 extra bytes are
      // there only to be noticed if read.
      r(a, zeros.data(), static_cast<uint32_t>(size));
      r(b, ones.data(), static_cast<uint32_t>(size));
      EXPECT_EQ(state(a), state(b)) << round << " " << size;
      accepted += state(a) != empty;
    }
  }
  // Without this the comparison above could pass with both clients left untouched each time.
  EXPECT_GT(accepted, 0);  // the bodies were not all refused
}

}  // namespace
