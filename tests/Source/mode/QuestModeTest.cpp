// The quest mode: the counters' rule, the set-up from the quest record
// (refusal, computer players by team), and the sample quests played
// headless to their end messages and result effects.
#include "mode/QuestMode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Ai/AIConfig.h"
#include "Ai/AIManager.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/GameCamera.h"
#include "game/MatchInput.h"
#include "loading/MatchStart.h"
#include "mode/MatchKeys.h"
#include "present/GameModePresentation.h"
#include "QuestTestSource.h"
#include "Source/data/DataTestSupport.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

TEST(QuestCountersTest, ReportsMoveTheirCountersAndTheDifferences) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> reports;
    std::vector<std::pair<int, int32_t>> expect;  // counter, value
  } cases[] = {
      {{{1, 1}, {13, 0}}, {{1, 1}, {19, 1}, {0, 1}}},            // Blue 1, Red 0: "win" already met
      {{{1, 0}, {13, 2}}, {{13, 2}, {19, -2}, {0, 0}}},          // Blue 0, Red 2
      {{{2, 3}, {14, 1}}, {{2, 3}, {14, 1}, {20, 2}}},           // passes and the difference
      {{{18, 2}, {6, 1}}, {{18, 2}, {6, 1}, {24, -1}}},
      {{{0, 7}}, {{0, 7}, {19, 0}}},                             // type 0 only sets the lead
      {{{25, 4}, {26, 4}, {-1, 4}}, {{0, 0}, {19, 0}, {24, 0}}},  // outside 0..18: nothing
  };
  for (const Case& c : cases) {
    SQuestCounters q;
    for (auto [type, amount] : c.reports) q.Add(type, amount);
    for (auto [i, v] : c.expect) EXPECT_EQ(q.value[i], v) << "counter " << i;
  }
  SQuestCounters q;
  EXPECT_EQ(q.Add(1, 2), 2);    // the goal difference
  EXPECT_EQ(q.Add(13, 3), -1);
  EXPECT_EQ(q.Add(4, 5), 5);    // the amount
}

struct CRecordingQuestClient : IQuestClient {
  std::vector<std::string> sent;
  int32_t CurrentCharacterId() override { return 42; }
  int32_t OnlineFrames() override { return 1200; }
  void SendQuestStart(int32_t c, int32_t q) override { Log("807e", c, q, 0); }
  void SendQuestUpdate(int32_t c, int32_t q, int32_t v) override { Log("807c", c, q, v); }
  void SendQuestFailed(int32_t c, int32_t q) override { Log("8080", c, q, 0); }
  void SendQuestGiveUp(int32_t c, int32_t q) override { Log("8081", c, q, 0); }
  void SendGameEnd() override { sent.push_back("end"); }
  void ShowNotice(int32_t id) override { sent.push_back("notice " + std::to_string(id)); }
  bool CharacterDataReceived() override { return characterData; }
  bool QuestRecordsReceived() override { return questRecords; }
  void ClearQuestRecordsReceived() override { questRecords = false; }
  void RequestCharacterData() override {
    characterData = false;
    sent.push_back("3015");
  }
  bool characterData = true, questRecords = true;
  void Log(const char* m, int32_t c, int32_t q, int32_t v) {
    sent.push_back(std::string(m) + " " + std::to_string(c) + " " + std::to_string(q) + " " + std::to_string(v));
  }
};

class QuestMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(YB_SOURCE_DIR);
    ASSERT_TRUE(tables.Load());
    mode.SetClient(&client);
    mode.SetSource(tables.Source());
  }
  bool Start(int32_t questId) {
    if (!mode.InitQuestGame(questId)) return false;
    SMatchSetup s;
    s.slots = {{1, 0}};
    s.ownId = 1;
    s.seed = 4;
    mode.EnterMatch();
    if (!mode.CreateWorld(s, *mode.WorldBuilder())) return false;
    mode.LinkScene();
    return true;
  }
  void RunToEnd(int limit) {
    for (int i = 0; i < limit && mode.Phase() != kPhaseEnded; ++i) StepFrame(mode, nullptr, true);
  }
  bool Sent(const std::string& m) const { return std::find(client.sent.begin(), client.sent.end(), m) != client.sent.end(); }

  SShippedQuestTables tables;
  CQuestList& list = tables.list;
  std::map<std::string, SQuestAttribute>& attributes = tables.attributes;
  std::map<std::string, SQuestAttribute>& aiAttributes = tables.aiAttributes;
  std::map<std::string, SQuestAvatar>& avatars = tables.avatars;
  CRecordingQuestClient client;
  CQuestMode mode;
};

