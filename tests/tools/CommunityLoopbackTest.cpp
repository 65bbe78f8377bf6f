// Two clients on the real screens against the loopback test server's
// community relay: they chat, befriend each other, send each other mail
// with a gift and read their club's board and member list. The second
// client is a forked copy of the first's program objects that logs in with
// the other account; the two wait for each other through marker files.
// Every wait is bounded.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "Engine/gui/GuiQuery.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "Source/gui/GlobalGUIAccess.h"
#include "Source/gui/community/CommunityFixture.h"
#include "gui/community/ChatPanel.h"
#include "gui/community/StageClub.h"
#include "gui/community/StageFriendList.h"
#include "gui/community/StageMailbox.h"
#include "net/client/GameClient.h"
#include "system/GameClientScreens.h"
#include "net/lockstep/MatchComm.h"
#include "tools/TestServerProcess.h"

namespace {

using BRELGUIX::CWidget;
using testserver::kServer;

std::string ReadScenario() {
  return testserver::ReadFile(std::string(YB_SOURCE_DIR) + "/tools/testserver/scenarios/community.scn");
}

struct SSide {
  const char* tag;
  const char16_t* account;
  const char16_t* password;
  int32_t character;
  const char16_t* name;
  int32_t other;
  const char16_t* otherName;
  uint32_t gift;        // the owned item this side gives
  uint32_t giftItem;    // its catalogue id
  uint32_t received;    // the one it receives
};

const SSide kA{"a", u"tester", u"letmein", 7001, u"Striker", 8001, u"Keeper", 9001, 3001, 9002};
const SSide kB{"b", u"second", u"pass2", 8001, u"Keeper", 7001, u"Striker", 9002, 3002, 9001};

class CommunityLoopbackTest : public CommunityTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
    CommunityTest::SetUp();
    comm = new CMatchComm();
    InstallGameClientScreens();
    new CGameClient();
    comm->Init(g_pGameClient);
    g_pGameClient->m_bGameReady = 1;
    for (uint32_t id : {3001u, 3002u}) {
      auto item = std::make_unique<SItemRecord>();
      item->Index = static_cast<int32_t>(id);
      item->Name = id == 3001 ? "Gift ball" : "Gift boots";
      item->Type = 15;
      item->CanExchange = true;
      data->m_apItems.Put(std::move(item));
    }
  }
  // The first account's client, its character the club's leader, logged in
  // alone; the club screen takes results.
  void LogInAsLeader() {
    Character(kA.character, kA.name, 501, 4);
    Stage<CStageClub>(GUI_STAGE_CLUB)->AcceptResults(true);
    g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
    g_pGameClient->Login(kA.account, kA.password, nullptr);
    ASSERT_TRUE(Wait([] { return g_pGameClient->IsLoggedIn(); })) << server.Log();
  }
  void TearDown() override {
    delete g_pGameClient;
    g_pGameClient = nullptr;
    delete comm;
    g_pMatchComm = nullptr;
    server.Stop();
    CommunityTest::TearDown();
  }

  // One client's whole run; 0 when every step passed, else the step that
  // did not.
  int Run(const SSide& s);

  bool Wait(const std::function<bool()>& done, int ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      g_pGameClient->SyncFrame();
      for (int slot : {GUI_STAGE_FRIENDLIST, GUI_STAGE_MAILBOX, GUI_STAGE_CLUB})
        if (gui->IsStageVisible(slot)) gui->GetStage(slot)->Update();
      if (CGlobalGUITestAccess::IsPanelShown(*global, 0)) global->Update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void Tell(const SSide& s, const char* what) { std::ofstream(server.Dir() + "/" + s.tag + "-" + what) << "1"; }
  bool Heard(const SSide& s, const char* what) {
    const SSide& o = s.character == kA.character ? kB : kA;
    return Wait([&] { return std::filesystem::exists(server.Dir() + "/" + o.tag + "-" + what); }, 60000);
  }
  void Close(int slot) {
    gui->SetStageFlag(slot, false);
    gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
    gui->RefreshStages();
  }
  bool ViewHas(const char* view, const std::string& line) {
    for (const auto& l : global->GetChatPanel()->ViewLines(view))
      if (yb::Utf16ToUtf8(l.text) == line) return true;
    return false;
  }
  template <class T>
  T* Stage(int slot) {
    return dynamic_cast<T*>(gui->GetStage(slot));
  }

  testserver::ServerProcess server{"yb-community"};
  CMatchComm* comm = nullptr;
};

