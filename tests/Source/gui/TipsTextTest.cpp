// The tooltip numbers: star-point share, box placement, durations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/TipsText.h"

namespace {

TEST(TipsText, StarPointShare) {
  EXPECT_FLOAT_EQ(StarPointShare(30000), 100.0f);
  EXPECT_FLOAT_EQ(StarPointShare(14999), 49.9f);
  EXPECT_FLOAT_EQ(StarPointShare(0), 0.0f);
}

// Past the first full star the share is of the next one, as the gauge
// beside the tip fills: never above 100, never below 0.
TEST(TipsText, StarPointShareCountsTowardTheNextFullStar) {
  const struct {
    int32_t points;
    float share;
  } kCases[] = {
      {30001, 0.0f},   {45000, 50.0f}, {59999, 99.9f}, {60000, 0.0f}, {300000, 0.0f},
      {307500, 25.0f}, {-1, 0.0f},     {-45000, 0.0f}, {2147483647, static_cast<float>(2147483647 % 30000 * 1000 / 30000) * 0.1f},
  };
  for (const auto& c : kCases) {
    const float s = StarPointShare(c.points);
    EXPECT_FLOAT_EQ(s, c.share) << c.points;
    EXPECT_GE(s, 0.0f) << c.points;
    EXPECT_LE(s, 100.0f) << c.points;
  }
}

TEST(TipsText, SimpleBoxGoesAboveLeftOfTheCursorUnlessItLeavesTheScreen) {
  struct Row {
    float mx, my, w, h, x, y;
  };
  // The last rows: a box (text and 12 of rim) that would reach past the
  // right or the bottom edge of the 800 x 600 screen stops at it.
  for (const Row& r : {Row{300, 300, 100, 40, 300 - 100 - 12, 300 - 40 - 12}, Row{10, 10, 100, 40, 42, 10},
                       Row{50, 300, 100, 40, 50, 248}, Row{300, 20, 100, 40, 188, 20},
                       Row{300, 300, 700, 40, 800 - 712, 248}, Row{300, 300, 100, 580, 188, 600 - 592}}) {
    float x = 0, y = 0;
    PlaceTipBox(r.mx, r.my, r.w, r.h, 800, 600, x, y);
    EXPECT_FLOAT_EQ(x, r.x) << r.mx << "," << r.my << " " << r.w << "x" << r.h;
    EXPECT_FLOAT_EQ(y, r.y) << r.mx << "," << r.my << " " << r.w << "x" << r.h;
  }
}

// A box kept clear of the widget it explains: where the cursor puts it when
// that covers none of the widget, else above the widget, below it, right,
// left, the first inside the screen (a list's row: right, left, above,
// below); a widget that leaves no room keeps the cursor's place. The box is
// the text (100 x 20) and 12 of rim.
TEST(TipsText, BoxKeptClearOfTheExplainedWidget) {
  const struct {
    const char* what;
    float mx, my;
    STipArea area;
    float x, y;
  } rows[] = {
      {"clear already", 400, 300, {500, 400, 50, 50}, 288, 268},
      {"above a row", 450, 300, {100, 280, 400, 40}, 394, 246},
      {"below the top row", 450, 20, {100, 0, 400, 40}, 394, 42},
      {"right of a column", 150, 300, {100, 0, 100, 600}, 202, 284},
      {"left of a column at the right edge", 750, 300, {700, 0, 100, 600}, 586, 284},
      {"no room anywhere", 400, 300, {0, 0, 800, 590}, 288, 268},
      {"a list's row: beside it", 450, 300, {100, 280, 400, 40, true}, 502, 284},
      {"a list's row at the right edge: left of it", 750, 300, {500, 280, 300, 40, true}, 386, 284},
  };
  for (const auto& r : rows) {
    float x = 0, y = 0;
    PlaceTipBoxClear(r.mx, r.my, 100, 20, 800, 600, r.area, x, y);
    EXPECT_FLOAT_EQ(x, r.x) << r.what;
    EXPECT_FLOAT_EQ(y, r.y) << r.what;
  }
}

// A box kept off the screen's controls (the box is the text, 100 x 20, and
// 12 of rim): a tab row at y 80 to 120 of tabs 120 wide, buttons under it
// at 130 to 170; the hovered control is one of the controls.
TEST(TipsText, BoxKeptOffTheOtherControls) {
  const STipArea tabA{60, 80, 120, 40}, tabB{180, 80, 120, 40}, tabC{300, 80, 120, 40};
  const STipArea buttons{60, 130, 360, 40}, corner{760, 0, 40, 30};
  const struct {
    const char* what;
    float mx, my, x0, y0;  // the cursor and the place the box had
    STipArea hovered;
    std::vector<STipArea> controls;
    float x, y;
  } rows[] = {
      {"covering nothing: stays", 500, 400, 388, 368, {495, 395, 14, 22}, {tabA, tabB, buttons}, 388, 368},
      {"over a neighbour tab: below the hovered one and the arrow", 240, 100, 128, 68, tabB, {tabA, tabB, tabC}, 184, 123},
      {"buttons below: above the hovered tab", 240, 100, 128, 68, tabB, {tabA, tabB, tabC, buttons}, 184, 46},
      {"a corner button at the top: below it and the arrow", 780, 15, 668, 15, corner, {corner}, 688, 38},
      {"left of a column at the right edge", 770, 300, 658, 268, {740, 0, 60, 600}, {{740, 0, 60, 600}}, 626, 284},
      {"the buttons under the tab: stepped down past them", 240, 100, 128, 68, tabB,
       {tabA, tabB, tabC, buttons, {0, 0, 800, 80}, {0, 0, 60, 600}, {420, 0, 380, 600}}, 184, 171},
      {"no clear place near: the least covered, half over the next tab", 240, 100, 128, 68, tabB,
       {tabA, tabB, tabC, buttons, {0, 0, 800, 80}, {0, 0, 60, 600}, {420, 0, 380, 600}, {60, 170, 360, 430}}, 302, 100},
      {"a button above, a caption's words below: under the words", 240, 100, 128, 68, tabB,
       {tabA, tabB, tabC, {130, 40, 200, 30}, {60, 125, 360, 30, false, 0.25f}}, 184, 155},
      {"the bar the hovered button stands on is no control: beside it on the bar", 100, 12, 0, 0, {80, 2, 56, 21},
       {{0, 0, 800, 27}, {80, 2, 56, 21}, {140, 2, 56, 21}, {0, 35, 800, 200, false, 4.0f}}, 198, 0},
      {"a title plate above the tab, a count under the arrow: slid right between them", 240, 100, 128, 68, tabB,
       {tabB, {60, 40, 240, 40, false, 4.0f}, {60, 120, 300, 40, false, 4.0f}}, 302, 84},
  };
  for (const auto& r : rows) {
    float x = r.x0, y = r.y0;
    PlaceTipBoxAmong(r.mx, r.my, 100, 20, 800, 600, r.hovered, r.controls, x, y);
    EXPECT_FLOAT_EQ(x, r.x) << r.what;
    EXPECT_FLOAT_EQ(y, r.y) << r.what;
  }
}

TEST(TipsText, ItemBoxEdges) {
  EXPECT_FLOAT_EQ(Tips2X(530, 800, false), 256);
  EXPECT_FLOAT_EQ(Tips2X(510, 800, false), 544);
  EXPECT_FLOAT_EQ(Tips2X(510, 800, true), 236);
  EXPECT_FLOAT_EQ(Tips2Y(100, 50), 14);
  EXPECT_FLOAT_EQ(Tips2Y(80, 50), 114);
}

TEST(TipsText, RoomModeNames) {
  const std::pair<int, int> rows[] = {{0, 2100}, {1, 2100}, {2, 2101}, {3, 2102}, {4, 2100}, {5, 2104},
                                      {6, 2112}, {14, 2100}, {15, 2118}, {20, 2118}, {21, 2100}};
  for (const auto& [mode, text] : rows) EXPECT_EQ(RoomModeText(mode), text) << mode;
}

TEST(TipsText, Durations) {
  const double day = 86400.0, now = 100 * day;
  EXPECT_EQ(DurationText({30, false, true, now - 3 * day - 10}, now), "27/30");
  EXPECT_EQ(DurationText({30, true, true, now - 3 * day}, now), "0/30");
  EXPECT_EQ(DurationText({30, false, false, 0}, now), "-/-");
  EXPECT_EQ(DurationText({30, false, true, 0}, now), "30/30");
  EXPECT_EQ(DurationText({0, false, true, now}, now), "-/-");
  // Bought a moment ago: the start date may stand a second past the server clock.
  EXPECT_EQ(DurationText({30, false, true, now + 1}, now), "30/30");
  EXPECT_EQ(DurationText({30, false, true, now - day + 1}, now), "30/30");
}

}  // namespace

