/*
 * Drives the choice of a route to each player, direct on the local network, direct over the
 * internet or relayed by the server, and the pings and match data that then use it. No test opens
 * a socket or reads a clock: a fake host records what would be sent, packets are handed in with a
 * chosen source address, and the time is passed to each call. A route is settled either by an
 * answer packet or by UpdatePeers when a probe window runs out, so the order and times of these
 * calls matter.
 */
#include "net/lockstep/PeerRoutes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ByteOrder.h"

namespace {

constexpr int64_t F = 1000000;  // counter ticks per second (the engine clock's microseconds)

using Bytes = std::vector<uint8_t>;

struct Sent {
  std::string to;  // address text, or "tcp"
  uint16_t id;
  std::vector<uint8_t> body;
};

// UDP and server sends share one list, so the tests can check their order as well as their number.
struct FakeHost : IPeerRouteHost {
  std::vector<Sent> sent;
  int ready = 0;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> roomData;
  std::vector<int32_t> pingsSent;
  void SendPeerUdp(const CSockAddr& to, uint16_t id, const uint8_t* body, uint32_t length) override {
    // The body is copied because the tests look at it after the call has returned.
    sent.push_back({to.GetText(), id, std::vector<uint8_t>(body, body + length)});
  }
  void SendServerTcp(uint16_t id, const uint8_t* body, uint32_t length) override {
    sent.push_back({"tcp", id, std::vector<uint8_t>(body, body + length)});
  }
  void OnPeersReady() override { ++ready; }
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int) override {
    roomData.push_back({sender, std::vector<uint8_t>(data, data + length)});
  }
  void OnPeerPingSent(int32_t sequence, uint32_t) override { pingsSent.push_back(sequence); }
  int Count(uint16_t id) const {
    int n = 0;
    for (const Sent& s : sent) n += s.id == id;
    return n;
  }
};

// Both addresses are text with a port. With direct = 0 the player is relayed without being probed.
MOGPeerInfo Peer(uint32_t id, const char* local, const char* internet, uint8_t direct = 1) {
  MOGPeerInfo p;
  p.playerId = id;
  p.direct = direct;
  p.localAddress = CSockAddr(yb::net::WinSockAddr{});
  yb::net::WinSockAddr a{};
  yb::net::StringToAddress(local, a);
  p.localAddress = CSockAddr(a);
  yb::net::StringToAddress(internet, a);
  p.internetAddress = CSockAddr(a);
  return p;
}

CSockAddr Addr(const char* text) {
  yb::net::WinSockAddr a{};
  yb::net::StringToAddress(text, a);
  return CSockAddr(a);
}

std::vector<uint8_t> IdBody(uint32_t id) {
  std::vector<uint8_t> b(4);
  yb::StoreLE<uint32_t>(b.data(), id);
  return b;
}

// The host is declared before the routes, so it exists when they receive its address and is
// destroyed after them. Player 1 is the local player and is in the map too, so the send counts
// also show that nothing goes to ourselves.
struct PeerRoutesTest : ::testing::Test {
  FakeHost host;
  CPeerRoutes routes{&host};
  void SetUp() override {
    routes.SetLocalPlayerId(1);
    routes.SetPeerState(CPeerRoutes::kUdpReady);
    routes.AddPeer(Peer(1, "10.0.0.1:1977", "80.0.0.1:1977"));
    routes.AddPeer(Peer(2, "10.0.0.2:1977", "80.0.0.2:2000"));
  }
  // The arrival time is set only for ping returns, where it decides the result; the other packets
  // leave it at 0.
  void Receive(const char* from, uint16_t id, const std::vector<uint8_t>& body, int64_t now = 0) {
    routes.OnPeerUdp(Addr(from), id, body.data(), static_cast<uint32_t>(body.size()), now, F);
  }
};

