// Links and the connection on loopback: stream cutting, the connection
// states, a client link and a server link exchanging packages on both
// server managers, UDP datagrams, and the failure paths.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "Engine/app/BrelOutput.h"
#include "NetTestSupport.h"
#include "net/transport/ClientSocketManager.h"
#include "net/transport/NetConnection.h"
#include "net/transport/NetDebug.h"
#include "net/transport/NetListenSocket.h"
#include "net/transport/NetPoller.h"
#include "net/transport/NetSocketLink.h"
#include "net/transport/SelectSocketManager.h"
#include "net/transport/SocketManagerCore.h"
#include "net/transport/TcpServerSock.h"

using namespace nettest;

namespace {

constexpr uint16_t kIdEcho = 0x7F04;  // the receiver answers kIdReply on the same link

// Records the delivery with its own copy of the body, which stays readable after the callback
// returns, then queues the same bytes back on the link they came from.
void EchoCallback(const uint8_t* body, uint32_t length, CNetSocketLink* link, const uint8_t*, uint32_t) {
  Deliveries().push_back({kIdEcho, std::vector<uint8_t>(body, body + length), link});
  CNetMessage reply(kIdReply);
  reply.Append(body, length);
  link->QueueMessage(reply);
}

// Waits for a condition, checking about every millisecond, up to ms.
bool WaitUntil(const std::function<bool()>& done, int ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last check after the deadline, so a condition that came true during the final sleep still
  // counts.
  return done();
}

bool PollUntil(const std::function<bool()>& done, int ms = 3000) {
  // Polls before each check, so the sockets and the callbacks make progress on the test's own
  // thread. An exception thrown by a callback passes through here to the test.
  return WaitUntil([&] {
    NetPollAll();
    return done();
  }, ms);
}

size_t CountOf(uint16_t id) {
  size_t n = 0;
  for (const auto& d : Deliveries()) n += d.id == id;
  return n;
}

TEST(LinkStream, PackagesSplitAtEveryOffsetArriveWholeAndInOrder) {
  RegisterRecorders();
  CClientSocketManager mgr;
  CNetPacker sender(40);
  CNetBuffer stream;
  const std::vector<std::vector<uint8_t>> bodies = {Bytes(1, 1), Bytes(30, 2), Bytes(7, 3)};
  for (size_t i = 0; i < bodies.size(); ++i) {
    auto m = Message(i == 1 ? kIdB : kIdA, bodies[i]);
    sender.Pack(stream, m.data(), static_cast<uint32_t>(m.size()));
  }
  std::vector<uint32_t> ends;
  // Each package starts with its total size, header included, as a little-endian 32-bit number, so
  // adding it to the offset leads to the next package. The end offsets tell how many packages a
  // given split completes.
  for (uint32_t at = 0; at < stream.Size(); at += yb::LoadLE<uint32_t>(stream.Data() + at))
    ends.push_back(at + yb::LoadLE<uint32_t>(stream.Data() + at));
  // Both ends are included: at 0 the first piece is empty, at the full size the second one is.
  // OnReceive must accept an empty piece without complaint.
  for (uint32_t split = 0; split <= stream.Size(); ++split) {
    SCOPED_TRACE(split);
    Deliveries().clear();
    // A fresh link for each split, because a link expects its packages numbered from 1. One that
    // had already taken this stream would expect number 4 and refuse the first package.
    CNetSocketLink link(CSockAddr("127.0.0.1", 9), &mgr);
    auto feed = [&](const uint8_t* p, uint32_t n) {
      // The bytes go through the link's own receive buffer: what OnReceive cannot use yet stays
      // there, and the second piece is appended behind it.
      CNetBuffer& rb = link.ReceiveBuffer();
      rb.Append(p, n);
      CNetBufferCursor cur(rb);
      return link.OnReceive(cur);
    };
    ASSERT_TRUE(feed(stream.Data(), split));
    size_t whole = 0;
    for (uint32_t e : ends) whole += e <= split;
    EXPECT_EQ(Deliveries().size(), whole) << "nothing is delivered early";
    ASSERT_TRUE(feed(stream.Data() + split, stream.Size() - split));
    ASSERT_EQ(Deliveries().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Deliveries()[i].data, bodies[i]);
    EXPECT_EQ(link.ReceiveBuffer().Size(), 0u);
    // Three packages were accepted, so the count has moved from 1 to 4.
    EXPECT_EQ(link.Packer().ExpectedIndex(), 4);
  }
}

TEST(LinkStream, ServerBatchBeyondOneMessageArrivesAndAnnouncedSizesPastTheCapAreRefused) {
  RegisterRecorders();
  Deliveries().clear();
  std::vector<std::string> boxes;
  BREL_SetMessageBoxCapture([&](const BrelMessageBoxRecord& r) {
    boxes.push_back(r.text);
    return BREL_IDOK;
  });
  CClientSocketManager mgr;
  CNetPacker sender(40);
  std::vector<uint8_t> batch;
  for (int i = 0; i < 4; ++i) {
    const auto m = Message(kIdA, Bytes(50000, static_cast<uint8_t>(i)));
    batch.insert(batch.end(), m.begin(), m.end());
  }
  CNetBuffer stream;
  // All four messages go into a single Pack call and so into one package. The assertion below
  // makes sure that it really exceeds the one-message limit; otherwise the rest would prove
  // nothing.
  sender.Pack(stream, batch.data(), static_cast<uint32_t>(batch.size()));
  ASSERT_GT(stream.Size(), kNetMaxPackageSize);
  CNetSocketLink link(CSockAddr("127.0.0.1", 9), &mgr);
  // Fed in socket-sized pieces, as a receive would hand it over.
  for (uint32_t at = 0; at < stream.Size(); at += 8192) {
    CNetBuffer& rb = link.ReceiveBuffer();
    rb.Append(stream.Data() + at, std::min<uint32_t>(8192, stream.Size() - at));
    CNetBufferCursor cur(rb);
    ASSERT_TRUE(link.OnReceive(cur)) << at;
  }
  EXPECT_EQ(Deliveries().size(), 4u);
  EXPECT_TRUE(boxes.empty());
  // A server's link to a client keeps the one-message cap: clients never
  // build more.
  CNetSocketLink accepted(nullptr, CSockAddr("127.0.0.1", 9), CSockAddr("127.0.0.1", 10), &mgr);
  // Eight bytes are enough, since the announced size stands in the first four. A link that
  // accepted the size would return true and wait for the rest, as it does for a split package.
  accepted.ReceiveBuffer().Append(stream.Data(), 8);
  CNetBufferCursor first(accepted.ReceiveBuffer());
  EXPECT_FALSE(accepted.OnReceive(first));
  ASSERT_EQ(boxes.size(), 1u);
  boxes.clear();
  // A header announcing more than the receive cap is refused before any of
  // its body is kept.
  uint8_t header[8] = {};
  // One byte over the cap is the smallest size that must be refused.
  yb::StoreLE<uint32_t>(header, kNetMaxReceivePackageSize + 1);
  header[4] = kNetModeSecure;
  CNetSocketLink link2(CSockAddr("127.0.0.1", 9), &mgr);
  link2.ReceiveBuffer().Append(header, sizeof header);
  CNetBufferCursor cur(link2.ReceiveBuffer());
  EXPECT_FALSE(link2.OnReceive(cur));
  EXPECT_EQ(boxes.size(), 1u);
  // The capture is global and its lambda refers to the local list of boxes, so it has to be
  // removed before that list goes out of scope.
  BREL_SetMessageBoxCapture(nullptr);
}

TEST(LinkStream, ARefusedPackageEndsItsDatagram) {
  RegisterRecorders();
  Deliveries().clear();
  CClientSocketManager mgr;
  CNetUdpLink link(0, &mgr);
  CNetPacker sender(1);
  CNetBuffer datagram;
  auto m = Message(kIdA, Bytes(4, 1));
  sender.Pack(datagram, m.data(), static_cast<uint32_t>(m.size()));
  // Only the first package is damaged. The second one is intact but must not be delivered either,
  // because the refusal drops the rest of the datagram.
  datagram.Data()[9] ^= 1;  // damaged
  sender.Pack(datagram, m.data(), static_cast<uint32_t>(m.size()));
  CNetBufferCursor cur(datagram);
  EXPECT_FALSE(link.Receive(CSockAddr("127.0.0.1", 1), cur));
  EXPECT_TRUE(Deliveries().empty());
  // A datagram whose last package is cut short delivers what is whole.
  CNetBuffer cut;
  // These are the sender's third and fourth packages, while the link has accepted none so far. A
  // gap in the numbering is therefore no reason for a UDP link to refuse a package, unlike on a
  // TCP link.
  sender.Pack(cut, m.data(), static_cast<uint32_t>(m.size()));
  sender.Pack(cut, m.data(), static_cast<uint32_t>(m.size()));
  cut.SetSize(cut.Size() - 3);
  CNetBufferCursor cur2(cut);
  EXPECT_TRUE(link.Receive(CSockAddr("127.0.0.1", 1), cur2));
  EXPECT_EQ(Deliveries().size(), 1u);
}

enum class ServerKind { Select, CompletionPort };

// Runs each test against both server managers, with a real listening socket on loopback and one
// client connection. Message boxes, console lines and fatal exits are captured into lists, so a
// test can check them and the process goes on. Accepted links are gathered during polling, each
// with a listener that records its later events.
class LoopbackTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    RegisterRecorders();
    // The object is gone when SetUp returns, but the registration stays in force: the tests still
    // get their echo answered.
    QZK::TcpMessageEmitAutoInit echo(kIdEcho, EchoCallback);
    Deliveries().clear();
    BREL_SetMessageBoxCapture([this](const BrelMessageBoxRecord& r) {
      boxes.push_back(r.text);
      return BREL_IDOK;
    });
    NetSetLineCapture([this](NetLineKind, const std::string& l) { lines.push_back(l); });
    NetSetFatalExit([this](int status) { exits.push_back(status); });
    if (GetParam() == ServerKind::Select)
      server.reset(new CSelectSocketManager());
    else
      server.reset(new TcpServerSock());
    // Port 0 lets the system pick a free port, so runs do not collide. The real number is known
    // only after Start, which is why it is read back below.
    listen = std::make_unique<CNetListenSocket>(CSockAddr("127.0.0.1", 0), server.get());
    ASSERT_TRUE(listen->Start());
    port = listen->BoundPort();
    ASSERT_NE(port, 0);
    onAccept = std::make_unique<CNetEventListener>([this](const SNetLinkEvent& e) {
      auto* link = static_cast<CNetSocketLink*>(e.link);
      serverLinks.push_back(link);
      // The link is handed a plain pointer to its listener; linkListeners owns the object and has
      // to keep it until the link is deleted.
      auto* l = new CNetEventListener([this](const SNetLinkEvent& ev) { serverEvents.push_back(ev.kind); });
      linkListeners.emplace_back(l);
      link->Events().Attach(l);
    });
    listen->Events().Attach(onAccept.get());
    conn = std::make_unique<CNetConnection>();
  }
  void TearDown() override {
    // The order matters, because the objects refer to each other by plain pointers. The client
    // goes first, then the server links while their listeners and manager still exist, then the
    // listening socket before its own listener, and the manager after them. The captures come off
    // last, so reports made while closing still land in the fixture's lists.
    conn.reset();
    for (CNetSocketLink* l : serverLinks) delete l;
    serverLinks.clear();
    linkListeners.clear();
    listen.reset();
    onAccept.reset();
    server.reset();
    NetPollAll();
    BREL_SetMessageBoxCapture(nullptr);
    NetSetLineCapture(nullptr);
    NetSetFatalExit(nullptr);
  }
  void ConnectClient() {
    conn->SetServerAddress("127.0.0.1", port);
    ASSERT_TRUE(conn->Connect());
    // The two ends may notice the connection in different polls, so both are awaited. Exactly one
    // server link is expected: a test that connects again must first delete the old one and clear
    // the list.
    ASSERT_TRUE(PollUntil([&] { return conn->GetState() == 1 && serverLinks.size() == 1; }));
  }
  CNetSocketLink* ServerLink() { return serverLinks.at(0); }

  std::unique_ptr<CSocketManager> server;
  std::unique_ptr<CNetListenSocket> listen;
  std::unique_ptr<CNetEventListener> onAccept;
  std::vector<std::unique_ptr<CNetEventListener>> linkListeners;
  // Owned by the fixture although the pointers are plain. A test that deletes a link itself must
  // also clear the list, or TearDown would delete it a second time.
  std::vector<CNetSocketLink*> serverLinks;
  std::vector<int> serverEvents;
  std::unique_ptr<CNetConnection> conn;
  std::vector<std::string> boxes, lines;
  std::vector<int> exits;
  uint16_t port = 0;
};

