/*
 * Sends a fixed set of FFmpeg calls through a table of function pointers while callers go on
 * writing the usual names. YB_FFMPEG_CALLS is the list of those names; it gives Calls its fields
 * and drives the filling of the table behind Get(). The macros at the end turn a plain call such
 * as av_frame_alloc() into a call through Get(). They must follow the FFmpeg headers, whose
 * declarations they would otherwise rewrite, and they stay off where YB_FFMPEG_LIBRARY_IMPL is
 * defined, because filling the table needs the real names.
 */
#pragma once
// FFmpeg is opened on first use instead of at program start: its library
// tree is large, and headless programs (the match runner, the tools) that
// never decode a picture or a movie should not pay for loading it. Include
// this after nothing else of FFmpeg; the calls below then go through the
// table, whose entries are harmless stand-ins (null, zero, a failed open)
// when the libraries are missing.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Applies X to each name. A new call needs a line here and a macro at the end: a macro without its
// line fails to compile where it is used, since Calls lacks the field, and a line without its
// macro leaves callers bound to the library's own symbol. Expand the list only where those macros
// are off, or the names handed to X are replaced first.
#define YB_FFMPEG_CALLS(X)                                                                                     \
  X(av_channel_layout_default)                                                                                 \
  X(av_find_best_stream)                                                                                       \
  X(av_frame_alloc)                                                                                            \
  X(av_frame_free)                                                                                             \
  X(av_frame_unref)                                                                                            \
  X(av_log_set_level)                                                                                          \
  X(av_new_packet)                                                                                             \
  X(av_packet_alloc)                                                                                           \
  X(av_packet_free)                                                                                            \
  X(av_packet_unref)                                                                                           \
  X(av_read_frame)                                                                                             \
  X(av_seek_frame)                                                                                             \
  X(avcodec_alloc_context3)                                                                                    \
  X(avcodec_find_decoder)                                                                                      \
  X(avcodec_flush_buffers)                                                                                     \
  X(avcodec_free_context)                                                                                      \
  X(avcodec_open2)                                                                                             \
  X(avcodec_parameters_to_context)                                                                             \
  X(avcodec_receive_frame)                                                                                     \
  X(avcodec_send_packet)                                                                                       \
  X(avformat_close_input)                                                                                      \
  X(avformat_find_stream_info)                                                                                 \
  X(avformat_open_input)                                                                                       \
  X(swr_alloc_set_opts2)                                                                                       \
  X(swr_convert)                                                                                               \
  X(swr_free)                                                                                                  \
  X(swr_get_out_samples)                                                                                       \
  X(swr_init)                                                                                                  \
  X(sws_freeContext)                                                                                           \
  X(sws_getContext)                                                                                            \
  X(sws_scale)

namespace yb::render::ffmpeg {

struct Calls {
// decltype copies each signature from the FFmpeg headers, so sws_freeContext becomes a pointer to
// a function taking SwsContext* and returning void. The leading :: names the global function
// rather than the field being declared.
#define YB_FFMPEG_MEMBER(name) decltype(&::name) name;
  YB_FFMPEG_CALLS(YB_FFMPEG_MEMBER)
#undef YB_FFMPEG_MEMBER
};

// The table, filled on the first call (thread-safe); a log line names a
// library or entry that could not be found.
const Calls& Get();
// Whether the libraries were found.
bool Available();

}  // namespace yb::render::ffmpeg

#ifndef YB_FFMPEG_LIBRARY_IMPL
// These macros take no parameters, so they replace the bare name wherever it stands, a variable or
// member of that name included.
#define av_channel_layout_default (::yb::render::ffmpeg::Get().av_channel_layout_default)
#define av_find_best_stream (::yb::render::ffmpeg::Get().av_find_best_stream)
#define av_frame_alloc (::yb::render::ffmpeg::Get().av_frame_alloc)
#define av_frame_free (::yb::render::ffmpeg::Get().av_frame_free)
#define av_frame_unref (::yb::render::ffmpeg::Get().av_frame_unref)
#define av_log_set_level (::yb::render::ffmpeg::Get().av_log_set_level)
// Without the libraries this returns 0, FFmpeg's success, though the packet gets no buffer.
#define av_new_packet (::yb::render::ffmpeg::Get().av_new_packet)
#define av_packet_alloc (::yb::render::ffmpeg::Get().av_packet_alloc)
#define av_packet_free (::yb::render::ffmpeg::Get().av_packet_free)
#define av_packet_unref (::yb::render::ffmpeg::Get().av_packet_unref)
#define av_read_frame (::yb::render::ffmpeg::Get().av_read_frame)
#define av_seek_frame (::yb::render::ffmpeg::Get().av_seek_frame)
#define avcodec_alloc_context3 (::yb::render::ffmpeg::Get().avcodec_alloc_context3)
#define avcodec_find_decoder (::yb::render::ffmpeg::Get().avcodec_find_decoder)
#define avcodec_flush_buffers (::yb::render::ffmpeg::Get().avcodec_flush_buffers)
#define avcodec_free_context (::yb::render::ffmpeg::Get().avcodec_free_context)
#define avcodec_open2 (::yb::render::ffmpeg::Get().avcodec_open2)
#define avcodec_parameters_to_context (::yb::render::ffmpeg::Get().avcodec_parameters_to_context)
#define avcodec_receive_frame (::yb::render::ffmpeg::Get().avcodec_receive_frame)
#define avcodec_send_packet (::yb::render::ffmpeg::Get().avcodec_send_packet)
#define avformat_close_input (::yb::render::ffmpeg::Get().avformat_close_input)
#define avformat_find_stream_info (::yb::render::ffmpeg::Get().avformat_find_stream_info)
#define avformat_open_input (::yb::render::ffmpeg::Get().avformat_open_input)
#define swr_alloc_set_opts2 (::yb::render::ffmpeg::Get().swr_alloc_set_opts2)
#define swr_convert (::yb::render::ffmpeg::Get().swr_convert)
#define swr_free (::yb::render::ffmpeg::Get().swr_free)
#define swr_get_out_samples (::yb::render::ffmpeg::Get().swr_get_out_samples)
#define swr_init (::yb::render::ffmpeg::Get().swr_init)
#define sws_freeContext (::yb::render::ffmpeg::Get().sws_freeContext)
#define sws_getContext (::yb::render::ffmpeg::Get().sws_getContext)
#define sws_scale (::yb::render::ffmpeg::Get().sws_scale)
#endif
