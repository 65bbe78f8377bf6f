#pragma once
// The widget GUI drawn through the GL renderer: each window kind as its
// scheme image when the image file decodes, else as flat shapes in the
// kind's colours, with its text through the FreeType glyph atlases at the
// window font's size (the same face and size the GUI measures with).
#include <map>

#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWalk.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/render/GlRenderer.h"
#include "Engine/render/ImageFile.h"

namespace yb::render {

class GlGuiRenderer : public BRELGUI::IGuiRenderer {
 public:
  explicit GlGuiRenderer(GlRenderer& renderer) : m_r(renderer) {}
  void BeginFrame() override;
  void DrawWindow(const BRELGUI::CWindow& window, const BRELGUI::SRect& rect, int layer) override;
  void EndFrame() override;

  // The last GUI pass's draws, for the frame to replay over the scene.
  const std::vector<GlRenderer::Command>& GetCommands() const { return m_commands; }

  // What a scheme image shows, from the pixels of its cell in its picture
  // (the pictures decoded once, kept for the next question).
  BRELGUI::SImageLook LookOf(const std::string& imageRef);

  // Font pixel size for a GUI font's point size (96 dpi, as the GUI measures).
  static float PixelSize(float pointSize) { return pointSize * 96.0f / 72.0f; }

 private:
  bool DrawImage(const std::string& ref, float x, float y, float w, float h);
  // The picture file and its cell of a scheme image; false when unknown.
  static bool ImageCell(const std::string& ref, std::string& path, BRELGUI::SImageRect& cell);
  void Text(const BRELGUI::CWindow& w, const std::u16string& text, float x, float y, const Rgba& color);
  // A line's width in window pixels as the layout measures it (its font's
  // advances), which is how wide Text draws it.
  float TextExtent(const BRELGUI::CFont& font, const std::u16string& text);
  GlRenderer& m_r;
  float m_scale = 1.0f;  // window pixels per GUI pixel
  std::vector<GlRenderer::Command> m_commands;
  std::map<std::string, Image> m_pictures;  // decoded for LookOf, by path (empty: undecodable)
};

}  // namespace yb::render
