// The level-up screen: group prices and limits, the confirmation, and the
// results applied to the character.
#include "Engine/gui/GuiQuery.h"
#include "FrontClientRecorder.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/StageLevelUp.h"
#include "net/client/ItemBlock.h"

namespace {

using L = SLevelupTable;

// Runs the level-up screen against a character record that the tests edit byte by byte. SetUp
// fills a price table and an even starting character, each test adjusts levels or stars before
// Open, and then reads the outcome from the screen's groups, the widgets and the requests the
// client recorded. A group pairs two attributes, such as 1 and 3 for group 1.
class StageLevelUpTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    FrontScreenTest::SetUp();
    texts = {{2400, u"Really wanna level up your"}, {2401, u"Heart ?"}, {2402, u"Brain ?"}};
    // Every column: value 10 * level, price level (kind 1).
    for (int col = 0; col < L::kAttributeCount; ++col)
      for (int lv = 1; lv <= L::kLevelCount; ++lv)
        client.levelup.attributes[col][lv - 1] = {static_cast<uint32_t>(10 * lv), static_cast<uint32_t>(lv), 1};
    // The number at the start of the record comes back in the requests ("levelup 77 1") and is
    // passed with the results.
    yb::StoreLE<int32_t>(client.record.m_aData, 77);
    // Equal levels make both halves of a group match, so a raise costs 3 + 3 = 6, just what the
    // six stars below cover.
    for (int a = 0; a < profile::kAttributeCount; ++a) SetLevel(a, 3);
    SetStars(6);
    screen = dynamic_cast<CStageLevelUp*>(gui->GetStage(GUI_STAGE_TC));
    ASSERT_NE(screen, nullptr);
  }
  // A level is one byte at the attribute's offset, so the cast would wrap a value above 255.
  void SetLevel(int attribute, int level) { client.record.m_aData[profile::kAttributes + attribute] = static_cast<uint8_t>(level); }
  int Level(int attribute) const { return client.record.m_aData[profile::kAttributes + attribute]; }
  void SetStars(uint16_t n) { CCharacterBlock(client.record.m_aData).SetFullStars(n); }
  uint16_t Stars() { return CCharacterBlock(client.record.m_aData).FullStars(); }
  // Call this after setting levels and stars; a later change to the record needs another
  // RefreshStages before the groups are checked.
  void Open() {
    gui->OpenStage(GUI_STAGE_TC, 1);
    gui->RefreshStages();  // the selection paints from the groups computed before it
  }
  CStageLevelUp* screen = nullptr;
};

TEST_F(StageLevelUpTest, GroupsPriceBothAttributesAndStopAtUnevenLevelsOrTheMaximum) {
  SetLevel(10, 4);  // Heart: attributes 2 and 10 differ
  SetLevel(5, 10);  // Foot: 5 and 7 at the maximum
  SetLevel(7, 10);
  Open();
  EXPECT_FALSE(screen->Group(0).canRaise);
  EXPECT_EQ(screen->Group(0).level, 0);  // keeps what it had
  EXPECT_EQ(screen->Group(1).price, 6);  // 3 + 3 at level 3
  EXPECT_TRUE(screen->Group(1).canRaise);  // six stars pay exactly six
  // The three texts are the current level, the next level and the price of the pair.
  EXPECT_EQ(GuiQuery::GetText("tc_attrgroup1_0_text"), "3");
  EXPECT_EQ(GuiQuery::GetText("tc_attrgroup1_1_text"), "4");
  EXPECT_EQ(GuiQuery::GetText("tc_attrgroup1_2_text"), "6");
  EXPECT_FALSE(screen->Group(3).canRaise);
  EXPECT_TRUE(GuiQuery::IsVisible("tc_attrgroup3_max"));
  EXPECT_FALSE(GuiQuery::IsVisible("tc_attrgroup3_icon"));
  EXPECT_EQ(GuiQuery::GetText("tc_attrgroup3_1_text"), "");
  EXPECT_EQ(GuiQuery::GetText("tc_attrgroup3_2_text"), "");
  SetStars(5);  // one below the price
  gui->RefreshStages();
  EXPECT_FALSE(screen->Group(1).canRaise);
}

