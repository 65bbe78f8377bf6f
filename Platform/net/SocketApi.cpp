/*
 * Wraps POSIX IPv4 sockets behind calls that report trouble as Windows Sockets numbers. Addresses
 * pass through ToNative and FromNative on their way to and from the system, with port and address
 * bytes left in network order throughout. When a system call fails, Fail translates errno into a
 * per-thread last error that GetLastError reads back; success leaves the old number standing, so
 * it means something only after a failure. PollConnect is the exception and hands its result to
 * the caller directly. A non-blocking connection runs CreateSocket, SetNonBlocking, Connect, then
 * PollConnect until it returns 1.
 */
#include "Platform/net/SocketApi.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace yb::net {
namespace {

thread_local int t_lastError = 0;
// Shared by all threads, but read and changed only by Startup and Cleanup; the socket calls work
// whatever its value.
std::atomic<int> g_startups{0};

sockaddr_in ToNative(const WinSockAddr& a) {
  sockaddr_in s{};
  s.sin_family = AF_INET;
  s.sin_port = a.portBE;
  s.sin_addr.s_addr = a.addrBE;
  return s;
}

WinSockAddr FromNative(const sockaddr_in& s) {
  WinSockAddr a;
  a.family = 2;
  a.portBE = s.sin_port;
  a.addrBE = s.sin_addr.s_addr;
  return a;
}

// Has to run straight after the failing call, before anything else can overwrite errno. It returns
// false so that callers can end with "== 0 || Fail()".
bool Fail() {
  t_lastError = WsaFromErrno(errno);
  return false;
}

}  // namespace

uint16_t PortOf(const WinSockAddr& a) { return ntohs(a.portBE); }
void SetPort(WinSockAddr& a, uint16_t port) { a.portBE = htons(port); }

// The field is already in network order, so a plain copy gives a, b, c, d on a host of either byte
// order.
void AddressBytes(const WinSockAddr& a, uint8_t out[4]) { std::memcpy(out, &a.addrBE, 4); }

// MakeAddr(127, 0, 0, 1, 80) stores the bytes 7F 00 00 01 in memory order, and SetPort stores port
// 80 as 00 50.
WinSockAddr MakeAddr(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port) {
  WinSockAddr r;
  const uint8_t bytes[4] = {a, b, c, d};
  std::memcpy(&r.addrBE, bytes, 4);
  SetPort(r, port);
  return r;
}

int WsaFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    // A closed or never opened descriptor is reported as "not a socket", the same as a descriptor
    // of another kind.
    case EBADF: return WSAENOTSOCK;
    case EACCES: case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE: case ENFILE: return WSAEMFILE;
#if EAGAIN != EWOULDBLOCK
    // Where the two names share one value, a second label for it would not compile, hence the
    // surrounding condition.
    case EAGAIN:
#endif
    case EWOULDBLOCK: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    // EPIPE is what a send on a broken connection gives once MSG_NOSIGNAL holds the signal back;
    // callers see it as a reset.
    case ECONNRESET: case EPIPE: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return 10000 + err;  // outside every table: reported by the default texts
  }
}

int GetLastError() { return t_lastError; }
void SetLastError(int wsaCode) { t_lastError = wsaCode; }

bool Startup() {
  g_startups.fetch_add(1);
  return true;
}

// Each call undoes one Startup. With a count of zero it fails and leaves the count alone, so it
// does not go negative through surplus calls made one after another.
bool Cleanup() {
  if (g_startups.load() <= 0) {
    t_lastError = WSANOTINITIALISED;
    return false;
  }
  g_startups.fetch_sub(1);
  return true;
}

