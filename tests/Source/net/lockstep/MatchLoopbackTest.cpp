// Two clients' lockstep managers over their peer routes: once over real UDP
// sockets on 127.0.0.1 (each on its own ephemeral port), once through an
// in-memory stand-in for the server's relay.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ByteOrder.h"
#include "Platform/net/SocketApi.h"
#include "net/lockstep/MatchComm.h"
#include "net/lockstep/PeerRoutes.h"

namespace {

namespace ynet = yb::net;
using Clock = std::chrono::steady_clock;
// Passed beside every time value: RunPair's clock counts microseconds, so one second is 1000000
// ticks.
constexpr int64_t F = 1000000;

struct Relay;

// One complete client. Outgoing match data goes from comm to routes, which hand it back through
// SendPeerUdp or SendServerTcp. Incoming data enters through Poll or the relay, passes through
// routes to OnRoomData, and ends in comm.OnMatchPacket.
struct LoopNode : IPeerRouteHost, IMatchCommHost, IMatchChannelHandler {
  LoopNode(uint32_t id, uint32_t seat, Relay* relay) : id(id), seat(seat), relay(relay) {
    routes.SetLocalPlayerId(id);
    routes.SetPeerState(CPeerRoutes::kUdpReady);
    sock = ynet::CreateSocket(ynet::SocketKind::Udp);
    ynet::SetNonBlocking(sock, true);
    // Port 0 lets the system pick a free port. GetSockName then reads it back, because RunPair
    // needs the number to give this node's address to its peer.
    ynet::Bind(sock, ynet::MakeAddr(127, 0, 0, 1, 0));
    ynet::WinSockAddr a;
    ynet::GetSockName(sock, a);
    port = ynet::PortOf(a);
  }
  ~LoopNode() override {
    // Stops the manager while the socket is still open. When an ASSERT leaves RunPair early, this
    // is the call that stops it.
    comm.Stop();
    ynet::CloseSocket(sock);
  }

  // IPeerRouteHost
  void SendPeerUdp(const CSockAddr& to, uint16_t messageId, const uint8_t* body, uint32_t length) override {
    // Injected loss of match data (the probes get through).
    if (messageId == CPeerRoutes::kMsgLocalRoomData && lossPercent > 0 && static_cast<int>(rng() % 100) < lossPercent)
      return;
    // The datagram is a two-byte little-endian message id followed by the body, so a 10-byte body
    // travels as 12 bytes. Poll splits it the same way.
    std::vector<uint8_t> d(2 + length);
    yb::StoreLE<uint16_t>(d.data(), messageId);
    std::copy(body, body + length, d.begin() + 2);
    ynet::SendTo(sock, d.data(), d.size(), to.GetSocketAddress());
  }
  void SendServerTcp(uint16_t messageId, const uint8_t* body, uint32_t length) override;
  void OnPeersReady() override { ready = true; }
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int) override {
    comm.OnMatchPacket(data, length, sender, 0);
  }
  // IMatchCommHost
  void SendMatchData(const uint8_t* data, uint32_t length, int copies) override {
    routes.SendMatchData(data, length, copies);
  }
  void SendMatchDataTo(uint32_t player, const uint8_t* data, uint32_t length) override {
    routes.SendMatchDataTo(player, data, length);
  }
  void OnSceneUpdate() override {
    // A frame without commands still pushes an empty string, so an index into frames keeps its
    // meaning and two nodes can be compared entry by entry.
    frames.push_back(current);
    current.clear();
  }
  uint32_t GetLocalPlayerId() override { return id; }
  uint32_t GetLocalIndex(uint32_t) override { return seat; }
  // IMatchChannelHandler
  void OnReceive(int player, const uint8_t* data, uint8_t size) override {
    current += std::to_string(player) + ":" + std::string(reinterpret_cast<const char*>(data), size) + ";";
  }

  // Drains the non-blocking socket, then lets the routes do their timed work even when nothing
  // arrived. A result below 2 ends the loop, which covers both an empty socket and a datagram too
  // short to hold a message id.
  void Poll(int64_t now) {
    uint8_t buf[70000];
    for (;;) {
      ynet::WinSockAddr from;
      const long n = ynet::RecvFrom(sock, buf, sizeof buf, &from);
      if (n < 2) break;
      routes.OnPeerUdp(CSockAddr(from), yb::LoadLE<uint16_t>(buf), buf + 2, static_cast<uint32_t>(n - 2), now, F);
      ++udpReceived;
    }
    routes.UpdatePeers(now, F);
  }

