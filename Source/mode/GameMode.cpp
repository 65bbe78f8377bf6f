#include "mode/GameMode.h"

#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "net/client/GameClient.h"

CGameMode* g_pGameMode = nullptr;

CGameMode::CGameMode() : CGameModeBase(1), CSingleton<CGameMode>(g_pGameMode, this) {}

CGameMode::~CGameMode() = default;

void CGameMode::AddComputerSlots(SMatchSetup& setup) const {
  for (const SAISeat& seat : m_builder.Seats()) {
    int32_t team = seat.team;
    if (team != 0 && team != 1) {
      int count[2] = {0, 0};
      for (const SMatchSlot& s : setup.slots) ++count[s.team == 1 ? 1 : 0];
      team = count[0] < count[1] ? 0 : 1;
    }
    setup.slots.push_back({seat.playerId, team});
  }
}

void CGameMode::OnMatchResult(const uint8_t* result, uint32_t length) {
  if (result == nullptr || length < kResultSize) {
    BREL_Print("match result of %u bytes refused\n", length);
    return;
  }
  m_result.assign(result, result + kResultSize);
  m_resultScore[0] = World().Flow().score[0];
  m_resultScore[1] = World().Flow().score[1];
  m_resultStats.clear();
  const CMatchWorld& w = World();
  for (size_t i = 0; i < w.ActorCount(); ++i)
    if (const auto* p = dynamic_cast<const CPlayer*>(&w.Actor(i)))
      m_resultStats.push_back({p->Id(), p->Stats()[CPlayer::kStatGoals], p->Stats()[CPlayer::kStatAssists]});
  BREL_Print("match result received: %s\n", result[0] ? "valid" : "none");
  // The server counts the goals from the events the clients sent: a count
  // other than the match's own means an event it did not place.
  const int server0 = yb::LoadLE<int16_t>(result + 2), server1 = yb::LoadLE<int16_t>(result + 4);
  if (result[0] != 0 && World().Flow().result == kResultNormal &&
      (server0 != m_resultScore[0] || server1 != m_resultScore[1]))
    BREL_Print("the server's result counts the goals %d:%d, the match %d:%d\n", server0, server1, m_resultScore[0],
               m_resultScore[1]);
  // A normal end offers to save the replay to a player holding the replay
  // ticket, except in event channels.
  if (result[0] != 0 && World().Flow().result == kResultNormal && !IsPlayback()) {
    if (HoldsReplayTicket()) {
      SetReplayOffer(true);
      BREL_Print("the replay may be saved (replay ticket held)\n");
    } else {
      LogTicketPlaces();
    }
  } else if (!IsPlayback()) {
    BREL_Print("no replay offer: %s (end reason %d)\n",
               result[0] == 0 ? "the server's result holds no valid match" : "the match did not end normally",
               static_cast<int>(World().Flow().result));
  }
  // The end's last seconds count from the result: its words and music
  // stand three seconds, then the fade to the result screen.
  SMatchFlowState& f = m_world.Flow();
  if (result[0] != 0 && f.phase == kPhaseEnded && f.result == kResultNormal && !Replaying() && m_resultHold >= 0) {
    f.afterMatchWait = m_setup.fadeTime + kResultShownSeconds;
    f.afterMatchCounter = 0;
  }
  RequestSelfCharacterData();
  if (onMatchResult) onMatchResult();
}

void CGameMode::UpdateAfterMatch() {
  const SMatchFlowState& f = m_world.Flow();
  if (f.phase == kPhaseEnded && f.result == kResultNormal && !Replaying() && m_result.empty() && m_resultHold >= 0) {
    if (m_resultHold++ < m_normalEndWait * std::max(1, m_setup.fps)) return;
    BREL_Print("no match result came in %d s: the way back goes on without it\n", m_normalEndWait);
    m_resultHold = -1;
  }
  CGameModeBase::UpdateAfterMatch();
}

bool CGameMode::Replaying() const {
  return IsPlayback() || (g_pGameDataManager != nullptr && g_pGameDataManager->m_bReplay);
}

bool CGameMode::HoldsReplayTicket() {
  constexpr size_t kSkills = 958;  // the character block's 16 skill ids (active tickets among them)
  constexpr uint16_t kReplayTicket = 9008;
  if (g_pGameDataManager == nullptr) return false;
  if (g_pGameDataManager->m_Account.m_CurChannel.GetId() == 6) return false;
  const SCharacterRecord* me = g_pGameDataManager->GetCurCharacter();
  if (me == nullptr) return false;
  for (size_t i = 0; i < 16; ++i)
    if (yb::LoadLE<uint16_t>(me->m_aData + kSkills + 2 * i) == kReplayTicket) return true;
  return false;
}

// Why no save question comes: the channel and the character's ticket places.
void CGameMode::LogTicketPlaces() {
  if (g_pGameDataManager == nullptr) return;
  const SCharacterRecord* me = g_pGameDataManager->GetCurCharacter();
  std::string places;
  for (size_t i = 0; me != nullptr && i < 16; ++i)
    places += " " + std::to_string(yb::LoadLE<uint16_t>(me->m_aData + 958 + 2 * i));
  BREL_Print("no replay offer: channel %u, ticket places%s\n",
             static_cast<unsigned>(g_pGameDataManager->m_Account.m_CurChannel.GetId()),
             me != nullptr ? places.c_str() : " (no character)");
}

void CGameMode::RequestSelfCharacterData() {
  if (!m_bRefreshCharacter) return;
  m_bRefreshCharacter = 0;
  CGameClient* client = g_pGameClient;
  const SCharacterRecord* me = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  if (client == nullptr || me == nullptr || !client->IsLoggedIn()) return;
  client->m_bCharacterDataReceived = 0;
  client->SendRequest3015(static_cast<uint32_t>(me->GetCharacterId()));
  // The way back waits for the record (bounded: a lost answer only delays it).
  WaitForCharacterData([client] { return client->m_bCharacterDataReceived != 0; });
}

void CGameMode::Update() {
  if (IsPlayback()) return;
  m_keys.Update(*this);
}

void CGameMode::OnActiveChanged(bool active) {
  m_bActive = active ? 1 : 0;
  if (active) {
    SetReplayOffer(false);
    m_keys.Reset();
    m_result.clear();
    m_resultStats.clear();
    m_bRefreshCharacter = 1;
    m_resultHold = 0;
  }
}
