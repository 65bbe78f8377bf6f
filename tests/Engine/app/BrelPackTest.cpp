/*
 * Checks how packs of named entries answer file reads in place of the disk: the switch that turns
 * this on, the matching of names, which of two packs wins, and the refusal of malformed packs. The
 * fixture writes loose files and packs into the temp directory, and the tests load packs and read
 * entries back through BrelReadDataFile. Loaded packs and the switch outlive a single test, so the
 * fixture clears both afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"
#include "Engine/app/BrelXml.h"

namespace {

class PackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir();
    // Swallows the engine's printed lines while a test runs; TearDown removes the capture again.
    BREL_SetPrintCapture([](int, const std::string&) {});
  }
  // Unloads the packs before their files are deleted, then puts the switch back to off, the state
  // the first test relies on when it expects the disk copy.
  void TearDown() override {
    BREL_UnloadAllXdbPack();
    BREL_SetLoadXmlFromPack(false);
    BREL_SetPrintCapture(nullptr);
    for (const std::string& f : made) std::remove(f.c_str());
  }
  std::string Make(const std::string& name, const std::string& contents) {
    // TempDir ends in a path separator, so the name is appended as it is.
    std::string p = dir + name;
    std::ofstream(p, std::ios::binary) << contents;
    made.push_back(p);
    return p;
  }
  // Each pair is an entry name and its contents. The pack is listed in made even if writing
  // failed, which is harmless because the result of std::remove is ignored.
  std::string MakePack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
    std::string p = dir + name;
    EXPECT_TRUE(BrelWritePack(p.c_str(), files));
    made.push_back(p);
    return p;
  }
  std::string dir;
  std::vector<std::string> made;
};

TEST_F(PackFixture, PacksAnswerFirstOnlyWhileLoadingFromPacksIsOn) {
  std::string loose = Make("pack_setting.xml", "<ROOT from=\"disk\"/>");
  // The entry is stored under the loose file's own full path, so one request can be answered by
  // either source and the from attribute tells which one did.
  std::string pack = MakePack("data00.dll", {{loose, "<ROOT from=\"pack\"/>"}});
  ASSERT_TRUE(BREL_LoadXdbPack(pack.c_str(), true));
  std::string out;
  ASSERT_TRUE(BrelReadDataFile(loose.c_str(), out));
  EXPECT_EQ(out, "<ROOT from=\"disk\"/>");  // switch off
  BREL_SetLoadXmlFromPack(true);
  EXPECT_TRUE(BREL_IsLoadXmlFromPack());
  ASSERT_TRUE(BrelReadDataFile(loose.c_str(), out));
  EXPECT_EQ(out, "<ROOT from=\"pack\"/>");
  BREL_CXmlElemList xml;
  ASSERT_TRUE(xml.ParseFile(loose.c_str()));
  BREL_CXmlElem root;
  ASSERT_TRUE(xml.GetElem(0, root));
  EXPECT_STREQ(root["from"], "pack");
  // Files the pack lacks come from the disk.
  std::string other = Make("pack_other.xml", "<X/>");
  ASSERT_TRUE(BrelReadDataFile(other.c_str(), out));
  EXPECT_EQ(out, "<X/>");
}

TEST_F(PackFixture, NamesMatchInOneNormalForm) {
  struct Case {
    const char* stored;
    const char* asked;
  };
  const Case cases[] = {
      {"Resource\\xml\\setting.xml", "./resource/xml/Setting.xml"},
      {"./Resource//gui/a.xml", "Resource\\gui\\A.XML"},
  };
  BREL_SetLoadXmlFromPack(true);
  for (const Case& c : cases) {
    std::string pack = MakePack("names.xdb", {{c.stored, "hit"}});
    ASSERT_TRUE(BREL_LoadXdbPack(pack.c_str(), true));
    std::string out;
    EXPECT_TRUE(BrelReadDataFile(c.asked, out)) << c.asked;
    EXPECT_EQ(out, "hit");
    // Leaves the next round with only its own pack, so a hit cannot come from the previous one,
    // and frees names.xdb to be written again.
    BREL_UnloadAllXdbPack();
  }
  EXPECT_EQ(BrelPackNormalName("Resource\\1033.xdb"), "resource/1033.xdb");
  EXPECT_STREQ(BREL_GetPackExtension(), ".xdb");
}

TEST_F(PackFixture, PrecedenceFollowsTheReplaceFlagAndReloading) {
  std::string a = MakePack("packA.dll", {{"f.xml", "A"}});
  std::string b = MakePack("packB.dll", {{"f.xml", "B"}});
  BREL_SetLoadXmlFromPack(true);
  std::string out;
  ASSERT_TRUE(BREL_LoadXdbPack(a.c_str(), true));
  ASSERT_TRUE(BREL_LoadXdbPack(b.c_str(), false));  // A keeps precedence
  ASSERT_TRUE(BrelReadDataFile("f.xml", out));
  EXPECT_EQ(out, "A");
  // Loading a pack that is already loaded moves it rather than adding it twice: the count below
  // stays at 2.
  ASSERT_TRUE(BREL_LoadXdbPack(b.c_str(), true));  // reloaded on top
  ASSERT_TRUE(BrelReadDataFile("f.xml", out));
  EXPECT_EQ(out, "B");
  EXPECT_EQ(BrelLoadedPacks().size(), 2u);
  BREL_UnloadAllXdbPack();
  // With no pack left the read falls back to the disk, so this relies on there being no f.xml in
  // the working directory.
  EXPECT_FALSE(BrelReadDataFile("f.xml", out));
}

TEST_F(PackFixture, MissingOrMalformedPacksAreRefusedWhole) {
  std::string good = MakePack("good.dll", {{"a", "1"}, {"b", "22"}});
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string wrongCount = bytes;
  // Only the count changes, from 2 to 3; the length stays the same, so the third entry would have
  // to be read past the end.
  wrongCount[8] = 3;  // three entries claimed, two present
  std::string repeated;
  {
    std::string p = dir + "rep.dll";
    // The writer accepts both names, but they share one normal form, so the refusal has to come
    // from the loader.
    ASSERT_TRUE(BrelWritePack(p.c_str(), {{"a", "1"}, {"A", "2"}}));
    std::ifstream r(p, std::ios::binary);
    repeated.assign(std::istreambuf_iterator<char>(r), std::istreambuf_iterator<char>());
    made.push_back(p);
  }
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", bytes.substr(0, bytes.size() - 1)},
      {"count past end", wrongCount},
      {"bad magic", "XXXX" + bytes.substr(4)},
      {"too short", "YBXP"},
      {"repeated name", repeated},
  };
  BREL_SetLoadXmlFromPack(true);
  for (const auto& [why, data] : cases) {
    // Every case overwrites the same bad.dll, which is possible because the refused pack before it
    // did not stay loaded.
    std::string p = Make("bad.dll", data);
    EXPECT_FALSE(BREL_LoadXdbPack(p.c_str(), true)) << why;
    EXPECT_TRUE(BrelLoadedPacks().empty()) << why;
  }
  EXPECT_FALSE(BREL_LoadXdbPack((dir + "missing.dll").c_str(), true));
  EXPECT_FALSE(BREL_LoadXdbPack(nullptr, true));
  // The untouched pack loads, which shows that the cases above fail because of their edits and not
  // because of the base bytes.
  EXPECT_TRUE(BREL_LoadXdbPack(good.c_str(), true));
}

}  // namespace
