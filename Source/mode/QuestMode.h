#pragma once
// The quest mode.
#include <cstdint>

#include "common/Singleton.h"

class CQuestMode;
extern CQuestMode* g_pQuestMode;

class CQuestMode : public CSingleton<CQuestMode> {
 public:
  CQuestMode();
  ~CQuestMode() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
  int m_nQuestId = -1;  // -1: no quest set up
};
