// The backpack with a character record, layout clicks, injected results and
// a recorded client: bag keys, the carry slots and the two compound moves,
// painting, and using items of each effect kind.
#include <functional>
#include <map>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/scene/Brel2DRect.h"
#include "LocalZone.h"
#include "ShopTestSupport.h"
#include "Source/gui/WidgetRects.h"
#include "gui/community/StageMailbox.h"
#include "gui/shop/StageBackpack.h"

namespace {

using F = shop::CharacterFields;

class StageBackpackTest : public ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    screen = dynamic_cast<CStageBackpack*>(gui->GetStage(11));
    ASSERT_NE(screen, nullptr);
    screen->SetClient(&client);
    data->m_Account.m_Record.SetCharacterId(0, 7001);
    data->m_Account.m_Record.SetCharacterId(1, 7002);
    Me().m_aValues[SCharacterRecord::kCarrySlotsValue] = 3;  // three carry slots
    AddItem(6001, 15);
    AddItem(6002, 15);
  }
  void Open() { gui->OpenStage(11, 3); }
  std::u16string Box() const { return GuiQuery::GetTextW("backpack_message_text"); }
  static std::u16string T(int id) { return shop::Text(id); }

  CStageBackpack* screen = nullptr;
};

// The item preview waits, hidden, for the show camera's move to end.
TEST_F(StageBackpackTest, ThePreviewShowsOnceTheShowCameraHasMoved) {
  Open();
  EXPECT_FALSE(screen->Preview().Root().IsRender());
  screen->OnCameraAnimaionOver(0);
  EXPECT_FALSE(screen->Preview().Root().IsRender());
  screen->OnCameraAnimaionOver(2);
  EXPECT_TRUE(screen->Preview().Root().IsRender());
}

// The figure goes with the screen, by its Back and when the menu bar
// leaves it for another screen (left standing, the room list's camera saw
// it between the list's panels); each opening builds it again.
TEST_F(StageBackpackTest, TheFigureLeavesWithTheScreen) {
  const auto leaves = [&](const char* how, const std::function<void()>& leave) {
    Open();
    ASSERT_NE(screen->Figure(), nullptr) << how;
    leave();
    EXPECT_EQ(screen->Figure(), nullptr) << how;
  };
  leaves("Back", [&] { EXPECT_TRUE(GuiQuery::Click("backpack_back")); });
  leaves("another screen", [&] { gui->OpenStage(11, 4); });
}

