#pragma once
// The widget names a layout's manifest lists: "widget a, b (note)" lines,
// every name before the note.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> ManifestWidgets(const std::filesystem::path& file) {
  std::vector<std::string> names;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("widget ", 0) != 0) continue;
    std::istringstream words(line.substr(7));
    std::string name;
    while (words >> name && name[0] != '(') {
      if (name.back() == ',') name.pop_back();
      names.push_back(name);
    }
  }
  return names;
}
