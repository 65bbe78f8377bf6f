#pragma once
// Resource-only libraries ("Settings.dll", "Resource\language\Lang_english.dll",
// "RegFilter.dll") are data files here, never code. A library holds a string
// table: ids (0..65535) mapped to texts, looked up with LoadString semantics.
//
// File format (UTF-8 text, one entry a line):
//   # comment                 lines starting with '#' are ignored
//   <id><TAB><text>           decimal id, one TAB, the text to the end of line
// Blank lines are ignored; a trailing "\r" (CRLF files) is dropped. Escapes in
// the text: "\n" newline, "\t" tab, "\r" carriage return, "\\" backslash; any
// other backslash pair is kept as written. An optional UTF-8 byte-order mark
// at the start is skipped. A malformed line (no TAB, id not decimal or out of
// range) or a repeated id is skipped and recorded in Errors(); the first
// entry of an id wins. An empty text is stored, but LoadString reports it as
// 0 characters, as the system's lookups expect ("less than 1: not found").
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class ResourceLibrary {
 public:
  // Reads a library file (system-form path, backslashes allowed). False when
  // the file cannot be read; the library is then empty.
  bool LoadFile(const std::string& systemPath);
  // Parses a table held in memory (the executable's own built-in table).
  void LoadText(std::string_view text);
  void Clear();

  bool IsLoaded() const { return m_loaded; }
  bool Has(uint32_t id) const { return m_entries.count(id) != 0; }
  size_t Size() const { return m_entries.size(); }
  // The stored UTF-8 text, or null when the id is absent.
  const std::string* Find(uint32_t id) const;

  // LoadStringW semantics: copies at most size - 1 UTF-16 units of the text
  // and a terminator into `buffer`, returns the number of units copied
  // (without the terminator). 0 when the id is absent or empty; with a null
  // buffer or size < 1 nothing is written and 0 is returned. A surrogate
  // pair is never split by the truncation.
  int LoadStringW(uint32_t id, char16_t* buffer, int size) const;
  // LoadStringA semantics with UTF-8 as the narrow form: at most size - 1
  // bytes and a terminator, never cutting a UTF-8 sequence; returns the
  // number of bytes copied.
  int LoadStringA(uint32_t id, char* buffer, int size) const;

  const std::vector<std::string>& Errors() const { return m_errors; }
  const std::string& Path() const { return m_path; }

  // Escapes a text for the file format (the inverse of the line parser).
  static std::string Escape(std::string_view text);

 private:
  std::map<uint32_t, std::string> m_entries;
  std::vector<std::string> m_errors;
  std::string m_path;
  bool m_loaded = false;
};

}  // namespace yb
