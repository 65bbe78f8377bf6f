#include "system/GameSystem.h"

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelEvent.h"
#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelMailbox.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelRate.h"
#include "Engine/app/BrelSound.h"
#include "Engine/app/BrelTask.h"
#include "Engine/app/BrelWindow.h"
#include "Engine/app/BrelGuiHooks.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelScene.h"
#include "gui/GUISystem.h"
#include "common/FatalError.h"
#include "data/GameSetting.h"
#include "net/lockstep/MatchComm.h"
#include "system/GameStartup.h"
#include "system/GameWindowHooks.h"
#include "system/MouseCursor.h"
#include "system/NetSession.h"
#include "system/RenderRateState.h"

CGameSystem* g_pGameSystem = nullptr;

namespace {
constexpr const char* kSourceFile = "Source/system/CGameSystem";

float SettingFps() { return g_pGameSetting ? static_cast<float>(SETTINGS.fps) : 0.0f; }
}  // namespace

// Basic events: the keypad multiply key flips the debug windows, a released
// left button ends a caption drag, and every event goes on to the GUI.
class CGameSystem::Listener : public BREL_COnBasicEvent {
 public:
  explicit Listener(CGameSystem& owner) : BREL_COnBasicEvent(0, "CGameSystem"), m_owner(owner) {}
  int OnEvent(const BREL_UEvent& e) override {
    if (e.kind == BREL_EVT_KEY_DOWN && e.code == 55 && m_owner.m_bDebugWindowsOpen) {
      for (const char* name : {"DebugOutputWin", "DebugRuntimeCodeWin"}) {
        BRELGUIX::CWidget w(name);
        w.SetVisible(!w.IsVisible());
      }
    }
    if (e.kind == BREL_EVT_MOUSE_BTN_UP && e.code == 0 && IsCaptionDragging()) {
      // Client to screen: the headless window's client area starts at its
      // outer rectangle's corner.
      BREL_Rect r;
      BREL_GetGameWinRect(&r);
      MoveGameWindowBy(BREL_GetGameWindow(), ScreenPoint{e.x + r.left, e.y + r.top});
      SetCaptionDragging(false);
    }
    const bool taken = BRELGUIX::InjectEvent(e);
    // Each click sets the mark anew: one the screens never saw (a camera
    // move blocked them) must not carry over to the next click.
    if (e.kind == BREL_EVT_MOUSE_CLICK && g_pGUISystem) g_pGUISystem->m_bClickConsumed = taken ? 1 : 0;
    return 1;
  }

 private:
  CGameSystem& m_owner;
};

// GUI log lines into the console log, in its font type 2 for the batch.
class CGameSystem::Printer : public BRELGUIX::CPrinter {
 public:
  void BeginBatch() override {
    m_nSavedFont = BREL_GetConsoleLogFontType();
    BREL_SetConsoleLogFontType(2);
  }
  void Print(const std::string& line) override {
    if (!line.empty()) BREL_Print(0, "%s\n", line.c_str());
  }
  void EndBatch() override { BREL_SetConsoleLogFontType(m_nSavedFont); }

 private:
  int m_nSavedFont = 0;
};

class CGameSystem::GuiUpdate : public BREL_CGUIUpdate {
 public:
  void Update(float seconds) override { BRELGUIX::Update(seconds); }
};

class CGameSystem::GuiRenderer : public BREL_CGUIRenderer {
 public:
  void Render() override {}
};

