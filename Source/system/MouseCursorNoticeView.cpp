/*
 * Forwards notice and chat-ban calls to the global cursor object and the ticker it owns. The
 * pointer is looked up on each call, not cached, so the view keeps working when the cursor object
 * is created late or replaced. Without one, the getters return 0 and the setters drop their value.
 */
#include "system/MouseCursorNoticeView.h"

#include "system/MouseCursor.h"

namespace {
CNoticeTicker* Ticker() { return g_pMouseCursor ? g_pMouseCursor->Ticker() : nullptr; }
}  // namespace

void CMouseCursorNoticeView::PushNotice(const std::string& text, int repeat) {
  if (g_pMouseCursor) g_pMouseCursor->PushNotice(BrelString(text), repeat);
}

int CMouseCursorNoticeView::NoticeIndex() const {
  const CNoticeTicker* t = Ticker();
  return t ? t->m_nNoticeIndex : 0;
}

void CMouseCursorNoticeView::SetNoticeIndex(int index) {
  if (CNoticeTicker* t = Ticker()) t->m_nNoticeIndex = index;
}

int CMouseCursorNoticeView::NoticeCount() const {
  const CNoticeTicker* t = Ticker();
  return t ? t->m_nNoticeCount : 0;
}

void CMouseCursorNoticeView::SetNoticeCount(int count) {
  if (CNoticeTicker* t = Ticker()) t->m_nNoticeCount = count;
}

void CMouseCursorNoticeView::RequestNotice(int index) {
  if (CNoticeTicker* t = Ticker()) t->RequestNotice(index);
}

void CMouseCursorNoticeView::SetChatBanCountdown(int kind, int frames) {
  CNoticeTicker* t = Ticker();
  // The kind indexes a fixed array in the ticker, so a value outside 0 to kChatBanKinds - 1 is
  // ignored.
  if (!t || kind < 0 || kind >= CNoticeTicker::kChatBanKinds) return;
  t->m_nChatBanCountdown[kind] = frames;
}

CMouseCursorNoticeView& MouseCursorNoticeView() {
  static CMouseCursorNoticeView view;
  return view;
}
