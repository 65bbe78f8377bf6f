// The presentation over a headless match of six real field players: it
// follows the world (counters, player parts, item bar, notices) and leaves
// the simulation alone (same hashes with and without it).
#include <gtest/gtest.h>
#include <unistd.h>

#include "../../../Engine/render/RenderFixture.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelHud.h"
#include "gui/hud/HudElements.h"
#include "Engine/gui/GuiSystem.h"
#include "Source/gui/ShippedIcons.h"
#include <algorithm>
#include <memory>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "gui/hud/MatchPresentation.h"
#include "Source/gui/hud/MatchPresentationAccess.h"
#include "gui/hud/StageGameItem.h"
#include "game/GameCamera.h"
#include "game/GameMap.h"
#include "game/ScriptActor.h"
#include "common/SystemHooks.h"
#include "Engine/scene/BrelMath.h"
#include "game/MatchTasks.h"
#include "mode/GameMode.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "Source/mode/SampleMission.h"
#include "present/GameModePresentation.h"
#include "present/PlayerPresentation.h"
#include "mode/MissionMode.h"
#include "mode/MissionActors.h"
#include "mode/QuestMode.h"
#include "mode/PracticeMode.h"
#include "game/MatchRecord.h"
#include "loading/LoadingHost.h"
#include "net/client/GameRuleTable.h"
#include "net/lockstep/MatchComm.h"
#include "data/AppResources.h"
#include "Platform/ResourceLibrary.h"
#include "gui/GuiServices.h"
#include "gui/hud/MatchHud.h"
#include "Source/mode/QuestTestSource.h"
#include "gui/hud/ChatBubbleManager.h"
#include "Engine/scene/BrelEffectNode.h"
#include "Engine/render/GlRenderer.h"
#include "Engine/scene/BrelScene.h"
#include "actor/Ball.h"
#include "gui/hud/StageGameBroadcast.h"
#include "standin/EmptyAppResources.h"

namespace {

using Parts = CMatchPresentationTestAccess;

struct SClient {
  explicit SClient(const SMatchSetup& setup) {
    mode.EnterMatch();
    ok = mode.CreateWorld(setup, builder);
    mode.LinkScene();
  }
  CActorWorldBuilder builder;
  CGameModeBase mode{1};
  bool ok = false;
};

SMatchSetup SixPlayerSetup() {
  SMatchSetup s;
  s.ownId = 1;
  s.mapId = 1;
  s.fps = 60;
  s.matchFrames = 40 * 60;
  s.seed = 7;
  for (int i = 0; i < 6; ++i) s.slots.push_back(SMatchSlot{i + 1, i < 3 ? 0 : 1});
  return s;
}

// A mission mode with one own player, its scene linked: the shipped
// missions.
bool MissionMode(CMissionMode& mode) {
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.ownId = 1;
  s.mapId = 1;
  s.seed = 3;
  mode.EnterMatch();
  if (!mode.CreateWorld(s, *mode.WorldBuilder())) return false;
  mode.LinkScene();
  return true;
}
// The same on the sample mission.
bool SampleMissionMode(CMissionMode& mode) { return MissionMode(mode) && UseSampleMission(mode); }

// How many effects of this name the HUD view holds.
int HudEffectCount(CMatchPresentation& pres, const char* name) {
  int n = 0;
  for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
    if (const auto* e = dynamic_cast<const BrelEffectNode*>(pres.HudView()->GetChild(i)))
      n += e->GetEffectName() == BrelString(name);
  return n;
}
// Whether the HUD view shows an effect of this name.
bool HudShowsEffect(CMatchPresentation& pres, const char* name) { return HudEffectCount(pres, name) > 0; }

// Steps the mode and the presentation until the mission's process runs
// (at most 600 frames), calling `guided` on each frame of the guide.
template <class F>
void StepToProcess(CMissionMode& mode, CMatchPresentation& pres, F guided) {
  for (int i = 0; i < 600 && mode.ProcessState() != kProcessRunning; ++i) {
    StepFrame(mode, nullptr, true);
    pres.Frame();
    if (mode.ProcessState() == kProcessGuide) guided();
  }
}

class MatchPresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
    // The program always has its game settings (the players' speeds among
    // them): every test here runs with them, alone or after a test whose
    // helpers made them and keep them.
    if (g_pGameSetting == nullptr) m_setting = std::make_unique<CGameSetting>();
  }
  void TearDown() override {
    BRELGUI::CGuiSystem::Get().Reset();
    if (m_setting) {
      m_setting.reset();
      g_pGameSetting = nullptr;
    }
  }
  std::unique_ptr<CGameSetting> m_setting;
};

}  // namespace

TEST_F(MatchPresentationTest, FollowsTheWorldWithoutTouchingIt) {
  SClient shown(SixPlayerSetup()), bare(SixPlayerSetup());
  ASSERT_TRUE(shown.ok && bare.ok);
  CMatchPresentation pres;
  pres.Begin(shown.mode);
  ASSERT_TRUE(pres.Running());
  ASSERT_NE(pres.Hud(), nullptr);
  EXPECT_NE(pres.Hud()->Clock(), nullptr);
  for (int32_t id = 1; id <= 6; ++id) ASSERT_NE(Parts::PlayerPart(pres, id), nullptr) << id;
  EXPECT_EQ(Parts::PlayerPart(pres, 4)->NameLabel()->GetColor(), TeamLabelColour(1));
  EXPECT_TRUE(GuiQuery::Exists("gui_game_item"));
  EXPECT_TRUE(GuiQuery::Exists("gui_game_message"));

  CActorInputGenerator gen(99);
  SMatchFrameInput input;
  for (uint32_t f = 1; f <= 900; ++f) {
    gen.Generate(shown.mode.World(), f, input);
    StepFrame(shown.mode, &input, true);
    StepFrame(bare.mode, &input, true);
    if (f % 5 == 0) {
      shown.mode.SaveMatchState();
      for (int k = 0; k < 3; ++k) StepFrame(shown.mode, nullptr, false);
      pres.Frame();  // the presentation also runs on predicted frames
      shown.mode.RestoreMatchState();
    }
    pres.Frame();
    ASSERT_EQ(shown.mode.World().Hash(), bare.mode.World().Hash()) << "frame " << f;
    for (int t = 0; t < 2; ++t)
      ASSERT_EQ(pres.Hud()->Counter(t)->Count(), static_cast<uint32_t>(shown.mode.World().Flow().score[t]));
  }
  // The player parts stand where their players are drawn (a running
  // player's figure is a step ahead of the position his last step began at).
  const CPlayerPresentation* me = Parts::PlayerPart(pres, 1);
  const CPlayer* p1 = shown.builder.Context().players.at(1u);
  EXPECT_NEAR(me->FuryFoot()->GetPosition().x, p1->DrawnPosition().x, 1e-4);
  EXPECT_NEAR(me->FuryFoot()->GetPosition().z, p1->DrawnPosition().z, 1e-4);
  // An Esc opens the options slot only when one is built; the notice box
  // answers the mode.
  pres.Panels()->ShowNotice(u"Player 2 Unavailable!", 0, "times_12", 0);
  EXPECT_TRUE(GuiQuery::IsVisible("game_message_ok"));
  pres.End();
  EXPECT_FALSE(pres.Running());
  EXPECT_FALSE(GuiQuery::Exists("gui_game_item"));
  EXPECT_EQ(pres.HudView()->GetChildCount(), 0);
  // A second match builds again.
  pres.Begin(bare.mode);
  EXPECT_TRUE(GuiQuery::Exists("gui_game_item"));
  pres.End();
}

// A frame of several game steps (a replay at 2x or 4x): after the steps
// the players' and keepers' labels and rings stand under their figures
// again, not where the frame before left them (a ring without its player,
// a name over another team's figure).
TEST_F(MatchPresentationTest, LabelsAndRingsFollowTheFiguresThroughAFrameOfSeveralSteps) {
  SClient shown(SixPlayerSetup());
  ASSERT_TRUE(shown.ok);
  CMatchPresentation pres;
  pres.Begin(shown.mode);
  CActorInputGenerator gen(7);
  SMatchFrameInput input;
  uint32_t f = 0;
  const auto step = [&] {
    ++f;
    gen.Generate(shown.mode.World(), f, input);
    StepFrame(shown.mode, &input, true);
  };
  const auto flat = [](const BrelVec3& a, const BrelVec3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
  float drift = 0.0f;
  for (int frame = 0; frame < 300; ++frame) {
    for (int k = 0; k < 4; ++k) step();
    // What the frame before left: the parts a few steps behind the runners.
    for (int32_t id = 1; id <= 6; ++id)
      if (const auto* p = dynamic_cast<const CPlayer*>(shown.mode.World().FindPlayer(id)))
        drift = std::max(drift, flat(Parts::PlayerPart(pres, id)->FootRing()->GetPosition(), p->DrawnPosition()));
    pres.FollowFigures();
    for (int32_t id = 1; id <= 6; ++id) {
      const auto* p = dynamic_cast<const CPlayer*>(shown.mode.World().FindPlayer(id));
      ASSERT_NE(p, nullptr);
      auto* part = const_cast<CPlayerPresentation*>(Parts::PlayerPart(pres, id));
      ASSERT_LE(flat(part->FootRing()->GetPosition(), p->DrawnPosition()), 1e-4f) << id << " at " << f;
      ASSERT_LE(flat(part->FuryFoot()->GetPosition(), p->DrawnPosition()), 1e-4f) << id << " at " << f;
      ASSERT_LE(flat(part->Anchor()->GetMatrix().GetTranslation(), p->DrawnPosition()), 1e-4f) << id << " at " << f;
    }
    for (size_t i = 0; i < shown.mode.World().ActorCount(); ++i)
      if (const auto* k = dynamic_cast<const CGoalKeeper*>(&shown.mode.World().Actor(i)))
        ASSERT_LE(flat(const_cast<CKeeperPresentation*>(Parts::KeeperPart(pres, k->Id()))->Anchor()->GetMatrix().GetTranslation(),
                       k->DrawnPosition()),
                  1e-4f);
    pres.Frame();
  }
  EXPECT_GT(drift, 0.05f);  // the players ran: four steps apart is seen
  pres.End();
}

TEST_F(MatchPresentationTest, InMatchChatBalloonsFollowTheSenderAndGoWithTheMatch) {
  SClient c(SixPlayerSetup());
  ASSERT_TRUE(c.ok);
  CChatBubbleManager bubbles;
  CMatchPresentation pres;
  EXPECT_EQ(pres.AddChatBubble(2, u"gg"), nullptr);  // no match followed yet
  pres.Begin(c.mode);
  CChatBubble* b = pres.AddChatBubble(2, u"gg");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Anchor(), dynamic_cast<BrelNode*>(c.mode.World().FindPlayer(2)));
  EXPECT_EQ(b->GetParent(), pres.HudView());
  EXPECT_EQ(b->RemainingFrames(), CChatBubbleManager::kChatLifetime);
  EXPECT_EQ(pres.AddChatBubble(99, u"who"), nullptr);
  // A finished balloon is purged by the next frame; the match's end takes
  // the rest before the HUD view's own nodes go.
  for (int i = 0; i <= CChatBubbleManager::kChatLifetime; ++i) pres.HudView()->Update(1.0f / 30, false, true);
  pres.AddChatBubble(3, u"still here");
  pres.Frame();
  EXPECT_EQ(bubbles.BubbleCount(), 1);
  pres.End();
  EXPECT_EQ(bubbles.BubbleCount(), 0);
  EXPECT_EQ(pres.HudView()->GetChildCount(), 0);
  g_pChatBubbleManager = nullptr;  // its owner clears the global; later tests must not find it
}

