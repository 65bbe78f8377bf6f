#pragma once
// CMatchLinkHandlers: what the game client does with the pacing step's
// calls: one game frame posted per network step (confirmed or not), the
// scene and network-task update of the step, the frame-rate adjustments,
// the save and restore around unconfirmed steps, and in a peer-to-peer
// match the hand-over of match data to the lockstep manager. The game side
// (game system, scene, modes, tasks) is reached through IMatchLinkGame, so
// the game client can delegate its handlers here. Main thread only.
#include <cstdint>

#include "net/lockstep/FrameConfirmSwitch.h"

class CMatchComm;
class CMatchRandom;

class IMatchLinkGame {
 public:
  virtual ~IMatchLinkGame() = default;
  // CGameSystem::PostGameFrames: 1 for a confirmed step, 0 otherwise.
  virtual void PostGameFrames(int kind) = 0;
  // One scene step of 1 / fps seconds (the FPU mode is already set).
  virtual void StepScene() = 0;
  // The network tasks; only confirmed steps run them.
  virtual void UpdateTasks(bool confirmed) = 0;
  virtual void RaiseFrameRate() {}
  virtual void LowerFrameRate() {}
  virtual void ResetFrameRate() {}
  // Replay playback: the scene updater's step (non-zero ends the game step)
  // and the mode's own sync after the step.
  virtual bool IsReplay() { return false; }
  virtual int SceneUpdaterStep() { return 0; }
  virtual void ModeSyncFrame() {}
  // The running mode's save and restore, or null.
  virtual IMatchSnapshot* CurrentMode() { return nullptr; }
  // The frame-tick listener of the step start, when set.
  virtual void OnFrameTick() {}
  // The room screen's peers-ready flag.
  virtual void SetPeersReady() {}
  // Sets the FPU to single precision, round to nearest, exceptions masked.
  virtual void SetFpuMode() {}
  // The steps a second the steps outside lockstep keep to, 0 for one a poll:
  // a match's after-match phase counts at the match's own rate.
  virtual int FreeStepRate() { return 0; }
};

class CMatchLinkHandlers {
 public:
  CMatchLinkHandlers(IMatchLinkGame* game, CMatchRandom* random) : m_game(game), m_random(random) {}
  // The lockstep manager (null: peer-to-peer frames always advance).
  void SetMatchComm(CMatchComm* comm) { m_comm = comm; }

  void OnSyncBegin() { m_game->OnFrameTick(); }
  void OnFrameConfirm(bool confirmed);
  void OnSceneUpdate();
  void OnSyncEnd() {}
  void RaiseFrameRate();
  void LowerFrameRate();
  void ResetFrameRate();
  // Match data of a peer: to the lockstep manager in link mode 2, else dropped.
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int kind);
  void OnPeerPingReturn(int32_t sequence, uint32_t player);
  void OnPeerPingSent(int32_t sequence, uint32_t player);
  void OnPeerPing(int32_t sequence, uint32_t player);
  void OnUdpLoginOK() { m_bUdpReady = 1; }
  void OnUdpLoginFailed() { m_bUdpReady = 0; }
  void OnPeersReady() { m_game->SetPeersReady(); }

  int m_nMatchLinkMode = 0;  // 0 none, 1 server stream, 2 peer to peer
  int m_nFrameIndex = 0;
  uint8_t m_bGameReady = 0;
  uint8_t m_bUdpReady = 0;
  bool IsFrameConfirmed() const { return m_confirm.IsConfirmed(); }

 private:
  IMatchLinkGame* m_game;
  CMatchRandom* m_random;
  CMatchComm* m_comm = nullptr;
  CFrameConfirmSwitch m_confirm;
};
