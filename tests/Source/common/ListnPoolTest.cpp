/*
 * Runs the record pool through scripts of Alloc and Free, then the linked list alone on hand-made
 * nodes, then misuse that must end the process. The caller owns the storage; the pool moves
 * records between a free list, taken from the head and refilled at the tail, and a used list.
 * Create comes first, and Clear works only once the used records are back, after which Create may
 * run again.
 */
#include "common/ListnPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int g_dummy;
// Alloc needs a non-null user pointer, as a null one is fatal; what it points to plays no part
// here.
void* const kUser = &g_dummy;

// A script of Alloc ("a") and Free of a given record ("f<i>") with the
// indices each Alloc must return.
struct AllocCase {
  const char* name;
  int capacity;
  // The extra one lets record 0 be freed: -1 gives 1 - 1 = 0, and -3 gives 3 - 1 = 2.
  std::vector<int> script;  // >= 0: alloc expecting that index; < 0: free record (-x - 1)
  int highWater;
};

class ListnPoolAllocTest : public ::testing::TestWithParam<AllocCase> {};

TEST_P(ListnPoolAllocTest, HandsOutRecordsInFreeListOrder) {
  const AllocCase& c = GetParam();
  std::vector<ListnNode> storage(c.capacity);
  ListnPool pool;
  ASSERT_TRUE(pool.Create(storage.data(), c.capacity));
  for (int step : c.script) {
    if (step >= 0) {
      ListnNode* n = pool.Alloc(kUser);
      ASSERT_EQ(n->index, step);
      EXPECT_EQ(n->userPtr, kUser);
      EXPECT_EQ(n->tag, -1);
    } else {
      ListnNode* n = pool.At(-step - 1);
      pool.Free(n);
      EXPECT_EQ(n->userPtr, nullptr);
    }
    // Alloc and Free only move a record from one list to the other, so the counts add up to the
    // capacity after each step.
    EXPECT_EQ(pool.FreeList().Count() + pool.UsedList().Count(), c.capacity);
  }
  EXPECT_EQ(pool.HighWaterMark(), c.highWater);
}

// In FreedJoinTail the free list is 2, 3 after two Allocs; freeing 0 makes it 2, 3, 0, and the
// next three Allocs follow that order. In HighWaterKeepsPeak three records were in use at once,
// and the two taken later leave the mark at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListnPoolAllocTest,
    ::testing::Values(AllocCase{"ThreeInOrder", 3, {0, 1, 2}, 3},
                      AllocCase{"FreedJoinTail", 4, {0, 1, -1, 2, 3, 0}, 4},
                      AllocCase{"HighWaterKeepsPeak", 4, {0, 1, 2, -1, -2, -3, 3, 0}, 3},
                      AllocCase{"ReuseSingle", 1, {0, -1, 0, -1, 0}, 1}),
    [](const ::testing::TestParamInfo<AllocCase>& i) { return std::string(i.param.name); });

TEST(ListnPoolTest, CreateTwiceAndClearRules) {
  std::vector<ListnNode> storage(2);
  ListnPool pool;
  EXPECT_TRUE(pool.Create(storage.data(), 2));
  EXPECT_FALSE(pool.Create(storage.data(), 2));
  ListnNode* n = pool.Alloc(kUser);
  EXPECT_FALSE(pool.Clear());  // refused while a record is used
  EXPECT_EQ(pool.Capacity(), 2);
  pool.Free(n);
  EXPECT_TRUE(pool.Clear());
  EXPECT_EQ(pool.Capacity(), 0);
  EXPECT_EQ(pool.HighWaterMark(), 0);
  // The same storage can be handed to the pool again.
  EXPECT_TRUE(pool.Create(storage.data(), 2));
  EXPECT_EQ(pool.Alloc(kUser)->index, 0);
  EXPECT_EQ(pool.Alloc(kUser)->index, 1);
}

struct ListFixture : ::testing::Test {
  ListnNode nodes[4];
  ListnList list;
  void SetUp() override {
    for (int i = 0; i < 4; ++i) nodes[i].index = i;
  }
  // Walks the next links from the head, so a broken link shows even where Count is right.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (ListnNode* p = list.Head(); p; p = p->next) out.push_back(p->index);
    return out;
  }
};

