// UDP receive path: one datagram through the UDP link's Receive, reaching
// every registered UDP callback.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "net/transport/ClientSocketManager.h"
#include "net/transport/NetSocketLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static CClientSocketManager manager;
  static CNetUdpLink link(0, &manager);
  static CNetBuffer datagram;
  static const CSockAddr source("127.0.0.1", 1977);
  fuzz::BuildStream(data, size, datagram);
  CNetBufferCursor cursor(datagram);
  link.Receive(source, cursor);
  return 0;
}
