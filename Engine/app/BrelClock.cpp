#include "Engine/app/BrelClock.h"

#include <chrono>
#include <thread>

int64_t BrelRealClock::NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void BrelRealClock::SleepUntilUs(int64_t timeUs) {
  int64_t now = NowUs();
  if (timeUs > now) std::this_thread::sleep_for(std::chrono::microseconds(timeUs - now));
}

namespace {
BrelRealClock g_realClock;
BrelClock* g_clock = nullptr;
}  // namespace

void BREL_SetClock(BrelClock* clock) { g_clock = clock; }
BrelClock& BREL_GetClock() { return g_clock ? *g_clock : g_realClock; }

double BREL_GetSysAccurateTimeMs(bool* highResolution) {
  BrelClock& c = BREL_GetClock();
  if (highResolution) *highResolution = c.IsHighResolution();
  return static_cast<double>(c.NowUs()) / 1000.0;
}
