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
constexpr float kSideBias = 8.0f;
}  // namespace

void PlaceTipBoxAmong(float mx, float my, float w, float h, float screenW, float screenH, const STipArea& hovered,
                      const std::vector<STipArea>& controls, float& x, float& y) {
  const float bw = w + 12.0f, bh = h + 12.0f, gap = 2.0f;
  // A clickable ground round the hovered widget (a bar its buttons stand
  // on) is where the box may stand, not a control it hides.
  auto ground = [&](const STipArea& c) {
    return c.x <= hovered.x && c.y <= hovered.y && c.x + c.w >= hovered.x + hovered.w && c.y + c.h >= hovered.y + hovered.h &&
           c.w * c.h > 2.0f * hovered.w * hovered.h;
  };
  auto covered = [&](float bx, float by) {
    float area = 0.0f;
    for (const STipArea& c : controls) {
      if (ground(c)) continue;
      const float ox = std::min(bx + bw, c.x + c.w) - std::max(bx, c.x);
      const float oy = std::min(by + bh, c.y + c.h) - std::max(by, c.y);
      if (ox > 0 && oy > 0) area += ox * oy * c.weight;
    }
    return area;
  };
  if (covered(x, y) <= 0.0f) return;
  // How far a place stands from the pointer: the nearest of two equally
  // clear places wins, so the box stays by what it explains.
  auto away = [&](float bx, float by) {
    const float dx = std::max({bx - mx, 0.0f, mx - (bx + bw)}), dy = std::max({by - my, 0.0f, my - (by + bh)});
    return dx + dy;
  };
  // Of equals the sides go in order too: below, above, right, left.
  float best = covered(x, y), bestAway = away(x, y) + 4 * kSideBias;
  auto consider = [&](float bx, float by, int side) {
    bx = std::floor(std::max(0.0f, std::min(bx, screenW - bw)));
    by = std::floor(std::max(0.0f, std::min(by, screenH - bh)));
    const float c = covered(bx, by), a = away(bx, by) + side * kSideBias;
    // The gap between the box and the hovered area, across and along.
    const float gx = std::max({bx - (hovered.x + hovered.w), 0.0f, hovered.x - (bx + bw)});
    const float gy = std::max({by - (hovered.y + hovered.h), 0.0f, hovered.y - (by + bh)});
    if (gx + gy > kTipMaxAway) return;
    if (c < best || (c == best && a < bestAway)) {
      best = c;
      bestAway = a;
      x = bx;
      y = by;
    }
  };
  // Below the hovered area (and the pointer's arrow, which hangs over what
  // lies under the cursor), above it, right and left of it; on each side
  // the box slides along it and steps away from it, so that it finds the
  // gap between what a person reads and clicks (a title, a price, a count)
  // before it settles on the least it must hide.
  const float under = std::max(hovered.y + hovered.h, my + kPointerReach) + gap;
  const float over = hovered.y - bh - gap, right = hovered.x + hovered.w + gap, left = hovered.x - bw - gap;
  constexpr int kSteps = 8;
  const float slideX = std::max(8.0f, bw / kSteps), slideY = std::max(4.0f, bh / 4), stepY = bh / 2, stepX = 20.0f;
  for (int out = 0; out <= kSteps && best > 0.0f; ++out) {
    for (int k = 0; k <= 2 * kSteps; ++k) {
      const float along = static_cast<float>(k % 2 ? -(k + 1) / 2 : k / 2);
      consider(mx - bw / 2 + along * slideX, under + out * stepY, 0);
      consider(mx - bw / 2 + along * slideX, over - out * stepY, 1);
      consider(right + out * stepX, my - bh / 2 + along * slideY, 2);
      consider(left - out * stepX, my - bh / 2 + along * slideY, 3);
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
