#pragma once
// What the NPC presentation asked for and shows, read in place: the sounds,
// one-shot effects and camera shakes it asked for, the chase mark, a mission
// NPC's screen effect, label and speech bubble, an effect an NPC carries
// and the goal board's picture.
#include <cstdint>
#include <string>
#include <vector>

#include "present/NpcPresentation.h"

struct CNpcPresentationTestAccess {
  // Sound names and one-shot effects in order, the last CRecentNames::kKept.
  static const std::vector<std::string>& Sounds(const CNpcPresentation& p) { return p.m_sounds.List(); }
  static const std::vector<std::string>& OneShotsMade(const CNpcPresentation& p) { return p.m_made.List(); }
  static int ShakesAsked(const CNpcPresentation& p) { return p.m_shakes; }
  static bool ShowsChaseMark(const CNpcPresentation& p) { return p.m_chaseMark != nullptr; }
  // Null: no EFFECT command's effect shows.
  static const CThrottledEffectNode* ScriptEffect(const CNpcPresentation& p) { return p.m_scriptEffect; }
  // Empty: no picture set.
  static const std::string& BoardPicture(const CNpcPresentation& p) { return p.m_boardPicture; }
  // Null: the NPC has no label.
  static const CHudText* LabelOf(const CNpcPresentation& p, int32_t npcId) {
    const auto it = p.m_labels.find(npcId);
    return it != p.m_labels.end() ? it->second->text : nullptr;
  }
  // The effect an NPC carries now under that name (null: none, or one that
  // waits hidden for its next time).
  static const CThrottledEffectNode* CarriedEffect(const CNpcPresentation& p, int32_t npcId, const char* effect) {
    const auto it = p.m_carried.find({npcId, effect});
    return it != p.m_carried.end() && it->second.node->IsRender() ? it->second.node : nullptr;
  }
  // Every effect node kept for that NPC and name, shown or waiting.
  static const CThrottledEffectNode* KeptEffect(const CNpcPresentation& p, int32_t npcId, const char* effect) {
    const auto it = p.m_carried.find({npcId, effect});
    return it != p.m_carried.end() ? it->second.node : nullptr;
  }
  // Null: the NPC has no label.
  static const CSpeechBubble* SpeechOf(const CNpcPresentation& p, int32_t npcId) {
    const auto it = p.m_labels.find(npcId);
    return it != p.m_labels.end() ? it->second->speech : nullptr;
  }
};
