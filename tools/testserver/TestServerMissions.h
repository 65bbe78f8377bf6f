#pragma once
// The test server's record of the missions its characters won: a won
// result (0x806b) graded against the shipped mission table, as the real
// server grades it, so that the states it answers next (0x8069) carry the
// medal the client's result panel showed.
#include <cstdint>
#include <map>

#include "TestScenario.h"

class CMissionTable;

namespace testserver_missions {

// A played mission's state with none of its three medal flags.
constexpr uint8_t kUngraded = 3;

enum class Recorded { kRefused, kNew, kBetter, kKept };

// Records a won result of `mission` (0 to 68) in `states`. A mission new to
// them takes the result and its grade; a known one takes a better result
// (lower for a timed mission, else higher) and never loses a medal it has.
// Without a table, or for a mission the table does not know, a new state
// has no medal and a known one stays as it is.
// Whether `candidate` beats `stored` as a result of `mission`: lower for a
// timed mission, else higher (signs ignored). False for a mission the table
// does not know.
bool IsBetterResult(CMissionTable* table, int32_t mission, float candidate, float stored);

Recorded RecordWin(std::map<int32_t, TestScenario::MissionState>& states, CMissionTable* table, int32_t mission,
                   float result);

}  // namespace testserver_missions