// The sample mission under the program's presentation: its process counter
// on the HUD, the lent actions on the special-action bar, its cameras in
// the scene.
TEST_F(MatchPresentationTest, MissionProcessOnTheHudBarAndCameras) {
  CMissionMode mode;
  ASSERT_TRUE(SampleMissionMode(mode));
  CModePresentation* scene = mode.BuildPresentation();
  ASSERT_NE(scene, nullptr);
  CMatchPresentation pres;
  pres.Begin(mode);
  ASSERT_NE(pres.Hud()->MissionStat(), nullptr);
  EXPECT_FALSE(pres.Hud()->MissionStatShown());
  StepFrame(mode, nullptr, true);
  EXPECT_EQ(scene->Cameras()->CurrentKind(), kCamMissionOrbit);  // at the coach
  // The mission clock as the HUD draws it: its digits left to right, read
  // back from their cells of "combo_0_9.png"; "" while none is drawn.
  const auto clock = [&] {
    std::vector<const Brel2DRect*> parts;
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* r = dynamic_cast<const Brel2DRect*>(pres.HudView()->GetChild(i)))
        if (r->GetName() == BrelString("MissionClock") && r->IsRender()) parts.push_back(r);
    std::sort(parts.begin(), parts.end(), [](const Brel2DRect* a, const Brel2DRect* b) {
      return a->GetXY().x < b->GetXY().x;
    });
    std::string text;
    for (const Brel2DRect* r : parts) {
      const brelhud::SCell c = brelhud::GetCell(*r);
      const long x = std::lround(c.a), y = std::lround(c.b);
      if (x >= 195) text += y >= 146 ? ':' : '.';
      else text += static_cast<char>('0' + x / 39 + 5 * ((y - 105) / 41));
    }
    return text;
  };
  EXPECT_EQ(clock(), "");
  ASSERT_TRUE(mode.StartMission(0));
  std::string guided;
  StepToProcess(mode, pres, [&] { guided = clock(); });
  ASSERT_EQ(mode.ProcessState(), kProcessRunning);
  // The record's 90 s stand while the coach guides, then run down.
  EXPECT_EQ(guided, "01:30.00");
  for (int i = 0; i < 61; ++i) {
    StepFrame(mode, nullptr, true);
    pres.Frame();
  }
  EXPECT_EQ(clock(), "01:28.98");
  EXPECT_EQ(scene->Cameras()->CurrentKind(), kCamMission);  // the process's camera
  EXPECT_TRUE(pres.Hud()->MissionStatShown());
  const std::vector<Brel2DRect*>& cells = pres.Hud()->MissionStat()->Cells();
  ASSERT_GE(cells.size(), 4u);  // "0/30"
  EXPECT_TRUE(cells[0]->IsRender());
  // X holds the lent special action; the bar takes no moves of it.
  IInMatchHost& host = pres.Panels()->Host();
  EXPECT_TRUE(host.SkillsLent());
  const SInventoryEntry* x = host.Skills(14)->At(15);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->itemId, 1001);
  EXPECT_EQ(host.Skills(14)->At(14), nullptr);
  mode.StopMission();
  pres.Frame();
  EXPECT_EQ(clock(), "");  // the mission stopped: its clock goes
  pres.End();
}

// A mission's process stands ready under its countdown: the 3-2-1 shows
// only while the script's wait runs, the clock standing at the record's
// whole time, and goes as the process runs. The process's effects (the
// sample's start ring) stand on the mission's map from its set-up until
// the mission stops.
TEST_F(MatchPresentationTest, AMissionCountsDownAndShowsItsProcessEffects) {
  CMissionMode mode;
  ASSERT_TRUE(SampleMissionMode(mode));
  ASSERT_NE(mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.Begin(mode);
  const auto counting = [&] { return HudShowsEffect(pres, "eff_321_start"); };
  const auto standing = [&] {
    std::vector<std::string> names;
    BrelNode* map = mode.OwnMapScene();
    for (int i = 0; map != nullptr && i < map->GetChildCount(); ++i)
      if (const auto* e = dynamic_cast<const BrelEffectNode*>(map->GetChild(i)))
        names.push_back(static_cast<const std::string&>(e->GetEffectName()));
    return names;
  };
  EXPECT_TRUE(standing().empty());
  ASSERT_TRUE(mode.StartMission(0));
  int counted = 0, countedElsewhere = 0;
  std::vector<std::string> atGuide;
  for (int i = 0; i < 900 && mode.ProcessState() != kProcessRunning; ++i) {
    StepFrame(mode, nullptr, true);
    pres.Frame();
    if (mode.ProcessState() == kProcessGuide) atGuide = standing();
    if (!counting()) continue;
    ++(mode.ProcessState() == kProcessCountdown ? counted : countedElsewhere);
    EXPECT_EQ(mode.ClockFrames(), mode.GetMissionRecord().Time * mode.Fps() / 100);
  }
  ASSERT_EQ(mode.ProcessState(), kProcessRunning);
  EXPECT_GE(counted, 3 * mode.Fps() - 2);
  EXPECT_EQ(countedElsewhere, 0);
  EXPECT_EQ(atGuide, std::vector<std::string>{"eff_start_ring"});
  for (int i = 0; i < 5; ++i) {
    StepFrame(mode, nullptr, true);
    pres.Frame();
    EXPECT_FALSE(counting());
  }
  EXPECT_EQ(standing(), std::vector<std::string>{"eff_start_ring"});
  mode.StopMission();
  StepFrame(mode, nullptr, true);
  pres.Frame();
  EXPECT_TRUE(standing().empty());
  pres.End();
}

// The panels of the mission record's StageID list and the HUD indicators
// of its InterfaceID list stand while the process's HUD shows, so the item
// and special-action keys reach their bars then: none while the coach
// guides, the listed ones in the process (the sample lists the item bar and
// panel 2, which a mission has not, and indicator 1, the fury gauge), none
// again once the mission stops.
TEST_F(MatchPresentationTest, TheMissionsStagePanelsStandWhileItsProcessRuns) {
  CMissionMode mode;
  ASSERT_TRUE(SampleMissionMode(mode));
  ASSERT_NE(mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.Begin(mode);
  const CInMatchPanels& panels = *pres.Panels();
  const CMatchHud& hud = *pres.Hud();
  ASSERT_TRUE(hud.Kick() && hud.Fury() && hud.CornerPlate() && hud.Camera());
  const auto shown = [&] {
    std::string ids;
    for (int i = 0; i < 18; ++i)
      if (panels.IsShown(i)) ids += std::to_string(i) + " ";
    ids += "|";
    const BrelNode* indicators[4] = {hud.Kick(), hud.Fury(), hud.CornerPlate(), hud.Camera()};
    for (int i = 0; i < 4; ++i)
      if (indicators[i]->IsRender()) ids += " " + std::to_string(i);
    return ids;
  };
  EXPECT_EQ(shown(), "|");  // at the coach
  StepFrame(mode, nullptr, true);
  pres.Frame();
  EXPECT_EQ(shown(), "|");
  ASSERT_TRUE(mode.StartMission(0));
  std::string guided = "never guided";
  StepToProcess(mode, pres, [&] { guided = shown(); });
  ASSERT_EQ(mode.ProcessState(), kProcessRunning);
  EXPECT_EQ(guided, "|");
  StepFrame(mode, nullptr, true);
  pres.Frame();
  EXPECT_EQ(shown(), "1 | 1");
  mode.StopMission();
  pres.Frame();
  EXPECT_EQ(shown(), "|");
  pres.End();
}

// A quest's result effects stand on the HUD view, centred at their
// heights, with one of the result sounds, until the result screen's time;
// a won quest and a given-up one.
TEST_F(MatchPresentationTest, TheQuestsResultEffectsStandOnTheHudUntilTheResultScreen) {
  CQuestList list;
  std::map<std::string, SQuestObjectives> objectives;
  ASSERT_TRUE(list.Load(CQuestList::PathUnder(std::string(YB_RESOURCE_DIR) + "/1033")));
  ASSERT_TRUE(LoadQuestObjectives(std::string(YB_RESOURCE_DIR) + "/xml/Quest/Objectives.xml", objectives));
  CQuietQuestClient client;
  struct Case {
    bool giveUp;
    std::vector<std::pair<std::string, float>> effects;
    const char* sound;
  } cases[] = {
      {false, {{"eff_mission_completed01", -100.0f}, {"eff_mission_got_attribute", -200.0f}}, "misc/SYS_Mcompleted_"},
      {true, {{"eff_mission_failed", -250.0f}}, "misc/SYS_Mfailed_"},
  };
  for (const Case& c : cases) {
    CQuestMode mode;
    mode.SetClient(&client);
    mode.SetSource(ListSource(list, objectives));
    list.Find(2)->m_nBlue = 0;
    list.Find(2)->m_nRed = 0;
    ASSERT_TRUE(mode.InitQuestGame(2));
    SMatchSetup s;
    s.slots = {{1, 0}};
    s.ownId = 1;
    s.seed = 4;
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
    mode.LinkScene();
    CMatchPresentation pres;
    std::vector<std::string> sounds;
    pres.SetSoundSink([&](const char* g, const char* n, const BrelVec3&) {
      if (std::string(g) == "misc") sounds.push_back(std::string(g) + "/" + n);
    });
    pres.Begin(mode);
    const CResultEffectNode& node = pres.ResultEffects();
    EXPECT_EQ(node.GetParent(), pres.HudView());
    if (c.giveUp) {
      mode.EndQuest();
    } else {
      mode.MatchEvent(1, true);
      StepFrame(mode, nullptr, true);
    }
    ASSERT_EQ(mode.Phase(), kPhaseEnded);
    pres.Frame();
    pres.Frame();
    ASSERT_EQ(node.GetChildCount(), static_cast<int>(c.effects.size()));
    for (int i = 0; i < node.GetChildCount(); ++i) {
      const auto* e = dynamic_cast<const BrelEffectNode*>(node.GetChild(i));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(std::string(e->GetEffectName()), c.effects[static_cast<size_t>(i)].first);
      EXPECT_FLOAT_EQ(e->GetStrength(), 70.0f);
      EXPECT_FLOAT_EQ(e->GetPosition().x, brelhud::Screen().width * 0.5f);
      EXPECT_FLOAT_EQ(e->GetPosition().y, c.effects[static_cast<size_t>(i)].second);
    }
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].rfind(c.sound, 0), 0u) << sounds[0];
    for (int i = 0; i < 60 * 20 && !mode.ResultScreenShown(); ++i) {
      StepFrame(mode, nullptr, true);
      pres.Frame();
    }
    ASSERT_TRUE(mode.ResultScreenShown());
    pres.Frame();
    EXPECT_EQ(node.GetChildCount(), 0);
    EXPECT_EQ(sounds.size(), 1u);
    pres.End();
    EXPECT_EQ(node.GetParent(), nullptr);
  }
}

