// String, tuning and path lookups through the application object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine/app/BrelPack.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/GameSetting.h"
#include "system/GameApp.h"
#include "data/SettingTable.h"
#include "TempInstall.h"

namespace {

// Members are destroyed in reverse order, so the application goes first, while the box capture and
// the install folder still stand. The fixture builds nothing by itself: a test arranges its files
// first and calls Build when they are ready.
struct TextLookupTest : ::testing::Test {
  TempInstall install;
  BoxCapture capture;
  std::unique_ptr<CGameApp> app;

  // Enter has to come before the constructor, which loads the libraries and raises its warnings
  // there and then. A library file changed after Build does not alter values already loaded.
  void Build() {
    install.Enter();
    app = std::make_unique<CGameApp>();
  }
};

TEST_F(TextLookupTest, TextsComeFromTheLanguageLibraryThenTheBuiltInTable) {
  install.AddDefaultData();
  // A library of its own: one text differs, one id is missing (the built-in
  // English table answers it), one id exists nowhere.
  install.Write("Resource/language/Lang_english.dll", "103\tVora Test\n109\t1033\n");
  Build();
  EXPECT_FALSE(app->LanguageFromExecutable());
  EXPECT_EQ(yb::Utf16ToUtf8(GetResString(103)), "Vora Test");
  EXPECT_STREQ(GetResStringA(105), "you must start game by launch.exe");
  EXPECT_STREQ(GetResStringA(9999), "");
  EXPECT_EQ(yb::Utf16ToUtf8(GetResString(9999)), "");
}

// The layers below read the texts through the application while it exists,
// and find none once it is gone (no dangling application).
TEST_F(TextLookupTest, LookupsFollowTheApplicationsLife) {
  install.AddDefaultData();
  Build();
  EXPECT_EQ(AppResources(), app.get());
  EXPECT_STREQ(GetResStringA(105), "you must start game by launch.exe");
  app.reset();
  EXPECT_EQ(AppResources(), nullptr);
  EXPECT_STREQ(GetResStringA(105), "");
  // Without an application the code is 0, while the built-in table still gives 1033 as long as an
  // application exists.
  EXPECT_EQ(GetLanguageCode(), 0);
}

TEST_F(TextLookupTest, MissingLanguageLibraryFallsBackToBuiltInEnglish) {
  install.AddDefaultData();
  install.Remove("Resource/language");
  Build();
  EXPECT_TRUE(app->LanguageFromExecutable());
  EXPECT_EQ(yb::Utf16ToUtf8(GetResString(108)), "Can't find language folder!");
  EXPECT_STREQ(GetResStringA(216), "Vora %d.%d.%d.%d%s");
  EXPECT_STREQ(GetResStringA(107), "\\vora");
  EXPECT_EQ(GetLanguageCode(), 1033);
  // The fallback is silent: text 108 can be looked up, but start-up shows no box with it.
  EXPECT_TRUE(capture.boxes.empty());
}

TEST_F(TextLookupTest, SharedBuffersAndKeptPaths) {
  install.AddDefaultData();
  Build();
  // The pointer holds its text only until the next wide lookup, so a caller that needs two texts
  // at once must copy the first.
  const char16_t* first = GetResString(103);
  const char16_t* second = GetResString(105);
  EXPECT_EQ(first, second);  // one buffer: the first text is gone
  EXPECT_EQ(yb::Utf16ToUtf8(first), "you must start game by launch.exe");

  const char* root = GetResourceRoot();
  EXPECT_STREQ(root, "./Resource/1033");
  const char* narrow = GetResStringA(103);
  EXPECT_STREQ(narrow, "Vora");
  EXPECT_STREQ(root, "./Resource/1033");  // the kept root text survives
  // GetResourceRoot uses the narrow buffer for text 109.
  const char* before = GetResStringA(103);
  // Called for its side effect: `before` pointed at "Vora" and now reads "1033", the last part of
  // the root path.
  GetResourceRoot();
  EXPECT_STREQ(before, "1033");

  // Unlike the root, the packed path has a backslash and no leading "./".
  EXPECT_EQ(std::string(GetPackedResourcePath()), std::string("Resource\\1033") + BREL_GetPackExtension());
  EXPECT_TRUE(app->HasResourceFolder());
}

TEST_F(TextLookupTest, ResourceFolderOrItsPackedForm) {
  install.AddDefaultData();
  install.Remove("Resource/1033");
  Build();
  EXPECT_FALSE(app->HasResourceFolder());
  // The same application answers false and then true, so the disk is looked at on each call and
  // not remembered from start-up. Four arbitrary bytes are enough, because this check does not
  // need a readable pack.
  install.Write(std::string("Resource/1033") + BREL_GetPackExtension(), "pack");
  EXPECT_TRUE(app->HasResourceFolder());
}

TEST_F(TextLookupTest, AppDataFolderUnderTheXdgDataFolder) {
  install.AddDefaultData();
  Build();
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the text getenv returned; afterwards `old` only
  // tells whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", install.Path("xdg").c_str(), 1);
  const std::string folder = yb::Utf16ToUtf8(GetAppDataFolder());
  // The environment belongs to the whole process, so it is put back before the checks. A variable
  // that was unset is removed again, not left as an empty one.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(folder, install.Path("xdg") + "/vora");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(TextLookupTest, TuningValuesCachedAtStartUp) {
  install.AddDefaultData();
  // Replaces the default library with two rows: 101 is in the list of ids, 9000 is not.
  install.Write("Settings.dll", "101\t1.25\n9000\t7.5\n");
  Build();
  // Every listed id but 101 is missing: one warning each, cached as 0.
  const auto& ids = SettingTableIds();
  ASSERT_EQ(ids.size(), 104u);
  // 104 listed ids less the one present make 103 warnings. Id 9000 adds none, since start-up asks
  // for listed ids only.
  EXPECT_EQ(capture.boxes.size(), 103u);
  // The ids are tried in list order, and 101 is found, so the first warning is for 102.
  EXPECT_EQ(capture.boxes[0].text, "Error Configuration Type [#102].");
  EXPECT_EQ(capture.boxes[0].caption, "Warning");
  EXPECT_EQ(capture.boxes[0].flags, static_cast<unsigned>(BREL_MB_ICONWARNING));
  EXPECT_FLOAT_EQ(GetSettingValue(101), 1.25f);
  EXPECT_FLOAT_EQ(GetSettingValue(102), 0.0f);
  // Missing ids take a cache entry too, which is why the size is 104 and not 1.
  EXPECT_EQ(SettingCache().size(), 104u);
  // Emptied so that the count below covers only the uncached reads: both reads of 9000 add no box,
  // the one of 9001 adds one.
  capture.boxes.clear();
  // An id outside the list is read from the library on every call.
  EXPECT_FLOAT_EQ(GetSettingValue(9000), 7.5f);
  install.Write("Settings.dll", "9000\t8.5\n");
  EXPECT_FLOAT_EQ(GetSettingValue(9000), 7.5f);  // the library was read at start-up
  EXPECT_EQ(SettingCache().count(9000), 0u);
  EXPECT_FLOAT_EQ(GetSettingValue(9001), 0.0f);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, "Error Configuration Type [#9001].");
}

