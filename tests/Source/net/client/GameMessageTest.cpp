// The received game messages: every registered id, and for each message
// the payload fields it reads and the handler arguments they become. A
// body that stops short of a field is dropped without a call.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Source/net/client/MOGClientSampleRecorder.h"
#include "net/transport/MessageEmit.h"
#include "net/client/OleDate.h"

namespace {

using gmtest::Bytes;
using gmtest::Recorder;

// A payload of n zero bytes with fields set at offsets.
struct Body {
  // The size is fixed here and the setters check no bounds, so a body must be made long enough for
  // the last field written to it. Bytes that no setter touches stay zero.
  explicit Body(size_t n) : b(n, 0) {}
  // The setters store little-endian at a byte offset from the start of the body and return the
  // body for chaining. Where two fields overlap, the later call wins.
  Body& d(size_t at, uint32_t v) {
    yb::StoreLE<uint32_t>(b.data() + at, v);
    return *this;
  }
  Body& w(size_t at, uint16_t v) {
    yb::StoreLE<uint16_t>(b.data() + at, v);
    return *this;
  }
  Body& y(size_t at, uint8_t v) {
    b[at] = v;
    return *this;
  }
  Body& f(size_t at, double v) {
    yb::StoreLE<double>(b.data() + at, v);
    return *this;
  }
  // Writes one 16-bit unit per ASCII character and no terminator: t(4, "Bob") fills bytes 4 to 9.
  // In a field longer than its text, the zeros already in the body end it.
  Body& t(size_t at, const char* ascii) {
    for (size_t i = 0; ascii[i]; ++i) yb::StoreLE<char16_t>(b.data() + at + 2 * i, static_cast<char16_t>(ascii[i]));
    return *this;
  }
  Bytes b;
};

// A body to deliver and the one call it must give, as text. There @16+144 stands for a pointer
// argument, as its offset from the start of the body and its length in bytes, and null for an
// absent one.
struct Row {
  uint16_t id;
  Bytes payload;
  std::string expected;  // "" when no handler is called
  // False for rows that end in a tail of open length, which has no exact size to fall short of,
  // and for the ignored messages.
  bool minimal = true;   // one byte less drops the message
};

// An item block of 144 bytes at `at` with `attributes` attribute values
// after it at `attrsAt`.
Body& Item(Body& body, size_t at, uint8_t attributes) {
  // Only the count at +137 is written, not the values, so the caller must also make room for them:
  // 2 bytes each, right behind the block.
  body.d(at, 0xCAFE).y(at + 137, attributes);
  return body;
}

const std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  if (!rows.empty()) return rows;
  // Copies the bytes out of the body, so a chained temporary may end with its statement. The
  // lambda reaches rows without a capture because rows is static.
  auto add = [](uint16_t id, const Body& body, std::string expected, bool minimal = true) {
    rows.push_back({id, body.b, std::move(expected), minimal});
  };
  // (d4, d8) rows.
  const std::pair<uint16_t, const char*> twoValues[] = {
      {0x8004, "OnMSG_VORA_DB2B2F2C_SELLITEM_OK"},  {0x8005, "OnMSG_VORA_DB2B2F2C_DROPITEM_OK"},
      {0x800e, "OnMSG_VORA_S2C_OPENPACKAGE_OK"},    {0x8011, "OnMSG_VORA_S2C_OPENPACKAGE_ERROR"},
      {0x803f, "OnMSG_VORA_DB2B2F2C_MAILITEM_FAILED"}, {0x804c, "OnMSG_VORA_S2C_USEITEM_OK"},
      {0x804f, "OnMSG_VORA_S2C_GET_BONUS_RETURN"},  {0x8051, "OnMSG_VORA_S2C_CHANGE_FRIENDMODE"},
      {0x8061, "OnMSG_VORA_S2S_STARPOINT_UPDATE"},  {0x8062, "OnMSG_VORA_S2C_SENDMAIL_OK"},
      {0x8063, "OnMSG_VORA_S2C_SENDMAIL_ERROR"},    {0x80c4, "OnMSG_BREL_S2C_PAY_OK"},
  };
  for (auto [id, name] : twoValues) add(id, Body(12).d(4, 7).d(8, 1234), std::string(name) + "(7,1234)");
  // (d4, d8, sw12) rows.
  const std::pair<uint16_t, const char*> errors[] = {
      {0x8006, "OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR"}, {0x8007, "OnMSG_VORA_DB2B2F2C_SELLITEM_ERROR"},
      {0x8008, "OnMSG_VORA_DB2B2F2C_DROPITEM_ERROR"}, {0x8035, "OnMSG_VORA_DB2B2F2C_FIXITEM_ERROR"},
  };
  // 0xFFFE comes back as -2: the 16-bit field at 12 is signed.
  for (auto [id, name] : errors) add(id, Body(14).d(4, 7).d(8, 99).w(12, 0xFFFE), std::string(name) + "(7,99,-2)");
  // (d4, d8, d12) rows.
  const std::pair<uint16_t, const char*> threeValues[] = {
      {0x801a, "OnMSG_VORA_S2C_STACKUP_ITEM_ERROR"}, {0x801b, "OnMSG_VORA_S2X_ITEM_TIMEOUT"},
      {0x8057, "OnMSG_VORA_S2C_USEITEM_TOCHAR_OK"},  {0x807d, "OnMSG_VORA_S2S_EXPPOINT_UPDATE"},
      {0x80d5, "OnMSG_BREL_S2C_GM_CHANGE_CHAR_INFO_OK"}, {0x80e2, "OnMSG_VORA_S2C_SELF_BALANCE"},
  };
  for (auto [id, name] : threeValues) add(id, Body(16).d(4, 1).d(8, 2).d(12, 3), std::string(name) + "(1,2,3)");
  // (d4) rows.
  const std::pair<uint16_t, const char*> oneValue[] = {
      {0x80b1, "OnMSG_BREL_S2C_GUILD_JOIN_MAILOK"}, {0x80b3, "OnMSG_BREL_S2C_GUILD_INVITE_MAILOK"},
      {0x80b7, "OnMSG_BREL_S2C_GUILD_DENYJOIN"},    {0x80bb, "OnMSG_BREL_S2C_GUILD_CANCEL_ERASE_OK"},
      {0x80c9, "OnMSG_BREL_S2C_GUILD_COMMANDLIST_END"}, {0x80d7, "OnMSG_BREL_STSC_GUILD_ERR"},
      {0x80dd, "OnMSG_VORA_STSC_COMMON_ERROR"},     {0x80e0, "OnMSG_VORA_S2C_MONEY"},
  };
  for (auto [id, name] : oneValue) add(id, Body(8).d(4, 31), std::string(name) + "(31)");
  // (w4, &8) rows.
  const std::pair<uint16_t, const char*> events[] = {
      {0x8075, "OnMSG_VORA_S2C_LOBBY_EVENT_ROOM_DATA"}, {0x8076, "OnMSG_VORA_S2C_LOBBY_EVENT_LOBBYINFO"},
      {0x8077, "OnMSG_VORA_S2C_LOBBY_EVENT_EVENTRULE"}, {0x8078, "OnMSG_VORA_S2C_LOBBY_EVENT_JOINRULE"},
  };
  // The last argument is whatever follows offset 8, here 12 - 8 = 4 bytes.
  for (auto [id, name] : events) add(id, Body(12).w(4, 6), std::string(name) + "(6,@8+4)", false);

