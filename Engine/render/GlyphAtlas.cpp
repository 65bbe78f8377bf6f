#include "Engine/render/GlyphAtlas.h"

#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace yb::render {

GlyphAtlas::GlyphAtlas(const std::string& fontFile, float pixelSize) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return;
  }
  const unsigned px = static_cast<unsigned>(std::lround(pixelSize > 1 ? pixelSize : 1));
  FT_Set_Pixel_Sizes(face, 0, px);
  m_library = lib;
  m_face = face;
  m_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  m_lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
  m_pixels.assign(static_cast<size_t>(kSize) * kSize, 0);
}

GlyphAtlas::~GlyphAtlas() {
  if (m_texture) glDeleteTextures(1, &m_texture);
  if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
  if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

const Glyph* GlyphAtlas::Get(char16_t c) {
  auto it = m_glyphs.find(c);
  if (it != m_glyphs.end()) return &it->second;
  if (!m_face) return nullptr;
  auto face = static_cast<FT_Face>(m_face);
  if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) return nullptr;
  const FT_Bitmap& bm = face->glyph->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (m_penX + w + 1 >= kSize) {
    m_penX = 1;
    m_penY += m_rowHeight + 1;
    m_rowHeight = 0;
  }
  if (m_penY + h + 1 >= kSize || w + 2 >= kSize) return nullptr;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      m_pixels[static_cast<size_t>(m_penY + y) * kSize + static_cast<size_t>(m_penX + x)] =
          bm.buffer[static_cast<ptrdiff_t>(y) * bm.pitch + x];
  Glyph g;
  g.width = w;
  g.height = h;
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
  const float s = 1.0f / static_cast<float>(kSize);
  g.u0 = static_cast<float>(m_penX) * s;
  g.v0 = static_cast<float>(m_penY) * s;
  g.u1 = static_cast<float>(m_penX + w) * s;
  g.v1 = static_cast<float>(m_penY + h) * s;
  m_penX += w + 1;
  if (h > m_rowHeight) m_rowHeight = h;
  m_dirty = true;
  return &m_glyphs.emplace(c, g).first->second;
}

void GlyphAtlas::Sync() {
  if (!m_dirty || !m_face) return;
  if (!m_texture) {
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One channel read as alpha: the quad shader takes coverage from red.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  } else {
    glBindTexture(GL_TEXTURE_2D, m_texture);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, m_pixels.data());
  m_dirty = false;
}

}  // namespace yb::render
