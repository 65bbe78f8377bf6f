/*
 * Runs the loading picture between menus and matches as a reusable engine state. BuildScene(true)
 * prepares the screen for the loading type, EntryCB resets the progress, MainCB does a slice of
 * work each frame, and ExitCB tears the screen down and starts the mode or the menus. Work and
 * clock come from the host, and what is to be shown collects in m_screen for the installed scene
 * to draw. A progress counter is zero or more while work remains and negative afterwards;
 * Advance(2) is how the state is ended. Set the loading type before BuildScene(true), because
 * entry does not rebuild a prepared screen.
 */
#include "loading/LoadingState.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelTask.h"
#include "loading/LoadingHost.h"

CLoadingState* g_pLoadingState = nullptr;

namespace {

// The result scripts: codes this state runs itself (0, 2, 3, 7, 11, 13, 16,
// 20, 21, 27, 28, 29) and codes the result screen runs.
constexpr int32_t kScriptA[] = {0,  27, 1,  2,  4,  5,  6,  7,  8,  9,  11, 10, 12, 13,
                                14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 28, 29};
constexpr int32_t kScriptB[] = {0, 27, 1, 3, 4, 5, 19, 21, 22, 23, 24, 25, 26, 28, 29};

// Mode kind of a match-start loading type (0: not one).
int ModeKindOfType(int type) {
  // A replay shares kind 1 with the normal match, so both load and start the same mode. ExitCB
  // reads 0 as "go to the menus".
  switch (type) {
    case 1:
    case 8: return 1;
    case 4: return 2;
    case 6: return 3;
    case 10: return 4;
    default: return 0;
  }
}

bool IsGuiReturnType(int type) { return type == 2 || type == 5 || type == 7 || type == 9 || type == 11; }

}  // namespace

CLoadingState::CLoadingState()
    : BREL_CState(0, "CLoadingState"),
      CSingleton<CLoadingState>(g_pLoadingState, this),
      m_upDefaultHost(MakeProgramLoadingHost()) {
  // SetHost only swaps this pointer; the default host stays owned by m_upDefaultHost for the life
  // of the state.
  m_pHost = m_upDefaultHost.get();
}

CLoadingState::~CLoadingState() = default;

// For example, 648060 frames at 60 fps give 10801 s, which OnlineLevel puts at level 1; exactly
// 10800 s is still level 0. A frame rate of zero or less counts as 60, which also avoids a
// division by zero.
int32_t CLoadingState::OnlineSeconds(uint32_t counter, int32_t fps) {
  if (counter == 0xFFFFFFFFu) return -1;
  if (fps <= 0) fps = 60;
  return static_cast<int32_t>(counter / static_cast<uint32_t>(fps));
}

int CLoadingState::OnlineLevel(int32_t seconds) {
  if (seconds > 18000) return 2;
  if (seconds > 10800) return 1;
  return 0;
}

void CLoadingState::BuildScene(bool prepare) {
  if (prepare) {
    // A scene from before is released first; the screen follows the type.
    m_screen = SLoadingScreenModel();
    m_screen.exists = true;
    // The result screen starts under an opaque cover that script code 27 fades away; the other
    // types start under a half-transparent one.
    if (m_nLoadingType == 3) {
      m_screen.coverShown = true;
      m_screen.coverAlpha = 1.0f;
    } else {
      m_screen.coverShown = true;
      m_screen.coverAlpha = 0.5f;
    }
    m_bSceneBuilt = true;
    if (m_pScene) m_pScene->Build(m_nLoadingType);
    return;
  }
  if (!m_bSceneBuilt) BuildScene(true);
  if (m_nLoadingType == 1) {
    SetScreenState(0);
  } else if (m_nLoadingType == 3) {
    SetScreenState(0);
    // Both scripts begin with code 0, which has no wait, so no timer has to be started here.
    m_pScript = m_nResultVariant == 2 ? kScriptB : kScriptA;
    m_nScriptLength = m_nResultVariant == 2 ? static_cast<int>(std::size(kScriptB)) : static_cast<int>(std::size(kScriptA));
    m_nScriptPos = 0;
    m_bContinue = false;
  } else {
    SetScreenState(1);
  }
}

