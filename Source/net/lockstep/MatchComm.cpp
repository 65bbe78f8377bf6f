/*
 * Runs a peer-to-peer lockstep match in which a frame is executed once the entries of all players
 * required for it are in the rings. The worker's Tick closes the local player's entry for a frame
 * and queues it; Update sends the queue, runs complete frames through the channel handlers and
 * asks again for what is missing. OnMatchPacket brings in the peers' entries, resend requests and
 * drop reports. Init, SetPlayers and Start have to be called in that order. Where locks nest, the
 * order is entry, send, ring, and none of them is recursive.
 */
#include "net/lockstep/MatchComm.h"

#include <chrono>
#include <cstring>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/ProfileFile.h"
#include "Platform/ThreadPriority.h"

using namespace match;

CMatchComm* g_pMatchComm = nullptr;

namespace {

using Lock = std::lock_guard<std::mutex>;

// Starts an empty batch: two letters, the owner's slot and an entry count of 0, with pos at the
// place of the first entry. The count is one byte, which is why Tick stops at 255 entries.
void ResetPacket(uint8_t* packet, size_t& pos, uint8_t owner) {
  packet[0] = 'S';
  packet[1] = 'P';
  packet[2] = owner;
  packet[3] = 0;
  pos = kPacketHeader;
}

}  // namespace

void SFrameRing::Reset() {
  for (uint32_t i = 0; i < kRingSize; ++i) {
    frames[i] = kNoFrame;
    entries[i] = SFrameEntry();
  }
  lastIndex = 0;
  size = kRingSize;
}

