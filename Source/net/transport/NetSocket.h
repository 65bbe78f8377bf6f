#pragma once
// Socket objects: the root CNetSocket (own address, manager handle), the TCP
// socket with its receive buffer, connected state, peer address, link id and
// event source, and the UDP socket with its 128 KiB receive area. The links
// derive from these.
#include <cstdint>
#include <vector>

#include "net/transport/NetBuffer.h"
#include "net/transport/NetEvent.h"
#include "net/transport/SockAddr.h"
#include "net/transport/SocketManager.h"

// Link ids: the most recently returned id first, else the next new one.
class CNetIdPool {
 public:
  virtual ~CNetIdPool() = default;
  static CNetIdPool& Instance();
  virtual uint16_t Acquire();
  virtual void Release(uint16_t id);

 private:
  uint32_t counter_ = 0;
  std::vector<uint16_t> free_;
};

class CNetSocket {
 public:
  // manager null: the current socket manager.
  explicit CNetSocket(CSocketManager* manager = nullptr);
  CNetSocket(const CSockAddr& address, CSocketManager* manager = nullptr);
  CNetSocket(const CNetSocket&) = delete;
  CNetSocket& operator=(const CNetSocket&) = delete;
  virtual ~CNetSocket() = 0;
  virtual bool Bind();

  CSocketContext* GetSocket() const { return socket_; }
  bool HasSocket() const { return socket_ != nullptr; }
  CSocketManager* Manager() const { return manager_; }
  const CSockAddr& GetAddress() const { return address_; }
  // Closes the socket through the manager and forgets it.
  void CloseSocket();

 protected:
  CSockAddr address_;
  CSocketContext* socket_ = nullptr;
  CSocketManager* manager_ = nullptr;
};

class CNetTcpSocket : public CNetSocket {
 public:
  static constexpr uint32_t kReceiveBufferSize = 131072;

  // The client's way: a socket connecting to the server address. The
  // attempt is only started; its outcome arrives as a link event.
  explicit CNetTcpSocket(const CSockAddr& server, CSocketManager* manager = nullptr);
  // Server side: adopts a connection accepted into the context, connected
  // at once and receiving.
  CNetTcpSocket(CSocketContext* accepted, const CSockAddr& peer, const CSockAddr& local, CSocketManager* manager);
  // Server side: a listening socket bound to the local address (see
  // CNetListenSocket).
  struct ListenTag {};
  CNetTcpSocket(ListenTag, const CSockAddr& local, CSocketManager* manager);
  ~CNetTcpSocket() override;

  // Supplied by the links.
  virtual bool Write(const uint8_t* bytes, uint32_t length, uint32_t* taken) = 0;
  virtual void FlushLogged() = 0;
  virtual void Flush() = 0;
  virtual bool OnReceive(CNetBufferCursor& cursor) = 0;
  virtual bool OnReceiveLogged(CNetBufferCursor& cursor) = 0;

  void SetConnected(const CSockAddr& peer);
  void ClearConnected() { connected_ = false; }
  bool IsConnected() const { return connected_; }
  // Moves an unfinished package (whose size field leads the bytes) to the
  // start of the receive buffer, growing it to size + 2 x capacity first if
  // it is too small.
  void KeepPartialPackage(const uint8_t* bytes, uint32_t count);
  // The same for fewer than 8 bytes.
  void KeepFragment(const uint8_t* bytes, uint32_t count);
  // Posts the receive into the free part of the receive buffer.
  void ArmReceive();

  CNetEventSource& Events() { return events_; }
  CNetBuffer& ReceiveBuffer() { return receive_; }
  const CSockAddr& GetPeerAddress() const { return peer_; }
  uint16_t GetLinkId() const { return linkId_; }
  int GetLastError() const { return lastError_; }

 protected:
  CNetEventSource events_;
  CNetBuffer receive_;
  bool connected_ = false;
  CSockAddr peer_;
  uint16_t linkId_ = 0;
  int lastError_ = 0;
};

class CNetUdpSocket : public CNetSocket {
 public:
  static constexpr uint32_t kReceiveAreaSize = 131072;
  // Bound to 0.0.0.0 and the port, or to the address; armed to receive.
  explicit CNetUdpSocket(uint16_t port, CSocketManager* manager = nullptr);
  explicit CNetUdpSocket(const CSockAddr& address, CSocketManager* manager = nullptr);
  ~CNetUdpSocket() override;

  virtual bool Receive(const CSockAddr& source, CNetBufferCursor& cursor) = 0;
  bool SendTo(const CSockAddr& destination, const uint8_t* bytes, uint32_t length);
  void ArmReceive();
  CNetUdpEventSource& Events() { return events_; }
  // The port the socket is bound to (useful after binding port 0).
  uint16_t BoundPort() const;
  // Whether the bind of the construction succeeded (a taken port does not).
  bool IsBound() const { return bound_; }
  // The socket whose datagram is being delivered; cleared if it is destroyed
  // meanwhile.
  static CNetUdpSocket*& CurrentReceiver();

 protected:
  void Open();
  std::vector<uint8_t> area_;
  CNetUdpEventSource events_;
  bool bound_ = false;
};
