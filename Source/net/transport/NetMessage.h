#pragma once
// CNetMessage: a message being sent. Its header is the 12-byte message
// header of the wire (id, flags, compressed length, uncompressed length,
// size); the data is appended field by field in wire order and the size
// follows by itself. The connection copies header and data when the message
// is handed over, so a message may be reused or destroyed right after.
#include <cstdint>

#include "Platform/ByteOrder.h"
#include "net/transport/NetMessageBody.h"

constexpr uint32_t kNetMessageHeaderSize = 12;
constexpr uint16_t kNetMessageCompressed = 0x0100;

class CNetMessage {
 public:
  explicit CNetMessage(uint16_t id = 0);
  virtual ~CNetMessage() = default;

  // Reuse: new id, flags 0, empty data, size 12.
  void Reset(uint16_t id);
  void Append(const void* bytes, uint32_t count);
  template <typename T>
  void AppendLE(T value) {
    unsigned char b[sizeof(T)];
    yb::StoreLE<T>(b, value);
    Append(b, sizeof(T));
  }
  void AppendZeros(uint32_t count);
  void FreeBody();

  // The 12 header bytes in wire order.
  void WriteHeader(uint8_t out[kNetMessageHeaderSize]) const;

  uint16_t id = 0;
  uint16_t flags = 0;
  uint16_t compressedLength = 0;
  uint16_t uncompressedLength = 0;
  uint32_t size = kNetMessageHeaderSize;
  NetMessageBody data;
};
