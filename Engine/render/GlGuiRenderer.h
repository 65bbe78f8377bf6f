#pragma once
// The widget GUI drawn through the GL renderer: each window kind as its
// scheme image when the image file decodes, else as flat shapes in the
// kind's colours, with its text through the FreeType glyph atlases at the
// window font's size (the same face and size the GUI measures with).
#include "Engine/gui/GuiSystem.h"
#include "Engine/render/GlRenderer.h"

namespace yb::render {

class GlGuiRenderer : public BRELGUI::IGuiRenderer {
 public:
  explicit GlGuiRenderer(GlRenderer& renderer) : m_r(renderer) {}
  void BeginFrame() override;
  void DrawWindow(const BRELGUI::CWindow& window, const BRELGUI::SRect& rect, int layer) override;
  void EndFrame() override;

  // The last GUI pass's draws, for the frame to replay over the scene.
  const std::vector<GlRenderer::Command>& GetCommands() const { return m_commands; }

  // Font pixel size for a GUI font's point size (96 dpi, as the GUI measures).
  static float PixelSize(float pointSize) { return pointSize * 96.0f / 72.0f; }

 private:
  bool DrawImage(const std::string& ref, float x, float y, float w, float h);
  void Text(const BRELGUI::CWindow& w, const std::u16string& text, float x, float y, const Rgba& color);
  GlRenderer& m_r;
  float m_scale = 1.0f;  // window pixels per GUI pixel
  std::vector<GlRenderer::Command> m_commands;
};

}  // namespace yb::render
