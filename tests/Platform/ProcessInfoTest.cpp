// Executable folder, file version, text buffers, the Windows folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/ExeDirectory.h"
#include "Platform/FileVersion.h"
#include "Platform/TextConvert.h"
#include "Platform/WindowsFolder.h"

namespace {

// Both kinds of slash count and the last one decides, so "mixed/dir\\vora.exe" is cut at the
// backslash. In "/vora" the only separator is at index 0, which leaves an empty folder.
TEST(ExeDirectory, CutsAtTheLastSeparator) {
  struct Case {
    const char* module;
    const char* folder;
  };
  const Case cases[] = {
      {"/opt/yardball/bin/yardball", "/opt/yardball/bin"},
      {"C:\\Games\\Vora\\vora.exe", "C:\\Games\\Vora"},
      {"mixed/dir\\vora.exe", "mixed/dir"},
      {"vora.exe", "vora.exe"},  // no separator: used whole
      {"/vora", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(yb::ExeFolderFromModulePath(c.module), c.folder) << c.module;
}

TEST(ExeDirectory, SizeQueryAndTooSmallBuffer) {
  yb::ResetExeDirectory("/opt/yardball/bin/yardball");
  // The size includes the terminator: "/opt/yardball/bin" has 17 characters, so 18 bytes are
  // needed.
  EXPECT_EQ(yb::GetExeDirectory(nullptr, 0), 18u);
  char buf[32];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(yb::GetExeDirectory(buf, 17), 0u);  // one byte short
  // The '#' fill shows that a failed call leaves the buffer alone.
  EXPECT_EQ(buf[0], '#');
  EXPECT_EQ(yb::GetExeDirectory(buf, 18), 18u);
  EXPECT_STREQ(buf, "/opt/yardball/bin");
  // Computed once: a later change of the module path is not seen without reset.
  yb::ResetExeDirectory("");
  char real[260];
  ASSERT_GT(yb::GetExeDirectory(real, sizeof real), 1u);
  char self[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  // readlink does not terminate its result, which is why one byte was kept free above.
  self[n] = 0;
  // The folder must be a prefix of the executable's path; the added slash makes it end at a whole
  // folder name.
  EXPECT_EQ(std::string(self).rfind(std::string(real) + "/", 0), 0u);
}

TEST(ExeDirectory, SetCurrentDirectoryToExe) {
  char before[PATH_MAX];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  yb::ResetExeDirectory("");
  ASSERT_TRUE(yb::SetCurrentDirectoryToExe());
  char now[PATH_MAX], exe[260];
  ASSERT_NE(::getcwd(now, sizeof now), nullptr);
  yb::GetExeDirectory(exe, sizeof exe);
  EXPECT_STREQ(now, exe);
  // The working directory belongs to the whole process, so it is put back before other tests use
  // relative paths.
  ASSERT_EQ(::chdir(before), 0);
  yb::ResetExeDirectory(std::string(300, 'a') + "/x");  // longer than 259: no folder
  EXPECT_EQ(yb::GetExeDirectory(nullptr, 0), 0u);
  EXPECT_FALSE(yb::SetCurrentDirectoryToExe());
  // Drops the overlong path so that later queries find the real folder again.
  yb::ResetExeDirectory("");
}

TEST(FileVersion, ZeroUntilLoadedThenTheProjectVersion) {
  // The loaded version is shared by the process, so the zeros below hold only after a reset.
  yb::ResetFileVersion();
  EXPECT_EQ(yb::GetFileVersionMajor(), 0);
  EXPECT_EQ(yb::GetFileVersionRevision(), 0);
  ASSERT_TRUE(yb::LoadFileVersion());
  EXPECT_EQ(yb::GetFileVersionMajor(), 1);
  EXPECT_EQ(yb::GetFileVersionMinor(), 0);
  EXPECT_EQ(yb::GetFileVersionBuild(), 0);
  EXPECT_EQ(yb::GetFileVersionRevision(), 1);
  EXPECT_EQ(yb::GetFixedFileInfo().signature, 0xFEEF04BDu);
  // Each word packs two parts, the first in the high 16 bits: 1.0 gives 0x00010000 and 0.1 gives
  // 0x00000001.
  EXPECT_EQ(yb::GetFixedFileInfo().fileVersionMS, 0x00010000u);
  EXPECT_EQ(yb::GetFixedFileInfo().fileVersionLS, 0x00000001u);
}

TEST(TextBuffers, Utf8ToWide) {
  EXPECT_EQ(yb::Utf8ToWide(nullptr), nullptr);
  const char16_t* w = yb::Utf8ToWide("\xED\x95\x9C kim");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::u16string(w), u"\uD55C kim");
  const char16_t* again = yb::Utf8ToWide("x");
  EXPECT_EQ(again, w);  // one buffer, overwritten
  EXPECT_EQ(std::u16string(w), u"x");
  // 1023 units and the terminator fill the buffer of 1024. Longer text gives null here, while
  // WideToUtf8 cuts it.
  EXPECT_NE(yb::Utf8ToWide(std::string(1023, 'a').c_str()), nullptr);
  EXPECT_EQ(yb::Utf8ToWide(std::string(1024, 'a').c_str()), nullptr);  // does not fit
}

TEST(TextBuffers, WideToUtf8CutsAtAWholeCharacter) {
  EXPECT_STREQ(yb::WideToUtf8(nullptr), "");
  EXPECT_STREQ(yb::WideToUtf8(u"\uD55C\uAE00"), "\xED\x95\x9C\xEA\xB8\x80");
  std::u16string longText(1022, u'a');
  // 1025 bytes against room for 1023. Taking one or two bytes of the last character would leave
  // broken UTF-8, so the result stops at 1022.
  longText += u"\uD55C";  // 1022 + 3 bytes: the last character does not fit
  const char* s = yb::WideToUtf8(longText.c_str());
  EXPECT_EQ(std::strlen(s), 1022u);
  std::u16string exact(1023, u'b');
  EXPECT_EQ(std::strlen(yb::WideToUtf8(exact.c_str())), 1023u);
}

// Walks down the order of lookup: YB_WINDOWS_DIR first, then XDG_DATA_HOME, then HOME.
TEST(WindowsFolder, ConfiguredByEnvironment) {
  const char* oldWin = std::getenv("YB_WINDOWS_DIR");
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before the first setenv, which may invalidate what getenv returned. Afterwards the old
  // pointers serve only to tell whether a variable was set.
  std::string savedWin = oldWin ? oldWin : "", savedXdg = oldXdg ? oldXdg : "";
  ::setenv("YB_WINDOWS_DIR", "/srv/win/", 1);
  // The trailing slash is dropped.
  EXPECT_EQ(yb::GetWindowsFolder(), "/srv/win");
  char buf[16];
  // On success the length leaves out the terminator (8); a buffer that is too small gives the size
  // with it (9).
  EXPECT_EQ(yb::GetWindowsDirectory(buf, sizeof buf), 8u);
  EXPECT_STREQ(buf, "/srv/win");
  EXPECT_EQ(yb::GetWindowsDirectory(buf, 8), 9u);  // too small: the size needed
  ::unsetenv("YB_WINDOWS_DIR");
  ::setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(yb::GetWindowsFolder(), "/data/yardball/windows");
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(yb::GetWindowsFolder(), std::string(home) + "/.local/share/yardball/windows");
  }
  // Both variables are unset by now, so one that was absent before needs no work.
  if (oldWin) ::setenv("YB_WINDOWS_DIR", savedWin.c_str(), 1);
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
