/*
 * Hands out records from a caller's array by moving them between two intrusive lists. Create links
 * every record into the free list, Alloc moves the free head to the used tail, and Free puts a
 * record back at the free tail, so the one freed last is reused last. Each record's owner pointer
 * names its list and must change together with the links, since membership tests of pooled records
 * rely on it alone.
 */
#include "common/ListnPool.h"

#include "common/FatalError.h"

namespace {
constexpr const char* kSourceFile = "Source/common/ListnPool";
}

// Forgets the records without touching them: their links and owner stay, so a caller that keeps a
// record must clear those itself.
void ListnList::Reset() {
  m_pHead = m_pTail = m_pCursor = nullptr;
  m_nCount = 0;
}

bool ListnList::Contains(const ListnNode* node) const {
  if (!node) FatalError(kSourceFile, __LINE__);
  if (m_nCount == 0) return false;
  // A pooled record is answered from its owner in one step; others need the walk.
  if (node->pooled) return node->owner == this;
  for (const ListnNode* p = m_pHead; p; p = p->next)
    if (p == node) return true;
  return false;
}

void ListnList::PushBack(ListnNode* node) {
  if (!node) FatalError(kSourceFile, __LINE__);
  if (Contains(node)) FatalError(kSourceFile, __LINE__);
  // A record still linked into another list would leave that list pointing
  // at it; refuse rather than corrupt both lists.
  if (node->owner && node->owner != this) FatalError(kSourceFile, __LINE__);
  node->prev = node->next = nullptr;
  if (!m_pTail) {
    // The first record of an empty list also becomes the cursor; later appends leave the cursor
    // alone.
    m_pHead = m_pTail = m_pCursor = node;
  } else {
    m_pTail->next = node;
    node->prev = m_pTail;
    m_pTail = node;
  }
  node->owner = this;
  ++m_nCount;
}

ListnNode* ListnList::PopFront() {
  if (m_nCount == 0 || !m_pHead) return nullptr;
  ListnNode* node = m_pHead;
  if (m_nCount == 1) {
    Reset();
  } else {
    // The cursor moves on before the record leaves, so it does not stay on an unlinked one.
    if (m_pCursor == node) m_pCursor = node->next;
    m_pHead = node->next;
    m_pHead->prev = nullptr;
    --m_nCount;
  }
  node->prev = node->next = nullptr;
  node->owner = nullptr;
  return node;
}

ListnNode* ListnList::PopBack() {
  if (m_nCount == 0 || !m_pTail) return nullptr;
  ListnNode* node = m_pTail;
  if (m_nCount == 1) {
    Reset();
  } else {
    if (m_pCursor == node) m_pCursor = node->prev;
    m_pTail = node->prev;
    m_pTail->next = nullptr;
    --m_nCount;
  }
  node->prev = node->next = nullptr;
  node->owner = nullptr;
  return node;
}

ListnNode* ListnList::Remove(ListnNode* node, bool towardsHead) {
  if (!node || !Contains(node)) FatalError(kSourceFile, __LINE__);
  // Read first, because each path below clears the record's links.
  ListnNode* neighbour = towardsHead ? node->prev : node->next;
  if (m_nCount == 1) {
    Reset();
    node->prev = node->next = nullptr;
    node->owner = nullptr;
    return nullptr;
  }
  if (node == m_pHead) {
    // PopFront moves a cursor on the head to the next record whatever towardsHead says; with
    // towardsHead set the neighbour returned is null.
    PopFront();
    return neighbour;
  }
  if (node == m_pTail) {
    PopBack();
    return neighbour;
  }
  node->prev->next = node->next;
  node->next->prev = node->prev;
  node->prev = node->next = nullptr;
  node->owner = nullptr;
  --m_nCount;
  if (m_pCursor == node) m_pCursor = neighbour;
  return neighbour;
}

bool ListnPool::Create(ListnNode* storage, int capacity) {
  if (!storage || capacity <= 0) FatalError(kSourceFile, __LINE__);
  if (m_nCapacity != 0) return false;
  m_pStorage = storage;
  m_nCapacity = capacity;
  if (!m_free.Empty() || !m_used.Empty()) FatalError(kSourceFile, __LINE__);
  for (int i = 0; i < capacity; ++i) {
    ListnNode& n = storage[i];
    // Storage may come back after a Clear with stale links: start clean.
    n = ListnNode{};
    n.pooled = 1;
    n.index = i;
  }
  // Pushed in index order, so a new pool hands out records 0, 1, 2 and so on.
  for (int i = 0; i < capacity; ++i) m_free.PushBack(&storage[i]);
  return true;
}

bool ListnPool::Clear() {
  if (m_used.Count() != 0) return false;
  m_free.Reset();
  m_used.Reset();
  m_pStorage = nullptr;
  m_nCapacity = 0;
  m_nHighWater = 0;
  return true;
}

ListnNode* ListnPool::Alloc(void* userPtr) {
  if (!userPtr || m_free.Empty()) FatalError(kSourceFile, __LINE__);
  if (m_used.Count() + 1 > m_nHighWater) m_nHighWater = m_used.Count() + 1;
  ListnNode* node = m_free.PopFront();
  m_used.PushBack(node);
  node->userPtr = userPtr;
  node->tag = -1;
  node->user[0] = node->user[1] = node->user[2] = nullptr;
  return node;
}

void ListnPool::Free(ListnNode* node) {
  if (!node) FatalError(kSourceFile, __LINE__);
  // Remove is fatal for a record that is not on the used list, so a second Free of the same record
  // ends the process here.
  m_used.Remove(node, false);
  m_free.PushBack(node);
  node->userPtr = nullptr;
}

ListnNode* ListnPool::At(int index) const {
  if (index < 0 || index >= m_nCapacity) FatalError(kSourceFile, __LINE__);
  return &m_pStorage[index];
}
