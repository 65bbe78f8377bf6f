// The library's message decoders: fields reach the handlers, and every
// malformed body is dropped with a log line before any handler runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "net/client/BrelClientHandlers.h"
#include "net/client/BrelMessageIds.h"
#include "net/transport/MessageEmit.h"

namespace {

// Feeds hand-built message bodies to the registered receive callbacks and compares what the
// handlers were told with expected strings. Deliver looks up the callback for an id and calls it
// directly, so no socket takes part. The decoder then calls the installed Recorder, which turns
// each call into one line of text in arrival order, while printed log lines collect beside it in
// the fixture. Both sinks are installed before each test and removed after it, so a test sees just
// its own calls and logs.
struct Recorder : BrelClientHandlers {
  std::vector<std::string> calls;
  void Add(std::string s) { calls.push_back(std::move(s)); }
  // Narrows each UTF-16 unit to one char, so it suits ASCII test text only. It stops at the first
  // zero unit, so the decoder has to hand over terminated text even when the body held none.
  static std::string U8(const char16_t* t) {
    std::string s;
    for (; *t; ++t) s += static_cast<char>(*t);
    return s;
  }
  void OnMSG_BREL_B2F2C_ROOM_JOIN_FAILED(uint16_t a, uint8_t b) override {
    Add("join_failed " + std::to_string(a) + " " + std::to_string(b));
  }
  void OnMSG_BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE(uint16_t k, const char16_t* name) override {
    Add("room_name " + std::to_string(k) + " " + U8(name));
  }
  void OnMSG_BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE(uint16_t k, CNetBytes d) override {
    // The pointer is recorded apart from the size, so a test can tell a null block from one that
    // is merely empty.
    Add("roomdata " + std::to_string(k) + " " + std::to_string(d.size) + (d.data ? " data" : " null"));
  }
  void OnMSG_BREL_B2F2C_LOBBY_ROOM_USER_UPDATE(uint16_t k, uint8_t n, const uint32_t* ids) override {
    std::string s = "users " + std::to_string(k) + " " + std::to_string(n);
    for (uint8_t i = 0; i < n; ++i) s += " " + std::to_string(ids[i]);
    Add(s);
  }
  void OnMSG_BREL_CHAT2F2C_RELATIONLIST(uint32_t n, const SBrelRelationEntry* e) override {
    std::string s = "relations " + std::to_string(n) + (e ? "" : " null");
    for (uint32_t i = 0; i < n; ++i) s += " " + std::to_string(e[i].id) + ":" + U8(e[i].name) + ":" + std::to_string(e[i].data.size);
    Add(s);
  }
  void OnMSG_BREL_CHAT2F2C_MSG(uint32_t sender, const char16_t* name, const char16_t* text, uint8_t a, uint8_t b) override {
    Add("chat " + std::to_string(sender) + " " + U8(name) + " " + U8(text) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  void OnChatMessage(const char16_t* name, const char16_t* text, uint8_t a, uint8_t b) override {
    Add("system " + U8(name) + " " + U8(text) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  void OnMSG_BREL_G2B2F2C_ROOM_ROOMINFO(const SBrelRoomInfo* r) override {
    Add("roominfo " + U8(r->name) + " " + std::to_string(r->f44) + " " + std::to_string(r->f46) + " " +
        std::to_string(r->f48) + " " + std::to_string(r->data.size));
  }
  void OnMSG_BREL_S2C_NEW_MAIL(uint32_t id) override { Add("mail " + std::to_string(id)); }
  void OnMSG_BREL_CHAT2F2C_RELATION_HELLO(uint32_t player, CNetBytes status, uint32_t length) override {
    std::string s = "hello " + std::to_string(player) + " " + std::to_string(length) + " " + std::to_string(status.size);
    // Three bytes are enough to show a zero byte in the middle surviving; the full size is already
    // in the line.
    for (uint32_t i = 0; i < status.size && i < 3; ++i) s += " " + std::to_string(status.data[i]);
    Add(s);
  }
};

class DecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BrelClientMessageInit();
    SetBrelClientHandlers(&rec);
    // The capture holds this, and the handler pointer refers to a member, so TearDown must clear
    // both before the fixture is destroyed or later messages would reach a dead object.
    BREL_SetPrintCapture([this](int, const std::string& l) { logs.push_back(l); });
  }
  void TearDown() override {
    SetBrelClientHandlers(nullptr);
    BREL_SetPrintCapture(nullptr);
  }
  void Deliver(uint16_t id, const std::vector<uint8_t>& body) {
    TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
    // A fatal assertion returns from Deliver only; the calling test carries on and then fails on
    // its missing calls as well.
    ASSERT_NE(cb, nullptr) << id;
    uint8_t header[12] = {};
    yb::StoreLE<uint16_t>(header, id);
    // The callback gets the body without its header, while the last argument counts both: a 7-byte
    // body is passed as 7 and 19.
    cb(body.data(), static_cast<uint32_t>(body.size()), nullptr, header, static_cast<uint32_t>(body.size() + 12));
  }
  static void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    // Grows the body only when the field does not fit, filling any gap with zeros. Writing at 4
    // into a 2-byte body thus leaves bytes 2 and 3 zero, and writing inside a longer body keeps
    // its size.
    if (b.size() < at + 2) b.resize(at + 2);
    yb::StoreLE<uint16_t>(&b[at], v);
  }
  static void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4);
    yb::StoreLE<uint32_t>(&b[at], v);
  }
  static void PutText(std::vector<uint8_t>& b, size_t at, const std::string& t, bool terminate = true) {
    for (size_t i = 0; i < t.size(); ++i) Put16(b, at + 2 * i, static_cast<uint16_t>(t[i]));
    // Without the terminator a growing body ends right after the last character, which is how the
    // tests build unterminated names.
    if (terminate) Put16(b, at + 2 * t.size(), 0);
  }
  Recorder rec;
  std::vector<std::string> logs;
};

