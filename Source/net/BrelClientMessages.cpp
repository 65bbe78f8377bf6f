// Receive callbacks of the library's decoded messages: each reads its
// fields through CNetBodyReader and calls the matching handler.
#include "net/BrelClientHandlers.h"

#include <vector>

#include "net/BrelMessageIds.h"
#include "net/MessageEmit.h"

namespace {

// Null until SetBrelClientHandlers is called. The decoders fetch it through GetBrelClientHandlers
// after their reads, so a message that arrives with no handler object set is parsed and then
// dropped without a trace.
BrelClientHandlers* g_handlers = nullptr;

// Gives each callback the signature that REGISTER_TCP hands over, and builds its name from the
// message name. A decoder must therefore be declared with exactly the identifier used in its
// REGISTER_TCP line, or the registration does not compile. The link and the last two parameters
// are unnamed because no decoder uses them.
#define DECODER(NAME) \
  void OnRecv_##NAME(const uint8_t* body, uint32_t length, CNetSocketLink*, const uint8_t*, uint32_t)

// Copies a 64-byte text area bounded and terminated (record fields).
void CopyText64(const CNetBodyReader& r, uint32_t offset, char16_t (&out)[33]) {
  // The text passes through a temporary CNetText so that the limit of 32 characters and the
  // terminator are settled before anything is written to out. The caller must already have shown
  // that 64 bytes exist at offset, since this reads from the raw body pointer and has no way to
  // report failure.
  CNetText t;
  t.AssignBounded(r.Data() + offset, 64, 32);
  // The loop includes index length() so that the terminator is copied too. A full name of 32
  // characters writes indices 0 to 32, which is exactly the 33 elements of out; a name of 3 writes
  // 4 elements and leaves the rest as they were.
  for (uint32_t i = 0; i <= t.length(); ++i) out[i] = t.c_str()[i];
}

// The pattern for the plain decoders: read the fields into zeroed locals, return if a read fails,
// then look up the handler object and call it. A body too short for its fields never reaches the
// handler, and the callback returns void, so the sender of the call learns nothing of it.
DECODER(BREL_F2C_LOBBY_ENTER_FAILED) {
  CNetBodyReader r(body, length, "BREL_F2C_LOBBY_ENTER_FAILED");
  uint8_t a0 = 0;
  if (!(r.ReadAt(0x0, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_F2C_LOBBY_ENTER_FAILED(a0);
}

DECODER(BREL_B2F2C_LOBBY_ROOM_DEL) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_DEL");
  uint16_t a0 = 0;
  if (!(r.ReadAt(0x0, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_LOBBY_ROOM_DEL(a0);
}

DECODER(BREL_B2F2C_LOBBY_PLAYER_DEL) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_PLAYER_DEL");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x0, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_LOBBY_PLAYER_DEL(a0);
}

// The fields start at offset 4 here, while the lobby room updates start at 0. The first four bytes
// are not read or checked, so the offsets of one family cannot be copied to the other.
DECODER(BREL_B2F2C_ROOM_JOIN_FAILED) {
  CNetBodyReader r(body, length, "BREL_B2F2C_ROOM_JOIN_FAILED");
  uint16_t a0 = 0;
  uint8_t a1 = 0;
  // The type of each local sets how many bytes are read: a0 takes offsets 4 and 5, a1 takes offset
  // 6. Changing a local's type changes the wire layout that is expected, not just the call.
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x6, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_ROOM_JOIN_FAILED(a0, a1);
}

DECODER(BREL_G2B2F2C_ROOM_JOIN_OK) {
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_JOIN_OK");
  uint16_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(a0);
}

// The payload has no length field of its own: it is whatever lies from offset 4 to the end of the
// body. Its size therefore depends on the length given to the callback.
DECODER(BREL_G2B2F2C_ROOM_USERDATA) {
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_USERDATA");
  CNetBytes a0;
  if (!(r.RestAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_G2B2F2C_ROOM_USERDATA(a0);
}

DECODER(BREL_B2F2C_LOBBY_USERDATA) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_USERDATA");
  CNetBytes a0;
  if (!(r.RestAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_LOBBY_USERDATA(a0);
}

// Unlike the room and lobby user data, the payload begins at offset 0, so nothing is skipped in
// front of it.
DECODER(BREL_F2C_CHANNEL_USERDATA) {
  CNetBodyReader r(body, length, "BREL_F2C_CHANNEL_USERDATA");
  CNetBytes a0;
  if (!(r.RestAt(0x0, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_F2C_CHANNEL_USERDATA(a0);
}

// No field is read, so there is no length condition: even an empty body leads to the handler call.
DECODER(BREL_B2F2C_ROOM_ERROR_EXIT) {
  CNetBodyReader r(body, length, "BREL_B2F2C_ROOM_ERROR_EXIT");
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_ROOM_ERROR_EXIT();
}

DECODER(BREL_F2C_LOBBY_ERROR_EXIT) {
  CNetBodyReader r(body, length, "BREL_F2C_LOBBY_ERROR_EXIT");
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_F2C_LOBBY_ERROR_EXIT();
}

DECODER(BREL_B2F2C_LOBBY_ROOM_STATUS_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_STATUS_UPDATE");
  uint16_t a0 = 0;
  uint8_t a1 = 0;
  if (!(r.ReadAt(0x0, a0) && r.ReadAt(0x2, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_LOBBY_ROOM_STATUS_UPDATE(a0, a1);
}

// A size of 0 is passed to TextAt for a text that is the last part of its message, and 64 for a
// text in a fixed area with more fields behind it. Here the text follows the two-byte key
// directly, at offset 2.
DECODER(BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE");
  uint16_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x0, a0) && r.TextAt(0x2, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE(a0, a1.c_str());
}

DECODER(BREL_B2F2C_LOBBY_ROOM_PASSWORD_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_PASSWORD_UPDATE");
  uint16_t a0 = 0;
  uint8_t a1 = 0;
  if (!(r.ReadAt(0x0, a0) && r.ReadAt(0x2, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_LOBBY_ROOM_PASSWORD_UPDATE(a0, a1);
}

DECODER(BREL_B2F2C_LOBBY_ROOM_USERLIMIT_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_USERLIMIT_UPDATE");
  uint16_t a0 = 0;
  uint8_t a1 = 0;
  if (!(r.ReadAt(0x0, a0) && r.ReadAt(0x2, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_LOBBY_ROOM_USERLIMIT_UPDATE(a0, a1);
}

// The locals are numbered by the handler's parameter order, not by their place in the body: a2
// lies at 0x8, ahead of the text at 0xc. The text has to come last on the wire because it has no
// fixed size.
DECODER(BREL_CHAT2F2C_RELATION_HELLO) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_RELATION_HELLO");
  uint32_t a0 = 0;
  CNetText a1;
  uint32_t a2 = 0;
  if (!(r.ReadAt(0x4, a0) && r.TextAt(0xc, 0, a1) && r.ReadAt(0x8, a2))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_RELATION_HELLO(a0, a1.c_str(), a2);
}

DECODER(BREL_CHAT2F2C_RELATION_BYE) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_RELATION_BYE");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_RELATION_BYE(a0);
}

// Only the byte at offset 8 is used, so the body must be at least 9 bytes long although a single
// value is delivered.
DECODER(BREL_G2B2F2C_ROOM_MASTERUPDATE) {
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_MASTERUPDATE");
  uint8_t a0 = 0;
  if (!(r.ReadAt(0x8, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_G2B2F2C_ROOM_MASTERUPDATE(a0);
}

// The number at offset 4 is passed on as it is and does not limit a1, which takes the bytes from
// offset 8 onward. A handler that treats a0 as a count has to compare it with the size of a1
// itself.
DECODER(BREL_B2F2C_SHOPLIST) {
  CNetBodyReader r(body, length, "BREL_B2F2C_SHOPLIST");
  uint32_t a0 = 0;
  CNetBytes a1;
  if (!(r.ReadAt(0x4, a0) && r.RestAt(0x8, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_SHOPLIST(a0, a1);
}

DECODER(BREL_B2F2C_ROOM_NAME_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_ROOM_NAME_UPDATE");
  uint16_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x4, a0) && r.TextAt(0x6, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_ROOM_NAME_UPDATE(a0, a1.c_str());
}

DECODER(BREL_B2F2C_ROOM_PASSWORD_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_ROOM_PASSWORD_UPDATE");
  uint16_t a0 = 0;
  uint8_t a1 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x6, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_ROOM_PASSWORD_UPDATE(a0, a1);
}

DECODER(BREL_B2F2C_ROOM_USERLIMIT_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_ROOM_USERLIMIT_UPDATE");
  uint16_t a0 = 0;
  uint8_t a1 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x6, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_B2F2C_ROOM_USERLIMIT_UPDATE(a0, a1);
}

// The first argument comes from offset 8 and the last from offset 4. As a0 and a2 have the same
// type, exchanging their offsets would still compile and would silently swap the two values in the
// handler.
DECODER(BREL_S2C_MSG_GM_CHATDISABLE) {
  CNetBodyReader r(body, length, "BREL_S2C_MSG_GM_CHATDISABLE");
  uint32_t a0 = 0;
  uint16_t a1 = 0;
  uint32_t a2 = 0;
  if (!(r.ReadAt(0x8, a0) && r.ReadAt(0xc, a1) && r.ReadAt(0x4, a2))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_MSG_GM_CHATDISABLE(a0, a1, a2);
}

DECODER(BREL_S2C_MSG_GM_CHATENABLE) {
  CNetBodyReader r(body, length, "BREL_S2C_MSG_GM_CHATENABLE");
  uint32_t a0 = 0;
  uint16_t a1 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_MSG_GM_CHATENABLE(a0, a1);
}

DECODER(BREL_S2C_MSG_GM_PULL) {
  CNetBodyReader r(body, length, "BREL_S2C_MSG_GM_PULL");
  uint32_t a0 = 0;
  uint16_t a1 = 0;
  uint16_t a2 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1) && r.ReadAt(0xa, a2))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_MSG_GM_PULL(a0, a1, a2);
}

// The header is packed in front of the text: two single bytes at 0 and 1, a 16-bit value at 2,
// then the text from 4. The handler takes them in another order, with the text first.
DECODER(BREL_S2C_MSG_GM_TEMPNOTICE) {
  CNetBodyReader r(body, length, "BREL_S2C_MSG_GM_TEMPNOTICE");
  CNetText a0;
  uint16_t a1 = 0;
  uint8_t a2 = 0;
  uint8_t a3 = 0;
  if (!(r.TextAt(0x4, 0, a0) && r.ReadAt(0x2, a1) && r.ReadAt(0x0, a2) && r.ReadAt(0x1, a3))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_MSG_GM_TEMPNOTICE(a0.c_str(), a1, a2, a3);
}

// The arguments again do not follow the wire order. By offset the body holds a4 at 4, a5 at 5, a0
// at 6, a1 at 8, a3 at 0xa and the text at 0xc.
DECODER(BREL_S2C_NOTICE) {
  CNetBodyReader r(body, length, "BREL_S2C_NOTICE");
  uint16_t a0 = 0;
  uint16_t a1 = 0;
  CNetText a2;
  uint16_t a3 = 0;
  uint8_t a4 = 0;
  uint8_t a5 = 0;
  if (!(r.ReadAt(0x6, a0) && r.ReadAt(0x8, a1) && r.TextAt(0xc, 0, a2) && r.ReadAt(0xa, a3) && r.ReadAt(0x4, a4) && r.ReadAt(0x5, a5))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_NOTICE(a0, a1, a2.c_str(), a3, a4, a5);
}

DECODER(BREL_S2C_GETACCOUNTPING) {
  CNetBodyReader r(body, length, "BREL_S2C_GETACCOUNTPING");
  uint32_t a0 = 0;
  uint32_t a1 = 0;
  uint8_t a2 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1) && r.ReadAt(0xc, a2))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_GETACCOUNTPING(a0, a1, a2);
}

// The value at offset 4 is delivered after the data although it precedes it in the body. It is not
// used to cut the data, which begins at 8 and takes the rest of the body.
DECODER(BREL_DB2X_ACCOUNTDATA) {
  CNetBodyReader r(body, length, "BREL_DB2X_ACCOUNTDATA");
  CNetBytes a0;
  uint32_t a1 = 0;
  if (!(r.RestAt(0x8, a0) && r.ReadAt(0x4, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2X_ACCOUNTDATA(a0, a1);
}

// The 16-bit a1 occupies offsets 8 and 9, and the next field starts at 0xc, so the two bytes
// between are skipped. The item list below has the same offsets but reads a 32-bit value at 8.
DECODER(BREL_DB2X_CHARACTERDATA) {
  CNetBodyReader r(body, length, "BREL_DB2X_CHARACTERDATA");
  uint32_t a0 = 0;
  uint16_t a1 = 0;
  CNetBytes a2;
  uint32_t a3 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1) && r.RestAt(0x10, a2) && r.ReadAt(0xc, a3))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2X_CHARACTERDATA(a0, a1, a2, a3);
}

DECODER(BREL_DB2X_CHARACTERITEMLIST) {
  CNetBodyReader r(body, length, "BREL_DB2X_CHARACTERITEMLIST");
  uint32_t a0 = 0;
  uint32_t a1 = 0;
  CNetBytes a2;
  uint32_t a3 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1) && r.RestAt(0x10, a2) && r.ReadAt(0xc, a3))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2X_CHARACTERITEMLIST(a0, a1, a2, a3);
}

// The same shape as the character data with one field less: key at 4, a 32-bit value at 8 and the
// data from 0xc. The value at 8 is handed over last.
DECODER(BREL_DB2X_SHOPINFO) {
  CNetBodyReader r(body, length, "BREL_DB2X_SHOPINFO");
  uint16_t a0 = 0;
  CNetBytes a1;
  uint32_t a2 = 0;
  if (!(r.ReadAt(0x4, a0) && r.RestAt(0xc, a1) && r.ReadAt(0x8, a2))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2X_SHOPINFO(a0, a1, a2);
}

DECODER(BREL_DB2F2C_CREATECHARACTER_OK) {
  CNetBodyReader r(body, length, "BREL_DB2F2C_CREATECHARACTER_OK");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2F2C_CREATECHARACTER_OK(a0);
}

DECODER(BREL_DB2F2C_DELETECHARACTER_OK) {
  CNetBodyReader r(body, length, "BREL_DB2F2C_DELETECHARACTER_OK");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2F2C_DELETECHARACTER_OK(a0);
}

DECODER(BREL_DB2F2C_SELECTCHARACTER_OK) {
  CNetBodyReader r(body, length, "BREL_DB2F2C_SELECTCHARACTER_OK");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(a0);
}

// The code is read as a signed byte, so a wire byte of 0xFF reaches the handler as -1 and not as
// 255. Keep int8_t here and in the other two character errors, or comparisons with negative codes
// stop matching.
DECODER(BREL_DB2F2C_CREATECHARACTER_ERROR) {
  CNetBodyReader r(body, length, "BREL_DB2F2C_CREATECHARACTER_ERROR");
  int8_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2F2C_CREATECHARACTER_ERROR(a0);
}

// The delete and select errors carry a 32-bit value at 4 ahead of the signed code, which moves the
// code to offset 8; in the create error the code itself is at 4.
DECODER(BREL_DB2F2C_DELETECHARACTER_ERROR) {
  CNetBodyReader r(body, length, "BREL_DB2F2C_DELETECHARACTER_ERROR");
  uint32_t a0 = 0;
  int8_t a1 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2F2C_DELETECHARACTER_ERROR(a0, a1);
}

DECODER(BREL_DB2F2C_SELECTCHARACTER_ERROR) {
  CNetBodyReader r(body, length, "BREL_DB2F2C_SELECTCHARACTER_ERROR");
  uint32_t a0 = 0;
  int8_t a1 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2F2C_SELECTCHARACTER_ERROR(a0, a1);
}

// In the add and delete errors the 32-bit value is at offset 4, while in the matching OK messages
// it is at 8, with bytes 4 to 7 unread. The two kinds cannot share offsets.
DECODER(BREL_DB2CHAT2F2C_ADDFRIEND_ERROR) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2F2C_ADDFRIEND_ERROR");
  uint32_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x4, a0) && r.TextAt(0x8, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_ERROR(a0, a1.c_str());
}

DECODER(BREL_DB2CHAT2F2C_ADDENEMY_ERROR) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2F2C_ADDENEMY_ERROR");
  uint32_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x4, a0) && r.TextAt(0x8, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_ERROR(a0, a1.c_str());
}

// The name fills a fixed area of 64 bytes, 0xc to 0x4b, so the byte behind it is always at 0x4c
// however short the name is. Then come a 32-bit value at 0x50 and the open-ended data from 0x54.
DECODER(BREL_DB2CHAT2F2C_ADDFRIEND_OK) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2F2C_ADDFRIEND_OK");
  uint32_t a0 = 0;
  CNetText a1;
  uint8_t a2 = 0;
  CNetBytes a3;
  uint32_t a4 = 0;
  if (!(r.ReadAt(0x8, a0) && r.TextAt(0xc, 64, a1) && r.ReadAt(0x4c, a2) && r.RestAt(0x54, a3) && r.ReadAt(0x50, a4))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_OK(a0, a1.c_str(), a2, a3, a4);
}

DECODER(BREL_DB2CHAT2F2C_DELFRIEND_ERROR) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2F2C_DELFRIEND_ERROR");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_ERROR(a0);
}

DECODER(BREL_DB2CHAT2F2C_DELENEMY_ERROR) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2F2C_DELENEMY_ERROR");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2CHAT2F2C_DELENEMY_ERROR(a0);
}

DECODER(BREL_DB2CHAT2F2C_DELFRIEND_OK) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2F2C_DELFRIEND_OK");
  uint32_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x8, a0) && r.TextAt(0xc, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_OK(a0, a1.c_str());
}

DECODER(BREL_DB2CHAT2F2C_DELENEMY_OK) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2F2C_DELENEMY_OK");
  uint32_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x8, a0) && r.TextAt(0xc, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2CHAT2F2C_DELENEMY_OK(a0, a1.c_str());
}

// The same head as the OK for adding a friend, up to the byte at 0x4c, but without the value and
// the data behind it. A body of 0x4d bytes is enough here.
DECODER(BREL_DB2CHAT2F2C_ADDENEMY_OK) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2F2C_ADDENEMY_OK");
  uint32_t a0 = 0;
  CNetText a1;
  uint8_t a2 = 0;
  if (!(r.ReadAt(0x8, a0) && r.TextAt(0xc, 64, a1) && r.ReadAt(0x4c, a2))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_OK(a0, a1.c_str(), a2);
}

// Two texts in one body: the first in its 64-byte area from 8 to 0x47, the second open-ended from
// 0x4c. The two bytes between them are passed in reverse, 0x49 before 0x48, so check the handler's
// parameters before reordering.
DECODER(BREL_CHAT2F2C_GMMSG) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_GMMSG");
  uint32_t a0 = 0;
  CNetText a1;
  CNetText a2;
  uint8_t a3 = 0;
  uint8_t a4 = 0;
  if (!(r.ReadAt(0x4, a0) && r.TextAt(0x8, 64, a1) && r.TextAt(0x4c, 0, a2) && r.ReadAt(0x49, a3) && r.ReadAt(0x48, a4))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_GMMSG(a0, a1.c_str(), a2.c_str(), a3, a4);
}

// The sender value is at offset 0 here and at 4 in most of the other chat decoders, which shifts
// the whole layout down by four: name at 4, byte at 0x44, text at 0x48.
DECODER(BREL_CHAT2F2C_MSG_ALL) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_MSG_ALL");
  uint32_t a0 = 0;
  CNetText a1;
  CNetText a2;
  uint8_t a3 = 0;
  if (!(r.ReadAt(0x0, a0) && r.TextAt(0x4, 64, a1) && r.TextAt(0x48, 0, a2) && r.ReadAt(0x44, a3))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_MSG_ALL(a0, a1.c_str(), a2.c_str(), a3);
}

// The 16-bit value at 0 is followed by a 32-bit one at 4, so bytes 2 and 3 are skipped. The
// variant without rooms below has the same layout and differs only in the handler it calls.
DECODER(BREL_CHAT2F2C_MSG_LOBBY) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_MSG_LOBBY");
  uint16_t a0 = 0;
  uint32_t a1 = 0;
  CNetText a2;
  CNetText a3;
  uint8_t a4 = 0;
  if (!(r.ReadAt(0x0, a0) && r.ReadAt(0x4, a1) && r.TextAt(0x8, 64, a2) && r.TextAt(0x4c, 0, a3) && r.ReadAt(0x48, a4))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_MSG_LOBBY(a0, a1, a2.c_str(), a3.c_str(), a4);
}

DECODER(BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM");
  uint16_t a0 = 0;
  uint32_t a1 = 0;
  CNetText a2;
  CNetText a3;
  uint8_t a4 = 0;
  if (!(r.ReadAt(0x0, a0) && r.ReadAt(0x4, a1) && r.TextAt(0x8, 64, a2) && r.TextAt(0x4c, 0, a3) && r.ReadAt(0x48, a4))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM(a0, a1, a2.c_str(), a3.c_str(), a4);
}

// The byte at 0x4c is passed ahead of the two texts and the one at 0x4d after them. Both are
// uint8_t, so a mix-up of their offsets would go unnoticed by the compiler.
DECODER(BREL_CHAT2F2C_MSG_GUILD) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_MSG_GUILD");
  uint32_t a0 = 0;
  uint32_t a1 = 0;
  uint8_t a2 = 0;
  CNetText a3;
  CNetText a4;
  uint8_t a5 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1) && r.ReadAt(0x4c, a2) && r.TextAt(0xc, 64, a3) && r.TextAt(0x50, 0, a4) && r.ReadAt(0x4d, a5))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_MSG_GUILD(a0, a1, a2, a3.c_str(), a4.c_str(), a5);
}

DECODER(BREL_CHAT2F2C_MSG_CHANNEL) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_MSG_CHANNEL");
  uint16_t a0 = 0;
  uint32_t a1 = 0;
  CNetText a2;
  CNetText a3;
  uint8_t a4 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1) && r.TextAt(0xc, 64, a2) && r.TextAt(0x50, 0, a3) && r.ReadAt(0x4c, a4))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_MSG_CHANNEL(a0, a1, a2.c_str(), a3.c_str(), a4);
}

DECODER(BREL_CHAT2F2C_MSG_NAME_ERROR) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_MSG_NAME_ERROR");
  CNetText a0;
  if (!(r.TextAt(0x4, 0, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_CHAT2F2C_MSG_NAME_ERROR(a0.c_str());
}

// The text comes first and is fixed at 64 bytes from offset 4, which places the two numbers at
// 0x44 and 0x48. The body must reach 0x4c bytes even when the text is empty.
DECODER(BREL_S2C_GET_CHARID) {
  CNetBodyReader r(body, length, "BREL_S2C_GET_CHARID");
  CNetText a0;
  uint32_t a1 = 0;
  uint32_t a2 = 0;
  if (!(r.TextAt(0x4, 64, a0) && r.ReadAt(0x44, a1) && r.ReadAt(0x48, a2))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_GET_CHARID(a0.c_str(), a1, a2);
}

// By offset: two 32-bit values at 4 and 8, the name from 0xc to 0x4b, two more values at 0x4c and
// 0x50, a 16-bit value at 0x54 and the data from 0x58. The 16-bit value is delivered last, behind
// the data.
DECODER(BREL_S2C_ROOM_INVITE) {
  CNetBodyReader r(body, length, "BREL_S2C_ROOM_INVITE");
  uint32_t a0 = 0;
  uint32_t a1 = 0;
  CNetText a2;
  uint32_t a3 = 0;
  uint32_t a4 = 0;
  CNetBytes a5;
  uint16_t a6 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1) && r.TextAt(0xc, 64, a2) && r.ReadAt(0x4c, a3) && r.ReadAt(0x50, a4) && r.RestAt(0x58, a5) && r.ReadAt(0x54, a6))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_ROOM_INVITE(a0, a1, a2.c_str(), a3, a4, a5, a6);
}

DECODER(BREL_S2C_NEW_MAIL) {
  CNetBodyReader r(body, length, "BREL_S2C_NEW_MAIL");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_NEW_MAIL(a0);
}

DECODER(BREL_DB2C_CHECKLIMIT_MAIL) {
  CNetBodyReader r(body, length, "BREL_DB2C_CHECKLIMIT_MAIL");
  uint32_t a0 = 0;
  uint16_t a1 = 0;
  uint16_t a2 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1) && r.ReadAt(0xa, a2))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_DB2C_CHECKLIMIT_MAIL(a0, a1, a2);
}

// The four comment replies, OK and error for friend and enemy, share one layout: bytes 0 to 7
// unread, a 32-bit value at 8 and the text from 0xc. They stay separate because each calls its own
// handler.
DECODER(BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK) {
  CNetBodyReader r(body, length, "BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK");
  uint32_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x8, a0) && r.TextAt(0xc, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK(a0, a1.c_str());
}

DECODER(BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK) {
  CNetBodyReader r(body, length, "BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK");
  uint32_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x8, a0) && r.TextAt(0xc, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK(a0, a1.c_str());
}

DECODER(BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR) {
  CNetBodyReader r(body, length, "BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR");
  uint32_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x8, a0) && r.TextAt(0xc, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR(a0, a1.c_str());
}

DECODER(BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR) {
  CNetBodyReader r(body, length, "BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR");
  uint32_t a0 = 0;
  CNetText a1;
  if (!(r.ReadAt(0x8, a0) && r.TextAt(0xc, 0, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR(a0, a1.c_str());
}

DECODER(BREL_S2C_MSG_GM_CHANGECHARTYPE) {
  CNetBodyReader r(body, length, "BREL_S2C_MSG_GM_CHANGECHARTYPE");
  uint32_t a0 = 0;
  uint16_t a1 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_MSG_GM_CHANGECHARTYPE(a0, a1);
}

DECODER(BREL_S2C_MSG_GM_ACCOUNTCOUNT) {
  CNetBodyReader r(body, length, "BREL_S2C_MSG_GM_ACCOUNTCOUNT");
  uint32_t a0 = 0;
  if (!(r.ReadAt(0x4, a0))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_MSG_GM_ACCOUNTCOUNT(a0);
}

DECODER(BREL_S2C_MSG_GM_CHANGENAME) {
  CNetBodyReader r(body, length, "BREL_S2C_MSG_GM_CHANGENAME");
  uint32_t a0 = 0;
  uint16_t a1 = 0;
  if (!(r.ReadAt(0x4, a0) && r.ReadAt(0x8, a1))) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (h) h->OnMSG_BREL_S2C_MSG_GM_CHANGENAME(a0, a1);
}
// Fills a whole record instead of separate arguments. The name area at 4 to 0x43 is followed by
// the fixed fields, a 32-bit length at 0x4c and that many bytes from 0x50.
DECODER(BREL_G2B2F2C_ROOM_ROOMINFO) {
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_ROOMINFO");
  SBrelRoomInfo info;
  uint8_t f48 = 0;
  uint32_t dataLength = 0;
  // The order matters: dataLength must be read before BytesAt uses it. With a length of 0x10 the
  // data covers 0x50 to 0x5f, and a body that ends earlier is dropped as a whole.
  if (!(r.ReadAt(0x44, info.f44) && r.ReadAt(0x46, info.f46) && r.ReadAt(0x48, f48) && r.ReadAt(0x4c, dataLength) &&
        r.BytesAt(0x50, dataLength, info.data)))
    return;
  // Done only after the reads above succeeded. A successful read at 0x44 shows that the 64 bytes
  // from offset 4 are inside the body, which CopyText64 relies on.
  CopyText64(r, 4, info.name);
  // Read through a one-byte local and then assigned, so the width on the wire stays one byte
  // whatever type the record's field has.
  info.f48 = f48;
  // The record is a local, so the pointer is valid only during the call; a handler that needs the
  // room later has to copy it.
  if (BrelClientHandlers* h = GetBrelClientHandlers()) h->OnMSG_BREL_G2B2F2C_ROOM_ROOMINFO(&info);
}

// Room data: a length and the bytes behind it; length 0 passes no data,
// whatever follows.
void RoomDataUpdate(const uint8_t* body, uint32_t length, uint32_t keyAt, const char* what, bool lobby) {
  // Serves both the lobby and the room message, whose layouts differ only in where the key stands.
  // The length is four bytes behind the key and the data eight: with keyAt 0 the offsets are 0, 4
  // and 8, with keyAt 4 they are 4, 8 and 12.
  CNetBodyReader r(body, length, what);
  uint16_t key = 0;
  uint32_t n = 0;
  CNetBytes data;
  if (!(r.ReadAt(keyAt, key) && r.ReadAt(keyAt + 4, n))) return;
  // With n at 0 the read is skipped and data stays as constructed, but the handler is still
  // called, so an update without data does get through. With n above 0 a body too short for n
  // bytes is dropped.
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

// A key at 0, a one-byte count at 2 and then the 32-bit ids from offset 4.
DECODER(BREL_B2F2C_LOBBY_ROOM_USER_UPDATE) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_USER_UPDATE");
  uint16_t key = 0;
  uint8_t count = 0;
  // CheckCount covers the whole array in one step, which is why the loop below ignores the results
  // of ReadAt. For a count of 3 the ids take offsets 4 to 15, so the body needs 16 bytes.
  if (!(r.ReadAt(0, key) && r.ReadAt(2, count) && r.CheckCount(4, count, 4))) return;
  // The count is a single byte and so at most 255, which always fits. Elements from count onward
  // are left unset, and with a count of 0 that is the whole array, so the handler must go by
  // count. The array ends with this call.
  uint32_t ids[256];
  for (uint32_t i = 0; i < count; ++i) r.ReadAt(4 + 4 * i, ids[i]);
  if (BrelClientHandlers* h = GetBrelClientHandlers()) h->OnMSG_BREL_B2F2C_LOBBY_ROOM_USER_UPDATE(key, count, ids);
}

// The entries vary in length, each a fixed head of 0x8c bytes followed by its own data, so they
// can only be walked from front to back. One entry that fails its reads drops the entire list; the
// handler never sees a partial one.
DECODER(BREL_CHAT2F2C_RELATIONLIST) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_RELATIONLIST");
  uint32_t n = 0;
  if (!r.ReadAt(4, n)) return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  // An empty list is still reported, with a null pointer, so the handler can tell it from a
  // message that never came. It must not touch the pointer when the count is 0.
  if (n == 0) {
    if (h) h->OnMSG_BREL_CHAT2F2C_RELATIONLIST(0, nullptr);
    return;
  }
  // Every wire entry takes at least 0x8c bytes: a count the body cannot
  // hold is refused before anything is allocated.
  constexpr uint32_t kEntryHead = 0x8c;
  // For 3 entries this asks for 8 + 3 * 140 = 428 bytes. It covers the heads only; the data of
  // each entry is checked in the loop.
  if (!r.CheckCount(8, n, kEntryHead)) return;
  std::vector<SBrelRelationEntry> entries(n);
  uint32_t at = 8;
  for (uint32_t i = 0; i < n; ++i) {
    SBrelRelationEntry& e = entries[i];
    uint32_t dataLength = 0;
    // BytesAt over the head serves as a range check: it shows that the full 0x8c bytes are there
    // before the texts are copied without checks of their own. What it leaves in e.data is
    // replaced by the entry's real data in the last read.
    if (!(r.ReadAt(at, e.id) && r.BytesAt(at, kEntryHead, e.data) && r.ReadAt(at + 0x84, e.f84) &&
          r.ReadAt(at + 0x85, e.f85) && r.ReadAt(at + 0x88, dataLength) &&
          r.BytesAt(at + kEntryHead, dataLength, e.data)))
      return;
    CopyText64(r, at + 4, e.name);
    CopyText64(r, at + 0x44, e.comment);
    // Makes an entry without data come out empty in every case, so that the head stored in e.data
    // by the range check cannot remain there.
    if (dataLength == 0) e.data = CNetBytes{};
    // Reached only after BytesAt accepted dataLength, so the step stays within the body. With 0x10
    // bytes of data in the first entry, the second begins at 8 + 0x8c + 0x10 = 0xa4.
    at += kEntryHead + dataLength;
  }
  // The vector is released on return, so the handler has to copy the entries it wants to keep.
  if (h) h->OnMSG_BREL_CHAT2F2C_RELATIONLIST(n, entries.data());
}

// One message with two destinations, chosen by the sender value once all fields are read.
DECODER(BREL_CHAT2F2C_MSG) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_MSG");
  uint32_t sender = 0;
  uint8_t f48 = 0, f49 = 0;
  CNetText name, text;
  if (!(r.ReadAt(4, sender) && r.TextAt(8, 64, name) && r.TextAt(0x4c, 0, text) && r.ReadAt(0x49, f49) &&
        r.ReadAt(0x48, f48)))
    return;
  BrelClientHandlers* h = GetBrelClientHandlers();
  if (!h) return;
  // A sender with all bits set goes to OnChatMessage, the same handler that system messages use,
  // and the sender value is not passed along. Any other value goes to the message's own handler
  // together with the sender.
  if (sender == 0xFFFFFFFFu)
    h->OnChatMessage(name.c_str(), text.c_str(), f49, f48);
  else
    h->OnMSG_BREL_CHAT2F2C_MSG(sender, name.c_str(), text.c_str(), f49, f48);
}

// Has no sender field, so the name starts at 0. The text follows the two bytes at 0x40 and 0x41
// directly at 0x42, without the gap found in the other chat layouts.
DECODER(BREL_CHAT2F2C_SYSMSG) {
  CNetBodyReader r(body, length, "BREL_CHAT2F2C_SYSMSG");
  uint8_t f40 = 0, f41 = 0;
  CNetText name, text;
  if (!(r.TextAt(0, 64, name) && r.TextAt(0x42, 0, text) && r.ReadAt(0x41, f41) && r.ReadAt(0x40, f40))) return;
  if (BrelClientHandlers* h = GetBrelClientHandlers()) h->OnChatMessage(name.c_str(), text.c_str(), f41, f40);
}

// Thirteen 32-bit values from offset 4, the last at 4 + 4 * 12 = 52, so the body needs 56 bytes.
// The handler receives the bare array without a count and has to rely on the 13; change both sides
// together.
DECODER(BREL_C2F2B2G_ROOM_DEBUGUSERDATA) {
  CNetBodyReader r(body, length, "BREL_C2F2B2G_ROOM_DEBUGUSERDATA");
  uint32_t values[13];
  for (uint32_t i = 0; i < 13; ++i)
    if (!r.ReadAt(4 + 4 * i, values[i])) return;
  if (BrelClientHandlers* h = GetBrelClientHandlers()) h->OnMSG_BREL_C2F2B2G_ROOM_DEBUGUSERDATA(values);
}

// A fixed head of 0x80 bytes, then the mail text of bodyLength bytes, then a tail that takes what
// is left. The chain of reads must keep bodyLength ahead of the two reads that use it, as they run
// from left to right.
DECODER(BREL_DB2CHAT2C_MAIL) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2C_MAIL");
  uint32_t f04 = 0, f0c = 0, f50 = 0, f54 = 0;
  uint16_t bodyLength = 0;
  uint8_t f58 = 0;
  CNetText title;
  CNetBytes text, tail, f5e;
  // With a bodyLength of 0x20 the text covers 0x80 to 0x9f and the tail begins at 0xa0. As
  // bodyLength has 16 bits, the sum is at most 0x1007f and cannot wrap. The block at 0x5e is the
  // last 0x22 bytes of the head.
  if (!(r.ReadAt(4, f04) && r.ReadAt(0xc, f0c) && r.TextAt(0x10, 64, title) && r.ReadAt(0x5a, bodyLength) &&
        r.BytesAt(0x80, bodyLength, text) && r.RestAt(0x80u + bodyLength, tail) && r.BytesAt(0x5e, 0x80 - 0x5e, f5e) &&
        r.ReadAt(0x50, f50) && r.ReadAt(0x54, f54) && r.ReadAt(0x58, f58)))
    return;
  if (BrelClientHandlers* h = GetBrelClientHandlers())
    h->OnMSG_BREL_DB2CHAT2C_MAIL(f04, f0c, title.c_str(), text, tail, f5e, f50, f54, f58);
}

// The same idea as the plain mail, with a head of 0xf4 bytes and the text length at 0x4c. The head
// also holds three fixed blocks back to back: 0x50 to 0x6f, 0x70 to 0xaf and 0xb0 to 0xef,
// followed by the single bytes at 0xf0 and 0xf1.
DECODER(BREL_DB2CHAT2C_GM_MAIL) {
  CNetBodyReader r(body, length, "BREL_DB2CHAT2C_GM_MAIL");
  uint32_t f04 = 0, f08 = 0;
  uint16_t bodyLength = 0;
  uint8_t ff0 = 0, ff1 = 0;
  CNetText title;
  CNetBytes text, tail, f50, f70, fb0;
  if (!(r.ReadAt(4, f04) && r.ReadAt(8, f08) && r.TextAt(0xc, 64, title) && r.ReadAt(0x4c, bodyLength) &&
        r.BytesAt(0xf4, bodyLength, text) && r.RestAt(0xf4u + bodyLength, tail) && r.BytesAt(0x50, 0x20, f50) &&
        r.ReadAt(0xf0, ff0) && r.ReadAt(0xf1, ff1) && r.BytesAt(0x70, 0x40, f70) && r.BytesAt(0xb0, 0x40, fb0)))
    return;
  if (BrelClientHandlers* h = GetBrelClientHandlers())
    h->OnMSG_BREL_DB2CHAT2C_GM_MAIL(f04, f08, title.c_str(), text, tail, f50, ff0, ff1, f70, fb0);
}

// Accepted and ignored.
DECODER(BREL_DB2X_ITEMINFO) {
  (void)body;
  (void)length;
}
// Reads nothing and calls no handler, yet it is registered below like the others, so its id also
// appears in the list from BrelDecodedMessageIds.
DECODER(BREL_DB2CHAT2C_LEAVEWORD) {
  (void)body;
  (void)length;
}

// The list sits in a function so that it is constructed on first use, whichever caller comes
// first. REGISTER_TCP appends to it and BrelDecodedMessageIds reads it.
std::vector<uint16_t>& RegisteredIds() {
  static std::vector<uint16_t> ids;
  return ids;
}

}  // namespace

// Stores the pointer without taking ownership; nothing here deletes it. The object has to outlive
// its use by the decoders, so set another one or null before destroying it.
void SetBrelClientHandlers(BrelClientHandlers* handlers) { g_handlers = handlers; }
BrelClientHandlers* GetBrelClientHandlers() { return g_handlers; }

// One registration class per message, built once.
#define REGISTER_TCP(NAME)                                                             \
  do {                                                                                 \
    struct InitTcpEmit##NAME : QZK::TcpMessageEmitAutoInit {                           \
      InitTcpEmit##NAME() : QZK::TcpMessageEmitAutoInit(NAME, OnRecv_##NAME) {}         \
    };                                                                                 \
    static InitTcpEmit##NAME registration;                                             \
    RegisteredIds().push_back(NAME);                                                   \
  } while (0)

// Hands each decoder to the library and notes its id. A decoder that has no line here is never
// registered, and its id is missing from the list.
void BrelClientMessageInit() {
  static bool done = false;
  // The static registration objects would be built only once anyway, but the push_back in the
  // macro runs on each pass; without this check a second call would list every id twice.
  if (done) return;
  done = true;
  // The macro's block scope lets each line have its own class and its own static named
  // registration. The object is constructed when control first reaches the line and then lives
  // until the program ends.
  REGISTER_TCP(BREL_F2C_LOBBY_ENTER_FAILED);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_DEL);
  REGISTER_TCP(BREL_B2F2C_LOBBY_PLAYER_DEL);
  REGISTER_TCP(BREL_B2F2C_ROOM_JOIN_FAILED);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_JOIN_OK);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_USERDATA);
  REGISTER_TCP(BREL_B2F2C_LOBBY_USERDATA);
  REGISTER_TCP(BREL_F2C_CHANNEL_USERDATA);
  REGISTER_TCP(BREL_B2F2C_ROOM_ERROR_EXIT);
  REGISTER_TCP(BREL_F2C_LOBBY_ERROR_EXIT);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_STATUS_UPDATE);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_PASSWORD_UPDATE);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_USERLIMIT_UPDATE);
  REGISTER_TCP(BREL_CHAT2F2C_RELATION_HELLO);
  REGISTER_TCP(BREL_CHAT2F2C_RELATION_BYE);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_MASTERUPDATE);
  REGISTER_TCP(BREL_B2F2C_SHOPLIST);
  REGISTER_TCP(BREL_B2F2C_ROOM_NAME_UPDATE);
  REGISTER_TCP(BREL_B2F2C_ROOM_PASSWORD_UPDATE);
  REGISTER_TCP(BREL_B2F2C_ROOM_USERLIMIT_UPDATE);
  REGISTER_TCP(BREL_S2C_MSG_GM_CHATDISABLE);
  REGISTER_TCP(BREL_S2C_MSG_GM_CHATENABLE);
  REGISTER_TCP(BREL_S2C_MSG_GM_PULL);
  REGISTER_TCP(BREL_S2C_MSG_GM_TEMPNOTICE);
  REGISTER_TCP(BREL_S2C_NOTICE);
  REGISTER_TCP(BREL_S2C_GETACCOUNTPING);
  REGISTER_TCP(BREL_DB2X_ACCOUNTDATA);
  REGISTER_TCP(BREL_DB2X_CHARACTERDATA);
  REGISTER_TCP(BREL_DB2X_CHARACTERITEMLIST);
  REGISTER_TCP(BREL_DB2X_SHOPINFO);
  REGISTER_TCP(BREL_DB2F2C_CREATECHARACTER_OK);
  REGISTER_TCP(BREL_DB2F2C_DELETECHARACTER_OK);
  REGISTER_TCP(BREL_DB2F2C_SELECTCHARACTER_OK);
  REGISTER_TCP(BREL_DB2F2C_CREATECHARACTER_ERROR);
  REGISTER_TCP(BREL_DB2F2C_DELETECHARACTER_ERROR);
  REGISTER_TCP(BREL_DB2F2C_SELECTCHARACTER_ERROR);
  REGISTER_TCP(BREL_DB2CHAT2F2C_ADDFRIEND_ERROR);
  REGISTER_TCP(BREL_DB2CHAT2F2C_ADDENEMY_ERROR);
  REGISTER_TCP(BREL_DB2CHAT2F2C_ADDFRIEND_OK);
  REGISTER_TCP(BREL_DB2CHAT2F2C_DELFRIEND_ERROR);
  REGISTER_TCP(BREL_DB2CHAT2F2C_DELENEMY_ERROR);
  REGISTER_TCP(BREL_DB2CHAT2F2C_DELFRIEND_OK);
  REGISTER_TCP(BREL_DB2CHAT2F2C_DELENEMY_OK);
  REGISTER_TCP(BREL_DB2CHAT2F2C_ADDENEMY_OK);
  REGISTER_TCP(BREL_CHAT2F2C_GMMSG);
  REGISTER_TCP(BREL_CHAT2F2C_MSG_ALL);
  REGISTER_TCP(BREL_CHAT2F2C_MSG_LOBBY);
  REGISTER_TCP(BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM);
  REGISTER_TCP(BREL_CHAT2F2C_MSG_GUILD);
  REGISTER_TCP(BREL_CHAT2F2C_MSG_CHANNEL);
  REGISTER_TCP(BREL_CHAT2F2C_MSG_NAME_ERROR);
  REGISTER_TCP(BREL_S2C_GET_CHARID);
  REGISTER_TCP(BREL_S2C_ROOM_INVITE);
  REGISTER_TCP(BREL_S2C_NEW_MAIL);
  REGISTER_TCP(BREL_DB2C_CHECKLIMIT_MAIL);
  REGISTER_TCP(BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK);
  REGISTER_TCP(BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK);
  REGISTER_TCP(BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR);
  REGISTER_TCP(BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR);
  REGISTER_TCP(BREL_S2C_MSG_GM_CHANGECHARTYPE);
  REGISTER_TCP(BREL_S2C_MSG_GM_ACCOUNTCOUNT);
  REGISTER_TCP(BREL_S2C_MSG_GM_CHANGENAME);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_ROOMINFO);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE);
  REGISTER_TCP(BREL_B2F2C_ROOM_ROOMDATA_UPDATE);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_USER_UPDATE);
  REGISTER_TCP(BREL_CHAT2F2C_RELATIONLIST);
  REGISTER_TCP(BREL_CHAT2F2C_MSG);
  REGISTER_TCP(BREL_CHAT2F2C_SYSMSG);
  REGISTER_TCP(BREL_C2F2B2G_ROOM_DEBUGUSERDATA);
  REGISTER_TCP(BREL_DB2CHAT2C_MAIL);
  REGISTER_TCP(BREL_DB2CHAT2C_GM_MAIL);
  // The two ignored messages are registered as well, so that they have a receive callback like the
  // rest even though it does nothing.
  REGISTER_TCP(BREL_DB2X_ITEMINFO);
  REGISTER_TCP(BREL_DB2CHAT2C_LEAVEWORD);
}

// Gives the ids in the order of registration. Before BrelClientMessageInit has run, count is 0 and
// the pointer must not be read. The pointer refers to the list's own storage, which later
// additions could move, so fetch it after the initialisation is complete.
const uint16_t* BrelDecodedMessageIds(uint32_t& count) {
  count = static_cast<uint32_t>(RegisteredIds().size());
  return RegisteredIds().data();
}
