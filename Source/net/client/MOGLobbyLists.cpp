/*
 * Decodes channel, lobby and room messages from raw bodies into the client's kept lists or into a
 * record that lives for one handler call. Each handler wraps the body in a CNetBodyReader, reads
 * the fixed header, then walks the entries with shared readers that report each entry's size so
 * the walk can step on. The header is read before the old list is cleared, so a body too short for
 * it changes nothing, while a bad entry later on leaves those read before it. Lobbies are stored
 * inside channel 0, so the channel update has to arrive before the lobby update.
 */
#include "net/client/MOGLobbyLists.h"

#include "Engine/app/BrelOutput.h"
#include "net/client/MOGClient.h"
#include "net/transport/NetBodyReader.h"

namespace {

constexpr const char* kErrorCaption = "BrelNet Client ERROR";

// Does not check the area against the body: callers do that first, through BytesAt or CheckCount.
// The view belongs to the local t, so the text is copied into a string before t goes away.
std::u16string Text64(const uint8_t* area, uint32_t available) {
  CNetText t;
  t.AssignBounded(area, available < 64 ? available : 64, 32);
  return std::u16string(t.view());
}

// A 64-byte text field at offset, read only when it lies inside the body.
bool ReadText64(CNetBodyReader& r, uint32_t offset, std::u16string& out) {
  CNetBytes b;
  if (!r.BytesAt(offset, 64, b)) return false;
  out = Text64(b.data, 64);
  return true;
}

// A player entry of the lists at `at`: its key (lobby: player id; room:
// slot), two values, the data length and the data; its size in `size`.
template <typename Player, typename Key>
bool ReadPlayerEntry(CNetBodyReader& r, uint32_t at, Player& p, Key& key, uint32_t& size) {
  CNetBytes data;
  // The order matters, since dataLength must be read before BytesAt can test the data against it.
  // The key is read at the width of its type, one byte for a slot and four for a player id, but
  // value1 sits at +4 for both.
  if (!(r.ReadAt(at, key) && r.ReadAt(at + 4, p.value1) && r.ReadAt(at + 8, p.value2) &&
        r.ReadAt(at + 0xc, p.dataLength) && r.BytesAt(at + 0x10, p.dataLength, data)))
    return false;
  p.data.assign(data.data, data.data + data.size);
  // Header plus data: with dataLength 20 the entry takes 36 bytes, so an entry at 8 is followed by
  // one at 44.
  size = 0x10 + p.dataLength;
  return true;
}

bool ReadLobbyPlayer(CNetBodyReader& r, uint32_t at, MOGLobbyPlayerInfo& p, uint32_t& size) {
  // playerId is passed as the key, so the shared reader fills the record's own field.
  return ReadPlayerEntry(r, at, p, p.playerId, size);
}

// A room entry. List form: ids from +0x50; message form: ids from +0x4c.
// keepCopy: the record owns its room data (kept lists); otherwise the data
// points into the body.
bool ReadRoom(CNetBodyReader& r, uint32_t at, bool listForm, bool keepCopy, MOGRoomRecord& room, uint32_t& size) {
  // Read into single bytes first because the record's matching fields are 32 bits wide; reading
  // straight into those would take in the neighbouring bytes as well.
  uint8_t index = 0, value2 = 0, count = 0;
  // Both forms agree up to the room key at 0x44. After it the list form has value2 and the count
  // two bytes later, and the data length and ids four bytes later, so a wrong listForm takes the
  // count from the wrong byte.
  const uint32_t value2At = listForm ? 0x48 : 0x46;
  const uint32_t countAt = listForm ? 0x49 : 0x47;
  const uint32_t lengthAt = listForm ? 0x4c : 0x48;
  const uint32_t idsAt = listForm ? 0x50 : 0x4c;
  if (!(r.ReadAt(at, index) && ReadText64(r, at + 2, room.name) && r.ReadAt(at + 0x42, room.value) &&
        r.ReadAt(at + 0x44, room.roomKey) && r.ReadAt(at + value2At, value2) && r.ReadAt(at + countAt, count) &&
        r.ReadAt(at + lengthAt, room.roomDataLength) && r.CheckCount(at + idsAt, count, 4)))
    return false;
  CNetBytes data;
  // The room data follows a variable run of ids. A list entry at 0x8c with 3 players has its data
  // at 0x8c + 0x50 + 12 = 0xe8, and its size below is 0x5c plus the data length.
  const uint32_t dataAt = at + idsAt + 4u * count;
  if (!r.BytesAt(dataAt, room.roomDataLength, data)) return false;
  room.index = index;
  room.value2 = value2;
  room.playerCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id = 0;
    // The result needs no test: CheckCount above has already shown that all count ids lie inside
    // the body.
    r.ReadAt(at + idsAt + 4 * i, id);
    // A repeated id is stored once, so playerIds can be smaller than playerCount, which keeps the
    // number sent.
    room.playerIds.insert(id);
  }
  if (keepCopy) {
    room.ownedData.assign(data.data, data.data + data.size);
    // Both branches give a null pointer for data of zero length.
    room.roomData = room.ownedData.empty() ? nullptr : room.ownedData.data();
  } else {
    room.roomData = data.size ? data.data : nullptr;
  }
  size = idsAt + 4u * count + room.roomDataLength;
  return true;
}

