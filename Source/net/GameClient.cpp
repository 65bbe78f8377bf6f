#include "net/GameClient.h"

#include "Engine/app/BrelOutput.h"
#include "net/NetEventTask.h"

CGameClient* g_pGameClient = nullptr;

CGameClient::CGameClient() : CSingleton<CGameClient>(g_pGameClient), m_pEventTask(new CNetEventTask()) {}

CGameClient::~CGameClient() { delete m_pEventTask; }

bool CGameClient::Connect(const char* address, int port, int, unsigned packFrame, unsigned quickLevel,
                          float delayRate) {
  BREL_Print("CGameClient::Connect %s:%d (pack %u, quick %u, delay %.2f): not connected, no transport\n",
             address ? address : "", port, packFrame, quickLevel, static_cast<double>(delayRate));
  return false;
}

bool CGameClient::Login(const std::u16string&, const std::u16string&, const char16_t*) {
  BREL_Print("CGameClient::Login: not connected\n");
  return false;
}

int CGameClient::SyncFrame() {
  ++m_nPollCount;
  return 0;
}

void CGameClient::Disconnect() {}

void CGameClient::SendLoginQueueRequest() { BREL_Print("CGameClient: login queue request not sent, not connected\n"); }
