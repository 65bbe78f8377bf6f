/*
 * Formats a log line and passes it to the installed sink, or to standard error when none is set.
 */
#include "Platform/PlatformLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "Platform/TextFormat.h"

namespace yb {

namespace {
std::mutex& SinkLock() {
  // Built on first use, so logging works even from another file's static initialisers.
  static std::mutex m;
  return m;
}
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> s;
  return s;
}
}  // namespace

void PlatformLog(const char* format, ...) {
  if (!format) return;
  va_list ap;
  va_start(ap, format);
  std::string line;
  FormatTextV(line, format, ap);
  va_end(ap);
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lk(SinkLock());
    // Copied so that it runs outside the lock; a sink may then log or replace the sink without
    // deadlock.
    sink = Sink();
  }
  if (sink) {
    sink(line);
  } else {
    std::fputs(line.c_str(), stderr);
    if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
  }
}

void SetPlatformLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lk(SinkLock());
  Sink() = std::move(sink);
}

}  // namespace yb
