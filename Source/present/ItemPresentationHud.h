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
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelVec3.h"
#include "actor/SeenTable.h"
#include "present/RecentNames.h"

class CCharacter;
class CMatchWorld;
class CThrottledEffectNode;

class CItemScreenEffects {
 public:
  CItemScreenEffects();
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
  const std::vector<std::string>& Made() const { return m_made.List(); }
  bool Showing(std::string_view effect) const { return m_showing.find(effect) != m_showing.end(); }
  const std::vector<std::string>& Sounds() const { return m_sounds.List(); }

 private:
  class CAnchor;
  struct SShown {
    CThrottledEffectNode* node = nullptr;  // under the anchor; null without a HUD
  };
  void Show(std::string_view effect, float strength, float x, float y, float z);
  void Hide(std::string_view effect);
  // An item sound at a place: the sound manager's handle, its name.
  void Sound(int handle, const char* name, const BrelVec3& at);
  void AnchorGone();

  CAnchor* m_anchor = nullptr;  // owned by the HUD root once attached
  struct SSeenItems {
    int count = 0;
    int32_t first = 0;  // the first carried item
  };
  std::map<std::string, SShown, std::less<>> m_showing;
  // Timed item effects counted last confirmed step: (actor kind, id, item).
  CSeenTable<std::tuple<int32_t, int32_t, int32_t>, int> m_seenEffects;
  CSeenTable<int32_t, bool> m_seenTraps;         // gas traps by group id
  CSeenTable<int32_t, SSeenItems> m_seenItems;   // by player id
  std::vector<const CCharacter*> m_carriers;     // players and keepers, in world order (kept for its capacity)
  CRecentNames m_made;
  CRecentNames m_sounds;
};
