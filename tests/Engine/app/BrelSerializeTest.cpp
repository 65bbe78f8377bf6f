/*
 * Packs several objects into one byte stream and reads them back by index, then feeds in damaged
 * streams. Each object writes its fields through Serialize and takes them back in the same order
 * through Deserialize, while BREL_CSerializeX keeps the count and the object boundaries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Engine/app/BrelSerialize.h"

namespace {

struct Command : BREL_CSerialObject {
  uint8_t kind = 0;
  int16_t x = 0;
  bool Serialize() override { return Write(&kind, 1) && Write(&x, 2); }
  bool Deserialize() override { return Read(&kind, 1) && Read(&x, 2); }
  // This is the in-memory size, padding and base included, not the 3 bytes Serialize writes; the
  // stream size expected below follows the bytes written.
  int GetSize() const override { return static_cast<int>(sizeof(*this)); }
};

TEST(BrelSerialize, BatchRoundTrip) {
  BREL_CSerializeX s;
  for (int i = 0; i < 3; ++i) {
    // The object dies at the end of each round, so its bytes must be taken during AddSerialObject.
    Command c;
    c.kind = static_cast<uint8_t>(i + 1);
    c.x = static_cast<int16_t>(-100 * i);
    ASSERT_TRUE(s.AddSerialObject(&c));
  }
  EXPECT_EQ(s.GetObjectCount(), 3);
  // A 4-byte header, then 2 bytes of overhead and 3 of fields per object: 19 bytes for three.
  EXPECT_EQ(s.GetSize(), 4u + 3u * (2u + 3u));
  std::vector<uint8_t> buf(s.GetSize());
  EXPECT_EQ(s.Write(buf.data(), buf.size() - 1), 0u);
  ASSERT_EQ(s.Write(buf.data(), buf.size()), buf.size());
  EXPECT_EQ(BREL_CSerializeX::CountObjects(buf.data(), buf.size()), 3);
  for (int i = 0; i < 3; ++i) {
    Command c;
    ASSERT_TRUE(BREL_CSerializeX::ReadObject(buf.data(), buf.size(), i, &c));
    EXPECT_EQ(c.kind, i + 1);
    EXPECT_EQ(c.x, -100 * i);
  }
  Command c;
  EXPECT_FALSE(BREL_CSerializeX::ReadObject(buf.data(), buf.size(), 3, &c));
  s.Reset();
  EXPECT_EQ(s.GetSize(), 4u);
}

TEST(BrelSerialize, MalformedStreamsAreRefused) {
  BREL_CSerializeX s;
  Command c;
  ASSERT_TRUE(s.AddSerialObject(&c));
  std::vector<uint8_t> buf(s.GetSize());
  s.Write(buf.data(), buf.size());
  EXPECT_EQ(BREL_CSerializeX::CountObjects(buf.data(), buf.size() - 1), -1);
  EXPECT_EQ(BREL_CSerializeX::CountObjects(buf.data(), 3), -1);
  std::vector<uint8_t> huge = buf;
  // Both changed bytes lie in the 4-byte header, so the count becomes far larger than the buffer
  // could hold.
  huge[0] = 0xFF;
  huge[3] = 0x7F;
  EXPECT_EQ(BREL_CSerializeX::CountObjects(huge.data(), huge.size()), -1);
  // An object that reads more than was written for it fails.
  struct Greedy : Command {
    bool Deserialize() override {
      uint8_t b[8];
      return Read(b, 8);
    }
  } g;
  EXPECT_FALSE(BREL_CSerializeX::ReadObject(buf.data(), buf.size(), 0, &g));
}

}  // namespace