// The end of a normal match once the server's result is in: by the own
// row's outcome, its words over the HUD, its system sound and the music
// it switches to; a replay shows none of them.
TEST_F(MatchPresentationTest, TheNormalMatchsResultShowsItsWordsSoundAndMusic) {
  struct Case {
    int8_t outcome;  // the own row's (0 won, 1 lost, 2 drawn)
    bool replay;
    const char* effect;  // nullptr: nothing shows
    const char* sound;
    const char* music;
  } cases[] = {
      {0, false, "eff_you_team_win", "system/SYS_GameWin", "Win"},
      {1, false, "eff_your_team_lose", "system/SYS_GameLose", "Lose"},
      {2, false, "eff_your_team_draw", "system/SYS_GameDraw", "Draw"},
      {0, true, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    CGameMode mode;
    CActorWorldBuilder builder;
    const SMatchSetup s = SixPlayerSetup();
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(s, builder));
    mode.LinkScene();
    CMatchPresentation pres;
    std::vector<std::string> sounds, music;
    pres.SetSoundSink([&](const char* g, const char* n, const BrelVec3&) {
      if (std::string(n).rfind("SYS_Game", 0) == 0) sounds.push_back(std::string(g) + "/" + n);
    });
    pres.SetMusicSink([&](const char* name) { music.push_back(name); });
    pres.Begin(mode);
    mode.EndGame(kResultNormal);
    std::vector<uint8_t> result(CGameMode::kResultSize, 0);
    result[0] = 1;
    result[338 + static_cast<size_t>(s.ownId)] = static_cast<uint8_t>(c.outcome);  // the own row
    std::unique_ptr<CGameDataManager> data;
    if (g_pGameDataManager == nullptr) data = std::make_unique<CGameDataManager>();
    g_pGameDataManager->m_bReplay = c.replay ? 1 : 0;
    mode.OnMatchResult(result.data(), static_cast<uint32_t>(result.size()));
    g_pGameDataManager->m_bReplay = 0;
    std::vector<std::string> effects;
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* e = dynamic_cast<const BrelEffectNode*>(pres.HudView()->GetChild(i)))
        if (std::string(e->GetEffectName()).find("team_") != std::string::npos) effects.push_back(e->GetEffectName());
    if (c.effect == nullptr) {
      EXPECT_TRUE(effects.empty());
      EXPECT_TRUE(sounds.empty());
      EXPECT_TRUE(music.empty());
    } else {
      EXPECT_EQ(effects, (std::vector<std::string>{c.effect}));
      EXPECT_EQ(sounds, (std::vector<std::string>{c.sound}));
      EXPECT_EQ(music, (std::vector<std::string>{c.music}));
    }
    pres.End();
    if (data) {
      data.reset();
      g_pGameDataManager = nullptr;
    }
  }
}

TEST_F(MatchPresentationTest, KeepersBallSoundsAndTheCamcordersCamera) {
  SClient shown(SixPlayerSetup());
  ASSERT_TRUE(shown.ok);
  CModePresentation* scene = shown.mode.BuildPresentation();
  ASSERT_NE(scene, nullptr);
  CMatchPresentation pres;
  std::vector<std::string> sounds;
  pres.SetSoundSink([&](const char* g, const char* n, const BrelVec3&) { sounds.push_back(std::string(g) + "/" + n); });
  pres.Begin(shown.mode);
  ASSERT_NE(pres.BallPart(), nullptr);
  EXPECT_NE(pres.BallPart()->Model()->GetSubNode("ball"), nullptr);  // the embedded ball model
  // The shadow's ground: the pitch of the embedded map under the centre.
  float ground = 99.0f;
  ASSERT_TRUE(pres.BallPart()->GroundUnder(BrelVec3(0, 3, 0), ground));
  EXPECT_NEAR(ground, 0.0f, 0.05f);
  EXPECT_FALSE(pres.BallPart()->GroundUnder(BrelVec3(0, -11, 0), ground));
  int keepers = 0;
  for (size_t i = 0; i < shown.mode.World().ActorCount(); ++i)
    if (const auto* k = dynamic_cast<const CGoalKeeper*>(&shown.mode.World().Actor(i))) {
      ++keepers;
      const CKeeperPresentation* part = Parts::KeeperPart(pres, k->Id());
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->NameLabel()->GetColor(), TeamLabelColour(k->Team() == 1 ? 1 : 0));
    }
  EXPECT_EQ(keepers, 2);

  // Full fury: the action group's notice, once.
  auto* self = dynamic_cast<CPlayer*>(shown.mode.World().FindPlayer(1));
  ASSERT_NE(self, nullptr);
  self->SetFury(100000.0f);
  pres.Frame();
  pres.Frame();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "action/ACA_FullFury"), 1);
  // The broadcast panels' notice sound and the camcorder's camera choice.
  ASSERT_NE(pres.Host(), nullptr);
  pres.Host()->PlayNoticeSound();
  EXPECT_EQ(sounds.back(), "system/SYS_Boardcast");
  pres.Host()->SelectCamera(kCamTop);
  EXPECT_EQ(scene->Cameras()->CurrentKind(), kCamTop);
  EXPECT_EQ(scene->Scene()->GetCamera(), scene->Cameras()->Get(kCamTop));
  pres.Host()->SelectCamera(14);  // the second scene camera of the map (the red goal view)
  EXPECT_EQ(scene->Cameras()->CurrentKind(), 14);
  EXPECT_EQ(scene->Cameras()->Current()->GetTargetDistance(), -12.0f);
  pres.End();
  EXPECT_EQ(pres.BallPart(), nullptr);
  shown.mode.ReleasePresentation();
}

TEST_F(MatchPresentationTest, TheReplayQuestionIsTheMessageBoxWithItsCountdown) {
  SClient c(SixPlayerSetup());
  ASSERT_TRUE(c.ok);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  c.mode.EndGame(kResultNormal);
  c.mode.SetReplayOffer(true);
  for (int i = 0; i < 400 && !GuiQuery::IsVisible("game_message_yesno"); ++i) {
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
  }
  ASSERT_TRUE(GuiQuery::IsVisible("game_message_yesno"));
  // "Do you want to save the replay?" with the whole seconds left: 5 at the start.
  EXPECT_NE(GuiQuery::GetText("game_message_text").find("(5)"), std::string::npos);
  const int32_t counter = c.mode.World().Flow().afterMatchCounter;
  for (int i = 0; i < 30; ++i) StepFrame(c.mode, nullptr, true), pres.Frame();
  EXPECT_EQ(c.mode.World().Flow().afterMatchCounter, counter);  // the wait stands still
  ASSERT_TRUE(GuiQuery::Click("game_message_no"));
  StepFrame(c.mode, nullptr, true);
  EXPECT_FALSE(GuiQuery::IsVisible("game_message_yesno"));
  EXPECT_FALSE(c.mode.ReplayOffer());
  pres.End();
}

// The match's game camera is the engine's current one while the match is
// shown (the HUD projects and reads its marks through it), and the pitch
// is the match map's own scene, the default one for a map without any.
TEST_F(MatchPresentationTest, TheGameCameraIsCurrentAndTheMapsOwnSceneIsShown) {
  const struct {
    int32_t mapId;
    const char* folder;
  } kCases[] = {{1, "./Resource/map/default/"}, {6, "./Resource/map/river/"}, {99, "./Resource/map/default/"}};
  for (const auto& c : kCases) {
    SMatchSetup setup = SixPlayerSetup();
    setup.mapId = c.mapId;
    SClient shown(setup);
    ASSERT_TRUE(shown.ok) << c.mapId;
    CModePresentation* scene = shown.mode.BuildPresentation();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(BrelCamera::GetCurrent(), scene->Cameras()->Current());
    CMatchPresentation pres;
    pres.Begin(shown.mode);
    // The pitch and the cameras read the same map (the pitch hangs in the
    // program's scene, which a bare test has not).
    EXPECT_EQ(PresentedMapLoad(c.mapId, 1).mapFolder, c.folder) << c.mapId;
    ASSERT_NE(scene->Map(), nullptr);
    EXPECT_EQ(std::string(scene->Map()->m_mapFolder), c.folder) << c.mapId;
    pres.Frame();
    // The camera marks show the team-side camera (kind 0) and its focus.
    const BrelVec4 icon = pres.Hud()->Camera()->CameraIcon()->GetUV();
    EXPECT_FALSE(icon.x == 0 && icon.y == 0 && icon.z == 0 && icon.w == 0) << c.mapId;
    // Looking away from the ball (it lies far to the right): the pointer
    // shows at the right edge (within a step of it, its turned corners
    // inside the picture), turned towards it.
    CGameCamera* cam = scene->Cameras()->Current();
    cam->LookAt(BrelVec3(-30, 5, -10), BrelVec3(-30, 5, 100), BrelVec3(0, 1, 0));
    cam->SetWorldMatrixCache(cam->GetMatrix());
    pres.Frame();
    const CBallPointer* pointer = pres.Hud()->Pointer();
    EXPECT_TRUE(pointer->IsRender()) << c.mapId;
    EXPECT_NEAR(pointer->GetMatrix().GetTranslation().x, brelhud::Screen().width * 0.5f, 5.0f);
    EXPECT_LE(pointer->Box().right, brelhud::Screen().width + 0.5f);
    scene->SelectCamera(kCamFollow);
    EXPECT_EQ(BrelCamera::GetCurrent(), scene->Cameras()->Get(kCamFollow));
    // Shadows are on until F8; the characters cast them.
    StepFrame(shown.mode, nullptr, true);
    scene->AfterStep();
    EXPECT_NE(scene->Scene()->GetShadowTechnique(), 0);
    EXPECT_EQ(scene->WorldNode()->GetRenderState(BrelRenderable::RENDER_STATE_TOON), 0u);
    const auto* self = dynamic_cast<const CPlayer*>(shown.mode.World().FindPlayer(1));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->GetRenderState(BrelRenderable::RENDER_STATE_CAST_SHADOW), 1u);
    // A character that left the world node and came back (a rebuilt one)
    // casts them again.
    auto* again = const_cast<CPlayer*>(self);
    again->SetRenderState(BrelRenderable::RENDER_STATE_CAST_SHADOW, 0u);
    again->Detach();
    scene->AfterStep();
    EXPECT_EQ(self->GetParent(), scene->WorldNode());
    EXPECT_EQ(self->GetRenderState(BrelRenderable::RENDER_STATE_CAST_SHADOW), 1u);
    pres.End();
    shown.mode.ReleasePresentation();
    EXPECT_EQ(BrelCamera::GetCurrent(), nullptr);
  }
}

// The presented matches in a hidden game window of the test's own.
class MatchWindowTest : public MatchPresentationTest {
 protected:
  void SetUp() override {
    MatchPresentationTest::SetUp();
    std::string why;
    if (!PrepareDisplay(&why)) GTEST_SKIP() << "no display for a GL 3.3 window: " << why;
    yb::WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.hidden = true;
    ASSERT_TRUE(front.Open(o)) << front.GetError();
  }
  void TearDown() override {
    front.Close();
    MatchPresentationTest::TearDown();
  }
  void Draw(CModePresentation& scene) {
    front.Renderer().BeginFrame(320, 240, yb::render::Rgba{0, 0, 0, 1});
    scene.Scene()->Update(0.0f, true, true);
    front.Renderer().DrawScene(*scene.Scene());
    front.Renderer().EndFrame();
  }
  yb::render::WindowFrontEnd front;
};

// A presented match drawn in a hidden game window every frame, with toon
// shading switched on the way: the picture has the players, their shadows
// and the HUD's glows, and the hash stays that of a client that draws
// nothing.
TEST_F(MatchWindowTest, DrawingInTheWindowNeverChangesTheMatchHash) {
  SClient shown(SixPlayerSetup()), bare(SixPlayerSetup());
  ASSERT_TRUE(shown.ok && bare.ok);
  CModePresentation* scene = shown.mode.BuildPresentation();
  ASSERT_NE(scene, nullptr);
  CMatchPresentation pres;
  pres.Begin(shown.mode);
  // The HUD over the match, as the program's scene carries it.
  scene->Scene()->AddChild(pres.HudView());
  CActorInputGenerator gen(3);
  SMatchFrameInput input;
  size_t meshes = 0, effects = 0, shadows = 0;
  for (uint32_t f = 1; f <= 240; ++f) {
    gen.Generate(shown.mode.World(), f, input);
    StepFrame(shown.mode, &input, true);
    StepFrame(bare.mode, &input, true);
    scene->AfterStep();
    pres.Frame();
    // Toon shading for the second half of the run (shadows are on).
    if (f > 120) scene->WorldNode()->SetRenderState(BrelRenderable::RENDER_STATE_TOON, 1);
    Draw(*scene);
    meshes = std::max(meshes, front.Renderer().GetMeshesDrawn());
    effects = std::max(effects, front.Renderer().GetEffectsDrawn());
    shadows = std::max(shadows, front.Renderer().GetShadowsDrawn());
    ASSERT_EQ(shown.mode.World().Hash(), bare.mode.World().Hash()) << "frame " << f;
  }
  EXPECT_GT(meshes, 6u);   // the players' bodies and faces, the ball
  EXPECT_GT(effects, 0u);  // the HUD's team glows at least
  EXPECT_GT(shadows, 0u);
  pres.End();
  shown.mode.ReleasePresentation();
}

