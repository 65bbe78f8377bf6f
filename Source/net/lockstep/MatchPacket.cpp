/*
 * Converts the lockstep packets between raw bytes and plain structs. The readers check the tag
 * first and then each length before they touch the bytes behind it; the writers check the room
 * left and return 0 or false without writing when it is too small. Views and walkers point into
 * the caller's buffer, so that buffer has to outlive them.
 */
#include "net/lockstep/MatchPacket.h"

#include <cstring>

#include "Platform/ByteOrder.h"

namespace match {

PacketKind KindOf(const uint8_t* packet, size_t length) {
  if (packet == nullptr || length < 2) return PacketKind::None;
  if (packet[1] == 'P') {
    switch (packet[0]) {
      case 'S': return PacketKind::SP;
      case 'G': return PacketKind::GP;
      case 'D': return PacketKind::DP;
      default: break;
    }
  }
  if (packet[0] == 'R' && packet[1] == 'D') return PacketKind::RD;
  if (packet[0] == 'L' && packet[1] == 'P') return PacketKind::LP;
  return PacketKind::None;
}

}  // namespace match

using namespace match;

bool CSPReader::Open(const uint8_t* packet, size_t length) {
  *this = CSPReader();
  // KindOf vouches for two bytes only, so the four-byte header needs its own length check.
  if (KindOf(packet, length) != PacketKind::SP || length < kPacketHeader) return false;
  m_packet = packet;
  m_length = length;
  m_pos = kPacketHeader;
  m_owner = packet[2];
  m_count = packet[3];
  return true;
}

bool CSPReader::Next(uint32_t& frame24, uint8_t& n, const uint8_t*& data) {
  if (m_bad || m_read >= m_count) return false;
  // m_pos never passes m_length: Open starts it inside the packet and each step is checked first,
  // so these unsigned subtractions cannot wrap.
  if (m_length - m_pos < 4) {
    m_bad = true;
    return false;
  }
  const uint32_t header = yb::LoadLE<uint32_t>(m_packet + m_pos);
  // The top byte is the length and the rest the frame: 0x05000102 means 5 data bytes for frame
  // 0x102.
  const uint8_t len = static_cast<uint8_t>(header >> 24);
  if (m_length - m_pos - 4 < len) {
    m_bad = true;
    return false;
  }
  frame24 = header & kFrameMask;
  n = len;
  data = m_packet + m_pos + 4;
  m_pos += 4u + len;
  ++m_read;
  return true;
}

void CSPWriter::Begin(uint8_t* buffer, uint8_t owner) {
  m_buffer = buffer;
  m_buffer[0] = 'S';
  m_buffer[1] = 'P';
  m_buffer[2] = owner;
  m_buffer[3] = 0;
  m_pos = kPacketHeader;
  m_count = 0;
}

bool CSPWriter::Add(uint32_t frame, uint8_t n, const uint8_t* data) {
  // The count field is one byte, hence the stop at 255. With 1000 bytes used, 24 are left: n = 20
  // just fits, n = 21 does not.
  if (m_count == 255 || kPacketSize - m_pos < 4u + n) return false;
  // Only the low 24 bits of the frame travel: 0x01000005 arrives as 5.
  yb::StoreLE<uint32_t>(m_buffer + m_pos, (static_cast<uint32_t>(n) << 24) | (frame & kFrameMask));
  if (n) std::memcpy(m_buffer + m_pos + 4, data, n);
  m_pos += 4u + n;
  // The header count is updated with each entry, so the buffer holds a well-formed packet after
  // every Add.
  m_buffer[3] = ++m_count;
  return true;
}

uint32_t SGPView::Frame(size_t i) const { return yb::LoadLE<uint32_t>(frames + 4 * i); }

bool ReadGP(const uint8_t* packet, size_t length, SGPView& out) {
  if (KindOf(packet, length) != PacketKind::GP || length < kPacketHeader) return false;
  out.addressee = packet[2];
  out.count = packet[3];
  // Whole frames that fit are compared with the count: a 14-byte packet has 10 bytes after the
  // header, room for 2 frames, so a count of 3 fails.
  if ((length - kPacketHeader) / 4 < out.count) return false;
  out.frames = packet + kPacketHeader;
  return true;
}

