// The player list: server pages, friend pages, row clicks and the info panel.
#include "Engine/gui/GuiQuery.h"
#include "FrontClientRecorder.h"
#include "gui/front/StagePlayerList.h"
#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "data/DataTextOps.h"
#include "data/ItemRecord.h"
#include "StarPlateCheck.h"
#include "Source/gui/PanelFitCheck.h"

namespace {

std::vector<uint8_t> PageRecords(const std::vector<std::tuple<uint32_t, uint32_t, std::u16string>>& rows) {
  std::vector<uint8_t> out;
  for (const auto& [key, id, name] : rows) {
    uint8_t r[CStagePlayerList::kPageRecordSize] = {};
    yb::StoreLE<uint32_t>(r, key);
    yb::StoreLE<uint32_t>(r + 4, id);
    for (size_t i = 0; i < name.size() && i < 31; ++i) yb::StoreLE<uint16_t>(r + 8 + 2 * i, name[i]);
    r[72] = 1;
    out.insert(out.end(), r, r + sizeof r);
  }
  return out;
}

class StagePlayerListTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    FrontScreenTest::SetUp();
    texts = {{2106, u"%d"}, {2107, u"%5.2f%%"}, {2108, u"0%%"}, {2109, u"%d"}, {2110, u"%d"},
             {2111, u"%d"}, {2113, u"%d"}, {1101, u"This function will be opened soon."}};
    client.Put32(0, 5);
    screen = dynamic_cast<CStagePlayerList*>(gui->GetStage(GUI_STAGE_PLAYERLIST));
    ASSERT_NE(screen, nullptr);
    gui->OpenStage(GUI_STAGE_PLAYERLIST, 0);
  }
  void Page(uint16_t channel, uint8_t count, const std::vector<uint8_t>& bytes, uint8_t pages = 3, uint8_t index = 0) {
    screen->OnMSG_PlayerPage(channel, pages, index, count, CNetBytes{bytes.data(), static_cast<uint32_t>(bytes.size())});
  }
  CStagePlayerList* screen = nullptr;
};

// A list with nobody but oneself, and a friend list without friends, say so.
// The tab of the list shown is marked: the Users tab by its gold face,
// the Friends tab (whose face is the same for both lists) by the rim over
// it, which lets its clicks through.
TEST_F(StagePlayerListTest, TheTabOfTheListShownIsMarked) {
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_playerlist_label_all1", "Image"), "set:playerlist_04 image:playerlist_bg09");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_label_all2_mark"));
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_label_all2"));
  screen->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_playerlist_label_all1", "Image"), "set:playerlist_04 image:playerlist_bg10");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_playerlist_label_all2_mark"));
  EXPECT_EQ(GuiQuery::HitAtCentre("gui_playerlist_label_all2"), "gui_playerlist_label_all2");
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_label_all1"));
  screen->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_label_all2_mark"));
}

TEST_F(StagePlayerListTest, EmptyListsSaySo) {
  screen->Update();
  Page(client.channel, 1, PageRecords({{3, 5, u"me"}}), 1);
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_playerlist_list_empty_users"));
  Page(client.channel, 2, PageRecords({{3, 5, u"me"}, {4, 104, u"Bob"}}), 1);
  screen->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_list_empty_users"));
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_label_all2"));
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_playerlist_list_empty_friends"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_list_empty_users"));
  SFriendRow f;
  f.id = 104;
  f.name = u"Bob";
  f.isFriend = true;
  client.friends.push_back(f);
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_label_all2"));
  screen->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_list_empty_friends"));
}

