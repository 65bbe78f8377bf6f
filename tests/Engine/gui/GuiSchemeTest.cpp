/*
 * Loads GUI schemes from registered memory buffers and from files in the test data folder, then
 * checks through the public calls what became available: schemes, image rectangles, fonts and
 * widget aliases. The fixture clears the scheme manager before each test that uses it, so a test
 * sees just the schemes it loaded itself. Refused loads are judged by both the return value and
 * the captured log.
 */
#include "GuiTestFixture.h"

#include <cstring>

#include "Engine/gui/GuiFont.h"

namespace {
// Filename here is no path on disk: with this ResourceGroup it is the key under which the test
// registers the image set's text, "Test".
const char* kIconScheme =
    "<?xml version=\"1.0\" ?>\n<GUIScheme Name=\"00123_scheme\">\n"
    "\t<ImageSet Name=\"00123\" Filename=\"Test\" ResourceGroup=\"__sys_ptr_mgr__\"/>\n</GUIScheme>\n";
const char* kIconSet =
    "<?xml version=\"1.0\" ?>\n<ImageSet Name=\"00123\" Imagefile=\"00123i.png\" NativeHorzRes=\"800\" "
    "NativeVertRes=\"600\" AutoScaled=\"true\" >\n<Image Name=\"00123\" XPos=\"0\" YPos=\"0\" Width=\"64\" "
    "Height=\"64\"/>\n</ImageSet>\n";
}  // namespace

TEST_F(GuiTest, SchemeFromMemoryFiles) {
  // Both buffers must be registered before LoadScheme, since loading the scheme also pulls in the
  // set it refers to. The sizes count the terminating zero.
  BRELGUIX::SetPointer("00123_scheme.xml", kIconScheme, std::strlen(kIconScheme) + 1);
  BRELGUIX::SetPointer("Test", kIconSet, std::strlen(kIconSet) + 1);
  ASSERT_TRUE(BRELGUIX::LoadScheme("00123_scheme.xml", "__sys_ptr_mgr__"));
  // A null name drops every registered buffer, as the count of 0 shows. The scheme and its image
  // must outlive them.
  BRELGUIX::DelPointer(nullptr);
  EXPECT_EQ(BRELGUI::CSchemeManager::Get().GetMemoryFileCount(), 0u);
  EXPECT_TRUE(BRELGUIX::IsExistentScheme("00123_scheme"));
  BRELGUI::SImageRect r;
  ASSERT_TRUE(BRELGUIX::GetTexture("00123", "00123", r));
  EXPECT_FLOAT_EQ(r.w, 64.0f);
  EXPECT_FLOAT_EQ(r.h, 64.0f);
  EXPECT_TRUE(BRELGUIX::UnloadScheme("00123_scheme"));
  EXPECT_FALSE(BRELGUIX::IsExistentScheme("00123_scheme"));
  // Unloading takes the scheme's image set along, and a second unload of the same name reports
  // false.
  EXPECT_FALSE(BRELGUIX::GetTexture("00123", "00123", r));
  EXPECT_FALSE(BRELGUIX::UnloadScheme("00123_scheme"));
}

TEST_F(GuiTest, SchemeFileWithImageSetBesideItAndFonts) {
  const std::string dir = std::string(YB_TEST_DATA_DIR) + "/";
  ASSERT_TRUE(BRELGUIX::LoadScheme((dir + "scheme_ok.xml").c_str()));
  EXPECT_TRUE(BRELGUIX::IsExistentScheme("Scheme_test"));
  BRELGUI::SImageRect r;
  ASSERT_TRUE(BRELGUIX::GetTexture("test_set", "button_normal", r));
  EXPECT_FLOAT_EQ(r.x, 10.0f);
  EXPECT_FLOAT_EQ(r.w, 100.0f);
  EXPECT_TRUE(BRELGUI::CFontManager::Get().IsFontPresent("test_font_14"));
  // An alias names another factory type.
  BRELGUIX::CWidget alias("Brel/TestButton", "aliased");
  EXPECT_EQ(alias.GetType(), "Brel/TestButton");
  EXPECT_TRUE(alias.IsValid());
}

TEST_F(GuiTest, BadSchemesAreRefusedWithALogLine) {
  const std::string dir = std::string(YB_TEST_DATA_DIR) + "/";
  struct Case {
    std::string file;
    const char* logPart;
  };
  const Case cases[] = {
      {dir + "no_such_scheme.xml", "not found"},
      {dir + "scheme_malformed.xml", "does not parse"},
      {dir + "scheme_noname.xml", "no named GUIScheme root"},
  };
  for (const Case& c : cases) {
    // Without this, a line logged by an earlier case could satisfy the check of a later one.
    log.clear();
    EXPECT_FALSE(BRELGUIX::LoadScheme(c.file.c_str())) << c.file;
    EXPECT_TRUE(Logged(c.logPart)) << c.file;
  }
  // A scheme whose image set is missing loads, without that set.
  log.clear();
  EXPECT_TRUE(BRELGUIX::LoadScheme((dir + "scheme_missing_set.xml").c_str()));
  EXPECT_TRUE(Logged("image set file \"absent_set.xml\" not found"));
}

TEST(GuiImageRef, Parse) {
  std::string set, image;
  EXPECT_TRUE(BRELGUI::CSchemeManager::ParseImageRef("set:message_04 image:waiting0", set, image));
  EXPECT_EQ(set, "message_04");
  EXPECT_EQ(image, "waiting0");
  // A reference without a set part is refused, and so is an empty one.
  EXPECT_FALSE(BRELGUI::CSchemeManager::ParseImageRef("image:only", set, image));
  EXPECT_FALSE(BRELGUI::CSchemeManager::ParseImageRef("", set, image));
}

TEST_F(GuiTest, ASetNamedWithAFolderPartHasItsPictureInThatFolder) {
  // A scheme of another folder borrows a set: the set's picture lies
  // beside the set's file, not beside the scheme.
  const std::string dir = std::string(YB_TEST_DATA_DIR) + "/";
  ASSERT_TRUE(BRELGUIX::LoadScheme((dir + "elsewhere/scheme_beside.xml").c_str()));
  const BRELGUI::SImageset* set = BRELGUI::CSchemeManager::Get().GetImageset("test_set");
  ASSERT_NE(set, nullptr);
  // The folder is the scheme's own folder plus the folder part of the set's name, joined as text:
  // "elsewhere/" and "../" stay unresolved.
  EXPECT_EQ(set->folder, dir + "elsewhere/../");
  BRELGUI::SImageRect r;
  EXPECT_TRUE(BRELGUIX::GetTexture("test_set", "button_normal", r));
}
