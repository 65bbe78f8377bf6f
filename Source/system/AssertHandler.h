#pragma once
// The assertion reporter. A failed engine assertion goes to the installed
// handler's BlueScreen, which for the game is ReportAssert: the assertion
// dialog, then the end of the process with exit code -1.
#include <string>

// The engine's assertion hook: an installed handler receives every failed
// assertion.
class CAssertHandler {
 public:
  virtual ~CAssertHandler() = default;
  virtual void BlueScreen(const char* expression, const char* description, const char* file, const char* function,
                          unsigned line) = 0;
};

// Installs the game's handler (start-up, while building the system objects).
void InstallAssertHandler();
bool IsAssertHandlerInstalled();
// The installed handler, null before InstallAssertHandler.
CAssertHandler* GetAssertHandler();
// Engine code reports a failed assertion here; without a handler it is
// only logged.
void FailAssertion(const char* expression, const char* description, const char* file, const char* function,
                   unsigned line);

// "ASSERT(" expression ")\n\n" description "\n\nFile:" file "\nFunction:"
// function "\nLine:" line; a missing text adds nothing.
std::string ComposeAssertMessage(const char* expression, const char* description, const char* file,
                                 const char* function, unsigned line);
// Shows the dialog and ends the process; never returns.
[[noreturn]] void ReportAssert(const char* expression, const char* description, const char* file,
                               const char* function, unsigned line);

#define YB_ASSERT(expr, description) \
  ((expr) ? (void)0 : FailAssertion(#expr, description, __FILE__, __func__, static_cast<unsigned>(__LINE__)))
