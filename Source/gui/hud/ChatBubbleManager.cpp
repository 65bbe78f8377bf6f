/*
 * Holds the balloons as plain pointers from AddBubble until PurgeFinished or Clear deletes them.
 */
#include "gui/hud/ChatBubbleManager.h"

#include <algorithm>

#include "Engine/scene/BrelHierarchy.h"

CChatBubbleManager* g_pChatBubbleManager = nullptr;

CChatBubbleManager::CChatBubbleManager() : CSingleton<CChatBubbleManager>(g_pChatBubbleManager, this) {}

// The balloons are the manager's (see the header), so they go with it.
CChatBubbleManager::~CChatBubbleManager() { Clear(); }

CChatBubble* CChatBubbleManager::AddBubble(const std::u16string& text, BrelNode* anchor, BrelHierarchy* layer,
                                           bool tail, int lifetime) {
  auto* bubble = new CChatBubble(text, anchor, tail, lifetime);
  // Otherwise the layer would delete the balloon with itself, and m_bubbles would keep a dangling
  // pointer.
  bubble->Dependent(false);
  if (layer) layer->AddChild(bubble);
  m_bubbles.push_back(bubble);
  return bubble;
}

void CChatBubbleManager::PurgeFinished() {
  // A partition keeps the finished pointers intact behind the others, so they can be deleted
  // before the erase; std::remove_if would leave unspecified values there.
  auto keep = std::stable_partition(m_bubbles.begin(), m_bubbles.end(),
                                    [](const CChatBubble* b) { return b->IsActive(); });
  for (auto it = keep; it != m_bubbles.end(); ++it) delete *it;
  m_bubbles.erase(keep, m_bubbles.end());
}

void CChatBubbleManager::Clear() {
  for (CChatBubble* b : m_bubbles) delete b;
  m_bubbles.clear();
  m_bubbles.shrink_to_fit();
}
