/*
 * Checks that match packets survive a write and read round trip, and that a reader given too few
 * bytes fails instead of reading on. The first test builds packets with the writers, then shortens
 * the length or raises a count by hand. The second mutates valid packets at random and feeds them
 * to a running match node and a room command stream; the node must still be in its started state
 * at the end.
 */
#include "net/lockstep/MatchPacket.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Platform/ByteOrder.h"
#include "Source/net/lockstep/MatchCommTestSupport.h"
#include "net/lockstep/RoomCommandStream.h"

namespace {

TEST(MatchPacketTest, ReadersCheckEveryCountAgainstThePacket) {
  uint8_t buf[match::kPacketSize];
  CSPWriter w;
  w.Begin(buf, 2);
  const uint8_t d[3] = {1, 2, 3};
  ASSERT_TRUE(w.Add(0x1234567, 3, d));  // only 24 bits of the frame travel
  ASSERT_TRUE(w.Add(5, 0, nullptr));
  CSPReader r;
  ASSERT_TRUE(r.Open(buf, w.Length()));
  EXPECT_EQ(r.Owner(), 2);
  uint32_t f = 0;
  uint8_t n = 0;
  const uint8_t* p = nullptr;
  ASSERT_TRUE(r.Next(f, n, p));
  EXPECT_EQ(f, 0x234567u);
  EXPECT_EQ(n, 3);
  ASSERT_TRUE(r.Next(f, n, p));
  EXPECT_FALSE(r.Next(f, n, p));
  EXPECT_TRUE(r.Complete());
  // The count claims one more entry than the packet holds.
  buf[3] = 3;
  ASSERT_TRUE(r.Open(buf, w.Length()));
  while (r.Next(f, n, p)) {
  }
  EXPECT_FALSE(r.Complete());
  // An entry whose length runs past the end.
  ASSERT_TRUE(r.Open(buf, w.Length() - 5));
  // Five bytes less reach into the first entry's data, so already the first Next fails. Open still
  // succeeds, because it does not check the entries.
  EXPECT_FALSE(r.Next(f, n, p));
  EXPECT_FALSE(r.Open(buf, 3));

  SGPView gp;
  const uint32_t frames[2] = {4, 6};
  const size_t gl = WriteGP(buf, sizeof buf, 1, frames, 2);
  ASSERT_TRUE(ReadGP(buf, gl, gp));
  EXPECT_EQ(gp.Frame(1), 6u);
  EXPECT_FALSE(ReadGP(buf, gl - 1, gp));

  SFrameEntry e;
  e.player = 3;
  e.length = 2;
  e.frame = 77;
  const size_t dl = WriteDP(buf, sizeof buf, e);
  SFrameEntry back;
  ASSERT_TRUE(ReadDP(buf, dl, back));
  EXPECT_EQ(back.frame, 77u);
  EXPECT_FALSE(ReadDP(buf, dl - 1, back));
  uint8_t idx = 0;
  // WriteRD runs while the arguments are evaluated, so buf holds the whole packet for the next
  // line, which reads it again with length 8.
  EXPECT_FALSE(ReadRD(buf, WriteRD(buf, sizeof buf, 4) - 1, idx));
  EXPECT_TRUE(ReadRD(buf, 8, idx));
  EXPECT_EQ(idx, 4);

  // Entry command lists.
  CEntryCommands c;
  // Byte 0 is the command count, and the commands start at byte 4 as code, data size, data. The
  // size leaves out the two header bytes, so 26, 1, 'a' is one byte of data.
  const uint8_t list[] = {2, 0, 0, 0, 26, 1, 'a', 27, 0};
  ASSERT_TRUE(c.Open(list, sizeof list));
  uint8_t ch = 0, sz = 0;
  const uint8_t* bytes = nullptr;
  ASSERT_TRUE(c.Next(ch, sz, bytes));
  ASSERT_TRUE(c.Next(ch, sz, bytes));
  EXPECT_EQ(sz, 0);
  EXPECT_FALSE(c.Next(ch, sz, bytes));
  ASSERT_TRUE(c.Open(list, 6));  // second half cut
  c.Next(ch, sz, bytes);
  EXPECT_FALSE(c.Next(ch, sz, bytes));
  const uint8_t tooMany[] = {21, 0, 0, 0};
  EXPECT_FALSE(c.Open(tooMany, 4));
}

// Random and mutated packets into every receiver: nothing may crash or read
// out of bounds (the sanitizer build checks), and the match keeps running.
TEST(MatchPacketTest, ReceiversSurviveGarbage) {
  matchtest::FakeMatchNet net(99);
  net.Build(3);
  net.StartAll();
  CMatchComm& c = net.nodes[0]->comm;
  std::mt19937 rng(4);
  std::vector<std::vector<uint8_t>> seeds;
  {
    uint8_t b[match::kPacketSize];
    CSPWriter w;
    w.Begin(b, 1);
    const uint8_t d[8] = {1, 0, 0, 0, 26, 2, 'x', 'y'};
    w.Add(0, 8, d);
    w.Add(1, 0, nullptr);
    seeds.emplace_back(b, b + w.Length());
    const uint32_t f[3] = {0, 1, 2};
    seeds.emplace_back(b, b + WriteGP(b, sizeof b, 0, f, 3));
    SFrameEntry e;
    e.player = 1;
    seeds.emplace_back(b, b + WriteDP(b, sizeof b, e));
    seeds.emplace_back(b, b + WriteRD(b, sizeof b, 1));
  }
  struct NullHost : IRoomCommandHost {
    void SendRoomData(const uint8_t*, uint32_t) override {}
  } roomHost;
  CRoomCommandStream stream(&roomHost);
  // A start message, so that the stream takes the frame bundles among the garbage; outside a match
  // it ignores them.
  const uint8_t start[7] = {4, 0, 1, 0, 0, 0, 0};
  stream.OnRoomUserData(start, 7);
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> p = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < edits; ++k) {
      switch (rng() % 3) {
        case 0:
          // An empty packet has no byte to change, and the modulus would divide by zero.
          if (!p.empty()) p[rng() % p.size()] = static_cast<uint8_t>(rng());
          break;
        case 1: p.resize(rng() % (p.size() + 8)); break;
        default: p.push_back(static_cast<uint8_t>(rng())); break;
      }
    }
    c.OnMatchPacket(p.data(), static_cast<uint32_t>(p.size()), 101 + rng() % 2, 0);
    c.Update();
    std::vector<uint8_t> room = p;
    // The kind is set to 1 to 8 so that the garbage gets past the kind check to the code behind
    // it.
    if (!room.empty()) room[0] = static_cast<uint8_t>(1 + rng() % 8);
    stream.OnRoomUserData(room.data(), static_cast<uint32_t>(room.size()));
    stream.CountReceivedFrames();
    stream.DispatchFrameCommands();
  }
  EXPECT_EQ(c.GetState(), CMatchComm::kStarted);
}

}  // namespace
