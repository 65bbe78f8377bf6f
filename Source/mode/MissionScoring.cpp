/*
 * Keeps the scores of the running process, judges it against its completeness rule and turns the
 * finished mission into a result, medal, message and effects. Events and hits fill four score
 * lists and a failure total, which EvaluateProcess, SettleProcessScore and Counter read.
 * BeginProcess empties them for the next process, so a process has to be settled before that. The
 * settled score outlives the process and feeds CalculateMissionResult. Save and Restore carry all
 * of this state through match snapshots.
 */
#include "mode/MissionScoring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/ByteOrder.h"
#include "data/MissionInfo.h"
#include "game/MatchState.h"

namespace {

constexpr uint32_t kMaxScores = 1u << 16;  // a process never records more

bool Listed(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

template <class Pairs>
bool PairListed(const Pairs& pairs, int32_t id) {
  for (const auto& p : pairs)
    if (p.second == id) return true;
  return false;
}

template <class Pairs>
int32_t CountSum(const Pairs& pairs) {
  // Sums are built in 64 bits and clamped, so large counts stop at the 32-bit limits and do not
  // wrap.
  int64_t n = 0;
  for (const auto& p : pairs) n += p.first;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

void Append(std::vector<SMissionEventScore>& v, SMissionEventScore e) {
  // Holding the list to kMaxScores also keeps it restorable, because RestoreScores refuses a
  // longer one.
  if (v.size() < kMaxScores) v.push_back(e);
}

void SaveScores(CStateWriter& out, const std::vector<SMissionEventScore>& v) {
  out.U32(static_cast<uint32_t>(v.size()));
  for (const auto& e : v) {
    out.I32(e.score);
    out.I32(e.id);
  }
}

bool RestoreScores(CStateReader& in, std::vector<SMissionEventScore>& v) {
  const uint32_t n = in.U32();
  // The count is checked before the resize, so a damaged snapshot cannot ask for a huge list. Each
  // entry takes 8 bytes, two 32-bit numbers as SaveScores writes them.
  if (!in.Ok() || n > kMaxScores || n > in.Left() / 8) return false;
  v.resize(n);
  for (auto& e : v) {
    e.score = in.I32();
    e.id = in.I32();
  }
  return in.Ok();
}

}  // namespace

// Turns medal numbers, where 0 is best, into ranks where higher is better: 0 gives 3, 2 gives 1,
// and no medal gives 0.
int32_t MedalRank(int32_t medal) { return medal >= 0 && medal <= 2 ? 3 - medal : 0; }

int32_t GradeMissionResult(int32_t type, float gold, float silver, float bronze, float value) {
  // For type 1 a lower value is better. With limits 30, 45 and 60, a value of 50 misses the first
  // two and gives 2. Reaching a limit exactly earns its medal, and the best one has to be tested
  // first because a good value passes all three.
  if (type == 1) {
    if (value <= gold) return 0;
    if (value <= silver) return 1;
    if (value <= bronze) return 2;
    return kNoMedal;
  }
  if (value >= gold) return 0;
  if (value >= silver) return 1;
  if (value >= bronze) return 2;
  return kNoMedal;
}

// Leaves m_settled alone, so a score settled in one process survives into the next. Only Clear
// sets it back.
void CMissionScoring::BeginProcess() {
  m_hits.clear();
  m_touches.clear();
  m_uses.clear();
  m_actions.clear();
  m_failTotal = 0;
  m_cursor = 0;
}

void CMissionScoring::Clear() {
  BeginProcess();
  m_settled = 0.0f;
}

// True means that the kind is known and a rule exists, not that something was recorded: an entry
// failing the filters below is dropped and the answer is still true.
bool CMissionScoring::OnMissionEvent(int32_t kind, SMissionEventScore e, const CMissionCompleteness* rule) {
  if (!rule) return false;
  switch (kind) {
    case kMissionEventHit:
      // Scores below 1 are dropped, so a recorded sum cannot fall during a process.
      if (e.score >= 1) Append(m_hits, e);
      break;
    case kMissionEventItemTouch:
      if (e.score >= 1) Append(m_touches, e);
      break;
    case kMissionEventItemUse:
      // The ID has to lie in the fixed range and also be one that the rule asks for. Other uses
      // leave no trace.
      if (e.id >= 6000 && e.id <= 8033 && e.score >= 1 && PairListed(rule->useItems, e.id)) Append(m_uses, e);
      break;
    case kMissionEventAction:
      if (e.id >= 1000 && e.id <= 5003 && e.score >= 1 && PairListed(rule->useActions, e.id)) Append(m_actions, e);
      break;
    // Known kinds that record nothing here. Goals, for example, reach Counter and
    // SettleProcessScore as arguments.
    case kMissionEventProcess:
    case kMissionEvent200:
    case kMissionEvent300:
    case kMissionEventGoal:
      break;
    default:
      return false;
  }
  return true;
}

bool CMissionScoring::OnHit(int32_t hitKind, int32_t id, int32_t score, int32_t actorKind,
                            CMissionProcessSet& processes, int32_t process) {
  // Rule would hand back the default for an unknown process, so presence is tested first. This
  // also keeps CheckCollisionOrder below from adding an empty rule.
  const CMissionCompleteness* rule = processes.Rules().count(process) ? &processes.Rule(process) : nullptr;
  if (!rule) return false;
  bool counted = false;
  const SMissionProcessPart& s = rule->success;
  // The order check comes last because it moves m_cursor when it succeeds. Tested earlier, a hit
  // of the wrong kind or by the wrong actor would use up a step of the sequence.
  if (Listed(s.objects, id) && s.objectType == hitKind && s.actorType == actorKind &&
      processes.CheckCollisionOrder(process, s.inOrder != 0, id, m_cursor)) {
    OnMissionEvent(kMissionEventHit, {score, 0}, rule);
    counted = true;
  }
  const SMissionProcessPart& f = rule->failure;
  // Judged apart from the success part, so one hit can count for both. The return value reports
  // the success part alone.
  if (Listed(f.objects, id) && f.objectType == hitKind && f.actorType == actorKind) {
    const int64_t t = static_cast<int64_t>(m_failTotal) + score;
    m_failTotal = static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
  }
  return counted;
}

int32_t CMissionScoring::Sum(const std::vector<SMissionEventScore>& v, int32_t id) {
  int64_t n = 0;
  // An ID of 0 sums the whole list.
  for (const auto& e : v)
    if (id == 0 || e.id == id) n += e.score;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

int32_t CMissionScoring::GetEventScore(int32_t kind, int32_t id) const {
  switch (kind) {
    case kMissionEventHit: return Sum(m_hits, 0);
    case kMissionEventItemTouch: return Sum(m_touches, 0);
    case kMissionEventItemUse: return Sum(m_uses, id);
    case kMissionEventAction: return Sum(m_actions, id);
    default: return 0;
  }
}

int32_t CMissionScoring::EvaluateProcess(const CMissionCompleteness* rule, bool realRecord,
                                         bool goalTaskRunning) const {
  // A rule with success priority 0 is not judged at all, and the process stays running until
  // something else ends it.
  if (!rule || !realRecord || rule->successPriority == 0) return kProcessRunningVerdict;
  int32_t verdict = kProcessRunningVerdict;
  // A failure score of 0 means that the process cannot fail by hits.
  if (rule->failure.score != 0 && m_failTotal >= rule->failure.score) verdict = kProcessFailed;
  bool success = GetEventScore(kMissionEventHit, 0) >= rule->success.score &&
                 GetEventScore(kMissionEventItemTouch, 0) >= rule->itemsToTouch && !goalTaskRunning;
  // Each pair needs its own total: with {2, 6001} and {1, 6002}, three uses of 6001 alone are not
  // enough.
  for (const auto& [count, item] : rule->useItems) success = success && Sum(m_uses, item) >= count;
  for (const auto& [count, action] : rule->useActions) success = success && Sum(m_actions, action) >= count;
  // Success wins when both limits are reached in the same evaluation.
  return success ? kProcessSucceeded : verdict;
}

void CMissionScoring::SettleProcessScore(const CMissionCompleteness& rule, int32_t resultType, int32_t goals0,
                                         int32_t goals1) {
  const int32_t s100 = GetEventScore(kMissionEventHit, 0);
  const int32_t s101 = GetEventScore(kMissionEventItemTouch, 0);
  // The pairs in order while each reaches its count.
  auto walk = [](const auto& pairs, const std::vector<SMissionEventScore>& v) {
    int64_t total = 0;
    for (const auto& [count, id] : pairs) {
      const int32_t s = Sum(v, id);
      // The first pair short of its count ends the walk and adds nothing. With {2, 6001} and {3,
      // 6002} and sums of 2 and 1, the total is 2.
      if (s < count) break;
      total += s;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  };
  const int32_t s102 = walk(rule.useItems, m_uses);
  const int32_t s103 = walk(rule.useActions, m_actions);
  int32_t s = 0;
  switch (resultType) {
    case kMissionEventHit: s = s100; break;
    case kMissionEventItemTouch: s = s101; break;
    case kMissionEventItemUse: s = s102; break;
    case kMissionEventAction: s = s103; break;
    // The goal difference is stored even when it is 0 or negative, unlike the other scores.
    case kMissionEventGoal: m_settled = static_cast<float>(goals0 - goals1); return;
    default: return;
  }
  // A sum of 0 keeps the value settled by an earlier process.
  if (s > 0) m_settled = static_cast<float>(s);
}

bool CMissionScoring::Counter(int32_t kind, const CMissionCompleteness& rule, int32_t processIndex,
                              int32_t processCount, int32_t goals0, int32_t goals1, SMissionCounter& out) const {
  // A rule with priority 0 has no target to show, so the counter's second number becomes 0.
  const bool r = rule.successPriority != 0;
  // Reset before any return, so out holds initial values when the answer is false.
  out = SMissionCounter{};
  switch (kind) {
    case kMissionEventProcess:
      if (!(processCount > 0 && processIndex <= processCount)) return false;
      out.fraction = true;
      out.value = processIndex;
      out.of = processCount;
      return true;
    case kMissionEventHit:
      out.value = GetEventScore(kMissionEventHit, 0);
      out.of = r ? rule.success.score : 0;
      break;
    case kMissionEventItemTouch:
      out.value = GetEventScore(kMissionEventItemTouch, 0);
      out.of = r ? rule.itemsToTouch : 0;
      break;
    case kMissionEventItemUse:
      out.value = GetEventScore(kMissionEventItemUse, 0);
      out.of = r ? CountSum(rule.useItems) : 0;
      break;
    case kMissionEventAction:
      out.value = GetEventScore(kMissionEventAction, 0);
      out.of = r ? CountSum(rule.useActions) : 0;
      break;
    case kMissionEventGoal:
      out.text = true;
      out.label = BrelString::Format("%d:%d", goals0, goals1);
      return true;
    default:
      return false;
  }
  out.fraction = true;
  return true;
}

void CMissionScoring::Save(CStateWriter& out) const {
  SaveScores(out, m_hits);
  SaveScores(out, m_touches);
  SaveScores(out, m_uses);
  SaveScores(out, m_actions);
  out.I32(m_failTotal);
  out.I32(m_cursor);
  out.F32(m_settled);
}

bool CMissionScoring::Restore(CStateReader& in) {
  // Reads in the exact order that Save writes. On false some members may already be replaced, so
  // the object is usable only after a later Restore or Clear.
  if (!RestoreScores(in, m_hits) || !RestoreScores(in, m_touches) || !RestoreScores(in, m_uses) ||
      !RestoreScores(in, m_actions))
    return false;
  m_failTotal = in.I32();
  m_cursor = in.I32();
  m_settled = in.F32();
  return in.Ok();
}

void CalculateMissionResult(const SMissionInfo& record, int32_t resultType, int32_t elapsed, int32_t processIndex,
                            float settled, SMissionOutcome& o) {
  if (o.succeeded) {
    // The result is the elapsed time for 0, the process index for 1, and the settled score for the
    // listed event kinds. Any other type leaves o.result as the caller set it.
    switch (resultType) {
      case 0: o.result = static_cast<float>(elapsed); break;
      case 1: o.result = static_cast<float>(processIndex); break;
      case 100: case 101: case 102: case 103: case 200: case 300: case 400: o.result = settled; break;
      default: break;
    }
    if (!record.IsNullMission()) {
      const bool lower = record.Type == 1;
      // A server best of 0 stands for no record yet, so any successful result becomes the server
      // record.
      if (record.ServerBest == 0.0f) {
        o.newRecord = 1;
        o.recordKind = 1;
      }
      if (o.recordKind == 0) {
        const float server = std::fabs(record.ServerBest), own = std::fabs(record.OwnResult);
        const bool beatsServer = lower ? o.result < server : o.result > server;
        // An own result of 0 likewise means none yet. For type 1 with a server best of 40, an own
        // result of 55 and a new result of 50, the server's stands and the own is beaten, giving
        // kind 2.
        const bool beatsOwn = record.OwnResult == 0.0f || (lower ? o.result < own : o.result > own);
        o.recordKind = beatsServer ? 1 : beatsOwn ? 2 : 0;
        if (o.recordKind) o.newRecord = 1;
      }
      const int32_t medal = GradeMissionResult(record.Type, record.Gold, record.Silver, record.Bronze, o.result);
      // Missing even the lowest limit takes the success back, and MissionResultEffects then shows
      // only the failure effect, whatever recordKind says.
      if (medal == kNoMedal)
        o.succeeded = 0;
      else
        o.medal = medal;
    }
  }
}

void BuildMissionResultMessage(uint32_t playerId, int32_t characterId, int32_t missionIndex, float result,
                               uint8_t (&out)[20]) {
  static_assert(sizeof(float) == 4);
  uint32_t bits;
  std::memcpy(&bits, &result, sizeof bits);
  // Fixed little-endian layout of five 4-byte fields. The float travels as its bit pattern and the
  // last field is zero.
  yb::StoreLE<uint32_t>(out, playerId);
  yb::StoreLE<uint32_t>(out + 4, static_cast<uint32_t>(characterId));
  yb::StoreLE<uint32_t>(out + 8, static_cast<uint32_t>(missionIndex));
  yb::StoreLE<uint32_t>(out + 12, bits);
  yb::StoreLE<uint32_t>(out + 16, 0);
}

const char* MissionRewardEffect(const BrelString& type) {
  if (type == "star point") return "eff_mission_got_starpoints";
  if (type == "coin" || type == "full star") return "eff_mission_got_star";
  if (type == "item") return "eff_mission_got_item";
  if (type == "cloth") return "eff_mission_got_clothes";
  // An unknown reward type has no effect, and MissionResultEffects then adds none.
  return nullptr;
}

std::vector<SResultEffect> MissionResultEffects(const SMissionOutcome& o, const SMissionInfo& record) {
  std::vector<SResultEffect> out;
  if (!o.succeeded) {
    out.push_back({"eff_mission_failed", -250.0f});
    return out;
  }
  out.push_back({"eff_mission_completed01", -100.0f});
  static const char* const kMedals[] = {"eff_en_mission_gold", "eff_en_mission_sliver", "eff_en_mission_brone"};
  if (o.medal >= 0 && o.medal <= 2) out.push_back({kMedals[o.medal], -200.0f});
  if (o.recordKind != 0) {
    // A record with an unchanged medal shows the record effect, while a different medal shows its
    // reward instead. The comparison needs the medal held before this result, so the record must
    // not be updated first.
    if (o.medal == record.Medal) {
      out.push_back({o.recordKind == 1 ? "eff_mission_completed_server" : "eff_mission_completed_single", -260.0f});
    } else {
      const BrelString* type = o.medal == 0   ? &record.GoldRewardType
                               : o.medal == 1 ? &record.SilverRewardType
                               : o.medal == 2 ? &record.BronzeRewardType
                                              : nullptr;
      if (const char* e = type ? MissionRewardEffect(*type) : nullptr) out.push_back({e, -260.0f});
    }
  }
  return out;
}
