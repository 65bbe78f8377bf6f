// Receive callbacks of the library's decoded messages. Most bodies are a few
// fixed-offset fields handed straight to one handler: each of those is one
// entry of the table below, decoded by FieldDecoder. Bodies with records,
// counts or lengths, or that pick between handlers, have their own decoder.
// Every field is read through CNetBodyReader, so a short or malformed body
// is logged and dropped before any handler runs.
#include "net/client/BrelClientHandlers.h"

#include <vector>

#include "net/client/BrelMessageIds.h"
#include "net/client/FieldDecoder.h"
#include "net/transport/MessageEmit.h"

namespace {

// Borrowed, never deleted here: whoever installs a handler object must replace it or set null
// before destroying it, or the next message calls into a dead object. While it is null, the
// decoders below still check their bodies but call nothing.
BrelClientHandlers* g_handlers = nullptr;

using namespace netfield;

// The signature has to match TcpRecvCallback, because the table stores these functions by address.
// Only body and length get names, as the decoders use nothing else.
#define DECODER(NAME) \
  void OnRecv_##NAME(const uint8_t* body, uint32_t length, CNetSocketLink*, const uint8_t*, uint32_t)

// Copies a 64-byte text area bounded and terminated (record fields).
void CopyText64(const CNetBodyReader& r, uint32_t offset, char16_t (&out)[33]) {
  // Nothing here checks the body's length, so the caller must first have proved that all 64 bytes
  // at offset lie inside it.
  CNetText t;
  t.AssignBounded(r.Data() + offset, 64, 32);
  // The loop includes i == length() to copy the terminator as well. A full text of 32 units
  // therefore ends in out[32], the last of the 33 places.
  for (uint32_t i = 0; i <= t.length(); ++i) out[i] = t.c_str()[i];
}

DECODER(BREL_G2B2F2C_ROOM_ROOMINFO) {
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_ROOMINFO");
  SBrelRoomInfo info;
  uint8_t f48 = 0;
  uint32_t dataLength = 0;
  // The order matters: dataLength has to be read before BytesAt can check the bytes it counts. The
  // field at 0x44 sits right behind the text area 0x04 to 0x43, so once it has been read, the
  // CopyText64 call below stays inside the body.
  if (!(r.ReadAt(0x44, info.f44) && r.ReadAt(0x46, info.f46) && r.ReadAt(0x48, f48) && r.ReadAt(0x4c, dataLength) &&
        r.BytesAt(0x50, dataLength, info.data)))
    return;
  CopyText64(r, 4, info.name);
  // One byte on the wire, so it is read into a byte and widened here.
  info.f48 = f48;
  if (BrelClientHandlers* h = GetBrelClientHandlers()) h->OnMSG_BREL_G2B2F2C_ROOM_ROOMINFO(&info);
}

// Room data: a length and the bytes behind it; length 0 passes no data,
// whatever follows.
void RoomDataUpdate(const uint8_t* body, uint32_t length, uint32_t keyAt, const char* what, bool lobby) {
  CNetBodyReader r(body, length, what);
  uint16_t key = 0;
  uint32_t n = 0;
  CNetBytes data;
  // Both messages share one layout, shifted by keyAt: with 0 the key is at 0, the length at 4 and
  // the data at 8; with 4 they are at 4, 8 and 12.
  if (!(r.ReadAt(keyAt, key) && r.ReadAt(keyAt + 4, n))) return;
  // A length of 0 never reaches BytesAt, so data stays the default empty view.
  if (n && !r.BytesAt(keyAt + 8, n, data)) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (!h) return;
  if (lobby)
    h->OnMSG_BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE(key, data);
  else
    h->OnMSG_BREL_B2F2C_ROOM_ROOMDATA_UPDATE(key, data);
}

DECODER(BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE) {
  RoomDataUpdate(body, length, 0, "BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE", true);
}

DECODER(BREL_B2F2C_ROOM_ROOMDATA_UPDATE) { RoomDataUpdate(body, length, 4, "BREL_B2F2C_ROOM_ROOMDATA_UPDATE", false); }

DECODER(BREL_B2F2C_LOBBY_ROOM_USER_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_USER_UPDATE");
  uint16_t key = 0;
  uint8_t count = 0;
  // CheckCount proves that all the ids fit before one is read, so the results of ReadAt in the
  // loop can be ignored. A count of 3 needs 4 + 3 * 4 = 16 bytes.
  if (!(r.ReadAt(0, key) && r.ReadAt(2, count) && r.CheckCount(4, count, 4))) return;
  // The count is one byte, at most 255, so it can't overrun this array. Places from count on are
  // left unset, and a handler must not read them.
  uint32_t ids[256];
  for (uint32_t i = 0; i < count; ++i) r.ReadAt(4 + 4 * i, ids[i]);
  if (BrelClientHandlers* h = GetBrelClientHandlers()) h->OnMSG_BREL_B2F2C_LOBBY_ROOM_USER_UPDATE(key, count, ids);
}

DECODER(BREL_CHAT2F2C_RELATIONLIST) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_RELATIONLIST");
  uint32_t n = 0;
  if (!r.ReadAt(4, n)) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  // An empty list is still reported, so a handler can tell it from no message at all. The entries
  // pointer is null then and must not be read.
  if (n == 0) {
    if (h) h->OnMSG_BREL_CHAT2F2C_RELATIONLIST(0, nullptr);
    return;
  }
  // Every wire entry takes at least 0x8c bytes: a count the body cannot
  // hold is refused before anything is allocated.
  constexpr uint32_t kEntryHead = 0x8c;
  // With n 3 the body must hold at least 8 + 3 * 140 = 428 bytes.
  if (!r.CheckCount(8, n, kEntryHead)) return;
  std::vector<SBrelRelationEntry> entries(n);
  uint32_t at = 8;
  // Entries vary in size, so each one's place is known only after the one before it is decoded. A
  // bad entry returns from the whole function: the handler gets the complete list or nothing.
  for (uint32_t i = 0; i < n; ++i) {
    SBrelRelationEntry& e = entries[i];
    uint32_t dataLength = 0;
    // The first BytesAt is there for its bounds check: it proves the whole head is in the body,
    // which the two CopyText64 calls below depend on. The view it leaves in e.data is replaced by
    // the last BytesAt, which points at the entry's own data.
    if (!(r.ReadAt(at, e.id) && r.BytesAt(at, kEntryHead, e.data) && r.ReadAt(at + 0x84, e.f84) &&
          r.ReadAt(at + 0x85, e.f85) && r.ReadAt(at + 0x88, dataLength) &&
          r.BytesAt(at + kEntryHead, dataLength, e.data)))
      return;
    CopyText64(r, at + 4, e.name);
    CopyText64(r, at + 0x44, e.comment);
    // An entry without data gets the same empty view as a default one, whatever the zero-length
    // BytesAt left there.
    if (dataLength == 0) e.data = CNetBytes{};
    // Entries follow each other without padding: one at 8 with 20 data bytes puts the next at 8 +
    // 140 + 20 = 168. BytesAt has already checked dataLength against the body.
    at += kEntryHead + dataLength;
  }
  // The handler is tested only here, so a malformed list is still found and logged when none is
  // installed.
  if (h) h->OnMSG_BREL_CHAT2F2C_RELATIONLIST(n, entries.data());
}

