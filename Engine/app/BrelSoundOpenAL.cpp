/*
 * Turns the sound service's requests into OpenAL calls. Apply gets a request after the service has
 * updated its own state, and reads volumes, paths and positions back through the BREL_Get
 * functions. Effects are decoded whole on first play and kept; music is read block by block into a
 * queue that Pump refills; PCM blocks are queued as they come. m_mutex guards the maps, since Pump
 * may run on its own thread: the voice, stream and PCM helpers expect it held, and the public
 * methods that take it must not be called with it held.
 */
#include "Engine/app/BrelSoundOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSound.h"

namespace {

// Four blocks of 8192 frames last about 0.74 s at 44.1 kHz (32768 / 44100), many times the 20 ms
// between refills.
constexpr int kStreamBuffers = 4;
constexpr sf_count_t kStreamFrames = 8192;
// A decoded sound effect: at most 8 channels and 16 Mi samples (32 MiB,
// about three minutes of stereo at 44.1 kHz).
constexpr int kMaxSoundChannels = 8;
constexpr sf_count_t kMaxSoundSamples = sf_count_t{1} << 24;

// Backslashes separate directories only on Windows; with forward slashes sf_open finds the file on
// other systems too.
std::string SystemPath(std::string p) {
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

// Each factor is divided by 255 and the three are multiplied: 128, 255 and 128 give about 0.25,
// and a single zero gives silence.
float Gain(int volume, int master, int masterEx) {
  return static_cast<float>(volume) / 255.0f * static_cast<float>(master) / 255.0f *
         static_cast<float>(masterEx) / 255.0f;
}

}  // namespace

// On false `seconds` keeps its old value. A frame holds one sample for each channel, so the
// channel count plays no part: 441000 frames at 44100 are 10 seconds, mono or stereo.
bool BrelSoundFileSeconds(const std::string& path, double& seconds) {
  SF_INFO info{};
  SNDFILE* f = sf_open(SystemPath(path).c_str(), SFM_READ, &info);
  if (!f) return false;
  sf_close(f);
  if (info.frames <= 0 || info.samplerate <= 0 || info.channels <= 0) return false;
  seconds = static_cast<double>(info.frames) / info.samplerate;
  return true;
}

// The output arguments change only on success. The length check divides the bound by the channel
// count instead of multiplying the frame count, which a large header value could overflow; stereo
// may have 16777216 / 2 = 8388608 frames.
bool BrelDecodeSoundFile(const std::string& path, bool mono, std::vector<short>& pcm, int& channels, int& rate) {
  SF_INFO info{};
  SNDFILE* f = sf_open(SystemPath(path).c_str(), SFM_READ, &info);
  if (!f) return false;
  // The length comes from the file's header (a compressed file's is only
  // its word): a sound effect longer than the bound is refused before its
  // samples are allocated.
  if (info.channels <= 0 || info.channels > kMaxSoundChannels || info.frames <= 0 ||
      info.frames > kMaxSoundSamples / info.channels) {
    sf_close(f);
    return false;
  }
  std::vector<short> all(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_short(f, all.data(), info.frames);
  sf_close(f);
  if (got <= 0 || info.channels <= 0) return false;
  // The file may hold fewer frames than its header promised; cutting to what was read keeps a tail
  // of zeros from being played.
  all.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  rate = info.samplerate;
  if (mono && info.channels > 1) {
    pcm.resize(static_cast<size_t>(got));
    for (sf_count_t i = 0; i < got; ++i) {
      // Channels are averaged, so the result stays within 16 bits: 1000 and 3000 give 2000. The
      // int holds the sum of eight samples without overflow.
      int sum = 0;
      for (int c = 0; c < info.channels; ++c) sum += all[static_cast<size_t>(i * info.channels + c)];
      pcm[static_cast<size_t>(i)] = static_cast<short>(sum / info.channels);
    }
    channels = 1;
  } else {
    pcm = std::move(all);
    channels = std::min(info.channels, 2);
    if (info.channels > 2) {  // more than stereo: keep the first two
      std::vector<short> two(static_cast<size_t>(got) * 2);
      for (sf_count_t i = 0; i < got; ++i)
        for (int c = 0; c < 2; ++c)
          two[static_cast<size_t>(i * 2 + c)] = pcm[static_cast<size_t>(i * info.channels + c)];
      pcm = std::move(two);
    }
  }
  return true;
}


// One effect's source and its decoded samples. `failed` keeps an undecodable file from being tried
// and logged again on each play; `mono` tells how the samples were decoded, so that a change of
// the group's 3D flag is noticed.
struct BrelSoundOpenAL::Voice {
  ALuint source = 0;
  ALuint buffer = 0;
  bool loaded = false;
  bool failed = false;
  bool mono = false;
};

// One open music file with its queue. `playing` is what IsBgmPlaying reports and what lets Pump
// serve the stream. It can outlast `ended`, because queued blocks still sound after the file has
// run out.
struct BrelSoundOpenAL::Stream {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  ALuint source = 0;
  ALuint buffers[kStreamBuffers] = {};
  bool loop = false;
  bool playing = false;
  bool ended = false;  // the file ran out (no loop)
  std::vector<short> chunk;
};

// One source per PCM stream; each queued block is a buffer of its own,
// deleted once played.
struct BrelSoundOpenAL::PcmVoice {
  ALuint source = 0;
  int channels = 1;
  int rate = 0;
  std::vector<ALuint> free;  // played buffers for reuse
};

BrelSoundOpenAL::BrelSoundOpenAL() = default;

BrelSoundOpenAL::~BrelSoundOpenAL() { Close(); }

// Takes over the device: on failure it is closed here, so the callers just return false. The
// members are set only once the context is current.
bool BrelSoundOpenAL::MakeContext(void* device, const int* attributes, std::string& error) {
  auto* dev = static_cast<ALCdevice*>(device);
  ALCcontext* ctx = alcCreateContext(dev, attributes);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    error = "cannot create an OpenAL context";
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    return false;
  }
  m_device = dev;
  m_context = ctx;
  // Gain is full up to the reference distance, falls off beyond it and stops falling at the
  // maximum. With 2 and 10 and the default rolloff, it is 2/4 = 0.5 at distance 4 and 0.2 from 10
  // on.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return true;
}

bool BrelSoundOpenAL::OpenDefault(std::string& error) {
  // Close also joins an earlier refill thread; assigning to a std::thread that is still joinable
  // would terminate the program.
  Close();
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    error = "no audio device";
    return false;
  }
  if (!MakeContext(dev, nullptr, error)) return false;
  // Close leaves m_stop true after joining a thread; without this the new one would return at
  // once.
  m_stop = false;
  m_pump = std::thread([this] {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
      }
      // Pump locks m_mutex itself, and a std::mutex cannot be locked twice by one thread, so the
      // check above releases it first. The sleep is outside the lock too, leaving the device to
      // other callers.
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  return true;
}

bool BrelSoundOpenAL::OpenLoopback(int frequency, std::string& error) {
  Close();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL has no loopback devices";
    return false;
  }
  // Extension functions are looked up at run time; m_render keeps the second one for Render.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  m_render = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* dev = open && m_render ? open(nullptr) : nullptr;
  if (!dev) {
    error = "cannot open an OpenAL loopback device";
    return false;
  }
  // Stereo float is the layout Render hands out, so these attributes and Render's contract must
  // change together.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
  if (!MakeContext(dev, attrs, error)) return false;
  m_loopback = true;
  return true;
}

