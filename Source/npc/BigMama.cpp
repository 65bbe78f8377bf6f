/*
 * Plays one summons of BigMama as a chain of actions: Place starts the entrance, which gives way
 * to the run, and the run to the hit once the keeper is close enough. The summons id travels along
 * the chain as a text parameter and is handed to the keeper at the moment of the hit. The keeper
 * is held as an id and looked up anew on each step of the run, because it can leave the match.
 */
#include "npc/NpcReactions.h"
#include "npc/BigMama.h"

#include <cstdlib>

#include "Engine/scene/BrelMath.h"
#include "actor/GoalKeeper.h"
#include "game/MatchWorld.h"
#include "npc/BackAunt.h"
#include "npc/MapNpcActions.h"

namespace {
CBigMama& Mama(const CMapNpcAction& a) { return *static_cast<CBigMama*>(a.Npc()); }

// Reads the leading digits and stops at the first other character: "42" goes 4, then 4 * 10 + 2 =
// 42. Empty text gives 0, and values past 32 bits wrap round.
uint32_t IdOf(const std::string& text) {
  // The id travels between the states as decimal text.
  uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10u + static_cast<uint32_t>(c - '0');
  }
  return v;
}

// The entrance and the run keep the summons id; released while she still
// holds them, they take its effect off her and hide her.
class CBigMamaIdAction : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  void Release() override {
    Mama(*this).TakeEffect(static_cast<int32_t>(m_nId), nullptr);
    Mama(*this).Hide(false);
  }

 protected:
  // The id is set on the action that ActionQuitNext returns, so that action's Enter, which reads
  // it, has to run after this.
  void Next(const char* name) {
    if (CAction* a = ActionQuitNext(name)) a->SetParameter(std::to_string(m_nId));
  }
  void SaveFields(CStateWriter& out) const override {
    CMapNpcCountingAction::SaveFields(out);
    out.U32(m_nId);
  }
  void RestoreFields(CStateReader& in) override {
    CMapNpcCountingAction::RestoreFields(in);
    m_nId = in.U32();
  }
  uint32_t m_nId = 0;
};

class CBigMama_Appear : public CBigMamaIdAction {
 public:
  using CBigMamaIdAction::CBigMamaIdAction;
  const char* GetName() const override { return "BigMamaAppear"; }
  void Enter() override {
    m_nId = IdOf(Parameter());
    m_steps = 0;
    Mama(*this).PlayAnimation("hitkeeperfirst", true, 5.0f);
    Mama(*this).SetAnimTime(0.0f);
  }
  void Update(float /*dt*/) override {
    ++m_steps;
    // At 60 fps the run starts once 120 animation frames have played, however many steps that
    // took.
    if (Mama(*this).AnimFrames(m_steps) >= static_cast<float>(2 * Mama(*this).Context().settings.fps)) Next("BigMamaRun");
  }
};

class CBigMama_Run : public CBigMamaIdAction {
 public:
  using CBigMamaIdAction::CBigMamaIdAction;
  const char* GetName() const override { return "BigMamaRun"; }
  void Enter() override {
    m_nId = IdOf(Parameter());
    CBigMama& m = Mama(*this);
    m.PlayAnimation("hitkeeper_run", true, 5.0f);
    if (BrelAnimationController* c = m.AnimController()) c->Speed(3.0f);
  }
  void Update(float /*dt*/) override {
    CBigMama& m = Mama(*this);
    CGoalKeeper* k = m.Keeper();
    if (k == nullptr) {
      // The keeper left the match: nothing to run at.
      m.Hide(false);
      End();
      return;
    }
    const BrelVec3 at = k->Position();
    // Atan2(dx, dz) measures the yaw from the +z axis: a keeper straight along +x gives PI / 2.
    // Her present yaw is subtracted because RotateY is given the turn still missing.
    m.RotateY(NpcWrapAngle(BrelMath::Atan2(at.x - m.Position().x, at.z - m.Position().z) - m.Yaw()));
    // Tested before she moves: from 8 units off, a standing keeper is in range after 37 steps of
    // 0.15, at 8 - 5.55 = 2.45.
    if (NpcFlatDistance(at, m.Position()) <= CBigMama::kHitDistance) {
      k->OnHitByBigMama(m_nId, m.Position());
      Next("BigMamaHit");
      return;
    }
    m.TravelToward(at, CBigMama::kRunPace);
  }
};

