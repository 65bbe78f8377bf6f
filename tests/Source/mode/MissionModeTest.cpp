// The mission mode: scoring rules and verdicts, the result, record kind
// and medal, the server's replies, the control settings file, and the
// sample mission played headless on the default map to success and to
// failure.
#include "mode/MissionMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Ai/AIManager.h"
#include "Engine/render/GlRenderer.h"
#include "Engine/render/ImageFile.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelPhyMap.h"
#include "Engine/scene/BrelScene.h"
#include "Platform/ByteOrder.h"
#include "Platform/ResourceLibrary.h"
#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/ItemActors.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "actor/TeamKit.h"
#include "data/AppResources.h"
#include "data/GameDataManager.h"
#include "game/ScriptActor.h"
#include "Source/mode/SampleMission.h"
#include "loading/MatchStart.h"
#include "game/ScriptActorSet.h"
#include "mode/MissionActors.h"
#include "mode/MissionControlConfig.h"
#include "present/GameModePresentation.h"
#include "mode/MissionResults.h"
#include "npc/MapNpcGroup.h"
#include "npc/MissionNpc.h"
#include "npc/NpcBase.h"
#include "Platform/TextConvert.h"
#include "gui/GuiServices.h"
#include "gui/hud/MatchPresentation.h"
#include "Source/net/lockstep/FakeInput.h"
#include "game/GameCamera.h"
#include "mode/OwnControl.h"
#include "system/GameApp.h"
#include "system/OwnControlHost.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "MissionProcessAccess.h"
#include "MissionScoringAccess.h"
#include "standin/EmptyAppResources.h"

namespace {

CMissionCompleteness Rule() {
  CMissionCompleteness r;
  r.id = 0;
  r.success.objects = {3, 1, 2};
  r.success.inOrder = 1;
  r.success.score = 20;
  r.success.actorType = 2;
  r.failure.objects = {9};
  r.failure.objectType = 2;
  r.failure.actorType = 2;
  r.failure.score = 5;
  r.useItems = {{1, 6001}};
  r.useActions = {{2, 1001}};
  return r;
}

TEST(MissionScoringTest, EventsAreAcceptedByRangeAndRule) {
  const CMissionCompleteness rule = Rule();
  struct Case {
    int32_t kind, score, id;
    bool kept;
  } cases[] = {
      {102, 1, 6001, true},  {102, 1, 5999, false}, {102, 1, 8034, false}, {102, 1, 6005, false},
      {102, 0, 6001, false}, {103, 1, 1001, true},  {103, 1, 999, false},  {103, 1, 5004, false},
      {100, 4, 0, true},     {100, 0, 0, false},    {101, 1, 0, true},
  };
  for (const Case& c : cases) {
    CMissionScoring s;
    EXPECT_TRUE(s.OnMissionEvent(c.kind, {c.score, c.id}, &rule)) << c.kind << " " << c.id;  // counter refresh
    EXPECT_EQ(CMissionScoringTestAccess::Scores(s, c.kind).size(), c.kept ? 1u : 0u) << c.kind << " " << c.id;
  }
  CMissionScoring s;
  EXPECT_FALSE(s.OnMissionEvent(100, {5, 0}, nullptr));  // no rule: nothing
  EXPECT_FALSE(s.OnMissionEvent(500, {5, 0}, &rule));
  EXPECT_TRUE(CMissionScoringTestAccess::Scores(s, 100).empty());
}

TEST(MissionScoringTest, VerdictsOfAProcess) {
  CMissionProcessSet set;
  const std::string xml =
      "<MissionProcess><ProcessComplete ID=\"0\" SuccessPriority=\"1\" UseItem=\"6001_1\" UseAction=\"1001_2\" ActorType=\"2\" "
      "CollisionObjectType=\"1\" CollisionOrder=\"1\" CollisionScore=\"20\" CollisionObjects=\"3;1;2\" "
      "FailActorType=\"2\" FailObjectType=\"2\" FailScore=\"5\" FailObjects=\"9\"/></MissionProcess>";
  ASSERT_TRUE(CMissionProcessSetTestAccess::ParseCompleteness(set, xml.data(), xml.size(), "c.xml"));
  const CMissionCompleteness* rule = &set.Rule(0);
  CMissionScoring s;
  // Out of order: 1 before 3 does not count; the player (kind 1) never does.
  EXPECT_FALSE(s.OnHit(kMissionHitObject, 1, 10, 2, set, 0));
  EXPECT_FALSE(s.OnHit(kMissionHitObject, 3, 10, 1, set, 0));
  EXPECT_TRUE(s.OnHit(kMissionHitObject, 3, 10, 2, set, 0));
  EXPECT_TRUE(s.OnHit(kMissionHitObject, 1, 10, 2, set, 0));
  EXPECT_EQ(s.GetEventScore(100, 0), 20);
  EXPECT_EQ(s.EvaluateProcess(rule, true, false), kProcessRunningVerdict);  // item and actions missing
  s.OnMissionEvent(102, {1, 6001}, rule);
  s.OnMissionEvent(103, {1, 1001}, rule);
  EXPECT_EQ(s.EvaluateProcess(rule, true, false), kProcessRunningVerdict);
  s.OnMissionEvent(103, {1, 1001}, rule);
  EXPECT_EQ(s.EvaluateProcess(rule, true, true), kProcessRunningVerdict);  // the goal celebration holds it
  EXPECT_EQ(s.EvaluateProcess(rule, false, false), kProcessRunningVerdict);  // the default record never wins
  EXPECT_EQ(s.EvaluateProcess(rule, true, false), kProcessSucceeded);
  // Failure points: equal to FailScore fails; success in the same frame wins.
  EXPECT_FALSE(s.OnHit(kMissionHitTarget, 9, 5, 2, set, 0));
  EXPECT_EQ(s.FailTotal(), 5);
  EXPECT_EQ(s.EvaluateProcess(rule, true, false), kProcessSucceeded);
  s.BeginProcess();
  s.OnHit(kMissionHitTarget, 9, 5, 2, set, 0);
  EXPECT_EQ(s.EvaluateProcess(rule, true, false), kProcessFailed);
  CMissionCompleteness noFail = *rule;
  noFail.failure.score = 0;
  EXPECT_EQ(s.EvaluateProcess(&noFail, true, false), kProcessRunningVerdict);

  // Settling walks the pairs while each reaches its count.
  CMissionCompleteness pairs;
  pairs.useItems = {{1, 6001}, {2, 6002}, {1, 6003}};
  CMissionScoring t;
  for (int32_t id : {6001, 6001, 6002, 6003}) t.OnMissionEvent(102, {1, id}, &pairs);
  t.SettleProcessScore(pairs, 102, 0, 0);
  EXPECT_EQ(t.SettledScore(), 2.0f);  // 6002 reached 1 of 2: the walk stops there
  t.SettleProcessScore(pairs, 100, 0, 0);  // no hits: stays
  EXPECT_EQ(t.SettledScore(), 2.0f);
  t.SettleProcessScore(pairs, 400, 4, 1);  // the goal difference
  EXPECT_EQ(t.SettledScore(), 3.0f);
}

TEST(MissionScoringTest, GradesRecordKindsAndEffects) {
  struct Grade {
    int32_t type;
    float gold, silver, bronze, value;
    int32_t medal;
  } grades[] = {
      {1, 30, 45, 60, 30, 0}, {1, 30, 45, 60, 60, 2}, {1, 30, 45, 60, 61, -1},
      {2, 60, 45, 30, 59, 1}, {0, 60, 45, 30, 30, 2}, {0, 60, 45, 30, 29, -1},
  };
  for (const Grade& g : grades)
    EXPECT_EQ(GradeMissionResult(g.type, g.gold, g.silver, g.bronze, g.value), g.medal) << g.value;
  EXPECT_GT(MedalRank(0), MedalRank(1));
  EXPECT_GT(MedalRank(2), MedalRank(-1));

  SMissionInfo m;
  m.Name = "Dribble Basics";
  m.Type = 1;
  m.Gold = 1500;
  m.Silver = 3000;
  m.Bronze = 5000;
  m.GoldRewardType = "star point";
  m.Medal = -1;
  struct Run {
    float serverBest, ownBest;
    int32_t elapsed;
    uint8_t succeeded;
    int32_t medal, recordKind;
  } runs[] = {
      {0.0f, 0.0f, 1200, 1, 0, 1},     // no server best yet: always kind 1
      {1000.0f, 0.0f, 1200, 1, 0, 2},  // own best 0 means none: beaten
      {1000.0f, 1100.0f, 1200, 1, 0, 0},
      {1300.0f, 1100.0f, 1200, 1, 0, 1},
      {1000.0f, 0.0f, 6000, 0, -1, 2},  // bronze missed: failed
  };
  for (const Run& r : runs) {
    m.ServerBest = r.serverBest;
    m.OwnResult = r.ownBest;
    SMissionOutcome o;
    CalculateMissionResult(m, 0, r.elapsed, 0, 0.0f, o);
    EXPECT_EQ(o.result, static_cast<float>(r.elapsed));
    EXPECT_EQ(o.succeeded, r.succeeded) << r.elapsed;
    EXPECT_EQ(o.medal, r.medal) << r.serverBest;
    EXPECT_EQ(o.recordKind, r.recordKind) << r.serverBest << " " << r.ownBest;
  }
  SMissionOutcome failed;
  failed.succeeded = 0;
  CalculateMissionResult(m, 0, 100, 0, 0.0f, failed);
  EXPECT_EQ(failed.result, 0.0f);  // a failed mission keeps no result
  ASSERT_EQ(MissionResultEffects(failed, m).size(), 1u);
  EXPECT_STREQ(MissionResultEffects(failed, m)[0].name, "eff_mission_failed");

  SMissionOutcome gold;
  gold.medal = 0;
  gold.recordKind = 1;
  auto effects = MissionResultEffects(gold, m);
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_STREQ(effects[1].name, "eff_en_mission_gold");
  EXPECT_STREQ(effects[2].name, "eff_mission_got_starpoints");  // a new medal shows its reward
  m.Medal = 0;
  EXPECT_STREQ(MissionResultEffects(gold, m)[2].name, "eff_mission_completed_server");
  EXPECT_EQ(MissionRewardEffect("SP"), nullptr);

  uint8_t body[20];
  BuildMissionResultMessage(7, 42, 3, 1.5f, body);
  EXPECT_EQ(yb::LoadLE<uint32_t>(body), 7u);
  EXPECT_EQ(yb::LoadLE<int32_t>(body + 8), 3);
  EXPECT_EQ(yb::LoadLE<uint32_t>(body + 12), 0x3FC00000u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(body + 16), 0u);
}

CMissionTable SampleTable() {
  CMissionTable t;
  t.SetDataRoot(std::string(YB_RESOURCE_DIR) + "/1033");
  EXPECT_TRUE(t.LoadMissionLinks());
  EXPECT_TRUE(t.LoadMissionInfo());
  return t;
}

TEST(MissionResultsTest, RepliesAreBoundedByTheirPayload) {
  CMissionTable t = SampleTable();
  uint8_t results[3 * kMissionResultEntrySize] = {};
  const int32_t ids[] = {0, 1, 60};  // 60 has no record
  for (int i = 0; i < 3; ++i) {
    uint8_t* e = results + i * kMissionResultEntrySize;
    yb::StoreLE<int32_t>(e + 4, ids[i]);
    yb::StoreLE<uint32_t>(e + 12, 0x44FA0000u);  // 2000.0
  }
  results[16] = results[17] = 1;  // mission 0: bronze and silver reached
  results[kMissionResultEntrySize + 18] = 1;  // mission 1: gold
  EXPECT_EQ(ApplyMissionResultEntries(t, 4, results, sizeof results), -1);  // count past the payload
  EXPECT_EQ(t.GetMissionById(0)->StateReceived, 0);
  EXPECT_EQ(ApplyMissionResultEntries(t, 3, results, sizeof results), 2);
  EXPECT_EQ(t.GetMissionById(0)->Medal, 1);
  EXPECT_EQ(t.GetMissionById(1)->Medal, 0);
  EXPECT_EQ(t.GetMissionById(0)->OwnResult, 2000.0f);
  EXPECT_EQ(t.GetMissionById(0)->StateReceived, 1);

  uint8_t records[2 * kMissionRecordEntrySize] = {};
  yb::StoreLE<uint32_t>(records + 4, 0x44FA0000u);
  yb::StoreLE<uint32_t>(records + kMissionRecordEntrySize + 4, 0x447A0000u);  // 1000.0
  // A name filling its whole field has no terminator: cut at the field.
  for (size_t c = 0; c < kMissionRecordNameChars; ++c)
    yb::StoreLE<uint16_t>(records + kMissionRecordEntrySize + 8 + 2 * c, u'a');
  EXPECT_FALSE(ApplyMissionRecordEntries(t, 0, 3, records, sizeof records));
  EXPECT_FALSE(ApplyMissionRecordEntries(t, 60, 2, records, sizeof records));
  EXPECT_TRUE(ApplyMissionRecordEntries(t, 0, 2, records, sizeof records));
  EXPECT_EQ(t.GetMissionById(0)->ServerBest, 1000.0f);  // the last entry stays
  EXPECT_EQ(t.GetMissionById(0)->ServerBestHolder.size(), kMissionRecordNameChars);
}

TEST(MissionControlConfigTest, PerCharacterEntries) {
  const std::string path = testing::TempDir() + "missioncontrol_test.ini";
  std::filesystem::remove(path);
  CMissionControlConfig::SetIniPathForTest(path);
  EXPECT_EQ(CMissionControlConfig::Load(7), -1);  // no file
  EXPECT_TRUE(CMissionControlConfig::SaveControlType(7, 1));
  EXPECT_TRUE(CMissionControlConfig::SaveSkipControl(7, true));
  EXPECT_TRUE(CMissionControlConfig::SaveControlType(8, 2));
  EXPECT_EQ(CMissionControlConfig::Load(7), 1);
  EXPECT_EQ(CMissionControlConfig::Load(8), 2);
  EXPECT_TRUE(CMissionControlConfig::SaveControlType(7, 0));
  EXPECT_EQ(CMissionControlConfig::Load(7), 0);
  EXPECT_TRUE(CMissionControlConfig::SaveControlType(7, 3));  // empty value
  EXPECT_EQ(CMissionControlConfig::Load(7), -1);
  EXPECT_EQ(CMissionControlConfig::Load(8), 2);
  {
    std::ofstream f(path, std::ios::app);
    f << "[Control Type]\n9=onehandcontrol\n";
  }
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Skip Control]"), std::string::npos);
  EXPECT_NE(text.find("7=true"), std::string::npos);
  EXPECT_EQ(CMissionControlConfig::Load(9), -1);  // letter case counts
  CMissionControlConfig::SetIniPathForTest("");
  std::filesystem::remove(path);
}

// What the mission sends, written down.
struct CRecordingMissionClient : IMissionClient {
  std::vector<std::string> sent;
  int32_t CurrentCharacterId() override { return 42; }
  uint32_t LocalPlayerId() override { return 1; }
  int32_t OnlineFrames() override { return 600; }
  void SendMissionResult(const uint8_t (&b)[20]) override {
    float v;
    std::memcpy(&v, b + 12, 4);
    sent.push_back("result " + std::to_string(yb::LoadLE<int32_t>(b + 8)) + " " + std::to_string(static_cast<int>(v)));
  }
  void RequestMissionResults(int32_t id) override { sent.push_back("results " + std::to_string(id)); }
  void RequestMissionRecord(int32_t id) override { sent.push_back("record " + std::to_string(id)); }
};

