#include <cstring>
#include <filesystem>
#include <set>

#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiWindow.h"
#include "FakeInMatchHost.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "game/Replay.h"
#include "game/SceneUpdater.h"
#include "gui/hud/MatchPresentation.h"
#include "gui/hud/StageCamcorder.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"

using V = std::vector<std::string>;

namespace {
CStageCamcorder* Cam(CInMatchPanels& p) { return static_cast<CStageCamcorder*>(p.Get(CInMatchPanels::kPanel3)); }
}  // namespace

TEST_F(InMatchTest, CamcorderKeysButtonsAndCameraLocks) {
  host.replay = true;
  host.length = 1000;
  CInMatchPanels& p = Build();
  EXPECT_EQ(p.Get(CInMatchPanels::kSpecialBar), nullptr);  // no bars in a replay
  CStageCamcorder* cam = Cam(p);
  ASSERT_NE(cam, nullptr);
  ASSERT_TRUE(p.IsShown(CInMatchPanels::kPanel3));
  EXPECT_EQ(GuiQuery::GetProperty("gui_camera_target", "Image"), "set:camcorder_01 image:camera_target_auto");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_camcorder_1x"));  // the current speed's button
  // Speeds, pause; the half-speed key while paused does nothing.
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 3));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 57));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 5));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 57));
  EXPECT_EQ(TakeCalls(), (V{"speed 3", "pause", "resume"}));
  EXPECT_EQ(cam->SpeedShown(), 1);
  p.Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_camcorder_2x"));
  // F1 steps the camera mode, F2 the focus.
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 59));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 59));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 59));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 60));
  EXPECT_EQ(TakeCalls(), (V{"camera 1", "camera 6", "camera 0", "focus 1"}));
  p.Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_camera_target", "Image"), "set:camcorder_01 image:camera_target_player");
  // The arrows step both ways through the fixed cameras.
  EXPECT_TRUE(GuiQuery::Click("gui_arrow_l_3"));
  EXPECT_TRUE(GuiQuery::Click("gui_arrow_r_3"));
  EXPECT_EQ(TakeCalls(), (V{"camera 14", "camera 2"}));
  // A camera of kind 4 locks the arrows and the exit; F1 and F2 do nothing.
  host.cameraKind = 4;
  p.Update();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_exit"));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 59));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 60));
  EXPECT_TRUE(TakeCalls().empty());
  // Tab hides the bar and shows the redisplay button.
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 15));
  p.Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_camcorder_root"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_display_interface"));
  // Exit asks through the notice box; yes ends the replay and hides the bar.
  host.cameraKind = 0;
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 15));
  p.Update();
  EXPECT_TRUE(GuiQuery::Click("gui_exit"));
  EXPECT_TRUE(GuiQuery::IsVisible("game_message_yesno"));
  EXPECT_TRUE(GuiQuery::Click("game_message_yes"));
  EXPECT_EQ(TakeCalls(), V{"end 1"});
  EXPECT_FALSE(p.IsShown(CInMatchPanels::kPanel3));
}

// A locked camera (a goal's) keeps Exit greyed, paused or not; every button tells
// what it does under the pointer; at the replay's end a key (but Print
// Screen) or a click on the pitch goes back at once, and before it they do
// what they always did.
TEST_F(InMatchTest, CamcorderLockedExitTipsAndTheEnd) {
  host.replay = true;
  host.length = 1000;
  CInMatchPanels& p = Build();
  host.cameraKind = 4;
  p.Update();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_exit"));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 57));
  p.Update();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_exit"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_arrow_l_1"));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 57));
  p.Update();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_exit"));
  host.cameraKind = 0;
  p.Update();
  std::set<uint32_t> tips;
  for (const char* b : {"gui_play_on", "gui_pause", "gui_camcorder_1x", "gui_camcorder_2x", "gui_camcorder_4x",
                        "gui_camcorder_half_x", "gui_arrow_l_1", "gui_arrow_l_2", "gui_arrow_l_3", "gui_screenshot",
                        "gui_help", "gui_exit", "gui_hide_interface"}) {
    const uint32_t tip = BRELGUIX::CWidget(b).GetUserData() >> 16;
    EXPECT_GE(tip, 4940u) << b;
    EXPECT_LE(tip, 4952u) << b;
    tips.insert(tip);
  }
  EXPECT_EQ(tips.size(), 13u);  // a tip of its own for each
  EXPECT_EQ(BRELGUIX::CWidget("gui_arrow_r_2").GetUserData() >> 16, BRELGUIX::CWidget("gui_arrow_l_2").GetUserData() >> 16);
  // The values under the tips still choose: 4x by its click, the right arrow.
  TakeCalls();
  EXPECT_TRUE(GuiQuery::Click("gui_camcorder_4x"));
  EXPECT_TRUE(GuiQuery::Click("gui_arrow_r_3"));
  EXPECT_EQ(TakeCalls(), (V{"speed 4", "camera 13"}));
  const BREL_UEvent click = Key(BREL_EVT_MOUSE_CLICK, 0);
  EXPECT_EQ(p.OnMouseClick(click), 1);
  host.ended = true;
  // Print Screen takes a picture of the end's words and stays.
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 0xB7));
  EXPECT_EQ(TakeCalls(), V{});
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_EQ(p.OnMouseClick(click), 0);
  EXPECT_EQ(TakeCalls(), (V{"proceed", "proceed"}));
}

