#pragma once
// Server-mode socket manager on the completion port: receives, sends,
// datagram receives and accepts are started and return at once, and a poll
// collects what has completed. Socket records and operation contexts come
// from pools made at construction; results go into arrays of 3000 records,
// taken newest first; a record that finds its array full is dropped.
//
// Sends copy the caller's bytes into the socket record (one send in flight,
// later bytes wait behind it), so callers may reuse their buffer at once.
#include <vector>

#include "Platform/net/CompletionPort.h"
#include "net/transport/SocketManagerCore.h"

class TcpServerSock : public CSocketManagerCore {
 public:
  static constexpr size_t kOperationPool = 12000;
  static constexpr size_t kRecordPool = 3000;
  static constexpr size_t kRecordLimit = 3000;

  TcpServerSock();
  ~TcpServerSock() override;
  static TcpServerSock* Instance();

  CSocketContext* CreateListenSocket(CNetSocket* owner) override { return CreateTcpSocket(owner); }
  void CloseSocket(CSocketContext* ctx, int flag) override;
  // Processes completions, waiting up to number milliseconds for the first
  // one; 0 processes nothing.
  int Poll(int number) override;
  bool TakeAccepted(SNetAcceptedRecord& out) override { return accepted_.TakeNewest(out); }
  bool TakeConnected(SNetConnectedRecord& out) override { return connected_.TakeNewest(out); }
  bool TakeTcpReceive(SNetTcpReceiveRecord& out) override { return tcpReceives_.TakeNewest(out); }
  bool TakeUdpReceive(SNetUdpReceiveRecord& out) override;
  bool Accept(CSocketContext* listening, CSocketContext* target) override;
  bool Connect(CSocketContext* ctx, const yb::net::WinSockAddr& addr) override { return StartConnect(ctx, addr); }
  bool PostReceive(CSocketContext* ctx, uint8_t* buffer, uint32_t size) override;
  bool PostReceiveFrom(CSocketContext* ctx, uint8_t* buffer, uint32_t size) override;
  bool Send(CSocketContext* ctx, const uint8_t* bytes, uint32_t count, uint32_t* taken) override;
  int GetLastError() override { return 0; }

  size_t FreeOperations() const { return freeOps_.size(); }
  size_t FreeRecords() const { return freeRecords_.size(); }

 protected:
  CSocketContext* NewContext() override;
  void FreeContext(CSocketContext* ctx) override;
  bool OnSocketCreated(CSocketContext* ctx) override;
  void OnSocketClosing(CSocketContext* ctx) override;

 private:
  enum Kind { kRecv = 0, kRecvFrom = 1, kAccept = 2, kSend = 3, kSendTo = 4 };
  struct Operation {
    yb::net::CompletionOp op;
    CSocketContext* record = nullptr;  // null once detached
    CSocketContext* target = nullptr;  // accept
    int kind = 0;
  };
  Operation* TakeOperation(CSocketContext* record, int kind);
  void ReleaseOperation(Operation* o);
  void ProcessCompletions(int waitMs);
  void Completed(Operation* o);
  bool StartSend(CSocketContext* ctx);

  yb::net::CompletionPort port_;
  std::vector<Operation> ops_;
  std::vector<Operation*> freeOps_;
  std::vector<CSocketContext> records_;
  std::vector<CSocketContext*> freeRecords_;
};
