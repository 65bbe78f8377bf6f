// The friend list: the relation map kept from the server's results, the
// one-request-at-a-time rule with its two-step changes, the screen's rows
// and register box, and the status blocks bounded by their stated length.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Platform/TextConvert.h"
#include "Source/gui/community/CommunityFixture.h"
#include "gui/community/ChatPanel.h"
#include "gui/front/FrontClient.h"
#include "gui/GuiCharacter.h"
#include "gui/community/StageClub.h"
#include "gui/community/StageFriendList.h"
#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"

namespace {

using BRELGUIX::CWidget;

class CRecordingFriendClient : public IFriendListClient {
 public:
  void SendAddFriend(uint32_t p) override { sent.push_back("add " + std::to_string(p)); }
  void SendAddFriendByName(const std::u16string& n) override { sent.push_back("add " + yb::Utf16ToUtf8(n)); }
  void SendDelFriend(uint32_t p) override { sent.push_back("del " + std::to_string(p)); }
  void SendAddEnemy(uint32_t p) override { sent.push_back("block " + std::to_string(p)); }
  void SendAddEnemyByName(const std::u16string& n) override { sent.push_back("block " + yb::Utf16ToUtf8(n)); }
  void SendDelEnemy(uint32_t p) override { sent.push_back("release " + std::to_string(p)); }
  void SendChangeComment(bool f, uint32_t p, const std::u16string& c) override {
    sent.push_back(std::string(f ? "comment " : "enemy comment ") + std::to_string(p) + " '" + yb::Utf16ToUtf8(c) + "'");
  }
  void SendChangeFriendMode(uint32_t c, uint32_t f) override {
    sent.push_back("mode " + std::to_string(c) + " " + std::to_string(f));
  }
  void SendRequestOnlinePlayerData(uint32_t p) override { sent.push_back("info " + std::to_string(p)); }
  std::vector<std::string> sent;
};

// A status block: sex 1, location, channel, values, experience.
std::vector<uint8_t> Status(uint8_t location, int16_t channel, size_t size = 24) {
  std::vector<uint8_t> s(size, 0);
  s[0] = 1;
  if (size > 1) s[1] = location;
  if (size > 3) yb::StoreLE<int16_t>(s.data() + 2, channel);
  return s;
}

class StageFriendListTest : public CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    friends = dynamic_cast<CStageFriendList*>(gui->GetStage(GUI_STAGE_FRIENDLIST));
    ASSERT_NE(friends, nullptr);
    friends->SetClient(&client);
    data->m_Account.m_CurChannel.m_uChannelNumber = 1;
  }
  void TearDown() override {
    friends->SetClient(nullptr);
    CommunityTest::TearDown();
  }
  void Befriend(uint32_t id, const char16_t* name, bool online = false, uint8_t location = 0) {
    const auto s = Status(location, 1);
    friends->OnMSG_AddFriendOK(id, name, online ? 1 : 0, CNetBytes{s.data(), 24}, 24);
  }
  std::string Message() const { return GuiQuery::GetText("gui_message_text"); }

  CStageFriendList* friends = nullptr;
  CRecordingFriendClient client;
};

}  // namespace

