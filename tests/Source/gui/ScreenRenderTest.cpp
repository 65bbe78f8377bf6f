// The GUI state's screens drawn in a hidden game window and read back:
// after the login the lobby shows its channel rows, their texts and its
// tab buttons where the layout puts them, over the scheme's row panels.
#include "GuiStateFixture.h"

#include "../../Engine/render/RenderFixture.h"
#include "Engine/gui/GuiQuery.h"
#include "data/ChannelInfo.h"
#include "gui/StageLobby.h"
#include "net/client/MOGLobbyLists.h"

namespace {

class ScreenRenderTest : public GuiStateTest {
 protected:
  void SetUp() override {
    std::string why;
    if (!PrepareDisplay(&why)) GTEST_SKIP() << "no display for a GL 3.3 window: " << why;
    GuiStateTest::SetUp();
    yb::WindowOptions o;
    o.width = 800;
    o.height = 600;
    o.hidden = true;
    ASSERT_TRUE(front.Open(o)) << front.GetError();
    BRELGUI::CGuiSystem::Get().SetDisplaySize(800, 600);
  }
  void TearDown() override {
    front.Close();
    if (gui) GuiStateTest::TearDown();
  }
  yb::render::Image Frame() {
    BRELGUI::CGuiSystem::Get().Render();
    yb::render::Image img;
    EXPECT_TRUE(front.Capture(img));
    return img;
  }
  static Px At(const yb::render::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels of the rect that differ from `ref` by more than 60 in sum.
  static int CountUnlike(const yb::render::Image& img, int x0, int y0, int x1, int y1, Px ref) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Px p = At(img, x, y);
        if (std::abs(p.r - ref.r) + std::abs(p.g - ref.g) + std::abs(p.b - ref.b) > 60) ++n;
      }
    return n;
  }
  yb::render::WindowFrontEnd front;
};

TEST_F(ScreenRenderTest, TheLobbyShowsItsChannelRowsAndTabsWhereTheLayoutPutsThem) {
  auto* lobby = dynamic_cast<CStageLobby*>(gui->GetStage(GUI_STAGE_LOBBY));
  ASSERT_NE(lobby, nullptr);
  MOGGameChannelInfo info;
  CChannelInfo c;
  c.m_uId = 1;
  c.m_uChannelNumber = 1;
  c.m_wCapacity = 100;
  c.m_strName = u"Meadow";
  info.channels[0].lobbies[1] = c;
  lobby->OnMSG_LobbyList(&info);
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_lobby_list_0"));
  ASSERT_FALSE(GuiQuery::IsVisible("gui_lobby_list_1"));
  const yb::render::Image img = Frame();
  ASSERT_EQ(img.width, 800);
  // The screen's frame (0.1 to 0.9 of 800 x 600) holds the rows: row 0 at
  // 0.03, 0.2 of it (99.2, 156; 384 x 31.2), row 1 below it hidden.
  const Px outside = At(img, 40, 300);
  const Px row = At(img, 470, 170);
  EXPECT_GT(std::abs(row.r - outside.r) + std::abs(row.g - outside.g) + std::abs(row.b - outside.b), 30)
      << "the row's panel from the scheme picture";
  // Its text "001    Meadow" at the row's left, nothing drawn in row 1's place.
  EXPECT_GT(CountUnlike(img, 108, 158, 300, 186, row), 40);
  const Px row1 = At(img, 470, 200);
  EXPECT_EQ(CountUnlike(img, 108, 192, 300, 218, row1), 0);
  // The first kind tab (0.02, 0.12 of the frame: 92.8, 117.6; 96 x 28.8)
  // shows its edge around the cover it carries.
  EXPECT_GT(CountUnlike(img, 92, 117, 190, 119, outside), 60);
}

}  // namespace
