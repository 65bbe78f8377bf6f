#include "system/NetMatchSessionHooks.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelScene.h"
#include "Platform/ByteOrder.h"
#include "actor/Player.h"
#include "data/AppResources.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "game/GameMap.h"
#include "game/Replay.h"
#include "game/MatchSound.h"
#include "gui/community/ChatPanel.h"
#include "gui/hud/CoopGuide.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/hud/MatchPresentation.h"
#include "loading/LoadingHost.h"
#include "loading/MatchStart.h"
#include "mode/GameMode.h"
#include "present/GameModePresentation.h"
#include "system/MouseCursor.h"
#include "mode/ModeRegistry.h"
#include "mode/PracticeMode.h"
#include "mode/QuestMode.h"
#include "net/client/GameClient.h"
#include "net/client/GameRuleTable.h"
#include "net/client/RoomHandlers.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/lockstep/MatchComm.h"
#include "npc/MapNpcGroup.h"
#include "common/FpuMode.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"
#include "system/OwnControlHost.h"
#include "game/SoundManager.h"

namespace {

uint8_t KeyboardTrigger(int code) {
  return g_pGameSystem && code >= 0 && code < 256 ? g_pGameSystem->m_keyboardTrigger[code] : 0;
}

// The program's side of the normal match's keys.
void InstallMatchKeys(SMatchKeyServices& k) {
  k.trigger = KeyboardTrigger;
  k.held = [](int code) { return g_pGameSystem && code >= 0 && code < 256 && g_pGameSystem->m_keyboardState[code] != 0; };
  k.sound = SoundManagerSink();
  k.quit = [] {
    if (g_pSoundManager) {
      g_pSoundManager->SetSeVolume(0);
      g_pSoundManager->SetBgmVolume(0);
    }
    if (g_pMatchComm) g_pMatchComm->Stop();
    BREL_QuitApp();
  };
  k.toggleBgm = [] {
    if (g_pSoundManager) g_pSoundManager->EnableBgm(false);
  };
  k.toggleSe3D = [] {
    if (g_pSoundManager) g_pSoundManager->ToggleSe3D();
  };
  k.controlType = [] { return g_pGameDataManager ? g_pGameDataManager->GetOption(0) : 0; };
  k.setControlType = [](int32_t type) {
    if (g_pGameDataManager) g_pGameDataManager->SetOption(0, static_cast<uint32_t>(type));
  };
  k.setOption = [](int kind, int32_t value) {
    if (g_pGameDataManager) g_pGameDataManager->SetOption(static_cast<uint32_t>(kind), static_cast<uint32_t>(value));
  };
  // Enter opens the match chat's input (the panel itself only closes it);
  // not in channels of kind 6.
  k.activateChat = [] {
    CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr;
    if (chat == nullptr || !chat->IsVisible() || chat->IsInputActive() || MatchSetupOfKind(1).channelKind == 6) return;
    const auto down = [](int code) { return g_pGameSystem && g_pGameSystem->m_keyboardState[code] != 0; };
    chat->ActivateInput(true, down(28) || down(156));
    if (chat->IsInputActive()) BREL_Print("match keys: chat input opened\n");
  };
  k.dumpModel = [](const BrelHierarchy* node) {
    if (g_pGameApp) g_pGameApp->DumpNodeModel(node);
  };
  // Esc and the options panel belong to the in-match panels' own input.
  k.topDuration = [] { return g_pGameSetting ? SETTINGS.cameraTopDuration : 0u; };
}

int32_t Fps() { return g_pGameSetting && SETTINGS.fps > 0 ? static_cast<int32_t>(SETTINGS.fps) : 60; }

}  // namespace

CNetMatchSessionHooks::CNetMatchSessionHooks() {
  for (int i = 0; i < 3; ++i) {
    m_listeners[i].owner = this;
    m_listeners[i].channel = i;
  }
}

void CNetMatchSessionHooks::Install(CGameClient* client) {
  m_pClient = client;
  if (client) client->SetMatchLinkGame(this);
  if (g_pSceneUpdater) g_pSceneUpdater->SetHost(this);
}

CGameModeBase* CNetMatchSessionHooks::RunningMode() const {
  const int kind = g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0;
  CGameModeBase* mode = GameModeByKind(kind);
  return mode && mode->MatchActive() ? mode : nullptr;
}

