#pragma once
// The scores a mission kept of each event kind.
#include <vector>

#include "mode/MissionScoring.h"

struct CMissionScoringTestAccess {
  static const std::vector<SMissionEventScore>& Scores(const CMissionScoring& s, int32_t kind) {
    switch (kind) {
      case kMissionEventItemTouch: return s.m_touches;
      case kMissionEventItemUse: return s.m_uses;
      case kMissionEventAction: return s.m_actions;
      default: return s.m_hits;
    }
  }
};