TEST_F(StageFriendListTest, RegisteringANameSendsOneRequestAndTheResultAddsTheFriend) {
  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  CWidget("gui_friendlist_register_text").SetTextW(u"Keeper");
  friends->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_friendlist_register"));
  EXPECT_EQ(client.sent, std::vector<std::string>{"add Keeper"});
  EXPECT_EQ(friends->Pending(), CStageFriendList::FRIEND_SENT);
  // A second request while one is pending is dropped without a word.
  friends->RequestAddEnemy(99, false);
  EXPECT_EQ(client.sent.size(), 1u);
  Befriend(8001, u"Keeper", true);
  EXPECT_EQ(friends->GetRelation(8001), CStageFriendList::FRIEND);
  EXPECT_EQ(friends->Pending(), CStageFriendList::IDLE);
  EXPECT_EQ(yb::Utf8ToUtf16(Message()), Text(1501));
  EXPECT_EQ(yb::LoadLE<int32_t>(Me().m_aData + 192), 3);  // manner +3
  friends->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_friendlist_list_name0"), u"Keeper");
  EXPECT_TRUE(CWidget("gui_friendlist_register_text").GetTextW().empty());
  // Registering the own name, another character of the own account or
  // nothing is refused with a message, and so are the requests of other
  // screens for that other character, by name or by id.
  SCharacterRecord& other = data->m_Account.m_aCharacters[1];
  yb::StoreLE<int32_t>(other.m_aData, 7002);
  for (size_t i = 0; i < 6; ++i) yb::StoreLE<uint16_t>(other.m_aData + 4 + 2 * i, u"Rookie"[i]);
  other.m_iState = 1;
  for (const char16_t* name : {u"Striker", u"Rookie", u""}) {
    gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
    gui->RefreshStages();
    friends->Update();  // the last click's emptying of the box is done first
    CWidget("gui_friendlist_register_text").SetTextW(name);
    friends->Update();
    CWidget("gui_friendlist_register").SetEnabled(true);
    GuiQuery::Click("gui_friendlist_register");
    EXPECT_EQ(yb::Utf8ToUtf16(Message()), Text(*name ? 1515 : 1508));
  }
  for (bool byName : {true, false}) {
    gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
    gui->RefreshStages();
    if (byName)
      friends->RequestAddFriendByName(u"Rookie", false);
    else
      friends->RequestAddFriend(7002, false);
    EXPECT_EQ(yb::Utf8ToUtf16(Message()), Text(1515)) << byName;
    EXPECT_EQ(friends->Pending(), CStageFriendList::IDLE);
  }
  EXPECT_EQ(client.sent.size(), 1u);
}

TEST_F(StageFriendListTest, TwoStepChangesRunThroughThePendingAction) {
  Befriend(5, u"Ann");
  client.sent.clear();
  // Friend to blocked, confirmed: delete, then block on its success.
  friends->RequestAddEnemy(5, true);
  EXPECT_TRUE(friends->IsConfirmShown());
  EXPECT_TRUE(client.sent.empty());
  friends->ConfirmYes();
  EXPECT_EQ(client.sent, std::vector<std::string>{"del 5"});
  friends->OnMSG_DelFriendOK(5, u"Ann");
  EXPECT_EQ(client.sent.back(), "block 5");
  friends->OnMSG_AddEnemyOK(5, u"Ann", 0);
  EXPECT_EQ(friends->GetRelation(5), CStageFriendList::BLOCKED);
  EXPECT_EQ(friends->Pending(), CStageFriendList::IDLE);
  EXPECT_EQ(yb::Utf8ToUtf16(Message()), Text(1504));
  // Blocked to friend without confirmation: release, then the friend request.
  friends->RequestAddFriend(5, false);
  EXPECT_EQ(client.sent.back(), "release 5");
  friends->OnMSG_DelEnemyOK(5, u"Ann");
  EXPECT_EQ(client.sent.back(), "add 5");
  Befriend(5, u"Ann");
  EXPECT_EQ(friends->GetRelation(5), CStageFriendList::FRIEND);
  EXPECT_TRUE(friends->FindRelation(5)->m_strComment.empty());
  // An error result clears the pending action.
  friends->RequestAddFriend(6, false);
  friends->OnMSG_AddFriendError(0, u"");
  EXPECT_EQ(friends->Pending(), CStageFriendList::IDLE);
  EXPECT_EQ(yb::Utf8ToUtf16(Message()), Text(1510));
}

// A refused add or block says why under the common text, by the code the
// server's result carries; a code it does not know leaves the common text.
TEST_F(StageFriendListTest, ARefusalSaysItsReason) {
  struct Case {
    bool asFriend;
    uint32_t code;
    const char16_t* name;
    int head;
    const char16_t* reason;  // nullptr: the common text alone
  };
  const Case cases[] = {
      {true, 1, u"Wingr", 1510, u"There is no player named Wingr."},
      {true, 1, u"", 1510, u"There is no such player."},
      {true, 2, u"Keeper", 1510, u"That is a character of your own account."},
      {false, 1, u"Nobody", 1509, u"There is no player named Nobody."},
      {false, 3, u"Ann", 1509, u"That player is already on your list."},
      {true, 4, u"Ann", 1510, u"Your list is full."},
      {true, 77, u"Ann", 1510, nullptr},
  };
  for (const Case& c : cases) {
    gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
    gui->RefreshStages();
    if (c.asFriend) {
      friends->RequestAddFriendByName(c.name, false);
      friends->OnMSG_AddFriendError(c.code, c.name);
    } else {
      friends->RequestAddEnemyByName(c.name, false);
      friends->OnMSG_AddEnemyError(c.code, c.name);
    }
    const std::u16string want = c.reason ? Text(c.head) + u"\n" + c.reason : Text(c.head);
    EXPECT_EQ(yb::Utf8ToUtf16(Message()), want) << c.code << " " << yb::Utf16ToUtf8(c.name);
    EXPECT_EQ(friends->Pending(), CStageFriendList::IDLE);
  }
}

