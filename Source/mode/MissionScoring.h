#pragma once
// The scoring of a mission: the running process's score vectors and failure
// points, the verdict of each frame (running, succeeded, failed), the score
// settled when time runs out, and at the end the result value, the record
// kind and the medal. The rules come from the process's completeness record,
// the thresholds from the mission record.
//
// Everything here changes during match steps, so it is saved with the match
// state (the mission's scene actor writes it into the snapshot).
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "mode/MissionProcess.h"
#include "mode/ResultEffects.h"

class CStateWriter;
class CStateReader;
struct SMissionInfo;

struct SMissionEventScore {
  int32_t score = 0;
  int32_t id = 0;  // object, item or action id; 0 when none
};

enum EMissionEventKind : int32_t {
  kMissionEventProcess = 1,
  kMissionEventHit = 100,
  kMissionEventItemTouch = 101,
  kMissionEventItemUse = 102,
  kMissionEventAction = 103,
  kMissionEvent200 = 200,
  kMissionEvent300 = 300,
  kMissionEventGoal = 400,
};

// What was hit, as the rule's object types name it.
enum EMissionHitKind : int32_t {
  kMissionHitObject = 1,
  kMissionHitTarget = 2,
  kMissionHitNpc = 3,
  kMissionHitPlayer = 4,
};

enum EMissionVerdict : int32_t { kProcessRunningVerdict = 0, kProcessSucceeded = 1, kProcessFailed = 2 };

// Medal codes: -1 none, 0 gold, 1 silver, 2 bronze.
constexpr int32_t kNoMedal = -1;
// The rank of a medal code: gold 3, silver 2, bronze 1, anything else 0.
// Medals are compared by rank, never by code (gold's code is the smallest).
int32_t MedalRank(int32_t medal);

// The medal a result earns: TYPE 1 means lower is better (times), any other
// TYPE higher is better. kNoMedal when the bronze threshold is missed.
int32_t GradeMissionResult(int32_t type, float gold, float silver, float bronze, float value);

// What the head-up counter of a process shows.
struct SMissionCounter {
  bool fraction = false;  // value / of
  bool text = false;      // goals "a:b"
  int32_t value = 0, of = 0;
  BrelString label;
};

class CMissionScoring {
 public:
  // A process is set up: score vectors, failure points and the order cursor
  // start again.
  void BeginProcess();
  void Clear();

  // Records an event of the running process under its rule (null: the
  // process has no rule, nothing happens). True when the counter is to be
  // refreshed.
  bool OnMissionEvent(int32_t kind, SMissionEventScore event, const CMissionCompleteness* rule);

  // The shared part of the four hit checks: the hit thing's id and score
  // under the rule, the hitting actor's kind (1 player, 2 ball, 3 keeper).
  // `processes` and `process` give the ordered-collision cursor. True when
  // the hit counted for success.
  bool OnHit(int32_t hitKind, int32_t id, int32_t score, int32_t actorKind, CMissionProcessSet& processes,
             int32_t process);

  int32_t GetEventScore(int32_t kind, int32_t id) const;

  // Once per frame from the mission task. `rule` null, a default mission
  // record or a success priority of 0 never decide. `goalTaskRunning` holds
  // a success back until the goal celebration ends.
  int32_t EvaluateProcess(const CMissionCompleteness* rule, bool realRecord, bool goalTaskRunning) const;

  // Time ran out in a process whose rule has success priority 0.
  void SettleProcessScore(const CMissionCompleteness& rule, int32_t resultType, int32_t goals0, int32_t goals1);

  // The counter of a process of counter kind `kind`.
  bool Counter(int32_t kind, const CMissionCompleteness& rule, int32_t processIndex, int32_t processCount,
               int32_t goals0, int32_t goals1, SMissionCounter& out) const;

  int32_t FailTotal() const { return m_failTotal; }
  int32_t& Cursor() { return m_cursor; }
  float SettledScore() const { return m_settled; }
  void SetSettledScore(float v) { m_settled = v; }

  void Save(CStateWriter& out) const;
  bool Restore(CStateReader& in);

 private:
  friend struct CMissionScoringTestAccess;
  static int32_t Sum(const std::vector<SMissionEventScore>& v, int32_t id);
  std::vector<SMissionEventScore> m_hits, m_touches, m_uses, m_actions;
  int32_t m_failTotal = 0;
  int32_t m_cursor = 0;
  float m_settled = 0.0f;
};

// The end of a mission.
struct SMissionOutcome {
  uint8_t succeeded = 1;
  float result = 0.0f;
  int32_t medal = kNoMedal;
  uint8_t newRecord = 0;
  int32_t recordKind = 0;  // 1 server record beaten, 2 own best beaten
};

// CALCULATERESULT: the result value by the result type, then the record
// kind and the medal from the mission record. A stored best of 0 means
// there is none yet.
void CalculateMissionResult(const SMissionInfo& record, int32_t resultType, int32_t elapsed, int32_t processIndex,
                            float settled, SMissionOutcome& outcome);

// The 20-byte result message (0x806b) body: local player id, character id,
// mission index, the result as an IEEE single, 0.
void BuildMissionResultMessage(uint32_t playerId, int32_t characterId, int32_t missionIndex, float result,
                               uint8_t (&out)[20]);

// The result effects: names and heights in showing order.
// `bestMedal`: the record's best medal before this run. Unknown reward
// types give no reward effect.
std::vector<SResultEffect> MissionResultEffects(const SMissionOutcome& outcome, const SMissionInfo& record);
const char* MissionRewardEffect(const BrelString& rewardType);
