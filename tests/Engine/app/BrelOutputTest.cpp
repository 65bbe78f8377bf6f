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

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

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
  BREL_Print("<tag> & \"quote\"\n");
  BREL_SetPrintPermitLevel(1, 10);
  BREL_Print("hidden\n");
  BREL_StopConsoleLog();
  std::string html = ReadFile(path);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("font-family:serif;font-size:12px"), std::string::npos);
  EXPECT_NE(html.find("Vora 1.0.0.1"), std::string::npos);
  EXPECT_NE(html.find("UpdateFPS ==&gt;&gt; 28.000000"), std::string::npos);
  EXPECT_NE(html.find("&lt;tag&gt; &amp; \"quote\""), std::string::npos);
  EXPECT_EQ(html.find("hidden"), std::string::npos);
  EXPECT_NE(html.find("</html>"), std::string::npos);
  // Appending keeps the earlier lines.
  ASSERT_TRUE(BREL_StartConsoleLog(path.c_str(), 0, false, 12, "serif"));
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
  yb::SetPlatformLogSink(nullptr);
  ASSERT_EQ(cap.lines.size(), 1u);
  EXPECT_EQ(cap.lines[0].second, "open url (headless, not launched): http://127.0.0.1/\n");
}

}  // namespace
