// The emblem screen's duplicate discarding, drag and drop, clicks and item
// events, with a recorded client and a character record of its own.
#include <map>
#include <memory>

#include "Engine/gui/GuiQuery.h"
#include "Source/gui/GuiStateFixture.h"
#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "data/GameDataManager.h"
#include "gui/front/StageEmblem.h"

namespace {

struct CEmblemRecorder : IEmblemClient {
  std::vector<std::string> sent;
  void SendEquip(uint16_t slot, uint32_t serial) override {
    sent.push_back("equip " + std::to_string(slot) + " " + std::to_string(serial));
  }
  void SendUnload(uint16_t slot, uint16_t key) override {
    sent.push_back("unload " + std::to_string(slot) + " " + std::to_string(key));
  }
  void SendMove(uint32_t serial, uint16_t key) override {
    sent.push_back("move " + std::to_string(serial) + " " + std::to_string(key));
  }
  void SendDrop(uint32_t serial) override { sent.push_back("drop " + std::to_string(serial)); }
};

std::string Numbered(int cell) { return "emblem_select" + std::to_string(cell); }

class StageEmblemTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    screen = dynamic_cast<CStageEmblem*>(gui->GetStage(6));
    ASSERT_NE(screen, nullptr);
    screen->SetServices(&client, &record);
  }
  // An emblem instance of a kind at a bag key.
  void Put(int32_t key, uint32_t serial, uint32_t kind) {
    uint8_t block[144] = {};
    yb::StoreLE<uint32_t>(block, serial);
    yb::StoreLE<uint32_t>(block + 4, kind);
    record.m_mapInventory[serial] = SInventoryItem(block, nullptr, 0);
    record.m_aContainers[0][12][key] = serial;
  }
  void Take(int32_t key) { record.m_aContainers[0][12].erase(key); }

  CEmblemRecorder client;
  SCharacterRecord record;
  CStageEmblem* screen = nullptr;
};

TEST_F(StageEmblemTest, DuplicatesAreDroppedOnceAndTheScreenWaitsForTheReplies) {
  Put(12, 1, 600);   // worn
  Put(100, 2, 700);
  Put(104, 3, 700);  // duplicate of 100
  Put(105, 4, 600);  // duplicate of the worn one
  screen->SetState(1);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"drop 3", "drop 4"}));
  EXPECT_TRUE(screen->WaitingToShow());
  // Refreshes while the drops are outstanding never ask twice.
  client.sent.clear();
  screen->Refresh();
  screen->OnGameEquipError(0, 12, 0);
  EXPECT_TRUE(client.sent.empty());
  screen->Update();
  EXPECT_TRUE(screen->WaitingToShow());
  Take(104);
  screen->OnGameDropItemOK(0, 3);
  Take(105);
  screen->OnGameDropItemOK(0, 4);
  EXPECT_TRUE(client.sent.empty());
  screen->Update();
  EXPECT_FALSE(screen->WaitingToShow());
}

TEST_F(StageEmblemTest, RefusedDropsAreRetriedABoundedNumberOfTimes) {
  Put(100, 2, 700);
  Put(101, 3, 700);
  screen->SetState(1);
  for (int i = 0; i < 10; ++i) screen->OnGameDropItemError(0, 3, 5);
  EXPECT_EQ(client.sent, std::vector<std::string>(CStageEmblem::kMaxDropRequests, "drop 3"));
  EXPECT_TRUE(screen->PendingDrops().empty());
  screen->Update();
  EXPECT_FALSE(screen->WaitingToShow());  // shows with the duplicate kept
  // A drop that is never answered holds the screen back a bounded time.
  screen->SetState(1);
  ASSERT_EQ(screen->PendingDrops().size(), 1u);
  for (int frame = 0; frame < CStageEmblem::kMaxWaitFrames; ++frame) screen->Update();
  EXPECT_TRUE(screen->WaitingToShow());
  screen->Update();
  EXPECT_FALSE(screen->WaitingToShow());
}

TEST_F(StageEmblemTest, DragAndDropPicksTheRequest) {
  Put(12, 1, 600);
  Put(100, 2, 700);
  screen->SetState(1);
  client.sent.clear();
  struct Row {
    int source, target;
    const char* request;  // "" none
  };
  const Row rows[] = {
      {1, 0, "equip 12 2"},  // a bag emblem onto the worn cell
      {1, 3, "move 2 102"},  // onto another bag cell
      {1, 1, ""},            // onto itself
      {0, 4, "unload 12 103"},  // the worn emblem onto an empty cell
      {0, 1, "equip 12 2"},  // onto an occupied cell: wear the occupant
      {0, 0, ""},
      {2, 0, ""},  // an empty source sends nothing
      {1, -1, ""},
  };
  for (const Row& r : rows) {
    client.sent.clear();
    screen->EndDrag(r.source, r.target);
    EXPECT_EQ(client.sent, r.request[0] ? std::vector<std::string>{r.request} : std::vector<std::string>{})
        << r.source << "->" << r.target;
    EXPECT_FALSE(screen->IsDragging());
  }
}

