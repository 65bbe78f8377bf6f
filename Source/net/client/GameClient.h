#pragma once
// The game's network client: the flags other subsystems read and the
// connection operations start-up drives, over the base client. This form
// carries the login through to the login dialog (accepted, queued, refused,
// lost connection, failed socket) and keeps a lost connection's flags. It
// installs the match-start targets (the process's lockstep manager, bound
// with this client and a host over the peer routes) and what its handlers
// reach in the running program (GameClientScreens.h), and polls through the
// base's frame pacer.
#include <cstdint>
#include <string>

#include <memory>

#include "common/Singleton.h"
#include "net/client/GameClientBase.h"

class CNetEventTask;
class CGameClient;
class CGameMatchStartTargets;
class CMatchCommClientHost;
struct SGameClientScreens;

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
  // The login dialog's two report functions, for the base's login handlers.
  class CLoginDialogReports : public ILoginDialogReport {
   public:
    void ReportLoginStatus(int status, int code, int extra) override;
    void ReportLoginProgress(int position) override;
  };
  CLoginDialogReports m_loginDialogReports;
  std::unique_ptr<CMatchCommClientHost> m_upMatchCommHost;
  std::unique_ptr<CGameMatchStartTargets> m_upMatchStart;
  std::unique_ptr<SGameClientScreens> m_upScreens;
  std::string m_serverText;
  bool m_bLoginAnnounced = false;
};
