// The program's side of the mission mode: the game client's senders and the
// data manager's current character.
#include <cstring>

#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "data/GameDataManager.h"
#include "mode/MissionMode.h"
#include "net/client/GameClient.h"

namespace {

class CGameMissionClient : public IMissionClient {
 public:
  int32_t CurrentCharacterId() override {
    const SCharacterRecord* c = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    return c ? c->GetCharacterId() : 0;
  }
  uint32_t LocalPlayerId() override { return g_pGameClient ? g_pGameClient->GetLocalPlayerId() : 0; }
  int32_t OnlineFrames() override { return g_pGameClient ? static_cast<int32_t>(g_pGameClient->m_nFrameIndex) : -1; }
  void SendMissionResult(const uint8_t (&b)[20]) override {
    // The sender puts the local player id in front of the four words.
    if (g_pGameClient)
      g_pGameClient->SendMsg806B(yb::LoadLE<uint32_t>(b + 4), yb::LoadLE<uint32_t>(b + 8),
                                 yb::LoadLE<uint32_t>(b + 12), yb::LoadLE<uint32_t>(b + 16));
  }
  void RequestMissionResults(int32_t id) override {
    if (g_pGameClient) g_pGameClient->SendMsg8065(static_cast<uint32_t>(id));
  }
  void RequestMissionRecord(int32_t id) override {
    if (g_pGameClient) g_pGameClient->SendGetMissionRecord(static_cast<uint32_t>(id));
  }
};

}  // namespace

IMissionClient& DefaultMissionClient() {
  static CGameMissionClient client;
  return client;
}
