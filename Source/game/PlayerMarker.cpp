#include "game/PlayerMarker.h"

#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelMath.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "game/GameCamera.h"
#include "data/SettingTable.h"

namespace {

bool InPlayback() { return g_pGameDataManager && g_pGameDataManager->m_bReplay != 0; }

float WeakKickLimit() { return g_pGameSetting ? SETTINGS.WeakKickLimit : 0.5f; }

float CurrentCameraYaw() {
  const auto* orbit = dynamic_cast<const COrbitCamera*>(BrelCamera::GetCurrent());
  return orbit ? orbit->m_fYaw : 0.0f;
}

// The image stage of a charge; at exactly the weak limit the old one stays.
int32_t StageFor(float charge, int32_t stage) {
  if (charge >= 1.0f) return 2;
  const float weak = WeakKickLimit();
  if (charge > weak) return 1;
  if (charge < weak) return 0;
  return stage;
}

// The charge rule of both charge markers: no charge (and the owner's own
// colour back) while the marker is off or nothing is charged, else the
// stored power over the maximum power.
template <typename SetCharge>
void ApplyOwnerCharge(IMarkerOwner* owner, SetCharge setCharge) {
  if (owner->IsMarkerOff() || owner->GetStoredPower() < 1.0f) {
    setCharge(0.0f);
    owner->RestoreOwnColor();
  } else if (owner->GetMaxPower() > 0.0f) {
    setCharge(owner->GetStoredPower() / owner->GetMaxPower());
  }
}

void FadeOwner(IMarkerOwner* owner, float& heading) {
  if (owner->IsMarkerOff()) return;
  heading = owner->GetHeading();
  const float difference = BrelMath::Abs(BrelMath::WrapPi(heading - CurrentCameraYaw()));
  if (difference < BrelMath::PI / 6.0f && owner->GetStoredPower() > 10.0f) owner->SetFade(0.6f);
  else owner->RestoreOwnColor();
}

}  // namespace

void PlaceNodeAt(BrelNode* node, const BrelVec3& position) {
  if (!node) return;
  // A pure translation, set as one: no product of matrices (every step).
  node->Identity();
  node->SetPosition(position);
}

// ---- CEffectMarker ----

CEffectMarker::CEffectMarker(IMarkerOwner* owner, bool sideFlag)
    : CThrottledEffectNode(BrelString(sideFlag ? "eff_mouse_point" : "eff_mouse_point_blue"), false), m_pOwner(owner) {
  EnableRender(false);
}

bool CEffectMarker::Update(float dt, bool force, bool recurse) {
  const bool controlType0 = !g_pGameDataManager || g_pGameDataManager->m_Options.Get(GameOptions::CONTROL_TYPE) == 0;
  EnableRender(!InPlayback() && controlType0 && m_pOwner && m_pOwner->GetCharacterState() == 1);
  return CThrottledEffectNode::Update(dt, force, recurse);
}

// ---- CArrowMarker ----

CArrowMarker::CArrowMarker(IMarkerOwner* owner, BrelNode* parent)
    : BrelNode(BrelString("ArrowMarker")), m_pOwner(owner), m_pRect(new Brel2DRect(BrelString("Arrow"))) {
  m_pRect->SetTexture(BrelString("arrow.png"));
  m_pRect->RotateX(270.0f * BrelMath::M_DEG2RAD);
  m_pRect->WTranslate(-0.25f, -m_fCharge * 1.3f, 0.01f);
  m_pRect->SetXY(0.0f, m_fCharge * 1.3f, 0.5f, 0.0f);
  const float* uv = kStageUV[m_nStage];
  m_pRect->SetUV(uv[0], uv[1], uv[2], uv[3]);
  AddChild(m_pRect);
  SetRenderState(2, 0);
  SetRenderState(4, 0);
  if (parent) parent->AddChild(this);
}

void CArrowMarker::SetCharge(float charge) {
  // A full charge shows the full image for as long as it lasts (checking
  // the full stage first and then falling through to the strong one would
  // swap the two images every frame).
  const int32_t stage = StageFor(charge, m_nStage);
  if (charge >= 1.0f) charge = 1.0f;
  if (stage != m_nStage) {
    m_nStage = stage;
    const float* uv = kStageUV[stage];
    m_pRect->SetUV(uv[0], uv[1], uv[2], uv[3]);
  }
  m_fCharge = charge;
  m_pRect->SetXY(0.0f, charge * 1.3f, 0.5f, 0.0f);
}

