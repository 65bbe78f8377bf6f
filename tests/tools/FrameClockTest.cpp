// The test server's frame clock, and what it does to a one-person match: a
// client stepping 30 times a second against bundles every 10 ms, on the
// client's own room-command stream and frame pacer, in simulated time.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "FrameClock.h"
#include "net/lockstep/FramePacer.h"
#include "net/lockstep/MatchRandom.h"
#include "net/lockstep/RoomCommandStream.h"

namespace {

TEST(FrameClockTest, FollowsTheWallClockAndCountsTheMembersFrames) {
  struct Tick {
    int64_t atMs;
    int memberFrames;
    int want;
  };
  struct Case {
    const char* name;
    std::vector<Tick> ticks;
  };
  const Case cases[] = {
      {"idle ticks: a frame every 33 ms or so", {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 1}, {70, 0, 1}, {100, 0, 1}}},
      {"the member's frames count: none of the clock's while they cover the time",
       {{100, 3, 0}, {110, 0, 0}, {200, 3, 0}, {240, 0, 1}}},
      {"after a stall at most three a bundle, the member's own within them",
       {{500, 0, 3}, {510, 2, 1}, {520, 0, 3}, {530, 0, 3}, {540, 0, 3}, {550, 0, 1}, {560, 0, 0}}},
      {"markers past three a member are no frames", {{100, 7, 0}, {134, 0, 1}}},
      {"a member ahead of the clock waits it out", {{10, 3, 0}, {50, 0, 0}, {100, 0, 0}, {134, 0, 1}}},
  };
  for (const Case& c : cases) {
    CFrameClock clock;
    clock.Start(0, 30);
    for (const Tick& t : c.ticks) EXPECT_EQ(clock.TickFrames(t.atMs, t.memberFrames), t.want) << c.name << " at " << t.atMs;
  }
}

TEST(FrameClockTest, CountsTheFrameMarkersOfACommandRun) {
  struct Case {
    std::vector<uint8_t> bytes;
    int want;
  };
  const Case cases[] = {
      {{}, 0},
      {{0, 2}, 1},
      {{0, 2, 26, 4, 7, 8, 0, 2, 0, 2}, 3},
      {{26, 2, 0, 2, 0}, 1},            // the last byte starts no command
      {{0, 2, 26, 1, 0, 2}, 1},         // a length below 2 ends the count
      {{0, 2, 26, 9, 0, 2}, 1},         // as does one past the end
  };
  for (const Case& c : cases) EXPECT_EQ(CountFrameMarkers(c.bytes.data(), c.bytes.size()), c.want);
}

// One member and a stand-in of the test server's bundling: the member's
// batches go out in the next tick's bundle, the clock's frames beside them.
struct OneMemberMatch : IRoomCommandHost, IFramePacingHost, CRoomCommandHandler {
  explicit OneMemberMatch(int clockRate) : CRoomCommandHandler(26), rate(clockRate) {
    stream.SetRandom(&random);
    stream.SetPacer(&pacer);
    stream.SetPackFrames(3);
    pacer.SetTuning(3, 0, 0.7f);
    stream.RegisterCommandHandler(this);
    const uint8_t start[] = {4, 0, 1, 0, 0, 0, 0};  // the match start, through the server
    stream.OnRoomUserData(start, sizeof start);
    clock.Start(0, rate);
  }
  void SendRoomData(const uint8_t* d, uint32_t n) override { sent.emplace_back(d, d + n); }
  void OnFrameConfirm(bool c) override { steps += c ? 1 : 0; }
  uint32_t CountReceivedFrames() override { return stream.CountReceivedFrames(); }
  void DispatchFrameCommands() override { stream.DispatchFrameCommands(); }
  void FlushRoomCommands() override { stream.FlushRoomCommands(); }
  void MarkFrame() override { stream.MarkFrame(); }
  void UpdateNetwork() override {
    for (const auto& b : inbox) stream.OnRoomUserData(b.data(), static_cast<uint32_t>(b.size()));
    inbox.clear();
  }
  bool IsMatchRunning() override { return stream.IsMatchRunning(); }
  bool IsPeerToPeer() override { return stream.IsPeerToPeer(); }
  void OnCommand(int, const uint8_t* data, uint32_t length) override {
    const int sentAt = std::stoi(std::string(reinterpret_cast<const char*>(data), length));
    delays.push_back(static_cast<int>(steps) - sentAt);
  }

  void Tick(int64_t nowMs) {
    std::vector<uint8_t> bundle{2, 0};
    int frames = 0;
    for (const auto& g : sent) {
      bundle.insert(bundle.end(), {1, 0, static_cast<uint8_t>(g.size()), static_cast<uint8_t>(g.size() >> 8)});
      bundle.insert(bundle.end(), g.begin(), g.end());
      frames += CountFrameMarkers(g.data(), g.size());
    }
    const int clockFrames = rate > 0 ? clock.TickFrames(nowMs, frames) : (sent.empty() ? 1 : 0);
    sent.clear();
    if (clockFrames > 0) {
      bundle.insert(bundle.end(), {1, 0, static_cast<uint8_t>(2 * clockFrames), 0});
      for (int i = 0; i < clockFrames; ++i) bundle.insert(bundle.end(), {0, 2});
    }
    if (bundle.size() > 2) inbox.push_back(bundle);
  }
  // Ten seconds: a client step every 33 ms and a bundle every 10 ms, the
  // person's command every 45th step.
  void Play() {
    for (int64_t ms = 0; ms < 10000; ++ms) {
      if (ms % 10 == 0) Tick(ms);
      if (ms % 33 == 0) {
        if (++polls % 45 == 0) {
          const std::string text = std::to_string(steps);
          stream.PushRoomCommand(26, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
        }
        pacer.SyncFrame();
      }
    }
  }

  int rate;
  CFrameClock clock;
  CMatchRandom random;
  CRoomCommandStream stream{this};
  CFramePacer pacer{this};
  std::vector<std::vector<uint8_t>> sent;
  std::deque<std::vector<uint8_t>> inbox;
  uint32_t steps = 0;
  int polls = 0;
  std::vector<int> delays;
};

TEST(FrameClockTest, AOnePersonMatchStepsInTimeAndRunsTheCommandsSoon) {
  OneMemberMatch paced(30);
  paced.Play();
  // As many steps as the client polls, give or take the start.
  EXPECT_NEAR(paced.steps, 10000 / 33, 10);
  ASSERT_GE(paced.delays.size(), 5u);
  // A command waits for its batch (three frames), the bundle and the next
  // poll, behind at most a window (six) and one of buffered frames.
  for (int d : paced.delays) {
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 3 + 1 + 1 + 6 + 1);
  }

  // A frame every tick feeds the client three times what it steps: it
  // works the backlog off in bursts, and every command runs behind it.
  OneMemberMatch everyTick(0);
  everyTick.Play();
  EXPECT_GT(everyTick.steps, 2 * paced.steps);
  ASSERT_FALSE(everyTick.delays.empty());
  for (size_t i = 2; i < everyTick.delays.size(); ++i) EXPECT_GT(everyTick.delays[i], 25) << i;
}

}  // namespace