#include "Engine/app/BrelOutput.h"
#include "LocalZone.h"
#include "Platform/ByteOrder.h"
#include "Source/net/client/InventoryTestSupport.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"

namespace {

// The item box's text for owned items of the embedded data.
class ItemTipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr = &invtest::EmbeddedData::Get();
    saved = mgr->m_Account;
    previous = g_pGameDataManager;
    g_pGameDataManager = mgr;
    mgr->m_Account.m_iCurCharacter = 0;
    SGuiServices s;
    s.GetResString = [](int id) -> std::u16string {
      switch (id) {
        case 642: return u"Duration: %s";
        case 660: return u"Item State:";
        case 661: return u"Normal";
        case 662: return u"Wrapped";
        case 670: return u"Right click to try on";
        case 672: return u"Right click to open";
        case 709: return u"No Attribute Bonus";
        default: return u"";
      }
    };
    SetGuiServices(s);
  }
  void TearDown() override {
    ResetGuiServices();
    mgr->m_Account = saved;
    g_pGameDataManager = previous;
  }
  void Own(uint32_t key, uint32_t itemId, bool opened, bool wornOut, uint16_t days, double start) {
    uint8_t b[144] = {};
    yb::StoreLE<uint32_t>(b, key);
    yb::StoreLE<uint32_t>(b + 4, itemId);
    yb::StoreLE<uint16_t>(b + 22, days);
    std::memcpy(b + 24, &start, sizeof start);
    b[32] = wornOut ? 1 : 0;
    b[35] = opened ? 1 : 0;
    mgr->m_Account.m_aCharacters[0].m_mapInventory[key] = SInventoryItem(b, nullptr, 0);
  }
  static std::u16string LastLine(const std::u16string& t) { return t.substr(t.rfind(u'\n') + 1); }
  CGameDataManager* mgr = nullptr;
  CGameDataManager* previous = nullptr;
  SAccountData saved;
};

