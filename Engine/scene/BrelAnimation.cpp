#include "Engine/scene/BrelAnimation.h"

bool BrelAnimation::AddKey(float time, const BrelVec3& position) {
  if (!keys_.empty() && time < keys_.back().time) return false;
  keys_.push_back({time, position});
  return true;
}

BrelVec3 BrelAnimation::OriginAt(float time) const {
  if (keys_.empty()) return BrelVec3::ZERO;
  if (time <= keys_.front().time) return keys_.front().position;
  if (time >= keys_.back().time) return keys_.back().position;
  // Binary search for the last key at or before `time`.
  size_t lo = 0, hi = keys_.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (keys_[mid].time <= time) lo = mid;
    else hi = mid;
  }
  const Key& a = keys_[lo];
  const Key& b = keys_[hi];
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.position;
  const float f = (time - a.time) / span;
  return a.position + (b.position - a.position) * f;
}
