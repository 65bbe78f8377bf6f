/*
 * Checks reading and writing of INI files through functions shaped like the Windows profile calls.
 * The reading tests share one data file, client.ini, which no test writes to. The writing tests
 * each build a temporary file, and their calls depend on each other: later writes must find,
 * replace or step around what earlier ones left. Results are checked both through the reading
 * functions and in the file's own text, since the readers cannot show comments, line ends or
 * order.
 */
#include "Platform/ProfileFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kIniPath = std::string(YB_TEST_DATA_DIR) + "/client.ini";
const char* const kIni = kIniPath.c_str();

// Each row is one lookup. The size column is what the function is told, so a small value tests
// cutting although the real buffer has 64 bytes.
TEST(ProfileFile, StringsWithDefaultsAndTruncation) {
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    unsigned size;
    const char* expect;
  };
  const Case cases[] = {
      {"LoginInfo", "Packframe", "3", 40, "5"},          // trimmed; first key wins
      {"logininfo", "PACKFRAME", "3", 40, "5"},          // names ignore case
      {"LoginInfo", "Delayrate", "0.7", 40, "0.5"},      // quotes stripped
      {"LoginInfo", "Name", "", 40, "quoted value"},
      {"LoginInfo", "Quicklevel", "0", 40, ""},          // present but empty: empty, not the default
      {"LoginInfo", "Missing", "0.7", 40, "0.7"},
      {"LoginInfo", "Missing", "dflt   ", 40, "dflt"},   // trailing blanks of the default go
      {"LoginInfo", "Missing", nullptr, 40, ""},
      {"NoSection", "Packframe", "3", 40, "3"},
      {"LoginInfo", "Long", "", 40, "abcdefghijklmnopqrstuvwxyz"},
      {"LoginInfo", "Long", "", 5, "abcd"},              // cut to size - 1
      {"LoginInfo", "Missing", "defaultlong", 4, "def"},
      {"LoginInfo", "Extra", "none", 40, "none"},        // only the first such section answers
  };
  for (const Case& c : cases) {
    char buf[64];
    // Filled with 'x' so that a missing terminator shows up in the comparison.
    std::memset(buf, 'x', sizeof buf);
    unsigned n = yb::GetPrivateProfileString(c.section, c.key, c.def, buf, c.size, kIni);
    EXPECT_STREQ(buf, c.expect) << c.section << "/" << c.key << "/" << c.size;
    // The result is the length actually stored, without the terminator: with size 5 the long value
    // gives "abcd" and 4, not its full 26.
    EXPECT_EQ(n, std::strlen(c.expect));
  }
}

TEST(ProfileFile, MissingFileGivesDefaults) {
  char buf[40];
  // A missing file is treated like a missing key: the default is copied and its length returned.
  EXPECT_EQ(yb::GetPrivateProfileString("LoginInfo", "Packframe", "3", buf, 40, ".\\no_such_client.ini"), 1u);
  EXPECT_STREQ(buf, "3");
  EXPECT_EQ(yb::GetPrivateProfileInt("Communicate", "ThreadMode", 1, "./T_Setting_missing.ini"), 1);
  EXPECT_EQ(yb::GetProfileValue("LogoInfo", "logo0", "logo_00.png", "./logo_missing.ini"), "logo_00.png");
}

