#pragma once
// The engine's sound service: sound-effect groups (each a fixed number of
// registered sounds, optionally 3D), effect playback with 3D position and
// distance range, and background-music streams.
//
// There is no audio device headless. The service keeps the state a device
// would need (groups, sounds with their files, positions, distances, what
// plays at which volume, the open and playing music) and records every
// request in order, so callers and tests can check what was played.
//
// Handles: groups, sounds within a group and music streams are numbered
// from 0; -1 is "none". A request with an unknown handle does nothing and
// answers false (or -1). A sound's file is not read headless; registration
// only keeps its path (system form, backslashes allowed).
//
// A played effect counts as playing until it is reset, stopped or its
// group freed (no time passes for a sound headless).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Sound files from packed resources instead of the file system.
void BREL_SetSndFileFromRes(bool fromRes);
bool BREL_GetSndFileFromRes();

// Effects: master volume (0..255) of every group; the Ex form is the master
// volume that the window's focus handling also sets (BrelSound.h).
void BREL_SetSeVolAll(int volume);
int BREL_GetSeVolAll();

// Groups. A new group has 3D on (the engine default) and no capacity.
int BREL_CreateSeGroup();
bool BREL_SetSeGroup3D(int group, bool on);
// Fixes how many sounds the group holds; registration beyond it fails.
bool BREL_SetupSeGroup(int group, int capacity);
// Registers a file in the group; the sound's handle, -1 when the group is
// unknown or full, or the path empty. `name` may be null.
int BREL_RegisterSe(int group, const char* path, const char* name, int channel, int maxChannels, bool fromRes);
// The registration entry whose file argument is an untyped pointer (a
// zero-terminated path).
int BREL_RegisterSeV(int group, const void* path, const char* name, int channel, int maxChannels, bool fromRes);
bool BREL_FreeSeGroup(int group);
void BREL_FreeAllSeGroup();

// 3D parameters of one sound; applied to a device by the commit.
bool BREL_SetSe3DPos(int group, int se, float x, float y, float z);
bool BREL_SetSe3DDistance(int group, int se, float minDistance, float maxDistance);
bool BREL_CommitSe3DPara(int channel, bool deferred);

// Playback; a device scales the volume by the master volume.
bool BREL_PlaySeEx(int group, int se, uint8_t volume, bool loop, int pan, int channel);
bool BREL_IsSePlaying(int group, int se, int channel);
bool BREL_ResetSe(int group, int se, int channel);
bool BREL_StopSe(int group, int se, int channel);

// Background music. Setup fixes how many streams can be registered.
bool BREL_SetupBgm(int count);
int BREL_RegisterBgm(const char* path, const char* name, int channel);
bool BREL_OpenBgm(int bgm, bool fromRes);
bool BREL_CloseBgm(int bgm);
bool BREL_PlayBgmEx(int bgm, uint8_t volume, bool loop, int fadeIn, int channel);
bool BREL_StopBgm(int bgm);
bool BREL_ResetBgm(int bgm);
bool BREL_IsBgmPlaying(int bgm);
// The stream's own volume (0..255); a bgm of -1 is ignored.
bool BREL_SetBgmVol(int volume, int bgm);
// Stops, closes and forgets every stream.
void BREL_ReleaseBgm();

// Sound decoded elsewhere in the engine (a movie's sound track), handed on
// as it comes: interleaved 16-bit samples, 1 or 2 channels. Open gives the
// stream's handle (-1 for bad channels or rate); queued sound plays in
// order and stops with the stream's close. Headless it is only counted.
int BREL_OpenPcmStream(int channels, int rate);
bool BREL_QueuePcm(int stream, const int16_t* samples, size_t frames);
bool BREL_ClosePcmStream(int stream);
struct BrelPcmInfo {
  bool open = false;
  int channels = 0;
  int rate = 0;
  uint64_t queuedFrames = 0;
};
BrelPcmInfo BREL_GetPcmInfo(int stream);

// What the service holds, for callers that show it and for tests.
struct BrelSeInfo {
  std::string path;
  bool valid = false;
  bool playing = false;
  bool loop = false;
  int volume = 0;  // the volume of the last play request
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float minDistance = 1.0f, maxDistance = 100.0f;
};
struct BrelSeGroupInfo {
  bool valid = false;
  bool is3D = true;
  int capacity = 0;
  int count = 0;  // registered sounds
};
struct BrelBgmInfo {
  std::string path;
  bool valid = false;
  bool open = false;
  bool playing = false;
  bool loop = false;
  int volume = 255;        // the stream's own volume
  int playVolume = 0;      // the volume of the last play request
  int position = 0;        // 0 after a reset; 1 once it played
};
BrelSeGroupInfo BREL_GetSeGroupInfo(int group);
BrelSeInfo BREL_GetSeInfo(int group, int se);
BrelBgmInfo BREL_GetBgmInfo(int bgm);
int BREL_GetSeGroupCount();  // groups that exist
int BREL_GetBgmCount();      // registered streams
int BREL_GetBgmCapacity();   // from BREL_SetupBgm, 0 before

// The record of requests, in the order they were made. Only the latest
// requests are kept (a long session drops the oldest half past 8192).
enum class BrelSoundOp {
  CreateGroup, Set3D, SetupGroup, Register, FreeGroup, FreeAllGroups, SetPos, SetDistance, Commit,
  Play, Reset, Stop, SetSeVolAll,
  SetupBgm, RegisterBgm, OpenBgm, CloseBgm, PlayBgm, StopBgm, ResetBgm, SetBgmVol, ReleaseBgm,
  OpenPcm, ClosePcm  // the samples themselves go to the device's QueuePcm, not the record
};
struct BrelSoundRecord {
  BrelSoundOp op = BrelSoundOp::CreateGroup;
  int group = -1;   // group, or the stream for the music requests
  int sound = -1;
  int volume = -1;  // the volume asked for (play, volume requests)
  bool loop = false;
  bool flag = false;  // 3D on, deferred commit
  int number = 0;     // capacity, channel
  float x = 0.0f, y = 0.0f, z = 0.0f;  // position, or distance range in x, y
  std::string path;
};
const std::vector<BrelSoundRecord>& BREL_GetSoundRecords();
void BREL_ClearSoundRecords();
// Tests: drops every group, stream and record and the master volume of
// BREL_SetSeVolAll back to 255.
void BREL_ResetSoundService();

// A sound device behind the service (BrelSoundOpenAL.h). Each request that
// changed the service's state is handed on after the change, so the device
// reads the service's state (BREL_GetSeInfo, ...) for what to do. With a
// device a sound or stream stops counting as playing once it ended by
// itself. Null (the headless default): the service only records.
class BrelSoundOutput {
 public:
  virtual ~BrelSoundOutput() = default;
  virtual void Apply(const BrelSoundRecord& request) = 0;
  virtual bool IsSePlaying(int group, int se) = 0;
  virtual bool IsBgmPlaying(int bgm) = 0;
  // A PCM stream's samples (its format from BREL_GetPcmInfo); an output that
  // plays no PCM drops them (the service has counted them already).
  virtual void QueuePcm(int /*stream*/, const int16_t* /*samples*/, size_t /*frames*/) {}
};
void BREL_SetSoundOutput(BrelSoundOutput* output);
BrelSoundOutput* BREL_GetSoundOutput();