// `out` needs room for two floats per frame: 480 frames fill 960 floats.
bool BrelSoundOpenAL::Render(float* out, int frames) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_loopback || !m_device) return false;
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_render)(static_cast<ALCdevice*>(m_device), out, frames);
  return true;
}

// Also runs before each open and from the destructor, so a device that is not open is a normal
// case: the thread check and the context check then make it do nothing.
void BrelSoundOpenAL::Close() {
  if (m_pump.joinable()) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    // Joined without the lock held: the thread needs it to finish a Pump and to see m_stop, so
    // holding it here would deadlock.
    m_pump.join();
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_context) return;
  for (auto& [key, v] : m_voices) {
    // The source goes first, as OpenAL refuses to delete a buffer that a source still uses.
    alDeleteSources(1, &v->source);
    if (v->buffer) alDeleteBuffers(1, &v->buffer);
  }
  m_voices.clear();
  DropStreams();
  while (!m_pcm.empty()) DropPcm(m_pcm.begin()->first);
  // All sources and buffers are gone by now, since deleting them needs a current context. The
  // context is then released before it is destroyed, and the device is closed last.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(m_context));
  alcCloseDevice(static_cast<ALCdevice*>(m_device));
  m_context = nullptr;
  m_device = nullptr;
  m_loopback = false;
}

