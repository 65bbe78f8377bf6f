#pragma once
// The finished match as the result screen shows it: the server's 352-byte
// result block read field by field, the rows of the players that took part
// (found by walking the records the set-up holds, whatever their slots),
// the award winners, the team sums and the split of the local player's
// star points into the pieces the screen counts up.
#include <array>
#include <cstdint>
#include <string>

#include "data/BonusTables.h"
#include "game/MatchRecord.h"

struct SResultBlock {
  uint8_t show = 0;
  int16_t goals[2] = {};
  int16_t clubPoints[2] = {};
  int16_t clubCoins[2] = {};
  int32_t playerId[6] = {};
  int16_t goalsOf[6] = {}, assists[6] = {};
  int32_t starPoints[6] = {};
  int16_t specials[6] = {}, passes[6] = {}, steals[6] = {}, pushes[6] = {}, items[6] = {};
  int16_t playerPoints[6] = {}, playerValue[6] = {};
  int32_t part1[6] = {}, part2[6] = {}, part3[6] = {};
  int16_t experience[6] = {}, levelUp[6] = {};
  uint8_t grade[6] = {};
  // Award values by award (0 attacker, 1 assist, 2 defender, 3 player).
  int16_t awardValue[4][6] = {};
  // Winner rows by award (same order) and place (0 first, 1 second).
  int16_t winner[4][2] = {};
  uint8_t outcome[6] = {};

  static SResultBlock Read(const uint8_t (&bytes)[kMatchResultBlockSize]);
};

enum EAward { kAwardAttacker = 0, kAwardAssist = 1, kAwardDefender = 2, kAwardPlayer = 3 };

// One slot's values on the result screen.
struct SResultSlot {
  bool present = false;
  int32_t row = -1;  // the result row, -1 when no row carries the player
  int32_t playerId = -1;
  int32_t role = 3;  // 0 attacker, 1 assister, 2 defender, else none
  std::u16string name;
  int32_t goals = 0, assists = 0, starPoints = 0;
  int32_t specials = 0, passes = 0, steals = 0, pushes = 0, items = 0;
  int32_t playerPoints = 0, playerValue = 0;
  int32_t part[3] = {};
  int32_t experience = 0, levelUp = 0, grade = 0, outcome = 0;
  int32_t awardValue[4] = {};
  bool award[4][2] = {};  // award, place
};

struct SResultInputs {
  const CMatchSetup* setup = nullptr;
  int32_t localCharacter = 0;  // the current character's number
  int32_t channelId = 0;       // 6: the event channel
  int onlineLevel = 0;         // 0, 1 halves the parts, 2 sets them to 0
  SBonusStarPoint bonus;       // the game type's table (all zero: none)
  int32_t starPointsNow = 0;   // the character record's star points
  bool replay = false;
};

struct SResultModel {
  SResultBlock block;
  std::array<SResultSlot, 6> slots;
  int localSlot = -1;
  int sizeIndex = 0;
  int humans = 0;
  // Team sums (0 blue, 1 red): assists, passes, steals, pushes, specials, items.
  int32_t teamSum[2][6] = {};
  int32_t clubCoins = 0, clubPoints = 0;
  // Star-point pieces of the local player: base, attacker, assist,
  // defender, player bonus, part 1; their shares and the rest.
  int32_t piece[6] = {};
  int32_t share[5] = {};
  int32_t rest = 0;
  int32_t gained = 0;  // P
  // Star points before the match: the whole balance (the shop's prices
  // run past 65535), not a 16-bit count that would wrap.
  int32_t before = 0;
  // The winner slot of each award and place (-1 nobody on the podium).
  int32_t winnerSlot[4][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
};

SResultModel BuildResultModel(const SResultInputs& in);
