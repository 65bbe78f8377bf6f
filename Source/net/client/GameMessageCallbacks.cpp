// The receive callbacks of the game messages (ids 0x8000 and above). Each
// reads its fields through the bounds-checked body reader and calls one
// handler operation of the game-level client; a body too short for the
// fields its row reads, or a count that runs past it, is dropped with a log
// line before any handler runs. Bodies of a few plain fields are rows of the
// table at the end, decoded by FieldDecoder; bodies with items, records,
// counted texts, or that pick between handlers, have their own callback.
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "net/client/FieldDecoder.h"
#include "net/client/MOGClientSample.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetBodyReader.h"
#include "net/client/OleDate.h"

namespace {

using namespace netfield;

// Defines two functions from one name: the receive callback for the table, and the body function
// whose braces follow the macro. The callback fetches the client first and returns without
// decoding anything when there is none. A return inside the braces therefore ends only the body
// function, after the reader has been set up with the message's name.
#define CB(NAME)                                                                                         \
  void OnRecv_##NAME##_Body(MOGClientSample* c, CNetBodyReader& r);                                     \
  void OnRecv_##NAME(const uint8_t* body, uint32_t length, CNetSocketLink*, const uint8_t*, uint32_t) { \
    MOGClientSample* c = MOGClientSample::SampleInstance();                                             \
    if (!c) return;                                                                                     \
    CNetBodyReader r(body, length, #NAME);                                                              \
    OnRecv_##NAME##_Body(c, r);                                                                         \
  }                                                                                                     \
  void OnRecv_##NAME##_Body([[maybe_unused]] MOGClientSample* c, [[maybe_unused]] CNetBodyReader& r)

// Declares the variable in the enclosing scope and leaves the whole callback when the read fails,
// so the macro works only directly in a CB body and not as the single statement of an if. The
// handler call comes last in each body, so a failed read means no handler has seen part of the
// message.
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

// Where attributes follow a block, they start right behind it: a block at 16 puts them at 16 + 144
// = 160, a block at 8 puts them at 152. A change of this size has to move those offsets too.
constexpr uint32_t kItemBlock = 144;
// Relative to the block, not to the body, and it must stay below kItemBlock, because the byte is
// read through the span already checked for that size.
constexpr uint32_t kAttributeCountAt = 137;

// An item block and the attribute values that follow it (one 16-bit value
// per attribute, the count being the block's byte at 137).
bool ItemAndAttributes(CNetBodyReader& r, uint32_t blockAt, uint32_t attributesAt, CNetBytes& block,
                       CNetBytes& attributes) {
  // The span has to be checked before the count is taken from it; otherwise a short body would be
  // read past its end.
  if (!r.BytesAt(blockAt, kItemBlock, block)) return false;
  // The count is one byte, so the attribute span is at most 2 * 255 = 510 bytes. With a block at
  // 16 and a count of 3, the count sits at body offset 16 + 137 = 153 and the values take 6 bytes
  // from 160, so the body must reach 166 bytes.
  const uint32_t n = block.data[kAttributeCountAt];
  return r.BytesAt(attributesAt, 2 * n, attributes);
}

// Uses the reader named r of the enclosing CB body and declares both spans there. It returns from
// that body when either the block or its attributes do not fit.
#define ITEM(block, attrs, blockAt, attrsAt) \
  CNetBytes block, attrs;                    \
  if (!ItemAndAttributes(r, blockAt, attrsAt, block, attrs)) return;

// A list of count records after a count: empty when the count is 0, else the
// rest of the body (record size 0: not known here) or exactly count records.
bool Records(CNetBodyReader& r, uint32_t at, uint32_t count, uint32_t recordSize, CNetBytes& out) {
  // Cleared first, so a zero count gives an empty span whatever the caller passed in. That case
  // succeeds before the offset is looked at, so a body may end right after its header when it
  // lists nothing.
  out = CNetBytes{};
  if (count == 0) return true;
  // Only emptiness is tested here, as the record length is unknown. The count is not compared with
  // the bytes present, so the handler that receives both has to bound its walk by the span's size.
  if (recordSize == 0) return r.RestAt(at, out) && (out.size > 0 || r.Fail("records missing", at));
  // CheckCount runs before the product is formed, so the multiplication is reached only for a
  // count that passed the check. With 20-byte records at 12, a count of 3 asks for 60 bytes and a
  // body of 72.
  return r.CheckCount(at, count, recordSize) && r.BytesAt(at, count * recordSize, out);
}

// A count of UTF-16 characters at an offset, cut to what the text buffer
// holds (1023 and a terminator).
bool CountedText(CNetBodyReader& r, uint32_t at, uint16_t count, CNetText& out) {
  // A count of 1023 is kept, while 1024 or 2000 both become 1023. Only the cut length is then
  // required of the body, 2 * 1023 = 2046 bytes, so a longer text is shortened and not dropped.
  const uint32_t n = count < CNetText::kMaxChars ? count : CNetText::kMaxChars - 1;
  CNetBytes bytes;
  if (!r.BytesAt(at, 2 * n, bytes)) return false;
  out.AssignBounded(bytes.data, bytes.size, n);
  return true;
}

// ---- Item, shop and money replies ----

CB(VORA_DB2B2F2C_BUYITEM_OK) {
  // Offset 38 lies inside the item block that starts at 16 (38 - 16 = 22), so the handler gets
  // that value both on its own and within the block. The arguments follow the handler's order, not
  // the order of the offsets.
  RD(uint32_t, a, 4) RD(int8_t, b, 8) RD(uint16_t, w38, 38) RD(uint16_t, w10, 10) RD(uint32_t, d12, 12)
  ITEM(block, attrs, 16, 160)
  c->OnMSG_VORA_DB2B2F2C_BUYITEM_OK(a, b, w38, w10, d12, block, attrs);
}

CB(VORA_S2C_SEPARATE_ITEM_OK) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint16_t, w12, 12)
  ITEM(block, attrs, 16, 160)
  c->OnMSG_VORA_S2C_SEPARATE_ITEM_OK(a, d8, w12, block, attrs);
}

