// The wardrobe's panels beside the item views: fixing a worn-out item, taking
// a set apart, and combining pieces into a set with its set list, candidate
// grid, coordinate slots and the panel of the new set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/shop/ShopCommon.h"
#include "gui/front/StageCloth.h"
#include "gui/front/StageClothFix.h"
#include "gui/community/StageMailbox.h"
#include "gui/TipsPanel.h"
#include "net/client/InventoryHandlersMessages.h"

using namespace shop;

namespace {

// As a serial this means no item and a closed panel. In m_slots it marks a part the chosen set
// does not use, while 0 marks a part that is needed but still empty.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr const char* kSelect = "set:actioncoach_07 image:select";
constexpr const char* kSide = "set:change_cloth_10 image:side";

CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }

// Rounds a scrollbar's fractional position to the nearest whole row, halves upward: 2.4 gives 2
// and 2.5 gives 3.
int RoundedPosition(const char* bar) {
  return static_cast<int>(std::floor(BRELGUIX::CScrollbarWidget(std::string(bar)).GetScrollPosition() + 0.5f));
}

// A line break and the text of 710 + type with the level total, per bonus
// type of the attributes in ascending type.
std::u16string BonusLines(const std::set<uint16_t>& attributes) {
  // Keyed by bonus type, so several attributes of one type add up to a single line and the lines
  // come out in ascending type. Ids without a bonus record add nothing.
  std::map<int32_t, int32_t> totals;
  if (g_pGameDataManager)
    for (uint16_t id : attributes) {
      auto it = g_pGameDataManager->m_mapBonus.find(id);
      if (it != g_pGameDataManager->m_mapBonus.end()) totals[it->second.Type] += it->second.Plus;
    }
  std::u16string text;
  for (const auto& [type, plus] : totals) text += u"\n" + TextWithNumber(710 + type, plus);
  return text;
}

}  // namespace

// ---- Fix panel ----

void CStageCloth::PaintFix() {
  // The panel is filled only when the item changes. The currency stays -1 until a usable price has
  // been found, and that value decides below whether the panel may stay open.
  if (m_nFix != m_nShownFix) {
    m_nShownFix = m_nFix;
    ShowWidget("gui_cloth_fix", m_nFix != kNone);
    if (m_nFix != kNone) {
      m_nFixCurrency = -1;
      const SInventoryItem* item = Owned(m_nFix);
      const SItemRecord* rec = item ? Item(item->GetItemId()) : nullptr;
      const SCharacterRecord* r = Record();
      const int vip = r ? CharacterFields::Vip(*r) : 0;
      // Picks the price list from the character's Vip value: 0 reads list 1, 1 reads list 3. Only
      // the first price of that list is used.
      const size_t list = static_cast<size_t>(vip) * 2 + 1;
      if (rec && list < rec->Prices.size() && !rec->Prices[list].empty()) {
        const SItemPrice& price = rec->Prices[list].front();
        float factor = 0.0f;
        // A value beyond the table's rows takes its last row.
        if (FixPriceFactor(static_cast<int16_t>(AttributeValue(*item)), price.PAYMENT, factor)) {
          m_nFixCurrency = price.PAYMENT;
          m_fFixFactor = factor;
          m_fixPrices.clear();
          for (const auto& [days, cost] : FixPriceMap(std::string(price.PRICE), factor)) m_fixPrices.emplace_back(days, cost);
          BRELGUIX::CComboboxWidget box{"gui_cloth_fix_day_combox"};
          if (box.IsValid()) {
            box.RemoveAllItems();
            box.SetCurItemTextCol("ff000000");
            box.SetCurItemSelBrushImage("set:Default image:text_select_bg");
            box.SetCurItemSelTextCol("ffffffff");
          }
          auto label = [](int32_t days) { return Widen(std::to_string(days)) + Text(1411); };
          // The pairs come from an ordered map, so the front one has the fewest days and becomes
          // the first choice.
          m_nFixDays = m_fixPrices.empty() ? 0 : m_fixPrices.front().first;
          // Makes the price text below be written again even when the new item starts with the
          // same day count as the previous one.
          m_nShownFixDays = -1;
          if (box.IsValid()) {
            box.SetTextW(label(m_nFixDays));
            for (const auto& [days, cost] : m_fixPrices) box.AddItem(label(days), static_cast<uint32_t>(days));
          }
        }
      }
      static constexpr const char* kCurrency[3] = {"set:shop_07 image:icon_part", "set:shop_07 image:icon_star",
                                                   "set:shop_07 image:icon_coin"};
      // Kind 3 has a factor but no icon here, so it shows the blank image.
      SetImage("gui_cloth_fix_type", m_nFixCurrency >= 0 && m_nFixCurrency < 3 ? kCurrency[m_nFixCurrency] : kNoImage);
      if (m_nFixCurrency == -1) {
        BREL_Print("Wardrobe: item %u has no fix price; the fix panel closes\n", m_nFix);
        // m_nShownFix still holds the serial at this point, so the next update sees a difference
        // and hides the panel that was shown above.
        m_nFix = kNone;
      } else {
        BREL_Print("Wardrobe: fix panel for item %u (%d): %d days first at %d, %zu choices, currency %d\n", m_nFix,
                   rec ? rec->Index : 0, m_nFixDays, m_fixPrices.empty() ? 0 : m_fixPrices.front().second,
                   m_fixPrices.size(), m_nFixCurrency);
      }
    }
  }
  if (m_nFixDays != m_nShownFixDays) {
    m_nShownFixDays = m_nFixDays;
    // The price stays 0 when the chosen day count is not among the listed pairs.
    int32_t price = 0;
    for (const auto& [days, cost] : m_fixPrices)
      if (days == m_nFixDays) price = cost;
    SetText("gui_cloth_fix_price", std::to_string(price));
  }
}

