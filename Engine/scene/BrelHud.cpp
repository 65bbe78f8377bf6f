/*
 * Places HUD elements in screen units and cuts their pictures out of 256-unit texture sheets.
 * Screen() holds the one shared size and font that the projection helpers and texts read. Points
 * run from x = 0 at the left to the width, and from y = 0 at the top down to minus the height.
 * Texts with a target find its head again at each RenderBegin, while number sprites lay out a row
 * of reusable cells whenever their text changes.
 */
#include "Engine/scene/BrelHud.h"

#include <cstdio>

#include "Engine/app/BrelOutput.h"

namespace brelhud {

SScreen& Screen() {
  static SScreen screen;
  return screen;
}

void SetCell(Brel2DRect& rect, const SCell& cell) {
  rect.SetUV(cell.a / 256.0f, cell.b / 256.0f, cell.c / 256.0f, cell.d / 256.0f);
}

SCell GetCell(const Brel2DRect& rect) {
  const BrelVec4 uv = rect.GetUV();
  return {uv.x * 256.0f, uv.y * 256.0f, uv.z * 256.0f, uv.w * 256.0f};
}

// On an 800 x 600 screen (0, 0) gives (400, -300) and (-1, 1) gives (0, 0). A coordinate beyond
// 100 either way, or NaN, becomes 2000, which lies off a screen of ordinary size.
BrelVec2 NdcToScreen(float px, float py, float width, float height) {
  const auto inside = [](float v) { return v >= -100.0f && v <= 100.0f; };
  const float sx = inside(px) ? width * (px + 1.0f) * 0.5f : 2000.0f;
  const float sy = inside(py) ? height * (py - 1.0f) * 0.5f : 2000.0f;
  return {sx, sy};
}

BrelVec2 HeadPointOnScreen(const BrelNode& target) {
  const BrelVec4 p = target.ProjectVector(BrelVec4(0.0f, 1.5f, 0.0f, 1.0f));
  return NdcToScreen(p.x, p.y, Screen().width, Screen().height);
}

void SetFan(Brel2DEntity& fan, const BrelVec2* points, int count, float du, float dv) {
  // Gauges refill their fans every frame: scratch buffers and the entity's
  // own keep their room, so nothing is allocated once they are big enough
  // (the HUD runs on the main thread only).
  static std::vector<BrelVec3> pos;
  static std::vector<BrelVec2> uv;
  pos.clear();
  uv.clear();
  for (int i = 0; i < count; ++i) {
    pos.emplace_back(points[i].x, points[i].y, 0.0f);
    // v is measured downwards while y points up, hence the subtraction: the point (10, -20) with
    // du 5 and dv 30 samples (15, 50) of the sheet.
    uv.emplace_back((points[i].x + du) / 256.0f, (dv - points[i].y) / 256.0f);
  }
  fan.SetPositions(pos);
  fan.SetTextureCoords(0, uv);
}

}  // namespace brelhud

// A HUD node has the size of its parent; without a parent, or with one that is not a BrelNode, it
// is 0.
float CHudBase::GetWidth() const {
  const BrelHierarchy* p = GetParent();
  const BrelNode* n = p ? p->AsNode() : nullptr;
  return n ? n->GetWidth() : 0.0f;
}

float CHudBase::GetHeight() const {
  const BrelHierarchy* p = GetParent();
  const BrelNode* n = p ? p->AsNode() : nullptr;
  return n ? n->GetHeight() : 0.0f;
}

CHudNode::CHudNode(BrelHierarchy* parent, const BrelString& name) : CHudBase(name) {
  m_elements.reserve(16);
  if (parent) parent->AddChild(this);
}

void CHudNode::AddElement(BrelHierarchy* element) {
  BREL_Print("add: %d,", GetChildCount());
  AddChild(element);
  BREL_Print("ok: %d\n", GetChildCount());
  m_elements.push_back(element);
}

CHudRect::CHudRect(const BrelString& name, const BrelString& texture, int alignment, float z) : Brel2DRect(name) {
  SetAlignment(alignment);
  SetTexture(texture);
  TranslateZ(z);
}

