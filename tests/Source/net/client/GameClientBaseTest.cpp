// The game client's handler surface: which screen, mode, dialog or deferred
// event each received message reaches, under the routing rules (the
// character check, the pending-request bits, the GUI-active and screen-open
// rules, the mode during a match, the login dialog before the game is
// ready), and a few replies end to end from payload bytes through the
// registered receive callbacks into the account.
#include "net/client/GameClientBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Engine/app/BrelTask.h"
#include "InventoryTestSupport.h"
#include "Source/net/client/GameScreenInterfacesRecording.h"
#include "net/client/ItemBlock.h"
#include "net/transport/MessageEmit.h"
#include "net/client/NetEventTask.h"
#include "net/transport/NetMessage.h"
#include "Source/net/client/RoomScreenInterfacesRecording.h"
#include "Source/net/client/ScreenInterfacesRecording.h"

using invtest::Block;
using invtest::EmbeddedData;
using invtest::LogCapture;
using invtest::CTestGameClient;
using invtest::Deliver;
using invtest::Payload;

namespace {

// An account of two characters (ids 7 and 8) over the embedded data, the
// client over recording screens, modes, dialog and event targets.
struct Fx {
  Fx() : mgr(EmbeddedData::Get()), world(log), characterScreens(log), targets(log) {
    acc.m_Record.SetCharacterId(0, 7);
    acc.m_Record.SetCharacterId(1, 8);
    acc.m_Record.SetCharacterId(2, -1);
    acc.m_Record.SetCoins(1000);
    acc.m_iCurCharacter = 0;
    yb::StoreLE<int32_t>(acc.m_aCharacters[0].m_aData, 7);
    yb::StoreLE<int32_t>(acc.m_aCharacters[1].m_aData, 8);
    CCharacterBlock(acc.m_aCharacters[0].m_aData).SetStarPoints(29000);
    CCharacterBlock(acc.m_aCharacters[0].m_aData).SetEmptyStars(1);
    CCharacterBlock(acc.m_aCharacters[0].m_aData).SetFullStars(4);
    Own(Block(100, 1201, 103));
    Own(Block(102, 1701, 104));
    client.SetAccountData(&acc, &mgr, &mgr.m_Guild);
    client.SetGuiStateView(&screens);
    client.SetChatPanel(&screens);
    client.SetNoticeBar(&screens);
    client.SetGameWorld(&world);
    client.SetCharacterScreens(&characterScreens);
    client.SetEventTargets(&targets);
    // The game runs, the GUI state is the running engine state.
    client.m_bGameReady = 1;
    world.guiActive = true;
    screens.m_bActive = true;
  }

  void Own(const ItemBlockBytes& b) {
    SCharacterRecord& r = acc.m_aCharacters[0];
    SInventoryItem item(b.data(), nullptr, 0);
    CItemBlock v(item.m_aBlock);
    r.m_aContainers[0][v.Kind()][v.Position()] = v.Serial();
    r.m_mapInventory[v.Serial()] = item;
  }
  bool Has(uint32_t serial) { return acc.m_aCharacters[0].m_mapInventory.count(serial) != 0; }
  // The GUI state inactive for the screens of both views.
  void GuiInactive() {
    world.guiActive = false;
    screens.m_bActive = false;
  }

  // Everything that came out: screen calls, then mode, dialog and other
  // recorded calls, then the queued event texts, then the requests sent.
  std::vector<std::string> Out() {
    std::vector<std::string> out = screens.Take();
    out.insert(out.end(), log.lines.begin(), log.lines.end());
    log.Clear();
    for (const std::string& t : client.GetNetEventTask().QueuedTexts()) out.push_back("event " + t);
    for (uint16_t id : client.sent) {
      char b[16];
      std::snprintf(b, sizeof b, "sent %04x", id);
      out.push_back(b);
    }
    client.sent.clear();
    return out;
  }

