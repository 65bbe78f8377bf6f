#include "gui/TipsPanel.h"

#include <cstdio>

#include "data/GameDataManager.h"
#include "gui/GuiServices.h"
#include "gui/TipsText.h"

namespace {

std::u16string TableText(int id) { return GuiServices().GetResString(id); }

// The tooltip texts are the table's texts from 20000 on.
constexpr int kTipTextBase = 20000;

// The text of a simple tooltip id; false when the box shows nothing.
bool TipText(int id, std::u16string& text) {
  if (id == 81) return false;
  if (id >= 95 && id <= 136) {
    text.clear();
    return true;
  }
  if (id == 0) {
    const SCharacterRecord* c = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    const int32_t points = c ? yb::LoadLE<int32_t>(c->m_aData + 104) : 0;
    char b[64];
    std::snprintf(b, sizeof b, "%d (%3.1f%%)", points, static_cast<double>(StarPointShare(points)));
    // The table text carries the two numbers; ours is filled in after its label.
    std::u16string label = TableText(kTipTextBase);
    const size_t cut = label.find(u"%d");
    if (cut != std::u16string::npos) label.resize(cut);
    text = label;
    for (const char* p = b; *p; ++p) text.push_back(static_cast<char16_t>(*p));
    return true;
  }
  text = TableText(kTipTextBase + id);
  return true;
}

}  // namespace

CTipsPanel::CTipsPanel() = default;
CTipsPanel::~CTipsPanel() = default;

const char* CTipsPanel::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/GlobalGUI/gui_layout_tips.xml";
  return m_strPath.c_str();
}

void CTipsPanel::SetTip(int id, int x, int y) {
  m_nTipId = id;
  m_nX = x;
  m_nY = y;
  m_nDelay = kShowDelay;
  m_bShown = false;
}

void CTipsPanel::MoveTip(int x, int y) {
  if (m_nTipId < 0) return;
  m_nX = x;
  m_nY = y;
  m_nDelay = kShowDelay;
  m_bShown = false;
}

void CTipsPanel::ClearTip() {
  m_nDelay = -1;
  m_bShown = false;
  BRELGUIX::CWidget("gui_tips_box").SetVisible(false);
}

void CTipsPanel::ShowTips() {
  m_bShown = false;
  BRELGUIX::CWidget("gui_tips_box").SetVisible(false);
}

void CTipsPanel::PlaceTips2Box(int x, int y) {
  // 34 pixels right of and below the pointer, to the other side near the edges.
  BRELGUIX::CWidget box("gui_tips_box");
  const BRELGUIX::SGuiPoint size = box.GetAbsSize();
  float px = static_cast<float>(x) + 34.0f;
  float py = static_cast<float>(y) + 34.0f;
  if (px + size.x > 800.0f) px = static_cast<float>(x) - 34.0f - size.x;
  if (py + size.y > 600.0f) py = static_cast<float>(y) - 34.0f - size.y;
  box.SetAbsPosition(px, py);
}

void CTipsPanel::Update() {
  if (m_nDelay < 0) return;
  if (m_nDelay > 0) {
    --m_nDelay;
    return;
  }
  m_nDelay = -1;
  std::u16string text;
  m_bShown = TipText(m_nTipId, text);
  BRELGUIX::CWidget box("gui_tips_box");
  box.SetVisible(m_bShown);
  if (!m_bShown) return;
  BRELGUIX::CWidget("gui_tips_text").SetTextW(text);
  const BRELGUIX::SGuiPoint size = box.GetAbsSize();
  float x = 0, y = 0;
  PlaceTipBox(static_cast<float>(m_nX), static_cast<float>(m_nY), size.x, size.y, x, y);
  box.SetAbsPosition(x, y);
}