// The shipped cards and tickets have no model to turn: the preview window
// shows the selected one's icon instead, and gives its icon set back when
// the selection or the screen goes.
TEST_F(StageBackpackTest, AnItemWithoutAModelShowsItsIconInThePreviewWindow) {
  data->LoadItemInfo();
  struct Case {
    uint32_t item;
    uint8_t type;
  } const cases[] = {{8500, 17}, {9001, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_NE(data->GetItem(static_cast<int32_t>(c.item)), nullptr);
    ASSERT_TRUE(data->GetItem(static_cast<int32_t>(c.item))->Model.empty());
    Own(80, c.item, c.type, 100);
    Open();
    screen->SelectTab(c.type - 15);
    ASSERT_TRUE(screen->SelectKey(100));
    EXPECT_EQ(screen->Preview().Root().Model(), nullptr);
    const std::string icon = "icon" + std::to_string(c.item);
    EXPECT_EQ(GuiQuery::GetProperty("backpack_preview_icon", "Image"), "set:" + icon + " image:" + icon);
    EXPECT_TRUE(GuiQuery::IsVisible("backpack_preview_icon"));
    // The window's load of the icon set beside the cell's.
    const int loads = iconLoads[static_cast<int32_t>(c.item)];
    // A click off the cells: nothing selected, nothing in the window.
    screen->ClickCell("", 0);
    EXPECT_EQ(GuiQuery::GetProperty("backpack_preview_icon", "Image"), shop::kNoImage);
    EXPECT_EQ(iconLoads[static_cast<int32_t>(c.item)], loads - 1);
    ASSERT_TRUE(screen->SelectKey(100));
    EXPECT_EQ(iconLoads[static_cast<int32_t>(c.item)], loads);
    gui->OpenStage(11, 4);
    EXPECT_EQ(GuiQuery::GetProperty("backpack_preview_icon", "Image"), shop::kNoImage);
    EXPECT_EQ(iconLoads[static_cast<int32_t>(c.item)], loads - 1);
    Me().m_aContainers[0][c.type].clear();
    Me().m_mapInventory.clear();
  }
}

TEST_F(StageBackpackTest, BagKeyLookupsAndTheScrollRows) {
  struct Case {
    std::vector<int> keys;
    int freeKey, highest, rows;
  };
  const Case cases[] = {
      {{}, 101, 100, 1}, {{100}, 101, 100, 1}, {{100, 101, 103}, 102, 103, 1}, {{100, 101, 102, 103, 104}, 105, 104, 2},
      {{100, 115}, 101, 115, 4},
  };
  for (const Case& c : cases) {
    Me().m_aContainers[0][15].clear();
    uint32_t serial = 1;
    for (int k : c.keys) Own(serial++, 6001, 15, k);
    Open();
    SCOPED_TRACE(c.freeKey);
    EXPECT_EQ(screen->FirstFreeBagKey(), c.freeKey);
    EXPECT_EQ(screen->GetHighestKey(), c.highest);
    EXPECT_EQ(screen->RowCount(), c.rows);
    EXPECT_EQ(GuiQuery::IsVisible("backpack_big_blue_scrollbar"), c.rows > 3);
    gui->OpenStage(11, 4);
  }
  // Stacks: the lowest bag key of the kind with room; carry slots all taken give 17.
  Me().m_aContainers[0][15].clear();
  Own(1, 6001, 15, 104, 3);
  Own(2, 6001, 15, 102, 4);
  Own(3, 6001, 15, 101, 99);
  Own(4, 6001, 15, 17, 1);
  Own(5, 6001, 15, 18, 1);
  Own(6, 6002, 15, 19, 1);
  Open();
  EXPECT_EQ(screen->FindStackTarget(4), 102);
  EXPECT_EQ(screen->FindStackTarget(6), -1);
  EXPECT_EQ(screen->FirstFreeCarrySlot(), 17);
}

// The carry cells open by the character's own count (unsigned, at most
// three); a count of 0 opens none, whatever the character's level.
TEST_F(StageBackpackTest, TheCarryCellsOpenByTheCharactersCount) {
  const struct {
    int32_t count;
    int open;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {7, 3}, {-1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Me().m_aValues[SCharacterRecord::kCarrySlotsValue] = c.count;
    Open();
    screen->SelectTab(0);
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(GuiQuery::IsEnabled("backpack_say_item_select" + std::to_string(j)), j < c.open) << j;
    gui->OpenStage(11, 4);
  }
}

TEST_F(StageBackpackTest, OneUnitOfAStackGoesIntoACarrySlotBySplittingThenEquipping) {
  for (int k = 100; k <= 107; ++k) Own(static_cast<uint32_t>(k), 6002, 15, k);
  Own(50, 6001, 15, 100, 5);
  Own(60, 6002, 15, 17, 1);
  Open();
  client.Take();
  ASSERT_TRUE(screen->SelectKey(100));
  screen->PutSelectedIntoCarrySlot();
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"split 50 108 1"}));
  EXPECT_EQ(screen->SplitState(), 0);
  EXPECT_FALSE(screen->Idle());
  ItemBlockBytes unit = Block(51, 6001, 15);
  screen->OnGameSeparateItemOK(7001, 50, 4, &unit, nullptr, 0);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"equip 18 51"}));
  EXPECT_EQ(screen->SplitState(), 1);
  // A single item goes straight in; onto a slot holding its kind nothing is sent.
  screen->OnGameEquipOK(7001, 18, 51);
  EXPECT_TRUE(screen->Idle());
  Own(51, 6001, 15, 18, 1);
  screen->DropOnCarrySlot(0, 18, 50);
  EXPECT_TRUE(client.Take().empty());
  Own(70, 6002, 15, 108, 1);
  screen->DropOnCarrySlot(0, 19, 70);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"equip 19 70"}));
}

