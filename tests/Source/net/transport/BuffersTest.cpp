// The byte buffers: growth rules, borrowing, and the recycling queue.
#include <gtest/gtest.h>

#include "net/transport/DataQue.h"
#include "net/transport/NetMessage.h"
#include "net/transport/NetMessageBody.h"
#include "net/transport/SockAddr.h"

TEST(NetBuffers, MessageBodyGrowsBySizePlusTwiceCapacity) {
  NetMessageBody body;
  const uint8_t bytes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  body.Append(bytes, 5);
  EXPECT_EQ(body.Capacity(), 5u);
  body.Append(bytes, 4);
  // Nine bytes do not fit in 5, so the new capacity is the size needed plus twice the old one: 9 +
  // 2 * 5 = 19. The first append follows the same rule from nothing: 5 + 2 * 0 = 5.
  EXPECT_EQ(body.Capacity(), 19u);
  EXPECT_EQ(body.Size(), 9u);
  const uint8_t* block = body.Data();
  body.Clear();
  body.Append(bytes, 9);
  EXPECT_EQ(body.Data(), block) << "a cleared buffer reuses its block";
  body.Release();
  EXPECT_EQ(body.Capacity(), 0u);
  EXPECT_EQ(body.Data(), nullptr);
}

TEST(NetBuffers, MessageSizeFollowsItsData) {
  CNetMessage m(0x8000);
  uint8_t record[24] = {};
  m.Append(record, 24);
  // The size counts the 12-byte header as well: 12 + 24 = 36.
  EXPECT_EQ(m.size, 36u);
  uint8_t header[12];
  m.WriteHeader(header);
  EXPECT_EQ(header[0], 0x00);
  EXPECT_EQ(header[1], 0x80);
  EXPECT_EQ(header[8], 36);
  m.Reset(0x8001);
  EXPECT_EQ(m.size, 12u);
  EXPECT_EQ(m.data.Size(), 0u);
}

TEST(NetBuffers, DataBoxAndQueue) {
  DataBox box;
  const uint8_t bytes[12] = {};
  box.Assign(bytes, 10);
  const uint8_t* block = box.Data();
  box.Assign(bytes, 3);
  EXPECT_EQ(box.Data(), block);
  EXPECT_EQ(box.Capacity(), 10u);
  box.Assign(bytes, 12);
  EXPECT_EQ(box.Capacity(), 32u);
  EXPECT_EQ(box.Length(), 12u);

  DataQue q;
  uint32_t len = 99;
  EXPECT_EQ(q.Front(len), nullptr);
  EXPECT_EQ(len, 0u);
  q.Pop();  // nothing
  const uint8_t a[3] = {1, 2, 3};
  q.Push(a, 3);
  q.Pop();
  q.Push(a, 2);
  EXPECT_EQ(q.BoxCount(), 1u) << "the second push reuses the box";
  ASSERT_NE(q.Front(len), nullptr);
  EXPECT_EQ(len, 2u);
  q.Push(a, 1);
  q.Clear();
  EXPECT_EQ(q.Count(), 0u);
  // The second push refilled the box that Pop had freed; the third found it in use and needed
  // another. Clear empties the queue but keeps both boxes.
  EXPECT_EQ(q.BoxCount(), 2u);
}

TEST(NetBuffers, SocketAddressTexts) {
  struct Case {
    const char* host;
    uint16_t port;
    const char* text;
  };
  const Case cases[] = {
      {"10.0.0.7", 1977, "10.0.0.7:1977"},
      {"10.0.0.7:80", 1977, "10.0.0.7:1977"},
      {"1nvalid.host", 5, "0.0.0.0:5"},
      {"", 7, "0.0.0.0:7"},
      {"0.0.0.0", 8, "0.0.0.0:8"},
      {"255.255.255.255", 9, "255.255.255.255:9"},
      {"localhost", 10, "127.0.0.1:10"},
  };
  for (const Case& c : cases) EXPECT_EQ(CSockAddr(c.host, c.port).GetText(), c.text) << c.host;
  EXPECT_EQ(CSockAddr().GetText(), "0.0.0.0:0");
  EXPECT_EQ(CSockAddr().GetSocketAddress().family, 2);
}