TEST_F(StageFriendListTest, StatusBlocksCountOnlyWithTheirStatedLength) {
  std::vector<SBrelRelationEntry> entries(3);
  const auto good = Status(2, 1), shortBlock = Status(2, 1, 20);
  entries[0].id = 3, entries[0].f84 = 1, entries[0].f85 = 1, entries[0].data = CNetBytes{good.data(), 24};
  entries[1].id = 4, entries[1].f84 = 1, entries[1].f85 = 1;  // on line but no status: off line
  entries[2].id = 9, entries[2].f84 = 0, entries[2].f85 = 1, entries[2].data = CNetBytes{good.data(), 24};
  friends->OnMSG_RelationList(3, entries.data());
  EXPECT_TRUE(friends->FindRelation(3)->m_bOnline);
  EXPECT_EQ(friends->FindRelation(3)->m_byLocation, 2);
  EXPECT_FALSE(friends->FindRelation(4)->m_bOnline);
  EXPECT_FALSE(friends->FindRelation(9)->m_bOnline);  // a blocked player is never on line
  // A hello with a 20-byte block changes nothing and posts no line.
  friends->OnMSG_RelationBye(3);
  friends->OnMSG_RelationHello(3, CNetBytes{shortBlock.data(), 20}, 20);
  EXPECT_FALSE(friends->FindRelation(3)->m_bOnline);
  // A stated 24 with fewer bytes present is no status either.
  friends->OnMSG_RelationHello(3, CNetBytes{shortBlock.data(), 20}, 24);
  EXPECT_FALSE(friends->FindRelation(3)->m_bOnline);
  friends->OnMSG_RelationHello(3, CNetBytes{good.data(), 24}, 24);
  EXPECT_TRUE(friends->FindRelation(3)->m_bOnline);
  // Display order: lobby of this channel, shop, room, match, other channel, off line.
  const auto order = friends->DisplayOrder(true);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0]->m_uPlayerId, 3u);
  EXPECT_EQ(order[1]->m_uPlayerId, 4u);
  EXPECT_FALSE(CStageFriendList::MatchFilter(*order[0], 6, 1));
}

TEST_F(StageFriendListTest, PagesOfEightAndDeletingTheLastOfAPage) {
  for (uint32_t id = 1; id <= 17; ++id) Befriend(id, u"F");
  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  for (const char* page : {"1 / 3", "2 / 3", "3 / 3"}) {
    friends->Update();
    EXPECT_EQ(GuiQuery::GetText("gui_friendlist_list_page"), page);
    GuiQuery::Click("gui_friendlist_list_arrow_r");
  }
  EXPECT_EQ(friends->FirstRow(), 16);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_friendlist_list_arrow_r"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_friendlist_list_item1"));
  // The last friend of page 3 goes: back to page 2.
  friends->RequestDelFriend(17, false);
  friends->OnMSG_DelFriendOK(17, u"F");
  EXPECT_EQ(friends->FirstRow(), 8);
}

