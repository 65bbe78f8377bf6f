#pragma once
// The in-match communication manager. This form binds to a client and
// stops; the lockstep worker comes with the match link.
#include "common/Singleton.h"

class CGameClient;
class CMatchComm;

extern CMatchComm* g_pMatchComm;

class CMatchComm : public CSingleton<CMatchComm> {
 public:
  CMatchComm();
  ~CMatchComm() override;

  // Binds to a client (none unbinds); true on success.
  bool Init(CGameClient* client);
  void Stop();

  CGameClient* Client() const { return m_pClient; }
  bool IsRunning() const { return m_bRunning; }
  int StopCount() const { return m_nStopCount; }

 private:
  CGameClient* m_pClient = nullptr;
  bool m_bRunning = false;
  int m_nStopCount = 0;
};
