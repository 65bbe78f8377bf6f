/*
 * Keeps two engine-wide volumes, clamped on entry, so the getters return 0 to 255 whatever was
 * set: 300 reads back as 255, -5 as 0.
 */
#include "Engine/app/BrelSound.h"

#include "Engine/app/BrelEngineInternal.h"

namespace {
int g_seVolAllEx = 255;
int g_bgmVolAllEx = 255;
int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
}  // namespace

namespace brel_internal {
void ResetSound() { g_seVolAllEx = g_bgmVolAllEx = 255; }
}  // namespace brel_internal

void BREL_SetSeVolAllEx(int volume) { g_seVolAllEx = Clamp(volume); }
void BREL_SetBgmVolAllEx(int volume) { g_bgmVolAllEx = Clamp(volume); }
int BREL_GetSeVolAllEx() { return g_seVolAllEx; }
int BREL_GetBgmVolAllEx() { return g_bgmVolAllEx; }
