#pragma once
// The loading state: prepares a match and starts its game mode.
#include <cstdint>

#include "common/Singleton.h"

class CLoadingState;
extern CLoadingState* g_pLoadingState;

class CLoadingState : public CSingleton<CLoadingState> {
 public:
  CLoadingState();
  ~CLoadingState() override;

  std::uint8_t m_bOpen = 0;  // set while the loading state is up
};
