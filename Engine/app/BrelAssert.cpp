/*
 * Keeps one global handler pointer and hands each failed assertion to it, or formats the failure
 * for the console.
 */
#include "Engine/app/BrelAssert.h"

#include "Engine/app/BrelOutput.h"

namespace {
BrelAssert* g_handler = nullptr;
}  // namespace

void BrelAssert::Install(BrelAssert* handler) { g_handler = handler; }

BrelAssert* BrelAssert::Installed() { return g_handler; }

void BrelAssert::Fail(const char* expression, const char* description, const char* file, const char* function,
                      unsigned line) {
  if (g_handler) {
    g_handler->BlueScreen(expression, description, file, function, line);
    return;
  }
  // Null strings print as empty, since a null argument for %s is undefined behaviour.
  BREL_Print("ASSERT(%s) %s at %s:%u (%s)\n", expression ? expression : "", description ? description : "",
             file ? file : "", line, function ? function : "");
}
