// The mission screen over the mission mode: the list after the results
// arrive, the mission panel's texts, a start by its button, the sample
// mission played to the result panel and to the failed panel, and the
// score, grade and reward-text rules the panels share.
#include "gui/hud/StageMission.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"
#include "gui/hud/MatchPresentation.h"
#include "Source/gui/GuiStateFixture.h"
#include "Source/mode/SampleMission.h"
#include "Platform/ByteOrder.h"
#include "game/ScriptActorSet.h"
#include "mode/MissionControlConfig.h"
#include "mode/MissionMode.h"
#include "mode/OwnControl.h"
#include "net/transport/NetBodyReader.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

struct CRecordingClient : IMissionClient {
  std::vector<std::string> sent;
  int32_t CurrentCharacterId() override { return 42; }
  uint32_t LocalPlayerId() override { return 1; }
  int32_t OnlineFrames() override { return -1; }
  void SendMissionResult(const uint8_t (&)[20]) override { sent.push_back("806b"); }
  void RequestMissionResults(int32_t) override { sent.push_back("8065"); }
  void RequestMissionRecord(int32_t id) override { sent.push_back("8068 " + std::to_string(id)); }
};

class StageMissionTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    UseTextsAndMatchRoot({{1347, u"quit?"}, {1348, u"Not Complete"}, {1365, u"finish first"}, {1373, u"back to lobby?"},
                          {4345, u"%s waits for %s"}, {4346, u"%s closed"}, {4347, u"finish %s to %s"},
                          {4375, u"MOVE|SHOOT|PASS|SKILL|ITEM|DEFENCE|CHALLENGE"}, {4376, u"%s (%s)"},
                          {4377, u"%s after %s"},
                          {4460, u"too slow: bronze needs %s left"}, {4461, u"time up: needed %s"},
                          {4462, u"needed %s"}, {4960, u"%s with %s left"},
                          {20171, u"none here"},
                          {4100, u"Welcome"}});
    CMissionControlConfig::SetIniPathForTest(testing::TempDir() + "stage_mission_control.ini");
    mode = std::make_unique<CMissionMode>();
    mode->SetClient(&client);
    screen = std::make_unique<CStageMission>(*mode);
    screen->AttachTo(*mode);
    SMatchSetup setup;
    setup.slots = {{1, 0}};
    setup.ownId = 1;
    setup.mapId = 1;
    setup.seed = 3;
    mode->EnterMatch();
    ASSERT_TRUE(mode->CreateWorld(setup, *mode->WorldBuilder()));
    mode->LinkScene();
    ASSERT_TRUE(UseSampleMission(*mode));
    Frame();
    ASSERT_TRUE(screen->Opened());
  }
  void TearDown() override {
    CMissionControlConfig::SetIniPathForTest("");
    screen.reset();
    mode.reset();
    GuiStateTest::TearDown();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) StepFrame(*mode, nullptr, true);
  }
  // The server's reply to 0x8065: no mission has a result yet.
  void ResultsArrive() {
    uint8_t none[1] = {};
    mode->ApplyMissionResults(0, 0, CNetBytes{none, 0});
  }
  // The server's reply to 0x8065 with these missions played (bronze).
  void ResultsArrive(std::initializer_list<int32_t> played) {
    std::vector<uint8_t> entries(played.size() * 20);
    size_t at = 0;
    for (int32_t id : played) {
      yb::StoreLE<int32_t>(entries.data() + at + 4, id);
      yb::StoreLE<uint32_t>(entries.data() + at + 12, 0x447A0000u);  // 1000.0
      entries[at + 16] = 1;
      at += 20;
    }
    mode->ApplyMissionResults(0, static_cast<uint16_t>(played.size()), CNetBytes{entries.data(), entries.size()});
  }
  void BallThrough(const char* flag) {
    const BrelVec3 p = mode->Objects()->Find(flag)->Position();
    for (int i = 0; i < 3; ++i) {
      mode->MoveBall({p.x, p.y + 0.5f, p.z});
      Frame();
    }
    mode->MoveBall({0.0f, 0.2f, -7.0f});
    Frame(2);
  }
  void RunTo(int state, int limit = 900) {
    for (int i = 0; i < limit && mode->ProcessState() != state; ++i) Frame();
    ASSERT_EQ(mode->ProcessState(), state);
  }
  // The control-type option the screen reads (0 mouse, 1 keyboard).
  static void UseControl(int32_t type) {
    SGuiServices s = GuiServices();
    s.GetOption = [type](int index) { return index == 0 ? type : 0; };
    SetGuiServices(s);
  }
  bool Shown(const char* panel) {
    BRELGUIX::CWidget w(panel);
    return w.GetChildCount() > 0 && w.GetChild(0).IsVisible();
  }

  CRecordingClient client;
  std::unique_ptr<CMissionMode> mode;
  std::unique_ptr<CStageMission> screen;
};

