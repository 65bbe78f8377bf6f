#pragma once
// The loading state: prepares a match and starts its game mode, and brings
// the menus back after it. Matches are not built yet, so this form is the
// way back only: scheduled by the GUI state (or the single-player room), it
// says so in the log, rebuilds the GUI scene one step per frame, starts the
// cover fade and hands back to the GUI state.
#include <cstdint>

#include "Engine/app/BrelState.h"
#include "common/Singleton.h"

class CLoadingState;
extern CLoadingState* g_pLoadingState;

class CLoadingState : public BREL_CState, public CSingleton<CLoadingState> {
 public:
  CLoadingState();
  ~CLoadingState() override;

  // What follows the loading (8: replay playback); -1 leaves it as it is.
  void SetNextState(int code) {
    if (code != -1) m_nNextState = code;
  }
  int NextState() const { return m_nNextState; }
  // The loading type the single-player room sets (4 to 11).
  void SetLoadingType(int type) { m_nLoadingType = type; }
  int LoadingType() const { return m_nLoadingType; }
  // Prepares the loading screen's scene; `fresh` rebuilds it.
  void BuildScene(bool fresh);
  bool HasScene() const { return m_bSceneBuilt; }
  // Resets and schedules the state as an engine state (type 2).
  int Schedule();

  std::uint8_t m_bOpen = 0;  // set while the loading state is up

 protected:
  void EntryCB() override;
  void MainCB() override;
  void ExitCB() override;

 private:
  int m_nNextState = 0;
  int m_nLoadingType = 0;
  bool m_bSceneBuilt = false;
};
