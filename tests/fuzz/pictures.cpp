// Pictures of every format the renderer decodes: the first byte picks the
// format (by the name's ending), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/render/ImageFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  static const char* const kNames[] = {"f.jpg", "f.bmp", "f.png", "f.tga", "f.dds"};
  const std::vector<uint8_t> file(data + 1, data + size);
  yb::render::Image image;
  std::string error;
  if (yb::render::DecodeImage(kNames[data[0] % 5], file, image, error) &&
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    __builtin_trap();  // a decoded picture holds exactly its pixels
  return 0;
}