DECODER(BREL_CHAT2F2C_MSG) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_MSG");
  uint32_t sender = 0;
  uint8_t f48 = 0, f49 = 0;
  CNetText name, text;
  // The name fills 0x08 to 0x47, the two bytes follow at 0x48 and 0x49, and the text starts at
  // 0x4c.
  if (!(r.ReadAt(4, sender) && NameAt(r, 8, name) && r.TextAt(0x4c, 0, text) && r.ReadAt(0x49, f49) &&
        r.ReadAt(0x48, f48)))
    return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (!h) return;
  // A sender of all ones carries no usable id, so the message takes the same path as
  // BREL_CHAT2F2C_SYSMSG and the id is dropped. In both calls the byte at 0x49 goes before the one
  // at 0x48.
  if (sender == 0xFFFFFFFFu)
    h->OnChatMessage(name.c_str(), text.c_str(), f49, f48);
  else
    h->OnMSG_BREL_CHAT2F2C_MSG(sender, name.c_str(), text.c_str(), f49, f48);
}

DECODER(BREL_CHAT2F2C_SYSMSG) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_SYSMSG");
  uint8_t f40 = 0, f41 = 0;
  CNetText name, text;
  // There is no sender field here, so the name starts at 0 and the text follows the two bytes
  // directly, at 0x42.
  if (!(NameAt(r, 0, name) && r.TextAt(0x42, 0, text) && r.ReadAt(0x41, f41) && r.ReadAt(0x40, f40))) return;
  if (BrelClientHandlers* h = GetBrelClientHandlers()) h->OnChatMessage(name.c_str(), text.c_str(), f41, f40);
}