// Sends the currency kind, factor and days but not the computed price. Clearing m_nFix closes the
// panel on the next update and makes a second confirmation do nothing.
void CStageCloth::ConfirmFix() {
  if (m_nFix == kNone || m_nFixCurrency < 0) return;
  m_pClient->SendFix(m_nFix, static_cast<uint8_t>(m_nFixCurrency), m_fFixFactor, static_cast<uint16_t>(m_nFixDays));
  m_nFix = kNone;
}

void CStageCloth::OnGameFixItemOK(int32_t character, uint32_t serial, uint32_t currency, uint32_t days, int32_t price,
                                  uint32_t balance, double) {
  BREL_Print("Wardrobe: item %u fixed for %u days at %d (currency %u, balance %u)\n", serial, days, price, currency,
             balance);
  ForceList();
  // Together with ForceList this makes the list and a selected item's view due again, since the
  // fix changed the item without changing its key.
  m_nShownKey = -1;
  const SCharacterRecord* r = Record();
  // The balance belongs to the character named in the result, so it is stored only if that is
  // still the current one.
  if (r && r->GetCharacterId() == character) StoreBalance(static_cast<int>(currency), balance);
}

bool CStageCloth::OnFixConfirm(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ConfirmFix();
  return true;
}
bool CStageCloth::OnFixCancel(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_nFix = kNone;
  return true;
}
bool CStageCloth::OnFixDays(const BRELGUI::CEventArgs&) {
  // The entries read as a number followed by text 1411. The part before the first space is parsed,
  // and without a space atoi stops at the first character that is not a digit.
  const std::string text = BRELGUIX::CWidget("gui_cloth_fix_day_combox").GetText();
  m_nFixDays = std::atoi(text.substr(0, text.find(' ')).c_str());
  return true;
}

// ---- Set separation ----