  CGameDataManager& mgr;
  SAccountData acc;
  CGameCallLog log;
  CRecordingScreens screens;
  CRecordingGameWorld world;
  CRecordingCharacterScreens characterScreens;
  CRecordingEventTargets targets;
  CTestGameClient client;
};


struct RouteRow {
  const char* name;
  std::function<void(Fx&)> before;  // state: flags, open screens, modes
  std::function<void(CGameClientBase&)> message;
  std::vector<std::string> out;
  int32_t pendingBefore = 0;
  int32_t pendingAfter = 0;
};

TEST(GameClientBaseTest, RoutesEveryReplyByTheRules) {
  const RouteRow rows[] = {
      // Character check and pending bits: the bit clears whatever the reply.
      {"a buy error for a foreign character clears its bit and changes nothing", nullptr,
       [](CGameClientBase& c) { c.OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(99, 5, 3); }, {}, 0x3, 0x2},
      {"a buy error for an own character", nullptr,
       [](CGameClientBase& c) { c.OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(7, 5, 3); }, {"event 1@7@5@3@0"}, 0x1, 0},
      {"a sell reply clears only the sell bit", nullptr,
       [](CGameClientBase& c) { c.OnMSG_VORA_DB2B2F2C_SELLITEM_OK(7, 100); }, {"event 4@7@100@0"}, 0x7, 0x5},
      {"an equip error clears the equip bit", nullptr,
       [](CGameClientBase& c) { c.OnMSG_VORA_S2C_EQUIP_ERROR(7, 3, 100, 9); }, {"event 9@7@3@100@0"}, 0x18, 0x10},
      {"a move error clears the move bit", nullptr,
       [](CGameClientBase& c) { c.OnMSG_VORA_S2C_MOVEITEM_ERROR(7, 103, 100); }, {"event 15@7@103@100@0"}, 0x40, 0},
      // Screen-open and GUI-active rules.
      {"a used item goes to the open backpack", [](Fx& f) { f.screens.m_openStages = {GUISLOT_BACKPACK}; },
       [](CGameClientBase& c) { c.OnMSG_VORA_S2C_USEITEM_OK(5, 6); }, {"CStageBackpack::OnMSG_UseItemOK(5,6)"}, 0x400,
       0},
      {"a used item goes to the open room screen", [](Fx& f) { f.screens.m_openStages = {GUISLOT_ROOM}; },
       [](CGameClientBase& c) { c.OnMSG_VORA_S2C_USEITEM_OK(5, 6); }, {"CStageRoom::OnMSG_UseItemOK(5,6)"}, 0x400, 0},
      {"a used item reaches no screen while the GUI state does not run",
       [](Fx& f) {
         f.screens.m_openStages = {GUISLOT_BACKPACK};
         f.GuiInactive();
       },
       [](CGameClientBase& c) { c.OnMSG_VORA_S2C_USEITEM_OK(5, 6); }, {}, 0x400, 0},
      {"a character selection goes to the character screen", nullptr,
       [](CGameClientBase& c) { c.OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(9); },
       {"Character.OnMSG_SelectCharacterOK(9)"}},
      {"no character screen while the GUI state does not run", [](Fx& f) { f.GuiInactive(); },
       [](CGameClientBase& c) { c.OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(9); }, {}},
      {"a player page goes to the player list, its count cut to the records present", nullptr,
       [](CGameClientBase& c) { c.OnMSG_VORA_B2F2C_PLAYERPAGE2(2, 1, 3, 4, CNetBytes()); },
       {"PlayerList.OnMSG_PlayerPage(2,1,3,0,null)"}},
      {"a friend comment goes to the friend list", nullptr,
       [](CGameClientBase& c) { c.OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK(4, u"hi"); },
       {"CStageFriendList::OnMSG_RelationComment(4,\"hi\")"}},
      {"a club reply goes to the club screen", nullptr,
       [](CGameClientBase& c) { c.OnMSG_BREL_S2C_GUILD_DENYJOIN(12); }, {"CStageClub::OnMSG_GuildDenyJoin(12)"}},
      {"a lobby chat line goes to the chat panel", nullptr,
       [](CGameClientBase& c) { c.OnMSG_BREL_CHAT2F2C_MSG_LOBBY(3, 44, u"ann", u"yo", 6); },
       {"CChatPanel::AddMessage(44,\"ann\",\"yo\",6,6,3)"}},
      // The mode during a match.
      {"experience goes to the running mode of the current kind",
       [](Fx& f) {
         f.world.modeKind = kModeMission;
         f.world.running = {kModeMission};
       },
       [](CGameClientBase& c) { c.OnMSG_VORA_S2S_EXPPOINT_UPDATE(1, 2, 3); }, {"Mission.OnExpUpdate(1,2,3)"}},
      {"experience reaches no mode that is not running", [](Fx& f) { f.world.modeKind = kModeMission; },
       [](CGameClientBase& c) { c.OnMSG_VORA_S2S_EXPPOINT_UPDATE(1, 2, 3); }, {}},
      {"mission results go to the running mission mode", [](Fx& f) { f.world.running = {kModeMission}; },
       [](CGameClientBase& c) { c.OnMSG_VORA_S2C_GET_MISSION_RESULT(1, 0, CNetBytes()); },
       {"Mission.ApplyMissionResults(1,0,null)"}},
      {"mission results go to the room list outside a mission", nullptr,
       [](CGameClientBase& c) { c.OnMSG_VORA_S2C_GET_MISSION_RESULT(1, 0, CNetBytes()); },
       {"Roomlist.OnMSG_GetMissionResult(1,0,null)"}},
      {"a lost connection goes to the running match",
       [](Fx& f) {
         f.world.modeKind = kModeNormal;
         f.world.running = {kModeNormal};
       },
       [](CGameClientBase& c) { c.OnConnectionClosed(); }, {"Match.OnDisconnected(0)"}},
      {"a lost room goes to the single-player room in progress", [](Fx& f) { f.world.singleRoomBusy = true; },
       [](CGameClientBase& c) { c.OnMSG_BREL_B2F2C_ROOM_ERROR_EXIT(); }, {"SingleRoom.Abort()"}},
      // The login dialog before the game is ready, and never after.
      {"login success to the login dialog", [](Fx& f) { f.client.m_bGameReady = 0; },
       [](CGameClientBase& c) { c.OnMSG_BREL_F2C_LOGINOK(); },
       {"Login.ReportLoginStatus(-1,0,0)", "Login.ReportLoginProgress(-1)"}},
      {"no login dialog once the game is ready", nullptr, [](CGameClientBase& c) { c.OnMSG_BREL_F2C_LOGINOK(); },
       {}},
      {"a queue position to the login dialog", [](Fx& f) { f.client.m_bGameReady = 0; },
       [](CGameClientBase& c) { c.OnMSG_BREL_F2C_WAITSTART(12); }, {"Login.ReportLoginProgress(12)"}},
      {"a refusal ends the attempt at the login dialog", [](Fx& f) { f.client.m_bGameReady = 0; },
       [](CGameClientBase& c) { c.OnLoginError(5); }, {"Login.ReportLoginStatus(-2,5,0)"}},
      {"a lost connection before the game ends the attempt", [](Fx& f) { f.client.m_bGameReady = 0; },
       [](CGameClientBase& c) { c.OnConnectionMsgError(); }, {"Login.ReportLoginStatus(-2,-4,0)"}},
      {"a socket failure in the game is a system message", nullptr,
       [](CGameClientBase& c) { c.OnConnectFailed(10055); }, {"Gui.ShowSystemMessageW(224)"}},
      // Requests the handlers send.
      {"the level table asks for the account data", nullptr, [](CGameClientBase& c) { c.OnLevelTableLoaded(3); },
       {"sent 3014"}},
  };
  for (const RouteRow& row : rows) {
    SCOPED_TRACE(row.name);
    Fx f;
    f.client.m_nPendingRequests = row.pendingBefore;
    if (row.before) row.before(f);
    LogCapture capture;
    row.message(f.client);
    EXPECT_EQ(f.Out(), row.out);
    EXPECT_EQ(f.client.m_nPendingRequests, row.pendingAfter);
  }
}

TEST(GameClientBaseTest, FlagsTheRestOfTheGameReads) {
  Fx f;
  LogCapture capture;
  f.client.m_bGameReady = 0;
  f.client.OnMSG_BREL_F2C_WAITSTART(3);
  EXPECT_EQ(f.client.m_bLoginQueued, 1);
  f.client.OnLoginError(2);
  EXPECT_EQ(f.client.m_bLoginEnded, 1);
  f.client.BeginLoginAttempt();
  EXPECT_EQ(f.client.m_bLoginEnded, 0);
  EXPECT_EQ(f.client.m_bLoginQueued, 0);

  f.client.OnMSG_BREL_F2C_LOGINONLINETIME(100);
  EXPECT_EQ(f.client.m_nOnlineFrames, 3000);
  EXPECT_EQ(f.client.m_nOnlineFramesAtLogin, 3000);
  EXPECT_EQ(f.Out(), (std::vector<std::string>{"Login.ReportLoginProgress(3)", "Login.ReportLoginStatus(-2,2,0)"}));

  // Character data and the quest record are marked even without a screen;
  // both, asked for anew at a quest's end while its match runs, still reach
  // what the screens keep: the character record and the quest's wins the
  // result screen reads.
  f.GuiInactive();
  f.client.OnMSG_BREL_DB2X_CHARACTERDATA(7, 1, CNetBytes(), 0);
  f.client.OnMSG_VORA_S2C_GET_QUEST_RECORD(7, 0, 0, 0, 0, CNetBytes());
  EXPECT_EQ(f.client.m_bCharacterDataReceived, 1);
  EXPECT_EQ(f.client.m_bQuestRecordReceived, 1);
  const std::vector<std::string> out = f.Out();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].rfind("Character.OnMSG_CharacterData(7,1,", 0), 0u) << out[0];
  EXPECT_EQ(out[1].rfind("Quest.OnMSG_QuestWins(7,0,0,0,0", 0), 0u) << out[1];

  // The level table and the club list each count once toward the game's
  // entry, the club list also without the club screen.
  f.client.OnLevelTableLoaded(2);
  f.client.OnMSG_BREL_S2C_GUILDLST(0, CNetBytes());
  EXPECT_EQ(f.client.m_nInitialDataCount, 2);

  // One disconnect report per login: the second closed connection is quiet.
  f.client.m_bGameReady = 1;
  f.world.modeKind = kModeNormal;
  f.world.running = {kModeNormal};
  f.Out();
  f.client.OnConnectionClosed();
  f.client.OnConnectionClosed();
  EXPECT_EQ(f.Out(), std::vector<std::string>{"Match.OnDisconnected(0)"});
  EXPECT_EQ(f.client.m_bDisconnected, 1);
  EXPECT_EQ(f.client.m_nDisconnectKind, 0);
  // Before the game runs every loss ends the attempt it interrupts, so a
  // retry on the same client is never left waiting.
  f.client.m_bGameReady = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    f.client.m_bLoginEnded = 0;
    f.client.OnConnectionClosed();
    EXPECT_EQ(f.client.m_bLoginEnded, 1);
  }
  EXPECT_EQ(f.Out(), (std::vector<std::string>{"Login.ReportLoginStatus(-2,-3,0)", "Login.ReportLoginStatus(-2,-3,0)"}));
  // A new client (a new login) reports again.
  Fx g;
  g.world.modeKind = kModeNormal;
  g.world.running = {kModeNormal};
  g.client.OnConnectionClosed();
  EXPECT_EQ(g.Out(), std::vector<std::string>{"Match.OnDisconnected(0)"});
}

