#include "Engine/render/ImageFile.h"

#include <SDL.h>
#include <jpeglib.h>

#include "Engine/render/FfmpegLibrary.h"
#include "Platform/ByteOrder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace yb::render {
namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool EndsWith(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// libjpeg reports errors through a callback that must not return.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

std::string TooBig(const char* kind, int64_t w, int64_t h) {
  return std::string(kind) + " picture of " + std::to_string(w) + "x" + std::to_string(h) +
         " pixels: larger than " + std::to_string(kMaxImageSide) + " a side or " + std::to_string(kMaxImagePixels) +
         " pixels";
}

// The decoding under libjpeg's longjmp: it keeps no C++ string (a string
// of the frame that calls setjmp may be lost in a register by the jump), so
// its caller makes the messages. kTooBig leaves the sides in w and h.
enum class JpegRead { kOk, kBad, kTooBig };
JpegRead ReadJpeg(const std::vector<uint8_t>& data, Image& out, JpegError& err, std::vector<uint8_t>& rgb,
                  JDIMENSION& w, JDIMENSION& h) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return JpegRead::kBad;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  w = info.image_width;
  h = info.image_height;
  if (!ImageSizeAllowed(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return JpegRead::kTooBig;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int ow = static_cast<int>(info.output_width), oh = static_cast<int>(info.output_height);
  rgb.resize(static_cast<size_t>(ow) * 3);
  out.width = ow;
  out.height = oh;
  out.rgba.resize(static_cast<size_t>(ow) * static_cast<size_t>(oh) * 4);
  while (info.output_scanline < info.output_height) {
    const size_t y = info.output_scanline;
    JSAMPROW row = rgb.data();
    jpeg_read_scanlines(&info, &row, 1);
    for (int x = 0; x < ow; ++x) {
      uint8_t* p = &out.rgba[(y * static_cast<size_t>(ow) + static_cast<size_t>(x)) * 4];
      p[0] = rgb[static_cast<size_t>(x) * 3];
      p[1] = rgb[static_cast<size_t>(x) * 3 + 1];
      p[2] = rgb[static_cast<size_t>(x) * 3 + 2];
      p[3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return JpegRead::kOk;
}

bool DecodeJpeg(const std::vector<uint8_t>& data, Image& out, std::string& error) {
  JpegError err;
  std::vector<uint8_t> rgb;
  JDIMENSION w = 0, h = 0;
  switch (ReadJpeg(data, out, err, rgb, w, h)) {
    case JpegRead::kOk:
      return true;
    case JpegRead::kBad:
      error = std::string("bad JPEG data: ") + err.message;
      return false;
    case JpegRead::kTooBig:
      error = TooBig("JPEG", w, h);
      return false;
  }
  return false;
}

bool DecodeBmp(const std::vector<uint8_t>& data, Image& out, std::string& error) {
  // SDL allocates the surface the header asks for: its size is read first
  // (the old 12-byte header holds 16-bit sides, the others 32-bit ones, a
  // negative height meaning rows top first).
  if (data.size() >= 26 && data[0] == 'B' && data[1] == 'M') {
    const uint32_t headerSize = yb::LoadLE<uint32_t>(&data[14]);
    int64_t w = 0, h = 0;
    if (headerSize == 12) {
      w = yb::LoadLE<uint16_t>(&data[18]);
      h = yb::LoadLE<uint16_t>(&data[20]);
    } else {
      w = yb::LoadLE<int32_t>(&data[18]);
      h = yb::LoadLE<int32_t>(&data[22]);
    }
    if (!ImageSizeAllowed(w < 0 ? -w : w, h < 0 ? -h : h)) {
      error = TooBig("BMP", w, h);
      return false;
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SDL_Surface* s = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (!s) {
    error = std::string("bad BMP data: ") + SDL_GetError();
    return false;
  }
  // ABGR8888 is R, G, B, A in memory order on a little-endian machine.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) {
    error = std::string("cannot convert BMP: ") + SDL_GetError();
    return false;
  }
  out.width = c->w;
  out.height = c->h;
  out.rgba.resize(static_cast<size_t>(c->w) * static_cast<size_t>(c->h) * 4);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * static_cast<size_t>(c->w) * 4],
                static_cast<const uint8_t*>(c->pixels) + static_cast<ptrdiff_t>(y) * c->pitch,
                static_cast<size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return true;
}

// The size a PNG, TGA or DDS header claims (false when too short to say).
bool PeekSize(AVCodecID id, const std::vector<uint8_t>& d, int64_t& w, int64_t& h) {
  auto be32 = [&](size_t at) { return int64_t{d[at]} << 24 | int64_t{d[at + 1]} << 16 | d[at + 2] << 8 | d[at + 3]; };
  switch (id) {
    case AV_CODEC_ID_PNG:
      if (d.size() < 24) return false;
      w = be32(16);
      h = be32(20);
      return true;
    case AV_CODEC_ID_TARGA:
      if (d.size() < 18) return false;
      w = yb::LoadLE<uint16_t>(&d[12]);
      h = yb::LoadLE<uint16_t>(&d[14]);
      return true;
    case AV_CODEC_ID_DDS:
      if (d.size() < 20) return false;
      h = yb::LoadLE<uint32_t>(&d[12]);
      w = yb::LoadLE<uint32_t>(&d[16]);
      return true;
    default:
      return false;
  }
}

// PNG, TGA and DDS through FFmpeg's image decoders: the whole file is one
// packet, the first frame is the picture (a DDS's top mip level).
bool DecodeWithCodec(AVCodecID id, const char* kind, const std::vector<uint8_t>& data, Image& out,
                     std::string& error) {
  const AVCodec* codec = avcodec_find_decoder(id);
  if (!codec) {
    error = std::string("no ") + kind + " decoder in this FFmpeg";
    return false;
  }
  if (data.empty() || data.size() > static_cast<size_t>(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)) {
    error = std::string("bad ") + kind + " data: empty or too big";
    return false;
  }
  int64_t claimedW = 0, claimedH = 0;
  if (PeekSize(id, data, claimedW, claimedH) && !ImageSizeAllowed(claimedW, claimedH)) {
    error = TooBig(kind, claimedW, claimedH);
    return false;
  }
  AVCodecContext* cc = avcodec_alloc_context3(codec);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool ok = false;
  // FFmpeg checks the header's size against this before it allocates.
  if (cc) cc->max_pixels = kMaxImagePixels;
  if (cc && pkt && frame && av_new_packet(pkt, static_cast<int>(data.size())) == 0) {
    std::memcpy(pkt->data, data.data(), data.size());
    av_log_set_level(AV_LOG_QUIET);  // failures are reported here
    if (avcodec_open2(cc, codec, nullptr) == 0 && avcodec_send_packet(cc, pkt) == 0) {
      avcodec_send_packet(cc, nullptr);
      if (avcodec_receive_frame(cc, frame) == 0 && frame->width > 0 && frame->height > 0 &&
          ImageSizeAllowed(frame->width, frame->height)) {
        SwsContext* sws = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                         frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr,
                                         nullptr);
        if (sws) {
          out.width = frame->width;
          out.height = frame->height;
          out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
          uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
          const int pitch[4] = {out.width * 4, 0, 0, 0};
          ok = sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, pitch) == frame->height;
          sws_freeContext(sws);
          // Formats without alpha come out opaque from swscale already.
        }
        if (!ok) error = std::string("cannot convert the ") + kind + " pixels";
      } else {
        error = std::string("bad ") + kind + " data";
      }
    } else {
      error = std::string("bad ") + kind + " data";
    }
  } else {
    error = "out of memory";
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&cc);
  if (!ok) out = Image{};
  return ok;
}

bool DecodeByKind(const std::string& name, const std::vector<uint8_t>& data, Image& out, std::string& error) {
  const std::string l = Lower(name);
  if (EndsWith(l, ".jpg") || EndsWith(l, ".jpeg")) return DecodeJpeg(data, out, error);
  if (EndsWith(l, ".bmp")) return DecodeBmp(data, out, error);
  if (EndsWith(l, ".png")) return DecodeWithCodec(AV_CODEC_ID_PNG, "PNG", data, out, error);
  if (EndsWith(l, ".tga")) return DecodeWithCodec(AV_CODEC_ID_TARGA, "TGA", data, out, error);
  if (EndsWith(l, ".dds")) return DecodeWithCodec(AV_CODEC_ID_DDS, "DDS", data, out, error);
  error = "no decoder for this file kind";
  return false;
}

}  // namespace

bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

bool DecodeImage(const std::string& name, const std::vector<uint8_t>& data, Image& out, std::string& error) {
  try {
    return DecodeByKind(name, data, out, error);
  } catch (const std::bad_alloc&) {
    out = Image{};
    error = "out of memory";
    return false;
  }
}

bool LoadImageFile(const std::string& path, Image& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool ok = DecodeImage(path, data, out, error);
  if (!ok) error = path + ": " + error;
  return ok;
}

bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "no pixels to encode";
    return false;
  }
  jpeg_compress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(mem);
    error.assign("JPEG encoding failed: ").append(err.message);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &mem, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint8_t* src = &image.rgba[static_cast<size_t>(info.next_scanline) * static_cast<size_t>(image.width) * 4];
    for (int x = 0; x < image.width; ++x) std::memcpy(&row[static_cast<size_t>(x) * 3], src + x * 4, 3);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  out.assign(mem, mem + size);
  std::free(mem);
  return true;
}

bool SaveJpegFile(const std::string& path, const Image& image, int quality, std::string& error) {
  std::vector<uint8_t> data;
  if (!EncodeJpeg(image, quality, data, error)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (std::fclose(f) != 0 || !ok) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace yb::render
