/*
 * Drives CMissionTask one Update at a time against a fake host. The task asks the host how the
 * process stands: evaluation 1 starts a short success delay, 2 fails at once, and 0 lets the
 * countdown run towards a time-out. It acts only through host calls, which the fake counts or
 * records, so the tests compare those counts with the task's state. The counter of the success
 * delay is static and shared by all tasks, so it has to be reset between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/MissionInfo.h"
#include "data/MissionTask.h"

namespace {

// The plain fields are the answers a test gives to the task, and the counters and the jump list
// are what the task did in return. resultReport starts as true so that a call to ClearResultReport
// is visible.
class FakeHost : public IMissionTaskHost {
 public:
  FakeHost() {
    record.MissionID = 7;
    // Any name other than the default record's will do. The task treats a time-out on the default
    // record differently, and useDefault switches to that case.
    record.Name = "Real";
  }
  void RemoveExpiredItemActors() override { ++removals; }
  int EvaluateProcess() override { return evaluation; }
  const SMissionInfo* GetMissionRecord() override { return useDefault ? &NullMissionInfo : &record; }
  bool HasCurrentProcessRule() override { return hasRule; }
  void SettleProcessScore() override { ++settles; }
  void JumpToScriptCommand(int command) override { jumps.push_back(command); }
  bool HasTimeCountTask() override { return hasClock; }
  void PauseTimeCount() override { ++clockPauses; }
  void ResumeTimeCount() override { ++clockResumes; }
  bool IsTimedProcess() override { return timed; }
  void SetProcessOver() override { ++processOver; }
  void ClearResultReport() override { resultReport = false; }
  int32_t GetCurrentProcessId() override { return processId; }
  uint32_t GetFrameRate() override { return fps; }
  void OnMissionTaskFinish() override { ++finishes; }

  SMissionInfo record;
  bool useDefault = false;
  int evaluation = 0;
  bool hasRule = false;
  bool hasClock = true;
  bool timed = true;
  bool resultReport = true;
  int32_t processId = 0;
  uint32_t fps = 30;
  int removals = 0, settles = 0, clockPauses = 0, clockResumes = 0, processOver = 0, finishes = 0;
  std::vector<int> jumps;
};

class MissionTaskTest : public ::testing::Test {
 protected:
  // The counter outlives each task, so a test that stops in the middle of a delay would shorten
  // the delay of the next one. Resetting it on both sides keeps the result independent of the
  // order of the tests.
  void SetUp() override { CMissionTask::SetSuccessDelayCounter(0); }
  void TearDown() override { CMissionTask::SetSuccessDelayCounter(0); }
  FakeHost host;
};

TEST_F(MissionTaskTest, PausedTaskDoesNothing) {
  CMissionTask task(host);
  task.Start(10);
  task.Pause();
  // A running task would fail and finish on this evaluation, so the untouched report and state
  // show that a paused Update does not act on it.
  host.evaluation = 2;
  task.Update(0.033f);
  EXPECT_EQ(host.removals, 0);
  EXPECT_TRUE(host.resultReport);
  EXPECT_EQ(task.m_nState, CMissionTask::kPaused);
  task.Resume();
  EXPECT_EQ(task.m_nState, CMissionTask::kRunning);
}

TEST_F(MissionTaskTest, SuccessDelayDependsOnFrameRate) {
  for (uint32_t fps : {30u, 60u}) {
    FakeHost h;
    h.fps = fps;
    h.evaluation = 1;
    CMissionTask::SetSuccessDelayCounter(0);
    CMissionTask task(h);
    task.Start(1000);
    // At 30 frames per second the delay is 30 * 0.4 = 12 updates, at 60 it is 24. Each of these
    // pauses the clock and adds one to the counter; the update after them, the 13th or 25th, ends
    // the process, resumes the clock and sets the counter back to 0.
    const int delay = static_cast<int>(fps * 0.4f);  // 12 or 24 updates
    for (int i = 0; i < delay; ++i) {
      task.Update(0.0f);
      EXPECT_EQ(h.processOver, 0) << fps << " update " << i;
    }
    EXPECT_EQ(CMissionTask::SuccessDelayCounter(), delay);
    EXPECT_EQ(h.clockPauses, delay);
    task.Update(0.0f);
    EXPECT_EQ(h.processOver, 1) << fps;
    EXPECT_EQ(CMissionTask::SuccessDelayCounter(), 0);
    EXPECT_EQ(h.clockResumes, 1);
    EXPECT_EQ(task.m_nState, CMissionTask::kRunning);  // success keeps the task running
    EXPECT_TRUE(h.jumps.empty());
  }
}

TEST_F(MissionTaskTest, SuccessDelayCounterIsShared) {
  host.evaluation = 1;
  {
    CMissionTask first(host);
    first.Start(100);
    // These five updates stay in the static counter after the first task is destroyed. The second
    // task then needs only seven more to reach 12, and its eighth update ends the process.
    for (int i = 0; i < 5; ++i) first.Update(0.0f);
  }
  CMissionTask second(host);
  second.Start(100);
  for (int i = 0; i < 7; ++i) second.Update(0.0f);  // 5 + 7 = 12
  EXPECT_EQ(host.processOver, 0);
  second.Update(0.0f);
  EXPECT_EQ(host.processOver, 1);
}

TEST_F(MissionTaskTest, UntimedSuccessDoesNotResumeTheClock) {
  host.evaluation = 1;
  host.timed = false;
  CMissionTask task(host);
  task.Start(100);
  // Twelve updates of delay and one that ends the process, as in the timed case; only the resume
  // of the clock is left out.
  for (int i = 0; i < 13; ++i) task.Update(0.0f);
  EXPECT_EQ(host.processOver, 1);
  EXPECT_EQ(host.clockResumes, 0);
}

// A failure has no delay: one Update clears the report, jumps, sets both the current and the saved
// state to finished and calls the finish callback once.
TEST_F(MissionTaskTest, FailureClearsTheReportAndEndsTheProcess) {
  host.evaluation = 2;
  CMissionTask task(host);
  task.Start(100);
  task.Update(0.0f);
  EXPECT_FALSE(host.resultReport);
  EXPECT_EQ(host.jumps, (std::vector<int>{5}));
  EXPECT_EQ(task.m_nState, CMissionTask::kFinished);
  EXPECT_EQ(task.m_nSavedState, CMissionTask::kFinished);
  EXPECT_EQ(host.finishes, 1);
}

TEST_F(MissionTaskTest, UntimedProcessNeverTimesOut) {
  host.timed = false;
  CMissionTask task(host);
  task.Start(2);  // an untimed mission's countdown
  // Fifty updates are far more than the countdown of 2, yet it keeps its value: for an untimed
  // process it is not even decremented.
  for (int i = 0; i < 50; ++i) task.Update(0.0f);
  EXPECT_EQ(task.m_nCountdown, 2);
  EXPECT_EQ(task.m_nState, CMissionTask::kRunning);
  EXPECT_TRUE(host.jumps.empty());
}

TEST_F(MissionTaskTest, TimeOutRules) {
  struct Case {
    bool hasRule;
    int32_t resultType;
    int32_t processId;
    bool reportAfter;
    int settles;
  } cases[] = {
      {true, 1, 0, false, 0},  // result type 1 in process 0
      {true, 1, 2, true, 0},   // result type 1 in another process keeps the flag
      {true, 0, 2, false, 0},  // other result types always clear it
      {false, 1, 0, true, 1},  // no rule: the score is settled
  };
  // The countdown counts calls of Update, not elapsed time, so it falls with a time step of 0 too:
  // from 3 it reaches 0 on the third call. With a process rule the report is cleared unless the
  // result type is 1 and the process is not 0; without one the score is settled and the report
  // stays.
  for (const Case& c : cases) {
    FakeHost h;
    h.hasRule = c.hasRule;
    h.record.ResultType = c.resultType;
    h.processId = c.processId;
    CMissionTask task(h);
    task.Start(3);
    task.Update(0.0f);
    task.Update(0.0f);
    EXPECT_TRUE(h.jumps.empty());
    task.Update(0.0f);  // countdown reaches 0
    EXPECT_EQ(h.resultReport, c.reportAfter) << c.hasRule << c.resultType << c.processId;
    EXPECT_EQ(h.settles, c.settles);
    EXPECT_EQ(h.jumps, (std::vector<int>{5}));
    EXPECT_EQ(task.m_nState, CMissionTask::kFinished);
  }
}

TEST_F(MissionTaskTest, TimeOutOnTheDefaultRecordKeepsChecking) {
  host.useDefault = true;
  host.hasRule = true;
  CMissionTask task(host);
  task.Start(1);
  // The countdown reaches 0 on the first update and goes on falling, 1 - 4 = -3. With the default
  // record the time-out neither jumps nor finishes the task, so a negative countdown is a normal
  // value here.
  for (int i = 0; i < 4; ++i) task.Update(0.0f);
  EXPECT_EQ(task.m_nState, CMissionTask::kRunning);
  EXPECT_TRUE(host.resultReport);
  EXPECT_TRUE(host.jumps.empty());
  EXPECT_EQ(task.m_nCountdown, -3);
}

TEST_F(MissionTaskTest, FinishingStateBecomesFinished) {
  CMissionTask task(host);
  task.Start(100);
  // Finish only marks the task; the next Update makes it finished. Until then another call returns
  // false and does not disturb the pending finish.
  EXPECT_TRUE(task.Finish(true));
  EXPECT_EQ(task.m_nState, CMissionTask::kFinishing);
  EXPECT_FALSE(task.Finish(false));
  task.Update(0.0f);
  EXPECT_EQ(task.m_nState, CMissionTask::kFinished);
  EXPECT_EQ(task.m_nSavedState, CMissionTask::kFinished);
}

}  // namespace