void CStageCloth::PaintSeparate() {
  if (m_nSeparate != m_nShownSeparate) {
    m_nShownSeparate = m_nSeparate;
    ShowWidget("gui_cloth_saparate", m_nSeparate != kNone);
    if (m_nSeparate == kNone) return;
    m_nMemberOffset = 0;
    // Differs from the offset of 0 set just before, so the member rows are painted further down in
    // this same call.
    m_nShownMemberOffset = 1;
    m_members.clear();
    if (const SInventoryItem* item = Owned(m_nSeparate)) {
      const double start = yb::LoadLE<double>(item->m_aBlock + 24);
      // A start value of 1.0 or less counts as no start date, and the full period is shown.
      // Otherwise the days passed are taken off: 30 days with 12 elapsed leave 18.
      m_nRemainingDays = item->GetDays() - (start > 1.0 ? ElapsedDays(start, m_pClient->ServerSeconds()) : 0);
      if (item->IsPackage()) {
        const std::string text = item->GetContents();
        size_t from = 0;
        // Collects at most 12 distinct ids separated by semicolons, skipping zeros and empty
        // pieces: "101;102;;101" gives 101 and 102. After the last piece, from becomes the text
        // size plus one, which ends the loop.
        while (from <= text.size() && m_members.size() < 12) {
          const size_t to = std::min(text.find(';', from), text.size());
          const int32_t id = std::atoi(text.substr(from, to - from).c_str());
          if (id != 0 && std::find(m_members.begin(), m_members.end(), id) == m_members.end()) m_members.push_back(id);
          from = to + 1;
        }
      }
    }
  }
  if (m_nSeparate == kNone || m_nMemberOffset == m_nShownMemberOffset) return;
  const int n = static_cast<int>(m_members.size());
  ShowWidget("gui_cloth_saparate_scroll", n > 5);
  // The scroll range is one row longer than the member list. With 7 members the range is 8 and the
  // largest offset 3, so an offset of 4 is pulled back to 3; short lists go back to 0.
  if (n + 1 < m_nMemberOffset + 5) m_nMemberOffset = n + 1 >= 6 ? n - 4 : 0;
  // Stored after the clamp, so the corrected offset counts as drawn and the rows are not painted
  // again on the next update.
  m_nShownMemberOffset = m_nMemberOffset;
  BRELGUIX::CScrollbarWidget bar{"gui_cloth_saparate_scroll"};
  if (bar.IsValid()) {
    bar.SetDocumentSize(static_cast<float>(n + 1));
    bar.SetScrollPosition(static_cast<float>(m_nMemberOffset));
  }
  for (int i = 1; i <= 5; ++i) {
    const std::string icon = Numbered("gui_cloth_saparate_select_labe0%d", i), name = Numbered("gui_cloth_saparate_name_text0%d", i),
                      type = Numbered("gui_cloth_saparate_type_text0%d", i), time = Numbered("gui_cloth_saparate_time_text0%d", i);
    // Each row is blanked first, because rows past the end of the list and ids without a record
    // leave the loop early and would otherwise keep their old contents.
    SetImage(icon, kNoImage);
    SetText(name, "");
    SetText(type, "");
    SetText(time, "");
    const int m = i + m_nMemberOffset - 1;
    if (m < 0 || m >= n) continue;
    const SItemRecord* rec = Item(m_members[static_cast<size_t>(m)]);
    if (!rec) continue;
    SetImage(icon, ItemIcon(rec));
    SetText(name, std::string(rec->Name));
    // Type names are consecutive texts, so type 3 uses text 2706. Types outside 0 to 14 leave the
    // field blank.
    if (rec->Type >= 0 && rec->Type <= 14) SetTextW(type, Text(2703 + rec->Type));
    SetText(time, std::to_string(m_nRemainingDays));
  }
}

// Offers one free key for each of the 12 parts, whichever of them the set's pieces turn out to
// need. Clearing the serial closes the panel without waiting for the result.
void CStageCloth::Separate() {
  if (m_nSeparate == kNone) return;
  ClothParts keys{};
  for (int j = 0; j < 12; ++j) keys[static_cast<size_t>(j)] = static_cast<uint32_t>(FreeKey(j));
  m_pClient->SendSeparateSet(m_nSeparate, keys);
  m_nSeparate = kNone;
}

void CStageCloth::OnMSG_SeparateSetItemOK(uint32_t setSerial, uint16_t partCount, CNetBytes entries) {
  // One line a separation: the pieces' item ids (each entry opens with its item block).
  constexpr uint32_t kEntry = SSeparateSetItemOK::kEntrySize;
  std::string ids;
  // The second condition stops at the last entry that lies wholly inside the received bytes, so a
  // part count larger than the data cannot cause a read past the end.
  for (uint32_t i = 0; i < partCount && (i + 1) * kEntry <= entries.size; ++i)
    ids += " " + std::to_string(yb::LoadLE<uint32_t>(entries.data + i * kEntry + 4));
  BREL_Print(1, "Wardrobe: set %u separated into items%s\n", setSerial, ids.c_str());
  ForceList();
  // The selected key may have belonged to the set that was just taken apart, so the selection is
  // dropped while the list is redrawn.
  m_nKey = -1;
}

bool CStageCloth::OnSeparateButton(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  const uint32_t serial = Selected();
  if (!serial) return true;
  const SInventoryItem* item = Owned(serial);
  // Only a package whose block byte 35 is nonzero opens the panel. For another selected item the
  // serial becomes kNone, which also closes a panel that was open.
  m_nSeparate = item && item->IsPackage() && item->m_aBlock[35] ? serial : kNone;
  return true;
}
bool CStageCloth::OnSetSeparate(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) Separate();
  return true;
}
bool CStageCloth::OnSetClose(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_nSeparate = kNone;
  return true;
}
bool CStageCloth::OnMemberScroll(const BRELGUI::CEventArgs&) {
  m_nMemberOffset = RoundedPosition("gui_cloth_saparate_scroll");
  // Writes the rounded value back, so the bar comes to rest on a whole row.
  BRELGUIX::CScrollbarWidget(std::string("gui_cloth_saparate_scroll")).SetScrollPosition(static_cast<float>(m_nMemberOffset));
  return true;
}

// ---- Set combining ----