void CLoadingState::SetScreenState(int state) {
  SLoadingScreenModel& s = m_screen;
  s.listShown = state == 0;
  // All six slots are cleared first, so a seat without a player, a missing host or a hidden list
  // leaves empty texts and nothing from an earlier match.
  for (int slot = 0; slot < 6; ++slot) {
    s.names[slot].clear();
    s.states[slot].clear();
    if (state != 0 || m_pHost == nullptr) continue;
    int32_t id = 0;
    if (!m_pHost->PlayerIdOfSlot(slot, id)) continue;
    s.names[slot] = m_pHost->PlayerName(slot);
    s.states[slot] = m_pHost->Text(kLoadingText);
  }
  s.loadingCaption = true;
  s.waitingCaption = false;
}

int CLoadingState::Schedule() {
  ResetStep();
  return BREL_ScheduleTaskS(2, this, 0, 0, 1, nullptr);
}

void CLoadingState::Advance(int n) {
  for (int i = 0; i < n; ++i) NextStep();
}

void CLoadingState::EntryCB() {
  m_bOpen = 1;
  m_nLoadProgress = 0;
  m_nGuiProgress = 0;
  m_nScroll = 0;
  m_llEntered = m_pHost ? m_pHost->Counter() : 0;
  BuildScene(false);
  if (m_pScene) {
    m_pScene->Show(m_nLoadingType);
    m_pScene->Draw(m_screen);
  } else if (m_pHost) {
    m_pHost->EnterScene();
  }
  // Opened after BuildScene(false), so the result screen already finds the script chosen and at
  // position 0.
  if (m_nLoadingType == 3 && m_pResultScreen) m_pResultScreen->Open(*this);
  BREL_Print(1, "Loading state: loading type %d\n", m_nLoadingType);
}

void CLoadingState::MainCB() {
  // The wrap at 2000 fits the cloud speeds in UpdateResult: by then the offsets have moved 1.0 and
  // 2.0, both whole numbers, so a repeating picture shows no jump.
  m_nScroll = (m_nScroll + 1) % 2000;
  switch (m_nLoadingType) {
    case 1:
    case 4:
    case 6:
    case 8:
    case 10: UpdateModeLoad(); break;
    case 3: UpdateResult(); break;
    default:
      if (IsGuiReturnType(m_nLoadingType)) {
        UpdateGuiBuild();
      } else {
        // A type no one sets for a start: back to the menus like type 2.
        BREL_Print("Loading state: unknown loading type %d, back to the menus\n", m_nLoadingType);
        // Storing type 2 keeps the message from printing again next frame, and ExitCB then takes
        // the menu path with the cover off.
        m_nLoadingType = 2;
        UpdateGuiBuild();
      }
      break;
  }
  if (m_pScene && m_bOpen) m_pScene->Draw(m_screen);
}

void CLoadingState::UpdateModeLoad() {
  const int type = m_nLoadingType;
  if (m_nLoadProgress >= 0) {
    const int kind = ModeKindOfType(type);
    int step = m_pHost->ModeSceneStep(kind);
    if (step >= 0) {
      m_nLoadProgress = step;
      // The step number is scaled to elevenths: step 5 fills about 0.45 of the gauge. Higher steps
      // than 11 are held at 1.
      m_screen.gauge = static_cast<float>(step) * (1.0f / 11.0f);
      if (m_screen.gauge > 1.0f) m_screen.gauge = 1.0f;
      return;
    }
    FinishLoad(type);
    return;
  }
  // Type 8 is left out because FinishLoad has already advanced it.
  if (m_nLoadProgress == kProgressWaiting && type != 8) {
    // Kicked, room left, a player left or the connection lost: the wait
    // ends at once; several flags in one frame end it once.
    if (m_pHost->RoomFlagsSet() > 0 && CheckStep() < 4) {
      BREL_Print("Loading state: a room flag ends the wait\n");
      Advance(2);
      m_pHost->ResetFrameIndex();
    }
  }
}

