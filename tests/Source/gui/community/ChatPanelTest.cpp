// The chat panel as the program builds it: its layout and widgets, typed
// texts through commands, checks and sends (recorded), and received lines
// formatted and routed to the views.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWidgets.h"
#include "Platform/TextConvert.h"
#include "Source/gui/community/CommunityFixture.h"
#include "data/ChatClubTables.h"
#include "gui/community/ChatPanel.h"

namespace {

using BRELGUIX::CWidget;

class CRecordingChatServices : public IChatPanelServices {
 public:
  uint32_t ChannelNumber() override { return channel; }
  uint32_t ChannelId() override { return 1; }
  SCharacterRecord* Character() override { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; }
  uint32_t ClassRights(int32_t cls) override { return cls == 3 ? 0x10000u : 0u; }
  const std::vector<SChatCmd>* Commands() override { return &commands; }
  int* Cooldown() override { return &cooldown; }
  int* Ban(int kind) override { return &bans[kind]; }
  int CurrentScreen() override { return screen; }
  bool ChatCovered() override { return covered; }
  bool covered = false;
  bool ModeRunning() override { return running; }
  bool running = false;
  int FrameRate() override { return 30; }
  long long InputFrame() override { return frame; }
  long long frame = 0;
  int LanguageCode() override { return 1033; }
  bool Filter(std::u16string&) override { return true; }
  std::array<uint32_t, 6> RoomSlotIds() override { return room; }
  std::array<uint32_t, 6> MatchPlayerIds() override { return room; }
  void SendChatToPlayers(uint32_t n, const uint32_t* ids, const std::u16string& text, uint8_t bytes,
                         uint8_t type) override {
    std::string s = "players " + std::to_string(type) + " [";
    for (uint32_t i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(ids[i]);
    Note(s + "] " + yb::Utf16ToUtf8(text) + " " + std::to_string(bytes));
  }
  void SendChatType1(uint16_t ch, const std::u16string& text, uint8_t bytes) override {
    Note("normal " + std::to_string(ch) + " " + yb::Utf16ToUtf8(text) + " " + std::to_string(bytes));
  }
  void SendWhisper(const std::u16string& name, const std::u16string& text, uint8_t) override {
    Note("whisper " + yb::Utf16ToUtf8(name) + " " + yb::Utf16ToUtf8(text));
  }
  void SendClubChat(uint32_t club, const std::u16string& text, uint8_t) override {
    Note("club " + std::to_string(club) + " " + yb::Utf16ToUtf8(text));
  }
  void SendChatType5(uint32_t club, const std::u16string& text, uint8_t) override {
    Note("official " + std::to_string(club) + " " + yb::Utf16ToUtf8(text));
  }
  void SendChatType6(uint16_t ch, const std::u16string& text, uint8_t) override {
    Note("yell " + std::to_string(ch) + " " + yb::Utf16ToUtf8(text));
  }
  void SendUseItem(uint32_t serial) override { Note("use " + std::to_string(serial)); }
  void SendGuildQuit(uint32_t club) override { Note("quit " + std::to_string(club)); }
  void SendGuildDisband(uint32_t club) override { Note("disband " + std::to_string(club)); }
  void SendMoneyRequest(int32_t v) override { Note("money " + std::to_string(v)); }
  void SetWaitBits(uint32_t bits) override { Note("wait " + std::to_string(bits)); }
  int32_t CacheReceiverId(const std::u16string& name, int32_t id) override {
    if (id == 0) return names.count(name) ? names[name] : 0;
    names[name] = id;
    return -1;
  }
  void RequestAddFriend(uint32_t id) override { Note("friend " + std::to_string(id)); }
  void RequestAddEnemy(uint32_t id) override { Note("block " + std::to_string(id)); }
  void OpenMailTo(const std::u16string& name, uint32_t id) override {
    Note("mail " + yb::Utf16ToUtf8(name) + " " + std::to_string(id));
  }
  void InviteToRoom(uint32_t id) override { Note("invite " + std::to_string(id)); }
  void ShowMatchBubble(uint32_t id, const std::u16string& text) override {
    Note("bubble " + std::to_string(id) + " " + std::to_string(text.size()));
  }

  void Note(const std::string& s) { sent.push_back(s); }
  std::vector<std::string> sent;
  std::vector<SChatCmd> commands;
  std::map<std::u16string, int32_t> names;
  std::array<uint32_t, 6> room{};
  int cooldown = 0;
  int bans[4] = {};
  uint32_t channel = 3;
  int screen = GUI_STAGE_ROOMLIST;
};

std::u16string HistText(int i) { return u"t" + yb::Utf8ToUtf16(std::to_string(i)); }

SChatCmd Cmd(int id, std::initializer_list<const char*> aliases) {
  SChatCmd c;
  c.cmd_id = id;
  for (const char* a : aliases) c.texts.emplace_back(a);
  return c;
}

class ChatPanelTest : public CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    chat = global->GetChatPanel();
    svc.commands = {Cmd(1, {"/n"}), Cmd(2, {"/t"}), Cmd(3, {"/w"}), Cmd(4, {"/c"}), Cmd(5, {"/o"}),
                    Cmd(6, {"/y"}), Cmd(100, {"/leave"}), Cmd(101, {"/disband"}), Cmd(4981, {"/money"})};
    chat->SetServices(&svc);
    chat->SetPlacement(CChatPanel::PLACE_ROOMLIST);
    global->ShowPanel(0, true);
  }
  void TearDown() override {
    chat->SetServices(nullptr);
    CommunityTest::TearDown();
  }
  // Types a text into the visible input and presses the send button.
  bool Send(const std::u16string& text) {
    CWidget(CWidget("gui_chat_input").IsVisible() ? "gui_chat_input" : "gui_chat_yelling_input").SetTextW(text);
    svc.cooldown = 0;
    return GuiQuery::Click("gui_chat_button_send");
  }
  std::string LastLine(const std::string& view = "gui_chat_output") const {
    const auto& lines = chat->ViewLines(view);
    return lines.empty() ? std::string() : yb::Utf16ToUtf8(lines.back().text);
  }
  std::string Sent() const { return svc.sent.empty() ? std::string() : svc.sent.front(); }

  CChatPanel* chat = nullptr;
  CRecordingChatServices svc;
};

}  // namespace

