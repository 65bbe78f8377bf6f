/*
 * Turns clicks and keys on the replay bar into calls on the match host and draws the bar from a
 * few wanted values. The handlers change fields such as m_focus or m_paused, and Update copies
 * those fields to the widgets. Several fields have an Applied twin that holds what the widgets
 * last got, so these widgets are touched only when the two differ. Reset makes the twins disagree
 * with the start values and then calls Update, which pushes the whole bar out afresh.
 */
#include "gui/hud/StageCamcorder.h"

#include "Engine/app/BrelOutput.h"
#include "gui/GuiServices.h"
#include "gui/front/StageLogon.h"
#include "gui/hud/InMatchPanels.h"

namespace {
using BRELGUIX::CWidget;
// Speed shown -> the frame stepper's speed mode (1x, 2x, 4x, half).
constexpr int kSpeedMode[4] = {2, 3, 4, 1};
// Camera numbers for SelectCamera, indexed by m_mode here and by m_fixed in the next table. The
// same index picks the icon from kModeIcon or kFixedIcon, so an entry must move in both tables
// together.
constexpr int kModeCamera[3] = {0, 1, 6};
constexpr int kFixedCamera[3] = {2, 13, 14};
const char* const kFocusIcon[3] = {"set:camcorder_01 image:camera_target_auto", "set:camcorder_01 image:camera_target_player",
                                   "set:camcorder_01 image:camera_target_ball"};
const char* const kModeIcon[3] = {"set:camcorder_01 image:camera_mode_v", "set:camcorder_01 image:camera_mode_h",
                                  "set:camcorder_01 image:camera_mode_a"};
const char* const kFixedIcon[3] = {"set:camcorder_01 image:camera_sky_view", "set:camcorder_01 image:camera_blue_goal",
                                   "set:camcorder_01 image:camera_red_goal"};
// Left and right must alternate, because Reset works out direction and tooltip from the index:
// entry 3, gui_arrow_r_2, gets value 3 % 2 = 1 (up) and tip 4946 + 3 / 2 = 4947.
const char* const kArrows[6] = {"gui_arrow_l_1", "gui_arrow_r_1", "gui_arrow_l_2", "gui_arrow_r_2", "gui_arrow_l_3", "gui_arrow_r_3"};
// The frame stepper's speed mode -> the speed shown; -1 for none of the four.
int ShownSpeedOf(int mode) {
  for (int i = 0; i < 4; ++i)
    if (kSpeedMode[i] == mode) return i;
  return -1;
}
// A button's user data: its value in the low half, its tooltip's string
// in the high half.
uint32_t UserData(const BRELGUI::CEventArgs& a) {
  // An event that is not a widget event reads as value 0.
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  return w ? w->GetUserData() & 0xFFFFu : 0;
}
// The shift binds before the or, so WithTip(5, 4940) is 4940 * 65536 + 5 = 323747845. The value
// has to stay below 65536 or it would run into the tooltip's half.
uint32_t WithTip(uint32_t value, uint32_t tip) { return value | tip << 16; }
// The bar's tooltips (strings from 4940): the play and pause buttons, the
// four speeds, the three pairs of arrows, the picture, help, exit and hide.
constexpr uint32_t kTipPlay = 4940, kTipPause = 4941, kTipSpeed = 4942, kTipArrows = 4946, kTipPicture = 4949,
                   kTipHelp = 4950, kTipExit = 4951, kTipHide = 4952;

}  // namespace

CStageCamcorder::CStageCamcorder(CInMatchPanels& panels)
    : m_panels(panels),
      m_fnOn(this, &CStageCamcorder::OnCamcordOn),
      m_fnSpeed(this, &CStageCamcorder::OnSetSpeed),
      m_fnHide(this, &CStageCamcorder::OnHide),
      m_fnShow(this, &CStageCamcorder::OnShow),
      m_fnExit(this, &CStageCamcorder::OnExit),
      m_fnFocus(this, &CStageCamcorder::OnFocus),
      m_fnMode(this, &CStageCamcorder::OnMode),
      m_fnCamera(this, &CStageCamcorder::OnCamera),
      m_fnShot(this, &CStageCamcorder::OnScreenShot),
      m_fnHelp(this, &CStageCamcorder::OnHelp),
      m_fnHelpClose(this, &CStageCamcorder::OnHelpClose),
      m_fnTipEnter(this, &CStageCamcorder::OnTipEnter),
      m_fnTipLeave(this, &CStageCamcorder::OnTipLeave),
      m_fnTipMove(this, &CStageCamcorder::OnTipMove) {
  // The registered functors are members, so these pointers stay good for as long as the stage
  // itself lives.
  RegisterHandler("ME_CamcordOn", &m_fnOn);
  RegisterHandler("MC_SetSpeed", &m_fnSpeed);
  RegisterHandler("MC_Hide", &m_fnHide);
  RegisterHandler("MC_Show", &m_fnShow);
  RegisterHandler("MC_Exit", &m_fnExit);
  RegisterHandler("FocusChange", &m_fnFocus);
  RegisterHandler("ModeChange", &m_fnMode);
  RegisterHandler("CameraChange", &m_fnCamera);
  RegisterHandler("MC_ScreenShot", &m_fnShot);
  RegisterHandler("MC_Help", &m_fnHelp);
  RegisterHandler("MC_HelpClose", &m_fnHelpClose);
  RegisterHandler("MC_TipEnter", &m_fnTipEnter);
  RegisterHandler("MC_TipLeave", &m_fnTipLeave);
  RegisterHandler("MC_TipMove", &m_fnTipMove);
}

