#include "Engine/scene/BrelBubble.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

CTextBubble::CTextBubble(const BrelNode* target, const BrelString& text, const BrelColor& colour, float fontSize,
                         float alpha, float offX, float offY, float offZ, float scale)
    : m_pText(new Brel2DString()), m_pTarget(target), m_offset(offX, offY, offZ), m_fScale(scale) {
  SetColor(1.0f, 1.0f, 1.0f, alpha);
  m_pText->Font(brelhud::Screen().font);
  m_pText->Size(fontSize, fontSize, -1.0f);
  m_pText->SetColor(colour);
  AddChild(m_pText);
  SetText(text, true);
}

CTextBubble::~CTextBubble() = default;  // the text child goes with the node

int CTextBubble::SetText(const BrelString& text, bool replace) {
  BrelString now = replace ? BrelString() : m_pText->GetText();
  now += text;
  m_pText->SetText(now);
  // Characters, not bytes: the text is UTF-8.
  int n = 0;
  for (unsigned char c : std::string_view(text)) n += (c & 0xC0) != 0x80;
  return n;
}

const BrelString& CTextBubble::GetText() const { return m_pText->GetText(); }

void CTextBubble::SetTextOffset(float x, float y) { m_pText->Translate(x, y, 0.0f); }

void CTextBubble::SetFontSize(float w, float h) {
  m_pText->Font(brelhud::Screen().font);
  m_pText->Size(w, h, -1.0f);
}

void CTextBubble::Show() {
  m_bShown = true;
  EnableUpdate(true);
}

void CTextBubble::Hide() {
  m_bShown = false;
  EnableUpdate(false);
  EnableRender(false);
  m_pText->SetText(BrelString());
}

bool CTextBubble::Update(float dt, bool force, bool recurse) {
  if (!IsUpdate() && !force) return false;
  EnableRender(m_bShown);
  return Brel2DRect::Update(dt, force, recurse);
}

namespace brelhud {

namespace {
// A name label stands 40 px over the head point, 30 px left of it, about a
// line high and a long name wide.
constexpr float kLabelTop = 44.0f, kLabelLeft = 36.0f, kLabelRight = 150.0f;
constexpr float kGap = 4.0f;

float OverlapArea(const SScreenBox& a, const SScreenBox& b) {
  const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const float h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}
}  // namespace

SScreenBox FigureBox(const BrelVec2& head, const BrelVec2& feet) {
  return {std::min(head.x, feet.x) - kLabelLeft, std::max(head.y, feet.y) + kLabelTop,
          std::max(head.x, feet.x) + kLabelRight, std::min(head.y, feet.y) - kGap};
}

bool PlaceClearOf(const BrelVec2& head, const BrelVec2& feet, const BrelVec2& size, float width, float height,
                  const std::vector<SScreenBox>& mustClear, const std::vector<SScreenBox>& keepClear,
                  BrelVec2& topLeft) {
  const SScreenBox own = FigureBox(head, feet);
  const float above = own.top + kGap + size.y, below = own.bottom - kGap;
  const float right = head.x - 10.0f, left = head.x + 10.0f - size.x;
  const float low = -height + size.y, farX = width - size.x;
  const BrelVec2 places[] = {{right, above}, {left, above}, {right, below}, {left, below},
                             {0.0f, low},    {farX, low},   {0.0f, 0.0f},  {farX, 0.0f}};
  bool found = false;
  float bestMust = 0.0f, best = 0.0f;
  for (size_t i = 0; i < std::size(places); ++i) {
    const BrelVec2& p = places[i];
    const SScreenBox b{p.x, p.y, p.x + size.x, p.y - size.y};
    if (b.left < 0.0f || b.right > width || b.top > 0.0f || b.bottom < -height) continue;
    float must = 0.0f, covered = 0.0f;
    for (const SScreenBox& k : mustClear) must += OverlapArea(b, k);
    for (const SScreenBox& k : keepClear) covered += OverlapArea(b, k);
    // A corner may stand over the speaker himself.
    if (i >= 4) covered += OverlapArea(b, own);
    if (!found || must < bestMust || (must == bestMust && covered < best)) {
      found = true;
      bestMust = must;
      best = covered;
      topLeft = p;
    }
    if (must == 0.0f && covered == 0.0f) break;
  }
  return found;
}

}  // namespace brelhud

