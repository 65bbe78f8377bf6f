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
// imagecheck --figure X Y W H DIGITS R G B TOLERANCE <picture>: reads the
// number that DIGITS seven-segment digits of that colour show side by side
// in the rectangle, one cell each (the menu bar's figures: the glyph inset
// 3/16 of the cell's width and 3/24 of its height, segments 2/16 and 2/24
// thick); prints "figure N" (blank cells skipped, a cell it cannot read
// as "?"; with YB_FIGURE_DEBUG set it prints such a cell's segments), exit
// status 1 when one cell is unreadable or none is lit.
// imagecheck --words X Y W H R G B TOLERANCE GAP <picture>: the words of a
// line of text of that colour in the rectangle, a word's columns running on
// over gaps narrower than GAP (labels side by side that run together count
// as one); prints "words N:" and each word's first and last column, exit
// status 1 when none shows.
// imagecheck --same X Y W H TOLERANCE PERCENT <picture> <picture>: the share
// of the rectangle's pixels that are within TOLERANCE of each other on
// every channel in the two pictures (a clock standing between them); exit
// status 1 when one cannot be read or the share is below PERCENT.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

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

// The nine numbers of a mode reading one picture (a rectangle X Y W H
// first, each number in its range) and that picture, which must hold the
// rectangle; -1 when all is read, else the exit status.
int ReadBoxAndPicture(int argc, char** argv, const long (&low)[9], const long (&high)[9], const char* usage,
                      long (&v)[9], yb::render::Image& img) {
  for (int k = 0; k < 9; ++k)
    if (argc != 12 || !Number(argv[2 + k], low[k], high[k], v[k])) {
      std::fprintf(stderr, "usage: imagecheck %s <picture>\n", usage);
      return 2;
    }
  if (!Load(argv[11], img)) return 1;
  if (v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > img.width || v[1] + v[3] > img.height) {
    std::printf("%s: rectangle outside the picture\n", argv[11]);
    return 1;
  }
  return -1;
}