CGameSystem::CGameSystem() : BREL_CFrameRoutine(0, "Unknown"), CSingleton<CGameSystem>(g_pGameSystem, this) {
  m_records = std::make_unique<ListnNode[]>(kRecordCount);
  m_recordPool.Create(m_records.get(), kRecordCount);
  m_pPrinter = std::make_unique<Printer>();
  m_pGuiUpdate = std::make_unique<GuiUpdate>();
  m_pGuiRenderer = std::make_unique<GuiRenderer>();
  m_pListener = std::make_unique<Listener>(*this);
  BRELGUIX::InitSystem(BREL_GetGameWindow(), nullptr, m_pPrinter.get(), true, 2, true);
  BRELGUIX::SetBrelGLLayerForRenderGrpEx(0, 820);
  BRELGUIX::SetBrelGLLayerForRenderGrpEx(1, 830);
  BRELGUIX::SetBrelGLRenderWin(BREL_GetMainRenderWindow());
  BRELGUIX::SetDynamicRenderZ(false);
  BREL_SetupGUIUpdate(m_pGuiUpdate.get());
  BREL_Print("\nWinFontsPath=%s\n\n", GetSystemFontFolder());
  BRELGUIX::SetFontFileComPath(GetSystemFontFolder());
  m_pListener->Register();
  BREL_SetKeyboardStateBuffer(m_keyboardState);
  BREL_SetKeyboardTriggerBuffer(m_keyboardTrigger);
  BREL_SetMouseStateBuffer(m_mouseState);
  BREL_SetMouseTriggerBuffer(m_mouseTrigger);
  BREL_SetJoystickStateBuffer(m_joystickState);
  BREL_SetJoystickTriggerBuffer(m_joystickTrigger);
  m_pOwnScene = new BrelScene();
  m_pCurrentScene = m_pOwnScene;
  BREL_SetScene("test", m_pOwnScene);
  m_pOwnScene->SetAmbientLight(BrelColor(1, 1, 1, 1));
  m_nMailbox = BREL_ApplyEventMailbox(2);
  new CRenderRateState();
  SetSystemHooks(this);
}

SRawInput CGameSystem::RawInput(InputDevice device) const {
  switch (device) {
    case kMouse: return {m_mouseState, m_mouseTrigger, sizeof m_mouseState};
    case kKeyboard: return {m_keyboardState, m_keyboardTrigger, sizeof m_keyboardState};
    case kJoystick: return {m_joystickState, m_joystickTrigger, sizeof m_joystickState};
  }
  return {};
}

void CGameSystem::SetRenderRateTarget(float rate) {
  if (g_pRenderRateState) g_pRenderRateState->m_fTargetGameRate = rate;
}

void CGameSystem::RegisterMatchChannels(CMatchComm* comm) {
  if (m_pSession) m_pSession->RegisterChannels(comm);
}

CGameSystem::~CGameSystem() {
  if (SystemHooks() == this) SetSystemHooks(nullptr);
  delete g_pRenderRateState;
  g_pRenderRateState = nullptr;
  if (m_nMailbox != -1) BREL_FreeEventMailbox(m_nMailbox);
  m_nMailbox = -1;
  if (BREL_GetScene("test") == m_pOwnScene) BREL_SetScene("test", nullptr);
  delete m_pOwnScene;
  m_pOwnScene = nullptr;
  m_pCurrentScene = nullptr;
  BREL_SetKeyboardStateBuffer(nullptr);
  BREL_SetKeyboardTriggerBuffer(nullptr);
  BREL_SetMouseStateBuffer(nullptr);
  BREL_SetMouseTriggerBuffer(nullptr);
  BREL_SetJoystickStateBuffer(nullptr);
  BREL_SetJoystickTriggerBuffer(nullptr);
  m_pListener->RequestUnregister();
  if (BREL_GetGUIUpdate() == m_pGuiUpdate.get()) BREL_SetupGUIUpdate(nullptr);
  BRELGUIX::TermSystem();
  m_recordPool.Clear();
}

void CGameSystem::Start(CNetSession* session) {
  bool highResolution = false;
  BREL_GetSysAccurateTimeMs(&highResolution);
  if (highResolution) BREL_Print("Find the hardware to support HRPC.\n");
  m_fGameRateMax = m_fGameRate = m_fGameRateApplied = SettingFps();
  m_fGameRateMin = kMinGameRate;
  m_fGameRateStep = kGameRateStep;
  m_pSession = session;
  if (m_pSession) {
    // The in-match session's messages draw their records from the pool.
    m_pSession->SetRecordPool(&m_recordPool);
    m_pSession->Attach();
    m_pSession->EnableChannels(false);
  }
  if (g_pMouseCursor) g_pMouseCursor->RegisterListener();
  Register();
}

