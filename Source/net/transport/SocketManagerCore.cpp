/*
 * Carries the socket work common to the managers: opening and closing contexts, arming receives,
 * starting connects and turning results into queued records. A context is registered under its
 * socket value once set up, then armed for reading or put on the pending-connect list. The process
 * passes walk those sets and push records for the owner to take. Closing undoes all of it, taking
 * the context out of the sets and queues before it is freed. The read sets, queues and socket map
 * are shared by these steps without any locking here.
 */
#include "net/transport/SocketManagerCore.h"

#include <algorithm>

#include "net/transport/NetDebug.h"
#include "net/transport/NetPoller.h"

using namespace yb::net;

// The limit goes to each of the six queues separately, not to their total.
CSocketManagerCore::CSocketManagerCore(size_t recordLimit, bool newestFirst)
    : accepted_(recordLimit),
      connected_(recordLimit),
      tcpReceives_(recordLimit),
      udpReceives_(recordLimit),
      tcpErrors_(recordLimit),
      udpErrors_(recordLimit),
      newestFirst_(newestFirst) {
  if (!Startup()) NetDebugLine(NetStartupText(yb::net::GetLastError()));
  tcpReadSet_.reserve(64);
  udpReadSet_.reserve(16);
  selectScratch_.reserve(64);
  NetLiveManagers().push_back(this);
}

CSocketManagerCore::~CSocketManagerCore() {
  auto& live = NetLiveManagers();
  // Leaves the live list before closing anything, so code walking that list no longer finds a
  // manager that is being torn down.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Virtual calls made from here reach this class's versions, since the derived part is already
  // destroyed. A derived class that needs its own closing hooks must call CloseAll in its own
  // destructor.
  CloseAll();
  if (!Cleanup()) NetDebugLine(NetCleanupText(yb::net::GetLastError()));
}

// Each CloseSocket erases its entry, and may erase others through accept targets, so the loop
// takes begin() afresh instead of holding an iterator.
void CSocketManagerCore::CloseAll() {
  while (!sockets_.empty()) CloseSocket(sockets_.begin()->second, 1);
}

// The two error queues are left out, so a result of 0 does not mean there are no errors to take.
int CSocketManagerCore::Undelivered() const {
  return static_cast<int>(accepted_.Count() + connected_.Count() + tcpReceives_.Count() + udpReceives_.Count());
}

bool CSocketManagerCore::Knows(const CSocketContext* ctx) const {
  if (!ctx || ctx->socket == kInvalidSocket) return false;
  auto it = sockets_.find(ctx->socket);
  // The pointer is compared too, because the system reuses socket values: finding the value alone
  // would not prove that this context owns it.
  return it != sockets_.end() && it->second == ctx;
}

void CSocketManagerCore::Register(CSocketContext* ctx) {
  // The first context under a socket value stays; a later one does not replace it.
  if (!sockets_.count(ctx->socket)) sockets_[ctx->socket] = ctx;
}

// Gives a socket at most one error record until NewSocket resets the flag, so a link that fails in
// both send and receive is reported once. A null context skips that check and makes a record
// without an owner, as used for failures during creation.
bool CSocketManagerCore::MakeErrorRecord(CSocketContext* ctx, int code, const std::string& text, SNetErrorRecord& r) {
  if (ctx) {
    if (!IsOpen(ctx) || ctx->errorReported) return false;
    ctx->errorReported = true;
  }
  r.code = code;
  r.text = text;
  r.owner = ctx ? ctx->owner : nullptr;
  r.context = ctx;
  return true;
}

// need is the full amount that would be held, in 64 bits so that adding two 32-bit counts cannot
// wrap: 4294967295 + 1 stays 4294967296 and is refused. Exactly kMaxOutgoing is still allowed. On
// true the held bytes are gone and the caller must not append.
bool CSocketManagerCore::BreakWhenOverfull(CSocketContext* ctx, uint64_t need) {
  if (need <= kMaxOutgoing) return false;
  ctx->outgoing.Clear();
  AddTcpError(ctx, kNetErrBroken, "The peer does not read: its send buffer is full.");
  return true;
}

void CSocketManagerCore::AddTcpError(CSocketContext* ctx, int code, const std::string& text) {
  SNetErrorRecord r;
  if (!MakeErrorRecord(ctx, code, text, r)) return;
  // The hook runs before the push because the move hands the record's text to the queue.
  OnTcpErrorRecorded(r);
  tcpErrors_.Push(std::move(r));
}

