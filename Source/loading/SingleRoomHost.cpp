/*
 * Connects the single-player room to the running program by passing its calls on to the game
 * client, the game data, the quest mode and the loading state. These are reached through global
 * pointers that may be null, so the calls test them and then do nothing or give a neutral answer
 * such as false, 0 or -1. The scene shown while the room is up is the only state held here. The
 * factory at the end hands the class out behind its interface.
 */
#include "loading/SingleRoomHost.h"

#include "data/DataTextOps.h"
#include "data/GameDataManager.h"
#include "loading/LoadingHost.h"
#include "loading/LoadingLinks.h"
#include "loading/LoadingState.h"
#include "loading/SingleRoom.h"
#include "mode/QuestMode.h"
#include "net/client/GameClient.h"

namespace {

// The globals are looked up anew in each call and not stored, so the host can be made before the
// client or the loading state exists.
class CProgramSingleRoomHost : public ISingleRoomHost {
 public:
  // The client's own disconnect mark counts as well: a client that still reports a connection is
  // refused once the mark is set.
  bool Connected() override { return g_pGameClient && g_pGameClient->IsConnected() && !g_pGameClient->m_bDisconnected; }
  void SendRoomRequest(const char16_t* name, uint16_t mapId, uint16_t gameTypeIndex) override {
    if (g_pGameClient) g_pGameClient->SendRoomRequest(name, u"", 1, mapId, gameTypeIndex);
  }
  void SendReady() override {
    if (g_pGameClient)
      g_pGameClient->RoomCommandStream().SendReady(g_pGameClient->GetLocalSeat(), g_pGameClient->IsLocalReady());
  }
  void SendLeaveRoom() override {
    if (g_pGameClient) g_pGameClient->SendLeaveRoom();
  }
  void ClearRoomFlags() override {
    if (!g_pGameClient) return;
    CGameClient& c = *g_pGameClient;
    c.m_bKickedOut = 0;
    c.m_bMemberLeft = 0;
    c.m_nLeftMemberIndex = 0;
    c.m_bMatchStarted = 0;
    c.m_bRoomExited = 0;
    c.m_bGameStarting = 0;
  }
  void ClearMatchRunning() override {
    if (g_pGameClient) g_pGameClient->SetMatchRunning(false);
  }
  int RoomFlagsSet() override { return ClientRoomFlagsSet(); }
  void ResetRoomSlots() override {
    if (g_pGameClient) g_pGameClient->ResetRoomSlots();
  }
  bool NetSlot(int32_t slot, SSingleRoomNetSlot& out) override {
    // On false, out is left untouched, so the caller must test the result before reading it.
    if (!g_pGameClient || slot < 0 || slot >= MOGClientSample::kSlots) return false;
    const RoomSlotInfo* s = g_pGameClient->GetRoomSlot(slot);
    if (s == nullptr) return false;
    out.occupied = s->occupied != 0;
    out.hasBlock = s->hasLook != 0;
    // The block is pointed to, not copied. It belongs to the client's slot and has to be read
    // before that slot changes.
    out.block = s->block;
    out.blockSize = RoomSlotInfo::kBlockSize;
    // The names shift here: the slot's player id becomes the network id, while its slot index
    // becomes slotByte, which CSingleRoom stores as its own player id.
    out.networkId = s->playerId;
    out.slotByte = static_cast<int8_t>(s->slotIndex);
    out.stateByte = s->captain;
    // A negative seat means none and is passed on as 0xFF; seat 4 stays 4.
    out.teamByte = s->seat < 0 ? 0xFF : static_cast<uint8_t>(s->seat);
    return true;
  }
  int32_t LocalTeam() override {
    if (!g_pGameClient) return -1;
    const int seat = g_pGameClient->GetLocalSeat();
    if (seat < 0 || seat >= MOGClientSample::kSlots) return -1;
    // The lower half of the seats is team 0. With six slots, seats 0 to 2 give 0 and seats 3 to 5
    // give 1; a seat outside the slots has already given -1.
    return seat < MOGClientSample::kSlots / 2 ? 0 : 1;
  }
  uint8_t SlotByteOfTeam(uint8_t teamByte) override { return teamByte; }
  int32_t LevelOfExperience(int32_t experience) override {
    // Without a client the level is 1, which gives the own slot two item slots in CSingleRoom.
    return g_pGameClient ? g_pGameClient->GetLevelByExp(experience) : 1;
  }
  int32_t RankIconOfLevel(int32_t level) override { return GetRankIconId(level); }
  int32_t EmblemId(int kind, const uint8_t* block) override { return GetPlayerEmblemId(kind, block); }
  uint16_t FirstMapId(int modeKind) override {
    // The negative test has to come before the index is cast to size_t, where -1 would become a
    // huge number.
    if (!g_pGameDataManager || modeKind < 0 || modeKind >= static_cast<int>(g_pGameDataManager->m_aMapLists.size()))
      return 0;
    const auto& list = g_pGameDataManager->m_aMapLists[static_cast<size_t>(modeKind)];
    return list.empty() ? 0 : static_cast<uint16_t>(list.front());
  }
  bool SelectedQuest(uint16_t& mapId, uint16_t& gameTypeIndex) override {
    // The quest screen's selection; the quest mode takes the quest for the
    // match (a quest it refuses makes no room).
    int32_t questId = -1;
    ILoadingScreens* screens = LoadingLinks().screens;
    // Has to succeed first, as it supplies the quest id for the next line. The map id and game
    // type are handed in by reference, so use them only when the whole call returns true.
    if (!screens || !screens->SelectedQuestRoom(questId, mapId, gameTypeIndex)) return false;
    return g_pQuestMode && g_pQuestMode->InitQuestGame(questId);
  }
  int ModeKind() override { return g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0; }
  int32_t FrameIndex() override { return g_pGameClient ? g_pGameClient->m_nFrameIndex : 0; }
  void StartGameWhenPeersReady() override {
    if (g_pGameClient) g_pGameClient->StartGameWhenPeersReady();
  }
  void PrepareLoading(int type) override {
    if (!g_pLoadingState) return;
    // A negative type keeps the one set before, yet the scene is still built. CSingleRoom's entry
    // can pass -1 for an unknown mode.
    if (type >= 0) g_pLoadingState->SetLoadingType(type);
    g_pLoadingState->BuildScene(true);
  }
  void ScheduleLoading() override {
    if (g_pLoadingState) g_pLoadingState->Schedule();
  }
  SAttackZoneSettings AttackZone() override { return CurrentAttackZone(); }
  void EnterScene() override { m_scene.Enter(); }
  void LeaveScene() override { m_scene.Leave(); }

 private:
  CStateScene m_scene;
};

}  // namespace

// The caller owns the host. The class is local to this source, so the rest of the program can make
// one only through this function.
std::unique_ptr<ISingleRoomHost> MakeProgramSingleRoomHost() { return std::make_unique<CProgramSingleRoomHost>(); }
