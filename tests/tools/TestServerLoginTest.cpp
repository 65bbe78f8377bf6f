// The client against the loopback test server (a child process on a free
// port of 127.0.0.1): the full login through the dialog, directly and
// through the relay hand-over, every refusal with its dialog text, the wait
// queue, lost connections before and after login, the ping's round trip,
// the UDP login attempts, and the lobby and room lists. Each test is
// bounded in time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelScriptedInput.h"
#include "Platform/ByteOrder.h"
#include "Platform/SettingsStore.h"
#include "Platform/TextConvert.h"
#include "Source/net/client/LobbyListsAccess.h"
#include "Source/system/TempInstall.h"
#include "net/client/GameClient.h"
#include "system/GameClientScreens.h"
#include "net/lockstep/MatchComm.h"
#include "net/transport/NetDebug.h"
#include "system/GameApp.h"
#include "system/GameStartup.h"
#include "system/LoginDialog.h"
#include "tools/TestServerProcess.h"

namespace {

using testserver::Count;
using testserver::kServer;
using testserver::ReadFile;

// The test server, run in the temporary installation folder.
class ServerProcess : public testserver::ServerProcess {
 public:
  bool Start(const TempInstall& install, const std::string& scenario) { return StartIn(install.Path(""), scenario); }
};

// The scripted front end with a bound: a wait that outlasts it is cancelled
// (and counts as a failure of the test). It records every wait text.
class BoundedFrontEnd : public CLoginFrontEnd {
 public:
  explicit BoundedFrontEnd(BrelInputSource* source) : m_inner(MakeScriptedLoginFrontEnd(source)) {}
  int NextCommand(CLoginDlg& d) override { return m_inner->NextCommand(d); }
  bool WaitTick(CLoginWaitDlg& d) override {
    const std::string text = yb::Utf16ToUtf8(d.Controls().GetText(kIdWaitText));
    if (waitTexts.empty() || waitTexts.back() != text) waitTexts.push_back(text);
    if (++m_ticks > 400) {
      timedOut = true;
      return true;
    }
    return m_inner->WaitTick(d);
  }
  std::vector<std::string> waitTexts;
  bool timedOut = false;

 private:
  std::unique_ptr<CLoginFrontEnd> m_inner;
  int m_ticks = 0;
};

constexpr const char* kLoginScript = "0 press 1003\n0 text tester\n0 press 1004\n0 text letmein\n0 press 1\n";

std::string Scenario(const std::string& extra) {
  return "account tester\npassword letmein\nplayer 4242\n" + extra + "\n";
}

class TestServerLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
    install.AddDefaultData();
    install.Enter();
    yb::SettingsStore::SetSettingsRoot(install.Path("config"));
    NetSetFatalExit([](int status) { ADD_FAILURE() << "fatal socket failure, exit " << status; });
    app = std::make_unique<CGameApp>();
    comm = new CMatchComm();
    InstallGameClientScreens();
    new CGameClient();
    comm->Init(g_pGameClient);
    record.m_pfnLoginRequest = &OnLoginRequest;
    record.m_pfnPoll = &UpdateNetClient;
    record.m_pfnIdle = [](void*) { return 0; };
    record.m_pfnReset = &ResetNetClient;
  }
  void TearDown() override {
    delete g_pGameClient;
    g_pGameClient = nullptr;
    delete comm;
    g_pMatchComm = nullptr;
    server.Stop();
    BREL_SetClock(nullptr);
    NetSetFatalExit(nullptr);
    yb::SettingsStore::SetSettingsRoot("");
  }
  void WriteServerConfig(uint16_t port) {
    install.Write("server.cfg", "http://127.0.0.1/news\nLoopback 127.0.0.1 " + std::to_string(port) + "\nend 0.0.0.0 0\n");
  }
  // The dialog with the login script; true when it ended logged in.
  bool LoginThroughDialog(const std::string& scenario, const char* script = kLoginScript) {
    EXPECT_TRUE(server.Start(install, Scenario(scenario)));
    WriteServerConfig(server.port);
    BrelScriptedInputSource input;
    EXPECT_TRUE(input.LoadText(script));
    frontEnd = std::make_unique<BoundedFrontEnd>(&input);
    const bool ok = RunLoginDialog(record, *frontEnd);
    EXPECT_FALSE(frontEnd->timedOut) << server.Log();
    return ok;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : capture.boxes) out.push_back(b.text);
    return out;
  }
  // Polls the client until done or the bound (real time) passes.
  bool PollUntil(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (g_pGameClient) g_pGameClient->SyncFrame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  TempInstall install;
  BoxCapture capture;
  std::unique_ptr<CGameApp> app;
  CMatchComm* comm = nullptr;
  StartupRecord record;
  ServerProcess server;
  std::unique_ptr<BoundedFrontEnd> frontEnd;
};

