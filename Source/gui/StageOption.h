#pragma once
// The options screen (slot 24). Not built yet beyond the toon field and
// ApplySettings that the GUI state's toon switch uses.
#include "gui/EmptyStage.h"

class CStageOption : public CEmptyStage {
 public:
  CStageOption() : CEmptyStage(24, "option", "CStageOption") {}
  // Applies the screen's settings for the current option type.
  void ApplySettings() { ++m_nApplyCount; }

  int m_nToon = 0;
  int m_nApplyCount = 0;
};
