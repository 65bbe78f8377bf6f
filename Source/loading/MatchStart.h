#pragma once
// The loading state's side of a match: the world set-up the game mode is
// built from (taken from the match records), and the way back after the
// mode ends (the loading type and the result variant).
#include <cstdint>

#include "game/MatchItemSetup.h"
#include "game/MatchRecord.h"
#include "mode/GameModeBase.h"

class IRoomSlotSource;

// The timing the world set-up takes from the game settings.
struct SMatchTiming {
  int32_t fps = 60;
  int32_t matchFrames = 0;
  bool halfTime = true;
  bool countdown = true;
  bool singlePeriod = false;
  int32_t fadeTime = 3;
  int32_t halfTimeSeconds = 20;
  float redZoneRatio = 0.1f;
};

// A room's match as the game settings time it: their frame rate, length,
// periods, break, fades and countdown (without settings 60 frames a second,
// 300 seconds, a half-time break and the countdown), the intro on.
void ApplySettingsTiming(SMatchSetup& setup);

// The world set-up of a match: every player of the set-up and of the
// computer-player map, by slot, teams as the records give them; a map id
// of 65535 (a random map) becomes the world's random-map request; the
// intro follows the set-up's intro flag; the match items are the room's
// (RoomMatchItems); each player's look and label name are his record's
// (MatchPlayerLooks).
SMatchSetup ToWorldSetup(const CMatchSetup& setup, const MatchPlayerMap& computers, int32_t ownId, uint32_t seed,
                         const SMatchTiming& timing);

// The match-item part of a room's match, the same on every client: the
// rule of the room's game type, the played map's drop list and item
// dropper for that game type, and each player's ultimate action and
// carried items from the match records. With `worldIds` the people are named by the ids the room
// slots give them (the world's ids), else by the records' own ids.
SMatchItemSetup RoomMatchItems(const CMatchSetup& setup, const MatchPlayerMap& computers,
                               const IRoomSlotSource* worldIds = nullptr);

// The match items of a start in game-mode kind `modeKind` (1 normal, 2
// practice, 3 mission, 4 quest): the room's (RoomMatchItems) in every mode,
// so carried items can be used and the rule decides drops; only the normal
// match places the map's item dropper. Kinds without a match give a set-up
// that is off.
SMatchItemSetup ModeMatchItems(int modeKind, const CMatchSetup& setup, const MatchPlayerMap& computers,
                               const IRoomSlotSource* worldIds = nullptr);

// Every player's start entry, formation row, sex, name and worn parts
// from his match record (people and computer players), named by the room
// slots' ids with `worldIds` as RoomMatchItems names them.
std::vector<SMatchPlayerLook> MatchPlayerLooks(const CMatchSetup& setup, const MatchPlayerMap& computers,
                                               const IRoomSlotSource* worldIds = nullptr);

// The world's counts of a match named as the match records name their
// players: a person plays under his room slot's id (his look's), while his
// record and the result's row name him by his row; a player whose look
// names no record keeps his id (a computer player's record has the world's).
std::vector<SMatchPlayerStats> StatsOfRecords(const std::vector<SMatchPlayerStats>& stats,
                                              const std::vector<SMatchPlayerLook>& looks,
                                              const MatchPlayerMap& players);

// The loading type after a normal match: 2 without a result screen (game
// type with low bits 5, a replay, or neither a normal end nor a valid
// result), else 3 with the result variant 1 (normal end, more than two
// players) or 2. The players are the set-up's and the match's `computers`
// kept beside them (the match's player map held both).
int NormalMatchExitType(const CMatchSetup& setup, int32_t endReason, bool replay, int& variant, int computers = 0);
