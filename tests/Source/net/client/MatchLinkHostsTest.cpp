/*
 * Checks that peer messages sent through the routes come out on the connection as UDP for a
 * local-route peer and TCP for a relayed one. A recording connection stands in for the network, so
 * nothing is really sent. The second test drives the same chain from the match host down and also
 * checks its scene callback.
 */
#include "net/client/MatchLinkHosts.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/transport/NetConnection.h"

namespace {

struct RecordingConnection : CNetConnection {
  std::vector<std::pair<std::string, uint16_t>> udp;
  std::vector<uint16_t> tcp;
  // Shared by both overrides in call order, so an index here matches neither udp nor tcp once the
  // two are mixed.
  std::vector<uint32_t> sizes;
  bool SendUdp(const CSockAddr& to, const CNetMessage& m) override {
    udp.push_back({to.GetText(), m.id});
    sizes.push_back(m.size);
    return true;
  }
  void Send(const CNetMessage& m) override {
    tcp.push_back(m.id);
    sizes.push_back(m.size);
  }
};

TEST(MatchLinkHostsTest, PeerMessagesLeaveOnTheConnection) {
  RecordingConnection c;
  // Built from a pointer to c, as routes is from host; this declaration order destroys the users
  // first.
  CPeerConnectionHost host(&c);
  CPeerRoutes routes(&host);
  routes.SetLocalPlayerId(1);
  MOGPeerInfo udpPeer;
  udpPeer.playerId = 2;
  udpPeer.route = CPeerRoutes::kRouteLocal;
  udpPeer.localAddress = CSockAddr(yb::net::MakeAddr(10, 0, 0, 2, 1977));
  routes.AddPeer(udpPeer);
  MOGPeerInfo relayed;
  relayed.playerId = 3;
  relayed.route = CPeerRoutes::kRouteRelay;
  routes.AddPeer(relayed);
  const uint8_t packet[6] = {'S', 'P', 0, 0, 0, 0};
  ASSERT_TRUE(routes.SendMatchData(packet, sizeof packet, 1));
  ASSERT_EQ(c.udp.size(), 1u);
  EXPECT_EQ(c.udp[0].first, "10.0.0.2:1977");
  EXPECT_EQ(c.udp[0].second, CPeerRoutes::kMsgLocalRoomData);
  ASSERT_EQ(c.tcp.size(), 1u);
  EXPECT_EQ(c.tcp[0], CPeerRoutes::kMsgRelaySend);
  // Relies on the UDP send coming first: sizes[0] is peer 2, sizes[1] peer 3.
  EXPECT_EQ(c.sizes[1], c.sizes[0] + 8);  // the relay header is 8 bytes longer
}

TEST(MatchLinkHostsTest, MatchCommHostForwardsToTheRoutes) {
  RecordingConnection c;
  CPeerConnectionHost peerHost(&c);
  CPeerRoutes routes(&peerHost);
  MOGPeerInfo p;
  p.playerId = 2;
  p.route = CPeerRoutes::kRouteRelay;
  routes.AddPeer(p);
  int scenes = 0;
  CMatchCommClientHost host(nullptr, &routes, [&] { ++scenes; });
  const uint8_t d[4] = {'G', 'P', 0, 0};
  host.SendMatchDataTo(2, d, 4);
  host.SendMatchDataTo(5, d, 4);  // not in the room
  EXPECT_EQ(c.tcp.size(), 1u);
  host.OnSceneUpdate();
  EXPECT_EQ(scenes, 1);
  EXPECT_EQ(host.GetLocalIndex(0), 0u);  // no game-level client
  EXPECT_EQ(host.GetLocalPlayerId(), 0u);
}

}  // namespace
