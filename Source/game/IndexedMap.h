#pragma once
// CIndexedMap: a hash-indexed table that keeps its entries in the order in
// which their keys were first added and creates a missing entry on lookup.
// Entries are never removed while the table lives, so entry numbers are
// stable; the map description relies on entry i being the i-th distinct key
// of its section.
//
// Keys are int32 (their own hash) or engine texts, hashed by the engine's
// hash index (BrelHashIndex::GenerateKey); another key type needs the two
// customisation points IndexedMapHash(key) and IndexedMapEqual(a, b).
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/scene/BrelHashIndex.h"
#include "Engine/scene/BrelString.h"

inline int32_t IndexedMapHash(int32_t key) { return BrelHashIndex::GenerateKey(key); }
inline bool IndexedMapEqual(int32_t a, int32_t b) { return a == b; }
inline int32_t IndexedMapHash(const BrelString& key) { return BrelHashIndex::GenerateKey(std::string_view(key)); }
inline bool IndexedMapEqual(const BrelString& a, const BrelString& b) { return a.Cmp(b) == 0; }

template <typename Key, typename Value>
class CIndexedMap {
 public:
  struct Entry {
    Key key;
    Value value;
  };

  static constexpr int32_t kStep = 16;

  CIndexedMap() : m_index(BrelHashIndex::DEFAULT_HASH_SIZE, BrelHashIndex::DEFAULT_INDEX_SIZE) {}

  // The value stored under the key; an absent key first gets an entry
  // {key, Value()} at the end.
  Value& FindOrCreate(const Key& key) {
    const int32_t found = Find(key);
    if (found >= 0) return m_entries[static_cast<size_t>(found)].value;
    return m_entries[static_cast<size_t>(Insert(key))].value;
  }

  // The entry number of the key, or -1; never inserts.
  int32_t Find(const Key& key) const {
    for (int n = m_index.First(IndexedMapHash(key)); n != -1; n = m_index.Next(n)) {
      if (IndexedMapEqual(m_entries[static_cast<size_t>(n)].key, key)) return n;
    }
    return -1;
  }
  const Value* FindValue(const Key& key) const {
    const int32_t n = Find(key);
    return n < 0 ? nullptr : &m_entries[static_cast<size_t>(n)].value;
  }

  int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
  // Entry access by number, 0 to count - 1 (callers check the range).
  const Key& GetKey(int32_t n) const { return m_entries[static_cast<size_t>(n)].key; }
  Value& GetValue(int32_t n) { return m_entries[static_cast<size_t>(n)].value; }
  const Value& GetValue(int32_t n) const { return m_entries[static_cast<size_t>(n)].value; }

  void Clear() {
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_index.Free();
  }

 private:
  int32_t Insert(const Key& key) {
    const int32_t n = static_cast<int32_t>(m_entries.size());
    if (m_entries.size() == m_entries.capacity()) {
      // Grow to the next multiple of the step, as the engine arrays do.
      m_entries.reserve((m_entries.capacity() / kStep + 1) * kStep);
    }
    m_entries.push_back(Entry{key, Value()});
    m_index.Add(IndexedMapHash(key), n);
    return n;
  }

  std::vector<Entry> m_entries;
  BrelHashIndex m_index;
};
