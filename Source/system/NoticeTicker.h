#pragma once
// The frame countdowns of the client: a scene node that counts down every
// frame while attached to a layer. It paces the periodic notice request to
// the server and holds the countdowns that the chat panel, the game-master
// mail pop-up, the chat bans and the screenshot message use.
#include <cstdint>
#include <functional>

#include "Engine/scene/BrelNode.h"

class CMouseCursor;

class CNoticeTicker : public BrelNode {
 public:
  static constexpr int kRequestFrames = 1800;
  static constexpr int kChatBanKinds = 4;

  CNoticeTicker(CMouseCursor* owner, const BrelString& name);
  const char* GetRuntimeClass() const override { return "CNoticeTicker"; }

  // Restarts the request countdown and asks the server for notice `index`.
  void RequestNotice(int index);

  // Where the request of a notice (its index's low 16 bits) goes; without
  // one it is sent to the front end by the game client, when there is one.
  using RequestSender = std::function<void(uint16_t index)>;
  static void SetRequestSender(RequestSender sender);

  int m_nNoticeIndex = 0;
  int m_nNoticeCount = 1;
  int m_nRequestCountdown = kRequestFrames;
  int m_nChatCountdown = 0;
  int m_nMailCountdown = 0;
  int m_nChatBanCountdown[kChatBanKinds] = {0, 0, 0, 0};
  int m_nScreenshotCountdown = 0;

 protected:
  void UpdateSelf(float dt) override;

 private:
  CMouseCursor* m_pOwner;
};