// The info panel's figure: built from the answer's look at its node, rebuilt
// over the older one by a later answer, and gone whenever the panel is.
TEST_F(StageFriendListTest, TheInfoPanelFigureFollowsThePanel) {
  CLookResolver looks;
  SetFigureResources(&looks);
  struct Case {
    const char* name;
    std::function<void()> hide;
  } cases[] = {
      {"close button", [] { ASSERT_TRUE(GuiQuery::Click("gui_friendlist_player_close")); }},
      {"reopened", [this] { gui->OpenStage(GUI_STAGE_FRIENDLIST, 2); }},
      {"closed", [this] { friends->OnClose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrelNode* at = GiveSceneNode(*friends, "friendlist_player_node");
    gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
    std::vector<uint8_t> info(CStageFriendList::kOnlineInfoSize, 0);
    yb::StoreLE<uint32_t>(info.data(), 8001);
    for (size_t i = 0; i < 12; ++i) yb::StoreLE<uint32_t>(info.data() + 168 + 4 * i, 1000 + static_cast<uint32_t>(i));
    friends->OnMSG_OnlinePlayerData(1, 0, CNetBytes{info.data(), static_cast<uint32_t>(info.size())});
    friends->Update();
    CGuiCharacter* figure = friends->Figure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetParent(), at);
    EXPECT_EQ(figure->GetRenderLayer(), 825);
    EXPECT_EQ(figure->GetParts()[0], 1000u);
    EXPECT_EQ(figure->GetParts()[11], 1011u);
    EXPECT_EQ(figure->CurrentAnimationId(), 0);
    friends->Update();
    EXPECT_EQ(friends->Figure(), figure) << "built once per answer";
    yb::StoreLE<uint32_t>(info.data() + 168, 2000);
    friends->OnMSG_OnlinePlayerData(1, 0, CNetBytes{info.data(), static_cast<uint32_t>(info.size())});
    friends->Update();
    ASSERT_NE(friends->Figure(), nullptr);
    EXPECT_EQ(friends->Figure()->GetParts()[0], 2000u);
    EXPECT_EQ(at->GetChildCount(), 1) << "the older figure is replaced";
    c.hide();
    friends->Update();
    EXPECT_EQ(friends->Figure(), nullptr);
    EXPECT_EQ(at->GetChildCount(), 0);
  }
  SetFigureResources(nullptr);
}

// The info panel's rate and manner: the rate in whole tenths of a percent,
// the manner image by its bands.
TEST_F(StageFriendListTest, TheInfoPanelShowsRateAndMannerBands) {
  struct Case {
    int32_t games, wins, manner;
    const char* rate;
    const char* manner_image;
  } cases[] = {
      {0, 0, 0, "0%", "set:actioncoach_03  image:manner_verybad"},
      {3, 2, 30, "66.60%", "set:actioncoach_03  image:manner_bad"},
      {20, 1, 31, " 5.00%", "set:actioncoach_03  image:manner_normal"},
      {1, 1, 100, "100.00%", "set:actioncoach_03  image:manner_great"},
  };
  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    std::vector<uint8_t> info(CStageFriendList::kOnlineInfoSize, 0);
    yb::StoreLE<uint32_t>(info.data(), 8001);
    yb::StoreLE<int32_t>(info.data() + 332, c.games);
    yb::StoreLE<int32_t>(info.data() + 336, c.wins);
    yb::StoreLE<int32_t>(info.data() + 372, c.manner);
    friends->OnMSG_OnlinePlayerData(1, 0, CNetBytes{info.data(), static_cast<uint32_t>(info.size())});
    friends->Update();
    EXPECT_EQ(GuiQuery::GetText("gui_friendlist_player_rate"), c.rate);
    EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_player_manner", "Image"), c.manner_image);
  }
}

