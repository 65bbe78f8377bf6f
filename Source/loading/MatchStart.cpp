#include "loading/MatchStart.h"

#include "net/client/GameRuleTable.h"

SMatchSetup ToWorldSetup(const CMatchSetup& setup, const MatchPlayerMap& computers, int32_t ownId, uint32_t seed,
                         const SMatchTiming& timing) {
  SMatchSetup w;
  w.ownId = ownId;
  w.mapId = setup.mapId == 0xFFFF ? -1 : setup.mapId;
  // Every slot in order, people and computer players alike (the maps are
  // ordered by slot and a slot is in one of them).
  MatchPlayerMap all = setup.players;
  for (const auto& [slot, p] : computers) all.emplace(slot, p);
  for (const auto& [slot, p] : all) w.slots.push_back({p.playerId, p.team});
  w.fps = timing.fps > 0 ? timing.fps : 60;
  w.matchFrames = timing.matchFrames;
  w.intro = (setup.introFlags & 0xFF) != 0;
  w.halfTime = timing.halfTime;
  w.countdown = timing.countdown;
  w.singlePeriod = timing.singlePeriod;
  w.seed = seed;
  w.fadeTime = timing.fadeTime;
  w.halfTimeSeconds = timing.halfTimeSeconds;
  w.redZoneRatio = timing.redZoneRatio;
  return w;
}

int NormalMatchExitType(const CMatchSetup& setup, int32_t endReason, bool replay, int& variant) {
  variant = 2;
  const uint16_t code = GameRuleCode(setup.gameType);
  if ((code & 0xF) == 5 || replay || (endReason != 1 && !setup.HasValidResult())) return 2;
  variant = endReason == 1 && setup.PlayerCount() > 2 ? 1 : 2;
  return 3;
}
