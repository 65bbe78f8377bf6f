#pragma once
// Animation data: a length in animation frames (30 per second), a default
// loop flag, the origin track (root motion) and one pose track per animated
// bone. See FORMATS.md.
#include <vector>

#include "Engine/scene/BrelQuat.h"
#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"

class BrelAnimation {
 public:
  struct Key {
    float time = 0.0f;
    BrelVec3 position;
  };
  // A bone's local pose (relative to its parent bone) at a time.
  struct Pose {
    BrelVec3 position;
    BrelQuat rotation;
  };
  struct PoseKey {
    float time = 0.0f;
    Pose pose;
  };
  struct Track {
    BrelString bone;
    std::vector<PoseKey> keys;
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

  const std::vector<Track>& GetTracks() const { return tracks_; }
  // A new empty track for a bone; -1 when the bone already has one.
  int AddTrack(const BrelString& bone);
  // Keys of a track must come in non-decreasing time; false otherwise. The
  // rotation is kept on the side of the previous key's, so interpolation
  // takes the shorter way.
  bool AddPose(int track, float time, const Pose& pose);
  // A track's pose at a time: position linear, rotation normalised linear
  // between keys, clamped at the ends. A track without keys gives identity.
  Pose PoseAt(int track, float time) const;

 private:
  BrelString name_;
  float length_ = 0.0f;
  bool loop_ = false;
  std::vector<Key> keys_;
  std::vector<Track> tracks_;
};