// The path is kept in a member because the caller gets a bare pointer into it; a local string
// would be gone on return.
const char* CStageCamcorder::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Common/gui_layout_camcorder.xml";
  return m_strPath.c_str();
}

void CStageCamcorder::Init() {
  CStage::Init();
  CWidget(GetName()).SetProperty("BasePoint", "6");
}

void CStageCamcorder::SetState(int state) {
  CStage::SetState(state);
  Reset();
}

void CStageCamcorder::Reset() {
  m_focus = m_mode = m_fixed = 0;
  // The icon indices run from 0 to 2, so -1 matches none of them and the Update below sets all
  // three icons. The flags get the opposite of their start value for the same reason.
  m_focusApplied = m_modeApplied = m_fixedApplied = -1;
  m_paused = false;
  m_pausedApplied = true;
  m_shown = true;
  m_shownApplied = false;
  m_sliding = false;
  // The length is read only here, so the progress bar divides by the value the host had at the
  // last reset.
  m_length = m_panels.Host().ReplayLength();
  m_help = false;
  m_helpApplied = true;
  m_speed = 0;
  m_wanted = -1;
  // The low halves are the codes OnSetSpeed branches on: 0 to 3 choose a speed, 4 pauses and 5
  // resumes.
  CWidget("gui_play_on").SetUserData(WithTip(5, kTipPlay));
  CWidget("gui_pause").SetUserData(WithTip(4, kTipPause));
  const char* const speeds[4] = {"gui_camcorder_1x", "gui_camcorder_2x", "gui_camcorder_4x", "gui_camcorder_half_x"};
  for (uint32_t i = 0; i < 4; ++i) CWidget(speeds[i]).SetUserData(WithTip(i, kTipSpeed + i));
  for (uint32_t i = 0; i < 6; ++i) CWidget(kArrows[i]).SetUserData(WithTip(i % 2, kTipArrows + i / 2));
  CWidget("gui_screenshot").SetUserData(WithTip(0, kTipPicture));
  CWidget("gui_help").SetUserData(WithTip(0, kTipHelp));
  CWidget("gui_exit").SetUserData(WithTip(0, kTipExit));
  CWidget("gui_hide_interface").SetUserData(WithTip(0, kTipHide));
  Update();
}