TEST_F(StagePlayerListTest, PagesShowTenLowestKeysAndOnlyOneRequestIsOut) {
  screen->Update();
  screen->Update();
  EXPECT_EQ(client.sent, (std::vector<std::string>{"page 0"}));
  std::vector<std::tuple<uint32_t, uint32_t, std::u16string>> rows;
  for (uint32_t k = 12; k >= 1; --k) rows.emplace_back(k, 100 + k, u"p" + std::u16string(1, u'a' + k));
  rows.emplace_back(3, 5, u"me");  // the same key later: replaces, and it is the current character
  Page(client.channel, static_cast<uint8_t>(rows.size()), PageRecords(rows));
  EXPECT_EQ(screen->Page().size(), 12u);
  screen->Update();
  EXPECT_EQ(client.sent.size(), 1u);  // no new page asked for without paging
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_list_name2"), "me");
  EXPECT_EQ(GuiQuery::GetProperty("gui_playerlist_list_name2", "TextColor"), "FF000CFF");
  EXPECT_EQ(GuiQuery::GetProperty("gui_playerlist_list_name0", "TextColor"), "FF000000");
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_list_name9"), "pk");  // key 10
  EXPECT_EQ(BRELGUIX::CWidget("gui_playerlist_list_btn9").GetUserData(), 10u);
  // A left click asks for a player's data, never for one's own.
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_btn2"));
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_btn0"));
  EXPECT_EQ(client.sent.back(), "data 1 101");
  EXPECT_EQ(client.sent.size(), 2u);
  // Paging asks again; a reply for another channel only reopens the gate.
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_arrow_r"));
  screen->Update();
  EXPECT_EQ(client.sent.back(), "page 1");
  Page(client.channel + 1, 1, PageRecords({{50, 50, u"x"}}));
  EXPECT_EQ(screen->Page().size(), 12u);
  // A message shorter than its count: only whole records are read.
  std::vector<uint8_t> cut = PageRecords({{60, 60, u"y"}, {61, 61, u"z"}});
  cut.resize(cut.size() - 10);
  Page(client.channel, 2, cut);
  EXPECT_EQ(screen->Page().size(), 1u);
}

TEST_F(StagePlayerListTest, FriendPagesCountByTensAndOfflineFriendsAreNotAsked) {
  for (uint32_t i = 0; i < 25; ++i) {
    SFriendRow f;
    f.id = 200 + i;
    f.name = u"f";
    f.isFriend = true;
    f.online = i != 0;
    f.channel = client.channel;
    client.friends.push_back(f);
  }
  client.friends.push_back({999, u"enemy", false});
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_label_all2"));
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    screen->Update();
    labels.push_back(GuiQuery::GetText("gui_playerlist_list_page"));
    if (i < 2) { ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_arrow_r")); }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"1 / 3", "2 / 3", "3 / 3"}));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_playerlist_list_arrow_r"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_list_item5"));
  // The offline friend comes last (pass 5): row 4 of the third page.
  EXPECT_EQ(BRELGUIX::CWidget("gui_playerlist_list_btn4").GetUserData(), 200u);
  EXPECT_EQ(GuiQuery::GetProperty("gui_playerlist_list_name4", "TextColor"), "FFA0A0A0");
  client.sent.clear();
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_btn4"));
  EXPECT_TRUE(client.sent.empty());
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_btn3"));
  EXPECT_EQ(client.sent, (std::vector<std::string>{"online 224"}));
  // A right click opens the row's menu; outside invite mode the disabled
  // follow button stands in for the invitation.
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_btn3", 1));
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_playerlist_list_menu3"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_playerlist_list_menu_follow3"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_playerlist_list_menu_follow3"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_list_menu_invite3"));
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_menu_del3"));
  EXPECT_EQ(client.sent.back(), "del 224");
}

// Opened from a room the list says under its rows that a right click
// offers the invitation; the row's Invite sends it for that player's
// character and the line says it went out, naming him. The list opened
// from the room list says what its row menu offers there.
TEST_F(StagePlayerListTest, FromARoomARowsInviteSendsTheInvitationAndSaysSo) {
  UseShippedTexts();
  gui->OpenStage(GUI_STAGE_PLAYERLIST, 0);
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_list_hint"), "Right-click a player for Add, Info, Whisper and Mail.");
  gui->OpenStage(GUI_STAGE_PLAYERLIST, 1);
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_list_hint"),
            "Right-click a player for Invite, Add, Info, Whisper and Mail.");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_playerlist_list_hint"));
  const std::vector<uint8_t> rows = PageRecords({{10, 5, u"Me"}, {11, 9501, u"Rover"}});
  Page(client.ChannelNumber(), 2, rows, 1);
  screen->Update();
  client.sent.clear();
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_btn1", 1));
  screen->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_playerlist_list_menu_invite1"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_playerlist_list_menu_invite1"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_list_menu_follow1"));
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_list_menu_invite1"));
  EXPECT_EQ(client.sent, (std::vector<std::string>{"invite 9501"}));
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_list_hint"), "Invitation to your room sent to Rover.");
  // The menu goes with the selection.
  screen->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_list_menu1"));
}

