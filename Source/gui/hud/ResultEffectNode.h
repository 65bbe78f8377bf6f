#pragma once
// The result-effect node of a running match's HUD view: the effects a
// mission's or a quest's result shows, each centred across the screen at
// its height with strength 70, placed once each time the mode shows a
// result (with its sound) and taken away when the mode clears them.
#include <cstdint>

#include "Engine/scene/BrelNode.h"
#include "game/MatchSound.h"

class CGameModeBase;

class CResultEffectNode : public BrelNode {
 public:
  CResultEffectNode() : BrelNode("RESULT_EFFECT_NODE") {}
  // A new match: a result the mode showed before is not shown again.
  void Begin(const CGameModeBase& mode);
  // Once a frame.
  void Follow(const CGameModeBase& mode, float screenWidth, const MatchSoundSink& sound);
  // Deletes the effects.
  void Clear();

 private:
  uint32_t m_seenShows = 0;
};