void CStageCamcorder::Update() {
  IInMatchHost& h = m_panels.Host();
  if (m_shown != m_shownApplied) {
    m_shownApplied = m_shown;
    CWidget("gui_camcorder_root").SetVisible(m_shown);
    CWidget("gui_hide_interface").SetVisible(m_shown);
    CWidget("gui_display_interface").SetVisible(!m_shown);
  }
  if (h.HasCamera()) {
    // Camera kind 4 locks the arrows and the exit button. The keys for mode and focus test an
    // arrow's enabled state, so this lock holds for them too.
    const bool free = h.CameraKind() != 4;
    for (const char* a : kArrows) CWidget(a).SetEnabled(free);
    CWidget("gui_exit").SetEnabled(free);
  }
  // While the bar is hidden nothing in this block runs: the slide, the progress and the repeated
  // speed request stand still until it is shown again.
  if (m_shown) {
    if (m_paused != m_pausedApplied) {
      m_pausedApplied = m_paused;
      CWidget("gui_play_on").SetVisible(m_paused);
      CWidget("gui_pause").SetVisible(!m_paused);
      for (const char* s : {"gui_camcorder_1x", "gui_camcorder_2x", "gui_camcorder_4x", "gui_camcorder_half_x"})
        CWidget(s).SetEnabled(!m_paused);
    }
    // The lit speed is the stepper's: a speed it did not take (asked while
    // it was not running), or one kept from an earlier show of the bar,
    // must not leave another speed's plate lit.
    // A speed asked while the stepper could not take it (the opening
    // flight, a pause) is asked again until it takes, so the click counts.
    if (m_wanted >= 0 && !m_paused && h.SpeedMode() >= 0 && ShownSpeedOf(h.SpeedMode()) != m_wanted)
      h.SetSpeed(kSpeedMode[m_wanted]);
    // A mode outside the four gives -1 and leaves the last shown speed in place.
    if (const int shown = ShownSpeedOf(h.SpeedMode()); shown >= 0) m_speed = shown;
    if (m_speed == m_wanted) m_wanted = -1;
    // The button of the current speed is the one hidden: with m_speed 2 the 4x button goes and the
    // other three stay.
    CWidget("gui_camcorder_1x").SetVisible(m_speed != 0);
    CWidget("gui_camcorder_2x").SetVisible(m_speed != 1);
    CWidget("gui_camcorder_4x").SetVisible(m_speed != 2);
    CWidget("gui_camcorder_half_x").SetVisible(m_speed != 3);
    CWidget("gui_camcorder_bg_root").SetVisible(!m_paused);
    // A replay without a length shows an empty bar, not a division by zero.
    const uint32_t len = static_cast<uint32_t>(m_length);
    // The full bar is 554 wide, so frame 900 of 3600 gives 900 * 554 / 3600 = 138.5. The product
    // is taken in floating point, where a long replay cannot overflow it.
    m_progress = len != 0 ? static_cast<float>(h.MatchFrame()) * 554.0f / static_cast<float>(len) : 0.0f;
    // The frames after the end (the result fade) keep the bar full.
    if (m_progress > 554.0f) m_progress = 554.0f;
    CWidget("gui_bar_blue").SetAbsSize(m_progress, 9.0f);
    if (m_sliding) {
      // A slide starts at 120 and loses 10 per update, so it takes twelve updates. The factor is
      // 1/600: the first position drawn is 110 / 600, about 0.183, and the last is 0.
      m_slide -= 10;
      if (m_slide <= 0) {
        m_slide = 0;
        m_sliding = false;
      }
    }
    CWidget("gui_camcorder_root").SetPosition(0.0f, static_cast<float>(m_slide) * 0.0016666667f);
    if (m_focus != m_focusApplied) {
      m_focusApplied = m_focus;
      CWidget("gui_camera_target").SetProperty("Image", kFocusIcon[m_focus]);
    }
    if (m_mode != m_modeApplied) {
      m_modeApplied = m_mode;
      CWidget("gui_camera_mode").SetProperty("Image", kModeIcon[m_mode]);
    }
    if (m_fixed != m_fixedApplied) {
      m_fixedApplied = m_fixed;
      CWidget("gui_camera").SetProperty("Image", kFixedIcon[m_fixed]);
    }
  }
  // This stands outside the block for the shown bar, so the help page can still open or close
  // while the bar is hidden.
  if (m_help != m_helpApplied) {
    m_helpApplied = m_help;
    CWidget("gui_camcorder_help").SetVisible(m_help);
  }
}

// The focus index goes to the host as it is, unlike the mode and the fixed camera, which pass
// through a table of camera numbers.
void CStageCamcorder::ApplyFocus() {
  m_panels.Host().SetCameraFocus(m_focus);
  static const char* const kLines[3] = {"Current focus:auto.\n", "Current focus:player.\n", "Current focus:ball.\n"};
  BREL_Print("%s", kLines[m_focus]);
}

// Both selections end in the same host call, so the later one decides the camera: mode 2 asks for
// camera 6, and a following fixed choice 1 replaces it with camera 13.
void CStageCamcorder::SelectMode() { m_panels.Host().SelectCamera(kModeCamera[m_mode]); }
void CStageCamcorder::SelectFixed() { m_panels.Host().SelectCamera(kFixedCamera[m_fixed]); }

// Returns true only if the playback had ended and the input was used up by going back; during the
// replay it does nothing.
bool CStageCamcorder::GoOnAfterEnd() {
  IInMatchHost& h = m_panels.Host();
  if (!h.PlaybackEnded()) return false;
  BREL_Print("replay: the viewer goes back from its end\n");
  h.ProceedAfterEnd();
  return true;
}

