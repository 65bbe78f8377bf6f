// The application's word-filter library: the forbidden-word pattern lists
// the chat word filter (data/WordFilter.h) reads through the application.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "system/GameApp.h"

namespace {
// Per list: the ids of the texts that hold its first and last entry id.
constexpr int kMaxStringId = 65535;
constexpr int kListRanges[4][2] = {{101, 102}, {10001, 10002}, {20001, 20002}, {30001, 30002}};
}  // namespace

bool CGameApp::UnloadWordFilter() {
  for (auto& list : m_wordLists) list.clear();
  if (!m_wordFilter.IsLoaded()) return false;
  m_wordFilter.Clear();
  return true;
}

bool CGameApp::LoadWordFilter() {
  UnloadWordFilter();
  if (!m_wordFilter.LoadFile(kWordFilterLibrary)) {
    BREL_ShowMessageBox("Error Load RegFilter.dll", "Error", BREL_MB_ICONWARNING);
    return false;
  }
  for (int list = 0; list < 4; ++list) {
    char text[256];
    std::memset(text, 0, sizeof text);
    m_wordFilter.LoadStringA(kListRanges[list][0], text, sizeof text);
    const int first = std::atoi(text);
    std::memset(text, 0, sizeof text);
    m_wordFilter.LoadStringA(kListRanges[list][1], text, sizeof text);
    // String ids are 16-bit: a range outside that names nothing, and a
    // broken file must not make start-up walk billions of ids.
    const int last = std::min(std::atoi(text), kMaxStringId);
    for (int id = std::max(first, 0); id <= last; ++id) {
      char16_t entry[kTextBufferSize] = {};
      if (m_wordFilter.LoadStringW(id, entry, kTextBufferSize) > 0) m_wordLists[list].emplace_back(entry);
    }
  }
  return true;
}
