// The item shop with injected shop records, layout clicks and results and a
// recorded client: goods lists and prices, trying on, buying one item or a
// basket, the balances, and wearing what was bought.
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWidgets.h"
#include "ShopTestSupport.h"
#include "gui/shop/StageCommonShop.h"
#include "gui/front/StageMenu.h"
#include "gui/TipsPanel.h"

namespace {

class StageCommonShopTest : public ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    screen = dynamic_cast<CStageCommonShop*>(gui->GetStage(7));
    ASSERT_NE(screen, nullptr);
    screen->SetClient(&client);
  }
  static SShopRecord Record(uint32_t kind, const std::vector<std::array<uint32_t, 3>>& goods) {
    SShopRecord r;
    r.shopId = kind;
    for (const auto& g : goods) r.entries[g[0]] = SShopEntry{g[0], static_cast<uint8_t>(g[1]), static_cast<uint8_t>(g[2])};
    return r;
  }
  void OpenShop(int selector = 33) {
    gui->m_nShopKind = selector;
    gui->OpenStage(7, 3);
  }
  std::vector<uint32_t> Ids(int shop, int category, int sex) const {
    std::vector<uint32_t> out;
    for (const auto& e : screen->List(shop, category, sex)) out.push_back(e.variants[0]);
    return out;
  }

  CStageCommonShop* screen = nullptr;
};

TEST_F(StageCommonShopTest, OpeningTakesTheShopRecordsKeptBeforeTheScreenExisted) {
  AddItem(1230, 2, 4, {{0, "1200/7"}});
  AddItem(1240, 2, 4, {{0, "1000/7"}});
  client.records[1] = Record(1, {{1230, 100, 3}});
  client.records[3] = Record(3, {{1240, 100, 3}});  // the item store's, not this screen's
  OpenShop();
  EXPECT_EQ(Ids(0, 2, 0), (std::vector<uint32_t>{1230}));
  EXPECT_EQ(screen->Prices(0).count(1240), 0u);
  // Opened again after a newer record: the newer one holds.
  client.records[1] = Record(1, {{1240, 100, 3}});
  gui->OpenStage(7, 4);
  OpenShop();
  EXPECT_EQ(Ids(0, 2, 0), (std::vector<uint32_t>{1240}));
}

// The menu bar's areas open the item shop again from itself (its price
// options are then not filled): the lists built from the kept records stay,
// and with them every price, in each area and back.
TEST_F(StageCommonShopTest, MovingBetweenTheShopsAreasKeepsEveryPrice) {
  AddItem(1230, 2, 4, {{0, "1200/7"}});
  AddItem(1240, 2, 4, {{2, "500/30"}});
  AddItem(1250, 2, 4, {{0, "900/7"}});
  client.records[1] = Record(1, {{1230, 80, 3}});
  client.records[2] = Record(2, {{1240, 100, 3}});
  client.records[7] = Record(7, {{1250, 100, 3}});
  gui->OpenStage(GUI_STAGE_ROOMLIST, 0);
  auto price = [&](int shop) {
    const auto& list = screen->List(shop, 2, 0);
    return list.empty() ? -1 : static_cast<int>(list.front().option.price);
  };
  for (int selector : {33, 34, 35, 33}) {
    SCOPED_TRACE(selector);
    OpenShop(selector);
    EXPECT_EQ(price(0), 960);
    EXPECT_EQ(price(1), 500);
    EXPECT_EQ(price(2), 900);
  }
}

