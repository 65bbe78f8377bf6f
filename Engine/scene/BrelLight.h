/*
 * Stores a light's kind, diffuse colour and direction on a scene node; the setters only record,
 * and the kind is fixed at construction.
 */
#pragma once
// A light (recorded state headless).
#include "Engine/scene/BrelNode.h"

class BrelLight : public BrelNode {
 public:
  enum Type { DIRECTIONAL = 0, POINT = 1, SPOT = 2 };
  explicit BrelLight(const BrelString& name = BrelString("Light"), Type type = DIRECTIONAL)
      : BrelNode(name), type_(type) {}
  const char* GetRuntimeClass() const override { return "BrelLight"; }
  Type GetType() const { return type_; }
  void SetDiffuse(const BrelColor& c) { diffuse_ = c; }
  const BrelColor& GetDiffuse() const { return diffuse_; }
  void SetDirection(const BrelVec3& d) { direction_ = d; }
  const BrelVec3& GetDirection() const { return direction_; }

 private:
  Type type_;
  BrelColor diffuse_;
  // Points straight down until SetDirection replaces it; that setter stores the vector as given,
  // without normalising.
  BrelVec3 direction_{0.0f, -1.0f, 0.0f};
};
