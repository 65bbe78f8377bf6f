// The item store with injected shop records and results and a recorded
// client: tab lists, price options, buying, gifting and the error texts.
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "ShopTestSupport.h"
#include "gui/shop/StageItemStore.h"

namespace {

using F = shop::CharacterFields;

class StageItemStoreTest : public ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    screen = dynamic_cast<CStageItemStore*>(gui->GetStage(10));
    ASSERT_NE(screen, nullptr);
    screen->SetClient(&client);
  }
  static SShopRecord Record(const std::vector<std::array<uint32_t, 3>>& goods) {
    SShopRecord r;
    r.shopId = 3;
    for (const auto& g : goods) r.entries[g[0]] = SShopEntry{g[0], static_cast<uint8_t>(g[1]), static_cast<uint8_t>(g[2])};
    return r;
  }
  std::vector<std::pair<uint32_t, uint32_t>> Positions(int tab) const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const auto& g : screen->List(tab)) out.emplace_back(g.position, g.itemId);
    return out;
  }

  CStageItemStore* screen = nullptr;
};

// The item preview waits, hidden, for the show camera's move to end.
TEST_F(StageItemStoreTest, ThePreviewShowsOnceTheShowCameraHasMoved) {
  gui->OpenStage(10, 3);
  EXPECT_FALSE(screen->Preview().Root().IsRender());
  screen->OnCameraAnimaionOver(2);
  EXPECT_TRUE(screen->Preview().Root().IsRender());
}

// The shipped drink names a model no file holds and the ticket none: the
// window beside the figure shows the selected good's icon, never an empty
// frame, and gives the icon back when nothing is selected.
TEST_F(StageItemStoreTest, AGoodWithoutADrawnModelShowsItsIconInThePreviewWindow) {
  data->LoadItemInfo();
  for (const uint32_t good : {6001u, 9001u}) {
    SCOPED_TRACE(good);
    const SItemRecord* item = data->GetItem(static_cast<int32_t>(good));
    ASSERT_NE(item, nullptr);
    screen->OnShopList(Record({{good, 100, 3}}));
    gui->OpenStage(10, 3);
    ASSERT_EQ(screen->SelectedItem(), static_cast<int32_t>(good));
    const std::string icon = "icon" + std::to_string(good);
    EXPECT_EQ(GuiQuery::GetProperty("itemstore_preview_icon", "Image"), "set:" + icon + " image:" + icon);
    EXPECT_TRUE(GuiQuery::IsVisible("itemstore_preview_icon"));
    const int loads = iconLoads[static_cast<int32_t>(good)];
    gui->OpenStage(10, 4);
    EXPECT_EQ(GuiQuery::GetProperty("itemstore_preview_icon", "Image"), shop::kNoImage);
    EXPECT_EQ(iconLoads[static_cast<int32_t>(good)], loads - 1);
  }
}

TEST_F(StageItemStoreTest, GoodsGoToTheTabOfTheirTypeAndALaterRecordReplacesThem) {
  AddItem(7, 16);
  AddItem(2, 16);
  AddItem(5, 16);
  AddItem(9100, 17);
  AddItem(9101, 15);
  AddItem(9102, 17);
  AddItem(9103, 3);  // clothes: no tab here
  screen->OnShopList(Record({{7, 100, 3}, {2, 100, 3}, {5, 100, 3}, {9100, 100, 4}, {9101, 100, 5}, {9102, 100, 2},
                             {9103, 100, 3}, {9999, 100, 3}}));
  EXPECT_EQ(Positions(1), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {1, 5}, {2, 7}}));
  EXPECT_EQ(Positions(2), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 9100}, {1, 9102}}));
  EXPECT_EQ(Positions(0), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 9101}}));
  EXPECT_EQ(screen->List(0).front().currency, 4u);  // no price for the VIP level
  screen->OnShopList(Record({{5, 100, 3}}));
  EXPECT_EQ(Positions(1), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 5}}));
  EXPECT_TRUE(screen->List(2).empty());
}

TEST_F(StageItemStoreTest, PricesTakeTheShopsPercentageAndShowWhatIsCharged) {
  AddItem(9200, 17, 0, {{0, "12000/1;30000/3"}});
  screen->OnShopList(Record({{9200, 50, 4}}));
  const auto options = screen->BuildPriceOptions(9200);
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].amount, "1");
  EXPECT_EQ(options[0].price, "6000");
  EXPECT_EQ(options[1].amount, "3");
  EXPECT_EQ(options[1].price, "15000");
  gui->OpenStage(10, 3);
  EXPECT_EQ(screen->CurrentTab(), 2);
  EXPECT_EQ(screen->SelectedItem(), 9200);
  EXPECT_EQ(GuiQuery::GetProperty("itemstore_status0", "Image"), "set:itemstore_09 image:hot");
  // The cell and the detail show the price charged for the first quantity.
  EXPECT_EQ(GuiQuery::GetText("itemstore_money0").rfind("6000/1", 0), 0u) << GuiQuery::GetText("itemstore_money0");
  EXPECT_EQ(GuiQuery::GetText("itemstore_coin_money_text"), "6000");
}

