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
  // Draws frame `index` into `rgb` (width * height * 3 bytes).
  std::function<void(int index, std::vector<uint8_t>& rgb)> draw;
  // The sound track's sample `index` (both channels); none when empty.
  std::function<int16_t(int64_t index)> sound;
};

// False with `error` when FFmpeg lacks the encoders or the file cannot be
// written.
bool WriteMovie(const std::string& path, const MovieParams& params, std::string& error);

}  // namespace yb::movie
