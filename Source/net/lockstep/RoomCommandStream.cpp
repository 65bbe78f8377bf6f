/*
 * Carries room commands in both directions: it builds the outgoing messages and turns the server's
 * room data into per-member frames of commands. On the sending side MarkFrame opens a frame,
 * pushed commands gather behind its marker, and FlushRoomCommands closes the frame and advances
 * the frame counter. On the receiving side OnRoomUserData only stores frame bundles;
 * CountReceivedFrames later checks and splits them into the member queues, and
 * DispatchFrameCommands takes one frame from each queue. The match flag steers both directions,
 * and room data kind 4 sets it.
 */
#include "net/lockstep/RoomCommandStream.h"

#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "net/lockstep/FramePacer.h"
#include "net/lockstep/MatchRandom.h"

namespace {

// Filler frame: CountReceivedFrames queues it for members that sent fewer frames than the fullest
// one.
const uint8_t kMarker[2] = {0, 2};

// Seat mapping of the game types 16 to 20.
const int kSeatMap[5][6] = {
    {0, -1, 1, -1, -1, -1}, {0, -1, 1, -1, -1, -1}, {0, 1, -1, -1, -1, -1},
    {0, -1, 1, -1, 2, -1},  {0, -1, -1, -1, -1, -1},
};

// Writes n little-endian words. A null source writes zeros, so the record senders below still send
// a full-sized command when given null.
void PutWords(uint8_t* out, const uint32_t* words, int n) {
  for (int i = 0; i < n; ++i) yb::StoreLE<uint32_t>(out + 4 * i, words ? words[i] : 0);
}

}  // namespace

CRoomCommandStream::CRoomCommandStream(IRoomCommandHost* host) : m_host(host) { m_batch.reserve(1024); }

// ---- Sending ----

bool CRoomCommandStream::PushRoomCommand(uint8_t command, const uint8_t* data, uint32_t length) {
  // The length byte counts the two header bytes too: 253 + 2 = 255 just fits, while 254 + 2 would
  // wrap to 0.
  if (length > kMaxCommandData) {
    BREL_Print("Room command %u with %u data bytes refused: it does not fit its length byte\n", command, length);
    return false;
  }
  if (m_bMatchRunning) {
    m_batch.push_back(command);
    m_batch.push_back(static_cast<uint8_t>(length + 2));
    if (length) m_batch.insert(m_batch.end(), data, data + length);
    // Markers leave the flag alone, which lets FlushRoomCommands recognise a batch that holds
    // nothing else.
    if (command != 0) m_bHasContent = 1;
  } else {
    SendNow(command, data, length);
  }
  return true;
}

// Bypasses the batch even while a match runs. The length is tested again because the option and
// record senders call this directly, without PushRoomCommand's check, and the copy goes into the
// fixed m_single buffer.
void CRoomCommandStream::SendNow(uint8_t command, const uint8_t* data, uint32_t length) {
  if (length > kMaxCommandData) return;
  m_single[0] = command;
  m_single[1] = static_cast<uint8_t>(length + 2);
  if (length) std::memcpy(m_single.data() + 2, data, length);
  m_host->SendRoomData(m_single.data(), length + 2);
}

// Marks each value of the frame counter at most once, so repeated calls within a frame add
// nothing. Only FlushRoomCommands advances the counter.
void CRoomCommandStream::MarkFrame() {
  if (!m_bMatchRunning || m_frameCounter < 0 || m_frameCounter == m_lastMarkedFrame) return;
  m_lastMarkedFrame = m_frameCounter;
  PushRoomCommand(kFrameMarker, nullptr, 0);
  ++m_markersSinceSend;
}

// Ends the current frame; without a marker since the last send it does nothing. With
// m_framesPerSend at 3, the first two marked frames only advance the counter, and the third brings
// m_markersSinceSend to 3 and sends all three frames as one message.
void CRoomCommandStream::FlushRoomCommands() {
  if (!m_bMatchRunning || m_markersSinceSend == 0) return;
  if (m_bPeerToPeer || m_markersSinceSend >= m_framesPerSend) {
    // A batch of frame markers alone is not worth a message.
    if (m_bHasContent) m_host->SendRoomData(m_batch.data(), static_cast<uint32_t>(m_batch.size()));
    m_bHasContent = 0;
    m_batch.clear();
    m_markersSinceSend = 0;
  }
  ++m_frameCounter;
}

