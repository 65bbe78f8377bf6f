#pragma once
// What the tests read of a loaded map that the match itself takes another
// way (the ball and the keepers read the goal gates as they are).
#include <cstdint>

#include "game/MapInfo.h"

struct CMapInfoTestAccess {
  // The first goal gate whose side is `team` in the current half; zero
  // without one.
  static BrelVec3 GoalPosition(const CMapInfo& map, int32_t team) {
    for (const GoalGateRecord& g : map.m_goalGates)
      if (g.sideTeam == team) return g.position;
    return BrelVec3::ZERO;
  }
};
