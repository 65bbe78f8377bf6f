/*
 * Checks a store of named strings and numbers that keeps each registry-style key in a text file
 * below a settings root. A handle is tied to a key by Create, for writing, or by Open, for reading
 * what is already there. The tests write through one handle, close it and read through another, or
 * put lines in the file directly to see how the parser takes them.
 */
#include "Platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The settings root is shared by the process. SetUp points it at a folder named after the process
// id, and TearDown returns it to the default.
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ::testing::TempDir() + "yb_settings_" + std::to_string(::getpid());
    yb::SettingsStore::SetSettingsRoot(root);
  }
  void TearDown() override {
    // Must come before the root is reset, because FileForKey builds its path from the current
    // root.
    std::remove(yb::SettingsStore::FileForKey(kKey).c_str());
    yb::SettingsStore::SetSettingsRoot("");
  }
  static constexpr const char* kKey = "SOFTWARE\\Halm\\Yardball";
  std::string root;
};

TEST_F(StoreFixture, RoundTripKeepsNamesAndTypes) {
  {
    yb::SettingsStore s;
    // Open does not create the key, unlike Create below.
    EXPECT_FALSE(s.Open(kKey));  // no key yet
    ASSERT_TRUE(s.Create(kKey));
    // The line feed, '=' and backslash all have a meaning in the file's line format, so they come
    // back whole only if they are escaped.
    EXPECT_TRUE(s.SetString("ID", "player one\nwith=odd\\chars"));
    EXPECT_TRUE(s.SetDword("Server", 3));
    EXPECT_TRUE(s.SetDword("Window", 1));
    EXPECT_TRUE(s.SetDword("WindowSize", 0xFFFFFFFFu));  // -1 as a DWORD
    EXPECT_TRUE(s.SetDword("CG", 0));
    EXPECT_TRUE(s.Close());
  }
  yb::SettingsStore s;
  ASSERT_TRUE(s.Open(kKey));
  std::string id;
  uint32_t v = 7;
  ASSERT_TRUE(s.QueryString("ID", id));
  EXPECT_EQ(id, "player one\nwith=odd\\chars");
  ASSERT_TRUE(s.QueryDword("WindowSize", v));
  EXPECT_EQ(static_cast<int32_t>(v), -1);
  ASSERT_TRUE(s.QueryDword("CG", v));
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(s.QueryType("Server"), yb::SettingType::Dword);
  // Wrong type or missing: false, output untouched.
  v = 9;
  // A value is never converted between types: asking for a string as a number fails.
  EXPECT_FALSE(s.QueryDword("ID", v));
  EXPECT_EQ(v, 9u);
  EXPECT_FALSE(s.QueryString("Server", id));
  EXPECT_FALSE(s.QueryString("Nope", id));
  yb::SettingType type;
  uint32_t size = 0;
  ASSERT_TRUE(s.QueryValueSize("ID", type, size));
  EXPECT_EQ(type, yb::SettingType::String);
  // A string's size counts its terminator, and a DWORD has 4 bytes.
  EXPECT_EQ(size, id.size() + 1);
  ASSERT_TRUE(s.QueryValueSize("CG", type, size));
  EXPECT_EQ(size, 4u);
  EXPECT_FALSE(s.QueryValueSize("Nope", type, size));
  // Opened for reading only.
  EXPECT_FALSE(s.SetDword("CG", 1));
}

TEST_F(StoreFixture, RefusedNamesAndPaths) {
  // Empty, "." and ".." parts are refused, the last of which would lead out of the root. The
  // answer is an empty file name.
  for (const char* bad : {"", "SOFTWARE\\..\\x", "a\\\\b", ".\\a", "a/./b"})
    EXPECT_EQ(yb::SettingsStore::FileForKey(bad), "") << bad;
  // Each backslash in the key becomes a folder level.
  EXPECT_EQ(yb::SettingsStore::FileForKey(kKey), root + "/SOFTWARE/Halm/Yardball.reg");
  yb::SettingsStore s;
  ASSERT_TRUE(s.Create(kKey));
  EXPECT_FALSE(s.SetString("", "x"));
  // '=' ends the name and a line feed ends the line in the file, so neither may be part of a name.
  EXPECT_FALSE(s.SetString("a=b", "x"));
  EXPECT_FALSE(s.SetDword("a\nb", 1));
  EXPECT_TRUE(s.SetDword("ok", 1));
  EXPECT_TRUE(s.DeleteValue("ok"));
  EXPECT_FALSE(s.DeleteValue("ok"));
}

TEST_F(StoreFixture, MalformedLinesAreSkipped) {
  {
    yb::SettingsStore s;
    // Create makes the folders too, which the ofstream below would not do.
    ASSERT_TRUE(s.Create(kKey));
    s.Close();
  }
  // Replaces the whole content. The temporary stream is closed at the end of the statement, before
  // Open reads the file.
  std::ofstream(yb::SettingsStore::FileForKey(kKey))
      << "ID=sz:kim\ngarbage\nServer=dword:12x\nWindow=dword:99999999999\nCG=dword:1\n=sz:anon\nX=qword:1\n";
  yb::SettingsStore s;
  ASSERT_TRUE(s.Open(kKey));
  std::string id;
  uint32_t v = 0;
  EXPECT_TRUE(s.QueryString("ID", id));
  // "12x" is refused whole and not read as 12; 99999999999 does not fit in 32 bits. The bad lines
  // do not stop CG after them from being read.
  EXPECT_FALSE(s.QueryDword("Server", v));
  EXPECT_FALSE(s.QueryDword("Window", v));
  EXPECT_TRUE(s.QueryDword("CG", v));
  EXPECT_EQ(s.QueryType("X"), yb::SettingType::None);
}

TEST(SettingsStore, DefaultRootFollowsXdg) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdgcfg", 1);
  EXPECT_EQ(yb::SettingsStore::GetSettingsRoot(), "/tmp/xdgcfg/yardball");
  // The pointer tells an unset variable from an empty one, so an absent variable is removed again
  // and not left empty.
  if (old)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
