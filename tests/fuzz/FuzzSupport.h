#pragma once
// Shared by the fuzz harnesses: quiet output, and packing of fuzz bytes
// into well-formed packages so that inputs reach past the checksum.
#include <cstddef>
#include <cstdint>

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

}  // namespace fuzz
