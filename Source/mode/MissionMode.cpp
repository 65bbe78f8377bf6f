#include "mode/MissionMode.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "Engine/app/BrelOutput.h"
#include "Ai/AIManager.h"
#include "Engine/scene/BrelNode.h"
#include "actor/ActorGroup.h"
#include "actor/Appearance.h"
#include "actor/Ball.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "data/GameSetting.h"
#include "data/MapTable.h"
#include "game/GameCamera.h"
#include "game/GameMap.h"
#include "game/MapInfo.h"
#include "common/MatchRandom.h"
#include "game/MatchResourceGroups.h"
#include "game/MatchWorld.h"
#include "game/ScriptActor.h"
#include "game/ScriptActorSet.h"
#include "mode/MissionActors.h"
#include "game/GameCamera.h"
#include "mode/PresentationView.h"
#include "mode/MissionResults.h"
#include "npc/Cars.h"
#include "npc/MapNpcGroup.h"
#include "npc/MissionNpc.h"
#include "Platform/TextConvert.h"
#include "data/AppResources.h"

CMissionMode* g_pMissionMode = nullptr;

// The actor kind of the mission's state in the match snapshot.
constexpr EMatchActorKind kMissionActorKind = static_cast<EMatchActorKind>(1005);

// The mission as a match actor: after the players, the ball and the map's
// scripted objects it steps the mission's tasks and one script line, and it
// saves the script, the scores, the tasks and the outcome with the match.
class CMissionActor : public IMatchActor {
 public:
  explicit CMissionActor(CMissionMode& mode) : m_mode(mode) {}
  EMatchActorKind Kind() const override { return kMissionActorKind; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override {
    // The mission reaches screens and the server, which a rollback does
    // not undo: confirmed steps only.
    if (world.Confirmed()) m_mode.StepMission();
  }
  void SaveState(CStateWriter& out) const override {
    const SMissionRun& r = m_mode.m_run;
    m_mode.m_runner.Save(out);
    m_mode.m_scoring.Save(out);
    out.I32(r.missionIndex);
    out.I32(r.resultType);
    out.I32(r.elapsed);
    out.U8(r.outcome.succeeded);
    out.F32(r.outcome.result);
    out.I32(r.outcome.medal);
    out.U8(r.outcome.newRecord);
    out.I32(r.outcome.recordKind);
    out.U8(r.timeCount);
    out.U8(r.resultReady);
    out.U8(r.processControl);
    for (float v : r.selfPose) out.F32(v);
    out.I32(r.goals[0]);
    out.I32(r.goals[1]);
    const SMissionTasks& t = r.tasks;
    out.U8(t.missionOn);
    out.I32(t.missionState);
    out.I32(t.missionSaved);
    out.I32(t.missionLeft);
    out.U8(t.timeOn);
    out.U8(t.timePaused);
    out.I32(t.timeTotal);
    out.I32(t.timeCounted);
    out.I32(t.waitLeft);
    out.U8(t.resultOn);
    out.I32(t.resultTotal);
    out.I32(t.resultCounted);
    out.U8(r.ballHidden);
    out.I32(r.goalKicker);
    out.I32(r.goalPasser);
  }
  bool RestoreState(CStateReader& in) override {
    if (!m_mode.m_runner.Restore(in) || !m_mode.m_scoring.Restore(in)) return false;
    SMissionRun& r = m_mode.m_run;
    r.missionIndex = in.I32();
    r.resultType = in.I32();
    r.elapsed = in.I32();
    r.outcome.succeeded = in.U8();
    r.outcome.result = in.F32();
    r.outcome.medal = in.I32();
    r.outcome.newRecord = in.U8();
    r.outcome.recordKind = in.I32();
    r.timeCount = in.U8();
    r.resultReady = in.U8();
    r.processControl = in.U8();
    for (float& v : r.selfPose) v = in.F32();
    r.goals[0] = in.I32();
    r.goals[1] = in.I32();
    SMissionTasks& t = r.tasks;
    t.missionOn = in.U8();
    t.missionState = in.I32();
    t.missionSaved = in.I32();
    t.missionLeft = in.I32();
    t.timeOn = in.U8();
    t.timePaused = in.U8();
    t.timeTotal = in.I32();
    t.timeCounted = in.I32();
    t.waitLeft = in.I32();
    t.resultOn = in.U8();
    t.resultTotal = in.I32();
    t.resultCounted = in.I32();
    r.ballHidden = in.U8();
    r.goalKicker = in.I32();
    r.goalPasser = in.I32();
    return in.Ok();
  }
  void Describe(std::string& out) const override {
    const SMissionRun& r = m_mode.m_run;
    out += BrelString::Format(
        "mission %d line %d state %d process %d/%d hits %d fail %d left %d time %d succeeded %d medal %d\n",
        r.missionIndex, m_mode.m_runner.Line(), m_mode.m_runner.ProcessState(), m_mode.m_runner.ProcessIndex(),
        m_mode.m_runner.ProcessCount(), m_mode.m_scoring.GetEventScore(kMissionEventHit, 0),
        m_mode.m_scoring.FailTotal(), r.tasks.missionLeft, r.tasks.timeCounted, r.outcome.succeeded,
        r.outcome.medal);
  }

 private:
  CMissionMode& m_mode;
};

namespace {

// The cameras whose sight the mission map's stands and boards may block:
// the play's side view and the goal's shots.
constexpr int32_t kOccludedCameras[] = {kCamMissionSide, kCamGoal, kCamMission};

// The map load's own draws: never the match's generator.
class CLoadRandom : public IMatchRandom {
 public:
  int32_t Rand() override {
    m_state = m_state * 1103515245u + 12345u;
    return static_cast<int32_t>((m_state >> 16) & 0x7FFF);
  }
  float RandFloat() override { return static_cast<float>(Rand()) * (1.0f / 32768.0f); }

