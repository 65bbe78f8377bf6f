/*
 * Keeps the client's picture of its room in step with server messages and turns message bodies
 * into records that are handed to virtual events. Room state is two tables that point at each
 * other by index: m_slots says who is in the room and m_seats says which slot sits where. A player
 * list or a join fills slots, UpdateSeats then links them to seats, and later messages update,
 * promote or remove a member. Indexes and lengths taken from a message are checked before the
 * tables they address are written. The leave, login and disconnect wrappers also end a running
 * match through EndLockstep.
 */
#include "net/client/MOGClientSample.h"

#include <algorithm>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"

namespace {

// Computer-player layouts: the seat of (game type 16 to 20, index 0 to 5).
constexpr int8_t kAiSeats[5][MOGClientSample::kSlots] = {
    {-1, -1, 1, -1, -1, -1}, {-1, -1, 1, 3, -1, -1}, {-1, -1, 2, 3, -1, -1},
    {-1, -1, -1, 1, 3, 5},   {-1, 2, 4, 1, 3, 5},
};

void ClearSeat(RoomSeat& seat) { seat = RoomSeat{}; }

}  // namespace

MOGClientSample::MOGClientSample() {
  ResetRoomSlots();
  BrelClientVoraMessageInit();
}

MOGClientSample::~MOGClientSample() = default;

MOGClientSample* MOGClientSample::SampleInstance() { return dynamic_cast<MOGClientSample*>(MOGClient::Instance()); }

// The handler operations do nothing here; the game's client overrides them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define YB_DEFINE_GAME_HANDLER(name, params, args) \
  void MOGClientSample::name params {}
// The same two lists declare these members in the class, so a handler added to a list gets its
// declaration and its empty body together.
YB_GAME_MESSAGE_HANDLERS(YB_DEFINE_GAME_HANDLER)
YB_GAME_CLIENT_HOOKS(YB_DEFINE_GAME_HANDLER)
#undef YB_DEFINE_GAME_HANDLER
#pragma GCC diagnostic pop

void MOGClientSample::OnMSG_BREL_S2C_VUGELIST(uint16_t count, const int32_t* thresholds) {
  // The table is stored before the event, so an override of OnLevelTableLoaded can already look
  // levels up.
  m_levelTable.Store(count, thresholds);
  OnLevelTableLoaded(count);
}

// ---- Connection ----

bool MOGClientSample::Connect(const std::string& address, uint16_t port, uint16_t helloValue2, uint32_t packFrames,
                              uint32_t quickLevel, float delayRate) {
  // The slot from an earlier room is forgotten here. GetLocalSeat answers -1 until a player list
  // names the local player again.
  m_localSlot = -1;
  MOGConnectRecord record;
  record.address = address;
  record.port = port;
  record.version = kHelloValue;
  record.helloValue = helloValue2;
  const bool ok = SetLoginServer(record);
  // These settings are kept whether or not SetLoginServer succeeded; only the return value tells
  // the caller of a failure.
  m_packFrames = packFrames;
  m_quickLevel = quickLevel;
  m_delayRate = delayRate;
  return ok;
}

void MOGClientSample::EndLockstep() {
  m_bMatchRunning = 0;
  m_bHasContent = 0;
  // Both flags are cleared first, so an override that asks IsMatchRunning or HasRoomCommandContent
  // already gets false.
  OnLockstepEnded();
}

void MOGClientSample::Disconnect() {
  // The connection goes first here, the reverse of the leave and login wrappers, so
  // OnLockstepEnded runs after CloseConnection has returned.
  CloseConnection();
  EndLockstep();
}

void MOGClientSample::SendLeaveRoom() {
  EndLockstep();
  // The class name is needed: this method hides the base one, and an unqualified call would call
  // itself without end.
  MOGClient::SendLeaveRoom();
}

void MOGClientSample::SendLeaveToChannel() {
  EndLockstep();
  MOGClient::SendLeaveChannel();
}

void MOGClientSample::Login(const char16_t* account, const char16_t* password, const char16_t* extra) {
  EndLockstep();
  MOGClient::Login(account, password, extra);
}

