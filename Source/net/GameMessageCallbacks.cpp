// The receive callbacks of the game messages (ids 0x8000 and above). Each
// reads its fields through the bounds-checked body reader and calls one
// handler operation of the game-level client; a body too short for the
// fields its row reads, or a count that runs past it, is dropped with a log
// line before any handler runs.
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "net/MOGClientSample.h"
#include "net/MessageEmit.h"
#include "net/NetBodyReader.h"
#include "net/OleDate.h"

namespace {

// Defines two functions for one message. OnRecv_NAME has the signature the table needs: it fetches
// the client, drops the message if there is none, and builds a reader that carries the message
// name. The braces written after CB(NAME) become OnRecv_NAME_Body, which sees only c and r. The
// Body function is declared first because the callback calls it before its definition.
#define CB(NAME)                                                                                         \
  void OnRecv_##NAME##_Body(MOGClientSample* c, CNetBodyReader& r);                                     \
  void OnRecv_##NAME(const uint8_t* body, uint32_t length, CNetSocketLink*, const uint8_t*, uint32_t) { \
    MOGClientSample* c = MOGClientSample::SampleInstance();                                             \
    if (!c) return;                                                                                     \
    CNetBodyReader r(body, length, #NAME);                                                              \
    OnRecv_##NAME##_Body(c, r);                                                                         \
  }                                                                                                     \
  void OnRecv_##NAME##_Body([[maybe_unused]] MOGClientSample* c, [[maybe_unused]] CNetBodyReader& r)

// Declares the variable and leaves the enclosing body when the field can't be read. Because of the
// hidden return it fits only functions that return void, and it has to stand before the handler
// call, so that a handler never sees half a message. The offsets count from the start of the body
// and need not be read in rising order.
#define RD(T, var, off) \
  T var{};              \
  if (!r.ReadAt(off, var)) return;

// The rest of the body from an offset.
#define REST(var, off) \
  CNetBytes var;       \
  if (!r.RestAt(off, var)) return;

// A span of known size.
#define SPAN(var, off, size) \
  CNetBytes var;             \
  if (!r.BytesAt(off, size, var)) return;

// Attribute values start right behind their block, so the two offsets given to ITEM differ by this
// size: 16 and 160, or 8 and 152.
constexpr uint32_t kItemBlock = 144;
// Counted from the start of the block, not of the body: in a block at 16 the count is body byte
// 153.
constexpr uint32_t kAttributeCountAt = 137;

// An item block and the attribute values that follow it (one 16-bit value
// per attribute, the count being the block's byte at 137).
bool ItemAndAttributes(CNetBodyReader& r, uint32_t blockAt, uint32_t attributesAt, CNetBytes& block,
                       CNetBytes& attributes) {
  // The block has to be fetched first, because the count that sizes the second read lies inside
  // it.
  if (!r.BytesAt(blockAt, kItemBlock, block)) return false;
  const uint32_t n = block.data[kAttributeCountAt];
  // The count is one byte, so the values take at most 510 bytes. A count of 3 asks for 6 bytes.
  return r.BytesAt(attributesAt, 2 * n, attributes);
}

// Declares both spans in the calling body and returns from it on failure, so it is used as a
// statement of its own, after the RD fields and before the handler call.
#define ITEM(block, attrs, blockAt, attrsAt) \
  CNetBytes block, attrs;                    \
  if (!ItemAndAttributes(r, blockAt, attrsAt, block, attrs)) return;

// A list of count records after a count: empty when the count is 0, else the
// rest of the body (record size 0: not known here) or exactly count records.
bool Records(CNetBodyReader& r, uint32_t at, uint32_t count, uint32_t recordSize, CNetBytes& out) {
  // Cleared first, so that a count of 0 succeeds with an empty list and no read at the offset,
  // which may then be the very end of the body.
  out = CNetBytes{};
  if (count == 0) return true;
  // Without a record size the count can't be checked against the length. The one test left is that
  // at least one byte follows, and a count with nothing behind it goes to Fail.
  if (recordSize == 0) return r.RestAt(at, out) && (out.size > 0 || r.Fail("records missing", at));
  // CheckCount runs before the product is used as a length. Three records of 20 bytes at offset 12
  // take 60 bytes and end at 72.
  return r.CheckCount(at, count, recordSize) && r.BytesAt(at, count * recordSize, out);
}

// A count of UTF-16 characters at an offset, cut to what the text buffer
// holds (1023 and a terminator).
bool CountedText(CNetBodyReader& r, uint32_t at, uint16_t count, CNetText& out) {
  // A count of 1023 passes unchanged, while 1024 and above become 1023, which leaves room for the
  // terminator. A count of 2000 therefore reads 2046 bytes, and the characters behind the cut are
  // neither read nor checked for.
  const uint32_t n = count < CNetText::kMaxChars ? count : CNetText::kMaxChars - 1;
  CNetBytes bytes;
  if (!r.BytesAt(at, 2 * n, bytes)) return false;
  out.AssignBounded(bytes.data, bytes.size, n);
  return true;
}

// ---- Item, shop and money replies ----

CB(VORA_DB2B2F2C_BUYITEM_OK) {
  // The value at 38 lies inside the item block that starts at 16, as its byte 22, so the handler
  // gets it both by itself and within the block.
  RD(uint32_t, a, 4) RD(int8_t, b, 8) RD(uint16_t, w38, 38) RD(uint16_t, w10, 10) RD(uint32_t, d12, 12)
  ITEM(block, attrs, 16, 160)
  c->OnMSG_VORA_DB2B2F2C_BUYITEM_OK(a, b, w38, w10, d12, block, attrs);
}

// This macro and the next four write whole callbacks for common layouts. In their names D stands
// for a uint32_t, W for a uint16_t and SW for an int16_t, each followed by its offset, and REST8
// is everything from byte 8. The handler called is OnMSG_ plus the same NAME, so the message and
// its handler have to be named alike.
#define D4_D8(NAME)                                  \
  CB(NAME) {                                         \
    RD(uint32_t, a, 4) RD(uint32_t, b, 8)            \
    c->OnMSG_##NAME(a, b);                           \
  }
#define D4_D8_SW12(NAME)                                     \
  CB(NAME) {                                                 \
    RD(uint32_t, a, 4) RD(uint32_t, b, 8) RD(int16_t, e, 12) \
    c->OnMSG_##NAME(a, b, e);                                \
  }
#define D4_D8_D12(NAME)                                       \
  CB(NAME) {                                                  \
    RD(uint32_t, a, 4) RD(uint32_t, b, 8) RD(uint32_t, d, 12) \
    c->OnMSG_##NAME(a, b, d);                                 \
  }
// One field at 4 is all that is needed, so a body of 8 bytes is enough. Bytes 0 to 3 are not read.
#define D4(NAME)          \
  CB(NAME) {              \
    RD(uint32_t, a, 4)    \
    c->OnMSG_##NAME(a);   \
  }
// Bytes 6 and 7 are skipped between the 16-bit field and the rest.
#define W4_REST8(NAME)                 \
  CB(NAME) {                           \
    RD(uint16_t, a, 4) REST(rest, 8)   \
    c->OnMSG_##NAME(a, rest);          \
  }

D4_D8(VORA_DB2B2F2C_SELLITEM_OK)
D4_D8(VORA_DB2B2F2C_DROPITEM_OK)
D4_D8_SW12(VORA_DB2B2F2C_BUYITEM_ERROR)
D4_D8_SW12(VORA_DB2B2F2C_SELLITEM_ERROR)
D4_D8_SW12(VORA_DB2B2F2C_DROPITEM_ERROR)

CB(VORA_S2C_EQUIP_OK) {
  // The handler takes the 16-bit field at 12 before the 32-bit one at 8. Keep the argument order
  // when touching this line, since integer types convert silently and a swap would still compile.
  RD(uint32_t, a, 4) RD(uint16_t, w12, 12) RD(uint32_t, d8, 8)
  c->OnMSG_VORA_S2C_EQUIP_OK(a, w12, d8);
}

CB(VORA_S2C_UNLOAD_OK) {
  RD(uint32_t, a, 4) RD(uint16_t, w12, 12) RD(uint16_t, w14, 14) RD(uint32_t, d8, 8)
  c->OnMSG_VORA_S2C_UNLOAD_OK(a, w12, w14, d8);
}

D4_D8(VORA_S2C_OPENPACKAGE_OK)

CB(VORA_S2C_EQUIP_ERROR) {
  RD(uint32_t, a, 4) RD(uint16_t, w12, 12) RD(uint32_t, d8, 8) RD(uint16_t, w14, 14)
  c->OnMSG_VORA_S2C_EQUIP_ERROR(a, w12, d8, w14);
}

CB(VORA_S2C_UNLOAD_ERROR) {
  // The layout differs from the OK message: 8 and 10 hold two 16-bit fields here, where UNLOAD_OK
  // has one 32-bit field at 8.
  RD(uint32_t, a, 4) RD(uint16_t, w8, 8) RD(uint16_t, w10, 10)
  c->OnMSG_VORA_S2C_UNLOAD_ERROR(a, w8, w10);
}

D4_D8(VORA_S2C_OPENPACKAGE_ERROR)

CB(VORA_S2C_MOVEITEM_UPDATE) {
  // The arguments go over in pairs, a 16-bit field with a 32-bit one: 16 with 8, then 18 with 12.
  RD(uint32_t, a, 4) RD(uint16_t, w16, 16) RD(uint32_t, d8, 8) RD(uint16_t, w18, 18) RD(uint32_t, d12, 12)
  c->OnMSG_VORA_S2C_MOVEITEM_UPDATE(a, w16, d8, w18, d12);
}

CB(VORA_S2C_MOVEITEM_ERROR) {
  // The last field is signed, so the bytes FF FF arrive as -1 and not as 65535.
  RD(uint32_t, a, 4) RD(uint16_t, w8, 8) RD(int16_t, sw12, 12)
  c->OnMSG_VORA_S2C_MOVEITEM_ERROR(a, w8, sw12);
}

CB(VORA_S2C_SEPARATE_ITEM_OK) {
  // The fields fill the bytes before the block at 16, so the shortest accepted body is 160 bytes
  // plus two for each attribute.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint16_t, w12, 12)
  ITEM(block, attrs, 16, 160)
  c->OnMSG_VORA_S2C_SEPARATE_ITEM_OK(a, d8, w12, block, attrs);
}

CB(VORA_S2C_STACKUP_ITEM_OK) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint16_t, w12, 12) RD(uint32_t, d16, 16) RD(uint16_t, w20, 20)
  c->OnMSG_VORA_S2C_STACKUP_ITEM_OK(a, d8, w12, d16, w20);
}

