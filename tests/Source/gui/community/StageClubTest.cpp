// The club screen against a recorded client: records kept from the
// results (within what each message holds), the board, the member list
// page, the bounded attribute levels, uniform slots and level-up request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWindow.h"
#include "Platform/TextConvert.h"
#include "Source/gui/community/CommunityFixture.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "data/ItemRecord.h"
#include "gui/community/StageClub.h"
#include "gui/shop/ShopCommon.h"
#include "Source/gui/front/StarPlateCheck.h"

namespace {

class CRecordingClubClient : public IClubClient {
 public:
  void SendGuildInfoQuery(uint32_t c) override { Note("info " + std::to_string(c)); }
  void SendGuildMemberListQuery(uint32_t c) override { Note("members " + std::to_string(c)); }
  void SendRequestOnlinePlayerData(uint32_t c) override { Note("card " + std::to_string(c)); }
  void SendGuildBbsMessage(uint32_t club, uint8_t kind, const std::u16string* text, uint32_t id) override {
    Note("board " + std::to_string(club) + " " + std::to_string(kind) + " '" + (text ? yb::Utf16ToUtf8(*text) : "") +
         "' " + std::to_string(id));
  }
  void SendGuildScreen(uint32_t club, bool open) override { Note((open ? "open " : "close ") + std::to_string(club)); }
  void SendGuildChangeMemberClass(uint32_t club, const std::u16string& name, uint16_t cls) override {
    Note("class " + std::to_string(club) + " " + yb::Utf16ToUtf8(name) + " " + std::to_string(cls));
  }
  void SendGuildKickMember(uint32_t club, uint32_t c) override { Note("kick " + std::to_string(club) + " " + std::to_string(c)); }
  void SendGuildQuit(uint32_t club) override { Note("quit " + std::to_string(club)); }
  void SendGuildChangeLeader(uint32_t club, const std::u16string& n) override {
    Note("leader " + std::to_string(club) + " " + yb::Utf16ToUtf8(n));
  }
  void SendGuildDisband(uint32_t club, bool cancel) override { Note((cancel ? "keep " : "disband ") + std::to_string(club)); }
  void SendGuildInvite(uint32_t club, const std::u16string& n) override {
    Note("invite " + std::to_string(club) + " " + yb::Utf16ToUtf8(n));
  }
  void SendGuildLevelUp(uint32_t club, uint16_t count, const uint32_t* serials) override {
    std::string s = "levelup " + std::to_string(club) + " " + std::to_string(count);
    for (uint16_t i = 0; i < count; ++i) s += " " + std::to_string(static_cast<int32_t>(serials[i]));
    Note(s);
  }
  void SendGuildClothBuy(uint32_t club, uint8_t slot, uint32_t item) override {
    Note("cloth " + std::to_string(club) + " " + std::to_string(slot) + " " + std::to_string(item));
  }
  void SendRequest3015(uint32_t c) override { Note("character " + std::to_string(c)); }
  void SendGuildCreate(uint32_t serial, const std::u16string& name, const std::array<int32_t, 24>& uniform,
                       uint32_t emblem, const std::u16string& comment) override {
    Note("create " + std::to_string(serial) + " " + yb::Utf16ToUtf8(name) + " " + std::to_string(uniform[2]) + " " +
         std::to_string(emblem) + " " + yb::Utf16ToUtf8(comment));
  }
  void SendGuildJoin(uint32_t club, const std::u16string& letter) override {
    Note("apply " + std::to_string(club) + " " + yb::Utf16ToUtf8(letter));
  }
  void SendGuildCancelJoin(uint32_t mail) override { Note("withdraw " + std::to_string(mail)); }
  void SendGuildInfoChange(uint32_t club, uint32_t emblem, const std::u16string* comment) override {
    Note("change " + std::to_string(club) + " " + std::to_string(emblem) + (comment ? " " + yb::Utf16ToUtf8(*comment) : ""));
  }
  void SendGuildPowerChange(uint32_t club, uint32_t mask, const std::array<uint8_t, 8>& levels, bool personal) override {
    Note(std::string(personal ? "bonus " : "power ") + std::to_string(club) + " " + std::to_string(mask) + " " +
         std::to_string(levels[0]));
  }
  void SendGuildClothEquip(uint8_t wear) override { Note("wear " + std::to_string(wear)); }
  void Note(const std::string& s) { sent.push_back(s); }
  std::vector<std::string> sent;
};

std::vector<uint8_t> Member(int32_t id, int32_t club, int32_t cls, const std::u16string& name, bool online) {
  std::vector<uint8_t> r(160, 0);
  yb::StoreLE<int32_t>(r.data(), id);
  yb::StoreLE<int32_t>(r.data() + 4, club);
  yb::StoreLE<int32_t>(r.data() + 8, cls);
  for (size_t i = 0; i < name.size(); ++i) yb::StoreLE<char16_t>(r.data() + 12 + 2 * i, name[i]);
  r[153] = online ? 1 : 0;
  return r;
}

class StageClubTest : public CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    club = dynamic_cast<CStageClub*>(gui->GetStage(GUI_STAGE_CLUB));
    ASSERT_NE(club, nullptr);
    club->SetClient(&client);
    Character(7001, u"Striker", 501, 4);
    club->AcceptResults(true);
    data->m_Guild.m_mapGuildDuty[4] = 0x3FFFF;
  }
  void TearDown() override {
    club->SetClient(nullptr);
    CommunityTest::TearDown();
  }
  // The club's information: attribute levels 2 and maxima 4.
  void Info() {
    std::vector<uint8_t> base(304, 0), limits(28, 0);
    yb::StoreLE<int32_t>(base.data(), 501);
    const std::u16string name = u"Lions";
    for (size_t i = 0; i < name.size(); ++i) yb::StoreLE<char16_t>(base.data() + 4 + 2 * i, name[i]);
    yb::StoreLE<uint16_t>(base.data() + 148, 1);
    for (int i = 0; i < 8; ++i) base[296 + static_cast<size_t>(i)] = 2, limits[20 + static_cast<size_t>(i)] = 4;
    club->OnMSG_GuildInfo(501, CNetBytes{base.data(), 304}, CNetBytes{limits.data(), 28}, 0, nullptr);
  }
  void Members(uint16_t count, size_t present) {
    std::vector<uint8_t> all;
    const std::u16string names[] = {u"Striker", u"Keeper", u"Wing"};
    for (size_t i = 0; i < present; ++i) {
      const auto r = Member(7001 + static_cast<int32_t>(i), 501, i == 0 ? 4 : 0, names[i % 3], i != 2);
      all.insert(all.end(), r.begin(), r.end());
    }
    club->OnMSG_GuildMemberList(501, count, CNetBytes{all.data(), static_cast<uint32_t>(all.size())});
  }
  void Board(uint32_t id, uint8_t kind, uint8_t op, double date, const char16_t* text, uint32_t clubId = 501) {
    std::vector<uint8_t> author(64, 0);
    author[0] = 'A';
    club->OnMSG_GuildBbsMsg(clubId, date, CNetBytes{author.data(), 64}, id, kind, op, text);
  }

  CStageClub* club = nullptr;
  CRecordingClubClient client;
};

}  // namespace

// Every button of the club screen's pages says what it does, by its text
// or its picture (the rows, the member menu's entries and the icon cells
// are filled as they are shown); on the leader's attribute page the
// emblem and club attribute buttons lie clear of the own bonus's emblem,
// its title and Buy.
TEST_F(StageClubTest, EveryButtonOfThePagesSaysWhatItDoes) {
  Info();
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  for (int page : {CStageClub::PAGE_CLUB_LIST, CStageClub::PAGE_MEMBERS, CStageClub::PAGE_BOARD}) {
    club->RequestPage(page);
    club->Update();
  }
  std::istringstream tree(GuiQuery::Dump("gui_club"));
  std::vector<std::string> blank;
  int buttons = 0;
  for (std::string line; std::getline(tree, line);) {
    const size_t at = line.find_first_not_of(' '), type = line.find(" [Brel/FacButton]");
    if (type == std::string::npos) continue;
    const std::string name = line.substr(at, type - at);
    // The chat lies in the club screen's information panel; its buttons are
    // its own. The lists' heads (the sort heads and the emblem's frame)
    // lie over their columns' titles.
    static const std::set<std::string> kHeads = {
        "gui_club_memberlist_level",  "gui_club_memberlist_playername", "gui_club_memberlist_rank",
        "gui_club_memberlist_point",  "gui_club_club_list_level",       "gui_club_club_list_clubname",
        "gui_club_club_list_point",   "gui_club_club_list_number",      "gui_club_memberlist_emblem_head"};
    if (name.rfind("gui_chat", 0) == 0 || kHeads.count(name) || name.find("_select") != std::string::npos || name.find("_fuction_") != std::string::npos ||
        name.find("icon_table_check_") != std::string::npos)
      continue;
    ++buttons;
    if (GuiQuery::GetText(name).empty() && GuiQuery::GetProperty(name, "NormalImage").empty()) blank.push_back(name);
  }
  EXPECT_GT(buttons, 60);
  EXPECT_TRUE(blank.empty()) << ::testing::PrintToString(blank);
  club->RequestPage(CStageClub::PAGE_ATTRIBUTES_ALL);
  club->Update();
  const auto rect = [](const char* name) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    return w ? w->GetAbsRect() : BRELGUI::SRect{};
  };
  const auto apart = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
  };
  for (const char* button : {"gui_club_club_right_power_emblem", "gui_club_club_right_power_to_club"}) {
    ASSERT_TRUE(GuiQuery::IsVisible(button)) << button;
    EXPECT_EQ(GuiQuery::HitAtCentre(button), button);
    for (const char* other : {"gui_club_club_right_power_player_emblem_label1",
                              "gui_club_club_right_power_player_emblem_tital0",
                              "gui_club_club_right_power_player_emblem_tital1", "gui_club_club_right_power_buy",
                              "gui_coop_club_right_power_player_text_time1", "gui_coop_club_right_power_player_text_price1"})
      EXPECT_TRUE(apart(rect(button), rect(other))) << button << " over " << other;
  }
}

