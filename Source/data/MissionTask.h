#pragma once
// The match-flow task "MissionTask" that watches one process of a mission
// while it plays: it clears expired item actors, gives a success a short
// delay before telling the script the process is over, and ends a process
// that failed or ran out of time.
#include <cstdint>

struct SMissionInfo;

// What the task needs of the mission mode.
class IMissionTaskHost {
 public:
  virtual ~IMissionTaskHost() = default;
  virtual void RemoveExpiredItemActors() = 0;
  // 0 running, 1 succeeded, 2 failed.
  virtual int EvaluateProcess() = 0;
  virtual const SMissionInfo* GetMissionRecord() = 0;
  // Whether the current process is judged by a completeness rule of a
  // non-zero success priority: its time running out then fails it, where
  // a process of priority 0 is settled by its score instead.
  virtual bool HasCurrentProcessRule() = 0;
  virtual void SettleProcessScore() = 0;
  virtual void JumpToScriptCommand(int command) = 0;
  // The mission clock task; both do nothing when there is none.
  virtual bool HasTimeCountTask() = 0;
  virtual void PauseTimeCount() = 0;
  virtual void ResumeTimeCount() = 0;
  virtual bool IsTimedProcess() = 0;
  virtual void SetProcessOver() = 0;
  virtual void ClearResultReport() = 0;
  virtual int32_t GetCurrentProcessId() = 0;
  // Frames per second of the game (the settings' fps).
  virtual uint32_t GetFrameRate() = 0;
  // Runs first in every finish of the task: the host's own finishing work
  // (clock reading, pausing the clock, the goal task).
  virtual void OnMissionTaskFinish() {}
};

class CMissionTask {
 public:
  static constexpr const char* kName = "MissionTask";
  static constexpr int kCommandProcessesEnd = 5;  // "PROCESSESEND"
  enum : int { kPaused = 0, kRunning = 1, kFinishing = 2, kFinished = 3 };

  explicit CMissionTask(IMissionTaskHost& host) : m_host(host) {}

  // Task operations of the match-flow tasks.
  void Start(int32_t frames);
  void Pause();
  void Resume();
  bool Finish(bool finishing);

  // One frame; the step time is not used.
  void Update(float stepSeconds);

  // The success delay shared by every mission task (a program-wide counter).
  static int32_t SuccessDelayCounter();
  static void SetSuccessDelayCounter(int32_t value);

  int m_nState = kPaused;
  int m_nSavedState = -1;  // -1: nothing saved
  int32_t m_nCountdown = 0;

 private:
  IMissionTaskHost& m_host;
};