CB(VORA_S2C_SEPARATE_ITEM_ERROR) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint16_t, w12, 12) RD(uint16_t, w14, 14)
  c->OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR(a, d8, w12, w14);
}

D4_D8_D12(VORA_S2C_STACKUP_ITEM_ERROR)
D4_D8_D12(VORA_S2X_ITEM_TIMEOUT)

// ---- Player updates of room members ----

#define PLAYER_UPDATE(NAME, ID) \
  CB(NAME) { c->ApplyPlayerUpdate(ID, r.Data(), r.Length()); }
PLAYER_UPDATE(VORA_B2X_PLAYER_MODEL_UPDATE, 0x801c)
PLAYER_UPDATE(VORA_B2X_PLAYER_POWER_UPDATE, 0x801d)
PLAYER_UPDATE(VORA_B2X_PLAYER_EMBLEM_UPDATE, 0x801e)
PLAYER_UPDATE(VORA_B2X_PLAYER_UACT_UPDATE, 0x801f)
PLAYER_UPDATE(VORA_B2X_PLAYER_SA_UPDATE, 0x8020)
PLAYER_UPDATE(VORA_B2X_PLAYER_ITEMOBJECT_UPDATE, 0x8021)
PLAYER_UPDATE(VORA_B2X_PLAYER_MATCHINFO_UPDATE, 0x8023)
PLAYER_UPDATE(VORA_B2X_PLAYER_VIP_UPDATE, 0x8024)
PLAYER_UPDATE(VORA_B2X_PLAYER_EFFECT_UPDATE, 0x8025)
PLAYER_UPDATE(VORA_B2X_PLAYER_MANNER_UPDATE, 0x8026)