TEST_F(StageCommonShopTest, GoodsListsGroupColourFamiliesByMarkAndALaterRecordReplacesThem) {
  AddItem(1230, 2, 4, {{0, "1200/7;3000/30"}});
  AddItem(1231, 2, 4);
  AddItem(1235, 2, 4);
  AddItem(1240, 2, 4, {{2, "3/1"}}, 2);
  AddItem(1250, 2, 4);
  AddItem(1251, 2, 4);
  // Percent, mark: 1230 family mark 5 (its second id says 3), 1240 new, 1250 trial; 9999 has no record.
  screen->OnShopInfo(Record(1, {{1230, 80, 5}, {1231, 80, 3}, {1235, 80, 5}, {1240, 150, 3}, {1250, 0, 0}, {1251, 0, 0}, {9999, 100, 0}}));
  EXPECT_EQ(Ids(0, 2, 0), (std::vector<uint32_t>{1250, 1230}));
  EXPECT_EQ(Ids(0, 2, 1), (std::vector<uint32_t>{1250, 1240, 1230}));  // 1240 is for girls only
  const auto& family = screen->List(0, 2, 0)[1].variants;
  EXPECT_EQ((std::vector<uint32_t>(family.begin(), family.begin() + 4)), (std::vector<uint32_t>{1230, 1231, 1235, 0}));
  EXPECT_EQ(screen->Prices(0).count(9999), 0u);
  const auto& options = screen->Prices(0).at(1230).options[0];
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options.at(7).price, 960u);
  EXPECT_EQ(options.at(30).price, 2400u);
  EXPECT_EQ(screen->Prices(0).at(1240).options[2].at(1).price, 4u);  // 150 % of 3, rounded down
  EXPECT_EQ(screen->Prices(0).at(1240).currency, 2);

  // A record of another shop kind leaves shop 0 alone; a later one of kind 1 replaces it.
  screen->OnShopInfo(Record(7, {{1240, 100, 4}}));
  EXPECT_EQ(Ids(0, 2, 0).size(), 2u);
  EXPECT_EQ(Ids(2, 2, 1), (std::vector<uint32_t>{1240}));
  screen->OnShopInfo(Record(1, {{1240, 100, 4}}));
  EXPECT_EQ(Ids(0, 2, 1), (std::vector<uint32_t>{1240}));
  EXPECT_TRUE(Ids(0, 2, 0).empty());
}

TEST_F(StageCommonShopTest, OpeningPicksTheShopTabsAndTheFirstFilledTab) {
  AddItem(1601, 7, 64, {{0, "500/7"}});
  screen->OnShopInfo(Record(7, {{1601, 100, 3}}));
  OpenShop(35);
  EXPECT_EQ(screen->ShopNumber(), 2);
  EXPECT_EQ(screen->TabCategory(0), 6);
  EXPECT_EQ(screen->TabCategory(4), -1);
  EXPECT_FALSE(GuiQuery::IsVisible("common_shop_lab_empty5"));
  EXPECT_EQ(screen->CurrentTab(), 7);
  EXPECT_EQ(screen->SelectedItem(), 1601u);
  // 500 star points are no whole piece in the grid; the detail gives them.
  EXPECT_EQ(GuiQuery::GetTextW("common_shop_money0_text"), u"0" + shop::Text(4840));
  EXPECT_EQ(GuiQuery::GetTextW("common_shop_money_info_text"), u"500" + shop::Text(4900));
  EXPECT_EQ(GuiQuery::GetProperty("common_shop_money0", "Image"), "set:shop_07 image:icon_part");
  EXPECT_FALSE(GuiQuery::IsVisible("common_shop_nothing_text"));
  gui->OpenStage(7, 4);
  // Nothing for sale: shop 0 opens on tab 0 with an empty grid.
  OpenShop(33);
  EXPECT_EQ(screen->ShopNumber(), 0);
  EXPECT_EQ(screen->CurrentTab(), 0);
  EXPECT_EQ(screen->SelectedItem(), 0u);
  EXPECT_FALSE(GuiQuery::IsEnabled("common_shop_Buy"));
  EXPECT_TRUE(GuiQuery::IsVisible("common_shop_nothing_text"));
  // The money button has no function: it is there, and greyed.
  EXPECT_TRUE(GuiQuery::IsVisible("common_shop_money"));
  EXPECT_FALSE(GuiQuery::IsEnabled("common_shop_money"));
}

TEST_F(StageCommonShopTest, TryingOnKeepsEveryItemWhereAllItsSlotsShowIt) {
  AddItem(1201, 2, 4);
  AddItem(1301, 3, 8);
  AddItem(1701, 2, 12);  // covers upper and lower
  OpenShop();
  screen->TryOn(1201);
  screen->TryOn(1301);
  screen->TryOn(1701);
  EXPECT_EQ(screen->TrySet()[2], 1701u);
  EXPECT_EQ(screen->TrySet()[3], 1701u);
  screen->TryOn(1701);
  EXPECT_EQ(screen->TrySet()[2], 1701u);
  screen->TryOn(1301);  // replaces the suit everywhere
  EXPECT_EQ(screen->TrySet()[2], 0u);
  EXPECT_EQ(screen->TrySet()[3], 1301u);
}

