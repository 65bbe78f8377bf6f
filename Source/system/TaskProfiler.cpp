/*
 * Looks up task records by id and turns them into a text report. The getters by task id share one
 * lookup that treats a record without a positive validCount like a missing one, so they answer
 * null or 0 instead of its numbers. The report is built whole as a string and printed only when it
 * holds text.
 */
#include "system/TaskProfiler.h"

#include <cstdarg>
#include <cstdio>

#include "Engine/app/BrelOutput.h"

CTaskProfiler* g_pTaskProfiler = nullptr;

int CTaskProfiler::FindTask(int taskId) const {
  for (size_t i = 0; i < m_records.size(); ++i)
    if (m_records[i].taskId == taskId) return static_cast<int>(i);
  return -1;
}

const STaskProfile* CTaskProfiler::Valid(int taskId) const {
  const int i = FindTask(taskId);
  if (i < 0 || m_records[size_t(i)].validCount <= 0) return nullptr;
  return &m_records[size_t(i)];
}

const char* CTaskProfiler::GetTaskName(int taskId) const {
  const STaskProfile* r = Valid(taskId);
  return r ? r->name.c_str() : nullptr;
}

float CTaskProfiler::GetUseTime(int taskId) const {
  const STaskProfile* r = Valid(taskId);
  return r ? r->useTime : 0.0f;
}

float CTaskProfiler::GetAbsRatio(int taskId) const {
  const STaskProfile* r = Valid(taskId);
  return r ? r->absRatio : 0.0f;
}

float CTaskProfiler::GetCountPerFrame(int taskId) const {
  const STaskProfile* r = Valid(taskId);
  // The frame count is the divisor, so no frames yet answers 0; 30 calls over 60 frames give 0.5.
  if (!r || m_nFrameCount <= 0) return 0.0f;
  return static_cast<float>(r->callCount) / static_cast<float>(m_nFrameCount);
}

float CTaskProfiler::GetRelRatio(int index) const {
  // The report asks by its loop index, which may pass the records.
  if (index < 0 || index >= static_cast<int>(m_records.size())) return 0.0f;
  return m_records[size_t(index)].relRatio;
}

namespace {
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length the full text needs, so a longer text is appended as the 511
  // characters the buffer holds; a negative result, a format error, appends nothing.
  if (n > 0) out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}
}  // namespace

std::string FormatTaskProfileReport(const CTaskProfiler* p) {
  std::string out;
  if (!p || p->m_nTaskCount <= 0) return out;
  Append(out, "\nBackground Debug - NUM=[%d], FPS=[%.4f], PRO=[%.4fms]\n", p->m_nTaskCount,
         static_cast<double>(p->GetFps()), static_cast<double>(p->GetProcessTime()));
  for (int i = 0; i < p->m_nTaskCount; ++i) {
    // Null for an unknown or invalid task; it must become an empty name, as a std::string cannot
    // be built from null.
    const char* n = p->GetTaskName(i);
    // Names are cut to keep each line within the buffer.
    const std::string name = n ? std::string(n).substr(0, 256) : std::string();
    Append(out, "[%d][%s] - cntperfrm = %.4f\n", i, name.c_str(), static_cast<double>(p->GetCountPerFrame(i)));
    Append(out, "[%d][%s] - use_time  = %.4f(ms)\n", i, name.c_str(), static_cast<double>(p->GetUseTime(i)));
    Append(out, "[%d][%s] - abs_ratio = %.4f\n", i, name.c_str(), static_cast<double>(p->GetAbsRatio(i)));
    Append(out, "[%d][%s] - rel_ratio = %.4f\n", i, name.c_str(), static_cast<double>(p->GetRelRatio(i)));
    out += "\n";
  }
  out += "\n";
  return out;
}

void PrintTaskProfileReport() {
  const std::string report = FormatTaskProfileReport(g_pTaskProfiler);
  // Printed through "%s" because a percent sign in a task name would otherwise be read as a
  // format.
  if (!report.empty()) BREL_Print("%s", report.c_str());
}
