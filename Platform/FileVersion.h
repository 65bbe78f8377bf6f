#pragma once
// The executable's file version. It comes from the build (the CMake project
// version, compiled into the platform library) rather than a version
// resource, in the 52-byte fixed file information record the system's texts
// read: the most significant part holds major (high word) and minor (low
// word), the least significant part build and revision.
#include <cstdint>

namespace yb {

struct FixedFileInfo {
  uint32_t signature;         // 0xFEEF04BD once loaded
  uint32_t structVersion;     // 0x00010000
  uint32_t fileVersionMS;
  uint32_t fileVersionLS;
  uint32_t productVersionMS;
  uint32_t productVersionLS;
  uint32_t fileFlagsMask;
  uint32_t fileFlags;
  uint32_t fileOS;            // 0x00040004 (32-bit NT), as the record always said
  uint32_t fileType;          // 1: application
  uint32_t fileSubtype;
  uint32_t fileDateMS;
  uint32_t fileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 52, "the fixed file information record is 52 bytes");

// Reads the version record (all zero until this is called).
bool LoadFileVersion();
uint16_t GetFileVersionMajor();
uint16_t GetFileVersionMinor();
uint16_t GetFileVersionBuild();
uint16_t GetFileVersionRevision();
const FixedFileInfo& GetFixedFileInfo();
// Tests: back to the all-zero record of an unloaded version.
void ResetFileVersion();

}  // namespace yb
