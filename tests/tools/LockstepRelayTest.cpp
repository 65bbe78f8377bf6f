// Two and three game-level clients (each in a forked process: one client
// per process) in one room of the loopback test server run a peer-to-peer
// match in lockstep: each drives its CMatchComm by hand and sends its match
// data through the server's relay (0x3012 -> 0x3013), which loses every
// fifth message, sends every seventh twice, holds every fourth back behind
// the next one and delays each by 30 ms plus up to 20 ms; once more over direct UDP routes the
// clients find by probing each other. Every client must run the identical
// sequence of (frame, player, commands). Every wait is bounded in time.
#include <gtest/gtest.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Source/net/client/MOGClientSampleRecorder.h"
#include "net/lockstep/MatchComm.h"
#include "net/lockstep/PeerRoutes.h"
#include "net/transport/NetConnection.h"
#include "tools/TestServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using testserver::Count;
using testserver::kServer;
using testserver::ReadFile;

// The test server in a folder of its own.
class ServerProcess : public testserver::ServerProcess {
 public:
  ServerProcess() : testserver::ServerProcess("yb-lockstep") {}
};

// The client: relayed match data goes to the match manager once it runs;
// the room data of the server's match start is kept.
class RelayClient : public gmtest::Recorder {
 public:
  RelayClient() { live = true; }
  CMatchComm* comm = nullptr;
  bool matchStarted = false;
  bool udpReady = false;
  bool peersReady = false;

  void OnUdpLoginOK() override { udpReady = true; }
  void OnPeersReady() override { peersReady = true; }

  void OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes data) override {
    if (data.size > 0 && data.data[0] == 4) matchStarted = true;  // the match start
  }
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int kind) override {
    if (comm) comm->OnMatchPacket(data, length, sender, kind);
  }
  bool PollUntil(const std::function<bool()>& done, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      UpdateNetwork();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

// The manager's host over the client's relay send; records every frame it
// runs as "player:command;..." in player order.
class MatchPlayer : public IMatchCommHost, public IMatchChannelHandler {
 public:
  MatchPlayer(RelayClient& client, uint32_t index) : m_client(client), m_index(index) {}
  void SendMatchData(const uint8_t* data, uint32_t length, int copies) override {
    m_client.SendMatchData(data, length, copies);
  }
  void SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) override {
    m_client.SendMatchDataTo(playerId, data, length);
  }
  void OnSceneUpdate() override {
    frames.push_back(m_current);
    m_current.clear();
  }
  uint32_t GetLocalPlayerId() override { return m_client.GetLocalPlayerId(); }
  uint32_t GetLocalIndex(uint32_t) override { return m_index; }
  void OnReceive(int player, const uint8_t* data, uint8_t size) override {
    m_current += std::to_string(player) + ":" + std::string(reinterpret_cast<const char*>(data), size) + ";";
  }

  CMatchComm comm;
  std::vector<std::string> frames;

 private:
  RelayClient& m_client;
  uint32_t m_index;
  std::string m_current;
};

constexpr uint8_t kChannel = 26;

// A UDP port of 127.0.0.1 that was free a moment ago.
uint16_t FreeUdpPort() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  uint16_t port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

