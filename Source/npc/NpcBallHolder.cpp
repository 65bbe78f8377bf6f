/*
 * Keeps an NPC's holds-ball flag and the ball's carrier in step, and gives states that count their
 * steps an animation clock. Taking sets both sides; releasing drops the flag first, then frees the
 * ball.
 */
#include "npc/NpcBallHolder.h"

#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"

void CNpcBallHolder::TakeBall() {
  if (auto* ball = dynamic_cast<CBall*>(m_ctx.ball)) {
    ball->ClearKickState();
    ball->SetCarrier(this);
  }
  m_bHoldsBall = 1;
}

void CNpcBallHolder::ReleaseBall() {
  m_bHoldsBall = 0;
  // Another actor may carry the ball by now, so its carrier is cleared only when both kind and id
  // match this NPC.
  if (auto* ball = dynamic_cast<CBall*>(m_ctx.ball);
      ball != nullptr && ball->HolderKind() == GetActorKind() && ball->HolderId() == Id())
    ball->SetCarrier(nullptr);
}

void CNpcBallHolder::LetGoForThrow() { ReleaseBall(); }

BrelVec3 CNpcBallHolder::AheadPoint() const {
  return BrelVec3(m_position.x + BrelMath::Sin(m_yaw), m_position.y, m_position.z + BrelMath::Cos(m_yaw));
}

float NpcAnimationTime(const CCharacter& c, int32_t steps) {
  // An animation without frames (a model not loaded) keeps no time.
  if (const BrelAnimationController* ctl = c.AnimController(); ctl != nullptr && ctl->IsPlaying() && ctl->GetTimeMax() > 0.0f)
    return ctl->GetTime();
  const int32_t fps = c.Context().settings.fps > 0 ? c.Context().settings.fps : 60;
  // At 60 fps, 90 steps give 90 * 30 / 60 = 45 animation frames.
  return static_cast<float>(steps) * 30.0f / static_cast<float>(fps);
}

bool NpcOnceStopped(const CCharacter& c, int32_t steps, float length) {
  const BrelAnimationController* ctl = c.AnimController();
  if (ctl != nullptr && ctl->IsPlaying() && ctl->GetTimeMax() > 0.0f) return false;
  return NpcAnimationTime(c, steps) >= length;
}
