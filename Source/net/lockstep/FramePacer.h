#pragma once
// CFramePacer: the client's per-poll lockstep step. During a match played
// through the server, frames exist only as frame markers in the server's
// bundles; the pacer keeps a buffer of received but not yet run frames whose
// depth (the window) follows how irregularly bundles arrive, runs one frame
// per poll while the buffer holds about a window, slows the game when it
// drains (running unconfirmed frames when it is empty) and catches up in
// bursts of 2, 3, 6 or 12 frames, or the whole excess, when it overflows.
// Outside a match every poll is a confirmed frame (a paced after-match
// phase excepted, see CGameClientBase::RunPacedPoll); in a peer-to-peer
// match the lockstep manager paces and every poll signals one scene update.
//
// Everything the step calls is on IFramePacingHost (the game-level client).
// Main thread only.
#include <cstdint>

class IFramePacingHost {
 public:
  virtual ~IFramePacingHost() = default;
  virtual void OnSyncBegin() {}
  virtual void OnFrameConfirm(bool /*confirmed*/) {}
  virtual void OnSceneUpdate() {}
  virtual void OnSyncEnd() {}
  virtual void RaiseFrameRate() {}
  virtual void LowerFrameRate() {}
  virtual void ResetFrameRate() {}
  // The room-command stream's part.
  virtual uint32_t CountReceivedFrames() = 0;
  virtual void DispatchFrameCommands() = 0;
  virtual void FlushRoomCommands() = 0;
  virtual void MarkFrame() = 0;
  // The base client's network update (ping, peers, connection poll).
  virtual void UpdateNetwork() = 0;
  virtual bool IsMatchRunning() = 0;
  virtual bool IsPeerToPeer() = 0;
};

class CFramePacer {
 public:
  explicit CFramePacer(IFramePacingHost* host) : m_host(host) {}

  // Packframe, Quicklevel and Delayrate of client.ini.
  void SetTuning(uint32_t packFrames, uint32_t quickLevel, float delayRate);
  // The pacing part of the stream's reset (a new match or connection).
  void Reset();
  void SyncFrame();

  uint32_t Delay() const { return m_delay; }
  uint32_t Window() const { return m_window; }
  uint32_t PendingFrames() const { return m_pending; }
  uint32_t IdlePolls() const { return m_idlePolls; }
  uint32_t CatchUpCount() const { return m_catchUp; }
  uint32_t MostNewFrames() const { return m_mostNew; }
  // Tests and the stream's reset set the state directly.
  void SetState(uint32_t delay, uint32_t window, uint32_t pending, uint32_t idle) {
    m_delay = delay;
    m_window = window;
    m_pending = pending;
    m_idlePolls = idle;
  }

  // The catch-up burst for an excess over the window, with pack frames P.
  static uint32_t CatchUpSteps(uint32_t excess, uint32_t packFrames);

 private:
  void RunConfirmedFrame();

  IFramePacingHost* m_host;
  uint32_t m_packFrames = 3;
  uint32_t m_quickLevel = 0;
  float m_delayRate = 0.7f;
  uint32_t m_idlePolls = 0;
  uint32_t m_delay = 0;
  uint32_t m_window = 0;
  uint32_t m_pending = 0;
  uint32_t m_catchUp = 0;
  uint32_t m_mostNew = 0;
};
