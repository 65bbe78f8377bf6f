/*
 * Finds a route to each other player of the room and carries compressed match data over it.
 * UpdatePeers, called repeatedly, probes the local address, then the internet address, and falls
 * back to the server relay; answers arriving in OnPeerUdp settle a direct route, which is then
 * pinged. Sending compresses once into a shared buffer and puts a header in front for each peer's
 * route. Received data, direct or relayed, is checked for a known sender, inflated and handed to
 * the host.
 */
#include "net/lockstep/PeerRoutes.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/net/SocketApi.h"

namespace {

// The relay header holds sender id, addressee id and a zero word; the direct header holds the
// sender id alone.
constexpr uint32_t kRelayHeader = 12;
constexpr uint32_t kUdpHeader = 4;
constexpr uint32_t kPeerListEntry = 44;
// Ping layout: +0 sender id, +4 zero, +8 i64 send time, +16 i32 last measured ping, +20 i32
// sequence.
constexpr uint32_t kPingBody = 24;
// The deflate stream is sized for match packets (at most 1 KiB): a 1 KiB
// window and memory level 4, a 2 K-entry hash whose clearing is all a
// per-packet reset costs (the default 32 K entries made that clearing the
// largest cost of a match frame) and a symbol buffer that keeps such a
// packet in one block. Each packet is still one whole zlib stream at the
// default level, which any inflate (the peers' uncompress) reads; larger
// data is still compressed, only less tightly.
constexpr int kDeflateWindowBits = 10;
constexpr int kDeflateMemLevel = 4;

// A 16-byte address text to a socket address: dotted form only, so a text
// from the server never triggers a name lookup; anything else is 0.0.0.0.
CSockAddr AddressField(const uint8_t* text, uint16_t port) {
  // A text that fills all 16 bytes has no terminator, so the scan stops at the field's end.
  size_t n = 0;
  while (n < 16 && text[n] != 0) ++n;
  yb::net::WinSockAddr a{};
  if (!yb::net::StringToAddress(std::string(reinterpret_cast<const char*>(text), n), a)) a = yb::net::WinSockAddr{};
  yb::net::SetPort(a, port);
  return CSockAddr(a);
}

// Address and port: another program on the player's host (or behind the
// same NAT) must not pass for the player.
bool SameEndpoint(const CSockAddr& a, const CSockAddr& b) {
  // The zero address is ruled out because AddressField yields it for text it cannot parse; two
  // such addresses must not count as a match.
  return a.GetSocketAddress().addrBE == b.GetSocketAddress().addrBE && a.GetSocketAddress().addrBE != 0 &&
         a.GetPort() == b.GetPort();
}

MOGPeerInfo MakePeer(uint32_t id, uint8_t direct, const uint8_t* local, uint16_t localPort, const uint8_t* internet,
                     uint16_t internetPort) {
  MOGPeerInfo p;
  p.playerId = id;
  p.direct = direct;
  p.localAddress = AddressField(local, localPort);
  p.internetAddress = AddressField(internet, internetPort);
  return p;
}

}  // namespace

// Both streams live as long as the owner and are reset per packet. The flags record which set-up
// succeeded, so that only those are used and ended.
struct CPeerRoutes::ZStreams {
  z_stream deflater{};
  z_stream inflater{};
  bool deflateReady = false;
  bool inflateReady = false;
};