DECODER(BREL_C2F2B2G_ROOM_DEBUGUSERDATA) {
  CNetBodyReader r(body, length, "BREL_C2F2B2G_ROOM_DEBUGUSERDATA");
  uint32_t values[13];
  // The last value is at 4 + 4 * 12 = 52, so a body under 56 bytes is dropped, even if the first
  // twelve values could be read.
  for (uint32_t i = 0; i < 13; ++i)
    if (!r.ReadAt(4 + 4 * i, values[i])) return;
  if (BrelClientHandlers* h = GetBrelClientHandlers()) h->OnMSG_BREL_C2F2B2G_ROOM_DEBUGUSERDATA(values);
}

DECODER(BREL_DB2CHAT2C_MAIL) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2C_MAIL");
  uint32_t f04 = 0, f0c = 0, f50 = 0, f54 = 0;
  uint16_t bodyLength = 0;
  uint8_t f58 = 0;
  CNetText title;
  CNetBytes text, tail, f5e;
  // The fixed part ends at 0x80, the text follows, and the tail is what remains: a bodyLength of
  // 0x10 puts the text at 0x80 to 0x8f and the tail from 0x90. bodyLength must be read before
  // either is located. Being 16 bits wide, it can't make the sum wrap.
  if (!(r.ReadAt(4, f04) && r.ReadAt(0xc, f0c) && NameAt(r, 0x10, title) && r.ReadAt(0x5a, bodyLength) &&
        r.BytesAt(0x80, bodyLength, text) && r.RestAt(0x80u + bodyLength, tail) && r.BytesAt(0x5e, 0x80 - 0x5e, f5e) &&
        r.ReadAt(0x50, f50) && r.ReadAt(0x54, f54) && r.ReadAt(0x58, f58)))
    return;
  if (BrelClientHandlers* h = GetBrelClientHandlers())
    h->OnMSG_BREL_DB2CHAT2C_MAIL(f04, f0c, title.c_str(), text, tail, f5e, f50, f54, f58);
}

DECODER(BREL_DB2CHAT2C_GM_MAIL) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2C_GM_MAIL");
  uint32_t f04 = 0, f08 = 0;
  uint16_t bodyLength = 0;
  uint8_t ff0 = 0, ff1 = 0;
  CNetText title;
  CNetBytes text, tail, f50, f70, fb0;
  // The same scheme as the plain mail with a longer fixed part: a bodyLength of 100 puts the tail
  // at 244 + 100 = 344. The three fixed blocks lie back to back, 32 bytes at 0x50, then 64 each at
  // 0x70 and 0xb0, ending where the byte at 0xf0 begins.
  if (!(r.ReadAt(4, f04) && r.ReadAt(8, f08) && NameAt(r, 0xc, title) && r.ReadAt(0x4c, bodyLength) &&
        r.BytesAt(0xf4, bodyLength, text) && r.RestAt(0xf4u + bodyLength, tail) && r.BytesAt(0x50, 0x20, f50) &&
        r.ReadAt(0xf0, ff0) && r.ReadAt(0xf1, ff1) && r.BytesAt(0x70, 0x40, f70) && r.BytesAt(0xb0, 0x40, fb0)))
    return;
  // The handler takes the two single bytes between the first block and the other two, which is not
  // their order in the body.
  if (BrelClientHandlers* h = GetBrelClientHandlers())
    h->OnMSG_BREL_DB2CHAT2C_GM_MAIL(f04, f08, title.c_str(), text, tail, f50, ff0, ff1, f70, fb0);
}