void BrelSoundOpenAL::SetListener(const float p[3], const float f[3], const float u[3]) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_context) return;
  // Position, forward and up are mirrored exactly as UpdateVoice mirrors the sources; if one side
  // changed alone, sounds would come from the wrong place.
  alListener3f(AL_POSITION, p[0], p[1], -p[2]);
  const ALfloat orientation[6] = {f[0], f[1], -f[2], u[0], u[1], -u[2]};
  alListenerfv(AL_ORIENTATION, orientation);
}

// Without `create`, a sound that was never played yields null and requests such as Stop or SetPos
// pass it by. A position set that early is not lost: the service keeps it, and Play reads it
// through UpdateVoice.
BrelSoundOpenAL::Voice* BrelSoundOpenAL::VoiceFor(int group, int se, bool create) {
  auto it = m_voices.find({group, se});
  if (it != m_voices.end()) return it->second.get();
  if (!create) return nullptr;
  auto v = std::make_unique<Voice>();
  alGenSources(1, &v->source);
  return m_voices.emplace(std::make_pair(group, se), std::move(v)).first->second.get();
}

// Takes everything from the service's state and not from the request, so Play, position and master
// volume changes can share it.
void BrelSoundOpenAL::UpdateVoice(int group, int se, Voice& v) {
  const BrelSeInfo info = BREL_GetSeInfo(group, se);
  const bool is3D = BREL_GetSeGroupInfo(group).is3D;
  alSourcef(v.source, AL_GAIN, Gain(info.volume, BREL_GetSeVolAll(), BREL_GetSeVolAllEx()));
  // A flat sound is placed relative to the listener, at zero distance, so moving the listener
  // neither pans nor fades it.
  alSourcei(v.source, AL_SOURCE_RELATIVE, is3D ? AL_FALSE : AL_TRUE);
  if (is3D) {
    alSource3f(v.source, AL_POSITION, info.x, info.y, -info.z);
    // The reference distance is kept above zero, and a maximum below the minimum is raised to it:
    // 5 and 2 are sent as 5 and 5.
    alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(info.minDistance, 0.001f));
    alSourcef(v.source, AL_MAX_DISTANCE, std::max(info.maxDistance, info.minDistance));
  } else {
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
  }
}

// A negative group drops the voices of all groups. erase returns the next element, so the iterator
// is advanced by hand only when a voice is kept.
void BrelSoundOpenAL::DropGroup(int group) {
  for (auto it = m_voices.begin(); it != m_voices.end();) {
    if (group >= 0 && it->first.first != group) {
      ++it;
      continue;
    }
    alSourceStop(it->second->source);
    alDeleteSources(1, &it->second->source);
    if (it->second->buffer) alDeleteBuffers(1, &it->second->buffer);
    it = m_voices.erase(it);
  }
}

void BrelSoundOpenAL::DropStreams() {
  for (auto& [bgm, s] : m_streams) {
    alSourceStop(s->source);
    // Detaching empties the queue of a stopped source; buffers that are still queued could not be
    // deleted.
    alSourcei(s->source, AL_BUFFER, 0);
    alDeleteSources(1, &s->source);
    alDeleteBuffers(kStreamBuffers, s->buffers);
    if (s->file) sf_close(s->file);
  }
  m_streams.clear();
}