CHudText::CHudText(const BrelNode* target, const BrelString& text, const BrelColor& colour, float size)
    : m_pTarget(target) {
  Font(brelhud::Screen().font);
  Size(size, size, -1.0f);
  SetColor(colour);
  SetText(text);
}

void CHudText::RenderBegin() {
  m_bHeadOnScreen = false;
  // Without a target the text stays where it was placed by other means.
  if (m_pTarget == nullptr) return;
  const BrelVec4 p = m_pTarget->ProjectVector(BrelVec4(0.0f, 1.5f, 0.0f, 1.0f));
  const BrelVec2 s = brelhud::NdcToScreen(p.x, p.y, brelhud::Screen().width, brelhud::Screen().height);
  m_headDepth = p.w;
  // A point behind the camera can still project inside the screen, so a positive w is required
  // too.
  m_bHeadOnScreen = p.w > 0.0f && s.x >= 0.0f && s.x <= brelhud::Screen().width && s.y <= 0.0f &&
                    s.y >= -brelhud::Screen().height;
  // Starts afresh each frame so that offsets do not add up: a head at (400, -300) puts the text at
  // (370, -260).
  Identity();
  Translate(s.x - 30.0f, s.y + 40.0f, 0.0f);
}

CNumberSprite::CNumberSprite(BrelHierarchy* parent, const BrelString& name, const BrelString& texture)
    : m_pParent(parent), m_name(name), m_texture(texture) {
  m_cells.reserve(16);
  // Builds ten cells in advance, so texts of up to ten characters need no new rectangle later.
  SetText("0123456789");
}

CNumberSprite::~CNumberSprite() = default;

// Digits sit in two rows of five, 41 units apart and 40 wide: '7' is the third of the lower row,
// {82, 55, 122, 109}. A character without a glyph gets the empty cell.
brelhud::SCell CNumberSprite::GlyphCell(char c) {
  if (c >= '0' && c <= '4') {
    const float l = 41.0f * static_cast<float>(c - '0');
    return {l, 0, l + 40, 54};
  }
  if (c >= '5' && c <= '9') {
    const float l = 41.0f * static_cast<float>(c - '5');
    return {l, 55, l + 40, 109};
  }
  switch (c) {
    case '/': return {205, 26, 245, 80};
    case ':': return {205, 81, 245, 135};
    case '.': return {205, 136, 245, 190};
    default: return brelhud::kEmptyCell;
  }
}

void CNumberSprite::SetText(const std::string& text) {
  // Cells are reused and not removed, so blanking them first keeps "12" from showing the last
  // digit of an earlier "345".
  for (Brel2DRect* cell : m_cells) brelhud::SetCell(*cell, brelhud::kEmptyCell);
  for (size_t i = 0; i < text.size(); ++i) {
    Brel2DRect* cell = nullptr;
    if (i < m_cells.size()) {
      cell = m_cells[i];
    } else {
      cell = new Brel2DRect();
      // The parent's tree takes the cell while m_cells keeps a bare pointer, so the parent must
      // outlive the use of this sprite.
      if (m_pParent) m_pParent->AddChild(cell);
      cell->SetTexture(m_texture);
      m_cells.push_back(cell);
    }
    const float fi = static_cast<float>(i);
    cell->SetXY(m_originX + fi * kCellSize, m_originY, m_originX + (fi + 1.0f) * kCellSize, m_originY - kCellSize);
    brelhud::SetCell(*cell, GlyphCell(text[i]));
  }
}

// Caps a at b, so 12 of 10 reads "10/10"; with b = 0 only a is written. Two full-length negative
// numbers and the slash need 24 bytes, within the buffer.
void CNumberSprite::SetFraction(int32_t a, int32_t b) {
  char buf[32];
  if (b != 0)
    std::snprintf(buf, sizeof buf, "%d/%d", a < b ? a : b, b);
  else
    std::snprintf(buf, sizeof buf, "%d", a);
  SetText(buf);
}

// Reaches the blank cells too and leaves the glyphs as they are, so showing again needs no new
// SetText.
void CNumberSprite::Show(bool visible) {
  for (size_t i = m_cells.size(); i-- > 0;) m_cells[i]->EnableRender(visible);
}
