// The mailbox: mails classified, refused or listed in their order, the
// sending steps with their receiver question, the new-mail and delete-all
// tasks, and the mail message's texts bounded by their fields.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Platform/TextConvert.h"
#include "Source/gui/community/CommunityFixture.h"
#include "gui/community/StageFriendList.h"
#include "gui/shop/ShopCommon.h"
#include "gui/community/StageMailbox.h"
#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"
#include "Engine/gui/BrelGuiX.h"

namespace {

using BRELGUIX::CWidget;

class CRecordingMailClient : public IMailboxClient {
 public:
  void SendGetCharIdByName(const std::u16string& n) override { sent.push_back("askid " + yb::Utf16ToUtf8(n)); }
  void SendCheckMailLimit(uint32_t r) override { sent.push_back("limit " + std::to_string(r)); }
  void SendMail(uint32_t r, uint32_t item, const std::u16string& text) override {
    sent.push_back("mail " + std::to_string(r) + " " + std::to_string(item) + " " + yb::Utf16ToUtf8(text));
  }
  void SendReadMail(uint32_t m) override { sent.push_back("read " + std::to_string(m)); }
  void SendDeleteMail(uint32_t m) override { sent.push_back("delete " + std::to_string(m)); }
  void SendRequestMail() override { sent.push_back("list"); }
  void SendClubCommandListRequest() override { sent.push_back("commands"); }
  void SendGuildJoinAnswer(uint32_t c, uint32_t m, uint32_t p, uint8_t a) override {
    sent.push_back("join " + std::to_string(c) + " " + std::to_string(m) + " " + std::to_string(p) + " " +
                   std::to_string(a));
  }
  void SendGuildInviteAnswer(uint32_t c, uint32_t m, bool a) override {
    sent.push_back("invite " + std::to_string(c) + " " + std::to_string(m) + (a ? " yes" : " no"));
  }
  void SendEquipItem(uint16_t slot, uint32_t serial) override {
    sent.push_back("equip " + std::to_string(slot) + " " + std::to_string(serial));
  }
  void SendOpenPackage(uint32_t serial) override { sent.push_back("open " + std::to_string(serial)); }
  void PlayNewMailSound() override { sent.push_back("sound"); }
  std::vector<std::string> sent;
};

class StageMailboxTest : public CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    mailbox = dynamic_cast<CStageMailbox*>(gui->GetStage(GUI_STAGE_MAILBOX));
    friends = dynamic_cast<CStageFriendList*>(gui->GetStage(GUI_STAGE_FRIENDLIST));
    ASSERT_NE(mailbox, nullptr);
    mailbox->SetClient(&client);
  }
  void TearDown() override {
    mailbox->SetClient(nullptr);
    CommunityTest::TearDown();
  }
  void Mail(int32_t id, int32_t sender, const char16_t* subject, int32_t serial, const char* date, bool read = false,
            const char16_t* text = u"hi") {
    mailbox->AddMail(id, sender, u"Ann", subject, text, date, serial, 3001, read);
  }
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const SMailInfo& m : mailbox->PlayerMails()) ids.push_back(m.m_iMailId);
    return ids;
  }

  CStageMailbox* mailbox = nullptr;
  CStageFriendList* friends = nullptr;
  CRecordingMailClient client;
};

}  // namespace