TEST_F(StageCommonShopTest, TheOtherSexWearsTheShippedDefaultLook) {
  data->LoadDefaultLooks();
  OpenShop();
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("common_shop_G"));
  screen->Update();
  EXPECT_EQ(screen->ShownSex(), 1);
  // The first girl of Resource/xml/DefaultCharacter.xml.
  EXPECT_EQ(screen->Look(), (std::array<uint32_t, 12>{1102, 1801, 1201, 1301, 1402, 0, 0, 0, 0, 0, 0, 0}));
  // A girl in the shop sees the first boy on the switch.
  shop::CharacterFields::SetSex(Me(), 2);
  gui->OpenStage(7, 3);
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("common_shop_B"));
  screen->Update();
  EXPECT_EQ(screen->ShownSex(), 0);
  EXPECT_EQ(screen->Look(), (std::array<uint32_t, 12>{1103, 1801, 1202, 1302, 1402, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(StageCommonShopTest, ABasketBuysInTurnAndTheBalancesFollowTheServer) {
  AddItem(1201, 2, 4, {{0, "1500/7"}});
  AddItem(1301, 3, 8, {{2, "300/30"}});
  AddItem(1401, 4, 16, {{0, "600/7"}});
  screen->OnShopInfo(Record(1, {{1201, 100, 3}, {1301, 100, 3}, {1401, 100, 3}}));
  shop::CharacterFields::SetStarPoints(Me(), 5000);
  data->m_Account.m_Record.SetCoins(250);
  Own(90001, 1202, 2, 100);
  OpenShop();
  screen->Update();
  screen->TryOn(1201);
  screen->TryOn(1301);
  screen->TryOn(1401);
  screen->FillBasket();
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("common_shop_shoplist"));
  ASSERT_TRUE(GuiQuery::Click("common_shop_shoplist_yes"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 1 1201 101 0 7"}));
  EXPECT_TRUE(screen->Busy());
  EXPECT_EQ(gui->m_nFlags & 1u, 1u);
  // A second purchase is refused while the sequence runs.
  screen->AskBuy(0);
  screen->ConfirmBuy();
  EXPECT_TRUE(client.Take().empty());

  ItemBlockBytes a = Block(500, 1201, 2);
  Own(500, 1201, 2, 101);  // the client has entered it before the event
  screen->OnBuyItemOK(7001, 0, 0, 0, 3500, &a, nullptr, 0);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 1 1301 100 2 30"}));
  screen->OnBuyItemError(7001, 1301, 1);  // not enough coins: no charge kept
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 1 1401 100 0 7"}));
  ItemBlockBytes c = Block(501, 1401, 4);
  screen->OnBuyItemOK(7001, 0, 0, 0, 2900, &c, nullptr, 0);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"balance 7001"}));
  EXPECT_FALSE(screen->Busy());
  EXPECT_EQ(gui->m_nFlags & 1u, 0u);
  EXPECT_EQ(screen->ShownBalance(0), 2900);
  EXPECT_EQ(screen->ShownBalance(2), 250);
  EXPECT_EQ(shop::CharacterFields::StarPoints(Me()), 2900);
  EXPECT_EQ(data->m_Account.m_Record.GetCoins(), 250);
  const auto& basket = screen->Basket();
  EXPECT_EQ(basket[0], 1201u | CStageCommonShop::kBought | CStageCommonShop::kFits);
  EXPECT_EQ(basket[1], 1301u | CStageCommonShop::kFailed);
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("common_shop_shopresult"));
  EXPECT_EQ(GuiQuery::GetProperty("common_shop_shopresult_vx02", "Image"), "set:club_11 image:no");
  EXPECT_EQ(GuiQuery::GetTextW("common_shop_shopresult_textinfo"), shop::Text(615));

  // Wearing: open the first bought item, equip it when opened, then the next.
  ASSERT_TRUE(GuiQuery::Click("common_shop_shopresult_wear"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"open 500"}));
  screen->OnGameOpenPackageOK(7001, 500);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"equip 2 500"}));
  screen->OnGameEquipOK(7001, 2, 500);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"open 501"}));
  screen->OnGameOpenPackageError(7001, 501);  // the chain stops
  screen->KeepBought();
  screen->WearBought();
  EXPECT_TRUE(client.Take().empty());
}

