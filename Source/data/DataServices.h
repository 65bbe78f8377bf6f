#pragma once
// What the data tables need of other subsystems: localized texts, the data
// root, the level of an experience value, club emblems, the sound volumes,
// local chat lines and the render window. Start-up installs the real ones;
// until then (and in tests) the built-ins below answer: the shipped English
// texts the tables use, "./Resource/1033", and no-ops. The texts and the
// data root come from the application object whenever it exists.
#include <cstdint>
#include <functional>
#include <string>

struct SDataServices {
  // Wide string-table text of an id ("" when none).
  std::function<std::u16string(int id)> GetResString;
  // The localized data root, such as "./Resource/1033".
  std::function<std::string()> GetResourceRoot;
  // Level of an experience value (the network client's level table).
  std::function<int(int64_t exp)> GetLevelByExp;
  // The packed emblem of a club the club screen knows; 0 otherwise.
  std::function<int32_t(int32_t clubId)> GetClubEmblem;
  std::function<void(int level)> SetBgmVolume;
  std::function<void(int level)> SetSeVolume;
  // A local chat line (sender, text, line kind); nothing goes to the server.
  std::function<void(const std::u16string& sender, const std::u16string& text, int kind)> ShowChatLine;
  // Re-creates the primary render window with the screen size and the
  // render options; does nothing while there is no window.
  std::function<void(int width, int height, const std::string& fsaa)> ApplyDisplayMode;
};

// The services in use; every member is set (built-ins where none was given).
const SDataServices& DataServices();
// Installs services; members left empty keep the built-ins.
void SetDataServices(const SDataServices& services);
// Back to the built-ins.
void ResetDataServices();
// The built-in English texts the tables use (map names 9001 to 9009, quest
// notices 45007 to 45016, "System" 1206).
std::u16string BuiltInDataText(int id);
