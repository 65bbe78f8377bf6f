// The crash reporter beside other handlers of fatal signals: it writes its
// report and then hands the signal on, so a sanitizer's report is not lost.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/CrashReporter.h"

#if defined(__SANITIZE_ADDRESS__)
#define YB_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in a nested #if because a compiler without __has_feature could not parse the call in the
// #elif itself.
#define YB_TEST_ASAN 1
#endif
#endif

namespace {

// A report folder of its own for each tag and process id, emptied at both ends so that reports
// counted in a test come from that test.
struct ReportDir {
  std::string path;
  explicit ReportDir(const char* tag) : path(::testing::TempDir() + "yb_crash_" + tag + std::to_string(::getpid())) {
    ::mkdir(path.c_str(), 0700);
    // The result of mkdir is ignored, so a folder left by an earlier process with the same id is
    // reused; its old reports must not be counted.
    for (const std::string& f : Reports()) std::remove(f.c_str());
  }
  ~ReportDir() {
    // rmdir removes only an empty folder, so the reports go first.
    for (const std::string& f : Reports()) std::remove(f.c_str());
    ::rmdir(path.c_str());
  }
  // Full paths of the entries whose names start with "crash_". A folder that cannot be opened
  // gives an empty list.
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(path.c_str())) {
      while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.rfind("crash_", 0) == 0) out.push_back(path + "/" + n);
      }
      ::closedir(d);
    }
    return out;
  }
  // Gives the text only if there is exactly one report. None or several give "", which makes the
  // searches for expected text fail.
  std::string OnlyReport() const {
    const auto r = Reports();
    if (r.size() != 1) return "";
    std::ifstream f(r[0]);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
};

// Calls only write and _exit, which are allowed inside a signal handler. Exit code 7 tells this
// path from 3 (Install failed) and 4 (raise came back).
void PreviousHandler(int, siginfo_t*, void*) {
  const char msg[] = "previous handler ran\n";
  (void)!::write(2, msg, sizeof msg - 1);
  ::_exit(7);
}

}  // namespace

TEST(CrashReporterChain, PreviousHandlerRunsAfterTheReport) {
  ReportDir dir("chain");
  // The block runs in a child process, so its handlers and its crash do not touch the test
  // program. The report reaches the parent through the folder on disk.
  EXPECT_EXIT(
      {
        struct sigaction sa{};
        sa.sa_sigaction = PreviousHandler;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGSEGV, &sa, nullptr);
        if (!yb::CrashReporter::Install(nullptr, nullptr, 1, dir.path.c_str(), "r", "s")) std::_Exit(3);
        ::raise(SIGSEGV);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(7), "previous handler ran");
  // Without names from the caller the report names the program and the
  // build's version.
  const std::string text = dir.OnlyReport();
  // The name is that of the test program itself, so renaming the binary breaks this check.
  EXPECT_NE(text.find("application: test_platform\n"), std::string::npos) << text;
  const size_t v = text.find("version: ");
  ASSERT_NE(v, std::string::npos);
  // "version: " is 9 characters long, so v + 9 is the first character of the version.
  EXPECT_TRUE(text[v + 9] >= '0' && text[v + 9] <= '9') << text;
  EXPECT_NE(text.find("(SIGSEGV)"), std::string::npos);
}

TEST(CrashReporterChain, OnlyTheFirstSignalWritesAReport) {
  ReportDir dir("once");
  // The handler before the reporter aborts (as a sanitizer does after its
  // report): the abort passes through without a second report.
  EXPECT_EXIT(
      {
        struct sigaction sa{};
        sa.sa_handler = [](int) { std::abort(); };
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGFPE, &sa, nullptr);
        if (!yb::CrashReporter::Install("yardball", "1.2.3.4", 1, dir.path.c_str(), "r", "s")) std::_Exit(3);
        ::raise(SIGFPE);
        std::_Exit(4);
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const std::string text = dir.OnlyReport();
  EXPECT_NE(text.find("application: yardball\nversion: 1.2.3.4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("(SIGFPE)"), std::string::npos);
  // The later abort neither replaced the SIGFPE report nor added to it.
  EXPECT_EQ(text.find("SIGABRT"), std::string::npos);
}

#ifdef YB_TEST_ASAN
TEST(CrashReporterChain, SanitizerReportStillComesOut) {
  ReportDir dir("asan");
  // The sanitizer's handler is in place from program start, so here it is the previous handler.
  // Its message must appear on stderr and the report must exist too.
  EXPECT_DEATH(
      {
        if (!yb::CrashReporter::Install(nullptr, nullptr, 1, dir.path.c_str(), "r", "s")) std::_Exit(3);
        ::raise(SIGSEGV);
      },
      "AddressSanitizer: SEGV");
  EXPECT_NE(dir.OnlyReport().find("(SIGSEGV)"), std::string::npos);
}
#endif
