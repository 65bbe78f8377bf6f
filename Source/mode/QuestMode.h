#pragma once
// The quest mode. One global object built at start-up;
// the running one is chosen by the game-mode kind (4).
#include <cstdint>

#include "common/Singleton.h"
#include "mode/GameModeBase.h"

class CQuestMode;
extern CQuestMode* g_pQuestMode;

class CQuestMode : public CGameModeBase, public CSingleton<CQuestMode> {
 public:
  CQuestMode();
  ~CQuestMode() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
  int m_nQuestId = -1;  // -1: no quest set up
};