TEST(GameClientBaseTest, NothingInstalledIsSafe) {
  // Before the data manager, the GUI and the login dialog exist every
  // reply finds no character and no screen, and the bits still clear.
  CTestGameClient c;
  c.AttachDataManager(nullptr);  // else the data manager of an earlier test would be taken
  LogCapture capture;
  c.m_nPendingRequests = 0x1;
  c.OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(7, 1, 2);
  EXPECT_EQ(c.m_nPendingRequests, 0);
  EXPECT_TRUE(capture.Has("No character in this account"));
  c.OnMSG_BREL_F2C_LOGINOK();
  c.OnConnectionClosed();
  c.OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(1);
  c.OnMSG_BREL_S2C_GUILD_DENYJOIN(1);
  c.OnMSG_VORA_S2C_USEITEM_OK(1, 2);
  EXPECT_EQ(c.GetNetEventTask().QueuedCount(), 0);
  EXPECT_EQ(c.m_bLoginEnded, 1);
}

TEST(GameClientBaseTest, TakesTheDataManagersAccountOnceItExists) {
  // The client is built before the data manager; its replies apply to the
  // manager's account from the first one after the manager exists.
  CGameDataManager& mgr = EmbeddedData::Get();
  CGameDataManager* const current = g_pGameDataManager;
  const SAccountData saved = mgr.m_Account;
  mgr.m_Account = SAccountData();
  mgr.m_Account.m_Record.SetCharacterId(0, 31);
  mgr.m_Account.m_Record.SetCharacterId(1, -1);
  mgr.m_Account.m_Record.SetCharacterId(2, -1);
  yb::StoreLE<int32_t>(mgr.m_Account.m_aCharacters[0].m_aData, 31);
  {
    g_pGameDataManager = nullptr;
    CTestGameClient c;
    g_pGameDataManager = &mgr;
    LogCapture capture;
    c.OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(31, 1, 2);
    EXPECT_EQ(c.GetNetEventTask().QueuedTexts(), std::vector<std::string>{"1@31@1@2@0"});
    EXPECT_FALSE(capture.Has("No character in this account"));
  }
  mgr.m_Account = saved;
  g_pGameDataManager = current;
}

