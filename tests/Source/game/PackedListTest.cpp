/*
 * Checks a list of fixed-size elements packed behind a one-byte count in a caller's buffer, then
 * two effect nodes. The list writes straight into the bound buffer, so the tests read its count
 * both through the list and from byte 0. The effect node tests cover the saving up of frame time
 * on a slow processor and the clearing of an owner's pointer when the node dies.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Engine/scene/BrelEffect.h"
#include "game/MatchInput.h"
#include "game/PackedListHolder.h"
#include "game/ThrottledEffectNode.h"
#include "ProcessorTierAccess.h"

TEST(PackedList, AppendCountGet) {
  uint8_t buffer[1 + 8 * 256] = {};
  CPackedList list;
  list.Init(buffer, 8, false, sizeof buffer);
  uint8_t record[8];
  for (int i = 0; i < 3; ++i) {
    const uint8_t bytes[8] = {static_cast<uint8_t>(i), 7, 0, 0, static_cast<uint8_t>(0xE8 + i), 3, 0, 0};
    std::memcpy(record, bytes, 8);
    // Append returns the bytes in use, count byte included: 9, 17, then 25. A return of 0 means
    // the element was refused.
    EXPECT_EQ(list.Append(record), 1 + 8 * (i + 1));
  }
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(buffer[0], 3);
  uint8_t out[8];
  ASSERT_TRUE(list.Get(2, out));
  const uint8_t third[8] = {2, 7, 0, 0, 0xEA, 3, 0, 0};
  EXPECT_EQ(std::memcmp(out, third, 8), 0);
  EXPECT_FALSE(list.Get(3, out));
  EXPECT_FALSE(list.Get(-1, out));
  EXPECT_FALSE(list.Get(0, nullptr));

  // Bound again with keep over the filled buffer: the count stays.
  CPackedList reader;
  reader.Init(buffer, 8, true, sizeof buffer);
  EXPECT_EQ(reader.Count(), 3);
  reader.Init(buffer, 8, false, sizeof buffer);
  EXPECT_EQ(reader.Count(), 0);

  // The count byte holds 255 elements; the 256th is refused.
  list.Init(buffer, 8, false, sizeof buffer);
  // The buffer has room for 256 elements, and 255 of them end at byte 2041 of 2049, so the last
  // refusal comes from the count byte and not from lack of space.
  for (int i = 0; i < 255; ++i) ASSERT_GT(list.Append(record), 0);
  EXPECT_EQ(list.Append(record), 0);
  EXPECT_EQ(list.Count(), 255);
}

TEST(PackedList, UnboundListsDoNothing) {
  uint8_t buffer[16] = {5};
  const uint8_t element[8] = {};
  CPackedList none;
  EXPECT_EQ(none.Append(element), 0);
  EXPECT_EQ(none.Count(), 0);
  CPackedList zero;
  zero.Init(buffer, 0, true, sizeof buffer);
  EXPECT_EQ(zero.Append(element), 0);
  EXPECT_EQ(zero.Count(), 0);
  CPackedList list;
  list.Init(buffer, 8, true, sizeof buffer);
  EXPECT_EQ(list.Append(nullptr), 0);
  EXPECT_EQ(buffer[0], 5);
}

TEST(PackedList, AppendStopsAtTheBuffersEnd) {
  // Room for the count byte and two 8-byte elements, and a guard after it.
  uint8_t buffer[1 + 8 * 2 + 4] = {};
  std::memset(buffer + 17, 0xAB, 4);
  const uint8_t element[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  CPackedList list;
  // The limit given is 17, not the array's 21 bytes, so a write past the limit would show in the
  // guard.
  list.Init(buffer, 8, false, 17);
  EXPECT_EQ(list.Append(element), 9);
  EXPECT_EQ(list.Append(element), 17);
  EXPECT_EQ(list.Append(element), 0);
  EXPECT_EQ(list.Count(), 2);
  for (int i = 17; i < 21; ++i) EXPECT_EQ(buffer[i], 0xAB);
  // No room even for the count byte: unbound.
  CPackedList none;
  // The refused Init must not clear the count byte either: it still holds the 2 from the list
  // above.
  none.Init(buffer, 8, false, 0);
  EXPECT_EQ(none.Append(element), 0);
  EXPECT_EQ(buffer[0], 2);
}

TEST(ThrottledEffectNode, SlowProcessorUpdatesEveryThirdFrameWithTheirTime) {
  struct Case {
    bool fast;
    float runTimes[3];
  };
  // The slow node reports a run time of 0 for two updates, then the three frames together, 3/60 s,
  // and its saved time returns to 0.
  const Case cases[] = {{true, {1.0f / 60, 2.0f / 60, 3.0f / 60}}, {false, {0.0f, 0.0f, 1.0f / 60 + 1.0f / 60 + 1.0f / 60}}};
  for (const Case& c : cases) {
    const CProcessorTierStandIn tier(true, c.fast);
    CThrottledEffectNode node(BrelString("eff_test"), false);
    float expected = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const bool ran = node.Update(1.0f / 60, false, true);
      expected = c.runTimes[i];
      EXPECT_FLOAT_EQ(node.GetRunTime(), expected) << c.fast << " update " << i;
      EXPECT_EQ(ran, c.fast || i == 2);
    }
    EXPECT_EQ(node.GetAccumulatedTime(), 0.0f);
  }
}

TEST(ThrottledEffectNode, TrackedNodeClearsItsOwnersPointer) {
  CTrackedEffectNode* slot = nullptr;
  // The node gets the address of the pointer that owns it and writes null there on destruction, so
  // slot has to outlive the parent.
  slot = new CTrackedEffectNode(&slot, BrelString("eff_test"), false);
  {
    BrelNode parent(BrelString("parent"));
    parent.AddChild(slot);
    EXPECT_NE(slot, nullptr);
  }  // the parent deletes its child
  EXPECT_EQ(slot, nullptr);
}
