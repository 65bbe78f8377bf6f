#pragma once
// The lists the network library keeps for the lobby and room screens, and
// the records it hands to the add and update handlers:
//   MOGGameChannelInfo          channels with their lobbies
//   MOGGameLobbyPlayerInfoList  players of the current lobby
//   MOGGameLobbyRoomInfo        rooms of the current lobby
//   MOGLobbyWaitRoomPageInfo    the current page of the waiting-room list
//   MOGGameRoomPlayerList       players of the room the player is in
// Full list messages replace a kept list; single additions and updates are
// decoded into a record for the handler and never applied here (the handler
// decides). The decoders walk entries only inside the received body: an
// entry that would run past it ends the walk with a log line.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/ChannelInfo.h"

class MOGClient;

// The lobby records of a channel are the game's channel records
// (CChannelInfo): id, name, player count, capacity and, as the channel
// number, the lobby index.
struct MOGChannelEntry {
  uint16_t key = 0;
  std::u16string name;
  std::map<uint32_t, CChannelInfo> lobbies;
};

class MOGGameChannelInfo {
 public:
  size_t GetCount() const { return channels.size(); }
  const MOGChannelEntry* GetDefaultChannel() const;
  void Clear() { channels.clear(); }
  std::map<uint16_t, MOGChannelEntry> channels;
};

class MOGLobbyPlayerInfo {
 public:
  virtual ~MOGLobbyPlayerInfo() = default;
  uint32_t playerId = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t dataLength = 0;
  std::vector<uint8_t> data;  // owned copy; empty when the length is 0
};

class MOGPlayerInfo {
 public:
  virtual ~MOGPlayerInfo() = default;
  uint8_t slot = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t dataLength = 0;
  std::vector<uint8_t> data;  // owned copy
  uint8_t master = 0;         // 1 for the room master
};

// One room. In a kept list roomData points at the list's own copy; in a
// record handed to the add or update handler it points into the message
// body and is valid only during the call.
struct MOGRoomRecord {
  uint32_t index = 0;
  std::u16string name;
  uint8_t value = 0;
  uint16_t roomKey = 0;
  uint32_t value2 = 0;
  uint32_t playerCount = 0;
  const uint8_t* roomData = nullptr;
  uint32_t roomDataLength = 0;
  std::set<uint32_t> playerIds;
  std::vector<uint8_t> ownedData;
};

class MOGGameLobbyPlayerInfoList {
 public:
  void Clear() { players.clear(); }
  std::map<uint32_t, std::unique_ptr<MOGLobbyPlayerInfo>> players;
};

class MOGGameLobbyRoomInfo {
 public:
  void Clear() { rooms.clear(); }
  std::u16string text1;
  std::u16string text2;
  uint16_t value = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t roomCount = 0;
  std::map<uint16_t, MOGRoomRecord> rooms;
};

class MOGLobbyWaitRoomPageInfo {
 public:
  void Clear() { rooms.clear(); }
  uint16_t value = 0;
  uint8_t roomCount = 0;
  uint8_t value1 = 0;
  uint8_t value2 = 0;
  uint8_t value3 = 0;
  std::map<uint16_t, MOGRoomRecord> rooms;
};

class MOGGameRoomPlayerList {
 public:
  void Clear() { players.clear(); }
  uint32_t roomNumber = 0;
  std::map<uint32_t, std::unique_ptr<MOGPlayerInfo>> players;
};

// The decoding routines the list messages' receive callbacks call. Each
// takes the message body; the full-list ones rebuild the client's kept list
// and call its list handler, the single-record ones call the record handler.
void OnMSG_Channel_GameInfoUpdate(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Channel_LobbyInfoUpdate(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Lobby_PlayerList(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Room_PlayerList(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Lobby_RoomList(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Lobby_RoomPage(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Lobby_PlayerAdd(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Lobby_PlayerUpdate(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Room_PlayerJoin(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Room_PlayerUpdate(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Lobby_RoomAdd(MOGClient& client, const uint8_t* body, uint32_t length);
void OnMSG_Lobby_RoomUpdate(MOGClient& client, const uint8_t* body, uint32_t length);