// A mission world of the default map with the local player alone.
bool EnterMissionWorld(CMissionMode& mode, IMissionClient& client, uint32_t seed,
                       const SMatchItemSetup& items = {}) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  mode.SetClient(&client);
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.ownId = 1;
  s.mapId = 1;
  s.seed = seed;
  s.items = items;
  mode.EnterMatch();
  if (!mode.CreateWorld(s, *mode.WorldBuilder())) return false;
  mode.LinkScene();
  return true;
}


// The sample mission on the default map: the ball is put through the
// corner-flag gates as a dribble would bring it there.
class SampleMission : public ::testing::Test {
 protected:
  void SetUp() override {
    mode = std::make_unique<CMissionMode>();
    ASSERT_TRUE(EnterMissionWorld(*mode, client, 3));
    ASSERT_NE(mode->Objects(), nullptr);
    ASSERT_NE(mode->Objects()->Find("flag0"), nullptr);
    ASSERT_TRUE(UseSampleMission(*mode));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      StepFrame(*mode, nullptr, true);
      hashes.push_back(mode->World().Hash());
      if (eachFrame) eachFrame();
    }
  }
  // Frames until the script reaches the process (bounded). The test plays
  // the part of the person at the controls, so the self player's own run
  // of the sample is taken away unless `ownRun`.
  void RunToProcess(bool ownRun = false) {
    for (int i = 0; i < 600 && mode->ProcessState() != kProcessRunning; ++i) Frames(1);
    ASSERT_EQ(mode->ProcessState(), kProcessRunning);
    if (CMissionFigure* self = ownRun ? nullptr : mode->Figures()->Find("realplayer")) self->ClearScript();
  }
  void BallThrough(const char* flag) {
    const BrelVec3 p = mode->Objects()->Find(flag)->Position();
    for (int i = 0; i < 3; ++i) {
      mode->MoveBall({p.x, p.y + 0.5f, p.z});
      Frames(1);
    }
    mode->MoveBall({-7.0f, 0.2f, 0.0f});
    Frames(2);
  }
  void RunToEnd() {
    for (int i = 0; i < 1200 && mode->Runner().Running(); ++i) Frames(1);
  }

  CRecordingMissionClient client;
  std::unique_ptr<CMissionMode> mode;
  std::vector<uint64_t> hashes;
  // Looks at the mode after each frame Frames steps.
  std::function<void()> eachFrame;
};

TEST_F(SampleMission, RefusedIndexesChangeNothing) {
  for (int32_t index : {-1, 69, 70, 3})  // 3 has no record
    EXPECT_FALSE(mode->StartMission(index)) << index;
  EXPECT_EQ(mode->Run().missionIndex, CMissionMode::kDefaultMission);
  EXPECT_TRUE(mode->GetMissionRecord().IsNullMission());
  EXPECT_TRUE(mode->Runner().Lines().empty());
}

// Esc's options: with no process and while a process runs, not in the
// guide or the countdown; opening them pauses the process (the time and
// the script stand), closing them resumes it.
TEST_F(SampleMission, TheOptionsOpenAtRestOrInARunningProcessAndPauseIt) {
  EXPECT_TRUE(mode->OptionsMayOpen());
  ASSERT_TRUE(mode->StartMission(0));
  for (int i = 0; i < 600 && mode->ProcessState() != kProcessGuide; ++i) Frames(1);
  ASSERT_EQ(mode->ProcessState(), kProcessGuide);
  EXPECT_FALSE(mode->OptionsMayOpen());
  EXPECT_FALSE(mode->PauseProcess());
  for (int i = 0; i < 600 && mode->ProcessState() != kProcessCountdown; ++i) Frames(1);
  EXPECT_FALSE(mode->OptionsMayOpen());
  RunToProcess();
  EXPECT_TRUE(mode->OptionsMayOpen());
  ASSERT_TRUE(mode->PauseProcess());
  EXPECT_FALSE(mode->OptionsMayOpen());  // Esc then only closes them
  EXPECT_FALSE(mode->Runner().Running());
  const int32_t line = mode->Runner().Line();
  Frames(30);
  EXPECT_EQ(mode->Runner().Line(), line);
  EXPECT_FALSE(mode->PauseProcess());
  ASSERT_TRUE(mode->ResumeProcess());
  EXPECT_TRUE(mode->Runner().Running());
  EXPECT_FALSE(mode->ResumeProcess());
}

// The options opened at rest pause nothing; when the process then ends
// under them, its end closes them once. With the options closed the end
// asks nothing.
TEST_F(SampleMission, TheProcessEndClosesTheOptionsItRanUnder) {
  for (const bool shownAtEnd : {true, false}) {
    SCOPED_TRACE(shownAtEnd);
    bool shown = shownAtEnd;
    int closes = 0;
    mode->optionsShown = [&] { return shown; };
    mode->hideOptions = [&] {
      ++closes;
      shown = false;
    };
    ASSERT_TRUE(mode->StartMission(0));
    RunToProcess();
    for (const char* f : {"flag0", "flag1", "flag2"}) BallThrough(f);
    EXPECT_EQ(closes, 0);  // not before the process ends
    mode->OnMissionEvent(102, {1, 6001});
    Frames(1);
    ASSERT_EQ(mode->ProcessState(), kProcessSucceededState);
    Frames(mode->Fps());  // the success shows for 0.4 s before the process is over
    EXPECT_EQ(closes, shownAtEnd ? 1 : 0);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(mode->Runner().Running());  // the script goes on to the result
    RunToEnd();
    EXPECT_EQ(closes, shownAtEnd ? 1 : 0);
    mode->StopMission();
  }
}

TEST_F(SampleMission, TheCoachGuidesBeforeTheCountdown) {
  std::vector<int32_t> talks;
  mode->onTalk = [&](int32_t id) { talks.push_back(id); };
  ASSERT_TRUE(mode->StartMission(0));
  int guideFrames = 0;
  for (int i = 0; i < 600 && mode->ProcessState() != kProcessCountdown; ++i) {
    guideFrames += mode->ProcessState() == kProcessGuide;
    Frames(1);
  }
  ASSERT_EQ(mode->ProcessState(), kProcessCountdown);
  EXPECT_GT(guideFrames, 20);  // the walk takes its time
  EXPECT_EQ(talks, (std::vector<int32_t>{4100, 4101}));  // STEP==1: the IF branch
  // The coach is a mission NPC of the map NPC group: its walk ends within
  // a metre of the point.
  CMissionNPC* coach = mode->Coach();
  ASSERT_NE(coach, nullptr);
  EXPECT_EQ(coach->ScriptName(), "coach");
  EXPECT_EQ(coach->DefaultAnimation(), "tr_jiaolianA_1");
  EXPECT_EQ(coach->CharacterName(), yb::Utf16ToUtf8(GetResString(4000)));
  EXPECT_LT(NpcDistance(coach->Position(), {-6.0f, 0.0f, -1.0f}), 1.0f);
  EXPECT_EQ(coach->Script().StopFlag(), CActorScript::kNoScript);  // END cleared it
  EXPECT_EQ(mode->Npcs()->GetAt(0), coach);

  // The skip button ends a guide at once.
  mode->StopMission();
  ASSERT_TRUE(mode->StartMission(0));
  for (int i = 0; i < 20 && mode->ProcessState() != kProcessGuide; ++i) Frames(1);
  ASSERT_EQ(mode->ProcessState(), kProcessGuide);
  Frames(1);  // on the WHILE of the guide
  mode->NextScriptStep();
  Frames(2);
  EXPECT_EQ(mode->ProcessState(), kProcessCountdown);
}

// Back with the coach, the map's grid cells (A1 to G5) are hidden with
// what hangs under them, whatever a mission showed; other nodes stay.
TEST_F(SampleMission, TheReturnToTheCoachHidesTheGridCells) {
  BrelNode* scene = mode->OwnMapScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_GT(scene->GetChildCount(), 0);
  BrelNode* map = scene->GetChild(0)->AsNode();
  ASSERT_NE(map, nullptr);
  // The map's own group of the first cell, which the mission in that
  // place shows while it plays.
  BrelNode* first = map->GetSubNode("A1");
  ASSERT_NE(first, nullptr);
  auto* last = new BrelNode("G5");
  auto* other = new BrelNode("H6");
  auto* mark = new BrelNode("mark");
  last->AddChild(mark);
  for (BrelNode* n : {last, other}) map->AddChild(n);
  ASSERT_TRUE(mode->StartMission(0));
  Frames(2);
  EXPECT_TRUE(first->IsRender());
  mode->StopMission();
  EXPECT_FALSE(first->IsRender());
  EXPECT_FALSE(first->IsUpdate());
  EXPECT_FALSE(last->IsRender());
  EXPECT_FALSE(mark->IsRender());
  EXPECT_FALSE(mark->IsUpdate());
  EXPECT_TRUE(other->IsRender());
}

TEST_F(SampleMission, GatesInOrderAndTheLentItemWinGold) {
  ASSERT_TRUE(mode->StartMission(0));
  EXPECT_EQ(mode->Run().missionIndex, 0);
  Frames(5);
  EXPECT_EQ(mode->World().Flow().playInput, 0);  // no control before the process runs
  RunToProcess();
  Frames(1);
  EXPECT_EQ(mode->World().Flow().playInput, 1);
  mode->MatchEvent(6, true);  // the self player picked up an item box
  EXPECT_EQ(mode->Scoring().GetEventScore(101, 0), 1);
  // The lent set, never the player's own bags: X slot and two of the items.
  ASSERT_EQ(mode->LentSet().items.size(), 1u);
  EXPECT_EQ(mode->LentSet().items[0].equipSlot, 15);
  EXPECT_EQ(mode->SelfPlayer()->GetItemCount(), 2);
  for (const char* f : {"flag0", "flag1", "flag2"}) BallThrough(f);
  EXPECT_EQ(mode->Scoring().GetEventScore(100, 0), 30);
  EXPECT_EQ(mode->Counter().value, 30);
  EXPECT_EQ(mode->Counter().of, 30);
  EXPECT_EQ(mode->ProcessState(), kProcessRunning);  // the item is still to be used
  mode->OnMissionEvent(102, {1, 6001});
  Frames(1);
  EXPECT_EQ(mode->ProcessState(), kProcessSucceededState);
  RunToEnd();
  EXPECT_TRUE(mode->Succeeded());
  EXPECT_EQ(mode->Run().outcome.medal, 0);
  EXPECT_EQ(mode->Run().outcome.recordKind, 1);  // no server best yet
  ASSERT_FALSE(client.sent.empty());
  EXPECT_NE(std::find_if(client.sent.begin(), client.sent.end(),
                         [](const std::string& s) { return s.rfind("result 0 ", 0) == 0; }),
            client.sent.end());
  ASSERT_FALSE(mode->ResultEffects().empty());
  EXPECT_STREQ(mode->ResultEffects()[0].name, "eff_mission_completed01");
  ASSERT_NE(mode->ResultSound(), nullptr);
  EXPECT_EQ(std::string(mode->ResultSound()).rfind("SYS_Mcompleted_", 0), 0u);
  // MISSIONEND: back at rest, control taken away.
  EXPECT_EQ(mode->Run().missionIndex, CMissionMode::kDefaultMission);
  EXPECT_EQ(mode->ProcessState(), 0);
  Frames(1);
  EXPECT_EQ(mode->World().Flow().playInput, 0);
}

// The sample's own actor scripts: the coach guides, the self player
// dribbles the ball through the three flags and uses the lent item, and the
// mission ends with its result, not on the clock.
TEST_F(SampleMission, ItsOwnScriptsPlayItToGold) {
  ASSERT_TRUE(mode->StartMission(0));
  RunToProcess(true);
  const int32_t limit = mode->GetMissionRecord().Time / 100 * mode->Fps();
  int frames = 0;
  for (; frames < limit && mode->ProcessState() == kProcessRunning; ++frames) {
    Frames(1);
    // The coach's word of the process is in his speech bubble.
    if (frames == 10) {
      EXPECT_TRUE(mode->Coach()->SpeechShown());
      EXPECT_EQ(mode->Coach()->SpeechText(), std::u16string(GetResString(4103)) + u"\n");
    }
  }
  EXPECT_EQ(mode->ProcessState(), kProcessSucceededState);
  EXPECT_LT(frames, limit);
  EXPECT_EQ(mode->Scoring().GetEventScore(100, 0), 30);
  EXPECT_EQ(mode->Scoring().FailTotal(), 0);
  RunToEnd();
  EXPECT_TRUE(mode->Succeeded());
  EXPECT_EQ(mode->Run().outcome.medal, 0);  // within 35 s
  EXPECT_NE(std::find_if(client.sent.begin(), client.sent.end(),
                         [](const std::string& s) { return s.rfind("result 0 ", 0) == 0; }),
            client.sent.end());
}

// The ball's goal check asks the mode: the running process's goal layer
// (none in the sample), the mission's collision layers, and the target a
// counted goal went into scores as that process's target.
TEST_F(SampleMission, TheBallAsksTheModeForItsGoalTargets) {
  EXPECT_EQ(mode->TargetLayer(), -1);  // no process yet
  EXPECT_EQ(mode->BallCollisionMask(), 3);
  mode->OnGoal(1);  // no running process takes a goal
  EXPECT_EQ(mode->World().Tasks().FindByKind(ETaskKind::Goal), nullptr);
  ASSERT_TRUE(mode->StartMission(0));
  RunToProcess(true);  // the self player's own run touches the ball
  for (int i = 0; i < 600 && mode->Ball()->LastToucherId() < 0; ++i) Frames(1);  // the self player's run takes it
  ASSERT_GE(mode->Ball()->LastToucherId(), 0);
  ASSERT_NE(mode->SelfPlayer(), nullptr);  // the ball's and the players' context
  EXPECT_EQ(mode->SelfPlayer()->Context().mission, static_cast<IMissionTargets*>(mode.get()));
  EXPECT_EQ(mode->TargetLayer(), -1);  // the sample's process has no goal layer
  const_cast<CMissionProcessInfo*>(mode->Processes().Process(0))->goalLayer = 8;
  EXPECT_EQ(mode->TargetLayer(), 8);
  IMissionTargets& targets = *mode;
  targets.OnTargetHit(std::string("hit_5"));  // not one of the process's targets
  EXPECT_EQ(mode->Scoring().FailTotal(), 0);
  targets.OnTargetHit(std::string("goalnet"));  // the net: the failure target
  EXPECT_EQ(mode->Scoring().FailTotal(), 5);
  // A goal's kicker and passer stay with the mission (in its snapshot) for
  // the scripts' ball conditions.
  EXPECT_EQ(targets.GoalToucherId(false), -1);
  CStateWriter before;
  mode->World().Save(before);
  mode->OnGoal(1);
  EXPECT_EQ(targets.GoalToucherId(false), mode->Ball()->LastToucherId());
  EXPECT_EQ(targets.GoalToucherId(true), mode->Ball()->AssistPasserId());
  ASSERT_TRUE(mode->World().Restore(before.Bytes().data(), before.Size()));
  EXPECT_EQ(targets.GoalToucherId(false), -1);
}

