#pragma once
// CFrameConfirmSwitch: what the game client does when the pacing step
// switches between confirmed frames and frames run ahead of their commands.
// Before the first unconfirmed frame the match state is saved (the game
// mode selects its save functor) together with the match random generator;
// when confirmed frames resume both are restored (the generator first, then
// the selected restore functor runs). Without a change nothing is invoked.
// A peer-to-peer match is paced by the lockstep manager: nothing here.
#include <cstdint>

class CMatchRandom;

// The running game mode's side: selecting returns the functor to run.
class IMatchSnapshot {
 public:
  virtual ~IMatchSnapshot() = default;
  virtual void SaveMatchState() = 0;
  virtual void RestoreMatchState() = 0;
};

class CFrameConfirmSwitch {
 public:
  enum class Change { None, Saved, Restored };

  // Link mode 2 (peer to peer) changes nothing.
  Change OnFrameConfirm(bool confirmed, int linkMode, CMatchRandom& random, IMatchSnapshot* mode);
  bool IsConfirmed() const { return m_bConfirmed != 0; }
  void Reset() { m_bConfirmed = 1; }

 private:
  uint8_t m_bConfirmed = 1;
};