// In a match the menus' root is gone and the HUD root may come after the
// first mission frame: the screen loaded without a parent joins it then.
TEST_F(StageMissionTest, ScreenWithoutItsParentJoinsTheHudRootWhenItAppears) {
  screen->AttachTo(*mode, "gui_no_such_root");
  BRELGUIX::CWidget self("gui_mission");
  const BRELGUIX::CWidget menus = self.GetParent();
  BRELGUIX::CWidget(menus).RemoveChild(self);
  Frame();
  EXPECT_EQ(GuiQuery::GetParentName("gui_mission"), "");
  BRELGUIX::CWidget hud("DefaultWindow", "gui_hud_root");
  Frame();
  EXPECT_EQ(GuiQuery::GetParentName("gui_mission"), "gui_hud_root");
  hud.RemoveChild(self);
  BRELGUIX::CWidget(menus).AddChild(self);
  hud.Destroy();
}

TEST_F(StageMissionTest, ListAfterTheResultsThenThePanelAndTheStartButton) {
  EXPECT_FALSE(screen->Panels() & CStageMission::kList);  // nothing before the results
  ResultsArrive();
  Frame();
  ASSERT_TRUE(screen->Panels() & CStageMission::kList);
  EXPECT_TRUE(Shown("gui_mission_list"));
  EXPECT_EQ(screen->LastControlState(), 1);
  // A1 open and selected; A2 (advance row 0) waits for basic row 6.
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mission_list_basic_select0"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mission_list_advance_select0"));
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_list_basic_select0", "Image"), "set:mission_02 image:select_s");
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_list_basic_icon0", "Image"), "set:mission_02 image:icon_0");
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_list_basic_mod0", "Image"), "set:mission_09 image:move1_y");
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_list_advance_mod0", "Image"), "set:mission_09 image:move2_g");
  // The hint names the first and the last of the six training missions
  // as their entries' tips do: the row's word, then the mission's name.
  EXPECT_EQ(GuiQuery::GetText("gui_mission_list_finish_text"), "finish MOVE (Dribble Basics) to DEFENCE (Ball Steal)");
  EXPECT_EQ(GuiQuery::GetText("gui_mission_list_pai0_text"), "x 0");

  screen->ShowMissionPanel(true);
  EXPECT_TRUE(Shown("gui_mission_mission"));
  EXPECT_FALSE(Shown("gui_mission_list"));
  EXPECT_EQ(GuiQuery::GetText("gui_mission_mission_goal_text2"), "Pass the gates within 35 s");
  EXPECT_EQ(GuiQuery::GetText("gui_mission_mission_rewald_text0"), "200 star points");
  EXPECT_EQ(GuiQuery::GetText("gui_mission_mission_best_text"), "Not Complete");
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_mission_rewald0", "Image"), "set:mission_09 image:part");
  EXPECT_NE(std::find(client.sent.begin(), client.sent.end(), "8068 0"), client.sent.end());

  // The server best arrives for mission 0.
  uint8_t record[76] = {};
  yb::StoreLE<uint32_t>(record + 4, 0x44BB8000u);  // 1500.0: gold
  yb::StoreLE<uint16_t>(record + 8, u'K');
  mode->ApplyMissionRecords(0, 1, CNetBytes{record, sizeof record});
  EXPECT_EQ(GuiQuery::GetText("gui_mission_mission_serverbest_text"), "00:15.00");
  EXPECT_EQ(GuiQuery::GetText("gui_mission_mission_name_text"), "K");
  EXPECT_EQ(screen->Best(0).m_nMedal, 0);

  ASSERT_TRUE(GuiQuery::Click("gui_mission_mission_start"));
  EXPECT_EQ(mode->Run().missionIndex, 0);
  EXPECT_FALSE(Shown("gui_mission_mission"));
  RunTo(kProcessGuide);
  EXPECT_EQ(screen->LastControlState(), 4);
  for (int i = 0; i < 30 && !screen->TalkOpen(); ++i) Frame();
  EXPECT_TRUE(screen->TalkOpen());  // the coach speaks
  EXPECT_EQ(GuiQuery::GetText("gui_mission_say_text"), "Welcome");
  BREL_UEvent space;
  space.code = 0x39;
  screen->OnKeyboardKeyUp(space);  // the space bar closes the talk box
  EXPECT_FALSE(screen->TalkOpen());
  EXPECT_EQ(GuiQuery::GetText("gui_mission_say_text"), "");
}