TEST_F(StageClubTest, ListsAndMembersKeepOnlyTheRecordsTheirBytesHold) {
  // Club list rows: 3 announced, 2 whole present.
  std::vector<uint8_t> rows(2 * 188 + 50, 0);
  yb::StoreLE<int32_t>(rows.data(), 501);
  rows[4] = 'L';
  yb::StoreLE<int32_t>(rows.data() + 72, 0x00050006);
  yb::StoreLE<int32_t>(rows.data() + 188, 777);
  club->OnMSG_GuildList(3, CNetBytes{rows.data(), static_cast<uint32_t>(rows.size())});
  EXPECT_EQ(club->AllClubs().size(), 2u);
  EXPECT_EQ(club->GetClubName(501), u"L");
  EXPECT_EQ(club->GetClubEmblem(501), 0x00050006);
  EXPECT_EQ(club->GetClubName(-1), u"");
  EXPECT_EQ(club->GetClubEmblem(12345), 0);
  // Members: 300 announced, 2 present; another club's list is ignored.
  Members(300, 2);
  EXPECT_EQ(club->Members().size(), 2u);
  std::vector<uint8_t> other = Member(9, 600, 0, u"X", true);
  club->OnMSG_GuildMemberList(600, 1, CNetBytes{other.data(), 160});
  EXPECT_EQ(club->Members().size(), 2u);
  // Before the player enters the game results are dropped.
  club->AcceptResults(false);
  Members(3, 3);
  EXPECT_EQ(club->Members().size(), 2u);
}

// Every emblem the screen paints is a front symbol over a back shape in two
// widgets of one place: the front must be drawn after the back (a later
// child of the same parent), or the shape hides the symbol.
TEST_F(StageClubTest, EveryEmblemsSymbolIsDrawnOverItsShape) {
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"gui_club_emblem_0", "gui_club_emblem_1"},
      {"gui_club_club_info_emblem0", "gui_club_club_info_emblem1"},
      {"gui_club_club_right_memberinfo_emblem2_0", "gui_club_club_right_memberinfo_emblem2_1"},
      {"gui_club_club_right_power_player_emblem_label2", "gui_club_club_right_power_player_emblem_label1"},
      {"gui_club_create_club_right_emblem_up_icon_front", "gui_club_create_club_right_emblem_up_icon_back"},
      {"gui_club_create_club_right_emblem_up_icon_final_front", "gui_club_create_club_right_emblem_up_icon_final_back"},
      {"gui_club_club_right_emblem_up_label_front", "gui_club_club_right_emblem_up_label_back"},
      {"gui_club_club_right_emblem_up_label_final_front", "gui_club_club_right_emblem_up_label_final_back"}};
  for (int row = 1; row <= 8; ++row) {
    const std::string base = "gui_club_club_list_0" + std::to_string(row) + "_emblem_";
    pairs.emplace_back(base + "front", base + "back");
  }
  for (const auto& [front, back] : pairs) {
    SCOPED_TRACE(front);
    BRELGUI::CWindow* f = GuiQuery::FindWidget(front);
    BRELGUI::CWindow* b = GuiQuery::FindWidget(back);
    ASSERT_TRUE(f && b);
    ASSERT_EQ(f->GetParent(), b->GetParent());
    size_t fi = 0, bi = 0;
    for (size_t i = 0; i < f->GetParent()->GetChildCount(); ++i) {
      if (f->GetParent()->GetChildAt(i) == f) fi = i;
      if (f->GetParent()->GetChildAt(i) == b) bi = i;
    }
    EXPECT_GT(fi, bi) << "the front symbol is drawn before its back shape";
  }
}

// Each icon table cell's frame is drawn after its icon and its button (a
// later child of the same parent): the chosen item's gold frame showed
// nowhere under the icon's opaque picture, and only faintly under the
// button's face. The pointer passes through the frame to the button.
TEST_F(StageClubTest, EveryIconTableFrameIsDrawnOverItsIconAndButton) {
  for (int c = 1; c <= 18; ++c) {
    char side[40], icon[40], check[40];
    std::snprintf(side, sizeof side, "gui_club_icon_table_side_%02d", c);
    std::snprintf(icon, sizeof icon, "gui_club_icon_table_icon_%02d", c);
    std::snprintf(check, sizeof check, "gui_club_icon_table_check_%02d", c);
    SCOPED_TRACE(side);
    BRELGUI::CWindow* s = GuiQuery::FindWidget(side);
    BRELGUI::CWindow* i = GuiQuery::FindWidget(icon);
    BRELGUI::CWindow* b = GuiQuery::FindWidget(check);
    ASSERT_TRUE(s && i && b);
    ASSERT_EQ(s->GetParent(), i->GetParent());
    ASSERT_EQ(s->GetParent(), b->GetParent());
    size_t si = 0, ii = 0, bi = 0;
    for (size_t k = 0; k < s->GetParent()->GetChildCount(); ++k) {
      if (s->GetParent()->GetChildAt(k) == s) si = k;
      if (s->GetParent()->GetChildAt(k) == i) ii = k;
      if (s->GetParent()->GetChildAt(k) == b) bi = k;
    }
    EXPECT_GT(si, ii) << "the frame is drawn before the icon it frames";
    EXPECT_GT(si, bi) << "the frame is drawn before the button over the icon";
    EXPECT_EQ(GuiQuery::GetProperty(side, "MousePassThroughEnabled"), "True");
  }
}

TEST_F(StageClubTest, TheBoardKeepsOnePlacardAndTheNotesNewestFirst) {
  Board(1, 0, 0, 100.0, u"old");
  Board(2, 0, 0, 300.0, u"new");
  Board(3, 0, 0, 200.0, u"middle");
  Board(9, 1, 0, 50.0, u"placard one");
  Board(8, 1, 0, 60.0, u"placard two");  // another id still replaces it
  Board(4, 0, 0, 400.0, u"elsewhere", 600);
  ASSERT_EQ(club->Notes().size(), 3u);
  EXPECT_EQ(club->Notes()[0].text, u"new");
  EXPECT_EQ(club->Notes()[2].text, u"old");
  ASSERT_EQ(club->Placard().size(), 1u);
  EXPECT_EQ(club->Placard()[0].text, u"placard two");
  Board(3, 0, 2, 0, u"");  // deleted
  Board(77, 0, 1, 0, u"");  // an id no note has: nothing
  EXPECT_EQ(club->Notes().size(), 2u);
  // Painted on the board page, three rows from the first.
  Info();
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  EXPECT_EQ(client.sent.front(), "open 501");
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_club_right_msg_normal0_msg").find(u"A     "), 0u);
  EXPECT_NE(GuiQuery::GetTextW("gui_club_club_right_msg_normal1_msg").find(u"old"), std::u16string::npos);
  EXPECT_TRUE(GuiQuery::GetTextW("gui_club_club_right_msg_normal2_msg").empty());
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_club_right_msg_topmsg0"), u"placard two");
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_name"), u"Lions");
  // Editing the placard asks for it in the long editor, on its own ground,
  // and sends kind 11; Cancel closes it.
  std::string why;
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_edit"));
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_club_right_msg_newmsg_title_0"), Text(6119));
  EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty("gui_club_club_right_msg_newmsg_root", "Image"), why)) << why;
  BRELGUIX::CWidget("gui_club_club_right_msg_newmsg_edit").SetTextW(u"our placard");
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_newmsg_ok"));
  EXPECT_EQ(client.sent.back(), "board 501 11 'our placard' 0");
  club->Update();
  // New message writes a note in the short editor and sends kind 12; deleting a note sends its id.
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_add"));
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_club_right_msg_newmsg_title_0"), Text(6120));
  BRELGUIX::CWidget("gui_club_club_right_msg_newmsg_edit").SetTextW(u"line\nbreak");
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_newmsg_ok"));
  EXPECT_EQ(client.sent.back(), "board 501 12 'line break' 0");
  club->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_club_right_msg_newmsg_root"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_normal1_x"));
  EXPECT_EQ(client.sent.back(), "board 501 2 '' 1");
}

