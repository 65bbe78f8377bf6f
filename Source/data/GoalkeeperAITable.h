#pragma once
// Reaction parameters of the computer-controlled goalkeeper, read at
// start-up from "./Resource/goalkeeper/xml/AntiAI.xml". Each entry (by its
// index) has three sets of parameter records: "RealVuge" and "AI" keyed by
// a level, "Goals" keyed by the goal difference.
#include <cstdint>
#include <map>
#include <string>

// Eleven 32-bit words, copied whole.
struct SAntiAIParams {
  int32_t Catch = 0;
  int32_t Punch = 0;
  int32_t Miss = 0;
  int32_t Reserved = 0;
  float MoveSpeed = 0.0f;
  float CatchRadius = 0.0f;
  float CatchHeight = 0.0f;
  float PunchRadiusHand = 0.0f;
  float PunchRadiusHead = 0.0f;
  float PunchRadiusBody = 0.0f;
  float PunchRadiusFoot = 0.0f;
};
static_assert(sizeof(SAntiAIParams) == 44, "eleven 32-bit words");

struct SAntiAIInfo {
  int32_t Reserved = 0;
  int32_t Level = 0;  // kept, not used by the lookups
  std::map<int32_t, SAntiAIParams> RealVuge;
  std::map<int32_t, SAntiAIParams> AI;
  std::map<int32_t, SAntiAIParams> Goals;
};

class CGoalkeeperAITable {
 public:
  static constexpr const char* kDefaultPath = "./Resource/goalkeeper/xml/AntiAI.xml";
  static constexpr int32_t kMaxGoalDifference = 11;

  // Adds the file's entries (the first entry of an index and the first node
  // of a key stay). False only when the file does not parse.
  bool Load(const std::string& path = kDefaultPath);

  // Each copies the record into `out` when the entry and key exist and
  // leaves `out` alone otherwise; callers clear it first.
  void GetRealVuge(int32_t index, int32_t level, SAntiAIParams* out) const;
  void GetControl(int32_t index, int32_t level, SAntiAIParams* out) const;
  // The difference is clamped to -11..11; 0 reads nothing.
  void GetGoals(int32_t index, int32_t goalDifference, SAntiAIParams* out) const;

  std::map<int32_t, SAntiAIInfo> m_mapAntiAI;
};
