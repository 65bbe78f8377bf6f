// The game request senders: one message per request, queued on the TCP
// connection. Fields are appended in wire order; bytes that carry nothing
// are zero.
#include <algorithm>

#include "net/client/MOGClientSample.h"
#include "net/client/SenderFields.h"

using yb::AppendChars;
using yb::Length16;

namespace {

// A name in a 64-byte area, cut to 31 characters so that it stays
// terminated.
void AppendName64(CNetMessage& m, const char16_t* name) {
  // The cap leaves at least one 16-bit zero in the area and also keeps the subtraction below from
  // wrapping around, since 64 - 2 * 31 is still 2.
  const size_t n = std::min<size_t>(Length16(name), 31);
  AppendChars(m, name, n);
  // Characters take two bytes each, so a name of 5 fills 10 bytes and gets 54 zeros, while an
  // empty name gives 64 zeros. The fields that follow therefore stay at a fixed offset.
  m.AppendZeros(static_cast<uint32_t>(64 - 2 * n));
}

// Requests of the form: local player id, then 32-bit values.
class Request : public CNetMessage {
 public:
  // The player id takes the first four bytes of the body. Some senders below pass 0 here instead
  // of the local player's id, so the argument has to be chosen per message.
  Request(uint16_t id, uint32_t player) : CNetMessage(id) { AppendLE<uint32_t>(player); }
  // Returning Request& rather than the base type lets the calls chain, and a chain appends from
  // left to right, which makes it the wire layout. A temporary Request lives until the end of the
  // full statement, so it can be built and handed to QueueRequest in one expression.
  Request& U32(uint32_t v) {
    AppendLE<uint32_t>(v);
    return *this;
  }
  // The parameter type fixes the width on the wire: a plain literal such as 4 still takes two
  // bytes here, so swapping U16 for U32 would shift the fields behind it.
  Request& U16(uint16_t v) {
    AppendLE<uint16_t>(v);
    return *this;
  }
  // A single byte is usually followed by Zeros, which brings the next field back to a four-byte
  // boundary.
  Request& U8(uint8_t v) {
    AppendLE<uint8_t>(v);
    return *this;
  }
  // The argument counts bytes, not fields: Zeros(4) takes the place of one 32-bit value.
  Request& Zeros(uint32_t n) {
    AppendZeros(n);
    return *this;
  }
};

}  // namespace

// The wire order differs from the parameter order: rentalDays goes out before currency. Counted
// from the player id, shop is at 8, itemId at 12, bagPosition at 16, rentalDays at 18 and currency
// at 20, and the last three zeros round the body up to 24 bytes.
void MOGClientSample::SendBuyItem(uint16_t shop, uint32_t itemId, uint16_t bagPosition, uint8_t currency,
                                  uint16_t rentalDays) {
  Request m(0x8000, GetLocalPlayerId());
  m.Zeros(4).U16(shop).Zeros(2).U32(itemId).U16(bagPosition).U16(rentalDays).U8(currency).Zeros(3);
  QueueRequest(m);
}

// The serial sits at offset 8, behind the player id and four zero bytes. SendOpenPackage and
// SendUseItem use the same 12-byte layout, so the message id alone tells these requests apart.
void MOGClientSample::SendDropItem(uint32_t serial) { QueueRequest(Request(0x8002, GetLocalPlayerId()).Zeros(4).U32(serial)); }

// The serial goes out before the position, the reverse of the parameters. Two zeros fill the body
// up to 16 bytes.
void MOGClientSample::SendEquipItem(uint16_t position, uint32_t serial) {
  QueueRequest(Request(0x8009, GetLocalPlayerId()).Zeros(4).U32(serial).U16(position).Zeros(2));
}

// The two values are written in reverse: q at offset 12, then p at 14. Both are uint16_t, so the
// compiler would not notice if they were exchanged.
void MOGClientSample::SendUnloadItem(uint16_t p, uint16_t q) {
  QueueRequest(Request(0x800a, GetLocalPlayerId()).Zeros(8).U16(q).U16(p));
}

