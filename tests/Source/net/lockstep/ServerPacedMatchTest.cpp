// Three clients of a match paced by the server: each batches its room
// commands per frame, a stand-in server bundles what every member sent and
// passes each bundle to all clients, late and in bursts; every client must
// hand the same commands to its handlers in the same confirmed frames.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Platform/ByteOrder.h"
#include "net/lockstep/FrameConfirmSwitch.h"
#include "net/lockstep/FramePacer.h"
#include "net/lockstep/MatchRandom.h"
#include "net/lockstep/RoomCommandStream.h"

namespace {

struct Server;

struct Client : IRoomCommandHost, IFramePacingHost, CRoomCommandHandler {
  Client(Server* s, int slot) : CRoomCommandHandler(26), server(s), slot(slot) {
    stream.SetRandom(&random);
    stream.SetPacer(&pacer);
    stream.SetPackFrames(3);
    pacer.SetTuning(3, 0, 0.7f);
    stream.RegisterCommandHandler(this);
  }
  // IRoomCommandHost
  void SendRoomData(const uint8_t* d, uint32_t n) override;
  void OnGameStart(uint8_t) override {  // frames count from the match start
    confirmed = 0;
    draws.clear();
    sw.Reset();
  }
  // IFramePacingHost
  void OnFrameConfirm(bool c) override {
    if (c) ++confirmed;
    sw.OnFrameConfirm(c, 1, random, nullptr);
  }
  void OnSceneUpdate() override {
    draws.push_back(sw.IsConfirmed() ? random.Rand() : (random.Rand(), -1));
  }
  uint32_t CountReceivedFrames() override { return stream.CountReceivedFrames(); }
  void DispatchFrameCommands() override { stream.DispatchFrameCommands(); }
  void FlushRoomCommands() override { stream.FlushRoomCommands(); }
  void MarkFrame() override { stream.MarkFrame(); }
  void UpdateNetwork() override;
  bool IsMatchRunning() override { return stream.IsMatchRunning(); }
  bool IsPeerToPeer() override { return stream.IsPeerToPeer(); }
  // CRoomCommandHandler
  void OnCommand(int from, const uint8_t* data, uint32_t length) override {
    log.push_back(std::to_string(confirmed) + "/" + std::to_string(from) + "/" +
                  std::string(reinterpret_cast<const char*>(data), length));
  }

  Server* server;
  int slot;
  CMatchRandom random;
  CFrameConfirmSwitch sw;
  CRoomCommandStream stream{this};
  CFramePacer pacer{this};
  std::deque<std::vector<uint8_t>> inbox;
  uint32_t confirmed = 0;
  std::vector<std::string> log;
  std::vector<int32_t> draws;  // confirmed frames' draws; -1 for unconfirmed
};

struct Server {
  std::mt19937 rng{77};
  std::vector<std::unique_ptr<Client>> clients;
  std::vector<std::vector<uint8_t>> pending[3];
  struct InFlight {
    int due;
    std::vector<uint8_t> bytes;
  };
  std::deque<InFlight> toClient[3];
  int now = 0;

  void Broadcast(const std::vector<uint8_t>& b) {
    // In order per client (a TCP link), with a random extra delay that
    // only ever grows the queue's due times.
    for (int c = 0; c < 3; ++c) {
      int due = now + 1 + static_cast<int>(rng() % 6);
      if (!toClient[c].empty() && toClient[c].back().due > due) due = toClient[c].back().due;
      toClient[c].push_back({due, b});
    }
  }
  void Step() {
    ++now;
    if (now % 2 == 0) {  // one bundle every other step
      std::vector<uint8_t> bundle{2, 0};
      bool any = false;
      for (int m = 0; m < 3; ++m) {
        for (const auto& batch : pending[m]) {
          bundle.push_back(1);
          bundle.push_back(static_cast<uint8_t>(m));
          bundle.push_back(static_cast<uint8_t>(batch.size() & 0xFF));
          bundle.push_back(static_cast<uint8_t>(batch.size() >> 8));
          bundle.insert(bundle.end(), batch.begin(), batch.end());
          any = true;
        }
        pending[m].clear();
      }
      if (any) Broadcast(bundle);
    }
  }
};

void Client::SendRoomData(const uint8_t* d, uint32_t n) { server->pending[slot].emplace_back(d, d + n); }

void Client::UpdateNetwork() {
  auto& q = server->toClient[slot];
  while (!q.empty() && q.front().due <= server->now) {
    stream.OnRoomUserData(q.front().bytes.data(), static_cast<uint32_t>(q.front().bytes.size()));
    q.pop_front();
  }
}

TEST(ServerPacedMatchTest, EveryClientRunsTheSameCommandsInTheSameFrames) {
  Server server;
  for (int i = 0; i < 3; ++i) server.clients.push_back(std::make_unique<Client>(&server, i));
  server.Broadcast({4, 0, 0x2a, 0, 0, 0, 0});  // match start, seed 42, through the server
  std::mt19937 rng(5);
  for (int step = 0; step < 600; ++step) {
    for (auto& c : server.clients) {
      if (c->stream.IsMatchRunning() && rng() % 4 == 0) {
        const std::string text = std::to_string(c->slot) + "#" + std::to_string(step);
        c->stream.PushRoomCommand(26, reinterpret_cast<const uint8_t*>(text.data()),
                                  static_cast<uint32_t>(text.size()));
      }
      c->pacer.SyncFrame();
    }
    server.Step();
  }
  // Drain: no more commands; let the last bundles arrive and run.
  for (int step = 0; step < 200; ++step) {
    for (auto& c : server.clients) c->pacer.SyncFrame();
    server.Step();
  }
  const auto& ref = server.clients[0]->log;
  EXPECT_GT(ref.size(), 200u);
  for (int i = 1; i < 3; ++i) EXPECT_EQ(server.clients[i]->log, ref) << "client " << i;
  // The random run of confirmed frames agrees too, unconfirmed draws undone.
  auto confirmedDraws = [](const Client& c) {
    std::vector<int32_t> out;
    for (int32_t d : c.draws)
      if (d >= 0) out.push_back(d);
    return out;
  };
  const auto refDraws = confirmedDraws(*server.clients[0]);
  // The run went through unconfirmed frames (late bundles) and back.
  EXPECT_GT(server.clients[0]->draws.size(), refDraws.size());
  for (int i = 1; i < 3; ++i) {
    const auto other = confirmedDraws(*server.clients[i]);
    const size_t n = std::min(refDraws.size(), other.size());
    ASSERT_GT(n, 100u);
    EXPECT_TRUE(std::equal(refDraws.begin(), refDraws.begin() + static_cast<long>(n), other.begin())) << i;
  }
}

}  // namespace
