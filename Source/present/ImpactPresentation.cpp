/*
 * Turns the match events of a confirmed step into sounds and into effect nodes under one anchor.
 * AfterConfirmedStep first ages the effects showing, then hands the events to Play, which sounds
 * them and calls Effect for what is to be seen. Nodes circulate between m_live and m_spare: Effect
 * takes a spare one, and running out or ClearOneShots puts it back. Without a parent for the
 * anchor, sounds still play and effect names are still recorded, but no node is made.
 */
#include "present/ImpactPresentation.h"

#include "Engine/scene/BrelEffectNode.h"
#include "Engine/scene/BrelMath.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"

// A frame rate of 0 or less counts as 60: with 0, an effect's 2 * m_fps steps would run out at the
// very next step.
CImpactPresentation::CImpactPresentation(BrelNode* parent, int32_t fps, MatchSoundSink sound,
                                         IMaterialSound* materialSound)
    : m_fps(fps > 0 ? fps : 60), m_sound(std::move(sound)), m_materials(materialSound) {
  m_anchor.Dependent(false);
  // Must come before the names below: NameIndex makes spare nodes only while the anchor has a
  // parent.
  if (parent) parent->AddChild(&m_anchor);
  m_live.reserve(kLiveKept);
  m_anchor.ReserveChildren(kLiveKept);
  m_spare.reserve(64);
  m_made.reserve(kMadeKept);
  // The effects of the events themselves; the materials add theirs as they load.
  for (const char* name : {"palay_surprise", "eff_punching_ball", "eff_fury_out", "eff_car_exploding", "player_weak_kick",
                           "player_strong_kick", "player_max_kick"})
    NameIndex(name);
}

CImpactPresentation::~CImpactPresentation() {
  m_anchor.Detach();
  // A node is in m_live or in m_spare, never in both, so the two loops free each one once.
  for (const SLive& l : m_live) delete l.node;
  for (BrelEffectNode* n : m_spare) delete n;
}

bool CImpactPresentation::LoadMaterials(const char* path) {
  const bool ok = m_materials.LoadMaterials(path);
  // An effect that several materials share is made ready once, as NameIndex finds the earlier
  // entry.
  for (int32_t i = 0; i < m_materials.GetCount(); ++i)
    for (const BrelString& name : m_materials.GetAt(i).ballEffects) NameIndex(name.c_str());
  return ok;
}

uint16_t CImpactPresentation::NameIndex(const char* name) {
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_names[i] == name) return static_cast<uint16_t>(i);
  m_names.emplace_back(name);
  // Three nodes of each effect ready before the match: its first impacts
  // allocate nothing either.
  if (m_anchor.GetParent() != nullptr)
    for (int i = 0; i < 3; ++i) m_spare.push_back(new CThrottledEffectNode(BrelString(name), true));
  return static_cast<uint16_t>(m_names.size() - 1);
}

void CImpactPresentation::ClearOneShots() {
  for (const SLive& l : m_live) {
    l.node->Detach();
    m_spare.push_back(l.node);
  }
  m_live.clear();
}

void CImpactPresentation::AfterConfirmedStep(const CMatchWorld& world) {
  const CMatchEvents& events = world.Events();
  // A second call with the same list neither replays its events nor ages the effects.
  if (!events.Confirmed() || events.Step() == m_playedStep) return;
  m_playedStep = events.Step();
  for (size_t i = 0; i < m_live.size();) {
    // At 60 frames a second an effect starts with 120 and goes on the 120th step after its own.
    // The last entry then fills the gap, so i stays put to age that one too.
    if (--m_live[i].steps > 0) {
      ++i;
      continue;
    }
    m_live[i].node->Detach();
    m_spare.push_back(m_live[i].node);
    m_live[i] = m_live.back();
    m_live.pop_back();
  }
  for (const SMatchEvent& e : events) Play(e);
}

