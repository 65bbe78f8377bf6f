// The test server's room changes outside a match: a member's move to a free
// seat (room command 11), a made room's member limit (command 18) and its
// settings (command 19), and the computer players of co-op rooms (modes 16
// to 20): the whole list when a member sits down (0x808f), the captain's
// draws (0x8084, answered to the room by 0x808d or refused by 0x808e), and
// those that leave (0x808c) or join (0x808b) when the room's mode changes.
#include <algorithm>
#include <string>

#include "Platform/ByteOrder.h"
#include "Platform/ExeDirectory.h"
#include "Platform/TextConvert.h"
#include "TestBody.h"
#include "TestServer.h"
#include "net/client/BrelMessageIds.h"

namespace coop = testserver_coop;

namespace {

constexpr uint16_t kAiJoin = 0x808b, kAiLeft = 0x808c, kAiUpdate = 0x808d, kAiOperFail = 0x808e, kAiInfo = 0x808f;
constexpr uint8_t kMoveSeat = 11, kUserLimit = 18, kSettings = 19;

}  // namespace

const std::vector<int32_t>& CTestServer::AiListIndices() {
  if (!m_aiListRead) {
    m_aiListRead = true;
    char dir[260] = {};
    yb::GetExeDirectory(dir, sizeof dir);
    const std::string path = std::string(dir) + "/Resource/1033/Export/AI_List.xml";
    m_aiListIndices = coop::LoadListIndices(path);
    if (m_aiListIndices.empty()) Log("the AI list %s does not read: no computer player can be drawn", path.c_str());
  }
  return m_aiListIndices;
}

int CTestServer::RoomModeOf(const RoomState& room) const {
  if (!room.made) return m_scenario.roomMode;
  return room.settings.size() >= 4 ? yb::LoadLE<uint16_t>(room.settings.data() + 2) : 0;
}

namespace {

// A page record {state, name, password, number, limit, players, ids,
// settings}: state 0 waiting, 2 playing.
std::vector<uint8_t> PageRecord(uint8_t state, const std::u16string& name, uint16_t key, uint8_t limit,
                                const std::vector<uint32_t>& members, const std::vector<uint8_t>& settings) {
  Body b;
  b.Put<uint8_t>(state)
      .Zeros(1)
      .Text64(name)
      .Put<uint8_t>(0)
      .Zeros(1)
      .Put<uint16_t>(key)
      .Zeros(2)
      .Put<uint8_t>(limit)
      .Put<uint8_t>(static_cast<uint8_t>(members.size()))
      .Zeros(2)
      .Put<uint32_t>(static_cast<uint32_t>(settings.size()));
  for (uint32_t id : members) b.Put<uint32_t>(id);
  return b.Raw(settings).bytes;
}

bool SinglePlayMode(int mode) { return mode == 5 || mode == 7 || (mode >= 11 && mode <= 14); }

// Whether a page of a mode (0 all, 15 the co-op modes) lists a room of a mode;
// co-op rooms belong to the co-op channels (the beginners' levels) alone.
bool PageListsMode(int page, int room, bool coopChannel = true) {
  if (SinglePlayMode(room) || (!coopChannel && coop::IsCoopMode(room))) return false;
  return page == 0 ? true : page == 15 ? coop::IsCoopMode(room) : room == page;
}

}  // namespace

std::vector<TestScenario::Channel> CTestServer::DefaultChannels() { return {{1, 10, "Beginners"}, {2, 20, "Experts"}}; }

bool CTestServer::InCoopChannel(const Peer& peer) const {
  const std::vector<TestScenario::Channel>& named = m_scenario.channels;
  const std::vector<TestScenario::Channel> channels = named.empty() ? DefaultChannels() : named;
  // A channel number is its place in the list, from 1; before a join, or in
  // a channel the list lacks, nothing is known to hide.
  if (peer.channel == 0 || peer.channel > channels.size()) return true;
  return channels[peer.channel - 1u].kind == kCoopChannelKind;
}

std::vector<std::vector<uint8_t>> CTestServer::ListedRooms(int mode, bool coopChannel) const {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& [key, r] : m_rooms) {
    std::vector<uint32_t> members;
    for (CNetSocketLink* link : r.slots) {
      auto peer = m_peers.find(link);
      if (link && peer != m_peers.end()) members.push_back(peer->second.player);
    }
    const int own = RoomModeOf(r);
    if ((members.empty() && !r.open) || !PageListsMode(mode, own, coopChannel)) continue;
    const std::vector<uint8_t> settings =
        r.made ? r.settings
               : Body().Put<int16_t>(static_cast<int16_t>(m_scenario.roomMap)).Put<uint16_t>(static_cast<uint16_t>(own)).bytes;
    out.push_back(PageRecord(r.running || r.loading ? 2 : 0,
                             r.made ? r.name : yb::Utf8ToUtf16("Room " + std::to_string(key)), key,
                             static_cast<uint8_t>(r.made ? r.limit : m_scenario.roomSize), members, settings));
  }
  return out;
}