TEST_F(DecoderTest, SecondInitRegistersNothingNew) {
  uint32_t n = 0;
  // SetUp has already run the registration once, so this count is the state before the repeated
  // call.
  BrelDecodedMessageIds(n);
  BrelClientMessageInit();
  uint32_t m = 0;
  BrelDecodedMessageIds(m);
  EXPECT_EQ(n, m);
  EXPECT_EQ(n, 75u);  // 73 decoders and the 2 ignored messages
  // Ignored messages are accepted and change nothing.
  Deliver(BREL_DB2X_ITEMINFO, {1, 2, 3});
  Deliver(BREL_DB2CHAT2C_LEAVEWORD, {});
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(DecoderTest, FieldsReachTheHandlers) {
  std::vector<uint8_t> join(7);
  // 513 is 0x0201, stored as bytes 1 and 2; reading them in the wrong order would give 258 and
  // fail the comparison.
  Put16(join, 4, 513);
  join[6] = 9;
  Deliver(BREL_B2F2C_ROOM_JOIN_FAILED, join);

  std::vector<uint8_t> name;
  Put16(name, 0, 12);
  PutText(name, 2, "Arena");
  Deliver(BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE, name);

  std::vector<uint8_t> rd;
  Put16(rd, 0, 5);
  Put32(rd, 4, 0);
  Put32(rd, 8, 0xDEADBEEF);  // ignored: length 0
  Deliver(BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE, rd);
  // Same body with length 3: four bytes follow the length field, so the block fits and its pointer
  // is no longer null.
  Put32(rd, 4, 3);
  Deliver(BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE, rd);

  std::vector<uint8_t> users;
  Put16(users, 0, 4);
  users.resize(4);
  // The count is the single byte at 2, and the ids start at 4, so byte 3 stays unused zero.
  users[2] = 2;
  Put32(users, 4, 100);
  Put32(users, 8, 200);
  Deliver(BREL_B2F2C_LOBBY_ROOM_USER_UPDATE, users);

  std::vector<uint8_t> info(0x50);
  PutText(info, 4, "Room");
  info[0x44] = 3;
  Put16(info, 0x46, 4);
  info[0x48] = 5;
  Put32(info, 0x4c, 2);
  // The fixed part is 0x50 bytes and the declared data length is 2, so the body must reach 0x52 to
  // be accepted.
  info.resize(0x52);
  Deliver(BREL_G2B2F2C_ROOM_ROOMINFO, info);

  EXPECT_EQ(rec.calls, (std::vector<std::string>{"join_failed 513 9", "room_name 12 Arena", "roomdata 5 0 null",
                                                 "roomdata 5 3 data", "users 4 2 100 200", "roominfo Room 3 4 5 2"}));
}

TEST_F(DecoderTest, RelationListIsWalkedEntryByEntry) {
  // Eight zero bytes hold a count of 0: a valid empty list, which still reaches the handler, with
  // a null entry pointer.
  Deliver(BREL_CHAT2F2C_RELATIONLIST, std::vector<uint8_t>(8, 0));
  std::vector<uint8_t> list;
  Put32(list, 4, 2);
  size_t at = 8;
  for (uint32_t i = 0; i < 2; ++i) {
    Put32(list, at, 10 + i);
    PutText(list, at + 4, i ? "Bo" : "Al");
    Put32(list, at + 0x88, i ? 0 : 5);
    // An entry is 0x8c bytes plus its own data, so the next start depends on the length just read.
    // The first runs from 8 to 153 (140 + 5), which puts the second at an odd offset.
    list.resize(at + 0x8c + (i ? 0 : 5), 0xAB);
    at = list.size();
  }
  Deliver(BREL_CHAT2F2C_RELATIONLIST, list);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"relations 0 null", "relations 2 10:Al:5 11:Bo:0"}));
}

