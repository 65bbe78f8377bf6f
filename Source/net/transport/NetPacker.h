#pragma once
// Package framing: every TCP write and every UDP datagram is one or more
// packages, each an 8-byte header, a body of messages back to back and a
// checksum trailer:
//   +0 u32 size (header, body and trailer)   +4 u8 mode ('q' secure)
//   +5 u8 scramble key                       +6 u16 package index
//   +8 body                                  size-4 u32 checksum
// The checksum covers header and plain body; then the body's whole 32-bit
// words are XORed with the scramble word of the key.
#include <cstdint>

#include "net/transport/NetBuffer.h"

class CNetSocketLink;
class CNetUdpLink;
class CSockAddr;

// Receive results.
enum NetReceiveResult : int {
  RESULT_SUCCESS = 0,
  RESULT_UNKNOW_PACKAGE = 1,
  RESULT_UNKNOW_MESSAGE = 2,
  RESULT_MODIFY = 3,
  RESULT_INDEXERROR = 4,
  RESULT_EXCEPTION_MESSAGE = 5,  // reserved: nothing produces it
};
const char* NetResultName(int result);

constexpr uint32_t kNetPackageHeaderSize = 8;
constexpr uint32_t kNetPackageOverhead = 12;
// The largest message: 64 KiB of data with its header.
constexpr uint32_t kNetMaxMessageSize = 0x10000 + 12;
// The largest package built: one largest message in a package.
constexpr uint32_t kNetMaxPackageSize = kNetMaxMessageSize + kNetPackageOverhead;
// The largest package accepted: a server batches everything queued since
// its last flush into one package, so a package may hold many messages, each
// within kNetMaxMessageSize, up to 1 MiB in all. Larger announced sizes are
// refused as broken packages; the receive buffer never grows to more.
constexpr uint32_t kNetMaxReceivePackageSize = 0x100000;
constexpr uint8_t kNetModeSecure = 0x71;
constexpr uint8_t kNetModeErrorNotice = 0x07;
constexpr uint32_t kNetInflateCapacity = 0x10000;

// Unsigned CRC-32 of the reflected polynomial 0xEDB88320 from a register of
// 0 with no final complement ("123456789" gives 0x2DFD2D88).
uint32_t PackageChecksum(const void* data, uint32_t length);
// XORs the first length / 4 words (little-endian) with scramble word key.
void ScramblePackage(void* data, uint32_t length, uint8_t key);
uint32_t NetScrambleWord(uint8_t key);

class CNetPacker {
 public:
  CNetPacker();  // start key rand() % 255
  explicit CNetPacker(uint8_t startKey);
  virtual ~CNetPacker() = default;

  void ResetIndices();
  // Appends one package holding every byte of the queue (already laid out as
  // messages) behind whatever the output buffer holds. A failure while
  // building is caught: the output is emptied, the pack-error file written
  // and an error notice appended instead.
  void PackTcp(CNetBuffer& output, const CNetBuffer& queue);
  void Pack(CNetBuffer& output, const uint8_t* messages, uint32_t length);
  // True when fewer bytes remain behind the cursor than the size field at
  // the cursor announces (the caller checks that 8 bytes remain).
  bool IsIncomplete(const CNetBufferCursor& cursor) const;

  uint16_t SendIndex() const { return sendIndex_; }
  uint16_t ExpectedIndex() const { return expectedIndex_; }
  uint8_t Key() const { return key_; }
  uint32_t Delivered() const { return delivered_; }
  // Tests and the server side set the sequence state directly.
  void SetSendIndex(uint16_t v) { sendIndex_ = v; }
  void SetExpectedIndex(uint16_t v) { expectedIndex_ = v; }
  void SetKey(uint8_t v) { key_ = v; }

 private:
  friend bool UnpackTcp(CNetPacker&, CNetBufferCursor&, int&, CNetSocketLink*);
  friend bool UnpackUdp(CNetPacker&, CNetBufferCursor&, int&, CNetUdpLink*, const CSockAddr&);
  void PackSecure(CNetBuffer& output, const uint8_t* messages, uint32_t length);
  void PackErrorNotice(CNetBuffer& output);

  uint16_t sendIndex_ = 1;
  uint16_t expectedIndex_ = 1;
  uint8_t key_ = 0;
  uint32_t delivered_ = 0;
};

// Checks the package at the cursor and hands each message to its TCP
// callback; on success the cursor moves behind the package. The caller
// holds the whole package in the buffer (a size field beyond the buffer is
// refused with RESULT_MODIFY). The body is unscrambled in place. Returns
// result == 0.
bool UnpackTcp(CNetPacker& packer, CNetBufferCursor& cursor, int& result, CNetSocketLink* link);
// The same for a datagram's package: no index check, UDP table, compression
// flag not interpreted, unknown ids reported silently.
bool UnpackUdp(CNetPacker& packer, CNetBufferCursor& cursor, int& result, CNetUdpLink* link,
               const CSockAddr& source);

// Inflates a complete zlib stream into the library's fixed 64 KiB area.
// Returns the area and sets outLength, or null when the stream is broken or
// does not fit. Not reentrant: the area is overwritten by the next call.
const uint8_t* NetInflate(const uint8_t* stream, uint32_t length, uint32_t& outLength);
