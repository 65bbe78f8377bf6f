// The base client without a server: golden bytes of every request body,
// the login answers (0x3000, 0x3001), the ping with its round trip and
// its 5-second cadence, the relay hand-over answers, the front-end address
// and the peer map.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include <zlib.h>

#include "net/client/BrelMessageIds.h"
#include "net/transport/ClientSocketManager.h"
#include "net/transport/MessageEmit.h"
#include "net/client/MOGClient.h"
#include "net/transport/NetSocketLink.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string b;
  while (in >> b) out.push_back(static_cast<uint8_t>(std::stoul(b, nullptr, 16)));
  return out;
}

Bytes Zeros(size_t n) { return Bytes(n, 0); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// A 64-byte text area from ASCII.
Bytes Area(const std::string& s, size_t width = 64) {
  Bytes out(width, 0);
  for (size_t i = 0; i < s.size() && 2 * i + 1 < width; ++i) out[2 * i] = static_cast<uint8_t>(s[i]);
  return out;
}

class RecordingClient : public MOGClient {
 public:
  struct Sent {
    uint16_t id;
    Bytes body;
  };
  std::vector<Sent> sent;
  int64_t now = 0;
  std::vector<int32_t> serverPings;
  void OnServerPing(int32_t ms) override { serverPings.push_back(ms); }

 protected:
  void QueueRequest(const CNetMessage& m) override {
    const uint8_t* d = m.data.Data();
    sent.push_back({m.id, d ? Bytes(d, d + m.data.Size()) : Bytes()});
  }
  int64_t ReadCounter() const override { return now; }
};

class MOGClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client.SetLocalPlayerId(0x11223344);
    client.SetLobbyIndex(5);
  }
  const RecordingClient::Sent& Only() {
    EXPECT_EQ(client.sent.size(), 1u);
    return client.sent.back();
  }
  RecordingClient client;
};

struct SenderCase {
  const char* name;
  std::function<void(MOGClient&)> send;
  uint16_t id;
  Bytes body;
};