void CRoomCommandStream::ResetSyncState() {
  m_batch.clear();
  m_roomData.Clear();
  for (int i = 0; i < kMembers; ++i) {
    m_members[i].Clear();
    m_received[i] = 0;
  }
  m_markersSinceSend = 0;
  // One below the first frame number, so that MarkFrame accepts frame 0.
  m_lastMarkedFrame = -1;
  m_frameCounter = 0;
  m_framesPerSend = 1;
  m_bHasContent = 0;
  if (m_pPacer) m_pPacer->Reset();
}

void CRoomCommandStream::SendLoadingProgress(uint32_t value, uint8_t byte) {
  uint8_t d[8] = {};
  yb::StoreLE<uint32_t>(d, value);
  d[4] = byte;
  PushRoomCommand(kLoadingProgress, d, 8);
}

void CRoomCommandStream::SendGameEnd() {
  // Outside the match from here on, so the command leaves at once.
  m_bMatchRunning = 0;
  PushRoomCommand(kGameEnd, nullptr, 0);
}

// Sent only when the local state is exactly 0; SendUnready needs exactly 1, so any other value
// sends neither.
void CRoomCommandStream::SendReady(int localSeat, uint8_t localReady) {
  if (localSeat < 0 || localSeat > 5 || localReady) return;
  PushRoomCommand(kReady, nullptr, 0);
}

void CRoomCommandStream::SendUnready(int localSeat, uint8_t localReady) {
  if (localSeat < 0 || localSeat > 5 || localReady != 1) return;
  PushRoomCommand(kUnready, nullptr, 0);
}

void CRoomCommandStream::SendJoinCommands() {
  PushRoomCommand(kJoin1, nullptr, 0);
  PushRoomCommand(kJoin2, nullptr, 0);
}

void CRoomCommandStream::SendSetRoomOption(const uint32_t* record16) {
  uint8_t d[64];
  PutWords(d, record16, 16);
  SendNow(kRoomOption, d, 64);
}

void CRoomCommandStream::SendSetRoomOption2(const uint32_t* record16) {
  uint8_t d[64];
  PutWords(d, record16, 16);
  SendNow(kRoomOption2, d, 64);
}

void CRoomCommandStream::SendChangePlayerCount(uint8_t count) { SendNow(kPlayerCount, &count, 1); }

void CRoomCommandStream::SendRoomCommand19(uint32_t value) {
  uint8_t d[4];
  yb::StoreLE<uint32_t>(d, value);
  SendNow(kCommand19, d, 4);
}

void CRoomCommandStream::SendRoomCommand20(uint8_t value) { SendNow(kCommand20, &value, 1); }

void CRoomCommandStream::SendNpcEvent(const uint32_t* record3) {
  uint8_t d[12];
  PutWords(d, record3, 3);
  SendNow(kNpcEvent, d, 12);
}

void CRoomCommandStream::SendRoomCommand23(const uint32_t* record3) {
  uint8_t d[12];
  PutWords(d, record3, 3);
  SendNow(kCommand23, d, 12);
}

void CRoomCommandStream::SendSelectRole(int32_t role) {
  uint8_t d[4];
  yb::StoreLE<int32_t>(d, role);
  PushRoomCommand(kSelectRole, d, 4);
}

// Types 16 to 20 pick a row and the seat picks the column: type 19, seat 4 reads kSeatMap[3][4]
// and gives 2, while seat 1 gives -1. Other types return the seat unchecked, so the caller must
// test the range.
int CRoomCommandStream::MapSeat(int seat, int gameType) {
  if (gameType < 16 || gameType > 20) return seat;
  if (seat < 0 || seat > 5) return -1;
  return kSeatMap[gameType - 16][seat];
}

bool CRoomCommandStream::RequestMoveSeat(int seat, int gameType, int currentSeat, int localSlot) {
  seat = MapSeat(seat, gameType);
  // The range test follows the mapping so that it also catches a refused seat (-1) before the host
  // is asked about it.
  if (seat < 0 || seat > 5 || localSlot < 0 || localSlot > 5 || !m_host->IsSeatFree(seat)) return false;
  const uint8_t d[2] = {static_cast<uint8_t>(seat), static_cast<uint8_t>(currentSeat)};
  return PushRoomCommand(kMoveSeat, d, 2);
}

// ---- Receiving ----

