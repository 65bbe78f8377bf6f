#pragma once
// The game's network client: the flags other subsystems read and the
// connection operations start-up drives, over the base client. This form
// carries the login through to the login dialog (accepted, queued, refused,
// lost connection, failed socket) and keeps a lost connection's flags; the
// game's other handlers come with the game-level client.
#include <cstdint>
#include <string>

#include "common/Singleton.h"
#include "net/MOGClient.h"

class CNetEventTask;
class CGameClient;

// The current client; its constructor sets it.
extern CGameClient* g_pGameClient;

class CGameClient : public MOGClient, public CSingleton<CGameClient> {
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

  CNetEventTask* EventTask() const { return m_pEventTask; }

  // Login and connection-loss handlers.
  void OnMSG_BREL_F2C_LOGINONLINETIME(int32_t seconds) override;
  void OnMSG_BREL_F2C_LOGINOK() override;
  void OnLoginError(int code) override;
  void OnMSG_BREL_F2C_WAITSTART(int16_t position) override;
  void OnMSG_BREL_F2C_WAITCOUNTUPDATE(int16_t position) override;
  void OnConnectionClosed() override;
  void OnConnectionMsgError() override;
  void OnConnectionError() override;
  void OnConnectFailed(int errorCode) override;
  void OnServerPing(int32_t roundTripMs) override;

  std::uint8_t m_bLoginEnded = 0;
  std::uint8_t m_bLoginQueued = 0;
  std::uint8_t m_bGameReady = 0;
  std::uint8_t m_bFrameConfirmed = 1;
  std::uint8_t m_bDisconnected = 0;
  int m_nDisconnectKind = 0;
  int m_nMatchLinkMode = 0;
  int m_nFrameIndex = 0;
  int m_nOnlineFrames = 0;
  int m_nOnlineFramesAtLogin = 0;
  int64_t m_llLoginCounter = 0;
  unsigned m_nPackFrames = 0;
  unsigned m_nQuickLevel = 0;
  float m_fDelayRate = 0.0f;
  // Polls run since construction (SyncFrame calls).
  int m_nPollCount = 0;

 private:
  // The first disconnect report of the process is the only one.
  bool LatchDisconnect();

  CNetEventTask* m_pEventTask = nullptr;
  std::string m_serverText;
  bool m_bLoginAnnounced = false;
};
