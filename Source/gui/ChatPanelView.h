#pragma once
// The network handlers' view of the chat panel: every chat line the client
// decodes (and the local lines the game itself writes, such as the quest
// notices) lands in the global chat panel's output. The panel formats a
// line as "name : text"; the chat screens' own filtering by line kind comes
// with the community screens. Nothing happens while there is no panel.
#include "net/client/ScreenInterfaces.h"

class CChatPanelView : public IChatPanelView {
 public:
  void AddMessage(uint32_t senderId, const char16_t* name, const char16_t* text, int lengthValue, int lineKind,
                  int extra) override;
  void OnMSG_MsgNameError(const char16_t* name) override;
};

// The one view the game client's handlers use.
CChatPanelView& ChatPanelView();
