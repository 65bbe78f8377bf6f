#pragma once
// The mission mode (game-mode kind 3). One global object built at start-up.
// A mission is a scripted exercise on a match map: the script (one line a
// frame) sets up its processes, plays a guide, counts down, runs the timed
// process under its success and failure rules, and ends with a result, a
// medal and the result message to the server.
//
// The match world holds everything a frame changes: the real players and
// ball, the map's scripted objects (their event scripts), and the mission
// actor, which steps the mission's tasks (process timer, countdown, result
// display) and the script runner and saves them, the score vectors and the
// outcome with the match state.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mode/AIWorldBuilder.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "common/Singleton.h"
#include "data/MissionTable.h"
#include "data/MissionTask.h"
#include "game/ScriptActorScript.h"
#include "mode/GameModeBase.h"
#include "mode/MissionProcess.h"
#include "mode/MissionScene.h"
#include "mode/MissionScoring.h"
#include "mode/MissionScript.h"
#include "net/client/GameScreenInterfaces.h"

class CMissionMode;
extern CMissionMode* g_pMissionMode;

class BrelNode;
class CBall;
class CGameMap;
class CMapInfo;
class CPlayer;
class CScriptActorSet;
class CMissionActor;
class CMissionFigure;
class CMissionFigures;
class CGameCameraSet;
class CAIManager;
class IMatchRandom;
class CCharacter;
class CMapNpcGroup;
class CMissionNPC;
struct SMissionNpcInfo;

// What the mission mode sends and asks of the game client.
class IMissionClient {
 public:
  virtual ~IMissionClient() = default;
  virtual int32_t CurrentCharacterId() = 0;
  virtual uint32_t LocalPlayerId() = 0;
  // The network client's online frame count (-1 when unknown).
  virtual int32_t OnlineFrames() = 0;
  // 0x806b: the 20-byte result body.
  virtual void SendMissionResult(const uint8_t (&body)[20]) = 0;
  // 0x8065 (own results of every mission) and 0x8068 (a mission's best).
  virtual void RequestMissionResults(int32_t characterId) = 0;
  virtual void RequestMissionRecord(int32_t missionId) = 0;
};
// The program's client (g_pGameClient, the data manager's character).
IMissionClient& DefaultMissionClient();

// The timed parts of a mission, stepped by the mission actor and saved with
// the match.
struct SMissionTasks {
  // "MissionTask" (CMissionTask's run state, saved state and countdown):
  // the process timer and the verdict of each frame. Its success delay is
  // the task's program-wide counter: the mission steps on confirmed frames
  // only, so no rollback replays it.
  uint8_t missionOn = 0;
  int32_t missionState = 0, missionSaved = -1;
  int32_t missionLeft = 0;
  // "TimeCountTask": the time display, counting up while not paused.
  uint8_t timeOn = 0, timePaused = 0;
  int32_t timeTotal = 0, timeCounted = 0;
  // "WaitTask": the 3-2-1 countdown; 0 when none.
  int32_t waitLeft = 0;
  // "MissionResultTask".
  uint8_t resultOn = 0;
  int32_t resultTotal = 0, resultCounted = 0;
};

// The per-mission values of the mode that frames change.
struct SMissionRun {
  int32_t missionIndex = 69;
  int32_t resultType = -1;
  int32_t elapsed = 0;  // hundredths of a second
  SMissionOutcome outcome;
  uint8_t timeCount = 0;
  uint8_t resultReady = 0;
  uint8_t processControl = 0;  // play input handed out (process running)
  float selfPose[4] = {};
  int32_t goals[2] = {0, 0};
  uint8_t ballHidden = 1;  // no process, or one without a ball position
  // The ball's kicker and passer at the running process's last goal.
  int32_t goalKicker = -1;
  int32_t goalPasser = -1;
  SMissionTasks tasks;
};