// Scrolled down the notes, each delete button still names the note beside
// it: the bar spans every note, so it reaches the last rows.
TEST_F(StageClubTest, ScrolledNotesAreDeletedByTheirOwnRows) {
  const char16_t* texts[] = {u"n0", u"n1", u"n2", u"n3", u"n4"};
  for (uint32_t i = 0; i < 5; ++i) Board(10 + i, 0, 0, 500.0 - i, texts[i]);  // newest first: ids 10 to 14
  Info();
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  club->Update();
  BRELGUIX::CScrollbarWidget bar("gui_club_club_right_msg_scrollbar");
  ASSERT_TRUE(GuiQuery::IsVisible("gui_club_club_right_msg_scrollbar"));
  EXPECT_EQ(bar.GetDocumentSize(), 5.0f);
  bar.SetScrollPosition(2.0f);
  club->Update();
  EXPECT_NE(GuiQuery::GetTextW("gui_club_club_right_msg_normal0_msg").find(u"n2"), std::u16string::npos);
  EXPECT_NE(GuiQuery::GetTextW("gui_club_club_right_msg_normal2_msg").find(u"n4"), std::u16string::npos);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_normal0_x"));
  EXPECT_EQ(client.sent.back(), "board 501 2 '' 12");
  // Past the end the rows and the bar stop at the last three notes.
  bar.SetScrollPosition(5.0f);
  club->Update();
  EXPECT_EQ(bar.GetScrollPosition(), 2.0f);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_msg_normal2_x"));
  EXPECT_EQ(client.sent.back(), "board 501 2 '' 14");
  // The server's delete takes the note out and the rows close up.
  Board(12, 0, 2, 0, u"");
  club->Update();
  EXPECT_NE(GuiQuery::GetTextW("gui_club_club_right_msg_normal0_msg").find(u"n1"), std::u16string::npos);
  EXPECT_NE(GuiQuery::GetTextW("gui_club_club_right_msg_normal2_msg").find(u"n4"), std::u16string::npos);
}

TEST_F(StageClubTest, TheMemberListPageAndItsFunctions) {
  Info();
  Members(3, 3);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_lab1"));
  club->Update();
  EXPECT_EQ(club->PageShown(), CStageClub::PAGE_MEMBERS);
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_memberlist_01_name"), u"Striker");
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_memberlist_01_name", "TextColor"), "FFFF8400");  // the player himself
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_memberlist_03_name", "TextColor"), "FF959595");  // off line
  EXPECT_EQ(GuiQuery::GetText("gui_club_memberlist_page_number"), "1/1");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_memberlist_04_select"));
  // A right click on another member opens the functions; promote sends the new class.
  ASSERT_TRUE(GuiQuery::Click("gui_club_memberlist_02_select", 1));
  club->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_club_right_memberlist_function_root"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_memberlist_fuction_05"));
  EXPECT_EQ(client.sent.back(), "class 501 Keeper 3");
  EXPECT_EQ(gui->m_nFlags & CStageClub::kBusyBit, CStageClub::kBusyBit);
  club->OnMSG_GuildChangeMemberRankOK(0, 7002, 3);
  EXPECT_EQ(club->Members()[1].Class(), 3);
  EXPECT_EQ(gui->m_nFlags & CStageClub::kBusyBit, 0u);
  club->Update();  // the chosen function closed the menu that lay over the rows
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_club_right_memberlist_function_root"));
  // A double click on an on-line member asks for the card; its answer shows the page.
  ASSERT_TRUE(GuiQuery::Click("gui_club_memberlist_02_select"));
  club->OnMSG_OnlinePlayerData(0, 0, CNetBytes{});
  EXPECT_EQ(club->PageRequested(), CStageClub::PAGE_MEMBERS);
  std::vector<uint8_t> online(464, 0);
  yb::StoreLE<int32_t>(online.data(), 7002);
  // The member wears emblem item 3105 (the look's emblem place, position 12).
  yb::StoreLE<int32_t>(online.data() + 168 + 4 * 12, 3105);
  SGuiServices icons;
  icons.LoadItemIcon = [](int32_t id, std::string& set) {
    set = "e" + std::to_string(id);
    return true;
  };
  SetGuiServices(icons);
  club->OnMSG_OnlinePlayerData(1, 7002, CNetBytes{online.data(), 464});
  club->Update();
  EXPECT_EQ(club->PageShown(), CStageClub::PAGE_MEMBER_INFO);
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_club_right_memberinfo_name"), u"Keeper");
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_club_right_memberinfo_emblem1", "Image"), "set:e3105 image:e3105")
      << "the member's own emblem";
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_right_memberinfo_winrate"), "0.0%");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_club_right_memberinfo_rankup"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_club_club_right_memberinfo_rankup"));  // an officer goes no higher here
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_memberinfo_close"));
  club->Update();
  EXPECT_EQ(club->PageShown(), CStageClub::PAGE_MEMBERS);
  // An error shows its text; a member leaving is taken out of the list.
  club->OnMSG_GuildErr(20);
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(6620));
  club->OnMSG_GuildExitOK(501, 7003, 0);
  EXPECT_EQ(club->Members().size(), 2u);
}

// Each member list header sorts its column, ascending then descending on
// a second click; another header starts ascending. Equal values keep the
// order they had (a stable sort), and the points compare signed.
TEST_F(StageClubTest, EachMemberListHeaderSortsItsColumnBothWays) {
  Info();
  struct SMember {
    int32_t id;
    const char16_t* name;
    int32_t cls;
    uint32_t exp;
    int32_t points;
    bool online;
  };
  const SMember members[] = {{7001, u"Striker", 4, 1200, 10, true},
                             {7002, u"Winger", 0, 400, 30, false},
                             {7003, u"Keeper", 3, 50, 20, true},
                             {7004, u"Ace", 1, 400, -5, true}};
  std::vector<uint8_t> all;
  for (const SMember& m : members) {
    std::vector<uint8_t> r = Member(m.id, 501, m.cls, m.name, m.online);
    yb::StoreLE<uint32_t>(r.data() + 144, m.exp);
    yb::StoreLE<int32_t>(r.data() + 124, m.points);
    all.insert(all.end(), r.begin(), r.end());
  }
  club->OnMSG_GuildMemberList(501, 4, CNetBytes{all.data(), static_cast<uint32_t>(all.size())});
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_lab1"));
  club->Update();
  auto rows = [] {
    std::string names;
    for (int r = 1; r <= 4; ++r) names += (r > 1 ? " " : "") + GuiQuery::GetText(community::Name("gui_club_memberlist_%02d_name", r));
    return names;
  };
  // On entry: the members on line first, in the order received.
  EXPECT_EQ(rows(), "Striker Keeper Ace Winger");
  for (int a = 0; a <= 4; ++a) EXPECT_FALSE(GuiQuery::IsVisible("gui_club_memberlist_tital_arrow" + std::to_string(a))) << a;
  struct SSort {
    const char* header;
    int key;
    const char* order;
  };
  const SSort sorts[] = {{"gui_club_memberlist_level", 1, "Keeper Ace Winger Striker"},
                         {"gui_club_memberlist_level", 2, "Striker Ace Winger Keeper"},
                         {"gui_club_memberlist_playername", 3, "Ace Keeper Striker Winger"},
                         {"gui_club_memberlist_playername", 4, "Winger Striker Keeper Ace"},
                         {"gui_club_memberlist_rank", 5, "Winger Ace Keeper Striker"},
                         {"gui_club_memberlist_rank", 6, "Striker Keeper Ace Winger"},
                         {"gui_club_memberlist_point", 7, "Ace Striker Keeper Winger"},
                         {"gui_club_memberlist_point", 8, "Winger Keeper Striker Ace"},
                         {"gui_club_memberlist_level", 1, "Keeper Winger Ace Striker"}};
  for (const SSort& s : sorts) {
    ASSERT_TRUE(GuiQuery::Click(s.header)) << s.key;
    club->Update();
    EXPECT_EQ(rows(), s.order) << s.key;
    EXPECT_EQ(GuiQuery::GetText("gui_club_memberlist_page_number"), "1/1") << s.key;
    for (int a = 0; a <= 4; ++a)
      EXPECT_EQ(GuiQuery::IsVisible("gui_club_memberlist_tital_arrow" + std::to_string(a)), a == (s.key + 1) / 2)
          << s.key << " " << a;
  }
  // The class and points columns follow their rows.
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_memberlist_01_rank"), Text(6104));
  EXPECT_EQ(GuiQuery::GetText("gui_club_memberlist_03_point"), "-5");
  // The column titles.
  for (int t = 0; t <= 4; ++t) {
    EXPECT_EQ(GuiQuery::GetTextW("gui_club_memberlist_tital" + std::to_string(t)), Text(6070 + t)) << t;
    EXPECT_EQ(GuiQuery::GetTextW("gui_club_memberlist_tital" + std::to_string(t) + "_shadow"), Text(6070 + t)) << t;
  }
  // Each title reads inside a head of its own, the heads apart from each
  // other: "Level" and "Emblem" never run together into one.
  const char* kHeads[] = {"gui_club_memberlist_emblem_head", "gui_club_memberlist_level", "gui_club_memberlist_playername",
                          "gui_club_memberlist_rank", "gui_club_memberlist_point"};
  std::vector<BRELGUI::SRect> heads;
  for (int t = 0; t <= 4; ++t) {
    SCOPED_TRACE(t);
    const BRELGUI::CWindow* title = GuiQuery::FindWidget("gui_club_memberlist_tital" + std::to_string(t));
    ASSERT_TRUE(title && title->GetFont());
    ASSERT_TRUE(GuiQuery::IsVisible(kHeads[t]));
    EXPECT_EQ(GuiQuery::IsEnabled(kHeads[t]), t > 0);  // the emblem's head sorts nothing
    const BRELGUI::SRect head = GuiQuery::FindWidget(kHeads[t])->GetAbsRect(), r = title->GetAbsRect();
    // Clear of its frame's lines on both sides, its shadow a pixel on too:
    // a title drawn onto the line reads cut ("Emolem").
    EXPECT_GE(r.x, head.x + 2.0f);
    EXPECT_LE(r.x + title->GetFont()->GetTextExtent(title->GetText()) + 1.0f, head.x + head.w - 2.0f);
    for (const BRELGUI::SRect& other : heads) EXPECT_TRUE(head.x >= other.x + other.w || other.x >= head.x + head.w);
    heads.push_back(head);
  }
}