// The lit speed is the one the stepper runs: after the bar's reset on a
// stepper still at 4x, after a speed the stepper did not take (until it
// takes it), and with a stepper mode none of the four buttons names (the
// bar's choice stays).
TEST_F(InMatchTest, CamcorderLightsTheSpeedInForce) {
  const char* const kButtons[4] = {"gui_camcorder_1x", "gui_camcorder_2x", "gui_camcorder_4x", "gui_camcorder_half_x"};
  const struct {
    const char* what;
    int stepperAtReset;
    bool takes;
    const char* click;  // a speed button clicked after the reset, or null
    int shown;
  } kCases[] = {
      {"a stepper kept at 4x through the reset", 4, true, nullptr, 2},
      {"a click on 4x the stepper took", 2, true, "gui_camcorder_4x", 2},
      {"a click on 2x the stepper did not take", 2, false, "gui_camcorder_2x", 0},
      {"the half speed kept through the reset", 1, true, nullptr, 3},
      {"a stepper at 8x, which no button names, after a click on 2x", 5, false, "gui_camcorder_2x", 1},
      {"no stepper running: the bar's own choice", -1, false, "gui_camcorder_2x", 1},
  };
  host.replay = true;
  host.length = 1000;
  CInMatchPanels& p = Build();
  CStageCamcorder* cam = Cam(p);
  ASSERT_NE(cam, nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    host.speedMode = c.stepperAtReset;
    host.stepperTakesSpeed = c.takes;
    cam->Reset();
    if (c.click) EXPECT_TRUE(GuiQuery::Click(c.click));
    p.Update();
    EXPECT_EQ(cam->SpeedShown(), c.shown);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GuiQuery::IsVisible(kButtons[i]), i != c.shown) << kButtons[i];
    TakeCalls();
  }
  // A click the stepper could not take yet (its opening flight) is asked
  // again once it can, and then lit.
  host.speedMode = 2;
  host.stepperTakesSpeed = false;
  cam->Reset();
  EXPECT_TRUE(GuiQuery::Click("gui_camcorder_4x"));
  p.Update();
  EXPECT_EQ(cam->SpeedShown(), 0);
  host.stepperTakesSpeed = true;
  p.Update();
  EXPECT_EQ(host.speedMode, 4);
  EXPECT_EQ(cam->SpeedShown(), 2);
  TakeCalls();
}