// Accepted and ignored.
CB(VORA_B2X_PLAYER_GUILDINFO_UPDATE) {}
CB(BREL_S2C_GUILD_ACCEPT_INVITE_OK) {}

// ---- Characters, players, levels ----

CB(VORA_S2C_CHECK_NEWNAME_RESULT) {
  // The 64 bytes hold 32 UTF-16 units and end at 68, where the result byte follows at once.
  SPAN(name, 4, 64) RD(uint8_t, result, 68)
  CNetText text;
  // The name is a fixed field, so it goes through a bounded copy of at most 32 units before
  // c_str() is handed on.
  text.AssignBounded(name.data, name.size, 32);
  c->OnMSG_VORA_S2C_CHECK_NEWNAME_RESULT(text.c_str(), result);
}

CB(VORA_G2B2DB_PLAYERUPDATE) {
  // Picks seven fields out of a larger record. The last one ends at 56, so that is the shortest
  // body accepted, though the bytes between the fields go unused.
  RD(uint32_t, d12, 12) RD(uint8_t, b16, 16) RD(uint8_t, b17, 17) RD(uint16_t, w28, 28) RD(uint16_t, w32, 32)
  RD(uint16_t, w34, 34) RD(uint32_t, d52, 52)
  c->OnMSG_VORA_G2B2DB_PLAYERUPDATE(d12, b16, b17, w28, w32, w34, d52);
}

CB(VORA_S2C_LEVELUP_OK) {
  RD(uint32_t, a, 4) RD(int16_t, sw8, 8) RD(uint16_t, w10, 10)
  c->OnMSG_VORA_S2C_LEVELUP_OK(a, sw8, w10);
}

CB(VORA_S2C_LEVELUP_ERROR) {
  RD(uint32_t, a, 4) RD(int16_t, sw8, 8)
  c->OnMSG_VORA_S2C_LEVELUP_ERROR(a, sw8);
}

CB(VORA_DB2B2F2C_FIXITEM_OK) {
  // The fields are read in the order of the handler's arguments, not of their offsets. The double
  // at 24 ends the layout, so the body needs 32 bytes.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint8_t, b22, 22) RD(uint16_t, w20, 20) RD(uint16_t, w12, 12)
  RD(uint32_t, d16, 16) RD(double, f24, 24)
  c->OnMSG_VORA_DB2B2F2C_FIXITEM_OK(a, d8, b22, w20, w12, d16, f24);
}

D4_D8_SW12(VORA_DB2B2F2C_FIXITEM_ERROR)

CB(VORA_DB2B2F2C_RECVITEM_OK) {
  RD(uint32_t, a, 4)
  ITEM(block, attrs, 8, 152)
  c->OnMSG_VORA_DB2B2F2C_RECVITEM_OK(a, block, attrs);
}

D4_D8(VORA_DB2B2F2C_MAILITEM_FAILED)

CB(VORA_B2F2C_PLAYERPAGE) {
  // One message id serves two handlers: the byte at 6 picks between them, 0 for the first and any
  // other value for the second. Both get the same fields, and the flag itself is not passed on.
  RD(uint16_t, w4, 4) RD(uint8_t, flag, 6) RD(uint8_t, b7, 7) RD(uint8_t, b8, 8) RD(uint8_t, b9, 9) REST(rest, 12)
  if (flag == 0)
    c->OnMSG_VORA_B2F2C_PLAYERPAGE(w4, b7, b8, b9, rest);
  else
    c->OnMSG_VORA_B2F2C_PLAYERPAGE2(w4, b7, b8, b9, rest);
}

CB(VORA_B2F2C_PLAYERDATA) {
  RD(uint8_t, b8, 8) RD(uint32_t, d4, 4) REST(rest, 12)
  c->OnMSG_VORA_B2F2C_PLAYERDATA(b8, d4, rest);
}

D4_D8(VORA_S2C_USEITEM_OK)

CB(VORA_S2C_USEITEM_ERROR) {
  // The field at 12 is unsigned, so D4_D8_SW12, which reads a signed one there, can't stand in for
  // this body.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint16_t, w12, 12)
  c->OnMSG_VORA_S2C_USEITEM_ERROR(a, d8, w12);
}

D4_D8(VORA_S2C_GET_BONUS_RETURN)
D4_D8(VORA_S2C_CHANGE_FRIENDMODE)

CB(VORA_S2C_GM_CREATEITEM_OK) {
  // Both 12 and 30 lie inside the block that starts at 8, as its bytes 4 and 22. The handler gets
  // these two values by themselves and again within the block.
  RD(uint32_t, a, 4) RD(uint32_t, d12, 12) RD(uint16_t, w30, 30)
  ITEM(block, attrs, 8, 152)
  c->OnMSG_VORA_S2C_GM_CREATEITEM_OK(a, d12, w30, block, attrs);
}

