#include "net/transport/ClientSocketManager.h"

#include "net/transport/NetDebug.h"

using namespace yb::net;

CClientSocketManager::CClientSocketManager() = default;

CClientSocketManager::~CClientSocketManager() { CloseAll(); }

int CClientSocketManager::Poll(int) {
  ProcessConnectEvents();
  ProcessTcpReceives();
  ProcessUdpReceives();
  return Undelivered();
}

bool CClientSocketManager::TakeConnected(SNetConnectedRecord& out) {
  if (connectCount_ > 0) {
    ProcessConnectEvents();
    ProcessTcpReceives();
    ProcessUdpReceives();
  }
  if (!connected_.TakeOldest(out)) return false;
  if (connectCount_ > 0) --connectCount_;
  return true;
}

bool CClientSocketManager::TakeTcpReceive(SNetTcpReceiveRecord& out) { return tcpReceives_.TakeNewest(out); }

bool CClientSocketManager::TakeUdpReceive(SNetUdpReceiveRecord& out) {
  ProcessUdpReceives();
  return udpReceives_.TakeOldest(out);
}

bool CClientSocketManager::Accept(CSocketContext*, CSocketContext*) {
  NetStdoutLine("Can't accept,because mode is the CNB_CLIENT_MODE!");
  return false;
}

bool CClientSocketManager::Connect(CSocketContext* ctx, const WinSockAddr& addr) {
  // The attempt is only started here; the main thread never waits for it.
  return StartConnect(ctx, addr);
}

bool CClientSocketManager::Send(CSocketContext* ctx, const uint8_t* bytes, uint32_t count, uint32_t* taken) {
  if (taken) *taken = 0;
  if (!IsOpen(ctx)) return false;
  if (count == 0) return true;
  // The link hands over everything it holds unsent: past the cap the
  // server has stopped reading, and the link is broken rather than grown.
  if (BreakWhenOverfull(ctx, count)) return false;
  long n = yb::net::Send(ctx->socket, bytes, count);
  if (n >= 0) {
    if (taken) *taken = static_cast<uint32_t>(n);
    return static_cast<uint32_t>(n) == count;
  }
  const int code = yb::net::GetLastError();
  NetErrText t = NetFamilyErrorText(NetErrFamily::Send, code);
  if (!t.record)
    NetDebugLine(t.text);
  else
    AddTcpError(ctx, kNetErrBroken, t.text);
  return false;
}
