// The GUI state's screens drawn in a hidden game window and read back:
// after the login the lobby shows its channel rows, their texts and its
// tab buttons where the layout puts them, over the scheme's row panels.
#include "GuiStateFixture.h"

#include <array>

#include "../../Engine/render/RenderFixture.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/render/ImageFile.h"
#include "data/ChannelInfo.h"
#include "data/MapTable.h"
#include "gui/front/StageLobby.h"
#include "gui/hud/StageResult.h"
#include "net/client/MOGLobbyLists.h"

#include <map>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

// The chat panel shows its direct children, its width-measuring edit box
// among them: lying over the menu bar's strip, it draws nothing there.
TEST_F(ScreenRenderTest, TheChatPanelsMeasuringBoxLaysNoFieldOverTheMenuBar) {
  auto whites = [](const yb::render::Image& img) {
    int n = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 800; ++x) {
        const Px p = At(img, x, y);
        n += p.r > 230 && p.g > 230 && p.b > 230;
      }
    return n;
  };
  const int before = whites(Frame());
  global->ShowPanel(0, true);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_chat_input_hide"));
  BRELGUIX::CWidget("gui_chat_input_hide").SetText("a measured line");
  EXPECT_LT(whites(Frame()) - before, 200);
}

// What the room's main buttons, its role labels and the result's star ring
// name is in the shipped image sets: each main button its label and its
// four faces.
TEST_F(GuiStateTest, TheRoomsButtonsAndTheStarRingHaveTheirPictures) {
  std::vector<std::string> refs;
  for (const char* name : {"gui_room_main_ready", "gui_room_main_start", "gui_room_main_change", "gui_room_main_exit",
                           "gui_room_main_info", "gui_room_main_invite", "gui_room_main_changestars"}) {
    ASSERT_TRUE(GuiQuery::Exists(name)) << name;
    EXPECT_FALSE(GuiQuery::GetText(name).empty()) << name;
    for (const char* face : {"NormalImage", "HoverImage", "PushedImage", "DisabledImage"}) {
      refs.push_back(GuiQuery::GetProperty(name, face));
      EXPECT_FALSE(refs.back().empty()) << name << " " << face;
    }
  }
  for (const char* role : {"attacker", "helper", "defender"})
    for (const char* state : {"_normal", "_down"}) {
      refs.push_back(std::string("set:room_01 image:") + role + state);
      refs.push_back(std::string("set:room_10 image:") + role + state + "_gray");
    }
  for (int k = 0; k < CStageResult::kRingFrames; ++k) {
    char ref[40];
    std::snprintf(ref, sizeof ref, "set:result_10 image:ring%02d", k);
    refs.push_back(ref);
  }
  for (const std::string& ref : refs) {
    std::string set, image;
    BRELGUI::SImageRect r;
    EXPECT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) &&
                BRELGUI::CSchemeManager::Get().GetImage(set, image, r))
        << ref;
  }
}

