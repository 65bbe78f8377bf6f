#include "TestServer.h"

#include <cstdarg>
#include <cstring>

#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "net/BrelMessageIds.h"
#include "net/MessageEmit.h"
#include "net/NetConnection.h"
#include "net/NetEvent.h"
#include "net/NetListenSocket.h"
#include "net/NetMessage.h"
#include "net/NetSocketLink.h"
#include "net/SelectSocketManager.h"

namespace {

CTestServer* g_server = nullptr;

constexpr uint16_t kMsgHelloAnswer = 0x3000;
constexpr uint16_t kMsgLogin = 0x3001;
constexpr uint16_t kMsgPing = 0x300f;
constexpr uint16_t kMsgQueue = 0x3050;
constexpr uint16_t kMsgRelayEnter = 0x308a;
constexpr uint16_t kMsgRelayFrontEnd = 0x308b;
constexpr uint16_t kMsgUdpLogin = 0x1000;
constexpr uint16_t kMsgUdpKeepAlive = 0x1001;
constexpr uint16_t kMsgBad = 0x7FFE;  // no client has a callback for it

// Body builder: little-endian fields appended in order.
class Body {
 public:
  template <typename T>
  Body& Put(T v) {
    uint8_t b[sizeof(T)];
    yb::StoreLE<T>(b, v);
    bytes.insert(bytes.end(), b, b + sizeof(T));
    return *this;
  }
  Body& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  Body& Narrow(const std::string& s, size_t width) {
    const size_t n = std::min(s.size(), width - 1);
    bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<long>(n));
    return Zeros(width - n);
  }
  // A 64-byte wide text area (at most 32 characters).
  Body& Text64(const std::u16string& s) {
    const size_t n = std::min<size_t>(s.size(), 32);
    for (size_t i = 0; i < n; ++i) Put<char16_t>(s[i]);
    return Zeros(64 - 2 * n);
  }
  Body& Raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  std::vector<uint8_t> bytes;
};

void OnAnyTcp(const uint8_t* body, uint32_t length, CNetSocketLink* link, const uint8_t* header, uint32_t) {
  if (g_server) g_server->OnTcp(yb::LoadLE<uint16_t>(header), body, length, link);
}

void OnAnyUdp(const uint8_t* body, uint32_t length, CNetUdpLink*, const CSockAddr& source, const uint8_t* header,
              uint32_t) {
  if (g_server) g_server->OnUdp(yb::LoadLE<uint16_t>(header), body, length, source);
}

std::u16string Wide(const char* s) { return yb::Utf8ToUtf16(s); }

// A room entry of the lists (list form) or of the add/update messages.
Body Room(uint8_t index, const char* name, uint16_t key, uint8_t count, bool listForm,
          const std::vector<uint8_t>& data) {
  Body b;
  b.Put<uint8_t>(index).Zeros(1).Text64(Wide(name)).Put<uint8_t>(2).Zeros(1).Put<uint16_t>(key);
  if (listForm)
    b.Zeros(2).Put<uint8_t>(1).Put<uint8_t>(count).Zeros(2).Put<uint32_t>(static_cast<uint32_t>(data.size()));
  else
    b.Put<uint8_t>(1).Put<uint8_t>(count).Put<uint32_t>(static_cast<uint32_t>(data.size()));
  for (uint8_t i = 0; i < count; ++i) b.Put<uint32_t>(5000u + key * 10u + i);
  return b.Raw(data);
}

Body LobbyPlayer(uint32_t id, const std::vector<uint8_t>& data) {
  Body b;
  b.Put<uint32_t>(id).Put<uint32_t>(id + 1).Put<uint32_t>(id + 2).Put<uint32_t>(static_cast<uint32_t>(data.size()));
  return b.Raw(data);
}

}  // namespace

