// Input scripts: the bytes are a script's text; a script that loads is
// polled frame by frame up to its last frame (bounded), a match step run
// each frame and the text itself printed, so every mark is met.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelScriptedInput.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  BrelScriptedInputSource script;
  if (!script.LoadText(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  std::vector<BrelInputEvent> events;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int64_t last = script.LastFrame();
  // Frames may be far apart: poll the first ones, then jump to the end.
  for (int64_t f = 0; f <= last && f < 256; ++f) {
    script.Poll(f, events);
    (void)script.WantsQuit(f);
    script.OnPrinted(text);
    BREL_CountMatchStep();
  }
  if (last >= 256) script.Poll(last, events);
  (void)script.Finished();
  return 0;
}