TEST_F(ItemTipsTest, EquipmentStateDurationAndTheOpenHint) {
  const LocalZone utc("UTC0");  // the start date is local calendar time
  const double day = 86400.0, now = 1.9e9;
  const double started = 25569.0 + (now - 3 * day - 3600.0) / day;  // an OLE date three days ago
  Own(1, 1202, true, false, 30, started);
  Own(2, 1202, false, false, 30, 0.0);
  Own(3, 1202, true, true, 30, started);
  const std::u16string rental = CTipsPanel::ItemTipsText(1, 3, 1, now);
  EXPECT_NE(rental.find(u"Duration: 27/30"), std::u16string::npos) << std::string(rental.begin(), rental.end());
  EXPECT_NE(rental.find(u"No Attribute Bonus"), std::u16string::npos);
  EXPECT_EQ(LastLine(rental), u"Right click to try on");
  // A wrapped item ends with the open hint whatever the caller asked.
  const std::u16string wrapped = CTipsPanel::ItemTipsText(2, 3, 2, now);
  EXPECT_NE(wrapped.find(u"Duration: -/-"), std::u16string::npos);
  EXPECT_EQ(LastLine(wrapped), u"Right click to open");
  EXPECT_NE(wrapped.find(u"Item State:Wrapped"), std::u16string::npos);
  EXPECT_NE(CTipsPanel::ItemTipsText(3, 3, 1, now).find(u"Duration: 0/30"), std::u16string::npos);
  EXPECT_TRUE(CTipsPanel::ItemTipsText(99, 3, 1, now).empty());  // not owned
}

// A start date's fields 20 hours before the server's time, read as UTC; in
// a zone nine hours ahead the rental began 29 hours before: a day is used.
TEST_F(ItemTipsTest, TheDurationReadsTheStartAsLocalCalendarTime) {
  const double day = 86400.0, now = 1.9e9;
  Own(1, 1202, true, false, 30, 25569.0 + (now - 20 * 3600.0) / day);
  const struct {
    const char* zone;
    const char16_t* text;
  } cases[] = {{"UTC0", u"Duration: 30/30"}, {"JST-9", u"Duration: 29/30"}};
  for (const auto& c : cases) {
    const LocalZone zone(c.zone);
    EXPECT_NE(CTipsPanel::ItemTipsText(1, 3, 1, now).find(c.text), std::u16string::npos) << c.zone;
  }
}

// The shown box counts the days on the server's clock, not the PC's: a
// rental started three days before the server's time, with the PC's clock
// years away.
TEST_F(ItemTipsTest, TheShownBoxCountsRentalDaysOnTheServersClock) {
  const LocalZone utc("UTC0");
  const int64_t day = 86400, server = 4'000'000'000;  // 2096
  const double started = 25569.0 + static_cast<double>(server - 3 * day - 3600) / static_cast<double>(day);
  Own(1, 1202, true, false, 30, started);
  SGuiServices s;
  s.GetResString = [](int id) -> std::u16string { return id == 642 ? u"Duration: %s" : u""; };
  s.GetServerTime = [&] { return server; };
  SetGuiServices(s);
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  CTipsPanel panel;
  const bool shown = panel.ShowItemTips(1, 3, 10, 10, 1);
  BREL_SetPrintCapture(nullptr);
  ASSERT_TRUE(shown);
  bool found = false;
  for (const std::string& l : lines)
    found = found || (l.find("item tip") != std::string::npos && l.find("Duration: 27/30") != std::string::npos);
  EXPECT_TRUE(found);
}

}  // namespace

