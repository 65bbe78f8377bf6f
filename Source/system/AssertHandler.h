#pragma once
// The assertion reporter. A failed engine assertion goes to the installed
// handler's BlueScreen, which for the game is ReportAssert: the assertion
// dialog, then the end of the process with exit code -1.
#include <string>

#include "Engine/app/BrelAssert.h"

// The game's handlers are engine assertion handlers.
using CAssertHandler = BrelAssert;

// Installs the game's handler (start-up, while building the system objects).
void InstallAssertHandler();
bool IsAssertHandlerInstalled();
// The installed handler, null before InstallAssertHandler.
CAssertHandler* GetAssertHandler();
// A failed assertion, as the engine reports it (BrelAssert::Fail); without
// a handler it is only logged.
void FailAssertion(const char* expression, const char* description, const char* file, const char* function,
                   unsigned line);

// "ASSERT(" expression ")\n\n" description "\n\nFile:" file "\nFunction:"
// function "\nLine:" line; a missing text adds nothing.
std::string ComposeAssertMessage(const char* expression, const char* description, const char* file,
                                 const char* function, unsigned line);
// Shows the dialog and ends the process; never returns.
[[noreturn]] void ReportAssert(const char* expression, const char* description, const char* file,
                               const char* function, unsigned line);

#define YB_ASSERT(expr, description) BREL_ASSERT(expr, description)