TEST_F(MOGClientTest, EveryRequestBodyHasItsGoldenBytes) {
  const Bytes local = Hex("44 33 22 11");
  const uint8_t text[] = {'h', 0, 'i', 0, 0, 0};
  const uint32_t two[] = {7, 8};
  const uint8_t data[] = {0xD1, 0xD2, 0xD3, 0xD4};
  const std::vector<SenderCase> cases = {
      {"3050", [](MOGClient& c) { c.SendMsg3050(); }, 0x3050, {}},
      {"3014", [](MOGClient& c) { c.SendMsg3014(); }, 0x3014, {}},
      {"3042", [](MOGClient& c) { c.SendMsg3042(); }, 0x3042, Zeros(4)},
      {"304f", [](MOGClient& c) { c.SendMsg304F(0x0102); }, 0x304f, Cat({local, Hex("02 01 00 00")})},
      {"3002", [](MOGClient& c) { c.SendEnterLobby(); }, 0x3002, Hex("00")},
      {"3003", [](MOGClient& c) { c.SendJoinLobby(0x0A0B); }, 0x3003, Hex("0b 0a")},
      {"3004", [](MOGClient& c) { c.SendLeaveChannel(); }, 0x3004, {}},
      {"304b", [](MOGClient& c) { c.SendRequestRoomPage(1, 2, 3); }, 0x304b, Hex("00 00 00 00 01 02 03 00")},
      {"3006", [&](MOGClient& c) { c.SendCreateRoom(u"room", u"", 6, data, 4); }, 0x3006,
       Cat({local, Hex("05 00 06 01"), Area("room"), Zeros(64), Hex("04 00 00 00"), Hex("d1 d2 d3 d4")})},
      {"3007", [](MOGClient& c) { c.SendJoinRoom(0x0203, u"pw"); }, 0x3007,
       Cat({local, Hex("05 00 03 02"), Area("pw")})},
      {"3008", [](MOGClient& c) { c.SendAcceptInvite(0x0203); }, 0x3008, Cat({local, Hex("05 00 03 02")})},
      {"3009", [](MOGClient& c) { c.SendQuickStart(0x0203); }, 0x3009, Cat({local, Hex("05 00 03 02")})},
      {"300a", [](MOGClient& c) { c.SendLeaveRoom(); }, 0x300a, local},
      {"300b", [](MOGClient& c) { c.SendKickOut(0x55); }, 0x300b, Cat({Hex("55 00 00 00"), local})},
      {"300c", [&](MOGClient& c) { c.SendRoomData(data, 4); }, 0x300c, Cat({local, Zeros(4), Hex("d1 d2 d3 d4")})},
      {"1075", [&](MOGClient& c) { c.SendRoomInvite(9, 3, 4, data, 4); }, 0x1075,
       Cat({local, Hex("09 00 00 00 03 00 00 00 04 00 00 00 04 00 00 00 d1 d2 d3 d4")})},
      {"3015", [](MOGClient& c) { c.SendRequest3015(0x77); }, 0x3015, Hex("77 00 00 00")},
      {"3016", [](MOGClient& c) { c.SendMsg3016(0x78); }, 0x3016, Hex("78 00 00 00")},
      {"3018", [](MOGClient& c) { c.SendGetShopInfo(0x0304); }, 0x3018, Hex("00 00 00 00 04 03 00 00")},
      {"301e", [&](MOGClient& c) { c.SendCreateCharacter(data, 2); }, 0x301e,
       Cat({Zeros(4), local, Hex("02 00 00 00 d1 d2")})},
      {"301f", [](MOGClient& c) { c.SendDeleteCharacter(0x66); }, 0x301f, Cat({Zeros(4), local, Hex("66 00 00 00")})},
      {"3020", [](MOGClient& c) { c.SendSelectCharacter(0x66); }, 0x3020, Cat({Zeros(4), local, Hex("66 00 00 00")})},
      {"1073", [](MOGClient& c) { c.SendGetCharIdByName(u"bob"); }, 0x1073, Cat({local, Area("bob")})},
      {"302c", [](MOGClient& c) { c.SendAddEnemy(0x21); }, 0x302c, Cat({local, Hex("ff ff ff ff 21 00 00 00")})},
      {"302f", [](MOGClient& c) { c.SendAddFriend(0x21); }, 0x302f, Cat({local, Hex("ff ff ff ff 21 00 00 00")})},
      {"302e", [](MOGClient& c) { c.SendDelFriend(0x21); }, 0x302e,
       Cat({local, Hex("ff ff ff ff 21 00 00 00"), Zeros(128)})},
      {"3031", [](MOGClient& c) { c.SendDelEnemy(0x21); }, 0x3031,
       Cat({local, Hex("ff ff ff ff 21 00 00 00"), Zeros(128)})},
      {"302d", [](MOGClient& c) { c.SendAddEnemyByName(u"eve"); }, 0x302d, Cat({local, Hex("ff ff ff ff"), Area("eve")})},
      {"3030", [](MOGClient& c) { c.SendAddFriendByName(u"eve"); }, 0x3030,
       Cat({local, Hex("ff ff ff ff"), Area("eve")})},
      {"306b", [](MOGClient& c) { c.SendChangeFriendComment(0x21, u"ok"); }, 0x306b,
       Cat({local, Zeros(4), Hex("21 00 00 00"), Zeros(128), Area("ok")})},
      {"306c", [](MOGClient& c) { c.SendChangeEnemyComment(0x21, u"ok"); }, 0x306c,
       Cat({local, Zeros(4), Hex("21 00 00 00"), Zeros(128), Area("ok")})},
      {"303a", [&](MOGClient& c) { c.SendChatToPlayers(2, two, text, 6, 3); }, 0x303a,
       Cat({local, Hex("02 00 06 03 07 00 00 00 08 00 00 00"), Bytes(text, text + 6)})},
      {"3045", [&](MOGClient& c) { c.SendClubChat(0x31, text, 6); }, 0x3045,
       Cat({local, Hex("31 00 00 00 06 00 00 00"), Bytes(text, text + 6)})},
      {"3044", [&](MOGClient& c) { c.SendChatType6(0x0102, text, 6); }, 0x3044,
       Cat({local, Hex("02 01 06 00"), Bytes(text, text + 6)})},
      {"304d", [&](MOGClient& c) { c.SendChatType1(0x0102, text, 6); }, 0x304d,
       Cat({local, Hex("02 01 06 00"), Bytes(text, text + 6)})},
      {"3064", [&](MOGClient& c) { c.SendWhisper(u"al", text, 6, 4); }, 0x3064,
       Cat({local, Area("al"), Hex("06 04 00 00"), Bytes(text, text + 6)})},
      {"305c", [](MOGClient& c) { c.SendRequestMail(0x41); }, 0x305c, Cat({local, Zeros(4), Hex("41 00 00 00")})},
      {"305e", [](MOGClient& c) { c.SendReadMail(0x42); }, 0x305e, Cat({local, Zeros(8), Hex("42 00 00 00"), Zeros(4)})},
      {"3067", [](MOGClient& c) { c.SendMailAction(0x43); }, 0x3067, Cat({local, Zeros(8), Hex("43 00 00 00")})},
      {"3068", [](MOGClient& c) { c.SendCheckMailLimit(0x44); }, 0x3068, Cat({local, Hex("44 00 00 00")})},
      {"305d", [](MOGClient& c) { c.SendMail(0x45, 0x46, u"ab", u"cde"); }, 0x305d,
       Cat({local, Zeros(68), Hex("45 00 00 00 46 00 00 00 06 00 08 00"), Hex("61 00 62 00 00 00"),
            Hex("63 00 64 00 65 00 00 00")})},
      {"3061", [](MOGClient& c) { c.SendGmMail(u"ab", u"cde"); }, 0x3061,
       Cat({local, Zeros(68), Hex("06 00 08 00"), Hex("61 00 62 00 00 00"), Hex("63 00 64 00 65 00 00 00")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client.sent.clear();
    c.send(client);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].id, c.id);
    EXPECT_EQ(client.sent[0].body, c.body);
  }
  // The mail of two and three characters is 98 bytes.
  client.sent.clear();
  client.SendMail(1, 2, u"ab", u"cde");
  EXPECT_EQ(Only().body.size(), 98u);
}

TEST_F(MOGClientTest, SendersApplyTheirLimitsAndRefusals) {
  // Player limits 0 and 200 go out as 1 and 128; no password: has-password 0.
  client.SendCreateRoom(u"r", nullptr, 0, nullptr, 0);
  client.SendCreateRoom(u"r", nullptr, 200, nullptr, 0);
  ASSERT_EQ(client.sent.size(), 2u);
  EXPECT_EQ(client.sent[0].body[6], 1);
  EXPECT_EQ(client.sent[0].body[7], 0);
  EXPECT_EQ(client.sent[1].body[6], 128);
  EXPECT_EQ(client.sent[0].body.size(), 140u);
  // A 40-character name goes out as its first 32 characters, no terminator.
  client.sent.clear();
  const std::u16string forty(40, u'x');
  client.SendCreateRoom(forty.c_str(), nullptr, 4, nullptr, 0);
  const Bytes& b = Only().body;
  for (size_t i = 0; i < 32; ++i) EXPECT_EQ(b[8 + 2 * i], 'x') << i;
  EXPECT_EQ(b[72], 0);  // the password area follows straight after
  // Two lobby entries, two one-byte messages.
  client.sent.clear();
  client.SendEnterLobby();
  client.SendEnterLobby();
  ASSERT_EQ(client.sent.size(), 2u);
  EXPECT_EQ(client.sent[1].body, Hex("00"));
  // Nothing for no recipients, the local player or a 33-character name.
  client.sent.clear();
  client.SendChatToPlayers(0, nullptr, nullptr, 0, 0);
  client.SendKickOut(0x11223344);
  client.SendWhisper(std::u16string(33, u'n').c_str(), nullptr, 0, 0);
  EXPECT_TRUE(client.sent.empty());
  client.SendWhisper(std::u16string(32, u'n').c_str(), nullptr, 0, 0);
  EXPECT_EQ(client.sent.size(), 1u);
}

TEST_F(MOGClientTest, PingCarriesTheLastRoundTripAndRunsEveryFiveSeconds) {
  client.OnLoginAccepted();
  client.now = 1000;  // the first check finds the last ping time 0 and fires at once
  client.UpdateNetwork();
  ASSERT_EQ(client.sent.size(), 1u);
  const Bytes first = client.sent[0].body;
  EXPECT_EQ(client.sent[0].id, 0x300f);
  EXPECT_EQ(first, Cat({Hex("44 33 22 11"), Zeros(4), Hex("e8 03 00 00 00 00 00 00"), Hex("ff ff 00 00"), Zeros(4)}));
  // The echo after 250 ms gives 250, which the next ping carries.
  client.now = 251000;
  client.OnPingReply(first.data(), static_cast<uint32_t>(first.size()));
  EXPECT_EQ(client.GetLastRoundTrip(), 250);
  EXPECT_EQ(client.serverPings, std::vector<int32_t>{250});
  client.now = 5001000;  // exactly 5 s: not yet (strictly greater)
  client.UpdateNetwork();
  EXPECT_EQ(client.sent.size(), 1u);
  client.now = 5001001;
  client.UpdateNetwork();
  ASSERT_EQ(client.sent.size(), 2u);
  EXPECT_EQ(client.sent[1].body[16], 250);
  // Not logged in: the check runs, nothing is sent.
  client.CloseConnection();
  client.now = 20000000;
  client.UpdateNetwork();
  EXPECT_EQ(client.sent.size(), 2u);
}

TEST_F(MOGClientTest, PingEchoesFromOutsideNeverOverflowTheRoundTrip) {
  // An echoed send time far in the past, the most negative one, one ahead of
  // the counter: the difference is never computed in signed arithmetic.
  struct Case {
    int64_t sent;
    int64_t now;
    bool reported;
    int32_t ms;
  } cases[] = {
      {INT64_MIN, INT64_MAX, true, INT32_MAX},  // the widest gap: the limit of 32-bit milliseconds
      {INT64_MIN, 0, true, INT32_MAX},
      {0, 2'147'483'647'000'000, true, INT32_MAX},  // exactly representable, still clamped
      {1'000'000, 1'000'999, true, 0},              // under a millisecond truncates to 0
      {5, 4, false, 0},                             // from the future: dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    client.serverPings.clear();
    Bytes echo = Cat({Zeros(8), Zeros(8), Zeros(8)});
    yb::StoreLE<int64_t>(echo.data() + 8, c.sent);
    client.now = c.now;
    client.OnPingReply(echo.data(), static_cast<uint32_t>(echo.size()));
    if (c.reported)
      EXPECT_EQ(client.serverPings, std::vector<int32_t>{c.ms});
    else
      EXPECT_TRUE(client.serverPings.empty());
  }
}

class LinkFixture : public MOGClientTest {
 protected:
  CClientSocketManager manager;
  CNetSocketLink link{CSockAddr("127.0.0.1", 9), &manager};
  // The message bodies queued on the link (header 12 bytes, size at +8).
  std::vector<std::pair<uint16_t, Bytes>> Queued() {
    std::vector<std::pair<uint16_t, Bytes>> out;
    const CNetBuffer& q = link.Queue();
    for (uint32_t at = 0; at + 12 <= q.Size();) {
      const uint16_t id = yb::LoadLE<uint16_t>(q.Data() + at);
      const uint32_t size = yb::LoadLE<uint32_t>(q.Data() + at + 8);
      out.push_back({id, Bytes(q.Data() + at + 12, q.Data() + at + size)});
      at += size;
    }
    return out;
  }
};

TEST_F(LinkFixture, HelloAnswersCarryTheVersionAndTheCredentials) {
  MOGConnectRecord record{"127.0.0.1", 7000, 9930, 0};
  client.SetLoginServer(record);
  const std::u16string account(32, u'a');  // fills its area without a terminator
  client.Login(account.c_str(), u"secret", nullptr);
  client.OnLoginServerHello(&link);
  const Bytes time = Hex("01 02 03 04 05 06 07 08");
  client.now = 777;
  client.OnFrontEndHello(&link, time.data(), 8);
  const auto q = Queued();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].first, 0x3000);
  EXPECT_EQ(q[0].second, Hex("ca 26 00 00"));
  EXPECT_EQ(q[1].first, 0x3001);
  const Bytes expected = Cat({Area(std::string(32, 'a')), Area("secret", 256), Zeros(256), Hex("44 33 22 11")});
  EXPECT_EQ(q[1].second, expected);
  // The password leaves the client once the front end has been answered.
  EXPECT_TRUE(client.GetPassword().empty());
  EXPECT_EQ(client.GetAccount(), account);
  client.OnLoginAccepted();
  int64_t counter = 0;
  uint64_t serverTime = 0;
  ASSERT_TRUE(client.GetServerTimeBase(counter, serverTime));
  EXPECT_EQ(counter, 777);
  EXPECT_EQ(serverTime, 0x0807060504030201ull);
}