Socket CreateSocket(SocketKind kind) {
  const int type = (kind == SocketKind::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC;
  const int proto = kind == SocketKind::Tcp ? IPPROTO_TCP : IPPROTO_UDP;
  int s = ::socket(AF_INET, type, proto);
  if (s < 0) {
    Fail();
    return kInvalidSocket;
  }
  return s;
}

bool CloseSocket(Socket s) { return ::close(s) == 0 || Fail(); }

bool Shutdown(Socket s) { return ::shutdown(s, SHUT_RDWR) == 0 || Fail(); }

// Reads the present flags first and changes only O_NONBLOCK; writing that flag alone would clear
// the other status flags.
bool SetNonBlocking(Socket s, bool on) {
  int flags = ::fcntl(s, F_GETFL, 0);
  if (flags < 0) return Fail();
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(s, F_SETFL, flags) == 0 || Fail();
}

// Fills in the level and name that setsockopt and getsockopt need. An option added to the enum
// needs a case here, or both stay at the callers' 0.
static void OptionOf(SocketOption opt, int& level, int& name) {
  switch (opt) {
    case SocketOption::ReceiveBuffer: level = SOL_SOCKET; name = SO_RCVBUF; break;
    case SocketOption::SendBuffer: level = SOL_SOCKET; name = SO_SNDBUF; break;
    case SocketOption::Broadcast: level = SOL_SOCKET; name = SO_BROADCAST; break;
    case SocketOption::NoDelay: level = IPPROTO_TCP; name = TCP_NODELAY; break;
    case SocketOption::ReuseAddress: level = SOL_SOCKET; name = SO_REUSEADDR; break;
  }
}

bool SetOption(Socket s, SocketOption opt, int value) {
  int level = 0, name = 0;
  OptionOf(opt, level, name);
  return ::setsockopt(s, level, name, &value, sizeof value) == 0 || Fail();
}

bool GetOption(Socket s, SocketOption opt, int& value) {
  int level = 0, name = 0;
  OptionOf(opt, level, name);
  socklen_t len = sizeof value;
  if (::getsockopt(s, level, name, &value, &len) != 0) return Fail();
  // Linux doubles the buffer sizes it is given and reports the doubled value;
  // callers compare with what they set, as on Windows.
  if (opt == SocketOption::ReceiveBuffer || opt == SocketOption::SendBuffer) value /= 2;
  return true;
}

bool Bind(Socket s, const WinSockAddr& addr) {
  sockaddr_in sa = ToNative(addr);
  return ::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 || Fail();
}

bool Listen(Socket s, int backlog) { return ::listen(s, backlog) == 0 || Fail(); }

Socket Accept(Socket listening, WinSockAddr* peer) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  // The flags are given here because on Linux an accepted socket does not take O_NONBLOCK over
  // from the listening one.
  int s = ::accept4(listening, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (s < 0) {
    Fail();
    return kInvalidSocket;
  }
  // The peer is written only on success, and a null pointer means the caller does not want it.
  if (peer) *peer = FromNative(sa);
  return s;
}

bool Connect(Socket s, const WinSockAddr& addr) {
  sockaddr_in sa = ToNative(addr);
  return ::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 || Fail();
}

// Asks poll for writability with a zero timeout, then reads how the attempt ended from SO_ERROR.
// The outcome goes to errorOut alone: the thread's last error is not set, and errorOut is
// untouched while the result is 0.
int PollConnect(Socket s, int& errorOut) {
  pollfd p{s, POLLOUT, 0};
  int n = ::poll(&p, 1, 0);
  if (n < 0) {
    errorOut = WsaFromErrno(errno);
    return 1;
  }
  if (n == 0) return 0;
  int err = 0;
  socklen_t len = sizeof err;
  // Reading SO_ERROR also clears it, so the real code can be fetched only once per failure.
  if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  errorOut = WsaFromErrno(err);
  // An error or hang-up flag without a recorded code would otherwise pass for a successful
  // connection.
  if (errorOut == 0 && (p.revents & (POLLERR | POLLHUP))) errorOut = WSAECONNREFUSED;
  return 1;
}

bool GetSockName(Socket s, WinSockAddr& out) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return Fail();
  out = FromNative(sa);
  return true;
}

