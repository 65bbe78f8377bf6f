// imagecheck <picture>...: decodes each picture and prints its size, how
// many distinct colours it holds (channels in steps of 16) and the share
// of its most common colour; exit status 1 when one cannot be read or is
// blank (fewer than 24 colours, or one colour over 95% of it).
#include <cstdio>
#include <map>

#include "Engine/render/ImageFile.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: imagecheck <picture>...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    yb::render::Image img;
    std::string error;
    if (!yb::render::LoadImageFile(argv[i], img, error) || img.width <= 0 || img.height <= 0) {
      std::printf("%s: not read: %s\n", argv[i], error.c_str());
      status = 1;
      continue;
    }
    std::map<unsigned, size_t> colours;
    for (size_t p = 0; p + 3 < img.rgba.size(); p += 4)
      ++colours[(img.rgba[p] >> 4) << 8 | (img.rgba[p + 1] >> 4) << 4 | img.rgba[p + 2] >> 4];
    size_t top = 0;
    for (const auto& [c, n] : colours) top = n > top ? n : top;
    const double share = static_cast<double>(top) / (static_cast<double>(img.width) * img.height);
    const bool blank = colours.size() < 24 || share > 0.95;
    std::printf("%s: %dx%d, %zu colours, most common %.1f%%%s\n", argv[i], img.width, img.height, colours.size(),
                share * 100.0, blank ? ", blank" : "");
    if (blank) status = 1;
  }
  return status;
}