void CNetMatchSessionHooks::PostGameFrames(int kind) {
  if (g_pGameSystem) g_pGameSystem->PostGameFrames(kind);
}

void CNetMatchSessionHooks::UpdateCurrentScene() {
  if (g_pGameSystem && g_pGameSystem->m_pCurrentScene)
    g_pGameSystem->m_pCurrentScene->Update(1.0f / static_cast<float>(Fps()), false, true);
}

// Only during a match: the front end's scene runs on the game system's own
// frames, and a second update per poll would run its timers twice.
void CNetMatchSessionHooks::StepScene() {
  // The mode's keys read the presses the window saw since the step before
  // (each reaches one step, however many steps a frame runs), ahead of the
  // scene update that shows what a camera key did.
  if (CGameModeBase* mode = RunningMode(); mode && !IsReplay()) mode->StepKeys();
  // Every game step advances the current scene, the menu scene between
  // matches too (the GUI state does not update it itself).
  UpdateCurrentScene();
  if (CGameModeBase* mode = RunningMode()) {
    mode->StepScene();
    if (CModePresentation* p = mode->Presentation()) p->AfterStep();
    FollowFigures();
  }
}

void CNetMatchSessionHooks::FollowFigures() {
  if (g_pMatchPresentation) g_pMatchPresentation->FollowFigures();
}

void CNetMatchSessionHooks::UpdateTasks(bool confirmed) {
  if (RunningMode() == nullptr) {
    if (m_pClient) m_pClient->UpdateTasks(confirmed);
    return;
  }
  RunMatchTasks(confirmed);
}

void CNetMatchSessionHooks::RunMatchTasks(bool confirmed) {
  CGameModeBase* mode = RunningMode();
  if (mode == nullptr) return;
  mode->UpdateTasks(confirmed);
  if (confirmed)
    if (CModePresentation* p = mode->Presentation()) p->AfterConfirmedFrame();
  const CMatchWorld& w = mode->World();
  if (!confirmed || !mode->MatchActive()) return;
  BREL_CountMatchStep();
  const uint64_t hash = w.Hash();
  if (m_hashLogFrames && w.Frame() % m_hashLogFrames == 0)
    BREL_Print("match frame %u hash %016llx\n", w.Frame(), static_cast<unsigned long long>(hash));
  const bool wasDone = m_trace.done;
  TraceFrame(w, hash);
  // How this client's steps went: ahead of the frames, and rolled back.
  if (m_trace.done && !wasDone)
    BREL_Print("match pacing: %u steps run ahead of their frames, %u rollbacks\n", mode->PacingCounts().predictedSteps,
               mode->PacingCounts().rollbacks);
}

// One digest over the hashes of every confirmed frame up to the end of the
// match, so the console shows whether a replay's playback went through the
// very states of the match it recorded (what follows the end differs: the
// live match waits for the replay question).
void CNetMatchSessionHooks::TraceFrame(const CMatchWorld& w, uint64_t hash) {
  const bool ended = w.Flow().phase == kPhaseEnded;
  if (w.Frame() < m_trace.lastFrame || (m_trace.done && !ended)) m_trace = STrace{};
  m_trace.lastFrame = w.Frame();
  if (m_trace.done) return;
  uint8_t link[16];
  yb::StoreLE<uint64_t>(link, m_trace.digest);
  yb::StoreLE<uint64_t>(link + 8, hash);
  m_trace.digest = HashBytes(link, sizeof link);
  ++m_trace.frames;
  if (m_traceFile) std::fprintf(m_traceFile, "%u %016llx\n", w.Frame(), static_cast<unsigned long long>(hash));
  if (!ended) return;
  m_trace.done = true;
  BREL_Print("match trace: %u frames to frame %u, digest %016llx\n", m_trace.frames, w.Frame(),
             static_cast<unsigned long long>(m_trace.digest));
  if (m_traceFile) {
    std::fprintf(m_traceFile, "end %u\n", w.Frame());
    std::fflush(m_traceFile);
  }
}