int CommunityLoopbackTest::Run(const SSide& s) {
  // Logged in with the character's record as the character screen leaves it.
  Character(s.character, s.name, 501, s.character == kA.character ? 4 : 0);
  Own(s.gift, s.giftItem, 1, 15, 100);
  data->m_Account.m_CurChannel.m_uChannelNumber = 1;
  Stage<CStageClub>(GUI_STAGE_CLUB)->AcceptResults(true);
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(s.account, s.password, nullptr);
  if (!Wait([] { return g_pGameClient->IsLoggedIn(); })) return 1;
  Tell(s, "in");
  if (!Heard(s, "in")) return 2;

  // Chat: the first says hello, the second answers; both see both lines.
  CChatPanel* chat = global->GetChatPanel();
  chat->SetPlacement(CChatPanel::PLACE_ROOMLIST);
  global->ShowPanel(0, true);
  const std::string hello = "[Striker]:>hello keeper", reply = "[Keeper]:>hi striker";
  if (s.character == kA.character) {
    CWidget("gui_chat_input").SetTextW(u"hello keeper");
    if (!GuiQuery::Click("gui_chat_button_send")) return 3;
  } else {
    if (!Wait([&] { return ViewHas("gui_chat_output_n", hello); })) return 4;
    CWidget("gui_chat_input").SetTextW(u"hi striker");
    if (!GuiQuery::Click("gui_chat_button_send")) return 5;
  }
  if (!Wait([&] { return ViewHas("gui_chat_output_n", hello) && ViewHas("gui_chat_output_n", reply); })) return 6;
  global->ShowPanel(0, false);

  // Friends: each registers the other's name on the friend list.
  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  auto* friends = Stage<CStageFriendList>(GUI_STAGE_FRIENDLIST);
  CWidget("gui_friendlist_register_text").SetTextW(s.otherName);
  friends->Update();
  if (!GuiQuery::Click("gui_friendlist_register")) return 7;
  if (!Wait([&] { return friends->GetRelation(static_cast<uint32_t>(s.other)) == CStageFriendList::FRIEND; })) return 8;
  friends->Update();
  if (GuiQuery::GetTextW("gui_friendlist_list_name0") != s.otherName) return 9;
  if (GuiQuery::GetTextW("gui_message_text") != Text(1501)) return 10;
  Close(GUI_STAGE_FRIENDLIST);
  Tell(s, "friends");
  if (!Heard(s, "friends")) return 11;

  // Mail: each sends its gift to the other as it is offered from the backpack.
  auto* mailbox = Stage<CStageMailbox>(GUI_STAGE_MAILBOX);
  gui->OpenStage(GUI_STAGE_MAILBOX, 5);
  mailbox->OpenSendItem(s.gift, 15);
  CWidget("gui_mailbox_senditem_friendlist").SetTextW(s.otherName);
  CWidget("gui_mailbox_senditem_item_text").SetTextW(u"a present for you");
  mailbox->UpdateSendButtons();
  if (!GuiQuery::Click("gui_mailbox_senditem_item_send")) return 12;
  if (!Wait([&] { return Me().m_mapInventory.count(s.gift) == 0; })) return 13;
  if (GuiQuery::GetTextW("gui_message_text") != Text(2721)) return 14;
  Close(GUI_STAGE_MAILBOX);

  // The other's mail: the notice starts the new-mail task, whose fifth run
  // (the engine's time task) asks for the list.
  if (!Wait([&] { return mailbox->NewMail().Countdown() > 0; })) return 15;
  for (int run = 0; run < 5; ++run) mailbox->NewMail().Execute();
  if (!Wait([&] { return mailbox->PlayerMails().size() == 1; })) return 16;
  const SMailInfo& mail = mailbox->PlayerMails().front();
  if (mail.m_iKind != CStageMailbox::PLAYER_GIFT || mail.m_strSender != s.otherName || mail.m_bRead) return 17;
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  if (GuiQuery::GetTextW("gui_mailbox_name0_text") != s.otherName) return 18;
  if (!GuiQuery::Click("gui_mailbox_list_read0")) return 19;
  if (!Wait([&] { return Me().m_mapInventory.count(s.received) == 1 && mailbox->ReceivedItem() == s.received; }))
    return 20;
  if (GuiQuery::GetTextW("gui_mailbox_reciveitem_from") != s.otherName) return 21;
  if (GuiQuery::GetText("gui_mailbox_reciveitem_item_name") != (s.received == 9001 ? "Gift ball" : "Gift boots"))
    return 22;
  Close(GUI_STAGE_MAILBOX);
  Tell(s, "mail");
  if (!Heard(s, "mail")) return 23;

  // The club: its information, its member list and a note the first posts.
  auto* club = Stage<CStageClub>(GUI_STAGE_CLUB);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  if (!Wait([&] { return club->Members().size() == 2 && !club->ClubInfos().at(501).Name().empty(); })) return 24;
  if (GuiQuery::GetTextW("gui_club_name") != u"Lions") return 25;
  Tell(s, "club");
  if (!Heard(s, "club")) return 26;
  const std::u16string note = u"Training at six";
  if (s.character == kA.character) {
    if (!GuiQuery::Click("gui_club_club_right_msg_add")) return 27;
    club->Update();
    CWidget("gui_club_club_right_msg_newmsg_edit").SetTextW(note);
    if (!GuiQuery::Click("gui_club_club_right_msg_newmsg_ok")) return 28;
  }
  if (!Wait([&] { return club->Notes().size() == 1; })) return 29;
  club->Update();
  if (GuiQuery::GetTextW("gui_club_club_right_msg_normal0_msg").find(note) == std::u16string::npos) return 30;
  if (GuiQuery::GetTextW("gui_club_club_right_msg_normal0_msg").find(u"Striker") != 0) return 31;
  if (!GuiQuery::Click("gui_club_club_right_lab1")) return 32;
  club->Update();
  if (GuiQuery::GetTextW("gui_club_memberlist_01_name") != u"Striker") return 33;
  if (GuiQuery::GetTextW("gui_club_memberlist_02_name") != u"Keeper") return 34;
  if (GuiQuery::GetTextW("gui_club_memberlist_01_rank") != Text(6105)) return 35;

  // The club's official channel: the leader's line comes back to him and
  // the link stays up; the member without the officers' right sees nothing.
  const std::u16string officers = u"officers only";
  if (s.character == kA.character) {
    g_pGameClient->SendChatType5(501, reinterpret_cast<const uint8_t*>(officers.data()),
                                 static_cast<uint8_t>(officers.size() * 2));
    const auto heard = [&] {
      for (const auto& l : global->GetChatPanel()->ViewLines("gui_chat_output_co"))
        if (l.text.find(officers) != std::u16string::npos) return true;
      return false;
    };
    if (!Wait(heard)) return 37;
  }
  Tell(s, "official");
  if (!Heard(s, "official")) return 38;
  if (!g_pGameClient->IsLoggedIn()) return 39;
  if (s.character == kB.character && !global->GetChatPanel()->ViewLines("gui_chat_output_co").empty()) return 40;
  Tell(s, "done");
  if (!Heard(s, "done")) return 36;
  return 0;
}

}  // namespace