void CGameSystem::Stop() {
  RequestUnregister();
  if (g_pMouseCursor) g_pMouseCursor->UnregisterListener();
  if (m_pSession) m_pSession->Stop();
}

int CGameSystem::FrameUpdate() {
  m_nPendingFrames = 0;
  if (m_mouseState[0] == 0 && IsCaptionDragging()) {
    BREL_Point c;
    BREL_GetCursorPos(&c);
    BREL_Rect r;
    BREL_GetGameWinRect(&r);
    MoveGameWindowBy(BREL_GetGameWindow(), ScreenPoint{c.x + r.left, c.y + r.top});
    SetCaptionDragging(false);
  }
  if (m_pSession) m_pSession->Poll();
  ProcessMailbox();
  UpdateFPS();
  if (m_bRenderRateControl && BREL_IsEnabledRenderFrmCtl() && g_pRenderRateState) {
    const CRenderRateState& r = *g_pRenderRateState;
    const float threshold = r.m_fTargetGameRate > 0.0f ? r.m_fTargetGameRate : r.m_fExpectedGameRate - 2.0f;
    float rate;
    if (threshold > r.m_fAverageGameRate) {
      rate = r.m_fAverageRenderRate - 4.0f;
      if (rate < 1.0f) rate = 1.0f;
    } else {
      rate = r.m_fAverageRenderRate + 4.0f;
      if (rate > r.m_fExpectedRenderRate) rate = r.m_fExpectedRenderRate;
    }
    if (rate != m_fRenderRate) {
      m_fRenderRate = rate;
      BREL_SetRenderFrmPerSec(rate);
    }
  }
  return m_nPendingFrames;
}

void CGameSystem::ProcessMailbox() {
  while (const BREL_UEvent* e = BREL_PeekMailboxEvent(m_nMailbox)) {
    if (m_nPendingFrames >= kMaxPendingFrames) {
      BREL_MsgBox("Network delay over %d frames", kMaxPendingFrames);
      BREL_SetSeVolAllEx(0);
      BREL_SetBgmVolAllEx(0);
      if (g_pMatchComm) g_pMatchComm->Stop();
      BREL_QuitApp();
      return;
    }
    if (e->intValue == 0) {
      m_nPendingFrames += 1;
    } else if (e->intValue == 2) {
      m_nPendingFrames += static_cast<int>(reinterpret_cast<std::intptr_t>(e->ptr1));
    } else {
      FatalError(kSourceFile, __LINE__);
    }
    BREL_DelMailboxEvent(m_nMailbox);
  }
}

void CGameSystem::PostGameFrames(int count) {
  BREL_PostUserEventToMailboxS(m_nMailbox, 2, 26, count != 0 ? 2 : 0,
                               reinterpret_cast<void*>(static_cast<std::intptr_t>(count)), nullptr);
}

void CGameSystem::RaiseFrameRate() {
  if (m_fGameRateMax <= 0.0f) return;
  m_fGameRate += m_fGameRateStep;
  if (m_fGameRate > m_fGameRateMax) m_fGameRate = m_fGameRateMax;
}

void CGameSystem::LowerFrameRate() {
  if (m_fGameRateMax <= 0.0f || m_fGameRateMin <= 0.0f) return;
  m_fGameRate -= m_fGameRateStep;
  if (m_fGameRate < m_fGameRateMin) m_fGameRate = m_fGameRateMin;
}

void CGameSystem::ResetFrameRate() {
  if (m_fGameRateMax <= 0.0f) return;
  m_fGameRate = SettingFps();
}

void CGameSystem::UpdateFPS() {
  if (m_fGameRateMax <= 0.0f) return;
  if (m_fGameRate != m_fGameRateApplied) {
    BREL_SetFrmPerSec(m_fGameRate);
    m_fGameRateApplied = m_fGameRate;
    BREL_Print(9999, "CGameSystem::UpdateFPS ==>> %f\n", static_cast<double>(m_fGameRate));
  }
}

