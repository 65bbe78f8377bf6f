#include <array>
#include <filesystem>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "FakeInMatchHost.h"
#include "gui/hud/InMatchScreens.h"
#include "gui/hud/StageGameOption.h"
#include "gui/hud/StageGamePractice.h"

using V = std::vector<std::string>;

TEST_F(InMatchTest, PracticeGoalDigitsAndTheStopQuestion) {
  host.kind = 2;
  CInMatchPanels& p = Build();
  auto* pr = static_cast<CStageGamePractice*>(p.Get(CInMatchPanels::kPanel3));
  ASSERT_NE(pr, nullptr);
  EXPECT_EQ(GuiQuery::GetProperty("game_practice_1_2", "Image"), "set:practice_01 image:0");
  pr->AddGoal();
  EXPECT_EQ(GuiQuery::GetProperty("game_practice_1_2", "Image"), "set:practice_01 image:1");
  for (int i = 0; i < 9; ++i) pr->AddGoal();
  EXPECT_FALSE(GuiQuery::IsVisible("game_practice_1_2"));
  EXPECT_EQ(GuiQuery::GetProperty("game_practice_2_2", "Image"), "set:practice_01 image:1");
  EXPECT_EQ(GuiQuery::GetProperty("game_practice_2_1", "Image"), "set:practice_01 image:0");
  for (int i = 0; i < 113; ++i) pr->AddGoal();
  EXPECT_EQ(GuiQuery::GetProperty("game_practice_3_0", "Image"), "set:practice_01 image:1");
  EXPECT_EQ(GuiQuery::GetProperty("game_practice_3_1", "Image"), "set:practice_01 image:2");
  EXPECT_EQ(GuiQuery::GetProperty("game_practice_3_2", "Image"), "set:practice_01 image:3");
  // The question consumes key releases until answered.
  EXPECT_TRUE(GuiQuery::Click("game_practice_stop"));
  EXPECT_TRUE(pr->QuestionOpen());
  EXPECT_EQ(pr->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 30)), 0);
  EXPECT_TRUE(GuiQuery::Click("game_practice_message_no"));
  EXPECT_EQ(pr->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 30)), 1);
  EXPECT_TRUE(GuiQuery::Click("game_practice_stop"));
  EXPECT_TRUE(GuiQuery::Click("game_practice_message_yes", 1));
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(GuiQuery::Click("game_practice_message_yes"));
  EXPECT_EQ(TakeCalls(), V{"end 1"});
  // The tutorial button asks the mode.
  EXPECT_TRUE(GuiQuery::Click("game_practice_tutorial"));
  EXPECT_EQ(TakeCalls(), V{"tutorial on"});
}

// The count reads as the goals scored: a caption beside the digits, left
// of them and clear of them, and digits that read left to right.
TEST_F(InMatchTest, PracticeGoalCountIsCaptionedAndReadsLeftToRight) {
  host.kind = 2;
  CInMatchPanels& p = Build();
  auto* pr = static_cast<CStageGamePractice*>(p.Get(CInMatchPanels::kPanel3));
  ASSERT_NE(pr, nullptr);
  p.Show(CInMatchPanels::kPanel3, true);
  EXPECT_TRUE(GuiQuery::IsVisible("game_practice_goals_label"));
  EXPECT_EQ(GuiQuery::GetText("game_practice_goals_label"), "Goals");
  const auto box = [](const char* name) {
    const BRELGUIX::CWidget w(name);
    const auto at = w.GetAbsPosition(), size = w.GetAbsSize();
    return std::array<float, 4>{at.x, at.y, at.x + size.x, at.y + size.y};
  };
  const auto caption = box("game_practice_goals_label");
  // Goals to reach, the widgets that show them from the left, the digits.
  const struct {
    int goals;
    std::vector<const char*> widgets;
    std::string digits;
  } cases[] = {
      {7, {"game_practice_1_2"}, "7"},
      {42, {"game_practice_2_2", "game_practice_2_1"}, "42"},
      {305, {"game_practice_3_0", "game_practice_3_1", "game_practice_3_2"}, "305"},
  };
  for (const auto& c : cases) {
    while (pr->Goals() < static_cast<uint32_t>(c.goals)) pr->AddGoal();
    float left = caption[2];
    std::string read;
    for (const char* w : c.widgets) {
      EXPECT_TRUE(GuiQuery::IsVisible(w)) << c.goals << " " << w;
      const auto b = box(w);
      EXPECT_GE(b[0], left) << c.goals << " " << w << " overlaps what stands left of it";
      EXPECT_LT(b[1], caption[3]) << w;
      EXPECT_GT(b[3], caption[1]) << w;
      left = b[2];
      const std::string image = GuiQuery::GetProperty(w, "Image");
      read += image.substr(image.size() - 1);
    }
    EXPECT_EQ(read, c.digits) << c.goals;
  }
}