// The briefing and the guide page end with how the control in use plays,
// naming the keys of the mode's bindings (the shipped texts); a control
// they cannot name (the joystick) adds nothing. Both are titled by the
// mission's name, as the list's tip gives it.
TEST_F(StageMissionTest, BriefingAndGuideNameTheKeysOfTheControlInUse) {
  UseShippedTexts();
  const std::string brief = "Auto Shoot\nCarry the ball into the yellow box before the goal and auto-shoot: five goals.";
  struct Case {
    const char* name;
    int32_t control;
    std::vector<std::string> named;
  } cases[] = {
      {"keyboard", 1, {"Keyboard control:", "Arrows / WASD run", "Space kicks", "auto-shoot", "Alt passes"}},
      {"mouse", 0, {"Mouse control:", "left button", "right-click the goal", "Space kicks", "auto-shoot", "Alt passes"}},
      {"joystick", 2, {}},
  };
  ResultsArrive({0});
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseControl(c.control);
    GuiQuery::Click("gui_mission_list_basic_mod1");
    ASSERT_TRUE(GuiQuery::Click("gui_mission_list_enter"));
    const std::string text = GuiQuery::GetText("gui_mission_mission_text");
    EXPECT_EQ(text.rfind(brief, 0), 0u) << text;
    if (c.named.empty()) EXPECT_EQ(text, brief);
    for (const std::string& n : c.named) EXPECT_NE(text.find(n), std::string::npos) << n << " in " << text;
    ASSERT_TRUE(GuiQuery::Click("gui_mission_mission_back"));
  }
  // The guide page of the running mission names the keys the mode's map
  // holds now, not a fixed set.
  UseControl(1);
  ASSERT_NE(mode->InputMap(), nullptr);
  mode->InputMap()->BindJoystick();
  for (const auto& [command, code] : {std::pair{200u, 23u}, {203u, 36u}, {208u, 37u}, {205u, 38u}})
    mode->InputMap()->AddBinding(command, code, CInputMap::kDeviceKeyboard);
  GuiQuery::Click("gui_mission_list_basic_mod0");
  ASSERT_TRUE(screen->StartSelected(-1));
  RunTo(kProcessRunning);
  ASSERT_TRUE(GuiQuery::Click("gui_mission_ctrl_guide"));
  const std::string guide = GuiQuery::GetText("gui_mission_description_text");
  EXPECT_EQ(guide.rfind("Dribble Basics\n[Goal]", 0), 0u) << guide;
  EXPECT_NE(guide.find("Keyboard control: IJKL run; Space kicks"), std::string::npos) << guide;
}

// The coach of "Auto Shoot" (the shipped scripts) tells the task with the
// keys of the control in use after it, before the process begins.
TEST_F(StageMissionTest, TheAutoShootCoachNamesTheKeysOfTheControlInUse) {
  UseShippedTexts();
  UseControl(1);
  mode->SetScriptRoot(std::string(YB_SOURCE_DIR) + "/Resource/map/mission/script/");
  mode->SetXmlRoot(std::string(YB_SOURCE_DIR) + "/Resource/map/mission/xml/");
  ResultsArrive({0});
  Frame();
  GuiQuery::Click("gui_mission_list_basic_mod1");
  ASSERT_EQ(screen->Selected(), 5);
  ASSERT_TRUE(screen->StartSelected(-1));
  std::string said;
  for (int i = 0; i < 900 && mode->ProcessState() != kProcessRunning; ++i) {
    Frame();
    if (screen->TalkOpen()) said = GuiQuery::GetText("gui_mission_say_text");
  }
  EXPECT_EQ(mode->ProcessState(), kProcessRunning);
  EXPECT_EQ(said.rfind("Carry the ball into the yellow box before the goal and auto-shoot.", 0), 0u) << said;
  EXPECT_NE(said.find("Keyboard control: Arrows / WASD run; Space kicks (near the goal, the auto-shoot"), std::string::npos)
      << said;
}

