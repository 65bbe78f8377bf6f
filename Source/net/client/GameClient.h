#pragma once
// The game's network client: the flags other subsystems read and the
// connection operations start-up drives, over the base client. This form
// carries the login through to the login dialog (accepted, queued, refused,
// lost connection, failed socket) and keeps a lost connection's flags. It
// installs the match-start targets (the process's lockstep manager, bound
// with this client and a host over the peer routes) and polls through the
// base's frame pacer. What its handlers reach in the running program (the
// screens, modes, rooms and the login dialog) lives above the network
// client: the program installs a builder of those views at start-up
// (system/GameClientScreens.h), and each client built after it gets its own.
#include <cstdint>
#include <string>

#include <memory>

#include "common/Singleton.h"
#include "net/client/GameClientBase.h"

class CNetEventTask;
class CGameClient;
class CGameMatchStartTargets;
class CMatchCommClientHost;

// The views one game client's handlers reach in the running program, owned
// by the client for its life.
class IGameClientViews {
 public:
  virtual ~IGameClientViews() = default;
};
// Builds those views for a new client and sets them on it. Without one (a
// client of a test or tool without the program's screens) the handlers
// change only the client's own state.
using GameClientViewsBuilder = std::unique_ptr<IGameClientViews> (*)(CGameClient& client);
void SetGameClientViewsBuilder(GameClientViewsBuilder builder);

// The current client; its constructor sets it.
extern CGameClient* g_pGameClient;

class CGameClient : public CGameClientBase, public CSingleton<CGameClient> {
 public:
  CGameClient();
  ~CGameClient() override;
  CGameClient(const CGameClient&) = delete;
  CGameClient& operator=(const CGameClient&) = delete;

  // The connect step: the login server, protocol version 9930 and the second
  // hello value (flags), and the lockstep tuning values. True.
  bool Connect(const char* address, int port, int flags, unsigned packFrame, unsigned quickLevel, float delayRate);
  bool Login(const std::u16string& account, const std::u16string& password, const char16_t* extra);
  // One network poll.
  int SyncFrame();
  void Disconnect();
  // The login-queue request (0x3050).
  void SendLoginQueueRequest();
  bool IsConnected() const { return IsLoggedIn(); }

  CNetEventTask* EventTask() { return &GetNetEventTask(); }

  // The login and connection-loss reports, logged with the server's name,
  // then handled by the base.
  void OnMSG_BREL_F2C_LOGINOK() override;
  void OnLoginError(int code) override;
  void OnConnectionClosed() override;
  void OnConnectionMsgError() override;
  void OnConnectionError() override;
  void OnConnectFailed(int errorCode) override;
  void OnServerPing(int32_t roundTripMs) override;

  unsigned m_nPackFrames = 0;
  unsigned m_nQuickLevel = 0;
  float m_fDelayRate = 0.0f;
  // Polls run since construction (SyncFrame calls).
  int m_nPollCount = 0;

 private:
  std::unique_ptr<CMatchCommClientHost> m_upMatchCommHost;
  std::unique_ptr<CGameMatchStartTargets> m_upMatchStart;
  std::unique_ptr<IGameClientViews> m_upViews;
  std::string m_serverText;
  bool m_bLoginAnnounced = false;
};
