// The network handlers' view of the notice bar over the mouse cursor.
#include "system/MouseCursorNoticeView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "system/MouseCursor.h"
#include "TempInstall.h"

namespace {

// Works one view through two stages, first with no cursor, where calls must have no effect, then
// with a live one, where each call is judged by the cursor's text, the ticker's public counters or
// the sender.
TEST(NoticeBarView, ForwardsToTheCursorAndItsTicker) {
  CMouseCursorNoticeView& view = MouseCursorNoticeView();
  // Without a cursor nothing happens.
  view.PushNotice("lost", 1);
  view.SetChatBanCountdown(0, 30);
  EXPECT_EQ(view.NoticeCount(), 0);

  TempInstall dir;
  // The view is not handed this cursor, so building it must be enough for the calls below to reach
  // it.
  auto cursor = std::make_unique<CMouseCursor>(dir.Path("none.xml").c_str());
  std::vector<int> sent;
  // The sender is static and holds a reference to the local list, so it is cleared before the test
  // ends.
  CNoticeTicker::SetRequestSender([&](uint16_t i) { sent.push_back(i); });
  view.PushNotice("server notice", 1);
  EXPECT_EQ(cursor->NoticeText()->GetText(), "server notice");
  view.SetNoticeCount(4);
  view.SetNoticeIndex(2);
  EXPECT_EQ(cursor->Ticker()->m_nNoticeCount, 4);
  EXPECT_EQ(view.NoticeIndex(), 2);
  cursor->Ticker()->m_nRequestCountdown = 5;
  view.RequestNotice(3);
  EXPECT_EQ(sent, std::vector<int>{3});
  EXPECT_EQ(cursor->Ticker()->m_nRequestCountdown, 1800);
  view.SetChatBanCountdown(3, 90);
  view.SetChatBanCountdown(4, 90);  // no such kind
  EXPECT_EQ(cursor->Ticker()->m_nChatBanCountdown[3], 90);
  CNoticeTicker::SetRequestSender(nullptr);
  cursor.reset();
  g_pMouseCursor = nullptr;
}

}  // namespace
