/*
 * Rebuilds the effect nodes when the mode's show counter differs from the last one seen, so Follow
 * can run each frame without piling up copies.
 */
#include "gui/hud/ResultEffectNode.h"

#include "game/ThrottledEffectNode.h"
#include "mode/GameModeBase.h"

void CResultEffectNode::Begin(const CGameModeBase& mode) {
  Clear();
  m_seenShows = mode.ResultShows();
}

void CResultEffectNode::Follow(const CGameModeBase& mode, float screenWidth, const MatchSoundSink& sound) {
  if (mode.ResultShows() != m_seenShows) {
    m_seenShows = mode.ResultShows();
    Clear();
    for (const SResultEffect& e : mode.ResultEffects()) {
      auto* node = new CThrottledEffectNode(BrelString(e.name), true);
      node->SetStrength(70.0f);
      node->Translate(BrelVec3(screenWidth * 0.5f, e.y, 0.0f));
      AddChild(node);
    }
    if (sound && mode.ResultSound()) sound("misc", mode.ResultSound(), BrelVec3(0.0f, 0.0f, 0.0f));
    return;
  }
  // Without a new show, an emptied list still removes the nodes; the child count spares repeated
  // clearing.
  if (mode.ResultEffects().empty() && GetChildCount() > 0) Clear();
}

void CResultEffectNode::Clear() { ReleaseChildren(); }
