// TCP receive path: stream cutting, package checks, decompression and every
// registered TCP callback, fed through a link the way the pump feeds it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "net/transport/ClientSocketManager.h"
#include "net/transport/NetSocketLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static CClientSocketManager manager;
  static CNetBuffer stream;
  fuzz::BuildStream(data, size, stream);
  CNetSocketLink link(CSockAddr("127.0.0.1", 9), &manager);
  // Deliver in pieces whose sizes come from the stream itself.
  uint32_t at = 0;
  while (at < stream.Size()) {
    uint32_t piece = 1 + (stream.Data()[at] % 97) * 13;
    if (piece > stream.Size() - at) piece = stream.Size() - at;
    CNetBuffer& rb = link.ReceiveBuffer();
    if (rb.Capacity() - rb.Size() < piece) piece = rb.Capacity() - rb.Size();
    if (piece == 0) break;
    rb.Append(stream.Data() + at, piece);
    at += piece;
    CNetBufferCursor cursor(rb);
    if (!link.OnReceive(cursor)) break;
  }
  return 0;
}
