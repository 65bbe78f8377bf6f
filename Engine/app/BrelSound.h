#pragma once
// Master volumes of the engine's sound (0..255, clamped). There is no audio
// device headless; the values are kept and read back. The effect groups
// and music streams are in BrelSoundService.h.
void BREL_SetSeVolAllEx(int volume);
void BREL_SetBgmVolAllEx(int volume);
int BREL_GetSeVolAllEx();
int BREL_GetBgmVolAllEx();
