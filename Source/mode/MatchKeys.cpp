#include "mode/MatchKeys.h"

#include "Engine/app/BrelOutput.h"
#include "mode/GameModeBase.h"
#include "game/GameCamera.h"
#include "mode/PresentationView.h"

void CMatchKeys::Reset() {
  m_topLeft = 0;
  m_controlRemembered = false;
}

uint8_t CMatchKeys::Trig(int code) const {
  return m_pMode ? m_pMode->KeyTrigger(code, m_svc.trigger) : m_svc.trigger ? m_svc.trigger(code) : 0;
}

void CMatchKeys::Update(CGameModeBase& mode) {
  m_pMode = &mode;
  IModePresentation* p = mode.PresentationView();
  CGameCameraSet* cams = p ? p->Cameras() : nullptr;
  // The top view's time runs out (counted once a step, not once a pass):
  // back to the camera it replaced.
  // A view that left the top view by itself (a goal's shots, the half's
  // reset) ends its time: the view it hands back is the one before the top
  // view, and a later Home starts a time of its own.
  if (m_topLeft > 0 && (!cams || cams->CurrentKind() != kCamTop)) m_topLeft = 0;
  if (mode.KeyPass() <= 0 && m_topLeft > 0 && --m_topLeft == 0) p->SelectCamera(cams->KeptKind());

  CheckModelDumpKeys(mode);
  // After the match only the model dump stays.
  if (mode.StateStep() == 3) return;
  if (Trig(kScanEsc) == kKeyTrigPressed && m_svc.held && m_svc.held(kScanLeftShift)) {
    if (m_svc.quit) m_svc.quit();
    return;
  }
  const bool goalView = cams && cams->CurrentKind() == kCamGoal;
  if (cams && !goalView && (Trig(kScanF1) == kKeyTrigPressed || Command(mode, kCommandNextCamera))) NextCamera(mode);
  if (Trig(kScanF9) == kKeyTrigReleased) SwapControl(mode);
  if (Trig(kScanF8) == kKeyTrigReleased) RenderSwitch(mode, true);
  if (Trig(kScanF7) == kKeyTrigReleased && m_svc.toggleBgm) m_svc.toggleBgm();
  if (Trig(kScanF6) == kKeyTrigReleased && m_svc.toggleSe3D) m_svc.toggleSe3D();
  if (Trig(kScanF5) == kKeyTrigReleased) RenderSwitch(mode, false);
  if (cams && Trig(kScanF3) == kKeyTrigPressed)
    for (int32_t kind : {kCamTeamSide, kCamTracking, kCamFollow, kCamScroll})
      if (CGameCamera* c = cams->Get(kind)) c->SetFadeOccluders(!c->IsFadingOccluders());
  if (Trig(kScanF2) == kKeyTrigPressed) {
    // Each press once, whatever the camera makes of it.
    BREL_Print("match keys: F2 read at step %u%s\n", mode.World().Frame(), cams && !goalView ? "" : ", no camera to focus");
    if (cams && !goalView) Focus(mode);
  } else if (cams && !goalView && Command(mode, kCommandFocus)) {
    Focus(mode);
  }
  if (cams && !goalView && Trig(kScanHome) == kKeyTrigPressed) TopView(mode);
  if (Trig(kScanEsc) == kKeyTrigPressed && m_svc.toggleOptions) m_svc.toggleOptions();
  if ((Trig(kScanEnter) == kKeyTrigPressed || Trig(kScanPadEnter) == kKeyTrigPressed) && m_svc.activateChat)
    m_svc.activateChat();
}

void CMatchKeys::CheckModelDumpKeys(CGameModeBase& mode) {
  if (Trig(kScanPrintScreen) != kKeyTrigReleased || !m_svc.held || !m_svc.dumpModel) return;
  if (!m_svc.held(kScanLeftCtrl) || !m_svc.held(kScanRightCtrl)) return;
  const IModePresentation* p = mode.PresentationView();
  if (p && p->WorldNode()) m_svc.dumpModel(p->WorldNode());
}

void CMatchKeys::CameraSwitchSound(CGameModeBase& mode) {
  const CGameCamera* c = mode.PresentationView()->Cameras()->Current();
  if (m_svc.sound && c) m_svc.sound("system", "ACA_CameraChange", c->GetMatrix().GetTranslation());
}

