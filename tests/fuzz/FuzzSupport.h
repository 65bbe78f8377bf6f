#pragma once
// Shared by the fuzz harnesses: quiet output, and packing of fuzz bytes
// into well-formed packages so that inputs reach past the checksum.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/transport/NetBuffer.h"

namespace fuzz {

// Silences message boxes, prints and the library's console lines, and
// installs do-nothing handlers so that decoders run to their handler call.
void Quiet();

// The first input byte chooses the shape: even -> the rest is raw stream
// bytes; odd -> the rest is split into message bodies (by the following
// length bytes) that are packed into proper packages, with a few fields
// left to the fuzzer.
void BuildStream(const uint8_t* data, size_t size, CNetBuffer& out);

// A scratch folder of this process, made once and removed at exit: the
// readers of files get the fuzz bytes as a file in it.
const std::string& ScratchDir();
// Writes the bytes to `path` (parent folders made); false on failure.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size);
void RemoveFile(const std::string& path);

}  // namespace fuzz