TEST_F(PeerRoutesTest, ProbesOneSecondLocallyTenOnTheInternetThenRelays) {
  routes.UpdatePeers(0, F);  // step 0 -> 1, no probe yet
  EXPECT_EQ(host.sent.size(), 0u);
  // Nine polls, at 0.1 to 0.9 s, and each sends one local probe.
  for (int64_t t = F / 10; t < F; t += F / 10) routes.UpdatePeers(t, F);
  EXPECT_EQ(host.Count(CPeerRoutes::kMsgLocalProbe), 9);
  for (const Sent& s : host.sent) EXPECT_EQ(s.to, "10.0.0.2:1977");
  // A probe carries the sender's own id, so that the receiver can look up whom it came from.
  EXPECT_EQ(host.sent[0].body, IdBody(1));
  host.sent.clear();
  routes.UpdatePeers(F, F);  // window over: step 2, no probe in this call
  EXPECT_TRUE(host.sent.empty());
  // The internet window runs from 1 s, when step 2 began, to 11 s. The polls at 2 to 10 s send
  // nine probes, and the one at 11 s gives up and relays.
  for (int64_t t = 2 * F; t < 11 * F; t += F) routes.UpdatePeers(t, F);
  EXPECT_EQ(host.Count(CPeerRoutes::kMsgInternetProbe), 9);
  EXPECT_EQ(host.sent.back().to, "80.0.0.2:2000");
  routes.UpdatePeers(11 * F, F);
  EXPECT_EQ(routes.FindPeer(2)->route, CPeerRoutes::kRouteRelay);
  EXPECT_EQ(routes.GetPeerPing(2), CPeerRoutes::kPingRelayed);
  // A late answer does not change a route already set.
  Receive("80.0.0.2:2000", CPeerRoutes::kMsgInternetProbeOK, IdBody(2));
  EXPECT_EQ(routes.FindPeer(2)->route, CPeerRoutes::kRouteRelay);
  host.sent.clear();
  routes.UpdatePeers(12 * F, F);
  EXPECT_TRUE(host.sent.empty());  // relayed players are not probed or pinged
}

TEST_F(PeerRoutesTest, PlayerWithoutDirectFlagIsRelayedAtOnce) {
  routes.AddPeer(Peer(3, "10.0.0.3:1977", "80.0.0.3:1977", 0));
  routes.UpdatePeers(0, F);
  EXPECT_EQ(routes.FindPeer(3)->route, CPeerRoutes::kRouteRelay);
  EXPECT_EQ(routes.GetPeerPing(3), -2);
  // Forty polls over 20 s, well past both probe windows, so a probe to player 3 would have shown
  // up. Player 2 is probed meanwhile, so the list is not empty.
  for (int64_t t = 1; t < 20 * F; t += F / 2) routes.UpdatePeers(t, F);
  // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
  // when the text begins with this address.
  for (const Sent& s : host.sent) EXPECT_NE(s.to.rfind("10.0.0.3", 0), 0u) << s.to;
  for (const Sent& s : host.sent) EXPECT_NE(s.to.rfind("80.0.0.3", 0), 0u) << s.to;
}

TEST_F(PeerRoutesTest, ProbeAnswersSetTheRouteAndPingsFollowIt) {
  routes.UpdatePeers(0, F);
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbeOK, IdBody(2));
  EXPECT_EQ(routes.FindPeer(2)->route, CPeerRoutes::kRouteLocal);
  // The first answer decides: this one comes second and does not replace the local route.
  Receive("80.0.0.2:2000", CPeerRoutes::kMsgInternetProbeOK, IdBody(2));
  EXPECT_EQ(routes.FindPeer(2)->route, CPeerRoutes::kRouteLocal);
  host.sent.clear();
  // The first poll after the route is set sends a ping at once, and the interval counts from
  // there.
  routes.UpdatePeers(10, F);
  ASSERT_EQ(host.Count(CPeerRoutes::kMsgPing), 1);
  const Sent& ping = host.sent.back();
  EXPECT_EQ(ping.to, "10.0.0.2:1977");
  // The body holds the send time at 8, a value at 16 that is -1 while nothing has been measured,
  // and the sequence number at 20.
  ASSERT_EQ(ping.body.size(), 24u);
  EXPECT_EQ(yb::LoadLE<int64_t>(ping.body.data() + 8), 10);
  EXPECT_EQ(yb::LoadLE<int32_t>(ping.body.data() + 16), -1);
  EXPECT_EQ(yb::LoadLE<int32_t>(ping.body.data() + 20), 1);
  EXPECT_EQ(host.pingsSent, std::vector<int32_t>{1});
  // The last ping left at 10, so the next is due 3 s later. This poll comes one tick before that
  // moment and the next one a tick after it.
  routes.UpdatePeers(10 + 3 * F - 1, F);  // factor 3 in peer state 1
  EXPECT_EQ(host.Count(CPeerRoutes::kMsgPing), 1);
  routes.UpdatePeers(10 + 3 * F + 1, F);
  EXPECT_EQ(host.Count(CPeerRoutes::kMsgPing), 2);
}