TEST_F(StageMailboxTest, MailsAreClassifiedRefusedAndKeptInTheirOrder) {
  struct Case {
    int32_t id, sender;
    const char16_t* subject;
    int32_t serial;
    int kind;  // -1: not listed
    const char* text;
  };
  const Case cases[] = {
      {1, -1, u"", 0, CStageMailbox::SYSTEM, "hi"},
      {2, -1, u"", 55, CStageMailbox::SYSTEM_GIFT, "hi(MailID:2)"},
      {3, -1, u"ACHIEVE_MENT", 56, CStageMailbox::SYSTEM_GIFT, "hi"},
      {4, 5, u"", 0, CStageMailbox::PLAYER, "hi"},
      {5, 5, u"", 57, CStageMailbox::PLAYER_GIFT, "hi(MailID:5)"},
      {6, 5, u"SYSTEM", 58, CStageMailbox::SYSTEM_GIFT, "hi"},
      {7, 5, u"", -1, -1, ""},  // a gift whose item is gone: deleted on the server
  };
  for (const Case& c : cases) {
    Mail(c.id, c.sender, c.subject, c.serial, "2008-01-01 00:00:00");
    const auto& list = mailbox->PlayerMails();
    auto it = std::find_if(list.begin(), list.end(), [&](const SMailInfo& m) { return m.m_iMailId == c.id; });
    if (c.kind < 0) {
      EXPECT_EQ(it, list.end()) << c.id;
      EXPECT_EQ(client.sent.back(), "delete " + std::to_string(c.id));
      continue;
    }
    ASSERT_NE(it, list.end()) << c.id;
    EXPECT_EQ(it->m_iKind, c.kind) << c.id;
    EXPECT_EQ(yb::Utf16ToUtf8(it->m_strText), c.text) << c.id;
  }
  // A duplicate keeps the first record.
  Mail(4, 5, u"", 0, "2010-01-01 00:00:00", false, u"other");
  const std::vector<int32_t> ids = Ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 4), 1);
  // A blocked sender's message is deleted at once, its gift stays.
  friends->OnMSG_AddEnemyOK(9, u"Bad", 0);
  client.sent.clear();
  Mail(20, 9, u"", 0, "2009-01-01 00:00:00");
  Mail(21, 9, u"", 60, "2009-01-01 00:00:00");
  EXPECT_EQ(client.sent, std::vector<std::string>{"delete 20"});
  // Order: unread before read, newer first; equal keys: the later first.
  mailbox->ClearMailLists(2);
  Mail(30, 5, u"", 0, "2009-05-05 10:00:00", true);
  Mail(31, 5, u"", 0, "2008-05-05 10:00:00");
  Mail(32, 5, u"", 0, "2008-5-5 10:0:0");
  EXPECT_EQ(Ids(), (std::vector<int32_t>{32, 31, 30}));
  EXPECT_EQ(CStageMailbox::DateKey("2008-05-05 10:00:00"), CStageMailbox::DateKey("2008-5-5 10:0:0"));
  // Opening marks it read and moves it behind every newer read mail.
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  mailbox->OpenMail(32);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{31, 30, 32}));
  EXPECT_EQ(client.sent.back(), "read 32");
  EXPECT_EQ(mailbox->Page(), 2);
}

TEST_F(StageMailboxTest, TheMailMessagesTextsStayWithinTheirFields) {
  // A subject without terminator ends at its area; a date at its 34 bytes.
  const std::vector<uint8_t> subject = {'S', 0, 'u', 0, 'b', 0};
  const std::vector<uint8_t> text = {'T', 0, 'x', 0};
  const std::vector<uint8_t> date(34, '9');
  mailbox->OnMSG_MailList(40, 5, u"Ann", CNetBytes{subject.data(), 6}, CNetBytes{text.data(), 4},
                          CNetBytes{date.data(), 34}, 0, 0, 0);
  ASSERT_EQ(mailbox->PlayerMails().size(), 1u);
  const SMailInfo& m = mailbox->PlayerMails().front();
  EXPECT_EQ(m.m_strSubject, u"Sub");
  EXPECT_EQ(m.m_strText, u"Tx");
  EXPECT_EQ(m.m_strDate, std::string(34, '9'));
  // Club commands: type 3 is the own application, never listed; an unknown type neither.
  mailbox->OnMSG_ClubCommand(70, 501, 8, u"Bob", u"3", "2009-1-1 1:1:1", u"");
  mailbox->OnMSG_ClubCommand(71, 501, 8, u"Bob", u"9", "2009-1-1 1:1:1", u"");
  mailbox->OnMSG_ClubCommand(72, 501, 8, u"Bob", u"4", "2009-1-1 1:1:1", u"join us");
  ASSERT_EQ(mailbox->ClubMails().size(), 1u);
  EXPECT_EQ(mailbox->ClubMails().front().m_iKind, CStageMailbox::CLUB_INVITE);
}

