/*
 * Checks the machine id from its parts up: Base64 encoding, the 16-byte block made from an adapter
 * address, then the finished id, which is that block encoded.
 */
#include "common/MachineId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(MachineIdTest, Base64Vectors) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases)
    EXPECT_EQ(Base64Encode(reinterpret_cast<const std::uint8_t*>(c.in), std::strlen(c.in)), c.out);
}

TEST(MachineIdTest, BlockIsLowerHexAddressThenZeros) {
  const auto block = MachineIdBlock(std::array<std::uint8_t, 6>{0x00, 0x1A, 0x2b, 0xC3, 0xff, 0x09});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), 12), "001a2bc3ff09");
  // Six address bytes take 12 hex digits, so 4 of the 16 bytes stay zero.
  for (int i = 12; i < 16; ++i) EXPECT_EQ(block[i], 0);
  EXPECT_EQ(Base64Encode(block.data(), block.size()), "MDAxYTJiYzNmZjA5AAAAAA==");
}

TEST(MachineIdTest, NoAdapterGivesSixteenZeroBytes) {
  const auto block = MachineIdBlock(std::nullopt);
  EXPECT_EQ(Base64Encode(block.data(), block.size()), "AAAAAAAAAAAAAAAAAAAAAA==");
}

TEST(MachineIdTest, MachineIdIs24Characters) {
  int length = 0;
  const char* id = GetMachineId(&length);
  // 16 bytes are five groups of 3 and one byte over: 5 * 4 + 4 = 24 characters with the padding.
  EXPECT_EQ(length, 24);
  EXPECT_EQ(std::strlen(id), 24u);
  EXPECT_EQ(std::string(id), Base64Encode(MachineIdBlock(ReadFirstAdapterAddress()).data(), 16));
}

}  // namespace
