#pragma once
// Fixed records from storage allocated once. Every record of a pool is on
// exactly one of two intrusive doubly linked lists, free or used, so the
// in-match session allocates nothing per command. Misuse is fatal.
#include <cstdint>

class ListnList;

struct ListnNode {
  int index = -1;               // position in the pool's storage
  ListnNode* prev = nullptr;    // towards the head
  ListnNode* next = nullptr;    // towards the tail
  std::uint8_t pooled = 0;      // 1 once the record belongs to a pool
  ListnList* owner = nullptr;   // the list the record is on
  int tag = -1;
  void* user[3] = {nullptr, nullptr, nullptr};
  void* userPtr = nullptr;      // the object the record serves
};

class ListnList {
 public:
  // Appends at the tail; a record already on a list is fatal.
  void PushBack(ListnNode* node);
  ListnNode* PopFront();
  ListnNode* PopBack();
  bool Contains(const ListnNode* node) const;
  // Unlinks the record and returns its neighbour towards the head
  // (towardsHead) or the tail, as it was before unlinking; none for the
  // only record.
  ListnNode* Remove(ListnNode* node, bool towardsHead);
  void Reset();

  ListnNode* Head() const { return m_pHead; }
  ListnNode* Tail() const { return m_pTail; }
  ListnNode* Cursor() const { return m_pCursor; }
  void SetCursor(ListnNode* node) { m_pCursor = node; }
  int Count() const { return m_nCount; }
  bool Empty() const { return m_nCount == 0; }

 private:
  ListnNode* m_pHead = nullptr;
  ListnNode* m_pTail = nullptr;
  ListnNode* m_pCursor = nullptr;
  int m_nCount = 0;
};

class ListnPool {
 public:
  ListnPool() = default;
  ListnPool(const ListnPool&) = delete;
  ListnPool& operator=(const ListnPool&) = delete;

  // False when already created; no storage or a zero capacity is fatal.
  bool Create(ListnNode* storage, int capacity);
  // Resets the pool; refused (false) while any record is used. The storage
  // stays the caller's.
  bool Clear();
  ListnNode* Alloc(void* userPtr);
  void Free(ListnNode* node);
  ListnNode* At(int index) const;

  ListnList& FreeList() { return m_free; }
  ListnList& UsedList() { return m_used; }
  const ListnList& FreeList() const { return m_free; }
  const ListnList& UsedList() const { return m_used; }
  int Capacity() const { return m_nCapacity; }
  int HighWaterMark() const { return m_nHighWater; }
  int UsedCount() const { return m_used.Count(); }

 private:
  ListnList m_free;
  ListnList m_used;
  ListnNode* m_pStorage = nullptr;
  int m_nCapacity = 0;
  int m_nHighWater = 0;
};