TEST_F(LinkFixture, RelayHandOverAnswersThenRemembersThenIgnores) {
  MOGConnectRecord record{"127.0.0.1", 7000, 9930, 0};
  client.SetLoginServer(record);
  client.OnRelayPort(&link);
  EXPECT_TRUE(client.IsRelayMode());
  // The front-end address in relay mode: the front end is remembered and the
  // client goes to its host on the login port. The host field is read inside
  // its 16 bytes even without a terminator.
  Bytes fep = Cat({Bytes{'1', '2', '7', '.', '0', '.', '0', '.', '1'}, Zeros(7), Hex("39 30 00 00 07 00 00 00")});
  client.OnFrontEndAddress(fep.data(), static_cast<uint32_t>(fep.size()));
  EXPECT_EQ(client.GetLocalPlayerId(), 7u);
  client.OnRelayPort(&link);
  client.OnRelayPort(&link);
  const auto q = Queued();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].first, 0x308a);
  EXPECT_TRUE(q[0].second.empty());
  EXPECT_EQ(q[1].first, 0x308b);
  Bytes text(32, 0);
  const std::string addr = "127.0.0.1:12345";
  std::copy(addr.begin(), addr.end(), text.begin());
  EXPECT_EQ(q[1].second, text);
  EXPECT_TRUE(client.IsRelayDone());
  // A host field of 16 characters without a terminator is cut at its field.
  Bytes unterminated = Cat({Bytes(16, 'x'), Hex("01 00 00 00 08 00 00 00")});
  client.OnFrontEndAddress(unterminated.data(), static_cast<uint32_t>(unterminated.size()));
  EXPECT_EQ(client.GetLocalPlayerId(), 8u);
  // Too short a body changes nothing.
  client.OnFrontEndAddress(unterminated.data(), 20);
  EXPECT_EQ(client.GetLocalPlayerId(), 8u);
}

