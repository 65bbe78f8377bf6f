// Package framing: checksum, scrambling, packing and both unpack paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "Engine/app/BrelOutput.h"
#include "NetTestSupport.h"
#include "net/transport/NetDebug.h"
#include "net/transport/NetPacker.h"
#include "net/transport/SockAddr.h"

using namespace nettest;

namespace {

// The checksum as its definition states it, byte by byte.
uint32_t ReferenceChecksum(const uint8_t* p, size_t n) {
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // This is the bit-reversed CRC-32 polynomial, so bits leave at the low end and the register
    // shifts right.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  // The register starts at 0 and is not inverted at the end, unlike in the common CRC-32, so empty
  // input gives 0 and zlib's crc32 could not stand in for this loop.
  uint32_t r = 0;
  for (size_t i = 0; i < n; ++i) r = table[(r ^ p[i]) & 0xFF] ^ (r >> 8);
  return r;
}

// Gives each test registered recorders, an empty delivery list, and captured message boxes and
// console lines. Pack builds a valid package, which a test can then damage; the receiver is a
// separate CNetPacker, so sending and receiving state stay apart.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecorders();
    // The list outlives a single test, so deliveries left by an earlier one would spoil the
    // counts.
    Deliveries().clear();
    BREL_SetMessageBoxCapture([this](const BrelMessageBoxRecord& r) {
      boxes.push_back(r.text);
      return BREL_IDOK;
    });
    NetSetLineCapture([this](NetLineKind, const std::string& l) { lines.push_back(l); });
  }
  void TearDown() override {
    // Both captures hold this fixture's address and must be gone before the fixture is destroyed.
    BREL_SetMessageBoxCapture(nullptr);
    NetSetLineCapture(nullptr);
  }
  // Packs the messages with a packer of the given state.
  CNetBuffer Pack(const std::vector<uint8_t>& messages, uint16_t index = 1, uint8_t key = 9) {
    // The packer steps its key before using it, so it starts one lower: the default 9 starts at 8
    // and the package carries 9. For key 0 the cast wraps the start to 255.
    CNetPacker p(static_cast<uint8_t>(key - 1));
    p.SetSendIndex(index);
    CNetBuffer out;
    p.Pack(out, messages.data(), static_cast<uint32_t>(messages.size()));
    return out;
  }
  std::vector<std::string> boxes, lines;
};

