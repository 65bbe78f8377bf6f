// URL opener, crash reporter, keyboard hook and thread priority.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/CrashReporter.h"
#include "Platform/KeyboardHook.h"
#include "Platform/PlatformLog.h"
#include "Platform/ThreadPriority.h"
#include "Platform/UrlOpener.h"

namespace {

// The scheme may be in any case but must come first and be followed by a host. Blanks and line
// feeds are refused, and so is a leading '-', which a launched program could take for an option.
TEST(UrlOpener, OnlyHttpAndHttpsAddressesWithAHost) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"http://127.0.0.1/exit.html", true},
      {"https://example.org/a?b=c#d", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://host/x", false},
      {"-http://x", false},
      {"http://host/a b", false},
      {"http://host/\n--flag", false},
      {"", false},
      {"www.example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(yb::IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(UrlOpener, HeadlessLogsAndRefusalsAreLogged) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it has to be removed before the test ends.
  yb::SetPlatformLogSink([&](const std::string& l) { lines.push_back(l); });
  // Checked with ASSERT so that the test stops here and does not open a browser if launching is
  // on.
  ASSERT_FALSE(yb::IsUrlLaunchEnabled());
  EXPECT_EQ(yb::OpenUrl("http://127.0.0.1/bye"), yb::UrlOpenResult::Logged);
  EXPECT_EQ(yb::OpenUrl("file:///etc/passwd"), yb::UrlOpenResult::Refused);
  yb::SetPlatformLogSink(nullptr);
  // One line for each call, in call order: first the logged address, then the refusal.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("http://127.0.0.1/bye"), std::string::npos);
  EXPECT_NE(lines[1].find("refused"), std::string::npos);
}

// Launching on: a program that starts is a launch, one that cannot start
// (not on the PATH, or no program at all) is a failed launch and says so,
// and a refused address starts nothing.
TEST(UrlOpener, LaunchReportsWhetherTheOpenerStarted) {
  std::vector<std::string> lines;
  yb::SetPlatformLogSink([&](const std::string& l) { lines.push_back(l); });
  // Launching, the opener program and the log sink are settings of the whole process, so all three
  // are put back at the end.
  yb::SetUrlLaunchEnabled(true);
  struct Case {
    const char* program;
    const char* url;
    yb::UrlOpenResult result;
  };
  // "true" is found on the PATH and exits at once, so a successful launch opens nothing.
  const Case cases[] = {
      {"true", "https://example.org/news", yb::UrlOpenResult::Launched},
      {"yb-no-such-opener", "https://example.org/news", yb::UrlOpenResult::LaunchFailed},
      {"/nonexistent/dir/opener", "http://127.0.0.1/bye", yb::UrlOpenResult::LaunchFailed},
      {"true", "file:///etc/passwd", yb::UrlOpenResult::Refused},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the check below shows that one call writes exactly one line,
    // whatever its result.
    lines.clear();
    yb::SetUrlOpenerProgram(c.program);
    EXPECT_EQ(yb::OpenUrl(c.url), c.result) << c.program << " " << c.url;
    ASSERT_EQ(lines.size(), 1u) << c.program;
    // Only a failed launch must carry these words; the other results are told apart by the
    // returned value.
    if (c.result == yb::UrlOpenResult::LaunchFailed) EXPECT_NE(lines[0].find("not started"), std::string::npos) << lines[0];
  }
  yb::SetUrlOpenerProgram("");
  yb::SetUrlLaunchEnabled(false);
  yb::SetPlatformLogSink(nullptr);
}

// Full paths of the files in the folder whose names start with "crash_"; an empty list if the
// folder cannot be opened.
std::vector<std::string> ReportsIn(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      // rfind from position 0 can only match at the start, so this is a prefix test.
      if (n.rfind("crash_", 0) == 0) out.push_back(dir + "/" + n);
    }
    ::closedir(d);
  }
  return out;
}

TEST(CrashReporter, FatalSignalWritesAReportAndStillEndsTheProcess) {
  std::string dir = ::testing::TempDir() + "yb_crash_" + std::to_string(::getpid());
  ::mkdir(dir.c_str(), 0700);
  // Reports left by an earlier process with the same id would upset the count of one below.
  for (const std::string& f : ReportsIn(dir)) std::remove(f.c_str());
  // Runs in a child process. It must die of SIGABRT itself: a reporter that swallowed the signal
  // or exited normally would fail here, as would the exit code 3 of a failed Install.
  EXPECT_EXIT(
      {
        void* h = yb::CrashReporter::Install("yardball", "1.0.0.1", 1, dir.c_str(), "crash@example.org",
                                             "vora crash report");
        if (!h) std::_Exit(3);
        std::raise(SIGABRT);
      },
      ::testing::KilledBySignal(SIGABRT), "");
  // The child's memory is gone; only the file it wrote tells what happened.
  auto reports = ReportsIn(dir);
  ASSERT_EQ(reports.size(), 1u);
  std::ifstream f(reports[0]);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("subject: vora crash report"), std::string::npos);
  EXPECT_NE(text.find("recipient: crash@example.org"), std::string::npos);
  EXPECT_NE(text.find("(SIGABRT)"), std::string::npos);
  // The report says so even though a recipient was given.
  EXPECT_NE(text.find("not sent"), std::string::npos);
  // The file has to go first, since rmdir removes only empty folders.
  std::remove(reports[0].c_str());
  ::rmdir(dir.c_str());
}

// One installation at a time: a second Install gives null and leaves the first in force, and only
// the handle from the first can end it. Used again, that handle is refused.
TEST(CrashReporter, InstallOnceUninstallWithItsHandle) {
  void* h = yb::CrashReporter::Install(nullptr, nullptr, 1, nullptr, "r", "s");
  ASSERT_NE(h, nullptr);
  // No folder was passed, so the reporter must have chosen one; after Uninstall the name is empty
  // again.
  EXPECT_FALSE(yb::CrashReporter::ReportFolder().empty());
  EXPECT_EQ(yb::CrashReporter::Install(nullptr, nullptr, 1, nullptr, "r", "s"), nullptr);
  // The address of a local is a valid pointer that cannot be the handle.
  int other = 0;
  EXPECT_FALSE(yb::CrashReporter::Uninstall(&other));
  EXPECT_TRUE(yb::CrashReporter::Uninstall(h));
  EXPECT_FALSE(yb::CrashReporter::Uninstall(h));
  EXPECT_TRUE(yb::CrashReporter::ReportFolder().empty());
}

// A real callback, so that the null result below is not due to a null argument.
long Proc(int, unsigned, const void*) { return 0; }

TEST(HeadlessHooks, HonestResults) {
  EXPECT_EQ(yb::InstallLowLevelKeyboardHook(Proc), nullptr);
  // There is no hook to remove, and the call says so.
  EXPECT_FALSE(yb::RemoveLowLevelKeyboardHook(nullptr));
  int before = yb::GetCurrentThreadNice();
  // Raising the priority needs a right that the test may not have, so both outcomes pass. What
  // counts is that the answer is true: from nice 0, success must show -1 and failure must still
  // show 0.
  bool raised = yb::SetCurrentThreadPriorityAboveNormal();
  EXPECT_EQ(yb::GetCurrentThreadNice(), raised ? before - 1 : before);
}

}  // namespace