// The quest's cameras answer the normal match's camera keys: F1 turns
// through the side, tracking and follow cameras, Home shows the whole
// pitch and Home again goes back.
TEST_F(QuestMatch, TheCameraKeysTurnTheQuestsCameras) {
  ASSERT_TRUE(Start(1));
  CModePresentation* scene = mode.BuildPresentation();
  ASSERT_NE(scene, nullptr);
  int pressed = -1;
  mode.Keys().Services().trigger = [&](int code) -> uint8_t { return code == pressed ? kKeyTrigPressed : 0; };
  mode.Keys().Services().topDuration = [] { return 5000u; };
  const auto press = [&](int code) {
    pressed = code;
    mode.Update();
    pressed = -1;
    mode.Update();
  };
  scene->SelectCamera(kCamTeamSide);
  for (const int32_t want : {kCamTracking, kCamFollow, kCamTeamSide}) {
    press(kScanF1);
    EXPECT_EQ(scene->Cameras()->CurrentKind(), want);
  }
  press(kScanHome);
  EXPECT_EQ(scene->Cameras()->CurrentKind(), kCamTop);
  press(kScanHome);
  EXPECT_EQ(scene->Cameras()->CurrentKind(), kCamTeamSide);
  mode.ReleasePresentation();
}

TEST_F(QuestMatch, MissingRecordsRefuseTheQuest) {
  EXPECT_FALSE(mode.InitQuestGame(99));
  EXPECT_EQ(mode.CurrentQuestId(), -1);
  EXPECT_TRUE(Sent("notice " + std::to_string(CQuestMode::kQuestRefusedNotice)));
  list.Find(1)->m_strObjective = "no such objectives";
  EXPECT_FALSE(mode.InitQuestGame(1));
  EXPECT_EQ(mode.CurrentQuestId(), -1);
}

TEST_F(QuestMatch, ComputerPlayersTakeTheSlotsOfTheirTeam) {
  CQuestData* q = list.Find(2);
  q->m_vecAI.assign(4, CQuestAIInfo{});  // four of team 0 beside the player in slot 0
  q->m_vecAI.push_back(CQuestAIInfo{});
  q->m_vecAI.back().m_nTeam = 1;
  ASSERT_TRUE(mode.InitQuestGame(2));
  ASSERT_EQ(mode.QuestSlots().size(), 3u);  // slots 2 and 4, then 1; two dropped
  EXPECT_EQ(mode.QuestSlots()[0].team, 0);
  EXPECT_EQ(mode.QuestSlots()[1].team, 0);
  EXPECT_EQ(mode.QuestSlots()[2].team, 1);
}

TEST_F(QuestMatch, TimedQuestIsJudgedWhenTheTimeIsUp) {
  list.Find(1)->m_nGameTime = 2;  // seconds
  ASSERT_TRUE(Start(1));
  EXPECT_TRUE(Sent("807e 42 1 0"));
  // Level from the preset: no lead yet.
  EXPECT_EQ(mode.Counters().value[19], 0);
  EXPECT_FALSE(mode.ObjectivesMet());
  EXPECT_GT(mode.World().ActorCount(), 3u);
  mode.MatchEvent(1, true);  // a goal of the own side, as a player reports it
  mode.MatchEvent(13, false);  // an invalid report counts nothing
  EXPECT_TRUE(mode.ObjectivesMet());
  RunToEnd(60 * 10);
  ASSERT_EQ(mode.Phase(), kPhaseEnded);
  EXPECT_TRUE(Sent("807c 42 1 0"));
  EXPECT_FALSE(Sent("8080 42 1 0"));
  ASSERT_EQ(mode.ResultEffects().size(), 2u);
  EXPECT_STREQ(mode.ResultEffects()[0].name, "eff_mission_completed01");
  client.questRecords = true;  // the server's answer to the end
  // The effects first; the result screen 3 s before the (3 s longer) result
  // phase ends, once, with the effects gone.
  int screens = 0;
  mode.onResult = [&] { ++screens; };
  int frames = 0;
  for (; frames < 60 * 20 && !mode.ResultScreenShown(); ++frames) StepFrame(mode, nullptr, true);
  EXPECT_EQ(screens, 1);
  EXPECT_NEAR(frames, mode.ResultScreenFrame(), 2);
  EXPECT_TRUE(mode.ResultEffects().empty());
  for (int i = 0; i < 10; ++i) StepFrame(mode, nullptr, true);
  EXPECT_EQ(screens, 1);
}

