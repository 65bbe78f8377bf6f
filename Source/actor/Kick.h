#pragma once
// What the field player's kicks and passes read: the game-setting values
// of the kick (with the built-in values that stand until setting.xml
// replaces them) and the kick and pass tuning values by id (the cached
// tuning table, else the built-in value below, so a headless match never
// asks for a missing value in the middle of the simulation).
#include <cstdint>

#include "actor/ActorContext.h"

class CActionRegistry;
class CCharacter;
class CPlayer;

struct SKickSettings {
  float kickPowerMin = 15.0f;
  float playerPowerSpeed = 1.2f;
  float taskKickDelay = 24.0f;  // animation frames into "kick"
  float taskPassDelay = 9.0f;   // animation frames into the passes
  float passAreaLimit = 0.6f;   // radians
  float passPowerLimit = 25.0f;
  float nearDistance = 0.6f;

  static SKickSettings Current();
};

// Tuning value `id` of the kick and pass rules.
float KickTuning(int id);

// The goalkeeper of `team` in the context's world, or null.
const CCharacter* FindGoalKeeper(const SActorContext& ctx, int32_t team);

// The kick's contact effect and sound (action group), noted for the
// presentation at the kick moment, before the ball leaves the foot.
void NoteKickContact(const CPlayer& kicker, const char* effect, const char* sound);

// Fills `registry` with the kicking and passing actions.
void RegisterPlayerKickActions(CActionRegistry& registry);