TEST_F(StageLevelUpTest, DetailPanelAndButtonFollowTheSelectedGroup) {
  SetLevel(5, 10);
  SetLevel(7, 10);
  Open();
  ASSERT_TRUE(GuiQuery::Click("tc_attrgroup2_checkbox"));
  gui->RefreshStages();
  EXPECT_EQ(screen->Selected(), 2);
  // Level, next level and price, then a current and next value for each of the two attributes: 10
  // * 3 gives 30%, 10 * 4 gives 40%.
  const char* expected[] = {"3", "4", "6", "30%", "40%", "30%", "40%"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GuiQuery::GetText("tc_lv_" + std::to_string(i) + "_text"), expected[i]) << i;
  EXPECT_TRUE(GuiQuery::IsEnabled("tc_levelup"));
  ASSERT_TRUE(GuiQuery::Click("tc_attrgroup3_checkbox"));
  gui->RefreshStages();
  EXPECT_FALSE(GuiQuery::IsEnabled("tc_levelup"));
  EXPECT_TRUE(GuiQuery::IsVisible("tc_attrgroup_max"));
  // At the maximum the next level, the price and both next values go blank, while the current
  // value stays at 10 * 10.
  for (int i : {1, 2, 4, 6}) EXPECT_EQ(GuiQuery::GetText("tc_lv_" + std::to_string(i) + "_text"), "") << i;
  EXPECT_EQ(GuiQuery::GetText("tc_lv_3_text"), "100%");
}

TEST_F(StageLevelUpTest, ConfirmingSendsBothAttributesAndResultsTakeThePrice) {
  Open();
  ASSERT_TRUE(GuiQuery::Click("tc_attrgroup1_checkbox"));
  gui->RefreshStages();
  ASSERT_TRUE(GuiQuery::Click("tc_levelup"));
  // Text 2400 is joined with the group's name, 2402 for group 1, with a space after each.
  EXPECT_EQ(GuiQuery::GetText("tc_message_text"), "Really wanna level up your Brain ? ");
  EXPECT_TRUE(GuiQuery::IsVisible("tc_message_yes"));
  EXPECT_FALSE(GuiQuery::IsVisible("tc_message_ok"));
  ASSERT_TRUE(GuiQuery::Click("tc_message_yes"));
  EXPECT_EQ(client.sent, (std::vector<std::string>{"levelup 77 1", "levelup 77 3"}));
  EXPECT_NE(gui->m_nFlags & 2u, 0u);
  EXPECT_FALSE(GuiQuery::IsVisible("tc_msg"));
  // Each attribute gets its own result, which raises that level by one and takes the given price:
  // 6 - 3 leaves 3.
  screen->OnGameLevelUpOK(77, 1, 3);
  EXPECT_EQ(Level(1), 4);
  EXPECT_EQ(Stars(), 3);
  screen->OnGameLevelUpOK(77, 3, 30);  // more than is left: none left, never below
  EXPECT_EQ(Level(3), 4);
  EXPECT_EQ(Stars(), 0);
  screen->OnGameLevelUpOK(77, 13, 1);  // no such attribute
  screen->OnGameLevelUpError(77, 1);
  EXPECT_TRUE(Logged("LevelUp Error..."));
  gui->RefreshStages();
  // Both halves are at 4 again, so the group is even, but its price of 4 + 4 = 8 meets no stars.
  EXPECT_EQ(screen->Group(1).level, 4);
  EXPECT_FALSE(screen->Group(1).canRaise);
  // A group that cannot be paid keeps the box and sends nothing.
  client.sent.clear();
  // Lack of stars still lets the box open, unlike the maximum level, which disables the button;
  // the request is held back at the yes click.
  ASSERT_TRUE(GuiQuery::Click("tc_levelup"));
  ASSERT_TRUE(GuiQuery::Click("tc_message_yes"));
  EXPECT_TRUE(client.sent.empty());
  EXPECT_TRUE(GuiQuery::IsVisible("tc_msg"));
  ASSERT_TRUE(GuiQuery::Click("tc_message_no"));
  EXPECT_FALSE(GuiQuery::IsVisible("tc_msg"));
}

}  // namespace