// The period plan runs on the quest's clock, one period without a break
// or red-zone countdown, whatever the room's set-up said; the intro's six
// seconds are inside the clock, as a match's are.
TEST_F(QuestMatch, ThePeriodPlanTakesTheQuestsClock) {
  list.Find(1)->m_nGameTime = 10;
  ASSERT_TRUE(mode.InitQuestGame(1));
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.ownId = 1;
  s.matchFrames = 300 * s.fps;
  s.halfTime = true;
  s.countdown = true;
  s.singlePeriod = false;
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  const SPeriodPlan& plan = mode.World().Plan();
  EXPECT_EQ(plan.matchFrames, 10 * s.fps);
  EXPECT_TRUE(plan.intro);
  EXPECT_EQ(plan.playFrames, 4 * s.fps);
  EXPECT_EQ(plan.halfFrames, 4 * s.fps);
  EXPECT_EQ(plan.breakFrames, 0);
  EXPECT_EQ(plan.countdownFrames, 0);
  EXPECT_TRUE(plan.singlePeriod);
}

TEST_F(QuestMatch, TimedQuestFailsWithoutItsObjectives) {
  list.Find(1)->m_nGameTime = 1;
  ASSERT_TRUE(Start(1));
  RunToEnd(60 * 10);
  ASSERT_EQ(mode.Phase(), kPhaseEnded);
  EXPECT_TRUE(Sent("8080 42 1 0"));
  EXPECT_FALSE(Sent("807c 42 1 0"));
  ASSERT_EQ(mode.ResultEffects().size(), 1u);
  EXPECT_STREQ(mode.ResultEffects()[0].name, "eff_mission_failed");
}

TEST_F(QuestMatch, UntimedQuestEndsAsSoonAsItsObjectivesAreMet) {
  // Quest 2: "own goals == 1", from its 0:0. The opponents' goal before
  // it takes nothing away: the side's first goal wins, as its text says.
  ASSERT_TRUE(Start(2));
  for (int i = 0; i < 30; ++i) StepFrame(mode, nullptr, true);
  mode.MatchEvent(13, true);
  StepFrame(mode, nullptr, true);
  EXPECT_NE(mode.Phase(), kPhaseEnded);
  mode.MatchEvent(1, true);
  StepFrame(mode, nullptr, true);
  EXPECT_EQ(mode.Phase(), kPhaseEnded);
  EXPECT_TRUE(Sent("807c 42 2 20"));  // with the online seconds
  EXPECT_TRUE(Sent("end"));
}

// Each shipped quest without a clock can be won as it stands: from its
// preset score the own side's goals meet its objectives (it would never end
// otherwise).
TEST_F(QuestMatch, EveryShippedUntimedQuestCanBeWon) {
  int untimed = 0;
  for (const auto& [id, q] : list.m_mapQuestList) {
    if (q.m_nFinishedType == 1) continue;
    ++untimed;
    SCOPED_TRACE(id);
    client.sent.clear();
    ASSERT_TRUE(Start(id));
    StepFrame(mode, nullptr, true);
    EXPECT_NE(mode.Phase(), kPhaseEnded);
    for (int goals = 0; goals < 5 && mode.Phase() != kPhaseEnded; ++goals) {
      mode.MatchEvent(1, true);
      StepFrame(mode, nullptr, true);
    }
    EXPECT_EQ(mode.Phase(), kPhaseEnded);
    EXPECT_TRUE(Sent("807c 42 " + std::to_string(id) + " 20"));
  }
  EXPECT_GT(untimed, 0);
}

// A quest on its clock is judged when the time is up: from its preset score
// a few goals of the own side meet its objectives ("No Hands, No Items"
// starts at 1:1 and wants the goal difference at 2, not the lead flag).
TEST_F(QuestMatch, EveryShippedTimedQuestCanBeWonByGoals) {
  int timed = 0;
  for (const auto& [id, q] : list.m_mapQuestList) {
    if (q.m_nFinishedType != 1) continue;
    ++timed;
    SCOPED_TRACE(id);
    ASSERT_TRUE(Start(id));
    EXPECT_EQ(mode.Counters().value[19], q.m_nBlue - q.m_nRed);
    int goals = 0;
    for (; goals < 5 && !mode.ObjectivesMet(); ++goals) mode.MatchEvent(1, true);
    EXPECT_TRUE(mode.ObjectivesMet());
    if (id == 3) EXPECT_EQ(goals, 2);
  }
  EXPECT_GT(timed, 0);
}

