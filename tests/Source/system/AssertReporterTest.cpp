// The assertion reporter: the message, the dialog's layout and link, and
// the end of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/render/BrelMovie.h"
#include "Platform/UrlOpener.h"
#include "data/ItemTable.h"
#include "system/AssertDialog.h"
#include "system/AssertHandler.h"

namespace {

TEST(AssertReporter, MessageLayout) {
  EXPECT_EQ(ComposeAssertMessage("p != 0", "no texture", "a.cpp", "Load", 42),
            "ASSERT(p != 0)\n\nno texture\n\nFile:a.cpp\nFunction:Load\nLine:42");
  // Missing texts add nothing; line 0 ends with the digit 0.
  EXPECT_EQ(ComposeAssertMessage("x", nullptr, nullptr, nullptr, 0), "ASSERT(x)\n\n\n\nFile:\nFunction:\nLine:0");
  const std::string big = ComposeAssertMessage("x", "", "f", "g", 4294967295u);
  EXPECT_EQ(big.substr(big.rfind('\n') + 1), "Line:4294967295");
}

TEST(AssertReporter, DialogTextsAndDetailsLayout) {
  CAssertDialog dialog;
  dialog.SetMessage(u"ASSERT(x)");
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.Title(), u"HINT:");
  EXPECT_EQ(dialog.ButtonText(), u"Detail");
  EXPECT_EQ(dialog.Advice().substr(0, 39), u"If you see this message, please try to:");
  EXPECT_FALSE(dialog.DetailsShown());
  EXPECT_FALSE(dialog.IsMessageVisible());
  const SDialogRect full = dialog.FullRect();
  EXPECT_EQ(dialog.WindowRect().Width(), full.Width());
  EXPECT_EQ(dialog.WindowRect().Height(), full.Height() - 148);
  // The hidden part is the details control's height.
  EXPECT_EQ(dialog.DetailsRect().Height(), 148);
  // Centred on an 800 x 600 window.
  EXPECT_EQ(full.left, (800 - full.Width()) / 2);
  dialog.OnDetailButton();
  EXPECT_TRUE(dialog.DetailsShown());
  EXPECT_TRUE(dialog.IsMessageVisible());
  EXPECT_EQ(dialog.WindowRect().Height(), full.Height());
  EXPECT_EQ(dialog.WindowRect().left, full.left);
  dialog.OnDetailButton();
  EXPECT_EQ(dialog.WindowRect().Height(), full.Height() - 148);
  EXPECT_NE(dialog.BoxText().find(u"ASSERT(x)"), std::u16string::npos);
}

// In the game window the dialog runs through the window's runner, opened
// (texts set, details hidden); headless it is the box.
TEST(AssertReporter, TheWindowRunsTheOpenedDialog) {
  int runs = 0;
  bool hiddenAtFirst = false;
  std::u16string title;
  CAssertDialog::SetWindowRunner([&](CAssertDialog& d) {
    ++runs;
    title = d.Title();
    hiddenAtFirst = !d.DetailsShown() && !d.IsMessageVisible();
    d.OnDetailButton();
    return 99;
  });
  std::vector<std::string> boxes;
  BREL_SetMessageBoxCapture([&](const BrelMessageBoxRecord& box) {
    boxes.push_back(box.text);
    return 1;
  });
  CAssertDialog dialog;
  dialog.SetMessage(u"ASSERT(x)");
  EXPECT_EQ(dialog.DoModal(), 99);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(title, u"HINT:");
  EXPECT_TRUE(hiddenAtFirst);
  EXPECT_TRUE(dialog.IsMessageVisible());
  EXPECT_TRUE(boxes.empty());
  CAssertDialog::SetWindowRunner(nullptr);
  EXPECT_EQ(dialog.DoModal(), CAssertDialog::kResourceId);
  EXPECT_EQ(boxes.size(), 1u);
  BREL_SetMessageBoxCapture(nullptr);
}

