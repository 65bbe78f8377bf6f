/*
 * Keeps six player options in one integer array and moves them between memory and a small binary
 * file. Loading and setting both check incoming values, falling back to caller-supplied defaults
 * or to 0, and pass the anti-aliasing choice on as text in the caller's render map. Saving writes
 * the array as it stands, so the checks happen on the way in.
 */
#include "data/GameOptions.h"

#include <cstdio>
#include <cstring>

#include "Platform/ByteOrder.h"
#include "Platform/PlatformPath.h"
#include "data/GameSetting.h"

SOptionDefaults SOptionDefaults::FromSettings() {
  SOptionDefaults d;
  // SETTINGS dereferences this pointer, so without the object the member initialisers stand.
  if (g_pGameSetting) {
    d.ControlType = static_cast<int32_t>(SETTINGS.ControlType);
    d.GraphicShadow = static_cast<int32_t>(SETTINGS.GraphicShadow);
    d.BGMSound = static_cast<int32_t>(SETTINGS.BGMSound);
    d.SESound = static_cast<int32_t>(SETTINGS.SESound);
    d.GraphicCartoonRendering = static_cast<int32_t>(SETTINGS.GraphicCartoonRendering);
  }
  return d;
}

const char* GameOptions::FsaaText(int32_t index) {
  static const char* const kTexts[5] = {"off", "2x", "4x", "6x", "8x"};
  return index >= 0 && index < 5 ? kTexts[index] : nullptr;
}

void GameOptions::Load(const std::string& path, const SOptionDefaults& d, RenderOptionMap& render) {
  FILE* f = std::fopen(yb::ToNativePath(path).c_str(), "rb");
  if (!f) {
    entries[CONTROL_TYPE] = d.ControlType;
    entries[SHADOW] = 0;
    entries[BGM_VOLUME] = d.BGMSound;
    entries[SE_VOLUME] = d.SESound;
    entries[RENDER_FLAGS] = 0;
    entries[ANTIALIASING] = 0;
    render["FSAA"] = "off";
    return;
  }
  // Entries a short file lacks keep these presets: -1 fails the control type check and brings in
  // its default, while 0 passes the other checks. A 10-byte file yields two items, so v[2] to v[5]
  // stay 0.
  int32_t v[COUNT] = {-1, 0, 0, 0, 0, 0};
  unsigned char bytes[kFileSize];
  const size_t got = std::fread(bytes, 4, COUNT, f);  // whole items only
  std::fclose(f);
  for (size_t i = 0; i < got; ++i) v[i] = yb::LoadLE<int32_t>(bytes + 4 * i);

  entries[CONTROL_TYPE] = (v[0] == 0 || v[0] == 1) ? v[0] : d.ControlType;
  entries[SHADOW] = v[1] >= 0 ? v[1] : d.GraphicShadow;
  entries[BGM_VOLUME] = (v[2] >= 0 && v[2] <= 9) ? v[2] : d.BGMSound;
  entries[SE_VOLUME] = (v[3] >= 0 && v[3] <= 9) ? v[3] : d.SESound;
  // The mask applies to the fallback too: 7 becomes 3, and -1 with a default of 1 gives 1.
  entries[RENDER_FLAGS] = (v[4] >= 0 ? v[4] : d.GraphicCartoonRendering) & 3;
  // A null text doubles as the range check; the map's "FSAA" is then left untouched.
  if (const char* fsaa = FsaaText(v[5])) {
    entries[ANTIALIASING] = v[5];
    render["FSAA"] = fsaa;
  } else {
    entries[ANTIALIASING] = 0;
  }
}

bool GameOptions::Save(const std::string& path) const {
  const std::string native = yb::ToNativePath(path);
  unsigned char bytes[kFileSize];
  for (int i = 0; i < COUNT; ++i) yb::StoreLE<int32_t>(bytes + 4 * i, entries[i]);
  // A file that holds these bytes already stays as it is: truncating and
  // rewriting it costs the file system far more than reading it.
  if (FILE* old = std::fopen(native.c_str(), "rb")) {
    // The spare byte exposes a longer file: n becomes 25 and the comparison fails.
    unsigned char was[kFileSize + 1];
    const size_t n = std::fread(was, 1, sizeof was, old);
    std::fclose(old);
    if (n == kFileSize && std::memcmp(was, bytes, kFileSize) == 0) return true;
  }
  FILE* f = std::fopen(native.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes, 1, kFileSize, f) == kFileSize;
  // Closing comes first so that it happens even after a short write; it also flushes, so a late
  // write error shows here.
  return std::fclose(f) == 0 && ok;
}

// True means the index exists, even if the value was replaced: volume 12 stores the default. A
// negative number converted to unsigned is huge and fails the upper bounds.
bool GameOptions::Set(uint32_t index, uint32_t value, const SOptionDefaults& d, RenderOptionMap& render) {
  switch (index) {
    case CONTROL_TYPE: entries[0] = value < 2 ? int32_t(value) : d.ControlType; return true;
    case SHADOW: entries[1] = int32_t(value); return true;
    case BGM_VOLUME: entries[2] = value < 10 ? int32_t(value) : d.BGMSound; return true;
    case SE_VOLUME: entries[3] = value < 10 ? int32_t(value) : d.SESound; return true;
    case RENDER_FLAGS: entries[4] = int32_t(value & 3); return true;
    case ANTIALIASING:
      entries[5] = value < 5 ? int32_t(value) : 0;
      if (value < 5) render["FSAA"] = FsaaText(int32_t(value));
      return true;
    default: return false;
  }
}

void GameOptions::ReplaceBits(int32_t index, int32_t set, int32_t mask) {
  if (index != RENDER_FLAGS || (entries[RENDER_FLAGS] & mask) == 0) return;
  // With a one-bit mask the XOR clears that bit, known to be set: entry 3, set 0, mask 1 gives 2.
  entries[RENDER_FLAGS] = set | (entries[RENDER_FLAGS] ^ mask);
}