void CSocketManagerCore::AddUdpError(CSocketContext* ctx, int code, const std::string& text) {
  SNetErrorRecord r;
  if (MakeErrorRecord(ctx, code, text, r)) udpErrors_.Push(std::move(r));
}

void CSocketManagerCore::AddError(bool udp, CSocketContext* ctx, int code, const std::string& text) {
  if (udp)
    AddUdpError(ctx, code, text);
  else
    AddTcpError(ctx, code, text);
}

void CSocketManagerCore::SwitchNonBlocking(CSocketContext* ctx, bool udp) {
  if (SetNonBlocking(ctx->socket, true)) return;
  const int code = yb::net::GetLastError();
  if (code == WSAEINPROGRESS) {
    NetDebugLine(NetNonBlockText(code));
    return;
  }
  // The failure is recorded but not returned, so AttachSocket carries on with the socket.
  AddError(udp, ctx, kNetErrCreate, NetNonBlockText(code));
}

Socket CSocketManagerCore::NewSocket(CSocketContext* ctx, bool udp) {
  lastError_ = 0;
  ctx->errorReported = false;
  Socket s = yb::net::CreateSocket(udp ? SocketKind::Udp : SocketKind::Tcp);
  if (s == kInvalidSocket) {
    lastError_ = yb::net::GetLastError();
    if (lastError_ == WSAEINPROGRESS)
      NetDebugLine(NetSocketCreateText(lastError_, udp));
    else
      AddError(udp, nullptr, kNetErrCreate, NetSocketCreateText(lastError_, udp));
  }
  return s;
}

// Takes over a fresh socket. The context's fields are filled before the options are set, since an
// error record made on the way copies the owner from them. A failed NoDelay is only recorded. If
// OnSocketCreated refuses, the socket is closed directly, because the context is not registered
// yet and the manager's own CloseSocket would ignore it. Returning false leaves the context for
// CreateOpen to free.
bool CSocketManagerCore::AttachSocket(CSocketContext* ctx, Socket s, CNetSocket* owner, bool udp) {
  ctx->socket = s;
  ctx->owner = owner;
  ctx->receiveContext = ctx;
  ctx->udp = udp;
  SwitchNonBlocking(ctx, udp);
  if (!udp && !SetOption(s, SocketOption::NoDelay, 1))
    AddTcpError(nullptr, kNetErrCreate, NetSockOptText(yb::net::GetLastError()));
  if (!OnSocketCreated(ctx)) {
    yb::net::CloseSocket(s);
    ctx->socket = kInvalidSocket;
    ctx->receiveContext = nullptr;
    return false;
  }
  Register(ctx);
  return true;
}

bool CSocketManagerCore::OpenTcp(CSocketContext* ctx, CNetSocket* owner) {
  const Socket s = NewSocket(ctx, false);
  return s != kInvalidSocket && AttachSocket(ctx, s, owner, false);
}

bool CSocketManagerCore::OpenUdp(CSocketContext* ctx, CNetSocket* owner) {
  const Socket s = NewSocket(ctx, true);
  if (s == kInvalidSocket) return false;
  // Asks for 240 KiB (245760 / 1024); the result is ignored, so the socket keeps its former size
  // on failure. Broadcast, by contrast, is required, and failing it closes the socket.
  SetOption(s, SocketOption::ReceiveBuffer, 245760);
  if (!SetOption(s, SocketOption::Broadcast, 1)) {
    AddUdpError(nullptr, kNetErrCreate, NetSockOptText(yb::net::GetLastError()));
    yb::net::CloseSocket(s);
    return false;
  }
  return AttachSocket(ctx, s, owner, true);
}

CSocketContext* CSocketManagerCore::CreateOpen(CNetSocket* owner, bool udp) {
  CSocketContext* ctx = NewContext();
  if (!ctx) return nullptr;
  // Both open calls close their socket before returning false, so only the context is left to give
  // back.
  if (!(udp ? OpenUdp(ctx, owner) : OpenTcp(ctx, owner))) {
    FreeContext(ctx);
    return nullptr;
  }
  return ctx;
}

CSocketContext* CSocketManagerCore::CreateTcpSocket(CNetSocket* owner) { return CreateOpen(owner, false); }
CSocketContext* CSocketManagerCore::CreateUdpSocket(CNetSocket* owner) { return CreateOpen(owner, true); }