// A listed row is drawn from pictures the shipped image sets hold (an
// invitation read as it comes, an unread player mail), and a double click
// on any part of the row opens it, as the open button does.
TEST_F(StageMailboxTest, AListedRowIsDrawnAndOpensOnADoubleClick) {
  const auto drawn = [](const std::string& name, const char* property) {
    const std::string ref = GuiQuery::GetProperty(name, property);
    std::string set, image;
    BRELGUI::SImageRect r;
    return BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) &&
           BRELGUI::CSchemeManager::Get().GetImage(set, image, r);
  };
  const auto doubleClick = [](const std::string& name) {
    float x = 0, y = 0;
    if (!GuiQuery::GetCentre(name, x, y) || GuiQuery::HitAtCentre(name) != name) return false;
    BRELGUI::CGuiSystem& sys = BRELGUI::CGuiSystem::Get();
    sys.InjectMousePosition(x, y);
    sys.InjectMouseButtonDown(0);
    sys.InjectMouseButtonUp(0);
    sys.InjectMouseDoubleClick(0);
    sys.InjectMouseButtonUp(0);
    return true;
  };
  Mail(41, 5, u"", 0, "2009-05-05 10:00:00");
  // The club list is asked for again each time its page opens.
  for (int page : {9, 0}) {
    SCOPED_TRACE(page);
    gui->OpenStage(GUI_STAGE_MAILBOX, page);
    if (page == 9) mailbox->OnMSG_ClubCommand(72, 501, 8, u"Bob", u"4", "2009-1-1 1:1:1", u"join us");
    ASSERT_TRUE(GuiQuery::IsVisible("gui_mailbox_list_read0"));
    for (const char* face : {"NormalImage", "HoverImage", "PushedImage"})
      EXPECT_TRUE(drawn("gui_mailbox_list_read0", face)) << face;
    EXPECT_TRUE(drawn("gui_mailbox_list_mail0", "Image"));
    for (const char* part : {"gui_mailbox_list_select0", "gui_mailbox_list_select0_2"})
      EXPECT_TRUE(drawn(part, "Image")) << part;
  }
  gui->OpenStage(GUI_STAGE_MAILBOX, 9);
  mailbox->OnMSG_ClubCommand(72, 501, 8, u"Bob", u"4", "2009-1-1 1:1:1", u"join us");
  ASSERT_TRUE(doubleClick("gui_mailbox_list_select0_2"));
  EXPECT_EQ(mailbox->Page(), 10);
  EXPECT_EQ(GuiQuery::GetTextW("gui_mailbox_guildmail_text"), u"join us");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mailbox_guildmail_accept"));
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  ASSERT_TRUE(doubleClick("gui_mailbox_name0_text"));
  EXPECT_EQ(mailbox->Page(), 2);
  EXPECT_EQ(client.sent.back(), "read 41");
}

TEST_F(StageMailboxTest, SendingAsksTheReceiversIdOnlyWhenItIsNotKnown) {
  gui->OpenStage(GUI_STAGE_MAILBOX, 1);
  CWidget("gui_mailbox_newmail_friendlist").SetTextW(u"Keeper");
  CWidget("gui_mailbox_newmail_text").SetTextW(u"hello there");
  mailbox->UpdateSendButtons();
  ASSERT_TRUE(GuiQuery::Click("gui_mailbox_newmail_send"));
  EXPECT_EQ(client.sent, std::vector<std::string>{"askid Keeper"});
  EXPECT_TRUE(mailbox->IsAwaitingReceiver());
  mailbox->OnMSG_CheckReceiver(u"Keeper", 8001, 0);
  EXPECT_FALSE(mailbox->IsAwaitingReceiver());
  EXPECT_EQ(client.sent.back(), "limit 8001");
  // The receiver's box is full (count equal to capacity): refused.
  mailbox->OnMSG_MailBoxFull(8001, 10, 10);
  EXPECT_EQ(GuiQuery::GetTextW("gui_mailbox_message_text"), Text(2719));
  // A known name goes straight to the capacity question, and the
  // receiver-id question is not left open.
  mailbox->HideMessage();
  CWidget("gui_mailbox_newmail_text").SetTextW(u"second mail");
  client.sent.clear();
  mailbox->SendWrittenMail();
  EXPECT_EQ(client.sent, std::vector<std::string>{"limit 8001"});
  EXPECT_FALSE(mailbox->IsAwaitingReceiver());
  mailbox->OnMSG_MailBoxFull(8001, 10, 3);
  EXPECT_EQ(client.sent.back(), "mail 8001 0 second mail");
  // An unknown name: result 1 shows its text and drops the mail.
  CWidget("gui_mailbox_newmail_friendlist").SetTextW(u"Nobody");
  mailbox->SendWrittenMail();
  mailbox->OnMSG_CheckReceiver(u"Nobody", 0, 1);
  EXPECT_EQ(GuiQuery::GetTextW("gui_mailbox_message_text"), Text(2701));
  client.sent.clear();
  mailbox->OnMSG_MailBoxFull(8001, 10, 3);
  EXPECT_TRUE(client.sent.empty());
}