// ---- Player updates of room members ----

#define PLAYER_UPDATE(NAME, ID) \
  CB(NAME) { c->ApplyPlayerUpdate(ID, r.Data(), r.Length()); }
// The callback is not told its message id, so the id written here is what ApplyPlayerUpdate
// receives and must equal the one in the table row of the same name. No field is read at this
// point; the body is passed on whole with its length.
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
// The empty body still needs its table row: the id is registered with a callback and appears in
// the list from GameMessageIds.
CB(BREL_S2C_GUILD_ACCEPT_INVITE_OK) {}

// ---- Characters, players, levels ----

CB(VORA_S2C_CHECK_NEWNAME_RESULT) {
  SPAN(name, 4, 64) RD(uint8_t, result, 68)
  CNetText text;
  // The name field has a fixed 64 bytes, which is 32 characters of two bytes, so this limit keeps
  // the copy within the field. The result byte comes directly behind it, at 4 + 64 = 68.
  text.AssignBounded(name.data, name.size, 32);
  c->OnMSG_VORA_S2C_CHECK_NEWNAME_RESULT(text.c_str(), result);
}

CB(VORA_DB2B2F2C_RECVITEM_OK) {
  RD(uint32_t, a, 4)
  ITEM(block, attrs, 8, 152)
  c->OnMSG_VORA_DB2B2F2C_RECVITEM_OK(a, block, attrs);
}

CB(VORA_B2F2C_PLAYERPAGE) {
  // The flag only picks the handler and is not passed on: 0 takes the first, any other value the
  // second, with the same arguments. The page data starts at 12, so bytes 10 and 11 are skipped.
  RD(uint16_t, w4, 4) RD(uint8_t, flag, 6) RD(uint8_t, b7, 7) RD(uint8_t, b8, 8) RD(uint8_t, b9, 9) REST(rest, 12)
  if (flag == 0)
    c->OnMSG_VORA_B2F2C_PLAYERPAGE(w4, b7, b8, b9, rest);
  else
    c->OnMSG_VORA_B2F2C_PLAYERPAGE2(w4, b7, b8, b9, rest);
}