void CStageCloth::RebuildSetLists() {
  m_setLists[0].clear();
  m_setLists[1].clear();
  if (!g_pGameDataManager) return;
  for (const auto& [setId, info] : g_pGameDataManager->m_ItemSets.m_mapSetCombine) {
    const SItemRecord* rec = Item(setId);
    if (!rec) continue;
    // ReqSex is used as two bits: 1 puts the set in list 0, 2 in list 1. A value of 0 is treated
    // as 3, so a set without a requirement appears in both.
    const int sex = rec->ReqSex == 0 ? 3 : rec->ReqSex;
    if (sex & 1) m_setLists[0].push_back(setId);
    if (sex & 2) m_setLists[1].push_back(setId);
  }
}

void CStageCloth::PaintCombine() {
  if (m_bCombine != m_bShownCombine) {
    m_bShownCombine = m_bCombine;
    ShowWidget("gui_cloth_combine_root", m_bCombine);
    if (m_bCombine) {
      // Opening starts from a clean state: no set, the set list on top, and each drawn value
      // unlike its requested one so that the painters below all run.
      m_bSetList = true;
      m_bShownSetList = false;
      m_nSet = -1;
      m_nShownSet = -2;
      m_nCandidateOffset = 0;
      m_nShownCandidateOffset = -2;
      m_nSlotKey = -1;
      m_nShownSlotKey = -2;
      const SCharacterRecord* r = Record();
      // Sex 1 starts on list 0; another value, or no character record, starts on list 1.
      m_nSetSex = r && CharacterFields::Sex(*r) == 1 ? 0 : 1;
      m_nShownSetSex = -2;
      m_slots.fill(kNone);
      m_shownSlots.fill(0);
    }
  }
  if (!m_bCombine) return;
  // The order matters: choosing a set refills the slots and candidates and resets the grid offset,
  // which the later painters then draw in the same update.
  PaintSetSelection();
  PaintSetList();
  PaintCandidates();
  PaintSlots();
  PaintHighlights();
}

void CStageCloth::PaintSetSelection() {
  if (m_nSet == m_nShownSet) return;
  m_nShownSet = m_nSet;
  std::string name, icon = kNoImage;
  if (m_nSet == -1) {
    m_slots.fill(kNone);
    // This value is neither kNone, nor 0, nor equal to what was just put in m_slots, so PaintSlots
    // is certain to see a change.
    m_shownSlots.fill(0xFFFFFFFEu);
    m_candidates.clear();
  } else {
    if (const SItemRecord* rec = Item(m_nSet)) {
      name = rec->Name;
      icon = ItemIcon(rec);
    }
    const auto& sets = g_pGameDataManager->m_ItemSets.m_mapSetCombine;
    auto it = sets.find(m_nSet);
    if (it != sets.end()) {
      // Bit i of ReqSlot says whether part i is needed. A mask of 5 leaves slots 0 and 2 empty to
      // be filled and marks the other ten as unused.
      for (int i = 0; i < 12; ++i) m_slots[static_cast<size_t>(i)] = (it->second.ReqSlot >> i) & 1 ? 0 : kNone;
      m_shownSlots.fill(0xFFFFFFFEu);
      m_candidates.clear();
      if (const SCharacterRecord* r = Record())
        for (const auto& [serial, item] : r->m_mapInventory) {
          const auto& data = it->second.Data;
          // A candidate must be one of the set's listed item ids, have a position of 100 or more,
          // a nonzero block byte 35 and a zero block byte 32.
          if (std::find(data.begin(), data.end(), static_cast<int32_t>(item.GetItemId())) == data.end()) continue;
          if (item.GetPosition() < 100 || !item.m_aBlock[35] || item.m_aBlock[32]) continue;
          // The grid works on copies, so sorting it does not touch the inventory. The slots refer
          // back to these copies by serial.
          SInventoryItem copy;
          copy.CopyFrom(item);
          m_candidates.push_back(copy);
        }
    }
  }
  ShowWidget("gui_cloth_combine_l_sel_item_rank", m_nSet != -1);
  SetImage("gui_cloth_combine_l_sel_item_label", icon);
  for (const char* w : {"gui_cloth_combine_l_sel_name", "gui_cloth_combine_r_iteminfo_name", "gui_cloth_combine_r_iteminfo_name_bg"})
    SetText(w, name);
  m_nCandidateOffset = 0;
  m_nShownCandidateOffset = -2;
}

