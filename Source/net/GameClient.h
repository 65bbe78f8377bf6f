#pragma once
// The game's network client: the flags other subsystems read and the
// connection operations start-up drives. This form has no transport yet:
// every connection operation reports "not connected".
#include <cstdint>
#include <string>

#include "common/Singleton.h"

class CNetEventTask;
class CGameClient;

// The current client; its constructor sets it.
extern CGameClient* g_pGameClient;

class CGameClient : public CSingleton<CGameClient> {
 public:
  CGameClient();
  ~CGameClient() override;
  CGameClient(const CGameClient&) = delete;
  CGameClient& operator=(const CGameClient&) = delete;

  // False: no transport to connect with.
  bool Connect(const char* address, int port, int flags, unsigned packFrame, unsigned quickLevel, float delayRate);
  bool Login(const std::u16string& account, const std::u16string& password, const char16_t* extra);
  // One network poll; 0 when nothing was received.
  int SyncFrame();
  void Disconnect();
  void SendLoginQueueRequest();
  bool IsConnected() const { return false; }

  CNetEventTask* EventTask() const { return m_pEventTask; }

  std::uint8_t m_bLoginEnded = 0;
  std::uint8_t m_bLoginQueued = 0;
  std::uint8_t m_bGameReady = 0;
  std::uint8_t m_bFrameConfirmed = 1;
  int m_nMatchLinkMode = 0;
  int m_nFrameIndex = 0;
  // Polls run since construction (SyncFrame calls).
  int m_nPollCount = 0;

 private:
  CNetEventTask* m_pEventTask = nullptr;
};
