// Process entry of the client: the command line as one text (without the
// program name, as the start-up routine expects it), then start-up.
#include <string>

#include "system/GameStartup.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
