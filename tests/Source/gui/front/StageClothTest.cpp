// The wardrobe: opening by mode, the list and info views, right-click and
// drag operations, results, the fix, separate and combine panels, with a
// recorded client and the data manager's current character.
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiQuery.h"
#include "LocalZone.h"
#include "Platform/ResourceLibrary.h"
#include "gui/TipsPanel.h"
#include "Source/gui/shop/ShopTestSupport.h"
#include "gui/front/StageCloth.h"
#include "gui/GuiCharacter.h"
#include "gui/community/StageMailbox.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int64_t kNow = 1700000000;

struct CClothRecorder : IClothClient {
  std::vector<std::string> sent;
  int32_t starPoints = 0;
  static std::string S(int64_t v) { return std::to_string(v); }
  void SendEquip(uint16_t part, uint32_t serial) override { sent.push_back("equip " + S(part) + " " + S(serial)); }
  void SendUnload(uint16_t part, uint16_t key) override { sent.push_back("unload " + S(part) + " " + S(key)); }
  void SendOpen(uint32_t serial) override { sent.push_back("open " + S(serial)); }
  void SendDrop(uint32_t serial) override { sent.push_back("drop " + S(serial)); }
  void SendMove(uint32_t serial, uint16_t key) override { sent.push_back("move " + S(serial) + " " + S(key)); }
  void SendFix(uint32_t serial, uint8_t currency, float factor, uint16_t days) override {
    char f[16];
    std::snprintf(f, sizeof f, "%.1f", factor);
    sent.push_back("fix " + S(serial) + " " + S(currency) + " " + f + " " + S(days));
  }
  void SendSeparateSet(uint32_t serial, const ClothParts& keys) override {
    std::string s = "separate " + S(serial);
    for (uint32_t k : keys) s += " " + S(k);
    sent.push_back(s);
  }
  void SendCombineSet(uint32_t setId, uint32_t key, const ClothParts& serials) override {
    std::string s = "combine " + S(setId) + " " + S(key);
    for (uint32_t k : serials) s += " " + S(k);
    sent.push_back(s);
  }
  int32_t StarPoints() const override { return starPoints; }
  int64_t ServerSeconds() const override { return kNow; }
};

double OleDaysAgo(double days) { return static_cast<double>(kNow) / 86400.0 + 25569.0 - days; }

class StageClothTest : public ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    g_pGameDataManager = data;
    screen = dynamic_cast<CStageCloth*>(gui->GetStage(GUI_STAGE_CLOTH));
    ASSERT_NE(screen, nullptr);
    screen->SetServices(&rec, nullptr);
    screen->SetMode(31);
  }
  void TearDown() override {
    screen->SetServices(nullptr, nullptr);
    screen->SetMode(0);
    ShopScreenTest::TearDown();
  }
  // An owned piece: opened unless told, worn when the key is below 100.
  SInventoryItem& Piece(uint32_t serial, uint32_t itemId, uint8_t part, int32_t key, bool opened = true) {
    Own(serial, itemId, part, key);
    SInventoryItem& item = Me().m_mapInventory[serial];
    item.m_aBlock[35] = opened ? 1 : 0;
    if (key < 100) yb::StoreLE<uint32_t>(Me().m_aData + 268 + 4 * static_cast<size_t>(key), serial);
    return item;
  }
  void Bonus(uint16_t id, int32_t index, int32_t type, int32_t plus) { data->m_mapBonus[id] = SBonusInfo{index, type, plus, ""}; }
  // A jersey worn in the upper-body slot, another in the list, and the
  // worn slot selected.
  void OpenWithTheWornSlotSelected() {
    AddItem(2001, 2);
    AddItem(2002, 2);
    Piece(1, 2001, 2, 2);
    Piece(2, 2002, 2, 100);
    Open();
    screen->PressCell(2, 0);
    screen->Update();
  }
  void Open(int mode = 31) {
    screen->SetMode(mode);
    gui->OpenStage(GUI_STAGE_CLOTH, 3);
    screen->Update();
    rec.sent.clear();
  }
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    out.swap(rec.sent);
    return out;
  }

  CClothRecorder rec;
  CStageCloth* screen = nullptr;
};

