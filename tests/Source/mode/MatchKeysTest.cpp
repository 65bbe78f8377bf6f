// The normal match's local keys through a fake keyboard: the camera cycle,
// the focus, the top view and its end, occluder fading, the control-type
// swap, chat, options and quitting, and a client pressing keys that steps like one that does
// not.
#include "mode/MatchKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Engine/app/BrelInput.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "present/GameModePresentation.h"
#include "system/Screenshot.h"
#include "PresentedMatch.h"
#include "Source/net/lockstep/InputMapAccess.h"

namespace {

struct FakeKeyboard {
  std::map<int, uint8_t> trig;
  std::map<int, bool> held;
  void Install(SMatchKeyServices& s) {
    s.trigger = [this](int c) { return trig.count(c) ? trig[c] : uint8_t{0}; };
    s.held = [this](int c) { return held.count(c) && held[c]; };
  }
};

struct KeyedMatch : PresentedMatch {
  void SetUp() override {
    PresentedMatch::SetUp();
    if (HasFatalFailure()) return;
    SMatchKeyServices& s = keys.Services();
    kb.Install(s);
    s.sound = [this](const char*, const char* n, const BrelVec3&) { sounds.push_back(n); };
    s.topDuration = [] { return 2000u; };  // milliseconds, as the settings give it
    s.controlType = [this] { return control; };
    s.setControlType = [this](int32_t t) { control = t; };
    s.quit = [this] { ++quits; };
    s.toggleOptions = [this] { ++options; };
  }
  // One frame with `code` at `value` (0: no key).
  void Frame(int code = 0, uint8_t value = 0) {
    kb.trig.clear();
    if (code) kb.trig[code] = value;
    keys.Update(mode);
  }
  int32_t Kind() const { return p->Cameras()->CurrentKind(); }
  CMatchKeys keys;
  FakeKeyboard kb;
  std::vector<std::string> sounds;
  int32_t control = 1;
  int quits = 0, options = 0;
};

TEST_F(KeyedMatch, KeysMoveTheCamera) {
  struct Case {
    int code;
    uint8_t value;
    int32_t kind;  // the current camera after the frame
    size_t sounds;
  };
  ASSERT_EQ(Kind(), kCamTeamSide);
  const Case cases[] = {
      {kScanF1, kKeyTrigPressed, kCamTracking, 1},  {kScanF1, kKeyTrigReleased, kCamTracking, 1},
      {kScanF1, kKeyTrigPressed, kCamFollow, 2},    {kScanF1, kKeyTrigPressed, kCamTeamSide, 3},
      {kScanHome, kKeyTrigPressed, kCamTop, 4},     {kScanF1, kKeyTrigPressed, kCamTop, 5},  // no next after the top view
      {kScanHome, kKeyTrigPressed, kCamTeamSide, 5},  // Home in the top view: back at once
  };
  for (const Case& c : cases) {
    Frame(c.code, c.value);
    EXPECT_EQ(Kind(), c.kind) << "key " << c.code << " value " << int(c.value);
    EXPECT_EQ(sounds.size(), c.sounds) << "key " << c.code;
  }
  EXPECT_EQ(sounds.back(), "ACA_CameraChange");
  // In the top view F1 and F2 change no camera: each asks it to name itself
  // again (its caption says how it is left).
  Frame(kScanHome, kKeyTrigPressed);
  ASSERT_EQ(Kind(), kCamTop);
  const CGameCamera* top = p->Cameras()->Current();
  const uint32_t asked = top->NameAsked();
  Frame(kScanF1, kKeyTrigPressed);
  Frame(kScanF2, kKeyTrigPressed);
  EXPECT_EQ(top->NameAsked(), asked + 2);
}

TEST_F(KeyedMatch, TopViewGivesWayAfterItsTime) {
  // The setting's milliseconds at 30 steps a second (the shipped 5000: 150
  // steps, not 5000 seconds' worth).
  const struct {
    uint32_t ms;
    int steps;
  } cases[] = {{2000u, 60}, {5000u, 150}, {10u, 1}, {0u, 1}};
  for (const auto& c : cases) {
    keys.Services().topDuration = [ms = c.ms] { return ms; };
    p->SelectCamera(kCamTracking);
    Frame(kScanHome, kKeyTrigPressed);
    ASSERT_EQ(Kind(), kCamTop) << c.ms;
    for (int f = 1; f < c.steps; ++f) Frame();
    EXPECT_EQ(Kind(), kCamTop) << c.ms << " ms, " << c.steps - 1 << " steps";
    Frame();
    EXPECT_EQ(Kind(), kCamTracking) << c.ms << " ms, " << c.steps << " steps";
  }
  // In the goal camera the camera keys do nothing.
  p->SelectCamera(kCamGoal);
  for (int code : {kScanF1, kScanF2, kScanHome}) Frame(code, kKeyTrigPressed);
  EXPECT_EQ(Kind(), kCamGoal);
}

// A goal in the top view: its shots hand back the view the top view
// replaced, not the top view (which then stood over the pitch with no time
// left to end it), and Home after them starts a fresh top view and time.
TEST_F(KeyedMatch, AGoalInTheTopViewHandsBackTheViewBeforeIt) {
  Step(300);  // intro and kick-off
  for (int32_t before : {kCamTeamSide, kCamFollow}) {
    SCOPED_TRACE(before);
    p->SelectCamera(before);
    Frame(kScanHome, kKeyTrigPressed);
    ASSERT_EQ(Kind(), kCamTop);
    mode.OnGoal(1);
    for (int f = 0; f < 8 * 30 && (f < 2 || Kind() == kCamGoal); ++f) {
      Step(1);
      Frame();
    }
    EXPECT_EQ(Kind(), before);
    EXPECT_EQ(keys.TopFramesLeft(), 0);
    // Nothing brings the top view back by itself.
    for (int f = 0; f < 90; ++f) Frame();
    EXPECT_EQ(Kind(), before);
    Frame(kScanHome, kKeyTrigPressed);
    ASSERT_EQ(Kind(), kCamTop);
    EXPECT_EQ(keys.TopFramesLeft(), 60);  // the setting's 2000 ms at 30 steps a second
    Frame(kScanHome, kKeyTrigPressed);
    EXPECT_EQ(Kind(), before);
  }
}

TEST_F(KeyedMatch, FocusCyclesOwnPlayerBallAndAutoFollow) {
  CGameCamera* c = p->Cameras()->Current();
  c->SetAutoFocus(true);
  Frame(kScanF2, kKeyTrigPressed);
  EXPECT_FALSE(c->IsAutoFocus());
  EXPECT_EQ(c->GetTarget(), mode.World().FindPlayer(setup.ownId));
  Frame(kScanF2, kKeyTrigPressed);
  EXPECT_EQ(c->GetTarget(), mode.World().Ball());
  EXPECT_EQ(c->GetTargetState(), 2);
  Frame(kScanF2, kKeyTrigPressed);
  EXPECT_TRUE(c->IsAutoFocus());
}

TEST_F(KeyedMatch, F3FlipsOccluderFadingOfTheGroundCameras) {
  CGameCameraSet& cams = *p->Cameras();
  cams.Get(kCamTracking)->SetFadeOccluders(false);
  Frame(kScanF3, kKeyTrigPressed);
  EXPECT_FALSE(cams.Get(kCamTeamSide)->IsFadingOccluders());
  EXPECT_TRUE(cams.Get(kCamTracking)->IsFadingOccluders());
  EXPECT_FALSE(cams.Get(kCamFollow)->IsFadingOccluders());
  EXPECT_FALSE(cams.Get(kCamScroll)->IsFadingOccluders());
  EXPECT_TRUE(cams.Get(kCamTop)->IsFadingOccluders());  // not one of them
}

// F8 and F5 switch what the scene draws and the options keep it, so the
// options' boxes show what is drawn; a press (not its release) does nothing.
TEST_F(KeyedMatch, F8AndF5SwitchTheDrawingAndTheOptionsKeepIt) {
  std::vector<std::pair<int, int32_t>> stored;
  keys.Services().setOption = [&stored](int kind, int32_t value) { stored.emplace_back(kind, value); };
  p->ToggleShadow(0);
  struct Case {
    int code;
    uint8_t value;
    bool shadows, toon;
    std::vector<std::pair<int, int32_t>> stored;
  };
  const Case cases[] = {
      {kScanF8, kKeyTrigPressed, false, false, {}},
      {kScanF8, kKeyTrigReleased, true, false, {{1, 1}}},
      {kScanF5, kKeyTrigReleased, true, true, {{1, 1}, {4, 1}}},
      {kScanF8, kKeyTrigReleased, false, true, {{1, 1}, {4, 1}, {1, 0}}},
      {kScanF5, kKeyTrigReleased, false, false, {{1, 1}, {4, 1}, {1, 0}, {4, 0}}},
  };
  for (const Case& c : cases) {
    Frame(c.code, c.value);
    EXPECT_EQ(p->ShadowsOn(), c.shadows) << "key " << c.code << " value " << int(c.value);
    EXPECT_EQ(p->ToonOn(), c.toon) << "key " << c.code;
    EXPECT_EQ(stored, c.stored) << "key " << c.code;
  }
  // The scene draws what the switches say once a step hands them over.
  p->AfterStep();
  EXPECT_EQ(p->Scene()->GetShadowTechnique(), 0);
  p->ToggleShadow(-1);
  p->AfterStep();
  EXPECT_NE(p->Scene()->GetShadowTechnique(), 0);
}

TEST_F(KeyedMatch, F9TwiceRestoresTheFirstControlType) {
  struct Case {
    int32_t start;
    int32_t afterFirst;
  };
  for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 0}}) {
    keys.Reset();
    control = c.start;
    Frame(kScanF9, kKeyTrigReleased);
    EXPECT_EQ(control, c.afterFirst) << "from " << c.start;
    Frame(kScanF9, kKeyTrigReleased);
    EXPECT_EQ(control, c.start);
    Frame(kScanF9, kKeyTrigPressed);  // not the F9 trigger
    EXPECT_EQ(control, c.start);
  }
}

