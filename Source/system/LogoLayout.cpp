/*
 * Computes the logo screen's rectangles from the screen or window size and the progress count. It
 * keeps no state, so a caller has to ask again whenever one of these changes.
 */
#include "system/LogoLayout.h"

LogoRect LogoPictureRect(float w, float h) { return {0, 0, w, -h}; }

LogoRect LogoGaugeBgRect(float w, float h) {
  return {581 * w / 800, -554 * h / 600, 789 * w / 800, -587 * h / 600};
}

// On an 800 wide screen p = 50 puts the right edge at 581 + 104 = 685, and p = 100 meets the
// background's 789. p is not clamped.
LogoRect LogoGaugeRect(float w, float h, int p) {
  return {581 * w / 800, -554 * h / 600, 581 * w / 800 + static_cast<float>(p) * 2.08f * w / 800, -587 * h / 600};
}

LogoRect LogoGaugeCoverRect(float w, float h) { return LogoGaugeBgRect(w, h); }

LogoRect LogoMovieRect() { return {0, 0, 800, -600}; }

LogoRect LogoGaugeBgTexture() { return {409, 669, 615, 702}; }
LogoRect LogoGaugeTexture(int p) { return {409, 635, 409 + static_cast<float>(p) * 2.06f, 668}; }
LogoRect LogoGaugeCoverTexture() { return {409, 601, 615, 634}; }

LogoRect LogoPictureCrop(int windowWidth, int windowHeight) {
  // Returns before the divisions below can meet a zero size.
  if (windowWidth <= 0 || windowHeight <= 0) return {0, 0, 800, 600};
  const float w = static_cast<float>(windowWidth);
  const float h = static_cast<float>(windowHeight);
  const float r = h / w;
  if (r == 0.75f) return {0, 0, 800, 600};
  if (r < 0.75f) {
    const float v = (w * 0.75f - h) * 600 / h * 0.5f;
    return {0, v, 800, 600 - v};
  }
  const float u = (h * 1.3333334f - w) * 800 / w * 0.5f;
  return {u, 0, 800 - u, 600};
}