TEST_F(MOGClientTest, PeerMapKeepsTheFirstEntryOfAnIdAndEmptiesOnLeave) {
  Bytes list = Cat({Zeros(4), Hex("02 00 00 00")});
  for (uint32_t id : {31u, 31u}) {
    Bytes e(44, 0);
    e[0] = 1;
    yb::StoreLE<uint32_t>(e.data() + 4, id);
    const std::string ip = "10.0.0.1";
    std::copy(ip.begin(), ip.end(), e.begin() + 8);
    yb::StoreLE<uint16_t>(e.data() + 24, 1977);
    list.insert(list.end(), e.begin(), e.end());
  }
  client.SetPeerList(list.data(), static_cast<uint32_t>(list.size()));
  ASSERT_EQ(client.GetPeers().size(), 1u);
  EXPECT_EQ(client.GetPeers().at(31).localAddress.GetText(), "10.0.0.1:1977");
  EXPECT_EQ(client.GetPeers().at(31).ping, -1);
  // A count past the body leaves the map as it was.
  list[4] = 9;
  client.SetPeerList(list.data(), static_cast<uint32_t>(list.size()));
  EXPECT_EQ(client.GetPeers().size(), 1u);
  client.SendLeaveRoom();
  EXPECT_TRUE(client.GetPeers().empty());
  EXPECT_EQ(client.GetPeerState(), 0u);
}

