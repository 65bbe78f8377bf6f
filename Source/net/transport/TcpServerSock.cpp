/*
 * Runs sockets on a completion port. A call that starts work takes an Operation from a fixed pool,
 * notes it in the socket record's slot for its kind and hands it to the port. Poll and
 * TakeUdpReceive later dequeue what has finished, and Completed turns it into a queued record, an
 * error record or the next send, then gives the Operation back. Connects take another path: the
 * core's select pass looks at them before the port is drained.
 */
#include "net/transport/TcpServerSock.h"

#include <cstring>

#include "net/transport/NetDebug.h"

using namespace yb::net;

TcpServerSock::TcpServerSock()
    : CSocketManagerCore(kRecordLimit, true), ops_(kOperationPool), records_(kRecordPool) {
  freeOps_.reserve(kOperationPool);
  for (size_t i = kOperationPool; i-- > 0;) {
    // Leads from a dequeued CompletionOp back to its Operation. The address stays valid because
    // ops_ gets its full size in the constructor and is not resized afterwards.
    ops_[i].op.user = &ops_[i];
    freeOps_.push_back(&ops_[i]);
  }
  freeRecords_.reserve(kRecordPool);
  for (size_t i = kRecordPool; i-- > 0;) {
    // FreeContext reads this mark to choose between returning the record to the free list and
    // deleting it.
    records_[i].fromPool = true;
    freeRecords_.push_back(&records_[i]);
  }
  port_.Create();
}

TcpServerSock::~TcpServerSock() {
  // Has to run here: by the time the base destructor runs, port_ and the pools are gone and
  // virtual calls no longer reach this class's OnSocketClosing and FreeContext.
  CloseAll();
  port_.Close();
}

TcpServerSock* TcpServerSock::Instance() {
  // Made on the first call and never deleted, so the destructor does not run for this object.
  static TcpServerSock* instance = new TcpServerSock();
  return instance;
}

CSocketContext* TcpServerSock::NewContext() {
  if (freeRecords_.empty()) return nullptr;
  CSocketContext* c = freeRecords_.back();
  freeRecords_.pop_back();
  return c;
}

void TcpServerSock::FreeContext(CSocketContext* ctx) {
  ctx->owner = nullptr;
  // IsOpen tests this pointer, so a freed record reads as closed.
  ctx->receiveContext = nullptr;
  ctx->socket = kInvalidSocket;
  ctx->errorReported = false;
  ctx->outgoing.Clear();
  ctx->inFlight.Clear();
  for (auto*& s : ctx->slots) s = nullptr;
  if (ctx->fromPool)
    freeRecords_.push_back(ctx);
  else
    delete ctx;
}

bool TcpServerSock::OnSocketCreated(CSocketContext* ctx) { return port_.Associate(ctx->socket); }

void TcpServerSock::OnSocketClosing(CSocketContext* ctx) {
  // Operations in flight are detached: their completions only release them.
  for (int k = 0; k < 5; ++k) {
    // A detached operation stays out of the pool until its completion is dequeued, since the port
    // may still be using it. Completed recognises it by the null record.
    if (ctx->slots[k]) static_cast<Operation*>(ctx->slots[k]->user)->record = nullptr;
    ctx->slots[k] = nullptr;
  }
  port_.Disassociate(ctx->socket);
}

void TcpServerSock::CloseSocket(CSocketContext* ctx, int) {
  // Closed without shutdown.
  CSocketManagerCore::CloseSocket(ctx, 1);
}

TcpServerSock::Operation* TcpServerSock::TakeOperation(CSocketContext* record, int kind) {
  // Null once all 12000 operations are out; the callers then return false without making an error
  // record.
  if (freeOps_.empty()) return nullptr;
  Operation* o = freeOps_.back();
  freeOps_.pop_back();
  o->record = record;
  o->target = nullptr;
  o->kind = kind;
  o->op.socket = record->socket;
  o->op.address = WinSockAddr{};
  record->slots[kind] = &o->op;
  return o;
}

void TcpServerSock::ReleaseOperation(Operation* o) {
  // The slot is cleared only while it still points at this operation, so a later one of the same
  // kind keeps its place.
  if (o->record && o->record->slots[o->kind] == &o->op) o->record->slots[o->kind] = nullptr;
  o->record = nullptr;
  o->target = nullptr;
  freeOps_.push_back(o);
}

