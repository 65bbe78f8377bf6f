/*
 * Builds a chat balloon once and then moves it each frame. The constructor measures the text
 * through two existing GUI widgets, lays nine frame pieces and a tail around that size, and adds
 * the text as one more child. After that UpdateSelf projects the anchor to the screen, shifts the
 * whole node there and counts the lifetime down. At the end it only clears the active flag;
 * deleting the balloon is left to its owner.
 */
#include "gui/hud/ChatBubble.h"

#include <algorithm>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/BrelNode.h"
#include "Platform/TextConvert.h"
#include "data/GameSetting.h"

namespace {

constexpr float kTexels = 256.0f;

// v1 is the larger v because it goes with the lower y of the piece: bubble_top_left maps v 99 to y
// -8 and v 91 to y 0.
struct PieceSpec {
  const char* name;
  float u1, v1, u2, v2;
};

// Texture areas in texels of the 256 x 256 texture; the tail's depends on
// the tail flag and is set separately.
const PieceSpec kPieces[CChatBubble::kPieceCount] = {
    {"bubble_top_left", 0, 99, 8, 91},       {"bubble_top", 8, 99, 56, 91},
    {"bubble_top_right", 56, 99, 64, 91},    {"bubble_left", 0, 113, 8, 99},
    {"bubble_middle", 8, 113, 56, 99},       {"bubble_right", 56, 113, 64, 99},
    {"bubble_bottom_left", 0, 121, 8, 113},  {"bubble_bottom", 26, 121, 56, 113},
    {"bubble_bottom_right", 56, 121, 64, 113}, {"bubble_tail", 0, 0, 0, 0},
};

float ScreenWidth() { return g_pGameSetting ? static_cast<float>(SETTINGS.screenWidth) : 800.0f; }
float ScreenHeight() { return g_pGameSetting ? static_cast<float>(SETTINGS.screenHeight) : 600.0f; }

}  // namespace

// Overwrites the widget's text with each line in turn and keeps the largest extent. A missing
// widget gives 0, which the constructor raises to kMinWidth.
float CChatBubble::MeasureWidth(const std::u16string& text) {
  if (!BRELGUIX::IsExistentWidget(kWidthWidget)) return 0.0f;
  BRELGUIX::CEditboxWidget box(kWidthWidget);
  float widest = 0.0f;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find(u'\n', start);
    box.SetTextW(text.substr(start, nl == std::u16string::npos ? std::u16string::npos : nl - start));
    widest = std::max(widest, box.GetTextExtent());
    if (nl == std::u16string::npos) break;
    start = nl + 1;
  }
  return widest + 0.5f;
}

// Leaves the widget resized to 1 by 1 and holding this text.
int CChatBubble::CountLines(const std::u16string& text) {
  if (!BRELGUIX::IsExistentWidget(kLinesWidget)) return 1;
  BRELGUIX::CMultiLineEditboxWidget box(kLinesWidget);
  box.SetSize(1.0f, 1.0f);
  box.SetTextW(text);
  return static_cast<int>(box.GetLineCount());
}

CChatBubble::CChatBubble(const std::u16string& text, BrelNode* anchor, bool tail, int lifetime)
    : Brel2DRect("chat_bubble") {
  m_fWidth = MeasureWidth(text);
  m_nLines = CountLines(text);
  // The tail spans x 8 to 26, so a width of at least 18 keeps it between the bottom corners.
  const float w = std::max(m_fWidth, kMinWidth);
  // Two lines give L = 30: the middle row spans y -38 to -8 and the bottom row -46 to -38.
  const float L = kLineHeight * static_cast<float>(m_nLines);
  // Rectangles as (x1, y1, x2, y2) with the same corner pairing as the UV.
  const float rects[kPieceCount][4] = {
      {0, -8, 8, 0},           {8, -8, w + 8, 0},           {w + 8, -8, w + 16, 0},
      {0, -8 - L, 8, -8},      {8, -8 - L, w + 8, -8},      {w + 8, -8 - L, w + 16, -8},
      {0, -16 - L, 8, -8 - L}, {8, -16 - L, w + 8, -8 - L}, {w + 8, -16 - L, w + 16, -8 - L},
      {8, -25 - L, 26, -8 - L},
  };
  for (int i = 0; i < kPieceCount; ++i) {
    auto* piece = new Brel2DRect(kPieces[i].name);
    piece->SetTexture(kTexture);
    const PieceSpec& s = kPieces[i];
    if (i == kPieceCount - 1) {
      // Both branches use the same texels; the flag swaps left and right, which mirrors the tail.
      if (tail)
        piece->SetUV(26 / kTexels, 130 / kTexels, 8 / kTexels, 113 / kTexels);
      else
        piece->SetUV(8 / kTexels, 130 / kTexels, 26 / kTexels, 113 / kTexels);
    } else {
      piece->SetUV(s.u1 / kTexels, s.v1 / kTexels, s.u2 / kTexels, s.v2 / kTexels);
    }
    piece->SetXY(rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
    AddChild(piece);
    m_pPieces[i] = piece;
  }
  m_pText = new Brel2DString("bubble_text");
  m_pText->Font(g_pGameSetting ? SETTINGS.fontFile : "");
  m_pText->Size(15.0f, 15.0f, -1.0f);
  m_pText->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
  m_pText->SetText(BrelString(yb::Utf16ToUtf8(text)));
  m_pText->Translate(10.0f, -6.0f, 0.0f);
  AddChild(m_pText);
  // Not owned, yet read on each active update, so the anchor must outlive the balloon's active
  // time.
  m_pAnchor = anchor;
  m_nRemaining = lifetime;
  m_bActive = 1;
}

// The pieces and the text are dependent children: the hierarchy deletes them.
CChatBubble::~CChatBubble() = default;

void CChatBubble::UpdateSelf(float dt) {
  EnableRender(m_bActive != 0);
  if (m_bActive) {
    float sx = kOffScreen, sy = kOffScreen;
    if (m_pAnchor) {
      const BrelVec4 p = m_pAnchor->ProjectVector(BrelVec4(0.0f, kAnchorHeight, 0.0f, 1.0f));
      // Far outside the view the projection would wrap back into the screen.
      if (p.x >= -100.0f && p.x <= 100.0f) sx = ScreenWidth() * (p.x + 1.0f) * 0.5f;
      // Screen y runs from 0 at the top to minus the height at the bottom: at 800 x 600 a
      // projected (0, 0) gives (400, -300).
      if (p.y >= -100.0f && p.y <= 100.0f) sy = ScreenHeight() * (p.y - 1.0f) * 0.5f;
    }
    Identity();
    Translate(sx - 30.0f, sy + 50.0f, 0.0f);
    // Rendering was enabled above, so the update that reaches zero still shows the balloon; the
    // next one hides it.
    if (--m_nRemaining <= 0) m_bActive = 0;
  }
  Brel2DRect::UpdateSelf(dt);
}
