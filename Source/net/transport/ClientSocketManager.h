#pragma once
// The client's socket manager: non-blocking sockets, a zero-timeout select
// over the sockets that have a receive posted, and connections that are
// started without waiting and completed by later polls.
#include "net/transport/SocketManagerCore.h"

class CClientSocketManager : public CSocketManagerCore {
 public:
  CClientSocketManager();
  ~CClientSocketManager() override;

  // Connection events, then TCP receives, then UDP receives.
  int Poll(int number) override;
  bool TakeConnected(SNetConnectedRecord& out) override;
  // Newest first, as this manager always took them.
  bool TakeTcpReceive(SNetTcpReceiveRecord& out) override;
  bool TakeUdpReceive(SNetUdpReceiveRecord& out) override;
  bool Accept(CSocketContext* listening, CSocketContext* target) override;
  bool Connect(CSocketContext* ctx, const yb::net::WinSockAddr& addr) override;
  // One send of the buffer. A partial send reports what went in taken and
  // returns false: the caller keeps the tail and offers it again.
  bool Send(CSocketContext* ctx, const uint8_t* bytes, uint32_t count, uint32_t* taken) override;
};
