/*
 * Keeps the state of effect groups, music and PCM streams, and passes changes on to one optional
 * device. A typical call logs its request, looks up its target, changes the state in S() and then
 * calls Out; the state must change before Out, because the device reads it back while handling the
 * request. Groups, sounds and streams are known by their index in a vector. There is no lock here,
 * so callers must not let calls overlap.
 */
#include "Engine/app/BrelSoundService.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxRecords = 8192;

struct Sound {
  BrelSeInfo info;
};
// A freed group stays in the vector with `valid` false, so the ids of the groups after it do not
// shift.
struct Group {
  bool valid = true;
  bool is3D = true;
  int capacity = 0;
  std::vector<Sound> sounds;
};
struct Stream {
  BrelBgmInfo info;
};

struct Service {
  bool fromRes = false;
  int seVolume = 255;
  std::vector<Group> groups;
  std::vector<Stream> streams;
  int bgmCapacity = 0;
  std::vector<BrelPcmInfo> pcm;
  std::vector<BrelSoundRecord> records;
};

// A function-local static is built on first use, so the service can be called before main without
// depending on the order of static initialisation.
Service& S() {
  static Service s;
  return s;
}

BrelSoundOutput*& Output() {
  static BrelSoundOutput* out = nullptr;
  return out;
}

// A request that changed the service's state goes on to the device.
void Out(const BrelSoundRecord& r) {
  if (BrelSoundOutput* o = Output()) o->Apply(r);
}

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

void Record(BrelSoundRecord r) {
  auto& rec = S().records;
  // A full log drops its oldest 4096 records at once, so the costly shift of the vector comes once
  // in 4096 requests and not on each. An index into the log is therefore not a lasting name for a
  // record.
  if (rec.size() >= kMaxRecords) rec.erase(rec.begin(), rec.begin() + static_cast<long>(kMaxRecords / 2));
  rec.push_back(std::move(r));
}

BrelSoundRecord Op(BrelSoundOp op, int group = -1, int sound = -1) {
  BrelSoundRecord r;
  r.op = op;
  r.group = group;
  r.sound = sound;
  return r;
}

// The pointer leads into the vector, so it must not be kept across a call that adds or clears
// groups.
Group* FindGroup(int group) {
  auto& g = S().groups;
  if (group < 0 || group >= static_cast<int>(g.size()) || !g[size_t(group)].valid) return nullptr;
  return &g[size_t(group)];
}

Sound* FindSound(int group, int se) {
  Group* g = FindGroup(group);
  if (!g || se < 0 || se >= static_cast<int>(g->sounds.size())) return nullptr;
  return &g->sounds[size_t(se)];
}

Stream* FindStream(int bgm) {
  auto& s = S().streams;
  if (bgm < 0 || bgm >= static_cast<int>(s.size())) return nullptr;
  return &s[size_t(bgm)];
}

// Records a music request, then applies it to its stream; false when the
// stream does not exist (the request is recorded all the same).
template <typename Change>
bool OnStream(const BrelSoundRecord& request, int bgm, Change change) {
  Record(request);
  Stream* s = FindStream(bgm);
  if (!s) return false;
  change(s->info);
  Out(request);
  return true;
}

}  // namespace

void BREL_SetSndFileFromRes(bool fromRes) { S().fromRes = fromRes; }
bool BREL_GetSndFileFromRes() { return S().fromRes; }

void BREL_SetSeVolAll(int volume) {
  S().seVolume = Clamp255(volume);
  BrelSoundRecord r = Op(BrelSoundOp::SetSeVolAll);
  // The log and the request keep the volume as asked, while the state holds the clamped one: 300
  // is logged as 300 but plays as 255.
  r.volume = volume;
  Record(r);
  Out(r);
}
int BREL_GetSeVolAll() { return S().seVolume; }

int BREL_CreateSeGroup() {
  // A freed group's id is given out again: the groups made per match do
  // not add a slot each for the life of the process.
  auto& groups = S().groups;
  int id = -1;
  for (size_t i = 0; i < groups.size() && id < 0; ++i)
    if (!groups[i].valid) id = static_cast<int>(i);
  if (id < 0) {
    groups.emplace_back();
    id = static_cast<int>(groups.size()) - 1;
  } else {
    // A whole new Group replaces the freed one, so its 3D flag and capacity do not carry over to
    // the new owner.
    groups[size_t(id)] = Group();
  }
  Record(Op(BrelSoundOp::CreateGroup, id));
  Out(Op(BrelSoundOp::CreateGroup, id));
  return id;
}

