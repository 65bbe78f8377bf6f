#include "loading/LoadingHost.h"

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"
#include "Platform/TextConvert.h"
#include "data/DataTextOps.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "game/MatchResourceGroups.h"
#include "game/RoomTeam.h"
#include "loading/LoadingLinks.h"
#include "loading/LoadingState.h"
#include "loading/MatchStart.h"
#include "loading/SingleRoom.h"
#include "mode/GameMode.h"
#include "net/client/GameClient.h"
#include "Engine/scene/BrelScene.h"
#include "data/AppResources.h"
#include "common/SystemHooks.h"

CStateScene::CStateScene() = default;
CStateScene::~CStateScene() { Leave(); }

void CStateScene::Enter() {
  if (!m_scene) m_scene = std::make_unique<BrelScene>();
  if (ISystemHooks* hooks = SystemHooks()) hooks->SetScene(m_scene.get());
}

void CStateScene::Leave() {
  if (!m_scene) return;
  ISystemHooks* hooks = SystemHooks();
  if (hooks && hooks->CurrentScene() == m_scene.get()) hooks->SetScene(nullptr);
  m_scene.reset();
}

namespace {

constexpr int kModeKinds = 5;
CMatchSetup g_setups[kModeKinds];
MatchPlayerMap g_computers[kModeKinds];

int KindIndex(int kind) { return kind >= 1 && kind <= 4 ? kind : 1; }

// The mode's scene load in its twelve steps, one a frame under the gauge:
// 0 the match's world (set-up, map, collision, actors; its builder makes
// the match's resource groups from the map), 1 to 10 those groups loaded
// one by one, 11 the match's scene (cameras, figures, markers). The match
// starts from them at the hand-over.
constexpr int kSceneSteps = 12;
constexpr const char* kStepGroups[kSceneSteps][2] = {
    {},                          // 0: the world
    {},                          // 1: the groups, made with the world
    {"Map"},          {"Player"}, {"Ball"},   {"NPC"},    {"GoalKeeper"}, {"Indicator"}, {"Effect"},
    {"Interface", "CommonGUI"},  // 9: the HUD's pictures
    {"Item"},
    {},                          // 11: the scene
};

class CProgramLoadingHost : public ILoadingHost {
 public:
  int ModeSceneStep(int modeKind) override {
    if (m_step >= kSceneSteps) {
      m_step = 0;
      return -1;
    }
    const int step = m_step++;
    IMatchSessionLink* session = LoadingLinks().session;
    if (step == 0) {
      MatchSetupOfKind(modeKind).introFlags |= 1;
      if (session == nullptr || !session->BuildMatchWorld()) {
        // Nothing to load on: the load ends, and the hand-over sends the
        // person back to the menus.
        BREL_Print("Loading state: the match's world could not be built, the load ends\n");
        m_step = kSceneSteps;
      }
    } else if (step == kSceneSteps - 1) {
      if (session != nullptr) session->BuildMatchScene();
    } else {
      for (const char* group : kStepGroups[step])
        if (group != nullptr) CMatchResourceGroups::LoadResourceGroup(BrelString(group), true);
    }
    return step;
  }
  int GuiBuildStep() override {
    ILoadingScreens* screens = LoadingLinks().screens;
    return screens ? screens->BuildStep() : -1;
  }
  int ModeKind() override { return g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0; }
  uint32_t OnlineTimeCounter() override {
    return g_pGameClient ? static_cast<uint32_t>(g_pGameClient->m_nOnlineFrames) : 0xFFFFFFFFu;
  }
  int32_t Fps() override { return g_pGameSetting && SETTINGS.fps > 0 ? static_cast<int32_t>(SETTINGS.fps) : 60; }
  // The room screen's peer latency check (false outside a peer-to-peer
  // room, which the server reads as a room without the check).
  bool PeerLatencyReady() override {
    ILoadingScreens* screens = LoadingLinks().screens;
    return screens && screens->PeerLatencyReady();
  }
  void SendLoadingProgress(int32_t onlineSeconds, uint8_t ready) override {
    if (!g_pGameClient) return;
    g_pGameClient->RoomCommandStream().SendLoadingProgress(static_cast<uint32_t>(onlineSeconds), ready);
    BREL_Print("Loading state: loading done sent (room command 9, online time %d s, ready %u)\n", onlineSeconds,
               static_cast<unsigned>(ready));
  }
  int RoomFlagsSet() override { return ClientRoomFlagsSet(); }
  void ResetFrameIndex() override {
    if (g_pGameClient) g_pGameClient->m_nFrameIndex = 0;
  }
  bool StartMode(int modeKind) override {
    BREL_Print("Loading state: starting game mode %d\n", modeKind);
    m_step = 0;
    IMatchSessionLink* session = LoadingLinks().session;
    CGameModeBase* mode = nullptr;
    if (!session || !session->BeginMatch(mode)) return false;
    // The menus were left for this match: its end comes back here.
    if (mode) ChainModeReturn(*mode, modeKind);
    return true;
  }
  // The result screen is not built: its codes pass at once, so the result
  // script's waits and GUI build still run and the menus come back.
  bool RunResultCode(int /*code*/) override { return true; }
  void StartGui(bool coverOn) override {
    ILoadingScreens* screens = LoadingLinks().screens;
    if (!screens || !screens->StartMenus(coverOn)) return;
    if (g_pGameClient && g_pGameClient->GetLocalSeat() >= 0)
      BREL_Print("Loading state: back to the menus, back to the room (seat %d)\n", g_pGameClient->GetLocalSeat());
    else
      BREL_Print("Loading state: back to the menus\n");
  }
  // The engine clock: a loading screen's waits are game time.
  int64_t Counter() override { return BREL_GetClock().NowUs() * 1000; }
  int64_t Frequency() override { return 1000000000; }
  std::u16string PlayerName(int slot) override {
    const MatchPlayerMap& players = MatchSetupOfKind(1).players;
    const auto it = players.find(slot);
    return it == players.end() ? std::u16string() : it->second.character.Name();
  }
  bool PlayerIdOfSlot(int slot, int32_t& playerId) override {
    const MatchPlayerMap& players = MatchSetupOfKind(1).players;
    const auto it = players.find(slot);
    if (it == players.end()) return false;
    playerId = it->second.playerId;
    return true;
  }
  std::u16string Text(int id) override {
    const char16_t* text = GetResString(id);
    if (text && *text) return text;
    return id == CLoadingState::kWaitingText ? u"Waiting. . ." : u"Loading. . .";
  }