// Both items in coins, the second refused for want of them: the first's
// price is kept, the refused one's is not, and the sequence that ends
// refused writes no balance back (the balance request brings the server's).
TEST_F(StageCommonShopTest, ABasketWhoseLastItemIsRefusedKeepsOnlyThePaidPrice) {
  AddItem(1301, 3, 8, {{2, "500/30"}});
  AddItem(1401, 4, 16, {{2, "600/30"}});
  screen->OnShopInfo(Record(1, {{1301, 100, 3}, {1401, 100, 3}}));
  data->m_Account.m_Record.SetCoins(1000);
  OpenShop();
  screen->Update();
  screen->TryOn(1301);
  screen->TryOn(1401);
  screen->FillBasket();
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("common_shop_shoplist_yes"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 1 1301 100 2 30"}));
  ItemBlockBytes a = Block(500, 1301, 3);
  screen->OnBuyItemOK(7001, 2, 0, 0, 500, &a, nullptr, 0);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 1 1401 100 2 30"}));
  // The second was charged when it went out; the server's balance of the
  // first, taken after, replaces that charge, so its refusal gives none back.
  EXPECT_EQ(screen->ShownBalance(2), 500);
  screen->OnBuyItemError(7001, 1401, 1);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"balance 7001"}));
  EXPECT_FALSE(screen->Busy());
  EXPECT_EQ(screen->ShownBalance(2), 500);
  EXPECT_EQ(data->m_Account.m_Record.GetCoins(), 1000);
}