const std::vector<uint16_t>& TestServerRequestIds() {
  static const std::vector<uint16_t> ids = {
      0x3000, 0x3001, 0x300f, 0x3050, 0x3014, 0x3042, 0x304f, 0x3002, 0x3003, 0x3004, 0x304b, 0x3006,
      0x3007, 0x3008, 0x3009, 0x300a, 0x300b, 0x300c, 0x1075, 0x3015, 0x3016, 0x3018, 0x301e, 0x301f,
      0x3020, 0x1073, 0x302c, 0x302f, 0x302e, 0x3031, 0x302d, 0x3030, 0x306b, 0x306c, 0x303a, 0x3045,
      0x3044, 0x304d, 0x3064, 0x305c, 0x305e, 0x3067, 0x3068, 0x305d, 0x3061, 0x308a, 0x308b, 0x3012};
  return ids;
}

CTestServer* CTestServer::Instance() { return g_server; }

CTestServer::CTestServer(const TestScenario& scenario, FILE* log)
    : m_scenario(scenario), m_log(log ? log : stdout), m_start(std::chrono::steady_clock::now()) {
  g_server = this;
  static bool registered = false;
  if (!registered) {
    registered = true;
    for (uint16_t id : TestServerRequestIds()) CNetCallbackTables::Instance().SetTcp(id, OnAnyTcp);
    CNetCallbackTables::Instance().SetUdp(kMsgUdpLogin, OnAnyUdp);
    CNetCallbackTables::Instance().SetUdp(kMsgUdpKeepAlive, OnAnyUdp);
  }
}

CTestServer::~CTestServer() {
  for (auto& [link, peer] : m_peers) delete link;
  m_peers.clear();
  delete m_udp;
  m_loginListen.reset();
  m_frontEndListen.reset();
  m_onLoginAccept.reset();
  m_onFrontEndAccept.reset();
  m_manager.reset();
  NetPollAll();
  if (g_server == this) g_server = nullptr;
}

int64_t CTestServer::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
}

void CTestServer::Log(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::fprintf(m_log, "testserver: ");
  std::vfprintf(m_log, format, ap);
  std::fprintf(m_log, "\n");
  std::fflush(m_log);
  va_end(ap);
}

bool CTestServer::Start(uint16_t loginPort) {
  m_manager = std::make_unique<CSelectSocketManager>();
  m_loginListen = std::make_unique<CNetListenSocket>(CSockAddr("127.0.0.1", loginPort), m_manager.get());
  m_frontEndListen = std::make_unique<CNetListenSocket>(CSockAddr("127.0.0.1", 0), m_manager.get());
  if (!m_loginListen->Start() || !m_frontEndListen->Start()) return false;
  m_loginPort = m_loginListen->BoundPort();
  m_frontEndPort = m_frontEndListen->BoundPort();
  m_onLoginAccept = std::make_unique<CNetEventListener>([this](const SNetLinkEvent& e) {
    OnAccepted(static_cast<CNetSocketLink*>(e.link),
               m_scenario.relay && m_frontEndGiven ? Role::Relay : Role::Login);
  });
  m_onFrontEndAccept = std::make_unique<CNetEventListener>(
      [this](const SNetLinkEvent& e) { OnAccepted(static_cast<CNetSocketLink*>(e.link), Role::FrontEnd); });
  m_loginListen->Events().Attach(m_onLoginAccept.get());
  m_frontEndListen->Events().Attach(m_onFrontEndAccept.get());
  m_udp = new CNetUdpLink(CSockAddr("127.0.0.1", 0), m_manager.get());
  m_udpPort = m_udp->BoundPort();
  Log("scenario %s: login 127.0.0.1:%u front end 127.0.0.1:%u udp 127.0.0.1:%u", m_scenario.name.c_str(),
      m_loginPort, m_frontEndPort, m_udpPort);
  return m_loginPort != 0 && m_frontEndPort != 0;
}

void CTestServer::Send(CNetSocketLink* link, uint16_t id, const std::vector<uint8_t>& body) {
  CNetMessage m(id);
  if (!body.empty()) m.Append(body.data(), static_cast<uint32_t>(body.size()));
  link->QueueMessage(m);
}

