/*
 * Turns a failed engine assertion into a logged text, a modal dialog and the end of the process.
 * The engine calls BlueScreen on the installed handler, which passes its arguments on to
 * ReportAssert; that composes the message once and uses it for both the log and the dialog.
 */
#include "system/AssertHandler.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"
#include "Platform/TextConvert.h"
#include "system/AssertDialog.h"

namespace {

class CGameAssertHandler : public BrelAssert {
 public:
  void BlueScreen(const char* expression, const char* description, const char* file, const char* function,
                  unsigned line) override {
    ReportAssert(expression, description, file, function, line);
  }
};

}  // namespace

void InstallAssertHandler() {
  // A function-local static lives until the process exits, so the pointer given to the engine
  // stays valid, and a second call installs the same object again.
  static CGameAssertHandler handler;
  BrelAssert::Install(&handler);
}

bool IsAssertHandlerInstalled() { return BrelAssert::Installed() != nullptr; }
CAssertHandler* GetAssertHandler() { return BrelAssert::Installed(); }

void FailAssertion(const char* expression, const char* description, const char* file, const char* function,
                   unsigned line) {
  BrelAssert::Fail(expression, description, file, function, line);
}

std::string ComposeAssertMessage(const char* expression, const char* description, const char* file,
                                 const char* function, unsigned line) {
  // Appending a null pointer to a std::string is undefined, so a null text becomes an empty one.
  auto s = [](const char* t) { return t ? t : ""; };
  std::string m = "ASSERT(";
  m += s(expression);
  m += ")\n\n";
  m += s(description);
  m += "\n\nFile:";
  m += s(file);
  m += "\nFunction:";
  m += s(function);
  m += "\nLine:";
  m += std::to_string(line);
  return m;
}

void ReportAssert(const char* expression, const char* description, const char* file, const char* function,
                  unsigned line) {
  const std::string message = ComposeAssertMessage(expression, description, file, function, line);
  BREL_Print("%s\n", message.c_str());
  CAssertDialog dialog;
  dialog.SetMessage(yb::Utf8ToUtf16(message));
  BREL_SetCursorShow(true);
  dialog.DoModal();
  BREL_SetCursorShow(false);
  // Nothing survives a failed assertion; the state is not to be trusted, so
  // no destructors run.
  std::fflush(nullptr);
  // _Exit need not flush open streams, so fflush has to come first.
  std::_Exit(-1);
}
