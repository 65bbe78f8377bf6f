#pragma once
// The engine effect node as which the match creates its visual effects.
// Least form: it advances every update with the frame time; the slower
// processor tier's every-third-frame update comes with the match effects.
#include "Engine/scene/BrelEffectNode.h"

class CThrottledEffectNode : public BrelEffectNode {
 public:
  CThrottledEffectNode(const BrelString& effectName, bool flag) : BrelEffectNode(effectName, flag) {}
  const char* GetRuntimeClass() const override { return "CThrottledEffectNode"; }
};
