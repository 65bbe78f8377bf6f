/*
 * Packs the four version numbers given by the build into a global record that the getters take
 * apart again. LoadFileVersion must run first, since the record starts as zeros and
 * ResetFileVersion returns it there.
 */
#include "Platform/FileVersion.h"

#ifndef YB_VERSION_MAJOR
#error "the build passes the project version (YB_VERSION_MAJOR ...)"
#endif

namespace yb {

namespace {
FixedFileInfo g_info{};
}

bool LoadFileVersion() {
  FixedFileInfo info{};
  info.signature = 0xFEEF04BDu;
  info.structVersion = 0x00010000u;
  info.fileVersionMS = (static_cast<uint32_t>(YB_VERSION_MAJOR) << 16) | static_cast<uint32_t>(YB_VERSION_MINOR);
  info.fileVersionLS = (static_cast<uint32_t>(YB_VERSION_PATCH) << 16) | static_cast<uint32_t>(YB_VERSION_TWEAK);
  info.productVersionMS = info.fileVersionMS;
  info.productVersionLS = info.fileVersionLS;
  info.fileFlagsMask = 0x3F;
  info.fileOS = 0x00040004u;
  info.fileType = 1;
  g_info = info;
  return true;
}

uint16_t GetFileVersionMajor() { return static_cast<uint16_t>(g_info.fileVersionMS >> 16); }
uint16_t GetFileVersionMinor() { return static_cast<uint16_t>(g_info.fileVersionMS & 0xFFFF); }
uint16_t GetFileVersionBuild() { return static_cast<uint16_t>(g_info.fileVersionLS >> 16); }
uint16_t GetFileVersionRevision() { return static_cast<uint16_t>(g_info.fileVersionLS & 0xFFFF); }
const FixedFileInfo& GetFixedFileInfo() { return g_info; }
void ResetFileVersion() { g_info = FixedFileInfo{}; }

}  // namespace yb
