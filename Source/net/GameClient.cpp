/*
 * Drives the connection from the connect step to its loss and turns what the base client reports
 * into login status calls, log lines and public flags. Connect stores the server and the tuning
 * values, Login hands the account to the base client, and SyncFrame has to be called again and
 * again, since its UpdateNetwork call is the network poll. The failure handlers split on
 * m_bGameReady: before it is set a failure ends the login attempt, and after it a lost connection
 * has to pass a latch shared by the whole process.
 */
#include "net/GameClient.h"

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "net/NetEventTask.h"
#include "system/LoginDialog.h"

CGameClient* g_pGameClient = nullptr;

namespace {
// Never cleared once set: the first lost connection is the one reported.
bool g_disconnectLatch = false;
}  // namespace

// The client owns the event task: it is made here and deleted in the destructor.
CGameClient::CGameClient() : CSingleton<CGameClient>(g_pGameClient, this), m_pEventTask(new CNetEventTask()) {}

CGameClient::~CGameClient() { delete m_pEventTask; }

bool CGameClient::Connect(const char* address, int port, int flags, unsigned packFrame, unsigned quickLevel,
                          float delayRate) {
  MOGConnectRecord record;
  record.address = address ? address : "";
  record.port = static_cast<uint16_t>(port);
  record.version = kProtocolVersion;
  record.helloValue = static_cast<uint16_t>(flags);
  m_nPackFrames = packFrame;
  m_nQuickLevel = quickLevel;
  m_fDelayRate = delayRate;
  // Built from the record, so the text shows an empty address for null and the port after its cut
  // to 16 bits.
  m_serverText = record.address + ":" + std::to_string(record.port);
  return SetLoginServer(record);
}

bool CGameClient::Login(const std::u16string& account, const std::u16string& password, const char16_t* extra) {
  MOGClient::Login(account.c_str(), password.c_str(), extra);
  return true;
}

int CGameClient::SyncFrame() {
  ++m_nPollCount;
  UpdateNetwork();
  // Once the game runs (and its console log with it), the login it runs on
  // is written there once.
  if (m_bGameReady && IsLoggedIn() && !m_bLoginAnnounced) {
    m_bLoginAnnounced = true;
    BREL_Print("Logged in to %s as \"%s\", player id %u\n", m_serverText.c_str(),
               yb::Utf16ToUtf8(GetAccount()).c_str(), GetLocalPlayerId());
  }
  return 0;
}

void CGameClient::Disconnect() { CloseConnection(); }

void CGameClient::SendLoginQueueRequest() { SendMsg3050(); }

// True for the first call in the process and false from then on, whichever client object asks.
bool CGameClient::LatchDisconnect() {
  if (g_disconnectLatch) return false;
  g_disconnectLatch = true;
  return true;
}

void CGameClient::OnMSG_BREL_F2C_LOGINONLINETIME(int32_t seconds) {
  BREL_Print("Log in time: %d(s)\n", seconds);
  m_nOnlineFrames = seconds;
  // -1 is stored as it came and leaves the login counters alone. Other values become frames at 30
  // a second, so 120 seconds give 3600.
  if (seconds != -1) {
    m_nOnlineFrames = seconds * 30;
    m_nOnlineFramesAtLogin = seconds * 30;
    m_llLoginCounter = BREL_GetClock().NowUs();
  }
}

void CGameClient::OnMSG_BREL_F2C_LOGINOK() {
  BREL_Print("Login accepted by %s: player id %u\n", m_serverText.c_str(), GetLocalPlayerId());
  ReportLoginStatus(-1, 0, 0);
  ReportLoginProgress(-1);
}

void CGameClient::OnLoginError(int code) {
  BREL_Print("Login refused by %s: reason %d\n", m_serverText.c_str(), code);
  m_bLoginEnded = 1;
  ReportLoginStatus(-2, code, 0);
}

void CGameClient::OnMSG_BREL_F2C_WAITSTART(int16_t position) {
  m_bLoginQueued = 1;
  ReportLoginProgress(static_cast<int>(position));
}

void CGameClient::OnMSG_BREL_F2C_WAITCOUNTUPDATE(int16_t position) { ReportLoginProgress(static_cast<int>(position)); }

void CGameClient::OnConnectionClosed() {
  BREL_Print("Connection to %s closed\n", m_serverText.c_str());
  // Before the game runs every lost connection ends the login attempt it
  // interrupts (the dialog would otherwise wait for ever); the latch only
  // keeps the game from reporting a disconnect twice.
  if (!m_bGameReady) {
    ReportLoginStatus(-2, -3, 0);
    m_bLoginEnded = 1;
  } else if (!LatchDisconnect()) {
    // While the game runs, a second loss leaves here, so the kind kept is that of the first: 0 for
    // a close, 1 for a message error.
    return;
  }
  m_bDisconnected = 1;
  m_nDisconnectKind = 0;
}

void CGameClient::OnConnectionMsgError() {
  BREL_Print("Connection to %s closed by a message error\n", m_serverText.c_str());
  if (!m_bGameReady) {
    ReportLoginStatus(-2, -4, 0);
    m_bLoginEnded = 1;
  } else if (!LatchDisconnect()) {
    return;
  }
  m_bDisconnected = 1;
  m_nDisconnectKind = 1;
}

// Sets neither m_bDisconnected nor the latch, so a later close is still reported as the first.
void CGameClient::OnConnectionError() {
  BREL_Print("Connection to %s failed\n", m_serverText.c_str());
  if (!m_bGameReady) {
    ReportLoginStatus(-2, -1, 0);
    m_bLoginEnded = 1;
  }
}

void CGameClient::OnConnectFailed(int errorCode) {
  BREL_Print("No socket for %s: error %d\n", m_serverText.c_str(), errorCode);
  if (!m_bGameReady) {
    ReportLoginStatus(-2, -2, errorCode);
    m_bLoginEnded = 1;
  }
}

void CGameClient::OnServerPing(int32_t roundTripMs) { BREL_Print(1, "Front-end round trip: %d ms\n", roundTripMs); }
