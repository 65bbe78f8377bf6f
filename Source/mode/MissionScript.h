#pragma once
// The mission script: a flat list of command lines saying in which order a
// mission's processes are set up, guided, counted down, played and scored,
// and the runner that executes one line per game frame. WHILE holds the
// script on its line until its condition is met (a guide, a countdown, a
// process or the result display has ended).
//
// The runner works against IMissionScriptHost, what it needs of the
// mission mode (tasks, actors, camera, head-up display, scoring), and keeps
// its whole state (lines, position, process index, count and state, the
// three wait conditions) saved with the match state.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelWString.h"

class CStateWriter;
class CStateReader;
class BREL_CXmlElemList;
class CMissionProcessSet;

enum EMissionScriptCode : int32_t {
  kMissionUnknown = -1,
  kMissionWhile = 0,
  kMissionBegin = 2,
  kMissionEnd = 3,
  kMissionProcessesBegin = 4,
  kMissionProcessesEnd = 5,
  kMissionInitProcess = 6,
  kMissionStartGuide = 7,
  kMissionStartProcess = 8,
  kMissionStartWait = 9,
  kMissionCalculateResult = 10,
  kMissionStartResult = 11,
};

// WHILE conditions.
enum EMissionWait : int32_t {
  kWaitTimeout = 0,
  kWaitProcessOver = 2,
  kWaitResultTimeout = 3,
  kWaitGuideOver = 4,
};

// Process states the runner writes (2 is the set-up's).
enum EMissionProcessState : int32_t {
  kProcessSetUp = 2,
  kProcessGuide = 3,
  kProcessCountdown = 4,
  kProcessRunning = 5,
  kProcessSucceededState = 6,
  kProcessResult = 8,
};

struct CMissionScriptLine {
  int32_t code = kMissionUnknown;
  int32_t link = -1;
  int32_t number = 0;
  BrelWString text;
};

// What the runner needs of the mission mode.
class IMissionScriptHost {
 public:
  virtual ~IMissionScriptHost() = default;
  // The current mission record's folder name and time limit (hundredths of
  // a second); false for the default record "NULLMISSION".
  virtual bool MissionRecord(BrelString& name, int32_t& time) const = 0;
  virtual int32_t Fps() const = 0;
  // "MissionTask" (started for `frames` + 2 and paused at once) and the
  // time display's "TimeCountTask" (counting `frames`, likewise paused).
  virtual void CreateMissionTasks(int32_t frames) = 0;
  virtual bool PauseMissionTask(bool pause) = 0;  // false: no task
  virtual void PauseTimeCount(bool pause) = 0;
  virtual void FinishMissionTask() = 0;
  virtual void StartWaitTask(int32_t frames) = 0;    // "eff_321_start" countdown
  virtual void StartResultTask(int32_t frames) = 0;  // "MissionResultTask"
  virtual void ShowProcessHud(bool on) = 0;
  virtual void StopActorScripts() = 0;
  virtual bool AreScriptsFinished() const = 0;
  virtual bool OptionsPanelShown() const = 0;
  virtual void HideOptionsPanel() = 0;
  // Builds the process; false (nothing changed) without a process record
  // or for the default mission record.
  virtual bool SetupProcess(int32_t processIndex) = 0;
  // Loads the guide or process scripts into the coach, the mission NPCs and
  // the players, each "<root><mission>/<script name>[_guide]_<index>.xml".
  virtual void LoadActorScripts(const BrelString& mission, int32_t processIndex, bool guide) = 0;
  // Starts the event scripts of a process's objects.
  virtual void StartObjectScripts(int32_t processIndex) = 0;
  // STARTPROCESS with a ball position: the ball's set-up flag cleared and
  // the self player's ball-control layer resumed.
  virtual void ReleaseBall() = 0;
  // The camera follows the named actor (`remember`: as its target); false
  // when no actor answers to the name.
  virtual bool FollowActor(const BrelWString& name, bool remember) = 0;
  virtual void SaveSelfPose() = 0;
  virtual void RestoreSelfPose() = 0;
  virtual void HideScoreCounter() = 0;
  virtual void ClearEffectRoots() = 0;
  virtual void CalculateResult() = 0;
  virtual void SendMissionResult() = 0;
  virtual void ShowResult() = 0;
  // MISSIONEND: the mode stops the mission (back to the coach) before the
  // runner empties its script.
  virtual void OnMissionEnd() {}
};

class CMissionScriptRunner {
 public:
  // "Resource/map/mission/script/<name>/<name>.xml".
  static std::string ScriptPath(const std::string& root, const std::string& mission);
  // Appends the file's lines (a second load appends a second copy); false,
  // with nothing changed, when it does not parse.
  bool Load(const std::string& path);
  bool Parse(const char* data, size_t size, const std::string& source);
  bool Read(const BREL_CXmlElemList& doc, const std::string& source);

  // One line; `processes` gives the process records.
  void Step(IMissionScriptHost& host, CMissionProcessSet& processes);
  // StopMission: script emptied, line -1, not running.
  void Stop();
  // A failed or timed-out process: on at the first PROCESSESEND line.
  void JumpToCommand(int32_t code);
  // The skip button: one line on (after stopping the guide's scripts).
  void NextStep(IMissionScriptHost& host);
  void SetRunning(bool on) { m_running = on; }

  // The conditions the tasks set.
  void SetWaitTimeout() { m_waitTimeout = 1; }
  void SetProcessOver() { m_processOver = 1; }
  void SetResultTimeout() { m_resultTimeout = 1; }
  // SetupProcess clears them and sets the state to 2.
  // The scoring's verdict: a process that succeeded is in state 6.
  void SetProcessState(int32_t state) { m_processState = state; }
  void BeginSetup() {
    m_waitTimeout = m_processOver = m_resultTimeout = 0;
    m_processState = kProcessSetUp;
  }

  const std::vector<CMissionScriptLine>& Lines() const { return m_lines; }
  int32_t Line() const { return m_line; }
  bool Running() const { return m_running != 0; }
  int32_t ProcessIndex() const { return m_processIndex; }
  int32_t ProcessCount() const { return m_processCount; }
  int32_t ProcessState() const { return m_processState; }
  int32_t Rejected() const { return m_rejected; }

  void Save(CStateWriter& out) const;
  bool Restore(CStateReader& in);

 private:
  bool Wait(const CMissionScriptLine& line, IMissionScriptHost& host);

  std::vector<CMissionScriptLine> m_lines;
  int32_t m_line = 0;
  uint8_t m_running = 0;
  int32_t m_processIndex = -1;
  int32_t m_processCount = 0;
  int32_t m_processState = 0;
  uint8_t m_waitTimeout = 0;
  uint8_t m_processOver = 0;
  uint8_t m_resultTimeout = 0;
  int32_t m_rejected = 0;
};
