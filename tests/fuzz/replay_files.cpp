// Replay files as the replay store reads them, and as the replay browser
// reads their header and names section while it lists them: the bytes are
// the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "game/Replay.h"
#include "gui/front/StageReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static CReplay* replay = new CReplay();
  replay->LoadFromMemory(data, size);
  const std::string path = fuzz::ScratchDir() + "/fuzz.kjp";
  if (!fuzz::WriteFile(path, data, size)) return 0;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    CStageReplay::SEntry entry;
    CStageReplay::NamesRecord names{};
    if (CStageReplay::ReadHeader(f, entry) && CStageReplay::ReadNames(f, names)) {
      CStageReplay::NameAt(names, CStageReplay::kNameOffset);
      CStageReplay::NameAt(names, CStageReplay::kCommentOffset, CStageReplay::kCommentLimit);
    }
    std::fclose(f);
  }
  return 0;
}
