/*
 * Exercises the room command stream in both directions. Going out, commands leave one by one
 * outside a match, but are collected in a batch with frame markers during one. Coming in,
 * OnRoomUserData takes the frame bundles, CountReceivedFrames tells how many frames are ready with
 * all members evened out, and DispatchFrameCommands hands one frame at a time to the handlers. A
 * fake host records the sent messages and turns its events into text, so one comparison covers
 * their kind, order and value.
 */
#include "net/lockstep/RoomCommandStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ByteOrder.h"
#include "net/lockstep/FramePacer.h"
#include "net/lockstep/MatchRandom.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Host : IRoomCommandHost {
  std::vector<Bytes> sent;
  std::vector<std::string> events;
  bool freeSeats[6] = {true, true, true, true, true, true};
  void SendRoomData(const uint8_t* d, uint32_t n) override { sent.emplace_back(d, d + n); }
  void OnRoomMessage(int8_t s, const uint8_t* t, uint8_t n) override {
    events.push_back("msg " + std::to_string(s) + " " + std::string(reinterpret_cast<const char*>(t), n));
  }
  void OnGameInit(uint32_t v) override { events.push_back("init " + std::to_string(v)); }
  void OnGameStart(uint8_t p) override { events.push_back("start " + std::to_string(p)); }
  void OnGameResult(const uint8_t*, uint32_t n) override { events.push_back("result " + std::to_string(n)); }
  void OnGamePlayerLoaded(int8_t s) override { events.push_back("loaded " + std::to_string(s)); }
  void UpdateSeats(const uint8_t* e) override { events.push_back("seats " + std::to_string(e[0])); }
  void NotifyRoomJoined() override { events.push_back("joined"); }
  bool IsSeatFree(int seat) override { return freeSeats[seat]; }
};

struct Recorder : CRoomCommandHandler {
  explicit Recorder(uint8_t c) : CRoomCommandHandler(c) {}
  std::vector<std::string> calls;
  void OnCommand(int slot, const uint8_t* data, uint32_t length) override {
    // A command without data arrives with a null pointer, so it is recorded as "-" and no string
    // is built from it.
    calls.push_back(std::to_string(slot) + ":" + (data ? std::string(reinterpret_cast<const char*>(data), length) : "-"));
  }
};

// A room command as bytes.
Bytes Cmd(uint8_t c, const std::string& data = "") {
  // The length byte counts the two header bytes too: Cmd(30, "a") is 30, 3, 'a'.
  Bytes b{c, static_cast<uint8_t>(data.size() + 2)};
  b.insert(b.end(), data.begin(), data.end());
  return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The frame marker, command 0 without data. It opens a frame, and the commands up to the next
// marker belong to that frame.
const Bytes M = {0, 2};

// A frame bundle: per member, one group of commands.
Bytes Bundle(std::initializer_list<std::pair<int, Bytes>> groups) {
  Bytes b{2, 0};
  for (const auto& [member, cmds] : groups) {
    b.push_back(1);  // one group
    b.push_back(static_cast<uint8_t>(member));
    // The size of the commands alone, low byte first, without the four bytes in front of them.
    b.push_back(static_cast<uint8_t>(cmds.size() & 0xFF));
    b.push_back(static_cast<uint8_t>(cmds.size() >> 8));
    b.insert(b.end(), cmds.begin(), cmds.end());
  }
  return b;
}

// The stream keeps pointers to the host, the generator and the pacer, so these are declared first
// and outlive it.
struct RoomCommandStreamTest : ::testing::Test {
  Host host;
  CMatchRandom random;
  CFramePacer pacer{nullptr};
  CRoomCommandStream s{&host};
  void SetUp() override {
    s.SetRandom(&random);
    s.SetPacer(&pacer);
    s.SetPackFrames(3);
    pacer.SetTuning(3, 0, 0.7f);
  }
  void Data(const Bytes& b) { s.OnRoomUserData(b.data(), static_cast<uint32_t>(b.size())); }
  void StartMatch(uint8_t p2p = 0) {
    // Kind 4, a zero, the seed with its low byte first, so 0x44332211, then the peer-to-peer flag.
    Bytes d = {4, 0, 0x11, 0x22, 0x33, 0x44, p2p};
    Data(d);
  }
  void Poll() {  // the room-command part of one pacing step
    // Flushing before marking keeps the next frame's marker out of the message that leaves.
    s.FlushRoomCommands();
    s.MarkFrame();
  }
};

TEST_F(RoomCommandStreamTest, OutsideAMatchEachCommandLeavesAlone) {
  s.SendLoadingProgress(0x01020304, 7);
  ASSERT_EQ(host.sent.size(), 1u);
  // Length 10 is the 2 header bytes plus two 4-byte numbers, each low byte first.
  EXPECT_EQ(host.sent[0], (Bytes{9, 10, 4, 3, 2, 1, 7, 0, 0, 0}));
  s.SendChangePlayerCount(4);
  EXPECT_EQ(host.sent[1], (Bytes{18, 3, 4}));
  const std::string big(254, 'x');
  // 254 data bytes and 2 header bytes make 256, one more than the length byte can hold; 253 is the
  // most that fits.
  EXPECT_FALSE(s.PushRoomCommand(30, reinterpret_cast<const uint8_t*>(big.data()), 254));  // would wrap
  EXPECT_TRUE(s.PushRoomCommand(30, reinterpret_cast<const uint8_t*>(big.data()), 253));
  EXPECT_EQ(host.sent.size(), 3u);
  EXPECT_EQ(host.sent[2][1], 255);
}

TEST_F(RoomCommandStreamTest, MatchStartSeedsAndMarksTheFirstFrame) {
  StartMatch();
  EXPECT_EQ(random.GetSeed(), 0x44332211u);
  EXPECT_TRUE(s.IsMatchRunning());
  EXPECT_EQ(s.FramesPerSend(), 3u);
  EXPECT_EQ(s.Batch(), M);
  EXPECT_EQ(host.events, std::vector<std::string>{"start 0"});
  EXPECT_EQ(pacer.Delay(), 3u);
  EXPECT_EQ(pacer.Window(), 6u);
  // Set-up and start are ignored during the match: the seed stays.
  Data({3, 0, 9, 9, 9, 9, 1, 0, 0, 0});
  StartMatch();
  EXPECT_EQ(random.GetSeed(), 0x44332211u);
  EXPECT_EQ(host.events.size(), 1u);
}

TEST_F(RoomCommandStreamTest, MarkersAloneAreNeverSent) {
  StartMatch(1);  // peer to peer: flushed every frame
  for (int i = 0; i < 5; ++i) Poll();
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(s.FrameCounter(), 5);
}

TEST_F(RoomCommandStreamTest, CommandsOfThreeFramesLeaveInOneMessage) {
  StartMatch();  // frames per send 3
  for (char c : std::string("abc")) {
    s.PushRoomCommand(30, reinterpret_cast<const uint8_t*>(&c), 1);
    // The first two polls hold the batch back. The third sends it, and only then does MarkFrame
    // open the next batch.
    Poll();
  }
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], Cat({M, Cmd(30, "a"), M, Cmd(30, "b"), M, Cmd(30, "c")}));
  EXPECT_EQ(s.Batch(), M);  // the next frame's marker
}

