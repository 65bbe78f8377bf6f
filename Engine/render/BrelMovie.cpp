/*
 * Decodes movies into RGBA pixels and PCM sound, and shows one as a 2D node. Load opens the file
 * and builds the scaler, buffers, texture and registry entry; Play decodes the first frame and
 * joins the timer's playing set. From then on m_frameReady passes a frame from the timer thread,
 * which fills m_target, to UploadFrame, which copies it to m_pixels and clears the flag. m_atEnd
 * travels the same way and makes UploadFrame rewind or stop. The timer takes a core's lock while
 * holding the global one, so no code here may wait for the global lock with a core's lock held.
 */
#include "Engine/render/BrelMovie.h"

#include "Engine/render/FfmpegLibrary.h"
#include "Engine/render/ImageFile.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "Engine/app/BrelAssert.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSoundService.h"
#include "Engine/scene/BrelShaderManager.h"

namespace {

// FFmpeg's freeing calls take the address of a typed pointer; the core
// keeps its handles untyped.
template <class T>
void FreeAs(void*& handle, void (*Free)(T**)) {
  // The library gets the address of this local copy, so the null it writes there never reaches the
  // caller's handle; the handle is cleared separately below.
  T* p = static_cast<T*>(handle);
  Free(&p);
  handle = nullptr;
}

// A movie that cannot be loaded is an engine assertion: the installed
// handler reports it (the game's ends the process); without one it is only
// logged and the load fails.
void MovieAssert(const char* expression, const std::string& description, unsigned line) {
  BrelAssert::Fail(expression, description.c_str(), "BrelMovieTextureCore", "BrelMovieTextureCore::Load", line);
}

// Smallest power of two not below v: 640 gives 1024, 480 gives 512, and 512 stays 512. Load
// rejects sizes of zero or less before calling it.
int PowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Loaded cores by movie name, last loaded wins. Access needs RegistryLock, which Load and Unload
// take while holding a core's lock, so code under it must not take a core's lock in turn.
std::map<std::string, BrelMovieTextureCore*>& Registry() {
  static std::map<std::string, BrelMovieTextureCore*> r;
  return r;
}
std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}

}  // namespace

// The shared timer: one thread, running while the playing set is not empty.
struct BrelMovieTimer {
  static BrelMovieTimer& Get() {
    static BrelMovieTimer t;
    return t;
  }
  std::mutex lock;  // the global movie lock
  std::set<BrelMovieTextureCore*> playing;
  std::thread thread;
  std::condition_variable wake;
  bool stop = false;
  bool running = false;

  // Global lock held (by `l`).
  void Start(std::unique_lock<std::mutex>& l) {
    // One thread serves all the cores, so a later Play only adds its core to the set.
    if (running) return;
    // The old thread must be gone before stop is reset below. Otherwise it could wake, find stop
    // false again and keep running beside the new one.
    if (thread.joinable()) {  // a timer told to end: it needs the lock to see it
      std::thread old = std::move(thread);
      l.unlock();
      old.join();
      l.lock();
      // The lock was free during the join, so another Play may have started the timer meanwhile.
      if (running) return;
    }
    stop = false;
    running = true;
    thread = std::thread([this] {
      // The starter still holds the global lock, so the first pass waits until Play returns and
      // releases it.
      std::unique_lock<std::mutex> l(lock);
      while (!stop) {
        // The lock is held for the whole pass and released only in the wait, so the set cannot
        // change during the loop. Each pass decodes at most one frame per core, and with 25 ms
        // between passes that is at most about 40 frames a second.
        for (BrelMovieTextureCore* c : playing) c->RequestFrame();
        wake.wait_for(l, std::chrono::milliseconds(25), [this] { return stop; });
      }
    });
  }
  // Global lock held; the thread ends at its next wake-up.
  void Kill() {
    if (!running) return;
    stop = true;
    // Cleared at once although the thread may still be finishing a pass; Start and Join recognise
    // that state by running being false while the thread is joinable.
    running = false;
    wake.notify_all();
  }
  ~BrelMovieTimer() {
    {
      // The lock is scoped so that it is free again before the join; the thread needs it to leave
      // its wait.
      std::lock_guard<std::mutex> l(lock);
      Kill();
    }
    if (thread.joinable()) thread.join();
  }
  // Ends the thread of a killed timer (tests wait for it through this).
  void Join() {
    std::unique_lock<std::mutex> l(lock);
    // A running timer has not been told to stop, so joining it here would block until something
    // else killed it.
    if (running || !thread.joinable()) return;
    std::thread old = std::move(thread);
    l.unlock();
    old.join();
  }
};