TEST_F(SampleMission, BallInTheNetFailsAndSendsNothing) {
  ASSERT_TRUE(mode->StartMission(0));
  RunToProcess();
  BallThrough("flag0");
  mode->SelfPlayer()->MoveBy({13.0f, 0.0f, -5.0f});  // away from the start
  mode->OnGoal(1);  // the ball's goal check: the net is the failure target
  EXPECT_EQ(mode->Scoring().FailTotal(), 5);
  // After the celebration the process's placement comes back, not a kick-off.
  for (int i = 0; i < 600 && mode->World().Tasks().FindByKind(ETaskKind::Goal); ++i) Frames(1);
  EXPECT_NEAR(mode->SelfPlayer()->Position().x, -8.0f, 0.5f);
  EXPECT_NEAR(mode->Ball()->SimPosition().x, -7.0f, 0.5f);
  // The goal celebration holds the world; the verdict follows it.
  for (int i = 0; i < 600 && mode->Succeeded(); ++i) Frames(1);
  EXPECT_FALSE(mode->Succeeded());
  RunToEnd();
  EXPECT_FALSE(mode->Succeeded());
  ASSERT_FALSE(mode->ResultEffects().empty());
  EXPECT_STREQ(mode->ResultEffects()[0].name, "eff_mission_failed");
  ASSERT_NE(mode->ResultSound(), nullptr);
  EXPECT_EQ(std::string(mode->ResultSound()).rfind("SYS_Mfailed_", 0), 0u);
  for (const std::string& s : client.sent) EXPECT_NE(s.rfind("result ", 0), 0u) << s;
}

TEST_F(SampleMission, TimeRunningOutFailsTheMission) {
  mode->Table().GetMissionById(0)->Time = 150;  // 1 s: a time limit of 60 frames
  ASSERT_TRUE(mode->StartMission(0));
  RunToProcess();
  BallThrough("flag0");
  for (int i = 0; i < 200 && mode->ProcessState() == kProcessRunning; ++i) Frames(1);
  EXPECT_FALSE(mode->Succeeded());
  EXPECT_EQ(mode->Run().elapsed, 100);  // the clock stopped at its limit
  RunToEnd();
  EXPECT_STREQ(mode->ResultEffects()[0].name, "eff_mission_failed");
}

// A mission of one process (guide, process, result) under `root`, as
// record `index` of the mode's table.
void WriteOneProcessMission(CMissionMode& mode, const std::string& root, const std::string& name, int32_t index,
                            const std::string& process, const std::string& completeness) {
  std::filesystem::create_directories(root + "script/" + name);
  std::filesystem::create_directories(root + "xml/" + name);
  std::ofstream(root + "script/" + name + "/" + name + ".xml")
      << "<scripts><script command=\"PROCESSESBEGIN\" parameter=\"1\"/><script command=\"INITPROCESS\" parameter=\"0\"/>"
         "<script command=\"STARTGUIDE\" parameter=\"Coach\"/><script command=\"WHILE\" parameter=\"FLAG_GUIDEOVER\"/>"
         "<script command=\"STARTPROCESS\" parameter=\"\"/><script command=\"WHILE\" parameter=\"FLAG_PROCESSOVER\"/>"
         "<script command=\"PROCESSESEND\"/><script command=\"CALCULATERESULT\"/>"
         "<script command=\"STARTRESULT\" parameter=\"1\"/><script command=\"WHILE\" parameter=\"FLAG_RESULTTIMEOUT\"/>"
         "<script command=\"MISSIONEND\"/></scripts>";
  std::ofstream(root + "xml/" + name + "/" + name + "_ProcessInfo.xml") << process;
  std::ofstream(root + "xml/" + name + "/" + name + "_CompletenessInfo.xml") << completeness;
  SMissionInfo m;
  m.Name = name.c_str();
  m.MissionID = index;
  m.Time = 3000;
  m.ResultType = 0;  // the time taken, lower is better
  m.Type = 1;
  m.Gold = 1000;
  m.Silver = 2000;
  m.Bronze = 3000;
  ASSERT_TRUE(mode.Table().AddMission(index, m));
  mode.SetScriptRoot(root + "script/");
  mode.SetXmlRoot(root + "xml/");
}

// A mission of one process with a guiding NPC the ball must touch.
TEST_F(SampleMission, ProcessNpcsGuideAndCountTheirHits) {
  const std::string root = testing::TempDir() + "npc_mission/";
  auto write = [](const std::string& path, const std::string& text) { std::ofstream(path) << text; };
  WriteOneProcessMission(*mode, root, "Npc Drill", 2,
                         "<ProcessInfo><Process ID=\"0\" TimeEnable=\"1\" StatType=\"100\" BallPos=\"0 0 -7\">"
                         "<NPC ID=\"5\" Name=\"Keeper\" Model=\"Nmb01\" Group=\"Boy\" Position=\"2 0 -6\" ScriptFile=\"keeper\" "
                         "Guider=\"TRUE\" Team=\"1\" Setup=\"0 0 102 102 0 0 0 0 103 0 0 0\" "
                         "Score=\"10\"/></Process></ProcessInfo>",
                         "<MissionProcess><ProcessComplete ID=\"0\" SuccessPriority=\"1\" ActorType=\"2\" "
                         "CollisionObjectType=\"3\" CollisionScore=\"10\" CollisionObjects=\"5\"/></MissionProcess>");
  write(root + "script/Npc Drill/keeper_guide_0.xml",
        "<scripts><script command=\"MOVE\" parameter=\"2 0 -3\"/><script command=\"END\"/></scripts>");
  write(root + "script/Npc Drill/keeper_0.xml",
        "<scripts><script command=\"PLAY\" parameter=\"breathing,false\"/><script command=\"ADDSCORE\" "
        "parameter=\"BALL\"/><script command=\"END\"/></scripts>");
  const int before = mode->Npcs()->Size();
  CStateWriter atRest;
  mode->World().Save(atRest);
  ASSERT_TRUE(mode->StartMission(2));
  Frames(3);
  ASSERT_EQ(mode->Npcs()->Size(), before + 1);  // the keeper joined for the process
  ASSERT_EQ(mode->ProcessState(), kProcessGuide);
  for (int i = 0; i < 300 && mode->ProcessState() == kProcessGuide; ++i) Frames(1);
  ASSERT_EQ(mode->ProcessState(), kProcessRunning);  // its guide walked and ended
  CMissionNPC* keeper = mode->FindNpc("keeper");
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->Id(), CMissionMode::kProcessNpcBase + 5);
  EXPECT_EQ(keeper->CharacterName(), "Keeper");
  EXPECT_LT(NpcDistance(keeper->Position(), {2.0f, 0.0f, -3.0f}), 1.0f);
  // Its record's side and set-up text reach it: red ring, dressed; the coach has no side.
  EXPECT_EQ(keeper->RingTeam(), 1);
  EXPECT_EQ(keeper->LookIds()[2], 102u);
  EXPECT_EQ(keeper->LookIds()[8], 103u);
  EXPECT_EQ(mode->Coach()->RingTeam(), -1);
  // A restore from before the process takes the keeper away again; one
  // from the process brings it back from its record.
  const BrelVec3 at = keeper->Position();
  CStateWriter running;
  mode->World().Save(running);
  const uint64_t hash = mode->World().Hash();
  ASSERT_TRUE(mode->World().Restore(atRest.Bytes().data(), atRest.Size()));
  EXPECT_EQ(mode->Npcs()->Size(), before);
  EXPECT_EQ(mode->FindNpc("keeper"), nullptr);
  ASSERT_TRUE(mode->World().Restore(running.Bytes().data(), running.Size()));
  ASSERT_NE(mode->FindNpc("keeper"), nullptr);
  EXPECT_EQ(mode->FindNpc("keeper")->Position(), at);
  EXPECT_EQ(mode->World().Hash(), hash);
  // Its process script reports the ball reaching it: the NPC's hit.
  for (int i = 0; i < 600 && mode->Scoring().GetEventScore(100, 0) == 0; ++i) Frames(1);
  EXPECT_EQ(mode->Scoring().GetEventScore(100, 0), 10);
  RunToEnd();
  EXPECT_TRUE(mode->Succeeded());
  EXPECT_EQ(mode->Run().outcome.medal, 0);  // within 10 s: gold
  EXPECT_EQ(mode->Npcs()->Size(), before);  // back at rest without it
  std::filesystem::remove_all(root);
}

// A process with a computer opponent, a scripted team-mate and the other
// side's goalkeeper: they come with the process, play under the match's
// generator with the state in the snapshot, and go with it.
TEST_F(SampleMission, ProcessPlayersAndKeepersComeAndGo) {
  const std::string root = testing::TempDir() + "cast_mission/";
  WriteOneProcessMission(
      *mode, root, "Cast Drill", 4,
      "<ProcessInfo><Process ID=\"0\" TimeEnable=\"1\" StatType=\"100\" BallPos=\"0 0 -2\" CameraType=\"11\">"
      "<AIPlayer ID=\"7\" Group=\"Boy\" Position=\"0 0 4\" Angles=\"180\" Team=\"1\" AIStyle=\"1001\"/>"
      "<AIPlayer ID=\"9\" Group=\"Girl\" Position=\"-3 0 -4\" ScriptFile=\"mate\" Guider=\"TRUE\" Team=\"0\" "
      "Setup=\"10002 0 20004\" "
      "KickPower=\"2.5\"/>"
      "<GoalKeeper ID=\"1\" ResourceFile=\"missing_keeper\" Team=\"1\"/></Process></ProcessInfo>",
      "<MissionProcess><ProcessComplete ID=\"0\" SuccessPriority=\"1\" ActorType=\"2\" CollisionObjectType=\"1\" "
      "CollisionScore=\"10\" CollisionObjects=\"99\"/></MissionProcess>");
  std::ofstream(root + "script/Cast Drill/mate_guide_0.xml")
      << "<scripts><script command=\"MOVE\" parameter=\"-3 0 -1\"/><script command=\"WAIT\"/>"
         "<script command=\"WHILE\" parameter=\"ACTION==Running\"/><script command=\"ENDWHILE\"/>"
         "<script command=\"END\"/></scripts>";
  EXPECT_EQ(mode->Keeper(0), nullptr);  // at rest no goalkeeper stands
  EXPECT_EQ(mode->Keeper(1), nullptr);
  const size_t actorsAtRest = mode->World().ActorCount();
  ASSERT_TRUE(mode->StartMission(4));
  Frames(3);
  ASSERT_EQ(mode->ProcessState(), kProcessGuide);
  CPlayer* opponent = mode->ProcessPlayer(1);
  CPlayer* mate = mode->ProcessPlayer(2);
  ASSERT_NE(opponent, nullptr);
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(opponent->Team(), 1);
  EXPECT_FLOAT_EQ(opponent->GetAttribute(2), 50.0f);  // no KickPower: the setting's maximum
  // Sex by body group (their looks: ProcessPlayersWearTheirSetUpLooks).
  EXPECT_EQ(opponent->sex, 1);
  EXPECT_EQ(mate->sex, 2);
  EXPECT_FLOAT_EQ(mate->GetAttribute(2), 2.5f);
  EXPECT_NEAR(opponent->Position().z, 4.0f, 1e-4f);
  ASSERT_NE(mode->AIManager(), nullptr);
  EXPECT_EQ(mode->AIManager()->ControllerCount(), 1u);  // only the one without a script
  EXPECT_EQ(mode->AIManager()->TeamList(1).size(), 1u);
  EXPECT_EQ(mode->AIManager()->TeamList(0).size(), 2u);  // the self player and the mate
  EXPECT_NE(mode->Keeper(1), nullptr);
  EXPECT_EQ(mode->Keeper(0), nullptr);
  EXPECT_EQ(mode->CameraKind(), 11);
  // The mate's guide walks it.
  for (int i = 0; i < 300 && mode->ProcessState() == kProcessGuide; ++i) Frames(1);
  ASSERT_EQ(mode->ProcessState(), kProcessRunning);
  ASSERT_NE(mode->Figures()->Find("mate"), nullptr);
  EXPECT_EQ(mode->Figures()->Find("mate")->Body(), mate);
  // It runs there as a player does: it stops within a step of the point.
  EXPECT_NEAR(mate->Position().z, -1.0f, 0.9f);
  BrelVec3 at;  // the scripts find it by its script name
  ASSERT_TRUE(mode->ActorPosition("mate", at));
  EXPECT_FLOAT_EQ(at.z, mate->Position().z);

  // Back to a saved frame, the same frames again: the same hashes.
  CStateWriter saved;
  mode->World().Save(saved);
  const BrelVec3 before = opponent->Position();
  hashes.clear();
  Frames(30);
  const std::vector<uint64_t> first = hashes;
  const BrelVec3 moved = opponent->Position() - before;
  EXPECT_GT(moved.x * moved.x + moved.z * moved.z, 0.01f);  // the computer player plays
  ASSERT_TRUE(mode->World().Restore(saved.Bytes().data(), saved.Size()));
  hashes.clear();
  Frames(30);
  EXPECT_EQ(hashes, first);

  // The next set-up takes them all away (and counts goals from 0 again);
  // so does the end of the mission.
  mode->OnGoal(1);
  EXPECT_EQ(mode->Run().goals[0], 1);
  ASSERT_NE(mode->World().Tasks().FindByKind(ETaskKind::Goal), nullptr);
  ASSERT_TRUE(mode->SetupProcess(0));
  EXPECT_EQ(mode->Run().goals[0], 0);
  // The celebration ended with the old process: the new one is not held.
  Frames(1);
  EXPECT_EQ(mode->World().Tasks().FindByKind(ETaskKind::Goal), nullptr);
  EXPECT_EQ(mode->World().Flow().goalInProgress, 0);
  EXPECT_NE(mode->ProcessPlayer(1), nullptr);
  EXPECT_EQ(mode->AIManager()->ControllerCount(), 1u);
  // The screen's stop between frames while predicted frames are out: the
  // restore finds the actors it saved; the cast leaves on the next
  // confirmed frame.
  CStateWriter confirmed;
  mode->World().Save(confirmed);
  for (int i = 0; i < 2; ++i) StepFrame(*mode, nullptr, false);
  mode->StopMission();
  EXPECT_NE(mode->ProcessPlayer(1), nullptr);
  ASSERT_TRUE(mode->World().Restore(confirmed.Bytes().data(), confirmed.Size()));
  Frames(1);
  EXPECT_EQ(mode->ProcessPlayer(1), nullptr);
  EXPECT_EQ(mode->ProcessPlayer(2), nullptr);
  EXPECT_EQ(mode->Keeper(1), nullptr);
  EXPECT_EQ(mode->Figures()->Find("mate"), nullptr);
  EXPECT_EQ(mode->AIManager()->ControllerCount(), 0u);
  EXPECT_EQ(mode->World().ActorCount(), actorsAtRest);
  EXPECT_EQ(mode->CameraKind(), 8);
  std::filesystem::remove_all(root);
}

