// The program's side of the mission and quest modes: the game client's
// senders and the data manager's current character.
#include <cstring>

#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "data/GameDataManager.h"
#include "mode/MissionMode.h"
#include "mode/QuestMode.h"
#include "net/client/GameClient.h"

namespace {

// Gives 0 when there is no data manager or no current character.
int32_t CharacterId() {
  const SCharacterRecord* c = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  return c ? c->GetCharacterId() : 0;
}

// The account's online time as the login gave it (-1: none given), not the
// match's frame index.
int32_t OnlineFrameCount() { return g_pGameClient ? g_pGameClient->m_nOnlineFrames : -1; }

// Holds no state: each call looks up g_pGameClient anew. Without a client, sends and requests are
// dropped silently and the getters return their fallback values.
class CGameMissionClient : public IMissionClient {
 public:
  int32_t CurrentCharacterId() override { return CharacterId(); }
  uint32_t LocalPlayerId() override { return g_pGameClient ? g_pGameClient->GetLocalPlayerId() : 0; }
  int32_t OnlineFrames() override { return OnlineFrameCount(); }
  // Bytes 0 to 3, the player id, are skipped. The words at 4, 8, 12 and 16 are the character id,
  // mission index, result and closing 0. The result travels as its raw bits, so 1.0 is passed as
  // 0x3F800000 and must not be converted to an integer value.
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

class CGameQuestClient : public IQuestClient {
 public:
  int32_t CurrentCharacterId() override { return CharacterId(); }
  int32_t OnlineFrames() override { return OnlineFrameCount(); }
  void SendQuestStart(int32_t c, int32_t q) override {
    if (g_pGameClient) g_pGameClient->SendMsg807E(static_cast<uint32_t>(c), static_cast<uint32_t>(q));
  }
  void SendQuestUpdate(int32_t c, int32_t q, int32_t v) override {
    if (g_pGameClient)
      g_pGameClient->SendQuestUpdate(static_cast<uint32_t>(c), static_cast<uint32_t>(q), static_cast<uint32_t>(v));
  }
  void SendQuestFailed(int32_t c, int32_t q) override {
    if (g_pGameClient) g_pGameClient->SendMsg8080(static_cast<uint32_t>(c), static_cast<uint32_t>(q), 0);
  }
  void SendQuestGiveUp(int32_t c, int32_t q) override {
    if (g_pGameClient) g_pGameClient->SendMsg8081(static_cast<uint32_t>(c), static_cast<uint32_t>(q), 0);
  }
  void SendGameEnd() override {
    if (g_pGameClient) g_pGameClient->RoomCommandStream().SendGameEnd();
  }
  // Without a client this reports true, as does the quest record check, so a caller waiting for
  // the data is not held up by a reply that cannot come.
  bool CharacterDataReceived() override { return !g_pGameClient || g_pGameClient->m_bCharacterDataReceived != 0; }
  bool QuestRecordsReceived() override { return !g_pGameClient || g_pGameClient->m_bQuestRecordReceived != 0; }
  void ClearQuestRecordsReceived() override {
    if (g_pGameClient) g_pGameClient->m_bQuestRecordReceived = 0;
  }
  void RequestCharacterData() override {
    // The record itself is needed here, since CharacterId() would turn a missing character into id
    // 0 and the request would go out for it.
    const SCharacterRecord* me = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    if (!g_pGameClient || !me || !g_pGameClient->IsLoggedIn()) return;
    // Cleared before sending, so the flag stands for the reply to this request. When the check
    // above returns early, the flag keeps its old value.
    g_pGameClient->m_bCharacterDataReceived = 0;
    g_pGameClient->SendRequest3015(static_cast<uint32_t>(me->GetCharacterId()));
  }
};

}  // namespace

// The client is built on the first call and lives until the program ends; all callers share it.
IQuestClient& DefaultQuestClient() {
  static CGameQuestClient client;
  return client;
}

IMissionClient& DefaultMissionClient() {
  static CGameMissionClient client;
  return client;
}