TEST_F(KeyedMatch, EnterOpensChatEscQuitsWithLeftShiftElseTogglesOptions) {
  int chats = 0;
  keys.Services().activateChat = [&] { ++chats; };
  for (int code : {kScanEnter, kScanPadEnter}) Frame(code, kKeyTrigPressed);
  Frame(kScanEnter, kKeyTrigReleased);
  EXPECT_EQ(chats, 2);
  Frame(kScanEsc, kKeyTrigPressed);
  EXPECT_EQ(options, 1);
  EXPECT_EQ(quits, 0);
  kb.held[kScanLeftShift] = true;
  Frame(kScanEsc, kKeyTrigPressed);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(options, 1);
}

// The window's keys through the engine's pump into the buffers the mode
// samples once a rendered frame; the game steps read what was sampled, so
// each press reaches exactly one step: a frame without a step keeps it for
// the next, a frame with two gives it to the first only, a tap within one
// frame (both edges before the pump) still counts once, and the live
// trigger (held at "pressed" throughout) is never read inside a step.
TEST_F(KeyedMatch, EachPressTheWindowSawReachesOneStep) {
  struct Window : BrelInputSource {
    std::map<int64_t, std::vector<BrelInputEvent>> at;
    void Poll(int64_t frame, std::vector<BrelInputEvent>& out) override {
      auto it = at.find(frame);
      if (it != at.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
  } window;
  uint8_t state[256] = {}, trig[256] = {};
  BREL_SetKeyboardStateBuffer(state);
  BREL_SetKeyboardTriggerBuffer(trig);
  BREL_SetInputSource(&window);
  SInputBuffers b;
  b.keyboard = {state, trig, 256};
  mode.InputMap()->SetBuffers(b);
  mode.onUpdate = [this] { keys.Update(mode); };
  kb.trig[kScanEsc] = kKeyTrigPressed;
  const BrelInputEvent down{BREL_EVT_KEY_DOWN, kScanEsc}, up{BREL_EVT_KEY_UP, kScanEsc};
  struct Frame {
    std::vector<BrelInputEvent> events;
    int steps;
    int options;  // Esc presses read by the steps so far
  };
  const Frame frames[] = {
      {{down, up}, 0, 0},  // a tap, no step: kept
      {{}, 1, 1},          // its release shows now; the step reads the tap
      {{}, 2, 1},
      {{down, up}, 2, 1},  // the first step reads the down edge, the second nothing
      {{}, 1, 2},          // the release edge
      {{down}, 1, 2},      // held
      {{up}, 0, 2},        // let go in a frame without a step
      {{}, 0, 2},
      {{}, 1, 3},
      {{down, up}, 1, 3},
      {{}, 2, 4},
  };
  for (size_t f = 0; f < std::size(frames); ++f) window.at[static_cast<int64_t>(f)] = frames[f].events;
  for (size_t f = 0; f < std::size(frames); ++f) {
    BREL_PumpInput(static_cast<int64_t>(f));
    mode.SampleInput();
    for (int s = 0; s < frames[f].steps; ++s) mode.StepKeys();
    EXPECT_EQ(options, frames[f].options) << "frame " << f;
  }
  // F2 pressed while a frame ran no step: the next step turns the camera
  // onto the ball, once.
  CGameCamera* c = p->Cameras()->Current();
  c->SetAutoFocus(false);
  c->SetTarget(mode.World().FindPlayer(setup.ownId), false);
  window.at[20] = {{BREL_EVT_KEY_DOWN, kScanF2}, {BREL_EVT_KEY_UP, kScanF2}};
  for (int64_t f = 20; f < 23; ++f) {
    BREL_PumpInput(f);
    mode.SampleInput();
    if (f > 20)
      for (int s = 0; s < 2; ++s) mode.StepKeys();
  }
  EXPECT_EQ(c->GetTargetState(), 2);
  EXPECT_FALSE(c->IsAutoFocus());
  EXPECT_EQ(options, 4);
  BREL_SetInputSource(nullptr);
  BREL_SetKeyboardStateBuffer(nullptr);
  BREL_SetKeyboardTriggerBuffer(nullptr);
}

// Scripted joystick and keyboard input through the mode's input map: the
// camera commands on release, and F9 binding one device's set at a time.
TEST_F(KeyedMatch, InputMapCommandsAndTheControlSwapRebinds) {
  CInputMap* map = mode.InputMap();
  ASSERT_NE(map, nullptr);
  uint8_t kbState[256] = {}, kbTrig[256] = {}, joyState[256] = {}, joyTrig[256] = {};
  SInputBuffers b;
  b.keyboard = {kbState, kbTrig, 256};
  b.joystick = {joyState, joyTrig, 256};
  map->SetBuffers(b);
  EXPECT_EQ(BindingCount(*map), 22u);  // both sets until a control type picks one
  const auto joystick = [&](uint32_t input, uint8_t trig) {
    joyTrig[input] = trig;
    Frame();
    joyTrig[input] = 0;
  };
  // 0x200C (inputs 144, 145) on release: the next camera, as F1.
  joystick(145, 2);  // going down: nothing yet
  EXPECT_EQ(Kind(), kCamTeamSide);
  joystick(145, 1);
  EXPECT_EQ(Kind(), kCamTracking);
  EXPECT_EQ(sounds.size(), 1u);
  // 0x200B (146, 147) on release: the camera's focus, as F2.
  CGameCamera* c = p->Cameras()->Current();
  c->SetAutoFocus(true);
  joystick(147, 1);
  EXPECT_FALSE(c->IsAutoFocus());
  EXPECT_EQ(c->GetTarget(), mode.World().FindPlayer(setup.ownId));

  struct Step {
    int32_t control;  // after the F9 release
    size_t bindings;
    bool upArrow, joystickMove;  // what drives the move commands now
  };
  const Step steps[] = {{2, 14, false, true}, {1, 8, true, false}};
  kbState[CInputMap::kKeyUp] = 1;
  joyState[128] = 1;
  for (const Step& st : steps) {
    Frame(kScanF9, kKeyTrigReleased);
    EXPECT_EQ(control, st.control);
    EXPECT_EQ(BindingCount(*map), st.bindings);
    EXPECT_EQ(map->GetCommandBits(CInputMap::kKeyUp) != 0, st.upArrow) << st.control;
    EXPECT_EQ(map->GetCommandBits(0x2010) != 0, st.joystickMove) << st.control;
  }
  // Bound to the keyboard, the joystick's camera input does nothing.
  joystick(144, 1);
  EXPECT_EQ(Kind(), kCamTracking);
}

// Print Screen released while both Ctrl keys are held saves the world's
// model as the next numbered file; anything less saves nothing.
TEST_F(KeyedMatch, BothCtrlAndPrintScreenDumpTheWorldModel) {
  const std::string dir = testing::TempDir() + "model_dump/";
  std::filesystem::remove_all(dir);
  unsigned char ready = 0;
  std::vector<std::string> files;
  keys.Services().dumpModel = [&](const BrelHierarchy* node) {
    EXPECT_EQ(node, p->WorldNode());
    files.push_back(DumpNodeModelIn(dir, node, ready));
  };
  struct Case {
    bool left, right;
    uint8_t trig;
    size_t files;
  };
  const Case cases[] = {{true, false, kKeyTrigReleased, 0},
                        {false, true, kKeyTrigReleased, 0},
                        {true, true, kKeyTrigPressed, 0},
                        {true, true, kKeyTrigReleased, 1},
                        {true, true, kKeyTrigReleased, 2}};
  for (const Case& c : cases) {
    kb.held[kScanLeftCtrl] = c.left;
    kb.held[kScanRightCtrl] = c.right;
    Frame(kScanPrintScreen, c.trig);
    EXPECT_EQ(files.size(), c.files) << c.left << c.right << int(c.trig);
  }
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(std::filesystem::path(files[0]).filename(), "kjp_000.tsm");
  EXPECT_EQ(std::filesystem::path(files[1]).filename(), "kjp_001.tsm");
  EXPECT_GT(std::filesystem::file_size(files[1]), 0u);
  std::filesystem::remove_all(dir);
}

// After the match the model dump still answers; the camera keys do not.
TEST_F(KeyedMatch, AfterTheMatchOnlyTheModelDumpKeysAnswer) {
  int dumps = 0;
  keys.Services().dumpModel = [&](const BrelHierarchy*) { ++dumps; };
  mode.EndGame(kResultNormal);
  ASSERT_EQ(mode.StateStep(), 3);
  Frame(kScanF1, kKeyTrigPressed);
  Frame(kScanEsc, kKeyTrigPressed);
  EXPECT_EQ(Kind(), kCamTeamSide);
  EXPECT_EQ(options, 0);
  kb.held[kScanLeftCtrl] = kb.held[kScanRightCtrl] = true;
  Frame(kScanPrintScreen, kKeyTrigReleased);
  EXPECT_EQ(dumps, 1);
}

// Two clients of one match, one pressing every key on its own frames: the
// same hash trace.
TEST(MatchKeysHash, PressingKeysLeavesTheMatchAlone) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  SMatchSetup setup;
  setup.ownId = 1;
  setup.fps = 30;
  setup.matchFrames = 60 * 30;
  setup.seed = 11;
  for (int i = 0; i < 4; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 2 ? 0 : 1});
  CActorWorldBuilder b1, b2;
  CGameModeBase keyed{1}, bare{1};
  for (CGameModeBase* m : {&keyed, &bare}) m->EnterMatch();
  ASSERT_TRUE(keyed.CreateWorld(setup, b1));
  ASSERT_TRUE(bare.CreateWorld(setup, b2));
  CModePresentation* p = keyed.BuildPresentation();
  p->SetSoundSink({});
  for (CGameModeBase* m : {&keyed, &bare}) m->LinkScene();
  CMatchKeys keys;
  FakeKeyboard kb;
  kb.Install(keys.Services());
  keys.Services().topDuration = [] { return 1000u; };
  const int codes[] = {kScanF1, kScanF2, kScanF3, kScanHome, kScanF9, kScanF8, kScanF7, kScanF5, kScanEsc};
  CActorInputGenerator gen(3);
  SMatchFrameInput input;
  for (uint32_t f = 1; f <= 300; ++f) {
    kb.trig.clear();
    kb.trig[codes[f % std::size(codes)]] = f % 2 ? kKeyTrigPressed : kKeyTrigReleased;
    keys.Update(keyed);
    gen.Generate(keyed.World(), f, input);
    StepFrame(keyed, &input, true);
    StepFrame(bare, &input, true);
    p->AfterStep();
    p->AfterConfirmedFrame();
    ASSERT_EQ(keyed.World().Hash(), bare.World().Hash()) << "frame " << f;
  }
  keyed.ReleasePresentation();
}

}  // namespace