TEST_F(StageBackpackTest, ACarriedUnitReturnsOntoItsStackByUnloadingThenStacking) {
  Own(30, 6001, 15, 103, 4);
  Own(31, 6002, 15, 110, 1);
  Own(40, 6001, 15, 17, 1);
  Open();
  client.Take();
  ASSERT_TRUE(screen->SelectKey(17));
  ASSERT_TRUE(GuiQuery::Click("backpack_remove"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"unload 17 111"}));
  EXPECT_EQ(screen->ExchangeState(), 2);
  Me().m_aContainers[0][15].erase(17);
  Me().m_aContainers[0][15][111] = 40;
  screen->OnGameUnloadOK(7001, 111, 17, 40);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"stack 40 30"}));
  EXPECT_EQ(screen->ExchangeState(), 3);
  Me().m_aContainers[0][15].erase(111);
  screen->OnGameStackUpItemOK(7001, 40, 0, 30, 5);
  EXPECT_EQ(screen->ExchangeState(), 4);
  EXPECT_EQ(screen->SelectedKey(), 103);
  EXPECT_TRUE(screen->Idle());
  // Gaps among the carry slots close one move at a time.
  Own(41, 6002, 15, 19, 1);
  EXPECT_FALSE(screen->CompactCarrySlots());
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"move 41 17"}));
}

// A stack gifted through the mailbox leaves its cell and the info panel
// empty once the mail went; another selected stack keeps its panel.
TEST_F(StageBackpackTest, AGiftedStackLeavesItsCellAndTheInfoPanel) {
  Own(50, 6001, 15, 100, 5);
  Own(51, 6002, 15, 101, 3);
  for (const bool otherSelected : {false, true}) {
    Open();
    ASSERT_TRUE(screen->SelectKey(100));
    EXPECT_EQ(GuiQuery::GetText("backpack_itemname_left_text"), "Item6001");
    screen->GiftSelected();
    ASSERT_TRUE(gui->IsStageVisible(GUI_STAGE_MAILBOX));
    if (otherSelected) ASSERT_TRUE(screen->SelectKey(101));
    auto* mail = dynamic_cast<CStageMailbox*>(gui->GetStage(GUI_STAGE_MAILBOX));
    ASSERT_NE(mail, nullptr);
    mail->OnMSG_SendItemOK(0, 0);
    EXPECT_EQ(Me().m_mapInventory.count(50), 0u);
    EXPECT_EQ(GuiQuery::GetProperty("backpack_select0_label", "Image"), "set:Default image:image");
    EXPECT_EQ(GuiQuery::GetProperty("backpack_item_number_0_2", "Image"), "set:Default image:image");
    EXPECT_EQ(GuiQuery::GetText("backpack_itemname_left_text"), otherSelected ? "Item6002" : "") << otherSelected;
    EXPECT_EQ(GuiQuery::GetTextW("backpack_time_text").empty(), !otherSelected) << otherSelected;
    Own(50, 6001, 15, 100, 5);
  }
}

TEST_F(StageBackpackTest, CellsShowCountsAsTwoDigitsAndTicketsTheirState) {
  const LocalZone utc("UTC0");  // the start date is local calendar time
  Own(1, 6001, 15, 100, 100);
  Own(2, 6001, 15, 101, 105);
  Own(3, 6001, 15, 102, 10);
  Own(4, 6001, 15, 103, 7);
  Open();
  const char* const kDigits[][2] = {{"set:Default image:image", "set:Default image:image"},
                                    {"set:Default image:image", "set:backpack_10 image:5"},
                                    {"set:backpack_10 image:1", "set:backpack_10 image:0"},
                                    {"set:Default image:image", "set:backpack_10 image:7"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GuiQuery::GetProperty("backpack_item_number_" + std::to_string(i) + "_1", "Image"), kDigits[i][0]);
    EXPECT_EQ(GuiQuery::GetProperty("backpack_item_number_" + std::to_string(i) + "_2", "Image"), kDigits[i][1]);
  }
  EXPECT_EQ(GuiQuery::GetProperty("backpack_select0_label", "Image"), "set:icon6001 image:icon6001");
  // Durations: none, overdue, started three days ago, not started.
  SInventoryItem t;
  EXPECT_EQ(CStageBackpack::FormatDuration(t, 0), "-/-");
  yb::StoreLE<uint16_t>(t.m_aBlock + 22, 30);
  EXPECT_EQ(CStageBackpack::FormatDuration(t, 0), "30/30");
  t.m_aBlock[35] = 1;
  yb::StoreLE<double>(t.m_aBlock + 24, 40000.0);
  EXPECT_EQ(CStageBackpack::FormatDuration(t, static_cast<int64_t>((40000.0 - 25569.0) * 86400) + 3 * 86400 + 5000), "27/30");
  t.m_aBlock[32] = 1;
  EXPECT_EQ(CStageBackpack::FormatDuration(t, 0), "0/30");
}