// A scripted process player that reaches the ball counts as the ball's hit
// of that player: its record's score towards the rule.
// A one-process mission whose scripted team-mate "mate" runs `script`.
void WriteScriptedMateMission(CMissionMode& mode, const std::string& root, const std::string& name,
                              const std::string& script) {
  WriteOneProcessMission(mode, root, name, 6,
                         "<ProcessInfo><Process ID=\"0\" TimeEnable=\"1\" StatType=\"100\" BallPos=\"0 0 -2\">"
                         "<AIPlayer ID=\"1\" Position=\"2 0 -2\" ScriptFile=\"mate\" Team=\"0\" Score=\"3\"/>"
                         "</Process></ProcessInfo>",
                         "<MissionProcess><ProcessComplete ID=\"0\" SuccessPriority=\"1\" ActorType=\"2\" "
                         "CollisionObjectType=\"4\" CollisionScore=\"3\" CollisionObjects=\"1\"/></MissionProcess>");
  std::ofstream(root + "script/" + name + "/mate_0.xml") << "<scripts>" << script << "</scripts>";
}

// The body of that mission's "mate" (null without one).
const CPlayer* MateBody(const CMissionMode& mode) {
  const CMissionFigure* mate = mode.Figures() != nullptr ? mode.Figures()->Find("mate") : nullptr;
  return mate != nullptr ? mate->Body() : nullptr;
}

TEST_F(SampleMission, ScriptedPlayerReachingTheBallScores) {
  const std::string root = testing::TempDir() + "hit_mission/";
  WriteScriptedMateMission(*mode, root, "Hit Drill",
                           "<script command=\"ADDSCORE\" parameter=\"BALL\"/><script command=\"END\"/>");
  ASSERT_TRUE(mode->StartMission(6));
  RunToProcess();
  for (int i = 0; i < 30 && mode->ProcessState() == kProcessRunning; ++i) Frames(1);
  EXPECT_EQ(mode->Scoring().GetEventScore(100, 0), 3);
  RunToEnd();
  EXPECT_TRUE(mode->Succeeded());
  std::filesystem::remove_all(root);
}

// A scripted process player's drop pool and screen effect: ADDDROPITEMS
// fills its body's pool, EFFECT asks the presentation (through the step's
// events) to empty the effect roots and show the named effect.
TEST_F(SampleMission, ScriptedPlayerAddsDropItemsAndShowsItsEffect) {
  const std::string root = testing::TempDir() + "effect_mission/";
  WriteScriptedMateMission(*mode, root, "Effect Drill",
                           "<script command=\"ADDDROPITEMS\" parameter=\"6001 6002\"/>"
                           "<script command=\"EFFECT\" parameter=\"eff_gate_pass\"/><script command=\"END\"/>");
  ASSERT_TRUE(mode->StartMission(6));
  RunToProcess();
  std::vector<std::string> effects;
  for (int i = 0; i < 30 && mode->ProcessState() == kProcessRunning; ++i) {
    Frames(1);
    for (const SMatchEvent& e : mode->World().Events())
      if (e.kind == EMatchEvent::kScriptEffect) effects.emplace_back(e.name);
  }
  const CPlayer* mate = MateBody(*mode);
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(mate->GetDropPoolSize(), 2);
  EXPECT_EQ(effects, (std::vector<std::string>{"eff_gate_pass"}));
  std::filesystem::remove_all(root);
}

// The game data (its items) for a test's time, read from a data root that
// links the source tree's Resource; the previous manager comes back after.
struct SGameDataInTree {
  SGameDataInTree() {
    char tmpl[] = "/tmp/yb_mission_data_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return;
    root = tmpl;
    std::filesystem::create_directory_symlink(YB_RESOURCE_DIR, root + "/Resource");
    manager = std::make_unique<CGameDataManager>(root);
    ok = true;
  }
  ~SGameDataInTree() {
    manager.reset();
    g_pGameDataManager = previous;
    if (!root.empty()) std::filesystem::remove_all(root);
  }
  CGameDataManager* previous = g_pGameDataManager;
  std::string root;
  std::unique_ptr<CGameDataManager> manager;
  bool ok = false;
};

// SETUP dresses a scripted process player's body in the twelve ids, with
// the game data's items.
TEST_F(SampleMission, ScriptedPlayerSetupDressesItsBody) {
  SGameDataInTree data;
  ASSERT_TRUE(data.ok);
  const std::string root = testing::TempDir() + "setup_mission/";
  WriteScriptedMateMission(*mode, root, "Setup Drill",
                           "<script command=\"SETUP\" parameter=\"1102 1802 1202 1302 1401 0 0 0 0 0 0 0\"/>"
                           "<script command=\"END\"/>");
  ASSERT_TRUE(mode->StartMission(6));
  RunToProcess();
  Frames(5);
  const CPlayer* mate = MateBody(*mode);
  ASSERT_NE(mate, nullptr);
  // Not the team kit's look (hair 1101, face 1801, the team's shirt).
  EXPECT_EQ(mate->Appearance().Slots()[0], 1102u);
  EXPECT_EQ(mate->Appearance().Slots()[1], 1802u);
  EXPECT_EQ(mate->Appearance().Slots()[4], 1401u);
  std::filesystem::remove_all(root);
}

// A process's players come dressed in the looks of their set-up texts
// (missing ids 0; no text: their side's kit, as a match's computer player
// without clothes wears it), computer and scripted alike, with the game
// data's items; over them their shirts and shorts show their side's
// colour, the one of their labels and rings.
TEST_F(SampleMission, ProcessPlayersWearTheirSetUpLooks) {
  SGameDataInTree data;
  ASSERT_TRUE(data.ok);
  const std::string root = testing::TempDir() + "looks_mission/";
  WriteOneProcessMission(
      *mode, root, "Look Drill", 4,
      "<ProcessInfo><Process ID=\"0\" TimeEnable=\"1\" StatType=\"100\" BallPos=\"0 0 -2\">"
      "<AIPlayer ID=\"3\" Group=\"Boy\" Position=\"0 0 4\" Team=\"1\" Setup=\"1102 1802 1202\"/>"
      "<AIPlayer ID=\"5\" Group=\"Girl\" Position=\"-3 0 -4\" ScriptFile=\"mate\" Team=\"0\" "
      "Setup=\"1101 0 1201 1301 1401\"/>"
      "<AIPlayer ID=\"8\" Group=\"Man\" Position=\"3 0 4\" Team=\"1\"/></Process></ProcessInfo>",
      "<MissionProcess><ProcessComplete ID=\"0\" SuccessPriority=\"1\" ActorType=\"2\" CollisionObjectType=\"1\" "
      "CollisionScore=\"10\" CollisionObjects=\"99\"/></MissionProcess>");
  std::ofstream(root + "script/Look Drill/mate_0.xml") << "<scripts><script command=\"END\"/></scripts>";
  ASSERT_TRUE(mode->StartMission(4));
  Frames(3);
  const int32_t none[kAppearanceSlotCount] = {};
  ASSERT_TRUE(ShippedTeamKits().Loaded());
  const struct {
    int32_t number;
    AppearanceSlots look;
  } cases[] = {{1, {1102, 1802, 1202}}, {2, {1101, 0, 1201, 1301, 1401}}, {3, ShippedTeamKits().Dress(none, 1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const CPlayer* p = mode->ProcessPlayer(c.number);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Appearance().Dressed());
    EXPECT_EQ(p->Appearance().Slots(), c.look);
    EXPECT_TRUE(p->WearsSideColour());
    EXPECT_EQ(p->SideColour(), ShippedTeamKits().Colour(p->Team()));
  }
  EXPECT_NE(mode->ProcessPlayer(1)->SideColour(), mode->ProcessPlayer(2)->SideColour());  // red, then blue
  mode->StopMission();
  Frames(1);
  std::filesystem::remove_all(root);
}

// The figures of the mission NPCs (the coach and two pupils) carry the
// bones their actions hang the ball on and every animation those actions
// and the mission records play.
TEST(MissionNpcModelsTest, FiguresHoldTheirAnimations) {
  for (const char* name : {"Ntr01", "Nmb01", "Nmg01"}) {
    const std::string path = std::string(YB_RESOURCE_DIR) + "/character/npc/" + name + ".model";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BrelString error;
    auto model = BrelModel::Parse(name, "NPC", text, BrelString(path), error);
    ASSERT_TRUE(model) << error;
    for (const char* bone : {"Origin", "ball"}) EXPECT_GE(model->FindBone(bone), 0) << name << " " << bone;
    for (const char* anim : {"tr_jiaolianA_1", "breathing", "fastwalking_P", "running", "catchball_stop_P",
                             "throwball2_P", "ACA_StrongKick", "kick"})
      EXPECT_NE(model->FindAnimation(anim), nullptr) << name << " " << anim;
  }
}

// A process without a ball position plays without the ball in sight; at
// rest the ball is out of sight too.
TEST_F(SampleMission, BallShowsOnlyWithABallPosition) {
  const std::string root = testing::TempDir() + "noball_mission/";
  WriteOneProcessMission(*mode, root, "No Ball", 8,
                         "<ProcessInfo><Process ID=\"0\" TimeEnable=\"1\" StatType=\"100\"/>"
                         "<Process ID=\"1\" TimeEnable=\"1\" StatType=\"100\" BallPos=\"0 0 -3\"/></ProcessInfo>",
                         "<MissionProcess><ProcessComplete ID=\"0\" SuccessPriority=\"1\"/></MissionProcess>");
  EXPECT_FALSE(mode->BallShown());
  ASSERT_TRUE(mode->StartMission(8));
  Frames(3);
  ASSERT_GE(mode->ProcessState(), 2);
  EXPECT_FALSE(mode->BallShown());
  CStateWriter hidden;
  mode->World().Save(hidden);
  ASSERT_TRUE(mode->SetupProcess(1));
  EXPECT_TRUE(mode->BallShown());
  EXPECT_NEAR(mode->Ball()->SimPosition().z, -3.0f, 1e-4f);
  // The sight of the ball is match state: a restore brings it back.
  ASSERT_TRUE(mode->World().Restore(hidden.Bytes().data(), hidden.Size()));
  EXPECT_FALSE(mode->BallShown());
  mode->StopMission();
  EXPECT_FALSE(mode->BallShown());
  std::filesystem::remove_all(root);
}

// The result puts every player back in its start pose.
TEST_F(SampleMission, ResultResetsEveryPlayersStartPose) {
  ASSERT_TRUE(mode->StartMission(0));
  RunToProcess();
  CPlayer* self = mode->SelfPlayer();
  self->MoveBy({4.0f, 0.0f, 6.0f});
  self->TurnBy(1.0f);
  mode->ShowResult();
  // The start lies off both axes: the move back and the turn leave it
  // within a float's rounding.
  EXPECT_FLOAT_EQ(self->Position().x, self->StartPosition().x);
  EXPECT_FLOAT_EQ(self->Position().z, self->StartPosition().z);
  EXPECT_NEAR(self->Yaw(), self->StartYaw(), 1e-5f);
  EXPECT_EQ(mode->CameraKind(), 10);
  EXPECT_EQ(self->kickPower, 0.0f);
}

// Two clients play a mission whose coach guides and whose mission NPC
// walks, takes the ball and throws it; one of them predicts four frames
// and rolls back every fifth frame. Every frame's hash agrees.
TEST(MissionTwoClients, NpcsAgreeAcrossRollback) {
  const std::string root = testing::TempDir() + "two_client_mission/";
  CRecordingMissionClient clientA, clientB;
  CMissionMode a, b;
  for (CMissionMode* m : {&a, &b}) {
    ASSERT_TRUE(EnterMissionWorld(*m, m == &a ? clientA : clientB, 11));
    WriteOneProcessMission(*m, root, "Pass Drill", 21,
                           "<ProcessInfo><Process ID=\"0\" TimeEnable=\"1\" StatType=\"100\" BallPos=\"0 0 -7\" "
                           "CoachPos=\"3 0 -8\"><NPC ID=\"3\" Name=\"Pupil\" Model=\"Nmg01\" Group=\"Girl\" "
                           "Position=\"-2 0 -4\" ScriptFile=\"pupil\" Guider=\"TRUE\" Score=\"1\"/></Process>"
                           "</ProcessInfo>",
                           "<MissionProcess><ProcessComplete ID=\"0\" SuccessPriority=\"1\" ActorType=\"2\" "
                           "CollisionObjectType=\"3\" CollisionScore=\"1\" CollisionObjects=\"3\"/></MissionProcess>");
  }
  auto line = [](const char* c, const char* p) {
    return std::string("<script command=\"") + c + "\" parameter=\"" + p + "\"/>";
  };
  std::ofstream(root + "script/Pass Drill/coach_guide_0.xml")
      << "<scripts>" + line("MOVE", "1 0 -6") + line("TALK", "4100@1@0") + line("END", "") + "</scripts>";
  std::ofstream(root + "script/Pass Drill/pupil_guide_0.xml")
      << "<scripts>" + line("MOVE", "-1 0 -6") + line("END", "") + "</scripts>";
  std::ofstream(root + "script/Pass Drill/pupil_0.xml")
      << "<scripts>" + line("HOLDBALL", "") + line("THROW2POS", "0 0 -2") + line("MOVE", "0 0 -3") +
             line("ADDSCORE", "BALL") + line("END", "") + "</scripts>";
  ASSERT_TRUE(a.StartMission(21));
  ASSERT_TRUE(b.StartMission(21));
  int running = 0;
  // Each client is a program of its own: the mission task's program-wide
  // success delay is swapped in for the client that steps.
  int32_t delayA = 0, delayB = 0;
  const auto as = [](int32_t& delay, auto&& step) {
    CMissionTask::SetSuccessDelayCounter(delay);
    step();
    delay = CMissionTask::SuccessDelayCounter();
  };
  for (uint32_t f = 1; f <= 420; ++f) {
    as(delayA, [&] { StepFrame(a, nullptr, true); });
    as(delayB, [&] {
      if (f % 5 == 0) {
        b.SaveMatchState();
        for (int k = 0; k < 4; ++k) StepFrame(b, nullptr, false);
        b.RestoreMatchState();
      }
      StepFrame(b, nullptr, true);
    });
    ASSERT_EQ(a.World().Hash(), b.World().Hash()) << "frame " << f;
    running += a.ProcessState() == kProcessRunning;
  }
  EXPECT_GT(running, 0);  // the guides ended and the process ran
  // The pupil's hit won the process on both; the mission is over.
  EXPECT_TRUE(a.Succeeded());
  EXPECT_TRUE(b.Succeeded());
  EXPECT_EQ(a.Npcs()->Size(), 1);  // the coach stays
  EXPECT_EQ(clientA.sent, clientB.sent);
  std::filesystem::remove_all(root);
}

// The process counter's digit sheet: every glyph the counter shows has
// ink inside its cell, and the space between the cells stays clear.
TEST(MissionCounterSheetTest, EveryGlyphCellHoldsItsGlyph) {
  yb::render::Image sheet;
  std::string error;
  ASSERT_TRUE(yb::render::LoadImageFile(std::string(YB_RESOURCE_DIR) + "/interface/common/mission_stat_number.png",
                                        sheet, error))
      << error;
  ASSERT_EQ(sheet.width, 256);
  ASSERT_EQ(sheet.height, 256);
  auto ink = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += sheet.rgba[static_cast<size_t>(4 * (y * sheet.width + x) + 3)] > 128;
    return n;
  };
  for (char c : std::string("0123456789/:.")) {
    const brelhud::SCell cell = CNumberSprite::GlyphCell(c);
    EXPECT_GT(ink(static_cast<int>(cell.a), static_cast<int>(cell.b), static_cast<int>(cell.c),
                  static_cast<int>(cell.d)),
              40)
        << c;
  }
  EXPECT_EQ(ink(0, 110, 200, 256), 0);  // below the digit rows
}

