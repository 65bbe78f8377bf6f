/*
 * Checks where printed lines and message boxes end up: the capture callback, the HTML console log
 * and standard error. A line must first pass the permit range; the capture then gets it, while the
 * log file and standard error also limit floods of one line form. The captures, permit range,
 * clock and size cap outlive a test, so each test has to put back what it changes. CaptureGuard
 * does this for the captures and the range; the clock and the cap are reset by hand. A log is
 * stopped before its file is read, because stopping completes the document.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelOutput.h"
#include "Platform/PlatformLog.h"

namespace {

// Binary mode keeps the byte count exact, which the size and closing-tag checks depend on. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Collects printed lines for one test and restores the print state on leaving its scope, also when
// an ASSERT returns early. The callback holds this, so the guard must not be copied or moved. The
// message box capture is dropped too, since a test may have set one.
struct CaptureGuard {
  std::vector<std::pair<int, std::string>> lines;
  CaptureGuard() {
    BREL_SetPrintCapture([this](int level, const std::string& l) { lines.emplace_back(level, l); });
  }
  ~CaptureGuard() {
    BREL_SetPrintCapture(nullptr);
    BREL_SetPrintPermitLevel(0, 10000);
    BREL_SetMessageBoxCapture(nullptr);
  }
};

TEST(BrelOutput, PrintPermitLevelsFilterByRange) {
  CaptureGuard cap;
  struct Case {
    int minLevel, maxLevel;
    std::vector<int> shown;  // of levels 0, 5, 9999, 10001
  };
  const Case cases[] = {
      {0, 10000, {0, 5, 9999}},
      {5, 5, {5}},
      {6, 9998, {}},
      {0, 20000, {0, 5, 9999, 10001}},
  };
  for (const Case& c : cases) {
    cap.lines.clear();
    // Both ends belong to the range: 5..5 still shows level 5, while 6..9998 drops both 5 and
    // 9999. Level 10001 needs an upper end above the usual 10000.
    BREL_SetPrintPermitLevel(c.minLevel, c.maxLevel);
    for (int level : {0, 5, 9999, 10001}) BREL_Print(level, "L%d\n", level);
    std::vector<int> shown;
    for (auto& [level, text] : cap.lines) {
      shown.push_back(level);
      EXPECT_EQ(text, "L" + std::to_string(level) + "\n");
    }
    EXPECT_EQ(shown, c.shown) << c.minLevel << ".." << c.maxLevel;
  }
  cap.lines.clear();
  BREL_SetPrintPermitLevel(0, 0);
  BREL_Print("plain %s", "level zero");
  ASSERT_EQ(cap.lines.size(), 1u);
  EXPECT_EQ(cap.lines[0].first, 0);
}

TEST(BrelOutput, ConsoleLogIsAReadableHtmlFile) {
  CaptureGuard cap;
  std::string path = ::testing::TempDir() + "console_test.html";
  ASSERT_TRUE(BREL_StartConsoleLog(path.c_str(), 0, true, 12, "serif"));
  BREL_Print("Vora %d.%d.%d.%d%s\n\n", 1, 0, 0, 1, "");
  BREL_Print(9999, "CGameSystem::UpdateFPS ==>> %f\n", 28.0);
  BREL_Print("<tag> & \"quote\" 'it' \x01\x1b[0m\r\tend\n");
  BREL_SetPrintPermitLevel(1, 10);
  BREL_Print("hidden\n");
  BREL_StopConsoleLog();
  std::string html = ReadFile(path);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("font-family:serif;font-size:12px"), std::string::npos);
  EXPECT_NE(html.find("Vora 1.0.0.1"), std::string::npos);
  EXPECT_NE(html.find("UpdateFPS ==&gt;&gt; 28.000000"), std::string::npos);
  // Markup, quotes and control characters never reach the page as such.
  EXPECT_NE(html.find("&lt;tag&gt; &amp; &quot;quote&quot; &#39;it&#39; \\x01\\x1b[0m\\x0d\tend"),
            std::string::npos);
  EXPECT_EQ(html.find("hidden"), std::string::npos);
  EXPECT_NE(html.find("</html>"), std::string::npos);
  // Appending keeps the earlier lines.
  ASSERT_TRUE(BREL_StartConsoleLog(path.c_str(), 0, false, 12, "serif"));
  // The range is still 1..10 from the hidden line above; without this reset the level 0 line would
  // not reach the file.
  BREL_SetPrintPermitLevel(0, 10000);
  BREL_Print("second run\n");
  BREL_StopConsoleLog();
  html = ReadFile(path);
  EXPECT_NE(html.find("Vora 1.0.0.1"), std::string::npos);
  EXPECT_NE(html.find("second run"), std::string::npos);
  std::remove(path.c_str());
  EXPECT_FALSE(BREL_StartConsoleLog("/no/such/dir/console.html", 0, true, 12, "serif"));
}

TEST(BrelOutput, HeadlessBoxesAnswerTheirDefaultButton) {
  struct Case {
    unsigned flags;
    int answer;
  };
  const Case cases[] = {
      {BREL_MB_OK, BREL_IDOK},
      {BREL_MB_OK | BREL_MB_ICONERROR, BREL_IDOK},
      {BREL_MB_OKCANCEL, BREL_IDOK},
      {BREL_MB_OKCANCEL | BREL_MB_DEFBUTTON2, BREL_IDCANCEL},
      {BREL_MB_YESNO | BREL_MB_ICONQUESTION, BREL_IDYES},
      {BREL_MB_YESNO | BREL_MB_DEFBUTTON2, BREL_IDNO},
      {BREL_MB_YESNOCANCEL | BREL_MB_DEFBUTTON3, BREL_IDCANCEL},
      {BREL_MB_RETRYCANCEL, BREL_IDRETRY},
  };
  // The default-button flag counts within the box's own set: the second button of OK/Cancel is
  // Cancel, the second of Yes/No is No. Without such a flag the first button answers, and the icon
  // flags change nothing.
  for (const Case& c : cases) EXPECT_EQ(BREL_DefaultMessageBoxButton(c.flags), c.answer) << std::hex << c.flags;

  // Without a capture the box goes to stderr and the console log.
  CaptureGuard cap;
  EXPECT_EQ(BREL_ShowMessageBox("Can't find language folder!", "Vora", BREL_MB_YESNO | BREL_MB_DEFBUTTON2),
            BREL_IDNO);
  ASSERT_EQ(cap.lines.size(), 1u);
  EXPECT_NE(cap.lines[0].second.find("Vora: Can't find language folder!"), std::string::npos);
}

TEST(BrelOutput, CapturedBoxesRecordTextCaptionAndFlags) {
  CaptureGuard cap;
  std::vector<BrelMessageBoxRecord> boxes;
  // The callback's return value becomes the box's answer, even for a box whose flags name no
  // Cancel button. It fills a local vector by reference, and cap removes it when the test ends.
  BREL_SetMessageBoxCapture([&](const BrelMessageBoxRecord& r) {
    boxes.push_back(r);
    return BREL_IDCANCEL;
  });
  EXPECT_EQ(BREL_MsgBox("Network delay over %d frames", 3000), BREL_IDCANCEL);
  EXPECT_EQ(BREL_ShowMessageBoxW(u"\uD55C", u"Vora", BREL_MB_ICONWARNING), BREL_IDCANCEL);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Network delay over 3000 frames");
  EXPECT_EQ(boxes[0].caption, "Message");
  EXPECT_EQ(boxes[1].text, "\xED\x95\x9C");
  EXPECT_EQ(boxes[1].flags, unsigned{BREL_MB_ICONWARNING});
}

TEST(BrelOutput, PlatformLinesReachTheConsoleAfterInit) {
  CaptureGuard cap;
  BREL_InitForCppUser();
  yb::PlatformLog("open url (headless, not launched): %s", "http://127.0.0.1/");
  // Cleared before the checks, so a failing ASSERT cannot leave the platform log routed to the
  // console for later tests.
  yb::SetPlatformLogSink(nullptr);
  ASSERT_EQ(cap.lines.size(), 1u);
  EXPECT_EQ(cap.lines[0].second, "open url (headless, not launched): http://127.0.0.1/\n");
}

}  // namespace

namespace {
// Counts matches that do not overlap. The text searched for must not be empty: the search moves on
// by its length, and a step of zero would never end.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}
}  // namespace

TEST(BrelOutput, FloodsOfOneLineFormCollapseIntoACountedLine) {
  CaptureGuard cap;
  int64_t now = 5000;
  BREL_SetConsoleLogClock([&] { return now; });
  const std::string path = ::testing::TempDir() + "console_flood.html";
  ASSERT_TRUE(BREL_StartConsoleLog(path.c_str(), 0, true, 12, "serif"));
  // A server flooding ping replies: 1000 lines of one form (different
  // values) in one window, another line form in between.
  for (int i = 0; i < 1000; ++i) {
    // Lines are grouped by their format string, not by the finished text, so the changing number
    // does not get them past the limit. The other line in the middle does not restart the count
    // either: 20 lines are written and 1000 - 20 = 980 are left out.
    BREL_Print(1, "Front-end round trip: %d ms\n", i);
    if (i == 500) BREL_Print("other line\n");
  }
  now += kBrelConsoleFloodWindowMs;  // the window ends
  BREL_Print(1, "Front-end round trip: %d ms\n", 4242);
  // Identical lines in the next window: the same rule.
  for (int i = 0; i < 100; ++i) BREL_Print("same\n");
  BREL_StopConsoleLog();
  BREL_SetConsoleLogClock(nullptr);
  const std::string html = ReadFile(path);
  // The summary quotes the format, so it matches this search as well: 20 lines of the flood, the
  // 4242 line of the next window and the summary make 22.
  EXPECT_EQ(Count(html, "Front-end round trip:"), size_t(kBrelConsoleFloodLines) + 1 + 1);  // + its summary
  EXPECT_NE(html.find("(980 more lines like &quot;Front-end round trip: %d ms&quot; left out within 1000 ms)"),
            std::string::npos);
  EXPECT_NE(html.find("4242 ms"), std::string::npos);
  EXPECT_EQ(Count(html, "other line"), 1u);
  // The summary of the last window comes when the log stops.
  EXPECT_EQ(Count(html, ">same\n"), size_t(kBrelConsoleFloodLines));
  EXPECT_NE(html.find("(80 more lines like &quot;same&quot; left out"), std::string::npos);
  EXPECT_EQ(html.rfind("</html>"), html.size() - 8);
  // The capture (tests) still sees every line.
  EXPECT_EQ(cap.lines.size(), 1000u + 1 + 1 + 100);
  std::remove(path.c_str());
}

TEST(BrelOutput, ALongRunKeepsItsNewestLinesInTheFileAndThePreviousPart) {
  CaptureGuard cap;
  int64_t now = 0;
  BREL_SetConsoleLogClock([&] { return now; });
  // Small enough that the 2000 lines, about 45000 bytes of text, fill the file many times over.
  BREL_SetConsoleLogSizeCap(4096);
  const std::string path = ::testing::TempDir() + "console_cap.html";
  const std::string previous = ::testing::TempDir() + "console_cap.1.html";
  // The second pass appends to the file the first one left, so the cap is also checked on a log
  // that starts with text in it.
  for (bool overwrite : {true, false}) {
    SCOPED_TRACE(overwrite);
    ASSERT_TRUE(BREL_StartConsoleLog(path.c_str(), 0, overwrite, 12, "serif"));
    // Many distinct windows so the flood rule lets the lines through.
    for (int i = 0; i < 2000; ++i) {
      now += kBrelConsoleFloodWindowMs;
      BREL_Print("line %d of a long run\n", i);
    }
    BREL_Print("error: the last thing that happened\n");
    BREL_StopConsoleLog();
    const std::string html = ReadFile(path), older = ReadFile(previous);
    // Neither part passes the cap by more than its frame; both are whole
    // documents, and the newest lines are in the file, the ones before
    // them in the previous part.
    for (const std::string* part : {&html, &older}) {
      EXPECT_LE(part->size(), 4096u + 512u);
      EXPECT_EQ(part->rfind("<!DOCTYPE html>", 0), 0u);
      EXPECT_EQ(part->rfind("</html>"), part->size() - 8);
    }
    EXPECT_NE(html.find("error: the last thing that happened"), std::string::npos);
    EXPECT_TRUE(html.find("line 1999 of a long run") != std::string::npos ||
                older.find("line 1999 of a long run") != std::string::npos);
    EXPECT_NE(html.find("the lines before are in " + previous), std::string::npos);
    EXPECT_NE(older.find("it goes on in a new file"), std::string::npos);
    EXPECT_EQ(html.find("line 0 of a long run"), std::string::npos);
  }
  BREL_SetConsoleLogSizeCap(kBrelConsoleLogDefaultCap);
  BREL_SetConsoleLogClock(nullptr);
  std::remove(path.c_str());
  std::remove(previous.c_str());
}

TEST(BrelOutput, HeadlessBoxFloodsAreLimitedOnStandardErrorToo) {
  CaptureGuard cap;
  int64_t now = 90000;
  BREL_SetConsoleLogClock([&] { return now; });
  ::testing::internal::CaptureStderr();
  // The clock stands still, so these 100 boxes share one window and 20 get through. The box after
  // them falls in the next window and is written, which makes 21 matches, while the capture still
  // gets 100 + 1 lines.
  for (int i = 0; i < 100; ++i) BREL_ShowMessageBox("onReceive error:: RESULT_UNKNOW_MESSAGE", "BrelNet", BREL_MB_OK);
  now += kBrelConsoleFloodWindowMs;
  BREL_ShowMessageBox("onReceive error:: RESULT_MODIFY", "BrelNet", BREL_MB_OK);
  const std::string err = ::testing::internal::GetCapturedStderr();
  BREL_SetConsoleLogClock(nullptr);
  EXPECT_EQ(Count(err, "[BrelNet] onReceive error"), size_t(kBrelConsoleFloodLines) + 1);
  EXPECT_NE(err.find("RESULT_MODIFY"), std::string::npos);
  EXPECT_EQ(cap.lines.size(), 101u);
}
