// The Winsock-shaped socket calls and the completion port on loopback.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "Platform/net/CompletionPort.h"
#include "Platform/net/SocketApi.h"

using namespace yb::net;

namespace {

TEST(SocketApi, ErrnoBecomesTheWindowsNumber) {
  // Two pairs of errno values share a number. A pending non-blocking connect is EINPROGRESS on
  // POSIX but WSAEWOULDBLOCK in Winsock, and MakePair relies on that mapping.
  const struct {
    int err;
    int wsa;
  } cases[] = {
      {0, 0},
      {EWOULDBLOCK, WSAEWOULDBLOCK},
      {EINPROGRESS, WSAEWOULDBLOCK},
      {ECONNREFUSED, WSAECONNREFUSED},
      {ECONNRESET, WSAECONNRESET},
      {EPIPE, WSAECONNRESET},
      {EADDRINUSE, WSAEADDRINUSE},
      {ETIMEDOUT, WSAETIMEDOUT},
      {ENOTSOCK, WSAENOTSOCK},
      {EMFILE, WSAEMFILE},
      {ENETUNREACH, WSAENETUNREACH},
  };
  for (const auto& c : cases) EXPECT_EQ(WsaFromErrno(c.err), c.wsa) << c.err;
}

TEST(SocketApi, AddressTexts) {
  WinSockAddr a;
  ASSERT_TRUE(StringToAddress("10.0.0.7", a));
  uint8_t b[4];
  AddressBytes(a, b);
  EXPECT_EQ(b[0], 10);
  EXPECT_EQ(b[3], 7);
  EXPECT_EQ(PortOf(a), 0);
  ASSERT_TRUE(StringToAddress("10.0.0.7:80", a));
  EXPECT_EQ(PortOf(a), 80);
  // 99999 is all digits but does not fit a 16-bit port; the other texts fail on their form.
  for (const char* bad : {"10.0.0", "1nvalid", "10.0.0.7:", "10.0.0.7:99999", "10.0.0.7:8x"}) {
    EXPECT_FALSE(StringToAddress(bad, a)) << bad;
    EXPECT_EQ(GetLastError(), WSAEINVAL);
  }
}

// Owns its sockets, so a test that stops at a failed ASSERT still closes them. Whoever closes one
// early must set it back to kInvalidSocket, or the destructor closes it again.
struct Pair {
  Socket listening = kInvalidSocket, client = kInvalidSocket, server = kInvalidSocket;
  ~Pair() {
    for (Socket s : {listening, client, server})
      if (s != kInvalidSocket) CloseSocket(s);
  }
};

// Returns void because the ASSERT macros need it; the sockets come back through p.
void MakePair(Pair& p, CompletionPort& port) {
  p.listening = CreateSocket(SocketKind::Tcp);
  // Port 0 lets the system pick a free port, which GetSockName reads back below for the client to
  // connect to.
  ASSERT_TRUE(Bind(p.listening, MakeAddr(127, 0, 0, 1, 0)));
  ASSERT_TRUE(Listen(p.listening, 4));
  ASSERT_TRUE(SetNonBlocking(p.listening, true));
  WinSockAddr at;
  ASSERT_TRUE(GetSockName(p.listening, at));
  ASSERT_TRUE(port.Associate(p.listening));
  // The port hands back this same pointer, so the operation must outlive its completion. It can
  // sit on the stack because it is dequeued before the function returns.
  CompletionOp accept;
  accept.kind = CompletionOp::Kind::Accept;
  accept.socket = p.listening;
  ASSERT_TRUE(port.Start(&accept));
  p.client = CreateSocket(SocketKind::Tcp);
  ASSERT_TRUE(SetNonBlocking(p.client, true));
  if (!Connect(p.client, at)) {
    ASSERT_EQ(GetLastError(), WSAEWOULDBLOCK);
  }
  CompletionOp* done = nullptr;
  ASSERT_TRUE(port.Dequeue(2000, done));
  ASSERT_EQ(done, &accept);
  ASSERT_EQ(accept.error, 0);
  p.server = accept.accepted;
  // The two 16-byte addresses start at bytes 10 and 38 of the accept buffer. They are copied out
  // because such offsets need not suit the structure's alignment.
  WinSockAddr local, peer;
  std::memcpy(&local, accept.acceptAddresses + 10, 16);
  std::memcpy(&peer, accept.acceptAddresses + 38, 16);
  EXPECT_EQ(PortOf(local), PortOf(at)) << "the local address carries the listening port";
  WinSockAddr clientName;
  GetSockName(p.client, clientName);
  EXPECT_EQ(PortOf(peer), PortOf(clientName));
  // Starts at -1 so that running out of rounds with no result written cannot pass for a successful
  // connect.
  int err = -1;
  for (int i = 0; i < 200 && PollConnect(p.client, err) == 0; ++i) Select(nullptr, 0, 5);
  ASSERT_EQ(err, 0);
}

TEST(CompletionPort, ReceiveSendAndAbort) {
  // Declared before the pair, so the sockets are closed while the port still exists.
  CompletionPort port;
  ASSERT_TRUE(port.Create());
  Pair p;
  MakePair(p, port);
  ASSERT_TRUE(port.Associate(p.server));
  ASSERT_TRUE(port.Associate(p.client));
  CompletionOp* done = nullptr;
  EXPECT_FALSE(port.Dequeue(0, done)) << "nothing completed yet";

  uint8_t in[64] = {};
  CompletionOp recv;
  recv.kind = CompletionOp::Kind::Recv;
  recv.socket = p.server;
  recv.buffer = in;
  recv.length = sizeof in;
  ASSERT_TRUE(port.Start(&recv));
  EXPECT_FALSE(port.Dequeue(0, done)) << "the receive is pending";

  uint8_t out[5] = {1, 2, 3, 4, 5};
  CompletionOp send;
  send.kind = CompletionOp::Kind::Send;
  send.socket = p.client;
  send.buffer = out;
  send.length = 5;
  ASSERT_TRUE(port.Start(&send));
  // The send and the receive may complete in either order, so they are counted, not identified;
  // both must report 5 bytes.
  int seen = 0;
  while (seen < 2 && port.Dequeue(2000, done)) {
    ++seen;
    EXPECT_EQ(done->error, 0);
    EXPECT_EQ(done->transferred, 5u);
  }
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(std::memcmp(in, out, 5), 0);

  // A pending receive of a socket that leaves the port completes aborted.
  ASSERT_TRUE(port.Start(&recv));
  // The abort is queued by this call itself, so a Dequeue that does not wait finds it. The socket
  // stays open and can join the port again below.
  port.Disassociate(p.server);
  ASSERT_TRUE(port.Dequeue(0, done));
  EXPECT_EQ(done, &recv);
  EXPECT_EQ(done->error, WSA_OPERATION_ABORTED);

  // The peer closing completes a receive with 0 bytes.
  ASSERT_TRUE(port.Associate(p.server));
  ASSERT_TRUE(port.Start(&recv));
  CloseSocket(p.client);
  p.client = kInvalidSocket;
  ASSERT_TRUE(port.Dequeue(2000, done));
  // No error together with 0 bytes is what tells an orderly close from the abort above.
  EXPECT_EQ(done->error, 0);
  EXPECT_EQ(done->transferred, 0u);
}

TEST(CompletionPort, DatagramsCarryTheirSource) {
  CompletionPort port;
  ASSERT_TRUE(port.Create());
  Socket a = CreateSocket(SocketKind::Udp), b = CreateSocket(SocketKind::Udp);
  ASSERT_TRUE(Bind(a, MakeAddr(127, 0, 0, 1, 0)));
  ASSERT_TRUE(Bind(b, MakeAddr(127, 0, 0, 1, 0)));
  SetNonBlocking(a, true);
  WinSockAddr aAt, bAt;
  GetSockName(a, aAt);
  GetSockName(b, bAt);
  ASSERT_TRUE(port.Associate(a));
  uint8_t buf[32];
  CompletionOp rf;
  rf.kind = CompletionOp::Kind::RecvFrom;
  rf.socket = a;
  rf.buffer = buf;
  rf.length = sizeof buf;
  ASSERT_TRUE(port.Start(&rf));
  ASSERT_EQ(SendTo(b, "hey", 3, aAt), 3);
  CompletionOp* done = nullptr;
  ASSERT_TRUE(port.Dequeue(2000, done));
  EXPECT_EQ(done->transferred, 3u);
  EXPECT_EQ(PortOf(done->address), PortOf(bAt));
  CloseSocket(a);
  CloseSocket(b);
}

}  // namespace
