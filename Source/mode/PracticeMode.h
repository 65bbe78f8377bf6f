#pragma once
// The practice and tutorial mode. One global object built at start-up;
// the running one is chosen by the game-mode kind (2).
#include <cstdint>

#include "common/Singleton.h"
#include "mode/GameModeBase.h"

class CPracticeMode;
extern CPracticeMode* g_pPracticeMode;

class CPracticeMode : public CGameModeBase, public CSingleton<CPracticeMode> {
 public:
  CPracticeMode();
  ~CPracticeMode() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
};