// YB_MATCH_TRACE names a file that takes every confirmed frame's state hash
// of each match to its end ("<frame> <hash>" lines after a "match live" or
// "match playback" line), so two clients' or a match's and its replay's
// can be compared frame by frame (tools/compare_traces.sh).
void CNetMatchSessionHooks::OpenFrameTrace(bool playback) {
  CloseFrameTrace();
  const char* path = std::getenv("YB_MATCH_TRACE");
  if (path == nullptr || *path == 0) return;
  m_traceFile = std::fopen(path, "a");
  if (m_traceFile == nullptr) {
    BREL_Print("match trace: cannot open %s\n", path);
    return;
  }
  std::fprintf(m_traceFile, "match %s\n", playback ? "playback" : "live");
}

void CNetMatchSessionHooks::CloseFrameTrace() {
  if (m_traceFile) std::fclose(m_traceFile);
  m_traceFile = nullptr;
}

void CNetMatchSessionHooks::CheckConnectionEvents() {
  CGameModeBase* mode = RunningMode();
  if (mode == nullptr || m_pClient == nullptr) return;
  const auto raised = [](uint8_t now, uint8_t& seen) {
    const bool fresh = now && !seen;
    seen = now;
    return fresh;
  };
  if (raised(m_pClient->m_bKickedOut, m_seenKicked)) mode->OnKickedOut();
  if (raised(m_pClient->m_bRoomExited, m_seenExited)) mode->OnRoomLeft();
  if (raised(m_pClient->m_bDisconnected, m_seenDisconnected)) {
    // A peer match's worker stops with the connection (the login handler
    // may have ended the match for the loss already).
    const bool running = mode->Result() == kResultNone || mode->Result() == kResultDisconnected;
    if (running && m_pClient->m_nMatchLinkMode == 2 && g_pMatchComm) g_pMatchComm->Stop();
    mode->OnDisconnected(m_pClient->m_nDisconnectKind);
  }
  if (raised(m_pClient->m_bMemberLeft, m_seenMemberLeft)) mode->OnPeerLeft();
}

void CNetMatchSessionHooks::RaiseFrameRate() {
  if (g_pGameSystem) g_pGameSystem->RaiseFrameRate();
}

void CNetMatchSessionHooks::LowerFrameRate() {
  if (g_pGameSystem) g_pGameSystem->LowerFrameRate();
}

void CNetMatchSessionHooks::ResetFrameRate() {
  if (g_pGameSystem) g_pGameSystem->ResetFrameRate();
}

bool CNetMatchSessionHooks::IsReplay() { return g_pGameDataManager && g_pGameDataManager->m_bReplay; }

int CNetMatchSessionHooks::SceneUpdaterStep() {
  if (g_pSceneUpdater == nullptr) return 0;
  g_pSceneUpdater->SetHost(this);
  const int state = g_pSceneUpdater->Step();
  // The match's end stops the stepper, so no frame is stepped any more;
  // the after-match phase still runs, as in a live match: its wait counts
  // down at the match's rate (however fast polls come) and the playback
  // leaves for the menus by itself.
  CGameModeBase* mode = RunningMode();
  const bool ending = state == CSceneUpdater::kStopped && mode && mode->World().Flow().stateStep == 3;
  const int rate = ending && mode->Setup().fps > 0 ? mode->Setup().fps : 0;
  for (int steps = m_replayEndPacer.Due(BREL_GetClock().NowUs(), rate); steps > 0; --steps) {
    mode->UpdateAfterMatch();
    if (RunningMode() != mode || mode->World().Flow().stateStep != 3) break;
  }
  return state;
}

void CNetMatchSessionHooks::ModeSyncFrame() {
  if (CGameModeBase* mode = RunningMode()) mode->SyncFrame();
}

void CNetMatchSessionHooks::OnFrameTick() {
  CGameModeBase* mode = RunningMode();
  if (mode == nullptr) return;
  CNetSession* session = g_pGameSystem ? g_pGameSystem->m_pSession : nullptr;
  mode->SendOwnRecords([session](const uint8_t* data, uint32_t size, int channel) {
    if (session) session->SendCommand(data, size, channel);
  });
}

