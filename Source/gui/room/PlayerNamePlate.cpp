/*
 * Builds the plate's pieces under one root and replaces them when their values change. The
 * constructor makes the name, the ping icon and the ping number; item icons and the chat icon come
 * with the first call that brings a new value. Those two setters compare with what is shown and
 * return early when nothing changed. The item ids shown are kept because the same ids are needed
 * to unload the icons later.
 */
#include "gui/room/PlayerNamePlate.h"

#include <cstdio>

#include "gui/shop/ShopCommon.h"

namespace {

// Cell edges are given in pixels of a 256 by 256 sheet; this turns them into texture coordinates.
constexpr float kCell = 1.0f / 256.0f;

void Cell(Brel2DRect* r, float left, float right, float top, float bottom) {
  r->SetUV(left * kCell, top * kCell, right * kCell, bottom * kCell);
}

// Unhooks the node before deleting it, so the parent keeps no dangling child. Null is accepted;
// the caller's pointer is not reset.
void Detach(BrelHierarchy* node) {
  if (node && node->GetParent()) node->GetParent()->RemoveChild(node);
  delete node;
}

}  // namespace

CPlayerNamePlate::CPlayerNamePlate(const BrelString& name, const float (&colour)[4], float size, const char* font)
    : m_pRoot(new BrelNode(BrelString("NamePlate"))), m_font(font ? font : "") {
  for (int i = 0; i < 4; ++i) m_colour[i] = colour[i];
  m_pRoot->Dependent(false);
  m_pRoot->SetRenderState(2, 0);
  m_pName = new Brel2DString(BrelString("name"));
  m_pName->Font(m_font);
  m_pName->Size(size, size, -1.0f);
  m_pName->SetColor(colour[0], colour[1], colour[2], colour[3]);
  m_pName->Scale(kTextScale);
  // The name hangs under the foot of the icons' row (12 hundredths under
  // the root), a gap below it: at the root itself the rank badge over it
  // covered its letters, and right at the foot a shield's point touched them.
  m_pName->TranslateY(-(kIconFoot + kNameGap) / kTextScale);
  m_pName->SetText(name);
  m_pRoot->AddChild(m_pName);
  m_pPing = new Brel2DRect(BrelString("ping"));
  m_pPing->SetTexture("256psd01_1.png");
  m_pPing->Scale(0.01f);
  m_pPing->SetXY(-49, 5, -42, -20);
  Cell(m_pPing, 51, 58, 174, 199);
  m_pRoot->AddChild(m_pPing);
  m_pPingText = new Brel2DString(BrelString("ping_text"));
  m_pPingText->Font(m_font);
  m_pPingText->Size(8.0f, 8.0f, -1.0f);
  m_pPingText->SetColor(colour[0], colour[1], colour[2], colour[3]);
  m_pPingText->Scale(kTextScale);
  m_pPingText->TranslateX(-33.0f);
  m_pPingText->TranslateY(12.0f);
  m_pRoot->AddChild(m_pPingText);
}

CPlayerNamePlate::~CPlayerNamePlate() {
  // Each item icon also holds a loaded image, which deleting the root alone would not unload.
  for (int i = 0; i < 4; ++i) {
    if (i == 2) {
      DropIcon(m_apIcons[2], m_shown[2] & 0xFFFF);
      DropIcon(m_apSecond[2], m_shown[2] >> 16);
    } else {
      DropIcon(m_apIcons[static_cast<size_t>(i)], m_shown[static_cast<size_t>(i)]);
    }
  }
  // Deleting the root deletes the pieces still under it.
  Detach(m_pRoot);
}

void CPlayerNamePlate::SetPing(int32_t v) {
  if (!m_pPing) return;
  // A cell without area draws nothing. Otherwise the upper bounds are inclusive: 60 takes the
  // first band, 61 the second.
  if (v == 0 || v == -1) m_pPing->SetUV(0, 0, 0, 0);
  else if (v < -1) Cell(m_pPing, 41, 48, 174, 199);
  else if (v <= 60) Cell(m_pPing, 1, 8, 174, 199);
  else if (v <= 120) Cell(m_pPing, 11, 18, 174, 199);
  else if (v <= 180) Cell(m_pPing, 21, 28, 174, 199);
  else Cell(m_pPing, 31, 38, 174, 199);
  if (v >= 1) m_pPingText->SetText(BrelString(std::to_string(v)));
}