CB(VORA_S2C_GM_CREATEITEM_OK) {
  // Both d12 and w30 overlap the item block at 8, at block offsets 4 and 22. The second is the
  // same place in the block that the buy reply reads at body offset 38.
  RD(uint32_t, a, 4) RD(uint32_t, d12, 12) RD(uint16_t, w30, 30)
  ITEM(block, attrs, 8, 152)
  c->OnMSG_VORA_S2C_GM_CREATEITEM_OK(a, d12, w30, block, attrs);
}

CB(VORA_S2C_CHANGESTARPOINT_RESULT) {
  // Any nonzero value at 12 goes to the second handler as a plain 1, so a 7 there is not visible
  // to it.
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint32_t, d12, 12)
  if (d12 == 0)
    c->OnMSG_VORA_S2C_CHANGESTARPOINT_RESULT(a, d8);
  else
    c->OnMSG_VORA_S2C_CHANGESTARPOINT_RESULT2(a, d8, 1);
}

constexpr uint32_t kMissionResultEntry = 20;

CB(VORA_S2C_GET_MISSION_RESULT) {
  RD(uint32_t, a, 4) RD(uint16_t, n, 8)
  CNetBytes entries;
  if (!Records(r, 12, n, kMissionResultEntry, entries)) return;
  c->OnMSG_VORA_S2C_GET_MISSION_RESULT(a, n, entries);
}

CB(VORA_S2C_GET_MISSION_RECORD) {
  RD(uint32_t, a, 4) RD(uint16_t, n, 8)
  CNetBytes records;
  if (!Records(r, 12, n, 0, records)) return;
  c->OnMSG_VORA_S2C_GET_MISSION_RECORD(a, n, records);
}

CB(VORA_S2C_GET_QUEST_RECORD) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint32_t, d12, 12) RD(uint32_t, d16, 16) RD(uint16_t, n, 20)
  CNetBytes records;
  // The count is a 16-bit value at 20 and the records begin at 24, so two bytes between them are
  // skipped. With a count of 0 the handler still runs, with an empty span.
  if (!Records(r, 24, n, 0, records)) return;
  c->OnMSG_VORA_S2C_GET_QUEST_RECORD(a, d8, d12, d16, n, records);
}

// ---- Computer players of the room ----

CB(BREL_S2C_VUGELIST) {
  // This body has no leading field before its count: the count is at 0 and the values start at 2.
  RD(uint16_t, n, 0)
  if (!r.CheckCount(2, n, 4)) return;
  // The count is checked against the body before it sizes this allocation. The values sit at
  // offsets that are not multiples of four, such as 2, 6 and 10, so they are copied into an
  // aligned array. The array lives only until the handler returns.
  std::vector<int32_t> values(n);
  // The read results can be ignored because CheckCount has already covered all n values; three of
  // them need a body of 2 + 3 * 4 = 14 bytes.
  for (uint16_t i = 0; i < n; ++i) r.ReadAt(2u + 4u * i, values[i]);
  c->OnMSG_BREL_S2C_VUGELIST(n, values.data());
}

// ---- Clubs ----

CB(BREL_S2C_GUILD_CANCEL_MAIL_OK) {
  // Kinds other than 1 and 2 reach no handler and are dropped without a log line here.
  RD(uint32_t, a, 4) RD(uint8_t, kind, 8)
  if (kind == 1)
    c->OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK(a);
  else if (kind == 2)
    c->OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK2(a);
}

CB(BREL_S2C_GUILD_BBS_MSG) {
  RD(uint32_t, a, 4) RD(double, f8, 8) SPAN(name, 16, 64) RD(uint32_t, d80, 80) RD(uint8_t, b84, 84)
  RD(uint8_t, b85, 85) RD(uint16_t, n, 86)
  CNetText text;
  // The text is the last part of the body, so its length decides the size needed: 10 characters
  // take 20 bytes from 88, a body of 108. The name, in contrast, goes to the handler as its raw
  // 64-byte span.
  if (!CountedText(r, 88, n, text)) return;
  c->OnMSG_BREL_S2C_GUILD_BBS_MSG(a, f8, name, d80, b84, b85, text.c_str());
}