TEST_F(StageClothTest, OpeningChoosesTabsByModeAndPreselectsTheFirstListItem) {
  struct Case {
    int mode;
    std::vector<std::pair<int, int>> items;  // part, key
    int part, key;
    bool tab4;
  };
  const Case cases[] = {
      {31, {}, 0, -1, true},
      {31, {{2, 104}, {2, 101}, {1, 3}}, 2, 101, true},
      {32, {}, 6, -1, false},
      {32, {{10, 100}}, 10, 100, false},
  };
  uint32_t serial = 1;
  for (const Case& c : cases) {
    for (auto& bag : Me().m_aContainers[0]) bag.clear();
    for (auto [part, key] : c.items) {
      AddItem(1000 + part, part);
      Piece(serial++, static_cast<uint32_t>(1000 + part), static_cast<uint8_t>(part), key);
    }
    Open(c.mode);
    EXPECT_EQ(screen->CurrentPart(), c.part) << c.mode;
    EXPECT_EQ(screen->SelectedKey(), c.key) << c.mode;
    EXPECT_EQ(GuiQuery::IsVisible("gui_cloth_lab_empty4"), c.tab4);
    EXPECT_EQ(GuiQuery::IsVisible("gui_cloth_say_select5"), c.tab4);
    EXPECT_EQ(screen->TabPart(3), c.mode == 32 ? 10 : 3);
    screen->SetState(4);
  }
}

// The worn slot and the list draw their items' icons with the schemes they
// load themselves (another screen's may be gone), and closing gives back
// every load.
// A tab's tooltip names its own part: the pointer over tab i arms tip
// part + 16, whose text in the shipped table is the part's name (the sets'
// 28 belongs to the shop's seventh tab, not to any wardrobe tab).
TEST_F(StageClothTest, EachTabsTooltipNamesItsPart) {
  yb::ResourceLibrary table;
  ASSERT_TRUE(table.LoadFile(std::string(YB_SOURCE_DIR) + "/Resource/language/Lang_english.dll"));
  auto text = [&table](int id) {
    char16_t buf[256] = {};
    table.LoadStringW(static_cast<uint32_t>(id), buf, 256);
    return std::u16string(buf);
  };
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  const struct {
    int mode, tab, tip;
    const char16_t* name;
  } cases[] = {{31, 0, 16, u"Hair"},           {31, 1, 17, u"Face"},           {31, 5, 21, u"Extra (PR)"},
               {32, 0, 22, u"Face accessory"}, {32, 3, 26, u"Foot accessory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tab " << c.tab);
    Open(c.mode);
    const std::string tab = "gui_cloth_lab_empty" + std::to_string(c.tab);
    float x = 0, y = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(tab, x, y));
    ASSERT_EQ(GuiQuery::HitAtCentre(tab), tab);
    tips->ClearTip();
    BRELGUIX::InjectMousePosition(x, y);
    EXPECT_EQ(tips->GetTipId(), c.tip);
    EXPECT_EQ(text(20000 + tips->GetTipId()), c.name);
    BRELGUIX::InjectMousePosition(1.0f, 1.0f);
    screen->SetState(4);
  }
  EXPECT_EQ(text(20028), u"Sets");
}

TEST_F(StageClothTest, IconsAreLoadedForWornAndListedItemsAndReleasedOnClose) {
  AddItem(1002, 2);
  AddItem(1003, 3);
  Piece(1, 1002, 2, 2);
  Piece(2, 1003, 3, 100);
  Open();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_lab_empty3"));
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_say_select_label2", "Image"), "set:icon1002 image:icon1002");
  EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_select_label0", "Image"), "set:icon1003 image:icon1003");
  // Repaints of the list (tabs switched away and back) load nothing again.
  for (const char* tab : {"gui_cloth_lab_empty2", "gui_cloth_lab_empty3"}) {
    ASSERT_TRUE(GuiQuery::Click(tab));
    screen->Update();
  }
  EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_select_label0", "Image"), "set:icon1003 image:icon1003");
  EXPECT_EQ(iconLoads[1002], 1);
  EXPECT_EQ(iconLoads[1003], 1);
  screen->SetState(4);
  for (const auto& [id, count] : iconLoads) EXPECT_EQ(count, 0) << id;
}

TEST_F(StageClothTest, ListRowsScrollBarAndOffsetClamp) {
  struct Case {
    int32_t largest;
    int rows;
  } const cases[] = {{0, 3}, {2, 3}, {104, 3}, {109, 3}, {114, 4}, {119, 5}};
  for (const Case& c : cases) EXPECT_EQ(CStageCloth::ListRows(c.largest), c.rows) << c.largest;
  AddItem(1002, 2);
  Piece(1, 1002, 2, 114);
  Piece(2, 1002, 2, 2);
  Open();
  EXPECT_EQ(screen->Rows(), 4);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_cloth_scroll_big"));
  // An offset of 10 on four rows is held to the last page.
  BRELGUIX::CScrollbarWidget bar{"gui_cloth_scroll_big"};
  bar.SetScrollPosition(2);
  screen->FindHandler("SPC_OnBigBlue")->operator()(BRELGUI::CEventArgs());
  screen->Update();
  EXPECT_EQ(screen->ListOffset(), 5);
}

