// The client socket manager's records, seen directly.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "NetTestSupport.h"
#include "net/transport/ClientSocketManager.h"
#include "net/transport/NetDebug.h"
#include "net/transport/NetSocket.h"

namespace {

// Connect returns true once the attempt has begun, even towards a port that refuses it. The
// refusal shows up later as an error record, which Poll has to bring in.
TEST(ClientSocketManager, RefusedConnectMakesOneConnectRecord) {
  CClientSocketManager mgr;
  CSocketContext* ctx = mgr.CreateTcpSocket(nullptr);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(mgr.GetLastError(), 0);
  ASSERT_TRUE(mgr.Connect(ctx, yb::net::MakeAddr(127, 0, 0, 1, nettest::UnusedPort()))) << "started, not waited for";
  SNetErrorRecord err;
  bool got = false;
  // Allows at least two seconds, as each of the 2000 rounds without a record sleeps for a
  // millisecond.
  for (int i = 0; i < 2000 && !got; ++i) {
    mgr.Poll(0);
    got = mgr.TakeTcpError(err);
    if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(err.code, kNetErrConnectFailed);
  EXPECT_EQ(err.text, "The attempt to connect was forcefully rejected.");
  EXPECT_EQ(err.context, ctx);
  mgr.CloseSocket(ctx, 0);
  EXPECT_EQ(mgr.OpenSocketCount(), 0u);
}

TEST(ClientSocketManager, TwoErrorsOnOneSocketMakeOneRecord) {
  // A plain socket outside the manager holds a port the kernel picked, so the manager's binds to
  // it must fail.
  int raw = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(raw, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(::listen(raw, 1), 0);
  socklen_t len = sizeof sa;
  ::getsockname(raw, reinterpret_cast<sockaddr*>(&sa), &len);
  CClientSocketManager mgr;
  CSocketContext* ctx = mgr.CreateTcpSocket(nullptr);
  const auto inUse = yb::net::MakeAddr(127, 0, 0, 1, ntohs(sa.sin_port));
  EXPECT_FALSE(mgr.Bind(ctx, inUse));
  // The second failure on the same socket must add no record: the first TakeTcpError gets one, the
  // next finds none.
  EXPECT_FALSE(mgr.Bind(ctx, inUse));
  SNetErrorRecord err;
  ASSERT_TRUE(mgr.TakeTcpError(err));
  EXPECT_EQ(err.code, kNetErrAddress);
  EXPECT_NE(err.text.find("already bound"), std::string::npos);
  EXPECT_FALSE(mgr.TakeTcpError(err));
  ::close(raw);
}

TEST(ClientSocketManager, BufferSizesReadBackAsSet) {
  CClientSocketManager mgr;
  CSocketContext* ctx = mgr.CreateTcpSocket(nullptr);
  ASSERT_TRUE(mgr.SetReceiveBufferSize(ctx, 65536));
  ASSERT_TRUE(mgr.SetSendBufferSize(ctx, 32768));
  // On Linux a plain getsockopt reports twice the size that was set, whereas callers here must get
  // back the very number they passed.
  EXPECT_EQ(mgr.GetReceiveBufferSize(ctx), 65536);
  EXPECT_EQ(mgr.GetSendBufferSize(ctx), 32768);
  std::vector<std::string> lines;
  NetSetLineCapture([&](NetLineKind, const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(mgr.Accept(nullptr, nullptr));
  // The capture refers to the local vector, so it is removed before the ASSERT below, which could
  // leave the test early.
  NetSetLineCapture(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Can't accept,because mode is the CNB_CLIENT_MODE!");
}

TEST(NetIdPool, MostRecentlyReturnedIdFirst) {
  CNetIdPool pool;
  EXPECT_EQ(pool.Acquire(), 0);
  EXPECT_EQ(pool.Acquire(), 1);
  EXPECT_EQ(pool.Acquire(), 2);
  pool.Release(1);
  // Had the pool kept the 9, the next Acquire would return it instead of 1, as the id returned
  // last goes out first.
  pool.Release(9);  // never handed out: ignored
  EXPECT_EQ(pool.Acquire(), 1);
  // No returned id is left, so the count of fresh ids goes on after 2.
  EXPECT_EQ(pool.Acquire(), 3);
}

}  // namespace

#include "Engine/app/BrelOutput.h"
#include "net/transport/SelectSocketManager.h"

namespace {

TEST(SelectSocketManager, PortInUseAndAcceptWithoutTarget) {
  std::vector<BrelMessageBoxRecord> boxes;
  BREL_SetMessageBoxCapture([&](const BrelMessageBoxRecord& r) {
    boxes.push_back(r);
    return BREL_IDOK;
  });
  CSelectSocketManager mgr;
  CSocketContext* a = mgr.CreateListenSocket(nullptr);
  ASSERT_NE(a, nullptr);
  // The listening socket takes one context from the pool and gives it back when closed.
  EXPECT_EQ(mgr.FreePoolContexts(), CSelectSocketManager::kPoolSize - 1);
  ASSERT_TRUE(mgr.Bind(a, yb::net::MakeAddr(127, 0, 0, 1, 0)));
  ASSERT_TRUE(mgr.Listen(a));
  yb::net::WinSockAddr at;
  // The bind used port 0, so the port the kernel chose has to be read back before b can collide
  // with it.
  ASSERT_TRUE(mgr.GetSockName(a, at));
  CSocketContext* b = mgr.CreateTcpSocket(nullptr);
  EXPECT_FALSE(mgr.Bind(b, at));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "服务的端口被占用，无法绑定");
  EXPECT_EQ(boxes[0].caption, "网络错误");
  // A port in use is reported by the message box alone; the last error stays 0.
  EXPECT_EQ(mgr.GetLastError(), 0);

  // A connection waits in the backlog until a target is queued.
  int c = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = at.portBE;
  sa.sin_addr.s_addr = at.addrBE;
  // The kernel completes the connection for a listening socket by itself, so connect returns
  // before the manager has accepted anything.
  ASSERT_EQ(::connect(c, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  SNetAcceptedRecord rec;
  for (int i = 0; i < 20; ++i) mgr.Poll(1);
  EXPECT_FALSE(mgr.TakeAccepted(rec));
  CSocketContext* target = mgr.CreateSocket(nullptr);
  mgr.Accept(a, target);
  // No Poll is needed in between: Accept takes up the waiting connection at once.
  EXPECT_TRUE(mgr.TakeAccepted(rec));
  EXPECT_EQ(rec.target, target);
  EXPECT_EQ(rec.local.portBE, at.portBE) << "the local address carries the listening port";
  sockaddr_in mine{};
  socklen_t len = sizeof mine;
  ::getsockname(c, reinterpret_cast<sockaddr*>(&mine), &len);
  // Both ports are in network byte order, so they compare without conversion.
  EXPECT_EQ(rec.peer.portBE, mine.sin_port);
  ::close(c);
  mgr.CloseSocket(a, 0);
  // The pool is full again although b and target are still open, so neither of them holds a pool
  // context.
  EXPECT_EQ(mgr.FreePoolContexts(), CSelectSocketManager::kPoolSize);
  BREL_SetMessageBoxCapture(nullptr);
}

TEST(SelectSocketManager, PeerThatStopsReadingBreaksTheLinkAtTheCap) {
  CSelectSocketManager mgr;
  CSocketContext* a = mgr.CreateListenSocket(nullptr);
  ASSERT_TRUE(mgr.Bind(a, yb::net::MakeAddr(127, 0, 0, 1, 0)));
  ASSERT_TRUE(mgr.Listen(a));
  yb::net::WinSockAddr at;
  ASSERT_TRUE(mgr.GetSockName(a, at));
  int c = ::socket(AF_INET, SOCK_STREAM, 0);
  // A small receive window fills the kernel's buffers sooner; it is set before connect because the
  // window is settled as the connection is made.
  int small = 4096;
  ::setsockopt(c, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = at.portBE;
  sa.sin_addr.s_addr = at.addrBE;
  ASSERT_EQ(::connect(c, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  CSocketContext* target = mgr.CreateSocket(nullptr);
  mgr.Accept(a, target);
  SNetAcceptedRecord rec;
  ASSERT_TRUE(mgr.TakeAccepted(rec));
  // The peer never reads: the kernel's buffers fill, then the manager's.
  // (A send the socket would block on reports false and holds the bytes.)
  const std::vector<uint8_t> chunk(64 * 1024, 7);
  uint64_t sent = 0;
  uint32_t mostHeld = 0;
  SNetErrorRecord err;
  bool broken = false;
  // The bound ends the loop if the link never breaks: twice the manager's cap plus 64 MiB for what
  // the kernel may absorb.
  while (!broken && sent <= 2ull * CSelectSocketManager::kMaxOutgoing + (64u << 20)) {
    mgr.Send(target, chunk.data(), static_cast<uint32_t>(chunk.size()), nullptr);
    sent += chunk.size();
    mostHeld = std::max(mostHeld, target->outgoing.Size());
    broken = mgr.TakeTcpError(err);
  }
  ASSERT_TRUE(broken) << sent << " bytes sent";
  // Chunks are 65536 bytes, so the link may break only once less than one more chunk would fit;
  // breaking earlier would waste room below the cap.
  EXPECT_GT(mostHeld, CSelectSocketManager::kMaxOutgoing - chunk.size());
  EXPECT_LE(mostHeld, CSelectSocketManager::kMaxOutgoing);
  EXPECT_LE(target->outgoing.Capacity(), CSelectSocketManager::kMaxOutgoing);
  // The context can still be read after the break, since it belongs to the manager until
  // CloseSocket.
  EXPECT_EQ(target->outgoing.Size(), 0u) << "the held bytes are let go";
  EXPECT_EQ(err.code, kNetErrBroken);
  EXPECT_EQ(err.context, target);
  ::close(c);
  mgr.CloseSocket(target, 0);
  mgr.CloseSocket(a, 0);
}

}  // namespace