void MOGClientSample::SendOpenPackage(uint32_t serial) {
  QueueRequest(Request(0x800b, GetLocalPlayerId()).Zeros(4).U32(serial));
}

// The position at offset 12 is followed by six zeros, which gives a body of 20 bytes rather than
// the 16 of SendEquipItem.
void MOGClientSample::SendMoveItem(uint32_t serial, uint16_t position) {
  QueueRequest(Request(0x8012, GetLocalPlayerId()).Zeros(4).U32(serial).U16(position).Zeros(6));
}

void MOGClientSample::SendSeparateItem(uint32_t serial, uint16_t p, uint16_t q) {
  QueueRequest(Request(0x8015, GetLocalPlayerId()).Zeros(4).U32(serial).U16(p).U16(q));
}

// Both serials have the same type, so their order is all that separates them: serial is at offset
// 8 and targetSerial at 12.
void MOGClientSample::SendStackUpItem(uint32_t serial, uint32_t targetSerial) {
  QueueRequest(Request(0x8016, GetLocalPlayerId()).Zeros(4).U32(serial).U32(targetSerial));
}

void MOGClientSample::SendCheckNewName(const char16_t* name) {
  // 62 bytes of name (31 characters, read no further than its terminator),
  // then a 16-bit 0 that keeps it terminated.
  Request m(0x8029, GetLocalPlayerId());
  const size_t n = std::min<size_t>(Length16(name), 31);
  AppendChars(m, name, n);
  // The padding and the final 16-bit zero together make the name area 64 bytes long. A name of 10
  // characters gives 20 bytes, 42 zeros and 2 more; one of 31 gives 62 bytes, no padding and the 2
  // bytes that terminate it.
  m.Zeros(static_cast<uint32_t>(62 - 2 * n)).U16(0);
  QueueRequest(m);
}

void MOGClientSample::SendSetSelfComment(uint32_t p, const char16_t* text) {
  // The cut to 32 characters keeps the byte count written below at 64 or less, so it fits in its
  // single byte.
  const size_t n = std::min<size_t>(Length16(text), 32);
  Request m(0x802f, GetLocalPlayerId());
  // The length is in bytes, not characters: a comment of 10 characters is announced as 20. No
  // terminator follows the text, so this count is what marks its end.
  m.U32(p).U8(static_cast<uint8_t>(2 * n)).Zeros(3);
  AppendChars(m, text, n);
  QueueRequest(m);
}

void MOGClientSample::SendLevelUp(uint32_t p, uint16_t q) {
  QueueRequest(Request(0x8030, GetLocalPlayerId()).U32(p).U16(q).Zeros(2));
}

// The wire order is serial, r, s, q. The single zero after the one-byte q completes a body of 20
// bytes.
void MOGClientSample::SendFixItem(uint32_t serial, uint8_t q, uint32_t r, uint16_t s) {
  QueueRequest(Request(0x8033, GetLocalPlayerId()).Zeros(4).U32(serial).U32(r).U16(s).U8(q).Zeros(1));
}

void MOGClientSample::SendPlayerState(uint16_t location) {
  QueueRequest(Request(0x8041, GetLocalPlayerId()).U16(location).Zeros(2));
}

// The player field is sent as 0 here, and p is the second byte after it, behind a zero byte.
void MOGClientSample::SendMsg8043(uint8_t p) { QueueRequest(Request(0x8043, 0).U8(0).U8(p).Zeros(2)); }

void MOGClientSample::SendRequestPlayerData(uint32_t p, uint32_t q) {
  QueueRequest(Request(0x8044, GetLocalPlayerId()).U32(p).U32(q));
}

void MOGClientSample::SendUseItem(uint32_t serial) {
  QueueRequest(Request(0x804b, GetLocalPlayerId()).Zeros(4).U32(serial));
}