bool CSocketManagerCore::Bind(CSocketContext* ctx, const WinSockAddr& addr) {
  if (!IsOpen(ctx)) return false;
  if (yb::net::Bind(ctx->socket, addr)) return true;
  const int code = yb::net::GetLastError();
  if (code == WSAEINPROGRESS) {
    NetDebugLine(NetBindText(code));
    return false;
  }
  // A UDP port that is taken is the owner's to survive (it reads the
  // result): the record only gives the console its line. A TCP bind failure
  // stays fatal.
  AddError(ctx->udp, ctx, kNetErrAddress, NetBindText(code));
  return false;
}

bool CSocketManagerCore::Listen(CSocketContext* ctx) {
  if (!IsOpen(ctx)) return false;
  if (yb::net::Listen(ctx->socket, 256)) return true;
  ListenFailed(ctx, yb::net::GetLastError());
  return false;
}

// The record code comes from the text table: 3 for an address in use or an unbound socket, 4 for
// other recorded failures.
void CSocketManagerCore::ListenFailed(CSocketContext* ctx, int code) {
  NetErrText t = NetFamilyErrorText(NetErrFamily::Listen, code);
  if (!t.record)
    NetDebugLine(t.text);
  else
    AddTcpError(ctx, t.recordCode, t.text);
}

void CSocketManagerCore::Disarm(std::vector<CSocketContext*>& set, CSocketContext* ctx) {
  auto it = std::find(set.begin(), set.end(), ctx);
  if (it != set.end()) set.erase(it);
}

void CSocketManagerCore::PurgeRecords(CSocketContext* ctx) {
  CNetSocket* owner = ctx->owner;
  // The owner test needs a non-null owner: otherwise closing a context without one would also drop
  // the ownerless records that creation failures leave. Records of the same owner go even if they
  // name another context.
  auto mine = [&](const auto& r) { return r.context == ctx || (owner && r.owner == owner); };
  connected_.RemoveIf(mine);
  tcpReceives_.RemoveIf(mine);
  udpReceives_.RemoveIf(mine);
  tcpErrors_.RemoveIf(mine);
  udpErrors_.RemoveIf(mine);
  // Matched by context or target only, so accepts from the owner's other listening contexts stay
  // queued.
  accepted_.RemoveIf([&](const SNetAcceptedRecord& r) { return r.context == ctx || r.target == ctx; });
}

// Closes one context and removes every trace of it kept here. The Knows check makes a second close
// do nothing, provided the pointer can still be read. flag 0 shuts the connection down before
// closing; other values close directly. The caller must not use the context afterwards.
void CSocketManagerCore::CloseSocket(CSocketContext* ctx, int flag) {
  if (!Knows(ctx)) return;
  // Accept targets waiting on a listening socket belong to nobody else.
  while (!ctx->acceptTargets.empty()) {
    CSocketContext* t = ctx->acceptTargets.front();
    // Taken off the list before it is closed, so the loop always shrinks. The t != ctx test keeps
    // a socket listed as its own target from closing itself recursively.
    ctx->acceptTargets.erase(ctx->acceptTargets.begin());
    if (t != ctx) CloseSocket(t, 1);
  }
  // The hook runs while the socket is still open and registered.
  OnSocketClosing(ctx);
  Disarm(tcpReadSet_, ctx);
  Disarm(udpReadSet_, ctx);
  auto pc = std::find(pendingConnects_.begin(), pendingConnects_.end(), ctx);
  if (pc != pendingConnects_.end()) {
    pendingConnects_.erase(pc);
    if (connectCount_ > 0) --connectCount_;
  }
  // A socket waiting in a listening socket's accept queue leaves it.
  for (auto& kv : sockets_) {
    auto& q = kv.second->acceptTargets;
    q.erase(std::remove(q.begin(), q.end(), ctx), q.end());
  }
  // Records still queued for this socket would name an object that is about
  // to go away: they are dropped with it.
  PurgeRecords(ctx);
  ctx->receiveContext = nullptr;
  if (flag == 0) Shutdown(ctx->socket);
  yb::net::CloseSocket(ctx->socket);
  // The map is keyed by the socket value, so the entry must go before that value is overwritten.
  // FreeContext comes last because the context may not be touched after it.
  sockets_.erase(ctx->socket);
  ctx->socket = kInvalidSocket;
  FreeContext(ctx);
}

