#include "Engine/app/BrelClock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
BrelRealClock g_realClock;
BrelClock* g_clock = nullptr;
// The scale, the real instant it took effect at and the clock's reading
// then; written before any other thread reads them.
std::atomic<int> g_scale{1};
std::atomic<int64_t> g_originUs{0};
std::atomic<int64_t> g_baseUs{0};

int64_t SteadyUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t BrelRealClock::NowUs() {
  const int64_t real = SteadyUs();
  const int scale = g_scale.load(std::memory_order_relaxed);
  return g_baseUs.load(std::memory_order_relaxed) + (real - g_originUs.load(std::memory_order_relaxed)) * scale;
}

void BrelRealClock::SleepUntilUs(int64_t timeUs) {
  const int64_t now = NowUs();
  if (timeUs <= now) return;
  const int scale = g_scale.load(std::memory_order_relaxed);
  // Rounded up: a wait never ends before its time on this clock.
  std::this_thread::sleep_for(std::chrono::microseconds((timeUs - now + scale - 1) / scale));
}

bool BREL_SetClockScale(int factor) {
  if (factor < 1 || factor > kBrelMaxClockScale) return false;
  // The new scale runs on from the clock's present reading, so the time
  // never goes back when the factor changes.
  const int64_t now = g_realClock.NowUs();
  g_originUs.store(SteadyUs(), std::memory_order_relaxed);
  g_baseUs.store(now, std::memory_order_relaxed);
  g_scale.store(factor, std::memory_order_relaxed);
  return true;
}

int BREL_GetClockScale() { return g_scale.load(std::memory_order_relaxed); }

int BREL_ParseClockScale(const char* text) {
  if (text == nullptr || *text == '\0') return 1;
  int v = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return 0;
    v = v * 10 + (*c - '0');
    if (v > kBrelMaxClockScale) return 0;
  }
  return v >= 1 ? v : 0;
}

void BREL_SetClock(BrelClock* clock) { g_clock = clock; }
BrelClock& BREL_GetClock() { return g_clock ? *g_clock : g_realClock; }

double BREL_GetSysAccurateTimeMs(bool* highResolution) {
  BrelClock& c = BREL_GetClock();
  if (highResolution) *highResolution = c.IsHighResolution();
  return static_cast<double>(c.NowUs()) / 1000.0;
}
