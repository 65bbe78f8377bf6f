#pragma once
// CSceneUpdater: the frame stepper of replay playback. Each call of Step
// (one scene-update callback of the network client) makes zero, one or
// several game steps by the speed mode: quarter and half speed step on
// every 4th or 2nd call, normal 1, double 2, fourfold 4, eightfold 8; any
// other mode makes a pass without a game step. Paused and stopped, a call
// only updates the scene so cameras and the HUD stay live.
//
// What one pass does is on ISceneStepHost: the game system's scene, the
// client's frame counter and tasks, the running mode's record sync.
#include <cstdint>

#include "common/Singleton.h"

class ISceneStepHost {
 public:
  virtual ~ISceneStepHost() = default;
  virtual void EnableGuiUpdate(bool on) = 0;
  virtual void EnableEffectUpdate(bool on) = 0;
  virtual void EnableWorldUpdate(bool on) = 0;
  virtual void AdvanceFrameCounter() = 0;
  // One scene update of 1 / fps seconds.
  virtual void UpdateScene() = 0;
  virtual void UpdateTasks(bool step) = 0;
  // The running mode's SyncFrame.
  virtual void SyncFrame() = 0;
};

class CSceneUpdater;
extern CSceneUpdater* g_pSceneUpdater;

class CSceneUpdater : public CSingleton<CSceneUpdater> {
 public:
  enum State : int32_t { kIdle = 0, kRunning = 1, kPaused = 2, kStopped = 4 };
  enum Speed : int32_t { kQuarter = 0, kHalf = 1, kNormal = 2, kDouble = 3, kFourfold = 4, kEightfold = 5 };

  CSceneUpdater();
  ~CSceneUpdater() override;

  void SetHost(ISceneStepHost* host) { m_host = host; }
  int32_t Reset();
  int32_t Start();
  int32_t Pause();
  int32_t Resume();
  int32_t SetSpeed(int32_t mode);
  int32_t Stop();
  int32_t Deactivate();
  // 0 (idle): nothing happened, the caller runs its live step.
  int32_t Step();

  // The game mode's freeze (cleared) and unfreeze (set).
  void SetWorldRun(bool on) { m_worldRun = on; }
  bool WorldRun() const { return m_worldRun; }
  int32_t GetState() const { return m_state; }
  int32_t GetSpeed() const { return m_speed; }
  // The game steps one call makes while running at a fast speed (2, 4 or
  // 8); 1 otherwise: how much faster than the window a playback runs.
  int32_t StepsPerCall() const;

 private:
  ISceneStepHost* m_host = nullptr;
  bool m_worldRun = true;
  int32_t m_accumulator = 0;
  int32_t m_speed = kNormal;
  int32_t m_state = kIdle;
};
