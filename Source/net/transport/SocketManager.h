#pragma once
// The socket-manager interface: the network library's only user of the
// socket calls. Socket objects hold a CSocketContext handle from it and ask
// it to create, bind, connect, send and close; the network pumps ask it to
// poll and then take its results, which it keeps as records until taken.
// A manager never calls back into the library and never blocks in a poll.
//
// Managers: CClientSocketManager (the client's: zero-timeout select,
// non-blocking connect completed by polling), CSelectSocketManager (server
// mode on select) and TcpServerSock (server mode on the completion port).
// CreateSocketManager installs one as the current manager.
//
// Records name the socket object (owner) and the context they came from.
// Closing a socket drops every record still queued for it, so no record
// outlives the object it names.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/net/CompletionPort.h"
#include "Platform/net/SocketApi.h"
#include "net/transport/NetBuffer.h"

class CNetSocket;

// Error record codes.
enum : int {
  kNetErrBroken = 0,         // receive/send failure, closed by the peer, exception condition
  kNetErrConnectFailed = 1,  // a connection attempt failed
  kNetErrReserved = 2,       // never made
  kNetErrAddress = 3,        // failed bind; listen on an unbound socket or an address in use
  kNetErrListen = 4,         // any other failed listen
  kNetErrCreate = 6,         // socket creation, non-blocking switch, socket option
};

struct CSocketContext {
  yb::net::Socket socket = yb::net::kInvalidSocket;
  // Itself while open, null once closed. An accepted connection (select
  // mode) gets a separate one that takes over the socket.
  CSocketContext* receiveContext = nullptr;
  CNetSocket* owner = nullptr;
  uint8_t* recvBuffer = nullptr;
  uint32_t recvSize = 0;
  uint32_t received = 0;
  bool errorReported = false;
  bool udp = false;
  bool fromPool = false;
  // Select mode: bytes a send could not write yet (inline 1024 bytes, then
  // four times what must be held).
  CNetBuffer outgoing;
  // Completion-port mode: the bytes of the send in flight.
  CNetBuffer inFlight;
  // Select mode, listening sockets: contexts waiting to take a connection.
  std::vector<CSocketContext*> acceptTargets;
  // Non-blocking connect under way.
  std::chrono::steady_clock::time_point connectStarted;
  // Completion-port mode: the operation in flight of each kind.
  yb::net::CompletionOp* slots[5] = {};
};

struct SNetConnectedRecord {
  yb::net::WinSockAddr peer;
  CNetSocket* owner = nullptr;
  CSocketContext* context = nullptr;
};
struct SNetTcpReceiveRecord {
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  CNetSocket* owner = nullptr;
  CSocketContext* context = nullptr;
};
struct SNetUdpReceiveRecord {
  yb::net::WinSockAddr source;
  uint32_t count = 0;
  uint8_t* bytes = nullptr;
  CNetSocket* owner = nullptr;
  CSocketContext* context = nullptr;
};
struct SNetErrorRecord {
  int code = 0;
  std::string text;
  CNetSocket* owner = nullptr;
  CSocketContext* context = nullptr;
};
struct SNetAcceptedRecord {
  CSocketContext* target = nullptr;
  yb::net::WinSockAddr peer;
  yb::net::WinSockAddr local;
  CNetSocket* owner = nullptr;  // the listening socket object
  CSocketContext* context = nullptr;  // the listening context
};

class CSocketManager {
 public:
  virtual bool Bind(CSocketContext* ctx, const yb::net::WinSockAddr& addr) = 0;
  virtual CSocketContext* CreateSocket(CNetSocket* owner) = 0;
  virtual CSocketContext* CreateTcpSocket(CNetSocket* owner) = 0;
  virtual CSocketContext* CreateListenSocket(CNetSocket* owner) = 0;
  virtual CSocketContext* CreateUdpSocket(CNetSocket* owner) = 0;
  virtual void CloseSocket(CSocketContext* ctx, int flag) = 0;
  virtual bool SetReceiveBufferSize(CSocketContext* ctx, int bytes) = 0;
  virtual int GetReceiveBufferSize(CSocketContext* ctx) = 0;
  virtual bool SetSendBufferSize(CSocketContext* ctx, int bytes) = 0;
  virtual int GetSendBufferSize(CSocketContext* ctx) = 0;
  // The first IPv4 address of the host name (network order), false if none.
  virtual bool GetLocalAddress(uint32_t& addrBE) = 0;
  // Looks for work; returns the number of undelivered records.
  virtual int Poll(int number) = 0;
  virtual bool Listen(CSocketContext* ctx) = 0;
  virtual bool GetSockName(CSocketContext* ctx, yb::net::WinSockAddr& out) = 0;
  virtual bool TakeAccepted(SNetAcceptedRecord& out) = 0;
  virtual bool TakeConnected(SNetConnectedRecord& out) = 0;
  virtual bool TakeTcpError(SNetErrorRecord& out) = 0;
  virtual bool TakeUdpError(SNetErrorRecord& out) = 0;
  virtual bool TakeTcpReceive(SNetTcpReceiveRecord& out) = 0;
  virtual bool TakeUdpReceive(SNetUdpReceiveRecord& out) = 0;
  virtual bool Accept(CSocketContext* listening, CSocketContext* target) = 0;
  // Starts a connection without waiting; the outcome arrives as a connected
  // record or an error record of code 1 from a later poll.
  virtual bool Connect(CSocketContext* ctx, const yb::net::WinSockAddr& addr) = 0;
  virtual bool PostReceive(CSocketContext* ctx, uint8_t* buffer, uint32_t size) = 0;
  virtual bool PostReceiveFrom(CSocketContext* ctx, uint8_t* buffer, uint32_t size) = 0;
  // True when the manager took every byte (sent it, or holds it to send).
  // taken, when given, receives how many leading bytes it took: a caller
  // keeps the rest and offers it again later.
  virtual bool Send(CSocketContext* ctx, const uint8_t* bytes, uint32_t count, uint32_t* taken = nullptr) = 0;
  virtual bool SendTo(CSocketContext* ctx, const yb::net::WinSockAddr& addr, const uint8_t* bytes, uint32_t count) = 0;
  virtual int GetLastError() = 0;
  virtual bool DuplicateSocket(CSocketContext* ctx, int processId, void* protocolInfo) = 0;
  virtual ~CSocketManager() = default;

  // Number of contexts the manager holds open.
  virtual size_t OpenSocketCount() const = 0;
};

enum : int { kNetManagerServer = 1, kNetManagerClient = 2 };

// mode 1: server mode (flag != 0 select mode, 0 completion port); mode 2:
// client mode; any other mode only records the mode. The built manager
// becomes the current one.
CSocketManager* CreateSocketManager(int mode, int flag);
CSocketManager* GetSocketManager();
int GetSocketManagerMode();
// Destroys the current manager (closing every socket left).
void DestroySocketManager();