// The channel selector, in every placement, lists each of its channels on
// a picture of its own (the normal channel's reads as everybody's), over
// a ground that hides the lines under it, and picks the clicked channel.
TEST_F(ChatPanelTest, TheChannelSelectorNamesItsChannelsOverItsOwnGround) {
  std::string why;
  for (int placement : {CChatPanel::PLACE_ROOMLIST, CChatPanel::PLACE_ROOM, CChatPanel::PLACE_CLUB, CChatPanel::PLACE_ELSEWHERE}) {
    SCOPED_TRACE(placement);
    chat->SetPlacement(placement);
    chat->Update();
    ASSERT_TRUE(GuiQuery::Click("gui_chat_button_n"));
    chat->Update();
    ASSERT_TRUE(GuiQuery::IsVisible("gui_chat_list"));
    EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty("gui_chat_list", "Image"), why)) << why;
    std::vector<std::string> faces;
    for (int k = 1; k <= 5; ++k) {
      const std::string b = "gui_chat_list_" + std::to_string(k);
      if (!GuiQuery::IsVisible(b)) continue;
      EXPECT_EQ(GuiQuery::HitAtCentre(b), b);
      for (const char* face : {"NormalImage", "HoverImage"}) {
        faces.push_back(GuiQuery::GetProperty(b, face));
        EXPECT_TRUE(PictureIsOpaque(faces.back(), why)) << b << " " << why;
      }
    }
    EXPECT_GE(faces.size(), 6u);
    EXPECT_EQ(faces.front(), "set:roomlist_11 image:chatting_normal_big_normal");
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(std::unique(faces.begin(), faces.end()), faces.end()) << "two channels look alike";
    // The second button is the whisper channel's in every placement.
    ASSERT_TRUE(GuiQuery::Click("gui_chat_list_2"));
    chat->Update();
    EXPECT_EQ(chat->Channel(), 3);
    EXPECT_FALSE(GuiQuery::IsVisible("gui_chat_list"));
    // The whisper channel's own button opens the same list; back to normal.
    ASSERT_TRUE(GuiQuery::Click("gui_chat_button_w"));
    chat->Update();
    ASSERT_TRUE(GuiQuery::Click("gui_chat_list_1"));
    chat->Update();
    EXPECT_EQ(chat->Channel(), 1);
  }
}

// The emotion window and the options open on a ground that hides the
// lines under them; each option names the lines it shows and ticks while
// they show, and a click takes the tick off and puts it back.
TEST_F(ChatPanelTest, TheEmotionsAndOptionsAreOpaqueAndTheOptionsLabelled) {
  std::string why;
  chat->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_chat_button_emotion"));
  chat->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_chat_emotion"));
  EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty("gui_chat_emotion", "Image"), why)) << why;
  ASSERT_TRUE(GuiQuery::Click("gui_chat_button_option"));
  chat->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_chat_emotion"));
  ASSERT_TRUE(GuiQuery::IsVisible("gui_chat_option"));
  EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty("gui_chat_option", "Image"), why)) << why;
  EXPECT_FALSE(GuiQuery::GetText("gui_chat_option_close").empty());
  const char* const words[] = {"Normal", "Whisper", "Club", "Team"};  // bits 0x02, 0x08, 0x10, 0x04
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const std::string tick = "gui_chat_option_v" + std::to_string(k), box = "gui_chat_option_check" + std::to_string(k);
    EXPECT_EQ(GuiQuery::GetText("gui_chat_option_text" + std::to_string(k)), words[k - 1]);
    std::string set, image;
    BRELGUI::SImageRect r;
    EXPECT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(GuiQuery::GetProperty(tick, "Image"), set, image) &&
                BRELGUI::CSchemeManager::Get().GetImage(set, image, r));
    EXPECT_TRUE(GuiQuery::IsVisible(tick));
    ASSERT_TRUE(GuiQuery::Click(box));
    chat->Update();
    EXPECT_FALSE(GuiQuery::IsVisible(tick));
    ASSERT_TRUE(GuiQuery::Click(box));
    chat->Update();
    EXPECT_TRUE(GuiQuery::IsVisible(tick));
  }
  ASSERT_TRUE(GuiQuery::Click("gui_chat_option_close"));
  chat->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_chat_option"));
}

TEST_F(ChatPanelTest, TypedTextsBecomeCommandsOrMessages) {
  struct Case {
    const char16_t* typed;
    std::string sent;     // the last request ("" none)
    int channelAfter;     // the panel's channel afterwards
    bool inputEmptied;
  };
  const Case cases[] = {
      {u"hello", "normal 3 hello 12", 1, true},
      {u"/w", "", 3, true},                                  // channel command alone: switches
      {u"/w Keeper hi there", "whisper Keeper hi there", 1, true},  // once on the whisper channel
      {u"/wKeeper", "normal 3 /wKeeper 18", 1, true},           // no space: plain text
      {u"/t", "", 1, true},                                     // team is no button in the room list
      {u"/leave", "quit 4294967295", 1, true},
      {u"/money 12", "money -12", 1, true},
      {u"/leave now", "normal 3 /leave now 22", 1, true},      // not a command with more text
  };
  for (const Case& c : cases) {
    chat->Reset();
    svc.sent.clear();
    ASSERT_TRUE(Send(c.typed));
    EXPECT_EQ(Sent(), c.sent) << yb::Utf16ToUtf8(c.typed);
    EXPECT_EQ(chat->Channel(), c.channelAfter) << yb::Utf16ToUtf8(c.typed);
    EXPECT_EQ(CWidget("gui_chat_input").GetTextW().empty(), c.inputEmptied) << yb::Utf16ToUtf8(c.typed);
  }
  // The team refusal is a system line.
  chat->Reset();
  Send(u"/t");
  EXPECT_EQ(LastLine(), "(System):>" + yb::Utf16ToUtf8(Text(1168)));
}

TEST_F(ChatPanelTest, EmotionCodesAreReplacedBeforeTheCommandSearch) {
  std::u16string text;
  EXPECT_EQ(chat->ParseCommand(u"#26 #2 #27", text), 0);
  EXPECT_EQ(text, std::u16string(u"\uE01A \uE002 \uE0027"));
  // An alias holding a code never matches once the code is replaced.
  svc.commands.push_back(Cmd(1, {"#5"}));
  EXPECT_EQ(chat->ParseCommand(u"#5", text), 0);
  // The alias keeps the wide text of what follows it.
  EXPECT_EQ(chat->ParseCommand(u"/n \u4F60\u597D", text), 1001);
  EXPECT_EQ(text, std::u16string(u"\u4F60\u597D"));
}

