#pragma once
// The map NPCs as the ball meets them: the ball tells them how its update
// and a shot ended and which surface it touched, and its path tests them as
// obstacles. The map NPC group implements this and stands in the world as
// its map NPC actor, where the ball finds it each step; the actors need not
// know the NPCs' types.
#include <cstdint>
#include <string>

#include "Engine/scene/BrelVec3.h"

class CCharacter;

class IBallNpcs {
 public:
  virtual ~IBallNpcs() = default;
  virtual void NotifyNpcs(int32_t code) = 0;
  virtual void SetSurfaceName(const std::string& s) = 0;
  // The NPC of the id when the segment from `from` to `to` meets it, `t`
  // where along it; null when there is no such NPC or it is missed.
  virtual const CCharacter* NpcOnBallPath(int32_t id, const BrelVec3& from, const BrelVec3& to, float& t) const = 0;
};
