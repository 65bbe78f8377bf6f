#pragma once
// The sounds the match's presentation plays, named by the sound manager's
// group ("action", "system", "keeper", "misc", "spectator", "special")
// and the sound's file name. The presentation plays them when it sees the
// world change; the simulation never waits on or reads a sound.
#include <functional>

#include "Engine/scene/BrelVec3.h"

// Where the presentation's sounds go (tests record them).
using MatchSoundSink = std::function<void(const char* group, const char* name, const BrelVec3& at)>;

// Plays a sound of a group at a place through the sound manager (3D range
// 1 to 20). False, and nothing plays, without a sound manager or for a
// group or name the manager does not register.
bool PlayGroupSound(const char* group, const char* name, const BrelVec3& at);

// The sink that plays through the sound manager.
MatchSoundSink SoundManagerSink();