CB(VORA_S2C_GM_CREATEITEM_ERROR) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint16_t, w12, 12) RD(uint16_t, w14, 14)
  c->OnMSG_VORA_S2C_GM_CREATEITEM_ERROR(a, d8, w12, w14);
}

D4_D8_D12(VORA_S2C_USEITEM_TOCHAR_OK)

CB(VORA_S2C_USEITEM_TOCHAR_ERROR) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint32_t, d12, 12) RD(uint16_t, w16, 16)
  c->OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR(a, d8, d12, w16);
}

CB(VORA_S2C_ONLINEPLAYERDATA) {
  RD(uint8_t, b4, 4) RD(uint32_t, d8, 8) REST(rest, 12)
  c->OnMSG_VORA_S2C_ONLINEPLAYERDATA(b4, d8, rest);
}

CB(VORA_S2C_FRIENDPLAYERDATA_UPDATE) {
  RD(uint32_t, a, 4) RD(int8_t, sb10, 10) RD(uint32_t, d12, 12) RD(uint32_t, d16, 16) RD(uint32_t, d20, 20)
  RD(uint16_t, w8, 8)
  c->OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE(a, sb10, d12, d16, d20, w8);
}

CB(VORA_S2C_CHANGESTARPOINT_RESULT) {
  // The field at 12 only chooses the handler. The second one gets a fixed 1 in its place, so a
  // received 7 also arrives as 1.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint32_t, d12, 12)
  if (d12 == 0)
    c->OnMSG_VORA_S2C_CHANGESTARPOINT_RESULT(a, d8);
  else
    c->OnMSG_VORA_S2C_CHANGESTARPOINT_RESULT2(a, d8, 1);
}

D4_D8(VORA_S2S_STARPOINT_UPDATE)
D4_D8(VORA_S2C_SENDMAIL_OK)
D4_D8(VORA_S2C_SENDMAIL_ERROR)

constexpr uint32_t kMissionResultEntry = 20;

CB(VORA_S2C_GET_MISSION_RESULT) {
  RD(uint32_t, a, 4) RD(uint16_t, n, 8)
  CNetBytes entries;
  // The record size is known, so entries holds exactly n times 20 bytes, or nothing when n is 0.
  if (!Records(r, 12, n, kMissionResultEntry, entries)) return;
  c->OnMSG_VORA_S2C_GET_MISSION_RESULT(a, n, entries);
}

CB(VORA_S2C_GET_MISSION_RECORD) {
  RD(uint32_t, a, 4) RD(uint16_t, n, 8)
  CNetBytes records;
  // Size 0 passes on the whole rest of the body, so splitting it into records is left to the
  // handler, which gets n beside it.
  if (!Records(r, 12, n, 0, records)) return;
  c->OnMSG_VORA_S2C_GET_MISSION_RECORD(a, n, records);
}

CB(VORA_S2C_GM_RATETABLE) {
  RD(uint16_t, w8, 8) REST(rest, 12)
  c->OnMSG_VORA_S2C_GM_RATETABLE(w8, rest);
}

CB(VORA_S2C_GM_SET_RATETABLE_OK) {
  RD(uint16_t, w8, 8)
  c->OnMSG_VORA_S2C_GM_SET_RATETABLE_OK(w8);
}

CB(VORA_S2C_GM_SET_RATETABLE_ERROR) {
  RD(uint16_t, w8, 8)
  c->OnMSG_VORA_S2C_GM_SET_RATETABLE_ERROR(w8);
}

CB(VORA_S2C_LOBBY_STARRATE_UPDATE) {
  // The fields of this message start at offset 0, not at 4 as in most bodies here, so the W4 and
  // D4 macros don't fit.
  RD(uint16_t, w0, 0) RD(uint32_t, d4, 4)
  c->OnMSG_VORA_S2C_LOBBY_STARRATE_UPDATE(w0, d4);
}

W4_REST8(VORA_S2C_LOBBY_EVENT_ROOM_DATA)
W4_REST8(VORA_S2C_LOBBY_EVENT_LOBBYINFO)
W4_REST8(VORA_S2C_LOBBY_EVENT_EVENTRULE)
W4_REST8(VORA_S2C_LOBBY_EVENT_JOINRULE)

CB(VORA_S2C_GET_QUEST_RECORD) {
  // The count at 20 is two bytes long, and the records begin at 24 after two skipped bytes.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint32_t, d12, 12) RD(uint32_t, d16, 16) RD(uint16_t, n, 20)
  CNetBytes records;
  if (!Records(r, 24, n, 0, records)) return;
  c->OnMSG_VORA_S2C_GET_QUEST_RECORD(a, d8, d12, d16, n, records);
}

D4_D8_D12(VORA_S2S_EXPPOINT_UPDATE)

CB(VORA_S2C_QUEST_PAYEND) {
  // The field at 8 goes over before the one at 4, which is why D4_D8_D12 is not used. The last
  // field is also a single byte.
  RD(uint32_t, d8, 8) RD(uint32_t, d4, 4) RD(uint8_t, b12, 12)
  c->OnMSG_VORA_S2C_QUEST_PAYEND(d8, d4, b12);
}

// ---- Computer players of the room ----

CB(BREL_B2F2C_ROOM_AIJOIN) {
  REST(rest, 8)
  c->OnMSG_BREL_B2F2C_ROOM_AIJOIN(rest);
}

CB(BREL_B2F2C_ROOM_AILEFT) {
  RD(uint32_t, d8, 8)
  c->OnMSG_BREL_B2F2C_ROOM_AILEFT(d8);
}

CB(BREL_B2F2C_ROOM_AIUPDATE) {
  REST(rest, 8)
  c->OnMSG_BREL_B2F2C_ROOM_AIUPDATE(rest);
}

