#pragma once
// Statistics of the background tasks for the debug report: for each
// profiled task how often it ran per frame, how long it took and its share
// of the frame time. The application's debug task prints the report of the
// profiler behind g_pTaskProfiler; nothing in the client measures tasks, so
// the pointer stays null unless a diagnostic build sets one.
#include <string>
#include <vector>

struct STaskProfile {
  int callCount = 0;
  int validCount = 0;  // the record counts only when above 0
  int taskId = 0;
  std::string name;
  float useTime = 0.0f;  // milliseconds
  float absRatio = 0.0f;
  float relRatio = 0.0f;
};

class CTaskProfiler {
 public:
  // Index of the first record with that task id; -1 when there is none.
  int FindTask(int taskId) const;
  // Null when the task is unknown or its record not valid.
  const char* GetTaskName(int taskId) const;
  float GetUseTime(int taskId) const;
  float GetAbsRatio(int taskId) const;
  // Calls per frame; 0 for an unknown task or before the first frame.
  float GetCountPerFrame(int taskId) const;
  // The relative ratio of a record by its index; 0 outside the records.
  float GetRelRatio(int index) const;
  float GetFps() const { return m_fFps; }
  float GetProcessTime() const { return m_fProcessTime; }

  float m_fProcessTime = 0.0f;  // milliseconds
  std::vector<STaskProfile> m_records;
  int m_nFrameCount = 0;
  int m_nTaskCount = 0;  // tasks to report
  float m_fFps = 0.0f;

 private:
  const STaskProfile* Valid(int taskId) const;
};

extern CTaskProfiler* g_pTaskProfiler;

// The report text of a profiler; empty without one or without tasks.
std::string FormatTaskProfileReport(const CTaskProfiler* profiler);
// Prints the report of g_pTaskProfiler through the console print.
void PrintTaskProfileReport();