// Rank icons by experience on the rows (online players only, loaded when the
// list changes) and on the info panel with the rank's name; the player's
// club emblem and name from the club list; every icon set loaded is
// released when the screen closes.
TEST_F(StageFriendListTest, RankIconsLevelNameAndClubEmblemAreLoadedOnceAndReleased) {
  std::map<int32_t, int> loads;
  SGuiServices s;
  s.LoadItemIcon = [&loads](int32_t id, std::string& icon) {
    if (id != 100 && id != 5 && id != 6) return false;
    ++loads[id];
    icon = std::to_string(id);
    return true;
  };
  s.UnloadItemIcon = [&loads](int32_t id) { --loads[id]; };
  SetGuiServices(s);
  auto* club = dynamic_cast<CStageClub*>(gui->GetStage(GUI_STAGE_CLUB));
  ASSERT_NE(club, nullptr);
  std::vector<uint8_t> rows(188, 0);
  yb::StoreLE<int32_t>(rows.data(), 501);
  for (size_t i = 0; i < 5; ++i) yb::StoreLE<char16_t>(rows.data() + 4 + 2 * i, u"Lions"[i]);
  yb::StoreLE<int32_t>(rows.data() + 72, 0x00050006);  // front 5, back 6
  club->OnMSG_GuildList(1, CNetBytes{rows.data(), static_cast<uint32_t>(rows.size())});
  ASSERT_EQ(club->GetClubEmblem(501), 0x00050006);

  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  Befriend(8001, u"Keeper", true);
  Befriend(8002, u"Away");
  friends->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_list_emblem0", "Image"), "set:00100 image:00100");
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_list_emblem1", "Image"), "set:Default image:image");

  std::vector<uint8_t> info(CStageFriendList::kOnlineInfoSize, 0);
  yb::StoreLE<uint32_t>(info.data(), 8001);
  yb::StoreLE<int32_t>(info.data() + 424, 501);
  friends->OnMSG_OnlinePlayerData(1, 0, CNetBytes{info.data(), static_cast<uint32_t>(info.size())});
  friends->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_player_emblem", "Image"), "set:00100 image:00100");
  const SItemRecord* rank = data->GetItem(100);
  EXPECT_EQ(GuiQuery::GetText("gui_friendlist_player_level"), rank ? rank->Name.c_str() : "");
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_player_club_1", "Image"), "set:00006 image:00006");
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_player_club_0", "Image"), "set:00005 image:00005");
  EXPECT_EQ(GuiQuery::GetTextW("gui_friendlist_player_club_name"), u"Lions");
  const std::map<int32_t, int> shown = loads;
  for (int frame = 0; frame < 3; ++frame) friends->Update();
  EXPECT_EQ(loads, shown) << "nothing is loaded again while nothing changed";
  friends->OnClose();
  for (const auto& [id, n] : loads) EXPECT_EQ(n, 0) << id;
}

// The other screens (the player list) reach the relations, the friend
// requests, the whisper target and new mail through the program's front
// client, which answers from the real friend list, chat panel and mailbox.
TEST_F(StageFriendListTest, TheProgramsFrontClientUsesTheRealFriendListChatAndMailbox) {
  Befriend(8001, u"Keeper", true, 2);
  IFrontClient* front = FrontClient();
  const std::vector<SFriendRow> rows = front->Relations();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 8001u);
  EXPECT_EQ(rows[0].name, u"Keeper");
  EXPECT_TRUE(rows[0].isFriend && rows[0].online);
  EXPECT_EQ(rows[0].state, 2);
  EXPECT_EQ(front->Relation(8001), CStageFriendList::FRIEND);
  EXPECT_EQ(front->Relation(8002), CStageFriendList::NONE);
  front->RequestAddFriend(8002);
  front->RequestDelFriend(8001);  // refused while the first request is out
  EXPECT_EQ(client.sent, (std::vector<std::string>{"add 8002"}));
  front->SetWhisperTarget(u"Keeper");
  EXPECT_EQ(GuiQuery::GetTextW("gui_chat_friend_name"), u"Keeper");  // the whisper line's partner
}

// The tabs: the shown list's face is the lit one, the other plain; every
// button a person presses carries its label from the shipped layout.
TEST_F(StageFriendListTest, TabsFollowTheShownListAndButtonsCarryLabels) {
  Befriend(1, u"Keeper", true);
  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  friends->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_label_all1", "Image"), "set:friendlist_04 image:friendlist_bg09");
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_label_all2", "Image"), "set:friendlist_04 image:friendlist_bg11");
  GuiQuery::Click("gui_friendlist_label_all2");
  friends->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_label_all1", "Image"), "set:friendlist_04 image:friendlist_bg10");
  EXPECT_EQ(GuiQuery::GetProperty("gui_friendlist_label_all2", "Image"), "set:friendlist_04 image:friendlist_bg12");
  for (const char* b :
       {"gui_friendlist_label_all1", "gui_friendlist_label_all2", "gui_friendlist_exit", "gui_friendlist_list_arrow_l",
        "gui_friendlist_list_arrow_r", "gui_friendlist_register", "gui_friendlist_list_option",
        "gui_friendlist_list_menu_info7", "gui_friendlist_list_menu_whisper0", "gui_friendlist_list_menu_join0",
        "gui_friendlist_list_menu_invite0", "gui_friendlist_list_menu_memo0", "gui_friendlist_list_menu_block0",
        "gui_friendlist_list_menu_delete0", "gui_friendlist_list_block_info0", "gui_friendlist_list_block_friend0",
        "gui_friendlist_list_block_release7", "gui_friendlist_player_comment_edit", "gui_friendlist_player_close",
        "gui_friendlist_comment_change", "gui_friendlist_comment_cancel", "gui_friendlist_option_ok",
        "gui_friendlist_option_close", "gui_friendlist_msg_yes", "gui_friendlist_msg_no"})
    EXPECT_FALSE(GuiQuery::GetText(b).empty()) << b;
  // Each privacy check mark says what it refuses.
  for (int i = 0; i < 5; ++i) {
    const std::string label = "gui_friendlist_option_label" + std::to_string(i);
    EXPECT_FALSE(GuiQuery::GetText(label.c_str()).empty()) << label;
  }
  // The panels that lie over the room list are opaque pictures: the
  // options a panel, the comment box and the question the dialog every
  // message box wears.
  const std::pair<const char*, const char*> grounds[] = {{"gui_friendlist_option", "set:panel_01 image:"},
                                                         {"gui_friendlist_comment_msg", "set:message_01 image:box"},
                                                         {"gui_friendlist_msg", "set:message_01 image:box"}};
  for (const auto& [p, ground] : grounds) EXPECT_EQ(GuiQuery::GetProperty(p, "Image").rfind(ground, 0), 0u) << p;
}