TEST_F(StageClothTest, InfoPanelTimeTextMarksAndButtons) {
  UseShippedTexts();
  const LocalZone utc("UTC0");  // the start date is local calendar time
  AddItem(1002, 2);
  Bonus(1, 25, 3, 2);
  Bonus(2, 41, 4, 1);
  struct Case {
    uint16_t days;
    bool opened, wornOut;
    double ago;
    std::vector<uint16_t> bonuses;
    std::string time, mark, status, cover;
    bool wear, fix, open;
  };
  const std::string none = "set:Default image:image";
  const Case cases[] = {
      {30, true, false, 10.5, {}, "20/30", none, "set:change_cloth_08 image:normal", none, true, false, false},
      {30, true, true, 12, {}, "0/30", none, "set:change_cloth_08 image:wornout", "set:change_cloth_08 image:item_big_disable",
       false, true, false},
      {0, true, false, 0, {1, 2}, "-/-", "set:change_cloth_10 image:very", "set:change_cloth_11 image:very", none, true, false,
       false},
      {7, false, false, 0, {}, "-/-", none, "set:change_cloth_08 image:wrapped", "set:change_cloth_10 image:wrap", false, false,
       true},
  };
  for (const Case& c : cases) {
    SInventoryItem& item = Piece(1, 1002, 2, 100, c.opened);
    yb::StoreLE<uint16_t>(item.m_aBlock + 22, c.days);
    item.m_aBlock[32] = c.wornOut;
    yb::StoreLE<double>(item.m_aBlock + 24, c.ago > 0 ? OleDaysAgo(c.ago) : 0.0);
    item.m_setAttributes = std::set<uint16_t>(c.bonuses.begin(), c.bonuses.end());
    Open();
    EXPECT_EQ(GuiQuery::GetText("gui_cloth_time_text"), c.time);
    // The days read under their caption, which stands clear of them.
    EXPECT_TRUE(GuiQuery::IsVisible("gui_cloth_time_caption"));
    EXPECT_EQ(GuiQuery::GetText("gui_cloth_time_caption"), "Days left");
    const BRELGUI::SRect cap = GuiQuery::FindWidget("gui_cloth_time_caption")->GetAbsRect();
    EXPECT_LE(cap.x + cap.w, GuiQuery::FindWidget("gui_cloth_time_text")->GetAbsRect().x);
    EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_rate0", "Image"), c.mark);
    EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_object_status", "Image"), c.status);
    EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_wrap0", "Image"), c.cover);
    if (c.wornOut) {
      // The worn-out cover drawn over the cell, its icon still showing through.
      std::string why;
      const std::string pixels = PictureShownAtItsSize("gui_cloth_wrap0", why);
      EXPECT_FALSE(pixels.empty()) << why;
      size_t clear = 0, solid = 0;
      for (size_t i = 3; i < pixels.size(); i += 4) (static_cast<uint8_t>(pixels[i]) < 255 ? clear : solid) += 1;
      EXPECT_GT(clear, 0u) << c.cover << " hides the icon";
      EXPECT_GT(solid, 0u) << c.cover << " draws nothing";
    }
    EXPECT_EQ(GuiQuery::IsVisible("gui_cloth_Wear"), c.wear);
    EXPECT_EQ(GuiQuery::IsVisible("gui_cloth_Fix"), c.fix);
    EXPECT_EQ(GuiQuery::IsVisible("gui_cloth_Open"), c.open);
    // Only a wrapped piece says under its plate what that is and how it is
    // opened; the words stand above the Open button.
    EXPECT_EQ(GuiQuery::GetText("gui_cloth_wrap_hint0").find("Wrapped") == 0, c.open) << c.status;
    EXPECT_EQ(GuiQuery::GetText("gui_cloth_wrap_hint1").find("Open") == 0, c.open) << c.status;
    EXPECT_LE(GuiQuery::FindWidget("gui_cloth_wrap_hint1")->GetAbsRect().y + GuiQuery::FindWidget("gui_cloth_wrap_hint1")->GetAbsRect().h,
              GuiQuery::FindWidget("gui_cloth_Open")->GetAbsRect().y);
    // The selected piece turns on the wardrobe's turntable until it closes.
    EXPECT_EQ(screen->Preview().Item(), 1002u);
    screen->SetState(4);
    EXPECT_EQ(screen->Preview().Item(), 0u);
    EXPECT_EQ(screen->Preview().Root().GetParent(), nullptr);
  }
  // Two attributes: the first in box 1, the second in box 2.
  EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_sx_01", "Image"), "set:change_cloth_14 image:020");
  EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_sx_02", "Image"), "set:change_cloth_14 image:040");
}

