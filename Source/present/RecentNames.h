#pragma once
// The last names a presentation asked for (sounds, effects), for the tests
// and the course log: at most kKept, oldest first. The strings' storage is
// taken when the list is made, so a name recorded late in a match (however
// many came before) allocates nothing.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CRecentNames {
 public:
  static constexpr size_t kKept = 256;
  // Room for the longest name a table gives.
  static constexpr size_t kNameRoom = 32;

  CRecentNames() {
    m_names.reserve(kKept);
    m_spare.resize(kKept);
    for (std::string& s : m_spare) s.reserve(kNameRoom);
  }
  void Add(std::string_view name) {
    if (m_names.size() < kKept && !m_spare.empty()) {
      m_names.push_back(std::move(m_spare.back()));
      m_spare.pop_back();
    } else {
      std::rotate(m_names.begin(), m_names.begin() + 1, m_names.end());
    }
    m_names.back().assign(name.data(), name.size());
  }
  const std::vector<std::string>& List() const { return m_names; }

 private:
  std::vector<std::string> m_names;
  std::vector<std::string> m_spare;
};