void CTestServer::OnAccepted(CNetSocketLink* link, Role role) {
  if (!link) return;
  Peer& peer = m_peers[link];
  peer.role = role;
  peer.listener = std::make_unique<CNetEventListener>([this, link](const SNetLinkEvent& e) { OnLinkEvent(link, e.kind); });
  link->Events().Attach(peer.listener.get());
  static const char* kRoles[] = {"login server", "relay", "front end"};
  Log("accepted a client on the %s", kRoles[static_cast<int>(role)]);
  Greet(link, peer);
}

void CTestServer::OnLinkEvent(CNetSocketLink* link, int kind) {
  if (kind != kNetEventBroken && kind != kNetEventRefused) return;
  auto it = m_peers.find(link);
  if (it == m_peers.end()) return;
  Log("client link %s", kind == kNetEventBroken ? "closed" : "sent a refused package");
  it->second.dead = true;
}

void CTestServer::Greet(CNetSocketLink* link, Peer& peer) {
  switch (peer.role) {
    case Role::Login:
      if (m_scenario.relay && !peer.relayEntered) {
        Send(link, BREL_P2C_CONN_PORT, {});
        return;
      }
      Send(link, BREL_L2C_HELLO, {});
      return;
    case Role::Relay:
      Send(link, BREL_P2C_CONN_PORT, {});
      return;
    case Role::FrontEnd:
      Send(link, BREL_F2C_HELLO, Body().Put<uint64_t>(0x0123456789ABCDEFull).bytes);
      return;
  }
}

void CTestServer::OnTcp(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link) {
  auto it = m_peers.find(link);
  if (it == m_peers.end()) return;
  Peer& peer = it->second;
  if (id != kMsgLogin) Log("received 0x%04x (%u bytes)", id, length);
  switch (id) {
    case kMsgRelayEnter:
      // The client restarts its package counters after this package; so do we.
      link->Packer().ResetIndices();
      peer.relayEntered = true;
      Greet(link, peer);
      return;
    case kMsgRelayFrontEnd: {
      link->Packer().ResetIndices();
      std::string text(reinterpret_cast<const char*>(body), strnlen(reinterpret_cast<const char*>(body), length));
      Log("relay hand-over to %s", text.c_str());
      peer.role = Role::FrontEnd;
      Greet(link, peer);
      return;
    }
    case kMsgHelloAnswer: {
      if (peer.role != Role::Login || length < 4) return;
      const uint16_t version = yb::LoadLE<uint16_t>(body);
      Log("hello answer: version %u, value %u", version, yb::LoadLE<uint16_t>(body + 2));
      if (m_scenario.result == TestScenario::Result::Refuse) {
        static const uint16_t kLoginRefusals[9] = {0, 0, 0, 0, BREL_L2C_CONNECT_FEP_ERROR, 0, 0,
                                                   BREL_L2C_VERSION_ERROR, 0};
        if (const uint16_t refusal = kLoginRefusals[m_scenario.refuseCode]) {
          Log("refusing the login at the login server (reason %d)", m_scenario.refuseCode);
          Send(link, refusal, {});
          return;
        }
      }
      if (version != 9930) {
        Send(link, BREL_L2C_VERSION_ERROR, {});
        return;
      }
      Send(link, BREL_L2C_FEPADDRESS,
           Body().Narrow("127.0.0.1", 16).Put<uint16_t>(m_frontEndPort).Zeros(2).Put<uint32_t>(m_scenario.player).bytes);
      m_frontEndGiven = true;
      return;
    }
    case kMsgLogin:
      if (peer.role == Role::FrontEnd) OnLoginRequest(link, peer, body, length);
      return;
    case kMsgPing:
      if (m_scenario.pingEcho && peer.loggedIn)
        m_delayed.push_back(Delayed{NowMs() + m_scenario.pingDelayMs, link, kMsgPing,
                                    std::vector<uint8_t>(body, body + length)});
      return;
    case kMsgQueue:
      if (peer.queueLeft > 0 && ++peer.queueRequests % m_scenario.queueStep == 0) {
        --peer.queueLeft;
        if (peer.queueLeft == 0)
          Accept(link, peer);
        else
          Send(link, BREL_F2C_WAITCOUNTUPDATE, Body().Put<int16_t>(static_cast<int16_t>(peer.queueLeft)).bytes);
      }
      return;
    default:
      if (m_scenario.lobby && peer.loggedIn) OnLobbyRequest(id, body, length, link);
      return;
  }
}