// The guide's words stay beside the pitch as SHOOT's play begins, for as
// long as the person does nothing; his first play (a click that runs the
// own player) closes them, so they never stand over the goal once he plays.
TEST_F(StageMissionTest, TheGuidesWordsGoWithThePersonsFirstPlay) {
  UseShippedTexts();
  UseControl(0);
  mode->SetScriptRoot(std::string(YB_SOURCE_DIR) + "/Resource/map/mission/script/");
  mode->SetXmlRoot(std::string(YB_SOURCE_DIR) + "/Resource/map/mission/xml/");
  ResultsArrive({0});
  Frame();
  GuiQuery::Click("gui_mission_list_basic_mod1");
  ASSERT_TRUE(screen->StartSelected(-1));
  RunTo(kProcessRunning);
  Frame(60);
  EXPECT_TRUE(screen->TalkOpen());  // two seconds of play, nobody at the controls
  struct SGround : IOwnControlHost {
    bool PickGroundAtCursor(int32_t, int32_t, BrelVec3& out) override {
      out = BrelVec3(6.0f, 0.0f, 0.0f);
      return true;
    }
  } host;
  uint8_t state[8] = {1}, trigger[8] = {2};  // the left button goes down
  SInputBuffers buffers;
  buffers.mouse = {state, trigger, sizeof state};
  CInputMap map(0);
  SOwnControlFrame f;
  f.playControl = true;
  f.hasOwn = true;
  f.ownId = 1;
  int records = 0;
  mode->OwnControl().Update(f, map, buffers, host, [&](const SMatchCommand&) { return ++records > 0; });
  ASSERT_GT(records, 0);
  Frame();
  EXPECT_FALSE(screen->TalkOpen());
  EXPECT_EQ(GuiQuery::GetText("gui_mission_say_text"), "");
}

// A player points at a row's label or picture, not at the frame's edge:
// those let the pointer through to the row's frame, so a click anywhere on
// an open row chooses it and Enter opens that one. A locked row has no
// frame: pointing at it tells why it cannot be chosen.
TEST_F(StageMissionTest, AClickAnywhereOnAnOpenRowChoosesItALockedRowSaysWhy) {
  ResultsArrive({0});  // MOVE done: SHOOT opens
  Frame();
  ASSERT_TRUE(Shown("gui_mission_list"));
  struct Case {
    const char* pointed;
    const char* hit;
    // The tip shown while the pointer rests there: the mode word the row's
    // picture shows, then the name the records give.
    std::u16string tip;
  } cases[] = {
      {"gui_mission_list_basic_icon1", "gui_mission_list_basic_select1", u"SHOOT (Auto Shoot)"},
      {"gui_mission_list_basic_mod1", "gui_mission_list_basic_select1", u"SHOOT (Auto Shoot)"},
      {"gui_mission_list_basic_pai1", "gui_mission_list_basic_select1", u"SHOOT (Auto Shoot)"},
      {"gui_mission_list_basic_mod2", "gui_mission_list_basic_locked2", u"PASS (Assist Sander) after SHOOT"},
      {"gui_mission_list_advance_icon0", "gui_mission_list_advance_locked0",
       u"MOVE (Goal with Sander) after CHALLENGE"},
      {"gui_mission_list_advance_mod1", "gui_mission_list_advance_locked1", u"none here"},
  };
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(GuiQuery::HitAtCentre(c.pointed), c.hit) << c.pointed;
    GuiQuery::Click(c.pointed);
    EXPECT_EQ(tips->GetWords(), c.tip) << c.pointed;
  }
  // The last click on an open row chose SHOOT; the locked ones changed nothing.
  EXPECT_EQ(screen->Selected(), 5);
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_list_basic_select1", "Image"), "set:mission_02 image:select_s");
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_list_basic_select0", "Image"), "set:Default image:image");
  ASSERT_TRUE(GuiQuery::Click("gui_mission_list_enter"));
  ASSERT_TRUE(Shown("gui_mission_mission"));
  EXPECT_EQ(GuiQuery::GetText("gui_mission_mission_text"),
            "Auto Shoot\nCarry the ball into the yellow box before the goal and auto-shoot: five goals.");
  // A double click on MOVE's label opens MOVE's panel at once.
  ASSERT_TRUE(GuiQuery::Click("gui_mission_mission_back"));
  GuiQuery::Click("gui_mission_list_basic_mod0");
  BRELGUI::CGuiSystem::Get().InjectMouseDoubleClick(0);
  EXPECT_EQ(screen->Selected(), 0);
  EXPECT_TRUE(Shown("gui_mission_mission"));
  EXPECT_EQ(GuiQuery::GetText("gui_mission_mission_goal_text2"), "Pass the gates within 35 s");
}