// Two matches in a row in one window, the first ended as the program ends
// it (its presentation, world and map groups released): the second one's
// picture at the same frame is the first one's, figures and ball whole.
TEST_F(MatchWindowTest, TheSecondMatchInTheWindowIsDrawnAsTheFirst) {
  yb::render::Image pictures[2];
  for (yb::render::Image& img : pictures) {
    SClient c(SixPlayerSetup());
    ASSERT_TRUE(c.ok);
    CModePresentation* scene = c.mode.BuildPresentation();
    ASSERT_NE(scene, nullptr);
    CActorInputGenerator gen(3);
    SMatchFrameInput input;
    for (uint32_t f = 1; f <= 90; ++f) {
      gen.Generate(c.mode.World(), f, input);
      StepFrame(c.mode, &input, true);
      scene->AfterStep();
      Draw(*scene);
    }
    EXPECT_GT(front.Renderer().GetMeshesDrawn(), 6u);
    ASSERT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    c.mode.ExitMatch();
  }
  ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
  size_t drawn = 0, differ = 0;
  for (size_t i = 0; i + 3 < pictures[0].rgba.size(); i += 4) {
    const uint8_t* a = &pictures[0].rgba[i];
    const uint8_t* b = &pictures[1].rgba[i];
    if (a[0] + a[1] + a[2] > 30) ++drawn;
    if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6) ++differ;
  }
  EXPECT_GT(drawn, 200u);  // the first match's six figures, small in the far view
  EXPECT_EQ(differ, 0u);
}

// The first kick-off's wait shows the own team's attack arrow of the map
// until play starts; the second half opens with its banner and the 3-2-1
// count on the HUD and the arrow of the second half.
TEST_F(MatchPresentationTest, KickOffArrowAndTheSecondHalfsEffects) {
  SMatchSetup setup = SixPlayerSetup();
  setup.intro = true;
  SClient c(setup);
  ASSERT_TRUE(c.ok);
  ASSERT_NE(c.mode.BuildPresentation(), nullptr);  // the map's description
  CMatchPresentation pres;
  pres.Begin(c.mode);
  const auto hudEffect = [&](const char* name) { return HudShowsEffect(pres, name); };
  pres.Frame();
  ASSERT_NE(pres.AttackArrow(), nullptr);
  EXPECT_EQ(pres.AttackArrow()->GetEffectName(), BrelString("eff_attack_arrow"));
  EXPECT_GT(pres.AttackArrow()->GetPosition().x, 0.0f);  // team 0 attacks +x first
  bool arrowGone = false, banner = false, count = false, secondArrow = false;
  for (int f = 0; f < 60 * 40 && !(banner && secondArrow); ++f) {
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
    arrowGone = arrowGone || pres.AttackArrow() == nullptr;
    if (c.mode.World().Flow().phase == kPhaseSecondHalf && !banner) {
      banner = hudEffect("eff_2nd_half");
      count = hudEffect("eff_321_start");
      secondArrow = pres.AttackArrow() != nullptr && pres.AttackArrow()->GetPosition().x < 0.0f;
    }
  }
  EXPECT_TRUE(arrowGone);
  EXPECT_TRUE(banner);
  EXPECT_TRUE(count);
  EXPECT_TRUE(secondArrow);
  pres.End();
  EXPECT_EQ(pres.AttackArrow(), nullptr);
}

// The match's flow on the screen: the first kick-off's half and count
// effects, half time's cover fading to black and back, its rest effect and
// the period count's digits while the break runs, all gone by the second
// half's play.
TEST_F(MatchPresentationTest, HalfTimeFadesRestsAndCountsOnTheScreen) {
  SMatchSetup setup = SixPlayerSetup();
  setup.intro = true;
  setup.halfTime = true;
  SClient c(setup);
  ASSERT_TRUE(c.ok);
  ASSERT_NE(c.mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  const auto hudEffect = [&](const char* name) { return HudShowsEffect(pres, name); };
  const auto cover = [&]() -> float {
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* r = dynamic_cast<const Brel2DRect*>(pres.HudView()->GetChild(i)))
        if (r->GetName() == BrelString("FadeCover")) return r->IsRender() ? r->GetColor().a : 0.0f;
    return 0.0f;
  };
  const auto digitsShown = [&]() {
    int n = 0;
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* r = dynamic_cast<const Brel2DRect*>(pres.HudView()->GetChild(i)))
        if (r->GetName() == BrelString("PeriodCount") && !brelhud::GetCell(*r).IsEmpty()) ++n;
    return n;
  };
  // The words before the count's digits, while they show: they read as
  // "Second half in 12", never "12 Second half in".
  const auto caption = [&]() -> std::string {
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* t = dynamic_cast<const Brel2DString*>(pres.HudView()->GetChild(i)))
        if (t->GetName() == BrelString("PeriodCountCaption") && t->IsRender()) {
          // From the plate's left, on the digits' rows (133 .. 173 down).
          EXPECT_FLOAT_EQ(t->GetPosition().x, 12.0f);
          EXPECT_LT(t->GetPosition().y, -133.0f);
          EXPECT_GT(t->GetPosition().y, -173.0f);
          // Every shown digit after the words (wider than 60 px at their
          // size), the tens before the units.
          float tensLeft = -1.0f, unitsLeft = -1.0f;
          int seen = 0;
          for (int j = 0; j < pres.HudView()->GetChildCount(); ++j)
            if (const auto* r = dynamic_cast<const Brel2DRect*>(pres.HudView()->GetChild(j)))
              if (r->GetName() == BrelString("PeriodCount")) {
                if (seen++ == 0) unitsLeft = brelhud::GetCell(*r).IsEmpty() ? -1.0f : r->GetXY().x;
                else tensLeft = brelhud::GetCell(*r).IsEmpty() ? -1.0f : r->GetXY().x;
              }
          EXPECT_GT(unitsLeft, t->GetPosition().x + 60.0f);
          if (tensLeft >= 0.0f) {
            EXPECT_GT(tensLeft, t->GetPosition().x + 60.0f);
            EXPECT_FLOAT_EQ(unitsLeft, tensLeft + 39.0f);
          }
          return static_cast<const std::string&>(t->GetText());
        }
    return std::string();
  };
  // Half time's words stand over the upper middle, as a half's name at
  // its kick-off: their glow (80 px round its point) ends above the
  // screen's middle, under which the break's camera holds the own player
  // with his name label 40 px over his head.
  const auto restBannerClearOfTheMiddle = [&] {
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* e = dynamic_cast<const BrelEffectNode*>(pres.HudView()->GetChild(i)))
        if (e->GetEffectName() == BrelString("eff_half_time_rest"))
          return e->GetPosition().y - 80.0f > -0.5f * brelhud::Screen().height + 20.0f &&
                 std::fabs(e->GetPosition().x - brelhud::Screen().width * 0.5f) < 1.0f;
    return false;
  };
  // The dark plate under the count and its words while they show (drawn
  // before them on the view, round the digits and the caption's start);
  // none without them.
  const auto plate = [&](bool shown) {
    int plateAt = -1, firstWords = -1;
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i) {
      const auto* n = dynamic_cast<const BrelNode*>(pres.HudView()->GetChild(i));
      if (n == nullptr) continue;
      if (const auto* r = dynamic_cast<const Brel2DRect*>(n); r && r->GetName() == BrelString("PeriodCountPlate")) {
        if (!r->IsRender()) continue;
        const BrelVec4 xy = r->GetXY();
        if (!(xy.x <= 12.0f && xy.z >= 200.0f && xy.y >= -133.0f && xy.w <= -173.0f)) return false;
        plateAt = i;
      }
      if (firstWords < 0 && (n->GetName() == BrelString("PeriodCount") || n->GetName() == BrelString("PeriodCountCaption")))
        firstWords = i;
    }
    return shown ? plateAt >= 0 && plateAt < firstWords : plateAt < 0;
  };
  bool plateUnder = true;
  bool firstHalf = false, firstCount = false, rest = false, digits = false, restClear = false;
  std::string restCaption;
  float darkest = 0.0f;
  for (int f = 0; f < 60 * 40 && c.mode.World().Flow().phase != kPhaseSecondHalf; ++f) {
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
    firstHalf = firstHalf || hudEffect("eff_1st_half");
    firstCount = firstCount || hudEffect("eff_321_start");
    if (c.mode.World().Flow().phase == kPhaseHalfTime) {
      darkest = std::max(darkest, cover());
      if (hudEffect("eff_half_time_rest")) {
        rest = true;
        restClear = restBannerClearOfTheMiddle();
      }
      if (digitsShown() > 0) {
        digits = true;
        restCaption = caption();
        plateUnder = plateUnder && plate(true);
      }
    }
    if (digitsShown() == 0) {
      EXPECT_EQ(caption(), "") << "frame " << f;
      EXPECT_TRUE(plate(false)) << "frame " << f;
    }
  }
  EXPECT_TRUE(firstHalf);
  EXPECT_TRUE(firstCount);
  EXPECT_GE(darkest, 0.99f);
  EXPECT_TRUE(rest);
  EXPECT_TRUE(restClear);
  EXPECT_TRUE(digits);
  EXPECT_EQ(restCaption, "Second half in");
  EXPECT_TRUE(plateUnder);
  ASSERT_EQ(c.mode.World().Flow().phase, kPhaseSecondHalf);
  // Into the second half's play: the rest effect goes, the screen clears.
  for (int f = 0; f < 60 * 8 && !c.mode.World().Flow().playInput; ++f) {
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
  }
  EXPECT_FALSE(hudEffect("eff_half_time_rest"));
  EXPECT_LT(cover(), 0.01f);
  pres.End();
}

