#pragma once
// A location of the map description: where a player, goalkeeper or
// spectator stands, with one placement per match period.
#include <cstdint>
#include <map>

#include "Engine/scene/BrelVec3.h"
#include "Engine/scene/BrelString.h"

struct CNpcPlacement {
  BrelVec3 position;
  float angle = 0.0f;  // radians, a turn about the vertical axis
  float throwAngleMin = 0.0f;
  float throwAngleMax = 0.0f;
  float passRadiusMin = 0.0f;
  float passRadiusMax = 0.0f;
  float throwKickRadius = 0.0f;
  float defenceRadius = 0.0f;
};

class CNpcInfo {
 public:
  CNpcInfo() = default;

  // The placement of that period; an absent one is added with zeros.
  CNpcPlacement& GetPlacement(const BrelString& halfName) { return m_placements[halfName]; }
  const CNpcPlacement* FindPlacement(const BrelString& halfName) const {
    auto it = m_placements.find(halfName);
    return it == m_placements.end() ? nullptr : &it->second;
  }
  const std::map<BrelString, CNpcPlacement, BrelStringLess>& GetPlacements() const { return m_placements; }
  // Copies the eleven values and the whole placement table.
  void Assign(const CNpcInfo& other) { *this = other; }

  BrelVec3 m_position;
  float m_angle = 0.0f;
  int32_t m_team = -1;
  float m_throwAngleMin = 0.0f;
  float m_throwAngleMax = 0.0f;
  float m_passRadiusMin = 0.0f;
  float m_passRadiusMax = 0.0f;
  float m_throwKickRadius = 0.0f;
  float m_defenceRadius = 0.0f;

 private:
  std::map<BrelString, CNpcPlacement, BrelStringLess> m_placements;
};
