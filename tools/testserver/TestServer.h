#pragma once
// CTestServer: the login server and the front end of a scenario, on
// 127.0.0.1, over the select-mode server socket manager. It speaks only what
// the client's side of the protocol defines; it is a test fixture, not a
// game server.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestScenario.h"

class CNetListenSocket;
class CNetSocketLink;
class CNetUdpLink;
class CNetEventListener;
class CSelectSocketManager;
class CSockAddr;
struct SNetLinkEvent;

class CTestServer {
 public:
  CTestServer(const TestScenario& scenario, FILE* log);
  ~CTestServer();
  CTestServer(const CTestServer&) = delete;
  CTestServer& operator=(const CTestServer&) = delete;

  static CTestServer* Instance();

  // Listens on 127.0.0.1: the login port given (0: any free one) and a
  // free front-end port; opens the UDP endpoint.
  bool Start(uint16_t loginPort);
  uint16_t LoginPort() const { return m_loginPort; }
  uint16_t FrontEndPort() const { return m_frontEndPort; }
  uint16_t UdpPort() const { return m_udpPort; }
  // One network poll plus the timed actions.
  void Step();

  void OnTcp(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link);
  void OnUdp(uint16_t id, const uint8_t* body, uint32_t length, const CSockAddr& source);

 private:
  enum class Role { Login, Relay, FrontEnd };
  struct Peer {
    Role role = Role::Login;
    std::unique_ptr<CNetEventListener> listener;
    bool dead = false;
    bool loggedIn = false;
    bool relayEntered = false;
    int queueLeft = 0;
    int queueRequests = 0;
    int64_t closeAtMs = -1;
    int64_t deliverAtMs = -1;
  };
  struct Delayed {
    int64_t atMs;
    CNetSocketLink* link;
    uint16_t id;
    std::vector<uint8_t> body;
  };

  void OnAccepted(CNetSocketLink* link, Role role);
  void OnLinkEvent(CNetSocketLink* link, int kind);
  void Send(CNetSocketLink* link, uint16_t id, const std::vector<uint8_t>& body);
  void Greet(CNetSocketLink* link, Peer& peer);
  void OnLoginRequest(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length);
  void Accept(CNetSocketLink* link, Peer& peer);
  void OnLobbyRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link);
  int64_t NowMs() const;
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  TestScenario m_scenario;
  FILE* m_log;
  std::unique_ptr<CSelectSocketManager> m_manager;
  std::unique_ptr<CNetListenSocket> m_loginListen;
  std::unique_ptr<CNetListenSocket> m_frontEndListen;
  std::unique_ptr<CNetEventListener> m_onLoginAccept;
  std::unique_ptr<CNetEventListener> m_onFrontEndAccept;
  CNetUdpLink* m_udp = nullptr;
  std::map<CNetSocketLink*, Peer> m_peers;
  std::vector<Delayed> m_delayed;
  uint16_t m_loginPort = 0;
  uint16_t m_frontEndPort = 0;
  uint16_t m_udpPort = 0;
  bool m_frontEndGiven = false;  // the front-end address went out (relay: the next login-port link is the relay)
  std::chrono::steady_clock::time_point m_start;
};

// The request ids of the client the server registers (all logged).
const std::vector<uint16_t>& TestServerRequestIds();
