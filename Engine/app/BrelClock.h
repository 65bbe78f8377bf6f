#pragma once
// The engine clock. The loop and every rate and time task read time from
// one injectable clock: the real monotonic clock for the program, a manual
// clock for tests (time moves only when the test or the loop's frame pacing
// moves it, so a test runs exactly the frames it asks for).
#include <cstdint>

class BrelClock {
 public:
  virtual ~BrelClock() = default;
  // Microseconds on a monotonic scale.
  virtual int64_t NowUs() = 0;
  // Waits until the given time (a manual clock jumps there).
  virtual void SleepUntilUs(int64_t timeUs) = 0;
  virtual bool IsHighResolution() const { return true; }
};

// The monotonic clock, optionally run a whole number of times faster than
// real time from the moment the factor is set (a scripted headless run
// whose frame counts mean game time, not wall time). Its waits sleep the
// real share of the span, so a faster clock never spins a core.
class BrelRealClock : public BrelClock {
 public:
  int64_t NowUs() override;
  void SleepUntilUs(int64_t timeUs) override;
};

class BrelManualClock : public BrelClock {
 public:
  explicit BrelManualClock(int64_t startUs = 0) : m_now(startUs) {}
  int64_t NowUs() override { return m_now; }
  void SleepUntilUs(int64_t timeUs) override {
    if (timeUs > m_now) m_now = timeUs;
  }
  void AdvanceUs(int64_t us) { m_now += us; }
  void AdvanceMs(double ms) { m_now += static_cast<int64_t>(ms * 1000.0); }
  void SetUs(int64_t us) { m_now = us; }

 private:
  int64_t m_now;
};

// The clock in use (not owned); null restores the real clock.
void BREL_SetClock(BrelClock* clock);
BrelClock& BREL_GetClock();
// Milliseconds on the engine clock; `highResolution`, when given, tells
// whether the clock is a high-resolution counter (always true here).
double BREL_GetSysAccurateTimeMs(bool* highResolution = nullptr);

// The real clock's speed: 1 (the default) is real time. Set once, before
// the loop and its threads start; the scale holds across BREL_SetClock.
// A factor outside 1..kBrelMaxClockScale is refused (false, unchanged).
constexpr int kBrelMaxClockScale = 16;
bool BREL_SetClockScale(int factor);
int BREL_GetClockScale();
// The factor a text names ("4"): 1 for null or empty text, 0 for anything
// that is not a whole number in 1..kBrelMaxClockScale.
int BREL_ParseClockScale(const char* text);