// The info panel's status bar names the selected piece's state or rarity
// in words: each a picture of its own, drawn at the bar's size.
TEST_F(StageClothTest, TheStatusBarShowsEachStateAndRarityInAPictureOfItsOwn) {
  AddItem(1002, 2);
  Bonus(1, 25, 3, 1);
  Bonus(2, 41, 4, 2);
  Bonus(3, 52, 5, 2);
  const struct {
    bool opened, wornOut, set;
    std::vector<uint16_t> bonuses;
    const char* status;
  } cases[] = {
      {true, false, false, {}, "set:change_cloth_08 image:normal"},
      {false, false, false, {}, "set:change_cloth_08 image:wrapped"},
      {true, true, false, {}, "set:change_cloth_08 image:wornout"},
      {true, false, false, {1}, "set:change_cloth_08 image:rare"},
      {true, false, false, {1, 2}, "set:change_cloth_11 image:very"},
      {true, false, false, {1, 2, 3}, "set:change_cloth_08 image:extra"},
      {true, false, true, {}, "set:change_cloth_11 image:set"},
  };
  std::map<std::string, std::string> shownBy;  // a picture's pixels -> the status first showing them
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    SInventoryItem& item = Piece(1, 1002, 2, 100, c.opened);
    item.m_aBlock[32] = c.wornOut;
    if (c.set) item.SetKindLetter('d');
    item.m_setAttributes = std::set<uint16_t>(c.bonuses.begin(), c.bonuses.end());
    Open();
    EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_object_status", "Image"), c.status);
    ExpectOwnPictureAtItsSize("gui_cloth_object_status", c.status, shownBy);
    screen->SetState(4);
  }
}

TEST_F(StageClothTest, RightButtonActsOnTheCellBySexRulesAndState) {
  AddItem(2001, 2, 0, {}, 2);  // girls only
  AddItem(2002, 2);            // either sex
  AddItem(2003, 3);
  Piece(1, 2001, 2, 100, false);
  Piece(2, 2002, 2, 101);
  Piece(3, 2002, 2, 102).m_aBlock[32] = 1;  // worn out
  Piece(4, 2003, 3, 3);                     // worn lower body
  Piece(5, 2003, 3, 100);
  Open();
  screen->PressCell(100, 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(screen->LastMessage(), 1412);
  screen->PressCell(101, 1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"equip 2 2"});
  screen->PressCell(102, 1);
  EXPECT_EQ(screen->FixSerial(), 3u);
  screen->PressCell(3, 1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"unload 3 101"});
  // The left button only selects.
  screen->PressCell(100, 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(StageClothTest, DragAndDropBetweenListAndWornSlot) {
  AddItem(2002, 2);
  AddItem(2003, 3);
  Piece(1, 2002, 2, 100);
  Piece(2, 2002, 2, 2);
  Piece(3, 2002, 2, 101);
  Piece(4, 2003, 3, 100);
  Open();
  ASSERT_EQ(screen->CurrentPart(), 2);
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> sent;
  } const cases[] = {
      {"gui_cloth_select0", "gui_cloth_select4", {"move 1 104"}},
      {"gui_cloth_select0", "gui_cloth_select1", {"move 1 101"}},
      {"gui_cloth_say_select2", "gui_cloth_select5", {"unload 2 105"}},
      {"gui_cloth_say_select2", "gui_cloth_select1", {"equip 2 3"}},
      {"gui_cloth_select0", "gui_cloth_say_select3", {}},  // another part's worn slot
      {"gui_cloth_select0", "gui_cloth_say_select2", {"equip 2 1"}},
  };
  for (const Case& c : cases) {
    screen->EnterCell(c.from, BRELGUIX::CWidget(c.from).GetUserData(), 0, 0);
    screen->StartDrag(0, 0);
    ASSERT_TRUE(screen->IsDragging()) << c.from;
    screen->EnterCell(c.to, BRELGUIX::CWidget(c.to).GetUserData(), 0, 0);
    screen->EndDrag();
    EXPECT_EQ(Sent(), c.sent) << c.from << " -> " << c.to;
    EXPECT_FALSE(screen->IsDragging());
  }
  // A press during a drag cancels it.
  screen->EnterCell("gui_cloth_select0", 100, 0, 0);
  screen->StartDrag(0, 0);
  screen->PressCell(101, 0);
  EXPECT_FALSE(screen->IsDragging());
}

TEST_F(StageClothTest, ResultsMoveTheSelectionAndResetTakesOffTheShownParts) {
  AddItem(3000, 0);
  AddItem(3004, 4);
  AddItem(3002, 2);
  Piece(1, 3000, 0, 0);
  Piece(2, 3004, 4, 4);
  Piece(3, 3002, 2, 100);
  Open();
  screen->OnGameEquipOK(7001, 2, 3);
  EXPECT_EQ(screen->SelectedKey(), 2);
  screen->OnGameUnloadOK(7001, 101, 4, 2);
  EXPECT_EQ(screen->SelectedKey(), 4);
  screen->OnGameMoveItemUpdate(7001, 100, 0, 103, 3);
  EXPECT_EQ(screen->SelectedKey(), 103);
  screen->FindHandler("MC_OnReset")->operator()(BRELGUI::CEventArgs());
  EXPECT_EQ(Sent(), (std::vector<std::string>{"unload 0 100", "unload 4 100"}));
}

