// The cost of the network poll of a six-player peer match: per frame, each
// of six clients samples its entry, sends its "SP" packet (compressed) to
// the five others, and the others inflate and store it and run the frame.
// The network is a preallocated in-memory ring, so the allocation count
// (replaced global operator new) is that of the lockstep code itself, once
// warm: it must be 0.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "Platform/net/SocketApi.h"
#include "net/lockstep/MatchComm.h"
#include "net/lockstep/PeerRoutes.h"

namespace {

// Six nodes share one Net. What a node's comm sends goes through its own routes into the ring, and
// Net::Deliver hands each queued packet to the addressed node's routes, which lead back to that
// node's comm. BuildMatch must wire the nodes before the first Frame, since sending and delivering
// both index by the ports it assigns.
constexpr int kPlayers = 6;

// The body is stored inline, so queuing a packet copies bytes without touching the heap.
struct Packet {
  int from = 0, to = 0;
  uint16_t id = 0;
  uint32_t length = 0;
  uint8_t bytes[2048];
};

struct Net;

// One player, acting as host to both its routes and its comm: SendMatchData takes data from comm
// down to routes, and OnRoomData takes it from routes back up. routes keeps a pointer to this
// node, so a Node must stay at one address.
struct Node : IPeerRouteHost, IMatchCommHost, IMatchChannelHandler {
  Net* net = nullptr;
  int index = 0;
  CPeerRoutes routes{this};
  CMatchComm comm;
  CSockAddr address;
  uint64_t received = 0;

  void SendPeerUdp(const CSockAddr& to, uint16_t id, const uint8_t* body, uint32_t length) override;
  void SendServerTcp(uint16_t, const uint8_t*, uint32_t) override {}
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int) override {
    comm.OnMatchPacket(data, length, sender, 0);
  }
  void SendMatchData(const uint8_t* data, uint32_t length, int copies) override {
    routes.SendMatchData(data, length, copies);
  }
  void SendMatchDataTo(uint32_t player, const uint8_t* data, uint32_t length) override {
    routes.SendMatchDataTo(player, data, length);
  }
  void OnSceneUpdate() override {}
  uint32_t GetLocalPlayerId() override { return 100 + index; }
  uint32_t GetLocalIndex(uint32_t) override { return static_cast<uint32_t>(index); }
  void OnReceive(int, const uint8_t*, uint8_t size) override { received += size; }
};

struct Net {
  std::array<Packet, 512> ring;
  size_t count = 0;
  std::array<std::unique_ptr<Node>, kPlayers> nodes;

  void Deliver() {
    // count is read again on each pass, so a packet sent while another is being delivered joins
    // the same sweep.
    for (size_t i = 0; i < count; ++i) {
      const Packet& p = ring[i];
      nodes[p.to]->routes.OnPeerUdp(nodes[p.from]->address, p.id, p.bytes, p.length, 0, 1000000);
    }
    count = 0;
  }
};

void Node::SendPeerUdp(const CSockAddr& to, uint16_t id, const uint8_t* body, uint32_t length) {
  // A full ring or a body over 2048 bytes drops the packet silently, as UDP may.
  if (net->count == net->ring.size() || length > sizeof(Packet::bytes)) return;
  Packet& p = net->ring[net->count++];
  p.from = index;
  // The port carries the receiver's index: 20003 gives nodes[3].
  p.to = static_cast<int>(to.GetPort()) - 20000;
  p.id = id;
  p.length = length;
  std::memcpy(p.bytes, body, length);
}

std::unique_ptr<Net> BuildMatch() {
  auto net = std::make_unique<Net>();
  int32_t ids[kPlayers];
  for (int i = 0; i < kPlayers; ++i) ids[i] = 100 + i;
  for (int i = 0; i < kPlayers; ++i) {
    net->nodes[i] = std::make_unique<Node>();
    Node& n = *net->nodes[i];
    n.net = net.get();
    n.index = i;
    n.address = CSockAddr(yb::net::MakeAddr(10, 0, 0, static_cast<uint8_t>(i + 1), static_cast<uint16_t>(20000 + i)));
  }
  // A second loop, because each node's peer list copies the addresses of all six, which the first
  // loop has to set beforehand.
  for (int i = 0; i < kPlayers; ++i) {
    Node& n = *net->nodes[i];
    n.routes.SetLocalPlayerId(100 + i);
    for (int j = 0; j < kPlayers; ++j) {
      MOGPeerInfo p;
      p.playerId = 100 + j;
      p.direct = 1;
      p.route = CPeerRoutes::kRouteLocal;
      p.localAddress = net->nodes[j]->address;
      p.internetAddress = p.localAddress;
      n.routes.AddPeer(p);
    }
    n.comm.SetManualTick(true);
    n.comm.SetSettingFile("/nonexistent/T_Setting.ini");
    n.comm.Init(nullptr, &n);
    n.comm.SetPlayers(kPlayers, ids);
    // The channel must match the one Frame passes to AddCommand.
    n.comm.RegisterChannel(26, &n);
    n.comm.Start(0, 0);
  }
  return net;
}

void Frame(Net& net) {
  static const uint8_t command[9] = {7, 1, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 1};
  for (auto& n : net.nodes) {
    n->comm.AddCommand(26, command, sizeof command);
    n->comm.Tick();
    n->comm.Update();
  }
  // Delivery waits until all six have updated, so a packet sent in this loop can first count in
  // its receiver's Update on the next Frame.
  net.Deliver();
}

void BM_SixPlayerPeerFrame(benchmark::State& state) {
  auto net = BuildMatch();
  for (int i = 0; i < 200; ++i) Frame(*net);  // warm up
  const uint32_t startFrame = net->nodes[0]->comm.CurrentFrame();
  const uint64_t before = bench_alloc::Count();
  uint64_t frames = 0;
  for (auto _ : state) {
    Frame(*net);
    ++frames;
  }
  const uint64_t allocs = bench_alloc::Count() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
  // Lockstep frames advanced, which falls below the iteration count if the match stalls.
  state.counters["frames_run"] = static_cast<double>(net->nodes[0]->comm.CurrentFrame() - startFrame);
  // One Frame polls six clients, so 1000 iterations count as 6000 polls.
  state.counters["polls_per_s"] = benchmark::Counter(static_cast<double>(frames * kPlayers), benchmark::Counter::kIsRate);
  // The comms die with net on return, so the global must not be left pointing at one.
  g_pMatchComm = nullptr;
}
BENCHMARK(BM_SixPlayerPeerFrame);

}  // namespace
