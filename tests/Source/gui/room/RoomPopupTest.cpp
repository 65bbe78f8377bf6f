// The room's costume, item and skill pop-ups: paging, the request chains
// of each gesture and the result events, with a recorded client and a
// character record of the test's own.
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "Engine/gui/GuiQuery.h"
#include "Source/gui/GuiStateFixture.h"
#include "Platform/ByteOrder.h"
#include "Platform/ResourceLibrary.h"
#include "data/AccountData.h"
#include "data/ItemRecord.h"
#include "gui/TipsPanel.h"
#include "gui/room/StageRoomCloth.h"
#include "gui/room/StageRoomItem.h"
#include "gui/room/StageRoomSkill.h"

namespace {

struct CPopupRecorder : IRoomPopupClient {
  SCharacterRecord record;
  std::map<uint32_t, SItemRecord> items;
  int8_t sex = 1;
  int team = 1;
  int level = 20;
  int slots = 3;
  int32_t pending = 0;
  std::vector<std::string> sent;
  std::vector<int> messages;

  SCharacterRecord* Record() override { return &record; }
  int8_t Sex() const override { return sex; }
  int LocalSlotTeam() const override { return team; }
  int Level() const override { return level; }
  int ItemSlotCount() const override { return slots; }
  const SItemRecord* Item(uint32_t index) const override {
    auto it = items.find(index);
    return it == items.end() ? nullptr : &it->second;
  }
  int32_t BonusPlus(uint16_t bonus) const override { return bonus % 10; }
  bool LoadIcon(uint32_t index, std::string& icon) override {
    icon = "icon" + std::to_string(index);
    if (!items.count(index)) return false;
    ++held[index];
    return true;
  }
  void ReleaseIcons(std::vector<uint32_t>& loaded) override {
    for (uint32_t index : loaded) --held[index];
    loaded.clear();
  }
  // Icon references held by item: loads less releases.
  std::map<uint32_t, int> held;
  int Held() const {
    int n = 0;
    for (const auto& [index, count] : held) n += count;
    return n;
  }
  void ShowMessage(int id) override { messages.push_back(id); }
  int32_t PendingItemRequests() const override { return pending; }
  void EnableRoomAutoReady() override { sent.push_back("auto-ready"); }
  void SendEquip(int16_t p, uint32_t item) override { Add("equip", p, item); }
  void SendUnload(int16_t worn, int16_t bag) override { Add("unload", worn, bag); }
  void SendOpenPackage(uint32_t item) override { sent.push_back("open " + std::to_string(item)); }
  void SendMove(uint32_t item, int16_t p) override { Add("move", item, p); }
  void SendSeparate(uint32_t item, int16_t p, int16_t n) override {
    sent.push_back("separate " + std::to_string(item) + " " + std::to_string(p) + " " + std::to_string(n));
  }
  void SendStackUp(uint32_t a, uint32_t b) override { Add("stack", a, b); }
  void Add(const char* what, int64_t a, int64_t b) {
    sent.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
  }

  // An owned object of an item-table id in a category at a key.
  void Put(int category, int key, uint32_t object, uint32_t index, int16_t count = 1, uint32_t mask = 0,
           bool opened = true, char letter = 'a') {
    uint8_t block[144] = {};
    yb::StoreLE<uint32_t>(block, object);
    yb::StoreLE<uint32_t>(block + 4, index);
    yb::StoreLE<int16_t>(block + 12, count);
    block[14] = static_cast<uint8_t>(category);
    block[15] = static_cast<uint8_t>(letter);
    yb::StoreLE<uint32_t>(block + 16, mask);
    yb::StoreLE<int16_t>(block + 20, static_cast<int16_t>(key));
    block[35] = opened ? 1 : 0;
    record.m_mapInventory[object] = SInventoryItem(block, nullptr, 0);
    record.m_aContainers[0][static_cast<size_t>(category)][key] = object;
    if (key < 20) yb::StoreLE<uint32_t>(record.m_aData + 268 + 4 * key, object);
    SItemRecord& r = items[index];
    r.Index = static_cast<int32_t>(index);
    r.Type = category;
    r.Icon = ("icon" + std::to_string(index)).c_str();
  }
};

class RoomPopupTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    SetRoomPopupClient(&client);
  }
  void TearDown() override {
    SetRoomPopupClient(nullptr);
    GuiStateTest::TearDown();
  }
  template <typename T>
  T* Open(int slot, int shopKind = 0) {
    gui->m_nShopKind = shopKind;
    gui->OpenStage(slot, -1);
    return dynamic_cast<T*>(gui->GetStage(slot));
  }
  // Hovers a widget: the pointer moves onto its centre.
  bool Hover(const std::string& name) {
    float x = 0, y = 0;
    if (!GuiQuery::GetCentre(name, x, y)) return false;
    BRELGUIX::InjectMousePosition(x, y);
    return true;
  }
  void DragFromTo(CStage* s, const std::string& from, const std::string& to) {
    BREL_UEvent e{};
    BRELGUIX::InjectMousePosition(1.0f, 1.0f);
    ASSERT_TRUE(Hover(from));
    s->OnMouseDragStart(e);
    if (!to.empty()) ASSERT_TRUE(Hover(to));
    else BRELGUIX::InjectMousePosition(1.0f, 1.0f);
    s->OnMouseDragEnd(e);
  }
  CPopupRecorder client;
};