// The ticket box's plate says the selected ticket's state in words, and
// the ticket's cell marks a ticket in use or run out: each state a picture
// of its own, drawn at the plate's and the mark's size.
TEST_F(StageBackpackTest, TheTicketBoxsPlateAndCellShowEachStateInAPictureOfItsOwn) {
  AddItem(9001, 16);
  Own(1, 9001, 16, 100);
  SInventoryItem& ticket = Me().m_mapInventory[1];
  const struct {
    uint8_t overdue, inUse;
    const char* image;
    const char* mark;  // none: the cell stays unmarked
  } cases[] = {{0, 0, "set:actioncoach_02 image:mod_notuse", nullptr},
               {0, 1, "set:actioncoach_02 image:mod_using", "set:actioncoach_02 image:using"},
               {1, 1, "set:actioncoach_02 image:mod_overdue", "set:change_cloth_08 image:overtime"}};
  std::map<std::string, std::string> shownBy;  // a picture's pixels -> the state first showing them
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    ticket.m_aBlock[32] = c.overdue;
    ticket.m_aBlock[36] = c.inUse;
    Open();  // on the tickets' tab, the only one holding an item, the ticket selected
    EXPECT_TRUE(GuiQuery::IsVisible("backpack_ticket_mod"));
    EXPECT_EQ(GuiQuery::GetProperty("backpack_ticket_mod", "Image"), c.image);
    ExpectOwnPictureAtItsSize("backpack_ticket_mod", c.image, shownBy);
    EXPECT_EQ(GuiQuery::GetProperty("backpack_mod_label0", "Image"), c.mark ? c.mark : "set:Default image:image");
    if (c.mark) ExpectOwnPictureAtItsSize("backpack_mod_label0", c.mark, shownBy);
    screen->SetState(4);
  }
}

// The same start date, nine hours ahead of UTC, began nine hours earlier:
// 20 hours on the server's clock after its fields read as UTC, a day is used.
TEST(StageBackpackDuration, ReadsTheStartAsLocalCalendarTime) {
  SInventoryItem t;
  yb::StoreLE<uint16_t>(t.m_aBlock + 22, 30);
  t.m_aBlock[35] = 1;
  yb::StoreLE<double>(t.m_aBlock + 24, 40000.0);
  const int64_t fieldsAsUtc = static_cast<int64_t>((40000.0 - 25569.0) * 86400);
  const struct {
    const char* zone;
    const char* text;
  } cases[] = {{"UTC0", "30/30"}, {"JST-9", "29/30"}, {"EST5", "30/30"}};
  for (const auto& c : cases) {
    const LocalZone zone(c.zone);
    EXPECT_EQ(CStageBackpack::FormatDuration(t, fieldsAsUtc + 20 * 3600), c.text) << c.zone;
  }
}

