#pragma once
// The practice and tutorial mode.
#include <cstdint>

#include "common/Singleton.h"

class CPracticeMode;
extern CPracticeMode* g_pPracticeMode;

class CPracticeMode : public CSingleton<CPracticeMode> {
 public:
  CPracticeMode();
  ~CPracticeMode() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
};
