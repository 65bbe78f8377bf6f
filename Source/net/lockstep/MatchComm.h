#pragma once
// CMatchComm keeps a peer-to-peer match in lockstep. A worker thread
// samples the local player's commands into numbered frames (at most 30
// ahead of the frame being run) and queues them as "SP" entries; the main
// thread's Update sends them to every peer (each entry twice, in two
// consecutive packets), stores what the peers send, asks again for missing
// frames with "GP", and runs the frames for which it holds every player's
// entry: their commands go to the registered channel handlers, then the
// host's scene update lets one game frame run.
//
// The manager reaches the rest of the client only through IMatchCommHost
// (the base client's match-data senders, the scene update and the local
// seat), so it can be driven by tests without a network client.
//
// Locks, taken in this order when nested: entry (pending entry, the tick,
// commands being added, received "SP" entries), send (outgoing packets),
// ring (rings, player ids). The state lock guards the state word and the
// running-a-frame flag and is never held with the others. The frame
// counters the worker's rate correction reads are atomics.
//
// Entries are refused identically everywhere: what a peer sends is stored
// only after SanitizeEntry, a function of the entry's bytes and the channel
// table (the same on every client of a match). An entry whose command list
// is broken (count over 20, a command running past the entry) keeps no
// command; otherwise commands of size 0 or on an unregistered channel are
// removed and the rest kept in order. The frame runs with what is left, so
// a bad entry never stalls the match; AddCommand refuses the same commands
// before they are sent.
//
// A peer is lost when nothing came from it for kSilenceLimitMs (or
// kFirstSilenceLimitMs from the start until its first packet) while the
// match waited for one of its frames. The client that sees it first stops
// taking that slot's entries and sends "LP" with its frontier (the first
// frame of the slot it does not hold) to every player; a client that gets
// "LP" does the same. Once every remaining player's report is known, the
// slot is dropped from frame D = the highest frontier reported: no
// remaining client can have run a frame at or after D with the lost slot,
// and the frames before D that a client lacks are asked of every remaining
// player ("GP" addressed to the lost slot, answered from their rings). The
// match then goes on without the slot and the host is told (OnPlayerLost).
// A finished player ("DP") is dropped from the frame after its final one.
// Limit: the clients agree as long as no other player is lost while a drop
// is being agreed.
//
// With "ThreadMode" 0 in section "Communicate" of "./T_Setting.ini" no
// worker runs: nothing samples local frames and commands are dropped, so a
// peer match does not advance. Manual-tick mode (tests) runs no thread but
// counts as the thread mode: the test calls Tick() itself.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "common/Singleton.h"
#include "net/lockstep/MatchPacket.h"

class CGameClient;
class CMatchComm;

extern CMatchComm* g_pMatchComm;

// What the manager needs of the network client.
class IMatchCommHost {
 public:
  virtual ~IMatchCommHost() = default;
  // The base client's match-data senders: compressed, on each peer's route.
  virtual void SendMatchData(const uint8_t* data, uint32_t length, int copies) = 0;
  virtual void SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) = 0;
  // Lets one game frame run (the client's scene-update handler).
  virtual void OnSceneUpdate() = 0;
  virtual uint32_t GetLocalPlayerId() = 0;
  // The local slot of the match: the room slot index in rule category 6,
  // otherwise the local seat.
  virtual uint32_t GetLocalIndex(uint32_t ruleCategory) = 0;
  // Milliseconds of a monotonic clock (tests replace it).
  virtual int64_t NowMs();
  // A slot was dropped from the frames required, from frame `fromFrame` on
  // (the same frame on every remaining client); the game may end the match.
  virtual void OnPlayerLost(uint32_t /*slot*/, uint32_t /*fromFrame*/) {}
};

// A command channel's receiver (the session's channel link).
class IMatchChannelHandler {
 public:
  virtual ~IMatchChannelHandler() = default;
  virtual void OnReceive(int player, const uint8_t* data, uint8_t size) = 0;
};

struct SFrameRing {
  uint32_t frames[match::kRingSize];
  SFrameEntry entries[match::kRingSize];
  uint32_t lastIndex = 0;
  uint32_t size = match::kRingSize;

  void Reset();
  // The empty mark (every bit set) is never a frame that is held.
  bool Holds(uint32_t frame) const { return frame != match::kNoFrame && frames[frame % match::kRingSize] == frame; }
};

class CMatchComm : public CSingleton<CMatchComm> {
 public:
  // Result codes.
  enum : int {
    kOk = 0,
    kNotBound = 1,
    kRunning = 2,
    kStartRefused = 4,
    kNotRunning = 5,
    kEntryFull = 7,
    kChannelTaken = 8,
    kNoHandler = 9,
    kEmptyCommand = 12,
    kBadCommandCount = 21,
    kDispatchFailed = 22,
    kEntryMissing = 23,
    kNoCompleteFrame = 26,
  };
  enum State : int32_t { kUnbound = 0, kBound = 1, kPlayersSet = 2, kStarted = 3, kFinishing = 4, kStopped = 5 };
  enum PlayerState : int32_t { kActive = 1, kAcknowledged = 2, kFinished = 3, kDropped = 4 };