TEST_F(StageEmblemTest, ClicksUseAndRemove) {
  Put(12, 1, 600);
  for (int k = 100; k <= 105; ++k) Put(k, static_cast<uint32_t>(k), 500 + static_cast<uint32_t>(k));
  screen->SetState(1);
  client.sent.clear();
  screen->Remove();  // 100..105 taken: 106
  screen->SelectCell(2, 1);  // right click on a bag emblem wears it
  screen->SelectCell(0, 1);  // right click on the worn cell takes it off
  EXPECT_EQ(client.sent, (std::vector<std::string>{"unload 12 106", "equip 12 101", "unload 12 106"}));
  client.sent.clear();
  screen->SelectCell(3, 0);
  EXPECT_EQ(screen->SelectedKind(), 602);
  screen->Use();
  EXPECT_EQ(client.sent, (std::vector<std::string>{"equip 12 102"}));
  // The all-emblems tab: another button changes nothing; switching resets row and selection.
  screen->SetRequestedRow(2);
  screen->SetRequestedTab(1);
  screen->Update();
  EXPECT_EQ(screen->ShownTab(), 1);
  EXPECT_EQ(screen->RequestedRow(), 0);
  EXPECT_EQ(screen->SelectedKind(), 0);
  client.sent.clear();
  screen->SelectCell(1, 1);
  EXPECT_TRUE(client.sent.empty());
}

TEST_F(StageEmblemTest, ResultsSelectTheMovedEmblem) {
  Put(100, 2, 700);
  Put(101, 3, 701);
  screen->SetState(1);
  screen->OnGameMoveItemUpdate(0, 100, 2, 101, 3);
  EXPECT_EQ(screen->SelectedKind(), 701);
  screen->OnGameEquipOK(0, 12, 2);
  EXPECT_EQ(screen->SelectedKind(), 700);
}

// The page's rows follow the highest bag key (a full last row gets an empty
// one after it); the scroll bar shows only beyond three rows.
TEST_F(StageEmblemTest, ThePageHasRowsForTheHighestKey) {
  struct Case {
    int32_t highest;  // 0: only the worn emblem
    float rows;
  } const cases[] = {{0, 3}, {105, 3}, {112, 3}, {117, 4}, {123, 5}};
  for (const Case& c : cases) {
    record.m_aContainers[0][12].clear();
    Put(12, 1, 600);
    if (c.highest) Put(c.highest, 2, 601);
    screen->SetState(1);
    screen->Update();  // no drop pending: the screen shows
    BRELGUIX::CScrollbarWidget bar(std::string("emblem_big_blue_scrollbar"));
    EXPECT_EQ(bar.GetDocumentSize(), c.rows) << c.highest;
    EXPECT_EQ(bar.IsVisible(), c.rows != 3) << c.highest;
  }
}

// The selection panel: Remove beside the worn emblem, Use beside a bag one,
// the emblem's icon, name and text; the all-emblems tab marks owned and
// locked kinds. Every icon set the painters load is released on close.
TEST_F(StageEmblemTest, ThePanelShowsTheSelectedEmblemAndTheIconsAreReleased) {
  CGameDataManager* previous = g_pGameDataManager;
  auto* data = new CGameDataManager();
  for (int32_t kind : {600, 601, 602}) {
    auto item = std::make_unique<SItemRecord>();
    item->Index = kind;
    item->Name = ("Badge" + std::to_string(kind)).c_str();
    item->Description = "A badge.";
    item->Icon = ("icon" + std::to_string(kind)).c_str();
    item->HasBall = 1;
    item->Type = 12;
    data->m_apItems.Put(std::move(item));
  }
  std::map<int32_t, int> loads;
  SGuiServices s;
  s.LoadItemIcon = [&loads](int32_t id, std::string& set) {
    ++loads[id];
    set = "icon" + std::to_string(id);
    return true;
  };
  s.UnloadItemIcon = [&loads](int32_t id) { --loads[id]; };
  SetGuiServices(s);
  Put(12, 1, 600);
  Put(100, 2, 601);
  screen->SetState(1);
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("emblem_select_label0", "Image"), "set:icon600 image:icon600");
  EXPECT_EQ(GuiQuery::GetProperty("emblem_select_label1", "Image"), "set:icon601 image:icon601");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_emblem_myemblem_nomagic"));  // the worn one has no bonus
  struct Pick {
    int cell;
    bool use, remove;
    const char* name;
  } const picks[] = {{0, false, true, "Badge600"}, {1, true, false, "Badge601"}, {2, false, false, "Empty"}};
  for (const Pick& p : picks) {
    screen->SelectCell(p.cell, 0);
    screen->Update();
    EXPECT_EQ(GuiQuery::IsVisible("emblem_Use"), p.use) << p.cell;
    EXPECT_EQ(GuiQuery::IsVisible("emblem_Remove"), p.remove) << p.cell;
    EXPECT_EQ(GuiQuery::GetProperty(Numbered(p.cell), "Image"),
              p.use || p.remove ? "set:change_cloth_10 image:select" : "set:change_cloth_10 image:side");
    if (p.use || p.remove) { EXPECT_EQ(GuiQuery::GetText("emblem_name_text"), p.name) << p.cell; }
  }
  // The catalogue: 600 and 601 owned, 602 locked.
  screen->SetRequestedTab(1);
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("emblem_select_lock2", "Image"), "set:emblem_08 image:small_unlock");
  EXPECT_EQ(GuiQuery::GetProperty("emblem_select_lock3", "Image"), "set:emblem_08 image:small_lock");
  screen->SelectCell(3, 0);
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("emblem_big_lock", "Image"), "set:emblem_08 image:big_lock");
  EXPECT_FALSE(GuiQuery::IsVisible("emblem_Use"));
  EXPECT_FALSE(screen->LoadedIcons().empty());
  screen->OnClose();
  EXPECT_TRUE(screen->LoadedIcons().empty());
  for (const auto& [id, n] : loads) EXPECT_EQ(n, 0) << id;
  delete data;
  g_pGameDataManager = previous;
}

}  // namespace