TEST_F(QuestMatch, GivingUpFailsEvenWithObjectivesMet) {
  list.Find(2)->m_nBlue = 0;
  list.Find(2)->m_nRed = 0;
  ASSERT_TRUE(Start(2));
  mode.EndQuest();
  EXPECT_TRUE(mode.Ended());
  EXPECT_TRUE(Sent("8081 42 2 0"));
  EXPECT_EQ(mode.Phase(), kPhaseEnded);
  ASSERT_EQ(mode.ResultEffects().size(), 1u);
  EXPECT_STREQ(mode.ResultEffects()[0].name, "eff_mission_failed");
  mode.EndQuest();  // once only
  EXPECT_EQ(std::count(client.sent.begin(), client.sent.end(), "8081 42 2 0"), 1);
}

TEST_F(QuestMatch, TheQuestPlayerEntryOverridesAttributesAndItems) {
  list.Find(1)->m_nBlue = 2;  // a preset score of its own
  list.Find(1)->m_nRed = 1;
  ASSERT_TRUE(Start(1));  // player entry: attribute set "1", item set "1"
  const auto* self = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(1));
  ASSERT_NE(self, nullptr);
  EXPECT_FLOAT_EQ(self->Attribute(0).base, attributes.at("1").value[0]);
  EXPECT_FLOAT_EQ(self->Attribute(2).base, attributes.at("1").value[2]);
  ASSERT_EQ(self->GetItemCount(), 3);
  EXPECT_EQ(self->GetItemAt(0)->id, 6001);
  // Skill set "1": Z and X, no C, and the ultimate action.
  const SQuestLoadout& p = mode.PlayerLoadout();
  ASSERT_TRUE(p.skillsSet);
  EXPECT_EQ(p.specials[0], 7004);
  EXPECT_EQ(p.specials[1], 7002);
  EXPECT_EQ(p.specials[2], 0);
  EXPECT_EQ(self->GetUltimateActionId(), 7101);
  EXPECT_TRUE(p.lookSet);  // the boy's avatar "1"
  EXPECT_EQ(p.look[0], avatars.at("1").value[0]);
  // The computer defender: its attribute set, items and style.
  ASSERT_EQ(mode.QuestSlots().size(), 1u);
  const auto* ai = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(mode.QuestSlots()[0].playerId));
  ASSERT_NE(ai, nullptr);
  EXPECT_FLOAT_EQ(ai->Attribute(6).base, aiAttributes.at("1").value[6]);
  ASSERT_EQ(ai->GetItemCount(), 3);
  EXPECT_EQ(ai->GetItemAt(2)->id, 6003);
  // Named as the quest names him, wherever the match shows him.
  EXPECT_EQ(ai->GetDisplayName(), "Rookie Defender");
  EXPECT_EQ(mode.PlayerLabel(mode.QuestSlots()[0].playerId), "Rookie Defender");
  ASSERT_EQ(mode.SeatLoadouts().size(), 1u);
  EXPECT_EQ(mode.SeatLoadouts()[0].style, 1);
  EXPECT_EQ(mode.SeatLoadouts()[0].emblems[0], 2101);
  // The preset score is on the score plate from the start.
  EXPECT_EQ(mode.World().Flow().score[0], 2);
  EXPECT_EQ(mode.World().Flow().score[1], 1);
}

// The quest's player-function rules bind the person, not the computer
// players: "No Hands, No Items" (function "3") refuses items, special and
// ultimate actions; "First Touch" (function "1") allows everything.
TEST_F(QuestMatch, TheQuestsFunctionRulesRefuseThePersonsActions) {
  ASSERT_TRUE(Start(3));
  EXPECT_TRUE(mode.ActionAllowed(0, false));
  EXPECT_TRUE(mode.ActionAllowed(5, false));
  for (int refused : {6, 7, 8}) EXPECT_FALSE(mode.ActionAllowed(refused, false)) << refused;
  auto* self = dynamic_cast<CPlayer*>(mode.World().FindPlayer(1));
  ASSERT_NE(self, nullptr);
  ASSERT_GT(self->GetItemCount(), 0);
  const int32_t item = self->GetItemAt(0)->id;
  EXPECT_EQ(self->ApplyItemEffect(item), 5);  // refused: the item stays
  EXPECT_EQ(self->GetItemAt(0)->id, item);
  ASSERT_EQ(mode.QuestSlots().size(), 1u);
  auto* ai = dynamic_cast<CPlayer*>(mode.World().FindPlayer(mode.QuestSlots()[0].playerId));
  ASSERT_NE(ai, nullptr);
  ASSERT_GT(ai->GetItemCount(), 0);
  EXPECT_NE(ai->ApplyItemEffect(ai->GetItemAt(0)->id), 5);

  ASSERT_TRUE(mode.InitQuestGame(1));
  for (int code = 0; code <= 8; ++code) EXPECT_TRUE(mode.ActionAllowed(code, false)) << code;
}