CB(BREL_S2C_GUILD_COMMANDLIST) {
  RD(uint32_t, a, 4) RD(uint32_t, d8, 8) RD(uint32_t, d12, 12) SPAN(first, 16, 64) SPAN(second, 80, 64)
  RD(double, f144, 144) RD(uint16_t, n, 152)
  CNetText text;
  if (!CountedText(r, 160, n, text)) return;
  SOleCalendar cal;
  // The calendar value serves only as a test. A date that fails it is logged, but the message
  // still goes to the handler with whatever FormatDateTime returns for it.
  if (!OleDate::ToCalendar(f144, cal)) BREL_Print("BREL_S2C_GUILD_COMMANDLIST: date %f is no calendar date\n", f144);
  // Kept in a local because the handler receives a pointer into it, which is valid only until this
  // callback returns.
  const std::string time = OleDate::FormatDateTime(f144);
  c->OnMSG_BREL_S2C_GUILD_COMMANDLIST(a, d8, d12, first, second, time.c_str(), text.c_str());
}

CB(BREL_S2C_GUILD_MEMBERUPDATE) {
  // The last argument is a constant, not a field of the body.
  RD(uint32_t, d0, 0) RD(uint32_t, d4, 4) RD(uint32_t, d8, 8)
  c->OnMSG_BREL_S2C_GUILD_MEMBERUPDATE(d0, d4, d8, 0);
}

CB(BREL_S2C_GUILD_INFO) {
  // The info span starts at 4 as well, so its first four bytes are the same ones read as a. The
  // spans then join up: 4 + 304 = 308 for extra and 308 + 28 = 336 for the count.
  RD(uint32_t, a, 4) SPAN(info, 4, 304) SPAN(extra, 308, 28) RD(uint16_t, n, 336)
  if (n == 0) {
    // Without text the handler gets a null pointer, not an empty string, and nothing is required
    // of the body from 340 on.
    c->OnMSG_BREL_S2C_GUILD_INFO(a, info, extra, n, nullptr);
    return;
  }
  CNetText text;
  if (!CountedText(r, 340, n, text)) return;
  c->OnMSG_BREL_S2C_GUILD_INFO(a, info, extra, n, text.c_str());
}

// ---- Sets and money ----

CB(VORA_S2C_COMBINE_SETITEM_OK) {
  // The three parts adjoin: 4 + 52 = 56 and 56 + 144 = 200. The handler takes the block before the
  // head. The attribute count in the block is not used here, so the bytes from 200 on are passed
  // unsplit.
  SPAN(head, 4, 52) SPAN(block, 56, kItemBlock) REST(rest, 200)
  c->OnMSG_VORA_S2C_COMBINE_SETITEM_OK(block, head, rest);
}

struct GameMessage {
  uint16_t id;
  TcpRecvCallback callback;
};

#define ROW(ID, NAME) {ID, &OnRecv_##NAME}
// A message of plain fields: its id, then its fields in the handler's
// argument order, which is also the order they are read and checked.
#define FIELDS(ID, NAME, ...)                                                                           \
  {ID, [](const uint8_t* body, uint32_t length, CNetSocketLink*, const uint8_t*, uint32_t) {            \
     if (MOGClientSample* c = MOGClientSample::SampleInstance())                                        \
       FieldDecoder<&MOGClientSample::OnMSG_##NAME, __VA_ARGS__>::Recv(c, body, length, #NAME);        \
   }}