CB(BREL_B2F2C_ROOM_AIOPER_FAIL) {
  RD(uint16_t, w4, 4) RD(uint16_t, w6, 6)
  c->OnMSG_BREL_B2F2C_ROOM_AIOPER_FAIL(w4, w6);
}

CB(BREL_G2B2F2C_ROOM_AIINFO) {
  RD(uint16_t, w4, 4) RD(uint16_t, w6, 6) REST(rest, 8)
  c->OnMSG_BREL_G2B2F2C_ROOM_AIINFO(w4, w6, rest);
}

CB(BREL_S2C_VUGELIST) {
  // The values start right behind the 16-bit count, so they lie at 2, 6, 10 and so on, off their
  // natural alignment. Three values need a body of 14 bytes.
  RD(uint16_t, n, 0)
  if (!r.CheckCount(2, n, 4)) return;
  // Sized only after CheckCount has compared n with the body, and copied value by value, so that
  // the handler gets a properly aligned int32_t array.
  std::vector<int32_t> values(n);
  for (uint16_t i = 0; i < n; ++i) r.ReadAt(2u + 4u * i, values[i]);
  // The array lives until this callback returns, so a handler that needs the values later has to
  // copy them. With n at 0 the pointer may be null, and n alone tells that the list is empty.
  c->OnMSG_BREL_S2C_VUGELIST(n, values.data());
}

// ---- Clubs ----

CB(BREL_S2C_GUILD_CREATE_OK) {
  // The 68 bytes of the record run from 20 to 88, where the double begins. The two 16-bit fields
  // behind it end the layout at 100.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(double, f88, 88) RD(uint16_t, w96, 96) RD(uint32_t, d16, 16)
  RD(uint16_t, w98, 98) SPAN(record, 20, 68)
  c->OnMSG_BREL_S2C_GUILD_CREATE_OK(a, d8, f88, w96, d16, w98, record);
}

D4(BREL_S2C_GUILD_JOIN_MAILOK)

CB(BREL_S2C_GUILD_PERMIT_OK) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint8_t, b12, 12)
  c->OnMSG_BREL_S2C_GUILD_PERMIT_OK(a, d8, b12);
}

D4(BREL_S2C_GUILD_INVITE_MAILOK)

CB(BREL_S2C_GUILD_CANCEL_MAIL_OK) {
  // Kinds 1 and 2 have a handler each. Any other kind is dropped here without a log line, as the
  // body itself was readable.
  RD(uint32_t, a, 4) RD(uint8_t, kind, 8)
  if (kind == 1)
    c->OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK(a);
  else if (kind == 2)
    c->OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK2(a);
}

CB(BREL_S2C_GUILD_JOINOK) {
  // The whole body from its first byte goes to the handler, which does the splitting.
  REST(rest, 0)
  c->OnMSG_BREL_S2C_GUILD_JOINOK(rest);
}

D4(BREL_S2C_GUILD_DENYJOIN)

CB(BREL_S2C_GUILD_EXIT_OK) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint16_t, w12, 12)
  c->OnMSG_BREL_S2C_GUILD_EXIT_OK(a, d8, w12);
}

CB(BREL_S2C_GUILD_RESIGN_OK) {
  // Starts at offset 0 and passes the field at 8 before the one at 4.
  RD(uint32_t, d0, 0) RD(uint32_t, d8, 8) RD(uint32_t, d4, 4) RD(uint16_t, w12, 12)
  c->OnMSG_BREL_S2C_GUILD_RESIGN_OK(d0, d8, d4, w12);
}

CB(BREL_S2C_GUILD_ERASEGUILD_OK) {
  RD(uint32_t, d0, 0) RD(uint32_t, d4, 4)
  c->OnMSG_BREL_S2C_GUILD_ERASEGUILD_OK(d0, d4);
}

D4(BREL_S2C_GUILD_CANCEL_ERASE_OK)

CB(BREL_S2C_GUILD_ERASEMEMBER_OK) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint32_t, d12, 12) REST(rest, 16)
  c->OnMSG_BREL_S2C_GUILD_ERASEMEMBER_OK(a, d8, d12, rest);
}

CB(BREL_S2C_GUILD_CHANGEMEMBERRANK_OK) {
  RD(uint32_t, d0, 0) RD(uint32_t, d4, 4) RD(uint16_t, w8, 8)
  c->OnMSG_BREL_S2C_GUILD_CHANGEMEMBERRANK_OK(d0, d4, w8);
}

CB(BREL_S2C_GUILD_BBS_MSG) {
  // The fields follow each other without a gap: the name ends at 80, the count fills 86 and 87,
  // and the text starts at 88.
  RD(uint32_t, a, 4) RD(double, f8, 8) SPAN(name, 16, 64) RD(uint32_t, d80, 80) RD(uint8_t, b84, 84)
  RD(uint8_t, b85, 85) RD(uint16_t, n, 86)
  CNetText text;
  if (!CountedText(r, 88, n, text)) return;
  // The text is a local buffer, so its pointer is good only during the call.
  c->OnMSG_BREL_S2C_GUILD_BBS_MSG(a, f8, name, d80, b84, b85, text.c_str());
}

CB(BREL_S2C_FUNDS_CHANGE) {
  // Has the layout of D4_D8_D12, but the handler takes the field at 12 before the one at 8.
  RD(uint32_t, a, 4) RD(uint32_t, d12, 12) RD(uint32_t, d8, 8)
  c->OnMSG_BREL_S2C_FUNDS_CHANGE(a, d12, d8);
}

CB(BREL_S2C_EQUIP_OK) {
  RD(uint32_t, d0, 0) RD(uint32_t, d4, 4) RD(uint32_t, d8, 8) RD(uint8_t, b12, 12)
  c->OnMSG_BREL_S2C_EQUIP_OK(d0, d4, d8, b12);
}

