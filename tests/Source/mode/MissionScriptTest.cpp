// The mission files: the mission script and its runner, the process and
// completeness files, and the process loadout on the lent set, against the
// sample mission "Dribble Basics" and small fixtures.
#include "mode/MissionScript.h"

#include <gtest/gtest.h>

#include "game/MatchWorld.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "mode/MissionProcess.h"
#include "mode/MissionScene.h"
#include "standin/StandInActors.h"
#include "MissionProcessAccess.h"

namespace {

const std::string kScriptRoot = std::string(YB_TEST_DATA_DIR) + "/mission/script/";
const std::string kXmlRoot = std::string(YB_TEST_DATA_DIR) + "/mission/xml/";
// The three path builders, ScriptPath, ProcessPath and CompletenessPath, each take a root and this
// name, so the script and both XML files belong to the same mission.
const std::string kMission = "Dribble Basics";

// Writes down every call of the runner in order.
struct CRecordingHost : IMissionScriptHost {
  // When set, MissionRecord still fills in name and time and only its return value turns false, so
  // the runner has to go by the return value.
  bool nullMission = false;
  // Holds the guide's wait until a test sets it. Nothing in this host changes it, so the test
  // decides at which step the wait ends.
  bool scriptsFinished = false;
  bool optionsShown = false;
  bool hasProcess = true;
  std::vector<std::string> log;
  void L(const std::string& s) { log.push_back(s); }

