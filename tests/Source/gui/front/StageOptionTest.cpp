// The options screen's pages against a recorded option block, and the
// quick-chat texts in their INI file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWindow.h"
#include "Source/gui/GuiStateFixture.h"
#include "Source/gui/WidgetRects.h"
#include "Platform/ProfileFile.h"
#include "gui/community/ShortMessages.h"
#include "gui/front/StageOption.h"

namespace fs = std::filesystem;

namespace {

// An in-memory option client for the screen under test. Stores, volume and resolution changes,
// leaving and quitting all go into one log, so a test can compare their order as well as their
// values. Saving is counted apart in saves and stays out of that log.
struct COptionRecorder : IOptionClient {
  // Indices must stay within 0 to 5, since the accessors do no range check. The tests below reach
  // control at 0, shadow at 1, music at 2, effects at 3 and antialiasing at 5.
  int options[6] = {0, 1, 7, 6, 2, 1};
  // These differ from the stored values in each slot but 4, so a test can tell a restored default
  // from a value that was merely left alone: music is 7 when stored and 5 by default.
  int defaults[6] = {1, 0, 5, 4, 2, 0};
  std::vector<std::string> calls;
  int Option(int i) const override { return options[i]; }
  int DefaultOption(int i) const override { return defaults[i]; }
  void StoreOption(int i, int v) override {
    options[i] = v;
    calls.push_back("store " + std::to_string(i) + "=" + std::to_string(v));
  }
  void SetVolumes(int m, int e) override { calls.push_back("volumes " + std::to_string(m) + " " + std::to_string(e)); }
  // True means the text passed. Otherwise the first "bad" is masked in place with three stars and
  // the result is false: "a bad word" has its match at 2 and becomes "a *** word".
  bool FilterText(std::u16string& t) override {
    const size_t p = t.find(u"bad");
    if (p == std::u16string::npos) return true;
    t.replace(p, 3, u"***");
    return false;
  }
  int Resolution() const override { return resolution; }
  int ResolutionCount() const override { return resolutions; }
  // Keeps the new index as well as logging it, so a page opened later sees the resolution as
  // already in play.
  void SetResolution(int r) override {
    resolution = r;
    calls.push_back("resolution " + std::to_string(r));
  }
  // Index 1 of three, so the valid choices are 0 to 2 and there is a neighbour to pick on either
  // side.
  int resolution = 1, resolutions = 3;
  void LeaveToCharacterSelection() override { calls.push_back("leave"); }
  void Quit() override { calls.push_back("quit"); }
  // Counts the attempt even when it is set to fail, so a test can tell a save that failed from one
  // that was never tried.
  bool SaveOptions() override {
    ++saves;
    return saveWorks;
  }
  int saves = 0;
  bool saveWorks = true;
};

class StageOptionTest : public GuiStateTest {
 protected:
  // The client and the services are installed before the stage opens, so what it reads on opening
  // already comes from them.
  void SetUp() override {
    GuiStateTest::SetUp();
    SetOptionClient(&client);
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("yb_option_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A copy of the services in force: two entries are replaced below and the others stay as they
    // were.
    SGuiServices s = GuiServices();
    const std::string folder = dir.string();
    // The folder is captured by value because the lambda outlives this function. Widening it char
    // by char holds only for an ASCII path.
    s.GetAppDataFolder = [folder] { return std::u16string(folder.begin(), folder.end()); };
    // An id missing from the table gives an empty text. Id 0 is the INI file's name, 3701 to 3709
    // are the nine quick-chat defaults, and 4741 is a format that takes a number.
    s.GetResString = [](int id) -> std::u16string {
      static const std::map<int, std::u16string> kTexts = {
          {0, u"//short message.ini"}, {2500, u"Your input has prohibited words."},
          {3701, u"Pass!"}, {3702, u"Shoot!"}, {3703, u"Nice!"}, {3704, u"Thanks!"}, {3705, u"Sorry!"},
          {3706, u"Watch out!"}, {3707, u"Defence!"}, {3708, u"Offence!"}, {3709, u"Cheer up!"},
          {4665, u"Settings saved."}, {4666, u"Not written."}, {4740, u"Off"}, {4741, u"%dx"}};
      auto it = kTexts.find(id);
      return it == kTexts.end() ? u"" : it->second;
    };
    SetGuiServices(s);
    gui->OpenOptionStage();
    option = dynamic_cast<CStageOption*>(gui->GetStage(GUI_STAGE_OPTION));
    // A fatal failure here keeps the test body from running, so the tests use the pointer without
    // checking it again.
    ASSERT_NE(option, nullptr);
  }
  // The client is a member of this fixture, so the screen is detached from it before it is
  // destroyed. The folder goes last, after the base has shut down.
  void TearDown() override {
    SetOptionClient(nullptr);
    GuiStateTest::TearDown();
    fs::remove_all(dir);
  }
  // Pages open through the main menu's buttons, so a test leaves one page by Confirm or Cancel
  // before opening the next. A failed assertion ends only this helper, not the test that called
  // it.
  void OpenPage(int page) { ASSERT_TRUE(GuiQuery::Click("gui_option_main_optiontype" + std::to_string(page) + "_button")); }
  COptionRecorder client;
  fs::path dir;
  CStageOption* option = nullptr;
};

TEST_F(StageOptionTest, UnmutingRestoresTheSettingsVolumeNotTheEarlierOne) {
  OpenPage(2);
  EXPECT_EQ(option->PendingMusic(), 7);
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype2_bgmmute"));
  EXPECT_EQ(option->PendingMusic(), 0);
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype2_confirm"));
  // Confirm writes both volumes, the untouched effects too, and then applies the pair in one call.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"store 2=0", "store 3=6", "volumes 0 6"}));
  OpenPage(2);
  // No mute flag was stored: the box is ticked on reopening because the stored volume is 0. The
  // earlier 7 is therefore gone, and unmuting has only the default to fall back on.
  EXPECT_TRUE(BRELGUIX::CCheckboxWidget("gui_option_optiontype2_bgmmute").IsSelected());
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype2_bgmmute"));
  EXPECT_EQ(option->PendingMusic(), 5);  // BGMSound's default, not 7
}

// The chosen control's name stands on its dark block: light words there,
// dark ones on the bare panel, whichever is chosen.
TEST_F(StageOptionTest, TheChosenControlsNameIsLightOnItsDarkBlock) {
  OpenPage(0);
  // The stored control is 0, so the first click moves away from it, the second comes back and the
  // third leaves again. A name that kept its light colour after losing the choice would show up.
  for (int chosen : {1, 0, 1}) {
    SCOPED_TRACE(chosen);
    ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype0_type" + std::to_string(chosen)));
    for (int t = 0; t < 2; ++t) {
      const std::string box = "gui_option_optiontype0_type" + std::to_string(t);
      EXPECT_EQ(GuiQuery::IsVisible(box + "_bg"), t == chosen);
      EXPECT_EQ(GuiQuery::GetProperty(box, "TextColour"), t == chosen ? "FFFFFFFF" : "FF000000") << box;
    }
  }
}

// Default changes only the pending values, 7 to 5 and 6 to 4. The client hears of nothing until
// Confirm, which is why Cancel leaves the log empty.
TEST_F(StageOptionTest, DefaultThenCancelChangesNothing) {
  OpenPage(2);
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype2_default"));
  EXPECT_EQ(option->PendingMusic(), 5);
  EXPECT_EQ(option->PendingEffects(), 4);
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype2_cancel"));
  EXPECT_TRUE(client.calls.empty());
  EXPECT_EQ(option->Page(), CStageOption::kNone);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_option_main"));
}

TEST_F(StageOptionTest, GraphicsPageStoresShadowAntialiasingAndTheToonSwitch) {
  OpenPage(1);
  BRELGUIX::CScrollbarWidget("gui_option_optiontype1_scrollbar").SetScrollPosition(3.0f);
  EXPECT_EQ(option->PendingAntialiasing(), 3);
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype1_shadow_v"));
  EXPECT_FALSE(option->PendingShadow());
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype1_confirm"));
  // No resolution entry appears, as that choice was not touched.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"store 1=0", "store 5=3"}));
  // This switch is logged by the gui services and not by the option client, so it is looked for in
  // the other list.
  EXPECT_NE(std::find(svc.calls.begin(), svc.calls.end(), "option 4=2"), svc.calls.end());  // the toon switch
  // A control type beyond the two boxes falls back to the default.
  client.options[0] = 7;
  OpenPage(0);
  EXPECT_EQ(option->PendingControl(), 1);
}

// The graphics page's resolution boxes: the ones the screen offers show, the
// one in play ticked; a click picks one (not one the screen lacks), Confirm
// applies a change once, Cancel and an unchanged choice apply nothing.
TEST_F(StageOptionTest, GraphicsPageChoosesAmongTheOfferedResolutions) {
  auto res = [](int i) { return "gui_option_optiontype1_res" + std::to_string(i); };
  OpenPage(1);
  EXPECT_EQ(option->PendingResolution(), 1);
  // One box more than the three offered: the fourth exists as a widget but must stay hidden and
  // unticked.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GuiQuery::IsVisible(res(i)), i < 3);
    EXPECT_EQ(BRELGUIX::CCheckboxWidget(res(i)).IsSelected(), i == 1);
  }
  ASSERT_TRUE(GuiQuery::Click(res(2)));
  EXPECT_EQ(option->PendingResolution(), 2);
  EXPECT_TRUE(BRELGUIX::CCheckboxWidget(res(2)).IsSelected());
  EXPECT_FALSE(BRELGUIX::CCheckboxWidget(res(1)).IsSelected());
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype1_cancel"));
  EXPECT_TRUE(client.calls.empty());