TEST_F(TestServerLoginTest, FullLoginThroughTheDialog) {
  std::vector<std::string> printed;
  BREL_SetPrintCapture([&](int, const std::string& line) { printed.push_back(line); });
  const bool loggedIn = LoginThroughDialog("result accept\nonline_time 3600");
  BREL_SetPrintCapture(nullptr);
  ASSERT_TRUE(loggedIn);
  // The password reached no log line and no remembered setting.
  for (const auto& line : printed) EXPECT_EQ(line.find("letmein"), std::string::npos) << line;
  EXPECT_EQ(ReadFile(yb::SettingsStore::FileForKey(CLoginDlg::kRegistryKey)).find("letmein"), std::string::npos);
  EXPECT_TRUE(capture.boxes.empty()) << Boxes()[0];
  ASSERT_NE(g_pGameClient, nullptr);
  EXPECT_TRUE(g_pGameClient->IsLoggedIn());
  EXPECT_EQ(g_pGameClient->GetLocalPlayerId(), 4242u);
  EXPECT_EQ(g_pGameClient->GetAccount(), u"tester");
  EXPECT_TRUE(g_pGameClient->GetPassword().empty());
  // The front end's hello set the server clock in seconds: rental days are
  // counted from it, so it must lie within a day of the wall clock.
  const int64_t skew = g_pGameClient->GetServerTime64() - static_cast<int64_t>(std::time(nullptr));
  EXPECT_LT(skew < 0 ? -skew : skew, 86400) << g_pGameClient->GetServerTime64();
  const std::string log = server.Log();
  EXPECT_NE(log.find("hello answer: version 9930, value 0"), std::string::npos) << log;
  EXPECT_NE(log.find("account \"tester\", player 4242, credentials match"), std::string::npos) << log;
  EXPECT_EQ(log.find("letmein"), std::string::npos);
  // The online time arrived with the acceptance.
  PollUntil([&] { return g_pGameClient->m_nOnlineFramesAtLogin == 108000; }, 2000);
  EXPECT_EQ(g_pGameClient->m_nOnlineFramesAtLogin, 108000);
}

TEST_F(TestServerLoginTest, FullLoginThroughTheRelayHandOver) {
  ASSERT_TRUE(LoginThroughDialog("result accept\nrelay on"));
  EXPECT_TRUE(g_pGameClient->IsLoggedIn());
  EXPECT_TRUE(g_pGameClient->IsRelayMode());
  EXPECT_TRUE(g_pGameClient->IsRelayDone());
  const std::string log = server.Log();
  EXPECT_NE(log.find("accepted a client on the relay"), std::string::npos) << log;
  EXPECT_NE(log.find("relay hand-over to 127.0.0.1:"), std::string::npos) << log;
  EXPECT_EQ(log.find("accepted a client on the front end"), std::string::npos) << log;
}

TEST_F(TestServerLoginTest, EveryRefusalShowsItsText) {
  const std::pair<const char*, const char*> cases[] = {
      {"result refuse 0", "Your ID or Password is wrong."},
      {"result refuse 1", "This account is being used."},
      {"result refuse 2", "Server is full, please try it later."},
      {"result refuse 4", "Server is being maintained, please try it later."},
      {"result refuse 5", "Database is being maintained, please try it later."},
      {"result refuse 6", "Your account is being banned."},
      {"result refuse 7", "LOGIN_ERROR_VERSIONMISS"},
      {"result refuse 8", "ERROR_ACCOUNTNOTACTIVE"},
  };
  for (const auto& [scenario, text] : cases) {
    SCOPED_TRACE(scenario);
    capture.boxes.clear();
    EXPECT_FALSE(LoginThroughDialog(scenario));
    EXPECT_EQ(Boxes(), std::vector<std::string>{text}) << server.Log();
    EXPECT_EQ(g_pGameClient->m_bLoginEnded, 1);
    server.Stop();
  }
}

