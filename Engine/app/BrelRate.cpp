#include "Engine/app/BrelRate.h"

#include <cstddef>
#include <cstdint>
#include <deque>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelEngineInternal.h"

namespace {
constexpr float kDefaultRate = 60.0f;
constexpr int64_t kWindowUs = 1000000;

struct Meter {
  std::deque<int64_t> times;
  long long count = 0;
  void Note(int64_t now) {
    times.push_back(now);
    ++count;
    while (!times.empty() && times.front() < now - kWindowUs) times.pop_front();
    while (times.size() > 100000) times.pop_front();
  }
  // Frames per second over the last second before `now`: the frames after
  // the oldest one in the window, over the span they cover (so a burst of
  // game frames at one instant counts once at the window's edge).
  float Average(int64_t now, float expected) const {
    auto it = times.begin();
    while (it != times.end() && *it < now - kWindowUs) ++it;
    if (it == times.end()) return expected;
    int64_t first = *it;
    size_t after = 0;
    for (auto k = it; k != times.end(); ++k)
      if (*k > first) ++after;
    int64_t span = times.back() - first;
    if (after == 0 || span <= 0) return expected;
    return static_cast<float>(static_cast<double>(after) * 1e6 / static_cast<double>(span));
  }
};

float g_gameRate = kDefaultRate;
float g_renderRate = kDefaultRate;
bool g_renderCtl = true;
Meter g_game, g_render;
bool g_paceStarted = false;
int64_t g_nextFrameUs = 0;
}  // namespace

void BREL_SetFrmPerSec(float fps) { g_gameRate = fps; }
void BREL_SetRenderFrmPerSec(float fps) { g_renderRate = fps; }
float BREL_GetExpectedFrmPerSec() { return g_gameRate; }
float BREL_GetExpectedRenderFrmPerSec() { return g_renderRate; }
float BREL_GetAveFrmPerSec() { return g_game.Average(BREL_GetClock().NowUs(), g_gameRate); }
float BREL_GetAveRenderFrmPerSec() { return g_render.Average(BREL_GetClock().NowUs(), g_renderRate); }
bool BREL_IsEnabledRenderFrmCtl() { return g_renderCtl; }
void BREL_EnableRenderFrmCtl(bool on) { g_renderCtl = on; }
long long BREL_GetRenderFrameCount() { return g_render.count; }
long long BREL_GetGameFrameCount() { return g_game.count; }

namespace brel_internal {

void NoteRenderFrame(int64_t nowUs) { g_render.Note(nowUs); }
void NoteGameFrame(int64_t nowUs) { g_game.Note(nowUs); }

void ResetRates() {
  g_gameRate = g_renderRate = kDefaultRate;
  g_renderCtl = true;
  g_game = Meter{};
  g_render = Meter{};
  g_paceStarted = false;
  g_nextFrameUs = 0;
}

void PaceRenderFrame() {
  BrelClock& clock = BREL_GetClock();
  int64_t now = clock.NowUs();
  if (!g_renderCtl || g_renderRate <= 0.0f) {
    g_paceStarted = false;
    return;
  }
  int64_t period = static_cast<int64_t>(1e6 / static_cast<double>(g_renderRate));
  if (period < 1) period = 1;
  if (!g_paceStarted) {
    g_paceStarted = true;
    g_nextFrameUs = now;
  }
  if (g_nextFrameUs > now) clock.SleepUntilUs(g_nextFrameUs);
  now = clock.NowUs();
  g_nextFrameUs += period;
  if (g_nextFrameUs < now) g_nextFrameUs = now;  // far behind: no catch-up burst
}

}  // namespace brel_internal