  OpenPage(1);
  EXPECT_EQ(option->PendingResolution(), 1);  // the cancelled pick is gone
  ASSERT_TRUE(GuiQuery::Click(res(0)));
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype1_confirm"));
  // The stores come first and the resolution last. Shadow and antialiasing are written even though
  // neither changed; only the resolution is compared with the one in play.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"store 1=1", "store 5=1", "resolution 0"}));

  // The recorder now holds resolution 0, so confirming again finds no difference and must not
  // apply it a second time.
  client.calls.clear();
  OpenPage(1);
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype1_confirm"));
  EXPECT_EQ(client.calls, (std::vector<std::string>{"store 1=1", "store 5=1"}));
}

TEST_F(StageOptionTest, KeysCloseOnlyFromTheMainMenuAndTheBoxOpensOnce) {
  BREL_UEvent esc{};
  esc.code = 1;
  OpenPage(0);
  // The key handler returns 0 here and also when it closes the screen below, so only the stage's
  // visibility tells the two apart.
  EXPECT_EQ(option->OnKeyboardKeyUp(esc), 0);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_OPTION));
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype0_cancel"));
  // Quit asks first; a second box cannot open over it.
  ASSERT_TRUE(GuiQuery::Click("gui_option_main_optiontype4_button"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_option_msgbox_yes"));
  // Neither answer stands where Quit game was: a second click there (the
  // pointer has not moved) answers nothing.
  for (const char* answer : {"gui_option_msgbox_yes", "gui_option_msgbox_no"}) {
    const BRELGUI::CWindow* a = GuiQuery::FindWidget(answer);
    const BRELGUI::CWindow* quit = GuiQuery::FindWidget("gui_option_main_optiontype4_button");
    ASSERT_TRUE(a && quit);
    const BRELGUI::SRect r = a->GetAbsRect(), q = quit->GetAbsRect();
    // Two rectangles overlap when each starts before the other ends on both axes. The comparisons
    // are strict, so boxes that merely share an edge pass.
    EXPECT_FALSE(r.x < q.x + q.w && q.x < r.x + r.w && r.y < q.y + q.h && q.y < r.y + r.h) << answer;
  }
  // The first box must survive this call with its own action: the Yes clicked next still quits.
  option->ShowMsgBox(u"other", "", 1, -1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_option_msgbox_yes"));
  ASSERT_TRUE(GuiQuery::Click("gui_option_msgbox_yes"));
  EXPECT_EQ(client.calls, std::vector<std::string>{"quit"});
  EXPECT_EQ(option->OnKeyboardKeyUp(esc), 0);
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_OPTION));
}