size_t WriteGP(uint8_t* buffer, size_t capacity, uint8_t addressee, const uint32_t* frames, uint8_t count) {
  const size_t length = kPacketHeader + 4u * count;
  if (capacity < length) return 0;
  buffer[0] = 'G';
  buffer[1] = 'P';
  buffer[2] = addressee;
  buffer[3] = count;
  for (uint8_t i = 0; i < count; ++i) yb::StoreLE<uint32_t>(buffer + kPacketHeader + 4u * i, frames[i]);
  return length;
}

bool ReadDP(const uint8_t* packet, size_t length, SFrameEntry& out) {
  if (KindOf(packet, length) != PacketKind::DP || length < kEntryHeader) return false;
  const uint8_t n = packet[3];
  // n comes from one byte, so it is at most 255 and fits the 260-byte data array. Bytes of
  // out.data beyond n keep their old content.
  if (length - kEntryHeader < n) return false;
  out.tag[0] = 'D';
  out.tag[1] = 'P';
  out.player = packet[2];
  out.length = n;
  out.frame = yb::LoadLE<uint32_t>(packet + 4);
  if (n) std::memcpy(out.data, packet + kEntryHeader, n);
  return true;
}

size_t WriteDP(uint8_t* buffer, size_t capacity, const SFrameEntry& entry) {
  const size_t length = kEntryHeader + entry.length;
  if (capacity < length) return 0;
  buffer[0] = 'D';
  buffer[1] = 'P';
  buffer[2] = entry.player;
  buffer[3] = entry.length;
  yb::StoreLE<uint32_t>(buffer + 4, entry.frame);
  if (entry.length) std::memcpy(buffer + kEntryHeader, entry.data, entry.length);
  return length;
}

bool ReadRD(const uint8_t* packet, size_t length, uint8_t& index) {
  if (KindOf(packet, length) != PacketKind::RD || length < 8) return false;
  index = packet[2];
  return true;
}

size_t WriteRD(uint8_t* buffer, size_t capacity, uint8_t index) {
  if (capacity < 8) return 0;
  // Clearing first makes the bytes that carry nothing go out as zero instead of old buffer
  // content.
  std::memset(buffer, 0, 8);
  buffer[0] = 'R';
  buffer[1] = 'D';
  buffer[2] = index;
  return 8;
}

bool ReadLP(const uint8_t* packet, size_t length, SLostPlayer& out) {
  if (KindOf(packet, length) != PacketKind::LP || length < kLostPlayerSize) return false;
  out.reporter = packet[2];
  out.lost = packet[3];
  out.frontier = yb::LoadLE<uint32_t>(packet + 4);
  out.heard = packet[8];
  return true;
}

size_t WriteLP(uint8_t* buffer, size_t capacity, const SLostPlayer& lp) {
  if (capacity < kLostPlayerSize) return 0;
  std::memset(buffer, 0, kLostPlayerSize);
  buffer[0] = 'L';
  buffer[1] = 'P';
  buffer[2] = lp.reporter;
  buffer[3] = lp.lost;
  yb::StoreLE<uint32_t>(buffer + 4, lp.frontier);
  buffer[8] = lp.heard;
  return kLostPlayerSize;
}

bool CEntryCommands::Open(const uint8_t* data, size_t n) {
  *this = CEntryCommands();
  m_data = data;
  m_n = n;
  // An empty entry is valid and leaves the count at 0, so Next returns false straight away.
  if (n == 0) return true;  // no commands
  if (n < 4) return false;
  const int32_t count = yb::LoadLE<int32_t>(data);
  if (count < 0 || count > static_cast<int32_t>(kMaxCommands)) return false;
  m_count = static_cast<uint32_t>(count);
  m_pos = 4;
  return true;
}

bool CEntryCommands::Next(uint8_t& channel, uint8_t& size, const uint8_t*& bytes) {
  // A non-zero count implies Open saw at least 4 bytes, so m_pos starts within m_n and the
  // subtraction holds. False stands for both the end of the list and a command that does not fit.
  if (m_read >= m_count || m_n - m_pos < 2) return false;
  const uint8_t s = m_data[m_pos + 1];
  if (m_n - m_pos - 2 < s) return false;
  channel = m_data[m_pos];
  size = s;
  bytes = m_data + m_pos + 2;
  m_pos += 2u + s;
  ++m_read;
  return true;
}
