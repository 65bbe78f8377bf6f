#pragma once
// Chat commands (an id and the texts that trigger it) and the club
// creation data (lists of numbers by type).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelString.h"

struct SChatCmd {
  int32_t cmd_id = 0;
  std::vector<BrelString> texts;
};

// Emptied first; "a;b;" gives the triggers a, b and "".
bool LoadChatCmd(const std::string& path, std::vector<SChatCmd>& out);
// Emptied first; "data" cut at '/', ';' and line feeds, empty tokens skipped.
bool LoadCreateClubData(const std::string& path, std::map<int32_t, std::vector<int32_t>>& out);