void CTextBubble::RenderBegin() {
  if (m_pTarget == nullptr) return;
  const BrelVec2 s = brelhud::HeadPointOnScreen(*m_pTarget);
  const float w = brelhud::Screen().width, h = brelhud::Screen().height;
  if (m_bPlaceClear && s.x >= 0.0f && s.x <= w && s.y <= 0.0f && s.y >= -h) {
    // Beside the figure, clear of its label and of the figures named.
    const BrelVec4 r = GetXY();  // left, top, right, bottom (y up)
    const BrelVec2 size((r.z - r.x) * m_fScale, (r.y - r.w) * m_fScale);
    const auto feetOf = [](const BrelNode& n) {
      const BrelVec4 p = n.ProjectVector(BrelVec4(0.0f, 0.0f, 0.0f, 1.0f));
      return brelhud::NdcToScreen(p.x, p.y, brelhud::Screen().width, brelhud::Screen().height);
    };
    const auto boxesOf = [&](const std::vector<const BrelNode*>& figures) {
      std::vector<brelhud::SScreenBox> boxes;
      for (const BrelNode* f : figures)
        if (f != nullptr && f != m_pTarget)
          boxes.push_back(brelhud::FigureBox(brelhud::HeadPointOnScreen(*f), feetOf(*f)));
      return boxes;
    };
    const std::vector<brelhud::SScreenBox> must = boxesOf(m_keepClear);
    std::vector<brelhud::SScreenBox> clear = boxesOf(m_ratherClear);
    if (m_topShare > 0.0f) clear.push_back({0.0f, 0.0f, w, -m_topShare * h});
    BrelVec2 at;
    if (brelhud::PlaceClearOf(s, feetOf(*m_pTarget), size, w, h, must, clear, at)) {
      Place(at.x - r.x * m_fScale, at.y - r.y * m_fScale, s, true);
      return;
    }
  }
  float x = s.x - 30.0f + m_offset.x;
  float y = s.y + 50.0f + m_offset.y;
  const bool onScreen = s.x >= 0.0f && s.x <= w && s.y <= 0.0f && s.y >= -h;
  // A bubble over a character near the screen's edge would be cut off:
  // while its target's head is on screen the picture is pushed back inside
  // (right and bottom edges first, so a picture larger than the screen
  // keeps its top left corner in view). A target far behind the camera
  // stays off screen.
  if (onScreen) {
    const BrelVec4 r = GetXY();  // left, top, right, bottom (y up)
    x -= std::max(0.0f, x + r.z * m_fScale - w);
    x += std::max(0.0f, -(x + r.x * m_fScale));
    y += std::max(0.0f, -h - (y + r.w * m_fScale));
    y -= std::max(0.0f, y + r.y * m_fScale);
  }
  Place(x, y, s, onScreen);
}

namespace {
// The tail aims a little over the head point (at the head, not the neck),
// its base 24 px wide, the ink 2 px round the paper.
constexpr float kTailAim = 10.0f, kTailHalf = 12.0f, kInk = 2.0f;
}  // namespace

void CTextBubble::PointTail(const BrelVec4& balloon, const brelhud::SCell& paper, const brelhud::SCell& ink) {
  m_balloon = balloon;
  for (int i = 0; i < 2; ++i) {
    if (m_pTail[i] == nullptr) {
      m_pTail[i] = new Brel2DEntity(BrelString("BubbleTail"));
      m_pTail[i]->SetPrimitiveType(5);  // a fan of one triangle
      m_pTail[i]->SetPrimitiveCount(1);
      m_pTail[i]->EnableRender(false);
      AddChild(m_pTail[i]);
    }
    m_pTail[i]->SetTexture(GetTexture());
    // Every corner on the cell's middle: one plain colour.
    const brelhud::SCell& c = i == 0 ? ink : paper;
    const BrelVec2 mid((c.a + c.c) / 512.0f, (c.b + c.d) / 512.0f);
    m_pTail[i]->SetTextureCoords(0, std::vector<BrelVec2>(3, mid));
  }
}

bool CTextBubble::TailOnScreen(BrelVec2& base0, BrelVec2& base1, BrelVec2& tip) const {
  if (!m_bTailShown) return false;
  base0 = m_tail[0];
  base1 = m_tail[1];
  tip = m_tail[2];
  return true;
}

