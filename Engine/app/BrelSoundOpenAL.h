#pragma once
// The sound service's device: OpenAL Soft plays the effect groups (3D
// groups positioned against the listener, the others flat), and streams
// the music from its file through a small queue of buffers refilled by a
// worker thread, and PCM streams (a movie's sound) as their buffers come. Sound files are decoded through libsndfile (WAV and the
// other formats it reads). A file that cannot be decoded stays silent, with
// one log line; the service's record is unchanged by it.
//
// Engine space is left-handed (+Z forward); OpenAL's is right-handed, so z
// is negated on the way in.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/app/BrelSoundService.h"

// Decodes a whole sound effect file into 16-bit samples (at most two
// channels; one when `mono`, as 3D sounds need to be placed). False for a
// file libsndfile cannot read, or one of more than 8 channels or 16 Mi
// samples, refused before its samples are allocated.
bool BrelDecodeSoundFile(const std::string& path, bool mono, std::vector<short>& pcm, int& channels, int& rate);
// A music file's length in seconds from its header, as the music stream
// opens it; false when libsndfile cannot open it or it holds no samples.
bool BrelSoundFileSeconds(const std::string& path, double& seconds);

class BrelSoundOpenAL : public BrelSoundOutput {
 public:
  BrelSoundOpenAL();
  ~BrelSoundOpenAL() override;
  BrelSoundOpenAL(const BrelSoundOpenAL&) = delete;
  BrelSoundOpenAL& operator=(const BrelSoundOpenAL&) = delete;

  // The system's default device, with the refill thread. False (with
  // `error`) when there is none.
  bool OpenDefault(std::string& error);
  // A loopback device (ALC_SOFT_loopback): nothing is heard; the caller
  // takes the mix with Render. No refill thread: the caller calls Pump.
  bool OpenLoopback(int frequency, std::string& error);
  void Close();
  bool IsOpen() const { return m_context != nullptr; }
  // Loopback only: the next `frames` stereo float frames of the mix.
  bool Render(float* out, int frames);
  // Refills the music streams' queues (the thread calls it every 20 ms).
  void Pump();
  // The listener (engine space): the camera's position and axes.
  void SetListener(const float position[3], const float forward[3], const float up[3]);

  void Apply(const BrelSoundRecord& request) override;
  bool IsSePlaying(int group, int se) override;
  bool IsBgmPlaying(int bgm) override;
  void QueuePcm(int stream, const int16_t* samples, size_t frames) override;

 private:
  struct Voice;
  struct Stream;
  struct PcmVoice;
  void DropPcm(int stream);
  void ReclaimPcm(PcmVoice& p);
  bool MakeContext(void* device, const int* attributes, std::string& error);
  Voice* VoiceFor(int group, int se, bool create);
  void UpdateVoice(int group, int se, Voice& v);
  void DropGroup(int group);
  void DropStreams();
  void PlayStream(int bgm);
  bool FillBuffer(Stream& s, unsigned buffer);
  void UpdateStreamGain(int bgm, Stream& s);

  std::mutex m_mutex;
  void* m_device = nullptr;   // ALCdevice
  void* m_context = nullptr;  // ALCcontext
  bool m_loopback = false;
  void* m_render = nullptr;  // alcRenderSamplesSOFT
  std::map<std::pair<int, int>, std::unique_ptr<Voice>> m_voices;
  std::map<int, std::unique_ptr<Stream>> m_streams;
  std::map<int, std::unique_ptr<PcmVoice>> m_pcm;
  std::thread m_pump;
  bool m_stop = false;
};