  uint32_t id, seat;
  Relay* relay;
  int lossPercent = 0;
  // The fixed seed repeats the same sequence of loss draws in every run, although thread and
  // socket timing still vary.
  std::mt19937 rng{1234};
  ynet::Socket sock;
  uint16_t port = 0;
  CPeerRoutes routes{this};
  CMatchComm comm;
  bool ready = false;
  int udpReceived = 0;
  std::vector<std::string> frames;
  std::string current;
};

// What the server does with 0x3012: strip the addressee and pass the rest
// on as 0x3013 to the addressee.
struct Relay {
  std::deque<std::pair<uint32_t, std::vector<uint8_t>>> queue;
  std::vector<LoopNode*> nodes;
  int relayed = 0;
  int lossPercent = 0;
  int holdEvery = 0;  // delay: every n-th delivery round passes nothing
  int rounds = 0;
  std::mt19937 rng{99};
  // The body starts with the sender in bytes 0 to 3 and the addressee in bytes 4 to 7. Bytes 8 to
  // 11 are dropped along with the addressee, so a 20-byte body leaves as 12 bytes: the sender and
  // 8 bytes of payload. Anything shorter than the 12-byte head is ignored.
  void Forward(const uint8_t* body, uint32_t length) {
    if (length < 12) return;
    if (lossPercent > 0 && static_cast<int>(rng() % 100) < lossPercent) return;
    std::vector<uint8_t> out(body, body + 4);  // sender
    out.insert(out.end(), body + 12, body + length);
    queue.push_back({yb::LoadLE<uint32_t>(body + 4), std::move(out)});
    ++relayed;
  }
  void Deliver() {
    // With holdEvery at 3, rounds 1 and 2 return here and round 3 empties the whole queue. At 0
    // each round delivers.
    if (holdEvery > 0 && ++rounds % holdEvery != 0) return;
    while (!queue.empty()) {
      // The entry is moved out and popped before the handler runs, so a packet that Forward
      // appends during the call does not disturb it and still goes out in this loop.
      auto [to, body] = std::move(queue.front());
      queue.pop_front();
      for (LoopNode* n : nodes)
        if (n->id == to) n->routes.OnRelayedMatchData(body.data(), static_cast<uint32_t>(body.size()));
    }
  }
};

// Defined after Relay because the class body sees only its forward declaration. Messages other
// than the relay send are dropped.
void LoopNode::SendServerTcp(uint16_t messageId, const uint8_t* body, uint32_t length) {
  if (messageId == CPeerRoutes::kMsgRelaySend && relay) relay->Forward(body, length);
}

struct PairOptions {
  // Copied into each peer entry: the tests expect 1 to settle on the local route and 0 on the
  // relay.
  uint8_t direct = 1;
  bool threaded = false;  // the worker threads sample, at their own pace
  int udpLoss = 0;
  uint32_t frames = 200;
};

