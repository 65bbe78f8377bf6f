#pragma once
// The four lockstep packets that the players of a peer match exchange, and
// the frame entry they carry. Every reader here checks each count and size
// against the packet it was handed: a peer's packet is outside input.
//
//   "SP" frame entries: +0 "SP", +2 owner index, +3 entry count k, then k
//        entries {u32 (n << 24) | (frame & 0xFFFFFF), n data bytes}
//   "GP" resend request: +0 "GP", +2 addressee index, +3 count k, k u32 frames
//   "DP" final entry: an SFrameEntry with tag "DP" (8 + n bytes)
//   "RD" answer to "DP": +0 "RD", +2 answering index, 5 bytes of nothing
//   "LP" lost player: +0 "LP", +2 reporter index, +3 lost slot, +4 u32 the
//        first frame of the lost slot the reporter does not hold, +8 u8 mask
//        of the slots whose report on that slot the reporter has (12 bytes)
// All little-endian. Clients that do not know "LP" ignore it.
#include <cstddef>
#include <cstdint>

namespace match {

constexpr uint32_t kMaxPlayers = 6;
constexpr uint32_t kRingSize = 100;
constexpr uint32_t kEntryHeader = 8;
constexpr uint32_t kEntryDataMax = 260;
constexpr uint32_t kMaxUnconfirmed = 30;
constexpr uint32_t kMaxCommands = 20;
constexpr uint32_t kDefaultFrameParam = 12;
// One packet as it goes to the match-data sender; answers that would not fit
// are split into several.
constexpr size_t kPacketSize = 1024;
constexpr size_t kPacketHeader = 4;
constexpr uint32_t kFrameMask = 0xFFFFFF;
constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

enum class PacketKind { None, SP, GP, DP, RD, LP };

// Two tag bytes to the packet kind (None for anything else or a short packet).
PacketKind KindOf(const uint8_t* packet, size_t length);

}  // namespace match

// One frame of one player: the same bytes travel as a "DP" packet. The
// data holds a u32 command count c (0-20) and then c commands {channel id,
// size s, s bytes}; n = 0 carries no commands.
struct SFrameEntry {
  uint8_t tag[2] = {'S', 'P'};
  uint8_t player = 0;
  uint8_t length = 0;  // n
  uint32_t frame = 0;
  uint8_t data[match::kEntryDataMax] = {};

  void Clear() {
    length = 0;
    // The count field is written with the first command.
  }
  uint32_t Size() const { return match::kEntryHeader + length; }
};
static_assert(sizeof(SFrameEntry) == 268);

// Walks the entries of an "SP" packet. Next() fails, and the walk stops, at
// the first entry that runs past the packet.
class CSPReader {
 public:
  // False when the packet is shorter than its header or not "SP".
  bool Open(const uint8_t* packet, size_t length);
  uint8_t Owner() const { return m_owner; }
  uint8_t Count() const { return m_count; }
  // The next entry: its 24-bit frame number, data length and data. False
  // when all k entries were read or the next does not fit.
  bool Next(uint32_t& frame24, uint8_t& n, const uint8_t*& data);
  // True when every entry was read and fitted.
  bool Complete() const { return m_read == m_count && !m_bad; }

 private:
  const uint8_t* m_packet = nullptr;
  size_t m_length = 0;
  size_t m_pos = 0;
  uint8_t m_owner = 0;
  uint8_t m_count = 0;
  uint8_t m_read = 0;
  bool m_bad = false;
};

// Builds "SP" packets into a caller's fixed buffer of kPacketSize bytes.
class CSPWriter {
 public:
  void Begin(uint8_t* buffer, uint8_t owner);
  // False (nothing written) when the entry would not fit the packet or the
  // count is full; the caller then finishes this packet and starts another.
  bool Add(uint32_t frame, uint8_t n, const uint8_t* data);
  uint8_t Count() const { return m_count; }
  size_t Length() const { return m_pos; }

 private:
  uint8_t* m_buffer = nullptr;
  size_t m_pos = 0;
  uint8_t m_count = 0;
};

struct SGPView {
  uint8_t addressee = 0;
  uint8_t count = 0;
  const uint8_t* frames = nullptr;  // count u32 values
  uint32_t Frame(size_t i) const;
};
// False when the packet is not "GP" or its count runs past it.
bool ReadGP(const uint8_t* packet, size_t length, SGPView& out);
// Writes "GP" with up to 255 frames; returns its length.
size_t WriteGP(uint8_t* buffer, size_t capacity, uint8_t addressee, const uint32_t* frames, uint8_t count);

// False when the packet is not "DP" or its data length runs past it.
bool ReadDP(const uint8_t* packet, size_t length, SFrameEntry& out);
size_t WriteDP(uint8_t* buffer, size_t capacity, const SFrameEntry& entry);

// False when the packet is not an 8-byte "RD".
bool ReadRD(const uint8_t* packet, size_t length, uint8_t& index);
size_t WriteRD(uint8_t* buffer, size_t capacity, uint8_t index);

struct SLostPlayer {
  uint8_t reporter = 0;
  uint8_t lost = 0;
  uint32_t frontier = 0;
  uint8_t heard = 0;  // bit i: slot i's report is known to the reporter
};
constexpr size_t kLostPlayerSize = 12;
// False when the packet is not a 12-byte "LP".
bool ReadLP(const uint8_t* packet, size_t length, SLostPlayer& out);
size_t WriteLP(uint8_t* buffer, size_t capacity, const SLostPlayer& lp);

// The command list of an entry's data, checked: a count of at most 20 and
// every command inside the n bytes.
class CEntryCommands {
 public:
  bool Open(const uint8_t* data, size_t n);
  uint32_t Count() const { return m_count; }
  bool Next(uint8_t& channel, uint8_t& size, const uint8_t*& bytes);

 private:
  const uint8_t* m_data = nullptr;
  size_t m_n = 0;
  size_t m_pos = 0;
  uint32_t m_count = 0;
  uint32_t m_read = 0;
};