// A writing page opens with its Send off until its text has two
// characters: its box was empty already, so no text change told it.
TEST_F(StageMailboxTest, AWritingPageOffersSendOnlyForATextOfTwoCharacters) {
  Mail(41, 5, u"", 0, "2009-05-05 10:00:00");
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  mailbox->OpenMail(41);
  ASSERT_EQ(mailbox->Page(), 2);
  ASSERT_TRUE(GuiQuery::Click("gui_mailbox_readmail_reply"));
  ASSERT_EQ(mailbox->Page(), 4);
  struct Case {
    const char16_t* text;
    bool offered;
  } const cases[] = {{u"", false}, {u"a", false}, {u"ok", true}, {u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(yb::Utf16ToUtf8(c.text));
    CWidget("gui_mailbox_replymail_text").SetTextW(c.text);
    EXPECT_EQ(GuiQuery::IsEnabled("gui_mailbox_replymail_send"), c.offered);
  }
  client.sent.clear();
  GuiQuery::Click("gui_mailbox_replymail_send");
  EXPECT_TRUE(client.sent.empty());
  // The new-mail and send-item pages open the same way.
  for (int page : {1, 5}) {
    SCOPED_TRACE(page);
    gui->OpenStage(GUI_STAGE_MAILBOX, page);
    EXPECT_FALSE(GuiQuery::IsEnabled(page == 1 ? "gui_mailbox_newmail_send" : "gui_mailbox_senditem_item_send"));
  }
}

TEST_F(StageMailboxTest, TheNewMailTaskFetchesOnceAfterCountingAndDeleteAllGoesByTens) {
  CNewMailTask& task = mailbox->NewMail();
  task.Start();
  for (int run = 0; run < 4; ++run) task.Execute();
  EXPECT_TRUE(client.sent.empty());
  task.Execute();
  EXPECT_EQ(client.sent, (std::vector<std::string>{"sound", "list"}));
  // It stops after acting: idle for the next notice.
  EXPECT_TRUE(task.IsIdle());
  // 25 mails go in three runs of 10, 10 and 5.
  for (int i = 1; i <= 25; ++i) Mail(100 + i, -1, u"", 0, "2009-01-01 00:00:00");
  client.sent.clear();
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  mailbox->AskConfirm(u"?");
  ASSERT_TRUE(GuiQuery::Click("gui_mailbox_message_yes"));
  EXPECT_TRUE(mailbox->IsDeletingAll());
  // A notice during delete-all fetches once, when it ends.
  task.Start();
  for (int run = 0; run < 5; ++run) task.Execute();
  EXPECT_EQ(std::count(client.sent.begin(), client.sent.end(), "list"), 0);
  const size_t sizes[] = {15, 5, 0};
  for (size_t left : sizes) {
    mailbox->BatchRun();
    EXPECT_EQ(mailbox->PlayerMails().size(), left);
  }
  EXPECT_EQ(std::count_if(client.sent.begin(), client.sent.end(), [](const std::string& s) { return s.rfind("delete", 0) == 0; }), 25);
  EXPECT_EQ(client.sent.back(), "list");
  EXPECT_FALSE(mailbox->IsDeletingAll());
  EXPECT_EQ(gui->m_nFlags & 1u, 0u);
}

TEST_F(StageMailboxTest, AGiftMailOpenedTakesItsItemOnce) {
  auto gift = std::make_unique<SItemRecord>();
  gift->Index = 3001;
  gift->Name = "Gift ball";
  gift->Type = 12;
  data->m_apItems.Put(std::move(gift));
  Mail(50, 5, u"", 9001, "2009-01-01 00:00:00");
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  mailbox->OpenMail(50);
  EXPECT_EQ(client.sent.back(), "read 50");
  EXPECT_EQ(gui->m_nFlags & 2u, 2u);  // the item is awaited
  EXPECT_EQ(mailbox->Page(), 6);
  SInventoryItem item;
  item.SetObjectId(9001);
  item.SetItemId(3001);
  item.SetBag(15);
  item.SetCount(2);
  mailbox->RecvItem(50, item.m_aBlock, nullptr, 0);
  EXPECT_EQ(gui->m_nFlags & 2u, 0u);
  EXPECT_EQ(mailbox->ReceivedItem(), 9001u);
  EXPECT_EQ(GuiQuery::GetText("gui_mailbox_reciveitem_item_day"), "2");  // counted in pieces
  // Equipping a type-12 item equips it directly.
  ASSERT_TRUE(GuiQuery::Click("gui_mailbox_reciveitem_item_equip"));
  EXPECT_EQ(client.sent.back(), "equip 12 9001");
  // Opened again: "Received." and nothing requested.
  client.sent.clear();
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  mailbox->OpenMail(50);
  EXPECT_TRUE(client.sent.empty());
  EXPECT_EQ(GuiQuery::GetTextW("gui_mailbox_reciveitem_item_day"), Text(2724));
}

// A gift offered from another screen: the send-item page carries the owned
// item, the mail takes it along and the sent item leaves the bag; an item
// that may not change hands closes the mailbox with the refusal.
TEST_F(StageMailboxTest, AnOfferedGiftTravelsWithTheMailAndLeavesTheBag) {
  struct Case {
    const char* name;
    bool exchangeable;
  } cases[] = {{"exchangeable", true}, {"bound to its owner", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto def = std::make_unique<SItemRecord>();
    def->Index = 3002;
    def->Name = "Gift boots";
    def->CanExchange = c.exchangeable;
    data->m_apItems.Put(std::move(def));
    Own(9100, 3002, 1, 12, 100);
    client.sent.clear();
    shop::OfferGift(9100);
    if (!c.exchangeable) {
      EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(2728));
      EXPECT_EQ(mailbox->AttachedItem(), 0u);
      EXPECT_TRUE(Me().m_mapInventory.count(9100));
      continue;
    }
    ASSERT_EQ(mailbox->Page(), 5);
    EXPECT_EQ(mailbox->AttachedItem(), 9100u);
    EXPECT_EQ(GuiQuery::GetText("gui_mailbox_senditem_item_name"), "Gift boots");
    mailbox->CacheReceiverId(u"Keeper", 8001);
    CWidget("gui_mailbox_senditem_friendlist").SetTextW(u"Keeper");
    CWidget("gui_mailbox_senditem_item_text").SetTextW(u"for you");
    mailbox->SendWrittenMail();
    EXPECT_EQ(client.sent, std::vector<std::string>{"limit 8001"});
    mailbox->OnMSG_MailBoxFull(8001, 10, 0);
    EXPECT_EQ(client.sent.back(), "mail 8001 9100 for you");
    mailbox->OnMSG_SendItemOK(0, 0);
    EXPECT_FALSE(Me().m_mapInventory.count(9100));
    EXPECT_FALSE(Me().m_aContainers[0][12].count(100));
    EXPECT_EQ(mailbox->AttachedItem(), 0u);
    EXPECT_EQ(gui->m_nFlags & 1u, 0u);
  }
}

// A gift taken while the backpack is the screen behind redraws its bag; the
// gift page holds only an icon set that loaded, released when the next mail
// replaces it and when the mailbox closes.
TEST_F(StageMailboxTest, AGiftTakenRedrawsTheBackpackAndTheGiftPageHoldsOnlyLoadedIcons) {
  std::map<int32_t, int> loads;
  SGuiServices s;
  s.LoadItemIcon = [&loads](int32_t id, std::string& set) {
    if (id != 3002) return false;
    ++loads[id];
    set = std::to_string(id);
    return true;
  };
  s.UnloadItemIcon = [&loads](int32_t id) { --loads[id]; };
  SetGuiServices(s);
  for (int32_t index : {3001, 3002}) {
    auto gift = std::make_unique<SItemRecord>();
    gift->Index = index;
    gift->Name = "Gift";
    gift->Type = 15;
    data->m_apItems.Put(std::move(gift));
  }
  gui->OpenStage(GUI_STAGE_BACKPACK, 0);
  mailbox->AddMail(50, 5, u"Ann", u"", u"hi", "2009-01-01 00:00:00", 9001, 3001, false);
  mailbox->AddMail(51, 5, u"Ann", u"", u"hi", "2009-01-01 00:00:00", 9002, 3002, false);
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  gui->m_nCurrentStage = GUI_STAGE_BACKPACK;
  mailbox->OpenMail(51);
  EXPECT_EQ(loads[3002], 1);
  Own(9002, 3002, 1, 15, 100);
  SInventoryItem item;
  item.SetObjectId(9002);
  item.SetItemId(3002);
  item.SetBag(15);
  item.SetCount(1);
  mailbox->RecvItem(51, item.m_aBlock, nullptr, 0);
  EXPECT_EQ(GuiQuery::GetProperty("backpack_select0_label", "Image"), "set:3002 image:3002") << "the bag redrew";
  const int held = loads[3002];  // the gift page's and the bag cell's
  mailbox->OpenMail(50);  // its icon does not load: nothing held, the older set released
  EXPECT_EQ(loads[3002], held - 1);
  gui->GetStage(GUI_STAGE_BACKPACK)->OnClose();
  mailbox->OnClose();
  for (const auto& [id, n] : loads) EXPECT_EQ(n, 0) << id;
  EXPECT_EQ(loads.count(3001), 0u) << "a set never loaded is never released";
}

// An empty mail list says so where its rows would be; a listed mail takes
// the line away.
TEST_F(StageMailboxTest, AnEmptyListSaysSo) {
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mailbox_list_empty"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_mailbox_list_empty"), Text(CStageMailbox::kTextNoMail));
  EXPECT_FALSE(GuiQuery::GetTextW("gui_mailbox_list_empty").empty());
  Mail(41, 5, u"", 0, "2009-05-05 10:00:00");
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_mailbox_list_empty"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mailbox_list_read0"));
}

