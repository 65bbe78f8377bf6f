#pragma once
// Server-mode socket manager on select: listens and accepts, connects
// without blocking, buffers what a send cannot write at once, and finds work
// with zero-timeout select passes (accept, connection events, TCP receive,
// UDP receive). Every TCP error record is also written to "./AsynErrReport".
// Nothing waits.
#include <cstdio>
#include <vector>

#include "net/transport/SocketManagerCore.h"

class CSelectSocketManager : public CSocketManagerCore {
 public:
  static constexpr size_t kPoolSize = 3000;
  static constexpr uint32_t kInlineOutgoing = 1024;

  CSelectSocketManager();
  ~CSelectSocketManager() override;
  // The process's select-mode manager, built on first use.
  static CSelectSocketManager* Instance();

  bool Bind(CSocketContext* ctx, const yb::net::WinSockAddr& addr) override;
  CSocketContext* CreateListenSocket(CNetSocket* owner) override;
  // When number is not 0: the four passes, then a write pass over sockets
  // holding unsent bytes.
  int Poll(int number) override;
  bool Listen(CSocketContext* ctx) override;
  bool TakeAccepted(SNetAcceptedRecord& out) override;
  bool TakeConnected(SNetConnectedRecord& out) override { return connected_.TakeOldest(out); }
  bool TakeTcpReceive(SNetTcpReceiveRecord& out) override { return tcpReceives_.TakeOldest(out); }
  bool TakeUdpReceive(SNetUdpReceiveRecord& out) override;
  bool Accept(CSocketContext* listening, CSocketContext* target) override;
  bool Connect(CSocketContext* ctx, const yb::net::WinSockAddr& addr) override;
  // Buffered: the bytes join those held; everything held is written with one
  // send; what does not go stays held (taken is always the whole count).
  // False, with a broken-link record and the held bytes dropped, when they
  // would exceed kMaxOutgoing.
  bool Send(CSocketContext* ctx, const uint8_t* bytes, uint32_t count, uint32_t* taken) override;
  int GetLastError() override { return 0; }
  void CloseSocket(CSocketContext* ctx, int flag) override;

  size_t FreePoolContexts() const { return free_.size(); }

 protected:
  void FreeContext(CSocketContext* ctx) override;
  void OnTcpErrorRecorded(const SNetErrorRecord& r) override;
  NetErrText ReceiveFailure(CSocketContext* ctx, int code) override;

 private:
  // Accepts, connection events, TCP and UDP receives.
  void ReadPasses();
  void AcceptPass();
  void WritePass();
  bool WriteHeld(CSocketContext* ctx);
  // The socket-error formatter: text + ":WinSockErrCode(n)\n"; the four
  // would-block codes only write a debugger line.
  void FormatError(CSocketContext* ctx, int code, const std::string& text);

  std::vector<CSocketContext> pool_;
  std::vector<CSocketContext*> free_;
  std::vector<CSocketContext*> listening_;
  std::vector<CSocketContext*> holding_;  // contexts with unsent bytes
  std::vector<yb::net::SelectEntry> acceptScratch_;
  FILE* report_ = nullptr;
};