void CMatchKeys::NextCamera(CGameModeBase& mode) {
  IModePresentation* p = mode.PresentationView();
  CameraSwitchSound(mode);
  switch (p->Cameras()->CurrentKind()) {
    case kCamTeamSide: p->SelectCamera(kCamTracking); break;
    case kCamTracking: p->SelectCamera(kCamFollow); break;
    case kCamFollow: p->SelectCamera(kCamTeamSide); break;
    default:
      if (CGameCamera* c = p->Cameras()->Current()) c->AskName();
      break;
  }
}

void CMatchKeys::Focus(CGameModeBase& mode) {
  CGameCamera* c = mode.PresentationView()->Cameras()->Current();
  if (c == nullptr) return;
  // Over the whole pitch nothing shows what it watches: the caption says
  // which view this is and how it is left.
  if (c->GetKind() == kCamTop) c->AskName();
  if (c->IsAutoFocus()) {
    c->SetAutoFocus(false);
    c->SetTarget(mode.World().FindPlayer(mode.Setup().ownId), false);
  } else if (c->GetTargetState() == 2) {
    c->SetAutoFocus(true);
  } else {
    c->SetTarget(mode.World().Ball(), false);
  }
  BREL_Print("match keys: camera focus %s\n", c->IsAutoFocus() ? "Auto" : c->GetTargetState() == 2 ? "Ball" : "Me");
}

void CMatchKeys::TopView(CGameModeBase& mode) {
  IModePresentation* p = mode.PresentationView();
  CGameCameraSet* cams = p->Cameras();
  if (cams->CurrentKind() == kCamTop) {
    m_topLeft = 0;
    p->SelectCamera(cams->KeptKind());
    return;
  }
  CameraSwitchSound(mode);
  if (!p->SelectCamera(kCamTop)) return;
  // The setting counts milliseconds (5000: five seconds); taken for steps
  // it held the view for over an hour.
  const uint64_t ms = m_svc.topDuration ? m_svc.topDuration() : 0;
  const uint64_t fps = mode.Setup().fps > 0 ? static_cast<uint64_t>(mode.Setup().fps) : 60u;
  m_topLeft = static_cast<int32_t>((ms * fps + 999u) / 1000u);
  if (m_topLeft <= 0) m_topLeft = 1;  // no time set: back on the next frame
  // The camera caption names the view and how it is left (a hint on the
  // notice bar as well stood over that caption).
}

bool CMatchKeys::Command(const CGameModeBase& mode, uint32_t c) const {
  if (m_svc.commandReleased) return m_svc.commandReleased(c);
  const CInputMap* map = mode.InputMap();
  return map != nullptr && map->IsCommandReleased(c);
}

void CMatchKeys::Bind(CGameModeBase& mode, int32_t type) {
  m_svc.setControlType(type);
  CInputMap* map = mode.InputMap();
  if (map == nullptr) return;
  if (type == 0 || type == 1)
    map->BindKeyboard();
  else
    map->BindJoystick();
}

void CMatchKeys::SwapControl(CGameModeBase& mode) {
  if (!m_svc.controlType || !m_svc.setControlType) return;
  const int32_t now = m_svc.controlType();
  if (!m_controlRemembered) {
    m_controlRemembered = true;
    m_controlKept = now;
    Bind(mode, now == 0 || now == 1 ? 2 : 0);
    return;
  }
  Bind(mode, m_controlKept);
  m_controlKept = now;
}

void CMatchKeys::RenderSwitch(CGameModeBase& mode, bool shadows) {
  IModePresentation* p = mode.PresentationView();
  if (p == nullptr) return;
  bool on = false;
  if (shadows) {
    p->ToggleShadow(-1);
    on = p->ShadowsOn();
  } else {
    p->SetToonRendering(!p->ToonOn());
    on = p->ToonOn();
  }
  if (m_svc.setOption) m_svc.setOption(shadows ? 1 : 4, on ? 1 : 0);
  BREL_Print("match keys: %s %s\n", shadows ? "shadows" : "toon rendering", on ? "on" : "off");
}
