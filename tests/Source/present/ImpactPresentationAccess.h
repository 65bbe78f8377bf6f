#pragma once
// The effects the impacts played, read in place: the program only shows
// them, the tests check which ones came and in what order.
#include <string>
#include <vector>

#include "present/ImpactPresentation.h"

struct CImpactPresentationTestAccess {
  // The first effect names played, in order (repeats kept).
  static std::vector<std::string> EffectsMade(const CImpactPresentation& p) {
    std::vector<std::string> out;
    for (uint16_t i : p.m_made) out.push_back(p.m_names[i]);
    return out;
  }
};
