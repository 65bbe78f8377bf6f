/*
 * Turns a room's match records into the set-up a world is built from, and picks the loading type
 * that follows a normal match. ToWorldSetup joins slots and timing with the results of
 * RoomMatchItems and MatchPlayerLooks, while ModeMatchItems trims the same items by mode. The
 * world may know a person by his room slot's id where his record has another, so looks and items
 * can be built under either id. StatsOfRecords goes the other way and uses the looks to turn world
 * ids back into record ids. Nothing is kept between calls.
 */
#include "loading/MatchStart.h"

#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "data/GameSetting.h"
#include "data/MapTable.h"
#include "game/MapInfo.h"
#include "net/client/GameRuleTable.h"
#include "net/client/RoomHandlers.h"

namespace {

// A person's record is kept under his room place; his player id is his
// room slot, where the world's id of him is.
const RoomSlotInfo* PersonsRoomSlot(const IRoomSlotSource& slots, const SMatchPlayerInfo& p) {
  // The record's player id serves as the slot index here. An empty slot is answered like a missing
  // one, so callers then keep the record's own id.
  const RoomSlotInfo* s = slots.GetRoomSlot(p.playerId);
  return s != nullptr && s->occupied ? s : nullptr;
}

}  // namespace

void ApplySettingsTiming(SMatchSetup& setup) {
  // The pointer is tested before SETTINGS is read, and a rate of 0 falls back to 60, so the frame
  // rate is positive for the sums below.
  setup.fps = g_pGameSetting && SETTINGS.fps > 0 ? static_cast<int32_t>(SETTINGS.fps) : 60;
  if (g_pGameSetting) {
    setup.matchFrames = static_cast<int32_t>(SETTINGS.GetMatchFrames());
    // A period number of 0 counts as one period too, and one period means no half-time break.
    setup.singlePeriod = SETTINGS.periodNumber <= 1;
    setup.halfTime = !setup.singlePeriod;
    // The countdown depends on the red zone: a ratio of 0 turns it off.
    setup.countdown = SETTINGS.redZoneRatio > 0.0f;
    setup.fadeTime = static_cast<int32_t>(SETTINGS.fadeTime);
    setup.halfTimeSeconds = static_cast<int32_t>(SETTINGS.halfTime);
    setup.redZoneRatio = SETTINGS.redZoneRatio;
  } else {
    // Needs the frame rate set above: 300 seconds at 60 frames give 18000 frames.
    setup.matchFrames = 300 * setup.fps;
    setup.halfTime = setup.countdown = true;
  }
  setup.intro = true;
}

SMatchSetup ToWorldSetup(const CMatchSetup& setup, const MatchPlayerMap& computers, int32_t ownId, uint32_t seed,
                         const SMatchTiming& timing) {
  SMatchSetup w;
  w.ownId = ownId;
  w.mapId = setup.mapId == 0xFFFF ? -1 : setup.mapId;
  // Every slot in order, people and computer players alike (the maps are
  // ordered by slot and a slot is in one of them).
  MatchPlayerMap all = setup.players;
  // emplace leaves an existing key alone, so if a slot were in both maps the person's entry would
  // stay and the slot would still be listed once.
  for (const auto& [slot, p] : computers) all.emplace(slot, p);
  for (const auto& [slot, p] : all) w.slots.push_back({p.playerId, p.team});
  w.fps = timing.fps > 0 ? timing.fps : 60;
  w.matchFrames = timing.matchFrames;
  // Just the low byte counts: 0x0001 plays the intro, 0x0100 does not.
  w.intro = (setup.introFlags & 0xFF) != 0;
  w.halfTime = timing.halfTime;
  w.countdown = timing.countdown;
  w.singlePeriod = timing.singlePeriod;
  w.seed = seed;
  w.fadeTime = timing.fadeTime;
  w.halfTimeSeconds = timing.halfTimeSeconds;
  w.redZoneRatio = timing.redZoneRatio;
  // Both calls leave out the room slots, so items and looks carry the same record ids as w.slots.
  w.items = RoomMatchItems(setup, computers);
  w.looks = MatchPlayerLooks(setup, computers);
  return w;
}