void CStageCloth::PaintSetList() {
  if (m_bSetList != m_bShownSetList) {
    m_bShownSetList = m_bSetList;
    ShowWidget("gui_cloth_combine_r_itemlist", m_bSetList);
  }
  if (!m_bSetList) return;
  if (m_nSetSex != m_nShownSetSex) {
    // Changing the sex starts the other list at its top and forces its rows to be painted below.
    m_nShownSetSex = m_nSetSex;
    m_nSetListOffset = 0;
    m_nShownSetListOffset = -2;
    // List 0 hides the boy widget and shows the girl one, and list 1 does the reverse.
    ShowWidget("gui_cloth_combine_r_itemlist_boy", m_nSetSex != 0);
    ShowWidget("gui_cloth_combine_r_itemlist_girl", m_nSetSex != 1);
  }
  if (m_nSetListOffset == m_nShownSetListOffset) return;
  const std::vector<int32_t>& list = m_setLists[m_nSetSex ? 1 : 0];
  // Never fewer than the 5 visible rows, which keeps rows - 5 from going negative in the clamp.
  // With 8 sets the largest offset is 3.
  const int rows = list.size() >= 6 ? static_cast<int>(list.size()) : 5;
  ShowWidget("gui_cloth_combine_r_itemlist_scroll_big", rows > 5);
  if (m_nSetListOffset > rows - 5) m_nSetListOffset = rows - 5;
  m_nShownSetListOffset = m_nSetListOffset;
  if (rows > 5) {
    BRELGUIX::CScrollbarWidget bar{"gui_cloth_combine_r_itemlist_scroll_big"};
    bar.SetDocumentSize(static_cast<float>(rows));
    bar.SetScrollPosition(static_cast<float>(m_nSetListOffset));
  }
  for (int r = 0; r < 5; ++r) {
    const size_t at = static_cast<size_t>(m_nSetListOffset + r);
    const bool present = at < list.size();
    const int32_t setId = present ? list[at] : -1;
    const SItemRecord* rec = present ? Item(setId) : nullptr;
    const std::string empty = Numbered("gui_cloth_combine_r_itemlist_empty%d", r);
    ShowWidget(empty, present);
    // OnSetListSelect reads the set id back from here. Rows past the end carry -1 and are hidden.
    SetUserData(empty, static_cast<uint32_t>(setId));
    ShowWidget(Numbered("gui_cloth_combine_r_itemlist_item_rank%d", r), present);
    SetImage(Numbered("gui_cloth_combine_r_itemlist_item_label%d", r), ItemIcon(rec));
    SetText(Numbered("gui_cloth_combine_r_itemlist_item_name_text%d", r), rec ? std::string(rec->Name) : "");
    SetTextW(Numbered("gui_cloth_combine_r_itemlist_item_l_text%d", r), present ? Text(m_nSetSex ? 1417 : 1416) : u"");
    // The piece count is the number of bits set in ReqSlot, so a mask of 5 counts 2 pieces.
    int pieces = 0;
    if (present) {
      auto it = g_pGameDataManager->m_ItemSets.m_mapSetCombine.find(setId);
      for (int i = 0; i < 12 && it != g_pGameDataManager->m_ItemSets.m_mapSetCombine.end(); ++i)
        pieces += (it->second.ReqSlot >> i) & 1;
    }
    SetTextW(Numbered("gui_cloth_combine_r_itemlist_item_r_text%d", r), present ? TextWithNumber(1418, pieces) : u"");
  }
}

void CStageCloth::PaintCandidates() {
  if (m_nCandidateOffset == m_nShownCandidateOffset) return;
  // Six cells make a row, and a full last row is followed by an empty one: 17 candidates take 3
  // rows, 18 take 4. The offset counts cells while the scrollbar counts rows, hence the
  // conversions by 6.
  const int rows = std::max(3, (static_cast<int>(m_candidates.size()) + 6) / 6);
  ShowWidget("gui_cloth_combine_l_coorditem_scroll_big", rows > 3);
  if (m_nCandidateOffset / 6 > rows - 3) m_nCandidateOffset = (rows - 3) * 6;
  m_nShownCandidateOffset = m_nCandidateOffset;
  if (rows > 3) {
    BRELGUIX::CScrollbarWidget bar{"gui_cloth_combine_l_coorditem_scroll_big"};
    bar.SetDocumentSize(static_cast<float>(rows));
    bar.SetScrollPosition(static_cast<float>(m_nCandidateOffset / 6));
  }
  for (int j = 0; j < kCandidateCells; ++j) {
    const size_t at = static_cast<size_t>(m_nCandidateOffset + j);
    const SInventoryItem* c = at < m_candidates.size() ? &m_candidates[at] : nullptr;
    std::string mark = c && !c->m_setAttributes.empty() ? RarityMark(*c) : std::string(kNoImage);
    SetImage(Numbered("gui_cloth_combine_l_coorditem_item_rank%d", j), mark);
    SetImage(Numbered("gui_cloth_combine_l_coorditem_item_label%d", j), c ? ItemIcon(Item(c->GetItemId())) : kNoImage);
    ShowWidget(Numbered("gui_cloth_combine_l_coorditem_item_select%d", j), c != nullptr);
  }
}