// The picture of a shipped image set (its folder, or the GUI's).
::testing::AssertionResult LoadImagesetPicture(const BRELGUI::SImageset& s, yb::render::Image& img) {
  std::string error;
  std::string folder = s.folder.empty() ? std::string("Resource/gui") : s.folder;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (yb::render::LoadImageFile(folder + "/" + s.imageFile, img, error)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error;
}

// Panels that cover what lies behind them (the status and quest screens,
// the quest confirmation, the room's game-information, player-information
// and role panels, the wardrobe's question, fix and separate panels over
// its cells, the result screen's boards) are drawn from pictures
// without a see-through pixel; the room's co-op pointer zones over its
// characters draw nothing.
TEST_F(GuiStateTest, CoveringPanelsAreOpaque) {
  std::vector<std::pair<std::string, std::string>> refs;  // {what, image ref}
  for (const char* name : {"gui_status_bg", "gui_quest_bg", "gui_quest_msg_bg", "gui_room_gi", "gui_room_pi",
                           "gui_room_role", "gui_cloth_msg", "gui_cloth_fix", "gui_cloth_saparate"}) {
    ASSERT_TRUE(GuiQuery::Exists(name)) << name;
    refs.emplace_back(name, GuiQuery::GetProperty(name, "Image"));
  }
  // The result screen's boards (ResultScreen.TheBoardsAreDrawnFromTheOpaquePanels
  // shows its layout names these).
  for (const char* image : {"result_bg", "rank_bg", "level_bg", "best_bg"})
    refs.emplace_back("result", std::string("set:panel_01 image:") + image);
  for (const auto& [name, ref] : refs) {
    std::string set, image;
    BRELGUI::SImageRect r;
    ASSERT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) &&
                BRELGUI::CSchemeManager::Get().GetImage(set, image, r))
        << name << ": \"" << ref << "\"";
    const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset(set);
    ASSERT_NE(s, nullptr);
    yb::render::Image img;
    ASSERT_TRUE(LoadImagesetPicture(*s, img));
    int clear = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < img.height; ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && x < img.width; ++x)
        clear += img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 + 3] < 255;
    EXPECT_EQ(clear, 0) << name << ": \"" << ref << "\" has see-through pixels";
  }
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(GuiQuery::GetProperty("gui_room_coop_empty" + std::to_string(i), "Image"), "") << i;
}

// The shipped map table names its maps' pictures (the create panel's and
// the room's "Image", the room list rows' "Icon") as references into a
// shipped image set, each with its picture.
TEST_F(GuiStateTest, EveryMapsPictureAndIconIsInAShippedImageSet) {
  std::map<int32_t, SMapEntry> maps;
  MapLists lists;
  ASSERT_TRUE(LoadMaps("Resource/1033/maps.xml", maps, lists));
  ASSERT_FALSE(maps.empty());
  for (const auto& [id, m] : maps)
    for (const std::string& ref : {std::string(m.Image.c_str()), std::string(m.Icon.c_str())}) {
      std::string set, image;
      BRELGUI::SImageRect r;
      EXPECT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) &&
                  BRELGUI::CSchemeManager::Get().GetImage(set, image, r) && r.w >= 32 && r.h >= 20)
          << "map " << id << ": \"" << ref << "\"";
    }
}

// The menu bar's cover, shown while a screen covers the front end, dims the
// buttons under it: every pixel of its picture lets them through, none is
// clear.
TEST_F(GuiStateTest, TheMenuBarsCoverIsAVeil) {
  const std::string ref = GuiQuery::GetProperty("gui_menu_button_cover", "Image");
  std::string set, image;
  BRELGUI::SImageRect r;
  ASSERT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) &&
              BRELGUI::CSchemeManager::Get().GetImage(set, image, r))
      << ref;
  const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset(set);
  ASSERT_NE(s, nullptr);
  yb::render::Image img;
  ASSERT_TRUE(LoadImagesetPicture(*s, img));
  int opaque = 0, clear = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      const uint8_t a = img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 + 3];
      opaque += a > 160;
      clear += a == 0;
    }
  EXPECT_EQ(opaque, 0);
  EXPECT_EQ(clear, 0);
}

// The signs beside a figure (a mailed item's pieces or days, the coach's
// fury and prices) are drawn on a clear ground: a plain square in their
// place tells the player nothing.
TEST_F(GuiStateTest, TheSignsBesideFiguresAreDrawnOnAClearGround) {
  const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset("actioncoach_03");
  ASSERT_NE(s, nullptr);
  yb::render::Image img;
  ASSERT_TRUE(LoadImagesetPicture(*s, img));
  for (const char* image : {"icon_number", "icon_time", "icon_fury", "icon_part", "icon_star", "icon_coin"}) {
    BRELGUI::SImageRect r;
    ASSERT_TRUE(BRELGUI::CSchemeManager::Get().GetImage("actioncoach_03", image, r)) << image;
    int clear = 0, ink = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < img.height; ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && x < img.width; ++x) {
        const uint8_t a = img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 + 3];
        clear += a == 0;
        ink += a == 255;
      }
    const int area = static_cast<int>(r.w * r.h);
    EXPECT_GE(clear, area / 5) << image;
    EXPECT_GE(ink, area / 5) << image;
  }
}

