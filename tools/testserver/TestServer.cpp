#include "TestServer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Platform/ByteOrder.h"
#include "Platform/ExeDirectory.h"
#include "Platform/TextConvert.h"
#include "Platform/ExeDirectory.h"
#include "TestBody.h"
#include "TestServerAwards.h"
#include "data/GuildTables.h"
#include "net/client/BrelMessageIds.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetConnection.h"
#include "net/transport/NetEvent.h"
#include "net/transport/NetListenSocket.h"
#include "net/transport/NetMessage.h"
#include "net/transport/NetSocketLink.h"
#include "net/transport/SelectSocketManager.h"

namespace {

CTestServer* g_server = nullptr;

// The day (UTC) as "YYYY-MM-DD", the birthday of a character made today.
std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  gmtime_r(&now, &day);
  char text[16] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d", &day);
  return text;
}

constexpr uint16_t kMsgHelloAnswer = 0x3000;
constexpr uint16_t kMsgLogin = 0x3001;
constexpr uint16_t kMsgPing = 0x300f;
constexpr uint16_t kMsgQueue = 0x3050;
constexpr uint16_t kMsgRelayEnter = 0x308a;
constexpr uint16_t kMsgRelayFrontEnd = 0x308b;
constexpr uint16_t kMsgUdpLogin = 0x1000;
constexpr uint16_t kMsgUdpKeepAlive = 0x1001;
constexpr uint16_t kMsgBad = 0x7FFE;  // no client has a callback for it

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
      0x3000, 0x3001, 0x300f, 0x3050, 0x3014, 0x3042, 0x304f, 0x3002, 0x3003, 0x3004, 0x304b, 0x3006, 0x3007,
      0x3008, 0x3009, 0x300a, 0x300b, 0x300c, 0x1075, 0x3015, 0x3016, 0x3018, 0x301e, 0x301f, 0x3020, 0x1073,
      0x302c, 0x302f, 0x302e, 0x3031, 0x302d, 0x3030, 0x306b, 0x306c, 0x303a, 0x3045, 0x3044, 0x304d, 0x3064,
      0x305c, 0x305e, 0x3067, 0x3068, 0x305d, 0x3061, 0x308a, 0x308b, 0x3012, 0x8043, 0x8044, 0x805a,
      // What the login screen, the lobby, the character screen's play (the
      // bonus and club command list requests) and the whereabouts of the
      // screens send besides: accepted and logged.
      0x8090, 0x80ae, 0x8073, 0x8074, 0x8041, 0x804e, 0x80ac,
      // The shop and inventory requests.
      0x8000, 0x8002, 0x8033, 0x8009, 0x800a, 0x800b, 0x8012, 0x8015, 0x8016, 0x804b, 0x8056, 0x80d9, 0x80da, 0x80e1,
      // The club pages of the community relay and a club's creation.
      0x80a1, 0x80a2, 0x80a3, 0x80ad, 0x80af, 0x8097, 0x80a0, 0x8093, 0x8099, 0x809a, 0x809b, 0x80d0,
      // A new leader, disbanding and its cancel, the club's emblem and
      // comment, its attributes.
      0x809c, 0x809d, 0x809e, 0x80a8, 0x80a6,
      // An application letter and a member's attribute bonus.
      0x8094, 0x80a9,
      // A uniform item bought, the uniform worn or not, an application withdrawn.
      0x80a5, 0x80ab, 0x8095,
      // An application answered, the club's level-up.
      0x8096, 0x80aa,
      // The quest record the client asks for when it is back from a match.
      0x807a,
      // The level-up and the self comment of the status screens, the
      // character screen's name check.
      0x8030, 0x802f, 0x8029,
      // Mission states, records and results; the quest reports.
      0x8065, 0x8067, 0x8068, 0x806b, 0x807c, 0x807e, 0x8080, 0x8081,
      // A co-op room captain's draw of a computer player.
      0x8084};
  return ids;
}

CTestServer* CTestServer::Instance() { return g_server; }

