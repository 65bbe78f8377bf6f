#pragma once
// Helpers shared by the transport tests: message layout, a recording
// callback on test-only message ids, and loopback port discovery.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ByteOrder.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetBuffer.h"
#include "net/transport/NetMessage.h"

namespace nettest {

// Test-only ids, far from every id the system uses.
constexpr uint16_t kIdA = 0x7F01;
constexpr uint16_t kIdB = 0x7F02;
constexpr uint16_t kIdReply = 0x7F03;
constexpr uint16_t kIdUnknown = 0x7F0F;  // never registered

struct Delivery {
  uint16_t id;
  std::vector<uint8_t> data;
  void* link;
};

std::vector<Delivery>& Deliveries();
// Registers the recording callback for kIdA, kIdB, kIdReply on both tables.
void RegisterRecorders();

// One message laid out as on the wire: header then data.
std::vector<uint8_t> Message(uint16_t id, const std::vector<uint8_t>& data, uint16_t flags = 0);
// A compressed message: flags 0x0100, the zlib stream of data.
std::vector<uint8_t> CompressedMessage(uint16_t id, const std::vector<uint8_t>& data, int32_t claimLength = -1);
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts);
std::vector<uint8_t> Bytes(uint32_t n, uint8_t seed);

CNetBuffer ToBuffer(const std::vector<uint8_t>& bytes);
// A loopback port on which nothing listens (bound and released).
uint16_t UnusedPort();

}  // namespace nettest