// The program's path: without a source of its own the quest mode asks the
// data manager, loaded from Resource, for the quest's rules and objectives.
class QuestOnDataManager : public QuestMatch {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(YB_RESOURCE_DIR, dir.File("Resource"));
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    new CGameSetting();
    data = new CGameDataManager(dir.Path());
    mode.SetClient(&client);
  }
  void TearDown() override {
    delete data;
    g_pGameDataManager = nullptr;
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
    std::filesystem::current_path(old);
  }
  datatest::ScratchDir dir;
  std::filesystem::path old;
  CGameDataManager* data = nullptr;
};

TEST_F(QuestOnDataManager, TheDataManagerJudgesTheQuest) {
  data->m_eGameModeKind = GAMEMODE_QUEST;
  ASSERT_TRUE(Start(3));  // "No Hands, No Items" at 1:1, wanting a goal difference of 2
  for (int refused : {6, 7, 8}) EXPECT_FALSE(mode.ActionAllowed(refused, false)) << refused;
  EXPECT_TRUE(mode.ActionAllowed(1, false));
  auto* self = dynamic_cast<CPlayer*>(mode.World().FindPlayer(1));
  ASSERT_NE(self, nullptr);
  ASSERT_GT(self->GetItemCount(), 0);
  EXPECT_EQ(self->ApplyItemEffect(self->GetItemAt(0)->id), 5);
  uint8_t met[SQuestObjectives::kCount];
  mode.MatchEvent(1, true);
  EXPECT_FALSE(mode.ObjectivesMet(met));
  mode.MatchEvent(1, true);
  EXPECT_TRUE(mode.ObjectivesMet(met));
  // The rules bind only in the quest mode.
  data->m_eGameModeKind = GAMEMODE_MATCH;
  EXPECT_TRUE(mode.ActionAllowed(6, false));
}

// The quest's start carries the match items of its records: the items its
// player entry gives can be used.
TEST_F(QuestMatch, TheQuestStartCarriesUsableItems) {
  ASSERT_TRUE(mode.InitQuestGame(1));
  CMatchSetup records;
  records.Player(0).playerId = 1;
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.ownId = 1;
  s.seed = 4;
  s.items = ModeMatchItems(4, records, {});
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  auto* self = dynamic_cast<CPlayer*>(mode.World().FindPlayer(1));
  ASSERT_NE(self, nullptr);
  ASSERT_EQ(self->GetItemCount(), 3);
  EXPECT_EQ(self->ApplyItemEffect(self->GetItemAt(0)->id), 0);
  EXPECT_EQ(self->GetItemCount(), 2);
}

// A computer player's loadout by the mode values of the records its entry
// names; the local player's values stand in for modes 2 and 3.
TEST(QuestLoadoutTest, ComputerPlayerRecordsByMode) {
  std::map<std::string, SQuestAttribute> attrs;
  for (int type = 0; type <= 3; ++type) {
    SQuestAttribute& a = attrs[std::to_string(type)];
    a.Type = type;
    for (int i = 0; i < 12; ++i) a.value[i] = 2.0f, a.level[i] = 1;
  }
  std::map<std::string, SQuestAvatar> avatars;
  for (int type = 0; type <= 2; ++type) {
    SQuestAvatar& a = avatars[std::to_string(type)];
    a.Type = type;
    a.Sex = 2;
    a.value[0] = 777;
  }
  std::map<std::string, SQuestItem> items;
  items["1"] = {"1", {6001, 6002, 0}, 1};
  items["2"] = {"2", {6009, 0, 0}, 2};
  SQuestLoadoutTables t;
  t.aiAttribute = In(attrs);
  t.aiAvatar = In(avatars);
  t.aiItem = In(items);
  SQuestLocal local;
  for (int i = 0; i < 12; ++i) local.attributes[i] = 10.0f, local.look[i] = 555;
  local.items[0] = 6100;
  const float defaults[12] = {25, 100, 50, 100, 1.1f, 0.2f, 1.4f, 0.2f, 1, 3, 3, 500};
  auto draw = [] { return 8; };
  struct Case {
    const char* attribute;
    float attribute0;
    const char* avatar;
    int32_t look0, look1, sex;
    const char* item;
    int32_t item0;
  } cases[] = {
      {"0", 25.0f, "0", 15000, 51002, 2, "0", 0},     // defaults; built-in girl's look
      {"1", 2.0f, "1", 777, 0, 2, "1", 6001},         // the records' own
      {"2", 10.0f, "2", 555, 555, 2, "2", 6100},      // the local player's
      {"3", 21.0f, "missing", 10000, 50002, 1, "missing", 0},  // scaled and shifted; no avatar: a boy
  };
  for (const Case& c : cases) {
    CQuestAIInfo e;
    e.m_strAttributeIndex = c.attribute;
    e.m_strAvatar = c.avatar;
    e.m_strItem = c.item;
    e.m_strAIStyle = "12";
    const SQuestLoadout l = QuestAILoadout(e, t, local, defaults, draw);
    SCOPED_TRACE(c.attribute);
    EXPECT_FLOAT_EQ(l.attributes[0], c.attribute0);
    EXPECT_EQ(l.look[0], c.look0);
    EXPECT_EQ(l.look[1], c.look1);
    EXPECT_EQ(l.sex, c.sex);
    EXPECT_EQ(l.itemsSet, c.item0 != 0);
    EXPECT_EQ(l.items[0], c.item0);
    EXPECT_EQ(l.style, 12);
  }
}

