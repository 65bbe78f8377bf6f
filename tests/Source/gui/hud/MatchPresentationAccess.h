#pragma once
// The players' and keepers' parts of the match presentation, by the id of
// the actor they show: the program only steps them, the tests look at them.
#include <cstdint>

#include "gui/hud/MatchPresentation.h"

struct CMatchPresentationTestAccess {
  // Null: no part for that id (not followed, or gone).
  static const CPlayerPresentation* PlayerPart(const CMatchPresentation& p, int32_t id) {
    const auto it = p.m_players.find(id);
    return it == p.m_players.end() ? nullptr : it->second.get();
  }
  static const CKeeperPresentation* KeeperPart(const CMatchPresentation& p, int32_t id) {
    const auto it = p.m_keepers.find(id);
    return it == p.m_keepers.end() ? nullptr : it->second.get();
  }
};
