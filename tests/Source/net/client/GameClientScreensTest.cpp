// What the game client reaches in the running program, over a built GUI
// state: server texts on the GUI state's message box and the chat panel,
// the wait bits, invitations' routing, and the screens not built yet
// reported once each. Payloads go in through the registered callbacks.
#include "system/GameClientScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Engine/gui/GuiQuery.h"
#include "InventoryTestSupport.h"
#include "Source/gui/GuiStateFixture.h"
#include "data/GameDataManager.h"
#include "gui/community/ChatPanel.h"
#include "gui/community/StageClub.h"
#include "gui/community/StageFriendList.h"
#include "gui/shop/StageLottery.h"
#include "mode/GameMode.h"
#include "mode/MissionMode.h"
#include "mode/PracticeMode.h"
#include "mode/QuestMode.h"
#include "net/client/GameClient.h"
#include "net/client/NetEventTask.h"
#include "net/transport/MessageEmit.h"

using invtest::Deliver;
using invtest::Payload;

namespace {

class GameClientScreensTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    SGuiServices s = GuiServices();
    s.GetResString = [](int id) -> std::u16string {
      switch (id) {
        case 212: return u"Error : connect error";
        case 217: return u"An unknown error has occurred while processing WSASocket(%d).";
        case 604: return u"You don't have enough coins or full stars.";
        default: return u"";
      }
    };
    SetGuiServices(s);
    InstallGameClientScreens();
    client = new CGameClient();
    client->m_bGameReady = 1;
    gui->m_bActive = true;
  }
  void TearDown() override {
    delete client;
    g_pGameClient = nullptr;
    // The modes the tests build on the stack leave their global pointers set.
    g_pGameMode = nullptr;
    g_pMissionMode = nullptr;
    g_pQuestMode = nullptr;
    g_pPracticeMode = nullptr;
    GuiStateTest::TearDown();
  }
  int Count(const std::string& part) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  CGameClient* client = nullptr;
};

TEST_F(GameClientScreensTest, ServerTextsReachTheMessageBoxAndTheChatPanel) {
  // A connection error in the game: string 212 as a system message.
  client->OnConnectionError();
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"), "Error : connect error");
  // A socket error without its own text: 217 with the number in place of
  // its one field, never used as a format.
  client->OnConnectFailed(10061);
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"),
            "An unknown error has occurred while processing WSASocket(10061).");
  // A renewal refused (0x8035), in through its callback: string 604.
  Deliver(0x8035, Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 1).At<int16_t>(12, 2));
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"), "You don't have enough coins or full stars.");

  // A chat line (0x303c) lands in the chat panel's output.
  CChatPanel* chat = g_pGlobalGUI->GetChatPanel();
  ASSERT_NE(chat, nullptr);
  const size_t before = chat->GetOutputLineCount();
  Deliver(0x303c, Payload().At<uint32_t>(4, 42).Text(8, u"Ann").At<uint8_t>(0x48, 1).At<uint8_t>(0x49, 3)
                      .Text(0x4c, u"hello"));
  EXPECT_EQ(chat->GetOutputLineCount(), before + 1);
}

TEST_F(GameClientScreensTest, ItemRepliesClearTheGuiStatesWaitBits) {
  gui->m_nFlags |= kGuiWaitItem | kGuiWaitBuy;
  // A level-up refusal (0x8032) clears the item wait one engine frame later.
  Deliver(0x8032, Payload().At<uint32_t>(4, 1).At<int16_t>(8, 2));
  client->EventTask()->Run();
  EXPECT_EQ(gui->m_nFlags & kGuiWaitItem, 0u);
  EXPECT_NE(gui->m_nFlags & kGuiWaitBuy, 0u);
}

TEST_F(GameClientScreensTest, DeferredResultsLookAtTheOpenScreensOfTheGuiState) {
  // A level-up result reaches the level-up screen only while its slot is open.
  Deliver(0x8031, Payload().At<uint32_t>(4, 1).At<int16_t>(8, 2).At<uint16_t>(10, 3));
  client->EventTask()->Run();
  EXPECT_EQ(Count("LevelUp OK!"), 0);
  gui->SetStageFlag(GUI_STAGE_TC, true);
  Deliver(0x8031, Payload().At<uint32_t>(4, 1).At<int16_t>(8, 2).At<uint16_t>(10, 3));
  client->EventTask()->Run();
  EXPECT_EQ(Count("LevelUp OK!"), 1);

  // A buy refusal goes to the screen of the GUI state's shop kind.
  SAccountData account;
  account.m_Record.SetCharacterId(0, 7);
  client->SetAccountData(&account, nullptr, nullptr);
  gui->m_nShopKind = kShopKindLottery;
  auto* lottery = dynamic_cast<CStageLottery*>(gui->GetStage(GUI_STAGE_LOTTERY));
  ASSERT_NE(lottery, nullptr);
  Deliver(0x8006, Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 1202).At<int16_t>(12, 3));
  client->EventTask()->Run();
  EXPECT_EQ(lottery->DrumState(), CStageLottery::kFailed);
  EXPECT_TRUE(Logged("Lottery error!ErrorID:3 ItemID:1202"));
}