// Puts the file's next block into `buffer`, or returns false when there is nothing more to play.
// The last block of a pass may be short; a looping file is rewound only when a read yields
// nothing.
bool BrelSoundOpenAL::FillBuffer(Stream& s, unsigned buffer) {
  const int ch = std::max(1, std::min(s.info.channels, 2));
  s.chunk.resize(static_cast<size_t>(kStreamFrames) * static_cast<size_t>(s.info.channels));
  sf_count_t got = sf_readf_short(s.file, s.chunk.data(), kStreamFrames);
  // One retry only: a looping file without samples fails here instead of spinning forever.
  if (got <= 0 && s.loop) {
    sf_seek(s.file, 0, SEEK_SET);
    got = sf_readf_short(s.file, s.chunk.data(), kStreamFrames);
  }
  if (got <= 0) return false;
  // Packing in place works because the write index never passes the read index: with 6 channels,
  // frame 1 moves from 6 and 7 to 2 and 3.
  if (s.info.channels > 2)
    for (sf_count_t i = 0; i < got; ++i)
      for (int c = 0; c < 2; ++c)
        s.chunk[static_cast<size_t>(i * 2 + c)] = s.chunk[static_cast<size_t>(i * s.info.channels + c)];
  alBufferData(buffer, ch == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, s.chunk.data(),
               static_cast<ALsizei>(got * ch * static_cast<sf_count_t>(sizeof(short))), s.info.samplerate);
  return true;
}

void BrelSoundOpenAL::UpdateStreamGain(int bgm, Stream& s) {
  const BrelBgmInfo info = BREL_GetBgmInfo(bgm);
  alSourcef(s.source, AL_GAIN, Gain(info.playVolume, info.volume, BREL_GetBgmVolAllEx()));
}

// Builds a fresh queue and starts it. It does not seek: reading goes on from where the file
// stands, and ResetBgm is what rewinds it.
void BrelSoundOpenAL::PlayStream(int bgm) {
  auto it = m_streams.find(bgm);
  if (it == m_streams.end()) return;
  Stream& s = *it->second;
  const BrelBgmInfo info = BREL_GetBgmInfo(bgm);
  alSourceStop(s.source);
  alSourcei(s.source, AL_BUFFER, 0);
  s.loop = info.loop;
  s.ended = false;
  // A short file without looping may fill fewer than four buffers. The rest stay out of the queue,
  // and if none is filled the stream never counts as playing.
  int queued = 0;
  for (ALuint b : s.buffers)
    if (FillBuffer(s, b)) {
      alSourceQueueBuffers(s.source, 1, &b);
      ++queued;
    }
  UpdateStreamGain(bgm, s);
  s.playing = queued > 0;
  s.ended = queued == 0;
  if (queued) alSourcePlay(s.source);
}

void BrelSoundOpenAL::Pump() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_context) return;
  for (auto& [bgm, sp] : m_streams) {
    Stream& s = *sp;
    if (!s.playing) continue;
    ALint done = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &done);
    // Each played block is taken off the queue, refilled and put at its end, which keeps the
    // order. After a refill fails, `ended` stops further reads while the remaining blocks play
    // out.
    while (done-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(s.source, 1, &b);
      if (!s.ended && FillBuffer(s, b))
        alSourceQueueBuffers(s.source, 1, &b);
      else
        s.ended = true;
    }
    ALint state = 0, queued = 0;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
    // OpenAL stops a source that reaches the end of its queue, so a stopped source means either a
    // late refill or the end of the music; the queue length tells which.
    if (state != AL_PLAYING) {
      if (queued > 0)
        alSourcePlay(s.source);  // ran dry before a refill: carry on
      else
        s.playing = false;
    }
  }
}