CTestServer::CTestServer(const TestScenario& scenario, FILE* log)
    : m_scenario(scenario),
      m_log(log ? log : stdout),
      m_accounts(scenario.Accounts()),
      m_nextPlayer(scenario.player),
      m_start(std::chrono::steady_clock::now()) {
  m_jitterState = scenario.matchSeed | 1u;
  for (const TestScenario::OpenRoom& open : scenario.openRooms) OpenScenarioRoom(open);
  for (const TestScenario::MailLine& line : scenario.mails) {
    Mail m;
    m.id = m_nextMail++;
    m.sender = line.sender;
    m.receiver = line.receiver;
    m.senderName = line.sender == -1 ? u"System" : NameOf(line.sender);
    m.text = yb::Utf8ToUtf16(line.text);
    m.read = line.read;
    m_mails.push_back(m);
  }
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
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count() *
         m_clockScale;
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
    OnAccepted(static_cast<CNetSocketLink*>(e.link), m_scenario.relay && m_frontEndGiven ? Role::Relay : Role::Login);
  });
  m_onFrontEndAccept = std::make_unique<CNetEventListener>(
      [this](const SNetLinkEvent& e) { OnAccepted(static_cast<CNetSocketLink*>(e.link), Role::FrontEnd); });
  m_loginListen->Events().Attach(m_onLoginAccept.get());
  m_frontEndListen->Events().Attach(m_onFrontEndAccept.get());
  m_udp = new CNetUdpLink(CSockAddr("127.0.0.1", 0), m_manager.get());
  m_udpPort = m_udp->BoundPort();
  Log("scenario %s: login 127.0.0.1:%u front end 127.0.0.1:%u udp 127.0.0.1:%u", m_scenario.name.c_str(), m_loginPort,
      m_frontEndPort, m_udpPort);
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
  peer.listener =
      std::make_unique<CNetEventListener>([this, link](const SNetLinkEvent& e) { OnLinkEvent(link, e.kind); });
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
      // The server clock in seconds of the wall clock: the client counts
      // rental days from it against the local-time dates of opened items.
      Send(link, BREL_F2C_HELLO, Body().Put<uint64_t>(static_cast<uint64_t>(std::time(nullptr))).bytes);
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
        static const uint16_t kLoginRefusals[9] = {0, 0, 0, 0, BREL_L2C_CONNECT_FEP_ERROR, 0, 0, BREL_L2C_VERSION_ERROR,
                                                   0};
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
      // Each login gets the next player id; the front end accepts only
      // ids handed out here.
      const uint32_t player = m_nextPlayer++;
      m_issuedPlayers.insert(player);
      Send(link, BREL_L2C_FEPADDRESS,
           Body().Narrow("127.0.0.1", 16).Put<uint16_t>(m_frontEndPort).Zeros(2).Put<uint32_t>(player).bytes);
      m_frontEndGiven = true;
      return;
    }
    case kMsgLogin:
      if (peer.role == Role::FrontEnd) OnLoginRequest(link, peer, body, length);
      return;
    case kMsgPing:
      if (m_scenario.pingEcho && peer.loggedIn)
        m_delayed.push_back(
            Delayed{NowMs() + m_scenario.pingDelayMs, link, kMsgPing, std::vector<uint8_t>(body, body + length)});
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
      if (!peer.loggedIn || peer.account < 0) return;
      if (id == 0x80ae && m_scenario.clubListOn && HasListedClubs()) {
        // The login screen's request: a list with rows goes to the screens,
        // which take it once they are built. It is the only list with rows:
        // the login screen waits for exactly two lists, this and the level
        // table, and a second club list would hold it for ever.
        Log("club list of %u rows sent", SendClubList(link));
      } else if (id == 0x3012) {
        RelayMatchData(link, peer, body, length);
      } else if (id == 0x3014 || id == 0x3015 || id == 0x3016) {
        OnCharacterRequest(id, body, length, link, peer);
      } else if (id == 0x301e || id == 0x301f) {
        OnCreateOrDeleteCharacter(id, body, length, link, peer);
      } else if (IsShopRequest(id)) {
        OnShopRequest(id, body, length, link, peer);
      } else if (OnProfileRequest(id, body, length, link, peer)) {
      } else if (m_scenario.community && OnCommunityRequest(id, body, length, link, peer)) {
      } else if (m_scenario.lobby) {
        if (id == 0x8043 || id == 0x8044 || id == 0x805a)
          OnPlayerListRequest(id, body, length, link, peer);
        else
          OnLobbyRequest(id, body, length, link, peer);
      }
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
  int index = -1;
  for (size_t i = 0; i < m_accounts.size() && index < 0; ++i)
    if (account == m_accounts[i].name && password == yb::Utf8ToUtf16(m_accounts[i].password))
      index = static_cast<int>(i);
  std::fill(password.begin(), password.end(), u'\0');
  const uint32_t player = yb::LoadLE<uint32_t>(body + 576);
  // Never the password itself: only whether it matched.
  Log("login request: account \"%s\", player %u, credentials %s", account.c_str(), player,
      index >= 0 ? "match" : "do not match");
  if (index < 0) {
    Send(link, BREL_F2C_BADACCOUNT, {});
    return;
  }
  // The player id must be one the login server handed out and nobody uses;
  // an account logs in once.
  bool inUse = false, twice = false;
  for (const auto& [other, p] : m_peers) {
    if (other == link || p.dead || p.account < 0) continue;
    inUse = inUse || p.player == player;
    twice = twice || p.account == index;
  }
  if (!m_issuedPlayers.count(player) || inUse) {
    Log("login request refused: player %u was not handed out or is in use", player);
    Send(link, BREL_F2C_BADACCOUNT, {});
    return;
  }
  if (twice) {
    Log("login request refused: account \"%s\" is logged in already", account.c_str());
    Send(link, BREL_F2C_TWICELOGIN, {});
    return;
  }
  // Only an accepted or queued login holds its account and player id.
  const bool admitted =
      m_scenario.result == TestScenario::Result::Accept || m_scenario.result == TestScenario::Result::Queue;
  if (admitted) {
    peer.account = index;
    peer.player = player;
    for (int32_t c : m_accounts[static_cast<size_t>(index)].characters)
      if (c != -1 && peer.character == -1) peer.character = c;
  }
  switch (m_scenario.result) {
    case TestScenario::Result::Accept:
      Accept(link, peer);
      return;
    case TestScenario::Result::Refuse: {
      static const uint16_t kFrontEndRefusals[9] = {BREL_F2C_BADACCOUNT,
                                                    BREL_F2C_TWICELOGIN,
                                                    BREL_F2C_SERVERFULL,
                                                    0,
                                                    0,
                                                    BREL_F2C_DATABASESERVER_ERROR,
                                                    BREL_F2C_ACCOUNTBANNED,
                                                    0,
                                                    BREL_F2C_ACCOUNTNOTACTIVE};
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
  peer.loggedInAt = std::chrono::steady_clock::now();
  Log("login accepted: player %u", peer.player);
  TellClubOnLine(peer, true);
  Send(link, BREL_F2C_LOGINOK, {});
  if (m_scenario.onlineTime != -2)
    Send(link, BREL_F2C_LOGINONLINETIME, Body().Put<int32_t>(m_scenario.onlineTime).bytes);
  if (m_scenario.levelTableOn) {
    // The level table goes out once after the login; the client asks for
    // its account data when it has arrived.
    Body levels;
    levels.Put<uint16_t>(static_cast<uint16_t>(m_scenario.levelTable.size()));
    for (int32_t v : m_scenario.levelTable) levels.Put<int32_t>(v);
    Send(link, 0x8091, levels.bytes);
  }
  // With the level table, the second of the lists the login screen waits
  // for; a list with rows waits for the login screen's request.
  if (m_scenario.clubListOn && !HasListedClubs()) SendClubList(link);
  if (m_scenario.udp != TestScenario::Udp::Off)
    Send(link, BREL_F2C_START_UDPLOGIN, Body().Narrow("127.0.0.1", 16).Put<uint16_t>(m_udpPort).Zeros(2).bytes);
  if (m_scenario.closeAfterMs >= 0) peer.closeAtMs = NowMs() + m_scenario.closeAfterMs;
  SendShopList(link);
}

bool CTestServer::HasListedClubs() const {
  return std::any_of(m_scenario.clubs.begin(), m_scenario.clubs.end(), [](const auto& c) { return c.second.listed; });
}

uint32_t CTestServer::SendClubList(CNetSocketLink* link) {
  // The clubs given an emblem, one 188-byte row each: id, name, leader,
  // emblem, points and coins, then level, members and member limit (the
  // level and coins as the club's requests have left them).
  Body rows;
  uint32_t count = 0;
  for (const auto& [id, club] : m_scenario.clubs) {
    if (!club.listed) continue;
    uint16_t members = 0;
    for (const auto& [character, values] : m_scenario.characterValues) members += ClubOf(character) == id ? 1 : 0;
    rows.Put<int32_t>(id).Text64(yb::Utf8ToUtf16(club.name)).Put<int32_t>(club.leader).Put<uint32_t>(club.emblem);
    rows.Put<uint32_t>(club.points).Put<uint32_t>(club.coins).Zeros(180 - 84);
    rows.Put<uint16_t>(club.level).Put<uint16_t>(members).Put<uint16_t>(ClubMemberLimit(club.level)).Zeros(2);
    ++count;
  }
  Send(link, 0x80cc, Body().Zeros(4).Put<uint32_t>(count).Raw(rows.bytes).bytes);
  return count;
}

void CTestServer::SendInvite(CNetSocketLink* link, const Peer& peer, uint16_t channel) {
  // The room summary the menu bar's rows read: the room at 70, one against
  // one (code 2) at 72, map 1 at 76, the normal mode at 78.
  std::vector<uint8_t> record(80, 0);
  yb::StoreLE<uint16_t>(record.data() + 70, static_cast<uint16_t>(m_scenario.inviteRoom));
  yb::StoreLE<int32_t>(record.data() + 72, 2);
  yb::StoreLE<int16_t>(record.data() + 76, 1);
  yb::StoreLE<uint16_t>(record.data() + 78, 1);
  Body b;
  b.Zeros(4).Put<int32_t>(CharacterOfPeer(peer)).Put<uint32_t>(2002).Text64(Wide("Visitor"));
  b.Put<uint32_t>(channel).Put<uint32_t>(static_cast<uint32_t>(m_scenario.inviteRoom));
  b.Put<uint16_t>(static_cast<uint16_t>(record.size())).Zeros(2).Raw(record);
  Send(link, 0x1076, b.bytes);
  Log("invitation to room %d sent on channel %u", m_scenario.inviteRoom, channel);
}

void CTestServer::OnLobbyRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer) {
  switch (id) {
    case 0x3002: {  // enter the lobby: channels, lobbies, done, entered
      Body names;
      names.Put<uint16_t>(2).Text64(Wide("Channel One")).Text64(Wide("Channel Two"));
      Send(link, BREL_F2C_CHANNEL_GAMEINFO_UPDATE, names.bytes);
      // The scenario's lobbies, else the default two; each record {group
      // name, name, number, players, capacity, 2, kind}.
      std::vector<TestScenario::Channel> channels = m_scenario.channels;
      if (channels.empty()) channels = DefaultChannels();
      Body lobbies;
      lobbies.Put<uint16_t>(static_cast<uint16_t>(channels.size()));
      for (size_t i = 0; i < channels.size(); ++i)
        lobbies.Zeros(64)
            .Text64(yb::Utf8ToUtf16(channels[i].name))
            .Put<uint16_t>(static_cast<uint16_t>(i + 1))
            .Put<uint16_t>(channels[i].players)
            .Put<uint16_t>(100)
            .Zeros(2)
            .Put<uint32_t>(channels[i].kind);
      Send(link, BREL_F2C_CHANNEL_LOBBYINFO_UPDATE, lobbies.bytes);
      Send(link, BREL_F2C_CHANNEL_INFOUPDATE_OK, {});
      Send(link, BREL_F2C_LOBBY_ENTER_OK, Body().Put<uint16_t>(1).bytes);
      return;
    }
    case 0x3003: {  // join a lobby: its players and rooms, then changes
      peer.channel = length >= 2 ? yb::LoadLE<uint16_t>(body) : 1;
      Log("player %u joined channel %u", peer.player, peer.channel);
      // Every logged-in client, then one player who is not a client.
      Body entries;
      uint16_t count = 0;
      for (const auto& [other, p] : m_peers)
        if (!p.dead && p.loggedIn && p.account >= 0) {
          entries.Raw(LobbyPlayer(p.player, {1, 2, 3}).bytes);
          ++count;
        }
      entries.Raw(LobbyPlayer(2002, {}).bytes);
      Body players;
      players.Zeros(4).Put<uint16_t>(static_cast<uint16_t>(count + 1)).Zeros(2).Raw(entries.bytes);
      Send(link, BREL_B2F2C_LOBBY_PLAYERLIST, players.bytes);
      Body rooms;
      rooms.Zeros(4)
          .Text64(Wide("Lobby rooms"))
          .Text64(Wide("Beginners"))
          .Put<uint16_t>(1)
          .Put<uint16_t>(0)
          .Put<uint16_t>(0)
          .Put<uint16_t>(2);
      rooms.Raw(Room(1, "First room", 11, 2, true, {0xAA, 0xBB}).bytes)
          .Raw(Room(2, "Second room", 12, 1, true, {}).bytes);
      Send(link, BREL_B2F2C_LOBBY_ROOMLIST, rooms.bytes);
      Send(link, BREL_B2F2C_LOBBY_PLAYER_ADD, LobbyPlayer(2003, {9}).bytes);
      Send(link, BREL_B2F2C_LOBBY_ROOM_ADD, Room(3, "Third room", 13, 1, false, {0xCC}).bytes);
      Send(link, BREL_B2F2C_LOBBY_ROOM_UPDATE, Room(1, "First room renamed", 11, 3, false, {}).bytes);
      if (m_scenario.lobbyJoinOk) Send(link, BREL_F2C_LOBBY_ENTER_OK, Body().Put<uint16_t>(1).bytes);
      if (m_scenario.inviteRoom != 0) SendInvite(link, peer, length >= 2 ? yb::LoadLE<uint16_t>(body) : 1);
      if (m_scenario.lobbyLineSender != 0) {
        const uint16_t channel = length >= 2 ? yb::LoadLE<uint16_t>(body) : 1;
        Body b;
        b.Put<uint16_t>(channel).Zeros(2).Put<int32_t>(m_scenario.lobbyLineSender).Text64(NameOf(m_scenario.lobbyLineSender));
        b.Put<uint8_t>(1).Zeros(3);
        for (char16_t c : yb::Utf8ToUtf16(m_scenario.lobbyLine)) b.Put<char16_t>(c);
        Send(link, BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM, b.Put<uint16_t>(0).bytes);
        Log("line from %d sent on channel %u", m_scenario.lobbyLineSender, channel);
      }
      return;
    }
    case 0x1075: {  // an invitation to the sender's room, handed to the invited character's client
      constexpr uint32_t kHead = 20;
      const uint16_t size = length >= kHead ? yb::LoadLE<uint16_t>(body + 16) : 0;
      if (length < kHead || size > length - kHead) {
        Log("invitation of %u bytes dropped", length);
        return;
      }
      const int32_t target = yb::LoadLE<int32_t>(body + 4);
      const uint32_t channel = yb::LoadLE<uint32_t>(body + 8), room = yb::LoadLE<uint32_t>(body + 12);
      CNetSocketLink* to = LinkOfCharacter(target);
      auto invited = to ? m_peers.find(to) : m_peers.end();
      if (invited == m_peers.end()) {
        // A character held on line without a client has nobody to see the
        // invitation: as an invited person who lets its 15 seconds run out,
        // he sends no answer.
        const bool held = std::find(m_scenario.onLine.begin(), m_scenario.onLine.end(), target) != m_scenario.onLine.end();
        if (held)
          Log("invitation from %d to room %u for %d (on line, no client): left to run out, not answered", peer.character,
              room, target);
        else
          Log("invitation from %d to room %u for %d: no client of that character", peer.character, room, target);
        return;
      }
      const TestScenario::Character inviter = PlayedCharacter(peer.character);
      Body b;
      b.Zeros(4).Put<int32_t>(target).Put<uint32_t>(invited->second.player).Text64(Wide(inviter.name.c_str()));
      b.Put<uint32_t>(channel).Put<uint32_t>(room).Put<uint16_t>(size).Zeros(2).Raw(
          std::vector<uint8_t>(body + kHead, body + kHead + size));
      Send(to, 0x1076, b.bytes);
      Log("invitation from %d to room %u sent to %d on channel %u", peer.character, room, target, channel);
      return;
    }
    case 0x3004:  // the channel left: the client goes back to the channel list
      Log("channel left by %d", peer.character);
      peer.channel = 0;
      Send(link, BREL_F2C_LOBBY_EXIT_OK, {});
      return;
    case 0x3008:  // an invitation accepted: into its room, as a join would
      if (length < 8) {
        Log("accepted invitation of %u bytes dropped", length);
        return;
      }
      Log("invitation to room %u accepted", yb::LoadLE<uint16_t>(body + 6));
      JoinRoom(link, peer, yb::LoadLE<uint16_t>(body + 6));
      return;
    case 0x3009: {  // quick start: a room the asked mode's page lists, as a join would
      const int mode = length >= 8 ? yb::LoadLE<uint16_t>(body + 6) : 0;
      const uint16_t room = QuickStartRoomFor(mode, InCoopChannel(peer));
      if (room == 0) {
        Log("quick start not answered");
        return;
      }
      Log("quick start in mode %d: room %u", mode, room);
      JoinRoom(link, peer, room);
      return;
    }
    case 0x304b: {  // a room page
      const uint8_t page = length > 5 ? body[5] : 0;
      const uint8_t mode = length > 4 ? body[4] : 0;
      // The page's own room, then the rooms people sit in (the asker's
      // own among them) on the first page.
      const std::vector<std::vector<uint8_t>> listed =
          page == 0 ? ListedRooms(mode, InCoopChannel(peer)) : std::vector<std::vector<uint8_t>>{};
      const std::vector<uint8_t> own = PageOwnRoom(mode, page);
      Body rooms;
      rooms.Zeros(4)
          .Put<uint16_t>(7)
          .Put<uint8_t>(mode)
          .Put<uint8_t>(page)
          .Put<uint8_t>(0)
          .Put<uint8_t>(static_cast<uint8_t>(listed.size() + (own.empty() ? 0 : 1)))
          .Zeros(2);
      rooms.Raw(own);
      for (const std::vector<uint8_t>& room : listed) rooms.Raw(room);
      Send(link, BREL_B2F2C_ROOMPAGE, rooms.bytes);
      // The second page: the first one is asked for while the list still
      // flies in, and its arrival hides any offer.
      if (m_scenario.beginnerResults && ++peer.roomPages == 2) {
        // 0x8069 with no results: a beginner who played no mission.
        Send(link, 0x8069, Body().Zeros(4).Put<uint32_t>(static_cast<uint32_t>(std::max(peer.character, 0))).Zeros(4).bytes);
        Log("mission results for %d: none played", peer.character);
      }
      return;
    }
    case 0x3006:  // make a room and sit in it
      CreateRoom(link, peer, body, length);
      return;
    case 0x8084:  // a co-op captain's draw
      OnComputerChange(link, peer, body, length);
      return;
    case 0x3007: {  // join a room: one the server keeps, else refused as missing
      if (length < 8) {
        Log("join room request of %u bytes dropped", length);
        return;
      }
      const uint16_t room = yb::LoadLE<uint16_t>(body + 6);
      if (!RoomKnown(room)) {
        Log("room %u does not exist: player %u refused", room, peer.player);
        SendJoinFailed(link, kJoinNoRoom);
        return;
      }
      JoinRoom(link, peer, room);
      return;
    }
    case 0x300a:  // leave the room
      LeaveRoom(link, peer, true);
      return;
    case 0x300c:  // room commands
      OnRoomCommands(link, peer, body, length);
      return;
    case 0x3020: {  // select a character: the id it asked for
      const uint32_t character = length >= 12 ? yb::LoadLE<uint32_t>(body + 8) : 0;
      if (OwnsCharacter(peer, character)) peer.character = static_cast<int32_t>(character);
      Send(link, BREL_DB2F2C_SELECTCHARACTER_OK, Body().Zeros(4).Put<uint32_t>(character).bytes);
      return;
    }
    case 0x302f: {  // add a friend by id
      const uint32_t player = length >= 12 ? yb::LoadLE<uint32_t>(body + 8) : 0;
      Send(link, BREL_DB2CHAT2F2C_ADDFRIEND_OK,
           Body()
               .Zeros(8)
               .Put<uint32_t>(player)
               .Text64(Wide("Friend"))
               .Put<uint8_t>(1)
               .Zeros(3)
               .Put<uint32_t>(2)
               .Put<uint8_t>(0x0F)
               .Put<uint8_t>(0x0E)
               .bytes);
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
           Body()
               .Zeros(4)
               .Put<uint32_t>(length >= 8 ? yb::LoadLE<uint32_t>(body + 4) : 0)
               .Put<uint16_t>(3)
               .Put<uint16_t>(10)
               .bytes);
      return;
    default:
      return;
  }
}