TEST_F(MOGClientTest, LoginWhileLoggedInKeepsTheSession) {
  client.Login(u"first", u"pw1", nullptr);
  client.OnLoginAccepted();
  client.Login(u"second", u"pw2", u"x");
  EXPECT_EQ(client.GetAccount(), u"first");
  EXPECT_EQ(client.GetExtraText(), u"");
}

// A client that records what the connection-level callbacks hand on.
class CallbackClient : public RecordingClient {
 public:
  std::vector<std::string> calls;
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int value) override {
    calls.push_back("data " + std::to_string(sender) + " " + std::string(data, data + length) + " " +
                    std::to_string(value));
  }
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERLEFT(uint8_t slot) override {
    calls.push_back("left " + std::to_string(slot) + " peers " + std::to_string(GetPeers().size()));
  }
  void OnMSG_BREL_G2B2F2C_ROOM_EXIT_OK(uint16_t v) override {
    calls.push_back("exit " + std::to_string(v) + " peers " + std::to_string(GetPeers().size()));
  }
  void OnLoginError(int code) override { calls.push_back("refused " + std::to_string(code)); }
};

void Deliver(uint16_t id, const Bytes& body) {
  TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
  ASSERT_NE(cb, nullptr) << id;
  cb(body.data(), static_cast<uint32_t>(body.size()), nullptr, nullptr, 0);
}

