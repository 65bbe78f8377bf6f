#pragma once
// The network session that the game system polls every frame update.
#include "common/Singleton.h"
#include "system/NetSession.h"

class CNetMatchSession;
extern CNetMatchSession* g_pNetMatchSession;

class CNetMatchSession : public CNetSession, public CSingleton<CNetMatchSession> {
 public:
  CNetMatchSession();
  // Polls the network client. Outside a match each poll also posts one game
  // frame, since no match pacing exists there and the front-end screens
  // still need their frames (the network client posts them itself once it
  // runs matches).
  void Poll() override;
  int PollCount() const { return m_nPollCount; }

 private:
  int m_nPollCount = 0;
};
