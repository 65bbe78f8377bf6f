// Font files: the bytes are the file; the first byte picks the pixel size.
// The atlas opens the face and rasterises the glyphs of a short text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/render/GlyphAtlas.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  const std::string path = fuzz::ScratchDir() + "/fuzz.ttf";
  if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
  yb::render::GlyphAtlas atlas(path, static_cast<float>(data[0] % 48 + 4));
  if (atlas.IsValid())
    for (char16_t c : std::u16string(u"Ag 1.2 \u00e9\u4e2d\uffff")) atlas.Get(c);
  return 0;
}
