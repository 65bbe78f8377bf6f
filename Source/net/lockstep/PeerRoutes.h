#pragma once
// CPeerRoutes: the routes to the other players of a room and the match data
// sent on them. Each player (from the server's peer list) is probed on its
// local address for about a second, then on its internet address for ten
// seconds; the first answer sets its route, and a player that answers
// neither, or that the server marks as not directly reachable, is relayed
// through the TCP server. Directly routed players are pinged. Match data is
// compressed with zlib and sent on each player's route.
//
// Received datagrams are checked before anything trusts them: the player
// they name must be in the peer map and the datagram must come from one of
// the two endpoints (address and port) the server gave for that player;
// anything else is dropped. Relayed match data must name a
// player of the room. Inflated match data is passed on only when zlib
// reports success.
//
// The base client owns one instance and calls it on the main thread; the
// transport is reached through IPeerRouteHost so tests drive it with a fake
// clock and an in-memory or loopback network. The UDP login and keep-alive
// to the server stay with the base client.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "net/transport/SockAddr.h"

// One player of the current room as the peer code keeps it.
struct MOGPeerInfo {
  uint32_t playerId = 0;
  int32_t route = 0;  // 0 unknown, 1 local, 2 internet, 3 relayed
  int32_t probeStep = 0;
  int64_t deadline = 0;
  CSockAddr localAddress;
  CSockAddr internetAddress;
  int32_t ping = -1;
  int32_t pingSequence = 0;
  uint8_t direct = 0;
};

class IPeerRouteHost {
 public:
  virtual ~IPeerRouteHost() = default;
  // One UDP message (id, body) to an address.
  virtual void SendPeerUdp(const CSockAddr& to, uint16_t messageId, const uint8_t* body, uint32_t length) = 0;
  // One TCP message on the server connection (the relay send 0x3012).
  virtual void SendServerTcp(uint16_t messageId, const uint8_t* body, uint32_t length) = 0;
  virtual void OnPeersReady() {}
  virtual void OnRoomData(uint32_t /*sender*/, const uint8_t* /*data*/, uint32_t /*length*/, int /*value*/) {}
  virtual void OnPeerPingSent(int32_t /*sequence*/, uint32_t /*player*/) {}
  virtual void OnPeerPing(int32_t /*sequence*/, uint32_t /*player*/) {}
  virtual void OnPeerPingReturn(int32_t /*sequence*/, uint32_t /*player*/) {}
};

class CPeerRoutes {
 public:
  enum : uint16_t {
    kMsgLocalProbe = 0x2000,
    kMsgInternetProbe = 0x2001,
    kMsgLocalProbeOK = 0x2002,
    kMsgInternetProbeOK = 0x2003,
    kMsgLocalRoomData = 0x2004,
    kMsgInternetRoomData = 0x2005,
    kMsgPing = 0x2006,
    kMsgPingReturn = 0x2007,
    kMsgRelaySend = 0x3012,
    kMsgRelayedData = 0x3013,
  };
  enum Route : int32_t { kRouteUnknown = 0, kRouteLocal = 1, kRouteInternet = 2, kRouteRelay = 3 };
  enum PeerState : uint32_t { kUdpLogin = 0, kUdpReady = 1, kWaitingForRoutes = 2, kPeersReady = 3, kUdpUnavailable = 4 };
  static constexpr uint32_t kBufferSize = 65536;
  static constexpr int32_t kPingUnmeasured = -1;
  static constexpr int32_t kPingRelayed = -2;
  static constexpr int32_t kPingUnknownPlayer = -3;

  explicit CPeerRoutes(IPeerRouteHost* host);
  ~CPeerRoutes();
  CPeerRoutes(const CPeerRoutes&) = delete;
  CPeerRoutes& operator=(const CPeerRoutes&) = delete;

  void SetLocalPlayerId(uint32_t id) { m_localPlayerId = id; }
  uint32_t GetLocalPlayerId() const { return m_localPlayerId; }
  uint32_t GetPeerState() const { return m_peerState; }
  void SetPeerState(uint32_t s) { m_peerState = s; }
  const std::map<uint32_t, MOGPeerInfo>& Peers() const { return m_peers; }
  const MOGPeerInfo* FindPeer(uint32_t id) const;

  // ---- The peer map (bodies of 0x202a and 0x202b) ----
  void SetPeerList(const uint8_t* body, uint32_t length);
  void AddPeer(const uint8_t* body, uint32_t length);
  void AddPeer(const MOGPeerInfo& peer);
  void RemovePeer(uint32_t playerId) { m_peers.erase(playerId); }
  void ClearPeers() { m_peers.clear(); }

  // ---- Per poll (peer states 1 to 3) ----
  void UpdatePeers(int64_t now, int64_t frequency);
  // The match starts now when UDP is off or unavailable, else once every
  // player has a route.
  void StartGameWhenPeersReady(bool udpMode);
  void ProbePeers(int64_t now, int64_t frequency);
  void PingPeers(int64_t now, int64_t frequency, double factor);
  void CheckPeersReady();

  // ---- Received (the UDP receive callbacks with the sender's address) ----
  void OnPeerUdp(const CSockAddr& from, uint16_t messageId, const uint8_t* body, uint32_t length, int64_t now,
                 int64_t frequency);
  // 0x3013 from the server.
  void OnRelayedMatchData(const uint8_t* body, uint32_t length);

  // ---- Match data ----
  bool SendMatchData(const uint8_t* data, uint32_t length, int copies);
  bool SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length);

  // 0 for the local player, -3 for a player not in the map, else the ping.
  int32_t GetPeerPing(uint32_t playerId) const;

  // Datagrams dropped since construction (unknown player or address, bad
  // size, stream that did not inflate).
  uint32_t DroppedCount() const { return m_dropped; }

 private:
  bool Compress(const uint8_t* data, uint32_t length);
  void SendOnRoute(const MOGPeerInfo& peer, int copies);
  void DeliverMatchData(uint32_t sender, const uint8_t* stream, uint32_t length);
  MOGPeerInfo* KnownSender(const CSockAddr& from, const uint8_t* body, uint32_t length, uint32_t need);
  void Drop(const char* why, uint16_t messageId);

  IPeerRouteHost* m_host;
  uint32_t m_localPlayerId = 0;
  uint32_t m_peerState = kUdpLogin;
  std::map<uint32_t, MOGPeerInfo> m_peers;
  std::vector<uint8_t> m_compressed;  // header room + stream
  uint32_t m_compressedLength = 0;
  std::vector<uint8_t> m_inflated;
  uint32_t m_dropped = 0;
  // One deflate and one inflate stream, reset per packet: each packet is a
  // whole zlib stream as the one-shot calls make, without their allocations
  // every frame; the deflate side is sized for small packets.
  struct ZStreams;
  std::unique_ptr<ZStreams> m_z;
};