TEST_F(StageCommonShopTest, ASingleBuyAsksFirstAndAGiftNeedsAnExchangeableItem) {
  SItemRecord& top = AddItem(1201, 2, 4, {{0, "1500/7"}});
  screen->OnShopInfo(Record(1, {{1201, 100, 3}}));
  OpenShop();
  screen->Update();
  ASSERT_EQ(screen->SelectedItem(), 1201u);
  ASSERT_TRUE(GuiQuery::Click("common_shop_Buy"));
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_common_shop_msg"));
  // The question names the item, its price and days on its second line.
  EXPECT_EQ(GuiQuery::GetTextW("common_shop_message_text"),
            shop::Text(601) + u"\n" + shop::Widen(top.Name.c_str()) + u": 0 star pieces (1500 star points), 7" + shop::Text(1304));
  ASSERT_TRUE(GuiQuery::Click("common_shop_message_buy"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 1 1201 100 0 7"}));
  EXPECT_EQ(screen->ShownBalance(0), -1500);  // charged until the server answers
  screen->OnBuyItemError(7001, 1201, 3);
  screen->Update();
  EXPECT_EQ(screen->ShownBalance(0), 0);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_common_shop_buyall_result_msg"));
  EXPECT_EQ(GuiQuery::GetTextW("common_shop_buyall_result_text"), shop::Text(604));

  top.CanExchange = false;
  screen->AskBuy(1);
  screen->Update();
  EXPECT_EQ(screen->BuyMode(), 0);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_common_shop_msg"));
}

// The thanks for a purchase comes up where its question stood, under the
// pointer that pressed Yes: wherever on Yes a second click lands it meets
// none of the box's buttons (Wear now would start the piece's days).
TEST_F(StageCommonShopTest, TheBoughtBoxKeepsItsButtonsOffTheQuestionsYes) {
  AddItem(1201, 2, 4, {{0, "1500/7"}});
  screen->OnShopInfo(Record(1, {{1201, 100, 3}}));
  OpenShop();
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("common_shop_Buy"));
  screen->Update();
  const BRELGUI::SRect yes = GuiQuery::FindWidget("common_shop_message_buy")->GetAbsRect();
  ASSERT_TRUE(GuiQuery::Click("common_shop_message_buy"));
  client.Take();
  ItemBlockBytes a = Block(500, 1201, 2);
  Own(500, 1201, 2, 100);
  screen->OnBuyItemOK(7001, 0, 0, 0, 3500, &a, nullptr, 0);
  screen->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_common_shop_buy_success"));
  ASSERT_FALSE(GuiQuery::IsVisible("gui_common_shop_msg"));
  for (const char* button : {"common_shop_buy_success_wear", "common_shop_buy_success_put"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(GuiQuery::IsVisible(button));
    EXPECT_EQ(GuiQuery::HitAtCentre(button), button);
    const BRELGUI::SRect r = GuiQuery::FindWidget(button)->GetAbsRect();
    const bool apart = r.x >= yes.x + yes.w || yes.x >= r.x + r.w || r.y >= yes.y + yes.h || yes.y >= r.y + r.h;
    EXPECT_TRUE(apart) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

// A card's figure says its unit in words beside the currency mark, whole
// in its box, for each currency of the shipped price table: star points in
// pieces (the jersey), coins (the tracksuit's last price) and full stars.
TEST_F(StageCommonShopTest, CardPricesCarryTheirUnitInWords) {
  data->LoadItemInfo();
  data->LoadItemPriceInfo();
  UseShippedTexts();
  const struct {
    uint32_t id;
    const char* card;
    const char* mark;
  } rows[] = {{1202, "15 pieces", "set:shop_07 image:icon_part"},
              {1201, "300 coins", "set:shop_07 image:icon_coin"},
              {1401, "2 stars", "set:shop_07 image:icon_star"}};
  for (const auto& r : rows) {
    client.records[1] = Record(1, {{r.id, 100, 3}});
    gui->m_nCurrentStage = GUI_STAGE_ROOMLIST;  // each time from the room list, which fills the prices
    OpenShop();
    screen->Update();
    ASSERT_EQ(screen->SelectedItem(), r.id);
    EXPECT_EQ(GuiQuery::GetText("common_shop_money0_text"), r.card) << r.id;
    EXPECT_EQ(GuiQuery::GetProperty("common_shop_money0", "Image"), r.mark) << r.id;
    const BRELGUI::CWindow* w = GuiQuery::FindWidget("common_shop_money0_text");
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->GetTextExtent(), w->GetTextArea().w) << r.card << " is cut";
    gui->OpenStage(7, 4);
  }
}

// The shipped jersey, 90000 star points for 7 days: the grid and the basket
// count it in star pieces of 6000 beside the piece mark; the info panel,
// the item box over its cell and the buy question give the points charged.
TEST_F(StageCommonShopTest, StarPointPricesShowInPiecesInTheListsAndInPointsWhereCharged) {
  data->LoadItemInfo();
  data->LoadItemPriceInfo();
  UseShippedTexts();
  const SItemRecord* jersey = data->GetItem(1202);
  ASSERT_NE(jersey, nullptr);
  screen->OnShopInfo(Record(1, {{1202, 100, 3}}));
  OpenShop();
  screen->Update();
  ASSERT_EQ(screen->SelectedItem(), 1202u);
  EXPECT_EQ(GuiQuery::GetText("common_shop_money0_text"), "15 pieces");
  EXPECT_EQ(GuiQuery::GetProperty("common_shop_money0", "Image"), "set:shop_07 image:icon_part");
  EXPECT_EQ(GuiQuery::GetText("common_shop_money_info_text"), "90000 points");

  // The item box: the name once, as its text's first line (no title row
  // over it), then every price option in points and in the grid's pieces.
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("common_shop_select0", x, y));
  BRELGUI::CGuiSystem::Get().InjectMousePosition(x, y);
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_tips2_root", "Visible"), "True");
  const std::u16string name = shop::Widen(jersey->Name.c_str());
  EXPECT_FALSE(GuiQuery::IsVisible("gui_tips2_title"));
  const std::u16string tip = GuiQuery::GetTextW("gui_tips2_text");
  EXPECT_EQ(tip.rfind(name + u"\n", 0), 0u) << std::string(tip.begin(), tip.end());
  EXPECT_NE(tip.find(u"\n90000 Star Points (15 Star Pieces) - 7 Days\n210000 Star Points (35 Star Pieces) - 30 Days"),
            std::u16string::npos)
      << std::string(tip.begin(), tip.end());
  BRELGUI::CGuiSystem::Get().InjectMousePosition(1, 1);
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_tips2_root", "Visible"), "False");

  // The info panel's mark looks like the grid's but stands by points: its
  // tip says so.
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  const auto tipAt = [&](const char* widget) {
    float wx = 0, wy = 0;
    EXPECT_EQ(GuiQuery::HitAtCentre(widget), widget);
    if (!GuiQuery::GetCentre(widget, wx, wy)) return std::u16string(u"(no widget)");
    BRELGUI::CGuiSystem::Get().InjectMousePosition(wx, wy);
    for (int i = 0; i < CTipsPanel::kShowDelay; ++i) global->Update();
    const std::u16string shown = tips->IsTipShown() ? GuiQuery::GetTextW("gui_tips_text") : u"(none)";
    BRELGUI::CGuiSystem::Get().InjectMousePosition(1, 1);
    global->Update();
    return shown;
  };
  EXPECT_EQ(tipAt("common_shop_money_info"), u"Star points (6000 make one star piece)");

  ASSERT_TRUE(GuiQuery::Click("common_shop_Buy"));
  screen->Update();
  EXPECT_EQ(GuiQuery::GetTextW("common_shop_message_text"),
            shop::Text(601) + u"\n" + name + u": 15 star pieces (90000 star points), 7" + shop::Text(1304));
  ASSERT_TRUE(GuiQuery::Click("common_shop_message_no"));

  screen->TryOn(1202);
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("common_shop_BuyAll"));
  screen->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("common_shop_shoplist"));
  EXPECT_EQ(GuiQuery::GetText("common_shop_shoplist_money_text01"), "15");
  // The basket's two totals are of full stars and coins, each by its mark.
  EXPECT_EQ(GuiQuery::GetText("common_shop_shoplist_moneystar_text"), "0");
  EXPECT_EQ(GuiQuery::GetText("common_shop_shoplist_moneycoin_text"), "0");
  EXPECT_EQ(tipAt("common_shop_shoplist_moneystar_icon"), u"Full star");
  EXPECT_EQ(tipAt("common_shop_shoplist_moneycoin_icon"), u"Coin");
}

