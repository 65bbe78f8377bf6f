#pragma once
// The system's texts write paths the Windows way (".\\client.ini",
// "Resource\\xml\\setting.xml"). They are mapped to this file system here,
// and only here.
#include <string>

namespace yb {

// Backslashes become slashes; nothing else changes.
std::string ToNativePath(const std::string& systemPath);

// True when a file or folder exists at the (system-form) path.
bool PathExists(const std::string& systemPath);

}  // namespace yb