TEST_F(ChatPanelTest, RefusalsCooldownsBansAndLongTexts) {
  // A running cooldown: nothing sent, the text stays, the refusal is shown.
  CWidget("gui_chat_input").SetTextW(u"hi");
  svc.cooldown = 5;
  GuiQuery::Click("gui_chat_button_send");
  EXPECT_TRUE(svc.sent.empty());
  EXPECT_EQ(CWidget("gui_chat_input").GetTextW(), u"hi");
  EXPECT_EQ(LastLine(), yb::Utf16ToUtf8(Text(1121)).substr(0, Text(1121).size() - 1));
  // A ban on normal chat.
  svc.cooldown = 0;
  svc.bans[2] = 30;
  EXPECT_EQ(chat->SendChat(1, u"x", 4, {}), CChatPanel::BANNED);
  svc.bans[2] = 0;
  // 128 characters or more are refused whole at the input, never wrapped.
  const std::u16string longText(128, u'a');
  Send(longText);
  EXPECT_TRUE(svc.sent.empty());
  EXPECT_EQ(CWidget("gui_chat_input").GetTextW(), longText);
  Send(std::u16string(127, u'a'));
  EXPECT_EQ(svc.sent.size(), 1u);
  // Club lines without a club answer locally.
  svc.cooldown = 0;
  EXPECT_EQ(chat->SendChat(4, u"x", 4, {}), CChatPanel::SENT);
  EXPECT_EQ(LastLine("gui_chat_output_c"), yb::Utf16ToUtf8(Text(6126)).substr(0, Text(6126).size() - 1));
  EXPECT_EQ(svc.sent.size(), 1u);
}

TEST_F(ChatPanelTest, TeamChatGoesToTheSendersParity) {
  svc.room = {7001, 8001, 0, 8002, 8003, 8004};
  EXPECT_EQ(chat->SendChat(2, u"go", 6, svc.room), CChatPanel::SENT);
  EXPECT_EQ(Sent(), "players 2 [7001,8003] go 6");
  // The match's quick chat hands its players as a list.
  svc.sent.clear();
  svc.cooldown = 0;
  const std::vector<int32_t> players = {7001, 0, 8002};
  EXPECT_EQ(chat->SendChat(11, u"gg", 6, &players), CChatPanel::SENT);
  EXPECT_EQ(Sent(), "players 11 [7001,8002] gg 6");
  EXPECT_EQ(svc.cooldown, 30);
}

TEST_F(ChatPanelTest, YellingUsesACardAndTheLastOneSaysSo) {
  Own(90, CChatPanel::kYellingCard, 1);
  chat->Reset();
  EXPECT_EQ(chat->SendChat(6, u"loud", 10, {}), CChatPanel::SENT);
  EXPECT_EQ(svc.sent, (std::vector<std::string>{"yell 3 loud", "use 90"}));
  EXPECT_EQ(Me().m_mapInventory.count(90), 0u);
  EXPECT_EQ(LastLine(), "(System):>" + yb::Utf16ToUtf8(Text(1167)));
  svc.sent.clear();
  svc.cooldown = 0;
  chat->SendChat(6, u"again", 12, {});
  EXPECT_TRUE(svc.sent.empty());
  EXPECT_EQ(LastLine(), "(System):>" + yb::Utf16ToUtf8(Text(1165)));
}

TEST_F(ChatPanelTest, ReceivedLinesAreFormattedFilteredAndRouted) {
  struct Case {
    int type, extra;
    std::string line;  // "" dropped
    const char* view;  // the channel view that gets it
  };
  const Case cases[] = {
      {1, 0, "[Ann]:>hi", "gui_chat_output_n"},
      {1, 3, "[Ann]:>hi", "gui_chat_output_n"},
      {1, 4, "", nullptr},  // another channel
      {2, 0, "(T)[Ann]:>hi", "gui_chat_output_t"},
      {4, 77, "", nullptr},  // another club
      {7, 0, "(System):>hi", nullptr},
      {8, 0, "(GM)[Ann]:>hi", "gui_chat_output_w"},
      {10, 0, "[Ann]:>hi", "gui_chat_output_co"},
      {0, 0, "[Ann]:>hi", "gui_chat_output_t"},  // no label: 1199 is the emotion code's format
  };
  for (const Case& c : cases) {
    const size_t before = chat->ViewLines("gui_chat_output").size();
    chat->AddMessage(5, u"Ann", u"hi", 2, c.type, c.extra);
    if (c.line.empty()) {
      EXPECT_EQ(chat->ViewLines("gui_chat_output").size(), before) << c.type;
      continue;
    }
    EXPECT_EQ(LastLine(), c.line) << c.type;
    EXPECT_EQ(LastLine("gui_chat_game_output"), c.line) << c.type;
    if (c.view) { EXPECT_EQ(LastLine(c.view), c.line) << c.type; }
  }
  // Each line keeps its own colour in the view's widget: a GM line recolours
  // nothing before it.
  {
    auto* box = static_cast<BRELGUI::CMultiLineEditboxWindow*>(GuiQuery::FindWidget("gui_chat_output"));
    ASSERT_NE(box, nullptr);
    const auto& lines = chat->ViewLines("gui_chat_output");
    ASSERT_GE(lines.size(), 4u);
    std::vector<uint32_t> kept, shown;
    for (size_t i = 0; i < lines.size(); ++i) {
      kept.push_back(lines[i].colour);
      shown.push_back(box->GetParagraphColour(i));
    }
    EXPECT_EQ(shown, kept);
    EXPECT_EQ(kept[0], 0xFF000000u);  // normal
    EXPECT_EQ(kept[2], 0xFF000CFFu);  // team
    EXPECT_EQ(kept[4], 0xFFFF5A00u);  // GM
    // Over the pitch the same lines take light inks (a black line would
    // vanish on the grass's shadows), each still its own kind's.
    const auto& game = chat->ViewLines("gui_chat_game_output");
    ASSERT_GE(game.size(), 5u);
    EXPECT_EQ(game[0].colour, 0xFFFFFFFFu);  // normal
    EXPECT_EQ(game[2].colour, 0xFF9CD2FFu);  // team
    EXPECT_EQ(game[4].colour, 0xFFFF5A00u);  // GM, light already
  }
  // A sender is cached for the mailbox whatever happens to the line.
  EXPECT_EQ(svc.names[u"Ann"], 5);
  // A whisper records the partner even when the options hide whispers.
  chat->AddMessage(6, u"Bob", u"psst", 4, 3, 0);
  EXPECT_EQ(chat->Partners()[0], u"Bob");
  EXPECT_EQ(LastLine("gui_chat_output_w"), "From[Bob]:>psst");
  // A view keeps 100 lines.
  for (int i = 0; i < 120; ++i) chat->AddMessage(0, u"S", u"x", 1, 1, 0);
  EXPECT_EQ(chat->ViewLines("gui_chat_output_n").size(), 100u);
  EXPECT_EQ(chat->ViewLines("gui_chat_game_output").size(), 10u);
}

