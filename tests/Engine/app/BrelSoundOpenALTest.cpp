// The sound service through OpenAL Soft, against a loopback device whose mix
// the test takes: 3D effects placed against the listener, flat groups,
// sounds and music ending by themselves, loops going on.
#include <gtest/gtest.h>
#include <iterator>
#include <fstream>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSoundOpenAL.h"

namespace {

constexpr int kRate = 22050;

// A mono tone of `seconds` written through libsndfile.
std::string WriteTone(const std::string& path, double seconds) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(f, nullptr);
  std::vector<short> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<short>(12000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / kRate));
  sf_writef_short(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
  return path;
}

class SoundOpenALTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BREL_ResetSoundService();
    std::string error;
    if (!al.OpenLoopback(kRate, error)) GTEST_SKIP() << error;
    BREL_SetSoundOutput(&al);
    dir = std::filesystem::temp_directory_path() / ("yb_sound_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    shortTone = WriteTone((dir / "short.wav").string(), 0.3);
  }
  void TearDown() override {
    BREL_SetSoundOutput(nullptr);
    BREL_ResetSoundService();
    al.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Mixes `seconds` (refilling music as the thread would); energy per channel.
  void Mix(double seconds, double* left = nullptr, double* right = nullptr) {
    double l = 0, r = 0;
    std::vector<float> buf(1024 * 2);
    for (int done = 0; done < seconds * kRate; done += 1024) {
      al.Pump();
      al.Render(buf.data(), 1024);
      for (size_t i = 0; i < buf.size(); i += 2) {
        l += buf[i] * buf[i];
        r += buf[i + 1] * buf[i + 1];
      }
    }
    if (left) *left = l;
    if (right) *right = r;
  }
  int Group(bool is3D, const std::string& file) {
    const int g = BREL_CreateSeGroup();
    BREL_SetSeGroup3D(g, is3D);
    BREL_SetupSeGroup(g, 4);
    EXPECT_EQ(BREL_RegisterSe(g, file.c_str(), nullptr, 0, 1, false), 0);
    return g;
  }
  BrelSoundOpenAL al;
  std::filesystem::path dir;
  std::string shortTone;
};

TEST_F(SoundOpenALTest, A3DSoundIsHeardFromItsSideAndAFlatOneFromBoth) {
  const int g = Group(true, shortTone);
  BREL_SetSe3DPos(g, 0, 4, 0, 0);  // right of a listener at the origin facing +Z
  BREL_SetSe3DDistance(g, 0, 1, 50);
  ASSERT_TRUE(BREL_PlaySeEx(g, 0, 255, false, 0, 0));
  double l = 0, r = 0;
  Mix(0.2, &l, &r);
  EXPECT_GT(r, 1.0);
  EXPECT_GT(r, 2 * l);

  BREL_SetSe3DPos(g, 0, -4, 0, 0);
  ASSERT_TRUE(BREL_PlaySeEx(g, 0, 255, false, 0, 0));
  Mix(0.2, &l, &r);
  EXPECT_GT(l, 2 * r);

  const int flat = Group(false, shortTone);
  ASSERT_TRUE(BREL_PlaySeEx(flat, 0, 255, false, 0, 0));
  BREL_StopSe(g, 0, 0);
  Mix(0.2, &l, &r);
  EXPECT_GT(l, 1.0);
  EXPECT_NEAR(l / r, 1.0, 0.05);
}

TEST_F(SoundOpenALTest, SoundsEndByThemselvesUnlessTheyLoop) {
  const int g = Group(false, shortTone);
  ASSERT_TRUE(BREL_PlaySeEx(g, 0, 200, false, 0, 0));
  EXPECT_TRUE(BREL_IsSePlaying(g, 0, 0));
  Mix(0.5);
  EXPECT_FALSE(BREL_IsSePlaying(g, 0, 0));
  ASSERT_TRUE(BREL_PlaySeEx(g, 0, 200, true, 0, 0));
  Mix(0.8);
  EXPECT_TRUE(BREL_IsSePlaying(g, 0, 0));
  BREL_StopSe(g, 0, 0);
  EXPECT_FALSE(BREL_IsSePlaying(g, 0, 0));
  // The master volume at 0 silences what plays.
  ASSERT_TRUE(BREL_PlaySeEx(g, 0, 200, true, 0, 0));
  BREL_SetSeVolAll(0);
  double l = 1, r = 1;
  Mix(0.1);  // the change ramps in
  Mix(0.1, &l, &r);
  EXPECT_LT(l + r, 1e-6);
}

