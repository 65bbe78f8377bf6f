#include "FakeInMatchHost.h"
#include "gui/hud/InMatchScreens.h"
#include "gui/hud/StageGameTutorial.h"
#include "Source/gui/WidgetRects.h"
#include "Platform/ResourceLibrary.h"
#include "Engine/gui/GuiFont.h"
#include "gui/GuiServices.h"

#include <iterator>
#include <string>

namespace {
class Tutorial : public InMatchTest {
 protected:
  CStageGameTutorial* Book() {
    host.kind = 2;
    if (!panels) {
      Build();
      ShowInMatchTutorial(*panels, true);
    }
    return static_cast<CStageGameTutorial*>(panels->Get(CInMatchPanels::kTutorial));
  }
  void Flip() {
    for (int i = 0; i < 20; ++i) panels->Update();
  }
  bool Shown(int page) { return GuiQuery::IsVisible(CStageGameTutorial::PageWidget(page)); }
};
}  // namespace

TEST_F(Tutorial, PagesTurnAndSkipTheSecondControlSpread) {
  CStageGameTutorial* b = Book();
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(host.worldInput);
  EXPECT_TRUE(Shown(0) && Shown(1));
  EXPECT_TRUE(GuiQuery::Click("tutorial_next"));
  EXPECT_TRUE(b->Flipping());
  EXPECT_TRUE(GuiQuery::Click("tutorial_next"));  // no second flip meanwhile
  Flip();
  EXPECT_FALSE(b->Flipping());
  EXPECT_EQ(b->Page(), 2);
  EXPECT_TRUE(Shown(2) && Shown(3));
  EXPECT_FALSE(Shown(0));
  EXPECT_EQ(GuiQuery::GetProperty("tutorial_label_control", "MandatoryStateImagery"), "Pushed");
  panels->OnKeyboardKeyDown(Key(BREL_EVT_KEY_DOWN, 205));
  Flip();
  EXPECT_EQ(b->Page(), 6);
  panels->OnKeyboardKeyDown(Key(BREL_EVT_KEY_DOWN, 203));
  Flip();
  EXPECT_EQ(b->Page(), 2);
  // A tab jumps to its section and marks it.
  EXPECT_TRUE(GuiQuery::Click("tutorial_label_item"));
  EXPECT_EQ(b->Page(), 14);
  EXPECT_TRUE(Shown(14) && Shown(15));
  EXPECT_EQ(GuiQuery::GetProperty("tutorial_label_item", "MandatoryStateImagery"), "Pushed");
  EXPECT_EQ(GuiQuery::GetProperty("tutorial_label_control", "MandatoryStateImagery"), "");
  // Every key is the book's.
  EXPECT_EQ(panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 44)), 0);
}

// Every way of turning, from the cover to the last spread and back: the
// right corner, the next arrow and the Right key forward, the left corner,
// the back arrow and the Left key backward. The spread of pages 4 and 5 is
// skipped both ways; no turn goes past either end.
TEST_F(Tutorial, EveryTurnStepsTheSpreadsBothWays) {
  CStageGameTutorial* b = Book();
  ASSERT_NE(b, nullptr);
  const int forward[] = {0, 2, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 26};
  const int backward[] = {26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 2, 0, 0};
  const auto turn = [&](int how, bool next) {
    switch (how) {
      case 0: {
        // The corner shown in this blink phase (both hide after a turn
        // until the blink shows one again).
        for (int i = 0; i < 200; ++i) {
          for (const char* phase : {"01", "02"}) {
            const std::string c = std::string(next ? "tutorial_pageright_nor" : "tutorial_pageleft_nor") + phase;
            if (GuiQuery::IsVisible(c)) return GuiQuery::Click(c);
          }
          panels->Update();
        }
        return false;
      }
      case 1:
        return GuiQuery::Click(next ? "tutorial_next" : "tutorial_prev");
      default:
        panels->OnKeyboardKeyDown(Key(BREL_EVT_KEY_DOWN, next ? 205 : 203));
        return true;
    }
  };
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(testing::Message() << "by " << (how == 0 ? "corner" : how == 1 ? "arrow" : "key"));
    for (const bool next : {true, false}) {
      const int* pages = next ? forward : backward;
      for (size_t i = 1; i < std::size(forward); ++i) {
        // The last spread shows no corner to turn on; nor does the cover.
        if (!(how == 0 && pages[i - 1] == (next ? 26 : 0))) {
          EXPECT_TRUE(turn(how, next)) << "from " << pages[i - 1];
        }
        Flip();
        EXPECT_EQ(b->Page(), pages[i]) << "from " << pages[i - 1];
        EXPECT_TRUE(Shown(pages[i]) && Shown(pages[i] + 1));
      }
    }
    EXPECT_FALSE(GuiQuery::IsVisible("tutorial_pageleft_nor01") || GuiQuery::IsVisible("tutorial_pageleft_nor02"));
  }
}

