/*
 * Runs sockets by polling: read passes accept connections, process connects and collect received
 * data, while a write pass retries bytes the sockets did not take earlier. Accept only queues a
 * target context; AcceptPass later moves an arriving connection into the oldest target and files a
 * record for TakeAccepted. Sending goes through a buffer in each context, and contexts with bytes
 * left stay listed in holding_ until they drain or close. Closing takes a context off both lists
 * before the core handles it, since the core may free or reuse it.
 */
#include "net/transport/SelectSocketManager.h"

#include <algorithm>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "net/transport/NetDebug.h"

using namespace yb::net;

namespace {
const char* const kNetErrorCaption = "网络错误";
}

CSelectSocketManager::CSelectSocketManager() : CSocketManagerCore(0, false), pool_(kPoolSize) {
  free_.reserve(kPoolSize);
  // Filled backwards so that pool_[0] is handed out first. free_ keeps pointers into pool_, so the
  // vector must not be resized afterwards.
  for (size_t i = kPoolSize; i-- > 0;) {
    pool_[i].fromPool = true;
    free_.push_back(&pool_[i]);
  }
  report_ = std::fopen("./AsynErrReport", "w+");
  listening_.reserve(8);
  holding_.reserve(16);
}

CSelectSocketManager::~CSelectSocketManager() {
  // Sockets are closed while the report file is open and pool_ still exists; by the time the
  // core's destructor runs, pool_ is gone.
  CloseAll();
  if (report_) std::fclose(report_);
}

CSelectSocketManager* CSelectSocketManager::Instance() {
  static CSelectSocketManager* instance = new CSelectSocketManager();
  return instance;
}

void CSelectSocketManager::FreeContext(CSocketContext* ctx) {
  // A pooled context is wiped for its next user, as leftover outgoing bytes would otherwise reach
  // another peer. Other contexts are deleted.
  if (ctx->fromPool) {
    ctx->owner = nullptr;
    ctx->receiveContext = nullptr;
    ctx->socket = kInvalidSocket;
    ctx->errorReported = false;
    ctx->outgoing.Clear();
    ctx->acceptTargets.clear();
    free_.push_back(ctx);
  } else {
    delete ctx;
  }
}

void CSelectSocketManager::OnTcpErrorRecorded(const SNetErrorRecord& r) {
  if (!report_) return;
  std::fprintf(report_, "AsynNetError:%s", r.text.c_str());
  std::fflush(report_);
}

// The four listed codes only leave a debug line; others are recorded as a broken connection. Code
// 10054 with the text "x" gives "x:WinSockErrCode(10054)", and cutting the text at 1023 characters
// first keeps the code at the end.
void CSelectSocketManager::FormatError(CSocketContext* ctx, int code, const std::string& text) {
  switch (code) {
    case 997: NetDebugLine("Send Use IOCP Modal It's wrong \n"); return;
    case 10004: NetDebugLine("Send-> A blocking Windows Socket 1.1 call was canceled through WSACancelBlockingCall. \n"); return;
    case 10035:
      NetDebugLine(
          "Send-> Overlapped sockets: There are too many outstanding overlapped I/O requests. Nonoverlapped sockets: The "
          "socket is marked as nonblocking and the send operation cannot be completed immediately. \n");
      return;
    case 10036:
      NetDebugLine("Send-> A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function. \n");
      return;
    default: break;
  }
  std::string t = text.substr(0, 1023) + ":WinSockErrCode(" + std::to_string(code) + ")\n";
  if (t.size() > 2047) t.resize(2047);
  AddTcpError(ctx, kNetErrBroken, t);
}

NetErrText CSelectSocketManager::ReceiveFailure(CSocketContext* ctx, int code) {
  NetErrText t;
  if (code == 997 || code == 10004 || code == 10035 || code == 10036) {
    t.record = false;
    t.text = NetFamilyErrorText(NetErrFamily::Receive, code).text;
    return t;
  }
  char head[64];
  std::snprintf(head, sizeof head, "internal_query_recv_completions recv(%d):", ctx->socket);
  t.record = true;
  t.recordCode = kNetErrBroken;
  t.text = std::string(head) + ":WinSockErrCode(" + std::to_string(code) + ")\n";
  return t;
}

