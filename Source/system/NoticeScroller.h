#pragma once
// The moving part of the server-notice bar: scrolls its two texts from the
// right edge to the left, 5 pixels a frame, for a number of passes, then
// takes the next queued notice or hides the bar.
#include "Engine/scene/Brel2DRect.h"

class CMouseCursor;

class CNoticeScroller : public Brel2DRect {
 public:
  static constexpr int kStep = 5;  // pixels per frame
  static constexpr float kY = -7.0f;

  CNoticeScroller(CMouseCursor& owner, const BrelString& name);
  const char* GetRuntimeClass() const override { return "CNoticeScroller"; }

  void Scroll();

  int m_nX;              // left edge of the texts, screen pixels
  int m_nTextWidth = 0;  // pixels
  int m_nPasses = 0;     // passes left; 0 when no notice runs
  int m_nHold = 0;       // frames it stands still before moving on (a hint)
  float m_fY = kY;       // the texts' row: three under the bar's top

 protected:
  void UpdateSelf(float dt) override;

 private:
  CMouseCursor& m_owner;
};

// The screen width of the game setting, 800 without one.
int NoticeScreenWidth();