void CStageCloth::PaintSlots() {
  if (m_slots == m_shownSlots) return;
  m_shownSlots = m_slots;
  std::u16string text;
  // PaintSetSelection has already run in this update, so the drawn set is the current one.
  const SItemRecord* set = m_nShownSet != -1 ? Item(m_nShownSet) : nullptr;
  if (set) {
    text = Widen(std::string(set->Name)) + u"\n";
    auto group = g_pGameDataManager->m_mapBonusSetGroups.find(set->Bonus);
    if (group != g_pGameDataManager->m_mapBonusSetGroups.end() && !group->second.empty())
      text += u"\n" + Text(630) + u"\n" + std::u16string(group->second.begin(), group->second.end()) + u"\n";
  }
  // Composing needs both flags. With no set chosen, each slot is kNone and complete stays true, so
  // used is what keeps the button disabled then.
  bool used = false, complete = true;
  std::set<uint16_t> bonuses;
  std::map<int32_t, int32_t> totals;
  for (int i = 0; i < 12; ++i) {
    const uint32_t v = m_slots[static_cast<size_t>(i)];
    ShowWidget(Numbered("gui_cloth_combine_l_coordslot_item_gray%d", i), v == kNone);
    std::string label = kNoImage, rank = kNoImage;
    if (v != kNone) used = true;
    if (v == 0) complete = false;
    if (v != kNone && v != 0) {
      // A slot holds only a serial, so the piece's icon, mark and attributes are looked up among
      // the candidates.
      auto c = std::find_if(m_candidates.begin(), m_candidates.end(), [v](const SInventoryItem& x) { return x.GetObjectId() == v; });
      if (c != m_candidates.end()) {
        label = ItemIcon(Item(c->GetItemId()));
        if (!c->m_setAttributes.empty()) rank = RarityMark(*c);
        for (uint16_t id : c->m_setAttributes) {
          auto b = g_pGameDataManager->m_mapBonus.find(id);
          if (b != g_pGameDataManager->m_mapBonus.end()) totals[b->second.Type] += b->second.Plus;
        }
      }
    }
    SetImage(Numbered("gui_cloth_combine_l_coordslot_item_label%d", i), label);
    SetImage(Numbered("gui_cloth_combine_l_coordslot_item_rank%d", i), rank);
  }
  // The totals run over all the pieces placed: +2 and +3 of type 4 from two pieces become one line
  // of text 714 with 5.
  for (const auto& [type, plus] : totals) text += u"\n" + TextWithNumber(710 + type, plus);
  EnableWidget("gui_cloth_combine_l_coordslot_compose", used && complete);
  SetTextW("gui_cloth_combine_r_iteminfo_describe", text);
}

// One number covers both kinds of selection: 0 to 11 is a slot, 100 and up is a candidate's index
// plus 100, and -1 is nothing.
void CStageCloth::PaintHighlights() {
  if (m_nSlotKey == m_nShownSlotKey) return;
  m_nShownSlotKey = m_nSlotKey;
  for (int i = 0; i < 12; ++i)
    SetImage(Numbered("gui_cloth_combine_l_coordslot_item_select_side%d", i), m_nSlotKey == i ? kSelect : kSide);
  for (int j = 0; j < kCandidateCells; ++j)
    SetImage(Numbered("gui_cloth_combine_l_coorditem_item_select_side%d", j),
             m_nSlotKey == j + m_nCandidateOffset + 100 ? kSelect : kSide);
}

void CStageCloth::PaintSetHelp() {
  if (m_bSetHelp == m_bShownSetHelp) return;
  m_bShownSetHelp = m_bSetHelp;
  ShowWidget("gui_cloth_combine_sethelp", m_bSetHelp);
}

