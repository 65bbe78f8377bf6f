// Draws the action previews of the embedded data: one short silent movie
// "<folder>/%05d.mpeg" for every special and ultimate action of the item
// table (types 13 and 14), which the action coach and the skill screens
// play by item id. A player runs onto a pitch and makes the move: an action
// with the ball sends it along a curve of its own (its height and bend
// follow the item id), one without it dashes, dodges or spins; an ultimate
// ends in a gold burst. Small on purpose (160 x 120, 1.5 seconds).
//   make_action_movies [<ItemInfo.xml> [<folder>]]
//   (defaults Resource/1033/Export/ItemInfo.xml and Resource/movie)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "MovieWriter.h"

namespace {

constexpr int kW = 160, kH = 120, kFps = 25, kFrames = 3 * kFps / 2;

using yb::movie::Rgb;

struct Action {
  int id = 0;
  int type = 0;
  bool withBall = false;
};

void Put(std::vector<uint8_t>& px, int x, int y, Rgb c) { yb::movie::PutPixel(px, kW, kH, x, y, c); }

void Disc(std::vector<uint8_t>& px, float cx, float cy, float r, Rgb c) {
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      if (dx * dx + dy * dy <= r * r) Put(px, x, y, c);
    }
}

void Box(std::vector<uint8_t>& px, float x0, float y0, float x1, float y1, Rgb c) {
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) Put(px, x, y, c);
}

// The player: head, body and two legs that swing while it runs.
void Figure(std::vector<uint8_t>& px, float x, float y, float swing, Rgb shirt) {
  Disc(px, x, y - 22.0f, 4.0f, {240, 200, 160});
  Box(px, x - 4.0f, y - 18.0f, x + 4.0f, y - 8.0f, shirt);
  Box(px, x - 4.0f + swing, y - 8.0f, x - 1.0f + swing, y, {30, 30, 60});
  Box(px, x + 1.0f - swing, y - 8.0f, x + 4.0f - swing, y, {30, 30, 60});
}

void Draw(const Action& a, int frame, std::vector<uint8_t>& px) {
  const float t = static_cast<float>(frame) / static_cast<float>(kFrames - 1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgb c = y < 40 ? Rgb{60 + y, 120 + y, 210} : (((x + 2 * y) / 20) % 2 ? Rgb{40, 150, 60} : Rgb{34, 132, 52});
      if (y == 100) c = {235, 235, 235};
      Put(px, x, y, c);
    }
  // The goal on the right.
  Box(px, 140, 58, 142, 100, {250, 250, 250});
  Box(px, 140, 56, 156, 58, {250, 250, 250});
  const Rgb shirt = a.type == 13 ? Rgb{230, 180, 30} : Rgb{200, 40, 40};
  const float bend = static_cast<float>(a.id % 7) - 3.0f, lift = static_cast<float>(a.id % 5);
  const float run = std::min(t / 0.4f, 1.0f);
  float px0 = 20.0f + 40.0f * run, py0 = 96.0f;
  const float swing = std::sin(static_cast<float>(frame) * 1.3f) * 2.5f;
  if (a.withBall) {
    // Run up with the ball at the feet, then send it along its curve.
    float bx = px0 + 6.0f, by = py0 - 2.0f;
    if (t > 0.4f) {
      const float k = std::min((t - 0.4f) / 0.45f, 1.0f);
      bx = px0 + 6.0f + k * (138.0f - px0 - 6.0f);
      by = py0 - 2.0f - std::sin(k * 3.14159f) * (10.0f + 8.0f * lift) + k * bend * 4.0f - k * 20.0f;
    }
    Figure(px, px0, py0, t > 0.4f ? 0.0f : swing, shirt);
    Disc(px, bx, by, 3.0f, {250, 250, 250});
  } else {
    // Dash, side step or spin in place, by the id.
    if (t > 0.4f) {
      const float k = (t - 0.4f) / 0.6f;
      switch (a.id % 3) {
        case 0: px0 += 50.0f * k; break;                          // dash
        case 1: py0 -= std::sin(k * 3.14159f) * 14.0f; break;     // jump
        default: px0 += std::sin(k * 12.0f) * 8.0f; break;        // dodge
      }
    }
    Figure(px, px0, py0, swing, shirt);
    // Speed lines behind the player.
    for (int k = 0; k < 3; ++k) {
      const float y = py0 - 18.0f + 5.0f * static_cast<float>(k);
      Box(px, px0 - 18.0f, y, px0 - 8.0f, y + 1.0f, {255, 255, 255});
    }
  }
  if (a.type == 13 && t > 0.75f) {
    const float r = (t - 0.75f) * 120.0f;
    for (int k = 0; k < 12; ++k) {
      const float ang = static_cast<float>(k) * 0.5236f;
      Disc(px, 120.0f + std::cos(ang) * r, 60.0f + std::sin(ang) * r, 2.0f, {255, 220, 60});
    }
  }
}

std::vector<Action> ReadActions(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  const std::string text = s.str();
  std::vector<Action> out;
  const std::regex item(R"re(<Item\b[^>]*>)re");
  const std::regex field(R"re(\b(Index|Type|HasBall)="(-?\d+)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) {
    const std::string e = it->str();
    Action a;
    for (std::sregex_iterator m(e.begin(), e.end(), field); m != end; ++m) {
      const int v = std::stoi((*m)[2]);
      if ((*m)[1] == "Index") a.id = v;
      else if ((*m)[1] == "Type") a.type = v;
      else a.withBall = v != 0;
    }
    if ((a.type == 13 || a.type == 14) && a.id > 0 && a.id <= 99999) out.push_back(a);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  av_log_set_level(AV_LOG_FATAL);
  const std::string table = argc > 1 ? argv[1] : "Resource/1033/Export/ItemInfo.xml";
  const std::filesystem::path folder = argc > 2 ? argv[2] : "Resource/movie";
  const std::vector<Action> actions = ReadActions(table);
  if (actions.empty()) {
    std::fprintf(stderr, "make_action_movies: no action in %s\n", table.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const Action& a : actions) {
    char name[32];
    std::snprintf(name, sizeof name, "%05d.mpeg", a.id);
    yb::movie::MovieParams params;
    params.width = kW;
    params.height = kH;
    params.frames = kFrames;
    params.fps = kFps;
    params.bitRate = 60000;
    params.gop = kFrames;  // one key picture: the previews stay small
    params.draw = [&a](int frame, std::vector<uint8_t>& rgb) { Draw(a, frame, rgb); };
    std::string error;
    const std::string path = (folder / name).string();
    if (!yb::movie::WriteMovie(path, params, error)) {
      std::fprintf(stderr, "make_action_movies: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  std::printf("make_action_movies: wrote %zu previews into %s\n", actions.size(), folder.string().c_str());
  return 0;
}
