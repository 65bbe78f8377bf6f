#pragma once
// The local session: one frame per poll and commands delivered at once to
// their own link (player -1). Start-up builds it but never attaches it.
#include "common/Singleton.h"
#include "system/NetSession.h"

class IFramePacingHost;
class CNetLocalSession;
extern CNetLocalSession* g_pNetLocalSession;

class CNetLocalSession : public CNetSession, public CSingleton<CNetLocalSession> {
 public:
  CNetLocalSession();
  // While active: the client's step begin and one scene update.
  void Poll() override;
  void SendCommand(const uint8_t* data, uint32_t size, int slot) override;
  // The client whose step the poll drives (none: the poll does nothing).
  void SetFrameHost(IFramePacingHost* host) { m_pHost = host; }

 private:
  IFramePacingHost* m_pHost = nullptr;
};