TEST_F(TestServerLoginTest, WrongPasswordIsRefusedAsABadAccount) {
  EXPECT_FALSE(LoginThroughDialog("result accept",
                                  "0 press 1003\n0 text tester\n0 press 1004\n0 text guess\n0 press 1\n"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Your ID or Password is wrong."});
  EXPECT_NE(server.Log().find("credentials do not match"), std::string::npos);
}

TEST_F(TestServerLoginTest, QueuedLoginShowsTheWaitCountThenLogsIn) {
  ASSERT_TRUE(LoginThroughDialog("result queue 3\nqueue_step 2"));
  EXPECT_TRUE(capture.boxes.empty());
  const auto& texts = frontEnd->waitTexts;
  EXPECT_NE(std::find(texts.begin(), texts.end(), "wait for 3"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "wait for 1"), texts.end());
  EXPECT_GE(Count(server.Log(), "received 0x3050"), 6u);
  EXPECT_TRUE(g_pGameClient->IsLoggedIn());
}

TEST_F(TestServerLoginTest, LostConnectionsBeforeLogin) {
  const std::pair<const char*, const char*> cases[] = {
      {"result close", "You are disconnected from server."},
      {"result msgerror", "You are disconnected from server by msg error"},
  };
  for (const auto& [scenario, text] : cases) {
    SCOPED_TRACE(scenario);
    capture.boxes.clear();
    EXPECT_FALSE(LoginThroughDialog(scenario));
    ASSERT_FALSE(capture.boxes.empty());
    EXPECT_EQ(capture.boxes.back().text, text) << server.Log();
    server.Stop();
  }
  // Nobody listening: the connection attempt fails.
  capture.boxes.clear();
  WriteServerConfig(server.port);  // the stopped server's port
  BrelScriptedInputSource input;
  ASSERT_TRUE(input.LoadText(kLoginScript));
  BoundedFrontEnd fe(&input);
  EXPECT_FALSE(RunLoginDialog(record, fe));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error : connect error"});
}

TEST_F(TestServerLoginTest, LostConnectionAfterLoginIsKeptForTheGame) {
  ASSERT_TRUE(LoginThroughDialog("result accept\nclose_after 300"));
  g_pGameClient->m_bGameReady = 1;
  EXPECT_TRUE(PollUntil([] { return g_pGameClient->m_bDisconnected != 0; }));
  EXPECT_EQ(g_pGameClient->m_nDisconnectKind, 0);
  EXPECT_FALSE(g_pGameClient->IsLoggedIn());
  EXPECT_TRUE(capture.boxes.empty());
}

class RecordingClient : public CGameClient {
 public:
  std::vector<int32_t> pings;
  std::vector<std::string> events;
  void OnServerPing(int32_t ms) override { pings.push_back(ms); }
  void OnUdpLoginOK() override { events.push_back("udp ok"); }
  void OnUdpLoginFailed() override { events.push_back("udp failed"); }
  void OnPeersReady() override { events.push_back("peers ready"); }
  void OnMSG_BREL_F2C_CHANNEL_INFOUPDATE_OK(MOGGameChannelInfo*) override { events.push_back("channels"); }
  void OnMSG_BREL_F2C_LOBBY_ENTER_OK() override { events.push_back("entered"); }
  void OnMSG_BREL_B2F2C_LOBBY_PLAYERLIST(MOGGameLobbyPlayerInfoList* l) override {
    events.push_back("players " + std::to_string(l->players.size()));
  }
  void OnMSG_BREL_B2F2C_LOBBY_ROOMLIST(MOGGameLobbyRoomInfo* l) override {
    events.push_back("rooms " + std::to_string(l->rooms.size()));
  }
  void OnMSG_BREL_B2F2C_LOBBY_PLAYER_ADD(MOGLobbyPlayerInfo* p) override {
    events.push_back("player add " + std::to_string(p->playerId));
  }
  void OnMSG_BREL_B2F2C_LOBBY_ROOM_ADD(MOGRoomRecord* r) override {
    events.push_back("room add " + std::to_string(r->roomKey));
  }
  void OnMSG_BREL_B2F2C_LOBBY_ROOM_UPDATE(MOGRoomRecord* r) override {
    events.push_back("room update " + std::to_string(r->roomKey) + " " + yb::Utf16ToUtf8(r->name));
  }
  void OnMSG_BREL_B2F2C_ROOMPAGE(MOGLobbyWaitRoomPageInfo* p) override {
    events.push_back("page " + std::to_string(p->rooms.size()));
  }
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(MOGGameRoomPlayerList* l) override {
    events.push_back("room players " + std::to_string(l->players.size()));
  }
  void OnMSG_BREL_DB2F2C_CREATECHARACTER_OK(uint32_t id) override { events.push_back("created " + std::to_string(id)); }
  void OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(uint32_t id) override {
    events.push_back("selected " + std::to_string(id));
  }
  void OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_OK(uint32_t player, const char16_t* name, uint8_t, CNetBytes data,
                                           uint32_t) override {
    events.push_back("friend " + std::to_string(player) + " " + yb::Utf16ToUtf8(name) + " " +
                     std::to_string(data.size));
  }
  void OnMSG_BREL_CHAT2F2C_MSG_NAME_ERROR(const char16_t* name) override {
    events.push_back("no such name " + yb::Utf16ToUtf8(name));
  }
  void OnMSG_BREL_S2C_GET_CHARID(const char16_t* name, uint32_t id, uint32_t) override {
    events.push_back("char id " + yb::Utf16ToUtf8(name) + " " + std::to_string(id));
  }
  void OnMSG_VORA_S2C_QUEST_PAYEND(uint32_t character, uint32_t quest, uint8_t) override {
    events.push_back("quest paid " + std::to_string(character) + " " + std::to_string(quest));
  }
  // A character record: its heart group's level and points.
  void OnMSG_BREL_DB2X_CHARACTERDATA(uint32_t character, uint16_t, CNetBytes block, uint32_t) override {
    if (block.size < 912) return;
    events.push_back("character " + std::to_string(character) + " heart level " + std::to_string(block.data[897]) +
                     ", points " + std::to_string(yb::LoadLE<int32_t>(block.data + 908)));
  }
  void OnMSG_BREL_DB2C_CHECKLIMIT_MAIL(uint32_t receiver, uint16_t sent, uint16_t limit) override {
    events.push_back("mail limit " + std::to_string(receiver) + " " + std::to_string(sent) + "/" +
                     std::to_string(limit));
  }
};

class DirectLoginTest : public TestServerLoginTest {
 protected:
  // A recording client logs in without the dialog.
  RecordingClient* LogIn(const std::string& scenario, uint16_t udpPort = 0) {
    EXPECT_TRUE(server.Start(install, Scenario(scenario)));
    delete g_pGameClient;
    auto* c = new RecordingClient();
    if (udpPort) c->SetUdpPort(udpPort);
    comm->Init(c);
    c->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
    c->Login(u"tester", u"letmein", nullptr);
    EXPECT_TRUE(PollUntil([c] { return c->IsLoggedIn(); })) << server.Log();
    c->m_bGameReady = 1;
    return c;
  }
  bool Has(RecordingClient* c, const std::string& e) {
    return std::find(c->events.begin(), c->events.end(), e) != c->events.end();
  }
};

TEST_F(DirectLoginTest, PingMeasuresTheFrontEndRoundTrip) {
  // The first ping check ran before the login (nothing sent): the first
  // ping follows within 5 seconds.
  RecordingClient* c = LogIn("result accept\nping_delay 150");
  ASSERT_TRUE(PollUntil([c] { return !c->pings.empty(); }, 7000)) << server.Log();
  EXPECT_GE(c->pings[0], 150);
  EXPECT_LT(c->pings[0], 3000);
  EXPECT_EQ(c->GetLastRoundTrip(), c->pings[0]);
  EXPECT_EQ(Count(server.Log(), "received 0x300f"), 1u);
}

TEST_F(DirectLoginTest, LobbyAndRoomListsAreRebuiltAndUpdated) {
  RecordingClient* c = LogIn("result accept");
  c->SendEnterLobby();
  ASSERT_TRUE(PollUntil([&] { return Has(c, "entered"); })) << server.Log();
  EXPECT_EQ(c->GetLobbyIndex(), 1);
  ASSERT_EQ(c->GetChannelInfo().GetCount(), 1u);
  const MOGChannelEntry* channel = c->GetChannelInfo().GetDefaultChannel();
  EXPECT_EQ(channel->name, u"Channel One");
  ASSERT_EQ(channel->lobbies.size(), 2u);
  EXPECT_EQ(std::u16string(MOGLobbyListsTestAccess::LobbyAt(*channel, 1)->GetName()), u"Experts");
  c->SendJoinLobby(1);
  ASSERT_TRUE(PollUntil([&] { return Has(c, "room update 11 First room renamed"); })) << server.Log();
  EXPECT_TRUE(Has(c, "players 2"));
  EXPECT_TRUE(Has(c, "rooms 2"));
  EXPECT_TRUE(Has(c, "player add 2003"));
  EXPECT_TRUE(Has(c, "room add 13"));
  // Additions do not enter the kept lists until the next full list.
  EXPECT_EQ(c->GetLobbyRoomInfo().rooms.size(), 2u);
  EXPECT_EQ(c->GetLobbyPlayerList().players.count(4242), 1u);
  EXPECT_EQ(c->GetLobbyRoomInfo().rooms.at(11).playerIds.size(), 2u);
  c->SendRequestRoomPage(0, 2, 0);
  ASSERT_TRUE(PollUntil([&] { return Has(c, "page 1"); }));
  EXPECT_EQ(c->GetRoomPageInfo().rooms.count(102), 1u);
  // The room holds the clients that joined it: here only this one, the
  // room's master.
  c->SendJoinRoom(11, nullptr);
  ASSERT_TRUE(PollUntil([&] { return Has(c, "room players 1"); })) << server.Log();
  EXPECT_EQ(c->GetRoomPlayerList().players.at(0)->master, 1);
}

// A room people sit in is on the first page of its mode (and of all
// modes) for everyone, its maker too, with its name, count, limit and
// settings; it stands in for the page's own room of the same number. With
// the scenario's room mode the page's own room is that room as a join
// finds it: listed under its own mode only, with nobody in it before the
// join and again after the leave. A mode tab lists that mode's rooms.
TEST_F(DirectLoginTest, TheRoomsPeopleSitInAreListedOnTheFirstPage) {
  RecordingClient* c = LogIn("result accept\nroom_mode 1\nroom_size 2\nroom_map 3");
  struct Case {
    uint8_t mode;
    bool room100;  // room 100 on the page
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {6, false}, {15, false}};
  auto check = [&](uint32_t players) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(k.mode) << ", " << players << " in room 100");
      c->events.clear();
      c->SendRequestRoomPage(k.mode, 0, 0);
      ASSERT_TRUE(PollUntil([&] { return Has(c, k.room100 ? "page 1" : "page 0"); })) << server.Log();
      const auto& rooms = c->GetRoomPageInfo().rooms;
      for (const auto& [key, room] : rooms) {
        const uint16_t mode = room.roomDataLength >= 4 ? yb::LoadLE<uint16_t>(room.roomData + 2) : 0;
        if (k.mode != 0) EXPECT_EQ(mode, k.mode) << "room " << key;
      }
      if (!k.room100) {
        EXPECT_EQ(rooms.count(100), 0u);
        continue;
      }
      ASSERT_EQ(rooms.count(100), 1u);
      const MOGRoomRecord& r = rooms.at(100);
      EXPECT_EQ(yb::Utf16ToUtf8(r.name), "Room 100");
      EXPECT_EQ(r.index, 0u);  // waiting
      EXPECT_EQ(r.value, 0);  // no password
      EXPECT_EQ(r.value2, 2);
      EXPECT_EQ(r.playerCount, players);
      EXPECT_EQ(r.playerIds.count(c->GetLocalPlayerId()), players);
      ASSERT_EQ(r.roomDataLength, 4u);
      EXPECT_EQ(yb::LoadLE<int16_t>(r.roomData), 3);
      EXPECT_EQ(yb::LoadLE<uint16_t>(r.roomData + 2), 1);
    }
  };
  check(0);
  c->SendJoinRoom(100, nullptr);
  ASSERT_TRUE(PollUntil([&] { return Has(c, "room players 1"); })) << server.Log();
  check(1);
  c->SendLeaveRoom();
  ASSERT_TRUE(PollUntil([&] { return server.Log().find(" left room 100") != std::string::npos; }))
      << server.Log();
  check(0);
}

