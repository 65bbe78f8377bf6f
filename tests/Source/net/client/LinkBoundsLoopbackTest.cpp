// The bounds on the client's waits, against a loopback server that stays
// silent, stalls inside a package or withholds its ping echoes. The engine
// clock is a manual one, so the bounds themselves are checked, not a
// shortened copy of them; the sockets are real.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Engine/app/BrelClock.h"
#include "Platform/ByteOrder.h"
#include "net/client/MOGClient.h"
#include "net/transport/NetConnection.h"
#include "net/transport/NetEvent.h"
#include "net/transport/NetListenSocket.h"
#include "net/transport/NetSocketLink.h"
#include "net/transport/SelectSocketManager.h"

namespace {

class BoundsClient : public MOGClient {
 public:
  std::vector<std::string> events;
  void OnConnectionClosed() override { events.push_back("closed"); }
  void OnConnectionError() override { events.push_back("error"); }
  void OnConnectionMsgError() override { events.push_back("msgerror"); }
  void OnMSG_BREL_F2C_LOGINOK() override { events.push_back("loginok"); }
};

class LinkBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BREL_SetClock(&clock);
    ASSERT_TRUE(listen.Start());
    listen.Events().Attach(&onAccept);
    client.SetLoginServer(MOGConnectRecord{"127.0.0.1", listen.BoundPort(), 9930, 0});
  }
  void TearDown() override {
    client.CloseConnection();
    NetPollAll();
    links.clear();
    NetPollAll();
    BREL_SetClock(nullptr);
  }
  // Real time passes (the sockets), the engine clock stands still.
  bool UpdateUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
      client.UpdateNetwork();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Advances the engine clock in steps of a second at most (a loop that
  // polls), running a few updates after each.
  void Run(int64_t ms) {
    for (; ms > 1000; ms -= 1000) Advance(1000);
    Advance(ms);
  }
  // Advances the engine clock by `ms` and runs a few updates.
  void Advance(int64_t ms) {
    clock.AdvanceMs(static_cast<double>(ms));
    for (int i = 0; i < 5; ++i) {
      client.UpdateNetwork();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void Connect() {
    client.Login(u"acc", u"pw", nullptr);
    ASSERT_TRUE(UpdateUntil([&] { return links.size() == 1 && client.Connection()->GetCurrentLink(); }));
  }
  void ServerSend(const std::vector<uint8_t>& bytes) {
    uint32_t taken = 0;
    ASSERT_TRUE(links[0]->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &taken));
  }
  void ServerSendMessage(uint16_t id, uint32_t bodyBytes = 0) {
    CNetMessage m(id);
    if (bodyBytes) m.AppendZeros(bodyBytes);
    links[0]->QueueMessage(m);
    links[0]->Flush();
  }
  void LogIn() {
    Connect();
    ServerSendMessage(0x2009);
    ASSERT_TRUE(UpdateUntil([&] { return client.IsLoggedIn(); }));
  }

  BrelManualClock clock{1000000};
  CSelectSocketManager server;
  CNetListenSocket listen{CSockAddr("127.0.0.1", 0), &server};
  std::vector<std::unique_ptr<CNetSocketLink>> links;
  CNetEventListener onAccept{[&](const SNetLinkEvent& e) { links.emplace_back(static_cast<CNetSocketLink*>(e.link)); }};
  BoundsClient client;
};

TEST_F(LinkBoundsTest, ALoginServerThatNeverAnswersFailsTheLoginAtItsBound) {
  Connect();
  Run(MOGClient::kLoginStepTimeoutMs - 100);
  EXPECT_TRUE(client.events.empty());
  EXPECT_NE(client.Connection()->GetTcpLink(), nullptr);
  Advance(200);
  EXPECT_EQ(client.events, std::vector<std::string>{"error"});
  EXPECT_EQ(client.Connection()->GetTcpLink(), nullptr);
  // Once failed, the wait is over: nothing more is reported.
  Run(MOGClient::kLoginStepTimeoutMs * 2);
  EXPECT_EQ(client.events.size(), 1u);
}

// A faster engine clock (a scripted headless run) leaves the bound at its
// real seconds: the engine clock passes the factor times as much first.
TEST_F(LinkBoundsTest, UnderAFasterClockTheLoginBoundStaysRealSeconds) {
  struct ScaleBack {
    ~ScaleBack() { BREL_SetClockScale(1); }
  } scaleBack;
  ASSERT_TRUE(BREL_SetClockScale(4));
  Connect();
  Run(MOGClient::kLoginStepTimeoutMs * 4 - 100);
  EXPECT_TRUE(client.events.empty());
  Advance(200);
  EXPECT_EQ(client.events, std::vector<std::string>{"error"});
}

// A hostile login: what the server sends, second by second, and when the
// login must have failed at the latest. A step's time starts again only
// when the login gets further; the whole login has its own bound.
struct HostileLogin {
  const char* name;
  // Seconds of the engine clock at which the server sends: 'h' the login
  // server's hello, 'f' the front-end address (back to this server), 'F'
  // the front end's hello, 'r' the relay hand-over's port.
  std::vector<std::pair<int, char>> sends;
  int failsBy;  // seconds
};

TEST_F(LinkBoundsTest, AHostileLoginEndsWithinItsBound) {
  const std::vector<HostileLogin> cases = {
      {"a login server re-sending its hello every 15 s", {{0, 'h'}, {15, 'h'}, {30, 'h'}, {45, 'h'}, {60, 'h'}}, 20},
      {"a front end re-sending its hello every 15 s",
       {{0, 'h'}, {1, 'f'}, {2, 'F'}, {17, 'F'}, {32, 'F'}, {47, 'F'}, {62, 'F'}},
       22},
      {"front-end addresses sending the client round in a loop",
       {{0, 'h'}, {2, 'f'}, {4, 'h'}, {6, 'f'}, {8, 'h'}, {10, 'f'}, {12, 'h'}, {14, 'f'}, {16, 'h'}, {18, 'f'},
        {20, 'h'}, {22, 'f'}, {24, 'h'}, {26, 'f'}},
       22},
      // Every message a step further, each just inside its step's time:
      // the relay's two hand-over steps, then a front-end address that
      // (after the hand-over) closes the link and opens none.
      {"a login that keeps going further, slowly", {{0, 'h'}, {19, 'r'}, {38, 'r'}, {57, 'f'}}, 60},
  };
  for (const HostileLogin& c : cases) {
    SCOPED_TRACE(c.name);
    client.events.clear();
    links.clear();
    Connect();
    int failedAt = -1;
    for (int second = 0; second <= 150 && failedAt < 0; ++second) {
      for (const auto& [at, what] : c.sends) {
        if (at != second || links.empty()) continue;
        CNetSocketLink* link = links.back().get();
        const size_t before = links.size();
        CNetMessage m(what == 'h' ? 0x2000 : what == 'f' ? 0x2003 : what == 'F' ? 0x2004 : 0x2048);
        if (what == 'f') {
          uint8_t body[24] = "127.0.0.1";
          yb::StoreLE<uint16_t>(body + 0x10, listen.BoundPort());
          yb::StoreLE<uint32_t>(body + 0x14, 4242);
          m.Append(body, sizeof body);
        } else if (what == 'F') {
          m.AppendZeros(8);
        }
        const uint32_t delivered = client.Connection()->GetReceivedPackageCount();
        const bool relayDone = client.IsRelayDone();
        link->QueueMessage(m);
        link->Flush();
        if (what == 'f' && !relayDone) {
          // The client connects anew (to this server).
          UpdateUntil([&] { return links.size() > before; });
        } else if (what != 'f') {
          // Taken (and answered in the same poll); after the relay's
          // answer both ends count their packages from 1 again.
          UpdateUntil([&] { return client.Connection()->GetReceivedPackageCount() > delivered; });
          if (what == 'r') link->Packer().ResetIndices();
        }
      }
      Advance(1000);
      if (!client.events.empty()) failedAt = second + 1;
    }
    EXPECT_EQ(client.events, std::vector<std::string>{"error"});
    EXPECT_GT(failedAt, 0) << "still waiting after 150 s";
    EXPECT_LE(failedAt, c.failsBy + 1);
    EXPECT_GE(failedAt, c.failsBy) << "the login failed before its bound";
    client.CloseConnection();
    NetPollAll();
  }
}

TEST_F(LinkBoundsTest, APackageStartedAndNeverFinishedBreaksTheLink) {
  Connect();
  // A package header that announces 200 bytes, then a trickle of one byte
  // a second: the package is never completed within its bound, although
  // bytes keep arriving.
  std::vector<uint8_t> header(9, 0);
  yb::StoreLE<uint32_t>(header.data(), 200);
  ServerSend(header);
  ASSERT_TRUE(UpdateUntil([&] { return client.Connection()->HoldsPartialPackage(); }));
  for (int64_t s = 1000; s < MOGClient::kPackageTimeoutMs; s += 1000) {
    ServerSend({0});
    Advance(1000);
    ASSERT_TRUE(client.events.empty()) << "at " << s << " ms";
  }
  Advance(1100);
  EXPECT_EQ(client.events, std::vector<std::string>{"closed"});
  EXPECT_EQ(client.Connection()->GetTcpLink(), nullptr);
}

TEST_F(LinkBoundsTest, AFrontEndThatWithholdsItsPingEchoesIsDropped) {
  LogIn();
  const int64_t silence = MOGClient::kSilencePings * 5000;
  // Answered pings keep the link for twice the silence bound.
  for (int64_t t = 0; t < 2 * silence; t += 5000) {
    ServerSendMessage(0x300f, 24);
    Advance(5000);
  }
  EXPECT_EQ(client.events, std::vector<std::string>{"loginok"});
  // A main loop that stopped polling (a match loading) heard nothing, but
  // the server was not listened to: the bound starts again.
  Advance(silence + 10000);
  EXPECT_EQ(client.events.size(), 1u);
  // Then withheld echoes: dropped after the silence bound, not before.
  for (int64_t t = 5000; t < silence; t += 5000) Advance(5000);
  EXPECT_EQ(client.events.size(), 1u);
  Advance(5000);
  Advance(100);
  EXPECT_EQ(client.events, (std::vector<std::string>{"loginok", "closed"}));
  EXPECT_FALSE(client.IsLoggedIn());
}

TEST_F(LinkBoundsTest, MoreUnsentThanTheCapBreaksTheLinkInsteadOfGrowing) {
  LogIn();
  // A server that stops reading: what the client queues beyond the cap is
  // a broken link, not a buffer that grows for good.
  CNetMessage big(0x7F01);
  big.AppendZeros(60000);
  for (int i = 0; i < 80; ++i) client.Connection()->Send(big);
  ASSERT_TRUE(UpdateUntil([&] { return client.events.size() == 2; }));
  EXPECT_EQ(client.events[1], "closed");
  EXPECT_EQ(client.Connection()->GetTcpLink(), nullptr);
}

}  // namespace