bool BREL_SetSeGroup3D(int group, bool on) {
  BrelSoundRecord r = Op(BrelSoundOp::Set3D, group);
  r.flag = on;
  // Logged before the lookup, so a request for an unknown group still shows up in the records.
  Record(r);
  Group* g = FindGroup(group);
  if (!g) return false;
  g->is3D = on;
  Out(r);
  return true;
}

// A new group has capacity 0 and takes no sounds until this is called. Lowering the capacity drops
// the sounds with the highest ids: from five sounds, a capacity of 3 keeps 0, 1 and 2.
bool BREL_SetupSeGroup(int group, int capacity) {
  BrelSoundRecord r = Op(BrelSoundOp::SetupGroup, group);
  r.number = capacity;
  Record(r);
  Group* g = FindGroup(group);
  if (!g || capacity < 0) return false;
  g->capacity = capacity;
  if (static_cast<int>(g->sounds.size()) > capacity) g->sounds.resize(size_t(capacity));
  Out(r);
  return true;
}

// Ids count up from 0 within the group. The request is logged after the lookup here, so that its
// record can hold the new id; a refused one, such as an empty path or a full group, is logged with
// sound -1.
int BREL_RegisterSe(int group, const char* path, const char* /*name*/, int channel, int /*maxChannels*/,
                    bool /*fromRes*/) {
  BrelSoundRecord r = Op(BrelSoundOp::Register, group);
  r.number = channel;
  r.path = path ? path : "";
  Group* g = FindGroup(group);
  if (!g || !path || !*path || static_cast<int>(g->sounds.size()) >= g->capacity) {
    Record(r);
    return -1;
  }
  Sound s;
  s.info.valid = true;
  s.info.path = path;
  g->sounds.push_back(s);
  r.sound = static_cast<int>(g->sounds.size()) - 1;
  Record(r);
  Out(r);
  return r.sound;
}

int BREL_RegisterSeV(int group, const void* path, const char* name, int channel, int maxChannels, bool fromRes) {
  return BREL_RegisterSe(group, static_cast<const char*>(path), name, channel, maxChannels, fromRes);
}

// The slot is kept for BREL_CreateSeGroup to hand out again. The device drops the group's voices
// on this request, so a later group with the same id does not inherit them.
bool BREL_FreeSeGroup(int group) {
  Record(Op(BrelSoundOp::FreeGroup, group));
  Group* g = FindGroup(group);
  if (!g) return false;
  g->valid = false;
  g->sounds.clear();
  Out(Op(BrelSoundOp::FreeGroup, group));
  return true;
}

void BREL_FreeAllSeGroup() {
  Record(Op(BrelSoundOp::FreeAllGroups));
  // Unlike freeing groups one by one, this removes the slots too, so ids start again from 0.
  S().groups.clear();
  Out(Op(BrelSoundOp::FreeAllGroups));
}

bool BREL_SetSe3DPos(int group, int se, float x, float y, float z) {
  BrelSoundRecord r = Op(BrelSoundOp::SetPos, group, se);
  r.x = x;
  r.y = y;
  r.z = z;
  Record(r);
  Sound* s = FindSound(group, se);
  if (!s) return false;
  s->info.x = x;
  s->info.y = y;
  s->info.z = z;
  Out(r);
  return true;
}

bool BREL_SetSe3DDistance(int group, int se, float minDistance, float maxDistance) {
  BrelSoundRecord r = Op(BrelSoundOp::SetDistance, group, se);
  // The record has no fields of its own for distances: x holds the minimum and y the maximum.
  r.x = minDistance;
  r.y = maxDistance;
  Record(r);
  Sound* s = FindSound(group, se);
  if (!s) return false;
  s->info.minDistance = minDistance;
  s->info.maxDistance = maxDistance;
  Out(r);
  return true;
}

bool BREL_CommitSe3DPara(int channel, bool deferred) {
  BrelSoundRecord r = Op(BrelSoundOp::Commit);
  r.number = channel;
  r.flag = deferred;
  Record(r);
  Out(r);
  return true;
}

bool BREL_PlaySeEx(int group, int se, uint8_t volume, bool loop, int /*pan*/, int channel) {
  BrelSoundRecord r = Op(BrelSoundOp::Play, group, se);
  r.volume = volume;
  r.loop = loop;
  r.number = channel;
  Sound* s = FindSound(group, se);
  // The log gets the position the sound had when it was played; an unknown sound is logged without
  // one.
  if (s) {
    r.x = s->info.x;
    r.y = s->info.y;
    r.z = s->info.z;
  }
  Record(r);
  if (!s) return false;
  s->info.playing = true;
  s->info.loop = loop;
  s->info.volume = volume;
  Out(r);
  return true;
}