  // The time of 6000 at 30 frames a second comes out as the 1800 frames in "tasks 1800", which
  // fits hundredths of a second: 6000 * 30 / 100.
  bool MissionRecord(BrelString& name, int32_t& time) const override {
    name = kMission;
    time = 6000;
    return !nullMission;
  }
  int32_t Fps() const override { return 30; }
  void CreateMissionTasks(int32_t f) override { L("tasks " + std::to_string(f)); }
  bool PauseMissionTask(bool p) override {
    L(p ? "pause" : "resume");
    return true;
  }
  void PauseTimeCount(bool p) override { L(p ? "pause-time" : "resume-time"); }
  void FinishMissionTask() override { L("finish"); }
  void StartWaitTask(int32_t f) override { L("wait " + std::to_string(f)); }
  void StartResultTask(int32_t f) override { L("result-task " + std::to_string(f)); }
  void ShowProcessHud(bool on) override { L(on ? "hud on" : "hud off"); }
  void StopActorScripts() override { L("stop-scripts"); }
  // The const queries write nothing to the log. A wait can therefore be polled for any number of
  // steps without changing the expected list of calls.
  bool AreScriptsFinished() const override { return scriptsFinished; }
  bool OptionsPanelShown() const override { return optionsShown; }
  void HideOptionsPanel() override { L("hide-options"); }
  // The call is logged before the answer is given, so a refused set-up would leave its line too.
  bool SetupProcess(int32_t i) override {
    L("setup " + std::to_string(i));
    return hasProcess;
  }
  void LoadActorScripts(const BrelString& m, int32_t i, bool guide) override {
    L((guide ? "guide-scripts " : "process-scripts ") + m + " " + std::to_string(i));
  }
  void StartObjectScripts(int32_t i) override { L("objects " + std::to_string(i)); }
  void ReleaseBall() override { L("release-ball"); }
  bool FollowActor(const BrelWString& n, bool remember) override {
    L("follow " + n.ToString() + (remember ? " remember" : ""));
    return true;
  }
  void SaveSelfPose() override { L("save-pose"); }
  void RestoreSelfPose() override { L("restore-pose"); }
  void HideScoreCounter() override { L("hide-counter"); }
  void ClearEffectRoots() override { L("clear-effects"); }
  void CalculateResult() override { L("calculate"); }
  void SendMissionResult() override { L("send"); }
  void ShowResult() override { L("show-result"); }
};

// Wraps the lines in the root element that Parse asks for. It checks with EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value; after a failed parse the caller
// still gets the runner.
CMissionScriptRunner ParseScript(const std::string& body) {
  const std::string xml = "<scripts>" + body + "</scripts>";
  CMissionScriptRunner r;
  EXPECT_TRUE(r.Parse(xml.data(), xml.size(), "t.xml"));
  return r;
}

// A null parameter leaves the attribute out altogether, which is not the same as an empty one.
// Values go in unescaped, so they must not hold quotes or markup.
std::string Cmd(const char* c, const char* p = nullptr) {
  return std::string("<script command=\"") + c + "\"" + (p ? std::string(" parameter=\"") + p + "\"" : "") + "/>";
}

// Fills one set from both files: the processes first, then the rules that say when a process is
// complete. A failed load is reported, but the set is still returned.
CMissionProcessSet SampleProcesses() {
  CMissionProcessSet set;
  EXPECT_TRUE(set.LoadProcessFile(CMissionProcessSet::ProcessPath(kXmlRoot, kMission)));
  EXPECT_TRUE(set.LoadCompletenessFile(CMissionProcessSet::CompletenessPath(kXmlRoot, kMission)));
  return set;
}

TEST(MissionScriptReaderTest, LinesAsWritten) {
  CMissionScriptRunner r = ParseScript(Cmd("WHILE", "FLAG_NOTHING") + Cmd("STARTGUIDE") + Cmd("MISSIONBEGIN", "5") +
                                       Cmd("JUMP") + Cmd("WHILE", "FLAG_GUIDEOVER") + Cmd("STARTWAIT", "three"));
  ASSERT_EQ(r.Lines().size(), 6u);
  EXPECT_EQ(r.Lines()[0].code, kMissionWhile);
  // An unknown flag does not drop the line: the wait falls back to the timeout.
  EXPECT_EQ(r.Lines()[0].number, kWaitTimeout);
  EXPECT_EQ(r.Lines()[1].code, kMissionStartGuide);
  EXPECT_TRUE(r.Lines()[1].text.empty());
  EXPECT_EQ(r.Lines()[2].code, kMissionBegin);
  EXPECT_EQ(r.Lines()[3].code, kMissionUnknown);  // keeps its position
  EXPECT_EQ(r.Lines()[4].number, kWaitGuideOver);
  // Three inputs cannot be read: the flag FLAG_NOTHING, the command JUMP and the number "three".
  // They are counted, yet all six lines stay, so line indexes still match the file.
  EXPECT_EQ(r.Rejected(), 3);
  // Parsing lines is enough to set the runner going; there is no separate start call.
  EXPECT_TRUE(r.Running());
  // A second load appends; an empty script changes neither running nor
  // the lines, and sets the line to 0.
  const std::string again = "<scripts>" + Cmd("MISSIONEND") + "</scripts>";
  ASSERT_TRUE(r.Parse(again.data(), again.size(), "again.xml"));
  EXPECT_EQ(r.Lines().size(), 7u);
  CMissionScriptRunner e;
  const std::string empty = "<scripts/>";
  ASSERT_TRUE(e.Parse(empty.data(), empty.size(), "e.xml"));
  EXPECT_FALSE(e.Running());
  EXPECT_EQ(e.Line(), 0);
  // No text at all, broken XML and a wrong root element each fail, unlike the empty but
  // well-formed script above.
  for (const std::string bad : {"", "<scripts><script ", "<other/>"}) EXPECT_FALSE(e.Parse(bad.data(), bad.size(), "b"));
  EXPECT_FALSE(e.Load("/nonexistent.xml"));
}

TEST(MissionScriptRunnerTest, SampleMissionFromSetUpToEnd) {
  CMissionScriptRunner r;
  ASSERT_TRUE(r.Load(CMissionScriptRunner::ScriptPath(kScriptRoot, kMission)));
  ASSERT_EQ(r.Lines().size(), 14u);
  EXPECT_EQ(r.Rejected(), 0);
  CMissionProcessSet processes = SampleProcesses();
  CRecordingHost host;
  // A step carries out at most one line, and a wait that is not over keeps the line where it is.
  // The counts below therefore include the steps spent waiting.
  auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) r.Step(host, processes);
  };
  steps(4);  // begin, processes, set-up, guide
  EXPECT_EQ(r.ProcessCount(), 1);
  EXPECT_EQ(r.ProcessState(), kProcessGuide);
  steps(3);  // the guide holds while the coach's script runs
  EXPECT_EQ(r.Line(), 4);
  host.scriptsFinished = true;
  steps(2);  // guide over, countdown
  EXPECT_EQ(r.ProcessState(), kProcessCountdown);
  steps(2);
  EXPECT_EQ(r.Line(), 6);
  // The host only logs "wait 90", so no timer runs here. The test reports the end of the countdown
  // itself, as it does below for the process and the result.
  r.SetWaitTimeout();
  steps(3);  // countdown over, process running, held on its end
  EXPECT_EQ(r.ProcessState(), kProcessRunning);
  // From index 6 the three steps pass the countdown's wait, start the process at 7 and stop on the
  // wait at 8.
  EXPECT_EQ(r.Line(), 8);
  r.SetProcessOver();
  steps(4);
  EXPECT_EQ(r.ProcessState(), kProcessResult);
  r.SetResultTimeout();
  steps(3);
  EXPECT_FALSE(r.Running());
  // The end of the mission also empties the script and puts the line back to 0, so a finished
  // runner has nothing left to step through.
  EXPECT_TRUE(r.Lines().empty());
  EXPECT_EQ(r.Line(), 0);
  // The whole list is compared, so an extra, missing or swapped call fails. The order matters: the
  // old scripts stop before the process's own are loaded, and the tasks resume before that load.
  EXPECT_EQ(host.log, (std::vector<std::string>{
                          "tasks 1800", "setup 0", "hud off", "guide-scripts Dribble Basics 0", "follow Coach",
                          "stop-scripts", "hud off", "wait 90", "hud on", "stop-scripts", "objects 0", "resume",
                          "resume-time", "process-scripts Dribble Basics 0", "release-ball", "hud on",
                          "follow REALPLAYER remember", "pause", "pause-time", "stop-scripts", "save-pose", "finish",
                          "hide-counter", "hud off", "clear-effects", "calculate", "send", "result-task 300",
                          "restore-pose", "show-result", "stop-scripts"}));
}