void CStageCloth::PaintSetGet() {
  if (m_nCombined == m_nShownCombined) return;
  m_nShownCombined = m_nCombined;
  // Both kNone and 0 mean there is no new set to present.
  const bool open = m_nCombined != kNone && m_nCombined != 0;
  ShowWidget("gui_cloth_combine_setget", open);
  if (!open) return;
  const SInventoryItem* item = Owned(m_nCombined);
  if (!item) {
    // If the item is not owned, the request is withdrawn. The drawn value keeps the serial, so the
    // next update hides the panel again.
    m_nCombined = kNone;
    return;
  }
  const SItemRecord* rec = Item(item->GetItemId());
  if (!rec || rec->Icon.empty()) return;
  SetImage("gui_cloth_combine_setget_item_label", ItemIcon(rec));
  SetText("gui_cloth_combine_setget_name", std::string(rec->Name));
  std::u16string text = Widen(std::string(rec->Name)) + u"\n";
  // An item without attributes gets the fixed text 709 in place of the bonus lines.
  text += item->m_setAttributes.empty() ? u"\n" + Text(709) : BonusLines(item->m_setAttributes);
  SetTextW("gui_cloth_combine_setget_describe", text);
}

// Slots the set does not use ignore clicks. Button 0 only selects the slot; another button also
// takes its piece out, leaving the slot needed but empty.
void CStageCloth::ClickSetSlot(int slot, int button) {
  if (slot < 0 || slot >= 12 || m_slots[static_cast<size_t>(slot)] == kNone) return;
  if (button != 0) m_slots[static_cast<size_t>(slot)] = 0;
  m_nSlotKey = slot;
}

void CStageCloth::ClickSetItem(int cell, int button) {
  const int n = cell + m_nCandidateOffset;
  const bool present = n >= 0 && n < static_cast<int>(m_candidates.size());
  if (button != 0) {
    if (!present) return;
    const SInventoryItem& c = m_candidates[static_cast<size_t>(n)];
    // The candidate's bag number is the slot it goes into, replacing what was there. The check
    // keeps it within the 12 slots.
    if (c.GetBag() < 12) {
      m_slots[c.GetBag()] = c.GetObjectId();
      m_nSlotKey = c.GetBag();
    }
    return;
  }
  // Button 0 only highlights. An empty cell may be highlighted too, so OnCombineItemSelect checks
  // the index again before using it.
  m_nSlotKey = n + 100;
}

void CStageCloth::Compose() {
  ClothParts serials{};
  // Reads the drawn slots, the same ones PaintSlots used to enable the button. Unused and empty
  // slots are both sent as 0: a serial, kNone and 0 become the serial, 0 and 0.
  for (size_t i = 0; i < 12; ++i) serials[i] = m_shownSlots[i] == kNone || m_shownSlots[i] == 0 ? 0 : m_shownSlots[i];
  if (const SItemRecord* set = m_nShownSet > 0 ? Item(m_nShownSet) : nullptr)
    m_pClient->SendCombineSet(static_cast<uint32_t>(m_nShownSet), static_cast<uint32_t>(FreeKey(set->Type)), serials);
  // Dropping the set makes the next PaintSetSelection clear the slots and candidates, so the same
  // pieces are not offered for a second request.
  m_nSet = -1;
  m_nSlotKey = -1;
}

void CStageCloth::OnMSG_CombineSetItemOK(const uint8_t* block, const uint32_t*, const uint16_t*, size_t) {
  if (!block) return;
  BREL_Print(1, "Wardrobe: combined set item %u as %u\n", yb::LoadLE<uint32_t>(block + 4), yb::LoadLE<uint32_t>(block));
  // The block holds the serial at byte 0, the item id at byte 4 and the part at byte 14. Setting
  // the serial makes PaintSetGet open the new set's panel, and the part is kept for a gift.
  m_nCombined = yb::LoadLE<uint32_t>(block);
  m_nCombinedPart = block[14];
  ForceList();
  m_nKey = -1;
}

