#pragma once
// The normal match mode (also plays replays back). One global object built at start-up;
// the running one is chosen by the game-mode kind (1). Its world holds the
// computer-player manager, the real field players and the ball; the seats
// the room gives to computer players get their controllers.
#include <cstdint>
#include <vector>

#include "Ai/AIWorldBuilder.h"
#include "common/Singleton.h"
#include "mode/GameModeBase.h"

class CGameMode;
extern CGameMode* g_pGameMode;

class CGameMode : public CGameModeBase, public CSingleton<CGameMode> {
 public:
  CGameMode();
  ~CGameMode() override;

  IMatchWorldBuilder* WorldBuilder() override { return &m_builder; }
  // The computer players of the next match (the room's computer-player map).
  void SetComputerSeats(std::vector<SAISeat> seats) { m_builder.SetSeats(std::move(seats)); }
  void SetGameTypeCode(int32_t code) { m_builder.SetGameTypeCode(code); }
  CAIWorldBuilder& Builder() { return m_builder; }

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;

 private:
  CAIWorldBuilder m_builder{1};
};
