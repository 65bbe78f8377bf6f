/*
 * Holds the one installed hooks pointer without owning it; setting nullptr uninstalls it.
 */
#include "common/SystemHooks.h"

namespace {

ISystemHooks* g_hooks = nullptr;

}  // namespace

ISystemHooks* SystemHooks() { return g_hooks; }
void SetSystemHooks(ISystemHooks* hooks) { g_hooks = hooks; }
