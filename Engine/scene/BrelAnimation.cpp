#include "Engine/scene/BrelAnimation.h"

#include <utility>

namespace {

// The keys either side of `time` in a non-empty list sorted by time, and
// the fraction `f` of the way from the first to the second (0: the first
// alone, which is also what the ends clamp to).
template <class K>
std::pair<const K*, const K*> Bracket(const std::vector<K>& keys, float time, float& f) {
  f = 0.0f;
  if (time <= keys.front().time) return {&keys.front(), &keys.front()};
  if (time >= keys.back().time) return {&keys.back(), &keys.back()};
  // Binary search for the last key at or before `time`.
  size_t lo = 0, hi = keys.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (keys[mid].time <= time) lo = mid;
    else hi = mid;
  }
  const float span = keys[hi].time - keys[lo].time;
  if (span <= 0.0f) return {&keys[hi], &keys[hi]};
  f = (time - keys[lo].time) / span;
  return {&keys[lo], &keys[hi]};
}

}  // namespace

bool BrelAnimation::AddKey(float time, const BrelVec3& position) {
  if (!keys_.empty() && time < keys_.back().time) return false;
  keys_.push_back({time, position});
  return true;
}

BrelVec3 BrelAnimation::OriginAt(float time) const {
  if (keys_.empty()) return BrelVec3::ZERO;
  float f = 0.0f;
  const auto [a, b] = Bracket(keys_, time, f);
  return f == 0.0f ? a->position : a->position + (b->position - a->position) * f;
}

int BrelAnimation::AddTrack(const BrelString& bone) {
  for (const Track& t : tracks_)
    if (t.bone == bone) return -1;
  tracks_.push_back({bone, {}});
  return static_cast<int>(tracks_.size()) - 1;
}

bool BrelAnimation::AddPose(int track, float time, const Pose& pose) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return false;
  std::vector<PoseKey>& keys = tracks_[static_cast<size_t>(track)].keys;
  if (!keys.empty() && time < keys.back().time) return false;
  Pose p = pose;
  p.rotation = pose.rotation.Normalized();
  if (!keys.empty()) p.rotation = p.rotation.Near(keys.back().pose.rotation);
  keys.push_back({time, p});
  return true;
}

BrelAnimation::Pose BrelAnimation::PoseAt(int track, float time) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return {};
  const std::vector<PoseKey>& keys = tracks_[static_cast<size_t>(track)].keys;
  if (keys.empty()) return {};
  float f = 0.0f;
  const auto [a, b] = Bracket(keys, time, f);
  if (f == 0.0f) return a->pose;
  return {a->pose.position + (b->pose.position - a->pose.position) * f,
          BrelQuat::Nlerp(a->pose.rotation, b->pose.rotation, f)};
}