int64_t IMatchCommHost::NowMs() {
  // A steady clock never goes backwards, so changing the system time cannot trigger or postpone a
  // silence limit.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

CMatchComm::CMatchComm() : CSingleton<CMatchComm>(g_pMatchComm, this) {
  for (auto& ring : m_rings) ring.Reset();
  for (auto& id : m_playerIds) id = -1;
  for (auto& d : m_dropFrom) d = kNoFrame;
  ResetPacket(m_outgoing.data(), m_outgoingPos, 0);
  ResetPacket(m_previous.data(), m_previousPos, 0);
}

CMatchComm::~CMatchComm() {
  // The worker reads the rings and the pending entry: it ends first.
  SetState(kStopped);
  JoinWorker();
}

int32_t CMatchComm::GetState() const {
  Lock l(m_stateLock);
  return m_state;
}

void CMatchComm::SetState(int32_t s) {
  Lock l(m_stateLock);
  m_state = s;
}

bool CMatchComm::IsRunningFrame() const {
  Lock l(m_stateLock);
  return m_bRunningFrame != 0;
}

bool CMatchComm::SceneMayAdvance() const {
  Lock l(m_stateLock);
  // In a started match the scene may advance only while RunFrame has its flag up; in any other
  // state it is free to advance.
  return !(m_state == kStarted && m_bRunningFrame == 0);
}

int32_t CMatchComm::PlayerId(uint32_t slot) const {
  if (slot >= kMaxPlayers) return -1;
  Lock l(m_ringLock);
  return m_playerIds[slot];
}

bool CMatchComm::Holds(uint32_t player, uint32_t frame) {
  if (player >= kMaxPlayers) return false;
  Lock l(m_ringLock);
  return m_rings[player].Holds(frame);
}

uint32_t CMatchComm::QueuedEntries() {
  Lock l(m_sendLock);
  return m_outgoing[3];
}

// The state must have left both kStarted and kFinishing first, since the worker loops through
// these two and the join would wait for ever. The caller must not hold m_stateLock, which the
// worker needs to read the state.
void CMatchComm::JoinWorker() {
  if (m_worker.joinable()) m_worker.join();
}

void CMatchComm::ResetRings() {
  Lock l(m_ringLock);
  for (auto& ring : m_rings) ring.Reset();
}

// The caller holds m_entryLock. Length 0 makes the next AddCommand begin a new entry.
void CMatchComm::ClearPending() {
  m_pending.length = 0;
  std::memset(m_pending.data, 0, 4);
}

void CMatchComm::ResetQueues() {
  Lock l(m_sendLock);
  ResetPacket(m_outgoing.data(), m_outgoingPos, static_cast<uint8_t>(m_localIndex));
  ResetPacket(m_previous.data(), m_previousPos, static_cast<uint8_t>(m_localIndex));
}

// The worker is ended before anything it reads is reset. Channels and the frame parameter return
// to their defaults, so RegisterChannel and SetFrameParam belong after this call. A null host
// keeps the one set earlier.
bool CMatchComm::Init(CGameClient* client, IMatchCommHost* host) {
  SetState(kStopped);
  JoinWorker();
  m_pClient = client;
  if (host != nullptr) m_pHost = host;
  m_channelIds.fill(0);
  m_channelHandlers.fill(nullptr);
  ResetRings();
  for (auto& s : m_playerStates) s = 0;
  for (auto& d : m_dropFrom) d = kNoFrame;
  for (auto& l : m_lost) l = SLost();
  m_current = 0;
  m_highest = 0;
  m_local = 0;
  m_frameParam = kDefaultFrameParam;
  m_playerCount = 0;
  m_localIndex = 0;
  m_localPlayerId = 0;
  m_resendCounter = 0;
  m_bThreadMode = false;
  {
    Lock l(m_ringLock);
    for (auto& id : m_playerIds) id = -1;
  }
  const bool bound = client != nullptr || host != nullptr;
  SetState(bound ? kBound : kUnbound);
  return bound;
}

int CMatchComm::SetPlayers(uint32_t count, const int32_t* ids) {
  const int32_t s = GetState();
  if (s == kUnbound) return kNotBound;
  if (s == kStarted) return kRunning;
  if (count > kMaxPlayers) {
    BREL_Print("CMatchComm: %u players asked, %u kept\n", count, kMaxPlayers);
    count = kMaxPlayers;
  }
  m_playerCount = static_cast<uint16_t>(count);
  {
    Lock l(m_ringLock);
    // Slots beyond the count get -1, which the sender checks treat as nobody; a null list does
    // this to all slots.
    for (uint32_t i = 0; i < kMaxPlayers; ++i) m_playerIds[i] = (ids != nullptr && i < count) ? ids[i] : -1;
  }
  SetState(kPlayersSet);
  return kOk;
}

int CMatchComm::SetFrameParam(uint32_t p) {
  // The completeness scan needs at least one frame and must stay inside the
  // part of the ring that received entries may fill.
  if (p < 1) p = 1;
  if (p > kRingSize - kMaxUnconfirmed) p = kRingSize - kMaxUnconfirmed;
  m_frameParam = p;
  return kOk;
}

int CMatchComm::RegisterChannel(uint32_t channelId, IMatchChannelHandler* handler) {
  // Ids share a slot modulo 100: 5 and 105 collide, and the second is refused. An id of 0 marks a
  // slot as free.
  const uint32_t slot = channelId % 100;
  if (m_channelIds[slot] != 0) return kChannelTaken;
  m_channelIds[slot] = channelId;
  m_channelHandlers[slot] = handler;
  return kOk;
}

// Called on a running match, this stops it and still refuses. Stop wipes the player ids, so
// SetPlayers has to run again before packets can be matched to slots in the next match.
int CMatchComm::Start(uint32_t ruleCategory, int /*playback*/) {
  const int32_t s = GetState();
  if (s == kUnbound || s == kBound) return kStartRefused;
  if (s == kStarted) {
    Stop();
    return kStartRefused;
  }
  if (m_pHost == nullptr) return kStartRefused;
  const uint32_t localIndex = m_pHost->GetLocalIndex(ruleCategory);
  if (localIndex >= kMaxPlayers) {
    BREL_Print("CMatchComm: local slot %u out of range, match not started\n", localIndex);
    return kStartRefused;
  }
  // A worker left idling from a finished match ends before the next starts.
  SetState(kStopped);
  JoinWorker();

  ResetRings();
  for (auto& ps : m_playerStates) ps = kActive;
  for (auto& d : m_dropFrom) d = kNoFrame;
  for (auto& l : m_lost) l = SLost();
  m_nowMs = m_pHost->NowMs();
  // A peer counts as heard from at the start: a slow loader has the longer
  // limit until its first packet.
  for (auto& t : m_lastHeard) t = m_nowMs;
  for (auto& h : m_heardFrom) h = false;
  m_current = 0;
  m_highest = 0;
  m_local = 0;
  m_localIndex = localIndex;
  m_localPlayerId = m_pHost->GetLocalPlayerId();
  {
    Lock l(m_entryLock);
    m_pending = SFrameEntry();
    m_pending.player = static_cast<uint8_t>(m_localIndex);
  }
  m_resendCounter = 0;
  ResetQueues();
  m_freshPos = kPacketHeader;
  {
    // The state changes only after rings, slots and queues are reset, because OnMatchPacket starts
    // storing entries as soon as it reads kStarted.
    Lock l(m_stateLock);
    m_bRunningFrame = 0;
    m_state = kStarted;
  }
  m_bThreadMode = false;
  if (yb::GetPrivateProfileInt("Communicate", "ThreadMode", 1, m_settingFile.c_str()) != 0) {
    // If no thread could be created the flag stays false, although the setting asked for one.
    m_bThreadMode = StartThread();
  }
  m_minSendCount = kMinSendCount;
  Update();
  return kOk;
}

bool CMatchComm::StartThread() {
  ResetQueues();
  // With manual ticks no thread is created, yet thread mode counts as on; whoever set the flag has
  // to call Tick.
  if (m_bManualTick) return true;
  try {
    m_worker = std::thread([this] { WorkerMain(); });
  } catch (const std::system_error& e) {
    BREL_Print("CMatchComm: no worker thread (%s)\n", e.what());
    return false;
  }
  return true;
}

// Returns how many ticks per second to add to the base of 29. With current 100, local 110 and
// highest 118 it is 8 / 2 - 10 / 5 = 2, so 31 ticks. A client that is not behind only slows down:
// 12 frames ahead gives -2, and the floor is -5.
int32_t CMatchComm::RateCorrection(uint32_t current, uint32_t local, uint32_t highest) {
  const uint32_t ahead = local - current;
  if (local < highest) {
    const int32_t a = static_cast<int32_t>((highest - local) / 2) - static_cast<int32_t>(ahead / 5);
    return a > 10 ? 10 : a;
  }
  const int32_t a = -static_cast<int32_t>(ahead / 5);
  return a < -5 ? -5 : a;
}

void CMatchComm::WorkerMain() {
  if (!yb::SetCurrentThreadPriorityAboveNormal()) BREL_Print(3, "CMatchComm: worker runs at normal priority\n");
  // The frame rate is on the real clock at its scale (a faster headless
  // run makes its frames faster alike); the silence limits stay on real time.
  BrelRealClock clock;
  int64_t t0 = clock.NowUs();
  int64_t ticks = 0;
  int32_t a = 0;
  while (GetState() == kStarted) {
    const int64_t elapsed = (clock.NowUs() - t0) * 1000;
    // Tick number n is due n / (29 + a) seconds after t0: with a = 0 the second tick comes after
    // about 34.5 ms. The first is due at once.
    if (elapsed > ticks * 1000000000LL / (29 + a)) {
      Tick();
      ++ticks;
    }
    // The count restarts each second with a new rate. After a pause of three seconds one tick runs
    // and the count starts over, so missed ticks are not made up in a burst.
    if (elapsed > 1000000000LL) {
      a = RateCorrection(m_current.load(), m_local.load(), m_highest.load());
      t0 = clock.NowUs();
      ticks = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  while (GetState() == kFinishing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Closes the pending entry under the number of the local frame, puts it in the local ring and
// appends it to the outgoing batch. Both early returns leave the pending entry alone, so its
// commands wait for a later tick.
void CMatchComm::Tick() {
  Lock entry(m_entryLock);
  const uint32_t local = m_local.load();
  // Limits how far the local player may produce frames ahead of the last one run; a stalled match
  // therefore stops the production too.
  if (local - m_current.load() >= kMaxUnconfirmed) return;
  Lock send(m_sendLock);
  // The queue holds every entry of 30 frames; a full one waits for a send.
  if (m_outgoingPos + 4u + m_pending.length > m_outgoing.size() || m_outgoing[3] == 255) return;
  m_pending.frame = local;
  m_pending.player = static_cast<uint8_t>(m_localIndex);
  // Queueing, clearing and advancing depend on the ring taking the entry, so a frame number enters
  // the batch once.
  if (StoreEntry(m_pending, m_localPlayerId, 3) == 1) {
    ++m_outgoing[3];
    // Length and frame share one word: length 9 and frame 100 give 0x09000064.
    yb::StoreLE<uint32_t>(m_outgoing.data() + m_outgoingPos,
                          (static_cast<uint32_t>(m_pending.length) << 24) | (local & kFrameMask));
    if (m_pending.length) std::memcpy(m_outgoing.data() + m_outgoingPos + 4, m_pending.data, m_pending.length);
    m_outgoingPos += 4u + m_pending.length;
    ClearPending();
    m_local = local + 1;
  }
}

bool CMatchComm::IsChannel(uint8_t channel) const {
  const uint32_t slot = channel % 100u;
  return m_channelIds[slot] != 0 && m_channelHandlers[slot] != nullptr;
}

int CMatchComm::AddCommand(uint8_t channelId, const uint8_t* data, uint32_t size) {
  if (GetState() != kStarted) return kNotRunning;
  // What every receiver would remove is not sent.
  if (size == 0 || data == nullptr) return kEmptyCommand;
  if (!IsChannel(channelId)) return kNoHandler;
  if (size > 255u) return kEntryFull;  // keeps the sum below from wrapping
  Lock entry(m_entryLock);
  // An entry is a 4-byte command count followed by channel, size and bytes for each command. A
  // first command of 3 bytes makes the length 4 + 2 + 3 = 9. The length is a single byte, so a
  // first command can have at most 249 bytes.
  const uint32_t base = m_pending.length == 0 ? 4u : m_pending.length;
  if (base + 2u + size > 255u) return kEntryFull;
  if (m_pending.length != 0 && yb::LoadLE<uint32_t>(m_pending.data) >= kMaxCommands) return kEntryFull;
  if (m_bThreadMode) {
    Lock send(m_sendLock);
    Lock ring(m_ringLock);
    if (m_pending.length == 0) {
      m_pending.length = 4;
      yb::StoreLE<uint32_t>(m_pending.data, 0);
    }
    m_pending.data[m_pending.length] = channelId;
    m_pending.data[m_pending.length + 1] = static_cast<uint8_t>(size);
    std::memcpy(m_pending.data + m_pending.length + 2, data, size);
    m_pending.length = static_cast<uint8_t>(m_pending.length + 2u + size);
    yb::StoreLE<uint32_t>(m_pending.data, yb::LoadLE<uint32_t>(m_pending.data) + 1);
  }
  return kOk;
}

// One unsigned comparison covers both ends: with current 100, frame 99 wraps to 4294967295 and is
// refused like one too far ahead.
bool CMatchComm::InWindow(uint32_t frame) const { return frame - m_current.load() < kRingSize; }

int CMatchComm::StoreEntry(const SFrameEntry& entry, uint32_t /*sender*/, int /*kind*/) {
  // Slots are bound to players by SetPlayers (from the room's list), never
  // by the first packet that names them: the caller has checked the sender.
  if (entry.player >= kMaxPlayers) return 0;
  Lock ring(m_ringLock);
  return StoreEntryLocked(entry);
}

// The caller holds m_ringLock. The first copy of a frame wins, so a resend cannot alter an entry
// already stored. The slot is overwritten without asking, so callers keep the frame within
// kRingSize of the current one; what the slot held before is then a frame already run.
int CMatchComm::StoreEntryLocked(const SFrameEntry& entry) {
  uint32_t h = m_highest.load();
  if (entry.frame > h) m_highest = entry.frame;
  SFrameRing& r = m_rings[entry.player];
  if (r.Holds(entry.frame)) return 0;
  const uint32_t slot = entry.frame % kRingSize;
  r.lastIndex = slot;
  r.frames[slot] = entry.frame;
  std::memcpy(&r.entries[slot], &entry, entry.Size());
  return 1;
}

// Moves the queue to m_fresh under the lock and sends without it, so the worker can go on queueing
// meanwhile. Each batch goes out twice: after batches A, B and C the sends carry A, then A and B,
// then B and C, so the loss of one send is made good by the next.
void CMatchComm::SendQueued() {
  {
    Lock send(m_sendLock);
    if (m_outgoing[3] < m_minSendCount) return;
    std::memcpy(m_fresh.data(), m_outgoing.data(), m_outgoingPos);
    m_freshPos = m_outgoingPos;
    ResetPacket(m_outgoing.data(), m_outgoingPos, static_cast<uint8_t>(m_localIndex));
  }
  // The previous batch goes out again in front of the new one; batches that
  // do not fit one packet are split.
  CSPWriter writer;
  writer.Begin(m_packet.data(), static_cast<uint8_t>(m_localIndex));
  const std::array<uint8_t, kQueueSize>* batches[2] = {&m_previous, &m_fresh};
  const size_t lengths[2] = {m_previousPos, m_freshPos};
  for (int b = 0; b < 2; ++b) {
    CSPReader reader;
    if (!reader.Open(batches[b]->data(), lengths[b])) continue;
    uint32_t frame = 0;
    uint8_t n = 0;
    const uint8_t* data = nullptr;
    while (reader.Next(frame, n, data)) {
      // A refused entry means the packet is full: it is sent, and the same entry opens the next
      // one.
      if (!writer.Add(frame, n, data)) {
        SendToAll(m_packet.data(), static_cast<uint32_t>(writer.Length()));
        writer.Begin(m_packet.data(), static_cast<uint8_t>(m_localIndex));
        writer.Add(frame, n, data);
      }
    }
  }
  if (writer.Count() > 0) SendToAll(m_packet.data(), static_cast<uint32_t>(writer.Length()));
  std::memcpy(m_previous.data(), m_fresh.data(), m_freshPos);
  m_previousPos = m_freshPos;
}

// With p = 30, 20 or more complete frames run 3, 10 to 19 run 2 and fewer run 1. For a p of 1 the
// first limit is 0 and the answer is 3, which RunFrames cuts to the number of complete frames.
uint32_t CMatchComm::FramesToRun(uint32_t complete, uint32_t p) {
  if (complete >= (2 * p) / 3) return 3;
  if (complete >= p / 3) return 2;
  return 1;
}

// Returns true if the entry was changed. A malformed entry is emptied, not rejected, so its frame
// still counts as received and does not stall the match.
bool CMatchComm::SanitizeEntry(SFrameEntry& e) const {
  if (e.length == 0) return false;
  CEntryCommands list;
  if (!list.Open(e.data, e.length)) {
    e.length = 0;
    return true;
  }
  // Checked first: a sound entry (the usual case) is left as it is.
  uint8_t channel = 0, size = 0;
  const uint8_t* bytes = nullptr;
  bool removing = false;
  for (uint32_t i = 0; i < list.Count(); ++i) {
    if (!list.Next(channel, size, bytes)) {  // runs past the entry
      e.length = 0;
      return true;
    }
    removing = removing || size == 0 || !IsChannel(channel);
  }
  if (!removing) return false;
  // Rebuilt in place: kept commands only move towards the front.
  list.Open(e.data, e.length);
  uint32_t pos = 4;
  uint32_t kept = 0;
  while (list.Next(channel, size, bytes)) {
    if (size == 0 || !IsChannel(channel)) continue;
    e.data[pos] = channel;
    e.data[pos + 1] = size;
    // Source and target may overlap. If a command of size 0 precedes one of 3 bytes, the latter's
    // header moves from offset 6 to 4 and its bytes from 8 to 6, and the length falls from 11 to
    // 9.
    std::memmove(e.data + pos + 2, bytes, size);
    pos += 2u + size;
    ++kept;
  }
  if (kept == 0) {
    e.length = 0;
    return true;
  }
  yb::StoreLE<uint32_t>(e.data, kept);
  e.length = static_cast<uint8_t>(pos);
  return true;
}

// Drives the match and has to be called repeatedly: send, count the complete frames, then either
// run some of them or deal with the stall. Commands pending while no match runs are discarded.
int CMatchComm::Update() {
  if (GetState() != kStarted) {
    Lock entry(m_entryLock);
    ClearPending();
    return kNotRunning;
  }
  m_nowMs = m_pHost->NowMs();
  SendQueued();

  const uint32_t c = m_current.load();
  uint32_t complete = 0;
  // Only an unbroken run from the current frame counts: if frames 10, 11 and 13 are complete, the
  // result is 2.
  for (uint32_t j = 0; j < m_frameParam; ++j) {
    bool all = true;
    for (uint32_t i = 0; i < m_playerCount && all; ++i) {
      if (!Required(i, c + j)) continue;
      Lock ring(m_ringLock);
      all = m_rings[i].Holds(c + j);
    }
    if (!all) break;
    ++complete;
  }
  if (complete > 0) {
    m_resendCounter = 0;
    RunFrames(complete);
    return kOk;
  }

  // Stalled. The local player fills its own gap once it is P frames ahead.
  const uint32_t local = m_local.load();
  // The fill needs local to be at least c + P: with P = 10 and c = 10 it happens from local 20.
  // Testing local against P - 1 first keeps the subtraction from wrapping. The filled entry is
  // empty, so pending commands stay for their own frame.
  if (!Holds(m_localIndex, c) && local > m_frameParam - 1 && c < local - m_frameParam + 1) {
    SFrameEntry fill;
    {
      Lock entry(m_entryLock);
      fill = m_pending;
    }
    fill.frame = c;
    fill.player = static_cast<uint8_t>(m_localIndex);
    fill.length = 0;
    StoreEntry(fill, m_localPlayerId, 3);
  }
  CheckSilence(c);
  // Every P / 3 stalled updates, every player missing the frame is asked
  // again; a lost player's frames are asked of everyone else, and its drop
  // is announced again until it is agreed.
  const bool due = m_resendCounter >= m_frameParam / 3;
  // With P = 30 the first request goes out on the 11th stalled update and then on every 10th, as
  // the counter is reset to 0 and raised again below.
  if (due) {
    SFrameEntry previous;
    uint32_t n = 0;
    GetPreviousEntry(m_localIndex, previous, n);
    for (uint32_t i = 0; i < m_playerCount; ++i) {
      if (i == m_localIndex || !Required(i, c) || Holds(i, c)) continue;
      if (m_lost[i].engaged) {
        if (m_lost[i].agreed)
          AskForLost(i);
        else
          SendLost(i, -1);
        continue;
      }
      const int32_t target = PlayerId(i);
      if (target != -1) SendResendRequest(i, static_cast<uint32_t>(target), previous.frame);
    }
    m_resendCounter = 0;
  }
  ++m_resendCounter;
  return kNoCompleteFrame;
}

// Asks target, a player id, for the frames that the ring of player, a slot, lacks from the current
// one up to upTo. The two differ when a lost player's frames are fetched from others. With current
// 100, upTo 104 and 101 and 103 held, it asks for 100, 102 and 104.
void CMatchComm::SendResendRequest(uint32_t player, uint32_t target, uint32_t upTo) {
  const uint32_t c = m_current.load();
  if (upTo < c) return;
  // Keeps the list within the kRingSize elements of the array below.
  if (upTo - c >= kRingSize) upTo = c + kRingSize - 1;
  uint32_t frames[kRingSize];
  uint8_t k = 0;
  {
    Lock ring(m_ringLock);
    for (uint32_t f = c; f <= upTo; ++f)
      if (!m_rings[player].Holds(f)) frames[k++] = f;
  }
  if (k == 0) return;
  const size_t length = WriteGP(m_packet.data(), m_packet.size(), static_cast<uint8_t>(player), frames, k);
  SendTo(target, m_packet.data(), static_cast<uint32_t>(length));
}

int CMatchComm::RunFrames(uint32_t complete) {
  const uint32_t n = FramesToRun(complete, m_frameParam);
  for (uint32_t i = 0; i < n && i < complete; ++i) {
    const int r = RunFrame();
    if (r != kOk) return r;
  }
  return kOk;
}

// Runs the current frame: gathers the entries, dispatches them in slot order, updates the scene
// and advances m_current. The fixed order matters, since commands have to take effect in the same
// sequence on each client.
int CMatchComm::RunFrame() {
  const uint32_t c = m_current.load();
  // Every entry is taken first: a frame is dispatched whole or not at all.
  // Stored entries were sanitized, so their commands all dispatch.
  for (uint32_t i = 0; i < m_playerCount; ++i) {
    if (!Required(i, c)) continue;
    uint32_t n = 0;
    if (GetEntry(i, c, m_runEntries[i], n) != kOk) return kEntryMissing;
  }
  for (uint32_t i = 0; i < m_playerCount; ++i) {
    if (!Required(i, c)) continue;
    const SFrameEntry& e = m_runEntries[i];
    // The handlers run with none of the locks held, so they may call AddCommand.
    if (e.length != 0) DispatchCommands(e.player, e.data, e.length);
  }
  {
    Lock l(m_stateLock);
    // SceneMayAdvance answers true from here until the flag is cleared, so the scene update has to
    // stay between the two.
    m_bRunningFrame = 1;
  }
  if (m_pHost) m_pHost->OnSceneUpdate();
  m_current = c + 1;
  {
    Lock l(m_stateLock);
    m_bRunningFrame = 0;
  }
  return kOk;
}

// A command without a handler or without bytes is passed over and the rest still run; the status
// returned is that of the last command.
int CMatchComm::DispatchCommands(uint32_t player, const uint8_t* data, uint32_t n) {
  CEntryCommands list;
  if (!list.Open(data, n)) return kBadCommandCount;
  int status = kOk;
  uint8_t channel = 0, size = 0;
  const uint8_t* bytes = nullptr;
  while (list.Next(channel, size, bytes)) {
    const uint32_t slot = channel % 100u;
    IMatchChannelHandler* h = m_channelIds[slot] != 0 ? m_channelHandlers[slot] : nullptr;
    if (h == nullptr) {
      status = kNoHandler;
    } else if (size == 0) {
      status = kEmptyCommand;
    } else {
      h->OnReceive(static_cast<int>(player), bytes, size);
      status = kOk;
    }
  }
  return status;
}

// Hands out a copy made under the lock, as the ring may change afterwards. Only the used bytes are
// copied, so out.data beyond the length keeps its old content.
int CMatchComm::GetEntry(uint32_t player, uint32_t frame, SFrameEntry& out, uint32_t& n) {
  n = 0;
  if (player >= kMaxPlayers) return kEntryMissing;
  Lock ring(m_ringLock);
  const SFrameRing& r = m_rings[player];
  if (!r.Holds(frame)) return kEntryMissing;
  const SFrameEntry& e = r.entries[frame % kRingSize];
  std::memcpy(&out, &e, e.Size());
  n = e.length;
  return kOk;
}

int CMatchComm::GetPreviousEntry(uint32_t player, SFrameEntry& out, uint32_t& n) {
  n = 0;
  if (player >= kMaxPlayers) return kOk;
  Lock ring(m_ringLock);
  const SFrameRing& r = m_rings[player];
  // Adding kRingSize before subtracting 1 keeps index 0 from wrapping; it leads to the last slot.
  const SFrameEntry& e = r.entries[(r.lastIndex + kRingSize - 1) % kRingSize];
  std::memcpy(&out, &e, e.Size());
  n = e.length;
  return kOk;
}

int16_t CMatchComm::GetPlayerFrames(int32_t out[kMaxPlayers]) {
  if (GetState() != kStarted) return -1;
  const uint32_t c = m_current.load();
  const uint32_t f = m_bThreadMode ? c : c - 1;
  for (uint32_t i = 0; i < kMaxPlayers; ++i) {
    if (i >= m_playerCount) {
      out[i] = -1;
    } else if (m_playerStates[i] == kFinished || m_playerStates[i] == kDropped || !Required(i, c)) {
      out[i] = static_cast<int32_t>(c);
    } else {
      out[i] = Holds(i, f) ? static_cast<int32_t>(f % kRingSize) : -1;
    }
  }
  return 0;
}

int CMatchComm::RequestFinish() {
  if (GetState() < kStarted) return kNotRunning;
  // The worker stops ticking but idles on until the state changes again, and Update runs no more
  // frames; Stop is still needed to end the thread.
  SetState(kFinishing);
  return kOk;
}

int CMatchComm::Stop() {
  ++m_nStopCount;
  if (GetState() < kStarted) return kNotRunning;
  // This must precede the join, or the worker would keep looping. Stop cannot be called from the
  // worker itself, as a thread cannot join itself.
  SetState(kStopped);
  JoinWorker();
  {
    Lock ring(m_ringLock);
    for (auto& id : m_playerIds) id = -1;
  }
  BREL_Print("CMatchComm: stopped\n");
  return kOk;
}

// ---- Received packets ----

int CMatchComm::SlotOfSender(uint32_t sender) {
  Lock ring(m_ringLock);
  // Empty slots are skipped before the comparison; otherwise a sender id of 0xFFFFFFFF would equal
  // their -1.
  for (uint32_t i = 0; i < m_playerCount; ++i)
    if (m_playerIds[i] != -1 && static_cast<uint32_t>(m_playerIds[i]) == sender) return static_cast<int>(i);
  return -1;
}

bool CMatchComm::SenderOwns(uint32_t slot, uint32_t sender) {
  // The local slot is refused, so no peer can supply or finish the local player's frames.
  if (slot >= m_playerCount || slot == m_localIndex) return false;
  Lock ring(m_ringLock);
  return m_playerIds[slot] != -1 && static_cast<uint32_t>(m_playerIds[slot]) == sender;
}

void CMatchComm::OnMatchPacket(const uint8_t* packet, uint32_t length, uint32_t sender, int kind) {
  if (GetState() != kStarted) return;
  const int from = SlotOfSender(sender);
  if (from >= 0) {
    // Any packet from a known player counts as a sign of life, even one rejected below. The time
    // is that of the last Update, the same value CheckSilence compares with.
    m_lastHeard[from] = m_nowMs;
    m_heardFrom[from] = true;
  }
  switch (KindOf(packet, length)) {
    case PacketKind::GP: OnGP(packet, length, sender); break;
    case PacketKind::DP: OnDP(packet, length, sender); break;
    case PacketKind::RD: OnRD(packet, length, sender); break;
    case PacketKind::SP: OnSP(packet, length, sender, kind); break;
    case PacketKind::LP: OnLP(packet, length, sender); break;
    case PacketKind::None: break;
  }
}

// Answers a resend request with the wanted frames this client holds, in as many packets as they
// need. Frames it lacks are left out silently, and the asker repeats its request while stalled.
void CMatchComm::OnGP(const uint8_t* packet, uint32_t length, uint32_t sender) {
  SGPView gp;
  if (!ReadGP(packet, length, gp)) {
    BREL_Print("CMatchComm: malformed GP from %u dropped\n", sender);
    return;
  }
  if (gp.addressee >= kMaxPlayers || SlotOfSender(sender) < 0) return;
  // A lost player's frames are answered from this client's ring of it.
  const bool relay = gp.addressee != m_localIndex && m_lost[gp.addressee].engaged;
  if (!relay && (m_playerStates[gp.addressee] == kFinished || m_playerStates[gp.addressee] == kDropped)) return;
  if (gp.count == 0) return;
  const uint32_t owner = relay ? gp.addressee : m_localIndex;
  // No peer can need more than the ring holds.
  const uint32_t asked = gp.count < kRingSize ? gp.count : kRingSize;
  CSPWriter writer;
  writer.Begin(m_packet.data(), static_cast<uint8_t>(owner));
  SFrameEntry e;
  for (uint32_t i = 0; i < asked; ++i) {
    uint32_t n = 0;
    if (GetEntry(owner, gp.Frame(i), e, n) != kOk) continue;
    if (!writer.Add(e.frame, e.length, e.data)) {
      SendTo(sender, m_packet.data(), static_cast<uint32_t>(writer.Length()));
      writer.Begin(m_packet.data(), static_cast<uint8_t>(owner));
      writer.Add(e.frame, e.length, e.data);
    }
  }
  // Sent even when no entry was found: OnSP ignores an empty packet, but its arrival still shows
  // that this client is alive.
  SendTo(sender, m_packet.data(), static_cast<uint32_t>(writer.Length()));
}

void CMatchComm::OnSP(const uint8_t* packet, uint32_t length, uint32_t sender, int kind) {
  CSPReader reader;
  if (!reader.Open(packet, length)) return;
  const uint32_t p = reader.Owner();
  if (p < m_playerCount && p != m_localIndex && m_lost[p].engaged) {
    // A lost slot's entries are frozen: only other players' copies of them,
    // asked for once its drop is agreed, are taken.
    const int from = SlotOfSender(sender);
    if (!m_lost[p].agreed || from < 0 || static_cast<uint32_t>(from) == p || !Remaining(static_cast<uint32_t>(from)))
      return;
  } else if (!SenderOwns(p, sender)) {
    BREL_Print("CMatchComm: SP for slot %u from player %u dropped\n", p, sender);
    return;
  }
  if (reader.Count() == 0) return;
  // The whole packet is checked before anything of it is stored.
  {
    // The check walks a copy, so the original reader still stands at the first entry for the loop
    // that stores.
    CSPReader check = reader;
    uint32_t f = 0;
    uint8_t n = 0;
    const uint8_t* d = nullptr;
    while (check.Next(f, n, d)) {
    }
    if (!check.Complete()) {
      BREL_Print("CMatchComm: malformed SP from player %u dropped\n", sender);
      return;
    }
  }
  uint32_t lowest = kNoFrame;
  uint32_t frame = 0;
  uint8_t n = 0;
  const uint8_t* data = nullptr;
  SFrameEntry e;
  e.player = static_cast<uint8_t>(p);
  while (reader.Next(frame, n, data)) {
    if (frame < lowest) lowest = frame;
    // Already run, beyond what the ring can hold, or after the slot's drop.
    if (!InWindow(frame) || !Required(p, frame)) continue;
    e.length = n;
    e.frame = frame;
    if (n) std::memcpy(e.data, data, n);
    if (SanitizeEntry(e)) BREL_Print("CMatchComm: commands of frame %u of player %u refused\n", frame, p);
    if (m_bThreadMode) {
      // The entry lock comes before the ring lock that StoreEntry takes, the same order as in
      // Tick.
      Lock entry(m_entryLock);
      StoreEntry(e, sender, kind);
    } else {
      StoreEntry(e, sender, kind);
    }
  }
  // Frames before the lowest one received that are still missing.
  const uint32_t c = m_current.load();
  if (lowest == kNoFrame || lowest <= c) return;
  // If the lowest frame received is 105 and the current one 100, the gaps among 100 to 104 are
  // asked for.
  SendResendRequest(p, sender, lowest - 1);
}

// Takes a peer's final entry. With a final frame of 200 the slot is dropped from 201, so 200
// itself still counts. The drop frame is only ever lowered.
void CMatchComm::OnDP(const uint8_t* packet, uint32_t length, uint32_t sender) {
  SFrameEntry e;
  if (!ReadDP(packet, length, e)) return;
  const uint32_t p = e.player;
  if (!SenderOwns(p, sender)) {
    BREL_Print("CMatchComm: DP for slot %u from player %u dropped\n", p, sender);
    return;
  }
  if (InWindow(e.frame) && !Holds(p, e.frame)) {
    SanitizeEntry(e);
    StoreEntry(e, 0, 4);
  }
  // The final entry's frame is the same on every client that got it.
  if (e.frame != kNoFrame && e.frame + 1 < m_dropFrom[p]) m_dropFrom[p] = e.frame + 1;
  m_playerStates[p] = kFinished;
  // The reply carries the local slot, so the peer knows who acknowledged. A repeated DP is
  // answered again, which covers a lost reply.
  const size_t n = WriteRD(m_packet.data(), m_packet.size(), static_cast<uint8_t>(m_localIndex));
  SendTo(sender, m_packet.data(), static_cast<uint32_t>(n));
}

void CMatchComm::OnRD(const uint8_t* packet, uint32_t length, uint32_t sender) {
  uint8_t index = 0;
  if (!ReadRD(packet, length, index)) return;
  if (!SenderOwns(index, sender)) {
    BREL_Print("CMatchComm: RD for slot %u from player %u dropped\n", index, sender);
    return;
  }
  m_playerStates[index] = kAcknowledged;
  // The local slot answers no one: it does not hold the handshake up.
  for (uint32_t i = 0; i < m_playerCount; ++i)
    if (i != m_localIndex && m_playerStates[i] != kAcknowledged && m_playerStates[i] != kFinished) return;
  // Reached once each other slot has acknowledged or finished. The finished ones become dropped
  // here, and SendToAll and SendTo leave them out from then on.
  m_playerStates[m_localIndex] = kActive;
  for (uint32_t i = 0; i < m_playerCount; ++i)
    if (m_playerStates[i] == kFinished) m_playerStates[i] = kDropped;
}

// ---- Lost peers ----

bool CMatchComm::Remaining(uint32_t i) const {
  // The local slot qualifies too, so this client's own report is among those an agreement waits
  // for.
  return i < m_playerCount && m_dropFrom[i] == kNoFrame && !m_lost[i].engaged;
}

// Looks only at players whose entry for this frame is missing; one who is silent but whose entry
// is held does not block the match and is left alone.
void CMatchComm::CheckSilence(uint32_t frame) {
  for (uint32_t i = 0; i < m_playerCount; ++i) {
    if (i == m_localIndex || m_lost[i].engaged || !Required(i, frame) || Holds(i, frame)) continue;
    const int64_t limit = m_heardFrom[i] ? kSilenceLimitMs : kFirstSilenceLimitMs;
    if (m_nowMs - m_lastHeard[i] >= limit) EngageLost(i);
  }
}

// Opens the agreement on where a lost player's frames end. Marking the slot as engaged first makes
// OnSP refuse its further packets, so the frontier reported here stays true.
void CMatchComm::EngageLost(uint32_t slot) {
  SLost& l = m_lost[slot];
  if (l.engaged) return;
  l.engaged = true;
  const uint32_t c = m_current.load();
  uint32_t f = c;
  while (f < m_dropFrom[slot] && f - c < kRingSize && Holds(slot, f)) ++f;
  // The frontier is the first frame not held: with current 50 and frames 50 to 52 in the ring it
  // is 53.
  l.frontiers[m_localIndex] = f;
  l.heard |= static_cast<uint8_t>(1u << m_localIndex);
  BREL_Print("CMatchComm: player %u lost at frame %u, its drop is being agreed\n", slot, f);
  SendLost(slot, -1);
  // With two players no other report is awaited, so the drop is agreed at once.
  CheckLostAgreed(slot);
}

void CMatchComm::SendToAll(const uint8_t* data, uint32_t length) {
  bool anyDropped = false;
  for (uint32_t i = 0; i < m_playerCount; ++i) anyDropped = anyDropped || m_playerStates[i] == kDropped;
  // One host call reaches everyone while nobody is dropped; after that the remaining players are
  // addressed one by one.
  if (!anyDropped) {
    m_pHost->SendMatchData(data, length, 1);
    return;
  }
  for (uint32_t i = 0; i < m_playerCount; ++i)
    if (i != m_localIndex && m_playerStates[i] != kDropped)
      m_pHost->SendMatchDataTo(static_cast<uint32_t>(m_playerIds[i]), data, length);
}

void CMatchComm::SendTo(uint32_t playerId, const uint8_t* data, uint32_t length) {
  for (uint32_t i = 0; i < m_playerCount; ++i)
    if (static_cast<uint32_t>(m_playerIds[i]) == playerId && m_playerStates[i] == kDropped) return;
  m_pHost->SendMatchDataTo(playerId, data, length);
}

void CMatchComm::SendLost(uint32_t slot, int32_t target) {
  SLostPlayer lp;
  lp.reporter = static_cast<uint8_t>(m_localIndex);
  lp.lost = static_cast<uint8_t>(slot);
  lp.frontier = m_lost[slot].frontiers[m_localIndex];
  // The mask tells the receiver whose reports this client already has, so the receiver can see if
  // its own is still wanted.
  lp.heard = m_lost[slot].heard;
  const size_t n = WriteLP(m_packet.data(), m_packet.size(), lp);
  if (target < 0)
    SendToAll(m_packet.data(), static_cast<uint32_t>(n));
  else
    SendTo(static_cast<uint32_t>(target), m_packet.data(), static_cast<uint32_t>(n));
}

// Settles the drop once every remaining player has reported, and takes the highest frontier. With
// 53, 55 and 52 the slot is dropped from frame 55: someone holds 53 and 54 and may have run them,
// so the others fetch them instead of skipping them.
void CMatchComm::CheckLostAgreed(uint32_t slot) {
  SLost& l = m_lost[slot];
  if (!l.engaged || l.agreed) return;
  uint32_t d = 0;
  for (uint32_t i = 0; i < m_playerCount; ++i) {
    if (!Remaining(i)) continue;
    if ((l.heard & (1u << i)) == 0) return;
    if (l.frontiers[i] > d) d = l.frontiers[i];
  }
  l.agreed = true;
  // A lower frame already set by the player's final entry stands.
  if (d < m_dropFrom[slot]) m_dropFrom[slot] = d;
  m_playerStates[slot] = kDropped;
  BREL_Print("CMatchComm: player %u dropped from frame %u\n", slot, m_dropFrom[slot]);
  m_pHost->OnPlayerLost(slot, m_dropFrom[slot]);
}

void CMatchComm::OnLP(const uint8_t* packet, uint32_t length, uint32_t sender) {
  SLostPlayer lp;
  if (!ReadLP(packet, length, lp)) return;
  if (!SenderOwns(lp.reporter, sender) || lp.lost >= m_playerCount || lp.lost == lp.reporter) {
    BREL_Print("CMatchComm: LP for slot %u from player %u dropped\n", lp.lost, sender);
    return;
  }
  if (lp.lost == m_localIndex) {
    BREL_Print("CMatchComm: player %u reports this client lost\n", lp.reporter);
    return;
  }
  // A reporter that is itself lost or finished does not count; a frontier
  // no ring could reach is not believed.
  const uint32_t c = m_current.load();
  if (!Remaining(lp.reporter) || (lp.frontier > c && lp.frontier - c >= kRingSize)) return;
  // A peer's report is enough to open the agreement here, even if this client still hears the
  // player; if it is already open, the call does nothing.
  EngageLost(lp.lost);
  SLost& l = m_lost[lp.lost];
  const uint8_t bit = static_cast<uint8_t>(1u << lp.reporter);
  // The first report of each player stands, so repeats cannot move a frontier that others have
  // counted.
  if ((l.heard & bit) == 0) {
    l.frontiers[lp.reporter] = lp.frontier;
    l.heard |= bit;
  }
  // Replying only to those who lack this client's report lets the exchange come to an end.
  if ((lp.heard & (1u << m_localIndex)) == 0) SendLost(lp.lost, static_cast<int32_t>(sender));
  CheckLostAgreed(lp.lost);
}

void CMatchComm::AskForLost(uint32_t slot) {
  // A slot dropped from frame 0 has nothing to fetch, and the subtraction below would wrap.
  if (m_dropFrom[slot] == 0) return;
  for (uint32_t i = 0; i < m_playerCount; ++i) {
    // Who holds the missing frames is not tracked, so each remaining player is asked; StoreEntry
    // ignores the duplicate answers.
    if (i == m_localIndex || !Remaining(i)) continue;
    const int32_t target = PlayerId(i);
    if (target != -1) SendResendRequest(slot, static_cast<uint32_t>(target), m_dropFrom[slot] - 1);
  }
}
