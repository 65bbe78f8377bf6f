/*
 * Runs the clock, the weight fade and the root motion of one animation instance. The chained
 * setters only change fields. Advance later spends them, moving the weight first and the time
 * second, so a paused or stopped controller still fades. Removal is left to the owning node: a
 * fade-out raises a flag on it, and IsRemovePending tells when the fade has ended.
 */
#include "Engine/scene/BrelAnimationController.h"

#include "Engine/scene/BrelNode.h"

namespace {
// Static storage, so that GetName can return a reference when there is no animation.
const BrelString kNoName;
}

BrelAnimationController::BrelAnimationController(std::shared_ptr<const BrelAnimation> animation)
    : animation_(std::move(animation)) {
  loop_ = animation_ ? animation_->IsLoop() : false;
}

// The assignment puts every field back to its default, owner_ included. Until the owner is set
// again, NoteRemoval and the stopOthers part of FadeIn do nothing.
void BrelAnimationController::Reinit(std::shared_ptr<const BrelAnimation> animation) {
  std::vector<int> bones = std::move(trackBones_);
  *this = BrelAnimationController(std::move(animation));
  // The old entries belong to the previous animation's tracks; clear drops them but keeps the
  // capacity that ReserveBones set up.
  bones.clear();
  trackBones_ = std::move(bones);
}

const BrelString& BrelAnimationController::GetName() const { return animation_ ? animation_->GetName() : kNoName; }

float BrelAnimationController::GetTimeMax() const { return animation_ ? animation_->GetLength() : 0.0f; }

// Ends a running fade, which would otherwise pull the weight away again on the next Advance. A
// pending remove request stays in force.
BrelAnimationController* BrelAnimationController::Weight(float w) {
  weight_ = w;
  fadeRate_ = 0.0f;
  fadeTarget_ = w;
  return this;
}

BrelAnimationController* BrelAnimationController::Loop(bool loop) {
  loop_ = loop;
  return this;
}

BrelAnimationController* BrelAnimationController::FadeIn(float frames, bool stopOthers) {
  removeWhenDone_ = false;
  fadeTarget_ = 1.0f;
  if (frames <= 0.0f || weight_ >= 1.0f) {
    weight_ = 1.0f;
    fadeRate_ = 0.0f;
  } else {
    // The rate is for the full range, not the distance left: from weight 0.5, a 10 frame fade
    // arrives after 5 frames.
    fadeRate_ = 1.0f / frames;
  }
  if (stopOthers && owner_) owner_->FadeOutOthers(this, frames);
  return this;
}

void BrelAnimationController::NoteRemoval() {
  if (removeWhenDone_ && owner_) owner_->mayRemove_ = true;
}

BrelAnimationController* BrelAnimationController::FadeOut(float frames, bool remove) {
  removeWhenDone_ = remove;
  NoteRemoval();
  fadeTarget_ = 0.0f;
  if (frames <= 0.0f || weight_ <= 0.0f) {
    weight_ = 0.0f;
    fadeRate_ = 0.0f;
  } else {
    fadeRate_ = 1.0f / frames;
  }
  return this;
}

// Clearing stopped_ is what lets a finished animation run again; SetTime alone leaves it stopped.
BrelAnimationController* BrelAnimationController::Play(float startTime) {
  time_ = startTime;
  playing_ = true;
  paused_ = false;
  stopped_ = false;
  return this;
}

BrelAnimationController* BrelAnimationController::Pause() {
  paused_ = true;
  return this;
}

BrelAnimationController* BrelAnimationController::Resume() {
  paused_ = false;
  return this;
}

BrelAnimationController* BrelAnimationController::Speed(float speed) {
  speed_ = speed;
  return this;
}

BrelAnimationController* BrelAnimationController::SetTime(float time) {
  time_ = time;
  return this;
}

BrelVec3 BrelAnimationController::GetOriginPosition() const {
  return animation_ ? animation_->OriginAt(time_) : BrelVec3::ZERO;
}

