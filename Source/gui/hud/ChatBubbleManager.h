#pragma once
// Owner of the chat balloons of a match. The chat and the in-match GUI
// scripts add balloons; the game mode purges finished ones each update and
// clears all when a match ends. A balloon sits in the layer it was added
// to, but the manager owns it: a layer that goes first only lets it go.
#include <string>
#include <vector>

#include "common/Singleton.h"
#include "gui/hud/ChatBubble.h"

class BrelHierarchy;
class BrelNode;
class CChatBubbleManager;
extern CChatBubbleManager* g_pChatBubbleManager;

class CChatBubbleManager : public CSingleton<CChatBubbleManager> {
 public:
  static constexpr int kChatLifetime = 30;

  CChatBubbleManager();
  ~CChatBubbleManager() override;
  CChatBubbleManager(const CChatBubbleManager&) = delete;
  CChatBubbleManager& operator=(const CChatBubbleManager&) = delete;

  CChatBubble* AddBubble(const std::u16string& text, BrelNode* anchor, BrelHierarchy* layer, bool tail,
                         int lifetime);
  // Deletes every finished balloon, keeping the order of the others.
  void PurgeFinished();
  // Deletes every balloon.
  void Clear();

  int BubbleCount() const { return static_cast<int>(m_bubbles.size()); }
  CChatBubble* Bubble(int i) const { return m_bubbles[size_t(i)]; }

 private:
  std::vector<CChatBubble*> m_bubbles;
};