TEST(MOGClientCallbacks, RoomMembershipAndMatchDataReachTheirHandlers) {
  CallbackClient client;
  Bytes join(49, 0);
  yb::StoreLE<uint32_t>(join.data() + 8, 77);
  client.AddPeer(join.data(), static_cast<uint32_t>(join.size()));
  ASSERT_EQ(client.GetPeers().size(), 1u);
  // The handler of a player leaving runs before the player leaves the map;
  // leaving the room empties it before its handler.
  Bytes left(16, 0);
  left[8] = 3;
  yb::StoreLE<uint32_t>(left.data() + 12, 77);
  Deliver(BREL_G2B2F2C_ROOM_PLAYERLEFT, left);
  client.AddPeer(join.data(), static_cast<uint32_t>(join.size()));
  Deliver(BREL_G2B2F2C_ROOM_EXIT_OK, Hex("00 00 00 00 09 00"));
  // Relayed match data from a player of the room inflates; a stream that
  // does not inflate, or data from outside the room, reaches nobody.
  yb::StoreLE<uint32_t>(join.data() + 8, 5);
  client.AddPeer(join.data(), static_cast<uint32_t>(join.size()));
  const std::string payload = "frame data";
  Bytes z(compressBound(payload.size()));
  uLongf zl = z.size();
  compress(z.data(), &zl, reinterpret_cast<const Bytes::value_type*>(payload.data()), payload.size());
  z.resize(zl);
  Deliver(BREL_S2C_TCP_SEND_USERDATA, Cat({Hex("05 00 00 00"), z}));
  Deliver(BREL_S2C_TCP_SEND_USERDATA, Hex("05 00 00 00 01 02 03"));
  Deliver(BREL_S2C_TCP_SEND_USERDATA, Cat({Hex("06 00 00 00"), z}));
  // A refusal closes the connection, then tells the handler.
  Deliver(BREL_F2C_SERVERFULL, {});
  EXPECT_EQ(client.calls, (std::vector<std::string>{"left 3 peers 1", "exit 9 peers 0", "data 5 frame data 0",
                                                    "refused 2"}));
}

}  // namespace
