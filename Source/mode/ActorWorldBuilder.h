#pragma once
// Builds a match world of real field players on the set-up's map: one
// CPlayer per slot at the map's start list (entry and formation row from
// his match record) with the map's placements of each period, dressed
// from his record's appearance ids in his team's kit, the
// minimal ball, the map's collision map for walls and ground. The builder
// owns the characters' context, so it must outlive the world's actors.
//
// With the set-up's match items on, the world also holds the item group
// and the map's item dropper, each player starts with the set-up's items
// and ultimate action, and the room's random drops fall in front of them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actor/ActorContext.h"
#include "actor/ItemSystem.h"
#include "actor/TeamKit.h"
#include "data/MapTable.h"
#include "game/MatchInput.h"
#include "mode/GameModeBase.h"

class CBall;
class CMapInfo;
class CPlayer;
struct SPlayerSetup;

class CActorWorldBuilder : public IMatchWorldBuilder {
 public:
  static constexpr const char* kDefaultCollisionFile = "./Resource/map/default/model/default_atari.col";
  static constexpr const char* kDefaultMapFolder = "./Resource/map/default/";
  // `collisionFile`: the map's collision map (empty: no walls or ground);
  // the default file means the collision the map's scene names.
  explicit CActorWorldBuilder(std::string collisionFile = kDefaultCollisionFile);
  ~CActorWorldBuilder() override;
  void Build(CMatchWorld& world, const SMatchSetup& setup) override;
  SActorContext& Context() { return m_ctx; }
  const CMapInfo* Map() const override { return m_ctx.mapInfo; }
  CBall* Ball() const { return m_ball; }
  // The match items of the last build (null when the set-up had none).
  CMatchItems* Items() { return m_ctx.items; }
  // False (and the error) when the collision file could not be read.
  bool CollisionLoaded() const { return static_cast<bool>(m_ctx.collision); }
  const std::string& Error() const { return m_error; }

 private:
  void AddItemActors(CMatchWorld& world);
  // The description of the set-up's map from the map table (the default
  // pitch for an id without an entry).
  CMapInfo* EmbeddedMap(int32_t mapId);
  // The map's start list of the set-up's players ("First" applied) and
  // one player's start and period placements from his entry.
  // BuildStartList gives each set-up slot's entry (-1: none).
  static std::vector<int32_t> BuildStartList(CMapInfo& map, const SMatchSetup& setup);
  static void PlaceFromStartList(CMapInfo& map, int32_t entry, SPlayerSetup& p);
  // A player's attributes from his look's record, else the settings'.
  static void SetAttributes(const SMatchPlayerLook* look, SPlayerSetup& p);
  // Sex from his record; dressed from its ids (his team's kit for a record
  // naming none), his shirt in his side's colour outside missions.
  void Dress(CPlayer& player, const SMatchPlayerLook* look, int32_t team);
  void ReadKits();
  void LoadCollision(const CMapInfo* map);
  std::string m_collisionFile;
  std::string m_loadedCollision;
  std::string m_embeddedFolder;
  std::string m_error;
  CTeamKits m_kits;
  bool m_kitsRead = false;
  SActorContext m_ctx;
  CMatchItems m_items;
  CBall* m_ball = nullptr;
  // The embedded map's description, read when the context names no map:
  // where its keepers stand.
  std::unique_ptr<CMapInfo> m_embeddedMap;
  int32_t m_embeddedKind = 0;  // the mode it was read for (files differ by mode)
};
