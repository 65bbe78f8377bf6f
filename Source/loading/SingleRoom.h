#pragma once
// The single-player room: sets up the hidden server room of practice, mission and quest matches.
#include <cstdint>

#include "common/Singleton.h"

class CSingleRoom;
extern CSingleRoom* g_pSingleRoom;

class CSingleRoom : public CSingleton<CSingleRoom> {
 public:
  CSingleRoom();
  ~CSingleRoom() override;

  std::uint8_t m_bRequestInProgress = 0;
  void Abort() { m_bRequestInProgress = 0; }
};
