#pragma once
// What a presentation saw at the last confirmed step, per key (a player, an
// item's group, a timed effect on an actor), to tell what is new in this
// one. Two flat tables take turns: Begin starts this step's, Was reads the
// last step's, End hands this step's over. Entries past the size stay
// allocated, so a warm match allocates nothing here (a value that owns
// memory keeps it across steps). Actors come in world order, so a look-up
// starts where the last one ended and mostly finds its key at once.
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

template <typename K, typename V>
class CSeenTable {
 public:
  // Room for `count` keys a step, taken before play.
  void Reserve(size_t count) {
    m_was.reserve(count);
    m_now.reserve(count);
  }
  // Entries for `count` keys a step made ahead in both tables, each value
  // given its storage by `ready`: the first steps allocate nothing either.
  template <typename F>
  void Ready(size_t count, F ready) {
    for (std::vector<std::pair<K, V>>* t : {&m_was, &m_now}) {
      t->reserve(count);
      while (t->size() < count) ready(t->emplace_back().second);
    }
  }
  void Begin() {
    m_nowSize = 0;
    m_cursor = 0;
  }
  // The last step's value of `key`, null when it was not seen.
  const V* Was(const K& key) {
    // The key asked again (two looks at one actor's entry) is the last found.
    if (m_cursor > 0 && m_was[m_cursor - 1].first == key) return &m_was[m_cursor - 1].second;
    for (size_t i = m_cursor; i < m_wasSize; ++i)
      if (m_was[i].first == key) return Found(i);
    for (size_t i = 0; i < m_cursor && i < m_wasSize; ++i)
      if (m_was[i].first == key) return Found(i);
    return nullptr;
  }
  // This step's value of `key`, for the caller to fill; a key set again
  // right after itself gives the same value.
  V& Set(const K& key) {
    if (m_nowSize > 0 && m_now[m_nowSize - 1].first == key) return m_now[m_nowSize - 1].second;
    if (m_nowSize == m_now.size()) m_now.emplace_back();
    std::pair<K, V>& e = m_now[m_nowSize++];
    e.first = key;
    return e.second;
  }
  // This step's value of `key` so far, null when it is not set yet.
  const V* Now(const K& key) const {
    for (size_t i = 0; i < m_nowSize; ++i)
      if (m_now[i].first == key) return &m_now[i].second;
    return nullptr;
  }
  void End() {
    std::swap(m_was, m_now);
    std::swap(m_wasSize, m_nowSize);
    m_cursor = 0;
  }
  // The entries Was reads (after End: those of the step just ended).
  size_t Size() const { return m_wasSize; }
  const std::pair<K, V>& At(size_t i) const { return m_was[i]; }

 private:
  const V* Found(size_t i) {
    m_cursor = i + 1;
    return &m_was[i].second;
  }

  std::vector<std::pair<K, V>> m_was, m_now;
  size_t m_wasSize = 0, m_nowSize = 0;
  size_t m_cursor = 0;
};
