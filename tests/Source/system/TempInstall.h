#pragma once
// A throw-away installation folder for start-up tests: the test process
// works inside it and returns to its own folder afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"

class TempInstall {
 public:
  TempInstall() {
    char pattern[] = "/tmp/yb_install_XXXXXX";
    const char* made = mkdtemp(pattern);
    m_root = made ? made : "/tmp";
    m_previous = std::filesystem::current_path();
  }
  ~TempInstall() {
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
    std::filesystem::remove_all(m_root, ec);
  }
  TempInstall(const TempInstall&) = delete;
  TempInstall& operator=(const TempInstall&) = delete;

  const std::filesystem::path& Root() const { return m_root; }
  std::string Path(const std::string& rel) const { return (m_root / rel).string(); }

  void Write(const std::string& rel, const std::string& content) const {
    const auto p = m_root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  void MakeDir(const std::string& rel) const { std::filesystem::create_directories(m_root / rel); }
  void Remove(const std::string& rel) const { std::filesystem::remove_all(m_root / rel); }
  // Copies a file of the embedded default data.
  void CopyResource(const std::string& from, const std::string& to) const {
    const auto p = m_root / to;
    std::filesystem::create_directories(p.parent_path());
    std::filesystem::copy_file(std::string(YB_RESOURCE_DIR) + "/" + from, p,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The default data's libraries and the localized folder.
  void AddDefaultData() const {
    CopyResource("language/Lang_english.dll", "Resource/language/Lang_english.dll");
    CopyResource("root/Settings.dll", "Settings.dll");
    CopyResource("root/RegFilter.dll", "RegFilter.dll");
    CopyResource("root/client.ini", "client.ini");
    CopyResource("root/logo.ini", "logo.ini");
    MakeDir("Resource/1033");
  }
  void Enter() const { std::filesystem::current_path(m_root); }

 private:
  std::filesystem::path m_root;
  std::filesystem::path m_previous;
};

// Captures every message box while alive; answers each with its default.
class BoxCapture {
 public:
  BoxCapture() {
    BREL_SetMessageBoxCapture([this](const BrelMessageBoxRecord& r) {
      boxes.push_back(r);
      return 1;
    });
  }
  ~BoxCapture() { BREL_SetMessageBoxCapture(nullptr); }
  std::vector<BrelMessageBoxRecord> boxes;
};