  {
    // 16 bytes of head, the 144-byte block and one 2-byte attribute make 162. The 30 at offset 38
    // lies inside the block, at +22, so the handler's third argument comes out of the item record
    // itself.
    Body b(162);
    Item(b, 16, 1).d(4, 7).y(8, 0xFF).w(10, 3).d(12, 5000).w(38, 30).w(160, 0x0102);
    add(0x8003, b, "OnMSG_VORA_DB2B2F2C_BUYITEM_OK(7,-1,30,3,5000,@16+144,@160+2)");
  }
  // The fields hold distinct values so that a swap shows. Handlers often take them in another
  // order than the body: here the 9 at offset 8 comes after the 4 at offset 12.
  add(0x800c, Body(14).d(4, 7).d(8, 9).w(12, 4), "OnMSG_VORA_S2C_EQUIP_OK(7,4,9)");
  add(0x800d, Body(16).d(4, 7).d(8, 9).w(12, 4).w(14, 5), "OnMSG_VORA_S2C_UNLOAD_OK(7,4,5,9)");
  add(0x800f, Body(16).d(4, 7).d(8, 9).w(12, 4).w(14, 5), "OnMSG_VORA_S2C_EQUIP_ERROR(7,4,9,5)");
  add(0x8010, Body(12).d(4, 7).w(8, 4).w(10, 5), "OnMSG_VORA_S2C_UNLOAD_ERROR(7,4,5)");
  // The body holds both 32-bit values and then both 16-bit ones, and the call pairs them up as 1,9
  // and 2,10.
  add(0x8013, Body(20).d(4, 7).d(8, 9).d(12, 10).w(16, 1).w(18, 2), "OnMSG_VORA_S2C_MOVEITEM_UPDATE(7,1,9,2,10)");
  add(0x8014, Body(14).d(4, 7).w(8, 4).w(12, 0xFFFF), "OnMSG_VORA_S2C_MOVEITEM_ERROR(7,4,-1)");
  {
    Body b(164);
    Item(b, 16, 2).d(4, 7).d(8, 9).w(12, 3);
    add(0x8017, b, "OnMSG_VORA_S2C_SEPARATE_ITEM_OK(7,9,3,@16+144,@160+4)");
  }
  add(0x8018, Body(22).d(4, 7).d(8, 9).w(12, 3).d(16, 10).w(20, 4), "OnMSG_VORA_S2C_STACKUP_ITEM_OK(7,9,3,10,4)");
  add(0x8019, Body(16).d(4, 7).d(8, 9).w(12, 3).w(14, 4), "OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR(7,9,3,4)");
  // The name field takes bytes 4 to 67, which is 32 two-byte units, and the result byte follows at
  // 68.
  add(0x802a, Body(69).t(4, "Bob").y(68, 1), "OnMSG_VORA_S2C_CHECK_NEWNAME_RESULT(\"Bob\",1)");
  add(0x802d, Body(56).d(12, 1).y(16, 2).y(17, 3).w(28, 4).w(32, 5).w(34, 6).d(52, 7),
      "OnMSG_VORA_G2B2DB_PLAYERUPDATE(1,2,3,4,5,6,7)");
  add(0x8031, Body(12).d(4, 7).w(8, 0xFFFD).w(10, 9), "OnMSG_VORA_S2C_LEVELUP_OK(7,-3,9)");
  add(0x8032, Body(10).d(4, 7).w(8, 0xFFFD), "OnMSG_VORA_S2C_LEVELUP_ERROR(7,-3)");
  add(0x8034, Body(32).d(4, 7).d(8, 9).w(12, 1).d(16, 500).w(20, 2).y(22, 3).f(24, 45000.5),
      "OnMSG_VORA_DB2B2F2C_FIXITEM_OK(7,9,3,2,1,500,45000.5)");
  {
    // A count of 0 makes the attribute argument null, and the body may end with the block: 8 + 144
    // = 152.
    Body b(152);
    Item(b, 8, 0).d(4, 7);
    add(0x803e, b, "OnMSG_VORA_DB2B2F2C_RECVITEM_OK(7,@8+144,null)");
  }
  // The byte at 6 stays zero here. Set to 1, it sends the message to PLAYERPAGE2 instead.
  add(0x8042, Body(16).w(4, 2).y(7, 3).y(8, 4).y(9, 5), "OnMSG_VORA_B2F2C_PLAYERPAGE(2,3,4,5,@12+4)", false);
  add(0x8045, Body(14).d(4, 7).y(8, 1), "OnMSG_VORA_B2F2C_PLAYERDATA(1,7,@12+2)", false);
  add(0x804d, Body(14).d(4, 7).d(8, 9).w(12, 2), "OnMSG_VORA_S2C_USEITEM_ERROR(7,9,2)");
  {
    // Two arguments come from within the block, which starts at 8: the 11 at offset 12 is block +4
    // and the 6 at offset 30 is block +22.
    Body b(154);
    Item(b, 8, 1).d(4, 7).w(30, 6).d(12, 11);
    add(0x8053, b, "OnMSG_VORA_S2C_GM_CREATEITEM_OK(7,11,6,@8+144,@152+2)");
  }
  add(0x8054, Body(16).d(4, 7).d(8, 9).w(12, 1).w(14, 2), "OnMSG_VORA_S2C_GM_CREATEITEM_ERROR(7,9,1,2)");
  add(0x8058, Body(18).d(4, 7).d(8, 9).d(12, 10).w(16, 2), "OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR(7,9,10,2)");
  add(0x805b, Body(13).y(4, 1).d(8, 9), "OnMSG_VORA_S2C_ONLINEPLAYERDATA(1,9,@12+1)", false);
  add(0x805c, Body(24).d(4, 7).w(8, 2).y(10, 0xFE).d(12, 3).d(16, 4).d(20, 5),
      "OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE(7,-2,3,4,5,2)");
  add(0x805f, Body(16).d(4, 7).d(8, 9), "OnMSG_VORA_S2C_CHANGESTARPOINT_RESULT(7,9)");
  // Entries are 20 bytes long and start at 12, so a count of 2 needs 12 + 2 * 20 = 52 bytes.
  add(0x8069, Body(52).d(4, 7).w(8, 2), "OnMSG_VORA_S2C_GET_MISSION_RESULT(7,2,@12+40)");
  // With a count of 0 the body may stop right after the count, at 10, before the offset where
  // entries would start.
  add(0x8069, Body(10).d(4, 7), "OnMSG_VORA_S2C_GET_MISSION_RESULT(7,0,null)");
  add(0x806a, Body(20).d(4, 7).w(8, 1), "OnMSG_VORA_S2C_GET_MISSION_RECORD(7,1,@12+8)", false);
  add(0x806d, Body(14).w(8, 3), "OnMSG_VORA_S2C_GM_RATETABLE(3,@12+2)", false);
  add(0x806f, Body(10).w(8, 3), "OnMSG_VORA_S2C_GM_SET_RATETABLE_OK(3)");
  add(0x8070, Body(10).w(8, 3), "OnMSG_VORA_S2C_GM_SET_RATETABLE_ERROR(3)");
  add(0x8072, Body(8).w(0, 3).d(4, 9), "OnMSG_VORA_S2C_LOBBY_STARRATE_UPDATE(3,9)");
  add(0x807b, Body(30).d(4, 1).d(8, 2).d(12, 3).d(16, 4).w(20, 1),
      "OnMSG_VORA_S2C_GET_QUEST_RECORD(1,2,3,4,1,@24+6)", false);
  add(0x807b, Body(22).d(4, 1).d(8, 2).d(12, 3).d(16, 4), "OnMSG_VORA_S2C_GET_QUEST_RECORD(1,2,3,4,0,null)");
  add(0x8082, Body(13).d(4, 50).d(8, 7).y(12, 1), "OnMSG_VORA_S2C_QUEST_PAYEND(7,50,1)");
  add(0x808b, Body(10), "OnMSG_BREL_B2F2C_ROOM_AIJOIN(@8+2)", false);
  add(0x808c, Body(12).d(8, 3), "OnMSG_BREL_B2F2C_ROOM_AILEFT(3)");
  add(0x808d, Body(10), "OnMSG_BREL_B2F2C_ROOM_AIUPDATE(@8+2)", false);
  add(0x808e, Body(8).w(4, 1).w(6, 2), "OnMSG_BREL_B2F2C_ROOM_AIOPER_FAIL(1,2)");
  add(0x808f, Body(10).w(4, 1).w(6, 2), "OnMSG_BREL_G2B2F2C_ROOM_AIINFO(1,2,@8+2)", false);
  add(0x80b0, Body(100).d(4, 1).d(8, 2).d(16, 3).f(88, 2.5).w(96, 4).w(98, 5),
      "OnMSG_BREL_S2C_GUILD_CREATE_OK(1,2,2.5,4,3,5,@20+68)");
  add(0x80b2, Body(13).d(4, 1).d(8, 2).y(12, 3), "OnMSG_BREL_S2C_GUILD_PERMIT_OK(1,2,3)");
  // The byte at 8 picks the handler: 1 and 2 have one each, and 3 reaches none although the body
  // is complete.
  add(0x80b5, Body(9).d(4, 1).y(8, 1), "OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK(1)");
  add(0x80b5, Body(9).d(4, 1).y(8, 2), "OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK2(1)");
  add(0x80b5, Body(9).d(4, 1).y(8, 3), "");
  add(0x80b6, Body(4), "OnMSG_BREL_S2C_GUILD_JOINOK(@0+4)", false);
  add(0x80b8, Body(14).d(4, 1).d(8, 2).w(12, 3), "OnMSG_BREL_S2C_GUILD_EXIT_OK(1,2,3)");
  // The first field is at offset 0 here, not 4, and the next two change places in the call: 2 and
  // 3 arrive as 3,2.
  add(0x80b9, Body(14).d(0, 1).d(4, 2).d(8, 3).w(12, 4), "OnMSG_BREL_S2C_GUILD_RESIGN_OK(1,3,2,4)");
  add(0x80ba, Body(8).d(0, 1).d(4, 2), "OnMSG_BREL_S2C_GUILD_ERASEGUILD_OK(1,2)");
  add(0x80be, Body(20).d(4, 1).d(8, 2).d(12, 3), "OnMSG_BREL_S2C_GUILD_ERASEMEMBER_OK(1,2,3,@16+4)", false);
  add(0x80bf, Body(10).d(0, 1).d(4, 2).w(8, 3), "OnMSG_BREL_S2C_GUILD_CHANGEMEMBERRANK_OK(1,2,3)");
  // The word at 86 counts characters, so 2 of them need 88 + 2 * 2 = 92 bytes. The text has no
  // terminator in the body; the count alone ends it.
  add(0x80c0, Body(92).d(4, 1).f(8, 3.25).d(80, 2).y(84, 3).y(85, 4).w(86, 2).t(88, "hi"),
      "OnMSG_BREL_S2C_GUILD_BBS_MSG(1,3.25,@16+64,2,3,4,\"hi\")");
  add(0x80c1, Body(16).d(4, 1).d(8, 2).d(12, 3), "OnMSG_BREL_S2C_FUNDS_CHANGE(1,3,2)");
  add(0x80c2, Body(13).d(0, 1).d(4, 2).d(8, 3).y(12, 4), "OnMSG_BREL_S2C_EQUIP_OK(1,2,3,4)");
  add(0x80c3, Body(9).d(0, 1).d(4, 2), "OnMSG_BREL_S2C_BONUS_OK(1,2,@8+1)", false);
  add(0x80c5, Body(17).d(0, 1).d(4, 2).d(8, 3).w(12, 4), "OnMSG_BREL_S2C_BASEINFO_OK(1,2,3,4,@16+1)", false);
  add(0x80c6, Body(25).d(4, 1).d(8, 2).f(16, 1.5), "OnMSG_BREL_S2C_BUY_GUILDBONUS_OK(1,2,1.5,@24+1)", false);
  add(0x80c7, Body(20).d(4, 1).d(8, 2).d(12, 3).w(16, 4).w(18, 5), "OnMSG_BREL_S2C_RANKUP_OK(1,2,4,5,3)");
  {
    // The body carries the date as a double and the handler gets it as text, without leading
    // zeros: 2008-7-4 9:5:3.
    double date = 0;
    SOleCalendar cal;
    cal.year = 2008;
    cal.month = 7;
    cal.day = 4;
    cal.hour = 9;
    cal.minute = 5;
    cal.second = 3;
    OleDate::FromCalendar(cal, date);
    add(0x80c8, Body(164).d(4, 1).d(8, 2).d(12, 3).f(144, date).w(152, 2).t(160, "ok"),
        "OnMSG_BREL_S2C_GUILD_COMMANDLIST(1,2,3,@16+64,@80+64,\"2008-7-4 9:5:3\",\"ok\")");
  }
  add(0x80ca, Body(13).d(4, 1).w(8, 2), "OnMSG_BREL_S2C_GUILD_MEMBERLIST(1,2,@12+1)", false);
  // Three 32-bit values fill the 12 bytes, so the final 0 has no field of its own in the body.
  add(0x80cb, Body(12).d(0, 1).d(4, 2).d(8, 3), "OnMSG_BREL_S2C_GUILD_MEMBERUPDATE(1,2,3,0)");
  add(0x80cc, Body(9).d(4, 1), "OnMSG_BREL_S2C_GUILDLST(1,@8+1)", false);
  // With a count of 0 at 336 the body may end at 338. A text would start at 340, so the two
  // characters of the next row need 344 bytes.
  add(0x80cd, Body(338).d(4, 1), "OnMSG_BREL_S2C_GUILD_INFO(1,@4+304,@308+28,0,null)");
  add(0x80cd, Body(344).d(4, 1).w(336, 2).t(340, "ab"), "OnMSG_BREL_S2C_GUILD_INFO(1,@4+304,@308+28,2,\"ab\")");
  add(0x80ce, Body(9).d(0, 1).w(4, 2), "OnMSG_BREL_S2C_GUILD_INFO_CHANGE(1,2,@8+1)", false);
  add(0x80cf, Body(5).y(4, 1), "OnMSG_BREL_S2C_CHANGE_CHAR_INFO_OK(1)");
  add(0x80db, Body(17).w(4, 2).d(8, 1), "OnMSG_VORA_S2C_SEPARATE_SETITEM_OK(1,2,@16+1)", false);
  add(0x80dc, Body(202), "OnMSG_VORA_S2C_COMBINE_SETITEM_OK(@56+144,@4+52,@200+2)", false);
  // Accepted and ignored.
  add(0x8022, Body(16), "", false);
  add(0x80b4, Body(16), "", false);
  return rows;
}