TEST_P(LoopbackTest, ClientAndServerLinksExchangePackages) {
  ConnectClient();
  CNetSocketLink* client = conn->GetCurrentLink();
  ASSERT_NE(client, nullptr);
  const uint8_t key0 = client->Packer().Key();
  // Three messages queued before a poll leave as one package.
  for (uint8_t i = 0; i < 3; ++i) {
    CNetMessage m(kIdA);
    m.Append(Bytes(10 + i, i).data(), 10 + i);
    conn->Send(m);
  }
  ASSERT_TRUE(PollUntil([&] { return CountOf(kIdA) == 3; }));
  // The count starts at 1 and rises by one per package; three separate packages would have brought
  // it to 4.
  EXPECT_EQ(ServerLink()->Packer().ExpectedIndex(), 2) << "one package";
  EXPECT_EQ(client->Packer().SendIndex(), 2);
  // The key moves on by one per package and wraps as a byte: after 255 comes 0. The cast is needed
  // because key0 + 1 is computed as an int and would give 256.
  EXPECT_EQ(client->Packer().Key(), static_cast<uint8_t>(key0 + 1));
  for (const auto& d : Deliveries()) EXPECT_EQ(d.link, ServerLink());
  EXPECT_EQ(Deliveries()[2].data, Bytes(12, 2));

  // The server answers a plain and a compressed message in one package.
  Deliveries().clear();
  CNetMessage plain(kIdReply);
  plain.AppendLE<uint32_t>(0xA1B2C3D4);
  ServerLink()->QueueMessage(plain);
  const auto big = Bytes(20000, 9);
  const auto z = CompressedMessage(kIdB, big);
  ServerLink()->QueueBytes(z.data(), static_cast<uint32_t>(z.size()));
  // Waiting for the second message is enough, since messages of one link arrive in order and the
  // plain one was queued before it.
  ASSERT_TRUE(PollUntil([&] { return CountOf(kIdB) == 1; }));
  ASSERT_EQ(Deliveries().size(), 2u);
  EXPECT_EQ(Deliveries()[0].data, (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1}));
  EXPECT_EQ(Deliveries()[1].data, big);
  EXPECT_EQ(Deliveries()[1].link, client);
  EXPECT_EQ(client->Packer().ExpectedIndex(), 2);
  EXPECT_EQ(conn->GetReceivedMessageCount(), 2u);

  // A reply queued by a receive callback goes out in the same poll.
  Deliveries().clear();
  CNetMessage echo(kIdEcho);
  echo.AppendLE<uint16_t>(77);
  conn->Send(echo);
  ASSERT_TRUE(PollUntil([&] { return CountOf(kIdReply) == 1; }));
  // The server has now sent two packages, the pair above and this reply, and has received two, the
  // first batch and the echo request. Both counts therefore stand at 3.
  EXPECT_EQ(ServerLink()->Packer().SendIndex(), 3);
  EXPECT_EQ(ServerLink()->Packer().ExpectedIndex(), 3);

  // A restart asked for with an answer takes effect once that answer is
  // written: the answer still carries the old number.
  Deliveries().clear();
  ServerLink()->QueueMessage(plain);
  ServerLink()->RestartSequenceAfterFlush();
  ASSERT_TRUE(PollUntil([&] { return CountOf(kIdReply) == 1; }));
  EXPECT_EQ(ServerLink()->Packer().SendIndex(), 1);
  EXPECT_EQ(ServerLink()->Packer().ExpectedIndex(), 1);
  // Only the server's counts went back to 1. The client took packages 1, 2 and 3 and now expects
  // 4, which proves that the last answer still carried number 3.
  EXPECT_EQ(client->Packer().ExpectedIndex(), 4);
  EXPECT_TRUE(boxes.empty());
}