TEST_F(DecoderTest, AFriendsHelloCarriesItsStatusBytesAsTheyCame) {
  // The status block begins with sex 1 and location 0: bytes, not a text
  // that its zero byte would cut.
  std::vector<uint8_t> hello(12 + 24, 0);
  Put32(hello, 4, 77);
  Put32(hello, 8, 24);
  hello[12] = 1, hello[13] = 0, hello[14] = 5;
  Deliver(BREL_CHAT2F2C_RELATION_HELLO, hello);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"hello 77 24 24 1 0 5"});
}

TEST_F(DecoderTest, ChatFromNobodyIsASystemLine) {
  std::vector<uint8_t> chat(0x4c);
  Put32(chat, 4, 0xFFFFFFFF);
  PutText(chat, 8, "GM");
  // The two bytes reach the handler in reverse order: 1 here and 2 after it come out as "2 1".
  chat[0x48] = 1;
  chat[0x49] = 2;
  PutText(chat, 0x4c, "hello");
  Deliver(BREL_CHAT2F2C_MSG, chat);
  // Only the sender changes, which shows that this field alone picks between the system line and
  // the chat call.
  Put32(chat, 4, 42);
  Deliver(BREL_CHAT2F2C_MSG, chat);
  std::vector<uint8_t> sys(0x42);
  PutText(sys, 0, "GM");
  sys[0x40] = 1;
  sys[0x41] = 2;
  PutText(sys, 0x42, "hello");
  Deliver(BREL_CHAT2F2C_SYSMSG, sys);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"system GM hello 2 1", "chat 42 GM hello 2 1", "system GM hello 2 1"}));
}

