#pragma once
// CFrameRecordMap: a replay's records per frame, as a table sorted by frame.
// It reads like a std::map from frame to list (iteration in frame order,
// find, upper_bound) but keeps its frames in one array: a load walks and
// refills it in order, where a tree's nodes cost a pointer chase each.
//
// Frames come in order from a live match and from a file, so operator[]
// appends at the end; a frame out of order is put where it belongs. Entries
// taken away (clear, EraseEmpty) stay behind the live ones with their
// lists' storage, so a replay loaded over the last one allocates only for
// what it has more.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename Record>
class CFrameRecordMap {
 public:
  using mapped_type = std::vector<Record>;
  using value_type = std::pair<int32_t, mapped_type>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.begin() + static_cast<std::ptrdiff_t>(m_used); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.begin() + static_cast<std::ptrdiff_t>(m_used); }
  size_t size() const { return m_used; }
  bool empty() const { return m_used == 0; }

  void clear() { m_used = 0; }
  void swap(CFrameRecordMap& other) noexcept {
    m_entries.swap(other.m_entries);
    std::swap(m_used, other.m_used);
  }

  const_iterator find(int32_t frame) const {
    const const_iterator it = LowerBound(frame);
    return it != end() && it->first == frame ? it : end();
  }
  iterator find(int32_t frame) {
    const iterator it = LowerBound(frame);
    return it != end() && it->first == frame ? it : end();
  }
  const_iterator upper_bound(int32_t frame) const {
    return std::upper_bound(begin(), end(), frame, [](int32_t f, const value_type& e) { return f < e.first; });
  }
  iterator upper_bound(int32_t frame) {
    return std::upper_bound(begin(), end(), frame, [](int32_t f, const value_type& e) { return f < e.first; });
  }

  // The frame's list, made empty when the frame is new.
  mapped_type& operator[](int32_t frame) {
    if (m_used > 0) {
      value_type& last = m_entries[m_used - 1];
      if (last.first == frame) return last.second;
      if (last.first > frame) {
        const iterator at = LowerBound(frame);
        if (at->first == frame) return at->second;
        const auto pos = at - begin();
        Grow(frame);
        // The new entry, at the end, turns round to its place.
        std::rotate(begin() + pos, end() - 1, end());
        return m_entries[static_cast<size_t>(pos)].second;
      }
    }
    return Grow(frame).second;
  }

  // Takes away the frames whose lists are empty, keeping the others' order.
  void EraseEmpty() {
    const iterator kept =
        std::stable_partition(begin(), end(), [](const value_type& e) { return !e.second.empty(); });
    m_used = static_cast<size_t>(kept - begin());
  }

 private:
  iterator LowerBound(int32_t frame) {
    return std::lower_bound(begin(), end(), frame, [](const value_type& e, int32_t f) { return e.first < f; });
  }
  const_iterator LowerBound(int32_t frame) const {
    return std::lower_bound(begin(), end(), frame, [](const value_type& e, int32_t f) { return e.first < f; });
  }
  // A new entry at the end of the live ones, on a spare one if there is.
  value_type& Grow(int32_t frame) {
    if (m_used == m_entries.size()) m_entries.emplace_back();
    value_type& e = m_entries[m_used++];
    e.first = frame;
    e.second.clear();
    return e;
  }

  std::vector<value_type> m_entries;  // the live ones first, in frame order
  size_t m_used = 0;
};
