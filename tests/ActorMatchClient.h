#pragma once
// One client's normal-mode match over the real actors: what the two-client
// lockstep tests run side by side.
#include "mode/ActorWorldBuilder.h"
#include "mode/GameModeBase.h"

struct SActorMatchClient {
  explicit SActorMatchClient(const SMatchSetup& setup) {
    mode.EnterMatch();
    ok = mode.CreateWorld(setup, builder);
    mode.LinkScene();
  }
  CActorWorldBuilder builder;  // outlives the mode's actors
  CGameModeBase mode{1};
  bool ok = false;
};
