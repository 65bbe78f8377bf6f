#pragma once
// The description of one goalkeeper, filled by the map description and read
// by the goalkeeper.
#include <cstdint>
#include <map>

#include "Engine/scene/BrelString.h"

class CGoalKeeperInfo {
 public:
  // Keeps the first percent given for a distance.
  void AddThrowPower(float distance, float percent) { m_throwPower.emplace(distance, percent); }
  void Assign(const CGoalKeeperInfo& other) { *this = other; }

  BrelString m_model;
  BrelString m_displayName;
  BrelString m_resourcePath;
  float m_hActiveLength = 0.0f;
  float m_vActiveLength = 0.0f;
  BrelString m_directory;
  int32_t m_texture = 0;
  float m_affectRadius = 0.0f;
  float m_throwMaxPower = 0.0f;
  float m_kickMaxPower = 0.0f;
  std::map<float, float> m_throwPower;  // distance -> percent
};
