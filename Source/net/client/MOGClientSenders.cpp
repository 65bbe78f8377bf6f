// The base request senders: one message per request, queued on the TCP
// connection. Bodies are little-endian with fields at fixed offsets; names,
// passwords and comments go in 64-byte areas of at most 32 characters.
#include <algorithm>

#include "net/client/MOGClient.h"
#include "net/client/SenderFields.h"

using yb::AppendChars;
using yb::Length16;

namespace {

// Character requests: a zero, the player, then the request's value.
CNetMessage CharacterRequest(uint16_t id, uint32_t player, uint32_t value) {
  // The three fields fill bytes 0 to 11 of the body, so data that a caller appends to the returned
  // message starts at offset 12.
  CNetMessage m(id);
  m.AppendLE<uint32_t>(0);
  m.AppendLE<uint32_t>(player);
  m.AppendLE<uint32_t>(value);
  return m;
}

// Friend and enemy requests by id: the player, -1, the other player.
CNetMessage FriendByIdRequest(uint16_t id, uint32_t player, uint32_t other) {
  CNetMessage m(id);
  m.AppendLE<uint32_t>(player);
  // Written as a signed 32-bit value, -1 goes out as four FF bytes at offset 4; SendFriendByName
  // writes the same value ahead of its name.
  m.AppendLE<int32_t>(-1);
  m.AppendLE<uint32_t>(other);
  return m;
}

// Mail requests: the player, four zero bytes, a zero, then the mail.
CNetMessage MailRequest(uint16_t id, uint32_t player, uint32_t mail) {
  CNetMessage m(id);
  m.AppendLE<uint32_t>(player);
  // These four bytes and the zero after them cover offsets 4 to 11 and put the mail at offset 12.
  // SendMailAction sends the resulting 16 bytes as they are, while SendReadMail adds four more
  // zero bytes for a body of 20.
  m.AppendZeros(4);
  m.AppendLE<uint32_t>(0);
  m.AppendLE<uint32_t>(mail);
  return m;
}

}  // namespace

// Fills exactly 64 bytes whatever the text's length, so the fields after it keep their offsets.
// "Bob" gives 3 characters, 6 bytes of text and 58 zero bytes. A text of 32 characters fills the
// area and leaves no terminator, and a longer one is cut. The cap at 32 also keeps 64 - 2 * n from
// wrapping below zero.
void MOGClient::AppendText64(CNetMessage& m, const char16_t* text) {
  const size_t n = std::min<size_t>(Length16(text), 32);
  AppendChars(m, text, n);
  m.AppendZeros(static_cast<uint32_t>(64 - 2 * n));
}

// The message id is the whole request; the body stays empty.
void MOGClient::SendMsg3050() { QueueRequest(CNetMessage(0x3050)); }

void MOGClient::SendMsg3014() { QueueRequest(CNetMessage(0x3014)); }

void MOGClient::SendMsg3042() {
  CNetMessage m(0x3042);
  m.AppendZeros(4);
  QueueRequest(m);
}

void MOGClient::SendMsg304F(uint16_t index) {
  CNetMessage m(0x304f);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint16_t>(index);
  // Player and index take 6 bytes; the two zero bytes bring the body to 8.
  m.AppendZeros(2);
  QueueRequest(m);
}

void MOGClient::SendEnterLobby() {
  CNetMessage m(0x3002);
  m.AppendLE<uint8_t>(0);
  QueueRequest(m);
}

void MOGClient::SendJoinLobby(uint16_t lobby) {
  CNetMessage m(0x3003);
  m.AppendLE<uint16_t>(lobby);
  QueueRequest(m);
}

void MOGClient::SendLeaveChannel() { QueueRequest(CNetMessage(0x3004)); }

void MOGClient::SendRequestRoomPage(uint8_t a, uint8_t b, uint8_t c) {
  CNetMessage m(0x304b);
  // Four zero bytes come first, so the three values sit at offsets 4, 5 and 6, and the last zero
  // byte closes the body at 8.
  m.AppendZeros(4);
  m.AppendLE<uint8_t>(a);
  m.AppendLE<uint8_t>(b);
  m.AppendLE<uint8_t>(c);
  m.AppendZeros(1);
  QueueRequest(m);
}

