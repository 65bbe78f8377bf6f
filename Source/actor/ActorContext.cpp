/*
 * Answers the characters' questions about the match from the world, its flow state and the player
 * map, with a fixed answer where the context has no world.
 */
#include "actor/ActorContext.h"

#include <iterator>

#include "data/GameSetting.h"
#include "game/MatchWorld.h"

SActorSettings SActorSettings::FromGameSetting() {
  SActorSettings s;
  // Without loaded settings the built-in values stand; rushFury keeps its built-in value in either
  // case.
  if (g_pGameSetting == nullptr) return s;
  const CGameSetting& g = *g_pGameSetting;
  s.gravity = g.gravity;
  s.fps = g.fps > 0 ? static_cast<int32_t>(g.fps) : 60;
  s.furyMax = g.furyMax;
  s.practiseFuryIncMultiple = g.PractiseFuryIncMultiple;
  s.nearDistance = g.NearDistance;
  s.farDistance = g.FarDistance;
  s.playerCoolTime = g.PlayerCoolTime;
  s.cameraZoomNormal = g.cameraZoomNormal;
  s.cameraZoomIn1 = g.cameraZoomIn1;
  s.cameraZoomIn2 = g.cameraZoomIn2;
  return s;
}

BrelPhyMap* SActorContext::PhyMap(int32_t mask) const {
  if (!collision) return nullptr;
  // The layer is set on the shared map itself, so it holds only until the next call: finish the
  // queries for one mask before asking for another.
  collision->SetCollideLayer(mask);
  return collision.get();
}

int32_t SActorContext::PlayerIndex(uint32_t id) const {
  const auto it = players.find(id);
  if (it == players.end()) return -1;
  // With ids 3, 7 and 12, id 7 has index 1; adding a player with a lower id shifts the indexes
  // after him.
  const auto rank = std::distance(players.begin(), it);
  return rank <= matchindex::kMax ? static_cast<int32_t>(rank) : -1;
}

CPlayer* SActorContext::PlayerAtIndex(int32_t index) const {
  if (index < 0 || index > matchindex::kMax || static_cast<size_t>(index) >= players.size()) return nullptr;
  return std::next(players.begin(), index)->second;
}

int32_t SActorContext::Rand() const { return world != nullptr ? world->Random().Rand() : 0; }
float SActorContext::RandFloat() const { return world != nullptr ? world->Random().RandFloat() : 0.0f; }
uint32_t SActorContext::Frame() const { return world != nullptr ? world->Frame() : 0; }
int32_t SActorContext::Phase() const { return world != nullptr ? world->Flow().phase : 1; }
bool SActorContext::GoalFlag() const { return world != nullptr && world->Flow().goalInProgress != 0; }
// Unlike the other flags, this one is true without a world.
bool SActorContext::Running() const { return world == nullptr || world->Flow().worldRun != 0; }

int32_t SActorContext::ScoreDifference(int32_t team) const {
  if (world == nullptr || team < 0 || team > 1) return 0;
  const SMatchFlowState& f = world->Flow();
  // At 3 to 1, team 0 gets 2 and team 1 gets -2.
  return f.score[team] - f.score[1 - team];
}

bool SActorContext::PlayInput() const { return world != nullptr && world->Flow().playInput != 0; }