// A half's countdown is heard as it shows: its seconds tick once each as
// they go down, the plain tick down to six, the sharp one below; half
// time's rest counts without a tick.
TEST_F(MatchPresentationTest, AHalfsLastSecondsTickAsTheyCountDown) {
  SMatchSetup setup = SixPlayerSetup();
  setup.fps = 30;
  setup.halfTime = true;
  setup.halfTimeSeconds = 4;
  setup.countdown = true;
  setup.matchFrames = 30 * 200;  // halves of 2805 frames, the last 281 (9 s) counted
  SClient c(setup);
  ASSERT_TRUE(c.ok);
  ASSERT_NE(c.mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  std::vector<std::pair<int32_t, std::string>> ticks;  // phase, sound
  pres.SetSoundSink([&](const char* g, const char* n, const BrelVec3&) {
    if (std::string(n).rfind("SYS_Clock", 0) == 0) ticks.emplace_back(c.mode.World().Flow().phase, std::string(g) + "/" + n);
  });
  pres.Begin(c.mode);
  for (int f = 0; f < 30 * 120 && c.mode.World().Flow().phase != kPhaseSecondHalf; ++f) {
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
  }
  ASSERT_EQ(c.mode.World().Flow().phase, kPhaseSecondHalf);
  // The first half's count: a tick for each second it went down to 1.
  int plain = 0, sharp = 0;
  for (const auto& [phase, sound] : ticks) {
    EXPECT_EQ(phase, kPhaseFirstHalf) << sound;
    plain += sound == "system/SYS_Clock_1";
    sharp += sound == "system/SYS_Clock_2";
  }
  EXPECT_EQ(plain, 3);  // 8, 7, 6 after the 9 it starts on
  EXPECT_EQ(sharp, 5);  // 5, 4, 3, 2, 1
  pres.End();
}

// The match clock goes by the match's frames however the screen's frames
// fall among them: two screen frames to a step, none for a step the next
// frame catches up, predicted steps shown and rolled back. Its label turns
// to the second period as the second half begins, and its hand turns once
// more through the second half, up to the end.
TEST_F(MatchPresentationTest, TheClockKeepsToTheMatchThroughTheSecondHalf) {
  SMatchSetup setup = SixPlayerSetup();
  setup.fps = 30;
  setup.intro = true;
  setup.halfTime = true;
  setup.halfTimeSeconds = 4;
  setup.matchFrames = 1590;  // two 20-second halves, the intro and the break
  SClient c(setup);
  ASSERT_TRUE(c.ok);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  const CMatchClock* clock = pres.Hud()->Clock();
  ASSERT_NE(clock, nullptr);
  const auto second = [&] {
    const brelhud::SCell l = brelhud::GetCell(*clock->Label());
    return l.a == 88 && l.b == 0 && l.c == 128 && l.d == 26;
  };
  CActorInputGenerator gen(5);
  SMatchFrameInput input;
  int64_t secondHalfAt = -1, labelAt = -1;
  float angleAtSecondHalf = 0.0f;
  for (uint32_t f = 1; f < 4000 && c.mode.Phase() != kPhaseEnded; ++f) {
    gen.Generate(c.mode.World(), f, input);
    StepFrame(c.mode, &input, true);
    if (f % 10 == 0) {
      c.mode.SaveMatchState();
      for (int k = 0; k < 2; ++k) StepFrame(c.mode, nullptr, false);
      pres.Frame();
      c.mode.RestoreMatchState();
    }
    if (f % 3 != 0) pres.Frame();
    if (f % 3 == 1) pres.Frame();
    if (labelAt < 0 && second()) labelAt = f;
    if (secondHalfAt < 0 && c.mode.Phase() == kPhaseSecondHalf) {
      secondHalfAt = f;
      angleAtSecondHalf = clock->HandAngle();
    }
  }
  ASSERT_EQ(c.mode.Phase(), kPhaseEnded);
  ASSERT_GE(secondHalfAt, 0);
  // Within the steps a screen frame lags or a prediction runs ahead.
  EXPECT_NEAR(static_cast<double>(labelAt), static_cast<double>(secondHalfAt), 2.0);
  EXPECT_NE(clock->Step(), 0.0f);
  const float turn = -6.28318f * static_cast<float>(c.mode.World().Frame() - secondHalfAt) /
                     static_cast<float>(c.mode.World().Plan().halfFrames);
  EXPECT_NEAR(clock->HandAngle() - angleAtSecondHalf, turn, 0.05f);
  EXPECT_NEAR(turn, -6.28318f, 0.1f);
  pres.End();
}

// Each pass of a combo bursts and shows the count's number beside the
// label with the combo sound; the pair fades over the combo's last two
// seconds and goes when it ends.
TEST_F(MatchPresentationTest, PassComboShowsItsCount) {
  SClient c(SixPlayerSetup());
  ASSERT_TRUE(c.ok);
  CMatchPresentation pres;
  std::vector<std::string> sounds;
  pres.SetSoundSink([&](const char*, const char* name, const BrelVec3&) { sounds.emplace_back(name); });
  pres.Begin(c.mode);
  auto* main = static_cast<CMainGameTask*>(c.mode.World().Tasks().FindByKind(ETaskKind::Main));
  ASSERT_NE(main, nullptr);
  pres.Frame();
  EXPECT_EQ(pres.ComboNumber(), nullptr);
  for (int pass = 1; pass <= 2; ++pass) {
    main->OnPass(true);
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
    ASSERT_NE(pres.ComboNumber(), nullptr) << pass;
    EXPECT_EQ(pres.ComboNumber()->GetEffectName(), BrelString(("eff_combo_" + std::to_string(pass)).c_str()));
  }
  ASSERT_NE(pres.ComboLabel(), nullptr);
  EXPECT_TRUE(pres.ComboLabel()->IsRender());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("ACA_PassCombo")), 2);
  // 6 s after the last pass: half faded; past 7 s: gone.
  for (int f = 0; f < 6 * 60; ++f) {
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
  }
  ASSERT_NE(pres.ComboNumber(), nullptr);
  EXPECT_NEAR(pres.ComboNumber()->GetColor().a, 0.5f, 0.02f);
  for (int f = 0; f < 70; ++f) {
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
  }
  EXPECT_EQ(pres.ComboNumber(), nullptr);
  EXPECT_FALSE(pres.ComboLabel()->IsRender());
  pres.End();
  EXPECT_EQ(pres.ComboLabel(), nullptr);
}

namespace {

// Just enough of a network client for a started match manager that never
// receives a frame: every other slot reads as missing.
class SilentPeers : public IMatchCommHost {
 public:
  void SendMatchData(const uint8_t*, uint32_t, int) override {}
  void SendMatchDataTo(uint32_t, const uint8_t*, uint32_t) override {}
  void OnSceneUpdate() override {}
  uint32_t GetLocalPlayerId() override { return 1; }
  uint32_t GetLocalIndex(uint32_t) override { return 0; }
};

// The string table's lag line (the shipped table's text 3710); every other
// lookup answers empty.
class LagLineTable : public CEmptyAppResources {
 public:
  const char16_t* GetResString(int id) override { return id == 3710 ? u"Player %s Unavailable!\n" : u""; }
};

void NamePlayer(SMatchPlayerInfo& p, int32_t slot, int32_t playerId, const std::string& name) {
  p.slot = slot;
  p.playerId = playerId;
  p.character.Clear();
  for (size_t i = 0; i < name.size(); ++i)
    p.character.bytes[SMatchCharacterBlock::kNameOffset + 2 * i] = static_cast<uint8_t>(name[i]);
}

}  // namespace

namespace {

// The shipped string table, as the program reads its texts.
class ShippedTable : public LagLineTable {
 public:
  ShippedTable() { ok = lib_.LoadFile(std::string(YB_SOURCE_DIR) + "/Resource/language/Lang_english.dll"); }
  const char16_t* GetResString(int id) override {
    text_[0] = 0;
    lib_.LoadStringW(static_cast<uint32_t>(id), text_, static_cast<int>(std::size(text_)));
    return text_;
  }
  bool ok = false;

 private:
  yb::ResourceLibrary lib_;
  char16_t text_[512] = {};
};

}  // namespace

// The camera keys' change shows the camera's name (then what it watches)
// over the upper middle for two seconds, centred on its plate; the first
// camera brings none, and a camera the match shows by itself (a goal's
// shots) ends one on show.
TEST_F(MatchPresentationTest, ACameraChangeNamesTheNewCameraForAMoment) {
  ShippedTable strings;
  ASSERT_TRUE(strings.ok);
  SetAppResources(&strings);
  SClient c(SixPlayerSetup());
  ASSERT_TRUE(c.ok);
  CModePresentation* scene = c.mode.BuildPresentation();
  ASSERT_NE(scene, nullptr);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  const auto shown = [&]() -> std::string {
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* t = dynamic_cast<const Brel2DString*>(pres.HudView()->GetChild(i)))
        if (t->GetName() == BrelString("CameraCaption") && t->IsRender() && t->GetColor().a > 0.0f)
          return static_cast<const std::string&>(t->GetText());
    return std::string();
  };
  const auto frames = [&](int n) {
    for (int f = 0; f < n; ++f) pres.Frame();
  };
  frames(3);
  EXPECT_EQ(shown(), "");
  struct SCase {
    int32_t kind;
    const char* words;
  };
  for (const SCase& k : {SCase{kCamTracking, "Camera: tracking"}, SCase{kCamFollow, "Camera: follow"},
                         SCase{kCamTeamSide, "Camera: side view"}}) {
    ASSERT_TRUE(scene->SelectCamera(k.kind));
    frames(1);
    EXPECT_EQ(shown(), k.words);
    // Centred across the screen, its plate under it.
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* r = dynamic_cast<const Brel2DRect*>(pres.HudView()->GetChild(i));
          r && r->GetName() == BrelString("CameraCaptionPlate")) {
        EXPECT_TRUE(r->IsRender());
        EXPECT_NEAR((r->GetXY().x + r->GetXY().z) * 0.5f, brelhud::Screen().width * 0.5f, 1.0f);
        EXPECT_LT(r->GetXY().w, -brelhud::Screen().height * CMatchPresentation::kCameraCaptionTop);
      }
    frames(60);
    EXPECT_EQ(shown(), k.words);
    frames(60);
    EXPECT_EQ(shown(), "") << k.words;
  }
  // The top view names itself and how it is left for as long as it shows,
  // a camera key that changes nothing there names it again, and the way
  // back names the camera it goes back to.
  const std::string overhead = "Camera: overhead (Home goes back, or wait)";
  ASSERT_TRUE(scene->SelectCamera(kCamTop));
  frames(1);
  EXPECT_EQ(shown(), overhead);
  frames(200);
  EXPECT_EQ(shown(), overhead);
  ASSERT_TRUE(scene->SelectCamera(kCamTeamSide));
  frames(1);
  EXPECT_EQ(shown(), "Camera: side view");
  frames(200);
  EXPECT_EQ(shown(), "");
  ASSERT_TRUE(scene->SelectCamera(kCamTop));
  frames(1);
  scene->Cameras()->Current()->AskName();
  frames(1);
  EXPECT_EQ(shown(), overhead);
  // A goal's shots take over: the caption goes with the view it named (it
  // stood under the GOAL! plate over the shots), and the view handed back
  // after them is named.
  ASSERT_TRUE(scene->SelectCamera(kCamGoal));
  frames(1);
  EXPECT_EQ(shown(), "");
  frames(100);
  EXPECT_EQ(shown(), "");
  ASSERT_TRUE(scene->SelectCamera(kCamTeamSide));
  frames(1);
  EXPECT_EQ(shown(), "Camera: side view");
  ASSERT_TRUE(scene->SelectCamera(kCamGoal));
  frames(1);
  EXPECT_EQ(shown(), "");
  ASSERT_TRUE(scene->SelectCamera(kCamTeamSide));
  frames(200);
  // Under the notice bar and the screenshot line, which a hint or a
  // screenshot's name fills.
  for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
    if (const auto* r = dynamic_cast<const Brel2DRect*>(pres.HudView()->GetChild(i));
        r && r->GetName() == BrelString("CameraCaptionPlate")) {
      const SNoticePlace notices = pres.Hud()->NoticePlace();
      EXPECT_LT(r->GetXY().y, -(notices.shotTop + CMatchHud::kShotLineRows));
    }
  // What it watches, as the focus key turns it.
  CGameCamera* cam = scene->Cameras()->Current();
  const bool wasAuto = cam->IsAutoFocus();
  cam->SetAutoFocus(false);
  cam->SetTarget(c.mode.World().Ball(), false);
  frames(1);
  EXPECT_EQ(shown(), "Watching: the ball");
  cam->SetAutoFocus(true);
  frames(1);
  EXPECT_EQ(shown(), "Watching: the play");
  cam->SetAutoFocus(wasAuto);
  pres.End();
  c.mode.ReleasePresentation();
  // The next match of the same presentation makes its caption afresh (the
  // last one went with the HUD's nodes), and its first camera is no change.
  SClient next(SixPlayerSetup());
  ASSERT_TRUE(next.ok);
  CModePresentation* nextScene = next.mode.BuildPresentation();
  ASSERT_NE(nextScene, nullptr);
  pres.Begin(next.mode);
  frames(3);
  EXPECT_EQ(shown(), "");
  ASSERT_TRUE(nextScene->SelectCamera(kCamTracking));
  frames(1);
  EXPECT_EQ(shown(), "Camera: tracking");
  pres.End();
  next.mode.ReleasePresentation();
  SetAppResources(nullptr);
}