// Each currency has a sign of its own shape, in the menu bar's balance
// (coins, full stars, the empty stars' box) and in the prices (coins, star
// points' pieces, full stars): two stars told apart by their colour alone
// read as one currency. The signs' ink, on an 8 x 8 grid over each
// picture, differs between any two in a sixteenth of the cells at least
// (one shape in two colours differs in none; a coin and a star in ten).
TEST_F(GuiStateTest, EachCurrencyHasASignOfItsOwnShape) {
  const struct {
    const char* set;
    std::vector<const char*> signs;
  } sheets[] = {{"menu_01", {"coin", "star", "box"}},
                {"shop_07", {"icon_coin", "icon_part", "icon_star"}},
                {"actioncoach_03", {"icon_coin", "icon_part", "icon_star"}}};
  constexpr int kGrid = 8;
  for (const auto& sheet : sheets) {
    const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset(sheet.set);
    ASSERT_NE(s, nullptr) << sheet.set;
    yb::render::Image img;
    ASSERT_TRUE(LoadImagesetPicture(*s, img));
    std::vector<std::array<bool, kGrid * kGrid>> inks;
    for (const char* sign : sheet.signs) {
      BRELGUI::SImageRect r;
      ASSERT_TRUE(BRELGUI::CSchemeManager::Get().GetImage(sheet.set, sign, r)) << sign;
      std::array<int, kGrid * kGrid> inked{}, all{};
      for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < img.height; ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && x < img.width; ++x) {
          const int cell = static_cast<int>((y - r.y) * kGrid / r.h) * kGrid + static_cast<int>((x - r.x) * kGrid / r.w);
          ++all[static_cast<size_t>(cell)];
          inked[static_cast<size_t>(cell)] +=
              img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 + 3] > 128;
        }
      std::array<bool, kGrid * kGrid> ink{};
      for (size_t c = 0; c < ink.size(); ++c) ink[c] = all[c] > 0 && inked[c] * 2 > all[c];
      inks.push_back(ink);
    }
    for (size_t a = 0; a < inks.size(); ++a)
      for (size_t b = a + 1; b < inks.size(); ++b) {
        int differ = 0;
        for (size_t c = 0; c < inks[a].size(); ++c) differ += inks[a][c] != inks[b][c];
        EXPECT_GE(differ, kGrid * kGrid / 16) << sheet.set << ": " << sheet.signs[a] << " and " << sheet.signs[b];
      }
  }
}

// The match bars' key caps (Z, X, C, V, Ctrl, up and pressed) carry their
// key's name inside the cap's rim: a letter drawn over the rim's row loses
// that stroke to it, and the C's top bar gone leaves an L.
TEST_F(GuiStateTest, TheKeyCapsNamesStandInsideTheirRims) {
  for (const char* key : {"key_z", "key_x", "key_c", "key_v", "key_ctrl"})
    for (const char* state : {"", "_down"}) {
      const std::string image = std::string(key) + state;
      BRELGUI::SImageRect r;
      ASSERT_TRUE(BRELGUI::CSchemeManager::Get().GetImage("game_01", image, r)) << image;
      const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset("game_01");
      ASSERT_NE(s, nullptr);
      yb::render::Image img;
      ASSERT_TRUE(LoadImagesetPicture(*s, img));
      const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
      const int x1 = x0 + static_cast<int>(r.w) - 1, y1 = y0 + static_cast<int>(r.h) - 1;
      ASSERT_LE(x1, img.width - 1);
      ASSERT_LE(y1, img.height - 1);
      // The name's ink is darker than either rim.
      int onRim = 0, inside = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const uint8_t red = img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
          if (red >= 55) continue;
          (x == x0 || x == x1 || y == y0 || y == y1 ? onRim : inside) += 1;
        }
      EXPECT_EQ(onRim, 0) << image;
      EXPECT_GE(inside, 8) << image;
    }
}