// New calls are added to c.calls, which is not cleared here, so a test that wants one delivery's
// calls clears it first. A failed assert leaves this function only and the test goes on.
void Deliver(Recorder& c, uint16_t id, const Bytes& payload) {
  TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
  ASSERT_NE(cb, nullptr) << std::hex << id;
  // A copy of exactly the payload's size, so that the sanitizer sees any read past it.
  std::vector<uint8_t> copy(payload);
  // Pointer arguments are recorded relative to base, so it must point at this copy before the
  // callback runs. The copy is gone on return.
  c.base = copy.data();
  cb(copy.empty() ? nullptr : copy.data(), static_cast<uint32_t>(copy.size()), nullptr, nullptr, 0);
}

TEST(GameMessages, EveryReceivedMessageIsRegistered) {
  Recorder c;
  uint32_t count = 0;
  const uint16_t* ids = GameMessageIds(count);
  // A new message changes this number and also needs a row in Rows() or a place in the exemption
  // below.
  EXPECT_EQ(count, 110u);
  std::set<uint16_t> unique(ids, ids + count);
  EXPECT_EQ(unique.size(), count);
  for (uint32_t i = 0; i < count; ++i) EXPECT_NE(CNetCallbackTables::Instance().Tcp(ids[i]), nullptr) << ids[i];
  // Every message has a golden row here but the player updates and the
  // level table, which are tested with the client state they change.
  std::set<uint16_t> covered;
  for (const Row& r : Rows()) covered.insert(r.id);
  for (uint32_t i = 0; i < count; ++i) {
    // The exemption only waives the need for a row: 0x8022 lies in the range and has one too.
    const bool elsewhere = (ids[i] >= 0x801c && ids[i] <= 0x8026) || ids[i] == 0x8091;
    EXPECT_TRUE(elsewhere || covered.count(ids[i])) << std::hex << ids[i];
  }
}