TEST_F(StagePlayerListTest, PlayerDataOpensTheInfoPanelAndKeysClose) {
  std::vector<uint8_t> block(CStagePlayerList::kInfoSize, 0);
  yb::StoreLE<uint32_t>(block.data(), 77);
  yb::StoreLE<uint16_t>(block.data() + 4, u'K');
  yb::StoreLE<uint32_t>(block.data() + 344, 12);
  screen->OnMSG_PlayerData(0, 0, CNetBytes{block.data(), static_cast<uint32_t>(block.size())});
  EXPECT_FALSE(screen->InfoShown());
  screen->OnMSG_PlayerData(1, 0, CNetBytes{block.data(), 100});  // short: ignored
  EXPECT_FALSE(screen->InfoShown());
  screen->OnMSG_PlayerData(1, 0, CNetBytes{block.data(), static_cast<uint32_t>(block.size())});
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_playerlist_player"));
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_player_name"), "K");
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_player_goal"), "12");
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_player_rate"), "0%");
  // Each count stands to the right of the word for what it counts, on its line.
  const std::pair<const char*, const char*> counts[] = {{"all", "Games"},    {"win", "Wins"},
                                                        {"rate", "Win rate"}, {"goal", "Goals"},
                                                        {"assist", "Assists"}, {"disconnect", "Quit early"}};
  for (const auto& [count, word] : counts) {
    const std::string value = std::string("gui_playerlist_player_") + count, label = value + "_label";
    EXPECT_EQ(GuiQuery::GetText(label), word);
    EXPECT_TRUE(GuiQuery::IsVisible(label)) << label;
    float lx = 0, ly = 0, vx = 0, vy = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(label, lx, ly) && GuiQuery::GetCentre(value, vx, vy)) << count;
    EXPECT_LT(lx, vx) << count;
    EXPECT_FLOAT_EQ(ly, vy) << count;
  }
  yb::StoreLE<uint32_t>(block.data() + 332, 3);
  yb::StoreLE<uint32_t>(block.data() + 336, 1);
  screen->OnMSG_PlayerData(1, 0, CNetBytes{block.data(), static_cast<uint32_t>(block.size())});
  screen->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_player_rate"), "33.30%");
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_player_close"));
  screen->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_playerlist_player"));
  BREL_UEvent key{};
  key.code = 30;
  EXPECT_EQ(screen->OnKeyboardKeyUp(key), 0);  // swallowed
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_PLAYERLIST));
  key.code = 1;
  screen->OnKeyboardKeyUp(key);
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_PLAYERLIST));
}