void CTestServer::OnLoginRequest(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length) {
  if (length != 580) {
    Log("login request of %u bytes refused", length);
    Send(link, BREL_F2C_BADACCOUNT, {});
    return;
  }
  auto field = [&](uint32_t at, uint32_t chars) {
    std::u16string s;
    for (uint32_t i = 0; i < chars; ++i) {
      const char16_t c = yb::LoadLE<char16_t>(body + at + 2 * i);
      if (!c) break;
      s.push_back(c);
    }
    return s;
  };
  const std::string account = yb::Utf16ToUtf8(field(0, 32));
  std::u16string password = field(64, 128);
  const bool match = account == m_scenario.account && password == yb::Utf8ToUtf16(m_scenario.password);
  std::fill(password.begin(), password.end(), u'\0');
  const uint32_t player = yb::LoadLE<uint32_t>(body + 576);
  // Never the password itself: only whether it matched.
  Log("login request: account \"%s\", player %u, credentials %s", account.c_str(), player,
      match ? "match" : "do not match");
  if (!match) {
    Send(link, BREL_F2C_BADACCOUNT, {});
    return;
  }
  switch (m_scenario.result) {
    case TestScenario::Result::Accept:
      Accept(link, peer);
      return;
    case TestScenario::Result::Refuse: {
      static const uint16_t kFrontEndRefusals[9] = {BREL_F2C_BADACCOUNT, BREL_F2C_TWICELOGIN, BREL_F2C_SERVERFULL,
                                                    0, 0, BREL_F2C_DATABASESERVER_ERROR, BREL_F2C_ACCOUNTBANNED,
                                                    0, BREL_F2C_ACCOUNTNOTACTIVE};
      const uint16_t refusal = kFrontEndRefusals[m_scenario.refuseCode];
      Log("refusing the login at the front end (reason %d)", m_scenario.refuseCode);
      if (refusal) Send(link, refusal, {});
      return;
    }
    case TestScenario::Result::Queue:
      peer.loggedIn = true;
      peer.queueLeft = m_scenario.queuePosition;
      Log("queueing the login at position %d", peer.queueLeft);
      Send(link, BREL_F2C_WAITSTART, Body().Put<int16_t>(static_cast<int16_t>(peer.queueLeft)).bytes);
      return;
    case TestScenario::Result::Close:
      Log("closing the connection before the login is answered");
      peer.closeAtMs = NowMs();
      return;
    case TestScenario::Result::MsgError: {
      Log("sending a message the client cannot read");
      Body b;
      b.Put<uint16_t>(kMsgBad).Put<uint16_t>(0).Put<uint16_t>(0).Put<uint16_t>(0).Put<uint32_t>(12);
      link->QueueBytes(b.bytes.data(), static_cast<uint32_t>(b.bytes.size()));
      return;
    }
  }
}

void CTestServer::Accept(CNetSocketLink* link, Peer& peer) {
  peer.loggedIn = true;
  Log("login accepted: player %u", m_scenario.player);
  Send(link, BREL_F2C_LOGINOK, {});
  if (m_scenario.onlineTime != -2)
    Send(link, BREL_F2C_LOGINONLINETIME, Body().Put<int32_t>(m_scenario.onlineTime).bytes);
  if (m_scenario.udp != TestScenario::Udp::Off)
    Send(link, BREL_F2C_START_UDPLOGIN, Body().Narrow("127.0.0.1", 16).Put<uint16_t>(m_udpPort).Zeros(2).bytes);
  if (m_scenario.closeAfterMs >= 0) peer.closeAtMs = NowMs() + m_scenario.closeAfterMs;
}