// The own player frozen in an ice block is told so on the notice bar, once
// as the block closes round him (not every frame he stands in it) and
// again at the next freeze; a team mate's freeze tells him nothing.
TEST_F(MatchPresentationTest, TheOwnPlayerFrozenInIceIsToldOnTheNoticeBar) {
  ShippedTable strings;
  ASSERT_TRUE(strings.ok);
  SetAppResources(&strings);
  std::vector<std::u16string> hints;
  SGuiServices s = GuiServices();
  s.PushNoticeHint = [&hints](const std::u16string& text) { hints.push_back(text); };
  SetGuiServices(s);
  SClient c(SixPlayerSetup());
  ASSERT_TRUE(c.ok);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  for (int i = 0; i < 60 * 7 && !c.mode.World().Flow().playInput; ++i) StepFrame(c.mode, nullptr, true);
  // Frozen as the ice item freezes its target.
  const auto freeze = [&](uint32_t id) {
    CPlayer* p = c.builder.Context().players.at(id);
    ASSERT_NE(p->Layer(0), nullptr);
    p->Layer(0)->ActionQuitNext("Ice")->SetParameter("6010");
  };
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      StepFrame(c.mode, nullptr, true);
      pres.Frame();
    }
  };
  const auto frozen = [&](uint32_t id) {
    const CAction* body = c.builder.Context().players.at(id)->Layer(0);
    return body != nullptr && std::string(body->GetName()) == "Ice";
  };
  freeze(2);  // a team mate
  frames(5);
  ASSERT_TRUE(frozen(2));
  EXPECT_TRUE(hints.empty());
  freeze(1);
  frames(30);
  ASSERT_TRUE(frozen(1));
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_NE(hints[0].find(u"ice"), std::u16string::npos);
  for (int i = 0; i < 60 * 30 && frozen(1); ++i) frames(1);
  ASSERT_FALSE(frozen(1));  // melted
  freeze(1);
  frames(2);
  EXPECT_EQ(hints.size(), 2u);
  pres.End();
  ResetGuiServices();
  SetAppResources(nullptr);
}

// A peer whose frames stay missing past 45 frames is named in the lag
// notice: co-op rules (top four bits 6) find it by the player id, the
// others by the room slot.
TEST_F(MatchPresentationTest, TheLagNoticeNamesTheSilentPeerByTheRulesField) {
  struct Case {
    int32_t gameType;
    const char* named;
    const char* notNamed;
  };
  // Slot 1 is silent; "Ann" has slot 0 and id 1, "Bob" slot 1 and id 0.
  const Case cases[] = {
      {1, "Player Bob Unavailable!", "Ann"},   // 0x1001
      {15, "Player Ann Unavailable!", "Bob"},  // 0x6000
      {17, "Player Ann Unavailable!", "Bob"},  // 0x6202
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gameType);
    BRELGUI::CGuiSystem::Get().Reset();
    CMatchSetup& setup = MatchSetupOfKind(1);
    setup = CMatchSetup();
    setup.gameType = k.gameType;
    NamePlayer(setup.Player(0), 0, 1, "Ann");
    NamePlayer(setup.Player(1), 1, 0, "Bob");
    LagLineTable strings;
    SetAppResources(&strings);
    SilentPeers host;
    CMatchComm comm;
    comm.SetManualTick(true);
    comm.SetSettingFile(std::string(YB_BINARY_DIR) + "/no-such-T_Setting.ini");
    comm.Init(nullptr, &host);
    const int32_t ids[2] = {1, 0};
    comm.SetPlayers(2, ids);
    ASSERT_EQ(comm.Start(GameRuleCategory(GameRuleCode(k.gameType)), 0), CMatchComm::kOk);
    g_pMatchComm = &comm;

    SClient c(SixPlayerSetup());
    ASSERT_TRUE(c.ok);
    CMatchPresentation pres;
    pres.Begin(c.mode);
    for (int i = 0; i < 45; ++i) pres.Frame();
    EXPECT_FALSE(GuiQuery::IsVisible("game_message_text"));  // not yet past 45
    pres.Frame();
    const std::string text = GuiQuery::GetText("game_message_text");
    EXPECT_NE(text.find(k.named), std::string::npos) << text;
    EXPECT_EQ(text.find(k.notNamed), std::string::npos) << text;
    pres.End();
    g_pMatchComm = nullptr;
    comm.Stop();
    SetAppResources(nullptr);
    setup = CMatchSetup();
  }
}

namespace {

// A bare test has no scene update: the camera of `kind` is moved here
// until it settles, as the window's frames move it.
void SettleCamera(CModePresentation& scene, CMatchPresentation& pres, int32_t kind) {
  ASSERT_TRUE(scene.SelectCamera(kind));
  for (int f = 0; f < 90; ++f) {
    CGameCamera* cam = scene.Cameras()->Current();
    cam->Update(1.0f / 60, true, false);
    cam->SetWorldMatrixCache(cam->GetMatrix());
    pres.Frame();
  }
}

// Figures where the picture (clip space) and the minimap show them.
struct SSeenOnMap {
  BrelVec2 screen, minimap;
};

// The minimap is the team-side picture turned a quarter, never mirrored:
// right on it is up the picture; up on it, within one side, is left in it.
void ExpectTheTeamSideViewTurnedAQuarter(const std::vector<SSeenOnMap>& seen) {
  for (size_t a = 0; a < seen.size(); ++a)
    for (size_t b = 0; b < seen.size(); ++b) {
      const BrelVec2 ds = seen[a].screen - seen[b].screen;
      const BrelVec2 dm = seen[a].minimap - seen[b].minimap;
      if (dm.x > 20.0f) {
        EXPECT_GT(ds.y, 0.0f) << "figures " << a << " and " << b;
      }
      if (dm.y > 10.0f && std::abs(dm.x) < 1.0f) {
        EXPECT_LT(ds.x, 0.0f) << "figures " << a << " and " << b;
      }
    }
}

}  // namespace

// The minimap keeps one orientation whatever camera is shown: at the
// kick-off the own team's players stand left of the other team's, every
// dot where it was under the other cameras the camera key cycles through,
// for either team's player; and it is the team-side view (down the pitch
// along the own attack) turned a quarter, never mirrored: of two players
// the one further up that picture is further right, the one further
// right in it lower. All this in both halves: after the teams change ends
// the own goal is on the left again, as the view turns with the attack.
TEST_F(MatchPresentationTest, TheMinimapKeepsOneOrientationUnderEveryCamera) {
  for (const bool second : {false, true})
  for (const int32_t own : {1, 4}) {
    std::vector<BrelVec2> first;
    for (const int32_t kind : {kCamTeamSide, kCamTracking, kCamFollow}) {
      SCOPED_TRACE(testing::Message() << "own player " << own << ", camera " << kind << (second ? ", second half" : ""));
      SMatchSetup setup = SixPlayerSetup();
      setup.ownId = own;
      setup.halfTime = second;
      SClient c(setup);
      ASSERT_TRUE(c.ok);
      // The second half's kick-off wait: every player at his place.
      for (int f = 0; second && f < 60 * 60 && c.mode.World().Flow().phase != kPhaseSecondHalf; ++f)
        StepFrame(c.mode, nullptr, true);
      ASSERT_EQ(c.mode.World().Flow().phase, second ? kPhaseSecondHalf : kPhaseFirstHalf);
      ASSERT_FALSE(c.mode.World().Flow().playInput);
      CModePresentation* scene = c.mode.BuildPresentation();
      ASSERT_NE(scene, nullptr);
      CMatchPresentation pres;
      pres.Begin(c.mode);
      SettleCamera(*scene, pres, kind);
      CMiniMap* map = pres.Hud()->MiniMap();
      ASSERT_NE(map, nullptr);
      ASSERT_EQ(map->DotsShown(), 9);  // six players, two keepers, the ball
      std::vector<SSeenOnMap> seen;
      for (uint32_t id = 1; id <= 6; ++id) {
        const CPlayer* p = c.builder.Context().players.at(id);
        const BrelVec3 at = p->Position();
        const BrelVec4 clip = BrelCamera::GetCurrent()->GetViewProjection().Transform(BrelVec4(at.x, at.y, at.z, 1.0f));
        ASSERT_GT(clip.w, 0.0f);
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(map->Place(at, x, y));
        seen.push_back({BrelVec2(clip.x / clip.w, clip.y / clip.w), BrelVec2(x, y)});
        // Each place is one of the dots drawn.
        bool drawn = false;
        for (int32_t d = 0; d < map->DotsShown() && !drawn; ++d) {
          const BrelVec4 xy = map->Dot(d)->GetXY();
          drawn = std::abs((xy.x + xy.z) * 0.5f - x) < 0.01f && std::abs((xy.y + xy.w) * 0.5f - y) < 0.01f;
        }
        EXPECT_TRUE(drawn) << "player " << id;
        if (static_cast<int32_t>(id) == own) {
          const BrelVec4 ring = map->Ring()->GetXY();
          EXPECT_NEAR((ring.x + ring.z) * 0.5f, x, 0.01f);
        }
      }
      // Players 1 to 3 are team 0, 4 to 6 team 1.
      const int ownTeam = own <= 3 ? 0 : 1;
      for (size_t a = 0; a < seen.size(); ++a)
        for (size_t b = 0; b < seen.size(); ++b)
          if ((a < 3) == (ownTeam == 0) && (b < 3) != (ownTeam == 0)) {
            EXPECT_LT(seen[a].minimap.x, seen[b].minimap.x) << "players " << a + 1 << " and " << b + 1;
          }
      if (first.empty()) {
        for (const SSeenOnMap& p : seen) first.push_back(p.minimap);
      } else {
        for (size_t i = 0; i < seen.size(); ++i) {
          EXPECT_NEAR(seen[i].minimap.x, first[i].x, 0.01f) << "player " << i + 1;
          EXPECT_NEAR(seen[i].minimap.y, first[i].y, 0.01f) << "player " << i + 1;
        }
      }
      if (kind == kCamTeamSide) ExpectTheTeamSideViewTurnedAQuarter(seen);
      pres.End();
      c.mode.ReleasePresentation();
    }
  }
}

// Practice and a quest read their minimap by the normal match's one rule:
// under the team-side view their play starts in, the own goal's keeper is
// left of the other's, and of two figures the one further up that picture
// is further right on the minimap, the one further right in it lower.
TEST_F(MatchPresentationTest, PracticeAndQuestsReadTheMinimapAsTheMatchDoes) {
  CQuestList list;
  std::map<std::string, SQuestObjectives> objectives;
  ASSERT_TRUE(list.Load(CQuestList::PathUnder(std::string(YB_RESOURCE_DIR) + "/1033")));
  ASSERT_TRUE(LoadQuestObjectives(std::string(YB_RESOURCE_DIR) + "/xml/Quest/Objectives.xml", objectives));
  CQuietQuestClient client;
  for (const bool quest : {false, true}) {
    SCOPED_TRACE(quest ? "quest" : "practice");
    std::unique_ptr<CGameModeBase> mode;
    SMatchSetup s;
    s.slots = {{1, 0}};
    s.ownId = 1;
    s.seed = 4;
    if (quest) {
      auto q = std::make_unique<CQuestMode>();
      q->SetClient(&client);
      q->SetSource(ListSource(list, objectives));
      ASSERT_TRUE(q->InitQuestGame(2));  // the own player, his mate and two opponents
      mode = std::move(q);
    } else {
      s.matchFrames = 60 * 120;
      mode = std::make_unique<CPracticeMode>();  // the own player and his two partners
    }
    mode->EnterMatch();
    ASSERT_TRUE(mode->CreateWorld(s, *mode->WorldBuilder()));
    mode->LinkScene();
    CModePresentation* scene = mode->BuildPresentation();
    ASSERT_NE(scene, nullptr);
    CMatchPresentation pres;
    pres.Begin(*mode);
    SettleCamera(*scene, pres, kCamTeamSide);
    CMiniMap* map = pres.Hud()->MiniMap();
    ASSERT_NE(map, nullptr);
    std::vector<SSeenOnMap> seen;
    // The keepers' places on the minimap, by team.
    float keeperX[2] = {0.0f, 0.0f};
    int keepers = 0;
    const CMatchWorld& w = mode->World();
    for (size_t i = 0; i < w.ActorCount(); ++i) {
      const auto* c = w.Actor(i).AsCharacter();
      if (c == nullptr || (c->GetActorKind() != 1 && c->GetActorKind() != 3)) continue;
      const BrelVec3 at = c->Position();
      const BrelVec4 clip = BrelCamera::GetCurrent()->GetViewProjection().Transform(BrelVec4(at.x, at.y, at.z, 1.0f));
      float x = 0.0f, y = 0.0f;
      ASSERT_TRUE(map->Place(at, x, y));
      seen.push_back({BrelVec2(clip.x / clip.w, clip.y / clip.w), BrelVec2(x, y)});
      if (c->GetActorKind() == 3) {
        keeperX[w.Actor(i).Team() == 1 ? 1 : 0] = x;
        ++keepers;
      }
    }
    ASSERT_GE(seen.size(), 4u);
    ASSERT_EQ(keepers, 2);
    EXPECT_LT(keeperX[0], keeperX[1]);  // the own goal on the left
    ExpectTheTeamSideViewTurnedAQuarter(seen);
    pres.End();
    mode->ReleasePresentation();
  }
}

