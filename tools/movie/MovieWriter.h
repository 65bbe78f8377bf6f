#pragma once
// Writes a movie file as the game's movie texture reads them: MPEG-1 video
// in an MPEG program stream, optionally with an MP2 stereo sound track at
// 44100 Hz. The pictures come from a drawing callback (RGB, rows top
// first), the sound from a sample callback.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace yb::movie {

struct MovieParams {
  int width = 320;   // even
  int height = 240;  // even
  int frames = 25;
  int fps = 25;
  int bitRate = 400000;
  int gop = 5;  // pictures from one key picture to the next
  // Draws frame `index` into `rgb` (width * height * 3 bytes).
  std::function<void(int index, std::vector<uint8_t>& rgb)> draw;
  // The sound track's sample `index` (both channels); none when empty.
  std::function<int16_t(int64_t index)> sound;
};

// One colour of a drawn picture.
struct Rgb {
  int r, g, b;
};

// Sets pixel (x, y) of an RGB picture `width` x `height`; a pixel outside
// it is left alone.
inline void PutPixel(std::vector<uint8_t>& rgb, int width, int height, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  p[0] = static_cast<uint8_t>(c.r);
  p[1] = static_cast<uint8_t>(c.g);
  p[2] = static_cast<uint8_t>(c.b);
}

// False with `error` when FFmpeg lacks the encoders or the file cannot be
// written.
bool WriteMovie(const std::string& path, const MovieParams& params, std::string& error);

}  // namespace yb::movie