// One member of the match: logs in, joins room 11, starts its manager on
// the server's match start, and plays until it has run `frames` frames and
// every member said so (a file "done<slot>" in `dir`). Its frames go to
// "frames<slot>", one line each. Exit status 0 when it got that far.
int PlayMatch(uint16_t port, const char16_t* name, const char16_t* password, uint32_t members, uint32_t frames,
              const std::string& dir, bool direct) {
  RelayClient c;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  uint16_t udp = 0;
  if (direct) {
    udp = FreeUdpPort();
    if (udp == 0) return 8;
    c.SetUdpPort(udp);  // several clients on one machine
  }
  c.Connect("127.0.0.1", port, 0, 3, 0, 0.7f);
  c.Login(name, password, nullptr);
  if (!c.PollUntil([&] { return c.IsLoggedIn(); }, 5000)) return 2;
  // Direct routes: acknowledged, and the server has the address of this
  // client's own UDP login for the room's peer lists.
  const std::string seen = "received UDP 0x1000 (24 bytes) from 127.0.0.1:" + std::to_string(udp) + "\n";
  if (direct && !c.PollUntil([&] { return c.udpReady && ReadFile(dir + "/server.log").find(seen) != std::string::npos; },
                             5000))
    return 9;
  c.SendJoinRoom(11, nullptr);
  if (!c.PollUntil([&] { return c.matchStarted && c.GetOccupiedCount() == members; }, 8000)) return 3;
  if (direct) {
    c.StartGameWhenPeersReady();
    if (!c.PollUntil([&] { return c.peersReady; }, 8000)) return 10;
    for (const auto& [id, peer] : c.GetPeers())
      if (id != c.GetLocalPlayerId() && peer.route != CPeerRoutes::kRouteLocal &&
          peer.route != CPeerRoutes::kRouteInternet)
        return 11;
  }

  // The room's slots in order are the match's players.
  std::vector<int32_t> ids;
  for (uint32_t s = 0; s < members; ++s) {
    const RoomSlotInfo* slot = c.GetRoomSlot(static_cast<int>(s));
    if (slot == nullptr || !slot->occupied) return 4;
    ids.push_back(static_cast<int32_t>(slot->playerId));
  }
  const int32_t local = c.GetLocalSlotIndex();
  if (local < 0 || static_cast<uint32_t>(local) >= members) return 4;

  MatchPlayer player(c, static_cast<uint32_t>(local));
  CMatchComm& comm = player.comm;
  comm.SetManualTick(true);
  comm.SetSettingFile(std::string(YB_BINARY_DIR) + "/no-such-T_Setting.ini");
  comm.Init(nullptr, &player);
  if (comm.SetPlayers(members, ids.data()) != CMatchComm::kOk) return 5;
  if (comm.RegisterChannel(kChannel, &player) != CMatchComm::kOk) return 5;
  if (comm.Start(0, 0) != CMatchComm::kOk) return 5;
  c.comm = &comm;

  const std::string self = std::to_string(local);
  bool written = false;
  auto allDone = [&] {
    for (uint32_t s = 0; s < members; ++s)
      if (!std::filesystem::exists(dir + "/done" + std::to_string(s))) return false;
    return true;
  };
  for (uint32_t step = 1; Clock::now() < deadline && !(written && allDone()); ++step) {
    // Commands of varying size, not in every frame.
    if (step % 3 != 0) {
      const std::string text = self + "/" + std::to_string(step) + std::string(step % 7, '+');
      comm.AddCommand(kChannel, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
    }
    comm.Tick();
    comm.Update();
    c.UpdateNetwork();
    if (!written && player.frames.size() >= frames) {
      std::ofstream out(dir + "/frames" + self);
      for (uint32_t f = 0; f < frames; ++f) out << player.frames[f] << "\n";
      out.close();
      std::ofstream(dir + "/done" + self) << "1";
      written = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The last resend answers leave before the manager stops.
  for (int i = 0; i < 50; ++i) {
    comm.Update();
    c.UpdateNetwork();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  c.comm = nullptr;
  comm.Stop();
  g_pMatchComm = nullptr;
  c.Connection()->Close();
  if (!written) return 6;
  return allDone() ? 0 : 7;
}

struct Account {
  const char16_t* name;
  const char16_t* password;
};

// Runs `accounts` as forked clients of one match; returns the frame lines of
// each member by slot (empty when a member did not finish).
void RunMatch(const std::vector<Account>& accounts, uint32_t frames, bool direct, ServerProcess& server,
              std::vector<std::vector<std::string>>& views) {
  const uint32_t members = static_cast<uint32_t>(accounts.size());
  std::vector<pid_t> children;
  for (const Account& a : accounts) {
    const pid_t child = fork();
    if (child == 0) _exit(PlayMatch(server.port, a.name, a.password, members, frames, server.Dir(), direct));
    ASSERT_GT(child, 0);
    children.push_back(child);
    // The server acknowledges a UDP login to every client logged in, which
    // stops a client's own UDP login: the next client logs in only after
    // this one's UDP login reached the server.
    for (int i = 0; direct && i < 500 && Count(server.Log(), "received UDP 0x1000") < children.size(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto end = Clock::now() + std::chrono::seconds(25);
  for (pid_t child : children) {
    const int code = testserver::WaitChild(child, end);
    EXPECT_EQ(code, 0) << "client exit status " << code << "\n" << server.Log();
  }
  for (uint32_t s = 0; s < members; ++s) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(server.Dir() + "/frames" + std::to_string(s)));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    views.push_back(std::move(lines));
  }
}

constexpr const char* kScenario =
    "account tester\npassword letmein\nplayer 4242\n"
    "extra_account second pass2 8001 -1 -1\nextra_account third pass3 9001 -1 -1\n"
    "match_seed 12345\nmatch_p2p 1\nrelay_drop_every 5\nrelay_delay 30\n"
    "relay_dup_every 7\nrelay_reorder_every 4\nrelay_jitter 20\n";

void ExpectSameFrames(uint32_t members, bool direct) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) + "match_start " + std::to_string(members) + "\n" +
                           (direct ? "peers direct\nudp ack\n" : "peers relay\n"),
                           40000));
  const std::vector<Account> all = {{u"tester", u"letmein"}, {u"second", u"pass2"}, {u"third", u"pass3"}};
  const uint32_t frames = 120;
  std::vector<std::vector<std::string>> views;
  RunMatch(std::vector<Account>(all.begin(), all.begin() + members), frames, direct, server, views);
  ASSERT_EQ(views.size(), members);
  for (uint32_t s = 0; s < members; ++s) ASSERT_EQ(views[s].size(), frames) << "slot " << s << "\n" << server.Log();
  for (uint32_t s = 1; s < members; ++s)
    for (uint32_t f = 0; f < frames; ++f) ASSERT_EQ(views[0][f], views[s][f]) << "slot " << s << " frame " << f;
  // The frames carry every member's commands, and the relay did lose some.
  std::string joined;
  for (const std::string& f : views[0]) joined += f;
  for (uint32_t s = 0; s < members; ++s) EXPECT_GE(Count(joined, std::to_string(s) + ":" + std::to_string(s) + "/"), frames / 2) << s;
  const std::string log = server.Log();
  if (direct)
    EXPECT_EQ(Count(log, "of match data from"), 0u) << "relayed although a direct route exists\n" << log;
  else {
    EXPECT_GE(Count(log, "relay: dropped match data"), 1u) << log;
    EXPECT_GE(Count(log, "goes out twice"), 1u) << log;
    EXPECT_GE(Count(log, "held back behind the next one"), 1u) << log;
  }
}

TEST(LockstepRelay, TwoClientsRunTheSameFramesUnderLossAndDelay) { ExpectSameFrames(2, false); }

TEST(LockstepRelay, ThreeClientsRunTheSameFramesUnderLossAndDelay) { ExpectSameFrames(3, false); }

// With direct routes the match data goes over the clients' own UDP
// sockets; the relay would still lose and delay it, but is not used.
TEST(LockstepRelay, TwoClientsOverDirectUdpRoutes) { ExpectSameFrames(2, true); }

}  // namespace