CB(BREL_S2C_BONUS_OK) {
  RD(uint32_t, d0, 0) RD(uint32_t, d4, 4) REST(rest, 8)
  c->OnMSG_BREL_S2C_BONUS_OK(d0, d4, rest);
}

D4_D8(BREL_S2C_PAY_OK)

CB(BREL_S2C_BASEINFO_OK) {
  RD(uint32_t, d0, 0) RD(uint32_t, d4, 4) RD(uint32_t, d8, 8) RD(uint16_t, w12, 12) REST(rest, 16)
  c->OnMSG_BREL_S2C_BASEINFO_OK(d0, d4, d8, w12, rest);
}

CB(BREL_S2C_BUY_GUILDBONUS_OK) {
  // Bytes 12 to 15 are skipped, which puts the double at a multiple of 8.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(double, f16, 16) REST(rest, 24)
  c->OnMSG_BREL_S2C_BUY_GUILDBONUS_OK(a, d8, f16, rest);
}

CB(BREL_S2C_RANKUP_OK) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint16_t, w16, 16) RD(uint16_t, w18, 18) RD(uint32_t, d12, 12)
  c->OnMSG_BREL_S2C_RANKUP_OK(a, d8, w16, w18, d12);
}

CB(BREL_S2C_GUILD_COMMANDLIST) {
  // The two 64-byte spans run from 16 to 80 and from 80 to 144, where the double begins. The count
  // is at 152 and the text starts at 160, with six bytes between them skipped.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint32_t, d12, 12) SPAN(first, 16, 64) SPAN(second, 80, 64)
  RD(double, f144, 144) RD(uint16_t, n, 152)
  CNetText text;
  if (!CountedText(r, 160, n, text)) return;
  // Filled with zeros, so that the handler gets an empty string when the date can't be converted.
  // A bad date is logged but doesn't drop the message.
  char time[64] = {};
  SOleCalendar cal;
  if (OleDate::ToCalendar(f144, cal))
    std::snprintf(time, sizeof time, "%d-%d-%d %d:%d:%d", cal.year, cal.month, cal.day, cal.hour, cal.minute,
                  cal.second);
  else
    BREL_Print("BREL_S2C_GUILD_COMMANDLIST: date %f is no calendar date\n", f144);
  // The numbers in time carry no leading zeros, as in 2010-3-7 5:4:9, so the string can't be
  // sorted as text or cut at fixed places.
  c->OnMSG_BREL_S2C_GUILD_COMMANDLIST(a, d8, d12, first, second, time, text.c_str());
}

D4(BREL_S2C_GUILD_COMMANDLIST_END)

CB(BREL_S2C_GUILD_MEMBERLIST) {
  RD(uint32_t, a, 4) RD(uint16_t, w8, 8) REST(rest, 12)
  c->OnMSG_BREL_S2C_GUILD_MEMBERLIST(a, w8, rest);
}

CB(BREL_S2C_GUILD_MEMBERUPDATE) {
  // The fourth handler argument is a fixed 0 and doesn't come from the body.
  RD(uint32_t, d0, 0) RD(uint32_t, d4, 4) RD(uint32_t, d8, 8)
  c->OnMSG_BREL_S2C_GUILD_MEMBERUPDATE(d0, d4, d8, 0);
}

CB(BREL_S2C_GUILDLST) {
  RD(uint32_t, a, 4) REST(rest, 8)
  c->OnMSG_BREL_S2C_GUILDLST(a, rest);
}

CB(BREL_S2C_GUILD_INFO) {
  // Both a and info start at 4, so a is also the first four bytes of info. The spans join at 308
  // and end at 336, where the count stands.
  RD(uint32_t, a, 4) SPAN(info, 4, 304) SPAN(extra, 308, 28) RD(uint16_t, n, 336)
  if (n == 0) {
    // Without text the handler gets a null pointer, not an empty string. Nothing is read at 340 in
    // this case, so a body of 338 bytes is enough.
    c->OnMSG_BREL_S2C_GUILD_INFO(a, info, extra, n, nullptr);
    return;
  }
  CNetText text;
  if (!CountedText(r, 340, n, text)) return;
  // The count goes over as received, while the text holds at most 1023 characters of it.
  c->OnMSG_BREL_S2C_GUILD_INFO(a, info, extra, n, text.c_str());
}

CB(BREL_S2C_GUILD_INFO_CHANGE) {
  RD(uint32_t, d0, 0) RD(uint16_t, w4, 4) REST(rest, 8)
  c->OnMSG_BREL_S2C_GUILD_INFO_CHANGE(d0, w4, rest);
}

CB(BREL_S2C_CHANGE_CHAR_INFO_OK) {
  RD(uint8_t, b4, 4)
  c->OnMSG_BREL_S2C_CHANGE_CHAR_INFO_OK(b4);
}

D4_D8_D12(BREL_S2C_GM_CHANGE_CHAR_INFO_OK)
D4(BREL_STSC_GUILD_ERR)

// ---- Sets and money ----

CB(VORA_S2C_SEPARATE_SETITEM_OK) {
  RD(uint32_t, d8, 8) RD(uint16_t, w4, 4) REST(rest, 16)
  c->OnMSG_VORA_S2C_SEPARATE_SETITEM_OK(d8, w4, rest);
}

CB(VORA_S2C_COMBINE_SETITEM_OK) {
  // The three parts join up: 4 and 52 make 56, and 56 and 144 make 200. The attribute count inside
  // the block isn't looked at here, as what follows goes over whole, and the block is passed
  // before the head.
  SPAN(head, 4, 52) SPAN(block, 56, kItemBlock) REST(rest, 200)
  c->OnMSG_VORA_S2C_COMBINE_SETITEM_OK(block, head, rest);
}

