// The room screen in the program's setting: the game client, the GUI state
// with every screen and the room screen talking to the client through the
// program's room world, against the loopback test server; a second player
// (a forked process) comes, goes, comes again and readies; the captain
// starts and the match start reaches the room screen. Every wait is bounded.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "Engine/gui/GuiQuery.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "Source/gui/GuiStateFixture.h"
#include "Source/net/client/MOGClientSampleRecorder.h"
#include "data/GameDataManager.h"
#include "gui/room/StageRoom.h"
#include "loading/LoadingHost.h"
#include "net/client/GameClient.h"
#include "system/GameClientScreens.h"
#include "net/lockstep/MatchComm.h"
#include "net/transport/NetConnection.h"
#include "tools/TestServerProcess.h"

namespace {

using testserver::kServer;

class ServerProcess : public testserver::ServerProcess {
 public:
  ServerProcess() : testserver::ServerProcess("yb-roomscreen") {}
};

constexpr const char* kScenario =
    "account tester\npassword letmein\nplayer 4242\ncharacters 7001 -1 -1\n"
    "character 7001 name Striker exp 1200\nlobby on\nroom_ready on\n"
    "extra_account second pass2 8001 -1 -1\ncharacter 8001 name Keeper exp 50\nmatch_seed 99\n";

// Generous bounds: the suite runs this beside other heavy programs.
bool Wait(const std::function<void()>& poll, const std::function<bool()>& done, int ms = 30000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// The second player: joins, leaves when told, joins again and readies.
int RunSecondPlayer(uint16_t port, const std::string& dir) {
  gmtest::Recorder c;
  c.live = true;
  auto poll = [&] { c.UpdateNetwork(); };
  auto told = [&](const char* what) { return std::filesystem::exists(dir + "/" + what); };
  c.Connect("127.0.0.1", port, 0, 3, 0, 0.7f);
  c.Login(u"second", u"pass2", nullptr);
  if (!Wait(poll, [&] { return c.IsLoggedIn(); })) return 2;
  if (!Wait(poll, [&] { return told("captain-in"); })) return 3;
  c.SendJoinRoom(11, nullptr);
  if (!Wait(poll, [&] { return told("seen-join"); })) return 4;
  c.SendLeaveRoom();
  if (!Wait(poll, [&] { return told("seen-leave"); })) return 5;
  c.SendJoinRoom(11, nullptr);
  if (!Wait(poll, [&] { return told("seen-rejoin"); })) return 6;
  const uint8_t ready[] = {12, 2};
  c.SendRoomData(ready, sizeof ready);
  Wait(poll, [&] { return told("done"); }, 60000);
  c.Connection()->Close();
  return 0;
}

class RoomScreenLoopbackTest : public GuiStateTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
    GuiStateTest::SetUp();
    // role.ini goes to the server's folder, not the working directory.
    SGuiServices s;
    s.GetAppDataFolder = [this] { return yb::Utf8ToUtf16(server.Dir()); };
    SetGuiServices(s);
    data = new CGameDataManager(server.Dir());
    data->m_eGameModeKind = GAMEMODE_MATCH;
    data->m_Account.m_iCurCharacter = 0;
    yb::StoreLE<int32_t>(data->m_Account.m_aCharacters[0].m_aData, 7001);
    comm = new CMatchComm();
    InstallGameClientScreens();
    new CGameClient();
    comm->Init(g_pGameClient);
    g_pGameClient->m_bGameReady = 1;
  }
  void TearDown() override {
    delete g_pGameClient;
    g_pGameClient = nullptr;
    delete comm;
    g_pMatchComm = nullptr;
    delete data;
    g_pGameDataManager = nullptr;
    server.Stop();
    GuiStateTest::TearDown();
  }
  void Tell(const char* what) { std::ofstream(server.Dir() + "/" + what) << "1"; }
  bool Until(const std::function<bool()>& done, int ms = 30000) {
    return Wait([] { g_pGameClient->SyncFrame(); }, done, ms);
  }

  ServerProcess server;
  CGameDataManager* data = nullptr;
  CMatchComm* comm = nullptr;
};

}  // namespace

TEST_F(RoomScreenLoopbackTest, EnterSeeMembersComeAndGoReadyAndStart) {
  ASSERT_TRUE(server.Start(kScenario));
  const pid_t child = fork();
  if (child == 0) _exit(RunSecondPlayer(server.port, server.Dir()));
  ASSERT_GT(child, 0);

  CStageRoom* room = dynamic_cast<CStageRoom*>(gui->GetStage(4));
  ASSERT_NE(room, nullptr);
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << server.Log();

  // Into the room as the room list does it: the camera flies in, then the room.
  gui->OpenStage(4, 0);
  g_pGameClient->SendJoinRoom(11, nullptr);
  ASSERT_TRUE(Until([&] { return room->GetRoomInfo().valid && room->GetSlot(0).occupied; })) << server.Log();
  gui->OpenStage(4, 3);
  EXPECT_EQ(room->GetRoomInfo().roomId, 11);
  EXPECT_EQ(room->GetSlot(0).Name(), u"Striker");
  EXPECT_TRUE(room->GetSlot(0).captain);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_main_start"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_room_main_start"));
  Tell("captain-in");

  // The second player comes, goes and comes again.
  ASSERT_TRUE(Until([&] { return room->GetSlot(1).occupied; })) << server.Log();
  EXPECT_EQ(room->GetSlot(1).Name(), u"Keeper");
  EXPECT_EQ(room->GetRoomInfo().memberCount, 2);
  EXPECT_EQ(room->GetPeerLatency().size(), 1u);
  Tell("seen-join");
  ASSERT_TRUE(Until([&] { return !room->GetSlot(1).occupied; })) << server.Log();
  EXPECT_EQ(room->GetRoomInfo().memberCount, 1);
  EXPECT_TRUE(room->GetPeerLatency().empty());
  Tell("seen-leave");
  ASSERT_TRUE(Until([&] { return room->GetSlot(1).occupied; })) << server.Log();
  Tell("seen-rejoin");

  // The other readies: the captain's start button comes on; the captain starts.
  ASSERT_TRUE(Until([&] { return GuiQuery::IsEnabled("gui_room_main_start"); })) << server.Log();
  EXPECT_EQ(room->GetReadyCount(), 1);
  ASSERT_TRUE(GuiQuery::Click("gui_room_main_start"));
  ASSERT_TRUE(Until([&] { return room->IsInMatch(); })) << server.Log();
  EXPECT_EQ(room->GetMatchSetup().humans.size(), 2u);
  // Seat 0 is the captain's; the ids follow the order the two logged in.
  EXPECT_EQ(room->GetMatchSetup().peers[0], static_cast<int32_t>(g_pGameClient->GetLocalPlayerId()));
  EXPECT_EQ(testserver::ReadFile(server.Dir() + "/role.ini"), "[RoleInfo]\r\n7001=1\r\n");
  // The normal match is prepared from the room: both people, and no seat
  // left empty below the room's limit of two for a computer player.
  EXPECT_EQ(MatchSetupOfKind(1).PlayerCount(), 2);
  EXPECT_EQ(MatchSetupOfKind(1).roomNumber, 11);
  EXPECT_TRUE(ComputerPlayersOfKind(1).empty());
  EXPECT_EQ(static_cast<int>(data->m_eGameModeKind), 1);
  Tell("done");

  int status = -1;
  for (int i = 0; i < 3000 && waitpid(child, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(server.Log().find("the match starts"), std::string::npos) << server.Log();
}