// A row's menu: each button's label whole inside it, no button over
// another, all inside the list's frame; a greyed Whisper (which takes no
// pointer events) says why while the pointer rests on it: the friend is
// offline, or the list was opened where there is no whisper line.
TEST_F(StageFriendListTest, ARowsMenuReadsWholeAndAGreyedWhisperSaysWhy) {
  Befriend(1, u"Keeper", true);
  Befriend(2, u"Sleeper");
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  auto rowOf = [](const char* name) {
    for (int r = 0; r < CStageFriendList::kRows; ++r)
      if (GuiQuery::GetText("gui_friendlist_list_name" + std::to_string(r)) == name) return r;
    return -1;
  };
  auto centre = [](const std::string& w) {
    const BRELGUI::SRect r = GuiQuery::FindWidget(w)->GetAbsRect();
    return std::pair<float, float>(r.x + r.w / 2, r.y + r.h / 2);
  };
  const struct {
    int context;
    const char* who;
    bool greyed;
    int tip;
  } cases[] = {{0, "Sleeper", true, CStageFriendList::kTipWhisperOffline},
               {0, "Keeper", false, 0},
               {1, "Keeper", false, 0},
               {2, "Keeper", true, CStageFriendList::kTipWhisperHere}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.who) + " in context " + std::to_string(c.context));
    gui->OpenStage(GUI_STAGE_FRIENDLIST, c.context);
    friends->Update();
    const int row = rowOf(c.who);
    ASSERT_GE(row, 0);
    const std::string n = std::to_string(row);
    ASSERT_TRUE(GuiQuery::Click("gui_friendlist_list_btn" + n, 1));
    friends->Update();
    ASSERT_TRUE(GuiQuery::IsVisible("gui_friendlist_list_menu" + n));
    const BRELGUI::SRect frame = GuiQuery::FindWidget("gui_friendlist_frame")->GetAbsRect();
    std::vector<BRELGUI::SRect> placed;
    for (const char* b : {"info", "whisper", "join", "invite", "memo", "block", "delete"}) {
      const std::string name = std::string("gui_friendlist_list_menu_") + b + n;
      const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
      ASSERT_TRUE(w && w->GetFont()) << name;
      if (!w->IsVisible()) continue;
      const BRELGUI::SRect r = w->GetAbsRect();
      EXPECT_LT(w->GetFont()->GetTextExtent(w->GetText()) + 6.0f, r.w) << name;
      EXPECT_LE(w->GetFont()->GetLineSpacing(), r.h + 1.0f) << name;
      EXPECT_TRUE(r.x >= frame.x && r.y >= frame.y && r.x + r.w <= frame.x + frame.w && r.y + r.h <= frame.y + frame.h)
          << name << " reaches past the list's frame";
      for (const BRELGUI::SRect& o : placed)
        EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) << name << " overlaps";
      placed.push_back(r);
    }
    EXPECT_EQ(placed.size(), 6u);
    const std::string whisper = "gui_friendlist_list_menu_whisper" + n;
    EXPECT_EQ(GuiQuery::IsEnabled(whisper), !c.greyed);
    const auto [x, y] = centre(whisper);
    BRELGUIX::InjectMousePosition(x, y);
    friends->Update();
    if (c.tip != 0) {
      EXPECT_EQ(tips->GetTipId(), c.tip);
      EXPECT_EQ(tips->GetDelay(), CTipsPanel::kShowDelay);
      EXPECT_FALSE(Text(20000 + c.tip).empty());
      // Resting there keeps the tip counting down; leaving clears it.
      tips->Update();
      friends->Update();
      EXPECT_EQ(tips->GetDelay(), CTipsPanel::kShowDelay - 1);
      BRELGUIX::InjectMousePosition(1.0f, 1.0f);
      friends->Update();
      EXPECT_EQ(tips->GetDelay(), -1);
    } else {
      EXPECT_NE(tips->GetTipId(), CStageFriendList::kTipWhisperOffline);
      EXPECT_NE(tips->GetTipId(), CStageFriendList::kTipWhisperHere);
    }
    BRELGUIX::InjectMousePosition(1.0f, 1.0f);
    friends->Update();
    tips->ClearTip();
  }
}

