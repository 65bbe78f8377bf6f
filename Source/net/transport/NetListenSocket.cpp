/*
 * Binds and listens, then keeps accepting by queuing one target at a time: Start queues the first,
 * and the poll's accept step queues the next once it has dealt with a connection.
 */
#include "net/transport/NetListenSocket.h"

CNetListenSocket::CNetListenSocket(const CSockAddr& local, CSocketManager* manager)
    : CNetTcpSocket(ListenTag{}, local, manager) {}

CNetListenSocket::~CNetListenSocket() = default;

bool CNetListenSocket::Start() {
  if (!socket_ || !manager_) return false;
  // Set before Bind, because address reuse has to be on the socket when it is bound.
  yb::net::SetOption(socket_->socket, yb::net::SocketOption::ReuseAddress, 1);
  if (!Bind() || !manager_->Listen(socket_)) return false;
  QueueAcceptTarget();
  return true;
}

uint16_t CNetListenSocket::BoundPort() const {
  yb::net::WinSockAddr a;
  if (socket_ && manager_ && manager_->GetSockName(socket_, a)) return yb::net::PortOf(a);
  return 0;
}

CNetSocketLink* CNetListenSocket::MakeLink(CSocketContext* target, const CSockAddr& peer, const CSockAddr& local) {
  return new CNetSocketLink(target, peer, local, manager_);
}

void CNetListenSocket::QueueAcceptTarget() {
  if (!socket_ || !manager_) return;
  CSocketContext* target = manager_->CreateSocket(nullptr);
  if (target) manager_->Accept(socket_, target);
}
