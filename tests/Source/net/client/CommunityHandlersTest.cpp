/*
 * Feeds hand-built message bodies to the community handlers and compares the calls that arrive at
 * recording screens. Payload helpers place each field at its byte offset, the fixture delivers the
 * body through the registered receive callbacks, and Take() hands over the calls logged since the
 * last Take(). The expected lists are exact, so an extra, missing or reordered call fails. The
 * account lives in the shared embedded data, which is why the fixture resets it on construction.
 * Table-driven tests build a new fixture for each case, so counters and bans do not carry over.
 */
#include "net/client/CommunityHandlers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InventoryTestSupport.h"
#include "net/client/BrelClientHandlers.h"
#include "net/client/BrelMessageIds.h"
#include "net/transport/MessageEmit.h"
#include "net/client/OleDate.h"
#include "Source/net/client/ScreenInterfacesRecording.h"

using invtest::CTestGameClient;
using invtest::Deliver;
using invtest::EmbeddedData;
using invtest::Payload;

namespace {

// The account's character 7 and the game client over recording screens,
// chat panel and notice bar; payloads go in through the registered
// receive callbacks.
struct Fx {
  // acc refers into the embedded data and is not a copy, so it is overwritten with a default
  // account first; otherwise a duty set by an earlier test would remain. Id 7 is stored twice, in
  // the account record and in the raw character block, to keep the two in agreement. initialData
  // is bound to the client's own counter, so client has to be declared before it.
  Fx() : acc(EmbeddedData::Get().m_Account), initialData(client.m_nInitialDataCount) {
    acc = SAccountData();
    acc.m_Record.SetCharacterId(0, 7);
    acc.m_iCurCharacter = 0;
    yb::StoreLE<int32_t>(acc.m_aCharacters[0].m_aData, 7);
    client.SetAccountData(&acc, &EmbeddedData::Get(), &EmbeddedData::Get().m_Guild);
    client.SetGuiStateView(&screens);
    client.SetChatPanel(&screens);
    client.SetNoticeBar(&screens);
  }
  // Deliver is given no client: the message goes to the registered callbacks. The tests keep only
  // one client alive at a time, so it is clear who receives it.
  void Receive(uint16_t id, const Payload& p) { Deliver(id, p); }
  // Changes the raw block of slot 0, the current character. Call it before Receive, since the club
  // chat filter looks at the duty when the message arrives.
  void SetDuty(int8_t duty) { acc.m_aCharacters[0].m_aData[CCharacterBlock::kClubDuty] = static_cast<uint8_t>(duty); }

