#pragma once
// The mission mode. One global object built at start-up;
// the running one is chosen by the game-mode kind (3).
#include <cstdint>

#include "common/Singleton.h"
#include "mode/GameModeBase.h"

class CMissionMode;
extern CMissionMode* g_pMissionMode;

class CMissionMode : public CGameModeBase, public CSingleton<CMissionMode> {
 public:
  CMissionMode();
  ~CMissionMode() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
};