void CNetMatchSessionHooks::UpdateModeKeys() {
  CGameModeBase* mode = RunningMode();
  if (mode == nullptr || IsReplay()) return;
  if (!m_keysInstalled && g_pGameMode) {
    InstallMatchKeys(g_pGameMode->Keys().Services());
    if (g_pPracticeMode) {
      g_pPracticeMode->SetKeyTrigger(KeyboardTrigger);
      // The practice has no chat key: Enter is not the match chat's there.
      InstallMatchKeys(g_pPracticeMode->Keys().Services());
      g_pPracticeMode->Keys().Services().activateChat = nullptr;
    }
    if (g_pQuestMode) {
      InstallMatchKeys(g_pQuestMode->Keys().Services());
      g_pQuestMode->Keys().Services().activateChat = nullptr;
    }
    m_keysInstalled = true;
  }
  // A co-op normal match shows its guide once the in-match panels are up.
  if (g_pMatchPresentation && g_pMatchPresentation->Panels())
    InstallCoopGuide(*g_pMatchPresentation->Panels(), *mode, &MatchBubbleSpeech());
  // The person's mouse, keyboard or joystick: the own player's records.
  InstallOwnInputSampler();
  COwnControlHost& host = ProgramOwnControlHost();
  const CModePresentation* shown = mode->Presentation();
  host.SetCamera(shown && shown->Cameras() ? shown->Cameras()->Current() : nullptr);
  // The cursor picks on the shown map's ground, walls and nets.
  CGameMap* map = g_pMatchPresentation ? g_pMatchPresentation->MapNode() : nullptr;
  host.SetGround(map ? map->GetPhyMap(COwnControlHost::kCursorLayers).get() : nullptr);
  host.SetMarkers(mode->Presentation());
  mode->SetControlHost(&host);
  mode->UpdateOwnControl();
}

void CNetMatchSessionHooks::SetFpuMode() { FpuLoadMode(kFpuMode); }

// Once the lockstep stream has stopped, the after-match wait (its notice,
// the result's words, the fade) lasts its seconds however fast polls come.
int CNetMatchSessionHooks::FreeStepRate() {
  const CGameModeBase* mode = RunningMode();
  if (mode == nullptr || IsReplay() || mode->World().Flow().stateStep != 3) return 0;
  return mode->Setup().fps > 0 ? mode->Setup().fps : 0;
}

// The client's own frame counter is the link's copy during the step and
// would lose the count; playback frames are counted here, and the match
// frame the records are read by is the world's.
void CNetMatchSessionHooks::AdvanceFrameCounter() { ++m_nPlaybackFrames; }

void CNetMatchSessionHooks::UpdateScene() {
  CGameModeBase* mode = RunningMode();
  if (mode == nullptr) return;
  UpdateCurrentScene();
  if (m_bStepPass) {
    mode->StepScene();
    if (CModePresentation* p = mode->Presentation()) p->AfterStep();
    FollowFigures();
  }
}

void CNetMatchSessionHooks::CChannelListener::OnChannelCommand(int player, const uint8_t* data, uint8_t size) {
  if (CGameModeBase* mode = owner->RunningMode()) mode->OnChannelData(player, channel, data, size);
}

bool CNetMatchSessionHooks::BeginMatch() {
  if (m_bMatchStarted) return false;
  if (m_pPrepared == nullptr && !PrepareMatchWorld()) return false;
  // A start that came before the load's last step: the scene is built now.
  if (!m_bScenePrepared) PrepareMatchScene();
  return StartPreparedMatch();
}

