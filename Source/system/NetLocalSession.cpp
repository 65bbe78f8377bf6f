#include "system/NetLocalSession.h"

CNetLocalSession* g_pNetLocalSession = nullptr;

CNetLocalSession::CNetLocalSession() : CSingleton<CNetLocalSession>(g_pNetLocalSession) {}