TEST_F(DecoderTest, NamesThatFillTheirAreaAreReadWhole) {
  // A 32-character name fills its 64-byte area and has no terminator: it is
  // read bounded, never dropped, whether the area ends the body or not.
  const std::string full(32, 'x');
  std::vector<uint8_t> chat(0x4c);
  Put32(chat, 4, 7);
  PutText(chat, 8, full, false);
  PutText(chat, 0x4c, "hi");
  Deliver(BREL_CHAT2F2C_MSG, chat);
  std::vector<uint8_t> room;
  Put16(room, 0, 3);
  PutText(room, 2, full, false);
  ASSERT_EQ(room.size(), 2u + 64u);  // the body ends with the area
  Deliver(BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE, room);
  // A 33rd character lies outside the area: the name stops at 32.
  PutText(room, 2, full + "y", false);
  Deliver(BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE, room);
  std::vector<uint8_t> sys(0x42);
  PutText(sys, 0, full, false);
  PutText(sys, 0x42, "up");
  Deliver(BREL_CHAT2F2C_SYSMSG, sys);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"chat 7 " + full + " hi 0 0", "room_name 3 " + full,
                                                 "room_name 3 " + full, "system " + full + " up 0 0"}));
  // A full area without a terminator counts as well formed, so it must not leave a log line
  // either.
  EXPECT_TRUE(logs.empty());
}

TEST_F(DecoderTest, MalformedBodiesAreDroppedWithALogLine) {
  struct Case {
    const char* name;
    uint16_t id;
    std::vector<uint8_t> body;
  };
  std::vector<uint8_t> noTerminator;
  Put16(noTerminator, 0, 1);
  // Twelve bytes in all, far short of the 66 that a full name area needs, so here the missing
  // terminator does make the body malformed.
  PutText(noTerminator, 2, "Arena", false);
  std::vector<uint8_t> usersPast;
  Put16(usersPast, 0, 1);
  usersPast.resize(4);
  usersPast[2] = 3;
  Put32(usersPast, 4, 1);
  Put32(usersPast, 8, 2);  // 2 of 3 ids
  std::vector<uint8_t> roomDataPast;
  Put32(roomDataPast, 4, 100);
  // Twelve bytes follow the length field, against the 100 it declares.
  roomDataPast.resize(20);
  std::vector<uint8_t> relationsHuge;
  Put32(relationsHuge, 4, 0xFFFFFFFF);
  // The single entry fits exactly; only the 50 data bytes it declares lie past the end, so
  // checking the count alone would not catch it.
  std::vector<uint8_t> relationDataPast(8 + 0x8c);
  Put32(relationDataPast, 4, 1);
  Put32(relationDataPast, 8 + 0x88, 50);
  std::vector<uint8_t> roomInfoPast(0x50);
  Put32(roomInfoPast, 0x4c, 1);
  const std::vector<Case> cases = {
      {"empty body", BREL_S2C_NEW_MAIL, {}},
      {"body shorter than its field", BREL_S2C_NEW_MAIL, {1, 2, 3, 4, 5, 6, 7}},
      {"join failed short", BREL_B2F2C_ROOM_JOIN_FAILED, {0, 0, 0, 0, 1, 2}},
      {"a name the body cuts short, without terminator", BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE, noTerminator},
      {"user ids past the body", BREL_B2F2C_LOBBY_ROOM_USER_UPDATE, usersPast},
      {"room data past the body", BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE, roomDataPast},
      {"relation count past the body", BREL_CHAT2F2C_RELATIONLIST, relationsHuge},
      {"relation data past the body", BREL_CHAT2F2C_RELATIONLIST, relationDataPast},
      {"room info data past the body", BREL_G2B2F2C_ROOM_ROOMINFO, roomInfoPast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Logs are cleared per case so that the count below is this body's own. The recorded calls are
    // not, since they must stay empty throughout.
    logs.clear();
    Deliver(c.id, c.body);
    EXPECT_TRUE(rec.calls.empty());
    // Fatal, because the next line indexes the first log entry.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("dropped"), std::string::npos) << logs[0];
  }
}

}  // namespace