TEST_F(GameClientScreensTest, ScreensNotBuiltYetAreReportedOnceEach) {
  // The lobby's entry refusal twice.
  for (int i = 0; i < 2; ++i) Deliver(0x200e, Payload().At<uint8_t>(0, 4));
  EXPECT_EQ(Count("The lobby screen is not built yet"), 1);
}

TEST_F(GameClientScreensTest, TheBalanceReachesTheAccountThroughTheMenuBar) {
  CGameDataManager data;
  data.m_Account.m_iCurCharacter = 0;
  // Coins, star points, full stars; -1 keeps a balance.
  Deliver(0x80e2, Payload().At<uint32_t>(4, 1).At<uint32_t>(8, 2).At<uint32_t>(12, 3));
  Deliver(0x80e2, Payload().At<uint32_t>(4, 0xFFFFFFFFu).At<uint32_t>(8, 20).At<uint32_t>(12, 0xFFFFFFFFu));
  EXPECT_EQ(data.m_Account.m_Record.GetCoins(), 1);
  EXPECT_EQ(yb::LoadLE<int32_t>(data.m_Account.m_aCharacters[0].m_aData + 104), 20);
  EXPECT_EQ(yb::LoadLE<uint16_t>(data.m_Account.m_aCharacters[0].m_aData + 110), 3);
  EXPECT_EQ(Count("The main menu bar is not built yet"), 0);
  g_pGameDataManager = nullptr;
}

}  // namespace

namespace {

TEST_F(GameClientScreensTest, TheSelfBalanceReachesTheMenuBarAndTheAccount) {
  // Read before the shared tables are first built: building them sets the pointer.
  CGameDataManager* const current = g_pGameDataManager;
  CGameDataManager& mgr = invtest::EmbeddedData::Get();
  const SAccountData saved = mgr.m_Account;
  g_pGameDataManager = &mgr;
  mgr.m_Account.m_iCurCharacter = 0;
  // Coins 4321, star points untouched (-1), full stars 12.
  Deliver(0x80e2, Payload().At<uint32_t>(4, 4321).At<uint32_t>(8, 0xFFFFFFFFu).At<uint32_t>(12, 12));
  EXPECT_EQ(mgr.m_Account.m_Record.GetCoins(), 4321);
  EXPECT_EQ(yb::LoadLE<uint16_t>(mgr.m_Account.m_aCharacters[0].m_aData + 110), 12);
  EXPECT_EQ(Count("The main menu bar is not built yet"), 0);
  mgr.m_Account = saved;
  g_pGameDataManager = current;
}

}  // namespace

TEST_F(GameClientScreensTest, CommunityRepliesReachTheBuiltScreens) {
  // A friend added (0x3033) lands in the friend list's relation map.
  auto* friends = dynamic_cast<CStageFriendList*>(gui->GetStage(GUI_STAGE_FRIENDLIST));
  ASSERT_NE(friends, nullptr);
  Deliver(0x3033, Payload().At<uint32_t>(8, 8001).Text(12, u"Keeper").At<uint8_t>(0x4c, 0).At<uint32_t>(0x50, 0));
  EXPECT_EQ(friends->GetRelation(8001), CStageFriendList::FRIEND);
  EXPECT_EQ(friends->FindRelation(8001)->m_strName, u"Keeper");
  // The list of all clubs (0x80cc) lands in the club screen.
  auto* club = dynamic_cast<CStageClub*>(gui->GetStage(GUI_STAGE_CLUB));
  ASSERT_NE(club, nullptr);
  Deliver(0x80cc, Payload().At<uint32_t>(4, 1).At<int32_t>(8, 501).Text(12, u"Lions").At<uint8_t>(8 + 187, 0));
  EXPECT_EQ(club->GetClubName(501), u"Lions");
  EXPECT_EQ(Count("The friend list is not built yet"), 0);
  EXPECT_EQ(Count("The mailbox is not built yet"), 0);
}

