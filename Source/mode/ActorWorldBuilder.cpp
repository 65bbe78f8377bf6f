#include "mode/ActorWorldBuilder.h"

#include <fstream>
#include <iterator>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "actor/ActorGroup.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemActors.h"
#include "actor/Player.h"
#include "actor/TeamKit.h"
#include "data/DataServices.h"
#include "data/GameDataManager.h"
#include "data/MapTable.h"
#include "game/MapInfo.h"
#include "game/MatchResourceGroups.h"
#include "game/MatchWorld.h"
#include "mode/MissionScene.h"
#include "npc/MapNpcGroup.h"
#include "npc/Spectators.h"

CActorWorldBuilder::CActorWorldBuilder(std::string collisionFile) : m_collisionFile(std::move(collisionFile)) {}

CActorWorldBuilder::~CActorWorldBuilder() = default;

void CActorWorldBuilder::Build(CMatchWorld& world, const SMatchSetup& setup) {
  m_ctx.world = &world;
  m_ctx.settings = SActorSettings::FromGameSetting();
  m_ctx.settings.fps = setup.fps > 0 ? setup.fps : 60;
  m_ctx.localPlayerId = setup.ownId;
  m_ctx.players.clear();
  m_ctx.items = nullptr;
  if (setup.items.enabled) {
    m_items.Load(setup.items, m_ctx.settings.fps);
    m_items.SetGroup(nullptr);
    m_ctx.items = &m_items;
    m_ctx.itemsForbidden = m_items.ItemsForbidden();
  }
  // Headless runs have no match loading before them: the player model's
  // group is made here when it is missing.
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (!groups.IsExistsResourceGroup("Player")) {
    groups.CreateResourceGroup("Player");
    groups.AddResourceLocation("./Resource/character/player", "FileSystem", "Player", true);
  }
  // The map the set-up names (its entry of the map table when the caller
  // put none into the context), read before anything stands on it. The
  // context keeps it: the NPCs' ground reactions, the seat lists and the
  // item filter of drop pools read it.
  if (m_ctx.mapInfo == m_embeddedMap.get()) m_ctx.mapInfo = nullptr;
  const CMapInfo* map = m_ctx.mapInfo != nullptr ? m_ctx.mapInfo : EmbeddedMap(setup.mapId);
  m_ctx.mapInfo = map;
  // The match's resource groups from its map (the mission mode registers
  // its own with its map).
  if (m_ctx.modeKind != 3) {
    const bool data = g_pGameDataManager != nullptr && !g_pGameDataManager->GetDataRoot().empty();
    CMatchResourceGroups::LoadResourceGroups(*map, BrelString(data ? g_pGameDataManager->GetDataRoot() : "./Resource/1033"));
  }
  LoadCollision(map);
  // Outside missions (their processes place the cast) the players start
  // at the map's start list: entry and formation row from their records.
  CMapInfo* starts = m_ctx.modeKind == 3 ? nullptr : EmbeddedMap(setup.mapId);
  const std::vector<int32_t> entries = starts != nullptr ? BuildStartList(*starts, setup) : std::vector<int32_t>{};
  int32_t order[2] = {0, 0};
  for (size_t n = 0; n < setup.slots.size(); ++n) {
    const SMatchSlot& s = setup.slots[n];
    SPlayerSetup p;
    p.id = static_cast<uint32_t>(s.playerId);
    p.statId = s.playerId;
    p.team = s.team == 1 ? 1 : 0;
    p.name = setup.LabelName(s.playerId);
    const int32_t k = order[p.team]++;
    // Three across, rows further back; team 0 in z < 0 facing +z.
    const float x = static_cast<float>(k % 3 - 1) * 4.0f;
    const float z = 4.0f + static_cast<float>(k / 3) * 4.0f + (k % 3 == 1 ? 2.0f : 0.0f);
    p.start[0] = p.team == 0 ? x : -x;
    p.start[2] = p.team == 0 ? -z : z;
    p.startYaw = p.team == 0 ? 0.0f : BrelMath::PI;
    if (starts != nullptr) PlaceFromStartList(*starts, entries[n], p);
    SetAttributes(setup.FindLook(s.playerId), p);
    if (const SMatchPlayerItems* items = setup.items.enabled ? setup.items.Find(s.playerId) : nullptr) {
      p.ultimateId = items->ultimateId;
      for (int i = 0; i < 3; ++i) p.initialItems[i] = items->items[i];
    }
    auto player = std::make_unique<CPlayer>(m_ctx, p);
    m_ctx.players[p.id] = player.get();
    Dress(*player, setup.FindLook(s.playerId), p.team);
    world.AddActor(std::move(player));
  }
  // The keepers' model group.
  if (!groups.IsExistsResourceGroup("GoalKeeper")) {
    groups.CreateResourceGroup("GoalKeeper");
    groups.AddResourceLocation("./Resource/goalkeeper/default", "FileSystem", "GoalKeeper", true);
  }
  // The keepers stand where the map's description places them (no draw is
  // taken for it).
  std::vector<SKeeperSetup> keepers = SKeeperSetup::FromMap(*map);
  if (keepers.empty()) keepers = {SKeeperSetup::DefaultMap(0), SKeeperSetup::DefaultMap(1)};
  for (const SKeeperSetup& k : keepers) {
    auto keeper = std::make_unique<CGoalKeeper>(m_ctx, k);
    // A keeper plays in his side's colours: his shirt in its light shade
    // (apart from the field players), his shorts in the colour itself.
    if (m_ctx.modeKind != 3 && (k.team == 0 || k.team == 1)) {
      ReadKits();
      WearSideColour(*keeper, "body", "skinUpper", m_kits.KeeperColour(k.team));
      WearSideColour(*keeper, "body", "skinTrousers", m_kits.Colour(k.team));
    }
    world.AddActor(std::move(keeper));
  }
  auto ball = std::make_unique<CBall>(m_ctx, SBallSetup::FromMap(*map));
  m_ball = ball.get();
  m_ctx.ball = m_ball;
  world.AddActor(std::move(ball));
  if (m_ctx.items != nullptr) AddItemActors(world);
  // The map NPC group only when the map names NPCs or car tasks, so maps
  // without them keep their state bytes.
  if (!map->m_mapNpcs.empty() || !map->m_mapTaskNames.empty()) {
    auto npcs = std::make_unique<CMapNpcGroup>(m_ctx);
    npcs->SetMapInfo(map);
    // What NPCs say goes to the chat panel as a local line, from confirmed
    // steps only (a predicted step that is replayed says nothing twice).
    CMatchWorld* w = &world;
    npcs->SetSay([w](const std::u16string& speaker, const std::u16string& text, int kind) {
      if (w->Confirmed() && !text.empty()) DataServices().ShowChatLine(speaker, text, kind);
    });
    npcs->CreateNpcs(map->m_mapNpcs);
    npcs->CreateCarTasks(map->m_mapTaskNames);
    world.AddActor(std::move(npcs));
  }
  // Both crowds only when their files name spectators (so maps without keep
  // their state bytes); mission matches load none.
  if (m_ctx.modeKind == 3) return;
  int seated = 0;
  if (!map->m_spectatorSettingFile.empty()) {
    auto crowd = std::make_unique<CSpectatorGroup>(m_ctx);
    crowd->SetMap(map);
    crowd->Load(map->m_spectatorSettingFile);
    seated = crowd->Size();
    if (crowd->Size() > 0) world.AddActor(std::move(crowd));
  }
  const std::string commonFile = std::string(map->m_mapFolder) + "xml/CommonSpectators.xml";
  auto common = std::make_unique<CCommonSpectatorGroup>(m_ctx);
  common->Load(commonFile);
  const int walking = common->Size();
  if (common->Size() > 0) world.AddActor(std::move(common));
  BREL_Print("map %d crowd: %d seated spectators from %s, %d common spectators from %s\n", setup.mapId, seated,
             map->m_spectatorSettingFile.empty() ? "no file" : map->m_spectatorSettingFile.c_str(), walking,
             commonFile.c_str());
}

