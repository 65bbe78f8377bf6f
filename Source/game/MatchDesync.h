#pragma once
// The desync report: when two clients' (or a live run's and a replay's)
// match state hashes differ on a frame, both states' readable dumps go to
// one text file in the run folder, named after the frame, so the first
// differing line shows what went apart. Diagnostic only.
#include <cstdint>
#include <string>

class CMatchWorld;

// Writes "<folder>/desync_<frame>.txt"; the path written, empty on failure.
std::string WriteDesyncReport(const std::string& folder, uint32_t frame, uint64_t localHash, uint64_t otherHash,
                              const std::string& localDump, const std::string& otherDump);
// The same from two worlds.
std::string WriteDesyncReport(const std::string& folder, const CMatchWorld& local, const CMatchWorld& other);
// The first line where two dumps differ (1-based), 0 when they are equal.
int FirstDifferentLine(const std::string& a, const std::string& b);