TEST(MissionScriptRunnerTest, EdgeCases) {
  CMissionProcessSet processes = SampleProcesses();
  CRecordingHost host;
  // INITPROCESS -1 sets nothing up; STARTGUIDE then finds no record.
  CMissionScriptRunner a = ParseScript(Cmd("PROCESSESBEGIN", "1") + Cmd("INITPROCESS", "-1") + Cmd("STARTGUIDE", "Coach"));
  // The task call comes from PROCESSESBEGIN alone. As the only entry, it shows that neither a
  // set-up nor guide scripts were asked for.
  for (int i = 0; i < 3; ++i) a.Step(host, processes);
  EXPECT_EQ(a.ProcessIndex(), -1);
  EXPECT_EQ(host.log, (std::vector<std::string>{"tasks 1800"}));
  // The default mission record makes no tasks and sets no count, so an
  // INITPROCESS after it only sets the index.
  host.log.clear();
  // The flag stays set for the rest of this test, and the log was cleared, so whatever b calls
  // would show up in it.
  host.nullMission = true;
  CMissionScriptRunner b = ParseScript(Cmd("PROCESSESBEGIN", "3") + Cmd("INITPROCESS", "0"));
  b.Step(host, processes);
  b.Step(host, processes);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(b.ProcessIndex(), 0);
  // A failed process jumps to the first PROCESSESEND; the skip button moves on.
  CMissionScriptRunner c =
      ParseScript(Cmd("WHILE", "FLAG_PROCESSOVER") + Cmd("PROCESSESEND") + Cmd("PROCESSESEND") + Cmd("MISSIONEND"));
  c.JumpToCommand(kMissionProcessesEnd);
  EXPECT_EQ(c.Line(), 1);
  // Moves from 1 to 2 without a Step, so it does not depend on a wait being over.
  c.NextStep(host);
  EXPECT_EQ(c.Line(), 2);
  // Paused: nothing runs.
  c.SetRunning(false);
  c.Step(host, processes);
  EXPECT_EQ(c.Line(), 2);
}

TEST(MissionProcessFileTest, SampleProcessAndRule) {
  CMissionProcessSet set = SampleProcesses();
  const CMissionProcessInfo* p = set.Process(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->cameraIndex, 10);
  EXPECT_EQ(p->itemSlotCount, 2);
  EXPECT_EQ(p->ballGiven, 1);
  EXPECT_EQ(p->ballPos, (BrelVec3{-7, 0, 0}));
  ASSERT_EQ(p->objects.size(), 3u);
  EXPECT_EQ(p->objects.at(1).name, "flag0");
  EXPECT_EQ(p->objects.at(1).scriptName, "gate");
  EXPECT_EQ(p->play.slotX, 1001);
  // Half a turn in radians.
  EXPECT_NEAR(p->effects.at(0).yaw, 3.14159f, 1e-4f);
  const CMissionCompleteness& rule = set.Rule(0);
  EXPECT_EQ(rule.success.objects, (std::vector<int32_t>{1, 2, 3}));
  // Each pair holds the number first and the item ID second, the reverse of the file's
  // "item_number" text.
  EXPECT_EQ(rule.useItems, (std::vector<std::pair<int32_t, int32_t>>{{1, 6001}}));
  EXPECT_EQ(set.Rule(99).id, -1);  // the default rule, not added
  // Asking for an unknown ID must not grow the table, as a map's operator[] would.
  EXPECT_EQ(set.Rules().size(), 1u);

  // In order: 3, 1, 2 of a list 3;1;2 (here 1;2;3).
  int32_t cursor = 0;
  // With order on, only the entry under the cursor counts. Object 2 is on the list, but the cursor
  // at 0 points to object 1, so the touch is refused and the cursor stays.
  EXPECT_FALSE(set.CheckCollisionOrder(0, true, 2, cursor));
  EXPECT_EQ(cursor, 0);
  for (int32_t id : {1, 2, 3}) EXPECT_TRUE(set.CheckCollisionOrder(0, true, id, cursor));
  EXPECT_EQ(cursor, 3);
  // The cursor at 3 is past the last entry. The list is used up, so even its last object is
  // refused.
  EXPECT_FALSE(set.CheckCollisionOrder(0, true, 3, cursor));
  // Without order, being on the list is enough: the same object passes again and again, and a
  // cursor already past the end does not matter.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(set.CheckCollisionOrder(0, false, 2, cursor));
  EXPECT_FALSE(set.CheckCollisionOrder(0, false, 7, cursor));
}