TEST_F(TextLookupTest, DefaultTuningTableHasEveryId) {
  install.AddDefaultData();
  Build();
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_EQ(SettingCache().size(), 104u);
  EXPECT_FLOAT_EQ(GetSettingValue(1104), 45.0f);
}

TEST_F(TextLookupTest, SaveAndRestoreTheTuningBlock) {
  install.AddDefaultData();
  Build();
  // Capacity and result are in bytes, with 8 bytes to an entry. The save fills the capacity even
  // when that cuts an entry: 20 bytes are two entries and the first half of a third. With 4096 the
  // table ends first, at 104 * 8 = 832.
  const struct {
    int capacity;
    int written;
  } saves[] = {{20, 20}, {0, 0}, {8, 8}, {4096, 104 * 8}};
  for (const auto& c : saves) {
    // The 0xEE filling makes a write beyond the reported count show up at index `written`.
    std::vector<std::uint8_t> buffer(4096, 0xEE);
    EXPECT_EQ(SaveSettingValues(buffer.data(), c.capacity), c.written) << c.capacity;
    EXPECT_EQ(buffer[c.written], 0xEE) << "nothing past the written bytes";
  }
  std::uint8_t block[104 * 8];
  SaveSettingValues(block, sizeof block);
  EXPECT_EQ(yb::LoadLE<std::int32_t>(block), 101);      // ascending ids
  EXPECT_EQ(yb::LoadLE<std::int32_t>(block + 8), 102);
  float v;
  // An entry is a little-endian id at +0 and the bits of a float at +4. The bits are read as an
  // integer first and then copied, so the byte order is handled before they become a float.
  std::uint32_t bits = yb::LoadLE<std::uint32_t>(block + 4);
  std::memcpy(&v, &bits, 4);
  EXPECT_FLOAT_EQ(v, GetSettingValue(101));

  // Restore: whole entries only; a later entry of an id wins.
  std::uint8_t data[24] = {};
  const float a = 2.5f, b = 3.5f, c = 9.0f;
  auto put = [&](int at, int id, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    yb::StoreLE<std::int32_t>(data + at, id);
    yb::StoreLE<std::uint32_t>(data + at + 4, u);
  };
  put(0, 101, a);
  put(8, 101, b);
  put(16, 555, c);
  // 23 bytes hold two whole entries, so 16 are taken and the entry of 555 is left out.
  EXPECT_EQ(RestoreSettingValues(data, 23), 16);
  // Restoring replaces the cache instead of merging into it: the 104 earlier entries are gone, and
  // the two entries of 101 share one slot.
  EXPECT_EQ(SettingCache().size(), 1u);
  EXPECT_FLOAT_EQ(GetSettingValue(101), 3.5f);
  EXPECT_EQ(RestoreSettingValues(data, 24), 24);
  // 555 is not a listed id, but a restored entry is answered from the cache all the same.
  EXPECT_FLOAT_EQ(GetSettingValue(555), 9.0f);
  // Fewer than 8 bytes give no entry, yet the cache is still emptied.
  EXPECT_EQ(RestoreSettingValues(data, 7), 0);
  EXPECT_TRUE(SettingCache().empty());
  LoadSettingTable();
  EXPECT_EQ(SettingCache().size(), 104u);
}