// One client's friend list and club actions that the relay answers: every
// one keeps the link up and ends in its answer, none leaves the friend
// list's buttons waiting.
TEST_F(CommunityLoopbackTest, FriendAndClubActionsAreAnswered) {
  ASSERT_TRUE(server.Start(ReadScenario(), 60000));
  data->m_Guild.m_mapGuildDuty[4] = 0x1FFF7;
  data->m_Guild.m_mapGuildDuty[3] = 0x1078F;
  ASSERT_NO_FATAL_FAILURE(LogInAsLeader());

  // Friends: delete one, refuse an unknown name, block a friend; the
  // buttons come back after each answer.
  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  auto* friends = Stage<CStageFriendList>(GUI_STAGE_FRIENDLIST);
  const auto idle = [&] {
    CWidget("gui_friendlist_register_text").SetTextW(u"x");
    friends->Update();
    return GuiQuery::IsEnabled("gui_friendlist_list_option") && GuiQuery::IsEnabled("gui_friendlist_register");
  };
  const uint32_t keeper = static_cast<uint32_t>(kB.character);
  friends->RequestAddFriendByName(kB.name, false);
  ASSERT_TRUE(Wait([&] { return friends->GetRelation(keeper) == CStageFriendList::FRIEND; })) << server.Log();
  friends->RequestDelFriend(keeper, false);
  EXPECT_TRUE(Wait([&] { return friends->GetRelation(keeper) == CStageFriendList::NONE; })) << server.Log();
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(1513));
  EXPECT_TRUE(idle());
  // The refusal names its reason; a name typed in other letter case with
  // a blank around it still finds the character.
  friends->RequestAddFriendByName(u"Nobody", false);
  const std::u16string noPlayer = CStageFriendList::RefusalText(1510, CStageFriendList::REFUSED_NO_PLAYER, u"Nobody");
  EXPECT_NE(noPlayer, Text(1510));
  EXPECT_TRUE(Wait([&] { return GuiQuery::GetTextW("gui_message_text") == noPlayer; })) << server.Log();
  EXPECT_TRUE(idle());
  friends->RequestAddFriendByName(u"keeper ", false);
  ASSERT_TRUE(Wait([&] { return friends->GetRelation(keeper) == CStageFriendList::FRIEND; })) << server.Log();
  friends->RequestAddEnemy(keeper, false);
  EXPECT_TRUE(Wait([&] { return friends->GetRelation(keeper) == CStageFriendList::BLOCKED; })) << server.Log();
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(1504));
  EXPECT_TRUE(idle());
  Close(GUI_STAGE_FRIENDLIST);

  // The club: a note written and deleted, the comment changed, an
  // attribute raised for club coins, disbanding started and cancelled, the
  // leadership handed on.
  auto* club = Stage<CStageClub>(GUI_STAGE_CLUB);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  ASSERT_TRUE(Wait([&] { return club->Members().size() == 2 && club->ClubInfos().count(501) != 0; })) << server.Log();
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_add"));
  club->Update();
  CWidget("gui_club_club_right_msg_newmsg_edit").SetTextW(u"Training at six");
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_newmsg_ok"));
  ASSERT_TRUE(Wait([&] { return club->Notes().size() == 1; })) << server.Log();
  club->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_normal0_x"));
  EXPECT_TRUE(Wait([&] { return club->Notes().empty(); })) << server.Log();

  const std::u16string comment = u"Nice club, we train at six";
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_info_change"));
  club->Update();
  CWidget("gui_club_change_club_explain_info").SetTextW(comment);
  ASSERT_TRUE(GuiQuery::Click("gui_club_change_club_explain_ok"));
  EXPECT_TRUE(Wait([&] { return club->ClubInfos().at(501).comment == comment; })) << server.Log();
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(6125));

  // Attribute 1 to level 1 costs its club price of level 1 (100 coins).
  const uint8_t raised[8] = {0, 1, 0, 0, 0, 0, 0, 0}, above[8] = {0, 2, 0, 0, 0, 0, 0, 0};
  g_pGameClient->SendGuildPowerChange(501, 0x2, raised);
  EXPECT_TRUE(Wait([&] { return club->ClubInfos().at(501).Attribute(1) == 1; })) << server.Log();
  EXPECT_EQ(club->ClubInfos().at(501).Coins(), 4900u);
  // Above the level's maximum (1) it is refused and nothing changes.
  g_pGameClient->SendGuildPowerChange(501, 0x2, above);
  EXPECT_TRUE(Wait([&] { return GuiQuery::GetTextW("gui_message_text") == Text(6637); })) << server.Log();
  EXPECT_EQ(club->ClubInfos().at(501).Attribute(1), 1);

  g_pGameClient->SendGuildDisband(501);
  EXPECT_TRUE(Wait([&] { return club->ClubInfos().at(501).Disbanding() == 10000.0; })) << server.Log();
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(6133));
  g_pGameClient->SendGuildCancelDisband(501);
  EXPECT_TRUE(Wait([&] { return club->ClubInfos().at(501).Disbanding() == 0.0; })) << server.Log();
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(6134));

  // In the club's uniform the character shows as others see him (his
  // member card, his room places) the club's own piece where it bought one
  // (the blue jersey), the default club uniform elsewhere (boots 1401 over
  // his own 1402), and his own hair and face, which neither names.
  g_pGameClient->SendGuildClothBuy(501, 2, 1202);
  EXPECT_TRUE(Wait([&] { return club->ClubInfos().at(501).Uniform(1, 2) == 1202; })) << server.Log();
  g_pGameClient->SendGuildClothEquip(1);
  EXPECT_TRUE(Wait([&] { return Me().m_aData[1081] == 1; })) << server.Log();
  club->ShowMemberInfo(kA.character);
  ASSERT_TRUE(Wait([&] { return club->Cards().count(kA.character) != 0; })) << server.Log();
  const uint8_t* look = club->Cards().at(kA.character).online.data() + CStageClub::kOnlineLookOffset;
  uint32_t worn[5];
  for (size_t i = 0; i < 5; ++i) worn[i] = yb::LoadLE<uint32_t>(look + 4 * i);
  EXPECT_EQ(std::vector<uint32_t>(worn, worn + 5), (std::vector<uint32_t>{1103, 1801, 1202, 1301, 1401}));

  g_pGameClient->SendGuildChangeLeader(501, kB.name);
  const auto classOf = [&](int32_t character) {
    for (const SClubMemberInfo& m : club->Members())
      if (m.CharacterId() == character) return m.Class();
    return -1;
  };
  EXPECT_TRUE(Wait([&] { return classOf(kB.character) == 4 && classOf(kA.character) == 3; })) << server.Log();
  EXPECT_TRUE(g_pGameClient->IsLoggedIn());
  const std::string log = server.Log();
  EXPECT_NE(log.find("club 501 board message 1 deleted by 7001"), std::string::npos) << log;
  EXPECT_NE(log.find("club 501 led by 8001 now, 7001 an officer"), std::string::npos) << log;
}

