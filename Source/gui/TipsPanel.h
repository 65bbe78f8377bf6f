#pragma once
// The tooltip panel, global panel 1: the delayed simple tip every screen
// calls (it shows 15 updates after SetTip) and the item box of owned items
// and of the item table's catalogue.
#include "gui/GlobalPanel.h"

#include <cstdint>
#include <string>

struct SShopGoods;

class CGameModeBase;

// What the match tips show of a running mode, read by the HUD, which knows
// how the match is seen (its camera and the own player's fury).
struct SMatchTipValues {
  int32_t fps = 30;
  float selfFury = 0.0f;
  bool cameraAutoFocus = false;
  int32_t cameraTarget = 0;
  int32_t cameraKind = 0;
  int32_t frameRateMode = 0;  // the match link's: 2 marks the clock's tip
};

class CTipsPanel : public CGlobalPanel {
 public:
  static constexpr int kShowDelay = 15;
  // The match item bar's second and third slots: what a carried item's
  // slot is (the first slot's is the use button's, "Use Item [Ctrl]"). An
  // id of our own outside the table's ids: 93 is a shop cell's "Right
  // click to try on".
  static constexpr int kCarriedItemTip = 959;
  // A shop price's mark when the figure beside it is star points (the
  // grid counts star pieces beside the same mark); a mark with
  // no price shows no tip.
  static constexpr int kStarPointPriceTip = 188;
  static constexpr int kNoTip = 0xffff;
  // The simple box's margin between its text and its rim, each side.
  static constexpr float kTextInset = 4.0f;
  // Installed by the match presentation while it exists; without it the
  // match tips show nothing.
  using MatchTipReader = void (*)(CGameModeBase& mode, SMatchTipValues& out);
  static void SetMatchTipReader(MatchTipReader reader);

  CTipsPanel();
  ~CTipsPanel() override;
  const char* GetLayoutFile() override;
  const char* GetName() override { return "gui_tips"; }
  void Update() override;
  // Shows the panel; both boxes start hidden.
  void OnLoaded() override;
  void OnShow() override;

  void SetTip(int id, int x, int y);
  // The same delayed box with a string-table text of its own (for a
  // screen's tips that have no tip id).
  void SetTextTip(int textId, int x, int y);
  // The same with words made by the screen (a mark's own name in them).
  void SetWordsTip(const std::u16string& words, int x, int y);
  // The tip set last keeps its box off this area (GUI pixels), the widget
  // it explains (a row of a list: the box goes beside it first); a new
  // SetTip forgets it.
  void KeepClearOf(float x, float y, float w, float h, bool row = false);
  // The tip set last stands on this row of a list (GUI pixels), across its
  // band beside the pointer, so that it hides none of the rows round it (a
  // list with no gap between its rows); a new SetTip forgets it.
  void StandOnRow(float x, float y, float w, float h);
  void MoveTip(int x, int y);
  void ClearTip();
  // Any click hides box 1 (the event goes on to the screens).
  int OnMouseClick(const BREL_UEvent& e) override;
  void ShowTips();
  // Box 1 follows the countdown: shown at 0 with the text of the tip id,
  // sized to it and placed beside the cursor; hidden otherwise.
  void RefreshTip();
  void PlaceTips2Box(int x, int y);
  // The item box: a title and a text beside the cursor (box 1 hides).
  void ShowTips2(const std::u16string& title, const std::u16string& text, int x, int y, bool show);
  void HideTips2Box() { ShowTips2(u"", u"", 0, 0, false); }
  // The tooltip of an owned item (by its key in the current character's
  // items) of an item category, with the right-click hint of a kind (1 try
  // on, 2 remove, 3 open, 4 fix, 5 equip or remove); false when the item or
  // its record is missing.
  bool ShowItemTips(uint32_t itemKey, int category, int x, int y, int hint);
  // The text ShowItemTips shows (empty when the item or record is missing).
  static std::u16string ItemTipsText(uint32_t itemKey, int category, int hint, double nowSeconds);
  // The tooltip of an item of the item table: for goods 6000 to 9999 its
  // buying prices scaled by a percentage (none for 0), for skills their
  // requirements, for clothes 10000 and up the set bonus and, given a shop
  // record, its prices by currency; false when the table has no record.
  bool ShowActionTips(uint32_t itemId, int x, int y, int percent, int hint, const SShopGoods* goods = nullptr);
  static std::u16string ActionTipsText(uint32_t itemId, int percent, int hint, const SShopGoods* goods);

  int GetDelay() const { return m_nDelay; }
  int GetTipId() const { return m_nTipId; }
  // The words of the tip SetWordsTip set (empty for a table tip).
  std::u16string GetWords() const { return m_nTextId == kWords ? m_strWords : std::u16string(); }
  int GetTipX() const { return m_nX; }
  int GetTipY() const { return m_nY; }
  bool IsTipShown() const { return m_bShown; }

 private:
  static float ScreenWidth();
  void PlaceTips2Root(int x, int y, bool moving);
  void LayoutTipStep();
  int m_nDelay = -1;
  int m_nTipId = -1;
  int m_nTextId = 0;  // SetTextTip's text, 0 for a tip id's, kWords for SetWordsTip's
  static constexpr int kWords = -2;
  std::u16string m_strWords;
  int m_nX = 0;
  int m_nY = 0;
  bool m_bShown = true;  // so the first RefreshTip hides box 1
  bool m_bKeepClear = false;
  float m_aClear[4] = {};  // the area KeepClearOf names: x, y, w, h
  bool m_bClearRow = false;
  bool m_bOnRow = false;
  float m_fTips2Height = 0.0f;
  // Counts the tips set; the layout's tip shown and the serial it had.
  uint32_t m_nTipSerial = 0;
  std::string m_strLayoutTipOf;
  uint32_t m_nLayoutTipSerial = 0;
};