  static constexpr uint16_t kMinSendCount = 2;
  // A peer silent this long while the match waits for its frames is lost.
  static constexpr int64_t kSilenceLimitMs = 10000;
  // Before its first packet (it may still be loading the match).
  static constexpr int64_t kFirstSilenceLimitMs = 60000;
  // Room for every entry the worker can queue between two sends.
  static constexpr size_t kQueueSize = match::kPacketHeader + match::kMaxUnconfirmed * (4 + 255) + 64;

  CMatchComm();
  ~CMatchComm() override;
  CMatchComm(const CMatchComm&) = delete;
  CMatchComm& operator=(const CMatchComm&) = delete;

  // Binds the game client and, when given, the host the manager talks
  // through (a host set before is kept otherwise); resets everything.
  // State 1 when a client or a host is given, else 0.
  bool Init(CGameClient* client, IMatchCommHost* host = nullptr);
  // The host for every later match (start-up sets it once).
  void SetHost(IMatchCommHost* host) { m_pHost = host; }
  int SetPlayers(uint32_t count, const int32_t* ids);
  int SetFrameParam(uint32_t p);
  int RegisterChannel(uint32_t channelId, IMatchChannelHandler* handler);
  int Start(uint32_t ruleCategory, int playback);
  int AddCommand(uint8_t channelId, const uint8_t* data, uint32_t size);
  int Update();
  void OnMatchPacket(const uint8_t* packet, uint32_t length, uint32_t sender, int kind);
  int RequestFinish();
  // Joins the worker before anything is released.
  int Stop();
  int16_t GetPlayerFrames(int32_t out[match::kMaxPlayers]);
  int GetEntry(uint32_t player, uint32_t frame, SFrameEntry& out, uint32_t& n);
  int GetPreviousEntry(uint32_t player, SFrameEntry& out, uint32_t& n);
  int FindPlayerSlot(int /*kind*/, int /*sequence*/, uint32_t /*playerId*/) { return 0; }

  // The worker's step: stores the pending entry as the next local frame.
  void Tick();
  // The worker's rate correction from the current, local and highest frame.
  static int32_t RateCorrection(uint32_t current, uint32_t local, uint32_t highest);
  // Runs n complete frames as Update would (3, 2 or 1 of them).
  static uint32_t FramesToRun(uint32_t complete, uint32_t p);

  // ---- Test and diagnostics ----
  // Manual tick: Start runs no worker; Tick is called by hand.
  void SetManualTick(bool on) { m_bManualTick = on; }
  // The profile file that holds "ThreadMode".
  void SetSettingFile(const std::string& path) { m_settingFile = path; }

  CGameClient* Client() const { return m_pClient; }
  IMatchCommHost* Host() const { return m_pHost; }
  int32_t GetState() const;
  bool IsRunning() const { return GetState() == kStarted; }
  bool IsRunningFrame() const;
  // For the client's scene update in a peer match: false while the match
  // runs and the call does not come from the manager's own frame run (the
  // state and the flag are read together, under the state lock).
  bool SceneMayAdvance() const;
  bool HasWorker() const { return m_worker.joinable(); }
  bool ThreadMode() const { return m_bThreadMode; }
  int StopCount() const { return m_nStopCount; }
  uint32_t CurrentFrame() const { return m_current.load(); }
  uint32_t LocalFrame() const { return m_local.load(); }
  uint32_t HighestFrame() const { return m_highest.load(); }
  uint32_t LocalIndex() const { return m_localIndex; }
  uint32_t PlayerCount() const { return m_playerCount; }
  int32_t PlayerId(uint32_t slot) const;
  int32_t GetPlayerState(uint32_t slot) const { return slot < match::kMaxPlayers ? m_playerStates[slot] : 0; }
  bool Holds(uint32_t player, uint32_t frame);
  uint32_t QueuedEntries();
  // The first frame from which the slot is no longer required (kNoFrame
  // while it is).
  uint32_t DropFrame(uint32_t slot) const { return slot < match::kMaxPlayers ? m_dropFrom[slot] : 0; }
  bool IsLost(uint32_t slot) const { return slot < match::kMaxPlayers && m_lost[slot].engaged; }
  // Refuses what no client may run (see the header comment); true when
  // something was removed.
  bool SanitizeEntry(SFrameEntry& entry) const;

