#include "system/NetMatchSession.h"

#include "net/GameClient.h"
#include "system/GameSystem.h"

CNetMatchSession* g_pNetMatchSession = nullptr;

CNetMatchSession::CNetMatchSession() : CSingleton<CNetMatchSession>(g_pNetMatchSession) {}

void CNetMatchSession::Poll() {
  if (!m_bActive) return;
  ++m_nPollCount;
  bool inMatch = false;
  if (g_pGameClient) {
    g_pGameClient->SyncFrame();
    inMatch = g_pGameClient->m_nMatchLinkMode != 0;
  }
  if (!inMatch && g_pGameSystem) g_pGameSystem->PostGameFrames(1);
}