TEST_P(LoopbackTest, LargeQueuesSurvivePartialSends) {
  ConnectClient();
  // A small send buffer makes it likely that the socket takes only part of a write, so the
  // remainder has to be kept and sent later.
  conn->SetSendBufferSize(4096);
  CNetSocketLink* client = conn->GetCurrentLink();
  EXPECT_EQ(client->Manager()->GetSendBufferSize(client->GetSocket()), 4096) << "applied at once";
  // More than a socket buffer and more than one package can hold: every
  // byte must arrive once, in order.
  const int kCount = 60;
  // The bodies alone come to 60 * 50000 = 3,000,000 bytes. Each message gets its own fill
  // argument, so that a lost, repeated or swapped one shows up in the comparison below.
  for (int i = 0; i < kCount; ++i) {
    CNetMessage m(kIdA);
    auto b = Bytes(50000, static_cast<uint8_t>(i));
    m.Append(b.data(), static_cast<uint32_t>(b.size()));
    conn->Send(m);
  }
  ASSERT_TRUE(PollUntil([&] { return CountOf(kIdA) == kCount; }, 10000));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(Deliveries()[i].data, Bytes(50000, static_cast<uint8_t>(i))) << i;
  EXPECT_TRUE(boxes.empty());
}

TEST_P(LoopbackTest, BrokenConnectionIsStateTwo) {
  ConnectClient();
  delete serverLinks[0];
  serverLinks.clear();
  // Waits for the state to leave 1 instead of to reach 2, so a wrong state is reported by its
  // value and not as a timeout.
  ASSERT_TRUE(PollUntil([&] { return conn->GetState() != 1; }));
  EXPECT_EQ(conn->GetState(), 2);
  EXPECT_EQ(conn->GetTcpLink(), nullptr);
  // Sending now drops the message.
  CNetMessage m(kIdA);
  conn->Send(m);
  // The broken state stays until it is reset; neither the polls nor the dropped message change it.
  conn->ResetState();
  EXPECT_EQ(conn->GetState(), 0);
}

