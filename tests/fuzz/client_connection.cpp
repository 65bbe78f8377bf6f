// The connection-level and library messages of the base client, through the
// real game client: hellos, login results and refusals, the relay
// hand-over, the UDP login, the ping echo, the lobby, room and relation
// lists and the match data. The first two bytes pick the message (every
// TCP id the library registers, and the UDP match data), the rest is its
// body.
//
// Addresses that messages carry are pointed at 127.0.0.1 port 9 before
// delivery, so that a connect or a resolve never leaves the machine; the
// UDP probe and ping callbacks, which answer peers at their addresses,
// stay out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "FuzzClient.h"
#include "net/client/MOGClientSample.h"

namespace {

constexpr uint16_t kFrontEndAddress = 0x2003;  // host text +0 (16 bytes), port +0x10
constexpr uint16_t kStartUdpLogin = 0x2029;    // the same layout
constexpr uint16_t kUdpLocalRoomData = 0x2004;
constexpr uint16_t kUdpInternetRoomData = 0x2005;

// Every TCP id with a callback that is not one of the game's own messages.
std::vector<uint16_t> LibraryTcpIds() {
  uint32_t count = 0;
  const uint16_t* game = GameMessageIds(count);
  const std::set<uint16_t> gameIds(game, game + count);
  std::vector<uint16_t> out;
  const CNetCallbackTables& t = CNetCallbackTables::Instance();
  for (uint32_t id = 0; id < kNetCallbackSlots; ++id) {
    const uint16_t i = static_cast<uint16_t>(id);
    if (t.Tcp(i) && !gameIds.count(i)) out.push_back(i);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Client();
  static const std::vector<uint16_t> ids = LibraryTcpIds();
  if (size < 1 || ids.empty()) return 0;
  if (data[0] & 1) {
    fuzz::DeliverUdp((data[0] & 2) ? kUdpInternetRoomData : kUdpLocalRoomData, data + 1, size - 1);
    return 0;
  }
  if (size < 3) return 0;
  uint16_t id = static_cast<uint16_t>(data[1] | (data[2] << 8));
  if (!std::binary_search(ids.begin(), ids.end(), id)) id = ids[id % ids.size()];
  std::vector<uint8_t> body(data + 3, data + size);
  if ((id == kFrontEndAddress || id == kStartUdpLogin) && body.size() >= 16) {
    static const char kHost[16] = "127.0.0.1";
    std::memcpy(body.data(), kHost, 16);
    if (body.size() >= 0x12) {
      body[0x10] = 9;
      body[0x11] = 0;
    }
  }
  fuzz::DeliverTcp(id, body.data(), body.size());
  return 0;
}