TEST_F(SoundOpenALTest, MusicStreamsPlayToTheirEndOrLoop) {
  const std::string song = WriteTone((dir / "song.wav").string(), 1.2);  // longer than the stream's queue
  ASSERT_TRUE(BREL_SetupBgm(2));
  const int bgm = BREL_RegisterBgm(song.c_str(), nullptr, 0);
  ASSERT_EQ(bgm, 0);
  ASSERT_TRUE(BREL_OpenBgm(bgm, false));
  ASSERT_TRUE(BREL_PlayBgmEx(bgm, 255, false, 0, 0));
  double l = 0, r = 0;
  Mix(0.6, &l, &r);
  EXPECT_GT(l, 1.0);
  EXPECT_TRUE(BREL_IsBgmPlaying(bgm));
  Mix(1.0);
  EXPECT_FALSE(BREL_IsBgmPlaying(bgm));

  ASSERT_TRUE(BREL_PlayBgmEx(bgm, 255, true, 0, 0));
  Mix(2.0);
  EXPECT_TRUE(BREL_IsBgmPlaying(bgm));
  Mix(0.2, &l, &r);
  EXPECT_GT(l, 1.0);
  BREL_StopBgm(bgm);
  EXPECT_FALSE(BREL_IsBgmPlaying(bgm));
}

TEST_F(SoundOpenALTest, AFileThatDoesNotDecodeStaysSilentAndIsReported) {
  std::vector<std::string> log;
  BREL_SetPrintCapture([&](int, const std::string& line) { log.push_back(line); });
  const std::string bad = (dir / "bad.wav").string();
  { std::FILE* f = std::fopen(bad.c_str(), "wb"); std::fputs("RIFF....not a wave", f); std::fclose(f); }
  const int g = Group(false, bad);
  EXPECT_TRUE(BREL_PlaySeEx(g, 0, 255, false, 0, 0));  // recorded as asked
  EXPECT_FALSE(BREL_IsSePlaying(g, 0, 0));
  BREL_SetPrintCapture(nullptr);
  bool reported = false;
  for (const auto& l : log) reported = reported || l.find("cannot decode") != std::string::npos;
  EXPECT_TRUE(reported);
}

// A compressed file's header gives its length: one that claims far more
// samples than a sound effect holds is refused before they are allocated.
TEST_F(SoundOpenALTest, ASoundWhoseHeaderClaimsAHugeLengthIsRefused) {
  const std::string flac = (dir / "long.flac").string();
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* w = sf_open(flac.c_str(), SFM_WRITE, &info);
  if (!w) GTEST_SKIP() << "no FLAC in this libsndfile";
  std::vector<short> s(4096, 1000);
  sf_writef_short(w, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(w);
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(flac, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // STREAMINFO after "fLaC" and its block header: the 36-bit sample count
  // ends it at bytes 21 (low four bits) to 25.
  ASSERT_GT(bytes.size(), 26u);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "fLaC");
  bytes[21] |= 0x0F;
  for (int i = 22; i < 26; ++i) bytes[static_cast<size_t>(i)] = 0xFF;
  {
    std::ofstream out(flac, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::string> log;
  BREL_SetPrintCapture([&](int, const std::string& line) { log.push_back(line); });
  const int g = Group(false, flac);
  BREL_PlaySeEx(g, 0, 255, false, 0, 0);
  EXPECT_FALSE(BREL_IsSePlaying(g, 0, 0));
  BREL_SetPrintCapture(nullptr);
  bool reported = false;
  for (const auto& l : log) reported = reported || l.find("cannot decode") != std::string::npos;
  EXPECT_TRUE(reported);
}

// Sound decoded elsewhere (a movie's track) plays as it is queued, in
// order, and stops with its stream; bad streams are refused.
TEST_F(SoundOpenALTest, PcmStreamsPlayWhatIsQueuedUntilTheyClose) {
  EXPECT_EQ(BREL_OpenPcmStream(3, 22050), -1);
  EXPECT_EQ(BREL_OpenPcmStream(2, 10), -1);
  const int pcm = BREL_OpenPcmStream(2, 22050);
  ASSERT_EQ(pcm, 0);
  std::vector<int16_t> tone(22050 / 5 * 2);  // 0.2 s, a 441 Hz square wave on both channels
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = ((i / 2) / 25) % 2 ? 8000 : -8000;
  ASSERT_TRUE(BREL_QueuePcm(pcm, tone.data(), tone.size() / 2));
  ASSERT_TRUE(BREL_QueuePcm(pcm, tone.data(), tone.size() / 2));
  EXPECT_EQ(BREL_GetPcmInfo(pcm).queuedFrames, tone.size());
  double l = 0, r = 0;
  Mix(0.3, &l, &r);
  EXPECT_GT(l, 1.0);
  EXPECT_NEAR(l / r, 1.0, 0.05);
  Mix(0.3);  // the second block, then nothing more
  Mix(0.1, &l, &r);
  EXPECT_LT(l + r, 1e-6);
  // More sound after it ran dry plays again; the close silences it.
  ASSERT_TRUE(BREL_QueuePcm(pcm, tone.data(), tone.size() / 2));
  Mix(0.1, &l, &r);
  EXPECT_GT(l, 1.0);
  ASSERT_TRUE(BREL_ClosePcmStream(pcm));
  EXPECT_FALSE(BREL_QueuePcm(pcm, tone.data(), tone.size() / 2));
  EXPECT_FALSE(BREL_ClosePcmStream(pcm));
  Mix(0.1, &l, &r);
  EXPECT_LT(l + r, 1e-6);
  EXPECT_EQ(BREL_OpenPcmStream(1, 44100), 0) << "a closed handle is reused";
}

}  // namespace
