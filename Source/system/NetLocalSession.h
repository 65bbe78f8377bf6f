#pragma once
// The local session: built and destroyed with the others, never attached.
#include "common/Singleton.h"
#include "system/NetSession.h"

class CNetLocalSession;
extern CNetLocalSession* g_pNetLocalSession;

class CNetLocalSession : public CNetSession, public CSingleton<CNetLocalSession> {
 public:
  CNetLocalSession();
  void Poll() override {}
};