// The main menu reads top to bottom: its four pages, then the three ways
// out, closing last (a page's button after Close was easy to miss).
// Confirm answers under the menu it returns to, also when the file could
// not be written; the line goes when a page opens again, and Cancel says
// nothing.
TEST_F(StageOptionTest, ConfirmSavesAndSaysSoUnderTheMenu) {
  const struct {
    int page;
    bool works;
    const char16_t* said;
  } kCases[] = {{0, true, u"Settings saved."}, {1, true, u"Settings saved."}, {2, false, u"Not written."}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.page);
    client.saveWorks = c.works;
    // The count runs on through the three cases, so each is measured against its own start.
    const int before = client.saves;
    OpenPage(c.page);
    // From the second case on, this proves that opening a page clears the line left by the Confirm
    // before it.
    EXPECT_FALSE(GuiQuery::IsVisible("gui_option_main_notice"));
    ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype" + std::to_string(c.page) + "_confirm"));
    EXPECT_EQ(client.saves, before + 1);
    EXPECT_TRUE(GuiQuery::IsVisible("gui_option_main"));
    EXPECT_TRUE(GuiQuery::IsVisible("gui_option_main_notice"));
    EXPECT_EQ(GuiQuery::GetTextW("gui_option_main_notice"), c.said);
    // A line, not a box: the menu under it answers at once.
    EXPECT_FALSE(GuiQuery::IsVisible("gui_option_msgbox_hidelayer"));
    EXPECT_FALSE(RectsMeet(WidgetRect("gui_option_main_notice"), WidgetRect("gui_option_main")));
  }
  OpenPage(0);
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype0_cancel"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_option_main_notice"));
  // The quick-chat page's Confirm answers the same way.
  OpenPage(6);
  // The recorder's save still fails here, left so by the last case, yet the line reads as saved:
  // this page's answer does not hang on SaveOptions.
  ASSERT_TRUE(option->ConfirmMessage());
  EXPECT_EQ(GuiQuery::GetTextW("gui_option_main_notice"), u"Settings saved.");
}