  void EnterScene() override { m_scene.Enter(); }
  void LeaveScene() override { m_scene.Leave(); }

 private:
  int m_step = 0;
  CStateScene m_scene;
};

}  // namespace

std::unique_ptr<ILoadingHost> MakeProgramLoadingHost() { return std::make_unique<CProgramLoadingHost>(); }

CMatchSetup& MatchSetupOfKind(int kind) { return g_setups[KindIndex(kind)]; }
MatchPlayerMap& ComputerPlayersOfKind(int kind) { return g_computers[KindIndex(kind)]; }

SRoomAiSlot EmptySeatComputer(int position) {
  SRoomAiSlot a(1);
  a.occupied = 1;
  a.networkId = kComputerIdBase + position;
  a.playerId = a.networkId;
  a.position = position % 3;
  SMatchCharacterBlock& c = a.character;
  c.Clear();
  c.SetInt(0, 1001);
  const std::string name = "Computer " + std::to_string(position + 1);
  for (size_t i = 0; i < name.size() && i + 1 < SMatchCharacterBlock::kNameChars; ++i) {
    c.bytes[SMatchCharacterBlock::kNameOffset + 2 * i] = static_cast<uint8_t>(name[i]);
  }
  c.SetInt(SMatchCharacterBlock::kSexOffset, 1);
  c.SetInt(SMatchCharacterBlock::kAttributesOffset, 1);
  a.rankIcon = GetRankIconId(1);
  a.itemSlots = 3;
  return a;
}

