/*
 * Finds the executable's folder on first request and keeps it in globals guarded by one mutex.
 * GetExeDirectory hands out copies of the cached text, SetCurrentDirectoryToExe builds on it, and
 * ResetExeDirectory drops the cache so that the next request computes again.
 */
#include "Platform/ExeDirectory.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>

namespace yb {

namespace {
constexpr size_t kMaxPath = 260;
std::mutex g_lock;
bool g_computed = false;
std::string g_folder;
std::string g_testModulePath;

std::string ModulePath() {
  if (!g_testModulePath.empty()) return g_testModulePath;
  char buf[PATH_MAX + 1];
  ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  // readlink writes no terminator, so the string is built from the returned length.
  return std::string(buf, static_cast<size_t>(n));
}
}  // namespace

std::string ExeFolderFromModulePath(const std::string& modulePath) {
  size_t cut = modulePath.find_last_of("\\/");
  if (cut == std::string::npos) return modulePath;
  return modulePath.substr(0, cut);
}

size_t GetExeDirectory(char* buffer, size_t size) {
  std::lock_guard<std::mutex> lk(g_lock);
  if (!g_computed) {
    g_folder = ExeFolderFromModulePath(ModulePath());
    if (g_folder.size() >= kMaxPath) g_folder.clear();
    // Set even when the folder came out empty, so a failed lookup is remembered and answers 0
    // until ResetExeDirectory.
    g_computed = true;
  }
  if (g_folder.empty()) return 0;
  size_t need = g_folder.size() + 1;
  if (buffer) {
    if (size < need) return 0;
    std::memcpy(buffer, g_folder.c_str(), need);
  }
  return need;
}

bool SetCurrentDirectoryToExe() {
  char buf[kMaxPath];
  if (GetExeDirectory(buf, sizeof buf) == 0) return false;
  return ::chdir(buf) == 0;
}

void ResetExeDirectory(const std::string& modulePathForTest) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_computed = false;
  g_folder.clear();
  g_testModulePath = modulePathForTest;
}

}  // namespace yb