BrelMovieTextureCore::BrelMovieTextureCore() = default;

BrelMovieTextureCore::~BrelMovieTextureCore() { Unload(); }

BrelMovieTextureCore* BrelMovieTextureCore::FindByTexture(const std::string& name) {
  std::lock_guard<std::mutex> l(RegistryLock());
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

bool BrelMovieTextureCore::IsTimerRunning() {
  BrelMovieTimer& t = BrelMovieTimer::Get();
  std::lock_guard<std::mutex> l(t.lock);
  return t.running;
}

void BrelMovieTextureCore::JoinStoppedTimer() { BrelMovieTimer::Get().Join(); }

bool BrelMovieTextureCore::Load(const std::string& name) {
  // A core can be loaded again: the previous movie goes first, so a failed load leaves the core
  // unloaded rather than showing the old movie.
  Unload();
  av_log_set_level(AV_LOG_ERROR);  // failures are reported here, not by the library's chatter
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, name.c_str(), nullptr, nullptr) != 0) {
    MovieAssert("open", "Can't open resource named '" + name + "'", __LINE__);
    return false;
  }
  // Reports first and closes the file after. The decoder context is not covered, so failures past
  // its allocation free it before calling this.
  auto fail = [&](const char* expression, const char* why, unsigned line) {
    MovieAssert(expression, std::string(why) + " (" + name + ")", line);
    avformat_close_input(&fmt);
    return false;
  };
  if (avformat_find_stream_info(fmt, nullptr) < 0) return fail("stream info", "Fail to Init MediaStream!\n", __LINE__);
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0 || !decoder) return fail("video stream", "Fail to Add Video MediaStream!\n", __LINE__);
  AVStream* st = fmt->streams[index];
  AVCodecContext* cc = avcodec_alloc_context3(decoder);
  if (!cc || avcodec_parameters_to_context(cc, st->codecpar) < 0 || avcodec_open2(cc, decoder, nullptr) < 0) {
    avcodec_free_context(&cc);
    return fail("video decoder", "Fail to Get Video Media Stream Interface!\n", __LINE__);
  }
  if (cc->width <= 0 || cc->height <= 0) {
    avcodec_free_context(&cc);
    return fail("width > 0 && height > 0", "Invalid Movie size", __LINE__);
  }
  // The texture is the size's powers of two: a header's size beyond the
  // picture limits is refused before the frame buffers are made. A bad
  // file, not a broken installation: logged, the load fails.
  if (!yb::render::ImageSizeAllowed(PowerOfTwo(cc->width), PowerOfTwo(cc->height))) {
    avcodec_free_context(&cc);
    BREL_Print(1, "BrelMovieTextureCore::Load: the movie's size is larger than a picture may be (%s)\n", name.c_str());
    avformat_close_input(&fmt);
    return false;
  }
  // Up to here only locals were used, so the slow opening of the file runs without the core's
  // lock.
  std::lock_guard<std::mutex> l(m_lock);
  m_format = fmt;
  m_codec = cc;
  m_stream = st;
  m_width = cc->width;
  m_height = cc->height;
  m_duration = fmt->duration;
  m_texWidth = PowerOfTwo(m_width);
  m_texHeight = PowerOfTwo(m_height);
  // The movie is scaled onto the whole power-of-two texture.
  m_scaler = sws_getContext(m_width, m_height, cc->pix_fmt, m_texWidth, m_texHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                            nullptr, nullptr, nullptr);
  m_frame = av_frame_alloc();
  m_packet = av_packet_alloc();
  // Four bytes a pixel: a 640x480 movie has a 1024x512 texture and needs 2,097,152 bytes. m_pixels
  // gets the same size, which the copy in UploadFrame relies on, and stays zeroed until the first
  // upload.
  m_target.assign(static_cast<size_t>(m_texWidth) * static_cast<size_t>(m_texHeight) * 4, 0);
  m_pixels = m_target;
  m_name = name;
  if (!OpenAudio(index)) BREL_Print(1, "BrelMovieTextureCore::Load: no sound track in '%s'; it plays silently\n", name.c_str());
  if (!m_texture) {
    m_texture = std::make_shared<BrelTexture>(BrelString(name), BrelString("MovieTexture"));
    BrelTextureManager::GetSingleton().Add(m_texture);
    m_ownsTexture = true;
  }
  {
    std::lock_guard<std::mutex> r(RegistryLock());
    Registry()[name] = this;
  }
  return true;
}