void MOGClient::SendCreateRoom(const char16_t* name, const char16_t* password, int playerLimit, const uint8_t* data,
                               uint32_t dataLength) {
  // Clamped before the cast to a byte below: unclamped, 300 would go out as 44 and -1 as 255,
  // where they now go out as 128 and 1.
  const int limit = playerLimit <= 0 ? 1 : (playerLimit > 128 ? 128 : playerLimit);
  CNetMessage m(0x3006);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint16_t>(m_lobbyIndex);
  m.AppendLE<uint8_t>(static_cast<uint8_t>(limit));
  // The flag follows the pointer and not the text, so an empty but non-null password still sends
  // 1.
  m.AppendLE<uint8_t>(password ? 1 : 0);
  AppendText64(m, name);
  AppendText64(m, password);
  // The two text areas cover offsets 8 to 71 and 72 to 135, so the length is found at 136 and the
  // data at 140 however short the texts are.
  m.AppendLE<uint32_t>(dataLength);
  if (dataLength != 0 && data) m.Append(data, dataLength);
  QueueRequest(m);
}

void MOGClient::SendJoinRoom(uint16_t room, const char16_t* password) {
  CNetMessage m(0x3007);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint16_t>(m_lobbyIndex);
  m.AppendLE<uint16_t>(room);
  // The area is part of the body even for an empty password, which keeps the body at 72 bytes.
  // Unlike SendCreateRoom, no flag tells whether a password was given.
  AppendText64(m, password);
  QueueRequest(m);
}

// Shared 8-byte body of SendAcceptInvite and SendQuickStart: the message id alone tells the
// receiver how to take the last value. The lobby index comes from the client's current state, not
// from the caller.
void MOGClient::SendRoomRequest(uint16_t id, uint16_t value) {
  CNetMessage m(id);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint16_t>(m_lobbyIndex);
  m.AppendLE<uint16_t>(value);
  QueueRequest(m);
}

void MOGClient::SendAcceptInvite(uint16_t room) { SendRoomRequest(0x3008, room); }

void MOGClient::SendQuickStart(uint16_t value) { SendRoomRequest(0x3009, value); }

void MOGClient::SendLeaveRoom() {
  CNetMessage m(0x300a);
  m.AppendLE<uint32_t>(m_localPlayerId);
  QueueRequest(m);
  // Runs as soon as the request is queued, without waiting for a reply.
  ClearPeers();
}

void MOGClient::SendKickOut(uint32_t player) {
  // A player cannot kick itself: the call returns without queuing anything.
  if (player == m_localPlayerId) return;
  CNetMessage m(0x300b);
  // The target goes first and the sender second, the reverse of SendRoomInvite; swapped, the
  // message would name the local player as the one to remove.
  m.AppendLE<uint32_t>(player);
  m.AppendLE<uint32_t>(m_localPlayerId);
  QueueRequest(m);
}

void MOGClient::SendRoomData(const uint8_t* data, uint32_t length) {
  CNetMessage m(0x300c);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendZeros(4);
  // No length field precedes the data, so its size follows only from the size of the body, less
  // the 8 bytes above. Without data those 8 bytes are still sent.
  if (data && length) m.Append(data, length);
  QueueRequest(m);
}

void MOGClient::SendRoomInvite(uint32_t player, uint32_t channelNumber, uint32_t room, const uint8_t* data,
                               uint16_t length) {
  CNetMessage m(0x1075);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint32_t>(player);
  m.AppendLE<uint32_t>(channelNumber);
  m.AppendLE<uint32_t>(room);
  // The 16-bit length at offset 16 and the two zero bytes after it put the data at offset 20.
  m.AppendLE<uint16_t>(length);
  m.AppendZeros(2);
  if (data && length) m.Append(data, length);
  QueueRequest(m);
}

void MOGClient::SendRequest3015(uint32_t characterId) {
  CNetMessage m(0x3015);
  m.AppendLE<uint32_t>(characterId);
  QueueRequest(m);
}

void MOGClient::SendMsg3016(uint32_t value) {
  CNetMessage m(0x3016);
  m.AppendLE<uint32_t>(value);
  QueueRequest(m);
}

void MOGClient::SendGetShopInfo(uint16_t shopId) {
  CNetMessage m(0x3018);
  m.AppendZeros(4);
  m.AppendLE<uint16_t>(shopId);
  m.AppendZeros(2);
  QueueRequest(m);
}

void MOGClient::SendCreateCharacter(const uint8_t* data, uint32_t length) {
  // The data's length travels in the value field, where SendDeleteCharacter and
  // SendSelectCharacter put a character id.
  CNetMessage m = CharacterRequest(0x301e, m_localPlayerId, length);
  if (data && length) m.Append(data, length);
  QueueRequest(m);
}

