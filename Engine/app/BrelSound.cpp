#include "Engine/app/BrelSound.h"

#include "Engine/app/BrelEngineInternal.h"

namespace {
BrelSoundState g_sound;

int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

BrelSoundEntry* Bgm(int h) {
  if (h < 0 || static_cast<size_t>(h) >= g_sound.bgm.size()) return nullptr;
  return &g_sound.bgm[static_cast<size_t>(h)];
}
BrelSoundGroup* Group(int g) {
  if (g < 0 || static_cast<size_t>(g) >= g_sound.groups.size()) return nullptr;
  return &g_sound.groups[static_cast<size_t>(g)];
}
BrelSoundEntry* Se(int g, int h) {
  BrelSoundGroup* grp = Group(g);
  if (!grp || h < 0 || static_cast<size_t>(h) >= grp->sounds.size()) return nullptr;
  return &grp->sounds[static_cast<size_t>(h)];
}
}  // namespace

namespace brel_internal {
void ResetSound() { g_sound = BrelSoundState{}; }
}  // namespace brel_internal

void BREL_SetSeVolAllEx(int volume) { g_sound.seVolAllEx = Clamp(volume); }
void BREL_SetBgmVolAllEx(int volume) { g_sound.bgmVolAllEx = Clamp(volume); }
int BREL_GetSeVolAllEx() { return g_sound.seVolAllEx; }
int BREL_GetBgmVolAllEx() { return g_sound.bgmVolAllEx; }
void BREL_SetSeVolAll(int volume) { g_sound.seVolAll = Clamp(volume); }
int BREL_GetSeVolAll() { return g_sound.seVolAll; }
void BREL_SetSndFileFromRes(bool fromResources) { g_sound.fromResources = fromResources; }

bool BREL_SetupBgm(int capacity) {
  if (capacity <= 0) return false;
  g_sound.bgmCapacity = capacity;
  return true;
}

int BREL_RegisterBgm(const char* file, const char*, int) {
  if (!file || !*file || static_cast<int>(g_sound.bgm.size()) >= g_sound.bgmCapacity) return -1;
  BrelSoundEntry e;
  e.file = file;
  g_sound.bgm.push_back(e);
  return static_cast<int>(g_sound.bgm.size() - 1);
}

bool BREL_OpenBgm(int handle, bool) {
  BrelSoundEntry* e = Bgm(handle);
  if (!e) return false;
  e->open = true;
  return true;
}

bool BREL_PlayBgmEx(int handle, uint8_t volume, bool loop, int, int) {
  BrelSoundEntry* e = Bgm(handle);
  if (!e || !e->open) return false;
  e->playing = true;
  e->loop = loop;
  e->volume = volume;
  ++e->plays;
  return true;
}

bool BREL_StopBgm(int handle) {
  BrelSoundEntry* e = Bgm(handle);
  if (!e) return false;
  e->playing = false;
  return true;
}

bool BREL_ResetBgm(int handle) { return Bgm(handle) != nullptr; }

bool BREL_SetBgmVol(int volume, int handle) {
  BrelSoundEntry* e = Bgm(handle);
  if (!e) return false;
  e->volume = Clamp(volume);
  return true;
}

void BREL_ReleaseBgm() {
  g_sound.bgm.clear();
  g_sound.bgmCapacity = 0;
}

int BREL_CreateSeGroup() {
  g_sound.groups.emplace_back();
  return static_cast<int>(g_sound.groups.size() - 1);
}

bool BREL_SetSeGroup3D(int group, bool on) {
  BrelSoundGroup* g = Group(group);
  if (!g) return false;
  g->is3D = on;
  return true;
}

bool BREL_SetupSeGroup(int group, int capacity) {
  BrelSoundGroup* g = Group(group);
  if (!g || capacity <= 0) return false;
  g->capacity = capacity;
  return true;
}

int BREL_RegisterSe(int group, const char* path, const char*, int, int, bool) {
  BrelSoundGroup* g = Group(group);
  if (!g || !path || !*path || static_cast<int>(g->sounds.size()) >= g->capacity) return -1;
  BrelSoundEntry e;
  e.file = path;
  e.open = true;
  g->sounds.push_back(e);
  return static_cast<int>(g->sounds.size() - 1);
}

bool BREL_SetSe3DPos(int group, int handle, float x, float y, float z) {
  BrelSoundEntry* e = Se(group, handle);
  if (!e) return false;
  e->pos[0] = x;
  e->pos[1] = y;
  e->pos[2] = z;
  return true;
}

bool BREL_SetSe3DDistance(int group, int handle, float minDistance, float maxDistance) {
  BrelSoundEntry* e = Se(group, handle);
  if (!e) return false;
  e->minDistance = minDistance;
  e->maxDistance = maxDistance;
  return true;
}

bool BREL_CommitSe3DPara(int group, bool) {
  if (group != -1 && !Group(group)) return false;
  ++g_sound.commits;
  return true;
}

bool BREL_PlaySeEx(int group, int handle, uint8_t volume, bool loop, int, int) {
  BrelSoundEntry* e = Se(group, handle);
  if (!e) return false;
  e->playing = true;
  e->loop = loop;
  e->volume = volume;
  ++e->plays;
  return true;
}

bool BREL_StopSe(int group, int handle) {
  BrelSoundEntry* e = Se(group, handle);
  if (!e) return false;
  e->playing = false;
  return true;
}

void BREL_FreeAllSeGroup() { g_sound.groups.clear(); }

const BrelSoundState& BREL_GetSoundState() { return g_sound; }
