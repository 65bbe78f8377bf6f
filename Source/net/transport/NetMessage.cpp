/*
 * Builds an outgoing message whose size grows with every append, so it stays at 12 plus the bytes
 * appended since the last Reset and WriteHeader can store it unchanged.
 */
#include "net/transport/NetMessage.h"

CNetMessage::CNetMessage(uint16_t messageId) : id(messageId) {}

void CNetMessage::Reset(uint16_t messageId) {
  id = messageId;
  flags = 0;
  compressedLength = 0;
  uncompressedLength = 0;
  size = kNetMessageHeaderSize;
  data.Clear();
}

void CNetMessage::Append(const void* bytes, uint32_t count) {
  data.Append(bytes, count);
  size += count;
}

void CNetMessage::AppendZeros(uint32_t count) {
  uint8_t* dst = data.Extend(count);
  std::memset(dst, 0, count);
  // The zeros count only from here: 3 of them on an empty message give size 15.
  data.SetSize(data.Size() + count);
  size += count;
}

void CNetMessage::FreeBody() { data.Release(); }

void CNetMessage::WriteHeader(uint8_t out[kNetMessageHeaderSize]) const {
  yb::StoreLE<uint16_t>(out + 0, id);
  yb::StoreLE<uint16_t>(out + 2, flags);
  yb::StoreLE<uint16_t>(out + 4, compressedLength);
  yb::StoreLE<uint16_t>(out + 6, uncompressedLength);
  yb::StoreLE<uint32_t>(out + 8, size);
}
