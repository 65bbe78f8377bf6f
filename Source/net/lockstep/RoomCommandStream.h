#pragma once
// CRoomCommandStream: the small room commands that clients exchange through
// the game server, and the room data the server answers with.
//
// A room command is {command number, total length (data + 2), data}; the
// two bytes {0, 2} are the frame marker. Outside a match each command goes
// out alone at once; during a match commands are batched behind the marker
// of their frame and the batch leaves every frames-per-send frames (every
// frame in a peer-to-peer match); a batch of markers alone is dropped.
//
// During a match the server sends frame bundles (room data kind 2): per
// member, groups of that member's room commands. Bundles are split into six
// member queues of frames; every bundle is equalised so all six queues hold
// the same number of frames, and one frame of every member is taken per
// frame step and handed to the match command handlers (numbers above 25).
//
// Received bundles are checked whole before any of it is queued: a group or
// command running past the bundle, a length byte below 2 or a member slot
// of 6 or more drops the bundle. A command whose data would not fit its
// length byte is refused, not wrapped.
//
// The owner (the game-level client) provides the transport and the room
// events through IRoomCommandHost. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "net/transport/DataQue.h"

class CMatchRandom;
class CFramePacer;

class IRoomCommandHost {
 public:
  virtual ~IRoomCommandHost() = default;
  // The base client's room-data send (0x300c).
  virtual void SendRoomData(const uint8_t* data, uint32_t length) = 0;
  virtual void OnRoomMessage(int8_t /*sender*/, const uint8_t* /*text*/, uint8_t /*length*/) {}
  virtual void OnGameInit(uint32_t /*value*/) {}
  virtual void OnGameStart(uint8_t /*peerToPeer*/) {}
  virtual void OnGameResult(const uint8_t* /*result*/, uint32_t /*length*/) {}
  virtual void OnGamePlayerLoaded(int8_t /*slot*/) {}
  // Room data kind 5: six 8-byte seat entries {slot, ready, 2 unread, role}.
  virtual void UpdateSeats(const uint8_t* /*entries*/) {}
  // Room data kind 6.
  virtual void NotifyRoomJoined() {}
  // Whether a seat is free (slot -1), for the move-seat request.
  virtual bool IsSeatFree(int /*seat*/) { return false; }
};

// A match command handler: registered under its command byte (above 25).
class CRoomCommandHandler {
 public:
  explicit CRoomCommandHandler(uint8_t command) : m_nCommand(command) {}
  virtual ~CRoomCommandHandler() = default;
  // data is null and length 0 for a command without data.
  virtual void OnCommand(int slot, const uint8_t* data, uint32_t length) = 0;
  uint8_t Command() const { return m_nCommand; }

 protected:
  uint8_t m_nCommand;
};

class CRoomCommandStream {
 public:
  static constexpr int kMembers = 6;
  static constexpr uint32_t kMaxCommandData = 253;
  static constexpr uint8_t kFirstMatchCommand = 26;
  enum Command : uint8_t {
    kFrameMarker = 0,
    kLoadingProgress = 9,
    kGameEnd = 10,
    kMoveSeat = 11,
    kReady = 12,
    kUnready = 13,
    kJoin1 = 14,
    kJoin2 = 15,
    kRoomOption = 16,
    kRoomOption2 = 17,
    kPlayerCount = 18,
    kCommand19 = 19,
    kCommand20 = 20,
    kNpcEvent = 22,
    kCommand23 = 23,
    kSelectRole = 24,
  };

  explicit CRoomCommandStream(IRoomCommandHost* host);

  // The generator that room data kinds 3 and 4 seed, and the pacer that
  // ResetSyncState resets with the stream (both optional).
  void SetRandom(CMatchRandom* random) { m_pRandom = random; }
  void SetPacer(CFramePacer* pacer) { m_pPacer = pacer; }
  void SetPackFrames(uint32_t packFrames) { m_packFrames = packFrames; }
  uint32_t GetPackFrames() const { return m_packFrames; }

