#pragma once
// The executable's folder: start-up makes it the working directory, so every
// relative path of the system is relative to the installation.
#include <cstddef>
#include <string>

namespace yb {

// The size the folder needs (its length + 1). With a buffer it copies the
// folder into it, and returns 0 without touching the buffer when `size` is
// smaller than needed. The folder is computed once (from /proc/self/exe,
// cut at the last '/' or '\'; a path without a separator is used whole;
// at most 259 characters, longer paths give 0).
size_t GetExeDirectory(char* buffer, size_t size);
// GetExeDirectory into a 260-character buffer, then chdir there.
bool SetCurrentDirectoryToExe();

// The folder part of a module path, as GetExeDirectory cuts it.
std::string ExeFolderFromModulePath(const std::string& modulePath);
// Tests: make GetExeDirectory compute from this module path next time
// ("" goes back to the real executable).
void ResetExeDirectory(const std::string& modulePathForTest = "");

}  // namespace yb
