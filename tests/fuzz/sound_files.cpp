// Sound files as the sound device decodes them: the first byte picks the
// file name's ending and mono or not, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/app/BrelSoundOpenAL.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  static const char* const kEndings[] = {".wav", ".ogg", ".flac", ".aiff"};
  const std::string path = fuzz::ScratchDir() + "/fuzz" + kEndings[data[0] % 4];
  if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
  std::vector<short> pcm;
  int channels = 0, rate = 0;
  if (BrelDecodeSoundFile(path, (data[0] & 4) != 0, pcm, channels, rate) && (channels < 1 || channels > 2))
    __builtin_trap();
  return 0;
}