bool CTestServer::OwnsCharacter(const Peer& peer, uint32_t id) const {
  if (peer.account < 0 || id == 0xFFFFFFFFu) return false;
  for (int32_t c : m_accounts[static_cast<size_t>(peer.account)].characters)
    if (c != -1 && static_cast<uint32_t>(c) == id) return true;
  return false;
}

CTestServer::MatchTally CTestServer::TallyOf(int32_t character) const {
  const auto t = m_matchTallies.find(character);
  return t != m_matchTallies.end() ? t->second : MatchTally{};
}

TestScenario::Character CTestServer::PlayedCharacter(int32_t character) const {
  TestScenario::Character c = m_scenario.CharacterOf(character);
  const MatchTally t = TallyOf(character);
  c.games += t.games;
  c.wins += t.wins;
  c.losses += t.losses;
  c.draws += t.draws;
  c.goals += t.goals;
  c.assists += t.assists;
  c.experience += t.experience;
  return c;
}

std::vector<uint8_t> CTestServer::CharacterBlock(int32_t id) const {
  const TestScenario::Character c = PlayedCharacter(id);
  std::vector<uint8_t> b(1096, 0);
  auto put32 = [&](size_t at, uint32_t v) { yb::StoreLE<uint32_t>(b.data() + at, v); };
  put32(0, static_cast<uint32_t>(id));
  const std::u16string name = Wide(c.name.c_str());
  for (size_t i = 0; i < name.size() && i < 32; ++i) yb::StoreLE<char16_t>(b.data() + 4 + 2 * i, name[i]);
  std::memcpy(b.data() + 68, c.birthday.data(), std::min<size_t>(c.birthday.size(), 47));  // birthday, narrow text
  // One balance: the shop's live record once loaded (what matches gave,
  // what was bought, a card's full star), else the scenario's.
  const auto shop = m_shopCharacters.find(id);
  const bool live = shop != m_shopCharacters.end() && shop->second.loaded;
  put32(104, static_cast<uint32_t>(live ? shop->second.starPoints : c.starPoints));
  yb::StoreLE<uint16_t>(b.data() + 108, live ? shop->second.emptyStars : c.emptyStars);
  yb::StoreLE<uint16_t>(b.data() + 110, static_cast<uint16_t>(live ? shop->second.fullStars : c.fullStars));
  put32(116, c.games);
  put32(120, c.wins);
  put32(124, c.losses);
  put32(128, c.draws);
  put32(144, c.goals);
  put32(148, c.assists);
  put32(192, static_cast<uint32_t>(c.manner));
  put32(216, c.experience);
  for (size_t i = 0; i < c.look.size(); ++i) put32(220 + 4 * i, c.look[i]);
  put32(1056, static_cast<uint32_t>(ClubOf(id)));
  b[1044] = c.sex;
  // The thirteen attribute levels from byte 895; the groups' are those of
  // attributes 2, 1, 6 and 5.
  constexpr size_t kGroupLevelAt[4] = {895 + 2, 895 + 1, 895 + 6, 895 + 5};
  // What won quests paid into the groups, else the scenario's levels; the
  // groups' points follow from byte 908.
  const auto paid = m_questGroups.find(id);
  for (size_t g = 0; g < 4; ++g) {
    b[kGroupLevelAt[g]] = paid != m_questGroups.end() ? paid->second.level[g] : c.groupLevels[g];
    if (paid != m_questGroups.end()) put32(908 + 4 * g, static_cast<uint32_t>(paid->second.points[g]));
  }
  b[1080] = ClubClassOf(id);
  b[1081] = m_clubUniformWorn.count(id) != 0 ? 1 : 0;  // shows the club uniform
  if (shop != m_shopCharacters.end())
    for (size_t i = 0; i < shop->second.tickets.size(); ++i)
      yb::StoreLE<uint16_t>(b.data() + 958 + 2 * i, shop->second.tickets[i]);
  return b;
}

std::vector<uint8_t> CTestServer::OnlineInfo(const Peer& peer, int32_t character) const {
  if (character == -2) character = peer.character;
  std::vector<uint8_t> b(464, 0);
  if (character == -1) {
    yb::StoreLE<uint32_t>(b.data(), peer.player);
    return b;
  }
  const TestScenario::Character c = PlayedCharacter(character);
  b = TestScenario::LookBlock(character, c, ClubOf(character));
  // What the character wears: the shop's live state once it was loaded,
  // else the scenario's.
  if (auto shop = m_shopCharacters.find(character); shop != m_shopCharacters.end() && shop->second.loaded) {
    for (const auto& [serial, item] : shop->second.items) TestScenario::Wear(b, item.itemId, item.position, item.mask);
  } else if (auto own = m_scenario.items.find(character); own != m_scenario.items.end()) {
    for (const TestScenario::Item& item : own->second) TestScenario::Wear(b, item.itemId, item.position, item.mask);
  }
  auto put32 = [&](size_t at, uint32_t v) { yb::StoreLE<uint32_t>(b.data() + at, v); };
  // In the club's uniform the club's pieces go over the own clothes.
  for (size_t slot = 0; slot < 12; ++slot)
    if (const int32_t item = ClubUniformItem(character, c.sex, slot); item != 0)
      put32(168 + 4 * slot, static_cast<uint32_t>(item));
  return b;
}

