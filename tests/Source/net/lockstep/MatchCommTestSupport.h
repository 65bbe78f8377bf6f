#pragma once
// An in-memory network for CMatchComm instances: packets are dropped,
// duplicated, delayed and reordered from a seeded generator, and delivered
// when the test pumps it; its clock advances a fixed step per pump. Links
// can be cut one way (a peer gone silent, or a partition). Each node records, per frame it runs, every
// command its channel handlers received, so runs can be compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "net/lockstep/MatchComm.h"

namespace matchtest {

struct NetConditions {
  double drop = 0.0;       // chance a packet is lost
  double duplicate = 0.0;  // chance a packet arrives twice
  int maxDelay = 0;        // extra steps of delay, drawn per copy (reorders)
  // Everything sent in steps [blackoutFrom, blackoutTo) is lost.
  uint64_t blackoutFrom = 0;
  uint64_t blackoutTo = 0;
};

class FakeMatchNet;

class MatchNode : public IMatchCommHost, public IMatchChannelHandler {
 public:
  MatchNode(FakeMatchNet* net, uint32_t id, uint32_t seat) : net_(net), id_(id), seat_(seat) {}

  void SendMatchData(const uint8_t* data, uint32_t length, int copies) override;
  void SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) override;
  void OnSceneUpdate() override {
    if (!comm.SceneMayAdvance()) ++strayUpdates;  // only the manager's own frame runs advance
    std::lock_guard<std::mutex> l(logLock_);
    frames_.push_back(current_);
    current_.clear();
  }
  uint32_t GetLocalPlayerId() override { return id_; }
  uint32_t GetLocalIndex(uint32_t /*ruleCategory*/) override { return seat_; }
  int64_t NowMs() override;
  void OnPlayerLost(uint32_t slot, uint32_t fromFrame) override { lost.push_back({slot, fromFrame}); }
  void OnReceive(int player, const uint8_t* data, uint8_t size) override {
    std::lock_guard<std::mutex> l(logLock_);
    current_ += std::to_string(player) + ":" + std::string(reinterpret_cast<const char*>(data), size) + ";";
  }

  std::vector<std::string> Frames() {
    std::lock_guard<std::mutex> l(logLock_);
    return frames_;
  }
  uint32_t id() const { return id_; }

  CMatchComm comm;
  // Packets sent, as the test may inspect them: (addressee or 0 for all, bytes).
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sent;
  bool recordSent = false;
  int strayUpdates = 0;
  std::vector<std::pair<uint32_t, uint32_t>> lost;  // (slot, from frame) as reported

 private:
  FakeMatchNet* net_;
  uint32_t id_;
  uint32_t seat_;
  std::mutex logLock_;
  std::vector<std::string> frames_;
  std::string current_;
};

class FakeMatchNet {
 public:
  explicit FakeMatchNet(uint32_t seed, NetConditions c = {}) : rng_(seed), cond_(c) {}
  ~FakeMatchNet() { g_pMatchComm = nullptr; }

