#pragma once
// CNetConnection: the client's one connection to the network library. It
// owns at most one TCP link to the server of the moment and one UDP link for
// match traffic, and reduces what happens on the TCP link to a state number
// read after every Poll:
//   0 idle, 1 connected, 2 connection broken, 3 connection attempt failed,
//   4 bad package received.
// States 2 to 4 stay until ResetState or Connect; after them there is no
// link and Send drops messages.
//
// Everything runs on the main thread; callbacks and link events happen
// inside Poll, and what they queue leaves in the flush at the end of it.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "net/transport/NetEvent.h"
#include "net/transport/NetMessage.h"
#include "net/transport/SockAddr.h"

class CNetSocketLink;
class CNetUdpLink;
class CNetTcpSocket;

// A stopwatch on the C library clock.
class CNetStopwatch {
 public:
  CNetStopwatch() { Restart(); }
  void Restart() { start_ = std::clock(); }
  // Milliseconds of a monotonic clock.
  static uint32_t Now();
  long Elapsed() const { return static_cast<long>(std::clock() - start_); }

 private:
  std::clock_t start_;
};

class CNetConnection {
 public:
  CNetConnection();
  virtual ~CNetConnection();
  CNetConnection(const CNetConnection&) = delete;
  CNetConnection& operator=(const CNetConnection&) = delete;

  virtual CNetStopwatch* GetStopwatch() { return stopwatch_.get(); }
  // Flushes every link once more and destroys both links and the stopwatch.
  virtual void Release();
  // Starts a connection to the server address (or keeps the existing link).
  // False only when no socket could be created (see GetLastConnectError);
  // a refused or unreachable server arrives as state 3 from a later Poll.
  virtual bool Connect();
  virtual int GetLastConnectError();
  virtual void SetServerAddress(const std::string& host, uint16_t port);
  virtual void Poll();
  virtual int GetState() { return state_; }
  virtual void SetReceiveBufferSize(int bytes);
  virtual void SetSendBufferSize(int bytes);
  // Queues a copy on the current link; dropped without a current link.
  virtual void Send(const CNetMessage& message);
  virtual void Close();
  // Gives up the TCP link from this side: it is closed and `state` (2
  // broken, 3 attempt failed) is read from the next GetState, as if the
  // link had reported it.
  void Abandon(int state);
  virtual void ResetState() { state_ = 0; }
  virtual uint32_t GetReceivedMessageCount();
  // Packages the current TCP link has delivered, and whether it holds the
  // start of one waiting for the rest (0 and false without a link).
  uint32_t GetReceivedPackageCount() const;
  bool HoldsPartialPackage() const;
  virtual CNetUdpLink* OpenUdp(uint16_t port);
  virtual CNetUdpLink* OpenUdpAt(const std::string& host, uint16_t port);
  virtual bool SendUdp(const CSockAddr& destination, const CNetMessage& message);
  virtual void CloseUdp();
  virtual const CSockAddr* GetUdpLocalAddress();
  virtual CSockAddr GetServerAddress() { return serverAddress_; }
  virtual std::string GetLocalIp(int index);
  virtual int GetLocalIpCount();

  // The names the game client uses for the same operations.
  void SetAddress(const std::string& host, uint16_t port) { SetServerAddress(host, port); }
  bool Open() { return Connect(); }
  int GetLastError() { return GetLastConnectError(); }
  void ClearState() { ResetState(); }
  std::string GetLocalAddressText(int index) { return GetLocalIp(index); }

  CNetSocketLink* GetCurrentLink() const { return currentLink_; }
  CNetSocketLink* GetTcpLink() const { return tcpLink_; }
  CNetUdpLink* GetUdpLink() const { return udpLink_; }

 private:
  void OnLinkEvent(const SNetLinkEvent& event);
  void DestroyTcpLink();

  class CSocketManager* manager_ = nullptr;
  std::unique_ptr<CNetEventListener> listener_;
  CNetSocketLink* currentLink_ = nullptr;
  int state_ = 0;
  CNetSocketLink* tcpLink_ = nullptr;
  CSockAddr serverAddress_;
  std::unique_ptr<CNetStopwatch> stopwatch_;
  CNetUdpLink* udpLink_ = nullptr;
  CSockAddr udpAddress_;
  int receiveBufferSize_ = 65536;
  int sendBufferSize_ = 65536;
};

// The process-wide connection: built on first call, kept until destroyed.
CNetConnection* GetNetConnection();
void DestroyNetConnection();
inline void ReleaseNetConnection() { DestroyNetConnection(); }

// One network poll without a connection (a server or tool of its own):
// every poller, then the flush of every link.
void NetPollAll();
