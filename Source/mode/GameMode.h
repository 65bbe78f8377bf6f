#pragma once
// The normal match mode (also plays replays back). One global object built at start-up;
// the running one is chosen by the game-mode kind (1).
#include <cstdint>

#include "common/Singleton.h"
#include "mode/GameModeBase.h"

class CGameMode;
extern CGameMode* g_pGameMode;

class CGameMode : public CGameModeBase, public CSingleton<CGameMode> {
 public:
  CGameMode();
  ~CGameMode() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
};