void MOGClientSample::SendGetBonus(uint32_t p, const uint8_t* bytes, uint32_t n) {
  // The count is cleared before it is written, so a null pointer sends a count of 0 and no data
  // instead of announcing bytes that never follow.
  if (!bytes) n = 0;
  Request m(0x804e, GetLocalPlayerId());
  m.U32(p).U32(n);
  // An empty block is not handed to Append, so a null pointer never reaches it.
  if (n) m.Append(bytes, n);
  QueueRequest(m);
}

void MOGClientSample::SendChangeFriendMode(uint32_t p, uint32_t q) {
  QueueRequest(Request(0x8050, GetLocalPlayerId()).U32(p).U32(q));
}

// The parameters are reversed on the wire: q is at offset 8 and p at 12.
void MOGClientSample::SendUseItemToChar(uint32_t p, uint32_t q) {
  QueueRequest(Request(0x8056, GetLocalPlayerId()).Zeros(4).U32(q).U32(p));
}

// Unlike SendRequestPlayerData, four zero bytes stand between the player id and p.
void MOGClientSample::SendRequestOnlinePlayerData(uint32_t p) {
  QueueRequest(Request(0x805a, GetLocalPlayerId()).Zeros(4).U32(p));
}

void MOGClientSample::SendMsg8065(uint32_t p) { QueueRequest(Request(0x8065, GetLocalPlayerId()).U32(p)); }

void MOGClientSample::SendMsg8067(uint32_t p, uint32_t n, const uint32_t* values) {
  // Clearing n covers both the count field and the loop, so a null pointer is never read. With
  // three values the body is 4 + 4 + 4 + 12 = 24 bytes.
  if (!values) n = 0;
  Request m(0x8067, GetLocalPlayerId());
  m.U32(p).U32(n);
  for (uint32_t i = 0; i < n; ++i) m.U32(values[i]);
  QueueRequest(m);
}

void MOGClientSample::SendGetMissionRecord(uint32_t p) { QueueRequest(Request(0x8068, GetLocalPlayerId()).U32(p)); }

void MOGClientSample::SendMsg806B(uint32_t p, uint32_t q, uint32_t r, uint32_t s) {
  QueueRequest(Request(0x806b, GetLocalPlayerId()).U32(p).U32(q).U32(r).U32(s));
}

// This message is built from a plain CNetMessage because it carries no player field: p is the
// first thing appended, and a Request would put four bytes in front of it.
void MOGClientSample::SendLobbyEventRequest(uint16_t p) {
  CNetMessage m(0x8073);
  m.AppendLE<uint16_t>(p);
  QueueRequest(m);
}

// Unlike SendLobbyEventRequest, this one does have the leading 32-bit field, sent as 0, and pads p
// to four bytes.
void MOGClientSample::SendLobbyEventRequest2(uint16_t p) { QueueRequest(Request(0x8074, 0).U16(p).Zeros(2)); }

void MOGClientSample::SendGetQuestRecord(uint32_t p) { QueueRequest(Request(0x807a, GetLocalPlayerId()).U32(p)); }

void MOGClientSample::SendQuestUpdate(uint32_t p, uint32_t q, uint32_t r) {
  QueueRequest(Request(0x807c, GetLocalPlayerId()).U32(p).U32(q).U32(r));
}

void MOGClientSample::SendMsg807E(uint32_t p, uint32_t q) {
  QueueRequest(Request(0x807e, GetLocalPlayerId()).U32(p).U32(q));
}

void MOGClientSample::SendMsg8080(uint32_t p, uint32_t q, uint32_t r) {
  QueueRequest(Request(0x8080, GetLocalPlayerId()).U32(p).U32(q).U32(r));
}

void MOGClientSample::SendMsg8081(uint32_t p, uint32_t q, uint32_t r) {
  QueueRequest(Request(0x8081, GetLocalPlayerId()).U32(p).U32(q).U32(r));
}

