/*
 * Builds the byte sequences that the transport tests feed in and records what comes out. Message
 * lays out a 12-byte little-endian header followed by the data, and CompressedMessage puts a zlib
 * stream through it. The recorders copy a delivered body into one list shared by the whole
 * process. RegisterRecorders does not empty that list, so a test clears it before counting.
 */
#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

std::vector<Delivery>& Deliveries() {
  static std::vector<Delivery> d;
  return d;
}

static void RecordTcp(const uint8_t* body, uint32_t length, CNetSocketLink* link, const uint8_t* header, uint32_t) {
  Deliveries().push_back({yb::LoadLE<uint16_t>(header), std::vector<uint8_t>(body, body + length), link});
}

static void RecordUdp(const uint8_t* body, uint32_t length, CNetUdpLink* link, const CSockAddr&, const uint8_t* header,
                      uint32_t) {
  Deliveries().push_back({yb::LoadLE<uint16_t>(header), std::vector<uint8_t>(body, body + length), link});
}

void RegisterRecorders() {
  for (uint16_t id : {kIdA, kIdB, kIdReply}) {
    QZK::TcpMessageEmitAutoInit t(id, RecordTcp);
    QZK::UdpMessageEmitAutoInit u(id, RecordUdp);
  }
}

std::vector<uint8_t> Message(uint16_t id, const std::vector<uint8_t>& data, uint16_t flags) {
  std::vector<uint8_t> m(12 + data.size());
  yb::StoreLE<uint16_t>(&m[0], id);
  yb::StoreLE<uint16_t>(&m[2], flags);
  // The size field counts the header too: 5 data bytes give 17.
  yb::StoreLE<uint32_t>(&m[8], static_cast<uint32_t>(m.size()));
  std::copy(data.begin(), data.end(), m.begin() + 12);
  return m;
}

std::vector<uint8_t> CompressedMessage(uint16_t id, const std::vector<uint8_t>& data, int32_t claimLength) {
  uLongf len = compressBound(data.size());
  std::vector<uint8_t> z(len);
  compress(z.data(), &len, data.data(), data.size());
  // compressBound gave an upper limit; compress has since put the real stream length in len.
  z.resize(len);
  std::vector<uint8_t> m = Message(id, z, 0x0100);
  yb::StoreLE<uint16_t>(&m[4], static_cast<uint16_t>(z.size()));
  // A negative claimLength states the true uncompressed length; zero or more lets a test state
  // another. The field holds 16 bits, so lengths above 65535 do not fit.
  yb::StoreLE<uint16_t>(&m[6], static_cast<uint16_t>(claimLength >= 0 ? claimLength : static_cast<int32_t>(data.size())));
  return m;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> Bytes(uint32_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (uint32_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

CNetBuffer ToBuffer(const std::vector<uint8_t>& bytes) {
  CNetBuffer b;
  b.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return b;
}

uint16_t UnusedPort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // The port is still 0 from the zeroed struct, so bind lets the kernel choose one and getsockname
  // reads back which.
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

}  // namespace nettest