// A room the world keeps open for a co-op channel: listed while empty on
// the pages whose mode takes it, kept when its last member leaves, and
// where a quick start of such a mode lands; a quick start whose page lists
// the scenario's own room still goes there.
TEST_F(DirectLoginTest, AnOpenRoomIsListedEmptyAndFoundByAQuickStartOfItsMode) {
  RecordingClient* c = LogIn("result accept\nroom_mode 1\nquick_start 100\nopen_room 39500 18 2 1 Co-op Practice");
  auto page = [&](uint8_t mode) {
    c->events.clear();
    c->SendRequestRoomPage(mode, 0, 0);
    EXPECT_TRUE(PollUntil([&] { return Has(c, "page 0") || Has(c, "page 1") || Has(c, "page 2"); })) << server.Log();
    return c->GetRoomPageInfo().rooms;
  };
  struct Case {
    uint8_t mode;
    bool listed;
  } cases[] = {{0, true}, {15, true}, {1, false}, {2, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(k.mode));
    const auto rooms = page(k.mode);
    ASSERT_EQ(rooms.count(39500), k.listed ? 1u : 0u);
    if (!k.listed) continue;
    const MOGRoomRecord& r = rooms.at(39500);
    EXPECT_EQ(yb::Utf16ToUtf8(r.name), "Co-op Practice");
    EXPECT_EQ(r.index, 0u);
    EXPECT_EQ(r.value2, 1);
    EXPECT_EQ(r.playerCount, 0u);
    ASSERT_EQ(r.roomDataLength, 4u);
    EXPECT_EQ(yb::LoadLE<int16_t>(r.roomData), 2);
    EXPECT_EQ(yb::LoadLE<uint16_t>(r.roomData + 2), 18);
  }
  // The co-op list's quick start sits in the open room; the normal list's
  // goes to the scenario's room.
  c->events.clear();
  c->SendQuickStart(15);
  ASSERT_TRUE(PollUntil([&] { return Has(c, "room players 1"); })) << server.Log();
  EXPECT_NE(server.Log().find("quick start in mode 15: room 39500"), std::string::npos) << server.Log();
  EXPECT_EQ(page(15).at(39500).playerCount, 1u);
  c->SendLeaveRoom();
  ASSERT_TRUE(PollUntil([&] { return server.Log().find(" left room 39500") != std::string::npos; })) << server.Log();
  EXPECT_EQ(page(15).at(39500).playerCount, 0u);
  c->events.clear();
  c->SendQuickStart(1);
  ASSERT_TRUE(PollUntil([&] { return Has(c, "room players 1"); })) << server.Log();
  EXPECT_NE(server.Log().find("quick start in mode 1: room 100"), std::string::npos) << server.Log();
}