  // Builds n nodes with ids 100.., seats 0.., all bound, players set.
  void Build(uint32_t n, bool manualTick = true) {
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < n; ++i) ids.push_back(static_cast<int32_t>(100 + i));
    for (uint32_t i = 0; i < n; ++i) {
      nodes.push_back(std::make_unique<MatchNode>(this, 100 + i, i));
      MatchNode& node = *nodes.back();
      node.comm.SetManualTick(manualTick);
      node.comm.SetSettingFile(std::string(YB_BINARY_DIR) + "/no-such-T_Setting.ini");
      node.comm.Init(nullptr, &node);
      node.comm.SetPlayers(n, ids.data());
      node.comm.RegisterChannel(26, &node);
    }
  }
  void StartAll() {
    for (auto& n : nodes) ASSERT_EQ(n->comm.Start(0, 0), CMatchComm::kOk);
  }

  void Send(uint32_t from, uint32_t to, const uint8_t* data, uint32_t length) {
    std::lock_guard<std::mutex> l(lock_);
    ++sentCount;
    ++sentTo[to];
    if (length >= 2 && data[0] == 'G' && data[1] == 'P') ++resendRequests;
    if (now_ >= cond_.blackoutFrom && now_ < cond_.blackoutTo) return;
    if (cut_.count({from, to}) != 0) return;
    if (Chance(cond_.drop)) return;
    const int copies = Chance(cond_.duplicate) ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      const int delay = cond_.maxDelay > 0 ? static_cast<int>(rng_() % (cond_.maxDelay + 1)) : 0;
      queue_.push_back({now_ + 1 + delay, seq_++, from, to, std::vector<uint8_t>(data, data + length)});
    }
  }

  // Everything `from` sends to `to` is lost from now on (to 0: to everyone).
  void Cut(uint32_t from, uint32_t to = 0) {
    std::lock_guard<std::mutex> l(lock_);
    for (auto& n : nodes)
      if (n->id() != from && (to == 0 || n->id() == to)) cut_.insert({from, n->id()});
  }
  int64_t NowMs() {
    std::lock_guard<std::mutex> l(lock_);
    return static_cast<int64_t>(now_) * msPerStep;
  }

  // Advances one step and delivers what is due, in shuffled order.
  void Pump() {
    std::vector<Packet> due;
    {
      std::lock_guard<std::mutex> l(lock_);
      ++now_;
      auto it = std::stable_partition(queue_.begin(), queue_.end(), [&](const Packet& p) { return p.due > now_; });
      due.assign(std::make_move_iterator(it), std::make_move_iterator(queue_.end()));
      queue_.erase(it, queue_.end());
      std::shuffle(due.begin(), due.end(), rng_);
    }
    for (const Packet& p : due) {
      MatchNode* to = Find(p.to);
      if (to) to->comm.OnMatchPacket(p.bytes.data(), static_cast<uint32_t>(p.bytes.size()), p.from, 0);
    }
  }

  MatchNode* Find(uint32_t id) {
    for (auto& n : nodes)
      if (n->id() == id) return n.get();
    return nullptr;
  }

  bool Chance(double p) { return p > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
  std::mt19937& rng() { return rng_; }

  std::vector<std::unique_ptr<MatchNode>> nodes;
  int sentCount = 0;
  std::map<uint32_t, int> sentTo;  // packets by addressee
  int resendRequests = 0;
  int64_t msPerStep = 10;

 private:
  struct Packet {
    uint64_t due;
    uint64_t seq;
    uint32_t from;
    uint32_t to;
    std::vector<uint8_t> bytes;
  };
  std::mutex lock_;
  std::mt19937 rng_;
  NetConditions cond_;
  uint64_t now_ = 0;
  uint64_t seq_ = 0;
  std::vector<Packet> queue_;
  std::set<std::pair<uint32_t, uint32_t>> cut_;
};

inline int64_t MatchNode::NowMs() { return net_->NowMs(); }

inline void MatchNode::SendMatchData(const uint8_t* data, uint32_t length, int copies) {
  if (recordSent) sent.push_back({0, std::vector<uint8_t>(data, data + length)});
  for (auto& n : net_->nodes)
    if (n->id() != id_)
      for (int c = 0; c < copies; ++c) net_->Send(id_, n->id(), data, length);
}

inline void MatchNode::SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) {
  if (recordSent) sent.push_back({playerId, std::vector<uint8_t>(data, data + length)});
  if (playerId != id_ && net_->Find(playerId)) net_->Send(id_, playerId, data, length);
}

// Every node (of the first `count`, all by default) ran at least `frames`
// frames and the first `frames` agree.
inline void ExpectSameFrames(FakeMatchNet& net, size_t frames, size_t count = 0) {
  if (count == 0) count = net.nodes.size();
  const std::vector<std::string> first = net.nodes[0]->Frames();
  ASSERT_GE(first.size(), frames);
  for (size_t i = 1; i < count; ++i) {
    const std::vector<std::string> other = net.nodes[i]->Frames();
    ASSERT_GE(other.size(), frames) << "node " << i;
    for (size_t f = 0; f < frames; ++f) ASSERT_EQ(first[f], other[f]) << "node " << i << " frame " << f;
  }
}

}  // namespace matchtest