// Rooms of a list body into the map (first record of a key kept).
void ReadRooms(CNetBodyReader& r, uint32_t at, uint32_t count, std::map<uint16_t, MOGRoomRecord>& rooms) {
  for (uint32_t i = 0; i < count; ++i) {
    MOGRoomRecord room;
    uint32_t size = 0;
    // Without the size of a bad entry the next one cannot be found, so the walk ends here; rooms
    // already added stay in the map.
    if (!ReadRoom(r, at, true, true, room, size)) return;
    auto [it, added] = rooms.emplace(room.roomKey, std::move(room));
    // The vector moved with the record: point at the copy where it now lives.
    if (added) it->second.roomData = it->second.ownedData.empty() ? nullptr : it->second.ownedData.data();
    // size is a separate variable, still good after the record has moved, and a repeated key is
    // stepped over by its full size like any other entry.
    at += size;
  }
}

// A handler that throws is reported in a message box naming the routine.
template <typename Call>
void CallGuarded(const char* routine, Call&& call) {
  // Only the handler call is inside the try, and whatever it throws stops here. Handlers that are
  // called directly, without this wrapper, let an exception pass on to their caller.
  try {
    call();
  } catch (...) {
    BREL_ShowMessageBox(std::string("error in function ") + routine + "()", kErrorCaption, BREL_MB_OK);
  }
}

}  // namespace

// Null until a game info update has stored a channel. The pointer leads into the map, so it is
// good only until the next Clear.
const MOGChannelEntry* MOGGameChannelInfo::GetDefaultChannel() const {
  auto it = channels.find(0);
  return it == channels.end() ? nullptr : &it->second;
}

void OnMSG_Channel_GameInfoUpdate(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_F2C_CHANNEL_GAMEINFO_UPDATE");
  uint16_t count = 0;
  // Shows that the whole array of names fits: 3 names need bytes 2 to 193. That is why the loop
  // can address the body directly.
  if (!(r.ReadAt(0, count) && r.CheckCount(2, count, 64))) return;
  MOGGameChannelInfo& info = client.GetChannelInfo();
  // The lobbies live inside the channel entries and go with them, so a lobby update is needed
  // afterwards to fill them again.
  info.Clear();
  for (uint32_t i = 0; i < count; ++i) {
    MOGChannelEntry entry;
    entry.key = 0;
    entry.name = Text64(body + 2 + 64 * i, 64);
    info.channels.emplace(0, std::move(entry));
  }
}

