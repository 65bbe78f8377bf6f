/*
 * Stores each character's mission control settings in an INI file, one section per setting, keyed
 * by the decimal character id.
 */
#include "mode/MissionControlConfig.h"

#include <cstring>

#include "Platform/ExeDirectory.h"
#include "Platform/ProfileFile.h"

namespace {
std::string g_testPath;
// A word's position is its type number, and the file holds the word itself, so renaming one makes
// entries already saved load as -1.
constexpr const char* kTypes[] = {"OneHandControl", "TwoHandControl", "JoyStickControl"};
std::string Key(int32_t id) { return std::to_string(id); }
}  // namespace

std::string CMissionControlConfig::GetIniPath() {
  if (!g_testPath.empty()) return g_testPath;
  char folder[260] = {};
  // With no folder the path becomes the bare file name.
  if (yb::GetExeDirectory(folder, sizeof folder) == 0) folder[0] = 0;
  std::string path = folder;
  // Adds a separator only where one is lacking: "C:/Game" gives "C:/Game/missioncontrol.ini".
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + "missioncontrol.ini";
}

void CMissionControlConfig::SetIniPathForTest(const std::string& path) { g_testPath = path; }

int CMissionControlConfig::Load(int32_t characterId) {
  char value[260] = {};
  yb::GetPrivateProfileString("Control Type", Key(characterId).c_str(), "", value, sizeof value,
                              GetIniPath().c_str());
  // The bound must match the number of words in kTypes.
  for (int i = 0; i < 3; ++i)
    if (std::strcmp(value, kTypes[i]) == 0) return i;
  return -1;
}

bool CMissionControlConfig::SaveControlType(int32_t characterId, int type) {
  // The range check also keeps the index inside kTypes.
  const char* value = type >= 0 && type <= 2 ? kTypes[type] : "";
  return yb::WritePrivateProfileString("Control Type", Key(characterId).c_str(), value, GetIniPath().c_str());
}

bool CMissionControlConfig::SaveSkipControl(int32_t characterId, bool skip) {
  yb::WritePrivateProfileString("Skip Control", Key(characterId).c_str(), skip ? "true" : "false",
                                GetIniPath().c_str());
  return true;
}
