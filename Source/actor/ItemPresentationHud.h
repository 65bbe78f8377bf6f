#pragma once
// What match items put on the own player's screen: the mama call, the
// dizzy glasses and the big mama's picture as screen effects on the HUD,
// and the item sounds that go with them (the glasses, the big mama, the
// gas). A screen effect stands while the item's timed effect that brought
// it is on its carrier, so it starts and stops with the item's duration.
//
// Presentation only, read from confirmed steps: a predicted or rolled-back
// frame never shows an effect twice, and nothing here is in the match state.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelVec3.h"

class CMatchWorld;
class CThrottledEffectNode;

class CItemScreenEffects {
 public:
  CItemScreenEffects() = default;
  ~CItemScreenEffects();
  CItemScreenEffects(const CItemScreenEffects&) = delete;
  CItemScreenEffects& operator=(const CItemScreenEffects&) = delete;

  // The HUD node the screen effects hang under (null: none are drawn, but
  // they are still followed). The HUD may delete its children at any time.
  void SetHudRoot(BrelNode* root);
  // After each confirmed step.
  void AfterConfirmedStep(const CMatchWorld& world);

  // For the tests: the screen effects made (in order), those standing now,
  // and the item sounds asked for (in order).
  const std::vector<std::string>& Made() const { return m_made; }
  bool Showing(const std::string& effect) const { return m_showing.count(effect) != 0; }
  const std::vector<std::string>& Sounds() const { return m_sounds; }

 private:
  class CAnchor;
  struct SShown {
    CThrottledEffectNode* node = nullptr;  // under the anchor; null without a HUD
  };
  void Show(const std::string& effect, float strength, float x, float y, float z);
  void Hide(const std::string& effect);
  // An item sound at a place: the sound manager's handle, its name.
  void Sound(int handle, const char* name, const BrelVec3& at);
  void AnchorGone();

  CAnchor* m_anchor = nullptr;  // owned by the HUD root once attached
  std::map<std::string, SShown> m_showing;
  // Timed item effects counted last confirmed step: (actor kind, id, item).
  std::map<std::tuple<int32_t, int32_t, int32_t>, int> m_seenEffects;
  std::set<int32_t> m_seenTraps;  // gas traps by group id
  std::map<int32_t, int32_t> m_seenFirstItem;  // player id: first carried item
  std::map<int32_t, int> m_seenItemCount;
  std::vector<std::string> m_made;
  std::vector<std::string> m_sounds;
};
