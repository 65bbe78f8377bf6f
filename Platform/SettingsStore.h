#pragma once
// The remembered settings that the original kept under a registry key
// (e.g. "SOFTWARE\Halm\Yardball"): one small file per key under the user's
// configuration folder, with the same value names and the two value types
// the system uses, strings (REG_SZ) and 32-bit numbers (REG_DWORD).
//
// Location: $XDG_CONFIG_HOME/yardball (or ~/.config/yardball), or the folder
// given by SetSettingsRoot (tests). A key path "SOFTWARE\Halm\Yardball"
// becomes the file "SOFTWARE/Halm/Yardball.reg" below it; ".." and empty
// components are refused.
//
// File format (UTF-8 text, one value a line, written whole on Close/Flush):
//   <name>=sz:<escaped text>       string value
//   <name>=dword:<decimal 0..4294967295>
// Escapes as in ResourceLibrary ("\n", "\t", "\r", "\\"); '=' is not allowed
// in names. Unknown or malformed lines are skipped when reading.
#include <cstdint>
#include <map>
#include <string>

namespace yb {

enum class SettingType { None, String, Dword };

class SettingsStore {
 public:
  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens an existing key for reading (RegOpenKeyEx): false when it does not
  // exist or cannot be read.
  bool Open(const std::string& keyPath);
  // Opens the key for reading and writing, creating it when missing
  // (RegCreateKeyEx): false when the path is refused or cannot be created.
  bool Create(const std::string& keyPath);
  // Writes pending changes (when opened writable) and closes.
  bool Close();
  bool Flush();
  bool IsOpen() const { return m_open; }

  // RegQueryValueEx: false when absent or of the other type.
  bool QueryString(const std::string& name, std::string& out) const;
  bool QueryDword(const std::string& name, uint32_t& out) const;
  SettingType QueryType(const std::string& name) const;
  // RegQueryValueEx without a buffer: the type and the data size in bytes
  // (a string's UTF-8 length + 1 for its terminator, 4 for a number).
  // False when absent.
  bool QueryValueSize(const std::string& name, SettingType& type, uint32_t& size) const;
  // RegSetValueEx: false when the key is not open for writing or the name
  // is empty or holds '=' or a line break.
  bool SetString(const std::string& name, const std::string& value);
  bool SetDword(const std::string& name, uint32_t value);
  bool DeleteValue(const std::string& name);

  // The file a key path maps to ("" when refused).
  static std::string FileForKey(const std::string& keyPath);
  // Tests: store keys under this folder instead ("" restores the default).
  static void SetSettingsRoot(const std::string& folder);
  static std::string GetSettingsRoot();

 private:
  struct Value {
    SettingType type = SettingType::None;
    std::string text;
    uint32_t number = 0;
  };
  bool Load(const std::string& file);
  std::map<std::string, Value> m_values;
  std::string m_file;
  bool m_open = false;
  bool m_writable = false;
  bool m_dirty = false;
};

}  // namespace yb
