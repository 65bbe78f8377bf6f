// imagecheck <picture>...: decodes each picture and prints its size, how
// many distinct colours it holds (channels in steps of 16) and the share
// of its most common colour; exit status 1 when one cannot be read or is
// blank (fewer than 24 colours, or one colour over 95% of it).
// imagecheck --dark X Y W H <picture>: the share of dark pixels (every
// channel below 40) in that rectangle; exit status 1 below 60%, as where a
// dark panel is missing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Engine/render/ImageFile.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: imagecheck <picture>...\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--dark") == 0) {
    if (argc != 7) {
      std::fprintf(stderr, "usage: imagecheck --dark <x> <y> <w> <h> <picture>\n");
      return 2;
    }
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    yb::render::Image img;
    std::string error;
    if (!yb::render::LoadImageFile(argv[6], img, error) || w <= 0 || h <= 0 || x0 < 0 || y0 < 0 ||
        x0 + w > img.width || y0 + h > img.height) {
      std::printf("%s: not read or rectangle outside: %s\n", argv[6], error.c_str());
      return 1;
    }
    size_t dark = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const size_t p = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
        dark += img.rgba[p] < 40 && img.rgba[p + 1] < 40 && img.rgba[p + 2] < 40;
      }
    const double share = static_cast<double>(dark) / (static_cast<double>(w) * h);
    std::printf("%s: %d,%d %dx%d %.1f%% dark\n", argv[6], x0, y0, w, h, share * 100.0);
    return share >= 0.6 ? 0 : 1;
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