TEST(GameMessages, PayloadFieldsBecomeHandlerArguments) {
  Recorder c;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(testing::Message() << std::hex << row.id << " " << row.expected);
    c.calls.clear();
    Deliver(c, row.id, row.payload);
    if (row.expected.empty())
      EXPECT_TRUE(c.calls.empty());
    else
      EXPECT_EQ(c.calls, std::vector<std::string>{row.expected});
    // For 0x8004 the last field covers bytes 8 to 11, so 12 bytes give the call and 11 must give
    // none.
    if (row.minimal && !row.payload.empty()) {
      c.calls.clear();
      Deliver(c, row.id, Bytes(row.payload.begin(), row.payload.end() - 1));
      EXPECT_TRUE(c.calls.empty()) << "a body one byte short is dropped";
    }
  }
}

TEST(GameMessages, PlayerPageFlagAndStarPointFlagChooseTheHandler) {
  Recorder c;
  // The body ends at 12, where the page's data would start, so the last argument is null.
  Deliver(c, 0x8042, Body(12).w(4, 2).y(6, 1).y(7, 3).y(8, 4).y(9, 5).b);
  // The 5 at offset 12 arrives as 1: the handler learns that the flag is set, not its value.
  Deliver(c, 0x805f, Body(16).d(4, 7).d(8, 9).d(12, 5).b);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"OnMSG_VORA_B2F2C_PLAYERPAGE2(2,3,4,5,null)",
                                               "OnMSG_VORA_S2C_CHANGESTARPOINT_RESULT2(7,9,1)"}));
}