void CTextBubble::Place(float x, float y, const BrelVec2& head, bool headOnScreen) {
  Identity();
  Translate(x, y, m_offset.z);
  Scale(m_fScale);
  if (m_pTail[0] == nullptr) return;
  const float sc = m_fScale;
  const float l = x + m_balloon.x * sc, t = y + m_balloon.y * sc, r = x + m_balloon.z * sc, b = y + m_balloon.w * sc;
  const BrelVec2 tip(head.x, head.y + kTailAim);
  // The balloon's point nearest the head: the tail leaves from that edge.
  const float px = std::clamp(tip.x, l, r), py = std::clamp(tip.y, b, t);
  const float dx = tip.x - px, dy = tip.y - py;
  m_bTailShown = headOnScreen && (dx != 0.0f || dy != 0.0f);
  BrelVec2 base0, base1, in;
  const float half = kTailHalf * sc;
  const auto along = [half](float at, float lo, float hi) {
    return lo + half < hi - half ? std::clamp(at, lo + half, hi - half) : (lo + hi) * 0.5f;
  };
  if (std::abs(dy) >= std::abs(dx)) {
    const float ey = dy < 0.0f ? b : t, cx = along(px, l, r);
    base0 = BrelVec2(cx - half, ey);
    base1 = BrelVec2(cx + half, ey);
    in = BrelVec2(0.0f, dy < 0.0f ? 1.0f : -1.0f);
  } else {
    const float ex = dx < 0.0f ? l : r, cy = along(py, b, t);
    base0 = BrelVec2(ex, cy - half);
    base1 = BrelVec2(ex, cy + half);
    in = BrelVec2(dx < 0.0f ? 1.0f : -1.0f, 0.0f);
  }
  m_tail[0] = base0;
  m_tail[1] = base1;
  m_tail[2] = tip;
  // The ink a little wider and longer than the paper; the paper reaches
  // over the balloon's rim so the two read as one outline.
  const BrelVec2 side = (base1 - base0) * (kInk / (2.0f * half));
  const BrelVec2 mid = (base0 + base1) * 0.5f;
  BrelVec2 out = tip - mid;
  const float len = std::sqrt(out.x * out.x + out.y * out.y);
  out = len > 0.0f ? out * (kInk / len) : BrelVec2(0.0f, 0.0f);
  const BrelVec2 corners[2][3] = {{base0 - side, base1 + side, tip + out * 1.5f},
                                  {base0 + in * kInk, base1 + in * kInk, tip}};
  for (int i = 0; i < 2; ++i) {
    BrelVec3 local[3];
    for (int k = 0; k < 3; ++k) local[k] = BrelVec3((corners[i][k].x - x) / sc, (corners[i][k].y - y) / sc, 0.0f);
    m_pTail[i]->SetPositions(local, 3);
    m_pTail[i]->EnableRender(m_bTailShown);
  }
}

CSpeechBubble::CSpeechBubble(const BrelString& texture, const BrelNode* target, const BrelString& text,
                             const BrelColor& colour, float fontSize, float alpha)
    : CTextBubble(target, text, colour, fontSize, alpha, 0.0f, 0.0f, 0.0f, 1.0f) {
  SetXY(0, 61, 62, -10);
  brelhud::SetCell(*this, {0, 178, 62, 249});
  SetTexture(texture);
  SetTextOffset(8.0f, 40.0f);
  Hide();
}

CCharacterMarker::CCharacterMarker(const BrelString& texture, const BrelNode* target, float scale, float offX,
                                   float offY, float offZ, const BrelString& text, const BrelColor& colour,
                                   float fontSize, float alpha)
    : CTextBubble(target, text, colour, fontSize, alpha, offX, offY, offZ, scale) {
  SetTexture(texture);
  SetXY(-40, 5, 5, -40);
  brelhud::SetCell(*this, {36, 36, 216, 216});
  Show();
}

bool CChatIcon::StateCell(int chatState, brelhud::SCell& out) {
  if (chatState < 0 || chatState > 2) return false;
  const float l = 111.0f + 39.0f * static_cast<float>(chatState);
  out = {l, 217, l + 38, 255};
  return true;
}

CChatIcon::CChatIcon(const BrelString& texture, const BrelNode* target, int chatState, float scale, float offX,
                     float offY, float offZ, const BrelString& text, const BrelColor& colour, float fontSize,
                     float alpha)
    : CTextBubble(target, text, colour, fontSize, alpha, offX, offY, offZ, scale) {
  SetTexture(texture);
  SetXY(-39, 10, -1, -28);
  brelhud::SCell cell;
  if (StateCell(chatState, cell)) brelhud::SetCell(*this, cell);
  Show();
}