bool CSocketManagerCore::SetBufferOption(CSocketContext* ctx, SocketOption option, int bytes) {
  if (!IsOpen(ctx)) return false;
  if (SetOption(ctx->socket, option, bytes)) return true;
  AddTcpError(ctx, kNetErrCreate, NetSockOptText(yb::net::GetLastError()));
  return false;
}

int CSocketManagerCore::GetBufferOption(CSocketContext* ctx, SocketOption option, const char* what) {
  int v = 0;
  if (IsOpen(ctx) && GetOption(ctx->socket, option, v)) return v;
  NetStdoutLine(std::string("Get ") + what + " buffer size failure, -- " +
                std::to_string(IsOpen(ctx) ? yb::net::GetLastError() : WSAENOTSOCK));
  return -1;
}

bool CSocketManagerCore::SetReceiveBufferSize(CSocketContext* ctx, int bytes) {
  return SetBufferOption(ctx, SocketOption::ReceiveBuffer, bytes);
}
bool CSocketManagerCore::SetSendBufferSize(CSocketContext* ctx, int bytes) {
  return SetBufferOption(ctx, SocketOption::SendBuffer, bytes);
}
int CSocketManagerCore::GetReceiveBufferSize(CSocketContext* ctx) {
  return GetBufferOption(ctx, SocketOption::ReceiveBuffer, "recv");
}
int CSocketManagerCore::GetSendBufferSize(CSocketContext* ctx) {
  return GetBufferOption(ctx, SocketOption::SendBuffer, "send");
}

bool CSocketManagerCore::GetLocalAddress(uint32_t& addrBE) {
  std::string host;
  std::vector<uint32_t> addrs;
  if (!GetHostName(host) || !ResolveHost(host, addrs)) return false;
  // Relies on ResolveHost returning true only with at least one address.
  addrBE = addrs[0];
  return true;
}

bool CSocketManagerCore::GetSockName(CSocketContext* ctx, WinSockAddr& out) {
  return IsOpen(ctx) && yb::net::GetSockName(ctx->socket, out);
}

// The receive is served by a later pass: false, as no bytes came yet.
bool CSocketManagerCore::Arm(std::vector<CSocketContext*>& set, CSocketContext* ctx, uint8_t* buffer, uint32_t size) {
  if (!IsOpen(ctx)) return false;
  ctx->recvBuffer = buffer;
  ctx->recvSize = size;
  if (std::find(set.begin(), set.end(), ctx) == set.end()) set.push_back(ctx);
  return false;
}

bool CSocketManagerCore::PostReceive(CSocketContext* ctx, uint8_t* buffer, uint32_t size) {
  return Arm(tcpReadSet_, ctx, buffer, size);
}
bool CSocketManagerCore::PostReceiveFrom(CSocketContext* ctx, uint8_t* buffer, uint32_t size) {
  return Arm(udpReadSet_, ctx, buffer, size);
}

bool CSocketManagerCore::SendTo(CSocketContext* ctx, const WinSockAddr& addr, const uint8_t* bytes, uint32_t count) {
  if (!IsOpen(ctx)) return false;
  // A result of 0 counts as success, as an empty datagram may be sent. A failure makes no record
  // and leaves the socket open.
  if (yb::net::SendTo(ctx->socket, bytes, count, addr) >= 0) return true;
  NetDebugLine(NetFamilyErrorText(NetErrFamily::SendTo, yb::net::GetLastError()).text);
  return false;
}

bool CSocketManagerCore::DuplicateSocket(CSocketContext*, int, void*) {
  // Handing a socket to another process has no use here.
  NetDebugLine("WSADuplicateSocket:An unkown error has occurred while processing WSADuplicateSocket()\n");
  return false;
}

bool CSocketManagerCore::StartConnect(CSocketContext* ctx, const WinSockAddr& addr) {
  if (!IsOpen(ctx)) return false;
  if (!yb::net::Connect(ctx->socket, addr)) {
    const int code = yb::net::GetLastError();
    if (code != WSAEWOULDBLOCK) {
      NetErrText t = NetFamilyErrorText(NetErrFamily::Connect, code);
      if (t.record)
        AddTcpError(ctx, kNetErrConnectFailed, t.text);
      else
        NetDebugLine(t.text);
      return false;
    }
  }
  // An immediate success and a would-block both end up here, so the caller gets either outcome the
  // same way, from ProcessConnectEvents. The start time feeds the timeout there.
  ctx->connectStarted = std::chrono::steady_clock::now();
  pendingConnects_.push_back(ctx);
  ++connectCount_;
  return true;
}

