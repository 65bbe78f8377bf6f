/*
 * Encodes pictures and sound from two callbacks into one MPEG program stream through FFmpeg.
 * WriteMovie checks the sizes, opens the encoders and then the file, and follows each picture with
 * the sound up to its end. A picture goes from the draw callback through ToYuv into a reused
 * frame, and Output::Encode takes it through the encoder to the muxer. Output owns the FFmpeg
 * objects, so an early return releases what was made so far.
 */
#include "MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace yb::movie {
namespace {

constexpr int kSampleRate = 44100;

struct Output {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* vs = nullptr;
  AVStream* as = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* samples = nullptr;
  AVPacket* pkt = nullptr;
  // FFmpeg's free calls accept a null pointer, so a half-filled Output can be destroyed at any
  // stage. The file is closed first because avformat_free_context does not close it.
  ~Output() {
    av_packet_free(&pkt);
    av_frame_free(&samples);
    av_frame_free(&frame);
    avcodec_free_context(&audio);
    avcodec_free_context(&video);
    if (fmt) {
      if (fmt->pb) avio_closep(&fmt->pb);
      avformat_free_context(fmt);
    }
  }
  // Sends one frame (null: flush) and writes what the encoder gives back.
  bool Encode(AVCodecContext* cc, AVStream* st, AVFrame* f) {
    if (avcodec_send_frame(cc, f) < 0) return false;
    // One frame in need not give one packet out: the encoder may hold pictures back, so the loop
    // drains whatever is ready and may find nothing.
    while (avcodec_receive_packet(cc, pkt) == 0) {
      // Packets count in the encoder's units, while the muxer picks its own in
      // avformat_write_header, 1/90000 s for MPEG: picture 2 at 25 fps goes from 2 to 7200.
      av_packet_rescale_ts(pkt, cc->time_base, st->time_base);
      pkt->stream_index = st->index;
      if (av_interleaved_write_frame(fmt, pkt) < 0) return false;
    }
    return true;
  }
};

uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// RGB to studio-swing BT.601 YUV 4:2:0 (chroma from the top left pixel of
// each 2 x 2 block).
void ToYuv(const std::vector<uint8_t>& rgb, int w, int h, AVFrame* f) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
      const int r = p[0], g = p[1], b = p[2];
      // White gives 220 * 255 + 128 = 56228, shifted to 219, plus 16 = 235; black gives 16. Rows
      // are found by linesize, which padding can make larger than the width.
      f->data[0][y * f->linesize[0] + x] = Clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
      if (x % 2 == 0 && y % 2 == 0) {
        f->data[1][(y / 2) * f->linesize[1] + x / 2] = Clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
        f->data[2][(y / 2) * f->linesize[2] + x / 2] = Clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
      }
    }
}

}  // namespace