// With no device nothing reports the end of a sound, so it counts as playing until it is stopped
// or reset. With one, a false answer clears the flag, and the device is not asked again until the
// next play.
bool BREL_IsSePlaying(int group, int se, int /*channel*/) {
  Sound* s = FindSound(group, se);
  if (!s || !s->info.playing) return false;
  // A device knows when a sound has ended by itself.
  if (BrelSoundOutput* o = Output(); o && !o->IsSePlaying(group, se)) s->info.playing = false;
  return s->info.playing;
}

bool BREL_ResetSe(int group, int se, int channel) {
  BrelSoundRecord r = Op(BrelSoundOp::Reset, group, se);
  r.number = channel;
  Record(r);
  Sound* s = FindSound(group, se);
  if (!s) return false;
  s->info.playing = false;
  Out(r);
  return true;
}

bool BREL_StopSe(int group, int se, int channel) {
  BrelSoundRecord r = Op(BrelSoundOp::Stop, group, se);
  r.number = channel;
  Record(r);
  Sound* s = FindSound(group, se);
  if (!s) return false;
  s->info.playing = false;
  Out(r);
  return true;
}

// Sets how many streams may be registered. Lowering it keeps those already there and only refuses
// new ones, and the device is not told.
bool BREL_SetupBgm(int count) {
  BrelSoundRecord r = Op(BrelSoundOp::SetupBgm);
  r.number = count;
  Record(r);
  if (count < 0) return false;
  S().bgmCapacity = count;
  return true;
}

// BREL_SetupBgm must come first, since the capacity starts at 0. As with effects, the record is
// made late so that it can carry the new id, here in `group`.
int BREL_RegisterBgm(const char* path, const char* /*name*/, int channel) {
  BrelSoundRecord r = Op(BrelSoundOp::RegisterBgm);
  r.path = path ? path : "";
  r.number = channel;
  auto& streams = S().streams;
  if (!path || !*path || static_cast<int>(streams.size()) >= S().bgmCapacity) {
    Record(r);
    return -1;
  }
  Stream s;
  s.info.valid = true;
  s.info.path = path;
  streams.push_back(s);
  r.group = static_cast<int>(streams.size()) - 1;
  Record(r);
  Out(r);
  return r.group;
}

bool BREL_OpenBgm(int bgm, bool /*fromRes*/) {
  return OnStream(Op(BrelSoundOp::OpenBgm, bgm), bgm, [](auto& info) { info.open = true; });
}

bool BREL_CloseBgm(int bgm) {
  return OnStream(Op(BrelSoundOp::CloseBgm, bgm), bgm, [](auto& info) {
    info.open = false;
    info.playing = false;
  });
}

bool BREL_PlayBgmEx(int bgm, uint8_t volume, bool loop, int /*fadeIn*/, int channel) {
  BrelSoundRecord r = Op(BrelSoundOp::PlayBgm, bgm);
  r.volume = volume;
  r.loop = loop;
  r.number = channel;
  return OnStream(r, bgm, [&](auto& info) {
    info.playing = true;
    info.loop = loop;
    info.playVolume = volume;
    // Nothing here advances the position: it is 1 after a play and 0 after a reset.
    info.position = 1;
  });
}

bool BREL_StopBgm(int bgm) {
  return OnStream(Op(BrelSoundOp::StopBgm, bgm), bgm, [](auto& info) { info.playing = false; });
}

// Leaves `playing` as it was, which fits the device: a stream that is playing starts over from the
// beginning.
bool BREL_ResetBgm(int bgm) {
  return OnStream(Op(BrelSoundOp::ResetBgm, bgm), bgm, [](auto& info) { info.position = 0; });
}

bool BREL_IsBgmPlaying(int bgm) {
  Stream* s = FindStream(bgm);
  if (!s || !s->info.playing) return false;
  if (BrelSoundOutput* o = Output(); o && !o->IsBgmPlaying(bgm)) s->info.playing = false;
  return s->info.playing;
}

bool BREL_SetBgmVol(int volume, int bgm) {
  BrelSoundRecord r = Op(BrelSoundOp::SetBgmVol, bgm);
  r.volume = volume;
  return OnStream(r, bgm, [&](auto& info) { info.volume = Clamp255(volume); });
}

