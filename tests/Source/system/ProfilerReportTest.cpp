// The background task profiler report.
#include "system/TaskProfiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"

namespace {

// Checks the profiler's text report by filling a profiler's public fields by hand and comparing
// what comes out. The formatter is tested on its own, then the printing function, which takes its
// profiler from a global pointer, and last the single readers that work on the records.
TEST(ProfilerReport, NothingWithoutProfilerOrTasks) {
  EXPECT_EQ(FormatTaskProfileReport(nullptr), "");
  CTaskProfiler p;
  EXPECT_EQ(FormatTaskProfileReport(&p), "");
  // A negative count is treated like zero, so it must not start a loop or print a heading.
  p.m_nTaskCount = -2;
  EXPECT_EQ(FormatTaskProfileReport(&p), "");
}

TEST(ProfilerReport, TextByTaskIdAndRecordIndex) {
  CTaskProfiler p;
  p.m_fProcessTime = 12.5f;
  p.m_fFps = 29.97f;
  p.m_nFrameCount = 4;
  p.m_nTaskCount = 3;
  // Record 0 is task 1, record 1 task 0, record 2 task 2 (not valid).
  p.m_records = {{6, 1, 1, "net", 2.25f, 0.18f, 0.5f}, {4, 3, 0, "render", 8.0f, 0.64f, 0.25f},
                 {9, 0, 2, "idle", 1.0f, 0.1f, 0.125f}};
  // Most values are looked up by task id: render has 4 calls in 4 frames, 1.0, and net 6 in 4,
  // 1.5. The rel_ratio goes by record index instead, so line [0] shows 0.5 from net's record. Task
  // 2 is not valid and reads as empty and zero, yet keeps 0.125.
  const std::string expected =
      "\nBackground Debug - NUM=[3], FPS=[29.9700], PRO=[12.5000ms]\n"
      "[0][render] - cntperfrm = 1.0000\n"
      "[0][render] - use_time  = 8.0000(ms)\n"
      "[0][render] - abs_ratio = 0.6400\n"
      "[0][render] - rel_ratio = 0.5000\n"
      "\n"
      "[1][net] - cntperfrm = 1.5000\n"
      "[1][net] - use_time  = 2.2500(ms)\n"
      "[1][net] - abs_ratio = 0.1800\n"
      "[1][net] - rel_ratio = 0.2500\n"
      "\n"
      "[2][] - cntperfrm = 0.0000\n"
      "[2][] - use_time  = 0.0000(ms)\n"
      "[2][] - abs_ratio = 0.0000\n"
      "[2][] - rel_ratio = 0.1250\n"
      "\n"
      "\n";
  EXPECT_EQ(FormatTaskProfileReport(&p), expected);

  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  g_pTaskProfiler = &p;
  PrintTaskProfileReport();
  // The profiler is a local, so the global is cleared before it goes; the second print must cope
  // with null.
  g_pTaskProfiler = nullptr;
  PrintTaskProfileReport();
  BREL_SetPrintCapture(nullptr);
  std::string printed;
  for (const auto& l : lines) printed += l;
  EXPECT_NE(printed.find("[1][net] - use_time  = 2.2500(ms)"), std::string::npos);
}

TEST(ProfilerReport, ReadersOnUnknownInvalidAndOutOfRange) {
  CTaskProfiler p;
  EXPECT_EQ(p.FindTask(0), -1);
  p.m_records = {{5, 1, 7, "a", 1, 1, 1}, {5, 1, 7, "b", 2, 2, 2}};
  EXPECT_EQ(p.FindTask(7), 0);  // the first record with the id
  EXPECT_STREQ(p.GetTaskName(7), "a");
  EXPECT_EQ(p.GetTaskName(8), nullptr);
  EXPECT_EQ(p.GetCountPerFrame(7), 0.0f);  // no frame counted yet
  // Both records count 5, and only the first is used: 5 / 10 frames = 0.5.
  p.m_nFrameCount = 10;
  EXPECT_EQ(p.GetCountPerFrame(7), 0.5f);
  // More tasks to report than records: the report reads no record twice
  // and none beyond the end.
  p.m_nTaskCount = 5;
  // Two records exist, so index 4 lies past the end and gives zero, as a negative index does.
  EXPECT_EQ(p.GetRelRatio(4), 0.0f);
  EXPECT_EQ(p.GetRelRatio(-1), 0.0f);
  const std::string text = FormatTaskProfileReport(&p);
  EXPECT_NE(text.find("[4][] - rel_ratio = 0.0000\n"), std::string::npos);
}

}  // namespace
