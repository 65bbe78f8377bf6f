#pragma once
// The mission mode.
#include <cstdint>

#include "common/Singleton.h"

class CMissionMode;
extern CMissionMode* g_pMissionMode;

class CMissionMode : public CSingleton<CMissionMode> {
 public:
  CMissionMode();
  ~CMissionMode() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
};