TEST_F(TextLookupTest, WordFilterListsFromTheirIdRanges) {
  install.AddDefaultData();
  // Rows 10001 and 10002 hold the first and last text id of list 2, rows 30001 and 30002 those of
  // list 4. List 2 therefore spans 500 to 503; 501 and 503 have no text and are skipped without
  // leaving empty words. List 4 runs from 9 to 2, and list 1 has no rows here.
  install.Write("RegFilter.dll", "10001\t500\n10002\t503\n500\tbad\n502\tworse\n30001\t9\n30002\t2\n");
  Build();
  EXPECT_EQ(app->WordList(2), (std::vector<std::u16string>{u"bad", u"worse"}));
  EXPECT_TRUE(app->WordList(4).empty());  // first above last
  EXPECT_TRUE(app->WordList(1).empty());
  EXPECT_TRUE(app->UnloadWordFilter());
  EXPECT_TRUE(app->WordList(2).empty());
  // The first unload already dropped the library, so a second one reports that there was nothing
  // to unload.
  EXPECT_FALSE(app->UnloadWordFilter());
}

TEST_F(TextLookupTest, MissingWordFilterWarnsOnce) {
  install.AddDefaultData();
  install.Remove("RegFilter.dll");
  Build();
  // An assertion that stops the test, because the next lines index the first box.
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, "Error Load RegFilter.dll");
  EXPECT_EQ(capture.boxes[0].caption, "Error");
}

TEST(TextLookupDeathTest, MissingSettingsLibraryEndsTheProcess) {
  // In this style the child process runs the test program afresh up to the statement below,
  // instead of going on from a forked copy of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The whole set-up sits inside the statement, so only the child builds an application. The last
  // argument is a regular expression matched against the child's error output, hence the escaped
  // dot.
  EXPECT_EXIT(
      {
        TempInstall install;
        install.AddDefaultData();
        install.Remove("Settings.dll");
        install.Enter();
        CGameApp app;
      },
      ::testing::ExitedWithCode(255), "File Missing \"Settings.dll\"\\.");
}

}  // namespace

