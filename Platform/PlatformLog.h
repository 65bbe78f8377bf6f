#pragma once
// Log lines of the platform layer. The platform sits below the engine, so it
// writes through a sink that the engine connects to its console print
// (BREL_InitForCppUser); until then lines go to standard error.
#include <functional>
#include <string>

namespace yb {

void PlatformLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Null restores the standard-error sink.
void SetPlatformLogSink(std::function<void(const std::string& line)> sink);

}  // namespace yb