// The whereabouts mark (a letter or a ball on a badge) says in a tip what
// it stands for, on the users' list and on the friends', and so do the sex
// mark and the rank mark (with the rank's name); off the marks, on the
// row's name, no tip shows. Each box leaves its row in sight.
TEST_F(StagePlayerListTest, TheWhereaboutsMarkSaysWhereThePlayerIs) {
  UseShippedTexts();
  global->ShowPanel(1, true);
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  SItemRecord rank;
  rank.Name = "Rookie";
  rank.Icon = "7";
  client.items[GetRankIconId(1)] = rank;
  std::vector<uint8_t> page = PageRecords({{1, 101, u"a"}, {2, 102, u"b"}, {3, 103, u"c"}, {4, 104, u"d"}});
  for (size_t i = 0; i < 4; ++i) page[i * CStagePlayerList::kPageRecordSize + 73] = static_cast<uint8_t>(i);
  page[CStagePlayerList::kPageRecordSize + 72] = 2;
  screen->Update();
  Page(client.channel, 4, page, 1);
  screen->Update();
  const auto tipAt = [&](const std::string& widget) {
    float x = 0, y = 0;
    EXPECT_TRUE(GuiQuery::GetCentre(widget, x, y)) << widget;
    BRELGUI::CGuiSystem::Get().InjectMousePosition(x, y);
    for (int i = 0; i < CTipsPanel::kShowDelay; ++i) global->Update();
    if (!tips->IsTipShown()) return std::u16string();
    // The box leaves the row it explains in sight, inside the window.
    const std::string row = "gui_playerlist_list_item" + widget.substr(widget.size() - 1);
    const BRELGUI::SRect r = BRELGUI::CGuiSystem::Get().GetWindow(row)->GetAbsRect();
    const BRELGUI::SRect b = BRELGUI::CGuiSystem::Get().GetWindow("gui_tips_root")->GetAbsRect();
    EXPECT_TRUE(b.y + b.h <= r.y || b.y >= r.y + r.h || b.x + b.w <= r.x || b.x >= r.x + r.w) << widget;
    EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= 800 && b.y + b.h <= 600) << widget;
    return GuiQuery::GetTextW("gui_tips_text");
  };
  const struct {
    const char* widget;
    const char16_t* tip;
  } users[] = {{"gui_playerlist_list_location0", u"L: in the lobby, choosing a room"},
               {"gui_playerlist_list_name0", u""},
               {"gui_playerlist_list_location1", u"S: in the shop"},
               {"gui_playerlist_list_location2", u"R: in a room"},
               {"gui_playerlist_list_location3", u"In a match"},
               {"gui_playerlist_list_name3", u""},
               {"gui_playerlist_list_sex0", u"Plays a boy"},
               {"gui_playerlist_list_sex1", u"Plays a girl"},
               {"gui_playerlist_list_emblem2", u"Rank: Rookie"}};
  for (const auto& k : users) EXPECT_EQ(tipAt(k.widget), k.tip) << k.widget;
  SFriendRow away, offline;
  away.id = 201;
  away.name = u"away";
  away.isFriend = away.online = true;
  away.channel = client.channel + 1;
  offline.id = 202;
  offline.name = u"off";
  offline.isFriend = true;
  client.friends = {offline, away};
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_label_all2"));
  screen->Update();
  EXPECT_EQ(tipAt("gui_playerlist_list_location0"), u"C: on another channel");
  EXPECT_EQ(tipAt("gui_playerlist_list_location1"), u"Offline");
  EXPECT_EQ(tipAt("gui_playerlist_list_name1"), u"");
}

// A full page with the first and the last row's menu open: the rows, the
// menus, the hint and the page arrows stand inside the panel's face, and
// each menu button's word is whole.
TEST_F(StagePlayerListTest, AFullPageAndItsRowMenusStayOnThePanel) {
  screen->Update();
  std::vector<std::tuple<uint32_t, uint32_t, std::u16string>> rows;
  for (uint32_t k = 1; k <= 10; ++k) rows.emplace_back(k, 100 + k, u"Player" + std::u16string(1, u'A' + k));
  Page(client.channel, static_cast<uint8_t>(rows.size()), PageRecords(rows));
  screen->Update();
  for (const char* row : {"gui_playerlist_list_btn0", "gui_playerlist_list_btn9"}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(GuiQuery::Click(row, 1));
    screen->Update();
    ExpectDrawnInsidePanel("gui_playerlist_bg", 12.0f);
  }
}

// The invitation list leaves the menu bar's star-point plate (in the bar's
// foot) clear.
TEST_F(StagePlayerListTest, TheListLeavesTheMenuBarsStarPlateClear) {
  ExpectStarPlateBeside(*gui, GUI_STAGE_PLAYERLIST, 0, "gui_playerlist");
}

}  // namespace