TEST_F(PackageTest, ChecksumCheckValueAndWordPathMatchTheDefinition) {
  const char* text = "123456789";
  // An outside anchor: the reference below could share a mistake with the tested code, a fixed
  // value for a known text cannot.
  EXPECT_EQ(PackageChecksum(text, 9), 0x2DFD2D88u);
  for (uint32_t n : {0u, 1u, 3u, 4u, 5u, 13u, 64u, 1023u}) {
    std::vector<uint8_t> b = Bytes(n, 3);
    EXPECT_EQ(PackageChecksum(b.data(), n), ReferenceChecksum(b.data(), n)) << n;
  }
  // Every length around the block sizes of the folded path (16, 64) and
  // long runs, from every start within a word.
  std::vector<uint8_t> big = Bytes(20000, 11);
  std::vector<uint32_t> lengths;
  for (uint32_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (uint32_t n : {1024u, 4103u, 16384u, 16397u, 19990u}) lengths.push_back(n);
  for (uint32_t start = 0; start < 4; ++start)
    for (uint32_t n : lengths)
      ASSERT_EQ(PackageChecksum(big.data() + start, n), ReferenceChecksum(big.data() + start, n))
          << "length " << n << " from " << start;
}

TEST_F(PackageTest, ScramblingTwiceRestoresAndLeavesTheTailPlain) {
  // 13 bytes are three whole 4-byte words and one byte over, and that last byte, b[12], must not
  // change.
  std::vector<uint8_t> b = Bytes(13, 1), orig = b;
  for (int key : {0, 1, 128, 255}) {
    ScramblePackage(b.data(), 13, static_cast<uint8_t>(key));
    EXPECT_NE(std::vector<uint8_t>(b.begin(), b.begin() + 12), std::vector<uint8_t>(orig.begin(), orig.begin() + 12));
    EXPECT_EQ(b[12], orig[12]);
    // Scrambling is an XOR with one word per key, so the same call with the same key undoes it.
    ScramblePackage(b.data(), 13, static_cast<uint8_t>(key));
    EXPECT_EQ(b, orig);
  }
}

// Every length takes the wide runs, the pairs, the last odd word and the
// plain tail as the word-by-word definition does, in place and in a packed
// package (copied and scrambled in one pass, checksum over the clear bytes).
TEST_F(PackageTest, ScrambleOfEveryLengthMatchesTheWordDefinition) {
  for (uint32_t n : {0u, 3u, 4u, 7u, 8u, 12u, 31u, 32u, 33u, 36u, 44u, 63u, 64u, 65u, 1027u}) {
    for (int key : {0, 77, 255}) {
      const std::vector<uint8_t> orig = Bytes(n, 9);
      std::vector<uint8_t> want = orig, got = orig;
      const uint32_t word = NetScrambleWord(static_cast<uint8_t>(key));
      // A word is scrambled only when all four of its bytes are there: with n = 33 the last start
      // is i = 28, and byte 32 stays plain.
      for (uint32_t i = 0; i + 4 <= n; i += 4) yb::StoreLE<uint32_t>(want.data() + i, yb::LoadLE<uint32_t>(want.data() + i) ^ word);
      ScramblePackage(got.data(), n, static_cast<uint8_t>(key));
      EXPECT_EQ(got, want) << n << " key " << key;
    }
    // Fewer bytes than a message header cannot form a message, so these lengths test the scrambler
    // alone. n = 12 goes on, as a message without data.
    if (n < kNetMessageHeaderSize) continue;
    std::vector<uint8_t> body = Message(kIdA, Bytes(n - kNetMessageHeaderSize, 4));
    CNetPacker p(76);
    CNetBuffer out;
    p.Pack(out, body.data(), static_cast<uint32_t>(body.size()));
    ASSERT_EQ(out.Size(), n + kNetPackageOverhead);
    std::vector<uint8_t> clear(out.Data(), out.Data() + out.Size());
    // The packer started at 76, so its first package uses 77. Just the n body bytes are
    // unscrambled, because the package header and the trailing checksum travel plain.
    ScramblePackage(clear.data() + kNetPackageHeaderSize, n, 77);
    EXPECT_EQ(std::vector<uint8_t>(clear.begin() + kNetPackageHeaderSize, clear.end() - 4), body) << n;
    EXPECT_EQ(yb::LoadLE<uint32_t>(out.Data() + out.Size() - 4), PackageChecksum(clear.data(), out.Size() - 4)) << n;
    // And back: unscrambled, checked and delivered whole.
    Deliveries().clear();
    // The receiver starts from another key than the sender and still reads the package, since the
    // key travels in the package header.
    CNetPacker rx(0);
    CNetBufferCursor cur(out);
    int result = -1;
    EXPECT_TRUE(UnpackTcp(rx, cur, result, nullptr)) << n;
    ASSERT_EQ(Deliveries().size(), 1u) << n;
    EXPECT_EQ(Deliveries()[0].data, Bytes(n - kNetMessageHeaderSize, 4)) << n;
  }
}

TEST_F(PackageTest, PackLayoutKeyAndIndexWrap) {
  // Both counters start at their edge: the key steps from 254 to 255 and then to 0, while the
  // index goes out as 65535 and then as 0.
  CNetPacker p(254);
  p.SetSendIndex(65535);
  std::vector<uint8_t> body = Message(kIdA, Bytes(1, 5));  // 13 bytes
  CNetBuffer out;
  p.Pack(out, body.data(), 13);
  // 8 header bytes, 13 body bytes and 4 checksum bytes.
  ASSERT_EQ(out.Size(), 25u);
  const uint8_t* pkg = out.Data();
  EXPECT_EQ(yb::LoadLE<uint32_t>(pkg), 25u);
  EXPECT_EQ(pkg[4], 'q');
  EXPECT_EQ(pkg[5], 255);
  EXPECT_EQ(yb::LoadLE<uint16_t>(pkg + 6), 65535);
  EXPECT_EQ(pkg[8 + 12], body[12]) << "the 13th body byte travels plain";
  EXPECT_NE(yb::LoadLE<uint32_t>(pkg + 8), yb::LoadLE<uint32_t>(body.data()));
  // The checksum covers header and plain body.
  std::vector<uint8_t> plain(pkg, pkg + 21);
  // The checksum was taken before scrambling, so the 13 body bytes are restored first; the sum
  // then runs over 8 + 13 = 21 bytes.
  ScramblePackage(plain.data() + 8, 13, 255);
  EXPECT_EQ(yb::LoadLE<uint32_t>(pkg + 21), PackageChecksum(plain.data(), 21));
  // Pack appends to what the buffer holds, so the second package starts at offset 25.
  p.Pack(out, body.data(), 13);
  EXPECT_EQ(out.Data()[25 + 5], 0) << "key 255 -> 0";
  EXPECT_EQ(yb::LoadLE<uint16_t>(out.Data() + 25 + 6), 0);
  EXPECT_EQ(p.SendIndex(), 1);
}

// One package and what the receiver must make of it. The fields damage, mode and sizeDelta change
// the package after it is packed, without renewing its checksum.
struct UnpackCase {
  const char* name;
  std::vector<uint8_t> messages;
  uint16_t index;     // package index
  uint16_t expected;  // receiver's expected index
  int damage;         // body byte to flip, -1 none
  int mode;           // mode byte override, -1 none
  int sizeDelta;      // added to the size field
  int result;
  size_t delivered;
  uint16_t expectedAfter;
  bool cursorMoves;
};

TEST_F(PackageTest, TcpUnpackEdgeCases) {
  const auto m1 = Message(kIdA, Bytes(5, 1));
  const auto m2 = Message(kIdB, Bytes(0, 0));
  const auto unknown = Message(kIdUnknown, Bytes(4, 0));
  auto shortMsg = Message(kIdA, Bytes(4, 0));
  // One less than the 12-byte header that any message needs.
  yb::StoreLE<uint32_t>(&shortMsg[8], 11);
  auto longMsg = Message(kIdA, Bytes(4, 0));
  // The message is 12 + 4 = 16 bytes long, so 17 reaches one byte past the body.
  yb::StoreLE<uint32_t>(&longMsg[8], 17);
  // The column expectedAfter shows how far a refused package got. A wrong mode or index leaves the
  // expected index as it was, while the RESULT_MODIFY cases and the unknown message use it up.
  // Messages ahead of a bad one stay delivered: two before the unknown id, one before the stray
  // bytes.
  const std::vector<UnpackCase> cases = {
      {"empty body", {}, 1, 1, -1, -1, 0, RESULT_SUCCESS, 0, 2, true},
      {"two messages", Concat({m1, m2}), 7, 7, -1, -1, 0, RESULT_SUCCESS, 2, 8, true},
      {"13-byte body", Message(kIdA, Bytes(1, 9)), 1, 1, -1, -1, 0, RESULT_SUCCESS, 1, 2, true},
      {"index wraps", m1, 65535, 65535, -1, -1, 0, RESULT_SUCCESS, 1, 0, true},
      {"damaged body uses up its index", m1, 3, 3, 2, -1, 0, RESULT_MODIFY, 0, 4, false},
      {"damage far into a long body", Message(kIdA, Bytes(5000, 3)), 1, 1, 4500, -1, 0, RESULT_MODIFY, 0, 2, false},
      {"wrong index", m1, 5, 4, -1, -1, 0, RESULT_INDEXERROR, 0, 4, false},
      {"mode I", m1, 1, 1, -1, 'I', 0, RESULT_UNKNOW_PACKAGE, 0, 1, false},
      {"error notice", {}, 1, 1, -1, 7, 0, RESULT_UNKNOW_PACKAGE, 0, 1, false},
      {"flags 0x0101 is plain data", Message(kIdA, Bytes(3, 4), 0x0101), 1, 1, -1, -1, 0, RESULT_SUCCESS, 1, 2, true},
      {"unknown id in third message", Concat({m1, m2, unknown, m1}), 1, 1, -1, -1, 0, RESULT_UNKNOW_MESSAGE, 2, 2, false},
      {"message size 11", shortMsg, 1, 1, -1, -1, 0, RESULT_MODIFY, 0, 2, false},
      {"message size past the body", longMsg, 1, 1, -1, -1, 0, RESULT_MODIFY, 0, 2, false},
      {"package size below 12", {}, 1, 1, -1, -1, -1, RESULT_MODIFY, 0, 2, false},
      {"package size past the buffer", m1, 1, 1, -1, -1, 1, RESULT_MODIFY, 0, 2, false},
      {"bytes after the last message", Concat({m1, Bytes(5, 0)}), 1, 1, -1, -1, 0, RESULT_MODIFY, 1, 2, false},
  };
  for (const UnpackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Deliveries().clear();
    boxes.clear();
    CNetBuffer buf = Pack(c.messages, c.index);
    // The body starts at offset 8, so damage 2 flips one bit of package byte 10.
    if (c.damage >= 0) buf.Data()[8 + c.damage] ^= 0x40;
    if (c.mode >= 0) buf.Data()[4] = static_cast<uint8_t>(c.mode);
    // The empty package is 12 bytes, so a delta of -1 claims 11. The one with m1 is 8 + 17 + 4 =
    // 29 bytes, so +1 claims a byte the buffer lacks.
    if (c.sizeDelta) yb::StoreLE<uint32_t>(buf.Data(), yb::LoadLE<uint32_t>(buf.Data()) + c.sizeDelta);
    CNetPacker rx(0);
    rx.SetExpectedIndex(c.expected);
    CNetBufferCursor cur(buf);
    int result = -1;
    const bool ok = UnpackTcp(rx, cur, result, nullptr);
    EXPECT_EQ(ok, c.result == RESULT_SUCCESS);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Deliveries().size(), c.delivered);
    EXPECT_EQ(rx.ExpectedIndex(), c.expectedAfter);
    // After a failure the cursor stays at the start, even when some messages were already
    // delivered, so its position does not tell how many were.
    EXPECT_EQ(cur.position, c.cursorMoves ? buf.Size() : 0u);
    EXPECT_EQ(rx.Delivered(), c.delivered);
    if (c.result == RESULT_UNKNOW_MESSAGE) {
      ASSERT_EQ(boxes.size(), 1u);
      // 32527 is kIdUnknown (0x7F0F), and 16 is the 12-byte header plus 4 data bytes.
      EXPECT_EQ(boxes[0], "MessageID = 32527, MessageSize = 16,");
    }
  }
}