int32_t CTestServer::ClubUniformItem(int32_t character, uint8_t sex, size_t slot) const {
  const int32_t club = ClubOf(character);
  const auto it = m_scenario.clubs.find(club);
  if (slot >= 12 || (sex != 1 && sex != 2) || !m_clubUniformWorn.count(character) || it == m_scenario.clubs.end())
    return 0;
  if (!m_defaultClubUniformRead) {
    m_defaultClubUniformRead = true;
    char dir[260] = {};
    yb::GetExeDirectory(dir, sizeof dir);
    // Without the file a club's uniform shows only the club's own pieces.
    CGuildTables tables;
    if (tables.LoadAvatar(std::string(dir) + "/Resource/1033/Export/GUILD_Avatar.xml"))
      for (int row = 0; row < 2; ++row)
        if (const int32_t* items = tables.GetAvatarRow(row))
          for (size_t s = 0; s < 12; ++s) m_defaultClubUniform[static_cast<size_t>(row)][s] = items[s];
  }
  const int32_t own = it->second.uniform[static_cast<size_t>(sex - 1) * 12 + slot];
  return own != 0 ? own : m_defaultClubUniform[static_cast<size_t>(sex - 1)][slot];
}

CTestServer::Peer* CTestServer::FindPlayer(uint32_t player) {
  for (auto& [link, p] : m_peers)
    if (!p.dead && p.loggedIn && p.account >= 0 && p.player == player) return &p;
  return nullptr;
}

// A peer's addresses as the room's peer lists carry them: the addresses of
// its UDP login when it made one, else loopback on the client's UDP port.
std::vector<uint8_t> CTestServer::PeerAddresses(uint32_t player, bool joinForm) const {
  UdpSeen seen{"127.0.0.1", 1977, "127.0.0.1", 1977};
  auto it = m_udpSeen.find(player);
  if (it != m_udpSeen.end()) seen = it->second;
  Body b;
  const uint8_t direct = m_scenario.peersDirect ? 1 : 0;
  if (joinForm) {  // ROOM_P2P_PLAYERJOIN, from +8
    b.Put<uint32_t>(player)
        .Narrow(seen.localText, 16)
        .Put<uint16_t>(seen.localPort)
        .Narrow(seen.internetText, 16)
        .Put<uint16_t>(seen.internetPort)
        .Put<uint8_t>(direct)
        .Zeros(3);
  } else {  // one 44-byte entry of ROOM_P2P_PLAYERLIST
    b.Put<uint8_t>(direct)
        .Zeros(3)
        .Put<uint32_t>(player)
        .Narrow(seen.localText, 16)
        .Put<uint16_t>(seen.localPort)
        .Narrow(seen.internetText, 16)
        .Put<uint16_t>(seen.internetPort);
  }
  return b.bytes;
}

// Creation takes the first empty slot (ids from 5001 up), deletion empties
// the character's slot; either answers and then sends the account data anew.
void CTestServer::OnCreateOrDeleteCharacter(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link,
                                            Peer& peer) {
  TestScenario::Account& account = m_accounts[static_cast<size_t>(peer.account)];
  if (id == 0x301e) {
    int32_t* slot = nullptr;
    for (int32_t& c : account.characters)
      if (!slot && c == -1) slot = &c;
    if (!slot) {
      Send(link, BREL_DB2F2C_CREATECHARACTER_ERROR, Body().Zeros(4).Put<int8_t>(2).bytes);
      return;
    }
    // The request's 200-byte record after its three words: the typed
    // name, the sex and the chosen default look, kept for the character.
    TestScenario::Character made;
    if (length >= 12 + 116) {
      const uint8_t* r = body + 12;
      std::u16string name;
      for (size_t i = 0; i < 32; ++i) {
        const char16_t c = yb::LoadLE<char16_t>(r + 2 * i);
        if (!c) break;
        name.push_back(c);
      }
      made.name = yb::Utf16ToUtf8(name);
      made.sex = r[64] == 2 ? 2 : 1;
      for (size_t i = 0; i < made.look.size(); ++i) made.look[i] = yb::LoadLE<uint32_t>(r + 68 + 4 * i);
    }
    made.birthday = TodayText();
    *slot = m_nextCharacterId++;
    m_scenario.characterValues[*slot] = made;
    Log("character %d \"%s\" created for account \"%s\"", *slot, m_scenario.CharacterOf(*slot).name.c_str(),
        account.name.c_str());
    Send(link, BREL_DB2F2C_CREATECHARACTER_OK, Body().Zeros(4).Put<int32_t>(*slot).bytes);
  } else {
    const uint32_t character = length >= 12 ? yb::LoadLE<uint32_t>(body + 8) : 0;
    int32_t* slot = nullptr;
    for (int32_t& c : account.characters)
      if (c >= 0 && static_cast<uint32_t>(c) == character) slot = &c;
    if (!slot) {
      Send(link, BREL_DB2F2C_DELETECHARACTER_ERROR, Body().Zeros(4).Put<uint32_t>(character).Put<int8_t>(1).bytes);
      return;
    }
    *slot = -1;
    if (peer.character == static_cast<int32_t>(character)) peer.character = -1;
    Log("character %u deleted from account \"%s\"", character, account.name.c_str());
    Send(link, BREL_DB2F2C_DELETECHARACTER_OK, Body().Zeros(4).Put<uint32_t>(character).bytes);
  }
  OnCharacterRequest(0x3014, body, length, link, peer);
}

void CTestServer::OnCharacterRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link,
                                     Peer& peer) {
  const TestScenario::Account& account = m_accounts[static_cast<size_t>(peer.account)];
  if (id == 0x3014) {  // the account data: player, three character ids, coins, last slot
    Body record;
    record.Put<uint32_t>(peer.player);
    for (int32_t c : account.characters) record.Put<int32_t>(c);
    // The coins the account has now: what its purchases left of the scenario's.
    const auto spent = m_accountCoins.find(peer.account);
    const int32_t coins = spent != m_accountCoins.end() ? spent->second : m_scenario.coins;
    record.Put<int32_t>(coins).Put<int32_t>(0).Put<uint8_t>(m_scenario.lastSlot).Zeros(3);
    Send(link, BREL_DB2X_ACCOUNTDATA, Body().Zeros(4).Put<uint32_t>(1).Raw(record.bytes).bytes);
    Log("account data: coins %d", coins);
    return;
  }
  if (length < 4) {
    Log("character request 0x%04x of %u bytes dropped", id, length);
    return;
  }
  const uint32_t character = yb::LoadLE<uint32_t>(body);
  const bool own = OwnsCharacter(peer, character);
  if (!own) Log("character %u is not of account \"%s\": answered as absent", character, account.name.c_str());
  if (id == 0x3015) {  // one character's data block
    const std::vector<uint8_t> block =
        own ? CharacterBlock(static_cast<int32_t>(character)) : std::vector<uint8_t>(1096, 0);
    Send(
        link, BREL_DB2X_CHARACTERDATA,
        Body().Zeros(4).Put<uint32_t>(character).Put<uint16_t>(0).Zeros(2).Put<uint32_t>(own ? 1 : 0).Raw(block).bytes);
    if (own)
      Log("character data %u: star points %d, full stars %u", character, yb::LoadLE<int32_t>(block.data() + 104),
          yb::LoadLE<uint16_t>(block.data() + 110));
  } else {  // its item list: the scenario's items, without attribute values
    Body list;
    uint32_t count = 0;
    auto it = m_scenario.items.find(static_cast<int32_t>(character));
    if (own && it != m_scenario.items.end())
      for (const TestScenario::Item& item : it->second) {
        list.Raw(ItemBlock(OwnedItem::Of(item)));
        ++count;
      }
    Send(
        link, BREL_DB2X_CHARACTERITEMLIST,
        Body().Zeros(4).Put<uint32_t>(character).Put<uint32_t>(count).Put<uint32_t>(own ? 1 : 0).Raw(list.bytes).bytes);
  }
}

void CTestServer::OnPlayerListRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer) {
  constexpr size_t kPageSize = 8;
  switch (id) {
    case 0x8043: {  // a page of the online players of the asker's channel: 88-byte records
      const uint8_t page = length > 5 ? body[5] : 0;
      // {player key, character}: the clients in the channel, then the
      // characters the scenario holds on line without a client, keyed by
      // their character id (they stand in the asker's channel).
      std::vector<std::pair<uint32_t, int32_t>> online;
      for (const auto& [other, p] : m_peers)
        if (!p.dead && p.loggedIn && p.account >= 0 && p.channel != 0 && p.channel == peer.channel)
          online.emplace_back(p.player, p.character);
      for (int32_t c : m_scenario.onLine)
        if (!LinkOfCharacter(c)) online.emplace_back(static_cast<uint32_t>(c), c);
      const size_t pages = std::max<size_t>(1, (online.size() + kPageSize - 1) / kPageSize);
      Body records;
      uint8_t count = 0;
      for (size_t i = page * kPageSize; i < online.size() && count < kPageSize; ++i, ++count) {
        const auto [key, character] = online[i];
        const TestScenario::Character c = PlayedCharacter(character);
        records.Put<uint32_t>(key)
            .Put<int32_t>(character)
            .Text64(Wide(character == -1 ? "" : c.name.c_str()))
            .Put<uint8_t>(c.sex)
            .Put<uint8_t>(0)
            .Zeros(2)
            .Put<uint32_t>(c.games)
            .Put<uint32_t>(c.wins)
            .Put<uint32_t>(c.experience);
      }
      Send(link, 0x8042,
           Body()
               .Zeros(4)
               .Put<uint16_t>(peer.channel)
               .Put<uint8_t>(0)
               .Put<uint8_t>(static_cast<uint8_t>(pages))
               .Put<uint8_t>(page)
               .Put<uint8_t>(count)
               .Zeros(2)
               .Raw(records.bytes)
               .bytes);
      Log("player page %u of channel %u: %u players", page, peer.channel, count);
      return;
    }
    case 0x8044: {  // one player's data by player key
      const uint32_t key = length >= 12 ? yb::LoadLE<uint32_t>(body + 4) : 0;
      const Peer* p = FindPlayer(key);
      // A character held on line without a client is listed under its id.
      const Peer standIn;
      const int32_t held = static_cast<int32_t>(key);
      const bool standing = !p && held > 0 && IsOnLine(held) && !LinkOfCharacter(held);
      const bool found = p || standing;
      Send(link, 0x8045,
           Body()
               .Zeros(4)
               .Put<uint32_t>(key)
               .Put<uint8_t>(found ? 1 : 0)
               .Zeros(3)
               .Raw(p ? OnlineInfo(*p) : standing ? OnlineInfo(standIn, held) : std::vector<uint8_t>(464, 0))
               .bytes);
      return;
    }
    case 0x805a: {  // an online player's data by character id
      const uint32_t character = length >= 12 ? yb::LoadLE<uint32_t>(body + 8) : 0;
      const Peer* found = nullptr;
      for (const auto& [other, p] : m_peers)
        if (!p.dead && p.loggedIn && OwnsCharacter(p, character)) found = &p;
      // A character the scenario holds on line answers without a client.
      const Peer standIn;
      if (!found && character != 0 && IsOnLine(static_cast<int32_t>(character))) found = &standIn;
      Body b;
      b.Zeros(4).Put<uint8_t>(found ? 1 : 0).Zeros(3).Put<uint32_t>(character);
      b.Raw(found ? OnlineInfo(*found, static_cast<int32_t>(character)) : std::vector<uint8_t>(464, 0));
      Send(link, 0x805b, b.bytes);
      return;
    }
    default:
      return;
  }
}