TEST_F(SampleMission, StateIsInTheSnapshot) {
  ASSERT_TRUE(mode->StartMission(0));
  RunToProcess();
  BallThrough("flag0");
  CStateWriter saved;
  mode->World().Save(saved);
  const uint64_t hash = mode->World().Hash();
  BallThrough("flag1");
  EXPECT_EQ(mode->Scoring().GetEventScore(100, 0), 20);
  EXPECT_NE(mode->World().Hash(), hash);
  ASSERT_TRUE(mode->World().Restore(saved.Bytes().data(), saved.Size()));
  EXPECT_EQ(mode->Scoring().GetEventScore(100, 0), 10);
  EXPECT_EQ(mode->World().Hash(), hash);
  std::string dump;
  mode->World().Dump(dump);
  EXPECT_NE(dump.find("mission 0 line"), std::string::npos);
}

}  // namespace

// With the match items of a mission start, a box the self player picks up
// counts once for the process and the lent item's use (an item record as
// the item bar sends it) wins it.
TEST(MissionItemEvents, ABoxPickedUpAndTheLentItemUsedReachTheProcess) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CMatchSetup records;
  records.gameType = 5;
  records.Player(0).playerId = 1;
  CRecordingMissionClient client;
  CMissionMode mode;
  ASSERT_TRUE(EnterMissionWorld(mode, client, 3, ModeMatchItems(3, records, {})));
  ASSERT_TRUE(UseSampleMission(mode));
  ASSERT_TRUE(mode.StartMission(0));
  for (int i = 0; i < 600 && mode.ProcessState() != kProcessRunning; ++i) StepFrame(mode, nullptr, true);
  ASSERT_EQ(mode.ProcessState(), kProcessRunning);
  mode.Figures()->Find("realplayer")->ClearScript();  // the test plays the person
  StepFrame(mode, nullptr, true);
  CPlayer* self = mode.SelfPlayer();
  ASSERT_NE(self, nullptr);
  SActorContext& ctx = self->Context();
  ASSERT_NE(ctx.items, nullptr);
  ASSERT_NE(ctx.items->Group(), nullptr);
  const int carried = self->GetItemCount();
  ASSERT_LT(carried, self->ItemLimit());
  auto box = std::make_unique<CItemBox>(ctx, 600, 6002, BrelVec3(), true);
  box->PlaceAt(self->Position());
  ctx.items->Group()->Attach(std::move(box));
  for (int i = 0; i < 3; ++i) StepFrame(mode, nullptr, true);
  EXPECT_EQ(self->GetItemCount(), carried + 1);
  EXPECT_EQ(mode.Scoring().GetEventScore(kMissionEventItemTouch, 0), 1);
  // The lent item leads the list.
  ASSERT_EQ(self->GetItemAt(0)->id, 6001);
  SMatchFrameInput in;
  in.Clear();
  in.slots[0].item[0] = SActionRecord{1, 0, 6001};
  in.slots[0].itemCount = 1;
  StepFrame(mode, &in, true);
  EXPECT_EQ(mode.Scoring().GetEventScore(kMissionEventItemUse, 6001), 1);
}
// The other shipped missions through their own scripts, or played by the
// person's records where the own player has none: the self player and the
// scripted players run, pass, push, shoot and fire the lent ultimate
// through the players' own actions, and the goals on the map's
// target win a medal: one goal, three in a row (each followed by the
// kick-off's placing), or more goals than the computer opponent when the
// clock runs out; or the crates on the pitch, collected, or their items
// picked up and used.
// The world as the program builds it for a mission room, with the match
// items: the lent items and the specials' uses reach the process.
class ShippedMissions : public SampleMission {
 protected:
  // One frame shown: the step, the presentation after it and its scene.
  void StepShown(CModePresentation& shown) {
    StepFrame(*mode, nullptr, true);
    shown.AfterStep();
    shown.Scene()->Update(1.0f / 30.0f, false, true);
  }
  // Starts a shipped mission and steps until its process runs (bounded).
  template <class Step>
  void StartToProcess(int32_t id, Step step) {
    ASSERT_TRUE(mode->StartMission(id));
    for (int i = 0; i < 900 && mode->ProcessState() != kProcessRunning; ++i) step();
    ASSERT_EQ(mode->ProcessState(), kProcessRunning);
  }
  void SetUp() override {
    CMatchSetup records;
    records.gameType = 5;
    records.Player(0).playerId = 1;
    mode = std::make_unique<CMissionMode>();
    ASSERT_TRUE(EnterMissionWorld(*mode, client, 3, ModeMatchItems(3, records, {})));
  }
  // A click on the pitch as the own control records it: the run toward the
  // point on the press, the run there and stop on the release.
  void ClickAt(const BrelVec3& p) {
    for (uint8_t kind : {kCmdRunTo, kCmdMoveTo}) {
      SMatchFrameInput in;
      in.Clear();
      SMatchCommand& c = in.slots[0].control[0];
      c.kind = kind;
      c.playerId = 1;
      c.flag = kind == kCmdMoveTo ? 1 : 0;
      const float point[3] = {p.x, 0.0f, p.z};
      c.SetPoint(point);
      in.slots[0].controlCount = 1;
      StepFrame(*mode, &in, true);
      hashes.push_back(mode->World().Hash());
      if (eachFrame) eachFrame();
    }
  }
  // One frame with one record of the own control.
  void Send(uint8_t kind, const BrelVec3& p, uint8_t flag) {
    SMatchFrameInput in;
    in.Clear();
    SMatchCommand& c = in.slots[0].control[0];
    c.kind = kind;
    c.playerId = 1;
    c.flag = flag;
    const float point[3] = {p.x, p.y, p.z};
    c.SetPoint(point);
    in.slots[0].controlCount = 1;
    StepFrame(*mode, &in, true);
    hashes.push_back(mode->World().Hash());
    if (eachFrame) eachFrame();
  }
  // The right button pressed and let go at once over a point: the aim,
  // then the shot.
  void ShootAt(const BrelVec3& p) {
    Send(kCmdHoldBall, p, 1);
    Send(kCmdShoot, p, 1);
  }
  // The pass key with the ball: to the team mate, by his match index.
  // "Assist Sander" running and the person holding the ball he ran into at
  // its spot: Sander's body (null when it did not come to that).
  const CPlayer* AssistSanderWithTheBall() {
    if (!mode->StartMission(10)) return nullptr;
    RunToProcess(true);
    const CPlayer* self = mode->SelfPlayer();
    const CBall* ball = mode->Ball();
    const CMissionFigure* sander = mode->Figures()->Find("sander");
    if (self == nullptr || ball == nullptr || sander == nullptr || sander->Body() == nullptr) return nullptr;
    for (int i = 0; i < 600 && ball->HolderId() != self->Id(); i += 10) {
      ClickAt(ball->SimPosition() + BrelVec3(1.0f, 0.0f, 0.0f));
      Frames(10);
    }
    return ball->HolderId() == self->Id() ? sander->Body() : nullptr;
  }
  void PassTo(const CPlayer& mate) {
    const auto index = static_cast<float>(mode->World().PlayerIndex(mate.Id()));
    Send(kCmdPassToPlayer, {index, index, index}, 1);
  }
  // A mission with the ball as a person plays it, by clicks and keys only
  // (bounded by the clock): "Goal with Sander" and "Ball Steal" go for a
  // loose ball or the one at Lara's feet, carry it to the edge of the box
  // and shoot at the far goal; "Assist Sander" takes the ball at its spot
  // and passes it to Sander, who finishes.
  void PlayWithTheBall(int32_t id, int32_t limit) {
    const CPlayer* self = mode->SelfPlayer();
    const CBall* ball = mode->Ball();
    ASSERT_NE(self, nullptr);
    ASSERT_NE(ball, nullptr);
    const CMissionFigure* sander = mode->Figures()->Find("sander");
    const BrelVec3 box(13.0f, 0.0f, -0.5f), aim(21.0f, 0.0f, -0.6f);
    const auto flat = [](const BrelVec3& a, const BrelVec3& b) {
      const BrelVec3 d(a.x - b.x, 0.0f, a.z - b.z);
      return d.Length();
    };
    bool carrying = false;
    int wait = 0;
    for (int frames = 0; frames < limit && mode->ProcessState() == kProcessRunning; ++frames) {
      if (wait > 0) {
        --wait;
        Frames(1);
        continue;
      }
      const BrelVec3 me = self->Position(), at = ball->SimPosition();
      if (ball->HolderId() == self->Id()) {
        if (id == 10 && sander != nullptr && sander->Body() != nullptr) {
          // Up to the centre first: a long pass dies before it reaches him.
          const BrelVec3 centre(6.0f, 0.0f, 0.0f);
          if (flat(me, sander->Body()->Position()) > 8.0f && !carrying) {
            ClickAt(centre);
            carrying = true;
          } else if (flat(me, sander->Body()->Position()) <= 8.0f || flat(me, centre) < 1.0f) {
            PassTo(*sander->Body());
            carrying = false;
            wait = 30;
          } else {
            Frames(1);
          }
        } else if (flat(me, box) < 1.0f) {
          ShootAt(aim);
          carrying = false;
          wait = 30;
        } else if (!carrying) {
          ClickAt(box);
          carrying = true;
        } else {
          Frames(1);
        }
        continue;
      }
      carrying = false;
      // The own pass on its way to Sander, or Sander's ball, is left alone;
      // a pass that died short is fetched.
      const bool rolling = ball->Velocity().Length() > 0.01f;
      const bool mates = id == 10 && ((ball->LastToucherId() == self->Id() && rolling) || ball->HolderId() >= 0);
      if (!mates && flat(me, at) > 0.3f) {
        ClickAt(at);
        wait = 10;
        continue;
      }
      Frames(1);
    }
  }
  // "Collect Boxes" as a person plays it: a click on each crate of the ring
  // in turn, the next once the counter has the last (bounded by the clock).
  void CollectTheCrates(int32_t limit) {
    int frames = 0;
    for (int k = 0; k < 10; ++k) {
      const IScriptObject* crate = mode->Objects()->Find(("crate" + std::to_string(3 + k)).c_str());
      ASSERT_NE(crate, nullptr);
      ClickAt(crate->Position());
      while (frames++ < limit && mode->ProcessState() == kProcessRunning && mode->Counter().value <= k) Frames(1);
    }
  }
};
// Nobody at the controls: the own player stands where the process put him,
// no crate counts, and the clock running out fails the mission: the
// failed panel's result, no medal.
TEST_F(ShippedMissions, TheFirstLeftAloneCollectsNothingAndFails) {
  ASSERT_TRUE(mode->StartMission(0));
  RunToProcess(true);
  ASSERT_NE(mode->SelfPlayer(), nullptr);
  const BrelVec3 start = mode->SelfPlayer()->Position();
  const int32_t limit = mode->GetMissionRecord().Time / 100 * mode->Fps();
  // (The result puts him back on his match start afterwards.)
  int frames = 0;
  for (; frames < limit + 10; ++frames) {
    Frames(1);
    if (mode->ProcessState() != kProcessRunning) break;
    ASSERT_EQ(mode->Counter().value, 0) << "frame " << frames;
    ASSERT_LT((mode->SelfPlayer()->Position() - start).Length(), 0.01f) << "frame " << frames;
  }
  EXPECT_GE(frames, limit);
  for (int i = 0; i < 10 * mode->Fps() && !mode->ResultReady(); ++i) Frames(1);
  EXPECT_EQ(mode->ProcessState(), kProcessResult);
  EXPECT_TRUE(mode->ResultReady());
  EXPECT_FALSE(mode->Succeeded());
  EXPECT_EQ(mode->Run().outcome.medal, -1);
}
TEST_F(ShippedMissions, EachIsWonByThePersonsPlay) {
  struct SCase {
    int32_t id;
    int32_t goals;  // the goals that win it (not for a whole clock's play)
    bool wholeClock;  // played to the end of its clock, then settled
    int32_t counted = -1;  // what the head-up counter reads of its n at the win (n/n)
    bool byPerson = false;  // the person's clicks play it, not a script of the own player
  };
  // "Auto Shoot", "Hawk Kick" and "Spicy" ask for Space, V and the item
  // key at the right moments: their wins are the person's in their jobs
  // (mission5_job, mission15_job, mission20_job), against the program.
  for (const SCase& c : {SCase{0, 0, false, 10, true}, SCase{1, 3, false, -1, true},
                         SCase{10, 3, false, -1, true}, SCase{25, 3, false, -1, true}, SCase{30, 0, true}}) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(mode->StartMission(c.id));
    RunToProcess(true);
    const int32_t limit = mode->GetMissionRecord().Time / 100 * mode->Fps();
    if (c.byPerson && c.id == 0) CollectTheCrates(limit);
    if (c.byPerson && c.id != 0) PlayWithTheBall(c.id, limit);
    int frames = 0;
    for (; frames < limit + 10 && mode->ProcessState() == kProcessRunning; ++frames) Frames(1);
    if (c.wholeClock) {
      // Against the computer the score is the play's, not the script's:
      // the whole clock runs, and the result below follows the score.
      EXPECT_GE(frames, limit);
    } else {
      EXPECT_EQ(mode->ProcessState(), kProcessSucceededState);
      EXPECT_EQ(mode->Run().goals[0] + mode->Run().goals[1], c.goals);
    }
    if (c.counted >= 0) {
      // Each crate collected once, or each crate's item picked up and used
      // once: the counter reads n/n.
      EXPECT_TRUE(mode->Counter().fraction);
      EXPECT_EQ(mode->Counter().value, c.counted);
      EXPECT_EQ(mode->Counter().of, c.counted);
    }
    // The mission screen puts its result panel up once the result is
    // ready and goes back to the list when the script ends: the panel
    // stays until the person closes it (half a minute later it is up).
    for (int i = 0; i < 10 * mode->Fps() && !mode->ResultReady(); ++i) Frames(1);
    EXPECT_TRUE(mode->ResultReady());
    Frames(30 * mode->Fps());
    EXPECT_TRUE(mode->Runner().Running());
    EXPECT_EQ(mode->ProcessState(), kProcessResult);
    if (c.wholeClock)
      EXPECT_EQ(mode->Succeeded(), mode->Run().goals[0] > mode->Run().goals[1]);
    else
      EXPECT_TRUE(mode->Succeeded());  // with a medal
    mode->StopMission();
    Frames(1);
  }
}

