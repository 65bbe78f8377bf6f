// The game client's lockstep step reaches the running mode's match world
// through the session's match hooks: scene steps, tasks only on confirmed
// steps, the complete snapshot around predicted steps, playback through
// the frame stepper, and the own records leaving on the frame tick.
#include "system/NetMatchSessionHooks.h"

#include <gtest/gtest.h>

#include "Engine/app/BrelClock.h"
#include "data/GameDataManager.h"
#include <ctime>

#include "game/Replay.h"
#include "game/SceneUpdater.h"
#include "mode/GameMode.h"
#include "net/client/GameClient.h"
#include "standin/StandInActors.h"

namespace {

struct MatchHooksTest : ::testing::Test {
  void SetUp() override {
    data->m_eGameModeKind = static_cast<GameModeKind>(1);
    hooks.Install(client.get());
    SMatchSetup s;
    s.slots = {{1, 0}, {2, 1}};
    s.matchFrames = 60 * 60;
    s.seed = 9;
    g_pGameMode->SetRandom(&client->MatchRandom());
    g_pGameMode->EnterMatch();
    ASSERT_TRUE(g_pGameMode->CreateWorld(s, builder));
    g_pGameMode->LinkScene();
    client->m_bGameReady = 1;
    client->m_nMatchLinkMode = 1;
  }
  void TearDown() override {
    mode.reset();
    g_pGameMode = nullptr;
    updater.reset();
    client.reset();
    g_pGameClient = nullptr;
    data.reset();
    g_pGameDataManager = nullptr;
  }
  std::unique_ptr<CGameDataManager> data = std::make_unique<CGameDataManager>();
  std::unique_ptr<CGameClient> client = std::make_unique<CGameClient>();
  std::unique_ptr<CGameMode> mode = std::make_unique<CGameMode>();
  std::unique_ptr<CSceneUpdater> updater = std::make_unique<CSceneUpdater>();
  CNetMatchSessionHooks hooks;
  CStandInBuilder builder;
  CMatchWorld& World() { return g_pGameMode->World(); }
};

TEST_F(MatchHooksTest, ConfirmedStepsRunTheWorldAndTheClock) {
  const int32_t clock = World().Clock();
  for (int i = 0; i < 10; ++i) client->OnSceneUpdate();
  EXPECT_EQ(World().Frame(), 10u);
  EXPECT_EQ(World().Clock(), clock - 10);
  EXPECT_EQ(client->m_nFrameIndex, 10);
}

// Predicted steps move the world but not the clock; confirmed input back
// restores the world exactly as it was before the first predicted step.
TEST_F(MatchHooksTest, PredictedStepsRollBackCompletely) {
  for (int i = 0; i < 600; ++i) client->OnSceneUpdate();
  const uint64_t before = World().Hash();
  const int32_t clock = World().Clock();
  client->OnFrameConfirm(false);
  EXPECT_TRUE(g_pGameMode->HasSnapshot());
  for (int i = 0; i < 12; ++i) {
    client->OnFrameConfirm(false);  // no change: no second save
    client->OnSceneUpdate();
  }
  EXPECT_EQ(World().Clock(), clock);
  EXPECT_NE(World().Hash(), before);
  client->OnFrameConfirm(true);
  EXPECT_EQ(World().Hash(), before);
  EXPECT_EQ(client->MatchRandom().GetSeed(), World().Random().GetSeed());
}

TEST_F(MatchHooksTest, PlaybackStepsThroughTheFrameStepper) {
  data->m_bReplay = 1;
  updater->Start();
  updater->SetSpeed(CSceneUpdater::kFourfold);
  client->OnSceneUpdate();
  EXPECT_EQ(World().Frame(), 4u);
  EXPECT_EQ(hooks.PlaybackFrames(), 4u);
  updater->Pause();
  client->OnSceneUpdate();
  EXPECT_EQ(World().Frame(), 4u);
}

// The match's end stops the frame stepper, yet the after-match phase runs
// as in a live match, at the match's rate on the engine clock: its wait
// counts its seconds however fast polls come, and the playback goes back
// to the menus by itself.
TEST_F(MatchHooksTest, PlaybackLeavesByItselfAfterTheMatchEnds) {
  BrelManualClock clock(1000000);
  BREL_SetClock(&clock);
  struct Restore {
    ~Restore() { BREL_SetClock(nullptr); }
  } restore;
  int32_t returned = 0;
  g_pGameMode->onReturn = [&](int32_t result) { returned = result; };
  g_pGameMode->SetSceneUpdater(updater.get());
  data->m_bReplay = 1;
  updater->Start();
  updater->SetSpeed(CSceneUpdater::kEightfold);
  const int32_t fps = g_pGameMode->Setup().fps;
  for (int i = 0; i < 2 * 60 * 60 && World().Flow().phase != kPhaseEnded; ++i) client->OnSceneUpdate();
  ASSERT_EQ(World().Flow().phase, kPhaseEnded);
  ASSERT_EQ(updater->GetState(), CSceneUpdater::kStopped);
  const uint32_t endFrame = World().Frame();
  const int32_t wait = World().Flow().afterMatchWait;
  ASSERT_GT(wait, 0);
  // A frame's time between polls.
  const auto frame = [&] {
    clock.AdvanceUs(1000000 / fps);
    client->OnSceneUpdate();
  };
  // Within the wait: frames rendered, none stepped, still in the result.
  for (int i = 0; i < wait * fps / 2; ++i) frame();
  EXPECT_EQ(World().Frame(), endFrame);
  EXPECT_EQ(returned, 0);
  const int32_t counted = World().Flow().afterMatchCounter;
  EXPECT_GT(counted, 0);
  // Polls that come with no time between them count no more of the wait
  // (the window's rate is not the match's).
  for (int i = 0; i < wait * fps; ++i) client->OnSceneUpdate();
  EXPECT_LE(World().Flow().afterMatchCounter, counted + 1);
  EXPECT_EQ(returned, 0);
  for (int i = 0; i < 2 * wait * fps && returned == 0; ++i) frame();
  EXPECT_EQ(returned, kResultNormal);
  EXPECT_EQ(updater->GetState(), CSceneUpdater::kIdle);
  EXPECT_FALSE(g_pGameMode->MatchActive());
}

// A live match that ran out holds its end for the server's result: the
// after-match wait counts from the result's arrival, so its words stand
// three seconds before the fade and the way back follows the fade; a
// result that never comes lets the end go on after the normal end's wait.
TEST_F(MatchHooksTest, TheEndWaitsForTheServersResult) {
  const int32_t fps = g_pGameMode->Setup().fps;
  const int32_t fade = g_pGameMode->Setup().fadeTime;
  struct Case {
    int resultAt;  // frames after the end the result comes (-1: never)
    int fadeAt, backAt;
  };
  const Case cases[] = {
      {0, 3 * fps, (fade + 3) * fps},
      {2 * fps, 5 * fps, 2 * fps + (fade + 3) * fps},  // late: nothing of the wait ran before it
      {-1, 5 * fps + 2 * fps, 5 * fps + 5 * fps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resultAt);
    TearDown();
    data = std::make_unique<CGameDataManager>();
    client = std::make_unique<CGameClient>();
    mode = std::make_unique<CGameMode>();
    updater = std::make_unique<CSceneUpdater>();
    SetUp();
    int32_t returned = 0;
    g_pGameMode->onReturn = [&](int32_t r) { returned = r; };
    for (int i = 0; i < 2 * 60 * 60 && World().Flow().phase != kPhaseEnded; ++i) client->OnSceneUpdate();
    ASSERT_EQ(World().Flow().result, kResultNormal);
    std::vector<uint8_t> result(CGameMode::kResultSize, 0);
    result[0] = 1;
    int fadeAt = -1, backAt = -1;
    for (int i = 0; i < 30 * fps && backAt < 0; ++i) {
      if (i == c.resultAt) g_pGameMode->OnMatchResult(result.data(), static_cast<uint32_t>(result.size()));
      client->OnSceneUpdate();
      if (fadeAt < 0 && World().Tasks().FindByKind(ETaskKind::ResultFade) != nullptr) fadeAt = i;
      if (returned != 0) backAt = i;
    }
    EXPECT_NEAR(fadeAt, c.fadeAt, 2);
    EXPECT_NEAR(backAt, c.backAt, 2);
    EXPECT_EQ(returned, kResultNormal);
  }
}

// The program's playback runs outside any server match: each poll is the
// scene updater's step, which reads the frame's records after it. A match
// recorded through the lockstep step with the own player's records (and a
// goal, whose frozen frames still count) plays back to the same hash on
// every frame.
TEST(MatchPlaybackTest, PollsOutsideAServerMatchPlayTheRecordedCommands) {
  auto data = std::make_unique<CGameDataManager>();
  data->m_eGameModeKind = static_cast<GameModeKind>(1);
  auto client = std::make_unique<CGameClient>();
  auto mode = std::make_unique<CGameMode>();
  auto updater = std::make_unique<CSceneUpdater>();
  CReplay store;
  CNetMatchSessionHooks hooks;
  hooks.Install(client.get());
  CStandInBuilder builder;
  SMatchSetup s;
  s.ownId = 1;
  s.slots = {{1, 0}, {2, 1}};
  s.matchFrames = 60 * 60;
  s.seed = 9;
  constexpr uint32_t kFrames = 900, kGoalFrame = 500;
  const auto begin = [&] {
    mode->SetRandom(&client->MatchRandom());
    mode->SetSceneUpdater(updater.get());
    mode->EnterMatch();
    ASSERT_TRUE(mode->CreateWorld(s, builder));
    mode->LinkScene();
  };
  client->m_bGameReady = 1;
  client->m_nMatchLinkMode = 1;

  begin();
  std::vector<uint64_t> live;
  for (uint32_t i = 0; i < kFrames; ++i) {
    const uint32_t frame = mode->World().Frame();
    if (frame == kGoalFrame) mode->OnGoal(0);
    if (frame >= 200 && frame % 40 == 0) {
      SMatchCommand c;
      c.kind = kCmdRunTo;
      c.playerId = 1;
      const float to[3] = {static_cast<float>(frame % 7) - 3.0f, 0.0f, static_cast<float>(frame % 5) - 2.0f};
      c.SetPoint(to);
      uint8_t bytes[64];
      const size_t n = EncodeControlBatch(&c, 1, bytes, sizeof bytes);
      ASSERT_TRUE(mode->OnChannelData(0, matchinput::kControl, bytes, n));
    }
    client->OnSceneUpdate();
    live.push_back(mode->World().Hash());
  }
  mode->ExitMatch();
  ASSERT_EQ(store.GetState(), REPLAY_RECORDED);
  ASSERT_GE(store.CommandMap().size(), 10u);
  std::vector<uint8_t> file;
  ASSERT_TRUE(store.BuildFile(std::tm{}, file)) << store.LastError();
  ASSERT_TRUE(store.LoadFromMemory(file.data(), file.size())) << store.LastError();

  data->m_bReplay = 1;
  ASSERT_TRUE(SlotsFromReplay(store.GetMatchSetup(), s.slots));
  begin();
  ASSERT_TRUE(mode->IsPlayback());
  for (uint32_t i = 0; i < kFrames; ++i) {
    if (mode->World().Frame() == kGoalFrame) mode->OnGoal(0);
    client->RunPacedPoll();
    ASSERT_EQ(mode->World().Hash(), live[i]) << "poll " << i;
  }
  EXPECT_EQ(hooks.PlaybackFrames(), kFrames);
  mode->ExitMatch();
  g_pGameClient = nullptr;
  g_pGameDataManager = nullptr;
}

TEST_F(MatchHooksTest, NoModeRunningNoWorldStep) {
  data->m_eGameModeKind = static_cast<GameModeKind>(2);  // practice mode not built
  client->OnSceneUpdate();
  EXPECT_EQ(World().Frame(), 0u);
  EXPECT_EQ(hooks.CurrentMode(), nullptr);
}

}  // namespace