TEST(RoomPopupRows, AFullLastRowAddsAnEmptyOne) {
  struct Case {
    int maxKey, width, rows;
  } cases[] = {{114, 5, 4}, {113, 5, 3}, {111, 4, 4}, {110, 4, 3}, {129, 5, 7}, {128, 5, 6}, {99, 5, 3}, {0, 4, 3}};
  for (const Case& c : cases) EXPECT_EQ(CRoomPopup::RowsFor(c.maxKey, c.width), c.rows) << c.maxKey;
}

// The tabs say what they hold: their tooltips, through the tip ids their
// labels carry, name the part (the hair as hair, the sixth slot by its
// badges, not the bare "PR" of old); and an empty worn slot, under the
// pointer, names its part too.
TEST_F(RoomPopupTest, TabsAndEmptyWornSlotsNameTheirParts) {
  yb::ResourceLibrary table;
  ASSERT_TRUE(table.LoadFile(std::string(YB_SOURCE_DIR) + "/Resource/language/Lang_english.dll"));
  SGuiServices s = GuiServices();
  s.GetResString = [&table](int id) {
    char16_t buf[256] = {};
    table.LoadStringW(static_cast<uint32_t>(id), buf, 256);
    return std::u16string(buf);
  };
  SetGuiServices(s);
  Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
  global->ShowPanel(1, true);
  CTipsPanel* tips = global->GetTipsPanel();
  const std::pair<int, const char16_t*> tabs[] = {{0, u"Hair"}, {3, u"Lower body"}, {5, u"Badge (PR item)"}};
  for (const auto& [tab, words] : tabs) {
    const uint32_t data = BRELGUIX::CWidget("gui_room_cloth_lab" + std::to_string(tab)).GetUserData();
    EXPECT_EQ(data & 0xFFFFu, static_cast<uint32_t>(tab));
    tips->SetTip(static_cast<int>(data >> 16), 100, 100);
    for (int i = 0; i < 15; ++i) global->Update();
    ASSERT_TRUE(tips->IsTipShown()) << tab;
    EXPECT_EQ(GuiQuery::GetTextW("gui_tips_text"), words) << tab;
    tips->ClearTip();
  }
  for (const auto& [slot, words] : tabs) {
    const std::string name = "gui_room_cloth_say_select" + std::to_string(slot);
    float x = 0, y = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(name, x, y));
    BRELGUIX::InjectMousePosition(x, y);
    for (int i = 0; i < 15; ++i) global->Update();
    ASSERT_TRUE(tips->IsTipShown()) << name;
    EXPECT_EQ(GuiQuery::GetTextW("gui_tips_text"), words) << name;
    BRELGUIX::InjectMousePosition(1.0f, 1.0f);
    for (int i = 0; i < 15; ++i) global->Update();
    EXPECT_FALSE(tips->IsTipShown()) << name;
  }
}