// Accepted and ignored.
void OnRecv_Ignored(const uint8_t*, uint32_t, CNetSocketLink*, const uint8_t*, uint32_t) {}

// Kept to an id and a plain callback so that the table can be constexpr; this is also why the
// lambdas in FIELDS capture nothing.
struct SDecoderEntry {
  uint16_t id;
  TcpRecvCallback recv;
};

// A message of plain fields: its id, then its fields in the handler's
// argument order, which is also the order they are read and checked.
#define FIELDS(NAME, ...)                                                                           \
  SDecoderEntry {                                                                                   \
    NAME, [](const uint8_t* body, uint32_t length, CNetSocketLink*, const uint8_t*, uint32_t) {     \
      FieldDecoder<&BrelClientHandlers::OnMSG_##NAME __VA_OPT__(, ) __VA_ARGS__>::Recv(             \
          GetBrelClientHandlers(), body, length, #NAME);                                            \
    }                                                                                               \
  }
// Finds the function by the name DECODER gave it, so an entry whose decoder is absent fails to
// compile.
#define OWN(NAME) \
  SDecoderEntry { NAME, OnRecv_##NAME }
#define IGNORED(NAME) \
  SDecoderEntry { NAME, OnRecv_Ignored }

// In registration order.
constexpr SDecoderEntry kDecoders[] = {
  FIELDS(BREL_F2C_LOBBY_ENTER_FAILED, U8<0x0>),
  FIELDS(BREL_B2F2C_LOBBY_ROOM_DEL, U16<0x0>),
  FIELDS(BREL_B2F2C_LOBBY_PLAYER_DEL, U32<0x0>),
  FIELDS(BREL_B2F2C_ROOM_JOIN_FAILED, U16<0x4>, U8<0x6>),
  FIELDS(BREL_G2B2F2C_ROOM_JOIN_OK, U16<0x4>),
  FIELDS(BREL_G2B2F2C_ROOM_USERDATA, Rest<0x4>),
  FIELDS(BREL_B2F2C_LOBBY_USERDATA, Rest<0x4>),
  FIELDS(BREL_F2C_CHANNEL_USERDATA, Rest<0x0>),
  FIELDS(BREL_B2F2C_ROOM_ERROR_EXIT),
  FIELDS(BREL_F2C_LOBBY_ERROR_EXIT),
  FIELDS(BREL_B2F2C_LOBBY_ROOM_STATUS_UPDATE, U16<0x0>, U8<0x2>),
  FIELDS(BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE, U16<0x0>, Name<0x2>),
  FIELDS(BREL_B2F2C_LOBBY_ROOM_PASSWORD_UPDATE, U16<0x0>, U8<0x2>),
  FIELDS(BREL_B2F2C_LOBBY_ROOM_USERLIMIT_UPDATE, U16<0x0>, U8<0x2>),
  FIELDS(BREL_CHAT2F2C_RELATION_HELLO, U32<0x4>, Rest<0xc>, U32<0x8>),
  FIELDS(BREL_CHAT2F2C_RELATION_BYE, U32<0x4>),
  FIELDS(BREL_G2B2F2C_ROOM_MASTERUPDATE, U8<0x8>),
  FIELDS(BREL_B2F2C_SHOPLIST, U32<0x4>, Rest<0x8>),
  FIELDS(BREL_B2F2C_ROOM_NAME_UPDATE, U16<0x4>, Name<0x6>),
  FIELDS(BREL_B2F2C_ROOM_PASSWORD_UPDATE, U16<0x4>, U8<0x6>),
  FIELDS(BREL_B2F2C_ROOM_USERLIMIT_UPDATE, U16<0x4>, U8<0x6>),
  FIELDS(BREL_S2C_MSG_GM_CHATDISABLE, U32<0x8>, U16<0xc>, U32<0x4>),
  FIELDS(BREL_S2C_MSG_GM_CHATENABLE, U32<0x4>, U16<0x8>),
  FIELDS(BREL_S2C_MSG_GM_PULL, U32<0x4>, U16<0x8>, U16<0xa>),
  FIELDS(BREL_S2C_MSG_GM_TEMPNOTICE, Text<0x4>, U16<0x2>, U8<0x0>, U8<0x1>),
  FIELDS(BREL_S2C_NOTICE, U16<0x6>, U16<0x8>, Text<0xc>, U16<0xa>, U8<0x4>, U8<0x5>),
  FIELDS(BREL_S2C_GETACCOUNTPING, U32<0x4>, U32<0x8>, U8<0xc>),
  FIELDS(BREL_DB2X_ACCOUNTDATA, Rest<0x8>, U32<0x4>),
  FIELDS(BREL_DB2X_CHARACTERDATA, U32<0x4>, U16<0x8>, Rest<0x10>, U32<0xc>),
  FIELDS(BREL_DB2X_CHARACTERITEMLIST, U32<0x4>, U32<0x8>, Rest<0x10>, U32<0xc>),
  FIELDS(BREL_DB2X_SHOPINFO, U16<0x4>, Rest<0xc>, U32<0x8>),
  FIELDS(BREL_DB2F2C_CREATECHARACTER_OK, U32<0x4>),
  FIELDS(BREL_DB2F2C_DELETECHARACTER_OK, U32<0x4>),
  FIELDS(BREL_DB2F2C_SELECTCHARACTER_OK, U32<0x4>),
  FIELDS(BREL_DB2F2C_CREATECHARACTER_ERROR, I8<0x4>),
  FIELDS(BREL_DB2F2C_DELETECHARACTER_ERROR, U32<0x4>, I8<0x8>),
  FIELDS(BREL_DB2F2C_SELECTCHARACTER_ERROR, U32<0x4>, I8<0x8>),
  FIELDS(BREL_DB2CHAT2F2C_ADDFRIEND_ERROR, U32<0x4>, Name<0x8>),
  FIELDS(BREL_DB2CHAT2F2C_ADDENEMY_ERROR, U32<0x4>, Name<0x8>),
  FIELDS(BREL_DB2CHAT2F2C_ADDFRIEND_OK, U32<0x8>, Name<0xc>, U8<0x4c>, Rest<0x54>, U32<0x50>),
  FIELDS(BREL_DB2CHAT2F2C_DELFRIEND_ERROR, U32<0x4>),
  FIELDS(BREL_DB2CHAT2F2C_DELENEMY_ERROR, U32<0x4>),
  FIELDS(BREL_DB2CHAT2F2C_DELFRIEND_OK, U32<0x8>, Name<0xc>),
  FIELDS(BREL_DB2CHAT2F2C_DELENEMY_OK, U32<0x8>, Name<0xc>),
  FIELDS(BREL_DB2CHAT2F2C_ADDENEMY_OK, U32<0x8>, Name<0xc>, U8<0x4c>),
  FIELDS(BREL_CHAT2F2C_GMMSG, U32<0x4>, Name<0x8>, Text<0x4c>, U8<0x49>, U8<0x48>),
  FIELDS(BREL_CHAT2F2C_MSG_ALL, U32<0x0>, Name<0x4>, Text<0x48>, U8<0x44>),
  FIELDS(BREL_CHAT2F2C_MSG_LOBBY, U16<0x0>, U32<0x4>, Name<0x8>, Text<0x4c>, U8<0x48>),
  FIELDS(BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM, U16<0x0>, U32<0x4>, Name<0x8>, Text<0x4c>, U8<0x48>),
  FIELDS(BREL_CHAT2F2C_MSG_GUILD, U32<0x4>, U32<0x8>, U8<0x4c>, Name<0xc>, Text<0x50>, U8<0x4d>),
  FIELDS(BREL_CHAT2F2C_MSG_CHANNEL, U16<0x4>, U32<0x8>, Name<0xc>, Text<0x50>, U8<0x4c>),
  FIELDS(BREL_CHAT2F2C_MSG_NAME_ERROR, Name<0x4>),
  FIELDS(BREL_S2C_GET_CHARID, Name<0x4>, U32<0x44>, U32<0x48>),
  FIELDS(BREL_S2C_ROOM_INVITE, U32<0x4>, U32<0x8>, Name<0xc>, U32<0x4c>, U32<0x50>, Rest<0x58>, U16<0x54>),
  FIELDS(BREL_S2C_NEW_MAIL, U32<0x4>),
  FIELDS(BREL_DB2C_CHECKLIMIT_MAIL, U32<0x4>, U16<0x8>, U16<0xa>),
  FIELDS(BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK, U32<0x8>, Name<0xc>),
  FIELDS(BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK, U32<0x8>, Name<0xc>),
  FIELDS(BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR, U32<0x8>, Name<0xc>),
  FIELDS(BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR, U32<0x8>, Name<0xc>),
  FIELDS(BREL_S2C_MSG_GM_CHANGECHARTYPE, U32<0x4>, U16<0x8>),
  FIELDS(BREL_S2C_MSG_GM_ACCOUNTCOUNT, U32<0x4>),
  FIELDS(BREL_S2C_MSG_GM_CHANGENAME, U32<0x4>, U16<0x8>),
  // Decoded by their own functions above.
  OWN(BREL_G2B2F2C_ROOM_ROOMINFO),
  OWN(BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE),
  OWN(BREL_B2F2C_ROOM_ROOMDATA_UPDATE),
  OWN(BREL_B2F2C_LOBBY_ROOM_USER_UPDATE),
  OWN(BREL_CHAT2F2C_RELATIONLIST),
  OWN(BREL_CHAT2F2C_MSG),
  OWN(BREL_CHAT2F2C_SYSMSG),
  OWN(BREL_C2F2B2G_ROOM_DEBUGUSERDATA),
  OWN(BREL_DB2CHAT2C_MAIL),
  OWN(BREL_DB2CHAT2C_GM_MAIL),
  IGNORED(BREL_DB2X_ITEMINFO),
  IGNORED(BREL_DB2CHAT2C_LEAVEWORD),
};

#undef FIELDS
#undef OWN
#undef IGNORED
#undef DECODER

// A local static is built on first use, so a call during another file's static initialisation
// still finds a valid vector.
std::vector<uint16_t>& RegisteredIds() {
  static std::vector<uint16_t> ids;
  return ids;
}

}  // namespace

// One handler object serves all messages; a new one replaces the last, and null turns delivery
// off.
void SetBrelClientHandlers(BrelClientHandlers* handlers) { g_handlers = handlers; }
BrelClientHandlers* GetBrelClientHandlers() { return g_handlers; }

void BrelClientMessageInit() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const SDecoderEntry& d : kDecoders) {
    // Constructing the object does the registering; it ends with this pass of the loop and is not
    // needed afterwards.
    QZK::TcpMessageEmitAutoInit registration(d.id, d.recv);
    RegisteredIds().push_back(d.id);
  }
}

// Before BrelClientMessageInit has run, the count is 0 and the pointer must not be read.
// Afterwards the list no longer grows, so the pointer stays valid. The ids come in table order and
// include the ignored messages.
const uint16_t* BrelDecodedMessageIds(uint32_t& count) {
  count = static_cast<uint32_t>(RegisteredIds().size());
  return RegisteredIds().data();
}