void CTestServer::SendJoinFailed(CNetSocketLink* link, uint16_t code) {
  Send(link, BREL_B2F2C_ROOM_JOIN_FAILED, Body().Zeros(4).Put<uint16_t>(code).Zeros(2).bytes);
}

bool CTestServer::RoomKnown(uint16_t room) const {
  if (room == 0) return false;
  if (m_rooms.count(room) || room == m_scenario.quickStartRoom || room == m_scenario.inviteRoom) return true;
  constexpr uint16_t kLobbyRoomFirst = 11, kLobbyRoomLast = 13, kPageRoomFirst = 100, kPages = 256;
  return (room >= kLobbyRoomFirst && room <= kLobbyRoomLast) || (room >= kPageRoomFirst && room < kPageRoomFirst + kPages);
}

void CTestServer::OpenScenarioRoom(const TestScenario::OpenRoom& open) {
  RoomState& r = m_rooms[open.serial];
  r = RoomState{};
  r.made = true;
  r.open = true;
  r.limit = open.limit;
  r.name = yb::Utf8ToUtf16(open.name);
  r.settings = Body().Put<int16_t>(open.map).Put<uint16_t>(open.mode).bytes;
  if (coop::IsCoopMode(open.mode)) r.computers = coop::ComputersOf(open.mode);
}

uint16_t CTestServer::QuickStartRoomFor(int mode, bool coopChannel) const {
  const uint16_t fallback = static_cast<uint16_t>(m_scenario.quickStartRoom);
  // Mode 0 pages list the scenario's own room whatever its mode.
  if (m_scenario.roomMode == 0 || PageListsMode(mode, m_scenario.roomMode)) return fallback;
  for (const auto& [key, r] : m_rooms) {
    if (!r.open || r.running || r.loading || !PageListsMode(mode, RoomModeOf(r), coopChannel)) continue;
    const int seated = static_cast<int>(std::count_if(r.slots.begin(), r.slots.end(), [](auto* s) { return s != nullptr; }));
    if (seated < r.limit) return key;
  }
  return fallback;
}

std::vector<uint8_t> CTestServer::PageOwnRoom(int mode, uint8_t page) const {
  const uint16_t key = static_cast<uint16_t>(100 + page);
  // A room people sit in under that number stands instead, on the pages
  // of its own mode (and on no other: it is one room).
  auto room = m_rooms.find(key);
  if (room != m_rooms.end())
    for (CNetSocketLink* link : room->second.slots)
      if (link) return {};
  if (m_scenario.roomMode == 0) {
    constexpr uint8_t kItem = 2;
    if (mode != 0 && mode != kItem) return {};
    return PageRecord(static_cast<uint8_t>(page * 10 + 1), u"Page room", key, 1, {5000u + key * 10u},
                      {0x02, 0x00, kItem, 0x00});
  }
  if (!PageListsMode(mode, m_scenario.roomMode)) return {};
  return PageRecord(0, yb::Utf8ToUtf16("Room " + std::to_string(key)), key, static_cast<uint8_t>(m_scenario.roomSize), {},
                    Body()
                        .Put<int16_t>(static_cast<int16_t>(m_scenario.roomMap))
                        .Put<uint16_t>(static_cast<uint16_t>(m_scenario.roomMode))
                        .bytes);
}

int CTestServer::FreeSeat(const RoomState& room, int slot) const {
  auto taken = [&](int seat) {
    for (size_t i = 0; i < 6; ++i)
      if (room.slots[i] && room.seatOf[i] == seat) return true;
    return false;
  };
  const int mode = RoomModeOf(room);
  if (room.made && coop::IsCoopMode(mode)) {
    for (int n = 0; n < 3; ++n) {
      const int seat = coop::PersonPosition(mode, n);
      if (seat < 0) break;
      if (!taken(seat)) return seat;
    }
    return -1;
  }
  if (!taken(slot)) return slot;
  for (int seat = 0; seat < 6; ++seat)
    if (!taken(seat)) return seat;
  return -1;
}

void CTestServer::SendToRoom(const RoomState& room, uint16_t id, const std::vector<uint8_t>& body) {
  for (CNetSocketLink* member : room.slots)
    if (member) Send(member, id, body);
}

void CTestServer::SendComputers(CNetSocketLink* link, const RoomState& room) {
  Send(link, kAiInfo, coop::InfoBody(RoomModeOf(room), room.computers));
  for (const coop::SComputer& c : room.computers)
    Log("computer player %u at AI position %u: list index %u", c.id, c.aiPosition, c.listIndex);
}

