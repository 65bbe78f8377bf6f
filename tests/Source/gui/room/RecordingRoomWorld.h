/*
 * Stands in for the network client behind IRoomWorld: a test fills the slots, seats and tables,
 * runs the room code against them, then checks what was asked for. Queries answer from those
 * fields or from fixed values. Requests append a line of text to one shared list in call order, so
 * a test can check their sequence as well as their content, while a few setters just store their
 * last value. Chat goes to a list of its own.
 */
#pragma once
// A room world for tests: the network client's room as plain arrays the
// test fills, every request and chat line recorded as text.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/AccountData.h"
#include "gui/GuiServices.h"
#include "gui/GlobalGUI.h"
#include "gui/community/ChatPanel.h"
#include "gui/room/RoomWorld.h"

// Nothing is answered as a server would: a recorded request leaves slots and seats as they were. A
// test that needs the outcome of a ready, a move or a kick changes the arrays itself.
class CRecordingRoomWorld : public IRoomWorld {
 public:
  // What a position holds, apart from who the member is. The slot is an index into slots, with -1
  // for an empty position; ready and role belong to the position, and Seat leaves both as they
  // stand.
  struct SSeat {
    int slot = -1;
    uint8_t ready = 0;
    int32_t role = 1;
  };

  // Seats a member: client slot, position, player and character id, name.
  RoomSlotInfo& Seat(int slot, int seat, uint32_t player, uint32_t character, const std::u16string& name,
                     uint8_t sex = 1) {
    RoomSlotInfo& s = slots[slot];
    // Starting from a fresh record keeps a previous member's fields from showing through when a
    // slot is used again.
    s = RoomSlotInfo();
    s.occupied = 1;
    s.playerId = player;
    s.characterId = character;
    s.slotIndex = static_cast<uint8_t>(slot);
    s.seat = static_cast<int8_t>(seat);
    s.hasLook = 1;
    yb::StoreLE<uint32_t>(s.block, character);
    // The name lies in the block as 16-bit little-endian units from offset 4, after the four bytes
    // of the character id. At most 31 units are copied, so the last possible one starts at offset
    // 64; longer names are cut.
    for (size_t i = 0; i < name.size() && i < 31; ++i) yb::StoreLE<uint16_t>(s.block + 4 + 2 * i, name[i]);
    s.block[164] = sex;
    // A negative seat leaves the member in a slot but at no position. An earlier position keeps
    // its link to the slot, so moving a member takes an Unseat first.
    if (seat >= 0) seats[seat].slot = slot;
    return s;
  }
  // Frees the positions that point at the slot, putting ready and role back to their defaults. In
  // the slot record just the occupied mark is cleared, so Slot still returns a pointer with the
  // old ids in it.
  void Unseat(int slot) {
    for (auto& st : seats)
      if (st.slot == slot) st = SSeat();
    slots[slot].occupied = 0;
  }
  // Hands over the requests recorded since the last call and leaves the list empty, so successive
  // steps of a test are checked apart. Chat lines are not touched.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(sent);
    return out;
  }

  // Null means an index outside 0 to 5. A free slot still gives a pointer, and the caller has to
  // look at occupied.
  const RoomSlotInfo* Slot(int slot) const override { return slot >= 0 && slot < 6 ? &slots[slot] : nullptr; }
  const RoomSlotInfo* SlotAtSeat(int seat) const override {
    if (seat < 0 || seat >= 6 || seats[seat].slot < 0) return nullptr;
    return &slots[seats[seat].slot];
  }
  int LocalSeat() const override {
    // The check on localSlot matters because empty seats also hold -1: without it, a test with no
    // local member would be found at the first empty position.
    for (int i = 0; i < 6; ++i)
      if (seats[i].slot == localSlot && localSlot >= 0) return i;
    return -1;
  }
  uint8_t SeatState(int seat) const override { return seat >= 0 && seat < 6 ? seats[seat].ready : 0; }
  int32_t SeatRole(int seat) const override { return seat >= 0 && seat < 6 ? seats[seat].role : 1; }
  int32_t LocalSlotIndex() const override { return localSlot; }
  uint32_t LocalPlayerId() const override { return localPlayer; }
  // The local player is 0 without needing an entry; a player the test gave no ping reads as -3.
  int32_t PeerPing(uint32_t player) const override {
    if (player == localPlayer) return 0;
    auto it = pings.find(player);
    return it == pings.end() ? -3 : it->second;
  }
  bool PeerToPeer() const override { return peerToPeer; }
  int32_t SetAiSlotInfo(int32_t mode, uint16_t aiPosition, const SAiSlotRecord& record) override {
    // Recorded before the arguments are checked, so refused calls also show up in sent and lastAi.
    sent.push_back("ai slot " + std::to_string(aiPosition));
    lastAi = record;
    // The mode is checked first: a bad mode with a bad position gives -2, not -3. Both checks keep
    // the table lookup below in bounds.
    if (mode < 16 || mode > 20) return -2;
    if (aiPosition > 5) return -3;
    static const int kLayout[5][6] = {{-1, -1, 1, -1, -1, -1}, {-1, -1, 1, 3, -1, -1}, {-1, -1, 2, 3, -1, -1},
                                      {-1, -1, -1, 1, 3, 5},   {-1, 2, 4, 1, 3, 5}};
    // Rows are modes 16 to 20, columns the position. Mode 17 at position 3 reads row 1, column 3
    // and returns 3; mode 20 at position 0 returns -1.
    return kLayout[mode - 16][aiPosition];
  }
  void ResetRoomSlots() override { sent.push_back("reset slots"); }

  void SendReady() override {
    // Records only for a seated local member whose ready state is 0. The state is not set here, so
    // a second call records again unless the test has changed the seat.
    if (LocalSeat() >= 0 && !SeatState(LocalSeat())) sent.push_back("ready");
  }
  void SendUnready() override {
    // Needs a state of exactly 1; with any other nonzero value neither this nor SendReady records
    // anything.
    if (LocalSeat() >= 0 && SeatState(LocalSeat()) == 1) sent.push_back("unready");
  }
  void SendSettings(int16_t map, uint16_t mode) override {
    sent.push_back("settings " + std::to_string(map) + " " + std::to_string(mode));
  }
  void SendPositionChange(uint8_t slot) override { sent.push_back("change " + std::to_string(slot)); }
  void RequestMoveSeat(int seat, int mode) override {
    sent.push_back("move to " + std::to_string(seat) + " " + std::to_string(mode));
  }
  void SendRole(uint32_t role) override { sent.push_back("role " + std::to_string(role)); }
  void SendUserLimit(uint8_t limit) override { sent.push_back("limit " + std::to_string(limit)); }
  void SendKick(int slot) override { sent.push_back("kick " + std::to_string(slot)); }
  void SendRoomName(const std::u16string& name) override { sent.push_back("name " + yb::Utf16ToUtf8(name)); }
  void SendRoomPassword(const std::u16string& pw) override { sent.push_back("password " + yb::Utf16ToUtf8(pw)); }
  void SendUseItem(uint32_t serial) override { sent.push_back("use " + std::to_string(serial)); }
  void SendUseItemToChar(uint32_t serial, uint32_t target) override {
    sent.push_back("use " + std::to_string(serial) + " on " + std::to_string(target));
  }
  void WhisperTo(const std::u16string& name) override { sent.push_back("whisper " + yb::Utf16ToUtf8(name)); }
  void AddFriend(uint32_t id) override { sent.push_back("add friend " + std::to_string(id)); }
  SCharacterRecord* CurrentRecord() override { return &record; }
  std::u16string ClubName(int32_t id) const override { return u"Club " + yb::Utf8ToUtf16(std::to_string(id)); }
  // Two 16-bit numbers packed in one value, 501 in the high half and 502 in the low; clubs other
  // than 7 get 0.
  uint32_t ClubEmblem(int32_t id) const override { return id == 7 ? (501u << 16) | 502u : 0; }
  std::vector<int32_t> MapList(int type) const override { return type == 4 ? coopMaps : maps; }
  std::string MapImage(int32_t id) const override { return "set:maps image:" + std::to_string(id); }
  std::string MapPreviewFolder(int32_t id) const override { return id == 8 ? "Resource/map/preview8" : ""; }
  bool MapGoalkeeper(int32_t id, std::string& model, std::string& folder) const override {
    model = "gk" + std::to_string(id);
    folder = "Resource/goalkeeper/gk" + std::to_string(id);
    return true;
  }
  void SendLeaveRoom() override { sent.push_back("leave"); }
  void SendAiChange(uint32_t room, uint32_t id, uint16_t index, uint8_t pos) override {
    sent.push_back("ai change " + std::to_string(room) + " " + std::to_string(id) + " " + std::to_string(index) +
                   " " + std::to_string(pos));
  }
  void SendPlayerState(uint16_t location) override { sent.push_back("state " + std::to_string(location)); }
  void SendRoomChat(const std::vector<uint32_t>& to, const std::u16string& text) override {
    sent.push_back("chat " + std::to_string(to.size()) + " " + yb::Utf16ToUtf8(text));
  }
  void SystemLine(const std::u16string& text) override { lines.push_back(yb::Utf16ToUtf8(text)); }
  // As the chat does: a line goes when its said text is one of these; the
  // chat panel of a test that has one drops them too.
  void DropChatLines(const std::vector<std::u16string>& texts) override {
    // The panel is reached through the global GUI, which is null in tests that build none; then
    // just the recorded lines are filtered.
    if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->DropLines(texts);
    for (const std::u16string& t : texts) {
      const std::string said = yb::Utf16ToUtf8(t);
      std::erase_if(lines, [&](const std::string& l) {
        // Compares the end of the line, since ChatLine puts the sender and type in front: "Ann
        // (3): Hello" goes for the text "Hello". The size test comes first because the unsigned
        // subtraction would wrap on a shorter line. An empty text matches all lines.
        return l.size() >= said.size() && l.compare(l.size() - said.size(), said.size(), said) == 0;
      });
    }
  }
  void ChatLine(const std::u16string& sender, const std::u16string& text, int type) override {
    lines.push_back(yb::Utf16ToUtf8(sender) + " (" + std::to_string(type) + "): " + yb::Utf16ToUtf8(text));
  }
  int FrameRate() const override { return 2; }
  std::u16string Text(int id) override {
    switch (id) {
      case 2100: return u"Normal";
      case 2118: return u"Co-op";
      case 2165: return u"%s entered.";
      case 2167: return u"%s changes to be the captain.";
      case 2168: return u"Game starts in %d seconds.";
      case 4360: return u"Game starts in 1 second.";
      case 2169: return u"[Secret]";
      case 2160: return u"Captain changed game mode.";
      case 2161: return u"Captain changed the map to %s.";
      case 2375: return u"The next match plays on %s.";
      case 2170: return u"You can not change to this VS mode with current player number.";
      case 2361: return u"People only: computer players join rooms for one (0/1) and Co-op.";
      case 2342: return u"Playing alone: computer players take the other places when the match starts.";
      case 2362: return u"Computer players take the free places when the match starts.";
      // These texts come from the installed GUI services, so a test that reaches them must have a
      // GetResString set there.
      case 2365: case 2366: case 2367: case 4640: case 5012: return GuiServices().GetResString(id);  // the shipped table's
      // The maps' names (8999 the random one).
      default: return id >= 8999 && id < 9100 ? u"Map " + yb::Utf8ToUtf16(std::to_string(id - 9000)) : u"";
    }
  }
  void ReArmGameStart() override { sent.push_back("rearm"); }
  void ClearMatchFlags() override { sent.push_back("clear flags"); }
  void StartGameWhenPeersReady() override { sent.push_back("start when peers ready"); }
  // Keeps just the seat count; preparedSeats stays at -1 until a match has been prepared.
  void PrepareMatch(const SRoomMatchSetup&, int seats) override { preparedSeats = seats; }
  int preparedSeats = -1;
  uint32_t CurrentCharacterId() const override { return character; }
  uint32_t LobbyKind() const override { return lobbyKind; }
  uint32_t EventRole() const override { return 2; }
  int16_t EventId() const override { return 9; }
  std::vector<int32_t> AiListIndices() const override {
    std::vector<int32_t> keys;
    // The map is ordered by key, so the indices come out ascending whatever order the test added
    // them in.
    for (const auto& [k, v] : aiList) keys.push_back(k);
    return keys;
  }
  SRoomAiTables AiTables(int32_t index) const override {
    SRoomAiTables t;
    auto it = aiList.find(index);
    // An unknown index returns the tables as default-constructed, with nothing filled in.
    if (it == aiList.end()) return t;
    // Points into aiList itself, so the result is good only while that entry stays in the map.
    // Avatar and emblem are one shared object each, the same for all entries.
    t.entry = &it->second;
    t.attribute = t.item = true;
    t.avatar = &avatar;
    t.emblem = &emblem;
    return t;
  }
  // The id is ignored, and WriteRole records without storing, so a read after a write still gives
  // the test's storedRole.
  uint32_t ReadRole(uint32_t) override { return storedRole; }
  void WriteRole(uint32_t id, uint32_t role) override {
    sent.push_back("write role " + std::to_string(id) + "=" + std::to_string(role));
  }
  void SetCoopFlag(bool on) override { coop = on; }
  void SetGameModeKind(int kind) override { modeKind = kind; }
  void HandOverToMatch() override { sent.push_back("hand over"); }
  // The array reference fixes the count at six, so the recorded line holds the team followed by
  // exactly six ids, unused ones included.
  void SetMatchPlayers(uint32_t team, const int32_t (&ids)[6]) override {
    std::string s = "players " + std::to_string(team);
    for (int32_t id : ids) s += " " + std::to_string(id);
    sent.push_back(s);
  }

  // Indexed by client slot, while seats is indexed by position; the slot number in a seat is the
  // link between them, and Seat and Unseat keep the two in step.
  RoomSlotInfo slots[6];
  SSeat seats[6];
  int localSlot = -1;
  uint32_t localPlayer = 0;
  uint32_t character = 0;
  SCharacterRecord record;
  std::vector<int32_t> maps, coopMaps;
  uint32_t lobbyKind = 1;
  uint32_t storedRole = 1;
  bool peerToPeer = true;
  bool coop = false;
  int modeKind = 0;
  std::map<uint32_t, int32_t> pings;
  std::map<int32_t, SAIListInfo> aiList;
  SQuestAvatar avatar;
  SQuestEmblem emblem;
  SAiSlotRecord lastAi;
  std::vector<std::string> sent;
  std::vector<std::string> lines;
};