// Alternates between asking the decoder for a picture and feeding it packets until a picture comes
// out. Sound packets met on the way are decoded into m_pcmPending, so the sound advances with the
// pictures.
bool BrelMovieTextureCore::DecodeNextFrame() {
  auto* fmt = static_cast<AVFormatContext*>(m_format);
  auto* cc = static_cast<AVCodecContext*>(m_codec);
  auto* frame = static_cast<AVFrame*>(m_frame);
  auto* pkt = static_cast<AVPacket*>(m_packet);
  const int index = static_cast<AVStream*>(m_stream)->index;
  for (;;) {
    const int got = avcodec_receive_frame(cc, frame);
    if (got == 0) {
      uint8_t* dst[1] = {m_target.data()};
      const int pitch[1] = {m_texWidth * 4};
      sws_scale(static_cast<SwsContext*>(m_scaler), frame->data, frame->linesize, 0, m_height, dst, pitch);
      av_frame_unref(frame);
      return true;
    }
    // Other results, such as the decoder wanting more input, fall through to the next packet.
    // After the drain below, the remaining pictures come out one per call and then this end is
    // reached.
    if (got == AVERROR_EOF) return false;
    const int r = av_read_frame(fmt, pkt);
    if (r < 0) {
      avcodec_send_packet(cc, nullptr);  // drain the decoder's last frames
      DecodeAudio(true);
      continue;
    }
    if (pkt->stream_index == index) {
      avcodec_send_packet(cc, pkt);
    } else if (m_audioStream && pkt->stream_index == static_cast<AVStream*>(m_audioStream)->index) {
      avcodec_send_packet(static_cast<AVCodecContext*>(m_audioCodec), pkt);
      DecodeAudio(false);
    }
    av_packet_unref(pkt);
  }
}

bool BrelMovieTextureCore::OpenAudio(int videoIndex) {
  auto* fmt = static_cast<AVFormatContext*>(m_format);
  const AVCodec* decoder = nullptr;
  // Passing the video stream as the related one prefers sound that belongs to the same programme.
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &decoder, 0);
  if (index < 0 || !decoder) return false;
  AVStream* st = fmt->streams[index];
  AVCodecContext* cc = avcodec_alloc_context3(decoder);
  if (!cc || avcodec_parameters_to_context(cc, st->codecpar) < 0 || avcodec_open2(cc, decoder, nullptr) < 0 ||
      cc->sample_rate <= 0 || cc->ch_layout.nb_channels <= 0) {
    avcodec_free_context(&cc);
    return false;
  }
  // Mono stays mono; anything wider plays as stereo.
  const int channels = cc->ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout out{};
  av_channel_layout_default(&out, channels);
  SwrContext* swr = nullptr;
  // The sample rate is the same on both sides; only the sample format and the channel count
  // change. A six-channel 48000 Hz track becomes 16-bit stereo at 48000 Hz.
  if (swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, cc->sample_rate, &cc->ch_layout, cc->sample_fmt,
                          cc->sample_rate, 0, nullptr) < 0 ||
      swr_init(swr) < 0) {
    swr_free(&swr);
    avcodec_free_context(&cc);
    return false;
  }
  // The members are set only once everything has succeeded, so a null m_audioCodec reliably means
  // no sound for HasSound, Rewind and DecodeAudio.
  m_audioCodec = cc;
  m_audioStream = st;
  m_resampler = swr;
  m_audioFrame = av_frame_alloc();
  m_audioChannels = channels;
  m_audioRate = cc->sample_rate;
  return true;
}