// A co-op room belongs to the co-op channels (lobby kind 2, the lowest
// levels'): a channel of other levels lists it on none of its pages and its
// quick start does not land in it; the co-op channel lists it.
TEST_F(DirectLoginTest, ACoopRoomIsListedInTheCoopChannelsAlone) {
  RecordingClient* c = LogIn("result accept\nroom_mode 1\nquick_start 100\nopen_room 39500 18 2 1 Co-op Practice\n"
                             "channel 1 5 Open Ground\nchannel 2 5 Town Co-op\nchannel 3 5 City Square");
  auto listed = [&](uint8_t mode) {
    c->events.clear();
    c->SendRequestRoomPage(mode, 0, 0);
    EXPECT_TRUE(PollUntil([&] { return Has(c, "page 0") || Has(c, "page 1") || Has(c, "page 2"); })) << server.Log();
    return c->GetRoomPageInfo().rooms.count(39500) == 1;
  };
  const struct {
    uint16_t channel;
    bool coop;
  } cases[] = {{1, false}, {3, false}, {2, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << k.channel);
    c->events.clear();
    c->SendJoinLobby(k.channel);
    ASSERT_TRUE(PollUntil([&] { return Has(c, "room update 11 First room renamed"); })) << server.Log();
    EXPECT_EQ(listed(0), k.coop);
    EXPECT_EQ(listed(15), k.coop);
  }
  // Back in a channel of other levels: the co-op list's quick start finds
  // the scenario's room, not the co-op one.
  c->SendJoinLobby(3);
  ASSERT_TRUE(PollUntil([&] { return Count(server.Log(), "joined channel 3") == 2; })) << server.Log();
  c->events.clear();
  c->SendQuickStart(15);
  ASSERT_TRUE(PollUntil([&] { return Has(c, "room players 1"); })) << server.Log();
  EXPECT_NE(server.Log().find("quick start in mode 15: room 100"), std::string::npos) << server.Log();
}

