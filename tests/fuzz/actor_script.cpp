// Actor command scripts: the bytes are a script file; one that loads is
// stepped through the player executor for a bounded number of steps with a
// stand-in player, and its snapshot must read back.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "actor/ActorScript.h"
#include "actor/PlayerScript.h"
#include "game/MatchState.h"

namespace {
// Answers are constant or follow from the step counter and the script, so an input replays the
// same way. Most commands do nothing; the ones that act do so on the script itself.
struct CFuzzPlayer : IScriptPlayer {
  CActorScript script;
  SScriptFlow flow;
  int32_t steps = 0;
  CActorScript& Script() override { return script; }
  // Alternates between 0 and 1 from step to step.
  int32_t ScriptHoldState() const override { return steps & 1; }
  int32_t ScriptActorKind() const override { return 1; }
  BrelString ScriptBodyAction() const override { return "Breathing"; }
  BrelVec3 ScriptPosition() const override { return {0, 0, 0}; }
  // False for four steps, then true for four: steps 4 to 7, 12 to 15 and so on. Conditions on it
  // thus see both values.
  bool ScriptGoalScored() const override { return (steps & 4) != 0; }
  bool ScriptTakeGoalOver() override { return false; }
  int32_t ScriptControlType() const override { return 0; }
  bool ScriptBallKickerIs(const BrelString&, bool) const override { return false; }
  bool ScriptBallKickType(int32_t& t) const override { return t = 0, true; }
  SScriptFlow& Flow() override { return flow; }
  bool ReadyForCommand() const override { return true; }
  void SetAnimationSpeed(float) override {}
  int32_t ActorKind(const BrelString&) const override { return 1; }
  bool ActorPosition(const BrelString&, BrelVec3& p) const override { return p = {1, 0, 1}, true; }
  void ResetActor(const BrelString&) override {}
  void PlaceActor(const BrelString&, const BrelVec3&, float) override {}
  void MoveActor(const BrelString&, const BrelVec3&) override {}
  void ApplyAppearance(const uint32_t (&)[12]) override {}
  void MoveToPosition(const BrelVec3&) override {}
  void ShootAt(const BrelVec3&) override {}
  void PowerPass(const BrelVec3&, float) override {}
  void PassBall(const BrelVec3&) override {}
  void AutoShoot() override {}
  void HoldBall() override {}
  float YawDegrees() const override { return 45.0f; }
  std::vector<BrelVec3> TeammatePositions() const override { return {{0, 0, 0}, {2, 0, 3}}; }
  void Talk(int32_t, bool) override {}
  // Sends the script back to its start, so a script with talk in it may never come to an end.
  void OnTalkStop() override { script.Restart(); }
  void ScreenEffect(const BrelString&) override {}
  void AddDropItem(int32_t) override {}
  void AddItem(int32_t, int32_t) override {}
  void ReportBallHit() override {}
  void UseItem(int32_t) override {}
  void UseSpecialAction(int32_t) override {}
  void UseUltimateAction() override {}
  void ResetForScript() override { script.Clear(); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  CFuzzPlayer p;
  if (!p.script.LoadBuffer(reinterpret_cast<const char*>(data), size, "fuzz.xml")) return 0;
  // The limit ends scripts that loop or restart. The counter is the player's own, because its
  // answers depend on it.
  for (; p.steps < 512; ++p.steps) RunPlayerScriptStep(p);
  CStateWriter out;
  p.script.Save(out);
  p.flow.Save(out);
  CActorScript copy;
  SScriptFlow flow;
  // Script and flow share one stream, so they must be restored in the order in which they were
  // saved.
  CStateReader in(out.Bytes());
  // The trap turns a refused snapshot into a crash, which is what the fuzzer records; a plain
  // return would go unnoticed.
  if (!copy.Restore(in) || !flow.Restore(in)) __builtin_trap();
  // Here the raw input is taken as a snapshot, read over the script just restored. Refusing it is
  // a proper answer, so the result is dropped and only a crash counts.
  CStateReader raw(data, size);
  (void)copy.Restore(raw);
  return 0;
}