TEST_F(InMatchTest, PracticeGoalsComeFromTheMatch) {
  host.kind = 2;
  CInMatchPanels& p = Build();
  auto* pr = static_cast<CStageGamePractice*>(p.Get(CInMatchPanels::kPanel3));
  NotifyInMatchGoal(p, 0);
  NotifyInMatchGoal(p, 1);
  EXPECT_EQ(pr->Goals(), 2u);
  p.Show(CInMatchPanels::kPanel3, true);  // a new show does not reset the count
  EXPECT_EQ(pr->Goals(), 2u);
}

namespace {
CStageGameOption* Options(CInMatchPanels& p) { return static_cast<CStageGameOption*>(p.Get(CInMatchPanels::kOptions)); }
}  // namespace

TEST_F(InMatchTest, OptionsOpenWithEscAndCloseFromTheMainMenuOnly) {
  CInMatchPanels& p = Build();
  EXPECT_FALSE(p.IsShown(CInMatchPanels::kOptions));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1));
  ASSERT_TRUE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_FALSE(host.worldInput);
  EXPECT_TRUE(GuiQuery::Click("game_option_main_optiontype2_button"));
  EXPECT_EQ(Options(p)->Page(), 2);
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1));  // consumed by the screen: stays
  EXPECT_TRUE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype2_cancel"));
  // Key events are the screen's while it shows: the bar below sees none.
  EXPECT_EQ(p.OnKeyboardKeyDown(Key(BREL_EVT_KEY_DOWN, 44)), 0);
  // From the main menu Esc closes it again.
  EXPECT_EQ(p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1)), 0);
  EXPECT_FALSE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_TRUE(host.worldInput);
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1));
  ASSERT_TRUE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_TRUE(GuiQuery::Click("game_option_main_optiontype5_button"));
  EXPECT_FALSE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_TRUE(host.worldInput);
  // The mode hears each opening and closing (a mission pauses its
  // process), and where it refuses (a mission's guide) Esc opens nothing.
  EXPECT_EQ(host.optionsShown, (std::vector<bool>{true, false, true, false}));
  host.optionsMayOpen = false;
  EXPECT_EQ(p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1)), 1);
  EXPECT_FALSE(p.IsShown(CInMatchPanels::kOptions));
}

