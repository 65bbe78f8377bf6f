// The login dialog's terminal front end, driven over a pseudo-terminal: a
// child process runs the login step on the terminal's slave side as start-up
// would, the test answers its prompts from the master side and reads what
// the player would see.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Platform/SettingsStore.h"
#include "Platform/TextConvert.h"
#include "Source/system/TempInstall.h"
#include "system/GameApp.h"
#include "system/LoginDialog.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStepMs = 10000;  // one prompt; generous for sanitizer builds

// What the child's callbacks saw, reported back through a pipe.
struct Request {
  std::string account, password, extra, address;
  int port = 0;
};

// The child's side: answers of the login request in order (0 once they
// run out), and what the wait dialog's poll reports.
std::vector<int> g_answers;
std::vector<Request> g_requests;
int g_resets = 0;
enum class PollMode { Accept, Queue } g_pollMode = PollMode::Accept;

int ChildRequest(const char16_t* account, const char16_t* password, const char16_t* extra, const char* address,
                 int port, void*) {
  g_requests.push_back(Request{yb::Utf16ToUtf8(account), yb::Utf16ToUtf8(password), yb::Utf16ToUtf8(extra),
                               address, port});
  const size_t n = g_requests.size() - 1;
  return n < g_answers.size() ? g_answers[n] : 0;
}

int g_polls = 0;

int ChildPoll(void*) {
  ++g_polls;
  if (g_pollMode == PollMode::Accept) {
    if (g_polls < 2) return 0;  // the wait text shows for one tick
    ReportLoginStatus(-1, 0, 0);
    ReportLoginProgress(-1);
  } else {
    ReportLoginProgress(3);  // third in the queue until the player cancels
  }
  return 0;
}
int ChildIdle(void*) { return 0; }
int ChildReset(void*) { return ++g_resets, 0; }

