// Mission files and replies: the first byte picks the reader (mission
// script, process file, completeness file, the server's mission results,
// a mission's server best), the rest is the input; a reply's count is its
// first two bytes. A script that loads is
// run for a bounded number of frames against a host that answers
// everything, and its snapshot must read back.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "game/MatchState.h"
#include "data/MissionTable.h"
#include "mode/MissionProcess.h"
#include "mode/MissionResults.h"
#include "mode/MissionScript.h"
#include "tests/Source/mode/MissionProcessAccess.h"

namespace {
// Drives the mission readers, with the first byte modulo 5 choosing one per input. A parsed script
// is stepped against this stub host, whose answers depend partly on the frame counter that the
// loop advances, then saved and restored into a second runner. The other cases parse process or
// completeness text into a process set and query it, or apply a binary reply to a small mission
// table.
struct CFuzzHost : IMissionScriptHost {
  int32_t frame = 0;
  // The comma expression fills both outputs and returns only its last operand: frames 0 to 15
  // report a record, 16 to 31 none, and so on.
  bool MissionRecord(BrelString& n, int32_t& t) const override { return n = "m", t = 12099, (frame & 16) == 0; }
  int32_t Fps() const override { return 60; }
  void CreateMissionTasks(int32_t) override {}
  bool PauseMissionTask(bool) override { return true; }
  void PauseTimeCount(bool) override {}
  void FinishMissionTask() override {}
  void StartWaitTask(int32_t) override {}
  void StartResultTask(int32_t) override {}
  void ShowProcessHud(bool) override {}
  void StopActorScripts() override {}
  bool AreScriptsFinished() const override { return (frame & 3) == 0; }
  bool OptionsPanelShown() const override { return true; }
  void HideOptionsPanel() override {}
  bool SetupProcess(int32_t) override { return true; }
  void LoadActorScripts(const BrelString&, int32_t, bool) override {}
  void StartObjectScripts(int32_t) override {}
  void ReleaseBall() override {}
  bool FollowActor(const BrelWString&, bool) override { return true; }
  void SaveSelfPose() override {}
  void RestoreSelfPose() override {}
  void HideScoreCounter() override {}
  void ClearEffectRoots() override {}
  void CalculateResult() override {}
  void SendMissionResult() override {}
  void ShowResult() override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size < 1) return 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const size_t n = size - 1;
  // Still empty when the script case steps with it; only cases 1 and 2 parse into it.
  CMissionProcessSet set;
  switch (data[0] % 5) {
    case 0: {
      CMissionScriptRunner runner;
      if (!runner.Parse(text, n, "fuzz.xml")) return 0;
      CFuzzHost host;
      for (; host.frame < 256; ++host.frame) {
        // The periods 5, 7 and 11 share no factor, so the signals meet the script in varying
        // combinations; within 256 frames all three coincide only at frame 0, as the next time
        // would be 385.
        if (host.frame % 5 == 0) runner.SetWaitTimeout();
        if (host.frame % 7 == 0) runner.SetProcessOver();
        if (host.frame % 11 == 0) runner.SetResultTimeout();
        if (host.frame == 100) runner.JumpToCommand(kMissionProcessesEnd);
        runner.Step(host, set);
      }
      CStateWriter out;
      runner.Save(out);
      CMissionScriptRunner copy;
      CStateReader in(out.Bytes());
      // A runner that refuses its own snapshot traps, which the fuzzer reports as a crash.
      if (!copy.Restore(in)) __builtin_trap();
      // Here the whole input, first byte included, serves as the snapshot, and either result is
      // accepted.
      CStateReader raw(data, size);
      (void)copy.Restore(raw);
      return 0;
    }
    case 1:
      if (CMissionProcessSetTestAccess::ParseProcesses(set, text, n, "fuzz.xml"))
        for (const auto& [id, p] : set.Processes()) (void)set.Rule(id);
      return 0;
    case 3:
    case 4: {
      if (n < 2) return 0;
      CMissionTable table;
      for (int32_t id : {0, 1, 5}) {
        SMissionInfo m;
        m.Name = "m";
        table.AddMission(id, m);
      }
      // Little-endian: bytes 3 and 1 give 3 + 256 = 259. The count is not limited by the body's
      // length, so it may claim more entries than the n - 2 bytes hold. With n at least 2, size is
      // at least 3 and 2 % size is 2.
      const uint32_t count = static_cast<uint32_t>(data[1]) | (static_cast<uint32_t>(data[2 % size]) << 8);
      const auto* body = reinterpret_cast<const uint8_t*>(text) + 2;
      if (data[0] % 5 == 3)
        (void)ApplyMissionResultEntries(table, count, body, n - 2);
      else
        (void)ApplyMissionRecordEntries(table, static_cast<int32_t>(count & 7), count, body, n - 2);
      return 0;
    }
    case 2:
      if (CMissionProcessSetTestAccess::ParseCompleteness(set, text, n, "fuzz.xml")) {
        // Declared outside both loops, so one cursor is passed to the checks of every rule.
        int32_t cursor = 0;
        for (const auto& [id, r] : set.Rules())
          for (int32_t o : r.success.objects) (void)set.CheckCollisionOrder(id, r.success.inOrder != 0, o, cursor);
      }
      return 0;
    default:
      return 0;
  }
}