// The days list picked with the pointer, as a person does: the arrow opens
// it, a click on its second row takes 30 days, and the buy asks for them.
TEST_F(StageCommonShopTest, ADurationPickedInTheDaysListIsTheOneBought) {
  AddItem(1201, 2, 4, {{0, "1500/7;3000/30"}});
  screen->OnShopInfo(Record(1, {{1201, 100, 3}}));
  OpenShop();
  screen->Update();
  ASSERT_EQ(screen->SelectedItem(), 1201u);
  ASSERT_TRUE(GuiQuery::Click("common_shop_day_arrow"));
  screen->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("common_shop_day_list"));
  auto* list = static_cast<BRELGUI::CListboxWindow*>(GuiQuery::FindWidget("common_shop_day_list_text"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 2u);
  const BRELGUI::SRect r = list->GetTextArea();
  BRELGUIX::InjectMousePosition(r.x + 5.0f, r.y + list->GetItemHeight() * 1.5f);
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMouseButtonUp(0);
  screen->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("common_shop_day_list"));
  EXPECT_EQ(GuiQuery::GetTextW("common_shop_day"), u"30" + shop::Text(1304));
  EXPECT_EQ(GuiQuery::GetTextW("common_shop_money_info_text"), u"3000" + shop::Text(4900));
  ASSERT_TRUE(GuiQuery::Click("common_shop_Buy"));
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("common_shop_message_buy"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 1 1201 100 0 30"}));
}

}  // namespace