TEST_F(PeerRoutesTest, PingIsHalfTheRoundTripPlusThreeSecondsPerNewerPing) {
  routes.AddPeer(Peer(3, "10.0.0.3:1977", "80.0.0.3:1977"));
  // Probe answers are taken even before the first poll, so both players have a route when the ping
  // goes out.
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbeOK, IdBody(2));
  Receive("10.0.0.3:1977", CPeerRoutes::kMsgLocalProbeOK, IdBody(3));
  routes.UpdatePeers(1000, F);  // ping 1 to both
  // Builds a ping return by hand. The difference between now and the echoed sentAt is the round
  // trip, so any delay can be staged without waiting.
  auto echo = [&](uint32_t from, const char* addr, int32_t seq, int64_t sentAt, int64_t now) {
    std::vector<uint8_t> b(24, 0);
    yb::StoreLE<uint32_t>(b.data(), from);
    yb::StoreLE<int64_t>(b.data() + 8, sentAt);
    yb::StoreLE<int32_t>(b.data() + 20, seq);
    Receive(addr, CPeerRoutes::kMsgPingReturn, b, now);
  };
  echo(2, "10.0.0.2:5555", 1, 1000, 1000 + 60000);  // another port of the host: not the player
  EXPECT_EQ(routes.GetPeerPing(2), CPeerRoutes::kPingUnmeasured);
  echo(2, "10.0.0.2:1977", 1, 1000, 1000 + 80000);  // 80 ms round trip
  EXPECT_EQ(routes.GetPeerPing(2), 40);
  // 4 s is past the 3 s interval, so this poll pings again.
  routes.UpdatePeers(1000 + 4 * F, F);  // ping 2 to both
  // This return answers ping 1 while ping 2 is already out: 80 ms / 2 = 40, plus 3000 for the one
  // newer ping, gives 3040. A player who answers late thus shows a high ping even if the round
  // trip itself was short.
  echo(3, "10.0.0.3:1977", 1, 1000, 1000 + 80000);
  EXPECT_EQ(routes.GetPeerPing(3), 3040);
}

TEST_F(PeerRoutesTest, AnswersProbesAndPingsOnlyFromKnownAddresses) {
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbe, IdBody(2));
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].id, CPeerRoutes::kMsgLocalProbeOK);
  EXPECT_EQ(host.sent[0].to, "10.0.0.2:1977");
  EXPECT_EQ(host.sent[0].body, IdBody(1));
  Receive("80.0.0.2:2000", CPeerRoutes::kMsgInternetProbe, IdBody(2));
  EXPECT_EQ(host.sent.back().to, "80.0.0.2:2000");
  host.sent.clear();
  // Eight packets follow. Each must be counted as dropped and get no answer, and the empty probe
  // answer must not set a route.
  const uint32_t dropped = routes.DroppedCount();
  Receive("10.9.9.9:1977", CPeerRoutes::kMsgLocalProbe, IdBody(2));      // unknown address
  Receive("10.0.0.2:1978", CPeerRoutes::kMsgLocalProbe, IdBody(2));      // the player's host, another port
  Receive("80.0.0.2:7", CPeerRoutes::kMsgInternetProbe, IdBody(2));      // its NAT, another port
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbe, IdBody(77));     // unknown player
  Receive("10.0.0.1:1977", CPeerRoutes::kMsgLocalProbe, IdBody(1));      // ourselves
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbe, {2, 0});         // short
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbeOK, {});          // empty
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgPing, IdBody(2));            // ping shorter than 24
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(routes.DroppedCount(), dropped + 8);
  EXPECT_EQ(routes.FindPeer(2)->route, CPeerRoutes::kRouteUnknown);
  // A ping is answered on the route, with the values echoed.
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbeOK, IdBody(2));
  std::vector<uint8_t> ping(24, 0);
  yb::StoreLE<uint32_t>(ping.data(), 2);
  // Each byte gets its own value, so a field copied from the wrong place would show. Bytes 4 to 7
  // are not compared.
  for (int i = 8; i < 24; ++i) ping[i] = static_cast<uint8_t>(i);
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgPing, ping);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].id, CPeerRoutes::kMsgPingReturn);
  // The id is not echoed: the return names us, its sender.
  EXPECT_EQ(yb::LoadLE<uint32_t>(host.sent[0].body.data()), 1u);
  EXPECT_TRUE(std::equal(ping.begin() + 8, ping.end(), host.sent[0].body.begin() + 8));
}