TEST_F(StageBackpackTest, UsingACardAsksRefusesOrSendsByItsKind) {
  struct Case {
    uint32_t kind;
    std::function<void(SCharacterRecord&)> setup;
    int text;      // the box's text, 0 when the use is sent at once
    bool yesSends;  // the box asks with Yes
  };
  const Case cases[] = {
      {8500, [](SCharacterRecord& r) { F::SetStarPoints(r, 24000); }, 1333, false},
      {8500, [](SCharacterRecord& r) { F::SetStarPoints(r, 24000); F::SetEmptyStars(r, 1); F::SetFullStars(r, 999); }, 1340, true},
      {8500, [](SCharacterRecord& r) { F::SetStarPoints(r, 24001); F::SetFullStars(r, 999); }, 1334, false},
      {8517, [](SCharacterRecord& r) { F::SetFullStars(r, 998); }, 1340, true},
      {8517, [](SCharacterRecord& r) { F::SetFullStars(r, 999); }, 1334, false},
      {8502, [](SCharacterRecord& r) { F::SetEmptyStars(r, 9996); }, 1340, true},
      {8502, [](SCharacterRecord& r) { F::SetEmptyStars(r, 9997); }, 1346, false},
      {8503, [](SCharacterRecord& r) { F::SetManner(r, 50); }, 1335, true},
      {8503, [](SCharacterRecord& r) { F::SetManner(r, 49); }, 1352, true},
      {8504, [](SCharacterRecord&) {}, 1345, false},
      {8520, [](SCharacterRecord& r) { F::SetAttributeLevel(r, 1, 9); }, 0, false},
      {9001, [](SCharacterRecord& r) { F::SetSkill(r, 3, 9001); }, 1363, false},
      {9010, [](SCharacterRecord& r) { F::SetSkill(r, 0, 9009); }, 1374, true},
      {9009, [](SCharacterRecord& r) { F::SetSkill(r, 0, 9009); }, 1363, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.text));
    Me() = SCharacterRecord();
    yb::StoreLE<int32_t>(Me().m_aData, 7001);
    AddItem(static_cast<int32_t>(c.kind), c.kind >= 9000 && c.kind < 9009 ? 16 : 17);
    const uint8_t type = c.kind >= 9000 && c.kind < 9009 ? 16 : 17;
    Own(77, c.kind, type, 100, 2);
    c.setup(Me());
    Open();
    screen->SelectTab(type - 15);
    client.Take();
    ASSERT_TRUE(GuiQuery::Click("backpack_use"));
    if (c.text == 0) {
      EXPECT_EQ(client.Take(), (std::vector<std::string>{"use 77"}));
    } else {
      EXPECT_TRUE(client.Take().empty());
      EXPECT_TRUE(GuiQuery::IsVisible("gui_backpack_msg"));
      EXPECT_EQ(Box().substr(0, T(c.text).size()), T(c.text));
      EXPECT_EQ(GuiQuery::IsVisible("backpack_message_yes"), c.yesSends);
      if (c.yesSends) {
        ASSERT_TRUE(GuiQuery::Click("backpack_message_yes"));
        EXPECT_EQ(client.Take(), (std::vector<std::string>{"use 77"}));
        EXPECT_EQ(gui->m_nFlags & 1u, 1u);
      }
    }
    gui->m_nFlags = 0;
    gui->OpenStage(11, 4);
  }
}

TEST_F(StageBackpackTest, AUseReplyAppliesOnlyToTheUseInFlightAndOnlyOnce) {
  AddItem(8500, 17);
  Own(80, 8500, 17, 100, 1);
  F::SetStarPoints(Me(), 24000);
  F::SetEmptyStars(Me(), 1);
  F::SetFullStars(Me(), 999);
  gui->OpenStage(GUI_STAGE_MENU, 3);
  Open();
  EXPECT_EQ(MenuStarPointFigure(*gui), "24000");
  screen->SelectTab(2);
  ASSERT_TRUE(GuiQuery::Click("backpack_use"));
  ASSERT_TRUE(GuiQuery::Click("backpack_message_yes"));
  screen->OnMSG_UseItemOK(0, 81);  // another instance: nothing happens
  EXPECT_EQ(F::StarPoints(Me()), 24000);
  screen->OnMSG_UseItemOK(0, 80);
  EXPECT_EQ(F::StarPoints(Me()), 0);
  EXPECT_EQ(MenuStarPointFigure(*gui), "0");  // the menu bar follows the used card
  EXPECT_EQ(F::FullStars(Me()), 1000);
  EXPECT_EQ(F::EmptyStars(Me()), 0);
  EXPECT_EQ(Me().m_mapInventory.count(80), 0u);  // the last unit is gone
  EXPECT_EQ(screen->InfoItem(), -1);
  EXPECT_EQ(Box(), T(1349));
  screen->OnMSG_UseItemOK(0, 80);  // a repeated reply changes nothing more
  EXPECT_EQ(F::FullStars(Me()), 1000);
  EXPECT_EQ(gui->m_nFlags & 1u, 0u);
}

