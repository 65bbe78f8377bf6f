/*
 * Fills the application's four pattern lists from a string library and runs texts through a chosen
 * list. LoadWordFilter reads a first and a last id per list and collects the texts between them;
 * the filter functions later fetch a list through g_pGameApp and hand its patterns to RegReplace
 * one by one. Without an application a text keeps its content and the result is true.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "system/GameApp.h"
#include "system/RegReplace.h"
#include "system/WordFilter.h"

namespace {
// Per list: the ids of the texts that hold its first and last entry id.
constexpr int kMaxStringId = 65535;
constexpr int kListRanges[4][2] = {{101, 102}, {10001, 10002}, {20001, 20002}, {30001, 30002}};
}  // namespace

bool CGameApp::UnloadWordFilter() {
  // Emptied before the loaded check, so the lists are gone even when no library was open.
  for (auto& list : m_wordLists) list.clear();
  if (!m_wordFilter.IsLoaded()) return false;
  m_wordFilter.Clear();
  return true;
}

bool CGameApp::LoadWordFilter() {
  // Unloading first keeps a second load from appending to the old entries, and a failed load
  // leaves the lists empty.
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
    // Both ends count: "5" and "7" try the ids 5, 6 and 7. A last id below the first loads
    // nothing, and an id without text is skipped.
    for (int id = std::max(first, 0); id <= last; ++id) {
      char16_t entry[kTextBufferSize] = {};
      if (m_wordFilter.LoadStringW(id, entry, kTextBufferSize) > 0) m_wordLists[list].emplace_back(entry);
    }
  }
  return true;
}

bool FilterTextWith(const std::vector<std::u16string>& patterns, std::u16string& text, char16_t replacement) {
  bool clean = true;
  // Every pattern runs, also after a match, so all forbidden words go.
  for (const std::u16string& pattern : patterns)
    if (!RegReplace(text, pattern, replacement)) clean = false;
  return clean;
}

namespace {

const std::vector<std::u16string>* ListOf(int list) { return g_pGameApp ? &g_pGameApp->WordList(list) : nullptr; }

bool FilterList(int list, std::u16string& text, char16_t replacement) {
  const std::vector<std::u16string>* patterns = ListOf(list);
  return patterns ? FilterTextWith(*patterns, text, replacement) : true;
}

bool FilterBuffer(int list, char16_t* text, size_t size, char16_t replacement) {
  if (!text || size == 0) return true;
  // The scan stops at size, so a buffer without a terminator is not read past its end.
  size_t n = 0;
  while (n < size && text[n]) ++n;
  std::u16string s(text, n);
  const bool clean = FilterList(list, s, replacement);
  // One unit stays free for the terminator: with size 8 at most 7 units are copied back and a
  // longer result is cut.
  const size_t keep = std::min(s.size(), size - 1);
  std::copy(s.begin(), s.begin() + static_cast<long>(keep), text);
  text[keep] = 0;
  return clean;
}

}  // namespace

bool FilterText(std::u16string& text, char16_t replacement) { return FilterList(2, text, replacement); }
bool FilterTextList4(std::u16string& text, char16_t replacement) { return FilterList(4, text, replacement); }
bool FilterText(char16_t* text, size_t size, char16_t replacement) { return FilterBuffer(2, text, size, replacement); }
bool FilterTextList4(char16_t* text, size_t size, char16_t replacement) {
  return FilterBuffer(4, text, size, replacement);
}