class CBigMama_Hit : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "BigMamaHit"; }
  void Release() override { Mama(*this).Hide(false); }
  void Enter() override {
    Mama(*this).PlayAnimation("hitkeeper", false, 5.0f);
    Mama(*this).SetAnimTime(0.0f);
    m_steps = 0;
  }
  void Update(float /*dt*/) override {
    CBigMama& m = Mama(*this);
    // The camera shakes of the hit's frames belong to the presentation.
    if (m.OnceAnimationDone(m_steps) || m.Context().GoalFlag()) {
      // A raised goal flag also brings her here, before the animation is through.
      m.Hide(false);
      End();
      return;
    }
    if (const BrelAnimationController* c = m.AnimController()) m.SetAnimTime(c->GetTime());
  }
};
}  // namespace

void RegisterBigMamaActions(CActionRegistry& r) {
  r.Register("BigMamaAppear", &MakeMapNpcAction<CBigMama_Appear>);
  r.Register("BigMamaRun", &MakeMapNpcAction<CBigMama_Run>);
  r.Register("BigMamaHit", &MakeMapNpcAction<CBigMama_Hit>);
}

std::unique_ptr<CMapNpc> CreateBigMama(const CNpcSpawnInfo& spawn) { return std::make_unique<CBigMama>(spawn); }

CBigMama::CBigMama(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  m_bKeepOnGround = 0;
  SetStateWord(5);
  PlayAnimation("hitkeeperfirst", true, 5.0f);
  SetBoundsOffsets(BrelVec3(-0.1f, 0.0f, -0.1f), BrelVec3(0.1f, 0.2f, 0.1f));
  VelocityRef() = BrelVec3();
  m_nPlaceTargetId = -1;
  Hide(true);
  Rename(BrelString("BigMama"));
}

// The states' release hooks hide her: they run while she is whole.
CBigMama::~CBigMama() { ClearActions(); }

const std::string& CBigMama::CharacterName() const {
  static const std::string name = "BigMama";
  return name;
}

float CBigMama::AnimFrames(int32_t steps) const {
  const BrelAnimationController* c = AnimController();
  if (c != nullptr && c->GetTimeMax() > 0.0f) return c->GetTime();
  // An fps of zero or less counts as 60, which keeps the division valid. At 60 fps, 60 steps are
  // worth FRAMES_PER_SECOND frames.
  const int32_t fps = m_ctx.settings.fps > 0 ? m_ctx.settings.fps : 60;
  return static_cast<float>(steps) * BrelAnimationController::FRAMES_PER_SECOND / static_cast<float>(fps);
}

CGoalKeeper* CBigMama::Keeper() const {
  if (m_nPlaceTargetId < 0 || m_ctx.world == nullptr) return nullptr;
  // An actor that is not found, or is no goalkeeper, comes out as null, which ends the run.
  return dynamic_cast<CGoalKeeper*>(m_ctx.world->FindActor(EMatchActorKind::GoalKeeper, m_nPlaceTargetId));
}

// While the match is not running, her actions and effect timers stand still, but UpdateMapNpc is
// still called.
void CBigMama::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    CActionList::Update(dt);
    UpdateEffectTimers();
  }
  UpdateMapNpc(dt);
}

// Effects are removed from the last to the first, so no remaining index shifts.
void CBigMama::Reset() {
  CMapNpc::Reset();
  Hide(true);
  while (EffectCount() > 0) RemoveEffectAt(EffectCount() - 1, nullptr);
  if (CAction* a = GetAction(0)) a->End();
}

void CBigMama::Place(const BrelVec3& position, float yaw, int32_t keeperId, int32_t id) {
  CMapNpc::Place(position, yaw, keeperId, id);
  UpdateWorldMatrix();
  // The entrance's Enter turns this text back into the id with IdOf.
  if (CAction* a = GetOrCreate("BigMamaAppear")) a->SetParameter(std::to_string(id));
}
