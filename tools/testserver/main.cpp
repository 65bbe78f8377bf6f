// testserver --scenario FILE [--port N] [--port-file FILE] [--log FILE] [--duration-ms N]
//            [--clock-scale N]
// Serves one scenario on 127.0.0.1 until SIGTERM or SIGINT, or the
// duration (default 120 s, real time) has passed. The port file receives
// the login port once the server listens. --clock-scale runs the
// scenario's timers N (1..16) times faster, for a client whose engine
// clock runs as fast (YB_CLOCK_SCALE).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "TestServer.h"
#include "net/transport/NetConnection.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
  std::fprintf(stderr,
               "usage: testserver --scenario FILE [--port N] [--port-file FILE] [--log FILE] [--duration-ms N]"
               " [--clock-scale N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenarioPath, portFile, logFile;
  long port = 0, durationMs = 120000, clockScale = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* v = argv[++i];
    if (a == "--scenario")
      scenarioPath = v;
    else if (a == "--port")
      port = std::strtol(v, nullptr, 10);
    else if (a == "--port-file")
      portFile = v;
    else if (a == "--log")
      logFile = v;
    else if (a == "--duration-ms")
      durationMs = std::strtol(v, nullptr, 10);
    else if (a == "--clock-scale")
      clockScale = std::strtol(v, nullptr, 10);
    else
      return Usage();
  }
  if (scenarioPath.empty() || port < 0 || port > 65535 || durationMs <= 0 || clockScale < 1 || clockScale > 16)
    return Usage();
  TestScenario scenario;
  std::string error;
  if (!scenario.Load(scenarioPath, error)) {
    std::fprintf(stderr, "testserver: %s: %s\n", scenarioPath.c_str(), error.c_str());
    return 1;
  }
  FILE* log = logFile.empty() ? stdout : std::fopen(logFile.c_str(), "w");
  if (!log) {
    std::fprintf(stderr, "testserver: cannot write %s\n", logFile.c_str());
    return 1;
  }
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  int status = 0;
  {
    CTestServer server(scenario, log);
    server.SetClockScale(static_cast<int>(clockScale));
    if (!server.Start(static_cast<uint16_t>(port))) {
      std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%ld\n", port);
      status = 1;
    } else {
      if (!portFile.empty()) {
        const std::string tmp = portFile + ".tmp";
        if (FILE* f = std::fopen(tmp.c_str(), "w")) {
          std::fprintf(f, "%u\n", server.LoginPort());
          std::fclose(f);
          std::rename(tmp.c_str(), portFile.c_str());
        }
      }
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(durationMs);
      // The pause between steps shrinks with the clock, so a frame tick
      // still falls in a step of its own (0.5 ms at a scale of 4 is no spin).
      const auto pause = std::chrono::microseconds(2000 / clockScale);
      while (!g_stop && std::chrono::steady_clock::now() < end) {
        server.Step();
        std::this_thread::sleep_for(pause);
      }
    }
  }
  if (log != stdout) std::fclose(log);
  return status;
}
