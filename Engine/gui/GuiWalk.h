#pragma once
// The screen walk's look at what the GUI draws now: the clickable widgets a
// person sees that say nothing (no text and no picture showing a sign),
// those that overlap another clickable widget or reach past the display
// area, and the panels whose ground lets what lies behind show through.
// Pictures are judged by their pixels, which the caller reads (the GUI
// itself never decodes an image).
#include <functional>
#include <string>
#include <vector>

#include "Engine/gui/GuiWindow.h"

namespace BRELGUI {

// What a scheme image ("set:S image:I") shows, as its pixels tell.
struct SImageLook {
  bool known = false;        // the image was found and decoded
  float opaqueShare = 0.0f;  // pixels of alpha 240 and more, of all its pixels
  float signShare = 0.0f;    // inner pixels that stand out of their row's ground
};
using ImageLookFn = std::function<SImageLook(const std::string& imageRef)>;

struct SWalkFinding {
  enum class EKind { Unlabelled, Overlap, PastWindow, SeeThrough };
  EKind kind = EKind::Unlabelled;
  std::string widget;
  std::string other;  // the other widget of an overlap
  SRect rect;
  std::string detail;
};

struct SWalkResult {
  int clickable = 0;
  int panels = 0;
  std::vector<SWalkFinding> findings;
};

// A picture shows a sign (an arrow, a letter, a symbol) when this share of
// its inner pixels stands out of its ground.
constexpr float kSignShare = 0.03f;
// A panel's ground is opaque when this share of its pixels is.
constexpr float kOpaqueShare = 0.9f;

// Walks the windows the GUI system would draw now.
SWalkResult WalkScreen(const ImageLookFn& look);
// The areas of the widgets a click reaches now: the clickable ones and the
// fields one types in or picks from, each where a click at its middle meets
// it (not under a dialog or another widget).
std::vector<SRect> ReachableControls();
// What a person reads on the screen besides its controls, in sight: texts
// that show words (titles, captions, a list's headings) and buttons shown
// but taking no click (a list's locked rows); a tooltip keeps clear of
// them too. Windows under `skip` (the tooltip's own boxes) are left out.
std::vector<SRect> ShownWordsAndLockedRows(const std::vector<const CWindow*>& skip);
// A layout marks what a person reads while using the screen (a title
// plate, a count, a price, a clock, a medal: often pictures, not texts)
// with this property set to True; a tooltip keeps clear of it above all.
constexpr const char* kReadMark = "ReadMark";
// The marked windows in sight, those under `skip` left out.
std::vector<SRect> ShownReadMarks(const std::vector<const CWindow*>& skip);
// One line of a finding, for the console ("unlabelled gui_x at (x, y) w x h").
std::string DescribeFinding(const SWalkFinding& f);

}  // namespace BRELGUI
