#pragma once
// The "Windows folder" of the system's texts: a configured folder whose
// Fonts/ holds the font files that start-up checks ("times.ttf",
// "msgothic.ttc", "simsun.ttc"). Taken from the environment variable
// YB_WINDOWS_DIR, else $XDG_DATA_HOME/yardball/windows, else
// ~/.local/share/yardball/windows. Returned without a trailing separator.
#include <string>

namespace yb {

std::string GetWindowsFolder();
// GetWindowsDirectoryA semantics: with room for the folder and its
// terminator it copies them and returns the length; otherwise it writes
// nothing and returns the size needed (length + 1).
unsigned GetWindowsDirectory(char* buffer, unsigned size);

}  // namespace yb
