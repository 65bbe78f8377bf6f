/*
 * Runs an unseen map figure that answers the ball's touch on a named ground material by kicking
 * the ball toward the origin and throwing out item boxes. UpdateNpc lets SurfaceTrigger look up
 * the reaction for the ground and start the state it names; CGang_DropItem then spreads the strike
 * over several updates. Both sides share m_nStrike, which goes from ready to striking to struck
 * and back to ready when the ground names no reaction.
 */
#include "npc/ShaolinGang.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/Ball.h"
#include "actor/ItemSystem.h"
#include "npc/MapNpcActions.h"
#include "npc/NpcReactions.h"

namespace {
constexpr uint32_t kGangMagic = 0x47414E47u;  // "GANG"

CShaolinGang& Gang(const CMapNpcAction& a) { return *static_cast<CShaolinGang*>(a.Npc()); }

class CGang_DropItem : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "GangDropItem"; }
  void Enter() override {
    CShaolinGang& g = Gang(*this);
    g.SetStrike(CShaolinGang::kStriking);
    g.LogEvent("the gang strikes");
    if (IActorBall* ball = g.Context().ball) {
      if (auto* real = dynamic_cast<CBall*>(ball)) real->ClearKickState();
      ball->SetSuperDrift(100.0f, 0.0f, 2, nullptr);
      ball->KickTowards(BrelVec3(0.0f, 0.0f, 0.0f));
    }
    // One box is thrown an update. With 3 players the count starts at 6, six updates throw, and
    // the seventh finds 0, ends the state and marks the gang as struck.
    m_nDropsLeft = 2 * static_cast<int32_t>(g.Context().players.size());
  }
  void Update(float /*dt*/) override {
    if (m_nDropsLeft-- != 0) {
      Gang(*this).DropItem();
      return;
    }
    End();
    Gang(*this).SetStrike(CShaolinGang::kStruck);
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.I32(m_nDropsLeft); }
  void RestoreFields(CStateReader& in) override { m_nDropsLeft = in.I32(); }

 private:
  int32_t m_nDropsLeft = 0;
};

}  // namespace

void RegisterShaolinGangActions(CActionRegistry& r) { r.Register("GangDropItem", &MakeMapNpcAction<CGang_DropItem>); }

std::unique_ptr<CMapNpc> CreateShaolinGang(const CNpcSpawnInfo& spawn) {
  return std::make_unique<CShaolinGang>(spawn);
}

CShaolinGang::CShaolinGang(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  EnableRender(false);
  BREL_CXmlElemList doc;
  if (NpcParseData(m_dataFile, "Shaolin gang", doc)) {
    BREL_CXmlElem root;
    if (doc.GetElem("ShaolinGang", root)) WTranslate(BrelStringConverter::ToVec3(root["Position"]));
    BREL_CXmlElemList items;
    doc.GetChildElemList("ShaolinGang", "Item", items);
    ReadDropPoolFrom(items);
  }
  SnapToGround();
  m_nStrike = kReady;
  m_bKeepOnGround = 0;
  m_dropEnabled = 1;
  m_dropReady = 1;
  UpdateWorldMatrix();
}

const std::string& CShaolinGang::CharacterName() const {
  static const std::string name = "ShaolinGang";
  return name;
}

void CShaolinGang::SurfaceTrigger() {
  const IActorBall* ball = m_ctx.ball;
  // A held ball leaves the strike state as it is, so carrying the ball over other ground does not
  // make the gang ready again.
  if (ball != nullptr && ball->Holder() != nullptr) return;
  const std::string* state = NpcReactionState(*this, "ShaolinGang");
  if (state == nullptr) {
    m_nStrike = kReady;
    return;
  }
  // kStruck holds back a second strike while the ball stays on the same ground; the branch above
  // rearms it.
  if (m_nStrike == kReady) GetOrCreate(*state);
}

void CShaolinGang::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    // During a strike the action owns m_nStrike. Looking at the ground here could set kReady while
    // boxes are still being thrown and start a second strike.
    if (m_nStrike != kStriking) SurfaceTrigger();
    CActionList::Update(dt);
  }
  UpdateMapNpc(dt);
}

bool CShaolinGang::DropItem() {
  if (m_dropEnabled == 0 || m_dropReady == 0) return false;
  // A room without match items, or a match without the item group, throws
  // (and draws) nothing on every client alike.
  if (m_ctx.itemsForbidden || m_ctx.items == nullptr || m_ctx.items->Group() == nullptr || m_dropPool.empty())
    return false;
  // The draws come after the early returns, so a refused box uses up none. A draw of 90 for the
  // angle, then 1 and 2, gives a sideways speed of 0.06 along x and a rise of 0.18.
  const float a = static_cast<float>(m_ctx.Rand() % 360) * BrelMath::M_DEG2RAD;
  const float s = static_cast<float>(m_ctx.Rand() % 2 + 5) * 0.01f;
  const float vy = static_cast<float>(m_ctx.Rand() % 3 + 7) * 0.02f;
  const int32_t id = m_dropPool[static_cast<size_t>(m_ctx.Rand()) % m_dropPool.size()];
  ThrowBox(id, BrelVec3(BrelMath::Sin(a) * s, vy, BrelMath::Cos(a) * s));
  return true;
}

void CShaolinGang::SaveType(CStateWriter& out) const {
  out.U32(kGangMagic);
  out.I32(m_nStrike);
}

bool CShaolinGang::RestoreType(CStateReader& in) {
  if (in.U32() != kGangMagic) return false;
  m_nStrike = in.I32();
  // A value outside the three strike states fails the restore. An unknown one would hold back
  // strikes until the ball touched ground without a reaction.
  return in.Ok() && m_nStrike >= kReady && m_nStrike <= kStriking;
}
