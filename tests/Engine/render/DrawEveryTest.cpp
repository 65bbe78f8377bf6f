// A scripted run's window drawing one frame in N (YB_WINDOW_DRAW_EVERY):
// the frames between are not drawn, a picture always is.
#include <cstdlib>

#include "Engine/app/BrelWindow.h"
#include "RenderFixture.h"

namespace {

TEST(DrawEvery, OnlyAWholeNumberFromOneToSixtyCounts) {
  const struct {
    const char* value;
    int every;
  } cases[] = {{nullptr, 1}, {"", 1}, {"1", 1}, {"10", 10}, {"60", 60},
               {"0", 1},     {"61", 1}, {"-4", 1}, {"8x", 1}, {"x8", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(yb::render::DrawEveryFromEnvironment(c.value), c.every) << (c.value ? c.value : "(unset)");
}

class DrawEveryRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    front.Close();
    setenv("YB_WINDOW_DRAW_EVERY", "3", 1);
    const bool opened = front.Open(Options());
    unsetenv("YB_WINDOW_DRAW_EVERY");
    ASSERT_TRUE(opened) << front.GetError();
  }
  void TearDown() override {
    BREL_SetBackgroundColor("test", 0, 0, 0, 1);
    RenderTest::TearDown();
  }
};

TEST_F(DrawEveryRenderTest, EveryThirdFrameIsDrawnAndAPictureShowsTheStateOfItsMoment) {
  BREL_SetBackgroundColor("test", 1, 0, 0, 1);
  const int64_t drawnAfter[] = {1, 1, 1, 2, 2};
  for (int64_t want : drawnAfter) {
    front.Render();
    EXPECT_EQ(front.GetFrameCount(), want);
  }
  // Changed on a frame that is not drawn: the picture has it all the same.
  BREL_SetBackgroundColor("test", 0, 1, 0, 1);
  front.Render();
  EXPECT_EQ(front.GetFrameCount(), 2);
  yb::render::Image img;
  ASSERT_TRUE(front.Capture(img));
  const Px p = At(img, img.width / 2, img.height / 2);
  EXPECT_GT(p.g, 200);
  EXPECT_LT(p.r, 50);
  front.Render();
  EXPECT_EQ(front.GetFrameCount(), 4) << "the picture's frame and the next third";
}

}  // namespace