// A used item's attribute arrows over the players it works on (Resource's
// item settings: the sprint drink raises its user's speed, the cramp
// lowers the other side's fury and speed): up beside the user as the view
// shows him, down on the opponents, a new source taking the old arrows
// away.
TEST_F(MatchPresentationTest, AUsedItemsArrowsStandBesideThePlayersItWorksOn) {
  SMatchSetup setup = SixPlayerSetup();
  setup.items.enabled = true;
  SClient c(setup);
  ASSERT_TRUE(c.ok);
  ASSERT_NE(c.mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  pres.Frame();
  // The five arrow parts of a player: item pair, body pair, body part.
  const auto arrows = [&](int32_t id) {
    std::string out;
    for (int i = 0; i < 5; ++i) {
      const BrelEffectNode* e = Parts::PlayerPart(pres, id)->ArrowEffect(i);
      out += (e ? std::string(e->GetEffectName()) : std::string("-")) + (i < 4 ? " " : "");
    }
    return out;
  };
  EXPECT_EQ(arrows(1), "- - - - -");
  // Items work once play runs (the kick-off's wait refuses them).
  const auto use = [&](CPlayer* p, int32_t id) {
    p->ClearItems();
    p->AddItem(SCarriedItem{id, 3});
    for (int f = 0; f < 60 * 20; ++f) {
      if (p->ApplyItemEffect(id) == 0) return true;
      StepFrame(c.mode, nullptr, true);
    }
    return false;
  };
  CPlayer* me = c.builder.Context().players.at(1u);
  ASSERT_TRUE(use(me, 6001));
  pres.Frame();
  EXPECT_EQ(arrows(1), "- - eff_arrow_body_up eff_arrow_body_up02 -");
  EXPECT_EQ(arrows(4), "- - - - -");
  const BrelVec3 d = Parts::PlayerPart(pres, 1)->ArrowEffect(3)->GetPosition() - me->Position();
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 1.5f, 1e-4f);
  // The other side's cramp takes fury and speed: both pairs down on
  // player 1 in place of his own arrows, none on its user.
  ASSERT_TRUE(use(c.builder.Context().players.at(4u), 6002));
  pres.Frame();
  EXPECT_EQ(arrows(1), "eff_arrow_item_down eff_arrow_item_down02 eff_arrow_body_down eff_arrow_body_down02 -");
  EXPECT_EQ(arrows(4), "- - - - -");
  pres.End();
}

// Every shipped match item shows in the item bar as a picture of the image
// set its icon loads: the bar names the image by the icon read as a
// number, so the icon is that number in five digits, and its set's picture
// ships.
TEST_F(MatchPresentationTest, EveryShippedMatchItemShowsItsLoadedIconInTheItemBar) {
  SShippedTables shipped;
  CGameDataManager& data = shipped.tables;
  std::vector<const SItemRecord*> items;
  data.m_apItems.ForEach([&](const SItemRecord& r) {
    if (r.Index >= 6000 && r.Index <= 8033 && r.Type == 15) items.push_back(&r);
  });
  ASSERT_GE(items.size(), 30u);
  SMatchSetup setup = SixPlayerSetup();
  setup.items.enabled = true;
  SClient c(setup);
  ASSERT_TRUE(c.ok);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  pres.Frame();
  CPlayer* me = c.builder.Context().players.at(1u);
  for (const SItemRecord* r : items) {
    SCOPED_TRACE(r->Index);
    me->ClearItems();
    me->AddItem(SCarriedItem{r->Index, 1});
    pres.Frame();
    const std::string ref = GuiQuery::GetProperty("game_item_barbutton0_label", "Image");
    char want[48];
    std::snprintf(want, sizeof want, "set:%05d image:%05d", r->Index, r->Index);
    EXPECT_EQ(ref, want);
    EXPECT_EQ(LoadedIconFault(ref), "");
  }
  pres.End();
}

namespace {

// The game system's hooks as the program installs them, for the scene the
// match's pitch hangs in.
struct SSceneHooks : ISystemHooks {
  explicit SSceneHooks(BrelScene* s) : scene(s) { SetSystemHooks(this); }
  ~SSceneHooks() override { SetSystemHooks(nullptr); }
  void PostGameFrames(int) override {}
  void RaiseFrameRate() override {}
  void LowerFrameRate() override {}
  void ResetFrameRate() override {}
  void SetFrameRateControl(bool) override {}
  void SetRenderRateTarget(float) override {}
  void SetScene(BrelScene*) override {}
  void ForgetScene(BrelScene*) override {}
  BrelScene* CurrentScene() const override { return scene; }
  void OpenDebugWindows() override {}
  void CloseDebugWindows() override {}
  void SetupImeWindows() override {}
  void CloseImeWindows() override {}
  SRawInput RawInput(InputDevice) const override { return {}; }
  void RegisterMatchChannels(CMatchComm*) override {}
  BrelScene* scene;
};

}  // namespace

// The goal camera's shots on the match's own pitch: one that would stand
// in or behind a stand (behind a shooter by the corner) turns round its
// point at its distance, on the pitch (closed in along its line in front
// of the stand it stood in the crowd round the shooter); one at the gate
// looking out, which on that line would look through the net, turns round
// its point to the pitch's side; one in the open keeps its distance;
// nothing then stands between the shot and the pitch to fade.
TEST_F(MatchPresentationTest, GoalShotsStandInFrontOfTheStands) {
  SClient c(SixPlayerSetup());
  ASSERT_TRUE(c.ok);
  CModePresentation* scene = c.mode.BuildPresentation();
  ASSERT_NE(scene, nullptr);
  SSceneHooks hooks(scene->Scene());
  CMatchPresentation pres;
  pres.Begin(c.mode);
  ASSERT_NE(pres.MapNode(), nullptr);
  auto* goal = dynamic_cast<CGoalCamera*>(scene->Cameras()->Get(kCamGoal));
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->Occluders().size(), pres.MapNode()->GetTransparentActors().size());
  ASSERT_TRUE(scene->SelectCamera(kCamGoal));
  scene->Scene()->Update(0.0f, true, true);
  // The same shot without the stands: where the tables alone put it.
  CWorldCameraHost bareHost;
  CGoalCamera bare(&bareHost);
  bare.SetActive(true);
  const auto inAStand = [&](const BrelVec3& eye) {
    for (const CScriptActor* a : pres.MapNode()->GetTransparentActors()) {
      BrelAABB box;
      if (a->GetLocalBounds(true, box.min, box.max) &&
          BrelAABB::FromTransformedAABB(box, a->GetWorldMatrix()).Contains(eye))
        return true;
    }
    return false;
  };
  // Inside the stands' inner faces (x +-22.2, z +-13.2 on every map).
  const auto onThePitch = [](const BrelVec3& eye) { return std::fabs(eye.x) < 22.2f && std::fabs(eye.z) < 13.2f; };
  const struct {
    const char* what;
    BrelVec3 point;
    BrelVec3 toward;  // where the shot looks along
    float distance;
    bool standInTheWay;  // the full shot stands off the pitch
    bool turns;  // closed in on its line it would look through the net
  } kCases[] = {
      {"in the open", {5, 0, 0}, {20, 0, 0}, -10.0f, false, false},
      {"behind a shooter by the corner", {16, 0, -10}, {20, 0, 0}, -10.0f, true, false},
      {"at the gate, looking out over the pitch", {20, 0, 0}, {0, 0, 0}, -8.0f, true, true},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.what);
    for (CGoalCamera* cam : {goal, &bare}) {
      for (int i = 0; i < 3; ++i) {
        cam->m_aDistance[i] = k.distance;
        cam->m_aPitch[i] = 0.2f;
        cam->m_aHeight[i] = 1.0f;
        cam->m_aYaw[i] = BrelMath::Atan2(k.toward.x - k.point.x, k.toward.z - k.point.z);
        cam->m_aPoint[i] = k.point;
      }
      cam->ResetShot();
      cam->SetSmooth(false);
      for (int i = 0; i < 100; ++i) cam->Update(0.0f, false, true);
    }
    const BrelVec3 eye = goal->GetWorldPosition(), full = bare.GetWorldPosition();
    EXPECT_FALSE(inAStand(eye));
    EXPECT_TRUE(onThePitch(eye)) << eye.x << " " << eye.z;
    EXPECT_EQ(!onThePitch(full), k.standInTheWay) << full.x << " " << full.z;
    if (k.turns) {
      // Round its point to the pitch's side of the goal line, off the net.
      EXPECT_LT(eye.x, 19.5f) << eye.x << " " << eye.z;
    } else if (k.standInTheWay) {
      // Off the full shot's line, as far from its point.
      EXPECT_FLOAT_EQ(goal->m_fDistance, k.distance);
      const BrelVec3 look = k.point + BrelVec3(0, 1, 0);
      const BrelVec3 a = eye - look, b = full - look;
      EXPECT_GT(std::fabs(a.x * b.z - a.z * b.x), 1.0f);
    } else {
      EXPECT_FLOAT_EQ(goal->m_fDistance, k.distance);
    }
    for (const CScriptActor* a : pres.MapNode()->GetTransparentActors())
      EXPECT_FLOAT_EQ(a->GetColor().a, 1.0f) << a->GetName();
  }
  pres.End();
  EXPECT_TRUE(goal->Occluders().empty());
  c.mode.ReleasePresentation();
}

