#include "Engine/app/BrelRate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelEngineInternal.h"

namespace {
constexpr float kDefaultRate = 60.0f;
constexpr int64_t kWindowUs = 1000000;
constexpr size_t kMaxInstants = 100000;  // per meter, whatever the frame rate

// The frame instants of the last second, oldest first, in a ring that only
// grows (when a second holds more frames than ever before), so noting a
// frame allocates nothing once warm.
struct Meter {
  std::vector<int64_t> ring;
  size_t head = 0;  // index of the oldest instant
  size_t size = 0;
  long long count = 0;

  int64_t At(size_t i) const { return ring[(head + i) % ring.size()]; }
  void PopFront() {
    head = (head + 1) % ring.size();
    --size;
  }
  void Note(int64_t now) {
    ++count;
    while (size > 0 && At(0) < now - kWindowUs) PopFront();
    while (size >= kMaxInstants) PopFront();
    if (size == ring.size()) {
      std::vector<int64_t> grown(std::min<size_t>(std::max<size_t>(64, ring.size() * 2), kMaxInstants));
      for (size_t i = 0; i < size; ++i) grown[i] = At(i);
      ring.swap(grown);
      head = 0;
    }
    ring[(head + size) % ring.size()] = now;
    ++size;
  }
  // Frames per second over the last second before `now`: the frames after
  // the oldest one in the window, over the span they cover (so a burst of
  // game frames at one instant counts once at the window's edge).
  float Average(int64_t now, float expected) const {
    size_t i = 0;
    while (i < size && At(i) < now - kWindowUs) ++i;
    if (i == size) return expected;
    const int64_t first = At(i);
    size_t after = 0;
    for (size_t k = i; k < size; ++k)
      if (At(k) > first) ++after;
    const int64_t span = At(size - 1) - first;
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
