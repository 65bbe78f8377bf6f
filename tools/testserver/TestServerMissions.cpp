#include "TestServerMissions.h"

#include <cmath>

#include "data/MissionTable.h"
#include "mode/MissionScoring.h"

namespace testserver_missions {

Recorded RecordWin(std::map<int32_t, TestScenario::MissionState>& states, CMissionTable* table, int32_t mission,
                   float result) {
  if (mission < 0 || mission > 68) return Recorded::kRefused;
  const SMissionInfo* m = table ? table->GetMissionById(mission) : nullptr;
  const bool known = m && !m->IsNullMission();
  const float v = std::fabs(result);
  int32_t grade = known ? GradeMissionResult(m->Type, m->Gold, m->Silver, m->Bronze, v) : -1;
  const uint8_t medal = grade >= 0 && grade <= 2 ? static_cast<uint8_t>(grade) : kUngraded;
  const auto [it, inserted] = states.try_emplace(mission, TestScenario::MissionState{medal, result});
  if (inserted) return Recorded::kNew;
  if (!known) return Recorded::kKept;
  TestScenario::MissionState& s = it->second;
  const float stored = std::fabs(s.result);
  const bool better = m->Type == 1 ? v < stored : v > stored;
  if (!better) return Recorded::kKept;
  s.result = result;
  if (medal < s.medal) s.medal = medal;
  return Recorded::kBetter;
}

}  // namespace testserver_missions