// 0x3006 {player, lobby, member limit, has password, name[64],
// password[64], settings length, settings}: a new room on the first free
// number from 1000, the maker its first member. A settings block that runs
// past the message or is over 1024 bytes refuses the room.
void CTestServer::CreateRoom(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length) {
  constexpr uint32_t kHead = 140;
  const uint32_t size = length >= kHead ? yb::LoadLE<uint32_t>(body + 136) : 0;
  if (length < kHead || size > 1024 || size > length - kHead) {
    Log("room request of %u bytes dropped", length);
    Send(link, BREL_B2F2C_ROOM_JOIN_FAILED, Body().Zeros(4).Put<uint16_t>(0).Put<uint8_t>(2).Zeros(1).bytes);
    return;
  }
  uint16_t key = 1000;
  while (m_rooms.count(key) && key < 0xFFFF) ++key;
  if (peer.room != 0) LeaveRoom(link, peer, false);
  RoomState& r = m_rooms[key];
  r.made = true;
  r.limit = static_cast<uint8_t>(std::clamp<int>(body[6], 1, 6));
  for (uint32_t i = 0; i < 32; ++i) {
    const char16_t c = yb::LoadLE<char16_t>(body + 8 + 2 * i);
    if (!c) break;
    r.name.push_back(c);
  }
  r.settings.assign(body + kHead, body + kHead + size);
  Log("player %u made room %u for %u with %u bytes of settings", peer.player, key, r.limit, size);
  const int mode = RoomModeOf(r);
  if (testserver_coop::IsCoopMode(mode)) {
    if (m_scenario.coopLimit > 0) r.limit = static_cast<uint8_t>(m_scenario.coopLimit);
    r.computers = testserver_coop::ComputersOf(mode);
    Log("room %u: co-op mode %d for %u people with %zu computer players", key, mode, r.limit, r.computers.size());
  }
  JoinRoom(link, peer, key);
}

// The room information: name, number, size and the settings block (a room
// the server keeps itself: the scenario's map and mode).
void CTestServer::SendRoomInfo(CNetSocketLink* link, uint16_t key, const RoomState& room) {
  const std::vector<uint8_t> settings =
      room.made ? room.settings
                : Body()
                      .Put<int16_t>(static_cast<int16_t>(m_scenario.roomMap))
                      .Put<uint16_t>(static_cast<uint16_t>(m_scenario.roomMode))
                      .bytes;
  Send(link, BREL_G2B2F2C_ROOM_ROOMINFO,
       Body()
           .Zeros(4)
           .Text64(room.made ? room.name : yb::Utf8ToUtf16("Room " + std::to_string(key)))
           .Put<uint8_t>(0)
           .Zeros(1)
           .Put<uint16_t>(key)
           .Put<uint8_t>(static_cast<uint8_t>(room.made ? room.limit : m_scenario.roomSize))
           .Zeros(3)
           .Put<uint32_t>(static_cast<uint32_t>(settings.size()))
           .Raw(settings)
           .bytes);
}

void CTestServer::JoinRoom(CNetSocketLink* link, Peer& peer, uint16_t room) {
  if (peer.room != 0) LeaveRoom(link, peer, false);
  RoomState& r = m_rooms[room];
  int slot = -1;
  for (int i = 0; i < r.limit && slot < 0; ++i)
    if (!r.slots[static_cast<size_t>(i)]) slot = i;
  if (slot < 0) {
    Log("room %u is full: player %u refused", room, peer.player);
    SendJoinFailed(link, kJoinFull);
    return;
  }
  const int seat = FreeSeat(r, slot);
  if (seat < 0) {
    Log("room %u has no free seat: player %u refused", room, peer.player);
    SendJoinFailed(link, kJoinFull);
    return;
  }
  r.slots[static_cast<size_t>(slot)] = link;
  r.seatOf[static_cast<size_t>(slot)] = static_cast<int8_t>(seat);
  if (r.master < 0) r.master = slot;
  peer.room = room;
  peer.slot = static_cast<uint8_t>(slot);
  Log("player %u joined room %u in slot %d", peer.player, room, slot);
  Send(link, BREL_G2B2F2C_ROOM_JOIN_OK, Body().Zeros(4).Put<uint16_t>(room).Zeros(2).bytes);
  // The members (the joiner included): the room's list and the peer list.
  Body list, peers;
  uint8_t count = 0;
  for (size_t i = 0; i < 6; ++i) {
    auto member = m_peers.find(r.slots[i]);
    if (member == m_peers.end()) continue;
    const Peer& m = member->second;
    const std::vector<uint8_t> info = OnlineInfo(m);
    list.Put<uint8_t>(static_cast<uint8_t>(i))
        .Zeros(3)
        .Put<uint32_t>(m.player)
        .Put<int32_t>(m.character)
        .Put<uint32_t>(static_cast<uint32_t>(info.size()))
        .Raw(info);
    peers.Raw(PeerAddresses(m.player, false));
    ++count;
  }
  Send(link, BREL_G2B2F2C_ROOM_PLAYERLIST,
       Body()
           .Zeros(4)
           .Put<uint16_t>(room)
           .Put<uint8_t>(static_cast<uint8_t>(r.master))
           .Put<uint8_t>(count)
           .Raw(list.bytes)
           .bytes);
  Send(link, BREL_G2B2F2C_ROOM_P2P_PLAYERLIST, Body().Zeros(4).Put<uint8_t>(count).Zeros(3).Raw(peers.bytes).bytes);
  // A made room tells its information and the seats before the join is
  // complete: the maker readies on the completion and needs its settings
  // and its seat by then.
  if (r.made) {
    SendRoomInfo(link, room, r);
    r.ready[static_cast<size_t>(slot)] = 0;
    SendSeats(r);
  }
  if (m_scenario.roomJoined || r.made)
    Send(link, BREL_G2B2F2C_ROOM_USERDATA, Body().Zeros(4).Put<uint8_t>(6).Zeros(1).bytes);
  // A co-op room's computer players once the joiner sits: none chosen yet
  // in a new room, which its captain then draws.
  if (!r.computers.empty()) SendComputers(link, r);
  // The others learn of the joiner.
  const std::vector<uint8_t> info = OnlineInfo(peer);
  const std::vector<uint8_t> join = Body()
                                        .Zeros(4)
                                        .Put<uint32_t>(peer.player)
                                        .Put<int32_t>(peer.character)
                                        .Zeros(4)
                                        .Put<uint8_t>(peer.slot)
                                        .Zeros(3)
                                        .Put<uint32_t>(static_cast<uint32_t>(info.size()))
                                        .Raw(info)
                                        .bytes;
  const std::vector<uint8_t> p2p = Body().Zeros(8).Raw(PeerAddresses(peer.player, true)).bytes;
  for (CNetSocketLink* member : r.slots)
    if (member && member != link) {
      Send(member, BREL_G2B2F2C_ROOM_PLAYERJOIN, join);
      Send(member, BREL_G2B2F2C_ROOM_P2P_PLAYERJOIN, p2p);
    }
  // The scenario's server-paced match starts once enough clients sit here:
  // the set-up (kind 3) and the start (kind 4) with the seed.
  if (m_scenario.roomReady && !r.made) {
    SendRoomInfo(link, room, r);
    r.ready[static_cast<size_t>(slot)] = 0;
    SendSeats(r);
  }
  if (!r.made && m_scenario.matchStart > 0 && !r.running && !r.loading && count == m_scenario.matchStart) {
    if (m_scenario.matchStartDelayMs > 0)
      r.startAtMs = NowMs() + m_scenario.matchStartDelayMs;
    else
      StartMatch(room, r);
  }
}

void CTestServer::StartMatch(uint16_t room, RoomState& r) {
  r.startAtMs = 0;  // a ready start comes before the timed one
  {
    Log("room %u: the match is set up", room);
    SendRoomData(r, Body()
                        .Put<uint8_t>(3)
                        .Zeros(1)
                        .Put<uint32_t>(m_scenario.matchSeed)
                        .Put<uint32_t>(m_scenario.matchStartValue)
                        .bytes);
    r.loaded.fill(false);
    r.ended.fill(false);
    r.resultPending = false;
    r.statistics.clear();
    if (m_scenario.matchLoading)
      r.loading = true;  // the start waits for every member's loading done
    else
      SendMatchStart(room, r);
  }
}

void CTestServer::SendSeats(const RoomState& room) {
  Body seats;
  seats.Put<uint8_t>(5).Zeros(1);
  for (int seat = 0; seat < 6; ++seat) {
    int slot = -1;
    for (int i = 0; i < 6 && slot < 0; ++i)
      if (room.slots[static_cast<size_t>(i)] && room.seatOf[static_cast<size_t>(i)] == seat) slot = i;
    seats.Put<int8_t>(static_cast<int8_t>(slot))
        .Put<uint8_t>(slot >= 0 ? room.ready[static_cast<size_t>(slot)] : 0)
        .Zeros(2)
        .Put<int32_t>(1);
  }
  SendRoomData(room, seats.bytes);
}