TEST(GameClientBaseTest, TheEventTaskRunsOnlyOnceStarted) {
  const int before = BREL_GetScheduledTaskCount(BREL_TASK_FRAME);
  {
    CTestGameClient c;
    EXPECT_FALSE(c.IsEventTaskScheduled());
    EXPECT_EQ(BREL_GetScheduledTaskCount(BREL_TASK_FRAME), before);
    c.StartEventTask();
    EXPECT_TRUE(c.IsEventTaskScheduled());
    EXPECT_EQ(BREL_GetScheduledTaskCount(BREL_TASK_FRAME), before + 1);
  }
  // The client's end ends its task.
  EXPECT_EQ(BREL_GetScheduledTaskCount(BREL_TASK_FRAME), before);
  // A client whose task never ran goes without touching the scheduler.
  { CTestGameClient c; }
  EXPECT_EQ(BREL_GetScheduledTaskCount(BREL_TASK_FRAME), before);
}

// ---- End to end: payload bytes through the registered callbacks ----

Payload Buy(uint32_t character, uint32_t serial) {
  ItemBlockBytes b = Block(serial, 1201, 105, 1, 2);
  return Payload().At<uint32_t>(4, character).At<int8_t>(8, 2).At<uint16_t>(10, 30).At<uint32_t>(12, 900)
      .Bytes(16, b.data(), 144).At<uint16_t>(160, 4).At<uint16_t>(162, 6);
}