// The flag picks the neighbour that Remove returns, and to which a cursor on the removed node
// moves: true the previous, false the next.
TEST_F(ListFixture, RemoveReturnsNeighbourAndKeepsCursorValid) {
  for (auto& n : nodes) list.PushBack(&n);
  list.SetCursor(&nodes[2]);
  EXPECT_EQ(list.Remove(&nodes[2], true), &nodes[1]);
  EXPECT_EQ(list.Cursor(), &nodes[1]);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 3}));
  list.SetCursor(&nodes[1]);
  EXPECT_EQ(list.Remove(&nodes[1], false), &nodes[3]);
  EXPECT_EQ(list.Cursor(), &nodes[3]);
  // Head with direction next: the neighbour; tail towards head likewise.
  list.SetCursor(&nodes[0]);
  EXPECT_EQ(list.Remove(&nodes[0], false), &nodes[3]);
  EXPECT_EQ(list.Cursor(), &nodes[3]);
  EXPECT_EQ(list.Count(), 1);
  // The only record: none, whatever the direction.
  EXPECT_EQ(list.Remove(&nodes[3], true), nullptr);
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Cursor(), nullptr);
}

TEST_F(ListFixture, PopFrontPopBackAndContains) {
  EXPECT_EQ(list.PopFront(), nullptr);
  EXPECT_EQ(list.PopBack(), nullptr);
  EXPECT_FALSE(list.Contains(&nodes[0]));
  for (int i = 0; i < 3; ++i) list.PushBack(&nodes[i]);
  EXPECT_TRUE(list.Contains(&nodes[1]));   // not pooled: searched
  EXPECT_FALSE(list.Contains(&nodes[3]));
  // No SetCursor ran: the first node pushed into the empty list became the cursor.
  EXPECT_EQ(list.Cursor(), &nodes[0]);
  EXPECT_EQ(list.PopFront(), &nodes[0]);
  EXPECT_EQ(list.Cursor(), &nodes[1]);
  EXPECT_EQ(list.PopBack(), &nodes[2]);
  EXPECT_EQ(list.Head(), &nodes[1]);
  EXPECT_EQ(list.Tail(), &nodes[1]);
  EXPECT_EQ(nodes[1].prev, nullptr);
  EXPECT_EQ(nodes[1].next, nullptr);
  EXPECT_EQ(list.PopBack(), &nodes[1]);
  EXPECT_EQ(nodes[1].owner, nullptr);
  EXPECT_TRUE(list.Empty());
}

using ListnPoolDeathTest = ::testing::Test;

TEST_F(ListnPoolDeathTest, MisuseIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto fatal = ::testing::ExitedWithCode(255);
  // A regular expression matched against the child's stderr, hence the escaped bracket; it stops
  // before the line number.
  const char* text = "Fatal Error \\[ File:Source/common/ListnPool, Line:";
  EXPECT_EXIT({
    std::vector<ListnNode> s(3);
    ListnPool p;
    p.Create(s.data(), 3);
    for (int i = 0; i < 4; ++i) p.Alloc(kUser);
  }, fatal, text);
  EXPECT_EXIT({ ListnPool p; p.Create(nullptr, 3); }, fatal, text);
  EXPECT_EXIT({
    std::vector<ListnNode> s(1);
    ListnPool p;
    p.Create(s.data(), 1);
    p.Alloc(nullptr);
  }, fatal, text);
  EXPECT_EXIT({
    std::vector<ListnNode> s(2);
    ListnPool p;
    p.Create(s.data(), 2);
    ListnNode* n = p.Alloc(kUser);
    p.Free(n);
    p.Free(n);  // not on the used list any more
  }, fatal, text);
  // Capacity 2 allows the indices 0 and 1.
  EXPECT_EXIT({
    std::vector<ListnNode> s(2);
    ListnPool p;
    p.Create(s.data(), 2);
    p.At(2);
  }, fatal, text);
  EXPECT_EXIT({
    ListnNode n;
    ListnList a;
    ListnList b;
    a.PushBack(&n);
    b.PushBack(&n);  // still linked into a
  }, fatal, text);
}

}  // namespace
