/*
 * Carries the queued results of each live socket manager to the sockets that own them. PollAll
 * runs the registered pollers; the TCP one gives a manager its accept step and then pumps
 * connects, receives and errors, while the UDP one drains datagrams and then errors. A receive is
 * armed again only after its data has been handled. Handlers run inside these loops and may close
 * links or change the manager list, so both are checked again after a call.
 */
#include "net/transport/NetPoller.h"

#include <algorithm>

#include "net/transport/NetDebug.h"
#include "net/transport/NetListenSocket.h"
#include "net/transport/NetSocketLink.h"
#include "net/transport/SocketManager.h"

CNetPoller::CNetPoller() { CNetPollerList::Instance().Add(this); }
CNetPoller::~CNetPoller() { CNetPollerList::Instance().Remove(this); }

CNetPollerList& CNetPollerList::Instance() {
  // Allocated once and not deleted, so a poller destroyed during program exit can still remove
  // itself from the list.
  static CNetPollerList* list = new CNetPollerList();
  return *list;
}

void CNetPollerList::Add(CNetPoller* poller) {
  if (std::find(pollers_.begin(), pollers_.end(), poller) == pollers_.end()) pollers_.push_back(poller);
}

void CNetPollerList::Remove(CNetPoller* poller) {
  pollers_.erase(std::remove(pollers_.begin(), pollers_.end(), poller), pollers_.end());
}

void CNetPollerList::PollAll(bool diagnostics) {
  for (size_t i = 0; i < pollers_.size(); ++i) pollers_[i]->Poll(diagnostics);
}

std::vector<CSocketManager*>& NetLiveManagers() {
  static std::vector<CSocketManager*>* list = new std::vector<CSocketManager*>();
  return *list;
}

void CNetTcpPoller::Ensure() {
  // The first call builds the poller, whose base constructor puts it on the list; later calls
  // change nothing.
  static CNetTcpPoller* poller = new CNetTcpPoller();
  (void)poller;
}

void CNetUdpPoller::Ensure() {
  static CNetUdpPoller* poller = new CNetUdpPoller();
  (void)poller;
}

void CNetTcpPoller::Poll(bool diagnostics) {
  // Indexed, not iterated: a manager created by an event handler joins the
  // list during the walk.
  std::vector<CSocketManager*>& live = NetLiveManagers();
  for (size_t i = 0; i < live.size(); ++i) {
    CSocketManager* m = live[i];
    ServerAcceptStep(*m);
    // An accept handler may have removed the manager. If slot i is gone or holds another one, m
    // may be dangling, so it is compared but not dereferenced.
    if (i < live.size() && live[i] == m) PumpTcpEvents(*m, diagnostics);
  }
}

void CNetUdpPoller::Poll(bool) {
  std::vector<CSocketManager*>& live = NetLiveManagers();
  for (size_t i = 0; i < live.size(); ++i) PumpUdpEvents(*live[i]);
}

void ServerAcceptStep(CSocketManager& manager) {
  if (manager.Poll(9) == 0) return;
  SNetAcceptedRecord rec;
  if (!manager.TakeAccepted(rec)) return;
  auto* listener = dynamic_cast<CNetListenSocket*>(rec.owner);
  if (!listener || !listener->HasSocket()) return;
  CSockAddr peer(rec.peer), local(rec.local);
  CNetTcpSocket* link = listener->MakeLink(rec.target, peer, local);
  if (link) {
    // The owner is set before the event fires, so the handler gets a link already tied to its
    // socket.
    rec.target->owner = link;
    listener->Events().Fire(SNetLinkEvent{kNetEventConnected, link});
  } else {
    // Without a link nothing would own the accepted socket, so it is closed here.
    manager.CloseSocket(rec.target, 0);
  }
  listener->QueueAcceptTarget();
}

void PumpTcpEvents(CSocketManager& manager, bool diagnostics) {
  // Only connects and receives depend on this result; the error queue below is drained either way.
  if (manager.Poll(0) > 0) {
    SNetConnectedRecord conn;
    if (manager.TakeConnected(conn)) {
      auto* link = static_cast<CNetTcpSocket*>(conn.owner);
      if (link && link->HasSocket()) {
        link->SetConnected(CSockAddr(conn.peer));
        // The connected handler may have closed the link.
        if (link->HasSocket()) link->ArmReceive();
      }
    }
    SNetTcpReceiveRecord rec;
    while (manager.TakeTcpReceive(rec)) {
      auto* link = static_cast<CNetTcpSocket*>(rec.owner);
      if (!link || !link->HasSocket()) continue;
      CNetBuffer& buf = link->ReceiveBuffer();
      // The received bytes already lie behind the buffer's current end, and this makes them count:
      // 100 bytes held and 40 received give 140.
      buf.SetSize(buf.Size() + rec.count);
      CNetBufferCursor cursor(buf);
      const bool ok = diagnostics ? link->OnReceiveLogged(cursor) : link->OnReceive(cursor);
      if (ok) {
        if (link->HasSocket()) link->ArmReceive();
      } else {
        // A refused link is not armed again, so it reads no further data unless something else
        // arms it.
        link->ClearConnected();
        link->Events().Fire(SNetLinkEvent{kNetEventRefused, link});
      }
    }
  }
  SNetErrorRecord err;
  while (manager.TakeTcpError(err)) {
    auto* link = dynamic_cast<CNetTcpSocket*>(err.owner);
    switch (err.code) {
      case kNetErrBroken:
        if (link) {
          link->ClearConnected();
          link->Events().Fire(SNetLinkEvent{kNetEventBroken, link});
        }
        break;
      case kNetErrConnectFailed:
        if (link) {
          link->ClearConnected();
          link->Events().Fire(SNetLinkEvent{kNetEventConnectFailed, link});
        }
        break;
      case kNetErrReserved:
        break;
      default:
        // Other codes are fatal whether or not the record has an owner.
        NetFatalError(err.text);
        break;
    }
  }
}

void PumpUdpEvents(CSocketManager& manager) {
  static CSockAddr source;
  static CNetBuffer datagram;
  SNetUdpReceiveRecord rec;
  while (manager.TakeUdpReceive(rec)) {
    auto* link = static_cast<CNetUdpSocket*>(rec.owner);
    if (!link || !link->HasSocket()) continue;
    source.SetSocketAddress(rec.source);
    datagram.Clear();
    datagram.Append(rec.bytes, rec.count);
    CNetBufferCursor cursor(datagram);
    // A receive callback may destroy the link (closing the UDP side).
    CNetUdpSocket::CurrentReceiver() = link;
    link->Receive(source, cursor);
    // Compares pointers only, since link may already be destroyed; HasSocket is called only if
    // CurrentReceiver still names it.
    const bool alive = CNetUdpSocket::CurrentReceiver() == link;
    CNetUdpSocket::CurrentReceiver() = nullptr;
    if (alive && link->HasSocket()) link->ArmReceive();
  }
  SNetErrorRecord err;
  while (manager.TakeUdpError(err)) {
    NetStdoutLine("udp error:" + err.text);
    // Unlike unlisted TCP codes, a UDP error is only logged and passed to its owner as event kind
    // 0.
    if (auto* link = dynamic_cast<CNetUdpLink*>(err.owner)) link->Events().Fire(SNetUdpEvent{0, link});
  }
}
