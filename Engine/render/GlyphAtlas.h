#pragma once
// Glyphs of one font file at one pixel size, rasterised by FreeType on
// first use into a single-channel atlas texture (rows packed left to right).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace yb::render {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
  int width = 0, height = 0;             // bitmap pixels
  int left = 0, top = 0;                 // bearing from the pen on the baseline
  float advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  GlyphAtlas(const std::string& fontFile, float pixelSize);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool IsValid() const { return m_face != nullptr; }
  // Null when the face has no room left or cannot render the character.
  const Glyph* Get(char16_t c);
  float GetAscender() const { return m_ascender; }
  float GetLineHeight() const { return m_lineHeight; }
  // The GL texture (created by the renderer on first upload).
  unsigned GetTexture() const { return m_texture; }
  // Uploads the atlas when glyphs were added since the last call.
  void Sync();

 private:
  void* m_library = nullptr;  // FT_Library
  void* m_face = nullptr;     // FT_Face
  float m_ascender = 0, m_lineHeight = 0;
  std::vector<uint8_t> m_pixels;
  std::unordered_map<char16_t, Glyph> m_glyphs;
  int m_penX = 1, m_penY = 1, m_rowHeight = 0;
  bool m_dirty = true;
  unsigned m_texture = 0;
};

}  // namespace yb::render
