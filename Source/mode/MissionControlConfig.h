#pragma once
// How the player controls the character in missions (one hand, two hands,
// joystick) and whether the guide may be skipped, remembered per character
// in "missioncontrol.ini" next to the executable. Nothing is cached: every
// call reads or writes the file.
#include <cstdint>
#include <string>

class CMissionControlConfig {
 public:
  // The executable's folder (with its last separator) + "missioncontrol.ini".
  static std::string GetIniPath();
  // Tests and tools: another file ("" goes back to the default).
  static void SetIniPathForTest(const std::string& path);

  // 0 "OneHandControl", 1 "TwoHandControl", 2 "JoyStickControl"; -1 when the
  // key is missing or holds anything else (compared exactly).
  static int Load(int32_t characterId);
  // Types other than 0..2 write an empty value (which then loads as -1).
  static bool SaveControlType(int32_t characterId, int type);
  static bool SaveSkipControl(int32_t characterId, bool skip);
};
