// Data packs: the bytes are a pack file; a loaded pack's entries are read
// back through the data file lookup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/app/BrelPack.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string path = fuzz::ScratchDir() + "/fuzz.xdb";
  if (!fuzz::WriteFile(path, data, size)) return 0;
  BREL_SetLoadXmlFromPack(true);
  if (BREL_LoadXdbPack(path.c_str(), true)) {
    // A name the seeds use, and one that is never there.
    std::string out;
    BrelReadDataFile("resource/xml/setting.xml", out);
    BrelReadDataFile("no/such/entry", out);
  }
  BREL_UnloadAllXdbPack();
  BREL_SetLoadXmlFromPack(false);
  fuzz::RemoveFile(path);
  return 0;
}