// The result phase stands while the refresh after the end is out (the
// quest records the end cleared, the character record the paid end asks
// for), and goes on once both have come; a server that never answers holds
// it ten seconds at most.
TEST_F(QuestMatch, TheResultPhaseWaitsForTheRefreshAfterTheEnd) {
  struct Case {
    int answerAt;  // frames after the end; -1 never
    int32_t waited;
  } cases[] = {{45, 46}, {-1, CQuestMode::kRefreshWaitSeconds * 60}};  // the ending step waits too
  for (const Case& c : cases) {
    CRecordingQuestClient quiet;
    mode.SetClient(&quiet);
    list.Find(2)->m_nBlue = 0;
    list.Find(2)->m_nRed = 0;
    ASSERT_TRUE(Start(2));
    bool returned = false;
    mode.onReturn = [&](int32_t) { returned = true; };
    mode.MatchEvent(1, true);
    StepFrame(mode, nullptr, true);
    ASSERT_EQ(mode.Phase(), kPhaseEnded);
    EXPECT_FALSE(quiet.questRecords);
    int frames = 0, screenAt = -1;
    for (; frames < 60 * 40 && !returned; ++frames) {
      if (frames == 20 && c.answerAt >= 0) {
        // The paid end: the handler asks for the quest records, the mode
        // for the character record, once a match.
        mode.RequestSelfCharacterData();
        mode.RequestSelfCharacterData();
        EXPECT_EQ(std::count(quiet.sent.begin(), quiet.sent.end(), "3015"), 1);
      }
      if (frames == c.answerAt - 10) quiet.questRecords = true;  // the character record is still out
      if (frames == c.answerAt) quiet.characterData = true;
      if (frames < 40) { EXPECT_LE(mode.World().Flow().afterMatchCounter, 1) << "frame " << frames; }
      StepFrame(mode, nullptr, true);
      if (screenAt < 0 && mode.ResultScreenShown()) screenAt = frames;
    }
    EXPECT_TRUE(returned) << "answer at " << c.answerAt;
    EXPECT_EQ(mode.RefreshWaitFrames(), c.waited);
    EXPECT_NEAR(screenAt, c.waited + mode.ResultScreenFrame(), 2);
    mode.SetClient(&client);
  }
}

// The result screen stands before the fade while it is up: until its
// Close, or for the reading time at most; the way back follows either way.
TEST_F(QuestMatch, TheResultScreenStandsUntilClosedBeforeTheFade) {
  struct Case {
    int closeAfter;  // frames after the screen showed; -1 never
  } cases[] = {{150}, {-1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Start(1));
    client.characterData = true;
    bool returned = false, open = false;
    mode.onReturn = [&](int32_t) { returned = true; };
    mode.onResult = [&] { open = true; };
    mode.resultOpen = [&] { return open; };
    mode.MatchEvent(1, true);
    mode.EndGame(kResultNormal);
    client.questRecords = true;  // the server's answer to the end
    int frames = 0, shownAt = -1, fadeAt = -1;
    for (; frames < 60 * 60 && !returned; ++frames) {
      if (shownAt >= 0 && frames == shownAt + c.closeAfter) open = false;  // Close pressed
      StepFrame(mode, nullptr, true);
      if (shownAt < 0 && mode.ResultScreenShown()) shownAt = frames;
      if (fadeAt < 0 && mode.World().Flow().resultFadePending == 0) fadeAt = frames;
    }
    ASSERT_TRUE(returned);
    ASSERT_GE(shownAt, 0);
    const int read = c.closeAfter >= 0 ? c.closeAfter : CQuestMode::kResultReadSeconds * 60;
    // Closed: the fade follows the Close; left up: the phase's own two
    // seconds between the screen and the fade, then the reading time.
    EXPECT_NEAR(fadeAt - shownAt, c.closeAfter >= 0 ? read : 2 * 60 + read, 3) << c.closeAfter;
    if (c.closeAfter < 0) EXPECT_EQ(mode.ResultReadFrames(), read);
    mode.resultOpen = nullptr;
    mode.onResult = nullptr;
  }
}