TEST_F(PeerRoutesTest, ReadinessWaitsForEveryRouteAndAnEmptyRoomIsReady) {
  // The call only notes the request and enters the waiting state. OnPeersReady comes from the
  // UpdatePeers call that finds no route missing.
  routes.StartGameWhenPeersReady(true);
  EXPECT_EQ(host.ready, 0);  // waits for the next poll
  EXPECT_EQ(routes.GetPeerState(), CPeerRoutes::kWaitingForRoutes);
  routes.UpdatePeers(0, F);
  EXPECT_EQ(host.ready, 0);
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbeOK, IdBody(2));
  routes.UpdatePeers(1, F);
  EXPECT_EQ(host.ready, 1);
  EXPECT_EQ(routes.GetPeerState(), CPeerRoutes::kPeersReady);

  FakeHost h2;
  CPeerRoutes alone(&h2);
  alone.SetLocalPlayerId(1);
  alone.SetPeerState(CPeerRoutes::kUdpReady);
  alone.AddPeer(Peer(1, "10.0.0.1:1977", "80.0.0.1:1977"));  // only the local player
  alone.StartGameWhenPeersReady(true);
  // The local player needs no route, so the first poll finds nothing to wait for.
  alone.UpdatePeers(0, F);
  EXPECT_EQ(h2.ready, 1);
  alone.UpdatePeers(1, F);
  EXPECT_EQ(alone.GetPeerState(), CPeerRoutes::kUdpReady);  // and back to 1 after the start

  FakeHost h3;
  CPeerRoutes noUdp(&h3);
  noUdp.SetPeerState(CPeerRoutes::kUdpUnavailable);
  // Without UDP there are no routes to wait for, so the host is told inside the call itself,
  // whatever the flag says.
  noUdp.StartGameWhenPeersReady(true);
  EXPECT_EQ(h3.ready, 1);
  noUdp.StartGameWhenPeersReady(false);
  EXPECT_EQ(h3.ready, 2);
}

