#pragma once
// What the login, lobby and room-list screens ask of the network client and
// the data manager: the requests they send and the few values they read.
// The game's implementation (StageLobbyScreens.cpp) forwards to the game
// client and data manager; tests install a recording one.
#include <cstdint>
#include <string>
#include <vector>

class CChannelInfo;

class ILobbyScreenClient {
 public:
  virtual ~ILobbyScreenClient() = default;
  // ---- Requests ----
  virtual void SendMsg8090() = 0;
  virtual void SendEnterLobby() = 0;  // 0x3002: the channel list
  virtual void SendMsg80AE() = 0;
  virtual void SendMsg3042() = 0;
  virtual void SendJoinLobby(uint16_t channel) = 0;
  virtual void SendLobbyEventRequest(uint16_t channel) = 0;
  virtual void SendLobbyEventRequest2(uint16_t channel) = 0;
  virtual void SendLeaveToChannel() = 0;  // 0x3004
  // Set by the options' change of character before it leaves the channel:
  // the channel left then leads to the character selection, not the list.
  virtual void SetBackToCharacterSelection(bool /*on*/) {}
  virtual bool BackToCharacterSelection() const { return false; }
  virtual void SendRequestRoomPage(uint8_t mode, uint8_t page, uint8_t third) = 0;
  virtual void SendJoinRoom(uint16_t room, const char16_t* password) = 0;
  virtual void SendQuickStart(uint16_t mode) = 0;
  // Null password: none.
  virtual void SendRoomRequest(const char16_t* name, const char16_t* password, int playerCode, uint16_t mapId,
                               uint16_t mode) = 0;

  // ---- Values ----
  // True while the link to the game server is up.
  virtual bool IsConnected() const = 0;
  // The level of the current character (1 without one).
  virtual int PlayerLevel() const = 0;
  // The current character's lobby privilege byte.
  virtual bool LobbyPrivileged() const = 0;
  // The current character index (-1 none) and the account's default slot.
  virtual int CurrentCharacter() const = 0;
  virtual int DefaultCharacterSlot() const = 0;
  virtual void SetConfirmedCharacterSlot(int slot) = 0;
  // A character record's update and item update states.
  virtual void CharacterUpdateStates(int record, int& update, int& updateItem) const = 0;
  // The front-end lists received (club list, level list).
  virtual int FrontEndListCount() const = 0;
  // Whether the account data reached the character records; the request
  // for it again (0x3014): the client asks for it when the level table
  // arrives, which can be before any screen takes the reply.
  virtual bool AccountDataArrived() const { return true; }
  virtual void SendAccountDataRequest() {}
  // The data manager's current channel.
  virtual CChannelInfo& CurrentChannel() = 0;
  // The map ids of a map-list type (0 normal, 4 co-op).
  virtual std::vector<int> MapList(int type) const = 0;
  virtual std::string MapIcon(int mapId) const = 0;
  // The create panel's picture of a map (an image reference) and its title.
  virtual std::string MapImage(int /*mapId*/) const { return {}; }
  virtual std::string MapTitle(int /*mapId*/) const { return {}; }
  // The folder of the create panel's 3D preview of a map ("" for none).
  virtual std::string MapCreatePreview(int /*mapId*/) const { return {}; }
  virtual int FrameIndex() const = 0;
  virtual int TuningFps() const = 0;
};

// The client the screens use; null until installed (the screens then send
// nothing and read defaults).
ILobbyScreenClient* LobbyScreenClient();
void SetLobbyScreenClient(ILobbyScreenClient* client);