bool TcpServerSock::Accept(CSocketContext* listening, CSocketContext* target) {
  if (!IsOpen(listening) || !target) return false;
  Operation* o = TakeOperation(listening, kAccept);
  if (!o) return false;
  o->target = target;
  o->op.kind = CompletionOp::Kind::Accept;
  if (port_.Start(&o->op)) {
    // The target waits with its listening socket and is closed with it.
    listening->acceptTargets.push_back(target);
    return true;
  }
  ReleaseOperation(o);
  return false;
}

bool TcpServerSock::PostReceive(CSocketContext* ctx, uint8_t* buffer, uint32_t size) {
  if (!IsOpen(ctx)) return false;
  Operation* o = TakeOperation(ctx, kRecv);
  if (!o) return false;
  o->op.kind = CompletionOp::Kind::Recv;
  o->op.buffer = buffer;
  o->op.length = size;
  if (port_.Start(&o->op)) return true;
  // Read before anything else can change the code. The qualification matters: the member
  // GetLastError hides the library's function and returns 0 here.
  const int code = yb::net::GetLastError();
  ReleaseOperation(o);
  NetErrText t = NetFamilyErrorText(NetErrFamily::Receive, code);
  // Interrupted, would-block and in-progress are not a broken link. They get a debug line only,
  // which leaves the socket's single error record for a real failure.
  if (code == 10004 || code == 10035 || code == 10036)
    NetDebugLine(t.text);
  else
    AddTcpError(ctx, kNetErrBroken, t.text);
  return false;
}

bool TcpServerSock::PostReceiveFrom(CSocketContext* ctx, uint8_t* buffer, uint32_t size) {
  if (!IsOpen(ctx)) return false;
  Operation* o = TakeOperation(ctx, kRecvFrom);
  if (!o) return false;
  o->op.kind = CompletionOp::Kind::RecvFrom;
  o->op.buffer = buffer;
  o->op.length = size;
  if (port_.Start(&o->op)) return true;
  ReleaseOperation(o);
  NetDebugLine("Recvfrom-> An unknown error occurred while processing WSASendTo()\n");
  return false;
}

bool TcpServerSock::StartSend(CSocketContext* ctx) {
  Operation* o = TakeOperation(ctx, kSend);
  if (!o) return false;
  o->op.kind = CompletionOp::Kind::Send;
  // The operation points into inFlight, so that buffer must not change until the send completes.
  o->op.buffer = ctx->inFlight.Data();
  o->op.length = ctx->inFlight.Size();
  if (port_.Start(&o->op)) return true;
  const int code = yb::net::GetLastError();
  ReleaseOperation(o);
  NetErrText t = NetFamilyErrorText(NetErrFamily::Send, code);
  if (!t.record)
    NetDebugLine(t.text);
  else
    AddTcpError(ctx, kNetErrBroken, t.text);
  return false;
}

bool TcpServerSock::Send(CSocketContext* ctx, const uint8_t* bytes, uint32_t count, uint32_t* taken) {
  if (taken) *taken = 0;
  if (!IsOpen(ctx)) return false;
  // The cap counts bytes in flight, bytes waiting and the new ones: with 3 MB in flight and 1 MB
  // waiting, one more byte breaks the link. The sum is 64-bit so that it cannot wrap.
  if (ctx->slots[kSend]) {
    // One send in flight: these bytes follow it, within the cap.
    if (BreakWhenOverfull(ctx, uint64_t{ctx->inFlight.Size()} + ctx->outgoing.Size() + count)) return false;
    ctx->outgoing.Append(bytes, count);
    if (taken) *taken = count;
    return true;
  }
  ctx->inFlight.Clear();
  ctx->inFlight.Append(bytes, count);
  if (!StartSend(ctx)) {
    ctx->inFlight.Clear();
    return false;
  }
  if (taken) *taken = count;
  return true;
}

int TcpServerSock::Poll(int number) {
  if (number != 0) ProcessCompletions(number);
  return Undelivered();
}