void OnMSG_Channel_LobbyInfoUpdate(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_F2C_CHANNEL_LOBBYINFO_UPDATE");
  uint16_t count = 0;
  if (!(r.ReadAt(0, count) && r.CheckCount(2, count, 140))) return;
  auto it = client.GetChannelInfo().channels.find(0);
  // With no channel to hold them, the lobbies are dropped and nothing is created for them.
  if (it == client.GetChannelInfo().channels.end()) return;
  auto& lobbies = it->second.lobbies;
  lobbies.clear();
  for (uint32_t i = 0; i < count; ++i) {
    // Records are 140 bytes each: record 2 starts at 2 + 280 = 282, with its name at 346 and its
    // index at 410. CheckCount has covered them all, so the reads below go untested.
    const uint32_t at = 2 + 140 * i;
    CChannelInfo lobby;
    uint16_t index = 0;
    lobby.m_strName = Text64(body + at + 64, 64);
    r.ReadAt(at + 128, index);
    r.ReadAt(at + 130, lobby.m_wPlayerCount);
    r.ReadAt(at + 132, lobby.m_wCapacity);
    r.ReadAt(at + 136, lobby.m_uId);
    // The lobby index serves both as the channel number and as the map key.
    lobby.m_uChannelNumber = index;
    lobbies.emplace(index, std::move(lobby));
  }
}

void OnMSG_Lobby_PlayerList(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_PLAYERLIST");
  uint16_t count = 0;
  if (!r.ReadAt(4, count)) return;
  MOGGameLobbyPlayerInfoList& list = client.GetLobbyPlayerList();
  list.Clear();
  uint32_t at = 8;
  for (uint32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<MOGLobbyPlayerInfo>();
    uint32_t size = 0;
    // A break and not a return, so the handler below still gets the players read before the bad
    // entry.
    if (!ReadLobbyPlayer(r, at, *p, size)) break;
    // Copied out before p gives up the record. A second entry with the same id is not stored.
    const uint32_t key = p->playerId;
    list.players.emplace(key, std::move(p));
    at += size;
  }
  client.OnMSG_BREL_B2F2C_LOBBY_PLAYERLIST(&list);
}

void OnMSG_Room_PlayerList(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_PLAYERLIST");
  uint16_t roomNumber = 0;
  uint8_t masterSlot = 0, count = 0;
  if (!(r.ReadAt(4, roomNumber) && r.ReadAt(6, masterSlot) && r.ReadAt(7, count))) return;
  MOGGameRoomPlayerList& list = client.GetRoomPlayerList();
  list.roomNumber = roomNumber;
  list.Clear();
  uint32_t at = 8;
  for (uint32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<MOGPlayerInfo>();
    uint32_t size = 0;
    if (!ReadPlayerEntry(r, at, *p, p->slot, size)) break;
    // The entries carry no master flag; it comes from comparing with the header's slot. If no
    // entry has that slot, nobody is marked.
    p->master = p->slot == masterSlot ? 1 : 0;
    at += size;
    const uint32_t key = p->slot;
    list.players.emplace(key, std::move(p));
  }
  client.OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(&list);
}

void OnMSG_Lobby_RoomList(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOMLIST");
  MOGGameLobbyRoomInfo& list = client.GetLobbyRoomInfo();
  std::u16string t1, t2;
  uint16_t v = 0, v1 = 0, v2 = 0, count = 0;
  if (!(ReadText64(r, 4, t1) && ReadText64(r, 0x44, t2) && r.ReadAt(0x84, v) && r.ReadAt(0x86, v1) &&
        r.ReadAt(0x88, v2) && r.ReadAt(0x8a, count)))
    return;
  // Clear empties only the rooms, so each header field has to be overwritten below; a new field
  // needs its own line here.
  list.Clear();
  list.text1 = t1;
  list.text2 = t2;
  list.value = v;
  list.value1 = v1;
  list.value2 = v2;
  // The number announced, which can exceed rooms.size() when the walk ends early or a key repeats.
  list.roomCount = count;
  ReadRooms(r, 0x8c, count, list.rooms);
  client.OnMSG_BREL_B2F2C_LOBBY_ROOMLIST(&list);
}