// The emblem change page starts on the symbols with the club's emblem;
// its shape tab switches the table to the shapes, whose choice replaces
// only the low half. Change asks for the price in club coins and sends
// the edited emblem; entering again drops an unsent edit.
TEST_F(StageClubTest, TheEmblemChangePageSwitchesBetweenSymbolAndShape) {
  Info();
  std::vector<uint8_t> comment(2, 0);
  club->OnMSG_BaseInfoOK(501, 11u << 16 | 21u, 1999, 0, CNetBytes{comment.data(), 2});
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);  // "Club information updated."
  gui->RefreshStages();
  data->m_mapClubCreateData[6] = {11, 12, 13};
  data->m_mapClubCreateData[7] = {21, 22, 23};
  SGuiServices icons;
  icons.LoadItemIcon = [](int32_t id, std::string& set) {
    set = "e" + std::to_string(id);
    return true;
  };
  SetGuiServices(icons);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_lab2"));
  club->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_power_emblem"));
  club->Update();
  ASSERT_EQ(club->PageShown(), CStageClub::PAGE_EMBLEM);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_icon_table_root"));
  struct SSide {
    const char* tab;   // the tab clicked, null for none
    const char* mark;  // the tab's mark shown
    const char* other;
    int32_t first;     // the first cell's item
    const char* cell;  // the cell then chosen, null for none
    uint32_t emblem;   // the edited emblem after it
  };
  const SSide sides[] = {
      {nullptr, "gui_club_club_right_emblem_lab0_b", "gui_club_club_right_emblem_lab1_b", 11, nullptr, 11u << 16 | 21u},
      {"gui_club_club_right_emblem_lab1", "gui_club_club_right_emblem_lab1_b", "gui_club_club_right_emblem_lab0_b", 21,
       "gui_club_icon_table_check_03", 11u << 16 | 23u},
      {"gui_club_club_right_emblem_lab0", "gui_club_club_right_emblem_lab0_b", "gui_club_club_right_emblem_lab1_b", 11,
       "gui_club_icon_table_check_02", 12u << 16 | 23u}};
  auto image = [](int32_t id) { return "set:e" + std::to_string(id) + " image:e" + std::to_string(id); };
  for (const SSide& s : sides) {
    if (s.tab) ASSERT_TRUE(GuiQuery::Click(s.tab)) << s.tab;
    club->Update();
    EXPECT_TRUE(GuiQuery::IsVisible(s.mark)) << s.mark;
    EXPECT_FALSE(GuiQuery::IsVisible(s.other)) << s.other;
    EXPECT_EQ(GuiQuery::GetProperty("gui_club_icon_table_icon_01", "Image"), image(s.first)) << s.mark;
    if (s.cell) ASSERT_TRUE(GuiQuery::Click(s.cell)) << s.cell;
    club->Update();
    // The symbol over the shape, in the preview and in the final emblem.
    for (const char* w : {"gui_club_club_right_emblem_up_label_front", "gui_club_club_right_emblem_up_label_final_front"})
      EXPECT_EQ(GuiQuery::GetProperty(w, "Image"), image(static_cast<int32_t>(s.emblem >> 16))) << w;
    for (const char* w : {"gui_club_club_right_emblem_up_label_back", "gui_club_club_right_emblem_up_label_final_back"})
      EXPECT_EQ(GuiQuery::GetProperty(w, "Image"), image(static_cast<int32_t>(s.emblem & 0xFFFF))) << w;
  }
  // One coin short of the price, Change is off; with the price it sends.
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_club_club_right_emblem_change"));
  club->OnMSG_FundsChange(501, 0, 2000);
  club->Update();
  ASSERT_TRUE(GuiQuery::IsEnabled("gui_club_club_right_emblem_change"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_emblem_change"));
  EXPECT_EQ(client.sent.back(), "change 501 " + std::to_string(12u << 16 | 23u));
  // No answer came: back on the page, the club's own emblem again.
  club->RequestPage(CStageClub::PAGE_ATTRIBUTES_ALL);
  club->Update();
  club->RequestPage(CStageClub::PAGE_EMBLEM);
  club->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_club_right_emblem_lab0_b"));
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_club_right_emblem_up_label_final_back", "Image"), image(21));
}

// The icon table lies over the right-hand part of each of its four
// editors: none of the editor's own widgets may lie under it, or its
// tabs, choices and texts would be hidden or take no clicks.
TEST_F(StageClubTest, TheIconTableCoversNoneOfItsEditorsWidgets) {
  Info();
  struct SEditor {
    bool withClub;
    int page;
    const char* root;
    std::vector<std::string> elsewhere;  // the editor's widgets held by another root
  };
  const SEditor editors[] = {
      {false, 2, "gui_club_create_club_right_emblem", {}},
      {false, 3, "gui_club_create_club_right_cloth", {}},
      {true, CStageClub::PAGE_EMBLEM, "gui_club_club_right_emblem_root", {}},
      {true, CStageClub::PAGE_UNIFORM_EDIT, "gui_club_club_right_cloth_leader_root", {}}};
  const auto apart = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
  };
  for (const SEditor& e : editors) {
    Character(7001, u"Striker", e.withClub ? 501 : -1, e.withClub ? 4 : 0);
    gui->OpenStage(GUI_STAGE_CLUB, 3);
    club->RequestPage(e.page);
    club->Update();
    ASSERT_TRUE(GuiQuery::IsVisible("gui_club_icon_table_root")) << e.page;
    ASSERT_TRUE(GuiQuery::IsVisible(e.root)) << e.page;
    const BRELGUI::SRect table = GuiQuery::FindWidget("gui_club_icon_table_root")->GetAbsRect();
    std::istringstream tree(GuiQuery::Dump(e.root));
    std::vector<std::string> names = e.elsewhere, covered;
    std::string line;
    std::getline(tree, line);  // the editor's own ground
    while (std::getline(tree, line)) {
      const size_t at = line.find_first_not_of(' ');
      names.push_back(line.substr(at, line.find(" [") - at));
    }
    EXPECT_GT(names.size(), 5u) << e.page;
    for (const std::string& name : names) {
      if (!GuiQuery::IsVisible(name)) continue;
      const BRELGUI::SRect r = GuiQuery::FindWidget(name)->GetAbsRect();
      if (r.w > 0 && r.h > 0 && !apart(r, table)) covered.push_back(name);
    }
    EXPECT_TRUE(covered.empty()) << "page " << e.page << ": " << ::testing::PrintToString(covered);
    club->SetState(1);
  }
}

// Each club page marks its tab with a strip of its own picture along the
// tab's foot, drawn over the tab's face (a mark behind the face was never
// seen) and clear of the other tabs and of the pages' grounds; the other
// tabs show none.
TEST_F(StageClubTest, EachClubPageMarksItsTabWhereItShows) {
  Info();
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  const auto apart = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
  };
  const auto rect = [](const std::string& name) { return GuiQuery::FindWidget(name)->GetAbsRect(); };
  const std::pair<int, int> pages[] = {{CStageClub::PAGE_BOARD, 0},      {CStageClub::PAGE_MEMBERS, 1},
                                       {CStageClub::PAGE_MEMBER_INFO, 1}, {CStageClub::PAGE_ATTRIBUTES_ALL, 2},
                                       {CStageClub::PAGE_EMBLEM, 2},      {CStageClub::PAGE_UNIFORM, 3},
                                       {CStageClub::PAGE_CLUB_LIST, 4},   {CStageClub::PAGE_SIXTH, 5}};
  static const char* const kRoots[] = {"gui_club_club_right_msg_root",        "gui_club_club_right_clublist_root",
                                       "gui_club_club_right_memberlist_root", "gui_club_club_right_memberinfo_root",
                                       "gui_club_club_right_cloth_root",      "gui_club_club_right_emblem_root",
                                       "gui_club_club_right_power_root"};
  for (const auto& [page, tab] : pages) {
    club->RequestPage(page);
    club->Update();
    if (page == CStageClub::PAGE_MEMBER_INFO) continue;  // no member chosen: back to the list
    for (int k = 0; k < 6; ++k) {
      const std::string mark = "gui_club_club_right_lab" + std::to_string(k) + "_pic";
      EXPECT_EQ(GuiQuery::IsVisible(mark), k == tab) << page << " " << mark;
    }
    const std::string own = "gui_club_club_right_lab" + std::to_string(tab), mark = own + "_pic";
    EXPECT_NE(GuiQuery::GetProperty(mark, "Image"), "") << mark;
    const BRELGUI::SRect m = rect(mark), t = rect(own);
    EXPECT_TRUE(m.x >= t.x && m.x + m.w <= t.x + t.w && m.y >= t.y && std::abs(m.y + m.h - (t.y + t.h)) < 0.5f) << mark << " off its tab's foot";
    const auto& children = GuiQuery::FindWidget(own)->GetParent()->GetChildren();
    const auto at = [&](const std::string& name) {
      return std::find(children.begin(), children.end(), GuiQuery::FindWidget(name)) - children.begin();
    };
    EXPECT_GT(at(mark), at(own)) << mark << " drawn under its tab";
    for (int k = 0; k < 6; ++k)
      if (k != tab) EXPECT_TRUE(apart(m, rect("gui_club_club_right_lab" + std::to_string(k)))) << mark << " under tab " << k;
    for (const char* root : kRoots)
      if (GuiQuery::IsVisible(root)) EXPECT_TRUE(apart(rect(mark), rect(root))) << mark << " under " << root;
  }
}