TEST_F(PeerRoutesTest, MatchDataTravelsOnTheRouteAndComesBackWhole) {
  routes.AddPeer(Peer(3, "10.0.0.3:1977", "80.0.0.3:1977", 0));
  routes.UpdatePeers(0, F);                                                 // 3 is relayed
  Receive("80.0.0.2:2000", CPeerRoutes::kMsgInternetProbeOK, IdBody(2));  // 2 on the internet route
  host.sent.clear();
  const std::string text = "SP match packet";
  // The last argument is the number of copies on a direct route: player 2 gets two packets, while
  // the relayed player 3 gets one, since TCP needs no second copy.
  ASSERT_TRUE(routes.SendMatchData(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()), 2));
  ASSERT_EQ(host.sent.size(), 3u);
  EXPECT_EQ(host.Count(CPeerRoutes::kMsgInternetRoomData), 2);
  EXPECT_EQ(host.sent[0].to, "80.0.0.2:2000");
  const Sent& relay = host.sent[2];
  EXPECT_EQ(relay.to, "tcp");
  EXPECT_EQ(relay.id, CPeerRoutes::kMsgRelaySend);
  // The relay body has the sender at 0, the receiver at 4, a zero word at 8 and then the packed
  // data.
  EXPECT_EQ(yb::LoadLE<uint32_t>(relay.body.data()), 1u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(relay.body.data() + 4), 3u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(relay.body.data() + 8), 0u);

  // The receiving side: player 2's client knows us as 10.0.0.1 / 80.0.0.1.
  FakeHost h2;
  CPeerRoutes other(&h2);
  // This side is never polled and has no route yet. Room data is accepted on the sender id and the
  // source address, so a player may send before the receiver has finished probing.
  other.SetLocalPlayerId(2);
  other.AddPeer(Peer(1, "10.0.0.1:1977", "80.0.0.1:1977"));
  other.AddPeer(Peer(3, "10.0.0.3:1977", "80.0.0.3:1977"));
  const auto& data = host.sent[0].body;
  other.OnPeerUdp(Addr("80.0.0.1:1977"), CPeerRoutes::kMsgInternetRoomData, data.data(),
                  static_cast<uint32_t>(data.size()), 0, F);
  ASSERT_EQ(h2.roomData.size(), 1u);
  EXPECT_EQ(h2.roomData[0].first, 1u);
  EXPECT_EQ(std::string(h2.roomData[0].second.begin(), h2.roomData[0].second.end()), text);
  // The same data from an address not known for player 1, or naming player 3 from 1's address: dropped.
  other.OnPeerUdp(Addr("66.6.6.6:1977"), CPeerRoutes::kMsgInternetRoomData, data.data(),
                  static_cast<uint32_t>(data.size()), 0, F);
  other.OnPeerUdp(Addr("80.0.0.1:40000"), CPeerRoutes::kMsgInternetRoomData, data.data(),  // its host, another port
                  static_cast<uint32_t>(data.size()), 0, F);
  // Player 3 is in the room too, so the id is a known one; the packet fails because the source
  // address belongs to player 1.
  std::vector<uint8_t> spoof = data;
  yb::StoreLE<uint32_t>(spoof.data(), 3);
  other.OnPeerUdp(Addr("80.0.0.1:1977"), CPeerRoutes::kMsgInternetRoomData, spoof.data(),
                  static_cast<uint32_t>(spoof.size()), 0, F);
  // A stream that does not inflate.
  std::vector<uint8_t> broken = data;
  // A zlib stream ends with a four-byte checksum. With three bytes gone the end is never reached,
  // and the packet is dropped although the packed text is all there.
  broken.resize(broken.size() - 3);
  other.OnPeerUdp(Addr("80.0.0.1:1977"), CPeerRoutes::kMsgInternetRoomData, broken.data(),
                  static_cast<uint32_t>(broken.size()), 0, F);
  EXPECT_EQ(h2.roomData.size(), 1u);
  // Relayed: the server names the sender; only players of the room count.
  std::vector<uint8_t> relayed(relay.body.begin() + 8, relay.body.end());
  yb::StoreLE<uint32_t>(relayed.data(), 1);
  other.OnRelayedMatchData(relayed.data(), static_cast<uint32_t>(relayed.size()));
  ASSERT_EQ(h2.roomData.size(), 2u);
  yb::StoreLE<uint32_t>(relayed.data(), 99);
  other.OnRelayedMatchData(relayed.data(), static_cast<uint32_t>(relayed.size()));
  // Three bytes cannot hold the sender id.
  other.OnRelayedMatchData(relayed.data(), 3);
  EXPECT_EQ(h2.roomData.size(), 2u);
}

TEST_F(PeerRoutesTest, EveryPacketIsAWholeZlibStreamThatUncompressReads) {
  Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalProbeOK, IdBody(2));
  // The noisy form hardly compresses. The other is a run of 'a' with a different letter at every
  // seventh place, which compresses well.
  auto text = [](size_t n, bool noisy) {
    std::string t(n, 'a');
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
      x = x * 214013u + 2531011u;
      if (noisy || i % 7 == 0) t[i] = static_cast<char>(noisy ? (x >> 16) : ('b' + i % 20));
    }
    return t;
  };
  // The sizes go up and down and the second round repeats them, so state left over from one packet
  // would spoil a later one.
  const std::string cases[] = {text(1, false),   text(40, false), text(1024, false), text(1024, true),
                               text(3000, false), text(40, false), text(60000, false)};
  for (int round = 0; round < 2; ++round) {  // the streams are reused
    for (const std::string& t : cases) {
      SCOPED_TRACE(t.size());
      host.sent.clear();
      ASSERT_TRUE(routes.SendMatchDataTo(2, reinterpret_cast<const uint8_t*>(t.data()), static_cast<uint32_t>(t.size())));
      ASSERT_EQ(host.sent.size(), 1u);
      const Bytes& body = host.sent[0].body;
      std::vector<uint8_t> out(65536);
      uLongf n = out.size();
      // The first four bytes are the sender id, so the stream starts at offset 4.
      ASSERT_EQ(uncompress(out.data(), &n, body.data() + 4, static_cast<uLong>(body.size() - 4)), Z_OK);
      EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(n)), t);
      // Match-sized packets compress as tightly as the one-shot call does.
      std::vector<uint8_t> theirs(4 + compressBound(static_cast<uLong>(t.size())));
      uLongf m = theirs.size() - 4;
      compress(theirs.data() + 4, &m, reinterpret_cast<const Bytef*>(t.data()), static_cast<uLong>(t.size()));
      // Up to 1024 bytes the result may be at most four bytes longer than that of compress; larger
      // packets only have to unpack correctly.
      if (t.size() <= 1024) {
        EXPECT_LE(body.size() - 4, m + 4);
      }
      // And the one-shot call's streams are read back.
      yb::StoreLE<uint32_t>(theirs.data(), 2);
      theirs.resize(4 + m);
      host.roomData.clear();
      Receive("10.0.0.2:1977", CPeerRoutes::kMsgLocalRoomData, theirs);
      ASSERT_EQ(host.roomData.size(), 1u);
      EXPECT_EQ(host.roomData[0].second.size(), t.size());
    }
  }
}

