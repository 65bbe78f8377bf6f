// The launcher end to end: the semaphore exists while the client runs, is
// removed afterwards, and the client's status comes back.
#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kLauncher = std::string(YB_BINARY_DIR) + "/bin/launcher";

int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(126);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SemaphoreExists(const std::string& name) {
  sem_t* s = sem_open(("/" + name).c_str(), 0);
  if (s == SEM_FAILED) return false;
  sem_close(s);
  return true;
}

std::string UniqueName() { return "yb_launcher_test_" + std::to_string(getpid()); }

TEST(LauncherTest, SemaphoreLivesExactlyAsLongAsTheClient) {
  const std::string name = UniqueName();
  ASSERT_FALSE(SemaphoreExists(name));
  // The client sees the semaphore and exits with a status of its own.
  const std::string script = "test -e /dev/shm/sem." + name + " && exit 7; exit 3";
  EXPECT_EQ(RunProgram({kLauncher, "--semaphore", name, "/bin/sh", "-c", script}), 7);
  EXPECT_FALSE(SemaphoreExists(name));
}

TEST(LauncherTest, PassesArgumentsWithoutAShell) {
  const std::string name = UniqueName() + "_args";
  // One argument holding a blank and a semicolon stays one argument.
  EXPECT_EQ(RunProgram({kLauncher, "--semaphore", name, "/bin/sh", "-c", "test \"$0\" = 'a b;exit 9' && exit 5", "a b;exit 9"}), 5);
  EXPECT_FALSE(SemaphoreExists(name));
}

// Launchers side by side under one name (jobs run in parallel): the first
// to end leaves the name to the other's client, the last removes it.
TEST(LauncherTest, TheLastOfTwoLaunchersRemovesTheName) {
  const std::string name = UniqueName() + "_pair";
  const std::string path = "/dev/shm/sem." + name;
  auto start = [](std::vector<std::string> args) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(126);
    }
    return pid;
  };
  const pid_t first = start({kLauncher, "--semaphore", name, "/bin/sh", "-c", "sleep 0.2; exit 0"});
  const pid_t second = start({kLauncher, "--semaphore", name, "/bin/sh", "-c",
                              "sleep 0.8; test -e " + path + " && exit 7; exit 3"});
  int a = 0, b = 0;
  waitpid(first, &a, 0);
  waitpid(second, &b, 0);
  EXPECT_EQ(WIFEXITED(a) ? WEXITSTATUS(a) : -1, 0);
  EXPECT_EQ(WIFEXITED(b) ? WEXITSTATUS(b) : -1, 7);
  EXPECT_FALSE(SemaphoreExists(name));
}

TEST(LauncherTest, MissingClientFailsAndCleansUp) {
  const std::string name = UniqueName() + "_missing";
  EXPECT_EQ(RunProgram({kLauncher, "--semaphore", name, "/nonexistent/client"}), 127);
  EXPECT_FALSE(SemaphoreExists(name));
  EXPECT_EQ(RunProgram({kLauncher}), 2);
}

}  // namespace

namespace {

// The real client through the launcher: it passes the start-up checks
// (the launcher's semaphore among them) and stops at the login step.
TEST(LauncherTest, StartsTheClientToTheLoginStep) {
  if (SemaphoreExists("vora_game")) GTEST_SKIP() << "another launcher is running";
  char folder[] = "/tmp/yb_windows_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string fonts = std::string(folder) + "/Fonts";
  ASSERT_EQ(mkdir(fonts.c_str(), 0700), 0);
  FILE* f = std::fopen((fonts + "/times.ttf").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  setenv("YB_WINDOWS_DIR", folder, 1);
  const std::string out = std::string(folder) + "/out.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(out.c_str(), "w", stdout)) _exit(125);
    execl(kLauncher.c_str(), kLauncher.c_str(), (std::string(YB_BINARY_DIR) + "/bin/yardball").c_str(),
          static_cast<char*>(nullptr));
    _exit(126);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  unsetenv("YB_WINDOWS_DIR");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string text;
  if (FILE* in = std::fopen(out.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, in)) text += buf;
    std::fclose(in);
  }
  EXPECT_NE(text.find("stopped at the login step"), std::string::npos) << text;
  EXPECT_FALSE(SemaphoreExists("vora_game"));
  std::remove(out.c_str());
  std::remove((fonts + "/times.ttf").c_str());
  rmdir(fonts.c_str());
  rmdir(folder);
}

}  // namespace
