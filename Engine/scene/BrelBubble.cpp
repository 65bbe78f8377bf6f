#include "Engine/scene/BrelBubble.h"

#include <algorithm>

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

void CTextBubble::RenderBegin() {
  if (m_pTarget == nullptr) return;
  const BrelVec2 s = brelhud::HeadPointOnScreen(*m_pTarget);
  float x = s.x - 30.0f + m_offset.x;
  float y = s.y + 50.0f + m_offset.y;
  // A bubble over a character near the screen's edge would be cut off:
  // while its target's head is on screen the picture is pushed back inside
  // (right and bottom edges first, so a picture larger than the screen
  // keeps its top left corner in view). A target far behind the camera
  // stays off screen.
  const float w = brelhud::Screen().width, h = brelhud::Screen().height;
  if (s.x >= 0.0f && s.x <= w && s.y <= 0.0f && s.y >= -h) {
    const BrelVec4 r = GetXY();  // left, top, right, bottom (y up)
    x -= std::max(0.0f, x + r.z * m_fScale - w);
    x += std::max(0.0f, -(x + r.x * m_fScale));
    y += std::max(0.0f, -h - (y + r.w * m_fScale));
    y -= std::max(0.0f, y + r.y * m_fScale);
  }
  Identity();
  Translate(x, y, m_offset.z);
  Scale(m_fScale);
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
