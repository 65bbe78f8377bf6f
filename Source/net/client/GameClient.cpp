#include "net/client/GameClient.h"

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "net/client/MatchLinkHosts.h"
#include "net/client/NetEventTask.h"
#include "net/client/RoomHandlersTargets.h"

CGameClient* g_pGameClient = nullptr;

namespace {
GameClientViewsBuilder g_viewsBuilder = nullptr;
}  // namespace

void SetGameClientViewsBuilder(GameClientViewsBuilder builder) { g_viewsBuilder = builder; }

CGameClient::CGameClient() : CSingleton<CGameClient>(g_pGameClient, this) {
  // One host for the client's life: each match's bind hands the same one to
  // the lockstep manager, over this client's peer routes and scene update.
  m_upMatchCommHost =
      std::make_unique<CMatchCommClientHost>(this, &Routes(), [this] { OnSceneUpdate(); });
  m_upMatchStart = std::make_unique<CGameMatchStartTargets>(this, nullptr, m_upMatchCommHost.get());
  SetMatchStartTargets(m_upMatchStart.get());
  // The login dialog, GUI state, chat panel, modes and rooms of the running
  // program, looked up when a reply arrives.
  if (g_viewsBuilder) m_upViews = g_viewsBuilder(*this);
}

CGameClient::~CGameClient() = default;

bool CGameClient::Connect(const char* address, int port, int flags, unsigned packFrame, unsigned quickLevel,
                          float delayRate) {
  const std::string host = address ? address : "";
  m_nPackFrames = packFrame;
  m_nQuickLevel = quickLevel;
  m_fDelayRate = delayRate;
  RoomCommandStream().SetPackFrames(packFrame);
  FramePacer().SetTuning(packFrame, quickLevel, delayRate);
  // A new connection starts the room-command channel afresh.
  RoomCommandStream().ResetSyncState();
  m_serverText = host + ":" + std::to_string(static_cast<uint16_t>(port));
  // Through the game-level client, which keeps the lockstep tuning values
  // for the match code.
  return MOGClientSample::Connect(host, static_cast<uint16_t>(port), static_cast<uint16_t>(flags), packFrame,
                                  quickLevel, delayRate);
}

bool CGameClient::Login(const std::u16string& account, const std::u16string& password, const char16_t* extra) {
  // Through the game-level client: a new login ends lockstep first.
  MOGClientSample::Login(account.c_str(), password.c_str(), extra);
  return true;
}

int CGameClient::SyncFrame() {
  ++m_nPollCount;
  RunPacedPoll();
  // Once the game runs (and its console log with it), the login it runs on
  // is written there once.
  if (m_bGameReady && IsLoggedIn() && !m_bLoginAnnounced) {
    m_bLoginAnnounced = true;
    BREL_Print("Logged in to %s as \"%s\", player id %u\n", m_serverText.c_str(),
               yb::Utf16ToUtf8(GetAccount()).c_str(), GetLocalPlayerId());
  }
  if (m_bGameReady) {
    if (const std::string note = TakeUdpPortNote(); !note.empty()) BREL_Print("%s\n", note.c_str());
  }
  return 0;
}

void CGameClient::Disconnect() { MOGClientSample::Disconnect(); }

void CGameClient::SendLoginQueueRequest() { SendMsg3050(); }

void CGameClient::OnMSG_BREL_F2C_LOGINOK() {
  BREL_Print("Login accepted by %s: player id %u\n", m_serverText.c_str(), GetLocalPlayerId());
  CGameClientBase::OnMSG_BREL_F2C_LOGINOK();
}

void CGameClient::OnLoginError(int code) {
  BREL_Print("Login refused by %s: reason %d\n", m_serverText.c_str(), code);
  CGameClientBase::OnLoginError(code);
}

void CGameClient::OnConnectionClosed() {
  BREL_Print("Connection to %s closed\n", m_serverText.c_str());
  CGameClientBase::OnConnectionClosed();
}

void CGameClient::OnConnectionMsgError() {
  BREL_Print("Connection to %s closed by a message error\n", m_serverText.c_str());
  CGameClientBase::OnConnectionMsgError();
}

void CGameClient::OnConnectionError() {
  BREL_Print("Connection to %s failed\n", m_serverText.c_str());
  CGameClientBase::OnConnectionError();
}

void CGameClient::OnConnectFailed(int errorCode) {
  BREL_Print("No socket for %s: error %d\n", m_serverText.c_str(), errorCode);
  CGameClientBase::OnConnectFailed(errorCode);
}

void CGameClient::OnServerPing(int32_t roundTripMs) {
  BREL_Print(1, "Front-end round trip: %d ms\n", roundTripMs);
  MOGClientSample::OnServerPing(roundTripMs);
}