void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// A child process on a fresh pseudo-terminal.
class PtyChild {
 public:
  ~PtyChild() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0) ::close(m_master);
    if (m_report >= 0) ::close(m_report);
  }

  // Runs body in the child with the terminal as its standard streams; what
  // body returns is handed back by Finish.
  bool Start(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::fflush(stdout);
    std::fflush(stderr);
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 120;
    m_pid = ::forkpty(&m_master, nullptr, nullptr, &size);
    if (m_pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return false;
    }
    if (m_pid == 0) {
      ::close(fds[0]);
      WriteAll(fds[1], body());
      ::close(fds[1]);
      std::fflush(stdout);
      ::_exit(0);
    }
    ::close(fds[1]);
    m_report = fds[0];
    return true;
  }

  // Reads the terminal until text shows after what earlier calls matched.
  bool Expect(const std::string& text, int timeoutMs = kStepMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const size_t at = m_transcript.find(text, m_matched);
      if (at != std::string::npos) {
        m_matched = at + text.size();
        return true;
      }
      if (!ReadSome(deadline)) {
        ADD_FAILURE() << "no \"" << text << "\" on the terminal; after the last match it shows:\n"
                      << m_transcript.substr(m_matched);
        return false;
      }
    }
  }

  void Send(const std::string& keys) { WriteAll(m_master, keys); }

  // The terminal's echo flag as the child has set it (the master reports
  // the slave's modes).
  bool EchoOn() const {
    termios t{};
    return ::tcgetattr(m_master, &t) == 0 && (t.c_lflag & ECHO) != 0;
  }

  // Waits for the child to end: its report, or "" after a timeout (the
  // child is then killed).
  std::string Finish(int& exitCode, int timeoutMs = kStepMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    exitCode = -1;
    int status = 0;
    for (;;) {
      ReadSome(Clock::now() + std::chrono::milliseconds(20));
      const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
      if (r == m_pid) break;
      if (Clock::now() >= deadline) {
        ADD_FAILURE() << "the login step did not end; the terminal shows:\n" << m_transcript.substr(m_matched);
        return "";
      }
    }
    m_pid = -1;
    while (ReadSome(Clock::now() + std::chrono::milliseconds(20))) {
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string report;
    char buf[512];
    ssize_t n;
    while ((n = ::read(m_report, buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
    return report;
  }

  const std::string& Transcript() const { return m_transcript; }

 private:
  // False on timeout or when the terminal has closed.
  bool ReadSome(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[1024];
    const ssize_t n = ::read(m_master, buf, sizeof buf);
    if (n <= 0) return false;  // EIO once the child has closed the terminal
    m_transcript.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t m_pid = -1;
  int m_master = -1;
  int m_report = -1;
  std::string m_transcript;
  size_t m_matched = 0;
};

// The report: "result <0|1>", "resets <n>", then one line per request.
struct Outcome {
  int result = -1;
  int resets = -1;
  std::vector<Request> requests;
};

Outcome ParseReport(const std::string& report) {
  Outcome out;
  std::istringstream in(report);
  std::string word;
  while (in >> word) {
    if (word == "result") {
      in >> out.result;
    } else if (word == "resets") {
      in >> out.resets;
    } else if (word == "request") {
      Request r;
      in >> r.account >> r.password >> r.address >> r.port;
      out.requests.push_back(r);
    }
  }
  return out;
}

class LoginDialogTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.AddDefaultData();
    install.Write("server.cfg",
                  "http://127.0.0.1/news\nAlpha 10.0.0.1 7000\nBeta 10.0.0.2 7001\nend 0.0.0.0 0\n");
    install.Enter();
    yb::SettingsStore::SetSettingsRoot(install.Path("config"));
    app = std::make_unique<CGameApp>();
    CLoginDlg::SetScreenSize(1600, 1200);
  }
  void TearDown() override { yb::SettingsStore::SetSettingsRoot(""); }

  // Starts the login step in the child the way start-up runs it.
  bool StartLoginStep(std::vector<int> answers, PollMode mode, std::string commandLine = "") {
    return child.Start([answers, mode, commandLine] {
      ::unsetenv("YB_INPUT_SCRIPT");
      BREL_SetMessageBoxCapture(nullptr);  // boxes show on the terminal
      g_answers = answers;
      g_pollMode = mode;
      StartupRecord record;
      record.m_pfnLoginRequest = &ChildRequest;
      record.m_pfnPoll = &ChildPoll;
      record.m_pfnIdle = &ChildIdle;
      record.m_pfnReset = &ChildReset;
      record.m_pszCommandLine = commandLine.c_str();
      const bool ok = RunLoginDialog(record);
      std::string report = "result " + std::to_string(ok ? 1 : 0) + "\nresets " + std::to_string(g_resets) + "\n";
      for (const auto& r : g_requests)
        report += "request " + r.account + " " + r.password + " " + r.address + " " + std::to_string(r.port) + "\n";
      return report;
    });
  }

  // One round of the dialog's prompts; the password prompt must have
  // switched echo off before it shows, and switch it back on after. With
  // typeAhead the server choice is typed on right after the password.
  void Answer(const std::string& account, const std::string& password, const std::string& server,
              const std::string& login, bool typeAhead = false) {
    ASSERT_TRUE(child.Expect("ID"));
    ASSERT_TRUE(child.Expect(": "));
    child.Send(account + "\n");
    ASSERT_TRUE(child.Expect("Password: "));
    EXPECT_FALSE(child.EchoOn()) << "echo is still on when the password prompt shows";
    child.Send(password + "\n" + (typeAhead ? server + "\n" : ""));
    ASSERT_TRUE(child.Expect("Server [1-2"));
    EXPECT_TRUE(child.EchoOn()) << "echo stays off after the password";
    if (!typeAhead) child.Send(server + "\n");
    ASSERT_TRUE(child.Expect("Log in? "));
    child.Send(login + "\n");
  }

  TempInstall install;
  std::unique_ptr<CGameApp> app;
  PtyChild child;
};

TEST_F(LoginDialogTerminalTest, AsksForTheLoginWithoutEchoingThePassword) {
  ASSERT_TRUE(StartLoginStep({}, PollMode::Accept));
  ASSERT_TRUE(child.Expect("1) Alpha  [selected]"));
  ASSERT_TRUE(child.Expect("2) Beta"));
  // An empty account is refused before anything is sent.
  Answer("", "first-secret", "", "");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(child.Expect("Please Input your ID."));
  Answer("player1", "s3cr3t!pw", "2", "y", true);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(child.Expect("logging. . ."));
  int exitCode = -1;
  const Outcome out = ParseReport(child.Finish(exitCode));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(out.result, 1);
  ASSERT_EQ(out.requests.size(), 1u);
  EXPECT_EQ(out.requests[0].account, "player1");
  EXPECT_EQ(out.requests[0].password, "s3cr3t!pw");
  EXPECT_EQ(out.requests[0].address, "10.0.0.2");
  EXPECT_EQ(out.requests[0].port, 7001);
  // The account echoes as typed; neither password ever reaches the screen.
  EXPECT_NE(child.Transcript().find("player1"), std::string::npos);
  EXPECT_EQ(child.Transcript().find("s3cr3t"), std::string::npos) << child.Transcript();
  EXPECT_EQ(child.Transcript().find("first-secret"), std::string::npos) << child.Transcript();
}

TEST_F(LoginDialogTerminalTest, RefusalAndCancelledWaitReturnToThePromptsUntilQuit) {
  ASSERT_TRUE(StartLoginStep({-1, 0}, PollMode::Queue));
  Answer("player1", "wrong-pw", "", "");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(child.Expect("Your ID or Password is wrong."));
  // The account stays offered; the refused password is asked for again.
  ASSERT_TRUE(child.Expect("ID [player1]: "));
  child.Send("\n");
  ASSERT_TRUE(child.Expect("Password: "));
  EXPECT_FALSE(child.EchoOn());
  child.Send("right-pw\n");
  ASSERT_TRUE(child.Expect("Server [1-2"));
  child.Send("1\n");
  ASSERT_TRUE(child.Expect("Log in? "));
  child.Send("\n");
  // The queue position shows; cancelling the wait resets the client.
  ASSERT_TRUE(child.Expect("wait for 3"));
  child.Send("c\n");
  ASSERT_TRUE(child.Expect("ID [player1]: "));
  child.Send("\n");
  ASSERT_TRUE(child.Expect("Password: "));
  child.Send("\n");
  ASSERT_TRUE(child.Expect("Server [1-2"));
  child.Send("\n");
  ASSERT_TRUE(child.Expect("Log in? "));
  child.Send("q\n");
  int exitCode = -1;
  const Outcome out = ParseReport(child.Finish(exitCode));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.resets, 1);
  ASSERT_EQ(out.requests.size(), 2u);
  EXPECT_EQ(out.requests[0].password, "wrong-pw");
  EXPECT_EQ(out.requests[1].password, "right-pw");
  EXPECT_EQ(out.requests[1].address, "10.0.0.1");
  EXPECT_EQ(child.Transcript().find("-pw"), std::string::npos) << child.Transcript();
}

TEST_F(LoginDialogTerminalTest, CommandLineCredentialsAreNotAskedFor) {
  ASSERT_TRUE(StartLoginStep({}, PollMode::Accept, "/N:cmdacc /V:cmd-secret"));
  ASSERT_TRUE(child.Expect("Server [1-2"));
  child.Send("\n");
  ASSERT_TRUE(child.Expect("Log in? "));
  child.Send("\n");
  int exitCode = -1;
  const Outcome out = ParseReport(child.Finish(exitCode));
  EXPECT_EQ(out.result, 1);
  ASSERT_EQ(out.requests.size(), 1u);
  EXPECT_EQ(out.requests[0].account, "cmdacc");
  EXPECT_EQ(out.requests[0].password, "cmd-secret");
  EXPECT_EQ(child.Transcript().find("ID"), std::string::npos) << child.Transcript();
  EXPECT_EQ(child.Transcript().find("Password"), std::string::npos) << child.Transcript();
  EXPECT_EQ(child.Transcript().find("cmd-secret"), std::string::npos) << child.Transcript();
}

TEST_F(LoginDialogTerminalTest, EndOfInputClosesTheDialog) {
  // End of input at the password prompt, with echo off, ends the step.
  ASSERT_TRUE(StartLoginStep({}, PollMode::Accept));
  ASSERT_TRUE(child.Expect("ID: "));
  child.Send("player1\n");
  ASSERT_TRUE(child.Expect("Password: "));
  child.Send("\x04");  // the terminal's end-of-file character
  int exitCode = -1;
  const Outcome out = ParseReport(child.Finish(exitCode));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(out.result, 0);
  EXPECT_TRUE(out.requests.empty());
}

}  // namespace
