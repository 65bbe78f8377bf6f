#pragma once
// The system's texts write paths the Windows way (".\\client.ini",
// "Resource\\xml\\setting.xml"). They are mapped to this file system here,
// and only here.
#include <string>

namespace yb {

// Backslashes become slashes; nothing else changes.
std::string ToNativePath(const std::string& systemPath);

// The native path of an existing file or folder, its components matched
// without regard to ASCII case when the exact spelling does not exist (the
// texts spell one folder "3d" here and "3D" there); the exact native path
// when nothing matches.
std::string FindNativePath(const std::string& systemPath);

// True when a file or folder exists at the (system-form) path.
bool PathExists(const std::string& systemPath);

}  // namespace yb