// Each page says which it is, in a title above all its other widgets.
TEST_F(StageOptionTest, EachPageHasATitleAboveItsWidgets) {
  // 3, 4 and 5 are missing because those menu buttons are actions and have no page.
  for (int page : {0, 1, 2, 6}) {
    SCOPED_TRACE(page);
    const std::string name = "gui_option_optiontype" + std::to_string(page);
    OpenPage(page);
    const BRELGUI::CWindow* title = GuiQuery::FindWidget(name + "_title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(GuiQuery::IsVisible(name + "_title"));
    EXPECT_FALSE(title->GetText().empty());
    const BRELGUI::SRect t = title->GetAbsRect();
    EXPECT_TRUE(RectsMeet(t, WidgetRect(name))) << "the title stands off its page";
    for (const BRELGUI::CWindow* w : GuiQuery::FindWidget(name)->GetChildren())
      if (w != title) EXPECT_FALSE(RectsMeet(t, w->GetAbsRect())) << w->GetName() << " lies under the title";
    // Back to the main menu, where the next page's button is.
    ASSERT_TRUE(GuiQuery::Click(name + "_cancel"));
  }
}

// The main menu says what it is too, above its buttons; every page's way
// back without keeping says the same word.
TEST_F(StageOptionTest, MainMenuHasATitleAndEveryPageTheSameCancel) {
  const BRELGUI::CWindow* title = GuiQuery::FindWidget("gui_option_main_title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_option_main_title"));
  EXPECT_FALSE(title->GetText().empty());
  const BRELGUI::SRect t = title->GetAbsRect();
  for (const BRELGUI::CWindow* w : GuiQuery::FindWidget("gui_option_main")->GetChildren())
    if (w != title) EXPECT_GE(w->GetAbsRect().y, t.y + t.h) << w->GetName() << " stands over the title";
  // The first page's word is the reference, and it must not be empty or four blank buttons would
  // agree.
  const std::u16string cancel = GuiQuery::GetTextW("gui_option_optiontype0_cancel");
  EXPECT_FALSE(cancel.empty());
  for (int page : {1, 2, 6}) EXPECT_EQ(GuiQuery::GetTextW("gui_option_optiontype" + std::to_string(page) + "_cancel"), cancel) << page;
}

