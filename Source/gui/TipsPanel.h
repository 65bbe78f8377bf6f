#pragma once
// The tooltip panel, global panel 1. This form keeps the delayed-tip
// bookkeeping every screen calls (a tip shows 15 updates after SetTip); the
// tooltip texts and item tooltips come with the tooltip panel proper.
#include "gui/GlobalPanel.h"

class CTipsPanel : public CGlobalPanel {
 public:
  static constexpr int kShowDelay = 15;

  CTipsPanel();
  ~CTipsPanel() override;
  const char* GetLayoutFile() override;
  const char* GetName() override { return "gui_tips"; }
  void Update() override;

  void SetTip(int id, int x, int y);
  void MoveTip(int x, int y);
  void ClearTip();
  void ShowTips();
  void PlaceTips2Box(int x, int y);

  int GetDelay() const { return m_nDelay; }
  int GetTipId() const { return m_nTipId; }
  int GetTipX() const { return m_nX; }
  int GetTipY() const { return m_nY; }
  bool IsTipShown() const { return m_bShown; }

 private:
  int m_nDelay = -1;
  int m_nTipId = -1;
  int m_nX = 0;
  int m_nY = 0;
  bool m_bShown = false;
};
