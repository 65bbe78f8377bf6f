/*
 * Turns the match events of a confirmed simulation step into sounds and effect nodes, once per
 * step. AfterConfirmedStep first ages the nodes already showing, then passes each event to Play,
 * which sends sounds to the sink or the material table and visuals to Effect. Effect hangs new
 * nodes under the anchor, and the live list owns them until their countdown or the destructor
 * deletes them.
 */
#include "actor/ImpactPresentation.h"

#include "Engine/scene/BrelEffectNode.h"
#include "Engine/scene/BrelMath.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"

CImpactPresentation::CImpactPresentation(BrelNode* parent, int32_t fps, MatchSoundSink sound,
                                         IMaterialSound* materialSound)
    : m_fps(fps > 0 ? fps : 60), m_sound(std::move(sound)), m_materials(materialSound) {
  m_anchor.Dependent(false);
  if (parent) parent->AddChild(&m_anchor);
  m_live.reserve(16);
}

CImpactPresentation::~CImpactPresentation() {
  m_anchor.Detach();
  for (const SLive& l : m_live) delete l.node;
}

bool CImpactPresentation::LoadMaterials(const char* path) { return m_materials.LoadMaterials(path); }

void CImpactPresentation::AfterConfirmedStep(const CMatchWorld& world) {
  const CMatchEvents& events = world.Events();
  // An unconfirmed step returns without being noted, so the same step number still plays once it
  // is confirmed.
  if (!events.Confirmed() || events.Step() == m_playedStep) return;
  m_playedStep = events.Step();
  for (size_t i = 0; i < m_live.size();) {
    if (--m_live[i].steps > 0) {
      ++i;
      continue;
    }
    delete m_live[i].node;
    // The last entry fills the gap, so the index stays put and that entry is aged in this pass
    // too.
    m_live[i] = m_live.back();
    m_live.pop_back();
  }
  for (const SMatchEvent& e : events) Play(e);
}

void CImpactPresentation::Effect(const char* name, const BrelVec3& at, float yaw) {
  if (name == nullptr || name[0] == '\0') return;
  if (m_made.size() < kMadeKept) m_made.emplace_back(name);
  if (m_anchor.GetParent() == nullptr) return;
  auto* node = new CThrottledEffectNode(BrelString(name), true);
  node->Translate(at);
  if (yaw != 0.0f) node->RotateY(yaw);
  m_anchor.AddChild(node);
  // The life is counted in played steps: 120 at 60 a second. Ageing runs before the events, so a
  // new node gets its first decrement at the next played step.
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
  }
}