TEST_F(ChatPanelTest, YellingBarShowsTwoLinesAndQueuesTheRest) {
  chat->AddMessage(5, u"A", u"one", 3, 6, 0);  // extra 0: another channel
  EXPECT_EQ(chat->YellingSlot(0), nullptr);
  for (const char16_t* t : {u"one", u"two", u"three"}) chat->AddMessage(5, u"A", t, 3, 6, 3);
  ASSERT_NE(chat->YellingSlot(1), nullptr);
  EXPECT_EQ(chat->YellingQueued(), 1u);
  for (int i = 0; i < 90; ++i) chat->Update();
  ASSERT_NE(chat->YellingSlot(0), nullptr);
  EXPECT_EQ(chat->YellingSlot(0)->text, u"[A]:>two");
  EXPECT_EQ(chat->YellingSlot(1)->text, u"[A]:>three");
  EXPECT_EQ(chat->YellingQueued(), 0u);
}

// A replay watched from the menus clears the views for its own lines and
// gives the menus theirs back when it ends: the old lines first, then what
// came in meanwhile, the game view not. Without a hold nothing comes back.
TEST_F(ChatPanelTest, TheMenusLinesComeBackAfterAReplay) {
  chat->AddMessage(5, u"Ann", u"before", 2, 1, 0);
  const size_t before = chat->ViewLines("gui_chat_output").size();
  ASSERT_GT(before, 0u);
  chat->HoldMenuLines();
  chat->ClearOutput();
  EXPECT_TRUE(chat->ViewLines("gui_chat_output").empty());
  chat->AddMessage(5, u"Bob", u"meanwhile", 2, 1, 0);
  chat->ClearOutput();  // the match's panels close
  chat->AddMessage(5, u"Cid", u"after", 2, 1, 0);
  chat->RestoreMenuLines();
  EXPECT_FALSE(chat->HoldsMenuLines());
  const auto& all = chat->ViewLines("gui_chat_output");
  ASSERT_EQ(all.size(), before + 1);
  EXPECT_EQ(all.front().text, u"[Ann]:>before");
  EXPECT_EQ(all.back().text, u"[Cid]:>after");
  EXPECT_EQ(LastLine("gui_chat_output_n"), "[Cid]:>after");
  EXPECT_NE(GuiQuery::GetText("gui_chat_output").find("[Ann]:>before"), std::string::npos);
  EXPECT_EQ(LastLine("gui_chat_game_output"), "[Cid]:>after");
  // A second restore, or one without a hold, brings nothing back.
  chat->ClearOutput();
  chat->RestoreMenuLines();
  EXPECT_TRUE(chat->ViewLines("gui_chat_output").empty());
  // A full view stays at its length.
  for (int i = 0; i < CChatPanel::kViewLines; ++i) chat->AddMessage(5, u"Ann", u"old", 2, 1, 0);
  chat->HoldMenuLines();
  chat->ClearOutput();
  chat->AddMessage(5, u"Ann", u"new", 2, 1, 0);
  chat->RestoreMenuLines();
  EXPECT_EQ(chat->ViewLines("gui_chat_output").size(), static_cast<size_t>(CChatPanel::kViewLines));
  EXPECT_EQ(chat->ViewLines("gui_chat_output").back().text, u"[Ann]:>new");
}

TEST_F(ChatPanelTest, HistoryPartnersAndPlacements) {
  for (int i = 0; i < 22; ++i) chat->AddHistory(HistText(i));
  chat->AddHistory(HistText(21));  // the same text twice: once
  EXPECT_EQ(chat->History().size(), 20u);
  EXPECT_EQ(chat->History().front(), HistText(2));
  for (const char16_t* n : {u"a", u"b", u"c", u"d", u"e", u"f", u"b"}) chat->AddRecentPartner(n);
  EXPECT_EQ(chat->Partners(), (std::vector<std::u16string>{u"b", u"c", u"d", u"e", u"f"}));
  // Placement 2 (match): four channel buttons, three functions, no tabs, no yelling in "all".
  chat->SetPlacement(CChatPanel::PLACE_MATCH);
  chat->Reset();
  EXPECT_EQ(chat->TabFilter(), 0);
  EXPECT_EQ(chat->OptionsMask(), 0xFFBFu);
  EXPECT_FALSE(chat->IsChatOpen());
  EXPECT_EQ(chat->FunctionButton(0), 7);
  EXPECT_EQ(chat->FunctionButton(3), 0);
  EXPECT_EQ(chat->ChannelButton(4), 0);
  // Showing again resets the channel but keeps history and partners.
  chat->SetPlacement(CChatPanel::PLACE_CLUB);
  chat->Reset();
  EXPECT_EQ(chat->Channel(), 1);
  EXPECT_EQ(chat->History().size(), 20u);
  EXPECT_EQ(chat->ChannelButton(3), 5);
}

TEST_F(ChatPanelTest, ARightClickOnANameOffersThePlayerFunctions) {
  chat->AddMessage(5, u"Ann", u"hello", 5, 1, 0);
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_chat_output", x, y));
  const auto pos = CWidget("gui_chat_output").GetAbsPosition();
  const auto size = CWidget("gui_chat_output").GetAbsSize();
  // A point over the one line's "[Ann]", at the view's top.
  const float spacing = GuiQuery::FindWidget("gui_chat_output")->GetFont()->GetLineSpacing();
  EXPECT_EQ(chat->OnMouseClick(Mouse(BREL_EVT_MOUSE_CLICK, 1, static_cast<int>(pos.x + 2), static_cast<int>(pos.y + 2 + spacing / 2))), 0);
  EXPECT_TRUE(chat->IsFunctionListShown());
  EXPECT_EQ(chat->PickedPlayer(), 5u);
  chat->Update();
  // Each of the five functions shows on faces of its own, plain, lit and
  // greyed, over a ground whose lower half the fourth function brings.
  std::string why;
  std::vector<std::string> faces;
  for (int k = 1; k <= 6; ++k) {
    const std::string b = "gui_chat_function_" + std::to_string(k);
    if (!GuiQuery::IsVisible(b)) continue;
    for (const char* face : {"NormalImage", "HoverImage", "DisabledImage"}) {
      faces.push_back(GuiQuery::GetProperty(b, face));
      EXPECT_TRUE(PictureIsOpaque(faces.back(), why)) << b << " " << why;
    }
  }
  EXPECT_EQ(faces.size(), 15u);
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(std::unique(faces.begin(), faces.end()), faces.end()) << "two functions look alike";
  ASSERT_TRUE(GuiQuery::IsVisible("gui_chat_function2_bg"));
  EXPECT_TRUE(PictureIsOpaque(GuiQuery::GetProperty("gui_chat_function2_bg", "Image"), why)) << why;
  ASSERT_TRUE(GuiQuery::Click("gui_chat_function_5"));  // 1 "add" in this placement
  EXPECT_EQ(svc.sent.back(), "friend 5");
  ASSERT_TRUE(GuiQuery::Click("gui_chat_button_send"));
  // A left click, a name the cache lacks or the own name: nothing.
  EXPECT_EQ(chat->OnMouseClick(Mouse(BREL_EVT_MOUSE_CLICK, 0, static_cast<int>(x), static_cast<int>(y))), 1);
  chat->AddMessage(0, u"Ghost", u"boo", 3, 1, 0);
  EXPECT_FALSE(chat->OpenFunctionList("gui_chat_output", pos.x + 2, pos.y + size.y - 2));
}