namespace {

TEST_F(MatchHooksTest, ConnectionEventsRaisedDuringTheMatchEndIt) {
  client->OnSceneUpdate();
  hooks.CheckConnectionEvents();
  EXPECT_EQ(g_pGameMode->Phase(), kPhaseFirstHalf);
  client->m_bMemberLeft = 1;
  client->m_bKickedOut = 1;
  hooks.CheckConnectionEvents();  // kicked out is taken first
  EXPECT_EQ(g_pGameMode->Result(), kResultKicked);
  hooks.CheckConnectionEvents();
  EXPECT_EQ(g_pGameMode->Result(), kResultKicked);
}

}  // namespace

#include "net/lockstep/MatchComm.h"
#include "system/NetMatchSession.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "loading/LoadingHost.h"
#include <unistd.h>

#include "Engine/app/BrelClock.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/GlobalGUI.h"
#include "gui/community/ChatPanel.h"
#include "gui/hud/MatchPresentation.h"
#include "loading/LoadingState.h"
#include "system/GameLoadingLinks.h"
#include "Engine/app/BrelApp.h"
#include "data/GameSetting.h"
#include "system/GameSystem.h"

namespace {

// The game client, the normal mode and the lockstep manager of a room's
// match; Seat places the room's two players in seats 0 and 3.
struct MatchStartTest : ::testing::Test {
  void SetUp() override {
    data->m_eGameModeKind = static_cast<GameModeKind>(1);
    ASSERT_TRUE(comm->Init(client.get()));
  }
  void TearDown() override {
    MatchSetupOfKind(1).gameType = 0;
    g_pNetMatchSession = nullptr;
    SetLoadingLinks({});
    comm.reset();
    g_pMatchComm = nullptr;
    mode.reset();
    g_pGameMode = nullptr;
    client.reset();
    g_pGameClient = nullptr;
    data.reset();
    g_pGameDataManager = nullptr;
  }
  void Seat() {
    client->RoomSlotAt(0)->occupied = 1;
    client->RoomSlotAt(0)->playerId = 11;
    client->RoomSlotAt(1)->occupied = 1;
    client->RoomSlotAt(1)->playerId = 22;
    client->SeatAt(0)->slot = 0;
    client->SeatAt(3)->slot = 1;
  }
  std::unique_ptr<CGameDataManager> data = std::make_unique<CGameDataManager>();
  std::unique_ptr<CGameClient> client = std::make_unique<CGameClient>();
  std::unique_ptr<CGameMode> mode = std::make_unique<CGameMode>();
  std::unique_ptr<CMatchComm> comm = std::make_unique<CMatchComm>();
};

// The program's path: the session's poll sees the game start and begins
// the running mode's world from the room's seats; the lockstep manager
// gets the same players.
TEST_F(MatchStartTest, GameStartBeginsTheWorldFromTheRoom) {
  Seat();
  CNetMatchSession session;
  session.Poll();
  EXPECT_FALSE(g_pGameMode->MatchActive());  // no game start yet
  client->m_nMatchLinkMode = 1;
  session.Poll();
  ASSERT_TRUE(g_pGameMode->MatchActive());
  const CMatchWorld& w = g_pGameMode->World();
  // Seat-numbered like the manager: seats 1 and 2 are empty places.
  ASSERT_EQ(w.SlotCount(), 4);
  EXPECT_EQ(w.Slot(0).playerId, 11);
  EXPECT_EQ(w.Slot(0).team, 0);
  EXPECT_EQ(w.Slot(1).playerId, -1);
  EXPECT_EQ(w.Slot(3).playerId, 22);
  EXPECT_EQ(w.Slot(3).team, 1);
  EXPECT_EQ(comm->PlayerCount(), 4u);
  EXPECT_EQ(comm->PlayerId(3), 22);
  EXPECT_GT(w.Clock(), 0);
  EXPECT_NE(w.Tasks().FindByName("Game"), nullptr);  // the world runs its match-flow task
}

// The room's game type picks the numbering by its rule: a co-op room's
// players go by room slot (the two of seats 0 and 3 are places 0 and 1),
// in the world and in the lockstep manager alike; the game type is the
// match's room type.
TEST_F(MatchStartTest, ACoopRoomsPlayersGoByRoomSlot) {
  Seat();
  MatchSetupOfKind(1).gameType = 16;
  CNetMatchSession session;
  client->m_nMatchLinkMode = 1;
  session.Poll();
  ASSERT_TRUE(g_pGameMode->MatchActive());
  const CMatchWorld& w = g_pGameMode->World();
  ASSERT_GE(w.SlotCount(), 2);
  EXPECT_EQ(w.Slot(0).playerId, 11);
  EXPECT_EQ(w.Slot(1).playerId, 22);
  EXPECT_EQ(comm->PlayerCount(), 2u);
  EXPECT_EQ(comm->PlayerId(1), 22);
  // The room type a replay of it names its mode by ("Co-op").
  EXPECT_EQ(g_pGameMode->Setup().roomType, 16);
}

// A co-op room's people play for the team of their room place (even
// places team 0): in the 1 v 1 with partners the second person, at place
// 1, is the first's opponent; in the 2 v 1 the second, at place 2, his
// partner.
TEST_F(MatchStartTest, ACoopRoomsPeoplePlayForTheTeamOfTheirPlace) {
  struct Case {
    uint16_t mode;
    int8_t secondSeat;
    int secondTeam;
  };
  for (const Case& c : {Case{18, 1, 1}, Case{16, 2, 0}, Case{17, 2, 0}}) {
    SCOPED_TRACE(c.mode);
    client->RoomSlotAt(0)->occupied = 1;
    client->RoomSlotAt(0)->playerId = 11;
    client->RoomSlotAt(0)->seat = 0;
    client->SeatAt(0)->slot = 0;
    client->RoomSlotAt(1)->occupied = 1;
    client->RoomSlotAt(1)->playerId = 22;
    client->RoomSlotAt(1)->seat = c.secondSeat;
    client->SeatAt(c.secondSeat)->slot = 1;
    MatchSetupOfKind(1).gameType = c.mode;
    CNetMatchSession session;
    client->m_nMatchLinkMode = 1;
    session.Poll();
    ASSERT_TRUE(g_pGameMode->MatchActive());
    const CMatchWorld& w = g_pGameMode->World();
    ASSERT_GE(w.SlotCount(), 2);
    EXPECT_EQ(w.Slot(0).playerId, 11);
    EXPECT_EQ(w.Slot(0).team, 0);
    EXPECT_EQ(w.Slot(1).playerId, 22);
    EXPECT_EQ(w.Slot(1).team, c.secondTeam);
    // The next case in a fresh room: its own client, mode and manager.
    g_pNetMatchSession = nullptr;
    comm.reset();
    g_pMatchComm = nullptr;
    mode.reset();
    client.reset();
    client = std::make_unique<CGameClient>();
    mode = std::make_unique<CGameMode>();
    comm = std::make_unique<CMatchComm>();
    ASSERT_TRUE(comm->Init(client.get()));
  }
}

// The program's load: the loading state's twelve scene steps build the
// match's world on the first (not at the hand-over) and its scene on the
// last; the game start then starts that very world. A room without
// players ends the load at once (the hand-over then finds no match).
TEST_F(MatchStartTest, TheLoadBuildsTheWorldAndTheGameStartStartsIt) {
  InstallGameLoadingLinks();
  CNetMatchSession session;
  std::unique_ptr<ILoadingHost> host = MakeProgramLoadingHost();
  // No one in the room: the world cannot be built and the load ends.
  EXPECT_EQ(host->ModeSceneStep(1), 0);
  EXPECT_EQ(host->ModeSceneStep(1), -1);
  EXPECT_EQ(g_pGameMode->World().SlotCount(), 0);

  Seat();
  EXPECT_EQ(host->ModeSceneStep(1), 0);
  const CMatchWorld& w = g_pGameMode->World();
  ASSERT_EQ(w.SlotCount(), 4);  // built while loading...
  ASSERT_GT(w.ActorCount(), 0u);
  const IMatchActor* first = &w.Actor(0);
  EXPECT_FALSE(g_pGameMode->MatchActive());  // ...not started
  EXPECT_EQ(w.Tasks().FindByName("Game"), nullptr);
  for (int step = 1; step <= 11; ++step) EXPECT_EQ(host->ModeSceneStep(1), step);
  EXPECT_EQ(host->ModeSceneStep(1), -1);
  EXPECT_TRUE(BrelResourceGroupManager::GetSingleton().IsResourceGroupLoaded("Ball"));
  EXPECT_FALSE(g_pGameMode->MatchActive());

  client->m_nMatchLinkMode = 1;  // the game start
  session.Poll();
  ASSERT_TRUE(g_pGameMode->MatchActive());
  ASSERT_GT(w.ActorCount(), 0u);
  EXPECT_EQ(&w.Actor(0), first);  // the same world, not built again
  EXPECT_NE(w.Tasks().FindByName("Game"), nullptr);
  EXPECT_EQ(comm->PlayerId(3), 22);
}

// The match's start empties the chat of the menus' lines, before its first
// step: what the match says from then on (the training coach's first tip,
// said on the first step) is still there once the HUD is built, frames
// later, by the program's match presentation.
// A match ended by the room or the connection holds its notice for its
// three seconds of game frames at the match's rate, through the session's
// polls after the lockstep stream stopped: polls far quicker than the rate
// take no extra steps, slower ones take the due steps together, and a long
// stall counts only a few steps (the notice is not cut short by it).
TEST_F(MatchStartTest, AnEndsNoticeHoldsItsSecondsHoweverFastThePollsCome) {
  struct Case {
    const char* name;
    uint8_t CGameClient::*event;
    int32_t notice;
    int pollsPerSecond;
    double stallAt, stallSeconds;  // one gap without polls (0 s: none)
  };
  const Case cases[] = {
      {"room left, quick polls", &CGameClient::m_bRoomExited, 3303, 1000, 0, 0},
      {"room left, window-rate polls", &CGameClient::m_bRoomExited, 3303, 240, 0, 0},
      {"room left, polls slower than the rate", &CGameClient::m_bRoomExited, 3303, 20, 0, 0},
      {"another player left", &CGameClient::m_bMemberLeft, 3300, 500, 0, 0},
      {"kicked out", &CGameClient::m_bKickedOut, 3302, 500, 0, 0},
      {"room left, a 2 s stall", &CGameClient::m_bRoomExited, 3303, 240, 1.0, 2.0},
  };
  struct ClockGuard {
    BrelManualClock clock{1000000};
    ClockGuard() { BREL_SetClock(&clock); }
    ~ClockGuard() { BREL_SetClock(nullptr); }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    data = std::make_unique<CGameDataManager>();
    client = std::make_unique<CGameClient>();
    mode = std::make_unique<CGameMode>();
    comm = std::make_unique<CMatchComm>();
    SetUp();
    ClockGuard guard;
    Seat();
    CNetMatchSession session;
    client->m_bGameReady = 1;
    client->m_nMatchLinkMode = 1;  // the game start
    session.Poll();
    ASSERT_TRUE(g_pGameMode->MatchActive());
    for (int i = 0; i < 30; ++i) session.Poll();
    ASSERT_FALSE(client->RoomCommandStream().IsMatchRunning());
    (*client).*c.event = 1;
    session.Poll();
    ASSERT_EQ(g_pGameMode->Phase(), kPhaseEnded);
    const int32_t fps = g_pGameMode->Setup().fps;
    ASSERT_GT(fps, 0);
    const int64_t stepUs = 1000000 / c.pollsPerSecond;
    const int64_t endUs = guard.clock.NowUs();
    const auto seconds = [&] { return static_cast<double>(guard.clock.NowUs() - endUs) / 1e6; };
    bool stalled = c.stallSeconds <= 0;
    double leftAt = -1;
    int posted = 0;
    while (leftAt < 0 && seconds() < 10) {
      guard.clock.AdvanceUs(stepUs);
      if (!stalled && seconds() >= c.stallAt) {
        guard.clock.AdvanceUs(static_cast<int64_t>(c.stallSeconds * 1e6));
        stalled = true;
      }
      session.Poll();
      // The session posts a game frame for each paced step (the HUD's).
      posted += std::max(0, client->LastPacedSteps());
      if (!g_pGameMode->MatchActive()) {
        leftAt = seconds();
        break;
      }
      const double shown = seconds() - (c.stallSeconds > 0 && seconds() > c.stallAt ? c.stallSeconds : 0);
      if (shown < 2.8) {
        ASSERT_EQ(g_pGameMode->NoticeId(), c.notice) << "at " << seconds() << " s";
        // One step a frame of the rate, however many polls ran.
        ASSERT_NEAR(g_pGameMode->World().Flow().afterMatchCounter, shown * fps, 4) << "at " << seconds() << " s";
        ASSERT_EQ(posted, g_pGameMode->World().Flow().afterMatchCounter);
      }
    }
    const double shownFor = leftAt - c.stallSeconds;
    EXPECT_NEAR(shownFor, 3.0, 4.0 / fps + 2.0 / c.pollsPerSecond) << "left after " << leftAt << " s";
  }
}

TEST_F(MatchStartTest, TheStartEmptiesTheChatAndTheHudKeepsTheMatchsLines) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  BRELGUI::CGuiSystem::Get().Reset();
  auto global = std::make_unique<CGlobalGUI>();
  CChatPanel& chat = *global->GetChatPanel();
  const auto shows = [&chat](const std::u16string& text) {
    for (const CChatPanel::SViewLine& l : chat.ViewLines("gui_chat_output"))
      if (l.text.find(text) != std::u16string::npos) return true;
    return false;
  };
  Seat();
  chat.AddSystemLine(u"said in the room");
  CNetMatchSession session;
  client->m_nMatchLinkMode = 1;  // the game start
  session.Poll();
  ASSERT_TRUE(g_pGameMode->MatchActive());
  EXPECT_FALSE(shows(u"said in the room"));
  chat.AddSystemLine(u"said on the first step");
  {
    CMatchPresentation presentation;
    presentation.Execute();  // the HUD of the running mode
    ASSERT_TRUE(presentation.Running());
    EXPECT_NE(presentation.Panels(), nullptr);
    EXPECT_FALSE(shows(u"said in the room"));
    EXPECT_TRUE(shows(u"said on the first step"));
  }
  global.reset();
  g_pGlobalGUI = nullptr;
  BRELGUI::CGuiSystem::Get().Reset();
}