// Asks each pending connect for its outcome and turns finished ones into a connected record or an
// error record. Returns true if any attempt ended, whether it succeeded or failed.
bool CSocketManagerCore::ProcessConnectEvents() {
  if (pendingConnects_.empty()) return false;
  bool finished = false;
  const auto now = std::chrono::steady_clock::now();
  for (size_t i = 0; i < pendingConnects_.size();) {
    CSocketContext* ctx = pendingConnects_[i];
    int err = 0;
    int state = PollConnect(ctx->socket, err);
    // Only an attempt still undecided can time out; one that completes late but is seen complete
    // by this poll still counts.
    if (state == 0 && now - ctx->connectStarted > std::chrono::milliseconds(kConnectTimeoutMs)) {
      state = 1;
      err = WSAETIMEDOUT;
    }
    if (state == 0) {
      ++i;
      continue;
    }
    finished = true;
    // The index stays put after an erase: with A, B, C pending and B finished at index 1, C moves
    // to index 1 and is looked at next.
    pendingConnects_.erase(pendingConnects_.begin() + static_cast<long>(i));
    if (err == 0) {
      SNetConnectedRecord r;
      yb::net::GetPeerName(ctx->socket, r.peer);
      r.owner = ctx->owner;
      r.context = ctx;
      connected_.Push(r);
    } else {
      if (connectCount_ > 0) --connectCount_;
      AddTcpError(ctx, kNetErrConnectFailed, NetFamilyErrorText(NetErrFamily::ConnectOutcome, err).text);
    }
  }
  return finished;
}

// Each armed socket gets at most one receive per pass, and a delivered receive disarms it. Its
// buffer then belongs to the queued record and is not written again until the owner posts another
// receive.
void CSocketManagerCore::ProcessTcpReceives() {
  SelectPass(tcpReadSet_, selectScratch_, [this](CSocketContext* ctx, const SelectEntry& e) {
    // When the socket is also readable the exception is passed over, so Recv can fetch waiting
    // data or the actual error first.
    if (e.exception && !e.readable) {
      AddTcpError(ctx, kNetErrBroken, "Recv-> socket error.");
      Disarm(tcpReadSet_, ctx);
      return;
    }
    if (!e.readable || !IsOpen(ctx)) return;
    long got = yb::net::Recv(ctx->socket, ctx->recvBuffer, ctx->recvSize);
    // Zero bytes on a stream means the peer closed its side.
    if (got == 0) {
      AddTcpError(ctx, kNetErrBroken, "socket close.");
      Disarm(tcpReadSet_, ctx);
    } else if (got < 0) {
      const int code = yb::net::GetLastError();
      NetErrText t = ReceiveFailure(ctx, code);
      // Codes not worth a record leave the socket armed, so a later pass retries with the same
      // buffer.
      if (!t.record) {
        NetDebugLine(t.text);
      } else {
        AddTcpError(ctx, kNetErrBroken, t.text);
        Disarm(tcpReadSet_, ctx);
      }
    } else {
      ctx->received = static_cast<uint32_t>(got);
      SNetTcpReceiveRecord r;
      r.bytes = ctx->recvBuffer;
      r.count = static_cast<uint32_t>(got);
      r.owner = ctx->owner;
      r.context = ctx;
      tcpReceives_.Push(r);
      Disarm(tcpReadSet_, ctx);
    }
  });
}

void CSocketManagerCore::ProcessUdpReceives() {
  SelectPass(udpReadSet_, selectScratch_, [this](CSocketContext* ctx, const SelectEntry& e) {
    if (!e.readable || !IsOpen(ctx)) return;
    WinSockAddr from;
    long got = RecvFrom(ctx->socket, ctx->recvBuffer, ctx->recvSize, &from);
    // Errors and empty datagrams make no record; the socket stays armed with the same buffer for
    // the next pass.
    if (got <= 0) return;
    SNetUdpReceiveRecord r;
    r.source = from;
    r.count = static_cast<uint32_t>(got);
    r.bytes = ctx->recvBuffer;
    r.owner = ctx->owner;
    r.context = ctx;
    udpReceives_.Push(r);
    Disarm(udpReadSet_, ctx);
  });
}