// A row's tip stands on the row it names, across its band: the rows touch
// each other, so above or below it would hide the next mission, and beside
// the row the other column's entry on the same line.
TEST_F(StageMissionTest, ARowsTipStandsOnItsOwnRowClearOfTheOthers) {
  ResultsArrive({0});
  Frame();
  ASSERT_TRUE(Shown("gui_mission_list"));
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  const auto meets = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  const struct {
    const char* pointed;
    const char* row;
    std::vector<const char*> others;  // the rows above and below, the other column's on the line
  } cases[] = {
      {"gui_mission_list_basic_mod1", "gui_mission_list_basic_select1",
       {"gui_mission_list_basic_select0", "gui_mission_list_basic_select2", "gui_mission_list_advance_locked1"}},
      {"gui_mission_list_basic_mod3", "gui_mission_list_basic_select3",
       {"gui_mission_list_basic_select2", "gui_mission_list_basic_select4", "gui_mission_list_advance_locked3"}},
      {"gui_mission_list_basic_pai4", "gui_mission_list_basic_select4",
       {"gui_mission_list_basic_select3", "gui_mission_list_basic_select5", "gui_mission_list_advance_locked4"}},
      {"gui_mission_list_advance_mod3", "gui_mission_list_advance_select3",
       {"gui_mission_list_advance_select2", "gui_mission_list_advance_select4", "gui_mission_list_basic_locked3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointed);
    float x = 0, y = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(c.pointed, x, y));
    BRELGUI::CGuiSystem::Get().InjectMousePosition(x, y);
    for (int i = 0; i <= CTipsPanel::kShowDelay; ++i) global->Update();
    ASSERT_TRUE(tips->IsTipShown());
    const BRELGUI::SRect box = GuiQuery::FindWidget("gui_tips_root")->GetAbsRect();
    const BRELGUI::SRect row = GuiQuery::FindWidget(c.row)->GetAbsRect();
    EXPECT_GE(box.y, row.y);
    EXPECT_LE(box.y + box.h, row.y + row.h);
    EXPECT_GE(box.x, row.x);
    EXPECT_LE(box.x + box.w, row.x + row.w + 0.5f);
    for (const char* other : c.others) EXPECT_FALSE(meets(box, GuiQuery::FindWidget(other)->GetAbsRect())) << other;
    BRELGUI::CGuiSystem::Get().InjectMousePosition(1, 1);
    global->Update();
  }
}

TEST_F(StageMissionTest, SampleMissionToTheResultPanel) {
  ResultsArrive();
  Frame();
  ASSERT_TRUE(screen->StartSelected(-1));
  RunTo(kProcessRunning);
  EXPECT_EQ(screen->LastControlState(), 6);
  EXPECT_EQ(screen->ControlMask(), 11);  // pause, stop, guide; skip hidden
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mission_ctrl_skip"));
  for (const char* f : {"flag0", "flag1", "flag2"}) BallThrough(f);
  mode->OnMissionEvent(102, {1, 6001});
  RunTo(kProcessResult);
  EXPECT_EQ(screen->LastControlState(), 9);
  EXPECT_FALSE(screen->Panels() & CStageMission::kResult);  // waits for the result task
  for (int i = 0; i < 400 && !(screen->Panels() & CStageMission::kResult); ++i) Frame();
  ASSERT_TRUE(screen->Panels() & CStageMission::kResult);
  EXPECT_TRUE(Shown("gui_mission_result"));
  EXPECT_EQ(screen->LastControlState(), 10);
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_result_pai", "Image"), "set:mission_01 image:pai_g_s");
  EXPECT_EQ(GuiQuery::GetText("gui_mission_result_rewald_text"), "800 star points");  // first medal: rewarded
  EXPECT_EQ(GuiQuery::GetText("gui_mission_result_label_reward"), "Star points won");
  const std::string result = GuiQuery::GetText("gui_mission_result_text");
  EXPECT_EQ(result.size(), 8u);
  // A time (TYPE 1) is better only below the stored best, and no run is
  // below a stored 0: the best waits for the server's states.
  EXPECT_EQ(GuiQuery::GetText("gui_mission_result_best_text"), "");
  EXPECT_EQ(mode->Table().GetMissionById(0)->Medal, -1);
  EXPECT_EQ(mode->Table().GetMissionById(0)->StateReceived, 1);  // completed by its reward
}

// The reward goes by the medal's number: a gold (0) after a bronze (2) earns
// none, even as the run's time becomes the new best.
TEST_F(StageMissionTest, AGoldRunAfterABronzeEarnsNoReward) {
  ResultsArrive({0});  // played before: bronze in 10.00 s
  Frame();
  ASSERT_TRUE(screen->StartSelected(-1));
  RunTo(kProcessRunning);
  for (const char* f : {"flag0", "flag1", "flag2"}) BallThrough(f);
  mode->OnMissionEvent(102, {1, 6001});
  RunTo(kProcessResult);
  for (int i = 0; i < 400 && !(screen->Panels() & CStageMission::kResult); ++i) Frame();
  ASSERT_TRUE(screen->Panels() & CStageMission::kResult);
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_result_pai", "Image"), "set:mission_01 image:pai_g_s");
  EXPECT_EQ(GuiQuery::GetText("gui_mission_result_rewald_text"), "");
  EXPECT_EQ(GuiQuery::GetProperty("gui_mission_result_rewald", "Image"), "set:Default image:image");
  EXPECT_EQ(GuiQuery::GetText("gui_mission_result_label_reward"), "No reward this run");
  const std::string result = GuiQuery::GetText("gui_mission_result_text");
  ASSERT_LT(result, "00:10.00");
  EXPECT_EQ(GuiQuery::GetText("gui_mission_result_best_text"), result);
  EXPECT_EQ(mode->Table().GetMissionById(0)->Medal, 0);
}

TEST_F(StageMissionTest, BallInTheNetShowsTheFailedPanel) {
  ResultsArrive();
  Frame();
  ASSERT_TRUE(screen->StartSelected(0));  // the one-hand button
  EXPECT_EQ(mode->ControlType(), 0);
  RunTo(kProcessRunning);
  BallThrough("flag0");
  for (int i = 0; i < 90; ++i) Frame();
  mode->OnGoal(1);
  for (int i = 0; i < 1500 && !(screen->Panels() & CStageMission::kFailed); ++i) Frame();
  ASSERT_TRUE(screen->Panels() & CStageMission::kFailed);
  EXPECT_TRUE(Shown("gui_mission_failed"));
  // It says so over its two buttons.
  EXPECT_EQ(GuiQuery::GetText("gui_mission_failed_title"), "Failed");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mission_failed_title"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mission_failed_text"));
  // And what the run reached: the counter's points of its first flag,
  // with what its clock still showed (its 90 s less the second and a half
  // and a little it ran), and what was to be reached: the counter's total.
  const std::string shown = GuiQuery::GetText("gui_mission_failed_score");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mission_failed_score"));
  const std::string needed = " \u2014 needed 30";
  ASSERT_GT(shown.size(), needed.size()) << shown;
  EXPECT_EQ(shown.substr(shown.size() - needed.size()), needed) << shown;
  const std::string reached = shown.substr(0, shown.size() - needed.size());
  EXPECT_EQ(reached.size(), std::string("10/30 with 01:28.50 left").size()) << reached;
  EXPECT_LE(reached, "10/30 with 01:28.50 left") << reached;
  EXPECT_GT(reached, "10/30 with 01:27") << reached;
  EXPECT_EQ(screen->LastControlState(), 11);
  EXPECT_FALSE(screen->Panels() & CStageMission::kResult);
}