// A mission lets the player leave through the options' quit button, and
// only through its question: No keeps the match, Yes quits. Every other
// mode greys the button and says under it why, with its own way out: a
// room match's (with computer players on every other seat too) is the
// match's Left Shift+Esc, which quits the game.
// Quitting from the options asks first: a mission's quit, or in a room
// match (not its replay) the leave of the match with its room, whose
// question and the note under the button say what it costs, shown in place
// of the menu; yes closes the options and sends the leave. The other modes grey it, their note naming
// their own way out.
TEST_F(InMatchTest, OptionsQuitLeavesAMissionOrARoomMatchAndAsksFirst) {
  const char* const notes[] = {"game_option_main_quit_room", "game_option_main_quit_practice",
                               "game_option_main_quit_quest"};
  const struct {
    int kind;
    bool replay;
    const char* note;      // the one shown, none in a mission
    const char* says;      // a piece of its text
    const char* question;  // asked on the click; none: the button is greyed
    const char* label;     // the button's
    const char* yes;       // what the yes does
  } cases[] = {{1, false, notes[0], "no result for this match", "#4141", "#4140", "leave room"},
               {1, true, notes[0], "no result for this match", nullptr, "Quit game", nullptr},
               {2, false, notes[1], "use Stop on the practice screen", nullptr, "Quit game", nullptr},
               {3, false, nullptr, nullptr, "#1900", "Quit game", "quit"},
               {4, false, notes[2], "use Give up on the objectives panel", nullptr, "Quit game", nullptr}};
  for (const auto& c : cases) {
    const int kind = c.kind;
    SCOPED_TRACE(std::to_string(kind) + (c.replay ? " replay" : ""));
    host.kind = kind;
    host.replay = c.replay;
    CInMatchPanels& p = Build();
    p.Show(CInMatchPanels::kOptions, true);
    ASSERT_TRUE(p.IsShown(CInMatchPanels::kOptions));
    TakeCalls();
    for (const char* n : notes) EXPECT_EQ(GuiQuery::IsVisible(n), c.note && std::string(n) == c.note) << n;
    if (c.note) EXPECT_NE(GuiQuery::GetText(c.note).find(c.says), std::string::npos) << GuiQuery::GetText(c.note);
    EXPECT_EQ(GuiQuery::GetText("game_option_main_optiontype4_button"), c.label);
    if (!c.question) {
      EXPECT_FALSE(GuiQuery::IsEnabled("game_option_main_optiontype4_button"));
      panels.reset();
      BRELGUI::CGuiSystem::Get().Reset();
      continue;
    }
    ASSERT_TRUE(GuiQuery::IsEnabled("game_option_main_optiontype4_button"));
    ASSERT_TRUE(GuiQuery::Click("game_option_main_optiontype4_button"));
    EXPECT_TRUE(GuiQuery::IsVisible("game_option_msgbox_hidelayer"));
    EXPECT_EQ(GuiQuery::GetText("game_option_msgbox_text"), c.question);
    EXPECT_TRUE(GuiQuery::IsVisible("game_option_msgbox_yes"));
    EXPECT_FALSE(GuiQuery::IsVisible("game_option_msgbox_ok"));
    // The question alone on screen, not over the menu it came from; No
    // brings the menu back.
    EXPECT_FALSE(GuiQuery::IsVisible("game_option_main"));
    EXPECT_TRUE(GuiQuery::Click("game_option_msgbox_no"));
    EXPECT_FALSE(GuiQuery::IsVisible("game_option_msgbox_hidelayer"));
    EXPECT_TRUE(GuiQuery::IsVisible("game_option_main"));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(p.IsShown(CInMatchPanels::kOptions));
    // Esc on the question is its No (the menu back, the options open); a
    // second Esc, from the menu, closes them.
    ASSERT_TRUE(GuiQuery::Click("game_option_main_optiontype4_button"));
    EXPECT_EQ(p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1)), 0);
    EXPECT_FALSE(GuiQuery::IsVisible("game_option_msgbox_hidelayer"));
    EXPECT_TRUE(GuiQuery::IsVisible("game_option_main"));
    EXPECT_TRUE(p.IsShown(CInMatchPanels::kOptions));
    EXPECT_TRUE(TakeCalls().empty());
    ASSERT_TRUE(GuiQuery::Click("game_option_main_optiontype4_button"));
    EXPECT_TRUE(GuiQuery::Click("game_option_msgbox_yes"));
    EXPECT_EQ(TakeCalls(), V{c.yes});
    // The leave goes back to the pitch, the options closed, for the end's
    // notice to stand over the match.
    if (kind == 1) EXPECT_FALSE(p.IsShown(CInMatchPanels::kOptions));
    panels.reset();
    BRELGUI::CGuiSystem::Get().Reset();
  }
}

