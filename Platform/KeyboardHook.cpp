/*
 * Refuses every hook request: installing returns null and removing returns false.
 */
#include "Platform/KeyboardHook.h"

namespace yb {

void* InstallLowLevelKeyboardHook(KeyboardHookProc) { return nullptr; }
bool RemoveLowLevelKeyboardHook(void*) { return false; }

}  // namespace yb
