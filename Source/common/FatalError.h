#pragma once
// A broken invariant: the system's fatal message box, then the process ends
// with exit code -1. Used where continuing would corrupt state.

[[noreturn]] void FatalError(const char* sourceFile, int line);