bool CTestServer::OnReadyCommands(uint16_t roomKey, RoomState& r, uint8_t slot, const uint8_t* body,
                                  uint32_t length) {
  if ((!m_scenario.roomReady && !r.made) || r.running || r.loading || length < 8) return false;
  bool changed = false;
  for (uint32_t at = 8; at + 1 < length;) {
    const uint8_t size = body[at + 1];
    if (size < 2 || at + size > length) break;
    if (body[at] == 12 || body[at] == 13) {
      r.ready[slot] = body[at] == 12 ? 1 : 0;
      changed = true;
      Log("room %u: slot %u %s", roomKey, slot, body[at] == 12 ? "ready" : "not ready");
    }
    at += size;
  }
  if (!changed) return true;
  SendSeats(r);
  int members = 0, ready = 0;
  for (size_t i = 0; i < 6; ++i)
    if (r.slots[i]) {
      ++members;
      ready += r.ready[i];
    }
  if ((members >= 2 || (r.made && r.limit == 1) || m_scenario.readyAlone) && ready == members) StartMatch(roomKey, r);
  return true;
}

void CTestServer::SendMatchStart(uint16_t key, RoomState& r) {
  Log("room %u: the match starts (seed %u)", key, m_scenario.matchSeed);
  SendRoomData(r, Body()
                      .Put<uint8_t>(4)
                      .Zeros(1)
                      .Put<uint32_t>(m_scenario.matchSeed)
                      .Put<uint8_t>(m_scenario.matchPeerToPeer)
                      .bytes);
  r.loading = false;
  r.running = true;
  r.bundles = 0;
  r.endAfterTick = false;
  r.nextTickMs = NowMs() + m_scenario.frameTickMs;
  r.clock.Start(NowMs(), m_scenario.frameRate);
  for (auto& g : r.groups) g.clear();
}

void CTestServer::CheckRoomProgress(uint16_t key, RoomState& r) {
  bool anyone = false, allLoaded = true, allEnded = true;
  for (size_t i = 0; i < r.slots.size(); ++i) {
    if (!r.slots[i]) continue;
    anyone = true;
    allLoaded = allLoaded && r.loaded[i];
    allEnded = allEnded && r.ended[i];
  }
  if (!anyone) return;
  if (r.loading && allLoaded) SendMatchStart(key, r);
  if (m_scenario.matchResult && r.running && allEnded && !r.endAfterTick) {
    Log("room %u: every member ended the match", key);
    r.endAfterTick = true;
    r.resultPending = true;
  }
}

// The 352-byte match result: its first byte marks it valid; the goals of
// each side (even slots play for side 0) and one row per player, the room's
// members under their slots and the match's computer players in the rows
// after them: the room's own (a co-op room's, with their AI ids, where its
// mode stands them) and those the client seats on the other empty slots
// below the match's seats (ids 0x7E000000 + slot). The client finds a
// computer's row by its id, so a row must carry the id the client gave it:
// a goal by a computer the result does not name would go uncounted.
std::vector<uint8_t> CTestServer::MatchResultBlock(const RoomState& r) const {
  constexpr int32_t kComputerIdBase = 0x7E000000;
  std::vector<uint8_t> result(352, 0);
  result[0] = 1;
  std::array<int32_t, 6> rowIds{};
  std::array<int, 6> slotOfRow{};
  int rows = 0;
  for (size_t i = 0; i < r.slots.size(); ++i)
    if (r.slots[i]) {
      auto peer = m_peers.find(r.slots[i]);
      rowIds[i] = peer != m_peers.end() ? static_cast<int32_t>(peer->second.player) : 0;
      slotOfRow[i] = static_cast<int>(i);
      ++rows;
    }
  const int humans = rows;
  std::array<int, 6> rowOfSlot{};
  rowOfSlot.fill(-1);
  for (int i = 0; i < 6; ++i)
    if (r.slots[i]) rowOfSlot[i] = i;
  // The computer player on each empty slot: the room's own where its mode
  // stands one, else the client's below the member limit.
  std::array<int32_t, 6> computerOfSlot{};
  const int mode = RoomModeOf(r);
  for (const testserver_coop::SComputer& c : r.computers) {
    const int at = testserver_coop::RoomPosition(mode, c.aiPosition);
    if (at >= 0 && at < 6 && !r.slots[static_cast<size_t>(at)]) computerOfSlot[static_cast<size_t>(at)] = static_cast<int32_t>(c.id);
  }
  // The client's seats: a co-op room plays on its mode's places, a room
  // for one against computers on every seat, any other up to its limit.
  const int seats = testserver_coop::IsCoopMode(mode) ? testserver_coop::MatchSeats(mode) : r.limit == 1 ? 6 : r.limit;
  for (int i = 0; i < seats && i < 6; ++i)
    if (!r.slots[static_cast<size_t>(i)] && computerOfSlot[static_cast<size_t>(i)] == 0)
      computerOfSlot[static_cast<size_t>(i)] = kComputerIdBase + i;
  // The members' rows are their slots; the computer players follow.
  rows = humans;
  for (int i = 0; i < 6 && rows < 6; ++i)
    if (computerOfSlot[static_cast<size_t>(i)] != 0) {
      // A row not taken by a member.
      while (rows < 6 && r.slots[rows]) ++rows;
      if (rows >= 6) break;
      rowIds[rows] = computerOfSlot[static_cast<size_t>(i)];
      slotOfRow[rows] = i;
      rowOfSlot[i] = rows;
      ++rows;
    }
  std::array<int16_t, 2> side{};
  // Each row's counts by statistic kind 0..6 (kind 0 the goals it scored).
  std::array<std::array<int16_t, 7>, 6> rowCounts{};
  for (const auto& [key, value] : r.statistics) {
    const auto [player, kind, frame] = key;
    if (kind > 6) continue;
    int slot = -1;
    for (int i = 0; i < 6 && slot < 0; ++i)
      if (computerOfSlot[static_cast<size_t>(i)] == player) slot = i;
    for (int i = 0; i < 6 && slot < 0; ++i)
      if (r.slots[i] && rowIds[i] == player) slot = i;
    if (slot < 0) continue;
    const int row = rowOfSlot[slot];
    if (kind == 0) {
      const int team = slot % 2;
      const bool own = value == 0;
      ++side[own ? 1 - team : team];
      if (own) continue;
    }
    if (row >= 0 && rowCounts[row][kind] < INT16_MAX) ++rowCounts[row][kind];
  }
  yb::StoreLE<int16_t>(result.data() + 2, side[0]);
  yb::StoreLE<int16_t>(result.data() + 4, side[1]);
  // The outcome of each row: 0 won, 1 lost, 2 a draw.
  std::array<uint8_t, 6> outcomeOf{};
  for (int row = 0; row < 6; ++row) {
    const int team = slotOfRow[row] % 2;
    outcomeOf[static_cast<size_t>(row)] = side[0] == side[1] ? 2 : side[team] > side[1 - team] ? 0 : 1;
  }
  testserver_awards::Write(result.data(), rowIds, rowCounts, outcomeOf);
  // Where the block keeps each kind's count: goals, assists, passes,
  // steals, pushes, items, specials.
  static constexpr size_t kCountAt[7] = {40, 52, 100, 112, 124, 136, 88};
  for (int row = 0; row < 6; ++row) {
    yb::StoreLE<int32_t>(result.data() + 16 + 4 * row, rowIds[row]);
    for (size_t k = 0; k < 7; ++k) yb::StoreLE<int16_t>(result.data() + kCountAt[k] + 2 * row, rowCounts[row][k]);
  }
  // The award places' star points: the plain values of the game data's
  // bonus table for the room's mode, at the match's size (up to two
  // players, four, six).
  const auto bonus = BonusStarPoints().find(RoomModeOf(r));
  int players = 0;
  for (int32_t id : rowIds) players += id != 0 ? 1 : 0;
  const int size = players <= 2 ? 0 : players <= 4 ? 1 : 2;
  static constexpr size_t kFirstRowAt[4] = {322, 326, 324, 328};  // attacker, assist, defender, player
  const TestScenario::MatchRewards& reward = m_scenario.matchRewards;
  // A win gives the scenario's rewards whole, a draw half, a loss a quarter.
  const auto share = [](int16_t v, uint8_t outcome) {
    return static_cast<int16_t>(outcome == 0 ? v : outcome == 2 ? v / 2 : v / 4);
  };
  // Practice, a mission or a quest, played alone: the match pays nothing
  // and is no game of the record (a quest pays through its own messages).
  const bool single = SinglePlay(r);
  for (int t = 0; t < 2 && !single; ++t) {
    const uint8_t outcome = side[0] == side[1] ? 2 : side[t] > side[1 - t] ? 0 : 1;
    yb::StoreLE<int16_t>(result.data() + 6 + 2 * t, share(reward.clubPoints, outcome));
    yb::StoreLE<int16_t>(result.data() + 10 + 2 * t, share(reward.clubCoins, outcome));
  }
  // Each row's outcome; a member's star points gained by it (the computer
  // players gain none).
  for (int row = 0; row < 6; ++row) {
    const uint8_t outcome = outcomeOf[static_cast<size_t>(row)];
    result[338 + row] = outcome;
    // The grade by the row's player award value: S from 300, A from 200,
    // B from 100, C from 50, else D.
    const int16_t all = yb::LoadLE<int16_t>(result.data() + 310 + 2 * row);
    result[268 + row] = all >= 300 ? 0 : all >= 200 ? 1 : all >= 100 ? 2 : all >= 50 ? 3 : 4;
    auto member = m_peers.find(r.slots[static_cast<size_t>(row)]);
    if (!r.slots[static_cast<size_t>(row)] || member == m_peers.end() || single) continue;
    // The gain and the pieces it is made of: of the match's own, two thirds
    // for the match played (part 2), the rest for the ranking (part 1); the
    // award places' star points on top.
    const int32_t base = kStarPointsGained[outcome];
    int32_t awards = 0;
    if (bonus != BonusStarPoints().end())
      for (int a = 0; a < 4; ++a)
        for (int place = 0; place < 2; ++place)
          if (yb::LoadLE<int16_t>(result.data() + kFirstRowAt[a] + 8 * static_cast<size_t>(place)) == row)
            awards += bonus->second.Get(a, 2 * size + place);
    yb::StoreLE<int32_t>(result.data() + 64 + 4 * row, base + awards);
    // The experience the match gave (the record asked for afterwards holds
    // it) and, when it reaches a new level of the scenario's table, that level.
    const int16_t experience = kExperienceGained[outcome];
    yb::StoreLE<int16_t>(result.data() + 244 + 2 * row, experience);
    const int64_t before = PlayedCharacter(member->second.character).experience;
    const int32_t levelBefore = LevelOf(before), levelAfter = LevelOf(before + experience);
    yb::StoreLE<int16_t>(result.data() + 256 + 2 * row, static_cast<int16_t>(levelAfter > levelBefore ? levelAfter : 0));
    yb::StoreLE<int32_t>(result.data() + 196 + 4 * row, base * 2 / 3);
    yb::StoreLE<int32_t>(result.data() + 172 + 4 * row, base - base * 2 / 3);
    yb::StoreLE<int16_t>(result.data() + 148 + 2 * row, share(reward.playerPoints, outcome));
    yb::StoreLE<int16_t>(result.data() + 160 + 2 * row, share(reward.playerValue, outcome));
  }
  return result;
}

