#pragma once
// The network poll: a list of pollers, one for TCP and one for UDP, that
// turn the socket managers' queued results into receive calls on links and
// into link events. Nothing here waits.
//
// Every live socket manager is pumped (the client's, and a server manager
// that a test or tool runs in the same process); each record goes to the
// socket object that owns it.
#include <vector>

class CSocketManager;

class CNetPoller {
 public:
  CNetPoller();
  CNetPoller(const CNetPoller&) = delete;
  CNetPoller& operator=(const CNetPoller&) = delete;
  virtual ~CNetPoller();
  virtual void Poll(bool diagnostics) = 0;
};

class CNetPollerList {
 public:
  static CNetPollerList& Instance();
  void Add(CNetPoller* poller);
  void Remove(CNetPoller* poller);
  void PollAll(bool diagnostics);

 private:
  std::vector<CNetPoller*> pollers_;
};

class CNetTcpPoller : public CNetPoller {
 public:
  static void Ensure();
  void Poll(bool diagnostics) override;
};

class CNetUdpPoller : public CNetPoller {
 public:
  static void Ensure();
  void Poll(bool diagnostics) override;
};

// Live managers, in creation order.
std::vector<CSocketManager*>& NetLiveManagers();

// The server accept step: one manager poll, then at most one accepted
// connection turned into a link by its listening socket object.
void ServerAcceptStep(CSocketManager& manager);
void PumpTcpEvents(CSocketManager& manager, bool diagnostics);
void PumpUdpEvents(CSocketManager& manager);
