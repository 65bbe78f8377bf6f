// Replay files as the replay store reads them: the bytes are the file.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "game/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static CReplay* replay = new CReplay();
  replay->LoadFromMemory(data, size);
  return 0;
}
