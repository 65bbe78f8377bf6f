// Reference-counted item icon schemes and model groups.
#include "data/ItemResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "system/GameApp.h"
#include "TempInstall.h"

namespace {

SItemRecord Item(const char* icon, const char* model, bool local = false) {
  SItemRecord r;
  r.Icon = icon;
  r.Model = model;
  r.Local = local;
  return r;
}

// The scheme and group managers are singletons, so they are emptied on both sides of each test;
// the two count indexes belong to the fixture and start empty.
struct ItemIconTest : ::testing::Test {
  StringHashIndex schemes, models;
  // Works on the two indexes above rather than on copies, which lets the tests read its counts
  // directly. They must be declared first, because members are initialized in declaration order.
  CItemResources res{schemes, models};
  std::vector<std::string> lines;
  void SetUp() override {
    BRELGUI::CSchemeManager::Get().Clear();
    BrelResourceGroupManager::GetSingleton().Reset();
    BREL_SetPrintCapture([this](int, const std::string& l) { lines.push_back(l); });
  }
  void TearDown() override {
    // The capture lambda writes into this fixture's lines, so it has to be removed before the
    // fixture is destroyed.
    BREL_SetPrintCapture(nullptr);
    BRELGUI::CSchemeManager::Get().Clear();
    BrelResourceGroupManager::GetSingleton().Reset();
  }
  // Counts the log lines that match the removal message exactly; each comparison adds 0 or 1.
  int Removals() const {
    int n = 0;
    for (const auto& l : lines) n += l == "********Remove source********\n";
    return n;
  }
};

TEST(ItemIconTexts, GeneratedSchemeAndImagesetAreByteExact) {
  EXPECT_EQ(CItemResources::SchemeText("ICN_001_scheme", "ICN_001"),
            "<?xml version=\"1.0\" ?>\n"
            "<GUIScheme Name=\"ICN_001_scheme\">\n"
            "\t<ImageSet Name=\"ICN_001\" Filename=\"Test\" ResourceGroup=\"__sys_ptr_mgr__\"/>\n"
            "</GUIScheme>\n");
  EXPECT_EQ(CItemResources::ImagesetText("ICN_001"),
            "<?xml version=\"1.0\" ?>\n"
            "<ImageSet Name=\"ICN_001\" Imagefile=\"ICN_001i.png\" NativeHorzRes=\"800\" NativeVertRes=\"600\" "
            "AutoScaled=\"true\" >\n"
            "<Image Name=\"ICN_001\" XPos=\"0\" YPos=\"0\" Width=\"64\" Height=\"64\"/>\n"
            "</ImageSet>\n");
  const SItemRecord r = Item("ICN_001", "hat01");
  // The count index uses the key with ".xml", while the GUI knows the scheme by the name without
  // it.
  EXPECT_EQ(CItemResources::SchemeKey(r), "ICN_001_scheme.xml");
  EXPECT_EQ(CItemResources::SchemeName(r), "ICN_001_scheme");
  EXPECT_EQ(CItemResources::ModelKey(r), "./Resource/model/hat01/");
}

TEST_F(ItemIconTest, SchemeLoadsOnceAndUnloadsAtZero) {
  const SItemRecord r = Item("ICN_7", "");
  EXPECT_TRUE(res.LoadStageScheme(r));
  EXPECT_TRUE(BRELGUIX::IsExistentScheme("ICN_7_scheme"));
  BRELGUI::SImageRect rect;
  ASSERT_TRUE(BRELGUIX::GetTexture("ICN_7", "ICN_7", rect));
  EXPECT_EQ(rect.w, 64.0f);
  EXPECT_EQ(BRELGUI::CSchemeManager::Get().GetImageset("ICN_7")->imageFile, "ICN_7i.png");
  EXPECT_EQ(BRELGUI::CSchemeManager::Get().GetMemoryFileCount(), 0u);  // dropped after the load
  // Add serves as a read here: for a key already present it returns the stored count without
  // raising it. Otherwise the two unloads below could not bring the count to zero.
  EXPECT_EQ(schemes.Add("ICN_7_scheme.xml"), 1);

  EXPECT_TRUE(res.LoadStageScheme(r));  // no second load
  EXPECT_EQ(schemes.Add("ICN_7_scheme.xml"), 2);
  // Count 2 to 1: the unload reports true although the scheme stays, unlike UnloadStageModelGroup,
  // which reports true only when the last user leaves.
  EXPECT_TRUE(res.UnloadStageScheme(r));
  EXPECT_TRUE(BRELGUIX::IsExistentScheme("ICN_7_scheme"));
  EXPECT_EQ(Removals(), 0);
  EXPECT_TRUE(res.UnloadStageScheme(r));
  EXPECT_FALSE(BRELGUIX::IsExistentScheme("ICN_7_scheme"));
  EXPECT_EQ(schemes.Find("ICN_7_scheme.xml"), -1);
  EXPECT_EQ(Removals(), 1);
  // Balanced: a further unload changes nothing.
  EXPECT_FALSE(res.UnloadStageScheme(r));
  EXPECT_EQ(schemes.Count(), 0);
}

TEST_F(ItemIconTest, UnloadOfANeverLoadedOrIconlessItemChangesNothing) {
  const SItemRecord loaded = Item("A", ""), other = Item("B", ""), none = Item("", "");
  ASSERT_TRUE(res.LoadStageScheme(loaded));
  // Neither an unknown item nor one without an icon may disturb the count held for A.
  EXPECT_FALSE(res.UnloadStageScheme(other));
  EXPECT_FALSE(res.UnloadSchemeByName(other));
  EXPECT_FALSE(res.LoadStageScheme(none));
  EXPECT_FALSE(res.UnloadStageScheme(none));
  EXPECT_EQ(schemes.Count(), 1);
  EXPECT_EQ(Removals(), 0);
  // A scheme that the GUI lost (unloaded elsewhere) is not counted down.
  BRELGUIX::UnloadScheme("A_scheme");
  EXPECT_FALSE(res.UnloadStageScheme(loaded));
  // The refused unload leaves the index entry as it was, so the count still reads 1 although the
  // GUI no longer has the scheme.
  EXPECT_EQ(schemes.Add("A_scheme.xml"), 1);
}

TEST_F(ItemIconTest, UnloadByNameWhateverTheCount) {
  const SItemRecord r = Item("C", "");
  // Three loads bring the count to 3, so the single unload by name below has to drop the whole
  // entry, not just one use.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(res.LoadStageScheme(r));
  EXPECT_TRUE(res.UnloadSchemeByName(r));
  EXPECT_FALSE(BRELGUIX::IsExistentScheme("C_scheme"));
  EXPECT_EQ(schemes.Count(), 0);
  EXPECT_EQ(Removals(), 1);
  // Loading again starts over at 1.
  EXPECT_TRUE(res.LoadStageScheme(r));
  EXPECT_EQ(schemes.Add("C_scheme.xml"), 1);
}

TEST_F(ItemIconTest, ManyIconsCountIndependently) {
  std::vector<SItemRecord> items;
  for (int i = 0; i < 20; ++i) items.push_back(Item(("I" + std::to_string(i)).c_str(), ""));
  for (const auto& it : items) ASSERT_TRUE(res.LoadStageScheme(it));
  // Releases the even items 0 to 18, which leaves the ten odd ones loaded.
  for (size_t i = 0; i < items.size(); i += 2) ASSERT_TRUE(res.UnloadStageScheme(items[i]));
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(BRELGUIX::IsExistentScheme(CItemResources::SchemeName(items[i]).c_str()), i % 2 == 1) << i;
  EXPECT_EQ(schemes.Count(), 10);
}

TEST_F(ItemIconTest, ModelGroupCountsBalance) {
  auto& groups = BrelResourceGroupManager::GetSingleton();
  const SItemRecord r = Item("", "hat01");
  EXPECT_FALSE(res.UnloadStageModelGroup(r));  // never loaded
  EXPECT_TRUE(res.LoadStageModelGroup(r));
  EXPECT_TRUE(groups.IsExistsResourceGroup("hat01"));
  EXPECT_TRUE(groups.IsResourceGroupLoaded("hat01"));
  // Must be an ASSERT, as the next line indexes the first location.
  ASSERT_EQ(groups.GetLocations("hat01").size(), 1u);
  EXPECT_EQ(groups.GetLocations("hat01")[0], "./Resource/model/hat01/");
  EXPECT_TRUE(res.LoadStageModelGroup(r));
  EXPECT_EQ(groups.GetLocations("hat01").size(), 1u);  // the group is made once
  // Two loads made the count 2; this call lowers it to 1 and returns false because the group is
  // still in use. The next unload reaches zero, destroys the group and returns true.
  EXPECT_FALSE(res.UnloadStageModelGroup(r));  // another user remains
  EXPECT_TRUE(groups.IsExistsResourceGroup("hat01"));
  EXPECT_TRUE(res.UnloadStageModelGroup(r));
  EXPECT_FALSE(groups.IsExistsResourceGroup("hat01"));
  EXPECT_EQ(models.Count(), 0);
  EXPECT_FALSE(res.UnloadStageModelGroup(r));
  // An icon alone is not enough: with no model name there is no group to load.
  EXPECT_FALSE(res.LoadStageModelGroup(Item("x", "")));
}

TEST_F(ItemIconTest, LocalModelsComeFromTheLocalizedRoot) {
  TempInstall install;
  install.AddDefaultData();
  install.Enter();
  BoxCapture boxes;
  auto app = std::make_unique<CGameApp>();
  // The Local flag swaps the fixed "./Resource" prefix for GetResourceRoot(); the rest of the key,
  // "/model/shoe02/", is built the same way.
  const SItemRecord r = Item("", "shoe02", true);
  EXPECT_EQ(CItemResources::ModelKey(r), std::string(GetResourceRoot()) + "/model/shoe02/");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // localized root must itself lie under ./Resource/.
  EXPECT_EQ(CItemResources::ModelKey(r).rfind("./Resource/", 0), 0u);
}

// These take no CItemResources, and no data manager is set up here, so they refuse even items that
// name an icon or a model, and no scheme is left behind.
TEST_F(ItemIconTest, FreeFunctionsNeedTheDataManager) {
  EXPECT_FALSE(LoadStageScheme(Item("Z", "")));
  EXPECT_FALSE(LoadStageModelGroup(Item("", "m")));
  EXPECT_FALSE(BRELGUIX::IsExistentScheme("Z_scheme"));
}

}  // namespace