TEST(GameMessages, CountsAndTextsFromTheWireStayInsideTheBody) {
  Recorder c;
  // Attribute count past the body, mission count past the body, a text
  // count past the body: all dropped.
  Body buy(162);
  // Two attributes need 160 + 4 = 164 bytes and the body has 162.
  Item(buy, 16, 2);
  Deliver(c, 0x8003, buy.b);
  // One entry needs 12 + 20 = 32 bytes, one more than there are.
  Deliver(c, 0x8069, Body(31).w(8, 1).b);
  // Three characters end at 88 + 6 = 94, past the 92 bytes of the body.
  Deliver(c, 0x80c0, Body(92).w(86, 3).b);
  Deliver(c, 0x80cd, Body(344).w(336, 5).b);
  EXPECT_TRUE(c.calls.empty());

  // A club message text of 1024 characters or more is cut to 1023.
  Body bbs(88 + 2 * 1030);
  // This count is true to the body, 88 + 2 * 1030 bytes, so the text is shortened and the message
  // is not dropped.
  bbs.w(86, 1030);
  for (int i = 0; i < 1030; ++i) bbs.w(88 + 2 * i, 'x');
  Deliver(c, 0x80c0, bbs.b);
  ASSERT_EQ(c.calls.size(), 1u);
  // The quotes on both sides pin the length: a text of 1024 characters would not match.
  EXPECT_NE(c.calls[0].find(",\"" + std::string(1023, 'x') + "\")"), std::string::npos);
}

