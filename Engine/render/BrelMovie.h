#pragma once
// Movies as textures. BrelMovieTextureCore decodes a movie file through
// FFmpeg (libavformat, libavcodec, libswscale) into RGBA pixels scaled to
// the texture's power-of-two size; one shared 25 ms timer thread decodes
// the next frame of every playing movie once the main thread has taken the
// last one, and the main thread copies it into the texture's pixels
// (UploadFrame). The renderer draws a movie texture by its name. A movie's
// sound track (when it has one) is decoded along with its pictures and
// handed to the sound service as a PCM stream at each upload; a movie
// without one plays silently.
// BrelMovieNode is a 2D rect showing one movie, uploading every update.
//
// Locks: the global movie lock (the playing set) before a core's lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/scene/BrelMovieHook.h"
#include "Engine/scene/BrelTextureManager.h"

class BrelMovieTextureCore {
 public:
  BrelMovieTextureCore();
  virtual ~BrelMovieTextureCore();
  BrelMovieTextureCore(const BrelMovieTextureCore&) = delete;
  BrelMovieTextureCore& operator=(const BrelMovieTextureCore&) = delete;

  // Opens the movie and makes its texture; false (reported) when the file
  // cannot be opened or has no decodable video.
  bool Load(const std::string& name);
  void Play(bool loop);
  void Stop();
  // Main thread: takes a decoded frame into the texture. False when not
  // playing, or when a movie without loop has ended (it stops).
  bool UploadFrame();
  void Unload();

  bool IsLoaded() const { return m_stream != nullptr; }
  bool IsPlaying() const { return m_playing; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetTextureWidth() const { return m_texWidth; }
  int GetTextureHeight() const { return m_texHeight; }
  const std::string& GetTextureName() const { return m_name; }
  // The texture's pixels (RGBA, rows top first) and a count of uploads.
  const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
  bool HasSound() const { return m_audioCodec != nullptr; }
  int GetSoundStream() const { return m_pcmStream; }
  uint64_t GetUploadCount() const { return m_uploads; }

  // The core showing a texture of that name (null when none).
  static BrelMovieTextureCore* FindByTexture(const std::string& name);
  // Whether the shared timer runs (only while a movie plays).
  static bool IsTimerRunning();
  // Waits for the thread of a timer that was told to end.
  static void JoinStoppedTimer();

 private:
  friend struct BrelMovieTimer;
  void RequestFrame();        // timer thread, global lock held
  bool DecodeNextFrame();     // core lock held; false at the end of the file
  bool OpenAudio(int videoIndex);  // core lock held; false: the movie plays silently
  void DecodeAudio(bool drain);    // core lock held; the audio decoder's frames into m_pcmPending
  void CloseAudio();
  void Rewind();              // core lock held
  void StopLocked(std::unique_lock<std::mutex>& lock);

  bool m_frameReady = false;
  BrelTexturePtr m_texture;
  void* m_format = nullptr;  // AVFormatContext
  void* m_codec = nullptr;   // AVCodecContext
  void* m_scaler = nullptr;  // SwsContext
  void* m_frame = nullptr;   // AVFrame
  void* m_packet = nullptr;  // AVPacket
  void* m_stream = nullptr;  // AVStream (video)
  void* m_audioCodec = nullptr;  // AVCodecContext of the sound track, null without one
  void* m_audioStream = nullptr;  // AVStream (audio)
  void* m_resampler = nullptr;    // SwrContext: to interleaved 16-bit
  void* m_audioFrame = nullptr;   // AVFrame
  int m_audioChannels = 0, m_audioRate = 0;
  std::vector<int16_t> m_pcmPending;  // decoded sound waiting for the next upload
  int m_pcmStream = -1;               // the sound service's stream, -1 when none is open
  int m_width = 0, m_height = 0;
  int m_texWidth = 0, m_texHeight = 0;
  bool m_loop = false;
  bool m_playing = false;
  bool m_atEnd = false;
  int64_t m_duration = 0;
  std::mutex m_lock;
  bool m_ownsTexture = true;
  std::string m_name;
  std::vector<uint8_t> m_target;  // the decoded frame waiting for upload
  std::vector<uint8_t> m_pixels;  // the texture's pixels
  uint64_t m_uploads = 0;
};

class BrelMovieNode : public BrelMovieRect {
 public:
  // Loads the movie; when it loads, a shader of the movie's name in
  // "MovieNode" shows its texture, the movie plays, and the node is the
  // movie's size with UV (0, 0, 1, 1). Otherwise the node has no shader.
  BrelMovieNode(const std::string& name, bool loop, bool autoDelete);
  ~BrelMovieNode() override;
  const char* GetRuntimeClass() const override { return "BrelMovieNode"; }

  // Uploads the next frame; a node with auto-delete whose movie ended
  // deletes itself (and returns false) instead of updating.
  bool Update(float dt, bool force, bool recurse) override;
  void Play(bool loop) { m_core.Play(loop); }
  bool IsPlaying() const { return m_core.IsPlaying(); }
  bool IsLoaded() const { return m_core.IsLoaded(); }
  bool IsMoviePlaying() const override { return IsPlaying(); }
  bool IsMovieLoaded() const override { return IsLoaded(); }
  // The movie-node hook's factory (BrelMovieHook.h).
  static BrelMovieRect* Create(const std::string& name, bool loop, bool autoDelete) {
    return new BrelMovieNode(name, loop, autoDelete);
  }
  BrelMovieTextureCore& Core() { return m_core; }

 private:
  int m_autoDelete = 0;
  BrelMovieTextureCore m_core;
  std::string m_shaderName;
};