// "Assist Sander" as a person plays it: each goal's celebration holds the
// process's clock (the clock at the goal stands until the placing after
// it), the clock runs again after a goal that does not end the process,
// and the time judged is the clock's at the last goal, not that clock
// run on through the celebration (which missed bronze by the seconds of
// the celebration).
TEST_F(ShippedMissions, AGoalsCelebrationHoldsTheClockAndTheLastGoalIsJudged) {
  ASSERT_TRUE(mode->StartMission(10));
  RunToProcess(true);
  const int32_t total = mode->ClockFrames();
  int32_t atGoal = -1, celebrations = 0, heldFrames = 0, ranAfter = 0, lastGoalClock = -1;
  eachFrame = [&] {
    const bool celebrating = mode->World().Tasks().FindByKind(ETaskKind::Goal) != nullptr;
    if (celebrating && atGoal < 0) {
      atGoal = mode->ClockFrames();
      lastGoalClock = atGoal;
      ++celebrations;
    } else if (celebrating) {
      EXPECT_EQ(mode->ClockFrames(), atGoal) << "celebration " << celebrations;
      ++heldFrames;
    } else if (atGoal >= 0 && mode->ProcessState() == kProcessRunning && mode->ClockFrames() < atGoal) {
      ++ranAfter;
      atGoal = -1;
    } else if (atGoal >= 0 && mode->ProcessState() != kProcessRunning) {
      atGoal = -1;
    }
  };
  const int32_t limit = mode->GetMissionRecord().Time / 100 * mode->Fps();
  PlayWithTheBall(10, limit);
  for (int i = 0; i < 2 * mode->Fps() && mode->ProcessState() == kProcessRunning; ++i) Frames(1);
  eachFrame = nullptr;
  ASSERT_EQ(mode->ProcessState(), kProcessSucceededState);
  EXPECT_EQ(celebrations, 3);
  EXPECT_GT(heldFrames, 3 * mode->Fps());  // about two seconds each
  EXPECT_EQ(ranAfter, 2);  // after the first two goals the clock went on
  // The elapsed time is the clock's at the third goal; the verdict's short
  // hold after the placing may count a frame.
  const int32_t judged = mode->Run().elapsed * mode->Fps() / 100;
  EXPECT_LE(std::abs(judged - (total - lastGoalClock)), 1) << judged << " vs " << total - lastGoalClock;
}

// The record's Push is the own player's attack flag for the mission (the
// kick key without the ball charges only where it is set): Ball Steal's,
// Assist Sander's and Challenge AI's allow it, the drills' do not.
TEST_F(ShippedMissions, TheOwnPlayersAttackFlagIsTheRecordsPush) {
  for (const int32_t id : {0, 1, 5, 10, 15, 20, 25, 30}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(mode->StartMission(id));
    RunToProcess(true);
    const CPlayer* self = mode->SelfPlayer();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->attackEnabled != 0, mode->GetMissionRecord().Push != 0);
    mode->StopMission();
    Frames(1);
  }
}

// Ball Steal's dribbler takes the ball at her spot (a metre before her,
// closer than a run at it starts) and carries it toward the wing.
TEST_F(ShippedMissions, LaraDribblesTheBallSheTakesAtHerSpot) {
  ASSERT_TRUE(mode->StartMission(25));
  RunToProcess(true);
  const CMissionFigure* lara = mode->Figures()->Find("lara");
  ASSERT_NE(lara, nullptr);
  ASSERT_NE(lara->Body(), nullptr);
  const BrelVec3 start = lara->Body()->Position();
  Frames(120);
  EXPECT_EQ(mode->Ball()->HolderId(), lara->Body()->Id());
  EXPECT_GT(lara->Body()->Position().z, start.z + 2.0f);  // on her way to the left wing
  mode->StopMission();
}

// A mission's props hang in the map's group of its grid cell (the
// mission's MapRootName): hidden in every match, the group of the mission
// played shows, its crates once the process naming them is set up, and
// back at the coach all is hidden again; another mission leaves it hidden.
// The right button over the far goal's middle, as the program turns it
// into records: the own control's press and release, its host picking on
// the shipped pitch's collision through the camera as it stands (behind
// the shooter as "Auto Shoot" starts, turned to the side, from the
// touchline), and the shot from each place goes in. The ground or net a
// ray through the goal's middle meets seen from the side lies wide of the
// mouth: the aim is the mouth's point under the pointer.
namespace {

// A camera's screen fractions of a world point (the cursor ray's inverse).
bool ScreenPoint(const BrelCamera& camera, const BrelVec3& world, float& fx, float& fy) {
  const BrelVec3 v = camera.ComputeWorldMatrix().AffineInverse().TransformPoint(world);
  if (v.z <= 0.0f) return false;
  const float ty = std::tan(camera.GetFov() * 0.5f * BrelMath::M_DEG2RAD);
  fx = (v.x / v.z / (ty * camera.GetAspect()) + 1.0f) * 0.5f;
  fy = 1.0f - (v.y / v.z / ty + 1.0f) * 0.5f;
  return fx > 0.0f && fx < 1.0f && fy > 0.0f && fy < 1.0f;
}

// The program's picks with a fixed pointer: its screen fractions under a
// camera on the given collision.
struct SPointerHost : IOwnControlHost {
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3& out) override {
    return PickGroundPoint(camera, fx, fy, ground, out);
  }
  bool PickAimAtCursor(int32_t, int32_t, BrelVec3& out) override { return PickAimPoint(camera, fx, fy, ground, out); }
  const BrelCamera* camera = nullptr;
  BrelPhyMap* ground = nullptr;
  float fx = 0.5f, fy = 0.5f;
};

}  // namespace

TEST_F(ShippedMissions, ARightClickOnTheGoalsMiddleScoresFromWhereHeStands) {
  std::ifstream file(std::string(YB_RESOURCE_DIR) + "/map/default/model/default_atari.col", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  BrelPhyMap pitch;
  BrelString error;
  ASSERT_TRUE(pitch.Parse(text, BrelString("default_atari.col"), error)) << error;
  pitch.SetCollideLayer(COwnControlHost::kCursorLayers);
  ASSERT_TRUE(mode->StartMission(5));
  RunToProcess(true);
  CPlayer* self = mode->SelfPlayer();
  const CBall* ball = mode->Ball();
  ASSERT_NE(self, nullptr);
  ASSERT_NE(ball, nullptr);
  const BrelVec3 middle(20.0f, 1.2f, 0.0f);  // the far goal's mouth, half way up
  struct SCase {
    const char* what;
    BrelVec3 spot;  // where he carries the ball
    BrelVec3 eye;  // the camera, looking at the spot two steps on
  } cases[] = {
      {"behind him, from the box's edge", {13.0f, 0.0f, -0.5f}, {-5.0f, 8.5f, -0.5f}},
      {"from the side, the touchline's camera", {13.0f, 0.0f, 3.0f}, {15.0f, 9.0f, -16.0f}},
      {"the view turned, from the right", {12.0f, 0.0f, -4.0f}, {2.0f, 8.0f, -16.0f}},
      {"from the other side, nearer", {15.0f, 0.0f, 2.0f}, {15.0f, 8.0f, 17.0f}},
  };
  const auto flat = [](const BrelVec3& a, const BrelVec3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The ball at his feet, carried to the spot by clicks.
    for (int i = 0; i < 600 && ball->HolderId() != self->Id(); i += 10) {
      ClickAt(ball->SimPosition());
      Frames(10);
    }
    ASSERT_EQ(ball->HolderId(), self->Id());
    ClickAt(c.spot);
    for (int i = 0; i < 600 && flat(self->Position(), c.spot) > 1.0f; ++i) Frames(1);
    ASSERT_LT(flat(self->Position(), c.spot), 1.0f);
    Frames(10);
    ASSERT_EQ(ball->HolderId(), self->Id());
    BrelCamera camera;
    camera.SetMatrix(BrelMat4::LookAt(c.eye, c.spot + BrelVec3(2.0f, 0.0f, 0.0f), BrelVec3(0.0f, 1.0f, 0.0f)));
    SPointerHost host;
    host.camera = &camera;
    host.ground = &pitch;
    ASSERT_TRUE(ScreenPoint(camera, middle, host.fx, host.fy));
    BrelVec3 aim;
    ASSERT_TRUE(host.PickAimAtCursor(0, 0, aim));
    // In the mouth (its trigger a step behind the line), well inside the
    // posts at z = -2 and 2.
    EXPECT_NEAR(aim.x, 20.2f, 0.05f);
    EXPECT_LT(std::abs(aim.z), 1.0f);
    // The press and the release a frame later, as the mouse's buffers give
    // them, through the own control into the frame's records.
    COwnControl control;
    control.Begin();
    CInputMap map(0);
    uint8_t state[8] = {}, trigger[8] = {};
    SInputBuffers buffers;
    buffers.mouse = {state, trigger, sizeof state};
    SOwnControlFrame f;
    f.playControl = true;
    f.hasOwn = true;
    f.ownId = self->Id();
    const int32_t goals = mode->Run().goals[0] + mode->Run().goals[1];
    std::vector<uint8_t> kinds;
    for (const uint8_t down : {1, 0}) {
      state[1] = down;
      trigger[1] = down ? 2 : 1;
      f.ownPos = self->Position();
      f.ownHoldsBall = ball->HolderId() == self->Id();
      SMatchFrameInput in;
      in.Clear();
      control.Update(f, map, buffers, host, [&](const SMatchCommand& r) {
        SSlotInput& slot = in.slots[0];
        if (slot.controlCount >= matchinput::kMaxRecords) return false;
        slot.control[slot.controlCount++] = r;
        kinds.push_back(r.kind);
        return true;
      });
      StepFrame(*mode, &in, true);
    }
    EXPECT_EQ(kinds, (std::vector<uint8_t>{kCmdHoldBall, kCmdShoot}));
    for (int i = 0; i < 120 && mode->Run().goals[0] + mode->Run().goals[1] == goals; ++i) Frames(1);
    EXPECT_EQ(mode->Run().goals[0] + mode->Run().goals[1], goals + 1) << "ball at " << ball->SimPosition().x << ", "
                                                                       << ball->SimPosition().z;
    Frames(30);
    if (mode->ProcessState() != kProcessRunning) break;
  }
  // Seen from the touchline the goal's middle lies behind its near side
  // net: the ground point there is wide of the mouth.
  BrelCamera side;
  side.SetMatrix(BrelMat4::LookAt({15.0f, 9.0f, -16.0f}, {15.0f, 0.0f, 3.0f}, BrelVec3(0.0f, 1.0f, 0.0f)));
  float fx = 0.0f, fy = 0.0f;
  ASSERT_TRUE(ScreenPoint(side, middle, fx, fy));
  BrelVec3 ground;
  ASSERT_TRUE(PickGroundPoint(&side, fx, fy, &pitch, ground));
  EXPECT_GT(std::abs(ground.z), 1.9f) << ground.x << ", " << ground.z;
}

// "Assist Sander": a ball Sander shoots wide is the person's to fetch and
// pass again. Sander goes back to his place and waits for the pass; he
// does not chase it himself (the drill is the person's assists).
TEST_F(ShippedMissions, SanderWaitsForTheNextPassAfterAMiss) {
  const CPlayer* sander = AssistSanderWithTheBall();
  ASSERT_NE(sander, nullptr);
  const CBall* ball = mode->Ball();
  const CPlayer& body = *sander;
  const BrelVec3 place = body.Position();
  const float facing = body.Yaw();
  PassTo(body);
  for (int i = 0; i < 300 && ball->HolderId() != body.Id(); ++i) Frames(1);
  ASSERT_EQ(ball->HolderId(), body.Id());
  // He carries it into the box and shoots; the shot goes wide, into the
  // far corner.
  for (int i = 0; i < 600 && ball->HolderId() == body.Id(); ++i) Frames(1);
  ASSERT_EQ(ball->HolderId(), -1);
  const BrelVec3 wide(18.0f, 0.2f, 11.0f);
  ASSERT_TRUE(mode->MoveBall(wide));
  float nearest = 100.0f;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    nearest = std::min(nearest, std::hypot(body.Position().x - wide.x, body.Position().z - wide.z));
  }
  EXPECT_GT(nearest, 4.0f);
  EXPECT_EQ(ball->HolderId(), -1);
  EXPECT_LT(std::hypot(body.Position().x - place.x, body.Position().z - place.z), 1.0f);
  // Turned to the play again, as at the start: a pass from the pitch
  // comes to his front, not into his back.
  EXPECT_LT(std::abs(std::remainder(body.Yaw() - facing, 2.0f * BrelMath::PI)), 0.05f) << body.Yaw() << " " << facing;
  EXPECT_EQ(mode->Run().goals[0] + mode->Run().goals[1], 0);
}

// "Assist Sander": the person runs with the ball straight through Sander's
// place and on past him. The two bodies keep apart (0.8, so his figure is
// never inside the person's), and Sander, who waits for a pass, stands at
// his place again once the person is by, facing the play.
TEST_F(ShippedMissions, APersonRunningThroughSandersPlaceLeavesHimAtIt) {
  const CPlayer* sander = AssistSanderWithTheBall();
  ASSERT_NE(sander, nullptr);
  const CPlayer* self = mode->SelfPlayer();
  const CBall* ball = mode->Ball();
  const CPlayer& body = *sander;
  const BrelVec3 place = body.Position();
  const float facing = body.Yaw();
  const BrelVec3 from = self->Position();
  const BrelVec3 past = place + (place - from) * (4.0f / std::hypot(place.x - from.x, place.z - from.z));
  ClickAt(past);
  float nearest = 100.0f, farthest = 0.0f;
  for (int i = 0; i < 600 && std::hypot(self->Position().x - past.x, self->Position().z - past.z) > 0.5f; ++i) {
    Frames(1);
    nearest = std::min(nearest, std::hypot(body.Position().x - self->Position().x, body.Position().z - self->Position().z));
    farthest = std::max(farthest, std::hypot(body.Position().x - place.x, body.Position().z - place.z));
  }
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    nearest = std::min(nearest, std::hypot(body.Position().x - self->Position().x, body.Position().z - self->Position().z));
  }
  // A frame's run may close in a little before the next parting.
  EXPECT_GT(nearest, 0.7f);
  // Pushed aside while the person went by, then back where a run to his
  // place ends, turned to the play as at the start.
  EXPECT_GT(farthest, 1.0f);
  EXPECT_LT(std::hypot(body.Position().x - place.x, body.Position().z - place.z), 0.75f);
  EXPECT_EQ(ball->HolderId(), self->Id());
  EXPECT_LT(std::abs(std::remainder(body.Yaw() - facing, 2.0f * BrelMath::PI)), 0.05f);
}

// A run at a point beyond a side wall (the pointer over the stand) ends
// with the body against the wall: its centre, a body's radius (0.5) inside
// the wall at 13, stands on the drawn touchline at 12.5, never past it;
// with the ball at his feet, the ball against the wall, a metre short.
TEST_F(ShippedMissions, ARunAtTheStandEndsOnTheTouchline) {
  const struct {
    float side;
    bool ball;
    float stop;
  } cases[] = {{1.0f, false, 12.5f}, {-1.0f, false, 12.5f}, {1.0f, true, 11.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << (c.ball ? " with the ball" : ""));
    if (c.ball) {
      ASSERT_NE(AssistSanderWithTheBall(), nullptr);
    } else {
      ASSERT_TRUE(mode->StartMission(10));
      RunToProcess(true);
    }
    const CPlayer* self = mode->SelfPlayer();
    ClickAt(BrelVec3(self->Position().x, 0.0f, 20.0f * c.side));
    Frames(360);
    EXPECT_NEAR(self->Position().z * c.side, c.stop, 0.05f);
    mode->StopMission();
    Frames(1);
  }
}

