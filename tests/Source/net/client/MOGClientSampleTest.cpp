// The game-level client: golden bytes of every game request, the room
// slots and seats, the player updates of room members, the computer-player
// layouts and the level table.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "net/client/GameRuleTable.h"
#include "Source/net/client/MOGClientSampleRecorder.h"
#include "net/transport/MessageEmit.h"

namespace {

using gmtest::Bytes;
using gmtest::Recorder;

// Extraction skips any run of blanks, so the leading spaces that Z and Seq add do no harm and an
// empty text gives an empty body. Each token must be a hex number, as stoul throws otherwise.
Bytes Hex(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string b;
  while (in >> b) out.push_back(static_cast<uint8_t>(std::stoul(b, nullptr, 16)));
  return out;
}

// Writes one space between bytes and none at the ends, which gives equal bodies equal text however
// the table row was spaced.
std::string ToHex(const Bytes& b) {
  std::string s;
  char t[4];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(t, sizeof t, "%02x", b[i]);
    s += (i ? " " : "") + std::string(t);
  }
  return s;
}

// The local player id as it leads most bodies.
const char* const P = "44 33 22 11";
// Each zero byte brings its own leading space, so the result can be appended straight after P or
// another piece.
std::string Z(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += " 00";
  return s;
}

// One request and its expected message. The body is hex text in wire order, and name only labels a
// failure, which is why two rows can share an id.
struct SenderRow {
  const char* name;
  uint16_t id;
  std::function<void(Recorder&)> send;
  std::string body;
};

// Each byte holds its own index, so the expected body shows where it came from. In SendGuildCreate
// the record's bytes 160 to 163 (a0 to a3) come first, then 64 to 159, then 0 to 63.
SGuildCreateRecord ClubRecord() {
  SGuildCreateRecord r;
  for (size_t i = 0; i < SGuildCreateRecord::kSize; ++i) r.bytes[i] = static_cast<uint8_t>(i);
  return r;
}

// Counts up from 0xA0, which keeps the record apart from the small numbers and zeros around it.
// The two set item requests carry it as 48 bytes, a0 to cf.
SSetItemRecord SetRecord() {
  SSetItemRecord r;
  for (size_t i = 0; i < SSetItemRecord::kSize; ++i) r.bytes[i] = static_cast<uint8_t>(0xA0 + i);
  return r;
}

// Bytes counting up from a start value, each with a leading space. The mask wraps after ff, so a
// long run continues with 00.
std::string Seq(int from, int count) {
  std::string s;
  char t[5];
  for (int i = 0; i < count; ++i) {
    std::snprintf(t, sizeof t, " %02x", (from + i) & 0xFF);
    s += t;
  }
  return s;
}