// The words of a line of text of one colour: runs of columns that hold the
// colour, a run going on over gaps narrower than GAP columns (the spaces
// between a word's letters).
int ReadWords(int argc, char** argv) {
  long v[9];
  yb::render::Image img;
  static constexpr long kLow[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  static constexpr long kHigh[9] = {100000, 100000, 100000, 100000, 255, 255, 255, 255, 1000};
  if (const int status = ReadBoxAndPicture(argc, argv, kLow, kHigh, "--words X Y W H R G B TOLERANCE GAP", v, img);
      status >= 0)
    return status;
  auto inked = [&](long x) {
    for (long y = v[1]; y < v[1] + v[3]; ++y) {
      const size_t p = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::labs(static_cast<long>(img.rgba[p + c]) - v[4 + c]) <= v[7];
      if (near) return true;
    }
    return false;
  };
  std::string spans;
  int words = 0;
  long start = -1, last = -1;
  for (long x = v[0]; x <= v[0] + v[2]; ++x) {
    const bool ink = x < v[0] + v[2] && inked(x);
    if (ink && start >= 0 && x - last > v[8]) {
      spans += " " + std::to_string(start) + "-" + std::to_string(last);
      ++words;
      start = -1;
    }
    if (ink) {
      if (start < 0) start = x;
      last = x;
    }
  }
  if (start >= 0) {
    spans += " " + std::to_string(start) + "-" + std::to_string(last);
    ++words;
  }
  std::printf("%s: words %d:%s\n", argv[11], words, spans.c_str());
  return words > 0 ? 0 : 1;
}

// Where each segment of a menu figure's glyph lies in its cell, as shares of
// the cell: a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle.
struct SSegment {
  float x, y;
};
constexpr SSegment kSegments[7] = {{0.5f, 4.0f / 24}, {0.75f, 8.0f / 24}, {0.75f, 16.0f / 24}, {0.5f, 20.0f / 24},
                                   {0.25f, 16.0f / 24}, {0.25f, 8.0f / 24}, {0.5f, 12.0f / 24}};
// The segments of 0 to 9, bit k for segment "abcdefg"[k].
constexpr unsigned kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

int ReadFigure(int argc, char** argv) {
  long v[9];
  yb::render::Image img;
  static constexpr long kLow[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  static constexpr long kHigh[9] = {100000, 100000, 100000, 100000, 16, 255, 255, 255, 255};
  if (const int status = ReadBoxAndPicture(argc, argv, kLow, kHigh, "--figure X Y W H DIGITS R G B TOLERANCE", v, img);
      status >= 0)
    return status;
  const double cellW = static_cast<double>(v[2]) / static_cast<double>(v[4]);
  const long reach = std::max(1L, static_cast<long>(cellW / 16.0));
  // A segment is lit when a line across its bar meets the colour on most of
  // three neighbouring lines (a bar a pixel or two thick, blurred by the
  // picture's compression, keeps its colour on one row or column).
  auto near = [&](long x, long y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
    const size_t p = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    for (int c = 0; c < 3; ++c)
      if (std::labs(static_cast<long>(img.rgba[p + c]) - v[5 + c]) > v[8]) return false;
    return true;
  };
  auto lit = [&](double fx, double fy, bool across) {
    const long cx = static_cast<long>(fx), cy = static_cast<long>(fy);
    int lines = 0;
    for (long k = -1; k <= 1; ++k) {
      bool met = false;
      for (long d = -reach - 1; d <= reach + 1 && !met; ++d) met = across ? near(cx + k, cy + d) : near(cx + d, cy + k);
      lines += met;
    }
    return lines >= 2;
  };
  std::string figure;
  bool readable = true;
  for (long i = 0; i < v[4]; ++i) {
    unsigned segments = 0;
    for (int s = 0; s < 7; ++s)
      if (lit(static_cast<double>(v[0]) + cellW * (static_cast<double>(i) + kSegments[s].x),
              static_cast<double>(v[1]) + static_cast<double>(v[3]) * kSegments[s].y, s == 0 || s == 3 || s == 6))
        segments |= 1u << s;
    if (segments == 0) continue;
    char d = '?';
    for (int k = 0; k < 10; ++k)
      if (kDigitSegments[k] == segments) d = static_cast<char>('0' + k);
    if (d == '?' && std::getenv("YB_FIGURE_DEBUG")) std::printf("cell %ld: segments 0x%02x\n", i, segments);
    readable = readable && d != '?';
    figure += d;
  }
  std::printf("%s: figure %s\n", argv[11], figure.empty() ? "blank" : figure.c_str());
  return readable && !figure.empty() ? 0 : 1;
}

int SameShare(int argc, char** argv) {
  long v[6];
  for (int k = 0; k < 6; ++k)
    if (argc != 10 || !Number(argv[2 + k], k == 2 || k == 3 ? 1 : 0, k == 4 ? 255 : k == 5 ? 100 : 100000, v[k])) {
      std::fprintf(stderr, "usage: imagecheck --same X Y W H TOLERANCE PERCENT <picture> <picture>\n");
      return 2;
    }
  yb::render::Image a, b;
  if (!Load(argv[8], a) || !Load(argv[9], b)) return 1;
  const long x1 = v[0] + v[2], y1 = v[1] + v[3];
  if (a.width != b.width || a.height != b.height || x1 > a.width || y1 > a.height) {
    std::printf("%s, %s: rectangle outside the pictures or sizes differ\n", argv[8], argv[9]);
    return 1;
  }
  long same = 0;
  for (long y = v[1]; y < y1; ++y)
    for (long x = v[0]; x < x1; ++x) {
      const size_t p = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
      bool near = true;
      for (int c = 0; c < 3; ++c)
        near = near && std::labs(static_cast<long>(a.rgba[p + c]) - static_cast<long>(b.rgba[p + c])) <= v[4];
      same += near;
    }
  const long percent = same * 100 / (v[2] * v[3]);
  std::printf("%s, %s: %ld%% of the rectangle alike\n", argv[8], argv[9], percent);
  return percent >= v[5] ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--same") == 0) return SameShare(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--colour") == 0) return CountColour(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--dark") == 0) return DarkShare(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--near") == 0) return RegionShare(argc, argv, true);
  if (argc >= 2 && std::strcmp(argv[1], "--away") == 0) return RegionShare(argc, argv, false);
  if (argc >= 2 && std::strcmp(argv[1], "--figure") == 0) return ReadFigure(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--words") == 0) return ReadWords(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: imagecheck <picture>...\n       imagecheck --colour R G B TOLERANCE MINIMUM [--box X Y W H] <picture>...\n"
                 "       imagecheck --dark <x> <y> <w> <h> <picture>\n"
                 "       imagecheck --near|--away X Y W H R G B TOLERANCE PERCENT <picture>...\n"
                 "       imagecheck --figure X Y W H DIGITS R G B TOLERANCE <picture>\n"
                 "       imagecheck --words X Y W H R G B TOLERANCE GAP <picture>\n"
                 "       imagecheck --same X Y W H TOLERANCE PERCENT <picture> <picture>\n");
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
