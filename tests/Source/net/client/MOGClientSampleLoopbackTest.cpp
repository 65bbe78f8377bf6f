// Game messages over a real connection on loopback: a request leaves the
// game-level client as a framed message, and replies from the server reach
// its handler operations through the transport's dispatch.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Source/net/client/MOGClientSampleRecorder.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetConnection.h"
#include "net/transport/NetEvent.h"
#include "net/transport/NetListenSocket.h"
#include "net/transport/SelectSocketManager.h"

namespace {

bool PollUntil(const std::function<bool()>& done, int ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    NetPollAll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// What the server received of the balance request (an id no client
// message uses, so the process-wide table can hold a server callback).
std::vector<gmtest::Bytes> g_balanceRequests;
void OnBalanceRequest(const uint8_t* body, uint32_t length, CNetSocketLink*, const uint8_t*, uint32_t) {
  g_balanceRequests.emplace_back(body, body + length);
}

TEST(MOGClientSampleLoopback, RequestOutRepliesInThroughTheTransport) {
  g_balanceRequests.clear();
  QZK::TcpMessageEmitAutoInit serverSide(0x80e1, OnBalanceRequest);
  CSelectSocketManager server;
  CNetListenSocket listen(CSockAddr("127.0.0.1", 0), &server);
  ASSERT_TRUE(listen.Start());
  std::vector<std::unique_ptr<CNetSocketLink>> links;
  CNetEventListener onAccept([&](const SNetLinkEvent& e) { links.emplace_back(static_cast<CNetSocketLink*>(e.link)); });
  listen.Events().Attach(&onAccept);

  {
    gmtest::Recorder client;
    client.live = true;
    CNetConnection* conn = client.Connection();
    ASSERT_NE(conn, nullptr);
    conn->SetServerAddress("127.0.0.1", listen.BoundPort());
    ASSERT_TRUE(conn->Connect());
    ASSERT_TRUE(PollUntil([&] { return conn->GetState() == 1 && links.size() == 1; }));

    client.SendRequestBalance(0x01020304);
    ASSERT_TRUE(PollUntil([&] { return !g_balanceRequests.empty(); }));
    EXPECT_EQ(g_balanceRequests[0], (gmtest::Bytes{0, 0, 0, 0, 4, 3, 2, 1}));

    // Two replies in one package: the money and the level table.
    CNetMessage money(0x80e0);
    money.AppendLE<uint32_t>(0);
    money.AppendLE<uint32_t>(250);
    CNetMessage levels(0x8091);
    levels.AppendLE<uint16_t>(2);
    levels.AppendLE<int32_t>(0);
    levels.AppendLE<int32_t>(100);
    links[0]->QueueMessage(money);
    links[0]->QueueMessage(levels);
    ASSERT_TRUE(PollUntil([&] { return client.calls.size() >= 3; }));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"OnMSG_VORA_S2C_MONEY(250)",
                                                      "OnMSG_BREL_S2C_VUGELIST(2,0,100)", "OnLevelTableLoaded(2)"}));
    EXPECT_EQ(client.GetLevelByExp(120), 2);
    conn->Close();
  }
  links.clear();
  NetPollAll();
}

}  // namespace