// Runs once per load: the negative progress it leaves behind stops UpdateModeLoad from calling
// ModeSceneStep again. Only type 1 asks for peer readiness; types 4, 6 and 10 report ready as 1,
// and a replay reports nothing and ends here.
void CLoadingState::FinishLoad(int type) {
  m_screen.gauge = 1.0f;
  m_nLoadProgress = kProgressDone;
  const uint32_t counter = m_pHost->OnlineTimeCounter();
  m_nOnlineTime = OnlineSeconds(counter, m_pHost->Fps());
  m_nOnlineTimeLevel = m_nOnlineTime < 0 ? 0 : OnlineLevel(m_nOnlineTime);
  BREL_Print("Online Time:%d(s)\n", m_nOnlineTime);
  if (type != 8) {
    const uint8_t ready = type == 1 ? (m_pHost->PeerLatencyReady() ? 1 : 0) : 1;
    m_pHost->SendLoadingProgress(m_nOnlineTime, ready);
  }
  if (type == 1 || type == 4 || type == 10) {
    m_screen.coverShown = false;
    if (m_screen.exists) {
      m_screen.loadingCaption = false;
      m_screen.waitingCaption = true;
    }
  } else if (type == 8) {
    m_screen.coverShown = false;
    Advance(2);
    m_pHost->ResetFrameIndex();
  }
  m_nLoadProgress = kProgressWaiting;
}

// The menus' build steps are short: one a frame would stretch the way back
// from a match over a hundred frames of the loading picture. They run on
// while the frame has this much time left (the picture and its gauge are
// still drawn every frame).
constexpr int64_t kGuiBuildBudgetMs = 15;

// Runs at least one step per call, even when the budget is zero, so the build always moves on. At
// a frequency of 10,000,000 the budget is 150,000 ticks. The clock is read only between steps, so
// one long step can overrun it. Returns the last step's number, or a negative value once the menus
// are built.
int CLoadingState::GuiBuildBurst() {
  const int64_t start = m_pHost->Counter();
  const int64_t budget = m_pHost->Frequency() * kGuiBuildBudgetMs / 1000;
  int step = -1;
  do {
    step = m_pHost->GuiBuildStep();
  } while (step >= 0 && m_pHost->Counter() - start < budget);
  return step;
}

void CLoadingState::UpdateGuiBuild() {
  if (m_nLoadProgress < 0) return;
  const int step = GuiBuildBurst();
  if (step >= 0) {
    m_nLoadProgress = step;
    m_screen.gauge = static_cast<float>(step) * (1.0f / 100.0f);
    if (m_screen.gauge > 1.0f) m_screen.gauge = 1.0f;
    return;
  }
  m_screen.gauge = 1.0f;
  if (m_pHost->Frequency() > 0)
    BREL_Print("Loading state: the menus built in %lld ms\n",
               static_cast<long long>((m_pHost->Counter() - m_llEntered) * 1000 / m_pHost->Frequency()));
  Advance(2);
  m_nLoadProgress = kProgressWaiting;
}

int CLoadingState::ScriptCode() const {
  if (m_pScript == nullptr || m_nScriptPos < 0 || m_nScriptPos >= m_nScriptLength) return -1;
  return m_pScript[m_nScriptPos];
}

// The codes listed are the ones with a wait in UpdateResult and WaitSecondsLeft; a new timed code
// has to be added in all three places, or it would measure from an older start.
void CLoadingState::RestartTimerAt(int position) {
  if (m_pScript == nullptr || position >= m_nScriptLength) return;
  switch (m_pScript[position]) {
    case 2:
    case 3:
    case 7:
    case 11:
    case 13:
    case 16:
    case 20:
    case 21: m_llTimerStart = m_pHost->Counter(); break;
    default: break;
  }
}

