// Makes the replay browser's official movie: a whole match from a fixed
// seed in which the tool's generated input plays all six seats (run, move,
// pass and shoot toward the ball and the goals, specials now and then),
// played by the match code the program runs on the real field players,
// under the game settings (frame rate, fade, break, countdown) and with the
// room's match items the program's playback of it takes, and recorded by
// the replay store the program records with, then written in
// the replay file format under data build 7's version text with the
// official movie's name, leagues and comment in its names block.
//
//   make_official_replay OUT.kjp [SEED]   (run in the folder that holds Resource/)
//
// SEED (default the shipped movie's) tries another match.
// The same build writes the same bytes: official_replay_reproduce compares
// the output with the shipped Resource/Replay file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <zlib.h>

#include "MatchSim.h"
#include "TuningResources.h"
#include "Platform/ByteOrder.h"
#include "data/AppResources.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "data/SettingTable.h"
#include "game/Replay.h"
#include "loading/MatchStart.h"
#include "mode/GameModeBase.h"

namespace {

constexpr uint32_t kSeed = 5;  // the first seed whose match has a goal
constexpr int32_t kMapId = 1;
// Each half's length; the match is the program's of such halves (the
// intro, the fades and the break around them).
constexpr int32_t kHalfSeconds = 30;
// The seats play as people do: their commands are recorded, so a playback
// moves them as the match did (a computer seat's own decisions are not).
constexpr int32_t kFirstPlayerId = 7001;
constexpr const char* kVersionText = "1.5.3.7";
constexpr const char16_t* kMovieName = u"Harbour v Valley";
constexpr const char16_t* kLeagues[2] = {u"Harbour League", u"Valley League"};
// What the browser's Info shows of the movie.
constexpr const char16_t* kComment = u"The league's opening match: Harbour and Valley, three a side, in one minute of Chinatown football.";
// The browser's texts in the names block (byte offsets).
constexpr int kMovieNameAt = 434, kLeagueAt[2] = {496, 558}, kCommentAt = 620, kCommentBytes = 402;
// Home players in slots 0, 2, 4, away players in 1, 3, 5 (the names block
// lists them by ascending id, so home and away alternate as the browser
// reads them).
constexpr const char16_t* kNames[6] = {u"Keel", u"Brook", u"Anchor", u"Meadow", u"Tide", u"Willow"};

void PutWide(uint8_t* at, int bytes, const std::u16string& text) {
  std::memset(at, 0, static_cast<size_t>(bytes));
  for (size_t i = 0; i < text.size() && 2 * (i + 1) < static_cast<size_t>(bytes); ++i)
    yb::StoreLE<uint16_t>(at + 2 * i, text[i]);
}

// The file with its names block's browser texts and its version text set.
bool Officiate(std::vector<uint8_t>& file) {
  if (file.size() < static_cast<size_t>(replayfile::kHeaderSize)) return false;
  const int32_t namesPacked = yb::LoadLE<int32_t>(file.data() + 42);
  const size_t namesAt = replayfile::kHeaderSize;
  if (namesPacked <= 0 || namesAt + static_cast<size_t>(namesPacked) > file.size()) return false;
  std::vector<uint8_t> names(replayfile::kNamesBlockSize);
  uLongf namesLength = names.size();
  if (uncompress(names.data(), &namesLength, file.data() + namesAt, static_cast<uLong>(namesPacked)) != Z_OK ||
      namesLength != names.size())
    return false;
  PutWide(names.data() + kMovieNameAt, kLeagueAt[0] - kMovieNameAt, kMovieName);
  for (int t = 0; t < 2; ++t) PutWide(names.data() + kLeagueAt[t], replayfile::kNameSlotBytes, kLeagues[t]);
  PutWide(names.data() + kCommentAt, kCommentBytes, kComment);
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(names.size())));
  uLongf packedSize = packed.size();
  if (compress(packed.data(), &packedSize, names.data(), static_cast<uLong>(names.size())) != Z_OK) return false;
  packed.resize(packedSize);
  std::vector<uint8_t> out(file.begin(), file.begin() + replayfile::kHeaderSize);
  std::memset(out.data(), 0, replayfile::kVersionSize);
  std::memcpy(out.data(), kVersionText, std::strlen(kVersionText));
  yb::StoreLE<int32_t>(out.data() + 42, static_cast<int32_t>(packed.size()));
  out.insert(out.end(), packed.begin(), packed.end());
  out.insert(out.end(), file.begin() + static_cast<long>(namesAt) + namesPacked, file.end());
  file.swap(out);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t seed = kSeed;
  if (argc == 3) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(argv[2], &end, 10);
    if (end == argv[2] || *end != 0 || v > 0xFFFFFFFFul) argc = 0;
    seed = static_cast<uint32_t>(v);
  }
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_official_replay OUT.kjp [SEED]\n");
    return 1;
  }
  CTuningResources app;
  if (!app.Load()) {
    std::fprintf(stderr, "make_official_replay: Settings.dll is missing: start it in the installation folder\n");
    return 2;
  }
  SetAppResources(&app);
  LoadSettingTable();
  // The game settings and data tables the program plays its replays
  // under: a playback steps at the settings' frame rate, with their fade,
  // break and last-seconds countdown, and with the room's match items of
  // its rule and map, so the match is recorded under the same.
  CGameSetting settings;
  SETTINGS.periodTime = kHalfSeconds;
  // Its tables stay to the end (its destructor would write the option
  // file into the installation).
  new CGameDataManager();

  CReplay replay;
  replay.BeginRecording(false);
  SMatchSimOptions o;
  o.mapId = kMapId;
  o.seed = seed;
  o.fps = SETTINGS.fps > 0 ? static_cast<int32_t>(SETTINGS.fps) : 60;
  o.matchSeconds = 2 * kHalfSeconds;
  o.computers = true;
  o.people = 6;
  o.hashEvery = 0;
  for (int i = 0; i < 6; ++i) o.players.push_back({kFirstPlayerId + i, i % 2});
  o.replay = &replay;
  o.adjustSetup = [](SMatchSetup& s) {
    ApplySettingsTiming(s);
    s.ruleIndex = 1;
    s.roomType = 1;
    s.roomName = kMovieName;
    CMatchSetup room;
    room.gameType = s.ruleIndex;
    room.mapId = s.mapId;
    s.items = ModeMatchItems(1, room, {});
    for (size_t i = 0; i < s.slots.size(); ++i) {
      SMatchPlayerLook look;
      look.playerId = s.slots[i].playerId;
      look.slot = static_cast<int32_t>(i);
      look.row = static_cast<int32_t>(i / 2);
      look.name = kNames[i];
      s.looks.push_back(look);
    }
  };
  SMatchSimResult r;
  const bool ok = RunMatchSim(o, r);
  SetAppResources(nullptr);
  if (!ok) {
    std::fprintf(stderr, "make_official_replay: %s\n", r.error.c_str());
    return 2;
  }
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 30;
  when.tm_hour = 22;
  when.tm_min = 46;
  when.tm_sec = 41;
  std::vector<uint8_t> file;
  if (!replay.BuildFile(when, file) || !Officiate(file)) {
    std::fprintf(stderr, "make_official_replay: the replay was not made: %s\n", replay.LastError().c_str());
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "make_official_replay: cannot write %s\n", argv[1]);
    return 2;
  }
  std::printf("make_official_replay: %s: score %d:%d, %u frames, %zu bytes\n", argv[1], r.score[0], r.score[1],
              r.frames, file.size());
  return 0;
}