TEST_P(LoopbackTest, PeerThatStopsReadingBreaksTheServerLinkAtTheCap) {
  ConnectClient();
  // The client is not polled again: it reads nothing, the kernel's buffers
  // fill, then the manager's.
  CNetSocketLink* link = ServerLink();
  const std::vector<uint8_t> chunk(64 * 1024, 7);
  // An upper limit for the loop, well above what the manager may queue and with 64 MiB on top for
  // the kernel's buffers. If the link never broke, the test would fail here instead of running on.
  const uint64_t bound = 2ull * CSocketManagerCore::kMaxOutgoing + (64u << 20);
  uint64_t written = 0;
  SNetErrorRecord err;
  bool broken = false;
  while (!broken && written <= bound) {
    link->Write(chunk.data(), static_cast<uint32_t>(chunk.size()), nullptr);
    written += chunk.size();
    // Only the server's manager is polled. NetPollAll would also serve the client, which would
    // then read and drain the buffers.
    server->Poll(1);
    // The test takes the error record straight from the manager, so it can look at the code, the
    // socket and the text.
    broken = server->TakeTcpError(err);
  }
  ASSERT_TRUE(broken) << written << " bytes written";
  EXPECT_EQ(err.code, kNetErrBroken);
  EXPECT_EQ(err.context, link->GetSocket());
  EXPECT_EQ(err.text, "The peer does not read: its send buffer is full.");
  EXPECT_LE(link->GetSocket()->outgoing.Size(), CSocketManagerCore::kMaxOutgoing);
}