void OnMSG_Lobby_RoomPage(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_B2F2C_ROOMPAGE");
  MOGLobbyWaitRoomPageInfo& page = client.GetRoomPageInfo();
  uint16_t v = 0;
  uint8_t a = 0, b = 0, c = 0, count = 0;
  if (!(r.ReadAt(4, v) && r.ReadAt(6, a) && r.ReadAt(7, b) && r.ReadAt(8, c) && r.ReadAt(9, count))) return;
  page.Clear();
  page.value = v;
  page.value1 = a;
  page.value2 = b;
  page.value3 = c;
  page.roomCount = count;
  // Rooms on a page use the same list form as those in OnMSG_Lobby_RoomList, and the page owns
  // copies of their data in the same way.
  ReadRooms(r, 0xc, count, page.rooms);
  client.OnMSG_BREL_B2F2C_ROOMPAGE(&page);
}

void OnMSG_Lobby_PlayerAdd(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_PLAYER_ADD");
  auto p = std::make_unique<MOGLobbyPlayerInfo>();
  uint32_t size = 0;
  if (!ReadLobbyPlayer(r, 0, *p, size)) return;
  // p frees the record when this function returns, so the handler must copy whatever it wants to
  // keep.
  CallGuarded("OnMSG_Lobby_PlayerAdd", [&] { client.OnMSG_BREL_B2F2C_LOBBY_PLAYER_ADD(p.get()); });
}

void OnMSG_Lobby_PlayerUpdate(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_PLAYER_UPDATE");
  auto p = std::make_unique<MOGLobbyPlayerInfo>();
  uint32_t size = 0;
  if (!ReadLobbyPlayer(r, 0, *p, size)) return;
  client.OnMSG_BREL_B2F2C_LOBBY_PLAYER_UPDATE(p.get());
}

namespace {

// Single-player room messages have a layout of their own, with the slot at 0x10, the length at
// 0x14 and the data at 0x18, so ReadPlayerEntry cannot read them.
bool ReadRoomPlayer(CNetBodyReader& r, MOGPlayerInfo& p) {
  CNetBytes data;
  if (!(r.ReadAt(4, p.value1) && r.ReadAt(8, p.value2) && r.ReadAt(0x10, p.slot) && r.ReadAt(0x14, p.dataLength) &&
        r.BytesAt(0x18, p.dataLength, data)))
    return false;
  p.data.assign(data.data, data.data + data.size);
  // No master slot is read from these messages, so a 0 here does not tell the handler that the
  // player is not the master.
  p.master = 0;
  return true;
}

}  // namespace

void OnMSG_Room_PlayerJoin(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_PLAYERJOIN");
  auto p = std::make_unique<MOGPlayerInfo>();
  if (!ReadRoomPlayer(r, *p)) return;
  CallGuarded("OnMSG_Room_PlayerJoin", [&] { client.OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(p.get()); });
}

void OnMSG_Room_PlayerUpdate(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_PLAYERUPDATE");
  auto p = std::make_unique<MOGPlayerInfo>();
  if (!ReadRoomPlayer(r, *p)) return;
  CallGuarded("OnMSG_Room_PlayerUpdate", [&] { client.OnMSG_BREL_G2B2F2C_ROOM_PLAYERUPDATE(p->slot, p.get()); });
}

void OnMSG_Lobby_RoomAdd(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_ADD");
  MOGRoomRecord room;
  uint32_t size = 0;
  // Reads the message form at offset 0 without a copy, so room.roomData leads into body and must
  // not be kept past the handler.
  if (!ReadRoom(r, 0, false, false, room, size)) return;
  CallGuarded("OnMSG_Lobby_RoomAdd", [&] { client.OnMSG_BREL_B2F2C_LOBBY_ROOM_ADD(&room); });
}

void OnMSG_Lobby_RoomUpdate(MOGClient& client, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_B2F2C_LOBBY_ROOM_UPDATE");
  MOGRoomRecord room;
  uint32_t size = 0;
  if (!ReadRoom(r, 0, false, false, room, size)) return;
  client.OnMSG_BREL_B2F2C_LOBBY_ROOM_UPDATE(&room);
}
