/*
 * Maps names to integers through a hash table whose links are indexes, not pointers. Records lie
 * in insertion order in m_records; m_buckets holds the first record of each bucket, m_chain the
 * next one, and -1 ends a chain. Since links are positions, an operation that moves records has to
 * rebuild them.
 */
#include "data/StringHashIndex.h"

StringHashIndex::StringHashIndex() : m_buckets(kBucketCount, -1) {}

int32_t StringHashIndex::Hash(std::string_view name) {
  uint32_t h = 0;  // wraps like the 32-bit sum it is
  for (size_t i = 0; i < name.size(); ++i) {
    // Bytes count as signed on every platform, so 0xFF adds a negative amount. "ab" gives 119 * 97
    // + 120 * 98 = 23303.
    h += static_cast<uint32_t>(i + 119) * static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i])));
  }
  return static_cast<int32_t>(h);
}

int32_t StringHashIndex::Find(std::string_view name) const {
  for (int32_t i = m_buckets[size_t(Bucket(name))]; i >= 0; i = m_chain[size_t(i)]) {
    if (BrelString::Cmp(m_records[i].name, name) == 0) return i;
  }
  return -1;
}

// Returns the existing value, or a new one starting at 0. Do not keep the reference across Remove,
// which shifts records.
int32_t& StringHashIndex::Add(std::string_view name) {
  int32_t i = Find(name);
  if (i >= 0) return m_records[i].value;
  m_records.Append(StringIntPair{BrelString(name), 0});
  i = m_records.Count() - 1;
  if (m_chain.size() <= size_t(i)) m_chain.resize(size_t(i) + 1, -1);
  int32_t& head = m_buckets[size_t(Bucket(name))];
  // The new record goes to the front: with head 3 and new index 7, m_chain[7] becomes 3 and the
  // head 7.
  m_chain[size_t(i)] = head;
  head = i;
  return m_records[i].value;
}

bool StringHashIndex::Remove(std::string_view name) {
  const int32_t i = Find(name);
  if (i < 0) return false;
  // Closing the gap keeps the order but lowers each later index by one, hence the Relink below.
  for (int32_t k = i; k + 1 < m_records.Count(); ++k) m_records[k] = std::move(m_records[k + 1]);
  m_records.count -= 1;
  // Empties the vacated last slot, which still holds the old name when the last record was
  // removed.
  m_records[m_records.count] = StringIntPair{};
  Relink();
  return true;
}

void StringHashIndex::Relink() {
  std::fill(m_buckets.begin(), m_buckets.end(), -1);
  m_chain.assign(size_t(m_records.Count()), -1);
  for (int32_t i = 0; i < m_records.Count(); ++i) {
    int32_t& head = m_buckets[size_t(Bucket(m_records[i].name))];
    m_chain[size_t(i)] = head;
    head = i;
  }
}

void StringHashIndex::Clear() {
  m_records.Free();
  m_chain.clear();
  std::fill(m_buckets.begin(), m_buckets.end(), -1);
}