void BrelMovieTextureCore::DecodeAudio(bool drain) {
  auto* cc = static_cast<AVCodecContext*>(m_audioCodec);
  if (!cc) return;
  if (drain) avcodec_send_packet(cc, nullptr);
  auto* frame = static_cast<AVFrame*>(m_audioFrame);
  auto* swr = static_cast<SwrContext*>(m_resampler);
  while (avcodec_receive_frame(cc, frame) == 0) {
    // An upper bound in samples per channel. The buffer grows by that much and is then cut to what
    // was really written: with stereo, room 1100 and 1024 converted, it grows by 2200 values and
    // keeps 2048.
    const int room = swr_get_out_samples(swr, frame->nb_samples);
    if (room > 0) {
      const size_t at = m_pcmPending.size();
      m_pcmPending.resize(at + static_cast<size_t>(room) * static_cast<size_t>(m_audioChannels));
      uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(m_pcmPending.data() + at)};
      const int got = swr_convert(swr, dst, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      m_pcmPending.resize(at + static_cast<size_t>(got > 0 ? got : 0) * static_cast<size_t>(m_audioChannels));
    }
    av_frame_unref(frame);
  }
}

void BrelMovieTextureCore::CloseAudio() {
  if (m_pcmStream >= 0) BREL_ClosePcmStream(m_pcmStream);
  m_pcmStream = -1;
  m_pcmPending.clear();
}

void BrelMovieTextureCore::Rewind() {
  av_seek_frame(static_cast<AVFormatContext*>(m_format), static_cast<AVStream*>(m_stream)->index, 0,
                AVSEEK_FLAG_BACKWARD);
  // A drained decoder accepts no more packets until it is flushed, so looping depends on this. It
  // also drops pictures left from the old position.
  avcodec_flush_buffers(static_cast<AVCodecContext*>(m_codec));
  if (m_audioCodec) avcodec_flush_buffers(static_cast<AVCodecContext*>(m_audioCodec));
  m_atEnd = false;
}

void BrelMovieTextureCore::Play(bool loop) {
  {
    std::lock_guard<std::mutex> l(m_lock);
    if (!m_stream) return;
    m_loop = loop;
    // On a movie already playing, only the loop flag changes; it does not restart.
    if (m_playing) return;
    m_playing = true;
    Rewind();
    // The first frame at once.
    m_frameReady = DecodeNextFrame();
    if (!m_frameReady) m_atEnd = true;
  }
  BrelMovieTimer& t = BrelMovieTimer::Get();
  std::unique_lock<std::mutex> g(t.lock);
  t.playing.insert(this);
  t.Start(g);
}

void BrelMovieTextureCore::RequestFrame() {
  std::lock_guard<std::mutex> l(m_lock);
  // A frame not yet uploaded blocks further decoding, which keeps m_target intact and makes the
  // decoder wait for a slow main thread.
  if (!m_stream || !m_playing || m_frameReady || m_atEnd) return;
  if (DecodeNextFrame())
    m_frameReady = true;
  else
    m_atEnd = true;
}

bool BrelMovieTextureCore::UploadFrame() {
  std::unique_lock<std::mutex> l(m_lock);
  if (!m_stream || !m_playing) return false;
  if (m_frameReady) {
    // Two buffers let the timer thread decode into m_target while GetPixels readers see m_pixels,
    // which changes only in this call and in Load.
    std::memcpy(m_pixels.data(), m_target.data(), m_target.size());
    ++m_uploads;
    m_frameReady = false;
  }
  if (!m_pcmPending.empty()) {
    if (m_pcmStream < 0) m_pcmStream = BREL_OpenPcmStream(m_audioChannels, m_audioRate);
    // The count is per channel: 2048 pending stereo values are 1024 samples.
    BREL_QueuePcm(m_pcmStream, m_pcmPending.data(), m_pcmPending.size() / static_cast<size_t>(m_audioChannels));
    m_pcmPending.clear();
  }
  // The end is found only by a decode attempted after the last frame was taken, so that frame has
  // already been uploaded. When looping, the timer decodes the first frame again on a later pass.
  if (m_atEnd) {
    if (!m_loop) {
      StopLocked(l);
      return false;
    }
    Rewind();
  }
  return true;
}

