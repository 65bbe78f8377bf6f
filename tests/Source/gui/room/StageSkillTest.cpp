// The skill screen: equipping and removing, the page rule of the equip
// button, the ready gate, the texts and the first preview's extra frame.
#include <filesystem>

#include "Engine/app/BrelXml.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/render/BrelMovie.h"
#include "Source/gui/GuiStateFixture.h"
#include "Platform/ByteOrder.h"
#include "common/XmlEntries.h"
#include "data/AccountData.h"
#include "data/ItemRecord.h"
#include "gui/room/RoomPopup.h"
#include "gui/room/StageSkill.h"

namespace {

// Stands in for the game behind the skill screen. The tests fill record and items through Put(),
// the screen reads them back through the interface, and the requests checked here end up in sent
// as plain words, so a test can compare a whole exchange such as "equip 14 50" at once. Nothing
// answers a request: a test changes record itself and calls the screen's result handler.
struct CSkillClient : IRoomPopupClient {
  SCharacterRecord record;
  std::map<uint32_t, SItemRecord> items;
  std::vector<std::string> sent;
  SCharacterRecord* Record() override { return &record; }
  int8_t Sex() const override { return 1; }
  int LocalSlotTeam() const override { return 0; }
  int Level() const override { return 1; }
  int ItemSlotCount() const override { return 2; }
  // The pointer leads into the map, so it stays good while other items are added and ends when
  // items is cleared. An unknown index gives null.
  const SItemRecord* Item(uint32_t index) const override {
    auto it = items.find(index);
    return it == items.end() ? nullptr : &it->second;
  }
  int32_t BonusPlus(uint16_t) const override { return 0; }
  bool LoadIcon(uint32_t index, std::string& icon) override {
    icon = std::to_string(index);
    return true;
  }
  void ReleaseIcons(std::vector<uint32_t>& loaded) override { loaded.clear(); }
  void ShowMessage(int) override {}
  // Always zero, so when the equip test finds the screen not ready, that comes from the screen's
  // own gate and not from this count.
  int32_t PendingItemRequests() const override { return 0; }
  void EnableRoomAutoReady() override {}
  void SendEquip(int16_t p, uint32_t item) override { sent.push_back("equip " + std::to_string(p) + " " + std::to_string(item)); }
  void SendUnload(int16_t w, int16_t b) override { sent.push_back("unload " + std::to_string(w) + " " + std::to_string(b)); }
  void SendOpenPackage(uint32_t) override {}
  void SendMove(uint32_t item, int16_t p) override { sent.push_back("move " + std::to_string(item) + " " + std::to_string(p)); }
  void SendSeparate(uint32_t, int16_t, int16_t) override {}
  void SendStackUp(uint32_t, uint32_t) override {}

  // Builds an owned item from its raw block: object id at byte 0, item index at 4, category at 14,
  // position key at 20, all little-endian. The same object must also be entered in the container
  // under its category and key, since the inventory map alone does not place it. Keys from 14 are
  // equip slots and keys from 100 are bag cells in these tests.
  void Put(int category, int key, uint32_t object, uint32_t index, float fury = -20.0f) {
    uint8_t block[144] = {};
    yb::StoreLE<uint32_t>(block, object);
    yb::StoreLE<uint32_t>(block + 4, index);
    block[14] = static_cast<uint8_t>(category);
    yb::StoreLE<int16_t>(block + 20, static_cast<int16_t>(key));
    record.m_mapInventory[object] = SInventoryItem(block, nullptr, 0);
    record.m_aContainers[0][static_cast<size_t>(category)][key] = object;
    SItemRecord& r = items[index];
    r.Name = ("action " + std::to_string(index)).c_str();
    r.Icon = std::to_string(index).c_str();
    r.Fury = fury;
  }
};

class StageSkillTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    // The client is a member of the fixture, so TearDown has to take this pointer back before the
    // fixture dies.
    SetRoomPopupClient(&client);
    // The first-preview state is static and outlives a test; without the reset only the first test
    // to play a preview would meet the extra frame.
    CStageSkill::ResetFirstPreview();
    // Starts from the services already installed and replaces the text lookup alone, so the rest
    // of the fixture's services stay in place.
    SGuiServices s = GuiServices();
    s.GetResString = [](int id) -> std::u16string {
      return id == 1361 ? u"Z, X, C" : id == 1362 ? u"V" : u"";
    };
    SetGuiServices(s);
    skill = dynamic_cast<CStageSkill*>(gui->GetStage(GUI_STAGE_SKILL));
    ASSERT_NE(skill, nullptr);
  }
  void TearDown() override {
    SetRoomPopupClient(nullptr);
    GuiStateTest::TearDown();
  }
  void Open() { gui->OpenStage(GUI_STAGE_SKILL, 3); }
  CSkillClient client;
  CStageSkill* skill = nullptr;
};

