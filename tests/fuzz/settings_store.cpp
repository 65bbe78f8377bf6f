// The settings store: the bytes are a key's file; it is opened, read,
// changed and written back, and the written file is read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "Platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  // The initializer runs once per process, on the first input, so the scratch root is set before
  // FileForKey and all the stores below use it.
  static const bool rooted = [] {
    yb::SettingsStore::SetSettingsRoot(fuzz::ScratchDir() + "/settings");
    return true;
  }();
  (void)rooted;
  const std::string key = "SOFTWARE\\Halm\\Yardball";
  const std::string file = yb::SettingsStore::FileForKey(key);
  if (file.empty() || !fuzz::WriteFile(file, data, size)) return 0;
  // A fresh store for each name; all three typed queries run on it whatever type the file gives
  // the value, so mismatched types are covered too.
  for (const char* name : {"CG", "ID", "Server", "Window", "WindowSize"}) {
    yb::SettingsStore store;
    if (!store.Open(key)) break;
    std::string text;
    uint32_t number = 0;
    yb::SettingType type;
    uint32_t length = 0;
    store.QueryString(name, text);
    store.QueryDword(name, number);
    store.QueryValueSize(name, type, length);
  }
  {
    // The inner scope ends the writing store before the key is opened again for reading.
    yb::SettingsStore store;
    if (store.Create(key)) {
      // At most 32 bytes go in: a 100-byte input stores its first 32.
      store.SetString("ID", std::string(reinterpret_cast<const char*>(data), size > 32 ? 32 : size));
      store.SetDword("Window", 1);
      store.Close();
    }
  }
  yb::SettingsStore again;
  std::string id;
  if (again.Open(key)) again.QueryString("ID", id);
  fuzz::RemoveFile(file);
  return 0;
}