// The paid quest end (0x8082) of the current quest reaches the quest mode,
// whose match asks for the character record once; the normal, mission and
// quest modes take the replies for a running mode while they are entered.
TEST_F(GameClientScreensTest, TheQuestAndMissionModesTakeTheirReplies) {
  struct CRefreshClient : IQuestClient {
    int requests = 0;
    int32_t CurrentCharacterId() override { return 7; }
    int32_t OnlineFrames() override { return 0; }
    void SendQuestStart(int32_t, int32_t) override {}
    void SendQuestUpdate(int32_t, int32_t, int32_t) override {}
    void SendQuestFailed(int32_t, int32_t) override {}
    void SendQuestGiveUp(int32_t, int32_t) override {}
    void RequestCharacterData() override { ++requests; }
  } quests;
  CQuestMode quest;
  CMissionMode mission;
  CGameMode normal;
  quest.SetClient(&quests);
  quest.m_nQuestId = 4;
  CClientWorldView world;
  EXPECT_EQ(world.RunningMode(kModeQuest), nullptr);
  EXPECT_EQ(world.RunningMode(kModeMission), nullptr);
  EXPECT_EQ(world.RunningMode(kModeNormal), nullptr);
  quest.EnterMatch();
  mission.EnterMatch();
  normal.EnterMatch();
  EXPECT_EQ(world.RunningMode(kModeQuest), static_cast<IGameModeView*>(&quest));
  EXPECT_EQ(world.RunningMode(kModeMission), static_cast<IGameModeView*>(&mission));
  EXPECT_EQ(world.RunningMode(kModeNormal), static_cast<IGameModeView*>(&normal));
  const auto payEnd = [](uint32_t questId) {
    Deliver(0x8082, Payload().At<uint32_t>(4, questId).At<uint32_t>(8, 7).At<uint8_t>(12, 0));
  };
  payEnd(3);  // another quest's
  EXPECT_EQ(quests.requests, 0);
  payEnd(4);
  payEnd(4);
  EXPECT_EQ(quests.requests, 1);
  EXPECT_TRUE(Logged("OnQuestPayEnd:char:7, serverid:4, clientid:4"));
  EXPECT_EQ(Count("The quest mode is not built yet"), 0);
  quest.ExitMatch();
  mission.ExitMatch();
  normal.ExitMatch();
  EXPECT_EQ(world.RunningMode(kModeQuest), nullptr);
  EXPECT_EQ(world.RunningMode(kModeMission), nullptr);
}

// A closed connection during practice reaches the practice mode, and the
// item replies of a running match reach the running mode.
TEST_F(GameClientScreensTest, ThePracticeAndTheRunningMatchTakeTheirReplies) {
  CPracticeMode practice;
  CGameMode normal;
  CNotBuiltScreens screens;
  CClientWorldView world;
  CClientEventTargets targets(screens);
  EXPECT_EQ(world.RunningMode(kModePractice), nullptr);
  EXPECT_EQ(targets.RunningMode(), nullptr);
  practice.EnterMatch();
  ASSERT_EQ(world.RunningMode(kModePractice), static_cast<IGameModeView*>(&practice));
  world.RunningMode(kModePractice)->OnDisconnected(0);
  EXPECT_EQ(practice.Result(), kResultDisconnected);
  EXPECT_EQ(practice.NoticeId(), 230);
  practice.ExitMatch();
  EXPECT_EQ(Count("The practice mode is not built yet"), 0);
  // Read before the shared tables are first built: building them sets the pointer.
  CGameDataManager* const current = g_pGameDataManager;
  CGameDataManager& mgr = invtest::EmbeddedData::Get();
  g_pGameDataManager = &mgr;
  const GameModeKind kind = mgr.m_eGameModeKind;
  mgr.m_eGameModeKind = static_cast<GameModeKind>(kModeNormal);
  normal.EnterMatch();
  EXPECT_NE(targets.RunningMode(), nullptr);
  normal.ExitMatch();
  EXPECT_EQ(targets.RunningMode(), nullptr);
  mgr.m_eGameModeKind = kind;
  g_pGameDataManager = current;
}

// A kick-out from the server (0x2020) during a practice, a mission or a
// quest ends that mode with reason 3, as it ends the normal match; the
// mode's exit then takes the single-player room back to the menus.
TEST_F(GameClientScreensTest, AKickOutEndsEveryRunningMode) {
  CPracticeMode practice;
  CMissionMode mission;
  CQuestMode quest;
  CGameMode normal;
  CGameDataManager* const current = g_pGameDataManager;
  CGameDataManager& mgr = invtest::EmbeddedData::Get();
  g_pGameDataManager = &mgr;
  const GameModeKind kind = mgr.m_eGameModeKind;
  const struct {
    int kind;
    CGameModeBase* mode;
  } cases[] = {{kModePractice, &practice}, {kModeMission, &mission}, {kModeQuest, &quest}, {kModeNormal, &normal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    mgr.m_eGameModeKind = static_cast<GameModeKind>(c.kind);
    c.mode->EnterMatch();
    client->m_bKickedOut = 0;
    Deliver(0x2020, Payload().At<uint16_t>(4, 1000));
    EXPECT_EQ(c.mode->Result(), kResultKicked);
    EXPECT_EQ(client->m_bKickedOut, 1);
    c.mode->ExitMatch();
  }
  // A kick-out with no mode running only marks the client.
  client->m_bKickedOut = 0;
  Deliver(0x2020, Payload().At<uint16_t>(4, 1000));
  EXPECT_EQ(client->m_bKickedOut, 1);
  EXPECT_EQ(Count("mode is not built yet"), 0);
  mgr.m_eGameModeKind = kind;
  g_pGameDataManager = current;
}
