#pragma once
// Image files through libraries: BMP through SDL2, JPEG through
// libjpeg-turbo, PNG, TGA and DDS through FFmpeg's image decoders. Pixels
// are RGBA, rows top first.
#include <cstdint>
#include <string>
#include <vector>

namespace yb::render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// False (with `error`) for a missing file, an unknown ending or bad data.
bool LoadImageFile(const std::string& path, Image& out, std::string& error);
// The same from bytes already read; `name` picks the decoder by its ending.
bool DecodeImage(const std::string& name, const std::vector<uint8_t>& data, Image& out, std::string& error);
// Writes RGB JPEG at `quality` (1..100) from RGBA pixels; false on a write error.
bool SaveJpegFile(const std::string& path, const Image& image, int quality, std::string& error);
// JPEG into memory (for streams that are not files).
bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out, std::string& error);

}  // namespace yb::render