// Callers think in room slots but the request names a player id, so the slot is looked up first.
// An empty or out-of-range slot sends nothing.
void MOGClientSample::SendKickPlayer(int slot) {
  const RoomSlotInfo* s = GetRoomSlot(slot);
  if (!s) return;
  SendKickOut(s->playerId);
}

void MOGClientSample::SendRoomRequest(const char16_t* name, const char16_t* password, int playerLimit, uint16_t d,
                                      uint16_t e) {
  uint8_t data[4];
  // Both values go out low byte first: d = 0x0102 and e = 3 give the bytes 02 01 03 00.
  yb::StoreLE<uint16_t>(data, d);
  yb::StoreLE<uint16_t>(data + 2, e);
  SendCreateRoom(name, password, playerLimit, data, sizeof data);
}

void MOGClientSample::OnServerPing(int32_t roundTripMs) { m_pingMs = roundTripMs; }

// ---- Room state ----

void MOGClientSample::ResetRoomSlots() {
  for (RoomSeat& seat : m_seats) ClearSeat(seat);
  // Only the flag is cleared. The other fields keep their old values until FillSlot or
  // SetAiSlotInfo writes them, so occupied has to be tested before they are believed.
  for (RoomSlotInfo& s : m_slots) s.occupied = 0;
  for (RoomSlotInfo& s : m_aiSlots) s.occupied = 0;
  m_occupiedCount = 0;
  m_gameTypeMinus15 = 0;
  m_gameType = 1;
}

const RoomSlotInfo* MOGClientSample::GetRoomSlot(int slot) const {
  if (slot < 0 || slot >= kSlots || !m_slots[slot].occupied) return nullptr;
  return &m_slots[slot];
}

// Follows the seat's link to its slot; a free seat holds -1 and gives null. Unlike GetRoomSlot, it
// does not test occupied.
const RoomSlotInfo* MOGClientSample::GetRoomSlotBySeat(int seat) const {
  if (seat < 0 || seat >= kSlots) return nullptr;
  const int slot = m_seats[seat].slot;
  if (slot < 0 || slot >= kSlots) return nullptr;
  return &m_slots[slot];
}

uint8_t MOGClientSample::GetSeatReady(int seat) const { return seat >= 0 && seat < kSlots ? m_seats[seat].ready : 0; }

// An out-of-range seat reads as role 1, the same value a cleared seat has.
int32_t MOGClientSample::GetSeatRole(int seat) const { return seat >= 0 && seat < kSlots ? m_seats[seat].role : 1; }

// Gives -1 both when the local slot is not known yet and when the local player has no seat.
int MOGClientSample::GetLocalSeat() const {
  if (m_localSlot < 0 || m_localSlot >= kSlots) return -1;
  return m_slots[m_localSlot].seat;
}

uint8_t MOGClientSample::IsLocalReady() const {
  const int seat = GetLocalSeat();
  if (seat < 0 || seat >= kSlots) return 0;
  return m_seats[seat].ready;
}

bool MOGClientSample::UpdateSeats(const uint8_t* entries, uint32_t length) {
  constexpr uint32_t kEntry = 8;
  if (!entries || length < kEntry * kSlots) {
    BREL_Print("Room seats: %u bytes for six entries, dropped\n", length);
    return false;
  }
  // A first pass checks all six slots before anything is stored, so one bad entry leaves the seats
  // exactly as they were.
  for (int seat = 0; seat < kSlots; ++seat) {
    // The byte is read as signed: 0xFF becomes -1, a free seat, while 6 is past the last slot and
    // is refused.
    const int8_t slot = static_cast<int8_t>(entries[kEntry * seat]);
    if (slot < -1 || slot >= kSlots) {
      BREL_Print("Room seats: slot %d of seat %d out of range, dropped\n", slot, seat);
      return false;
    }
  }
  for (int seat = 0; seat < kSlots; ++seat) {
    const uint8_t* e = entries + kEntry * seat;
    const int8_t slot = static_cast<int8_t>(e[0]);
    const uint8_t ready = e[1];
    const int32_t role = yb::LoadLE<int32_t>(e + 4);
    RoomSeat& s = m_seats[seat];
    // An entry equal to the stored seat raises no event, so a repeated update is silent.
    if (s.slot == slot && s.ready == ready && s.role == role) continue;
    s.slot = slot;
    s.ready = ready;
    s.role = role;
    // Keeps the link back from member to seat, which GetLocalSeat and the leave handler use. A
    // free seat has no member, and -1 must not index m_slots.
    if (slot != -1) m_slots[slot].seat = static_cast<int8_t>(seat);
    // Seats are stored and announced one at a time, so during this event the higher-numbered seats
    // still show their old contents.
    OnRoomSeatChanged(seat);
  }
  return true;
}

