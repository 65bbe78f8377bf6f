/*
 * Detects changes between confirmed and unconfirmed frames and saves or restores the match on
 * them.
 */
#include "net/lockstep/FrameConfirmSwitch.h"

#include "net/lockstep/MatchRandom.h"

CFrameConfirmSwitch::Change CFrameConfirmSwitch::OnFrameConfirm(bool confirmed, int linkMode, CMatchRandom& random,
                                                                IMatchSnapshot* mode) {
  if (linkMode == 2) return Change::None;
  Change change = Change::None;
  // Only a change of the flag acts: true, false, false, true from a reset gives None, Saved, None,
  // Restored.
  if (!m_bConfirmed && confirmed) {
    random.RestoreRandState();
    change = Change::Restored;
  } else if (m_bConfirmed && !confirmed) {
    random.SaveRandState();
    change = Change::Saved;
  }
  m_bConfirmed = confirmed ? 1 : 0;
  if (mode != nullptr) {
    if (change == Change::Saved) mode->SaveMatchState();
    if (change == Change::Restored) mode->RestoreMatchState();
  }
  return change;
}
