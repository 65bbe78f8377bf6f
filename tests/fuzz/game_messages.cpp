// Every received game message, through the real game client: the first
// byte picks the message, the rest is its body. Each registered callback
// decodes the body and calls the client's own handler, which reads the
// fields it was given; bodies are exact-size copies, so a read past the end
// is caught.
#include <cstddef>
#include <cstdint>

#include "FuzzClient.h"
#include "net/client/MOGClientSample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Client();
  if (size == 0) return 0;
  uint32_t count = 0;
  const uint16_t* ids = GameMessageIds(count);
  if (count == 0) return 0;
  fuzz::DeliverTcp(ids[data[0] % count], data + 1, size - 1);
  return 0;
}
