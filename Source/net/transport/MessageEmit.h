#pragma once
// The receive-callback tables, one for TCP and one for UDP, indexed by the
// 16-bit message id (0 to 65534; 65535 never has an entry), and the
// registrar bases whose constructors fill them. Entries are never cleared.
#include <cstdint>

class CNetSocketLink;
class CNetUdpLink;
class CSockAddr;

// TCP: (body, body length, receiving link, message header, message size).
// For a compressed message the body is the inflated copy. The pointers are
// valid only during the call.
using TcpRecvCallback = void (*)(const uint8_t* body, uint32_t length, CNetSocketLink* link,
                                 const uint8_t* header, uint32_t size);
// UDP: (body, body length, link, datagram source, message header, size).
using UdpRecvCallback = void (*)(const uint8_t* body, uint32_t length, CNetUdpLink* link,
                                 const CSockAddr& source, const uint8_t* header, uint32_t size);

constexpr uint32_t kNetCallbackSlots = 65535;

class CNetCallbackTables {
 public:
  CNetCallbackTables();
  virtual ~CNetCallbackTables();
  static CNetCallbackTables& Instance();

  TcpRecvCallback Tcp(uint16_t id) const { return id < kNetCallbackSlots ? tcp_[id] : nullptr; }
  UdpRecvCallback Udp(uint16_t id) const { return id < kNetCallbackSlots ? udp_[id] : nullptr; }
  void SetTcp(uint16_t id, TcpRecvCallback cb) {
    if (id < kNetCallbackSlots) tcp_[id] = cb;
  }
  void SetUdp(uint16_t id, UdpRecvCallback cb) {
    if (id < kNetCallbackSlots) udp_[id] = cb;
  }

 private:
  TcpRecvCallback tcp_[kNetCallbackSlots] = {};
  UdpRecvCallback udp_[kNetCallbackSlots] = {};
};

namespace QZK {

class TcpMessageEmitAutoInit {
 public:
  TcpMessageEmitAutoInit(uint16_t id, TcpRecvCallback callback);
  virtual ~TcpMessageEmitAutoInit() = default;
};

class UdpMessageEmitAutoInit {
 public:
  UdpMessageEmitAutoInit(uint16_t id, UdpRecvCallback callback);
  virtual ~UdpMessageEmitAutoInit() = default;
};

}  // namespace QZK