// A label stands level with the bar or field it names: its line's middle
// (a static text draws from its top) within a few pixels of the widget's.
TEST_F(StageOptionTest, LabelsStandLevelWithTheirBarsAndFields) {
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"gui_option_optiontype1_aa_text", "gui_option_optiontype1_scrollbar"},
      {"gui_option_optiontype1_aa_value", "gui_option_optiontype1_scrollbar"},
      {"gui_option_optiontype2_text0", "gui_option_optiontype2_scrollbar0"},
      {"gui_option_optiontype2_text1", "gui_option_optiontype2_scrollbar1"}};
  // Nine rows, with key label k beside text field k, both counted from 0.
  for (int k = 0; k < 9; ++k)
    pairs.push_back({"gui_option_optiontype6_key" + std::to_string(k), "gui_option_shortmsg_text" + std::to_string(k)});
  for (const auto& [label, field] : pairs) {
    const BRELGUI::CWindow* l = GuiQuery::FindWidget(label);
    ASSERT_NE(l, nullptr) << label;
    ASSERT_NE(l->GetFont(), nullptr) << label;
    // The line's middle is its top plus half the line spacing: a text area at 100 with a spacing
    // of 16 gives 108, level with a field at 98 that is 20 high.
    const float middle = l->GetTextArea().y + l->GetFont()->GetLineSpacing() / 2;
    const BRELGUI::SRect f = WidgetRect(field);
    EXPECT_NEAR(middle, f.y + f.h / 2, 3.0f) << label << " beside " << field;
  }
}

// The antialiasing bar's value shows beside it and follows it.
TEST_F(StageOptionTest, AntialiasingShowsItsValueBesideTheBar) {
  OpenPage(1);
  // Position 0 has a word of its own; the others show twice the position, so 3 reads 6x.
  const std::pair<float, std::u16string> rows[] = {{0, u"Off"}, {1, u"2x"}, {2, u"4x"}, {3, u"6x"}, {4, u"8x"}};
  for (const auto& [at, text] : rows) {
    BRELGUIX::CScrollbarWidget("gui_option_optiontype1_scrollbar").SetScrollPosition(at);
    EXPECT_EQ(GuiQuery::GetTextW("gui_option_optiontype1_aa_value"), text) << at;
  }
  EXPECT_TRUE(GuiQuery::IsVisible("gui_option_optiontype1_aa_value"));
  EXPECT_FALSE(RectsMeet(WidgetRect("gui_option_optiontype1_aa_value"), WidgetRect("gui_option_optiontype1_scrollbar")));
  // Opening the page shows the stored index at once.
  ASSERT_TRUE(GuiQuery::Click("gui_option_optiontype1_cancel"));
  // Changed while the page is closed, so the value can only come from reading the option again on
  // opening.
  client.options[5] = 2;
  OpenPage(1);
  EXPECT_EQ(GuiQuery::GetTextW("gui_option_optiontype1_aa_value"), u"4x");
}