// The member menu opens on its own ground with its top on the clicked
// row, beside the names, whole inside the list for the last row too.
TEST_F(StageClubTest, TheMemberMenuOpensOnItsGroundAtTheClickedRow) {
  Info();
  Members(8, 8);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_lab1"));
  club->Update();
  const auto rect = [](const std::string& name) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    return w ? w->GetAbsRect() : BRELGUI::SRect{};
  };
  const std::string menu = "gui_club_club_right_memberlist_function_root";
  std::string why;
  EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty(menu, "Image"), why)) << why;
  const BRELGUI::SRect list = rect("gui_club_club_right_memberlist_root");
  const BRELGUI::SRect names = rect("gui_club_memberlist_01_name");
  for (int row : {2, 5, 8}) {
    SCOPED_TRACE(row);
    char select[40];
    std::snprintf(select, sizeof select, "gui_club_memberlist_%02d_select", row);
    ASSERT_TRUE(GuiQuery::Click(select, 1));
    club->Update();
    ASSERT_TRUE(GuiQuery::IsVisible(menu));
    const BRELGUI::SRect m = rect(menu), r = rect(select);
    EXPECT_NEAR(m.y, r.y, 2.0f);
    EXPECT_GT(m.x, names.x) << "beside the names, not at the list's edge";
    EXPECT_LE(m.y + m.h, list.y + list.h);
    EXPECT_LE(m.x + m.w, list.x + list.w);
    for (int k = 1; k <= 8; ++k) {
      char entry[40];
      std::snprintf(entry, sizeof entry, "gui_club_memberlist_fuction_%02d", k);
      EXPECT_EQ(GuiQuery::HitAtCentre(entry), entry);
    }
    ASSERT_TRUE(GuiQuery::Click("gui_club_memberlist_fuction_08"));
    club->Update();
  }
}

// The member functions go on a click anywhere but on them or on a member's
// row, as the other pop-up menus do; a click on them leaves them to their
// own handlers.
TEST_F(StageClubTest, TheMemberFunctionsCloseOnAClickElsewhere) {
  Info();
  Members(8, 8);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_lab1"));
  club->Update();
  const std::string menu = "gui_club_club_right_memberlist_function_root";
  const auto centre = [](const std::string& name) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    const BRELGUI::SRect r = w ? w->GetAbsRect() : BRELGUI::SRect{};
    return std::pair<float, float>{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  };
  const BRELGUI::CWindow* root = GuiQuery::FindWidget("gui_club");
  ASSERT_NE(root, nullptr);
  const BRELGUI::SRect window = root->GetAbsRect();
  const struct {
    const char* what;
    std::pair<float, float> at;
    int button;
    bool stays;
  } cases[] = {
      {"on a function", centre("gui_club_memberlist_fuction_03"), 0, true},
      {"on another member's row", centre("gui_club_memberlist_06_select"), 0, true},
      {"on the window's top left", {window.x + 4.0f, window.y + 4.0f}, 0, false},
      {"with the right button beside the list", centre("gui_club_club_right_lab0"), 1, false},
  };
  const float f = BRELGUIX::GetCurrentPixelFactor();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (GuiQuery::IsVisible(menu)) {
      ASSERT_TRUE(GuiQuery::Click("gui_club_memberlist_fuction_08"));  // its own way out
      club->Update();
    }
    ASSERT_TRUE(GuiQuery::Click("gui_club_memberlist_02_select", 1));
    club->Update();
    ASSERT_TRUE(GuiQuery::IsVisible(menu));
    BREL_UEvent e{};
    e.code = c.button;
    e.x = static_cast<int>(c.at.first / f);
    e.y = static_cast<int>(c.at.second / f);
    gui->OnMouseClick(e);
    club->Update();
    EXPECT_EQ(GuiQuery::IsVisible(menu), c.stays);
    ASSERT_EQ(club->PageShown(), CStageClub::PAGE_MEMBERS);
  }
}

TEST_F(StageClubTest, AttributeLevelsUniformSlotsAndTheLevelUpRequestStayInBounds) {
  Info();
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  // Personal levels move within 0 and the club's level (2).
  club->RequestPage(CStageClub::PAGE_ATTRIBUTES);
  club->Update();
  for (int i = 0; i < 5; ++i) club->MovePower(0, +1);
  club->MovePower(1, -1);
  EXPECT_EQ(club->PersonalLevels()[0], 2);
  EXPECT_EQ(club->PersonalLevels()[1], 0);
  // Club levels move within what the club holds (2) and the maximum (4).
  club->RequestPage(CStageClub::PAGE_CLUB_ATTRIBUTES);
  club->Update();
  club->MovePower(3, -1);
  EXPECT_EQ(club->ClubLevels()[3], 2);
  for (int i = 0; i < 5; ++i) club->MovePower(3, +1);
  EXPECT_EQ(club->ClubLevels()[3], 4);
  club->MovePower(8, +1);  // no such attribute
  // Painted: the bars, the buttons by the bounds, and the price of the levels raised.
  SGuildLevelInfo level;
  level.PropMax.fill(4);
  data->m_Guild.m_mapGuildLevel[1] = level;
  data->m_Guild.m_mapGuildPower[3].C = {{3, 100}, {4, 200}};
  data->m_Guild.m_mapGuildPower[0].P = {{2, 300}};
  club->MovePower(3, 0);
  club->Update();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_coop_club_right_power_plus3"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_coop_club_right_power_minus3"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_coop_club_right_power_minus2"));  // not below the stored level
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_right_power_exp3_lv"), "LV.4");
  EXPECT_EQ(GuiQuery::GetTextW("gui_coop_club_right_power_leaderstrong_text_price0"), u"Club coins cost: 300");
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_power_ok"));
  EXPECT_EQ(client.sent.back(), "power 501 8 2");  // only attribute 3 differs
  club->RequestPage(CStageClub::PAGE_ATTRIBUTES_ALL);
  club->Update();
  club->MovePower(0, +1);
  club->MovePower(0, +1);
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_coop_club_right_power_player_text_price1"), u"Club coins cost: 300");
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_coop_club_right_power_plus0"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_power_buy"));
  EXPECT_EQ(client.sent.back(), "bonus 501 1 2");
  // A uniform slot outside the 24 of both uniforms is ignored (the changes
  // another member's, so no message covers the screen).
  club->OnMSG_EquipOK(501, 4100, 7002, 23);
  club->OnMSG_EquipOK(501, 4200, 7002, 24);
  club->OnMSG_EquipOK(501, 4300, 7002, 0xFF);
  EXPECT_EQ(club->ClubInfos().at(501).Uniform(2, 11), 4100);
  EXPECT_EQ(club->EditedUniform()[23], 4100);
  for (int s = 0; s < 23; ++s) EXPECT_EQ(club->EditedUniform()[static_cast<size_t>(s)], 0) << s;
  // The uniform editor: the girls' tab, the pr slot, the buy of that place (0 to 23).
  club->OnMSG_EquipOK(501, 4200, 7002, 17);
  club->RequestPage(CStageClub::PAGE_UNIFORM_EDIT);
  club->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_cloth_leader_girl"));
  club->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_club_right_cloth_leader_girl"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_cloth_leader_pr"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_cloth_leader_try"));
  club->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_club_right_cloth_leader_view_msg_root"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_cloth_leader_view_ok"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_cloth_leader_buy"));
  EXPECT_EQ(client.sent.back(), "cloth 501 17 4200");
  // The level-up request's count is the level's item count, with as many
  // serials: none for a level that needs no item and counts none.
  SGuildLevelInfo free;
  free.ReqItem = -1;
  data->m_Guild.m_mapGuildLevel[1] = free;
  club->LevelUp();
  EXPECT_EQ(client.sent.back(), "levelup 501 0");
  SGuildLevelInfo withItem;
  withItem.ReqItem = 8600;
  withItem.ReqItemCount = 3;
  data->m_Guild.m_mapGuildLevel[1] = withItem;
  Own(66, 8600, 2);
  client.sent.clear();
  club->LevelUp();
  EXPECT_TRUE(client.sent.empty());  // not enough of the item
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(6627));
  Own(67, 8600, 3);
  club->LevelUp();
  EXPECT_EQ(client.sent.back(), "levelup 501 3 67 67 67");
  // Too few members or coins: said, nothing sent.
  withItem.ReqNum = 5;
  data->m_Guild.m_mapGuildLevel[1] = withItem;
  client.sent.clear();
  club->LevelUp();
  EXPECT_TRUE(client.sent.empty());
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(6629));
}