// A timed mission whose count was reached but past its bronze time failed
// by its pace: the panel names the time the clock had to still show (its
// 90 s less the bronze half second), not the count it reached.
TEST_F(StageMissionTest, AFinishedRunPastTheBronzeTimeSaysItWasTooSlow) {
  ResultsArrive();
  Frame();
  SMissionInfo* record = mode->Table().GetMissionById(0);
  ASSERT_NE(record, nullptr);
  record->Gold = 10.0f;
  record->Silver = 20.0f;
  record->Bronze = 50.0f;  // half a second: no run beats it
  ASSERT_TRUE(screen->StartSelected(-1));
  RunTo(kProcessRunning);
  for (int i = 0; i < 60; ++i) Frame();
  for (const char* f : {"flag0", "flag1", "flag2"}) BallThrough(f);
  mode->OnMissionEvent(102, {1, 6001});
  for (int i = 0; i < 1500 && !(screen->Panels() & (CStageMission::kFailed | CStageMission::kResult)); ++i) Frame();
  ASSERT_TRUE(screen->Panels() & CStageMission::kFailed);
  const std::string shown = GuiQuery::GetText("gui_mission_failed_score");
  const std::string why = " \u2014 too slow: bronze needs 01:29.50 left";
  ASSERT_GT(shown.size(), why.size()) << shown;
  EXPECT_EQ(shown.substr(shown.size() - why.size()), why) << shown;
  EXPECT_EQ(shown.find("needed"), std::string::npos) << shown;
  // The reason wraps; all its lines stand in their box, and the cheer
  // under it starts below the last of them (not printed over it).
  const BRELGUIX::CWidget score("gui_mission_failed_score");
  const size_t lines = score.GetTextLineCount();
  EXPECT_GE(lines, 2u) << shown;
  const float used = static_cast<float>(lines) * score.GetLineSpacing();
  const BRELGUI::SRect box = GuiQuery::FindWidget("gui_mission_failed_score")->GetAbsRect();
  const BRELGUI::SRect cheer = GuiQuery::FindWidget("gui_mission_failed_text")->GetAbsRect();
  const BRELGUI::SRect retry = GuiQuery::FindWidget("gui_mission_failed_retry")->GetAbsRect();
  EXPECT_LE(used, box.h) << lines << " lines";
  EXPECT_LE(box.y + used, cheer.y) << lines << " lines";
  EXPECT_LE(cheer.y + BRELGUIX::CWidget("gui_mission_failed_text").GetLineSpacing(), retry.y);
}

