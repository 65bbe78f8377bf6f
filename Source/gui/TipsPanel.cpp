#include "gui/TipsPanel.h"

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <initializer_list>
#include <map>

#include "Platform/TextConvert.h"
#include "data/ItemRecord.h"
#include "net/client/ItemBlock.h"

#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/ShopCommon.h"
#include "gui/StageCommonShop.h"
#include "gui/TipsText.h"

namespace {

std::u16string TableText(int id) { return GuiServices().GetResString(id); }

void line(std::u16string& t, const std::u16string& s) {
  t += u"\n";
  t += s;
}
// The text with its "%d"s filled in order.
std::u16string withNumbers(int id, std::initializer_list<long long> numbers) {
  std::u16string f = TableText(id);
  size_t from = 0;
  for (long long n : numbers) {
    const size_t at = f.find(u"%d", from);
    if (at == std::u16string::npos) break;
    const std::u16string digits = yb::Utf8ToUtf16(std::to_string(n));
    f.replace(at, 2, digits);
    from = at + digits.size();
  }
  return f;
}
std::u16string withNumber(int id, long long n) { return withNumbers(id, {n}); }
std::u16string withText(int id, const std::u16string& s) {
  std::u16string f = TableText(id);
  const size_t at = f.find(u"%s");
  if (at != std::u16string::npos) f.replace(at, 2, s);
  return f;
}
// The names of the four currencies after a price (" Star Points" ...).
constexpr int kCurrencyNameText = 645;

// The lines of a skill: required level, kind, fury; on the action coach
// also what learning it costs (the first option of the first priced entry
// for the character's VIP level, in that entry's currency).
std::u16string SkillText(const SItemRecord& rec) {
  std::u16string text = withNumber(631, rec.BuyLevel);
  line(text, TableText(632) + TableText(rec.HasBall ? 635 : 634));
  line(text, withNumber(636, static_cast<long long>(-rec.Fury)));
  if (!g_pGUISystem || g_pGUISystem->m_nCurrentStage != GUI_STAGE_ACTIONCOACH) return text;
  const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  const size_t vip = r ? shop::CharacterFields::Vip(*r) : 0;
  const auto& buying = rec.Prices[std::min<size_t>(vip * 2, rec.Prices.size() - 2)];
  for (const SItemPrice& p : buying) {
    const std::vector<int64_t> n = shop::PriceNumbers(std::string(p.PRICE));
    if (n.empty()) continue;
    const std::u16string currency = p.PAYMENT >= 0 && p.PAYMENT <= 3 ? TableText(kCurrencyNameText + p.PAYMENT) : u"";
    // "Cost: %d%s": the amount, then the currency, each filled once.
    std::u16string cost = withNumber(637, n[0]);
    const size_t at = cost.find(u"%s");
    if (at != std::u16string::npos) cost.replace(at, 2, currency);
    line(text, cost);
    break;
  }
  return text;
}
// The right-click hint of a kind 1 to 5.
void AddHint(std::u16string& text, int hint) {
  if (hint >= 1 && hint <= 5) line(text, TableText(669 + hint));
}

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
  HideTips2Box();
}

