// Profile (INI) files: the bytes are the file; the first byte also picks
// the buffer size, so every cut of a value and of the name lists is tried.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  const std::string path = fuzz::ScratchDir() + "/fuzz.ini";
  if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
  const unsigned bufferSize = data[0] % 64 + 1;
  // Exact-size heap buffers, so a write past the end is caught.
  std::vector<char> buffer(bufferSize);
  const char* file = path.c_str();
  yb::GetPrivateProfileString(nullptr, nullptr, "d", buffer.data(), bufferSize, file);
  // The first section's keys, then a value of its first key.
  std::vector<char> sections(4096);
  yb::GetPrivateProfileString(nullptr, nullptr, "", sections.data(), 4096, file);
  const std::string section = sections.data();
  yb::GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), bufferSize, file);
  std::vector<char> keys(4096);
  yb::GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(), 4096, file);
  const std::string key = keys.data();
  yb::GetPrivateProfileString(section.c_str(), key.c_str(), "default  ", buffer.data(), bufferSize, file);
  yb::GetPrivateProfileInt(section.c_str(), key.c_str(), 7, file);
  yb::GetPrivateProfileString("LoginInfo", "Delayrate", "0.7", buffer.data(), bufferSize, file);
  yb::GetProfileValue(section, key, "", path);
  fuzz::RemoveFile(path);
  return 0;
}