// The options stand on top of every screen of the match when they open,
// also of one loaded after them (a mission's screen comes with its first
// frame, its objective text with it): they are drawn after it (a window's
// children are drawn first to last), and a click on their buttons reaches
// them.
TEST_F(InMatchTest, OptionsOpenOverAScreenLoadedAfterThem) {
  const auto drawnAt = [](const std::string& parent, const std::string& child) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(parent);
    if (w == nullptr) return -1;
    const auto& kids = w->GetChildren();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i]->GetName() == child) return static_cast<int>(i);
    return -1;
  };
  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    host.kind = kind;
    CInMatchPanels& p = Build();
    BRELGUIX::CWidget later("Brel/FacStaticImage", "later_screen");
    BRELGUIX::CWidget(p.RootName().c_str()).AddChild(later);
    ASSERT_GT(drawnAt(p.RootName(), "later_screen"), drawnAt(p.RootName(), "gui_game_option"));
    p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1));
    ASSERT_TRUE(p.IsShown(CInMatchPanels::kOptions));
    EXPECT_GT(drawnAt(p.RootName(), "gui_game_option"), drawnAt(p.RootName(), "later_screen"));
    EXPECT_TRUE(GuiQuery::Click("game_option_main_optiontype1_button"));
    EXPECT_EQ(Options(p)->Page(), 1);
    panels.reset();
    BRELGUI::CGuiSystem::Get().Reset();
  }
}

// Closing from code (a mission's process that ends under them) follows
// Esc: from the main menu only, match input back, and the mode is not told
// (it resumed its process itself).
TEST_F(InMatchTest, OptionsCloseFromCodeOnlyFromTheMainMenu) {
  CInMatchPanels& p = Build();
  EXPECT_FALSE(p.CloseOptions());  // not shown
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1));
  ASSERT_TRUE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_TRUE(GuiQuery::Click("game_option_main_optiontype1_button"));
  EXPECT_FALSE(p.CloseOptions());  // a page open: it stays
  EXPECT_TRUE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_FALSE(host.worldInput);
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype1_cancel"));
  EXPECT_TRUE(p.CloseOptions());
  EXPECT_FALSE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_TRUE(host.worldInput);
  EXPECT_EQ(host.optionsShown, (std::vector<bool>{true}));
}

TEST_F(InMatchTest, OptionsSoundPageMuteAndConfirm) {
  host.options = {{2, 5}, {3, 12}};  // SE above 9 falls back to the default
  CInMatchPanels& p = Build();
  p.Show(CInMatchPanels::kOptions, true);
  CStageGameOption* o = Options(p);
  o->OpenPage(2);
  EXPECT_EQ(o->Value(2), 5);
  EXPECT_EQ(o->Value(3), 7);
  // Mute BGM and confirm: 0 stored; unmuting restores the default, not 5.
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype2_bgmmute"));
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype2_confirm"));
  EXPECT_EQ(TakeCalls(), (V{"option 2=0", "option 3=7", "volumes 0 7"}));
  o->OpenPage(2);
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype2_bgmmute"));
  EXPECT_EQ(o->Value(2), 7);
  // Cancel applies nothing; reopening shows the stored values again.
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype2_cancel"));
  EXPECT_TRUE(TakeCalls().empty());
  o->OpenPage(2);
  EXPECT_EQ(o->Value(2), 0);
}

TEST_F(InMatchTest, OptionsControlAndGraphicsPages) {
  host.options = {{0, 1}, {1, 0}, {4, 0}, {5, 9}};
  CInMatchPanels& p = Build();
  p.Show(CInMatchPanels::kOptions, true);
  CStageGameOption* o = Options(p);
  o->OpenPage(0);
  EXPECT_EQ(GuiQuery::GetProperty("game_option_optiontype0_type1", "Selected"), "True");
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype0_type0"));
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype0_confirm"));
  EXPECT_EQ(TakeCalls(), V{"option 0=0"});
  // Confirm comes back to the main menu, the options still over the match,
  // and a line under the menu says the values were taken.
  EXPECT_TRUE(p.IsShown(CInMatchPanels::kOptions));
  EXPECT_TRUE(o->IsMainVisible());
  EXPECT_TRUE(GuiQuery::IsVisible("game_option_main_applied"));
  EXPECT_EQ(GuiQuery::GetTextW("game_option_main_applied_text"), u"#3909");
  {
    const BRELGUI::SRect menu = GuiQuery::FindWidget("game_option_main")->GetAbsRect();
    const BRELGUI::SRect note = GuiQuery::FindWidget("game_option_main_applied")->GetAbsRect();
    EXPECT_GE(note.y, menu.y + menu.h);
    EXPECT_LE(note.y + note.h, GuiQuery::FindWidget("gui_game_option")->GetAbsRect().h);
  }
  // The next page drops the line; its Cancel brings none back.
  o->OpenPage(0);
  EXPECT_FALSE(GuiQuery::IsVisible("game_option_main_applied"));
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype0_cancel"));
  EXPECT_FALSE(GuiQuery::IsVisible("game_option_main_applied"));
  EXPECT_TRUE(TakeCalls().empty());
  o->OpenPage(1);
  EXPECT_EQ(o->Value(5), 2);  // antialiasing above 4: the default
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype1_cartoon_v"));
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype1_default"));
  EXPECT_EQ(o->Value(4), 1);
  EXPECT_TRUE(GuiQuery::Click("game_option_optiontype1_confirm"));
  EXPECT_EQ(TakeCalls(), (V{"option 1=1", "option 4=1", "option 5=2"}));
}