bool CTestServer::SinglePlay(const RoomState& r) const {
  return r.quest || (r.made && !testserver_coop::IsCoopMode(RoomModeOf(r)));
}

const std::map<int32_t, SBonusStarPoint>& CTestServer::BonusStarPoints() const {
  if (!m_bonusRead) {
    m_bonusRead = true;
    char dir[260] = {};
    yb::GetExeDirectory(dir, sizeof dir);
    const std::string path = std::string(dir) + "/Resource/xml/BonusStarPoint.xml";
    // Without the table (none read) the award places add nothing.
    if (!LoadBonusStarPoint(path, m_bonus)) m_bonus.clear();
  }
  return m_bonus;
}

// The level of an experience by the scenario's table, as the client
// reckons it (1 without a table).
int32_t CTestServer::LevelOf(int64_t experience) const {
  if (!m_scenario.levelTableOn || experience <= 0) return 1;
  int32_t level = 0;
  for (int32_t threshold : m_scenario.levelTable)
    if (threshold <= experience) ++level;
  return level;
}

void CTestServer::SendRoomData(const RoomState& room, const std::vector<uint8_t>& payload) {
  const std::vector<uint8_t> body = Body().Zeros(4).Raw(payload).bytes;
  for (CNetSocketLink* member : room.slots)
    if (member) Send(member, BREL_G2B2F2C_ROOM_USERDATA, body);
}

// 0x300c {player, reserved, room commands}. During the room's match the
// commands are kept for the next frame bundle; a command whose length byte
// is below 2 or runs past the end drops the whole message. Command 10 (the
// match's end) ends the match after the next bundle.
void CTestServer::OnRoomCommands(CNetSocketLink*, Peer& peer, const uint8_t* body, uint32_t length) {
  auto it = m_rooms.find(peer.room);
  if (peer.room == 0 || it == m_rooms.end()) return;
  OnRoomChangeCommands(peer.room, it->second, peer.slot, body, length);
  if (OnReadyCommands(peer.room, it->second, peer.slot, body, length)) return;
  if (!it->second.running && !it->second.loading) return;
  if (length < 8 || length - 8 > 0xFFFF) {
    Log("room commands of %u bytes dropped", length);
    return;
  }
  bool end = false;
  bool loaded = false;
  for (uint32_t at = 8; at < length;) {
    const uint8_t size = at + 1 < length ? body[at + 1] : 0;
    if (size < 2 || at + size > length) {
      Log("room commands from player %u with a bad command at %u dropped", peer.player, at - 8);
      return;
    }
    end = end || body[at] == 10;
    loaded = loaded || body[at] == 9;
    if ((body[at] == 22 || body[at] == 23) && size == 14 && it->second.running) {
      // A counted match event {player, value, frame | kind << 16}.
      const int32_t player = yb::LoadLE<int32_t>(body + at + 2);
      const int32_t value = yb::LoadLE<int32_t>(body + at + 6);
      const uint32_t frameKind = yb::LoadLE<uint32_t>(body + at + 10);
      it->second.statistics.emplace(
          std::make_tuple(player, static_cast<uint16_t>(frameKind >> 16), static_cast<uint16_t>(frameKind & 0xFFFF)),
          value);
    }
    at += size;
  }
  RoomState& r = it->second;
  if (r.loading) {
    // Before the start only the loading-done report counts; each one is
    // told to the whole room (kind 8 with the member's slot).
    if (loaded && !r.loaded[peer.slot]) {
      Log("room %u: player %u finished loading", peer.room, peer.player);
      r.loaded[peer.slot] = true;
      SendRoomData(r, Body().Put<uint8_t>(8).Zeros(1).Put<uint8_t>(peer.slot).bytes);
    }
    CheckRoomProgress(peer.room, r);
    return;
  }
  r.groups[peer.slot].emplace_back(body + 8, body + length);
  if (end) {
    Log("room %u: player %u ended the match", peer.room, peer.player);
    if (m_scenario.matchResult) {
      r.ended[peer.slot] = true;
      CheckRoomProgress(peer.room, r);
    } else {
      r.endAfterTick = true;
    }
  }
}

// Every tick each running room sends one frame bundle (room data kind 2)
// with every member's groups since the last one: a header {count, slot}
// per member, then each group as a 16-bit length and its commands.
void CTestServer::TickMatches() {
  const int64_t now = NowMs();
  std::vector<CNetSocketLink*> kicked;
  for (auto& [key, r] : m_rooms) {
    if (r.startAtMs != 0 && now >= r.startAtMs) {
      r.startAtMs = 0;
      if (!r.running && !r.loading) StartMatch(key, r);
    }
    if (!r.running || now < r.nextTickMs) continue;
    r.nextTickMs = now + m_scenario.frameTickMs;
    Body bundle;
    bundle.Put<uint8_t>(2).Zeros(1);
    bool any = false;
    int mostFrames = 0;
    int mostSlot = -1;
    for (uint8_t slot = 0; slot < 6; ++slot) {
      auto& groups = r.groups[slot];
      int frames = 0;
      for (size_t first = 0; first < groups.size(); first += 255) {
        const size_t n = std::min<size_t>(255, groups.size() - first);
        bundle.Put<uint16_t>(static_cast<uint16_t>(slot << 8 | n));
        for (size_t i = first; i < first + n; ++i) {
          bundle.Put<uint16_t>(static_cast<uint16_t>(groups[i].size())).Raw(groups[i]);
          frames += CountFrameMarkers(groups[i].data(), groups[i].size());
        }
        any = true;
      }
      groups.clear();
      if (r.slots[slot] && (mostSlot < 0 || frames > mostFrames)) {
        mostFrames = frames;
        mostSlot = slot;
      }
    }
    if (m_scenario.frameClock && m_scenario.frameRate > 0) {
      // The clock's frames go to the member with the most of his own, so
      // no member gets more than a client takes of him from one bundle.
      const int clockFrames = r.clock.TickFrames(now, mostFrames);
      if (clockFrames > 0 && mostSlot >= 0) {
        bundle.Put<uint16_t>(static_cast<uint16_t>(mostSlot << 8 | 1)).Put<uint16_t>(static_cast<uint16_t>(2 * clockFrames));
        for (int i = 0; i < clockFrames; ++i) bundle.Put<uint8_t>(0).Put<uint8_t>(2);
        any = true;
      }
    } else if (!any && m_scenario.frameClock) {
      // Nobody had anything to send: the tick still is a frame, one frame
      // marker (command 0) of the first member, which the clients count
      // for everybody.
      for (uint8_t slot = 0; slot < 6 && !any; ++slot)
        if (r.slots[slot]) {
          bundle.Put<uint16_t>(static_cast<uint16_t>(slot << 8 | 1)).Put<uint16_t>(2).Put<uint8_t>(0).Put<uint8_t>(2);
          any = true;
        }
    }
    if (any) SendRoomData(r, bundle.bytes);
    // A pause after every so many bundles: the frames come late.
    if (any && m_scenario.framePauseEvery > 0 && (r.bundles + 1) % m_scenario.framePauseEvery == 0)
      r.nextTickMs += m_scenario.framePauseMs;
    if (any && ++r.bundles == m_scenario.closeAfterFrames) {
      // The connection breaks in the middle of the match.
      Log("room %u: closing the members' links after %d frame bundles", key, r.bundles);
      for (CNetSocketLink* member : r.slots)
        if (member != nullptr)
          if (auto peer = m_peers.find(member); peer != m_peers.end()) peer->second.closeAtMs = now;
    }
    if (any && r.bundles == m_scenario.kickAfterFrames) {
      // The server removes every member in the middle of the match: the
      // match stops here, without a result.
      Log("room %u: kicking the members out after %d frame bundles", key, r.bundles);
      r.running = false;
      for (CNetSocketLink* member : r.slots)
        if (member != nullptr) kicked.push_back(member);
    }
    if (r.endAfterTick) {
      r.running = false;
      r.endAfterTick = false;
      if (r.resultPending) {
        // The result record: its first byte marks it valid; the members
        // stay in the room for the next match.
        r.resultPending = false;
        const std::vector<uint8_t> result = MatchResultBlock(r);
        // The members' characters keep what the match gave them: the record
        // they ask for on the way back carries it.
        if (SinglePlay(r)) Log("room %u: a match played alone: no game of the members' records", key);
        for (size_t row = 0; row < r.slots.size() && !SinglePlay(r); ++row)
          if (auto member = m_peers.find(r.slots[row]); r.slots[row] && member != m_peers.end()) {
            const int32_t character = member->second.character;
            ShopStateOf(character).starPoints += yb::LoadLE<int32_t>(result.data() + 64 + 4 * row);
            // The record's games, its outcome (0 won, 1 lost, 2 a draw), goals and assists.
            MatchTally& t = m_matchTallies[character];
            ++t.games;
            const uint8_t outcome = result[338 + row];
            ++(outcome == 0 ? t.wins : outcome == 1 ? t.losses : t.draws);
            t.goals += static_cast<uint32_t>(std::max<int16_t>(0, yb::LoadLE<int16_t>(result.data() + 40 + 2 * row)));
            t.assists += static_cast<uint32_t>(std::max<int16_t>(0, yb::LoadLE<int16_t>(result.data() + 52 + 2 * row)));
            t.experience += std::max<int16_t>(0, yb::LoadLE<int16_t>(result.data() + 244 + 2 * row));
            const TestScenario::Character now = PlayedCharacter(character);
            Log("character %d: record now %u games, %u wins, %u losses, %u draws", character, now.games, now.wins,
                t.losses, t.draws);
          }
        Log("room %u: the result goes out (goals %d:%d); back to the room", key, yb::LoadLE<int16_t>(result.data() + 2),
            yb::LoadLE<int16_t>(result.data() + 4));
        for (int row = 0; row < 6; ++row) {
          const int32_t id = yb::LoadLE<int32_t>(result.data() + 16 + 4 * row);
          const auto at = [&result, row](size_t offset) { return yb::LoadLE<int16_t>(result.data() + offset + 2 * row); };
          if (id != 0)
            Log("room %u: result row %d, player %d: goals %d, assists %d, passes %d, steals %d, pushes %d, "
                "specials %d, items %d, experience %d",
                key, row, id, at(40), at(52), at(100), at(112), at(124), at(88), at(136), at(244));
          if (id != 0)
            Log("room %u: result row %d rewards: star points %d, grade %u, player points %d, player value %d, "
                "level-up %d", key, row, yb::LoadLE<int32_t>(result.data() + 64 + 4 * row), result[268 + row],
                at(148), at(160), at(256));
        }
        Log("room %u: result club points %d/%d, club coins %d/%d", key, yb::LoadLE<int16_t>(result.data() + 6),
            yb::LoadLE<int16_t>(result.data() + 8), yb::LoadLE<int16_t>(result.data() + 10),
            yb::LoadLE<int16_t>(result.data() + 12));
        {
          const auto row = [&result](size_t at) { return yb::LoadLE<int16_t>(result.data() + at); };
          Log("room %u: awards (first/second row): attacker %d/%d, assist %d/%d, defender %d/%d, player %d/%d", key,
              row(322), row(330), row(326), row(334), row(324), row(332), row(328), row(336));
        }
        SendRoomData(r, Body().Put<uint8_t>(7).Zeros(1).Raw(result).bytes);
      }
    }
  }
  for (CNetSocketLink* member : kicked) {
    auto peer = m_peers.find(member);
    if (peer == m_peers.end()) continue;
    Send(member, BREL_G2B2F2C_ROOM_KICKOUT, Body().Zeros(4).Put<uint16_t>(peer->second.room).Zeros(2).bytes);
    LeaveRoom(member, peer->second, false);
  }
}