TEST_F(StageBackpackTest, ExperienceCardsRaiseLevelsUpToTen) {
  for (int l = 0; l < 50; ++l) data->m_Levelup.heart[l] = 1000;
  F::SetAttributeLevel(Me(), 1, 7);
  int level = 0;
  EXPECT_FALSE(CStageBackpack::AddAttributeExp(Me(), 1, 500, level));
  EXPECT_EQ(F::AttributeExp(Me(), 1), 500u);
  EXPECT_TRUE(CStageBackpack::AddAttributeExp(Me(), 1, 1700, level));  // 2200: two levels, 200 left
  EXPECT_EQ(level, 9);
  EXPECT_EQ(F::AttributeLevel(Me(), 1), 9);
  EXPECT_EQ(F::AttributeStat(Me(), 1), 2);
  EXPECT_EQ(F::AttributeExp(Me(), 1), 200u);
  EXPECT_TRUE(CStageBackpack::AddAttributeExp(Me(), 1, 10000, level));
  EXPECT_EQ(F::AttributeLevel(Me(), 1), 10);
  EXPECT_EQ(F::AttributeExp(Me(), 1), 200u);  // at the cap the experience is left as it was

  AddItem(8523, 17);
  Own(90, 8523, 17, 100, 3);
  F::SetAttributeLevel(Me(), 1, 9);
  Open();
  screen->SelectTab(2);
  ASSERT_TRUE(GuiQuery::Click("backpack_use"));
  screen->OnMSG_UseItemOK(0, 90);
  EXPECT_EQ(Box(), u"Congratulations! Your heart attribute upgraded to Lv 10.");
  EXPECT_EQ(Me().m_mapInventory.at(90).GetCount(), 2);
  ASSERT_TRUE(GuiQuery::Click("backpack_use"));
  EXPECT_EQ(Box(), u"You heart attribute already reached the maximum.");
}

TEST_F(StageBackpackTest, ACardUsedOnAnotherPlayerResolvesTheNameAndRefusesOwnCharacters) {
  AddItem(8506, 17);
  Own(95, 8506, 17, 100, 5);
  Open();
  screen->SelectTab(2);
  ASSERT_TRUE(GuiQuery::Click("backpack_use"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_backpack_useitem_msg"));
  screen->ConfirmTarget(u"");
  EXPECT_EQ(Box(), T(1343));
  screen->ConfirmTarget(u"Keeper");
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"charid Keeper"}));
  screen->OnMSG_GetCharId(u"Keeper", 7002, 0);  // one of the account's own
  EXPECT_EQ(Box(), T(1351));
  EXPECT_TRUE(screen->NameCache().empty());
  const std::u16string longName(300, u'x');
  screen->ConfirmTarget(longName);
  client.Take();
  screen->OnMSG_GetCharId(longName.c_str(), 9001, 0);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"usechar 95 9001"}));
  screen->OnMSG_UseItemToCharOK(0, 0, 95);
  EXPECT_LE(Box().size(), 255u);
  EXPECT_EQ(Box().substr(0, 14), u"You deccreased");
  EXPECT_EQ(Me().m_mapInventory.at(95).GetCount(), 4);
  // A name resolved before goes out at once.
  client.Take();
  screen->UseSelected();
  screen->ConfirmTarget(longName);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"usechar 95 9001"}));
}

}  // namespace