TEST_F(InMatchTest, OptionsQuickChatTextsAndForbiddenWords) {
  struct Host : CFakeInMatchHost {
    std::map<int, std::u16string> file;
    std::u16string ShortMessage(int key) const override {
      auto it = file.find(key);
      return it == file.end() ? std::u16string() : it->second;
    }
    bool SaveShortMessage(int key, const std::u16string& t) override {
      file[key] = t;
      return true;
    }
    bool FilterText(std::u16string& t) const override {
      const size_t at = t.find(u"bad");
      if (at == std::u16string::npos) return true;
      t.replace(at, 3, u"***");
      return false;
    }
  } h;
  h.file[1] = u"Over here!";
  h.file[2] = u"far too long a text";
  panels = std::make_unique<CInMatchPanels>(h);
  panels->Build();
  panels->Show(CInMatchPanels::kOptions, true);
  EXPECT_TRUE(GuiQuery::Click("game_option_main_optiontype6_button"));
  EXPECT_EQ(GuiQuery::GetTextW("game_option_shortmsg_text0"), u"Over here!");
  EXPECT_EQ(GuiQuery::GetTextW("game_option_shortmsg_text1"), u"#3702");  // too long: the default
  EXPECT_EQ(GuiQuery::GetTextW("game_option_shortmsg_text8"), u"#3709");  // missing: the default
  BRELGUIX::CWidget("game_option_shortmsg_text3").SetTextW(u"so bad");
  EXPECT_FALSE(Options(*panels)->SaveShortMessages());
  EXPECT_EQ(GuiQuery::GetTextW("game_option_shortmsg_text3"), u"so ***");
  EXPECT_TRUE(GuiQuery::IsVisible("game_option_msgbox_ok"));
  EXPECT_EQ(h.file.size(), 2u);  // nothing written
  EXPECT_TRUE(GuiQuery::Click("game_option_msgbox_ok"));
  EXPECT_TRUE(Options(*panels)->SaveShortMessages());
  EXPECT_EQ(h.file.size(), 9u);
  EXPECT_EQ(h.file[4], u"so ***");
  EXPECT_TRUE(Options(*panels)->IsMainVisible());
  EXPECT_TRUE(GuiQuery::IsVisible("game_option_main_applied"));
}

// Each mode's in-match screens bring their pictures (the menus' schemes
// are gone while a match runs): the shipped scheme of the mode loads with
// the screens, its sets' pictures beside the sets' files under gui/, and
// goes with them.
TEST_F(InMatchTest, EachModesScreensLoadTheirPicturesAndReleaseThem) {
  const struct {
    int kind;
    const char* scheme;
    const char* set;  // one of the mode's own picture sets
  } cases[] = {{1, "Game_Scheme", "option_01"},
               {2, "Practise_Scheme", "practice_01"},
               {3, "Mission_Common_Scheme", "mission_01"},
               {4, "Quest_Scheme", "questsucceed_05"}};
  BRELGUI::CSchemeManager& schemes = BRELGUI::CSchemeManager::Get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    host.kind = c.kind;
    Build();
    EXPECT_TRUE(schemes.IsSchemePresent(c.scheme));
    const BRELGUI::SImageset* set = schemes.GetImageset(c.set);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(std::filesystem::exists(set->folder + set->imageFile)) << set->folder << set->imageFile;
    panels.reset();
    EXPECT_FALSE(schemes.IsSchemePresent(c.scheme));
    EXPECT_EQ(schemes.GetImageset(c.set), nullptr);
  }
}
