/*
 * Counts down once per UpdateSelf and at zero asks for the next notice in turn, through the
 * installed sender or else the game client. The sender is shared by all tickers, and the remaining
 * countdowns simply stop at zero.
 */
#include "system/NoticeTicker.h"

#include "Engine/app/BrelOutput.h"
#include "net/client/GameClient.h"
#include "system/MouseCursor.h"

namespace {
CNoticeTicker::RequestSender& Sender() {
  static CNoticeTicker::RequestSender sender;
  return sender;
}
}  // namespace

void CNoticeTicker::SetRequestSender(RequestSender sender) { Sender() = std::move(sender); }

CNoticeTicker::CNoticeTicker(CMouseCursor* owner, const BrelString& name) : BrelNode(name), m_pOwner(owner) {}

void CNoticeTicker::RequestNotice(int index) {
  m_nRequestCountdown = kRequestFrames;
  const uint16_t low = static_cast<uint16_t>(index & 0xFFFF);
  if (Sender()) {
    Sender()(low);
  } else if (g_pGameClient) {
    g_pGameClient->SendMsg304F(low);
    BREL_Print(1, "Notice request %u sent\n", static_cast<unsigned>(low));
  }
}

void CNoticeTicker::UpdateSelf(float dt) {
  if (m_nRequestCountdown > 0) --m_nRequestCountdown;
  if (m_nRequestCountdown == 0) {
    m_nRequestCountdown = kRequestFrames;
    // From index 0, a count of 3 gives the requests 1, 2, 0, 1; the default count of 1 repeats 0.
    // A direct RequestNotice restarts the wait but leaves this index alone.
    ++m_nNoticeIndex;
    if (m_nNoticeIndex >= m_nNoticeCount) m_nNoticeIndex = 0;
    RequestNotice(m_nNoticeIndex);
  }
  for (int* c : {&m_nChatCountdown, &m_nMailCountdown, &m_nChatBanCountdown[0], &m_nChatBanCountdown[1],
                 &m_nChatBanCountdown[2], &m_nChatBanCountdown[3], &m_nScreenshotCountdown}) {
    if (*c > 0) --*c;
  }
  // Holds on every update while the countdown rests at zero, not just on the one where it runs
  // out.
  if (m_nScreenshotCountdown == 0 && m_pOwner) m_pOwner->HideScreenshotMessage();
  BrelNode::UpdateSelf(dt);
}
