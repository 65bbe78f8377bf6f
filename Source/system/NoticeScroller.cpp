#include "system/NoticeScroller.h"

#include "data/GameSetting.h"
#include "system/MouseCursor.h"

int NoticeScreenWidth() { return g_pGameSetting ? SETTINGS.screenWidth : 800; }

CNoticeScroller::CNoticeScroller(CMouseCursor& owner, const BrelString& name)
    : Brel2DRect(name), m_nX(NoticeScreenWidth()), m_owner(owner) {
  SetRenderLayer(CMouseCursor::kCursorLayer);
  Translate(static_cast<float>(m_nX), kY, 0.0f);
}

void CNoticeScroller::Scroll() {
  if (m_nPasses <= 0) return;
  if (m_nHold > 0) {
    --m_nHold;
    return;
  }
  m_nX -= kStep;
  Identity();
  Translate(static_cast<float>(m_nX), m_fY, 0.0f);
  // A bar that starts right of the screen's edge takes the text away at
  // its left end: the pass is over once all of it went there.
  const bool gone = m_owner.ClipNotice(m_nX);
  if (m_nX >= -m_nTextWidth && !gone) return;
  // One pass is over: start again at the right edge.
  m_nPasses -= 1;
  m_nX = NoticeScreenWidth();
  // At the right edge at once: the whole text back at the old place would
  // stand left of a bar's left end for a frame.
  Identity();
  Translate(static_cast<float>(m_nX), m_fY, 0.0f);
  m_owner.ClipNotice(m_nX);
  if (m_nPasses <= 0 && !m_owner.UpdateNotice()) {
    if (Brel2DRect* bar = m_owner.NoticeBar()) bar->EnableRender(false);
  }
}

void CNoticeScroller::UpdateSelf(float dt) {
  Scroll();
  Brel2DRect::UpdateSelf(dt);
}