void CImpactPresentation::Effect(const char* name, const BrelVec3& at, float yaw) {
  if (name == nullptr || name[0] == '\0') return;
  // A name first met here gets its spare nodes now, in time for the search below. Once kMadeKept
  // effects are recorded, new names are no longer registered.
  if (m_made.size() < kMadeKept) m_made.push_back(NameIndex(name));
  if (m_anchor.GetParent() == nullptr) return;
  BrelEffectNode* node = nullptr;
  for (size_t i = 0; i < m_spare.size(); ++i) {
    if (m_spare[i]->GetEffectName() != name) continue;
    node = m_spare[i];
    m_spare[i] = m_spare.back();
    m_spare.pop_back();
    // The node still carries the place and turn of its last use.
    node->Identity();
    node->SetWorldMatrixCache(BrelMat4());
    node->Restart();
    break;
  }
  if (node == nullptr) {
    // All of that effect are showing: its oldest starts over here (a
    // burst of impacts shows as many as were made ready, and a long
    // match makes no more).
    size_t oldest = m_live.size();
    // m_live is in no order of age, but all effects start from the same count, so the fewest steps
    // left marks the oldest: of 120 and 45, the 45 is taken. m_live.size() stands for none found.
    for (size_t i = 0; i < m_live.size(); ++i)
      if (m_live[i].node->GetEffectName() == name && (oldest == m_live.size() || m_live[i].steps < m_live[oldest].steps))
        oldest = i;
    if (oldest == m_live.size()) {
      node = new CThrottledEffectNode(BrelString(name), true);  // a name not made ready
    } else {
      node = m_live[oldest].node;
      node->Detach();
      m_live[oldest] = m_live.back();
      m_live.pop_back();
      node->Identity();
      node->SetWorldMatrixCache(BrelMat4());
      node->Restart();
    }
  }
  node->Translate(at);
  if (yaw != 0.0f) node->RotateY(yaw);
  m_anchor.AddChild(node);
  m_live.push_back(SLive{node, 2 * m_fps});
}

void CImpactPresentation::Play(const SMatchEvent& e) {
  switch (e.kind) {
    case EMatchEvent::kBallImpact: {
      // A ball resting or rolling on the ground touches it every step: only
      // a strike fast enough to be heard shows and sounds.
      if (!e.loud) break;
      m_materials.PlayMaterialSe(BrelString(e.name), e.at, 2);
      const MaterialRecord& m = m_materials.GetMaterial(BrelString(e.material));
      // The angle is measured from the z axis: a normal along +z gives 0, and Effect then skips
      // the turn.
      const float yaw = BrelMath::Atan2(e.normal.x, e.normal.z);
      for (const BrelString& name : m.ballEffects) Effect(name.c_str(), e.other, yaw);
      break;
    }
    case EMatchEvent::kStealMissed:
      if (m_sound) m_sound("action", "ACA_Exclamation", e.at);
      Effect("palay_surprise", e.other + BrelVec3(0.0f, 1.2f, 0.0f), 0.0f);
      break;
    case EMatchEvent::kKeeperSound:
      if (m_sound && e.name[0]) m_sound("keeper", e.name, e.at);
      break;
    case EMatchEvent::kKeeperPunch: Effect("eff_punching_ball", e.at, 0.0f); break;
    case EMatchEvent::kKeeperRelease: Effect("eff_fury_out", e.at, 0.0f); break;
    case EMatchEvent::kCarExplosion:
      if (m_sound) m_sound("action", "ACA_CarExplosion", e.at);
      Effect("eff_car_exploding", e.at, 0.0f);
      break;
    case EMatchEvent::kKick:
      // For a kick, material holds the sound's name and name the effect, and the sound plays at
      // other, the effect at at: the reverse of a ball impact. An empty name shows nothing.
      if (m_sound && e.material[0]) m_sound("action", e.material, e.other);
      Effect(e.name, e.at, 0.0f);
      break;
    case EMatchEvent::kAttack:
      if (m_sound) m_sound("special", "SAA_Dash", e.at);
      break;
    case EMatchEvent::kScriptEffect: break;  // the NPC figures show it
  }
}
