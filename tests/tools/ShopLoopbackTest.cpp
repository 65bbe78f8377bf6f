// The shop and inventory screens in the program's setting, against the
// loopback test server: the game client, the GUI state with every screen
// and the data tables of the shipped data. The client buys a jersey in the
// item shop and wears it, buys five keeper nets and a star points card in the
// item store, finds both in the backpack, wears one net in a carry slot and
// uses the card; the balances shown are the server's. A kit bought whole
// is opened and worn on the wardrobe, whose figure wears its pieces.
// A level-up on the training screen is charged in full stars the same way.
// Every wait is bounded.
#include "Engine/gui/GuiQuery.h"
#include "data/GameDataManager.h"
#include "gui/front/CharacterProfile.h"
#include "gui/shop/ShopCommon.h"
#include "gui/shop/StageBackpack.h"
#include "gui/shop/StageCommonShop.h"
#include "gui/shop/StageItemStore.h"
#include "gui/shop/StageLottery.h"
#include "gui/front/StageCloth.h"
#include "gui/GuiCharacter.h"
#include "gui/front/StageMenu.h"
#include "gui/room/StageRoom.h"
#include "net/client/ItemBlock.h"
#include "net/lockstep/MatchComm.h"
#include "tools/ProgramScreensFixture.h"

namespace {

using F = shop::CharacterFields;

constexpr const char* kScenario =
    "account tester\npassword letmein\nplayer 4242\ncharacters 7001 -1 -1\n"
    "character 7001 name Striker exp 1200 stars 100000 fullstars 2 sex 1\ncoins 300\n"
    "goods 1 1202 2 0 90000 7\ngoods 1 1202 2 0 210000 30\ngoods 1 1511 9 0 24000 7\ngoods 1 1511 9 0 54000 30\n"
    "goods 3 6004 15 2 50 5\ngoods 3 8500 17 2 50 1\ngoods 3 8500 17 2 240 5\nusable 8500 6000\ngoods 4 8506 17 2 100 1\n";

class ShopLoopbackTest : public ProgramScreensTest {
 protected:
  ShopLoopbackTest() : ProgramScreensTest("yb-shop") {}
  void SetUp() override {
    ProgramScreensTest::SetUp();
    if (HasFatalFailure()) return;
    // The account as its data arrived after the login.
    SCharacterRecord& me = OneCharacterAccount(7001);
    data->m_Account.m_Record.SetCoins(300);
    F::SetSex(me, 1);
    F::SetStarPoints(me, 100000);
    F::SetFullStars(me, 2);
    StartClient();
  }
  SCharacterRecord& Me() { return data->m_Account.m_aCharacters[0]; }
  CStageMenu* Menu() { return dynamic_cast<CStageMenu*>(gui->GetStage(GUI_STAGE_MENU)); }
  // Clicks a button of a menu-bar group after the group has slid in.
  bool MenuClick(const char* groupButton, const char* button) {
    Menu()->Update();
    if (groupButton && !GuiQuery::Click(groupButton)) {
      ADD_FAILURE() << groupButton << " hit " << GuiQuery::HitAtCentre(groupButton) << " flags " << gui->m_nFlags;
      return false;
    }
    for (int i = 0; i < 30; ++i) Menu()->Update();  // a group slides out and in over 25 frames
    if (button && !GuiQuery::Click(button)) {
      ADD_FAILURE() << button << " hit " << GuiQuery::HitAtCentre(button) << " flags " << std::hex << gui->m_nFlags;
      return false;
    }
    return true;
  }
};

}  // namespace