namespace {

// The menu bar's switch: the screen left, the state the target opens with,
// the item shop's selector and a switch to the screen already current.
TEST_F(ShopScreenTest, TheMenuBarSwitchesScreensByMenuId) {
  auto* menu = dynamic_cast<CStageMenu*>(gui->GetStage(GUI_STAGE_MENU));
  ASSERT_NE(menu, nullptr);
  gui->OpenStage(GUI_STAGE_ROOMLIST, 0);
  menu->OpenStage(34);
  EXPECT_EQ(gui->m_nCurrentStage, GUI_STAGE_COMMON_SHOP);
  EXPECT_EQ(gui->m_nShopKind, 34);
  EXPECT_EQ(gui->GetStage(GUI_STAGE_COMMON_SHOP)->GetState(), 0);  // flies in behind the camera
  EXPECT_EQ(gui->GetStage(GUI_STAGE_ROOMLIST)->GetState(), -1);
  gui->GetStage(GUI_STAGE_COMMON_SHOP)->OnCameraAnimaionOver(0);
  EXPECT_EQ(gui->GetStage(GUI_STAGE_COMMON_SHOP)->GetState(), 2);
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_ROOMLIST));
  EXPECT_EQ(dynamic_cast<CStageCommonShop*>(gui->GetStage(GUI_STAGE_COMMON_SHOP))->ShopNumber(), 1);
  menu->OpenStage(34);  // already there with that selector: nothing
  EXPECT_EQ(gui->GetStage(GUI_STAGE_COMMON_SHOP)->GetState(), 2);
  menu->OpenStage(GUI_STAGE_BACKPACK);
  EXPECT_EQ(gui->GetStage(GUI_STAGE_COMMON_SHOP)->GetState(), 4);
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_COMMON_SHOP));
  EXPECT_EQ(gui->GetStage(GUI_STAGE_BACKPACK)->GetState(), 3);
  EXPECT_EQ(gui->m_nCurrentStage, GUI_STAGE_BACKPACK);
}

// The buttons of the shop screens stay clear of the menu bar's figure
// captions ("Coins", "Empty stars", ...) in the line above its figures,
// which a button standing low on its panel would cut in half.
TEST_F(ShopScreenTest, TheShopScreensButtonsLeaveTheMenuBarsCaptionsClear) {
  std::vector<std::pair<std::string, BRELGUI::SRect>> captions;
  for (const char* c : {"gui_menu_money_caption", "gui_menu_empty_caption", "gui_menu_star_caption",
                        "gui_menu_bigstar_caption"}) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(c);
    ASSERT_NE(w, nullptr) << c;
    captions.emplace_back(c, w->GetAbsRect());
  }
  auto meet = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  int buttons = 0;
  for (const char* root : {"gui_backpack", "gui_itemstore", "gui_cloth", "gui_common_shop", "gui_actioncoach", "gui_lottery"}) {
    std::vector<const BRELGUI::CWindow*> open{GuiQuery::FindWidget(root)};
    ASSERT_NE(open.back(), nullptr) << root;
    while (!open.empty()) {
      const BRELGUI::CWindow* w = open.back();
      open.pop_back();
      for (const BRELGUI::CWindow* c : w->GetChildren()) open.push_back(c);
      if (w->GetKind() != BRELGUI::EWindowKind::Button || w->GetParent()->GetKind() == BRELGUI::EWindowKind::Scrollbar)
        continue;
      ++buttons;
      for (const auto& [name, r] : captions) EXPECT_FALSE(meet(w->GetAbsRect(), r)) << w->GetName() << " over " << name;
    }
  }
  EXPECT_GT(buttons, 30);
}

TEST_F(StageCommonShopTest, ALeftDragOverTheFigureTurnsItByThePointersTravel) {
  OpenShop();
  const CGuiCharacter* figure = screen->Figure();
  ASSERT_NE(figure, nullptr);
  const BrelVec3 ahead(0, 0, 1);
  const BrelVec3 start = figure->GetMatrix().TransformVector(ahead);
  // How far the figure's forward axis is from where it started (cosine).
  const auto turned = [&] {
    const BrelVec3 now = figure->GetMatrix().TransformVector(ahead);
    return now.x * start.x + now.y * start.y + now.z * start.z;
  };
  BREL_UEvent e = Mouse(BREL_EVT_MOUSE_DRAG_MOVE, 0, 100, 50);
  e.prevX = 190;
  screen->OnMouseDragMove(e);  // the pointer is not over the figure yet
  EXPECT_NEAR(turned(), 1.0f, 1e-5);
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("common_shop_character_area", x, y));
  BRELGUI::CGuiSystem::Get().InjectMousePosition(x, y);
  e.code = 1;  // another button: ignored
  screen->OnMouseDragMove(e);
  EXPECT_NEAR(turned(), 1.0f, 1e-5);
  e.code = 0;  // 90 degrees
  screen->OnMouseDragMove(e);
  EXPECT_NEAR(turned(), 0.0f, 1e-5);
  EXPECT_FALSE(screen->DragIcon().IsShown());  // nothing was dragged
}

}  // namespace

