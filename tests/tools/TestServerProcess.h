#pragma once
// The loopback test server as a child process of a test: started on a
// scenario in a folder, its port read back from the port file, stopped with
// the test. Shared by the tools' tests.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace testserver {

inline const std::string kServer = std::string(YB_BINARY_DIR) + "/bin/testserver";

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The exit code of a forked child, waited for until `end` (then killed):
// -1 when it did not exit by itself.
inline int WaitChild(pid_t child, std::chrono::steady_clock::time_point end) {
  int status = -1;
  while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (std::chrono::steady_clock::now() >= end && waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ServerProcess {
 public:
  ServerProcess() = default;
  // With a temporary folder of its own, removed with the process object.
  explicit ServerProcess(const char* tempPrefix) {
    std::string tmpl = std::string("/tmp/") + tempPrefix + "-XXXXXX";
    if (mkdtemp(tmpl.data())) m_ownDir = m_dir = tmpl;
  }
  ~ServerProcess() {
    Stop();
    if (!m_ownDir.empty()) std::filesystem::remove_all(m_ownDir);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Runs the server on the scenario in the process's own folder.
  bool Start(const std::string& scenario, int durationMs = 60000) { return StartIn(m_dir, scenario, durationMs); }
  // Runs the server on the scenario, written with its log and port file into
  // `dir`; true once the server has written its port.
  bool StartIn(const std::string& dir, const std::string& scenario, int durationMs = 60000) {
    if (dir.empty()) return false;
    const std::string scn = dir + "/scenario.scn", portFile = dir + "/server.port";
    std::ofstream(scn) << scenario;
    std::filesystem::remove(portFile);
    m_log = dir + "/server.log";
    port = 0;
    const std::string duration = std::to_string(durationMs);
    m_pid = fork();
    if (m_pid == 0) {
      execl(kServer.c_str(), kServer.c_str(), "--scenario", scn.c_str(), "--port-file", portFile.c_str(), "--log",
            m_log.c_str(), "--duration-ms", duration.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 400 && m_pid > 0; ++i) {
      const std::string p = ReadFile(portFile);
      if (!p.empty()) {
        port = static_cast<uint16_t>(std::stoi(p));
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Stop() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
  }
  std::string Log() const { return ReadFile(m_log); }
  const std::string& Dir() const { return m_dir; }
  uint16_t port = 0;

 private:
  pid_t m_pid = -1;
  std::string m_dir;
  std::string m_ownDir;
  std::string m_log;
};

}  // namespace testserver