void CGameSystem::SetFrameRateControl(bool on) {
  if ((m_bRenderRateControl != 0) == on) return;
  m_bRenderRateControl = on ? 1 : 0;
  m_fRenderRate = BREL_GetExpectedRenderFrmPerSec();
  BREL_SetRenderFrmPerSec(m_fRenderRate);
  if (!g_pRenderRateState) return;
  if (on)
    m_nRenderRateTask = BREL_ScheduleTaskS(1, g_pRenderRateState, 30000, 0, 5000, nullptr);
  else
    g_pRenderRateState->Terminate(false);
}

void CGameSystem::SetScene(BrelScene* scene) {
  if (scene == m_pCurrentScene) return;
  m_pCurrentScene = scene;
  BREL_SetScene("test", scene);
}

void CGameSystem::ForgetScene(BrelScene* scene) {
  if (scene == nullptr || scene != m_pCurrentScene) return;
  // Back to the system's own scene, never a deleted one.
  m_pCurrentScene = m_pOwnScene;
  BREL_SetScene("test", m_pOwnScene);
}

namespace {

void StyleDebugWindow(const char* name, const std::string& font) {
  BRELGUIX::CWidget w(name);
  if (!font.empty()) w.SetProperty("Font", font.c_str());
  w.SetProperty("BorderWidth", "5");
  w.SetProperty("NormalTextColor", "FF000000");
  w.SetProperty("SelectedTextColor", "FFFFFFFF");
  w.SetProperty("SelectionBrushImage", "set:Default image:black");
  w.SetProperty("TextAreaImage", "set:Default image:white");
  const struct {
    const char* suffix;
    const char* track;
  } bars[] = {{"__auto_hscrollbar__", "set:Default image:smallx_stick"},
              {"__auto_vscrollbar__", "set:Default image:small_stick"}};
  for (const auto& b : bars) {
    BRELGUIX::CWidget bar((std::string(name) + b.suffix).c_str());
    bar.SetProperty("ThumbTrackAreaImage", b.track);
    bar.SetProperty("NormalThumbImage", "set:Default image:small_blue_ball_normal");
    bar.SetProperty("HoverThumbImage", "set:Default image:small_blue_ball_on");
    bar.SetProperty("PushedThumbImage", "set:Default image:small_blue_ball_on");
  }
}

}  // namespace

void CGameSystem::OpenDebugWindows() {
  if (m_bDebugWindowsOpen) return;
  const bool output = BREL_SetupOutputWin("Brel/FacMultiLineEditbox", "DebugOutputWin", false, true, 100);
  const bool code = BREL_SetupRuntimeCodeWin("Brel/FacMultiLineEditbox", "DebugRuntimeCodeWin", false);
  if (!output || !code) return;
  // Font names of sizes 10 and 12.
  StyleDebugWindow("DebugOutputWin", g_pGameSetting ? std::string(SETTINGS.fontName[2]) : std::string());
  StyleDebugWindow("DebugRuntimeCodeWin", g_pGameSetting ? std::string(SETTINGS.fontName[3]) : std::string());
  m_bDebugWindowsOpen = 1;
}

void CGameSystem::CloseDebugWindows() {
  if (!m_bDebugWindowsOpen) return;
  BREL_CloseOutputWin();
  BREL_CloseRuntimeCodeWin();
  m_bDebugWindowsOpen = 0;
}

void CGameSystem::SetupImeWindows() {
  BREL_SetupImeReadingWin("Brel/FacEditbox", "ImeReadingWin");
  BREL_SetupImeCompositionWin("Brel/FacEditbox", "ImeCompositionWin");
  BREL_SetupImeCandidateWin("Brel/FacEditbox", "ImeCandidateWin");
  for (const char* name : {"ImeReadingWin", "ImeCompositionWin", "ImeCandidateWin"}) {
    BRELGUIX::CWidget w(name);
    w.SetProperty("BGImage", "set:Default image:text_bg_m");
    w.SetProperty("BorderWidthX", "6");
    w.SetRenderGroup(1);
  }
  BREL_SetImeCandWinAdjWidth(12);
}

void CGameSystem::CloseImeWindows() {
  BREL_CloseImeReadingWin();
  BREL_CloseImeCompositionWin();
  BREL_CloseImeCandidateWin();
}