bool CNetMatchSessionHooks::PrepareMatchWorld() {
  m_pPrepared = nullptr;
  m_bScenePrepared = false;
  if (m_pClient == nullptr || g_pGameDataManager == nullptr || m_bMatchStarted) return false;
  int kind = static_cast<int>(g_pGameDataManager->m_eGameModeKind);
  if (GameModeByKind(kind) == nullptr) {
    kind = 1;
    g_pGameDataManager->m_eGameModeKind = static_cast<GameModeKind>(1);
  }
  CGameModeBase* mode = GameModeByKind(kind);
  if (mode == nullptr || mode->MatchActive()) return false;

  // A replay brings its own players (the recorded match's slots, computer
  // players among them) and plays without the room.
  const CReplay* replay = IsReplay() && g_pReplay && g_pReplay->IsPlayback() ? g_pReplay : nullptr;
  // The game type of the room (a replay's: the file's) and its rule code,
  // whatever mode plays it: a room's mode is an index into the rule table.
  CMatchSetup room = MatchSetupOfKind(kind);
  if (replay) room.gameType = replay->GetMatchSetup().ruleValue;
  m_ruleCode = GameRuleCode(room.gameType);
  CSampleRoomSlots slots(*m_pClient);
  const IRoomSlotSource* worldIds = replay ? nullptr : &slots;
  SMatchSetup setup;
  uint32_t people = 0;
  if (replay) {
    if (!SlotsFromReplay(replay->GetMatchSetup(), setup.slots)) {
      BREL_Print("BeginMatch: the replay's players do not make a match\n");
      return false;
    }
    people = static_cast<uint32_t>(setup.slots.size());
  } else {
    // The room's players, numbered as the lockstep manager numbers them (by
    // seat, or by room slot in rule category 6): world slot i is manager
    // slot i, so a channel's player index names its world slot. Empty
    // places up to the last player stay in the table without a player.
    int32_t ids[CRoomHandlers::kPlayers];
    CRoomHandlers::CollectMatchPlayers(slots, m_ruleCode, ids);
    for (int i = 0; i < CRoomHandlers::kPlayers; ++i)
      if (ids[i] >= 0) people = static_cast<uint32_t>(i) + 1;
    if (people == 0) {
      BREL_Print("BeginMatch: the room holds no players\n");
      return false;
    }
    const bool bySlot = GameRuleCategory(m_ruleCode) == 6;
    for (uint32_t i = 0; i < people; ++i) {
      // Places 0 to 2 play for team 0, 3 to 5 for team 1; a co-op room's
      // people, numbered by room slot, for the team of the place they sit
      // at (even places team 0, as its computer players').
      int team = i < CRoomHandlers::kPlayers / 2 ? 0 : 1;
      const RoomSlotInfo* s = bySlot ? slots.GetRoomSlot(static_cast<int>(i)) : nullptr;
      if (s != nullptr && s->occupied && s->seat >= 0) team = s->seat % 2;
      setup.slots.push_back({ids[i], team});
      if (ids[i] >= 0) BREL_Print("match people: world slot %u, player %d, team %d\n", i, ids[i], team);
    }
    m_pClient->RoomHandlers().SetMatchPlayersFromRoom(slots, m_ruleCode, people);
    mode->AddComputerSlots(setup);
  }
  // The match's items, specials and ultimates from the shared match records
  // of its mode, people named by their room slots' ids as the world names
  // them. A replay's players wear, are named and carry what its file's
  // records hold, whatever this run's records say; its room's rule and
  // map are the file's too.
  SMatchSetup recorded;
  if (replay) {
    ApplyReplayRecords(replay->GetMatchSetup(), recorded);
    setup.looks = recorded.looks;
  } else {
    setup.looks = MatchPlayerLooks(MatchSetupOfKind(kind), ComputerPlayersOfKind(kind), worldIds);
  }

  // The room's map; 65535 asks the world for one of the match maps (drawn
  // alike on every client), whose drop list, dropper and filter the items
  // then read: the world draws it before it is built. A replay of a drawn
  // map draws it again, so its generator makes the same draws as the match.
  const int32_t roomMap = replay ? (replay->GetMatchSetup().savedMapId == 0xFFFF ? 0xFFFF : replay->GetMatchSetup().mapId)
                                 : MatchSetupOfKind(kind).mapId;
  setup.mapId = roomMap == 0xFFFF ? -1 : roomMap;
  if (setup.mapId == -1) setup.mapList = g_pGameDataManager->m_aMapLists[1];
  if (replay) room.mapId = roomMap;
  setup.ruleIndex = room.gameType;
  setup.roomName = replay ? replay->GetMatchSetup().roomName : room.roomName;
  // The room type a replay names its mode by: the room's game type index.
  setup.roomType = replay ? replay->GetMatchSetup().roomType : room.gameType;
  const std::vector<SMatchPlayerItems> recordedItems = recorded.items.players;
  const bool fromFile = replay != nullptr;
  if (setup.mapId == -1) {
    setup.itemsOfDrawnMap = [kind, worldIds, room, recordedItems, fromFile](int32_t mapId) {
      CMatchSetup drawn = room;
      drawn.mapId = mapId;
      SMatchItemSetup items = ModeMatchItems(kind, drawn, ComputerPlayersOfKind(kind), worldIds);
      if (fromFile) items.players = recordedItems;
      return items;
    };
  } else {
    setup.items = ModeMatchItems(kind, room, ComputerPlayersOfKind(kind), worldIds);
    if (fromFile) setup.items.players = recordedItems;
  }
  setup.ownId = replay ? replay->GetMatchSetup().ownKey : static_cast<int32_t>(m_pClient->GetLocalPlayerId());
  setup.seed = m_pClient->MatchRandom().GetSeed();
  ApplySettingsTiming(setup);
  if (replay) {
    // The recorded match's length and flow.
    const SReplaySetup& r = replay->GetMatchSetup();
    if (r.matchLength > 0) setup.matchFrames = r.matchLength;
    setup.intro = r.intro != 0;
    setup.halfTime = r.halfTime != 0;
    setup.countdown = r.countdown != 0;
    setup.singlePeriod = r.singlePeriod != 0;
  }

  mode->SetRandom(&m_pClient->MatchRandom());
  mode->SetSceneUpdater(g_pSceneUpdater);
  mode->onReturn = [this](int32_t result) { OnMatchReturned(result); };
  mode->onGameEnd = [this](int32_t result) {
    BREL_Print("match ended with reason %d; the game end goes to the server\n", result);
    if (m_pClient) m_pClient->RoomCommandStream().SendGameEnd();
  };
  IMatchWorldBuilder* own = mode->WorldBuilder();
  if (!mode->CreateWorld(setup, own ? *own : m_builder)) {
    BREL_Print("match world of mode %d could not be built\n", kind);
    return false;
  }
  // The map NPCs' statistics go to the room (a replay sends nothing).
  m_npcEvents.SetClient(IsReplay() ? nullptr : m_pClient);
  for (size_t i = 0; i < mode->World().ActorCount(); ++i)
    if (auto* npcs = dynamic_cast<CMapNpcGroup*>(&mode->World().Actor(i))) npcs->SetEventSink(&m_npcEvents);
  // The room match's players report to the room; the quest and mission
  // modes keep the sinks they gave their players.
  m_playerEvents.SetClient(IsReplay() ? nullptr : m_pClient);
  if (mode->ModeKind() == 1)
    for (size_t i = 0; i < mode->World().ActorCount(); ++i)
      if (auto* p = dynamic_cast<CPlayer*>(&mode->World().Actor(i))) p->SetEventSink(&m_playerEvents);
  m_pPrepared = mode;
  m_nPreparedKind = kind;
  m_nPreparedPeople = people;
  BREL_Print("match world built while loading: mode %d, map %d, %u players, %zu actors\n", kind, mode->Setup().mapId,
             static_cast<uint32_t>(mode->Setup().slots.size()), mode->World().ActorCount());
  return true;
}