void CRoomCommandStream::OnRoomUserData(const uint8_t* data, uint32_t length) {
  if (data == nullptr || length < 1) return;
  const uint8_t kind = data[0];
  const bool match = m_bMatchRunning != 0;
  auto need = [&](uint32_t n) {
    if (length >= n) return true;
    BREL_Print("Room data kind %u of %u bytes dropped: %u needed\n", kind, length, n);
    return false;
  };
  switch (kind) {
    case 1:
      if (need(3)) m_host->OnRoomMessage(static_cast<int8_t>(data[2]), data + 3, static_cast<uint8_t>((length - 3) % 256));
      break;
    case 2:
      // Only stored here; checking and splitting wait for CountReceivedFrames.
      if (match) m_roomData.Push(data, length);
      break;
    case 3:
      if (!match && need(10)) {
        if (m_pRandom) m_pRandom->SetSeed(yb::LoadLE<uint32_t>(data + 2));
        m_host->OnGameInit(yb::LoadLE<uint32_t>(data + 6));
      }
      break;
    case 4:
      if (!match && need(7)) {
        if (m_pRandom) m_pRandom->SetSeed(yb::LoadLE<uint32_t>(data + 2));
        // The order matters: the reset puts m_framesPerSend back to 1, so the pack size is set
        // after it, and MarkFrame does nothing until the match flag is on. The host is told last,
        // so commands it pushes from OnGameStart land behind the marker of frame 0.
        ResetSyncState();
        m_framesPerSend = m_packFrames;
        m_bMatchRunning = 1;
        m_bPeerToPeer = data[6] == 1 ? 1 : 0;
        MarkFrame();
        m_host->OnGameStart(data[6]);
      }
      break;
    case 5:
      if (!match && need(2 + 48)) m_host->UpdateSeats(data + 2);
      break;
    case 6:
      if (!match) m_host->NotifyRoomJoined();
      break;
    case 7:
      if (!match && need(2)) {
        m_framesPerSend = 1;
        m_host->OnGameResult(data + 2, length - 2);
      }
      break;
    case 8:
      if (!match && need(3)) m_host->OnGamePlayerLoaded(static_cast<int8_t>(data[2]));
      break;
    default: break;
  }
}

// Walks the commands by their length bytes; an empty range passes. A length below 2 must fail,
// since a 0 would keep the walk on the same spot forever. Comparing with length - pos avoids
// adding past the end.
bool CRoomCommandStream::CheckCommands(const uint8_t* bytes, uint32_t length) {
  uint32_t pos = 0;
  while (pos < length) {
    if (length - pos < 2) return false;
    const uint8_t len = bytes[pos + 1];
    if (len < 2 || len > length - pos) return false;
    pos += len;
  }
  return true;
}

// Skips the first two bytes, then reads one header per member: the high byte is the member, the
// low byte its number of groups. 0x0302 means member 3 with two groups, each led by a 16-bit
// length.
bool CRoomCommandStream::CheckBundle(const uint8_t* data, uint32_t length) const {
  uint32_t pos = 2;
  while (pos < length) {
    if (length - pos < 2) return false;
    const uint16_t header = yb::LoadLE<uint16_t>(data + pos);
    pos += 2;
    if ((header >> 8) >= kMembers) return false;
    const uint32_t groups = header & 0xFF;
    for (uint32_t g = 0; g < groups; ++g) {
      if (length - pos < 2) return false;
      const uint32_t l = yb::LoadLE<uint16_t>(data + pos);
      pos += 2;
      if (l > length - pos || !CheckCommands(data + pos, l)) return false;
      pos += l;
    }
  }
  return true;
}

// Reads without bounds checks, so it may only run on a bundle that CheckBundle accepted.
void CRoomCommandStream::QueueBundle(const uint8_t* data, uint32_t length) {
  uint32_t pos = 2;
  while (pos < length) {
    const uint16_t header = yb::LoadLE<uint16_t>(data + pos);
    pos += 2;
    const int member = header >> 8;
    const uint32_t groups = header & 0xFF;
    for (uint32_t g = 0; g < groups; ++g) {
      const uint32_t l = yb::LoadLE<uint16_t>(data + pos);
      pos += 2;
      QueuePlayerCommands(member, data + pos, l);
      pos += l;
    }
  }
}

