// Files of the client's shell: the first byte picks the notice board's text
// ("TempBoard.xml", the rest is the text) or the options file
// ("KJPOption.dat", the rest is the file, read with its checks).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "data/GameOptions.h"
#include "gui/front/NoticeBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    std::vector<SBoardElement> elements;
    ParseBoardText(std::string(reinterpret_cast<const char*>(data + 1), size - 1), elements);
  } else {
    const std::string path = fuzz::ScratchDir() + "/" + GameOptions::kFileName;
    if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
    GameOptions options;
    RenderOptionMap render;
    options.Load(path, SOptionDefaults{}, render);
  }
  return 0;
}