bool CSelectSocketManager::Bind(CSocketContext* ctx, const WinSockAddr& addr) {
  if (CSocketManagerCore::Bind(ctx, addr)) return true;
  if (yb::net::GetLastError() == WSAEADDRINUSE)
    BREL_ShowMessageBox("服务的端口被占用，无法绑定", kNetErrorCaption, BREL_MB_OK);
  return false;
}

CSocketContext* CSelectSocketManager::CreateListenSocket(CNetSocket* owner) {
  if (free_.empty()) return nullptr;
  CSocketContext* ctx = free_.back();
  free_.pop_back();
  if (!OpenTcp(ctx, owner)) {
    FreeContext(ctx);
    return nullptr;
  }
  return ctx;
}

bool CSelectSocketManager::Listen(CSocketContext* ctx) {
  if (!IsOpen(ctx)) return false;
  if (yb::net::Listen(ctx->socket, 256)) {
    // Calling Listen twice must not list the context twice, or each pass would handle it twice.
    if (std::find(listening_.begin(), listening_.end(), ctx) == listening_.end()) listening_.push_back(ctx);
    return true;
  }
  // Saved before ListenFailed, which may change the last error.
  const int code = yb::net::GetLastError();
  ListenFailed(ctx, code);
  if (code == WSAEADDRINUSE) BREL_ShowMessageBox("服务的端口被占用，无法监听", kNetErrorCaption, BREL_MB_OK);
  return false;
}

// Each queued target serves one connection, so a listener with none left accepts nothing until
// Accept is called again. The result is false even when the target was queued; the connection
// shows up later as an accepted record.
bool CSelectSocketManager::Accept(CSocketContext* listening, CSocketContext* target) {
  if (IsOpen(listening) && target) listening->acceptTargets.push_back(target);
  return false;
}

bool CSelectSocketManager::Connect(CSocketContext* ctx, const WinSockAddr& addr) {
  const bool pending = StartConnect(ctx, addr);
  if (!pending && yb::net::GetLastError() == WSAEADDRINUSE)
    BREL_ShowMessageBox("服务的端口被占用，无法连接", kNetErrorCaption, BREL_MB_OK);
  return pending;
}

void CSelectSocketManager::CloseSocket(CSocketContext* ctx, int flag) {
  if (!Knows(ctx)) return;
  listening_.erase(std::remove(listening_.begin(), listening_.end(), ctx), listening_.end());
  holding_.erase(std::remove(holding_.begin(), holding_.end(), ctx), holding_.end());
  CSocketManagerCore::CloseSocket(ctx, flag);
}

void CSelectSocketManager::ReadPasses() {
  AcceptPass();
  ProcessConnectEvents();
  ProcessTcpReceives();
  ProcessUdpReceives();
}

int CSelectSocketManager::Poll(int number) {
  if (number != 0) {
    ReadPasses();
    // Held bytes go out as soon as the socket takes them, not only with the
    // next send on it.
    WritePass();
  }
  return Undelivered();
}

bool CSelectSocketManager::TakeAccepted(SNetAcceptedRecord& out) {
  ReadPasses();
  return accepted_.TakeOldest(out);
}

bool CSelectSocketManager::TakeUdpReceive(SNetUdpReceiveRecord& out) {
  ReadPasses();
  return udpReceives_.TakeOldest(out);
}