void CTestServer::OnRoomChangeCommands(uint16_t roomKey, RoomState& r, uint8_t slot, const uint8_t* body,
                                       uint32_t length) {
  if ((!m_scenario.roomReady && !r.made) || r.running || r.loading || length < 8) return;
  for (uint32_t at = 8; at + 1 < length;) {
    const uint8_t size = body[at + 1];
    if (size < 2 || at + size > length) return;
    const uint8_t* d = body + at + 2;
    if (body[at] == kMoveSeat && size >= 4) {
      // {seat, current seat}: a co-op room numbers its people's seats.
      const int mode = RoomModeOf(r);
      const int seat = coop::IsCoopMode(mode) ? coop::PersonPosition(mode, d[0]) : d[0];
      const int limit = r.made ? r.limit : m_scenario.roomSize;
      bool free = seat >= 0 && seat < 6 && (coop::IsCoopMode(mode) || seat < limit);
      for (size_t i = 0; i < 6 && free; ++i) free = !(r.slots[i] && r.seatOf[i] == seat);
      if (free) {
        r.seatOf[slot] = static_cast<int8_t>(seat);
        Log("room %u: slot %u moves to seat %d", roomKey, slot, seat);
        SendSeats(r);
      } else {
        Log("room %u: slot %u may not move to seat %u", roomKey, slot, d[0]);
      }
    } else if (body[at] == kUserLimit && size >= 3 && r.made) {
      OnUserLimitCommand(roomKey, r, slot, d[0]);
    } else if (body[at] == kSettings && size >= 6 && r.made) {
      const int oldMode = RoomModeOf(r);
      if (r.settings.size() < 4) r.settings.resize(4, 0);
      std::copy(d, d + 4, r.settings.begin());
      const int mode = RoomModeOf(r);
      Log("room %u: map %d, mode %d", roomKey, yb::LoadLE<int16_t>(d), mode);
      SendToRoom(r, BREL_B2F2C_ROOM_ROOMDATA_UPDATE,
                 Body()
                     .Zeros(4)
                     .Put<uint16_t>(roomKey)
                     .Zeros(2)
                     .Put<uint32_t>(static_cast<uint32_t>(r.settings.size()))
                     .Raw(r.settings)
                     .bytes);
      if (coop::IsCoopMode(mode) && mode == oldMode) {
        // The same co-op settings again: the captain draws every computer
        // player anew.
        for (coop::SComputer& c : r.computers) c.listIndex = 0;
        for (CNetSocketLink* member : r.slots)
          if (member) SendComputers(member, r);
      } else if (coop::IsCoopMode(mode) || !r.computers.empty()) {
        const coop::SModeChange change = coop::ChangeMode(r.computers, mode, AiListIndices());
        for (const coop::SComputer& c : change.left) {
          Log("room %u: computer player %u leaves", roomKey, c.id);
          SendToRoom(r, kAiLeft, Body().Zeros(8).Put<uint32_t>(c.id).bytes);
        }
        for (const coop::SComputer& c : change.joined) {
          Log("room %u: computer player %u joins at AI position %u with list index %u", roomKey, c.id,
              c.aiPosition, c.listIndex);
          SendToRoom(r, kAiJoin, Body().Zeros(8).Raw(coop::EntryBytes(c)).bytes);
        }
      }
    }
    at += size;
  }
}

// Room command 18 {limit}: the captain's new member limit, told to the
// room by 0x203b. A limit below the members now in the room, outside 1 to
// 6, or from another member is refused without an answer; a co-op room's
// size follows its mode (command 19), so its limit stays.
void CTestServer::OnUserLimitCommand(uint16_t roomKey, RoomState& r, uint8_t slot, uint8_t limit) {
  const auto members = std::count_if(r.slots.begin(), r.slots.end(), [](CNetSocketLink* l) { return l; });
  const char* refusal = r.master != slot                  ? "not the captain"
                        : coop::IsCoopMode(RoomModeOf(r)) ? "a co-op room"
                        : limit < 1 || limit > 6          ? "no room size"
                        : limit < members                 ? "below the members"
                                                          : nullptr;
  if (refusal) {
    Log("room %u: member limit %u from slot %u refused: %s", roomKey, limit, slot, refusal);
    return;
  }
  r.limit = limit;
  Log("room %u: member limit %u", roomKey, limit);
  SendToRoom(r, BREL_B2F2C_ROOM_USERLIMIT_UPDATE, Body().Zeros(4).Put<uint16_t>(roomKey).Put<uint8_t>(limit).bytes);
}

void CTestServer::OnComputerChange(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length) {
  coop::SChange change;
  auto room = m_rooms.find(peer.room);
  if (!coop::ReadChange(body, length, change) || peer.room == 0 || room == m_rooms.end()) {
    Log("computer player change of %u bytes outside a room dropped", length);
    return;
  }
  RoomState& r = room->second;
  const coop::ChangeError error =
      coop::ApplyChange(r.computers, change, peer.room, r.master == peer.slot, AiListIndices());
  if (error != coop::kChangeOk) {
    Log("room %u: change of computer player %u to list index %u refused (%u)", peer.room, change.id,
        change.listIndex, static_cast<unsigned>(error));
    Send(link, kAiOperFail, Body().Zeros(4).Put<uint16_t>(coop::kOperationChange).Put<uint16_t>(error).bytes);
    return;
  }
  Log("room %u: computer player %u drawn: list index %u", peer.room, change.id, change.listIndex);
  coop::SComputer c{change.id, change.listIndex, change.aiPosition};
  SendToRoom(r, kAiUpdate, Body().Zeros(8).Raw(coop::EntryBytes(c)).bytes);
}