void CTipsPanel::PlaceTips2Box(int x, int y) {
  BRELGUIX::CWidget root("gui_tips2_root");
  if (!root.IsVisible()) return;
  const float W = static_cast<float>(GuiServices().GetScreenWidth() > 0 ? GuiServices().GetScreenWidth() : 800);
  root.SetAbsPosition(Tips2X(static_cast<float>(x), W, true), Tips2Y(static_cast<float>(y), m_fTips2Height));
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

// ---- The item box ----

void CTipsPanel::ShowTips2(const std::u16string& title, const std::u16string& text, int x, int y, bool show) {
  BRELGUIX::CWidget root("gui_tips2_root");
  if (!show) {
    root.SetVisible(false);
    return;
  }
  BRELGUIX::CWidget("gui_tips2_title").SetTextW(title);
  BRELGUIX::CWidget body("gui_tips2_text");
  body.SetTextW(text);
  // The text's height: one line spacing of its font per line.
  size_t lines = 1;
  for (char16_t c : text) lines += c == u'\n';
  const float h = 16.0f * static_cast<float>(lines) + 0.5f;
  const BRELGUIX::SGuiPoint size = body.GetAbsSize();
  body.SetAbsSize(size.x, h);
  const float W = static_cast<float>(GuiServices().GetScreenWidth() > 0 ? GuiServices().GetScreenWidth() : 800);
  root.SetAbsPosition(Tips2X(static_cast<float>(x), W, false), Tips2Y(static_cast<float>(y), h));
  root.SetVisible(true);
  BRELGUIX::CWidget("gui_tips_box").SetVisible(false);
  m_fTips2Height = h;
}

bool CTipsPanel::ShowItemTips(uint32_t itemKey, int category, int x, int y, int hint) {
  const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  auto it = r ? r->m_mapInventory.find(itemKey) : decltype(r->m_mapInventory.end()){};
  if (!r || it == r->m_mapInventory.end()) return false;
  const SItemRecord* rec = g_pGameDataManager->GetItem(static_cast<int32_t>(it->second.GetItemId()));
  if (!rec) return false;
  const std::u16string text = ItemTipsText(itemKey, category, hint, static_cast<double>(std::time(nullptr)));
  ShowTips2(yb::Utf8ToUtf16(rec->Name.c_str()), text, x, y, true);
  return true;
}

std::u16string CTipsPanel::ItemTipsText(uint32_t itemKey, int category, int hint, double now) {
  const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  if (!r) return {};
  auto it = r->m_mapInventory.find(itemKey);
  if (it == r->m_mapInventory.end()) return {};
  const SInventoryItem& owned = it->second;
  const SItemRecord* rec = g_pGameDataManager->GetItem(static_cast<int32_t>(owned.GetItemId()));
  if (!rec) return {};
  CItemBlock block(const_cast<uint8_t*>(owned.m_aBlock));
  SItemDuration d;
  d.days = block.RenewValue();
  d.wornOut = block.Expired();
  d.opened = block.Opened();
  d.startSeconds = block.Date() > 1.0 ? (block.Date() - 25569.0) * 86400.0 : 0.0;
  const std::u16string duration = yb::Utf8ToUtf16(DurationText(d, now));
  std::u16string text = yb::Utf8ToUtf16(rec->Name.c_str());
  if (category >= 0 && category <= 11) {
    int state = 661;
    if (!block.Opened()) {
      state = 662;
      hint = 3;
    } else if (block.Expired()) {
      state = 664;
      hint = 4;
    }
    line(text, TableText(660) + TableText(state));
    line(text, u"");
    if (block.Opened()) {
      std::map<int32_t, int64_t> sums;
      for (uint16_t bonus : owned.m_setAttributes) {
        auto b = g_pGameDataManager->m_mapBonus.find(bonus);
        if (b != g_pGameDataManager->m_mapBonus.end()) sums[b->second.Type] += b->second.Plus;
      }
      if (sums.empty()) line(text, TableText(709));
      for (const auto& [type, plus] : sums)
        if (type >= 0 && type <= 15) line(text, withNumber(710 + type, plus));
    } else {
      line(text, TableText(630));
      auto set = g_pGameDataManager->m_mapBonusSetGroups.find(rec->Bonus);
      if (set != g_pGameDataManager->m_mapBonusSetGroups.end()) text += set->second;
    }
    line(text, withText(642, duration));
    if (!rec->CanExchange) line(text, TableText(640));
    if (rec->Prices[1].empty()) line(text, TableText(639));
  } else if (category == 13 || category == 14) {
    text = SkillText(*rec);
  } else if (category == 16) {
    line(text, TableText(660) + TableText(block.Expired() ? 664 : block.Active() ? 663 : 661));
    line(text, withText(642, duration));
  } else if (category == 15 || category > 16) {
    line(text, withNumber(641, owned.GetCount()));
  }
  AddHint(text, hint);
  return text;
}

bool CTipsPanel::ShowActionTips(uint32_t itemId, int x, int y, int percent, int hint, const SShopGoods* goods) {
  const SItemRecord* rec = g_pGameDataManager ? g_pGameDataManager->GetItem(static_cast<int32_t>(itemId)) : nullptr;
  if (!rec) return false;
  ShowTips2(yb::Utf8ToUtf16(rec->Name.c_str()), ActionTipsText(itemId, percent, hint, goods), x, y, true);
  return true;
}

std::u16string CTipsPanel::ActionTipsText(uint32_t itemId, int percent, int hint, const SShopGoods* goods) {
  const SItemRecord* rec = g_pGameDataManager ? g_pGameDataManager->GetItem(static_cast<int32_t>(itemId)) : nullptr;
  if (!rec) return {};
  const SCharacterRecord* r = g_pGameDataManager->GetCurCharacter();
  const size_t vip = r ? shop::CharacterFields::Vip(*r) : 0;
  const auto& buying = rec->Prices[std::min<size_t>(vip * 2, rec->Prices.size() - 2)];
  const auto& fixing = rec->Prices[std::min<size_t>(vip * 2 + 1, rec->Prices.size() - 1)];
  std::u16string text = yb::Utf8ToUtf16(rec->Name.c_str());
  if (itemId >= 6000 && itemId <= 9999) {
    // A percentage of 0 shows no prices at all.
    if (percent != 0) {
      line(text, TableText(638));
      const int base = rec->Type == 16 ? 680 : 690;
      for (const SItemPrice& p : buying) {
        if (p.PAYMENT < 0 || p.PAYMENT > 3) continue;
        const std::vector<int64_t> n = shop::PriceNumbers(std::string(p.PRICE));
        for (size_t i = 0; i + 1 < n.size(); i += 2)
          line(text, withNumbers(base + p.PAYMENT, {n[i] * percent / 100, n[i + 1]}));
      }
    }
  } else if (itemId >= 1000 && itemId <= 5999) {
    text = SkillText(*rec);
  } else if (itemId >= 10000) {
    auto set = g_pGameDataManager->m_mapBonusSetGroups.find(rec->Bonus);
    if (set != g_pGameDataManager->m_mapBonusSetGroups.end()) {
      line(text, TableText(630));
      text += set->second;
    }
    if (goods) {
      line(text, TableText(638));
      for (int c = 0; c < 4; ++c)
        for (const auto& [days, option] : goods->options[static_cast<size_t>(c)])
          line(text, withNumbers(680 + c, {option.price, option.days}));
    }
    if (!rec->CanExchange) line(text, TableText(640));
    if (fixing.empty()) line(text, TableText(639));
  }
  AddHint(text, hint);
  return text;
}