TEST(GameClientBaseTest, PayloadsReachTheAccountThroughTheCallbacks) {
  {
    SCOPED_TRACE("a bought item joins the account, its result waits for the event task");
    Fx f;
    LogCapture capture;
    f.client.m_nPendingRequests = PENDING_BUY;
    Deliver(0x8003, Buy(7, 150));
    EXPECT_TRUE(f.Has(150));
    EXPECT_EQ(f.client.m_nPendingRequests, 0);
    ASSERT_EQ(f.client.GetNetEventTask().QueuedCount(), 1);
    EXPECT_EQ(f.client.GetNetEventTask().QueuedTexts()[0].rfind("0@7@2@0@30@900@4@6@", 0), 0u)
        << f.client.GetNetEventTask().QueuedTexts()[0];
    // The next run hands it to the item shop (the shop kind selects none
    // of the others) with the item's record.
    f.targets.open = {EEventScreen::CommonShop};
    f.client.GetNetEventTask().Run();
    EXPECT_EQ(f.log.lines, std::vector<std::string>{"CommonShop.OnBuyItemOK(7,2,0,30,900,record#150,[4 6])"});
    EXPECT_EQ(f.client.GetNetEventTask().PendingRecords(), 0u);
  }
  {
    SCOPED_TRACE("a bought item for a foreign character is refused");
    Fx f;
    LogCapture capture;
    f.client.m_nPendingRequests = PENDING_BUY;
    Deliver(0x8003, Buy(99, 151));
    EXPECT_FALSE(f.Has(151));
    EXPECT_EQ(f.client.m_nPendingRequests, 0);
    EXPECT_EQ(f.client.GetNetEventTask().QueuedCount(), 0);
    EXPECT_TRUE(capture.Has("No character in this account"));
  }
  {
    SCOPED_TRACE("a short buy reply is dropped before any handler");
    Fx f;
    LogCapture capture;
    Payload p = Buy(7, 152);
    p.Size(100);
    Deliver(0x8003, p);
    EXPECT_FALSE(f.Has(152));
    EXPECT_EQ(f.client.GetNetEventTask().QueuedCount(), 0);
  }
  {
    SCOPED_TRACE("a dropped item leaves the account");
    Fx f;
    LogCapture capture;
    Deliver(0x8005, Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 102));
    EXPECT_FALSE(f.Has(102));
    EXPECT_EQ(f.client.GetNetEventTask().QueuedTexts(), std::vector<std::string>{"6@7@102@0"});
  }
  {
    SCOPED_TRACE("star points fill the empty star");
    Fx f;
    LogCapture capture;
    Deliver(0x8061, Payload().At<uint32_t>(4, 7).At<int32_t>(8, 2000));
    CCharacterBlock c(f.acc.m_aCharacters[0].m_aData);
    EXPECT_EQ(c.StarPoints(), 1000);
    EXPECT_EQ(c.EmptyStars(), 0);
    EXPECT_EQ(c.FullStars(), 5);
  }
  {
    SCOPED_TRACE("a character item list replaces the inventory, then the character screen hears of it");
    Fx f;
    LogCapture capture;
    ItemBlockBytes a = Block(700, 1201, 2, 1, 1), b = Block(701, 6001, 100, 4);
    Deliver(0x3023, Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 2).At<uint32_t>(12, 1).Bytes(16, a.data(), 144)
                        .At<uint16_t>(160, 5).Bytes(162, b.data(), 144));
    EXPECT_FALSE(f.Has(100));
    EXPECT_TRUE(f.Has(700));
    EXPECT_TRUE(f.Has(701));
    EXPECT_EQ(f.acc.m_aCharacters[0].m_mapInventory.at(700).m_setAttributes, std::set<uint16_t>{5});
    EXPECT_EQ(f.acc.m_aCharacters[0].m_aContainers[0][15][100], 701u);
    EXPECT_EQ(f.Out(), std::vector<std::string>{"CStageCharacter::OnGameAddCharItemObjectEnd(7)"});
  }
  {
    SCOPED_TRACE("a shop list asks for every shop");
    Fx f;
    LogCapture capture;
    Deliver(0x2036, Payload().At<uint32_t>(4, 2).At<uint16_t>(8, 11).At<uint16_t>(10, 12));
    EXPECT_EQ(f.Out(), (std::vector<std::string>{"sent 3018", "sent 3018"}));
  }
  {
    SCOPED_TRACE("a shop list whose count runs past its body asks for nothing");
    Fx f;
    LogCapture capture;
    Deliver(0x2036, Payload().At<uint32_t>(4, 1000).At<uint16_t>(8, 11));
    EXPECT_TRUE(f.Out().empty());
  }
  {
    SCOPED_TRACE("a club list counts toward the game's entry and reaches the club screen");
    Fx f;
    LogCapture capture;
    Deliver(0x80cc, Payload().At<uint32_t>(4, 1).Size(9));
    EXPECT_EQ(f.client.m_nInitialDataCount, 1);
    EXPECT_EQ(f.Out(), std::vector<std::string>{"CStageClub::OnMSG_GuildList(1,<1 bytes>)"});
  }
  {
    SCOPED_TRACE("a game-master line scrolls across the notice bar and joins the chat panel");
    Fx f;
    LogCapture capture;
    Deliver(0x303d, Payload().At<uint32_t>(4, 5).Text(8, u"gm").At<uint8_t>(0x48, 1).At<uint8_t>(0x49, 10)
                        .Text(0x4c, u"hello"));
    EXPECT_EQ(f.Out(), (std::vector<std::string>{"CMouseCursor::PushNotice(\"hello\",3)",
                                                 "CChatPanel::AddMessage(5,\"gm\",\"hello\",10,8,0)"}));
  }
  {
    SCOPED_TRACE("a character selection reply reaches the character screen");
    Fx f;
    LogCapture capture;
    Deliver(0x3028, Payload().At<uint32_t>(4, 9));
    EXPECT_EQ(f.Out(), std::vector<std::string>{"Character.OnMSG_SelectCharacterOK(9)"});
  }
}