// The line that says how a piece is put on stands on its plate right under
// the panel, on either side of the room the team puts the pop-up.
TEST_F(RoomPopupTest, TheClothesHintStandsUnderThePanelOnEitherSide) {
  for (int team : {0, 1}) {
    client.team = team;
    Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
    ASSERT_TRUE(GuiQuery::IsVisible("gui_room_cloth_hint")) << team;
    EXPECT_EQ(GuiQuery::GetText("gui_room_cloth_hint"), "Right-click a piece to wear it or take it off.");
    const BRELGUI::SRect panel = GuiQuery::FindWidget("gui_room_cloth_panel")->GetAbsRect();
    const BRELGUI::SRect plate = GuiQuery::FindWidget("gui_room_cloth_hint_plate")->GetAbsRect();
    EXPECT_NEAR(plate.x, panel.x, 0.5f) << team;
    EXPECT_NEAR(plate.w, panel.w, 0.5f) << team;
    EXPECT_GE(plate.y, panel.y + panel.h - 0.5f) << team;
    EXPECT_LE(plate.y, panel.y + panel.h + 8.0f) << team;
  }
}

TEST_F(RoomPopupTest, CostumeKindPicksTheTabAndTheRoot) {
  auto* cloth = Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 37);
  ASSERT_NE(cloth, nullptr);
  EXPECT_EQ(cloth->Tab(), 6);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_cloth_root_accesory"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_cloth_root_cloth"));
  // An odd team (red) sits at the left edge.
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_cloth_bg01", "Image"), "set:room_cloth_01 image:red_bg01");
  Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
  EXPECT_EQ(cloth->Tab(), 0);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_cloth_root_cloth"));
}

TEST_F(RoomPopupTest, CostumeScrollingPastTheLastPagePullsBack) {
  for (int k = 100; k <= 114; ++k) client.Put(2, k, 1000 + k, 20000 + k);
  auto* cloth = Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
  GuiQuery::Click("gui_room_cloth_lab2");
  cloth->Update();
  EXPECT_EQ(cloth->RowCount(), 4);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_cloth_scroll_big"));
  BRELGUIX::CScrollbarWidget("gui_room_cloth_scroll_big").SetScrollPosition(3.0f);
  cloth->Update();
  EXPECT_EQ(cloth->FirstKey(), 105);
  EXPECT_EQ(cloth->WantFirstKey(), 105);
}

// Each redraw drops the icon references of the icons it replaces and the
// close drops the rest, one each: what another screen holds is left alone.
TEST_F(RoomPopupTest, IconReferencesAreDroppedOnceEachByRedrawsAndTheClose) {
  for (int k = 100; k <= 104; ++k) client.Put(2, k, 1000 + k, 20000 + k);
  client.held[99999] = 1;  // another screen's icon
  auto* cloth = Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
  GuiQuery::Click("gui_room_cloth_lab2");
  cloth->Update();
  const int shown = client.Held();
  EXPECT_GT(shown, 1);
  for (int redraw = 0; redraw < 3; ++redraw) {
    GuiQuery::Click(redraw % 2 ? "gui_room_cloth_lab2" : "gui_room_cloth_lab1");
    cloth->Update();
  }
  GuiQuery::Click("gui_room_cloth_lab2");
  cloth->Update();
  EXPECT_EQ(client.Held(), shown);
  ASSERT_TRUE(GuiQuery::Click("gui_room_cloth_close"));
  EXPECT_EQ(client.Held(), 1);
  for (const auto& [index, count] : client.held) EXPECT_GE(count, 0) << index;
  EXPECT_EQ(client.held[99999], 1);
}

TEST_F(RoomPopupTest, ASetItemKeptInItsPartShowsTheSetMark) {
  client.Put(2, 100, 8, 20300, 1, (1u << 2) | (1u << 3) | (1u << 4));  // a kit, the set marker on
  client.items[20300].SubType = 100;
  client.Put(2, 101, 9, 20301);  // a plain jersey: no mark
  auto* cloth = Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
  GuiQuery::Click("gui_room_cloth_lab2");
  cloth->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_cloth_rate0", "Image"), "set:change_cloth_13 image:set");
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_cloth_rate1", "Image"), "set:Default image:image");
}