TEST_F(PackageTest, RetransmissionAfterDamageIsAnIndexError) {
  const auto m1 = Message(kIdA, Bytes(8, 1));
  CNetBuffer bad = Pack(m1, 1);
  // Package byte 9 is the second body byte, so mode, key and index still read correctly and it is
  // the checksum that fails.
  bad.Data()[9] ^= 1;
  CNetPacker rx(0);
  CNetBufferCursor c1(bad);
  int result = 0;
  EXPECT_FALSE(UnpackTcp(rx, c1, result, nullptr));
  EXPECT_EQ(result, RESULT_MODIFY);
  // The same package, undamaged, still carries index 1, but the damaged one has moved the receiver
  // on to 2. Sending it again therefore cannot repair the stream.
  CNetBuffer again = Pack(m1, 1);
  CNetBufferCursor c2(again);
  EXPECT_FALSE(UnpackTcp(rx, c2, result, nullptr));
  EXPECT_EQ(result, RESULT_INDEXERROR);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "RESULT_INDEXERROR: index = 1  OldIndex = 2");
}

TEST_F(PackageTest, CompressedMessages) {
  const std::vector<uint8_t> data = Bytes(3000, 2);
  struct Case {
    const char* name;
    std::vector<uint8_t> message;
    int result;
  };
  auto truncated = CompressedMessage(kIdA, data);
  // Claims 100 more bytes than the stream holds.
  yb::StoreLE<uint16_t>(&truncated[6], 3100);
  auto broken = CompressedMessage(kIdA, data);
  // The damage lies inside the zlib stream and is done before packing, so the package checksum
  // matches and the failure has to come from inflating.
  broken[12 + 5] ^= 0xFF;
  auto overlong = CompressedMessage(kIdA, data);
  // The field takes the whole message's size, 12 more than the stream that follows the header.
  yb::StoreLE<uint16_t>(&overlong[4], static_cast<uint16_t>(overlong.size()));  // past the message
  const std::vector<Case> cases = {
      {"inflates", CompressedMessage(kIdA, data), RESULT_SUCCESS},
      {"stream shorter than its length", truncated, RESULT_MODIFY},
      {"stream that does not inflate", broken, RESULT_MODIFY},
      {"compressed length past the message", overlong, RESULT_MODIFY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deliveries().clear();
    CNetBuffer buf = Pack(c.message);
    CNetPacker rx(0);
    CNetBufferCursor cur(buf);
    int result = -1;
    UnpackTcp(rx, cur, result, nullptr);
    EXPECT_EQ(result, c.result);
    if (c.result == RESULT_SUCCESS) {
      ASSERT_EQ(Deliveries().size(), 1u);
      EXPECT_EQ(Deliveries()[0].data, data);
    } else {
      EXPECT_TRUE(Deliveries().empty());
    }
  }
}

TEST_F(PackageTest, UdpIgnoresIndexAndCompressionAndIsSilent) {
  // Index 999 is far from the 1 that a fresh receiver expects, and the unknown id comes second so
  // that the first message is delivered before the failure.
  CNetBuffer buf = Pack(Concat({CompressedMessage(kIdA, Bytes(50, 1)), Message(kIdUnknown, {})}), 999);
  CNetPacker rx(0);
  CNetBufferCursor cur(buf);
  int result = -1;
  CSockAddr from("127.0.0.1", 5);
  EXPECT_FALSE(UnpackUdp(rx, cur, result, nullptr, from));
  EXPECT_EQ(result, RESULT_UNKNOW_MESSAGE);
  ASSERT_EQ(Deliveries().size(), 1u);
  EXPECT_EQ(Deliveries()[0].data.size(), CompressedMessage(kIdA, Bytes(50, 1)).size() - 12) << "delivered as it lies";
  // The expected index still counts up by one, from 1 to 2, though it is not compared with the
  // package's 999.
  EXPECT_EQ(rx.ExpectedIndex(), 2);
  // The same unknown id over TCP shows a message box; over UDP it must leave neither box nor
  // console line.
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(lines.empty());
}

TEST_F(PackageTest, PackageOverTheLimitIsRefused) {
  // 24 is the package's 12 bytes of overhead plus the 12-byte message header, so with the extra
  // data byte the package is one over the limit.
  std::vector<uint8_t> big = Message(kIdA, Bytes(kNetMaxPackageSize - 24 + 1, 0));
  CNetBuffer buf = Pack(big);
  CNetPacker rx(0);
  CNetBufferCursor cur(buf);
  int result = -1;
  EXPECT_FALSE(UnpackTcp(rx, cur, result, nullptr));
  EXPECT_EQ(result, RESULT_MODIFY);
  // One byte less fits.
  Deliveries().clear();
  CNetBuffer ok = Pack(Message(kIdA, Bytes(kNetMaxPackageSize - 24, 0)));
  CNetPacker rx2(0);
  CNetBufferCursor cur2(ok);
  EXPECT_TRUE(UnpackTcp(rx2, cur2, result, nullptr));
  EXPECT_EQ(Deliveries().size(), 1u);
}

TEST_F(PackageTest, ServerBatchOfWholeMessagesIsAcceptedUpToTheReceiveCap) {
  // A server's flush of everything queued: many messages, each within the
  // message cap, together far beyond one message.
  std::vector<uint8_t> batch;
  for (int i = 0; i < 6; ++i) {
    const auto m = Message(i % 2 ? kIdB : kIdA, Bytes(60000, static_cast<uint8_t>(i)));
    batch.insert(batch.end(), m.begin(), m.end());
  }
  // Guards the test itself: if the batch fitted within the single-message limit, accepting it
  // would prove nothing.
  ASSERT_GT(batch.size() + kNetPackageOverhead, kNetMaxPackageSize);
  CNetBuffer buf = Pack(batch);
  CNetPacker rx(0);
  CNetBufferCursor cur(buf);
  int result = -1;
  EXPECT_TRUE(UnpackTcp(rx, cur, result, nullptr));
  EXPECT_EQ(result, RESULT_SUCCESS);
  ASSERT_EQ(Deliveries().size(), 6u);
  EXPECT_EQ(Deliveries()[5].data, Bytes(60000, 5));
  // Past the receive cap the package is refused, whole messages or not.
  std::vector<uint8_t> huge;
  // Stops at the first batch whose package passes the cap, so the excess is at most one message of
  // 60012 bytes.
  while (huge.size() + kNetPackageOverhead <= kNetMaxReceivePackageSize) {
    const auto m = Message(kIdA, Bytes(60000, 1));
    huge.insert(huge.end(), m.begin(), m.end());
  }
  Deliveries().clear();
  CNetBuffer over = Pack(huge);
  CNetPacker rx2(0);
  CNetBufferCursor cur2(over);
  EXPECT_FALSE(UnpackTcp(rx2, cur2, result, nullptr));
  EXPECT_EQ(result, RESULT_MODIFY);
  // The size is refused before the first message is handed out, although all of them are well
  // formed.
  EXPECT_TRUE(Deliveries().empty());
}

TEST_F(PackageTest, PackFailureWritesItsFileAndAnErrorNotice) {
  CNetPacker p(10);
  CNetBuffer out;
  const uint8_t earlier[3] = {1, 2, 3};
  out.Append(earlier, 3);
  const uint8_t one = 0;
  // A queue no package can hold makes building fail.
  p.Pack(out, &one, 0xFFFFFFF8u);
  ASSERT_EQ(out.Size(), 12u) << "earlier unwritten bytes are lost, the notice replaces them";
  EXPECT_EQ(yb::LoadLE<uint32_t>(out.Data()), 12u);
  EXPECT_EQ(out.Data()[4], kNetModeErrorNotice);
  // A failed Pack still uses up a key and an index: the key goes from 10 to 11 and the index from
  // 1 to 2.
  EXPECT_EQ(out.Data()[5], 11);
  EXPECT_EQ(yb::LoadLE<uint32_t>(out.Data() + 8), PackageChecksum(out.Data(), 8));
  EXPECT_EQ(p.SendIndex(), 2);
  // A receiver refuses the notice as an unknown package.
  CNetPacker rx(0);
  CNetBufferCursor cur(out);
  int result = 0;
  EXPECT_FALSE(UnpackTcp(rx, cur, result, nullptr));
  EXPECT_EQ(result, RESULT_UNKNOW_PACKAGE);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  bool found = false;
  // The file name carries the second of writing, which may have passed by now, so the two seconds
  // before are tried as well.
  for (int back = 0; back < 3 && !found; ++back) {
    std::time_t t = now - back;
    localtime_r(&t, &local);
    char name[64];
    // The numbers are not padded: 9:05:03 gives PackLogError_9_5_3.txt.
    std::snprintf(name, sizeof name, "./PackLogError_%d_%d_%d.txt", local.tm_hour, local.tm_min, local.tm_sec);
    if (FILE* f = std::fopen(name, "r")) {
      char line[64] = {};
      std::fgets(line, sizeof line, f);
      std::fclose(f);
      // Removed so that a later run cannot find this file and pass on it.
      std::remove(name);
      EXPECT_STREQ(line, "data.GetSize() = -8 \n");
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