void SetComputerSeatsFromMap(CGameMode& mode, const MatchPlayerMap& computers) {
  std::vector<SAISeat> seats;
  for (const auto& [slot, p] : computers) {
    SAISeat s;
    s.playerId = p.playerId;
    s.attrIndex = p.character.AttributeIndex();
    // The side of the computer's room slot, as its record and the server's
    // result count it (not the world's smaller side).
    s.team = p.team == 1 ? 1 : 0;
    const int32_t config = p.character.CharacterNumber();
    if (config > 0) s.configId = config;
    seats.push_back(s);
  }
  mode.SetComputerSeats(std::move(seats));
}

bool PrepareNormalMatch(const SNormalMatchRoom& roomIn, const SRoomAiSlot (*roomComputers)[kMatchRoomSlots]) {
  if (!g_pGameClient) return false;
  // People take the room places they sit at (the computer players the
  // other places of the mode), not their room slots: in a co-op room a
  // second person at place 2 would else stand on a computer player's place.
  // A member whose place no seat table told yet keeps his slot's.
  SRoomAiSlot slots[kMatchRoomSlots];
  for (int i = 0; i < kMatchRoomSlots; ++i) {
    const RoomSlotInfo* s = g_pGameClient->GetRoomSlot(i);
    if (s == nullptr || !s->occupied) continue;
    const int place = s->seat >= 0 ? s->seat : i;
    if (place < 0 || place >= kMatchRoomSlots || slots[place].occupied) {
      BREL_Print("Normal match: room slot %d has no free place (%d), left out\n", i, place);
      continue;
    }
    SRoomAiSlot& a = slots[place];
    a.occupied = 1;
    a.networkId = static_cast<int32_t>(s->playerId);
    a.playerId = static_cast<int8_t>(s->slotIndex);
    a.stateByte = s->captain;
    if (!s->hasLook || !a.character.Assign(s->block, RoomSlotInfo::kBlockSize)) a.character.Clear();
    const int32_t level = g_pGameClient->GetLevelByExp(a.character.Experience());
    a.rankIcon = GetRankIconId(level);
    a.itemSlots = level > 14 ? 3 : 2;
    for (int k = 0; k < 3; ++k) a.emblemIds[k] = GetPlayerEmblemId(k + 1, a.character.bytes);
  }
  const int seatCount = roomIn.seats < 0 ? 0 : roomIn.seats > kMatchRoomSlots ? kMatchRoomSlots : roomIn.seats;
  int added = 0;
  for (int i = 0; i < kMatchRoomSlots; ++i) {
    if (slots[i].occupied) continue;
    if (roomComputers && (*roomComputers)[i].occupied) {
      slots[i] = (*roomComputers)[i];
      if (slots[i].kind == 0) slots[i].kind = 1;
    } else if (i < seatCount) {
      slots[i] = EmptySeatComputer(i);
    } else {
      continue;
    }
    ++added;
  }
  SNormalMatchRoom room = roomIn;
  const int seat = g_pGameClient->GetLocalSeat();
  room.localTeam = TeamOfRoomPlace(seat);
  FillNormalMatchSetup(MatchSetupOfKind(1), ComputerPlayersOfKind(1), room, slots, CurrentAttackZone());
  if (g_pGameMode) SetComputerSeatsFromMap(*g_pGameMode, ComputerPlayersOfKind(1));
  BREL_Print("Normal match prepared: %d players, %d computer players\n", MatchSetupOfKind(1).PlayerCount(), added);
  if (g_pGameDataManager) g_pGameDataManager->m_eGameModeKind = static_cast<GameModeKind>(1);
  if (g_pLoadingState) {
    g_pLoadingState->SetLoadingType(1);
    g_pLoadingState->BuildScene(true);
  }
  return true;
}