void CActorWorldBuilder::SetAttributes(const SMatchPlayerLook* look, SPlayerSetup& p) {
  if (look != nullptr && look->attributesGiven) {
    std::copy(std::begin(look->attributes), std::end(look->attributes), p.attributes);
    std::copy(std::begin(look->attributeFlags), std::end(look->attributeFlags), p.byteRow1);
    std::copy(std::begin(look->attributeBytes), std::end(look->attributeBytes), p.byteRow2);
    p.percentages = look->attributePercentages;
    return;
  }
  // A record without values: the game settings' player (run speeds, kick
  // power, miss rates, the attack zone's areas, fury), flags set.
  BuildPlayerAttributes(SMissionPlayInfo{}, SettingAttributeDefaults(), p.attributes);
  std::fill(std::begin(p.byteRow1), std::end(p.byteRow1), uint8_t{1});
  std::fill(std::begin(p.byteRow2), std::end(p.byteRow2), uint8_t{0});
  p.percentages = false;
}

std::vector<int32_t> CActorWorldBuilder::BuildStartList(CMapInfo& map, const SMatchSetup& setup) {
  // The start list walks the players by entry: his record's, else his
  // place in the set-up. Two players naming one entry keep the first (the
  // second starts where the builder puts him).
  std::vector<int32_t> entries(setup.slots.size(), -1);
  std::map<int32_t, SFormationPlayer> players;
  for (size_t i = 0; i < setup.slots.size(); ++i) {
    const SMatchPlayerLook* look = setup.FindLook(setup.slots[i].playerId);
    const int32_t entry = look != nullptr ? look->slot : static_cast<int32_t>(i);
    if (players.emplace(entry, SFormationPlayer{setup.slots[i].team, entry, look != nullptr ? look->row : 1}).second)
      entries[i] = entry;
    else
      BREL_Print("start list: entry %d named twice, player %d keeps the builder's place\n", entry,
                 setup.slots[i].playerId);
  }
  map.BuildMatchPlayerList(players);
  map.ApplyHalf(HalfName::First);
  return entries;
}