TEST_F(StageClubTest, TheNoClubFaceCreatesAndAppliesStepByStep) {
  Character(7001, u"Striker", -1);
  Own(40, 8518, 1);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  EXPECT_EQ(club->PageShown(), CStageClub::PAGE_NOCLUB);
  ASSERT_TRUE(GuiQuery::Click("gui_club_noclub_create"));
  club->Update();
  EXPECT_EQ(club->PageShown(), 1);
  // Step 1 needs a name of two characters and a comment of twenty.
  struct Step {
    const char16_t* name;
    const char16_t* comment;
    int message;  // 0: on to step 2
  };
  const Step steps[] = {{u"L", u"a comment long enough here", 6500},
                        {u"Lions", u"too short", 6501},
                        {u"Lions", u"a comment long enough here", 0}};
  for (const Step& st : steps) {
    gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
    gui->RefreshStages();
    BRELGUIX::CWidget("gui_club_create_club_nametext").SetTextW(st.name);
    BRELGUIX::CWidget("gui_club_create_club_explaintext").SetTextW(st.comment);
    // Step 1 has its own next button (no back beside it).
    EXPECT_FALSE(GuiQuery::IsVisible("gui_club_create_club_button_next"));
    ASSERT_TRUE(GuiQuery::Click("gui_club_create_club_button_next_01"));
    club->Update();
    if (st.message) {
      EXPECT_EQ(club->PageShown(), 1) << st.message;
      EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(st.message));
    }
  }
  EXPECT_EQ(club->PageShown(), 2);
  // Step 2 needs both emblem halves, chosen in the icon table from the creation data.
  club->CreatePageNext();
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(6502));
  EXPECT_EQ(club->PageRequested(), 2);
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
  gui->RefreshStages();
  data->m_mapClubCreateData[6] = {11, 12};
  data->m_mapClubCreateData[7] = {21};
  SGuiServices icons;
  icons.LoadItemIcon = [](int32_t id, std::string& set) {
    set = "e" + std::to_string(id);
    return true;
  };
  SetGuiServices(icons);
  club->Update();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_club_icon_table_check_03"));  // past the list
  // The icon table's scroll bar moves the list to whole rows.
  {
    BRELGUIX::CScrollbarWidget bar(std::string("gui_club_icon_table_scrollbar"));
    bar.SetDocumentSize(10.0f);
    bar.SetPageSize(1.0f);
    bar.SetScrollPosition(2.4f);
    EXPECT_EQ(club->ListPosition(), 2);
    EXPECT_EQ(bar.GetScrollPosition(), 2.0f);
    bar.SetScrollPosition(0.0f);
    EXPECT_EQ(club->ListPosition(), 0);
  }
  ASSERT_TRUE(GuiQuery::Click("gui_club_icon_table_check_02"));
  EXPECT_EQ(club->CreationEmblem(), 12u << 16);
  // The shape tab switches the table to the back shapes (list 7) and marks
  // itself; its choice fills the low half.
  ASSERT_TRUE(GuiQuery::Click("gui_club_create_club_right_emblem_back"));
  club->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_create_club_right_emblem_back_b"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_create_club_right_emblem_front_b"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_icon_table_check_01"));
  EXPECT_EQ(club->CreationEmblem(), 12u << 16 | 21u);
  ASSERT_TRUE(GuiQuery::Click("gui_club_create_club_right_emblem_front"));
  club->Update();
  club->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_icon_table_side_02", "Image"), "set:actioncoach_07 image:select");
  // The emblem in progress shows twice: the symbol over the shape.
  for (const char* w : {"gui_club_create_club_right_emblem_up_icon_front", "gui_club_create_club_right_emblem_up_icon_final_front"})
    EXPECT_EQ(GuiQuery::GetProperty(w, "Image"), "set:e12 image:e12") << w;
  for (const char* w : {"gui_club_create_club_right_emblem_up_icon_back", "gui_club_create_club_right_emblem_up_icon_final_back"})
    EXPECT_EQ(GuiQuery::GetProperty(w, "Image"), "set:e21 image:e21") << w;
  // Finishing (step 4's button) sends the card, the name, the uniform, the
  // emblem and the comment.
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
  gui->RefreshStages();
  club->RequestPage(4);
  club->Update();
  // The emblem in progress belongs to its own step: on the summary it lay
  // over the page (and on step 3 over the chosen pieces' icons).
  for (const char* w : {"gui_club_create_club_right_emblem_up_icon_front", "gui_club_create_club_right_emblem_up_icon_back",
                        "gui_club_create_club_right_emblem_up_icon_final_front",
                        "gui_club_create_club_right_emblem_up_icon_final_back"})
    EXPECT_FALSE(GuiQuery::IsVisible(w)) << w;
  const std::u16string summary = GuiQuery::GetTextW("gui_club_create_club_info_text");
  EXPECT_NE(summary.find(u"Club Name: Lions"), std::u16string::npos);
  EXPECT_NE(summary.find(u"Club Comment: a comment long enough here"), std::u16string::npos);
  ASSERT_TRUE(GuiQuery::Click("gui_club_create_club_button_finish"));
  EXPECT_EQ(client.sent.back(), "create 40 Lions 0 786453 a comment long enough here");
  // The join page lists every club; a search keeps the matching names.
  std::vector<uint8_t> rows(2 * 188, 0);
  yb::StoreLE<int32_t>(rows.data(), 501);
  for (int i = 0; i < 5; ++i) yb::StoreLE<char16_t>(rows.data() + 4 + 2 * i, u"Lions"[i]);
  yb::StoreLE<int32_t>(rows.data() + 188, 502);
  for (int i = 0; i < 5; ++i) yb::StoreLE<char16_t>(rows.data() + 192 + 2 * i, u"Bears"[i]);
  club->OnMSG_GuildList(2, CNetBytes{rows.data(), static_cast<uint32_t>(rows.size())});
  club->RequestPage(CStageClub::PAGE_JOIN);
  club->SearchClubs(u"");
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_club_list_02_name"), u"Bears");
  BRELGUIX::CWidget("gui_club_club_list_search").SetTextW(u"ear");
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_list_search_button"));
  ASSERT_EQ(club->ShownClubs().size(), 1u);
  club->SortClubs(4);
  // A double click asks for the club's information; the letter goes with the application.
  club->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_list_01_select"));
  EXPECT_EQ(club->SelectedRow(), 0);
  Info();
  club->FindClubInfo(501);
  // The information pop-up opens only once the player asked for it.
  club->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_club_info_root"));
  club->SetApplication(501, 9);
  club->Update();
  // The status names the club applied to; only its information and the
  // cancel are offered.
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_join_club_check"), u"Your status of application: Apply to club [Lions]");
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_club_join_club_info_join"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_join_club_info_button"));
  club->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_club_info_root"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_club_info_info0_0"), u"Club Name: Lions");
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_info_return"));
  club->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_club_info_root"));
  // Without an application the club's own join button is offered.
  club->SetApplication(-1, 0);
  club->FindClubInfo(501);
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_join_club_check"), u"Your status of application: None");
  ASSERT_TRUE(GuiQuery::Click("gui_club_join_club_info_join"));
  club->Update();
  // A letter given up is gone when the dialog opens again.
  BRELGUIX::CWidget("gui_club_join_club_msg_info").SetTextW(u"a draft");
  ASSERT_TRUE(GuiQuery::Click("gui_club_join_club_msg_cancel"));
  club->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_join_club_msg_root"));
  ASSERT_TRUE(GuiQuery::Click("gui_club_join_club_info_join"));
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_join_club_msg_info"), u"");
  BRELGUIX::CWidget("gui_club_join_club_msg_info").SetTextW(u"let me in");
  ASSERT_TRUE(GuiQuery::Click("gui_club_join_club_msg_ok"));
  EXPECT_EQ(client.sent.back(), "apply 501 let me in");
}

// The screen's two figures: the player at the shop node, the uniform model
// hidden until a page dresses it (the members' view in the club's uniform
// over the default one, the member information in the member's look),
// hidden again by every page switch and both gone when the screen closes.
TEST_F(StageClubTest, TheFiguresFollowThePages) {
  CLookResolver looks;
  SetFigureResources(&looks);
  for (size_t i = 0; i < 12; ++i) yb::StoreLE<uint32_t>(Me().m_aData + 220 + 4 * i, 3000 + static_cast<uint32_t>(i));
  shop::CharacterFields::SetSex(Me(), 2);  // a girl: the members' view opens on the girls' uniform
  for (int i = 0; i < 12; ++i) data->m_Guild.m_aGuildAvatar[1][i] = 5000 + i;
  BrelNode* shopNode = GiveSceneNode(*club, "player_shop_node");
  Info();
  Members(3, 3);
  club->OnMSG_EquipOK(501, 4100, 7001, 12 + 2);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  CGuiCharacter* player = club->PlayerModel();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetParent(), shopNode->GetParent());
  EXPECT_EQ(player->GetParts()[0], 3000u);
  ASSERT_NE(club->UniformModel(), nullptr);
  EXPECT_FALSE(club->UniformModel()->IsRender());
  EXPECT_EQ(club->UniformModel()->GetParent(), club->GetRootNode());

  club->RequestPage(CStageClub::PAGE_UNIFORM);
  club->Update();
  CGuiCharacter* uniform = club->UniformModel();
  ASSERT_NE(uniform, nullptr);
  EXPECT_TRUE(uniform->IsRender());
  EXPECT_EQ(uniform->GetRenderLayer(), 810);
  EXPECT_EQ(uniform->GetParts()[2], 4100u) << "the club's own item";
  EXPECT_EQ(uniform->GetParts()[3], 5003u) << "the default where the club has none";
  // A change of the own club's uniform dresses the shown model again.
  club->OnMSG_EquipOK(501, 4200, 7001, 12 + 3);
  club->Update();
  ASSERT_NE(club->UniformModel(), nullptr);
  EXPECT_EQ(club->UniformModel()->GetParts()[3], 4200u);

  club->RequestPage(CStageClub::PAGE_BOARD);
  club->Update();
  ASSERT_NE(club->UniformModel(), nullptr);
  EXPECT_FALSE(club->UniformModel()->IsRender());

  club->SelectMember(1);
  std::vector<uint8_t> online(464, 0);
  yb::StoreLE<int32_t>(online.data(), 7002);
  for (size_t i = 0; i < 12; ++i) yb::StoreLE<uint32_t>(online.data() + 168 + 4 * i, 6000 + static_cast<uint32_t>(i));
  club->OnMSG_OnlinePlayerData(1, 7002, CNetBytes{online.data(), 464});
  club->Update();
  ASSERT_EQ(club->PageShown(), CStageClub::PAGE_MEMBER_INFO);
  ASSERT_NE(club->UniformModel(), nullptr);
  EXPECT_TRUE(club->UniformModel()->IsRender());
  EXPECT_EQ(club->UniformModel()->GetParts()[0], 6000u);

  club->SetState(4);
  EXPECT_EQ(club->PlayerModel(), nullptr);
  EXPECT_EQ(club->UniformModel(), nullptr);
  SetFigureResources(nullptr);
}