// An empty tab says so in a line over the list: the friends tab how one is
// added, the blocked tab that no one is; a tab with a row shows no line.
TEST_F(StageFriendListTest, AnEmptyTabSaysSo) {
  gui->OpenStage(GUI_STAGE_FRIENDLIST, 2);
  friends->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_friendlist_list_empty"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_friendlist_list_empty"), Text(CStageFriendList::kTextNoFriends));
  EXPECT_FALSE(GuiQuery::GetTextW("gui_friendlist_list_empty").empty());
  GuiQuery::Click("gui_friendlist_label_all2");
  friends->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_friendlist_list_empty"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_friendlist_list_empty"), Text(CStageFriendList::kTextNoneBlocked));
  GuiQuery::Click("gui_friendlist_label_all1");
  Befriend(1, u"Keeper", true);
  friends->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_friendlist_list_empty"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_friendlist_list_item0"));
}

// Open over the room list, the list takes every click: one aimed at the
// parts of the room list's widgets beside its frame (a mode tab, the
// list's ground) lands on the list's own layer, and
// reaches them again once it is closed.
TEST_F(StageFriendListTest, OpenItTakesTheClicksMeantForTheScreenBelow) {
  gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
  gui->OpenStage(GUI_STAGE_FRIENDLIST, 0);
  friends->Update();
  const BRELGUI::CWindow* root = GuiQuery::FindWidget("gui_friendlist");
  ASSERT_NE(root, nullptr);
  const BRELGUI::SRect frame = GuiQuery::FindWidget("gui_friendlist_frame")->GetAbsRect();
  // A point of the widget right of the frame (each reaches past its right edge).
  const auto beside = [&](const std::string& name) {
    const BRELGUI::SRect r = GuiQuery::FindWidget(name)->GetAbsRect();
    return std::pair<float, float>{std::max(r.x, frame.x + frame.w) + 2.0f, r.y + r.h * 0.5f};
  };
  BRELGUI::CGuiSystem& g = BRELGUI::CGuiSystem::Get();
  const char* const below[] = {"gui_roomlist_list_label4", "gui_roomlist_list_ground"};
  for (const char* name : below) {
    ASSERT_TRUE(GuiQuery::IsVisible(name)) << name;
    const BRELGUI::SRect r = GuiQuery::FindWidget(name)->GetAbsRect();
    ASSERT_GT(r.x + r.w, frame.x + frame.w + 4.0f) << name << " lies wholly under the frame";
    const auto [x, y] = beside(name);
    const BRELGUI::CWindow* hit = g.GetWindowAt(x, y);
    ASSERT_NE(hit, nullptr) << name;
    EXPECT_TRUE(root->IsAncestorOf(hit)) << name << " takes a click beside the list: " << hit->GetName();
  }
  gui->SetStageFlag(GUI_STAGE_FRIENDLIST, false);
  gui->RefreshStages();
  const auto [x, y] = beside("gui_roomlist_list_label4");
  ASSERT_NE(g.GetWindowAt(x, y), nullptr);
  EXPECT_EQ(g.GetWindowAt(x, y)->GetName(), "gui_roomlist_list_label4");
}