// Text without digits gives 0 and not the default (NoDigits, 7), whereas an empty value gives the
// default (Quicklevel, 9). The string lookup differs: there an empty value stays empty.
TEST(ProfileFile, Integers) {
  struct Case {
    const char* section;
    const char* key;
    int def;
    int expect;
  };
  const Case cases[] = {
      {"Communicate", "ThreadMode", 1, 0}, {"LoginInfo", "Packframe", 3, 5},   {"LoginInfo", "Hex", 0, 31},
      {"LoginInfo", "Neg", 0, -12},        {"LoginInfo", "Junk", 0, 12},       {"LoginInfo", "NoDigits", 7, 0},
      {"LoginInfo", "Quicklevel", 9, 9},   {"LoginInfo", "Missing", 42, 42},   {"Nope", "ThreadMode", -1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(yb::GetPrivateProfileInt(c.section, c.key, c.def, kIni), c.expect) << c.key;
}

// A null section lists the section names and a null key lists the keys of a section. Each name
// ends with a zero, and one more zero ends the list.
TEST(ProfileFile, NullSectionOrKeyListsNames) {
  char buf[256];
  unsigned n = yb::GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, kIni);
  // The length is given explicitly because the constructor would otherwise stop at the first zero
  // inside the literal.
  EXPECT_EQ(std::string(buf, n), std::string("LoginInfo\0Communicate\0loginfo\0", 30));
  // The zero that ends the list is not counted in n.
  EXPECT_EQ(buf[n], 0);
  n = yb::GetPrivateProfileString("Communicate", nullptr, "", buf, sizeof buf, kIni);
  EXPECT_EQ(std::string(buf, n), std::string("ThreadMode\0", 11));
  // Too small: cut, double-terminated, size - 2.
  n = yb::GetPrivateProfileString(nullptr, nullptr, "", buf, 8, kIni);
  // Eight bytes hold six of the name and two zeros.
  EXPECT_EQ(n, 6u);
  EXPECT_EQ(std::string(buf, 8), std::string("LoginI\0\0", 8));
}

TEST(ProfileFile, NameListsAtTheBufferEdge) {
  // The section list is "LoginInfo\0Communicate\0loginfo\0" (30 bytes) and
  // its final terminator. Buffers of exactly `size` bytes on the heap, so an
  // overrun is caught (ASan); a cut list is double-terminated and gives
  // size - 2.
  struct Case {
    // Both the size passed to the call and the exact length of the heap buffer.
    unsigned size;
    unsigned result;
    std::string content;  // the whole buffer
  } cases[] = {
      {31, 30, std::string("LoginInfo\0Communicate\0loginfo\0\0", 31)},  // exact fit
      {30, 28, std::string("LoginInfo\0Communicate\0loginf\0\0", 30)},   // one short
      {23, 21, std::string("LoginInfo\0Communicate\0\0", 23)},  // two names fill it, a third follows
      {24, 22, std::string("LoginInfo\0Communicate\0\0\0", 24)},
      {22, 20, std::string("LoginInfo\0Communicat\0\0", 22)},
      {12, 10, std::string("LoginInfo\0\0\0", 12)},
      {11, 9, std::string("LoginInfo\0\0", 11)},
      {2, 0, std::string("\0\0", 2)},
      {1, 0, std::string("\0", 1)},
  };
  // With 23 bytes the first two names (22 bytes) and a final zero would fit, but a third name
  // follows, so the list counts as cut: 21 is returned and the last two bytes are zeros.
  for (const Case& c : cases) {
    std::vector<char> buf(c.size, 'x');
    // For size 1 the usual size - 2 would wrap around as an unsigned number; the result must be 0
    // with a single zero written.
    const unsigned n = yb::GetPrivateProfileString(nullptr, nullptr, "", buf.data(), c.size, kIni);
    EXPECT_EQ(n, c.result) << c.size;
    EXPECT_EQ(std::string(buf.data(), c.size), c.content) << c.size;
  }
  // The key list of a section the same way: "ThreadMode\0" and the end.
  for (unsigned size : {12u, 13u}) {
    std::vector<char> buf(size, 'x');
    EXPECT_EQ(yb::GetPrivateProfileString("Communicate", nullptr, "", buf.data(), size, kIni), 11u);
    EXPECT_EQ(std::string(buf.data(), 12), std::string("ThreadMode\0\0", 12));
  }
  // One byte short, so the name itself loses a letter: 9 characters and two zeros.
  std::vector<char> buf(11, 'x');
  EXPECT_EQ(yb::GetPrivateProfileString("Communicate", nullptr, "", buf.data(), 11, kIni), 9u);
  EXPECT_EQ(std::string(buf.data(), 11), std::string("ThreadMod\0\0", 11));
}

}  // namespace