void MOGClientSample::NotifyRoomJoined() {
  for (int slot = 0; slot < kSlots; ++slot)
    if (m_slots[slot].occupied) OnGamePlayerAfterJoinRoom(slot);
  // The number was stored by the join-OK handler, which therefore has to run before this method.
  OnGameRoomSelfJoinOK(m_roomNumber);
}

// Returns the cell filled, or -2 for a game type outside 16 to 20, -3 for an index past 5, and -1
// where the layout has no seat. Type 19 with index 4 reads row 3, finds 3, fills m_aiSlots[3] and
// sets m_gameTypeMinus15 to 4.
int32_t MOGClientSample::SetAiSlotInfo(int32_t gameType, uint16_t index, const SAiSlotRecord& record) {
  if (gameType < 16 || gameType > 20) return -2;
  if (index >= kSlots) return -3;
  const int8_t cell = kAiSeats[gameType - 16][index];
  if (cell < 0) return -1;
  RoomSlotInfo& s = m_aiSlots[cell];
  const uint8_t* r = record.bytes;
  s.occupied = r[0];
  s.playerId = yb::LoadLE<uint32_t>(r + 4);
  s.characterId = yb::LoadLE<uint32_t>(r + 8);
  s.slotIndex = r[12];
  // The seat comes from the layout table; the seat byte in the record, at offset 13, is not read.
  s.seat = cell;
  s.captain = r[14];
  s.hasLook = r[15];
  std::memcpy(s.block, r + 16, RoomSlotInfo::kBlockSize);
  m_gameType = gameType;
  m_gameTypeMinus15 = gameType - 15;
  return cell;
}

void MOGClientSample::FillSlot(RoomSlotInfo& s, const MOGPlayerInfo& info, uint8_t slot) {
  s.occupied = 1;
  // Player data carries no seat here, so the member stays unseated until UpdateSeats links it.
  s.seat = -1;
  s.playerId = info.value1;
  s.characterId = info.value2;
  s.captain = info.master;
  s.slotIndex = slot;
  if (info.data.size() >= RoomSlotInfo::kBlockSize) {
    std::memcpy(s.block, info.data.data(), RoomSlotInfo::kBlockSize);
    s.hasLook = 1;
  } else {
    // Without a whole block the look is not known.
    s.hasLook = 0;
  }
}

void MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(MOGPlayerInfo* player) {
  if (!player) return;
  if (player->slot >= kSlots) {
    BREL_Print("BREL_G2B2F2C_ROOM_PLAYERJOIN: slot %u out of range, dropped\n", player->slot);
    return;
  }
  RoomSlotInfo& s = m_slots[player->slot];
  // A join for a slot already taken is ignored, which keeps m_occupiedCount from counting that
  // slot twice.
  if (s.occupied) return;
  FillSlot(s, *player, player->slot);
  ++m_occupiedCount;
  OnGamePlayerAfterJoinRoom(player->slot);
}

void MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_PLAYERLEFT(uint8_t slot) {
  if (slot >= kSlots || !m_slots[slot].occupied) return;
  RoomSlotInfo& s = m_slots[slot];
  if (s.seat >= 0 && s.seat < kSlots) {
    const int seat = s.seat;
    ClearSeat(m_seats[seat]);
    OnRoomSeatChanged(seat);
  }
  // The member is still marked occupied during this event, so an override can read who is leaving
  // through GetRoomSlot. The seat is already free by then.
  OnRoomMemberLeft(slot);
  s.occupied = 0;
  // The count is unsigned, and taking one from 0 would wrap to 4294967295.
  if (m_occupiedCount > 0) --m_occupiedCount;
}

void MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_PLAYERUPDATE(uint8_t slot, MOGPlayerInfo* player) {
  if (!player || slot >= kSlots || !m_slots[slot].occupied) return;
  RoomSlotInfo& s = m_slots[slot];
  s.characterId = player->value2;
  // With a short block the earlier look and hasLook stay as they are, whereas FillSlot marks the
  // look as unknown.
  if (player->data.size() >= RoomSlotInfo::kBlockSize) {
    std::memcpy(s.block, player->data.data(), RoomSlotInfo::kBlockSize);
    s.hasLook = 1;
  }
  OnRoomMemberUpdate(slot);
}

void MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_MASTERUPDATE(uint8_t slot) {
  if (slot >= kSlots) {
    BREL_Print("BREL_G2B2F2C_ROOM_MASTERUPDATE: slot %u out of range, dropped\n", slot);
    return;
  }
  // Clearing all six before setting one keeps a single captain. An out-of-range slot has already
  // returned, so the old captain then stays.
  for (RoomSlotInfo& s : m_slots) s.captain = 0;
  m_slots[slot].captain = 1;
  OnCaptainChanged(slot);
}

void MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(MOGGameRoomPlayerList* players) {
  if (!players) return;
  for (const auto& entry : players->players) {
    const MOGPlayerInfo* info = entry.second.get();
    if (!info) continue;
    if (info->slot >= kSlots) {
      BREL_Print("BREL_G2B2F2C_ROOM_PLAYERLIST: slot %u out of range, skipped\n", info->slot);
      continue;
    }
    // FillSlot resets the seat to -1, so seat data has to be applied after the list, not before
    // it.
    FillSlot(m_slots[info->slot], *info, info->slot);
    // This is where the client learns its own slot, by finding its player id among the members.
    if (info->value1 == GetLocalPlayerId()) m_localSlot = info->slot;
  }
  m_occupiedCount = static_cast<uint32_t>(players->players.size());
}

void MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(uint16_t room) {
  // The room-command channel queues its join commands (14, 15) here once it
  // exists; the number is kept for the self-join event.
  m_roomNumber = room;
}

// ---- Player updates ----