// The bar as a player meets it: every button says what it does, the chosen
// speed's lit plate shows where its button is hidden (and only there), and
// every icon the arrows step through is a picture of the match's schemes.
TEST_F(InMatchTest, CamcorderButtonsAreLabelledAndItsIconsResolve) {
  host.replay = true;
  host.length = 1000;
  CInMatchPanels& p = Build();
  for (const char* b : {"gui_play_on", "gui_pause", "gui_camcorder_1x", "gui_camcorder_2x", "gui_camcorder_4x",
                        "gui_camcorder_half_x", "gui_arrow_l_1", "gui_arrow_r_1", "gui_arrow_l_2", "gui_arrow_r_2",
                        "gui_arrow_l_3", "gui_arrow_r_3", "gui_screenshot", "gui_help", "gui_exit",
                        "gui_hide_interface", "gui_display_interface", "gui_camcorder_help_close"})
    EXPECT_FALSE(GuiQuery::GetText(b).empty()) << b;
  const struct {
    int key;
    const char* button;
  } kSpeeds[] = {{2, "gui_camcorder_1x"}, {3, "gui_camcorder_2x"}, {4, "gui_camcorder_4x"}, {5, "gui_camcorder_half_x"}};
  for (const auto& chosen : kSpeeds) {
    p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, chosen.key));
    p.Update();
    for (const auto& s : kSpeeds) {
      const std::string plate = std::string("gui_camcorder_speed_") + (s.button + std::strlen("gui_camcorder_"));
      EXPECT_TRUE(GuiQuery::IsVisible(plate)) << plate;
      // The plates lie under the buttons: only the chosen speed's shows.
      EXPECT_EQ(GuiQuery::HitAtCentre(s.button) == s.button, s.button != chosen.button)
          << s.button << " at speed key " << chosen.key;
    }
  }
  TakeCalls();
  int checked = 0;
  for (const char* arrow : {"gui_arrow_r_1", "gui_arrow_r_2", "gui_arrow_r_3"})
    for (int step = 0; step < 3; ++step) {
      p.Update();
      for (const char* icon : {"gui_camera_target", "gui_camera_mode", "gui_camera"}) {
        std::string set, image;
        const std::string ref = GuiQuery::GetProperty(icon, "Image");
        ASSERT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(ref, set, image)) << ref;
        BRELGUI::SImageRect rect;
        EXPECT_TRUE(BRELGUI::CSchemeManager::Get().GetImage(set, image, rect)) << icon << ": " << ref;
        ++checked;
      }
      ASSERT_TRUE(GuiQuery::Click(arrow));
    }
  EXPECT_EQ(checked, 27);
}

TEST_F(InMatchTest, CamcorderProgressWithoutALengthIsEmpty) {
  host.replay = true;
  host.length = 0;
  host.frame = 50;
  CInMatchPanels& p = Build();
  p.Update();
  EXPECT_FLOAT_EQ(Cam(p)->ProgressWidth(), 0.0f);
}

namespace {
// A match of four real players recorded into `store`, loaded back as a
// file for playback; its set-up in `setup`.
void RecordAndLoad(CReplay& store, SMatchSetup& setup) {
  const auto path = std::filesystem::temp_directory_path() / ("yb_camcorder_" + std::to_string(::getpid()) + ".kjp");
  setup = SMatchSetup{};
  setup.ownId = 1;
  setup.mapId = 1;
  setup.fps = 30;
  setup.matchFrames = 20 * 30;
  setup.seed = 5;
  for (int i = 0; i < 4; ++i) setup.slots.push_back(SMatchSlot{i + 1, i % 2});
  bool returned = false;
  {
    CReplay recorder;
    CActorWorldBuilder builder;
    CGameModeBase live(1);
    live.SetReplay(&recorder);
    live.onReturn = [&](int32_t) { returned = true; };
    live.EnterMatch();
    ASSERT_TRUE(live.CreateWorld(setup, builder));
    live.LinkScene();
    CActorInputGenerator gen(3);
    SMatchFrameInput in;
    for (uint32_t f = 1; !returned && f < 5000; ++f) {
      gen.Generate(live.World(), f, in);
      StepFrame(live, &in, true);
    }
    ASSERT_TRUE(returned);
    ASSERT_TRUE(recorder.Save(path.u16string())) << recorder.LastError();
  }
  ASSERT_TRUE(store.Load(path.string())) << store.LastError();
  std::filesystem::remove(path);
}
}  // namespace

// A match of real players recorded to a file, then played back in a mode
// whose presentation shows the camcorder; the progress bar follows the
// played frames to its full width.
TEST_F(InMatchTest, CamcorderOverARecordedReplay) {
  CReplay store;
  SMatchSetup setup;
  RecordAndLoad(store, setup);
  if (HasFatalFailure()) return;
  bool returned = false;
  SMatchSetup again = setup;
  const SReplaySetup& saved = store.GetMatchSetup();
  again.matchFrames = saved.matchLength;
  CActorWorldBuilder builder;
  CGameModeBase play(1);
  play.SetReplay(&store);
  play.onReturn = [&](int32_t) { returned = true; };
  play.EnterMatch();
  ASSERT_TRUE(play.CreateWorld(again, builder));
  play.LinkScene();
  ASSERT_TRUE(play.IsPlayback());
  CMatchPresentation pres;
  pres.Begin(play);
  auto* cam = Cam(*pres.Panels());
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(pres.Panels()->Get(CInMatchPanels::kItemBar), nullptr);
  EXPECT_EQ(pres.Hud()->Fury(), nullptr);  // a replay's HUD has no gauges
  EXPECT_EQ(cam->Length(), again.matchFrames);
  float last = -1.0f;
  bool grew = true;
  for (int f = 0; !returned && f < 6000; ++f) {
    play.SyncFrame();
    StepFrame(play, nullptr, true);
    if (returned) break;
    pres.Frame();
    grew = grew && cam->ProgressWidth() >= last;
    last = cam->ProgressWidth();
  }
  EXPECT_TRUE(returned);
  EXPECT_TRUE(grew);
  EXPECT_GT(last, 500.0f);
  EXPECT_LE(last, 554.0f + 1e-3f);
  pres.End();
}