TEST_F(ChatPanelTest, EnterSendsAndTheArrowsWalkTheHistory) {
  CWidget input("gui_chat_input");
  ASSERT_TRUE(GuiQuery::Type("gui_chat_input", u"first"));
  EXPECT_EQ(chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28)), 0);  // consumed while the input is active
  EXPECT_EQ(Sent(), "normal 3 first 12");
  svc.cooldown = 0;
  input.SetTextW(u"second");
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 156));
  EXPECT_EQ(svc.sent.size(), 2u);
  EXPECT_TRUE(input.GetTextW().empty());
  for (const char16_t* expected : {u"second", u"first", u"first"}) {
    chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 200));
    EXPECT_EQ(input.GetTextW(), expected);
  }
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 208));
  EXPECT_EQ(input.GetTextW(), u"second");
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 208));
  EXPECT_TRUE(input.GetTextW().empty());  // past the newest: the empty tail
  // Escape leaves the input: the next key is not the panel's.
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1));
  EXPECT_EQ(chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 30)), 1);
}

// Escape in a typed input only leaves the typing (the text stays for later);
// in an empty one it leaves the input and goes on to the screen, whose own
// Escape opens the options: the first Escape is never lost to the chat.
TEST_F(ChatPanelTest, EscapeLeavesTheTypingAndPassesOnFromAnEmptyInput) {
  CWidget input("gui_chat_input");
  ASSERT_TRUE(GuiQuery::Type("gui_chat_input", u"half a line"));
  EXPECT_EQ(chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1)), 0);
  EXPECT_FALSE(input.IsActive());
  EXPECT_EQ(input.GetTextW(), u"half a line");
  input.SetTextW(u"");
  input.Activate();
  ASSERT_TRUE(input.IsActive());
  EXPECT_EQ(chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1)), 1);
  EXPECT_FALSE(input.IsActive());
  EXPECT_TRUE(svc.sent.empty());
}

// The chat lies in front of the screen it serves however often a click on
// one of that screen's buttons raises it (the room list's panel no longer
// covers the chat's corner), behind the screens that come over it, and
// behind the room list while one of the list's dialogs that reach over the
// chat is up.
TEST_F(ChatPanelTest, TheChatStaysInFrontOfItsScreenAndBehindWhatComesOverIt) {
  CWidget root("gui_root");
  auto at = [&](const std::string& name) {
    for (size_t i = 0; i < root.GetChildCount(); ++i)
      if (root.GetChild(i).GetName() == name) return static_cast<int>(i);
    return -1;
  };
  // Whether the chat's view is drawn after (over) the widget.
  auto chatOver = [](const char* other) {
    const auto& list = BRELGUI::CGuiSystem::Get().CollectDrawList();
    const auto chat = std::find(list.begin(), list.end(), CWidget("gui_chat_output").GetWindow());
    const auto it = std::find(list.begin(), list.end(), CWidget(other).GetWindow());
    EXPECT_TRUE(chat != list.end() && it != list.end()) << other;
    return chat > it;
  };
  gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
  CWidget("gui_roomlist").SetVisible(true);
  CWidget("gui_roomlist_list").SetVisible(true);
  chat->Update();
  EXPECT_EQ(at("gui_global_root"), at("gui_roomlist") + 1);
  EXPECT_GT(at("gui_menu"), at("gui_global_root"));
  EXPECT_GT(at("gui_mailbox"), at("gui_global_root"));
  for (int i = 0; i < 2; ++i) {
    CWidget("gui_roomlist_list_enter").Rise();  // as a click on the button raises it
    EXPECT_EQ(at("gui_global_root"), at("gui_roomlist") + 1);
    EXPECT_TRUE(chatOver("gui_roomlist_list"));
  }
  // The mailbox opened (its own clicks raise it) comes over the chat.
  CWidget("gui_mailbox").Rise();
  EXPECT_EQ(at("gui_global_root"), at("gui_roomlist") + 1);
  EXPECT_GT(at("gui_mailbox"), at("gui_global_root"));
  // The list's password box reaches over the chat: it stays above it.
  CWidget("gui_roomlist_pw").SetVisible(true);
  chat->Update();
  EXPECT_EQ(at("gui_global_root") + 1, at("gui_roomlist"));
  CWidget("gui_roomlist_pw").SetVisible(false);
  chat->Update();
  EXPECT_EQ(at("gui_global_root"), at("gui_roomlist") + 1);
  // In the room and on the club screen it goes with their screens.
  struct {
    int placement;
    const char *screen, *button;
  } const screens[] = {{CChatPanel::PLACE_ROOM, "gui_room", "gui_room_main_exit"},
                       {CChatPanel::PLACE_CLUB, "gui_club", "gui_club_noclub_create"}};
  for (const auto& s : screens) {
    chat->SetPlacement(s.placement);
    global->ShowPanel(0, true);
    CWidget(s.button).Rise();
    EXPECT_EQ(at("gui_global_root"), at(s.screen) + 1) << s.screen;
  }
  // The room's settings reach over the chat too.
  chat->SetPlacement(CChatPanel::PLACE_ROOM);
  global->ShowPanel(0, true);
  CWidget("gui_room").SetVisible(true);
  CWidget("gui_room_gi").SetVisible(true);
  chat->Update();
  EXPECT_EQ(at("gui_global_root") + 1, at("gui_room"));
}

TEST_F(ChatPanelTest, APanelOverTheChatPutsItAwayUntilItCloses) {
  // The full panel open and the game view's turn alike: neither view shows
  // while covered, and the chat comes back as it was (its channel, the
  // text typed so far).
  chat->Update();
  ASSERT_TRUE(CWidget("gui_chat_common").IsVisible());
  CWidget("gui_chat_input").SetTextW(u"half a line");
  const int channel = chat->Channel();
  svc.covered = true;
  chat->Update();
  EXPECT_FALSE(CWidget("gui_chat_common").IsVisible());
  EXPECT_FALSE(CWidget("gui_chat_game").IsVisible());
  chat->Update();
  EXPECT_FALSE(CWidget("gui_chat_common").IsVisible());
  svc.covered = false;
  chat->Update();
  EXPECT_TRUE(CWidget("gui_chat_common").IsVisible());
  EXPECT_FALSE(CWidget("gui_chat_game").IsVisible());
  EXPECT_EQ(CWidget("gui_chat_input").GetTextW(), u"half a line");
  EXPECT_EQ(chat->Channel(), channel);
  // In the match's placement the game view is what comes back.
  chat->SetPlacement(CChatPanel::PLACE_MATCH);
  global->ShowPanel(0, true);
  svc.covered = true;
  chat->Update();
  EXPECT_FALSE(CWidget("gui_chat_game").IsVisible());
  svc.covered = false;
  chat->Update();
  EXPECT_TRUE(CWidget("gui_chat_game").IsVisible());
  EXPECT_FALSE(CWidget("gui_chat_common").IsVisible());
}