void ReturnFromMode(int modeKind, int32_t endReason) {
  if (modeKind == 1) {
    if (!g_pLoadingState) return;
    const bool replay = g_pGameDataManager && g_pGameDataManager->m_bReplay;
    // A replay of another build brought its own data pack: the default one
    // comes back with the match left.
    if (replay && BREL_IsLoadXmlFromPack() && AppResources() && !AppResources()->ReloadDataPack(-1))
      BREL_Print("the default data pack could not be loaded again after the replay\n");
    int variant = 2;
    CMatchSetup& setup = MatchSetupOfKind(1);
    if (g_pGameMode && !g_pGameMode->ServerResult().empty()) {
      // The server's result: its record and the score go to the set-up; a
      // result the server marks invalid (first byte 0) ends the match with
      // reason 6 unless a player had left.
      const std::vector<uint8_t>& r = g_pGameMode->ServerResult();
      setup.SetResult(r.data(), r.size());
      setup.teamScore[0] = g_pGameMode->ResultScore(0);
      setup.teamScore[1] = g_pGameMode->ResultScore(1);
      if (r[0] == 0 && endReason != kResultPeerLeft) endReason = 6;
      // A valid result of a match that ended on time or after a player
      // left counts in every person's career counters (the result screen
      // and the menus show them).
      if (r[0] != 0 && (endReason == kResultNormal || endReason == kResultPeerLeft)) {
        CountMatchInRecords(setup.players, setup.result,
                            StatsOfRecords(g_pGameMode->ResultStats(), g_pGameMode->Setup().looks, setup.players));
        for (const auto& [slot, p] : setup.players)
          if (p.playerId >= 0 && p.playerId < kMatchRoomSlots && !p.computer)
            BREL_Print("career counters of %s: matches %d, wins %d, goals %d, assists %d\n",
                       yb::Utf16ToUtf8(p.character.Name()).c_str(), p.character.Counter(0), p.character.Counter(1),
                       p.character.Counter(3), p.character.Counter(4));
      }
    }
    // The computer players played in the match (its player map held them
    // under their slots): a person with computers on the other seats gets
    // the longer result of a match of more than two.
    int computers = 0;
    for (const auto& [slot, p] : ComputerPlayersOfKind(1)) computers += setup.players.count(slot) == 0 ? 1 : 0;
    const int type = NormalMatchExitType(setup, endReason, replay, variant, computers);
    BREL_Print("Back from the match (reason %d): loading type %d\n", endReason, type);
    g_pLoadingState->SetResultVariant(variant);
    g_pLoadingState->SetLoadingType(type);
    g_pLoadingState->BuildScene(true);
    g_pLoadingState->Schedule();
    return;
  }
  if (!g_pSingleRoom) return;
  g_pSingleRoom->SetState(endReason == kResultKicked || endReason == kResultRoomLeft ? 4 : 3);
  g_pSingleRoom->Schedule();
}

void ChainModeReturn(CGameModeBase& mode, int modeKind) {
  std::function<void(int32_t)> previous = mode.onReturn;
  mode.onReturn = [previous, modeKind](int32_t result) {
    if (previous) previous(result);
    ReturnFromMode(modeKind, result);
  };
}

int ClientRoomFlagsSet() {
  if (!g_pGameClient) return 0;
  const CGameClient& c = *g_pGameClient;
  return (c.m_bKickedOut ? 1 : 0) + (c.m_bRoomExited ? 1 : 0) + (c.m_bMemberLeft ? 1 : 0) + (c.m_bDisconnected ? 1 : 0);
}

SAttackZoneSettings CurrentAttackZone() {
  SAttackZoneSettings z;
  if (!g_pGameSetting) return z;
  z.enable = SETTINGS.AzoneEnable ? 1 : 0;
  z.height = SETTINGS.AZoneHeight;
  z.angle = SETTINGS.AZoneAngle;
  return z;
}