TEST_F(Tutorial, HintsPointTheWayThereIsAndCloseRestoresTheFlip) {
  CStageGameTutorial* b = Book();
  for (int i = 0; i < 400; ++i) {
    panels->Update();
    if (!b->Hint().empty()) { EXPECT_EQ(b->Hint().rfind("tutorial_next", 0), 0u) << b->Hint(); }
  }
  const BRELGUIX::SGuiPoint before = BRELGUIX::CWidget(CStageGameTutorial::PageWidget(1)).GetAbsSize();
  b->NextPage();
  for (int i = 0; i < 4; ++i) panels->Update();
  EXPECT_LT(BRELGUIX::CWidget(CStageGameTutorial::PageWidget(1)).GetAbsSize().x, before.x);
  EXPECT_TRUE(GuiQuery::Click("tutorial_close"));
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"tutorial off"});
  ShowInMatchTutorial(*panels, false);
  EXPECT_FLOAT_EQ(BRELGUIX::CWidget(CStageGameTutorial::PageWidget(1)).GetAbsSize().x, before.x);
  EXPECT_TRUE(host.worldInput);
  ShowInMatchTutorial(*panels, true);
  EXPECT_EQ(b->Page(), 0);  // the next opening starts at the cover
}

// The open book closes by Escape as by its close button; the practice
// panel's tutorial button opens it again once it is closed.
TEST_F(Tutorial, EscapeClosesTheOpenBook) {
  ASSERT_NE(Book(), nullptr);
  TakeCalls();
  EXPECT_EQ(panels->OnKeyboardKeyDown(Key(BREL_EVT_KEY_DOWN, 1)), 0);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"tutorial off"});
  ShowInMatchTutorial(*panels, false);
  EXPECT_TRUE(GuiQuery::Click("game_practice_tutorial"));
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"tutorial on"});
}

// A player's click on the blinking corner takes some frames between the
// press and the release: the corner under the pointer stays still meanwhile
// (its twin would otherwise take the release and the turn be lost).
TEST_F(Tutorial, TheCornerUnderThePointerHoldsStillForItsClick) {
  CStageGameTutorial* b = Book();
  ASSERT_NE(b, nullptr);
  std::string shown;
  for (int i = 0; i < 200 && shown.empty(); ++i) {
    for (const char* c : {"tutorial_pageright_nor01", "tutorial_pageright_nor02"})
      if (GuiQuery::IsVisible(c)) shown = c;
    if (shown.empty()) panels->Update();
  }
  ASSERT_FALSE(shown.empty());
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre(shown, x, y));
  BRELGUIX::InjectMousePosition(x, y);
  BRELGUIX::InjectMouseButtonDown(0);
  for (int i = 0; i < 30; ++i) panels->Update();
  EXPECT_TRUE(GuiQuery::IsVisible(shown));
  BRELGUIX::InjectMouseButtonUp(0);
  Flip();
  EXPECT_EQ(b->Page(), 2);
  // Off the book again, the corners take up their blink.
  BRELGUIX::InjectMousePosition(2, 2);
  const bool right1 = GuiQuery::IsVisible("tutorial_pageright_nor01");
  bool changed = false;
  for (int i = 0; i < 200 && !changed; ++i) {
    panels->Update();
    changed = GuiQuery::IsVisible("tutorial_pageright_nor01") != right1;
  }
  EXPECT_TRUE(changed);
}

// The book opens over the practice's item bar at the bottom of the screen:
// every control that turns its pages, and every hint arrow beside them,
// stays clear of the bar's slots, and the pages' text still fits above them.
TEST_F(Tutorial, TheTurningControlsStayClearOfTheItemBar) {
  ASSERT_NE(Book(), nullptr);
  const BRELGUI::SRect bar = WidgetRect("game_item_bar");
  ASSERT_GT(bar.w * bar.h, 0.0f);
  for (const char* name : {"tutorial_prev", "tutorial_next", "tutorial_back0", "tutorial_back1", "tutorial_back2",
                           "tutorial_next0", "tutorial_next1", "tutorial_next2", "tutorial_pageleft_nor01",
                           "tutorial_pageright_nor01"}) {
    const BRELGUI::SRect r = WidgetRect(name);
    EXPECT_GT(r.w * r.h, 0.0f) << name;
    EXPECT_FALSE(RectsMeet(r, bar)) << name << " at " << r.x << ", " << r.y << " over the item bar at " << bar.y;
  }
  for (int page : {0, 27}) {
    const BRELGUI::SRect p = WidgetRect(CStageGameTutorial::PageWidget(page));
    EXPECT_LE(p.y + p.h, WidgetRect("tutorial_prev").y) << page;
  }
}