// The position may stop one past the last code, where ScriptCode gives -1 and UpdateResult ends
// the state.
void CLoadingState::NextScriptStep() {
  if (m_nScriptPos < m_nScriptLength) ++m_nScriptPos;
  RestartTimerAt(m_nScriptPos);
}

void CLoadingState::ContinueResult() {
  if (m_nLoadingType != 3 || m_pScript == nullptr || m_bContinue) return;
  const int code = ScriptCode();
  // Already closing: nothing is left to pass over.
  if (code == 28 || code == 29 || code < 0) return;
  // Only the flag is set here; UpdateResult finishes the menus and moves the script.
  m_bContinue = true;
  BREL_Print("Loading state: the person goes on from the result screen at code %d\n", code);
}

std::vector<int> CLoadingState::ScriptAhead() const {
  std::vector<int> ahead;
  if (m_pScript == nullptr) return ahead;
  for (int i = m_nScriptPos < 0 ? 0 : m_nScriptPos; i < m_nScriptLength; ++i) ahead.push_back(m_pScript[i]);
  return ahead;
}

// Can reach 0 while the code is still current, because UpdateResult finishes that code's share of
// the build before it looks at the clock.
float CLoadingState::WaitSecondsLeft() const {
  int seconds = 0;
  switch (ScriptCode()) {
    case 2: case 20: seconds = 5; break;
    case 3: case 21: seconds = 9; break;
    case 7: case 11: case 13: case 16: seconds = 2; break;
    default: return 0.0f;
  }
  if (m_pHost == nullptr || m_pHost->Frequency() <= 0) return static_cast<float>(seconds);
  const double run = static_cast<double>(m_pHost->Counter() - m_llTimerStart) / static_cast<double>(m_pHost->Frequency());
  return run >= seconds ? 0.0f : static_cast<float>(seconds - run);
}

bool CLoadingState::Waited(int seconds) {
  return m_pHost->Counter() - m_llTimerStart >= m_pHost->Frequency() * seconds;
}

// One GUI build step while the build progress is in the code's range.
bool CLoadingState::GuiBuildWhile(bool inRange) {
  if (!inRange) return false;
  const int step = m_pHost->GuiBuildStep();
  // Turns negative when the menus are finished; no code's range includes that, so later codes only
  // wait.
  m_nGuiProgress = step;
  return true;
}

