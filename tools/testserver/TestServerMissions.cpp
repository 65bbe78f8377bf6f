/*
 * Grades a won mission result against the mission table and merges it into the caller's map of
 * states, where IsBetterResult decides whether a repeated win replaces the stored one.
 */
#include "TestServerMissions.h"

#include <cmath>

#include "data/MissionTable.h"
#include "mode/MissionScoring.h"

namespace testserver_missions {

bool IsBetterResult(CMissionTable* table, int32_t mission, float candidate, float stored) {
  const SMissionInfo* m = table ? table->GetMissionById(mission) : nullptr;
  if (!m || m->IsNullMission()) return false;
  const float v = std::fabs(candidate), w = std::fabs(stored);
  // Strict, so an equal result is not better. For type 1, -75 beats 80 because 75 < 80.
  return m->Type == 1 ? v < w : v > w;
}

Recorded RecordWin(std::map<int32_t, TestScenario::MissionState>& states, CMissionTable* table, int32_t mission,
                   float result) {
  if (mission < 0 || mission > 68) return Recorded::kRefused;
  const SMissionInfo* m = table ? table->GetMissionById(mission) : nullptr;
  const bool known = m && !m->IsNullMission();
  const float v = std::fabs(result);
  int32_t grade = known ? GradeMissionResult(m->Type, m->Gold, m->Silver, m->Bronze, v) : -1;
  const uint8_t medal = grade >= 0 && grade <= 2 ? static_cast<uint8_t>(grade) : kUngraded;
  // An existing state is left untouched here; a new one keeps the result's sign.
  const auto [it, inserted] = states.try_emplace(mission, TestScenario::MissionState{medal, result});
  if (inserted) return Recorded::kNew;
  if (!known) return Recorded::kKept;
  TestScenario::MissionState& s = it->second;
  if (!IsBetterResult(table, mission, result, s.result)) return Recorded::kKept;
  s.result = result;
  // Lower numbers are better medals and kUngraded is above them all, so an ungraded result cannot
  // replace one.
  if (medal < s.medal) s.medal = medal;
  return Recorded::kBetter;
}

}  // namespace testserver_missions