void MOGClientSample::SendAiChange(uint32_t p, uint32_t q, uint16_t r, uint8_t s) {
  // The player id comes second in this one.
  QueueRequest(Request(0x8084, 0).U32(GetLocalPlayerId()).U32(p).U32(q).U16(s).U16(r));
}

// Nothing is appended to this message, not even a player id.
void MOGClientSample::SendMsg8090() { QueueRequest(CNetMessage(0x8090)); }

// The record is not sent in its own order. Its 32-bit value at offset 160 goes first, then bytes
// 64 to 159, then bytes 0 to 63, so the record must hold at least 164 bytes. The text comes last
// because its length varies.
void MOGClientSample::SendGuildCreate(uint32_t p, const SGuildCreateRecord& record, const char16_t* text) {
  const size_t n = Length16(text);
  Request m(0x8093, GetLocalPlayerId());
  // The value is loaded as little-endian and appended as little-endian, so its four bytes arrive
  // in the order they have in the record, whatever the byte order of the machine.
  m.U32(p).U32(yb::LoadLE<uint32_t>(record.bytes + 160)).Zeros(4);
  m.Append(record.bytes + 64, 96);
  m.Append(record.bytes, 64);
  // The count includes the terminator appended below: a text of 5 characters is announced as 6 and
  // takes 12 bytes. SendGuildJoin and SendGuildBbsMessage count without it.
  m.Zeros(4).U32(static_cast<uint32_t>(n + 1));
  AppendChars(m, text, n);
  m.U16(0);
  QueueRequest(m);
}

void MOGClientSample::SendGuildJoin(uint32_t p, const char16_t* text) {
  const size_t n = Length16(text);
  Request m(0x8094, GetLocalPlayerId());
  // The count leaves out the terminator although one is sent: a text of 5 characters is announced
  // as 5 and takes 12 bytes. An empty text still sends its two terminating bytes.
  m.Zeros(4).U32(p).U32(static_cast<uint32_t>(n));
  AppendChars(m, text, n);
  m.U16(0);
  QueueRequest(m);
}

void MOGClientSample::SendGuildCancelJoin(uint32_t p) { QueueRequest(Request(0x8095, GetLocalPlayerId()).U32(p)); }

// The wire order is p, four zeros, r, q, s, so r overtakes q. With the three zeros after s the
// body is 24 bytes long.
void MOGClientSample::SendGuildJoinAnswer(uint32_t p, uint32_t q, uint32_t r, uint8_t s) {
  QueueRequest(Request(0x8096, GetLocalPlayerId()).U32(p).Zeros(4).U32(r).U32(q).U8(s).Zeros(3));
}

// Shared by the requests that carry a name, which differ in their id and in the optional trailer.
// The body is 4 + 4 + 4 + 64 = 76 bytes, or 80 with the trailer. When withTrailer is false, r is
// ignored. Because the name area has a fixed size, the trailer stays at offset 76 however long the
// name is.
void MOGClientSample::SendNameRequest(uint16_t id, uint32_t p, const char16_t* name, bool withTrailer, uint16_t r) {
  Request m(id, GetLocalPlayerId());
  m.U32(p).Zeros(4);
  AppendName64(m, name);
  if (withTrailer) m.U16(r).Zeros(2);
  QueueRequest(m);
}

void MOGClientSample::SendGuildInvite(uint32_t p, const char16_t* name) { SendNameRequest(0x8097, p, name, false, 0); }

// Accepting and declining share the message id 0x8099 and the same layout. The 16-bit field at
// offset 16 separates them: 4 here, 0x31 in SendGuildInviteDecline.
void MOGClientSample::SendGuildInviteAccept(uint32_t p, uint32_t q) {
  QueueRequest(Request(0x8099, GetLocalPlayerId()).U32(p).U32(q).Zeros(4).U16(4).Zeros(2));
}