// ---- Lobby, room, match start and match link ----

// The game side of the pacing step, "Game" in the log.
class CRecordingLinkGame : public IMatchLinkGame {
 public:
  explicit CRecordingLinkGame(CGameCallLog& log) : m_log(log) {}
  void PostGameFrames(int kind) override { m_log.Add("Game", "PostGameFrames", static_cast<int32_t>(kind)); }
  void StepScene() override { m_log.Add("Game", "StepScene"); }
  void UpdateTasks(bool confirmed) override { m_log.Add("Game", "UpdateTasks", static_cast<int32_t>(confirmed)); }
  void RaiseFrameRate() override { m_log.Add("Game", "RaiseFrameRate"); }
  void LowerFrameRate() override { m_log.Add("Game", "LowerFrameRate"); }
  void ResetFrameRate() override { m_log.Add("Game", "ResetFrameRate"); }
  bool IsReplay() override { return replay; }
  int SceneUpdaterStep() override {
    m_log.Add("Game", "SceneUpdaterStep");
    return updaterResult;
  }
  void ModeSyncFrame() override { m_log.Add("Game", "ModeSyncFrame"); }

  bool replay = false;
  int updaterResult = 0;  // what the scene updater's step returns

 private:
  CGameCallLog& m_log;
};

// The client over recording room screens, match-start targets and game side;
// the game runs, the GUI state is active, a normal match (mode kind 1).
struct RoomFx {
  RoomFx() : rooms(log), match(log), game(log) {
    client.SetRoomScreens(&rooms);
    client.SetMatchStartTargets(&match);
    client.SetMatchLinkGame(&game);
    client.m_bGameReady = 1;
  }
  std::vector<std::string> Out() {
    std::vector<std::string> out = log.lines;
    log.Clear();
    return out;
  }
  // The server's join reply: room data counts from here.
  void Join() {
    client.OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(1);
    log.Clear();
  }
  // Room data as the server's 0x2021 carries it.
  void RoomData(std::vector<uint8_t> bytes) {
    client.OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes{bytes.data(), static_cast<uint32_t>(bytes.size())});
  }

  CGameCallLog log;
  CRecordingRoomScreens rooms;
  CRecordingMatchStartTargets match;
  CRecordingLinkGame game;
  CTestGameClient client;
};

