#include "Engine/render/BrelMovie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelShaderManager.h"

namespace {

int PowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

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
    if (running) return;
    if (thread.joinable()) {  // a timer told to end: it needs the lock to see it
      std::thread old = std::move(thread);
      l.unlock();
      old.join();
      l.lock();
      if (running) return;
    }
    stop = false;
    running = true;
    thread = std::thread([this] {
      std::unique_lock<std::mutex> l(lock);
      while (!stop) {
        for (BrelMovieTextureCore* c : playing) c->RequestFrame();
        wake.wait_for(l, std::chrono::milliseconds(25), [this] { return stop; });
      }
    });
  }
  // Global lock held; the thread ends at its next wake-up.
  void Kill() {
    if (!running) return;
    stop = true;
    running = false;
    wake.notify_all();
  }
  ~BrelMovieTimer() {
    {
      std::lock_guard<std::mutex> l(lock);
      Kill();
    }
    if (thread.joinable()) thread.join();
  }
  // Ends the thread of a killed timer (tests wait for it through this).
  void Join() {
    std::unique_lock<std::mutex> l(lock);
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
  Unload();
  av_log_set_level(AV_LOG_ERROR);  // failures are reported here, not by the library's chatter
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, name.c_str(), nullptr, nullptr) != 0) {
    BREL_Print(1, "BrelMovieTextureCore::Load: Can't open resource named '%s'\n", name.c_str());
    return false;
  }
  auto fail = [&](const char* why) {
    BREL_Print(1, "BrelMovieTextureCore::Load: %s (%s)\n", why, name.c_str());
    avformat_close_input(&fmt);
    return false;
  };
  if (avformat_find_stream_info(fmt, nullptr) < 0) return fail("no stream information");
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0 || !decoder) return fail("no video stream");
  AVStream* st = fmt->streams[index];
  AVCodecContext* cc = avcodec_alloc_context3(decoder);
  if (!cc || avcodec_parameters_to_context(cc, st->codecpar) < 0 || avcodec_open2(cc, decoder, nullptr) < 0) {
    avcodec_free_context(&cc);
    return fail("cannot open the video decoder");
  }
  if (cc->width <= 0 || cc->height <= 0) {
    avcodec_free_context(&cc);
    return fail("Invalid Movie size");
  }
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
  m_target.assign(static_cast<size_t>(m_texWidth) * static_cast<size_t>(m_texHeight) * 4, 0);
  m_pixels = m_target;
  m_name = name;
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
    if (got == AVERROR_EOF) return false;
    const int r = av_read_frame(fmt, pkt);
    if (r < 0) {
      avcodec_send_packet(cc, nullptr);  // drain the decoder's last frames
      continue;
    }
    if (pkt->stream_index == index) avcodec_send_packet(cc, pkt);
    av_packet_unref(pkt);
  }
}

void BrelMovieTextureCore::Rewind() {
  av_seek_frame(static_cast<AVFormatContext*>(m_format), static_cast<AVStream*>(m_stream)->index, 0,
                AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(static_cast<AVCodecContext*>(m_codec));
  m_atEnd = false;
}

void BrelMovieTextureCore::Play(bool loop) {
  {
    std::lock_guard<std::mutex> l(m_lock);
    if (!m_stream) return;
    m_loop = loop;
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
    std::memcpy(m_pixels.data(), m_target.data(), m_target.size());
    ++m_uploads;
    m_frameReady = false;
  }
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
  m_playing = false;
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
    std::lock_guard<std::mutex> g(t.lock);
    t.playing.erase(this);
  }
  std::lock_guard<std::mutex> l(m_lock);
  if (!m_format) return;
  {
    std::lock_guard<std::mutex> r(RegistryLock());
    auto it = Registry().find(m_name);
    if (it != Registry().end() && it->second == this) Registry().erase(it);
  }
  sws_freeContext(static_cast<SwsContext*>(m_scaler));
  auto* frame = static_cast<AVFrame*>(m_frame);
  av_frame_free(&frame);
  auto* pkt = static_cast<AVPacket*>(m_packet);
  av_packet_free(&pkt);
  auto* cc = static_cast<AVCodecContext*>(m_codec);
  avcodec_free_context(&cc);
  auto* fmt = static_cast<AVFormatContext*>(m_format);
  avformat_close_input(&fmt);
  m_scaler = m_frame = m_packet = m_codec = m_format = m_stream = nullptr;
  if (m_ownsTexture && m_texture) BrelTextureManager::GetSingleton().Remove(m_texture->GetName());
  m_texture.reset();
}

BrelMovieNode::BrelMovieNode(const std::string& name, bool loop, bool autoDelete)
    : Brel2DRect(BrelString(name)), m_autoDelete(autoDelete ? 1 : 0) {
  if (!m_core.Load(name)) return;
  auto shader = std::make_shared<BrelShader>(BrelString(name), BrelString("MovieNode"));
  shader->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->SetTexture(BrelString(m_core.GetTextureName()));
  BrelShaderManager::GetSingleton().Add(shader);
  m_shaderName = name;
  SetShader(BrelString(name));
  m_core.Play(loop);
  SetXY(0, 0, static_cast<float>(m_core.GetWidth()), -static_cast<float>(m_core.GetHeight()));
  SetUV(0, 0, 1, 1);
}

BrelMovieNode::~BrelMovieNode() {
  m_core.Unload();
  if (!m_shaderName.empty()) BrelShaderManager::GetSingleton().Remove(BrelString(m_shaderName));
}

bool BrelMovieNode::Update(float dt, bool force, bool recurse) {
  if (!m_core.UploadFrame() && m_autoDelete) {
    delete this;
    return false;
  }
  return Brel2DRect::Update(dt, force, recurse);
}