 private:
  void SetState(int32_t s);
  void ResetRings();
  void ClearPending();
  // Under the ring lock. Own entries (kind 3) and checked peers' entries.
  int StoreEntry(const SFrameEntry& entry, uint32_t sender, int kind);
  int StoreEntryLocked(const SFrameEntry& entry);
  // Slot i's entry is needed to run frame f.
  bool Required(uint32_t i, uint32_t f) const { return i < m_playerCount && f < m_dropFrom[i]; }
  bool Remaining(uint32_t i) const;
  bool IsChannel(uint8_t channel) const;
  void CheckSilence(uint32_t frame);
  void EngageLost(uint32_t slot);
  void SendLost(uint32_t slot, int32_t target);
  // Match data to every player, or to one, but never to a dropped player:
  // it no longer plays, and a silent peer would be streamed to for good.
  void SendToAll(const uint8_t* data, uint32_t length);
  void SendTo(uint32_t playerId, const uint8_t* data, uint32_t length);
  void CheckLostAgreed(uint32_t slot);
  void OnLP(const uint8_t* packet, uint32_t length, uint32_t sender);
  void AskForLost(uint32_t slot);
  bool InWindow(uint32_t frame) const;
  int RunFrames(uint32_t complete);
  int RunFrame();
  // Checks an entry as dispatching it would, without calling anyone.
  int DispatchCommands(uint32_t player, const uint8_t* data, uint32_t n);
  int SlotOfSender(uint32_t sender);
  bool SenderOwns(uint32_t slot, uint32_t sender);
  void SendQueued();
  void SendResendRequest(uint32_t player, uint32_t target, uint32_t upTo);
  void OnGP(const uint8_t* packet, uint32_t length, uint32_t sender);
  void OnSP(const uint8_t* packet, uint32_t length, uint32_t sender, int kind);
  void OnDP(const uint8_t* packet, uint32_t length, uint32_t sender);
  void OnRD(const uint8_t* packet, uint32_t length, uint32_t sender);
  bool StartThread();
  void JoinWorker();
  void WorkerMain();
  void ResetQueues();

  CGameClient* m_pClient = nullptr;
  IMatchCommHost* m_pHost = nullptr;
  std::array<uint32_t, 100> m_channelIds{};
  std::array<IMatchChannelHandler*, 100> m_channelHandlers{};
  SFrameRing m_rings[match::kMaxPlayers];
  std::atomic<uint32_t> m_current{0};
  std::atomic<uint32_t> m_local{0};
  std::atomic<uint32_t> m_highest{0};
  uint32_t m_frameParam = match::kDefaultFrameParam;
  int32_t m_state = kUnbound;  // under m_stateLock
  uint32_t m_playerCount = 0;
  uint32_t m_localIndex = 0;
  uint32_t m_localPlayerId = 0;
  SFrameEntry m_pending;
  uint8_t m_bRunningFrame = 0;  // under m_stateLock
  uint32_t m_resendCounter = 0;
  int32_t m_playerIds[match::kMaxPlayers];
  int32_t m_playerStates[match::kMaxPlayers] = {};
  // Main thread only: the frame each slot stops being required, and the
  // agreement on lost peers.
  uint32_t m_dropFrom[match::kMaxPlayers];
  struct SLost {
    bool engaged = false;
    bool agreed = false;
    uint8_t heard = 0;  // slots whose frontier is known
    uint32_t frontiers[match::kMaxPlayers] = {};
  };
  SLost m_lost[match::kMaxPlayers];
  int64_t m_lastHeard[match::kMaxPlayers] = {};
  bool m_heardFrom[match::kMaxPlayers] = {};
  int64_t m_nowMs = 0;
  uint16_t m_minSendCount = kMinSendCount;
  bool m_bThreadMode = false;
  bool m_bManualTick = false;
  std::thread m_worker;
  std::string m_settingFile = "./T_Setting.ini";
  int m_nStopCount = 0;

  // Outgoing "SP" entries (tag, local index, count, entries) and the last
  // batch sent, which goes out again in front of the next one.
  std::array<uint8_t, kQueueSize> m_outgoing{};
  size_t m_outgoingPos = match::kPacketHeader;
  std::array<uint8_t, kQueueSize> m_previous{};  // main thread only
  size_t m_previousPos = match::kPacketHeader;
  std::array<uint8_t, kQueueSize> m_fresh{};  // main thread only
  size_t m_freshPos = match::kPacketHeader;
  // Main thread only: the entries of the frame being run.
  SFrameEntry m_runEntries[match::kMaxPlayers];
  // Main thread only: a packet being built for sending.
  std::array<uint8_t, match::kPacketSize> m_packet{};

  mutable std::mutex m_entryLock;
  mutable std::mutex m_sendLock;
  mutable std::mutex m_ringLock;
  mutable std::mutex m_stateLock;
};