// The calls and log lines one body gives when the bytes after its end are
// all `fill` (the body lies at the start of a larger block).
std::vector<std::string> Outcome(Recorder& c, uint16_t id, const Bytes& body, uint8_t fill) {
  std::vector<std::string> lines;
  // The lambda refers to the local lines, so the capture has to be taken off again before this
  // function returns.
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back("log " + l); });
  Bytes block(body);
  // The callback is told body.size() only. A read up to 64 bytes past that meets the fill and can
  // make the two outcomes differ.
  block.resize(body.size() + 64, fill);
  c.calls.clear();
  c.base = block.data();
  CNetCallbackTables::Instance().Tcp(id)(block.data(), static_cast<uint32_t>(body.size()), nullptr, nullptr, 0);
  BREL_SetPrintCapture(nullptr);
  // Calls go in after all the log lines, so the order between a log line and a call is not
  // compared.
  lines.insert(lines.end(), c.calls.begin(), c.calls.end());
  return lines;
}

TEST(GameMessages, RandomBodiesNeverReadPastTheirEnd) {
  // Whatever lies after a body cannot change what its message does: the
  // same random body followed by zeros and by 0xFF bytes reaches the same
  // handlers with the same arguments and logs the same lines. (The sanitizer
  // build also sees reads past an exact-size copy.)
  Recorder c;
  uint32_t count = 0;
  const uint16_t* ids = GameMessageIds(count);
  // The fixed seed gives the same bodies on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  int reached = 0;
  for (uint32_t i = 0; i < count; ++i) {
    for (int round = 0; round < 20; ++round) {
      // Sizes run from 0 to 399, which takes in the empty body and the longest row above, 344
      // bytes.
      Bytes b(rng() % 400);
      for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
      Deliver(c, ids[i], b);
      const std::vector<std::string> zeros = Outcome(c, ids[i], b, 0x00);
      EXPECT_EQ(zeros, Outcome(c, ids[i], b, 0xFF)) << std::hex << ids[i] << " " << std::dec << b.size();
      // Outcome clears the calls when it starts, so these are the ones from the 0xFF run.
      reached += !c.calls.empty();
    }
  }
  EXPECT_GT(reached, 0);  // the bodies were not all refused
}

}  // namespace