TEST_F(StageSkillTest, EquipReplacesTheFirstSlotWhenAllAreTakenAndWaitsForItsResult) {
  // Fills slots 14, 15 and 16 with objects of the same numbers, items 9114 to 9116. With no slot
  // free, the bag's object 50 is sent to slot 14.
  for (int p = 14; p <= 16; ++p) client.Put(14, p, static_cast<uint32_t>(p), 9100 + p);
  client.Put(14, 100, 50, 9200);
  Open();
  ASSERT_TRUE(GuiQuery::Click("skill_select0"));
  EXPECT_EQ(skill->Selected(), 100);
  EXPECT_TRUE(GuiQuery::GetText("skill_name_text") == "action 9200");
  // The record holds -20; the screen shows the cost without its sign.
  EXPECT_EQ(GuiQuery::GetText("skill_fury_text"), "20");
  skill->Update();  // the frame shows the equip button for a bag selection
  EXPECT_FALSE(GuiQuery::IsVisible("skill_remove"));
  ASSERT_TRUE(GuiQuery::Click("skill_equip"));
  skill->EquipSelected();  // a second press before the answer does nothing
  EXPECT_EQ(client.sent, std::vector<std::string>{"equip 14 50"});
  EXPECT_FALSE(skill->Ready());
  // A refusal opens the gate again just as an answer must, or the screen would stay locked after
  // one failed equip.
  skill->OnGameEquipError(0, 14, 50);
  EXPECT_TRUE(skill->Ready());
}

TEST_F(StageSkillTest, TheEquipButtonNeedsTheSelectionOnTheShownPage) {
  // Sixteen actions give the list enough rows to scroll. Key 100 is selected in the first cell and
  // leaves the page at row 2, so the equip call must send nothing.
  for (int k = 100; k <= 115; ++k) client.Put(14, k, static_cast<uint32_t>(k), 9000 + k);
  Open();
  ASSERT_TRUE(GuiQuery::Click("skill_select0"));
  BRELGUIX::CScrollbarWidget("skill_big_blue_scrollbar").SetScrollPosition(2.0f);
  ASSERT_EQ(skill->ScrollRow(), 2);
  skill->EquipSelected();
  EXPECT_TRUE(client.sent.empty());
}

TEST_F(StageSkillTest, RemovingLeavesTheEmptiedSlotSelectedWithTheTabText) {
  client.Put(14, 15, 7, 9300);
  Open();
  ASSERT_TRUE(GuiQuery::Click("skill_say_sa1", 1));
  // Cell sa1 stands for slot 15, and 100 is the first bag key, free here because the bag is empty.
  EXPECT_EQ(client.sent, std::vector<std::string>{"unload 15 100"});
  // Plays the server's part: object 7 moves from slot 15 to bag key 100 before the result is
  // reported, so the handler meets a record that is already up to date.
  client.record.m_aContainers[0][14].erase(15);
  client.record.m_aContainers[0][14][100] = 7;
  skill->OnGameUnloadOK(0, 100, 15, 7);
  EXPECT_EQ(skill->Selected(), 15);
  EXPECT_EQ(GuiQuery::GetTextW("skill_info_text"), u"Z, X, C");
}

