#pragma once
// The engine's sound service: effect groups, background music and master
// volumes. There is no audio device headless: registrations, plays and
// volumes are kept (files are not opened), so callers get real handles and
// tests can read back what was asked (BREL_GetSoundState).
//
// Handles are small ints from 0; -1 means "none" and every call given -1
// or an unknown handle returns false (or -1) and changes nothing. Volumes
// are 0..255 (clamped).
#include <cstdint>
#include <string>
#include <vector>

// Master volumes.
void BREL_SetSeVolAllEx(int volume);
void BREL_SetBgmVolAllEx(int volume);
int BREL_GetSeVolAllEx();
int BREL_GetBgmVolAllEx();
void BREL_SetSeVolAll(int volume);
int BREL_GetSeVolAll();

// Sound files from packed resources instead of loose files (kept only).
void BREL_SetSndFileFromRes(bool fromResources);

// Background music: BREL_SetupBgm sets the table's capacity (true when
// above 0); each RegisterBgm takes one slot (-1 when full or no file).
bool BREL_SetupBgm(int capacity);
int BREL_RegisterBgm(const char* file, const char* name, int id);
bool BREL_OpenBgm(int handle, bool preload);
bool BREL_PlayBgmEx(int handle, uint8_t volume, bool loop, int startMs, int repeat);
bool BREL_StopBgm(int handle);
bool BREL_ResetBgm(int handle);
bool BREL_SetBgmVol(int volume, int handle);
// Frees every BGM slot.
void BREL_ReleaseBgm();

// Effect groups: create, optionally switch 3D off, set up the capacity,
// then register files (-1 when the group is full or unknown).
int BREL_CreateSeGroup();
bool BREL_SetSeGroup3D(int group, bool on);
bool BREL_SetupSeGroup(int group, int capacity);
int BREL_RegisterSe(int group, const char* path, const char* name, int id, int voices, bool streamed);
bool BREL_SetSe3DPos(int group, int handle, float x, float y, float z);
bool BREL_SetSe3DDistance(int group, int handle, float minDistance, float maxDistance);
// Commits the 3D parameters of a group (-1: every group).
bool BREL_CommitSe3DPara(int group, bool immediately);
bool BREL_PlaySeEx(int group, int handle, uint8_t volume, bool loop, int startMs, int repeat);
bool BREL_StopSe(int group, int handle);
void BREL_FreeAllSeGroup();

// What the service holds (tests, diagnostics).
struct BrelSoundEntry {
  std::string file;
  bool open = false;
  bool playing = false;
  bool loop = false;
  int volume = 255;
  int plays = 0;
  float pos[3] = {0, 0, 0};
  float minDistance = 0, maxDistance = 0;
};
struct BrelSoundGroup {
  bool is3D = true;
  int capacity = 0;
  std::vector<BrelSoundEntry> sounds;
};
struct BrelSoundState {
  int seVolAllEx = 255, bgmVolAllEx = 255, seVolAll = 255;
  bool fromResources = false;
  int bgmCapacity = 0;
  std::vector<BrelSoundEntry> bgm;
  std::vector<BrelSoundGroup> groups;  // freed groups are removed by FreeAll only
  int commits = 0;
};
const BrelSoundState& BREL_GetSoundState();