void CTestServer::OnLobbyRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link) {
  switch (id) {
    case 0x3002: {  // enter the lobby: channels, lobbies, done, entered
      Body names;
      names.Put<uint16_t>(2).Text64(Wide("Channel One")).Text64(Wide("Channel Two"));
      Send(link, BREL_F2C_CHANNEL_GAMEINFO_UPDATE, names.bytes);
      Body lobbies;
      lobbies.Put<uint16_t>(2);
      const char* kLobbyNames[2] = {"Beginners", "Experts"};
      for (uint16_t i = 0; i < 2; ++i)
        lobbies.Zeros(64).Text64(Wide(kLobbyNames[i])).Put<uint16_t>(i + 1).Put<uint16_t>(10 * (i + 1))
            .Put<uint16_t>(100).Zeros(2).Put<uint32_t>(900u + i);
      Send(link, BREL_F2C_CHANNEL_LOBBYINFO_UPDATE, lobbies.bytes);
      Send(link, BREL_F2C_CHANNEL_INFOUPDATE_OK, {});
      Send(link, BREL_F2C_LOBBY_ENTER_OK, Body().Put<uint16_t>(1).bytes);
      return;
    }
    case 0x3003: {  // join a lobby: its players and rooms, then changes
      Body players;
      players.Zeros(4).Put<uint16_t>(2).Zeros(2);
      players.Raw(LobbyPlayer(m_scenario.player, {1, 2, 3}).bytes).Raw(LobbyPlayer(2002, {}).bytes);
      Send(link, BREL_B2F2C_LOBBY_PLAYERLIST, players.bytes);
      Body rooms;
      rooms.Zeros(4).Text64(Wide("Lobby rooms")).Text64(Wide("Beginners")).Put<uint16_t>(1).Put<uint16_t>(0)
          .Put<uint16_t>(0).Put<uint16_t>(2);
      rooms.Raw(Room(1, "First room", 11, 2, true, {0xAA, 0xBB}).bytes).Raw(Room(2, "Second room", 12, 1, true, {}).bytes);
      Send(link, BREL_B2F2C_LOBBY_ROOMLIST, rooms.bytes);
      Send(link, BREL_B2F2C_LOBBY_PLAYER_ADD, LobbyPlayer(2003, {9}).bytes);
      Send(link, BREL_B2F2C_LOBBY_ROOM_ADD, Room(3, "Third room", 13, 1, false, {0xCC}).bytes);
      Send(link, BREL_B2F2C_LOBBY_ROOM_UPDATE, Room(1, "First room renamed", 11, 3, false, {}).bytes);
      return;
    }
    case 0x304b: {  // a room page
      const uint8_t page = length > 5 ? body[5] : 0;
      Body rooms;
      rooms.Zeros(4).Put<uint16_t>(7).Put<uint8_t>(length > 4 ? body[4] : 0).Put<uint8_t>(page).Put<uint8_t>(0)
          .Put<uint8_t>(1).Zeros(2);
      rooms.Raw(Room(static_cast<uint8_t>(page * 10 + 1), "Page room", static_cast<uint16_t>(100 + page), 1, true,
                     {0x01})
                    .bytes);
      Send(link, BREL_B2F2C_ROOMPAGE, rooms.bytes);
      return;
    }
    case 0x3007: {  // join a room
      const uint16_t room = length >= 8 ? yb::LoadLE<uint16_t>(body + 6) : 0;
      Send(link, BREL_G2B2F2C_ROOM_JOIN_OK, Body().Zeros(4).Put<uint16_t>(room).Zeros(2).bytes);
      Body list;
      list.Zeros(4).Put<uint16_t>(room).Put<uint8_t>(1).Put<uint8_t>(2);
      for (uint8_t slot = 0; slot < 2; ++slot)
        list.Put<uint8_t>(slot).Zeros(3).Put<uint32_t>(slot == 0 ? m_scenario.player : 2002).Put<uint32_t>(0)
            .Put<uint32_t>(1).Put<uint8_t>(static_cast<uint8_t>(0x10 + slot));
      Send(link, BREL_G2B2F2C_ROOM_PLAYERLIST, list.bytes);
      return;
    }
    case 0x300a:  // leave the room
      Send(link, BREL_G2B2F2C_ROOM_EXIT_OK, Body().Zeros(4).Put<uint16_t>(0).Zeros(2).bytes);
      return;
    case 0x301e:  // create a character: its new id
      Send(link, BREL_DB2F2C_CREATECHARACTER_OK, Body().Zeros(4).Put<uint32_t>(5001).bytes);
      return;
    case 0x3020:  // select a character: the id it asked for
      Send(link, BREL_DB2F2C_SELECTCHARACTER_OK,
           Body().Zeros(4).Put<uint32_t>(length >= 12 ? yb::LoadLE<uint32_t>(body + 8) : 0).bytes);
      return;
    case 0x302f: {  // add a friend by id
      const uint32_t player = length >= 12 ? yb::LoadLE<uint32_t>(body + 8) : 0;
      Send(link, BREL_DB2CHAT2F2C_ADDFRIEND_OK,
           Body().Zeros(8).Put<uint32_t>(player).Text64(Wide("Friend")).Put<uint8_t>(1).Zeros(3).Put<uint32_t>(2)
               .Put<uint8_t>(0x0F).Put<uint8_t>(0x0E).bytes);
      return;
    }
    case 0x3064: {  // a whisper: nobody but the test account is known
      std::u16string name;
      for (uint32_t i = 0; i < 32 && 4 + 2 * i + 1 < length; ++i) {
        const char16_t c = yb::LoadLE<char16_t>(body + 4 + 2 * i);
        if (!c) break;
        name.push_back(c);
      }
      if (yb::Utf16ToUtf8(name) != m_scenario.account) {
        Body b;
        for (char16_t c : name) b.Put<char16_t>(c);
        Send(link, BREL_CHAT2F2C_MSG_NAME_ERROR, Body().Zeros(4).Raw(b.bytes).Put<uint16_t>(0).bytes);
      }
      return;
    }
    case 0x1073: {  // a character id by name
      Body name;
      for (uint32_t i = 0; i < 31 && 4 + 2 * i + 1 < length; ++i) {
        const char16_t c = yb::LoadLE<char16_t>(body + 4 + 2 * i);
        if (!c) break;
        name.Put<char16_t>(c);
      }
      name.Zeros(64 - name.bytes.size());
      Send(link, BREL_S2C_GET_CHARID, Body().Zeros(4).Raw(name.bytes).Put<uint32_t>(6001).Put<uint32_t>(1).bytes);
      return;
    }
    case 0x3068:  // may a mail go to this receiver: 3 of 10 sent today
      Send(link, BREL_DB2C_CHECKLIMIT_MAIL,
           Body().Zeros(4).Put<uint32_t>(length >= 8 ? yb::LoadLE<uint32_t>(body + 4) : 0).Put<uint16_t>(3)
               .Put<uint16_t>(10).bytes);
      return;
    default:
      return;
  }
}