void CActorWorldBuilder::PlaceFromStartList(CMapInfo& map, int32_t entry, SPlayerSetup& p) {
  if (entry < 0 || static_cast<size_t>(entry) >= map.m_playerList.size()) return;
  // An entry the formation gave no cell has no placements: the origin.
  CNpcInfo& where = map.m_playerList[static_cast<size_t>(entry)];
  static constexpr const char* kHalves[3] = {HalfName::First, HalfName::Half, HalfName::Second};
  for (int h = 0; h < 3; ++h) {
    const CNpcPlacement& at = where.GetPlacement(BrelString(kHalves[h]));
    p.placements[h].position[0] = at.position.x;
    p.placements[h].position[1] = at.position.y;
    p.placements[h].position[2] = at.position.z;
    p.placements[h].yaw = at.angle;
  }
  p.placed = true;
  for (int a = 0; a < 3; ++a) p.start[a] = p.placements[0].position[a];
  p.startYaw = p.placements[0].yaw;
}

void CActorWorldBuilder::ReadKits() {
  if (m_kitsRead) return;
  m_kitsRead = true;
  m_kits.Load();
}

void CActorWorldBuilder::Dress(CPlayer& player, const SMatchPlayerLook* look, int32_t team) {
  if (look != nullptr && (look->sex == 1 || look->sex == 2)) player.sex = look->sex;
  // Without the game data's items there is nothing to hang (headless runs).
  if (g_pGameDataManager == nullptr) return;
  ReadKits();
  static constexpr int32_t kNone[12] = {};
  const AppearanceSlots worn = m_kits.Dress(look != nullptr ? look->parts : kNone, team);
  player.ApplyAppearance(worn, GameDataAppearanceItems(), MakeShellAppearanceScene(player));
  // Over his own clothes his shirt and shorts show his side's colour, the one of his
  // label, ring and the side's plates, in every mode: a mission's player
  // plays for the blue side its labels and rings name.
  player.WearSideColour(m_kits.Colour(team));
  // What he wears, how much of it the item table knows, and the figure
  // the match's views name him by.
  std::string ids;
  int named = 0, known = 0;
  for (uint32_t id : worn) {
    ids += ids.empty() ? "" : " ";
    ids += std::to_string(id);
    if (id == 0) continue;
    ++named;
    if (GameDataAppearanceItems().Find(id) != nullptr) ++known;
  }
  BREL_Print("player %s dressed: sex %d, team %d, wears %s (%d of %d in the item table) as figure %d, shirt and shorts in %s\n",
             player.CharacterName().c_str(), static_cast<int>(player.sex), static_cast<int>(team), ids.c_str(), known,
             named, static_cast<int>(player.Id()), player.WearsSideColour() ? "the side's colour" : "their own colours");
}

