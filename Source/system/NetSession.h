#pragma once
// The in-match session: the game's entry point for match commands and the
// per-frame network poll. Match code sends a command on one of four slots
// (channel ids 26 to 29); the session routes it by the game client's match
// link mode: into the server's room-command stream (1) or the lockstep
// manager's entry (2). Commands that come back, from either, arrive at the
// slot's channel link, which queues them on its channel (when enabled) and
// tells the listener match code has set.
#include <cstdint>

#include "net/lockstep/MatchComm.h"
#include "net/lockstep/RoomCommandStream.h"

class CNetChannel;
class CMatchComm;
class ListnPool;

// Told about every command a channel link receives.
class INetChannelListener {
 public:
  virtual ~INetChannelListener() = default;
  virtual void OnChannelCommand(int player, const uint8_t* data, uint8_t size) = 0;
};

// One channel slot: the receiver that the lockstep manager's dispatch and
// the room-command stream both call.
class CNetChannelLink : public IMatchChannelHandler, public CRoomCommandHandler {
 public:
  CNetChannelLink() : CRoomCommandHandler(0) {}
  void SetChannelId(int id) {
    m_nChannelId = id;
    m_nCommand = static_cast<uint8_t>(id);
  }
  int GetId() const { return m_nChannelId; }

  void OnReceive(int player, const uint8_t* data, uint8_t size) override;
  void OnCommand(int slot, const uint8_t* data, uint32_t length) override {
    OnReceive(slot, data, static_cast<uint8_t>(length > 255 ? 255 : length));
  }

  int m_nChannelId = 0;
  uint8_t m_bEnabled = 0;
  CNetChannel* m_pChannel = nullptr;
  INetChannelListener* m_pListener = nullptr;
  int m_nLastPlayer = 0;
  const uint8_t* m_pLastData = nullptr;
  uint8_t m_nLastSize = 0;
  int m_nLastFrame = 0;
};

class CNetSession {
 public:
  static constexpr int kSlots = 4;
  static constexpr int kFirstChannel = 26;

  CNetSession();
  virtual ~CNetSession() = default;
  CNetSession(const CNetSession&) = delete;
  CNetSession& operator=(const CNetSession&) = delete;

  // Creates the channel pools (their messages drawing on the record pool,
  // when one is set), binds links 0-2 to the channels and hands the four
  // links to the room-command stream's handler table.
  virtual void Attach();
  // The game system's record pool, set before Attach.
  void SetRecordPool(ListnPool* records) { m_pRecords = records; }
  virtual void Detach() {}
  virtual void Poll() = 0;
  virtual void Stop() {}
  // Slot 0-3; any other is fatal.
  virtual void SendCommand(const uint8_t* data, uint32_t size, int slot) = 0;

  void EnableChannels(bool enabled);
  // Links 0-2 with the lockstep manager (channel 29 is not registered).
  void RegisterChannels(CMatchComm* comm);
  void SetChannelListener(INetChannelListener* listener, int slot);
  // The game client's room-command stream (mode 1 sends go there).
  void SetRoomCommandStream(CRoomCommandStream* stream) { m_pRoomStream = stream; }

  const CNetChannelLink& Link(int slot) const { return m_links[slot]; }
  CNetChannelLink& LinkAt(int slot) { return m_links[slot]; }
  bool IsAttached() const { return m_bAttached; }

  std::uint8_t m_bActive = 1;

 protected:
  CNetChannelLink m_links[kSlots];
  bool m_bAttached = false;
  CRoomCommandStream* m_pRoomStream = nullptr;
  ListnPool* m_pRecords = nullptr;
};