TEST_F(RoomCommandStreamTest, BundlesAreSplitPerMemberAndEqualised) {
  StartMatch();
  Recorder r26(26);
  s.RegisterCommandHandler(&r26);
  // Member 0 has three frames and member 1 only one, so member 1 gets two empty frames and the
  // silent slots three each. That keeps all six in step, as each dispatch takes one frame from
  // every slot.
  Data(Bundle({{0, Cat({M, Cmd(26, "x"), M, M})}, {1, Cat({M, Cmd(26, "y")})}}));
  EXPECT_EQ(s.CountReceivedFrames(), 3u);
  for (int m = 0; m < 6; ++m) EXPECT_EQ(s.ReceivedFrames(m), 3u) << m;  // 1 and the empty slots padded
  s.DispatchFrameCommands();
  EXPECT_EQ(r26.calls, (std::vector<std::string>{"0:x", "1:y"}));
  s.DispatchFrameCommands();
  s.DispatchFrameCommands();
  EXPECT_EQ(r26.calls.size(), 2u);
  for (int m = 0; m < 6; ++m) EXPECT_EQ(s.ReceivedFrames(m), 0u);
  // An empty queue yields an empty frame.
  s.DispatchFrameCommands();
  EXPECT_EQ(s.CountReceivedFrames(), 0u);
}

TEST_F(RoomCommandStreamTest, AtMostPackFramesMarkersPerMemberAndBundle) {
  StartMatch();
  Recorder r27(27);
  s.RegisterCommandHandler(&r27);
  // Five markers, but the pack size is 3, so the fourth and fifth are dropped and "late" joins the
  // third frame.
  Data(Bundle({{2, Cat({M, M, M, M, Cmd(27, "late"), M})}}));
  EXPECT_EQ(s.CountReceivedFrames(), 3u);
  EXPECT_EQ(s.ReceivedFrames(2), 3u);
  for (int i = 0; i < 3; ++i) s.DispatchFrameCommands();
  // The commands between the dropped markers were still queued, in the last frame kept.
  EXPECT_EQ(r27.calls, std::vector<std::string>{"2:late"});
}