int CStageCamcorder::OnMouseClick(const BREL_UEvent&) { return GoOnAfterEnd() ? 0 : 1; }

int CStageCamcorder::OnKeyboardKeyUp(const BREL_UEvent& e) {
  IInMatchHost& h = m_panels.Host();
  // Print Screen takes a picture of the end's words; any other key goes on.
  constexpr int kScanPrintScreen = 0xB7;
  // The end is tested before the switch, so after the playback a key leaves the replay instead of
  // working the bar.
  if (e.code != kScanPrintScreen && GoOnAfterEnd()) return 0;
  switch (e.code) {
    case 2: case 3: case 4: case 5:
      // Speed keys count only while running. Code 4 becomes index 2, which kSpeedMode turns into
      // stepper mode 4, and m_wanted lets Update repeat the request.
      if (!m_paused) {
        m_speed = e.code - 2;
        m_wanted = m_speed;
        h.SetSpeed(kSpeedMode[m_speed]);
      }
      break;
    case 15: m_shown = !m_shown; break;
    case 57:
      if (m_paused)
        h.Resume();
      else
        h.Pause();
      m_paused = !m_paused;
      break;
    case 59:
      // All arrows are switched together in Update, so looking at one of them tells whether the
      // camera may be changed.
      if (CWidget("gui_arrow_l_2").IsEnabled()) {
        m_mode = Step(m_mode, true);
        SelectMode();
      }
      break;
    case 60:
      if (CWidget("gui_arrow_l_1").IsEnabled()) {
        m_focus = Step(m_focus, true);
        ApplyFocus();
      }
      break;
    default: break;
  }
  return 0;
}

bool CStageCamcorder::OnCamcordOn(const BRELGUI::CEventArgs&) {
  // The start offset is set only if no slide is under way; a repeated event would otherwise throw
  // the bar back to its beginning.
  if (!m_sliding) m_slide = 120;
  m_sliding = true;
  m_shown = true;
  return true;
}

bool CStageCamcorder::OnSetSpeed(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  IInMatchHost& h = m_panels.Host();
  // The pause is lifted first, and code 4 alone sets it again.
  m_paused = false;
  const uint32_t d = UserData(a);
  if (d <= 3) {
    h.SetSpeed(kSpeedMode[d]);
    m_speed = static_cast<int>(d);
    m_wanted = m_speed;
  } else if (d == 4) {
    m_paused = true;
    h.Pause();
  } else if (d == 5) {
    h.Resume();
  }
  return true;
}

bool CStageCamcorder::OnHide(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) m_shown = false;
  return true;
}
bool CStageCamcorder::OnShow(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) m_shown = true;
  return true;
}
bool CStageCamcorder::OnExit(const BRELGUI::CEventArgs& a) {
  // Nothing is left at this point: the click only puts up the notice box with its question.
  if (IsLeftButton(a)) m_panels.ShowNotice(m_panels.Host().Text(3911), 6, m_panels.Host().Font(), 1);
  return true;
}
bool CStageCamcorder::OnFocus(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  // Value 1 steps up and any other value steps down. The index wraps at both ends, 2 up to 0 and 0
  // down to 2, so it stays a valid index for the icon tables. OnMode and OnCamera work the same
  // way.
  m_focus = Step(m_focus, UserData(a) == 1);
  ApplyFocus();
  return true;
}
bool CStageCamcorder::OnMode(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  m_mode = Step(m_mode, UserData(a) == 1);
  SelectMode();
  return true;
}
bool CStageCamcorder::OnCamera(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  m_fixed = Step(m_fixed, UserData(a) == 1);
  SelectFixed();
  return true;
}
bool CStageCamcorder::OnScreenShot(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) m_panels.Host().TakeScreenshot("kjp_");
  return true;
}
bool CStageCamcorder::OnHelp(const BRELGUI::CEventArgs& a) {
  // Only the flag changes here; the next Update shows the page.
  if (IsLeftButton(a)) m_help = true;
  return true;
}
bool CStageCamcorder::OnHelpClose(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) m_help = false;
  return true;
}

// The three tooltip handlers pass the event on whole and keep no state in this stage.
bool CStageCamcorder::OnTipEnter(const BRELGUI::CEventArgs& a) {
  inmatch_tips::EnterText(a);
  return true;
}
bool CStageCamcorder::OnTipLeave(const BRELGUI::CEventArgs&) {
  inmatch_tips::Leave();
  return true;
}
bool CStageCamcorder::OnTipMove(const BRELGUI::CEventArgs& a) {
  inmatch_tips::Move(a);
  return true;
}