// "Total:%d" counts the player list's unread mails, whichever list is
// shown: a read mail listed leaves it at 0, and opening one lowers it. A
// row, its envelope and the counter each tell what they do while the
// pointer rests on them.
TEST_F(StageMailboxTest, TheCounterCountsUnreadMailsAndTheListTellsHowToOpenOne) {
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  const auto total = [] { return GuiQuery::GetTextW("gui_mailbox_page_text"); };
  Mail(41, 5, u"", 0, "2009-05-05 10:00:00", true);
  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_mailbox_list_read0"));
  EXPECT_EQ(total(), u"Total:0");
  Mail(42, 5, u"", 0, "2009-05-06 10:00:00");
  Mail(43, 5, u"", 0, "2009-05-07 10:00:00");
  EXPECT_EQ(total(), u"Total:2");
  ASSERT_TRUE(GuiQuery::Click("gui_mailbox_list_read0"));  // the newest unread, 43
  EXPECT_EQ(client.sent.back(), "read 43");
  EXPECT_EQ(total(), u"Total:1");
  gui->OpenStage(GUI_STAGE_MAILBOX, 9);
  mailbox->OnMSG_ClubCommand(72, 501, 8, u"Bob", u"4", "2009-1-1 1:1:1", u"join us");
  EXPECT_EQ(total(), u"Total:1");

  gui->OpenStage(GUI_STAGE_MAILBOX, 0);
  const struct {
    const char* widget;
    int tip;
  } cases[] = {{"gui_mailbox_list_select1_2", CStageMailbox::kTipRow},
               {"gui_mailbox_name2_text", CStageMailbox::kTipRow},
               {"gui_mailbox_list_read1", CStageMailbox::kTipReadButton},
               {"gui_mailbox_page_text", CStageMailbox::kTipUnread}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget);
    tips->ClearTip();
    float x = 0, y = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(c.widget, x, y));
    ASSERT_EQ(GuiQuery::HitAtCentre(c.widget), c.widget);
    BRELGUIX::InjectMousePosition(x, y);
    EXPECT_EQ(tips->GetTipId(), c.tip);
    EXPECT_EQ(tips->GetDelay(), CTipsPanel::kShowDelay);
    EXPECT_FALSE(Text(20000 + c.tip).empty());
    BRELGUIX::InjectMousePosition(1.0f, 1.0f);
    EXPECT_EQ(tips->GetDelay(), -1);
  }
  // A tip of a row does not outlive the list when the mail opens.
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_mailbox_list_read0", x, y));
  BRELGUIX::InjectMousePosition(x, y);
  ASSERT_TRUE(GuiQuery::Click("gui_mailbox_list_read0"));
  EXPECT_NE(mailbox->Page(), 0);
  EXPECT_EQ(tips->GetDelay(), -1);
}