// The gold rims drawn over what they mark (the menu bar's current group,
// the coach's selected slot) wash their middle in a pale tint: a wash
// stored with its colour already scaled by its alpha reads as a dark square
// over the button or the item under it. The shop's selected cell keeps its
// middle clear: its price and days read as on a plain cell.
TEST_F(GuiStateTest, TheGoldRimsWashTheirMiddlePaleNotDarkOrLeaveItClear) {
  struct Frame {
    const char* set;
    const char* image;
    bool washed;
  };
  for (const Frame& f : {Frame{"menu_02", "group_mark", true}, Frame{"shop_09", "select", false},
                         Frame{"actioncoach_07", "select", true}}) {
    SCOPED_TRACE(std::string(f.set) + " " + f.image);
    BRELGUI::SImageRect r;
    ASSERT_TRUE(BRELGUI::CSchemeManager::Get().GetImage(f.set, f.image, r));
    const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset(f.set);
    ASSERT_NE(s, nullptr);
    yb::render::Image img;
    ASSERT_TRUE(LoadImagesetPicture(*s, img));
    // The middle half of the cell, well inside the rim.
    int washed = 0, dark = 0;
    for (int y = static_cast<int>(r.y + r.h / 4); y < static_cast<int>(r.y + r.h * 3 / 4); ++y)
      for (int x = static_cast<int>(r.x + r.w / 4); x < static_cast<int>(r.x + r.w * 3 / 4); ++x) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
        if (p[3] == 0) continue;
        ++washed;
        dark += p[0] < 160 || p[1] < 160;
      }
    if (f.washed) EXPECT_GT(washed, 0);
    else EXPECT_EQ(washed, 0);
    EXPECT_EQ(dark, 0);
    // The rim is closed: its bottom edge is drawn too.
    const size_t bottom = (static_cast<size_t>(r.y + r.h - 2) * static_cast<size_t>(img.width) + static_cast<size_t>(r.x + r.w / 2)) * 4;
    EXPECT_GT(img.rgba[bottom + 3], 200);
  }
}

// The lottery keeps its two page tabs disabled (only the lottery page
// exists): the lottery tab, the page shown, reads dark on its face; the
// exchange tab, which opens nothing, shows the grey that says
// "unavailable", so a person does not take it for a dead button.
TEST_F(ScreenRenderTest, TheLotterysShownTabReadsDarkAndTheExchangeTabGrey) {
  gui->OpenStage(GUI_STAGE_LOTTERY, 3);
  for (const char* tab : {"lottery_label_empty", "exchange_label_empty"}) {
    ASSERT_TRUE(GuiQuery::IsVisible(tab)) << tab;
    EXPECT_FALSE(GuiQuery::FindWidget(tab)->IsEnabled()) << tab;
  }
  const yb::render::Image img = Frame();
  struct Ink {
    int dark = 0, grey = 0;
  };
  const auto inkOf = [&](const char* tab) {
    const BRELGUI::SRect r = GuiQuery::FindWidget(tab)->GetAbsRect();
    Ink ink;
    for (int y = static_cast<int>(r.y) + 3; y < static_cast<int>(r.y + r.h) - 3; ++y)
      for (int x = static_cast<int>(r.x) + 3; x < static_cast<int>(r.x + r.w) - 3; ++x) {
        const Px p = At(img, x, y);
        const int sum = p.r + p.g + p.b;
        ink.dark += sum < 200;
        ink.grey += sum >= 300 && sum <= 450 && std::abs(p.r - p.b) < 24;
      }
    return ink;
  };
  const Ink lottery = inkOf("lottery_label_empty"), exchange = inkOf("exchange_label_empty");
  EXPECT_GT(lottery.dark, 20);
  EXPECT_EQ(exchange.dark, 0);
  EXPECT_GT(exchange.grey, 20);
}

}  // namespace
