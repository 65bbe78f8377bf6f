#pragma once
// The socket calls of the network library, shaped like the Windows Sockets
// calls its texts and record codes are keyed on, over POSIX sockets.
//
// Every call that fails returns false (or -1 / kInvalidSocket) and leaves a
// Windows Sockets error number (10035 would block, 10061 refused, ...) for
// GetLastError() on the calling thread; errno values are translated in one
// place (WsaFromErrno). Sockets are created non-inheritable; nothing here
// blocks except where a caller asks for a wait.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace yb::net {

using Socket = int;
constexpr Socket kInvalidSocket = -1;

// The 16-byte IPv4 socket address as it travels through records and calls:
// family 2 in host order, port and address in network byte order, 8 zeros.
struct WinSockAddr {
  uint16_t family = 2;
  uint16_t portBE = 0;
  uint32_t addrBE = 0;
  uint8_t zero[8] = {};
};
static_assert(sizeof(WinSockAddr) == 16);

// Host-order helpers for the two network-order fields.
uint16_t PortOf(const WinSockAddr& a);
void SetPort(WinSockAddr& a, uint16_t port);
// The four address bytes a.b.c.d as they appear in text.
void AddressBytes(const WinSockAddr& a, uint8_t out[4]);
WinSockAddr MakeAddr(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port);

// Windows Sockets error numbers used by the library.
enum : int {
  WSA_IO_PENDING = 997,
  WSA_OPERATION_ABORTED = 995,
  WSAEINTR = 10004,
  WSAEBADF = 10009,
  WSAEACCES = 10013,
  WSAEFAULT = 10014,
  WSAEINVAL = 10022,
  WSAEMFILE = 10024,
  WSAEWOULDBLOCK = 10035,
  WSAEINPROGRESS = 10036,
  WSAEALREADY = 10037,
  WSAENOTSOCK = 10038,
  WSAEDESTADDRREQ = 10039,
  WSAEMSGSIZE = 10040,
  WSAEPROTOTYPE = 10041,
  WSAENOPROTOOPT = 10042,
  WSAEPROTONOSUPPORT = 10043,
  WSAESOCKTNOSUPPORT = 10044,
  WSAEOPNOTSUPP = 10045,
  WSAEPFNOSUPPORT = 10046,
  WSAEAFNOSUPPORT = 10047,
  WSAEADDRINUSE = 10048,
  WSAEADDRNOTAVAIL = 10049,
  WSAENETDOWN = 10050,
  WSAENETUNREACH = 10051,
  WSAENETRESET = 10052,
  WSAECONNABORTED = 10053,
  WSAECONNRESET = 10054,
  WSAENOBUFS = 10055,
  WSAEISCONN = 10056,
  WSAENOTCONN = 10057,
  WSAESHUTDOWN = 10058,
  WSAETIMEDOUT = 10060,
  WSAECONNREFUSED = 10061,
  WSAEHOSTDOWN = 10064,
  WSAEHOSTUNREACH = 10065,
  WSANOTINITIALISED = 10093,
  WSAEDISCON = 10101,
  WSAHOST_NOT_FOUND = 11001,
  WSATRY_AGAIN = 11002,
  WSANO_RECOVERY = 11003,
  WSANO_DATA = 11004,
};

// The Windows number for a POSIX errno (connect's EINPROGRESS becomes
// 10035, as a non-blocking Windows connect reports it).
int WsaFromErrno(int err);
int GetLastError();
void SetLastError(int wsaCode);

// Start-up and clean-up keep a use count (nothing to initialise on POSIX;
// SIGPIPE is avoided per call with MSG_NOSIGNAL).
bool Startup();
bool Cleanup();

enum class SocketKind { Tcp, Udp };
Socket CreateSocket(SocketKind kind);
bool CloseSocket(Socket s);
bool Shutdown(Socket s);  // both directions
bool SetNonBlocking(Socket s, bool on);

enum class SocketOption { ReceiveBuffer, SendBuffer, Broadcast, NoDelay, ReuseAddress };
bool SetOption(Socket s, SocketOption opt, int value);
bool GetOption(Socket s, SocketOption opt, int& value);

bool Bind(Socket s, const WinSockAddr& addr);
bool Listen(Socket s, int backlog);
// Accepts one waiting connection; the new socket is non-blocking.
Socket Accept(Socket listening, WinSockAddr* peer);
// Starts a connection; true when it connected at once; false with
// WSAEWOULDBLOCK when the attempt is under way (see PollConnect).
bool Connect(Socket s, const WinSockAddr& addr);
// Outcome of a connection under way, looked at without waiting:
// 0 still pending, 1 finished (errorOut 0 on success, else the Windows code).
int PollConnect(Socket s, int& errorOut);

bool GetSockName(Socket s, WinSockAddr& out);
bool GetPeerName(Socket s, WinSockAddr& out);

// Byte counts, or -1 with the error left for GetLastError().
long Recv(Socket s, void* buf, size_t len);
long RecvFrom(Socket s, void* buf, size_t len, WinSockAddr* from);
long Send(Socket s, const void* buf, size_t len);
long SendTo(Socket s, const void* buf, size_t len, const WinSockAddr& to);

// Zero-timeout readiness over a set of sockets, like select() with a zero
// timeval (done with poll(2), so descriptors past FD_SETSIZE are safe).
struct SelectEntry {
  Socket socket = kInvalidSocket;
  bool wantRead = true;
  bool wantWrite = false;
  bool readable = false;
  bool writable = false;
  bool exception = false;  // error or hang-up condition
};
// Returns the number of entries with any condition, or -1.
int Select(SelectEntry* entries, size_t count, int timeoutMs = 0);

// Name resolution.
bool GetHostName(std::string& out);
// Every IPv4 address of a host name, in resolver order.
bool ResolveHost(const std::string& name, std::vector<uint32_t>& addrsBE);
// "a.b.c.d" or "a.b.c.d:port" (the port, if any, goes into the address).
bool StringToAddress(const std::string& text, WinSockAddr& out);

}  // namespace yb::net
