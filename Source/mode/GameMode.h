#pragma once
// The normal match mode (also plays replays back).
#include <cstdint>

#include "common/Singleton.h"

class CGameMode;
extern CGameMode* g_pGameMode;

class CGameMode : public CSingleton<CGameMode> {
 public:
  CGameMode();
  ~CGameMode() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
};
