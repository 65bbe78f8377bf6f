#pragma once
// A golden hash trace as the tests keep it: the file's lines without its
// '#' comment lines and blank lines, each ended by a line feed.
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadGoldenTrace(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  std::string line;
  while (std::getline(f, line))
    if (!line.empty() && line[0] != '#') ss << line << '\n';
  return ss.str();
}