TEST_F(StageMissionTest, PauseStopAndTheQuitQuestion) {
  ResultsArrive();
  Frame();
  screen->StartSelected(-1);
  EXPECT_FALSE(mode->PauseProcess());  // not before the process runs
  RunTo(kProcessRunning);
  ASSERT_TRUE(GuiQuery::Click("gui_mission_ctrl_stop"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mission_message_yes"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mission_message_confirm"));
  EXPECT_EQ(GuiQuery::GetText("gui_mission_message_text"), "quit?");
  EXPECT_FALSE(mode->Runner().Running());  // paused behind the question
  ASSERT_TRUE(GuiQuery::Click("gui_mission_message_yes"));
  EXPECT_EQ(mode->ProcessState(), 0);
  EXPECT_TRUE(screen->Panels() & CStageMission::kList);
  EXPECT_EQ(screen->LastControlState(), 8);
}

// The mission's clock stands while the Guide's description or the pause
// panel is up, and runs on once it is closed; the clock's counting only
// starts with the process (the coach's guide and the countdown take none).
TEST_F(StageMissionTest, TheClockStandsUnderTheGuideAndThePause) {
  ResultsArrive();
  Frame();
  screen->StartSelected(-1);
  RunTo(kProcessRunning);
  Frame(5);
  const int32_t full = mode->ClockFrames();
  ASSERT_GT(full, 0);
  struct {
    const char* open;
    const char* panel;
    const char* close;
  } cases[] = {
      {"gui_mission_ctrl_guide", "gui_mission_description", "gui_mission_description_close"},
      {"gui_mission_ctrl_pause", "gui_mission_pause", "gui_mission_pause_resume"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    const int32_t before = mode->ClockFrames();
    ASSERT_TRUE(GuiQuery::Click(c.open));
    ASSERT_TRUE(Shown(c.panel));
    Frame(60);
    EXPECT_EQ(mode->ClockFrames(), before);
    ASSERT_TRUE(GuiQuery::Click(c.close));
    EXPECT_FALSE(Shown(c.panel));
    Frame(10);
    EXPECT_EQ(mode->ClockFrames(), before - 10);
  }
}

// The control bar takes its own clicks: over its buttons (the disabled
// one too) and its ground between them the player takes no pointer input,
// off the bar he does again; nor while a panel it opens shows.
TEST_F(StageMissionTest, OverTheControlBarThePitchTakesNoClicks) {
  CMatchPresentation pres;
  ResultsArrive();
  Frame();
  screen->StartSelected(-1);
  RunTo(kProcessRunning);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_mission_ctrl_stop"));
  const auto at = [](BRELGUI::SRect r, float fx, float fy) {
    BRELGUIX::InjectMousePosition(r.x + r.w * fx, r.y + r.h * fy);
  };
  const BRELGUI::SRect bar = GuiQuery::FindWidget("gui_mission_ctrl")->GetAbsRect();
  at(bar, 0.5f, 4.0f);
  EXPECT_TRUE(pres.WorldInput());
  for (const char* button : {"gui_mission_ctrl_pause", "gui_mission_ctrl_stop", "gui_mission_ctrl_skip",
                             "gui_mission_ctrl_guide"}) {
    SCOPED_TRACE(button);
    at(GuiQuery::FindWidget(button)->GetAbsRect(), 0.5f, 0.5f);
    EXPECT_FALSE(pres.WorldInput());
    at(bar, 0.5f, 0.04f);  // the ground's strip above the buttons
    EXPECT_FALSE(pres.WorldInput());
  }
  at(bar, 0.5f, 4.0f);
  EXPECT_TRUE(pres.WorldInput());
  // The Guide's page and the stop question own the input while they show:
  // the click that closes them is theirs too.
  struct {
    const char* open;
    const char* close;
  } owners[] = {{"gui_mission_ctrl_guide", "gui_mission_description_close"},
                {"gui_mission_ctrl_stop", "gui_mission_message_no"},
                {"gui_mission_ctrl_pause", "gui_mission_pause_resume"}};
  for (const auto& o : owners) {
    SCOPED_TRACE(o.open);
    at(GuiQuery::FindWidget(o.open)->GetAbsRect(), 0.5f, 0.5f);
    ASSERT_TRUE(GuiQuery::Click(o.open));
    at(bar, 0.5f, 4.0f);  // off the bar, on the way to the panel's button
    EXPECT_FALSE(pres.WorldInput());
    ASSERT_TRUE(GuiQuery::Click(o.close));
    EXPECT_TRUE(pres.WorldInput());
  }
}

// Five basic missions played when the list first shows: the question to go
// back to the lobby waits, and comes on the first list that finds the
// sixth done, with its confirm and cancel only.
TEST_F(StageMissionTest, TheLobbyQuestionOnceTheSixBasicMissionsAreDone) {
  ResultsArrive({5, 10, 15, 20, 25});
  Frame();
  ASSERT_TRUE(screen->Panels() & CStageMission::kList);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mission_message_confirm"));
  screen->ShowList(true);  // still five: no question
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mission_message_confirm"));
  ResultsArrive({0, 5, 10, 15, 20, 25});
  screen->ShowList(true);
  EXPECT_EQ(GuiQuery::GetText("gui_mission_message_text"), "back to lobby?");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mission_message_confirm"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mission_message_cancel"));
  for (const char* n : {"gui_mission_message_yes", "gui_mission_message_ok", "gui_mission_message_no"})
    EXPECT_FALSE(GuiQuery::IsVisible(n)) << n;
  // Asked once: the list shown again does not ask again.
  ASSERT_TRUE(GuiQuery::Click("gui_mission_message_cancel"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mission_message_confirm"));
  screen->ShowList(true);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mission_message_confirm"));
}

TEST_F(StageMissionTest, TheLobbyQuestionsConfirmLeavesTheMissionsOnTheFirstButtonOnly) {
  ResultsArrive({5, 10, 15, 20, 25});
  Frame();
  ResultsArrive({0, 5, 10, 15, 20, 25});
  screen->ShowList(true);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_mission_message_confirm"));
  GuiQuery::Click("gui_mission_message_confirm", 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mission_message_confirm"));
  EXPECT_NE(mode->Phase(), kPhaseEnded);
  ASSERT_TRUE(GuiQuery::Click("gui_mission_message_confirm"));
  EXPECT_EQ(mode->Phase(), kPhaseEnded);
  EXPECT_FALSE(Shown("gui_mission_list"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mission_message_confirm"));
}

TEST_F(StageMissionTest, AGuiRebuiltBetweenMatchesGetsTheScreenAgain) {
  ASSERT_TRUE(GuiQuery::Exists("gui_mission"));
  BRELGUIX::CWidget("gui_mission").Destroy();  // the GUI went with the last match
  ASSERT_FALSE(GuiQuery::Exists("gui_mission"));
  Frame();
  EXPECT_TRUE(GuiQuery::Exists("gui_mission_list_basic_select0"));
  ResultsArrive();
  Frame();
  EXPECT_TRUE(screen->Panels() & CStageMission::kList);
}

TEST(StageMissionRulesTest, ScoresGradesAndRewardTexts) {
  SMissionInfo m;
  m.Name = "t";
  struct Grade {
    int32_t type;
    float value;
    int32_t grade;
  } grades[] = {{1, 30, 0}, {1, 60, 2}, {1, 0, -1}, {2, 59, 1}, {2, -59, 1}};
  for (const Grade& g : grades) {
    m.Type = g.type;
    m.Gold = g.type == 1 ? 30 : 60;
    m.Silver = 45;
    m.Bronze = g.type == 1 ? 60 : 30;
    EXPECT_EQ(CStageMission::GradeScore(m, g.value), g.grade) << g.value;
  }
  struct Scale {
    const char* text;
    int divisor;
    const char* out;
  } scales[] = {{"100 coins", 2, "50 coins"}, {"100 coins", 0, "0 coins"}, {"get 7 stars", 1, "get 7 stars"},
                {"no number", 2, "no number"}};
  for (const Scale& s : scales) EXPECT_EQ(CStageMission::ScaleRewardText(s.text, s.divisor), s.out) << s.text;
  EXPECT_EQ(CStageMission::RewardDivisor(1), 2);
  EXPECT_EQ(CStageMission::RewardDivisor(2), 0);
  EXPECT_EQ(CStageMission::RewardDivisor(0), 1);
  EXPECT_EQ(CStageMission::MedalImage(3, true), "set:Default image:image");
  EXPECT_EQ(CStageMission::ModeImage(6, 1, true), "set:mission_09 image:challenge2_b");
}

TEST_F(StageMissionTest, TimeScoresWrapEachHour) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{6507, "01:05.07"}, {370000, "01:40.00"}, {0, ""}, {-6507, "01:05.07"}};
  for (const Case& c : cases) EXPECT_EQ(screen->FormatScore(c.value, 0), c.text) << c.value;
  EXPECT_EQ(screen->FormatScore(12, 1), "00:00.12");  // the second mission is timed as well
  EXPECT_EQ(screen->FormatScore(12, 3), "");        // no mission there
}

}  // namespace