void CTestServer::LeaveRoom(CNetSocketLink* link, Peer& peer, bool answer) {
  const uint16_t room = peer.room;
  if (answer) Send(link, BREL_G2B2F2C_ROOM_EXIT_OK, Body().Zeros(4).Put<uint16_t>(room).Zeros(2).bytes);
  if (room == 0) return;
  peer.room = 0;
  auto it = m_rooms.find(room);
  if (it == m_rooms.end()) return;
  RoomState& r = it->second;
  r.slots[peer.slot] = nullptr;
  r.groups[peer.slot].clear();
  Log("player %u left room %u", peer.player, room);
  int next = -1;
  for (int i = 0; i < 6 && next < 0; ++i)
    if (r.slots[static_cast<size_t>(i)]) next = i;
  if (next < 0) {
    // An open room of the world stays, as it was before anyone came.
    const bool open = r.open;
    m_rooms.erase(it);
    if (open)
      for (const TestScenario::OpenRoom& o : m_scenario.openRooms)
        if (o.serial == room) OpenScenarioRoom(o);
    return;
  }
  r.loaded[peer.slot] = false;
  r.ended[peer.slot] = false;
  const bool masterLeft = r.master == peer.slot;
  if (masterLeft) r.master = next;
  r.ready[peer.slot] = 0;
  for (CNetSocketLink* member : r.slots) {
    if (!member) continue;
    Send(member, BREL_G2B2F2C_ROOM_PLAYERLEFT,
         Body().Zeros(8).Put<uint8_t>(peer.slot).Zeros(3).Put<uint32_t>(peer.player).bytes);
    if (masterLeft)
      Send(member, BREL_G2B2F2C_ROOM_MASTERUPDATE,
           Body().Zeros(8).Put<uint8_t>(static_cast<uint8_t>(r.master)).Zeros(3).bytes);
  }
  // The members left behind need not wait for the one who went.
  if (m_scenario.roomReady || r.made) SendSeats(r);
  CheckRoomProgress(room, r);
}

// Match data between two clients of one room: 0x3012 {sender, addressee,
// reserved, zlib stream} goes out as 0x3013 {sender, zlib stream}. The
// sender must be the link's own player and the addressee must sit in the
// same room; anything else is dropped with a log line.
void CTestServer::RelayMatchData(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length) {
  if (length < 12) {
    Log("relay request of %u bytes dropped", length);
    return;
  }
  const uint32_t sender = yb::LoadLE<uint32_t>(body);
  const uint32_t addressee = yb::LoadLE<uint32_t>(body + 4);
  if (sender != peer.player) {
    Log("relay request naming player %u from player %u dropped", sender, peer.player);
    return;
  }
  CNetSocketLink* target = nullptr;
  for (auto& [other, p] : m_peers)
    if (other != link && !p.dead && p.account >= 0 && p.player == addressee && p.room != 0 && p.room == peer.room)
      target = other;
  if (!target) {
    Log("relay request from player %u to %u outside its room dropped", sender, addressee);
    return;
  }
  ++m_relayed;
  if (m_scenario.relayStallAfter > 0 && sender == m_scenario.relayStallPlayer &&
      m_relayed >= static_cast<uint64_t>(m_scenario.relayStallAfter)) {
    if (!m_stallLogged) Log("relay: player %u stalls from match data %llu on", sender, static_cast<unsigned long long>(m_relayed));
    m_stallLogged = true;
    return;
  }
  if (m_scenario.relayDropEvery > 0 && m_relayed % static_cast<uint64_t>(m_scenario.relayDropEvery) == 0) {
    Log("relay: dropped match data %llu from %u to %u", static_cast<unsigned long long>(m_relayed), sender, addressee);
    return;
  }
  std::vector<uint8_t> out(body + 8, body + length);
  yb::StoreLE<uint32_t>(out.data(), sender);  // {sender, stream}
  Log("relay: %u bytes of match data from %u to %u", length - 12, sender, addressee);
  const uint64_t n = m_relayed;
  if (m_scenario.relayReorderEvery > 0 && n % static_cast<uint64_t>(m_scenario.relayReorderEvery) == 0 &&
      m_heldBack.find(target) == m_heldBack.end()) {
    Log("relay: match data %llu held back behind the next one", static_cast<unsigned long long>(n));
    m_heldBack[target] = HeldBack{NowMs(), std::move(out)};
    return;
  }
  const bool twice = m_scenario.relayDupEvery > 0 && n % static_cast<uint64_t>(m_scenario.relayDupEvery) == 0;
  if (twice) {
    Log("relay: match data %llu goes out twice", static_cast<unsigned long long>(n));
    QueueRelayed(target, out);
  }
  QueueRelayed(target, std::move(out));
  auto held = m_heldBack.find(target);
  if (held != m_heldBack.end()) {
    std::vector<uint8_t> late = std::move(held->second.body);
    m_heldBack.erase(held);
    QueueRelayed(target, std::move(late));
  }
}

void CTestServer::QueueRelayed(CNetSocketLink* target, std::vector<uint8_t> body) {
  int64_t delay = m_scenario.relayDelayMs;
  if (m_scenario.relayJitterMs > 0) {
    m_jitterState = m_jitterState * 1103515245u + 12345u;
    delay += static_cast<int64_t>((m_jitterState >> 16) % static_cast<uint32_t>(m_scenario.relayJitterMs + 1));
  }
  // Later messages never overtake an earlier one by delay alone: jitter and
  // delay keep the order, only the reordering option changes it.
  int64_t at = NowMs() + delay;
  for (const Delayed& d : m_delayed)
    if (d.link == target && d.atMs > at) at = d.atMs;
  if (at <= NowMs() && std::none_of(m_delayed.begin(), m_delayed.end(),
                                    [target](const Delayed& d) { return d.link == target; }))
    Send(target, BREL_S2C_TCP_SEND_USERDATA, body);
  else
    m_delayed.push_back(Delayed{at, target, BREL_S2C_TCP_SEND_USERDATA, std::move(body)});
}

void CTestServer::OnUdp(uint16_t id, const uint8_t* body, uint32_t length, const CSockAddr& source) {
  Log("received UDP 0x%04x (%u bytes) from %s", id, length, source.GetText().c_str());
  if (id == kMsgUdpLogin && length >= 24) {
    // {player, local address text (16), local port, 0}: kept for the
    // room's peer lists, with the address the datagram came from.
    UdpSeen& seen = m_udpSeen[yb::LoadLE<uint32_t>(body)];
    seen.localText.assign(reinterpret_cast<const char*>(body + 4),
                          strnlen(reinterpret_cast<const char*>(body + 4), 16));
    seen.localPort = yb::LoadLE<uint16_t>(body + 20);
    const std::string text = source.GetText();
    const size_t colon = text.rfind(':');
    seen.internetText = text.substr(0, colon);
    seen.internetPort = colon == std::string::npos ? 0 : static_cast<uint16_t>(std::atoi(text.c_str() + colon + 1));
  }
  if (id != kMsgUdpLogin || m_scenario.udp != TestScenario::Udp::Ack || length < 4) return;
  // Only the client whose UDP login this is hears that it arrived: another
  // one that took it for its own would stop sending its own login.
  const uint32_t player = yb::LoadLE<uint32_t>(body);
  for (auto& [link, peer] : m_peers)
    if (peer.role == Role::FrontEnd && peer.loggedIn && !peer.dead && peer.player == player)
      Send(link, BREL_F2C_UDPLOGINOK, {});
}

void CTestServer::Step() {
  NetPollAll();
  TickMatches();
  const int64_t now = NowMs();
  for (auto it = m_heldBack.begin(); it != m_heldBack.end();) {
    if (now - it->second.sinceMs < kHoldBackMs) {
      ++it;
      continue;
    }
    CNetSocketLink* target = it->first;
    std::vector<uint8_t> late = std::move(it->second.body);
    it = m_heldBack.erase(it);
    const auto peer = m_peers.find(target);
    if (peer != m_peers.end() && !peer->second.dead) QueueRelayed(target, std::move(late));
  }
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
      CNetSocketLink* link = it->first;
      LeaveRoom(link, peer, false);
      TellClubOnLine(peer, false);
      // Nothing queued may reach a later link at the same address.
      m_delayed.erase(
          std::remove_if(m_delayed.begin(), m_delayed.end(), [link](const Delayed& d) { return d.link == link; }),
          m_delayed.end());
      m_heldBack.erase(link);
      delete link;
      it = m_peers.erase(it);
    } else {
      ++it;
    }
  }
}