void MOGClientSample::SendGuildInviteDecline(uint32_t p, uint32_t q) {
  QueueRequest(Request(0x8099, GetLocalPlayerId()).U32(p).U32(q).Zeros(4).U16(0x31).Zeros(2));
}

// The club is at offset 4 with four zeros behind it. SendGuildDisband and SendGuildCancelDisband
// use the same 12 bytes, so the id decides which request is made.
void MOGClientSample::SendGuildQuit(uint32_t club) { QueueRequest(Request(0x809a, GetLocalPlayerId()).U32(club).Zeros(4)); }

// The four zeros stand between p and q, so q is at offset 12 and not directly behind p.
void MOGClientSample::SendGuildKickMember(uint32_t p, uint32_t q) {
  QueueRequest(Request(0x809b, GetLocalPlayerId()).U32(p).Zeros(4).U32(q));
}

void MOGClientSample::SendGuildChangeLeader(uint32_t p, const char16_t* name) {
  SendNameRequest(0x809c, p, name, false, 0);
}

void MOGClientSample::SendGuildDisband(uint32_t club) {
  QueueRequest(Request(0x809d, GetLocalPlayerId()).U32(club).Zeros(4));
}

void MOGClientSample::SendGuildCancelDisband(uint32_t club) {
  QueueRequest(Request(0x809e, GetLocalPlayerId()).U32(club).Zeros(4));
}

// Here the trailer is switched on, so r follows the 64-byte name area and is padded to four bytes.
void MOGClientSample::SendGuildRequest(uint32_t p, const char16_t* name, uint16_t r) {
  SendNameRequest(0x80a0, p, name, true, r);
}

void MOGClientSample::SendMsg80A1(uint32_t p) { QueueRequest(Request(0x80a1, GetLocalPlayerId()).U32(p).Zeros(4)); }

void MOGClientSample::SendMsg80A2(uint32_t p) { QueueRequest(Request(0x80a2, GetLocalPlayerId()).U32(p).Zeros(4)); }

void MOGClientSample::SendGuildBbsMessage(uint32_t p, uint8_t flag, const char16_t* text, uint32_t r) {
  // The length is taken before the null test below, so Length16 has to accept a null text and
  // return 0 for it.
  const size_t n = Length16(text);
  Request m(0x80a3, GetLocalPlayerId());
  m.U32(p).Zeros(4).U32(r).U32(static_cast<uint32_t>(n)).U8(flag).Zeros(3);
  // A null text and an empty one both announce 0 characters, but the empty one still sends its
  // two-byte terminator, so the bodies differ in length. The count does not include the
  // terminator.
  if (text) {
    AppendChars(m, text, n);
    m.U16(0);
  }
  QueueRequest(m);
}

// The one-byte q goes after the 32-bit r. An explicit zero byte and two more zeros then fill its
// four-byte slot, which makes 20 bytes in all.
void MOGClientSample::SendGuildClothBuy(uint32_t p, uint8_t q, uint32_t r) {
  QueueRequest(Request(0x80a5, GetLocalPlayerId()).U32(p).Zeros(4).U32(r).U8(q).U8(0).Zeros(2));
}

// The reference to an array of 8 lets the compiler reject a buffer of another size, so the Append
// below needs no length check.
void MOGClientSample::SendGuildPowerChange(uint32_t p, uint32_t q, const uint8_t (&bytes)[8]) {
  Request m(0x80a6, GetLocalPlayerId());
  m.U32(p).Zeros(4).U32(q);
  m.Append(bytes, 8);
  QueueRequest(m);
}

