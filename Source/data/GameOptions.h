#pragma once
// The player's six option entries and their file "KJPOption.dat": the six
// entries in index order as little-endian int32, 24 bytes, nothing else.
#include <cstdint>
#include <map>
#include <string>

#include "Engine/scene/BrelString.h"

// Fallbacks of the entries, from the game settings.
struct SOptionDefaults {
  int32_t ControlType = 0;
  int32_t GraphicShadow = 0;
  int32_t BGMSound = 5;
  int32_t SESound = 5;
  int32_t GraphicCartoonRendering = 1;
  // From SETTINGS when it exists, else the built-in values above.
  static SOptionDefaults FromSettings();
};

using RenderOptionMap = std::map<BrelString, BrelString, BrelStringLess>;

struct GameOptions {
  enum Index { CONTROL_TYPE, SHADOW, BGM_VOLUME, SE_VOLUME, RENDER_FLAGS, ANTIALIASING, COUNT };
  static constexpr const char* kFileName = "KJPOption.dat";
  static constexpr size_t kFileSize = 24;

  int32_t entries[COUNT] = {};

  // The "FSAA" text of an anti-aliasing index 0 to 4 ("off" to "8x"), null
  // outside.
  static const char* FsaaText(int32_t index);

  // Reads the file and sets the entries with their checks; sets "FSAA" in
  // `render` as the file's anti-aliasing value says. Never fails: a missing
  // file gives the defaults, a short one keeps its presets.
  void Load(const std::string& path, const SOptionDefaults& d, RenderOptionMap& render);
  // Writes the 24 bytes; false (nothing reported) when it cannot.
  bool Save(const std::string& path) const;
  // One entry with its own check; false for an index above 5. Entry 5 also
  // sets "FSAA".
  bool Set(uint32_t index, uint32_t value, const SOptionDefaults& d, RenderOptionMap& render);
  // Entry 4 only: when it has a bit of `mask`, it becomes set | (entry ^ mask).
  void ReplaceBits(int32_t index, int32_t set, int32_t mask);
  int32_t Get(int32_t index) const { return index >= 0 && index < COUNT ? entries[index] : 0; }
};