TEST_F(RoomPopupTest, RightClickingACoveredPartUnloadsTheSuitFromItsOwnPart) {
  client.Put(2, 2, 7, 20100, 1, (1u << 2) | (1u << 3));  // a suit over upper and lower
  for (int k = 100; k <= 116; ++k) client.Put(2, k, 500 + k, 20200 + k);  // first free key 117
  yb::StoreLE<uint32_t>(client.record.m_aData + 268 + 4 * 3, 7);
  auto* cloth = Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
  ASSERT_TRUE(GuiQuery::Click("gui_room_cloth_say_select3", 1));
  EXPECT_EQ(client.sent, std::vector<std::string>{"unload 2 117"});
  EXPECT_EQ(cloth->WantFirstKey(), 115);
  cloth->Update();
  EXPECT_EQ(cloth->Tab(), 2);
  EXPECT_EQ(cloth->Selected(), 117);
}

TEST_F(RoomPopupTest, CostumeSexRulesAndTakeEverythingOff) {
  client.Put(0, 0, 1, 30000);
  client.Put(1, 1, 2, 30001);
  client.Put(4, 4, 3, 30004);
  client.Put(0, 100, 10, 31000, 1, 1, false);  // an unopened package for girls
  client.items[31000].ReqSex = 2;
  client.Put(0, 101, 11, 31001);
  client.items[31001].ReqSex = 2;
  client.Put(0, 102, 12, 31002);  // either sex
  Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
  ASSERT_TRUE(GuiQuery::Click("gui_room_cloth_select0", 1));
  ASSERT_TRUE(GuiQuery::Click("gui_room_cloth_select1", 1));
  ASSERT_TRUE(GuiQuery::Click("gui_room_cloth_select2", 1));
  EXPECT_EQ(client.messages, (std::vector<int>{1412, 1400}));
  EXPECT_EQ(client.sent, std::vector<std::string>{"equip 0 12"});
  client.sent.clear();
  ASSERT_TRUE(GuiQuery::Click("gui_room_cloth_rest"));
  EXPECT_EQ(client.sent, (std::vector<std::string>{"unload 0 103", "unload 1 100", "unload 4 100"}));
}

TEST_F(RoomPopupTest, CostumeDropRules) {
  client.Put(3, 100, 20, 32000);
  auto* cloth = Open<CStageRoomCloth>(GUI_STAGE_ROOM_CLOTH, 36);
  GuiQuery::Click("gui_room_cloth_lab3");
  cloth->Update();
  DragFromTo(cloth, "gui_room_cloth_select0", "gui_room_cloth_say_select5");  // not the shown part
  EXPECT_TRUE(client.sent.empty());
  DragFromTo(cloth, "gui_room_cloth_select0", "gui_room_cloth_select0");  // onto itself
  EXPECT_EQ(client.sent, std::vector<std::string>{"move 20 100"});
  DragFromTo(cloth, "gui_room_cloth_select1", "gui_room_cloth_select2");  // from an empty cell
  DragFromTo(cloth, "gui_room_cloth_select0", "");                        // onto nothing
  EXPECT_EQ(client.sent.size(), 1u);
  EXPECT_FALSE(cloth->IsDragging());
}

TEST_F(RoomPopupTest, ItemSlotsArePackedOnOpening) {
  client.Put(15, 18, 1, 40000);
  client.Put(15, 19, 2, 40001);
  Open<CStageRoomItem>(GUI_STAGE_ROOM_ITEM);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"move 1 17", "move 2 18"}));
  client.sent.clear();
  client.record = SCharacterRecord();
  client.Put(15, 17, 3, 40002);
  client.Put(15, 19, 4, 40003);
  Open<CStageRoomItem>(GUI_STAGE_ROOM_ITEM);
  EXPECT_TRUE(client.sent.empty());
}