void CSelectSocketManager::AcceptPass() {
  SelectPass(listening_, acceptScratch_, [this](CSocketContext* ctx, const SelectEntry& e) {
    if (e.exception) AddTcpError(ctx, kNetErrBroken, "Accept-> socket error.");
    if (!e.readable || ctx->acceptTargets.empty()) return;
    CSocketContext* target = ctx->acceptTargets.front();
    WinSockAddr peer, local;
    Socket s = yb::net::Accept(ctx->socket, &peer);
    if (s == kInvalidSocket) {
      // The target stays at the front of the queue, so the next connection can use it.
      FormatError(target, yb::net::GetLastError(), "internal_query_accept_completions,accept error");
      return;
    }
    if (!yb::net::GetSockName(s, local)) {
      FormatError(target, yb::net::GetLastError(), "internal_query_accept_completions,getsockname error");
      // No context owns the new socket yet, so it would leak without this.
      yb::net::CloseSocket(s);
      return;
    }
    if (!SetNonBlocking(s, true)) AddTcpError(target, kNetErrCreate, NetNonBlockText(yb::net::GetLastError()));
    // The target takes the accepted socket; the socket it held until now
    // is no longer used and is closed.
    if (target->socket != kInvalidSocket) {
      sockets_.erase(target->socket);
      yb::net::CloseSocket(target->socket);
    }
    target->socket = s;
    target->receiveContext = target;
    target->errorReported = false;
    // Bytes held for the previous socket must not go to the new peer.
    target->outgoing.Clear();
    Register(target);
    ctx->acceptTargets.erase(ctx->acceptTargets.begin());
    SNetAcceptedRecord r;
    r.target = target;
    r.peer = peer;
    r.local = local;
    r.owner = ctx->owner;
    r.context = ctx;
    accepted_.Push(r);
  });
}

bool CSelectSocketManager::WriteHeld(CSocketContext* ctx) {
  CNetBuffer& out = ctx->outgoing;
  if (out.Empty()) return true;
  // One attempt per call: if the socket takes 4000 of 10000 bytes, 6000 stay for the next pass. A
  // failed send consumes nothing.
  long n = yb::net::Send(ctx->socket, out.Data(), out.Size());
  if (n >= 0) {
    out.Consume(static_cast<uint32_t>(n));
    return true;
  }
  const int code = yb::net::GetLastError();
  NetErrText t = NetFamilyErrorText(NetErrFamily::Send, code);
  if (code == 997) NetDebugLine("Send Use IOCP Modal It's wrong \n");
  else if (!t.record) NetDebugLine(t.text);
  else AddTcpError(ctx, kNetErrBroken, t.text);
  return false;
}

bool CSelectSocketManager::Send(CSocketContext* ctx, const uint8_t* bytes, uint32_t count, uint32_t* taken) {
  if (taken) *taken = 0;
  if (!IsOpen(ctx)) return false;
  CNetBuffer& out = ctx->outgoing;
  // Added in 64 bits, since the sum of two 32-bit sizes can overflow.
  const uint64_t need = uint64_t{out.Size()} + count;
  if (BreakWhenOverfull(ctx, need)) {
    holding_.erase(std::remove(holding_.begin(), holding_.end(), ctx), holding_.end());
    return false;
  }
  if (out.Capacity() == 0) out.GrowTo(kInlineOutgoing);
  // With 3000 bytes held and 5000 new, need is 8000; a capacity of 8000 or less grows to 32000, or
  // to kMaxOutgoing if that is lower.
  if (need >= out.Capacity()) {
    // Four times what must be held, so repeated blocked sends do not
    // reallocate each time.
    out.GrowTo(static_cast<uint32_t>(std::min<uint64_t>(need * 4, kMaxOutgoing)));
  }
  out.Append(bytes, count);
  // Reported before the write: the bytes are now held here, so the caller must go by taken and
  // drop them even if the result is false, or they would be sent twice.
  if (taken) *taken = count;
  const bool ok = WriteHeld(ctx);
  if (!out.Empty() && std::find(holding_.begin(), holding_.end(), ctx) == holding_.end()) holding_.push_back(ctx);
  return ok;
}

void CSelectSocketManager::WritePass() {
  for (size_t i = 0; i < holding_.size();) {
    CSocketContext* ctx = holding_[i];
    if (IsOpen(ctx)) WriteHeld(ctx);
    // Checked again because a failed write may have closed the context. After an erase the next
    // entry slides into index i, so i does not advance.
    if (!IsOpen(ctx) || ctx->outgoing.Empty())
      holding_.erase(holding_.begin() + static_cast<long>(i));
    else
      ++i;
  }
}