// The controls' places from the dialog template (dialog units of the 8 pt
// font); the message's place is the part that hides with the details.
TEST(AssertReporter, ControlPlacesInPixels) {
  struct Case {
    int id;
    SDialogRect rect;
  } cases[] = {{CAssertDialog::kTitleId, {23, 11, 257, 28}},
               {CAssertDialog::kDetailButtonId, {243, 101, 306, 125}},
               {CAssertDialog::kMessageId, {11, 135, 306, 283}},
               {999, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const SDialogRect r = CAssertDialog::ControlRect(c.id);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
  CAssertDialog dialog;
  EXPECT_EQ(dialog.DetailsRect().top, CAssertDialog::ControlRect(CAssertDialog::kMessageId).top);
  // The button and the link stay inside the dialog cut short.
  EXPECT_LE(CAssertDialog::ControlRect(CAssertDialog::kDetailButtonId).bottom,
            dialog.FullRect().Height() - CAssertDialog::kDetailsHeight);
  EXPECT_LE(CAssertDialog::ControlRect(CAssertDialog::kLinkId).bottom,
            dialog.FullRect().Height() - CAssertDialog::kDetailsHeight);
}

TEST(AssertReporter, HelpLinkOpensOnlyAsAWebAddress) {
  yb::SetUrlLaunchEnabled(false);
  struct Case {
    const char* link;
    bool opens;
  } cases[] = {{"https://help.example/assert", true}, {"http://127.0.0.1/vora/help", true},
               {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
               {"", false},                           {"calc.exe", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(yb::IsOpenableUrl(c.link), c.opens);
  }
  CAssertDialog dialog;
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.OpenHelpLink(), yb::IsOpenableUrl(dialog.HelpLink()));
}

TEST(AssertReporterDeathTest, ReportEndsTheProcessWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  BREL_SetMessageBoxCapture([](const BrelMessageBoxRecord& box) {
    std::fprintf(stderr, "BOX[%s] %s\n", box.caption.c_str(), box.text.c_str());
    return 1;
  });
  EXPECT_EXIT(ReportAssert("a == b", "mismatch", "x.cpp", "Run", 0), ::testing::ExitedWithCode(255),
              "BOX\\[Hint\\] HINT:.*ASSERT\\(a == b\\).*Line:0");
  InstallAssertHandler();
  EXPECT_TRUE(IsAssertHandlerInstalled());
  EXPECT_EXIT(YB_ASSERT(1 + 1 == 3, "arithmetic"), ::testing::ExitedWithCode(255), "ASSERT\\(1 \\+ 1 == 3\\)");
  YB_ASSERT(1 + 1 == 2, "holds");  // a true assertion does nothing
  // The engine's own assertions reach the same reporter.
  EXPECT_EXIT(BREL_ASSERT(sizeof(int) == 0, "engine invariant"), ::testing::ExitedWithCode(255),
              "BOX\\[Hint\\] HINT:.*engine invariant");
  // A movie the engine cannot load is one of them.
  EXPECT_EXIT(
      {
        BrelMovieTextureCore core;
        core.Load("/nonexistent/clip.mpeg");
      },
      ::testing::ExitedWithCode(255),
      "BOX\\[Hint\\] HINT:.*Can't open resource named '/nonexistent/clip.mpeg'.*File:BrelMovieTextureCore"
      ".*Function:BrelMovieTextureCore::Load");
  BREL_SetMessageBoxCapture(nullptr);
}

// Without the game's handler a movie that does not load is only logged
// and the load fails (tools and tests).
TEST(AssertReporter, WithoutAHandlerAMissingMovieIsLoggedAndNotLoaded) {
  BrelAssert* saved = BrelAssert::Installed();
  BrelAssert::Install(nullptr);
  std::vector<std::string> log;
  BREL_SetPrintCapture([&](int, const std::string& line) { log.push_back(line); });
  BrelMovieTextureCore core;
  EXPECT_FALSE(core.Load("/nonexistent/clip.mpeg"));
  BREL_SetPrintCapture(nullptr);
  BrelAssert::Install(saved);
  bool logged = false;
  for (const std::string& l : log) logged = logged || l.find("Can't open resource named") != std::string::npos;
  EXPECT_TRUE(logged);
}

// With the reporter installed a missing clip ends the game: every special
// and ultimate action of the shipped item table has its movie.
TEST(AssertReporter, EveryShippedSkillHasItsMovie) {
  CItemTable table;
  ASSERT_TRUE(table.LoadItemInfo(std::string(YB_RESOURCE_DIR) + "/1033/Export/ItemInfo.xml"));
  int skills = 0;
  table.ForEach([&](const SItemRecord& r) {
    if (r.Type != 13 && r.Type != 14) return;
    ++skills;
    char name[32];
    std::snprintf(name, sizeof name, "/movie/%05d.mpeg", r.Index);
    EXPECT_TRUE(std::filesystem::exists(std::string(YB_RESOURCE_DIR) + name)) << name;
  });
  EXPECT_GT(skills, 0);
}

}  // namespace