TEST_F(QuestMatch, CountersAreInTheSnapshot) {
  ASSERT_TRUE(Start(1));
  for (int i = 0; i < 10; ++i) StepFrame(mode, nullptr, true);
  CStateWriter saved;
  mode.World().Save(saved);
  const uint64_t hash = mode.World().Hash();
  mode.MatchEvent(2, true);
  EXPECT_EQ(mode.Counters().value[20], 1);
  EXPECT_NE(mode.World().Hash(), hash);
  ASSERT_TRUE(mode.World().Restore(saved.Bytes().data(), saved.Size()));
  EXPECT_EQ(mode.Counters().value[20], 0);
  EXPECT_EQ(mode.World().Hash(), hash);
}

}  // namespace

// "First Touch" as a person plays it with the match's controls: he runs to
// the ball, dribbles at the other goal and shoots from near it; against
// its one computer defender (the lowest entry of the computer-player
// table) he plays with the quest's player entry, scores (the quest's
// objective) and outscores the defender in the three minutes, also when he
// gives a new command only every 0.4 s (against the base entry's defender
// such a person lost some of these matches).
TEST_F(QuestMatch, APersonScoresInTheFirstQuestWithTheControls) {
  const uint32_t periods[] = {8, 24};
  const uint32_t seeds[] = {4, 5, 6};
  for (uint32_t period : periods)
  for (uint32_t seed : seeds) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", a command every " << period << " frames");
    ASSERT_TRUE(mode.InitQuestGame(1));
    SMatchSetup s;
    s.slots = {{1, 0}};
    s.ownId = 1;
    s.seed = seed;
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
    mode.LinkScene();
    const auto* self = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(1));
    ASSERT_NE(self, nullptr);
    // The quest's player entry: the settings' run speeds; its defender the
    // table's lowest entry.
    EXPECT_FLOAT_EQ(self->GetAttribute(6), 1.4f);
    EXPECT_FLOAT_EQ(self->GetAttribute(4), 1.1f);
    const auto* defender = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(1000));
    ASSERT_NE(defender, nullptr);
    EXPECT_FLOAT_EQ(defender->GetAttribute(6), 1.3f);
    EXPECT_FLOAT_EQ(defender->GetAttribute(4), 1.0f);
    for (uint32_t frame = 1; frame < 200u * 60u && mode.Phase() != kPhaseEnded; ++frame) {
      SMatchFrameInput in;
      in.frame = frame;
      const auto* ball = dynamic_cast<const CBall*>(mode.World().Ball());
      if (ball != nullptr && frame % period == 0) {
        SMatchCommand& c = in.slots[0].control[in.slots[0].controlCount++];
        c.playerId = 1;
        const BrelVec3 b = ball->SimPosition(), me = self->Position();
        BrelVec3 goal(0.0f, 0.0f, 20.0f);
        for (size_t g = 0; g < ball->Gates().size(); ++g)
          if (ball->GateTeam(g) != 0) goal = ball->Gates()[g].position;
        const float dx = goal.x - me.x, dz = goal.z - me.z;
        if (ball->HolderId() == 1 && dx * dx + dz * dz < 100.0f) {
          c.kind = kCmdShoot;
          c.flag = 1;
          const float aim[3] = {goal.x, 0.0f, goal.z};
          c.SetPoint(aim);
        } else {
          c.kind = kCmdRunTo;
          const float to[3] = {ball->HolderId() == 1 ? goal.x : b.x, 0.0f, ball->HolderId() == 1 ? goal.z : b.z};
          c.SetPoint(to);
        }
      }
      StepFrame(mode, &in, true);
    }
    std::printf("seed %u, period %u: own goals %d, the defender's %d\n", seed, period, mode.Counters().value[1],
                mode.Counters().value[13]);
    EXPECT_TRUE(Sent("807c 42 1 0"));
    EXPECT_GT(mode.Counters().value[19], 0);  // and beat the defender
    client.sent.clear();
  }
}

