#pragma once
// The numbers of the tooltips: the star-point share, where the simple box
// and the item box go beside the cursor, and the duration text of an owned
// item. Plain functions, shared by the tips panel and the screens.
#include <cstdint>
#include <string>
#include <vector>

// The star-point share in tenths of a percent of the star gauge's fill:
// floor(p x 1000 / 30000) x 0.1 of the points p toward the next full star
// (points modulo 30000; exactly 30000 is 100.0), 0 for no points; so always
// 0.0 to 100.0.
float StarPointShare(int32_t points);
// The simple box's corner for a text of size (w, h) at cursor (mx, my):
// above and left of the cursor, else beside it where it would leave the
// screen; the box (the text and 12 of rim) then kept inside the screen of
// size (screenW, screenH).
void PlaceTipBox(float mx, float my, float w, float h, float screenW, float screenH, float& x, float& y);
// The same box kept clear of an area (the widget the tip explains): where
// PlaceTipBox puts it when that covers nothing of the area, else above the
// area, below it, right or left of it (for a row of a list, whose
// neighbours above and below it explains too: right, left, above, below),
// the first of these inside the screen (the cursor's place otherwise).
struct STipArea {
  float x = 0, y = 0, w = 0, h = 0;
  bool row = false;
  // What covering it costs a box a pixel: a control 1, words a person
  // reads less (the box hides them for a moment, a control it takes).
  float weight = 1.0f;
};
void PlaceTipBoxClear(float mx, float my, float w, float h, float screenW, float screenH, const STipArea& clear, float& x,
                      float& y);
// The box kept off the screen's controls and what a person reads: where
// the place given (`x`, `y`, from PlaceTipBox or PlaceTipBoxClear) already
// covers none of them it stays; else below the hovered area (the control
// under the cursor, or the explained widget) and the pointer's arrow,
// above it, right or left of it, each slid along that side and stepped
// away from it, inside the screen: the place covering least (each area by
// its weight), the nearest to the pointer of equals.
// The hovered area should be among the controls.
// A box PlaceTipBoxAmong moves stands at most this far from the hovered
// area (GUI pixels), or it no longer reads as the tip of what lies there.
constexpr float kTipMaxAway = 160.0f;
void PlaceTipBoxAmong(float mx, float my, float w, float h, float screenW, float screenH, const STipArea& hovered,
                      const std::vector<STipArea>& controls, float& x, float& y);
// The item box's x when shown (edge at width - 274) and when moved (width - 304).
float Tips2X(float x, float screenWidth, bool moving);
// The item box's y for a text of height h.
float Tips2Y(float y, float h);
// "-/-", "0/T", "R/T" or "T/T" for a duration of T days.
struct SItemDuration {
  uint32_t days = 0;
  bool wornOut = false;
  bool opened = false;
  double startSeconds = 0;  // 0: no start date
};
std::string DurationText(const SItemDuration& d, double nowSeconds);
// The text id of a room mode's name in the room tooltip: 2101 item,
// 2102 extreme, 2104 practice hard, 2112 friendly, 2118 the co-op modes 15
// to 20, 2100 any other.
int RoomModeText(int mode);
