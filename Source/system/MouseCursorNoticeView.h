#pragma once
// The network handlers' view of the notice bar and its ticker, over the
// mouse cursor object (nothing happens while there is none).
#include "net/client/ScreenInterfacesCommunity.h"

class CMouseCursorNoticeView : public INoticeBarView {
 public:
  void PushNotice(const std::string& text, int repeat) override;
  int NoticeIndex() const override;
  void SetNoticeIndex(int index) override;
  int NoticeCount() const override;
  void SetNoticeCount(int count) override;
  void RequestNotice(int index) override;
  void SetChatBanCountdown(int kind, int frames) override;
};

// The one view the game client's handlers use.
CMouseCursorNoticeView& MouseCursorNoticeView();