// In the match the chat opens on Enter's press (the match calls
// ActivateInput) and the second Enter's release sends the line and closes
// it. A press and release in one frame read as pressed to the match after
// the panel's own handling: that same press must not open the chat again.
TEST_F(ChatPanelTest, TheMatchChatsSecondEnterSendsAndStaysClosed) {
  svc.room = {7001, 8001, 0, 8002, 0, 0};
  chat->SetPlacement(CChatPanel::PLACE_MATCH);
  global->ShowPanel(0, true);
  ASSERT_FALSE(chat->IsChatOpen());
  // Only the game view: showing the panel again does not leave the full
  // panel (all of whose children the showing made visible) over the match.
  EXPECT_TRUE(CWidget("gui_chat_game").IsVisible());
  EXPECT_FALSE(CWidget("gui_chat_common").IsVisible());
  global->ShowPanel(0, false);
  global->ShowPanel(0, true);
  EXPECT_FALSE(CWidget("gui_chat_common").IsVisible());
  EXPECT_TRUE(CWidget("gui_chat_game").IsVisible());
  chat->ActivateInput(true);  // the first Enter
  chat->Update();
  chat->Update();  // the next frame raises the input
  ASSERT_TRUE(chat->IsChatOpen());
  EXPECT_TRUE(CWidget("gui_chat_common").IsVisible());
  EXPECT_TRUE(CWidget("gui_chat_input").IsActive());
  ++svc.frame;
  ASSERT_TRUE(GuiQuery::Type("gui_chat_input", u"pass!"));
  EXPECT_EQ(chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28)), 0);
  EXPECT_EQ(Sent(), "players 1 [7001,8001,8002] pass! 12");
  EXPECT_FALSE(chat->IsChatOpen());
  chat->Update();
  chat->ActivateInput(true);  // the match's read of the same Enter
  chat->Update();
  EXPECT_FALSE(chat->IsChatOpen());
  EXPECT_TRUE(CWidget("gui_chat_game").IsVisible());
  EXPECT_FALSE(CWidget("gui_chat_common").IsVisible());
  // The line shows in the closed chat's game view.
  chat->AddMessage(7001, u"Striker", u"pass!", 5, 1, 0);
  EXPECT_EQ(LastLine("gui_chat_game_output"), "[Striker]:>pass!");
  // A later Enter opens it again.
  ++svc.frame;
  chat->Update();
  chat->ActivateInput(true);
  chat->Update();
  EXPECT_TRUE(chat->IsChatOpen());
  // Enter on an empty input closes it too, with the same guard.
  ++svc.frame;
  EXPECT_EQ(chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 156)), 0);
  chat->Update();
  chat->ActivateInput(true);
  EXPECT_FALSE(chat->IsChatOpen());
  EXPECT_EQ(svc.sent.size(), 1u);
}

// A person's Enter is down for a few frames: its release, after the input
// came up, neither sends the empty line nor closes the chat it opened; the
// line typed next goes out on the second Enter. An Enter already released
// when the match read it leaves the next release to the input.
TEST_F(ChatPanelTest, TheReleaseOfTheEnterThatOpenedTheMatchChatKeepsItOpen) {
  svc.room = {7001, 8001, 0, 0, 0, 0};
  chat->SetPlacement(CChatPanel::PLACE_MATCH);
  global->ShowPanel(0, true);
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "Enter held" : "Enter released before");
    svc.sent.clear();
    svc.cooldown = 0;
    ++svc.frame;
    chat->Update();
    chat->ActivateInput(true, held);
    chat->Update();
    chat->Update();
    ASSERT_TRUE(chat->IsChatOpen());
    ++svc.frame;
    if (held) {
      EXPECT_EQ(chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28)), 0);
      chat->Update();
      EXPECT_TRUE(chat->IsChatOpen());
      EXPECT_TRUE(svc.sent.empty());
    }
    ASSERT_TRUE(GuiQuery::Type("gui_chat_input", u"hello match"));
    EXPECT_EQ(chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28)), 0);
    EXPECT_EQ(Sent(), "players 1 [7001,8001] hello match 24");
    EXPECT_FALSE(chat->IsChatOpen());
  }
}

TEST_F(ChatPanelTest, InMatchLinesGoOverTheSenderOnlyWhileTheMatchRuns) {
  chat->AddMessage(5, u"Ann", u"gg", 2, 11, 0);
  EXPECT_TRUE(svc.sent.empty());
  EXPECT_EQ(LastLine(), "[Ann]:>gg");  // then a normal line
  svc.running = true;
  chat->AddMessage(5, u"Ann", u"gg", 2, 11, 0);
  ASSERT_EQ(svc.sent.size(), 1u);
  EXPECT_EQ(svc.sent.front(), "bubble 5 2");  // the unformatted text
  EXPECT_EQ(LastLine(), "[Ann]:>gg");
}

// The views follow their newest line; while one view's thumb is dragged
// none of the six follows, so a line arriving meanwhile leaves the dragged
// view where the pointer put it; after the release new lines are followed
// again.
TEST_F(ChatPanelTest, AViewsThumbHoldsTheViewsWhileDragged) {
  BRELGUIX::CMultiLineEditboxWidget all("gui_chat_output");
  for (int i = 0; i < 30; ++i) chat->AddMessage(0, u"S", u"line", 4, 1, 0);
  auto* box = static_cast<BRELGUI::CMultiLineEditboxWindow*>(GuiQuery::FindWidget("gui_chat_output"));
  ASSERT_TRUE(box);
  const size_t shown = box->GetVisibleLineCount();
  ASSERT_GT(shown, 0u);
  ASSERT_GT(all.GetLineCount(), shown);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_chat_output__auto_vscrollbar__"));
  const size_t bottom = all.GetLineCount() - shown;
  EXPECT_EQ(all.GetFirstVisibleLine(), bottom);

  float x, y;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_chat_output__auto_vscrollbar____auto_thumb__", x, y));
  BRELGUIX::InjectMousePosition(x, y);
  BRELGUIX::InjectMouseButtonDown(0);
  for (const char* v : {"gui_chat_output", "gui_chat_output_n", "gui_chat_output_w", "gui_chat_output_t",
                        "gui_chat_output_c", "gui_chat_output_co"})
    EXPECT_FALSE(BRELGUIX::CMultiLineEditboxWidget(v).IsCaretKeptVisible()) << v;
  BRELGUIX::InjectMousePosition(x, y - 400.0f);  // to the top
  EXPECT_EQ(all.GetFirstVisibleLine(), 0u);
  chat->AddMessage(0, u"S", u"new", 3, 1, 0);
  EXPECT_EQ(all.GetFirstVisibleLine(), 0u);
  EXPECT_TRUE(Logged("chat: a new line leaves gui_chat_output at line 0"));
  BRELGUIX::InjectMouseButtonUp(0);
  EXPECT_TRUE(all.IsCaretKeptVisible());
  EXPECT_EQ(all.GetFirstVisibleLine(), 0u);  // the release alone moves nothing
  chat->AddMessage(0, u"S", u"newer", 5, 1, 0);
  EXPECT_EQ(all.GetFirstVisibleLine(), all.GetLineCount() - shown);
}