// Delete asks about the piece by its name; Yes then drops that piece.
TEST_F(StageClothTest, TheDumpQuestionNamesThePiece) {
  AddItem(2002, 2);
  Piece(2, 2002, 2, 100);
  Open();
  ASSERT_EQ(screen->SelectedKey(), 100);
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_Delete"));
  screen->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_cloth_msg"));
  EXPECT_EQ(GuiQuery::GetText("gui_cloth_message_text"), "#5129");  // the test's texts name only the id
  SGuiServices s = GuiServices();
  s.GetResString = [](int id) -> std::u16string { return id == 5129 ? u"Dump %s?" : u"#"; };
  SetGuiServices(s);
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_message_no"));
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_Delete"));
  screen->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_cloth_message_text"), "Dump Item2002?");
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_message_yes"));
  screen->Update();
  EXPECT_EQ(Sent(), std::vector<std::string>{"drop 2"});
}

// Each step of a piece has a place of its own: Open for a wrapped piece,
// Wear for one in the list, Remove for a worn one, Fix for a worn-out one,
// so a second click where the last step was does no other step.
TEST_F(StageClothTest, EachStepOfAPieceHasItsOwnPlace) {
  OpenWithTheWornSlotSelected();
  ASSERT_EQ(screen->SelectedKey(), 2);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_cloth_Remove"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_cloth_Wear"));
  const BRELGUI::SRect remove = GuiQuery::FindWidget("gui_cloth_Remove")->GetAbsRect();
  screen->OnGameMoveItemUpdate(7001, 2, 1, 100, 2);
  screen->Update();
  ASSERT_EQ(screen->SelectedKey(), 100);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_cloth_Wear"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_cloth_Remove"));
  const BRELGUI::SRect wear = GuiQuery::FindWidget("gui_cloth_Wear")->GetAbsRect();
  const BRELGUI::SRect open = GuiQuery::FindWidget("gui_cloth_Open")->GetAbsRect();
  const BRELGUI::SRect fix = GuiQuery::FindWidget("gui_cloth_Fix")->GetAbsRect();
  const auto apart = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
  };
  const struct {
    const char* what;
    BRELGUI::SRect a, b;
  } pairs[] = {{"Open and Wear", open, wear}, {"Wear and Remove", wear, remove}, {"Remove and Fix", remove, fix},
               {"Open and Remove", open, remove}, {"Wear and Fix", wear, fix}, {"Open and Fix", open, fix}};
  for (const auto& p : pairs) EXPECT_TRUE(apart(p.a, p.b)) << p.what;
}

