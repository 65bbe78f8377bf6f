// Movie files as the movie texture opens them: the bytes are the file. The
// opening reads the streams, sizes the texture and opens the sound track.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/render/BrelMovie.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string path = fuzz::ScratchDir() + "/fuzz.mpg";
  if (!fuzz::WriteFile(path, data, size)) return 0;
  BrelMovieTextureCore core;
  core.Load(path);
  return 0;
}