// The default club uniform names no hair and no face: the members' view
// dresses its figure in the wearer's own (a head on it, not a bare
// skeleton's), while the slots the uniform leaves empty otherwise stay so.
TEST_F(StageClubTest, TheUniformFigureKeepsTheWearersHairAndFace) {
  CLookResolver looks;
  SetFigureResources(&looks);
  for (size_t i = 0; i < 12; ++i) yb::StoreLE<uint32_t>(Me().m_aData + 220 + 4 * i, 3000 + static_cast<uint32_t>(i));
  shop::CharacterFields::SetSex(Me(), 1);
  const int32_t uniform[12] = {0, 0, 5002, 5003, 5004, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) data->m_Guild.m_aGuildAvatar[0][i] = uniform[i];
  GiveSceneNode(*club, "player_shop_node");
  Info();
  Members(3, 3);
  club->OnMSG_EquipOK(501, 4001, 7001, 1);  // the club's own face for boys
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  club->RequestPage(CStageClub::PAGE_UNIFORM);
  club->Update();
  ASSERT_NE(club->UniformModel(), nullptr);
  const FigureParts& parts = club->UniformModel()->GetParts();
  EXPECT_EQ(parts[0], 3000u) << "the wearer's hair";
  EXPECT_EQ(parts[1], 4001u) << "the club's face over the wearer's";
  EXPECT_EQ(parts[2], 5002u);
  EXPECT_EQ(parts[5], 0u) << "no pr in the uniform, none on the figure";
  club->SetState(4);
  SetFigureResources(nullptr);
}

// The questions (kick out, new leader) and the uniform editor's try-on lie
// on their own grounds; Try on turns the chosen item alone in the 2D layer,
// where OK, the next page and the screen's closing take it away.
TEST_F(StageClubTest, TheQuestionsAndTheTryOnLieOnTheirGround) {
  struct CItemLooks : CLookResolver {
    bool LoadGroup(uint32_t) override { return true; }
    const SItemRecord* FindItem(uint32_t id) override {
      item.Index = static_cast<int32_t>(id);
      item.Model = "club_upper";
      return id == 4100 ? &item : nullptr;
    }
    SItemRecord item;
  } looks;
  SetFigureResources(&looks);
  auto shirt = std::make_unique<SItemRecord>();
  shirt->Index = 4100;
  shirt->Name = "Club Shirt";
  shirt->Type = 2;
  data->m_apItems.Put(std::move(shirt));
  Info();
  Members(3, 3);
  club->OnMSG_EquipOK(501, 4100, 7002, 2);  // the boys' upper, bought by another member
  EXPECT_NE(GuiQuery::GetTextW("gui_message_text"), Text(6139));
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  std::string why;
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_lab1"));
  club->Update();
  for (const char* item : {"gui_club_memberlist_fuction_04" /* kick out */, "gui_club_memberlist_fuction_07" /* new leader */}) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(GuiQuery::Click("gui_club_memberlist_02_select", 1));
    club->Update();
    ASSERT_TRUE(GuiQuery::Click(item));
    club->Update();
    ASSERT_TRUE(GuiQuery::IsVisible("gui_club_msg_root"));
    EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty("gui_club_msg_root", "Image"), why)) << why;
    ASSERT_TRUE(GuiQuery::Click("gui_club_msg_no"));
    club->Update();
  }

  club->RequestPage(CStageClub::PAGE_UNIFORM_EDIT);
  club->Update();
  const CGUIPrevRoot* preview = club->ItemPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetParent(), club->GetRootNode());
  const BrelVec3 at = preview->GetPosition();
  EXPECT_EQ(at.x, 400.0f);
  EXPECT_EQ(at.y, -300.0f);
  EXPECT_EQ(preview->Model(), nullptr);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_cloth_leader_try"));
  club->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_club_club_right_cloth_leader_view_msg_root"));
  EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty("gui_club_club_right_cloth_leader_view_msg_root", "Image"), why)) << why;
  ASSERT_NE(preview->Model(), nullptr);
  EXPECT_EQ(preview->Model()->ItemId(), 4100u);
  // The box names the item it turns (the icon table names none).
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_club_right_cloth_leader_view_msg_name"));
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_right_cloth_leader_view_msg_name"), "Club Shirt");
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_cloth_leader_view_ok"));
  club->Update();
  EXPECT_EQ(preview->Model(), nullptr);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_club_right_cloth_leader_view_msg_root"));
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_right_cloth_leader_view_msg_name"), "");
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_cloth_leader_try"));
  club->Update();
  ASSERT_NE(preview->Model(), nullptr);
  club->RequestPage(CStageClub::PAGE_BOARD);
  club->Update();
  EXPECT_EQ(preview->Model(), nullptr);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_club_right_cloth_leader_view_msg_root"));
  club->SetState(4);
  EXPECT_EQ(club->ItemPreview(), nullptr);
  // The member who bought a uniform item is told so.
  club->OnMSG_EquipOK(501, 4300, 7001, 3);
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(6139));
  SetFigureResources(nullptr);
}

// A club just made has no record cached when its screen opens: the record
// that comes afterwards dresses the members' view in the club's uniform.
TEST_F(StageClubTest, TheOwnClubsRecordComingLateDressesTheUniformModel) {
  CLookResolver looks;
  SetFigureResources(&looks);
  GiveSceneNode(*club, "player_shop_node");
  shop::CharacterFields::SetSex(Me(), 2);
  for (int i = 0; i < 12; ++i) data->m_Guild.m_aGuildAvatar[1][i] = 5000 + i;
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  std::vector<uint8_t> base(304, 0), limits(28, 0);
  yb::StoreLE<int32_t>(base.data(), 501);
  yb::StoreLE<int32_t>(base.data() + 248 + 4 * 2, 4100);  // the girls' upper
  club->OnMSG_GuildInfo(501, CNetBytes{base.data(), 304}, CNetBytes{limits.data(), 28}, 0, nullptr);
  // Another club's record leaves the own uniform as it is.
  yb::StoreLE<int32_t>(base.data(), 502);
  yb::StoreLE<int32_t>(base.data() + 248 + 4 * 2, 4300);
  club->OnMSG_GuildInfo(502, CNetBytes{base.data(), 304}, CNetBytes{limits.data(), 28}, 0, nullptr);
  club->RequestPage(CStageClub::PAGE_UNIFORM);
  club->Update();
  ASSERT_NE(club->UniformModel(), nullptr);
  EXPECT_EQ(club->UniformModel()->GetParts()[2], 4100u);
  EXPECT_EQ(club->UniformModel()->GetParts()[3], 5003u);
  club->SetState(4);
  SetFigureResources(nullptr);
}

// The screen holds the club's member list once it arrived; before that (or
// for another club) it asks the server and has none to give.
TEST_F(StageClubTest, TheClubsMembersAreAskedForUntilTheyArrive) {
  EXPECT_EQ(club->GetClubMembers(501), nullptr);
  EXPECT_EQ(club->GetClubMembers(-1), nullptr);
  EXPECT_EQ(client.sent, std::vector<std::string>{"members 501"});
  Members(3, 3);
  const std::vector<SClubMemberInfo>* members = club->GetClubMembers(501);
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->size(), 3u);
  EXPECT_EQ(club->GetClubMembers(600), nullptr);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"members 501", "members 600"}));
}

