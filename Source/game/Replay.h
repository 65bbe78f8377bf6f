#pragma once
// The replay store of the process; recording and playback build on it.
#include <cstdint>

#include "common/Singleton.h"

class CReplay;
extern CReplay* g_pReplay;

class CReplay : public CSingleton<CReplay> {
 public:
  CReplay();
  ~CReplay() override;
};