  SAccountData& acc;
  CRecordingScreens screens;
  CTestGameClient client;
  int32_t& initialData;
};

// Chat bodies as the servers lay them out.
Payload Chat(uint32_t sender, const std::u16string& name, const std::u16string& text, uint8_t length, uint8_t kind) {
  // The name field runs from 8 to 0x48, room for 32 two-byte characters. The length is given
  // separately and not computed from the text, so a case can make the two disagree; the handler
  // passes it on unchanged.
  return Payload().At<uint32_t>(4, sender).Text(8, name).At<uint8_t>(0x48, kind).At<uint8_t>(0x49, length)
      .Text(0x4c, text);
}
// Here 0x48 holds the length, where ordinary chat has its kind byte. The body carries no kind: the
// message id decides it, 6 for the lobby and 1 for outside a room.
Payload Lobby(uint16_t lobby, const std::u16string& text, uint8_t length) {
  return Payload().At<uint16_t>(0, lobby).At<uint32_t>(4, 5).Text(8, u"Ann").At<uint8_t>(0x48, length).Text(0x4c, text);
}
// The club number comes first and moves the sender and name four bytes further than in ordinary
// chat. The text is fixed, with a length of 8.
Payload Club(uint32_t club, uint8_t kind) {
  return Payload().At<uint32_t>(4, club).At<uint32_t>(8, 5).Text(0xc, u"Ann").At<uint8_t>(0x4c, kind)
      .At<uint8_t>(0x4d, 8).Text(0x50, u"go team");
}
// The count at 6 is the total number of notices, used to wrap the rotation; the length at 0xa
// decides whether the notice is treated as empty.
Payload Notice(uint16_t count, const std::u16string& text, uint16_t length) {
  return Payload().At<uint16_t>(6, count).At<uint16_t>(0xa, length).Text(0xc, text);
}

// In the expected AddMessage calls the number before the last is the line kind and the last is the
// lobby number, 0 where there is none. A missing sender, 0xFFFFFFFF, becomes 0. Scrolled text
// loses its line breaks while the chat line keeps them, and the scroll is pushed before the line
// is added. A length of 2 counts as empty even when the text holds a character, as the "x" case
// shows.
TEST(CommunityHandlersTest, ChatLineKinds) {
  struct Case {
    const char* name;
    uint16_t id;
    Payload payload;
    std::vector<std::string> calls;
  } cases[] = {
      {"ordinary chat keeps its kind byte", BREL_CHAT2F2C_MSG, Chat(5, u"Ann", u"hi", 4, 3),
       {"CChatPanel::AddMessage(5,\"Ann\",\"hi\",4,3,0)"}},
      {"chat without a sender is a system line", BREL_CHAT2F2C_MSG, Chat(0xFFFFFFFF, u"Sys", u"ab\ncd", 10, 3),
       {"CMouseCursor::PushNotice(\"abcd\",3)", "CChatPanel::AddMessage(0,\"Sys\",\"ab\ncd\",10,7,0)"}},
      {"game-master line with an empty text: only the chat line", BREL_CHAT2F2C_GMMSG, Chat(9, u"GM", u"x", 2, 0),
       {"CChatPanel::AddMessage(9,\"GM\",\"x\",2,8,0)"}},
      {"game-master line scrolls three times without its line breaks", BREL_CHAT2F2C_GMMSG,
       Chat(9, u"GM", u"a\r\nb\nc", 3, 0),
       {"CMouseCursor::PushNotice(\"abc\",3)", "CChatPanel::AddMessage(9,\"GM\",\"a\r\nb\nc\",3,8,0)"}},
      {"lobby line", BREL_CHAT2F2C_MSG_LOBBY, Lobby(12, u"yo", 4), {"CChatPanel::AddMessage(5,\"Ann\",\"yo\",4,6,12)"}},
      {"lobby line outside a room", BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM, Lobby(12, u"yo", 4),
       {"CChatPanel::AddMessage(5,\"Ann\",\"yo\",4,1,12)"}},
      {"system message", BREL_CHAT2F2C_SYSMSG,
       Payload().Text(0, u"Sys").At<uint8_t>(0x40, 1).At<uint8_t>(0x41, 8).Text(0x42, u"beep"),
       {"CMouseCursor::PushNotice(\"beep\",3)", "CChatPanel::AddMessage(0,\"Sys\",\"beep\",8,7,0)"}},
      {"temporary notice, repeat 0 counts as 1", BREL_S2C_MSG_GM_TEMPNOTICE,
       Payload().At<uint8_t>(0, 0).At<uint16_t>(2, 8).Text(4, u"sale"),
       {"CMouseCursor::PushNotice(\"sale\",1)", "CChatPanel::AddMessage(0,\"\",\"sale\",8,7,0)"}},
      {"temporary notice with an empty text: only the line", BREL_S2C_MSG_GM_TEMPNOTICE,
       Payload().At<uint8_t>(0, 4).At<uint16_t>(2, 2).Text(4, u""), {"CChatPanel::AddMessage(0,\"\",\"\",2,7,0)"}},
      {"name error", BREL_CHAT2F2C_MSG_NAME_ERROR, Payload().Text(4, u"Bob"), {"CChatPanel::OnMSG_MsgNameError(\"Bob\")"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fx f;
    f.Receive(c.id, c.payload);
    EXPECT_EQ(f.screens.Take(), c.calls);
  }
  // Without the global panels and the mouse cursor nothing is shown.
  CTestGameClient bare;
  // Nothing is recorded here, so the check is only that both deliveries return. The first has text
  // to scroll and the second would ask for the next notice, so both paths run without their
  // panels.
  Deliver(BREL_CHAT2F2C_GMMSG, Chat(1, u"GM", u"hello", 10, 0));
  Deliver(BREL_S2C_NOTICE, Notice(5, u"", 0));
}

// An empty notice moves the index on by one and wraps at the count: from 4 with 5 notices, 4 + 1 =
// 5 becomes 0. From 1 it becomes 2.
TEST(CommunityHandlersTest, NoticeRotation) {
  {
    Fx f;  // an empty notice asks at once for the next, wrapping
    f.screens.m_nNoticeIndex = 4;
    f.Receive(BREL_S2C_NOTICE, Notice(5, u"", 0));
    EXPECT_EQ(f.screens.m_nNoticeIndex, 0);
    EXPECT_EQ(f.screens.m_nNoticeCount, 5);
    EXPECT_EQ(f.screens.Take(), (std::vector<std::string>{"CNoticeTicker::RequestNotice(0)"}));
  }
  {
    Fx f;
    f.screens.m_nNoticeIndex = 1;
    // Length 2 is treated as empty, just like length 0.
    f.Receive(BREL_S2C_NOTICE, Notice(5, u"", 2));
    EXPECT_EQ(f.screens.m_nNoticeIndex, 2);
    EXPECT_EQ(f.screens.Take(), (std::vector<std::string>{"CNoticeTicker::RequestNotice(2)"}));
  }
  {
    Fx f;  // a count of 0 stops the re-request
    f.screens.m_nNoticeIndex = 4;
    // With no notices there is no next index to ask for. The index still returns to 0, but a
    // request here would only bring the same empty answer again.
    f.Receive(BREL_S2C_NOTICE, Notice(0, u"", 0));
    EXPECT_EQ(f.screens.m_nNoticeIndex, 0);
    EXPECT_TRUE(f.screens.Take().empty());
  }
  {
    Fx f;  // a notice with text scrolls once and becomes a line
    f.screens.m_nNoticeIndex = 1;
    // A notice with text leaves the index at 1 and sends no request from this handler. It scrolls
    // once, unlike the three times of a game-master line.
    f.Receive(BREL_S2C_NOTICE, Notice(3, u"Maintenance\r\nat 5", 30));
    EXPECT_EQ(f.screens.m_nNoticeIndex, 1);
    EXPECT_EQ(f.screens.Take(), (std::vector<std::string>{"CMouseCursor::PushNotice(\"Maintenanceat 5\",1)",
                                                          "CChatPanel::AddMessage(0,\"\",\"Maintenance\r\nat 5\",30,7,0)"}));
  }
}

// The sender's club duty is not in the message; the filter uses the duty of the receiving
// character. Message kind 0 becomes line kind 4, while kinds 1 and 2 both become line kind 5. A
// null line means that nothing may be shown.
TEST(CommunityHandlersTest, ClubChatRightsFilter) {
  // Classes of the embedded club table: 4 (leader) and 3 (officer) hold
  // right 0x10000, 1 (in prison) none, 9 is not in the table.
  struct Case {
    int8_t duty;
    uint8_t kind;
    const char* line;
  } cases[] = {
      {4, 0, "CChatPanel::AddMessage(5,\"Ann\",\"go team\",8,4,77)"},
      {3, 0, "CChatPanel::AddMessage(5,\"Ann\",\"go team\",8,4,77)"},
      {3, 1, "CChatPanel::AddMessage(5,\"Ann\",\"go team\",8,5,77)"},
      {4, 2, "CChatPanel::AddMessage(5,\"Ann\",\"go team\",8,5,77)"},
      {1, 1, nullptr},
      {9, 1, nullptr},
  };
  for (const Case& c : cases) {
    // The int casts make the trace print numbers; one-byte values would be streamed as characters.
    SCOPED_TRACE(testing::Message() << "duty " << int(c.duty) << " kind " << int(c.kind));
    Fx f;
    f.SetDuty(c.duty);
    f.Receive(BREL_CHAT2F2C_MSG_GUILD, Club(77, c.kind));
    const auto calls = f.screens.Take();
    if (c.line)
      EXPECT_EQ(calls, std::vector<std::string>{c.line});
    else
      EXPECT_TRUE(calls.empty());
  }
}

// Bans are kept as a countdown per chat kind, 30 counts to a second: 10 seconds give 300.
TEST(CommunityHandlersTest, ChatBans) {
  Fx f;
  // The disable body has the seconds at 4 and the character at 8. The enable body further down has
  // no seconds, so its character is at 4 and its kind at 8.
  auto disable = [&](uint32_t ch, uint16_t kind, uint32_t seconds) {
    f.Receive(BREL_S2C_MSG_GM_CHATDISABLE,
              Payload().At<uint32_t>(4, seconds).At<uint32_t>(8, ch).At<uint16_t>(0xc, kind).Size(16));
  };
  disable(7, 2, 10);
  EXPECT_EQ(f.screens.m_aChatBan[2], 300);
  disable(8, 1, 10);  // another character
  EXPECT_EQ(f.screens.m_aChatBan[1], 0);
  disable(7, 4, 10);  // no such chat kind
  // 4294967295 seconds times 30 is about 128.8 billion, far beyond a 32-bit countdown, so the
  // value is held at INT32_MAX instead of wrapping to a short or negative ban.
  disable(7, 0, 0xFFFFFFFF);  // kept within the countdown
  EXPECT_EQ(f.screens.m_aChatBan[0], INT32_MAX);
  // Lifting the ban on kind 2 must leave the ban on kind 0 running.
  f.Receive(BREL_S2C_MSG_GM_CHATENABLE, Payload().At<uint32_t>(4, 7).At<uint16_t>(8, 2).Size(12));
  EXPECT_EQ(f.screens.m_aChatBan[2], 0);
  EXPECT_EQ(f.screens.m_aChatBan[0], INT32_MAX);
}

// The countdown doubles as the "already reminding" mark. The first mail sets it to 39 and
// schedules the task; while it is not zero, further mail starts no second task.
TEST(CommunityHandlersTest, NewMailReminder) {
  Fx f;
  f.Receive(BREL_S2C_NEW_MAIL, Payload().At<uint32_t>(4, 8));  // not the current character
  EXPECT_TRUE(f.screens.Take().empty());
  f.Receive(BREL_S2C_NEW_MAIL, Payload().At<uint32_t>(4, 7));
  EXPECT_EQ(f.screens.m_nMailCountdown, 39);
  EXPECT_EQ(f.screens.Take(),
            (std::vector<std::string>{"CNewMailTask::Start()", "BREL_ScheduleTaskS(1,CNewMailTask,0,5000,1000)"}));
  f.Receive(BREL_S2C_NEW_MAIL, Payload().At<uint32_t>(4, 7));  // still reminding
  EXPECT_TRUE(f.screens.Take().empty());
  // Setting the countdown to 0 by hand plays the end of a reminder, after which new mail has to
  // start and schedule the task again, two calls.
  f.screens.m_nMailCountdown = 0;
  f.Receive(BREL_S2C_NEW_MAIL, Payload().At<uint32_t>(4, 7));
  EXPECT_EQ(f.screens.Take().size(), 2u);
}

// The same answer serves two screens. A mailbox that is checking a receiver takes it first;
// otherwise an open backpack gets it, and with neither it is dropped.
TEST(CommunityHandlersTest, CharacterIdAnswer) {
  const Payload answer = Payload().Text(4, u"Bob").At<uint32_t>(0x44, 3).At<uint32_t>(0x48, 4);
  Fx f;
  // The backpack is already open during the first answer, so that step proves the mailbox's
  // precedence and not merely its turn.
  f.screens.m_openStages = {GUISLOT_BACKPACK};
  f.screens.m_bCheckingReceiver = true;
  f.Receive(BREL_S2C_GET_CHARID, answer);
  EXPECT_EQ(f.screens.Take(), (std::vector<std::string>{"CStageMailbox::OnMSG_CheckReceiver(\"Bob\",3,4)"}));
  f.screens.m_bCheckingReceiver = false;
  f.Receive(BREL_S2C_GET_CHARID, answer);
  EXPECT_EQ(f.screens.Take(), (std::vector<std::string>{"CStageBackpack::OnMSG_GetCharId(\"Bob\",3,4)"}));
  f.screens.m_openStages.clear();
  f.Receive(BREL_S2C_GET_CHARID, answer);
  EXPECT_TRUE(f.screens.Take().empty());
}

// The text counts in these bodies are in characters, so "hi" counts 2, whereas ordinary chat gives
// 4 for the same text. Friend status hands on the value at offset 8 last, and club resign swaps
// its second and third values.
TEST(CommunityHandlersTest, GameRepliesReachTheirScreens) {
  // 2023-03-04 05:06:07 as an OLE date.
  SOleCalendar cal{2023, 3, 4, 5, 6, 7};
  // Day 44989 plus 18367 of 86400 seconds gives 44989.212581. The command list shows the date as
  // text, while the board message passes the number itself.
  double date = 0;
  ASSERT_TRUE(OleDate::FromCalendar(cal, date));
  // An empty calls list is an expectation too: the message has to be taken without any screen
  // hearing of it.
  struct Case {
    const char* name;
    uint16_t id;
    Payload payload;
    std::vector<std::string> calls;
  } cases[] = {
      {"friend mode", 0x8051, Payload().At<uint32_t>(4, 1).At<uint32_t>(8, 2),
       {"CStageFriendList::OnMSG_ChangeFriendMode(1,2)"}},
      {"online player data goes to three screens", 0x805b, Payload().At<uint8_t>(4, 1).At<uint32_t>(8, 2).Size(20),
       {"OnMSG_OnlinePlayerData(1,2,<8 bytes>)", "CStagePlayerList::OnMSG_PlayerData(1,2,<8 bytes>)",
        "OnMSG_OnlinePlayerData(1,2,<8 bytes>)"}},
      {"friend status", 0x805c,
       Payload().At<uint32_t>(4, 1).At<uint16_t>(8, 6).At<int8_t>(10, -2).At<uint32_t>(12, 3).At<uint32_t>(16, 4)
           .At<uint32_t>(20, 5),
       {"CStageFriendList::OnMSG_RelationStatus(1,-2,3,4,5,6)"}},
      {"mail item busy", 0x803f, Payload().At<uint32_t>(4, 1).At<uint32_t>(8, 2), {"CStageMailbox::RecvItemBusy(1,2)"}},
      {"mail sent", 0x8062, Payload().At<uint32_t>(4, 1).At<uint32_t>(8, 2), {"CStageMailbox::OnMSG_SendItemOK(1,2)"}},
      {"mail failed", 0x8063, Payload().At<uint32_t>(4, 1).At<uint32_t>(8, 2), {"CStageMailbox::OnMSG_SendFailed(1,2)"}},
      {"club cancel of kind 1", 0x80b5, Payload().At<uint32_t>(4, 9).At<uint8_t>(8, 1),
       {"CStageClub::OnMSG_GuildCancelMailOK(9)"}},
      {"club cancel of kind 2 does nothing", 0x80b5, Payload().At<uint32_t>(4, 9).At<uint8_t>(8, 2), {}},
      {"club cancel of kind 3 does nothing", 0x80b5, Payload().At<uint32_t>(4, 9).At<uint8_t>(8, 3), {}},
      {"club command list reaches the club and the mailbox", 0x80c8,
       Payload().At<uint32_t>(4, 1).At<uint32_t>(8, 2).At<uint32_t>(12, 3).At<double>(144, date).At<uint16_t>(152, 2)
           .Text(160, u"hi"),
       {"CStageClub::OnMSG_GuildCommandList(1,2,3,<64 bytes>,<64 bytes>,\"2023-3-4 5:6:7\",\"hi\")",
        "CStageMailbox::OnMSG_NewMail(1,2,3,<64 bytes>,<64 bytes>,\"2023-3-4 5:6:7\",\"hi\")"}},
      {"club info without a text", 0x80cd, Payload().At<uint32_t>(4, 5).At<uint16_t>(336, 0).Size(340),
       {"CStageClub::OnMSG_GuildInfo(5,<304 bytes>,<28 bytes>,0,null)"}},
      {"club info with a text", 0x80cd, Payload().At<uint32_t>(4, 5).At<uint16_t>(336, 3).Text(340, u"abc"),
       {"CStageClub::OnMSG_GuildInfo(5,<304 bytes>,<28 bytes>,3,\"abc\")"}},
      {"club board message", 0x80c0,
       Payload().At<uint32_t>(4, 1).At<double>(8, date).At<uint32_t>(80, 2).At<uint8_t>(84, 3).At<uint8_t>(85, 4)
           .At<uint16_t>(86, 2).Text(88, u"yo"),
       {"CStageClub::OnMSG_GuildBbsMsg(1,44989.212581,<64 bytes>,2,3,4,\"yo\")"}},
      {"club member rank", 0x80bf, Payload().At<uint32_t>(0, 1).At<uint32_t>(4, 2).At<uint16_t>(8, 3),
       {"CStageClub::OnMSG_GuildChangeMemberRankOK(1,2,3)"}},
      {"club resign takes its values out of order", 0x80b9,
       Payload().At<uint32_t>(0, 1).At<uint32_t>(4, 2).At<uint32_t>(8, 3).At<uint16_t>(12, 4),
       {"CStageClub::OnMSG_GuildResignOK(1,3,2,4)"}},
      {"club error", 0x80d7, Payload().At<uint32_t>(4, 6), {"CStageClub::OnMSG_GuildErr(6)"}},
      {"ignored club messages", 0x80ce, Payload(), {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fx f;
    f.Receive(c.id, c.payload);
    EXPECT_EQ(f.screens.Take(), c.calls);
  }
}

// The inner block ends the client without screens before the fixture creates its own. An empty
// list, count 0, still raises the initial data count and still reaches the club screen when there
// is one.
TEST(CommunityHandlersTest, ClubListCountsWithoutTheGuiSystem) {
  Payload list = Payload().At<uint32_t>(4, 0).Size(8);
  {
    // A client without screens: the club list still counts as initial
    // data; club replies and forwards are dropped.
    CTestGameClient bare;
    Deliver(0x80cc, list);
    EXPECT_EQ(bare.m_nInitialDataCount, 1);
    // These three need a screen to have any effect, so here they only have to return without one.
    Deliver(0x80d7, Payload().At<uint32_t>(4, 6));
    Deliver(BREL_S2C_GET_CHARID, Payload().Text(4, u"Bob").At<uint32_t>(0x44, 1).At<uint32_t>(0x48, 2));
    Deliver(BREL_S2C_NEW_MAIL, Payload().At<uint32_t>(4, 7));
  }
  Fx f;
  f.Receive(0x80cc, list);
  EXPECT_EQ(f.initialData, 1);
  EXPECT_EQ(f.screens.Take(), (std::vector<std::string>{"CStageClub::OnMSG_GuildList(0,<0 bytes>)"}));
}

// The text count is checked against the real body size before the text is read. In the first case
// 500 characters from offset 160 would need 1160 bytes, but the body has 170. The friend status
// body stops at 8 bytes, before most of its fields.
TEST(CommunityHandlersTest, ShortAndOversizedBodiesAreDropped) {
  Fx f;
  const std::pair<uint16_t, Payload> cases[] = {
      {0x80c8, Payload().At<uint32_t>(4, 1).At<uint16_t>(152, 500).Size(170)},  // text count past the body
      {0x80cd, Payload().At<uint16_t>(336, 10).Size(342)},
      {0x80c0, Payload().At<uint16_t>(86, 0xFFFF).Size(90)},
      {0x805c, Payload().At<uint32_t>(4, 1)},
      {0x80b0, Payload().Size(60)},
  };
  for (const auto& [id, p] : cases) {
    // A new capture for each case, opened before the delivery, so a line logged for an earlier
    // body cannot satisfy this one.
    invtest::LogCapture log;
    f.Receive(id, p);
    EXPECT_FALSE(log.lines.empty()) << std::hex << id;
  }
  // One check after the loop covers all the rejected bodies, since Take() has not been called
  // before.
  EXPECT_TRUE(f.screens.Take().empty());
  // A long text is cut to the 1023 characters the screen's buffer holds.
  std::u16string longText(1500, u'x');
  // Count and text agree at 1500, so the body passes the size check and only the cut is tested.
  Payload p = Payload().At<uint16_t>(86, 1500).Text(88, longText);
  f.Receive(0x80c0, p);
  const auto calls = f.screens.Take();
  ASSERT_EQ(calls.size(), 1u);
  // The quotes on both sides fix the length at exactly 1023; the next check rules out a longer run
  // anywhere in the call.
  EXPECT_NE(calls[0].find("\"" + std::string(1023, 'x') + "\""), std::string::npos);
  EXPECT_EQ(calls[0].find(std::string(1024, 'x')), std::string::npos);
}

// OLE dates count days from 1899-12-30, with the time as the fraction: 25569 is 1970-1-1 and .5 is
// noon. Parts are not padded with zeros, and a value beyond the calendar gives all zeros instead
// of failing.
TEST(CommunityHandlersTest, CommandListTimeText) {
  EXPECT_EQ(OleDate::FormatDateTime(25569.5), "1970-1-1 12:0:0");
  EXPECT_EQ(OleDate::FormatDateTime(0.0), "1899-12-30 0:0:0");
  EXPECT_EQ(OleDate::FormatDateTime(1e300), "0-0-0 0:0:0");
}

}  // namespace
