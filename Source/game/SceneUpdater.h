#pragma once
// Runs the game steps of replay playback; outside playback it has nothing to step.
#include <cstdint>

#include "common/Singleton.h"

class CSceneUpdater;
extern CSceneUpdater* g_pSceneUpdater;

class CSceneUpdater : public CSingleton<CSceneUpdater> {
 public:
  CSceneUpdater();
  ~CSceneUpdater() override;

  // Game steps run for this frame during playback; non-zero stops the
  // client's game step at once.
  int Step() { return 0; }
};