// "Assist Sander": a pass from too far dies short of Sander. A ball of the
// person's at rest within his reach is his: he fetches it and finishes;
// the person does not have to pass it again.
TEST_F(ShippedMissions, SanderFetchesAPassThatDiedShortOfHim) {
  ASSERT_TRUE(mode->StartMission(10));
  RunToProcess(true);
  const CPlayer* self = mode->SelfPlayer();
  const CBall* ball = mode->Ball();
  CMissionFigure* sander = mode->Figures()->Find("sander");
  ASSERT_NE(sander, nullptr);
  ASSERT_NE(sander->Body(), nullptr);
  const CPlayer& body = *sander->Body();
  for (int i = 0; i < 600 && ball->HolderId() != self->Id(); i += 10) {
    ClickAt(ball->SimPosition() + BrelVec3(1.0f, 0.0f, 0.0f));
    Frames(10);
  }
  ASSERT_EQ(ball->HolderId(), self->Id());
  PassTo(body);
  // The pass slows as it comes; he stands three metres aside of its line,
  // as when it dies short of him.
  const auto flat = [](const BrelVec3& a, const BrelVec3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
  int i = 0;
  for (; i < 300 && !(ball->HolderId() < 0 && ball->Velocity().Length() < 2.0f && flat(ball->SimPosition(), body.Position()) < 4.0f);
       ++i)
    Frames(1);
  ASSERT_LT(i, 300);
  sander->Place(body.Position() + BrelVec3(0.0f, 0.0f, 3.0f), body.Yaw());
  float restGap = -1.0f;  // how far from him the loose ball first all but stood
  for (i = 0; i < 200 && ball->HolderId() != body.Id(); ++i) {
    Frames(1);
    if (restGap < 0.0f && ball->HolderId() < 0 && ball->Velocity().Length() < 0.3f)
      restGap = flat(ball->SimPosition(), body.Position());
  }
  EXPECT_GT(restGap, 1.5f) << "the pass did not stop short of him";
  ASSERT_EQ(ball->HolderId(), body.Id());
  for (i = 0; i < 600 && mode->Run().goals[0] == 0; ++i) Frames(1);
  EXPECT_EQ(mode->Run().goals[0], 1);
}

TEST_F(ShippedMissions, OnlyTheMissionOfACellShowsItsProps) {
  BrelNode* map = mode->OwnMapScene();
  ASSERT_NE(map, nullptr);
  BrelNode* cell = map->GetSubNode("E1");
  ASSERT_NE(cell, nullptr);
  const IScriptObject* crate = mode->Objects()->Find("crate0");
  ASSERT_NE(crate, nullptr);
  EXPECT_FALSE(cell->IsRender());
  EXPECT_FALSE(crate->Renders());
  ASSERT_TRUE(mode->StartMission(5));
  RunToProcess(true);
  EXPECT_FALSE(cell->IsRender());
  EXPECT_FALSE(crate->Renders());
  mode->StopMission();
  Frames(1);
  ASSERT_TRUE(mode->StartMission(20));
  EXPECT_TRUE(cell->IsRender());
  EXPECT_FALSE(crate->Renders());
  RunToProcess(true);
  EXPECT_TRUE(crate->Renders());
  mode->StopMission();
  Frames(1);
  EXPECT_FALSE(cell->IsRender());
  EXPECT_FALSE(crate->Renders());
}

// The mission's own map (pitch, flags) shows under the presentation's
// scene, which only borrows it: the scene's update while the mission plays
// leaves the hash trace of a mission without a screen, and the map and its
// flags outlive the presentation.
TEST(MissionPresentationTest, TheMapShowsUnderTheSceneWithoutChangingThePlay) {
  CRecordingMissionClient c1, c2;
  CMissionMode shown, bare;
  ASSERT_TRUE(EnterMissionWorld(shown, c1, 3));
  ASSERT_TRUE(EnterMissionWorld(bare, c2, 3));
  CModePresentation* p = shown.BuildPresentation();
  ASSERT_NE(p, nullptr);
  BrelNode* map = shown.OwnMapScene();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetParent(), p->Scene()->GetRoot());
  EXPECT_GT(map->GetChildCount(), 0u);
  ASSERT_TRUE(shown.StartMission(0));
  ASSERT_TRUE(bare.StartMission(0));
  for (int f = 0; f < 900; ++f) {
    StepFrame(shown, nullptr, true);
    StepFrame(bare, nullptr, true);
    p->AfterStep();
    p->Scene()->Update(1.0f / 30.0f, false, true);
    ASSERT_EQ(shown.World().Hash(), bare.World().Hash()) << "frame " << f;
  }
  shown.ReleasePresentation();
  EXPECT_EQ(map->GetParent(), nullptr);
  ASSERT_NE(shown.Objects(), nullptr);
  EXPECT_NE(shown.Objects()->Find("flag0"), nullptr);
}

// Missions played in a row in one mode, as the mission screen plays them:
// the second plays as it does in a fresh mode, from the match's score and
// kick-off of a fresh one. The last goal of Auto Shoot
// ends its process before the self player's script sees that goal's end;
// left over, it sent him back for the ball in Assist Sander while Sander
// was passing, and no goal came.
TEST_F(ShippedMissions, EachPlaysAfterAnotherAsInAFreshMode) {
  struct SOutcome {
    int32_t state = 0, goals[2] = {0, 0};
    bool succeeded = false;
  };
  auto play = [this](int32_t id) {
    SOutcome o;
    if (!mode->StartMission(id)) return o;
    // The match's score and kick-off as a fresh mode has them.
    const SMatchFlowState& flow = mode->World().Flow();
    EXPECT_EQ(flow.score[0] + flow.score[1] + flow.goals, 0);
    EXPECT_EQ(flow.lastGoalTeam, -1);
    EXPECT_EQ(flow.kickOffTeam, -1);
    for (int i = 0; i < 600 && mode->ProcessState() != kProcessRunning; ++i) Frames(1);
    const int32_t limit = mode->GetMissionRecord().Time / 100 * mode->Fps();
    // Nobody but the person plays the own player.
    if (id == 1 || id == 10 || id == 25) PlayWithTheBall(id, limit);
    for (int f = 0; f < limit + 10 && mode->ProcessState() == kProcessRunning; ++f) Frames(1);
    o.state = mode->ProcessState();
    o.goals[0] = mode->Run().goals[0];
    o.goals[1] = mode->Run().goals[1];
    for (int i = 0; i < 1200 && mode->Runner().Running(); ++i) Frames(1);
    o.succeeded = mode->Succeeded();
    mode->StopMission();
    Frames(1);
    return o;
  };
  struct SCase {
    int32_t first, second;
  };
  for (const SCase& c : {SCase{25, 10}, SCase{1, 10}, SCase{10, 1}}) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    SetUp();
    const SOutcome fresh = play(c.second);
    SetUp();
    const SOutcome first = play(c.first);
    EXPECT_EQ(first.state, kProcessSucceededState);
    const SOutcome after = play(c.second);
    EXPECT_EQ(fresh.state, kProcessSucceededState);
    EXPECT_EQ(after.state, fresh.state);
    EXPECT_EQ(after.goals[0], fresh.goals[0]);
    EXPECT_EQ(after.goals[1], fresh.goals[1]);
    EXPECT_EQ(after.succeeded, fresh.succeeded);
  }
}

// The coach's word as each shipped process starts: in his bubble at once,
// gone a few seconds on (while he waves), not over the whole drill.
TEST_F(ShippedMissions, TheCoachsWordShowsForAFewSeconds) {
  for (const int32_t id : {0, 1, 5, 10, 15, 20, 25, 30}) {
    SCOPED_TRACE(id);
    SetUp();
    ASSERT_TRUE(mode->StartMission(id));
    RunToProcess(true);
    const CMissionNPC* coach = mode->Coach();
    ASSERT_NE(coach, nullptr);
    int shownAt = -1, frames = 0;
    for (; frames < 20 * mode->Fps() && mode->ProcessState() == kProcessRunning; ++frames) {
      if (shownAt < 0 && coach->SpeechShown()) shownAt = frames;
      if (shownAt >= 0 && !coach->SpeechShown()) break;
      Frames(1);
    }
    EXPECT_GE(shownAt, 0);
    EXPECT_LE(shownAt, 3);
    std::printf("mission %d: the coach's word shows %d frames\n", id, frames - shownAt);
    EXPECT_GE(frames - shownAt, 2 * mode->Fps());
    EXPECT_LE(frames - shownAt, 8 * mode->Fps());
  }
}

// The Guide, the Stop question and the options pause a running process
// between steps, while the pacing may have stepped ahead of the confirmed
// frames: the restore before the next confirmed step must not undo the
// pause (nor a later resume). Every shipped mission's clock stands under
// it and runs again after it.
TEST_F(ShippedMissions, TheClockStandsUnderThePauseAcrossRollbacks) {
  // One frame as the pacing runs it when it predicts: the confirmed state
  // saved, three steps ahead, `between` where a click lands, the restore,
  // then the confirmed step.
  const auto paced = [this](const std::function<void()>& between) {
    mode->SaveMatchState();
    for (int k = 0; k < 3; ++k) StepFrame(*mode, nullptr, false);
    if (between) between();
    mode->RestoreMatchState();
    StepFrame(*mode, nullptr, true);
  };
  for (const int32_t id : {0, 1, 5, 10, 15, 20, 25, 30}) {
    SCOPED_TRACE(id);
    SetUp();
    ASSERT_TRUE(mode->StartMission(id));
    RunToProcess(true);
    Frames(30);
    const int32_t running = mode->ClockFrames();
    ASSERT_GT(running, 0);
    bool paused = false;
    paced([&] { paused = mode->PauseProcess(); });
    ASSERT_TRUE(paused);
    const int32_t stood = mode->ClockFrames();
    EXPECT_LE(running - stood, 1);
    for (int f = 0; f < 120; ++f) paced(nullptr);
    EXPECT_EQ(mode->ClockFrames(), stood);
    EXPECT_FALSE(mode->Runner().Running());
    EXPECT_EQ(mode->World().Flow().worldRun, 0);
    bool resumed = false;
    paced([&] { resumed = mode->ResumeProcess(); });
    ASSERT_TRUE(resumed);
    for (int f = 0; f < 60; ++f) paced(nullptr);
    EXPECT_TRUE(mode->Runner().Running());
    EXPECT_GE(stood - mode->ClockFrames(), 60);
    EXPECT_LE(stood - mode->ClockFrames(), 61);
  }
}

namespace {

// The own control records of the next network poll, decoded as they would
// come back.
SSlotInput SentControl(CMissionMode& mode, std::vector<uint8_t>& bytes) {
  SMatchFrameInput in;
  in.Clear();
  bytes.clear();
  mode.SendOwnRecords([&](const uint8_t* d, uint32_t n, int ch) {
    if (ch != matchinput::kControl) return;
    bytes.assign(d, d + n);
    in.AddChannelData(0, ch, d, n);
  });
  return in.slots[0];
}

int CountUltimates(const SSlotInput& s) {
  int n = 0;
  for (int k = 0; k < s.controlCount; ++k) n += s.control[k].kind == kCmdUltimate ? 1 : 0;
  return n;
}

}  // namespace

// Hawk Kick's V pressed again before the first ultimate's record comes back
// confirmed: refused (it would fire twice), and open again once it is back.
TEST_F(ShippedMissions, TheUltimateWaitsForItsRecordBeforeAnother) {
  ASSERT_TRUE(mode->StartMission(15));
  RunToProcess(true);
  Frames(2);
  ASSERT_TRUE(mode->TriggerUltimateAction());
  EXPECT_FALSE(mode->TriggerUltimateAction());
  std::vector<uint8_t> bytes;
  EXPECT_EQ(CountUltimates(SentControl(*mode, bytes)), 1);
  ASSERT_FALSE(bytes.empty());
  // On its way: confirmed frames without it, and the key still refused.
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    EXPECT_FALSE(mode->TriggerUltimateAction()) << "frame " << i;
  }
  std::vector<uint8_t> none;
  EXPECT_EQ(CountUltimates(SentControl(*mode, none)), 0);
  // Back in a confirmed frame: the next use may go.
  ASSERT_TRUE(mode->OnChannelData(0, matchinput::kControl, bytes.data(), bytes.size()));
  Frames(1);
  EXPECT_TRUE(mode->TriggerUltimateAction());
  EXPECT_EQ(CountUltimates(SentControl(*mode, bytes)), 1);
  mode->StopMission();
}

namespace {

// The shipped language library's texts, as the program's application
// answers them (the rest empty).
class CShippedStrings : public CEmptyAppResources {
 public:
  CShippedStrings() { m_loaded = m_language.LoadFile("Resource/language/Lang_english.dll"); }
  bool Loaded() const { return m_loaded; }
  const char16_t* GetResString(int id) override {
    m_buffer[0] = 0;
    m_language.LoadStringW(static_cast<uint32_t>(id), m_buffer, static_cast<int>(std::size(m_buffer)));
    return m_buffer;
  }

 private:
  yb::ResourceLibrary m_language;
  bool m_loaded = false;
  char16_t m_buffer[256] = {};
};

}  // namespace

// The scripted team mate of Goal with Sander and Assist Sander goes by the
// name of his record (string 4127) on the console, not by his actor id.
TEST_F(ShippedMissions, SanderIsNamedOnTheConsole) {
  CShippedStrings strings;
  ASSERT_TRUE(strings.Loaded());
  SetAppResources(&strings);
  struct SInstalled {
    ~SInstalled() { SetAppResources(nullptr); }
  } installed;
  const std::string name = yb::Utf16ToUtf8(GetResString(4127));
  EXPECT_FALSE(name.empty());
  for (const int32_t id : {1, 10}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(mode->StartMission(id));
    RunToProcess(true);
    const CMissionFigure* sander = mode->Figures()->Find("sander");
    ASSERT_NE(sander, nullptr);
    ASSERT_NE(sander->Body(), nullptr);
    EXPECT_EQ(mode->PlayerLabel(sander->Body()->Id()), name);
    mode->StopMission();
    Frames(1);
  }
}

