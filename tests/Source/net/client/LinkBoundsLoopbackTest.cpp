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
