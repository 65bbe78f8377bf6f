// The deferred result events: texts carry a record handle, never an
// address; each run delivers what was queued before it, in order, to every
// open screen that handles the kind (the buy results only to the screen of
// the current shop kind, the running mode during a match), and releases
// every record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelTask.h"
#include "Engine/app/EngineTestApp.h"
#include "Source/net/client/GameScreenInterfacesRecording.h"
#include "net/client/NetEventTask.h"

namespace {

using S = EEventScreen;
using Lines = std::vector<std::string>;

std::unique_ptr<ItemBlockBytes> Block(uint32_t serial, uint8_t attributes) {
  auto b = std::make_unique<ItemBlockBytes>();
  b->fill(0);
  yb::StoreLE<uint32_t>(b->data(), serial);
  (*b)[137] = attributes;
  return b;
}

class NetEventTaskTest : public ::testing::Test {
 protected:
  void SetUp() override { task.SetTargets(&targets); }
  void Push(const CDeferredEventText& t, std::unique_ptr<ItemBlockBytes> r = nullptr) {
    task.PushEvent(t.Text(), std::move(r));
  }
  CGameCallLog log;
  CRecordingEventTargets targets{log};
  CNetEventTask task;
};

TEST_F(NetEventTaskTest, TextsCarryAHandleAndWaitForTheNextRun) {
  Push(CDeferredEventText(6).I(7).U(1234));
  Push(CDeferredEventText(0).I(7).U(1).U(2).I(-3).U(500).I(11).I(12), Block(99, 2));
  ASSERT_EQ(task.QueuedCount(), 2);
  EXPECT_EQ(task.QueuedTexts()[0], "6@7@1234@0");
  EXPECT_EQ(task.QueuedTexts()[1], "0@7@1@2@-3@500@11@12@1");
  EXPECT_EQ(task.PendingRecords(), 1u);
  EXPECT_TRUE(log.lines.empty());

  targets.open = {S::Backpack, S::CommonShop};
  task.Run();
  EXPECT_EQ(log.lines, (Lines{"Backpack.OnGameDropItemOK(7,1234)",
                              "CommonShop.OnBuyItemOK(7,1,2,-3,500,record#99,[11 12])"}));
  EXPECT_EQ(task.QueuedCount(), 0);
  EXPECT_EQ(task.PendingRecords(), 0u);
}

TEST_F(NetEventTaskTest, BuyResultsGoOnlyToTheScreenOfTheShopKind) {
  const std::pair<int, std::string> kinds[] = {
      {4, "Lottery.OnLotteryResult"}, {3, "ItemStore.OnBuyResult"}, {6, "ActionCoach.OnBuyItemOK"},
      {0, "CommonShop.OnBuyItemOK"},  {9, "CommonShop.OnBuyItemOK"}};
  targets.open = {S::CommonShop, S::Lottery, S::ItemStore, S::ActionCoach};
  for (const auto& [kind, expected] : kinds) {
    log.Clear();
    targets.shopKind = kind;
    // Fewer attribute values than the record counts: only those sent.
    Push(CDeferredEventText(0).I(7).U(1).U(2).I(3).U(4).I(5), Block(42, 3));
    Push(CDeferredEventText(1).I(7).U(900).U(5));
    task.Run();
    ASSERT_EQ(log.lines.size(), 2u) << kind;
    EXPECT_EQ(log.lines[0], expected + "(7,1,2,3,4,record#42,[5])");
    EXPECT_EQ(log.lines[1].substr(0, log.lines[1].find('.')), expected.substr(0, expected.find('.')));
  }
  EXPECT_EQ(targets.waitBitsCleared, kGuiWaitBuy);
}

TEST_F(NetEventTaskTest, EquipWhileTheMailboxIsOpenReachesOnlyTheMailbox) {
  targets.open = {S::Mailbox, S::Backpack, S::Cloth};
  Push(CDeferredEventText(8).I(7).I(3).U(55));
  Push(CDeferredEventText(9).I(7).I(3).U(55));
  task.Run();
  EXPECT_EQ(log.lines, (Lines{"Mailbox.OnGameEquipOK(7,3,55)", "Mailbox.OnGameEquipError(7,3,55)"}));

  log.Clear();
  targets.open = {S::Backpack, S::Cloth, S::Skill};
  Push(CDeferredEventText(9).I(7).I(3).U(55));
  Push(CDeferredEventText(14).I(7).I(1).U(10).I(2).U(20));
  task.Run();
  EXPECT_EQ(log.lines, (Lines{"Skill.OnGameEquipError(7,3,55)", "Backpack.OnGameItemError(7,3,55)",
                              "Cloth.OnGameMoveItemUpdate(7,1,10,2,20)", "Skill.OnGameMoveItemOK(7,1,10,2,20)",
                              "Backpack.OnGameMoveItemUpdate(7,1,10,2,20)"}));
  // Equip results never touch the item wait.
  EXPECT_EQ(targets.waitBitsCleared & kGuiWaitItem, kGuiWaitItem);  // from the move update
}

TEST_F(NetEventTaskTest, DuringAMatchTheRunningModeTakesTheEvents) {
  targets.guiActive = false;
  targets.open = {S::Backpack};
  targets.modeRunning = true;
  Push(CDeferredEventText(10).I(7).I(4).I(5).U(55));
  Push(CDeferredEventText(6).I(7).U(55));
  Push(CDeferredEventText(8).I(7).I(3).U(55));
  task.Run();
  EXPECT_EQ(log.lines, (Lines{"ModeSA.OnGameUnloadOK(7,4,5,55)", "Mode.OnDropItemOK(7,55)",
                              "ModeSA.OnGameEquipOK(7,3,55)"}));
  EXPECT_EQ(targets.waitBitsCleared, 0);

  // Without a running mode they are dropped.
  log.Clear();
  targets.modeRunning = false;
  Push(CDeferredEventText(10).I(7).I(4).I(5).U(55));
  task.Run();
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(NetEventTaskTest, ItemWaitBits) {
  targets.guiActive = false;
  Push(CDeferredEventText(8).I(7).I(3).U(55));
  Push(CDeferredEventText(9).I(7).I(3).U(55));
  task.Run();
  EXPECT_EQ(targets.waitBitsCleared, 0);
  for (int kind : {20, 21, 22}) {
    targets.waitBitsCleared = 0;
    Push(CDeferredEventText(kind).I(1).U(2).U(3));
    task.Run();
    EXPECT_EQ(targets.waitBitsCleared, kGuiWaitItem) << kind;
  }
  // The timeout reaches the wardrobe even outside the GUI state.
  log.Clear();
  targets.open = {S::Cloth, S::LevelUp};
  Push(CDeferredEventText(22).I(7).U(55).U(1));
  Push(CDeferredEventText(20).I(1).I(2).I(3));
  task.Run();
  EXPECT_EQ(log.lines, (Lines{"Cloth.OnGameItemTimeout(7,55,1)"}));
}

TEST_F(NetEventTaskTest, RecordsAreReleasedWhateverBecomesOfTheirEvent) {
  // A split with no screen open, and one with a kind past the table.
  Push(CDeferredEventText(16).I(7).U(5).I(2).I(9), Block(1, 1));
  task.PushEvent("23@1", Block(2, 0));
  task.PushEvent("junk", nullptr);
  Push(CDeferredEventText(4).I(7).U(5));  // sell OK: nothing to do
  EXPECT_EQ(task.PendingRecords(), 2u);
  task.Run();
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(task.PendingRecords(), 0u);
  EXPECT_EQ(task.QueuedCount(), 0);

  // A text naming a record the task does not hold gets none.
  targets.open = {S::Backpack};
  task.PushEvent("16@7@5@2@9@12345", nullptr);  // "@0" appended: the last field is the handle
  task.Run();
  EXPECT_EQ(log.lines, (Lines{"Backpack.OnGameSeparateItemOK(7,5,2,null,[])"}));
}

TEST_F(NetEventTaskTest, ShortTextsAreSkippedAndTheRestStillDelivered) {
  targets.open = {S::Cloth};
  task.PushEvent("2@7@1", nullptr);
  Push(CDeferredEventText(2).I(7).U(1).U(2).U(3).I(-40).U(5).F(45000.5));
  task.Run();
  EXPECT_EQ(log.lines, (Lines{"Cloth.OnGameFixItemOK(7,1,2,3,-40,5,45000.500000)"}));
}

// A screen that queues an event while it handles one (a purchase result
// that triggers the next queued purchase, say) sees it in the next run.
TEST(NetEventTaskReentry, EventsQueuedDuringARunWaitForTheNext) {
  CNetEventTask task;
  struct Shop : IItemEventScreen {
    CNetEventTask* task = nullptr;
    int calls = 0;
    void OnGameDropItemOK(int32_t, uint32_t serial) override {
      ++calls;
      if (serial == 1) task->PushEvent(CDeferredEventText(6).I(7).U(2).Text(), Block(5, 0));
    }
  };
  struct Targets : IEventTaskTargets {
    Shop shop;
    bool IsGuiActive() const override { return true; }
    bool IsOpen(EEventScreen s) const override { return s == S::Backpack; }
    int ShopKind() const override { return 0; }
    void ClearWaitBits(int) override {}
    IItemEventScreen* Screen(EEventScreen s) override { return s == S::Backpack ? &shop : nullptr; }
    IItemEventScreen* RunningMode() override { return nullptr; }
    IItemEventScreen* RunningModeBar() override { return nullptr; }
  } t;
  t.shop.task = &task;
  task.SetTargets(&t);
  task.PushEvent(CDeferredEventText(6).I(7).U(1).Text(), nullptr);
  task.Run();
  EXPECT_EQ(t.shop.calls, 1);
  EXPECT_EQ(task.QueuedCount(), 1);
  EXPECT_EQ(task.PendingRecords(), 1u);
  task.Run();
  EXPECT_EQ(t.shop.calls, 2);
  EXPECT_EQ(task.PendingRecords(), 0u);
}

// Scheduled as the logo state does, the task delivers what a network poll
// queued in the engine frame that follows the poll, on the same thread.
TEST(NetEventTaskEngine, DeliversInTheEngineFrameAfterThePoll) {
  CGameCallLog log;
  CRecordingEventTargets targets{log};
  targets.open = {S::Backpack};
  CNetEventTask task;
  task.SetTargets(&targets);
  TestApp app;
  int polls = 0;
  size_t deliveredAtPoll = 0;
  app.beforeGameFrames = [&] {
    deliveredAtPoll = log.lines.size();
    task.PushEvent(CDeferredEventText(6).I(7).U(100 + polls++).Text(), nullptr);
  };
  ASSERT_GT(BREL_ScheduleTaskS(BREL_TASK_FRAME, &task, 0, 0, 1, nullptr), 0);
  EXPECT_EQ(app.RunFrames(2), 2);
  EXPECT_EQ(deliveredAtPoll, 1u);  // the first event was not delivered inside its poll
  EXPECT_EQ(log.lines, (Lines{"Backpack.OnGameDropItemOK(7,100)", "Backpack.OnGameDropItemOK(7,101)"}));
  task.Terminate(true);
}

}  // namespace