void CArrowMarker::UpdatePlayerFade() {
  if (m_pOwner) FadeOwner(m_pOwner, m_fHeading);
}

bool CArrowMarker::Update(float dt, bool force, bool recurse) {
  // Nothing charged (most frames): the image has no height, so its place
  // is left for the frame that charges it.
  const bool idle = m_pOwner != nullptr && (m_pOwner->IsMarkerOff() || m_pOwner->GetStoredPower() < 1.0f) && !force;
  if (m_pOwner) {
    if (!idle) {
      Identity();
      RotateY(m_fHeading - m_pOwner->GetHeading() + BrelMath::PI);
      TranslateZ(-0.5f);
    }
    ApplyOwnerCharge(m_pOwner, [this](float charge) { SetCharge(charge); });
  }
  if (InPlayback()) EnableRender(false);
  return idle ? IsUpdate() : BrelNode::Update(dt, force, recurse);
}

// ---- CModelMarker ----

CModelMarker::CModelMarker(IMarkerOwner* owner, BrelNode* parent, const BrelString& model, const BrelString& animation)
    : BrelModelNode(model), m_pOwner(owner), m_pAnimation(CreateAnimation(animation)),
      m_pArrow(new CArrowMarker(owner, parent)) {
  m_pArrow->Dependent(false);  // ours, whatever its parent does
  m_apBones[0] = GetSubNode("Bone (1)");
  m_apBones[1] = m_apBones[0] ? m_apBones[0]->GetSubNode("Bone (2)") : nullptr;
  m_apBones[2] = m_apBones[1] ? m_apBones[1]->GetSubNode("Bone (3)") : nullptr;
  for (int i = 0; i < 3; ++i)
    if (m_apBones[i]) m_aBoneRest[i] = m_apBones[i]->GetMatrix();
  // The bend of each bone, read once here rather than on a match frame.
  for (int i = 0; i < 6; ++i) m_aBend[i] = GetSettingValue(1000 + i);
  if (parent) parent->AddChild(this);
}

CModelMarker::~CModelMarker() { delete m_pArrow; }

void CModelMarker::UpdatePlayerFade() {
  if (!m_pOwner || m_pOwner->IsMarkerOff()) return;
  FadeOwner(m_pOwner, m_fHeading);
  m_pArrow->UpdatePlayerFade();
}

void CModelMarker::SetCharge(float x) {
  if (x >= 1.0f) x = 1.0f;
  m_pArrow->SetCharge(x);
  if (m_pAnimation) m_pAnimation->SetTime(0.0f);
  Scale(BrelVec3(1.0f, 1.0f, x));
  if (x <= 0.0001f) {
    // Nothing charged (most frames): hidden, and no pose for nobody to see.
    EnableRender(false);
    return;
  }
  // The bend of each bone from its value at no charge to the one at full.
  for (int i = 0; i < 3; ++i) {
    if (!m_apBones[i]) continue;
    const float a = m_aBend[2 * i], b = m_aBend[2 * i + 1];
    m_apBones[i]->SetMatrix(m_aBoneRest[i]);
    m_apBones[i]->RotateX((a + (b - a) * x) * BrelMath::M_DEG2RAD);
  }
  const bool charging = m_bVisible && m_pOwner && m_pOwner->GetActionState(2) == 1;
  const bool holds = m_pOwner && m_pOwner->GetHoldState() == 1;
  EnableRender(charging && holds);
  m_pArrow->EnableRender(charging && !holds);
}

bool CModelMarker::Update(float dt, bool force, bool recurse) {
  // Nothing charged (most frames): the marker stays hidden, so its place,
  // its model's animation and its bones are left for the frame that shows
  // it (SetCharge restarts the animation and bends the bones then).
  const bool idle = m_pOwner != nullptr && (m_pOwner->IsMarkerOff() || m_pOwner->GetStoredPower() < 1.0f) && !force;
  if (m_pOwner && !idle) {
    Identity();
    RotateY(m_fHeading - m_pOwner->GetHeading());
    TranslateZ(0.5f);
  }
  const bool result = idle ? IsUpdate() : BrelModelNode::Update(dt, force, recurse);
  if (m_pOwner) {
    ApplyOwnerCharge(m_pOwner, [this](float charge) { SetCharge(charge); });
  }
  if (InPlayback()) {
    EnableRender(false);
    m_pArrow->EnableRender(false);
  }
  return result;
}
