#pragma once
// A completion port on epoll: overlapped-style socket operations that are
// started, return at once, and are collected later as completions from one
// queue, the way an I/O completion port delivers them.
//
// The caller owns every CompletionOp (like an OVERLAPPED structure) and keeps
// it alive until its completion has been dequeued. An operation that can be
// done at once still completes through the queue. Nothing is allocated per
// operation: pending and completed operations are chained through the
// operations themselves; only Associate allocates, once per socket.
//
// Single-threaded: start, cancel and dequeue from one thread.
#include <cstdint>
#include <unordered_map>

#include "Platform/net/SocketApi.h"

namespace yb::net {

struct CompletionOp {
  enum class Kind : uint8_t { Recv, RecvFrom, Send, SendTo, Accept };
  Kind kind = Kind::Recv;
  Socket socket = kInvalidSocket;
  uint8_t* buffer = nullptr;  // Recv, RecvFrom: destination; Send, SendTo: source
  uint32_t length = 0;
  WinSockAddr address;          // RecvFrom: the source; SendTo: the destination
  Socket accepted = kInvalidSocket;  // Accept: the new connection
  // Accept: 64 bytes of addresses, the local one at offset 10 and the peer
  // at offset 38, where the accept-address parser of the server manager
  // reads them.
  uint8_t acceptAddresses[64] = {};
  uint32_t transferred = 0;  // filled on completion
  int error = 0;             // 0 or the Windows code, filled on completion
  void* user = nullptr;      // free for the caller
  // Chaining, owned by the port.
  CompletionOp* next = nullptr;
  bool inFlight = false;
};

class CompletionPort {
 public:
  CompletionPort() = default;
  ~CompletionPort();
  CompletionPort(const CompletionPort&) = delete;
  CompletionPort& operator=(const CompletionPort&) = delete;

  bool Create();
  void Close();
  bool IsOpen() const { return epoll_ >= 0; }

  bool Associate(Socket s);
  // Forgets the socket (before it is closed): every operation still pending
  // on it completes with WSA_OPERATION_ABORTED.
  void Disassociate(Socket s);

  // Starts an operation. True when it completed at once or is pending (its
  // completion is queued either way); false with the Windows code in
  // GetLastError() when it failed at once (no completion is queued).
  bool Start(CompletionOp* op);

  // Takes one completion, waiting up to timeoutMs (0: no wait, -1: forever)
  // when none is queued. False when nothing completed in time.
  bool Dequeue(int timeoutMs, CompletionOp*& op);

 private:
  struct Pending {
    CompletionOp* readHead = nullptr;
    CompletionOp* readTail = nullptr;
    CompletionOp* writeHead = nullptr;
    CompletionOp* writeTail = nullptr;
    uint32_t armed = 0;
  };
  static bool IsRead(const CompletionOp* op);
  // Tries the operation; true when it is finished (done or failed).
  bool Attempt(CompletionOp* op);
  void Complete(CompletionOp* op);
  void Rearm(Socket s, Pending& p);
  void ServiceReady(int timeoutMs);
  void Append(CompletionOp*& head, CompletionOp*& tail, CompletionOp* op);

  int epoll_ = -1;
  std::unordered_map<Socket, Pending> pending_;
  CompletionOp* doneHead_ = nullptr;
  CompletionOp* doneTail_ = nullptr;
};

}  // namespace yb::net