bool CStageCloth::OnSetHelp(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bSetHelp = true;
  return true;
}
bool CStageCloth::OnSetHelpClose(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bSetHelp = false;
  return true;
}
bool CStageCloth::OnCombine(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bCombine = true;
  return true;
}
bool CStageCloth::OnCombineClose(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bCombine = false;
  return true;
}
bool CStageCloth::OnCombineSelect(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bSetList = true;
  return true;
}
bool CStageCloth::OnSetListClose(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bSetList = false;
  return true;
}
bool CStageCloth::OnSetSex(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_nSetSex = UserDataOf(e) ? 1 : 0;
  return true;
}
bool CStageCloth::OnSetListScroll(const BRELGUI::CEventArgs&) {
  m_nSetListOffset = RoundedPosition("gui_cloth_combine_r_itemlist_scroll_big");
  return true;
}
bool CStageCloth::OnSetListSelect(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // Only the requested set changes here; slots, candidates and texts follow in PaintSetSelection
  // on the next update.
  m_nSet = static_cast<int32_t>(UserDataOf(e));
  m_bSetList = false;
  return true;
}
bool CStageCloth::OnCandidateScroll(const BRELGUI::CEventArgs&) {
  // The bar moves by rows, and the offset is the index of the first visible cell: row 2 gives 12.
  const int offset = 6 * RoundedPosition("gui_cloth_combine_l_coorditem_scroll_big");
  if (offset != m_nCandidateOffset) m_nCandidateOffset = offset;
  return true;
}
bool CStageCloth::OnSetSlot(const BRELGUI::CEventArgs& e) {
  ClickSetSlot(static_cast<int>(UserDataOf(e)), ButtonOf(e));
  return true;
}
bool CStageCloth::OnSetItem(const BRELGUI::CEventArgs& e) {
  ClickSetItem(static_cast<int>(UserDataOf(e)), ButtonOf(e));
  return true;
}
bool CStageCloth::OnCombineItemSelect(const BRELGUI::CEventArgs& e) {
  // Keys below 100 name a slot or nothing, so there is no candidate to place. Key 103 places
  // candidate 3, the same result as clicking its cell with a button other than 0.
  if (ButtonOf(e) != 0 || m_nSlotKey < 100) return true;
  const size_t n = static_cast<size_t>(m_nSlotKey - 100);
  if (n < m_candidates.size() && m_candidates[n].GetBag() < 12) {
    m_slots[m_candidates[n].GetBag()] = m_candidates[n].GetObjectId();
    m_nSlotKey = m_candidates[n].GetBag();
  }
  return true;
}
bool CStageCloth::OnCombineReset(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  for (uint32_t& s : m_slots)
    if (s != kNone) s = 0;
  return true;
}
bool CStageCloth::OnTypeSort(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // Reordering is harmless to pieces already placed, because the slots hold serials and not
  // indices. Pieces of the same bag may end up in either order.
  std::sort(m_candidates.begin(), m_candidates.end(),
            [](const SInventoryItem& a, const SInventoryItem& b) { return a.GetBag() < b.GetBag(); });
  m_nCandidateOffset = 0;
  // The offset may already have been 0, so the drawn value is changed to force the grid to be
  // painted in its new order.
  m_nShownCandidateOffset = -2;
  return true;
}
bool CStageCloth::OnValueSort(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  std::sort(m_candidates.begin(), m_candidates.end(),
            [](const SInventoryItem& a, const SInventoryItem& b) { return AttributeValue(a) > AttributeValue(b); });
  m_nCandidateOffset = 0;
  m_nShownCandidateOffset = -2;
  return true;
}
bool CStageCloth::OnSetCombine(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) Compose();
  return true;
}
bool CStageCloth::OnSetGetClose(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_nCombined = kNone;
  return true;
}
bool CStageCloth::OnSetWear(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0 || m_nShownCombined == kNone) return true;
  // Noted before the request leaves, so the serial is already in place when the open result
  // arrives.
  m_nWaitingToWear = m_nShownCombined;
  m_pClient->SendOpen(m_nShownCombined);
  m_nCombined = kNone;
  return true;
}
bool CStageCloth::OnSetGift(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0 || !g_pGUISystem || m_nCombined == kNone) return true;
  g_pGUISystem->OpenStage(GUI_STAGE_MAILBOX, 5);
  if (auto* mail = dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(GUI_STAGE_MAILBOX)))
    mail->OpenSendItem(m_nCombined, m_nCombinedPart);
  return true;
}
bool CStageCloth::OnSetSlotEnter(const BRELGUI::CEventArgs& e) {
  const int i = static_cast<int>(UserDataOf(e));
  CTipsPanel* t = Tips();
  if (!t) return true;
  const uint32_t v = i >= 0 && i < 12 ? m_slots[static_cast<size_t>(i)] : kNone;
  float x = 0, y = 0;
  MouseOf(e, x, y);
  // A slot that is unused, empty or holds a serial no longer owned has no item to describe and
  // takes the call without arguments.
  if (v != kNone && Owned(v)) t->ShowItemTips(v, i, static_cast<int>(x), static_cast<int>(y), 2);
  else t->ShowTips();
  return true;
}
bool CStageCloth::OnSetItemEnter(const BRELGUI::CEventArgs& e) {
  // Adds the grid's offset to the cell number to get the candidate's index, so the tip matches the
  // scrolled contents.
  const size_t n = static_cast<size_t>(UserDataOf(e)) + static_cast<size_t>(m_nCandidateOffset);
  CTipsPanel* t = Tips();
  if (!t) return true;
  float x = 0, y = 0;
  MouseOf(e, x, y);
  if (n < m_candidates.size())
    t->ShowItemTips(m_candidates[n].GetObjectId(), m_candidates[n].GetBag(), static_cast<int>(x), static_cast<int>(y), 1);
  else t->ShowTips();
  return true;
}
