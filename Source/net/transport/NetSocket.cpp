/*
 * Gives each link its socket and its receive memory: a context is created by the socket manager or
 * adopted from an accepted connection, and arriving bytes land in storage the socket object owns.
 * TCP sockets take an id from a shared pool and gather the stream in one buffer, where unfinished
 * bytes move to the front before the next receive is posted behind them. UDP sockets bind at once
 * and reuse one fixed area. The pollers are set up before a socket is opened or adopted.
 */
#include "net/transport/NetSocket.h"

#include "Platform/ByteOrder.h"
#include "net/transport/NetPoller.h"

CNetIdPool& CNetIdPool::Instance() {
  static CNetIdPool* pool = new CNetIdPool();
  return *pool;
}

uint16_t CNetIdPool::Acquire() {
  if (!free_.empty()) {
    uint16_t id = free_.back();
    free_.pop_back();
    return id;
  }
  return static_cast<uint16_t>(counter_++);
}

void CNetIdPool::Release(uint16_t id) {
  // Ids the pool has not handed out are ignored: with counter_ at 3, only 0, 1 and 2 go back on
  // the list.
  if (id < counter_) free_.push_back(id);
}

CNetSocket::CNetSocket(CSocketManager* manager) : manager_(manager ? manager : GetSocketManager()) {}

CNetSocket::CNetSocket(const CSockAddr& address, CSocketManager* manager)
    : address_(address), manager_(manager ? manager : GetSocketManager()) {}

CNetSocket::~CNetSocket() { CloseSocket(); }

void CNetSocket::CloseSocket() {
  if (socket_ && manager_) manager_->CloseSocket(socket_, 0);
  socket_ = nullptr;
}

bool CNetSocket::Bind() { return socket_ && manager_ && manager_->Bind(socket_, address_.GetSocketAddress()); }

CNetTcpSocket::CNetTcpSocket(const CSockAddr& server, CSocketManager* manager) : CNetSocket(manager) {
  receive_.Reserve(kReceiveBufferSize);
  CNetTcpPoller::Ensure();
  linkId_ = CNetIdPool::Instance().Acquire();
  if (!manager_) return;
  socket_ = manager_->CreateTcpSocket(this);
  if (socket_)
    manager_->Connect(socket_, server.GetSocketAddress());
  else
    lastError_ = manager_->GetLastError();
}

CNetTcpSocket::CNetTcpSocket(CSocketContext* accepted, const CSockAddr& peer, const CSockAddr& local,
                             CSocketManager* manager)
    : CNetSocket(local, manager), peer_(peer) {
  receive_.Reserve(kReceiveBufferSize);
  CNetTcpPoller::Ensure();
  linkId_ = CNetIdPool::Instance().Acquire();
  socket_ = accepted;
  if (socket_) socket_->owner = this;
  connected_ = true;
  ArmReceive();
}

CNetTcpSocket::CNetTcpSocket(ListenTag, const CSockAddr& local, CSocketManager* manager) : CNetSocket(local, manager) {
  CNetTcpPoller::Ensure();
  linkId_ = CNetIdPool::Instance().Acquire();
  if (manager_) socket_ = manager_->CreateListenSocket(this);
}

CNetTcpSocket::~CNetTcpSocket() {
  // Closed here, while receive_ still exists: the base destructor runs only after the members are
  // gone, and then finds socket_ null.
  CloseSocket();
  CNetIdPool::Instance().Release(linkId_);
}

void CNetTcpSocket::SetConnected(const CSockAddr& peer) {
  // The state is set before the event fires, so a handler already sees the peer and IsConnected()
  // true.
  peer_ = peer;
  connected_ = true;
  events_.Fire(SNetLinkEvent{kNetEventConnected, this});
}

void CNetTcpSocket::KeepPartialPackage(const uint8_t* bytes, uint32_t count) {
  const uint32_t size = count >= 4 ? yb::LoadLE<uint32_t>(bytes) : count;
  // Taken before Reserve, which can move the storage and leave bytes dangling. For a 200000-byte
  // package with 31072 bytes held at offset 100000, the buffer is grown to fit, those bytes move
  // to the front and the size becomes 31072.
  const uint32_t offset = static_cast<uint32_t>(bytes - receive_.Data());
  if (receive_.Capacity() < size) {
    // Grow keeping everything, then move the tail down.
    receive_.Reserve(size);
  }
  uint8_t* base = receive_.Data();
  if (offset) std::memmove(base, base + offset, count);
  receive_.SetSize(count);
}

void CNetTcpSocket::KeepFragment(const uint8_t* bytes, uint32_t count) {
  const uint32_t offset = static_cast<uint32_t>(bytes - receive_.Data());
  if (receive_.Capacity() < count) receive_.Reserve(count);
  uint8_t* base = receive_.Data();
  if (offset) std::memmove(base, base + offset, count);
  receive_.SetSize(count);
}

void CNetTcpSocket::ArmReceive() {
  if (!socket_ || !manager_) return;
  // Held bytes stay in front: with 500 held in a capacity of 131072, the receive is posted at
  // offset 500 for at most 130572 bytes.
  const uint32_t held = receive_.Size();
  manager_->PostReceive(socket_, receive_.Data() + held, receive_.Capacity() - held);
}

CNetUdpSocket::CNetUdpSocket(uint16_t port, CSocketManager* manager)
    : CNetSocket(CSockAddr("0.0.0.0", port), manager) {
  Open();
}

CNetUdpSocket::CNetUdpSocket(const CSockAddr& address, CSocketManager* manager) : CNetSocket(address, manager) {
  Open();
}

void CNetUdpSocket::Open() {
  // Sized before arming, since the manager is given a raw pointer into it.
  area_.resize(kReceiveAreaSize);
  // Bind failures land in the TCP error queue: its pump must exist too.
  CNetTcpPoller::Ensure();
  CNetUdpPoller::Ensure();
  if (!manager_) return;
  socket_ = manager_->CreateUdpSocket(this);
  bound_ = socket_ && Bind();
  if (bound_) ArmReceive();
}

CNetUdpSocket::~CNetUdpSocket() {
  if (CurrentReceiver() == this) CurrentReceiver() = nullptr;
  CloseSocket();
}

CNetUdpSocket*& CNetUdpSocket::CurrentReceiver() {
  static CNetUdpSocket* current = nullptr;
  return current;
}

void CNetUdpSocket::ArmReceive() {
  if (socket_ && manager_) manager_->PostReceiveFrom(socket_, area_.data(), kReceiveAreaSize);
}

bool CNetUdpSocket::SendTo(const CSockAddr& destination, const uint8_t* bytes, uint32_t length) {
  return socket_ && manager_ && manager_->SendTo(socket_, destination.GetSocketAddress(), bytes, length);
}

uint16_t CNetUdpSocket::BoundPort() const {
  yb::net::WinSockAddr a;
  if (socket_ && manager_ && manager_->GetSockName(socket_, a)) return yb::net::PortOf(a);
  return 0;
}