// m_compressed has room for the longest header before the payload, so a header can be written
// without moving the compressed bytes.
CPeerRoutes::CPeerRoutes(IPeerRouteHost* host)
    : m_host(host), m_compressed(kRelayHeader + kBufferSize), m_inflated(kBufferSize), m_z(new ZStreams) {
  m_z->deflateReady = deflateInit2(&m_z->deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kDeflateWindowBits,
                                   kDeflateMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  m_z->inflateReady = inflateInit(&m_z->inflater) == Z_OK;
}

CPeerRoutes::~CPeerRoutes() {
  if (m_z->deflateReady) deflateEnd(&m_z->deflater);
  if (m_z->inflateReady) inflateEnd(&m_z->inflater);
}

const MOGPeerInfo* CPeerRoutes::FindPeer(uint32_t id) const {
  auto it = m_peers.find(id);
  return it == m_peers.end() ? nullptr : &it->second;
}

void CPeerRoutes::Drop(const char* why, uint16_t messageId) {
  ++m_dropped;
  BREL_Print("CPeerRoutes: message 0x%04x dropped: %s\n", messageId, why);
}

void CPeerRoutes::SetPeerList(const uint8_t* body, uint32_t length) {
  if (body == nullptr || length < 8) return Drop("peer list too short", 0x202a);
  const uint32_t count = body[4];
  // The count is checked before the table is cleared, so a malformed list leaves the current peers
  // in place. A 100-byte body has 92 bytes of entries, room for 2, and a count of 3 is dropped.
  if ((length - 8) / kPeerListEntry < count) return Drop("peer list count past the end", 0x202a);
  m_peers.clear();
  for (uint32_t i = 0; i < count; ++i) {
    // Entry layout: +0 direct flag, +4 id, +8 local address text, +24 local port, +26 internet
    // address text, +42 internet port.
    const uint8_t* e = body + 8 + kPeerListEntry * i;
    AddPeer(MakePeer(yb::LoadLE<uint32_t>(e + 4), e[0], e + 8, yb::LoadLE<uint16_t>(e + 24), e + 26,
                     yb::LoadLE<uint16_t>(e + 42)));
  }
}

void CPeerRoutes::AddPeer(const uint8_t* body, uint32_t length) {
  if (body == nullptr || length < 49) return Drop("peer join too short", 0x202b);
  AddPeer(MakePeer(yb::LoadLE<uint32_t>(body + 8), body[48], body + 12, yb::LoadLE<uint16_t>(body + 28), body + 30,
                   yb::LoadLE<uint16_t>(body + 46)));
}

// emplace leaves an existing entry untouched, so a repeated join keeps the route, probe progress
// and ping already found.
void CPeerRoutes::AddPeer(const MOGPeerInfo& peer) { m_peers.emplace(peer.playerId, peer); }

// now and frequency are clock ticks and ticks per second; the last argument of PingPeers is the
// ping interval in seconds. Only the waiting state looks for readiness, and it pings most often.
void CPeerRoutes::UpdatePeers(int64_t now, int64_t frequency) {
  switch (m_peerState) {
    case kUdpReady:
      ProbePeers(now, frequency);
      PingPeers(now, frequency, 3.0);
      break;
    case kWaitingForRoutes:
      ProbePeers(now, frequency);
      PingPeers(now, frequency, 0.5);
      CheckPeersReady();
      break;
    case kPeersReady:
      ProbePeers(now, frequency);
      PingPeers(now, frequency, 2.0);
      break;
    default: break;  // the UDP login (0) is the base client's; 4 has no UDP
  }
}

// Without UDP there are no routes to wait for, so the host is told at once. Otherwise a later
// UpdatePeers call reports it when every other peer has a route.
void CPeerRoutes::StartGameWhenPeersReady(bool udpMode) {
  if (!udpMode || m_peerState == kUdpUnavailable) {
    if (m_host) m_host->OnPeersReady();
    return;
  }
  m_peerState = kWaitingForRoutes;
}

// Moves each undecided peer through local probes for one second, internet probes for ten, then the
// relay. With 1000 ticks a second and a first call at 5000, local probes go out on calls before
// 6000; if the next call comes at 6000 it starts the internet phase, which ends at 16000. A call
// that changes the phase sends nothing itself.
void CPeerRoutes::ProbePeers(int64_t now, int64_t frequency) {
  uint8_t body[4];
  yb::StoreLE<uint32_t>(body, m_localPlayerId);
  for (auto& [id, p] : m_peers) {
    // An answer handled in OnPeerUdp sets the route, and from then on the peer is skipped here.
    if (id == m_localPlayerId || p.route != kRouteUnknown) continue;
    switch (p.probeStep) {
      case 0:
        if (p.direct) {
          p.deadline = now + frequency;
          p.probeStep = 1;
        } else {
          p.deadline = 0;
          p.probeStep = 3;
          p.route = kRouteRelay;
          p.ping = kPingRelayed;
          BREL_Print("peer route to player %u: relayed (no direct route offered)\n", id);
        }
        break;
      case 1:
        if (now < p.deadline) {
          m_host->SendPeerUdp(p.localAddress, kMsgLocalProbe, body, 4);
        } else {
          p.deadline = now + 10 * frequency;
          p.probeStep = 2;
        }
        break;
      case 2:
        if (now < p.deadline) {
          m_host->SendPeerUdp(p.internetAddress, kMsgInternetProbe, body, 4);
        } else {
          p.deadline = 0;
          p.probeStep = 3;
          p.route = kRouteRelay;
          p.ping = kPingRelayed;
          BREL_Print("peer route to player %u: relayed (no answer to the probes)\n", id);
        }
        break;
      default: p.ping = kPingRelayed; break;
    }
  }
}

void CPeerRoutes::PingPeers(int64_t now, int64_t frequency, double factor) {
  // The list may contain the local player, so a single entry with the own id also counts as an
  // empty room.
  const bool alone = m_peers.empty() || (m_peers.size() == 1 && m_peers.begin()->first == m_localPlayerId);
  if (alone) {
    // A room with nobody else is ready at once: while the game waits for
    // routes, CheckPeersReady reports it instead of this falling back to 1.
    if (m_peerState != kWaitingForRoutes) m_peerState = kUdpReady;
    return;
  }
  uint8_t body[kPingBody] = {};
  for (auto& [id, p] : m_peers) {
    if (id == m_localPlayerId || (p.route != kRouteLocal && p.route != kRouteInternet)) continue;
    // The deadline field serves probing first and pinging afterwards. It is zeroed when a direct
    // route is found, so the first ping need not wait for the old probe deadline.
    if (now <= p.deadline) continue;
    ++p.pingSequence;
    yb::StoreLE<uint32_t>(body, m_localPlayerId);
    yb::StoreLE<uint32_t>(body + 4, 0);
    // The send time travels in the ping and comes back in the answer, so no table of outstanding
    // pings is needed.
    yb::StoreLE<int64_t>(body + 8, now);
    yb::StoreLE<int32_t>(body + 16, p.ping);
    yb::StoreLE<int32_t>(body + 20, p.pingSequence);
    m_host->SendPeerUdp(p.route == kRouteLocal ? p.localAddress : p.internetAddress, kMsgPing, body, kPingBody);
    p.deadline = now + static_cast<int64_t>(static_cast<double>(frequency) * factor);
    m_host->OnPeerPingSent(p.pingSequence, id);
  }
}

// Any other peer with an undecided route holds the start back; a relayed one does not. With no
// other peers the loop finds nothing and the room is ready at once.
void CPeerRoutes::CheckPeersReady() {
  if (m_peerState != kWaitingForRoutes) return;
  for (const auto& [id, p] : m_peers)
    if (id != m_localPlayerId && p.route == kRouteUnknown) return;
  // The state changes before the host is called, so the waiting check above stops a second report.
  m_peerState = kPeersReady;
  if (m_host) m_host->OnPeersReady();
}

// Returns the peer only if the claimed id is listed and the datagram came from one of that peer's
// two endpoints. The pointer refers into m_peers and goes stale when the list is replaced.
MOGPeerInfo* CPeerRoutes::KnownSender(const CSockAddr& from, const uint8_t* body, uint32_t length, uint32_t need) {
  if (body == nullptr || length < need) return nullptr;
  const uint32_t id = yb::LoadLE<uint32_t>(body);
  if (id == m_localPlayerId) return nullptr;
  auto it = m_peers.find(id);
  if (it == m_peers.end()) return nullptr;
  MOGPeerInfo& p = it->second;
  if (!SameEndpoint(from, p.localAddress) && !SameEndpoint(from, p.internetAddress)) return nullptr;
  return &p;
}

void CPeerRoutes::OnPeerUdp(const CSockAddr& from, uint16_t messageId, const uint8_t* body, uint32_t length,
                            int64_t now, int64_t frequency) {
  const bool data = messageId == kMsgLocalRoomData || messageId == kMsgInternetRoomData;
  const bool ping = messageId == kMsgPing || messageId == kMsgPingReturn;
  // This length check covers the fixed-offset reads below: pings need the full 24 bytes,
  // everything else just the sender id.
  MOGPeerInfo* p = KnownSender(from, body, length, ping ? kPingBody : 4);
  if (p == nullptr) return Drop("unknown player, address or short body", messageId);
  uint8_t answer[kPingBody] = {};
  yb::StoreLE<uint32_t>(answer, m_localPlayerId);
  switch (messageId) {
    case kMsgLocalProbe: m_host->SendPeerUdp(p->localAddress, kMsgLocalProbeOK, answer, 4); break;
    case kMsgInternetProbe: m_host->SendPeerUdp(p->internetAddress, kMsgInternetProbeOK, answer, 4); break;
    case kMsgLocalProbeOK:
      // The first answer wins. A late one changes neither a direct route already chosen nor a
      // fallback to the relay.
      if (p->route == kRouteUnknown) {
        p->route = kRouteLocal;
        p->deadline = 0;
        BREL_Print("peer route to player %u: direct, local address %s\n", p->playerId,
                   p->localAddress.GetText().c_str());
      }
      break;
    case kMsgInternetProbeOK:
      if (p->route == kRouteUnknown) {
        p->route = kRouteInternet;
        p->deadline = 0;
        BREL_Print("peer route to player %u: direct, internet address %s\n", p->playerId,
                   p->internetAddress.GetText().c_str());
      }
      break;
    case kMsgPing: {
      if (!p->direct) return;
      const int32_t sequence = yb::LoadLE<int32_t>(body + 20);
      m_host->OnPeerPing(sequence, p->playerId);
      // Send time, ping and sequence are echoed unchanged, since the sender computes its result
      // from them. While this side has no direct route to the peer, no answer goes out.
      std::memcpy(answer + 8, body + 8, 16);
      if (p->route == kRouteLocal)
        m_host->SendPeerUdp(p->localAddress, kMsgPingReturn, answer, kPingBody);
      else if (p->route == kRouteInternet)
        m_host->SendPeerUdp(p->internetAddress, kMsgPingReturn, answer, kPingBody);
      break;
    }
    case kMsgPingReturn: {
      const int64_t sent = yb::LoadLE<int64_t>(body + 8);
      const int32_t sequence = yb::LoadLE<int32_t>(body + 20);
      m_host->OnPeerPingReturn(sequence, p->playerId);
      const double s = frequency > 0 ? static_cast<double>(now - sent) / static_cast<double>(frequency) : 0.0;
      // Seconds times 500 is half the round trip in milliseconds: 0.08 s gives 40.
      const int32_t half = static_cast<int32_t>(std::trunc(s * 500.0));
      // An answer to an older ping adds 3000 for each sequence number it lags: with 7 the latest
      // sent and 5 answered, a half trip of 40 is stored as 6040.
      p->ping = sequence == p->pingSequence ? half : 3000 * (p->pingSequence - sequence) + half;
      break;
    }
    default:
      if (data) {
        // KnownSender required at least 4 bytes here, so the subtraction cannot wrap; an empty
        // payload fails in inflate.
        DeliverMatchData(p->playerId, body + kUdpHeader, length - kUdpHeader);
      } else {
        Drop("not a peer message", messageId);
      }
      break;
  }
}

void CPeerRoutes::OnRelayedMatchData(const uint8_t* body, uint32_t length) {
  if (body == nullptr || length < kUdpHeader) return Drop("short relayed data", kMsgRelayedData);
  const uint32_t sender = yb::LoadLE<uint32_t>(body);
  // Relayed data has no peer address to compare, so membership in the room is the test.
  if (sender == m_localPlayerId || m_peers.find(sender) == m_peers.end())
    return Drop("relayed data from a player outside the room", kMsgRelayedData);
  DeliverMatchData(sender, body + kUdpHeader, length - kUdpHeader);
}

void CPeerRoutes::DeliverMatchData(uint32_t sender, const uint8_t* stream, uint32_t length) {
  z_stream& z = m_z->inflater;
  // The reset makes each packet a stream of its own, so a lost or reordered one does not affect
  // the next.
  if (!m_z->inflateReady || inflateReset(&z) != Z_OK) return Drop("no inflate stream", kMsgLocalRoomData);
  z.next_in = const_cast<Bytef*>(stream);
  z.avail_in = length;
  z.next_out = m_inflated.data();
  z.avail_out = kBufferSize;
  // Only a whole stream counts: a cut or corrupt one, or one larger than
  // the buffer, is dropped.
  if (inflate(&z, Z_FINISH) != Z_STREAM_END) return Drop("match data did not inflate", kMsgLocalRoomData);
  // The host gets a pointer into the shared buffer, which the next delivery overwrites.
  if (m_host) m_host->OnRoomData(sender, m_inflated.data(), static_cast<uint32_t>(z.total_out), 0);
}

bool CPeerRoutes::Compress(const uint8_t* data, uint32_t length) {
  z_stream& z = m_z->deflater;
  int r = m_z->deflateReady ? deflateReset(&z) : Z_STREAM_ERROR;
  if (r == Z_OK) {
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = length;
    // The payload always starts after the space for the relay header, whichever route is used
    // later.
    z.next_out = m_compressed.data() + kRelayHeader;
    z.avail_out = kBufferSize;
    r = deflate(&z, Z_FINISH);
  }
  // Z_OK is a failure here too: it means the output filled up before the stream ended.
  if (r != Z_STREAM_END) {
    BREL_Print("CPeerRoutes: match data of %u bytes not compressed (%d)\n", length, r);
    return false;
  }
  m_compressedLength = static_cast<uint32_t>(z.total_out);
  return true;
}

void CPeerRoutes::SendOnRoute(const MOGPeerInfo& p, int copies) {
  uint8_t* buf = m_compressed.data();
  if (p.route == kRouteLocal || p.route == kRouteInternet) {
    // The direct header sits in the last 4 of the 12 reserved bytes, right before the payload. It
    // overlaps the relay header's zero word, so each call writes its header anew.
    uint8_t* body = buf + kRelayHeader - kUdpHeader;
    yb::StoreLE<uint32_t>(body, m_localPlayerId);
    const bool local = p.route == kRouteLocal;
    // Repeats apply to UDP only, where a datagram can be lost; the TCP relay sends once whatever
    // copies says.
    for (int i = 0; i < copies; ++i)
      m_host->SendPeerUdp(local ? p.localAddress : p.internetAddress, local ? kMsgLocalRoomData : kMsgInternetRoomData,
                          body, kUdpHeader + m_compressedLength);
  } else {
    // Peers still being probed also take this path, so match data reaches them before a direct
    // route is known.
    yb::StoreLE<uint32_t>(buf, m_localPlayerId);
    yb::StoreLE<uint32_t>(buf + 4, p.playerId);
    yb::StoreLE<uint32_t>(buf + 8, 0);
    m_host->SendServerTcp(kMsgRelaySend, buf, kRelayHeader + m_compressedLength);
  }
}

bool CPeerRoutes::SendMatchData(const uint8_t* data, uint32_t length, int copies) {
  // One compression serves all peers, because SendOnRoute changes only the bytes in front of the
  // payload.
  if (!Compress(data, length)) return false;
  for (const auto& [id, p] : m_peers)
    if (id != m_localPlayerId) SendOnRoute(p, copies);
  // True means the data was compressed and handed on, not that a peer received it; a room without
  // others returns true as well.
  return true;
}

bool CPeerRoutes::SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) {
  // The own id and unknown ids are turned away before any compression work.
  if (playerId == m_localPlayerId) return false;
  auto it = m_peers.find(playerId);
  if (it == m_peers.end()) return false;
  if (!Compress(data, length)) return false;
  SendOnRoute(it->second, 1);
  return true;
}

// Gives the last stored value without measuring: 0 for the local player, and kPingUnknownPlayer
// for an id outside the list.
int32_t CPeerRoutes::GetPeerPing(uint32_t playerId) const {
  if (playerId == m_localPlayerId) return 0;
  const MOGPeerInfo* p = FindPeer(playerId);
  return p ? p->ping : kPingUnknownPlayer;
}