namespace {

TEST_F(TextLookupTest, ReloadDataPackRebuildsTheSettingsWithTheSameScreen) {
  install.AddDefaultData();
  Build();
  // The result is not kept because the constructor enters the object in g_pGameSetting, through
  // which the test reaches and deletes it.
  new CGameSetting();
  SETTINGS.screenWidth = 1024;
  SETTINGS.screenHeight = 768;
  // Serves as a marker: it survives a reload that fails and disappears when the settings are
  // rebuilt.
  SETTINGS.fps = 5;
  CGameSetting* before = g_pGameSetting;
  EXPECT_FALSE(app->ReloadDataPack(7));  // no data7.dll: nothing changes
  EXPECT_EQ(g_pGameSetting, before);
  EXPECT_EQ(SETTINGS.fps, 5u);
  EXPECT_TRUE(app->ReloadDataPack(-1));
  EXPECT_NE(SETTINGS.fps, 5u);  // rebuilt from setting.xml and the defaults
  EXPECT_EQ(SETTINGS.screenWidth, 1024);
  EXPECT_EQ(SETTINGS.screenHeight, 768);
  // Deleted through the global and not through `before`, since a successful reload rebuilds the
  // settings. The null keeps later tests from seeing a deleted object.
  delete g_pGameSetting;
  g_pGameSetting = nullptr;
}

// The shipped pack of data build 7, as a replay of that build loads it: its
// own game settings while it is loaded, the installation's files once the
// base data is back (no base pack is installed: the loose files answer).
TEST_F(TextLookupTest, ShippedPackOfBuild7SwitchesTheSettingsAndBack) {
  install.AddDefaultData();
  install.CopyResource("root/data7.dll", "data7.dll");
  install.CopyResource("xml/setting.xml", "Resource/xml/setting.xml");
  Build();
  // This switch outlives the application, so the test turns it off again at the end.
  BREL_SetLoadXmlFromPack(true);
  new CGameSetting();
  SETTINGS.screenWidth = 1024;
  SETTINGS.screenHeight = 768;
  // Taken from the base data as the yardstick for values that the pack of build 7 does not change.
  const unsigned fps = SETTINGS.fps;
  const unsigned periodTime = SETTINGS.periodTime;
  EXPECT_EQ(std::string(SETTINGS.version), "Ver 2006");
  EXPECT_EQ(SETTINGS.cameraDistance, -20.0f);

  ASSERT_TRUE(app->ReloadDataPack(7));
  EXPECT_EQ(BrelLoadedPacks(), std::vector<std::string>{"data7.dll"});
  EXPECT_EQ(std::string(SETTINGS.version), "Ver 2006 build 7");
  EXPECT_EQ(SETTINGS.cameraDistance, -24.0f);
  EXPECT_EQ(SETTINGS.cameraPitch, 30.0f);
  EXPECT_EQ(SETTINGS.fps, fps);  // what the build kept is the base data's
  EXPECT_EQ(SETTINGS.periodTime, periodTime);
  EXPECT_EQ(SETTINGS.screenWidth, 1024);
  EXPECT_EQ(SETTINGS.screenHeight, 768);

  ASSERT_TRUE(app->ReloadDataPack(-1));
  EXPECT_TRUE(BrelLoadedPacks().empty());
  EXPECT_EQ(std::string(SETTINGS.version), "Ver 2006");
  EXPECT_EQ(SETTINGS.cameraDistance, -20.0f);
  EXPECT_EQ(SETTINGS.screenWidth, 1024);
  BREL_SetLoadXmlFromPack(false);
  delete g_pGameSetting;
  g_pGameSetting = nullptr;
}

TEST_F(TextLookupTest, CpuSpeedFlagsFollowTheClock) {
  install.AddDefaultData();
  Build();
  // The clock differs between machines, so each flag is checked against the measured value. The
  // limits are exclusive: 1700 sets only the 1450 flag, exactly 1900 does not set the 1900 flag,
  // and -1 clears both.
  EXPECT_EQ(app->m_bCpuAbove1900 != 0, app->m_nCpuClock > 1900);
  EXPECT_EQ(app->m_bCpuAbove1450 != 0, app->m_nCpuClock > 1450);
  EXPECT_TRUE(app->m_nCpuClock == -1 || app->m_nCpuClock > 0);
  EXPECT_EQ(app->m_nServiceKind, 0);
}

}  // namespace
