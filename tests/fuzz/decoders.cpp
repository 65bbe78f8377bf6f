// Every decoder the library registers: the first byte picks the message,
// the rest is its body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "net/client/BrelClientHandlers.h"
#include "net/transport/MessageEmit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  uint32_t count = 0;
  const uint16_t* ids = BrelDecodedMessageIds(count);
  const uint16_t id = ids[data[0] % count];
  TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
  // An exact-size copy, so that a read past the body is an overflow.
  std::vector<uint8_t> body(data + 1, data + size);
  uint8_t header[12] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  if (cb) cb(body.data(), static_cast<uint32_t>(body.size()), nullptr, header, static_cast<uint32_t>(body.size() + 12));
  return 0;
}