bool GetPeerName(Socket s, WinSockAddr& out) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (::getpeername(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return Fail();
  out = FromNative(sa);
  return true;
}

// On a TCP socket 0 means the peer has finished sending; it is not an error and leaves the last
// error as it was.
long Recv(Socket s, void* buf, size_t len) {
  ssize_t n = ::recv(s, buf, len, 0);
  if (n < 0) Fail();
  return static_cast<long>(n);
}

long RecvFrom(Socket s, void* buf, size_t len, WinSockAddr* from) {
  sockaddr_in sa{};
  socklen_t alen = sizeof sa;
  ssize_t n = ::recvfrom(s, buf, len, 0, reinterpret_cast<sockaddr*>(&sa), &alen);
  if (n < 0) {
    Fail();
    return -1;
  }
  if (from) *from = FromNative(sa);
  return static_cast<long>(n);
}

// The count may be smaller than len on a non-blocking stream socket; sending the rest is up to the
// caller.
long Send(Socket s, const void* buf, size_t len) {
  ssize_t n = ::send(s, buf, len, MSG_NOSIGNAL);
  if (n < 0) Fail();
  return static_cast<long>(n);
}

long SendTo(Socket s, const void* buf, size_t len, const WinSockAddr& to) {
  sockaddr_in sa = ToNative(to);
  ssize_t n = ::sendto(s, buf, len, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  if (n < 0) Fail();
  return static_cast<long>(n);
}

// Works through the entries in groups of 64 so that the poll array can live on the stack. On
// failure, entries of earlier groups already hold new results while the later ones keep their old
// ones.
int Select(SelectEntry* entries, size_t count, int timeoutMs) {
  constexpr size_t kBatch = 64;
  pollfd fds[kBatch];
  int total = 0;
  if (count == 0) {
    // With nothing to watch, the call serves as a plain sleep.
    if (timeoutMs != 0) ::poll(nullptr, 0, timeoutMs);
    return 0;
  }
  for (size_t base = 0; base < count; base += kBatch) {
    const size_t n = std::min(kBatch, count - base);
    for (size_t i = 0; i < n; ++i) {
      const SelectEntry& e = entries[base + i];
      fds[i].fd = e.socket;
      fds[i].events = static_cast<short>((e.wantRead ? POLLIN : 0) | (e.wantWrite ? POLLOUT : 0));
      fds[i].revents = 0;
    }
    // Only the first group may wait; the others are looked at without waiting, so the timeout is
    // not spent once per group. With 100 entries and 50 ms, the first 64 wait up to 50 ms and the
    // other 36 not at all.
    int r = ::poll(fds, n, base == 0 ? timeoutMs : 0);
    if (r < 0) {
      Fail();
      return -1;
    }
    for (size_t i = 0; i < n; ++i) {
      SelectEntry& e = entries[base + i];
      const short rv = fds[i].revents;
      // A hang-up with data still to read counts as readable (recv then
      // reports 0 bytes), as select reports it.
      e.readable = e.wantRead && (rv & (POLLIN | POLLHUP));
      e.writable = e.wantWrite && (rv & POLLOUT);
      e.exception = (rv & (POLLERR | POLLNVAL)) != 0;
      // An entry counts once even when several of its conditions hold.
      if (e.readable || e.writable || e.exception) ++total;
    }
  }
  return total;
}

bool GetHostName(std::string& out) {
  char name[256] = {};
  // The last byte is kept out of reach, so the zero from the initialiser ends the name even if it
  // is cut short.
  if (::gethostname(name, sizeof name - 1) != 0) return Fail();
  out = name;
  return true;
}

bool ResolveHost(const std::string& name, std::vector<uint32_t>& addrsBE) {
  addrsBE.clear();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type the resolver lists an address once for each type it supports.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &res);
  if (rc != 0) {
    // Resolver codes are a numbering of their own, not errno values; errno is meaningful only for
    // EAI_SYSTEM.
    switch (rc) {
      case EAI_NONAME: t_lastError = WSAHOST_NOT_FOUND; break;
      case EAI_AGAIN: t_lastError = WSATRY_AGAIN; break;
#ifdef EAI_NODATA
      case EAI_NODATA: t_lastError = WSANO_DATA; break;
#endif
      case EAI_SYSTEM: t_lastError = WsaFromErrno(errno); break;
      default: t_lastError = WSANO_RECOVERY; break;
    }
    return false;
  }
  for (addrinfo* p = res; p; p = p->ai_next) {
    if (p->ai_family != AF_INET) continue;
    const uint32_t a = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    // A linear search keeps the resolver's order, which a sorted set would lose.
    for (uint32_t x : addrsBE) seen |= x == a;
    if (!seen) addrsBE.push_back(a);
  }
  ::freeaddrinfo(res);
  if (addrsBE.empty()) {
    t_lastError = WSANO_DATA;
    return false;
  }
  return true;
}

bool StringToAddress(const std::string& text, WinSockAddr& out) {
  std::string host = text;
  uint16_t port = 0;
  const size_t colon = text.find(':');
  if (colon != std::string::npos) {
    host = text.substr(0, colon);
    const std::string p = text.substr(colon + 1);
    if (p.empty() || p.size() > 5) {
      t_lastError = WSAEINVAL;
      return false;
    }
    unsigned v = 0;
    for (char c : p) {
      if (c < '0' || c > '9') {
        t_lastError = WSAEINVAL;
        return false;
      }
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 65535) {
      t_lastError = WSAEINVAL;
      return false;
    }
    port = static_cast<uint16_t>(v);
  }
  in_addr a{};
  if (::inet_pton(AF_INET, host.c_str(), &a) != 1) {
    t_lastError = WSAEINVAL;
    return false;
  }
  out = WinSockAddr{};
  out.addrBE = a.s_addr;
  SetPort(out, port);
  return true;
}

}  // namespace yb::net
