#include "gui/TipsText.h"

#include <algorithm>
#include <cmath>

float StarPointShare(int32_t points) {
  constexpr int32_t kFull = 30000;
  // The share is the star's fill beside it: each 30000 points fill the star
  // once and it starts again, so past the first star only the points toward
  // the next one count (30000 itself is the full star).
  if (points <= 0) return 0.0f;
  const int32_t toward = points == kFull ? kFull : points % kFull;
  const int64_t tenths = static_cast<int64_t>(toward) * 1000 / kFull;
  return static_cast<float>(tenths) * 0.1f;
}

void PlaceTipBox(float mx, float my, float w, float h, float screenW, float screenH, float& x, float& y) {
  x = mx - w - 12.0f;
  y = my - h - 12.0f;
  if (x < 0 && y < 0) {
    x = mx + 32.0f;
    y = my;
  } else if (x < 0) {
    x = mx;
  } else if (y < 0) {
    y = my;
  }
  x = std::max(0.0f, std::min(x, screenW - w - 12.0f));
  y = std::max(0.0f, std::min(y, screenH - h - 12.0f));
}

void PlaceTipBoxClear(float mx, float my, float w, float h, float screenW, float screenH, const STipArea& clear, float& x,
                      float& y) {
  PlaceTipBox(mx, my, w, h, screenW, screenH, x, y);
  // The box with its rim: the text and 6 of rim each side.
  const float bw = w + 12.0f, bh = h + 12.0f, gap = 2.0f;
  auto covers = [&](float bx, float by) {
    return bx < clear.x + clear.w && clear.x < bx + bw && by < clear.y + clear.h && clear.y < by + bh;
  };
  if (!covers(x, y)) return;
  auto inside = [&](float bx, float by) { return bx >= 0 && by >= 0 && bx + bw <= screenW && by + bh <= screenH; };
  const float across = std::max(0.0f, std::min(mx - bw / 2, screenW - bw));
  const float along = std::max(0.0f, std::min(my - bh / 2, screenH - bh));
  const float above[2] = {across, clear.y - bh - gap}, below[2] = {across, clear.y + clear.h + gap};
  const float right[2] = {clear.x + clear.w + gap, along}, left[2] = {clear.x - bw - gap, along};
  const float* const widget[4] = {above, below, right, left};
  const float* const row[4] = {right, left, above, below};
  for (const float* p : clear.row ? row : widget)
    if (inside(p[0], p[1]) && !covers(p[0], p[1])) {
      x = p[0];
      y = p[1];
      return;
    }
}

namespace {
constexpr float kPointerReach = 21.0f;  // the arrow below its point, GUI pixels
}  // namespace

void PlaceTipBoxAmong(float mx, float my, float w, float h, float screenW, float screenH, const STipArea& hovered,
                      const std::vector<STipArea>& controls, float& x, float& y) {
  const float bw = w + 12.0f, bh = h + 12.0f, gap = 2.0f;
  auto covered = [&](float bx, float by) {
    float area = 0.0f;
    for (const STipArea& c : controls) {
      const float ox = std::min(bx + bw, c.x + c.w) - std::max(bx, c.x);
      const float oy = std::min(by + bh, c.y + c.h) - std::max(by, c.y);
      if (ox > 0 && oy > 0) area += ox * oy * c.weight;
    }
    return area;
  };
  if (covered(x, y) <= 0.0f) return;
  // Beside the hovered area the box's other side follows the cursor, kept
  // inside the screen; a place that leaves the screen is no place.
  const float across = std::max(0.0f, std::min(mx - bw / 2, screenW - bw));
  const float along = std::max(0.0f, std::min(my - bh / 2, screenH - bh));
  // Below, the box starts under the pointer's arrow too (it hangs from the
  // cursor's point over what lies under it).
  const float under = std::max(hovered.y + hovered.h, my + kPointerReach);
  const float places[4][2] = {{across, under + gap},
                              {across, hovered.y - bh - gap},
                              {hovered.x + hovered.w + gap, along},
                              {hovered.x - bw - gap, along}};
  float best = covered(x, y);
  for (const auto& p : places) {
    if (p[0] < 0 || p[1] < 0 || p[0] + bw > screenW || p[1] + bh > screenH) continue;
    const float c = covered(p[0], p[1]);
    if (c < best) {
      best = c;
      x = p[0];
      y = p[1];
      if (c <= 0.0f) return;
    }
  }
}

float Tips2X(float x, float screenWidth, bool moving) {
  return x >= screenWidth - (moving ? 304.0f : 274.0f) ? x - 274.0f : x + 34.0f;
}

float Tips2Y(float y, float h) { return y >= h + 36.0f ? y - (h + 36.0f) : y + 34.0f; }

std::string DurationText(const SItemDuration& d, double nowSeconds) {
  const std::string total = std::to_string(d.days);
  if (d.days == 0 || (!d.wornOut && !d.opened)) return "-/-";
  if (d.wornOut) return "0/" + total;
  if (d.startSeconds <= 0) return total + "/" + total;
  // Whole days, truncated: a start a moment ahead of the server clock (the
  // clock's base is whole seconds) counts no day rather than one back.
  const int64_t used = static_cast<int64_t>(nowSeconds - d.startSeconds) / 86400;
  return std::to_string(static_cast<int64_t>(d.days) - used) + "/" + total;
}

int RoomModeText(int mode) {
  switch (mode) {
    case 2: return 2101;
    case 3: return 2102;
    case 5: return 2104;
    case 6: return 2112;
    default: return mode >= 15 && mode <= 20 ? 2118 : 2100;
  }
}
