#define YB_FFMPEG_LIBRARY_IMPL
#include "Engine/render/FfmpegLibrary.h"

#include <dlfcn.h>

#include <cerrno>

#include <string>
#include <type_traits>

#include "Engine/app/BrelOutput.h"

namespace yb::render::ffmpeg {
namespace {

// What a call does while the libraries are missing: nothing, returning
// null or zero; an open fails so no caller goes on with a null context.
template <typename F>
struct Absent;
template <typename R, typename... A>
struct Absent<R (*)(A...)> {
  static R Call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

// FFmpeg's open returns 0 on success, so the zero that Absent gives would pass for an opened file.
int AbsentOpen(AVFormatContext**, const char*, const AVInputFormat*, AVDictionary**) { return AVERROR(ENOSYS); }

struct Table {
  Calls calls{};
  bool available = false;

  Table() {
#define YB_FFMPEG_ABSENT(name) calls.name = &Absent<decltype(&::name)>::Call;
    YB_FFMPEG_CALLS(YB_FFMPEG_ABSENT)
#undef YB_FFMPEG_ABSENT
    calls.avformat_open_input = &AbsentOpen;
    // Each library by the major version these headers were built for.
    const std::string names[] = {
        "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
        "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR),
        "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
        "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
        "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR),
    };
    void* handles[5] = {};
    for (int i = 0; i < 5; ++i) {
      handles[i] = dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handles[i] == nullptr) {
        BREL_Print(1, "FFmpeg: cannot load %s (%s)\n", names[i].c_str(), dlerror());
        return;
      }
    }
    Calls found{};
    auto find = [&](const char* name) -> void* {
      for (void* h : handles)
        if (void* p = dlsym(h, name)) return p;
      BREL_Print(1, "FFmpeg: no entry %s\n", name);
      return nullptr;
    };
#define YB_FFMPEG_FIND(name)                                                            \
  found.name = reinterpret_cast<decltype(&::name)>(find(#name));                        \
  if (found.name == nullptr) return;
    YB_FFMPEG_CALLS(YB_FFMPEG_FIND)
#undef YB_FFMPEG_FIND
    calls = found;
    available = true;
  }
};

const Table& Instance() {
  static const Table t;
  return t;
}

}  // namespace

const Calls& Get() { return Instance().calls; }
bool Available() { return Instance().available; }

}  // namespace yb::render::ffmpeg