// The wheel over a view's lines scrolls that view back through its older
// lines and forward again, in the "all" view and in a tab's view alike; a
// line that comes in then brings the newest lines back.
TEST_F(ChatPanelTest, TheWheelOverAViewScrollsItsLines) {
  const struct {
    const char* view;
    const char* tab;  // the tab that shows it, none for the view on show
  } views[] = {{"gui_chat_output", nullptr}, {"gui_chat_output_n", "gui_chat_lab1"}};
  for (int i = 0; i < 30; ++i) chat->AddMessage(0, u"S", u"line", 4, 1, 0);
  for (const auto& v : views) {
    SCOPED_TRACE(v.view);
    if (v.tab) ASSERT_TRUE(GuiQuery::Click(v.tab));
    chat->Update();
    ASSERT_TRUE(GuiQuery::IsVisible(v.view));
    BRELGUIX::CMultiLineEditboxWidget box(v.view);
    auto* w = static_cast<BRELGUI::CMultiLineEditboxWindow*>(GuiQuery::FindWidget(v.view));
    ASSERT_TRUE(w);
    ASSERT_GT(box.GetLineCount(), w->GetVisibleLineCount());
    const size_t bottom = box.GetLineCount() - w->GetVisibleLineCount();
    ASSERT_EQ(box.GetFirstVisibleLine(), bottom);
    // Over the lines, left of the scroll bar.
    const auto pos = CWidget(v.view).GetAbsPosition();
    const auto size = CWidget(v.view).GetAbsSize();
    auto wheel = [&](int notches) {
      BREL_UEvent e = Mouse(BREL_EVT_MOUSE_WHEEL, 0, static_cast<int>(pos.x + size.x / 3), static_cast<int>(pos.y + size.y / 2));
      e.wheel = 120 * notches;
      return BRELGUIX::InjectEvent(e);
    };
    EXPECT_TRUE(wheel(1));
    EXPECT_EQ(box.GetFirstVisibleLine(), bottom - 1);
    wheel(3);
    EXPECT_EQ(box.GetFirstVisibleLine(), bottom - 4);
    wheel(-2);
    EXPECT_EQ(box.GetFirstVisibleLine(), bottom - 2);
    wheel(100);
    EXPECT_EQ(box.GetFirstVisibleLine(), 0u);
    chat->AddMessage(0, u"S", u"new", 3, 1, 0);
    EXPECT_EQ(box.GetFirstVisibleLine(), box.GetLineCount() - w->GetVisibleLineCount());
  }
}

// The text input, the yelling input and the whisper-name box slide their
// text to keep the caret in view while a line longer than the field is
// typed, up to each box's limit (90, 50 and 31 characters here); a sent
// text called back from the history shows its end, the caret there.
TEST_F(ChatPanelTest, TheInputsKeepTheirCaretInViewWhileTyping) {
  const struct {
    const char* box;
    const char* channelButton;  // in the channel list of the room list's chat
    size_t limit;
  } boxes[] = {{"gui_chat_input", "gui_chat_list_1", 90},
               {"gui_chat_yelling_input", "gui_chat_list_3", 50},
               {"gui_chat_friend_name", "gui_chat_list_2", 31}};
  auto caretInField = [](const char* name) {
    auto* w = static_cast<BRELGUI::CEditboxWindow*>(GuiQuery::FindWidget(name));
    const BRELGUI::CFont* f = w ? w->GetFont() : nullptr;
    if (!f) return ::testing::AssertionFailure() << "no font";
    const float x = f->GetTextExtent(w->GetDisplayText().substr(0, w->GetCaretIndex())) - w->GetTextOffset();
    const float room = w->GetTextArea().w - 2.0f * BRELGUI::CEditboxWindow::kTextInset;
    if (x < 0.0f || x > room) return ::testing::AssertionFailure() << "caret at " << x << " of " << room;
    return ::testing::AssertionSuccess();
  };
  // The button of the channel on show opens the channel list.
  auto shownButton = [this] {
    return chat->Channel() == 6 ? "gui_chat_button_y" : chat->Channel() == 3 ? "gui_chat_button_w" : "gui_chat_button_n";
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.box);
    chat->Update();
    ASSERT_TRUE(GuiQuery::Click(shownButton()));
    chat->Update();
    ASSERT_TRUE(GuiQuery::Click(b.channelButton));
    chat->Update();
    ASSERT_TRUE(GuiQuery::IsVisible(b.box));
    CWidget(b.box).SetTextW(u"");
    ASSERT_TRUE(GuiQuery::Type(b.box, std::u16string(b.limit + 5, u'W')));
    EXPECT_EQ(CWidget(b.box).GetTextW().size(), b.limit);
    EXPECT_EQ(BRELGUIX::CEditboxWidget(b.box).GetCaretIndex(), b.limit);
    EXPECT_GT(BRELGUIX::CEditboxWidget(b.box).GetTextOffset(), 0.0f) << "the typed line never outgrew the field";
    EXPECT_TRUE(caretInField(b.box));
    BRELGUIX::InjectKeyDown(BRELGUI::kKeyHome);
    EXPECT_FLOAT_EQ(BRELGUIX::CEditboxWidget(b.box).GetTextOffset(), 0.0f);
  }
  // Back on the normal channel, a long line sent and called back.
  ASSERT_TRUE(GuiQuery::Click(shownButton()));
  chat->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_chat_list_1"));
  chat->Update();
  const std::u16string line(80, u'W');
  ASSERT_TRUE(Send(line));
  ASSERT_TRUE(GuiQuery::Type("gui_chat_input", u"x"));
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 200));
  EXPECT_EQ(CWidget("gui_chat_input").GetTextW(), line);
  EXPECT_EQ(BRELGUIX::CEditboxWidget("gui_chat_input").GetCaretIndex(), line.size());
  EXPECT_TRUE(caretInField("gui_chat_input"));
}