// Row order sets the order of registration and of the id list. In a FIELDS row the numbers are
// body offsets and need not rise: 0x800c reads 4, 12, then 8 because its handler takes them that
// way.
const GameMessage kGameMessages[] = {
    ROW(0x8003, VORA_DB2B2F2C_BUYITEM_OK),
    FIELDS(0x8004, VORA_DB2B2F2C_SELLITEM_OK, U32<4>, U32<8>),
    FIELDS(0x8005, VORA_DB2B2F2C_DROPITEM_OK, U32<4>, U32<8>),
    FIELDS(0x8006, VORA_DB2B2F2C_BUYITEM_ERROR, U32<4>, U32<8>, I16<12>),
    FIELDS(0x8007, VORA_DB2B2F2C_SELLITEM_ERROR, U32<4>, U32<8>, I16<12>),
    FIELDS(0x8008, VORA_DB2B2F2C_DROPITEM_ERROR, U32<4>, U32<8>, I16<12>),
    FIELDS(0x800c, VORA_S2C_EQUIP_OK, U32<4>, U16<12>, U32<8>),
    FIELDS(0x800d, VORA_S2C_UNLOAD_OK, U32<4>, U16<12>, U16<14>, U32<8>),
    FIELDS(0x800e, VORA_S2C_OPENPACKAGE_OK, U32<4>, U32<8>),
    FIELDS(0x800f, VORA_S2C_EQUIP_ERROR, U32<4>, U16<12>, U32<8>, U16<14>),
    FIELDS(0x8010, VORA_S2C_UNLOAD_ERROR, U32<4>, U16<8>, U16<10>),
    FIELDS(0x8011, VORA_S2C_OPENPACKAGE_ERROR, U32<4>, U32<8>),
    FIELDS(0x8013, VORA_S2C_MOVEITEM_UPDATE, U32<4>, U16<16>, U32<8>, U16<18>, U32<12>),
    FIELDS(0x8014, VORA_S2C_MOVEITEM_ERROR, U32<4>, U16<8>, I16<12>),
    ROW(0x8017, VORA_S2C_SEPARATE_ITEM_OK),
    FIELDS(0x8018, VORA_S2C_STACKUP_ITEM_OK, U32<4>, U32<8>, U16<12>, U32<16>, U16<20>),
    FIELDS(0x8019, VORA_S2C_SEPARATE_ITEM_ERROR, U32<4>, U32<8>, U16<12>, U16<14>),
    FIELDS(0x801a, VORA_S2C_STACKUP_ITEM_ERROR, U32<4>, U32<8>, U32<12>),
    FIELDS(0x801b, VORA_S2X_ITEM_TIMEOUT, U32<4>, U32<8>, U32<12>),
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
    FIELDS(0x802d, VORA_G2B2DB_PLAYERUPDATE, U32<12>, U8<16>, U8<17>, U16<28>, U16<32>, U16<34>, U32<52>),
    FIELDS(0x8031, VORA_S2C_LEVELUP_OK, U32<4>, I16<8>, U16<10>),
    FIELDS(0x8032, VORA_S2C_LEVELUP_ERROR, U32<4>, I16<8>),
    FIELDS(0x8034, VORA_DB2B2F2C_FIXITEM_OK, U32<4>, U32<8>, U8<22>, U16<20>, U16<12>, U32<16>, F64<24>),
    FIELDS(0x8035, VORA_DB2B2F2C_FIXITEM_ERROR, U32<4>, U32<8>, I16<12>),
    ROW(0x803e, VORA_DB2B2F2C_RECVITEM_OK),
    FIELDS(0x803f, VORA_DB2B2F2C_MAILITEM_FAILED, U32<4>, U32<8>),
    ROW(0x8042, VORA_B2F2C_PLAYERPAGE),
    FIELDS(0x8045, VORA_B2F2C_PLAYERDATA, U8<8>, U32<4>, Rest<12>),
    FIELDS(0x804c, VORA_S2C_USEITEM_OK, U32<4>, U32<8>),
    FIELDS(0x804d, VORA_S2C_USEITEM_ERROR, U32<4>, U32<8>, U16<12>),
    FIELDS(0x804f, VORA_S2C_GET_BONUS_RETURN, U32<4>, U32<8>),
    FIELDS(0x8051, VORA_S2C_CHANGE_FRIENDMODE, U32<4>, U32<8>),
    ROW(0x8053, VORA_S2C_GM_CREATEITEM_OK),
    FIELDS(0x8054, VORA_S2C_GM_CREATEITEM_ERROR, U32<4>, U32<8>, U16<12>, U16<14>),
    FIELDS(0x8057, VORA_S2C_USEITEM_TOCHAR_OK, U32<4>, U32<8>, U32<12>),
    FIELDS(0x8058, VORA_S2C_USEITEM_TOCHAR_ERROR, U32<4>, U32<8>, U32<12>, U16<16>),
    FIELDS(0x805b, VORA_S2C_ONLINEPLAYERDATA, U8<4>, U32<8>, Rest<12>),
    FIELDS(0x805c, VORA_S2C_FRIENDPLAYERDATA_UPDATE, U32<4>, I8<10>, U32<12>, U32<16>, U32<20>, U16<8>),
    ROW(0x805f, VORA_S2C_CHANGESTARPOINT_RESULT),
    FIELDS(0x8061, VORA_S2S_STARPOINT_UPDATE, U32<4>, U32<8>),
    FIELDS(0x8062, VORA_S2C_SENDMAIL_OK, U32<4>, U32<8>),
    FIELDS(0x8063, VORA_S2C_SENDMAIL_ERROR, U32<4>, U32<8>),
    ROW(0x8069, VORA_S2C_GET_MISSION_RESULT),
    ROW(0x806a, VORA_S2C_GET_MISSION_RECORD),
    FIELDS(0x806d, VORA_S2C_GM_RATETABLE, U16<8>, Rest<12>),
    FIELDS(0x806f, VORA_S2C_GM_SET_RATETABLE_OK, U16<8>),
    FIELDS(0x8070, VORA_S2C_GM_SET_RATETABLE_ERROR, U16<8>),
    FIELDS(0x8072, VORA_S2C_LOBBY_STARRATE_UPDATE, U16<0>, U32<4>),
    FIELDS(0x8075, VORA_S2C_LOBBY_EVENT_ROOM_DATA, U16<4>, Rest<8>),
    FIELDS(0x8076, VORA_S2C_LOBBY_EVENT_LOBBYINFO, U16<4>, Rest<8>),
    FIELDS(0x8077, VORA_S2C_LOBBY_EVENT_EVENTRULE, U16<4>, Rest<8>),
    FIELDS(0x8078, VORA_S2C_LOBBY_EVENT_JOINRULE, U16<4>, Rest<8>),
    ROW(0x807b, VORA_S2C_GET_QUEST_RECORD),
    FIELDS(0x807d, VORA_S2S_EXPPOINT_UPDATE, U32<4>, U32<8>, U32<12>),
    FIELDS(0x8082, VORA_S2C_QUEST_PAYEND, U32<8>, U32<4>, U8<12>),
    FIELDS(0x808b, BREL_B2F2C_ROOM_AIJOIN, Rest<8>),
    FIELDS(0x808c, BREL_B2F2C_ROOM_AILEFT, U32<8>),
    FIELDS(0x808d, BREL_B2F2C_ROOM_AIUPDATE, Rest<8>),
    FIELDS(0x808e, BREL_B2F2C_ROOM_AIOPER_FAIL, U16<4>, U16<6>),
    FIELDS(0x808f, BREL_G2B2F2C_ROOM_AIINFO, U16<4>, U16<6>, Rest<8>),
    ROW(0x8091, BREL_S2C_VUGELIST),
    FIELDS(0x80b0, BREL_S2C_GUILD_CREATE_OK, U32<4>, U32<8>, F64<88>, U16<96>, U32<16>, U16<98>, Bytes<20, 68>),
    FIELDS(0x80b1, BREL_S2C_GUILD_JOIN_MAILOK, U32<4>),
    FIELDS(0x80b2, BREL_S2C_GUILD_PERMIT_OK, U32<4>, U32<8>, U8<12>),
    FIELDS(0x80b3, BREL_S2C_GUILD_INVITE_MAILOK, U32<4>),
    ROW(0x80b4, BREL_S2C_GUILD_ACCEPT_INVITE_OK),
    ROW(0x80b5, BREL_S2C_GUILD_CANCEL_MAIL_OK),
    FIELDS(0x80b6, BREL_S2C_GUILD_JOINOK, Rest<0>),
    FIELDS(0x80b7, BREL_S2C_GUILD_DENYJOIN, U32<4>),
    FIELDS(0x80b8, BREL_S2C_GUILD_EXIT_OK, U32<4>, U32<8>, U16<12>),
    FIELDS(0x80b9, BREL_S2C_GUILD_RESIGN_OK, U32<0>, U32<8>, U32<4>, U16<12>),
    FIELDS(0x80ba, BREL_S2C_GUILD_ERASEGUILD_OK, U32<0>, U32<4>),
    FIELDS(0x80bb, BREL_S2C_GUILD_CANCEL_ERASE_OK, U32<4>),
    FIELDS(0x80be, BREL_S2C_GUILD_ERASEMEMBER_OK, U32<4>, U32<8>, U32<12>, Rest<16>),
    FIELDS(0x80bf, BREL_S2C_GUILD_CHANGEMEMBERRANK_OK, U32<0>, U32<4>, U16<8>),
    ROW(0x80c0, BREL_S2C_GUILD_BBS_MSG),
    FIELDS(0x80c1, BREL_S2C_FUNDS_CHANGE, U32<4>, U32<12>, U32<8>),
    FIELDS(0x80c2, BREL_S2C_EQUIP_OK, U32<0>, U32<4>, U32<8>, U8<12>),
    FIELDS(0x80c3, BREL_S2C_BONUS_OK, U32<0>, U32<4>, Rest<8>),
    FIELDS(0x80c4, BREL_S2C_PAY_OK, U32<4>, U32<8>),
    FIELDS(0x80c5, BREL_S2C_BASEINFO_OK, U32<0>, U32<4>, U32<8>, U16<12>, Rest<16>),
    FIELDS(0x80c6, BREL_S2C_BUY_GUILDBONUS_OK, U32<4>, U32<8>, F64<16>, Rest<24>),
    FIELDS(0x80c7, BREL_S2C_RANKUP_OK, U32<4>, U32<8>, U16<16>, U16<18>, U32<12>),
    ROW(0x80c8, BREL_S2C_GUILD_COMMANDLIST),
    FIELDS(0x80c9, BREL_S2C_GUILD_COMMANDLIST_END, U32<4>),
    FIELDS(0x80ca, BREL_S2C_GUILD_MEMBERLIST, U32<4>, U16<8>, Rest<12>),
    ROW(0x80cb, BREL_S2C_GUILD_MEMBERUPDATE),
    FIELDS(0x80cc, BREL_S2C_GUILDLST, U32<4>, Rest<8>),
    ROW(0x80cd, BREL_S2C_GUILD_INFO),
    FIELDS(0x80ce, BREL_S2C_GUILD_INFO_CHANGE, U32<0>, U16<4>, Rest<8>),
    FIELDS(0x80cf, BREL_S2C_CHANGE_CHAR_INFO_OK, U8<4>),
    FIELDS(0x80d5, BREL_S2C_GM_CHANGE_CHAR_INFO_OK, U32<4>, U32<8>, U32<12>),
    FIELDS(0x80d7, BREL_STSC_GUILD_ERR, U32<4>),
    FIELDS(0x80db, VORA_S2C_SEPARATE_SETITEM_OK, U32<8>, U16<4>, Rest<16>),
    ROW(0x80dc, VORA_S2C_COMBINE_SETITEM_OK),
    FIELDS(0x80dd, VORA_STSC_COMMON_ERROR, U32<4>),
    FIELDS(0x80e0, VORA_S2C_MONEY, U32<4>),
    FIELDS(0x80e2, VORA_S2C_SELF_BALANCE, U32<4>, U32<8>, U32<12>),
};
#undef ROW
#undef FIELDS

constexpr uint32_t kGameMessageCount = sizeof(kGameMessages) / sizeof(kGameMessages[0]);
// Adding or removing a row means changing this number as well, or the build stops. It compares
// only the number of rows, not the ids in them.
static_assert(kGameMessageCount == 110, "every received game message has its callback");

uint16_t g_ids[kGameMessageCount];

}  // namespace

void BrelClientVoraMessageInit() {
  // Makes repeated calls harmless: the first registers every row, later ones return at once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (uint32_t i = 0; i < kGameMessageCount; ++i) {
    // The object exists for the id and callback given to its constructor; nothing uses it
    // afterwards.
    QZK::TcpMessageEmitAutoInit entry(kGameMessages[i].id, kGameMessages[i].callback);
    g_ids[i] = kGameMessages[i].id;
  }
}

const uint16_t* GameMessageIds(uint32_t& count) {
  // Filled again here, so the list is complete even when it is asked for before
  // BrelClientVoraMessageInit has run. The returned array is static: the caller must not free it,
  // and the pointer stays valid while the program runs.
  for (uint32_t i = 0; i < kGameMessageCount; ++i) g_ids[i] = kGameMessages[i].id;
  count = kGameMessageCount;
  return g_ids;
}
