#include "Engine/render/GlGuiRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiWidgets.h"
#include "Engine/render/Palette.h"

namespace yb::render {
namespace {

using namespace palette;

Rgba ArgbColour(unsigned long c) {
  return {static_cast<float>((c >> 16) & 255) / 255.0f, static_cast<float>((c >> 8) & 255) / 255.0f,
          static_cast<float>(c & 255) / 255.0f, static_cast<float>((c >> 24) & 255) / 255.0f};
}

// "tl:FFRRGGBB ..." or "FFRRGGBB": the first colour of a GUI colour property.
bool ParseColour(const std::string& v, Rgba& out) {
  size_t p = v.find(':');
  const std::string hex = v.substr(p == std::string::npos ? 0 : p + 1, 8);
  if (hex.size() != 8) return false;
  char* end = nullptr;
  const unsigned long c = std::strtoul(hex.c_str(), &end, 16);
  if (!end || *end) return false;
  out = ArgbColour(c);
  return true;
}

// An "Alpha" of 0 on the window or one of its parents: nothing of it shows
// (a measuring box the layout keeps on screen, say).
bool Transparent(const BRELGUI::CWindow& w) {
  for (const BRELGUI::CWindow* p = &w; p; p = p->GetParent())
    if (p->HasProperty("Alpha") && std::strtof(p->GetProperty("Alpha").c_str(), nullptr) <= 0.0f) return true;
  return false;
}

}  // namespace

void GlGuiRenderer::BeginFrame() {
  m_r.TakeCommands();  // nothing else may be pending when the GUI pass starts
  const float f = BRELGUI::CGuiSystem::Get().GetPixelFactor();
  m_scale = f > 0 ? 1.0f / f : 1.0f;
}

void GlGuiRenderer::EndFrame() {
  m_r.SetClip(0, 0, 0, 0);
  m_r.SetLayer(0);
  m_commands = m_r.TakeCommands();
}

bool GlGuiRenderer::ImageCell(const std::string& ref, std::string& path, BRELGUI::SImageRect& cell) {
  std::string folder;
  const BRELGUI::SImageset* set = GlRenderer::SchemeCell(ref, cell, folder);
  if (!set) return false;
  path = GlRenderer::TexturePath(set->imageFile, folder);
  return !path.empty();
}

BRELGUI::SImageLook GlGuiRenderer::LookOf(const std::string& ref) {
  BRELGUI::SImageLook look;
  std::string path;
  BRELGUI::SImageRect cell;
  if (!ImageCell(ref, path, cell)) return look;
  auto it = m_pictures.find(path);
  if (it == m_pictures.end()) {
    Image image;
    std::string error;
    if (!LoadImageFile(path, image, error)) image = Image{};
    it = m_pictures.emplace(path, std::move(image)).first;
  }
  const Image& im = it->second;
  const int x0 = std::max(0, static_cast<int>(cell.x)), y0 = std::max(0, static_cast<int>(cell.y));
  const int x1 = std::min(im.width, static_cast<int>(cell.x + cell.w)), y1 = std::min(im.height, static_cast<int>(cell.y + cell.h));
  if (x1 <= x0 || y1 <= y0) return look;
  look.known = true;
  auto px = [&](int x, int y) { return &im.rgba[(static_cast<size_t>(y) * im.width + x) * 4]; };
  size_t opaque = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) opaque += px(x, y)[3] >= 240;
  look.opaqueShare = static_cast<float>(opaque) / static_cast<float>((x1 - x0) * (y1 - y0));
  // A sign: inner pixels (a sixth in from each edge, past the frame) far
  // from their row's middle colour; a plain face's gradient runs down its
  // rows and leaves none.
  const int ix0 = x0 + (x1 - x0) / 6, ix1 = x1 - (x1 - x0) / 6, iy0 = y0 + (y1 - y0) / 6, iy1 = y1 - (y1 - y0) / 6;
  if (ix1 <= ix0 || iy1 <= iy0) return look;
  size_t standing = 0;
  std::vector<int> row;
  for (int y = iy0; y < iy1; ++y) {
    // Each pixel's colour over black as its alpha lets it show.
    row.clear();
    for (int x = ix0; x < ix1; ++x) {
      const uint8_t* p = px(x, y);
      row.push_back((p[0] * 2 + p[1] * 3 + p[2]) * p[3] / 255 / 6);
    }
    std::vector<int> sorted = row;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int mid = sorted[sorted.size() / 2];
    for (int v : row) standing += std::abs(v - mid) > 48;
  }
  look.signShare = static_cast<float>(standing) / static_cast<float>((ix1 - ix0) * (iy1 - iy0));
  return look;
}

