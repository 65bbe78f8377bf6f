#pragma once
// What the room screen reaches outside the GUI: the network client's room
// (member slots, seats, the local player, peer pings), its room requests
// and chat, the account's character and channel, the computer-player
// tables, role.ini and the hand-over of a started match. The program's
// implementation (CClientRoomWorld) goes to the game client and the data
// manager; tests hand the screen a recording one. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/client/MOGClientSample.h"  // RoomSlotInfo, SAiSlotRecord
#include "data/QuestTables.h"

// One computer player of the AI list with what its tables give.
struct SRoomAiTables {
  const SAIListInfo* entry = nullptr;
  const SQuestAvatar* avatar = nullptr;
  const SQuestEmblem* emblem = nullptr;
  bool attribute = false;
  bool item = false;
};

class IRoomWorld {
 public:
  virtual ~IRoomWorld() = default;

  // ---- The network client's room ----
  virtual const RoomSlotInfo* Slot(int slot) const = 0;      // by client slot 0-5
  virtual const RoomSlotInfo* SlotAtSeat(int seat) const = 0;  // by position 0-5
  virtual int LocalSeat() const = 0;                           // -1 not seated
  virtual uint8_t SeatState(int seat) const = 0;               // 0 not ready, 1 ready
  virtual int32_t SeatRole(int seat) const = 0;
  virtual int32_t LocalSlotIndex() const = 0;
  virtual uint32_t LocalPlayerId() const = 0;
  // 0 for the local player, -3 for one the client does not know.
  virtual int32_t PeerPing(uint32_t playerId) const = 0;
  virtual bool PeerToPeer() const = 0;
  virtual int32_t SetAiSlotInfo(int32_t mode, uint16_t aiPosition, const SAiSlotRecord& record) = 0;
  virtual void ResetRoomSlots() = 0;

  // ---- Requests ----
  virtual void SendReady() = 0;    // room command 12
  virtual void SendUnready() = 0;  // room command 13
  virtual void SendSettings(int16_t mapId, uint16_t mode) = 0;  // room command 19
  virtual void SendPositionChange(uint8_t clientSlot) = 0;       // room command 20
  virtual void RequestMoveSeat(int seat, int mode) = 0;          // room command 11, to a free seat
  virtual void SendRole(uint32_t role) = 0;                      // room command 24
  virtual void SendUserLimit(uint8_t limit) = 0;                 // room command 18
  // Room commands 16 and 17: 32 UTF-16 units, the text (at most 31) and zeros.
  virtual void SendRoomName(const std::u16string& name) = 0;
  virtual void SendRoomPassword(const std::u16string& password) = 0;
  // The item cards: each marks its pending bit in the client first.
  virtual void SendUseItem(uint32_t serial) = 0;
  virtual void SendUseItemToChar(uint32_t serial, uint32_t characterId) = 0;
  // The chat panel's whisper partner and the friend list's add request.
  virtual void WhisperTo(const std::u16string& name) = 0;
  virtual void AddFriend(uint32_t characterId) = 0;
  virtual void SendKick(int clientSlot) = 0;
  virtual void SendLeaveRoom() = 0;
  virtual void SendAiChange(uint32_t room, uint32_t aiId, uint16_t index, uint8_t aiPosition) = 0;
  virtual void SendPlayerState(uint16_t location) = 0;
  // Room chat to the given character ids; the text is at most 126
  // characters (the one-byte length of the wire).
  virtual void SendRoomChat(const std::vector<uint32_t>& recipients, const std::u16string& text) = 0;
  // A "System" line in the chat.
  virtual void SystemLine(const std::u16string& text) = 0;
  // Takes the lines that said one of these texts out of the chat's views.
  virtual void DropChatLines(const std::vector<std::u16string>& texts) = 0;
  // A chat line from a named sender of a message type (1 a member's line).
  virtual void ChatLine(const std::u16string& sender, const std::u16string& text, int type) = 0;
  // The tuning frame rate ("fps" of the game settings).
  virtual int FrameRate() const = 0;
  virtual std::u16string Text(int id) = 0;

  // ---- The client's match flags ----
  virtual void ReArmGameStart() = 0;
  virtual void ClearMatchFlags() = 0;
  virtual void StartGameWhenPeersReady() = 0;

  // ---- Account, channel, tables ----
  virtual uint32_t CurrentCharacterId() const = 0;
  // The current character's record (its cards), null when none.
  virtual struct SCharacterRecord* CurrentRecord() = 0;
  virtual uint32_t LobbyKind() const = 0;  // 6: an event channel
  virtual uint32_t EventRole() const = 0;
  virtual int16_t EventId() const = 0;
  // The map ids of a map-table list (0 the room's maps, 4 the co-op maps)
  // and a map's picture ("" when the table has no such map).
  virtual std::vector<int32_t> MapList(int type) const = 0;
  virtual std::string MapImage(int32_t mapId) const = 0;
  // The resource folder of a map's room preview ("" for none).
  virtual std::string MapPreviewFolder(int32_t mapId) const = 0;
  // A map's goalkeeper model and its resource folder (false: no such map).
  virtual bool MapGoalkeeper(int32_t mapId, std::string& model, std::string& folder) const = 0;
  // A club's name and its emblem (front item id high, back item id low; 0 none).
  virtual std::u16string ClubName(int32_t clubId) const = 0;
  virtual uint32_t ClubEmblem(int32_t clubId) const = 0;
  // The AI list's indices in ascending order.
  virtual std::vector<int32_t> AiListIndices() const = 0;
  virtual SRoomAiTables AiTables(int32_t listIndex) const = 0;

  // ---- role.ini ----
  virtual uint32_t ReadRole(uint32_t characterId) = 0;  // 1 when none is stored
  virtual void WriteRole(uint32_t characterId, uint32_t role) = 0;

  // ---- Hand-over of a started match ----
  virtual void SetCoopFlag(bool on) = 0;
  virtual void SetGameModeKind(int kind) = 0;
  // The normal match's records from the room (people, the room's computer
  // players, computer players on the other seats below `seats`) and the
  // game's rule code; before the hand-over.
  virtual void PrepareMatch(const struct SRoomMatchSetup& /*setup*/, int /*seats*/) {}
  virtual void HandOverToMatch() = 0;
  virtual void SetMatchPlayers(uint32_t teamSizeIndex, const int32_t (&ids)[6]) = 0;
};

// A room chat text as the wire carries it: UTF-16 with its terminator,
// cut to the 126 characters whose byte count still fits the one-byte length.
std::vector<uint8_t> RoomChatBytes(const std::u16string& text);

// The normal match's room record from the room's game start: map, room,
// name, mode (the game type index), start value, lobby kind and seats.
struct SNormalMatchRoom;
SNormalMatchRoom NormalMatchRoomOf(const struct SRoomMatchSetup& setup, int seats);

// The program's room world: the game client, the data manager, the GUI
// state and the communication manager, each through its global pointer
// (a missing one answers empty and sends nothing).
IRoomWorld& ProgramRoomWorld();