TEST_P(LoopbackTest, ClientClosingBreaksTheServerLink) {
  ConnectClient();
  conn->Close();
  // The event comes through the listener that was attached when the link was accepted.
  ASSERT_TRUE(PollUntil([&] { return !serverEvents.empty(); }));
  EXPECT_EQ(serverEvents[0], kNetEventBroken);
}

TEST_P(LoopbackTest, RefusedPackagesAreStateFour) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string box;
  };
  CNetPacker p(3);
  CNetBuffer damaged;
  auto m = Message(kIdA, Bytes(16, 1));
  p.Pack(damaged, m.data(), static_cast<uint32_t>(m.size()));
  damaged.Data()[10] ^= 1;
  // The packer's second package, so it carries number 2. Each case starts with a new client link
  // that expects 1, and the package is refused although its contents are intact.
  CNetBuffer wrongIndex;
  p.Pack(wrongIndex, m.data(), static_cast<uint32_t>(m.size()));
  // The first four bytes are the little-endian size: 0x7FFFFFFF here, and 4 in the next one.
  // Neither has a body, so the refusal must come from the header alone.
  std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F, 'q', 0, 1, 0};
  std::vector<uint8_t> tiny = {4, 0, 0, 0, 'q', 0, 1, 0};
  const std::vector<Case> cases = {
      {"damaged", std::vector<uint8_t>(damaged.Data(), damaged.Data() + damaged.Size()), "onReceive error:: RESULT_MODIFY"},
      {"wrong index", std::vector<uint8_t>(wrongIndex.Data(), wrongIndex.Data() + wrongIndex.Size()),
       "onReceive error:: RESULT_INDEXERROR"},
      {"announced size beyond the limit", huge, "onReceive error:: RESULT_MODIFY"},
      {"announced size below 12", tiny, "onReceive error:: RESULT_MODIFY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // ConnectClient waits for exactly one server link, so the one from the previous case has to go
    // first. The state is reset too, because it would otherwise still read 4.
    for (CNetSocketLink* l : serverLinks) delete l;
    serverLinks.clear();
    conn->Close();
    conn->ResetState();
    ConnectClient();
    uint32_t taken = 0;
    // Write puts the bytes on the socket as they are, while queued messages would be packed
    // properly and the damage would never reach the client.
    ASSERT_TRUE(ServerLink()->Write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &taken));
    ASSERT_TRUE(PollUntil([&] { return conn->GetState() != 1; }));
    EXPECT_EQ(conn->GetState(), 4);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), c.box);
    EXPECT_EQ(conn->GetTcpLink(), nullptr);
  }
}