// Connects two nodes, waits for their routes, plays until both reach the wanted frame and compares
// what they ran. The caller owns nodes and relay so it can inspect them afterwards. A failed
// ASSERT returns only from this function, so the caller's own checks still run.
void RunPair(const PairOptions& o, std::vector<std::unique_ptr<LoopNode>>& nodes, Relay& relay) {
  const uint8_t direct = o.direct;
  ynet::Startup();
  nodes.push_back(std::make_unique<LoopNode>(501, 0, &relay));
  nodes.push_back(std::make_unique<LoopNode>(502, 1, &relay));
  relay.nodes = {nodes[0].get(), nodes[1].get()};
  const int32_t ids[2] = {501, 502};
  for (auto& n : nodes) {
    // Both nodes must already exist here, since each entry needs the other's bound port. The loop
    // also gives each node an entry for itself.
    for (auto& m : nodes) {
      MOGPeerInfo p;
      p.playerId = m->id;
      p.direct = direct;
      p.localAddress = CSockAddr(ynet::MakeAddr(127, 0, 0, 1, m->port));
      p.internetAddress = p.localAddress;
      n->routes.AddPeer(p);
    }
    n->comm.SetManualTick(!o.threaded);
    n->lossPercent = o.udpLoss;
    n->comm.SetSettingFile(std::string(YB_BINARY_DIR) + "/no-such-T_Setting.ini");
    n->comm.Init(nullptr, n.get());
    n->comm.SetPlayers(2, ids);
    n->comm.RegisterChannel(26, n.get());
    n->routes.StartGameWhenPeersReady(true);
  }
  const auto t0 = Clock::now();
  auto now = [&] { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count(); };
  // One limit for both loops below: time spent getting the peers ready is taken from the time left
  // to play.
  const auto deadline = t0 + std::chrono::seconds(15);
  while (!(nodes[0]->ready && nodes[1]->ready) && Clock::now() < deadline) {
    for (auto& n : nodes) n->Poll(now());
  }
  ASSERT_TRUE(nodes[0]->ready && nodes[1]->ready);
  for (auto& n : nodes) ASSERT_EQ(n->comm.Start(0, 0), CMatchComm::kOk);
  int step = 0;
  const uint32_t frames = o.frames;
  while ((nodes[0]->comm.CurrentFrame() < frames || nodes[1]->comm.CurrentFrame() < frames) && Clock::now() < deadline) {
    ++step;
    for (auto& n : nodes) {
      // Commands are added on even steps only, so stretches without input are exercised too. The
      // text, such as 501/2, names node and step, which makes a mismatch traceable.
      if (step % 2 == 0) {
        const std::string text = std::to_string(n->id) + "/" + std::to_string(step);
        n->comm.AddCommand(26, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
      }
      // With worker threads the sampling is theirs, so only the manual mode ticks here. What Poll
      // takes in at the end of a turn is there for the node's next Update.
      if (!o.threaded) n->comm.Tick();
      n->comm.Update();
      n->Poll(now());
    }
    relay.Deliver();
    if (o.threaded) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GE(nodes[0]->comm.CurrentFrame(), frames);
  ASSERT_GE(nodes[1]->comm.CurrentFrame(), frames);
  // Only the first frames entries are compared, because one node may have run further than the
  // other when the loop ends.
  for (size_t f = 0; f < frames; ++f) ASSERT_EQ(nodes[0]->frames[f], nodes[1]->frames[f]) << f;
  for (auto& n : nodes) EXPECT_EQ(n->comm.Stop(), CMatchComm::kOk);
  g_pMatchComm = nullptr;
}

TEST(MatchLoopbackTest, TwoClientsOverUdpOnLoopback) {
  std::vector<std::unique_ptr<LoopNode>> nodes;
  Relay relay;
  RunPair({}, nodes, relay);
  // Zero relayed packets shows that the match data went over the sockets alone.
  EXPECT_EQ(nodes[0]->routes.FindPeer(502)->route, CPeerRoutes::kRouteLocal);
  EXPECT_GT(nodes[1]->udpReceived, 100);
  EXPECT_EQ(relay.relayed, 0);
}

TEST(MatchLoopbackTest, TwoClientsThroughTheRelay) {
  std::vector<std::unique_ptr<LoopNode>> nodes;
  Relay relay;
  PairOptions o;
  o.direct = 0;
  RunPair(o, nodes, relay);
  EXPECT_EQ(nodes[0]->routes.FindPeer(502)->route, CPeerRoutes::kRouteRelay);
  EXPECT_GT(relay.relayed, 100);
}

TEST(MatchLoopbackTest, LossAndDelayOnBothRoutes) {
  {
    // Each route gets its own scope, so the first pair is stopped and its sockets closed before
    // the second starts. The check is RunPair's own: despite the losses both nodes must reach
    // frame 200 with equal frames.
    std::vector<std::unique_ptr<LoopNode>> nodes;
    Relay relay;
    PairOptions o;
    o.udpLoss = 30;
    RunPair(o, nodes, relay);
  }
  {
    std::vector<std::unique_ptr<LoopNode>> nodes;
    Relay relay;
    relay.lossPercent = 30;  // stands in for a server that drops and lags
    relay.holdEvery = 3;
    PairOptions o;
    o.direct = 0;
    RunPair(o, nodes, relay);
  }
}

TEST(MatchLoopbackTest, WorkerThreadsOverUdp) {
  std::vector<std::unique_ptr<LoopNode>> nodes;
  Relay relay;
  PairOptions o;
  o.threaded = true;
  o.udpLoss = 10;
  o.frames = 45;  // about a second and a half at 29 ticks per second
  RunPair(o, nodes, relay);
  for (auto& n : nodes) EXPECT_EQ(n->comm.GetState(), CMatchComm::kStopped);
}

}  // namespace
