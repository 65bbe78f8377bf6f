// The start list of CMapInfo and the placements of each match period.
#include <cmath>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "game/MapInfo.h"

namespace {

// The formation is a grid of nine cells, one bit each, with three bits per row: row 1 owns bits 3
// to 5. An unknown row may use any cell.
int32_t RowCells(int32_t row) {
  switch (row) {
    case 0:
      return 0x007;
    case 1:
      return 0x038;
    case 2:
      return 0x1c0;
    default:
      return 0x1ff;
  }
}

// Each row has its own decimal digit, so adding up a team's players counts them per row: two in
// row 0 and one in row 2 make 201. An unknown row adds nothing.
int32_t FormationCodeOf(int32_t row) {
  switch (row) {
    case 0:
      return 100;
    case 1:
      return 10;
    case 2:
      return 1;
    default:
      return 0;
  }
}

void ApplyPlacement(CNpcInfo& info, const CNpcPlacement& p, bool withKeeperValues) {
  info.m_angle = p.angle;
  info.m_position = p.position;
  if (withKeeperValues) {
    info.m_throwAngleMin = p.throwAngleMin;
    info.m_throwAngleMax = p.throwAngleMax;
    info.m_passRadiusMin = p.passRadiusMin;
    info.m_passRadiusMax = p.passRadiusMax;
    info.m_throwKickRadius = p.throwKickRadius;
    info.m_defenceRadius = p.defenceRadius;
  }
}

}  // namespace

// Turns the per-row counts into the cells to fill. Code 201 gives 0x085, bits 0, 2 and 7: the two
// outer cells of row 0 and the middle one of row 2.
int32_t CMapInfo::GetFormationMask(int32_t code) {
  switch (code) {
    case 0: return 0x000;
    case 1: return 0x080;
    case 2: return 0x140;
    case 3: return 0x1c0;
    case 10: return 0x010;
    case 11: return 0x110;
    case 12: return 0x150;
    case 20: return 0x028;
    case 21: return 0x0a8;
    case 30: return 0x038;
    case 100: return 0x002;
    case 101: return 0x102;
    case 102: return 0x142;
    case 110: return 0x00a;
    case 111: return 0x10a;
    case 120: return 0x02a;
    case 200: return 0x005;
    case 201: return 0x085;
    case 210: return 0x015;
    case 300: return 0x007;
    default: return code;
  }
}

void CMapInfo::BuildMatchPlayerList(const std::map<int32_t, SFormationPlayer>& players) {
  m_playerList.clear();
  m_playerList.shrink_to_fit();
  m_playerList.resize(kPlayerSlots);

  // The start list has six entries: a player whose slot is outside them is
  // refused and does not count in its team's formation either.
  auto refused = [](const SFormationPlayer& p) { return p.slot < 0 || p.slot >= kPlayerSlots; };
  // The whole team must be counted before any cell is given out, because the cells depend on the
  // complete formation; hence two passes over the players.
  int32_t code[2] = {0, 0};
  for (const auto& [key, p] : players) {
    if (!refused(p)) code[p.team == 0 ? 0 : 1] += FormationCodeOf(p.row);
  }
  int32_t mask[2] = {GetFormationMask(code[0]), GetFormationMask(code[1])};

  for (const auto& [key, p] : players) {
    if (refused(p)) {
      BREL_Print("start list: slot %d of player %d is outside 0 to 5, refused\n", p.slot, key);
      continue;
    }
    const int team = p.team == 0 ? 0 : 1;
    const int32_t free = mask[team] & RowCells(p.row);
    // No cell left in the row: the player's entry keeps its default values.
    if (free == 0) continue;
    // Takes the lowest free cell, so players are served in key order. With mask 0x085, the first
    // player of row 0 gets cell 0 and the next gets cell 2.
    int32_t cell = 0;
    while (((free >> cell) & 1) == 0) ++cell;

    CIndexedMap<BrelString, CNpcInfo>& table = m_teamLocations[team];
    CNpcInfo location;
    // A team with fewer locations than the cell number leaves the entry at its defaults.
    if (cell < table.GetCount()) location = table.FindOrCreate(table.GetKey(cell));
    mask[team] &= ~(1 << cell);
    m_playerList[static_cast<size_t>(p.slot)].Assign(location);
    BREL_Print("m_playerList.Append(loc),%d,%d\n", cell, p.team);
  }
}

void CMapInfo::PlaceGatePosts(GoalGateRecord& gate) const {
  const BrelVec3& d = gate.direction;
  // The direction turned a quarter in the ground plane. For direction (0, 0, 1) and half-width 2,
  // the posts stand about 2 either side along X.
  BrelVec3 p(-d.z, 0.0f, d.x);
  const float h = p.LengthSq();
  // A vertical, zero or unreadable direction has no horizontal
  // perpendicular: both posts then stand at the gate's position.
  if (h > 0.0f && std::isfinite(h)) {
    p = p * BrelMath::FastInvSqrt(h);
    p = p * m_goalHalfWidth;
  } else {
    BREL_Print("goal gate without a horizontal direction; posts at its position\n");
    p = BrelVec3::ZERO;
  }
  gate.postA = gate.position + p;
  gate.postB = gate.position - p;
}

// Call it after BuildMatchPlayerList, which rebuilds the entries placed here. The break moves only
// the players; gates and keepers keep the previous period's values.
void CMapInfo::ApplyHalf(const char* halfName) {
  const BrelString name(halfName);
  const bool isBreak = name.Cmp(HalfName::Half) == 0;

  if (!isBreak) {
    for (GoalGateRecord& gate : m_goalGates) {
      // A period name the gate doesn't know is added with team 0.
      gate.sideTeam = gate.sideTeamByHalf[name];
      PlaceGatePosts(gate);
    }
  }

  for (CNpcInfo& entry : m_playerList) ApplyPlacement(entry, entry.GetPlacement(name), false);

  if (!isBreak) {
    for (CNpcInfo& keeper : m_goalKeeperLocations) ApplyPlacement(keeper, keeper.GetPlacement(name), true);
  }
}