// A right click picks the name of the line drawn under the pointer, at the
// newest lines and in a view scrolled back by the wheel alike.
TEST_F(ChatPanelTest, ARightClickPicksTheLineDrawnUnderThePointer) {
  for (int i = 0; i < 30; ++i) {
    const std::u16string name = u"P" + yb::Utf8ToUtf16(std::to_string(i));
    svc.CacheReceiverId(name, 100 + i);
    chat->AddMessage(static_cast<uint32_t>(100 + i), name, u"hello", 5, 1, 0);
  }
  auto* box = static_cast<BRELGUI::CMultiLineEditboxWindow*>(GuiQuery::FindWidget("gui_chat_output"));
  ASSERT_TRUE(box);
  const BRELGUI::SRect area = box->GetTextArea();
  const float spacing = box->GetFont()->GetLineSpacing();
  // The player picked by a right click on the view's row (0 = the top row).
  auto pickAt = [&](size_t row) {
    chat->OpenFunctionList("gui_chat_output", area.x + 4, area.y + 2 + spacing * (static_cast<float>(row) + 0.5f));
    return chat->PickedPlayer();
  };
  const size_t top = box->GetFirstVisibleLine();
  ASSERT_GT(top, 5u);
  EXPECT_EQ(pickAt(0), 100 + top);
  EXPECT_EQ(pickAt(2), 102 + top);
  BREL_UEvent e = Mouse(BREL_EVT_MOUSE_WHEEL, 0, static_cast<int>(area.x + 20), static_cast<int>(area.y + area.h / 2));
  e.wheel = 5 * 120;
  BRELGUIX::InjectEvent(e);
  ASSERT_EQ(box->GetFirstVisibleLine(), top - 5);
  EXPECT_EQ(pickAt(0), 95 + top);
  EXPECT_EQ(pickAt(3), 98 + top);
}

// A line the flood limit refuses stays in the input, marked: Enter sends it
// as it was once the chat lets it, while a line typed instead replaces it
// rather than running on from its end.
TEST_F(ChatPanelTest, ARefusedLineStaysMarkedAndALineTypedInsteadReplacesIt) {
  CWidget input("gui_chat_input");
  BRELGUIX::CEditboxWidget box("gui_chat_input");
  ASSERT_TRUE(GuiQuery::Type("gui_chat_input", u"first"));
  svc.cooldown = 5;
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_TRUE(svc.sent.empty());
  EXPECT_EQ(input.GetTextW(), u"first");
  EXPECT_TRUE(box.IsAllSelected());
  EXPECT_EQ(LastLine(), yb::Utf16ToUtf8(Text(1121)).substr(0, Text(1121).size() - 1));
  // Sent again as it stands.
  svc.cooldown = 0;
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_EQ(Sent(), "normal 3 first 12");
  // Refused again, then another line typed: that one goes out alone.
  ASSERT_TRUE(GuiQuery::Type("gui_chat_input", u"again"));
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  ASSERT_EQ(svc.sent.size(), 1u);
  for (char16_t c : std::u16string(u"second")) BRELGUIX::InjectChar(c);
  EXPECT_EQ(input.GetTextW(), u"second");
  svc.cooldown = 0;
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  ASSERT_EQ(svc.sent.size(), 2u);
  EXPECT_EQ(svc.sent[1], "normal 3 second 14");
}

// The inputs take no more than their maximum length; the character that
// finds an input full brings a line that says the limit, once for each text
// that fills it.
TEST_F(ChatPanelTest, AFullInputSaysItsLimit) {
  const std::string said = "within " + std::to_string(chat->MaxInputLength()) + " letters";
  auto saidCount = [&] {
    return std::count_if(chat->ViewLines("gui_chat_output").begin(), chat->ViewLines("gui_chat_output").end(),
                         [&](const CChatPanel::SViewLine& l) { return yb::Utf16ToUtf8(l.text).find(said) != std::string::npos; });
  };
  const size_t limit = static_cast<size_t>(chat->MaxInputLength());
  ASSERT_TRUE(GuiQuery::Type("gui_chat_input", std::u16string(limit, u'a')));
  EXPECT_EQ(saidCount(), 0);
  EXPECT_TRUE(BRELGUIX::CEditboxWidget("gui_chat_input").IsFull());
  for (int i = 0; i < 5; ++i) BRELGUIX::InjectChar(u'b');
  EXPECT_EQ(CWidget("gui_chat_input").GetTextW(), std::u16string(limit, u'a'));
  EXPECT_EQ(saidCount(), 1);
  // Sent, and filled again: said again.
  chat->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  ASSERT_EQ(svc.sent.size(), 1u);
  svc.cooldown = 0;
  ASSERT_TRUE(GuiQuery::Type("gui_chat_input", std::u16string(limit + 1, u'c')));
  EXPECT_EQ(saidCount(), 2);
}

// The tabs carry the names their tooltips give, whole inside them; the tab
// of the view on show is drawn held down, with its big tab as its mark.
TEST_F(ChatPanelTest, TheTabsReadWholeAndTheShownViewsTabIsHeldDown) {
  const struct {
    const char* tab;
    int tip;
  } tabs[] = {{"gui_chat_lab0", 74},      {"gui_chat_lab1", 75},      {"gui_chat_lab2", 76},
              {"gui_chat_lab3", 78},      {"gui_chat_lab4", 77},      {"gui_chat_club_lab0", 74},
              {"gui_chat_club_lab1", 76}, {"gui_chat_club_lab2", 78}, {"gui_chat_club_lab3", 211}};
  for (const auto& t : tabs) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(t.tab);
    ASSERT_TRUE(w && w->GetFont()) << t.tab;
    EXPECT_EQ(w->GetText(), Text(20000 + t.tip)) << t.tab;
    EXPECT_LT(w->GetFont()->GetTextExtent(w->GetText()) + 4.0f, w->GetAbsRect().w) << t.tab;
  }
  auto held = [](int k) { return GuiQuery::GetProperty("gui_chat_lab" + std::to_string(k), "MandatoryStateImagery") == "Pushed"; };
  chat->Update();
  EXPECT_TRUE(held(0));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_chat_biglab0"));
  ASSERT_TRUE(GuiQuery::Click("gui_chat_lab2"));
  chat->Update();
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(held(k), k == 2) << k;
    EXPECT_EQ(GuiQuery::IsVisible("gui_chat_biglab" + std::to_string(k)), k == 2) << k;
  }
}
