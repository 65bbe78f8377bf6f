#pragma once
// One playing instance of an animation on a node. Owned by its node; the
// pointer stays valid until the node removes it (a FadeOut with `remove`
// that reached weight 0, RemoveAllAnimations, a node-state copy that no
// longer has it, or the node's deletion).
//
// Units: time and fade lengths in animation frames (30 per second). Each
// update with frame time dt (seconds) adds dt * 30 * speed to the time of a
// playing, unpaused, unstopped controller, and moves the weight toward its
// fade target by dt * 30 / fade length of the full range. A looping
// animation wraps; a non-looping one stops at its length and IsStop becomes
// true. Setters return the controller so calls chain.
#include <memory>
#include <vector>

#include "Engine/scene/BrelAnimation.h"

class BrelNode;

class BrelAnimationController {
 public:
  static constexpr float FRAMES_PER_SECOND = 30.0f;

  explicit BrelAnimationController(std::shared_ptr<const BrelAnimation> animation);

  BrelAnimationController* Weight(float w);
  BrelAnimationController* Loop(bool loop);
  // Fades the weight to 1 over `frames`; with stopOthers the node's other
  // controllers fade out over the same time (removed at 0).
  BrelAnimationController* FadeIn(float frames, bool stopOthers);
  // Fades the weight to 0 over `frames`; with `remove` the node deletes the
  // controller when it reaches 0.
  BrelAnimationController* FadeOut(float frames, bool remove);
  BrelAnimationController* Play(float startTime);
  BrelAnimationController* Pause();
  BrelAnimationController* Resume();
  BrelAnimationController* Speed(float speed);
  BrelAnimationController* SetTime(float time);

  bool IsLoop() const { return loop_; }
  bool IsStop() const { return stopped_; }
  bool IsPlaying() const { return playing_ && !paused_ && !stopped_; }
  bool IsPaused() const { return paused_; }
  float GetTime() const { return time_; }
  float GetTimeMax() const;
  float GetSpeed() const { return speed_; }
  float GetWeight() const { return weight_; }
  bool IsRemovePending() const { return removeWhenDone_ && weight_ <= 0.0f && fadeRate_ == 0.0f; }
  const BrelString& GetName() const;
  const std::shared_ptr<const BrelAnimation>& GetAnimation() const { return animation_; }

  // One update step (called by the node). Returns the root motion of the
  // step (see FORMATS.md) in `motion`, and whether the time moved. Without
  // `wantMotion` the motion stays zero and the track is not sampled; the
  // clock, the fade and the return are the same.
  bool Advance(float dt, BrelVec3& motion, bool wantMotion = true);
  // Origin position at the current time.
  BrelVec3 GetOriginPosition() const;

  // The playing state as plain values, for byte snapshots of match actors.
  struct State {
    float time = 0.0f, speed = 1.0f, weight = 1.0f, fadeTarget = 1.0f, fadeRate = 0.0f;
    bool removeWhenDone = false, loop = false, playing = false, paused = false, stopped = false;
  };
  State GetState() const;
  void SetState(const State& s);

 private:
  friend class BrelNode;
  friend class BrelModelNode;
  // The state a new controller of `animation` has; the bone lookup's
  // storage is kept.
  void Reinit(std::shared_ptr<const BrelAnimation> animation);
  BrelNode* owner_ = nullptr;
  // Tells the owner that this controller may be taken out after a fade.
  void NoteRemoval();
  // The model bone of each of the animation's tracks (-1: not in the
  // model), worked out for the model `bonesOf_` by the model node.
  const void* bonesOf_ = nullptr;
  std::vector<int> trackBones_;

 public:
  // Room for a skeleton of n bones, so posing never grows the bone list.
  void ReserveBones(size_t n) { trackBones_.reserve(n); }

 private:
  std::shared_ptr<const BrelAnimation> animation_;
  float time_ = 0.0f;
  float speed_ = 1.0f;
  float weight_ = 1.0f;
  float fadeTarget_ = 1.0f;
  float fadeRate_ = 0.0f;  // weight change per animation frame; 0: no fade
  bool removeWhenDone_ = false;
  bool loop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool stopped_ = false;
};