// The worn slot selected (as it is after any piece was worn there): a piece
// put on there by the right button, then taken off, shows on the figure, in
// the info and on the turntable at once, not the piece it replaced.
TEST_F(StageClothTest, ThePieceWornInTheSelectedSlotShowsAtOnce) {
  OpenWithTheWornSlotSelected();
  ASSERT_EQ(screen->SelectedKey(), 2);
  ASSERT_EQ(screen->Preview().Item(), 2001u);
  // What the server's answers leave in the record: the new piece in the
  // slot, the old one in its list place; then the slot emptied.
  auto place = [&](uint32_t worn, uint32_t listed, int32_t listKey) {
    CharacterSlotMap& bag = Me().m_aContainers[0][2];
    bag.clear();
    if (worn) bag[2] = worn;
    bag[listKey] = listed;
    yb::StoreLE<uint32_t>(Me().m_aData + 268 + 4 * 2, worn);
  };
  const struct {
    const char* what;
    std::function<void()> answer;
    uint32_t figure, preview;
    const char* name;
  } steps[] = {
      {"worn",
       [&] {
         screen->PressCell(100, 1);
         EXPECT_EQ(Sent(), std::vector<std::string>{"equip 2 2"});
         place(2, 1, 100);
         screen->OnGameEquipOK(7001, 2, 2);
       },
       2002, 2002, "Item2002"},
      {"taken off",
       [&] {
         place(0, 2, 101);
         screen->OnGameUnloadOK(7001, 101, 2, 2);
       },
       0, 0, ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.answer();
    screen->Update();
    EXPECT_EQ(screen->SelectedKey(), 2);
    ASSERT_NE(screen->Figure(), nullptr);
    EXPECT_EQ(screen->Figure()->GetParts()[2], step.figure);
    EXPECT_EQ(screen->Preview().Item(), step.preview);
    EXPECT_EQ(GuiQuery::GetText("gui_cloth_name_text"), step.name);
  }
}

TEST_F(StageClothTest, FixPanelPricesByAttributeRowAndConfirm) {
  SItemRecord& item = AddItem(4002, 2);
  SItemPrice price;
  price.PAYMENT = 2;
  price.PRICE = "100/7;250/30";
  item.Prices[1].push_back(price);
  Bonus(9, 10, 0, 5);
  struct Case {
    std::set<uint16_t> bonuses;
    std::vector<std::pair<int32_t, int32_t>> prices;
    std::string shown;
  } const cases[] = {
      {{}, {{7, 50}, {30, 125}}, "50"},
      {{9}, {{7, 1000}, {30, 2500}}, "1000"},
  };
  for (const Case& c : cases) {
    SInventoryItem& owned = Piece(1, 4002, 2, 100);
    owned.m_aBlock[32] = 1;
    owned.m_setAttributes = c.bonuses;
    Open();
    screen->PressCell(100, 1);
    screen->Update();
    EXPECT_EQ(screen->FixPrices(), c.prices);
    EXPECT_EQ(screen->FixDays(), 7);
    EXPECT_EQ(GuiQuery::GetText("gui_cloth_fix_price"), c.shown);
    EXPECT_TRUE(GuiQuery::IsVisible("gui_cloth_fix"));
    screen->SetState(4);
  }
  Open();
  screen->PressCell(100, 1);
  screen->Update();
  BRELGUIX::CWidget("gui_cloth_fix_day_combox").SetText("30 days");
  screen->FindHandler("CSC_OnComboBox")->operator()(BRELGUI::CEventArgs());
  screen->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_cloth_fix_price"), "2500");
  BREL_UEvent enter{};
  enter.code = 28;
  screen->OnKeyboardKeyUp(enter);
  EXPECT_EQ(Sent(), std::vector<std::string>{"fix 1 2 10.0 30"});
  EXPECT_EQ(screen->FixSerial(), kNone);
  // Its OK button sends as Enter does.
  screen->Update();
  screen->PressCell(100, 1);
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_fix_confirm"));
  EXPECT_EQ(Sent(), std::vector<std::string>{"fix 1 2 10.0 7"});
  EXPECT_EQ(screen->FixSerial(), kNone);
  // An item without fix prices closes the panel at once.
  AddItem(4003, 2);
  Piece(2, 4003, 2, 101).m_aBlock[32] = 1;
  screen->PressCell(101, 1);
  screen->Update();
  EXPECT_EQ(screen->FixSerial(), kNone);
}

// A start date whose fields lie 20 hours before the server's time read as
// UTC: nine hours ahead of UTC the rental began 29 hours before, so the
// info panel and the separate panel count a day used.
TEST_F(StageClothTest, TimeTextsReadTheStartAsLocalCalendarTime) {
  AddItem(5000, 2);
  AddItem(1201, 3);
  SInventoryItem& set = Piece(1, 5000, 2, 100);
  set.SetKindLetter('d');
  set.SetContents("1201");
  yb::StoreLE<uint16_t>(set.m_aBlock + 22, 30);
  yb::StoreLE<double>(set.m_aBlock + 24, OleDaysAgo(20.0 / 24.0));
  const struct {
    const char* zone;
    const char* time;
    int32_t left;
  } cases[] = {{"UTC0", "30/30", 30}, {"JST-9", "29/30", 29}};
  for (const auto& c : cases) {
    const LocalZone zone(c.zone);
    Open();
    EXPECT_EQ(GuiQuery::GetText("gui_cloth_time_text"), c.time) << c.zone;
    screen->FindHandler("MC_OnSaparate")->operator()(BRELGUI::CEventArgs());
    screen->Update();
    EXPECT_EQ(screen->RemainingDays(), c.left) << c.zone;
    screen->SetState(4);
  }
}

TEST_F(StageClothTest, SeparatePanelListsMembersOnceAndSendsFreeKeys) {
  const LocalZone utc("UTC0");
  AddItem(5000, 2);
  for (uint32_t id : {1201u, 1202u, 1203u}) AddItem(id, 3);
  SInventoryItem& set = Piece(1, 5000, 2, 100);
  set.SetKindLetter('d');
  set.SetContents("1201;1202;1201;0;1203");
  yb::StoreLE<uint16_t>(set.m_aBlock + 22, 30);
  yb::StoreLE<double>(set.m_aBlock + 24, OleDaysAgo(12));
  AddItem(5001, 2);
  Piece(2, 5001, 2, 101);
  Open();
  screen->FindHandler("MC_OnSaparate")->operator()(BRELGUI::CEventArgs());
  screen->Update();
  EXPECT_EQ(screen->Members(), (std::vector<int32_t>{1201, 1202, 1203}));
  EXPECT_EQ(screen->RemainingDays(), 18);
  EXPECT_EQ(GuiQuery::GetText("gui_cloth_saparate_time_text01"), "18");
  EXPECT_EQ(GuiQuery::GetText("gui_cloth_saparate_name_text03"), "Item1203");
  EXPECT_EQ(GuiQuery::GetText("gui_cloth_saparate_name_text04"), "");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_cloth_saparate_scroll"));
  screen->Separate();
  EXPECT_EQ(Sent(), std::vector<std::string>{"separate 1 100 100 102 100 100 100 100 100 100 100 100 100"});
  EXPECT_EQ(screen->SeparateSerial(), kNone);
}

TEST_F(StageClothTest, CombinePanelSlotsCandidatesAndCompose) {
  SItemRecord& setItem = AddItem(9000, 2);
  setItem.ReqSex = 2;
  AddItem(9100, 2);
  AddItem(9101, 3);
  AddItem(9102, 4);
  data->m_ItemSets.m_mapSetCombine[9000] = SSetCombineInfo{0x1C, {9100, 9101, 9102}};
  shop::CharacterFields::SetSex(Me(), 2);
  Piece(1, 9100, 2, 100);
  Piece(2, 9101, 3, 100);
  Piece(3, 9101, 3, 101);
  Piece(4, 9102, 4, 100);
  Piece(5, 9102, 4, 4);                     // worn: no candidate
  Piece(6, 9100, 2, 101, false);            // wrapped: no candidate
  Piece(7, 9100, 2, 102).m_aBlock[32] = 1;  // worn out: no candidate
  Open();
  screen->FindHandler("MC_OnCombine")->operator()(BRELGUI::CEventArgs());
  screen->Update();
  EXPECT_EQ(screen->SetListSex(), 1);
  // Only the girls' list holds the girls' set.
  auto listed = [&](int sex) {
    const auto& l = screen->SetList(sex);
    return std::find(l.begin(), l.end(), 9000) != l.end();
  };
  EXPECT_TRUE(listed(1));
  EXPECT_FALSE(listed(0));
  data->m_ItemSets.m_mapSetCombine = {{9000, SSetCombineInfo{0x1C, {9100, 9101, 9102}}}};
  screen->SetState(4);
  Open();
  screen->FindHandler("MC_OnCombine")->operator()(BRELGUI::CEventArgs());
  screen->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_cloth_combine_r_itemlist_item_r_text0"), u"#1418");
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_combine_r_itemlist_empty0"));
  screen->Update();
  const ClothParts& slots = screen->SetSlots();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(slots[static_cast<size_t>(i)], i >= 2 && i <= 4 ? 0u : kNone) << i;
  std::vector<uint32_t> candidates;
  for (const auto& c : screen->Candidates()) candidates.push_back(c.GetObjectId());
  EXPECT_EQ(candidates, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_cloth_combine_l_coordslot_compose"));
  // Right-clicking candidates fills their parts' slots; right-clicking a slot empties it.
  for (int cell : {0, 2, 3}) screen->ClickSetItem(cell, 1);
  screen->Update();
  EXPECT_EQ(screen->SetSlots()[3], 3u);
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_cloth_combine_l_coordslot_compose"));
  screen->ClickSetSlot(3, 1);
  screen->Update();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_cloth_combine_l_coordslot_compose"));
  screen->ClickSetItem(1, 1);
  screen->Update();
  screen->Compose();
  EXPECT_EQ(Sent(), std::vector<std::string>{"combine 9000 103 0 0 1 2 4 0 0 0 0 0 0 0"});
  EXPECT_EQ(screen->SelectedSet(), -1);
  // The answer opens the set-get panel; wearing opens the set, then wears it.
  ItemBlockBytes block = Block(20, 9000, 2);
  Piece(20, 9000, 2, 103, false);
  screen->OnMSG_CombineSetItemOK(block.data(), nullptr, nullptr, 0);
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_cloth_combine_setget"));
  screen->FindHandler("MC_OnSetWear")->operator()(BRELGUI::CEventArgs());
  screen->OnGameOpenPackageOK(7001, 20);
  screen->OnGameEquipOK(7001, 2, 20);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"open 20", "equip 2 20"}));
  EXPECT_EQ(screen->WaitingToWear(), kNone);
}