// Without a room mode the page's own room is an item room held by one
// player who is no client: on the pages of all modes and of item rooms.
TEST_F(DirectLoginTest, WithoutARoomModeThePagesOwnRoomIsAnItemRoom) {
  RecordingClient* c = LogIn("result accept");
  for (uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE(static_cast<int>(mode));
    c->events.clear();
    c->SendRequestRoomPage(mode, 0, 0);
    ASSERT_TRUE(PollUntil([&] { return Has(c, mode == 1 ? "page 0" : "page 1"); })) << server.Log();
    const auto& rooms = c->GetRoomPageInfo().rooms;
    if (mode == 1) continue;
    ASSERT_EQ(rooms.count(100), 1u);
    EXPECT_EQ(yb::Utf16ToUtf8(rooms.at(100).name), "Page room");
    EXPECT_EQ(yb::LoadLE<uint16_t>(rooms.at(100).roomData + 2), 2);
  }
}

TEST_F(DirectLoginTest, BaseRequestsAreAnsweredAsTheClientExpects) {
  RecordingClient* c = LogIn("result accept");
  const uint8_t data[] = {1, 2, 3};
  const uint8_t text[] = {'h', 0, 0, 0};
  c->SendCreateCharacter(data, 3);
  c->SendSelectCharacter(5001);
  c->SendAddFriend(2002);
  c->SendWhisper(u"ghost", text, 4, 1);
  c->SendWhisper(u"tester", text, 4, 1);
  c->SendGetCharIdByName(u"bob");
  c->SendCheckMailLimit(2002);
  ASSERT_TRUE(PollUntil([&] { return Has(c, "mail limit 2002 3/10"); })) << server.Log();
  const std::vector<std::string> expected = {"created 5001",         "selected 5001", "friend 2002 Friend 2",
                                             "no such name ghost", "char id bob 6001", "mail limit 2002 3/10"};
  EXPECT_EQ(c->events, expected);
}

