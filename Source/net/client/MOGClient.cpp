/*
 * Drives the client's session with the login server, the front end and the UDP peers.
 * UpdateNetwork is the heartbeat: it sends pings, advances the peer routes, polls the connection,
 * applies the time limits and then turns a lost link into one handler call. Incoming messages
 * enter through the On... methods, which move the login from server hello to front-end address to
 * front-end hello and acceptance. Peer traffic is handed to CPeerRoutes, which calls back through
 * MOGRouteHost. The connection is shared by the process, so it is looked up at each use and may be
 * null.
 */
#include "net/client/MOGClient.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "Platform/NumberRange.h"
#include "net/transport/NetBodyReader.h"
#include "net/transport/NetConnection.h"
#include "net/transport/NetSocketLink.h"
#include "net/lockstep/PeerRoutes.h"

namespace {

// The client constructed last; the destructor clears it only when it still points to the object
// being destroyed.
MOGClient* g_pClient = nullptr;

constexpr uint16_t kMsgHelloAnswer = 0x3000;
constexpr uint16_t kMsgLogin = 0x3001;
constexpr uint16_t kMsgPing = 0x300f;
constexpr uint16_t kMsgRelayEnter = 0x308a;
constexpr uint16_t kMsgRelayFrontEnd = 0x308b;
constexpr uint16_t kMsgUdpLogin = 0x1000;
constexpr uint16_t kMsgUdpKeepAlive = 0x1001;

// Clears a secret's characters before the string lets go of them.
void Wipe(std::u16string& s) {
  // The characters are overwritten first because clear() only has to end the string, not erase its
  // buffer.
  std::fill(s.begin(), s.end(), u'\0');
  s.clear();
}

// A narrow text field of `width` bytes, cut at its first zero and never
// read past the field (a field without a zero gives its whole width).
std::string NarrowField(const uint8_t* bytes, uint32_t width) {
  uint32_t n = 0;
  while (n < width && bytes[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

// Characters of a text into an area of `chars` UTF-16 units, zero-filled.
void WriteWide(uint8_t* area, const std::u16string& text, size_t chars) {
  // A longer text is cut, and one that fills the area has no terminating zero. The remainder is
  // not written here, so the caller must pass a zeroed area.
  const size_t n = std::min(text.size(), chars);
  for (size_t i = 0; i < n; ++i) yb::StoreLE<char16_t>(area + 2 * i, text[i]);
}

// The peer routes reach the client's transport and handlers through here.
class MOGRouteHost : public IPeerRouteHost {
 public:
  explicit MOGRouteHost(MOGClient& client) : m_client(client) {}
  void SendPeerUdp(const CSockAddr& to, uint16_t id, const uint8_t* body, uint32_t length) override {
    CNetMessage m(id);
    if (body && length) m.Append(body, length);
    if (CNetConnection* c = m_client.Connection()) c->SendUdp(to, m);
  }
  void SendServerTcp(uint16_t id, const uint8_t* body, uint32_t length) override {
    CNetMessage m(id);
    if (body && length) m.Append(body, length);
    if (CNetConnection* c = m_client.Connection()) c->Send(m);
  }
  void OnPeersReady() override { m_client.OnPeersReady(); }
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int value) override {
    m_client.OnRoomData(sender, data, length, value);
  }
  void OnPeerPingSent(int32_t sequence, uint32_t player) override { m_client.OnPeerPingSent(sequence, player); }
  void OnPeerPing(int32_t sequence, uint32_t player) override { m_client.OnPeerPing(sequence, player); }
  void OnPeerPingReturn(int32_t sequence, uint32_t player) override { m_client.OnPeerPingReturn(sequence, player); }

 private:
  MOGClient& m_client;
};

}  // namespace

MOGClient* MOGClient::Instance() { return g_pClient; }

MOGClient::MOGClient() {
  g_pClient = this;
  GetNetConnection();
  BrelClientMessageInit();
  MOGClientMessageInit();
  SetBrelClientHandlers(this);
  // The host must exist before the routes, which receive its raw pointer, and the routes before
  // the calls below that use them.
  m_routeHost = std::make_unique<MOGRouteHost>(*this);
  m_routes = std::make_unique<CPeerRoutes>(m_routeHost.get());
  m_localPlayerId = 0;
  m_bUdpMode = 0;
  m_routes->ClearPeers();
  m_routes->SetPeerState(0);
  // YB_UDP_PORT moves the first UDP port tried (clients of one machine, a
  // port the machine keeps for something else).
  if (const char* text = std::getenv("YB_UDP_PORT"); text && *text) {
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(text, text + std::strlen(text), port);
    // The whole text must be a number of at most 65535: "4000x" stops before the end and "70000"
    // is too large, so both keep the default port. 0 is accepted.
    if (ec == std::errc() && *end == '\0' && port <= 0xFFFF)
      SetUdpPort(static_cast<uint16_t>(port));
    else
      BREL_Print("net: YB_UDP_PORT \"%s\" is no port: UDP port %u is tried first\n", text,
                 static_cast<unsigned>(m_nUdpPort));
  }
}

void MOGClient::SetLocalPlayerId(uint32_t id) {
  m_localPlayerId = id;
  m_routes->SetLocalPlayerId(id);
}

uint32_t MOGClient::GetPeerState() const { return m_routes->GetPeerState(); }
const std::map<uint32_t, MOGPeerInfo>& MOGClient::GetPeers() const { return m_routes->Peers(); }

MOGClient::~MOGClient() {
  m_bRelayMode = 0;
  m_bRelayDone = 0;
  ClearSecret();
  // Another client may have registered itself since, and its handlers must stay in place.
  if (GetBrelClientHandlers() == this) SetBrelClientHandlers(nullptr);
  m_bUdpMode = 0;
  // The connection belongs to the process's client: a second client object
  // (a test's, or one being replaced) leaves it to the current one.
  if (g_pClient == this) {
    ReleaseNetConnection();
    g_pClient = nullptr;
  }
}

void MOGClient::ClearSecret() { Wipe(m_password); }

CNetConnection* MOGClient::Connection() const { return GetNetConnection(); }

int64_t MOGClient::ReadCounter() const { return BREL_GetClock().NowUs(); }

void MOGClient::QueueRequest(const CNetMessage& message) {
  if (Connection()) Connection()->Send(message);
}

bool MOGClient::SetLoginServer(const MOGConnectRecord& record) {
  m_loginAddress = record.address;
  m_loginPort = record.port;
  m_version = record.version;
  m_helloValue = record.helloValue;
  return true;
}

void MOGClient::Login(const char16_t* account, const char16_t* password, const char16_t* extra) {
  if (m_bLoggedIn) return;
  CNetConnection* c = Connection();
  if (!c) return;
  c->SetAddress(m_loginAddress, m_loginPort);
  if (c->Open()) {
    m_loginStage = kLoginConnecting;
    m_loginStartTime = ReadCounter();
    StartLoginStep(kLoginConnecting);
  } else
    OnConnectFailed(c->GetLastError());
  // The credentials are replaced whether or not the connection opened, and wait here until
  // OnFrontEndHello sends them. The old ones are wiped first, since assigning a shorter text could
  // leave the tail of a longer one in the buffer.
  Wipe(m_account);
  ClearSecret();
  Wipe(m_extra);
  m_account = account ? account : u"";
  m_password = password ? password : u"";
  m_extra = extra ? extra : u"";
}

// Closes both links and clears the session flags and peers. The login server record is kept, and
// with m_bLoggedIn cleared a later Login is no longer turned away.
void MOGClient::CloseConnection() {
  if (CNetConnection* c = Connection()) {
    c->Close();
    c->CloseUdp();
  }
  m_bLoggedIn = 0;
  m_bLoginWaiting = 0;
  m_bUdpMode = 0;
  m_nBoundUdpPort = 0;
  m_bRelayMode = 0;
  m_routes->ClearPeers();
  m_udpLoginCount = 0;
  m_routes->SetPeerState(m_bUdpMode == 1 ? 1 : 0);
}

// Gives the server time of the front-end hello together with the counter value at which it was
// read, so a caller can add the time passed since. Before login it returns false and leaves both
// outputs unchanged.
bool MOGClient::GetServerTimeBase(int64_t& counter, uint64_t& serverTime) const {
  if (!m_bLoggedIn) return false;
  counter = m_serverTimeCounter;
  serverTime = m_serverTime;
  return true;
}

void MOGClient::UpdateNetwork() {
  if (m_frequency == 0) m_frequency = kCounterFrequency;
  const int64_t now = ReadCounter();
  // The first check always fires (the counter's origin is not the client's).
  if (!m_bPingChecked || now - m_lastPingTime > static_cast<int64_t>(m_pingInterval) * m_frequency) {
    m_bPingChecked = 1;
    if (m_bLoggedIn) SendPing();
    m_lastPingTime = ReadCounter();
  }
  UpdatePeers(now, m_frequency);
  CNetConnection* c = Connection();
  if (!c) return;
  c->Poll();
  // Runs after Poll so that packages just received count before the link is judged silent, and
  // before the state is read so that a link given up here is handled in the same update.
  CheckLinkBounds(*c, ReadCounter());
  const int state = c->GetState();
  if (state >= 2 && state <= 4) m_bLoginWaiting = 0;
  // The state is cleared before its handler is called, so one loss is reported once and not again
  // on the next update.
  switch (state) {
    case 2:
      c->ClearState();
      OnConnectionClosed();
      m_bLoggedIn = 0;
      m_bRelayMode = 0;
      break;
    case 3:
      c->ClearState();
      OnConnectionError();
      m_bRelayMode = 0;  // logged in stays
      break;
    case 4:
      c->ClearState();
      OnConnectionMsgError();
      m_bLoggedIn = 0;
      m_bRelayMode = 0;
      break;
    default:
      break;
  }
}

void MOGClient::StartLoginStep(LoginStage stage) {
  m_bLoginWaiting = 1;
  // Only a step further on gives new time: a re-sent hello or a repeated
  // front-end address is no progress, and the whole login keeps its bound.
  if (stage == kLoginConnecting || stage > m_loginStage) {
    m_loginStage = stage;
    m_loginStepTime = ReadCounter();
  }
}

void MOGClient::CheckLinkBounds(CNetConnection& c, int64_t now) {
  // Counter ticks per millisecond. At 1,000,000 ticks a second this is 1000, and a ping interval
  // of 5 seconds makes pingSpan 5,000,000 ticks.
  const int64_t ms = (m_frequency > 0 ? m_frequency : kCounterFrequency) / 1000;
  const int64_t pingSpan = static_cast<int64_t>(m_pingInterval) * 1000 * ms;
  // The bounds of a silent link are real seconds, however fast the engine
  // clock runs: a loaded machine's stall is real time.
  const int64_t boundMs = ms * BREL_GetClockScale();
  // A gap of more than two ping intervals between checks means that the client itself stood still,
  // which must not count against the server. The login start moves by the gap: begun at 0 s, last
  // checked at 10 s and now at 60 s, it becomes 50 s, so 10 s remain used. The other times start
  // afresh.
  if (m_lastBoundsCheck && now - m_lastBoundsCheck > 2 * pingSpan) {
    m_loginStartTime += now - m_lastBoundsCheck;
    m_loginStepTime = m_lastHeardTime = m_partialSince = now;
  }
  m_lastBoundsCheck = now;
  // The login's bounds hold with or without a link (a front-end address
  // after the relay hand-over closes the link and opens none).
  if (m_bLoginWaiting && !m_bLoggedIn) {
    // Two limits apply, one for the current step and one for the whole login, so a server that
    // keeps making slow progress still cannot hold the login open for ever.
    const bool stepOver = now - m_loginStepTime > kLoginStepTimeoutMs * boundMs;
    if (stepOver || now - m_loginStartTime > kLoginTimeoutMs * boundMs) {
      if (stepOver)
        BREL_Print("net: the login got no answer within %d s: connection closed\n",
                   static_cast<int>(kLoginStepTimeoutMs / 1000));
      else
        BREL_Print("net: the login did not end within %d s: connection closed\n",
                   static_cast<int>(kLoginTimeoutMs / 1000));
      m_bLoginWaiting = 0;
      c.Abandon(3);
      return;
    }
  }
  if (!c.GetTcpLink()) {
    m_bPartialHeld = 0;
    return;
  }
  const uint32_t packages = c.GetReceivedPackageCount();
  // Compared for inequality, so a count that starts again from a lower value also counts as
  // something heard.
  if (packages != m_heardPackages) {
    m_heardPackages = packages;
    m_lastHeardTime = now;
  }
  if (!c.HoldsPartialPackage()) {
    m_bPartialHeld = 0;
  } else if (!m_bPartialHeld || packages != m_partialPackages) {
    m_bPartialHeld = 1;
    m_partialSince = now;
    m_partialPackages = packages;
  } else if (now - m_partialSince > kPackageTimeoutMs * boundMs) {
    BREL_Print("net: a package from the server was not completed within %d s: connection closed\n",
               static_cast<int>(kPackageTimeoutMs / 1000));
    m_bPartialHeld = 0;
    c.Abandon(2);
    return;
  }
  // Applies once logged in, which includes waiting in the queue; before that the login limits
  // above do the work.
  if (m_bLoggedIn && now - m_lastHeardTime > kSilencePings * pingSpan * BREL_GetClockScale()) {
    BREL_Print("net: nothing from the front end for %d s: connection closed\n",
               static_cast<int>(kSilencePings * m_pingInterval));
    c.Abandon(2);
  }
}

// The body is 24 bytes: the player id at 0, the send time at 8 and the last round trip at 16, with
// zeros at 4 and 20. OnPingReply reads the echoed send time back from offset 8, so the two must
// change together.
void MOGClient::SendPing() {
  m_pingSentTime = ReadCounter();
  CNetMessage& m = m_pingMessage;
  m.Reset(kMsgPing);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.AppendZeros(4);
  m.AppendLE<int64_t>(m_pingSentTime);
  m.AppendLE<int32_t>(m_lastRoundTrip);
  m.AppendZeros(4);
  QueueRequest(m);
}

void MOGClient::OnPingReply(const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_C2F_PING");
  int64_t sent = 0;
  if (!r.ReadAt(8, sent)) return;
  const int64_t frequency = m_frequency > 0 ? m_frequency : kCounterFrequency;
  const int64_t now = ReadCounter();
  // The echoed time comes from outside: one ahead of the counter is no
  // round trip of this client's; the difference is taken unsigned so no
  // value can overflow it, and a gap beyond what 32-bit milliseconds hold
  // keeps their limit.
  if (sent > now) {
    BREL_Print("BREL_C2F_PING: echoed time ahead of the counter, dropped\n");
    return;
  }
  const uint64_t elapsed = static_cast<uint64_t>(now) - static_cast<uint64_t>(sent);
  const uint64_t f = static_cast<uint64_t>(frequency);
  // Whole seconds and the remainder are converted separately so that a large elapsed time is not
  // multiplied by 1000 before the division. With f at 1,000,000, an elapsed 2,500,000 gives 2000
  // plus 500, or 2500 ms.
  const uint64_t ms = elapsed / f * 1000u + elapsed % f * 1000u / f;
  m_lastRoundTrip = ms > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(ms);
  OnServerPing(m_lastRoundTrip);
}

// ---- Login sequence ----

void MOGClient::OnLoginServerHello(CNetSocketLink* link) {
  StartLoginStep(kLoginServerHello);
  CNetMessage m(kMsgHelloAnswer);
  m.AppendLE<uint16_t>(m_version);
  m.AppendLE<uint16_t>(m_helloValue);
  if (link) link->QueueMessage(m);
}

void MOGClient::OnFrontEndAddress(const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_L2C_FEPADDRESS");
  uint16_t port = 0;
  uint32_t id = 0;
  CNetBytes hostBytes;
  // All three fields are read before anything changes, so a short body leaves the player id and
  // the current link as they were.
  if (!(r.BytesAt(0, 16, hostBytes) && r.ReadAt(0x10, port) && r.ReadAt(0x14, id))) return;
  // The host is read inside its 16 bytes and terminated here, whatever the
  // server put there.
  const std::string host = NarrowField(hostBytes.data, 16);
  SetLocalPlayerId(id);
  CNetConnection* c = Connection();
  if (!c) return;
  c->Close();
  StartLoginStep(kLoginFrontEndAddress);
  // Without the relay the client connects straight to the front end. In relay mode it keeps the
  // real front-end address for OnRelayPort and connects to the same host on the login port
  // instead. Once the hand-over is done, the link stays closed and nothing is opened.
  if (!m_bRelayMode) {
    c->SetServerAddress(host, port);
  } else if (m_bRelayDone) {
    return;
  } else {
    m_frontEndHost = host;
    m_frontEndPort = port;
    c->SetServerAddress(host, m_loginPort);
  }
  if (!c->Connect()) OnConnectFailed(c->GetLastConnectError());
}

void MOGClient::OnFrontEndHello(CNetSocketLink* link, const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_F2C_HELLO");
  uint64_t serverTime = 0;
  if (!r.ReadAt(0, serverTime)) return;
  StartLoginStep(kLoginFrontEndHello);
  // Time and counter are taken together, as GetServerTimeBase hands them out as a pair.
  m_serverTime = serverTime;
  m_serverTimeCounter = ReadCounter();
  // The account starts at 0, the password at 64, the third text at 320 and the player id at 576.
  // The character limits must therefore stay within 32, 128 and 128 UTF-16 units, or one text
  // would run into the next field.
  uint8_t area[580] = {};
  WriteWide(area, m_account, kAccountChars);
  WriteWide(area + 64, m_password, kPasswordChars);
  WriteWide(area + 320, m_extra, kExtraChars);
  yb::StoreLE<uint32_t>(area + 576, m_localPlayerId);
  CNetMessage m(kMsgLogin);
  m.Append(area, sizeof area);
  if (link) link->QueueMessage(m);
  // The link holds its own copy now: the password leaves this client's
  // memory as soon as the front end has been answered.
  std::memset(area, 0, sizeof area);
  if (m.data.Data() && m.data.Size()) std::memset(m.data.Data(), 0, m.data.Size());
  ClearSecret();
}

void MOGClient::OnLoginRefused(int code) {
  // The wait ends before the close, so the login limits cannot report a timeout on top of the
  // refusal.
  m_bLoginWaiting = 0;
  if (Connection()) Connection()->Close();
  OnLoginError(code);
}

void MOGClient::OnKicked(bool byGameMaster) {
  m_bLoginWaiting = 0;
  if (Connection()) Connection()->Close();
  if (byGameMaster)
    OnMSG_BREL_S2C_MSG_GM_KICK();
  else
    OnMSG_BREL_CT2F2C_TWICEKICK();
}

void MOGClient::OnLoginAccepted() {
  m_bLoggedIn = 1;
  m_bLoginWaiting = 0;
  // Silence is measured from this moment; an older time could close the new session at the next
  // check.
  m_lastHeardTime = ReadCounter();
  OnMSG_BREL_F2C_LOGINOK();
}

void MOGClient::OnLoginQueued(int16_t position) {
  // A queued client already counts as logged in, so it sends pings and is held to the silence
  // limit while it waits.
  m_bLoggedIn = 1;
  m_bLoginWaiting = 0;
  m_lastHeardTime = ReadCounter();
  OnMSG_BREL_F2C_WAITSTART(position);
}

void MOGClient::OnRelayPort(CNetSocketLink* link) {
  if (!link) return;
  // Each of the two hand-over steps is progress (a third message is
  // ignored, and the whole login keeps its bound).
  if (m_bLoginWaiting && !(m_bRelayMode && m_bRelayDone)) m_loginStepTime = ReadCounter();
  // The first message switches to relay mode and asks to enter. The second sends the front-end
  // address that OnFrontEndAddress stored, so that handler must have run in between.
  if (!m_bRelayMode) {
    m_bRelayMode = 1;
    m_bRelayDone = 0;
    CNetMessage m(kMsgRelayEnter);
    link->QueueMessage(m);
    link->RestartSequenceAfterFlush();
  } else if (!m_bRelayDone) {
    const CSockAddr frontEnd(m_frontEndHost, m_frontEndPort);
    uint8_t area[32] = {};
    const std::string& text = frontEnd.GetText();
    // At most 21 of the 32 zeroed bytes are filled, so the text is terminated whatever its length.
    std::memcpy(area, text.data(), std::min<size_t>(text.size(), 21));
    CNetMessage m(kMsgRelayFrontEnd);
    m.Append(area, sizeof area);
    link->QueueMessage(m);
    m_bRelayDone = 1;
    link->RestartSequenceAfterFlush();
  }
}

// ---- UDP login and the peer map ----

void MOGClient::OnStartUdpLogin(const uint8_t* body, uint32_t length) {
  CNetBodyReader r(body, length, "BREL_F2C_START_UDPLOGIN");
  CNetBytes hostBytes;
  uint16_t port = 0;
  if (!(r.BytesAt(0, 16, hostBytes) && r.ReadAt(0x10, port))) return;
  m_bUdpMode = 1;
  m_udpServer = CSockAddr(NarrowField(hostBytes.data, 16), port);
  m_udpLoginCount = 0;
  // Zero lets the first login datagram go out on the next peer update instead of waiting out an
  // old delay.
  m_nextUdpLogin = 0;
  if (!OpenUdpPort()) {
    // No direct route can be offered: the matches of this session are
    // relayed, and start without waiting for routes.
    m_routes->SetPeerState(4);
    OnUdpLoginFailed();
    return;
  }
  m_routes->SetPeerState(0);
}

bool MOGClient::OpenUdpPort() {
  m_nBoundUdpPort = 0;
  CNetConnection* c = Connection();
  if (!c) return false;
  // Port 0 leaves the choice to the system, so one try is enough. Otherwise the ports from
  // m_nUdpPort upwards are tried, stopping at 65535: a start at 65534 gives two tries at most.
  const uint32_t tries = m_nUdpPort == 0 ? 1 : kUdpPortTries;
  for (uint32_t i = 0; i < tries && m_nUdpPort + i <= 0xFFFF; ++i) {
    const uint16_t port = static_cast<uint16_t>(m_nUdpPort + i);
    CNetUdpLink* link = c->OpenUdp(port);
    if (link && link->IsBound()) {
      // The port is asked of the link because with port 0 only the link knows it; SendUdpLogin
      // sends this number to the server.
      m_nBoundUdpPort = link->BoundPort();
      if (i > 0)
        m_udpPortNote = "net: UDP port " + std::to_string(m_nUdpPort) +
                        " is taken: the direct routes use port " + std::to_string(m_nBoundUdpPort);
      return true;
    }
  }
  c->CloseUdp();
  m_udpPortNote = "net: UDP ports " + std::to_string(m_nUdpPort) + " to " +
                  std::to_string(std::min(0xFFFFu, m_nUdpPort + tries - 1)) +
                  " are taken: no direct routes, matches go through the server";
  return false;
}

std::string MOGClient::TakeUdpPortNote() {
  std::string note;
  // The swap empties the stored note, so each note is handed out once and later calls return an
  // empty text.
  note.swap(m_udpPortNote);
  return note;
}

void MOGClient::OnUdpLoginAcknowledged() {
  // State 1 ends the login datagrams and lets UpdatePeers run the routes and the keep-alives.
  m_routes->SetPeerState(1);
  OnUdpLoginOK();
}

void MOGClient::UpdatePeers(int64_t now, int64_t frequency) {
  if (!m_bUdpMode) return;
  // State 0 repeats the login datagram until it is acknowledged or the count reaches
  // kUdpLoginLimit. States 1 to 3 run the routes. State 4, also set when no port could be opened,
  // does nothing here.
  switch (m_routes->GetPeerState()) {
    case 0:
      SendUdpLogin(now, frequency);
      if (m_udpLoginCount >= kUdpLoginLimit) {
        OnUdpLoginFailed();
        m_routes->SetPeerState(4);
        m_udpLoginCount = 0;
      }
      break;
    case 1:
    case 2:
    case 3:
      m_routes->UpdatePeers(now, frequency);
      SendUdpKeepAlive(now, frequency);
      break;
    default:
      break;
  }
}

void MOGClient::StartGameWhenPeersReady() { m_routes->StartGameWhenPeersReady(m_bUdpMode != 0); }

bool MOGClient::SendMatchData(const uint8_t* data, uint32_t length, int copies) {
  return m_routes->SendMatchData(data, length, copies);
}

bool MOGClient::SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) {
  return m_routes->SendMatchDataTo(playerId, data, length);
}

int32_t MOGClient::GetPeerPing(uint32_t playerId) const { return m_routes->GetPeerPing(playerId); }

void MOGClient::OnPeerDatagram(const CSockAddr& from, uint16_t messageId, const uint8_t* body, uint32_t length) {
  // A datagram may be handled before UpdateNetwork has set m_frequency, so the default stands in
  // for 0.
  m_routes->OnPeerUdp(from, messageId, body, length, ReadCounter(), m_frequency ? m_frequency : kCounterFrequency);
}

void MOGClient::OnRelayedMatchData(const uint8_t* body, uint32_t length) { m_routes->OnRelayedMatchData(body, length); }

void MOGClient::SendUdpLogin(int64_t now, int64_t frequency) {
  if (now <= m_nextUdpLogin) return;
  ++m_udpLoginCount;
  // Half a second until the next datagram, however often the update runs.
  m_nextUdpLogin = now + frequency / 2;
  uint8_t address[16] = {};
  if (Connection()) {
    const std::string ip = Connection()->GetLocalAddressText(0);
    std::memcpy(address, ip.data(), std::min<size_t>(ip.size(), 15));
  }
  CNetMessage m(kMsgUdpLogin);
  m.AppendLE<uint32_t>(m_localPlayerId);
  m.Append(address, sizeof address);
  m.AppendLE<uint16_t>(m_nBoundUdpPort);
  m.AppendLE<uint16_t>(0);
  if (Connection()) Connection()->SendUdp(m_udpServer, m);
}

void MOGClient::SendUdpKeepAlive(int64_t now, int64_t frequency) {
  if (!m_bLoggedIn || now <= m_nextKeepAlive) return;
  // One keep-alive every 20 seconds, and none before the client is logged in.
  m_nextKeepAlive = now + 20 * frequency;
  CNetMessage m(kMsgUdpKeepAlive);
  m.AppendLE<uint32_t>(m_localPlayerId);
  if (Connection()) Connection()->SendUdp(m_udpServer, m);
}

void MOGClient::SetPeerList(const uint8_t* body, uint32_t length) { m_routes->SetPeerList(body, length); }

void MOGClient::AddPeer(const uint8_t* body, uint32_t length) { m_routes->AddPeer(body, length); }

void MOGClient::RemovePeer(uint32_t playerId) { m_routes->RemovePeer(playerId); }

void MOGClient::ClearPeers() {
  m_routes->ClearPeers();
  // With UDP mode on, the state returns to 1 and not 0, so clearing the peers does not start the
  // UDP login again.
  m_routes->SetPeerState(m_bUdpMode ? 1 : 0);
}