TEST_F(StageItemStoreTest, BuyingSendsTheChosenAmountAndTheResultStoresTheBalance) {
  AddItem(9300, 16, 0, {{1, "2/7;5/30"}});
  Own(1, 9001, 16, 100);
  Own(2, 9001, 16, 101);
  Own(3, 9001, 16, 103);
  screen->OnShopList(Record({{9300, 100, 3}}));
  gui->OpenStage(10, 3);
  ASSERT_EQ(screen->SelectedItem(), 9300);
  screen->ChooseAmount(u"30 days");
  EXPECT_EQ(GuiQuery::GetText("itemstore_coin_money_text"), "5");
  shop::SetTextW("itemstore_day_combox", u"30 #1306");  // the second quantity chosen
  ASSERT_TRUE(GuiQuery::Click("itemstore_buy"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_itemstore_msg"));
  // The question names what is bought at the price and amount shown.
  const std::u16string line = u"\nItem9300: 5 full stars, 30 #1306";
  EXPECT_EQ(GuiQuery::GetTextW("itemstore_message_text"), shop::Text(1302) + line);
  ASSERT_TRUE(GuiQuery::Click("itemstore_message_buy"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 3 9300 102 1 30"}));
  EXPECT_TRUE(screen->Waiting());
  EXPECT_EQ(gui->m_nShopKind, 3);
  // A purchase in flight refuses another buy question; a gift is asked, but
  // its box's buy waits, and the answer of the purchase in flight (not a
  // gift) ends with the thanks, not the mailbox.
  screen->AskBuy();
  EXPECT_TRUE(screen->AskGift());
  EXPECT_TRUE(screen->Gift());
  EXPECT_EQ(GuiQuery::GetTextW("itemstore_message_text"), shop::Text(613) + line);
  screen->Buy();
  EXPECT_TRUE(client.Take().empty());
  ItemBlockBytes b = Block(44, 9300, 16);
  screen->OnBuyResult(7001, 1, 0, 0, 70000, &b, nullptr, 0);
  EXPECT_FALSE(screen->Gift());
  EXPECT_FALSE(gui->IsStageVisible(26));
  EXPECT_EQ(F::FullStars(Me()), 4464);  // the low 16 bits
  EXPECT_FALSE(screen->Waiting());
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"balance 7001"}));
  EXPECT_EQ(GuiQuery::GetTextW("itemstore_message_text"), shop::Text(1300));
}

// A gift is a purchase for the own bag, then the mailbox's send page with it.
TEST_F(StageItemStoreTest, AGiftsPurchaseOpensTheMailboxWithTheBoughtItem) {
  AddItem(9300, 16, 0, {{1, "2/7"}});
  screen->OnShopList(Record({{9300, 100, 3}}));
  gui->OpenStage(10, 3);
  ASSERT_TRUE(screen->AskGift());
  ASSERT_TRUE(GuiQuery::Click("itemstore_message_buy"));
  EXPECT_EQ(client.Take().size(), 1u);
  Own(44, 9300, 16, 100);
  ItemBlockBytes b = Block(44, 9300, 16);
  screen->OnBuyResult(7001, 1, 0, 0, 7, &b, nullptr, 0);
  EXPECT_TRUE(gui->IsStageVisible(26));
  EXPECT_FALSE(screen->Gift());
}

TEST_F(StageItemStoreTest, BuyErrorsNameTheirReason) {
  AddItem(9400, 17, 0, {{2, "30/1"}});
  screen->OnShopList(Record({{9400, 100, 3}}));
  gui->OpenStage(10, 3);
  struct Case {
    uint32_t error;
    const char* where;
    int text;
  };
  const Case cases[] = {{1, "itemstore_message_text", 1301}, {0, "gui_message_text", 1316}, {7, "gui_message_text", 1323},
                        {40, "gui_message_text", 1316}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    screen->Buy();
    client.Take();
    screen->OnBuyError(7001, 9400, c.error);
    EXPECT_EQ(GuiQuery::GetTextW(c.where), shop::Text(c.text));
    EXPECT_EQ(client.Take(), (std::vector<std::string>{"balance 7001"}));
  }
  // An item that may not be given shows 2728 and asks nothing.
  data->GetItem(9400)->CanExchange = false;
  EXPECT_FALSE(screen->AskGift());
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), shop::Text(2728));
}

}  // namespace

namespace {
TEST_F(StageItemStoreTest, HoveringAGoodShowsItsCatalogueTooltip) {
  AddItem(9200, 17, 0, {{0, "12000/1"}});
  screen->OnShopList(Record({{9200, 50, 4}}));
  gui->OpenStage(10, 3);
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("itemstore_select0", x, y));
  BRELGUI::CGuiSystem::Get().InjectMousePosition(x, y);
  // The catalogue box of the good under the pointer (the global panel that
  // holds it is hidden in this fixture, so its own flag is checked).
  EXPECT_EQ(GuiQuery::GetProperty("gui_tips2_root", "Visible"), "True");
  EXPECT_EQ(GuiQuery::GetText("gui_tips2_text").rfind("Item9200", 0), 0u);
  BRELGUI::CGuiSystem::Get().InjectMousePosition(1, 1);
  EXPECT_EQ(GuiQuery::GetProperty("gui_tips2_root", "Visible"), "False");
}
}  // namespace