CMapInfo* CActorWorldBuilder::EmbeddedMap(int32_t mapId) {
  // The table's folder for the map; the default pitch for an id it lacks.
  const SMapFiles files = PlayedMapFiles(mapId);
  const std::string& folder = files.folder;
  const std::string& settings = files.settings;
  if (!m_embeddedMap || m_embeddedKind != m_ctx.modeKind || m_embeddedFolder != folder) {
    m_embeddedKind = m_ctx.modeKind;
    m_embeddedFolder = folder;
    SMapLoadSetup load;
    load.mapId = mapId;
    load.levelKind = 2;
    load.fixedLevel = 2;
    load.gameModeKind = m_ctx.modeKind;
    load.mapFolder = folder;
    load.settingsPath = settings;
    m_embeddedMap = std::make_unique<CMapInfo>(load);  // reads the description
  }
  return m_embeddedMap.get();
}

void CActorWorldBuilder::LoadCollision(const CMapInfo* map) {
  // A collision map the caller put into the context stays.
  if (m_ctx.collision && m_loadedCollision.empty()) return;
  std::string path = m_collisionFile;
  // The default file stands for "the map's own": a map whose folder holds
  // the collision its scene names brings it from there.
  if (m_collisionFile == kDefaultCollisionFile && map != nullptr && !map->m_collisionName.empty()) {
    const std::string own = std::string(map->m_mapFolder) + "model/" + std::string(map->m_collisionName) + ".col";
    if (std::ifstream(own, std::ios::binary).good()) path = own;
  }
  if (path.empty() || (m_ctx.collision && path == m_loadedCollision)) return;
  m_ctx.collision = BrelSharedPtr<BrelPhyMap>();
  m_loadedCollision = path;
  m_error.clear();
  std::ifstream f(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto phy = BrelSharedPtr<BrelPhyMap>(new BrelPhyMap);
  BrelString error;
  if (f.good() || !text.empty()) {
    if (phy->Parse(text, BrelString(path), error)) {
      phy->Prepare();
      m_ctx.collision = phy;
    } else {
      m_error = error;
    }
  } else {
    m_error = "cannot read " + path;
  }
  if (!m_error.empty()) BREL_Print("actors: %s\n", m_error.c_str());
}

void CActorWorldBuilder::AddItemActors(CMatchWorld& world) {
  auto group = std::make_unique<CItemGroup>();
  SActorContext* ctx = &m_ctx;
  group->SetCreator([ctx](int32_t kind, int32_t id) { return CreateItemActorForRestore(*ctx, kind, id); });
  m_items.SetGroup(group.get());
  world.AddActor(std::move(group));
  const SMatchItemSetup& s = m_items.Setup();
  if (!s.dropperRule.empty()) world.AddActor(std::make_unique<CTransport>(m_ctx, s.dropperPosition, s.dropperRule));
  // The room's random drops, one in front of each player, in id order.
  for (const auto& [id, player] : m_ctx.players) DropRandomItemBox(*player);
}
