// imagecheck <picture>...: decodes each picture and prints its size, how
// many distinct colours it holds (channels in steps of 16) and the share
// of its most common colour; exit status 1 when one cannot be read or is
// blank (fewer than 24 colours, or one colour over 95% of it).
// imagecheck --colour R G B TOLERANCE MINIMUM <picture>...: counts the
// pixels of each picture within TOLERANCE of the colour on every channel
// (drawn text of a known colour); exit status 1 when one cannot be read or
// holds fewer than MINIMUM of them. With "--box X Y W H" before the
// pictures only the pixels of that rectangle count (labels on a panel).
// imagecheck --dark X Y W H <picture>: the share of dark pixels (every
// channel below 40) in that rectangle; exit status 1 below 60%, as where a
// dark panel is missing.
// imagecheck --near|--away X Y W H R G B TOLERANCE PERCENT <picture>...:
// the share of the rectangle's pixels within TOLERANCE of the colour on
// every channel (--near) or off it on some channel (--away); exit status
// 1 when one cannot be read or the share is below PERCENT (a cover that
// dims a picture, a model where only the clear colour would show).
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
  int first = 7;
  long box[4] = {0, 0, 0, 0};
  const bool boxed = argc > 7 && std::strcmp(argv[7], "--box") == 0;
  if (boxed) {
    for (int k = 0; k < 4; ++k)
      if (argc < 13 || !Number(argv[8 + k], 0, 100000, box[k]) || (k >= 2 && box[k] == 0)) {
        std::fprintf(stderr, "usage: imagecheck --colour R G B TOLERANCE MINIMUM [--box X Y W H] <picture>...\n");
        return 2;
      }
    first = 12;
  }
  int status = 0;
  for (int i = first; i < argc; ++i) {
    yb::render::Image img;
    if (!Load(argv[i], img)) {
      status = 1;
      continue;
    }
    const long x0 = boxed ? box[0] : 0, y0 = boxed ? box[1] : 0;
    const long x1 = boxed ? box[0] + box[2] : img.width, y1 = boxed ? box[1] + box[3] : img.height;
    if (x1 > img.width || y1 > img.height) {
      std::printf("%s: rectangle outside the picture\n", argv[i]);
      status = 1;
      continue;
    }
    long n = 0;
    for (long y = y0; y < y1; ++y)
      for (long x = x0; x < x1; ++x) {
        const size_t p = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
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

int RegionShare(int argc, char** argv, bool near) {
  long v[9];
  for (int k = 0; k < 9; ++k)
    if (argc < 12 || !Number(argv[2 + k], 0, k < 4 ? 100000 : k < 8 ? 255 : 100, v[k])) {
      std::fprintf(stderr, "usage: imagecheck --near|--away X Y W H R G B TOLERANCE PERCENT <picture>...\n");
      return 2;
    }
  int status = 0;
  for (int i = 11; i < argc; ++i) {
    yb::render::Image img;
    if (!Load(argv[i], img)) {
      status = 1;
      continue;
    }
    if (v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > img.width || v[1] + v[3] > img.height) {
      std::printf("%s: rectangle outside the picture\n", argv[i]);
      status = 1;
      continue;
    }
    long n = 0;
    for (long y = v[1]; y < v[1] + v[3]; ++y)
      for (long x = v[0]; x < v[0] + v[2]; ++x) {
        const size_t p = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
        bool within = true;
        for (int c = 0; c < 3; ++c) within = within && std::labs(static_cast<long>(img.rgba[p + c]) - v[4 + c]) <= v[7];
        n += within == near;
      }
    const double share = 100.0 * static_cast<double>(n) / (static_cast<double>(v[2]) * static_cast<double>(v[3]));
    const bool enough = share >= static_cast<double>(v[8]);
    std::printf("%s: %ld,%ld %ldx%ld %.1f%% %s (%ld, %ld, %ld)%s\n", argv[i], v[0], v[1], v[2], v[3], share,
                near ? "near" : "away from", v[4], v[5], v[6], enough ? "" : ", too few");
    if (!enough) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--colour") == 0) return CountColour(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--dark") == 0) return DarkShare(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--near") == 0) return RegionShare(argc, argv, true);
  if (argc >= 2 && std::strcmp(argv[1], "--away") == 0) return RegionShare(argc, argv, false);
  if (argc < 2) {
    std::fprintf(stderr, "usage: imagecheck <picture>...\n       imagecheck --colour R G B TOLERANCE MINIMUM [--box X Y W H] <picture>...\n"
                 "       imagecheck --dark <x> <y> <w> <h> <picture>\n"
                 "       imagecheck --near|--away X Y W H R G B TOLERANCE PERCENT <picture>...\n");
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