void BREL_ReleaseBgm() {
  Record(Op(BrelSoundOp::ReleaseBgm));
  S().streams.clear();
  // With the capacity back at 0, music must be set up again before more can be registered.
  S().bgmCapacity = 0;
  Out(Op(BrelSoundOp::ReleaseBgm));
}

// Channel counts other than 1 or 2 and rates outside 1000..384000 are refused without a record.
// The lowest closed handle is taken first: with 0 and 2 open and 1 closed, the next stream is 1.
int BREL_OpenPcmStream(int channels, int rate) {
  if ((channels != 1 && channels != 2) || rate < 1000 || rate > 384000) return -1;
  auto& list = S().pcm;
  size_t i = 0;
  while (i < list.size() && list[i].open) ++i;  // closed handles are reused
  if (i == list.size()) list.emplace_back();
  list[i] = BrelPcmInfo{true, channels, rate, 0};
  BrelSoundRecord r = Op(BrelSoundOp::OpenPcm, static_cast<int>(i));
  r.number = channels;
  // The sample rate travels in `volume`, where the device's OpenPcm case looks for it.
  r.volume = rate;
  Record(r);
  Out(r);
  return static_cast<int>(i);
}

// An empty block on an open stream succeeds and changes nothing. Blocks are counted in
// queuedFrames but not logged, so a long movie does not push other requests out of the records.
bool BREL_QueuePcm(int stream, const int16_t* samples, size_t frames) {
  auto& list = S().pcm;
  if (stream < 0 || static_cast<size_t>(stream) >= list.size() || !list[static_cast<size_t>(stream)].open) return false;
  if (!samples || frames == 0) return true;
  list[static_cast<size_t>(stream)].queuedFrames += frames;
  if (BrelSoundOutput* o = Output()) o->QueuePcm(stream, samples, frames);
  return true;
}

bool BREL_ClosePcmStream(int stream) {
  auto& list = S().pcm;
  if (stream < 0 || static_cast<size_t>(stream) >= list.size() || !list[static_cast<size_t>(stream)].open) return false;
  // Only the flag changes, so BREL_GetPcmInfo still gives the queued frame count until the handle
  // is reused.
  list[static_cast<size_t>(stream)].open = false;
  const BrelSoundRecord r = Op(BrelSoundOp::ClosePcm, stream);
  Record(r);
  Out(r);
  return true;
}

BrelPcmInfo BREL_GetPcmInfo(int stream) {
  const auto& list = S().pcm;
  if (stream < 0 || static_cast<size_t>(stream) >= list.size()) return {};
  return list[static_cast<size_t>(stream)];
}

BrelSeGroupInfo BREL_GetSeGroupInfo(int group) {
  BrelSeGroupInfo out;
  if (Group* g = FindGroup(group)) {
    out.valid = true;
    out.is3D = g->is3D;
    out.capacity = g->capacity;
    out.count = static_cast<int>(g->sounds.size());
  }
  return out;
}

BrelSeInfo BREL_GetSeInfo(int group, int se) {
  Sound* s = FindSound(group, se);
  return s ? s->info : BrelSeInfo{};
}

BrelBgmInfo BREL_GetBgmInfo(int bgm) {
  Stream* s = FindStream(bgm);
  return s ? s->info : BrelBgmInfo{};
}

// Freed slots are left out, so this can be lower than the highest group id in use: with group 0
// freed and 1 live, it gives 1.
int BREL_GetSeGroupCount() {
  return static_cast<int>(std::count_if(S().groups.begin(), S().groups.end(), [](const Group& g) { return g.valid; }));
}
int BREL_GetBgmCount() { return static_cast<int>(S().streams.size()); }
int BREL_GetBgmCapacity() { return S().bgmCapacity; }

const std::vector<BrelSoundRecord>& BREL_GetSoundRecords() { return S().records; }
void BREL_ClearSoundRecords() { S().records.clear(); }

// The output pointer lives outside Service and so survives the reset. The two requests go to the
// device without Record, which leaves the log empty.
void BREL_ResetSoundService() {
  S() = Service{};
  Out(Op(BrelSoundOp::FreeAllGroups));
  Out(Op(BrelSoundOp::ReleaseBgm));
}

// The pointer is only borrowed: the output must outlive its use here, or be replaced with null
// before it is destroyed.
void BREL_SetSoundOutput(BrelSoundOutput* output) { Output() = output; }
BrelSoundOutput* BREL_GetSoundOutput() { return Output(); }
