/*
 * Ties one TCP link and one UDP link to a socket manager and turns link events into a state
 * number. Connect creates the link, but it becomes the current link, the one Send uses, only when
 * its connected event arrives during a poll. A failure event destroys the link and leaves the
 * reason in the state.
 */
#include "net/transport/NetConnection.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "net/transport/NetPoller.h"
#include "net/transport/NetSocketLink.h"
#include "net/transport/SocketManager.h"

uint32_t CNetStopwatch::Now() {
  using namespace std::chrono;
  // The 32-bit count wraps after about 49.7 days, so compare times by unsigned subtraction, not by
  // which is larger.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

CNetConnection::CNetConnection() {
  manager_ = CreateSocketManager(kNetManagerClient, 0);
  CNetLinkRegistry::Instance();
  listener_ = std::make_unique<CNetEventListener>(this, &CNetConnection::OnLinkEvent);
  listener_->JoinGlobal();
  stopwatch_ = std::make_unique<CNetStopwatch>();
}

CNetConnection::~CNetConnection() {
  // The links go first because they were built on the manager, which is deleted last. Destroying
  // the listener takes it out of the global set, so no event can reach this object afterwards.
  Release();
  listener_.reset();
  // When this manager is also the process-wide one, it has to go through DestroySocketManager;
  // otherwise it belongs to this object alone.
  if (GetSocketManager() == manager_)
    DestroySocketManager();
  else
    delete manager_;
}

void CNetConnection::Release() {
  CNetLinkRegistry::Instance().FlushAll();
  DestroyTcpLink();
  stopwatch_.reset();
  CloseUdp();
}

void CNetConnection::DestroyTcpLink() {
  CNetSocketLink* link = tcpLink_;
  // Both pointers are cleared before the delete, so an event fired during destruction no longer
  // matches in OnLinkEvent.
  tcpLink_ = nullptr;
  if (currentLink_ == link) currentLink_ = nullptr;
  delete link;
}

bool CNetConnection::Connect() {
  if (tcpLink_) return true;
  state_ = 0;
  tcpLink_ = new CNetSocketLink(serverAddress_, manager_);
  // The link is kept even without a socket, so that GetLastConnectError can still ask it for the
  // error.
  return tcpLink_->HasSocket();
}

int CNetConnection::GetLastConnectError() { return tcpLink_ ? tcpLink_->GetLastError() : 0; }

void CNetConnection::SetServerAddress(const std::string& host, uint16_t port) { serverAddress_ = CSockAddr(host, port); }

void CNetConnection::Poll() {
  CNetPollerList::Instance().PollAll(false);
  CNetLinkRegistry::Instance().FlushAll();
}

void CNetConnection::SetReceiveBufferSize(int bytes) {
  // The size is remembered in either case: a live link gets it now, a later one when its connected
  // event arrives.
  receiveBufferSize_ = bytes;
  if (currentLink_ && currentLink_->HasSocket())
    currentLink_->Manager()->SetReceiveBufferSize(currentLink_->GetSocket(), bytes);
}

void CNetConnection::SetSendBufferSize(int bytes) {
  sendBufferSize_ = bytes;
  if (currentLink_ && currentLink_->HasSocket()) currentLink_->Manager()->SetSendBufferSize(currentLink_->GetSocket(), bytes);
}

void CNetConnection::Send(const CNetMessage& message) {
  if (currentLink_) currentLink_->QueueMessage(message);
}

void CNetConnection::Close() {
  if (tcpLink_) {
    // The link may be in the middle of delivering a package (a callback
    // redirecting to another server): it is closed now and destroyed at the
    // end of the poll.
    CNetSocketLink* link = tcpLink_;
    // Forgetting the link before closing it makes OnLinkEvent ignore events from the close, which
    // would otherwise change the state and delete the link.
    tcpLink_ = nullptr;
    link->Close();
  }
  currentLink_ = nullptr;
  state_ = 0;
}

void CNetConnection::Abandon(int state) {
  // Close sets the state to 0, so the given state must be stored after it.
  Close();
  state_ = state;
}

uint32_t CNetConnection::GetReceivedPackageCount() const { return tcpLink_ ? tcpLink_->ReceivedPackages() : 0; }

bool CNetConnection::HoldsPartialPackage() const { return tcpLink_ && tcpLink_->HoldsPartialPackage(); }

uint32_t CNetConnection::GetReceivedMessageCount() { return tcpLink_ ? tcpLink_->Packer().Delivered() : 0; }

CNetUdpLink* CNetConnection::OpenUdp(uint16_t port) {
  CloseUdp();
  udpLink_ = new CNetUdpLink(port, manager_);
  // A link opened by port alone leaves a default address here, and GetUdpLocalAddress returns
  // that.
  udpAddress_ = CSockAddr();
  return udpLink_;
}

CNetUdpLink* CNetConnection::OpenUdpAt(const std::string& host, uint16_t port) {
  CloseUdp();
  udpAddress_ = CSockAddr(host, port);
  udpLink_ = new CNetUdpLink(udpAddress_, manager_);
  return udpLink_;
}

bool CNetConnection::SendUdp(const CSockAddr& destination, const CNetMessage& message) {
  return udpLink_ && udpLink_->SendTo(destination, message);
}

void CNetConnection::CloseUdp() {
  delete udpLink_;
  udpLink_ = nullptr;
}

const CSockAddr* CNetConnection::GetUdpLocalAddress() { return udpLink_ ? &udpAddress_ : nullptr; }

std::string CNetConnection::GetLocalIp(int index) {
  std::string host;
  std::vector<uint32_t> addrs;
  if (index < 0 || !yb::net::GetHostName(host) || !yb::net::ResolveHost(host, addrs) ||
      static_cast<size_t>(index) >= addrs.size())
    return std::string();
  uint8_t b[4];
  std::memcpy(b, &addrs[static_cast<size_t>(index)], 4);
  char text[20];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
  return text;
}

int CNetConnection::GetLocalIpCount() {
  std::string host;
  std::vector<uint32_t> addrs;
  if (!yb::net::GetHostName(host) || !yb::net::ResolveHost(host, addrs)) return 0;
  return static_cast<int>(addrs.size());
}

void CNetConnection::OnLinkEvent(const SNetLinkEvent& event) {
  // Only this connection's own link concerns it; a server link in the same
  // process fires into the same global set.
  if (!event.link || event.link != static_cast<CNetTcpSocket*>(tcpLink_)) return;
  // Event kinds and states are numbered differently: kind 1 (attempt failed) becomes state 3, kind
  // 2 (broken) stays 2 and kind 3 (refused) becomes 4.
  switch (event.kind) {
    case kNetEventConnected:
      currentLink_ = tcpLink_;
      state_ = 1;
      if (currentLink_->HasSocket()) {
        currentLink_->Manager()->SetReceiveBufferSize(currentLink_->GetSocket(), receiveBufferSize_);
        currentLink_->Manager()->SetSendBufferSize(currentLink_->GetSocket(), sendBufferSize_);
      }
      break;
    case kNetEventConnectFailed:
      state_ = 3;
      DestroyTcpLink();
      break;
    case kNetEventBroken:
      state_ = 2;
      DestroyTcpLink();
      break;
    case kNetEventRefused:
      state_ = 4;
      DestroyTcpLink();
      break;
    default:
      break;
  }
}

namespace {
CNetConnection* g_connection = nullptr;
}

CNetConnection* GetNetConnection() {
  // If memory for the object is short this returns null, and the next call tries again.
  if (!g_connection) g_connection = new (std::nothrow) CNetConnection();
  return g_connection;
}

void DestroyNetConnection() {
  CNetConnection* c = g_connection;
  g_connection = nullptr;
  delete c;
}

void NetPollAll() {
  CNetPollerList::Instance().PollAll(false);
  CNetLinkRegistry::Instance().FlushAll();
}
