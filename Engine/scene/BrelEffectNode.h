#pragma once
// A node that plays an effect. Headless it keeps its effect, strength and
// the time it has run (seconds, advanced by each update).
#include "Engine/scene/BrelEffect.h"

class BrelEffectNode : public BrelNode {
 public:
  // `flag` is kept and passed on; the engine uses it for one-shot effects.
  BrelEffectNode(const BrelString& effectName, bool flag);
  const char* GetRuntimeClass() const override { return "BrelEffectNode"; }
  void SetStrength(float s) { strength_ = s; }
  float GetStrength() const { return strength_; }
  float GetRunTime() const { return time_; }
  bool GetFlag() const { return flag_; }
  const BrelEffectPtr& GetEffect() const { return effect_; }
  const BrelString& GetEffectName() const { return effectName_; }
  // Plays the effect again from its start (a node kept for reuse).
  virtual void Restart() { time_ = 0.0f; }

 protected:
  void UpdateSelf(float dt) override;
  BrelHierarchy* CloneSelf() const override;
  // For an effect whose course follows another clock than its updates.
  void SetRunTime(float t) { time_ = t; }

 private:
  BrelString effectName_;
  BrelEffectPtr effect_;
  bool flag_ = false;
  float strength_ = 1.0f;
  float time_ = 0.0f;
};