// A goal is heard as the mode plays it: its two goal sounds (the fanfare
// and the crowd) where the camera stands, once each, and the ball's
// wall-broken sound in the net; a later frame plays none of them again.
TEST_F(MatchPresentationTest, AGoalPlaysTheModesTwoGoalSoundsAtTheCameraAndTheBallsOwn) {
  SClient c(SixPlayerSetup());
  ASSERT_TRUE(c.ok);
  ASSERT_NE(c.mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  struct SHeard {
    std::string sound;
    BrelVec3 at;
  };
  std::vector<SHeard> heard;
  pres.SetSoundSink([&](const char* g, const char* n, const BrelVec3& at) {
    heard.push_back({std::string(g) + "/" + n, at});
  });
  pres.Begin(c.mode);
  pres.Frame();
  heard.clear();
  c.mode.OnGoal(1);
  pres.Frame();
  const BrelCamera* camera = BrelCamera::GetCurrent();
  ASSERT_NE(camera, nullptr);
  const auto count = [&](const std::string& s) {
    return std::count_if(heard.begin(), heard.end(), [&](const SHeard& h) { return h.sound == s; });
  };
  for (const char* s : {"system/SYS_Ceremony", "spectator/SPT_Crowd"}) {
    EXPECT_EQ(count(s), 1) << s;
    for (const SHeard& h : heard)
      if (h.sound == s) EXPECT_LT((h.at - camera->GetWorldPosition()).Length(), 1e-3f) << s;
  }
  EXPECT_EQ(count("action/ACA_WallBroken"), 1);
  heard.clear();
  pres.Frame();
  EXPECT_EQ(count("system/SYS_Ceremony") + count("spectator/SPT_Crowd") + count("action/ACA_WallBroken"), 0);
  pres.End();
}

namespace {

// The HUD view's effect of that name, or none.
const BrelEffectNode* HudEffectNamed(CMatchPresentation& pres, const char* name) {
  for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
    if (const auto* e = dynamic_cast<const BrelEffectNode*>(pres.HudView()->GetChild(i)))
      if (e->GetEffectName() == BrelString(name)) return e;
  return nullptr;
}

}  // namespace

// Each kick-off's count says the whole seconds its wait has left in match
// frames, not in the window's updates: a window that draws two frames a
// step (or a loaded one that runs steps between its frames) still counts
// 3, 2, 1 to the kick-off, and the half's name and the count go as play
// starts. The second half's count begins under half time's black cover
// and is drawn over it.
TEST_F(MatchPresentationTest, TheKickOffCountsFollowTheirWaitAndStandOverTheFadeCover) {
  SMatchSetup setup = SixPlayerSetup();
  setup.intro = true;
  setup.halfTime = true;
  setup.matchFrames = 100 * 60;  // halves of some 40 s round half time's 29
  SClient c(setup);
  ASSERT_TRUE(c.ok);
  ASSERT_NE(c.mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  const auto effect = [&](const char* name) { return HudEffectNamed(pres, name); };
  const auto cover = [&]() -> const Brel2DRect* {
    for (int i = 0; i < pres.HudView()->GetChildCount(); ++i)
      if (const auto* r = dynamic_cast<const Brel2DRect*>(pres.HudView()->GetChild(i)))
        if (r->GetName() == BrelString("FadeCover") && r->IsRender()) return r;
    return nullptr;
  };
  struct SSeen {
    std::u16string digits;  // each digit once, in the order shown
    int wrong = 0;          // frames whose digit was not the wait's
    float darkest = 0.0f;   // the cover's alpha under a shown count
    bool over = true;       // the count and the name above the cover
    bool gone = false;      // nothing left once play is on
  } seen[2];
  const int fps = setup.fps;
  for (int f = 0; f < 60 * 100 && !seen[1].gone && c.mode.World().Flow().phase != kPhaseEnded; ++f) {
    StepFrame(c.mode, nullptr, true);
    // Two window frames a step, each a sixtieth of a second of the view.
    for (int k = 0; k < 2; ++k) {
      pres.Frame();
      pres.HudView()->Update(1.0f / 60.0f, false, true);
    }
    const int half = c.mode.World().Flow().phase == kPhaseSecondHalf ? 1 : 0;
    const CGameTask* wait = c.mode.World().Tasks().FindByKind(ETaskKind::Wait);
    const BrelEffectNode* count = effect("eff_321_start");
    const BrelEffectNode* name = effect(half ? "eff_2nd_half" : "eff_1st_half");
    SSeen& s = seen[half];
    if (wait == nullptr || wait->Status() == kTaskDead) {
      if (!s.digits.empty() && count == nullptr && name == nullptr) s.gone = true;
      continue;
    }
    if (count == nullptr) continue;
    const char16_t* text = yb::render::EffectBanner("eff_321_start", count->GetRunTime()).text;
    const int left = (wait->Counter() + fps - 1) / fps;  // whole seconds left, rounded up
    const char16_t want = static_cast<char16_t>(u'0' + std::clamp(left, 1, 3));
    if (text == nullptr || text[0] != want) ++s.wrong;
    if (text != nullptr && (s.digits.empty() || s.digits.back() != text[0])) s.digits += text[0];
    if (const Brel2DRect* r = cover()) {
      s.darkest = std::max(s.darkest, r->GetColor().a);
      s.over = s.over && count->GetRenderLayer() > r->GetRenderLayer() && name != nullptr &&
               name->GetRenderLayer() > r->GetRenderLayer();
    }
  }
  for (int half = 0; half < 2; ++half) {
    EXPECT_EQ(seen[half].digits, u"321") << "half " << half;
    EXPECT_EQ(seen[half].wrong, 0) << "half " << half;
    EXPECT_TRUE(seen[half].gone) << "half " << half;
    EXPECT_TRUE(seen[half].over) << "half " << half;
  }
  EXPECT_GT(seen[1].darkest, 0.9f);
  pres.End();
}

// The first kick-off's half name and count stand over the upper middle of
// the screen, clear of the own player whom the kick-off's camera holds at
// its centre: the glow (80 px round its point) ends above the middle, with
// room there for his name label 40 px over his head.
TEST_F(MatchPresentationTest, TheKickOffsHalfAndCountStandAboveTheOwnPlayer) {
  SMatchSetup setup = SixPlayerSetup();
  setup.intro = true;
  SClient c(setup);
  ASSERT_TRUE(c.ok);
  ASSERT_NE(c.mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.Begin(c.mode);
  const auto effect = [&](const char* name) { return HudEffectNamed(pres, name); };
  for (int f = 0; f < 60 * 40 && effect("eff_321_start") == nullptr; ++f) {
    StepFrame(c.mode, nullptr, true);
    pres.Frame();
  }
  const float height = brelhud::Screen().height;
  for (const char* name : {"eff_1st_half", "eff_321_start"}) {
    const BrelEffectNode* e = effect(name);
    ASSERT_NE(e, nullptr) << name;
    // y grows upwards from the top edge at 0.
    EXPECT_NEAR(e->GetPosition().y, -0.27f * height, 1.0f) << name;
    EXPECT_GT(e->GetPosition().y - 80.0f, -0.5f * height + 20.0f) << name;
    EXPECT_NEAR(e->GetPosition().x, brelhud::Screen().width * 0.5f, 1.0f) << name;
  }
  // An in-match dialog opened then (the options, a question in the message
  // box) stands over both, which go back over the fade cover once it closes.
  CInMatchPanels& panels = *pres.Panels();
  const int widgets = 820;  // the widgets' layer (render group 0) the game system sets
  const struct {
    const char* what;
    int slot;
  } dialogs[] = {{"options", CInMatchPanels::kOptions}, {"message box", CInMatchPanels::kMessage}};
  for (const auto& d : dialogs) {
    panels.Show(d.slot, true);
    pres.Frame();
    ASSERT_TRUE(panels.IsShown(d.slot)) << d.what;
    for (const char* name : {"eff_1st_half", "eff_321_start"}) {
      const BrelEffectNode* e = effect(name);
      ASSERT_NE(e, nullptr) << d.what << ": " << name;
      EXPECT_LT(e->GetRenderLayer(), widgets) << d.what << ": " << name;
    }
    panels.Show(d.slot, false);
    pres.Frame();
    for (const char* name : {"eff_1st_half", "eff_321_start"})
      EXPECT_GT(effect(name)->GetRenderLayer(), 850) << d.what << ": " << name << " after it closed";
  }
  pres.End();
}


namespace {

// Every goal is announced: a team-mate's for the own side, the other
// side's and an own goal each bring the screen's "GOAL!" and a line of
// the goal broadcast, one after the other.
TEST_F(MatchPresentationTest, EveryGoalIsAnnounced) {
  SClient c(SixPlayerSetup());
  ASSERT_TRUE(c.ok);
  ASSERT_NE(c.mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.SetSoundSink([](const char*, const char*, const BrelVec3&) {});
  pres.Begin(c.mode);
  pres.Frame();
  auto* broadcast = dynamic_cast<CStageGameBroadcast*>(pres.Panels()->Get(CInMatchPanels::kBroadcast));
  ASSERT_NE(broadcast, nullptr);
  const auto goalWords = [&] { return HudEffectCount(pres, "eff_goal"); };
  struct Case {
    const char* what;
    int32_t shooter, gateTeam;
  } cases[] = {{"a team-mate's", 2, 1}, {"the other side's", 5, 0}, {"an own goal", 3, 0}};
  for (const Case& g : cases) {
    auto* ball = dynamic_cast<CBall*>(c.mode.World().Ball());
    ASSERT_NE(ball, nullptr);
    ball->SetLastToucher(g.shooter);
    const int before = goalWords();
    const size_t queued = broadcast->QueuedGoals();
    c.mode.OnGoal(g.gateTeam);
    pres.Frame();
    EXPECT_EQ(goalWords(), before + 1) << g.what;
    EXPECT_EQ(broadcast->QueuedGoals(), queued + 1) << g.what;
    for (int f = 0; f < 6 * 60 && c.mode.World().Flow().goalInProgress; ++f) {
      StepFrame(c.mode, nullptr, true);
      pres.Frame();
    }
    ASSERT_FALSE(c.mode.World().Flow().goalInProgress) << g.what;
  }
  EXPECT_EQ(c.mode.World().Flow().score[0] + c.mode.World().Flow().score[1], 3);
  pres.End();
}

// "Assist Sander" on the shipped data: Sander's goal from the own pass
// brings the screen's "GOAL!" as the own player's does, once each, and it
// stands through the goal's first second.
TEST_F(MatchPresentationTest, AMissionMatesGoalIsAnnouncedAsTheOwnPlayersIs) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  CMissionMode mode;
  ASSERT_TRUE(MissionMode(mode));
  ASSERT_NE(mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.SetSoundSink([](const char*, const char*, const BrelVec3&) {});
  pres.Begin(mode);
  ASSERT_TRUE(mode.StartMission(10));
  StepToProcess(mode, pres, [] {});
  ASSERT_EQ(mode.ProcessState(), kProcessRunning);
  const CMissionFigure* sander = mode.Figures() ? mode.Figures()->Find("sander") : nullptr;
  ASSERT_TRUE(sander != nullptr && sander->Body() != nullptr);
  ASSERT_NE(mode.SelfPlayer(), nullptr);
  const auto goalWords = [&] { return HudEffectCount(pres, "eff_goal"); };
  struct Case {
    const char* what;
    int32_t shooter;
  } cases[] = {{"Sander's", static_cast<int32_t>(sander->Body()->Id())},
               {"the own player's", static_cast<int32_t>(mode.SelfPlayer()->Id())}};
  for (const Case& g : cases) {
    // The last goal's pause over first, as a person plays the next.
    for (int f = 0; f < 10 * 30 && mode.World().Flow().goalInProgress; ++f) {
      StepFrame(mode, nullptr, true);
      pres.Frame();
    }
    ASSERT_FALSE(mode.World().Flow().goalInProgress) << g.what;
    const int shown = goalWords();
    ASSERT_EQ(mode.ProcessState(), kProcessRunning) << g.what;
    auto* ball = dynamic_cast<CBall*>(mode.World().Ball());
    ASSERT_NE(ball, nullptr);
    ball->SetLastToucher(g.shooter);
    const int32_t before = mode.World().Flow().score[0];
    mode.OnGoal(1);  // the far goal, the own side's
    ASSERT_EQ(mode.World().Flow().score[0], before + 1) << g.what;
    pres.Frame();
    EXPECT_EQ(goalWords(), shown + 1) << g.what;
    // Still up a second on (its words stand three seconds).
    for (int f = 0; f < 30; ++f) {
      StepFrame(mode, nullptr, true);
      pres.Frame();
    }
    EXPECT_EQ(goalWords(), shown + 1) << g.what << " a second on";
  }
  mode.StopMission();
  pres.End();
}

}  // namespace