void MOGClient::SendDeleteCharacter(uint32_t characterId) {
  QueueRequest(CharacterRequest(0x301f, m_localPlayerId, characterId));
}

void MOGClient::SendSelectCharacter(uint32_t characterId) {
  QueueRequest(CharacterRequest(0x3020, m_localPlayerId, characterId));
}

void MOGClient::SendGetCharIdByName(const char16_t* name) {
  CNetMessage m(0x1073);
  m.AppendLE<uint32_t>(m_localPlayerId);
  AppendText64(m, name);
  QueueRequest(m);
}

// One body serves the friend list and the enemy list; the message id passed in decides which of
// them is meant.
void MOGClient::SendFriendById(uint16_t id, uint32_t player) {
  QueueRequest(FriendByIdRequest(id, m_localPlayerId, player));
}

void MOGClient::SendFriendDelete(uint16_t id, uint32_t player) {
  CNetMessage m = FriendByIdRequest(id, m_localPlayerId, player);
  // Deleting needs a longer body than adding: 12 bytes from the helper and 128 zero bytes, 140 in
  // all.
  m.AppendZeros(128);
  QueueRequest(m);
}

void MOGClient::SendFriendByName(uint16_t id, const char16_t* name) {
  CNetMessage m(id);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<int32_t>(-1);
  // The name takes the place that the other player's id has in FriendByIdRequest, at offset 8, for
  // a body of 72 bytes.
  AppendText64(m, name);
  QueueRequest(m);
}

void MOGClient::SendComment(uint16_t id, uint32_t player, const char16_t* comment) {
  CNetMessage m(id);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint32_t>(0);
  m.AppendLE<uint32_t>(player);
  // The zero bytes cover offsets 12 to 139 and put the comment at 140, in a body of 204 bytes. A
  // comment over 32 characters is cut by AppendText64.
  m.AppendZeros(128);
  AppendText64(m, comment);
  QueueRequest(m);
}

void MOGClient::SendAddEnemy(uint32_t player) { SendFriendById(0x302c, player); }
void MOGClient::SendAddFriend(uint32_t player) { SendFriendById(0x302f, player); }
void MOGClient::SendDelFriend(uint32_t player) { SendFriendDelete(0x302e, player); }
void MOGClient::SendDelEnemy(uint32_t player) { SendFriendDelete(0x3031, player); }
void MOGClient::SendAddEnemyByName(const char16_t* name) { SendFriendByName(0x302d, name); }
void MOGClient::SendAddFriendByName(const char16_t* name) { SendFriendByName(0x3030, name); }
void MOGClient::SendChangeFriendComment(uint32_t player, const char16_t* comment) {
  SendComment(0x306b, player, comment);
}
void MOGClient::SendChangeEnemyComment(uint32_t player, const char16_t* comment) {
  SendComment(0x306c, player, comment);
}

void MOGClient::SendChatToPlayers(uint32_t count, const uint32_t* players, const uint8_t* text, uint8_t len,
                                  uint8_t chatType) {
  // Without a recipient nothing is queued, and the caller gets no sign of it.
  if (count == 0 || !players) return;
  CNetMessage m(0x303a);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint16_t>(static_cast<uint16_t>(count));
  m.AppendLE<uint8_t>(len);
  m.AppendLE<uint8_t>(chatType);
  // The ids sent are the ones the count field announces.
  const uint32_t sent = count & 0xFFFFu;
  // With count 65538 the count field holds 2 and the loop sends players[0] and players[1]. The
  // text therefore starts at 8 + 4 x the announced count, which a receiver can work out from the
  // header.
  for (uint32_t i = 0; i < sent; ++i) m.AppendLE<uint32_t>(players[i]);
  if (text && len) m.Append(text, len);
  QueueRequest(m);
}

void MOGClient::SendClubChat(uint32_t clubId, const uint8_t* text, uint8_t len) {
  CNetMessage m(0x3045);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint32_t>(clubId);
  m.AppendLE<uint8_t>(len);
  // Three zero bytes after the one-byte length put the text at offset 12.
  m.AppendZeros(3);
  if (text && len) m.Append(text, len);
  QueueRequest(m);
}

// Common body of SendChatType1 and SendChatType6, which differ only in the message id. The text is
// raw bytes and len counts bytes, so one message carries at most 255; the text starts at offset 8.
void MOGClient::SendChannelChat(uint16_t id, uint16_t channelNumber, const uint8_t* text, uint8_t len) {
  CNetMessage m(id);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint16_t>(channelNumber);
  m.AppendLE<uint8_t>(len);
  m.AppendZeros(1);
  if (text && len) m.Append(text, len);
  QueueRequest(m);
}