TEST(GameClientBaseTest, RoomRepliesReachTheirScreens) {
  static const uint8_t kData[3] = {1, 2, 3};
  const CNetBytes data{kData, 3};
  struct Row {
    const char* name;
    std::function<void(RoomFx&)> before;
    std::function<void(CGameClientBase&)> message;
    std::vector<std::string> out;
  } rows[] = {
      {"lobby entry refused", nullptr, [](CGameClientBase& c) { c.OnMSG_BREL_F2C_LOBBY_ENTER_FAILED(7); },
       {"Lobby.OnMSG_JoinLobbyFailed(7)"}},
      {"room data update to the room's slots", nullptr,
       [&](CGameClientBase& c) { c.OnMSG_BREL_B2F2C_ROOM_ROOMDATA_UPDATE(5, data); },
       {"Room.OnMSG_SlotChange(5,bytes+3)"}},
      {"a refused join reaches the room list and the busy single-player room",
       [](RoomFx& f) { f.rooms.singleBusy = true; },
       [](CGameClientBase& c) { c.OnMSG_BREL_B2F2C_ROOM_JOIN_FAILED(3, 1); },
       {"Roomlist.OnMSG_Room_JoinFailed(3,1)", "Single.OnMSG_Room_JoinFailed(3,1)"}},
      {"a refused join with the GUI state inactive and no single-player request: nowhere",
       [](RoomFx& f) { f.rooms.guiActive = false; },
       [](CGameClientBase& c) { c.OnMSG_BREL_B2F2C_ROOM_JOIN_FAILED(3, 1); }, {}},
      {"computer player left", nullptr, [](CGameClientBase& c) { c.OnMSG_BREL_B2F2C_ROOM_AILEFT(44); },
       {"Room.OnAILeft(44)"}},
      {"lobby star rate", nullptr, [](CGameClientBase& c) { c.OnMSG_VORA_S2C_LOBBY_STARRATE_UPDATE(2, 90); },
       {"Lobby.SetChannelValue(2,90)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RoomFx f;
    if (row.before) row.before(f);
    row.message(f.client);
    EXPECT_EQ(f.Out(), row.out);
  }
}

TEST(GameClientBaseTest, RoomDataTakesTheClientIntoAMatchOnItsOwnLinkMode) {
  RoomFx f;
  f.Join();
  // Kind 3: the set-up (seed 9, value 77) binds the manager, link mode 0.
  f.client.m_nMatchLinkMode = 2;
  f.RoomData({3, 0, 9, 0, 0, 0, 77, 0, 0, 0});
  EXPECT_EQ(f.client.m_nMatchLinkMode, 0);
  EXPECT_EQ(f.client.m_bGameStarting, 1);
  const std::vector<std::string> setup = f.Out();
  ASSERT_FALSE(setup.empty());
  EXPECT_EQ(setup.front(), "Match.BindMatchComm()");
  EXPECT_NE(std::find(setup.begin(), setup.end(), "Room.OnMSG_GameStart(77)"), setup.end());
  // A second set-up before a screen clears the guard does nothing at all.
  f.RoomData({3, 0, 9, 0, 0, 0, 78, 0, 0, 0});
  EXPECT_TRUE(f.Out().empty());

  // Kind 4, peer-to-peer byte 1: link mode 2, the version title with ".".
  f.RoomData({4, 0, 9, 0, 0, 0, 1});
  EXPECT_EQ(f.client.m_nMatchLinkMode, 2);
  EXPECT_EQ(f.client.m_bMatchStarted, 1);
  EXPECT_TRUE(f.client.IsMatchRunning());
  EXPECT_EQ(f.match.lastTitle, u"Vora 1.2.3.4.");
  const std::vector<std::string> start = f.Out();
  EXPECT_NE(std::find(start.begin(), start.end(), "Loading.AdvanceTwoSteps()"), start.end());

  // The link handlers see the same mode: frame-rate changes do nothing in a
  // peer-to-peer match; a kick-out stops the manager.
  f.client.RaiseFrameRate();
  f.client.LowerFrameRate();
  EXPECT_TRUE(f.Out().empty());
  f.client.OnMSG_BREL_G2B2F2C_ROOM_KICKOUT(6);
  const std::vector<std::string> kick = f.Out();
  ASSERT_FALSE(kick.empty());
  EXPECT_EQ(kick.back(), "Match.StopMatchComm()");
  EXPECT_EQ(f.client.m_bKickedOut, 1);
}

TEST(GameClientBaseTest, RoomDataIsActedOnOnlyInsideTheRoom) {
  const std::vector<uint8_t> setup = {3, 0, 9, 0, 0, 0, 77, 0, 0, 0}, start = {4, 0, 9, 0, 0, 0, 1};
  struct Row {
    const char* name;
    std::function<void(RoomFx&)> before;
    bool applied;
  } rows[] = {
      {"after login, in no room", nullptr, false},
      {"in a joined room", [](RoomFx& f) { f.Join(); }, true},
      {"while the single-player room makes its room", [](RoomFx& f) { f.rooms.singleBusy = true; }, true},
      {"after leaving the room",
       [](RoomFx& f) {
         f.Join();
         f.client.OnMSG_BREL_G2B2F2C_ROOM_EXIT_OK(1);
       },
       false},
      {"after a kick-out",
       [](RoomFx& f) {
         f.Join();
         f.client.OnMSG_BREL_G2B2F2C_ROOM_KICKOUT(1);
       },
       false},
      {"after leaving the lobby",
       [](RoomFx& f) {
         f.Join();
         f.client.OnMSG_BREL_F2C_LOBBY_EXIT_OK();
       },
       false},
      {"after a lost connection",
       [](RoomFx& f) {
         f.Join();
         f.client.OnConnectionClosed();
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RoomFx f;
    if (row.before) row.before(f);
    f.Out();
    f.RoomData(setup);
    f.RoomData(start);
    EXPECT_EQ(f.client.IsMatchRunning(), row.applied);
    EXPECT_EQ(f.client.m_bGameStarting, row.applied ? 1 : 0);
    EXPECT_EQ(f.Out().empty(), !row.applied);
  }
}

TEST(GameClientBaseTest, PacingStepsPostFramesByTheClientsLinkMode) {
  {
    SCOPED_TRACE("link mode 1, an unconfirmed step: a kind 0 frame, no index step, no task");
    RoomFx f;
    f.client.m_nMatchLinkMode = 1;
    f.client.m_nFrameIndex = 5;
    f.client.OnFrameConfirm(false);
    f.client.OnSceneUpdate();
    EXPECT_EQ(f.Out(), (std::vector<std::string>{"Game.PostGameFrames(0)", "Game.StepScene()"}));
    EXPECT_EQ(f.client.m_nFrameIndex, 5);
    EXPECT_EQ(f.client.m_bFrameConfirmed, 0);
    SCOPED_TRACE("confirmed again: a kind 1 frame, the index and the tasks step");
    f.client.OnFrameConfirm(true);
    f.client.OnSceneUpdate();
    EXPECT_EQ(f.Out(), (std::vector<std::string>{"Game.PostGameFrames(1)", "Game.StepScene()",
                                                 "Game.UpdateTasks(1)"}));
    EXPECT_EQ(f.client.m_nFrameIndex, 6);
    EXPECT_EQ(f.client.m_bFrameConfirmed, 1);
    f.client.RaiseFrameRate();
    EXPECT_EQ(f.Out(), std::vector<std::string>{"Game.RaiseFrameRate()"});
  }
  {
    SCOPED_TRACE("outside a match a poll is one confirmed step that posts no frame itself");
    RoomFx f;
    // The in-match session posts the poll's frame, even with a link mode a
    // match left behind; the scene and the network tasks step.
    f.client.m_nMatchLinkMode = 1;
    f.client.m_nFrameIndex = 5;
    f.client.RunPacedPoll();
    EXPECT_EQ(f.Out(), (std::vector<std::string>{"Game.StepScene()", "Game.UpdateTasks(1)"}));
    EXPECT_EQ(f.client.m_nFrameIndex, 6);
  }
  {
    // A replay plays with no server match running: without its records
    // read after each step the playback would run without the person's
    // commands.
    SCOPED_TRACE("a replay's poll: the scene updater's step, or an idle updater's step and the frame's records");
    RoomFx f;
    f.game.replay = true;
    f.game.updaterResult = 1;  // running: the updater made the passes
    f.client.m_nFrameIndex = 5;
    f.client.RunPacedPoll();
    EXPECT_EQ(f.Out(), std::vector<std::string>{"Game.SceneUpdaterStep()"});
    EXPECT_EQ(f.client.m_nFrameIndex, 5);
    f.game.updaterResult = 0;
    f.client.RunPacedPoll();
    EXPECT_EQ(f.Out(), (std::vector<std::string>{"Game.SceneUpdaterStep()", "Game.StepScene()", "Game.UpdateTasks(1)",
                                                 "Game.ModeSyncFrame()"}));
    EXPECT_EQ(f.client.m_nFrameIndex, 6);
  }
  {
    SCOPED_TRACE("during a server-stream match a poll without frames runs unconfirmed and slows down");
    RoomFx f;
    f.Join();
    f.RoomData({4, 0, 9, 0, 0, 0, 0});
    ASSERT_EQ(f.client.m_nMatchLinkMode, 1);
    f.Out();
    f.client.RunPacedPoll();
    EXPECT_EQ(f.Out(), (std::vector<std::string>{"Game.LowerFrameRate()", "Game.PostGameFrames(0)",
                                                 "Game.StepScene()"}));
  }
  {
    SCOPED_TRACE("UDP readiness is the client's flag");
    RoomFx f;
    f.client.OnUdpLoginOK();
    EXPECT_EQ(f.client.m_bUdpReady, 1);
    f.client.OnUdpLoginFailed();
    EXPECT_EQ(f.client.m_bUdpReady, 0);
  }
}

}  // namespace