// Every quest's end is answered as paid; only a win pays, into the group
// its grade names (the shipped "Hold the Lead": 20 heart points, the
// level table's heart needs 10, 11, 12, 13), and the character record the
// client asks for then carries the group's level and points.
TEST_F(DirectLoginTest, AWonQuestPaysItsGroupIntoTheCharacterRecord) {
  RecordingClient* c = LogIn("result accept");
  struct Step {
    uint16_t end;  // 0x807c won, 0x8081 given up, 0x8080 failed
    const char* record;
  };
  const Step steps[] = {{0x8081, "character 7001 heart level 0, points 0"},
                        {0x8080, "character 7001 heart level 0, points 0"},
                        {0x807c, "character 7001 heart level 1, points 10"},
                        {0x807c, "character 7001 heart level 3, points 7"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << s.end);
    c->events.clear();
    if (s.end == 0x807c) c->SendQuestUpdate(7001, 4, 0);
    else if (s.end == 0x8080) c->SendMsg8080(7001, 4, 0);
    else c->SendMsg8081(7001, 4, 0);
    ASSERT_TRUE(PollUntil([&] { return Has(c, "quest paid 7001 4"); })) << server.Log();
    c->SendRequest3015(7001);
    ASSERT_TRUE(PollUntil([&] { return !c->events.empty() && c->events.back().rfind("character ", 0) == 0; }))
        << server.Log();
    EXPECT_EQ(c->events.back(), s.record);
  }
  EXPECT_EQ(Count(server.Log(), "paid character 7001 20 heart points"), 2u) << server.Log();
}

// A UDP port of 127.0.0.1 that nothing holds right now.
uint16_t FreeUdpPort() {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  uint16_t port = 0;
  if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (s >= 0) ::close(s);
  return port;
}

