#pragma once
// The low-level keyboard hook that swallows the Windows keys and the task
// switch chords. No system-wide keyboard hook exists here: Install reports
// failure (a null handle) honestly, and the procedure is only kept so a
// windowed input source could feed it later.
namespace yb {

using KeyboardHookProc = long (*)(int code, unsigned message, const void* record);

// Null: no hook installed (always, headless).
void* InstallLowLevelKeyboardHook(KeyboardHookProc proc);
// False for a null or unknown handle.
bool RemoveLowLevelKeyboardHook(void* handle);

}  // namespace yb