  // ---- Sending ----
  // False when the data does not fit the length byte (more than 253 bytes).
  bool PushRoomCommand(uint8_t command, const uint8_t* data, uint32_t length);
  void MarkFrame();
  void FlushRoomCommands();
  void ResetSyncState();

  void SendLoadingProgress(uint32_t value, uint8_t byte);
  void SendGameEnd();
  void SendReady(int localSeat, uint8_t localReady);
  void SendUnready(int localSeat, uint8_t localReady);
  void SendJoinCommands();
  void SendSetRoomOption(const uint32_t* record16);
  void SendSetRoomOption2(const uint32_t* record16);
  void SendChangePlayerCount(uint8_t count);
  void SendRoomCommand19(uint32_t value);
  void SendRoomCommand20(uint8_t value);
  void SendNpcEvent(const uint32_t* record3);
  void SendRoomCommand23(const uint32_t* record3);
  void SendSelectRole(int32_t role);
  // Command 11 {seat, current seat of the local member}, only when the
  // (mapped) seat is free and the local slot is 0 to 5; true when sent.
  bool RequestMoveSeat(int seat, int gameType, int currentSeat, int localSlot);
  // Seat mapping of game types 16 to 20 (-1 refuses); other types keep the seat.
  static int MapSeat(int seat, int gameType);

  // ---- Receiving ----
  void OnRoomUserData(const uint8_t* data, uint32_t length);
  uint32_t CountReceivedFrames();
  void QueuePlayerCommands(int member, const uint8_t* bytes, uint32_t length);
  void ExtractFrameCommands(DataQue& out, int slot);
  void DispatchFrameCommands();
  void RegisterCommandHandler(CRoomCommandHandler* handler);

  // ---- State ----
  bool IsMatchRunning() const { return m_bMatchRunning != 0; }
  void SetMatchRunning(bool on) { m_bMatchRunning = on ? 1 : 0; }
  bool IsPeerToPeer() const { return m_bPeerToPeer != 0; }
  int32_t FrameCounter() const { return m_frameCounter; }
  uint32_t FramesPerSend() const { return m_framesPerSend; }
  uint32_t MarkersSinceSend() const { return m_markersSinceSend; }
  uint32_t ReceivedFrames(int member) const { return m_received[member]; }
  size_t QueuedCommands(int member) const { return m_members[member].Count(); }
  size_t QueuedBundles() const { return m_roomData.Count(); }
  const std::vector<uint8_t>& Batch() const { return m_batch; }
  uint32_t DroppedBundles() const { return m_droppedBundles; }

 private:
  void SendNow(uint8_t command, const uint8_t* data, uint32_t length);
  bool CheckBundle(const uint8_t* data, uint32_t length) const;
  static bool CheckCommands(const uint8_t* bytes, uint32_t length);
  void QueueBundle(const uint8_t* data, uint32_t length);

  IRoomCommandHost* m_host;
  CMatchRandom* m_pRandom = nullptr;
  CFramePacer* m_pPacer = nullptr;
  std::vector<uint8_t> m_batch;
  std::array<uint8_t, 2 + 255> m_single{};
  uint8_t m_bHasContent = 0;
  uint8_t m_bMatchRunning = 0;
  uint8_t m_bPeerToPeer = 0;
  uint32_t m_packFrames = 3;
  uint32_t m_framesPerSend = 1;
  uint32_t m_markersSinceSend = 0;
  int32_t m_lastMarkedFrame = -1;
  int32_t m_frameCounter = 0;
  DataQue m_roomData;
  DataQue m_members[kMembers];
  DataQue m_extract;
  uint32_t m_received[kMembers] = {};
  uint32_t m_inBundle[kMembers] = {};
  uint32_t m_newThisPoll[kMembers] = {};
  uint32_t m_mostNew = 0;
  uint32_t m_droppedBundles = 0;
  std::array<CRoomCommandHandler*, 256> m_handlers{};
};