 private:
  uint32_t m_state = 1;
};

bool IsCoach(const BrelString& n) { return n == "COACH" || n == "Coach" || n == "coach"; }
bool IsSelf(const BrelString& n) {
  return n == "SelfPlayer" || n == "REALPLAYER" || n == "realplayer" || n.empty();
}

}  // namespace

CMissionMode::CMissionMode()
    : CGameModeBase(3), CSingleton<CMissionMode>(g_pMissionMode, this), m_client(&DefaultMissionClient()) {}

// Screens and handlers look the mode up through the global: a mode that
// goes (tests make their own) takes its entry with it.
CMissionMode::~CMissionMode() {
  if (g_pMissionMode == this) g_pMissionMode = nullptr;
}

// ---- The world ----

void CMissionMode::CBuilder::Build(CMatchWorld& world, const SMatchSetup& setup) {
  m_actors.Build(world, setup);
  CMissionMode& m = m_mode;
  // Item uses and specials count for the process (raised inside the step);
  // a box picked up already counts through the self player's pick-up event.
  if (CMatchItems* items = m_actors.Actors().Context().items)
    items->SetMissionEvents([&m](int32_t event, int32_t a, int32_t b) {
      if (event != kMissionEventItemTouch) m.OnMissionEvent(event, {a, b});
    });
  // The map's goalkeepers stay off the pitch until a process names them.
  m.m_keeperSetups.clear();
  m.m_keepersOn.clear();
  m.m_cameraSet = nullptr;
  std::vector<const IMatchActor*> keepers;
  for (size_t i = 0; i < world.ActorCount(); ++i)
    if (auto* k = dynamic_cast<CGoalKeeper*>(&world.Actor(i))) {
      m.m_keeperSetups.push_back(k->Setup());
      keepers.push_back(k);
    }
  for (const IMatchActor* k : keepers) world.RemoveActor(k);
  m.m_castLeaving = false;
  m.m_objects = nullptr;
  m.m_figures = nullptr;
  m.m_talkNpc = -1;
  m.m_talkName.clear();
  // The mission NPCs live in the map NPC group (one is made when the map
  // names none); a restore rebuilds a process's NPC from its record.
  SActorContext& ctx = m_actors.Actors().Context();
  // The ball checks the running process's goal targets.
  ctx.mission = &m;
  CMapNpcGroup* npcs = MapNpcGroupOf(ctx);
  if (!npcs) npcs = static_cast<CMapNpcGroup*>(world.AddActor(std::make_unique<CMapNpcGroup>(ctx)));
  npcs->SetCreator([&m, npcs](int32_t kind, int32_t id) -> std::unique_ptr<CCharacter> {
    if (auto npc = m.RebuildNpc(kind, id)) return npc;
    return CreateCarForRestore(*npcs, kind, id);
  });
  auto set = std::make_unique<CScriptActorSet>(&m);
  if (m.LoadMap(setup)) {
    for (const SceneNodeRecord& n : m.m_mapInfo->m_sceneInfo.nodes) {
      if (n.resType != RES_MODEL) continue;
      if (auto* a = dynamic_cast<CScriptActor*>(m.m_map->FindObject(n.name.c_str()))) set->AddExternal(a);
    }
  }
  m.m_objects = static_cast<CScriptActorSet*>(world.AddActor(std::move(set)));
  // After the map's resource groups: the coach's figure comes from them.
  {
    SMissionNpcInfo coach;
    coach.model = "Ntr01";
    coach.group = "Man";
    coach.name = BrelWString(GetResString(4000));
    coach.defaultAnim = "tr_jiaolianA_1";
    coach.guides = 1;
    coach.ballBehaviour = 1;
    coach.scriptName = "coach";
    coach.team = -1;  // the coach stands on no side: no ring
    coach.position = BrelVec3{-8.0f, 0.0f, -3.0f};
    npcs->Attach(m.MakeNpc(kCoachId, -1, coach));
  }
  // The self player as "realplayer".
  auto figures = std::make_unique<CMissionFigures>(m);
  if (CPlayer* self = m.SelfPlayer()) {
    self->SetEventSink(&m);
  }
  if (CPlayer* self = m.SelfPlayer())
    figures->Add(std::make_unique<CMissionFigure>(m, "realplayer", false, self, self->Position(), self->Yaw()));
  m.m_figures = static_cast<CMissionFigures*>(world.AddActor(std::move(figures)));
  world.AddActor(std::make_unique<CMissionActor>(m));
  // The players tell the mission what they did.
  m.m_run = SMissionRun{};
  m.m_runner.Stop();
  m.m_runner.SetProcessState(0);
  m.m_scoring.Clear();
  m.m_processes.Clear();
  if (!m.m_tableLoaded) {
    m.m_table.SetDataRoot(m.m_dataRoot);
    m.m_table.LoadMissionLinks();
    m.m_table.LoadMissionInfo();
    m.m_tableLoaded = true;
  }
  // A new world: its cast may change at once.
  m.m_inStep = true;
  m.ReturnToCoach();
  m.m_inStep = false;
}

bool CMissionMode::LoadMap(const SMatchSetup& setup) {
  // The shown cameras may outlive this map: its objects leave their lists.
  if (IModePresentation* shown = m_map ? PresentationView() : nullptr)
    if (CGameCameraSet* cameras = shown->Cameras())
      for (int32_t kind : kOccludedCameras)
        if (CGameCamera* c = cameras->Get(kind)) m_map->RemoveOccludersFrom(*c);
  if (IModePresentation* shown = PresentationView()) shown->SetCameraMap(nullptr);
  m_map = nullptr;
  m_mapRoot.reset();
  m_mapInfo.reset();
  std::map<int32_t, SMapEntry> maps;
  MapLists lists;
  if (!LoadMaps(m_dataRoot + "/maps.xml", maps, lists)) return false;
  SMapLoadSetup s;
  s.mapId = setup.mapId > 0 && maps.count(setup.mapId) ? setup.mapId : maps.empty() ? 0 : maps.begin()->first;
  s.levelKind = 3;
  s.gameModeKind = 3;
  s.UseMapTable(maps);
  if (s.mapFolder.empty()) return false;
  m_loadRandom = std::make_unique<CLoadRandom>();
  s.random = m_loadRandom.get();
  m_mapInfo = std::make_unique<CMapInfo>(s);
  CMatchResourceGroups::LoadResourceGroups(*m_mapInfo, BrelString(m_dataRoot));
  m_mapRoot = std::make_unique<BrelNode>("mission_world");
  m_map = new CGameMap(m_mapInfo->m_templateName.c_str(), m_mapInfo->m_collisionName.c_str(), m_mapInfo->m_sceneInfo);
  m_mapRoot->AddChild(m_map);
  return true;
}

CPlayer* CMissionMode::SelfPlayer() const { return dynamic_cast<CPlayer*>(m_world.FindPlayer(m_setup.ownId)); }

CBall* CMissionMode::Ball() const { return dynamic_cast<CBall*>(m_world.Ball()); }

void CMissionMode::PlaceSelf(const BrelVec3& position, float yaw) {
  CPlayer* self = SelfPlayer();
  if (!self) return;
  // From where the node is now, and the cached placement refreshed after.
  self->UpdateWorldMatrix();
  self->MoveBy(position - self->Position());
  self->TurnBy(yaw - self->Yaw());
  self->UpdateWorldMatrix();
}

// ---- Missions ----

SMissionInfo CMissionMode::GetMissionRecord() {
  if (m_run.missionIndex == kDefaultMission) return NullMissionInfo;
  const SMissionInfo* m = m_table.GetMissionById(m_run.missionIndex);
  return m ? *m : NullMissionInfo;
}

bool CMissionMode::MissionRecord(BrelString& name, int32_t& time) const {
  const SMissionInfo r = const_cast<CMissionMode*>(this)->GetMissionRecord();
  name = r.Name;
  time = r.Time;
  return !r.IsNullMission();
}

bool CMissionMode::StartMission(int32_t index) {
  if (index < 0 || index >= kDefaultMission) return false;
  const SMissionInfo* m = m_table.GetMissionById(index);
  if (!m || m->IsNullMission() || m->MissionType > 6 || m->Level > 4 || m->ResultType > 400) return false;
  m_run.missionIndex = index;
  OwnControl().ResetGate();  // a new mission takes commands at once
  m_runner.SetProcessState(1);
  m_run.outcome = SMissionOutcome{};
  m_run.elapsed = 0;
  m_scoring.SetSettledScore(0.0f);
  m_run.resultType = m->ResultType;
  // The match's score and kick-off side start at nothing as in a fresh
  // mode: the last mission's goals would stand against the score's cap
  // and give this one's kick-off to a side.
  SMatchFlowState& flow = m_world.Flow();
  flow.score[0] = flow.score[1] = 0;
  flow.goals = 0;
  flow.lastGoalTeam = -1;
  flow.kickOffTeam = -1;
  m_missionName = m->Name;
  for (float& v : m_run.selfPose) v = 0.0f;
  m_processes.LoadProcessFile(CMissionProcessSet::ProcessPath(m_xmlRoot, m_missionName));
  m_processes.LoadCompletenessFile(CMissionProcessSet::CompletenessPath(m_xmlRoot, m_missionName));
  m_runner.Load(CMissionScriptRunner::ScriptPath(m_scriptRoot, m_missionName));
  // The mission's own group of the map (its grid cell) shows; its props
  // stay hidden until a process names them.
  if (m_map && !m->MapRootName.empty()) m_map->SetSubHierarchyVisible(m->MapRootName, true, false);
  m_run.resultReady = 0;
  // The kick without the ball is a push only where the mission allows it
  // (Ball Steal's, not the drills' where a stray push would spoil them).
  if (CPlayer* self = SelfPlayer()) self->attackEnabled = m->Push != 0 ? 1 : 0;
  return true;
}

void CMissionMode::StopMission() {
  m_runner.Stop();
  ShowProcessHud(false);
  FinishMissionTask();
  m_run.tasks.resultOn = 0;
  // The objects of the process back to their start.
  if (const CMissionProcessInfo* p = m_processes.Process(m_runner.ProcessIndex()))
    for (const auto& [id, o] : p->objects)
      if (auto* a = m_map ? dynamic_cast<CScriptActor*>(m_map->FindObject(o.name.c_str())) : nullptr) a->Reset();
  ReturnToCoach();
  StopActorScripts();
}

void CMissionMode::RestartMission() {
  const int32_t index = m_run.missionIndex;
  StopMission();
  StartMission(index);
}

void CMissionMode::ReturnToCoach() {
  m_resultsReceived = false;
  m_screenHold = EScreenHold::None;  // no process left to pause or resume
  if (m_client && m_tableLoaded) m_client->RequestMissionResults(m_client->CurrentCharacterId());
  if (CPlayer* self = SelfPlayer()) {
    self->Reset();
    if (m_ownUltimate >= 0) self->SetUltimateActionId(m_ownUltimate);
  }
  if (CBall* ball = Ball()) ball->ResetBall(-1);
  m_run.ballHidden = 1;
  m_runner.Stop();
  m_runner.SetProcessState(0);
  m_run.missionIndex = kDefaultMission;
  m_run.resultType = -1;
  m_missionName.clear();
  m_run.tasks = SMissionTasks{};
  m_processes.Clear();
  m_lent.Clear();
  m_ownUltimate = -1;
  m_scoring.BeginProcess();
  ShowProcessHud(false);
  m_counterShown = false;
  EndTalk();
  // The map's grid cells that a mission may have shown are hidden again.
  if (m_map) m_map->HideMissionGridCells();
  if (CMissionNPC* coach = Coach()) {
    coach->ResetToStart();
    coach->ResetScriptStacks(m_scriptRoot + "coach.xml");
    // With the coach's script the player's results of every linked mission
    // are asked for (0x8067).
    if (m_tableLoaded && m_client) {
      m_table.RequestMissionStates();
      BREL_Print("mission states asked for %zu linked missions\n", m_table.CollectLinkedMissionIds().size());
    }
  }
  if (CMissionFigure* self = m_figures ? m_figures->Find("realplayer") : nullptr) self->ClearScript();
  // The cast leaves on a confirmed frame: a screen's stop between frames
  // must not change the actors a predicted frame's restore expects.
  if (m_inStep) {
    RemoveProcessCast();
    RegisterTeams(nullptr);
  } else {
    m_castLeaving = true;
  }
  SelectCamera(kCamMissionOrbit);
}

bool CMissionMode::PauseProcess() {
  if (!HoldProcess()) return false;
  m_screenHold = EScreenHold::Paused;
  BREL_Print("mission paused, clock at %d frames\n", ClockFrames());
  return true;
}

bool CMissionMode::ResumeProcess() {
  if (!ReleaseProcess()) return false;
  m_screenHold = EScreenHold::Resumed;
  BREL_Print("mission resumed, clock at %d frames\n", ClockFrames());
  return true;
}

bool CMissionMode::HoldProcess() {
  if (!m_runner.Running() || m_runner.ProcessState() != kProcessRunning) return false;
  m_runner.SetRunning(false);
  ShowProcessHud(false);
  FreezeWorld();
  // A goal's pause stands too: its end would set the world running.
  if (CGameTask* goal = m_world.Tasks().FindByKind(ETaskKind::Goal)) goal->Pause();
  PauseMissionTask(true);
  PauseTimeCount(true);
  return true;
}

bool CMissionMode::ReleaseProcess() {
  if (m_runner.Lines().empty() || m_runner.Running() || m_runner.ProcessState() != kProcessRunning) return false;
  ShowProcessHud(true);
  m_runner.SetRunning(true);
  UnfreezeWorld();
  if (CGameTask* goal = m_world.Tasks().FindByKind(ETaskKind::Goal)) goal->Resume();
  PauseMissionTask(false);
  if (m_run.timeCount) PauseTimeCount(false);
  return true;
}

void CMissionMode::SaveMatchState() {
  CGameModeBase::SaveMatchState();
  m_screenHold = EScreenHold::None;  // the snapshot has it now
}

void CMissionMode::RestoreMatchState() {
  CGameModeBase::RestoreMatchState();
  const EScreenHold asked = m_screenHold;
  m_screenHold = EScreenHold::None;
  if (asked == EScreenHold::Paused && HoldProcess()) m_screenHold = asked;
  if (asked == EScreenHold::Resumed && ReleaseProcess()) m_screenHold = asked;
}

void CMissionMode::HideOptionsPanel() {
  ResumeProcess();
  if (hideOptions) hideOptions();
}

bool CMissionMode::OptionsMayOpen() const {
  if (m_world.Tasks().FindByKind(ETaskKind::Goal) != nullptr) return false;
  const int32_t state = m_runner.ProcessState();
  return state == 0 ||
         (state == kProcessRunning && m_runner.Running() && m_processes.Process(m_runner.ProcessIndex()) != nullptr);
}

void CMissionMode::NextScriptStep() {
  if (!m_runner.Running() || m_runner.Lines().empty()) return;
  m_runner.NextStep(*this);
}

// ---- The mission's frame ----

void CMissionMode::StepMission() {
  m_inStep = true;
  if (m_castLeaving) {
    m_castLeaving = false;
    RemoveProcessCast();
    RegisterTeams(nullptr);
  }
  // Control, special-action and item input flow only while a process runs.
  const bool control = m_runner.ProcessState() == kProcessRunning && m_runner.Running();
  if (control && !m_run.processControl) {
    m_run.processControl = 1;
    EnablePlayInput();
  } else if (!control && m_run.processControl) {
    m_run.processControl = 0;
    DisablePlayInput();
  }
  StepTasks();
  m_runner.Step(*this, m_processes);
  ApplyCamera();
  m_inStep = false;
  if (onFrame) onFrame();
}

// What the mission task asks of the mode.
class CMissionMode::CTaskHost : public IMissionTaskHost {
 public:
  explicit CTaskHost(CMissionMode& mode) : m_mode(mode) {}
  void RemoveExpiredItemActors() override {
    CMatchWorld& w = m_mode.m_world;
    for (size_t i = 0; i < w.ActorCount(); ++i)
      if (auto* items = dynamic_cast<CItemGroup*>(&w.Actor(i))) items->RemoveActors();
  }
  int EvaluateProcess() override { return m_mode.EvaluateProcess(); }
  const SMissionInfo* GetMissionRecord() override {
    m_record = m_mode.GetMissionRecord();
    return &m_record;
  }
  // A process without a rule is judged by the default one (priority 1); a
  // rule of priority 0 plays its whole clock and is settled by its score.
  bool HasCurrentProcessRule() override {
    const CMissionCompleteness* rule = m_mode.CurrentRule();
    return rule == nullptr || rule->successPriority != 0;
  }
  void SettleProcessScore() override { m_mode.SettleProcessScore(); }
  void JumpToScriptCommand(int command) override { m_mode.JumpToScriptCommand(command); }
  bool HasTimeCountTask() override { return m_mode.m_run.tasks.timeOn != 0; }
  void PauseTimeCount() override { m_mode.PauseTimeCount(true); }
  void ResumeTimeCount() override { m_mode.PauseTimeCount(false); }
  bool IsTimedProcess() override { return m_mode.m_run.timeCount != 0; }
  void SetProcessOver() override { m_mode.m_runner.SetProcessOver(); }
  // The result sender sends nothing for a run whose flag is clear.
  void ClearResultReport() override { m_mode.m_run.outcome.succeeded = 0; }
  int32_t GetCurrentProcessId() override { return m_mode.m_runner.ProcessIndex(); }
  uint32_t GetFrameRate() override { return static_cast<uint32_t>(m_mode.Fps()); }