// Markers stay in the queue as the borders between frames and are counted in m_received. A marker
// beyond m_packFrames in one bundle is skipped, but the commands after it are still queued and so
// join the last accepted frame.
void CRoomCommandStream::QueuePlayerCommands(int member, const uint8_t* bytes, uint32_t length) {
  if (member < 0 || member >= kMembers || !CheckCommands(bytes, length)) return;
  uint32_t pos = 0;
  while (pos < length) {
    const uint8_t command = bytes[pos];
    const uint8_t len = bytes[pos + 1];
    if (command == kFrameMarker) {
      if (m_inBundle[member] >= m_packFrames) {
        pos += len;
        continue;  // more frames than one bundle may carry: skipped
      }
      ++m_inBundle[member];
      ++m_received[member];
      ++m_newThisPoll[member];
    }
    m_members[member].Push(bytes + pos, len);
    pos += len;
  }
  if (m_newThisPoll[member] > m_mostNew) m_mostNew = m_newThisPoll[member];
}

// Returns the largest number of frames any member gained in this call, 0 when no bundle waits, and
// 1 outside a match. Filler frames count as gained too.
uint32_t CRoomCommandStream::CountReceivedFrames() {
  if (!m_bMatchRunning) return 1;
  if (m_roomData.Count() == 0) return 0;
  m_mostNew = 0;
  for (auto& n : m_newThisPoll) n = 0;
  while (m_roomData.Count() > 0) {
    uint32_t length = 0;
    const uint8_t* bundle = m_roomData.Front(length);
    for (auto& n : m_inBundle) n = 0;
    if (CheckBundle(bundle, length)) {
      QueueBundle(bundle, length);
    } else {
      ++m_droppedBundles;
      BREL_Print("Frame bundle of %u bytes dropped: malformed\n", length);
    }
    m_roomData.Pop();
    // Equalise: every queue ends up with as many frames as the fullest one.
    int fullest = 0;
    for (int i = 1; i < kMembers; ++i)
      if (m_received[i] > m_received[fullest]) fullest = i;
    // If the fullest member holds 3 frames and another 1, the latter gets two empty frames, which
    // keeps the members in step when one frame is taken from each.
    for (int i = 0; i < kMembers; ++i) {
      const uint32_t missing = m_received[fullest] - m_received[i];
      for (uint32_t k = 0; k < missing; ++k) QueuePlayerCommands(i, kMarker, 2);
    }
  }
  return m_mostNew;
}

// Takes one frame: from marker, A, B, marker, C it puts A and B into out and leaves the second
// marker at the front for the next call. Outside a match it discards the waiting bundles instead.
void CRoomCommandStream::ExtractFrameCommands(DataQue& out, int slot) {
  out.Clear();
  if (!m_bMatchRunning) {
    m_roomData.Clear();
    return;
  }
  if (slot < 0 || slot >= kMembers) return;
  DataQue& q = m_members[slot];
  uint32_t length = 0;
  const uint8_t* front = q.Front(length);
  if (front == nullptr) return;
  // Lowered with the marker, so that equalising compares only frames still queued.
  if (front[0] == kFrameMarker && m_received[slot] > 0) --m_received[slot];
  q.Pop();
  while ((front = q.Front(length)) != nullptr && front[0] != kFrameMarker) {
    out.Push(front, length);
    q.Pop();
  }
}

// Consumes one frame per member, in slot order 0 to 5, and runs each member's commands in the
// order they were queued. Commands without a registered handler are discarded.
void CRoomCommandStream::DispatchFrameCommands() {
  for (int slot = 0; slot < kMembers; ++slot) {
    ExtractFrameCommands(m_extract, slot);
    uint32_t length = 0;
    while (const uint8_t* c = m_extract.Front(length)) {
      CRoomCommandHandler* h = m_handlers[c[0]];
      if (h != nullptr) {
        const uint8_t len = c[1];
        if (len <= 2)
          h->OnCommand(slot, nullptr, 0);
        else
          h->OnCommand(slot, c + 2, len - 2u);
      }
      m_extract.Pop();
    }
  }
}

// A later handler for the same number replaces the earlier one. Only the pointer is kept, so the
// handler must stay alive as long as commands may be dispatched to it.
void CRoomCommandStream::RegisterCommandHandler(CRoomCommandHandler* handler) {
  if (handler == nullptr || handler->Command() < kFirstMatchCommand) return;
  m_handlers[handler->Command()] = handler;
}
