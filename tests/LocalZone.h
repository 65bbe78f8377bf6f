#pragma once
// For the scope of one test: the process's local time zone set to a POSIX
// TZ rule ("JST-9" is nine hours ahead of UTC, all year), so code that reads
// local calendar time gives the same answers on every machine. The zone
// before it (or none) is put back at the end.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class LocalZone {
 public:
  explicit LocalZone(const char* rule) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", rule, 1);
    tzset();
  }
  ~LocalZone() {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  std::optional<std::string> saved_;
};