// The bar over a playback the frame stepper runs, as the program drives
// it: a speed clicked stays lit while the playback goes on, Pause turns
// into Play (the speeds locked) and back, and Help shows its page until
// its close button.
TEST_F(InMatchTest, CamcorderStateHoldsOverPlaybackFrames) {
  CReplay store;
  SMatchSetup setup;
  RecordAndLoad(store, setup);
  if (HasFatalFailure()) return;
  setup.matchFrames = store.GetMatchSetup().matchLength;
  CSceneUpdater stepper;
  CActorWorldBuilder builder;
  CGameModeBase play(1);
  play.SetReplay(&store);
  play.SetSceneUpdater(&stepper);
  play.EnterMatch();
  ASSERT_TRUE(play.CreateWorld(setup, builder));
  play.LinkScene();
  ASSERT_EQ(stepper.GetState(), CSceneUpdater::kRunning);
  CMatchPresentation pres;
  pres.Begin(play);
  CStageCamcorder* cam = Cam(*pres.Panels());
  ASSERT_NE(cam, nullptr);
  auto frames = [&](int n) {
    for (int f = 0; f < n; ++f) {
      if (stepper.GetState() == CSceneUpdater::kRunning) {
        play.SyncFrame();
        StepFrame(play, nullptr, true);
      }
      pres.Frame();
    }
  };
  frames(5);
  ASSERT_TRUE(GuiQuery::Click("gui_camcorder_4x"));
  frames(120);
  EXPECT_EQ(stepper.GetSpeed(), CSceneUpdater::kFourfold);
  EXPECT_EQ(cam->SpeedShown(), 2);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_camcorder_4x"));  // its lit plate shows
  EXPECT_TRUE(GuiQuery::IsVisible("gui_camcorder_1x"));

  ASSERT_TRUE(GuiQuery::Click("gui_pause"));
  const uint32_t pausedAt = play.World().Frame();
  frames(30);
  EXPECT_EQ(stepper.GetState(), CSceneUpdater::kPaused);
  EXPECT_EQ(play.World().Frame(), pausedAt);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_play_on"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_pause"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_camcorder_2x"));
  EXPECT_EQ(cam->SpeedShown(), 2);
  ASSERT_TRUE(GuiQuery::Click("gui_play_on"));
  frames(30);
  EXPECT_EQ(stepper.GetState(), CSceneUpdater::kRunning);
  EXPECT_GT(play.World().Frame(), pausedAt);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_pause"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_play_on"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_camcorder_2x"));
  EXPECT_EQ(stepper.GetSpeed(), CSceneUpdater::kFourfold);

  EXPECT_FALSE(GuiQuery::IsVisible("gui_camcorder_help"));
  ASSERT_TRUE(GuiQuery::Click("gui_help"));
  frames(30);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_camcorder_help"));
  EXPECT_FALSE(GuiQuery::GetText("gui_camcorder_help_text").empty());
  {
    // The words stand inside the plate, off its left edge.
    const BRELGUI::CWindow* plate = GuiQuery::FindWidget("gui_camcorder_help");
    const BRELGUI::CWindow* words = GuiQuery::FindWidget("gui_camcorder_help_text");
    ASSERT_TRUE(plate && words);
    EXPECT_GE(words->GetAbsRect().x, plate->GetAbsRect().x + 8.0f);
    EXPECT_TRUE(GuiQuery::IsVisible("gui_camcorder_help_text"));
  }
  ASSERT_TRUE(GuiQuery::Click("gui_camcorder_help_close"));
  frames(1);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_camcorder_help"));

  // To the recorded match's end: the stepper stops (and falls back to its
  // normal speed), the bar still shows the speed the replay played at.
  bool returned = false;
  play.onReturn = [&](int32_t) { returned = true; };
  for (int f = 0; f < 6000 && stepper.GetState() == CSceneUpdater::kRunning; ++f) frames(1);
  EXPECT_EQ(stepper.GetState(), CSceneUpdater::kStopped);
  frames(10);
  EXPECT_EQ(cam->SpeedShown(), 2);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_camcorder_4x"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_camcorder_1x"));
  pres.End();
}