TEST(MissionProcessFileTest, ReadingHabits) {
  CMissionProcessSet set;
  const std::string xml =
      "<ProcessInfo>"
      "<Process ID=\"1\" CameraType=\"25\" PlayerRotateAngle=\"90\"><PlayInfo KickPower=\"3\"/><PlayInfo/>"
      "<NPC ID=\"5\" Name=\"first\"/><NPC ID=\"5\" Name=\"second\"/><Object ID=\"2\" RotateAngle=\"90\"/>"
      "<Object ID=\"zz\"/></Process>"
      "<Process ID=\"2\" CameraType=\"-1\"/><Process ID=\"3\"/><Process ID=\"1\" Name=\"dup\"/>"
      "<Process ID=\"bad\"/></ProcessInfo>";
  ASSERT_TRUE(CMissionProcessSetTestAccess::ParseProcesses(set, xml.data(), xml.size(), "p.xml"));
  const CMissionProcessInfo& one = *set.Process(1);
  // A camera type of 25 is cut to 19, while the -1 of process 2 is kept and a missing one becomes
  // 0.
  EXPECT_EQ(one.cameraIndex, 19);
  EXPECT_NEAR(one.playerYaw, 1.5708f, 1e-4f);
  // Index 2 is the kick power, so the first element's 3 would show here if either PlayInfo were
  // used.
  EXPECT_EQ(one.play.attributes[2], 0.0f);  // two PlayInfo: both ignored
  EXPECT_EQ(one.npcs.at(5).name, u"first");
  // Object angles stay in degrees, while the player's 90 above was turned into radians. Code that
  // uses both must not mix them.
  EXPECT_EQ(one.objects.at(2).yaw, 90.0f);
  EXPECT_EQ(one.objects.size(), 1u);
  EXPECT_TRUE(one.name.empty());  // the first of two equal IDs stays
  EXPECT_EQ(set.Process(2)->cameraIndex, -1);
  EXPECT_EQ(set.Process(3)->cameraIndex, 0);
  EXPECT_EQ(set.Process(3)->timeEnabled, 0);
  // Process 3 gives nothing but its ID, so these are the values of absent attributes: no time and
  // three item slots.
  EXPECT_EQ(set.Process(3)->itemSlotCount, 3);
  EXPECT_EQ(set.Processes().size(), 3u);
  // The unreadable IDs "zz" and "bad" are counted. The repeated IDs and the doubled PlayInfo are
  // dropped without being counted.
  EXPECT_EQ(set.Rejected(), 2);

  const std::string rules =
      "<MissionProcess><ProcessComplete ID=\"4\" UseItem=\"6001_2;6005_1\" CollisionObjects=\"3;1;2\" "
      "Attribute=\"2_1.5\"/></MissionProcess>";
  // The rule has ID 4 although the set holds processes 1 to 3 only: a rule is kept without a
  // process to match it.
  ASSERT_TRUE(CMissionProcessSetTestAccess::ParseCompleteness(set, rules.data(), rules.size(), "c.xml"));
  EXPECT_EQ(set.Rule(4).useItems, (std::vector<std::pair<int32_t, int32_t>>{{2, 6001}, {1, 6005}}));
  EXPECT_EQ(set.Rule(4).success.attributes.at(0).second, 1.5f);
  for (const std::string bad : {"", "<ProcessInfo", "<Other/>"}) {
    EXPECT_FALSE(CMissionProcessSetTestAccess::ParseProcesses(set, bad.data(), bad.size(), "b"));
    EXPECT_FALSE(CMissionProcessSetTestAccess::ParseCompleteness(set, bad.data(), bad.size(), "b"));
  }
}