void BrelSoundOpenAL::Apply(const BrelSoundRecord& r) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_context) return;
  switch (r.op) {
    case BrelSoundOp::Play: {
      Voice* v = VoiceFor(r.group, r.sound, true);
      const bool mono = BREL_GetSeGroupInfo(r.group).is3D;
      // Decoding waits for the first play and is repeated when the group's 3D flag has changed,
      // since OpenAL places only mono buffers in space.
      if (!v->loaded || v->mono != mono) {
        v->loaded = true;
        v->mono = mono;
        std::vector<short> pcm;
        int channels = 1, rate = 0;
        const std::string path = BREL_GetSeInfo(r.group, r.sound).path;
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
        if (v->buffer) alDeleteBuffers(1, &v->buffer);
        v->buffer = 0;
        v->failed = !BrelDecodeSoundFile(path, mono, pcm, channels, rate);
        if (v->failed) {
          BREL_Print(1, "sound: cannot decode %s: %s\n", path.c_str(), sf_strerror(nullptr));
        } else {
          alGenBuffers(1, &v->buffer);
          alBufferData(v->buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                       static_cast<ALsizei>(pcm.size() * sizeof(short)), rate);
          alSourcei(v->source, AL_BUFFER, static_cast<ALint>(v->buffer));
        }
      }
      if (v->failed) break;
      UpdateVoice(r.group, r.sound, *v);
      alSourcei(v->source, AL_LOOPING, r.loop ? AL_TRUE : AL_FALSE);
      // An effect has a single source, so playing it again starts it over instead of overlapping
      // it.
      alSourceRewind(v->source);
      alSourcePlay(v->source);
      break;
    }
    case BrelSoundOp::Stop:
      if (Voice* v = VoiceFor(r.group, r.sound, false)) alSourceStop(v->source);
      break;
    case BrelSoundOp::Reset:
      // Rewinding also silences the source, in step with the service, which marks a reset sound as
      // not playing.
      if (Voice* v = VoiceFor(r.group, r.sound, false)) alSourceRewind(v->source);
      break;
    case BrelSoundOp::SetPos:
    case BrelSoundOp::SetDistance:
      if (Voice* v = VoiceFor(r.group, r.sound, false)) UpdateVoice(r.group, r.sound, *v);
      break;
    case BrelSoundOp::SetSeVolAll:
      for (auto& [key, v] : m_voices) UpdateVoice(key.first, key.second, *v);
      break;
    case BrelSoundOp::FreeGroup:
      DropGroup(r.group);
      break;
    case BrelSoundOp::FreeAllGroups:
      DropGroup(-1);
      break;
    case BrelSoundOp::OpenBgm: {
      auto s = std::make_unique<Stream>();
      const std::string path = BREL_GetBgmInfo(r.group).path;
      // The new file is opened before the old stream is touched, so a failed open leaves the
      // earlier music under this id in place.
      s->file = sf_open(SystemPath(path).c_str(), SFM_READ, &s->info);
      if (!s->file) {
        BREL_Print(1, "sound: cannot open music %s: %s\n", path.c_str(), sf_strerror(nullptr));
        break;
      }
      alGenSources(1, &s->source);
      alGenBuffers(kStreamBuffers, s->buffers);
      alSourcei(s->source, AL_SOURCE_RELATIVE, AL_TRUE);
      auto old = m_streams.find(r.group);
      if (old != m_streams.end()) {
        alSourceStop(old->second->source);
        alSourcei(old->second->source, AL_BUFFER, 0);
        alDeleteSources(1, &old->second->source);
        alDeleteBuffers(kStreamBuffers, old->second->buffers);
        sf_close(old->second->file);
        m_streams.erase(old);
      }
      m_streams[r.group] = std::move(s);
      break;
    }
    case BrelSoundOp::PlayBgm:
      PlayStream(r.group);
      break;
    case BrelSoundOp::StopBgm:
      if (auto it = m_streams.find(r.group); it != m_streams.end()) {
        // The pause keeps the queued blocks, and clearing `playing` keeps Pump from starting the
        // source again.
        alSourcePause(it->second->source);
        it->second->playing = false;
      }
      break;
    case BrelSoundOp::ResetBgm:
      if (auto it = m_streams.find(r.group); it != m_streams.end()) {
        sf_seek(it->second->file, 0, SEEK_SET);
        // The queue still holds blocks from the old position, so a playing stream is rebuilt; for
        // a stopped one moving the file is enough.
        if (it->second->playing) PlayStream(r.group);
      }
      break;
    case BrelSoundOp::SetBgmVol:
      if (auto it = m_streams.find(r.group); it != m_streams.end()) UpdateStreamGain(r.group, *it->second);
      break;
    case BrelSoundOp::CloseBgm:
      if (auto it = m_streams.find(r.group); it != m_streams.end()) {
        alSourceStop(it->second->source);
        alSourcei(it->second->source, AL_BUFFER, 0);
        alDeleteSources(1, &it->second->source);
        alDeleteBuffers(kStreamBuffers, it->second->buffers);
        sf_close(it->second->file);
        m_streams.erase(it);
      }
      break;
    case BrelSoundOp::ReleaseBgm:
      DropStreams();
      break;
    case BrelSoundOp::OpenPcm: {
      DropPcm(r.group);
      auto p = std::make_unique<PcmVoice>();
      alGenSources(1, &p->source);
      alSourcei(p->source, AL_SOURCE_RELATIVE, AL_TRUE);  // flat, at the listener
      alSource3f(p->source, AL_POSITION, 0, 0, 0);
      // A PCM request carries the channel count in `number` and the sample rate in `volume`.
      p->channels = r.number;
      p->rate = r.volume;
      m_pcm[r.group] = std::move(p);
      break;
    }
    case BrelSoundOp::ClosePcm:
      DropPcm(r.group);
      break;
    default:
      break;
  }
}

