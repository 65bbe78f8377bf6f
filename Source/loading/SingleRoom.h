#pragma once
// The single-player room: sets up the hidden server room of practice,
// mission and quest matches between the GUI state and the loading state.
// Single-player matches are not built yet, so this form only takes its step
// and mode, says so in the log and hands over to the loading state, which
// brings the menus back.
#include <cstdint>

#include "Engine/app/BrelState.h"
#include "common/Singleton.h"

class CSingleRoom;
extern CSingleRoom* g_pSingleRoom;

class CSingleRoom : public BREL_CState, public CSingleton<CSingleRoom> {
 public:
  CSingleRoom();
  ~CSingleRoom() override;

  // 1 create the room and start, 3 leave it, 4 just return.
  void SetState(int step) { m_nStep = step; }
  // 1 practice, 2 mission, 3 quest.
  void SetMode(int mode) { m_nMode = mode; }
  int Step() const { return m_nStep; }
  int Mode() const { return m_nMode; }
  bool IsActive() const { return m_bActive; }
  // Resets and schedules the state as an engine state (type 2).
  int Schedule();

  std::uint8_t m_bRequestInProgress = 0;
  void Abort() { m_bRequestInProgress = 0; }

 protected:
  void EntryCB() override;
  void MainCB() override { NextStep(); }
  void ExitCB() override;

 private:
  bool m_bActive = false;
  int m_nStep = 0;
  int m_nMode = 0;
};
