#pragma once
// Map NPCs that take the ball into their hands and throw it (the diver,
// the temple monks): the holds-ball flag, taking and letting go.
#include <cstdint>

#include "npc/NpcBase.h"

class CNpcBallHolder : public CMapNpc {
 public:
  using CMapNpc::CMapNpc;
  // A phase reset: the ball is let go at the holder's next update.
  void Reset() override { m_bHoldsBall = 0; }

  bool HoldsBall() const { return m_bHoldsBall != 0; }
  // The ball stops and becomes the NPC's.
  void TakeBall();
  // The ball leaves the hands where it is (no throw).
  void ReleaseBall();
  // The flag drops and the ball is free for the throw's kick.
  void LetGoForThrow();
  // The point 1.0 ahead of the NPC.
  BrelVec3 AheadPoint() const;

 protected:
  void SaveHold(CStateWriter& out) const { out.U8(m_bHoldsBall); }
  void RestoreHold(CStateReader& in) { m_bHoldsBall = in.U8() != 0 ? 1 : 0; }

 private:
  uint8_t m_bHoldsBall = 0;
};

// The animation time of a state that counts its steps: the controller's
// while it plays, else the steps at 30 frames a second (a headless match
// has no animation lengths).
float NpcAnimationTime(const CCharacter& c, int32_t steps);
// Passing a keyframe this step: last <= frame < now.
inline bool NpcPassed(float last, float now, float frame) { return last <= frame && now > frame; }
// A once-played animation has stopped: the controller's word while it
// plays, else `length` frames of counted steps.
bool NpcOnceStopped(const CCharacter& c, int32_t steps, float length);