D4(VORA_STSC_COMMON_ERROR)
D4(VORA_S2C_MONEY)
D4_D8_D12(VORA_S2C_SELF_BALANCE)

struct GameMessage {
  // The id the message arrives under, paired with the function that unpacks its body.
  uint16_t id;
  TcpRecvCallback callback;
};

// Pastes the callback's name together, so a row without its CB definition fails to compile.
#define ROW(ID, NAME) {ID, &OnRecv_##NAME}
// The rows stand in rising id order with gaps, such as 0x8009, but nothing in this code searches
// by that order. The PLAYER_UPDATE lines above repeat their ids by hand, so changing one of those
// ids means changing it in both places.
const GameMessage kGameMessages[] = {
    ROW(0x8003, VORA_DB2B2F2C_BUYITEM_OK),
    ROW(0x8004, VORA_DB2B2F2C_SELLITEM_OK),
    ROW(0x8005, VORA_DB2B2F2C_DROPITEM_OK),
    ROW(0x8006, VORA_DB2B2F2C_BUYITEM_ERROR),
    ROW(0x8007, VORA_DB2B2F2C_SELLITEM_ERROR),
    ROW(0x8008, VORA_DB2B2F2C_DROPITEM_ERROR),
    ROW(0x800c, VORA_S2C_EQUIP_OK),
    ROW(0x800d, VORA_S2C_UNLOAD_OK),
    ROW(0x800e, VORA_S2C_OPENPACKAGE_OK),
    ROW(0x800f, VORA_S2C_EQUIP_ERROR),
    ROW(0x8010, VORA_S2C_UNLOAD_ERROR),
    ROW(0x8011, VORA_S2C_OPENPACKAGE_ERROR),
    ROW(0x8013, VORA_S2C_MOVEITEM_UPDATE),
    ROW(0x8014, VORA_S2C_MOVEITEM_ERROR),
    ROW(0x8017, VORA_S2C_SEPARATE_ITEM_OK),
    ROW(0x8018, VORA_S2C_STACKUP_ITEM_OK),
    ROW(0x8019, VORA_S2C_SEPARATE_ITEM_ERROR),
    ROW(0x801a, VORA_S2C_STACKUP_ITEM_ERROR),
    ROW(0x801b, VORA_S2X_ITEM_TIMEOUT),
    ROW(0x801c, VORA_B2X_PLAYER_MODEL_UPDATE),
    ROW(0x801d, VORA_B2X_PLAYER_POWER_UPDATE),
    ROW(0x801e, VORA_B2X_PLAYER_EMBLEM_UPDATE),
    ROW(0x801f, VORA_B2X_PLAYER_UACT_UPDATE),
    ROW(0x8020, VORA_B2X_PLAYER_SA_UPDATE),
    ROW(0x8021, VORA_B2X_PLAYER_ITEMOBJECT_UPDATE),
    ROW(0x8022, VORA_B2X_PLAYER_GUILDINFO_UPDATE),
    ROW(0x8023, VORA_B2X_PLAYER_MATCHINFO_UPDATE),
    ROW(0x8024, VORA_B2X_PLAYER_VIP_UPDATE),
    ROW(0x8025, VORA_B2X_PLAYER_EFFECT_UPDATE),
    ROW(0x8026, VORA_B2X_PLAYER_MANNER_UPDATE),
    ROW(0x802a, VORA_S2C_CHECK_NEWNAME_RESULT),
    ROW(0x802d, VORA_G2B2DB_PLAYERUPDATE),
    ROW(0x8031, VORA_S2C_LEVELUP_OK),
    ROW(0x8032, VORA_S2C_LEVELUP_ERROR),
    ROW(0x8034, VORA_DB2B2F2C_FIXITEM_OK),
    ROW(0x8035, VORA_DB2B2F2C_FIXITEM_ERROR),
    ROW(0x803e, VORA_DB2B2F2C_RECVITEM_OK),
    ROW(0x803f, VORA_DB2B2F2C_MAILITEM_FAILED),
    ROW(0x8042, VORA_B2F2C_PLAYERPAGE),
    ROW(0x8045, VORA_B2F2C_PLAYERDATA),
    ROW(0x804c, VORA_S2C_USEITEM_OK),
    ROW(0x804d, VORA_S2C_USEITEM_ERROR),
    ROW(0x804f, VORA_S2C_GET_BONUS_RETURN),
    ROW(0x8051, VORA_S2C_CHANGE_FRIENDMODE),
    ROW(0x8053, VORA_S2C_GM_CREATEITEM_OK),
    ROW(0x8054, VORA_S2C_GM_CREATEITEM_ERROR),
    ROW(0x8057, VORA_S2C_USEITEM_TOCHAR_OK),
    ROW(0x8058, VORA_S2C_USEITEM_TOCHAR_ERROR),
    ROW(0x805b, VORA_S2C_ONLINEPLAYERDATA),
    ROW(0x805c, VORA_S2C_FRIENDPLAYERDATA_UPDATE),
    ROW(0x805f, VORA_S2C_CHANGESTARPOINT_RESULT),
    ROW(0x8061, VORA_S2S_STARPOINT_UPDATE),
    ROW(0x8062, VORA_S2C_SENDMAIL_OK),
    ROW(0x8063, VORA_S2C_SENDMAIL_ERROR),
    ROW(0x8069, VORA_S2C_GET_MISSION_RESULT),
    ROW(0x806a, VORA_S2C_GET_MISSION_RECORD),
    ROW(0x806d, VORA_S2C_GM_RATETABLE),
    ROW(0x806f, VORA_S2C_GM_SET_RATETABLE_OK),
    ROW(0x8070, VORA_S2C_GM_SET_RATETABLE_ERROR),
    ROW(0x8072, VORA_S2C_LOBBY_STARRATE_UPDATE),
    ROW(0x8075, VORA_S2C_LOBBY_EVENT_ROOM_DATA),
    ROW(0x8076, VORA_S2C_LOBBY_EVENT_LOBBYINFO),
    ROW(0x8077, VORA_S2C_LOBBY_EVENT_EVENTRULE),
    ROW(0x8078, VORA_S2C_LOBBY_EVENT_JOINRULE),
    ROW(0x807b, VORA_S2C_GET_QUEST_RECORD),
    ROW(0x807d, VORA_S2S_EXPPOINT_UPDATE),
    ROW(0x8082, VORA_S2C_QUEST_PAYEND),
    ROW(0x808b, BREL_B2F2C_ROOM_AIJOIN),
    ROW(0x808c, BREL_B2F2C_ROOM_AILEFT),
    ROW(0x808d, BREL_B2F2C_ROOM_AIUPDATE),
    ROW(0x808e, BREL_B2F2C_ROOM_AIOPER_FAIL),
    ROW(0x808f, BREL_G2B2F2C_ROOM_AIINFO),
    ROW(0x8091, BREL_S2C_VUGELIST),
    ROW(0x80b0, BREL_S2C_GUILD_CREATE_OK),
    ROW(0x80b1, BREL_S2C_GUILD_JOIN_MAILOK),
    ROW(0x80b2, BREL_S2C_GUILD_PERMIT_OK),
    ROW(0x80b3, BREL_S2C_GUILD_INVITE_MAILOK),
    ROW(0x80b4, BREL_S2C_GUILD_ACCEPT_INVITE_OK),
    ROW(0x80b5, BREL_S2C_GUILD_CANCEL_MAIL_OK),
    ROW(0x80b6, BREL_S2C_GUILD_JOINOK),
    ROW(0x80b7, BREL_S2C_GUILD_DENYJOIN),
    ROW(0x80b8, BREL_S2C_GUILD_EXIT_OK),
    ROW(0x80b9, BREL_S2C_GUILD_RESIGN_OK),
    ROW(0x80ba, BREL_S2C_GUILD_ERASEGUILD_OK),
    ROW(0x80bb, BREL_S2C_GUILD_CANCEL_ERASE_OK),
    ROW(0x80be, BREL_S2C_GUILD_ERASEMEMBER_OK),
    ROW(0x80bf, BREL_S2C_GUILD_CHANGEMEMBERRANK_OK),
    ROW(0x80c0, BREL_S2C_GUILD_BBS_MSG),
    ROW(0x80c1, BREL_S2C_FUNDS_CHANGE),
    ROW(0x80c2, BREL_S2C_EQUIP_OK),
    ROW(0x80c3, BREL_S2C_BONUS_OK),
    ROW(0x80c4, BREL_S2C_PAY_OK),
    ROW(0x80c5, BREL_S2C_BASEINFO_OK),
    ROW(0x80c6, BREL_S2C_BUY_GUILDBONUS_OK),
    ROW(0x80c7, BREL_S2C_RANKUP_OK),
    ROW(0x80c8, BREL_S2C_GUILD_COMMANDLIST),
    ROW(0x80c9, BREL_S2C_GUILD_COMMANDLIST_END),
    ROW(0x80ca, BREL_S2C_GUILD_MEMBERLIST),
    ROW(0x80cb, BREL_S2C_GUILD_MEMBERUPDATE),
    ROW(0x80cc, BREL_S2C_GUILDLST),
    ROW(0x80cd, BREL_S2C_GUILD_INFO),
    ROW(0x80ce, BREL_S2C_GUILD_INFO_CHANGE),
    ROW(0x80cf, BREL_S2C_CHANGE_CHAR_INFO_OK),
    ROW(0x80d5, BREL_S2C_GM_CHANGE_CHAR_INFO_OK),
    ROW(0x80d7, BREL_STSC_GUILD_ERR),
    ROW(0x80db, VORA_S2C_SEPARATE_SETITEM_OK),
    ROW(0x80dc, VORA_S2C_COMBINE_SETITEM_OK),
    ROW(0x80dd, VORA_STSC_COMMON_ERROR),
    ROW(0x80e0, VORA_S2C_MONEY),
    ROW(0x80e2, VORA_S2C_SELF_BALANCE),
};
#undef ROW