TEST_F(RoomCommandStreamTest, MalformedBundlesAreDroppedWhole) {
  StartMatch();
  // The bytes are 2, 0, the group header 1, 0, 5, 0 and the commands 0, 2, 26, 3, 'q'. So index 4
  // below is the low byte of the size, and five pop_back calls remove exactly the commands.
  const Bytes good = Bundle({{0, Cat({M, Cmd(26, "q")})}});
  std::vector<Bytes> bad;
  bad.push_back(Bundle({{0, Cat({M, Bytes{26, 1, 'q'}})}}));  // length byte below 2
  bad.push_back(Bundle({{6, M}}));                               // member slot 6
  Bytes past = good;
  past[4] = 40;  // group length past the end
  bad.push_back(past);
  bad.push_back(Bundle({{0, Cat({M, Bytes{26, 9, 'q'}})}}));  // command past its group
  Bytes cut = good;
  cut.pop_back();
  cut.pop_back();
  cut.pop_back();
  cut.pop_back();
  cut.pop_back();  // a header without its group
  bad.push_back(cut);
  for (const Bytes& b : bad) {
    Data(b);
    EXPECT_EQ(s.CountReceivedFrames(), 0u);
  }
  EXPECT_EQ(s.DroppedBundles(), bad.size());
  // The marker ahead of a broken command was valid, yet it must not be queued either, or that
  // member would gain a frame.
  for (int m = 0; m < 6; ++m) EXPECT_EQ(s.QueuedCommands(m), 0u);
  Data(good);
  EXPECT_EQ(s.CountReceivedFrames(), 1u);
}

TEST_F(RoomCommandStreamTest, RoomDataKindsOutsideAMatch) {
  // 0xFE is read as a signed slot number, -2.
  Data({1, 0, 0xFE, 'h', 'i'});
  Data({3, 0, 1, 0, 0, 0, 42, 0, 0, 0});
  EXPECT_EQ(random.GetSeed(), 1u);
  Bytes seats(50, 0);
  seats[0] = 5;
  // The host gets the data behind the two-byte header, so this is the first byte it sees.
  seats[2] = 3;
  Data(seats);
  Data({6, 0});
  Data({7, 0, 1, 2, 3});
  Data({8, 0, 2});
  Data({9, 0, 1});  // unknown kind
  Data({2, 0, 0, 1, 2, 0, 0, 2});  // a bundle outside a match is ignored
  Data({3, 0, 1});                 // too short
  EXPECT_EQ(host.events, (std::vector<std::string>{"msg -2 hi", "init 42", "seats 3", "joined", "result 3", "loaded 2"}));
  EXPECT_EQ(s.QueuedBundles(), 0u);
}

TEST_F(RoomCommandStreamTest, HandlersAboveTwentyFiveOnlyAndTheLaterWins) {
  StartMatch();
  Recorder a(26), b(26), low(25);
  s.RegisterCommandHandler(&a);
  s.RegisterCommandHandler(&b);
  s.RegisterCommandHandler(&low);
  Data(Bundle({{0, Cat({M, Cmd(26), Cmd(25, "z"), Cmd(26, "d")})}}));
  s.CountReceivedFrames();
  s.DispatchFrameCommands();
  EXPECT_TRUE(a.calls.empty());
  EXPECT_TRUE(low.calls.empty());
  EXPECT_EQ(b.calls, (std::vector<std::string>{"0:-", "0:d"}));
}

TEST_F(RoomCommandStreamTest, ReadyAndSeatRequests) {
  s.SendReady(2, 0);
  s.SendReady(2, 1);   // already ready
  s.SendReady(-1, 0);  // no seat
  s.SendUnready(2, 1);
  s.SendUnready(2, 0);  // not ready
  s.SendUnready(2, 2);  // flag not exactly 1
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[0], Cmd(12));
  EXPECT_EQ(host.sent[1], Cmd(13));
  host.sent.clear();
  EXPECT_EQ(CRoomCommandStream::MapSeat(2, 16), 1);
  EXPECT_EQ(CRoomCommandStream::MapSeat(1, 16), -1);
  EXPECT_EQ(CRoomCommandStream::MapSeat(4, 19), 2);
  EXPECT_EQ(CRoomCommandStream::MapSeat(4, 3), 4);
  // A mapped seat of -1 must be turned down before the host is asked, since IsSeatFree indexes its
  // array with the seat.
  EXPECT_FALSE(s.RequestMoveSeat(1, 16, 0, 0));  // mapped -1
  EXPECT_TRUE(s.RequestMoveSeat(2, 16, 0, 0));
  // The message carries the mapped seat 1, not the 2 that was passed in.
  EXPECT_EQ(host.sent.back(), (Bytes{11, 4, 1, 0}));
  host.freeSeats[3] = false;
  EXPECT_FALSE(s.RequestMoveSeat(3, 1, 0, 0));   // taken
  EXPECT_FALSE(s.RequestMoveSeat(4, 1, 0, -1));  // no local slot
  EXPECT_EQ(host.sent.size(), 1u);
}

TEST_F(RoomCommandStreamTest, GameEndLeavesAtOnce) {
  StartMatch();
  s.SendGameEnd();
  EXPECT_FALSE(s.IsMatchRunning());
  // No poll is needed, and the marker waiting in the batch is not part of the message.
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], Cmd(10));
}

}  // namespace