bool CNetMatchSessionHooks::PrepareMatchScene() {
  if (m_pPrepared == nullptr || m_bScenePrepared || m_bMatchStarted) return false;
  m_bScenePrepared = true;
  // The match's scene, cameras, markers and actor queries; it becomes the
  // current scene when the match starts (the loading screen's until then,
  // with its camera).
  BrelCamera* const shown = BrelCamera::GetCurrent();
  m_pMatchScene = nullptr;
  if (CModePresentation* p = m_pPrepared->BuildPresentation()) m_pMatchScene = p->Scene();
  BrelCamera::SetCurrent(shown);
  BREL_Print("match scene built while loading: mode %d\n", m_nPreparedKind);
  return m_pMatchScene != nullptr;
}

bool CNetMatchSessionHooks::StartPreparedMatch() {
  CGameModeBase* mode = m_pPrepared;
  if (mode == nullptr || m_pClient == nullptr || mode->MatchActive()) return false;
  m_pPrepared = nullptr;
  m_bScenePrepared = false;
  const int kind = m_nPreparedKind;
  const uint32_t people = m_nPreparedPeople;
  m_seenKicked = m_pClient->m_bKickedOut;
  m_seenExited = m_pClient->m_bRoomExited;
  m_seenDisconnected = m_pClient->m_bDisconnected;
  m_seenMemberLeft = m_pClient->m_bMemberLeft;
  // The frame pacing of the match's link: the render-rate control runs
  // in a peer-to-peer match only.
  // A watched replay has no link (none, as between matches): each poll is
  // its game frame, whatever link mode an earlier match left behind.
  if (IsReplay() && g_pReplay && g_pReplay->IsPlayback())
    m_pClient->m_nMatchLinkMode = 0;
  else
    m_pClient->RoomHandlers().EnterMatchLink();
  // The menus' lines go before the match's first step: what the match
  // says from then on (a coach's tip on its first step) stays for the HUD,
  // which is built on a later frame.
  // A replay is only watched, and a practice, a mission or a quest is
  // played alone from the menus and goes back to them: the menus get their
  // lines back.
  if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) {
    const bool watched = IsReplay() && g_pReplay && g_pReplay->IsPlayback();
    const bool alone = kind == kModePractice || kind == kModeMission || kind == kModeQuest;
    if (watched || alone) chat->HoldMenuLines();
    chat->ClearOutput();
  }
  mode->EnterMatch();
  if (m_pMatchScene != nullptr) {
    if (g_pGameSystem) g_pGameSystem->SetScene(m_pMatchScene);
    if (CModePresentation* p = mode->Presentation(); p != nullptr && p->Cameras() != nullptr)
      BrelCamera::SetCurrent(p->Cameras()->Current());
  }
  mode->LinkScene();
  // Task look-ups through the client (a quest asking for a task by name)
  // see the world's list.
  m_pClient->BindTaskList(&mode->World().Tasks(), this);
  m_pClient->m_nFrameIndex = 0;
  if (CNetSession* session = g_pGameSystem ? g_pGameSystem->m_pSession : nullptr)
    for (int i = 0; i < 3; ++i) session->SetChannelListener(&m_listeners[i], i);
  // Peer to peer: the lockstep manager starts with its worker thread.
  m_pClient->RoomHandlers().LinkMatchScene(m_ruleCode, IsReplay());
  m_bMatchStarted = true;
  OpenFrameTrace(IsReplay() && g_pReplay && g_pReplay->IsPlayback());
  // As the mode set the match up (a quest adds its computer players and
  // brings its own clock).
  BREL_Print("match started: mode %d, %u players, %u computer players, %d frames\n", kind, people,
             static_cast<uint32_t>(mode->Setup().slots.size()) - people, mode->World().Plan().matchFrames);
  return true;
}