void MOGClientSample::SendGuildInfoChange(uint32_t p, uint32_t q, const char16_t* text) {
  const size_t n = Length16(text);
  Request m(0x80a8, GetLocalPlayerId());
  // The count tells a missing text from an empty one: null is sent as 0xFFFF, an empty text as 0.
  // As the field has 16 bits, a text must stay shorter than 65535 characters for its count to keep
  // that meaning.
  m.U32(p).Zeros(4).U32(q).U16(text ? static_cast<uint16_t>(n) : static_cast<uint16_t>(0xFFFF)).Zeros(2);
  // Neither a null nor an empty text adds bytes here, not even a terminator, unlike in
  // SendGuildBbsMessage. This relies on Length16 returning 0 for null.
  if (n) {
    AppendChars(m, text, n);
    m.U16(0);
  }
  QueueRequest(m);
}

void MOGClientSample::SendGuildMemberPowerChange(uint32_t p, uint32_t q, uint32_t a, uint32_t b) {
  QueueRequest(Request(0x80a9, GetLocalPlayerId()).U32(p).Zeros(4).U32(q).U32(a).U32(b));
}

void MOGClientSample::SendGuildLevelUp(uint32_t p, uint16_t n, const uint32_t* values) {
  // As in SendMsg8067, clearing n keeps the count and the loop in step when there is no array. The
  // count has only 16 bits here and is padded, so the values start at offset 16; two of them make
  // a body of 24 bytes.
  if (!values) n = 0;
  Request m(0x80aa, GetLocalPlayerId());
  m.U32(p).Zeros(4).U16(n).Zeros(2);
  for (uint16_t i = 0; i < n; ++i) m.U32(values[i]);
  QueueRequest(m);
}

// The four zeros come before p, and three more pad it, so the body is 12 bytes long.
void MOGClientSample::SendGuildClothEquip(uint8_t p) {
  QueueRequest(Request(0x80ab, GetLocalPlayerId()).Zeros(4).U8(p).Zeros(3));
}

void MOGClientSample::SendGuildCommandListRequest() { QueueRequest(Request(0x80ac, GetLocalPlayerId()).Zeros(4)); }

void MOGClientSample::SendGuildInfoRequest(uint32_t p) {
  QueueRequest(Request(0x80ad, GetLocalPlayerId()).Zeros(4).U32(p));
}

void MOGClientSample::SendMsg80AE() { QueueRequest(Request(0x80ae, GetLocalPlayerId()).Zeros(4)); }

void MOGClientSample::SendGuildMemberRequest(uint32_t p) {
  QueueRequest(Request(0x80af, GetLocalPlayerId()).Zeros(4).U32(p));
}

// The length travels in one byte, and the uint8_t parameter already limits it to 255. The text is
// copied as raw bytes with no terminator, so the body is 12 + n bytes long.
void MOGClientSample::SendChatType5(uint32_t p, const uint8_t* text, uint8_t n) {
  if (!text) n = 0;
  Request m(0x80d0, GetLocalPlayerId());
  m.U32(p).U8(n).Zeros(3);
  if (n) m.Append(text, n);
  QueueRequest(m);
}

// The player field is 0 in this request. The whole record is copied unchanged from offset 12,
// behind p.
void MOGClientSample::SendSeparateSetItem(uint32_t p, const SSetItemRecord& record) {
  Request m(0x80d9, 0);
  m.Zeros(4).U32(p);
  m.Append(record.bytes, SSetItemRecord::kSize);
  QueueRequest(m);
}

// The extra q moves the record to offset 16, four bytes further than in SendSeparateSetItem. The
// player field is 0 here as well.
void MOGClientSample::SendCombineSetItem(uint32_t p, uint32_t q, const SSetItemRecord& record) {
  Request m(0x80da, 0);
  m.Zeros(4).U32(p).U32(q);
  m.Append(record.bytes, SSetItemRecord::kSize);
  QueueRequest(m);
}

void MOGClientSample::SendMsg80DF(uint32_t p) { QueueRequest(Request(0x80df, 0).U32(p)); }

// The leading player field is sent as 0, so p is the one value in the body that varies.
void MOGClientSample::SendRequestBalance(uint32_t p) { QueueRequest(Request(0x80e1, 0).U32(p)); }
