#pragma once
// Where the GUI library's own log lines go: the host derives a printer and
// hands it to InitSystem. Without one, lines go to the engine console.
#include <string>

namespace BRELGUIX {

class CPrinter {
 public:
  virtual ~CPrinter() = default;
  virtual void BeginBatch() {}
  virtual void Print(const std::string& line) = 0;
  virtual void EndBatch() {}
};

}  // namespace BRELGUIX

namespace BRELGUI {
// One log line of the GUI library (printf-style, no trailing newline needed).
void GuiLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetGuiPrinter(BRELGUIX::CPrinter* printer);
}  // namespace BRELGUI