void CRoomStatisticSender::SendStatistic(int roomCommand, const SStatRecord& record) {
  if (m_pClient == nullptr) return;
  const uint32_t words[3] = {static_cast<uint32_t>(record.statId), static_cast<uint32_t>(record.value),
                             static_cast<uint32_t>(record.frame) | static_cast<uint32_t>(record.kind) << 16};
  if (roomCommand == 23)
    m_pClient->RoomCommandStream().SendRoomCommand23(words);
  else
    m_pClient->RoomCommandStream().SendNpcEvent(words);
  const int sent = roomCommand == 23 ? 23 : 22;
  if (m_from == EFrom::kNpcs)
    BREL_Print("NPC statistic sent as room command %d: kind %u, value %d, frame %u\n", sent,
               static_cast<unsigned>(record.kind), record.value, static_cast<unsigned>(record.frame));
  else
    BREL_Print("player statistic sent as room command %d: player %d, kind %u, value %d, frame %u\n", sent,
               record.statId, static_cast<unsigned>(record.kind), record.value, static_cast<unsigned>(record.frame));
}

void CNetMatchSessionHooks::OnMatchReturned(int32_t result) {
  BREL_Print("match returned with result %d\n", result);
  if (g_pGUISystem) g_pGUISystem->NoteMatchReturned();
  // The presentation went with the mode's exit: its scene is no more.
  if (g_pGameSystem && m_pMatchScene && g_pGameSystem->m_pCurrentScene == m_pMatchScene) g_pGameSystem->SetScene(nullptr);
  m_pMatchScene = nullptr;
  if (m_pClient) {
    m_pClient->RoomHandlers().ExitMatchLink();
    m_pClient->BindTaskList(nullptr, nullptr);
  }
  if (CNetSession* session = g_pGameSystem ? g_pGameSystem->m_pSession : nullptr)
    for (int i = 0; i < 3; ++i) session->SetChannelListener(nullptr, i);
  m_bMatchStarted = false;
  CloseFrameTrace();
}
