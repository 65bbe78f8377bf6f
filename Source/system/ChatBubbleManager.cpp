/*
 * Defines the global manager pointer and hands it to the singleton base.
 */
#include "system/ChatBubbleManager.h"

CChatBubbleManager* g_pChatBubbleManager = nullptr;

CChatBubbleManager::CChatBubbleManager() : CSingleton<CChatBubbleManager>(g_pChatBubbleManager) {}

CChatBubbleManager::~CChatBubbleManager() = default;