TEST_P(LoopbackTest, RecordsOfAClosedLinkAreDropped) {
  ConnectClient();
  CNetMessage m(kIdA);
  m.AppendLE<uint32_t>(1);
  ServerLink()->QueueMessage(m);
  NetPollAll();  // the server writes
  // Fetched before Close, because the link that leads to the manager is gone afterwards.
  CSocketManager* clientMgr = conn->GetCurrentLink()->Manager();
  // Polling the manager directly collects the receive record without passing it to the link, so
  // the data is still undelivered when the connection closes.
  ASSERT_TRUE(WaitUntil([&] { return clientMgr->Poll(0) > 0; })) << "a receive record waits for the link";
  conn->Close();  // the link's socket goes, with the records naming it
  EXPECT_EQ(clientMgr->Poll(0), 0);
  NetPollAll();
  EXPECT_EQ(CountOf(kIdA), 0u);
}

constexpr uint16_t kIdThrow = 0x7F05;

TEST_P(LoopbackTest, ACallbackExceptionLeavesThePollAndTheLinkGoesOn) {
  QZK::TcpMessageEmitAutoInit thrower(kIdThrow, [](const uint8_t*, uint32_t, CNetSocketLink*, const uint8_t*, uint32_t) {
    throw std::runtime_error("handler failed");
  });
  ConnectClient();
  CNetMessage bad(kIdThrow);
  ServerLink()->QueueMessage(bad);
  CNetMessage after(kIdA);
  ServerLink()->QueueMessage(after);  // same package: lost with it
  bool thrown = false;
  // A loop of its own instead of PollUntil, which the exception would leave at once. It gives up
  // after 2000 rounds of about a millisecond.
  for (int i = 0; i < 2000 && !thrown; ++i) {
    try {
      NetPollAll();
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(thrown);
  EXPECT_EQ(CountOf(kIdA), 0u);
  // The same message sent again now arrives. The package whose callback threw must have been used
  // up and counted, or this next one would be refused for its number.
  ServerLink()->QueueMessage(after);
  ASSERT_TRUE(PollUntil([&] { return CountOf(kIdA) == 1; }));
  EXPECT_EQ(conn->GetState(), 1);
}

INSTANTIATE_TEST_SUITE_P(Managers, LoopbackTest, ::testing::Values(ServerKind::Select, ServerKind::CompletionPort),
                         [](const auto& info) { return info.param == ServerKind::Select ? "Select" : "CompletionPort"; });

TEST(Connection, RefusedConnectionIsStateThree) {
  CNetConnection conn;
  conn.SetServerAddress("127.0.0.1", UnusedPort());
  // True means only that the attempt has begun; the refusal shows up later, while polling, as
  // state 3.
  ASSERT_TRUE(conn.Connect());
  EXPECT_TRUE(conn.Connect()) << "an existing link is kept";
  ASSERT_TRUE(PollUntil([&] { return conn.GetState() != 0; }));
  EXPECT_EQ(conn.GetState(), 3);
  EXPECT_EQ(conn.GetTcpLink(), nullptr);
  EXPECT_EQ(conn.GetLastConnectError(), 0);
  CNetMessage m(kIdA);
  conn.Send(m);  // dropped, no link
}

TEST(Connection, UdpLinksExchangeDatagrams) {
  RegisterRecorders();
  Deliveries().clear();
  CNetConnection conn;
  CNetUdpLink* a = conn.OpenUdp(0);
  ASSERT_NE(a, nullptr);
  // No TCP connection was made, so GetTcpLink is null and the second link gets the shared manager.
  // One poll then serves both ends.
  CNetUdpLink b(CSockAddr("127.0.0.1", 0), conn.GetTcpLink() ? nullptr : GetSocketManager());
  const uint16_t bPort = b.BoundPort();
  ASSERT_NE(bPort, 0);
  CNetMessage m(kIdA);
  m.AppendLE<uint32_t>(0x01020304);
  EXPECT_TRUE(conn.SendUdp(CSockAddr("127.0.0.1", bPort), m));
  EXPECT_TRUE(conn.SendUdp(CSockAddr("127.0.0.1", bPort), m));
  ASSERT_TRUE(PollUntil([&] { return Deliveries().size() == 2; }));
  EXPECT_EQ(Deliveries()[0].link, &b);
  EXPECT_EQ(Deliveries()[0].data, (std::vector<uint8_t>{4, 3, 2, 1}));
  // Two datagrams, each with one package of its own, bring the count from 1 to 3.
  EXPECT_EQ(b.Packer().ExpectedIndex(), 3);
  conn.CloseUdp();
  EXPECT_FALSE(conn.SendUdp(CSockAddr("127.0.0.1", bPort), m));
}

// A socket of `type` bound to a free port of 127.0.0.1 (a listening one for
// TCP); its port in `port`.
int HoldPort(int type, uint16_t& port) {
  int raw = ::socket(AF_INET, type, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at zero, so the system chooses a free one, and getsockname below reads it
  // back. The caller has to close the returned descriptor, which keeps the port taken until then.
  EXPECT_EQ(::bind(raw, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  if (type == SOCK_STREAM) {
    EXPECT_EQ(::listen(raw, 1), 0);
  }
  socklen_t len = sizeof sa;
  ::getsockname(raw, reinterpret_cast<sockaddr*>(&sa), &len);
  port = ntohs(sa.sin_port);
  return raw;
}

// A failed bind (code 3) of a TCP socket ends the process after the box; a
// UDP port that is taken is the UDP link's owner's to survive: one console
// line, no box, no end, and the link says it is not bound.
TEST(Connection, AFailedTcpBindEndsTheProcessATakenUdpPortDoesNot) {
  std::vector<int> exits;
  std::vector<BrelMessageBoxRecord> boxes;
  std::vector<std::string> lines;
  NetSetFatalExit([&](int s) { exits.push_back(s); });
  NetSetLineCapture([&](NetLineKind, const std::string& l) { lines.push_back(l); });
  BREL_SetMessageBoxCapture([&](const BrelMessageBoxRecord& r) {
    boxes.push_back(r);
    return BREL_IDOK;
  });
  uint16_t udpPort = 0, tcpPort = 0;
  const int udp = HoldPort(SOCK_DGRAM, udpPort);
  const int tcp = HoldPort(SOCK_STREAM, tcpPort);
  {
    // The inner block ends the connection while the captures are still in place and both ports are
    // still held.
    CNetConnection conn;
    CNetUdpLink* link = conn.OpenUdpAt("127.0.0.1", udpPort);
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->IsBound());
    conn.Poll();
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("udp error:"), std::string::npos);
    EXPECT_NE(lines[0].find("already bound"), std::string::npos);
    // The failed attempt does not spoil the connection: it can open another UDP link, this time on
    // a port the system picks.
    EXPECT_TRUE(conn.OpenUdp(0)->IsBound());

    CSocketManager* manager = GetSocketManager();
    CSocketContext* ctx = manager->CreateTcpSocket(nullptr);
    EXPECT_FALSE(manager->Bind(ctx, yb::net::MakeAddr(127, 0, 0, 1, tcpPort)));
    conn.Poll();
    // No link owns this socket, so the test closes it by hand.
    manager->CloseSocket(ctx, 0);
  }
  ::close(udp);
  ::close(tcp);
  NetSetFatalExit(nullptr);
  NetSetLineCapture(nullptr);
  BREL_SetMessageBoxCapture(nullptr);
  // Exactly one exit and one box, both from the TCP bind, since the lists were still empty after
  // the UDP failure. The captured exit handler returns, which is why the test can go on and look
  // at the status.
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_NE(exits[0], 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "net error");
  EXPECT_NE(boxes[0].text.find("already bound"), std::string::npos);
}

}  // namespace