// An empty bag says so over its bare cells; an item worn in a slot is not in
// the bag, and the line goes as soon as the bag holds one.
TEST_F(RoomPopupTest, AnEmptyItemBagSaysSo) {
  UseShippedTexts();
  const struct {
    const char* what;
    int key;  // 0: nothing owned
    bool line;
  } cases[] = {{"nothing", 0, true}, {"only worn", 17, true}, {"one in the bag", 100, false}, {"on page two", 115, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client.record = SCharacterRecord();
    if (c.key) client.Put(15, c.key, 5, 40005);
    auto* item = Open<CStageRoomItem>(GUI_STAGE_ROOM_ITEM);
    ASSERT_NE(item, nullptr);
    item->Update();
    EXPECT_EQ(GuiQuery::IsVisible("gui_room_item_empty"), c.line);
    if (c.line) EXPECT_EQ(GuiQuery::GetTextW("gui_room_item_empty"), u"No items in your bag.");
    gui->SetStageFlag(GUI_STAGE_ROOM_ITEM, false);
  }
}

TEST_F(RoomPopupTest, EquippingFromAStackSplitsFirstAndEquipsTheNewPiece) {
  client.Put(15, 17, 1, 40000);
  client.Put(15, 100, 5, 41000, 5);
  auto* item = Open<CStageRoomItem>(GUI_STAGE_ROOM_ITEM);
  ASSERT_TRUE(GuiQuery::Click("gui_room_item_select0", 1));
  EXPECT_EQ(client.sent, std::vector<std::string>{"separate 5 101 1"});
  EXPECT_EQ(item->PendingEquipSlot(), 18);
  ItemBlockBytes piece{};
  yb::StoreLE<uint32_t>(piece.data(), 66);
  item->OnGameSeparateItemOK(0, 5, 4, &piece, nullptr, 0);
  EXPECT_EQ(client.sent.back(), "equip 18 66");
  EXPECT_EQ(item->PendingEquipSlot(), -1);
  // Every slot taken: a single piece goes to 17; the same item there: nothing.
  client.sent.clear();
  client.Put(15, 18, 2, 40001);
  client.Put(15, 19, 3, 40002);
  client.Put(15, 101, 6, 42000);
  client.Put(15, 102, 7, 40000);
  item->OnGameEquipOK(0, 17, 0);
  item->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_room_item_select1", 1));
  ASSERT_TRUE(GuiQuery::Click("gui_room_item_select2", 1));
  EXPECT_EQ(client.sent, std::vector<std::string>{"equip 17 6"});
}

TEST_F(RoomPopupTest, UnloadingAnItemPacksTheSlotsAndMergesIntoItsStack) {
  client.Put(15, 17, 1, 40000);
  client.Put(15, 18, 2, 40001);
  client.Put(15, 19, 3, 40002);
  auto* item = Open<CStageRoomItem>(GUI_STAGE_ROOM_ITEM);
  item->OnGameUnloadOK(0, 100, 17, 1);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"move 2 17", "move 3 18"}));
  // An equipped piece dropped onto a stack of its kind (98): unload, then stack up.
  client.sent.clear();
  client.record = SCharacterRecord();
  client.Put(15, 17, 1, 40000);
  for (int k = 100; k <= 115; ++k) client.Put(15, k, 200 + k, 43000 + k);
  client.Put(15, 110, 9, 40000, 98);
  Open<CStageRoomItem>(GUI_STAGE_ROOM_ITEM);
  BRELGUIX::CScrollbarWidget("gui_room_item_scroll_big").SetScrollPosition(1.0f);
  item->Update();
  ASSERT_EQ(item->FirstKey(), 105);
  DragFromTo(item, "gui_room_item_say_select0", "gui_room_item_select5");  // key 110
  EXPECT_EQ(client.sent, std::vector<std::string>{"unload 17 116"});
  EXPECT_EQ(item->MergeKey(), 110);
  client.Put(15, 116, 1, 40000);
  item->OnGameUnloadOK(0, 116, 17, 1);
  EXPECT_EQ(client.sent.back(), "stack 1 9");
  EXPECT_EQ(item->MergeKey(), -1);
}

TEST(RoomItemDigits, StackCountsShowTwoDigits) {
  struct Case {
    int16_t count;
    const char* tens;
    const char* units;
  } cases[] = {{123, "set:backpack_10 image:2", "set:backpack_10 image:3"},
               {7, "set:Default image:image", "set:backpack_10 image:7"},
               {99, "set:backpack_10 image:9", "set:backpack_10 image:9"},
               {200, "set:Default image:image", "set:backpack_10 image:0"}};
  for (const Case& c : cases) {
    std::string tens, units;
    CStageRoomItem::StackDigits(c.count, tens, units);
    EXPECT_EQ(tens, c.tens) << c.count;
    EXPECT_EQ(units, c.units) << c.count;
  }
}

