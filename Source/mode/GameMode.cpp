#include "mode/GameMode.h"

#include "Engine/app/BrelOutput.h"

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
  BREL_Print("match result received: %s\n", result[0] ? "valid" : "none");
}

void CGameMode::OnActiveChanged(bool active) {
  m_bActive = active ? 1 : 0;
  if (active) m_result.clear();
}