// "Assist Sander": a pass from afar dies on its way and comes to rest out
// of Sander's reach. He waits at his place for a ball at his feet and the
// mission leaves a lost ball where it lies, so the notice bar tells the
// person, once and naming him, to fetch it; no notice while it rolls.
TEST_F(ShippedMissions, APassThatStopsShortOfSanderIsToldOnTheNoticeBar) {
  CShippedStrings strings;
  ASSERT_TRUE(strings.Loaded());
  SetAppResources(&strings);
  std::vector<std::u16string> hints;
  const SGuiServices before = GuiServices();
  SGuiServices s = before;
  s.PushNoticeHint = [&hints](const std::u16string& text) { hints.push_back(text); };
  SetGuiServices(s);
  struct SInstalled {
    SGuiServices services;
    ~SInstalled() {
      SetAppResources(nullptr);
      SetGuiServices(services);
    }
  } installed{before};
  const auto flat = [](const BrelVec3& a, const BrelVec3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
  // From the ball's spot the pass reaches him; from the own half it dies.
  for (const bool afar : {false, true}) {
    SCOPED_TRACE(afar ? "from the own half" : "from the spot");
    hints.clear();
    const CPlayer* sander = AssistSanderWithTheBall();
    ASSERT_NE(sander, nullptr);
    const CPlayer* self = mode->SelfPlayer();
    const CBall* ball = mode->Ball();
    if (afar) {
      const BrelVec3 back(-13.0f, 0.0f, 5.0f);
      ClickAt(back);
      for (int i = 0; i < 600 && flat(self->Position(), back) > 1.0f; ++i) Frames(1);
      ASSERT_EQ(ball->HolderId(), self->Id());
      ASSERT_GT(flat(self->Position(), sander->Position()), 22.0f);
    }
    CMatchPresentation pres;
    pres.Begin(*mode);
    PassTo(*sander);
    pres.Frame();
    bool rolled = false;
    for (int i = 0; i < 900 && hints.empty() && ball->HolderId() != sander->Id(); ++i) {
      Frames(1);
      pres.Frame();
      rolled = rolled || ball->Velocity().Length() > 0.01f;
    }
    EXPECT_TRUE(rolled);
    if (!afar) {
      EXPECT_EQ(ball->HolderId(), sander->Id());
      EXPECT_TRUE(hints.empty());
    } else {
      ASSERT_EQ(hints.size(), 1u);
      EXPECT_EQ(ball->HolderId(), -1);
      EXPECT_LT(ball->Velocity().Length(), 0.003f);  // told once it lies still
      EXPECT_GT(flat(ball->SimPosition(), sander->Position()), 3.5f);
      EXPECT_NE(hints[0].find(GetResString(4127)), std::u16string::npos) << yb::Utf16ToUtf8(hints[0]);
      // Told once: the ball lying there says nothing more.
      for (int i = 0; i < 120; ++i) {
        Frames(1);
        pres.Frame();
      }
      EXPECT_EQ(hints.size(), 1u);
      EXPECT_EQ(ball->HolderId(), -1);
    }
    pres.End();
    mode->StopMission();
    Frames(1);
  }
}

// Spicy's crates give their paste while the clock runs; once it is out
// (the mission task still has its last frames) a crate gives nothing.
TEST_F(ShippedMissions, NoCrateGivesItsPasteOnceTheClockIsOut) {
  ASSERT_TRUE(mode->StartMission(20));
  RunToProcess(true);
  CPlayer* self = mode->SelfPlayer();
  ASSERT_NE(self, nullptr);
  const auto onto = [&](const char* crate) {
    const IScriptObject* c = mode->Objects()->Find(crate);
    ASSERT_NE(c, nullptr);
    self->UpdateWorldMatrix();
    self->MoveBy(BrelVec3(c->Position().x, 0.0f, c->Position().z) - self->Position());
    self->UpdateWorldMatrix();
    Frames(1);
  };
  ASSERT_EQ(self->GetItemCount(), 0);
  onto("crate0");
  EXPECT_EQ(self->GetItemCount(), 1);
  // To the clock's last frame, standing still away from the crates.
  const BrelVec3 away = self->Position() + BrelVec3(0.0f, 0.0f, -6.0f);
  self->UpdateWorldMatrix();
  self->MoveBy(away - self->Position());
  self->UpdateWorldMatrix();
  for (int i = 0; i < 20000 && mode->ClockFrames() != 0 && mode->ProcessState() == kProcessRunning; ++i) Frames(1);
  ASSERT_EQ(mode->ClockFrames(), 0);
  ASSERT_EQ(mode->ProcessState(), kProcessRunning);
  onto("crate1");
  EXPECT_EQ(self->GetItemCount(), 1);
  mode->StopMission();
}

// Spicy plays without the ball (no ball spot): the hidden ball lies at
// its start, and the own player running over that spot does not take it.
TEST_F(ShippedMissions, SpicysHiddenBallIsTakenByNobody) {
  ASSERT_TRUE(mode->StartMission(20));
  RunToProcess(true);
  ASSERT_FALSE(mode->BallShown());
  const CPlayer* self = mode->SelfPlayer();
  const CBall* ball = mode->Ball();
  ASSERT_NE(self, nullptr);
  ASSERT_NE(ball, nullptr);
  const BrelVec3 spot = ball->SimPosition();
  // Across the spot, from his start behind it to a point beyond.
  ASSERT_LT(self->Position().x, spot.x - 2.0f);
  ClickAt(BrelVec3(spot.x + 3.0f, 0.0f, spot.z));
  float nearest = 1e9f;
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    const BrelVec3 d(self->Position().x - spot.x, 0.0f, self->Position().z - spot.z);
    nearest = std::min(nearest, d.Length());
    ASSERT_NE(ball->HolderId(), self->Id()) << "frame " << i;
  }
  EXPECT_LT(nearest, 0.6f);
  mode->StopMission();
}

namespace {
// The arrow keys under keyboard control; the pointer rests over nothing.
struct SMissionKeysHost : IOwnControlHost {
  void ReadFrame(SOwnControlFrame& f) override { f.controlType = 1; }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3&) override { return false; }
};

// Where a point shows in a camera's picture: x to the right, y up, each
// -1 to 1 across the picture; false behind the camera.
bool InPicture(const BrelCamera& camera, const BrelVec3& point, float& x, float& y) {
  const BrelMat4& m = camera.GetWorldMatrix();
  const BrelVec3 v = point - m.GetTranslation();
  const float depth = v.Dot(m.TransformVector(BrelVec3(0.0f, 0.0f, 1.0f)));
  if (depth <= 0.0f) return false;
  const float ty = std::tan(camera.GetFov() * 0.5f * BrelMath::M_DEG2RAD);
  x = v.Dot(m.TransformVector(BrelVec3(1.0f, 0.0f, 0.0f))) / depth / (ty * camera.GetAspect());
  y = v.Dot(m.TransformVector(BrelVec3(0.0f, 1.0f, 0.0f))) / depth / ty;
  return true;
}
}  // namespace

// Every shipped mission's process plays under the mission's side camera:
// behind the own player, looking down the pitch's length (the goals stand
// at either end of x) with him in the middle of the picture and the stands
// fading in front of it; the up arrow then runs him up the picture, as the
// movement axes of the own team's attack give it.
TEST_F(ShippedMissions, ThePlayCameraLooksDownThePitchAndUpRunsUpThePicture) {
  CModePresentation* shown = mode->BuildPresentation();
  ASSERT_NE(shown, nullptr);
  SMissionKeysHost keys;
  SFakeInput input;
  mode->SetControlHost(&keys);
  ASSERT_NE(mode->InputMap(), nullptr);
  mode->InputMap()->SetBuffers(input.Buffers());
  int ownSlot = -1;
  for (int i = 0; i < mode->World().SlotCount(); ++i)
    if (mode->World().Slot(i).playerId == 1) ownSlot = i;
  ASSERT_GE(ownSlot, 0);
  const auto step = [&] {
    mode->UpdateOwnControl();
    mode->SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
      EXPECT_TRUE(mode->OnChannelData(ownSlot, channel, data, size));
    });
    input.NextFrame();
    StepShown(*shown);
  };
  for (const int32_t id : {0, 1, 5, 10, 15, 20, 25, 30}) {
    SCOPED_TRACE(id);
    StartToProcess(id, step);
    if (HasFatalFailure()) return;
    // The camera settles on him.
    for (int i = 0; i < 30; ++i) step();
    const CGameCameraSet* cameras = shown->Cameras();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->CurrentKind(), kCamMissionSide);
    CGameCamera* camera = cameras->Current();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->Occluders().empty());
    // A goal's shots close in before the same stands and boards (without
    // them a shot after a goal stood inside a stand's wall).
    ASSERT_NE(cameras->Get(kCamGoal), nullptr);
    EXPECT_EQ(cameras->Get(kCamGoal)->Occluders().size(), camera->Occluders().size());
    BrelVec3 ahead = camera->GetWorldMatrix().TransformVector(BrelVec3(0.0f, 0.0f, 1.0f));
    ahead.y = 0.0f;
    ahead = ahead.Normalized();
    EXPECT_GT(std::abs(ahead.x), 0.999f) << ahead.x << ", " << ahead.z;
    const CPlayer* self = mode->SelfPlayer();
    ASSERT_NE(self, nullptr);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(InPicture(*camera, self->Position(), x, y));
    EXPECT_LT(std::abs(x), 0.1f);
    EXPECT_LT(std::abs(y), 0.1f);

    const BrelVec3 from = self->Position();
    input.Set('k', CInputMap::kKeyUp, true);
    for (int i = 0; i < 40; ++i) step();
    input.Set('k', CInputMap::kKeyUp, false);
    step();
    BrelVec3 ran = self->Position() - from;
    ran.y = 0.0f;
    EXPECT_GT(ran.Length(), 1.0f);
    EXPECT_GT(ran.Dot(ahead), 0.95f * ran.Length()) << ran.x << ", " << ran.z;
    // Where he started now shows under him, straight down the picture.
    float startX = 0.0f, startY = 0.0f, nowX = 0.0f, nowY = 0.0f;
    ASSERT_TRUE(InPicture(*camera, from, startX, startY));
    ASSERT_TRUE(InPicture(*camera, self->Position(), nowX, nowY));
    EXPECT_LT(startY, nowY - 0.05f);
    EXPECT_LT(std::abs(startX - nowX), 0.05f);
    mode->StopMission();
    step();
  }
  mode->SetControlHost(nullptr);
  mode->ReleasePresentation();
}

// Every shipped mission's closing view (its results over the mission
// camera, looking across the pitch from the own player's start) stands in
// front of the mission map's stands and boards, so it shows him on the
// pitch: it stood behind the side stand and showed its wall.
TEST_F(ShippedMissions, TheClosingViewShowsTheOwnPlayerOnThePitch) {
  CModePresentation* shown = mode->BuildPresentation();
  ASSERT_NE(shown, nullptr);
  const auto step = [&] { StepShown(*shown); };
  for (const int32_t id : {0, 1, 5, 10, 15, 20, 25, 30}) {
    SCOPED_TRACE(id);
    StartToProcess(id, step);
    if (HasFatalFailure()) return;
    mode->ShowResult();
    for (int i = 0; i < 60; ++i) step();
    const CGameCameraSet* cameras = shown->Cameras();
    ASSERT_NE(cameras, nullptr);
    ASSERT_EQ(cameras->CurrentKind(), kCamMission);
    CGameCamera* camera = cameras->Current();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(camera->Occluders().empty());
    const CPlayer* self = mode->SelfPlayer();
    ASSERT_NE(self, nullptr);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(InPicture(*camera, self->Position(), x, y));
    EXPECT_LT(std::abs(x), 0.5f);
    EXPECT_LT(std::abs(y), 0.5f);
    // Nothing stands between the eye and him, nor round the eye.
    const BrelVec3 chest = self->Position() + BrelVec3(0.0f, 1.0f, 0.0f);
    const BrelNode* before = camera->OccluderBefore(chest);
    EXPECT_EQ(before, nullptr) << (before ? before->GetName().c_str() : "");
    const BrelVec3 eye = camera->GetWorldMatrix().GetTranslation();
    for (const SCameraOccluder& o : camera->Occluders())
      EXPECT_FALSE(BrelAABB::FromTransformedAABB(o.box, o.node->GetWorldMatrix()).Contains(eye))
          << o.node->GetName().c_str();
    mode->StopMission();
    step();
  }
  mode->ReleasePresentation();
}

// The pitch's bounds hold in every shipped mission: clicks far out through
// the stands on each side and past a goal run the own player to the fence
// round the pitch (a little past the goal lines and the touch lines) and
// no further; the process runs on.
TEST_F(ShippedMissions, ThePitchsBoundsHoldTheOwnPlayer) {
  for (const int32_t id : {0, 1, 5, 10, 15, 20, 25, 30}) {
    SCOPED_TRACE(id);
    SetUp();
    ASSERT_TRUE(mode->StartMission(id));
    RunToProcess(true);
    float farthestZ = 0.0f;
    for (const BrelVec3& p : {BrelVec3(0, 0, 60), BrelVec3(60, 0, 0), BrelVec3(-60, 0, -60)}) {
      ClickAt(p);
      farthestZ = 0.0f;
      for (int f = 0; f < 12 * mode->Fps() && mode->ProcessState() == kProcessRunning; ++f) {
        Frames(1);
        const BrelVec3 at = mode->SelfPlayer()->Position();
        ASSERT_LE(std::fabs(at.x), 22.0f) << "frame " << f;
        ASSERT_LE(std::fabs(at.z), 13.0f) << "frame " << f;
        farthestZ = std::max(farthestZ, std::fabs(at.z));
      }
    }
    // He reached the fence toward the last click (he was not held back); a
    // goal of the opponent's meanwhile puts him back on his spot, so the
    // leg's farthest point is judged, not where he ends.
    EXPECT_GT(farthestZ, 12.0f);
  }
}

// SHOOT's target box on the grass is where Space scores: from a spot near
// each of its corners and from its middle the auto-shoot (aimed by itself,
// with nobody in goal, at the half of the goal it then turns away from, so
// it leaves turned back across the mouth) wins the five goals in at most
// ten shots, the ball fetched back after each goal and each miss.
TEST_F(ShippedMissions, AutoShootScoresFromInsideItsTargetBox) {
  const float a = yb::render::kTargetBoxHalfAcross - 0.4f, d = yb::render::kTargetBoxHalfDeep - 0.4f;
  for (const auto& [x, z] : {std::pair{0.0f, 0.0f}, {a, d}, {-a, d}, {a, -d}, {-a, -d}}) {
    SetUp();
    ASSERT_TRUE(mode->StartMission(5));
    const CMissionProcessInfo* process = mode->Processes().Process(0);
    ASSERT_NE(process, nullptr);
    const auto box = std::find_if(process->effects.begin(), process->effects.end(),
                                  [](const SMissionEffectInfo& e) { return e.name == "eff_target_box"; });
    ASSERT_NE(box, process->effects.end());
    const BrelVec3 deep(BrelMath::Sin(box->yaw), 0.0f, BrelMath::Cos(box->yaw));
    const BrelVec3 across(deep.z, 0.0f, -deep.x);
    const BrelVec3 spot = box->position + across * x + deep * z;
    SCOPED_TRACE(testing::Message() << "from " << spot.x << ", " << spot.z);
    RunToProcess(true);
    const CPlayer* self = mode->SelfPlayer();
    const CBall* ball = mode->Ball();
    int kicks = 0, wait = 0;
    bool carrying = false;
    // The mission's clock: its Time in hundredths.
    const int32_t limit = mode->GetMissionRecord().Time * mode->Fps() / 100;
    for (int f = 0; f < limit && mode->ProcessState() == kProcessRunning; ++f) {
      if (wait > 0) {
        --wait;
        Frames(1);
        continue;
      }
      const BrelVec3 me = self->Position();
      const float dx = me.x - spot.x, dz = me.z - spot.z;
      if (ball->HolderId() != self->Id()) {
        carrying = false;
        // A step past the ball, as a person runs through it: stood on its
        // spot he never has it before him.
        BrelVec3 through = ball->SimPosition() - me;
        through.y = 0.0f;
        const float l = through.Length();
        ClickAt(ball->SimPosition() + (l > 0.01f ? through * (1.0f / l) : BrelVec3(1.0f, 0.0f, 0.0f)));
        wait = 10;
      } else if (dx * dx + dz * dz < 1.0f) {  // he stops with the ball on the spot
        Send(kCmdKick, BrelVec3(), 0);  // Space
        ++kicks;
        carrying = false;
        wait = 120;
      } else if (!carrying) {
        ClickAt(spot);
        carrying = true;
      } else {
        Frames(1);
      }
    }
    EXPECT_EQ(mode->Run().goals[0], 5) << kicks << " shots";
    EXPECT_LE(kicks, 10);
    mode->StopMission();
  }
}