bool TcpServerSock::TakeUdpReceive(SNetUdpReceiveRecord& out) {
  // Collects without waiting, so datagrams turn up even if Poll is not called. Completions of the
  // other kinds are processed on the way.
  ProcessCompletions(0);
  return udpReceives_.TakeNewest(out);
}

void TcpServerSock::ProcessCompletions(int waitMs) {
  ProcessConnectEvents();
  int wait = waitMs;
  CompletionOp* op = nullptr;
  while (port_.Dequeue(wait, op)) {
    // Only the first dequeue may wait; the rest drain what is ready. Poll(10) waits up to 10 ms
    // for one completion, then takes the others at once.
    wait = 0;
    Completed(static_cast<Operation*>(op->user));
  }
}

void TcpServerSock::Completed(Operation* o) {
  CSocketContext* rec = o->record;
  const CompletionOp& op = o->op;
  if (rec && op.error != 0) {
    NetDebugLine("failed iocp operation!\n");
    if (o->kind == kRecv) AddTcpError(rec, kNetErrBroken, "The connection was closed on the remote end.");
    if (o->kind == kAccept && op.accepted != kInvalidSocket) yb::net::CloseSocket(op.accepted);
    ReleaseOperation(o);
    return;
  }
  if (!rec) {
    if (o->kind == kAccept && op.accepted != kInvalidSocket) yb::net::CloseSocket(op.accepted);
    ReleaseOperation(o);
    return;
  }
  switch (o->kind) {
    case kRecv:
      // On a TCP socket, zero bytes without an error mean that the peer has closed.
      if (op.transferred > 0) {
        SNetTcpReceiveRecord r;
        r.bytes = op.buffer;
        r.count = op.transferred;
        r.owner = rec->owner;
        r.context = rec;
        tcpReceives_.Push(r);
      } else {
        AddTcpError(rec, kNetErrBroken, "The connection was closed on the remote end.");
      }
      break;
    case kRecvFrom:
      if (op.transferred > 0) {
        SNetUdpReceiveRecord r;
        r.source = op.address;
        r.bytes = op.buffer;
        r.count = op.transferred;
        r.owner = rec->owner;
        r.context = rec;
        udpReceives_.Push(r);
      }
      break;
    case kAccept: {
      CSocketContext* target = o->target;
      auto& waiting = rec->acceptTargets;
      for (auto it = waiting.begin(); it != waiting.end(); ++it)
        if (*it == target) {
          waiting.erase(it);
          break;
        }
      // The target may have been closed while the accept was pending. The new connection then has
      // no record to own it and is closed.
      if (!Knows(target)) {
        yb::net::CloseSocket(op.accepted);
        break;
      }
      // The target takes the accepted socket in place of its own.
      port_.Disassociate(target->socket);
      // The table is keyed by socket, so the old entry goes while target->socket still holds the
      // old key; Register then adds the new one.
      sockets_.erase(target->socket);
      yb::net::CloseSocket(target->socket);
      target->socket = op.accepted;
      target->receiveContext = target;
      target->errorReported = false;
      port_.Associate(target->socket);
      Register(target);
      SNetAcceptedRecord r;
      r.target = target;
      std::memcpy(&r.peer, op.acceptAddresses + 38, sizeof r.peer);
      std::memcpy(&r.local, op.acceptAddresses + 10, sizeof r.local);
      // Owner and context name the listening socket; the new connection is in r.target.
      r.owner = rec->owner;
      r.context = rec;
      accepted_.Push(r);
      break;
    }
    case kSend: {
      // Released first, so StartSend finds at least this operation in the pool. If sends of 50 and
      // 30 bytes queued up behind one of 100, they now go out as a single send of 80. The case
      // returns instead of breaking because the release after the switch would put the operation
      // on the free list twice.
      ReleaseOperation(o);
      if (!rec->outgoing.Empty()) {
        rec->inFlight.Clear();
        rec->inFlight.Append(rec->outgoing.Data(), rec->outgoing.Size());
        rec->outgoing.Clear();
        StartSend(rec);
      }
      return;
    }
    case kSendTo:
      break;
    default:
      NetDebugLine("unknown socket operation in TcpServerSock!\n");
      break;
  }
  ReleaseOperation(o);
}
