#pragma once
// Animation data: a length in animation frames (30 per second), a default
// loop flag and the origin track (root motion). See FORMATS.md.
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"

class BrelAnimation {
 public:
  struct Key {
    float time = 0.0f;
    BrelVec3 position;
  };

  BrelAnimation() = default;
  BrelAnimation(const BrelString& name, float length, bool loop) : name_(name), length_(length), loop_(loop) {}

  const BrelString& GetName() const { return name_; }
  float GetLength() const { return length_; }
  bool IsLoop() const { return loop_; }
  const std::vector<Key>& GetKeys() const { return keys_; }
  bool HasOrigin() const { return !keys_.empty(); }
  // Keys must come in non-decreasing time; false (and not added) otherwise.
  bool AddKey(float time, const BrelVec3& position);
  // Origin track position at a time (linear between keys, clamped at ends).
  BrelVec3 OriginAt(float time) const;

 private:
  BrelString name_;
  float length_ = 0.0f;
  bool loop_ = false;
  std::vector<Key> keys_;
};
