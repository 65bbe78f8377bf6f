#pragma once
// The server side of the layer: a listening socket that turns accepted
// connections into links. Each poll's server accept step takes at most one
// accepted connection, asks MakeLink for its link (by default a
// CNetSocketLink adopting the socket), fires event kind 0 with the new link
// on this socket's event source and queues the next accept target.
//
// A server attaches a listener to Events() to learn of new links, and one to
// each link's Events() to learn when it breaks (kind 2) or sends a refused
// package (kind 3); it destroys links it no longer wants (or Close()s them,
// handing them to the registry, which destroys them at the end of the poll).
// Needs a server-mode manager (CSelectSocketManager or TcpServerSock).
#include "net/transport/NetSocketLink.h"

class CNetListenSocket : public CNetTcpSocket {
 public:
  CNetListenSocket(const CSockAddr& local, CSocketManager* manager);
  ~CNetListenSocket() override;

  // Binds, listens and queues the first accept target.
  bool Start();
  // The port actually bound (after binding port 0).
  uint16_t BoundPort() const;
  virtual CNetSocketLink* MakeLink(CSocketContext* target, const CSockAddr& peer, const CSockAddr& local);
  void QueueAcceptTarget();

  // A listening socket neither sends nor receives packages.
  bool Write(const uint8_t*, uint32_t, uint32_t*) override { return false; }
  void FlushLogged() override {}
  void Flush() override {}
  bool OnReceive(CNetBufferCursor&) override { return true; }
  bool OnReceiveLogged(CNetBufferCursor&) override { return true; }
};