TEST_F(StageOptionTest, MainMenuListsThePagesBeforeTheActionsAndCloseLast) {
  // The order on screen, not by number: the quick-chat page, 6, stands before the actions 3 and 4,
  // and 5 closes the menu.
  const int order[] = {0, 1, 2, 6, 3, 4, 5};
  // Starts below zero so that a first button at the very top still passes.
  float lastBottom = -1.0f;
  for (int v : order) {
    const std::string name = "gui_option_main_optiontype" + std::to_string(v) + "_button";
    const BRELGUI::CWindow* b = GuiQuery::FindWidget(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(GuiQuery::IsVisible(name)) << name;
    const BRELGUI::SRect r = b->GetAbsRect();
    EXPECT_GE(r.y, lastBottom) << name << " stands above or over the button before it";
    lastBottom = r.y + r.h;
  }
  const BRELGUI::SRect panel = GuiQuery::FindWidget("gui_option_main")->GetAbsRect();
  EXPECT_LE(lastBottom, panel.y + panel.h) << "Close reaches past the menu's panel";
}

// Widgets and the editing list count from 0 but the file's keys from 1: text4 is key 5, and entry
// 2 is key 3 with default text 3703.
TEST_F(StageOptionTest, QuickChatTextsLoadWithDefaultsAndSaveAllOrNothing) {
  OpenPage(6);
  EXPECT_EQ(GuiQuery::GetTextW("gui_option_shortmsg_text0"), u"Pass!");
  EXPECT_EQ(GuiQuery::GetTextW("gui_option_shortmsg_text8"), u"Cheer up!");
  BRELGUIX::CWidget("gui_option_shortmsg_text4").SetTextW(u"a bad word");
  EXPECT_FALSE(option->ConfirmMessage());
  // The masked text is put back into the field, so the player sees what was refused.
  EXPECT_EQ(GuiQuery::GetTextW("gui_option_shortmsg_text4"), u"a *** word");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_option_msgbox_ok"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_option_msgbox_yes"));
  // One refused text holds back all nine, so no file has been created yet.
  EXPECT_FALSE(fs::exists(short_messages::FilePath()));
  ASSERT_TRUE(GuiQuery::Click("gui_option_msgbox_ok"));
  BRELGUIX::CWidget("gui_option_shortmsg_text4").SetTextW(u"Go go!");
  ASSERT_TRUE(option->ConfirmMessage());
  // Reading with "-" as the fallback exposes a missing key. All nine must be there, including the
  // eight never edited.
  for (int k = 1; k <= 9; ++k)
    EXPECT_NE(yb::GetProfileValue("Short Message", std::to_string(k), "-", short_messages::FilePath()), "-") << k;
  EXPECT_EQ(short_messages::Read(5), u"Go go!");
  // A hand-written 13-character text shows the default when edited.
  ASSERT_TRUE(yb::WritePrivateProfileString("Short Message", "3", "1234567890123", short_messages::FilePath()));
  // Plain reading returns the long text whole; only loading for the edit fields replaces it with
  // the default.
  EXPECT_EQ(short_messages::Read(3), u"1234567890123");
  EXPECT_EQ(short_messages::LoadForEditing()[2], u"Nice!");
}

TEST(ProfileFileWrite, KeepsOtherLinesAndReplacesTheKeyCaseInsensitively) {
  const fs::path p = fs::temp_directory_path() / ("yb_profile_" + std::to_string(::getpid()) + ".ini");
  {
    // The inner block closes the stream, so the text is on disk before the first write reads the
    // file.
    std::ofstream f(p);
    // The section under test stands between two others, and its first key has spaces around the
    // equals sign, which matching must ignore.
    f << "; comment\n[Other]\nA=1\n[Short Message]\n1 = old\n2=two\n[Last]\nZ=9\n";
  }
  ASSERT_TRUE(yb::WritePrivateProfileString("short message", "1", "new", p.string()));
  // A new key for a section that is not the last: it has to land ahead of [Last], and the reads
  // below check both sections.
  ASSERT_TRUE(yb::WritePrivateProfileString("Short Message", "3", "three", p.string()));
  // Neither section nor key exists yet, so both are created.
  ASSERT_TRUE(yb::WritePrivateProfileString("Fresh", "k", "v", p.string()));
  EXPECT_EQ(yb::GetProfileValue("Short Message", "1", "", p.string()), "new");
  EXPECT_EQ(yb::GetProfileValue("Short Message", "2", "", p.string()), "two");
  EXPECT_EQ(yb::GetProfileValue("Short Message", "3", "", p.string()), "three");
  EXPECT_EQ(yb::GetProfileValue("Other", "A", "", p.string()), "1");
  EXPECT_EQ(yb::GetProfileValue("Last", "Z", "", p.string()), "9");
  EXPECT_EQ(yb::GetProfileValue("Fresh", "k", "", p.string()), "v");
  fs::remove(p);
}

}  // namespace