TEST_F(StageSkillTest, TheFirstPreviewWaitsOneFrameWithTheWaitingBox) {
  client.Put(14, 100, 50, 9200);
  Open();
  ASSERT_TRUE(GuiQuery::Click("skill_select0"));
  ASSERT_TRUE(skill->MovieRequested());
  // The first frame only raises the waiting box, flag bit 0, and keeps the request; the second one
  // carries it out and lowers the box.
  skill->Update();
  EXPECT_TRUE(gui->m_nFlags & 0x1);
  EXPECT_TRUE(skill->MovieRequested());
  skill->Update();
  EXPECT_FALSE(gui->m_nFlags & 0x1);
  EXPECT_FALSE(skill->MovieRequested());
  // There is no movie file for it: the node did not open and is not shown.
  ASSERT_NE(skill->Movie(), nullptr);
  EXPECT_FALSE(skill->Movie()->IsLoaded());
  EXPECT_EQ(skill->Movie()->GetParent(), nullptr);
}

TEST_F(StageSkillTest, TabsShowOnlyTheirKindsSlotsAndAnUnknownCategoryHasNoPreview) {
  client.Put(13, 100, 60, 9400);
  // Only the item's own category changes. The container still lists object 60 under 13, so the
  // second tab shows and selects it, while the preview finds category 15 and returns -1.
  client.record.m_mapInventory[60].SetBag(15);  // an owned record of another category
  Open();
  EXPECT_TRUE(GuiQuery::IsVisible("skill_say_sa0"));
  EXPECT_FALSE(GuiQuery::IsVisible("skill_say_ua0"));
  ASSERT_TRUE(GuiQuery::Click("skill_tap_button02"));
  EXPECT_EQ(skill->Tab(), 1);
  EXPECT_FALSE(GuiQuery::IsVisible("skill_say_sa0"));
  EXPECT_TRUE(GuiQuery::IsVisible("skill_say_ua0"));
  ASSERT_TRUE(GuiQuery::Click("skill_select0"));
  skill->PlayMovie();  // arms the one-time flag
  EXPECT_EQ(skill->PlayMovie(), -1);
  EXPECT_TRUE(skill->ShowsBackground());
}

// Every shipped action's cell shows the image set its icon scheme loads
// (named by the icon, drawn from <icon>i.png): the screen names the image
// by the icon's number, so the icon is that number in five digits.
TEST_F(StageSkillTest, EveryShippedActionsCellShowsItsLoadedIconSet) {
  struct SAction {
    uint32_t index;
    int type;
    std::string icon;
  };
  std::vector<SAction> actions;
  ASSERT_TRUE(yb::ForEachXmlEntry(std::string(YB_RESOURCE_DIR) + "/1033/Export/ItemInfo.xml", "ItemInfo", "Item",
                                  [&](const BREL_CXmlElem& e) {
                                    // A missing Type becomes -1, which matches neither action
                                    // kind, and keeps atoi away from a null pointer.
                                    const int type = e["Type"] ? std::atoi(e["Type"]) : -1;
                                    if ((type == 13 || type == 14) && e["Index"] && e["Icon"])
                                      actions.push_back({static_cast<uint32_t>(std::strtoul(e["Index"], nullptr, 10)),
                                                         type, e["Icon"]});
                                  }));
  // Without this an empty list would skip the loop and pass with nothing checked.
  ASSERT_FALSE(actions.empty());
  for (const SAction& a : actions) {
    SCOPED_TRACE(a.index);
    // Each round starts with an empty record, so object 1 at bag key 100 is the sole action and
    // lands in the first cell.
    client.record = SCharacterRecord();
    client.items.clear();
    client.Put(a.type, 100, 1, a.index);
    // Put() used the item index as the icon; the shipped icon name has to replace it before the
    // screen opens and reads it.
    client.items[a.index].Icon = a.icon.c_str();
    Open();
    // Kind 13 lies on the second tab; kind 14 is expected on the tab the screen opens with.
    if (a.type == 13) ASSERT_TRUE(GuiQuery::Click("skill_tap_button02"));
    EXPECT_EQ(BRELGUIX::CWidget("skill_select0_label").GetProperty("Image"), "set:" + a.icon + " image:" + a.icon);
    EXPECT_TRUE(std::filesystem::exists(std::string(YB_RESOURCE_DIR) + "/gui/" + a.icon + "i.png")) << a.icon;
  }
}

}  // namespace
