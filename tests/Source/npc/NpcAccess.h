#pragma once
// NPC state set directly: routes, a range or a script the tests write
// instead of the map's files.
#include <map>
#include <string>
#include <utility>

#include "npc/BicycleRider.h"
#include "npc/MissionNpc.h"
#include "npc/SandMan.h"
#include "npc/TourShip.h"

struct CBicycleRiderTestAccess {
  static void SetRoute(CBicycleRider& r, std::map<int32_t, BrelVec3> route, int32_t index, int32_t direction) {
    r.m_route = std::move(route);
    r.m_waypoint = index;
    r.m_direction = direction;
    if (auto it = r.m_route.find(index); it != r.m_route.end()) r.m_target = it->second;
  }
};

struct CTourShipTestAccess {
  static void SetRoute(CTourShip& ship, std::map<int32_t, CTourShip::SLocation> route, int32_t start, int32_t step) {
    ship.m_route = std::move(route);
    ship.m_step = step;
    ship.m_route.try_emplace(start);
    ship.TakeLocation(start);
  }
};

struct CSandManTestAccess {
  static void SetRange(CSandMan& s, const BrelVec3& mn, const BrelVec3& mx, const BrelVec3& rest) {
    s.m_vRangeMin = mn;
    s.m_vRangeMax = mx;
    s.m_vPosition = rest;
  }
};

struct CMissionNPCTestAccess {
  // The script from text, the NPC reset as for a new script.
  static bool LoadScriptBuffer(CMissionNPC& npc, const std::string& text) {
    npc.m_flow = SScriptFlow();
    npc.StopAll();
    npc.m_nLookMode = -1;
    npc.m_bSpeechShown = 0;
    npc.m_fAnimSpeed = 1.0f;
    return npc.m_script.LoadBuffer(text.data(), text.size(), "mission NPC");
  }
};