class CMissionMode : public CGameModeBase,
                     public CSingleton<CMissionMode>,
                     public IMissionScriptHost,
                     public IScriptWorld,
                     public IMissionModeView,
                     public IPlayerEventSink,
                     public IMissionTargets {
 public:
  static constexpr int32_t kDefaultMission = 69;

  CMissionMode();
  ~CMissionMode() override;

  // The mission world: real players and ball, the map's scripted objects,
  // the mission actor.
  IMatchWorldBuilder* WorldBuilder() override { return &m_builder; }
  // Where the data lives (defaults: the installation's folders).
  void SetDataRoot(const std::string& localized) { m_dataRoot = localized; }
  void SetScriptRoot(const std::string& root) { m_scriptRoot = root; }
  void SetXmlRoot(const std::string& root) { m_xmlRoot = root; }
  void SetClient(IMissionClient* client) { m_client = client; }
  IMissionClient* Client() const { return m_client; }

  // ---- Missions ----
  CMissionTable& Table() { return m_table; }
  // Refused (false, nothing changes) for an index outside 0..68 or a record
  // whose MissionType, Level or ResultType is out of range.
  bool StartMission(int32_t index);
  void StopMission();
  void RestartMission();
  bool PauseProcess();
  bool ResumeProcess();
  // Esc opens the in-match options with no process, or while a process
  // runs its script; never in a goal's pause.
  bool OptionsMayOpen() const;
  void NextScriptStep();
  void JumpToScriptCommand(int32_t code) { m_runner.JumpToCommand(code); }
  // The record of the current mission (the default record for 69).
  SMissionInfo GetMissionRecord();
  // Back to the resting state: no mission, no processes.
  void ReturnToCoach();

  // ---- Scoring ----
  void OnMissionEvent(int32_t kind, SMissionEventScore event);
  void OnObjectHit(int32_t objectId, int32_t actorKind);
  void OnTargetHit(const BrelString& surfaceName, int32_t actorKind);
  // ---- IMissionTargets (the ball's goal check) ----
  // The running process's goal layer (-1: none, or no process set up yet:
  // the ball checks no goal).
  int32_t TargetLayer() const override;
  // 31 in mission 18, else 3: the ball's and item actors' collision layers.
  int32_t BallCollisionMask() const override { return m_run.missionIndex == 18 ? 31 : 3; }
  // 16 in mission 18, else 0: a layer of walls only that mission's players meet.
  int32_t PlayerCollisionFlags() const override { return m_run.missionIndex == 18 ? 16 : 0; }
  // The target a counted goal went into, hit by the ball.
  void OnTargetHit(const std::string& target) override { OnTargetHit(BrelString(target), kBallActorKind); }
  static constexpr int32_t kBallActorKind = 2;
  int32_t GoalToucherId(bool passer) const override { return passer ? m_run.goalPasser : m_run.goalKicker; }
  bool BallHidden() const override { return m_run.ballHidden != 0; }
  void OnActorHit(int32_t scriptNumber, int32_t actorKind);
  void OnNpcHit(int32_t npcNumber, int32_t actorKind);
  int32_t EvaluateProcess();
  void SettleProcessScore();

  // ---- Reading ----
  const CMissionScriptRunner& Runner() const { return m_runner; }
  const CMissionProcessSet& Processes() const { return m_processes; }
  const CMissionScoring& Scoring() const { return m_scoring; }
  const SMissionRun& Run() const { return m_run; }
  int32_t ProcessState() const { return m_runner.ProcessState(); }
  bool Succeeded() const { return m_run.outcome.succeeded != 0; }
  bool ResultReady() const { return m_run.resultReady != 0; }
  bool ResultsReceived() const { return m_resultsReceived; }
  const SMissionCounter& Counter() const { return m_counter; }
  // The counter is on screen: the process shows it and its HUD is up.
  bool CounterShown() const { return m_counterShown && m_hudShown != 0; }
  const SMissionLentSet& LentSet() const { return m_lent; }
  // The mission clock's time left in frames, from the processes' start
  // until the result is ready (it stops with the last process and stays);
  // -1 while no clock stands.
  int32_t ClockFrames() const {
    const SMissionTasks& t = m_run.tasks;
    if (t.timeTotal <= 0 || m_run.resultReady) return -1;
    return t.timeCounted < t.timeTotal ? t.timeTotal - t.timeCounted : 0;
  }
  int32_t ProcessHudShown() const { return m_hudShown; }
  CScriptActorSet* Objects() const { return m_objects; }
  // The players a process brings (its computer and scripted players) have
  // ids from here up: the record's number added.
  static constexpr int32_t kProcessPlayerBase = 0x7E000000;
  CPlayer* ProcessPlayer(int32_t number) const;
  // The goalkeeper of a team while the running process names one.
  CGoalKeeper* Keeper(int32_t team) const;
  CAIManager* AIManager() const { return const_cast<CBuilder&>(m_builder).Actors().Manager(); }
  // The camera kind the mission asks for (the scene's current camera
  // follows it while the match is shown).
  int32_t CameraKind() const { return m_cameraKind; }
  void SelectCamera(int32_t kind);
  // The players that run actor command scripts.
  CMissionFigures* Figures() const { return m_figures; }
  // The map NPC group of the mission world: the coach and the process's
  // mission NPCs live there (their state in the snapshot).
  CMapNpcGroup* Npcs() const;
  CMissionNPC* Coach() const;
  // A mission NPC by script or character name (the coach by its names).
  CMissionNPC* FindNpc(const std::string& name) const;
  // The character a script names: the coach, the self player, a mission
  // NPC or a process player (by script or display name).
  CCharacter* FindCharacter(const std::string& name) const;
  // A process's mission NPCs answer to ids from here: the process index
  // times 0x10000 and the record's id (its low 16 bits) added.
  static constexpr int32_t kProcessNpcBase = 0x6E000000;
  static constexpr int32_t kCoachId = 1000;
  // The control type the player chose for missions (0 one hand, 1 two
  // hands, 2 joystick), as the scripts' CONTROLTYPE sees it.
  int32_t ControlType() const { return m_controlType; }
  void SetControlType(int32_t type) { m_controlType = type; }
  // A script's TALK into the speech window (string-table id); EndTalk is
  // the window closing: the speaker's script goes on.
  void ShowTalk(int32_t textId, CMissionFigure* speaker);
  void ShowTalk(int32_t textId, CMissionNPC& speaker);
  void EndTalk();
  int32_t TalkText() const { return m_talkText; }
  std::function<void(int32_t textId)> onTalk;
  CPlayer* SelfPlayer() const;
  CBall* Ball() const;
  bool BallShown() const override { return m_run.ballHidden == 0; }
  BrelNode* OwnMapScene() const override { return m_mapRoot.get(); }
  // Called with every result value sent (tests and the screen).
  std::function<void(const SMissionOutcome&)> onResultSent;
  // The in-match options as the screen shows them: whether they are up,
  // and closing them (only from their main menu; match input comes back).
  std::function<bool()> optionsShown;
  std::function<void()> hideOptions;

  // ---- IMatchFlow ----
  void OnGoal(int32_t gateTeam) override;
  int32_t EndGame(int32_t result) override;
  // No kick-off wait: play input follows the running process.
  void StartKickOff() override {}
  // The mission's scene runs no match clock: its processes keep their own time.
  void AdjustSetup(SMatchSetup& setup) override;
  // A goal's celebration holds the running process's clock and task: the
  // freeze stops them, the placing after it lets them go on.
  void FreezeWorld() override;
  // After a goal: back to the process's placement, not a kick-off.
  void ResetMatchState() override;
  void ResetForKickOff() override;
  // The screen's pause and resume land between steps; a rollback to the
  // confirmed step before them would undo them, so they are made again
  // after each restore until a confirmed step's snapshot carries them.
  void SaveMatchState() override;
  void RestoreMatchState() override;

  // ---- IPlayerEventSink: the self player's statistics ----
  void SendStatistic(int, const SStatRecord&) override {}
  void MatchEvent(int32_t code, bool valid) override;

  // ---- IMissionScriptHost ----
  bool MissionRecord(BrelString& name, int32_t& time) const override;
  int32_t Fps() const override { return m_setup.fps > 0 ? m_setup.fps : 60; }
  void CreateMissionTasks(int32_t frames) override;
  bool PauseMissionTask(bool pause) override;
  void PauseTimeCount(bool pause) override;
  void FinishMissionTask() override;
  void StartWaitTask(int32_t frames) override;
  void StartResultTask(int32_t frames) override;
  void ShowProcessHud(bool on) override;
  void StopActorScripts() override;
  bool AreScriptsFinished() const override;
  bool OptionsPanelShown() const override { return optionsShown && optionsShown(); }
  // The process's end closes the options it ran under: the process resumes
  // (when it stands) and the options close from their main menu.
  void HideOptionsPanel() override;
  bool SetupProcess(int32_t processIndex) override;
  void LoadActorScripts(const BrelString& mission, int32_t processIndex, bool guide) override;
  void StartObjectScripts(int32_t processIndex) override;
  void ReleaseBall() override;
  bool FollowActor(const BrelWString& name, bool remember) override;
  void SaveSelfPose() override;
  void RestoreSelfPose() override;
  void HideScoreCounter() override { m_counterShown = false; }
  void ClearEffectRoots() override;
  void CalculateResult() override;
  void SendMissionResult() override;
  void ShowResult() override;
  void OnMissionEnd() override { StopMission(); }

  // ---- IScriptWorld (the map objects' scripts ask the match) ----
  bool MissionActive() const override;
  bool Confirmed() const override { return m_world.Confirmed(); }
  bool TargetBox(int32_t kind, const BrelString& name, BrelAABB& box) const override;
  bool TargetUpdates(int32_t actorType, const BrelString& name, const IScriptBody& self) const override;
  bool TargetPosition(int32_t actorType, const BrelString& name, const IScriptBody& self,
                      BrelVec3& position) const override;
  BrelString PlayerAnimation(const BrelString& name) const override;
  bool PlayerCanTakeItem(const BrelString& name) const override;
  bool PlayerHoldsBall(const BrelString& name) const override;
  void AddPlayerItem(const BrelString& name, int32_t itemId) override;
  void MoveObject(const BrelString&, const BrelVec3&) override {}
  bool ShowObject(const BrelString&, bool) override { return false; }
  bool ObjectRenders(const BrelString&) const override { return false; }
  bool MoveBall(const BrelVec3& position) override;
  bool ActorPosition(const BrelString& name, BrelVec3& position) const override;
  void OnObjectHit(const IScriptBody& actor, int32_t kind, const BrelString& target) override;
  void ShowEffect(const IScriptBody&, const SScriptEffect&) override { ++m_presentations; }
  void HideEffect(const IScriptBody&, int32_t) override {}
  void PlaySound(const IScriptBody&, const char*) override { ++m_presentations; }
  int32_t MatchRand() override;

  // ---- IMissionModeView (server replies while the mode runs) ----
  void ApplyMissionResults(uint32_t value, uint16_t count, CNetBytes entries) override;
  void ApplyMissionRecords(uint32_t value, uint16_t count, CNetBytes records) override;
  void OnDisconnected(int kind) override { CGameModeBase::OnDisconnected(kind); }
  void OnExpUpdate(uint32_t, uint32_t, uint32_t) override {}
  void RequestSelfCharacterData() override {}
  // The mission screen's server-best refresh (set by the screen).
  std::function<void(int32_t missionId)> onServerBest;
  // After every confirmed mission frame: the in-match screen's update.
  std::function<void()> onFrame;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;

 protected:
  void OnActiveChanged(bool active) override { m_bActive = active ? 1 : 0; }

 private:
  friend class CMissionActor;
  class CBuilder : public IMatchWorldBuilder {
   public:
    explicit CBuilder(CMissionMode& mode) : m_mode(mode) {}
    void Build(CMatchWorld& world, const SMatchSetup& setup) override;
    CAIWorldBuilder& Actors() { return m_actors; }
    const CMapInfo* Map() const override { return m_actors.Map(); }

   private:
    CMissionMode& m_mode;
    CAIWorldBuilder m_actors{3};
  };

  // The mission's frame: tasks, then one script line.
  void StepMission();
  void StepTasks();
  // Runs `f` on the mission task as the run's fields hold it and keeps
  // what it changed.
  template <typename F>
  void WithMissionTask(F&& f);
  class CTaskHost;
  void RefreshCounter(int32_t kind);
  const CMissionCompleteness* CurrentRule() const;
  bool LoadMap(const SMatchSetup& setup);
  void PlaceSelf(const BrelVec3& position, float yaw);
  static void PlaceProcessBall(CBall& ball, const BrelVec3& spot);
  void PlaceForProcess();
  // The process's cast: its players replace the last process's, its
  // goalkeepers come on (the others leave the pitch), and the
  // computer-player manager takes them all by side.
  void RemoveProcessCast();
  void AddProcessPlayers(const CMissionProcessInfo& p);
  void AddProcessKeepers(const CMissionProcessInfo& p);
  void RegisterTeams(const CMissionProcessInfo* p);
  // The process's mission NPCs: built from their records, and rebuilt the
  // same way when a restore brings one back.
  void RemoveProcessNpcs();
  void AddProcessNpcs(int32_t processIndex, const CMissionProcessInfo& p);
  std::unique_ptr<CMissionNPC> MakeNpc(int32_t actorId, int32_t recordId, const SMissionNpcInfo& rec);
  std::unique_ptr<CCharacter> RebuildNpc(int32_t kind, int32_t id);
  void ConnectNpc(CMissionNPC& npc, int32_t recordId);
  void ApplyCamera();

  CBuilder m_builder{*this};
  CMissionTable m_table;
  CMissionProcessSet m_processes;
  CMissionScriptRunner m_runner;
  CMissionScoring m_scoring;
  SMissionRun m_run;
  SMissionLentSet m_lent;
  // The self player's own ultimate action, kept while a process lends
  // another on V (-1: not taken yet in this mission match).
  int32_t m_ownUltimate = -1;
  SMissionSelfLoadout m_loadout;
  SMissionCounter m_counter;
  bool m_counterShown = false;
  int32_t m_hudShown = 0;
  bool m_resultsReceived = false;
  bool m_tableLoaded = false;
  BrelString m_missionName;
  std::string m_dataRoot = "./Resource/1033";
  std::string m_scriptRoot = "./Resource/map/mission/script/";
  std::string m_xmlRoot = "./Resource/map/mission/xml/";
  IMissionClient* m_client = nullptr;
  CScriptActorSet* m_objects = nullptr;  // in the world
  CMissionFigures* m_figures = nullptr;  // in the world
  int32_t m_controlType = 0;
  int32_t m_talkText = -1;
  std::string m_talkName;  // the speaking figure (empty: none)
  int32_t m_talkNpc = -1;  // the speaking NPC's actor id (-1: none)
  std::unique_ptr<CMapInfo> m_mapInfo;
  // The map load's own draws, from the same start on every load.
  std::unique_ptr<IMatchRandom> m_loadRandom;
  std::unique_ptr<BrelNode> m_mapRoot;
  CGameMap* m_map = nullptr;  // under m_mapRoot
  int32_t m_presentations = 0;
  // The map's goalkeepers as the scene built them (team order).
  std::vector<SKeeperSetup> m_keeperSetups;
  std::vector<CGoalKeeper*> m_keepersOn;  // in the world
  bool m_inStep = false;       // inside the mission's confirmed step
  // What the screen last asked of the running process, not yet in a
  // confirmed snapshot (kept out of the match state: a restore must not undo it).
  enum class EScreenHold : uint8_t { None, Paused, Resumed };
  EScreenHold m_screenHold = EScreenHold::None;
  bool HoldProcess();
  bool ReleaseProcess();
  bool m_castLeaving = false;  // the cast goes at the next confirmed step
  int32_t m_cameraKind = 8;
  int32_t m_cameraShown = -1;
  const CGameCameraSet* m_cameraSet = nullptr;
};
