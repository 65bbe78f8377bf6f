#pragma once
// Chat bubbles over the 3D nodes of players; bubbles appear with matches.
#include "common/Singleton.h"

class CChatBubbleManager;
extern CChatBubbleManager* g_pChatBubbleManager;

class CChatBubbleManager : public CSingleton<CChatBubbleManager> {
 public:
  CChatBubbleManager();
  ~CChatBubbleManager() override;
  int BubbleCount() const { return 0; }
};