const std::vector<SenderRow>& SenderTable() {
  // These arrays are static because the lambdas below capture nothing and can name only objects
  // with static storage. SendMsg8067 writes all three values, while SendGuildLevelUp is told a
  // count of 2 and writes just the first two.
  static const uint32_t values[3] = {1, 2, 3};
  static const uint8_t bonus[3] = {0xB1, 0xB2, 0xB3};
  // SendGuildPowerChange writes these eight bytes without a count in front of them.
  static const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  static const uint8_t chat[3] = {'h', 'e', 'y'};
  // Text layouts differ between requests. SendSetSelfComment writes a length in bytes and no
  // terminator (4 for "hi"), SendGuildJoin counts characters without the terminator but writes it
  // (2 for "ok"), and SendGuildCreate counts it too (3). For a null text, SendGuildBbsMessage
  // writes length 0 and SendGuildInfoChange writes ff ff 00 00. Accept and decline of an
  // invitation share id 0x8099 and differ in the last value, 04 against 31.
  static const std::vector<SenderRow> rows = {
      {"SendBuyItem", 0x8000, [](Recorder& c) { c.SendBuyItem(0x0102, 0x0A0B0C0D, 101, 1, 7); },
       std::string(P) + Z(4) + " 02 01 00 00 0d 0c 0b 0a 65 00 07 00 01" + Z(3)},
      {"SendDropItem", 0x8002, [](Recorder& c) { c.SendDropItem(0x55667788); }, std::string(P) + Z(4) + " 88 77 66 55"},
      {"SendEquipItem", 0x8009, [](Recorder& c) { c.SendEquipItem(0x0203, 0x55667788); },
       std::string(P) + Z(4) + " 88 77 66 55 03 02 00 00"},
      {"SendUnloadItem", 0x800a, [](Recorder& c) { c.SendUnloadItem(0x0102, 0x0304); },
       std::string(P) + Z(8) + " 04 03 02 01"},
      {"SendOpenPackage", 0x800b, [](Recorder& c) { c.SendOpenPackage(9); }, std::string(P) + Z(4) + " 09 00 00 00"},
      {"SendMoveItem", 0x8012, [](Recorder& c) { c.SendMoveItem(9, 0x0405); },
       std::string(P) + Z(4) + " 09 00 00 00 05 04" + Z(6)},
      {"SendSeparateItem", 0x8015, [](Recorder& c) { c.SendSeparateItem(9, 3, 4); },
       std::string(P) + Z(4) + " 09 00 00 00 03 00 04 00"},
      {"SendStackUpItem", 0x8016, [](Recorder& c) { c.SendStackUpItem(9, 10); },
       std::string(P) + Z(4) + " 09 00 00 00 0a 00 00 00"},
      {"SendCheckNewName", 0x8029, [](Recorder& c) { c.SendCheckNewName(u"Ab"); },
       std::string(P) + " 41 00 62 00" + Z(58) + " 00 00"},
      {"SendSetSelfComment", 0x802f, [](Recorder& c) { c.SendSetSelfComment(5, u"hi"); },
       std::string(P) + " 05 00 00 00 04" + Z(3) + " 68 00 69 00"},
      {"SendLevelUp", 0x8030, [](Recorder& c) { c.SendLevelUp(5, 6); }, std::string(P) + " 05 00 00 00 06 00 00 00"},
      {"SendFixItem", 0x8033, [](Recorder& c) { c.SendFixItem(9, 0x7F, 0x01020304, 0x0506); },
       std::string(P) + Z(4) + " 09 00 00 00 04 03 02 01 06 05 7f 00"},
      {"SendPlayerState", 0x8041, [](Recorder& c) { c.SendPlayerState(2); }, std::string(P) + " 02 00 00 00"},
      {"SendMsg8043", 0x8043, [](Recorder& c) { c.SendMsg8043(0x42); }, Z(4).substr(1) + " 00 42 00 00"},
      {"SendRequestPlayerData", 0x8044, [](Recorder& c) { c.SendRequestPlayerData(1, 2); },
       std::string(P) + " 01 00 00 00 02 00 00 00"},
      {"SendUseItem", 0x804b, [](Recorder& c) { c.SendUseItem(9); }, std::string(P) + Z(4) + " 09 00 00 00"},
      {"SendGetBonus", 0x804e, [](Recorder& c) { c.SendGetBonus(5, bonus, 3); },
       std::string(P) + " 05 00 00 00 03 00 00 00 b1 b2 b3"},
      {"SendChangeFriendMode", 0x8050, [](Recorder& c) { c.SendChangeFriendMode(1, 2); },
       std::string(P) + " 01 00 00 00 02 00 00 00"},
      {"SendUseItemToChar", 0x8056, [](Recorder& c) { c.SendUseItemToChar(1, 2); },
       std::string(P) + Z(4) + " 02 00 00 00 01 00 00 00"},
      {"SendRequestOnlinePlayerData", 0x805a, [](Recorder& c) { c.SendRequestOnlinePlayerData(7); },
       std::string(P) + Z(4) + " 07 00 00 00"},
      {"SendMsg8065", 0x8065, [](Recorder& c) { c.SendMsg8065(7); }, std::string(P) + " 07 00 00 00"},
      {"SendMsg8067", 0x8067, [](Recorder& c) { c.SendMsg8067(7, 3, values); },
       std::string(P) + " 07 00 00 00 03 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00"},
      {"SendGetMissionRecord", 0x8068, [](Recorder& c) { c.SendGetMissionRecord(7); }, std::string(P) + " 07 00 00 00"},
      {"SendMsg806B", 0x806b, [](Recorder& c) { c.SendMsg806B(1, 2, 3, 4); },
       std::string(P) + " 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"},
      {"SendLobbyEventRequest", 0x8073, [](Recorder& c) { c.SendLobbyEventRequest(0x0102); }, "02 01"},
      {"SendLobbyEventRequest2", 0x8074, [](Recorder& c) { c.SendLobbyEventRequest2(0x0102); },
       "00 00 00 00 02 01 00 00"},
      {"SendGetQuestRecord", 0x807a, [](Recorder& c) { c.SendGetQuestRecord(7); }, std::string(P) + " 07 00 00 00"},
      {"SendQuestUpdate", 0x807c, [](Recorder& c) { c.SendQuestUpdate(1, 2, 3); },
       std::string(P) + " 01 00 00 00 02 00 00 00 03 00 00 00"},
      {"SendMsg807E", 0x807e, [](Recorder& c) { c.SendMsg807E(1, 2); }, std::string(P) + " 01 00 00 00 02 00 00 00"},
      {"SendMsg8080", 0x8080, [](Recorder& c) { c.SendMsg8080(1, 2, 3); },
       std::string(P) + " 01 00 00 00 02 00 00 00 03 00 00 00"},
      {"SendMsg8081", 0x8081, [](Recorder& c) { c.SendMsg8081(1, 2, 3); },
       std::string(P) + " 01 00 00 00 02 00 00 00 03 00 00 00"},
      {"SendAiChange", 0x8084, [](Recorder& c) { c.SendAiChange(1, 2, 0x0304, 5); },
       "00 00 00 00 " + std::string(P) + " 01 00 00 00 02 00 00 00 05 00 04 03"},
      {"SendMsg8090", 0x8090, [](Recorder& c) { c.SendMsg8090(); }, ""},
      {"SendGuildCreate", 0x8093, [](Recorder& c) { c.SendGuildCreate(7, ClubRecord(), u"ok"); },
       std::string(P) + " 07 00 00 00 a0 a1 a2 a3" + Z(4) + Seq(64, 96) + Seq(0, 64) + Z(4) +
           " 03 00 00 00 6f 00 6b 00 00 00"},
      {"SendGuildJoin", 0x8094, [](Recorder& c) { c.SendGuildJoin(7, u"ok"); },
       std::string(P) + Z(4) + " 07 00 00 00 02 00 00 00 6f 00 6b 00 00 00"},
      {"SendGuildCancelJoin", 0x8095, [](Recorder& c) { c.SendGuildCancelJoin(7); }, std::string(P) + " 07 00 00 00"},
      {"SendGuildJoinAnswer", 0x8096, [](Recorder& c) { c.SendGuildJoinAnswer(1, 2, 3, 4); },
       std::string(P) + " 01 00 00 00" + Z(4) + " 03 00 00 00 02 00 00 00 04" + Z(3)},
      {"SendGuildInvite", 0x8097, [](Recorder& c) { c.SendGuildInvite(7, u"Al"); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 41 00 6c 00" + Z(60)},
      {"SendGuildInviteAccept", 0x8099, [](Recorder& c) { c.SendGuildInviteAccept(1, 2); },
       std::string(P) + " 01 00 00 00 02 00 00 00" + Z(4) + " 04 00 00 00"},
      {"SendGuildInviteDecline", 0x8099, [](Recorder& c) { c.SendGuildInviteDecline(1, 2); },
       std::string(P) + " 01 00 00 00 02 00 00 00" + Z(4) + " 31 00 00 00"},
      {"SendGuildQuit", 0x809a, [](Recorder& c) { c.SendGuildQuit(7); }, std::string(P) + " 07 00 00 00" + Z(4)},
      {"SendGuildKickMember", 0x809b, [](Recorder& c) { c.SendGuildKickMember(1, 2); },
       std::string(P) + " 01 00 00 00" + Z(4) + " 02 00 00 00"},
      {"SendGuildChangeLeader", 0x809c, [](Recorder& c) { c.SendGuildChangeLeader(7, u"Al"); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 41 00 6c 00" + Z(60)},
      {"SendGuildDisband", 0x809d, [](Recorder& c) { c.SendGuildDisband(7); }, std::string(P) + " 07 00 00 00" + Z(4)},
      {"SendGuildCancelDisband", 0x809e, [](Recorder& c) { c.SendGuildCancelDisband(7); },
       std::string(P) + " 07 00 00 00" + Z(4)},
      {"SendGuildRequest", 0x80a0, [](Recorder& c) { c.SendGuildRequest(7, u"Al", 0x0102); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 41 00 6c 00" + Z(60) + " 02 01 00 00"},
      {"SendMsg80A1", 0x80a1, [](Recorder& c) { c.SendMsg80A1(7); }, std::string(P) + " 07 00 00 00" + Z(4)},
      {"SendMsg80A2", 0x80a2, [](Recorder& c) { c.SendMsg80A2(7); }, std::string(P) + " 07 00 00 00" + Z(4)},
      {"SendGuildBbsMessage", 0x80a3, [](Recorder& c) { c.SendGuildBbsMessage(7, 1, u"ok", 9); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 09 00 00 00 02 00 00 00 01" + Z(3) + " 6f 00 6b 00 00 00"},
      {"SendGuildBbsMessage without text", 0x80a3, [](Recorder& c) { c.SendGuildBbsMessage(7, 1, nullptr, 9); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 09 00 00 00 00 00 00 00 01" + Z(3)},
      {"SendGuildClothBuy", 0x80a5, [](Recorder& c) { c.SendGuildClothBuy(7, 2, 3); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 03 00 00 00 02 00 00 00"},
      {"SendGuildPowerChange", 0x80a6, [](Recorder& c) { c.SendGuildPowerChange(7, 2, eight); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 02 00 00 00 01 02 03 04 05 06 07 08"},
      {"SendGuildInfoChange", 0x80a8, [](Recorder& c) { c.SendGuildInfoChange(7, 2, u"ok"); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 02 00 00 00 02 00 00 00 6f 00 6b 00 00 00"},
      {"SendGuildInfoChange without text", 0x80a8, [](Recorder& c) { c.SendGuildInfoChange(7, 2, nullptr); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 02 00 00 00 ff ff 00 00"},
      {"SendGuildMemberPowerChange", 0x80a9, [](Recorder& c) { c.SendGuildMemberPowerChange(7, 2, 3, 4); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 02 00 00 00 03 00 00 00 04 00 00 00"},
      {"SendGuildLevelUp", 0x80aa, [](Recorder& c) { c.SendGuildLevelUp(7, 2, values); },
       std::string(P) + " 07 00 00 00" + Z(4) + " 02 00 00 00 01 00 00 00 02 00 00 00"},
      {"SendGuildClothEquip", 0x80ab, [](Recorder& c) { c.SendGuildClothEquip(3); },
       std::string(P) + Z(4) + " 03" + Z(3)},
      {"SendGuildCommandListRequest", 0x80ac, [](Recorder& c) { c.SendGuildCommandListRequest(); },
       std::string(P) + Z(4)},
      {"SendGuildInfoRequest", 0x80ad, [](Recorder& c) { c.SendGuildInfoRequest(7); },
       std::string(P) + Z(4) + " 07 00 00 00"},
      {"SendMsg80AE", 0x80ae, [](Recorder& c) { c.SendMsg80AE(); }, std::string(P) + Z(4)},
      {"SendGuildMemberRequest", 0x80af, [](Recorder& c) { c.SendGuildMemberRequest(7); },
       std::string(P) + Z(4) + " 07 00 00 00"},
      {"SendChatType5", 0x80d0, [](Recorder& c) { c.SendChatType5(7, chat, 3); },
       std::string(P) + " 07 00 00 00 03" + Z(3) + " 68 65 79"},
      {"SendSeparateSetItem", 0x80d9, [](Recorder& c) { c.SendSeparateSetItem(7, SetRecord()); },
       Z(8).substr(1) + " 07 00 00 00" + Seq(0xA0, 48)},
      {"SendCombineSetItem", 0x80da, [](Recorder& c) { c.SendCombineSetItem(7, 8, SetRecord()); },
       Z(8).substr(1) + " 07 00 00 00 08 00 00 00" + Seq(0xA0, 48)},
      {"SendMsg80DF", 0x80df, [](Recorder& c) { c.SendMsg80DF(7); }, "00 00 00 00 07 00 00 00"},
      {"SendRoomRequest", 0x3006, [](Recorder& c) { c.SendRoomRequest(u"R", nullptr, 4, 0x0102, 0x0304); },
       std::string(P) + " 00 00 04 00 52 00" + Z(62) + Z(64) + " 04 00 00 00 02 01 04 03"},
      {"SendRequestBalance", 0x80e1, [](Recorder& c) { c.SendRequestBalance(7); }, "00 00 00 00 07 00 00 00"},
  };
  return rows;
}

TEST(MOGClientSampleSenders, EveryRequestHasItsGoldenBody) {
  for (const SenderRow& row : SenderTable()) {
    SCOPED_TRACE(row.name);
    // A new recorder for each row, so one entry in sent means that the request queued exactly one
    // message.
    Recorder client;
    // Four different bytes make the byte order visible: little-endian gives the 44 33 22 11 held
    // in P.
    client.SetLocalPlayerId(0x11223344);
    row.send(client);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].id, row.id);
    EXPECT_EQ(ToHex(client.sent[0].body), ToHex(Hex(row.body)));
  }
}

TEST(MOGClientSampleSenders, TextsAreCutToTheirAreas) {
  Recorder client;
  client.SetLocalPlayerId(0x11223344);
  // Forty characters take 80 bytes, more than either text area can hold.
  const std::u16string forty(40, u'x');
  client.SendSetSelfComment(1, forty.c_str());
  ASSERT_EQ(client.sent.size(), 1u);
  // Player id, second value and length take 12 bytes. The text is cut to 64 bytes, which is 32
  // characters, and the length field holds the cut size in bytes.
  ASSERT_EQ(client.sent[0].body.size(), 12u + 64u);
  EXPECT_EQ(client.sent[0].body[8], 64);

  // Names in 64-byte areas keep their terminator: 31 characters at most.
  client.sent.clear();
  client.SendGuildInvite(1, forty.c_str());
  client.SendCheckNewName(forty.c_str());
  ASSERT_EQ(client.sent.size(), 2u);
  ASSERT_EQ(client.sent[0].body.size(), 76u);
  // Character 31 starts at offset 60 of the name area, and the last two bytes stay zero as its
  // terminator.
  EXPECT_EQ(client.sent[0].body[12 + 60], 'x');
  EXPECT_EQ(client.sent[0].body[12 + 62], 0);
  EXPECT_EQ(client.sent[0].body[12 + 63], 0);
  // This request has only the 4-byte player id before the same 64-byte area, so the terminator
  // starts at 4 + 62 = 66.
  ASSERT_EQ(client.sent[1].body.size(), 68u);
  EXPECT_EQ(client.sent[1].body[4 + 60], 'x');
  EXPECT_EQ(client.sent[1].body[66], 0);
}

// ---- Room slots and seats ----

MOGPlayerInfo Member(uint8_t slot, uint32_t player, uint32_t character, bool withLook, uint8_t fill = 0x5A) {
  // Builds a member as a room message would deliver it. With a look the data is a full block of
  // one repeated byte, so a later change to the block is easy to see; without one it stays empty.
  MOGPlayerInfo info;
  info.slot = slot;
  info.value1 = player;
  info.value2 = character;
  if (withLook) info.data.assign(RoomSlotInfo::kBlockSize, fill);
  // Taken after the data is filled, so length and data agree in both cases.
  info.dataLength = static_cast<uint32_t>(info.data.size());
  return info;
}

TEST(MOGClientSampleRoom, JoinLeaveUpdateAndList) {
  Recorder c;
  c.SetLocalPlayerId(77);
  MOGPlayerInfo a = Member(2, 10, 100, true);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(&a);
  ASSERT_NE(c.GetRoomSlot(2), nullptr);
  EXPECT_EQ(c.GetRoomSlot(2)->hasLook, 1);
  // Joining does not seat anyone: -1 means no seat until a seat update gives one.
  EXPECT_EQ(c.GetRoomSlot(2)->seat, -1);
  EXPECT_EQ(c.GetOccupiedCount(), 1u);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnGamePlayerAfterJoinRoom(2)"}));

  // A join for an occupied slot changes nothing and calls nothing.
  c.calls.clear();
  MOGPlayerInfo again = Member(2, 11, 101, false);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(&again);
  EXPECT_TRUE(c.calls.empty());
  // The second join carried character 101, so 100 shows that the first member was kept.
  EXPECT_EQ(c.GetRoomSlot(2)->characterId, 100u);

  // An update without data keeps the block.
  MOGPlayerInfo upd = Member(2, 10, 102, false);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERUPDATE(2, &upd);
  EXPECT_EQ(c.GetRoomSlot(2)->characterId, 102u);
  EXPECT_EQ(c.GetRoomSlot(2)->hasLook, 1);
  EXPECT_EQ(c.GetRoomSlot(2)->block[0], 0x5A);

  // A seated member leaving frees the seat first.
  c.SeatAt(4)->slot = 2;
  c.SeatAt(4)->ready = 1;
  // Seat and slot refer to each other, so the test sets both sides. Leaving finds seat 4 through
  // the slot and clears it, and the seat hook runs before the member hook.
  c.RoomSlotAt(2)->seat = 4;
  c.calls.clear();
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERLEFT(2);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnRoomSeatChanged(4)", "OnRoomMemberLeft(2)"}));
  // An empty slot is returned as null, so callers have to check before they read a field.
  EXPECT_EQ(c.GetRoomSlot(2), nullptr);
  EXPECT_EQ(c.GetSeatReady(4), 0);
  EXPECT_EQ(c.GetOccupiedCount(), 0u);

  // The list sets the count to its own even with other slots occupied.
  MOGPlayerInfo other = Member(0, 5, 50, false);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(&other);
  MOGGameRoomPlayerList list;
  // Entries are indexed by slot and the rest stay null. A null entry does not clear its slot,
  // which is why slot 0 is still there below although the count is 1.
  list.players[3] = std::make_unique<MOGPlayerInfo>(Member(3, 77, 300, false));
  c.calls.clear();
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(&list);
  // Unlike single joins, the list fills the slots without calling any hook.
  EXPECT_TRUE(c.calls.empty());
  EXPECT_EQ(c.GetOccupiedCount(), 1u);
  // The local slot is the one whose player id equals the local id, 77 here.
  EXPECT_EQ(c.GetLocalSlotIndex(), 3);
  EXPECT_EQ(c.GetRoomSlot(3)->hasLook, 0);
  ASSERT_NE(c.GetRoomSlot(0), nullptr);

  // Slots from the wire outside 0 to 5 are dropped.
  MOGPlayerInfo bad = Member(6, 1, 1, false);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(&bad);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERLEFT(200);
  c.OnMSG_BREL_G2B2F2C_ROOM_MASTERUPDATE(9);
  EXPECT_EQ(c.GetOccupiedCount(), 1u);

  c.OnMSG_BREL_G2B2F2C_ROOM_MASTERUPDATE(3);
  EXPECT_EQ(c.GetRoomSlot(3)->captain, 1);
  EXPECT_EQ(c.GetRoomSlot(0)->captain, 0);
}

TEST(MOGClientSampleRoom, OutOfRangeQueriesGiveFixedAnswers) {
  Recorder c;
  // Six is the first index past the seats 0 to 5. Such queries answer with the values below
  // instead of reading past the arrays.
  EXPECT_EQ(c.GetSeatRole(6), 1);
  EXPECT_EQ(c.GetSeatReady(6), 0);
  EXPECT_EQ(c.GetRoomSlot(6), nullptr);
  EXPECT_EQ(c.GetRoomSlotBySeat(6), nullptr);
  EXPECT_EQ(c.GetRoomSlotBySeat(0), nullptr);  // free seat
  EXPECT_EQ(c.GetLocalSeat(), -1);
  EXPECT_EQ(c.IsLocalReady(), 0);
  // The answer before any ping has been measured.
  EXPECT_EQ(c.GetPingMilliseconds(), 999);
}

TEST(MOGClientSampleRoom, SeatsAndTheSelfJoin) {
  Recorder c;
  c.SetLocalPlayerId(77);
  MOGPlayerInfo a = Member(0, 77, 100, false), b = Member(3, 8, 300, false);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(&a);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(&b);
  c.OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(42);
  c.calls.clear();
  // Reports the members already present in slot order and the local player's own join last, with
  // the 42 kept from JOIN_OK. Listeners thus know the whole room before that last call.
  c.NotifyRoomJoined();
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnGamePlayerAfterJoinRoom(0)", "OnGamePlayerAfterJoinRoom(3)",
                                               "OnGameRoomSelfJoinOK(42)"}));

  // Seat 1 takes slot 3 (ready, defender); the others stay as they were.
  Bytes seats(48, 0);
  for (int i = 0; i < 6; ++i) {
    // The body has six records of 8 bytes: slot at 0, ready at 1, role at 4. A slot of 0xFF reads
    // as -1, a free seat, and role 1 is what a seat has by default.
    seats[8 * i] = 0xFF;
    seats[8 * i + 4] = 1;
  }
  // The record of seat 1 starts at 8, so offsets 8, 9 and 12 are its slot, ready flag and role.
  seats[8] = 3;
  seats[9] = 1;
  seats[12] = 2;
  c.calls.clear();
  EXPECT_TRUE(c.UpdateSeats(seats.data(), 48));
  // The other five seats receive the values they already had, so no hook runs for them.
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnRoomSeatChanged(1)"}));
  // The update also writes the seat into the slot, which keeps both directions in step.
  EXPECT_EQ(c.GetRoomSlot(3)->seat, 1);
  EXPECT_EQ(c.GetSeatReady(1), 1);
  EXPECT_EQ(c.GetSeatRole(1), 2);
  EXPECT_EQ(c.GetRoomSlotBySeat(1)->characterId, 300u);
  EXPECT_FALSE(c.IsSeatFree(1));
  EXPECT_TRUE(c.IsSeatFree(0));

  // A slot from the wire outside -1 to 5, or a short body, changes nothing.
  seats[0] = 6;
  c.calls.clear();
  // A single bad slot number makes the call return false for the whole body.
  EXPECT_FALSE(c.UpdateSeats(seats.data(), 48));
  EXPECT_FALSE(c.UpdateSeats(seats.data(), 47));
  EXPECT_TRUE(c.calls.empty());
  EXPECT_TRUE(c.IsSeatFree(0));
}

TEST(MOGClientSampleRoom, KickNamesTheSlotsPlayer) {
  Recorder c;
  c.SetLocalPlayerId(0x11223344);
  // There is no player id to name for an empty slot, so nothing is queued and the later size check
  // still expects one message.
  c.SendKickPlayer(1);  // unoccupied
  MOGPlayerInfo m = Member(1, 5, 50, false);
  c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(&m);
  c.SendKickPlayer(1);
  ASSERT_EQ(c.sent.size(), 1u);
  EXPECT_EQ(c.sent[0].id, 0x300b);
  // The kicked player's id comes first and the local id second, the reverse of most other
  // requests.
  EXPECT_EQ(ToHex(c.sent[0].body), "05 00 00 00 44 33 22 11");
}

TEST(MOGClientSampleRoom, ComputerPlayerLayouts) {
  Recorder c;
  SAiSlotRecord r;
  // In the record the character id lies at offset 8 and the look block starts at 16.
  yb::StoreLE<uint32_t>(r.bytes + 8, 4242);
  r.bytes[0] = 1;
  r.bytes[16] = 0x33;
  // A result of zero or more is the slot that was filled, and it depends on both arguments: type
  // 16 with 2 gives slot 1, while type 20 with 1 gives slot 2 below. Use the returned index
  // instead of working it out from the second argument.
  EXPECT_EQ(c.SetAiSlotInfo(16, 2, r), 1);
  ASSERT_NE(c.GetAiSlot(1), nullptr);
  EXPECT_EQ(c.GetAiSlot(1)->characterId, 4242u);
  EXPECT_EQ(c.GetAiSlot(1)->seat, 1);
  EXPECT_EQ(c.GetAiSlot(1)->block[0], 0x33);
  EXPECT_EQ(c.GetGameType(), 16);
  EXPECT_EQ(c.GetGameTypeMinus15(), 1);

  // Each refusal has its own negative result, so a caller can tell them apart.
  EXPECT_EQ(c.SetAiSlotInfo(16, 0, r), -1);
  EXPECT_EQ(c.SetAiSlotInfo(15, 2, r), -2);
  EXPECT_EQ(c.SetAiSlotInfo(20, 6, r), -3);
  EXPECT_EQ(c.SetAiSlotInfo(20, 1, r), 2);
  c.ResetRoomSlots();
  EXPECT_EQ(c.GetGameType(), 1);
  // A computer-player slot can still be read after a reset, with occupied at 0, whereas an empty
  // member slot is returned as null.
  EXPECT_EQ(c.GetAiSlot(2)->occupied, 0);
}

// ---- Player updates ----

class PlayerUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Slot 1 holds character 500 with a zeroed block, so any other byte found later was written by
    // the update under test.
    MOGPlayerInfo m = Member(1, 10, 500, true, 0);
    c.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(&m);
    // Drops the join hook's line, which would otherwise lead every expected list.
    c.calls.clear();
  }
  // Passes a body to the callback registered for the id, as the transport would. The body is taken
  // by value, so it lives until the callback returns. False means that no callback is registered.
  bool Send(uint16_t id, Bytes body) {
    TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
    if (!cb) return false;
    c.base = body.data();
    cb(body.data(), static_cast<uint32_t>(body.size()), nullptr, nullptr, 0);
    return true;
  }
  // Offset 4 holds the character id by which an update finds its member. The default matches the
  // member from SetUp, and n must be at least 8 for the id to fit.
  static Bytes Body(size_t n, uint32_t character = 500) {
    Bytes b(n, 0);
    yb::StoreLE<uint32_t>(b.data() + 4, character);
    return b;
  }
  const uint8_t* Block() { return c.GetRoomSlot(1)->block; }
  Recorder c;
};

TEST_F(PlayerUpdateTest, FieldsLandAtTheirBlockOffsets) {
  Bytes model = Body(13);
  yb::StoreLE<uint32_t>(model.data() + 8, 0xAABBCCDD);
  model[12] = 2;
  ASSERT_TRUE(Send(0x801c, model));
  // Entries are 4 bytes wide from offset 168, so index 2 lands at 176.
  EXPECT_EQ(yb::LoadLE<uint32_t>(Block() + 168 + 8), 0xAABBCCDDu);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnRoomMemberUpdate(1)"}));

  Bytes power = Body(15);
  yb::StoreLE<uint32_t>(power.data() + 8, 77);
  power[12] = 3;
  power[13] = 0x11;
  power[14] = 0x22;
  Send(0x801d, power);
  // One index serves three arrays: 4-byte values from 260 and single bytes from 308 and from 320.
  // Index 3 therefore gives 272, 311 and 323.
  EXPECT_EQ(yb::LoadLE<uint32_t>(Block() + 260 + 12), 77u);
  EXPECT_EQ(Block()[308 + 3], 0x11);
  EXPECT_EQ(Block()[320 + 3], 0x22);

  // Match info: payload 16 and 24 land swapped.
  Bytes info = Body(44);
  // Nine values, 1000 to 1008, fill payload offsets 8 to 40, so each value tells which field it
  // came from.
  for (int i = 0; i < 9; ++i) yb::StoreLE<uint32_t>(info.data() + 8 + 4 * i, 1000 + i);
  Send(0x8023, info);
  EXPECT_EQ(yb::LoadLE<uint32_t>(Block() + 332), 1000u);
  // Payload 24 holds 1004 and lands at 340, while 1002 from payload 16 lands at 344. Copying the
  // fields straight through would exchange the two.
  EXPECT_EQ(yb::LoadLE<uint32_t>(Block() + 340), 1004u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(Block() + 344), 1002u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(Block() + 364), 1008u);

  Bytes effect = Body(13);
  yb::StoreLE<uint16_t>(effect.data() + 8, 0x1234);
  effect[12] = 5;
  Send(0x8025, effect);
  // These entries are 2 bytes wide, so index 5 lies 10 bytes after 378.
  EXPECT_EQ(yb::LoadLE<uint16_t>(Block() + 378 + 10), 0x1234);
}

TEST_F(PlayerUpdateTest, MannerReachesTheHookEvenWithoutAMember) {
  // No slot holds character 999, so the hook gets the value but no member update follows.
  Bytes manner = Body(12, 999);
  yb::StoreLE<uint32_t>(manner.data() + 8, 42);
  Send(0x8026, manner);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnMannerUpdate(999,42)"}));

  c.calls.clear();
  manner = Body(12, 500);
  yb::StoreLE<uint32_t>(manner.data() + 8, 43);
  Send(0x8026, manner);
  // For a known character the manner hook comes first and the member update second, and the value
  // is also stored in the block at 372.
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnMannerUpdate(500,43)", "OnRoomMemberUpdate(1)"}));
  EXPECT_EQ(yb::LoadLE<uint32_t>(Block() + 372), 43u);
}

TEST_F(PlayerUpdateTest, OutOfRangeIndexAndShortBodyAreDropped) {
  // A copy of the block, because Block points at live memory that a stray write would change on
  // both sides of the comparison.
  const std::vector<uint8_t> before(Block(), Block() + RoomSlotInfo::kBlockSize);
  struct Case {
    uint16_t id;
    size_t size;
    // Zero means that the row sets no index and tests only the body's length.
    size_t indexAt;
    uint8_t index;
  };
  const Case cases[] = {
      {0x801c, 13, 12, 74},   // 168 + 4k would pass the block's end
      {0x801c, 13, 12, 0xFF}, // negative
      {0x801d, 15, 12, 12},   // into the neighbouring array
      {0x8020, 13, 12, 60},
      {0x8021, 17, 16, 3},
      {0x8025, 13, 12, 43},
      {0x801e, 11, 0, 0},  // short body
      {0x8023, 43, 0, 0},
  };
  // Index 12 for 0x801d would give 260 + 4 * 12 = 308, where the byte array begins. Index 43 for
  // 0x8025 gives 378 + 2 * 43 = 464, the same offset as index 74 for 0x801c.
  for (const Case& k : cases) {
    Bytes b = Body(k.size);
    if (k.indexAt) b[k.indexAt] = k.index;
    Send(k.id, b);
  }
  EXPECT_TRUE(c.calls.empty());
  // No hook call alone would not be enough; comparing the whole block also catches a write that
  // went unreported.
  EXPECT_EQ(std::vector<uint8_t>(Block(), Block() + RoomSlotInfo::kBlockSize), before);
}

// ---- Level table and rule codes ----

TEST(LevelTable, LevelsAndRanges) {
  CLevelTable t;
  // Level 0 is the answer while no table is stored.
  EXPECT_EQ(t.GetLevelByExp(50), 0);
  const int32_t v[] = {0, 100, 300};
  // Entry n - 1 is the experience at which level n begins, so 299 is still level 2 and 300 is
  // level 3.
  t.Store(3, v);
  const std::pair<int32_t, uint16_t> levels[] = {{0, 1}, {50, 1}, {100, 2}, {299, 2}, {300, 3}, {1000, 3}};
  for (auto [exp, level] : levels) EXPECT_EQ(t.GetLevelByExp(exp), level) << exp;
  int32_t lo = 0, hi = 0;
  // The upper end is the start of the next level. The last level has no next one, so its range
  // runs to 0x7FFFFFFF.
  t.GetExpRange(2, lo, hi);
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 300);
  t.GetExpRange(3, lo, hi);
  EXPECT_EQ(lo, 300);
  EXPECT_EQ(hi, 0x7FFFFFFF);
  // Level 0 gets the same range as level 1.
  t.GetExpRange(0, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  // Past the table the range stays inside it.
  t.GetExpRange(9, lo, hi);
  EXPECT_EQ(lo, 300);
  EXPECT_EQ(hi, 0x7FFFFFFF);

  const int32_t w[] = {10, 100};
  t.Store(2, w);
  // Below the first entry of 10 there is no level yet, but a negative value is answered with level
  // 1.
  EXPECT_EQ(t.GetLevelByExp(5), 0);
  EXPECT_EQ(t.GetLevelByExp(-3), 1);
  // A count of 0 empties the table, so the pointer is not needed and may be null.
  t.Store(0, nullptr);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.GetLevelByExp(50), 0);
  t.GetExpRange(1, lo, hi);
  EXPECT_EQ(hi, 0x7FFFFFFF);
}

TEST(LevelTable, ArrivesAsAMessageAndCountsOnce) {
  Recorder c;
  // A 2-byte count of 3, then the values 0, 100 and 300 (2C 01 00 00), 14 bytes in all.
  Bytes body = {3, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0x2C, 1, 0, 0};
  c.base = body.data();
  CNetCallbackTables::Instance().Tcp(0x8091)(body.data(), static_cast<uint32_t>(body.size()), nullptr, nullptr, 0);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnMSG_BREL_S2C_VUGELIST(3,0,100,300)", "OnLevelTableLoaded(3)"}));
  EXPECT_EQ(c.GetLevelByExp(150), 2);
  // A count past the body is dropped.
  c.calls.clear();
  // Four entries would need 2 + 4 * 4 = 18 bytes. The message is dropped before the table is
  // touched, so the three old levels remain.
  body[0] = 4;
  CNetCallbackTables::Instance().Tcp(0x8091)(body.data(), static_cast<uint32_t>(body.size()), nullptr, nullptr, 0);
  EXPECT_TRUE(c.calls.empty());
  EXPECT_EQ(c.LevelTable().Count(), 3);
}

TEST(GameRuleTable, CodesAndLookup) {
  EXPECT_EQ(GameRuleTable[0], 0x0000);
  EXPECT_EQ(GameRuleTable[5], 0x2002);
  EXPECT_EQ(GameRuleTable[21], 0x6FFF);
  EXPECT_EQ(FindGameTypeIndex(0x6302), 18);
  // The codes are not in numeric order, since 0x5004 stands after the 0x6FFF at index 21. A binary
  // search would not work on this table.
  EXPECT_EQ(FindGameTypeIndex(0x5004), 22);
  EXPECT_EQ(FindGameTypeIndex(0), 0);
  // Holds only while each code occurs once in the table, so a duplicate entry would fail here.
  for (uint16_t i = 0; i < kGameTypeCount; ++i) EXPECT_EQ(FindGameTypeIndex(GameRuleTable[i]), i);
}

}  // namespace

namespace {

// Keeps the shop record the shop info gives.
class ShopRecorder : public MOGClientSample {
 public:
  // A copy, so the test can read the record after the handler has returned.
  SShopRecord last;
  int shops = 0;
  void OnShopInfo(const SShopRecord& shop) override {
    last = shop;
    ++shops;
  }
};

TEST(MOGClientSampleShops, ShopTextsThatFillTheirAreasAreKeptWhole) {
  // First text 64 bytes of 32 characters without a terminator, second "b".
  std::vector<uint8_t> body(10 + 64 + 2 + 64, 0);
  // The text sizes are in bytes: 64 for 32 characters, 2 for a single one, and 0 for the two texts
  // left out.
  yb::StoreLE<int16_t>(&body[2], 64);
  yb::StoreLE<int16_t>(&body[4], 2);
  yb::StoreLE<int16_t>(&body[6], 0);
  yb::StoreLE<int16_t>(&body[8], 0);
  for (int i = 0; i < 32; ++i) yb::StoreLE<char16_t>(&body[10 + 2 * i], u'a');
  yb::StoreLE<char16_t>(&body[32 + 64], u'b');
  ShopRecorder c;
  // Called directly instead of through the callback table. The view only points into body, which
  // has to outlive the call.
  c.OnMSG_BREL_DB2X_SHOPINFO(7, CNetBytes{body.data(), static_cast<uint32_t>(body.size())}, 1);
  // Stops here if the hook did not run exactly once, since last would otherwise hold no shop from
  // this message.
  ASSERT_EQ(c.shops, 1);
  EXPECT_EQ(std::u16string(c.last.texts[0]), std::u16string(32, u'a'));
  EXPECT_EQ(std::u16string(c.last.texts[1]), u"b");
  // A size of 0 gives an empty text.
  EXPECT_EQ(std::u16string(c.last.texts[2]), u"");
}

}  // namespace