// The set list opens over the set's info boxes: it needs a ground of its
// own, or the boxes behind show between its rows and its icons seem to stand
// outside them; and each button of the panel says what it does once, so the
// list's close does not read as the panel's.
TEST_F(StageClothTest, SetListCoversTheInfoBoxesAndEachButtonIsLabelledOnce) {
  for (int32_t id : {9000, 9001, 9002}) {
    AddItem(id, 2);
    data->m_ItemSets.m_mapSetCombine[id] = SSetCombineInfo{0x1C, {9100}};
  }
  Open();
  screen->FindHandler("MC_OnCombine")->operator()(BRELGUI::CEventArgs());
  screen->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_cloth_combine_r_itemlist"));
  auto rect = [](const std::string& name) { return GuiQuery::FindWidget(name)->GetAbsRect(); };
  auto inside = [](const BRELGUI::SRect& in, const BRELGUI::SRect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
           in.y + in.h <= out.y + out.h + 0.5f;
  };
  auto meet = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  const BRELGUI::SRect list = rect("gui_cloth_combine_r_itemlist");
  bool covers = false;
  for (const char* box : {"gui_cloth_combine_r_iteminfo_name", "gui_cloth_combine_r_iteminfo_describe",
                          "gui_cloth_combine_r_iteminfo_coord", "gui_cloth_combine_r_iteminfo_decompo"})
    covers = covers || meet(rect(box), list);
  EXPECT_TRUE(covers);
  EXPECT_NE(GuiQuery::GetProperty("gui_cloth_combine_r_itemlist", "Image"), "set:Default image:image");
  // The panel's own close stays whole above the list.
  EXPECT_FALSE(meet(rect("gui_cloth_combine_close"), list));
  for (int r = 0; r < 3; ++r) {
    const std::string row = "gui_cloth_combine_r_itemlist_empty" + std::to_string(r);
    ASSERT_TRUE(GuiQuery::IsVisible(row)) << r;
    EXPECT_TRUE(inside(rect(row), list)) << r;
    EXPECT_TRUE(inside(rect("gui_cloth_combine_r_itemlist_item_label" + std::to_string(r)), rect(row))) << r;
    EXPECT_NE(GuiQuery::GetProperty(row, "Image"), "set:Default image:image") << r;
  }
  std::map<std::string, std::string> labels;  // label -> button
  std::vector<const BRELGUI::CWindow*> open{GuiQuery::FindWidget("gui_cloth_combine_root")};
  while (!open.empty()) {
    const BRELGUI::CWindow* w = open.back();
    open.pop_back();
    if (!w->IsVisible() || w->GetKind() == BRELGUI::EWindowKind::Scrollbar) continue;
    for (const BRELGUI::CWindow* c : w->GetChildren()) open.push_back(c);
    if (w->GetKind() != BRELGUI::EWindowKind::Button) continue;
    const std::string label = GuiQuery::GetText(w->GetName());
    EXPECT_FALSE(label.empty()) << w->GetName();
    auto [at, fresh] = labels.emplace(label, w->GetName());
    EXPECT_TRUE(fresh) << "\"" << label << "\" on " << at->second << " and " << w->GetName();
  }
  EXPECT_GE(labels.size(), 10u);
}