TEST_F(CommunityLoopbackTest, TwoClientsChatBefriendMailGiftsAndReadTheirClub) {
  ASSERT_TRUE(server.Start(ReadScenario(), 120000));
  const pid_t child = fork();
  if (child == 0) _exit(Run(kB));
  ASSERT_GT(child, 0);
  EXPECT_EQ(Run(kA), 0) << server.Log();
  EXPECT_EQ(testserver::WaitChild(child, std::chrono::steady_clock::now() + std::chrono::seconds(90)), 0)
      << server.Log();
  const std::string log = server.Log();
  EXPECT_NE(log.find("mail 1 from"), std::string::npos);
  EXPECT_NE(log.find("gift 9001 of mail"), std::string::npos);
  EXPECT_NE(log.find("gift 9002 of mail"), std::string::npos);
  EXPECT_NE(log.find("club 501 board message 1 by 7001"), std::string::npos);
  EXPECT_NE(log.find("club official chat from 7001 to club 501"), std::string::npos);
  EXPECT_EQ(log.find("refused package"), std::string::npos);
}

// A person playing alone: a third account's player whom the server holds
// on line, with no client of his, is found by name and added as a friend
// on line; the club's information counts its members' wins (line 7), and
// each member's record carries his own.
TEST_F(CommunityLoopbackTest, APlayerHeldOnLineIsAddedByNameAndTheClubCountsItsWins) {
  const std::string scenario = ReadScenario() +
                               "character 7001 wins 6\ncharacter 8001 wins 2\n"
                               "extra_account third pass3 9501 -1 -1\n"
                               "character 9501 name Rover exp 2200 wins 8\non_line 9501\n";
  ASSERT_TRUE(server.Start(scenario, 60000));
  ASSERT_NO_FATAL_FAILURE(LogInAsLeader());

  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  auto* friends = Stage<CStageFriendList>(GUI_STAGE_FRIENDLIST);
  friends->RequestAddFriendByName(u"rover", false);
  uint8_t online = 0;
  ASSERT_TRUE(Wait([&] { return friends->GetRelation(9501, &online) == CStageFriendList::FRIEND; })) << server.Log();
  EXPECT_EQ(online, 1);
  friends->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_friendlist_list_name0"), u"Rover");
  // Keeper, of the second account, has no client here: not on line.
  friends->RequestAddFriendByName(kB.name, false);
  ASSERT_TRUE(Wait([&] { return friends->GetRelation(8001, &online) == CStageFriendList::FRIEND; })) << server.Log();
  EXPECT_EQ(online, 0);
  Close(GUI_STAGE_FRIENDLIST);

  auto* club = Stage<CStageClub>(GUI_STAGE_CLUB);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  ASSERT_TRUE(Wait([&] { return club->ClubInfos().count(501) != 0 && !club->ClubInfos().at(501).Name().empty(); }))
      << server.Log();
  EXPECT_EQ(yb::LoadLE<uint32_t>(club->ClubInfos().at(501).base.data() + 184), 8u);
  // Each member's record carries his own wins (the member information page).
  ASSERT_TRUE(Wait([&] { return club->Members().size() == 2; })) << server.Log();
  for (const SClubMemberInfo& m : club->Members())
    EXPECT_EQ(yb::LoadLE<uint32_t>(m.raw.data() + 100), m.CharacterId() == kA.character ? 6u : 2u);
}