 private:
  CMissionMode& m_mode;
  SMissionInfo m_record;
};

template <typename F>
void CMissionMode::WithMissionTask(F&& f) {
  SMissionTasks& t = m_run.tasks;
  CTaskHost host(*this);
  CMissionTask task(host);
  task.m_nState = t.missionState;
  task.m_nSavedState = t.missionSaved;
  task.m_nCountdown = t.missionLeft;
  f(task);
  t.missionState = task.m_nState;
  t.missionSaved = task.m_nSavedState;
  t.missionLeft = task.m_nCountdown;
  // A finished task leaves the task list.
  if (task.m_nState == CMissionTask::kFinished) t.missionOn = 0;
}

void CMissionMode::StepTasks() {
  SMissionTasks& t = m_run.tasks;
  const int32_t fps = Fps();
  if (t.waitLeft > 0 && --t.waitLeft == 0) m_runner.SetWaitTimeout();
  if (t.timeOn && !t.timePaused && t.timeCounted < t.timeTotal) {
    ++t.timeCounted;
    m_run.elapsed = static_cast<int32_t>(static_cast<int64_t>(t.timeCounted) * 100 / fps);
  }
  if (t.missionOn) WithMissionTask([](CMissionTask& task) { task.Update(0.0f); });
  if (t.resultOn) {
    ++t.resultCounted;
    if (t.resultCounted >= 5 * fps) m_run.resultReady = 1;
    if (t.resultCounted >= t.resultTotal) {
      t.resultOn = 0;
      m_runner.SetResultTimeout();
    }
  }
}

void CMissionMode::CreateMissionTasks(int32_t frames) {
  SMissionTasks& t = m_run.tasks;
  t.missionOn = 1;
  // Started with its countdown and paused at once; the process's run
  // resumes it.
  t.missionState = CMissionTask::kPaused;
  t.missionSaved = -1;
  WithMissionTask([frames](CMissionTask& task) {
    task.Start(frames > INT32_MAX - 2 ? INT32_MAX : frames + 2);
    task.Pause();
  });
  t.timeOn = 1;
  t.timePaused = 1;
  t.timeTotal = frames;
  t.timeCounted = 0;
}

bool CMissionMode::PauseMissionTask(bool pause) {
  if (!m_run.tasks.missionOn) return false;
  WithMissionTask([pause](CMissionTask& task) { pause ? task.Pause() : task.Resume(); });
  return true;
}

void CMissionMode::PauseTimeCount(bool pause) {
  if (m_run.tasks.timeOn) m_run.tasks.timePaused = pause ? 1 : 0;
}

void CMissionMode::FinishMissionTask() {
  m_run.tasks.missionOn = 0;
  m_run.tasks.timeOn = 0;
}

void CMissionMode::StartWaitTask(int32_t frames) {
  m_run.tasks.waitLeft = frames > 0 ? frames : 1;
}

void CMissionMode::StartResultTask(int32_t frames) {
  SMissionTasks& t = m_run.tasks;
  t.resultOn = 1;
  t.resultTotal = frames > 0 ? frames : 1;
  t.resultCounted = 0;
}

void CMissionMode::ShowProcessHud(bool on) { m_hudShown = on ? 1 : 0; }

void CMissionMode::StopActorScripts() {
  if (CMapNpcGroup* npcs = Npcs())
    for (int i = 0; i < npcs->Size(); ++i)
      if (auto* n = dynamic_cast<CMissionNPC*>(npcs->GetAt(i))) n->Script().Stop();
  if (!m_figures) return;
  for (size_t i = 0; i < m_figures->Count(); ++i) m_figures->At(i).StopScript();
}

bool CMissionMode::AreScriptsFinished() const {
  if (CMapNpcGroup* npcs = Npcs())
    for (int i = 0; i < npcs->Size(); ++i) {
      auto* n = dynamic_cast<CMissionNPC*>(npcs->GetAt(i));
      if (!n || !n->Guides()) continue;
      const int32_t stop = n->Script().StopFlag();
      // The coach waits through a speech stop too.
      if (stop == CActorScript::kRunning || (n->Id() == kCoachId && stop == CActorScript::kStopped)) return false;
    }
  if (!m_figures) return true;
  for (size_t i = 0; i < m_figures->Count(); ++i) {
    const CMissionFigure& f = m_figures->At(i);
    if (f.Guides() && const_cast<CMissionFigure&>(f).Script().StopFlag() == CActorScript::kRunning) return false;
  }
  return true;
}

void CMissionMode::ShowTalk(int32_t textId, CMissionFigure* speaker) {
  m_talkName = speaker ? speaker->ScriptName() : std::string();
  m_talkNpc = -1;
  m_talkText = textId;
  if (onTalk) onTalk(textId);
}

void CMissionMode::ShowTalk(int32_t textId, CMissionNPC& speaker) {
  // By actor id: a process's NPCs go with it.
  m_talkName.clear();
  m_talkNpc = speaker.Id();
  m_talkText = textId;
  if (onTalk) onTalk(textId);
}

void CMissionMode::EndTalk() {
  if (!m_talkName.empty())
    if (CMissionFigure* f = m_figures ? m_figures->Find(m_talkName) : nullptr) f->Script().Restart();
  if (m_talkNpc != -1)
    if (CMapNpcGroup* npcs = Npcs())
      if (auto* n = dynamic_cast<CMissionNPC*>(npcs->NpcById(m_talkNpc))) n->Script().Restart();
  m_talkName.clear();
  m_talkNpc = -1;
  m_talkText = -1;
}

bool CMissionMode::SetupProcess(int32_t index) {
  const SMissionInfo record = GetMissionRecord();
  const CMissionProcessInfo* p = m_processes.Process(index);
  if (!p || record.IsNullMission()) return false;
  // The lent set only: the player's own bags are never touched.
  float base[12] = {};
  CPlayer* self = SelfPlayer();
  if (self)
    for (int i = 0; i < 12; ++i) base[i] = self->Attribute(i).base;
  BuildSelfLoadout(*p, base, m_lent, m_loadout);
  if (self) {
    self->Reset();
    PlaceSelf(p->playerPos, p->playerYaw);
    for (int i = 0; i < 12; ++i)
      if (m_loadout.attributeSet[i]) self->SetAttributeBase(i, m_loadout.attributes[i]);
    self->SetFury(m_loadout.furyFromAttribute ? self->GetAttribute(11) : 0.0f);
    self->ClearItems();
    for (int32_t id : m_loadout.carriedItems) self->AddItem(SCarriedItem{id, 3});
    // The ultimate lent on V is the one the player fires in this process;
    // a process that lends no special actions gives him his own back.
    if (m_ownUltimate < 0) m_ownUltimate = self->GetUltimateActionId();
    self->SetUltimateActionId(m_loadout.ultimateId >= 0 ? m_loadout.ultimateId : m_ownUltimate);
    // No kick charged from the last process, no tint left over.
    self->kickPower = 0.0f;
    self->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
  // A goal celebration still running ends with the old process.
  FinishTask(ETaskKind::Goal);
  // Without a ball position the process plays without the ball in sight.
  m_run.ballHidden = p->ballGiven ? 0 : 1;
  if (CBall* ball = Ball()) {
    ball->ResetBall(-1);
    if (p->ballGiven) PlaceProcessBall(*ball, p->ballPos);
  }
  for (const auto& [id, o] : p->objects) {
    auto* a = m_map ? dynamic_cast<CScriptActor*>(m_map->FindObject(o.name.c_str())) : nullptr;
    if (!a) continue;
    a->Reset();
    a->SetShown(o.visible != 0);
    a->ShowMarker(o.indicatorVisible != 0);
    a->LoadScript(BrelString(m_scriptRoot + m_missionName + "/" + o.scriptName + ".xml"), this);
  }
  if (CMissionNPC* coach = Coach()) {
    coach->ResetToStart();
    coach->PlaceAt(p->coachPos, 0.0f);
  }
  // Its NPCs, players and goalkeepers replace the last process's.
  RemoveProcessCast();
  AddProcessNpcs(index, *p);
  AddProcessPlayers(*p);
  AddProcessKeepers(*p);
  RegisterTeams(p);
  if (p->cameraIndex >= 0 && p->cameraIndex < kCamSlots) SelectCamera(p->cameraIndex);
  m_scoring.BeginProcess();
  // Each process counts its own goals.
  m_run.goals[0] = m_run.goals[1] = 0;
  m_run.goalKicker = m_run.goalPasser = -1;
  m_run.timeCount = p->timeEnabled;
  m_counterShown = p->counterVisible != 0;
  m_counter = SMissionCounter{};  // each process's counter reads from its start
  RefreshCounter(p->counterKind);
  return true;
}

// ---- The mission NPCs ----

CMapNpcGroup* CMissionMode::Npcs() const {
  return dynamic_cast<CMapNpcGroup*>(const_cast<CMatchWorld&>(m_world).FindActor(EMatchActorKind::MapNpcs, 0));
}

CMissionNPC* CMissionMode::Coach() const {
  CMapNpcGroup* npcs = Npcs();
  return npcs ? dynamic_cast<CMissionNPC*>(npcs->NpcById(kCoachId)) : nullptr;
}

CMissionNPC* CMissionMode::FindNpc(const std::string& name) const {
  if (name.empty()) return nullptr;
  if (IsCoach(name)) return Coach();
  CMapNpcGroup* npcs = Npcs();
  if (!npcs) return nullptr;
  for (int i = 0; i < npcs->Size(); ++i)
    if (auto* n = dynamic_cast<CMissionNPC*>(npcs->GetAt(i)); n && n->ScriptName() == name) return n;
  for (int i = 0; i < npcs->Size(); ++i)
    if (auto* n = dynamic_cast<CMissionNPC*>(npcs->GetAt(i)); n && n->CharacterName() == name) return n;
  return nullptr;
}

CCharacter* CMissionMode::FindCharacter(const std::string& name) const {
  if (name.empty()) return nullptr;
  if (IsSelf(name) || name == "SELFPLAYER") return SelfPlayer();
  if (CMissionNPC* n = FindNpc(name)) return n;
  if (CMissionFigure* f = m_figures ? m_figures->Find(name) : nullptr) return f->Body();
  for (size_t i = 0; i < m_world.ActorCount(); ++i)
    if (auto* p = dynamic_cast<CPlayer*>(&const_cast<CMatchWorld&>(m_world).Actor(i)); p && p->GetDisplayName() == name)
      return p;
  return nullptr;
}

void CMissionMode::ConnectNpc(CMissionNPC& npc, int32_t recordId) {
  npc.SetFindActor([this](const std::string& name) { return FindCharacter(name); });
  // The speech window and the waited-for speaker are screens' business:
  // confirmed steps only, like the mission's own lines.
  npc.SetTalkPanel([this, &npc](int32_t textId, const std::u16string&) {
    if (m_world.Confirmed()) ShowTalk(textId, npc);
  });
  npc.SetTalkStop([this](CMissionNPC& n) {
    if (m_world.Confirmed()) m_talkNpc = n.Id();
  });
  npc.SetHit([this, recordId](CMissionNPC&) {
    if (recordId >= 0) OnNpcHit(recordId, 2);
  });
}

std::unique_ptr<CMissionNPC> CMissionMode::MakeNpc(int32_t actorId, int32_t recordId, const SMissionNpcInfo& rec) {
  SActorContext& ctx = m_builder.Actors().Actors().Context();
  CNpcSpawnInfo spawn;
  spawn.ctx = &ctx;
  spawn.owner = Npcs();
  spawn.model = rec.model.c_str();
  spawn.group = rec.group.c_str();
  spawn.typeName = yb::Utf16ToUtf8(rec.name).substr(0, CNpcSpawnInfo::kTextMax);
  spawn.position = rec.position;
  spawn.flag = rec.dropsItems;
  SMissionNpcSetup setup;
  setup.id = actorId;
  setup.actorId = actorId;
  setup.defaultAnimation = rec.defaultAnim.c_str();
  setup.blocksMission = rec.guides != 0;
  setup.ballMode = rec.ballBehaviour == 2 ? 2 : 1;
  setup.scriptName = rec.scriptName.c_str();
  setup.team = rec.team;
  setup.look = rec.setup;
  auto npc = std::make_unique<CMissionNPC>(spawn, setup);
  npc->SetStart(rec.position, rec.yaw);
  npc->PlaceAt(rec.position, rec.yaw);
  ConnectNpc(*npc, recordId);
  return npc;
}

// The id names the process and the record (its low 16 bits).
std::unique_ptr<CCharacter> CMissionMode::RebuildNpc(int32_t kind, int32_t id) {
  if (kind != 6 || id < kProcessNpcBase) return nullptr;
  const int32_t index = (id - kProcessNpcBase) >> 16;
  const CMissionProcessInfo* p = m_processes.Process(index);
  if (!p) return nullptr;
  for (const auto& [recordId, rec] : p->npcs)
    if ((recordId & 0xFFFF) == ((id - kProcessNpcBase) & 0xFFFF)) return MakeNpc(id, recordId, rec);
  return nullptr;
}

void CMissionMode::RemoveProcessNpcs() {
  CMapNpcGroup* npcs = Npcs();
  if (!npcs) return;
  for (int i = 0; i < npcs->Size(); ++i)
    if (npcs->GetAt(i)->Id() != kCoachId) npcs->GetAt(i)->SetKeep(false);
  npcs->RemoveActors();
}

void CMissionMode::AddProcessNpcs(int32_t index, const CMissionProcessInfo& p) {
  CMapNpcGroup* npcs = Npcs();
  if (!npcs || index < 0 || index > 0x7FF) return;
  for (const auto& [id, rec] : p.npcs) npcs->Attach(MakeNpc(kProcessNpcBase + (index << 16) + (id & 0xFFFF), id, rec));
}

// ---- The process's cast ----

namespace {

// A process actor's name: the string-table text of its name id, none
// without one.
std::string DisplayName(int32_t nameId) { return nameId > 0 ? yb::Utf16ToUtf8(GetResString(nameId)) : std::string(); }

}  // namespace

// Through the context's table and the mode's list: actors taken out in a
// step stay in the world's list until the step ends.
CPlayer* CMissionMode::ProcessPlayer(int32_t number) const {
  auto& players = const_cast<CBuilder&>(m_builder).Actors().Actors().Context().players;
  auto it = players.find(static_cast<uint32_t>(kProcessPlayerBase + number));
  return it == players.end() ? nullptr : it->second;
}

CGoalKeeper* CMissionMode::Keeper(int32_t team) const {
  for (CGoalKeeper* k : m_keepersOn)
    if (k->Setup().team == team) return k;
  return nullptr;
}

// The cast changes only on confirmed steps (set-up and the return to the
// coach), so a rollback never restores across it.
void CMissionMode::RemoveProcessCast() {
  SActorContext& ctx = m_builder.Actors().Actors().Context();
  std::vector<const IMatchActor*> gone(m_keepersOn.begin(), m_keepersOn.end());
  m_keepersOn.clear();
  for (auto it = ctx.players.begin(); it != ctx.players.end();) {
    if (static_cast<int32_t>(it->first) < kProcessPlayerBase) {
      ++it;
      continue;
    }
    if (m_figures) m_figures->RemoveWithBody(it->second);
    gone.push_back(it->second);
    it = ctx.players.erase(it);
  }
  // Nothing may point at them once they go.
  if (CAIManager* manager = m_builder.Actors().Manager()) manager->Reset();
  if (CBall* ball = Ball(); ball && !gone.empty()) ball->ResetBall(-1);
  for (const IMatchActor* a : gone) m_world.RemoveActor(a);
  RemoveProcessNpcs();
}

void CMissionMode::AddProcessPlayers(const CMissionProcessInfo& p) {
  SActorContext& ctx = m_builder.Actors().Actors().Context();
  const SMissionAttributeDefaults defaults = SettingAttributeDefaults();
  int32_t number = 0;
  for (const auto& [id, rec] : p.players) {
    ++number;
    SPlayerSetup s;
    s.id = static_cast<uint32_t>(kProcessPlayerBase + number);
    s.statId = number;
    s.team = rec.team == 0 ? 0 : 1;
    s.name = DisplayName(rec.nameId);
    BuildPlayerAttributes(rec.play, defaults, s.attributes);
    s.start[0] = rec.position.x;
    s.start[1] = rec.position.y;
    s.start[2] = rec.position.z;
    s.startYaw = rec.yaw;
    s.computer = rec.scriptName.empty();
    s.configId = rec.aiStyle;
    auto player = std::make_unique<CPlayer>(ctx, s);
    CPlayer* body = player.get();
    ctx.players[s.id] = body;
    m_world.AddActor(std::move(player));
    body->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    body->kickPower = 0.0f;
    // Its body group's sex, dressed in the look of its set-up text.
    body->sex = MissionPlayerSex(rec.group);
    DressMissionPlayer(*body, ParseAppearanceText(rec.setup));
    if (!rec.scriptName.empty() && m_figures)
      m_figures->Add(std::make_unique<CMissionFigure>(*this, std::string(rec.scriptName.c_str()), rec.guides != 0,
                                                      body, rec.position, rec.yaw));
  }
}

void CMissionMode::AddProcessKeepers(const CMissionProcessInfo& p) {
  SActorContext& ctx = m_builder.Actors().Actors().Context();
  for (const auto& [id, rec] : p.goalkeepers) {
    const SKeeperSetup* setup = nullptr;
    for (const SKeeperSetup& k : m_keeperSetups)
      if (k.team == rec.team) setup = &k;
    // A team without a goalkeeper on this map: skipped.
    if (!setup || Keeper(rec.team)) continue;
    auto keeper = std::make_unique<CGoalKeeper>(ctx, *setup);
    if (!rec.resourceFile.empty())
      keeper->LoadConfig("./Resource/goalkeeper/xml/" + std::string(rec.resourceFile.c_str()) + ".xml");
    if (rec.nameId > 0) keeper->SetName(DisplayName(rec.nameId));
    keeper->Reset();
    m_keepersOn.push_back(keeper.get());
    m_world.AddActor(std::move(keeper));
  }
}

// The self player and the process players by side, computer players with
// their style's configuration, then the goalkeepers on the pitch.
void CMissionMode::RegisterTeams(const CMissionProcessInfo* p) {
  CAIManager* manager = m_builder.Actors().Manager();
  if (!manager) return;
  manager->Reset();
  if (CPlayer* self = SelfPlayer()) manager->AddTeamPlayer(0, *self, false);
  int32_t number = 0;
  if (p)
    for (const auto& [id, rec] : p->players) {
      CPlayer* player = ProcessPlayer(++number);
      if (!player) continue;
      const bool computer = rec.scriptName.empty();
      if (CAIControler* c = manager->AddTeamPlayer(rec.team == 0 ? 0 : 1, *player, computer))
        c->LoadConfig(rec.aiStyle);
    }
  for (CGoalKeeper* k : m_keepersOn) manager->AddGoalKeeper(*k);
}

void CMissionMode::SelectCamera(int32_t kind) {
  m_cameraKind = kind;
  ApplyCamera();
}

// The scene's cameras are presentation: the mission's own kinds join them
// the first time it shows, and the current one follows the mission's.
void CMissionMode::ApplyCamera() {
  IModePresentation* shown = PresentationView();
  CGameCameraSet* cameras = shown ? shown->Cameras() : nullptr;
  if (!cameras) return;
  if (cameras != m_cameraSet) {
    if (!cameras->Get(kCamMissionOrbit)) cameras->CreateMissionCameras();
    // The stands and boards fade while they stand between the play camera
    // and the own player, as they do in a match; the goal's shots and the
    // closing view stand in front of them (without them a shot stood
    // inside the stand's wall, the closing view behind it).
    for (int32_t kind : kOccludedCameras)
      if (CGameCamera* c = cameras->Get(kind); c && m_map) {
        m_map->RemoveOccludersFrom(*c);
        m_map->AddOccludersTo(*c);
      }
    m_cameraSet = cameras;
    m_cameraShown = -1;
  }
  // The play view keeps to the mission's pitch by its goal lines.
  shown->SetCameraMap(m_mapInfo.get());
  if (m_cameraShown == m_cameraKind) return;
  cameras->Select(m_cameraKind, true, false);
  m_cameraShown = m_cameraKind;
}

void CMissionMode::LoadActorScripts(const BrelString& mission, int32_t index, bool guide) {
  // An actor without a file for this process runs no script.
  auto path = [&](const std::string& name) {
    return m_scriptRoot + mission + "/" + name + (guide ? "_guide_" : "_") + std::to_string(index) + ".xml";
  };
  // The coach, the mission NPCs, then the players.
  if (CMissionNPC* coach = Coach()) coach->ResetScriptStacks(path(coach->ScriptName()));
  if (CMapNpcGroup* npcs = Npcs())
    for (int i = 0; i < npcs->Size(); ++i)
      if (auto* n = dynamic_cast<CMissionNPC*>(npcs->GetAt(i)); n && n->Id() != kCoachId)
        n->ResetScriptStacks(path(n->ScriptName()));
  if (!m_figures) return;
  // A player with no file for this process (the person's own, a computer
  // player) runs none, which is no fault to report.
  for (size_t i = 0; i < m_figures->Count(); ++i) {
    CMissionFigure& f = m_figures->At(i);
    const std::string file = path(f.ScriptName());
    if (std::ifstream(file).good())
      f.LoadScript(file);
    else
      f.ClearScript();
  }
}

void CMissionMode::StartObjectScripts(int32_t index) {
  const CMissionProcessInfo* p = m_processes.Process(index);
  if (!p || !m_map) return;
  for (const auto& [id, o] : p->objects)
    if (auto* a = dynamic_cast<CScriptActor*>(m_map->FindObject(o.name.c_str()))) a->SetRunning(true);
}

void CMissionMode::ReleaseBall() {}

bool CMissionMode::FollowActor(const BrelWString& name, bool) {
  BrelVec3 p;
  return ActorPosition(name.ToString(), p);
}

void CMissionMode::ClearEffectRoots() {
  // The presentation empties the effect roots from the confirmed step (an
  // EFFECT without a name).
  SMatchEvent e;
  e.kind = EMatchEvent::kScriptEffect;
  m_world.Events().Add(e);
}

void CMissionMode::SaveSelfPose() {
  if (CPlayer* self = SelfPlayer()) {
    m_run.selfPose[0] = self->Position().x;
    m_run.selfPose[1] = self->Position().y;
    m_run.selfPose[2] = self->Position().z;
    m_run.selfPose[3] = self->Yaw();
  }
}

void CMissionMode::RestoreSelfPose() {
  if (CPlayer* self = SelfPlayer()) {
    self->Reset();
    PlaceSelf({m_run.selfPose[0], m_run.selfPose[1], m_run.selfPose[2]}, m_run.selfPose[3]);
  }
}

// ---- Scoring ----

const CMissionCompleteness* CMissionMode::CurrentRule() const {
  const int32_t i = m_runner.ProcessIndex();
  return m_processes.Rules().count(i) ? &m_processes.Rule(i) : nullptr;
}

void CMissionMode::RefreshCounter(int32_t kind) {
  const CMissionCompleteness* rule = CurrentRule();
  const CMissionProcessInfo* p = m_processes.Process(m_runner.ProcessIndex());
  if (!rule || !p || p->counterKind != kind) return;
  SMissionCounter c;
  if (!m_scoring.Counter(kind, *rule, m_runner.ProcessIndex(), m_runner.ProcessCount(), m_run.goals[0],
                         m_run.goals[1], c))
    return;
  const bool changed = c.fraction != m_counter.fraction || c.text != m_counter.text || c.value != m_counter.value ||
                       c.of != m_counter.of || c.label != m_counter.label;
  m_counter = c;
  // What the head-up counter reads, each time it changes.
  if (changed && m_world.Confirmed()) {
    if (c.text)
      BREL_Print("mission counter: %s (frame %u)\n", c.label.c_str(), static_cast<unsigned>(m_world.Frame()));
    else if (c.fraction)
      BREL_Print("mission counter: %d/%d (frame %u)\n", c.value, c.of, static_cast<unsigned>(m_world.Frame()));
  }
}

void CMissionMode::OnMissionEvent(int32_t kind, SMissionEventScore e) {
  if (m_scoring.OnMissionEvent(kind, e, CurrentRule())) RefreshCounter(kind);
}

void CMissionMode::OnObjectHit(int32_t objectId, int32_t actorKind) {
  const int32_t i = m_runner.ProcessIndex();
  const CMissionProcessInfo* p = m_processes.Process(i);
  if (!p || !CurrentRule()) return;
  auto it = p->objects.find(objectId);
  if (it == p->objects.end()) return;
  if (m_scoring.OnHit(kMissionHitObject, objectId, it->second.score, actorKind, m_processes, i))
    RefreshCounter(kMissionEventHit);
}

int32_t CMissionMode::TargetLayer() const {
  const CMissionProcessInfo* p = m_processes.Process(m_runner.ProcessIndex());
  return p ? p->goalLayer : -1;
}

void CMissionMode::OnTargetHit(const BrelString& surface, int32_t actorKind) {
  const int32_t i = m_runner.ProcessIndex();
  const CMissionProcessInfo* p = m_processes.Process(i);
  if (!p || !CurrentRule() || m_runner.ProcessState() != kProcessRunning) return;
  for (const SMissionAtariInfo& t : p->targets) {
    if (t.surfaceName != surface) continue;
    if (m_scoring.OnHit(kMissionHitTarget, t.id, t.score, actorKind, m_processes, i)) RefreshCounter(kMissionEventHit);
    return;
  }
}

void CMissionMode::OnActorHit(int32_t number, int32_t actorKind) {
  const int32_t i = m_runner.ProcessIndex();
  const CMissionProcessInfo* p = m_processes.Process(i);
  if (!p || !CurrentRule() || m_runner.ProcessState() != kProcessRunning) return;
  auto it = p->players.find(number);
  if (it == p->players.end() && number != 0) return;
  const int32_t score = it == p->players.end() ? 1 : it->second.score;
  if (m_scoring.OnHit(kMissionHitPlayer, number, score, actorKind, m_processes, i)) RefreshCounter(kMissionEventHit);
}

void CMissionMode::OnNpcHit(int32_t number, int32_t actorKind) {
  const int32_t i = m_runner.ProcessIndex();
  const CMissionProcessInfo* p = m_processes.Process(i);
  if (!p || !CurrentRule() || m_runner.ProcessState() != kProcessRunning) return;
  auto it = p->npcs.find(number);
  if (it == p->npcs.end()) return;
  if (m_scoring.OnHit(kMissionHitNpc, number, it->second.score, actorKind, m_processes, i)) RefreshCounter(kMissionEventHit);
}

int32_t CMissionMode::EvaluateProcess() {
  const bool goalTask = m_world.Tasks().FindByKind(ETaskKind::Goal) != nullptr;
  const bool real = !GetMissionRecord().IsNullMission() && m_processes.Process(m_runner.ProcessIndex());
  const int32_t v = m_scoring.EvaluateProcess(CurrentRule(), real, goalTask);
  if (v == kProcessSucceeded) m_runner.SetProcessState(kProcessSucceededState);
  return v;
}

void CMissionMode::SettleProcessScore() {
  if (const CMissionCompleteness* rule = CurrentRule())
    m_scoring.SettleProcessScore(*rule, m_run.resultType, m_run.goals[0], m_run.goals[1]);
}

void CMissionMode::CalculateResult() {
  CalculateMissionResult(GetMissionRecord(), m_run.resultType, m_run.elapsed, m_runner.ProcessIndex(),
                         m_scoring.SettledScore(), m_run.outcome);
}

void CMissionMode::SendMissionResult() {
  if (!m_run.outcome.succeeded) return;
  const int32_t frames = m_client ? m_client->OnlineFrames() : -1;
  BREL_Print("Online Time:%d(s)\n", frames == -1 ? -1 : frames / Fps());
  uint8_t body[20];
  BuildMissionResultMessage(m_client ? m_client->LocalPlayerId() : 0, m_client ? m_client->CurrentCharacterId() : 0,
                            m_run.missionIndex, m_run.outcome.result, body);
  if (m_client) m_client->SendMissionResult(body);
  if (onResultSent) onResultSent(m_run.outcome);
}

void CMissionMode::ShowResult() {
  ShowProcessHud(false);
  ShowResultEffects(MissionResultEffects(m_run.outcome, GetMissionRecord()), m_run.outcome.succeeded);
  SelectCamera(kCamMission);
  // Every player back in its start pose, its actions quit.
  for (size_t i = 0; i < m_world.ActorCount(); ++i)
    if (auto* p = dynamic_cast<CPlayer*>(&m_world.Actor(i))) {
      p->UpdateWorldMatrix();
      p->ResetPose(p->StartPosition(), p->StartYaw());
      p->UpdateWorldMatrix();
    }
}

void CMissionMode::OnGoal(int32_t gateTeam) {
  // Only a running process takes goals; otherwise the ball's goal is refused.
  if (m_runner.ProcessState() != kProcessRunning) return;
  CGameModeBase::OnGoal(gateTeam);
  // The ball in a net: a hit of the goal-net target, then the goal counter.
  ++m_run.goals[gateTeam == 1 ? 0 : 1];
  if (const CBall* ball = Ball()) {
    m_run.goalKicker = ball->LastToucherId();
    m_run.goalPasser = ball->AssistPasserId();
  }
  if (m_figures)
    for (size_t i = 0; i < m_figures->Count(); ++i) m_figures->At(i).SetGoalOver();
  OnTargetHit("goalnet", kBallActorKind);
  OnMissionEvent(kMissionEventGoal, {0, 0});
}

void CMissionMode::AdjustSetup(SMatchSetup& setup) {
  setup.matchFrames = 0;
  setup.intro = false;
  setup.halfTime = false;
  setup.countdown = false;
  setup.singlePeriod = true;
}

void CMissionMode::FreezeWorld() {
  CGameModeBase::FreezeWorld();
  if (m_runner.ProcessState() != kProcessRunning) return;
  PauseMissionTask(true);
  PauseTimeCount(true);
}

void CMissionMode::ResetMatchState() {
  CGameModeBase::ResetMatchState();
  PlaceForProcess();
  if (m_runner.ProcessState() != kProcessRunning) return;
  PauseMissionTask(false);
  if (m_run.timeCount) PauseTimeCount(false);
}

void CMissionMode::ResetForKickOff() {
  CGameModeBase::ResetForKickOff();
  PlaceForProcess();
}

// A process's ball position is a spot on the pitch: the ball rests there,
// its centre one radius up. Placed with its centre on the ground it would
// sink through the pitch before anyone reached it (after a goal's placing
// the process could not go on).
void CMissionMode::PlaceProcessBall(CBall& ball, const BrelVec3& spot) {
  ball.PlaceAt(BrelVec3(spot.x, spot.y + ball.Radius(), spot.z));
}

void CMissionMode::PlaceForProcess() {
  const CMissionProcessInfo* p = m_processes.Process(m_runner.ProcessIndex());
  if (!p) return;
  PlaceSelf(p->playerPos, p->playerYaw);
  if (p->ballGiven)
    if (CBall* ball = Ball()) PlaceProcessBall(*ball, p->ballPos);
  if (CMapNpcGroup* npcs = Npcs())
    for (int i = 0; i < npcs->Size(); ++i)
      if (auto* n = dynamic_cast<CMissionNPC*>(npcs->GetAt(i)); n && n->Id() != kCoachId) n->ResetToStart();
}

void CMissionMode::MatchEvent(int32_t code, bool valid) {
  // An item box the self player picked up touches it (code 6).
  if (valid && code == 6) OnMissionEvent(kMissionEventItemTouch, {1, 0});
}

int32_t CMissionMode::EndGame(int32_t result) {
  const int32_t r = CGameModeBase::EndGame(result);
  StopMission();
  return r;
}

// ---- Server replies ----

void CMissionMode::ApplyMissionResults(uint32_t, uint16_t count, CNetBytes entries) {
  if (ApplyMissionResultEntries(m_table, count, entries.data, entries.size) >= 0) {
    m_resultsReceived = true;
    BREL_Print("mission states received: %u entries\n", static_cast<unsigned>(count));
  }
}

void CMissionMode::ApplyMissionRecords(uint32_t value, uint16_t count, CNetBytes records) {
  const auto id = static_cast<int32_t>(value);
  if (ApplyMissionRecordEntries(m_table, id, count, records.data, records.size) && onServerBest) onServerBest(id);
}

// ---- What the map objects' scripts ask ----

bool CMissionMode::MissionActive() const { return m_runner.ProcessState() >= 1 && !m_runner.Lines().empty(); }

bool CMissionMode::TargetBox(int32_t kind, const BrelString& name, BrelAABB& box) const {
  if (kind == 1 && IsSelf(name)) {
    const CPlayer* self = SelfPlayer();
    if (!self) return false;
    const float r = self->CollisionRadius();
    const BrelVec3 p = self->Position();
    box = BrelAABB(p - BrelVec3{r, 0.0f, r}, p + BrelVec3{r, 1.8f, r});
    return true;
  }
  if (kind == 2) {
    const CBall* ball = Ball();
    if (!ball) return false;
    const float r = ball->Radius();
    const BrelVec3 p = ball->SimPosition();
    box = BrelAABB(p - BrelVec3{r, r, r}, p + BrelVec3{r, r, r});
    return true;
  }
  return false;
}

bool CMissionMode::TargetUpdates(int32_t type, const BrelString& name, const IScriptBody&) const {
  if (type == 0) return IsSelf(name) && SelfPlayer() != nullptr;
  if (type == 3) return Ball() != nullptr;
  return false;
}

bool CMissionMode::TargetPosition(int32_t type, const BrelString& name, const IScriptBody&, BrelVec3& p) const {
  if (type == 0 && IsSelf(name)) {
    if (const CPlayer* self = SelfPlayer()) return p = self->Position(), true;
    return false;
  }
  if (type == 3) {
    if (const CBall* ball = Ball()) return p = ball->SimPosition(), true;
  }
  return false;
}

BrelString CMissionMode::PlayerAnimation(const BrelString& name) const {
  const CPlayer* self = IsSelf(name) ? SelfPlayer() : nullptr;
  return self && self->BodyActionName() ? BrelString(self->BodyActionName()) : BrelString();
}

bool CMissionMode::PlayerCanTakeItem(const BrelString& name) const {
  const CPlayer* self = IsSelf(name) ? SelfPlayer() : nullptr;
  return self && !self->IsItemListFull();
}

bool CMissionMode::PlayerHoldsBall(const BrelString& name) const {
  const CPlayer* self = IsSelf(name) ? SelfPlayer() : nullptr;
  const CBall* ball = Ball();
  return self && ball && ball->HolderId() == self->Id();
}

void CMissionMode::AddPlayerItem(const BrelString& name, int32_t itemId) {
  CPlayer* self = IsSelf(name) ? SelfPlayer() : nullptr;
  if (!self) return;
  // The mission task outlives the clock by a frame or two: once the clock
  // is out (or the process over) a map object gives nothing more.
  if (m_runner.ProcessState() != kProcessRunning || ClockFrames() == 0) {
    if (m_world.Confirmed())
      BREL_Print("mission: item %d of a map object refused: no process runs or its clock is out (frame %u)\n", itemId,
                 static_cast<unsigned>(m_world.Frame()));
    return;
  }
  self->AddItem(SCarriedItem{itemId, 3});
  if (m_world.Confirmed())
    BREL_Print("mission: a map object gives the self player item %d (frame %u)\n", itemId,
               static_cast<unsigned>(m_world.Frame()));
}

bool CMissionMode::MoveBall(const BrelVec3& position) {
  CBall* ball = Ball();
  if (!ball) return false;
  ball->ResetBall(-1);
  ball->PlaceAt(position);
  return true;
}

bool CMissionMode::ActorPosition(const BrelString& name, BrelVec3& position) const {
  if (CMissionNPC* npc = FindNpc(std::string(name.c_str()))) return position = npc->Position(), true;
  if (IsSelf(name) || name == "SELFPLAYER") {
    if (const CPlayer* self = SelfPlayer()) return position = self->Position(), true;
  }
  if (name == "BALL" || name == "ball") {
    if (const CBall* ball = Ball()) return position = ball->SimPosition(), true;
  }
  // A process's NPC or scripted player by its script name.
  if (const CMissionFigure* f = m_figures && !name.empty() ? m_figures->Find(std::string(name.c_str())) : nullptr)
    return position = f->Position(), true;
  return false;
}

void CMissionMode::OnObjectHit(const IScriptBody& actor, int32_t kind, const BrelString&) {
  // The collision target's kind names the hitting actor: 1 the local player,
  // 2 the ball; a map object hitting an object scores nothing.
  const int32_t actorKind = kind == 1 ? 1 : kind == 2 ? 2 : 0;
  OnObjectHit(actor.ScriptId(), actorKind);
}

int32_t CMissionMode::MatchRand() { return m_world.Random().Rand(); }