// Every chapter's tab says its chapter in a word that fits on it, stands
// on the screen clear of the item bar, and takes its click where it sticks
// out past the book's edge.
TEST_F(Tutorial, EveryTabNamesItsChapterAndOpensItWhereItSticksOut) {
  CStageGameTutorial* b = Book();
  ASSERT_NE(b, nullptr);
  const BRELGUI::SRect book = WidgetRect("tutorial_book"), bar = WidgetRect("game_item_bar");
  const float sw = static_cast<float>(GuiServices().GetScreenWidth()), sh = static_cast<float>(GuiServices().GetScreenHeight());
  const struct {
    const char* tab;
    const char16_t* word;
    int page;
  } cases[] = {
      {"tutorial_label_control", u"Controls", 2}, {"tutorial_label_fury", u"Fury", 8},
      {"tutorial_label_action", u"Kicks", 10},    {"tutorial_label_item", u"Items", 14},
      {"tutorial_label_sp", u"Specials", 16},     {"tutorial_label_npc", u"People", 18},
      {"tutorial_label_camera", u"Camera", 20},   {"tutorial_label_ground", u"Pitch", 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(c.tab);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetText(), c.word);
    ASSERT_NE(w->GetFont(), nullptr);
    const BRELGUI::SRect r = WidgetRect(c.tab);
    EXPECT_LT(w->GetFont()->GetTextExtent(w->GetText()) + 4.0f, r.w);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= sw && r.y + r.h <= sh) << r.x << ", " << r.y;
    EXPECT_FALSE(RectsMeet(r, bar));
    ASSERT_GT(r.x + r.w, book.x + book.w + 4.0f);
    // Its part beyond the book.
    BRELGUIX::InjectMousePosition((book.x + book.w + r.x + r.w) / 2, r.y + r.h / 2);
    BRELGUIX::InjectMouseButtonDown(0);
    BRELGUIX::InjectMouseButtonUp(0);
    panels->Update();
    EXPECT_EQ(b->Page(), c.page);
  }
}

// The camera chapter teaches the keys the match answers (the camera has no
// buttons on the screen).
TEST_F(Tutorial, TheCameraChapterNamesTheCameraKeys) {
  ASSERT_NE(Book(), nullptr);
  const std::u16string text = GuiQuery::FindWidget("gui_tutorial_camera01_left_text")->GetText() +
                              GuiQuery::FindWidget("gui_tutorial_camera01_right_text")->GetText();
  for (const char16_t* key : {u"F1", u"F2", u"Home", u"mouse wheel", u"edge"})
    EXPECT_NE(text.find(key), std::u16string::npos) << std::string(key, key + std::char_traits<char16_t>::length(key));
  EXPECT_EQ(text.find(u"button"), std::u16string::npos);
}

// The book's first control spread teaches the control in use, the one it
// turns to; the other control's spread stays behind it. Each page says
// which control it teaches and names the keys of the bindings (the
// shipped texts).
TEST_F(Tutorial, TheControlSpreadTeachesTheControlInUse) {
  auto table = std::make_shared<yb::ResourceLibrary>();
  ASSERT_TRUE(table->LoadFile(std::string(YB_SOURCE_DIR) + "/Resource/language/Lang_english.dll"));
  int32_t control = 1;
  SGuiServices s = GuiServices();
  s.GetResString = [table](int id) {
    char16_t buf[512] = {};
    table->LoadStringW(static_cast<uint32_t>(id), buf, 512);
    return std::u16string(buf);
  };
  s.GetOption = [&control](int index) { return index == 0 ? control : 0; };
  struct SRestore {
    ~SRestore() { ResetGuiServices(); }
  } restore;
  SetGuiServices(s);
  struct Case {
    const char* name;
    int32_t control;
    const char* pictures[2];  // of the spread turned to
    const char* texts[2];     // what its pages begin with
    const char* behind;       // what the spread behind it begins with
  } cases[] = {
      {"keyboard",
       1,
       {"set:tutorial_02 image:control02_left", "set:tutorial_02 image:control02_right"},
       {"Keyboard control. Arrows / WASD run your player", "Space kicks the ball"},
       "Mouse control."},
      {"mouse",
       0,
       {"set:tutorial_02 image:control01_left", "set:tutorial_02 image:control01_right"},
       {"Mouse control. Hold the left mouse button", "Right click: a shot"},
       "Keyboard control."},
  };
  CStageGameTutorial* b = Book();
  ASSERT_NE(b, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control = c.control;
    ShowInMatchTutorial(*panels, false);
    ShowInMatchTutorial(*panels, true);
    EXPECT_EQ(b->ControlTaught(), c.control);
    ASSERT_TRUE(GuiQuery::Click("tutorial_label_control"));
    EXPECT_EQ(b->Page(), 2);
    for (int i = 0; i < 2; ++i) {
      const std::string page = CStageGameTutorial::PageWidget(2 + i);
      EXPECT_EQ(GuiQuery::GetProperty(page + "_picture", "Image"), c.pictures[i]);
      EXPECT_EQ(GuiQuery::GetText(page + "_text").rfind(c.texts[i], 0), 0u) << GuiQuery::GetText(page + "_text");
    }
    EXPECT_EQ(GuiQuery::GetText(std::string(CStageGameTutorial::PageWidget(4)) + "_text").rfind(c.behind, 0), 0u);
    EXPECT_EQ(GuiQuery::GetText(std::string(CStageGameTutorial::PageWidget(6)) + "_text").rfind("Alt passes", 0), 0u);
  }
}