bool MOGClientSample::ApplyPlayerUpdate(uint16_t id, const uint8_t* body, uint32_t length) {
  // Works in two stages: the switch reads the body and queues writes, then the loop at the end
  // applies them to the matching member. A body that proves short half way through therefore
  // leaves the block untouched.
  CNetBodyReader r(body, length, "VORA_B2X_PLAYER_UPDATE");
  uint32_t characterId = 0;
  if (!r.ReadAt(4, characterId)) return false;

  // What the message writes: up to two (block offset, 32-bit value) pairs
  // and up to two byte fields, decided before any member is touched.
  struct Write {
    uint32_t offset;
    uint32_t size;
    uint32_t value;
  };
  // Nine is the largest need, reached by 0x8023 with its nine values.
  Write writes[9];
  int count = 0;
  auto add = [&](int64_t offset, uint32_t size, uint32_t value) {
    // The sum is taken in 64 bits, and the whole write must fit in the 464 bytes: four bytes at
    // offset 460 pass, at 461 they do not.
    if (offset < 0 || offset + size > static_cast<int64_t>(RoomSlotInfo::kBlockSize)) return false;
    writes[count++] = {static_cast<uint32_t>(offset), size, value};
    return true;
  };
  // Returns false in every case, so a branch can log and drop the message in one statement.
  auto dropIndex = [&](int k) {
    BREL_Print("Player update 0x%04x: index %d outside the character block, dropped\n", id, k);
    return false;
  };

  uint32_t v = 0;
  switch (id) {
    case 0x801c: {
      int8_t k = 0;
      if (!(r.ReadAt(8, v) && r.ReadAt(12, k))) return false;
      // The negative test cannot be left to add: k = -1 gives offset 164, which is inside the
      // block but before this array.
      if (k < 0 || !add(168 + 4 * k, 4, v)) return dropIndex(k);
      break;
    }
    case 0x801d: {
      uint8_t k = 0, a = 0, b = 0;
      if (!(r.ReadAt(8, v) && r.ReadAt(12, k) && r.ReadAt(13, a) && r.ReadAt(14, b))) return false;
      // The three arrays sit side by side (260, 308, 320): k stays inside
      // the first so that it never writes into its neighbours.
      if (k >= 12) return dropIndex(k);
      // With k = 5 the three writes go to offsets 280, 313 and 325.
      add(260 + 4 * k, 4, v);
      add(308 + k, 1, a);
      add(320 + k, 1, b);
      break;
    }
    case 0x801e:
      if (!r.ReadAt(8, v)) return false;
      add(216, 4, v);
      break;
    case 0x801f:
      if (!r.ReadAt(8, v)) return false;
      add(220, 4, v);
      break;
    case 0x8020: {
      int8_t k = 0;
      if (!(r.ReadAt(8, v) && r.ReadAt(12, k))) return false;
      if (k < 0 || !add(224 + 4 * k, 4, v)) return dropIndex(k);
      break;
    }
    case 0x8021: {
      uint32_t b = 0;
      int8_t k = 0;
      if (!(r.ReadAt(8, v) && r.ReadAt(12, b) && r.ReadAt(16, k))) return false;
      // The two arrays touch: 236 + 4 * 3 is 248, the start of the second, so k stops at 2.
      if (k < 0 || k >= 3) return dropIndex(k);
      add(236 + 4 * k, 4, v);
      add(248 + 4 * k, 4, b);
      break;
    }
    case 0x8023: {
      // Payload offsets 16 and 24 land swapped (344 and 340), as sent.
      static constexpr uint32_t kFrom[9] = {8, 12, 24, 16, 20, 28, 32, 36, 40};
      for (int i = 0; i < 9; ++i) {
        if (!r.ReadAt(kFrom[i], v)) return false;
        add(332 + 4 * i, 4, v);
      }
      break;
    }
    case 0x8024: {
      uint8_t b = 0;
      if (!r.ReadAt(8, b)) return false;
      add(376, 1, b);
      break;
    }
    case 0x8025: {
      uint16_t w = 0;
      int8_t k = 0;
      if (!(r.ReadAt(8, w) && r.ReadAt(12, k))) return false;
      if (k < 0 || !add(378 + 2 * k, 2, w)) return dropIndex(k);
      break;
    }
    case 0x8026:
      if (!r.ReadAt(8, v)) return false;
      // Sent before the member search, so this event goes out even when nobody in the room has
      // this character id.
      OnMannerUpdate(characterId, v);
      add(372, 4, v);
      break;
    default:
      return false;
  }

  for (int slot = 0; slot < kSlots; ++slot) {
    RoomSlotInfo& s = m_slots[slot];
    // A slot that was left keeps its old character id, so occupied is tested as well.
    if (!s.occupied || s.characterId != characterId) continue;
    for (int i = 0; i < count; ++i) {
      const Write& w = writes[i];
      if (w.size == 4)
        yb::StoreLE<uint32_t>(s.block + w.offset, w.value);
      else if (w.size == 2)
        yb::StoreLE<uint16_t>(s.block + w.offset, static_cast<uint16_t>(w.value));
      else
        s.block[w.offset] = static_cast<uint8_t>(w.value);
    }
    // Raised once, after all queued writes, so a listener does not see a half-applied update.
    OnRoomMemberUpdate(slot);
    break;
  }
  // Also true when no member matched: the message was well formed, it just concerns nobody in this
  // room.
  return true;
}

// ---- Item list and shop info ----

