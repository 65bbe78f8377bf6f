#pragma once
// The chat panel's services in the program: the game client's sends, the
// data manager's character, channel and tables, the notice ticker's
// countdowns, the word filter, the room screen's slots, the mailbox's name
// cache and the friend list's requests.
#include "gui/community/ChatPanel.h"

IChatPanelServices& ProgramChatServices();

// Where a chat line of a running match shows as a bubble over its sender:
// the match presentation sets itself for its life (null: no bubble).
class IMatchChatBubbles {
 public:
  virtual ~IMatchChatBubbles() = default;
  virtual void ShowChatBubble(int32_t playerId, const std::u16string& text) = 0;
};
void SetMatchChatBubbles(IMatchChatBubbles* bubbles);
IMatchChatBubbles* MatchChatBubbles();
