// Event scripts of scripted map objects: the bytes are a script file; one
// that parses is run for a bounded number of frames on an object the ball
// and the player move through, and its state snapshot must read back.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "game/EventScript.h"
#include "game/MatchState.h"
#include "game/ScriptActorSet.h"
#include "tests/Source/game/ScriptTestWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  SEventScript script;
  if (!ParseEventScript(reinterpret_cast<const char*>(data), size, "fuzz.xml", script)) return 0;
  CScriptTestWorld world;
  CScriptObject object("gate", 1, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  object.Script().Load(script);
  object.Script().SetRunning(true);
  for (int f = 0; f < 64; ++f) {
    const float x = -3.0f + 0.1f * static_cast<float>(f);
    world.ball = {x, 0, 0};
    world.player = {0, 0, x};
    world.holdsBall = (f & 8) != 0;
    world.confirmed = (f % 3) != 0;
    object.Script().Update(object, world);
  }
  CStateWriter out;
  object.Script().Save(out);
  CScriptActorScript copy;
  CStateReader in(out.Bytes());
  if (!copy.Restore(in)) __builtin_trap();
  // Arbitrary bytes as a snapshot are refused or read, never overrun.
  CStateReader raw(data, size);
  (void)copy.Restore(raw);
  return 0;
}
