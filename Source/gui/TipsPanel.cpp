#include "gui/TipsPanel.h"

#include "gui/GuiServices.h"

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
  m_bShown = true;
}