TEST(MissionSceneTest, LoadoutGoesToTheLentSet) {
  CMissionProcessInfo p;
  p.play.skillType = 1;
  p.play.slotX = 1001;
  p.play.itemType = 1;
  p.play.itemSlots[0] = 6001;
  p.play.itemSlots[1] = 6005;
  p.play.itemSlots[2] = 6007;
  p.play.attributes[2] = 40.0f;
  // Three slots are filled but two are open, so 6007 must stay out of the carried items.
  p.itemSlotCount = 2;
  // Every base value differs, so a result shows where it came from: attribute 0 keeps the base's
  // 1, while attribute 2 takes the mission's 40 instead of 3.
  const float base[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  SMissionLentSet lent;
  SMissionSelfLoadout self;
  BuildSelfLoadout(p, base, lent, self);
  // Only the special action is lent as an item; the match items go to the carried list instead.
  EXPECT_EQ(lent.items, (std::vector<SLentItem>{{0, 1001, kLentSpecialBag, 15}}));
  EXPECT_TRUE(lent.specialActions && lent.matchItems);
  EXPECT_EQ(self.carriedItems, (std::vector<int32_t>{6001, 6005}));
  EXPECT_EQ(self.attributes[2], 40.0f);
  EXPECT_EQ(self.attributes[0], 1.0f);
  EXPECT_FALSE(self.attributeSet[1]);
  EXPECT_FALSE(self.furyFromAttribute);
  p.itemSlotCount = 5;
  BuildSelfLoadout(p, base, lent, self);
  // Five open slots add nothing beyond the three filled ones. The outputs are reused, so 3 rather
  // than 2 + 3 also shows that a second build replaces the first.
  EXPECT_EQ(self.carriedItems.size(), 3u);

  SMissionAttributeDefaults d;
  d.kickPowerMax = 30;
  SMissionPlayInfo play;
  float out[12];
  BuildPlayerAttributes(play, d, out);
  // The mission sets no kick power, so the default counts. Below, the mission's own 2.5 wins
  // although it is smaller.
  EXPECT_EQ(out[2], 30.0f);
  play.attributes[2] = 2.5f;
  BuildPlayerAttributes(play, d, out);
  EXPECT_EQ(out[2], 2.5f);
  EXPECT_EQ(MissionPlayerSex("Girl"), 2);
  EXPECT_EQ(MissionPlayerSex("Grandfa"), 1);
}

TEST(MissionSceneTest, RunnerStateIsPartOfTheMatchHash) {
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.matchFrames = 60 * 10;
  CGameModeBase mode{3};
  CStandInBuilder builder;
  mode.EnterMatch();
  mode.CreateWorld(s, builder);
  CMissionScriptRunner runner;
  ASSERT_TRUE(runner.Load(CMissionScriptRunner::ScriptPath(kScriptRoot, kMission)));
  CMissionProcessSet processes = SampleProcesses();
  CRecordingHost host;
  // Set from the start, so the guide's wait passes at once and the runner gets as far as the
  // countdown's wait within the first frames.
  host.scriptsFinished = true;
  // The actor works on this very runner, not a copy, which lets the test set flags on it and read
  // its line directly. It can only be added once CreateWorld has made the world.
  mode.World().AddActor(std::make_unique<CMissionSceneActor>(runner, host, processes));
  mode.LinkScene();
  std::vector<uint64_t> hashes;
  for (int f = 0; f < 12; ++f) {
    StepFrame(mode, nullptr, true);
    hashes.push_back(mode.World().Hash());
    // Set after frame 8, which leaves frames 9 to 11: the three steps needed to go from the
    // countdown's wait to the running process.
    if (f == 8) runner.SetWaitTimeout();
  }
  EXPECT_EQ(runner.ProcessState(), kProcessRunning);
  // Saved before the process is reported over, so the restore below has to undo both that report
  // and the step it allowed.
  CStateWriter saved;
  mode.World().Save(saved);
  const int32_t line = runner.Line();
  runner.SetProcessOver();
  StepFrame(mode, nullptr, false);  // predicted: the runner waits for confirmed steps
  EXPECT_EQ(runner.Line(), line);
  StepFrame(mode, nullptr, true);
  // The flag outlived the predicted step, and the first confirmed one acts on it.
  EXPECT_NE(runner.Line(), line);
  ASSERT_TRUE(mode.World().Restore(saved.Bytes().data(), saved.Size()));
  // The line goes back although only the world was restored, so the runner's state travels in the
  // world's saved bytes.
  EXPECT_EQ(runner.Line(), line);
  // The last hash was taken just before the save with no step between, so the restored world must
  // give the same value.
  EXPECT_EQ(mode.World().Hash(), hashes.back());
}

}  // namespace
