#include "system/AssertHandler.h"

#include "Engine/app/BrelOutput.h"

namespace {
bool g_installed = false;
}

void InstallAssertHandler() { g_installed = true; }
bool IsAssertHandlerInstalled() { return g_installed; }

void ReportAssertion(const char* expression, const char* file, int line) {
  BREL_Print("Assertion failed: %s [ File:%s, Line:%d ]\n", expression ? expression : "", file ? file : "", line);
}