constexpr uint32_t kGameMessageCount = sizeof(kGameMessages) / sizeof(kGameMessages[0]);
// Adding or removing a row stops the build until this number is changed with it.
static_assert(kGameMessageCount == 110, "every received game message has its callback");

// Holds zeros until one of the two functions below fills it, in the order of the table.
uint16_t g_ids[kGameMessageCount];

}  // namespace

// Hands each row to the message system once. The static flag turns later calls into no-ops, so
// start-up code may call it more than once.
void BrelClientVoraMessageInit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (uint32_t i = 0; i < kGameMessageCount; ++i) {
    // The entry object lives for one pass of the loop only. What it is given, an id and a pointer
    // to a plain function, stays valid for the whole run.
    QZK::TcpMessageEmitAutoInit entry(kGameMessages[i].id, kGameMessages[i].callback);
    g_ids[i] = kGameMessages[i].id;
  }
}

// Fills the array itself, so the list is complete even when the init function has not run yet. The
// caller gets a pointer to static storage, which it must not free, and count is overwritten
// whatever it held.
const uint16_t* GameMessageIds(uint32_t& count) {
  for (uint32_t i = 0; i < kGameMessageCount; ++i) g_ids[i] = kGameMessages[i].id;
  count = kGameMessageCount;
  return g_ids;
}
