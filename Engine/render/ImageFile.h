#pragma once
// Image files through libraries: BMP through SDL2, JPEG through
// libjpeg-turbo, PNG, TGA and DDS through FFmpeg's image decoders. Pixels
// are RGBA, rows top first.
//
// A picture's size comes from its header, which may lie: every decoder
// refuses one wider or higher than kMaxImageSide, or of more than
// kMaxImagePixels pixels, before anything of that size is allocated.
#include <cstdint>
#include <string>
#include <vector>

namespace yb::render {

// 8192 pixels a side, 16 Mi pixels (64 MiB of RGBA) in all.
constexpr int kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t{1} << 24;

// True when a picture of this size may be decoded.
bool ImageSizeAllowed(int64_t width, int64_t height);

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// False (with `error`) for a missing file, an unknown ending, bad data or
// a picture beyond the size limits; no exception leaves a decoder.
bool LoadImageFile(const std::string& path, Image& out, std::string& error);
// The same from bytes already read; `name` picks the decoder by its ending.
bool DecodeImage(const std::string& name, const std::vector<uint8_t>& data, Image& out, std::string& error);
// Writes RGB JPEG at `quality` (1..100) from RGBA pixels; false on a write error.
bool SaveJpegFile(const std::string& path, const Image& image, int quality, std::string& error);
// JPEG into memory (for streams that are not files).
bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out, std::string& error);

}  // namespace yb::render