TEST(ProfileFile, WritesKeepOtherLinesAndReadBack) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("yb_profile_" + std::to_string(::getpid()) + ".ini")).string();
  std::filesystem::remove(path);
  ASSERT_TRUE(yb::WritePrivateProfileString("Short Message", "1", "Pass!", path));  // a new file
  {
    // Written around the functions under test, so that later writes meet a comment and a section
    // they did not make.
    std::ofstream more(path, std::ios::app);
    more << "; a comment\n[Other]\nkey=value\n";
  }
  ASSERT_TRUE(yb::WritePrivateProfileString("short message", "1", "Over here!", path));  // replaced, any case
  // The new key has to go in before [Other]; at the end of the file it would belong to that
  // section and the lookup below would miss it.
  ASSERT_TRUE(yb::WritePrivateProfileString("Short Message", "2", "Shoot!", path));      // appended in its section
  ASSERT_TRUE(yb::WritePrivateProfileString("Third", "x", "1", path));                   // a new section
  EXPECT_EQ(yb::GetProfileValue("Short Message", "1", "", path), "Over here!");
  EXPECT_EQ(yb::GetProfileValue("Short Message", "2", "", path), "Shoot!");
  EXPECT_EQ(yb::GetProfileValue("Other", "key", "", path), "value");
  EXPECT_EQ(yb::GetProfileValue("Third", "x", "", path), "1");
  // The lookups do not show comments, so the file is read directly.
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("; a comment"), std::string::npos);
  std::filesystem::remove(path);
  // The missing folder is not created; the write fails.
  EXPECT_FALSE(yb::WritePrivateProfileString("S", "k", "v", "/nonexistent-dir/x.ini"));
}
namespace {

// Returns the file byte for byte, so "\r\n" line ends take part in the comparisons. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string s;
  if (!f) return s;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

TEST(ProfileFile, WritesReplaceOrAddAndKeepTheRest) {
  const std::string path = testing::TempDir() + "profile_write_test.ini";
  std::remove(path.c_str());
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Two [A] sections with [b] between them, so that a write to the wrong one shows.
    std::fputs("; kept\r\n[A]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n[A]\r\nx=3\r\n", f);
    std::fclose(f);
  }
  // Names match in any case. The key's line takes the new spelling, "X=9", while the header stays
  // "[A]".
  EXPECT_TRUE(yb::WritePrivateProfileString("a", "X", "9", path.c_str()));   // first section, first key
  // Goes right after the section's last key, ahead of the blank line that separates it from [b].
  EXPECT_TRUE(yb::WritePrivateProfileString("A", "z", "new", path.c_str()));  // added to the first [A]
  // An empty value is stored as "k=" and does not delete the key.
  EXPECT_TRUE(yb::WritePrivateProfileString("C", "k", "", path.c_str()));     // a new section
  EXPECT_EQ(ReadAll(path), "; kept\r\n[A]\r\nX=9\r\nz=new\r\n\r\n[b]\r\ny=2\r\n[A]\r\nx=3\r\n[C]\r\nk=\r\n");
  char buf[16];
  yb::GetPrivateProfileString("A", "x", "", buf, sizeof buf, path.c_str());
  EXPECT_STREQ(buf, "9");
  // Names that would change the file's structure are refused; nothing changes.
  const std::string before = ReadAll(path);
  // Written as given, these would start a second section, move the '=' that ends the key, or add a
  // line "w=1".
  EXPECT_FALSE(yb::WritePrivateProfileString("A]\r\n[B", "k", "v", path.c_str()));
  EXPECT_FALSE(yb::WritePrivateProfileString("A", "k=v", "v", path.c_str()));
  EXPECT_FALSE(yb::WritePrivateProfileString("A", "k", "v\nw=1", path.c_str()));
  EXPECT_FALSE(yb::WritePrivateProfileString("A", "k", "v", (testing::TempDir() + "no/such/dir.ini").c_str()));
  EXPECT_EQ(ReadAll(path), before);
  std::remove(path.c_str());
}

}  // namespace