void BrelSoundOpenAL::ReclaimPcm(PcmVoice& p) {
  ALint done = 0;
  alGetSourcei(p.source, AL_BUFFERS_PROCESSED, &done);
  while (done-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(p.source, 1, &b);
    p.free.push_back(b);
  }
}

// Stopping the source marks all its queued blocks as processed, so ReclaimPcm gathers them in
// `free` and one call deletes them. An unknown id does nothing, which lets OpenPcm call this first
// in any case.
void BrelSoundOpenAL::DropPcm(int stream) {
  auto it = m_pcm.find(stream);
  if (it == m_pcm.end()) return;
  PcmVoice& p = *it->second;
  alSourceStop(p.source);
  ReclaimPcm(p);
  alDeleteSources(1, &p.source);
  if (!p.free.empty()) alDeleteBuffers(static_cast<ALsizei>(p.free.size()), p.free.data());
  m_pcm.erase(it);
}

void BrelSoundOpenAL::QueuePcm(int stream, const int16_t* samples, size_t frames) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_pcm.find(stream);
  if (!m_context || it == m_pcm.end() || !samples || frames == 0) return;
  PcmVoice& p = *it->second;
  // Played buffers are collected before a new one is made, so the number of buffers grows only to
  // the longest queue reached.
  ReclaimPcm(p);
  ALuint b = 0;
  if (!p.free.empty()) {
    b = p.free.back();
    p.free.pop_back();
  } else {
    alGenBuffers(1, &b);
  }
  // OpenAL copies the samples, so the caller may reuse its memory on return. The size is in bytes:
  // 1024 stereo frames are 1024 * 2 * 2 = 4096.
  alBufferData(b, p.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
               static_cast<ALsizei>(frames * static_cast<size_t>(p.channels) * sizeof(int16_t)), p.rate);
  alSourceQueueBuffers(p.source, 1, &b);
  ALint state = 0;
  alGetSourcei(p.source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(p.source);  // the first block, or it ran dry
}

// A closed device answers true, because the service clears its own playing flag on a false; its
// record then stands as if there were no device.
bool BrelSoundOpenAL::IsSePlaying(int group, int se) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_context) return true;
  Voice* v = VoiceFor(group, se, false);
  if (!v || v->failed) return false;
  ALint state = 0;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool BrelSoundOpenAL::IsBgmPlaying(int bgm) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_context) return true;
  auto it = m_streams.find(bgm);
  // Reports the flag and not the source's state, so a queue that briefly ran dry does not pass for
  // the end of the music.
  return it != m_streams.end() && it->second->playing;
}