TEST_F(RoomPopupTest, SkillsGoToTheFirstFreeSpecialSlotOrWhereTheyAreDropped) {
  for (int p = 14; p <= 16; ++p) client.Put(14, p, static_cast<uint32_t>(p), 50000 + p);
  client.Put(14, 100, 30, 51000);
  auto* skill = Open<CStageRoomSkill>(GUI_STAGE_ROOM_SKILL);
  ASSERT_EQ(skill->Tab(), 14);
  ASSERT_TRUE(GuiQuery::Click("gui_room_skill_select0", 1));
  EXPECT_EQ(client.sent, std::vector<std::string>{"equip 14 30"});
  client.sent.clear();
  DragFromTo(skill, "gui_room_skill_select0", "gui_room_skill_say_select0");  // onto the ultimate slot
  EXPECT_EQ(client.sent, std::vector<std::string>{"equip 13 30"});
  // The ultimate tab: right-clicking an empty special slot does nothing.
  client.sent.clear();
  ASSERT_TRUE(GuiQuery::Click("gui_room_skill_lab1"));
  skill->Update();
  EXPECT_EQ(skill->Tab(), 13);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_skill_root_sa"));
}

// Each worn slot shows the key that uses it in the match, with the very cap
// the match's special-action bar shows for that slot (the ultimate slot V,
// the three special slots Z, X and C); the cap lets the slot's clicks through.
TEST_F(RoomPopupTest, EachWornSkillSlotShowsTheCapOfItsMatchKey) {
  std::ifstream in(std::string(YB_SOURCE_DIR) + "/Resource/1033/gamegui/Common/gui_layout_game_sa.xml");
  ASSERT_TRUE(in) << "the match's special-action bar layout";
  const std::string bar((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto barCap = [&](int key) {
    const std::regex cap("name=\"game_sa_key" + std::to_string(key) + "\"[^>]*>\\s*<property name=\"Image\" value=\"([^\"]+)\"");
    std::smatch m;
    return std::regex_search(bar, m, cap) ? m[1].str() : std::string();
  };
  for (int p = 14; p <= 16; ++p) client.Put(14, p, static_cast<uint32_t>(p), 50000 + p);
  Open<CStageRoomSkill>(GUI_STAGE_ROOM_SKILL);
  // Slot 0 is position 13, the ultimate (the bar's fourth key); slots 1 to
  // 3 are positions 14 to 16 (its first three).
  const int barKeyOfSlot[4] = {3, 0, 1, 2};
  for (int slot = 0; slot < 4; ++slot) {
    const std::string name = "gui_room_skill_say_select_key" + std::to_string(slot);
    SCOPED_TRACE(name);
    const std::string expected = barCap(barKeyOfSlot[slot]);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(GuiQuery::GetProperty(name, "Image"), expected);
    EXPECT_TRUE(GuiQuery::IsVisible(name));
  }
  // A right click on the Z cap reaches its slot: the action there goes back to the bag.
  ASSERT_EQ(GuiQuery::HitAtCentre("gui_room_skill_say_select_key1"), "gui_room_skill_say_select1");
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_room_skill_say_select_key1", x, y));
  BRELGUIX::InjectMousePosition(x, y);
  BRELGUIX::InjectMouseButtonDown(1);
  BRELGUIX::InjectMouseButtonUp(1);
  ASSERT_EQ(client.sent.size(), 1u);
  EXPECT_EQ(client.sent[0].rfind("unload 14 ", 0), 0u) << client.sent[0];
}

TEST_F(RoomPopupTest, ResultsRedrawSelectAndCloseBackToTheRoom) {
  client.Put(14, 100, 30, 51000);
  auto* skill = Open<CStageRoomSkill>(GUI_STAGE_ROOM_SKILL);
  skill->OnGameMoveItemUpdate(0, 100, 30, 0x10065, 30);  // 16-bit position 101
  EXPECT_EQ(skill->Selected(), 101);
  skill->OnGameEquipError(0, 14, 30);
  EXPECT_TRUE(Logged("Room skill equip error!"));
  ASSERT_TRUE(GuiQuery::Click("gui_room_skill_close"));
  EXPECT_EQ(client.sent, std::vector<std::string>{"auto-ready"});
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_ROOM_SKILL));
}

}  // namespace
