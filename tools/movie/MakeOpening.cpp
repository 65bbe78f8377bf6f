// Draws the opening movie of the embedded data: a ball rolls over a pitch
// into a goal and the picture fades out, over a short rising jingle.
//   make_opening [<file>]   (default Resource/movie/Opening.mpg)
#include <cmath>
#include <cstdio>
#include <filesystem>

extern "C" {
#include <libavutil/log.h>
}

#include "MovieWriter.h"

namespace {

constexpr int kW = 320, kH = 240, kFps = 25, kFrames = 4 * kFps;

using yb::movie::Rgb;

void Put(std::vector<uint8_t>& px, int x, int y, Rgb c) { yb::movie::PutPixel(px, kW, kH, x, y, c); }

void Draw(int frame, std::vector<uint8_t>& px) {
  const float t = static_cast<float>(frame) / kFps;
  const float fade = t < 3.2f ? 1.0f : std::max(0.0f, 1.0f - (t - 3.2f) / 0.8f);
  // The ball rolls from the left into the goal on the right by 2.4 s.
  const float along = std::min(t / 2.4f, 1.0f);
  const float bx = 30.0f + along * 250.0f, by = 170.0f - 40.0f * std::sin(along * 3.14159f);
  const bool scored = t >= 2.4f;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgb c;
      if (y < 110) {
        c = {40 + y, 110 + y, 200 + y / 2};  // sky
      } else {
        const bool stripe = ((x + (y - 110) * 2) / 40) % 2 == 0;
        c = stripe ? Rgb{40, 150, 60} : Rgb{34, 132, 52};  // pitch
        if (y == 200 || y == 201) c = {235, 235, 235};
      }
      // The goal: two posts, the bar and a net that flashes after the goal.
      if (x >= 280 && x < 310 && y >= 110 && y < 190) {
        const bool net = (x + y) % 6 == 0 || (x - y) % 6 == 0;
        if (net) c = scored && (frame / 3) % 2 == 0 ? Rgb{255, 230, 90} : Rgb{220, 220, 220};
      }
      if ((x >= 278 && x < 282 && y >= 108 && y < 190) || (y >= 106 && y < 110 && x >= 278 && x < 312)) c = {250, 250, 250};
      // The ball with its dark patches turning as it rolls.
      const float dx = static_cast<float>(x) - bx, dy = static_cast<float>(y) - by;
      if (dx * dx + dy * dy <= 81.0f) {
        const float a = std::atan2(dy, dx) + along * 12.0f;
        c = std::cos(a * 5.0f) > 0.6f ? Rgb{30, 30, 30} : Rgb{250, 250, 250};
      }
      c = {static_cast<int>(c.r * fade), static_cast<int>(c.g * fade), static_cast<int>(c.b * fade)};
      Put(px, x, y, c);
    }
}

// Three rising notes, then a chord while the net flashes; soft edges.
int16_t Sound(int64_t i) {
  const float t = static_cast<float>(i) / 44100.0f;
  const float notes[4] = {392.0f, 494.0f, 587.0f, 784.0f};
  const int step = std::min(static_cast<int>(t / 0.6f), 3);
  const float local = t - static_cast<float>(step) * 0.6f;
  float env = std::min(local / 0.02f, 1.0f) * std::exp(-local * (step == 3 ? 1.2f : 4.0f));
  if (t > 3.6f) env *= std::max(0.0f, (4.0f - t) / 0.4f);
  float v = std::sin(6.28318f * notes[step] * t);
  if (step == 3) v = (v + std::sin(6.28318f * notes[1] * t) + std::sin(6.28318f * notes[2] * t)) / 3.0f;
  return static_cast<int16_t>(v * env * 9000.0f);
}

}  // namespace

int main(int argc, char** argv) {
  // The program stream muxer's buffer-model notes are no faults here.
  av_log_set_level(AV_LOG_FATAL);
  const std::string path = argc > 1 ? argv[1] : "Resource/movie/Opening.mpg";
  std::error_code ec;
  const auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  yb::movie::MovieParams params;
  params.width = kW;
  params.height = kH;
  params.frames = kFrames;
  params.fps = kFps;
  params.bitRate = 300000;
  params.draw = Draw;
  params.sound = Sound;
  std::string error;
  if (!yb::movie::WriteMovie(path, params, error)) {
    std::fprintf(stderr, "make_opening: %s\n", error.c_str());
    return 1;
  }
  std::printf("make_opening: wrote %s (%d frames)\n", path.c_str(), kFrames);
  return 0;
}
