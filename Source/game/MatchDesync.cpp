/*
 * Compares two state dumps and writes both to one text file, headed by the two hashes and the
 * first differing line. The overload for two worlds collects their dumps and hashes and passes
 * them to the text form. An empty path returned means the file could not be opened or closed.
 */
#include "game/MatchDesync.h"

#include <cstdio>

#include "game/MatchWorld.h"

int FirstDifferentLine(const std::string& a, const std::string& b) {
  int line = 1;
  size_t i = 0;
  for (; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return line;
    if (a[i] == '\n') ++line;
  }
  // Here one dump is the start of the other. With different lengths the answer is the line where
  // the shorter one ends: "a\n" against "a\nb" gives 2.
  return a.size() == b.size() ? 0 : line;
}

std::string WriteDesyncReport(const std::string& folder, uint32_t frame, uint64_t localHash, uint64_t otherHash,
                              const std::string& localDump, const std::string& otherDump) {
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/desync_" + std::to_string(frame) + ".txt";
  // Binary mode keeps the dumps' line ends as they are; an existing report for the same frame is
  // replaced.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return {};
  std::fprintf(f, "match state differs at frame %u\nlocal hash %016llx\nother hash %016llx\nfirst different line %d\n",
               frame, static_cast<unsigned long long>(localHash), static_cast<unsigned long long>(otherHash),
               FirstDifferentLine(localDump, otherDump));
  std::fprintf(f, "\n==== local ====\n");
  std::fwrite(localDump.data(), 1, localDump.size(), f);
  std::fprintf(f, "\n==== other ====\n");
  std::fwrite(otherDump.data(), 1, otherDump.size(), f);
  // Closing flushes the buffered bytes, so a full disk may show only here.
  const bool ok = std::fclose(f) == 0;
  return ok ? path : std::string();
}

std::string WriteDesyncReport(const std::string& folder, const CMatchWorld& local, const CMatchWorld& other) {
  std::string a, b;
  local.Dump(a);
  other.Dump(b);
  return WriteDesyncReport(folder, local.Frame(), local.Hash(), other.Hash(), a, b);
}