// The replay after a server match (a mission, a room's match): that
// match's start set the server stream's link and its return leaves it set.
// The replay, started from the menus, has no link: the game system's frame
// update gets one game frame a poll from the session, so the presentation
// task runs on every one and its panels (the replay's control bar among
// them) follow the playback.
TEST_F(MatchStartTest, AReplayAfterAServerMatchGetsAGameFrameEveryPoll) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  BRELGUI::CGuiSystem::Get().Reset();
  auto global = std::make_unique<CGlobalGUI>();
  BrelManualClock clock{1000000};
  BREL_SetClock(&clock);
  auto app = std::make_unique<BREL_CApp>();
  auto setting = std::make_unique<CGameSetting>();
  SETTINGS.fps = 30;
  auto system = std::make_unique<CGameSystem>();
  CReplay store;
  // A full room: a recorded match names each of its places once.
  for (int i = 0; i < 6; ++i) {
    client->RoomSlotAt(i)->occupied = 1;
    client->RoomSlotAt(i)->playerId = static_cast<uint32_t>(11 * (i + 1));
    client->SeatAt(i)->slot = static_cast<decltype(client->SeatAt(i)->slot)>(i);
  }
  CNetMatchSession session;
  system->Start(&session);
  client->m_bGameReady = 1;
  // One update of the game system as the application runs it: the session's
  // poll, then each posted game frame runs the frame tasks.
  const auto update = [&] {
    const int frames = system->FrameUpdate();
    for (int i = 0; i < frames; ++i) app->FrameRoutine();
    clock.AdvanceUs(33000);
    return frames;
  };
  {
    client->m_nMatchLinkMode = 1;  // the server match's start
    update();
    ASSERT_TRUE(g_pGameMode->MatchActive());
    for (int i = 0; i < 60; ++i) client->OnSceneUpdate();
    g_pGameMode->ExitMatch();
    ASSERT_FALSE(g_pGameMode->MatchActive());
  }
  ASSERT_EQ(client->m_nMatchLinkMode, 1);  // left behind by the match
  update();  // the game frames the match's steps posted
  ASSERT_EQ(store.GetState(), REPLAY_RECORDED);
  std::vector<uint8_t> file;
  ASSERT_TRUE(store.BuildFile(std::tm{}, file)) << store.LastError();
  ASSERT_TRUE(store.LoadFromMemory(file.data(), file.size())) << store.LastError();
  data->m_bReplay = 1;
  CMatchPresentation presentation;
  ASSERT_TRUE(session.Hooks().BeginMatch());
  ASSERT_TRUE(g_pGameMode->IsPlayback());
  EXPECT_EQ(client->m_nMatchLinkMode, 0);
  const uint32_t from = g_pGameMode->World().Frame();
  for (int i = 0; i < 30; ++i) ASSERT_EQ(update(), 1) << "poll " << i;
  EXPECT_TRUE(presentation.Running());
  EXPECT_NE(presentation.Panels(), nullptr);
  EXPECT_GE(presentation.GetRunCount(), 30);
  EXPECT_GT(g_pGameMode->World().Frame(), from);
  g_pGameMode->ExitMatch();
  system.reset();
  g_pGameSystem = nullptr;
  setting.reset();
  g_pGameSetting = nullptr;
  app->Term();
  app.reset();
  BREL_SetClock(nullptr);
  global.reset();
  g_pGlobalGUI = nullptr;
  BRELGUI::CGuiSystem::Get().Reset();
}

}  // namespace
