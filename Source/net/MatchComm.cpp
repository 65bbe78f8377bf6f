/*
 * Keeps the match manager's client binding, its running flag and its stop count.
 */
#include "net/MatchComm.h"

#include "Engine/app/BrelOutput.h"

CMatchComm* g_pMatchComm = nullptr;

CMatchComm::CMatchComm() : CSingleton<CMatchComm>(g_pMatchComm) {}

CMatchComm::~CMatchComm() { Stop(); }

bool CMatchComm::Init(CGameClient* client) {
  m_pClient = client;
  return true;
}

void CMatchComm::Stop() {
  if (m_bRunning) BREL_Print("CMatchComm: stopped\n");
  m_bRunning = false;
  // Counts a stop even when nothing was running.
  ++m_nStopCount;
}
