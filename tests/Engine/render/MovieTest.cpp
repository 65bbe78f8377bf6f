// Movies made here with libavcodec play as textures: sizes, the end of a
// movie without loop, a loop going on, auto-delete, the shared timer.
extern "C" {
#include <libavutil/log.h>
}
#include <gtest/gtest.h>
#include <fstream>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSoundService.h"
#include "Engine/render/BrelMovie.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelShaderManager.h"
#include "MovieWriter.h"
#include "RenderFixture.h"

namespace {

// An MPEG-1 movie of `frames` frames at 25 per second, red then blue; with
// `sound`, an MP2 track of a 441 Hz tone (44100 Hz, stereo) as long.
bool MakeMovie(const std::string& path, int w, int h, int frames, bool sound = false) {
  yb::movie::MovieParams params;
  params.width = w;
  params.height = h;
  params.frames = frames;
  params.draw = [frames](int i, std::vector<uint8_t>& rgb) {
    const bool red = i < frames / 2;
    for (size_t p = 0; p + 2 < rgb.size(); p += 3) {
      rgb[p] = red ? 255 : 0;
      rgb[p + 2] = red ? 0 : 255;
    }
  };
  if (sound) params.sound = [](int64_t i) { return static_cast<int16_t>((i / 50) % 2 ? 8000 : -8000); };
  std::string error;
  return yb::movie::WriteMovie(path, params, error);
}

class MovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    av_log_set_level(AV_LOG_ERROR);
    dir = std::filesystem::temp_directory_path() / ("yb_movie_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    small = (dir / "clip.mpg").string();
    ASSERT_TRUE(MakeMovie(small, 64, 48, 10));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Uploads until the movie reports false (bounded); the number of uploads.
  int PlayOut(BrelMovieTextureCore& core, int maxMs = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (core.UploadFrame()) {
      if (std::chrono::steady_clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return static_cast<int>(core.GetUploadCount());
  }
  std::filesystem::path dir;
  std::string small;
};

TEST_F(MovieTest, AMovieWithoutLoopPlaysToItsEndAndStopsTheTimer) {
  BrelMovieTextureCore core;
  ASSERT_TRUE(core.Load(small));
  EXPECT_EQ(core.GetWidth(), 64);
  EXPECT_EQ(core.GetHeight(), 48);
  EXPECT_EQ(core.GetTextureWidth(), 64);
  EXPECT_EQ(core.GetTextureHeight(), 64);
  EXPECT_EQ(BrelMovieTextureCore::FindByTexture(small), &core);
  core.Play(false);
  EXPECT_TRUE(core.IsPlaying());
  EXPECT_TRUE(BrelMovieTextureCore::IsTimerRunning());
  // The first frame is red, the last blue (RGBA).
  ASSERT_TRUE(core.UploadFrame());
  const auto& p = core.GetPixels();
  EXPECT_GT(p[0], 150);
  EXPECT_LT(p[2], 100);
  EXPECT_EQ(PlayOut(core), 10);
  EXPECT_FALSE(core.IsPlaying());
  EXPECT_GT(core.GetPixels()[2], 150);
  EXPECT_LT(core.GetPixels()[0], 100);
  EXPECT_FALSE(BrelMovieTextureCore::IsTimerRunning());
  BrelMovieTextureCore::JoinStoppedTimer();
}

// The sound track goes to the sound service as the pictures upload, and
// its stream closes when the movie ends; a movie without one opens none.
TEST_F(MovieTest, AMoviesSoundTrackPlaysThroughTheSoundServiceUntilItsEnd) {
  BREL_ResetSoundService();
  const std::string voiced = (dir / "voiced.mpg").string();
  ASSERT_TRUE(MakeMovie(voiced, 64, 48, 10, true));
  BrelMovieTextureCore core;
  ASSERT_TRUE(core.Load(voiced));
  EXPECT_TRUE(core.HasSound());
  BREL_ClearSoundRecords();
  core.Play(false);
  EXPECT_EQ(PlayOut(core), 10);
  EXPECT_EQ(core.GetSoundStream(), -1);
  std::vector<BrelSoundOp> ops;
  for (const BrelSoundRecord& r : BREL_GetSoundRecords()) ops.push_back(r.op);
  ASSERT_EQ(ops, (std::vector<BrelSoundOp>{BrelSoundOp::OpenPcm, BrelSoundOp::ClosePcm}));
  const int stream = BREL_GetSoundRecords()[0].group;
  EXPECT_EQ(BREL_GetPcmInfo(stream).channels, 2);
  EXPECT_EQ(BREL_GetPcmInfo(stream).rate, 44100);
  // 0.4 s of movie: about 17640 frames of sound (the encoder's frames of
  // 1152 round it).
  const BrelPcmInfo after = BREL_GetPcmInfo(stream);
  EXPECT_FALSE(after.open);
  EXPECT_GT(after.queuedFrames, 12000u);
  EXPECT_LT(after.queuedFrames, 24000u);
  BrelMovieTextureCore::JoinStoppedTimer();

  BREL_ClearSoundRecords();
  BrelMovieTextureCore silent;
  ASSERT_TRUE(silent.Load(small));
  EXPECT_FALSE(silent.HasSound());
  silent.Play(false);
  EXPECT_EQ(PlayOut(silent), 10);
  EXPECT_EQ(silent.GetSoundStream(), -1);
  EXPECT_TRUE(BREL_GetSoundRecords().empty());
  BrelMovieTextureCore::JoinStoppedTimer();
}

TEST_F(MovieTest, ALoopingMovieRewindsAndKeepsReportingTrue) {
  BrelMovieTextureCore core;
  ASSERT_TRUE(core.Load(small));
  core.Play(true);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (core.GetUploadCount() < 25 && std::chrono::steady_clock::now() < until) {
    ASSERT_TRUE(core.UploadFrame());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(core.GetUploadCount(), 25u);  // past its 10 frames
  EXPECT_TRUE(core.IsPlaying());
  core.Stop();
  EXPECT_FALSE(BrelMovieTextureCore::IsTimerRunning());
  BrelMovieTextureCore::JoinStoppedTimer();
}

// A stream header may claim any size: beyond the picture limits the movie
// is refused before its frame buffers are made.
TEST_F(MovieTest, AMovieWhoseHeaderClaimsAHugeSizeIsRefused) {
  const std::string huge = (dir / "huge.y4m").string();
  {
    std::ofstream out(huge, std::ios::binary);
    out << "YUV4MPEG2 W16000 H16000 F25:1 Ip A1:1 C420jpeg\nFRAME\n" << std::string(4096, '\x80');
  }
  std::vector<std::string> log;
  BREL_SetPrintCapture([&](int, const std::string& line) { log.push_back(line); });
  BrelMovieTextureCore core;
  EXPECT_FALSE(core.Load(huge));
  BREL_SetPrintCapture(nullptr);
  EXPECT_FALSE(core.IsLoaded());
  bool reported = false;
  for (const auto& l : log) reported = reported || l.find("larger than a picture may be") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(MovieTest, A640By480MovieUsesA1024By512TextureAndTheNodeItsOwnSize) {
  const std::string big = (dir / "big.mpg").string();
  ASSERT_TRUE(MakeMovie(big, 640, 480, 2));
  BrelHierarchy parent(BrelString("layer"));
  auto* node = new BrelMovieNode(big, false, true);
  parent.AddChild(node);
  ASSERT_TRUE(node->IsLoaded());
  EXPECT_EQ(node->Core().GetTextureWidth(), 1024);
  EXPECT_EQ(node->Core().GetTextureHeight(), 512);
  EXPECT_FLOAT_EQ(node->GetWidth(), 640);
  EXPECT_FLOAT_EQ(node->GetHeight(), 480);
  EXPECT_EQ(node->GetUV().x, 0);
  EXPECT_EQ(node->GetUV().z, 1);
  EXPECT_TRUE(BrelShaderManager::GetSingleton().Find(BrelString(big)));
  // Auto-delete: the node goes on the first update after its last frame.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (parent.GetChildCount() == 1 && std::chrono::steady_clock::now() < until) {
    parent.Update(1.0f / 60, true, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(parent.GetChildCount(), 0);
  EXPECT_FALSE(BrelShaderManager::GetSingleton().Find(BrelString(big)));
  EXPECT_EQ(BrelMovieTextureCore::FindByTexture(big), nullptr);
  BrelMovieTextureCore::JoinStoppedTimer();
}

// The opening movie the logo state plays: pictures and a sound track, its
// first frame not blank.
TEST_F(MovieTest, TheShippedOpeningMovieDecodesWithPicturesAndSound) {
  BrelMovieTextureCore core;
  ASSERT_TRUE(core.Load(std::string(YB_RESOURCE_DIR) + "/movie/Opening.mpg"));
  EXPECT_EQ(core.GetWidth(), 320);
  EXPECT_EQ(core.GetHeight(), 240);
  EXPECT_TRUE(core.HasSound());
  core.Play(false);
  ASSERT_TRUE(core.UploadFrame());
  const auto& p = core.GetPixels();
  size_t lit = 0;
  for (size_t i = 0; i + 3 < p.size(); i += 4) lit += p[i] + p[i + 1] + p[i + 2] > 90;
  EXPECT_GT(lit, p.size() / 16);  // a quarter of the texture (the picture is 320 x 240 of 512 x 256)
  core.Stop();
  BrelMovieTextureCore::JoinStoppedTimer();
}

// The action previews the action coach and the skill screens play: each
// opens, silent, and shows a picture at once.
TEST_F(MovieTest, TheShippedActionPreviewsDecode) {
  int previews = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(YB_RESOURCE_DIR) + "/movie")) {
    if (e.path().extension() != ".mpeg") continue;
    ++previews;
    BrelMovieTextureCore core;
    ASSERT_TRUE(core.Load(e.path().string())) << e.path();
    EXPECT_EQ(core.GetWidth(), 160) << e.path();
    EXPECT_EQ(core.GetHeight(), 120) << e.path();
    EXPECT_FALSE(core.HasSound()) << e.path();
    core.Play(false);
    ASSERT_TRUE(core.UploadFrame()) << e.path();
    const auto& p = core.GetPixels();
    size_t lit = 0;
    for (size_t i = 0; i + 3 < p.size(); i += 4) lit += p[i] + p[i + 1] + p[i + 2] > 90;
    EXPECT_GT(lit, p.size() / 32) << e.path();
    core.Stop();
  }
  BrelMovieTextureCore::JoinStoppedTimer();
  EXPECT_GT(previews, 0);
}

TEST_F(MovieTest, AFileThatIsNoMovieLeavesTheNodeWithoutShader) {
  BREL_SetPrintCapture([](int, const std::string&) {});
  BrelMovieNode node((dir / "missing.mpg").string(), false, false);
  BREL_SetPrintCapture(nullptr);
  EXPECT_FALSE(node.IsLoaded());
  EXPECT_TRUE(node.GetShader().empty());
  EXPECT_FALSE(node.IsPlaying());
  EXPECT_TRUE(node.Update(0, true, true));
}

class MovieRenderTest : public RenderTest {};

TEST_F(MovieRenderTest, AMovieNodeShowsItsFrameInA2DView) {
  av_log_set_level(AV_LOG_ERROR);
  const std::string path = (std::filesystem::temp_directory_path() / ("yb_movie_r" + std::to_string(getpid()) + ".mpg")).string();
  ASSERT_TRUE(MakeMovie(path, 64, 48, 10));
  // 2D units are the HUD screen's: here the window's own size.
  const brelhud::SScreen saved = brelhud::Screen();
  brelhud::Screen().width = 320;
  brelhud::Screen().height = 240;
  BrelScene scene;
  auto* view = new Brel2DView(BrelString("layer"));
  scene.AddChild(view);
  auto* node = new BrelMovieNode(path, true, false);
  view->AddChild(node);
  ASSERT_TRUE(node->IsLoaded());
  scene.Update(0, true, true);
  front.Renderer().BeginFrame(320, 240, {0, 0, 0, 1});
  front.Renderer().DrawScene(scene);
  front.Renderer().EndFrame();
  yb::render::Image img;
  ASSERT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
  Px inside = At(img, 30, 20), outside = At(img, 100, 100);
  EXPECT_GT(inside.r, 150);
  EXPECT_LT(inside.b, 100);
  EXPECT_LT(outside.r + outside.g + outside.b, 30);
  brelhud::Screen() = saved;
  std::filesystem::remove(path);
}

}  // namespace
