// imagecheck <picture>...: decodes each picture and prints its size, how
// many distinct colours it holds (channels in steps of 16) and the share
// of its most common colour; exit status 1 when one cannot be read or is
// blank (fewer than 24 colours, or one colour over 95% of it).
// imagecheck --colour R G B TOLERANCE MINIMUM <picture>...: counts the
// pixels of each picture within TOLERANCE of the colour on every channel
// (drawn text of a known colour); exit status 1 when one cannot be read or
// holds fewer than MINIMUM of them.
// imagecheck --dark X Y W H <picture>: the share of dark pixels (every
// channel below 40) in that rectangle; exit status 1 below 60%, as where a
// dark panel is missing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Engine/render/ImageFile.h"

namespace {

bool Load(const char* path, yb::render::Image& img) {
  std::string error;
  if (!yb::render::LoadImageFile(path, img, error) || img.width <= 0 || img.height <= 0) {
    std::printf("%s: not read: %s\n", path, error.c_str());
    return false;
  }
  return true;
}

bool Number(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && out >= lo && out <= hi;
}

int CountColour(int argc, char** argv) {
  long v[5];
  for (int k = 0; k < 5; ++k)
    if (argc < 8 || !Number(argv[2 + k], 0, k < 4 ? 255 : 100000000, v[k])) {
      std::fprintf(stderr, "usage: imagecheck --colour R G B TOLERANCE MINIMUM <picture>...\n");
      return 2;
    }
  int status = 0;
  for (int i = 7; i < argc; ++i) {
    yb::render::Image img;
    if (!Load(argv[i], img)) {
      status = 1;
      continue;
    }
    long n = 0;
    for (size_t p = 0; p + 3 < img.rgba.size(); p += 4) {
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::labs(static_cast<long>(img.rgba[p + c]) - v[c]) <= v[3];
      n += near;
    }
    const bool enough = n >= v[4];
    std::printf("%s: %ld pixels near (%ld, %ld, %ld)%s\n", argv[i], n, v[0], v[1], v[2], enough ? "" : ", too few");
    if (!enough) status = 1;
  }
  return status;
}

int DarkShare(int argc, char** argv) {
  long r[4];
  for (int k = 0; k < 4; ++k)
    if (argc != 7 || !Number(argv[2 + k], 0, 100000, r[k])) {
      std::fprintf(stderr, "usage: imagecheck --dark <x> <y> <w> <h> <picture>\n");
      return 2;
    }
  const int x0 = static_cast<int>(r[0]), y0 = static_cast<int>(r[1]), w = static_cast<int>(r[2]), h = static_cast<int>(r[3]);
  yb::render::Image img;
  if (!Load(argv[6], img)) return 1;
  if (w <= 0 || h <= 0 || x0 + w > img.width || y0 + h > img.height) {
    std::printf("%s: rectangle outside the picture\n", argv[6]);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--colour") == 0) return CountColour(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--dark") == 0) return DarkShare(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: imagecheck <picture>...\n       imagecheck --colour R G B TOLERANCE MINIMUM <picture>...\n"
                 "       imagecheck --dark <x> <y> <w> <h> <picture>\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    yb::render::Image img;
    if (!Load(argv[i], img)) {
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