bool GlGuiRenderer::DrawImage(const std::string& ref, float x, float y, float w, float h) {
  return m_r.DrawSchemeImage(ref, x, y, w, h);
}

float GlGuiRenderer::TextExtent(const BRELGUI::CFont& font, const std::u16string& text) {
  if (!font.IsValid()) return m_r.TextWidth(font.GetFile(), PixelSize(font.GetPointSize()) * m_scale, text);
  return font.GetTextExtent(text) * m_scale;
}

void GlGuiRenderer::Text(const BRELGUI::CWindow& w, const std::u16string& text, float x, float y, const Rgba& color) {
  BRELGUI::CFont* font = w.GetFont();
  if (!font || text.empty()) return;
  m_r.DrawText(font->GetFile(), PixelSize(font->GetPointSize()) * m_scale, x, y, text, color, font, m_scale);
}

void GlGuiRenderer::DrawWindow(const BRELGUI::CWindow& w, const BRELGUI::SRect& gr, int layer) {
  using BRELGUI::EWindowKind;
  m_r.SetLayer(layer);
  const float x = gr.x * m_scale, y = gr.y * m_scale, ww = gr.w * m_scale, hh = gr.h * m_scale;
  if (ww <= 0 || hh <= 0 || Transparent(w)) return;
  Rgba text = w.IsEnabled() ? kText : kDisabledText;
  for (const char* prop : {"TextColour", "NormalTextColor", "TextColor"})
    if (w.HasProperty(prop)) ParseColour(w.GetProperty(prop), text);
  BRELGUI::CFont* font = w.GetFont();
  const float lineH = font ? font->GetLineSpacing() * m_scale : 16.0f;
  // A plain plate of one colour under whatever the window draws.
  if (Rgba fill; w.HasProperty("BackgroundColour") && ParseColour(w.GetProperty("BackgroundColour"), fill))
    m_r.DrawRect(x, y, ww, hh, fill);
  // A picture forced into a state ("MandatoryStateImagery": a key label
  // held down) shows that state's picture where it has one.
  const char* image = "Image";
  std::string stateImage;
  if (w.GetKind() == EWindowKind::StaticImage && w.HasProperty("MandatoryStateImagery")) {
    stateImage = w.GetProperty("MandatoryStateImagery") + "Image";
    if (w.HasProperty(stateImage)) image = stateImage.c_str();
  }
  const bool imaged = (w.HasProperty(image) && DrawImage(w.GetProperty(image), x, y, ww, hh)) ||
                      (w.HasProperty("BGImage") && DrawImage(w.GetProperty("BGImage"), x, y, ww, hh));
  // A read-only combo box shows its text on a field one line high at its
  // top (the rest of its height is its list's when dropped), with the drop
  // mark at the right, so that it reads as a choice one can open.
  const bool typed = w.GetKind() == EWindowKind::Combobox && !static_cast<const BRELGUI::CComboboxWindow&>(w).IsReadOnly();
  if (w.GetKind() == EWindowKind::Combobox && !typed) {
    const float bh = std::min(hh, lineH + 4.0f);
    if (!imaged) DrawField(m_r, x, y, ww, bh, kBorder, false);
    const float side = std::min(bh - 4, 12.0f * m_scale), mx = x + ww - side - 4, my = y + (bh - side / 2) / 2;
    for (int row = 0; row < static_cast<int>(side / 2); ++row)
      m_r.DrawRect(mx + row, my + row, side - 2 * row, 1, kBorder);
    m_r.SetClip(x + 1, y + 1, ww - side - 6, bh - 2);
    Text(w, w.GetText(), x + 3, y + (bh - lineH) / 2, text);
    m_r.SetClip(0, 0, 0, 0);
    return;
  }
  switch (w.GetKind() == EWindowKind::Combobox && !typed ? EWindowKind::Default : w.GetKind()) {
    case EWindowKind::Button: {
      const auto& b = static_cast<const BRELGUI::CButtonWindow&>(w);
      const bool hover = BRELGUI::CGuiSystem::Get().GetHoverWindow() == &w;
      const char* look = !w.IsEnabled() && w.HasProperty("DisabledImage")
                             ? "DisabledImage"
                             : (b.IsPushed() ? "PushedImage" : (hover ? "HoverImage" : "NormalImage"));
      // A forced state (the book's tab of the chapter shown) holds over
      // the pointer's; an empty one gives the pointer back.
      std::string forced;
      if (w.HasProperty("MandatoryStateImagery") && !w.GetProperty("MandatoryStateImagery").empty()) {
        forced = w.GetProperty("MandatoryStateImagery") + "Image";
        if (w.HasProperty(forced)) look = forced.c_str();
      }
      bool drawn = imaged || (w.HasProperty(look) && DrawImage(w.GetProperty(look), x, y, ww, hh)) ||
                   (w.HasProperty("NormalImage") && DrawImage(w.GetProperty("NormalImage"), x, y, ww, hh));
      if (!drawn && w.GetText().empty()) {
        // A button without a picture or a text lies over what it picks
        // (a row, a figure): a face would hide it, so only its edge shows.
        m_r.DrawFrame(x, y, ww, hh, 1, b.IsPushed() || hover ? kSelection : kBorder);
        drawn = true;
      }
      if (!drawn) {
        // A labelled button without pictures still answers the pointer:
        // lighter with a blue edge under it, darker while held (or while
        // its state is forced to "Pushed": the tab of the view on show).
        const bool held = b.IsPushed() || w.GetProperty("MandatoryStateImagery") == "Pushed";
        m_r.DrawRect(x, y, ww, hh, held ? kFacePushed : (hover && w.IsEnabled() ? kFaceHover : kFace));
        m_r.DrawFrame(x, y, ww, hh, 1, hover && w.IsEnabled() && !held ? kSelection : kBorder);
      }
      if (font) {
        const float tw = TextExtent(*font, w.GetText());
        Text(w, w.GetText(), x + (ww - tw) / 2, y + (hh - lineH) / 2, text);
      }
      break;
    }
    case EWindowKind::Editbox:
    case EWindowKind::MultiLineEditbox: {
      const auto& e = static_cast<const BRELGUI::CEditboxWindow&>(w);
      // "BackgroundEnabled" False: only the text, over what lies behind.
      const bool field = !(w.HasProperty("BackgroundEnabled") && w.GetProperty("BackgroundEnabled") == "False");
      if (!imaged && field)
        DrawField(m_r, x, y, ww, hh, kBorder, true);
      else
        m_r.SetClip(x + 1, y + 1, ww - 2, hh - 2);
      if (w.GetKind() == EWindowKind::MultiLineEditbox) {
        const auto& m = static_cast<const BRELGUI::CMultiLineEditboxWindow&>(w);
        std::vector<size_t> paragraphs;
        const std::vector<std::u16string> lines = m.GetFormattedLines(&paragraphs);
        float ly = y + 2;
        // From the text area's left edge and its inset, as the lines were broken.
        const float lx = x + (m.GetTextArea().x - m.GetAbsRect().x + BRELGUI::CEditboxWindow::kTextInset) * m_scale;
        // Text straight over a 3D scene keeps a dark shadow under it, so it
        // reads on light and dark ground alike.
        const bool shadow = w.HasProperty("TextShadow") && w.GetProperty("TextShadow") == "True";
        const float off = std::max(1.0f, m_scale);
        for (size_t i = m.GetFirstVisibleLine(); i < lines.size() && ly < y + hh; ++i) {
          // Each paragraph in its own colour where the box gives one.
          Rgba lineColour = text;
          if (const uint32_t c = m.GetParagraphColour(i < paragraphs.size() ? paragraphs[i] : 0); c != 0)
            lineColour = ArgbColour(c);
          if (shadow) Text(w, lines[i], lx + off, ly + off, Rgba{0.0f, 0.0f, 0.0f, 0.85f * lineColour.a});
          Text(w, lines[i], lx, ly, lineColour);
          ly += lineH;
        }
      } else {
        // A text longer than the field slides left with the caret.
        const std::u16string shown = e.GetDisplayText();
        const float tx = x + BRELGUI::CEditboxWindow::kTextInset - e.GetTextOffset() * m_scale;
        // A marked text shows light on the selection's blue.
        const bool marked = e.IsAllSelected() && font;
        if (marked) m_r.DrawRect(tx, y + (hh - lineH) / 2, TextExtent(*font, shown), lineH, kSelection);
        Text(w, shown, tx, y + (hh - lineH) / 2, marked ? kField : text);
        if (BRELGUI::CGuiSystem::Get().GetFocusWindow() == &w && font) {
          const size_t caret = std::min(e.GetCaretIndex(), shown.size());
          const float cx = tx + TextExtent(*font, shown.substr(0, caret));
          m_r.DrawRect(cx, y + (hh - lineH) / 2, 1, lineH, text);
        }
        // A field that takes no more characters says so by its edge, where
        // its owner asked for that.
        if (e.ShowsFullEdge()) {
          m_r.SetClip(0, 0, 0, 0);
          m_r.DrawFrame(x, y, ww, hh, 2, kFull);
        }
      }
      m_r.SetClip(0, 0, 0, 0);
      break;
    }
    case EWindowKind::Combobox: {
      // A combo box one can type in is a field with its text, a caret
      // while it has the focus and a drop mark for its list at the right.
      if (!imaged) DrawField(m_r, x, y, ww, hh, kBorder, true);
      m_r.SetClip(x + 1, y + 1, ww - 2, hh - 2);
      Text(w, w.GetText(), x + 3, y + (hh - lineH) / 2, text);
      if (BRELGUI::CGuiSystem::Get().GetFocusWindow() == &w && font) {
        const float cx = x + 3 + TextExtent(*font, w.GetText());
        m_r.DrawRect(cx, y + (hh - lineH) / 2, 1, lineH, text);
      }
      m_r.SetClip(0, 0, 0, 0);
      const float side = std::min(hh - 4, 12.0f * m_scale), mx = x + ww - side - 4, my = y + (hh - side / 2) / 2;
      for (int row = 0; row < static_cast<int>(side / 2); ++row)
        m_r.DrawRect(mx + row, my + row, side - 2 * row, 1, kBorder);
      break;
    }
    case EWindowKind::Checkbox: {
      const auto& c = static_cast<const BRELGUI::CCheckboxWindow&>(w);
      if (!imaged && w.HasProperty("NormalImage")) {
        // A check button with faces: pushed while checked, its label in
        // the middle.
        const bool hover = BRELGUI::CGuiSystem::Get().GetHoverWindow() == &w;
        const char* look = !w.IsEnabled() && w.HasProperty("DisabledImage")
                               ? "DisabledImage"
                               : (c.IsSelected() ? "PushedImage" : (hover ? "HoverImage" : "NormalImage"));
        if (!w.HasProperty(look) || !DrawImage(w.GetProperty(look), x, y, ww, hh))
          DrawImage(w.GetProperty("NormalImage"), x, y, ww, hh);
        if (font) {
          const float tw = TextExtent(*font, w.GetText());
          Text(w, w.GetText(), x + (ww - tw) / 2, y + (hh - lineH) / 2, text);
        }
        break;
      }
      const float box = std::min(hh, 14.0f * m_scale);
      const float by = y + (hh - box) / 2;
      DrawField(m_r, x, by, box, box, kBorder, false);
      if (c.IsSelected()) m_r.DrawRect(x + 3, by + 3, box - 6, box - 6, kSelection);
      Text(w, w.GetText(), x + box + 4, y + (hh - lineH) / 2, text);
      break;
    }
    case EWindowKind::Listbox: {
      const auto& l = static_cast<const BRELGUI::CListboxWindow&>(w);
      if (!imaged)
        DrawField(m_r, x, y, ww, hh, kBorder, true);
      else
        m_r.SetClip(x + 1, y + 1, ww - 2, hh - 2);
      const float ih = l.GetItemHeight() * m_scale;
      float iy = y + 1;
      for (size_t i = l.GetTopIndex(); i < l.GetItemCount() && iy < y + hh; ++i, iy += ih) {
        const BRELGUI::SListItem* it = l.GetItem(i);
        if (it->selected) m_r.DrawRect(x + 1, iy, ww - 2, ih, kSelection);
        Text(w, it->text, x + 3, iy, it->selected ? kField : text);
      }
      m_r.SetClip(0, 0, 0, 0);
      break;
    }
    case EWindowKind::ProgressBar: {
      float p = std::strtof(w.GetProperty("CurrentProgress").c_str(), nullptr);
      p = p < 0 ? 0 : (p > 1 ? 1 : p);
      if (!imaged) m_r.DrawFrame(x, y, ww, hh, 1, kBorder);
      m_r.DrawRect(x + 1, y + 1, (ww - 2) * p, hh - 2, kSelection);
      break;
    }
    case EWindowKind::Scrollbar:
      if (!imaged) {
        m_r.DrawRect(x, y, ww, hh, kFace);
        m_r.DrawFrame(x, y, ww, hh, 1, kBorder);
      }
      break;
    default: {
      // Static texts and labels alike: broken at their line ends and width.
      // A border width keeps the words off the widget's edges.
      if (!font || w.GetText().empty()) break;
      const BRELGUI::SRect area = w.GetTextArea(), box = w.GetAbsRect();
      const float inset = (area.x - box.x) * m_scale;
      float ly = y + inset;
      for (const auto& line : font->BreakLines(w.GetText(), gr.w - (box.w - area.w))) {
        if (ly >= y + hh - inset) break;
        Text(w, line, x + inset, ly, text);
        ly += lineH;
      }
      break;
    }
  }
}

}  // namespace yb::render