void MOGClient::SendChatType6(uint16_t channelNumber, const uint8_t* text, uint8_t len) {
  SendChannelChat(0x3044, channelNumber, text, len);
}

void MOGClient::SendChatType1(uint16_t channelNumber, const uint8_t* text, uint8_t len) {
  SendChannelChat(0x304d, channelNumber, text, len);
}

void MOGClient::SendWhisper(const char16_t* name, const uint8_t* text, uint8_t len, uint8_t chatType) {
  // AppendText64 would cut a longer name, and the whisper would then be addressed to whoever bears
  // the shortened one, so it is dropped here instead.
  if (Length16(name) > 32) return;
  CNetMessage m(0x3064);
  m.AppendLE<uint32_t>(m_localPlayerId);
  AppendText64(m, name);
  m.AppendLE<uint8_t>(len);
  m.AppendLE<uint8_t>(chatType);
  // Player, name area, the two single bytes and these two zero bytes make 72, the offset of the
  // text.
  m.AppendZeros(2);
  if (text && len) m.Append(text, len);
  QueueRequest(m);
}

void MOGClient::SendRequestMail(uint32_t value) {
  CNetMessage m(0x305c);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint32_t>(0);
  // The value is at offset 8, four bytes earlier than the mail in MailRequest, so that helper
  // cannot build this body.
  m.AppendLE<uint32_t>(value);
  QueueRequest(m);
}

void MOGClient::SendReadMail(uint32_t mail) {
  CNetMessage m = MailRequest(0x305e, m_localPlayerId, mail);
  m.AppendZeros(4);
  QueueRequest(m);
}

void MOGClient::SendMailAction(uint32_t mail) { QueueRequest(MailRequest(0x3067, m_localPlayerId, mail)); }

void MOGClient::SendCheckMailLimit(uint32_t receiver) {
  CNetMessage m(0x3068);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendLE<uint32_t>(receiver);
  QueueRequest(m);
}

namespace {

// A mail text without its terminator, then a 16-bit zero.
void AppendMailText(CNetMessage& m, const std::u16string& text) {
  // The whole string is written by its stored size, so a zero character inside it does not end the
  // text early.
  for (char16_t c : text) m.AppendLE<char16_t>(c);
  m.AppendLE<uint16_t>(0);
}

// A text's size field: (characters x 2) + 2.
size_t MailSize(const std::u16string& text) { return text.size() * 2 + 2; }

// A text too long for its 16-bit size field is refused by the caller rather
// than sent with a size that does not match.
bool MailFits(const std::u16string& title, const std::u16string& body) {
  // The longest text that passes has 32766 characters, with size 65534; one more makes 65536,
  // which a 16-bit field would hold as 0.
  return MailSize(title) <= 0xFFFF && MailSize(body) <= 0xFFFF;
}

// The two size fields, then the title and the body.
void AppendMailTexts(CNetMessage& m, const std::u16string& title, const std::u16string& body) {
  // The casts lose nothing only because the senders call MailFits first; a new caller must do the
  // same.
  m.AppendLE<uint16_t>(static_cast<uint16_t>(MailSize(title)));
  m.AppendLE<uint16_t>(static_cast<uint16_t>(MailSize(body)));
  AppendMailText(m, title);
  AppendMailText(m, body);
}

}  // namespace

void MOGClient::SendMail(uint32_t receiver, uint32_t value, const std::u16string& title, const std::u16string& body) {
  // Tested before the message is built, so a mail that does not fit is dropped whole and nothing
  // is queued.
  if (!MailFits(title, body)) return;
  CNetMessage m(0x305d);
  m.AppendLE<uint32_t>(m_localPlayerId);
  // The 68 zero bytes put the receiver at offset 72 and the value at 76; the two sizes follow at
  // 80 and 82 and the title at 84.
  m.AppendZeros(68);
  m.AppendLE<uint32_t>(receiver);
  m.AppendLE<uint32_t>(value);
  AppendMailTexts(m, title, body);
  QueueRequest(m);
}

void MOGClient::SendGmMail(const std::u16string& title, const std::u16string& body) {
  if (!MailFits(title, body)) return;
  CNetMessage m(0x3061);
  m.AppendLE<uint32_t>(m_localPlayerId);
  // There is no receiver or value here, so the sizes come right after the zero bytes, at 72 and
  // 74, and the title starts at 76.
  m.AppendZeros(68);
  AppendMailTexts(m, title, body);
  QueueRequest(m);
}