TEST_F(PeerRoutesTest, SendToOnePlayer) {
  const uint8_t b[3] = {1, 2, 3};
  EXPECT_FALSE(routes.SendMatchDataTo(1, b, 3));  // ourselves
  EXPECT_FALSE(routes.SendMatchDataTo(9, b, 3));  // not in the room
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(routes.SendMatchDataTo(2, b, 3));   // route unknown yet: relayed
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].id, CPeerRoutes::kMsgRelaySend);
}

TEST_F(PeerRoutesTest, PeerListsAreReadWithinTheirBodies) {
  // A header of 8 bytes with the count at 4, then entries of 44 bytes: direct flag at 0, id at 4,
  // local address text at 8 and port at 24, internet address text at 26 and port at 42. The
  // vector's zeros end the texts, which are copied without a terminator.
  std::vector<uint8_t> list(8 + 2 * 44, 0);
  list[4] = 2;
  for (int i = 0; i < 2; ++i) {
    uint8_t* e = list.data() + 8 + 44 * i;
    e[0] = 1;
    yb::StoreLE<uint32_t>(e + 4, 10 + i);
    std::memcpy(e + 8, "192.168.1.5", 11);
    yb::StoreLE<uint16_t>(e + 24, 1977);
    std::memcpy(e + 26, "203.0.113.9", 11);
    yb::StoreLE<uint16_t>(e + 42, 3000 + i);
  }
  routes.SetPeerList(list.data(), static_cast<uint32_t>(list.size()));
  // The list replaces the map: players 1 and 2 of the fixture are gone.
  ASSERT_EQ(routes.Peers().size(), 2u);
  EXPECT_EQ(routes.FindPeer(11)->internetAddress.GetText(), "203.0.113.9:3001");
  EXPECT_EQ(routes.FindPeer(10)->localAddress.GetText(), "192.168.1.5:1977");
  // A count past the end leaves the map as it was.
  list[4] = 3;
  // Three entries would need 8 + 3 * 44 = 140 bytes, but the body has 96.
  routes.SetPeerList(list.data(), static_cast<uint32_t>(list.size()));
  EXPECT_EQ(routes.Peers().size(), 2u);
  // A name instead of a dotted address is not looked up.
  std::vector<uint8_t> join(49, 0);
  yb::StoreLE<uint32_t>(join.data() + 8, 12);
  std::memcpy(join.data() + 12, "example.invalid", 15);
  // The player is still added, only with a zero address.
  routes.AddPeer(join.data(), static_cast<uint32_t>(join.size()));
  EXPECT_EQ(routes.FindPeer(12)->localAddress.GetSocketAddress().addrBE, 0u);
  routes.AddPeer(join.data(), 48);  // short
  EXPECT_EQ(routes.Peers().size(), 3u);
  EXPECT_EQ(routes.GetPeerPing(1), 0);  // the local player, even when not in the map
  EXPECT_EQ(routes.GetPeerPing(77), -3);
}

}  // namespace