void CLoadingState::UpdateResult() {
  const float t = static_cast<float>(m_nScroll);
  m_screen.cloudU[0] = t * 0.0005f;
  m_screen.cloudU[1] = t * 0.001f;
  const int32_t p = m_nGuiProgress;
  // The timer started when the code became current, so build time counts towards the wait. Code 2
  // builds one step a frame until progress reaches 25, then holds until 5 s have passed in total;
  // if building took longer, the script moves on at once.
  auto buildOrWait = [&](bool inRange, int seconds) {
    if (GuiBuildWhile(inRange)) return;
    if (Waited(seconds)) NextScriptStep();
  };
  if (m_pResultScreen) m_pResultScreen->Frame(*this);
  if (m_bContinue && ScriptCode() != 28 && ScriptCode() != 29 && ScriptCode() >= 0) {
    // The menus must be whole before the state hands over to them.
    if (p >= 0) {
      m_nGuiProgress = GuiBuildBurst();
      return;
    }
    while (m_nScriptPos < m_nScriptLength && m_pScript[m_nScriptPos] != 28) ++m_nScriptPos;
    // Code 28 starts its fade on the next frame. If no 28 lies ahead, the position is past the end
    // and the -1 case closes the state.
    return;
  }
  switch (ScriptCode()) {
    case 0:
      m_screen.coverAlpha = 1.0f;
      m_screen.coverShown = true;
      NextScriptStep();
      break;
    case 2: buildOrWait(p >= 0 && p < 25, 5); break;
    case 3: buildOrWait(p >= 0 && p < 50, 9); break;
    case 7: buildOrWait(p >= 25 && p < 35, 2); break;
    case 11: buildOrWait(p >= 35 && p < 45, 2); break;
    case 13: buildOrWait(p >= 45 && p < 55, 2); break;
    case 16: buildOrWait(p >= 55 && p < 65, 2); break;
    // Codes 20 and 21 have no upper bound: they take whatever build steps remain, so their script
    // cannot pass them before the menus are complete.
    case 20: buildOrWait(p >= 65, 5); break;
    case 21: buildOrWait(p >= 50, 9); break;
    case 27:
      // Fades over about 30 frames, counted in frames and not in seconds; code 28 closes the cover
      // at the same rate.
      m_screen.coverAlpha -= 1.0f / 30.0f;
      if (m_screen.coverAlpha <= 0.0f) {
        m_screen.coverShown = false;
        m_screen.coverAlpha = 0.0f;
        BREL_Print("Loading state: the cover over the result screen is off\n");
        NextScriptStep();
      }
      break;
    case 28:
      if (!m_screen.coverShown) BREL_Print("Loading state: the cover closes over the result screen\n");
      m_screen.coverAlpha += 1.0f / 30.0f;
      if (m_screen.coverAlpha >= 1.0f) {
        m_screen.coverAlpha = 1.0f;
        NextScriptStep();
      } else {
        m_screen.coverShown = true;
      }
      break;
    case 29:
      if (CheckStep() < 4) Advance(2);
      break;
    case -1:
      // Past the end (a result screen that stepped too far): the state ends.
      if (CheckStep() < 4) Advance(2);
      break;
    default:  // the result screen's codes
      // An installed result screen moves the script itself through NextScriptStep; without one,
      // the host's return value decides.
      if (m_pResultScreen)
        m_pResultScreen->Run(*this);
      else if (m_pHost->RunResultCode(ScriptCode()))
        NextScriptStep();
      break;
  }
}

void CLoadingState::SetPlayerLoaded(int32_t playerId) {
  if (m_nLoadingType != 1 || !m_screen.exists || m_pHost == nullptr) return;
  for (int slot = 0; slot < 6; ++slot) {
    // The slot is looked up by player id, so an id that matches no seat changes nothing.
    int32_t id = 0;
    if (m_pHost->PlayerIdOfSlot(slot, id) && id == playerId) m_screen.states[slot] = m_pHost->Text(kWaitingText);
  }
}

void CLoadingState::AdvanceTwoSteps() {
  // A late or repeated "everyone loaded" cannot skip into a later state.
  if (!m_bOpen || CheckStep() >= 4) return;
  Advance(2);
  if (m_pHost) m_pHost->ResetFrameIndex();
}

// The screen is torn down before the next state is started. Without a host, nothing is started at
// all.
void CLoadingState::ExitCB() {
  m_bOpen = 0;
  m_bSceneBuilt = false;
  m_screen = SLoadingScreenModel();
  const int type = m_nLoadingType;
  if (type == 3 && m_pResultScreen) m_pResultScreen->Close();
  if (m_pScene) m_pScene->Release();
  BREL_Print(1, "Loading state: loading type %d done\n", type);
  if (m_pHost == nullptr) return;
  if (!m_pScene) m_pHost->LeaveScene();
  const int kind = ModeKindOfType(type);
  if (kind != 0) {
    // A mode that cannot start leaves no state running: back to the menus.
    if (!m_pHost->StartMode(kind)) {
      BREL_Print("Loading state: game mode %d could not start, back to the menus\n", kind);
      m_pHost->StartGui(false);
    }
  } else {
    // After the result screen the menus open with their cover on, matching the cover that code 28
    // has just closed.
    m_pHost->StartGui(type == 3);
  }
}
