/*
 * Turns a snapshot of a goalkeeper into a name label and a foot ring, and tests whether a player
 * was shoved. The constructor hangs two roots under the given parents, then Update and Follow move
 * the anchor and ring. The shove test uses only its arguments.
 */
#include "present/KeeperPresentation.h"

#include <cstring>

#include "actor/GoalKeeper.h"
#include "present/PlayerPresentation.h"

SKeeperLook LookOf(const CGoalKeeper& k) {
  SKeeperLook l;
  l.id = k.Id();
  l.team = k.Team();
  l.position = k.DrawnPosition();
  l.yaw = k.Yaw();
  l.holdsBall = k.HoldState() != 0;
  return l;
}

CKeeperPresentation::CKeeperPresentation(const SKeeperLook& look, const std::string& name, BrelNode* worldParent,
                                         Brel2DView* hudView) {
  // Both roots are members, so a parent must not delete them along with its children.
  m_effectRoot.Dependent(false);
  m_2dRoot.Dependent(false);
  if (worldParent) worldParent->AddChild(&m_effectRoot);
  if (hudView) hudView->AddChild(&m_2dRoot);
  m_label = new CHudText(&m_anchor, BrelString(name.c_str()), TeamLabelColour(look.team == 1 ? 1 : 0), 20.0f);
  m_label->SetRenderLayer(790);
  m_2dRoot.AddChild(m_label);
  // Any other team gets no ring, though its label still takes colour 0.
  if (look.team == 0 || look.team == 1) {
    m_footRing = AttachEffect(m_effectRoot, look.team == 0 ? "play_teammate_blue" : "play_teammate_red", true);
  }
  Update(look);
}

CKeeperPresentation::~CKeeperPresentation() {
  m_effectRoot.Detach();
  m_2dRoot.Detach();
}

void CKeeperPresentation::Update(const SKeeperLook& look) {
  m_label->SetPrecedence(look.holdsBall ? CHudText::kFirstHolder : CHudText::kFirstNone);
  Follow(look.position, look.yaw);
}

void CKeeperPresentation::Follow(const BrelVec3& position, float yaw) {
  m_anchor.Identity();
  m_anchor.Translate(position);
  m_anchor.RotateY(yaw);
  // The anchor is given no parent here, so its own matrix serves as its world matrix.
  m_anchor.SetWorldMatrixCache(m_anchor.GetMatrix());
  if (m_footRing) {
    m_footRing->Identity();
    m_footRing->Translate(position + BrelVec3(0.0f, 0.01f, 0.0f));
  }
}

// Remembers nothing: each call that passes adds another effect, so call it once per action change.
bool CKeeperPresentation::OfferShoved(const SKeeperLook& keeper, const SShovedLook& p, int32_t playerTeam,
                                      BrelNode* effectRoot) {
  if (!effectRoot) return false;
  if (std::strcmp(p.bodyActionName, "Pushed") != 0 && std::strcmp(p.bodyActionName, "LostBall") != 0) return false;
  const float dx = p.position.x - keeper.position.x, dz = p.position.z - keeper.position.z;
  // Squared and flat, ignoring height: 1.8 away gives 3.24, within 3.4225.
  if (dx * dx + dz * dz > kShoveReach * kShoveReach) return false;
  auto* e = new BrelEffectNode(playerTeam == 0 ? "eff_blue_down" : "eff_red_down", true);
  e->Translate(p.position);
  effectRoot->AddChild(e);
  return true;
}
