// Every received game message: the first byte picks the message, the rest is
// its body. Bodies are exact-size copies, so a read past the end is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "net/client/MOGClientSample.h"
#include "net/transport/MessageEmit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  BrelClientVoraMessageInit();
  uint32_t count = 0;
  const uint16_t* ids = GameMessageIds(count);
  if (count == 0) return 0;
  const uint16_t id = ids[data[0] % count];
  TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
  std::vector<uint8_t> body(data + 1, data + size);
  uint8_t header[12] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  if (cb) cb(body.data(), static_cast<uint32_t>(body.size()), nullptr, header, static_cast<uint32_t>(body.size() + 12));
  return 0;
}