void MOGClientSample::OnMSG_BREL_DB2X_CHARACTERITEMLIST(uint32_t characterId, uint32_t count, CNetBytes items,
                                                        uint32_t present) {
  // The whole list is read before the character's items are replaced: a
  // list cut short (or a count the body cannot hold) is dropped and the
  // items the client has stay, instead of being cleared for a part.
  std::vector<SInventoryItem> list;
  // With present at 0 the body is not read, and the begin and end events below still go out with
  // no item between them.
  if (present) {
    CNetBodyReader r(items, "BREL_DB2X_CHARACTERITEMLIST");
    // The count comes from the message, so it is checked against the body before reserve allocates
    // room for it.
    if (!r.CheckCount(0, count, SInventoryItem::kBlockSize)) return;
    list.reserve(count);
    uint32_t pos = 0;
    for (uint32_t i = 0; i < count; ++i) {
      CNetBytes block;
      uint8_t attributeCount = 0;
      if (!r.BytesAt(pos, SInventoryItem::kBlockSize, block) || !r.ReadAt(pos + 137, attributeCount)) return;
      // The attribute count is one byte, so 255 entries hold the largest possible list.
      uint16_t attributes[255];
      for (uint32_t a = 0; a < attributeCount; ++a)
        if (!r.ReadAt(pos + SInventoryItem::kBlockSize + 2 * a, attributes[a])) return;  // logged by the reader
      list.emplace_back(block.data, attributes, attributeCount);
      // Items vary in length: one with 3 attributes takes its fixed block plus 6 bytes.
      pos += SInventoryItem::kBlockSize + 2u * attributeCount;
    }
  }
  OnCharacterItemListBegin(characterId);
  for (const SInventoryItem& item : list) OnCharacterItem(characterId, item);
  OnCharacterItemListEnd(characterId);
}

void MOGClientSample::OnMSG_BREL_DB2X_SHOPINFO(uint16_t shopId, CNetBytes body, uint32_t present) {
  if (!present) return;
  CNetBodyReader r(body, "BREL_DB2X_SHOPINFO");
  int16_t l1 = 0, l2 = 0, l3 = 0, n = 0;
  if (!(r.ReadAt(2, l1) && r.ReadAt(4, l2) && r.ReadAt(6, l3) && r.ReadAt(8, n))) return;
  // A negative length added to the unsigned offsets below would wrap to a huge position, so it is
  // refused first.
  if (l1 < 0 || l2 < 0 || l3 < 0 || n < 0) {
    r.Fail("negative length", 2);
    return;
  }
  SShopRecord shop;
  shop.shopId = shopId;
  // The texts sit where the client has always read them; each is cut to
  // its 64-byte area.
  const uint32_t at[3] = {10u, 32u + l1, 32u + l1 + l2};
  const int16_t len[3] = {l1, l2, l3};
  for (int t = 0; t < 3; ++t) {
    CNetBytes text;
    if (!r.BytesAt(at[t], static_cast<uint32_t>(len[t]), text)) return;
    CNetText copy;
    copy.AssignBounded(text.data, text.size, 32);
    // The copy leaves the terminator out, but texts[t] has 33 characters and starts zeroed, so 32
    // copied characters still end in a zero.
    std::copy(copy.c_str(), copy.c_str() + copy.length(), shop.texts[t]);
  }
  const uint32_t entries = 10u + l1 + l2 + l3;
  // Once all n entries of 20 bytes are known to fit, the reads in the loop need no check of their
  // own.
  if (!r.CheckCount(entries, static_cast<uint32_t>(n), 20)) return;
  for (int i = 0; i < n; ++i) {
    SShopEntry e;
    r.ReadAt(entries + 20u * i, e.key);
    r.ReadAt(entries + 20u * i + 4, e.a);
    r.ReadAt(entries + 20u * i + 5, e.b);
    // When a key appears twice, the later entry replaces the earlier one.
    shop.entries[e.key] = e;
  }
  // Reached only after the whole body was read; the early returns above drop the shop without an
  // event.
  OnShopInfo(shop);
}