Brel2DRect* CPlayerNamePlate::MakeIcon(uint32_t itemId) {
  std::string image;
  // Null for id 0, an unknown item or a failed load, so an icon exists only where there is an
  // image to unload.
  if (itemId == 0 || !shop::Item(itemId) || !shop::LoadIcon(itemId, image)) return nullptr;
  char texture[32];
  // Item 42 gives "00042i.png".
  std::snprintf(texture, sizeof texture, "%05ui.png", itemId);
  auto* icon = new Brel2DRect(BrelString("icon"));
  icon->SetTexture(texture);
  icon->Scale(0.01f);
  icon->SetUV(0, 0, 1, 1);
  m_pRoot->AddChild(icon);
  return icon;
}

// Needs the id the icon was made with. The pointer is taken by reference and nulled, so a second
// drop does nothing.
void CPlayerNamePlate::DropIcon(Brel2DRect*& icon, uint32_t itemId) {
  if (!icon) return;
  shop::UnloadIcon(itemId);
  Detach(icon);
  icon = nullptr;
}

void CPlayerNamePlate::SetItemIcons(const std::array<uint32_t, 4>& e) {
  if (e == m_shown) return;
  int count = 0;
  for (uint32_t v : e) count += v != 0;
  for (size_t i = 0; i < 4; ++i) {
    if (i == 2) {
      DropIcon(m_apIcons[2], m_shown[2] & 0xFFFF);
      DropIcon(m_apSecond[2], m_shown[2] >> 16);
      m_shown[2] = e[2];
      // Two 16-bit ids share this entry: 0x00020001 makes icon 1 from the low half and icon 2 from
      // the high half.
      if (e[2] != 0) {
        m_apIcons[2] = MakeIcon(e[2] & 0xFFFF);
        m_apSecond[2] = MakeIcon(e[2] >> 16);
      }
    } else {
      DropIcon(m_apIcons[i], m_shown[i]);
      m_shown[i] = e[i];
      m_apIcons[i] = MakeIcon(e[i]);
    }
  }
  if (count == 0) return;
  // Columns are 27 apart and 64 wide. A rank icon alone takes column 1 (-8 to 56); with an emblem
  // beside it, it takes column 0 (-35 to 29) and the emblem column 1.
  int k = count == 1 ? 1 : 0;
  auto place = [](Brel2DRect* r, int k, float bottom) {
    if (r) r->SetXY(static_cast<float>(27 * k - 35), 52, static_cast<float>(27 * k + 29), bottom);
  };
  place(m_apIcons[0], k, -12);
  ++k;
  if (e[1] != 0) place(m_apIcons[1], k++, -12);
  if (e[2] != 0) {
    place(m_apIcons[2], k, -12);
    place(m_apSecond[2], k, -13);
  }
}

void CPlayerNamePlate::SetChatState(int32_t s, bool eventChannel) {
  // The state starts at 3, so the first call with 0, 1 or 2 builds the icon. An event channel
  // leaves the plate as it is.
  if (s == m_nChatState || eventChannel) return;
  m_nChatState = s;
  Detach(m_pChat);
  m_pChat = new Brel2DRect(BrelString("chat"));
  m_pChat->SetTexture("gui_chatting_01.png");
  m_pChat->Scale(0.01f);
  // Its foot above the name's line (the name hangs kIconFoot + kNameGap
  // under the root): lower, it stood on the letters of the name beside it.
  m_pChat->SetXY(-39, kChatFoot + 38, -1, kChatFoot);
  static constexpr float kLeft[3] = {111, 150, 189}, kRight[3] = {149, 188, 227};
  if (s >= 0 && s <= 2) Cell(m_pChat, kLeft[s], kRight[s], 217, 255);
  m_pRoot->AddChild(m_pChat);
}