TEST_F(ShopLoopbackTest, BuyWearFindAndUseWithTheServersBalances) {
  ASSERT_TRUE(server.Start(kScenario));
  auto* shopScreen = dynamic_cast<CStageCommonShop*>(gui->GetStage(GUI_STAGE_COMMON_SHOP));
  auto* store = dynamic_cast<CStageItemStore*>(gui->GetStage(GUI_STAGE_ITEMSTORE));
  auto* backpack = dynamic_cast<CStageBackpack*>(gui->GetStage(GUI_STAGE_BACKPACK));
  ASSERT_TRUE(shopScreen && store && backpack && Menu());
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << Log();
  // The shop list after the login: each shop's goods reach its screen.
  ASSERT_TRUE(Until([&] { return shopScreen->Prices(0).count(1202) && !store->List(2).empty(); })) << Log();
  // The arm band sells among the accessories at the price table's options.
  ASSERT_EQ(shopScreen->Prices(0).count(1511), 1u);
  EXPECT_EQ(shopScreen->Prices(0).at(1511).category, 9);  // the arm part
  EXPECT_EQ(shopScreen->Prices(0).at(1511).options[0].size(), 2u);

  // The menu bar's buttons open the screens. The item shop: the jersey for
  // 90000 star points, 7 days.
  gui->OpenStage(GUI_STAGE_MENU, 0);
  gui->m_nFlags |= 1u << 21;  // the menu buttons shown, as the lobby shows them
  ASSERT_TRUE(MenuClick("gui_menu_button_big_2", nullptr));  // the buy group opens the shop (kind 33)
  ASSERT_EQ(shopScreen->SelectedItem(), 1202u);
  EXPECT_EQ(GuiQuery::GetText("common_shop_money_info_text"), "90000");
  ASSERT_TRUE(GuiQuery::Click("common_shop_Buy"));
  shopScreen->Update();
  ASSERT_TRUE(GuiQuery::Click("common_shop_message_buy"));
  ASSERT_TRUE(Until([&] { return !shopScreen->Busy(); })) << Log();
  EXPECT_NE(Log().find("bought 1202 for 90000"), std::string::npos) << Log();
  EXPECT_EQ(shopScreen->ShownBalance(0), 10000);
  EXPECT_EQ(F::StarPoints(Me()), 10000);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_common_shop_buy_success"));
  const uint32_t jersey = Me().m_aContainers[0][2].at(100);
  EXPECT_EQ(Me().m_mapInventory.at(jersey).GetItemId(), 1202u);
  // Its block covers the look slots the table gives (the upper body).
  EXPECT_EQ(CItemBlock(Me().m_mapInventory.at(jersey).m_aBlock).Mask(), 4u);

  // Wearing it: opened, then equipped; the model's look takes it.
  ASSERT_TRUE(GuiQuery::Click("common_shop_buy_success_wear"));
  ASSERT_TRUE(Until([&] {
    return Me().m_aContainers[0][2].count(2) && Me().m_aContainers[0][2].at(2) == jersey &&
           g_pGameClient->m_nPendingRequests == 0;
  })) << Log();
  EXPECT_NE(Log().find("equipped " + std::to_string(jersey) + " at 2"), std::string::npos);

  // The item store opens on its match items: five keeper nets for 50 coins.
  ASSERT_TRUE(MenuClick(nullptr, "gui_menu_button2_5"));  // the item store
  ASSERT_EQ(gui->m_nCurrentStage, GUI_STAGE_ITEMSTORE);
  ASSERT_EQ(store->CurrentTab(), 0);
  ASSERT_EQ(store->SelectedItem(), 6004);
  ASSERT_TRUE(GuiQuery::Click("itemstore_buy")) << GuiQuery::HitAtCentre("itemstore_buy");
  ASSERT_TRUE(GuiQuery::Click("itemstore_message_buy"));
  ASSERT_TRUE(Until([&] { return !store->Waiting() && Log().find("bought 6004 for 50") != std::string::npos; })) << Log();
  ASSERT_TRUE(Until([&] { return data->m_Account.m_Record.GetCoins() == 250; })) << Log();
  const uint32_t nets = Me().m_aContainers[0][15].at(100);
  EXPECT_EQ(Me().m_mapInventory.at(nets).GetItemId(), 6004u);
  EXPECT_EQ(Me().m_mapInventory.at(nets).GetCount(), 5);
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
  gui->RefreshStages();
  // Its cards tab: a star points card for 50 coins.
  ASSERT_TRUE(GuiQuery::Click("itemstore_tab_02")) << GuiQuery::HitAtCentre("itemstore_tab_02");
  ASSERT_EQ(store->CurrentTab(), 2);
  ASSERT_EQ(store->SelectedItem(), 8500);
  ASSERT_TRUE(GuiQuery::Click("itemstore_buy")) << GuiQuery::HitAtCentre("itemstore_buy");
  ASSERT_TRUE(GuiQuery::Click("itemstore_message_buy"));
  ASSERT_TRUE(Until([&] { return !store->Waiting() && Log().find("balance of 7001") != std::string::npos; })) << Log();
  EXPECT_EQ(data->m_Account.m_Record.GetCoins(), 200);

  // The backpack opens on the match items: one net of the stack goes into
  // the first carry slot through its Equip button (split off, then worn).
  ASSERT_TRUE(MenuClick("gui_menu_button_big_1", "gui_menu_button1_4"));  // the equipment group's backpack
  ASSERT_EQ(backpack->CurrentTab(), 0);
  ASSERT_EQ(backpack->SelectedKey(), 100);
  EXPECT_EQ(GuiQuery::GetText("backpack_itemname_left_text"), "Keeper Net");
  ASSERT_TRUE(GuiQuery::Click("backpack_equip")) << GuiQuery::HitAtCentre("backpack_equip");
  ASSERT_TRUE(Until([&] {
    const CharacterSlotMap& carry = Me().m_aContainers[0][15];
    return carry.count(17) && carry.at(17) != nets && g_pGameClient->m_nPendingRequests == 0;
  })) << Log();
  const uint32_t worn = Me().m_aContainers[0][15].at(17);
  EXPECT_EQ(Me().m_mapInventory.at(worn).GetItemId(), 6004u);
  EXPECT_EQ(Me().m_mapInventory.at(worn).GetCount(), 1);
  EXPECT_EQ(Me().m_mapInventory.at(nets).GetCount(), 4);
  EXPECT_EQ(Me().m_aContainers[0][15].at(100), nets);
  EXPECT_NE(Log().find("equipped " + std::to_string(worn) + " at 17"), std::string::npos) << Log();
  backpack->Update();
  // The card on its own tab, used: the server adds 6000 star points.
  ASSERT_TRUE(GuiQuery::Click("backpack_tab_02")) << GuiQuery::HitAtCentre("backpack_tab_02");
  ASSERT_EQ(backpack->CurrentTab(), 2);
  ASSERT_EQ(backpack->SelectedKey(), 100);
  EXPECT_EQ(GuiQuery::GetText("backpack_itemname_left_text"), "Star Points Card");
  ASSERT_TRUE(GuiQuery::Click("backpack_use"));
  ASSERT_TRUE(GuiQuery::IsVisible("backpack_message_yes"));
  ASSERT_TRUE(GuiQuery::Click("backpack_message_yes"));
  ASSERT_TRUE(Until([&] { return F::StarPoints(Me()) == 16000; })) << Log();
  EXPECT_TRUE(Me().m_aContainers[0][17].empty());

  // The server's balances are the ones shown.
  const size_t before = testserver::Count(Log(), "balance of 7001");
  g_pGameClient->SendRequestBalance(7001);
  ASSERT_TRUE(Until([&] { return testserver::Count(Log(), "balance of 7001") > before; })) << Log();
  EXPECT_NE(Log().find("balance of 7001: coins 200, star points 16000, full stars 2"), std::string::npos) << Log();
  ASSERT_TRUE(Until([&] { return g_pGameClient->m_nPendingRequests == 0; }, 2000));
  EXPECT_EQ(F::StarPoints(Me()), 16000);
  EXPECT_EQ(data->m_Account.m_Record.GetCoins(), 200);
  EXPECT_EQ(F::FullStars(Me()), 2);

  // A lottery draw for 100 coins wins a yellow card into the card bag.
  auto* lottery = dynamic_cast<CStageLottery*>(gui->GetStage(GUI_STAGE_LOTTERY));
  ASSERT_TRUE(MenuClick("gui_menu_button_big_2", "gui_menu_button2_4"));  // back to the buy group's lottery
  ASSERT_TRUE(GuiQuery::Click("lottery_rotate"));
  ASSERT_TRUE(Until([&] {
    lottery->Update();
    return lottery->DrumState() == CStageLottery::kShown;
  })) << Log();
  EXPECT_EQ(lottery->WonItem(), 8506);
  EXPECT_EQ(data->m_Account.m_Record.GetCoins(), 100);
  EXPECT_EQ(Me().m_mapInventory.at(Me().m_aContainers[0][17].at(100)).GetItemId(), 8506u);
  // The next frame takes the waiting box away.
  lottery->Update();
  gui->FrameStep();
  EXPECT_EQ(gui->m_nFlags & 1u, 0u);
  ASSERT_TRUE(GuiQuery::Click("lottery_take")) << GuiQuery::HitAtCentre("lottery_take");
  lottery->Update();
  EXPECT_EQ(lottery->DrumState(), CStageLottery::kIdle);
  // A second draw asks for the same place (the first free one of the
  // lottery's own bag), where the first card lies in the card bag: the
  // second card takes the card bag's next place.
  g_pGameClient->SendBuyItem(4, 0, 100, 0, 1);
  ASSERT_TRUE(Until([&] { return Log().find("bought 8506 for 100 (currency 2, balance 0) as") != std::string::npos; }))
      << Log();
  EXPECT_NE(Log().find(" at 101"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("refused: error 4"), std::string::npos) << Log();
}

// The training screen's level-up is charged by the server in full stars
// (two in the scenario, one each): two raises pass, a third and an index
// beyond the thirteen attributes are refused and change nothing. The self
// comment has no answer; the server keeps it.
TEST_F(ShopLoopbackTest, LevelUpsAreChargedInFullStarsAndTheSelfCommentReachesTheServer) {
  ASSERT_TRUE(server.Start(std::string(kScenario) + "level_up_price 1\n"));
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << Log();
  CStage* training = gui->GetStage(GUI_STAGE_TC);
  ASSERT_TRUE(training);
  gui->SetStageFlag(GUI_STAGE_TC, true);  // the screen open: its answers reach it
  const uint8_t& level = Me().m_aData[profile::kAttributes + 3];
  const uint8_t start = level;
  struct Case {
    uint16_t attribute;
    const char* logged;
    int levelAfter;  // above the start
    uint16_t fullStarsAfter;
  };
  const Case cases[] = {
      {3, "attribute 3: done", 1, 1},
      {13, "attribute 13: refused", 1, 1},
      {3, "attribute 3: done", 2, 0},
      {3, "attribute 3: refused", 2, 0},
  };
  size_t seen = 0;
  for (const Case& c : cases) {
    g_pGameClient->SendLevelUp(7001, c.attribute);
    const std::string logged = c.logged;
    ASSERT_TRUE(Until([&] {
      const std::string log = Log();
      const size_t at = log.find(logged, seen);
      if (at == std::string::npos) return false;
      seen = at + logged.size();
      return true;
    })) << c.attribute << "\n" << Log();
    // The answer follows the server's log line: wait for the balance.
    Until([&] { return F::FullStars(Me()) == c.fullStarsAfter && level == start + c.levelAfter; }, 5000);
    EXPECT_EQ(level, start + c.levelAfter) << c.attribute;
    EXPECT_EQ(F::FullStars(Me()), c.fullStarsAfter) << c.attribute;
  }
  g_pGameClient->SendSetSelfComment(7001, u"Keeps it simple");
  EXPECT_TRUE(Until([&] { return Log().find("self comment of character 7001: 15 characters") != std::string::npos; }))
      << Log();
}

// The replay ticket used from the backpack: the server confirms it, the
// local record lists it among the running tickets at once, and the
// character block the server sends afterwards lists it too (the match's
// save question reads that block), while a second use is refused before
// anything is sent.
TEST_F(ShopLoopbackTest, AUsedReplayTicketStaysInTheServersCharacterBlock) {
  ASSERT_TRUE(server.Start(std::string(kScenario) + "item 7001 501 9008 16 100\nusable 9008\n"));
  auto* backpack = dynamic_cast<CStageBackpack*>(gui->GetStage(GUI_STAGE_BACKPACK));
  ASSERT_TRUE(backpack && Menu());
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << Log();
  g_pGameClient->SendMsg3016(7001);
  ASSERT_TRUE(Until([&] { return Me().m_mapInventory.count(501) != 0; })) << Log();
  const auto ticketHeld = [&] {
    for (int i = 0; i < F::kSkillCount; ++i)
      if (F::Skill(Me(), i) == 9008) return true;
    return false;
  };
  ASSERT_FALSE(ticketHeld());

  gui->OpenStage(GUI_STAGE_MENU, 0);
  gui->m_nFlags |= 1u << 21;
  ASSERT_TRUE(MenuClick("gui_menu_button_big_1", "gui_menu_button1_4"));  // the equipment group's backpack
  ASSERT_EQ(backpack->CurrentTab(), 1);  // the tickets, the only bag with an item
  ASSERT_EQ(backpack->SelectedKey(), 100);
  ASSERT_TRUE(GuiQuery::Click("backpack_use")) << GuiQuery::HitAtCentre("backpack_use");
  ASSERT_TRUE(Until([&] { return ticketHeld() && g_pGameClient->m_nPendingRequests == 0; })) << Log();
  EXPECT_NE(Log().find("used 501 (item 9008): star points 100000, ticket active"), std::string::npos) << Log();

  // The block from the server replaces the record and keeps the ticket.
  for (int i = 0; i < F::kSkillCount; ++i) F::SetSkill(Me(), i, 0);
  g_pGameClient->m_bCharacterDataReceived = 0;
  g_pGameClient->SendRequest3015(7001);
  ASSERT_TRUE(Until([&] { return g_pGameClient->m_bCharacterDataReceived != 0; })) << Log();
  EXPECT_TRUE(ticketHeld());

  // Used again: the running ticket refuses it here.
  const size_t uses = testserver::Count(Log(), "received 0x804b");
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
  gui->RefreshStages();
  ASSERT_TRUE(GuiQuery::Click("backpack_use"));
  Until([] { return false; }, 200);
  EXPECT_EQ(testserver::Count(Log(), "received 0x804b"), uses);
}

// What the item shop puts on is what the room shows: the tracksuit bought
// and worn there (it covers the upper and the lower body) is on the room's
// figure of the player, on both parts, and the rest of the figure is the
// character's own look.
TEST_F(ShopLoopbackTest, TheRoomsFigureWearsWhatTheShopPutOn) {
  ASSERT_TRUE(server.Start(
      "account tester\npassword letmein\nplayer 4242\ncharacters 7001 -1 -1\n"
      "character 7001 name Striker exp 1200 stars 300000 sex 1\ncoins 1000\ngoods 1 1701 2 2 500 30\n"
      "lobby on\nroom_ready on\n"));
  auto* shopScreen = dynamic_cast<CStageCommonShop*>(gui->GetStage(GUI_STAGE_COMMON_SHOP));
  auto* room = dynamic_cast<CStageRoom*>(gui->GetStage(GUI_STAGE_ROOM));
  ASSERT_TRUE(shopScreen && room && Menu());
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << Log();
  ASSERT_TRUE(Until([&] { return shopScreen->Prices(0).count(1701) != 0; })) << Log();

  gui->OpenStage(GUI_STAGE_MENU, 0);
  gui->m_nFlags |= 1u << 21;
  ASSERT_TRUE(MenuClick("gui_menu_button_big_2", nullptr));
  ASSERT_EQ(shopScreen->SelectedItem(), 1701u);
  ASSERT_TRUE(GuiQuery::Click("common_shop_Buy"));
  shopScreen->Update();
  ASSERT_TRUE(GuiQuery::Click("common_shop_message_buy"));
  ASSERT_TRUE(Until([&] { return !shopScreen->Busy(); })) << Log();
  ASSERT_TRUE(GuiQuery::Click("common_shop_buy_success_wear"));
  ASSERT_TRUE(Until([&] {
    return Me().m_aContainers[0][2].count(2) != 0 && g_pGameClient->m_nPendingRequests == 0;
  })) << Log();
  gui->SetStageFlag(GUI_STAGE_COMMON_SHOP, false);
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
  gui->RefreshStages();

  // Into a room as the room list does it, with the match link the room's
  // members come through.
  struct Link {
    CMatchComm comm;
    Link() { comm.Init(g_pGameClient); }
    ~Link() { g_pMatchComm = nullptr; }
  } link;
  data->m_eGameModeKind = GAMEMODE_MATCH;
  gui->OpenStage(GUI_STAGE_ROOM, 0);
  g_pGameClient->SendJoinRoom(11, nullptr);
  ASSERT_TRUE(Until([&] { return room->GetRoomInfo().valid && room->GetSlot(0).occupied; })) << Log();
  gui->OpenStage(GUI_STAGE_ROOM, 3);
  ASSERT_TRUE(Until([&] { return room->GetScene().Figure(0) != nullptr; })) << Log();
  const FigureParts& worn = room->GetScene().Figure(0)->GetParts();
  // The same figure without the tracksuit: the character's own base look,
  // the test server's default figure of his sex.
  const std::array<uint32_t, 12> base{1103, 1801, 1201, 1301, 1402};
  CGuiCharacter* own = CGuiCharacter::Create(nullptr, base.data(), nullptr);
  ASSERT_NE(own, nullptr);
  for (int part = 0; part < 12; ++part) {
    SCOPED_TRACE(part);
    if (part == 2 || part == 3)
      EXPECT_EQ(worn[part], 1701u);
    else
      EXPECT_EQ(worn[part], own->GetParts()[part]);
  }
  EXPECT_NE(own->GetParts()[2], 1701u);
  delete own;
}

namespace {

// A kit bought whole arrives as a package naming its pieces; opened and
// worn on the wardrobe, its figure wears the three pieces at once, on the
// frame after the answer, while the screen stays open.
TEST_F(ShopLoopbackTest, AKitWornOnTheWardrobeDressesItsFigureWithItsPieces) {
  ASSERT_TRUE(server.Start(std::string(kScenario) + "goods 2 1902 2 2 900 30\ncoins 3000\n"));
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << Log();
  g_pGameClient->SendBuyItem(2, 1902, 100, 2, 30);
  ASSERT_TRUE(Until([&] { return Me().m_aContainers[0][2].count(100) != 0 && g_pGameClient->m_nPendingRequests == 0; }))
      << Log();
  const uint32_t kit = Me().m_aContainers[0][2].at(100);
  auto* cloth = dynamic_cast<CStageCloth*>(gui->GetStage(GUI_STAGE_CLOTH));
  ASSERT_NE(cloth, nullptr);
  cloth->SetMode(31);
  gui->OpenStage(GUI_STAGE_CLOTH, 3);
  cloth->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_lab_empty2"));
  cloth->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_select0"));
  cloth->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_Open")) << GuiQuery::HitAtCentre("gui_cloth_Open");
  ASSERT_TRUE(Until([&] { return g_pGameClient->m_nPendingRequests == 0; })) << Log();
  cloth->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_Wear")) << GuiQuery::HitAtCentre("gui_cloth_Wear");
  ASSERT_TRUE(Until([&] { return Me().m_aContainers[0][2].count(2) && Me().m_aContainers[0][2].at(2) == kit; })) << Log();
  cloth->Update();
  ASSERT_NE(cloth->Figure(), nullptr);
  const FigureParts& parts = cloth->Figure()->GetParts();
  EXPECT_EQ(parts[2], 1202u);
  EXPECT_EQ(parts[3], 1302u);
  EXPECT_EQ(parts[4], 1402u);
  gui->SetStageFlag(GUI_STAGE_CLOTH, false);
  gui->RefreshStages();
}

}  // namespace