#include "gui/shop/StageCommonShop.h"

namespace {

// The item box for items of the table: prices by currency, skills, clothes.
TEST(ActionTips, LinesByItemRange) {
  CGameDataManager* previous = g_pGameDataManager;
  auto* mgr = new CGameDataManager();
  auto add = [&](int32_t id, int32_t type, std::vector<std::pair<int, std::string>> prices, bool exchange = true) {
    auto r = std::make_unique<SItemRecord>();
    r->Index = id;
    r->Name = "Thing";
    r->Type = type;
    r->CanExchange = exchange;
    for (auto& [payment, text] : prices) {
      SItemPrice p;
      p.PAYMENT = payment;
      p.PRICE = text.c_str();
      r->Prices[0].push_back(p);
    }
    SItemRecord& ref = *r;
    mgr->m_apItems.Put(std::move(r));
    return &ref;
  };
  add(7001, 15, {{0, "100/1;250/3"}, {2, "9/1"}});
  add(7002, 16, {{1, "30/7"}});
  SItemRecord* skill = add(2001, 13, {});
  skill->BuyLevel = 5;
  skill->HasBall = 1;
  skill->Fury = -30.0f;
  // An action the shipped table numbers among the goods (the coach's).
  SItemRecord* action = add(7102, 14, {});
  action->BuyLevel = 3;
  action->Fury = -20.0f;
  add(10001, 2, {}, false);
  SGuiServices s;
  s.GetResString = [](int id) -> std::u16string {
    switch (id) {
      case 631: return u"Required level: Lv.%d";
      case 632: return u"Skill type: ";
      case 635: return u"Has ball";
      case 636: return u"Required fury: %d";
      case 638: return u"Item Price:";
      case 639: return u"Can't be fixed";
      case 640: return u"Can't be sent as gift";
      case 670: return u"Right click to try on";
      case 680: return u"%d Star Points - %d Days";
      case 681: return u"%d Full Stars - %d Days";
      case 682: return u"%d Coins - %d Days";
      case 684: return u"%d Star Points (%d Star Pieces) - %d Days";
      case 690: return u"%d Star Points - %d Units";
      case 692: return u"%d Coins - %d Units";
      default: return u"";
    }
  };
  SetGuiServices(s);
  SShopGoods goods;
  goods.options[2][7] = SShopPriceOption{50, 2, 7};
  goods.options[0][30] = SShopPriceOption{12000, 0, 30};
  struct Case {
    uint32_t id;
    int percent;
    const SShopGoods* goods;
    int hint;
    std::u16string text;
  } const cases[] = {
      {7001, 80, nullptr, 0, u"Thing\nItem Price:\n80 Star Points - 1 Units\n200 Star Points - 3 Units\n7 Coins - 1 Units"},
      {7002, 100, nullptr, 1, u"Thing\nItem Price:\n30 Full Stars - 7 Days\nRight click to try on"},
      {7001, 0, nullptr, 0, u"Thing"},
      {2001, 100, nullptr, 0, u"Required level: Lv.5\nSkill type: Has ball\nRequired fury: 30"},
      {7102, 0, nullptr, 0, u"Required level: Lv.3\nSkill type: \nRequired fury: 20"},
      {10001, 100, &goods, 0,
       u"Thing\nItem Price:\n12000 Star Points (2 Star Pieces) - 30 Days\n50 Coins - 7 Days\nCan't be sent as gift\nCan't be fixed"},
      {10001, 100, nullptr, 0, u"Thing\nCan't be sent as gift\nCan't be fixed"},
      {99999, 100, nullptr, 1, u""},
  };
  for (const Case& c : cases) {
    const std::u16string t = CTipsPanel::ActionTipsText(c.id, c.percent, c.hint, c.goods);
    EXPECT_EQ(t, c.text) << c.id << " " << std::string(t.begin(), t.end());
  }
  CTipsPanel panel;
  EXPECT_FALSE(panel.ShowActionTips(99999, 0, 0, 100, 0));
  ResetGuiServices();
  delete mgr;
  g_pGameDataManager = previous;
}

}  // namespace
