#pragma once
// For the scope of one test: LC_NUMERIC set to a locale whose decimal
// separator is a comma (de_DE.UTF-8), so a reader that goes through the C
// library's locale-dependent conversions reads "1.25" as 1. When the system
// has no such locale it is built once per test program with localedef into
// a temporary folder that LOCPATH names (removed at exit); where neither
// works, Active() is false and the caller skips.
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, kName) && !std::getenv("LOCPATH") && Built().ok) {
      setenv("LOCPATH", Built().folder.c_str(), 1);
      std::setlocale(LC_NUMERIC, kName);
    }
    active_ = std::localeconv()->decimal_point[0] == ',';
  }
  ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
  bool Active() const { return active_; }

 private:
  static constexpr const char* kName = "de_DE.UTF-8";
  struct Folder {
    std::filesystem::path folder;
    bool ok = false;
    Folder() {
      folder = std::filesystem::temp_directory_path() / ("yb_locale_" + std::to_string(getpid()));
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (folder / kName).string() + "' >/dev/null 2>&1";
      // localedef may warn (non-zero) and still write the locale.
      (void)std::system(cmd.c_str());
      ok = std::filesystem::exists(folder / kName);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  };
  static const Folder& Built() {
    static const Folder f;
    return f;
  }
  std::string saved_;
  bool active_ = false;
};
