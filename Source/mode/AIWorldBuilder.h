#pragma once
// The world of a match with computer players: the computer-player manager
// first in the actor list (its commands reach the players in the same
// step), then the real field players and the ball of CActorWorldBuilder.
// Every pitch player is registered with the manager by team in slot order;
// the seats named computer get a controller with their configuration.
//
// The normal match reads the map section twice: "AIConfig.xml" with the
// map id, then "AICofnig.xml" with id 1. The second file name is kept as
// the game has always spelled it, so its load empties the forbidden
// regions (no such file ships) and keeps the zones, on every client and
// replay alike.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mode/ActorWorldBuilder.h"

class CAIManager;

struct SAISeat {
  int32_t playerId = -1;
  int32_t attrIndex = 0;     // the character block's attribute index
  int32_t configId = 1001;   // the character number: its "AIPlayer" entry
  int32_t team = -1;         // -1: the mode places it on the smaller side
};

// An attribute entry of the computer-player table: use flag and twelve
// values.
struct SAIAttributeEntry {
  int32_t use = 0;
  float value[12] = {};
  uint8_t flag[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

class CAIWorldBuilder : public IMatchWorldBuilder {
 public:
  using AttributeLookup = std::function<bool(int32_t index, SAIAttributeEntry& out)>;

  // modeKind 1: normal match (reads the second map file), 2: practice.
  explicit CAIWorldBuilder(int modeKind = 1, std::string root = ".");
  void Build(CMatchWorld& world, const SMatchSetup& setup) override;

  void SetSeats(std::vector<SAISeat> seats) { m_seats = std::move(seats); }
  const std::vector<SAISeat>& Seats() const { return m_seats; }
  // Every slot of the set-up becomes a computer player (matchsim).
  void SetAllComputer(bool on) { m_allComputer = on; }
  void SetGameTypeCode(int32_t code) { m_gameType = code; }
  // Default: the game data's computer-player attribute table; without game
  // data every index is found with use flag 0.
  void SetAttributeLookup(AttributeLookup lookup) { m_lookup = std::move(lookup); }

  CAIManager* Manager() const { return m_manager; }
  CActorWorldBuilder& Actors() { return m_actors; }
  const CMapInfo* Map() const override { return m_actors.Map(); }
  // Seats skipped by the last build for a missing attribute index.
  const std::vector<int32_t>& Skipped() const { return m_skipped; }
  // The last build's map had no record of its own in "AIConfig.xml" and
  // took the default pitch's (map 0, logged).
  static constexpr int32_t kFallbackMapRecord = 0;
  bool MapRecordFallback() const { return m_mapRecordFallback; }

 private:
  int m_modeKind;
  std::string m_root;
  CActorWorldBuilder m_actors;
  std::vector<SAISeat> m_seats;
  bool m_allComputer = false;
  int32_t m_gameType = 0;
  AttributeLookup m_lookup;
  CAIManager* m_manager = nullptr;
  std::vector<int32_t> m_skipped;
  bool m_mapRecordFallback = false;
};
