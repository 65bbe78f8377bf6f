/*
 * Checks how the six game options are read from KJPOption.dat, corrected, changed and written
 * back, first on GameOptions alone and then through CGameDataManager. The file is a row of
 * little-endian 32-bit integers, one per option. Load and Set bring a value into its range and
 * pass the antialiasing choice on as the "FSAA" text of the render options. The manager loads the
 * file when it is constructed and saves it when it is destroyed, so changes made in between live
 * only in memory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "Platform/ByteOrder.h"
#include "data/GameDataManager.h"
#include "data/DataServices.h"
#include "data/GameOptions.h"

using datatest::ScratchDir;

namespace {

// Writes the values as little-endian integers, followed by extraBytes of filler. The filler is
// 0xAB and not 0, so a reader that took a partial entry as a value would show a wrong number. A
// failed ASSERT leaves only this helper, not the calling test.
void WriteInts(const std::string& path, const std::vector<int32_t>& values, size_t extraBytes = 0) {
  std::vector<unsigned char> bytes(values.size() * 4 + extraBytes, 0xAB);
  for (size_t i = 0; i < values.size(); ++i) yb::StoreLE<int32_t>(bytes.data() + 4 * i, values[i]);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // An empty vector may have a null data pointer, so nothing is written; fopen has already created
  // the empty file.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

struct LoadCase {
  const char* what;
  bool present;
  std::vector<int32_t> file;
  size_t extraBytes;
  std::vector<int32_t> expected;
  const char* fsaa;  // null: no "FSAA" set
};

TEST(GameOptions, LoadCases) {
  // Defaults as the settings give them: control 0, shadow 1 (so a bad value
  // is told apart from the missing-file 0), music 5, effects 6, render 3.
  SOptionDefaults d;
  d.ControlType = 0;
  d.GraphicShadow = 1;
  d.BGMSound = 5;
  d.SESound = 6;
  // Entry 4 has room for values up to 3, so this 7 can never appear in it unchanged.
  d.GraphicCartoonRendering = 7;
  // A missing file and an empty one differ. Without a file the volumes come from the defaults, 5
  // and 6; in a file that is there, entries past its end read as 0, which is a valid volume and
  // stays. Volumes run from 0 to 9, so 10 and -5 fall back to the defaults. Ten bytes hold 10 / 4
  // = 2 whole entries.
  const LoadCase cases[] = {
      {"missing file", false, {}, 0, {0, 0, 5, 6, 0, 0}, "off"},
      {"all valid", true, {1, 2, 9, 0, 7, 3}, 0, {1, 2, 9, 0, 3, 3}, "6x"},
      {"all out of range", true, {2, -1, 10, -5, -1, 9}, 0, {0, 1, 5, 6, 3, 0}, nullptr},
      {"8 bytes", true, {1, 4}, 0, {1, 4, 0, 0, 0, 0}, "off"},
      {"empty file", true, {}, 0, {0, 0, 0, 0, 0, 0}, "off"},
      {"10 bytes: a partial entry counts as absent", true, {0, 3}, 2, {0, 3, 0, 0, 0, 0}, "off"},
      {"longer file: the rest is ignored", true, {1, 0, 2, 3, 1, 4, 99}, 0, {1, 0, 2, 3, 1, 4}, "8x"},
      {"big shadow kept", true, {0, 123456, 0, 0, 0, 0}, 0, {0, 123456, 0, 0, 0, 0}, "off"},
  };
  for (const LoadCase& c : cases) {
    // A new folder for each case, so that the missing file is really missing.
    ScratchDir dir;
    const std::string path = dir.File("KJPOption.dat");
    if (c.present) WriteInts(path, c.file, c.extraBytes);
    GameOptions o;
    RenderOptionMap render;
    o.Load(path, d, render);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(o.entries[i], c.expected[size_t(i)]) << c.what << " entry " << i;
    if (c.fsaa) {
      ASSERT_EQ(render.count("FSAA"), 1u) << c.what;
      EXPECT_EQ(render["FSAA"], c.fsaa) << c.what;
    } else {
      EXPECT_EQ(render.count("FSAA"), 0u) << c.what;
    }
  }
}

TEST(GameOptions, SetAndMoveBits) {
  SOptionDefaults d;  // built-in: 0, 0, 5, 5, 1
  GameOptions o;
  RenderOptionMap render;
  // The value is unsigned, and -1 cast to it asks for the default, 5 for the music.
  EXPECT_TRUE(o.Set(2, uint32_t(-1), d, render));
  EXPECT_EQ(o.entries[2], 5);
  EXPECT_TRUE(o.Set(2, 9, d, render));
  EXPECT_EQ(o.entries[2], 9);
  // Entry 4 keeps only the two low bits: 6 is binary 110 and leaves 2.
  EXPECT_TRUE(o.Set(4, 6, d, render));
  EXPECT_EQ(o.entries[4], 2);
  EXPECT_TRUE(o.Set(0, 2, d, render));
  EXPECT_EQ(o.entries[0], 0);
  EXPECT_TRUE(o.Set(1, 77, d, render));
  EXPECT_EQ(o.entries[1], 77);
  EXPECT_TRUE(o.Set(5, 2, d, render));
  EXPECT_EQ(render["FSAA"], "4x");
  EXPECT_TRUE(o.Set(5, 5, d, render));
  EXPECT_EQ(o.entries[5], 0);
  EXPECT_EQ(render["FSAA"], "4x");  // an out-of-range value sets no text
  GameOptions before = o;
  EXPECT_FALSE(o.Set(6, 1, d, render));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(o.entries[i], before.entries[i]);

  // The mask bits are cleared and then the set bits are added: 3 with mask 1 becomes 2, and adding
  // 2 leaves 2. An entry of 0 stays 0, so an option that is off is not switched on.
  struct Move {
    int32_t entry, set, mask, expected;
  } moves[] = {{1, 2, 1, 2}, {3, 2, 1, 2}, {2, 2, 1, 2}, {0, 2, 1, 0}, {2, 1, 2, 1}, {3, 1, 2, 1}, {1, 1, 2, 1}};
  for (const Move& m : moves) {
    o.entries[4] = m.entry;
    o.ReplaceBits(4, m.set, m.mask);
    EXPECT_EQ(o.entries[4], m.expected) << m.entry << " set " << m.set << " mask " << m.mask;
  }
  o.entries[4] = 1;
  o.ReplaceBits(3, 2, 1);  // other entries are never touched
  EXPECT_EQ(o.entries[4], 1);
  EXPECT_EQ(o.Get(6), 0);
  EXPECT_EQ(o.Get(-1), 0);
}

TEST(GameOptions, ManagerReadsAtStartAndWritesAtExit) {
  ScratchDir dir;
  WriteInts(dir.File("KJPOption.dat"), {1, 2, 9, 0, 7, 3});
  int bgm = -1, se = -1, displays = 0;
  std::string fsaa;
  SDataServices s;
  s.SetBgmVolume = [&](int v) { bgm = v; };
  s.SetSeVolume = [&](int v) { se = v; };
  s.ApplyDisplayMode = [&](int, int, const std::string& f) {
    ++displays;
    fsaa = f;
  };
  // Has to come before the manager, whose constructor already passes on both volumes and the
  // display mode.
  SetDataServices(s);
  {
    CGameDataManager m(dir.Path());
    EXPECT_EQ(m.GetOption(0), 1);
    EXPECT_EQ(m.GetOption(4), 3);
    EXPECT_EQ(bgm, 9);
    EXPECT_EQ(se, 0);
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(fsaa, "6x");
    m.SetOption(2, 4);
    // Of these two changes only the antialiasing applies the display mode again, so the count goes
    // from 1 to 2.
    m.SetOption(5, 1);
    EXPECT_EQ(displays, 2);
    EXPECT_EQ(fsaa, "2x");
    m.SetOption(3, 7);
    EXPECT_EQ(se, 0);  // volumes reach the sound manager only through their callers
    m.ReplaceOptionBits(4, 2, 1);
    EXPECT_EQ(m.GetOption(4), 2);
    // Nothing is written before exit.
    EXPECT_EQ(std::filesystem::file_size(dir.File("KJPOption.dat")), 24u);
  }
  g_pGameDataManager = nullptr;
  ResetDataServices();
  GameOptions back;
  RenderOptionMap render;
  back.Load(dir.File("KJPOption.dat"), SOptionDefaults(), render);
  // Entries 0 and 1 come from the first file, 4 and 7 and the final 1 from SetOption. Entry 4 was
  // read as 7, cut to 3, and became 2 through ReplaceOptionBits.
  const int32_t expected[6] = {1, 2, 4, 7, 2, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.entries[i], expected[i]) << i;
}

// A file that holds the options already is left alone; one that differs in
// a byte or in length is written anew.
TEST(GameOptions, SaveRewritesOnlyAFileThatDiffers) {
  ScratchDir dir;
  const std::string path = dir.File("KJPOption.dat");
  GameOptions o;
  o.entries[2] = 7;
  ASSERT_TRUE(o.Save(path));
  std::string want;
  {
    std::ifstream f(path, std::ios::binary);
    want.assign(std::istreambuf_iterator<char>(f), {});
  }
  ASSERT_EQ(want.size(), 24u);
  // A day back, so that a rewrite shows in the file time even on a coarse clock.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  struct Case {
    const char* what;
    std::string before;
    bool rewritten;
  };
  const Case cases[] = {
      {"the same bytes", want, false},
      {"one byte differs", want.substr(0, 23) + char(want[23] ^ 1), true},
      {"a byte longer", want + 'x', true},
      {"a byte shorter", want.substr(0, 23), true},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.before;
    // Writing the case's bytes has just renewed the time, so it is set back after that and before
    // Save.
    std::filesystem::last_write_time(path, old);
    ASSERT_TRUE(o.Save(path)) << c.what;
    std::ifstream f(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), want) << c.what;
    EXPECT_EQ(std::filesystem::last_write_time(path) != old, c.rewritten) << c.what;
  }
}

TEST(GameOptions, UnwritableFileIsIgnored) {
  ScratchDir dir;
  GameOptions o;
  // Save does not create missing folders; it reports the failure by returning false.
  EXPECT_FALSE(o.Save(dir.File("no/such/folder/KJPOption.dat")));
  std::filesystem::create_directory(dir.File("KJPOption.dat"));  // a folder in the way
  EXPECT_FALSE(o.Save(dir.File("KJPOption.dat")));
}

}  // namespace