// Every icon set the editors, the emblem preview and the uniform labels load
// is released when another item takes its place and when the screen closes.
TEST_F(StageClubTest, IconSetsAreReleasedWhenReplacedAndOnClose) {
  std::map<int32_t, int> loads;
  SGuiServices s;
  s.LoadItemIcon = [&loads](int32_t id, std::string& set) {
    ++loads[id];
    set = std::to_string(id);
    return true;
  };
  s.UnloadItemIcon = [&loads](int32_t id) { --loads[id]; };
  SetGuiServices(s);
  data->m_mapClubCreateData[6] = {11, 12};
  data->m_mapClubCreateData[7] = {21};
  Info();
  Members(3, 3);
  club->OnMSG_EquipOK(501, 4100, 7002, 2);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  club->RequestPage(CStageClub::PAGE_EMBLEM);
  club->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_club_icon_table_check_02"));
  club->Update();
  ASSERT_EQ(GuiQuery::GetProperty("gui_club_club_right_emblem_up_label_front", "Image"), "set:12 image:12");
  EXPECT_EQ(loads[12], 2) << "its cell and the preview";
  ASSERT_TRUE(GuiQuery::Click("gui_club_icon_table_check_01"));
  club->Update();
  EXPECT_EQ(loads[12], 1) << "the preview's older front half is released";
  EXPECT_EQ(loads[11], 2);
  const std::map<int32_t, int> shown = loads;
  for (int frame = 0; frame < 3; ++frame) club->Update();
  EXPECT_EQ(loads, shown) << "nothing is loaded again while nothing changed";
  club->RequestPage(CStageClub::PAGE_UNIFORM);
  club->Update();
  ASSERT_EQ(GuiQuery::GetProperty("gui_club_club_right_cloth_member_cloth_label0", "Image"), "set:4100 image:4100");
  club->SetState(4);
  for (const auto& [id, n] : loads) EXPECT_EQ(n, 0) << id;
  // The screen's own close releases what a reopened screen loaded.
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  club->RequestPage(CStageClub::PAGE_UNIFORM);
  club->Update();
  EXPECT_EQ(loads[4100], 1);
  club->OnClose();
  for (const auto& [id, n] : loads) EXPECT_EQ(n, 0) << id;
}

// The club list tab: eight rows a page with their level, points, members
// and emblem, paged by its buttons, sorted by its headers (the arrow on the
// sorted column), the selected row lit.
// The club comment's editor, opened from the club list, lies over the
// list on its own ground: its box and buttons take the clicks, and Cancel
// closes it.
TEST_F(StageClubTest, TheCommentEditorLiesOverTheClubList) {
  Info();
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  club->RequestPage(CStageClub::PAGE_CLUB_LIST);
  club->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_club_clublist_change"));
  club->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_club_change_club_explain_root"));
  std::string why;
  EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty("gui_club_change_club_explain_root", "Image"), why)) << why;
  for (const char* part : {"gui_club_change_club_explain_info", "gui_club_change_club_explain_ok",
                           "gui_club_change_club_explain_cancel"})
    EXPECT_EQ(GuiQuery::HitAtCentre(part), part);
  ASSERT_TRUE(GuiQuery::Click("gui_club_change_club_explain_cancel"));
  club->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_change_club_explain_root"));
  // Each opening starts from the club's comment as it stands, not from an
  // edit given up.
  const std::u16string comment = u"We train on Sundays and play on Mondays.";
  std::vector<uint8_t> base(304, 0), limits(28, 0);
  yb::StoreLE<int32_t>(base.data(), 501);
  yb::StoreLE<uint16_t>(base.data() + 148, 1);
  club->OnMSG_GuildInfo(501, CNetBytes{base.data(), 304}, CNetBytes{limits.data(), 28},
                        static_cast<uint16_t>(comment.size()), comment.c_str());
  club->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_club_clublist_change"));
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_change_club_explain_info"), comment);
  BRELGUIX::CWidget("gui_club_change_club_explain_info").SetTextW(u"given up");
  ASSERT_TRUE(GuiQuery::Click("gui_club_change_club_explain_cancel"));
  club->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_club_clublist_change"));
  club->Update();
  EXPECT_EQ(GuiQuery::GetTextW("gui_club_change_club_explain_info"), comment);
}

TEST_F(StageClubTest, TheClubListPagesSortsAndLightsTheSelectedRow) {
  SGuiServices icons;
  icons.LoadItemIcon = [](int32_t id, std::string& set) {
    set = "e" + std::to_string(id);
    return true;
  };
  SetGuiServices(icons);
  data->m_Guild.m_mapGuildLevel[1].Name = u"Rank.1";
  const int n = 10;
  std::vector<uint8_t> rows(n * 188, 0);
  for (int i = 0; i < n; ++i) {
    uint8_t* r = rows.data() + 188 * i;
    yb::StoreLE<int32_t>(r, 501 + i);
    yb::StoreLE<char16_t>(r + 4, static_cast<char16_t>(u'A' + i));
    yb::StoreLE<uint32_t>(r + 72, static_cast<uint32_t>((2201 + i % 6) << 16 | (2301 + i % 6)));
    yb::StoreLE<uint32_t>(r + 76, static_cast<uint32_t>((i * 7) % 10 * 100));  // points 0, 700, 400, ...
    yb::StoreLE<uint16_t>(r + 180, 1);
    yb::StoreLE<uint16_t>(r + 182, static_cast<uint16_t>(i + 1));
    yb::StoreLE<uint16_t>(r + 184, 50);
  }
  club->OnMSG_GuildList(n, CNetBytes{rows.data(), static_cast<uint32_t>(rows.size())});
  Info();
  std::vector<uint8_t> comment(2, 0);
  club->OnMSG_BaseInfoOK(501, 2201u << 16 | 2301u, 0, 0, CNetBytes{comment.data(), 2});
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);  // "Club information updated."
  gui->RefreshStages();
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_right_lab4"));
  club->Update();
  EXPECT_EQ(club->PageShown(), CStageClub::PAGE_CLUB_LIST);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_club_club_list_root"));
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_page_number"), "1/2");
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_club_club_list_back_button"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_club_club_list_next_button"));
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_02_lv"), "Rank.1");
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_02_pt"), "700");
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_02_num"), "2/50");
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_club_list_02_emblem_front", "Image"), "set:e2202 image:e2202");
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_club_list_02_emblem_back", "Image"), "set:e2302 image:e2302");
  // The second page: the ninth and tenth clubs, the other rows empty.
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_list_next_button"));
  club->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_page_number"), "2/2");
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_01_name"), "I");
  EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_02_name"), "J");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_club_club_list_03_select"));
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_club_list_03_emblem_front", "Image"), "set:Default image:image");
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_club_club_list_next_button"));
  // Each header sorts its column, up then down; the list starts again at
  // page 1 and the arrow marks the column.
  struct Sort {
    const char* header;
    int key;
    const char* first;
    int arrow;
  };
  const Sort sorts[] = {{"gui_club_club_list_point", 5, "A", 3},
                        {"gui_club_club_list_point", 6, "H", 3},
                        {"gui_club_club_list_number", 7, "A", 4},
                        {"gui_club_club_list_clubname", 3, "A", 2},
                        {"gui_club_club_list_clubname", 4, "J", 2}};
  for (const Sort& s : sorts) {
    ASSERT_TRUE(GuiQuery::Click(s.header)) << s.key;
    club->Update();
    EXPECT_EQ(club->ClubSortKey(), s.key);
    EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_page_number"), "1/2") << s.key;
    EXPECT_EQ(GuiQuery::GetText("gui_club_club_list_01_name"), s.first) << s.key;
    for (int a = 1; a <= 4; ++a)
      EXPECT_EQ(GuiQuery::IsVisible("gui_club_club_list_tital_arrow" + std::to_string(a)), a == s.arrow) << s.key << " " << a;
  }
  // A click selects a row: its line is lit, the others plain.
  ASSERT_TRUE(GuiQuery::Click("gui_club_club_list_03_select"));
  club->Update();
  EXPECT_EQ(club->SelectedRow(), 2);
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_club_list_line_02_bg1", "Image"), "set:club_03 image:line_select_bg1");
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_club_list_line_01_bg1", "Image"), "set:club_03 image:line_bg1");
  // The own club's emblem on the information panel.
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_emblem_0", "Image"), "set:e2201 image:e2201");
  EXPECT_EQ(GuiQuery::GetProperty("gui_club_emblem_1", "Image"), "set:e2301 image:e2301");
  EXPECT_EQ(GuiQuery::GetText("gui_club_memberlist_tital4"), "Player Points");
}

// The club window's panels end above the bar's foot: the menu bar's
// star-point plate shows beside them, as the other balances do, and none
// of the club's drawn widgets (its full-screen holders aside) meets it.
TEST_F(StageClubTest, TheMenuBarsStarPlateShowsBesideTheWindow) {
  Info();
  gui->OpenStage(GUI_STAGE_MENU, 3);
  gui->OpenStage(GUI_STAGE_CLUB, 3);
  club->Update();
  gui->GetStage(GUI_STAGE_MENU)->Update();
  const BRELGUI::CWindow* root = GuiQuery::FindWidget("gui_club");
  ASSERT_NE(root, nullptr);
  for (const char* name : {"gui_menu_bigstar_icon", "gui_menu_bigstar_caption", "gui_menu_bigstar_figure"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(GuiQuery::IsVisible(name));
    const BRELGUI::SRect p = GuiQuery::FindWidget(name)->GetAbsRect();
    for (const BRELGUI::CWindow* w : BRELGUI::CGuiSystem::Get().CollectDrawList()) {
      if (!root->IsAncestorOf(w) || w->GetType() == "DefaultWindow") continue;
      const BRELGUI::SRect r = w->GetAbsRect();
      if (r.x < p.x + p.w && p.x < r.x + r.w && r.y < p.y + p.h && p.y < r.y + r.h)
        ADD_FAILURE() << w->GetName() << " meets " << name;
    }
  }
}