bool WriteMovie(const std::string& path, const MovieParams& params, std::string& error) {
  // Odd sizes are refused because the chroma planes hold one value for each 2 x 2 block.
  if (params.width <= 0 || params.height <= 0 || params.width % 2 || params.height % 2 || params.frames <= 0 || params.fps <= 0) {
    error = "movie size, length or rate out of range";
    return false;
  }
  Output o;
  if (avformat_alloc_output_context2(&o.fmt, nullptr, "mpeg", path.c_str()) < 0) {
    error = "no MPEG program stream muxer";
    return false;
  }
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!codec) {
    error = "no MPEG-1 video encoder";
    return false;
  }
  o.vs = avformat_new_stream(o.fmt, nullptr);
  o.video = avcodec_alloc_context3(codec);
  o.video->width = params.width;
  o.video->height = params.height;
  o.video->time_base = {1, params.fps};
  o.video->framerate = {params.fps, 1};
  o.video->pix_fmt = AV_PIX_FMT_YUV420P;
  o.video->gop_size = params.gop;
  o.video->bit_rate = params.bitRate;
  if (avcodec_open2(o.video, codec, nullptr) < 0) {
    error = "the MPEG-1 encoder refuses the settings";
    return false;
  }
  avcodec_parameters_from_context(o.vs->codecpar, o.video);
  o.vs->time_base = o.video->time_base;
  if (params.sound) {
    const AVCodec* mp2 = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!mp2) {
      error = "no MP2 audio encoder";
      return false;
    }
    o.as = avformat_new_stream(o.fmt, nullptr);
    o.audio = avcodec_alloc_context3(mp2);
    o.audio->sample_rate = kSampleRate;
    o.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&o.audio->ch_layout, 2);
    o.audio->bit_rate = 128000;
    o.audio->time_base = {1, kSampleRate};
    if (avcodec_open2(o.audio, mp2, nullptr) < 0) {
      error = "the MP2 encoder refuses the settings";
      return false;
    }
    avcodec_parameters_from_context(o.as->codecpar, o.audio);
    o.as->time_base = o.audio->time_base;
  }
  // The muxer's decoder buffer model wants room for the packets it holds.
  o.fmt->max_delay = static_cast<int>(0.7 * AV_TIME_BASE);
  // The file is opened only after the encoders accepted their settings, so a refusal leaves an
  // existing file at the path untouched.
  if (avio_open(&o.fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
    error = "cannot write " + path;
    return false;
  }
  if (avformat_write_header(o.fmt, nullptr) < 0) {
    error = "cannot write the header of " + path;
    return false;
  }
  o.frame = av_frame_alloc();
  o.frame->format = o.video->pix_fmt;
  o.frame->width = params.width;
  o.frame->height = params.height;
  av_frame_get_buffer(o.frame, 0);
  o.pkt = av_packet_alloc();
  if (o.audio) {
    o.samples = av_frame_alloc();
    o.samples->format = o.audio->sample_fmt;
    // The encoder fixes its frame length on opening, 1152 samples for MP2, so it can only be read
    // after avcodec_open2.
    o.samples->nb_samples = o.audio->frame_size;
    av_channel_layout_copy(&o.samples->ch_layout, &o.audio->ch_layout);
    av_frame_get_buffer(o.samples, 0);
  }
  const int64_t total = static_cast<int64_t>(kSampleRate) * params.frames / params.fps;
  int64_t soundAt = 0;
  // The sound up to `until` samples, in whole encoder frames, so the two
  // streams stay interleaved in time.
  const auto soundUpTo = [&](int64_t until) {
    if (!o.audio) return true;
    const int n = o.audio->frame_size;
    // At 25 fps the first picture allows 1764 samples, room for one frame of 1152; the second
    // allows 3528, which brings it to three. A remainder shorter than a frame at the end is not
    // written.
    while (soundAt + n <= std::min(until, total)) {
      // The encoder may still hold the last buffer. This call may give the frame a new one, so the
      // data pointer is taken afterwards.
      av_frame_make_writable(o.samples);
      auto* pcm = reinterpret_cast<int16_t*>(o.samples->data[0]);
      for (int k = 0; k < n; ++k) pcm[2 * k] = pcm[2 * k + 1] = params.sound(soundAt + k);
      o.samples->pts = soundAt;
      if (!o.Encode(o.audio, o.as, o.samples)) return false;
      soundAt += n;
    }
    return true;
  };
  std::vector<uint8_t> rgb(static_cast<size_t>(params.width) * static_cast<size_t>(params.height) * 3);
  bool ok = true;
  for (int i = 0; i < params.frames && ok; ++i) {
    std::fill(rgb.begin(), rgb.end(), 0);
    if (params.draw) params.draw(i, rgb);
    av_frame_make_writable(o.frame);
    ToYuv(rgb, params.width, params.height, o.frame);
    o.frame->pts = i;
    ok = o.Encode(o.video, o.vs, o.frame) && soundUpTo(static_cast<int64_t>(kSampleRate) * (i + 1) / params.fps);
  }
  ok = ok && o.Encode(o.video, o.vs, nullptr) && soundUpTo(total);
  if (ok && o.audio) ok = o.Encode(o.audio, o.as, nullptr);
  if (!ok || av_write_trailer(o.fmt) < 0) {
    error = "cannot encode " + path;
    return false;
  }
  return true;
}

}  // namespace yb::movie