// Each quest computer plays the computer-player entry its "AIStyle" names
// (every style the shipped quests name is in the file), not the base entry
// 1001 that a missing id leaves; the opponents are gentler than the base
// entry and grow firmer with the quest's level: they wait longer between
// runs at a loose ball and at the holder, and push less often from nearer.
TEST_F(QuestMatch, EachComputerPlaysItsStylesEntryGradedByTheQuestsLevel) {
  SAIConfig base;
  ASSERT_TRUE(LoadAIConfigXml(base, "AIConfig.xml", 1001));
  struct SOpponents {
    int32_t level, quest;
    SAIConfig firmest;  // the fields below at their firmest over the quest's opponents
  };
  std::vector<SOpponents> byLevel;
  for (const auto& [id, q] : list.m_mapQuestList) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(Start(id));
    const auto* ai = dynamic_cast<const CAIManager*>(mode.World().FindActor(kAIManagerKind, 0));
    ASSERT_NE(ai, nullptr);
    ASSERT_EQ(ai->ControllerCount(), mode.QuestSlots().size());
    SOpponents o{q.m_nLevel, id, {}};
    o.firmest.nNobodyMoveWaitFrames = o.firmest.nOppTeamStealingKeepMoveWaitFrames = 1 << 30;
    o.firmest.nOppTeamUsePushProbability = 1 << 30;
    o.firmest.fOppTeamUsePushMinDis = 0.0f;
    for (size_t s = 0; s < mode.QuestSlots().size(); ++s) {
      const int32_t style = mode.SeatLoadouts()[s].style;
      SCOPED_TRACE(style);
      SAIConfig entry;
      ASSERT_TRUE(LoadAIConfigXml(entry, "AIConfig.xml", style));
      const CAIControler* c = ai->ControllerOf(dynamic_cast<const CCharacter*>(mode.World().FindPlayer(mode.QuestSlots()[s].playerId)));
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->config.nNobodyMoveWaitFrames, entry.nNobodyMoveWaitFrames);
      EXPECT_EQ(c->config.nOppTeamStealingKeepMoveWaitFrames, entry.nOppTeamStealingKeepMoveWaitFrames);
      EXPECT_EQ(c->config.nOppTeamUsePushProbability, entry.nOppTeamUsePushProbability);
      EXPECT_FLOAT_EQ(c->config.fOppTeamUsePushMinDis, entry.fOppTeamUsePushMinDis);
      EXPECT_EQ(c->config.nSelfShootProbability, entry.nSelfShootProbability);
      if (mode.QuestSlots()[s].team == 0) continue;  // the person's team mate
      SAIConfig& g = o.firmest;
      g.nNobodyMoveWaitFrames = std::min(g.nNobodyMoveWaitFrames, entry.nNobodyMoveWaitFrames);
      g.nOppTeamStealingKeepMoveWaitFrames =
          std::min(g.nOppTeamStealingKeepMoveWaitFrames, entry.nOppTeamStealingKeepMoveWaitFrames);
      g.nOppTeamUsePushProbability = std::min(g.nOppTeamUsePushProbability, entry.nOppTeamUsePushProbability);
      g.fOppTeamUsePushMinDis = std::max(g.fOppTeamUsePushMinDis, entry.fOppTeamUsePushMinDis);
    }
    byLevel.push_back(o);
  }
  ASSERT_FALSE(byLevel.empty());
  std::stable_sort(byLevel.begin(), byLevel.end(), [](const SOpponents& a, const SOpponents& b) { return a.level < b.level; });
  // A push is tried once in (n + 1) draws and reaches a squared distance.
  const auto noFirmer = [](const SAIConfig& gentle, const SAIConfig& firm) {
    EXPECT_GE(gentle.nNobodyMoveWaitFrames, firm.nNobodyMoveWaitFrames);
    EXPECT_GE(gentle.nOppTeamStealingKeepMoveWaitFrames, firm.nOppTeamStealingKeepMoveWaitFrames);
    EXPECT_GE(gentle.nOppTeamUsePushProbability, firm.nOppTeamUsePushProbability);
    EXPECT_LE(gentle.fOppTeamUsePushMinDis, firm.fOppTeamUsePushMinDis);
  };
  for (size_t i = 0; i < byLevel.size(); ++i) {
    SCOPED_TRACE(byLevel[i].quest);
    noFirmer(byLevel[i].firmest, base);
    if (i > 0) noFirmer(byLevel[i - 1].firmest, byLevel[i].firmest);
  }
  // The first quest's defender is plainly gentler than the base entry.
  const SOpponents& first = byLevel.front();
  EXPECT_GT(first.firmest.nNobodyMoveWaitFrames, base.nNobodyMoveWaitFrames);
  EXPECT_GT(first.firmest.nOppTeamStealingKeepMoveWaitFrames, base.nOppTeamStealingKeepMoveWaitFrames);
  EXPECT_LT(first.firmest.fOppTeamUsePushMinDis, base.fOppTeamUsePushMinDis);
}