std::vector<SMatchPlayerLook> MatchPlayerLooks(const CMatchSetup& setup, const MatchPlayerMap& computers,
                                               const IRoomSlotSource* worldIds) {
  std::vector<SMatchPlayerLook> out;
  auto add = [&out](const SMatchPlayerInfo& p, int32_t id) {
    // The first look for an id wins. People are added before computer players, so on a shared id
    // the person's look stays.
    for (const SMatchPlayerLook& l : out)
      if (l.playerId == id) return;
    SMatchPlayerLook l;
    l.playerId = id;
    l.slot = p.slot;
    l.row = p.position;
    l.sex = p.character.Sex();
    for (int i = 0; i < 12; ++i) l.parts[i] = p.character.Part(i);
    l.name = p.character.Name();
    // A computer player's block names his table entry instead, with no
    // flag set: the normal mode's computer seats give his values.
    l.attributesGiven = p.character.HasAttributes();
    // The flag is part of the loop condition: without given attributes no round runs and the look
    // keeps its initial values.
    for (int i = 0; l.attributesGiven && i < 12; ++i) {
      l.attributes[i] = p.character.AttributeValue(i);
      l.attributeFlags[i] = p.character.AttributeFlag(i);
      l.attributeBytes[i] = p.character.AttributeByte(i);
    }
    out.push_back(std::move(l));
  };
  for (const auto& [place, p] : setup.players) {
    int32_t id = p.playerId;
    // A person without an occupied room slot keeps his record's id, so he still gets a look.
    if (worldIds != nullptr)
      if (const RoomSlotInfo* s = PersonsRoomSlot(*worldIds, p); s != nullptr) id = static_cast<int32_t>(s->playerId);
    add(p, id);
  }
  for (const auto& [slot, p] : computers) add(p, p.playerId);
  return out;
}

SMatchItemSetup RoomMatchItems(const CMatchSetup& setup, const MatchPlayerMap& computers,
                               const IRoomSlotSource* worldIds) {
  // The map the actor world plays on, read as it reads it: fixed level, no
  // draws, the global settings untouched.
  SMapLoadSetup load;
  load.ruleIndex = setup.gameType;
  load.levelKind = 2;
  load.fixedLevel = 2;
  load.gameModeKind = 1;
  load.mapId = setup.mapId;
  const SMapFiles files = PlayedMapFiles(setup.mapId);
  load.mapFolder = files.folder;
  load.settingsPath = files.settings;
  const CMapInfo map(load);
  if (worldIds == nullptr) return MatchItemsFromRoom(setup, computers, &map);
  // The ids are changed in a copy because the caller's set-up is const. The map keys stay as they
  // are, so each record is still found under its place.
  CMatchSetup named = setup;
  for (auto& [place, p] : named.players)
    if (const RoomSlotInfo* s = PersonsRoomSlot(*worldIds, p); s != nullptr) p.playerId = static_cast<int32_t>(s->playerId);
  return MatchItemsFromRoom(named, computers, &map);
}

SMatchItemSetup ModeMatchItems(int modeKind, const CMatchSetup& setup, const MatchPlayerMap& computers,
                               const IRoomSlotSource* worldIds) {
  if (modeKind < 1 || modeKind > 4) return SMatchItemSetup{};
  SMatchItemSetup items = RoomMatchItems(setup, computers, worldIds);
  if (modeKind != 1) {
    // An empty rule stands for no dropper, as the log line below reads it. The drop list and the
    // room rule stay as RoomMatchItems gave them.
    items.dropperRule.clear();
    items.dropperPosition = "0 0 0";
  }
  if (worldIds != nullptr)
    BREL_Print("match items: mode %d, room rule 0x%x, %zu drop entries, %s\n", modeKind,
               static_cast<unsigned>(items.roomRule), items.dropList.size(),
               items.dropperRule.empty() ? "no item dropper" : "an item dropper");
  return items;
}

std::vector<SMatchPlayerStats> StatsOfRecords(const std::vector<SMatchPlayerStats>& stats,
                                              const std::vector<SMatchPlayerLook>& looks,
                                              const MatchPlayerMap& players) {
  std::vector<SMatchPlayerStats> out = stats;
  for (SMatchPlayerStats& s : out) {
    for (const SMatchPlayerLook& l : looks) {
      if (l.playerId != s.playerId) continue;
      // Goes from world id to look to record: with a look of id 1001 in slot 2 and a record of id
      // 2 under key 2, the row 1001 becomes 2. Without such a record the id stays.
      if (const auto it = players.find(l.slot); it != players.end()) s.playerId = it->second.playerId;
      // The id may just have been rewritten, so going on could match it to another player's look.
      break;
    }
  }
  return out;
}

int NormalMatchExitType(const CMatchSetup& setup, int32_t endReason, bool replay, int& variant, int computers) {
  // Set before the early return, so the caller has a defined variant with type 2 as well.
  variant = 2;
  const uint16_t code = GameRuleCode(setup.gameType);
  if ((code & 0xF) == 5 || replay || (endReason != 1 && !setup.HasValidResult())) return 2;
  // A negative computer count is taken as 0. Two recorded players and one computer player make 3,
  // so end reason 1 gives variant 1; one and one make 2 and give variant 2. Another end reason
  // with a valid result also gives 2.
  variant = endReason == 1 && setup.PlayerCount() + std::max(computers, 0) > 2 ? 1 : 2;
  return 3;
}