// Help on the combine panel opens the set help, which says how combining
// works (nothing else fills its box) and takes no typing.
TEST_F(StageClothTest, SetHelpExplainsCombining) {
  Open();
  screen->FindHandler("MC_OnCombine")->operator()(BRELGUI::CEventArgs());
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_combine_help"));
  screen->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_cloth_combine_sethelp_text"));
  const std::string text = GuiQuery::GetText("gui_cloth_combine_sethelp_text");
  for (const char* word : {"Sets", "Put in", "Compose", "Separate"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
  EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_combine_sethelp_text", "ReadOnly"), "True");
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_combine_sethelp_close"));
  screen->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_cloth_combine_sethelp"));
}

TEST_F(StageClothTest, GiftNeedsAStarPieceAndAWrappedItem) {
  AddItem(6002, 2);
  Piece(1, 6002, 2, 100, false);
  Piece(2, 6002, 2, 101, true);
  struct Case {
    int32_t points;
    int key;
    int message;
    bool mailbox;
  } const cases[] = {{-1, 100, 2722, false}, {0, 101, 2723, false}, {0, 100, 0, true}};
  for (const Case& c : cases) {
    Open();
    rec.starPoints = c.points;
    screen->PressCell(static_cast<uint32_t>(c.key), 0);
    screen->FindHandler("MC_OnGift")->operator()(BRELGUI::CEventArgs());
    EXPECT_EQ(screen->LastMessage(), c.message) << c.points << " " << c.key;
    EXPECT_EQ(gui->IsStageVisible(GUI_STAGE_MAILBOX), c.mailbox);
    if (!c.mailbox) screen->SetState(4);
  }
  // The gift went: the wardrobe's list no longer shows it after its next update.
  EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_wrap0", "Image"), "set:change_cloth_10 image:wrap");
  auto* mail = dynamic_cast<CStageMailbox*>(gui->GetStage(GUI_STAGE_MAILBOX));
  ASSERT_NE(mail, nullptr);
  mail->OnMSG_SendItemOK(0, 0);
  EXPECT_EQ(Me().m_mapInventory.count(1), 0u);
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_cloth_wrap0", "Image"), "set:Default image:image");
}

// The menu bar's "Star points" caption stays over the wardrobe's panel
// once the person clicks into the wardrobe.
TEST_F(StageClothTest, TheStarPointsCaptionStaysOverThePanel) {
  gui->OpenStage(GUI_STAGE_MENU, 3);
  Open();
  ExpectStarPointsCaptionOnTop("gui_cloth_lab_empty2");
}

}  // namespace
