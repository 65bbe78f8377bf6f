#pragma once
// Shared by the data table tests: a scratch copy of a fixture folder (the
// data manager writes its option file into it) and a capture of the log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"

namespace datatest {

inline std::string Fixture(const std::string& rel) { return std::string(YB_TEST_DATA_DIR) + "/data1/" + rel; }

class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/yb_data1_XXXXXX";
    path_ = mkdtemp(tmpl) ? tmpl : "";
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  void CopyFrom(const std::string& src) {
    std::filesystem::copy(src, path_, std::filesystem::copy_options::recursive);
  }
  const std::string& Path() const { return path_; }
  std::string File(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

class LogCapture {
 public:
  LogCapture() {
    BREL_SetPrintCapture([this](int, const std::string& line) { lines_.push_back(line); });
  }
  ~LogCapture() { BREL_SetPrintCapture(nullptr); }
  // Lines holding every one of the parts.
  int Count(std::initializer_list<const char*> parts) const {
    int n = 0;
    for (const auto& l : lines_) {
      bool all = true;
      for (const char* p : parts) all = all && l.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace datatest