namespace {

// Drops from a bag cell: onto its own cell, an empty cell, a stack of its
// kind (a move on the ticket tab), a carry slot; and from a carry slot.
TEST_F(StageBackpackTest, DropsSendTheRequestTheirTargetAsksFor) {
  AddItem(9001, 16);
  struct Case {
    int tab;
    const char* from;  // the cell the drag starts on
    const char* to;    // the cell it ends on
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {0, "backpack_select0", "backpack_select0", {}},
      {0, "backpack_select0", "backpack_select4", {"move 1 104"}},
      {0, "backpack_select0", "backpack_select1", {"stack 1 2"}},
      {0, "backpack_select3", "backpack_select1", {"move 4 101"}},  // another kind: they change places
      {1, "backpack_select0", "backpack_select1", {"move 11 101"}},
      {0, "backpack_say_item_select0", "backpack_select4", {"unload 17 104"}},
      {0, "backpack_say_item_select0", "backpack_say_item_select2", {"move 5 19"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    Me() = SCharacterRecord();
    yb::StoreLE<int32_t>(Me().m_aData, 7001);
    Me().m_aValues[SCharacterRecord::kCarrySlotsValue] = 3;
    Own(1, 6001, 15, 100, 3);
    Own(2, 6001, 15, 101, 4);
    Own(4, 6002, 15, 103, 1);
    Own(5, 6002, 15, 17, 1);
    Own(11, 9001, 16, 100, 1);
    Own(12, 9001, 16, 101, 1);
    Open();
    screen->SelectTab(c.tab);
    client.Take();
    screen->SetHoveredCell(c.from);
    screen->OnMouseDragStart(Mouse(0, 0, 0, 0));
    // The dragged item's icon follows the pointer until the drop.
    ASSERT_TRUE(screen->DragIcon().IsShown());
    EXPECT_EQ(std::string(screen->DragIcon().Rect()->GetTexture().c_str()), GuiQuery::GetProperty(std::string(c.from) + "_label", "Image"));
    screen->OnMouseDragMove(Mouse(0, 0, 40, 30));
    EXPECT_FLOAT_EQ(screen->DragIcon().Rect()->GetPosition().y, -30.0f * BRELGUIX::GetCurrentPixelFactor());
    screen->SetHoveredCell(c.to);
    screen->OnMouseDragEnd(Mouse(0, 0, 0, 0));
    EXPECT_FALSE(screen->DragIcon().IsShown());
    EXPECT_EQ(client.Take(), c.sent);
    gui->OpenStage(11, 4);
  }
}

// The menu bar's "Star points" caption stays over the backpack's ground
// once the person clicks into the backpack.
TEST_F(StageBackpackTest, TheStarPointsCaptionStaysOverTheGround) {
  gui->OpenStage(GUI_STAGE_MENU, 3);
  Open();
  ExpectStarPointsCaptionOnTop("backpack_tab_03");
}

}  // namespace

// A bag with nothing in its cells says so above them; a unit carried in a
// carry slot is not in the cells, one at a bag key is.
TEST_F(StageBackpackTest, AnEmptyBagSaysSo) {
  struct SCase {
    const char* what;
    uint32_t serial;
    int32_t key;
    bool line;
  };
  const SCase cases[] = {{"nothing owned", 0, 0, true}, {"one carried", 60, 17, true}, {"one in a cell", 61, 100, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.serial) Own(c.serial, 6001, 15, c.key);
    Open();
    EXPECT_EQ(GuiQuery::IsVisible("backpack_empty"), c.line);
    if (c.line) {
      EXPECT_EQ(GuiQuery::GetTextW("backpack_empty"), T(CStageBackpack::kTextEmptyBag));
      EXPECT_FALSE(T(CStageBackpack::kTextEmptyBag).empty());
    }
  }
}

// The page's layout: the empty bag's line stands clear of every cell (it is
// not written across the empty cells), and the action buttons stand on the
// ground, inside its rim, not over its lower edge.
TEST_F(StageBackpackTest, TheEmptyLineAndTheButtonsKeepToTheirPlaces) {
  Me().m_aContainers[0][15].clear();
  Open();
  ASSERT_TRUE(GuiQuery::IsVisible("backpack_empty"));
  const BRELGUI::SRect line = WidgetRect("backpack_empty");
  ASSERT_GT(line.w * line.h, 0.0f);
  std::vector<std::string> cells;
  for (int i = 0; i < 15; ++i) cells.push_back("backpack_select" + std::to_string(i));
  for (int i = 0; i < 3; ++i) cells.push_back("backpack_say_item_select" + std::to_string(i));
  for (const std::string& c : cells) EXPECT_FALSE(RectsMeet(line, WidgetRect(c))) << c;
  // The ground's rim fades over its outer 8 pixels (of the 800 x 600 GUI).
  const float rim = 8.0f;
  const BRELGUI::SRect ground = WidgetRect("backpack_ground");
  for (const char* b : {"backpack_equip", "backpack_remove", "backpack_use", "backpack_present"}) {
    const BRELGUI::SRect r = WidgetRect(b);
    SCOPED_TRACE(b);
    EXPECT_GE(r.x, ground.x + rim);
    EXPECT_LE(r.x + r.w, ground.x + ground.w - rim);
    EXPECT_LE(r.y + r.h, ground.y + ground.h - rim);
    EXPECT_FALSE(RectsMeet(r, WidgetRect("backpack_itemdown_left_text0")));
    EXPECT_FALSE(RectsMeet(r, WidgetRect("gui_backpack_ticket")));
  }
}