bool BrelAnimationController::Advance(float dt, BrelVec3& motion, bool wantMotion) {
  motion = BrelVec3::ZERO;
  const float frames = dt * FRAMES_PER_SECOND;
  // Fade first: its clock is the unscaled frame count.
  if (fadeRate_ != 0.0f) {
    const float step = fadeRate_ * frames;
    if (fadeTarget_ > weight_) {
      weight_ += step;
      // Landing exactly on the target and zeroing the rate marks the fade as over, which
      // IsRemovePending tests.
      if (weight_ >= fadeTarget_) {
        weight_ = fadeTarget_;
        fadeRate_ = 0.0f;
      }
    } else {
      weight_ -= step;
      if (weight_ <= fadeTarget_) {
        weight_ = fadeTarget_;
        fadeRate_ = 0.0f;
      }
    }
  }
  if (!playing_ || paused_ || stopped_) return false;
  const float len = GetTimeMax();
  const float t0 = time_;
  float t1 = t0 + frames * speed_;
  if (!(t1 - t1 == 0.0f)) return false;  // a non-finite step never moves the clock
  const BrelAnimation* a = animation_.get();
  // A null animation also ends here, as its length reads as 0, so `a` can be used below.
  if (len <= 0.0f) {
    time_ = 0.0f;
    if (!loop_) stopped_ = true;
    return t1 != t0;
  }
  // The clock moves the same way whether or not the motion is read; the
  // track is only sampled for a caller that uses it.
  if (loop_) {
    // Motion is summed on both sides of the seam. With length 30, a step from 28 to 33 gives
    // origin(30) - origin(28) plus origin(3) - origin(0).
    if (t1 >= len) {
      BrelVec3 m;
      if (wantMotion) m = a->OriginAt(len) - a->OriginAt(t0);
      t1 -= len;
      // A step of more than one length wraps again, each whole turn adding
      // the track's full displacement.
      if (t1 >= len) {
        // With length 10, a step from 8 to 35 leaves 25 after the first wrap, so 2 turns and time
        // 5. The cap keeps the cast within int64_t.
        const float turns = static_cast<float>(static_cast<int64_t>(t1 / len < 1e9f ? t1 / len : 1e9f));
        if (wantMotion) m += (a->OriginAt(len) - a->OriginAt(0.0f)) * turns;
        t1 -= turns * len;
        while (t1 >= len) t1 -= len;
        if (t1 < 0.0f) t1 = 0.0f;
      }
      if (wantMotion) motion = m + (a->OriginAt(t1) - a->OriginAt(0.0f));
    } else if (t1 < 0.0f) {
      BrelVec3 m;
      if (wantMotion) m = a->OriginAt(0.0f) - a->OriginAt(t0);
      t1 += len;
      if (t1 < 0.0f) {
        // Truncation rounds toward zero, hence the extra turn: with length 10, a step from 2 to
        // -27 leaves -17, so 1 + 1 turns and time 3.
        const float turns = static_cast<float>(static_cast<int64_t>(-t1 / len < 1e9f ? -t1 / len : 1e9f)) + 1.0f;
        if (wantMotion) m += (a->OriginAt(0.0f) - a->OriginAt(len)) * turns;
        t1 += turns * len;
        while (t1 < 0.0f) t1 += len;
        if (t1 >= len) t1 = 0.0f;
      }
      if (wantMotion) motion = m + (a->OriginAt(t1) - a->OriginAt(len));
    } else if (wantMotion) {
      motion = a->OriginAt(t1) - a->OriginAt(t0);
    }
  } else {
    // The step that reaches an end still returns true, with only the motion up to that end; later
    // calls return false.
    if (t1 >= len) {
      t1 = len;
      stopped_ = true;
    } else if (t1 < 0.0f) {
      t1 = 0.0f;
      stopped_ = true;
    }
    if (wantMotion) motion = a->OriginAt(t1) - a->OriginAt(t0);
  }
  time_ = t1;
  return true;
}

BrelAnimationController::State BrelAnimationController::GetState() const {
  State s;
  s.time = time_;
  s.speed = speed_;
  s.weight = weight_;
  s.fadeTarget = fadeTarget_;
  s.fadeRate = fadeRate_;
  s.removeWhenDone = removeWhenDone_;
  s.loop = loop_;
  s.playing = playing_;
  s.paused = paused_;
  s.stopped = stopped_;
  return s;
}

// The state carries no animation, so it fits only a controller of the same one. NoteRemoval must
// follow the removeWhenDone_ assignment it reads.
void BrelAnimationController::SetState(const State& s) {
  time_ = s.time;
  speed_ = s.speed;
  weight_ = s.weight;
  fadeTarget_ = s.fadeTarget;
  fadeRate_ = s.fadeRate;
  removeWhenDone_ = s.removeWhenDone;
  NoteRemoval();
  loop_ = s.loop;
  playing_ = s.playing;
  paused_ = s.paused;
  stopped_ = s.stopped;
}