TEST_F(DirectLoginTest, UdpLoginIsAcknowledgedOrGivenUpAfterThirtyOneAttempts) {
  {
    // Several clients on one machine: this one binds a port of its own.
    const uint16_t port = FreeUdpPort();
    ASSERT_NE(port, 0);
    RecordingClient* c = LogIn("result accept\nudp ack", port);
    ASSERT_TRUE(PollUntil([&] { return Has(c, "udp ok"); })) << server.Log();
    EXPECT_NE(server.Log().find("from 127.0.0.1:" + std::to_string(port)), std::string::npos) << server.Log();
    EXPECT_EQ(c->GetPeerState(), 1u);
    EXPECT_TRUE(c->IsUdpMode());
    EXPECT_GE(Count(server.Log(), "received UDP 0x1000"), 1u);
    server.Stop();
  }
  // Nobody answers: one attempt every half second, the 31st is the last.
  BrelManualClock clock(1000000);
  BREL_SetClock(&clock);
  // A port of its own here too: the game's fixed port may be taken by
  // another client on this machine.
  const uint16_t silentPort = FreeUdpPort();
  ASSERT_NE(silentPort, 0);
  RecordingClient* c = LogIn("result accept\nudp silent", silentPort);
  ASSERT_TRUE(PollUntil([&] { return c->IsUdpMode(); })) << server.Log();
  for (int i = 0; i < 40 && !Has(c, "udp failed"); ++i) {
    clock.AdvanceMs(600);
    c->SyncFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  EXPECT_TRUE(Has(c, "udp failed"));
  EXPECT_EQ(c->GetPeerState(), 4u);
  PollUntil([&] { return Count(server.Log(), "received UDP 0x1000") >= 31; }, 1000);
  EXPECT_EQ(Count(server.Log(), "received UDP 0x1000"), 31u);
}

// Holds UDP ports of 127.0.0.1 (a client beside this one) until destroyed.
struct HeldUdpPorts {
  std::vector<int> sockets;
  uint16_t first = 0;
  // `count` consecutive ports, the first one free a moment ago.
  explicit HeldUdpPorts(uint16_t count) {
    for (int attempt = 0; attempt < 50 && sockets.size() < count; ++attempt) {
      Release();
      first = FreeUdpPort();
      for (uint16_t i = 0; i < count && first != 0 && first + i <= 0xFFFF; ++i) {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(first + i));
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
          if (s >= 0) ::close(s);
          break;
        }
        sockets.push_back(s);
      }
    }
  }
  ~HeldUdpPorts() { Release(); }
  void Release() {
    for (int s : sockets) ::close(s);
    sockets.clear();
  }
};

// A port that something else holds is a failure to survive, never the
// program's end: the next port serves, and with every port tried taken the
// session goes on without direct routes (its matches through the relay).
TEST_F(DirectLoginTest, ATakenUdpPortIsReportedAndSurvived) {
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  {
    HeldUdpPorts held(1);
    ASSERT_EQ(held.sockets.size(), 1u);
    RecordingClient* c = LogIn("result accept\nudp ack", held.first);
    ASSERT_TRUE(PollUntil([&] { return Has(c, "udp ok"); })) << server.Log();
    const uint16_t bound = c->GetBoundUdpPort();
    EXPECT_GT(bound, held.first);
    EXPECT_LT(bound, held.first + MOGClient::kUdpPortTries);
    // The UDP login names the port it came from, for the peers' lists.
    EXPECT_NE(server.Log().find("from 127.0.0.1:" + std::to_string(bound)), std::string::npos) << server.Log();
    EXPECT_EQ(c->GetPeerState(), 1u);
    server.Stop();
  }
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("is taken: the direct routes use port") != std::string::npos; }));
  lines.clear();
  {
    HeldUdpPorts held(MOGClient::kUdpPortTries);
    ASSERT_EQ(held.sockets.size(), MOGClient::kUdpPortTries);
    RecordingClient* c = LogIn("result accept\nudp ack", held.first);
    ASSERT_TRUE(PollUntil([&] { return Has(c, "udp failed"); })) << server.Log();
    EXPECT_EQ(c->GetPeerState(), 4u);
    EXPECT_EQ(c->GetBoundUdpPort(), 0);
    EXPECT_EQ(Count(server.Log(), "received UDP 0x1000"), 0u);
    // Still logged in, and a match starts at once, relayed.
    EXPECT_TRUE(c->IsLoggedIn());
    c->StartGameWhenPeersReady();
    EXPECT_TRUE(Has(c, "peers ready"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("are taken: no direct routes, matches go through the server") != std::string::npos;
    }));
  }
  BREL_SetPrintCapture(nullptr);
}

}  // namespace