void CTestServer::OnUdp(uint16_t id, const uint8_t*, uint32_t length, const CSockAddr& source) {
  Log("received UDP 0x%04x (%u bytes) from %s", id, length, source.GetText().c_str());
  if (id != kMsgUdpLogin || m_scenario.udp != TestScenario::Udp::Ack) return;
  for (auto& [link, peer] : m_peers)
    if (peer.role == Role::FrontEnd && peer.loggedIn && !peer.dead) Send(link, BREL_F2C_UDPLOGINOK, {});
}

void CTestServer::Step() {
  NetPollAll();
  const int64_t now = NowMs();
  for (size_t i = 0; i < m_delayed.size();) {
    Delayed& d = m_delayed[i];
    auto it = m_peers.find(d.link);
    if (it == m_peers.end() || it->second.dead) {
      m_delayed.erase(m_delayed.begin() + static_cast<long>(i));
    } else if (now >= d.atMs) {
      Send(d.link, d.id, d.body);
      m_delayed.erase(m_delayed.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (auto it = m_peers.begin(); it != m_peers.end();) {
    Peer& peer = it->second;
    if (!peer.dead && peer.closeAtMs >= 0 && now >= peer.closeAtMs) {
      Log("closing the client's link");
      peer.dead = true;
    }
    if (peer.dead) {
      delete it->first;
      it = m_peers.erase(it);
    } else {
      ++it;
    }
  }
}