void BrelMovieTextureCore::StopLocked(std::unique_lock<std::mutex>& l) {
  m_frameReady = false;
  if (!m_stream || !m_playing) return;
  // Cleared before the lock is let go, so a timer pass that slips in between finds nothing to do
  // in RequestFrame.
  m_playing = false;
  CloseAudio();
  // The global lock comes first: let go of ours while taking it.
  l.unlock();
  {
    BrelMovieTimer& t = BrelMovieTimer::Get();
    std::lock_guard<std::mutex> g(t.lock);
    t.playing.erase(this);
    if (t.playing.empty()) t.Kill();
  }
  l.lock();
}

void BrelMovieTextureCore::Stop() {
  std::unique_lock<std::mutex> l(m_lock);
  StopLocked(l);
}

void BrelMovieTextureCore::Unload() {
  Stop();
  {
    // The timer may be in the middle of this core's request.
    BrelMovieTimer& t = BrelMovieTimer::Get();
    // The timer holds this lock through a whole pass, so getting it means no request is under way,
    // and with the core out of the set none follows.
    std::lock_guard<std::mutex> g(t.lock);
    t.playing.erase(this);
  }
  std::lock_guard<std::mutex> l(m_lock);
  if (!m_format) return;
  {
    std::lock_guard<std::mutex> r(RegistryLock());
    auto it = Registry().find(m_name);
    // Another core may have loaded the same name since and taken over the entry; that one must
    // stay.
    if (it != Registry().end() && it->second == this) Registry().erase(it);
  }
  CloseAudio();
  FreeAs<SwrContext>(m_resampler, swr_free);
  FreeAs<AVFrame>(m_audioFrame, av_frame_free);
  FreeAs<AVCodecContext>(m_audioCodec, avcodec_free_context);
  m_audioStream = nullptr;
  sws_freeContext(static_cast<SwsContext*>(m_scaler));
  FreeAs<AVFrame>(m_frame, av_frame_free);
  FreeAs<AVPacket>(m_packet, av_packet_free);
  FreeAs<AVCodecContext>(m_codec, avcodec_free_context);
  FreeAs<AVFormatContext>(m_format, avformat_close_input);
  // m_stream belongs to the format context and went with it; clearing it makes IsLoaded false. The
  // scaler's free call takes the plain pointer, so its handle is cleared here too.
  m_scaler = m_frame = m_packet = m_codec = m_format = m_stream = nullptr;
  if (m_ownsTexture && m_texture) BrelTextureManager::GetSingleton().Remove(m_texture->GetName());
  m_texture.reset();
}

BrelMovieNode::BrelMovieNode(const std::string& name, bool loop, bool autoDelete)
    : BrelMovieRect(BrelString(name)), m_autoDelete(autoDelete ? 1 : 0) {
  // m_shaderName stays empty on this path, so the destructor removes no shader.
  if (!m_core.Load(name)) return;
  auto shader = std::make_shared<BrelShader>(BrelString(name), BrelString("MovieNode"));
  shader->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->SetTexture(BrelString(m_core.GetTextureName()));
  BrelShaderManager::GetSingleton().Add(shader);
  m_shaderName = name;
  SetShader(BrelString(name));
  m_core.Play(loop);
  // The node takes the movie's own size, not the texture's: 640x480 gives (0, 0, 640, -480). The
  // full UV range fits because the picture is scaled over the whole texture.
  SetXY(0, 0, static_cast<float>(m_core.GetWidth()), -static_cast<float>(m_core.GetHeight()));
  SetUV(0, 0, 1, 1);
}

BrelMovieNode::~BrelMovieNode() {
  // The core's own destructor unloads again, which then finds no format context and returns early.
  m_core.Unload();
  if (!m_shaderName.empty()) BrelShaderManager::GetSingleton().Remove(BrelString(m_shaderName));
}

bool BrelMovieNode::Update(float dt, bool force, bool recurse) {
  // UploadFrame is also false when the movie never loaded or was stopped, so such an auto-delete
  // node goes at its next update. The node must come from new, as in Create, and the caller must
  // not touch it after a false return from here.
  if (!m_core.UploadFrame() && m_autoDelete) {
    delete this;
    return false;
  }
  return BrelMovieRect::Update(dt, force, recurse);
}
