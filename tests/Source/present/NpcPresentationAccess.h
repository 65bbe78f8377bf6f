#pragma once
// What the NPC presentation shows for one NPC, read in place: an effect it
// carries and the speech bubble under its label.
#include <cstdint>
#include <string>

#include "present/NpcPresentation.h"

struct CNpcPresentationTestAccess {
  // The effect an NPC carries now under that name (null: none).
  static const CThrottledEffectNode* CarriedEffect(const CNpcPresentation& p, int32_t npcId, const char* effect) {
    const auto it = p.m_carried.find({npcId, effect});
    return it != p.m_carried.end() ? it->second.node : nullptr;
  }
  // Null: the NPC has no label.
  static const CSpeechBubble* SpeechOf(const CNpcPresentation& p, int32_t npcId) {
    const auto it = p.m_labels.find(npcId);
    return it != p.m_labels.end() ? it->second->speech : nullptr;
  }
};
